#pragma once

#include <cplusplus/ast.h>
#include <cplusplus/astvisitor.h>
#include <cplusplus/cpprewriter.h>
#include <cplusplus/token.h>
#include <cpptools/cpprefactoringchanges.h>
#include <utils/changeset.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

namespace CPlusPlus {
class Class;
class Declaration;
class FullySpecifiedType;
class Function;
class Overview;
class LookupContext;
class Name;
class Scope;
class Snapshot;
class Symbol;
} // namespace CPlusPlus

namespace CppEditor::Internal {

class CppQuickFixInterface;

// The edited file, read through the request's own tree: the nodes an
// operation keeps belong to that document, so their positions must come
// from it and not from a newer parse.
CppTools::CppRefactoringFilePtr requestFile(const CppTools::CppRefactoringChanges &refactoring,
                                            const CppQuickFixInterface &request);

// Applies edits made at the request's positions to the edited file, then
// re-indents the given ranges: one undo step.
void applyToEditedFile(const CppQuickFixInterface &request, const Utils::ChangeSet &changes,
                       const QList<Utils::ChangeSet::Range> &indentRanges = {});

// A menu text of the C++ quick fixes, translated in their shared context.
QString quickFixText(const char *text);

// The class a name names in the scope, when the lookup finds one.
CPlusPlus::Class *classOfName(const CPlusPlus::Name *name, CPlusPlus::Scope *scope,
                              const CPlusPlus::LookupContext &context);

// Whether the position lies between the parentheses of a function-like
// macro's use, read from the text: the uses keep only the names' ranges.
bool isInMacroArgument(const CppQuickFixInterface &interface, int position);

// Whether a macro wrote the function's head: its name or parameter list
// comes from an expansion, or the name is a function-like macro's use the
// editor's document kept unexpanded ("TEST_F(Suite, Name) { ... }" may read
// as a function named TEST_F, "... override LOCKS(m) { ... }" as one named
// LOCKS). Out of sight, such a macro leaves a free function
// without a type, or one whose type reads "override". Such a head takes no
// parameter, and a function put before it would not see the class the
// macro makes.
bool isMacroMadeFunction(const CppQuickFixInterface &interface,
                         CPlusPlus::FunctionDefinitionAST *definition);

// Whether the written tokens first to last (inclusive; tokens of an
// expansion aside) pair up their brackets and end as a statement does, with
// ";" or "}". A function-like macro the code model does not know (defined
// in a precompiled header) is parsed as a call, and a statement the parse
// recovered may end inside its parentheses.
bool endsAsStatement(const CppTools::CppRefactoringFile &file, unsigned first, unsigned last);

// Whether a range [start, end) of the text can be moved as a piece without
// cutting a function-like macro's use apart. The editor's document keeps
// such uses unexpanded, parsed as calls: a ";" among the arguments, or the
// one right after the closing parenthesis, ends no statement the compiler
// sees. A use counts from its name through that ";"; one wholly inside the
// range may not jump (return, break, continue, goto in its body or
// arguments) nor hold statements or blocks in its arguments, which the
// parse cannot follow.
bool keepsMacroUsesWhole(const CppQuickFixInterface &interface, int start, int end);

// Whether an edit of the tokens first to last (inclusive) edits just what
// the compiler reads there: none of them comes from an expansion, or all
// were spelled inside one argument of a function-like macro's use whose body
// puts that argument in once, neither stringized, pasted nor handed to a
// call, so the edited argument reads as the edited expression. A token a
// macro body supplies has no text of its own: never editable.
bool isEditableInPlace(const CppQuickFixInterface &interface, unsigned first, unsigned last);

// The ref-qualifier and noexcept written after a function declarator's
// cv-qualifiers ("&& noexcept"), as written; empty without them. Printed
// signatures lack both.
QString functionQualifierText(const CppTools::CppRefactoringFilePtr &file,
                              CPlusPlus::DeclaratorAST *declarator);

// A friend function is defined by its plain name in the namespace around
// its class; a definition away from the class reaches that namespace only
// when it is the global one.
bool isFriendOfGlobalClass(CPlusPlus::Symbol *function);

// A member's name without its decorations: m_value, mValue and _value_ all
// give value. A name of underscores only gives an empty name.
QString memberBaseName(const QString &name);

// The statement a new body of a function returning a value ends with, so
// that a call does not run off its end; written only where the code model
// shows it compiles, else empty and the user finishes the body. A value is
// one made from "{}", else one the constructor taking the fewest arguments
// makes from "{}" each, else a copy of the object for a function returning
// its own kind; a reference refers to the object, a parameter of its type
// (a stream operator's stream) or a static value made as above.
class StubReturn
{
public:
    // The body belongs to insideOf (may be null): its private members are
    // accessible. A deleted function is told by the text of its file.
    StubReturn(const CPlusPlus::LookupContext &context,
               const CppTools::CppRefactoringChanges &changes, const CPlusPlus::Class *insideOf);

    // The function's types are looked up from the scope; printedReturnType
    // is its return type as the definition writes it. isOwnKind tells a
    // type naming the class of the object the body runs on, if any.
    QString statement(const CPlusPlus::Function *function, CPlusPlus::Scope *scope,
                      const CPlusPlus::FullySpecifiedType &printedReturnType,
                      const CPlusPlus::Overview &printer,
                      const std::function<bool(const CPlusPlus::FullySpecifiedType &)> &isOwnKind)
        const;

    // What a new constructor initialises a member of the type with, one
    // that it would leave unset or could not make otherwise: "{}" for a
    // const object, a constructor's arguments in parentheses for one of a
    // class without a default constructor; empty for a reference, one that
    // needs nothing or one no value is known for.
    QString memberInitializer(const CPlusPlus::FullySpecifiedType &type, CPlusPlus::Scope *scope,
                              const CPlusPlus::Overview &printer) const;

    static bool isConstructorOf(const CPlusPlus::Symbol *member, const CPlusPlus::Class *klass);

    // The body goes into the file at the line: a class that file defines
    // below it is incomplete there, and no value of it is made.
    void setPlace(const QString &fileName, int line);

    // Whether the type names a class that is only declared where the body
    // goes: a definition cannot take or return it by value there. A name
    // the model cannot follow (a template's instance, a typedef) is not.
    bool isIncompleteClass(const CPlusPlus::FullySpecifiedType &type,
                           CPlusPlus::Scope *scope) const;
    // Whether the function's return type or a parameter's is such a class.
    bool passesIncompleteClass(const CPlusPlus::Function *function,
                               CPlusPlus::Scope *scope) const;
    // Whether a data member of the class is of a template's instance for
    // such a class (a unique pointer to it): the class's constructors and
    // destructor destroy it, which needs the class whole.
    bool holdsIncompleteClass(const CPlusPlus::Class *klass) const;

private:
    struct Resolved;
    Resolved resolve(const CPlusPlus::FullySpecifiedType &type, CPlusPlus::Scope *scope,
                     int depth) const;
    Resolved resolveName(const CPlusPlus::Name *name, CPlusPlus::Scope *scope, int depth) const;
    // Whether "{}" makes a value of the type: scalars, pointers,
    // enumerations, template parameters, and classes with a default
    // constructor that is accessible, not explicit and not deleted, or with
    // none declared and bases and members that allow it. A type the model
    // cannot resolve does not.
    bool allows(const CPlusPlus::FullySpecifiedType &type, CPlusPlus::Scope *scope,
                int depth) const;
    // Scalars, pointers and template parameters pass, an array as its
    // element does, a class as the test says.
    bool typePasses(const CPlusPlus::FullySpecifiedType &type, CPlusPlus::Scope *scope, int depth,
                    const std::function<bool(CPlusPlus::Class *, int)> &classTest) const;
    bool classAllows(CPlusPlus::Class *klass, bool asBase, int depth) const;
    // Whether each base and each non-static data member passes its test;
    // a base not found fails, a template parameter passes.
    bool partsPass(CPlusPlus::Class *klass, int depth,
                   const std::function<bool(CPlusPlus::Class *)> &baseTest,
                   const std::function<bool(CPlusPlus::Declaration *)> &memberTest) const;
    bool isAbstract(CPlusPlus::Class *klass, int depth) const;
    // The class's pure functions and its bases' that it leaves unoverridden;
    // false where a base is not found.
    bool collectPure(CPlusPlus::Class *klass, int depth,
                     QList<const CPlusPlus::Function *> *pure) const;
    static CPlusPlus::Symbol *defaultConstructorOf(const CPlusPlus::Class *klass,
                                                   bool *declaresConstructor);
    bool isConstObject(const CPlusPlus::FullySpecifiedType &type, CPlusPlus::Scope *scope,
                       int depth) const;
    bool isCopyable(CPlusPlus::Class *klass, bool fromConst, int depth) const;
    bool typeIsCopyable(const CPlusPlus::FullySpecifiedType &type, CPlusPlus::Scope *scope,
                        int depth) const;
    bool isDestructible(CPlusPlus::Class *klass) const;
    bool constructorArguments(CPlusPlus::Class *klass, const CPlusPlus::Overview &printer,
                              QString *arguments) const;
    QString argumentFor(const CPlusPlus::FullySpecifiedType &type, CPlusPlus::Scope *scope,
                        const CPlusPlus::Overview &printer) const;
    // Either braces says "{}" makes it, or arguments are a constructor's.
    bool makes(const CPlusPlus::FullySpecifiedType &type, CPlusPlus::Scope *scope,
               const CPlusPlus::Overview &printer, QString *arguments, bool *braces) const;
    bool isAccessible(const CPlusPlus::Symbol *member, const CPlusPlus::Class *klass) const;
    bool isDeleted(const CPlusPlus::Symbol *declaration) const;

    bool isWholeAtPlace(const CPlusPlus::Class *klass) const;

    const CPlusPlus::LookupContext &m_context;
    const CppTools::CppRefactoringChanges &m_changes;
    const CPlusPlus::Class *m_insideOf;
    QString m_placeFileName;
    int m_placeLine = 0;
};

// Minimal names that keep the arguments of the instance of a class template
// a qualified name is found through ("lib::Vec<int>::iterator", not
// "lib::Vec::iterator"); other names take the rewrite's own instance.
class UseInstanceMinimalNames : public CPlusPlus::Substitution
{
public:
    explicit UseInstanceMinimalNames(CPlusPlus::ClassOrNamespace *target);

    CPlusPlus::FullySpecifiedType apply(const CPlusPlus::Name *name,
                                        CPlusPlus::Rewrite *rewrite) const override;

private:
    CPlusPlus::UseMinimalNames m_names;
};

// Whether the source includes the header, directly or through others, as
// the snapshot has it: a definition moved or added there sees the header's
// classes only then.
bool sourceIncludes(const CPlusPlus::Snapshot &snapshot, const QString &source,
                    const QString &header);

// Whether two symbols are declared at one place of one file: the same
// class seen through two documents.
bool isSameSymbolPlace(const CPlusPlus::Symbol *a, const CPlusPlus::Symbol *b);

// The source text of a literal token: character and string literals get
// their quotes back and the prefixes L, u and U, raw strings their R.
QString literalSourceText(const CPlusPlus::Token &token);

// Whether the literal token's text stands at its place in the file: not for
// one a macro body or a built-in macro (__FILE__) made.
bool isSpelledInPlace(const CppTools::CppRefactoringFilePtr &file, const CPlusPlus::Token &token);

// Replaces, in one file, the selected literal and every literal of the same
// kind T and token kind spelled the same by "newParameter", outside lambdas
// and local classes. Only the first token of a node is replaced.
template <typename T>
class ReplaceLiterals : private CPlusPlus::ASTVisitor
{
public:
    ReplaceLiterals(const CppTools::CppRefactoringFilePtr &file, Utils::ChangeSet *changes,
                    T *literal)
        : CPlusPlus::ASTVisitor(file->cppDocument()->translationUnit())
        , m_file(file)
        , m_changes(changes)
        , m_literal(literal)
    {
        m_literalToken = file->tokenAt(literal->firstToken());
        m_literalTokenText = m_literalToken.spell();
        m_literalText = literalSourceText(m_literalToken);
    }

    // Records the replacements below the node; gives the literal's token and
    // source text.
    std::pair<CPlusPlus::Token, QString> apply(CPlusPlus::AST *ast)
    {
        accept(ast);
        return {m_literalToken, m_literalText};
    }

private:
    using CPlusPlus::ASTVisitor::visit;

    bool visit(T *ast) override
    {
        // A piece of adjacent literals is part of a longer value.
        if (continues(ast))
            return false;
        const CPlusPlus::Token &token = m_file->tokenAt(ast->firstToken());
        // A macro body's literal has no text of its own at the macro's use,
        // nor has one a built-in macro such as __FILE__ makes.
        if (!isSpelledInPlace(m_file, token))
            return true;
        // The spelling leaves out the quotes and the prefix: "ab" and L"ab",
        // 4 and '4' read the same.
        if (ast == m_literal
                || (token.kind == m_literalToken.kind
                    && QByteArray(token.spell()) == m_literalTokenText)) {
            m_changes->replace(m_file->range(ast->firstToken()), QStringLiteral("newParameter"));
        }
        return true;
    }

    // A lambda's body or a local class's members cannot see the enclosing
    // function's parameters.
    bool visit(CPlusPlus::LambdaExpressionAST *) override { return false; }
    bool visit(CPlusPlus::ClassSpecifierAST *) override { return false; }
    // A constant the compiler needs (a case label, a template argument, an
    // array bound, an assertion) keeps its literal: a parameter is none.
    bool visit(CPlusPlus::CaseStatementAST *ast) override
    {
        accept(ast->statement);
        return false;
    }
    bool visit(CPlusPlus::TemplateIdAST *) override { return false; }
    bool visit(CPlusPlus::ArrayDeclaratorAST *) override { return false; }
    bool visit(CPlusPlus::StaticAssertDeclarationAST *) override { return false; }

    static bool continues(const CPlusPlus::AST *) { return false; }
    static bool continues(const CPlusPlus::StringLiteralAST *ast) { return ast->next; }

    const CppTools::CppRefactoringFilePtr m_file;
    Utils::ChangeSet *m_changes;
    T *m_literal;
    CPlusPlus::Token m_literalToken;
    QByteArray m_literalTokenText;
    QString m_literalText;
};

} // namespace CppEditor::Internal

/*
 * Matches and performs quick fixes that split a declaration, declare an assigned name, keep an
 * unused value in a new variable, swap parameters or reformat pointers. A match function inspects
 * the syntax nodes at the cursor and appends an operation if its conditions hold; the operation's
 * perform later turns what it kept into a change set on the file. The two fixes that write a type
 * share minimalTypeOf, which types the text, and declarableType, which keeps the type or falls
 * back to "auto". Checks for macros and editability belong in match, since perform does not repeat
 * them.
 */
#include "cppdeclarationquickfixes.h"

#include "cppeditorwidget.h"
#include "cppquickfixhelpers.h"
#include "cppstatementquickfixes.h"

#include <cplusplus/ast.h>
#include <cplusplus/classornamespace.h>
#include <cplusplus/control.h>
#include <cplusplus/cpprewriter.h>
#include <cplusplus/createbindings.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/lookupitem.h>
#include <cplusplus/names.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbols.h>
#include <cplusplus/token.h>
#include <cplusplus/translationunit.h>
#include <cplusplus/typeofexpression.h>
#include <cpptools/cppcodestylesettings.h>
#include <cpptools/cpppointerdeclarationformatter.h>
#include <cpptools/cpprefactoringchanges.h>
#include <cpptools/functionutils.h>
#include <texteditor/texteditorwidget.h>
#include <utils/changeset.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QTextCursor>

using namespace CPlusPlus;
using namespace CppTools;
using TextEditor::QuickFixOperation;
using TextEditor::QuickFixOperations;
using Utils::ChangeSet;

namespace CppEditor::Internal {

namespace {

// The type of the node's text, typed in the scope at scopeToken, with names
// as short as that scope allows. False when the typing finds nothing.
bool minimalTypeOf(const CppQuickFixInterface &request, const CppRefactoringFile &file,
                   const AST *typed, unsigned scopeToken, bool expandTemplates,
                   FullySpecifiedType *type)
{
    // Uses the bindings of the request's context instead of building new ones, so that the scopes
    // and bindings found here belong to the same Control that makes the rewritten type below.
    TypeOfExpression typeOfExpression;
    typeOfExpression.init(request.semanticInfo().doc, request.snapshot(),
                          request.context().bindings());
    if (expandTemplates)
        typeOfExpression.setExpandTemplates(true);
    Scope *scope = file.scopeAt(scopeToken);
    const QList<LookupItem> result = typeOfExpression(file.textOf(typed).toUtf8(), scope,
                                                      TypeOfExpression::Preprocess);
    // Leaves *type as it was. Further down only the first result counts; with several overloads
    // the others are not looked at here, which is why AssignToLocalVariable compares them itself
    // and passes the verdict on.
    if (result.isEmpty())
        return false;

    // Two scopes are at work: the names in the found type are read from the result's own scope,
    // while useMinimalNames shortens them for the scope the new text will stand in.
    SubstitutionContext env;
    env.setContext(request.context());
    env.switchScope(result.first().scope());
    // A member type of an instance keeps the instance's arguments.
    env.setInstance(result.first().binding());
    ClassOrNamespace *binding = scope ? typeOfExpression.context().lookupType(scope) : nullptr;
    // A scope without a binding of its own falls back to the global one, so names are then written
    // as the global scope needs them.
    if (!binding)
        binding = typeOfExpression.context().globalBinding();
    UseMinimalNames useMinimalNames(binding);
    // env keeps the address, so useMinimalNames has to outlive the rewrite and must be entered
    // before it.
    env.enter(&useMinimalNames);
    // The rewritten type belongs to this Control, not to the local typing object, and stays usable
    // after the function returns.
    Control *control = request.context().bindings()->control().data();
    *type = rewriteType(result.first().type(), &env, control);
    return true;
}

// Whether a macro's use makes the node: a body's tokens, or an argument the
// body may copy or place anywhere. Where the editor keeps the use
// unexpanded, its arguments read as what they are not.
bool isMadeByMacroUse(const CppQuickFixInterface &interface, const AST *node)
{
    const CppRefactoringFilePtr file = interface.currentFile();
    const Token &first = file->tokenAt(node->firstToken());
    return first.fromExpansion || first.generatedByExpansion
            || isInMacroArgument(interface, file->startOf(node));
}

// The first declarator keeps its place and its semicolon; the further ones move into statements of
// their own behind it. "int *a, b = 2, c;" becomes "int *a;", "int b = 2;" and "int c;" on three
// lines.
class SplitSimpleDeclarationOp : public CppQuickFixOperation
{
public:
    SplitSimpleDeclarationOp(const CppQuickFixInterface &interface, int priority,
                             SimpleDeclarationAST *decl)
        : CppQuickFixOperation(interface, priority)
        , m_declaration(decl)
    {
        setDescription(quickFixText("Split Declaration"));
    }

    void perform() override
    {
        CppRefactoringChanges refactoring(snapshot());
        CppRefactoringFilePtr file = requestFile(refactoring, *this);

        ChangeSet changes;

        SpecifierListAST *specifiers = m_declaration->decl_specifier_list;
        const int specStart = file->startOf(specifiers->firstToken());
        // lastToken is one past the node's last token, hence the - 1. The specifiers are copied as
        // text, so "static const int" is repeated whole.
        const int specEnd = file->endOf(specifiers->lastToken() - 1);
        // Every new statement is built at this one position, so the order of the calls in the loop
        // is the order of the resulting text.
        const int insertPos = file->endOf(m_declaration->semicolon_token);

        DeclaratorAST *prevDeclarator = m_declaration->declarator_list->value;
        for (DeclaratorListAST *it = m_declaration->declarator_list->next; it; it = it->next) {
            DeclaratorAST *declarator = it->value;
            if (!declarator)
                continue;
            changes.insert(insertPos, QLatin1String("\n"));
            changes.copy(specStart, specEnd, insertPos);
            changes.insert(insertPos, QLatin1String(" "));
            changes.move(file->range(declarator), insertPos);
            changes.insert(insertPos, QLatin1String(";"));

            // Drops the comma and the space around it. The positions are those of the unchanged
            // file, since nothing is applied before the loop ends; the previous declarator's end
            // stays right even though it is being moved too.
            const int prevDeclEnd = file->endOf(prevDeclarator);
            changes.remove(prevDeclEnd, file->startOf(declarator));

            prevDeclarator = declarator;
        }

        file->setChangeSet(changes);
        file->appendIndentRange(file->range(m_declaration));
        file->apply();
    }

private:
    SimpleDeclarationAST *m_declaration;
};

bool declarableType(const CppQuickFixInterface &request, Scope *scope, bool overloadsDisagree,
                    FullySpecifiedType *type);

// Rewrites the left side of an assignment as a declarator: "x = f()" with an int result becomes
// "int x = f()".
class AddLocalDeclarationOp : public CppQuickFixOperation
{
public:
    AddLocalDeclarationOp(const CppQuickFixInterface &interface, int priority,
                          const BinaryExpressionAST *binaryAST, const SimpleNameAST *simpleNameAST)
        : CppQuickFixOperation(interface, priority)
        , m_binaryAST(binaryAST)
        , m_simpleNameAST(simpleNameAST)
    {
        setDescription(quickFixText("Add Local Declaration"));
    }

    void perform() override
    {
        CppRefactoringChanges refactoring(snapshot());
        CppRefactoringFilePtr file = requestFile(refactoring, *this);

        FullySpecifiedType type;
        // match does not type the value, so this is where a value without a writable type is
        // noticed; the text then stays as it is. Templates are not expanded here, unlike for the
        // new variable of AssignToLocalVariable.
        if (!minimalTypeOf(*this, *file, m_binaryAST->right_expression, m_binaryAST->firstToken(),
                           false, &type)
                || !declarableType(*this, file->scopeAt(m_binaryAST->firstToken()), false,
                                   &type)) {
            return;
        }
        const Overview overview = CppCodeStyleSettings::overviewForProjectCodeStyle();
        // The name is printed as part of the type, not appended, because some types enclose it, as
        // in "int (*x)(char)".
        const QString declaration = overview.prettyType(type, m_simpleNameAST->name);
        if (declaration.isEmpty())
            return;

        ChangeSet changes;
        changes.replace(file->startOf(m_binaryAST), file->endOf(m_simpleNameAST), declaration);
        file->setChangeSet(changes);
        file->apply();
    }

private:
    const BinaryExpressionAST *m_binaryAST;
    const SimpleNameAST *m_simpleNameAST;
};

// Declared ahead because names and types check each other: a named type leads to its name, and a
// name's template arguments are types again. depth is passed along to end the recursion.
bool isKnownType(const FullySpecifiedType &type, const LookupContext &context, Scope *scope,
                 int depth);

// The parts of a qualified name, outermost first. The typing nests them
// either way: "a::b::c" may come as (a::b)::c or as a::(b::c).
void appendNameParts(const Name *name, QList<const Name *> *parts)
{
    if (!name)
        return;
    if (const QualifiedNameId *qualified = name->asQualifiedNameId()) {
        appendNameParts(qualified->base(), parts);
        appendNameParts(qualified->name(), parts);
        return;
    }
    parts->append(name);
}

// Whether the name and the template arguments in it all name types from the
// scope, none of them a template's parameter.
bool isKnownTypeName(const Name *name, const LookupContext &context, Scope *scope, int depth)
{
    if (!name)
        return false;
    QList<const Name *> parts;
    appendNameParts(name, &parts);
    if (parts.isEmpty())
        return false;
    for (const Name *part : qAsConst(parts)) {
        // In "QMap<int, QList<T>>" the map's arguments are checked one level deeper and T another
        // level deeper; T failing there makes the whole name unknown.
        if (const TemplateNameId *templ = part->asTemplateNameId()) {
            for (int i = 0; i < templ->templateArgumentCount(); ++i) {
                if (!isKnownType(templ->templateArgumentAt(i), context, scope, depth + 1))
                    return false;
            }
        }
    }
    const Identifier *id = parts.last()->identifier();
    if (!id || (id->size() == 4 && !qstrncmp(id->chars(), "auto", 4)))
        return false;
    // A class template named without its arguments names no type, neither
    // alone ("Box") nor qualifying ("ns::Box::value_type").
    Control *control = context.bindings()->control().data();
    const Name *prefix = nullptr;
    // Looks up growing prefixes: for "ns::Box::value_type" these are "ns", "ns::Box" and the whole
    // name. The prefix must grow before the test for arguments, or a skipped "Box<int>" would be
    // missing from the later prefixes.
    for (const Name *part : qAsConst(parts)) {
        prefix = prefix ? control->qualifiedNameId(prefix, part) : part;
        if (part->asTemplateNameId())
            continue;
        for (const LookupItem &item : context.lookup(prefix, scope)) {
            if (item.declaration() && item.declaration()->asTemplate())
                return false;
        }
    }
    // Here the full name counts, and all its candidates must be types; one function or variable of
    // the same name is enough to refuse it.
    const QList<LookupItem> items = context.lookup(name, scope);
    if (items.isEmpty())
        return false;
    for (const LookupItem &item : items) {
        Symbol *symbol = item.declaration();
        if (Template *templ = symbol ? symbol->asTemplate() : nullptr)
            symbol = templ->declaration();
        if (!symbol)
            return false;
        // A private or protected member type may not be named where the
        // value is used; "auto" may hold it.
        if ((symbol->isPrivate() || symbol->isProtected()) && symbol->enclosingScope()
                && symbol->enclosingScope()->asClass()) {
            return false;
        }
        // Classes, declared or defined, enums and typedefs pass. A template's parameter is found
        // by the lookup too, but is none of these.
        if (!symbol->isClass() && !symbol->isForwardClassDeclaration() && !symbol->isEnum()
                && !(symbol->isDeclaration() && symbol->isTypedef())) {
            return false;
        }
    }
    return true;
}

// Whether the typing resolved the type to its end: a template's parameter or
// a member of a template it could not expand names nothing a declaration
// could be written with.
bool isKnownType(const FullySpecifiedType &type, const LookupContext &context, Scope *scope,
                 int depth)
{
    Type *t = type.type();
    // Levels 0 to 8 are followed and a deeper one counts as unknown, which leads to "auto" or to
    // no fix, not to an endless descent.
    if (!t || depth > 8 || t->asUndefinedType())
        return false;
    if (PointerType *pointer = t->asPointerType())
        return isKnownType(pointer->elementType(), context, scope, depth + 1);
    if (ReferenceType *reference = t->asReferenceType())
        return isKnownType(reference->elementType(), context, scope, depth + 1);
    if (ArrayType *array = t->asArrayType())
        return isKnownType(array->elementType(), context, scope, depth + 1);
    // The class in front of the * is written out as well, so its name has to be known along with
    // the member's type.
    if (PointerToMemberType *member = t->asPointerToMemberType()) {
        return isKnownTypeName(member->memberName(), context, scope, depth + 1)
               && isKnownType(member->elementType(), context, scope, depth + 1);
    }
    if (Function *function = t->asFunctionType()) {
        if (!isKnownType(function->returnType(), context, scope, depth + 1))
            return false;
        for (int i = 0; i < function->argumentCount(); ++i) {
            if (!isKnownType(function->argumentAt(i)->type(), context, scope, depth + 1))
                return false;
        }
        return true;
    }
    if (NamedType *named = t->asNamedType())
        return isKnownTypeName(named->name(), context, scope, depth);
    // What remains, such as int or void, has no name that could fail to resolve.
    return true;
}

// The reference the type is, also through typedefs the lookup follows from
// the scope ("reference front();"); null for anything else. Known: whether
// the type was followed to its end, a reference, a class, an enum or a type
// without a name.
const ReferenceType *referenceThroughTypedefs(FullySpecifiedType type, Scope *scope,
                                              const LookupContext &context,
                                              bool *known = nullptr)
{
    // Set first, so that the exits without a verdict, a missing scope or too many steps, report
    // false.
    if (known)
        *known = false;
    // One typedef is followed per round. For "typedef T &reference;" the first round replaces the
    // name by its type and the second returns T &. The limit also stops a typedef whose name leads
    // back to itself.
    for (int depth = 0; depth < 8 && type.type(); ++depth) {
        if (const ReferenceType *reference = type->asReferenceType()) {
            if (known)
                *known = true;
            return reference;
        }
        const NamedType *named = type->asNamedType();
        if (!named) {
            if (known)
                *known = !type->asUndefinedType();
            return nullptr;
        }
        if (!scope)
            return nullptr;
        const QList<LookupItem> items = context.lookup(named->name(), scope);
        Symbol *typedefSymbol = nullptr;
        bool namesType = !items.isEmpty();
        for (const LookupItem &found : items) {
            Symbol *symbol = found.declaration();
            if (Template *templ = symbol ? symbol->asTemplate() : nullptr)
                symbol = templ->declaration();
            // The first typedef found decides and ends the loop; namesType no longer matters then.
            // Without one, a single candidate that is no class or enum makes the answer unknown.
            if (symbol && symbol->isDeclaration() && symbol->isTypedef()) {
                typedefSymbol = symbol;
                break;
            }
            if (!symbol || !(symbol->isClass() || symbol->isEnum()
                             || symbol->isForwardClassDeclaration())) {
                namesType = false;
            }
        }
        if (!typedefSymbol) {
            if (known)
                *known = namesType;
            return nullptr;
        }
        type = typedefSymbol->type();
        // The names inside the typedef's type are meant from where it is declared, so the next
        // lookup has to start there.
        scope = typedefSymbol->enclosingScope();
    }
    return nullptr;
}

// A type a declaration can be written with: the typed one where the typing
// knows it whole, else, or when a call's overloads disagree about it, "auto"
// with the value's reference kept; false where the language has no "auto".
bool declarableType(const CppQuickFixInterface &request, Scope *scope, bool overloadsDisagree,
                    FullySpecifiedType *type)
{
    // Overloads that disagree skip this test: the typed type is that of one overload, which need
    // not be the one called.
    if (!overloadsDisagree && isKnownType(*type, request.context(), scope, 0))
        return true;
    const Document::Ptr document = request.semanticInfo().doc;
    if (!document || !document->translationUnit()
            || !document->translationUnit()->languageFeatures().cxx11) {
        return false;
    }
    Control *control = request.context().bindings()->control().data();
    FullySpecifiedType autoType(control->namedType(control->identifier("auto")));
    // For disagreeing overloads the reference is in doubt too, so plain "auto" takes a copy.
    const ReferenceType *reference = overloadsDisagree
            ? nullptr : referenceThroughTypedefs(*type, scope, request.context());
    if (reference) {
        // const and volatile of the referred type go onto "auto": "const T &" with an unknown T
        // becomes "const auto &", "T &&" becomes "auto &&".
        autoType.setConst(reference->elementType().isConst());
        autoType.setVolatile(reference->elementType().isVolatile());
        *type = FullySpecifiedType(control->referenceType(autoType,
                                                          reference->isRvalueReference()));
    } else {
        *type = autoType;
    }
    return true;
}

// The type of the new variable that receives the value. The typing gives a
// call's value without the reference the function returns (returned, when
// it does), and a copy would not even compile for a stream.
bool localVariableType(const CppQuickFixInterface &request, const CppRefactoringFile &file,
                       const AST *value, bool overloadsDisagree,
                       const ReferenceType *returned, FullySpecifiedType *type)
{
    if (!minimalTypeOf(request, file, value, value->firstToken(), true, type))
        return false;
    if (type->type()->isVoidType())
        return false;
    Scope *scope = file.scopeAt(value->firstToken());
    // Adds the reference if the typed value lacks it: for a function returning "QTextStream &" the
    // typing gives "QTextStream", and "QTextStream &" is restored. This has to come before
    // declarableType, which carries the reference over to "auto".
    if (returned && !overloadsDisagree
            && !referenceThroughTypedefs(*type, scope, request.context())) {
        Control *control = request.context().bindings()->control().data();
        *type = FullySpecifiedType(control->referenceType(*type, returned->isRvalueReference()));
    }
    return declarableType(request, scope, overloadsDisagree, type);
}

// Puts "type name = " in front of an expression whose value was dropped; the expression itself is
// not touched.
class AssignToLocalVariableOperation : public CppQuickFixOperation
{
public:
    AssignToLocalVariableOperation(const CppQuickFixInterface &interface, int insertPos,
                                   const AST *ast, const AST *block, const Name *name,
                                   bool overloadsDisagree, const ReferenceType *returned)
        : CppQuickFixOperation(interface)
        , m_insertPos(insertPos)
        , m_ast(ast)
        , m_block(block)
        , m_name(name)
        , m_overloadsDisagree(overloadsDisagree)
        , m_returned(returned)
    {
        setDescription(quickFixText("Assign to Local Variable"));
    }

    void perform() override
    {
        CppRefactoringChanges refactoring(snapshot());
        CppRefactoringFilePtr file = requestFile(refactoring, *this);

        FullySpecifiedType type;
        // The same typing match did before offering the fix, repeated because the operation keeps
        // its inputs and not the type.
        if (!localVariableType(*this, *file, m_ast, m_overloadsDisagree, m_returned, &type))
            return;
        const Overview overview = CppCodeStyleSettings::overviewForProjectCodeStyle();
        const QString originalName = overview.prettyName(m_name);
        const QString newName = freeLocalName(*file, variableNameFor(originalName));
        if (newName.isEmpty())
            return;

        QString text = overview.prettyType(type, m_name);
        if (text.isEmpty())
            return;
        // "int getValue" has 12 characters and the name 8, so the name starts at 4 and the text
        // becomes "int value = ". If the name is not at the end, as in "int (*getValue)(char)",
        // this start does not apply and is set anew below.
        int nameStart = text.length() - originalName.length();
        if (text.endsWith(originalName)) {
            text.replace(nameStart, originalName.length(), newName + QLatin1String(" = "));
        } else {
            // A declarator written around its name, as for a pointer to a
            // function or an array, keeps the name inside, and a function
            // type needs its return type to declare anything.
            Overview declaratorOverview = overview;
            declaratorOverview.printReturnTypes = true;
            text = declaratorOverview.prettyType(type, newName) + QLatin1String(" = ");
            nameStart = text.indexOf(newName);
        }

        ChangeSet changes;
        changes.insert(m_insertPos, text);
        file->setChangeSet(changes);
        if (!file->apply())
            return;

        // The new name selected, ready to be typed over.
        if (TextEditor::TextEditorWidget *widget = editor()) {
            QTextCursor cursor = file->cursor();
            // The insertion moves only what follows m_insertPos, so in the new text the name
            // begins nameStart characters behind it.
            cursor.setPosition(m_insertPos + nameStart);
            cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
            widget->setTextCursor(cursor);
        }
    }

private:
    // Whether a new local of the name may stand in front of the statement: no
    // local or parameter of the function has the name there, and the rest of
    // the block neither declares it again nor reads another object by it.
    bool isFreeLocalName(const CppRefactoringFile &file, const QString &name) const
    {
        const QByteArray utf8 = name.toUtf8();
        Control *control = context().bindings()->control().data();
        const Identifier *id = control->identifier(utf8.constData(), utf8.size());
        // Block and function scopes hold locals and parameters. A member or global of the same
        // name passes here and is refused below only if the rest of the block reads it.
        for (const LookupItem &item : context().lookup(id, file.scopeAt(m_ast->firstToken()))) {
            Scope *scope = item.declaration() ? item.declaration()->enclosingScope() : nullptr;
            if (scope && (scope->isBlock() || scope->isFunction()))
                return false;
        }
        // lastToken is one past a node's end: for the value it is the first token behind it, and
        // for the block the - 1 gives its closing brace.
        return !m_block || m_block->lastToken() == 0
                || !readsNameUnqualified(file, id, m_ast->lastToken(), m_block->lastToken() - 1);
    }

    // The name, or with the first number from 2 that makes it free.
    QString freeLocalName(const CppRefactoringFile &file, const QString &name) const
    {
        if (name.isEmpty() || isFreeLocalName(file, name))
            return name;
        // A taken "value" leads to "value2", "value3" and so on to "value99"; after that the empty
        // name makes perform give up.
        for (int number = 2; number < 100; ++number) {
            const QString numbered = name + QString::number(number);
            if (isFreeLocalName(file, numbered))
                return numbered;
        }
        return QString();
    }

    // getValue and toString give value and string; other names get "local"
    // in front.
    static QString variableNameFor(const QString &name)
    {
        if (name.isEmpty())
            return QString();
        QString result = name;
        // The prefix counts only before a capital: "GetSize" gives "size", but "getter" and "get"
        // keep it and become "localGetter" and "localGet". The length is tested first so that
        // at(3) stays in range.
        if (result.startsWith(QLatin1String("get"), Qt::CaseInsensitive) && result.length() > 3
                && result.at(3).isUpper()) {
            result.remove(0, 3);
            result[0] = result.at(0).toLower();
        } else if (result.startsWith(QLatin1String("to"), Qt::CaseInsensitive)
                   && result.length() > 2 && result.at(2).isUpper()) {
            result.remove(0, 2);
            result[0] = result.at(0).toLower();
        } else {
            result[0] = result.at(0).toUpper();
            result.prepend(QLatin1String("local"));
        }
        return result;
    }

    const int m_insertPos;
    // This and the pointers below refer into the request's document and its Control and are not
    // owned; what they point at must still be alive when perform runs.
    const AST *m_ast;
    const AST *m_block; // the innermost block around the statement, if any
    const Name *m_name;
    const bool m_overloadsDisagree;
    const ReferenceType *m_returned;
};

class RearrangeParamDeclarationListOp : public CppQuickFixOperation
{
public:
    enum Target { TargetPrevious, TargetNext };

    RearrangeParamDeclarationListOp(const CppQuickFixInterface &interface, AST *currentParam,
                                    AST *targetParam, Target target)
        : CppQuickFixOperation(interface)
        , m_currentParam(currentParam)
        , m_targetParam(targetParam)
    {
        setDescription(target == TargetPrevious
                       ? quickFixText("Switch with Previous Parameter")
                       : quickFixText("Switch with Next Parameter"));
    }

    void perform() override
    {
        CppRefactoringChanges refactoring(snapshot());
        CppRefactoringFilePtr file = requestFile(refactoring, *this);

        // Taken before the change and passed on as the cursor position. A flip keeps the total
        // length, so with the next parameter as target this is still where the moved one ends:
        // "int a, bool b" and "bool b, int a" both have 13 characters.
        const int targetEndPos = file->endOf(m_targetParam);
        ChangeSet changes;
        changes.flip(file->startOf(m_currentParam), file->endOf(m_currentParam),
                     file->startOf(m_targetParam), targetEndPos);
        file->setChangeSet(changes);
        file->setOpenEditor(false, targetEndPos);
        file->apply();
    }

private:
    AST *m_currentParam;
    AST *m_targetParam;
};

// The changes were already worked out by match and are applied as they are, so they fit only the
// text they were computed from.
class ReformatPointerDeclarationOp : public CppQuickFixOperation
{
public:
    ReformatPointerDeclarationOp(const CppQuickFixInterface &interface, const ChangeSet &change)
        : CppQuickFixOperation(interface)
        , m_change(change)
    {
        const QList<ChangeSet::EditOp> ops = m_change.operationList();
        // A single edit can be shown in the menu, for instance as: Reformat to "char *s". Several
        // edits get a general text.
        if (ops.size() == 1) {
            setDescription(quickFixText("Reformat to \"%1\"").arg(ops.first().text));
        } else {
            setDescription(quickFixText("Reformat Pointers or References"));
        }
    }

    void perform() override
    {
        CppRefactoringChanges refactoring(snapshot());
        CppRefactoringFilePtr file = requestFile(refactoring, *this);
        file->setChangeSet(m_change);
        file->apply();
    }

private:
    ChangeSet m_change;
};

// A class or enum defined among the specifiers would be copied with its body: splitting "struct S
// { } a, b;" would define S twice.
bool isSimpleDeclarationSpecifierOnly(SpecifierListAST *specifiers)
{
    for (SpecifierListAST *it = specifiers; it; it = it->next) {
        SpecifierAST *specifier = it->value;
        if (specifier && (specifier->asEnumSpecifier() || specifier->asClassSpecifier()))
            return false;
    }
    return true;
}

// Whether the declaration at path.at(index) is the initializer of a for, if
// or switch statement, where a second statement cannot go.
bool isStatementInitializer(const QList<AST *> &path, int index)
{
    // The path holds the owner, its declaration statement and the declaration in a row, hence the
    // two steps back. Comparing with the initializer tells "for (int i = 0, n = 9; ...)" from a
    // declaration that is the loop's body.
    if (index < 2)
        return false;
    StatementAST *statement = path.at(index - 1)->asDeclarationStatement();
    if (!statement)
        return false;
    AST *owner = path.at(index - 2);
    if (ForStatementAST *forStatement = owner->asForStatement())
        return forStatement->initializer == statement;
    if (IfStatementAST *ifStatement = owner->asIfStatement())
        return ifStatement->initializer == statement;
    if (SwitchStatementAST *switchStatement = owner->asSwitchStatement())
        return switchStatement->initializer == statement;
    return false;
}

} // namespace

// Vouches for what SplitSimpleDeclarationOp uses unchecked, a semicolon, specifiers and a first
// declarator, and asks for a second one, without which there is nothing to split.
bool SplitSimpleDeclaration::isSplittableDeclaration(SimpleDeclarationAST *declaration)
{
    if (!declaration || !declaration->semicolon_token || !declaration->decl_specifier_list)
        return false;
    if (!isSimpleDeclarationSpecifierOnly(declaration->decl_specifier_list))
        return false;
    return declaration->declarator_list && declaration->declarator_list->next;
}

void SplitSimpleDeclaration::match(const CppQuickFixInterface &interface,
                                   QuickFixOperations &result)
{
    CoreDeclaratorAST *core = nullptr;
    const QList<AST *> &path = interface.path();
    const CppRefactoringFilePtr file = interface.currentFile();
    const int cursorPosition = file->cursor().selectionStart();

    for (int index = path.size() - 1; index != -1; --index) {
        AST *node = path.at(index);

        // Walking outward overwrites core, so at the declaration it is the outermost declarator
        // core on the path. With the cursor on f in "int a = f(), b;" it stays null, so the fix is
        // offered on int or a but not on f.
        if (CoreDeclaratorAST *coreDecl = node->asCoreDeclarator()) {
            core = coreDecl;
        } else if (SimpleDeclarationAST *simpleDecl = node->asSimpleDeclaration()) {
            if (!isSplittableDeclaration(simpleDecl) || isStatementInitializer(path, index)
                    || simpleDecl->lastToken() <= simpleDecl->firstToken()
                    || !isEditableInPlace(interface, simpleDecl->firstToken(),
                                          simpleDecl->lastToken() - 1)) {
                return;
            }

            SpecifierListAST *specifiers = simpleDecl->decl_specifier_list;
            const int startOfDeclSpecifier = file->startOf(specifiers->firstToken());
            const int endOfDeclSpecifier = file->endOf(specifiers->lastToken() - 1);

            if ((cursorPosition >= startOfDeclSpecifier && cursorPosition <= endOfDeclSpecifier)
                    || (core && interface.isCursorOn(core))) {
                // The path index doubles as priority, so a match deeper in the tree gets a higher
                // number.
                result.append(QuickFixOperation::Ptr(
                                  new SplitSimpleDeclarationOp(interface, index, simpleDecl)));
            }
            return;
        }
    }
}

void AddLocalDeclaration::match(const CppQuickFixInterface &interface,
                                QuickFixOperations &result)
{
    const QList<AST *> &path = interface.path();
    const CppRefactoringFilePtr file = interface.currentFile();

    for (int index = path.size() - 1; index != -1; --index) {
        BinaryExpressionAST *binary = path.at(index)->asBinaryExpression();
        // "+=" and the like need a variable that already has a value, so they are passed over like
        // other expressions, and the walk goes on outward.
        if (!binary || !binary->left_expression || !binary->right_expression
                || file->tokenAt(binary->operator_token).kind != T_EQUAL) {
            continue;
        }
        IdExpressionAST *idExpr = binary->left_expression->asIdExpression();
        if (!idExpr || !idExpr->name || !interface.isCursorOn(binary->left_expression))
            continue;
        SimpleNameAST *nameAST = idExpr->name->asSimpleName();
        if (!nameAST || !nameAST->name)
            continue;
        // A macro may use its argument twice, or where no declaration goes.
        if (isMadeByMacroUse(interface, binary))
            return;

        const QList<LookupItem> results
                = interface.context().lookup(nameAST->name, file->scopeAt(nameAST->firstToken()));
        // A function of the name does not count as declared, since a local may hide it. A variable
        // or parameter does, and the walk then tries the next assignment outward.
        bool declared = false;
        for (const LookupItem &item : results) {
            Symbol *symbol = item.declaration();
            Declaration *decl = symbol ? symbol->asDeclaration() : nullptr;
            // A parameter counts too: declaring it again does not compile in
            // the function's block and hides it in an inner one.
            if ((decl && !decl->type()->isFunctionType()) || (symbol && symbol->asArgument())) {
                declared = true;
                break;
            }
        }
        if (!declared) {
            result.append(QuickFixOperation::Ptr(
                              new AddLocalDeclarationOp(interface, index, binary, nameAST)));
            return;
        }
    }
}

// "QApplication app(argc, argv);" reads like a function declaration; when a
// parameter's only specifier names a variable, the list holds a
// constructor's arguments, and swapping them would change the call.
static bool namesAValue(const CppQuickFixInterface &interface, ParameterDeclarationAST *param)
{
    // A name alone can be read both ways; "T x" has a declarator and "const T" a second specifier,
    // so both are surely parameters.
    if (param->declarator || !param->type_specifier_list || param->type_specifier_list->next)
        return false;
    NamedTypeSpecifierAST *named = param->type_specifier_list->value->asNamedTypeSpecifier();
    if (!named || !named->name || !named->name->name)
        return false;
    Scope *scope = interface.currentFile()->scopeAt(param->firstToken());
    const QList<LookupItem> items = interface.context().lookup(named->name->name, scope);
    for (const LookupItem &item : items) {
        Symbol *symbol = item.declaration();
        if (symbol && (symbol->asArgument()
                       || (symbol->asDeclaration() && !symbol->isTypedef()))) {
            return true;
        }
    }
    return false;
}

// Whether calls the change cannot reach fix the parameters' order: a
// lambda's caller (an algorithm), main's, and a virtual function's
// overrides and base, which would no longer match.
static bool hasCallersElsewhere(const CppQuickFixInterface &interface, const QList<AST *> &path,
                                int clauseIndex)
{
    if (clauseIndex < 1)
        return false;
    AST *declarator = path.at(clauseIndex - 1);
    if (declarator->asLambdaDeclarator())
        return true;
    FunctionDeclaratorAST *functionDeclarator = declarator->asFunctionDeclarator();
    Function *function = functionDeclarator ? functionDeclarator->symbol : nullptr;
    if (!function)
        return false;
    const Identifier *id = function->name() ? function->name()->identifier() : nullptr;
    // Just the main of the global namespace: its namespace has no enclosing scope. A main in
    // another namespace or under a qualified name is an ordinary function here.
    if (id && !function->name()->asQualifiedNameId() && function->enclosingNamespace()
            && !function->enclosingNamespace()->enclosingScope() && id->size() == 4
            && !qstrncmp(id->chars(), "main", 4)) {
        return true;
    }
    return function->enclosingClass()
            && FunctionUtils::isVirtualFunction(function, interface.context());
}

void RearrangeParamDeclarationList::match(const CppQuickFixInterface &interface,
                                          QuickFixOperations &result)
{
    const QList<AST *> &path = interface.path();

    ParameterDeclarationAST *paramDecl = nullptr;
    int index = path.size() - 1;
    for (; index != -1; --index) {
        paramDecl = path.at(index)->asParameterDeclaration();
        if (paramDecl)
            break;
    }
    // Covers both a path without a parameter, where index ends at -1, and a parameter without a
    // parent to look at.
    if (index < 1)
        return;

    ParameterDeclarationClauseAST *paramDeclClause
            = path.at(index - 1)->asParameterDeclarationClause();
    // A template's non-type parameters have the same form and no such list.
    if (!paramDeclClause || !paramDeclClause->parameter_declaration_list)
        return;
    // A macro's arguments ("TEST_F(Suite, Name)") are what the macro makes
    // of them, not parameters.
    if (isMadeByMacroUse(interface, paramDecl) || hasCallersElsewhere(interface, path, index - 1))
        return;
    for (ParameterDeclarationListAST *it = paramDeclClause->parameter_declaration_list; it;
         it = it->next) {
        if (it->value && namesAValue(interface, it->value))
            return;
    }

    ParameterDeclarationListAST *paramListNode = paramDeclClause->parameter_declaration_list;
    ParameterDeclarationListAST *prevParamListNode = nullptr;
    while (paramListNode) {
        if (paramDecl == paramListNode->value)
            break;
        prevParamListNode = paramListNode;
        paramListNode = paramListNode->next;
    }
    if (!paramListNode)
        return;

    // A default argument may not come before a parameter without one: a list
    // whose defaults all come last must keep them so.
    bool defaultsLast = true;
    bool defaultSeen = false;
    for (ParameterDeclarationListAST *it = paramDeclClause->parameter_declaration_list; it;
         it = it->next) {
        const bool hasDefault = it->value && it->value->expression;
        // Tested against the defaults seen before this parameter, so the order of the two lines
        // matters. (int a, int b = 1) keeps defaultsLast true; in (int a = 1, int b) b clears it,
        // and then swaps are not restricted.
        defaultsLast = defaultsLast && (hasDefault || !defaultSeen);
        defaultSeen = defaultSeen || hasDefault;
    }
    const auto swapKeepsDefaultsLast = [defaultsLast](ParameterDeclarationAST *first,
                                                      ParameterDeclarationAST *second) {
        // first is the left one. Only a left parameter without a default and a right one with it
        // are refused: (int a, int b = 1) would become (int b = 1, int a).
        return !defaultsLast || first->expression || !second->expression;
    };
    if (prevParamListNode && prevParamListNode->value
            && swapKeepsDefaultsLast(prevParamListNode->value, paramListNode->value)) {
        result.append(QuickFixOperation::Ptr(new RearrangeParamDeclarationListOp(
            interface, paramListNode->value, prevParamListNode->value,
            RearrangeParamDeclarationListOp::TargetPrevious)));
    }
    if (paramListNode->next && paramListNode->next->value
            && swapKeepsDefaultsLast(paramListNode->value, paramListNode->next->value)) {
        result.append(QuickFixOperation::Ptr(new RearrangeParamDeclarationListOp(
            interface, paramListNode->value, paramListNode->next->value,
            RearrangeParamDeclarationListOp::TargetNext)));
    }
}

// Takes the innermost node of each kind, innermost first. A declaration in two nested ifs of a
// function gives the declaration, the inner if and the function; the outer if is left out because
// its kind is taken.
QList<AST *> ReformatPointerDeclaration::reformatCandidates(const QList<AST *> &path)
{
    enum Kind { SimpleDeclaration, FunctionDefinition, ParameterDeclaration, IfStatement,
                WhileStatement, ForStatement, ForeachStatement, KindCount };
    bool taken[KindCount] = {};
    QList<AST *> result;

    const auto kindOf = [](AST *node) {
        if (node->asSimpleDeclaration())
            return SimpleDeclaration;
        if (node->asFunctionDefinition())
            return FunctionDefinition;
        if (node->asParameterDeclaration())
            return ParameterDeclaration;
        if (node->asIfStatement())
            return IfStatement;
        if (node->asWhileStatement())
            return WhileStatement;
        if (node->asForStatement())
            return ForStatement;
        if (node->asForeachStatement())
            return ForeachStatement;
        return KindCount;
    };

    for (int index = path.size() - 1; index != -1; --index) {
        AST *node = path.at(index);
        const Kind kind = kindOf(node);
        if (kind == KindCount || taken[kind])
            continue;
        taken[kind] = true;
        result.append(node);
    }
    return result;
}

void ReformatPointerDeclaration::match(const CppQuickFixInterface &interface,
                                       QuickFixOperations &result)
{
    const CppRefactoringFilePtr file = interface.currentFile();

    Overview overview = CppCodeStyleSettings::overviewForProjectCodeStyle();
    // The edits replace declaration text, so argument names and return types have to be printed or
    // they would be lost from it.
    overview.printArgumentNames = true;
    overview.printReturnTypes = true;

    PointerDeclarationFormatter formatter(file, overview,
                                          PointerDeclarationFormatter::RequireCursorInChange);

    ChangeSet change;
    if (file->cursor().hasSelection()) {
        if (const Document::Ptr document = file->cppDocument())
            change = formatter.format(document->translationUnit()->ast());
    } else {
        // The first candidate that yields a change wins, so the nearest declaration is preferred
        // to the enclosing function.
        for (AST *candidate : reformatCandidates(interface.path())) {
            change = formatter.format(candidate);
            if (!change.isEmpty())
                break;
        }
    }

    if (!change.isEmpty())
        result.append(QuickFixOperation::Ptr(new ReformatPointerDeclarationOp(interface, change)));
}

namespace {

// Whether a case or default label of a switch follows the statement at
// path.at(index) in the switch's own block: a declaration with an initializer
// put there would be jumped over.
bool isCrossedByCaseLabel(const QList<AST *> &path, int index, const CppRefactoringFile &file)
{
    // Steps out of the labels the statement hangs on. In "switch (x) { case 1: f(); break; case 2:
    // ; }" f() lies in the first case statement, whose parent is the switch's block.
    int i = index - 1;
    while (i >= 0 && (path.at(i)->asCaseStatement() || path.at(i)->asLabeledStatement()))
        --i;
    CompoundStatementAST *block = i >= 1 ? path.at(i)->asCompoundStatement() : nullptr;
    SwitchStatementAST *switchStatement = block ? path.at(i - 1)->asSwitchStatement() : nullptr;
    // With braces of its own, as in "case 1: { f(); }", the block found is not the switch's, and a
    // new variable ends with it before the next label.
    if (!switchStatement || switchStatement->statement != block)
        return false;
    const unsigned end = path.at(index)->lastToken();
    for (StatementListAST *it = block->statement_list; it; it = it->next) {
        StatementAST *statement = it->value;
        // Skips what begins before the end of this statement, its own case label included; only a
        // label behind it can jump over the new variable.
        if (!statement || statement->firstToken() < end)
            continue;
        if (statement->asCaseStatement())
            return true;
        if (LabeledStatementAST *label = statement->asLabeledStatement()) {
            // "default" is a labeled statement too and is told from a goto label by its token.
            if (file.tokenAt(label->label_token).kind == T_DEFAULT)
                return true;
        }
    }
    return false;
}

// Whether the value is what its statement drops: a value in a condition, a
// "?:" or an initializer is used, and a declaration put there would not parse.
bool isWholeStatement(const QList<AST *> &path, const AST *outer, const CppRefactoringFile &file)
{
    // The nearest statement or declaration decides. An expression statement is one as well, so it
    // has to be tested first.
    for (int i = path.size() - 1; i >= 0; --i) {
        if (ExpressionStatementAST *statement = path.at(i)->asExpressionStatement())
            return statement->expression == outer && !isCrossedByCaseLabel(path, i, file);
        if (path.at(i)->asStatement() || path.at(i)->asDeclaration())
            return false;
    }
    return false;
}

// The call or new expression under the cursor whose value a statement drops,
// and the name of the called function or the created type.
bool findUnusedValue(const CppQuickFixInterface &interface, AST **outer, SimpleNameAST **name)
{
    const QList<AST *> &path = interface.path();
    // Asked two levels up: in "int a = f();" the declarator and in "a = f();" the assignment stand
    // between the call and the node looked for. A dropped call has its statement one level up and
    // is not caught.
    const auto valueIsUsed = [&path](int index) {
        if (index < 0)
            return false;
        AST *node = path.at(index);
        return node->asSimpleDeclaration() || node->asExpressionStatement()
                || node->asMemInitializer();
    };
    const auto insideUse = [&path](int index, bool binaryCounts) {
        for (int a = index - 1; a > 0; --a) {
            AST *node = path.at(a);
            if ((binaryCounts && node->asBinaryExpression()) || node->asReturnStatement()
                    || node->asCall()) {
                return true;
            }
        }
        return false;
    };

    // Starts at the third node from the end because the name is read two levels below the call, at
    // path.at(i + 2).
    for (int i = path.size() - 3; i >= 0; --i) {
        if (CallAST *callAST = path.at(i)->asCall()) {
            if (!interface.isCursorOn(callAST) || valueIsUsed(i - 2))
                return false;
            // In a chain such as a->b()->c() the outer call is the one.
            if (i - 2 >= 0 && path.at(i - 2)->asCall()) {
                // With the loop's own decrement this goes two up, from the call b() past the
                // member access to the call c().
                i = i - 1;
                continue;
            }
            if (insideUse(i, true))
                return false;

            SimpleNameAST *calledName = nullptr;
            // "a->f()" has the name in the member access right below the call; "N::f()" and "f()"
            // have it one level further down. A name that is no simple name leaves calledName
            // null, and the walk goes on.
            if (MemberAccessAST *member = path.at(i + 1)->asMemberAccess()) {
                if (member->member_name)
                    calledName = member->member_name->asSimpleName();
            } else if (QualifiedNameAST *qname = path.at(i + 2)->asQualifiedName()) {
                if (qname->unqualified_name)
                    calledName = qname->unqualified_name->asSimpleName();
            } else {
                calledName = path.at(i + 2)->asSimpleName();
            }
            if (calledName) {
                *outer = callAST;
                *name = calledName;
                return true;
            }
        } else if (NewExpressionAST *newExpression = path.at(i)->asNewExpression()) {
            if (!interface.isCursorOn(newExpression) || valueIsUsed(i - 2)
                    || insideUse(i, false)) {
                return false;
            }
            // "new int" has no named type and is passed over; a qualified type name gives a null
            // name and so false.
            if (NamedTypeSpecifierAST *ts = path.at(i + 2)->asNamedTypeSpecifier()) {
                *outer = newExpression;
                *name = ts->name ? ts->name->asSimpleName() : nullptr;
                return *name;
            }
        }
    }
    return false;
}

// A signal or a void function gives no value to keep.
bool givesValue(const LookupItem &item)
{
    // The item must have a declaration; match skips those without one. A template stands for what
    // it declares, or for itself when that is missing.
    Symbol *declaration = item.declaration();
    if (Template *templ = declaration->asTemplate())
        declaration = templ->declaration() ? templ->declaration() : declaration;
    Function *function = declaration->asFunction();
    if (!function) {
        if (Declaration *decl = declaration->asDeclaration())
            function = decl->type()->asFunctionType();
    }
    // What is no function, such as a class being created, counts as giving a value.
    return !function || (!function->isSignal() && !function->returnType()->isVoidType());
}

// What a call of the function gives, or the declared type of anything else.
FullySpecifiedType returnTypeOf(const LookupItem &item)
{
    Symbol *declaration = item.declaration();
    if (Template *templ = declaration->asTemplate())
        declaration = templ->declaration() ? templ->declaration() : declaration;
    if (Function *function = declaration->type()->asFunctionType())
        return function->returnType();
    return declaration->type();
}

// The reference a called function returns; null for a value or what is no
// function.
const ReferenceType *calledReference(const LookupItem &item, const LookupContext &context)
{
    Symbol *declaration = item.declaration();
    if (Template *templ = declaration->asTemplate())
        declaration = templ->declaration() ? templ->declaration() : declaration;
    Function *function = declaration->type()->asFunctionType();
    return function ? AssignToLocalVariable::returnedReference(function, context) : nullptr;
}

} // namespace

const ReferenceType *AssignToLocalVariable::returnedReference(Function *function,
                                                              const LookupContext &context,
                                                              bool *known)
{
    // Looked up from the function's own scope, where its return type is written, and not from the
    // place of the call.
    return referenceThroughTypedefs(function->returnType(), function->enclosingScope(), context,
                                    known);
}

void AssignToLocalVariable::match(const CppQuickFixInterface &interface,
                                  QuickFixOperations &result)
{
    if (interface.path().size() < 3)
        return;

    AST *outerAST = nullptr;
    SimpleNameAST *nameAST = nullptr;
    if (!findUnusedValue(interface, &outerAST, &nameAST) || !nameAST->name)
        return;
    const CppRefactoringFilePtr file = interface.currentFile();
    if (!isWholeStatement(interface.path(), outerAST, *file)
            || isMadeByMacroUse(interface, outerAST)) {
        return;
    }

    TypeOfExpression typeOfExpression;
    typeOfExpression.init(interface.semanticInfo().doc, interface.snapshot(),
                          interface.context().bindings());
    typeOfExpression.setExpandTemplates(true);

    if (typeOfExpression(file->textOf(outerAST).toUtf8(),
                         file->scopeAt(outerAST->firstToken()),
                         TypeOfExpression::Preprocess).isEmpty()) {
        return;
    }

    // What is called, or the created type.
    AST *judged = nameAST;
    // For "a->f(1)" this is "a->f", whose results are the overloads of f and not the value of the
    // call.
    if (CallAST *callAST = outerAST->asCall())
        judged = callAST->base_expression;
    if (!judged)
        return;
    const QList<LookupItem> items = typeOfExpression(file->textOf(judged).toUtf8(),
                                                     file->scopeAt(judged->firstToken()),
                                                     TypeOfExpression::Preprocess);

    // The typing does not choose between overloads: each must give a value,
    // and where they give different types the variable's is left to "auto".
    const LookupItem *first = nullptr;
    bool overloadsDisagree = false;
    for (const LookupItem &item : items) {
        if (!item.declaration())
            continue;
        if (!givesValue(item))
            return;
        // Two overloads returning int agree and the variable becomes int; one int and one double
        // set the flag, while a single void one has already ended the match. first points into
        // items, which is const and outlives it.
        if (!first)
            first = &item;
        else if (!returnTypeOf(item).match(returnTypeOf(*first)))
            overloadsDisagree = true;
    }
    if (!first)
        return;
    // Taken from the first overload; localVariableType ignores it when the overloads disagree.
    const ReferenceType *returned = calledReference(*first, interface.context());
    const AST *block = nullptr;
    // Going outward, the first block met is the innermost one; a null block is allowed and
    // shortens the check for a free name.
    for (int i = interface.path().size() - 1; i >= 0 && !block; --i)
        block = interface.path().at(i)->asCompoundStatement();
    FullySpecifiedType type;
    // The same call perform makes, so the fix is offered only if there is a type to write.
    if (localVariableType(interface, *file, outerAST, overloadsDisagree, returned, &type)) {
        result.append(QuickFixOperation::Ptr(new AssignToLocalVariableOperation(
            interface, file->startOf(outerAST), outerAST, block, nameAST->name,
            overloadsDisagree, returned)));
    }
}

} // namespace CppEditor::Internal

#include "cppextractfunction.h"

#include "cppinsertdecldef.h"
#include "cppquickfixhelpers.h"

#include <core/icore.h>
#include <cplusplus/ast.h>
#include <cplusplus/astvisitor.h>
#include <cplusplus/control.h>
#include <cplusplus/cpprewriter.h>
#include <cplusplus/createbindings.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/names.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbols.h>
#include <cplusplus/translationunit.h>
#include <cpptools/cppcodestylesettings.h>
#include <cpptools/cpprefactoringchanges.h>
#include <cpptools/cpptoolsreuse.h>
#include <cpptools/insertionpointlocator.h>
#include <utils/changeset.h>
#include <utils/fancylineedit.h>
#include <utils/orbassert.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>
#include <QVector>

#include <algorithm>

using namespace CPlusPlus;
using namespace CppTools;

namespace CppEditor::Internal {

namespace {

bool isValidFunctionName(const QString &name)
{
    return !name.isEmpty() && CppTools::isValidIdentifier(name);
}

QString withLineFeeds(QString text)
{
    return text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

struct ExtractFunctionOptions
{
    QString funcName;
    int access = InsertionPointLocator::Public;
};

using Declarations = QList<QPair<QString, QString>>;

// Name and declaration text of a declarator: "int" and "*p" give p and
// "int *p". Both are empty without a plain named declarator.
QPair<QString, QString> declarationDataFor(const QString &specifiers, DeclaratorAST *decltr,
                                          const CppRefactoringFilePtr &file,
                                          const Overview &printer)
{
    ORB_ASSERT(decltr, return {});
    if (!decltr->core_declarator)
        return {};
    DeclaratorIdAST *id = decltr->core_declarator->asDeclaratorId();
    if (!id || !id->name || !id->name->name)
        return {};
    // An array's bounds go along: "char *argv[]" is no "char *argv".
    AST *last = id;
    for (PostfixDeclaratorListAST *it = decltr->postfix_declarator_list; it; it = it->next) {
        if (it->value && it->value->asArrayDeclarator())
            last = it->value;
    }
    const QString declaratorText = file->textOf(file->startOf(decltr), file->endOf(last));
    if (declaratorText.isEmpty())
        return {};
    QString text = specifiers;
    if (!declaratorText.contains(QLatin1Char(' ')))
        text += QLatin1Char(' ');
    text += declaratorText;
    return {printer.prettyName(id->name->name), text};
}

// The same parameter passed by reference: "int x" gives "int &x". The
// text ends in the name, as declarationDataFor makes it, except for an
// array, which is passed as a pointer and stays as it is.
QString referenceDeclaration(const QString &name, const QString &declaration)
{
    const QString head = declaration.left(declaration.size() - name.size());
    if (!declaration.endsWith(name) || head.trimmed().endsWith(QLatin1Char('&')))
        return declaration;
    return head + QLatin1Char('&') + name;
}

// A local array passed as itself: "char buffer[8]" gives
// "char (&buffer)[8]"; as "char buffer[8]" it would be a pointer, of another
// size and type. Empty when the text does not hold the name before its
// bounds, or the first bound is left to the initializer: a reference to an
// array of unknown bound takes no array before C++20.
QString arrayReferenceDeclaration(const QString &name, const QString &declaration)
{
    const QRegularExpression beforeBounds(QStringLiteral("\\b%1(?=\\s*\\[)")
                                          .arg(QRegularExpression::escape(name)));
    static const QRegularExpression unknownBound(QStringLiteral("^\\s*\\[\\s*\\]"));
    const QRegularExpressionMatch match = beforeBounds.match(declaration);
    if (!match.hasMatch() || unknownBound.match(declaration.mid(match.capturedEnd())).hasMatch())
        return QString();
    return declaration.left(match.capturedStart()) + QLatin1String("(&") + name
           + QLatin1Char(')') + declaration.mid(match.capturedEnd());
}

// Whether "decltype(name)" stands in the range [start, end).
bool namedByDecltype(const CppQuickFixInterface &interface, const CppRefactoringFilePtr &file,
                     int start, int end, const QString &name)
{
    TranslationUnit *unit = interface.semanticInfo().doc->translationUnit();
    const QByteArray bytes = name.toUtf8();
    for (unsigned i = 1; i + 3 < unit->tokenCount(); ++i) {
        if (unit->tokenAt(i).kind != T_DECLTYPE)
            continue;
        const int at = file->startOf(i);
        if (at < start || at >= end)
            continue;
        const Token &id = unit->tokenAt(i + 2);
        if (unit->tokenAt(i + 1).kind == T_LPAREN && id.kind == T_IDENTIFIER && id.literal
                && QByteArray(id.literal->chars(), int(id.literal->size())) == bytes
                && unit->tokenAt(i + 3).kind == T_RPAREN) {
            return true;
        }
    }
    return false;
}

// Whether the variable holds an object of a class type (or a type named by
// a typedef), neither a pointer nor a reference. "QPainter p(device);" may
// read as the declaration of a function.
bool isObjectOfClass(const Symbol *variable)
{
    const FullySpecifiedType type = variable->type();
    return type.type() && (type->isNamedType() || type->isClassType() || type->isFunctionType());
}

Class *classOfType(const FullySpecifiedType &type, Scope *scope, const LookupContext &context)
{
    if (Class *klass = type->asClassType())
        return klass;
    NamedType *named = type->asNamedType();
    return named ? classOfName(named->name(), scope, context) : nullptr;
}

bool mayNeedForbiddenCopy(Class *klass, const LookupContext &context, int depth);

// Whether a return by value of an object of the type may need a copy that
// its class forbids; typedefs followed. A type out of sight counts as one
// when it is the object's own.
bool mayNeedForbiddenCopy(const FullySpecifiedType &type, Scope *scope,
                          const LookupContext &context, bool unknownForbids, int depth)
{
    if (depth > 8)
        return true;
    if (!type->isNamedType() && !type->isClassType())
        return false;
    if (Class *klass = classOfType(type, scope, context))
        return mayNeedForbiddenCopy(klass, context, depth + 1);
    NamedType *named = type->asNamedType();
    for (const LookupItem &item : context.lookup(named->name(), scope)) {
        Symbol *declaration = item.declaration();
        if (!declaration)
            continue;
        if (declaration->asEnum())
            return false;
        if (declaration->isTypedef()) {
            return mayNeedForbiddenCopy(declaration->type(), declaration->enclosingScope(),
                                        context, unknownForbids, depth + 1);
        }
    }
    return unknownForbids;
}

// The same for a class: it, a base or a member's class declares a copy
// constructor (deleted ones among them) and no move constructor beside it.
bool mayNeedForbiddenCopy(Class *klass, const LookupContext &context, int depth)
{
    if (depth > 8)
        return true;
    const Identifier *className = klass->name() ? klass->name()->identifier() : nullptr;
    bool copies = false;
    bool moves = false;
    for (int i = 0; i < klass->memberCount(); ++i) {
        Symbol *member = klass->memberAt(i);
        Function *function = member->type()->asFunctionType();
        const Identifier *name = member->name() ? member->name()->identifier() : nullptr;
        if (function && name && className && name->equalTo(className)
                && function->argumentCount() >= 1) {
            const FullySpecifiedType argument = function->argumentAt(0)->type();
            ReferenceType *reference = argument->asReferenceType();
            NamedType *referenced = reference ? reference->elementType()->asNamedType() : nullptr;
            const Identifier *referencedName = referenced && referenced->name()
                    ? referenced->name()->identifier() : nullptr;
            if (referencedName && referencedName->equalTo(className)) {
                if (reference->isRvalueReference())
                    moves = true;
                else
                    copies = true;
            }
        } else if (!function && member->asDeclaration() && !member->isStatic()
                   && !member->isTypedef()) {
            // A member of a type out of sight is taken to copy.
            if (mayNeedForbiddenCopy(member->type(), klass, context, false, depth + 1))
                return true;
        }
    }
    if (copies && !moves)
        return true;
    for (int i = 0; i < klass->baseClassCount(); ++i) {
        BaseClass *base = klass->baseClassAt(i);
        Class *baseClass = base ? classOfName(base->name(), klass->enclosingScope(), context)
                                : nullptr;
        if (!baseClass || (baseClass != klass
                           && mayNeedForbiddenCopy(baseClass, context, depth + 1))) {
            return true;
        }
    }
    return false;
}

// The names a type is written with: "QList<Item> *" gives QList and Item.
void collectTypeNames(const FullySpecifiedType &type, QList<const Name *> *names, int depth = 0)
{
    if (!type.type() || depth > 8)
        return;
    if (PointerType *pointer = type->asPointerType())
        return collectTypeNames(pointer->elementType(), names, depth + 1);
    if (ReferenceType *reference = type->asReferenceType())
        return collectTypeNames(reference->elementType(), names, depth + 1);
    if (ArrayType *array = type->asArrayType())
        return collectTypeNames(array->elementType(), names, depth + 1);
    NamedType *named = type->asNamedType();
    if (!named || !named->name())
        return;
    names->append(named->name());
    const Name *last = named->name();
    if (const QualifiedNameId *qualified = last->asQualifiedNameId())
        last = qualified->name();
    if (const TemplateNameId *templateId = last ? last->asTemplateNameId() : nullptr) {
        for (int i = 0; i < templateId->templateArgumentCount(); ++i)
            collectTypeNames(templateId->templateArgumentAt(i), names, depth + 1);
    }
}

// Whether the class's own file knows every type the new member's
// declaration names where it goes (as a public member): the source file may
// include headers its header does not, and the header may declare a type
// (nested in the class or not) only further down.
bool typesKnownInClassFile(Class *klass, const QList<Symbol *> &typed,
                           const Snapshot &snapshot)
{
    const QString fileName = QString::fromUtf8(klass->fileName());
    const Document::Ptr header = snapshot.document(fileName);
    if (!header)
        return false;
    const LookupContext context(header, snapshot);
    int declarationLine = -1;
    // Declared in another file (an include) or above the new declaration.
    const auto seenThere = [&](Symbol *declaration) {
        if (!declaration || QString::fromUtf8(declaration->fileName()) != fileName)
            return true;
        if (declarationLine < 0) {
            const CppRefactoringChanges refactoring(snapshot);
            const InsertionLocation location = InsertionPointLocator(refactoring)
                    .methodDeclarationInClass(fileName, klass, InsertionPointLocator::Public);
            declarationLine = location.isValid() ? int(location.line()) : 0;
        }
        return int(declaration->line()) < declarationLine;
    };
    for (Symbol *symbol : typed) {
        QList<const Name *> names;
        collectTypeNames(symbol->type(), &names);
        for (const Name *name : qAsConst(names)) {
            const QList<LookupItem> found = context.lookup(name, klass);
            if (std::none_of(found.cbegin(), found.cend(), [&](const LookupItem &item) {
                    return seenThere(item.declaration());
                })) {
                return false;
            }
        }
    }
    return true;
}

// Finds the whole statements a selection covers and the variables
// declared up to its end.
// The declarator of the declaration that declares the symbol, if it does.
DeclaratorAST *declaratorOf(SimpleDeclarationAST *declaration, const Symbol *symbol)
{
    List<Symbol *> *declared = declaration->symbols;
    for (DeclaratorListAST *it = declaration->declarator_list; it && declared;
         it = it->next, declared = declared->next) {
        if (declared->value == symbol)
            return it->value;
    }
    return nullptr;
}

// Whether the body declares the local without an initializer.
class DeclaredWithoutValue : public ASTVisitor
{
public:
    DeclaredWithoutValue(TranslationUnit *unit, const Symbol *local)
        : ASTVisitor(unit), m_local(local)
    {
    }

    bool found = false;

private:
    using ASTVisitor::visit;

    bool visit(SimpleDeclarationAST *ast) override
    {
        if (DeclaratorAST *declarator = declaratorOf(ast, m_local))
            found = !declarator->initializer;
        return !found;
    }

    const Symbol *m_local;
};

// Whether a local of a scalar type is declared in the range without an
// initializer and no statement of the range at the declaration's own level
// assigns it before the range ends: returned to the caller, its value would
// be indeterminate.
class UnsetAtEnd : public ASTVisitor
{
public:
    UnsetAtEnd(TranslationUnit *unit, const CppRefactoringFilePtr &file, Symbol *local,
               int start, int end)
        : ASTVisitor(unit), m_file(file), m_local(local), m_start(start), m_end(end)
    {
    }

    bool unset = false;

private:
    using ASTVisitor::visit;

    bool visit(CompoundStatementAST *ast) override
    {
        bool declared = false;
        for (StatementListAST *it = ast->statement_list; it; it = it->next) {
            StatementAST *stmt = it->value;
            if (!stmt || m_file->startOf(stmt) < m_start || m_file->endOf(stmt) > m_end)
                continue;
            if (!declared) {
                declared = declaresUnset(stmt);
                unset = unset || declared;
            } else if (assigns(stmt)) {
                unset = false;
                return false;
            }
        }
        return true;
    }

    bool declaresUnset(StatementAST *stmt) const
    {
        DeclarationStatementAST *statement = stmt->asDeclarationStatement();
        SimpleDeclarationAST *declaration = statement && statement->declaration
                ? statement->declaration->asSimpleDeclaration() : nullptr;
        DeclaratorAST *declarator = declaration ? declaratorOf(declaration, m_local) : nullptr;
        return declarator && !declarator->initializer;
    }

    bool assigns(StatementAST *stmt) const
    {
        ExpressionStatementAST *statement = stmt->asExpressionStatement();
        BinaryExpressionAST *binary = statement && statement->expression
                ? statement->expression->asBinaryExpression() : nullptr;
        if (!binary || tokenKind(binary->operator_token) != T_EQUAL || !binary->left_expression)
            return false;
        IdExpressionAST *id = binary->left_expression->asIdExpression();
        const Name *name = id && id->name ? id->name->name : nullptr;
        return name && m_local->name() && name->match(m_local->name());
    }

    const CppRefactoringFilePtr m_file;
    Symbol *m_local;
    int m_start;
    int m_end;
};

class FunctionExtractionAnalyser : public ASTVisitor
{
public:
    FunctionExtractionAnalyser(TranslationUnit *unit, int selStart, int selEnd,
                               const CppRefactoringFilePtr &file, const Overview &printer)
        : ASTVisitor(unit)
        , m_selStart(selStart)
        , m_selEnd(selEnd)
        , m_file(file)
        , m_printer(printer)
    {
    }

    bool preVisit(AST *) override { return !m_done; }

    bool m_done = false;
    bool m_failed = false;
    int m_extractionStart = 0;
    int m_extractionEnd = 0;
    QHash<QString, QString> m_knownDecls;

private:
    using ASTVisitor::visit;

    // The statements of one list share their group; any other statement is
    // a group of its own. Taking statements of another group than the
    // first one's would cut through a block or an if/else.
    void statement(StatementAST *stmt, AST *group)
    {
        if (!stmt)
            return;
        const int start = m_file->startOf(stmt);
        const int end = m_file->endOf(stmt);
        const bool started = m_extractionStart != 0;
        if (start >= m_selEnd || (started && end > m_selEnd)) {
            m_done = true;
            return;
        }
        if (started && end > m_extractionEnd && group != m_group) {
            m_done = true;
            return;
        }
        const bool starts = start >= m_selStart && !started;
        if ((starts || (started && end > m_extractionEnd)) && fromMacro(stmt)) {
            // A statement a macro makes, or one among a macro's arguments,
            // has no text of its own to move.
            m_done = true;
            m_failed = true;
            return;
        }
        if (starts) {
            m_extractionStart = start;
            m_group = group;
        }
        if (m_extractionStart != 0 && end > m_extractionEnd)
            m_extractionEnd = end;
        AST *outerGroup = m_currentGroup;
        m_currentGroup = group;
        accept(stmt);
        m_currentGroup = outerGroup;
    }

    bool fromMacro(StatementAST *stmt) const
    {
        return stmt->lastToken() <= stmt->firstToken()
               || tokenAt(stmt->firstToken()).fromExpansion
               || tokenAt(stmt->lastToken() - 1).fromExpansion;
    }

    bool body(StatementAST *stmt)
    {
        statement(stmt, stmt);
        return false;
    }

    bool visit(CompoundStatementAST *ast) override
    {
        for (StatementListAST *it = ast->statement_list; it && !m_done; it = it->next)
            statement(it->value, ast);
        return false;
    }

    bool visit(IfStatementAST *ast) override
    {
        statement(ast->statement, ast->statement);
        if (!m_done)
            statement(ast->else_statement, ast->else_statement);
        return false;
    }

    bool visit(ForStatementAST *ast) override
    {
        statement(ast->initializer, ast->initializer);
        if (!m_done)
            statement(ast->statement, ast->statement);
        return false;
    }

    bool visit(WhileStatementAST *ast) override { return body(ast->statement); }
    bool visit(DoStatementAST *ast) override { return body(ast->statement); }
    bool visit(RangeBasedForStatementAST *ast) override { return body(ast->statement); }
    bool visit(ForeachStatementAST *ast) override { return body(ast->statement); }

    // The statement behind a label still belongs to the list around it.
    bool visit(CaseStatementAST *ast) override
    {
        statement(ast->statement, m_currentGroup);
        return false;
    }

    bool visit(TryBlockStatementAST *ast) override
    {
        statement(ast->statement, ast->statement);
        for (CatchClauseListAST *it = ast->catch_clause_list; it && !m_done; it = it->next)
            statement(it->value, it->value);
        return false;
    }

    bool visit(ReturnStatementAST *) override
    {
        if (m_extractionStart != 0) {
            m_done = true;
            m_failed = true;
        }
        return false;
    }

    bool visit(DeclarationStatementAST *ast) override
    {
        SimpleDeclarationAST *declaration = ast->declaration
                ? ast->declaration->asSimpleDeclaration() : nullptr;
        if (!declaration || !declaration->decl_specifier_list || !declaration->declarator_list)
            return false;
        SpecifierAST *lastSpecifier = nullptr;
        for (SpecifierListAST *it = declaration->decl_specifier_list; it; it = it->next)
            lastSpecifier = it->value ? it->value : lastSpecifier;
        if (!lastSpecifier)
            return false;
        const QString specifiers = m_file->textOf(m_file->startOf(declaration),
                                                  m_file->endOf(lastSpecifier));
        for (DeclaratorListAST *it = declaration->declarator_list; it; it = it->next) {
            if (!it->value)
                continue;
            const QPair<QString, QString> data
                    = declarationDataFor(specifiers, it->value, m_file, m_printer);
            if (!data.first.isEmpty())
                know(data.first, data.second);
        }
        return false;
    }

public:
    // A name declared again with another text (a shadowing declaration in
    // a block) leaves open which declaration a use means.
    void know(const QString &name, const QString &declaration)
    {
        const auto it = m_knownDecls.constFind(name);
        if (it != m_knownDecls.constEnd() && it.value() != declaration)
            m_redeclared.insert(name);
        m_knownDecls.insert(name, declaration);
    }

    QSet<QString> m_redeclared;

private:

    int m_selStart;
    int m_selEnd;
    CppRefactoringFilePtr m_file;
    const Overview &m_printer;
    AST *m_group = nullptr;         // of the first statement taken
    AST *m_currentGroup = nullptr;  // of the statement being visited
};

// Whether a break, continue, goto or case label of the extracted text
// belongs outside it: the new function would have no loop, switch or label
// to go to.
class JumpOutOfExtraction : public ASTVisitor
{
public:
    JumpOutOfExtraction(TranslationUnit *unit, const CppRefactoringFilePtr &file, int start,
                        int end)
        : ASTVisitor(unit), m_file(file), m_start(start), m_end(end)
    {
    }

    bool found = false;

private:
    using ASTVisitor::visit;
    using ASTVisitor::endVisit;

    enum Kind { Loop = 1, Switch = 2 };

    struct Target
    {
        bool inside;
        Kind kind;
    };

    bool inside(AST *ast) const
    {
        const int at = m_file->startOf(ast);
        return at >= m_start && at < m_end;
    }

    bool enter(AST *ast, Kind kind)
    {
        m_targets.append({inside(ast), kind});
        return !found;
    }

    void leave() { m_targets.removeLast(); }

    // The innermost loop or switch of the kinds must be inside too.
    void jump(AST *ast, int kinds)
    {
        if (!inside(ast))
            return;
        for (int i = m_targets.size() - 1; i >= 0; --i) {
            if (!(m_targets.at(i).kind & kinds))
                continue;
            found = found || !m_targets.at(i).inside;
            return;
        }
        found = true;
    }

    bool visit(ForStatementAST *ast) override { return enter(ast, Loop); }
    void endVisit(ForStatementAST *) override { leave(); }
    bool visit(ForeachStatementAST *ast) override { return enter(ast, Loop); }
    void endVisit(ForeachStatementAST *) override { leave(); }
    bool visit(RangeBasedForStatementAST *ast) override { return enter(ast, Loop); }
    void endVisit(RangeBasedForStatementAST *) override { leave(); }
    bool visit(WhileStatementAST *ast) override { return enter(ast, Loop); }
    void endVisit(WhileStatementAST *) override { leave(); }
    bool visit(DoStatementAST *ast) override { return enter(ast, Loop); }
    void endVisit(DoStatementAST *) override { leave(); }
    bool visit(SwitchStatementAST *ast) override { return enter(ast, Switch); }
    void endVisit(SwitchStatementAST *) override { leave(); }

    bool visit(BreakStatementAST *ast) override
    {
        jump(ast, Loop | Switch);
        return false;
    }

    bool visit(ContinueStatementAST *ast) override
    {
        jump(ast, Loop);
        return false;
    }

    bool visit(CaseStatementAST *ast) override
    {
        jump(ast, Switch);
        return !found;
    }

    bool visit(LabeledStatementAST *ast) override
    {
        if (tokenAt(ast->label_token).kind == T_DEFAULT)
            jump(ast, Switch);
        return !found;
    }

    bool visit(GotoStatementAST *ast) override
    {
        found = found || inside(ast);
        return false;
    }

    CppRefactoringFilePtr m_file;
    int m_start;
    int m_end;
    QVector<Target> m_targets;
};

// The names of the classes, enumerations and type aliases a function body
// declares: a function put before it cannot see them.
class LocalTypeNames : public ASTVisitor
{
public:
    using ASTVisitor::ASTVisitor;

    QSet<QByteArray> names;

private:
    using ASTVisitor::visit;

    void add(NameAST *name)
    {
        const Identifier *id = name && name->name ? name->name->identifier() : nullptr;
        if (id)
            names.insert(QByteArray(id->chars(), int(id->size())));
    }

    bool visit(ClassSpecifierAST *ast) override
    {
        add(ast->name);
        return true;
    }

    bool visit(EnumSpecifierAST *ast) override
    {
        add(ast->name);
        return true;
    }

    bool visit(ElaboratedTypeSpecifierAST *ast) override
    {
        add(ast->name);
        return true;
    }

    bool visit(AliasDeclarationAST *ast) override
    {
        add(ast->name);
        return true;
    }

    bool visit(SimpleDeclarationAST *ast) override
    {
        bool isTypedef = false;
        for (SpecifierListAST *it = ast->decl_specifier_list; it; it = it->next) {
            SimpleSpecifierAST *simple = it->value ? it->value->asSimpleSpecifier() : nullptr;
            isTypedef = isTypedef
                    || (simple && tokenAt(simple->specifier_token).kind == T_TYPEDEF);
        }
        if (isTypedef) {
            for (DeclaratorListAST *it = ast->declarator_list; it; it = it->next) {
                DeclaratorIdAST *id = it->value && it->value->core_declarator
                        ? it->value->core_declarator->asDeclaratorId() : nullptr;
                if (id)
                    add(id->name);
            }
        }
        return true;
    }
};

// Whether a statement of the range [start, end) declares a name for the
// statements after it: a using-declaration or -directive, a namespace alias,
// a type or a type alias. In the new function they would not see it.
class NameDeclarationInRange : public ASTVisitor
{
public:
    NameDeclarationInRange(TranslationUnit *unit, const CppRefactoringFilePtr &file, int start,
                           int end)
        : ASTVisitor(unit), m_file(file), m_start(start), m_end(end)
    {
    }

    bool found = false;

private:
    using ASTVisitor::visit;

    bool visit(DeclarationStatementAST *ast) override
    {
        const int at = m_file->startOf(ast);
        DeclarationAST *declaration = ast->declaration;
        if (at < m_start || at >= m_end || !declaration)
            return !found;
        found = declaration->asUsing() || declaration->asUsingDirective()
                || declaration->asNamespaceAliasDefinition()
                || declaration->asAliasDeclaration();
        if (SimpleDeclarationAST *simple = declaration->asSimpleDeclaration()) {
            for (SpecifierListAST *it = simple->decl_specifier_list; it && !found; it = it->next) {
                SpecifierAST *specifier = it->value;
                SimpleSpecifierAST *keyword = specifier ? specifier->asSimpleSpecifier() : nullptr;
                found = (keyword && tokenAt(keyword->specifier_token).kind == T_TYPEDEF)
                        || (specifier && (specifier->asClassSpecifier()
                                          || specifier->asEnumSpecifier()));
            }
        }
        return !found;
    }

    CppRefactoringFilePtr m_file;
    int m_start;
    int m_end;
};

// Whether the body has a token other than a closing brace at or after the
// position.
bool codeFollows(const CppRefactoringFilePtr &file, FunctionDefinitionAST *definition,
                 int position)
{
    for (unsigned i = definition->function_body->firstToken();
         i < definition->function_body->lastToken(); ++i) {
        if (file->startOf(i) >= position && file->tokenAt(i).kind != T_RBRACE)
            return true;
    }
    return false;
}

// Whether the name stands as an identifier in the body after the position.
bool nameFollows(const CppQuickFixInterface &interface, FunctionDefinitionAST *definition,
                 const CppRefactoringFilePtr &file, int position, const QString &name)
{
    TranslationUnit *unit = interface.semanticInfo().doc->translationUnit();
    const QByteArray bytes = name.toUtf8();
    for (unsigned i = definition->function_body->firstToken();
         i < definition->function_body->lastToken(); ++i) {
        const Token &token = unit->tokenAt(i);
        if (token.kind == T_IDENTIFIER && token.literal && file->startOf(i) >= position
                && QByteArray(token.literal->chars(), int(token.literal->size())) == bytes) {
            return true;
        }
    }
    return false;
}

// Whether the function, or its declaration in the class, is static.
bool isStaticMember(Function *function, Class *klass)
{
    if (function->isStatic())
        return true;
    const Name *name = function->unqualifiedName();
    if (!klass || !name)
        return false;
    for (int i = 0; i < klass->memberCount(); ++i) {
        Symbol *member = klass->memberAt(i);
        if (member->isStatic() && member->type()->asFunctionType()
                && name->match(member->unqualifiedName())
                && member->type().match(function->type())) {
            return true;
        }
    }
    return false;
}

class ExtractFunctionOperation : public CppQuickFixOperation
{
    Q_DECLARE_TR_FUNCTIONS(QuickFix::ExtractFunction)

public:
    ExtractFunctionOperation(const CppQuickFixInterface &interface, int extractionStart,
                             int extractionEnd, FunctionDefinitionAST *refFuncDef,
                             Symbol *funcReturn, const Declarations &relevantDecls,
                             const ExtractFunction::FunctionNameGetter &functionNameGetter)
        : CppQuickFixOperation(interface)
        , m_extractionStart(extractionStart)
        , m_extractionEnd(extractionEnd)
        , m_refFuncDef(refFuncDef)
        , m_funcReturn(funcReturn)
        , m_relevantDecls(relevantDecls)
        , m_functionNameGetter(functionNameGetter)
    {
        setDescription(tr("Extract Function"));
    }

    void perform() override
    {
        ORB_ASSERT(!m_funcReturn || !m_relevantDecls.isEmpty(), return);
        const CppRefactoringChanges refactoring(snapshot());
        const CppRefactoringFilePtr currentFile = requestFile(refactoring, *this);

        ExtractFunctionOptions options;
        if (m_functionNameGetter)
            options.funcName = m_functionNameGetter();
        else
            options = getOptions();
        if (!isValidFunctionName(options.funcName))
            return;
        const QString &funcName = options.funcName;

        Function *refFunc = m_refFuncDef->symbol;

        SubstitutionContext env;
        env.setContext(context());
        env.switchScope(refFunc);
        ClassOrNamespace *targetCoN = context().lookupType(refFunc->enclosingScope());
        if (!targetCoN)
            targetCoN = context().globalBinding();
        UseMinimalNames subs(targetCoN);
        env.enter(&subs);

        const Overview printer = CppCodeStyleSettings::overviewForProjectCodeStyle();
        Control *control = context().bindings()->control().data();
        QString funcDef;
        QString funcDecl;
        QString funcCall;
        if (m_funcReturn) {
            funcDef += printer.prettyType(rewriteType(m_funcReturn->type(), &env, control))
                       + QLatin1Char(' ');
            funcDecl += printer.prettyType(m_funcReturn->type()) + QLatin1Char(' ');
        } else {
            funcDef += QLatin1String("void ");
            funcDecl += QLatin1String("void ");
        }

        Class *matchingClass = classOfMemberFunction(context(), refFunc);
        // A static member calls no member that needs an object.
        if (isStaticMember(refFunc, matchingClass)
                && (matchingClass || refFunc->enclosingScope()->asClass())) {
            if (matchingClass)
                funcDecl.prepend(QLatin1String("static "));
            else
                funcDef.prepend(QLatin1String("static "));
        }
        if (matchingClass) {
            // The qualifier as the definition writes it: a nested class
            // needs its outer class's name too.
            const QualifiedNameId *qualified = refFunc->name()->asQualifiedNameId();
            const Name *className = qualified && qualified->base() ? qualified->base()
                                                                   : matchingClass->name();
            const Name *name = rewriteName(className, &env, control);
            funcDef += printer.prettyName(name) + QLatin1String("::");
        }
        funcDef += funcName + QLatin1Char('(');
        funcDecl += funcName + QLatin1Char('(');
        funcCall += funcName + QLatin1Char('(');
        for (int i = m_funcReturn ? 1 : 0; i < m_relevantDecls.size(); ++i) {
            const QPair<QString, QString> &p = m_relevantDecls.at(i);
            funcCall += p.first;
            funcDef += p.second;
            funcDecl += p.second;
            if (i < m_relevantDecls.size() - 1) {
                funcCall += QLatin1String(", ");
                funcDef += QLatin1String(", ");
                funcDecl += QLatin1String(", ");
            }
        }
        funcDef += QLatin1Char(')');
        funcDecl += QLatin1Char(')');
        funcCall += QLatin1Char(')');
        if (refFunc->isConst()) {
            funcDef += QLatin1String(" const");
            funcDecl += QLatin1String(" const");
        }
        funcDef += QLatin1String("\n{\n");
        funcDecl += QLatin1String(";\n");
        if (m_funcReturn) {
            funcDef += QLatin1String("\nreturn ") + m_relevantDecls.at(0).first
                       + QLatin1Char(';');
            funcCall.prepend(m_relevantDecls.at(0).second + QLatin1String(" = "));
        }
        funcDef += QLatin1String("\n}\n\n");
        funcDef = withLineFeeds(funcDef);
        funcCall += QLatin1Char(';');

        // The first statement's indentation goes along.
        int extractedStart = m_extractionStart;
        while (extractedStart > 0) {
            const QChar c = currentFile->charAt(extractedStart - 1);
            if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
                break;
            --extractedStart;
        }
        QString extract = withLineFeeds(currentFile->textOf(extractedStart, m_extractionEnd));
        if (m_funcReturn && !extract.endsWith(QLatin1Char('\n')))
            extract += QLatin1Char('\n');

        const int position = currentFile->startOf(m_refFuncDef);
        Utils::ChangeSet change;
        change.insert(position, funcDef);
        change.replace(m_extractionStart, m_extractionEnd, funcCall);
        currentFile->setChangeSet(change);
        currentFile->appendIndentRange(Utils::ChangeSet::Range(position, position + 1));
        currentFile->apply();

        const QTextCursor brace = currentFile->document()->find(QLatin1String("{"), position);
        ORB_ASSERT(brace.hasSelection(), return);
        const int bodyStart = brace.selectionEnd() + 1;
        // The indentation just given to the empty body line would trail
        // behind the last statement.
        int bodyBlanksEnd = bodyStart;
        while (currentFile->charAt(bodyBlanksEnd) == QLatin1Char(' ')
               || currentFile->charAt(bodyBlanksEnd) == QLatin1Char('\t')) {
            ++bodyBlanksEnd;
        }
        Utils::ChangeSet body;
        body.replace(bodyStart, bodyBlanksEnd, extract);
        currentFile->setChangeSet(body);
        currentFile->appendReindentRange(Utils::ChangeSet::Range(bodyStart, bodyStart + 1));
        currentFile->apply();

        if (!matchingClass)
            return;
        const QString classFile = QString::fromUtf8(matchingClass->fileName());
        const InsertionPointLocator locator(refactoring);
        const InsertionLocation location = locator.methodDeclarationInClass(
                    classFile, matchingClass, InsertionPointLocator::AccessSpec(options.access));
        ORB_ASSERT(location.isValid(), return);
        const CppRefactoringFilePtr declFile = refactoring.file(classFile);
        const int declPosition = declFile->position(int(location.line()),
                                                    int(location.column()));
        Utils::ChangeSet declaration;
        declaration.insert(declPosition, location.prefix() + funcDecl + location.suffix());
        declFile->setChangeSet(declaration);
        declFile->appendIndentRange(Utils::ChangeSet::Range(declPosition, declPosition + 1));
        declFile->apply();
    }

private:
    ExtractFunctionOptions getOptions() const
    {
        QDialog dialog(Core::ICore::dialogParent());
        dialog.setWindowTitle(tr("Extract Function Refactoring"));
        auto layout = new QFormLayout(&dialog);

        auto funcNameEdit = new Utils::FancyLineEdit(&dialog);
        funcNameEdit->setValidationFunction([](Utils::FancyLineEdit *edit, QString *) {
            return isValidFunctionName(edit->text());
        });
        layout->addRow(tr("Function name"), funcNameEdit);

        auto accessCombo = new QComboBox(&dialog);
        static const InsertionPointLocator::AccessSpec kinds[] = {
            InsertionPointLocator::Public, InsertionPointLocator::PublicSlot,
            InsertionPointLocator::Protected, InsertionPointLocator::ProtectedSlot,
            InsertionPointLocator::Private, InsertionPointLocator::PrivateSlot};
        for (InsertionPointLocator::AccessSpec kind : kinds)
            accessCombo->addItem(InsertionPointLocator::accessSpecToString(kind), int(kind));
        layout->addRow(tr("Access"), accessCombo);

        auto buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                              &dialog);
        QPushButton *ok = buttonBox->button(QDialogButtonBox::Ok);
        ok->setEnabled(false);
        QObject::connect(funcNameEdit, &Utils::FancyLineEdit::validChanged,
                         ok, &QPushButton::setEnabled);
        QObject::connect(buttonBox, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(buttonBox);

        ExtractFunctionOptions options;
        if (dialog.exec() == QDialog::Accepted) {
            options.funcName = funcNameEdit->text();
            options.access = accessCombo->currentData().toInt();
        }
        return options;
    }

    int m_extractionStart;
    int m_extractionEnd;
    FunctionDefinitionAST *m_refFuncDef;
    Symbol *m_funcReturn;
    Declarations m_relevantDecls;
    ExtractFunction::FunctionNameGetter m_functionNameGetter;
};

} // namespace

// Whether the text at start begins a statement: the token before it ends a
// statement or a label, opens or closes a block, or closes the condition of
// a statement keyword (if, while, for, switch). A name's parentheses before
// it are a macro's use the code model did not expand.
static bool startsAfterStatementEnd(TranslationUnit *unit, const CppRefactoringFile &file,
                                    unsigned bodyStart, int start)
{
    unsigned first = bodyStart;
    while (first + 1 < unit->tokenCount() && file.startOf(first + 1) < start)
        ++first;
    const Token &before = unit->tokenAt(first);
    if (before.fromExpansion)
        return true;
    switch (before.kind) {
    case T_SEMICOLON:
    case T_LBRACE:
    case T_RBRACE:
    case T_COLON:
    case T_ELSE:
    case T_DO:
        return true;
    case T_RPAREN:
        break;
    default:
        return false;
    }
    int depth = 0;
    for (unsigned i = first; i > bodyStart; --i) {
        const int kind = unit->tokenAt(i).kind;
        if (kind == T_RPAREN) {
            ++depth;
        } else if (kind == T_LPAREN && --depth == 0) {
            const Token &keyword = unit->tokenAt(i - 1);
            return keyword.isKeyword() || keyword.isQtKeyword();
        }
    }
    return false;
}

ExtractFunction::ExtractFunction(const FunctionNameGetter &functionNameGetter)
    : m_functionNameGetter(functionNameGetter)
{
}

void ExtractFunction::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    const CppRefactoringFilePtr file = interface.currentFile();
    const QTextCursor cursor = file->cursor();
    if (!cursor.hasSelection())
        return;

    const QList<AST *> &path = interface.path();
    FunctionDefinitionAST *refFuncDef = nullptr;
    for (int i = path.size() - 1; i >= 0; --i) {
        if ((refFuncDef = path.at(i)->asFunctionDefinition()))
            break;
        // A lambda's statements would lose its captures and its "this".
        if (path.at(i)->asLambdaExpression())
            return;
    }
    if (!refFuncDef || !refFuncDef->function_body
            || !refFuncDef->function_body->asCompoundStatement()
            || !refFuncDef->function_body->asCompoundStatement()->statement_list
            || !refFuncDef->symbol || !refFuncDef->symbol->name()
            || !refFuncDef->symbol->enclosingScope()
            || refFuncDef->symbol->enclosingScope()->isTemplate()) {
        return;
    }

    if (isMacroMadeFunction(interface, refFuncDef))
        return;

    // A member defined outside a class that is not found would get a free
    // function, which sees none of the members.
    Function *refFunc = refFuncDef->symbol;
    if (refFunc->name()->asQualifiedNameId()
            && !classOfMemberFunction(interface.context(), refFunc)
            && !namespaceOfFunction(interface.context(), refFunc)) {
        return;
    }

    const int selStart = cursor.selectionStart();
    const int selEnd = cursor.selectionEnd();

    const Overview printer;
    FunctionExtractionAnalyser analyser(interface.semanticInfo().doc->translationUnit(),
                                        selStart, selEnd, file, printer);
    analyser.accept(refFuncDef);
    if (analyser.m_failed || analyser.m_extractionStart == analyser.m_extractionEnd)
        return;
    if (!keepsMacroUsesWhole(interface, analyser.m_extractionStart, analyser.m_extractionEnd))
        return;
    JumpOutOfExtraction jumps(interface.semanticInfo().doc->translationUnit(), file,
                              analyser.m_extractionStart, analyser.m_extractionEnd);
    jumps.accept(refFuncDef->function_body);
    if (jumps.found)
        return;
    // A statement a macro makes, or a macro's arguments, cannot be cut out
    // of its use: the tokens of one expansion lie all inside the range or
    // all outside. A macro the code model could not expand leaves a broken
    // parse whose statements may end inside its parentheses: the range's
    // brackets must pair up, and the last statement must end as one does.
    {
        TranslationUnit *unit = interface.semanticInfo().doc->translationUnit();
        bool inRun = false;
        bool runInside = false;
        bool runOutside = false;
        unsigned firstInside = 0;
        unsigned lastInside = 0;
        for (unsigned i = refFuncDef->function_body->firstToken();
             i < refFuncDef->function_body->lastToken() && i < unit->tokenCount(); ++i) {
            const Token &token = unit->tokenAt(i);
            const int at = file->startOf(i);
            const bool inside = at >= analyser.m_extractionStart
                    && at < analyser.m_extractionEnd;
            if (!token.fromExpansion) {
                inRun = false;
                if (inside) {
                    firstInside = firstInside ? firstInside : i;
                    lastInside = i;
                }
                continue;
            }
            if (!inRun) {
                inRun = true;
                runInside = false;
                runOutside = false;
            }
            runInside = runInside || inside;
            runOutside = runOutside || !inside;
            if (runInside && runOutside)
                return;
        }
        if (!firstInside || !endsAsStatement(*file, firstInside, lastInside))
            return;
        // Nor may it start where no statement can: right after a use's
        // closing parenthesis, whose ";" ends the statement the use makes,
        // or inside its parentheses.
        if (!startsAfterStatementEnd(unit, *file, refFuncDef->function_body->firstToken(),
                                     analyser.m_extractionStart)) {
            return;
        }
        // Nor can the statements around such a parse be trusted.
        int firstLine = 0;
        int lastLine = 0;
        unit->getTokenStartPosition(refFuncDef->firstToken(), &firstLine);
        unit->getTokenStartPosition(refFuncDef->lastToken() - 1, &lastLine);
        const Document::Ptr doc = interface.semanticInfo().doc;
        for (const Document::DiagnosticMessage &message : doc->diagnosticMessages()) {
            if (!message.isWarning() && message.fileName() == doc->fileName()
                    && int(message.line()) >= firstLine && int(message.line()) <= lastLine) {
                return;
            }
        }
    }

    QSet<QString> refFuncParams;
    DeclaratorAST *declarator = refFuncDef->declarator;
    if (declarator && declarator->postfix_declarator_list
            && declarator->postfix_declarator_list->value) {
        FunctionDeclaratorAST *funcDecltr
                = declarator->postfix_declarator_list->value->asFunctionDeclarator();
        if (funcDecltr && funcDecltr->parameter_declaration_clause) {
            for (ParameterDeclarationListAST *it
                     = funcDecltr->parameter_declaration_clause->parameter_declaration_list;
                 it; it = it->next) {
                ParameterDeclarationAST *param = it->value;
                if (!param || !param->declarator)
                    continue;
                SpecifierAST *lastSpecifier = nullptr;
                for (SpecifierListAST *spec = param->type_specifier_list; spec; spec = spec->next)
                    lastSpecifier = spec->value ? spec->value : lastSpecifier;
                const int specifiersEnd = lastSpecifier ? file->endOf(lastSpecifier)
                                                        : file->startOf(param);
                const QString specifiers = file->textOf(file->startOf(param), specifiersEnd);
                const QPair<QString, QString> data
                        = declarationDataFor(specifiers, param->declarator, file, printer);
                if (data.first.isEmpty())
                    continue;
                analyser.know(data.first, data.second);
                refFuncParams.insert(data.first);
            }
        }
    }

    Declarations relevantDecls;
    QList<Symbol *> relevantSymbols;
    Symbol *funcReturn = nullptr;
    const SemanticInfo::LocalUseMap localUses = interface.semanticInfo().localUses;
    // In the order of their declarations: the hash's order changes from run
    // to run, and the parameters with it.
    QList<Symbol *> locals = localUses.keys();
    std::sort(locals.begin(), locals.end(), [](const Symbol *a, const Symbol *b) {
        return a->line() != b->line() ? a->line() < b->line() : a->column() < b->column();
    });
    for (Symbol *local : qAsConst(locals)) {
        bool usedBefore = false;
        bool usedInside = false;
        bool usedAfter = false;
        // Used before only where it is declared.
        bool onlyDeclaredBefore = true;
        for (const SemanticInfo::Use &use : localUses.value(local)) {
            if (use.line == 0)
                continue;
            const int position = file->position(use.line, use.column);
            if (position < analyser.m_extractionStart) {
                usedBefore = true;
                onlyDeclaredBefore = onlyDeclaredBefore && use.line == int(local->line())
                        && use.column == int(local->column());
            } else if (position < analyser.m_extractionEnd) {
                usedInside = true;
            } else {
                usedAfter = true;
            }
        }
        const QString name = printer.prettyName(local->name());
        // The uses miss some places (a template argument): a local of the
        // range whose name still stands after it is not left behind.
        if (usedInside && !usedBefore && !usedAfter
                && nameFollows(interface, refFuncDef, file, analyser.m_extractionEnd, name)) {
            return;
        }
        // A range-for, condition or catch declaration is no declaration
        // statement: there is no text to declare it again by.
        if (usedInside && (usedBefore || usedAfter) && !analyser.m_knownDecls.contains(name))
            return;
        if (usedInside && (usedBefore || refFuncParams.contains(name))) {
            QString declaration = analyser.m_knownDecls.value(name);
            // A value changed inside must reach the code after the call, and
            // an object is itself, not a copy (which it may not even allow).
            // A local declared without a value and not set before the range
            // would be read by the copy: the range sets it where it is.
            bool unset = false;
            if (usedBefore && onlyDeclaredBefore && !refFuncParams.contains(name)) {
                DeclaredWithoutValue without(interface.semanticInfo().doc->translationUnit(),
                                             local);
                without.accept(refFuncDef->function_body);
                unset = without.found;
            }
            if (local->type()->isArrayType() && !refFuncParams.contains(name)) {
                declaration = arrayReferenceDeclaration(name, declaration);
                if (declaration.isEmpty())
                    return;
            } else if (usedAfter || isObjectOfClass(local) || unset) {
                declaration = referenceDeclaration(name, declaration);
            }
            // decltype of the parameter would name the reference.
            if (declaration != analyser.m_knownDecls.value(name)
                    && namedByDecltype(interface, file, analyser.m_extractionStart,
                                       analyser.m_extractionEnd, name)) {
                return;
            }
            relevantDecls.append({name, declaration});
            relevantSymbols.append(local);
        } else if (usedInside && usedAfter) {
            if (funcReturn)
                return;
            relevantDecls.prepend({name, analyser.m_knownDecls.value(name)});
            relevantSymbols.prepend(local);
            funcReturn = local;
        }
    }

    if (funcReturn && !isObjectOfClass(funcReturn)) {
        UnsetAtEnd unsetAtEnd(interface.semanticInfo().doc->translationUnit(), file, funcReturn,
                              analyser.m_extractionStart, analyser.m_extractionEnd);
        unsetAtEnd.accept(refFuncDef->function_body);
        if (unsetAtEnd.unset)
            return;
    }
    // A type that is not written out (auto) gives no return type, and no
    // parameter before C++20.
    if (funcReturn && (printer.prettyType(funcReturn->type()).trimmed().isEmpty()
                       || funcReturn->type()->isFunctionType()
                       || funcReturn->type()->isArrayType())) {
        return;
    }
    // The returned object is copied or moved out of the new function.
    if (funcReturn && mayNeedForbiddenCopy(funcReturn->type(), funcReturn->enclosingScope(),
                                           interface.context(), true, 0)) {
        return;
    }
    {
        NameDeclarationInRange names(interface.semanticInfo().doc->translationUnit(), file,
                                     analyser.m_extractionStart, analyser.m_extractionEnd);
        names.accept(refFuncDef->function_body);
        if (names.found && codeFollows(file, refFuncDef, analyser.m_extractionEnd))
            return;
    }
    // A member is declared in its class's file with the same types. The
    // class found for a member of an explicit specialization may be the
    // template's own, which is not where it goes.
    if (Class *klass = classOfMemberFunction(interface.context(), refFunc)) {
        if (klass->enclosingScope() && klass->enclosingScope()->asTemplate())
            return;
        if (QString::fromUtf8(klass->fileName()) != file->fileName()
                && !typesKnownInClassFile(klass, relevantSymbols, interface.snapshot())) {
            return;
        }
    }
    // A storage class or constexpr makes no parameter, and a constant from
    // a call is no constant expression.
    static const QRegularExpression refusedWord(QStringLiteral(
            "\\b(auto|static|constexpr|thread_local|extern|register)\\b"));
    // Two objects of one name (a block's shadowing declaration of the same
    // type) would make two parameters of that name.
    QSet<QString> parameterNames;
    for (const QPair<QString, QString> &declaration : qAsConst(relevantDecls)) {
        if (declaration.second.contains(refusedWord)
                || analyser.m_redeclared.contains(declaration.first)
                || parameterNames.contains(declaration.first)) {
            return;
        }
        parameterNames.insert(declaration.first);
    }
    // A const integer may stand in a constant expression (a template
    // argument, a case label), which a parameter or a call's result cannot;
    // and a signature that names a local (its template argument, its array
    // bound) cannot see it.
    QSet<QString> localNames;
    for (Symbol *local : qAsConst(locals))
        localNames.insert(printer.prettyName(local->name()));
    static const QRegularExpression signatureWord(QStringLiteral("\\w+"));
    for (int i = 0; i < relevantDecls.size(); ++i) {
        const FullySpecifiedType type = relevantSymbols.at(i)->type();
        if (type.isConst() && type.type() && (type->isIntegerType() || type->isEnumType()))
            return;
        for (auto it = signatureWord.globalMatch(relevantDecls.at(i).second); it.hasNext();) {
            const QString word = it.next().captured();
            if (word != relevantDecls.at(i).first && localNames.contains(word))
                return;
        }
    }
    // The new function stands before the body that declares these types.
    LocalTypeNames localTypes(interface.semanticInfo().doc->translationUnit());
    localTypes.accept(refFuncDef->function_body);
    if (!localTypes.names.isEmpty()) {
        TranslationUnit *unit = interface.semanticInfo().doc->translationUnit();
        for (unsigned i = refFuncDef->function_body->firstToken();
             i < refFuncDef->function_body->lastToken(); ++i) {
            const Token &token = unit->tokenAt(i);
            const int at = file->startOf(i);
            if (token.kind == T_IDENTIFIER && token.literal && at >= analyser.m_extractionStart
                    && at < analyser.m_extractionEnd
                    && localTypes.names.contains(QByteArray(token.literal->chars(),
                                                            int(token.literal->size())))) {
                return;
            }
        }
        static const QRegularExpression word(QStringLiteral("\\w+"));
        for (const QPair<QString, QString> &declaration : qAsConst(relevantDecls)) {
            for (auto it = word.globalMatch(declaration.second); it.hasNext();) {
                if (localTypes.names.contains(it.next().captured().toUtf8()))
                    return;
            }
        }
    }

    result << TextEditor::QuickFixOperation::Ptr(
                  new ExtractFunctionOperation(interface, analyser.m_extractionStart,
                                               analyser.m_extractionEnd, refFuncDef, funcReturn,
                                               relevantDecls, m_functionNameGetter));
}

} // namespace CppEditor::Internal

/*
 * Offers to add the missing case labels of a switch over an enumeration. match() walks from the
 * cursor outwards to the nearest switch, finds the enumeration behind its condition and collects
 * the names that the existing labels resolve to. Enumerators not among them get a label spelled
 * for the switch's scope, and the list goes to an operation that edits the file when performed.
 * Labels are compared by fully qualified name, while the inserted text may be shorter, so the two
 * spellings must be kept apart. A step that fails ends the match without an offer.
 */
#include "cppswitchquickfix.h"

#include "cppquickfixhelpers.h"

#include <cplusplus/ast.h>
#include <cplusplus/astvisitor.h>
#include <cplusplus/classornamespace.h>
#include <cplusplus/control.h>
#include <cplusplus/createbindings.h>
#include <cplusplus/fullyspecifiedtype.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/lookupitem.h>
#include <cplusplus/names.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbols.h>
#include <cplusplus/translationunit.h>
#include <cplusplus/typeofexpression.h>
#include <cpptools/cpprefactoringchanges.h>
#include <utils/changeset.h>

#include <QCoreApplication>

using namespace CPlusPlus;
using namespace CppTools;
using TextEditor::QuickFixOperation;
using TextEditor::QuickFixOperations;
using Utils::ChangeSet;

namespace CppEditor::Internal {

namespace {

// The names the labels of one switch already handle. Only the labels
// themselves are read: once the first one is met, nothing below a label
// (its statement, a nested switch) is visited.
class CaseStatementCollector : public ASTVisitor
{
public:
    // The scope is where the label expressions are looked up. It is held as a raw pointer, while
    // the document is held by a shared one.
    CaseStatementCollector(Document::Ptr document, const Snapshot &snapshot, Scope *scope)
        : ASTVisitor(document->translationUnit())
        , m_document(document)
        , m_scope(scope)
    {
        m_typer.init(document, snapshot);
    }

    ~CaseStatementCollector() override = default;

    QStringList operator()(AST *ast)
    {
        // The results and the flag are reset first, so one collector can be run on several
        // switches.
        m_values.clear();
        m_foundCaseStatementLevel = false;
        accept(ast);
        return m_values;
    }

    bool preVisit(AST *ast) override
    {
        // The label test comes before the flag, so stacked labels are read too: in "case A: case
        // B: break;" the second label is the statement of the first, and both names are collected.
        if (CaseStatementAST *caseStatement = ast->asCaseStatement()) {
            m_foundCaseStatementLevel = true;
            if (ExpressionAST *expression = caseStatement->expression) {
                // Labels that are no identifiers, such as numbers, and names that resolve to no
                // declaration are passed over and do not count as handled.
                if (IdExpressionAST *idExpression = expression->asIdExpression()) {
                    const QList<LookupItem> candidates
                            = m_typer(idExpression, m_document, m_scope);
                    if (!candidates.isEmpty() && candidates.first().declaration()) {
                        Symbol *decl = candidates.first().declaration();
                        m_values << m_printer.prettyNameList(
                                        LookupContext::fullyQualifiedName(decl));
                    }
                }
            }
            return true;
        }
        // Until a label is met every node is entered, to get from the switch down to its body.
        return !m_foundCaseStatementLevel;
    }

private:
    Overview m_printer;
    bool m_foundCaseStatementLevel = false;
    QStringList m_values;
    TypeOfExpression m_typer;
    Document::Ptr m_document;
    Scope *m_scope;
};

// Inserts the labels it was built with; the values are finished label texts and are not looked up
// again. The statement pointer is not owned, so the syntax tree has to live as long as the
// operation.
class CompleteSwitchCaseStatementOp : public CppQuickFixOperation
{
public:
    CompleteSwitchCaseStatementOp(const CppQuickFixInterface &interface, int priority,
                                  CompoundStatementAST *compoundStatement,
                                  const QStringList &values)
        : CppQuickFixOperation(interface, priority)
        , m_compoundStatement(compoundStatement)
        , m_values(values)
    {
        setDescription(QCoreApplication::translate("CppTools::QuickFix",
                                                   "Complete Switch Statement"));
    }

    void perform() override
    {
        CppRefactoringChanges refactoring(snapshot());
        CppRefactoringFilePtr file = requestFile(refactoring, *this);

        ChangeSet changes;
        // The labels go right after the opening brace, ahead of the existing ones. Values A and B
        // give "case A:", "break;", "case B:" and "break;", each on its own line. An empty list
        // would give a nameless "case :", so match() creates no operation then.
        const int start = file->endOf(m_compoundStatement->open_brace_token);
        changes.insert(start, QLatin1String("\ncase ")
                       + m_values.join(QLatin1String(":\nbreak;\ncase "))
                       + QLatin1String(":\nbreak;"));
        file->setChangeSet(changes);
        // The inserted text carries no indentation, so the range of the whole body is registered
        // for indenting before the change is applied.
        file->appendIndentRange(file->range(m_compoundStatement));
        file->apply();
    }

private:
    CompoundStatementAST *m_compoundStatement;
    QStringList m_values;
};

// Takes the first candidate that leads to an enumeration, directly or through a named type; null
// when none does. Candidates without a type or a binding are skipped and do not end the search.
Enum *enumFromLookupItems(const QList<LookupItem> &results, const LookupContext &ctxt)
{
    for (const LookupItem &result : results) {
        const FullySpecifiedType fst = result.declaration()
                ? result.declaration()->type() : result.type();
        Type *type = fst.type();
        if (!type)
            continue;
        if (Enum *e = type->asEnumType())
            return e;
        if (NamedType *namedType = type->asNamedType()) {
            // The name is looked up from the candidate's scope and not from the switch's, since
            // the same name may mean something else there.
            ClassOrNamespace *con = ctxt.lookupType(namedType->name(), result.scope());
            if (!con)
                continue;
            // The enumerations of a binding are compared by their unqualified names, so for N::E
            // just E is matched. Unnamed ones cannot match and are skipped.
            const Name *referenceName = namedType->name();
            if (const QualifiedNameId *qualified = referenceName->asQualifiedNameId())
                referenceName = qualified->name();
            if (!referenceName)
                continue;
            const QList<Enum *> enums = con->enums();
            for (Enum *e : enums) {
                if (const Name *candidate = e->name()) {
                    if (candidate->match(referenceName))
                        return e;
                }
            }
            // A scoped enumeration is a binding of its own.
            const QList<Symbol *> symbols = con->symbols();
            for (Symbol *symbol : symbols) {
                if (Enum *e = symbol->asEnum())
                    return e;
            }
        }
    }
    return nullptr;
}

// The scope for looking up the condition and the labels, found from the position of the switch's
// own block. Null when the block or the document is missing.
Scope *labelScope(const CppQuickFixInterface &interface, SwitchStatementAST *statement)
{
    Block *block = statement->symbol;
    const Document::Ptr doc = interface.semanticInfo().doc;
    if (!block || !doc)
        return nullptr;
    return doc->scopeAt(block->line(), block->column());
}

// The caller owns the evaluator because its context is used again afterwards, to spell the labels.
Enum *enumOfCondition(const CppQuickFixInterface &interface, SwitchStatementAST *statement,
                      Scope *scope, TypeOfExpression *typeOfExpression)
{
    if (!statement->condition)
        return nullptr;
    const Document::Ptr doc = interface.semanticInfo().doc;
    typeOfExpression->init(doc, interface.snapshot());
    const QList<LookupItem> results = (*typeOfExpression)(statement->condition, doc, scope);
    return enumFromLookupItems(results, typeOfExpression->context());
}

// The innermost function body the symbol is declared in, if any.
Scope *enclosingFunctionBody(Symbol *symbol)
{
    for (Scope *s = symbol->enclosingScope(); s; s = s->enclosingScope()) {
        if (s->asBlock() || s->asFunction())
            return s;
    }
    return nullptr;
}

// A scope counts as within itself; a null scope is within nothing.
bool isWithin(Scope *scope, Scope *outer)
{
    for (; scope; scope = scope->enclosingScope()) {
        if (scope == outer)
            return true;
    }
    return false;
}

// Whether the labels may be written from the scope without template
// arguments: only inside the class templates around the enumeration.
bool seesTemplatesOf(Enum *e, Scope *scope)
{
    // Take template<class T> struct S { enum E { A }; }. A switch in a function defined inside S
    // can name A, but one in a free function would have to write something like S<int>::A, so the
    // answer there is false.
    for (Scope *s = e->enclosingScope(); s; s = s->enclosingScope()) {
        if (s->isClass() && s->enclosingScope() && s->enclosingScope()->isTemplate()
                && !isWithin(scope, s)) {
            return false;
        }
    }
    return true;
}

// The label for an enumerator: a scoped one needs its enumeration's name,
// and as much of the rest as the switch's scope does not see. Empty when
// no label can be written from the switch.
QString labelName(Declaration *enumerator, Enum *e, Scope *scope, const LookupContext &context)
{
    Overview prettyPrint;
    if (!seesTemplatesOf(e, scope))
        return QString();
    // Only code in that body sees the enumeration, and the class of an
    // out-of-class member function is no qualifier of it.
    if (Scope *body = enclosingFunctionBody(e)) {
        // The path around the body is cut off the front: if it has two names, N::C::E::A becomes
        // E::A.
        const QList<const Name *> names = LookupContext::fullyQualifiedName(enumerator);
        return prettyPrint.prettyNameList(names.mid(LookupContext::enclosingPath(body).size()));
    }
    if (!e->isScoped())
        return prettyPrint.prettyNameList(LookupContext::fullyQualifiedName(enumerator));
    Control *control = context.bindings()->control().data();
    // The shortest name is sought from the binding the switch is in, so inside N the label N::E::A
    // can shrink to E::A.
    const Name *name = LookupContext::shortestName(enumerator, context.parentBinding(scope),
                                                   control);
    // The enumerator's own name alone would not compile.
    if (!name || !name->asQualifiedNameId())
        return prettyPrint.prettyNameList(LookupContext::fullyQualifiedName(enumerator));
    return prettyPrint.prettyName(name);
}

} // namespace

void CompleteSwitchCaseStatement::match(const CppQuickFixInterface &interface,
                                        QuickFixOperations &result)
{
    const QList<AST *> &path = interface.path();
    // The path runs from the outermost node to the innermost, so going backwards meets the nearest
    // switch first. That one decides: if the cursor is not on its keyword, outer switches are not
    // tried.
    for (int depth = path.size() - 1; depth >= 0; --depth) {
        SwitchStatementAST *switchStatement = path.at(depth)->asSwitchStatement();
        if (!switchStatement)
            continue;
        if (!interface.isCursorOn(switchStatement->switch_token) || !switchStatement->statement)
            return;
        CompoundStatementAST *compoundStatement = switchStatement->statement->asCompoundStatement();
        if (!compoundStatement)
            return;
        Scope *scope = labelScope(interface, switchStatement);
        if (!scope)
            return;
        TypeOfExpression typeOfExpression;
        Enum *e = enumOfCondition(interface, switchStatement, scope, &typeOfExpression);
        if (!e)
            return;

        CaseStatementCollector caseValues(interface.semanticInfo().doc, interface.snapshot(),
                                          scope);
        const QStringList usedValues = caseValues(switchStatement);
        Overview prettyPrint;
        QStringList values;
        for (int i = 0; i < e->memberCount(); ++i) {
            Declaration *decl = e->memberAt(i)->asDeclaration();
            if (!decl)
                continue;
            // The labels are compared by their fully qualified names.
            if (usedValues.contains(
                        prettyPrint.prettyNameList(LookupContext::fullyQualifiedName(decl)))) {
                continue;
            }
            const QString label = labelName(decl, e, scope, typeOfExpression.context());
            // One label that cannot be written drops the whole offer, so the fix does not leave
            // the switch partly completed.
            if (label.isEmpty())
                return;
            values << label;
        }
        // Nothing is offered when the labels already cover the enumeration. The depth in the path
        // serves as the priority.
        if (!values.isEmpty()) {
            result.append(QuickFixOperation::Ptr(new CompleteSwitchCaseStatementOp(
                                                     interface, depth, compoundStatement,
                                                     values)));
        }
        return;
    }
}

} // namespace CppEditor::Internal

#include "cpplogicalquickfixes.h"
#include "cppquickfixhelpers.h"

#include <cplusplus/ast.h>
#include <cplusplus/memorypool.h>
#include <cplusplus/token.h>
#include <cpptools/cpprefactoringchanges.h>
#include <utils/changeset.h>

#include <QCoreApplication>
#include <QScopedPointer>
#include <QSharedPointer>

using namespace CPlusPlus;
using namespace CppTools;

namespace CppEditor::Internal {

namespace {

struct OperatorRewrite
{
    int kind;
    const char *replacement;
};

// Swapping the operands; an empty replacement keeps the operator.
const OperatorRewrite flippedOperators[] = {
    {T_AMPER_AMPER, ""}, {T_PIPE_PIPE, ""}, {T_EQUAL_EQUAL, ""}, {T_EXCLAIM_EQUAL, ""},
    {T_LESS, ">"}, {T_LESS_EQUAL, ">="}, {T_GREATER, "<"}, {T_GREATER_EQUAL, "<="}};

const OperatorRewrite invertedOperators[] = {
    {T_EQUAL_EQUAL, "!="}, {T_EXCLAIM_EQUAL, "=="}, {T_LESS, ">="}, {T_LESS_EQUAL, ">"},
    {T_GREATER, "<="}, {T_GREATER_EQUAL, "<"}};

// Null for an operator the table does not list.
template <size_t N>
const char *rewriteOf(const OperatorRewrite (&table)[N], int kind)
{
    for (const OperatorRewrite &entry : table) {
        if (entry.kind == kind)
            return entry.replacement;
    }
    return nullptr;
}

// Tokens that a macro body put into the code have no place of their own in
// the file, and an argument the body copies or stringizes reads otherwise
// there: the rewrite edits the node's text only where that is all it edits.
bool isEditable(const CppQuickFixInterface &interface, const AST *node)
{
    const unsigned last = node->lastToken();
    return last > node->firstToken() && isEditableInPlace(interface, node->firstToken(), last - 1);
}

// The binary expression whose operator token the cursor is on, when it is
// the innermost node, its operands and operator are editable and the table
// lists its operator; the replacement is the table's.
template <size_t N>
BinaryExpressionAST *binaryUnderCursor(const CppQuickFixInterface &interface,
                                       const OperatorRewrite (&table)[N], QString *replacement)
{
    BinaryExpressionAST *binary = interface.path().last()->asBinaryExpression();
    if (!binary || !binary->left_expression || !binary->right_expression
            || !interface.isCursorOn(binary->operator_token)) {
        return nullptr;
    }
    const CppRefactoringFile &file = *interface.currentFile();
    const char *rewrite = rewriteOf(table, file.tokenAt(binary->operator_token).kind);
    if (!rewrite || !isEditable(interface, binary))
        return nullptr;
    *replacement = QLatin1String(rewrite);
    return binary;
}

bool isEqualityOperator(int kind)
{
    return kind == T_EQUAL_EQUAL || kind == T_EXCLAIM_EQUAL;
}

bool isRelationalOperator(int kind)
{
    return kind == T_LESS || kind == T_LESS_EQUAL || kind == T_GREATER || kind == T_GREATER_EQUAL;
}

// Whether the innermost node is written straight into a template argument
// list, so that a '>' there would end the list.
bool isBareTemplateArgument(const QList<AST *> &path)
{
    for (int i = path.size() - 2; i >= 0; --i) {
        AST *node = path.at(i);
        if (node->asTemplateId())
            return true;
        if (!node->asBinaryExpression() && !node->asConditionalExpression()
                && !node->asUnaryExpression()) {
            return false;
        }
    }
    return false;
}

class FlipLogicalOperandsOp : public CppQuickFixOperation
{
    Q_DECLARE_TR_FUNCTIONS(CppTools::QuickFix)

public:
    FlipLogicalOperandsOp(const CppQuickFixInterface &interface, int priority,
                          BinaryExpressionAST *binary, const QString &replacement)
        : CppQuickFixOperation(interface, priority)
        , m_binary(binary)
        , m_replacement(replacement)
    {
    }

    QString description() const override
    {
        if (m_replacement.isEmpty())
            return tr("Swap Operands");
        return tr("Rewrite Using %1").arg(m_replacement);
    }

    void perform() override
    {
        const CppRefactoringFilePtr file = currentFile();
        Utils::ChangeSet changes;
        const Utils::ChangeSet::Range left = file->range(m_binary->left_expression);
        const Utils::ChangeSet::Range right = file->range(m_binary->right_expression);
        // a == b == c groups as (a == b) == c; moved to the right
        // unparenthesised it would group with c instead.
        const bool parenthesiseLeft = leftNeedsParentheses();
        const bool parenthesiseWhole = m_replacement.startsWith(QLatin1Char('>'))
                && isBareTemplateArgument(path());
        if (parenthesiseLeft || parenthesiseWhole) {
            QString toLeft = file->textOf(right);
            QString toRight = file->textOf(left);
            if (parenthesiseLeft)
                toRight = QLatin1Char('(') + toRight + QLatin1Char(')');
            if (parenthesiseWhole) {
                toLeft.prepend(QLatin1Char('('));
                toRight.append(QLatin1Char(')'));
            }
            changes.replace(left, toLeft);
            changes.replace(right, toRight);
        } else {
            changes.flip(left, right);
        }
        if (!m_replacement.isEmpty())
            changes.replace(file->range(m_binary->operator_token), m_replacement);
        applyToEditedFile(*this, changes);
    }

private:
    // Comparisons do not associate, so a left operand of the same precedence
    // changes its meaning on the right side.
    bool leftNeedsParentheses() const
    {
        const BinaryExpressionAST *leftBinary = m_binary->left_expression->asBinaryExpression();
        if (!leftBinary)
            return false;
        const int kind = currentFile()->tokenAt(m_binary->operator_token).kind;
        const int leftKind = currentFile()->tokenAt(leftBinary->operator_token).kind;
        return (isEqualityOperator(kind) && isEqualityOperator(leftKind))
                || (isRelationalOperator(kind) && isRelationalOperator(leftKind));
    }

    BinaryExpressionAST *m_binary;
    QString m_replacement;
};

class InverseLogicalComparisonOp : public CppQuickFixOperation
{
    Q_DECLARE_TR_FUNCTIONS(CppTools::QuickFix)

public:
    InverseLogicalComparisonOp(const CppQuickFixInterface &interface, int priority,
                               BinaryExpressionAST *binary, const QString &replacement)
        : CppQuickFixOperation(interface, priority)
        , m_binary(binary)
        , m_replacement(replacement)
    {
        const QList<AST *> &nodes = path();
        if (priority > 0)
            m_nested = nodes.at(priority - 1)->asNestedExpression();
        if (m_nested && priority > 1) {
            UnaryExpressionAST *unary = nodes.at(priority - 2)->asUnaryExpression();
            if (unary && currentFile()->tokenAt(unary->unary_op_token).kind == T_EXCLAIM)
                m_negation = unary;
        }
    }

    QString description() const override
    {
        return tr("Rewrite Using %1").arg(m_replacement);
    }

    bool editsOnlyWrittenText() const
    {
        if (m_negation)
            return isEditable(*this, m_negation);
        return !m_nested || isEditable(*this, m_nested);
    }

    void perform() override
    {
        const CppRefactoringFilePtr file = currentFile();
        Utils::ChangeSet changes;
        if (m_negation) {
            changes.remove(file->range(m_negation->unary_op_token));
        } else if (m_nested) {
            changes.insert(file->startOf(m_nested), QLatin1String("!"));
        } else {
            changes.insert(file->startOf(m_binary), QLatin1String("!("));
            changes.insert(file->endOf(m_binary), QLatin1String(")"));
        }
        changes.replace(file->range(m_binary->operator_token), m_replacement);
        applyToEditedFile(*this, changes);
    }

private:
    BinaryExpressionAST *m_binary;
    NestedExpressionAST *m_nested = nullptr;
    UnaryExpressionAST *m_negation = nullptr;
    QString m_replacement;
};

class RewriteLogicalAndOp : public CppQuickFixOperation
{
    Q_DECLARE_TR_FUNCTIONS(CppTools::QuickFix)

public:
    explicit RewriteLogicalAndOp(const CppQuickFixInterface &interface)
        : CppQuickFixOperation(interface)
        , m_pool(new MemoryPool)
    {
        m_left = new (m_pool.data()) UnaryExpressionAST;
        m_right = new (m_pool.data()) UnaryExpressionAST;
        m_pattern = new (m_pool.data()) BinaryExpressionAST;
        m_pattern->left_expression = m_left;
        m_pattern->right_expression = m_right;
    }

    BinaryExpressionAST *pattern() const { return m_pattern; }
    UnaryExpressionAST *left() const { return m_left; }
    UnaryExpressionAST *right() const { return m_right; }

    void perform() override
    {
        const CppRefactoringFilePtr file = currentFile();
        Utils::ChangeSet changes;
        changes.replace(file->range(m_pattern->operator_token), QLatin1String("||"));
        changes.remove(file->range(m_left->unary_op_token));
        changes.remove(file->range(m_right->unary_op_token));
        const int start = file->startOf(m_pattern);
        const int end = file->endOf(m_pattern);
        changes.insert(start, QLatin1String("!("));
        changes.insert(end, QLatin1String(")"));
        applyToEditedFile(*this, changes, {Utils::ChangeSet::Range(start, end)});
    }

private:
    // The pattern nodes live in the pool, so it must last as long as they do.
    QSharedPointer<MemoryPool> m_pool;
    UnaryExpressionAST *m_left;
    UnaryExpressionAST *m_right;
    BinaryExpressionAST *m_pattern;
};

} // namespace

void FlipLogicalOperands::match(const CppQuickFixInterface &interface,
                                TextEditor::QuickFixOperations &result)
{
    QString replacement;
    BinaryExpressionAST *binary = binaryUnderCursor(interface, flippedOperators, &replacement);
    if (!binary)
        return;
    result << TextEditor::QuickFixOperation::Ptr(new FlipLogicalOperandsOp(
                  interface, interface.path().size() - 1, binary, replacement));
}

void InverseLogicalComparison::match(const CppQuickFixInterface &interface,
                                     TextEditor::QuickFixOperations &result)
{
    QString replacement;
    BinaryExpressionAST *binary = binaryUnderCursor(interface, invertedOperators, &replacement);
    if (!binary)
        return;
    QScopedPointer<InverseLogicalComparisonOp> op(new InverseLogicalComparisonOp(
                interface, interface.path().size() - 1, binary, replacement));
    if (!op->editsOnlyWrittenText())
        return;
    result << TextEditor::QuickFixOperation::Ptr(op.take());
}

void RewriteLogicalAnd::match(const CppQuickFixInterface &interface,
                              TextEditor::QuickFixOperations &result)
{
    const QList<AST *> &path = interface.path();
    BinaryExpressionAST *expression = nullptr;
    int index = path.size() - 1;
    for (; index >= 0; --index) {
        expression = path.at(index)->asBinaryExpression();
        if (expression)
            break;
    }
    if (!expression || !interface.isCursorOn(expression->operator_token))
        return;

    const CppRefactoringFilePtr file = interface.currentFile();
    QScopedPointer<RewriteLogicalAndOp> op(new RewriteLogicalAndOp(interface));
    if (!expression->match(op->pattern(), &m_matcher)
            || file->tokenAt(op->pattern()->operator_token).kind != T_AMPER_AMPER
            || file->tokenAt(op->left()->unary_op_token).kind != T_EXCLAIM
            || file->tokenAt(op->right()->unary_op_token).kind != T_EXCLAIM
            || !isEditable(interface, expression)) {
        return;
    }

    op->setDescription(RewriteLogicalAndOp::tr("Rewrite Condition Using ||"));
    op->setPriority(index);
    result << TextEditor::QuickFixOperation::Ptr(op.take());
}

} // namespace CppEditor::Internal

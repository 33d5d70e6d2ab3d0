/*
 * Offers three rewrites of the logical or comparison operator under the cursor: swapping its
 * operands, negating the inverse comparison, and turning "!a && !b" into "!(a || b)". A match()
 * function checks the syntax path, that the affected text is really written in the file and, for
 * comparisons, that the operator the rewrite would use exists for the operand types; only then
 * does it append an operation to the result. The operation keeps pointers to the syntax nodes and
 * builds its change set in perform(), when the user picks it. The type check is conservative: an
 * operand whose type can't be resolved means no offer.
 */
#include "cpplogicalquickfixes.h"
#include "cppquickfixhelpers.h"

#include <cplusplus/ast.h>
#include <cplusplus/classornamespace.h>
#include <cplusplus/control.h>
#include <cplusplus/createbindings.h>
#include <cplusplus/fullyspecifiedtype.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/lookupitem.h>
#include <cplusplus/memorypool.h>
#include <cplusplus/names.h>
#include <cplusplus/symbols.h>
#include <cplusplus/token.h>
#include <cplusplus/typeofexpression.h>
#include <cplusplus/types.h>
#include <cpptools/cpprefactoringchanges.h>
#include <utils/changeset.h>

#include <QCoreApplication>
#include <QHash>
#include <QScopedPointer>
#include <QSharedPointer>

using namespace CPlusPlus;
using namespace CppTools;

namespace CppEditor::Internal {

namespace {

// One row of a rewrite table: the token kind of the written operator and the spelling that takes
// its place. A null result from rewriteOf() means "not listed", which differs from an empty
// spelling.
struct OperatorRewrite
{
    int kind;
    const char *replacement;
};

// Swapping the operands; an empty replacement keeps the operator.
const OperatorRewrite flippedOperators[] = {
    {T_AMPER_AMPER, ""}, {T_PIPE_PIPE, ""}, {T_EQUAL_EQUAL, ""}, {T_EXCLAIM_EQUAL, ""},
    {T_LESS, ">"}, {T_LESS_EQUAL, ">="}, {T_GREATER, "<"}, {T_GREATER_EQUAL, "<="}};

// The operator that holds exactly when the listed one doesn't, so "a < b" becomes "!(a >= b)".
// "&&" and "||" are absent because negating them would mean changing the operands too.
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
    // lastToken() is one past the node's final token, while isEditableInPlace() is given an
    // inclusive end, hence the "- 1". The comparison comes first so that a node without tokens is
    // refused before the unsigned subtraction.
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
    // The kind is looked up before the editability check, and only a null pointer declines. An
    // empty string goes on and tells the caller to keep the operator.
    const char *rewrite = rewriteOf(table, file.tokenAt(binary->operator_token).kind);
    if (!rewrite || !isEditable(interface, binary))
        return nullptr;
    *replacement = QLatin1String(rewrite);
    return binary;
}

// An operand as the comparison sees it: scalar (arithmetic, enumeration,
// pointer) or a class, named by its identifier.
struct Operand
{
    bool typed = false;
    bool scalar = false;
    const Identifier *className = nullptr;
    ClassOrNamespace *binding = nullptr;
};

// Finds the operand's type by evaluating its source text in the scope where it stands, then
// follows typedefs until a scalar or a class turns up. A result with typed still false means the
// type stayed unknown, and operatorExists() then refuses.
Operand operandOf(const CppQuickFixInterface &interface, ExpressionAST *expression)
{
    Operand operand;
    const CppRefactoringFile &file = *interface.currentFile();
    TypeOfExpression typeOfExpression;
    typeOfExpression.init(interface.semanticInfo().doc, interface.snapshot(),
                          interface.context().bindings());
    const QList<LookupItem> items = typeOfExpression(file.textOf(expression).toUtf8(),
                                                     file.scopeAt(expression->firstToken()),
                                                     TypeOfExpression::Preprocess);
    if (items.isEmpty())
        return operand;
    const LookupContext &context = typeOfExpression.context();
    // Only the first result counts. Its scope is kept beside the type because a named type has to
    // be looked up from where it was declared, not from the expression.
    FullySpecifiedType type = items.first().type().simplified();
    Scope *scope = items.first().scope();
    // The bound ends the walk for typedefs that lead back to themselves. With "typedef int Id;
    // typedef Id Key;" an operand of type Key goes Key, Id, int and is found scalar in the third
    // round.
    for (int depth = 0; depth < 8 && type.type(); ++depth) {
        Type *t = type.type();
        if (t->isIntegerType() || t->isFloatType() || t->isPointerType() || t->isEnumType()
                || t->isArrayType() || t->isFunctionType() || t->isPointerToMemberType()) {
            operand.typed = operand.scalar = true;
            return operand;
        }
        const Name *name = nullptr;
        if (Class *klass = t->asClassType()) {
            operand.binding = context.lookupType(klass);
            name = klass->name();
        } else if (NamedType *named = t->asNamedType()) {
            name = named->name();
            operand.binding = scope ? context.lookupType(name, scope) : nullptr;
        }
        // A type that is neither scalar, class nor named, such as void, leaves the operand
        // untyped.
        if (!name)
            return operand;
        if (operand.binding) {
            for (Symbol *symbol : operand.binding->symbols()) {
                // The class's own name, not a typedef's ("string").
                if ((symbol->asClass() || symbol->asForwardClassDeclaration())
                        && symbol->name()) {
                    operand.typed = true;
                    operand.className = symbol->name()->identifier();
                    return operand;
                }
            }
        }
        // An enumeration or a typedef of something else.
        Symbol *typedefSymbol = nullptr;
        // The loop runs on after the first typedef, since an enumeration later in the results
        // still settles the matter; the typedef is followed only when no enumeration is found.
        for (const LookupItem &item : scope ? context.lookup(name, scope) : QList<LookupItem>()) {
            Symbol *symbol = item.declaration();
            if (symbol && symbol->asEnum()) {
                operand.typed = operand.scalar = true;
                return operand;
            }
            if (symbol && symbol->isDeclaration() && symbol->isTypedef() && !typedefSymbol)
                typedefSymbol = symbol;
        }
        if (!typedefSymbol)
            return operand;
        type = typedefSymbol->type().simplified();
        // The aliased type's name is resolved where the typedef was declared; looking it up from
        // the old scope could miss it or find another type of the same name.
        scope = typedefSymbol->enclosingScope();
    }
    return operand;
}

// Maps an operator's spelling to the kind under which its overloads are declared. Only the six
// comparisons are known; anything else gives InvalidOp, on which operatorExists() answers false.
OperatorNameId::Kind operatorNameKind(const QString &spelling)
{
    static const QHash<QString, OperatorNameId::Kind> kinds{
        {"==", OperatorNameId::EqualEqualOp}, {"!=", OperatorNameId::ExclaimEqualOp},
        {"<", OperatorNameId::LessOp}, {"<=", OperatorNameId::LessEqualOp},
        {">", OperatorNameId::GreaterOp}, {">=", OperatorNameId::GreaterEqualOp}};
    return kinds.value(spelling, OperatorNameId::InvalidOp);
}

// Whether the parameter may take the operand: the same class by name, a
// template's parameter, or a scalar for a scalar.
bool mayTake(const FullySpecifiedType &parameter, const Operand &operand, Template *templ)
{
    Type *t = parameter.simplified().type();
    if (!t)
        return false;
    // A parameter without a name is of a built-in, pointer or similar type. Any scalar operand
    // passes there, so an int is accepted for a double parameter without comparing the two.
    NamedType *named = t->asNamedType();
    if (!named || !named->name())
        return operand.scalar && !t->asClassType();
    const Identifier *id = named->name()->identifier();
    if (!id)
        return false;
    // A parameter whose type is one of the template's own parameters, like T in "template <class
    // T> bool operator<(T, T)", takes any operand. templ is null for an ordinary function, which
    // skips the loop.
    for (int i = 0; templ && i < templ->templateParameterCount(); ++i) {
        Symbol *parameterSymbol = templ->templateParameterAt(i);
        const Name *parameterName = parameterSymbol ? parameterSymbol->name() : nullptr;
        if (parameterName && parameterName->identifier()
                && parameterName->identifier()->match(id)) {
            return true;
        }
    }
    // Compares the bare identifier, without namespace or template arguments: "const std::vector<T>
    // &" is matched by the name vector. A scalar operand has no className and so never matches
    // here.
    return operand.className && operand.className->match(id);
}

// The declarations of the operator seen from the expression, in the
// operands' classes and around them.
QList<Symbol *> operatorCandidates(const CppQuickFixInterface &interface, const Name *name,
                                   ExpressionAST *expression,
                                   const QList<ClassOrNamespace *> &bindings)
{
    const LookupContext &context = interface.context();
    QList<Symbol *> candidates;
    Scope *scope = interface.currentFile()->scopeAt(expression->firstToken());
    // The list may hold null declarations and duplicates. operatorExists() skips the nulls, and a
    // duplicate does no harm because the first fitting candidate ends its search.
    for (const LookupItem &item : context.lookup(name, scope))
        candidates << item.declaration();
    for (ClassOrNamespace *binding : bindings) {
        // Scalar operands bring a null binding, as in "object == 1", where only one side has a
        // class to search.
        if (!binding)
            continue;
        for (const LookupItem &item : binding->find(name))
            candidates << item.declaration();
        // The lookup passes over friends, which the class's own operands
        // find all the same.
        for (Symbol *symbol : binding->symbols()) {
            Class *klass = symbol->asClass();
            for (int i = 0; klass && i < klass->memberCount(); ++i) {
                Symbol *member = klass->memberAt(i);
                Symbol *declared = member->asTemplate() ? member->asTemplate()->declaration()
                                                        : member;
                if (declared && declared->isFriend() && declared->name()
                        && declared->name()->match(name)) {
                    // A friend template is added as the template itself, not as the function
                    // inside it, so that operatorExists() can still see its template parameters.
                    candidates << member;
                }
            }
        }
    }
    return candidates;
}

// Whether "left op right" finds an operator: the built-in one between
// scalars, else a member of the left operand's class or a function around
// the expression or the operands' classes taking both.
bool operatorExists(const CppQuickFixInterface &interface, const QString &op,
                    ExpressionAST *leftExpression, ExpressionAST *rightExpression)
{
    // The order of the operands matters: the left one must be the object of a member operator. A
    // caller that swaps the operands has to pass them already swapped.
    const Operand left = operandOf(interface, leftExpression);
    const Operand right = operandOf(interface, rightExpression);
    if (!left.typed || !right.typed)
        return false;
    if (left.scalar && right.scalar)
        return true;
    const OperatorNameId::Kind kind = operatorNameKind(op);
    if (kind == OperatorNameId::InvalidOp)
        return false;
    const LookupContext &context = interface.context();
    const Name *name = context.bindings()->control()->operatorNameId(kind);
    const QList<Symbol *> candidates = operatorCandidates(
                interface, name, leftExpression, {left.binding, right.binding});
    for (Symbol *declaration : qAsConst(candidates)) {
        Template *templ = declaration ? declaration->asTemplate() : nullptr;
        if (templ)
            declaration = templ->declaration();
        Function *function = declaration ? declaration->type()->asFunctionType() : nullptr;
        if (!function)
            continue;
        // A member function lies directly in its class, but a member template's function lies in
        // the template, so the class is then found one scope further out.
        Class *owner = declaration->enclosingScope()
                ? declaration->enclosingScope()->asClass() : nullptr;
        if (templ && !owner && templ->enclosingScope())
            owner = templ->enclosingScope()->asClass();
        // A friend is declared inside the class yet is a free function, so it must take both
        // operands as arguments and belongs in the other branch.
        if (owner && !declaration->isFriend()) {
            const Identifier *ownerId = owner->name() ? owner->name()->identifier() : nullptr;
            // A member takes the left operand as its object and only the right one as an argument.
            // The owner's name is checked because the candidates also include members of the right
            // operand's class: for "a < b" with classes A and B, B::operator< must not count.
            if (function->argumentCount() == 1 && left.className && ownerId
                    && left.className->match(ownerId)
                    && mayTake(function->argumentAt(0)->type(), right, templ)) {
                return true;
            }
        } else if (function->argumentCount() == 2
                   && mayTake(function->argumentAt(0)->type(), left, templ)
                   && mayTake(function->argumentAt(1)->type(), right, templ)) {
            return true;
        }
    }
    return false;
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
    // Starts at the parent of the innermost node and climbs through operators only. In "Foo<a <
    // b>" the parent is the template id, so the answer is true; in "Foo<(a < b)>" the parentheses
    // come first and already shield a '>'.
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

// Exchanges the two operands and, for a relational operator, mirrors it: "a < b" becomes "b > a".
// An empty m_replacement leaves the operator as written.
class FlipLogicalOperandsOp : public CppQuickFixOperation
{
    // tr() looks strings up under this context instead of the class name, so changing it would
    // detach them from their translations.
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
        // With parentheses the texts are no longer plain copies, so both sides are replaced by
        // hand. The outer pair is split between them: "Foo<a < b>" gets "(b" on the left and "a)"
        // on the right, giving "Foo<(b > a)>".
        if (parenthesiseLeft || parenthesiseWhole) {
            QString toLeft = file->textOf(right);
            QString toRight = file->textOf(left);
            // The left operand's own pair goes on before the outer closing one, so "a < b < c" as
            // a bare template argument turns into "(c > (a < b))".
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
        // A left operand already in parentheses is a nested expression, not a binary one, so it
        // doesn't get a second pair.
        const BinaryExpressionAST *leftBinary = m_binary->left_expression->asBinaryExpression();
        if (!leftBinary)
            return false;
        const int kind = currentFile()->tokenAt(m_binary->operator_token).kind;
        const int leftKind = currentFile()->tokenAt(leftBinary->operator_token).kind;
        // Equality and relational operators are tested apart because relational ones bind tighter:
        // "a < b == c" may become "c == a < b" without parentheses. "&&" and "||" need none
        // either, since regrouping a chain of one of them keeps its value.
        return (isEqualityOperator(kind) && isEqualityOperator(leftKind))
                || (isRelationalOperator(kind) && isRelationalOperator(leftKind));
    }

    BinaryExpressionAST *m_binary;
    QString m_replacement;
};

// Replaces a comparison by the negation of its inverse, reusing what surrounds it: "a == b"
// becomes "!(a != b)", "(a == b)" becomes "!(a != b)" and "!(a == b)" becomes "(a != b)".
class InverseLogicalComparisonOp : public CppQuickFixOperation
{
    Q_DECLARE_TR_FUNCTIONS(CppTools::QuickFix)

public:
    // priority doubles as the index of binary in the path; the constructor finds the enclosing
    // parentheses and negation by counting back from it. Any other value would inspect the wrong
    // nodes.
    InverseLogicalComparisonOp(const CppQuickFixInterface &interface, int priority,
                               BinaryExpressionAST *binary, const QString &replacement)
        : CppQuickFixOperation(interface, priority)
        , m_binary(binary)
        , m_replacement(replacement)
    {
        const QList<AST *> &nodes = path();
        if (priority > 0)
            m_nested = nodes.at(priority - 1)->asNestedExpression();
        // A negation is only looked for outside parentheses, because in "!a == b" the '!' belongs
        // to the operand a. Other unary operators, as in "-(a < b)", are left alone and a '!' is
        // inserted after them.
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

    // binaryUnderCursor() has checked the comparison alone, but perform() also edits at the
    // parentheses or the '!' around it, so the widest node touched must be editable too. Without
    // parentheses nothing wider is touched.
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
            // Dropping the '!' is enough to undo the negation; the parentheses stay, so the
            // comparison keeps its grouping with whatever stands around it.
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

// Turns "!a && !b" into "!(a || b)". The operation owns a small pattern tree, a binary expression
// over two unary ones, which RewriteLogicalAnd::match() fills from the code; perform() reads token
// positions from it and so relies on a successful match.
class RewriteLogicalAndOp : public CppQuickFixOperation
{
    Q_DECLARE_TR_FUNCTIONS(CppTools::QuickFix)

public:
    explicit RewriteLogicalAndOp(const CppQuickFixInterface &interface)
        : CppQuickFixOperation(interface)
        , m_pool(new MemoryPool)
    {
        // The nodes start without tokens or operands. They give only the shape to be matched, and
        // the match copies the real tokens into them.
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
        // The positions refer to the text before any of these edits, so their order doesn't shift
        // them. In "!a && !b" the '!' at offsets 0 and 6 go, "!(" enters at 0 and ")" at 8. The
        // operands need no parentheses, as what a '!' applies to binds tighter than "||".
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
    // The swapped operands meet the mirrored operator, or the same one the
    // other way round, which a class need not have. "&&" and "||" take any
    // operands that convert to bool either way.
    const int kind = interface.currentFile()->tokenAt(binary->operator_token).kind;
    const QString op = replacement.isEmpty() ? QString::fromLatin1(Token::name(kind))
                                             : replacement;
    // The operands are handed over right one first, as they will stand after the swap. For "a < b"
    // with classes A and B this asks for an operator> taking B and then A.
    if (kind != T_AMPER_AMPER && kind != T_PIPE_PIPE
            && !operatorExists(interface, op, binary->right_expression,
                               binary->left_expression)) {
        return;
    }
    result << TextEditor::QuickFixOperation::Ptr(new FlipLogicalOperandsOp(
                  interface, interface.path().size() - 1, binary, replacement));
}

void InverseLogicalComparison::match(const CppQuickFixInterface &interface,
                                     TextEditor::QuickFixOperations &result)
{
    QString replacement;
    BinaryExpressionAST *binary = binaryUnderCursor(interface, invertedOperators, &replacement);
    // The operands keep their places here, so they are passed as written, and only the inverse
    // operator has to exist: "a == b" is offered only if "a != b" would be found.
    if (!binary
            || !operatorExists(interface, replacement, binary->left_expression,
                               binary->right_expression)) {
        return;
    }
    // The operation is built before the decision because its constructor finds the surrounding
    // nodes that editsOnlyWrittenText() judges. The scoped pointer deletes it on refusal; take()
    // hands it over to the result.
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
    // Climbs to the nearest enclosing binary expression, as the innermost node need not be one.
    // Only that one is considered, and an empty path or one without a binary expression ends with
    // a null expression.
    for (; index >= 0; --index) {
        expression = path.at(index)->asBinaryExpression();
        if (expression)
            break;
    }
    if (!expression || !interface.isCursorOn(expression->operator_token))
        return;

    const CppRefactoringFilePtr file = interface.currentFile();
    QScopedPointer<RewriteLogicalAndOp> op(new RewriteLogicalAndOp(interface));
    // The match must run first, since the checks after it read the tokens it stores in the
    // pattern. It compares shape only: "-a && -b" and "!a || !b" pass it too and are turned away
    // by the token kinds.
    if (!expression->match(op->pattern(), &m_matcher)
            || file->tokenAt(op->pattern()->operator_token).kind != T_AMPER_AMPER
            || file->tokenAt(op->left()->unary_op_token).kind != T_EXCLAIM
            || file->tokenAt(op->right()->unary_op_token).kind != T_EXCLAIM
            || !isEditable(interface, expression)) {
        return;
    }

    op->setDescription(RewriteLogicalAndOp::tr("Rewrite Condition Using ||"));
    // The priority is the expression's depth in the path, as for the other two rewrites, though
    // here it may be less than the last index.
    op->setPriority(index);
    result << TextEditor::QuickFixOperation::Ptr(op.take());
}

} // namespace CppEditor::Internal

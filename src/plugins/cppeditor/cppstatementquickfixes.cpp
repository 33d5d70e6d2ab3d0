/*
 * Offers rewrites of the if, while or for statement at the cursor. A match() function inspects the
 * AST path of the interface, checks that the tokens involved can be edited and that the program
 * keeps its meaning, and appends an operation that holds pointers to the matched nodes. The
 * operation's perform() later records edits in a ChangeSet, at positions in the unedited text, and
 * applies them in one go. The two fixes that move a declaration share a matching template, which
 * also weighs name clashes and how long the moved object would live.
 */
#include "cppstatementquickfixes.h"

#include "cppeditorwidget.h"
#include "cppquickfixhelpers.h"

#include <cplusplus/ast.h>
#include <cplusplus/astmatcher.h>
#include <cplusplus/classornamespace.h>
#include <cplusplus/control.h>
#include <cplusplus/createbindings.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/lookupitem.h>
#include <cplusplus/memorypool.h>
#include <cplusplus/overview.h>
#include <cplusplus/names.h>
#include <cplusplus/symbol.h>
#include <cplusplus/symbols.h>
#include <cplusplus/token.h>
#include <cplusplus/translationunit.h>
#include <cplusplus/typeofexpression.h>
#include <cplusplus/types.h>
#include <cpptools/cppcodestylesettings.h>
#include <cpptools/cpprefactoringchanges.h>
#include <utils/changeset.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QSet>
#include <QTextCursor>

#include <memory>

using namespace CPlusPlus;
using namespace CppTools;
using TextEditor::QuickFixOperation;
using TextEditor::QuickFixOperations;
using Utils::ChangeSet;

namespace CppEditor::Internal {

namespace {

const Token &tokenAt(const CppQuickFixInterface &request, unsigned tokenIndex)
{
    return request.currentFile()->tokenAt(tokenIndex);
}

int tokenKind(const CppQuickFixInterface &request, unsigned tokenIndex)
{
    return tokenAt(request, tokenIndex).kind;
}

// Moves the declaration of an if or while condition in front of the
// statement. The pattern matches any statement of the kind whose condition
// is a declaration, and takes over the matched node's parts.
template <typename Statement>
class MoveDeclarationOp : public CppQuickFixOperation
{
public:
    explicit MoveDeclarationOp(const CppQuickFixInterface &interface)
        : CppQuickFixOperation(interface)
    {
        setDescription(quickFixText("Move Declaration out of Condition"));
        // The matcher writes into existing nodes, so pattern and condition have to be there before
        // the first match. The pool is already constructed when this body runs.
        rebuildPattern();
    }

    void perform() override
    {
        CppRefactoringChanges refactoring(snapshot());
        CppRefactoringFilePtr currentFile = requestFile(refactoring, *this);

        ChangeSet changes;
        recordChanges(*currentFile, &changes);
        currentFile->setChangeSet(changes);
        // After a match the pattern carries the tokens of the real statement, so its range is that
        // of the statement in the file, although the node itself was made here.
        currentFile->appendIndentRange(currentFile->range(pattern));
        currentFile->apply();
    }

    // A match fills the pattern's empty children, so every further try
    // needs fresh nodes.
    void rebuildPattern()
    {
        // The nodes live in the operation's own pool, because perform() still reads them long
        // after matching has ended. Nodes replaced by a later call stay in the pool until the
        // operation goes.
        condition = new (&m_pool) ConditionAST;
        pattern = new (&m_pool) Statement;
        pattern->condition = condition;
    }

    ASTMatcher matcher;
    ConditionAST *condition = nullptr;
    Statement *pattern = nullptr;
    // Set by matchDeclarationMover and not by rebuildPattern. recordChanges() reads it without a
    // null check, so an operation may be offered only once this is set.
    CoreDeclaratorAST *core = nullptr;

protected:
    // Records the edits for one kind of statement. It runs after a successful match, when pattern,
    // condition and core are filled; perform() does the applying and indenting.
    virtual void recordChanges(const CppRefactoringFile &file, ChangeSet *changes) const = 0;

private:
    MemoryPool m_pool;
};

class MoveDeclarationOutOfIfOp : public MoveDeclarationOp<IfStatementAST>
{
public:
    using MoveDeclarationOp::MoveDeclarationOp;

private:
    // "if (Foo *foo = bar())" becomes "Foo *foo = bar();" and "if (foo)".
    void recordChanges(const CppRefactoringFile &file, ChangeSet *changes) const override
    {
        // The copy goes to the very start of the range that is moved below. It is not part of that
        // range, so "foo" stays behind as the new condition.
        changes->copy(file.range(core), file.startOf(condition));

        const int insertPos = file.startOf(pattern);
        // Both edits go to the same position and come out in the order they are recorded: the
        // declaration, then ";" and the line break, then the old "if". Swapping them would put the
        // semicolon in front of the declaration.
        changes->move(file.range(condition), insertPos);
        changes->insert(insertPos, QLatin1String(";\n"));
    }
};

class MoveDeclarationOutOfWhileOp : public MoveDeclarationOp<WhileStatementAST>
{
public:
    using MoveDeclarationOp::MoveDeclarationOp;

private:
    // "while (Foo *foo = next())" becomes "Foo *foo;" and
    // "while ((foo = next()) != 0)".
    void recordChanges(const CppRefactoringFile &file, ChangeSet *changes) const override
    {
        // The parentheses are needed because != binds tighter than =. Without them "foo = next()
        // != 0" would store the result of the comparison in foo.
        changes->insert(file.startOf(condition), QLatin1String("("));
        changes->insert(file.endOf(condition), QLatin1String(") != 0"));

        const int insertPos = file.startOf(pattern);
        // Only the text in front of the name moves, "Foo *" in the example. The name is copied,
        // since the loop still assigns to it, and the semicolon is recorded last so that the three
        // pieces read "Foo *foo;".
        changes->move(file.startOf(condition), file.startOf(core), insertPos);
        changes->copy(file.range(core), insertPos);
        changes->insert(insertPos, QLatin1String(";\n"));
    }
};

// Whether the statement's own tokens from its first to the token are edited
// where they stand: not made by a macro body, nor in a macro argument that
// would read otherwise.
bool isEditableUpTo(const CppQuickFixInterface &interface, AST *statement, AST *upTo)
{
    // lastToken() is one past the node's final token, hence the last - 1 below. A null upTo gives
    // 0, which is not greater than any first token, so the answer is false.
    const unsigned last = upTo ? upTo->lastToken() : 0;
    return last > statement->firstToken()
            && isEditableInPlace(interface, statement->firstToken(), last - 1);
}

// A statement that braces or a declaration go around: its ends have text
// of their own, and it ends where the compiler's statement does.
bool hasWrittenEnds(const CppQuickFixInterface &interface, AST *statement)
{
    // The comparison with the first token has to come first: for a node without tokens, last - 1
    // would wrap around or point in front of the statement.
    const unsigned last = statement->lastToken();
    return last > statement->firstToken()
            && !tokenAt(interface, statement->firstToken()).generatedByExpansion
            && !tokenAt(interface, last - 1).generatedByExpansion
            && endsAsStatement(*interface.currentFile(), statement->firstToken(), last - 1);
}

// Looks at the direct members of the scope and compares identifiers only, so a function or type of
// that name counts as much as a variable. Nested scopes are not entered. A null scope, which
// headScopeOf may return, declares nothing.
bool declaresName(Scope *scope, const Identifier *id)
{
    if (!scope)
        return false;
    for (int i = 0, count = scope->memberCount(); i < count; ++i) {
        const Name *name = scope->memberAt(i)->name();
        const Identifier *memberId = name ? name->identifier() : nullptr;
        if (memberId && memberId->equalTo(id))
            return true;
    }
    return false;
}

// The scope whose names the outermost block of the node's body may not
// declare again: a function's or lambda's parameters, a for-loop's
// initializer, a condition, a handler's exception.
Scope *headScopeOf(AST *node)
{
    if (FunctionDefinitionAST *function = node->asFunctionDefinition())
        return function->symbol;
    // A lambda written without a parameter list has no declarator, and so no scope to clash with.
    if (LambdaExpressionAST *lambda = node->asLambdaExpression())
        return lambda->lambda_declarator ? lambda->lambda_declarator->symbol : nullptr;
    if (ForStatementAST *loop = node->asForStatement())
        return loop->symbol;
    if (RangeBasedForStatementAST *loop = node->asRangeBasedForStatement())
        return loop->symbol;
    if (ForeachStatementAST *loop = node->asForeachStatement())
        return loop->symbol;
    if (IfStatementAST *branch = node->asIfStatement())
        return branch->symbol;
    if (WhileStatementAST *loop = node->asWhileStatement())
        return loop->symbol;
    if (SwitchStatementAST *choice = node->asSwitchStatement())
        return choice->symbol;
    if (CatchClauseAST *handler = node->asCatchClause())
        return handler->symbol;
    // Other nodes, such as a plain block inside a block, have no head. An inner block may hide the
    // names of the outer one, so there is nothing to check.
    return nullptr;
}

// Whether the name declared in the statement's condition may live in the
// block around it: the block and its head declare no such name, and no
// unqualified use of it follows the statement, which would then read the
// moved object instead of another one.
bool isNewInBlock(const CppQuickFixInterface &interface, const QList<AST *> &path, int index,
                  CoreDeclaratorAST *core)
{
    // Only a declarator that is a plain name is accepted. For other forms id stays null and the
    // move is refused.
    DeclaratorIdAST *declaratorId = core->asDeclaratorId();
    const Identifier *id = declaratorId && declaratorId->name && declaratorId->name->name
            ? declaratorId->name->name->identifier() : nullptr;
    if (!id)
        return false;
    // Needs an index of at least 1. The caller tests that before it calls.
    CompoundStatementAST *block = path.at(index - 1)->asCompoundStatement();
    if (!block || declaresName(block->symbol, id))
        return false;
    // In "void f(int n) { if (int n = g()) ... }" the inner n is legal, but moved into the
    // outermost block of f it would redeclare the parameter. The block's own members do not show
    // this, so the node around the block is asked too.
    if (index >= 2 && declaresName(headScopeOf(path.at(index - 2)), id))
        return false;
    // The scan runs from the first token behind the statement up to, but not including, the
    // block's last token, which is the closing brace of a complete block. With a member n, "if
    // (int n = g()) {} use(n);" is refused, as use(n) would otherwise get the moved variable.
    return block->lastToken() == 0
            || !readsNameUnqualified(*interface.currentFile(), id, path.at(index)->lastToken(),
                                     block->lastToken() - 1);
}

// What a condition declares, as far as moving it in front matters: the
// object then lives to the end of the block, and a loop's object is
// assigned instead of made afresh.
enum class DeclaredKind {
    Scalar,           // arithmetic, enumeration, pointer
    TrivialClass,     // destroyed without anything the program sees
    ObjectReference,  // a reference to a non-const object, which is no temporary
    Other             // a destructor that may matter, or not known
};

// Declared ahead because this function and isTriviallyDestructible call each other. The depth
// counts the nesting across both, so a chain of types that leads back to itself ends after a few
// steps with the cautious answer.
DeclaredKind kindOfType(const FullySpecifiedType &type, Scope *scope,
                        const LookupContext &context, int depth);

// Errs on the side of false: a member or base that cannot be classified makes the class count as
// one whose destructor matters.
bool isTriviallyDestructible(const Class *klass, const LookupContext &context, int depth)
{
    if (depth > 8)
        return false;
    for (int i = 0; i < klass->memberCount(); ++i) {
        Symbol *member = klass->memberAt(i);
        // Any declared destructor is enough, even a defaulted one, since its body is not examined.
        if (member->name() && member->name()->isDestructorNameId())
            return false;
        // A class template's members depend on its arguments.
        if (member->asTemplate())
            continue;
        // Nested types, functions, statics, typedefs and friends are not part of an object, so
        // they have no say in what happens when it is destroyed. What is left are the data
        // members.
        if (!member->asDeclaration() || member->isStatic() || member->isTypedef()
                || member->isFriend() || member->type()->asFunctionType()) {
            continue;
        }
        const DeclaredKind kind = kindOfType(member->type(), member->enclosingScope(), context,
                                             depth + 1);
        if (kind != DeclaredKind::Scalar && kind != DeclaredKind::TrivialClass)
            return false;
    }
    for (int i = 0; i < klass->baseClassCount(); ++i) {
        // A base is known only by its name, so the name is wrapped in a named type and sent
        // through the same lookup as a member's type. It is resolved from the scope around the
        // class. Scalar is no valid answer here, since a base has to be a class.
        const BaseClass *base = klass->baseClassAt(i);
        const DeclaredKind kind = base->name()
                ? kindOfType(FullySpecifiedType(context.bindings()->control()->namedType(
                                 base->name())),
                             klass->enclosingScope(), context, depth + 1)
                : DeclaredKind::Other;
        if (kind != DeclaredKind::TrivialClass)
            return false;
    }
    return true;
}

DeclaredKind kindOfType(const FullySpecifiedType &type, Scope *scope,
                        const LookupContext &context, int depth)
{
    // Works from the concrete to the named: built-in kinds, arrays and class types are decided at
    // once, while a name is looked up first as a class and then as an enumeration or typedef.
    // Whatever matches none of these, a reference for example, ends as Other.
    Type *t = type.type();
    if (!t || depth > 8)
        return DeclaredKind::Other;
    if (t->isIntegerType() || t->isFloatType() || t->isPointerType()
            || t->isPointerToMemberType() || t->isEnumType()) {
        return DeclaredKind::Scalar;
    }
    if (ArrayType *array = t->asArrayType()) {
        const DeclaredKind kind = kindOfType(array->elementType(), scope, context, depth + 1);
        // An array cannot be assigned to, so it must not pass for a Scalar. For "int a[4]" the
        // element is Scalar and the array TrivialClass, which is harmless as a class member but
        // refused for the variable of a loop.
        return kind == DeclaredKind::Scalar ? DeclaredKind::TrivialClass : kind;
    }
    if (Class *klass = t->asClassType()) {
        return isTriviallyDestructible(klass, context, depth) ? DeclaredKind::TrivialClass
                                                              : DeclaredKind::Other;
    }
    NamedType *named = t->asNamedType();
    if (!named || !named->name() || !scope)
        return DeclaredKind::Other;
    // One name can be bound to several symbols. Each of them has to be a class that is no template
    // and is trivially destructible; a single one that is not decides for Other. With no symbols
    // at all the search goes on below.
    if (ClassOrNamespace *binding = context.lookupType(named->name(), scope)) {
        bool sawClass = false;
        for (Symbol *symbol : binding->symbols()) {
            // A class template's members depend on its arguments.
            const Class *klass = symbol->asClass();
            if (!klass || klass->enclosingTemplate()
                    || !isTriviallyDestructible(klass, context, depth)) {
                return DeclaredKind::Other;
            }
            sawClass = true;
        }
        if (sawClass)
            return DeclaredKind::TrivialClass;
    }
    // Typedefs are followed step by step: with "typedef int Count;" the name Count leads to int
    // and so to Scalar. The aliased type is resolved from the scope around the typedef, because
    // its names may mean something else where the typedef is used.
    for (const LookupItem &item : context.lookup(named->name(), scope)) {
        Symbol *symbol = item.declaration();
        if (symbol && symbol->asEnum())
            return DeclaredKind::Scalar;
        if (symbol && symbol->isDeclaration() && symbol->isTypedef())
            return kindOfType(symbol->type(), symbol->enclosingScope(), context, depth + 1);
    }
    return DeclaredKind::Other;
}

// The kind of the value an "auto" declaration takes from its initializer.
DeclaredKind kindOfValue(const CppQuickFixInterface &interface, ExpressionAST *initializer,
                         Scope *scope)
{
    if (!initializer)
        return DeclaredKind::Other;
    // The initializer is evaluated from its source text, with macros expanded, in the scope of the
    // condition. The bindings of the interface are reused, so names resolve as they do for the
    // other checks.
    TypeOfExpression typeOfExpression;
    typeOfExpression.init(interface.semanticInfo().doc, interface.snapshot(),
                          interface.context().bindings());
    typeOfExpression.setExpandTemplates(true);
    const QList<LookupItem> items = typeOfExpression(
                interface.currentFile()->textOf(initializer).toUtf8(), scope,
                TypeOfExpression::Preprocess);
    if (items.isEmpty())
        return DeclaredKind::Other;
    // The first result decides. Its type is resolved in the scope the result came from, where the
    // type's names are known.
    return kindOfType(items.first().type(), items.first().scope(), interface.context(), 0);
}

// The kind of the condition's declaration: from its declarator, its type
// specifiers or, for "auto", the type of its initializer. A variable to be
// assigned (a loop's) may be neither const nor a reference.
DeclaredKind kindOfCondition(const CppQuickFixInterface &interface, ConditionAST *condition,
                             bool assigned)
{
    DeclaratorAST *declarator = condition->declarator;
    bool referenceToConst = false;
    // A pointer is classified without a look at the specifiers, as the pointed-to object is not
    // affected by the move. This also lets "while (const Foo *foo = next())" through: the const
    // belongs to Foo, and foo can still be assigned. In "Foo *const foo" the const belongs to foo,
    // so a loop refuses it.
    if (PtrOperatorListAST *ops = declarator->ptr_operator_list) {
        PointerAST *pointer = ops->value ? ops->value->asPointer() : nullptr;
        if (pointer && assigned && pointer->cv_qualifier_list)
            return DeclaredKind::Other;
        if (pointer || (ops->value && ops->value->asPointerToMember()))
            return DeclaredKind::Scalar;
        // From here on only a single reference is left. A loop refuses it, because the moved
        // declaration would have no initializer and a reference cannot do without one.
        ReferenceAST *reference = ops->value ? ops->value->asReference() : nullptr;
        if (!reference || ops->next || assigned)
            return DeclaredKind::Other;
        // A "&&" is handled like a reference to const: both can bind to a temporary and keep it
        // alive, so the type referred to has to be examined.
        referenceToConst = tokenKind(interface, reference->reference_token) != T_AMPER;
    }
    const CppRefactoringFilePtr file = interface.currentFile();
    Scope *scope = file->scopeAt(condition->firstToken());
    const LookupContext &context = interface.context();
    DeclaredKind kind = DeclaredKind::Other;
    bool primitive = false;
    // The specifiers may come in any order and number, so the loop gathers what they say and the
    // verdict follows after it. An unfamiliar specifier ends it at once with Other.
    for (SpecifierListAST *it = condition->type_specifier_list; it; it = it->next) {
        SpecifierAST *specifier = it->value;
        if (SimpleSpecifierAST *simple = specifier ? specifier->asSimpleSpecifier() : nullptr) {
            const Token &token = tokenAt(interface, simple->specifier_token);
            if (token.kind == T_CONST || token.kind == T_VOLATILE) {
                // A const variable could not be assigned in the loop's condition. Without a loop
                // the qualifier matters only for a reference, which may then hold a temporary.
                if (assigned)
                    return DeclaredKind::Other;
                referenceToConst = true;
            } else if (token.kind == T_AUTO) {
                kind = kindOfValue(interface, declarator->initializer, scope);
            } else if (token.isPrimitiveType() || token.kind == T_SIGNED
                       || token.kind == T_UNSIGNED || token.kind == T_SHORT
                       || token.kind == T_LONG) {
                // Kept apart from kind, as a built-in type can take several tokens, "unsigned
                // long" for one.
                primitive = true;
            } else {
                return DeclaredKind::Other;
            }
        } else if (NamedTypeSpecifierAST *named = specifier ? specifier->asNamedTypeSpecifier()
                                                            : nullptr) {
            if (!named->name || !named->name->name)
                return DeclaredKind::Other;
            kind = kindOfType(FullySpecifiedType(context.bindings()->control()->namedType(
                                  named->name->name)),
                              scope, context, 0);
        } else {
            return DeclaredKind::Other;
        }
    }
    if (primitive)
        kind = DeclaredKind::Scalar;
    // Pointers have returned further up, so a declarator with an operator is a reference here. One
    // to a non-const object keeps nothing alive, and its type does not matter. For "const Foo &foo
    // = make()" the kind of Foo is returned instead, as the temporary's destructor would run later
    // after the move.
    if (declarator->ptr_operator_list && !referenceToConst)
        return DeclaredKind::ObjectReference;
    return kind;
}

// Walks the path outward to the statement whose declared name is under the
// cursor. A declarator lacking what the operation needs ends the walk.
template <typename Op, typename Statement>
void matchDeclarationMover(const CppQuickFixInterface &interface, QuickFixOperations &result,
                           Statement *(AST::*cast)(), bool loop)
{
    const QList<AST *> &path = interface.path();
    // The operation is created before anything matches because it owns the pattern that is matched
    // against. The unique_ptr deletes it on the returns that offer nothing.
    auto op = std::make_unique<Op>(interface);

    for (int index = path.size() - 1; index != -1; --index) {
        Statement *statement = (path.at(index)->*cast)();
        if (!statement)
            continue;
        // A failed attempt can leave the pattern partly filled, hence the fresh nodes before the
        // next statement is tried. "if (x)" fails here, since its condition is an expression and
        // declares nothing.
        if (!statement->match(op->pattern, &op->matcher) || !op->condition->declarator) {
            op->rebuildPattern();
            continue;
        }
        DeclaratorAST *declarator = op->condition->declarator;
        op->core = declarator->core_declarator;
        if (!op->core)
            return;
        // The loop keeps "foo = next()" from its condition, so both the "=" and the value have to
        // be there.
        if (loop && (!declarator->assign_token || !declarator->initializer))
            return;
        if (interface.isCursorOn(op->core)) {
            // The declaration needs a block to stand in: in front of an
            // else's if or a loop's body it would be the branch itself, and
            // beside a case label a jump to the next one would cross it.
            if (index == 0 || !path.at(index - 1)->asCompoundStatement()
                    || !isEditableUpTo(interface, statement, op->condition)
                    || !isNewInBlock(interface, path, index, op->core)) {
                return;
            }
            // Moved out, an object lives to the end of the block (a shared
            // pointer keeps its object, a guard its lock), and a loop's is
            // assigned a value that is tested against 0.
            const DeclaredKind kind = kindOfCondition(interface, op->condition, loop);
            // The loop needs a plain value, as the result is assigned on each round and compared
            // with 0. An if moves the whole declaration, so a trivially destroyed class or a
            // reference to an existing object will do as well.
            if (loop ? kind != DeclaredKind::Scalar : kind == DeclaredKind::Other)
                return;
            // The index in the path serves as priority, so a more deeply nested statement gets the
            // higher number.
            op->setPriority(index);
            result.append(QuickFixOperation::Ptr(op.release()));
            return;
        }
        // The statement matched but the cursor is not on its name, for example somewhere in the
        // body. An enclosing statement may still fit.
        op->rebuildPattern();
    }
}

// Splits an if at one operator of its condition. "if (a && b) x;" becomes an if inside an if,
// while "if (a || b) x;" gets a second branch with a copy of x. The match() function admits only
// these two operators, so whatever is not && is treated as ||.
class SplitIfStatementOp : public CppQuickFixOperation
{
public:
    SplitIfStatementOp(const CppQuickFixInterface &interface, int priority,
                       IfStatementAST *pattern, BinaryExpressionAST *condition)
        : CppQuickFixOperation(interface, priority)
        , m_pattern(pattern)
        , m_condition(condition)
    {
        setDescription(quickFixText("Split if Statement"));
    }

    void perform() override
    {
        CppRefactoringChanges refactoring(snapshot());
        CppRefactoringFilePtr currentFile = requestFile(refactoring, *this);

        const Token binaryToken = currentFile->tokenAt(m_condition->operator_token);
        if (binaryToken.kind == T_AMPER_AMPER)
            splitAndCondition(currentFile);
        else
            splitOrCondition(currentFile);
    }

private:
    void splitAndCondition(const CppRefactoringFilePtr &currentFile) const
    {
        ChangeSet changes;

        // The edits at startPos build the outer "if (a) {" in front of the old statement. What
        // remains of that, "if (b) x;", becomes the inner one, and its own closing parenthesis and
        // body stay untouched.
        const int startPos = currentFile->startOf(m_pattern);
        changes.insert(startPos, QLatin1String("if ("));
        changes.move(currentFile->range(m_condition->left_expression), startPos);
        changes.insert(startPos, QLatin1String(") {\n"));

        const int lExprEnd = currentFile->endOf(m_condition->left_expression);
        // Drops just the operator and the blanks around it. For "a && b && c" split at the first
        // &&, the left operand is a and the right one b, so the inner condition keeps "b && c".
        changes.remove(lExprEnd, currentFile->startOf(m_condition->right_expression));
        changes.insert(currentFile->endOf(m_pattern), QLatin1String("\n}"));

        currentFile->setChangeSet(changes);
        currentFile->appendIndentRange(currentFile->range(m_pattern));
        currentFile->apply();
    }

    void splitOrCondition(const CppRefactoringFilePtr &currentFile) const
    {
        ChangeSet changes;

        StatementAST *ifTrueStatement = m_pattern->statement;
        CompoundStatementAST *compoundStatement = ifTrueStatement->asCompoundStatement();

        // The edits at insertPos are recorded in reading order. From "if (a || b) x;" they make
        // "if (a) x;", a line break and "else if (b) x;". An else that was there already then
        // follows the new if, so it still runs only when both a and b are false.
        int insertPos = currentFile->endOf(ifTrueStatement);
        if (compoundStatement)
            changes.insert(insertPos, QLatin1String(" "));
        else
            changes.insert(insertPos, QLatin1String("\n"));
        changes.insert(insertPos, QLatin1String("else if ("));

        const int rExprStart = currentFile->startOf(m_condition->right_expression);
        // Moves everything up to the closing parenthesis and not just the right operand. In "a ||
        // b || c" split at the first operator the right operand is only b, and "|| c" has to go
        // along with it.
        changes.move(rExprStart, currentFile->startOf(m_pattern->close_paren_token), insertPos);
        changes.insert(insertPos, QLatin1String(")"));

        const int rParenEnd = currentFile->endOf(m_pattern->close_paren_token);
        // The copy starts directly behind the parenthesis, so the blank or line break in front of
        // the body is taken over with it.
        changes.copy(rParenEnd, currentFile->endOf(ifTrueStatement), insertPos);

        const int lExprEnd = currentFile->endOf(m_condition->left_expression);
        changes.remove(lExprEnd, currentFile->startOf(m_condition->right_expression));

        currentFile->setChangeSet(changes);
        currentFile->appendIndentRange(currentFile->range(m_pattern));
        currentFile->apply();
    }

    // Both nodes belong to the AST the match ran on. The operation does not own them, and they
    // have to be alive when perform() runs.
    IfStatementAST *m_pattern;
    BinaryExpressionAST *m_condition;
};

// Puts braces around the single statement it is given. "if (a)" with "x;" on the next line becomes
// "if (a) {", "x;" and "}" on three lines.
class AddBracesToIfOp : public CppQuickFixOperation
{
public:
    AddBracesToIfOp(const CppQuickFixInterface &interface, int priority,
                    const StatementAST *statement)
        : CppQuickFixOperation(interface, priority)
        , m_statement(statement)
    {
        setDescription(quickFixText("Add Curly Braces"));
    }

    void perform() override
    {
        CppRefactoringChanges refactoring(snapshot());
        CppRefactoringFilePtr currentFile = requestFile(refactoring, *this);

        ChangeSet changes;

        // The opening brace follows the token in front of the statement, the closing parenthesis
        // of the if, and not the statement itself. That keeps it on the line of the if.
        const int start = currentFile->endOf(m_statement->firstToken() - 1);
        changes.insert(start, QLatin1String(" {"));

        const int end = currentFile->endOf(m_statement->lastToken() - 1);
        changes.insert(end, QLatin1String("\n}"));

        currentFile->setChangeSet(changes);
        currentFile->appendIndentRange(ChangeSet::Range(start, end));
        currentFile->apply();
    }

private:
    const StatementAST *m_statement;
};

// Rewrites the head of a for loop in up to two independent ways. "for (int i = 0; i < v.size();
// i++)" becomes "for (int i = 0, total = v.size(); i < total; ++i)" when both apply.
class OptimizeForLoopOperation : public CppQuickFixOperation
{
public:
    OptimizeForLoopOperation(const CppQuickFixInterface &interface, const ForStatementAST *forAst,
                             bool optimizePostcrement, const ExpressionAST *expression,
                             const FullySpecifiedType &type)
        : CppQuickFixOperation(interface)
        , m_forAst(forAst)
        , m_optimizePostcrement(optimizePostcrement)
        , m_expression(expression)
        , m_type(type)
    {
        setDescription(quickFixText("Optimize for-Loop"));
    }

    void perform() override
    {
        ORB_ASSERT(m_forAst, return);

        CppRefactoringChanges refactoring(snapshot());
        CppRefactoringFilePtr file = requestFile(refactoring, *this);
        ChangeSet change;

        // i++ becomes ++i.
        if (m_optimizePostcrement && m_forAst->expression) {
            PostIncrDecrAST *incrdecr = m_forAst->expression->asPostIncrDecr();
            if (incrdecr && incrdecr->base_expression && incrdecr->incr_decr_token) {
                // Swaps the texts of operand and operator, so "i" and "++" trade places; "--"
                // works the same way.
                change.flip(file->range(incrdecr->base_expression),
                            file->range(incrdecr->incr_decr_token));
            }
        }

        // Hoist the bound into a variable of the loop's initializer.
        int renamePos = -1;
        if (m_expression) {
            const QString varName = freeVariableName(file);
            // The initializer's range includes its semicolon, so one position before the end is
            // right in front of it. A length of 1 therefore means an empty initializer, which
            // needs a full declaration with a type; otherwise the variable joins the existing one
            // after a comma.
            const int insertPos = file->endOf(m_forAst->initializer) - 1;
            if (file->textOf(m_forAst->initializer).length() == 1) {
                const Overview oo = CppCodeStyleSettings::overviewForProjectCodeStyle();
                const QString typeAndName = oo.prettyType(m_type, varName);
                renamePos = insertPos + typeAndName.length();
                change.insert(insertPos, typeAndName + QLatin1String(" = ")
                                             + file->textOf(m_expression));
            } else {
                change.insert(insertPos, QLatin1String(", ") + varName + QLatin1String(" = ")
                                             + file->textOf(m_expression));
                // The position directly behind the new name. In "int i = 0;" counted from 0 the
                // end is 10 and the text goes in at 9; ", total" is 7 long and ends at 16, which
                // is 10 + 1 + 5. The other edits lie further back and do not shift it.
                renamePos = file->endOf(m_forAst->initializer) + 1 + varName.length();
            }

            change.replace(file->startOf(m_expression), file->endOf(m_expression), varName);
        }

        file->setChangeSet(change);
        file->apply();

        // Let the user pick a better name right away.
        CppEditorWidget *widget = editor();
        // This has to wait until the edits are applied, as renamePos counts in the new text.
        // Without an editor the default name simply stays.
        if (renamePos != -1 && widget) {
            QTextCursor c = file->cursor();
            c.setPosition(renamePos);
            widget->setTextCursor(c);
            widget->renameSymbolUnderCursor();
            c.select(QTextCursor::WordUnderCursor);
            widget->setTextCursor(c);
        }
    }

private:
    // "total", then "totalX", "totalXX" and so on: the first that no
    // declarator of the initializer declares, the loop does not mention and
    // no lookup from the loop's scope finds, so nothing is shadowed.
    QString freeVariableName(const CppRefactoringFilePtr &file) const
    {
        // The initializer is used without a null check. That holds because match() hands over a
        // bound to hoist only for a loop that has an initializer.
        QList<QByteArray> declared;
        if (DeclarationStatementAST *ds = m_forAst->initializer->asDeclarationStatement()) {
            if (ds->declaration) {
                if (SimpleDeclarationAST *sdecl = ds->declaration->asSimpleDeclaration()) {
                    for (DeclaratorListAST *it = sdecl->declarator_list; it; it = it->next) {
                        if (it->value && it->value->core_declarator)
                            declared << file->textOf(it->value->core_declarator).toUtf8();
                    }
                }
            }
        }

        // The lookup below does not find names it cannot resolve or those declared deeper in the
        // body. Collecting every identifier token of the loop covers these, at the price of also
        // avoiding member names.
        QSet<QByteArray> mentioned;
        const TranslationUnit *unit = semanticInfo().doc->translationUnit();
        for (unsigned i = m_forAst->firstToken(); i < m_forAst->lastToken(); ++i) {
            const Token &tk = unit->tokenAt(i);
            if (tk.kind == T_IDENTIFIER && tk.literal)
                mentioned.insert(QByteArray(tk.literal->chars(), int(tk.literal->size())));
        }

        TypeOfExpression typeOfExpression;
        typeOfExpression.init(semanticInfo().doc, snapshot(), context().bindings());
        Scope *scope = file->scopeAt(m_forAst->firstToken());

        QByteArray name("total");
        // Each round makes the name longer, so it leaves the finite sets of declared and mentioned
        // names behind. A lookup that finds something rules the name out, whatever it denotes.
        while (declared.contains(name) || mentioned.contains(name)
               || !typeOfExpression(name, scope).isEmpty()) {
            name.append('X');
        }
        return QString::fromUtf8(name);
    }

    const ForStatementAST *m_forAst;
    const bool m_optimizePostcrement;
    // Null when the bound is not to be hoisted; m_type is then not used.
    const ExpressionAST *m_expression;
    const FullySpecifiedType m_type;
};

} // namespace

// Checks the tokens from first up to, but not including, last. A name after ".", "->" or "::" is
// taken from a given object or scope and would not be captured by a new local variable, so "p->n"
// does not count as a use of n. Any other occurrence does, even a declaration of the same name,
// which makes the answer cautious.
bool readsNameUnqualified(const CppRefactoringFile &file, const Identifier *id, unsigned first,
                          unsigned last)
{
    for (unsigned i = first; i < last; ++i) {
        const Token &token = file.tokenAt(i);
        if (token.kind != T_IDENTIFIER || !token.literal || !token.literal->equalTo(id))
            continue;
        // The very first token has nothing in front of it, and i - 1 would wrap around.
        const int before = i > 0 ? file.tokenAt(i - 1).kind : int(T_EOF_SYMBOL);
        if (before != T_DOT && before != T_ARROW && before != T_COLON_COLON)
            return true;
    }
    return false;
}

void MoveDeclarationOutOfIf::match(const CppQuickFixInterface &interface, QuickFixOperations &result)
{
    // Passing false allows a declaration to be moved with its initializer in whatever form it is
    // written, as the text is taken over whole.
    matchDeclarationMover<MoveDeclarationOutOfIfOp>(interface, result, &AST::asIfStatement, false);
}

void MoveDeclarationOutOfWhile::match(const CppQuickFixInterface &interface,
                                      QuickFixOperations &result)
{
    // "while (Foo *p)" leaves nothing to test against 0.
    matchDeclarationMover<MoveDeclarationOutOfWhileOp>(interface, result,
                                                       &AST::asWhileStatement, true);
}

void SplitIfStatement::match(const CppQuickFixInterface &interface, QuickFixOperations &result)
{
    IfStatementAST *pattern = nullptr;
    const QList<AST *> &path = interface.path();

    // Searches outward for the innermost if. The second loop then goes back inward from there,
    // along the operators of its condition.
    int index = path.size() - 1;
    for (; index != -1; --index) {
        AST *node = path.at(index);
        if (IfStatementAST *stmt = node->asIfStatement()) {
            pattern = stmt;
            break;
        }
    }

    if (!pattern || !pattern->statement)
        return;

    int splitKind = 0;
    // Each node between the if and the operator under the cursor has to be a binary expression.
    // With the cursor in the body the first step already meets something else, and nothing is
    // offered.
    for (++index; index < path.size(); ++index) {
        BinaryExpressionAST *condition = path.at(index)->asBinaryExpression();
        if (!condition)
            return;

        const int binaryOp = tokenKind(interface, condition->operator_token);
        if (splitKind == 0) {
            splitKind = binaryOp;
            if (splitKind == T_AMPER_AMPER) {
                // "if (a && b) x; else y;" has no nested form with one else.
                if (pattern->else_statement)
                    return;
            } else if (splitKind != T_PIPE_PIPE) {
                return;
            }
        } else if (splitKind != binaryOp) {
            // A mixed chain cannot be split at an inner operator. In "a && b || c" the outer || is
            // met first, so a cursor on && ends here: nesting on a would lose the case where only
            // c is true.
            return;
        }

        if (interface.isCursorOn(condition->operator_token)) {
            // Error recovery can leave an operand out.
            if (!condition->left_expression || !condition->right_expression)
                return;
            // The edits touch the head of the if and the end of its body, and for || the body is
            // copied too. Both parts therefore have to be plain text in the file.
            if (!isEditableUpTo(interface, pattern, pattern->condition)
                    || !hasWrittenEnds(interface, pattern->statement)) {
                return;
            }
            result.append(QuickFixOperation::Ptr(
                new SplitIfStatementOp(interface, index, pattern, condition)));
            return;
        }
    }
}

void AddBracesToIf::match(const CppQuickFixInterface &interface, QuickFixOperations &result)
{
    const QList<AST *> &path = interface.path();

    // The cursor on the "if" itself.
    int index = path.size() - 1;
    // Reads the last node of the path right away, so the path must not be empty. This case is
    // separate from the loop below because a cursor on the keyword is not inside the statement
    // that gets the braces.
    IfStatementAST *ifStatement = path.at(index)->asIfStatement();
    if (ifStatement && interface.isCursorOn(ifStatement->if_token) && ifStatement->statement
        && !ifStatement->statement->asCompoundStatement()
        && !tokenAt(interface, ifStatement->if_token).fromExpansion
        && hasWrittenEnds(interface, ifStatement->statement)) {
        result.append(QuickFixOperation::Ptr(
            new AddBracesToIfOp(interface, index, ifStatement->statement)));
        return;
    }

    // The cursor on the then-statement of an enclosing "if".
    for (; index != -1; --index) {
        // Goes outward until an if fits. One whose body has braces already, or comes from a macro,
        // does not end the search, so an if further out can still be offered.
        IfStatementAST *ifStatement = path.at(index)->asIfStatement();
        if (ifStatement && ifStatement->statement
            && interface.isCursorOn(ifStatement->statement)
            && !ifStatement->statement->asCompoundStatement()
            && !tokenAt(interface, ifStatement->if_token).fromExpansion
            && hasWrittenEnds(interface, ifStatement->statement)) {
            result.append(QuickFixOperation::Ptr(
                new AddBracesToIfOp(interface, index, ifStatement->statement)));
            return;
        }
    }
}

void OptimizeForLoop::match(const CppQuickFixInterface &interface, QuickFixOperations &result)
{
    const QList<AST *> path = interface.path();
    // Only the innermost node counts: with the cursor on something nested in the loop, the path
    // ends in another node and nothing is offered.
    ForStatementAST *forAst = path.last()->asForStatement();
    if (!forAst || !interface.isCursorOn(forAst))
        return;
    // The loop's head is rewritten in place.
    if (forAst->close_paren_token <= forAst->for_token
            || !isEditableInPlace(interface, forAst->for_token, forAst->close_paren_token)) {
        return;
    }

    const CppRefactoringFilePtr file = interface.currentFile();
    bool optimizePostcrement = false;
    if (forAst->expression) {
        if (PostIncrDecrAST *incrdecr = forAst->expression->asPostIncrDecr()) {
            const Token t = file->tokenAt(incrdecr->incr_decr_token);
            if (t.kind == T_PLUS_PLUS || t.kind == T_MINUS_MINUS)
                optimizePostcrement = true;
        }
    }

    // A bound worth hoisting: neither a literal nor a plain or negated name.
    bool optimizeCondition = false;
    FullySpecifiedType conditionType;
    ExpressionAST *conditionExpression = nullptr;
    if (forAst->initializer && forAst->condition) {
        BinaryExpressionAST *binary = forAst->condition->asBinaryExpression();
        if (binary && binary->left_expression && binary->right_expression) {
            // The name may stand on either side: "i < v.size()" has its bound on the right,
            // "v.size() > i" on the left. If both sides are names, the bound is itself a plain
            // name and is rejected below.
            IdExpressionAST *conditionId = binary->left_expression->asIdExpression();
            if (conditionId) {
                conditionExpression = binary->right_expression;
            } else {
                conditionId = binary->right_expression->asIdExpression();
                conditionExpression = binary->left_expression;
            }

            if (conditionId && conditionExpression
                && !(conditionExpression->asNumericLiteral()
                     || conditionExpression->asStringLiteral()
                     || conditionExpression->asIdExpression()
                     || conditionExpression->asUnaryExpression())) {
                // Stays invalid unless the initializer is a simple declaration whose first
                // declarator is plain. A valid conditionType then cannot equal it, which leaves
                // only the empty initializer as a way to hoist.
                FullySpecifiedType initializerType;
                if (DeclarationStatementAST *stmt = forAst->initializer->asDeclarationStatement()) {
                    if (stmt->declaration) {
                        if (SimpleDeclarationAST *decl = stmt->declaration->asSimpleDeclaration()) {
                            // "int *p = a, total = ..." would not make total a pointer.
                            DeclaratorAST *first = decl->declarator_list
                                    ? decl->declarator_list->value : nullptr;
                            const bool plainFirst = first && !first->ptr_operator_list
                                    && !first->postfix_declarator_list;
                            if (decl->symbols && plainFirst) {
                                if (Symbol *symbol = decl->symbols->value)
                                    initializerType = symbol->type();
                            }
                        }
                    }
                }

                TypeOfExpression typeOfExpression;
                typeOfExpression.init(interface.semanticInfo().doc, interface.snapshot(),
                                      interface.context().bindings());
                typeOfExpression.setExpandTemplates(true);
                Scope *scope = file->scopeAt(conditionId->firstToken());
                // The type comes from the name in the comparison and not from the bound. With "int
                // i" and "i < v.size()" the new variable is an int too, and so fits into the
                // declaration of i.
                const QList<LookupItem> conditionItems = typeOfExpression(
                            conditionId, interface.semanticInfo().doc, scope);
                if (!conditionItems.isEmpty())
                    conditionType = conditionItems.first().type();

                // An empty initializer takes a declaration of its own, so any known type will do.
                // Otherwise the variable shares the type written for the first declarator, and the
                // two must be equal. The test for ";" has to agree with the length check in
                // perform().
                if (conditionType.isValid()
                    && (file->textOf(forAst->initializer) == QLatin1String(";")
                        || initializerType == conditionType)) {
                    optimizeCondition = true;
                }
            }
        }
    }

    if (optimizePostcrement || optimizeCondition) {
        result.append(QuickFixOperation::Ptr(new OptimizeForLoopOperation(
            interface, forAst, optimizePostcrement,
            optimizeCondition ? conditionExpression : nullptr, conditionType)));
    }
}

} // namespace CppEditor::Internal

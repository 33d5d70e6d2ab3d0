/*
 * Checks that cloning a syntax tree into another memory pool gives a complete and independent
 * copy. The tests build small trees by hand with chosen token numbers, clone them and compare
 * tokens, list cells and node addresses; one parses real source instead. Tokens and the shape of
 * the tree must carry over, while the slots that binding fills must come out null. Long chains and
 * deep nesting check that nothing is cut off, and the last test reads the copy after its source
 * pool has been reset or destroyed. Token numbers count up in source order, so a lost or swapped
 * field shows as a wrong number.
 */
#include <cplusplus/ast.h>
#include <cplusplus/control.h>
#include <cplusplus/memorypool.h>
#include <cplusplus/translationunit.h>

#include <testlib/astbuilder.h>

#include <QtTest>

#include <cstring>
#include <memory>
#include <vector>

using namespace CPlusPlus;
using namespace TestLib;

// Lets a node pointer travel through a test data column, which stores its values as QVariant.
Q_DECLARE_METATYPE(CPlusPlus::AST *)

namespace {

// Counts cells, not values: a list of 5, null and 7 has length 3, and a null list has length 0.
template <typename T>
int count(const List<T> *list)
{
    int cells = 0;
    for (; list; list = list->next)
        ++cells;
    return cells;
}

// Stand-ins for what the binding pass stores; only their being non-null matters.
template <typename T>
T *fakeSlot()
{
    // Each type gets its own static byte, whose address serves as a non-null pointer. Nothing may
    // read through it, as no real object of that type is there.
    static char storage;
    return reinterpret_cast<T *>(&storage);
}

// Bytes taken from the pool's current block by what `make` allocates, found
// from the distance between two one-byte markers.
template <typename Make>
ptrdiff_t bytesAllocated(MemoryPool *pool, Make make)
{
    // A one-byte marker takes up 8 bytes because the pool rounds sizes up. With the first marker
    // at offset 0, a 24-byte node fills 8 to 31 and the second lands at 32, giving 32 - 0 - 8 =
    // 24. This holds only while everything fits in one block, so callers use a fresh pool.
    auto before = static_cast<char *>(pool->allocate(1));
    make();
    auto after = static_cast<char *>(pool->allocate(1));
    return after - before - 8;
}

// A call with an identifier callee and the arguments 5, null and 7.
CallAST *callExpression(MemoryPool *pool)
{
    auto call = new (pool) CallAST;
    auto callee = new (pool) IdExpressionAST;
    callee->name = simpleName(pool, 3);
    call->base_expression = callee;
    call->open_paren_token = 4;
    // The null in the middle is deliberate: a copy that skipped it would shorten the list, and one
    // that stopped at it would lose 7.
    call->argument_list = astList<ExpressionAST *>(
        pool, {numericLiteral(pool, 5), nullptr, numericLiteral(pool, 7)});
    call->close_paren_token = 8;
    return call;
}

// Holds the values callExpression() puts in, so the two have to change together. The check macros
// return on failure, which is why this returns nothing; the caller then carries on after the call.
void checkCallCopy(const CallAST *copy)
{
    QVERIFY(copy);
    QCOMPARE(copy->open_paren_token, 4u);
    QCOMPARE(copy->close_paren_token, 8u);
    QVERIFY(copy->base_expression->asIdExpression());
    QCOMPARE(copy->base_expression->asIdExpression()->name->asSimpleName()->identifier_token, 3u);
    QCOMPARE(count(copy->argument_list), 3);
    QCOMPARE(copy->argument_list->value->asNumericLiteral()->literal_token, 5u);
    QVERIFY(!copy->argument_list->next->value);
    QCOMPARE(copy->argument_list->next->next->value->asNumericLiteral()->literal_token, 7u);
    QCOMPARE(copy->firstToken(), 3u);
    // The last token is exclusive: the closing parenthesis is 8, so the node ends at 9.
    QCOMPARE(copy->lastToken(), 9u);
}

// Follows the single operand of unary, parenthesised and right-nested
// assignment expressions down to the innermost one; `depth` counts the steps.
ExpressionAST *innermostOperand(ExpressionAST *expression, int *depth)
{
    *depth = 0;
    while (expression) {
        ExpressionAST *next = nullptr;
        // Only these three kinds are followed, and a binary expression only to its right, so a
        // left-leaning chain would count as a single step.
        if (UnaryExpressionAST *unary = expression->asUnaryExpression())
            next = unary->expression;
        else if (NestedExpressionAST *nested = expression->asNestedExpression())
            next = nested->expression;
        else if (BinaryExpressionAST *binary = expression->asBinaryExpression())
            next = binary->right_expression;
        // A missing operand ends the walk at the node that lacks it. A truncated copy therefore
        // yields an operator or parenthesis node, and the callers' checks on the type of the
        // result fail.
        if (!next)
            return expression;
        expression = next;
        ++*depth;
    }
    // Reached only when the expression passed in was null.
    return nullptr;
}

} // namespace

class tst_AstClone : public QObject
{
    Q_OBJECT

private slots:
    void nullCellsAreKept();
    void slotsStayNull();
    void leafIsOneNode_data();
    void leafIsOneNode();
    void freshNodesInWalkOrder();
    void stringChain();
    void longChainsAreCopiedWhole();
    void deepNestingIsCopiedWhole_data();
    void deepNestingIsCopiedWhole();
    void expressionStatementKeepsDeepNesting();
    void outlivesTheSourcePool_data();
    void outlivesTheSourcePool();

private:
    // Owns the nodes built in leafIsOneNode_data(). They are used after that function has
    // returned, so a local pool there would leave the rows with dangling pointers.
    MemoryPool m_source;
};

void tst_AstClone::nullCellsAreKept()
{
    MemoryPool source;
    MemoryPool target;
    auto first = new (&source) EmptyDeclarationAST;
    first->semicolon_token = 2;
    auto third = new (&source) EmptyDeclarationAST;
    third->semicolon_token = 3;
    auto unit = new (&source) TranslationUnitAST;
    unit->declaration_list = astList<DeclarationAST *>(&source, {first, nullptr, third});

    TranslationUnitAST *copy = unit->clone(&target);

    QCOMPARE(count(copy->declaration_list), 3);
    const DeclarationListAST *cell = copy->declaration_list;
    QCOMPARE(cell->value->asEmptyDeclaration()->semicolon_token, 2u);
    QVERIFY(!cell->next->value);
    QCOMPARE(cell->next->next->value->asEmptyDeclaration()->semicolon_token, 3u);

    // A list that is null from the start must stay null and not turn into an empty cell.
    auto empty = new (&source) TranslationUnitAST;
    QVERIFY(!empty->clone(&target)->declaration_list);
}

void tst_AstClone::slotsStayNull()
{
    MemoryPool source;
    MemoryPool target;
    auto classSpecifier = new (&source) ClassSpecifierAST;
    classSpecifier->class_key_token = 1;
    SimpleNameAST *className = simpleName(&source, 2);
    // The name, base, symbol list and class slots are filled in the source, so that finding them
    // null in the copy proves they were left out and not merely unset before.
    className->name = fakeSlot<const Name>();
    classSpecifier->name = className;
    classSpecifier->final_token = 3;
    classSpecifier->colon_token = 4;
    auto base = new (&source) BaseSpecifierAST;
    base->access_specifier_token = 5;
    base->name = simpleName(&source, 6);
    base->symbol = fakeSlot<BaseClass>();
    classSpecifier->base_clause_list = astList<BaseSpecifierAST *>(&source, {base});
    classSpecifier->ellipsis_token = 7;
    classSpecifier->open_brace_token = 8;
    auto member = new (&source) SimpleDeclarationAST;
    member->semicolon_token = 9;
    member->symbols = astList<Symbol *>(&source, {fakeSlot<Symbol>()});
    classSpecifier->member_specifier_list = astList<DeclarationAST *>(&source, {member});
    classSpecifier->close_brace_token = 10;
    classSpecifier->symbol = fakeSlot<Class>();

    ClassSpecifierAST *copy = classSpecifier->clone(&target);

    QCOMPARE(copy->class_key_token, 1u);
    QCOMPARE(copy->final_token, 3u);
    QCOMPARE(copy->colon_token, 4u);
    QCOMPARE(copy->ellipsis_token, 7u);
    QCOMPARE(copy->open_brace_token, 8u);
    QCOMPARE(copy->close_brace_token, 10u);
    QVERIFY(!copy->symbol);
    QCOMPARE(copy->name->asSimpleName()->identifier_token, 2u);
    QVERIFY(!copy->name->name);
    BaseSpecifierAST *baseCopy = copy->base_clause_list->value;
    QCOMPARE(baseCopy->access_specifier_token, 5u);
    QCOMPARE(baseCopy->name->asSimpleName()->identifier_token, 6u);
    QVERIFY(!baseCopy->symbol);
    SimpleDeclarationAST *memberCopy = copy->member_specifier_list->value->asSimpleDeclaration();
    QVERIFY(memberCopy);
    QCOMPARE(memberCopy->semicolon_token, 9u);
    // The whole list has to be missing, not just its values: symbols belong to binding, unlike the
    // declaration lists, which are copied cell by cell.
    QVERIFY(!memberCopy->symbols);

    // The source keeps what binding gave it.
    QVERIFY(classSpecifier->symbol);
    QVERIFY(className->name);
    QVERIFY(member->symbols);
}

void tst_AstClone::leafIsOneNode_data()
{
    QTest::addColumn<AST *>("node");
    QTest::addColumn<int>("size");

    MemoryPool *pool = &m_source;
    QTest::newRow("numeric-literal")
        << static_cast<AST *>(numericLiteral(pool, 4)) << int(sizeof(NumericLiteralAST));
    QTest::newRow("simple-name")
        << static_cast<AST *>(simpleName(pool, 4)) << int(sizeof(SimpleNameAST));
    // The statement has tokens but no condition or branches, so its copy must still take only one
    // node's worth of memory.
    auto ifStatement = new (pool) IfStatementAST;
    ifStatement->if_token = 4;
    ifStatement->else_token = 9;
    QTest::newRow("if-without-children")
        << static_cast<AST *>(ifStatement) << int(sizeof(IfStatementAST));
}

void tst_AstClone::leafIsOneNode()
{
    QFETCH(AST *, node);
    QFETCH(int, size);

    // A fresh pool for each row keeps the markers and the copy inside one block, as
    // bytesAllocated() needs.
    MemoryPool target;
    AST *copy = nullptr;
    const ptrdiff_t bytes = bytesAllocated(&target, [&] { copy = node->clone(&target); });

    // Sizes are rounded up to a multiple of 8, as the pool does: 20 gives 27 & ~7 = 24. Any extra
    // node or cell would make the distance larger.
    QCOMPARE(bytes, ptrdiff_t((size + 7) & ~7));
    QCOMPARE(copy->firstToken(), 4u);
    QCOMPARE(copy->lastToken(), node->lastToken());
}

// Every node and cell of the copy is new, and each node comes before its
// children and each cell before its value.
void tst_AstClone::freshNodesInWalkOrder()
{
    MemoryPool source;
    MemoryPool target;
    CallAST *call = callExpression(&source);

    CallAST *copy = call->clone(&target);

    checkCallCopy(copy);
    // Lists the addresses in the order the copy is expected to allocate them: parent before child,
    // cell before value. The second argument is null, so its cell is listed without a value.
    const auto walkOf = [](const CallAST *root) {
        const ExpressionListAST *cell = root->argument_list;
        return std::vector<const void *>{root,
                                         root->base_expression,
                                         root->base_expression->asIdExpression()->name,
                                         cell,
                                         cell->value,
                                         cell->next,
                                         cell->next->next,
                                         cell->next->next->value};
    };
    const std::vector<const void *> walk = walkOf(copy);
    const std::vector<const void *> sourceWalk = walkOf(call);
    for (size_t i = 0; i < walk.size(); ++i) {
        QVERIFY2(walk[i] != sourceWalk[i], qPrintable(QString::number(i)));
        // Comparing addresses shows allocation order only because the pool hands out rising
        // addresses within a block, and this tree is small enough for one.
        if (i > 0)
            QVERIFY2(walk[i - 1] < walk[i], qPrintable(QString::number(i)));
    }
}

void tst_AstClone::stringChain()
{
    MemoryPool source;
    MemoryPool target;
    // The qualifier is needed because this test has the same name as the helper and would hide it.
    StringLiteralAST *head = TestLib::stringChain(&source, {3, 4, 5});

    StringLiteralAST *copy = head->clone(&target);

    unsigned expected = 3;
    const StringLiteralAST *original = head;
    for (const StringLiteralAST *literal = copy; literal; literal = literal->next) {
        QVERIFY(literal != original);
        QCOMPARE(literal->literal_token, expected++);
        original = original->next;
    }
    // The loop raises the number once per literal, from 3 up to 6, so this proves that exactly
    // three were copied.
    QCOMPARE(expected, 6u);
    QCOMPARE(copy->firstToken(), 3u);
    QCOMPARE(copy->lastToken(), 6u);
}

// Chains the parser reads in a loop are copied whole, past the walks' depth
// limit: a left-leaning operator chain, a run of adjacent literals and a
// postfix chain.
void tst_AstClone::longChainsAreCopiedWhole()
{
    // One length serves all three chains; each is built in a loop and walked in a loop, so the
    // test itself needs no deep recursion.
    const unsigned length = 3000;
    MemoryPool source;
    MemoryPool target;

    // «1 + 2 + ... », operator tokens 10001 and up from the innermost.
    ExpressionAST *chain = numericLiteral(&source, 1);
    // Each round wraps the chain so far as the left operand, so the last operator built is the
    // root and the literal 1 sits at the bottom.
    for (unsigned i = 0; i < length; ++i) {
        auto binary = new (&source) BinaryExpressionAST;
        binary->left_expression = chain;
        binary->operator_token = 10001 + i;
        binary->right_expression = numericLiteral(&source, 2 + i);
        chain = binary;
    }
    ExpressionAST *copy = chain->clone(&target);
    unsigned operators = 0;
    ExpressionAST *original = chain;
    for (; copy && copy->asBinaryExpression(); ++operators) {
        BinaryExpressionAST *binary = copy->asBinaryExpression();
        BinaryExpressionAST *from = original->asBinaryExpression();
        QVERIFY(binary != from);
        // The walk starts at the outermost operator, so numbers fall: the first is 10000 + 3000 -
        // 0 = 13000 with right operand 3001, the last 10001 with right operand 2.
        QCOMPARE(binary->operator_token, 10000 + length - operators);
        QVERIFY(binary->right_expression && binary->right_expression != from->right_expression);
        QCOMPARE(binary->right_expression->firstToken(), 1 + length - operators);
        copy = binary->left_expression;
        original = from->left_expression;
    }
    QCOMPARE(operators, length);
    QVERIFY(copy && copy != original && copy->asNumericLiteral());
    QCOMPARE(copy->firstToken(), 1u);

    StringLiteralAST *head = nullptr;
    // The tail points at the link to fill next, first the head and then each literal's next, so
    // the chain grows in reading order without a special first case.
    StringLiteralAST **tail = &head;
    for (unsigned i = 0; i < length; ++i) {
        *tail = new (&source) StringLiteralAST;
        (*tail)->literal_token = 1 + i;
        tail = &(*tail)->next;
    }
    unsigned literals = 0;
    for (const StringLiteralAST *literal = head->clone(&target); literal; literal = literal->next)
        QCOMPARE(literal->literal_token, ++literals);
    QCOMPARE(literals, length);

    // «x[1]++[2]++ ...», each subscript's index token its bracket's plus one.
    ExpressionAST *postfix = numericLiteral(&source, 1);
    // Every round adds two nodes, a subscript and an increment around it. Round 0 uses tokens 2, 3
    // and 5, round 1 uses 12, 13 and 15.
    for (unsigned i = 0; i < length; ++i) {
        auto access = new (&source) ArrayAccessAST;
        access->base_expression = postfix;
        access->open_bracket_token = 10 * i + 2;
        access->index_expression = numericLiteral(&source, 10 * i + 3);
        auto increment = new (&source) PostIncrDecrAST;
        increment->base_expression = access;
        increment->incr_decr_token = 10 * i + 5;
        postfix = increment;
    }
    unsigned links = 0;
    ExpressionAST *it = postfix->clone(&target);
    // One step goes through both nodes of a round, so the count ends at 3000, although the chain
    // is 6000 nodes deep.
    for (; it && it->asPostIncrDecr(); ++links) {
        ArrayAccessAST *access = it->asPostIncrDecr()->base_expression->asArrayAccess();
        QVERIFY(access && access->index_expression);
        QCOMPARE(access->index_expression->firstToken(), access->open_bracket_token + 1);
        it = access->base_expression;
    }
    QCOMPARE(links, length);
    QVERIFY(it && it->asNumericLiteral());
}

void tst_AstClone::deepNestingIsCopiedWhole_data()
{
    QTest::addColumn<QByteArray>("shape");

    QTest::newRow("negations-in-parentheses") << QByteArray("unary");
    QTest::newRow("right-nested-assignments") << QByteArray("assignment");
}

// The parser nests these by recursion as deep as its own limits allow, more
// than the walks' depth limit; a copy that stopped there lost the operand.
void tst_AstClone::deepNestingIsCopiedWhole()
{
    QFETCH(QByteArray, shape);

    const int levels = 1800;
    MemoryPool source;
    MemoryPool target;
    // The number lies far above the operator tokens, which reach 3600 at most, so the innermost
    // literal can't be mistaken for another token.
    ExpressionAST *expression = numericLiteral(&source, 100000);
    for (int i = 0; i < levels; ++i) {
        if (shape == "unary") {
            auto nested = new (&source) NestedExpressionAST;
            // Building goes from the inside out, so numbers fall as levels are added: the first
            // parenthesis gets 3600 and the outermost 2, with its operator at 1.
            nested->open_paren_token = 2 * unsigned(levels - i);
            nested->expression = expression;
            auto unary = new (&source) UnaryExpressionAST;
            unary->unary_op_token = nested->open_paren_token - 1;
            unary->expression = nested;
            expression = unary;
        } else {
            auto assignment = new (&source) BinaryExpressionAST;
            // The left operands are leaves and only the right side nests, which is the side
            // innermostOperand() follows.
            assignment->left_expression = numericLiteral(&source, 2 * unsigned(levels - i) - 1);
            assignment->operator_token = 2 * unsigned(levels - i);
            assignment->right_expression = expression;
            expression = assignment;
        }
    }

    ExpressionAST *copy = expression->clone(&target);

    int depth = 0;
    ExpressionAST *innermost = innermostOperand(copy, &depth);
    // In the unary shape each level is an operator and a parenthesis, so 1800 levels take 3600
    // steps; an assignment level takes one.
    QCOMPARE(depth, shape == "unary" ? 2 * levels : levels);
    QVERIFY(innermost && innermost->asNumericLiteral());
    QCOMPARE(innermost->firstToken(), 100000u);
}

// «*x = !(!(... y ...));» is read in the scratch pool and copied out.
void tst_AstClone::expressionStatementKeepsDeepNesting()
{
    const int levels = 900;
    QByteArray text = "void f() { *x = ";
    for (int i = 0; i < levels; ++i)
        text += "!(";
    text += "y";
    for (int i = 0; i < levels; ++i)
        text += ")";
    text += "; }\n";

    Control control;
    TranslationUnit unit(&control, control.stringLiteral("main.cpp", 8));
    unit.setSource(text.constData(), std::size_t(text.size()));
    QVERIFY(unit.parse(TranslationUnit::WholeUnit));
    TranslationUnitAST *ast = unit.ast()->asTranslationUnit();
    // Each level is checked before the next is read, so a parse of another shape fails the test
    // here and not through a null pointer.
    QVERIFY(ast && ast->declaration_list);
    FunctionDefinitionAST *function = ast->declaration_list->value->asFunctionDefinition();
    QVERIFY(function && function->function_body);
    CompoundStatementAST *body = function->function_body->asCompoundStatement();
    QVERIFY(body && body->statement_list);
    ExpressionStatementAST *statement = body->statement_list->value->asExpressionStatement();
    QVERIFY(statement && statement->expression);

    int depth = 0;
    ExpressionAST *innermost = innermostOperand(statement->expression, &depth);
    // One step leads from the assignment to its right side, then two for each "!(", so 1 + 2 * 900
    // = 1801.
    QCOMPARE(depth, 1 + 2 * levels);
    QVERIFY(innermost && innermost->asIdExpression());
    // The spelling comes from the source text, which shows that the copied token number still
    // refers to the right place.
    QCOMPARE(QByteArray(unit.spell(innermost->firstToken())), QByteArray("y"));
}

void tst_AstClone::outlivesTheSourcePool_data()
{
    QTest::addColumn<bool>("destroy");

    QTest::newRow("reset-and-overwritten") << false;
    QTest::newRow("destroyed") << true;
}

// The parser keeps a tentative parse this way: clone it out of the scratch
// pool, then reset that pool for the next attempt.
void tst_AstClone::outlivesTheSourcePool()
{
    QFETCH(bool, destroy);

    // Held by pointer so that the test can destroy the pool while the copy is still in use.
    auto source = std::make_unique<MemoryPool>();
    MemoryPool target;
    CallAST *copy = callExpression(source.get())->clone(&target);

    if (destroy) {
        source.reset();
    } else {
        // After the reset the pool may hand out the same memory again. Four half blocks filled
        // with 0xa5 then overwrite old nodes, so a copy that still pointed at them would show
        // wrong tokens.
        source->reset();
        for (int i = 0; i < 4; ++i)
            std::memset(source->allocate(MemoryPool::BLOCK_SIZE / 2), 0xa5,
                        MemoryPool::BLOCK_SIZE / 2);
    }

    checkCallCopy(copy);
}

// Nothing here needs widgets, so the test runs on a core application without a display.
QTEST_GUILESS_MAIN(tst_AstClone)

#include "tst_astclone.moc"

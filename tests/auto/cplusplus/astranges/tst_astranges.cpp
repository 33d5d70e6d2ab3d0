/*
 * Checks which token range a syntax tree node reports through firstToken() and lastToken(), the
 * latter being one past the last token. ranges_data() builds nodes by hand and sets token indices
 * directly, with 0 for a token that is absent, and ranges() asks each node for both ends.
 * longChains() builds chains of 200000 links and asks from a thread with a small stack, to show
 * that the answer does not recurse down the chain.
 */
#include <cplusplus/ast.h>
#include <cplusplus/memorypool.h>

#include <testlib/astbuilder.h>

#include <QThread>
#include <QtTest>

using namespace CPlusPlus;
using namespace TestLib;

// Lets a node pointer travel through a QtTest data column. The macro specializes a Qt template, so
// it has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(CPlusPlus::AST *)

namespace {

// An expression that covers no token at all and says so with 0 at both ends,
// which no parsed expression does; it shows that such an answer is passed over.
class TokenlessExpression : public ExpressionAST
{
public:
    unsigned firstToken() const override { return 0; }
    unsigned lastToken() const override { return 0; }
    TokenlessExpression *clone(MemoryPool *pool) const override
    {
        return new (pool) TokenlessExpression;
    }

protected:
    void accept0(ASTVisitor *) override {}
    bool match0(AST *, ASTMatcher *) override { return false; }
};

// An index of 0 leaves that token unset and a null name leaves the name out, so one helper serves
// the different mixes of parts below. The indices are free of any order, which lets a row put the
// access specifier before or after «virtual».
BaseSpecifierAST *baseSpecifier(MemoryPool *pool, unsigned virtualToken, unsigned accessToken,
                                NameAST *name, unsigned ellipsisToken)
{
    auto ast = new (pool) BaseSpecifierAST;
    ast->virtual_token = virtualToken;
    ast->access_specifier_token = accessToken;
    ast->name = name;
    ast->ellipsis_token = ellipsisToken;
    return ast;
}

// The parameter types matter: they turn derived node pointers and plain int literals into exactly
// AST * and unsigned, the types of the columns, which QtTest requires of the values streamed into
// a row.
void addRow(const char *name, AST *node, unsigned first, unsigned last)
{
    QTest::newRow(name) << node << first << last;
}

} // namespace

class tst_AstRanges : public QObject
{
    Q_OBJECT

private slots:
    void ranges_data();
    void ranges();
    void longChains_data();
    void longChains();

private:
    // A member and not a local of ranges_data(), because the rows carry bare pointers that
    // ranges() follows after the data function has returned.
    MemoryPool m_pool;
};

void tst_AstRanges::ranges_data()
{
    QTest::addColumn<AST *>("node");
    QTest::addColumn<unsigned>("first");
    QTest::addColumn<unsigned>("last");

    MemoryPool *pool = &m_pool;

    // A single token at 5 gives the range 5 to 6, since the end is exclusive.
    auto ifOnly = new (pool) IfStatementAST;
    ifOnly->if_token = 5;
    addRow("if-token-only", ifOnly, 5, 6);

    auto ifElse = new (pool) IfStatementAST;
    ifElse->if_token = 5;
    ifElse->open_paren_token = 6;
    ifElse->condition = numericLiteral(pool, 7);
    ifElse->close_paren_token = 8;
    auto thenBranch = new (pool) ExpressionStatementAST;
    thenBranch->semicolon_token = 9;
    ifElse->statement = thenBranch;
    ifElse->else_token = 10;
    auto elseBranch = new (pool) ExpressionStatementAST;
    elseBranch->expression = numericLiteral(pool, 11);
    elseBranch->semicolon_token = 12;
    ifElse->else_statement = elseBranch;
    addRow("if-else", ifElse, 5, 13);

    // With no «if» token the start comes from the condition at 7. The end takes the statement's 1
    // as an answer because it is not 0, so the condition's 8 is not used and the end lies below
    // the start.
    auto ifCondition = new (pool) IfStatementAST;
    ifCondition->condition = numericLiteral(pool, 7);
    ifCondition->statement = new (pool) ExpressionStatementAST; // holds nothing: answers 1
    addRow("if-tokenless-statement-answers-1", ifCondition, 7, 1);

    // Both operands answer 0, which counts as no answer, so the operator at 9 supplies both ends:
    // 9 and 9 + 1.
    auto binary = new (pool) BinaryExpressionAST;
    binary->left_expression = new (pool) TokenlessExpression;
    binary->operator_token = 9;
    binary->right_expression = new (pool) TokenlessExpression;
    addRow("binary-tokenless-operands-fall-through", binary, 9, 10);

    auto binaryFull = new (pool) BinaryExpressionAST;
    binaryFull->left_expression = numericLiteral(pool, 3);
    binaryFull->operator_token = 4;
    binaryFull->right_expression = numericLiteral(pool, 5);
    addRow("binary", binaryFull, 3, 6);

    // With nothing set the start is 0 but the end is 1, so an empty node is not recognised by two
    // equal ends.
    addRow("compound-empty", new (pool) CompoundStatementAST, 0, 1);

    auto compoundNulls = new (pool) CompoundStatementAST;
    compoundNulls->statement_list = astList<StatementAST *>(pool, {nullptr, nullptr});
    addRow("compound-null-statements", compoundNulls, 0, 1);

    // The closing brace is unset and the last cell is null, so the end comes from the statement
    // before it: 4 + 1 = 5.
    auto compound = new (pool) CompoundStatementAST;
    compound->open_brace_token = 2;
    auto statement = new (pool) ExpressionStatementAST;
    statement->semicolon_token = 4;
    compound->statement_list = astList<StatementAST *>(pool, {statement, nullptr});
    addRow("compound-trailing-null-statement", compound, 2, 5);

    // Only a list's first cell counts at the front; its last non-null value at the back.
    auto call = new (pool) CallAST;
    // The null first cell makes the start 0 although a literal at 7 follows. From the back the
    // null third cell is passed over, and the literal gives 7 + 1 = 8.
    call->argument_list =
        astList<ExpressionAST *>(pool, {nullptr, numericLiteral(pool, 7), nullptr});
    addRow("call-null-first-argument", call, 0, 8);

    auto callBase = new (pool) CallAST;
    callBase->base_expression = numericLiteral(pool, 3);
    callBase->open_paren_token = 4;
    callBase->argument_list =
        astList<ExpressionAST *>(pool, {numericLiteral(pool, 5), numericLiteral(pool, 7)});
    callBase->close_paren_token = 8;
    addRow("call", callBase, 3, 9);

    // Lists on both sides of a child: the class specifier's first token may sit
    // in the attribute list, its last in the member list.
    auto classSpecifier = new (pool) ClassSpecifierAST;
    // The attribute starts at 3, before the name at 9, and the member's semicolon at 12 gives the
    // end 13; the null cell after that member is passed over.
    auto attribute = new (pool) GnuAttributeSpecifierAST;
    attribute->attribute_token = 3;
    attribute->second_close_paren_token = 8;
    classSpecifier->attribute_list = astList<SpecifierAST *>(pool, {attribute});
    classSpecifier->name = simpleName(pool, 9);
    auto member = new (pool) EmptyDeclarationAST;
    member->semicolon_token = 12;
    classSpecifier->member_specifier_list = astList<DeclarationAST *>(pool, {member, nullptr});
    addRow("class-specifier-lists", classSpecifier, 3, 13);

    // The two keywords may come in either order, so the lower index starts the range and the
    // higher one ends it: 12 and 11 give 11 to 13, and the next row swaps them for the same
    // result.
    addRow("base-access-first", baseSpecifier(pool, 12, 11, nullptr, 0), 11, 13);
    addRow("base-virtual-first", baseSpecifier(pool, 11, 12, nullptr, 0), 11, 13);
    // The ellipsis at 15 lies behind the name at 12, so it decides the end.
    addRow("base-ellipsis", baseSpecifier(pool, 0, 11, simpleName(pool, 12), 15), 11, 16);
    addRow("base-name-ends", baseSpecifier(pool, 0, 11, simpleName(pool, 12), 0), 11, 13);
    // The missing access specifier is 0 and must not win as the lower index; the range is 4 to 5.
    addRow("base-virtual-only", baseSpecifier(pool, 4, 0, nullptr, 0), 4, 5);
    addRow("base-name-only", baseSpecifier(pool, 0, 0, simpleName(pool, 6), 0), 6, 7);
    // A name that answers 0 is taken as it comes, at both ends.
    auto anonymous = new (pool) AnonymousNameAST;
    // This name does hold a token, yet its range answers 0 at both ends. The base specifier
    // therefore ends at 0, although its access specifier at 11 would have given 12.
    anonymous->class_token = 14;
    addRow("base-tokenless-name", baseSpecifier(pool, 0, 11, anonymous, 0), 11, 0);
    addRow("base-empty", new (pool) BaseSpecifierAST, 0, 0);

    auto anonymousName = new (pool) AnonymousNameAST;
    anonymousName->class_token = 3;
    addRow("anonymous-name", anonymousName, 0, 0);

    // A class named by an anonymous name is passed over as a tokenless child.
    auto unnamedClass = new (pool) ClassSpecifierAST;
    unnamedClass->name = anonymous;
    addRow("class-anonymous-name", unnamedClass, 0, 1);

    // The start depends on the attribute keyword alone: it is 0 even though a parenthesis is set
    // at 4. The end does fall back, from the unset second closing parenthesis to the first one, 6
    // + 1 = 7.
    auto gnuAttribute = new (pool) GnuAttributeSpecifierAST;
    gnuAttribute->first_open_paren_token = 4;
    gnuAttribute->second_open_paren_token = 5;
    gnuAttribute->first_close_paren_token = 6;
    addRow("gnu-attribute-without-keyword", gnuAttribute, 0, 7);

    // The first literal of a chain answers for the whole chain, so its end is that of the last
    // link, 5 + 1.
    addRow("string-chain", stringChain(pool, {3, 4, 5}), 3, 6);
    addRow("string-single", stringChain(pool, {3}), 3, 4);

    auto declarator = new (pool) DeclaratorAST;
    auto pointer = new (pool) PointerAST;
    pointer->star_token = 2;
    declarator->ptr_operator_list = astList<PtrOperatorAST *>(pool, {pointer});
    auto declaratorId = new (pool) DeclaratorIdAST;
    declaratorId->name = simpleName(pool, 3);
    declarator->core_declarator = declaratorId;
    auto arrayDeclarator = new (pool) ArrayDeclaratorAST;
    arrayDeclarator->open_bracket_token = 4;
    arrayDeclarator->close_bracket_token = 5;
    declarator->postfix_declarator_list = astList<PostfixDeclaratorAST *>(pool, {arrayDeclarator});
    addRow("declarator", declarator, 2, 6);

    // «override» and «final» sit in the cv-qualifiers but follow «noexcept»
    // and the trailing return type.
    auto specifier = [pool](unsigned token) {
        // The token is the one thing that sets these specifiers apart; the range does not depend
        // on whether it spells «const» or «override».
        auto ast = new (pool) SimpleSpecifierAST;
        ast->specifier_token = token;
        return static_cast<SpecifierAST *>(ast);
    };
    // «( )» at 3 and 4, then these cv-qualifiers.
    auto functionDeclarator = [pool](std::initializer_list<SpecifierAST *> qualifiers) {
        auto ast = new (pool) FunctionDeclaratorAST;
        ast->open_paren_token = 3;
        ast->close_paren_token = 4;
        ast->cv_qualifier_list = astList<SpecifierAST *>(pool, qualifiers);
        return ast;
    };
    auto noexceptSpecification = new (pool) NoExceptSpecificationAST;
    noexceptSpecification->noexcept_token = 6;
    // One qualifier stands before «noexcept» at 6 and one after it, so the end is the later of the
    // two candidates: 7 + 1 and not 6 + 1.
    auto overrideAfterNoexcept = functionDeclarator({specifier(5), specifier(7)});
    overrideAfterNoexcept->exception_specification = noexceptSpecification;
    addRow("function-override-after-noexcept", overrideAfterNoexcept, 3, 8);

    // Here the qualifier at 5 comes first and «noexcept» decides the end. The specification node
    // is shared with the row above, which works because range queries only read it.
    auto constBeforeNoexcept = functionDeclarator({specifier(5)});
    constBeforeNoexcept->exception_specification = noexceptSpecification;
    addRow("function-const-before-noexcept", constBeforeNoexcept, 3, 7);

    auto returnType = new (pool) TrailingReturnTypeAST;
    returnType->arrow_token = 5;
    returnType->type_specifier_list = astList<SpecifierAST *>(pool, {specifier(6)});
    // The return type ends at 7, but the qualifiers at 7 and 8 follow it, so the end is 9.
    auto finalAfterReturnType = functionDeclarator({specifier(7), specifier(8)});
    finalAfterReturnType->trailing_return_type = returnType;
    addRow("function-final-after-trailing-return", finalAfterReturnType, 3, 9);

    // «f() try : a(1)» without a body: the try block ends before the
    // constructor initializer it holds.
    auto definition = new (pool) FunctionDefinitionAST;
    auto functionName = new (pool) DeclaratorIdAST;
    functionName->name = simpleName(pool, 1);
    auto nameDeclarator = new (pool) DeclaratorAST;
    nameDeclarator->core_declarator = functionName;
    definition->declarator = nameDeclarator;
    // The initializer list reaches token 6 while the try block, holding just its keyword at 4,
    // would end at 5. The definition has to take the farther end, 7.
    auto ctorInitializer = new (pool) CtorInitializerAST;
    ctorInitializer->colon_token = 5;
    auto memInitializer = new (pool) MemInitializerAST;
    memInitializer->name = simpleName(pool, 6);
    ctorInitializer->member_initializer_list = astList<MemInitializerAST *>(pool, {memInitializer});
    definition->ctor_initializer = ctorInitializer;
    auto tryBlock = new (pool) TryBlockStatementAST;
    tryBlock->try_token = 4;
    definition->function_body = tryBlock;
    addRow("function-try-without-body", definition, 1, 7);

    // With a body the order turns round: the closing brace at 8 gives 9, beyond the 7 of the
    // initializer. The declarator and the initializer are the nodes of the previous row.
    auto tryBody = new (pool) CompoundStatementAST;
    tryBody->open_brace_token = 7;
    tryBody->close_brace_token = 8;
    auto fullTryBlock = new (pool) TryBlockStatementAST;
    fullTryBlock->try_token = 4;
    fullTryBlock->statement = tryBody;
    auto fullDefinition = new (pool) FunctionDefinitionAST;
    fullDefinition->declarator = nameDeclarator;
    fullDefinition->ctor_initializer = ctorInitializer;
    fullDefinition->function_body = fullTryBlock;
    addRow("function-try-block", fullDefinition, 1, 9);

    // The C++17 parts in their places: «if constexpr (init; cond)».
    auto constexprOnly = new (pool) IfStatementAST;
    constexprOnly->constexpr_token = 5;
    addRow("if-constexpr-token-only", constexprOnly, 5, 6);

    // The initializer at 6 starts the range ahead of the condition at 8, which in turn gives the
    // end.
    auto ifInit = new (pool) IfStatementAST;
    auto initStatement = new (pool) ExpressionStatementAST;
    initStatement->expression = numericLiteral(pool, 6);
    initStatement->semicolon_token = 7;
    ifInit->initializer = initStatement;
    ifInit->condition = numericLiteral(pool, 8);
    addRow("if-init-before-condition", ifInit, 6, 9);

    auto switchInit = new (pool) SwitchStatementAST;
    auto switchInitStatement = new (pool) ExpressionStatementAST;
    switchInitStatement->semicolon_token = 4;
    switchInit->initializer = switchInitStatement;
    addRow("switch-init-only", switchInit, 4, 5);

    // Both folds leave out the parentheses, so the ends must come from the inner parts: the
    // ellipsis at 5 closes the right fold, and the ellipsis at 4 opens the left one.
    auto rightFold = new (pool) FoldExpressionAST;
    rightFold->left_expression = numericLiteral(pool, 3);
    rightFold->operator_token = 4;
    rightFold->ellipsis_token = 5;
    addRow("fold-right-unclosed", rightFold, 3, 6);

    auto leftFold = new (pool) FoldExpressionAST;
    leftFold->ellipsis_token = 4;
    leftFold->second_operator_token = 5;
    leftFold->right_expression = numericLiteral(pool, 6);
    addRow("fold-left-without-parentheses", leftFold, 4, 7);

    auto binding = new (pool) StructuredBindingAST;
    binding->name_list = astList<NameAST *>(pool, {simpleName(pool, 3), simpleName(pool, 5)});
    addRow("structured-binding-names-only", binding, 3, 6);

    // Without a name the «=» at 3 starts the capture.
    auto initCapture = new (pool) CaptureAST;
    initCapture->equal_token = 3;
    initCapture->initializer = numericLiteral(pool, 4);
    addRow("init-capture-without-name", initCapture, 3, 5);

    auto translationUnit = new (pool) TranslationUnitAST;
    // The same member fills both cells, so its semicolon at 12 provides the start and the end.
    translationUnit->declaration_list = astList<DeclarationAST *>(pool, {member, member});
    addRow("translation-unit", translationUnit, 12, 13);
}

void tst_AstRanges::ranges()
{
    QFETCH(AST *, node);
    QFETCH(unsigned, first);
    QFETCH(unsigned, last);

    QCOMPARE(node->firstToken(), first);
    QCOMPARE(node->lastToken(), last);
}

void tst_AstRanges::longChains_data()
{
    QTest::addColumn<QByteArray>("shape");
    QTest::addColumn<bool>("tokenlessStart");

    QTest::newRow("operators") << QByteArray("operators") << false;
    QTest::newRow("operators-tokenless-first-operand") << QByteArray("operators") << true;
    QTest::newRow("adjacent-strings") << QByteArray("strings") << false;
}

// The parser reads «a + b + ...» and adjacent string literals in a loop, so
// the chains are as long as the text; their ranges must not need a stack as
// deep. Answered on a thread with a small stack, where a recursion down the
// chain overflows.
void tst_AstRanges::longChains()
{
    QFETCH(QByteArray, shape);
    QFETCH(bool, tokenlessStart);

    // The thread below gets 256 KiB of stack, little more than one byte per link, so a call per
    // link cannot fit.
    const unsigned length = 200000;
    MemoryPool pool;
    AST *chain = nullptr;
    unsigned first = 0;
    unsigned last = 0;
    if (shape == "operators") {
        ExpressionAST *operand = tokenlessStart ? static_cast<ExpressionAST *>(new (&pool) TokenlessExpression)
                                                : numericLiteral(&pool, 1);
        // Grows the tree to the left, as in ((1 + 3) + 5): the first pass puts the operator at 2
        // and the right operand at 3, the next at 4 and 5. The last right operand is token 2 *
        // length + 1, hence the expected end of 2 * length + 2.
        for (unsigned i = 0; i < length; ++i) {
            auto binary = new (&pool) BinaryExpressionAST;
            binary->left_expression = operand;
            binary->operator_token = 2 * i + 2;
            binary->right_expression = numericLiteral(&pool, 2 * i + 3);
            operand = binary;
        }
        chain = operand;
        // Without a token in the innermost operand, the start falls to the operator beside it,
        // token 2.
        first = tokenlessStart ? 2 : 1;
        last = 2 * length + 2;
    } else {
        StringLiteralAST *head = nullptr;
        // Holds the address of the link to fill next, so appending needs no walk along the chain.
        // The literals get tokens 1 to length.
        StringLiteralAST **tail = &head;
        for (unsigned i = 0; i < length; ++i) {
            *tail = new (&pool) StringLiteralAST;
            (*tail)->literal_token = i + 1;
            tail = &(*tail)->next;
        }
        chain = head;
        first = 1;
        last = length + 1;
    }

    unsigned answeredFirst = 0;
    unsigned answeredLast = 0;
    // The thread only stores its answers. They are compared after it has ended, because a failing
    // QCOMPARE returns from the enclosing function, which in here would be the lambda and not the
    // test.
    QThread *thread = QThread::create([&] {
        answeredFirst = chain->firstToken();
        answeredLast = chain->lastToken();
    });
    // The stack size takes effect only if it is set before start().
    thread->setStackSize(256 * 1024);
    thread->start();
    // wait() must come before the answers are read and the thread object is deleted; it answers
    // false if the minute runs out.
    QVERIFY(thread->wait(60000));
    delete thread;

    QCOMPARE(answeredFirst, first);
    QCOMPARE(answeredLast, last);
}

QTEST_GUILESS_MAIN(tst_AstRanges)

#include "tst_astranges.moc"

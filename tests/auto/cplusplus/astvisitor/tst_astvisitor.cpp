/*
 * Checks how syntax tree nodes are created, walked, cast, dumped, cloned and matched, and how a
 * visitor looks up tokens. Most trees are built by hand in a MemoryPool from make(), list() and
 * the small node helpers, with token numbers chosen for readable output. RecordingVisitor logs the
 * hook calls of a walk, and AstDumper shows which fields and children a node presents and in what
 * order. The deep chain tests parse generated source instead and measure the walk with Census.
 * Data functions hand over builder functions, so each test creates the node in a pool of its own.
 */
#include <cplusplus/ast.h>
#include <cplusplus/astvisitor.h>
#include <cplusplus/astmatcher.h>
#include <cplusplus/control.h>
#include <cplusplus/document.h>
#include <cplusplus/literals.h>
#include <cplusplus/memorypool.h>
#include <cplusplus/translationunit.h>

#include <testlib/astdump.h>
#include <testlib/astnodeclasses.h>
#include <testlib/capturefd.h>

#include <QStandardPaths>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <map>
#include <set>

using namespace CPlusPlus;

namespace {

// The node lives in the pool's memory, so it is valid no longer than the pool and is not deleted
// by itself; destroyingANodeReports() shows what a delete does.
template <typename T>
T *make(MemoryPool *pool)
{
    return new (pool) T;
}

// A list of the values in order; null values make cells too.
template <typename T>
List<T *> *list(MemoryPool *pool, std::initializer_list<T *> values)
{
    List<T *> *head = nullptr;
    // Points at the link to fill next, first the head and then the last cell's next, so the first
    // value needs no special case. No values give a null list.
    List<T *> **tail = &head;
    for (T *value : values) {
        *tail = new (pool) List<T *>(value);
        tail = &(*tail)->next;
    }
    return head;
}

// A node with one token field set.
template <typename T>
T *leaf(MemoryPool *pool, unsigned T::*field, unsigned token)
{
    // T is deduced from the pointer to member, so the field has to be declared in T itself: naming
    // an inherited field would deduce the base class and create a node of that type.
    auto ast = make<T>(pool);
    ast->*field = token;
    return ast;
}

SimpleNameAST *simpleName(MemoryPool *pool, unsigned token)
{
    return leaf(pool, &SimpleNameAST::identifier_token, token);
}

SimpleSpecifierAST *simpleSpecifier(MemoryPool *pool, unsigned token)
{
    return leaf(pool, &SimpleSpecifierAST::specifier_token, token);
}

NumericLiteralAST *numericLiteral(MemoryPool *pool, unsigned token)
{
    return leaf(pool, &NumericLiteralAST::literal_token, token);
}

// Makes two nodes, an expression around a name, so a walk offers both and a dump shows two nested
// entries.
IdExpressionAST *idExpression(MemoryPool *pool, unsigned token)
{
    auto id = make<IdExpressionAST>(pool);
    id->name = simpleName(pool, token);
    return id;
}

// Notes every hook call as "hook label"; the nodes of the fixture are
// labelled. preVisit or visit answer false for the nodes in the sets.
class RecordingVisitor : public ASTVisitor
{
public:
    // Hand-built trees have no translation unit, and the hooks below need nothing but the address
    // of the node.
    RecordingVisitor() : ASTVisitor(nullptr) {}

    // Keyed by node address, so the nodes have to stay alive and in place while the visitor is in
    // use.
    std::map<const AST *, QByteArray> labels;
    // The two sets stay apart because the refusals differ: a node refused by preVisit() gets
    // neither visit() nor endVisit(), while one refused by visit() gets both and merely has its
    // children skipped.
    std::set<const AST *> refusedByPreVisit;
    std::set<const AST *> refusedByVisit;
    QByteArrayList events;

    bool preVisit(AST *ast) override { return note("pre", ast, refusedByPreVisit); }
    // The post and end hooks return nothing, so they pass an empty set and drop the answer of
    // note().
    void postVisit(AST *ast) override { note("post", ast, {}); }

    // The node classes used in ProtocolFixture each have a visit() and an endVisit() here. A
    // fixture node of another class would leave just its pre and post events in the log, so a new
    // class there needs a pair of overrides too.
    bool visit(IfStatementAST *ast) override { return note("visit", ast, refusedByVisit); }
    bool visit(CompoundStatementAST *ast) override { return note("visit", ast, refusedByVisit); }
    bool visit(ExpressionStatementAST *ast) override { return note("visit", ast, refusedByVisit); }
    bool visit(IdExpressionAST *ast) override { return note("visit", ast, refusedByVisit); }
    bool visit(SimpleNameAST *ast) override { return note("visit", ast, refusedByVisit); }
    bool visit(StringLiteralAST *ast) override { return note("visit", ast, refusedByVisit); }
    bool visit(BreakStatementAST *ast) override { return note("visit", ast, refusedByVisit); }

    void endVisit(IfStatementAST *ast) override { note("end", ast, {}); }
    void endVisit(CompoundStatementAST *ast) override { note("end", ast, {}); }
    void endVisit(ExpressionStatementAST *ast) override { note("end", ast, {}); }
    void endVisit(IdExpressionAST *ast) override { note("end", ast, {}); }
    void endVisit(SimpleNameAST *ast) override { note("end", ast, {}); }
    void endVisit(StringLiteralAST *ast) override { note("end", ast, {}); }
    void endVisit(BreakStatementAST *ast) override { note("end", ast, {}); }

private:
    bool note(const char *hook, const AST *ast, const std::set<const AST *> &refused)
    {
        // A node without a label is still logged, as "unlabelled", so an unexpected visit breaks
        // the comparison instead of going unnoticed.
        const auto label = labels.find(ast);
        events.append(QByteArray(hook) + ' '
                      + (label == labels.end() ? QByteArray("unlabelled") : label->second));
        // True means go on, so a node is let through unless it is in the given set.
        return !refused.count(ast);
    }
};

// if (a) { b; <null>; break; } else "x" "y";
struct ProtocolFixture
{
    ProtocolFixture()
    {
        root = make<IfStatementAST>(&pool);
        auto condition = idExpression(&pool, 3);
        root->condition = condition;
        block = make<CompoundStatementAST>(&pool);
        auto statement = make<ExpressionStatementAST>(&pool);
        auto b = idExpression(&pool, 6);
        statement->expression = b;
        auto breakStatement = make<BreakStatementAST>(&pool);
        // The null between the two statements must leave no trace in the log: "break" follows
        // directly after the events of "b;". The element type is spelled out because the braces
        // mix pointers to different classes.
        block->statement_list = list<StatementAST>(&pool, {statement, nullptr, breakStatement});
        root->statement = block;
        auto elseStatement = make<ExpressionStatementAST>(&pool);
        auto x = make<StringLiteralAST>(&pool);
        x->literal_token = 12;
        // The second literal hangs on the first by next. The expected logs name "x" but not "y",
        // so the walk does not offer the chained literal as a node of its own.
        x->next = make<StringLiteralAST>(&pool);
        x->next->literal_token = 13;
        elseStatement->expression = x;
        root->else_statement = elseStatement;

        // The second literal is labelled although it is not expected, so that a walk that did
        // reach it would report "y". The empty strings of the test rows match none of these
        // labels.
        visitor.labels = {{root, "if"},
                          {condition, "a"},
                          {condition->name, "a-name"},
                          {block, "block"},
                          {statement, "b;"},
                          {b, "b"},
                          {b->name, "b-name"},
                          {breakStatement, "break"},
                          {elseStatement, "else"},
                          {x, "x"},
                          {x->next, "y"}};
    }

    // Owns the memory of the nodes that root, block and the visitor's maps point to, which ties
    // their validity to this object.
    MemoryPool pool;
    IfStatementAST *root;
    CompoundStatementAST *block;
    RecordingVisitor visitor;
};

// The events on the way down, outermost node first: visited({"if", "a"}) gives "pre if", "visit
// if", "pre a", "visit a".
QByteArrayList visited(std::initializer_list<const char *> labels)
{
    QByteArrayList events;
    for (const char *label : labels)
        events << QByteArray("pre ") + label << QByteArray("visit ") + label;
    return events;
}

// The events on the way up, so the labels are listed innermost first: left({"a-name", "a"}) gives
// "end a-name", "post a-name", "end a", "post a".
QByteArrayList left(std::initializer_list<const char *> labels)
{
    QByteArrayList events;
    for (const char *label : labels)
        events << QByteArray("end ") + label << QByteArray("post ") + label;
    return events;
}

using Build = AST *(*)(MemoryPool *);
using Cast = AST *(*)(AST *);

} // namespace

// The unnamed namespace is closed around these two declarations because the macro must stand at
// global scope, and it needs the aliases declared before it.
Q_DECLARE_METATYPE(Build)
Q_DECLARE_METATYPE(Cast)

namespace {

// Counts the nodes offered and keeps the identifiers seen.
class Census : public ASTVisitor
{
public:
    using ASTVisitor::ASTVisitor;

    int nodes = 0;
    QSet<QByteArray> names;

    bool preVisit(AST *) override
    {
        // preVisit() is offered nodes of whatever class, so this single override counts them all.
        // It returns true so that counting does not cut the walk short.
        ++nodes;
        return true;
    }
    bool visit(SimpleNameAST *ast) override
    {
        // Looks the spelling up through the translation unit, so a Census must be built with the
        // unit whose tokens the tree refers to. The set keeps its own copy of the text.
        names.insert(spell(ast->identifier_token));
        return true;
    }
};

// A postfix chain of the given family, as long as the text asks, inside a
// function, with a declaration after it.
QByteArray deepChainText(const QByteArray &link, int count)
{
    // With the link ".b" and a count of 3 this gives "void f() { a.b.b.b; }" and then the
    // declaration of after, which tells whether a walk got past the chain.
    return "void f() { a" + link.repeated(count) + "; }\nint after;\n";
}

Document::Ptr parsedChain(const QByteArray &link, int count)
{
    // The tree is reached through the document, so callers hold on to the returned pointer for as
    // long as they use nodes of it.
    const Document::Ptr doc = Document::create(QStringLiteral("deep.cpp"));
    doc->setUtf8Source(deepChainText(link, count));
    doc->parse();
    return doc;
}

void addChainFamilies()
{
    // Both deep chain tests take their rows from here, which keeps them on the same four shapes. A
    // ".f()" link stacks two nodes, a member access and a call, where the other links stack one.
    QTest::addColumn<QByteArray>("link");
    QTest::newRow("member-chain") << QByteArray(".b");
    QTest::newRow("arrow-chain") << QByteArray("->b");
    QTest::newRow("call-chain") << QByteArray(".f()");
    QTest::newRow("subscript-chain") << QByteArray("[0]");
}

} // namespace

class tst_AstVisitor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void freshNode_data();
    void freshNode();
    void protocol_data();
    void protocol();
    void nullNode();
    void fieldOrder_data();
    void fieldOrder();
    void dumpSpellings();
    void casts_data();
    void casts();
    void destroyingANodeReports();
    void tokenHelpers();
    void tokenPositions_data();
    void tokenPositions();
    void deepChain_data();
    void deepChain();
    void deepChainScaling_data();
    void deepChainScaling();
};

void tst_AstVisitor::initTestCase()
{
    // Runs before the other tests, as QtTest does with this slot name, and points the writable
    // standard locations at test directories so that the user's own files stay out of the way.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_AstVisitor::freshNode_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<Cast>("ownCast");

// One row per node class, tagged with the class name, which freshNode() reuses as the expected
// dump. The lambdas capture nothing and so convert to function pointers; the explicit Build and
// Cast give the exact column types.
#define NODE_ROW(name) \
    QTest::newRow(#name) << Build([](MemoryPool *pool) -> AST * { return make<name##AST>(pool); }) \
                         << Cast([](AST *ast) -> AST * { return ast->as##name(); });
    FOR_EACH_NODE_CLASS(NODE_ROW)
#undef NODE_ROW
}

// A node made on memory that held other data has no token, child or name
// set, shows as its own class and answers its own cast.
void tst_AstVisitor::freshNode()
{
    QFETCH(Build, build);
    QFETCH(Cast, ownCast);

    MemoryPool pool;
    // Fills pool memory with a nonzero pattern and then resets the pool, so that the node is
    // placed on the used bytes. A field its constructor forgot would hold 0xa5a5a5a5 and not 0,
    // and would show up in the dump. On fresh zeroed memory such an omission could stay hidden.
    const size_t size = MemoryPool::BLOCK_SIZE - 8;
    std::memset(pool.allocate(size), 0xa5, size);
    pool.reset();
    AST *ast = build(&pool);

    // A dump lists the tokens and children that are set, so a bare class name such as
    // "(IfStatement)" shows that there are none.
    QCOMPARE(TestLib::AstDumper::dump(ast), '(' + QByteArray(QTest::currentDataTag()) + ")\n");
    QCOMPARE(ownCast(ast), ast);
    // Name nodes also carry a pointer to a name record, which is checked separately from the dump.
    if (NameAST *name = ast->asName())
        QCOMPARE(name->name, nullptr);
}

void tst_AstVisitor::protocol_data()
{
    QTest::addColumn<QByteArray>("refusal");
    QTest::addColumn<QByteArray>("refusedNode");
    QTest::addColumn<QByteArrayList>("events");

    // The three parts join into one complete log: condition opens the root and covers its test,
    // block covers the braces, and elsePart ends by leaving the root. Rows that refuse the block
    // replace just the middle part.
    const QByteArrayList block = visited({"block", "b;", "b", "b-name"})
                                 + left({"b-name", "b", "b;"}) + visited({"break"})
                                 + left({"break", "block"});
    const QByteArrayList elsePart = visited({"else", "x"}) + left({"x", "else", "if"});
    const QByteArrayList condition = visited({"if", "a", "a-name"}) + left({"a-name", "a"});

    QTest::newRow("everything") << QByteArray() << QByteArray()
                                << condition + block + elsePart;
    // A refusal in preVisit() suppresses visit(), the children and endVisit(), yet postVisit() is
    // still called, so the pre and post calls stay paired.
    QTest::newRow("pre-visit-refuses-root")
        << QByteArray("pre") << QByteArray("if") << QByteArrayList{"pre if", "post if"};
    // A refusal in visit() skips the children but not endVisit(), so visit and end calls stay
    // paired as well.
    QTest::newRow("visit-refuses-root")
        << QByteArray("visit") << QByteArray("if") << visited({"if"}) + left({"if"});
    QTest::newRow("visit-refuses-block")
        << QByteArray("visit") << QByteArray("block")
        << condition + visited({"block"}) + left({"block"}) + elsePart;
    QTest::newRow("pre-visit-refuses-block")
        << QByteArray("pre") << QByteArray("block")
        << condition + QByteArrayList{"pre block", "post block"} + elsePart;
    // The name has no children to skip, so the log is the same as in the row without a refusal.
    QTest::newRow("visit-refuses-leaf")
        << QByteArray("visit") << QByteArray("a-name") << condition + block + elsePart;
}

void tst_AstVisitor::protocol()
{
    QFETCH(QByteArray, refusal);
    QFETCH(QByteArray, refusedNode);
    QFETCH(QByteArrayList, events);

    ProtocolFixture f;
    // Finds the refused node by its label. In the row that refuses nothing the label is empty,
    // matches no entry and leaves both sets empty.
    for (const auto &entry : f.visitor.labels) {
        if (entry.second != refusedNode)
            continue;
        (refusal == "pre" ? f.visitor.refusedByPreVisit : f.visitor.refusedByVisit)
            .insert(entry.first);
    }
    f.visitor.accept(f.root);
    QCOMPARE(f.visitor.events, events);
}

void tst_AstVisitor::nullNode()
{
    RecordingVisitor visitor;
    // The casts choose between the overload for a node and the one for a list, which a bare
    // nullptr would not do. Neither may call a hook.
    visitor.accept(static_cast<AST *>(nullptr));
    visitor.accept(static_cast<List<StatementAST *> *>(nullptr));
    QVERIFY(visitor.events.isEmpty());
}

void tst_AstVisitor::fieldOrder_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<QByteArray>("dump");

    // The dump puts the node's own tokens on its first line and the children below in the order of
    // the walk. The numbers follow source order, so reading 2, 3, 5, 6, 8, 9 down the child lines
    // shows attribute, name, base and members in their places.
    QTest::newRow("class-specifier") << Build([](MemoryPool *pool) -> AST * {
        auto ast = make<ClassSpecifierAST>(pool);
        ast->class_key_token = 1;
        ast->attribute_list = list<SpecifierAST>(pool, {simpleSpecifier(pool, 2)});
        ast->name = simpleName(pool, 3);
        ast->colon_token = 4;
        auto base = make<BaseSpecifierAST>(pool);
        base->access_specifier_token = 5;
        base->name = simpleName(pool, 6);
        ast->base_clause_list = list<BaseSpecifierAST>(pool, {base});
        ast->open_brace_token = 7;
        auto empty = make<EmptyDeclarationAST>(pool);
        empty->semicolon_token = 8;
        auto access = make<AccessDeclarationAST>(pool);
        access->access_specifier_token = 9;
        access->colon_token = 10;
        // The null between the two members leaves no line in the dump.
        ast->member_specifier_list = list<DeclarationAST>(pool, {empty, nullptr, access});
        ast->close_brace_token = 11;
        return ast;
    }) << QByteArray("(ClassSpecifier class_key=1 colon=4 open_brace=7 close_brace=11\n"
                     "  (SimpleSpecifier specifier=2)\n"
                     "  (SimpleName identifier=3)\n"
                     "  (BaseSpecifier access_specifier=5\n"
                     "    (SimpleName identifier=6))\n"
                     "  (EmptyDeclaration semicolon=8)\n"
                     "  (AccessDeclaration access_specifier=9 colon=10))\n");

    // Fills the child fields of a declarator at once, more than one real declaration would use, so
    // that a single dump fixes their order: attributes, pointer operators, core, postfix
    // declarators, trailing attributes, initializer.
    QTest::newRow("declarator") << Build([](MemoryPool *pool) -> AST * {
        auto ast = make<DeclaratorAST>(pool);
        ast->attribute_list = list<SpecifierAST>(pool, {simpleSpecifier(pool, 1)});
        auto pointer = make<PointerAST>(pool);
        pointer->star_token = 2;
        pointer->cv_qualifier_list = list<SpecifierAST>(pool, {simpleSpecifier(pool, 3)});
        auto reference = make<ReferenceAST>(pool);
        reference->reference_token = 4;
        ast->ptr_operator_list = list<PtrOperatorAST>(pool, {pointer, reference});
        auto id = make<DeclaratorIdAST>(pool);
        id->name = simpleName(pool, 5);
        ast->core_declarator = id;
        // Inside the function declarator the order is parameters, qualifiers, exception
        // specification, return type and direct initializer, numbered 7, 9, 10, 12 and 13.
        auto function = make<FunctionDeclaratorAST>(pool);
        function->open_paren_token = 6;
        auto clause = make<ParameterDeclarationClauseAST>(pool);
        auto parameter = make<ParameterDeclarationAST>(pool);
        parameter->type_specifier_list = list<SpecifierAST>(pool, {simpleSpecifier(pool, 7)});
        clause->parameter_declaration_list = list<ParameterDeclarationAST>(pool, {parameter});
        function->parameter_declaration_clause = clause;
        function->close_paren_token = 8;
        function->cv_qualifier_list = list<SpecifierAST>(pool, {simpleSpecifier(pool, 9)});
        auto noexceptSpecification = make<NoExceptSpecificationAST>(pool);
        noexceptSpecification->noexcept_token = 10;
        function->exception_specification = noexceptSpecification;
        auto trailing = make<TrailingReturnTypeAST>(pool);
        trailing->arrow_token = 11;
        trailing->type_specifier_list = list<SpecifierAST>(pool, {simpleSpecifier(pool, 12)});
        function->trailing_return_type = trailing;
        auto direct = make<ExpressionListParenAST>(pool);
        direct->expression_list = list<ExpressionAST>(pool, {idExpression(pool, 13)});
        function->direct_initializer = direct;
        auto array = make<ArrayDeclaratorAST>(pool);
        array->size_expression = numericLiteral(pool, 14);
        ast->postfix_declarator_list = list<PostfixDeclaratorAST>(pool, {function, array});
        ast->post_attribute_list = list<SpecifierAST>(pool, {simpleSpecifier(pool, 15)});
        ast->assign_token = 16;
        ast->initializer = numericLiteral(pool, 17);
        return ast;
    }) << QByteArray("(Declarator assign=16\n"
                     "  (SimpleSpecifier specifier=1)\n"
                     "  (Pointer star=2\n"
                     "    (SimpleSpecifier specifier=3))\n"
                     "  (Reference reference=4)\n"
                     "  (DeclaratorId\n"
                     "    (SimpleName identifier=5))\n"
                     "  (FunctionDeclarator open_paren=6 close_paren=8\n"
                     "    (ParameterDeclarationClause\n"
                     "      (ParameterDeclaration\n"
                     "        (SimpleSpecifier specifier=7)))\n"
                     "    (SimpleSpecifier specifier=9)\n"
                     "    (NoExceptSpecification noexcept=10)\n"
                     "    (TrailingReturnType arrow=11\n"
                     "      (SimpleSpecifier specifier=12))\n"
                     "    (ExpressionListParen\n"
                     "      (IdExpression\n"
                     "        (SimpleName identifier=13))))\n"
                     "  (ArrayDeclarator\n"
                     "    (NumericLiteral literal=14))\n"
                     "  (SimpleSpecifier specifier=15)\n"
                     "  (NumericLiteral literal=17))\n");

    // The header parts come before the body, in the order written: 3, 5, 7, then 9.
    QTest::newRow("for-statement") << Build([](MemoryPool *pool) -> AST * {
        auto ast = make<ForStatementAST>(pool);
        ast->for_token = 1;
        auto initializer = make<ExpressionStatementAST>(pool);
        initializer->expression = idExpression(pool, 3);
        ast->initializer = initializer;
        ast->condition = idExpression(pool, 5);
        ast->expression = idExpression(pool, 7);
        auto body = make<BreakStatementAST>(pool);
        body->break_token = 9;
        ast->statement = body;
        return ast;
    }) << QByteArray("(ForStatement for=1\n"
                     "  (ExpressionStatement\n"
                     "    (IdExpression\n"
                     "      (SimpleName identifier=3)))\n"
                     "  (IdExpression\n"
                     "    (SimpleName identifier=5))\n"
                     "  (IdExpression\n"
                     "    (SimpleName identifier=7))\n"
                     "  (BreakStatement break=9))\n");

    // Both forms of the type are set here so that the dump shows their relative order, type_id
    // ahead of new_type_id, between the placement and the initializer.
    QTest::newRow("new-expression") << Build([](MemoryPool *pool) -> AST * {
        auto ast = make<NewExpressionAST>(pool);
        ast->new_token = 1;
        auto placement = make<ExpressionListParenAST>(pool);
        placement->expression_list = list<ExpressionAST>(pool, {idExpression(pool, 2)});
        ast->new_placement = placement;
        auto typeId = make<TypeIdAST>(pool);
        typeId->type_specifier_list = list<SpecifierAST>(pool, {simpleSpecifier(pool, 3)});
        ast->type_id = typeId;
        auto newTypeId = make<NewTypeIdAST>(pool);
        auto bound = make<NewArrayDeclaratorAST>(pool);
        bound->expression = numericLiteral(pool, 4);
        newTypeId->new_array_declarator_list = list<NewArrayDeclaratorAST>(pool, {bound});
        ast->new_type_id = newTypeId;
        ast->new_initializer = numericLiteral(pool, 5);
        return ast;
    }) << QByteArray("(NewExpression new=1\n"
                     "  (ExpressionListParen\n"
                     "    (IdExpression\n"
                     "      (SimpleName identifier=2)))\n"
                     "  (TypeId\n"
                     "    (SimpleSpecifier specifier=3))\n"
                     "  (NewTypeId\n"
                     "    (NewArrayDeclarator\n"
                     "      (NumericLiteral literal=4)))\n"
                     "  (NumericLiteral literal=5))\n");

    // The parameter and its default type come before the declaration they belong to.
    QTest::newRow("template-declaration") << Build([](MemoryPool *pool) -> AST * {
        auto ast = make<TemplateDeclarationAST>(pool);
        ast->template_token = 1;
        auto parameter = make<TypenameTypeParameterAST>(pool);
        parameter->class_key_token = 2;
        parameter->name = simpleName(pool, 3);
        auto typeId = make<TypeIdAST>(pool);
        typeId->type_specifier_list = list<SpecifierAST>(pool, {simpleSpecifier(pool, 4)});
        parameter->type_id = typeId;
        ast->template_parameter_list = list<DeclarationAST>(pool, {parameter});
        auto empty = make<EmptyDeclarationAST>(pool);
        empty->semicolon_token = 5;
        ast->declaration = empty;
        return ast;
    }) << QByteArray("(TemplateDeclaration template=1\n"
                     "  (TypenameTypeParameter class_key=2\n"
                     "    (SimpleName identifier=3)\n"
                     "    (TypeId\n"
                     "      (SimpleSpecifier specifier=4)))\n"
                     "  (EmptyDeclaration semicolon=5))\n");

    // Both readings are kept; the expression comes first.
    QTest::newRow("expression-or-declaration") << Build([](MemoryPool *pool) -> AST * {
        // The declaration is assigned first but dumped second, which shows that the order comes
        // from the walk and not from how the node was filled. Both readings cover the same
        // semicolon, token 2.
        auto ast = make<ExpressionOrDeclarationStatementAST>(pool);
        auto declaration = make<DeclarationStatementAST>(pool);
        auto empty = make<EmptyDeclarationAST>(pool);
        empty->semicolon_token = 2;
        declaration->declaration = empty;
        ast->declaration = declaration;
        auto expression = make<ExpressionStatementAST>(pool);
        expression->semicolon_token = 2;
        ast->expression = expression;
        return ast;
    }) << QByteArray("(ExpressionOrDeclarationStatement\n"
                     "  (ExpressionStatement semicolon=2)\n"
                     "  (DeclarationStatement\n"
                     "    (EmptyDeclaration semicolon=2)))\n");

    QTest::newRow("qualified-name") << Build([](MemoryPool *pool) -> AST * {
        auto ast = make<QualifiedNameAST>(pool);
        ast->global_scope_token = 1;
        auto outer = make<NestedNameSpecifierAST>(pool);
        outer->class_or_namespace_name = simpleName(pool, 2);
        outer->scope_token = 3;
        auto inner = make<NestedNameSpecifierAST>(pool);
        // A template name nested inside a qualifier, with a null first argument: the dump goes
        // from the tokens of the template name straight to the literal at 6.
        auto templateId = make<TemplateIdAST>(pool);
        templateId->identifier_token = 4;
        templateId->less_token = 5;
        templateId->template_argument_list
            = list<ExpressionAST>(pool, {nullptr, numericLiteral(pool, 6)});
        templateId->greater_token = 7;
        inner->class_or_namespace_name = templateId;
        inner->scope_token = 8;
        ast->nested_name_specifier_list = list<NestedNameSpecifierAST>(pool, {outer, inner});
        auto destructor = make<DestructorNameAST>(pool);
        destructor->tilde_token = 9;
        destructor->unqualified_name = simpleName(pool, 10);
        ast->unqualified_name = destructor;
        return ast;
    }) << QByteArray("(QualifiedName global_scope=1\n"
                     "  (NestedNameSpecifier scope=3\n"
                     "    (SimpleName identifier=2))\n"
                     "  (NestedNameSpecifier scope=8\n"
                     "    (TemplateId identifier=4 less=5 greater=7\n"
                     "      (NumericLiteral literal=6)))\n"
                     "  (DestructorName tilde=9\n"
                     "    (SimpleName identifier=10)))\n");

    // The introducer, the declarator and the body are children in that order; the capture list
    // sits two levels down, below the introducer.
    QTest::newRow("lambda") << Build([](MemoryPool *pool) -> AST * {
        auto ast = make<LambdaExpressionAST>(pool);
        auto introducer = make<LambdaIntroducerAST>(pool);
        introducer->open_bracket_token = 1;
        auto capture = make<LambdaCaptureAST>(pool);
        capture->default_capture_token = 2;
        auto byReference = make<CaptureAST>(pool);
        byReference->amp_token = 3;
        byReference->identifier = simpleName(pool, 4);
        capture->capture_list = list<CaptureAST>(pool, {byReference});
        introducer->lambda_capture = capture;
        introducer->close_bracket_token = 5;
        ast->lambda_introducer = introducer;
        auto declarator = make<LambdaDeclaratorAST>(pool);
        declarator->open_paren_token = 6;
        declarator->close_paren_token = 7;
        declarator->mutable_token = 8;
        ast->lambda_declarator = declarator;
        auto body = make<CompoundStatementAST>(pool);
        body->open_brace_token = 9;
        body->close_brace_token = 10;
        ast->statement = body;
        return ast;
    }) << QByteArray("(LambdaExpression\n"
                     "  (LambdaIntroducer open_bracket=1 close_bracket=5\n"
                     "    (LambdaCapture default_capture=2\n"
                     "      (Capture amp=3\n"
                     "        (SimpleName identifier=4))))\n"
                     "  (LambdaDeclarator open_paren=6 close_paren=7 mutable=8)\n"
                     "  (CompoundStatement open_brace=9 close_brace=10))\n");

    // The dump shows a chain of adjacent literals with its first node.
    QTest::newRow("string-chain") << Build([](MemoryPool *pool) -> AST * {
        // The three literals share one line, unlike other children, which get lines of their own.
        auto ast = make<StringLiteralAST>(pool);
        ast->literal_token = 1;
        ast->next = make<StringLiteralAST>(pool);
        ast->next->literal_token = 2;
        ast->next->next = make<StringLiteralAST>(pool);
        ast->next->next->literal_token = 3;
        return ast;
    }) << QByteArray("(StringLiteral literal=1 literal=2 literal=3)\n");

    // An untouched node dumps as its class name in parentheses, with no trailing space and no
    // child lines.
    QTest::newRow("nothing-set") << Build([](MemoryPool *pool) -> AST * {
        return make<ObjCClassDeclarationAST>(pool);
    }) << QByteArray("(ObjCClassDeclaration)\n");
}

void tst_AstVisitor::fieldOrder()
{
    QFETCH(Build, build);
    QFETCH(QByteArray, dump);

    // Dumped without a translation unit, so tokens appear as their numbers; dumpSpellings() covers
    // the form with text.
    MemoryPool pool;
    QCOMPARE(TestLib::AstDumper::dump(build(&pool)), dump);
}

void tst_AstVisitor::dumpSpellings()
{
    Control control;
    const QByteArray source = "f(\"a b\", 'c', 42)";
    // The second argument is the length of the file name, 8 characters.
    TranslationUnit unit(&control, control.stringLiteral("main.cpp", 8));
    unit.setSource(source.constData(), std::size_t(source.size()));
    // Index 0 is not a token of the source and the end of file takes an index too, so 8 tokens
    // make a count of 10.
    unit.tokenize();
    // 1 f, 2 (, 3 "a b", 4 ",", 5 'c', 6 ",", 7 42, 8 ).
    QCOMPARE(unit.tokenCount(), 10u);

    MemoryPool pool;
    // The token numbers now refer to the unit above, so each must match the list of tokens. The
    // commas, 4 and 6, are not stored in a field here and do not appear in the dump.
    auto call = make<CallAST>(&pool);
    call->base_expression = idExpression(&pool, 1);
    call->open_paren_token = 2;
    auto string = make<StringLiteralAST>(&pool);
    string->literal_token = 3;
    call->argument_list
        = list<ExpressionAST>(&pool, {string, numericLiteral(&pool, 5), numericLiteral(&pool, 7)});
    call->close_paren_token = 8;

    // Given the unit, the dump prints spellings in place of numbers. The string literal keeps its
    // quotes while the character literal is shown without them.
    QCOMPARE(TestLib::AstDumper::dump(call, &unit),
             QByteArray("(Call open_paren=( close_paren=)\n"
                        "  (IdExpression\n"
                        "    (SimpleName identifier=f))\n"
                        "  (StringLiteral literal=\"a b\")\n"
                        "  (NumericLiteral literal=c)\n"
                        "  (NumericLiteral literal=42))\n"));
}

// Lists for one sample of several kinds which casts to an abstract category should answer. A call
// is in two categories, as a postfix expression is also an expression, and a declarator is in none
// of those asked about.
void tst_AstVisitor::casts_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<QByteArrayList>("categories");

    QTest::newRow("binary-expression")
        << Build([](MemoryPool *pool) -> AST * { return make<BinaryExpressionAST>(pool); })
        << QByteArrayList{"Expression"};
    QTest::newRow("call") << Build([](MemoryPool *pool) -> AST * { return make<CallAST>(pool); })
                          << QByteArrayList{"Expression", "Postfix"};
    QTest::newRow("gnu-attribute-specifier") << Build([](MemoryPool *pool) -> AST * {
        return make<GnuAttributeSpecifierAST>(pool);
    }) << QByteArrayList{"Specifier", "AttributeSpecifier"};
    QTest::newRow("template-id")
        << Build([](MemoryPool *pool) -> AST * { return make<TemplateIdAST>(pool); })
        << QByteArrayList{"Name"};
    QTest::newRow("catch-clause")
        << Build([](MemoryPool *pool) -> AST * { return make<CatchClauseAST>(pool); })
        << QByteArrayList{"Statement"};
    QTest::newRow("function-declarator") << Build([](MemoryPool *pool) -> AST * {
        return make<FunctionDeclaratorAST>(pool);
    }) << QByteArrayList{"PostfixDeclarator"};
    QTest::newRow("no-category")
        << Build([](MemoryPool *pool) -> AST * { return make<DeclaratorAST>(pool); })
        << QByteArrayList{};
}

void tst_AstVisitor::casts()
{
    QFETCH(Build, build);
    QFETCH(QByteArrayList, categories);

    MemoryPool pool;
    AST *ast = build(&pool);
    // Asks the node for each category and keeps the pointer, null meaning no. The names are those
    // used in the categories column, so a category added to the rows needs an entry here.
    const std::vector<std::pair<QByteArray, AST *>> answers = {
        {"Expression", ast->asExpression()},
        {"Postfix", ast->asPostfix()},
        {"Statement", ast->asStatement()},
        {"Declaration", ast->asDeclaration()},
        {"Name", ast->asName()},
        {"Specifier", ast->asSpecifier()},
        {"AttributeSpecifier", ast->asAttributeSpecifier()},
        {"PtrOperator", ast->asPtrOperator()},
        {"CoreDeclarator", ast->asCoreDeclarator()},
        {"PostfixDeclarator", ast->asPostfixDeclarator()},
        {"Designator", ast->asDesignator()},
        {"ExceptionSpecification", ast->asExceptionSpecification()},
    };
    QByteArrayList answered;
    for (const auto &answer : answers) {
        if (answer.second) {
            // A cast has to answer the very same node and not merely something non-null.
            QCOMPARE(answer.second, ast);
            answered.append(answer.first);
        }
    }
    // Sorting both sides lets the rows name their categories in whatever order reads best.
    std::sort(answered.begin(), answered.end());
    std::sort(categories.begin(), categories.end());
    QCOMPARE(answered, categories);

    // A node answers its own class's cast and no other class's.
    QCOMPARE(ast->asCall() == ast, QByteArray(QTest::currentDataTag()) == "call");
    // On the rows for other classes both sides are false, so the comparison also checks that this
    // cast is refused there.
    QCOMPARE(ast->asBinaryExpression() == ast,
             QByteArray(QTest::currentDataTag()) == "binary-expression");
}

void tst_AstVisitor::destroyingANodeReports()
{
    MemoryPool pool;
    auto name = simpleName(&pool, 1);
    // Capturing starts before the delete, since the report is written to stderr by the destructor.
    // The expected text includes the file and position of the assertion, so the test has to follow
    // when that code moves.
    TestLib::CaptureFd capture(stderr);
    delete name;
    QCOMPARE(capture.finish(), QByteArray("SOFT ASSERT: \"0\" in file cplusplus/AST, line 46\n"));
}

void tst_AstVisitor::tokenHelpers()
{
    // A visitor without a translation unit answers null here instead of following a null pointer.
    QCOMPARE(RecordingVisitor().control(), nullptr);

    Control control;
    // One token of each kind that the lookups below tell apart: identifier, number, string,
    // character and operators.
    const QByteArray source = "x = 1 + \"s\" + 'c';";
    TranslationUnit unit(&control, control.stringLiteral("main.cpp", 8));
    unit.setSource(source.constData(), std::size_t(source.size()));
    unit.tokenize();
    // 1 x, 2 =, 3 1, 4 +, 5 "s", 6 +, 7 'c', 8 ;, 9 end of file.
    QCOMPARE(unit.tokenCount(), 10u);

    ASTVisitor visitor(&unit);
    QCOMPARE(visitor.control(), &control);
    QCOMPARE(visitor.translationUnit(), &unit);

    // Comparing addresses shows that the visitor returns the unit's own token and not a copy.
    QCOMPARE(&visitor.tokenAt(4), &unit.tokenAt(4));
    QCOMPARE(visitor.tokenKind(4), int(T_PLUS));
    QCOMPARE(QByteArray(visitor.spell(4)), QByteArray("+"));
    QCOMPARE(QByteArray(visitor.spell(1)), QByteArray("x"));
    // Index 0 means no token and has no spelling at all, which differs from the empty text
    // accepted for indices past the end.
    QCOMPARE(visitor.spell(0), nullptr);

    // The valid indices run from 0 to 9, so 10 is the first one outside; ~0u is the largest index
    // there is, where adding to it would wrap around.
    for (unsigned past : {10u, 11u, ~0u}) {
        // The casts here and below bring both sides to one type, which QCOMPARE needs.
        QCOMPARE(visitor.tokenAt(past).kind, quint32(T_EOF_SYMBOL));
        QCOMPARE(visitor.tokenAt(past).utf16Start, 0u);
        QCOMPARE(visitor.tokenKind(past), int(T_EOF_SYMBOL));
        // Wrapping the spelling in QByteArray makes a null pointer and an empty string compare
        // equal, so either passes.
        QCOMPARE(QByteArray(visitor.spell(past)), QByteArray());
        QCOMPARE(visitor.identifier(past), nullptr);
    }

    // Control hands out one record per distinct spelling, so comparing pointers is enough to
    // compare values. String records hold the text without its quotes, which is why "s" has length
    // 1.
    QCOMPARE(visitor.identifier(1), control.identifier("x"));
    QCOMPARE(visitor.numericLiteral(3), control.numericLiteral("1", 1));
    QCOMPARE(visitor.stringLiteral(5), control.stringLiteral("s", 1));
    // Character literals are looked up through stringLiteral() too.
    QCOMPARE(visitor.stringLiteral(7), control.stringLiteral("c", 1));
    // Each form answers null for the other kinds, so no record is misread.
    QCOMPARE(visitor.identifier(3), nullptr);
    QCOMPARE(visitor.identifier(5), nullptr);
    QCOMPARE(visitor.numericLiteral(1), nullptr);
    QCOMPARE(visitor.numericLiteral(5), nullptr);
    QCOMPARE(visitor.stringLiteral(1), nullptr);
    QCOMPARE(visitor.stringLiteral(3), nullptr);
    // An operator carries no record, so the lookup has nothing to answer.
    QCOMPARE(visitor.identifier(2), nullptr);
}

void tst_AstVisitor::tokenPositions_data()
{
    // Positions are written as "line:column", both counted from 1, with an end just past the
    // token: abc in the first row fills columns 5 to 7 and ends at 8. The string in the third row
    // starts at 5 and takes 4 units, quotes included, so it ends at 9.
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<unsigned>("index");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("end");

    // Sources start with the line marker the preprocessor writes.
    QTest::newRow("first-line") << QByteArray("# 1 \"main.cpp\"\nint abc;") << 2u
                                << QByteArray("1:5") << QByteArray("1:8");
    QTest::newRow("second-line") << QByteArray("# 1 \"main.cpp\"\nint\n  abc;") << 2u
                                 << QByteArray("2:3") << QByteArray("2:6");
    // Four bytes, two UTF-16 units, and the quotes.
    QTest::newRow("astral-string")
        << QByteArray("# 1 \"main.cpp\"\ns = \"\xf0\x9d\x84\x9e\";") << 3u
        << QByteArray("1:5") << QByteArray("1:9");
    // For an index beyond the tokens the position is that of offset 0. What that is in numbers is
    // left to the translation unit, so the row carries a placeholder that tokenPositions()
    // resolves.
    QTest::newRow("past-the-end") << QByteArray("# 7 \"main.cpp\"\n\nint abc;") << 99u
                                  << QByteArray("offset-0") << QByteArray("offset-0");
}

void tst_AstVisitor::tokenPositions()
{
    QFETCH(QByteArray, source);
    QFETCH(unsigned, index);
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, end);

    Control control;
    TranslationUnit unit(&control, control.stringLiteral("main.cpp", 8));
    unit.setSource(source.constData(), std::size_t(source.size()));
    unit.tokenize();
    ASTVisitor visitor(&unit);

    auto text = [](int line, int column) {
        return QByteArray::number(line) + ':' + QByteArray::number(column);
    };
    // The -1 start values are not valid positions, so an out-parameter left unwritten shows in the
    // comparison.
    int line0 = -1;
    int column0 = -1;
    unit.getPosition(0, &line0, &column0);
    // Swaps the placeholder for what the unit itself reports for offset 0, for both ends at once.
    if (start == "offset-0")
        start = end = text(line0, column0);
    int line = -1;
    int column = -1;
    visitor.getTokenStartPosition(index, &line, &column);
    QCOMPARE(text(line, column), start);
    visitor.getTokenEndPosition(index, &line, &column);
    QCOMPARE(text(line, column), end);

    int offsetLine = -1;
    int offsetColumn = -1;
    const StringLiteral *file = nullptr;
    // Goes through the offset of the token and has to land on the same position as the direct
    // query. An index past the end yields a token with offset 0, which fits the placeholder row.
    visitor.getPosition(visitor.tokenAt(index).utf16Start, &offsetLine, &offsetColumn, &file);
    QCOMPARE(text(offsetLine, offsetColumn), start);
    QCOMPARE(file, unit.fileId());

    // Null out-parameters are not written.
    visitor.getTokenStartPosition(index, nullptr, nullptr);
    visitor.getTokenEndPosition(index, nullptr, nullptr);
}

void tst_AstVisitor::deepChain_data()
{
    addChainFamilies();
}

// Far deeper than any walk may recurse: the walk, a copy and a comparison
// end, skipping the deep part, and the declaration after it is still seen.
void tst_AstVisitor::deepChain()
{
    QFETCH(QByteArray, link);
    const int count = 200000;
    const Document::Ptr doc = parsedChain(link, count);
    TranslationUnit *unit = doc->translationUnit();
    // The root is taken as a translation unit if there is one, and the test stops here if the
    // parse produced none.
    TranslationUnitAST *ast = unit->ast() ? unit->ast()->asTranslationUnit() : nullptr;
    QVERIFY(ast);

    Census census(unit);
    ast->accept(&census);
    // after is declared behind the function with the deep chain, so finding it shows that the walk
    // went on after skipping.
    QVERIFY(census.names.contains("after"));
    // A complete walk would offer at least one node per link, so fewer nodes than links means that
    // part of the chain was passed over.
    QVERIFY(census.nodes < count);

    FunctionDefinitionAST *function = ast->declaration_list->value->asFunctionDefinition();
    QVERIFY(function);
    ExpressionStatementAST *statement
        = function->function_body->asCompoundStatement()->statement_list->value
              ->asExpressionStatement();
    QVERIFY(statement && statement->expression);
    // The leftmost token is still found through the whole chain, since firstToken() has to get
    // from the outermost link to the a at its base.
    QCOMPARE(QByteArray(unit->spell(statement->expression->firstToken())), QByteArray("a"));

    MemoryPool pool;
    AST *copy = ast->clone(&pool);
    QVERIFY(copy);
    ASTMatcher matcher;
    // The answer is not looked at; what counts is that comparing two deep trees comes back at all.
    ast->match(copy, &matcher);
    // The copy holds the same token indices as the original, so the same unit serves to spell its
    // names.
    Census copyCensus(unit);
    copy->accept(&copyCensus);
    QVERIFY(copyCensus.names.contains("after"));
}

void tst_AstVisitor::deepChainScaling_data()
{
    addChainFamilies();
}

// The nodes offered grow at most as the text does.
void tst_AstVisitor::deepChainScaling()
{
    QFETCH(QByteArray, link);
    // Holds the node counts for 50000 links and for 200000.
    int nodes[2] = {};
    for (int i = 0; i < 2; ++i) {
        const Document::Ptr doc = parsedChain(link, i ? 200000 : 50000);
        Census census(doc->translationUnit());
        doc->translationUnit()->ast()->accept(&census);
        nodes[i] = census.nodes;
    }
    // The chain is four times as long in the second run, so up to four times the nodes is in
    // proportion; 4.5 adds some slack. With 1000 nodes in the short run, up to 4500 would pass in
    // the long one, while quadratic growth would give about 16000.
    QVERIFY2(nodes[1] <= 4.5 * nodes[0], qPrintable(QString("%1 %2").arg(nodes[0]).arg(nodes[1])));
}

QTEST_GUILESS_MAIN(tst_AstVisitor)

#include "tst_astvisitor.moc"

/*
 * Parses small C++ snippets, or builds trees by hand, and checks how the AST matcher compares a
 * node with a pattern. A null child in a pattern is a wildcard that takes over the node's child by
 * pointer, while token indices are written into the pattern and not compared. A match therefore
 * changes its pattern, even one that fails halfway, and many tests look at what the pattern holds
 * afterwards. Visitors and dumps turn trees into text so that an uncopied field shows up as a
 * difference. Token indices mean something only together with the unit whose text they came from.
 */
#include <cplusplus/ast.h>
#include <cplusplus/astmatcher.h>
#include <cplusplus/astvisitor.h>
#include <cplusplus/control.h>
#include <cplusplus/literals.h>
#include <cplusplus/memorypool.h>
#include <cplusplus/translationunit.h>

#include <testlib/astbuilder.h>
#include <testlib/astdump.h>
#include <testlib/astnodeclasses.h>
#include <testlib/diagnosticrecorder.h>

#include <QStandardPaths>
#include <QtTest>

#include <algorithm>
#include <vector>

using namespace CPlusPlus;
using namespace TestLib;

namespace {

// A C++11 unit with designators and the Qt keywords over a copy of the text, parsed as a whole or as one statement.
struct Unit
{
    // The 8 is the length of "main.cpp". The body has a fixed order: diagnostics client, language
    // features, source, tokenize, parse. The result of the parse goes to parsed, which tests check
    // before they touch the tree.
    explicit Unit(const QByteArray &source,
                  TranslationUnit::ParseTarget target = TranslationUnit::WholeUnit)
        : text(source)
        , unit(&control, control.stringLiteral("main.cpp", 8))
    {
        control.setDiagnosticClient(&diagnostics);
        LanguageFeatures language;
        language.cxx11 = true;
        language.cxx14 = true;
        language.cxx17 = true;
        language.c99DesignatedInitializers = true;
        language.qtMacros = true;
        language.qtKeywords = true;
        // The features go in before tokenize(), because they decide which words become keywords;
        // constexpr, for instance, would otherwise be read as a plain name.
        unit.setLanguageFeatures(language);
        // Passes a pointer into the member text, not into the caller's array, so that the
        // characters live as long as the unit.
        unit.setSource(text.constData(), std::size_t(text.size()));
        unit.tokenize();
        parsed = unit.parse(target);
    }

    AST *ast() const { return unit.ast(); }
    // Only for a unit parsed as WholeUnit: the root is cast and dereferenced without a check, and
    // with OneStatement it is a statement instead.
    DeclarationListAST *declarations() const
    {
        return unit.ast()->asTranslationUnit()->declaration_list;
    }

    // The member order matters. The unit is constructed from the address of control and a literal
    // made by it, so control must come first; destruction runs in reverse, so text and control
    // outlive the unit.
    QByteArray text;
    Control control;
    DiagnosticRecorder diagnostics;
    TranslationUnit unit;
    bool parsed = false;
};

// Concatenates the dumps of the declarations from the given element onward, so a caller can pass
// list->next to leave out the first. A null list gives an empty array.
QByteArray dump(const DeclarationListAST *list)
{
    QByteArray out;
    for (; list; list = list->next)
        out += AstDumper::dump(list->value);
    return out;
}

// Counts the calls that reach the matcher's overloads for names.
class CountingMatcher : public ASTMatcher
{
public:
    bool match(SimpleNameAST *node, SimpleNameAST *pattern) override
    {
        // Counted before delegating, so a comparison that fails is counted too.
        ++calls;
        return ASTMatcher::match(node, pattern);
    }

    int calls = 0;
};

// Names match only when they spell the same identifier.
class SameNameMatcher : public ASTMatcher
{
public:
    // Needs both units because each name's token index can be looked up only in the unit that it
    // was parsed from.
    SameNameMatcher(TranslationUnit *node, TranslationUnit *pattern)
        : m_node(node), m_pattern(pattern)
    {}

    bool match(SimpleNameAST *node, SimpleNameAST *pattern) override
    {
        // Both literals are fetched before the base call. That call writes the node's index into
        // the pattern, and looking that index up in the pattern's own unit could then give another
        // word.
        const Literal *nodeName = m_node->literalAt(node->identifier_token);
        const Literal *patternName = m_pattern->literalAt(pattern->identifier_token);
        // Each Unit has its own Control, so equal names are distinct Literal objects and must be
        // compared by content, not by pointer. A token without a literal counts as a mismatch.
        if (!nodeName || !patternName || !nodeName->equalTo(patternName))
            return false;
        return ASTMatcher::match(node, pattern);
    }

private:
    TranslationUnit *m_node;
    TranslationUnit *m_pattern;
};

// For every node of a tree, a fresh node of its class is a pattern of
// wildcards: it matches and then holds the node's tokens and children.
// Mismatches are collected as "class: pattern dump vs node dump".
class WildcardProbe : public ASTVisitor
{
public:
    explicit WildcardProbe(TranslationUnit *unit) : ASTVisitor(unit) {}

// Generates one visit() override per node class. Returning true lets the visitor go on to the
// children, so nested nodes are probed as well.
#define PROBE_VISIT(name) \
    bool visit(name##AST *ast) override \
    { \
        probe(ast, #name); \
        return true; \
    }
    FOR_EACH_NODE_CLASS(PROBE_VISIT)
#undef PROBE_VISIT

    QStringList faults;
    int nodes = 0;

private:
    // T is the exact class of the node, so the pattern is created with the same class. A field
    // that the matcher failed to copy would stay zero or null in the pattern and make the two
    // dumps differ, even where match() returned true. Faults are collected instead of asserted, so
    // one run lists them together.
    template <typename T>
    void probe(T *node, const char *className)
    {
        ++nodes;
        auto pattern = new (&m_pool) T;
        const bool matched = node->match(pattern, &m_matcher);
        const QByteArray patternDump = AstDumper::dump(pattern, translationUnit());
        const QByteArray nodeDump = AstDumper::dump(node, translationUnit());
        if (!matched || patternDump != nodeDump) {
            faults << QString::fromLatin1("%1 (%2): %3 vs %4")
                          .arg(className)
                          .arg(matched ? "matched" : "failed")
                          .arg(QString::fromLatin1(patternDump), QString::fromLatin1(nodeDump));
        }
    }

    // Owns the patterns for the lifetime of the probe; they are never deleted one by one.
    MemoryPool m_pool;
    ASTMatcher m_matcher;
};

using Build = AST *(*)(MemoryPool *);

// Pairs each class name with a function that makes an empty node of that class. For a listed name
// X the entry is "X" and a lambda returning a new XAST. The lambdas capture nothing, which lets
// them convert to the plain function pointer Build. The vector is built once, so an index stored
// in a test row keeps its meaning.
const std::vector<std::pair<const char *, Build>> &nodeFactories()
{
#define NODE_FACTORY(name) \
    {#name, [](MemoryPool *pool) -> AST * { return new (pool) name##AST; }},
    static const std::vector<std::pair<const char *, Build>> factories = {
        FOR_EACH_NODE_CLASS(NODE_FACTORY)};
#undef NODE_FACTORY
    return factories;
}

// The fields of the C++17 forms as token indices, and the names in visit
// order: a field that the matcher, the clone or the visitor leaves out shows.
class Cxx17FieldRecorder : public ASTVisitor
{
public:
    explicit Cxx17FieldRecorder(TranslationUnit *unit) : ASTVisitor(unit) {}

    QByteArrayList names;
    QByteArrayList fields;

    bool visit(SimpleNameAST *ast) override
    {
        names << spell(ast->identifier_token);
        return true;
    }
    bool visit(IfStatementAST *ast) override
    {
        return note("if", {ast->constexpr_token, ast->open_paren_token}, {ast->initializer});
    }
    bool visit(SwitchStatementAST *ast) override
    {
        return note("switch", {ast->open_paren_token}, {ast->initializer});
    }
    bool visit(CaptureAST *ast) override
    {
        return note("capture", {ast->amp_token, ast->equal_token}, {ast->initializer});
    }
    bool visit(FoldExpressionAST *ast) override
    {
        return note("fold",
                    {ast->open_paren_token, ast->operator_token, ast->ellipsis_token,
                     ast->second_operator_token, ast->close_paren_token},
                    {ast->left_expression, ast->right_expression});
    }
    bool visit(StructuredBindingAST *ast) override
    {
        // Passes the binding itself as the child, so its whole token range is recorded along with
        // the brackets.
        return note("binding", {ast->open_bracket_token, ast->close_bracket_token}, {ast});
    }

private:
    // Builds one line from the token indices followed by the first and last token of each child,
    // with "-" for a null child. An if with constexpr at token 9, its parenthesis at 10 and no
    // initializer gives "if 9 10 -"; an absent token prints as 0. Returns true so that a visit()
    // can return it directly and still descend.
    bool note(const char *what, std::initializer_list<unsigned> tokens,
              std::initializer_list<AST *> children)
    {
        QByteArray line = what;
        for (unsigned token : tokens)
            line += ' ' + QByteArray::number(token);
        for (AST *child : children) {
            line += child ? ' ' + QByteArray::number(child->firstToken()) + '-'
                                + QByteArray::number(child->lastToken())
                          : QByteArray(" -");
        }
        fields << line;
        return true;
    }
};

// Gives null both when there is no tree and when the root is another kind of statement.
IfStatementAST *ifStatement(const Unit &u)
{
    return u.ast() ? u.ast()->asIfStatement() : nullptr;
}

// An if pattern whose condition is a declaration of anything; its own
// tokens hold 99 so that a test sees which ones a match wrote.
IfStatementAST *declarationConditionPattern(MemoryPool *pool)
{
    // The statement and else_statement stay null and so act as wildcards. The condition is not a
    // wildcard: it is an empty ConditionAST, which accepts only a node condition of that same
    // class, though its own null fields take anything.
    auto pattern = new (pool) IfStatementAST;
    pattern->if_token = 99;
    pattern->open_paren_token = 99;
    pattern->condition = new (pool) ConditionAST;
    pattern->close_paren_token = 99;
    pattern->else_token = 99;
    return pattern;
}

} // namespace

Q_DECLARE_METATYPE(Build)

class tst_AstMatcher : public QObject
{
    Q_OBJECT

private slots:
    // Redirects the standard paths to test locations, so a run stays away from the user's own
    // settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Qt Test calls a slot ending in _data first and then runs the slot of the same name once per
    // row that it added.
    void freshNodeMatchesItsClone_data();
    void freshNodeMatchesItsClone();
    void wildcardsCaptureEveryField_data();
    void wildcardsCaptureEveryField();
    void shiftedTokensAreCopied_data();
    void shiftedTokensAreCopied();
    void tokenOnlyDifferences_data();
    void tokenOnlyDifferences();
    void lists_data();
    void lists();
    void stringChains_data();
    void stringChains();
    void selfAndNull();
    void otherClassIsUntouched();
    void ifPatternCapturesDeclarationCondition();
    void ifPatternFailsPartlyOverwritten();
    void filledWildcardsStayFilled();
    void derivedMatcherTightensNames();
    void cxx17FieldsSurviveMatchAndClone();
};

void tst_AstMatcher::freshNodeMatchesItsClone_data()
{
    QTest::addColumn<int>("index");

    // The class name is the row's tag, so a failure names the class; the test itself receives only
    // the index.
    for (size_t i = 0; i < nodeFactories().size(); ++i)
        QTest::newRow(nodeFactories()[i].first) << int(i);
}

// Also checks that no node class takes a pattern of any other class, which
// a wrong cast in one class's dispatch would do.
void tst_AstMatcher::freshNodeMatchesItsClone()
{
    QFETCH(int, index);

    MemoryPool pool;
    ASTMatcher matcher;
    AST *node = nodeFactories()[size_t(index)].second(&pool);
    AST *copy = node->clone(&pool);
    // Tried in both directions, since a clone must be usable as node and as pattern. Both are
    // empty here, so this checks dispatch and null children rather than captured content.
    QVERIFY(node->match(copy, &matcher));
    QVERIFY(copy->match(node, &matcher));

    for (size_t other = 0; other < nodeFactories().size(); ++other) {
        if (int(other) == index)
            continue;
        AST *pattern = nodeFactories()[other].second(&pool);
        // Two empty nodes differ in nothing but their class, so a match here can only come from
        // the dispatch. The reverse call covers the other class's dispatch.
        QVERIFY2(!node->match(pattern, &matcher), nodeFactories()[other].first);
        QVERIFY2(!pattern->match(node, &matcher), nodeFactories()[other].first);
    }
}

namespace {

// Shared by the wildcard and the shifted-token tests. A new row must parse as a whole unit without
// diagnostics and yield more than 50 nodes, because the wildcard test requires both.
void addSourceRows()
{
    QTest::addColumn<QByteArray>("source");

    QTest::newRow("declarations") << QByteArray(
        "namespace n { using std::string; using namespace m; typedef int T; }\n"
        "namespace a = n;\n"
        "extern \"C\" { int f(int a, char *b = 0, ...) throw(); }\n"
        "enum E { A = 1, B };\n"
        "class C : public virtual B<int>, private D {\n"
        "public:\n"
        "    C() : m(1), k{2} {}\n"
        "    ~C();\n"
        "    virtual int g() const = 0;\n"
        "    operator bool() const;\n"
        "    C &operator=(const C &) = delete;\n"
        "    int m : 3, (*p)[4];\n"
        "    int C::*q;\n"
        "};\n"
        "template <typename T, int N, template <class> class X = Y> struct S {\n"
        "    static_assert(N > 0, \"positive\" \" size\");\n"
        "    friend class T;\n"
        "};\n"
        "using U = S<int, 2>;\n"
        "asm(\"nop\");\n"
        "struct alignas(16) P { int i __attribute__((aligned(8), packed)); };\n"
        "int x = ::n::f(1), *y = &x;\n"
        "struct { int i; } anonymous;\n"
        "void h() noexcept;\n"
        "__typeof__(x) z;\n"
        "P q = {.i = 1, .j = 2};\n"
        ";\n");
    QTest::newRow("statements") << QByteArray(
        "void f(int n) try {\n"
        "    if (int x = n) return; else if (n) {} else ;\n"
        "    while (n--) continue;\n"
        "    do { break; } while (0);\n"
        "    for (int i = 0; i < n; ++i) ;\n"
        "    for (auto &v : list) use(v);\n"
        "    switch (n) { case 1: goto end; default: ; }\n"
        "end:\n"
        "    try { throw 1; } catch (const int &e) {} catch (...) { throw; }\n"
        "    int k(3);\n"
        "    a * b;\n"
        "    Q_FOREACH (int v, list) use(v);\n"
        "} catch (...) {}\n");
    QTest::newRow("expressions") << QByteArray(
        "int g() {\n"
        "    int a[3] = {1, 2, 3};\n"
        "    auto p = new (buffer) int[a[0]][4];\n"
        "    delete[] p;\n"
        "    a[1] = sizeof(int) + sizeof a + alignof(int) - -a[2]++;\n"
        "    x->y.z(1, \"s\" \"t\", 'c', 2.5, true, nullptr);\n"
        "    (void)static_cast<int>(a[2]);\n"
        "    int v = (int)a[0], w = typeid(v) == typeid(int), u = typename T::U(1);\n"
        "    auto l = [&a, b, this](int x) mutable -> int { return x; };\n"
        "    decltype(l) m = l;\n"
        "    use((P){3});\n"
        "    bool t = noexcept(f()) || !t, s = this->k, r = ({ 1; });\n"
        "    return b ? c : int{d};\n"
        "}\n");
}

} // namespace

void tst_AstMatcher::wildcardsCaptureEveryField_data()
{
    addSourceRows();
}

void tst_AstMatcher::wildcardsCaptureEveryField()
{
    QFETCH(QByteArray, source);

    Unit u(source);
    QVERIFY(u.parsed);
    // Compares the joined text instead of a count, so that a failure prints the messages.
    QCOMPARE(u.diagnostics.messages.join("\n"), QString());
    WildcardProbe probe(&u.unit);
    probe.accept(u.ast());
    // Guards against an empty success: a visitor that reached hardly any nodes would also report
    // no faults.
    QVERIFY(probe.nodes > 50);
    QCOMPARE(probe.faults, QStringList());
}

void tst_AstMatcher::shiftedTokensAreCopied_data()
{
    addSourceRows();
}

// The same text behind one more declaration: every node matches its
// counterpart, and the pattern then holds the later token indices.
void tst_AstMatcher::shiftedTokensAreCopied()
{
    QFETCH(QByteArray, source);

    Unit pattern(source);
    // The added line has three tokens, int, shift and the semicolon, so each later token index is
    // 3 higher than in the pattern.
    Unit node("int shift;\n" + source);
    QVERIFY(pattern.parsed);
    QVERIFY(node.parsed);
    // Steps over the added declaration so that both lists begin with the same code.
    DeclarationListAST *nodeList = node.declarations()->next;
    DeclarationListAST *patternList = pattern.declarations();
    // Shows that the dumps do reflect token indices. If they were equal already, the comparison
    // after the match would prove nothing.
    QVERIFY(dump(nodeList) != dump(patternList));

    ASTMatcher matcher;
    QVERIFY(AST::match(nodeList, patternList, &matcher));
    QCOMPARE(dump(patternList), dump(nodeList));
}

void tst_AstMatcher::tokenOnlyDifferences_data()
{
    QTest::addColumn<QByteArray>("node");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<bool>("matches");

    const auto row = [](const char *name, const char *node, const char *pattern, bool matches) {
        QTest::newRow(name) << QByteArray(node) << QByteArray(pattern) << matches;
    };
    // Matching looks at the classes and shape of the trees, not at token text: 1 against 2, or +
    // against -, succeeds because both sides build the same nodes.
    row("numeric-values", "1;", "2;", true);
    row("names", "a + b;", "x + y;", true);
    row("operators", "a + b;", "a - b;", true);
    row("member-access", "x.y;", "x->y;", true);
    row("bool-values", "true;", "false;", true);
    row("string-texts", "\"a\";", "\"b\";", true);
    row("specifiers", "const int x;", "volatile long y;", true);
    row("name-against-literal", "a + b;", "a + 1;", false);
    // The node has two specifiers and the pattern one. The end of a pattern's list is not a
    // wildcard, so the extra specifier makes the match fail.
    row("specifier-count", "const int x;", "int x;", false);
    row("missing-else", "if (a) b;", "if (a) b; else c;", false);
    row("nested-difference", "if (a) { b; }", "if (a) { b; c; }", false);
    // A pattern's missing part is a wildcard; the node's missing part fails
    // a pattern that has it.
    row("if-init-names", "if (a; b) c;", "if (x; y) z;", true);
    row("if-init-missing", "if (b) c;", "if (a; b) c;", false);
    row("switch-init-missing", "switch (b) ;", "switch (a; b) ;", false);
    row("fold-operators", "(a + ...);", "(a * ...);", true);
    // The node has only a left operand and the pattern only a right one. The pattern's null left
    // side would accept anything, but its right side finds nothing in the node.
    row("fold-sides", "(a + ...);", "(... + a);", false);
    row("init-capture-missing", "[x] {};", "[x = 1] {};", false);
    // As with the specifiers, the shorter list of names in the pattern does not absorb the second
    // name.
    row("binding-names", "auto [a, b] = c;", "auto [a] = c;", false);
}

void tst_AstMatcher::tokenOnlyDifferences()
{
    QFETCH(QByteArray, node);
    QFETCH(QByteArray, pattern);
    QFETCH(bool, matches);

    Unit nodeUnit(node, TranslationUnit::OneStatement);
    Unit patternUnit(pattern, TranslationUnit::OneStatement);
    QVERIFY(nodeUnit.parsed);
    QVERIFY(patternUnit.parsed);
    ASTMatcher matcher;
    QCOMPARE(AST::match(nodeUnit.ast(), patternUnit.ast(), &matcher), matches);
    // Compared only on success, since a failed match may leave the pattern partly overwritten.
    if (matches)
        QCOMPARE(AstDumper::dump(patternUnit.ast()), AstDumper::dump(nodeUnit.ast()));
}

void tst_AstMatcher::lists_data()
{
    QTest::addColumn<QList<int>>("node");
    QTest::addColumn<QList<int>>("pattern");
    QTest::addColumn<bool>("patternIsNull");
    QTest::addColumn<bool>("matches");

    // Arguments are numeric literals with these tokens, 0 for a null element.
    QTest::newRow("same-length") << QList<int>{5, 7} << QList<int>{1, 2} << false << true;
    QTest::newRow("node-longer") << QList<int>{5, 7} << QList<int>{1} << false << false;
    QTest::newRow("pattern-longer") << QList<int>{5} << QList<int>{1, 2} << false << false;
    QTest::newRow("node-empty") << QList<int>{} << QList<int>{1} << false << false;
    // A list that is null as a whole is a wildcard and takes the node's list, unlike a list that
    // merely ends early.
    QTest::newRow("null-pattern-list-captures")
        << QList<int>{5, 7} << QList<int>{} << true << true;
    QTest::newRow("null-elements") << QList<int>{5, 0, 7} << QList<int>{1, 0, 2} << false << true;
    // Inside a list a null element is no wildcard: it matches only another null element, so 7
    // against null fails.
    QTest::newRow("null-element-in-pattern")
        << QList<int>{5, 7} << QList<int>{1, 0} << false << false;
    QTest::newRow("null-element-in-node")
        << QList<int>{5, 0} << QList<int>{1, 2} << false << false;
}

void tst_AstMatcher::lists()
{
    QFETCH(QList<int>, node);
    QFETCH(QList<int>, pattern);
    QFETCH(bool, patternIsNull);
    QFETCH(bool, matches);

    MemoryPool pool;
    const auto call = [&pool](const QList<int> &arguments) {
        auto ast = new (&pool) CallAST;
        ast->base_expression = new (&pool) IdExpressionAST;
        // Both calls use token 3 for the callee, which leaves the arguments as the only
        // difference.
        ast->base_expression->asIdExpression()->name = simpleName(&pool, 3);
        // Points at the pointer to fill next, so elements are appended in order without a special
        // case for the first. With no arguments the loop does not run and argument_list stays
        // null.
        ExpressionListAST **tail = &ast->argument_list;
        for (int token : arguments) {
            *tail = new (&pool) ExpressionListAST(token ? numericLiteral(&pool, unsigned(token))
                                                        : nullptr);
            tail = &(*tail)->next;
        }
        return ast;
    };
    CallAST *nodeCall = call(node);
    CallAST *patternCall = call(pattern);
    // Checks that the row describes the pattern correctly. It must run before the match, which
    // fills a null list.
    QCOMPARE(patternCall->argument_list == nullptr, patternIsNull);

    ASTMatcher matcher;
    QCOMPARE(nodeCall->match(patternCall, &matcher), matches);
    // The captured list is the node's own, shared by pointer and not copied.
    if (patternIsNull)
        QCOMPARE(patternCall->argument_list, nodeCall->argument_list);
    if (matches)
        QCOMPARE(AstDumper::dump(patternCall), AstDumper::dump(nodeCall));
}

void tst_AstMatcher::stringChains_data()
{
    QTest::addColumn<int>("nodeLength");
    QTest::addColumn<int>("patternLength");
    QTest::addColumn<bool>("matches");

    QTest::newRow("same-length") << 3 << 3 << true;
    // After two literals the node's next is null while the pattern still has one, so the match
    // fails there.
    QTest::newRow("pattern-longer") << 2 << 3 << false;
    // The pattern's last `next` is a wildcard and takes the rest.
    QTest::newRow("node-longer") << 3 << 2 << true;
}

void tst_AstMatcher::stringChains()
{
    QFETCH(int, nodeLength);
    QFETCH(int, patternLength);
    QFETCH(bool, matches);

    MemoryPool pool;
    // Up to three adjacent literals.
    const auto chain = [&pool](int length, unsigned firstToken) {
        // Always builds three literals and then cuts the chain after the requested length, which
        // must be 1 to 3. For length 2, last moves one step and its next is cleared, which drops
        // the third.
        StringLiteralAST *head = stringChain(&pool, {firstToken, firstToken + 1, firstToken + 2});
        StringLiteralAST *last = head;
        for (int i = 1; i < length; ++i)
            last = last->next;
        last->next = nullptr;
        return head;
    };
    // The chains start at 10 and 20, so a token in the pattern shows whether it was overwritten.
    StringLiteralAST *node = chain(nodeLength, 10);
    StringLiteralAST *pattern = chain(patternLength, 20);

    ASTMatcher matcher;
    QCOMPARE(node->match(pattern, &matcher), matches);
    // Every literal up to the shorter length took the node's token.
    StringLiteralAST *patternLiteral = pattern;
    // Holds for a failed match too. With 2 against 3, the pattern's first two literals become 10
    // and 11 before the missing third one is noticed.
    for (int i = 0; i < std::min(nodeLength, patternLength); ++i) {
        QCOMPARE(patternLiteral->literal_token, 10u + unsigned(i));
        patternLiteral = patternLiteral->next;
    }
}

void tst_AstMatcher::selfAndNull()
{
    Unit u("if (a) b(1, 2); else { c; }", TranslationUnit::OneStatement);
    QVERIFY(u.parsed);
    const QByteArray before = AstDumper::dump(u.ast());
    CountingMatcher matcher;

    // The static form accepts identical pointers at once, so no name reaches the matcher. Two
    // nulls match as well, while a null on just one side fails.
    QVERIFY(AST::match(u.ast(), u.ast(), &matcher));
    QCOMPARE(matcher.calls, 0);
    QVERIFY(AST::match(static_cast<AST *>(nullptr), nullptr, &matcher));
    QVERIFY(!AST::match(u.ast(), nullptr, &matcher));
    QVERIFY(!AST::match(nullptr, u.ast(), &matcher));
    QCOMPARE(matcher.calls, 0);

    // The member form walks the tree against itself, writing what it reads.
    QVERIFY(u.ast()->match(u.ast(), &matcher));
    // Still zero: the root is compared field by field, but its children are identical pointers and
    // are accepted without descending.
    QCOMPARE(matcher.calls, 0);
    QCOMPARE(AstDumper::dump(u.ast()), before);

    // Against a copy the names are reached.
    MemoryPool pool;
    AST *copy = u.ast()->clone(&pool);
    QVERIFY(AST::match(u.ast(), copy, &matcher));
    // The three names are a, b and c; the numbers 1 and 2 are literals and go through a different
    // overload.
    QCOMPARE(matcher.calls, 3);
    QCOMPARE(AstDumper::dump(copy), before);
}

void tst_AstMatcher::otherClassIsUntouched()
{
    Unit u("if (a) b;", TranslationUnit::OneStatement);
    QVERIFY(u.parsed);
    MemoryPool pool;
    auto pattern = new (&pool) WhileStatementAST;
    pattern->while_token = 99;
    pattern->open_paren_token = 99;

    ASTMatcher matcher;
    // The class is checked before anything is written, so the tokens keep 99 and the children stay
    // null.
    QVERIFY(!u.ast()->match(pattern, &matcher));
    QCOMPARE(pattern->while_token, 99u);
    QCOMPARE(pattern->open_paren_token, 99u);
    QVERIFY(!pattern->condition);
    QVERIFY(!pattern->statement);

    // Inside a tree: the statement's class differs, the tokens before it
    // are already written.
    auto ifPattern = new (&pool) IfStatementAST;
    ifPattern->statement = pattern;
    ifPattern->else_token = 99;
    QVERIFY(!u.ast()->match(ifPattern, &matcher));
    QCOMPARE(ifPattern->if_token, ifStatement(u)->if_token);
    QCOMPARE(ifPattern->condition, ifStatement(u)->condition);
    // The else token comes after the statement that failed, so it is never reached.
    QCOMPARE(ifPattern->else_token, 99u);
    QCOMPARE(pattern->while_token, 99u);
}

void tst_AstMatcher::ifPatternCapturesDeclarationCondition()
{
    Unit u("if (int x = f()) a(); else b();", TranslationUnit::OneStatement);
    QVERIFY(u.parsed);
    IfStatementAST *node = ifStatement(u);
    QVERIFY(node);
    ConditionAST *condition = node->condition->asCondition();
    QVERIFY(condition);
    MemoryPool pool;
    IfStatementAST *pattern = declarationConditionPattern(&pool);
    // Remembered before the match to show later that the pattern's condition was filled in place
    // and not replaced by the node's.
    ConditionAST *patternCondition = pattern->condition->asCondition();

    ASTMatcher matcher;
    QVERIFY(node->match(pattern, &matcher));
    QCOMPARE(pattern->if_token, node->if_token);
    QCOMPARE(pattern->open_paren_token, node->open_paren_token);
    QCOMPARE(pattern->close_paren_token, node->close_paren_token);
    QCOMPARE(pattern->else_token, node->else_token);
    // Makes sure that the comparison before it was not between two absent tokens.
    QVERIFY(pattern->else_token != 0);
    QCOMPARE(pattern->statement, node->statement);
    QCOMPARE(pattern->else_statement, node->else_statement);
    // The condition node stays the pattern's own, filled with shared parts.
    QCOMPARE(pattern->condition, patternCondition);
    QVERIFY(condition->type_specifier_list);
    QCOMPARE(patternCondition->type_specifier_list, condition->type_specifier_list);
    QCOMPARE(patternCondition->declarator, condition->declarator);
}

void tst_AstMatcher::ifPatternFailsPartlyOverwritten()
{
    Unit u("if (x) a(); else b();", TranslationUnit::OneStatement);
    QVERIFY(u.parsed);
    IfStatementAST *node = ifStatement(u);
    QVERIFY(node);
    // The test depends on this: a plain x is an expression, so it cannot match the pattern's
    // ConditionAST.
    QVERIFY(!node->condition->asCondition());
    MemoryPool pool;
    IfStatementAST *pattern = declarationConditionPattern(&pool);
    AST *patternCondition = pattern->condition;

    ASTMatcher matcher;
    QVERIFY(!node->match(pattern, &matcher));
    // Fields are handled in source order. The if and the opening parenthesis are written, the
    // condition fails, and from the closing parenthesis on the pattern keeps its 99s and null
    // children.
    QCOMPARE(pattern->if_token, node->if_token);
    QCOMPARE(pattern->open_paren_token, node->open_paren_token);
    QCOMPARE(pattern->close_paren_token, 99u);
    QCOMPARE(pattern->else_token, 99u);
    QVERIFY(!pattern->statement);
    QVERIFY(!pattern->else_statement);
    QCOMPARE(pattern->condition, patternCondition);
    // An empty ConditionAST dumps as its bare class name, so nothing was written into it.
    QCOMPARE(AstDumper::dump(patternCondition), QByteArray("(Condition)\n"));
}

void tst_AstMatcher::filledWildcardsStayFilled()
{
    Unit first("if (a) b;", TranslationUnit::OneStatement);
    Unit sameShape("if (c) d;", TranslationUnit::OneStatement);
    Unit block("if (a) { b; }", TranslationUnit::OneStatement);
    MemoryPool pool;
    auto pattern = new (&pool) IfStatementAST;
    ASTMatcher matcher;

    QVERIFY(first.ast()->match(pattern, &matcher));
    QCOMPARE(pattern->statement, ifStatement(first)->statement);
    // The first match put the statement b; into the pattern, so it now demands an expression
    // statement and refuses the block.
    QVERIFY(!block.ast()->match(pattern, &matcher));
    QVERIFY(sameShape.ast()->match(pattern, &matcher));
    // The captured subtree took the later tree's tokens but stays the first's.
    QCOMPARE(pattern->statement, ifStatement(first)->statement);

    // To reuse a pattern, a captured field must be set back to null. The condition can stay,
    // because both trees have a single name there.
    pattern->statement = nullptr;
    QVERIFY(block.ast()->match(pattern, &matcher));
    QCOMPARE(pattern->statement, ifStatement(block)->statement);
}

void tst_AstMatcher::derivedMatcherTightensNames()
{
    Unit node("f(a + b, c);", TranslationUnit::OneStatement);
    Unit same("f(a + b, c);", TranslationUnit::OneStatement);
    Unit renamed("f(a + x, c);", TranslationUnit::OneStatement);

    ASTMatcher plain;
    // This match writes the node's indices into the renamed tree. The two texts have the same
    // token layout, so the indices do not change and the name check further down still finds x in
    // its own unit.
    QVERIFY(AST::match(node.ast(), renamed.ast(), &plain));
    SameNameMatcher bySame(&node.unit, &same.unit);
    QVERIFY(AST::match(node.ast(), same.ast(), &bySame));
    SameNameMatcher byRenamed(&node.unit, &renamed.unit);
    // Fails at b against x, the only name that differs.
    QVERIFY(!AST::match(node.ast(), renamed.ast(), &byRenamed));
}

void tst_AstMatcher::cxx17FieldsSurviveMatchAndClone()
{
    const QByteArray source("void f(int n) {\n"
                            "    if constexpr (N) g();\n"
                            "    if (int x = n; x) g(x);\n"
                            "    switch (auto k = n; k) { default: ; }\n"
                            "    auto [a, b] = p;\n"
                            "    for (const auto &[c, d] : m) g(c, d);\n"
                            "    auto l = [y = n, &r = n](auto z) { return (y + ... + z); };\n"
                            "    (g(n), ...);\n"
                            "    return (... && n);\n"
                            "}\n");
    Unit pattern(source);
    Unit node("int shift;\n" + source);
    QVERIFY(pattern.parsed && node.parsed);
    QCOMPARE(node.diagnostics.messages.join("\n"), QString());
    DeclarationListAST *nodeList = node.declarations()->next;
    DeclarationListAST *patternList = pattern.declarations();

    Cxx17FieldRecorder original(&node.unit);
    original.accept(nodeList);
    // The expected names include those inside initializers: if (int x = n; x) contributes x, n and
    // x. A child that the visitor skipped would leave a gap here.
    QCOMPARE(original.names.join(' '),
             QByteArray("f n N g x n x g x k n k a b p c d m g c d l y n r n z y z g n n"));
    // Two ifs, one switch, two bindings, two captures and three folds.
    QCOMPARE(original.fields.size(), 10);

    // The pattern takes the node's token indices.
    ASTMatcher matcher;
    QVERIFY(AST::match(nodeList, patternList, &matcher));
    // Uses the node's unit although it walks the pattern: after the match the pattern's indices
    // refer to the node's tokens, three further on than in its own text.
    Cxx17FieldRecorder matched(&node.unit);
    matched.accept(patternList);
    QCOMPARE(matched.fields, original.fields);

    MemoryPool pool;
    DeclarationListAST *copy = nullptr;
    DeclarationListAST **tail = &copy;
    // Clones the declarations one by one and links them into a new list, leaving out the added
    // first declaration.
    for (DeclarationListAST *it = nodeList; it; it = it->next) {
        *tail = new (&pool) DeclarationListAST(it->value->clone(&pool));
        tail = &(*tail)->next;
    }
    // A clone keeps the token indices of its source, so its names are spelled with the node's unit
    // as well.
    Cxx17FieldRecorder cloned(&node.unit);
    cloned.accept(copy);
    QCOMPARE(cloned.fields, original.fields);
    QCOMPARE(cloned.names, original.names);
}

// Supplies a main() that runs the tests without a GUI application. The moc output is included
// below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_AstMatcher)

#include "tst_astmatcher.moc"

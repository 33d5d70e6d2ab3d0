#include <cplusplus/ast.h>
#include <cplusplus/classornamespace.h>
#include <cplusplus/control.h>
#include <cplusplus/createbindings.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/overview.h>
#include <cplusplus/parser.h>
#include <cplusplus/resolveexpression.h>
#include <cplusplus/symbols.h>
#include <cplusplus/token.h>
#include <cplusplus/translationunit.h>

#include <testlib/astdump.h>
#include <testlib/astrangecheck.h>
#include <testlib/cppsnippet.h>
#include <testlib/diagnosticrecorder.h>
#include <testlib/goldenfile.h>
#include <testlib/parsergolden.h>

#include <QStandardPaths>
#include <QThreadPool>
#include <QtTest>

using namespace CPlusPlus;

namespace {

// A tokenized unit over a copy of the text. The words of a leading «//»
// comment switch features on: cxx11, cxx14, cxx17, qt, objc; bodies parses
// function bodies (skipped otherwise, so that the trees do not depend on the
// statement rules).
struct Unit
{
    explicit Unit(const QByteArray &source)
        : text(source)
        , unit(&control, control.stringLiteral("main.cpp", 8))
    {
        control.setDiagnosticClient(&diagnostics);
        const QList<QByteArray> words = TestLib::leadingCommentWords(source);
        LanguageFeatures features;
        features.cxx11 = words.contains("cxx11");
        features.cxx14 = words.contains("cxx14");
        features.cxx17 = words.contains("cxx17");
        features.objectiveC = words.contains("objc");
        features.qtKeywords = features.qtMacros = words.contains("qt");
        unit.setLanguageFeatures(features);
        unit.setSkipFunctionBodies(!words.contains("bodies"));
        unit.setSource(text.constData(), std::size_t(text.size()));
        unit.tokenize();
    }

    QByteArray text;
    Control control;
    TestLib::DiagnosticRecorder diagnostics;
    TranslationUnit unit;
};

class StopAfter : public TopLevelDeclarationProcessor
{
public:
    explicit StopAfter(int count) : m_left(count) {}
    bool processDeclaration(DeclarationAST *) override { return --m_left > 0; }

private:
    int m_left;
};

} // namespace

class tst_ParserDeclarations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void golden_data();
    void golden();
    void parameterClauseComesFromTheCache();
    void skippedBodyReportsNothing();
    void topLevelProcessorStops();
    void declareInterfaceLeavesAnEmptyElement();
    void deepNesting_data();
    void deepNesting();
    void deepConstructIsSkipped_data();
    void deepConstructIsSkipped();
    void workGrowsLinearly_data();
    void workGrowsLinearly();
    void deductionGuideDeclaresNoFunction_data();
    void deductionGuideDeclaresNoFunction();
    void usingDeclarationOrAlias_data();
    void usingDeclarationOrAlias();
    void missingExpressions_data();
    void missingExpressions();
};

// data/<case>.cpp holds a translation unit; <case>.expected its tree and the
// messages of the parse.
void tst_ParserDeclarations::golden_data()
{
    TestLib::addParserGoldenRows(QStringLiteral(DATA_DIR), QStringLiteral("cpp"));
}

void tst_ParserDeclarations::golden()
{
    QFETCH(QString, name);
    const QString base = QStringLiteral(DATA_DIR "/") + name;
    QFile source(base + ".cpp");
    QVERIFY(source.open(QIODevice::ReadOnly));
    Unit u(source.readAll());
    const bool parsed = u.unit.parse(TranslationUnit::WholeUnit);
    TESTLIB_COMPARE_PARSE(&u.unit, parsed, u.diagnostics.messages, base);
}

void tst_ParserDeclarations::parameterClauseComesFromTheCache()
{
    Unit u("(int a, char *b = 0, ...)");
    Parser parser(&u.unit);
    parser.consumeToken();
    ParameterDeclarationClauseAST *first = nullptr;
    QVERIFY(parser.parseParameterDeclarationClause(first));
    QVERIFY(first);
    QVERIFY(first->ellipsis_token);
    const unsigned end = parser.cursor();
    QCOMPARE(parser.LA(), int(T_RPAREN));
    const unsigned entries = parser.ruleEntryCount();

    parser.rewind(2);
    ParameterDeclarationClauseAST *second = nullptr;
    QVERIFY(parser.parseParameterDeclarationClause(second));
    QCOMPARE(second, first);
    QCOMPARE(parser.cursor(), end);
    QCOMPARE(parser.ruleEntryCount(), entries);

    // An empty clause makes no node and stores nothing.
    Unit empty("()");
    Parser other(&empty.unit);
    other.consumeToken();
    ParameterDeclarationClauseAST *none = nullptr;
    QVERIFY(other.parseParameterDeclarationClause(none));
    QVERIFY(!none);
    QCOMPARE(other.cursor(), 2u);
    QCOMPARE(other.ruleEntryCount(), 0u);
}

void tst_ParserDeclarations::skippedBodyReportsNothing()
{
    Unit u("void f() { garbage ( } int x;");
    QVERIFY(u.unit.parse());
    QVERIFY2(u.diagnostics.messages.isEmpty(), qPrintable(u.diagnostics.messages.join('\n')));
    TranslationUnitAST *ast = u.unit.ast()->asTranslationUnit();
    QVERIFY(ast);
    QVERIFY(ast->declaration_list && ast->declaration_list->next);
    FunctionDefinitionAST *definition = ast->declaration_list->value->asFunctionDefinition();
    QVERIFY(definition);
    QVERIFY(!definition->function_body);
    QVERIFY(ast->declaration_list->next->value->asSimpleDeclaration());
}

void tst_ParserDeclarations::topLevelProcessorStops()
{
    Unit u("int a; int b; int c; int d;");
    StopAfter processor(2);
    u.control.setTopLevelDeclarationProcessor(&processor);
    QVERIFY(u.unit.parse());
    int count = 0;
    for (DeclarationListAST *it = u.unit.ast()->asTranslationUnit()->declaration_list; it; it = it->next)
        ++count;
    QCOMPARE(count, 2);
}

void tst_ParserDeclarations::declareInterfaceLeavesAnEmptyElement()
{
    Unit u("// qt\nQ_DECLARE_INTERFACE(I, \"org.I\") int x;");
    QVERIFY(u.unit.parse());
    QVERIFY2(u.diagnostics.messages.isEmpty(), qPrintable(u.diagnostics.messages.join('\n')));
    DeclarationListAST *list = u.unit.ast()->asTranslationUnit()->declaration_list;
    QVERIFY(list && list->next && !list->next->next);
    QVERIFY(!list->value);
    QVERIFY(list->next->value->asSimpleDeclaration());
}

namespace {

QByteArray repeated(const QByteArray &piece, int count)
{
    QByteArray result;
    result.reserve(piece.size() * count);
    for (int i = 0; i < count; ++i)
        result += piece;
    return result;
}

// One declaration whose construct nests (or, for the calls, runs on) n
// times; "cxx11" switches C++11 on.
using Generator = QByteArray (*)(int n);

struct Family
{
    const char *name;
    Generator generate;
};

QByteArray comparisonArguments(int n)
{
    QByteArray list;
    for (int i = 0; i < n; ++i)
        list += 'a' + QByteArray::number(i) + " < b, ";
    return list;
}

const Family families[] = {
    {"sizeof", [](int n) { return "int x = " + repeated("sizeof ", n) + "1;"; }},
    {"sizeof-parenthesized", [](int n) { return "int x = " + repeated("sizeof(", n) + "1" + repeated(")", n) + ";"; }},
    {"throw", [](int n) { return "int x = " + repeated("throw ", n) + "1;"; }},
    {"typeof", [](int n) { return repeated("__typeof__(", n) + "int" + repeated(")", n) + " x;"; }},
    {"typeof-expression", [](int n) { return repeated("__typeof__ ", n) + "1 x;"; }},
    {"decltype", [](int n) { return "// cxx11\n" + repeated("decltype(", n) + "1" + repeated(")", n) + " x;"; }},
    {"decltype-expression", [](int n) { return "// cxx11\nint x = " + repeated("decltype(", n) + "1" + repeated(")", n) + ";"; }},
    {"unary-minus", [](int n) { return "int x = " + repeated("- ", n) + "1;"; }},
    {"not", [](int n) { return "int x = " + repeated("!", n) + "1;"; }},
    {"casts", [](int n) { return "int x = " + repeated("(T)", n) + "p;"; }},
    {"new-placement", [](int n) { return "int *x = " + repeated("new (", n) + "p" + repeated(") int", n) + ";"; }},
    {"delete", [](int n) { return "int x = " + repeated("delete ", n) + "p;"; }},
    {"noexcept", [](int n) { return "// cxx11\nbool x = " + repeated("noexcept(", n) + "1" + repeated(")", n) + ";"; }},
    {"typeid", [](int n) { return "int x = " + repeated("typeid(", n) + "1" + repeated(")", n) + ";"; }},
    {"lambdas", [](int n) { return "// cxx11\nint x = " + repeated("[]{ return ", n) + "1" + repeated("; }()", n) + ";"; }},
    {"braces", [](int n) { return "// cxx11\nint x = " + repeated("{", n) + "1" + repeated("}", n) + ";"; }},
    {"template-arguments", [](int n) { return repeated("a<", n) + "int" + repeated(">", n) + " x;"; }},
    {"template-default", [](int n) { return "template<class T = " + repeated("a<", n) + "int" + repeated(">", n) + "> int y;"; }},
    {"declarators", [](int n) { return "int " + repeated("(", n) + "p" + repeated(")", n) + ";"; }},
    {"parentheses", [](int n) { return "int x = " + repeated("(", n) + "1" + repeated(")", n) + ";"; }},
    {"conversion-names", [](int n) { return "int " + repeated("a::operator ", n) + "int();"; }},
    {"templates", [](int n) { return repeated("template<class T> ", n) + "int y;"; }},
    {"linkage", [](int n) { return repeated("extern \"C\" { ", n) + repeated("} ", n); }},
    {"namespaces", [](int n) { return repeated("namespace a { ", n) + repeated("} ", n); }},
    {"classes", [](int n) { return repeated("struct a { ", n) + repeated("}; ", n); }},
    {"blocks", [](int n) { return "// bodies\nvoid f() " + repeated("{", n) + repeated("}", n); }},
    {"lambda-blocks", [](int n) { return "// cxx11 bodies\nvoid f() { " + repeated("[]{ ", n) + "1;" + repeated(" }();", n - 1) + " }; }"; }},
    // What is left where the limit is hit runs on past the next ";".
    {"else-chain", [](int n) { return "// bodies\nvoid f() { " + repeated("if (1) ; else ", n) + "; }"; }},
    {"conditional-middle", [](int n) { return "int x = " + repeated("a ? ", n) + "b" + repeated(" : c", n) + ";"; }},
    // Each argument of a built-in type trait is tried as a type first.
    {"type-traits", [](int n) { return "int x = " + repeated("__is_a(T &, ", n) + "U &" + repeated(")", n) + ";"; }},
    // A named parameter's reading that met an error is read again, once.
    {"parameters-missing-bounds", [](int n) { return "void f(" + repeated("int (*a)(int b[1 + ], ", n) + "int c" + repeated(")", n) + ");"; }},
};

} // namespace

void tst_ParserDeclarations::deepNesting_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("messages");
    const int n = 100000;
    QTest::newRow("namespaces") << repeated("namespace a { ", n) + repeated("} ", n) << 1;
    QTest::newRow("linkage") << repeated("extern \"C\" { ", n) + repeated("} ", n) << 1;
    QTest::newRow("classes") << repeated("struct a { ", n) + repeated("}; ", n) << 1;
    QTest::newRow("declarators") << "int " + repeated("(", n) + "x" + repeated(")", n) + ";" << 1;
    QTest::newRow("pointers") << "int " + repeated("*", n) + "p;" << 0;
    QTest::newRow("parameters")
        << "void f(" + repeated("int (*)(", n) + repeated(")", n + 1) + ";" << 1;
    // The levels left open where the limit is hit are passed over, not
    // reported (or read as declarations) one by one.
    const QByteArray bracedList = "int a[] = " + repeated("{", n) + repeated("}", n) + ";";
    QTest::newRow("braced-lists") << bracedList << 1;
    QTest::newRow("braced-lists-cxx11") << "// cxx11\n" + bracedList << 1;
    // The block depth limit is quiet and leaves one "}" over for the top
    // level, not one per block past it.
    QTest::newRow("blocks") << "// cxx11 bodies\nvoid f() " + repeated("{", n) + repeated("}", n)
                                   + " struct Y y;"
                            << 1;
    QTest::newRow("subscripts") << "int x = " + repeated("a[", n) + "a" + repeated("]", n) + ";"
                                << 1;
    QTest::newRow("template-arguments")
        << repeated("A<", n) + "A" + repeated(">", n) + " x; int y;" << 1;
    // Valid: the trial at each "<" would run inside the one before.
    QTest::newRow("comparison-template-arguments") << "f<" + comparisonArguments(n) + "z> x;" << 0;
    // Class bodies left open to the end inside failing declarations: each
    // level's recovery meets the bodies inside it again, which are parsed
    // (and report) once; per level its missing ";" and the failed
    // declaration.
    QTest::newRow("open-class-bodies") << repeated("typedef struct { ", 18) << 2 * 18;
    // A class body read whole in a member declaration that then fails (at
    // the end after "extern"): each level's recovery goes on after that body
    // rather than reading its members (and reporting «c») once more. The
    // body's two messages, one failed declaration per level (two with the
    // typedef, whose recovery stops at "struct") and the last "extern".
    QTest::newRow("closed-class-bodies")
        << repeated("struct { ", 18) + "a b c; } extern" << 2 + 18 + 1;
    QTest::newRow("closed-class-bodies-typedef")
        << repeated("typedef struct { ", 18) + "a b c; } extern" << 2 + 2 * 18 + 1;
}

// Far past the nesting limit the parse ends with one message, without
// exhausting the stack.
void tst_ParserDeclarations::deepNesting()
{
    QFETCH(QByteArray, source);
    QFETCH(int, messages);
    Unit u(source);
    QVERIFY(u.unit.parse());
    QVERIFY2(u.diagnostics.messages.size() == messages,
             qPrintable(QString::number(u.diagnostics.messages.size()) + '\n'
                        + u.diagnostics.messages.mid(0, 8).join('\n')));
}

void tst_ParserDeclarations::deepConstructIsSkipped_data()
{
    QTest::addColumn<QByteArray>("source");
    for (const Family &family : families)
        QTest::newRow(family.name) << family.generate(100000) + "\nint after;\n";
}

// 10^5 levels of each nesting rule on a normal stack and on a pooled
// thread's: one message naming the limit, and the declaration after it.
void tst_ParserDeclarations::deepConstructIsSkipped()
{
    QFETCH(QByteArray, source);
    Unit u(source);
    bool parsed = false;
    // The code model parses on the global thread pool, whose threads have
    // the platform's default stack.
    QThreadPool pool;
    pool.start([&] { parsed = u.unit.parse(); });
    pool.waitForDone();
    QVERIFY(parsed);
    const QStringList &messages = u.diagnostics.messages;
    QVERIFY2(messages.size() == 1 && messages.first().contains("Reached parse limit for nested "),
             qPrintable(QString::number(messages.size()) + '\n' + messages.mid(0, 4).join('\n')));
    DeclarationAST *last = nullptr;
    for (DeclarationListAST *it = u.unit.ast()->asTranslationUnit()->declaration_list; it; it = it->next)
        last = it->value;
    SimpleDeclarationAST *after = last ? last->asSimpleDeclaration() : nullptr;
    QVERIFY(after && after->declarator_list && after->declarator_list->value);
    QCOMPARE(u.unit.spell(after->declarator_list->value->firstToken()), "after");
}

void tst_ParserDeclarations::workGrowsLinearly_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("n");
    // Well past the limits, so that both parses stop at them.
    for (int i = 0; i < int(sizeof families / sizeof *families); ++i)
        QTest::newRow(families[i].name) << i << 6000;
    // Within them: the trials of a long call nested up to the limits.
    QTest::newRow("comparison-arguments") << -1 << 400;
    QTest::newRow("comparison-arguments-c++03") << -2 << 400;
    QTest::newRow("comparison-arguments-in-body") << -3 << 400;
    QTest::newRow("comparison-template-arguments") << -4 << 100;
    // Broken code whose recovery met again what a failed reading had read.
    QTest::newRow("unclosed-lambda-loops") << -5 << 100;
    QTest::newRow("unclosed-attributes-in-call") << -6 << 400;
    // Calls never closed, each scan before a trial in one of them reading
    // the calls inside it again.
    QTest::newRow("unclosed-calls-of-comparisons") << -7 << 100;
    // Each ">>" ending a template-id inside a parenthesised argument is
    // checked against the brackets opened since the enclosing list's "<".
    QTest::newRow("shifts-in-parenthesized-arguments") << -8 << 200;
    // Type trait calls never closed, each argument read as a type and then
    // as an expression.
    QTest::newRow("unclosed-type-traits") << -9 << 400;
    // Using-declarations without ";", each scanned for an alias's "=".
    QTest::newRow("usings-without-semicolons") << -10 << 400;
}

// Four times the nesting (past the limits) or four times the arguments is
// at most about four times the tokens the rules consume, the tokens the
// scans before template-id trials read and the memory the tree takes,
// however the trials read them.
void tst_ParserDeclarations::workGrowsLinearly()
{
    QFETCH(int, family);
    QFETCH(int, n);
    auto generate = [family](int n) -> QByteArray {
        if (family >= 0)
            return families[family].generate(n);
        if (family == -4)
            return "f<" + comparisonArguments(n) + "z> x;";
        if (family == -5)
            return "// cxx11 bodies\n" + repeated(" {1, ,2 {3, 4}, };\nauto h = [] { for (au\nint after;\n", n);
        if (family == -6)
            return "int x = f(" + repeated("__attribute__((a(", n);
        if (family == -7)
            return "nt " + repeated("z x = g(a <a < b, ", n) + "z);\nint b, ";
        if (family == -8)
            return "f<" + repeated("(x<y>>z), ", n) + "z> w;";
        if (family == -9)
            return "int x = " + repeated("__is_a(", n) + "x y;";
        if (family == -10)
            return "// cxx11\n" + repeated("using A::b\n", n) + "struct S { " + repeated("using B::c ", n) + "};";
        const QByteArray call = "g(" + comparisonArguments(n) + "z)";
        if (family == -1)
            return "// cxx11\nint x = " + call + ";";
        if (family == -2)
            return "int x = " + call + ";";
        return "// cxx11 bodies\nvoid f() { " + call + "; }";
    };
    struct Work
    {
        unsigned long long tokens;
        unsigned long long scanned;
        int blocks;
    };
    auto measure = [&](int n) {
        Unit u(generate(n) + "\nint after;\n");
        Parser parser(&u.unit);
        TranslationUnitAST *ast = nullptr;
        parser.parseTranslationUnit(ast);
        return Work{parser.consumedTokenCount(), parser.scannedTokenCount(),
                    u.unit.memoryPool()->blockCount()};
    };
    const Work small = measure(n);
    const Work large = measure(4 * n);
    const QByteArray figures = QByteArray::number(small.tokens) + " -> "
                               + QByteArray::number(large.tokens) + " tokens, "
                               + QByteArray::number(small.scanned) + " -> "
                               + QByteArray::number(large.scanned) + " scanned, "
                               + QByteArray::number(small.blocks) + " -> "
                               + QByteArray::number(large.blocks) + " blocks";
    QVERIFY2(large.tokens <= 4.5 * small.tokens + 64, figures.constData());
    QVERIFY2(large.scanned <= 4.5 * small.scanned + 64, figures.constData());
    QVERIFY2(large.blocks <= 4.5 * small.blocks + 4, figures.constData());
}

namespace {

// Functions named like a class outside that class (its constructors are
// inside it), in scope and the scopes within it.
void collectFunctionsNamed(Scope *scope, const QString &name, QStringList *found)
{
    const Overview overview;
    for (int i = 0; i < scope->memberCount(); ++i) {
        Symbol *member = scope->memberAt(i);
        Symbol *declared = member;
        if (Template *templ = member->asTemplate())
            declared = templ->declaration() ? templ->declaration() : member;
        if (declared->type()->asFunctionType() && overview.prettyName(declared->name()) == name) {
            Scope *enclosing = declared->enclosingScope();
            if (enclosing && enclosing->asTemplate())
                enclosing = enclosing->enclosingScope();
            if (!enclosing || !enclosing->asClass()
                || overview.prettyName(enclosing->name()) != name) {
                found->append(overview.prettyName(member->name())
                              + overview.prettyType(declared->type()));
            }
        }
        if (Scope *inner = member->asScope())
            collectFunctionsNamed(inner, name, found);
    }
}

} // namespace

void tst_ParserDeclarations::deductionGuideDeclaresNoFunction_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("className");
    const QByteArray classTemplate = "template<class T> struct P { P(T); P(T *, int); int m; };\n";
    QTest::newRow("namespace-scope")
        << classTemplate + "template<class T> P(T) -> P<T>;\nvoid f() { P p(1); $ }" << "P";
    QTest::newRow("explicit")
        << classTemplate + "template<class T> explicit P(T *, int = 0) -> P<T>;\n"
                           "void f() { P p(new int, 1); $ }"
        << "P";
    QTest::newRow("braced-initializer")
        << classTemplate + "template<class T> P(T) -> P<T>;\nvoid f() { P p{1}; $ }" << "P";
    QTest::newRow("in-class")
        << QByteArray("struct O {\n"
                      "    template<class T> struct I { I(T); int m; };\n"
                      "    template<class T> I(T) -> I<T>;\n"
                      "};\n"
                      "void f() { O::I p(1); $ }")
        << "I";
    // Guides without a template head, at namespace and at class scope.
    QTest::newRow("non-template")
        << classTemplate + "P(int) -> P<int>;\nexplicit P(char) -> P<char>;\n"
                           "void f() { P p(1); $ }"
        << "P";
    QTest::newRow("non-template-in-namespace")
        << "namespace N {\n" + classTemplate + "P(int) -> P<int>;\n}\n"
                                              "void f() { N::P p(1); $ }"
        << "P";
    QTest::newRow("non-template-in-class")
        << QByteArray("struct O {\n"
                      "    template<class T> struct I { I(T); int m; };\n"
                      "    I(int) -> I<int>;\n"
                      "};\n"
                      "void f() { O::I p(1); $ }")
        << "I";
}

// A deduction guide reads without diagnostics (as C++17 only) and declares
// no function named like its class template, which lookup would find in
// place of the class: the variable deduced from it still has the class's
// members.
void tst_ParserDeclarations::deductionGuideDeclaresNoFunction()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, className);
    TestLib::CppSnippet snippet(source, {}, QStringLiteral("main.cpp"), '$');
    QStringList messages;
    for (const Document::DiagnosticMessage &message : snippet.document()->diagnosticMessages())
        messages.append(message.text());
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
    QStringList functions;
    collectFunctionsNamed(snippet.document()->globalNamespace(), className, &functions);
    QVERIFY2(functions.isEmpty(), qPrintable(functions.join('\n')));

    Document::Ptr expression = Document::create(QStringLiteral("<completion>"));
    expression->setUtf8Source("p");
    expression->parse(Document::ParseExpression);
    expression->check();
    const CreateBindings::Ptr bindings = CreateBindings::Ptr::create(snippet.document(),
                                                                     snippet.snapshot());
    const LookupContext context(expression, snippet.document(), snippet.snapshot(), bindings);
    ResolveExpression resolver(context);
    const QList<LookupItem> results = resolver(expression->translationUnit()->ast()->asExpression(),
                                               snippet.scope());
    ClassOrNamespace *binding = resolver.baseExpression(results, T_DOT);
    QVERIFY(binding);
    QStringList members;
    for (Symbol *symbol : binding->symbols()) {
        if (Scope *scope = symbol->asScope()) {
            for (int i = 0; i < scope->memberCount(); ++i)
                members.append(Overview().prettyName(scope->memberAt(i)->name()));
        }
    }
    QVERIFY2(members.contains("m"), qPrintable(members.join(' ')));

    // C++11 reads the guide as before: a declaration that fails at "->".
    Unit cxx11("// cxx11\n" + snippet.source());
    QVERIFY(cxx11.unit.parse());
    QVERIFY(!cxx11.diagnostics.messages.isEmpty());
}

void tst_ParserDeclarations::usingDeclarationOrAlias_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<bool>("alias");
    QTest::addColumn<QByteArray>("last");
    QTest::newRow("assignment-operator") << QByteArray("using B::operator=;") << false << QByteArray("=");
    QTest::newRow("assignment-operator-of-template")
        << QByteArray("using N::B<int>::operator =;") << false << QByteArray("=");
    QTest::newRow("compound-assignment-operator")
        << QByteArray("using B::operator+=;") << false << QByteArray("+=");
    QTest::newRow("alias") << QByteArray("using A = B::C;") << true << QByteArray("C");
    QTest::newRow("alias-with-attribute")
        << QByteArray("using A [[deprecated]] = int;") << true << QByteArray("int");
    QTest::newRow("alias-of-operator-pointer")
        << QByteArray("using A = decltype(&B::operator=);") << true << QByteArray(")");
}

// A using-declaration of an operator whose name ends in "=" is no alias of
// the name before it.
void tst_ParserDeclarations::usingDeclarationOrAlias()
{
    QFETCH(QByteArray, source);
    QFETCH(bool, alias);
    QFETCH(QByteArray, last);
    for (const QByteArray &text : {"// cxx11\n" + source,
                                   "// cxx11\nstruct D : B { " + source + " };"}) {
        Unit u(text);
        QVERIFY(u.unit.parse());
        QVERIFY2(u.diagnostics.messages.isEmpty(), qPrintable(u.diagnostics.messages.join('\n')));
        DeclarationAST *declaration = u.unit.ast()->asTranslationUnit()->declaration_list->value;
        if (SimpleDeclarationAST *simple = declaration->asSimpleDeclaration()) {
            ClassSpecifierAST *klass = simple->decl_specifier_list->value->asClassSpecifier();
            QVERIFY(klass && klass->member_specifier_list);
            declaration = klass->member_specifier_list->value;
        }
        if (alias) {
            AliasDeclarationAST *ast = declaration->asAliasDeclaration();
            QVERIFY(ast && ast->type_id);
            QCOMPARE(QByteArray(u.unit.spell(ast->type_id->lastToken() - 1)), last);
        } else {
            UsingAST *ast = declaration->asUsing();
            QVERIFY(ast && ast->name);
            QCOMPARE(QByteArray(u.unit.spell(ast->name->lastToken() - 1)), last);
        }
    }
}

void tst_ParserDeclarations::missingExpressions_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("messages");
    const auto missing = [](int column, const char *token) {
        return QStringList{QString::fromLatin1("E %1: expected expression before `%2'")
                               .arg(column)
                               .arg(QLatin1String(token))};
    };
    QTest::newRow("enumerator-value") << QByteArray("enum E { A = , B };") << missing(14, ",");
    QTest::newRow("last-enumerator-value") << QByteArray("enum E { A = };") << missing(14, "}");
    QTest::newRow("static-assert-condition")
        << QByteArray("static_assert( , \"x\");") << missing(16, ",");
    QTest::newRow("static-assert-empty") << QByteArray("static_assert();") << missing(15, ")");
    QTest::newRow("array-bound-operand") << QByteArray("int a[1 + ];") << missing(11, "]");
    QTest::newRow("member-array-bound")
        << QByteArray("struct S { int b[1 + ]; };") << missing(22, "]");
    QTest::newRow("parameter-array-bound")
        << QByteArray("void g(int a[1 +]);") << missing(17, "]");
    QTest::newRow("parameter-array-bound-after-name")
        << QByteArray("void g(int n, char a[2 + ], int m);") << missing(26, "]");
    QTest::newRow("abstract-array-bound") << QByteArray("void g(int [1 +]);") << missing(16, "]");
    QTest::newRow("bit-field-width") << QByteArray("struct S { int b : ; };") << missing(20, ";");
    QTest::newRow("bit-field-width-before-comma")
        << QByteArray("struct S { int b : , c; };") << missing(20, ",");
    QTest::newRow("delete-operand")
        << QByteArray("void f(int *p) { delete ; }") << missing(25, ";");
    QTest::newRow("array-delete-operand")
        << QByteArray("void f(int *p) { delete [] ; }") << missing(28, ";");
    QTest::newRow("complement-operand")
        << QByteArray("int f(int a) { return ~; }")
        << QStringList{"E 23: expected expression after token `~'"};
    QTest::newRow("conditional-middle")
        << QByteArray("int f(int a) { return a ? ) : 1; }")
        << (missing(27, ")") << "E 27: expected token `:' got `)'" << missing(27, ")")
            << "E 27: expected token `;' got `)'");
    QTest::newRow("asm-operand")
        << QByteArray("void f(int x) { asm(\"\" : : \"r\"()); }") << missing(32, ")");
    QTest::newRow("alignas-argument") << QByteArray("alignas() int x;") << missing(9, ")");
    QTest::newRow("default-argument") << QByteArray("void g(int a = );") << missing(16, ")");
    QTest::newRow("default-argument-cxx98")
        << QByteArray("// bodies\nvoid g(int a = );") << missing(16, ")");
    QTest::newRow("noexcept-operand")
        << QByteArray("void g() noexcept();") << missing(19, ")");

    // Left out where the grammar allows it.
    QTest::newRow("unsized-arrays")
        << QByteArray("extern int a[]; int b[] = {1}; void g(int c[], int []);") << QStringList();
    QTest::newRow("enumerators") << QByteArray("enum E { A, B = 2, C = B + 1, };") << QStringList();
    QTest::newRow("bit-fields")
        << QByteArray("struct T { int : 3; int c : 2, d : 1 + 1; unsigned : 0; };")
        << QStringList();
    QTest::newRow("static-asserts")
        << QByteArray("static_assert(sizeof(int) > 1, \"x\"); static_assert(true);")
        << QStringList();
    QTest::newRow("special-members")
        << QByteArray("struct X { template<class T> X(T) = delete; X() = default;"
                      " virtual void f() = 0; X &operator=(const X &) = delete; };")
        << QStringList();
    QTest::newRow("special-members-outside")
        << QByteArray("struct X { X(); template<class T> X(T); ~X(); };"
                      " X::X() = default; X::~X() = default;"
                      " template<class T> X::X(T) = delete; void h() = delete;")
        << QStringList();
    QTest::newRow("deletes")
        << QByteArray("void f(int *p) { delete p; delete [] p; ::delete p; }") << QStringList();
    QTest::newRow("unary-operands")
        << QByteArray("struct X { ~X(); }; int f(X *x, int a) { x->~X(); a = ~a + -a;"
                      " return a ?: ~(a) ? a : 1; }")
        << QStringList();
    QTest::newRow("arguments")
        << QByteArray("alignas(8) int x; alignas(int) int y; void g(int a = 1, int b = {});"
                      " void h() noexcept(true);")
        << QStringList();
}

// A missing value, bound, width or operand in a declaration is an error at
// the token where it should start, as the compiler reports it; each declaration
// after it is read as before.
void tst_ParserDeclarations::missingExpressions()
{
    QFETCH(QByteArray, source);
    QFETCH(QStringList, messages);
    // A row may choose its own language.
    const QByteArray features = source.startsWith("//") ? QByteArray()
                                                        : QByteArray("// cxx11 cxx14 cxx17 bodies\n");
    Unit u(features + source + "\nint after;");
    QVERIFY(u.unit.parse());
    QCOMPARE(u.diagnostics.messages.join('\n'), messages.join('\n'));
    DeclarationListAST *last = u.unit.ast()->asTranslationUnit()->declaration_list;
    QVERIFY(last);
    while (last->next)
        last = last->next;
    SimpleDeclarationAST *after = last->value->asSimpleDeclaration();
    QVERIFY(after && after->declarator_list);
    QCOMPARE(QByteArray(u.unit.spell(after->declarator_list->value->firstToken())),
             QByteArray("after"));
}

QTEST_GUILESS_MAIN(tst_ParserDeclarations)
#include "tst_parserdeclarations.moc"

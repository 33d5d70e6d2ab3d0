#include <cpptools/builtineditordocumentprocessor.h>
#include <cpptools/checksymbols.h>

#include <cplusplus/createbindings.h>
#include <cplusplus/lookupbudget.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/symbols.h>

#include <testlib/cppsnippet.h>
#include <testlib/goldenfile.h>
#include <utils/orderedmapreduce.h>

#include <QFile>
#include <QFutureWatcher>
#include <QSemaphore>
#include <QTextBlock>
#include <QTextDocument>
#include <QThreadPool>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <mutex>

using namespace CPlusPlus;
using namespace CppTools;
using TextEditor::HighlightingResult;

namespace {

const int WaitMs = 120000;

using Batches = QList<QList<HighlightingResult>>;
using Warnings = QList<Document::DiagnosticMessage>;

// Runs a pass to its end and keeps its batches in arrival order and the
// warnings of its one signal.
struct PassRun
{
    Batches batches;
    Warnings warnings;
    int warningSignals = 0;
    // The warnings are taken on the pass's thread, under this lock: a
    // queued signal's copy of them would be handed over inside Qt, where
    // the thread sanitizer cannot see it.
    std::mutex mutex;

    QList<HighlightingResult> results() const
    {
        QList<HighlightingResult> all;
        for (const QList<HighlightingResult> &batch : batches)
            all += batch;
        return all;
    }
};

void runToEnd(CheckSymbols *pass, PassRun *run, const std::function<void(QFuture<HighlightingResult>)>
                  &beforeRun = {})
{
    // No receiver object of ours: the pass deletes itself on its pool thread,
    // and a receiver destroyed here meanwhile would read the sender while it
    // goes, ordered only by Qt's own locks.
    QObject::connect(pass, &CheckSymbols::codeWarningsUpdated, pass,
                     [run](const Document::Ptr &, const Warnings &warnings) {
        const std::lock_guard<std::mutex> locker(run->mutex);
        run->warnings = warnings;
        ++run->warningSignals;
    }, Qt::DirectConnection);
    const auto warned = [run] {
        const std::lock_guard<std::mutex> locker(run->mutex);
        return run->warningSignals > 0;
    };
    // Only the batches' bounds as they arrive: their results are read once
    // the pass has ended, after the hand-off lock it takes last, so that the
    // thread sanitizer sees them ordered rather than suppressing a report
    // for each read.
    QList<QPair<int, int>> ranges;
    QFutureWatcher<HighlightingResult> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::resultsReadyAt, &watcher,
                     [&ranges](int from, int to) { ranges.append({from, to}); });
    const QFuture<HighlightingResult> future = pass->start();
    if (beforeRun)
        beforeRun(future);
    watcher.setFuture(future);
    QTRY_VERIFY_WITH_TIMEOUT(watcher.isFinished() && warned(), WaitMs);
    QCoreApplication::processEvents();
    Utils::Internal::passThroughPool();
    for (const QPair<int, int> &range : qAsConst(ranges)) {
        QList<HighlightingResult> batch;
        for (int i = range.first; i < range.second; ++i)
            batch.append(future.resultAt(i));
        run->batches.append(batch);
    }
}

QString kindName(int kind)
{
    static const QStringList names = {"?", "type", "local", "field", "enumerator", "virtual",
                                      "label", "macro", "function", "keyword", "string"};
    return names.value(kind, QString::number(kind));
}

QByteArray describe(const QList<HighlightingResult> &results, const Warnings &warnings,
                    const QTextDocument &text)
{
    QByteArray out;
    for (const HighlightingResult &r : results) {
        const QString spelled = text.findBlockByNumber(r.line - 1).text().mid(r.column - 1,
                                                                              r.length);
        out += QString("%1:%2:%3:%4 %5\n").arg(r.line).arg(r.column).arg(r.length)
                   .arg(kindName(r.kind), spelled).toUtf8();
    }
    for (const Document::DiagnosticMessage &w : warnings) {
        out += QString("warning %1:%2:%3 %4\n").arg(w.line()).arg(w.column()).arg(w.length())
                   .arg(w.text()).toUtf8();
    }
    return out;
}

bool sortedByPosition(const QList<HighlightingResult> &results)
{
    for (int i = 1; i < results.size(); ++i) {
        const HighlightingResult &a = results.at(i - 1);
        const HighlightingResult &b = results.at(i);
        if (a.line > b.line || (a.line == b.line && a.column > b.column))
            return false;
    }
    return true;
}

QByteArray readData(const QString &name)
{
    QFile f(QStringLiteral(DATA_DIR "/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_CheckSymbols : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sample();
    void warningContexts();
    void batchesKeepFunctionsWhole_data();
    void batchesKeepFunctionsWhole();
    void macroResultsMerged();
    void cancelledBeforeRun();
    void unpreprocessedDocument();
    void includedNamesFollowTheHeader();
    void deepChain_data();
    void deepChain();
    void usingDeclarationsScale_data();
    void usingDeclarationsScale();
    void argumentCounts_data();
    void argumentCounts();
    void constructorDefinitionNames_data();
    void constructorDefinitionNames();
    void qualifiedNamesMarkTheirLastPart_data();
    void qualifiedNamesMarkTheirLastPart();
    void callsOfDeclaredFunctions_data();
    void callsOfDeclaredFunctions();
    void localNamesShadowMembers_data();
    void localNamesShadowMembers();
};

void tst_CheckSymbols::initTestCase()
{
    // As the code model's manager does, for the queued warnings.
    qRegisterMetaType<Document::Ptr>("CPlusPlus::Document::Ptr");
    qRegisterMetaType<Warnings>("QList<CPlusPlus::Document::DiagnosticMessage>");
}

// Every kind of result and warning over one fixture, as the editor's
// processor makes the pass (macro results included), against the golden list.
void tst_CheckSymbols::sample()
{
    const QByteArray source = readData("sample.cpp");
    QVERIFY(!source.isEmpty());
    const TestLib::CppSnippet snippet(source, {}, QStringLiteral("/m/sample.cpp"));
    QTextDocument text(QString::fromUtf8(snippet.source()));
    CheckSymbols *pass = BuiltinEditorDocumentProcessor::createHighlighter(
        snippet.document(), snippet.snapshot(), &text);
    QVERIFY(pass);
    PassRun run;
    runToEnd(pass, &run);
    QCOMPARE(run.warningSignals, 1);
    for (const QList<HighlightingResult> &batch : qAsConst(run.batches))
        QVERIFY(sortedByPosition(batch));

    QByteArray message;
    QVERIFY2(TestLib::matchesGoldenFile(describe(run.results(), run.warnings, text),
                                        QStringLiteral(DATA_DIR "/sample.expected"), &message),
             message.constData());
}

namespace {

// Shows the context a text was translated in.
class ContextTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const
        override
    {
        return QString::fromLatin1("%1: %2").arg(QLatin1String(context), QLatin1String(sourceText));
    }
};

} // namespace

// Catalogs find the warnings under the pass's three context spellings.
void tst_CheckSymbols::warningContexts()
{
    ContextTranslator translator;
    QCoreApplication::installTranslator(&translator);
    const TestLib::CppSnippet snippet(readData("sample.cpp"));
    PassRun run;
    runToEnd(CheckSymbols::create(snippet.document(),
                                  LookupContext(snippet.document(), snippet.snapshot()), {}),
             &run);
    QCoreApplication::removeTranslator(&translator);

    QStringList texts;
    for (const Document::DiagnosticMessage &w : qAsConst(run.warnings))
        texts << w.text();
    texts.sort();
    QCOMPARE(texts, QStringList({
        "CPlusPlus::CheckSymbols: Only virtual functions can be marked 'final'",
        "CPlusPlus::CheckSymbols: Too many arguments",
        "CPlusplus::CheckSymbols: Only virtual functions can be marked 'override'",
        "CplusPlus::CheckSymbols: Too few arguments",
        "CplusPlus::CheckSymbols: Too few arguments"}));
}

void tst_CheckSymbols::batchesKeepFunctionsWhole_data()
{
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<int>("results");
    // Several results in each function, so that 50 are reached inside one.
    QTest::newRow("plain functions")
        << QByteArray("void f%1()\n{\n    E; E;\n    E; E;\n    E; E;\n    E;\n}\n") << 8;
    QTest::newRow("a member function inside")
        << QByteArray("void f%1()\n{\n    E; E; E;\n    struct L {\n        void m() { E; E; E; }\n"
                      "    };\n    E;\n}\n") << 10;
}

// A batch is reported only between outermost function definitions: no
// function's results are split, every batch but the last holds at least the
// chunk size, and each batch is sorted.
void tst_CheckSymbols::batchesKeepFunctionsWhole()
{
    QFETCH(QByteArray, function);
    QFETCH(int, results);
    QByteArray source = "enum { E };\n";
    QList<int> firstLines; // of each function
    const int functions = 40;
    for (int i = 0; i < functions; ++i) {
        firstLines.append(source.count('\n') + 1);
        source += QString::fromLatin1(function).arg(i).toLatin1();
    }
    const TestLib::CppSnippet snippet(source);
    const LookupContext context(snippet.document(), snippet.snapshot());
    PassRun run;
    runToEnd(CheckSymbols::create(snippet.document(), context, {}), &run);

    QCOMPARE(run.results().size(), 1 + results * functions);
    QVERIFY(run.batches.size() > 2);
    auto functionOf = [&](int line) {
        return int(std::upper_bound(firstLines.begin(), firstLines.end(), line)
                   - firstLines.begin()) - 1;
    };
    for (int i = 0; i < run.batches.size(); ++i) {
        const QList<HighlightingResult> &batch = run.batches.at(i);
        QVERIFY(sortedByPosition(batch));
        if (i + 1 < run.batches.size()) {
            QVERIFY2(batch.size() >= 50, qPrintable(QString::number(batch.size())));
            QVERIFY(functionOf(batch.last().line) != functionOf(run.batches.at(i + 1).first().line));
        }
    }
}

// Macro results join the pending results at the first semantic result of
// their line or later, so a macro result lands in the batch of its line's
// semantic result; those before all land first, those after all last.
void tst_CheckSymbols::macroResultsMerged()
{
    QByteArray source = "enum { E };\n";
    for (int i = 2; i <= 130; ++i)
        source += "int v" + QByteArray::number(i) + " = E;\n";
    const TestLib::CppSnippet snippet(source);
    const LookupContext context(snippet.document(), snippet.snapshot());
    // Unsorted on purpose: the pass sorts them first.
    const QList<HighlightingResult> macroUses = {
        {500, 1, 3, MacroKind}, {75, 1, 2, MacroKind}, {1, 1, 4, MacroKind},
        {75, 20, 2, MacroKind}, {120, 1, 2, MacroKind}};
    PassRun run;
    runToEnd(CheckSymbols::create(snippet.document(), context, macroUses), &run);
    QCOMPARE(run.results().size(), 130 + macroUses.size());
    QVERIFY(run.batches.size() >= 3);
    QVERIFY(sortedByPosition(run.results()));

    QCOMPARE(run.batches.first().first().line, 1);
    QCOMPARE(run.batches.first().first().kind, int(MacroKind));
    QCOMPARE(run.batches.last().last().line, 500);
    for (const QList<HighlightingResult> &batch : qAsConst(run.batches)) {
        for (const HighlightingResult &r : batch) {
            if (r.kind != MacroKind || r.line > 130)
                continue;
            const bool withItsLine = std::any_of(batch.begin(), batch.end(),
                                                 [&](const HighlightingResult &s) {
                return s.kind == EnumeratorKind && s.line == r.line;
            });
            QVERIFY2(withItsLine, qPrintable(QString("macro result at line %1").arg(r.line)));
        }
    }
}

// A pass whose future is cancelled before it runs reports nothing, still
// emits its signal once (without the warnings the text would give), and its
// future finishes.
void tst_CheckSymbols::cancelledBeforeRun()
{
    const TestLib::CppSnippet snippet(readData("sample.cpp"));
    const LookupContext context(snippet.document(), snippet.snapshot());
    CheckSymbols *pass = CheckSymbols::create(snippet.document(), context,
                                              {{1, 9, 5, MacroKind}});
    QVERIFY(pass);

    // One pool thread, held busy, so that the pass waits in the queue.
    QThreadPool *pool = QThreadPool::globalInstance();
    const int maxThreads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    QSemaphore held;
    QSemaphore running;
    pool->start([&] {
        running.release();
        held.acquire();
    });
    running.acquire();

    PassRun run;
    runToEnd(pass, &run, [&](QFuture<HighlightingResult> future) {
        future.cancel();
        held.release();
    });
    pool->setMaxThreadCount(maxThreads);

    QCOMPARE(run.warningSignals, 1);
    QVERIFY(run.warnings.isEmpty());
    QVERIFY(run.batches.isEmpty());
}

// A document checked without the preprocessor counts its lines from 0, and
// results on its first line are dropped; the warning test after a function
// declaration there must not rely on a pending result.
void tst_CheckSymbols::unpreprocessedDocument()
{
    const Document::Ptr document = Document::create(QStringLiteral("/m/raw.cpp"));
    document->setUtf8Source("struct S { void f() override; };\n");
    document->check();
    Snapshot snapshot;
    snapshot.insert(document);
    PassRun run;
    runToEnd(CheckSymbols::create(document, LookupContext(document, snapshot), {}), &run);
    QCOMPARE(run.warningSignals, 1);
    QCOMPARE(run.warnings.size(), 1);
    QCOMPARE(run.warnings.first().text(),
             QStringLiteral("Only virtual functions can be marked 'override'"));
}

// What the included headers declare is kept between passes; a pass over a
// header parsed anew must still see that header's names, not the old ones.
void tst_CheckSymbols::includedNamesFollowTheHeader()
{
    const QByteArray main = "#include \"a.h\"\nGadget g;\n";
    const auto typesOnLine2 = [&](const QByteArray &header) {
        const TestLib::CppSnippet snippet(main, {{"a.h", header}});
        PassRun run;
        runToEnd(CheckSymbols::create(snippet.document(),
                                      LookupContext(snippet.document(), snippet.snapshot()), {}),
                 &run);
        int types = 0;
        for (const HighlightingResult &result : run.results())
            types += result.line == 2 && result.kind == TypeKind;
        return types;
    };
    QCOMPARE(typesOnLine2("struct Gadget {};\n"), 1);
    QCOMPARE(typesOnLine2("int Gadget;\n"), 0);
    QCOMPARE(typesOnLine2("struct Gadget {};\n"), 1);
    QCOMPARE(typesOnLine2("typedef int Gadget;\n"), 1);
}

void tst_CheckSymbols::deepChain_data()
{
    QTest::addColumn<QByteArray>("link");
    QTest::newRow("member-chain") << QByteArray(".b");
    QTest::newRow("arrow-chain") << QByteArray(".p->b");
    QTest::newRow("call-chain") << QByteArray(".f()");
}

// A chain too deep to walk on a pooled thread: the pass ends with one
// warning, still highlights the function after it, and its results do not
// grow with the chain.
void tst_CheckSymbols::deepChain()
{
    QFETCH(QByteArray, link);
    int resultCounts[2] = {};
    for (int i = 0; i < 2; ++i) {
        const int count = i ? 40000 : 10000;
        const TestLib::CppSnippet snippet("struct B { B b; B *p; B f(); int c; };\nB a;\n"
                                          "void g() { a" + link.repeated(count) + ".c; }\n"
                                          "void h() { a.c; }\n");
        PassRun run;
        runToEnd(CheckSymbols::create(snippet.document(),
                                      LookupContext(snippet.document(), snippet.snapshot()), {}),
                 &run);
        const QList<HighlightingResult> results = run.results();
        const bool fieldInH = std::any_of(results.begin(), results.end(),
                                          [](const HighlightingResult &r) {
            return r.line == 4 && r.column == 14 && kindName(int(r.kind)) == "field";
        });
        QVERIFY(fieldInH);
        QCOMPARE(run.warnings.size(), 1);
        QCOMPARE(run.warnings.first().text(), QStringLiteral("Nested too deeply to check further"));
        resultCounts[i] = results.size();
    }
    QVERIFY2(resultCounts[1] <= 4.5 * resultCounts[0],
             qPrintable(QString("%1 %2").arg(resultCounts[0]).arg(resultCounts[1])));
}

void tst_CheckSymbols::usingDeclarationsScale_data()
{
    QTest::addColumn<QByteArray>("block");
    // Each copy reopens the namespaces, brings names in by using declarations
    // and directives and spells names found, qualified and missing (as with
    // headers that were not found).
    const QByteArray namespaceBlock =
        "namespace app {\nusing std::string;\nusing lib::Item;\nusing namespace lib;\n"
        "class Widget%1\n{\npublic:\n    string name() const;\n    Item item;\n"
        "    int count;\n};\n"
        "string Widget%1::name() const\n{\n    Item local;\n    local.touch();\n"
        "    int n = helper(count) + item.value;\n    lib::Item other;\n"
        "    ui::Missing missing;\n    QLabel *label = nullptr;\n    string s;\n"
        "    return s;\n}\n} // namespace app\n";
    QTest::newRow("reopened-namespace") << namespaceBlock;
    QTest::newRow("file-scope")
        << QByteArray("using std::string;\nusing lib::Item;\nusing namespace lib;\n"
                      "struct Panel%1 { Item item; string title; };\n"
                      "int paint%1(Panel%1 &p)\n{\n    p.item.touch();\n    string t = p.title;\n"
                      "    QPainter painter;\n    Qt::Alignment a;\n"
                      "    return helper(p.item.value) + t.size();\n}\n");
    // Qualified names of a namespace opened again in every copy.
    QTest::newRow("qualified-names")
        << QByteArray("namespace app { struct Part%1 { int v; }; }\n"
                      "int use%1()\n{\n    app::Part%1 p;\n    return p.v;\n}\n");
    // Out-of-class definitions of members named like a function of the file
    // scope, which a qualified call finds there.
    QTest::newRow("member-definitions")
        << QByteArray("struct Shape%1 { int scale() const; int paint(); };\n"
                      "int Shape%1::scale() const\n{\n    return ::scale(1);\n}\n"
                      "int Shape%1::paint()\n{\n    return ::scale(scale());\n}\n");
    // Macros in every copy and variables whose type is deduced through them:
    // each deduction preprocesses its initializer with the file's macros.
    QTest::newRow("macros-and-deductions")
        << QByteArray("#define MAKE_ITEM%1 lib::Item()\n#define VALUE%1(i) ((i).value)\n"
                      "int deduce%1()\n{\n    auto item = MAKE_ITEM%1;\n"
                      "    auto v = VALUE%1(item);\n    item.touch();\n    return v;\n}\n");
    // A namespace of its own used at file scope in every copy: the global
    // binding gathers one using directive each, and every lookup there
    // passes them.
    QTest::newRow("file-scope-directives")
        << QByteArray("namespace ns%1 { int f%1(int); struct T%1 { int v; }; }\n"
                      "using namespace ns%1;\nint g%1 = f%1(1);\n"
                      "int h%1()\n{\n    T%1 t;\n    return f%1(t.v) + helper(g%1);\n}\n");
}

// The lookups of a pass over n and 4n copies of a block with using
// declarations: the work, counted by the lookup budget (with the members a
// lookup passes in a scope and the macros bound for preprocessing), grows
// linearly, so no lookup walks every using declaration, definition, member
// or macro of the file.
void tst_CheckSymbols::usingDeclarationsScale()
{
    QFETCH(QByteArray, block);
    const QByteArray header = "namespace std { class string { public: int size() const; }; }\n"
                              "namespace lib {\nstruct Item { int value; void touch(); };\n"
                              "int helper(int);\n}\nint scale(int);\n";
    const int copies[] = {0, 100, 400};
    long long work[3] = {};
    int resultCounts[3] = {};
    for (int i = 0; i < 3; ++i) {
        QByteArray source = header;
        for (int c = 0; c < copies[i]; ++c)
            source += QString::fromLatin1(block).arg(c).toLatin1();
        const TestLib::CppSnippet snippet(source);
        const LookupContext context(snippet.document(), snippet.snapshot());
        PassRun run;
        runToEnd(CheckSymbols::create(snippet.document(), context, {}), &run);
        QVERIFY(!context.bindings()->budget().spent());
        work[i] = context.bindings()->budget().work();
        resultCounts[i] = run.results().size();
    }
    // Every copy is highlighted alike.
    QVERIFY(resultCounts[1] > resultCounts[0]);
    QCOMPARE(resultCounts[2] - resultCounts[0], 4 * (resultCounts[1] - resultCounts[0]));
    QVERIFY2(work[2] <= 4.5 * work[1], qPrintable(QString("%1 %2").arg(work[1]).arg(work[2])));
}

void tst_CheckSymbols::argumentCounts_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("warnings");

    // The standard library's forward declaration (unnamed parameters of
    // template types, which read as an object with an initializer too) and
    // the parallel overload; the definition is elsewhere, or was lost to a
    // construct the code model could not read.
    const QByteArray algorithms =
        "namespace std {\n"
        "template<typename I, typename P> long count_if(I, I, P);\n"
        "template<class E, class F, class P> long count_if(E &&e, F first, F last, P pred);\n"
        "}\n"
        "struct Shape { double area() const; };\n"
        "Shape *shapes[4];\n";
    QTest::newRow("forward-declaration-fits")
        << algorithms + "long big() {\n    return std::count_if(shapes, shapes + 4,\n"
                        "        [](const Shape *s) { return s->area() > 1; });\n}\n"
        << QStringList();
    QTest::newRow("forward-declaration-does-not-fit")
        << algorithms + "long big() {\n    return std::count_if(shapes);\n}\n"
        << QStringList{"8:17 Too few arguments"};
    QTest::newRow("definition-fits")
        << algorithms + "namespace std {\n"
                        "template<typename I, typename P>\n"
                        "long count_if(I f, I l, P p) { return 0; }\n"
                        "}\nlong big() {\n    return std::count_if(shapes, shapes + 4,\n"
                        "        [](const Shape *s) { return s->area() > 1; });\n}\n"
        << QStringList();
}

// A wrong argument count is warned about only when no declaration the call
// may be to takes that many.
void tst_CheckSymbols::argumentCounts()
{
    QFETCH(QByteArray, source);
    QFETCH(QStringList, warnings);
    const TestLib::CppSnippet snippet(source);
    PassRun run;
    runToEnd(CheckSymbols::create(snippet.document(),
                                  LookupContext(snippet.document(), snippet.snapshot()), {}),
             &run);
    QStringList seen;
    for (const Document::DiagnosticMessage &w : qAsConst(run.warnings))
        seen << QString("%1:%2 %3").arg(w.line()).arg(w.column()).arg(w.text());
    QCOMPARE(seen, warnings);
    // The call is a function use either way.
    const QList<HighlightingResult> results = run.results();
    QVERIFY(std::any_of(results.begin(), results.end(), [](const HighlightingResult &r) {
        return r.kind == FunctionKind && r.line >= 5;
    }));
}

void tst_CheckSymbols::constructorDefinitionNames_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("kind");

    QTest::newRow("file-scope") << QByteArray("struct C { C(); };\nC::@C() {}\n") << "type";
    QTest::newRow("overloads") << QByteArray("struct C { C(int); C(); };\nC::@C() {}\n") << "type";
    QTest::newRow("inside-namespace")
        << QByteArray("namespace N {\nstruct C { C(); };\nC::@C() {}\n}\n") << "type";
    QTest::newRow("namespace-qualified")
        << QByteArray("namespace N { struct C { C(); }; }\nN::C::@C() {}\n") << "type";
    QTest::newRow("nested-class")
        << QByteArray("struct O { struct I { I(); }; };\nO::I::@I() {}\n") << "type";
    QTest::newRow("class-template")
        << QByteArray("template <typename T> struct X { X(); };\n"
                      "template <typename T> X<T>::@X() {}\n") << "type";
    QTest::newRow("function-named-like-its-namespace")
        << QByteArray("namespace f { void f(); }\nvoid f::@f() {}\n") << "function";
    QTest::newRow("member-function")
        << QByteArray("struct C { void f(); };\nvoid C::@f() {}\n") << "function";
}

// A constructor's name in its definition names the class, wherever the
// definition stands: it is a type, never a function.
void tst_CheckSymbols::constructorDefinitionNames()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, kind);
    const TestLib::CppSnippet snippet(source);
    PassRun run;
    runToEnd(CheckSymbols::create(snippet.document(),
                                  LookupContext(snippet.document(), snippet.snapshot()), {}),
             &run);
    QStringList kinds;
    for (const HighlightingResult &r : run.results()) {
        if (r.line == snippet.line() && r.column == snippet.column())
            kinds << kindName(r.kind);
    }
    kinds.removeDuplicates();
    QCOMPARE(kinds, QStringList{kind});
}

void tst_CheckSymbols::qualifiedNamesMarkTheirLastPart_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("kind");

    // Marker 0 is the qualifier, marker 1 the name that gets the result.
    QTest::newRow("friend-member-function")
        << QByteArray("struct O { void g(); };\nstruct F { friend void @O::@g(); };\n")
        << "function";
    QTest::newRow("qualified-field-access")
        << QByteArray("struct B { int f; };\nstruct D : B {};\n"
                      "void h(D d) { d.@B::@f = 1; }\n")
        << "field";
    QTest::newRow("namespace-qualified-friend")
        << QByteArray("namespace N { void g(int); }\nstruct F { friend void @N::@g(int); };\n")
        << "function";
}

// A result for a qualified name sits on its last part: the class or
// namespace before it never takes the member's kind.
void tst_CheckSymbols::qualifiedNamesMarkTheirLastPart()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, kind);
    const TestLib::CppSnippet snippet(source);
    PassRun run;
    runToEnd(CheckSymbols::create(snippet.document(),
                                  LookupContext(snippet.document(), snippet.snapshot()), {}),
             &run);
    QStringList atQualifier;
    QStringList atName;
    for (const HighlightingResult &r : run.results()) {
        if (r.line == snippet.line(0) && r.column == snippet.column(0))
            atQualifier << kindName(r.kind);
        if (r.line == snippet.line(1) && r.column == snippet.column(1))
            atName << kindName(r.kind);
    }
    QVERIFY2(!atQualifier.contains(kind), qPrintable(atQualifier.join(' ')));
    atName.removeDuplicates();
    QCOMPARE(atName, QStringList{kind});
}

void tst_CheckSymbols::callsOfDeclaredFunctions_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QByteArray>("header");

    const QByteArray free = "int computeTotal(int, int);\n";
    const QByteArray registry = "struct Registry { void add(int a, int b); };\n";
    QTest::newRow("free-too-few-in-return")
        << free + "int f() {\n    return @computeTotal(1);\n}\n" << "function"
        << QStringList{"3:12 Too few arguments"} << QByteArray();
    QTest::newRow("free-too-few-as-statement")
        << free + "void f() {\n    @computeTotal(1);\n}\n" << "function"
        << QStringList{"3:5 Too few arguments"} << QByteArray();
    QTest::newRow("free-too-many-in-initializer")
        << free + "void f() {\n    int total = @computeTotal(1, 2, 3);\n}\n" << "function"
        << QStringList{"3:17 Too many arguments"} << QByteArray();
    QTest::newRow("free-fits")
        << free + "void f() {\n    @computeTotal(1, 2);\n}\n" << "function" << QStringList()
        << QByteArray();
    QTest::newRow("member-too-few")
        << registry + "void f(Registry reg) {\n    reg.@add(2);\n}\n" << "function"
        << QStringList{"3:9 Too few arguments"} << QByteArray();
    QTest::newRow("member-through-pointer-too-few")
        << registry + "void f(Registry *reg) {\n    reg->@add(2);\n}\n" << "function"
        << QStringList{"3:10 Too few arguments"} << QByteArray();
    QTest::newRow("member-too-few-in-declaration")
        << registry + "void f(Registry reg) {\n    int x = (reg.@add(2), 1);\n}\n"
        << "function" << QStringList{"3:18 Too few arguments"} << QByteArray();
    QTest::newRow("free-defined-too-few")
        << QByteArray("int computeTotal(int a, int b) { return a + b; }\n"
                      "int main() {\n    int t = 0;\n    t += @computeTotal(1);\n"
                      "    return t;\n}\n")
        << "function" << QStringList{"4:10 Too few arguments"} << QByteArray();
    QTest::newRow("member-of-local-too-few")
        << QByteArray("class Registry {\npublic:\n    void add(int a, int b);\n};\n"
                      "int main() {\n    Registry reg;\n    reg.@add(2);\n}\n")
        << "function" << QStringList{"7:9 Too few arguments"} << QByteArray();
    QTest::newRow("declared-in-a-header")
        << QByteArray("#include \"calc.h\"\n"
                      "void f(Registry reg) {\n    @computeTotal(1);\n    reg.add(2);\n}\n")
        << "function" << QStringList{"3:5 Too few arguments", "4:9 Too few arguments"}
        << free + registry;
    // A name that does not resolve gets no result and no warning.
    QTest::newRow("member-that-does-not-exist")
        << registry + "void f(Registry reg) {\n    reg.@scale(2);\n}\n" << QString()
        << QStringList() << QByteArray();
}

// A call of a declared function gets its kind and, when no declaration takes
// that many arguments, one warning over the callee's name.
void tst_CheckSymbols::callsOfDeclaredFunctions()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, kind);
    QFETCH(QStringList, warnings);
    QFETCH(QByteArray, header);
    QList<TestLib::CppSnippet::File> files;
    if (!header.isEmpty())
        files.append({QStringLiteral("calc.h"), header});
    const TestLib::CppSnippet snippet(source, files);
    QVERIFY(snippet.document()->diagnosticMessages().isEmpty());
    PassRun run;
    runToEnd(CheckSymbols::create(snippet.document(),
                                  LookupContext(snippet.document(), snippet.snapshot()), {}),
             &run);
    QStringList kinds;
    for (const HighlightingResult &r : run.results()) {
        if (r.line == snippet.line() && r.column == snippet.column())
            kinds << kindName(r.kind);
    }
    QCOMPARE(kinds, kind.isEmpty() ? QStringList() : QStringList{kind});
    QStringList seen;
    for (const Document::DiagnosticMessage &w : qAsConst(run.warnings))
        seen << QString("%1:%2 %3").arg(w.line()).arg(w.column()).arg(w.text());
    QCOMPARE(seen, warnings);
}

void tst_CheckSymbols::localNamesShadowMembers_data()
{
    QTest::addColumn<QByteArray>("source");

    QTest::newRow("constructor-parameter-in-member-initializer")
        << QByteArray("namespace std { struct string {}; }\n"
                      "struct S {\n"
                      "    S(const std::string &name) : m(@name) {}\n"
                      "    std::string name() const;\n"
                      "    std::string m;\n"
                      "};\n");
    QTest::newRow("parameter-in-body")
        << QByteArray("struct S {\n"
                      "    int size() const;\n"
                      "    void resize(int size) { int n = @size; (void)n; }\n"
                      "};\n");
    QTest::newRow("parameter-called-like-member-field")
        << QByteArray("struct S {\n"
                      "    int count;\n"
                      "    void set(int count) { this->count = @count; }\n"
                      "};\n");
    QTest::newRow("local-in-member-definition")
        << QByteArray("struct S { int value() const; void f(); };\n"
                      "void S::f() { int value = 1; int n = @value; (void)n; }\n");
}

// A parameter or local named like a member of the class is coloured as the
// local it is, never as the member function or field.
void tst_CheckSymbols::localNamesShadowMembers()
{
    QFETCH(QByteArray, source);
    const TestLib::CppSnippet snippet(source);
    PassRun run;
    runToEnd(CheckSymbols::create(snippet.document(),
                                  LookupContext(snippet.document(), snippet.snapshot()), {}),
             &run);
    QStringList kinds;
    for (const HighlightingResult &r : run.results()) {
        if (r.line == snippet.line() && r.column == snippet.column())
            kinds << kindName(r.kind);
    }
    QCOMPARE(kinds, QStringList{"local"});
}

QTEST_GUILESS_MAIN(tst_CheckSymbols)

#include "tst_checksymbols.moc"

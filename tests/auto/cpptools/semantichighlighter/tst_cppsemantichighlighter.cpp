/*
 * Checks how SemanticHighlighter turns the results of a run into coloured ranges on the lines of a
 * text document. In tests built on Fixture, the default runner hands out one future per run; the
 * test reports results or the end into it by hand, waits until the signals have arrived and reads
 * back the painted ranges. Colours carry the evidence: the red of a range is the number of the
 * style that painted it, and a red of 250 marks a line that no run has touched. Two further tests
 * put real work on the global thread pool, one to delete the document during a computation and one
 * to run CheckSymbols.
 */
#include <cpptools/checksymbols.h>

#include <cplusplus/lookupcontext.h>
#include <cplusplus/symbols.h>
#include <cpptools/semantichighlighter.h>

#include <texteditor/colorscheme.h>
#include <texteditor/fontsettings.h>
#include <texteditor/highlightingresult.h>
#include <texteditor/syntaxhighlighter.h>
#include <texteditor/textdocument.h>
#include <texteditor/textdocumentlayout.h>
#include <texteditor/textstyles.h>

#include <testlib/cppsnippet.h>
#include <testlib/messagelog.h>
#include <utils/orderedmapreduce.h>

#include <QFutureInterface>
#include <QFutureWatcher>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThreadPool>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace CppTools;
using TextEditor::HighlightingResult;

namespace {

// Upper bound for a single wait; a wait ends as soon as its condition holds, so only a failing
// test takes this long.
const int WaitMs = 10000;
const int StaleStyle = 250; // the red of the ranges an earlier run left

using Results = QVector<HighlightingResult>;
using Run = QFutureInterface<HighlightingResult>;

class PlainHighlighter : public TextEditor::SyntaxHighlighter
{
public:
    using SyntaxHighlighter::SyntaxHighlighter;

protected:
    // Adds no formats, so the ranges found on a line come from the semantic highlighter or from
    // the stale range set by the test.
    void highlightBlock(const QString &) override {}
};

// Every text style gets a foreground whose red is its number (plus a shift),
// so a painted range tells which style painted it.
TextEditor::FontSettings numberedFonts(int shift = 0)
{
    TextEditor::ColorScheme scheme;
    for (int style = TextEditor::C_TEXT; style < TextEditor::C_LAST_STYLE_SENTINEL; ++style) {
        // The remainder keeps the red within 0 to 255. Style 15 gets a red of 15, or of 115 with a
        // shift of 100.
        scheme.formatFor(TextEditor::TextStyle(style))
                .setForeground(QColor((style + shift) % 256, 0, 0));
    }
    TextEditor::FontSettings fonts;
    fonts.setColorScheme(scheme);
    return fonts;
}

// (start, length, red) of the semantic ranges of a line counted from 1.
using Spans = QList<QList<int>>;

Spans semanticSpans(const QTextDocument *document, int line)
{
    Spans result;
    // Blocks count from 0 while the tests and the results count lines from 1.
    const QTextBlock block = document->findBlockByNumber(line - 1);
    for (const QTextLayout::FormatRange &range : TextEditor::TextDocumentLayout::formats(block)) {
        // Ranges set through setExtraAdditionalFormats carry this property: the stale ranges are
        // created without it and are still found here.
        if (range.format.property(QTextFormat::UserProperty).toBool())
            result.append({range.start, range.length, range.format.foreground().color().red()});
    }
    return result;
}

// A text document of numbered lines with a plain highlighter, a stale range
// on every line, and a runner whose runs the test reports into by hand.
class Fixture
{
public:
    explicit Fixture(int lines = 10)
    {
        QStringList text;
        for (int i = 1; i <= lines; ++i)
            text << QStringLiteral("line %1 text").arg(i);
        document->setPlainText(text.join(QLatin1Char('\n')));
        // Set before the first run, because a later change of fonts reaches the painted ranges
        // only after updateFormatMap.
        document->setFontSettings(numberedFonts());
        document->setSyntaxHighlighter(new PlainHighlighter);
        QTextCharFormat stale;
        stale.setForeground(QColor(StaleStyle, 0, 0));
        for (QTextBlock block = document->document()->begin(); block.isValid();
             block = block.next()) {
            QVector<QTextLayout::FormatRange> ranges{{0, 1, stale}};
            document->syntaxHighlighter()->setExtraAdditionalFormats(block, ranges);
        }
        highlighter = new SemanticHighlighter(document.get());
        highlighter->setHighlightingRunner([this] {
            // The run is kept so that the test can report into it after the runner has returned.
            // Its index is the number of earlier calls, so the first run() is 0. It is marked as
            // started, which leaves the future open until finish or the destructor ends it.
            runs.append(std::make_shared<Run>());
            runs.last()->reportStarted();
            return runs.last()->future();
        });
    }

    ~Fixture()
    {
        // This happens before the members are destroyed. The document then deletes the
        // highlighter, which waits for its computation, and a future that never ended would block
        // it for good. Reporting the end a second time has no effect.
        for (const std::shared_ptr<Run> &run : runs)
            run->reportFinished();
    }

    Spans spans(int line) const { return semanticSpans(document->document(), line); }
    // Demands that the stale range is the only one on the line, so neither a cleared nor a
    // repainted line passes.
    bool isStale(int line) const { return spans(line) == Spans{{0, 1, StaleStyle}}; }

    // Returns once every signal posted so far has been delivered: a watcher
    // of a fresh future is told of its end after them.
    static bool deliver()
    {
        Run barrier;
        QFutureWatcher<HighlightingResult> probe;
        bool told = false;
        // Connected before the future is set, so that the end cannot be signalled without being
        // noticed.
        QObject::connect(&probe, &QFutureWatcher<HighlightingResult>::finished,
                         [&told] { told = true; });
        barrier.reportStarted();
        probe.setFuture(barrier.future());
        barrier.reportFinished();
        // Runs the event loop, through which watchers get their notifications, and gives false if
        // the end is not seen in time.
        return QTest::qWaitFor([&told] { return told; }, WaitMs);
    }
    bool report(int run, const Results &results)
    {
        runs.at(run)->reportResults(results);
        return deliver();
    }
    bool finish(int run)
    {
        runs.at(run)->reportFinished();
        return deliver();
    }

    void type(const QString &text)
    {
        // Inserting through a cursor changes the document's revision just as typing does. The text
        // goes to the end, so the lines and ranges before it stay where they are.
        QTextCursor cursor(document->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
    }

    std::unique_ptr<TextEditor::TextDocument> document{new TextEditor::TextDocument};
    // The document deletes the highlighter along with itself; the guarded pointer then turns null,
    // which the test of closing the document relies on.
    QPointer<SemanticHighlighter> highlighter;
    QList<std::shared_ptr<Run>> runs;
};

} // namespace

class tst_CppSemanticHighlighter : public QObject
{
    Q_OBJECT

private slots:
    void kindsPaintWithTheirTextStyles_data();
    void kindsPaintWithTheirTextStyles();
    void secondRunDropsTheFirst();
    void editDuringRunSkipsLaterBatchesAndClearing();
    void finishingClearsTheLinesAfterTheLastResult_data();
    void finishingClearsTheLinesAfterTheLastResult();
    void cancelledEmptyFutureClearsNothing();
    void runWithoutRunnerOnlyReports();
    void newFormatsOnlyAfterUpdateFormatMap();
    void closingTheDocumentWaitsForTheComputation();
    void realPassPaintsTheDocument();
};

void tst_CppSemanticHighlighter::kindsPaintWithTheirTextStyles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("style");

    // The styles are given as plain numbers, so these rows have to follow any change in the order
    // of TextStyle.
    QTest::newRow("type") << int(TypeKind) << 15;
    QTest::newRow("local") << int(LocalKind) << 16;
    QTest::newRow("field") << int(FieldKind) << 17;
    QTest::newRow("enumerator") << int(EnumeratorKind) << 18;
    QTest::newRow("virtual function") << int(VirtualFunctionKind) << 19;
    QTest::newRow("label") << int(LabelKind) << 25;
    QTest::newRow("macro") << int(MacroKind) << 24;
    QTest::newRow("function") << int(FunctionKind) << 20;
    QTest::newRow("contextual keyword") << int(ContextualKeywordKind) << 21;
    QTest::newRow("string") << int(StringKind) << 14;
}

void tst_CppSemanticHighlighter::kindsPaintWithTheirTextStyles()
{
    QFETCH(int, kind);
    QFETCH(int, style);

    Fixture f;
    f.highlighter->run();
    // A result holds line, column, length and kind, with line and column counted from 1. Column 6
    // therefore becomes offset 5 in the span, and column 1 becomes 0.
    QVERIFY(f.report(0, {{1, 6, 1, kind}, {2, 1, 4, kind}}));
    QCOMPARE(f.spans(1), Spans({{5, 1, style}}));
    QCOMPARE(f.spans(2), Spans({{0, 4, style}}));
}

void tst_CppSemanticHighlighter::secondRunDropsTheFirst()
{
    Fixture f;
    f.highlighter->run();
    QVERIFY(f.report(0, {{1, 1, 4, TypeKind}}));
    QCOMPARE(f.spans(1), Spans({{0, 4, 15}}));

    f.highlighter->run();
    QCOMPARE(f.runs.size(), 2);
    // Starting a run cancels the one before it, but the cancelled future can still report, as the
    // next steps do.
    QVERIFY(f.runs.at(0)->isCanceled());
    // The first run's watcher is gone: nothing of it lands any more, not its
    // results nor its end.
    QVERIFY(f.report(0, {{2, 1, 4, FieldKind}}));
    QVERIFY(f.finish(0));
    QVERIFY(f.isStale(2));
    // Had the end of the first run been handled, this line would have been cleared, as it lies
    // after that run's last result.
    QVERIFY(f.isStale(5));

    QVERIFY(f.report(1, {{3, 1, 4, LocalKind}}));
    QCOMPARE(f.spans(3), Spans({{0, 4, 16}}));
    QVERIFY(f.finish(1));
    QVERIFY(f.spans(4).isEmpty());
    QVERIFY(f.spans(10).isEmpty());
}

void tst_CppSemanticHighlighter::editDuringRunSkipsLaterBatchesAndClearing()
{
    Fixture f;
    f.highlighter->run();
    QVERIFY(f.report(0, {{1, 1, 4, TypeKind}}));
    QCOMPARE(f.spans(1), Spans({{0, 4, 15}}));

    // The results of the run were computed for the text before this edit and may no longer fit it,
    // so from here on neither its batches nor its end may touch the document.
    f.type(QStringLiteral("x"));
    QVERIFY(f.report(0, {{3, 1, 4, FieldKind}}));
    QVERIFY(f.finish(0));
    QVERIFY(f.isStale(3));
    QVERIFY(f.isStale(10));
    QCOMPARE(f.spans(1), Spans({{0, 4, 15}})); // what was painted stays

    // The watcher went with the end; the next run paints again.
    f.highlighter->run();
    QVERIFY(f.report(1, {{3, 1, 4, FieldKind}}));
    QCOMPARE(f.spans(3), Spans({{0, 4, 17}}));
}

void tst_CppSemanticHighlighter::finishingClearsTheLinesAfterTheLastResult_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<Results>("results");
    QTest::addColumn<int>("firstCleared"); // lines from here on lose their ranges

    QTest::newRow("last result at 40 of 100") << 100 << Results{{2, 1, 2, TypeKind}, {40, 1, 2, TypeKind}} << 41;
    QTest::newRow("last result on the last line") << 10 << Results{{10, 1, 2, TypeKind}} << 11;
    QTest::newRow("an invalid last result counts back")
            << 10 << Results{{4, 1, 2, TypeKind}, {0, 0, 0, TypeKind}} << 5;
    // A run that ends normally without results clears the whole document, unlike the cancelled one
    // in cancelledEmptyFutureClearsNothing.
    QTest::newRow("no results") << 10 << Results{} << 1;
}

void tst_CppSemanticHighlighter::finishingClearsTheLinesAfterTheLastResult()
{
    QFETCH(int, lines);
    QFETCH(Results, results);
    QFETCH(int, firstCleared);

    Fixture f(lines);
    f.highlighter->run();
    if (!results.isEmpty())
        QVERIFY(f.report(0, results));
    QVERIFY(f.finish(0));
    for (int line = firstCleared; line <= lines; ++line)
        QVERIFY2(f.spans(line).isEmpty(), qPrintable(QString::number(line)));
    if (firstCleared > 1)
        QCOMPARE(f.spans(firstCleared - 1), Spans({{0, 2, 15}}));
}

void tst_CppSemanticHighlighter::cancelledEmptyFutureClearsNothing()
{
    Fixture f;
    int calls = 0;
    f.highlighter->setHighlightingRunner([&calls] {
        ++calls;
        // The future is already over when the runner returns it, so the highlighter learns of its
        // end only through the event loop, after run() has returned.
        Run run;
        run.reportStarted();
        run.reportCanceled();
        run.reportFinished();
        return run.future();
    });
    TestLib::MessageLog log;
    f.highlighter->run();
    f.highlighter->run();
    QCOMPARE(calls, 2);
    // Both finished signals arrive; neither clears anything.
    QVERIFY(Fixture::deliver());
    for (int line = 1; line <= 10; ++line)
        QVERIFY(f.isStale(line));
    // A cancelled run without results is an ordinary case and must not trigger an assertion
    // either.
    QCOMPARE(log.softAssertions(), QStringList());
}

void tst_CppSemanticHighlighter::runWithoutRunnerOnlyReports()
{
    TextEditor::TextDocument document;
    document.setPlainText(QStringLiteral("a\nb\n"));
    document.setSyntaxHighlighter(new PlainHighlighter);
    // Not deleted here, since it belongs to the document and goes with it.
    auto highlighter = new SemanticHighlighter(&document);
    TestLib::MessageLog log;
    highlighter->run();
    QCOMPARE(log.softAssertions(), QStringList({"m_highlightingRunner"}));
    // A second call reports again and still changes nothing.
    highlighter->run();
    QCOMPARE(log.softAssertions().size(), 2);
}

void tst_CppSemanticHighlighter::newFormatsOnlyAfterUpdateFormatMap()
{
    Fixture f;
    f.highlighter->run();
    QVERIFY(f.report(0, {{1, 1, 4, TypeKind}}));
    QCOMPARE(f.spans(1), Spans({{0, 4, 15}}));

    f.document->setFontSettings(numberedFonts(100));
    // New fonts alone do not repaint what is already on the lines.
    QCOMPARE(f.spans(1), Spans({{0, 4, 15}}));
    f.highlighter->run();
    QVERIFY(f.report(1, {{1, 1, 4, TypeKind}}));
    QCOMPARE(f.spans(1), Spans({{0, 4, 15}})); // the map of before

    f.highlighter->updateFormatMap();
    f.highlighter->run();
    QVERIFY(f.report(2, {{1, 1, 4, TypeKind}, {2, 1, 4, LabelKind}}));
    // With the shift of 100 the type style 15 shows as 115, and the label style 25 below as 125.
    QCOMPARE(f.spans(1), Spans({{0, 4, 115}}));
    QCOMPARE(f.spans(2), Spans({{0, 4, 125}}));
}

// The computation runs on the pool until it sees the cancel flag; deleting
// the document deletes the highlighter, which must not return before then.
void tst_CppSemanticHighlighter::closingTheDocumentWaitsForTheComputation()
{
    Fixture f;
    // The task captures these shared pointers by value, so they stay valid for the pool thread
    // even if a failed check leaves this function early.
    auto run = std::make_shared<Run>();
    auto stopped = std::make_shared<std::atomic<bool>>(false);
    auto started = std::make_shared<std::atomic<bool>>(false);
    f.highlighter->setHighlightingRunner([run, stopped, started] {
        run->reportStarted();
        std::function<void()> task = [run, stopped, started] {
            Utils::Internal::passThroughPool();
            started->store(true);
            // The loop has no other way out, so the test can go on only if deleting the
            // highlighter cancels the run.
            while (!run->isCanceled())
                QThread::yieldCurrentThread();
            // A slow last step: a destructor that does not wait returns first.
            QThread::msleep(200);
            // Stored before the end is reported, so whoever has waited for the end is sure to find
            // it set.
            stopped->store(true);
            run->reportFinished();
        };
        Utils::Internal::passThroughPool();
        QThreadPool::globalInstance()->start(std::move(task));
        return run->future();
    });
    f.highlighter->run();
    // The document may go only once the task is running; otherwise nothing would show that the
    // destructor waits for work in progress.
    QVERIFY(QTest::qWaitFor([started] { return started->load(); }, WaitMs));
    QVERIFY(!stopped->load());

    f.document.reset();
    QVERIFY(f.highlighter.isNull());
    QVERIFY(stopped->load());
    QVERIFY(run->isFinished());
}

// The pass of the code model on the global pool, over the real front end.
void tst_CppSemanticHighlighter::realPassPaintsTheDocument()
{
    const QByteArray source = "struct Point { int x; };\n"
                              "int f(Point p)\n"
                              "{\n"
                              "    int local = p.x;\n"
                              "    return local;\n"
                              "}\n"
                              "int g;\n"
                              "int h;";
    const TestLib::CppSnippet snippet(source);
    // Declared after the snippet and so destroyed before it: the highlighter is gone while the
    // parsed document that the pass reads still exists.
    TextEditor::TextDocument document;
    document.setPlainText(QString::fromUtf8(source));
    document.setFontSettings(numberedFonts());
    document.setSyntaxHighlighter(new PlainHighlighter);
    QTextCharFormat stale;
    stale.setForeground(QColor(StaleStyle, 0, 0));
    QVector<QTextLayout::FormatRange> ranges{{0, 1, stale}};
    const QTextBlock last = document.document()->lastBlock();
    document.syntaxHighlighter()->setExtraAdditionalFormats(last, ranges);

    auto highlighter = new SemanticHighlighter(&document);
    QFuture<HighlightingResult> future;
    highlighter->setHighlightingRunner([&snippet, &future] {
        // A copy of the future is kept outside the runner, so that the test can wait for the
        // computation itself.
        future = CheckSymbols::createAndStart(
                    snippet.document(),
                    CPlusPlus::LookupContext(snippet.document(), snippet.snapshot()), {});
        return future;
    });
    highlighter->run();
    QVERIFY(QTest::qWaitFor([&future] { return future.isFinished(); }, WaitMs));
    // A finished computation does not mean painted lines: the results still have to reach the
    // highlighter through the event loop.
    QVERIFY(Fixture::deliver());

    const auto spansOf = [&document](int line) {
        return semanticSpans(document.document(), line);
    };
    // Offsets count from 0: in "int f(Point p)" the name f is at 4, Point covers 6 to 11 and p is
    // at 12. The reds are those of the function, type and local styles, 20, 15 and 16.
    QCOMPARE(spansOf(2), Spans({{4, 1, 20}, {6, 5, 15}, {12, 1, 16}})); // f, Point, p
    QCOMPARE(spansOf(4), Spans({{8, 5, 16}, {16, 1, 16}, {18, 1, 17}})); // local, p, x
    QCOMPARE(spansOf(8), Spans()); // after the last result: cleared
}

QTEST_MAIN(tst_CppSemanticHighlighter)

#include "tst_cppsemantichighlighter.moc"

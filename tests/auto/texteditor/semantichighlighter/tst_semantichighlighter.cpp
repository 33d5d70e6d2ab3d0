/*
 * Checks how semantic highlighting results reported through a future become extra format ranges on
 * a document's blocks. A fixture fills a document, puts a stale range on each block, and then
 * reports and applies results by index range; the tests read the ranges back as number triples. A
 * stale range still present marks a block that the calls left alone, an empty list one that was
 * cleared. Much the same checks run with different batch splits, after edits, from a worker thread
 * and on one very long line. Lines and columns of results count from 1, blocks and range starts
 * from 0.
 */
#include <texteditor/highlightingresult.h>
#include <texteditor/semantichighlighter.h>
#include <texteditor/syntaxhighlighter.h>
#include <texteditor/textdocumentlayout.h>

#include <QFutureInterface>
#include <QFutureWatcher>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>
#include <QtTest>

using namespace TextEditor;

using Ranges = QVector<QTextLayout::FormatRange>;
using Results = QVector<HighlightingResult>;

class PlainHighlighter : public SyntaxHighlighter
{
public:
    using SyntaxHighlighter::SyntaxHighlighter;

protected:
    void highlightBlock(const QString &) override {}
};

// (start, length, kind) of the extra ranges of a block; the kind is read back
// from the format's foreground.
using Spans = QList<QList<int>>;

// The kind travels in the red channel, where extraSpans finds it again, so a kind has to lie
// within 0 to 255.
static QTextCharFormat kindFormat(int kind)
{
    QTextCharFormat format;
    format.setForeground(QColor(kind, 0, 0));
    return format;
}

// Kinds 1 and 2 have a format, others such as 99 in resultsOnTwoLines have none. The stale kind
// stays out of the table, so results cannot produce it.
static const QHash<int, QTextCharFormat> kindToFormat{{1, kindFormat(1)}, {2, kindFormat(2)}};
static const int staleKind = 200;

// Keeps just the ranges flagged with UserProperty. kindFormat does not set that flag, yet the
// stale ranges are expected back, so the flag has to be set on the way through the highlighter.
static Spans extraSpans(const QTextBlock &block)
{
    Spans spans;
    const QVector<QTextLayout::FormatRange> ranges = TextDocumentLayout::formats(block);
    for (const QTextLayout::FormatRange &range : ranges) {
        if (!range.format.property(QTextFormat::UserProperty).toBool())
            continue;
        // Without a brush, foreground() gives black, whose red is 0; -1 keeps a missing colour
        // apart from a stored kind.
        const int kind = range.format.hasProperty(QTextFormat::ForegroundBrush)
                             ? range.format.foreground().color().red()
                             : -1;
        spans.append({range.start, range.length, kind});
    }
    return spans;
}

// As a text document does, the layout is set before the highlighter binds.
static QTextDocument *withEditorLayout(QTextDocument *doc)
{
    doc->setDocumentLayout(new TextDocumentLayout(doc));
    return doc;
}

class Fixture
{
public:
    explicit Fixture(int blocks = 10) : Fixture(numberedLines(blocks)) {}
    explicit Fixture(const QStringList &lines)
    {
        doc.setPlainText(lines.join(QLatin1Char('\n')));
        // Ranges of an earlier analysis, which the new one must replace.
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            Ranges stale{{0, 1, kindFormat(staleKind)}};
            highlighter.setExtraAdditionalFormats(block, stale);
        }
        interface.reportStarted();
        future = interface.future();
    }

    ~Fixture() { interface.reportFinished(); }

    static QStringList numberedLines(int blocks)
    {
        QStringList lines;
        for (int i = 0; i < blocks; ++i)
            lines.append(QStringLiteral("line %1 text").arg(i + 1));
        return lines;
    }

    void report(const Results &results) { interface.reportResults(results); }
    // The range is half open, the form in which QFutureWatcher::resultsReadyAt announces results,
    // so producerThread passes its arguments straight on.
    void apply(int from, int to)
    {
        SemanticHighlighter::applyResultsIncrementally(&highlighter, future, from, to,
                                                       kindToFormat);
    }
    // Reports and applies the results in batches ending at the given indexes.
    void applyInBatches(const Results &results, const QList<int> &batchEnds)
    {
        // Ends {3, 4, 6} give the calls (0, 3), (3, 4) and (4, 6). The last end has to be the
        // number of results, or the rest is not reported.
        int from = 0;
        for (int to : batchEnds) {
            report(results.mid(from, to - from));
            apply(from, to);
            from = to;
        }
    }
    Spans spans(int blockNumber) const { return extraSpans(doc.findBlockByNumber(blockNumber)); }

    QTextDocument doc;
    // Declared after doc, because its initializer first sets the layout on doc and then binds to
    // it; it is also destroyed before doc.
    PlainHighlighter highlighter{withEditorLayout(&doc)};
    QFutureInterface<HighlightingResult> interface;
    QFuture<HighlightingResult> future;
};

class tst_SemanticHighlighter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void resultsOnTwoLines();
    void lineContinuedAcrossBatches_data();
    void lineContinuedAcrossBatches();
    void batchesAfterEditOrRepeated_data();
    void batchesAfterEditOrRepeated();
    void clearFormatsUntilEnd_data();
    void clearFormatsUntilEnd();
    void resultBeyondDocumentStops();
    void resultsOutOfOrderAreSkipped_data();
    void resultsOutOfOrderAreSkipped();
    void producerThread();
    void longLineCostsItsResults();
};

static const Spans stale{{0, 1, staleKind}};

void tst_SemanticHighlighter::resultsOnTwoLines()
{
    Fixture f;
    f.report({{3, 1, 4, 1}, {3, 6, 1, 2}, {7, 2, 3, 1}, {7, 8, 2, 99}});
    f.apply(0, 4);

    for (int block : {0, 1, 3, 4, 5})
        QVERIFY2(f.spans(block).isEmpty(), qPrintable(QString::number(block)));
    QCOMPARE(f.spans(2), Spans({{0, 4, 1}, {5, 1, 2}}));
    // A kind without a format still gives a range, with an empty format.
    QCOMPARE(f.spans(6), Spans({{1, 3, 1}, {7, 2, -1}}));
    for (int block = 7; block < 10; ++block)
        QCOMPARE(f.spans(block), stale);

    SemanticHighlighter::clearFormatsUntilEnd(&f.highlighter, f.future);
    for (int block = 7; block < 10; ++block)
        QVERIFY(f.spans(block).isEmpty());
    QCOMPARE(f.spans(2).size(), 2);
    QCOMPARE(f.spans(6).size(), 2);
}

void tst_SemanticHighlighter::lineContinuedAcrossBatches_data()
{
    QTest::addColumn<QList<int>>("batchEnds");

    QTest::newRow("one-batch") << QList<int>{6};
    QTest::newRow("split-inside-first-line") << QList<int>{1, 6};
    QTest::newRow("split-inside-line") << QList<int>{3, 6};
    QTest::newRow("split-inside-line-twice") << QList<int>{3, 4, 6};
    QTest::newRow("one-result-per-batch") << QList<int>{1, 2, 3, 4, 5, 6};
    QTest::newRow("split-after-line") << QList<int>{5, 6};
}

void tst_SemanticHighlighter::lineContinuedAcrossBatches()
{
    QFETCH(QList<int>, batchEnds);

    const Results results{{2, 1, 1, 1}, {2, 3, 2, 2}, {4, 1, 2, 1},
                          {4, 4, 2, 2}, {4, 7, 1, 1}, {6, 3, 1, 2}};
    Fixture f;
    f.applyInBatches(results, batchEnds);

    QCOMPARE(f.spans(0), Spans());
    QCOMPARE(f.spans(1), Spans({{0, 1, 1}, {2, 2, 2}}));
    QCOMPARE(f.spans(2), Spans());
    QCOMPARE(f.spans(3), Spans({{0, 2, 1}, {3, 2, 2}, {6, 1, 1}}));
    QCOMPARE(f.spans(4), Spans());
    QCOMPARE(f.spans(5), Spans({{2, 1, 2}}));
    QCOMPARE(f.spans(6), stale);
}

using Calls = QVector<QPair<int, int>>;
// The alias keeps the comma of QPair<int, int> out of this macro and QFETCH, which would otherwise
// see one argument too many.
Q_DECLARE_METATYPE(Calls)

void tst_SemanticHighlighter::batchesAfterEditOrRepeated_data()
{
    QTest::addColumn<Calls>("calls");
    QTest::addColumn<bool>("editAfterFirst");

    QTest::newRow("edit-inside-line") << Calls{{0, 3}, {3, 6}} << true;
    QTest::newRow("edit-after-line") << Calls{{0, 5}, {5, 6}} << true;
    QTest::newRow("edit-one-per-batch")
        << Calls{{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}} << true;
    QTest::newRow("same-batch-twice") << Calls{{0, 3}, {0, 3}, {3, 6}} << false;
    QTest::newRow("mid-line-batch-twice") << Calls{{0, 3}, {3, 4}, {3, 4}, {4, 6}} << false;
}

// The result of a batch does not depend on what the calls before it did.
void tst_SemanticHighlighter::batchesAfterEditOrRepeated()
{
    QFETCH(Calls, calls);
    QFETCH(bool, editAfterFirst);

    const Results results{{2, 1, 1, 1}, {2, 3, 2, 2}, {4, 1, 2, 1},
                          {4, 4, 2, 2}, {4, 7, 1, 1}, {6, 3, 1, 2}};
    Fixture f;
    f.report(results);
    for (int i = 0; i < calls.size(); ++i) {
        f.apply(calls.at(i).first, calls.at(i).second);
        if (i == 0 && editAfterFirst) {
            // The edit goes into the last block, behind all results, so the expected positions
            // stay valid although the document changed between two batches.
            QTextCursor cursor(f.doc.lastBlock());
            cursor.movePosition(QTextCursor::EndOfBlock);
            cursor.insertText("typed");
        }
    }

    QCOMPARE(f.spans(0), Spans());
    QCOMPARE(f.spans(1), Spans({{0, 1, 1}, {2, 2, 2}}));
    QCOMPARE(f.spans(2), Spans());
    QCOMPARE(f.spans(3), Spans({{0, 2, 1}, {3, 2, 2}, {6, 1, 1}}));
    QCOMPARE(f.spans(4), Spans());
    QCOMPARE(f.spans(5), Spans({{2, 1, 2}}));
    QCOMPARE(f.spans(6), stale);
}

void tst_SemanticHighlighter::clearFormatsUntilEnd_data()
{
    QTest::addColumn<QVector<int>>("lines");
    QTest::addColumn<int>("firstCleared");

    QTest::newRow("no-results") << QVector<int>{} << 0;
    QTest::newRow("no-result-has-a-line") << QVector<int>{0, 0} << 0;
    QTest::newRow("last-result-on-line-5") << QVector<int>{2, 5} << 5;
    QTest::newRow("trailing-result-without-line") << QVector<int>{5, 0} << 5;
    QTest::newRow("last-result-on-last-line") << QVector<int>{3, 10} << 10;
}

void tst_SemanticHighlighter::clearFormatsUntilEnd()
{
    QFETCH(QVector<int>, lines);
    QFETCH(int, firstCleared);

    Fixture f;
    Results results;
    for (int line : lines)
        results.append({line, 1, 1, 1});
    f.report(results);
    f.interface.reportFinished();

    SemanticHighlighter::clearFormatsUntilEnd(&f.highlighter, f.future);
    for (int block = 0; block < 10; ++block)
        QCOMPARE(f.spans(block), block < firstCleared ? stale : Spans());
}

// The document shrank while the analysis ran.
void tst_SemanticHighlighter::resultBeyondDocumentStops()
{
    Fixture f(5);
    f.report({{2, 1, 1, 1}, {9, 1, 1, 1}});
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression("^SOFT ASSERT: \"blockNumber < doc->blockCount\\(\\)\""
                                            " in file .*semantichighlighter"));
    f.apply(0, 2);
    QCOMPARE(f.spans(0), Spans());
    QCOMPARE(f.spans(1), Spans({{0, 1, 1}}));
    QCOMPARE(f.spans(2), stale);

    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression("^SOFT ASSERT: \"firstBlockToClear < doc->blockCount"));
    // Clearing would begin at block 9, past the end, so nothing is cleared and block 4 keeps its
    // range.
    SemanticHighlighter::clearFormatsUntilEnd(&f.highlighter, f.future);
    QCOMPARE(f.spans(4), stale);
}

void tst_SemanticHighlighter::resultsOutOfOrderAreSkipped_data()
{
    QTest::addColumn<QList<int>>("batchEnds");

    QTest::newRow("one-batch") << QList<int>{6};
    QTest::newRow("batch-starts-without-line") << QList<int>{1, 6};
    QTest::newRow("batch-after-result-without-line") << QList<int>{2, 6};
    QTest::newRow("batch-starts-behind") << QList<int>{4, 6};
}

// A result without a line, or whose line lies behind the current block, has
// no block of its own left; it must not land on the next line nor make a
// later batch start over.
void tst_SemanticHighlighter::resultsOutOfOrderAreSkipped()
{
    QFETCH(QList<int>, batchEnds);

    const Results results{{2, 1, 1, 1}, {0, 4, 4, 2}, {5, 2, 2, 1},
                          {0, 1, 1, 2}, {3, 1, 3, 2}, {6, 1, 1, 1}};
    Fixture f;
    f.applyInBatches(results, batchEnds);
    QCOMPARE(f.spans(0), Spans());
    QCOMPARE(f.spans(1), Spans({{0, 1, 1}}));
    QCOMPARE(f.spans(2), Spans());
    QCOMPARE(f.spans(3), Spans());
    QCOMPARE(f.spans(4), Spans({{1, 2, 1}}));
    QCOMPARE(f.spans(5), Spans({{0, 1, 1}}));
    QCOMPARE(f.spans(6), stale);
}

// Results produced in a worker thread, applied as the watcher announces them.
void tst_SemanticHighlighter::producerThread()
{
    Fixture f;
    QFutureWatcher<HighlightingResult> watcher;
    // Both slots are connected before setFuture, so no announcement is missed. They run in this
    // thread, so the document is changed here while the worker just reports.
    connect(&watcher, &QFutureWatcherBase::resultsReadyAt, this, [&f](int from, int to) {
        f.apply(from, to);
    });
    connect(&watcher, &QFutureWatcherBase::finished, this, [&f] {
        SemanticHighlighter::clearFormatsUntilEnd(&f.highlighter, f.future);
    });
    watcher.setFuture(f.future);

    QScopedPointer<QThread> producer(QThread::create([&f] {
        for (int line = 1; line <= 8; ++line) {
            f.interface.reportResult(HighlightingResult(line, 1, 2, 1));
            f.interface.reportResult(HighlightingResult(line, 4, line, 2));
            QThread::msleep(2);
        }
        f.interface.reportFinished();
    }));
    producer->start();
    // The signal cannot be missed although the worker is running, as the watcher emits it from the
    // event loop, which first runs in wait. The clearing slot was connected earlier and so has run
    // when the spy sees the signal.
    QSignalSpy finished(&watcher, &QFutureWatcherBase::finished);
    QVERIFY(finished.wait(5000));
    producer->wait();

    for (int block = 0; block < 8; ++block)
        QCOMPARE(f.spans(block), Spans({{0, 2, 1}, {3, block + 1, 2}}));
    QCOMPARE(f.spans(8), Spans());
    QCOMPARE(f.spans(9), Spans());
}

// A minified file: one line of many results, delivered in small batches. A
// batch must cost in proportion to its results, not to the line's so far.
void tst_SemanticHighlighter::longLineCostsItsResults()
{
    const int batch = 50;
    QVector<qint64> written;
    for (const int count : {600, 2400}) {
        Fixture f({QString(3 * count, QLatin1Char('x')), QStringLiteral("end")});
        auto layout = qobject_cast<TextDocumentLayout *>(f.doc.documentLayout());
        QVERIFY(layout);
        // Shown, the block's layout gets a copy of every change.
        layout->blockBoundingRect(f.doc.firstBlock());
        Results results;
        Spans expected;
        for (int i = 0; i < count; ++i) {
            // Each result takes three characters, two formatted and one gap, so neighbouring
            // ranges never touch: i = 1 gives column 4, start 3 and kind 2.
            results.append({1, 3 * i + 1, 2, 1 + i % 2});
            expected.append({3 * i, 2, 1 + i % 2});
        }
        const qint64 before = layout->formatSpansWritten();
        for (int from = 0; from < count; from += batch) {
            const int to = qMin(from + batch, count);
            f.report(results.mid(from, to - from));
            f.apply(from, to);
            // The line shows what has arrived, at least half of it.
            const Spans spans = f.spans(0);
            // Some ranges may be held back, but no more than half: after the first batch 25 to 50
            // must show, and they must be the first ones.
            QVERIFY2(spans.size() * 2 >= to && spans.size() <= to,
                     qPrintable(QStringLiteral("%1 of %2").arg(spans.size()).arg(to)));
            QCOMPARE(spans, expected.mid(0, spans.size()));
        }
        f.interface.reportFinished();
        // This call also has to bring in whatever apply held back, since the full list is expected
        // after it.
        SemanticHighlighter::clearFormatsUntilEnd(&f.highlighter, f.future);
        QCOMPARE(f.spans(0), expected);
        QCOMPARE(f.spans(1), Spans());
        written.append(layout->formatSpansWritten() - before);
    }
    // Four times the results may write up to five times the spans. Rewriting the whole line for
    // each batch would write 50 * (1 + ... + 12) = 3900 spans against 50 * (1 + ... + 48) = 58800,
    // about 15 times as many.
    QVERIFY2(written.at(1) <= 5 * written.at(0),
             qPrintable(QStringLiteral("%1 then %2 spans written")
                            .arg(written.at(0)).arg(written.at(1))));
}

QTEST_MAIN(tst_SemanticHighlighter)

#include "tst_semantichighlighter.moc"

/*
 * Tests how a syntax highlighter stores its formats and how many blocks an edit makes it visit.
 * One helper highlighter finds C comments and counts its calls; the other runs a function set by
 * the test. init() builds a shared document of 10000 lines, waits for the first pass and zeroes
 * the counter, so a test can compare the counter with the blocks its edit should reach. Stored
 * ranges are read back through TextDocumentLayout::formats(), and a spy on the layout's update
 * signal counts relayouts. Work put off to later slices needs the event loop, which the QTRY
 * macros and qWait() run.
 */
#include <texteditor/syntaxhighlighter.h>
#include <texteditor/textdocumentlayout.h>

#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using namespace TextEditor;

// Highlights C block comments; the state of a block says whether it ends
// inside a comment.
class CommentHighlighter : public SyntaxHighlighter
{
public:
    using SyntaxHighlighter::SyntaxHighlighter;
    using SyntaxHighlighter::formatForCategory;
    using SyntaxHighlighter::setTextFormatCategories;

    int calls = 0;
    QTextCharFormat commentFormat = [] {
        QTextCharFormat format;
        format.setForeground(Qt::darkGreen);
        return format;
    }();

protected:
    void highlightBlock(const QString &text) override
    {
        ++calls;
        bool inComment = previousBlockState() == 1;
        int i = 0;
        while (i < text.size()) {
            if (!inComment) {
                i = text.indexOf("/*", i);
                if (i < 0)
                    break;
                inComment = true;
            }
            const int end = text.indexOf("*/", i + 2);
            const int stop = end < 0 ? text.size() : end + 2;
            setFormat(i, stop - i, commentFormat);
            i = stop;
            inComment = end < 0;
        }
        // Set on each run, also for an empty line: the loop is skipped there and the state of the
        // previous block is handed on. Whether this value differs from the old one decides if the
        // next block has to be highlighted too.
        setCurrentBlockState(inComment ? 1 : 0);
    }
};

// Runs whatever the test gives it for each block.
class FunctionHighlighter : public SyntaxHighlighter
{
public:
    using SyntaxHighlighter::SyntaxHighlighter;
    using SyntaxHighlighter::formatWhiteSpace;
    using SyntaxHighlighter::setFormat;

    // Has to be set before the first block is highlighted, since calling an empty std::function
    // throws. The tests therefore construct the highlighter without a document, set this, and bind
    // the document afterwards.
    std::function<void(FunctionHighlighter *, const QString &)> run;

protected:
    void highlightBlock(const QString &text) override { run(this, text); }
};

class tst_SyntaxHighlighter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    void typingMidLineHighlightsOneBlock();
    void commentOpeningRunsUntilStateIsStable();
    void removalExtendsByOneCharacter();
    void extraRangesSurviveAndShift();
    void extraRangesShiftWhenOwnFormatsStay();
    void explicitRehighlightKeepsExtraRanges();
    void extraRangesClearedFromABlock();
    void equalRangesCauseNoRelayout();
    void layoutGetsFormatsWhenLaidOut();
    void changedRangesAreSet_data();
    void changedRangesAreSet();
    void editCancelsDeferredPass();
    void singleBlockRehighlightKeepsDeferredPass();
    void longPassGoesOnInSlices();
    void slicesBelowTheViewDoNotRepaint();
    void longEditGoesOnInSlices();
    void whiteSpaceRunsAndClippedFormats();
    void rebindingClearsOldDocument();
    void documentWithoutLayout();
    void distinctColors_data();
    void distinctColors();
    void formatForCategoryBeyondList();

private:
    QTextBlock block(int number) const { return m_doc->findBlockByNumber(number); }
    void insert(int blockNumber, int offset, const QString &text);
    static QVector<QTextLayout::FormatRange> extraRanges(const QTextBlock &block);

    // Made in init() and deleted in cleanup(). The highlighter is constructed with the document as
    // its argument and is not deleted separately, so both pointers are reset together and neither
    // may be used after cleanup().
    QTextDocument *m_doc = nullptr;
    CommentHighlighter *m_highlighter = nullptr;
};

void tst_SyntaxHighlighter::init()
{
    QStringList lines;
    for (int i = 0; i < 10000; ++i)
        lines.append(QString("line %1 text").arg(i));
    // The one line with a closing mark. It has no opening, so it is plain text with state 0 at
    // first; a comment opened further up ends here, which bounds how far such an edit reaches.
    lines[30] = "end */ x";
    m_doc = new QTextDocument;
    m_doc->setDocumentLayout(new TextDocumentLayout(m_doc));
    m_doc->setPlainText(lines.join('\n'));
    m_highlighter = new CommentHighlighter(m_doc);
    // The deferred pass does the first blocks at once and the rest in slices.
    QTRY_COMPARE(m_highlighter->calls, 10000);
    // The wait before this matters: a pass still pending would add its calls to those of the test.
    m_highlighter->calls = 0;
}

void tst_SyntaxHighlighter::cleanup()
{
    delete m_doc;
    m_doc = nullptr;
    m_highlighter = nullptr;
}

void tst_SyntaxHighlighter::insert(int blockNumber, int offset, const QString &text)
{
    QTextCursor cursor(block(blockNumber));
    cursor.setPosition(cursor.position() + offset);
    cursor.insertText(text);
}

QVector<QTextLayout::FormatRange> tst_SyntaxHighlighter::extraRanges(const QTextBlock &block)
{
    QVector<QTextLayout::FormatRange> result;
    const QVector<QTextLayout::FormatRange> ranges = TextDocumentLayout::formats(block);
    for (const QTextLayout::FormatRange &range : ranges) {
        // range() does not set this property, so it is the highlighter that marks what came in
        // through setExtraAdditionalFormats(). A range without the mark is one of the
        // highlighter's own, such as a comment, and is left out.
        if (range.format.property(QTextFormat::UserProperty).toBool())
            result.append(range);
    }
    return result;
}

static QTextLayout::FormatRange range(int start, int length)
{
    QTextLayout::FormatRange r;
    r.start = start;
    r.length = length;
    r.format.setFontUnderline(true);
    return r;
}

void tst_SyntaxHighlighter::typingMidLineHighlightsOneBlock()
{
    insert(500, 3, "x");
    QCOMPARE(m_highlighter->calls, 1);
}

void tst_SyntaxHighlighter::commentOpeningRunsUntilStateIsStable()
{
    insert(10, 0, "/*");
    // Lines 10 to 30 change state; line 30 closes the comment as before.
    QCOMPARE(m_highlighter->calls, 21);
    QCOMPARE(block(29).userState(), 1);
    QCOMPARE(block(30).userState(), 0);
    QCOMPARE(TextDocumentLayout::formats(block(20)).size(), 1);
    QCOMPARE(TextDocumentLayout::formats(block(31)).size(), 0);

    m_highlighter->calls = 0;
    QTextCursor cursor(block(10));
    cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 2);
    cursor.removeSelectedText();
    // One removal of both characters: the same run back to the old states.
    QCOMPARE(m_highlighter->calls, 21);
    QCOMPARE(TextDocumentLayout::formats(block(20)).size(), 0);
    QCOMPARE(TextDocumentLayout::formats(block(30)).size(), 0);
}

void tst_SyntaxHighlighter::removalExtendsByOneCharacter()
{
    QTextCursor cursor(block(100));
    cursor.movePosition(QTextCursor::EndOfBlock);
    // The removal leaves the change at the very end of block 100. Taken one character further it
    // touches block 101 as well, which makes two calls; both blocks keep state 0, so nothing after
    // them follows.
    cursor.deletePreviousChar();
    QCOMPARE(m_highlighter->calls, 2);
}

void tst_SyntaxHighlighter::extraRangesSurviveAndShift()
{
    QVector<QTextLayout::FormatRange> ranges{range(8, 2), range(0, 2), range(5, 1), range(3, 4)};
    m_highlighter->setExtraAdditionalFormats(block(5), ranges);
    QCOMPARE(ranges.first().start, 0); // sorted for the caller

    insert(5, 5, "/*abc");
    // The 5 inserted characters are added to the length of a range that has the offset inside it,
    // 4 + 5 = 9, and to the start of one that begins at or after it, 5 + 5 = 10 and 8 + 5 = 13.
    const QVector<QTextLayout::FormatRange> extras = extraRanges(block(5));
    QCOMPARE(extras.size(), 4);
    QCOMPARE(extras.at(0).start, 0); // before the edit
    QCOMPARE(extras.at(0).length, 2);
    QCOMPARE(extras.at(1).start, 3); // spans the edit and grows
    QCOMPARE(extras.at(1).length, 9);
    QCOMPARE(extras.at(2).start, 10); // starts at the edit and moves
    QCOMPARE(extras.at(2).length, 1);
    QCOMPARE(extras.at(3).start, 13); // after the edit and moves
    QCOMPARE(extras.at(3).length, 2);
    // The highlighter's own range sits beside them.
    QCOMPARE(TextDocumentLayout::formats(block(5)).size(), 5);
    // Ranges of other blocks are untouched by the edit.
    QVERIFY(extraRanges(block(6)).isEmpty());

    QVector<QTextLayout::FormatRange> none;
    m_highlighter->setExtraAdditionalFormats(block(5), none);
    QVERIFY(extraRanges(block(5)).isEmpty());
    QCOMPARE(TextDocumentLayout::formats(block(5)).size(), 1);
}

// Typing that leaves the block's own formats as they were still moves the
// extra ranges after it.
void tst_SyntaxHighlighter::extraRangesShiftWhenOwnFormatsStay()
{
    QVector<QTextLayout::FormatRange> ranges{range(0, 2), range(5, 3)};
    m_highlighter->setExtraAdditionalFormats(block(5), ranges);
    // The insertion at 2 touches the end of the first range, which covers characters 0 and 1. The
    // end is exclusive, so that range does not grow, while 5+3 moves by 3 to 8+3. No comment opens
    // here, so the two extras are all the block holds.
    insert(5, 2, "xyz");
    const QVector<QTextLayout::FormatRange> extras = extraRanges(block(5));
    QCOMPARE(extras.size(), 2);
    QCOMPARE(extras.at(0).start, 0);
    QCOMPARE(extras.at(0).length, 2);
    QCOMPARE(extras.at(1).start, 8);
    QCOMPARE(extras.at(1).length, 3);
    QCOMPARE(TextDocumentLayout::formats(block(5)).size(), 2);
}

void tst_SyntaxHighlighter::explicitRehighlightKeepsExtraRanges()
{
    QVector<QTextLayout::FormatRange> ranges{range(2, 3)};
    m_highlighter->setExtraAdditionalFormats(block(0), ranges);
    m_highlighter->rehighlight();
    m_highlighter->rehighlightBlock(block(0));
    const QVector<QTextLayout::FormatRange> extras = extraRanges(block(0));
    QCOMPARE(extras.size(), 1);
    QCOMPARE(extras.at(0).start, 2);
    QCOMPARE(extras.at(0).length, 3);
}

void tst_SyntaxHighlighter::extraRangesClearedFromABlock()
{
    insert(9999, 0, "/*c*/");
    QCOMPARE(TextDocumentLayout::formats(block(9999)).size(), 1);
    for (int number : {3, 7, 9999}) {
        QVector<QTextLayout::FormatRange> ranges{range(1, 2)};
        m_highlighter->setExtraAdditionalFormats(block(number), ranges);
    }
    m_highlighter->clearExtraAdditionalFormatsFrom(block(7));
    QCOMPARE(extraRanges(block(3)).size(), 1);
    QVERIFY(extraRanges(block(7)).isEmpty());
    QVERIFY(extraRanges(block(9999)).isEmpty());
    // The highlighter's own ranges stay.
    QCOMPARE(TextDocumentLayout::formats(block(9999)).size(), 1);

    m_highlighter->clearExtraAdditionalFormatsFrom(m_doc->firstBlock());
    QVERIFY(extraRanges(block(3)).isEmpty());
    // Ranges set after everything was cleared are cleared again.
    QVector<QTextLayout::FormatRange> again{range(0, 4)};
    m_highlighter->setExtraAdditionalFormats(block(5000), again);
    m_highlighter->clearExtraAdditionalFormatsFrom(m_doc->firstBlock());
    QVERIFY(extraRanges(block(5000)).isEmpty());
    QCOMPARE(TextDocumentLayout::formats(block(9999)).size(), 1);
}

void tst_SyntaxHighlighter::equalRangesCauseNoRelayout()
{
    // Laid out, as on screen: changed ranges ask for a relayout.
    m_doc->documentLayout()->blockBoundingRect(block(7));
    QSignalSpy updates(m_doc->documentLayout(), &QAbstractTextDocumentLayout::update);
    QVector<QTextLayout::FormatRange> ranges{range(1, 2)};
    m_highlighter->setExtraAdditionalFormats(block(7), ranges);
    QCOMPARE(updates.count(), 1);
    QCOMPARE(m_highlighter->calls, 0);

    QVector<QTextLayout::FormatRange> same{range(1, 2)};
    m_highlighter->setExtraAdditionalFormats(block(7), same);
    // Both blocks are highlighted again, which gives the two calls, but their ranges come out as
    // before. The count stays at 1: a relayout follows from different ranges, not from a run.
    m_highlighter->rehighlightBlock(block(7));
    m_highlighter->rehighlightBlock(block(30));
    QCOMPARE(m_highlighter->calls, 2);
    QCOMPARE(updates.count(), 1);
}

// A block's QTextLayout holds no formats until the block is laid out; from
// then on it follows every change, and a block never laid out asks for no
// relayout.
void tst_SyntaxHighlighter::layoutGetsFormatsWhenLaidOut()
{
    insert(10, 0, "/*");
    const QTextBlock shown = block(20);
    QCOMPARE(TextDocumentLayout::formats(shown).size(), 1);
    QVERIFY(shown.layout()->formats().isEmpty());
    m_doc->documentLayout()->blockBoundingRect(shown);
    QVERIFY(shown.layout()->lineCount() > 0);
    QCOMPARE(shown.layout()->formats(), TextDocumentLayout::formats(shown));

    QVector<QTextLayout::FormatRange> extras{range(0, 2)};
    m_highlighter->setExtraAdditionalFormats(shown, extras);
    QCOMPARE(shown.layout()->formats().size(), 2);
    QCOMPARE(shown.layout()->formats(), TextDocumentLayout::formats(shown));

    QTextCursor cursor(block(10));
    cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 2);
    cursor.removeSelectedText();
    QCOMPARE(TextDocumentLayout::formats(shown).size(), 1);
    QCOMPARE(shown.layout()->formats(), TextDocumentLayout::formats(shown));

    // Made after the changes to block 20, so the count covers block 40 alone. That block was not
    // laid out: its range is stored, but neither an update nor formats in its QTextLayout follow.
    QSignalSpy updates(m_doc->documentLayout(), &QAbstractTextDocumentLayout::update);
    QVector<QTextLayout::FormatRange> hidden{range(1, 2)};
    m_highlighter->setExtraAdditionalFormats(block(40), hidden);
    QCOMPARE(TextDocumentLayout::formats(block(40)).size(), 1);
    QCOMPARE(updates.count(), 0);
    QVERIFY(block(40).layout()->formats().isEmpty());

    m_highlighter->setDocument(nullptr);
    QVERIFY(shown.layout()->formats().isEmpty());
    QVERIFY(TextDocumentLayout::formats(block(40)).isEmpty());
}

// Calls of setFormat written as "start+count" and a letter: r red, b blue,
// d the default format.
static void applyCalls(FunctionHighlighter *h, const QString &calls)
{
    // In "4+2b" left() cuts off the letter and split() gives "4" and "2", so it becomes
    // setFormat(4, 2, blue). The order of the words is the order of the calls, and an empty string
    // makes none.
    for (const QString &call : calls.split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = call.left(call.size() - 1).split('+');
        QTextCharFormat format;
        if (call.endsWith('r'))
            format.setForeground(Qt::red);
        else if (call.endsWith('b'))
            format.setForeground(Qt::blue);
        h->setFormat(parts.at(0).toInt(), parts.at(1).toInt(), format);
    }
}

static QString describeRanges(const QTextBlock &block)
{
    QStringList result;
    const QVector<QTextLayout::FormatRange> formats = TextDocumentLayout::formats(block);
    for (const QTextLayout::FormatRange &r : formats) {
        const QColor colour = r.format.foreground().color();
        result.append(QString("%1+%2%3").arg(r.start).arg(r.length)
                      .arg(colour == Qt::red ? "r" : colour == Qt::blue ? "b" : "?"));
    }
    return result.join(' ');
}

void tst_SyntaxHighlighter::changedRangesAreSet_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("ranges");
    QTest::addColumn<bool>("changed");

    QTest::newRow("same") << "0+3r 4+2b" << "0+3r 4+2b" << "0+3r 4+2b" << false;
    // Runs count, not calls: 0+2 and 2+2 in the same format join to 0+4, and the default format at
    // 6 adds no range. The result equals the stored one, so nothing changes.
    QTest::newRow("same runs, other calls") << "0+4r" << "0+2r 2+2r 6+1d" << "0+4r" << false;
    QTest::newRow("overwritten to the same") << "0+2r 2+2b" << "0+4b 0+2r" << "0+2r 2+2b"
                                             << false;
    QTest::newRow("run added") << "0+3r" << "0+3r 5+1b" << "0+3r 5+1b" << true;
    QTest::newRow("run dropped") << "0+3r 5+1b" << "0+3r" << "0+3r" << true;
    QTest::newRow("run longer") << "0+3r" << "0+4r" << "0+4r" << true;
    QTest::newRow("run moved") << "0+3r" << "1+3r" << "1+3r" << true;
    QTest::newRow("other format") << "0+3r 4+2b" << "0+3r 4+2r" << "0+3r 4+2r" << true;
    QTest::newRow("all gone") << "0+3r" << "" << "" << true;
    QTest::newRow("to the end") << "" << "8+5b" << "8+2b" << true;
    QTest::newRow("gap between equal calls") << "" << "0+2r 3+2r" << "0+2r 3+2r" << true;
    // The default format at 2 leaves a hole, so the two red runs stay apart. Joining them would
    // colour a character that has no colour.
    QTest::newRow("default between equal calls") << "" << "0+2r 2+1d 3+2r" << "0+2r 3+2r"
                                                 << true;
    QTest::newRow("calls out of order") << "" << "4+2b 0+2r 2+2r" << "0+4r 4+2b" << true;
    // The later call wins where two overlap. Blue on 2 and 3 cuts the red run of six into 0+2 and
    // 4+2.
    QTest::newRow("call inside another") << "" << "0+6r 2+2b" << "0+2r 2+2b 4+2r" << true;
}

// A block keeps its formats unless its runs differ; only then are they set
// and the block laid out again.
void tst_SyntaxHighlighter::changedRangesAreSet()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, ranges);
    QFETCH(bool, changed);

    QTextDocument doc("abcdefghij");
    doc.setDocumentLayout(new TextDocumentLayout(&doc));
    QString calls = before;
    FunctionHighlighter highlighter;
    // calls is captured by reference, so giving it a new value below changes what the next run
    // does without touching the highlighter.
    highlighter.run = [&calls](FunctionHighlighter *h, const QString &) { applyCalls(h, calls); };
    highlighter.setDocument(&doc);
    highlighter.rehighlight();
    calls = after;
    // Laid out, as on screen, a changed block asks for a relayout.
    doc.documentLayout()->blockBoundingRect(doc.firstBlock());
    QSignalSpy marked(doc.documentLayout(), &QAbstractTextDocumentLayout::update);
    highlighter.rehighlightBlock(doc.firstBlock());
    QCOMPARE(describeRanges(doc.firstBlock()), ranges);
    QCOMPARE(marked.count(), changed ? 1 : 0);
    highlighter.setDocument(nullptr);
}

void tst_SyntaxHighlighter::editCancelsDeferredPass()
{
    CommentHighlighter other;
    other.setDocument(m_doc);
    // Comes before the event loop has run, so the pass put off by binding the highlighter is still
    // pending. The edit highlights block 3 itself and drops that pass; the wait below would let it
    // show.
    insert(3, 0, "x");
    QCOMPARE(other.calls, 1);
    QTest::qWait(20);
    QCOMPARE(other.calls, 1);
}

void tst_SyntaxHighlighter::singleBlockRehighlightKeepsDeferredPass()
{
    CommentHighlighter other;
    other.setDocument(m_doc);
    other.rehighlightBlock(block(3));
    QCOMPARE(other.calls, 1);
    QTRY_COMPARE(other.calls, 10001);
}

// A long document is highlighted a slice at a time; an edit meanwhile stops
// where the pass has not been yet, however the states change, and the pass
// still reaches the end with the edit's states.
void tst_SyntaxHighlighter::longPassGoesOnInSlices()
{
    const int lines = 200000;
    // The last line is added without a line break, so no empty block follows: 199999 lines with a
    // break and one without make exactly 200000 blocks.
    QTextDocument doc(QString("a\n").repeated(lines - 1) + "a");
    doc.setDocumentLayout(new TextDocumentLayout(&doc));
    CommentHighlighter highlighter;
    highlighter.setDocument(&doc);
    highlighter.rehighlight();
    const int first = highlighter.calls;
    QVERIFY(first > 0);
    QVERIFY(first < lines);

    QTextCursor(doc.firstBlock()).insertText("/*");
    // The opened comment would change the state of all lines below, yet the edit goes no further
    // than the blocks the first slice has done, so it costs the same number of calls once more.
    QCOMPARE(highlighter.calls, first + first);
    QCOMPARE(doc.findBlockByNumber(first - 1).userState(), 1);

    QTRY_COMPARE_WITH_TIMEOUT(doc.lastBlock().userState(), 1, 60000);
    // Twice first for the slice and the edit, then lines - first for the rest of the pass, in sum
    // first + lines. A pass that started over from the top would give more.
    QCOMPARE(highlighter.calls, first + lines);
    QVERIFY(!TextDocumentLayout::formats(doc.findBlockByNumber(lines / 2)).isEmpty());
    highlighter.setDocument(nullptr);
}

// The first line is laid out, as on screen; the slices far below it must not
// relayout and repaint the view.
void tst_SyntaxHighlighter::slicesBelowTheViewDoNotRepaint()
{
    const int lines = 100000;
    // The text ends in a line break, so an empty block follows the last comment. That makes lines
    // + 1 blocks, and it is why the ranges are checked on lastBlock().previous().
    QTextDocument doc(QString("/* a */\n").repeated(lines));
    doc.setDocumentLayout(new TextDocumentLayout(&doc));
    doc.documentLayout()->blockBoundingRect(doc.firstBlock());
    QSignalSpy updates(doc.documentLayout(), &QAbstractTextDocumentLayout::update);
    CommentHighlighter highlighter;
    highlighter.setDocument(&doc);
    highlighter.rehighlight();
    // The one update comes from the first block, which is laid out and gets its range in the first
    // slice. The count must still be 1 when all blocks are done.
    QCOMPARE(updates.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(highlighter.calls, lines + 1, 60000);
    QVERIFY(!TextDocumentLayout::formats(doc.lastBlock().previous()).isEmpty());
    QCOMPARE(updates.count(), 1);
    highlighter.setDocument(nullptr);
}

// An edit whose change of state reaches far carries it on in slices, up to
// the first block that keeps its state.
void tst_SyntaxHighlighter::longEditGoesOnInSlices()
{
    const int lines = 100000;
    QTextDocument doc(QString("a\n").repeated(lines) + "end */\nb");
    doc.setDocumentLayout(new TextDocumentLayout(&doc));
    CommentHighlighter highlighter;
    highlighter.setDocument(&doc);
    highlighter.rehighlight();
    QTRY_COMPARE_WITH_TIMEOUT(highlighter.calls, lines + 2, 60000);
    highlighter.calls = 0;

    QTextCursor(doc.firstBlock()).insertText("/*");
    QVERIFY(highlighter.calls > 1);
    QVERIFY(highlighter.calls < lines);
    QTRY_COMPARE_WITH_TIMEOUT(doc.findBlockByNumber(lines - 1).userState(), 1, 60000);
    QCOMPARE(doc.findBlockByNumber(lines).userState(), 0);
    // Blocks 0 to lines, the closing one included. Its state is 0 as before, so the last block
    // with "b" is left out, and the wait that follows shows that no further slice is pending.
    QCOMPARE(highlighter.calls, lines + 1);
    QTest::qWait(20);
    QCOMPARE(highlighter.calls, lines + 1);

    // So does a long insertion, up to the end of the document.
    highlighter.calls = 0;
    // The comment from block 0 is still open, so the new lines, blocks 10 to 100009, take state 1.
    // The document now has 100002 + 100000 = 200002 blocks, and those from 10 on are highlighted,
    // 199992 calls.
    QTextCursor(doc.findBlockByNumber(10)).insertText(QString("c\n").repeated(lines));
    QVERIFY(highlighter.calls > 1);
    QVERIFY(highlighter.calls < lines);
    QTRY_COMPARE_WITH_TIMEOUT(highlighter.calls, doc.blockCount() - 10, 60000);
    QCOMPARE(doc.findBlockByNumber(lines + 5).userState(), 1);
    QCOMPARE(doc.lastBlock().userState(), 0);
    highlighter.setDocument(nullptr);
}

void tst_SyntaxHighlighter::whiteSpaceRunsAndClippedFormats()
{
    QTextDocument doc(QString::fromUtf8("a \t b\u00a0c"));
    QTextCharFormat space;
    space.setBackground(Qt::yellow);
    QTextCharFormat tail;
    tail.setFontItalic(true);
    FunctionHighlighter highlighter;
    highlighter.run = [&](FunctionHighlighter *h, const QString &text) {
        // A start before or past the text makes the call void: -1 is not moved to 0, or the first
        // letter would show as 0+1t. A start inside with too long a count is cut, so 100 from 6 on
        // becomes 6+1.
        h->setFormat(-1, 3, tail);
        h->setFormat(text.size(), 1, tail);
        h->setFormat(text.size() - 1, 100, tail);
        h->formatWhiteSpace(text, space);
    };
    highlighter.setDocument(&doc);
    highlighter.rehighlight();

    QStringList ranges;
    const QVector<QTextLayout::FormatRange> formats
        = TextDocumentLayout::formats(doc.firstBlock());
    for (const QTextLayout::FormatRange &r : formats)
        ranges.append(QString("%1+%2%3").arg(r.start).arg(r.length).arg(r.format == space ? "s" : "t"));
    QCOMPARE(ranges, (QStringList{"1+3s", "5+1s", "6+1t"}));
    highlighter.setDocument(nullptr);
}

void tst_SyntaxHighlighter::rebindingClearsOldDocument()
{
    QVector<QTextLayout::FormatRange> ranges{range(1, 2)};
    m_highlighter->setExtraAdditionalFormats(block(40), ranges);
    insert(10, 0, "/*");
    QVERIFY(!TextDocumentLayout::formats(block(30)).isEmpty());

    QTextDocument second("a /* b");
    // The old document has to lose its ranges during the switch, both the highlighter's own in
    // block 30 and the extra one in block 40, as the highlighter does not follow that document any
    // longer.
    m_highlighter->setDocument(&second);
    QVERIFY(TextDocumentLayout::formats(block(30)).isEmpty());
    QVERIFY(TextDocumentLayout::formats(block(40)).isEmpty());
    m_highlighter->calls = 0;
    insert(30, 0, "y");
    QCOMPARE(m_highlighter->calls, 0);
    // second is a local and goes away at the end of this function, while the highlighter lives on
    // until cleanup().
    m_highlighter->setDocument(nullptr);
}

// The document creates its layout when the highlighter binds to it; that must
// not call into the highlighter while it is still being constructed.
void tst_SyntaxHighlighter::documentWithoutLayout()
{
    QTextDocument doc("a /* b\nc */ d");
    CommentHighlighter highlighter(&doc);
    QCOMPARE(highlighter.calls, 0);
    highlighter.rehighlight();
    QCOMPARE(highlighter.calls, 2);
    QVERIFY(!TextDocumentLayout::formats(doc.lastBlock()).isEmpty());

    // The same extra ranges again change nothing; laid out, a change asks
    // for a relayout.
    doc.documentLayout()->blockBoundingRect(doc.firstBlock());
    QSignalSpy changes(doc.documentLayout(), &QAbstractTextDocumentLayout::update);
    QVector<QTextLayout::FormatRange> ranges{range(0, 1)};
    highlighter.setExtraAdditionalFormats(doc.firstBlock(), ranges);
    QCOMPARE(changes.count(), 1);
    QVector<QTextLayout::FormatRange> same{range(0, 1)};
    highlighter.setExtraAdditionalFormats(doc.firstBlock(), same);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(highlighter.calls, 2);

    // Unbinding takes every range away, the extra ones too.
    highlighter.setDocument(nullptr);
    QVERIFY(TextDocumentLayout::formats(doc.firstBlock()).isEmpty());
    QVERIFY(TextDocumentLayout::formats(doc.lastBlock()).isEmpty());
}

void tst_SyntaxHighlighter::distinctColors_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("8 on white") << 8 << QColor(Qt::white)
                                << QStringList{"#7f7f7f", "#7f7f00", "#7f007f", "#7f0000",
                                               "#007f7f", "#007f00", "#00007f", "#000000"};
    QTest::newRow("1 on black") << 1 << QColor(Qt::black)
                                << QStringList{"#ffffff"};
    // A component just half a step above the background's still stands out.
    QStringList aroundDarkGrey;
    // Three levels each for red, green and blue give 27 names although 8 are asked for, so the
    // list can be longer than n. The levels are 127 apart, and 7f is 63 above the 64 of the
    // background. Red varies slowest and blue fastest, and the comparison depends on that order.
    for (const char *red : {"fe", "7f", "00"}) {
        for (const char *green : {"fe", "7f", "00"}) {
            for (const char *blue : {"fe", "7f", "00"})
                aroundDarkGrey.append(QString("#%1%2%3").arg(red, green, blue));
        }
    }
    QTest::newRow("8 on dark grey") << 8 << QColor(64, 64, 64) << aroundDarkGrey;
    QTest::newRow("0 is empty") << 0 << QColor(Qt::white) << QStringList();
    QTest::newRow("negative is empty") << -3 << QColor(Qt::white) << QStringList();
}

void tst_SyntaxHighlighter::distinctColors()
{
    QFETCH(int, n);
    QFETCH(QColor, background);
    QFETCH(QStringList, expected);

    QStringList names;
    const QList<QColor> colors = SyntaxHighlighter::distinctColors(n, background);
    for (const QColor &color : colors)
        names.append(color.name());
    QCOMPARE(names, expected);
}

void tst_SyntaxHighlighter::formatForCategoryBeyondList()
{
    // Two categories give the indexes 0 and 1. Index 2 is the first past the end and -1 lies
    // before the start; both give a default format and must not reach into the list.
    m_highlighter->setTextFormatCategories({C_TEXT, C_COMMENT});
    QVERIFY(m_highlighter->formatForCategory(1).isValid());
    QCOMPARE(m_highlighter->formatForCategory(2), QTextCharFormat());
    QCOMPARE(m_highlighter->formatForCategory(-1), QTextCharFormat());
}

// Blocks are laid out in these tests, which needs fonts, so they run with a GUI application object
// and not with a plain QCoreApplication.
QTEST_MAIN(tst_SyntaxHighlighter)

#include "tst_syntaxhighlighter.moc"

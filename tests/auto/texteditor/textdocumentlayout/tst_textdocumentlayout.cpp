/*
 * Checks the text editor's document layout through small in-memory documents: block user data,
 * folding, bracket search, brace depth, text marks and document size. The tests call static
 * functions on blocks and then compare what the blocks, cursors or marks report. Bracket tests go
 * through BracketDocument, which scans its text once on construction, while folding tests take
 * each line's indent from its first character. Folding state is read back as one string with a
 * character per block, so a whole document is compared at once. Each test builds its own document
 * and shares no state with the others.
 */
#include <texteditor/textdocumentlayout.h>
#include <texteditor/textmark.h>

#include <QPlainTextDocumentLayout>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include <memory>

using namespace TextEditor;

// Lets QVariant carry the enum, which QTest::addColumn() and QFETCH need for the "expected"
// columns.
Q_DECLARE_METATYPE(TextBlockUserData::MatchType)

class tst_TextDocumentLayout : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test and points QStandardPaths at test locations, so that nothing
    // here touches the user's real settings or data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void gettersCreateNoUserData();
    void settersStoreTheirBits();
    void foldingToTheEndKeepsLastBlockVisible();
    void unfoldKeepsNestedFoldedBodyHidden();
    void foldValidatorRepairsStaleFold();
    void foldValidatorHidesLinesInsideFold();
    void foldValidatorResetForgetsTheFold();
    // Qt Test pairs a slot with its rows through the "_data" suffix, so the two must be renamed
    // together. The slot then runs once per row.
    void match_data();
    void match();
    void matchDropsSelection_data();
    void matchDropsSelection();
    void find_data();
    void find();
    void braceDepth();
    void marksKeepPriorityAndInsertionOrder();
    void destroyedUserDataReleasesMarks();
    void marksWhenTheLayoutGoes_data();
    void marksWhenTheLayoutGoes();
    void marksFollowTheirLines();
    void requiredWidthRaisesDocumentSize();
};

// A document whose blocks record their brackets as parentheses; a line that
// starts with "#" is ifdefed out.
class BracketDocument
{
public:
    // The brackets are recorded only here. Editing doc afterwards does not rescan it, so a test
    // that changes the text has to set the parentheses itself.
    explicit BracketDocument(const QString &text)
        : doc(text)
    {
        // The document is the layout's parent and deletes it, so no test frees a layout by hand.
        doc.setDocumentLayout(new TextDocumentLayout(&doc));
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            Parentheses parens;
            const QString line = block.text();
            for (int i = 0; i < line.size(); ++i) {
                const QChar c = line.at(i);
                // "+" and "-" count as an opening and a closing bracket alongside the real ones;
                // they stand for folding markers. The recorded position i is relative to the
                // block, not to the document.
                if (QStringLiteral("([{+").contains(c))
                    parens.append(Parenthesis(Parenthesis::Opened, c, i));
                else if (QStringLiteral(")]}-").contains(c))
                    parens.append(Parenthesis(Parenthesis::Closed, c, i));
            }
            TextDocumentLayout::setParentheses(block, parens);
            // The brackets of such a line are still recorded, so a search has to look at the
            // ifdefed-out flag to leave them out.
            if (line.startsWith('#'))
                TextDocumentLayout::setIfdefedOut(block);
        }
    }

    QTextDocument doc;
};

// Blocks with folding indents given as the leading digit of each line.
static void setIndentsFromText(QTextDocument *doc)
{
    // Only one character is read, so indents range from 0 to 9: "2 body" gives 2. Text that does
    // not start with a digit gives 0, because toInt() returns 0 on failure.
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        TextDocumentLayout::setFoldingIndent(block, block.text().left(1).toInt());
}

// One pass of the fold validator over every line, as a highlighting run makes.
static void validateWholeDocument(TextDocumentLayout *layout)
{
    // The order matters: setup() names the layout, reset() starts a pass, process() takes the
    // blocks from top to bottom, and finalize() ends the pass.
    TextDocumentLayout::FoldValidator validator;
    validator.setup(layout);
    validator.reset();
    for (QTextBlock block = layout->document()->begin(); block.isValid(); block = block.next())
        validator.process(block);
    validator.finalize();
}

// One character per block, "v" for visible and "-" for hidden: a four-line document with its
// middle two lines folded away reads "v--v".
static QString visibility(const QTextDocument &doc)
{
    QString result;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        result += block.isVisible() ? 'v' : '-';
    return result;
}

// Reading a block must not allocate user data for it, otherwise merely looking at a large document
// would cost memory for each line. The check on userData() near the end covers all the calls
// before it.
void tst_TextDocumentLayout::gettersCreateNoUserData()
{
    QTextDocument doc("a\nb");
    doc.setDocumentLayout(new TextDocumentLayout(&doc));
    QTextBlock block = doc.firstBlock();

    QCOMPARE(TextDocumentLayout::foldingIndent(block), 0);
    QCOMPARE(TextDocumentLayout::lexerState(block), 0);
    QVERIFY(!TextDocumentLayout::ifdefedOut(block));
    QVERIFY(!TextDocumentLayout::isFolded(block));
    QVERIFY(!TextDocumentLayout::canFold(block));
    QVERIFY(!TextDocumentLayout::hasParentheses(block));
    QVERIFY(TextDocumentLayout::parentheses(block).isEmpty());
    QCOMPARE(TextDocumentLayout::braceDepthDelta(block), 0);
    QCOMPARE(TextDocumentLayout::braceDepth(block), 0);
    // Writing the defaults creates nothing either.
    TextDocumentLayout::setFoldingIndent(block, 0);
    TextDocumentLayout::changeFoldingIndent(block, 0);
    TextDocumentLayout::setLexerState(block, 0);
    TextDocumentLayout::setParentheses(block, Parentheses());
    // The return value tells whether the flag changed, so clearing a flag that was never set gives
    // false.
    QVERIFY(!TextDocumentLayout::clearIfdefedOut(block));
    // Both lines have indent 0, so there is nothing below this block to fold and the request has
    // no effect.
    TextDocumentLayout::doFoldOrUnfold(block, false);
    QVERIFY(!block.userData());
    // An invalid block has nowhere to keep data, so the result is null rather than a new object.
    QVERIFY(!TextDocumentLayout::userData(QTextBlock()));
}

// Values outside the stored range must come back in a defined form. The document keeps its default
// layout here, since these functions work on the block's user data alone.
void tst_TextDocumentLayout::settersStoreTheirBits()
{
    QTextDocument doc("a");
    const QTextBlock block = doc.firstBlock();

    // Negative states are raised to 0. Merely keeping the low eight bits of -5 would give 251
    // instead. User data is created all the same, because -5 is not the default.
    TextDocumentLayout::setLexerState(block, -5);
    QVERIFY(block.userData());
    QCOMPARE(TextDocumentLayout::lexerState(block), 0);
    // The largest state that can be kept is 0xff, so 511 reads back as 255.
    TextDocumentLayout::setLexerState(block, 0x1ff);
    QCOMPARE(TextDocumentLayout::lexerState(block), 0xff);

    // Bit 16 is lost, which leaves 3 of 0x10003. The sign survives, as the -2 below shows, so an
    // indent may be negative.
    TextDocumentLayout::setFoldingIndent(block, 0x10003);
    QCOMPARE(TextDocumentLayout::foldingIndent(block), 3);
    TextDocumentLayout::setFoldingIndent(block, -2);
    QCOMPARE(TextDocumentLayout::foldingIndent(block), -2);

    // Setting and clearing both return true only when the flag really changes, so the second call
    // of each pair gives false.
    QVERIFY(TextDocumentLayout::setIfdefedOut(block));
    QVERIFY(!TextDocumentLayout::setIfdefedOut(block));
    QVERIFY(TextDocumentLayout::clearIfdefedOut(block));
    QVERIFY(!TextDocumentLayout::clearIfdefedOut(block));
}

// The region under the head runs to the end of the document, so hiding it whole would hide the
// last block too. That block stays visible although its indent of 1 puts it inside the fold.
void tst_TextDocumentLayout::foldingToTheEndKeepsLastBlockVisible()
{
    QTextDocument doc("0 head\n1 a\n1 b\n1 last");
    doc.setDocumentLayout(new TextDocumentLayout(&doc));
    setIndentsFromText(&doc);

    TextDocumentLayout::doFoldOrUnfold(doc.firstBlock(), false);
    QCOMPARE(visibility(doc), QString("v--v"));
    QVERIFY(TextDocumentLayout::isFolded(doc.firstBlock()));
    // A hidden block must also count no lines, or it would still take up vertical space. Unfolding
    // brings the count back to 1.
    QCOMPARE(doc.findBlockByNumber(1).lineCount(), 0);

    TextDocumentLayout::doFoldOrUnfold(doc.firstBlock(), true);
    QCOMPARE(visibility(doc), QString("vvvv"));
    QVERIFY(!TextDocumentLayout::isFolded(doc.firstBlock()));
    QCOMPARE(doc.findBlockByNumber(1).lineCount(), 1);
}

// Unfolding an outer region shows its direct lines but must respect an inner region that is itself
// folded.
void tst_TextDocumentLayout::unfoldKeepsNestedFoldedBodyHidden()
{
    QTextDocument doc("0 head\n1 sub\n2 body\n2 body\n1 tail\n0 end");
    doc.setDocumentLayout(new TextDocumentLayout(&doc));
    setIndentsFromText(&doc);

    // The inner region is folded first, hiding blocks 2 and 3; the outer fold then hides blocks 1
    // to 4. Block 5 has indent 0 and ends the outer region.
    TextDocumentLayout::doFoldOrUnfold(doc.findBlockByNumber(1), false);
    TextDocumentLayout::doFoldOrUnfold(doc.firstBlock(), false);
    QCOMPARE(visibility(doc), QString("v----v"));

    TextDocumentLayout::doFoldOrUnfold(doc.firstBlock(), true);
    QCOMPARE(visibility(doc), QString("vv--vv"));
    QVERIFY(TextDocumentLayout::isFolded(doc.findBlockByNumber(1)));
}

// A block can stay marked as folded after the indents that made it foldable are gone. The
// validator then has to drop the mark and show the lines, or they could not be reached any more.
void tst_TextDocumentLayout::foldValidatorRepairsStaleFold()
{
    QTextDocument doc("0 head\n1 a\n1 b\n0 end");
    auto layout = new TextDocumentLayout(&doc);
    doc.setDocumentLayout(layout);
    setIndentsFromText(&doc);
    TextDocumentLayout::doFoldOrUnfold(doc.firstBlock(), false);
    QCOMPARE(visibility(doc), QString("v--v"));

    // The region went away (as if its opening brace was deleted).
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        TextDocumentLayout::setFoldingIndent(block, 0);

    // Created after the fold, so it counts only what the validator's pass emits. Two lines
    // reappear, but the size change is announced once.
    QSignalSpy sizeChanged(layout, &QAbstractTextDocumentLayout::documentSizeChanged);
    validateWholeDocument(layout);

    QCOMPARE(visibility(doc), QString("vvvv"));
    QVERIFY(!TextDocumentLayout::isFolded(doc.firstBlock()));
    QCOMPARE(doc.findBlockByNumber(1).lineCount(), 1);
    QCOMPARE(sizeChanged.count(), 1);
}

// The opposite repair: the fold is still valid, but one of its lines became visible. The validator
// hides the line again and keeps the fold.
void tst_TextDocumentLayout::foldValidatorHidesLinesInsideFold()
{
    QTextDocument doc("0 head\n1 a\n1 b\n0 end");
    auto layout = new TextDocumentLayout(&doc);
    doc.setDocumentLayout(layout);
    setIndentsFromText(&doc);
    TextDocumentLayout::doFoldOrUnfold(doc.firstBlock(), false);
    // A line of the folded region shown again, as an edit there does.
    doc.findBlockByNumber(2).setVisible(true);
    QCOMPARE(visibility(doc), QString("v-vv"));

    validateWholeDocument(layout);
    QCOMPARE(visibility(doc), QString("v--v"));
    QVERIFY(TextDocumentLayout::isFolded(doc.firstBlock()));
}

// A pass that ended inside a fold does not leave the next pass inside it.
void tst_TextDocumentLayout::foldValidatorResetForgetsTheFold()
{
    // Block 1 sits right under the folded head, so the first pass ends inside a fold of indent 1.
    // Block 3 has the same indent and would be hidden if the second pass still believed it was
    // inside. Block 2 is left out because its indent of 0 would end the fold by itself.
    QTextDocument doc("0 head\n1 a\n0 x\n1 y");
    auto layout = new TextDocumentLayout(&doc);
    doc.setDocumentLayout(layout);
    setIndentsFromText(&doc);
    TextDocumentLayout::doFoldOrUnfold(doc.firstBlock(), false);
    QCOMPARE(visibility(doc), QString("v-vv"));

    TextDocumentLayout::FoldValidator validator;
    validator.setup(layout);
    validator.reset();
    validator.process(doc.findBlockByNumber(1));
    validator.finalize();
    validator.reset();
    validator.process(doc.findBlockByNumber(3));
    validator.finalize();
    QCOMPARE(visibility(doc), QString("v-vv"));
}

// One search from a cursor that selects selectedFrom..position.
static void checkMatch(const QString &text, bool forward, int selectedFrom, int position,
                       TextBlockUserData::MatchType expected, int anchor, int expectedPosition)
{
    // Positions count the whole document, with one for each line break. Equal values for
    // selectedFrom and position give a cursor without a selection.
    BracketDocument bd(text);
    QTextCursor cursor(&bd.doc);
    cursor.setPosition(selectedFrom);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    const TextBlockUserData::MatchType result = forward
        ? TextBlockUserData::matchCursorForward(&cursor)
        : TextBlockUserData::matchCursorBackward(&cursor);
    // A failing QCOMPARE returns from this helper only, not from the test that called it, so
    // callers use it as their last statement.
    QCOMPARE(result, expected);
    QCOMPARE(cursor.anchor(), anchor);
    QCOMPARE(cursor.position(), expectedPosition);
}

// After a match or a mismatch the cursor selects from its start to the far side of the bracket
// found; after NoMatch it stays where it was. "(a)" searched from 0 therefore ends at 3, behind
// the closing bracket.
void tst_TextDocumentLayout::match_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("position");
    QTest::addColumn<TextBlockUserData::MatchType>("expected");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("expectedPosition");

    QTest::newRow("forward match") << "(a)" << true << 0 << TextBlockUserData::Match << 0 << 3;
    QTest::newRow("folding marker against round") << "+a)" << true << 0
                                                  << TextBlockUserData::Mismatch << 0 << 3;
    QTest::newRow("forward at a closing one") << "(a))" << true << 2
                                              << TextBlockUserData::NoMatch << 2 << 2;
    QTest::newRow("round against square") << "(a]" << true << 0 << TextBlockUserData::Mismatch
                                          << 0 << 3;
    // The inner pairs cancel out on the way. The last brace is at position 7, counting both line
    // breaks, so the cursor ends at 8.
    QTest::newRow("nested across blocks") << "{(\n)[]\n}" << true << 0 << TextBlockUserData::Match
                                          << 0 << 8;
    // The brace at position 3 is ifdefed out. Were it counted, the search would stop at 4 instead
    // of 6.
    QTest::newRow("ifdefed-out block skipped") << "{\n#}\n}" << true << 0
                                               << TextBlockUserData::Match << 0 << 6;
    QTest::newRow("cursor in ifdefed-out block") << "#(a)" << true << 1
                                                 << TextBlockUserData::NoMatch << 1 << 1;
    QTest::newRow("forward not at a parenthesis") << "a(b)" << true << 0
                                                  << TextBlockUserData::NoMatch << 0 << 0;
    // The one closing bracket pairs with the inner opening one, so the outer one is still open
    // when the document ends.
    QTest::newRow("forward unmatched") << "((a)" << true << 0 << TextBlockUserData::NoMatch << 0
                                       << 0;
    // A backward search looks at the bracket just before the cursor: from 4 it takes the one at 3
    // and ends in front of its partner at 0.
    QTest::newRow("backward match") << "[\nx]" << false << 4 << TextBlockUserData::Match << 4 << 0;
    QTest::newRow("backward mismatch") << "{x)" << false << 3 << TextBlockUserData::Mismatch << 3
                                       << 0;
    QTest::newRow("backward folding markers") << "+()-" << false << 4 << TextBlockUserData::Match
                                              << 4 << 0;
}

void tst_TextDocumentLayout::match()
{
    QFETCH(QString, text);
    QFETCH(bool, forward);
    QFETCH(int, position);
    QFETCH(TextBlockUserData::MatchType, expected);
    QFETCH(int, anchor);
    QFETCH(int, expectedPosition);

    checkMatch(text, forward, position, position, expected, anchor, expectedPosition);
}

void tst_TextDocumentLayout::matchDropsSelection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("selectedFrom");
    QTest::addColumn<int>("position");
    QTest::addColumn<TextBlockUserData::MatchType>("expected");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("expectedPosition");

    // The selection 0..1 is replaced by 1..4, so the old anchor at 0 is gone. In the rows without
    // a match the selection collapses onto the position.
    QTest::newRow("forward match") << "x(a)" << true << 0 << 1 << TextBlockUserData::Match << 1
                                   << 4;
    QTest::newRow("forward none") << "x(a)" << true << 0 << 2 << TextBlockUserData::NoMatch << 2
                                  << 2;
    QTest::newRow("backward match") << "(a)x" << false << 4 << 3 << TextBlockUserData::Match << 3
                                    << 0;
    QTest::newRow("backward none") << "(a)x" << false << 0 << 2 << TextBlockUserData::NoMatch
                                   << 2 << 2;
}

// The search starts from the cursor's position alone, whatever it selected.
void tst_TextDocumentLayout::matchDropsSelection()
{
    QFETCH(QString, text);
    QFETCH(bool, forward);
    QFETCH(int, selectedFrom);
    QFETCH(int, position);
    QFETCH(TextBlockUserData::MatchType, expected);
    QFETCH(int, anchor);
    QFETCH(int, expectedPosition);

    checkMatch(text, forward, selectedFrom, position, expected, anchor, expectedPosition);
}

// A search backward ends in front of the opening bracket it finds, a search forward behind the
// closing one. A failed search leaves the position alone.
void tst_TextDocumentLayout::find_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("expectedPosition");

    // The closing bracket directly before the cursor is not counted. If it were, it would pair
    // with the one at 0 and nothing would be found.
    QTest::newRow("previous skips closing before cursor") << "previous" << "(a)" << 3 << true << 0;
    // The closing bracket at 3 pairs with the opening one at 2, so the search goes on to the
    // unclosed one at 0.
    QTest::newRow("previous finds enclosing") << "previous" << "(a()x" << 5 << true << 0;
    QTest::newRow("previous across blocks") << "previous" << "(\na" << 3 << true << 0;
    QTest::newRow("previous only in block") << "previousInBlock" << "(\na" << 3 << false << 3;
    // The nearer bracket at 3 is on an ifdefed-out line and is passed over.
    QTest::newRow("previous skips ifdefed out") << "previous" << "(\n#(\na" << 6 << true << 0;
    // Likewise, the opening bracket at the cursor is not counted, so its own closing one is found.
    QTest::newRow("next skips opening at cursor") << "next" << "(a)" << 0 << true << 3;
    QTest::newRow("next none") << "next" << "(a" << 1 << false << 1;
    QTest::newRow("next finds enclosing") << "next" << "a(b))" << 0 << true << 5;
    QTest::newRow("next closing at cursor") << "next" << "a)" << 1 << true << 2;
    // The block variants skip round brackets, here the one at 1, and stop at the brace.
    QTest::newRow("block previous ignores round") << "blockPrevious" << "{(x" << 3 << true << 0;
    QTest::newRow("block next ignores round") << "blockNext" << "x)\n}" << 0 << true << 4;
    QTest::newRow("previous selecting") << "previousSelect" << "x(a" << 3 << true << 1;
    QTest::newRow("next selecting") << "nextSelect" << "a)" << 0 << true << 2;
}

void tst_TextDocumentLayout::find()
{
    QFETCH(QString, op);
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(bool, found);
    QFETCH(int, expectedPosition);

    BracketDocument bd(text);
    QTextCursor cursor(&bd.doc);
    cursor.setPosition(position);
    bool result = false;
    // Each name maps to one call, where the second argument asks for a selection and the third
    // limits the search to the cursor's block. A misspelt name in a row fails the test instead of
    // passing for a search that found nothing.
    if (op == "previous")
        result = TextBlockUserData::findPreviousOpenParenthesis(&cursor);
    else if (op == "previousInBlock")
        result = TextBlockUserData::findPreviousOpenParenthesis(&cursor, false, true);
    else if (op == "previousSelect")
        result = TextBlockUserData::findPreviousOpenParenthesis(&cursor, true);
    else if (op == "next")
        result = TextBlockUserData::findNextClosingParenthesis(&cursor);
    else if (op == "nextSelect")
        result = TextBlockUserData::findNextClosingParenthesis(&cursor, true);
    else if (op == "blockPrevious")
        result = TextBlockUserData::findPreviousBlockOpenParenthesis(&cursor);
    else if (op == "blockNext")
        result = TextBlockUserData::findNextBlockClosingParenthesis(&cursor);
    else
        QFAIL("unknown operation");
    QCOMPARE(result, found);
    QCOMPARE(cursor.position(), expectedPosition);
    // Only a selecting search keeps the anchor where the cursor was.
    QCOMPARE(cursor.anchor(), op.endsWith("Select") ? position : expectedPosition);
}

// The delta comes from the recorded parentheses, while the depth itself is kept in the block's
// user state, so changing one does not change the other.
void tst_TextDocumentLayout::braceDepth()
{
    BracketDocument bd("({-\nx");
    QTextBlock block = bd.doc.firstBlock();
    // The round bracket does not count; "{" adds one and "-" takes one away, which gives 0.
    QCOMPARE(TextDocumentLayout::braceDepthDelta(block), 0);
    BracketDocument square("[[+\n]");
    QCOMPARE(TextDocumentLayout::braceDepthDelta(square.doc.firstBlock()), 3);
    QCOMPARE(TextDocumentLayout::braceDepthDelta(square.doc.lastBlock()), -1);

    // Qt reports -1 for a state that was never set. It must be taken as depth 0, so that adding 2
    // gives exactly 2.
    QCOMPARE(block.userState(), -1);
    TextDocumentLayout::changeBraceDepth(block, 2);
    QCOMPARE(TextDocumentLayout::braceDepth(block), 2);
    // The depth sits above the low eight bits, so depth 2 is stored as 512.
    QCOMPARE(block.userState(), 2 << 8);
    // The low byte belongs to others and must survive a depth change, even one that takes the
    // depth below zero: 2 - 3 gives -1.
    block.setUserState((2 << 8) | 0x2a);
    TextDocumentLayout::changeBraceDepth(block, -3);
    QCOMPARE(TextDocumentLayout::braceDepth(block), -1);
    QCOMPARE(block.userState() & 0xff, 0x2a);
}

// A mark that writes its priority to a log when it is told that it left the editor. The log is not
// owned and must outlive the mark, so tests declare it first; without a log the call is ignored.
class PriorityMark : public TextMark
{
public:
    PriorityMark(int priority, QStringList *log = nullptr)
        : TextMark(QString(), 1, Core::Id()), m_log(log)
    { setPriority(priority); }

    void removedFromEditor() override
    {
        if (m_log)
            m_log->append(QString::number(priority()));
    }

private:
    QStringList *m_log;
};

// Marks are sorted by rising priority, and equal priorities keep the order in which they were
// added. Added as 2, 1, 1, 0, they come back as 0, 1, 1, 2 with first still ahead of second.
void tst_TextDocumentLayout::marksKeepPriorityAndInsertionOrder()
{
    PriorityMark first(1), second(1), high(2), low(0);
    TextBlockUserData data;
    data.addMark(&high);
    data.addMark(&first);
    data.addMark(&second);
    data.addMark(&low);
    QCOMPARE(data.marks(), (TextMarks{&low, &first, &second, &high}));

    QVERIFY(data.removeMark(&first));
    QVERIFY(!data.removeMark(&first));
    // Closing hands the remaining marks to the caller and leaves the block data empty, so that
    // destroying it afterwards has no marks left to notify.
    QCOMPARE(data.documentClosing(), (TextMarks{&low, &second, &high}));
    QVERIFY(data.marks().isEmpty());
}

// The mark lives outside the inner scope and so outlives both the text and the document. The block
// data does not own it and may only notify it.
void tst_TextDocumentLayout::destroyedUserDataReleasesMarks()
{
    QStringList removed;
    PriorityMark mark(3, &removed);
    {
        QTextDocument doc("a\nb");
        doc.setDocumentLayout(new TextDocumentLayout(&doc));
        TextDocumentLayout::userData(doc.lastBlock())->addMark(&mark);
        // Replacing the text destroys the old blocks together with their user data. The log must
        // hold a single entry even though the document goes away right after.
        doc.setPlainText("c");
    }
    QCOMPARE(removed, QStringList{"3"});
    QVERIFY(!mark.baseTextDocument());
}

void tst_TextDocumentLayout::marksWhenTheLayoutGoes_data()
{
    QTest::addColumn<bool>("destroyDocument");
    QTest::addColumn<QStringList>("removed");

    // A live document hands its marks back quietly; a dying one is not
    // walked by its layout, so its blocks let their marks go.
    QTest::newRow("layout replaced") << false << QStringList();
    QTest::newRow("document destroyed") << true << QStringList{"3"};
}

void tst_TextDocumentLayout::marksWhenTheLayoutGoes()
{
    QFETCH(bool, destroyDocument);
    QFETCH(QStringList, removed);

    QStringList log;
    PriorityMark mark(3, &log);
    auto doc = std::make_unique<QTextDocument>("a\nb");
    // QPointer turns null when the layout is deleted, which lets the test confirm below that both
    // ways really destroyed it.
    QPointer<TextDocumentLayout> layout = new TextDocumentLayout(doc.get());
    doc->setDocumentLayout(layout);
    TextDocumentLayout::userData(doc->lastBlock())->addMark(&mark);
    if (destroyDocument) {
        doc.reset();
    } else {
        // Setting another layout deletes the old one while the document and its blocks live on.
        // The old layout must take its user data off the blocks.
        doc->setDocumentLayout(new QPlainTextDocumentLayout(doc.get()));
        QVERIFY(!doc->lastBlock().userData());
    }
    QVERIFY(!layout);
    QCOMPARE(log, removed);
}

// A mark hangs on its block, not on a number, so text inserted above moves it along.
void tst_TextDocumentLayout::marksFollowTheirLines()
{
    PriorityMark first(1), second(1);
    QTextDocument doc("a\nb\nc");
    auto layout = new TextDocumentLayout(&doc);
    doc.setDocumentLayout(layout);
    TextDocumentLayout::userData(doc.firstBlock())->addMark(&first);
    TextDocumentLayout::userData(doc.lastBlock())->addMark(&second);

    QTextCursor cursor(doc.firstBlock());
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText("\nnew");
    layout->updateMarksLineNumber();
    QCOMPARE(first.lineNumber(), 1);
    QCOMPARE(second.lineNumber(), 4);

    // The layout collects the marks of its blocks from top to bottom and empties the blocks as it
    // does so.
    QCOMPARE(layout->documentClosing(), (TextMarks{&first, &second}));
    QVERIFY(TextDocumentLayout::userData(doc.lastBlock())->marks().isEmpty());
}

// The reported width is the larger of the text's own width and the required one, so a requirement
// can widen the document but not narrow it.
void tst_TextDocumentLayout::requiredWidthRaisesDocumentSize()
{
    QTextDocument doc("short");
    auto layout = new TextDocumentLayout(&doc);
    doc.setDocumentLayout(layout);
    const qreal ownWidth = layout->documentSize().width();
    QSignalSpy sizeChanged(layout, &QAbstractTextDocumentLayout::documentSizeChanged);

    // Guards the premise of the test: with text wider than 1000 the next call would change
    // nothing.
    QVERIFY(ownWidth < 1000);
    layout->setRequiredWidth(1000);
    QCOMPARE(layout->documentSize().width(), 1000.0);
    QCOMPARE(sizeChanged.count(), 1);
    layout->setRequiredWidth(0);
    QCOMPARE(layout->documentSize().width(), ownWidth);
    QCOMPARE(sizeChanged.count(), 2);
    // A requirement below the text's own width leaves the reported size as it was, so no further
    // signal may go out.
    layout->setRequiredWidth(1);
    QCOMPARE(sizeChanged.count(), 2);
}

// Provides main() with an application object, which laying out text needs for its fonts. The moc
// file is included afterwards because the class with Q_OBJECT is defined in a source file, not in
// a header.
QTEST_MAIN(tst_TextDocumentLayout)

#include "tst_textdocumentlayout.moc"

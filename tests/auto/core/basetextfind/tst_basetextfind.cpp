/*
 * Checks searching and replacing in a plain text editor through a find object attached to it. A
 * typical test sets a text, places the selection, runs a step or a replacement, and compares the
 * new selection as a pair of document offsets. Editor and find object are made anew for each test
 * or data row, because the find object carries state from call to call: the start of an
 * incremental search and the scope. The tests cover wrapping, edits made between searches, scopes
 * by line and by column, and undo.
 */
#include <core/find/basetextfind.h>

#include <algorithm>

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextBlock>
#include <QtTest>

// Needed to take cursors out of recorded signal arguments with value<QTextCursor>().
Q_DECLARE_METATYPE(QTextCursor)

using namespace Core;

// Qt Test calls init() and cleanup() around each test function and each data row, so no scope or
// search start carries over.
class tst_BaseTextFind : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void findStep_data();
    void findStep();
    void findStepShowsWrapIndicator();
    void fixedStringAgreesWithDocumentFind_data();
    void fixedStringAgreesWithDocumentFind();
    void findSeesEditsBetweenSteps();
    void findSeesEditsInOpenEditBlock();
    void lineBreakInTerm_data();
    void lineBreakInTerm();
    void incrementalKeepsAnchor();
    void incrementalEmptyText();
    void scope();
    void singleLineSelectionClearsScope();
    void replaceAll_data();
    void replaceAll();
    void replaceAllInScope();
    void replaceAllLineStartsInScope_data();
    void replaceAllLineStartsInScope();
    void replaceNeedsMatchingSelection();
    void currentFindString_data();
    void currentFindString();
    void readOnly();
    void incrementalWrapShowsIndicator();
    void replaceBackwardKeepsCursorAtStart();
    void backwardWrapsInsideScope();
    void noBreakSpaceMatchesSpace();
    void blockScopeAsksEditor();

private:
    bool wrapIndicatorShown() const;
    void select(int start, int end);
    QPair<int, int> selection() const;
    void selectLines(int first, int last);

    QPlainTextEdit *m_edit = nullptr;
    BaseTextFind *m_find = nullptr;
};

void tst_BaseTextFind::initTestCase()
{
    // QSignalSpy copies signal arguments by their run-time type, so the types must be registered
    // before the first spy is created.
    qRegisterMetaType<Core::FindFlags>();
    qRegisterMetaType<QTextCursor>();
}

void tst_BaseTextFind::init()
{
    m_edit = new QPlainTextEdit;
    m_find = new BaseTextFind(m_edit);
}

// Reverse order of creation: the find object works on the editor and must not outlive it.
void tst_BaseTextFind::cleanup()
{
    delete m_find;
    delete m_edit;
}

// Looks for the indicator among the editor's child widgets by class name. The editor is never
// shown, so isVisible() would be false for its children; isVisibleTo() asks whether the child
// would appear if the editor did.
bool tst_BaseTextFind::wrapIndicatorShown() const
{
    const QList<QWidget *> children = m_edit->findChildren<QWidget *>();
    return std::any_of(children.cbegin(), children.cend(), [this](QWidget *child) {
        return child->inherits("Utils::Internal::FadingIndicatorPrivate")
               && child->isVisibleTo(m_edit);
    });
}

// Puts the anchor at start and the cursor at end. Equal values just place the cursor without a
// selection.
void tst_BaseTextFind::select(int start, int end)
{
    QTextCursor cursor = m_edit->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    m_edit->setTextCursor(cursor);
}

// Gives the lower offset first, whichever way the selection was made.
QPair<int, int> tst_BaseTextFind::selection() const
{
    const QTextCursor cursor = m_edit->textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd()};
}

// Takes line numbers counted from 1, both ends included.
void tst_BaseTextFind::selectLines(int first, int last)
{
    const QTextDocument *doc = m_edit->document();
    select(doc->findBlockByNumber(first - 1).position(),
           doc->findBlockByNumber(last - 1).position() + doc->findBlockByNumber(last - 1).length() - 1);
}

using Range = QPair<int, int>;

// Ranges are offsets with the end excluded.
void tst_BaseTextFind::findStep_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Range>("start");
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("found");
    QTest::addColumn<Range>("expected");

    // Matches of "foo" without regard to case start at 0, 8, 16 (inside "foobar") and 23; the line
    // break is at 11.
    const QString doc = QStringLiteral("foo bar Foo\nbaz foobar foo");
    QTest::newRow("next") << doc << Range(0, 3) << "foo" << 0 << true << Range(8, 11);
    QTest::newRow("wraps-to-start") << doc << Range(23, 26) << "foo" << 0 << true << Range(0, 3);
    QTest::newRow("backward") << doc << Range(8, 11) << "foo" << int(FindBackward) << true
                              << Range(0, 3);
    QTest::newRow("backward-wraps") << doc << Range(0, 3) << "foo" << int(FindBackward) << true
                                    << Range(23, 26);
    // Passes over "Foo" at 8 and stops at the lower-case match within "foobar".
    QTest::newRow("case-sensitive") << doc << Range(0, 3) << "foo" << int(FindCaseSensitive)
                                    << true << Range(16, 19);
    // Passes over "foobar" at 16, where the match is only part of a word.
    QTest::newRow("whole-words") << doc << Range(8, 11) << "foo" << int(FindWholeWords) << true
                                 << Range(23, 26);
    QTest::newRow("regexp") << doc << Range(0, 0) << "b.z" << int(FindRegularExpression) << true
                            << Range(12, 15);
    // Without the regular expression flag the dot is an ordinary character, so "baz" does not
    // match.
    QTest::newRow("literal-dot") << doc << Range(0, 0) << "b.z" << 0 << false << Range(5, 5);
    QTest::newRow("nothing") << doc << Range(5, 5) << "qux" << 0 << false << Range(5, 5);
}

void tst_BaseTextFind::findStep()
{
    QFETCH(QString, text);
    QFETCH(Range, start);
    QFETCH(QString, search);
    QFETCH(int, flags);
    QFETCH(bool, found);
    QFETCH(Range, expected);

    m_edit->setPlainText(text);
    select(start.first, start.second);
    // A failed search must leave the selection alone, so these rows first put it where it is
    // expected to stay.
    if (!found)
        select(expected.first, expected.second);
    QCOMPARE(m_find->findStep(search, FindFlags(flags)),
             found ? IFindSupport::Found : IFindSupport::NotFound);
    QCOMPARE(selection(), expected);
}

void tst_BaseTextFind::fixedStringAgreesWithDocumentFind_data()
{
    QTest::addColumn<int>("flags");
    QTest::newRow("plain") << 0;
    QTest::newRow("backward") << int(FindBackward);
    QTest::newRow("case") << int(FindCaseSensitive);
    QTest::newRow("words") << int(FindWholeWords);
    QTest::newRow("words-backward") << int(FindWholeWords | FindBackward);
    QTest::newRow("all") << int(FindWholeWords | FindBackward | FindCaseSensitive);
}

// Every start position of a text with block ends, a no-break space, words
// touching matches and a match at both ends: the first step lands where the
// document's own find (with the same wrap) would.
void tst_BaseTextFind::fixedStringAgreesWithDocumentFind()
{
    QFETCH(int, flags);
    // The literal is split after \xa0 because "a" and "b" are hex digits and would be read as part
    // of the escape.
    const QString text = QString::fromUtf8("ab Ab\nxab ab\xc2\xa0" "ab\n\nab_ab abab\nab");
    m_edit->setPlainText(text);
    QTextDocument *doc = m_edit->document();
    QTextDocument::FindFlags options;
    if (flags & FindBackward)
        options |= QTextDocument::FindBackward;
    if (flags & FindCaseSensitive)
        options |= QTextDocument::FindCaseSensitively;
    if (flags & FindWholeWords)
        options |= QTextDocument::FindWholeWords;
    // characterCount() includes the final block separator, so the last position tried is the very
    // end of the text.
    for (int position = 0; position < doc->characterCount(); ++position) {
        QTextCursor start(doc);
        start.setPosition(position);
        QTextCursor expected = doc->find(QStringLiteral("ab"), start, options);
        // QTextDocument::find() does not wrap by itself. A second search from the far end imitates
        // the wrap that findStep() does.
        if (expected.isNull()) {
            start.movePosition((flags & FindBackward) ? QTextCursor::End : QTextCursor::Start);
            expected = doc->find(QStringLiteral("ab"), start, options);
        }
        // Sets the cursor back for each position, since the step before has moved it onto a match.
        select(position, position);
        QCOMPARE(m_find->findStep(QStringLiteral("ab"), FindFlags(flags)),
                 expected.isNull() ? IFindSupport::NotFound : IFindSupport::Found);
        if (!expected.isNull())
            QCOMPARE(selection(), Range(expected.selectionStart(), expected.selectionEnd()));
    }
}

// The first step searches the original text; the insertion then moves the old match from 4 to 8
// and adds one at 0. A search still working on the earlier text would miss the new match.
void tst_BaseTextFind::findSeesEditsBetweenSteps()
{
    m_edit->setPlainText(QStringLiteral("one two"));
    select(0, 0);
    QCOMPARE(m_find->findStep(QStringLiteral("two"), FindFlags()), IFindSupport::Found);
    QCOMPARE(selection(), Range(4, 7));
    QTextCursor cursor(m_edit->document());
    cursor.insertText(QStringLiteral("two "));
    select(0, 0);
    QCOMPARE(m_find->findStep(QStringLiteral("two"), FindFlags()), IFindSupport::Found);
    QCOMPARE(selection(), Range(0, 3));
    QCOMPARE(m_find->findStep(QStringLiteral("two"), FindFlags()), IFindSupport::Found);
    QCOMPARE(selection(), Range(8, 11));
}

// An edit block signals its changes only when it closes.
void tst_BaseTextFind::findSeesEditsInOpenEditBlock()
{
    m_edit->setPlainText(QStringLiteral("one two"));
    m_find->resetIncrementalSearch();
    QTextCursor cursor(m_edit->document());
    cursor.beginEditBlock();
    cursor.insertText(QStringLiteral("xx "));
    // The text now reads "xx one two", so "two" has moved from 4 to 7 while the block is still
    // open.
    select(0, 0);
    QCOMPARE(m_find->findStep(QStringLiteral("two"), FindFlags()), IFindSupport::Found);
    QCOMPARE(selection(), Range(7, 10));

    // A search started inside the block, then an edit of the same length.
    m_find->resetIncrementalSearch();
    // Replaces "one" by "two", giving "xx two two". The length stays 10, so comparing lengths
    // would not reveal the change.
    cursor.setPosition(3);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    cursor.insertText(QStringLiteral("two"));
    select(0, 0);
    QCOMPARE(m_find->findStep(QStringLiteral("two"), FindFlags()), IFindSupport::Found);
    QCOMPARE(selection(), Range(3, 6));
    QCOMPARE(m_find->findStep(QStringLiteral("one"), FindFlags()), IFindSupport::NotFound);
    cursor.endEditBlock();

    QCOMPARE(m_find->findStep(QStringLiteral("two"), FindFlags()), IFindSupport::Found);
    QCOMPARE(selection(), Range(7, 10));
    // Both edits belong to one edit block, so a single undo brings back "one two".
    m_edit->undo();
    select(0, 0);
    QCOMPARE(m_find->findStep(QStringLiteral("one"), FindFlags()), IFindSupport::Found);
    QCOMPARE(selection(), Range(0, 3));
}

void tst_BaseTextFind::lineBreakInTerm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("term");
    QTest::addColumn<bool>("found");

    // A line separator breaks the line within a block, while a line feed starts a new block when
    // inserted. A match can't reach across blocks, so only the first kind can be found as part of
    // a term.
    const QChar lineSeparator(QChar::LineSeparator);
    const QString inBlock = QString("ab") + lineSeparator + "cd";
    QTest::newRow("line-feed") << "ab\ncd" << "b\nc" << false;
    QTest::newRow("paragraph-separator") << "ab\ncd" << QString("b") + QChar(QChar::ParagraphSeparator) + "c"
                                         << false;
    QTest::newRow("line-separator-in-block") << inBlock << QString("b") + lineSeparator + "c" << true;
    QTest::newRow("line-feed-for-separator") << inBlock << "b\nc" << false;
}

// Where the document's own search finds the term, and only there.
void tst_BaseTextFind::lineBreakInTerm()
{
    QFETCH(QString, text);
    QFETCH(QString, term);
    QFETCH(bool, found);

    m_edit->setPlainText("x");
    // A new cursor stands at offset 0, so the text goes in front of the "x" and a match from "b"
    // to "c" covers 1 to 4.
    QTextCursor(m_edit->document()).insertText(text);
    // Holds the row itself against the document's own search before findStep() is measured by it.
    QCOMPARE(!m_edit->document()->find(term).isNull(), found);
    m_find->resetIncrementalSearch();
    select(0, 0);
    QCOMPARE(m_find->findStep(term, FindFlags()), found ? IFindSupport::Found : IFindSupport::NotFound);
    if (found)
        QCOMPARE(selection(), Range(1, 4));
}

void tst_BaseTextFind::findStepShowsWrapIndicator()
{
    m_edit->setPlainText("foo bar foo");
    select(0, 3);
    QCOMPARE(m_find->findStep("foo", {}), IFindSupport::Found);
    QVERIFY(!wrapIndicatorShown());
    // The second match at 8 is the last one, so this step has to start again at the top and show
    // the indicator.
    QCOMPARE(m_find->findStep("foo", {}), IFindSupport::Found);
    QCOMPARE(selection(), Range(0, 3));
    QVERIFY(wrapIndicatorShown());
}

// While a term is being typed, each search starts from the place where typing began, not from the
// latest match. From offset 2, "ab" is found at 4, and the longer "abd" is found at 4 again
// instead of moving on to 12.
void tst_BaseTextFind::incrementalKeepsAnchor()
{
    m_edit->setPlainText("abc abd abe abd");
    select(2, 2);
    QSignalSpy highlights(m_find, &BaseTextFind::highlightAllRequested);

    QCOMPARE(m_find->findIncremental("ab", {}), IFindSupport::Found);
    QCOMPARE(selection(), Range(4, 6));
    QCOMPARE(m_find->findIncremental("abd", {}), IFindSupport::Found);
    QCOMPARE(selection(), Range(4, 7));
    QCOMPARE(highlights.size(), 2);
    QCOMPARE(highlights.last().at(0).toString(), QString("abd"));

    // A step moves the anchor to its match.
    QCOMPARE(m_find->findStep("abd", {}), IFindSupport::Found);
    QCOMPARE(selection(), Range(12, 15));
    QCOMPARE(m_find->findIncremental("ab", {}), IFindSupport::Found);
    // The search start is now 12, where the step's match begins, so the shorter term selects 12 to
    // 14.
    QCOMPARE(selection(), Range(12, 14));

    QCOMPARE(m_find->findIncremental("abx", {}), IFindSupport::NotFound);
    // With no match, an empty text is sent so that earlier highlights go away.
    QCOMPARE(highlights.last().at(0).toString(), QString());

    m_find->resetIncrementalSearch();
    select(0, 0);
    QCOMPARE(m_find->findIncremental("abe", {}), IFindSupport::Found);
    QCOMPARE(selection(), Range(8, 11));
}

// An empty term counts as found. It reduces the selection to its start, here from 4 to 7 down to
// 4, and asks once for empty highlighting.
void tst_BaseTextFind::incrementalEmptyText()
{
    m_edit->setPlainText("one two");
    select(4, 7);
    QSignalSpy highlights(m_find, &BaseTextFind::highlightAllRequested);
    QCOMPARE(m_find->findIncremental(QString(), FindCaseSensitive), IFindSupport::Found);
    QCOMPARE(selection(), Range(4, 4));
    QCOMPARE(highlights.size(), 1);
    QCOMPARE(highlights.first().at(0).toString(), QString());
}

void tst_BaseTextFind::scope()
{
    m_edit->setPlainText("x1\nx2\nx3\nx4\nx5\nx6");
    QSignalSpy scopes(m_find, &BaseTextFind::findScopeChanged);
    selectLines(3, 5);
    m_find->defineFindScope();
    QCOMPARE(scopes.size(), 1);
    QCOMPARE(scopes.first().at(0).value<QTextCursor>().position(), 6);
    QCOMPARE(scopes.first().at(1).value<QTextCursor>().position(), 14);
    // The third argument is a column, and -1 means that the scope is not limited to columns.
    QCOMPARE(scopes.first().at(2).toInt(), -1);
    // The scope is no longer shown as a selection.
    QCOMPARE(selection(), Range(6, 6));

    // Defining the scope left the cursor at its start, so the first step finds x3. The fourth
    // wraps to x3 again, not to x1 at the top of the document.
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(m_find->findStep("x", {}), IFindSupport::Found);
        seen << m_edit->document()->findBlock(m_edit->textCursor().position()).text();
    }
    QCOMPARE(seen, QStringList({"x3", "x4", "x5", "x3"}));

    m_find->clearFindScope();
    QCOMPARE(scopes.size(), 2);
    QVERIFY(scopes.last().at(0).value<QTextCursor>().isNull());
    QCOMPARE(m_find->findStep("x", {}), IFindSupport::Found);
    // The last step ended on x3 at 6, so the next match is x4 at 9.
    QCOMPARE(selection(), Range(9, 10));
}

// Defining a scope from a selection within one line removes the scope that was there. The
// selection stays as it is, whereas a scope over several lines collapses it.
void tst_BaseTextFind::singleLineSelectionClearsScope()
{
    m_edit->setPlainText("one two\nthree");
    selectLines(1, 2);
    m_find->defineFindScope();
    // Created after the first scope was defined, so it records only the change that clears it.
    QSignalSpy scopes(m_find, &BaseTextFind::findScopeChanged);
    select(0, 3);
    m_find->defineFindScope();
    QCOMPARE(scopes.size(), 1);
    QVERIFY(scopes.first().at(0).value<QTextCursor>().isNull());
    QVERIFY(scopes.first().at(1).value<QTextCursor>().isNull());
    QCOMPARE(scopes.first().at(2).toInt(), -1);
    QCOMPARE(scopes.first().at(3).toInt(), -1);
    QCOMPARE(selection(), Range(0, 3));
}

void tst_BaseTextFind::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("count");

    QTest::newRow("literal") << "a.b a.b axb" << "a.b" << "c" << 0 << "c c axb" << 2;
    // The search has to go on behind the inserted text. Otherwise the new "a"s would match again,
    // and the count would not stop at 4.
    QTest::newRow("longer-replacement") << "aa aa" << "a" << "aaa" << 0 << "aaaaaa aaaaaa" << 4;
    // These matches are empty, so the search must move on by itself after each one. The blank
    // third line counts too, which makes four.
    QTest::newRow("line-starts") << "one\ntwo\n\nfour" << "^" << "> " << int(FindRegularExpression)
                                 << "> one\n> two\n> \n> four" << 4;
    QTest::newRow("word-boundaries") << "ab cd" << "\\b" << "|" << int(FindRegularExpression)
                                     << "|ab| |cd|" << 4;
    // \1 and \2 insert the captured groups and & the whole match: for "x=1" that gives "1:x
    // [x=1]".
    QTest::newRow("captures") << "x=1, y=22" << "(\\w)=(\\d+)" << "\\2:\\1 [&]"
                              << int(FindRegularExpression) << "1:x [x=1], 22:y [y=22]" << 2;
    // The replacement takes on the case pattern of each match: first letter, none or all in
    // capitals.
    QTest::newRow("preserve-case") << "Foo foo FOO" << "foo" << "bar" << int(FindPreserveCase)
                                   << "Bar bar BAR" << 3;
    // With both flags set the regular expression wins: "Foo" becomes "bor", not "Bor".
    QTest::newRow("regexp-beats-preserve-case")
        << "Foo" << "f(o)o" << "b\\1r" << int(FindRegularExpression | FindPreserveCase) << "bor" << 1;
    QTest::newRow("case-sensitive") << "Foo foo" << "foo" << "x" << int(FindCaseSensitive)
                                    << "Foo x" << 1;
    QTest::newRow("no-match") << "abc" << "z" << "y" << 0 << "abc" << 0;
    QTest::newRow("first-line-untouched") << "one\ntwo x\nx three" << "x" << "y" << 0
                                          << "one\ntwo y\ny three" << 2;
    // The tool bar passes on the direction of its last step.
    QTest::newRow("after-find-previous") << "a b a" << "a" << "c" << int(FindBackward)
                                         << "c b c" << 2;
}

void tst_BaseTextFind::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, flags);
    QFETCH(QString, expected);
    QFETCH(int, count);

    m_edit->setPlainText(text);
    // Collects the revision number of each block, to be compared once the replacement has been
    // undone.
    const auto revisions = [this] {
        QList<int> found;
        for (QTextBlock block = m_edit->document()->begin(); block.isValid(); block = block.next())
            found << block.revision();
        return found;
    };
    const QList<int> revisionsBefore = revisions();
    // The cursor stands behind the first character, yet a match at offset 0 must be replaced too:
    // the whole text is covered, not just the part after the cursor.
    select(1, 1);
    QCOMPARE(m_find->replaceAll(before, after, FindFlags(flags)), count);
    QCOMPARE(m_edit->toPlainText(), expected);
    // Without a replacement there is no step to undo.
    if (count > 0) {
        // One undo step for the whole replacement, which leaves no line
        // marked as changed.
        m_edit->undo();
        QCOMPARE(m_edit->toPlainText(), text);
        QCOMPARE(revisions(), revisionsBefore);
    }
}

void tst_BaseTextFind::replaceAllInScope()
{
    m_edit->setPlainText("a\na a\na a\na");
    selectLines(2, 3);
    m_find->defineFindScope();
    QCOMPARE(m_find->replaceAll("a", "bbb", {}), 4);
    QCOMPARE(m_edit->toPlainText(), QString("a\nbbb bbb\nbbb bbb\na"));
}

void tst_BaseTextFind::replaceAllLineStartsInScope_data()
{
    QTest::addColumn<int>("flags");
    QTest::newRow("forward") << int(FindRegularExpression);
    QTest::newRow("after-find-previous") << int(FindRegularExpression | FindBackward);
}

// An empty match exactly at the scope's start must count, and the direction flag must not change
// the result.
void tst_BaseTextFind::replaceAllLineStartsInScope()
{
    QFETCH(int, flags);
    const QString text = "x1\nx2\nx3\nx4\nx5\nx6";
    m_edit->setPlainText(text);
    selectLines(3, 5);
    m_find->defineFindScope();
    QCOMPARE(m_find->replaceAll("^", "// ", FindFlags(flags)), 3);
    QCOMPARE(m_edit->toPlainText(), QString("x1\nx2\n// x3\n// x4\n// x5\nx6"));

    // The scope end moved with the inserted text: the last line is still in it.
    select(0, 0);
    // The three insertions add 9 characters, which moves the end of the scope from 14 to 23, and
    // x5 now lies at 21 to 23. x6 exists in the document but is outside the scope.
    QCOMPARE(m_find->findStep("x5", {}), IFindSupport::Found);
    QCOMPARE(selection(), Range(21, 23));
    QCOMPARE(m_find->findStep("x6", {}), IFindSupport::NotFound);

    m_edit->undo();
    QCOMPARE(m_edit->toPlainText(), text);
}

// Replacing acts only on a selection that matches the term in full; "on" is not enough for "one".
// The result of replaceStep() tells whether another match was found afterwards, not whether
// something was replaced.
void tst_BaseTextFind::replaceNeedsMatchingSelection()
{
    m_edit->setPlainText("one two one");
    select(0, 2);
    m_find->replace("one", "1", {});
    QCOMPARE(m_edit->toPlainText(), QString("one two one"));

    select(0, 3);
    m_find->replace("one", "1", {});
    QCOMPARE(m_edit->toPlainText(), QString("1 two one"));
    QCOMPARE(selection(), Range(1, 1));

    select(2, 5);
    QVERIFY(m_find->replaceStep("two", "2", {}) == false);
    QCOMPARE(m_edit->toPlainText(), QString("1 2 one"));

    select(4, 7);
    // Replaces the last "one", giving "1 2 1". No other is left to move to, hence false.
    QVERIFY(m_find->replaceStep("one", "1", {}) == false);
    select(0, 1);
    // After "1" becomes "one", the next "1" is at 6, so the step returns true and selects it.
    QVERIFY(m_find->replaceStep("1", "one", {}));
    QCOMPARE(m_edit->toPlainText(), QString("one 2 1"));
    QCOMPARE(selection(), Range(6, 7));
}

// The expected column holds the whole word around the cursor or the selection, the completed
// column the text from the cursor to the end of the word.
void tst_BaseTextFind::currentFindString_data()
{
    QTest::addColumn<Range>("cursor");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("completed");

    // "foo_bar baz-qux\nend"
    QTest::newRow("word-at-cursor") << Range(2, 2) << "foo_bar" << "o_bar";
    QTest::newRow("selection") << Range(8, 11) << "baz" << "baz";
    // The cursor stands between "baz" and "-": there is no word to offer, but completion takes the
    // single character that follows.
    QTest::newRow("punctuation") << Range(11, 11) << "" << "-";
    // Nothing follows on this line, and the word in front of the cursor is not taken.
    QTest::newRow("block-end") << Range(15, 15) << "" << "";
    // A selection across a line break gives no search term. Completion then starts at its
    // beginning, at 8, and takes "baz".
    QTest::newRow("two-lines") << Range(8, 18) << "" << "baz";
}

void tst_BaseTextFind::currentFindString()
{
    QFETCH(Range, cursor);
    QFETCH(QString, expected);
    QFETCH(QString, completed);

    m_edit->setPlainText("foo_bar baz-qux\nend");
    select(cursor.first, cursor.second);
    QCOMPARE(m_find->currentFindString(), expected);
    QCOMPARE(m_find->completedFindString(), completed);
}

// The find object is made while the editor is writable, so its answer on replacing must follow the
// editor's present state.
void tst_BaseTextFind::readOnly()
{
    QVERIFY(m_find->supportsReplace());
    QCOMPARE(int(m_find->supportedFindFlags()), 31);
    m_edit->setReadOnly(true);
    QVERIFY(!m_find->supportsReplace());
}

// No "f" follows offset 5, so the incremental search wraps to 0 and shows the indicator just as a
// step does.
void tst_BaseTextFind::incrementalWrapShowsIndicator()
{
    m_edit->setPlainText("foo bar");
    select(5, 5);
    QCOMPARE(m_find->findIncremental("f", {}), IFindSupport::Found);
    QCOMPARE(selection(), Range(0, 1));
    QVERIFY(wrapIndicatorShown());
}

// After a backward replacement the cursor stands in front of the new text, at 3, so a further step
// backward does not meet that text again. A forward one leaves the cursor behind it, at 4.
void tst_BaseTextFind::replaceBackwardKeepsCursorAtStart()
{
    m_edit->setPlainText("ab ab");
    select(3, 5);
    m_find->replace("ab", "xyz", FindBackward);
    QCOMPARE(m_edit->toPlainText(), QString("ab xyz"));
    QCOMPARE(selection(), Range(3, 3));
    // Only the cursor is there, with no selection, so this call must change nothing.
    m_find->replace("xyz", "q", {});
    QCOMPARE(m_edit->toPlainText(), QString("ab xyz"));
    select(3, 6);
    m_find->replace("xyz", "q", {});
    QCOMPARE(m_edit->toPlainText(), QString("ab q"));
    QCOMPARE(selection(), Range(4, 4));
}

void tst_BaseTextFind::backwardWrapsInsideScope()
{
    m_edit->setPlainText("x1\nx2\nx3\nx4\nx5\nx6");
    selectLines(3, 5);
    m_find->defineFindScope();
    // The cursor starts at the beginning of the scope, so the first step backward already wraps,
    // to x5 and not to x6.
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(m_find->findStep("x", FindBackward), IFindSupport::Found);
        seen << m_edit->document()->findBlock(m_edit->textCursor().position()).text();
    }
    QCOMPARE(seen, QStringList({"x5", "x4", "x3", "x5"}));
}

// The document's search reads a no-break space as a space; so does the search
// near the cursor and the one in the copy of the whole text.
void tst_BaseTextFind::noBreakSpaceMatchesSpace()
{
    // The text after the break holds "b c" with a plain space at 6 to 9. Finding 1 to 4 shows that
    // the no-break space at 2 was taken as a space.
    m_edit->setPlainText(QString::fromUtf8("ab\xc2\xa0" "cd\nb c"));
    select(0, 0);
    QCOMPARE(m_find->findStep("b c", {}), IFindSupport::Found);
    QCOMPARE(selection(), Range(1, 4));
    m_find->resetIncrementalSearch();
    select(0, 0);
    QCOMPARE(m_find->findStep("b c", {}), IFindSupport::Found);
    QCOMPARE(selection(), Range(1, 4));
}

namespace {

// An editor with a block selection: only the columns 1 to 2 are in its scope.
class BlockEdit : public QPlainTextEdit
{
    Q_OBJECT
    Q_PROPERTY(int verticalBlockSelectionFirstColumn READ firstColumn)
    Q_PROPERTY(int verticalBlockSelectionLastColumn READ lastColumn)

public:
    int firstColumn() const { return 1; }
    // The end column is excluded: a match may end at column 3 but not start there.
    int lastColumn() const { return 3; }
    // Invokable, like the two properties, so that it can be reached by name through the
    // meta-object; QPlainTextEdit itself has no such function.
    Q_INVOKABLE bool inFindScope(const QTextCursor &cursor) const
    {
        ++asked;
        // Both ends are measured from the start of the cursor's block. In "xx x", the "x" at
        // column 1 ends at 2 and is inside, while the one at column 3 ends at 4 and is not.
        const int column = cursor.selectionStart() - cursor.block().position();
        return column >= 1 && cursor.selectionEnd() - cursor.block().position() <= 3;
    }

    // Counts the calls, and is mutable because the function counting them is const.
    mutable int asked = 0;
};

} // namespace

void tst_BaseTextFind::blockScopeAsksEditor()
{
    BlockEdit edit;
    // Declared after the editor, so it is destroyed before it.
    BaseTextFind find(&edit);
    edit.setPlainText("xx x\nx xx\nxxxx\nxx");
    QTextCursor cursor(edit.document());
    cursor.setPosition(0);
    // Offset 14 is the end of the third line, so the fourth is not part of the scope.
    cursor.setPosition(14, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    QSignalSpy scopes(&find, &BaseTextFind::findScopeChanged);
    find.defineFindScope();
    QCOMPARE(scopes.size(), 1);
    QCOMPARE(scopes.first().at(2).toInt(), 1);
    QCOMPARE(scopes.first().at(3).toInt(), 3);

    // The lines start at 0, 5 and 10. Column 1 gives 1 and 11, column 2 gives 7 and 12; the other
    // places in those columns hold spaces. The "x" at 16 is in column 1 too but on the fourth
    // line, so the selected lines limit the search as well as the editor's answer.
    QList<int> seen;
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(find.findStep("x", {}), IFindSupport::Found);
        seen << edit.textCursor().selectionStart();
    }
    // Columns 1 and 2 of the first three lines, then around again.
    QCOMPARE(seen, QList<int>({1, 7, 11, 12, 1}));
    QVERIFY(edit.asked > 0);
    // The same four places are replaced, and the "x"s in columns 0 and 3 stay.
    QCOMPARE(find.replaceAll("x", "y", {}), 4);
    QCOMPARE(edit.toPlainText(), QString("xy x\nx yx\nxyyx\nxx"));
}

// Creates a full QApplication, which the widgets used here need.
QTEST_MAIN(tst_BaseTextFind)

#include "tst_basetextfind.moc"

/*
 * Checks what an auto completer adds, selects or removes around the cursor when a bracket, quote,
 * Backspace or Enter is typed. A fixture turns marked text into a document whose blocks carry
 * recorded brackets and brace depths, because the completer decides by those and not only by the
 * neighbouring characters. A small completer answers the language hooks and counts how often it is
 * asked for a match, which separates a decision made before the hook from an empty answer by it.
 * The tests then compare the returned text, the cursor's selection, the document and its undo
 * steps.
 */
#include <texteditor/autocompleter.h>
#include <texteditor/syntaxhighlighter.h>
#include <texteditor/tabsettings.h>
#include <texteditor/textdocumentlayout.h>

#include <testlib/markedtext.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using namespace TextEditor;

// QTextCursor::selectedText() gives line breaks as U+2029 instead of "\n", so expected texts that
// span lines are built with this.
static const QString ps = QString(QChar(QChar::ParagraphSeparator));

// Records the brackets of each block and keeps the brace depth in the block
// state, as a language highlighter does.
class BracketHighlighter : public SyntaxHighlighter
{
public:
    using SyntaxHighlighter::SyntaxHighlighter;

protected:
    void highlightBlock(const QString &text) override
    {
        Parentheses parentheses;
        const int previous = previousBlockState();
        // The depth sits above the low eight bits of the state, and -1 means that no state was set
        // before. After a first line "{" the state is 1 << 8 = 256, which the next line reads back
        // as depth 1; shifting -1 instead would start the document at depth -1.
        int depth = previous == -1 ? 0 : previous >> 8;
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (QStringLiteral("([{").contains(c)) {
                parentheses.append(Parenthesis(Parenthesis::Opened, c, i));
                // The comparison adds 1 for a brace and 0 for the other brackets, so only braces
                // change the depth.
                depth += c == QLatin1Char('{');
            } else if (QStringLiteral(")]}").contains(c)) {
                parentheses.append(Parenthesis(Parenthesis::Closed, c, i));
                depth -= c == QLatin1Char('}');
            }
        }
        // Set even when the line has no brackets, so that a line highlighted again does not keep
        // old ones.
        TextDocumentLayout::setParentheses(currentBlock(), parentheses);
        setCurrentBlockState(depth << 8);
    }
};

// A language completer whose hooks say yes and close every opening
// character; it overtypes a closing character that is already there.
class ClosingCompleter : public AutoCompleter
{
public:
    // Ignores the cursor and answers with a flag, so a test can refuse the context without
    // building a comment or string.
    bool contextAllowsAutoBrackets(const QTextCursor &, const QString &) const override
    {
        return allowed;
    }
    bool isInComment(const QTextCursor &) const override { return inComment; }

    QString matchingBracketText(const QTextCursor &, const QString &text, QChar lookAhead,
                                int *skippedChars) const override
    {
        // Counted before anything is decided. A count of 0 in a test therefore means that
        // autoComplete() settled the matter without asking. The member is mutable because the hook
        // is const.
        ++matchCalls;
        static const QString opening = QStringLiteral("([{\"'");
        static const QString closing = QStringLiteral(")]}\"'");
        const QChar c = text.at(0);
        // Has to come before the lookup of opening characters, because quotes are in both strings.
        // A '"' typed before another '"' steps over it; elsewhere it falls through and is paired
        // with a new one.
        if (closing.contains(c) && lookAhead == c) {
            ++*skippedChars;
            return QString();
        }
        // The two strings run in parallel, so the index of an opener is also that of its closer:
        // '[' is at 1 and yields ']'. A character not found, such as 'x', gives an empty text.
        const int i = opening.indexOf(c);
        return i < 0 ? QString() : QString(closing.at(i));
    }

    QString textAfterParagraphSeparator(const QTextCursor &) const override
    {
        return afterSeparator;
    }

    bool allowed = true;
    bool inComment = false;
    QString afterSeparator;
    mutable int matchCalls = 0;
};

// As a text document does, the layout is set before the highlighter binds.
static QTextDocument *withEditorLayout(QTextDocument *doc)
{
    // The document takes ownership of the layout. Returning the document lets the call stand
    // inside a member initializer.
    doc->setDocumentLayout(new TextDocumentLayout(doc));
    return doc;
}

// A highlighted document with a cursor set by the markers of its text.
class Fixture
{
public:
    // One '|' in the text places the cursor and two enclose a selection. The marked text goes in
    // after the highlighter is bound.
    explicit Fixture(const QString &text)
        : cursor(TestLib::setMarkedText(&doc, text))
    {
        // Highlights at once, so the tests find brackets and states recorded without running an
        // event loop.
        highlighter.rehighlight();
    }

    // The order of these three members matters, since they are initialized in this order: the
    // document, then the highlighter with the layout it needs, then the cursor, whose initializer
    // fills in the text.
    QTextDocument doc;
    BracketHighlighter highlighter{withEditorLayout(&doc)};
    QTextCursor cursor;
};

class tst_AutoCompleter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void autoComplete_data();
    void autoComplete();
    void baseClassAddsNothing();
    void handleBackspace_data();
    void handleBackspace();
    void backspaceIsOneUndoStepOfItsOwn();
    void prepareParagraphSeparator_data();
    void prepareParagraphSeparator();
    void closingBraceAfterEnter_data();
    void closingBraceAfterEnter();
};

void tst_AutoCompleter::autoComplete_data()
{
    // The expected text is what autoComplete() returns, to go behind the typed character, which it
    // does not contain. Thus "(" over "abc" expects "abc)": the key press replaces the selection,
    // and the returned text brings it back with the closer.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("autoInsert");
    QTest::addColumn<bool>("surround");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("selectedAfter");
    QTest::addColumn<int>("matchCalls");

    const QString abc = QStringLiteral("x |abc| y");
    QTest::newRow("surround-parenthesis") << abc << "(" << true << true << "abc)" << "abc" << 0;
    QTest::newRow("surround-bracket") << abc << "[" << true << true << "abc]" << "abc" << 0;
    QTest::newRow("surround-quote") << abc << "\"" << true << true << "abc\"" << "abc" << 0;
    QTest::newRow("surround-single-quote") << abc << "'" << true << true << "abc'" << "abc" << 0;
    QTest::newRow("surround-brace-in-line") << abc << "{" << true << true << "abc}" << "abc" << 0;
    // A selection over several lines gets lines of its own between the braces: with the typed "{"
    // in front the result reads "{", "ab", "cd", "}".
    QTest::newRow("surround-brace-two-lines")
        << "|ab\ncd|" << "{" << true << true << ps + "ab" + ps + "cd" + ps + "}"
        << "ab" + ps + "cd" << 0;
    // The selection already ends in a break, so none is added before "}"; one follows it instead,
    // which keeps "cd" off the brace's line.
    QTest::newRow("surround-brace-ending-with-break")
        << "|ab\n|cd" << "{" << true << true << ps + "ab" + ps + "}" + ps << "ab" + ps << 0;
    // Here the selection brings the break that belongs behind "{", so it is not doubled.
    QTest::newRow("surround-brace-starting-with-break")
        << "ab|\ncd|" << "{" << true << true << ps + "cd" + ps + "}" << ps + "cd" << 0;
    // Surrounding has its own switch and works while automatic insertion is off.
    QTest::newRow("surround-without-auto-insert")
        << abc << "(" << false << true << "abc)" << "abc" << 0;
    // Without surrounding, the key is treated like one typed with no selection: the hook is asked
    // and only the closer comes back.
    QTest::newRow("surround-off") << abc << "(" << true << false << ")" << "abc" << 1;
    QTest::newRow("other-text-over-selection") << abc << "x" << true << true << "" << "abc" << 1;

    QTest::newRow("closer-added") << "f|" << "(" << true << true << ")" << "" << 1;
    QTest::newRow("auto-insert-off") << "f|" << "(" << false << true << "" << "" << 0;
    // The ")" further on has no opener yet and will match the new "(", so nothing is added and the
    // hook is not asked.
    QTest::newRow("unmatched-close-after-cursor") << "f| x)" << "(" << true << true << "" << "" << 0;
    // A stray closer before the cursor cannot match a bracket typed after it, so it does not hold
    // back the new one.
    QTest::newRow("unmatched-close-before-cursor") << "f) x|" << "(" << true << true << ")" << "" << 1;
    QTest::newRow("unmatched-bracket-after-cursor") << "a|]" << "[" << true << true << "" << "" << 0;
    // The braces around the cursor bound the search for a stray closer: the ")" behind "}" does
    // not count.
    QTest::newRow("unmatched-close-outside-enclosing-braces")
        << "{ f| }\n)" << "(" << true << true << ")" << "" << 1;
    // Within the braces the ")" is unmatched even though a "(" stands outside them, so it is taken
    // for the new bracket.
    QTest::newRow("unmatched-close-inside-braces-open-outside")
        << "( { f| ) }" << "(" << true << true << "" << "" << 0;
    QTest::newRow("unmatched-close-in-disabled-code")
        << "f|\n#if 0 )" << "(" << true << true << ")" << "" << 1;
    // Nothing is inserted, but the existing ")" becomes selected, so that the typed one replaces
    // it.
    QTest::newRow("overtype-closer") << "f(|)" << ")" << true << true << "" << ")" << 1;
}

void tst_AutoCompleter::autoComplete()
{
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(bool, autoInsert);
    QFETCH(bool, surround);
    QFETCH(QString, expected);
    QFETCH(QString, selectedAfter);
    QFETCH(int, matchCalls);

    Fixture f(text);
    // The highlighter records the parentheses; disabled code is a flag of its own.
    for (QTextBlock block = f.doc.begin(); block.isValid(); block = block.next()) {
        // Marks the block as disabled after highlighting. Its ")" stays recorded, so the row shows
        // that the flag makes the completer pass over it.
        if (block.text().startsWith(QLatin1String("#if 0")))
            TextDocumentLayout::setIfdefedOut(block);
    }
    ClosingCompleter completer;
    completer.setAutoInsertBracketsEnabled(autoInsert);
    completer.setSurroundWithBracketsEnabled(surround);
    QCOMPARE(completer.isSurroundWithBracketsEnabled(), surround);

    QCOMPARE(completer.autoComplete(f.cursor, typed), expected);
    // autoComplete() moves the cursor it is given, so the selection is part of its answer along
    // with the returned text.
    QCOMPARE(f.cursor.selectedText(), selectedAfter);
    QCOMPARE(completer.matchCalls, matchCalls);
}

void tst_AutoCompleter::baseClassAddsNothing()
{
    Fixture f(QStringLiteral("f(|)"));
    AutoCompleter completer;
    // The ")" stands right behind the cursor, yet the base class does not step over it: its hooks
    // supply no text and skip no character, so the cursor stays at 2.
    for (const char *typed : {"(", ")", "[", "{", "}", "\"", "'"})
        QCOMPARE(completer.autoComplete(f.cursor, QLatin1String(typed)), QString());
    QVERIFY(!completer.contextAllowsElectricChars(f.cursor));
    QCOMPARE(f.cursor.position(), 2);
    QVERIFY(!f.cursor.hasSelection());
}

void tst_AutoCompleter::handleBackspace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("autoInsert");
    QTest::addColumn<bool>("inComment");
    QTest::addColumn<bool>("removed");
    // Read only in rows that expect a removal; the others compare with the text before the call
    // and leave this empty.
    QTest::addColumn<QString>("expected");

    QTest::newRow("parentheses") << "f(|)" << true << false << true << "f";
    QTest::newRow("brackets") << "a[|] b" << true << false << true << "a b";
    // Only the inner pair around the cursor goes, leaving "()".
    QTest::newRow("nested-balanced") << "((|))" << true << false << true << "()";
    QTest::newRow("quotes") << "x\"|\"" << true << false << true << "x";
    QTest::newRow("single-quotes") << "'|'" << true << false << true << "";
    // A quote behind a backslash is an escaped character of the string, not its opening quote, so
    // the next quote is not its partner.
    QTest::newRow("quote-after-backslash") << "\\\"|\"" << true << false << false << "";
    QTest::newRow("single-quote-after-backslash") << "\\'|'" << true << false << false << "";
    // Braces are not removed as a pair, unlike parentheses, square brackets and quotes.
    QTest::newRow("braces") << "{|}" << true << false << false << "";
    QTest::newRow("mismatched-pair") << "(|]" << true << false << false << "";
    // Two openers share one closer. Removing both neighbours would leave the first "(" open, while
    // deleting just the opener makes the text balanced.
    QTest::newRow("opening-bracket-unmatched") << "((|)" << true << false << false << "";
    QTest::newRow("in-comment") << "(|)" << true << true << false << "";
    QTest::newRow("auto-insert-off") << "(|)" << false << false << false << "";
    QTest::newRow("position-0") << "|()" << true << false << false << "";
}

void tst_AutoCompleter::handleBackspace()
{
    QFETCH(QString, text);
    QFETCH(bool, autoInsert);
    QFETCH(bool, inComment);
    QFETCH(bool, removed);
    QFETCH(QString, expected);

    Fixture f(text);
    const QString before = f.doc.toPlainText();
    ClosingCompleter completer;
    completer.setAutoInsertBracketsEnabled(autoInsert);
    completer.inComment = inComment;

    // False tells the caller that nothing was done and that the ordinary deletion is still to
    // come, so the document and its undo history must be untouched.
    QCOMPARE(completer.handleBackspace(f.cursor), removed);
    if (!removed) {
        QCOMPARE(f.doc.toPlainText(), before);
        QVERIFY(!f.doc.isUndoAvailable());
        return;
    }
    QCOMPARE(f.doc.toPlainText(), expected);
    f.doc.undo();
    QCOMPARE(f.doc.toPlainText(), before);
    // One undo brought both characters back and no step is left, so the pair went in a single
    // step.
    QVERIFY(!f.doc.isUndoAvailable());
}

// A deletion just before would otherwise merge with the pair's removal.
void tst_AutoCompleter::backspaceIsOneUndoStepOfItsOwn()
{
    Fixture f(QStringLiteral("f(|)x"));
    QTextCursor del(&f.doc);
    // Position 3 is the "x" right behind the pair, so the two deletions touch, as edits that an
    // undo stack may merge do.
    del.setPosition(3);
    del.deleteChar();

    ClosingCompleter completer;
    QVERIFY(completer.handleBackspace(f.cursor));
    QCOMPARE(f.doc.toPlainText(), QStringLiteral("f"));
    f.doc.undo();
    QCOMPARE(f.doc.toPlainText(), QStringLiteral("f()"));
    f.doc.undo();
    QCOMPARE(f.doc.toPlainText(), QStringLiteral("f()x"));
}

void tst_AutoCompleter::prepareParagraphSeparator_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("autoInsert");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("afterSeparator");
    // 1 means that text was pushed down below the cursor's line, 0 that the document was left as
    // it was.
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("expectedText");

    QTest::newRow("closing-brace-follows") << "f {|}" << true << true << "" << 1 << "f {\n}";
    QTest::newRow("closing-brace-after-space") << "f {| }\n" << true << true << "" << 1 << "f {\n }\n";
    // The brace has no partner and the code after it is no deeper, so the hook's "}" is put on a
    // line of its own behind the cursor.
    QTest::newRow("brace-still-open") << "f {|\nx" << true << true << "}" << 1 << "f {\n}\nx";
    // Blank lines, including one with just a space, are passed over. The first line with code is
    // "x" at column 0, shallower than the brace's line at 2, so the block has no body yet and a
    // break is added even without text from the hook.
    QTest::newRow("blank-lines-then-shallower-code")
        << "  f {|\n\n \nx\n{" << true << true << "" << 1 << "  f {\n\n\n \nx\n{";
    // The "}" on the next line already closes the brace, so the hook's text is not needed.
    QTest::newRow("balanced-document") << "f {|\n}" << true << true << "" << 0 << "f {\n}";
    // The "x" is indented by 4 against 0, so it counts as the body of the open brace and nothing
    // is inserted.
    QTest::newRow("next-code-deeper")
        << "f {|\n\n    x\n" << true << true << "" << 0 << "f {\n\n    x\n";
    QTest::newRow("not-behind-brace") << "f (|)" << true << true << "" << 0 << "f ()";
    QTest::newRow("not-directly-behind-brace") << "f {x|}" << true << true << "" << 0 << "f {x}";
    QTest::newRow("position-0") << "|{}" << true << true << "" << 0 << "{}";
    QTest::newRow("context-refuses") << "f {|}" << true << false << "" << 0 << "f {}";
    QTest::newRow("auto-insert-off") << "f {|}" << false << true << "" << 0 << "f {}";
}

void tst_AutoCompleter::prepareParagraphSeparator()
{
    QFETCH(QString, text);
    QFETCH(bool, autoInsert);
    QFETCH(bool, allowed);
    QFETCH(QString, afterSeparator);
    QFETCH(int, expected);
    QFETCH(QString, expectedText);

    Fixture f(text);
    const int position = f.cursor.position();
    ClosingCompleter completer;
    completer.setAutoInsertBracketsEnabled(autoInsert);
    completer.allowed = allowed;
    completer.afterSeparator = afterSeparator;

    QCOMPARE(completer.prepareParagraphSeparator(f.cursor, TabSettings()), expected);
    QCOMPARE(f.doc.toPlainText(), expectedText);
    // The cursor must be back where it started, without a selection, because the caller inserts
    // its own line break there.
    QCOMPARE(f.cursor.position(), position);
    QVERIFY(!f.cursor.hasSelection());
}

void tst_AutoCompleter::closingBraceAfterEnter_data()
{
    QTest::addColumn<QString>("afterSeparator");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("backspaceFirst");

    QTest::newRow("hook-supplied-text") << "}" << ps + "}" << false;
    QTest::newRow("hook-supplied-nothing") << "" << "" << false;
    // Any other key in between ends the permission.
    QTest::newRow("backspace-in-between") << "}" << "" << true;
}

// Enter behind "{" pushes the closing text down; a "}" typed next replaces it.
void tst_AutoCompleter::closingBraceAfterEnter()
{
    QFETCH(QString, afterSeparator);
    QFETCH(QString, selected);
    QFETCH(bool, backspaceFirst);

    Fixture f(QStringLiteral("f {|"));
    ClosingCompleter completer;
    completer.afterSeparator = afterSeparator;
    // Leaves "f {", "}" with the cursor at 3. The break inserted next gives an empty line between
    // them and puts the cursor at 4, where the typed "}" finds a break and a brace to replace.
    QCOMPARE(completer.prepareParagraphSeparator(f.cursor, TabSettings()), 1);
    f.cursor.insertBlock(); // the widget's own line break
    // Nothing is removed, as no pair surrounds the cursor, but the call still counts as a key and
    // ends the permission.
    if (backspaceFirst)
        QVERIFY(!completer.handleBackspace(f.cursor));

    QCOMPARE(completer.autoComplete(f.cursor, QStringLiteral("}")), QString());
    // Selecting the break together with the brace lets the typed "}" close up the empty line
    // instead of adding a second brace.
    QCOMPARE(f.cursor.selectedText(), selected);

    // The permission is used up by the first key.
    f.cursor.clearSelection();
    completer.autoComplete(f.cursor, QStringLiteral("}"));
    QVERIFY(!f.cursor.hasSelection());
}

QTEST_MAIN(tst_AutoCompleter)

#include "tst_autocompleter.moc"

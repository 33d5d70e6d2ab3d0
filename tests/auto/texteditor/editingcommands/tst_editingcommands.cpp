/*
 * Runs the editing commands of a shown TextEditorWidget on short texts in which a bar stands for
 * the cursor, or two bars for the ends of a selection. The data tables carry the command itself as
 * a callable, so one test body serves many commands: it fills a new widget through bind(), runs
 * the callable, and compares the text with the bars put back in. The remaining tests cover what
 * one such comparison can't show, such as joined undo steps, selection direction, the clipboard,
 * scrolling, rectangles, folded lines and markers. They share just the settings environment, which
 * has to be set up before a widget is made.
 */
#include <core/icore.h>
#include <texteditor/generichighlighter/manager.h>
#include <texteditor/marginsettings.h>
#include <texteditor/normalindenter.h>
#include <texteditor/refactoroverlay.h>
#include <texteditor/tabsettings.h>
#include <texteditor/textblockuserdata.h>
#include <texteditor/textdocument.h>
#include <texteditor/textdocumentlayout.h>
#include <texteditor/texteditorwidget.h>

#include <testlib/editorfixture.h>
#include <testlib/foldingeditor.h>
#include <testlib/markedtext.h>
#include <testlib/recordparentheses.h>

#include <extensionsystem/pluginmanager.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <functional>
#include <memory>

using namespace TextEditor;

using Command = std::function<void(TextEditorWidget *)>;
// Test table cells are stored as QVariant, so the std::function needs a metatype before
// addColumn<Command>() and QFETCH can use it.
Q_DECLARE_METATYPE(Command)

namespace {

// Slot and count are captured by value because the callable outlives this call: a _data() function
// stores it in a row, and the test body runs it later. The member's return type picks between this
// overload and the next.
Command command(void (TextEditorWidget::*slot)(), int times = 1)
{
    return [=](TextEditorWidget *widget) {
        for (int i = 0; i < times; ++i)
            (widget->*slot)();
    };
}

// The bool result is dropped here. Rows for such commands judge success by the text and selection
// alone; tests that care about the result call the widget directly.
Command command(bool (TextEditorWidget::*slot)(), int times = 1)
{
    return [=](TextEditorWidget *widget) {
        for (int i = 0; i < times; ++i)
            (widget->*slot)();
    };
}

// The bars don't tell which end of a selection holds the cursor. Tests that depend on the
// direction compare anchor() and position() as well.
QString markedText(const TextEditorWidget &widget)
{
    return TestLib::markedText(widget.textCursor());
}

} // namespace

class tst_EditingCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void commands_data();
    void commands();
    void lineMovesJoinOneUndoStep();
    void selectBlockUpAndDownRoundTrip();
    void rewrapKeepsCommentPrefix();
    void rewrap_data();
    void rewrap();
    void copyAndCutLineUseTheClipboard();
    void viewScrollingKeepsTheCursor();
    void unchangedCaseLeavesTheDocumentAlone();
    void caseChangeInRectangleOnly();
    void commentedLinesKeepTheirIndentation();
    void copiedLinesSelectedForward();
    void markersMoveWithTheirLines();
    void caseChangeKeepsSelectionDirection();
    void linesMoveThroughFoldedLines();
    void commandsOnRectangle_data();
    void commandsOnRectangle();

private:
    // A failing QVERIFY inside bind() returns from bind() alone. The calling test is marked as
    // failed but still runs on.
    void bind(TextEditorWidget *widget, const QString &markedText);

    TestLib::SettingsEnvironment m_environment;
};

void tst_EditingCommands::initTestCase()
{
    // When initTestCase() fails, Qt Test skips the test functions, so none of them runs without
    // these settings.
    QVERIFY(m_environment.setUp());
    const QTemporaryDir &dir = m_environment.dir;
    QVERIFY(QDir().mkpath(dir.filePath("user")));
    QSettings *settings = m_environment.settings;
    // The user directory was just created and holds no definitions, so the ones that
    // commentedLinesKeepTheirIndentation() waits for have to come from the fallback path.
    settings->setValue("TextHighlighterSettings/UserDefinitionFilesPath", dir.filePath("user"));
    settings->setValue("TextHighlighterSettings/FallbackDefinitionFilesPath",
                       Core::ICore::resourcePath() + "/generic-highlighter");
    settings->setValue("TextHighlighterSettings/UseFallbackLocation", true);
}

// Four-column indents, lines indented like the one before.
void tst_EditingCommands::bind(TextEditorWidget *widget, const QString &markedText)
{
    // The document goes in before the text and the cursor, because a widget accepts a cursor only
    // from the document it shows.
    const TextDocumentPtr document = TestLib::setIndentedDocument(widget);
    widget->setTextCursor(TestLib::setMarkedText(document->document(), markedText));
    // This has to follow the text, since it works on the document as it is now. The block commands
    // in the table look for the brackets of this text.
    TestLib::recordParentheses(document->document());
    // The fixed height matters to viewScrollingKeepsTheCursor(): its 200 lines can't fit into 200
    // pixels, so there is something to scroll.
    widget->resize(400, 200);
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget));
}

void tst_EditingCommands::commands_data()
{
    // QFETCH in commands() finds the columns by these names and checks their types, so both places
    // have to change together.
    QTest::addColumn<QString>("text");
    QTest::addColumn<Command>("run");
    QTest::addColumn<QString>("expected");

    using W = TextEditorWidget;
    // The last line has no break after it. Removing just "c" would leave an empty third line, so
    // the break before it goes too and the cursor ends behind "b".
    QTest::newRow("delete-line-last-takes-break-before")
            << "a\nb\nc|" << command(&W::deleteLine) << "a\nb|";
    QTest::newRow("delete-line-middle") << "a\n|b\nc" << command(&W::deleteLine) << "a\n|c";
    // There is no break to take on either side, and a QTextDocument keeps at least one block, so
    // an empty line is what remains.
    QTest::newRow("delete-line-only-line-empties-it")
            << "ab|c" << command(&W::deleteLine) << "|";
    // A selection inside a line limits the command to the selected text: "b" goes, while "a", "c"
    // and the break stay.
    QTest::newRow("delete-line-selection-only")
            << "a|b|c\nd" << command(&W::deleteLine) << "a|c\nd";
    QTest::newRow("delete-end-of-word") << "fo|o bar" << command(&W::deleteEndOfWord) << "fo| bar";
    QTest::newRow("delete-start-of-word")
            << "foo ba|r" << command(&W::deleteStartOfWord) << "foo |r";
    QTest::newRow("delete-end-of-word-camel-case")
            << "|fooBar" << command(&W::deleteEndOfWordCamelCase) << "|Bar";
    QTest::newRow("delete-start-of-word-camel-case")
            << "fooBar|" << command(&W::deleteStartOfWordCamelCase) << "foo|";
    // The test turns no camel case option on, yet the cursor stops at the hump at offset 3 and not
    // behind the whole word.
    QTest::newRow("next-word-camel-case-ignores-setting")
            << "|fooBar" << command(&W::gotoNextWordCamelCase) << "foo|Bar";
    QTest::newRow("line-end-with-selection")
            << "a|bc\nd" << command(&W::gotoLineEndWithSelection) << "a|bc|\nd";

    QTest::newRow("move-line-down") << "|a\nb\nc" << command(&W::moveLineDown) << "b\n|a\nc";
    QTest::newRow("move-line-down-onto-empty-line")
            << "|a\n\nc" << command(&W::moveLineDown) << "\n|a\nc";
    // The text has two lines, the second one empty. After the move "a" is last and has no break
    // behind it, so the number of breaks stays at one.
    QTest::newRow("move-line-down-past-empty-last-line")
            << "|a\n" << command(&W::moveLineDown) << "\n|a";
    // The copy of an empty line has no characters to select, which is why a single bar is expected
    // where other copies show two.
    QTest::newRow("copy-line-down-empty-last-line")
            << "a\n|" << command(&W::copyLineDown) << "a\n\n|";
    // With no line below, nothing is edited. The undo in commands() then finds nothing to take
    // back, and the text still equals the one before.
    QTest::newRow("move-line-down-last-line-stays")
            << "a\n|b" << command(&W::moveLineDown) << "a\n|b";
    QTest::newRow("move-line-up-first-line-stays")
            << "|a\nb" << command(&W::moveLineUp) << "|a\nb";
    QTest::newRow("move-line-up-last-line")
            << "a\nb\n|c" << command(&W::moveLineUp) << "a\n|c\nb";
    // A selection that ends at column 0 doesn't take in that line. Just "b" moves, "c" stays last,
    // and the selection afterwards covers "b" without its break.
    QTest::newRow("move-line-up-selection-ending-at-line-start")
            << "a\n|b\n|c" << command(&W::moveLineUp) << "|b|\na\nc";
    // The moved line takes the indentation of the line now above it, here four columns from "
    // a". The line it passed is left as it was.
    QTest::newRow("move-line-up-reindents")
            << "    a\nb\n|c" << command(&W::moveLineUp) << "    a\n    |c\nb";
    // A selection that starts and ends inside lines grows to whole lines: "c" to "d" becomes "bc"
    // to "de", and both lines move above "a".
    QTest::newRow("move-line-up-selection-from-mid-line")
            << "a\nb|c\nd|e" << command(&W::moveLineUp) << "|bc\nde|\na";
    QTest::newRow("copy-line-down") << "a|b\nc" << command(&W::copyLineDown) << "ab\n|ab|\nc";
    // The copy is the upper of the two lines. It follows "    a" and takes its four columns, while
    // the original "b" keeps column 0.
    QTest::newRow("copy-line-up-reindents-the-copy")
            << "    a\nb|" << command(&W::copyLineUp) << "    a\n    |b|\nb";
    QTest::newRow("copy-line-up") << "a|b\nc" << command(&W::copyLineUp) << "|ab|\nab\nc";

    // The break and the three leading blanks of the next line shrink to one blank, and the cursor
    // ends behind the joined text.
    QTest::newRow("join-lines-one-blank-between")
            << "one|\n   two\nthree" << command(&W::joinLines) << "one two|\nthree";
    QTest::newRow("join-lines-three-selected")
            << "|a\nb\nc|\nd" << command(&W::joinLines) << "a b c|\nd";
    // As with line moves, a selection ending at column 0 leaves that line out: "a" and "b" are
    // joined, "c" isn't.
    QTest::newRow("join-lines-selection-ending-at-line-start")
            << "|a\nb\n|c" << command(&W::joinLines) << "a b|\nc";
    // There is no line below to fetch, so the row expects the last line to be appended to the one
    // above, with an empty last line left behind.
    QTest::newRow("join-lines-on-last-line")
            << "a\n|  b" << command(&W::joinLines) << "a b|\n";
    QTest::newRow("join-lines-one-line-document")
            << "  |a" << command(&W::joinLines) << " a|";

    // The new line is indented like the line before it, "    a", and not like "b", on which the
    // command was called. On the first line there is none before, so the next row expects no
    // indentation.
    QTest::newRow("insert-line-above-indented")
            << "    a\nb|" << command(&W::insertLineAbove) << "    a\n    |\nb";
    QTest::newRow("insert-line-above-first-line")
            << "a|b" << command(&W::insertLineAbove) << "|\nab";
    QTest::newRow("insert-line-below-indented")
            << "    a|b" << command(&W::insertLineBelow) << "    ab\n    |";

    // The nested pair has to be counted and skipped: from offset 0 the cursor goes behind the
    // outer closing bracket at offset 7, not behind the inner one at offset 5.
    QTest::newRow("block-end-from-before-opening")
            << "|(a(b)c) d" << command(&W::gotoBlockEnd) << "(a(b)c)| d";
    QTest::newRow("block-start-from-after-closing")
            << "x (a(b)c)|" << command(&W::gotoBlockStart) << "x |(a(b)c)";
    // From inside the inner pair the search stops at the nearest unmatched opening bracket, offset
    // 2, and the cursor ends in front of it.
    QTest::newRow("block-start-inside-nested")
            << "(a(b|)c)" << command(&W::gotoBlockStart) << "(a|(b)c)";
    QTest::newRow("block-start-across-lines")
            << "{\n  x|\n}" << command(&W::gotoBlockStart) << "|{\n  x\n}";
    // The anchor stays at offset 2 and the cursor goes behind the closing bracket, so the bracket
    // belongs to the selection.
    QTest::newRow("block-end-with-selection")
            << "(a|b) c" << command(&W::gotoBlockEndWithSelection) << "(a|b)| c";
    QTest::newRow("block-start-without-bracket-stays")
            << "a|b" << command(&W::gotoBlockStart) << "a|b";
    QTest::newRow("select-block-up-once")
            << "(a(b|)c)" << command(&W::selectBlockUp) << "(a|(b)|c)";
    // The second call starts from the selection left by the first, so it has to look outside "(b)"
    // and finds the outer pair.
    QTest::newRow("select-block-up-twice")
            << "(a(b|)c)" << command(&W::selectBlockUp, 2) << "|(a(b)c)|";

    QTest::newRow("uppercase-word-under-cursor")
            << "foo ba|r" << command(&W::uppercaseSelection) << "foo BA|R";
    // The sharp s becomes "SS", so six selected characters turn into seven. The new end has to
    // follow from the new length, or the last "E" would drop out of the selection.
    QTest::newRow("uppercase-selection-growing-stays-selected")
            << QString::fromUtf8("a |stra\u00dfe| b") << command(&W::uppercaseSelection)
            << "a |STRASSE| b";
    QTest::newRow("lowercase-selection")
            << "|ABC| D" << command(&W::lowercaseSelection) << "|abc| D";

    // The lines have to be indented from top to bottom: "c" gets four columns only because "b"
    // above it already has them.
    QTest::newRow("auto-indent-selection")
            << "    a\n|b\nc|" << command(&W::autoIndent) << "    a\n    |b\n    c|";
    // Cleaning starts at the cursor's line, so the blanks behind "a" stay. The row also expects a
    // break at the end of the document.
    QTest::newRow("clean-whitespace-from-cursor-line")
            << "a  \n|b  " << command(&W::cleanWhitespace) << "a  \n|b\n";
}

// Each command edits in one undo step.
void tst_EditingCommands::commands()
{
    QFETCH(QString, text);
    QFETCH(Command, run);
    QFETCH(QString, expected);

    TextEditorWidget widget;
    bind(&widget, text);
    // Taken from the widget and not from the column, because the column still contains the bars.
    const QString before = widget.toPlainText();
    run(&widget);
    QCOMPARE(markedText(widget), expected);

    widget.undo();
    QCOMPARE(widget.toPlainText(), before);
}

void tst_EditingCommands::lineMovesJoinOneUndoStep()
{
    TextEditorWidget widget;
    bind(&widget, "a\nb\nc\n|d");
    // "d" passes three lines in three calls. A single undo must bring it from the first line back
    // to the fourth.
    widget.moveLineUp();
    widget.moveLineUp();
    widget.moveLineUp();
    QCOMPARE(markedText(widget), QString("|d\na\nb\nc"));
    widget.undo();
    QCOMPARE(widget.toPlainText(), QString("a\nb\nc\nd"));

    // A key press in between starts a new step.
    TextEditorWidget typed;
    bind(&typed, "a\nb\nc\n|d");
    typed.moveLineUp();
    // End moves the cursor without changing the text, which is enough to part the two moves. The
    // undo below takes back just the second one and leaves "d" in the third line.
    QTest::keyClick(&typed, Qt::Key_End);
    typed.moveLineUp();
    QCOMPARE(typed.toPlainText(), QString("a\nd\nb\nc"));
    typed.undo();
    QCOMPARE(typed.toPlainText(), QString("a\nb\nd\nc"));

    // A move after an undo is a step of its own: undoing it keeps the typing before.
    TextEditorWidget undone;
    bind(&undone, "a\n|b");
    QTest::keyClicks(&undone, "x");
    undone.moveLineUp();
    undone.undo();
    QCOMPARE(undone.toPlainText(), QString("a\nxb"));
    // The newest step on the undo stack is now the typed "x". Had this move joined that step, the
    // undo below would remove the "x" too and give "a" and "b" instead of "a" and "xb".
    undone.moveLineUp();
    QCOMPARE(undone.toPlainText(), QString("xb\na"));
    undone.undo();
    QCOMPARE(undone.toPlainText(), QString("a\nxb"));
}

void tst_EditingCommands::selectBlockUpAndDownRoundTrip()
{
    TextEditorWidget widget;
    bind(&widget, "(a(b|)c)");
    // Narrowing goes back along the selections that widening has left behind. None has been made
    // yet, so the call reports failure.
    QVERIFY(!widget.selectBlockDown());

    QVERIFY(widget.selectBlockUp());
    QVERIFY(widget.selectBlockUp());
    QCOMPARE(markedText(widget), QString("|(a(b)c)|"));
    // The outermost pair is already selected. The failed call must leave the selection alone and
    // add no step, or the two narrowings below wouldn't end at the first cursor.
    QVERIFY(!widget.selectBlockUp());
    QCOMPARE(markedText(widget), QString("|(a(b)c)|"));
    // The cursor stands on the opening bracket.
    QCOMPARE(widget.textCursor().position(), 0);

    QVERIFY(widget.selectBlockDown());
    QCOMPARE(markedText(widget), QString("(a|(b)|c)"));
    QVERIFY(widget.selectBlockDown());
    QCOMPARE(markedText(widget), QString("(a(b|)c)"));
    QVERIFY(!widget.selectBlockDown());

    // A failed widening remembers nothing that a later narrowing would use.
    TextEditorWidget unclosed;
    // The bracket is never closed, so there is no pair to widen to.
    bind(&unclosed, "ab (c|d");
    QVERIFY(!unclosed.selectBlockUp());
    // This selection is made without the block commands. If the failed call had stored the old
    // cursor, narrowing would jump back to it between "c" and "d".
    QTextCursor selection = unclosed.textCursor();
    selection.setPosition(0);
    selection.setPosition(2, QTextCursor::KeepAnchor);
    unclosed.setTextCursor(selection);
    QVERIFY(!unclosed.selectBlockDown());
    QCOMPARE(markedText(unclosed), QString("|ab| (cd"));
}

void tst_EditingCommands::rewrapKeepsCommentPrefix()
{
    // The words are numbered, so one that is lost, doubled or out of order shows up when the lists
    // are compared at the end.
    QStringList words;
    for (int i = 0; i < 60; ++i)
        words.append(QString("word%1").arg(i));
    // The lines are 202 and 212 characters long with their prefixes, so both have to be broken at
    // a margin of 80. The second one's break and the one before "int b;" make the empty line that
    // ends the paragraph.
    const QString paragraph = "// " + words.mid(0, 30).join(' ') + "\n// "
            + words.mid(30).join(' ') + "\n";

    TextEditorWidget widget;
    bind(&widget, "int a;\n\n|" + paragraph + "\nint b;");
    MarginSettings margin;
    margin.marginColumn = 80;
    widget.setMarginSettings(margin);
    widget.rewrapParagraph();

    QStringList lines = widget.toPlainText().split('\n');
    QCOMPARE(lines.mid(0, 2), QStringList({"int a;", ""}));
    QCOMPARE(lines.mid(lines.size() - 2), QStringList({"", "int b;"}));
    // Drops the two lines before the paragraph and the two after it, four in all, which the
    // comparisons above have already checked.
    lines = lines.mid(2, lines.size() - 4);
    QVERIFY(lines.size() > 2);
    QStringList rewrapped;
    for (const QString &line : qAsConst(lines)) {
        QVERIFY2(line.startsWith("// "), qPrintable(line));
        QVERIFY2(line.size() <= 80, qPrintable(line));
        // Removes the three characters of the prefix. A blank left at the end of a line would
        // yield an empty word here and fail the final comparison.
        rewrapped += line.mid(3).split(' ');
    }
    QCOMPARE(rewrapped, words);

    widget.undo();
    QCOMPARE(widget.toPlainText(), "int a;\n\n" + paragraph + "\nint b;");
}

void tst_EditingCommands::rewrap_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QString>("expected");

    // The word has 21 characters and can't fit at a margin of 10. It stays whole on a line of its
    // own, and no empty line may appear before it.
    QTest::newRow("long-first-word-no-empty-line")
            << "|averyveryverylongword short\n\nx" << 10
            << "averyveryverylongword\nshort\n\nx";
    QTest::newRow("long-first-word-keeps-prefix-on-its-line")
            << "// averyveryverylongword short\n|// more\n\nx" << 10
            << "// averyveryverylongword\n// short\n// more\n\nx";
    // A line has to stay shorter than the margin: at 7, the six characters of "aa bbb" are just
    // the most that fit.
    QTest::newRow("word-filling-the-width-stays")
            << "|aa bbb\n\nx" << 7 << "aa bbb\n\nx";
    // The tab reaches to column 8, so "aaa" ends at column 11 and a second word would pass the
    // margin of 12. Counted as one column, the tab would let two words share a line. The output
    // has blanks in place of the tab.
    QTest::newRow("tab-indent-counts-to-tab-stop")
            << "|\taaa bbb ccc\n\nx" << 12 << "        aaa\n        bbb\n        ccc\n\nx";
    // The first line ends at column 9. If the indentation counted there alone, "cc dd ee" would
    // seem to need eight columns and "ee" would not get its own line.
    QTest::newRow("indent-counts-on-every-line")
            << "|    aa bb cc dd ee\n\nx" << 10 << "    aa bb\n    cc dd\n    ee\n\nx";
    // "// aa bb cc" is 11 characters long, which equals the margin, so "cc" moves down and joins
    // "dd" from the second line.
    QTest::newRow("prefix-counts-on-every-line")
            << "|// aa bb cc\n// dd\n\nx" << 11 << "// aa bb\n// cc dd\n\nx";
    QTest::newRow("non-ascii-lines-joined")
            << "|\u0391\u03bb\u03c6\u03b1 \u03b2\u03ae\u03c4\u03b1\n"
               "\u00e4\u00f6\u00fc\n\nx"
            << 80
            << "\u0391\u03bb\u03c6\u03b1 \u03b2\u03ae\u03c4\u03b1 \u00e4\u00f6\u00fc\n\nx";
}

// Rewrapping twice must give what once gives: nothing is added on each run.
void tst_EditingCommands::rewrap()
{
    QFETCH(QString, text);
    QFETCH(int, margin);
    QFETCH(QString, expected);

    TextEditorWidget widget;
    bind(&widget, text);
    MarginSettings settings;
    settings.marginColumn = margin;
    widget.setMarginSettings(settings);
    widget.rewrapParagraph();
    QCOMPARE(widget.toPlainText(), expected);
    // Each text starts with its paragraph, so a cursor at the document's start is certain to be in
    // it, wherever the first run left the cursor.
    widget.setTextCursor(QTextCursor(widget.document()));
    widget.rewrapParagraph();
    QCOMPARE(widget.toPlainText(), expected);
}

void tst_EditingCommands::copyAndCutLineUseTheClipboard()
{
    TextEditorWidget widget;
    bind(&widget, "a\nb|c\nd");
    // Without a selection the whole line is copied with its break, and the cursor moves to the
    // start of the line.
    widget.copyLine();
    QCOMPARE(QApplication::clipboard()->text(), QString("bc\n"));
    QCOMPARE(markedText(widget), QString("a\n|bc\nd"));

    QTextCursor selection = widget.textCursor();
    // The anchor is at 2, the start of "bc", so this selects "b" alone. With a selection,
    // copyLine() copies just that text, adds no break and leaves the selection as it is.
    selection.setPosition(3, QTextCursor::KeepAnchor);
    widget.setTextCursor(selection);
    widget.copyLine();
    QCOMPARE(QApplication::clipboard()->text(), QString("b"));
    QCOMPARE(markedText(widget), QString("a\n|b|c\nd"));

    // The cursor stays at 3, between "b" and "c", so cutLine() has to find both ends of the line
    // itself.
    selection.clearSelection();
    widget.setTextCursor(selection);
    widget.cutLine();
    QCOMPARE(QApplication::clipboard()->text(), QString("bc\n"));
    QCOMPARE(markedText(widget), QString("a\n|d"));
}

void tst_EditingCommands::viewScrollingKeepsTheCursor()
{
    TextEditorWidget widget;
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines.append(QString::number(i));
    bind(&widget, "|" + lines.join('\n'));
    QScrollBar *bar = widget.verticalScrollBar();
    QCOMPARE(bar->value(), 0);

    widget.viewLineDown();
    QCOMPARE(bar->value(), 1);
    widget.viewPageDown();
    // The bar counts in lines, so a page adds its page step to the one line already scrolled. The
    // two calls below take back the same amounts and end at 0.
    QCOMPARE(bar->value(), 1 + bar->pageStep());
    widget.viewPageUp();
    widget.viewLineUp();
    QCOMPARE(bar->value(), 0);
    QCOMPARE(widget.textCursor().position(), 0);
}

void tst_EditingCommands::unchangedCaseLeavesTheDocumentAlone()
{
    TextEditorWidget widget;
    bind(&widget, "AB|C d");
    widget.uppercaseSelection();
    // The word is in capitals already. Replacing it with itself would still add an undo step, so
    // the command must not touch the document. This also shows that bind() leaves nothing to undo.
    QVERIFY(!widget.document()->isUndoAvailable());
    QCOMPARE(markedText(widget), QString("AB|C d"));
}

void tst_EditingCommands::caseChangeInRectangleOnly()
{
    TextEditorWidget widget;
    bind(&widget, "ab|cd\nefgh\nijkl");
    // Two steps right from column 2 give columns 2 to 4, and one step down adds the second line.
    // The third line stays outside and must keep its case.
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down})
        QTest::keyClick(&widget, key, Qt::AltModifier | Qt::ShiftModifier);
    QVERIFY(widget.blockSelectionActive());

    widget.uppercaseSelection();
    QCOMPARE(widget.toPlainText(), QString("abCD\nefGH\nijkl"));
    QVERIFY(widget.blockSelectionActive());
    QCOMPARE(widget.verticalBlockSelectionFirstColumn(), 2);
    QCOMPARE(widget.verticalBlockSelectionLastColumn(), 4);

    widget.undo();
    QCOMPARE(widget.toPlainText(), QString("abcd\nefgh\nijkl"));
}

// The language's comment markers come from its definition file.
void tst_EditingCommands::commentedLinesKeepTheirIndentation()
{
    const QString path = m_environment.dir.filePath("moved.cpp");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("    a;\nb;\n// c\n/* d */\ne;\n");
    file.close();

    // bind() isn't used here, because the document has to be opened from a file whose name tells
    // the language.
    TextDocumentPtr document(new TextDocument);
    document->setIndenter(new NormalIndenter);
    TextEditorWidget widget;
    widget.setTextDocument(document);
    widget.setupGenericHighlighter();
    QString error;
    QCOMPARE(document->open(&error, path, path), Core::IDocument::OpenResult::Opened);
    // The spy is connected before the registration starts, so the signal can't be missed.
    QSignalSpy registered(Internal::Manager::instance(),
                          &Internal::Manager::highlightingFilesRegistered);
    Internal::Manager::instance()->registerHighlightingFiles();
    QVERIFY(registered.wait(30000));

    const auto moveUpFromLine = [&](int line) {
        widget.setTextCursor(QTextCursor(widget.document()->findBlockByNumber(line)));
        QTest::keyClick(&widget, Qt::Key_End); // each move its own step
        widget.moveLineUp();
    };
    // "// c" now stands right below "    a;" and would get four columns if it were ordinary code.
    moveUpFromLine(2);
    QCOMPARE(widget.toPlainText(), QString("    a;\n// c\nb;\n/* d */\ne;\n"));
    moveUpFromLine(3);
    moveUpFromLine(2);
    QCOMPARE(widget.toPlainText(), QString("    a;\n/* d */\n// c\nb;\ne;\n"));
    // "e;" takes the same way up and is the counterpart: it is no comment, so it is indented once
    // it stands below "    a;".
    moveUpFromLine(4);
    moveUpFromLine(3);
    moveUpFromLine(2);
    QCOMPARE(widget.toPlainText(), QString("    a;\n    e;\n/* d */\n// c\nb;\n"));
}

// The copy is selected from its start, the cursor after it.
void tst_EditingCommands::copiedLinesSelectedForward()
{
    TextEditorWidget widget;
    bind(&widget, "a|b\nc");
    widget.copyLineDown();
    // The text is now "ab", "ab" and "c", so the copy runs from 3 to 5. The bars of markedText()
    // would look the same for a selection made backwards.
    QCOMPARE(widget.textCursor().anchor(), 3);
    QCOMPARE(widget.textCursor().position(), 5);
}

void tst_EditingCommands::caseChangeKeepsSelectionDirection()
{
    TextEditorWidget widget;
    // The cursor is at 8, and the selection below runs back from there to 2. After the change the
    // anchor has to move to 9, since the word is one character longer, while the cursor stays at
    // 2.
    bind(&widget, QString::fromUtf8("a stra\u00dfe| b"));
    QTextCursor backwards = widget.textCursor();
    backwards.setPosition(2, QTextCursor::KeepAnchor);
    widget.setTextCursor(backwards);
    widget.uppercaseSelection();
    QCOMPARE(widget.toPlainText(), QString("a STRASSE b"));
    QCOMPARE(widget.textCursor().anchor(), 9);
    QCOMPARE(widget.textCursor().position(), 2);
}

// Line moves step through folded lines one by one, as if they were shown.
void tst_EditingCommands::linesMoveThroughFoldedLines()
{
    TestLib::FoldingEditor up({"a {", "  b", "c", "x"});
    TextDocumentLayout::doFoldOrUnfold(up.block(0), false);
    QVERIFY(!up.block(1).isVisible());
    // The line above "c" on the screen is "a {", but the one above it in the document is the
    // hidden "  b". One move passes just the hidden line.
    up.setCursorBlock(2);
    up.widget->moveLineUp();
    QCOMPARE(up.widget->toPlainText(), QString("a {\nc\n  b\nx"));

    TestLib::FoldingEditor copied({"x", "a {", "  b", "c"});
    TextDocumentLayout::doFoldOrUnfold(copied.block(1), false);
    QTextCursor selection(copied.block(1));
    // The selection ends at column 0 of "c" and so leaves it out. The two copied lines are "a {"
    // and the hidden "  b".
    selection.setPosition(copied.block(3).position(), QTextCursor::KeepAnchor);
    copied.widget->setTextCursor(selection);
    copied.widget->copyLineUp();
    QCOMPARE(copied.widget->toPlainText(), QString("x\na {\n  b\na {\n  b\nc"));
}

// A marker on a moved line goes with it; one elsewhere stays.
void tst_EditingCommands::markersMoveWithTheirLines()
{
    TextEditorWidget widget;
    bind(&widget, "ab\ncd\ne|f");
    RefactorMarker moved;
    moved.cursor = QTextCursor(widget.document());
    // Position 7 is the second column of "ef", which starts at 6. After the move "ef" starts at 3,
    // so the marker is expected at 4.
    moved.cursor.setPosition(7);
    moved.data = "moved";
    RefactorMarker stays;
    stays.cursor = QTextCursor(widget.document());
    stays.cursor.setPosition(1);
    stays.data = "stays";
    widget.setRefactorMarkers({moved, stays});

    widget.moveLineUp();
    QCOMPARE(widget.toPlainText(), QString("ab\nef\ncd"));
    const QList<RefactorMarker> markers = widget.refactorMarkers();
    QCOMPARE(markers.size(), 2);
    // The markers went in the other way round. The one on the moved line is expected last, so look
    // them up by their data if the order should ever change.
    QCOMPARE(markers.at(0).data.toString(), QString("stays"));
    QCOMPARE(markers.at(0).cursor.position(), 1);
    QCOMPARE(markers.at(1).data.toString(), QString("moved"));
    QCOMPARE(markers.at(1).cursor.position(), 4);
}

void tst_EditingCommands::commandsOnRectangle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Command>("run");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("active");

    using W = TextEditorWidget;
    // The rectangle's cursor is in the second line, so the word jump starts there and goes to
    // "cd". The anchor in the first line is given up.
    QTest::newRow("next-word-leaves-rectangle")
            << "a|b cd\nab cd" << command(&W::gotoNextWord) << "ab cd\nab |cd" << false;
    QTest::newRow("copy-line-keeps-rectangle")
            << "a|b cd\nab cd" << command(&W::copyLine) << "a|b cd\na|b cd" << true;
    // The new line goes below the second line, where Down has put the cursor, and not below the
    // first.
    QTest::newRow("insert-line-below-drops-rectangle")
            << "a|b cd\nab cd" << command(&W::insertLineBelow) << "ab cd\nab cd\n|" << false;
}

// Commands run while an Alt+Shift+Down rectangle is active.
void tst_EditingCommands::commandsOnRectangle()
{
    QFETCH(QString, text);
    QFETCH(Command, run);
    QFETCH(QString, expected);
    QFETCH(bool, active);

    TextEditorWidget widget;
    bind(&widget, text);
    // One step down without a step to the side gives a rectangle of two lines that is zero columns
    // wide at column 1.
    QTest::keyClick(&widget, Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
    QVERIFY(widget.blockSelectionActive());
    run(&widget);
    QCOMPARE(markedText(widget), expected);
    QCOMPARE(widget.blockSelectionActive(), active);
}

// The widgets need the QApplication that this macro creates. The moc include has to follow the
// class, as Q_OBJECT is used in a source file.
QTEST_MAIN(tst_EditingCommands)

#include "tst_editingcommands.moc"

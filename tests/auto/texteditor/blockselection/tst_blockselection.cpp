/*
 * Tests rectangular selection in the text editor widget together with copying, pasting, drags and
 * the context menu. Texts are written with "|" for the cursor, or two of them for a selection;
 * bind() puts such a text into a new document of m_widget, a WidgetAction then sends keys or calls
 * methods, and the outcome is compared as text, marked text or clipboard content. The two circular
 * paste tests share the clipboard history of the process and must stay first and in their order.
 */
#include <texteditor/circularclipboard.h>
#include <texteditor/normalindenter.h>
#include <texteditor/syntaxhighlighter.h>
#include <texteditor/tabsettings.h>
#include <texteditor/textdocument.h>
#include <texteditor/textdocumentlayout.h>
#include <texteditor/texteditorwidget.h>
#include <texteditor/typingsettings.h>

#include <testlib/markedtext.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <extensionsystem/pluginmanager.h>

#include <QClipboard>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QtTest>

#include <functional>
#include <memory>

using namespace TextEditor;

using WidgetAction = std::function<void(TextEditorWidget *)>;
// Lets the actions be stored in a test data column and fetched again in the test.
Q_DECLARE_METATYPE(WidgetAction)

namespace {

// The widget uses this type in both directions: copiedStreamSelection() looks for it after a copy,
// and pasteAtLineStart() supplies it for a paste.
const char blockTextType[] = "application/vnd.vortane.blocktext";

// Returns an action instead of sending keys, because rows are built before their widget exists. A
// press moves one corner by a line or a column, so Down with times 2 makes a rectangle over three
// lines.
WidgetAction altShift(Qt::Key key, int times = 1)
{
    return [=](TextEditorWidget *widget) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(widget, key, Qt::AltModifier | Qt::ShiftModifier);
    };
}

// The text is sent one character at a time, so typing several characters also shows whether the
// rectangle survives the first.
WidgetAction keys(const QString &text)
{
    return [text](TextEditorWidget *widget) { QTest::keyClicks(widget, text); };
}

WidgetAction key(Qt::Key code)
{
    return [code](TextEditorWidget *widget) { QTest::keyClick(widget, code); };
}

// A standard key as the platform binds it.
WidgetAction standardKey(QKeySequence::StandardKey standard)
{
    return [standard](TextEditorWidget *widget) {
        // A platform without a binding gives an empty list, for which value(0) is an empty
        // sequence and no key is sent.
        QTest::keySequence(widget, QKeySequence::keyBindings(standard).value(0));
    };
}

// Control with a letter as a keyboard delivers it, with its control character.
WidgetAction controlKey(Qt::Key letter)
{
    return [letter](TextEditorWidget *widget) {
        // Letters map to the control characters from 1 on, so V becomes 22. The formula holds for
        // Key_A to Key_Z only. With such a text in the event, the widget must treat the key as a
        // command and not insert the character.
        const QString text(QChar(letter - Qt::Key_A + 1));
        QKeyEvent press(QEvent::KeyPress, letter, Qt::ControlModifier, text);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, letter, Qt::ControlModifier, text);
        QApplication::sendEvent(widget, &release);
    };
}

// The clipboard is filled when the step runs, not when the row is built, since init() clears it
// before each row.
WidgetAction clipboardText(const QString &text)
{
    return [text](TextEditorWidget *) { QApplication::clipboard()->setText(text); };
}

// A step of its own, so that the text is already in place when the widget becomes read-only.
WidgetAction readOnly()
{
    return [](TextEditorWidget *widget) { widget->setReadOnly(true); };
}

WidgetAction pasteText(const QString &text)
{
    // Calls paste() directly and so leaves key handling out; the "paste-key-replaces-rectangle"
    // row covers the key.
    return [text](TextEditorWidget *widget) {
        QApplication::clipboard()->setText(text);
        widget->paste();
    };
}

// Runs two steps in order. The closure holds copies of both, as the arguments are often
// temporaries that are gone by the time the row is run. Longer sequences are nested, innermost
// first.
WidgetAction then(const WidgetAction &first, const WidgetAction &second)
{
    return [=](TextEditorWidget *widget) {
        first(widget);
        second(widget);
    };
}

// Keywords bold and blue, numbers in a larger font of another family,
// strings on yellow and underlined, comments italic and grey.
class FixtureHighlighter : public SyntaxHighlighter
{
protected:
    void highlightBlock(const QString &text) override
    {
        QTextCharFormat keyword;
        keyword.setFontWeight(QFont::Bold);
        keyword.setForeground(QColor(0, 0, 160));
        QTextCharFormat number;
        number.setFontFamily("Courier");
        number.setFontPointSize(14);
        QTextCharFormat string;
        string.setBackground(QColor(255, 255, 0));
        string.setFontUnderline(true);
        QTextCharFormat comment;
        comment.setFontItalic(true);
        comment.setForeground(QColor(128, 128, 128));
        const std::pair<const char *, QTextCharFormat> rules[] = {
            {"\\b(int|return)\\b", keyword}, {"\\b[0-9]+\\b", number},
            {"\"[^\"]*\"", string}, {"//.*", comment}};
        // The rules run in array order and later ones are applied on top, so the order matters: in
        // "// 7" the digit is first matched as a number and then, with the rest of the line, as a
        // comment.
        for (const auto &rule : rules) {
            QRegularExpressionMatchIterator it = QRegularExpression(rule.first).globalMatch(text);
            while (it.hasNext()) {
                const QRegularExpressionMatch match = it.next();
                setFormat(match.capturedStart(), match.capturedLength(), rule.second);
            }
        }
    }
};

// A widget that shows no selection in one line, which copying leaves out.
class HidingWidget : public TextEditorWidget
{
public:
    // The number counts from 0 like a block number, so 1 hides the second line.
    explicit HidingWidget(int hiddenLine) : m_hiddenLine(hiddenLine) {}
    bool isSelectionShownInBlock(int blockNumber) const override
    {
        // Concerns a whole line and not a part of it, so a line is either copied with its selected
        // part or left out.
        return blockNumber != m_hiddenLine;
    }

private:
    int m_hiddenLine;
};

// The text and the visible format of each run of a rich text, one entry per
// line and run: what a program pasting the HTML shows.
QStringList visibleRuns(const QString &html)
{
    // Going through a document makes the comparison independent of how the HTML is written:
    // different markup that looks the same gives the same list.
    QTextDocument document;
    document.setHtml(html);
    QStringList runs;
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next()) {
        // Added for empty lines too, so that a lost or extra line shows up in the comparison.
        runs.append(QString("line %1").arg(block.blockNumber()));
        // Cleared for each line, so that text is not joined to a run of the line before.
        QString lastFormat;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QString format = QString("[%1 %2pt w%3%4%5%6 fg %7 bg %8]")
                    .arg(f.font().family()).arg(f.font().pointSizeF()).arg(f.fontWeight())
                    .arg(f.fontItalic() ? " italic" : "").arg(f.fontUnderline() ? " underline" : "")
                    .arg(f.fontStrikeOut() ? " strike" : "")
                    .arg(f.foreground().color().name()).arg(f.background().color().name());
            // Neighbouring fragments can differ in properties that are not visible. They are
            // joined here, so a different split into fragments does not count as a difference.
            if (format == lastFormat)
                runs.last() += it.fragment().text();
            else
                runs.append(format + ' ' + it.fragment().text());
            lastFormat = format;
        }
    }
    return runs;
}

// The rich text as Qt's export of a temporary document writes it: the
// selected fragment with the layouts' formats laid over it.
QString exportedSelection(const QTextCursor &cursor)
{
    QTextDocument temporary;
    QTextCursor tempCursor(&temporary);
    // The fragment brings the document's own formats along. Highlighting lives in the block
    // layouts and is not part of it, hence the loop below.
    tempCursor.insertFragment(cursor.selection());
    const int selectionStart = cursor.selectionStart();
    const QTextBlock last = cursor.document()->findBlock(cursor.selectionEnd());
    for (QTextBlock block = cursor.document()->findBlock(selectionStart);; block = block.next()) {
        // Offset of the line within the selection, negative for a first line selected from its
        // middle. With the selection starting at 5, "int" at 0 to 3 becomes -5 to -2; its end lies
        // before 0, so it is skipped.
        const int blockStart = block.position() - selectionStart;
        for (const QTextLayout::FormatRange &range : TextDocumentLayout::formats(block)) {
            const int start = qMax(0, blockStart + range.start);
            // characterCount() includes the final paragraph separator, so one less is the last
            // valid position. Ranges that reach beyond the end of the selection are cut there.
            const int end = qMin(blockStart + range.start + range.length,
                                 temporary.characterCount() - 1);
            if (end <= start)
                continue;
            tempCursor.setPosition(start);
            tempCursor.setPosition(end, QTextCursor::KeepAnchor);
            // Replaces the format instead of merging it, so a document format such as the
            // strike-out remains only where no highlighting range covers it.
            tempCursor.setCharFormat(range.format);
        }
        if (block == last)
            break;
    }
    // Qt's HTML export writes out a user state other than the default, -1, and such states would
    // be carried into the result.
    for (QTextBlock block = temporary.firstBlock(); block.isValid(); block = block.next())
        block.setUserState(-1);
    tempCursor.select(QTextCursor::Document);
    QTextBlockFormat preformatted;
    // Exported as preformatted text, so that runs of blanks and line breaks survive when the HTML
    // is read again.
    preformatted.setNonBreakableLines(true);
    tempCursor.setBlockFormat(preformatted);
    return temporary.toHtml();
}

} // namespace

// Each data row gets its own widget from init(), while the plugin manager, the settings and the
// temporary directory serve the whole run. Members are destroyed in reverse order, so the widget
// goes before the plugin manager it may depend on.
class tst_BlockSelection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Runs first: the circular clipboard is one per process.
    void circularPasteWithOneEntryPastes();
    // Right after it, so that exactly two entries are held.
    void circularPasteWithSeveralEntriesOffersList();
    void editRectangle_data();
    void editRectangle();
    void cursorAfterRectangleEdit_data();
    void cursorAfterRectangleEdit();
    void copiedStreamSelection_data();
    void copiedStreamSelection();
    void copiedHtmlKeepsHighlighting_data();
    void copiedHtmlKeepsHighlighting();
    void copiedHtmlLeavesOutHiddenLines_data();
    void copiedHtmlLeavesOutHiddenLines();
    void copiedRectangleIsPlainText();
    void copiedRectangleCutsTabs_data();
    void copiedRectangleCutsTabs();
    void plainCursorSetterEndsBlockSelection();
    void copiedRectangleLeavesOutHiddenLines();
    void cutLeavesZeroWidthRectangle();
    void pasteAtLineStart_data();
    void pasteAtLineStart();
    void urlDragsAreIgnored();
    void contextMenuEntries_data();
    void contextMenuEntries();

private:
    // Has to run before an edit, and works on whatever m_widget holds at that time. Tests that
    // need a HidingWidget therefore replace m_widget first.
    void bind(const QString &markedText);

    QTemporaryDir m_dir;
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    std::unique_ptr<TextEditorWidget> m_widget;
};

void tst_BlockSelection::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new ExtensionSystem::PluginManager);
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
}

void tst_BlockSelection::init()
{
    // The system clipboard outlives a test. Clearing it keeps text copied in one row from
    // satisfying or disturbing the next.
    QApplication::clipboard()->clear();
    m_widget.reset(new TextEditorWidget);
}

void tst_BlockSelection::cleanup()
{
    m_widget.reset();
}

// Four-column indents, four-column tabs kept as blanks, lines indented like
// the one before.
void tst_BlockSelection::bind(const QString &markedText)
{
    TextDocumentPtr document(new TextDocument);
    document->setIndenter(new NormalIndenter);
    m_widget->setTextDocument(document);
    // The policy governs the blanks that indenting adds. Tabs written in a test text remain tabs
    // and cover the columns up to the next multiple of 4.
    TabSettings tabSettings;
    tabSettings.tabPolicy = TabSettings::SpacesOnly;
    tabSettings.setTabSize(4);
    tabSettings.setIndentSize(4);
    document->setTabSettings(tabSettings);
    m_widget->setTextCursor(TestLib::setMarkedText(document->document(), markedText));
    // The page keys need a real viewport to measure a page. At this size a page must reach the end
    // of a three-line text, which the page-down rows expect.
    m_widget->resize(400, 200);
    m_widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_widget.get()));
}

// With a single entry there is nothing to choose from, so circularPaste() inserts it directly. The
// check for size 0 at the start holds only as long as no other test has filled the history.
void tst_BlockSelection::circularPasteWithOneEntryPastes()
{
    bind("a|b");
    QCOMPARE(Internal::CircularClipboard::instance()->size(), 0);
    QApplication::clipboard()->setText("one");
    m_widget->circularPaste();
    QCOMPARE(TestLib::markedText(m_widget->textCursor()), QString("aone|b"));
    QCOMPARE(Internal::CircularClipboard::instance()->size(), 1);
}

// Typing at a rectangle edits its column on every line. Lines that are too short are padded: at
// column 3 the line "ab" gets one blank and becomes "ab x".
void tst_BlockSelection::editRectangle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<WidgetAction>("edit");
    QTest::addColumn<QString>("expected");

    const auto downTwice = altShift(Qt::Key_Down, 2);
    QTest::newRow("typed-into-three-lines-padding-short-ones")
            << "abc|d\nab\nabcd" << then(downTwice, keys("x")) << "abcxd\nab x\nabcxd";
    // The tab covers columns 0 to 3 and the rectangle stands at column 3, inside it. The tab is
    // replaced by four blanks and the "x" goes in after the third.
    QTest::newRow("typed-into-split-tab")
            << "abc|d\n\tb\nabcd" << then(downTwice, keys("x")) << "abcxd\n   x b\nabcxd";
    QTest::newRow("down-stops-at-last-line")
            << "a|b\nab" << then(altShift(Qt::Key_Down, 3), keys("x")) << "axb\naxb";
    QTest::newRow("typed-over-rectangle")
            << "a|bcd\nabcd" << then(then(altShift(Qt::Key_Down), altShift(Qt::Key_Right, 2)),
                                    keys("x"))
            << "axd\naxd";
    // Over a rectangle with a width, Tab acts as a delete and does not indent.
    QTest::newRow("tab-over-rectangle-deletes-it")
            << "a|bcd\nabcd" << then(then(altShift(Qt::Key_Down), altShift(Qt::Key_Right, 2)),
                                    key(Qt::Key_Tab))
            << "ad\nad";
    QTest::newRow("left-stops-at-column-0")
            << "|ab\nab" << then(then(altShift(Qt::Key_Left), altShift(Qt::Key_Down)), keys("x"))
            << "xab\nxab";
    // One line is repeated on each line of the rectangle. The clipboard is filled after the
    // rectangle is drawn and just before the key.
    QTest::newRow("paste-key-replaces-rectangle")
            << "a|bc\nabc" << then(then(then(altShift(Qt::Key_Down), altShift(Qt::Key_Right)),
                                         clipboardText("x")), controlKey(Qt::Key_V))
            << "axc\naxc";
    QTest::newRow("cut-key-cuts-rectangle")
            << "a|bc\nabc" << then(then(altShift(Qt::Key_Down), altShift(Qt::Key_Right)),
                                   standardKey(QKeySequence::Cut))
            << "ac\nac";
    // As many lines as the rectangle has: they are spread over it, one per line.
    QTest::newRow("three-lines-pasted-into-three")
            << "a|b\nab\nab" << then(downTwice, pasteText("1\n2\n3")) << "a1b\na2b\na3b";
    // The counts differ, so the whole text goes in at each of the three lines. The "2" gets a line
    // of its own, padded to column 1, and three lines become six.
    QTest::newRow("two-lines-pasted-into-three-add-lines")
            << "a|b\nab\nab" << then(downTwice, pasteText("1\n2"))
            << "a1b\n 2\na1b\n 2\na1b\n 2";
    // A zero-width rectangle removes the column to its right. The line "a" ends at column 1, has
    // nothing there and stays as it is.
    QTest::newRow("delete-removes-column-right")
            << "a|bc\na\nabc" << then(downTwice, key(Qt::Key_Delete)) << "ac\na\nac";
    QTest::newRow("backspace-removes-column-left")
            << "ab|c\nabc" << then(altShift(Qt::Key_Down), key(Qt::Key_Backspace))
            << "ac\nac";
    QTest::newRow("backspace-at-column-0-removes-nothing")
            << "|ab\nab" << then(altShift(Qt::Key_Down), key(Qt::Key_Backspace)) << "ab\nab";
    // Indentation at the rectangle's column on every line; the rectangle
    // follows, so typing goes after the new indentation.
    const WidgetAction indent = [](TextEditorWidget *widget) { widget->indent(); };
    const WidgetAction unindent = [](TextEditorWidget *widget) { widget->unindent(); };
    // Blanks fill up to the next multiple of 4: from column 2 two are added, and the rectangle
    // moves to column 4, where the "x" lands.
    QTest::newRow("indent-at-column-moves-rectangle")
            << "ab|c\nabc\nabc" << then(then(downTwice, indent), keys("x"))
            << "ab  xc\nab  xc\nab  xc";
    // The opposite way, from column 6 back to 4, which takes two of the four blanks.
    QTest::newRow("unindent-at-column-moves-rectangle")
            << "ab    |c\nab    c" << then(then(altShift(Qt::Key_Down), unindent), keys("x"))
            << "ab  xc\nab  xc";
    // The new column is 4 for both lines. The first needs one blank to get there, the line "a"
    // needs three.
    QTest::newRow("indent-pads-short-line")
            << "abc|d\na" << then(then(altShift(Qt::Key_Down), indent), keys("x"))
            << "abc xd\na   x";
    QTest::newRow("delete-in-zero-width-one-line")
            << "a|bc" << then(then(altShift(Qt::Key_Right), altShift(Qt::Key_Left)),
                              key(Qt::Key_Delete))
            << "ac";
    // Deleting does not pad, unlike typing: the empty line stays empty.
    QTest::newRow("delete-leaves-lines-ending-before-rectangle")
            << "ab|cd\n\nabcd" << then(downTwice, key(Qt::Key_Delete)) << "abd\n\nabd";
    // The rectangle covers columns 1 to 5. The line "abc" loses just the two characters it has
    // there.
    QTest::newRow("delete-past-short-line-end")
            << "a|bcdef\nabc\nabcdef" << then(then(downTwice, altShift(Qt::Key_Right, 4)),
                                              key(Qt::Key_Delete))
            << "af\na\naf";
    // Deleting column 2 out of a tab turns it into four blanks and removes one, which leaves
    // three.
    QTest::newRow("delete-splits-tab-ending-a-line")
            << "ab|cd\n\t\nabcd" << then(downTwice, key(Qt::Key_Delete)) << "abd\n   \nabd";
    // The anchor is the lower corner; the added lines grow the rectangle so
    // that typing reaches all of them.
    QTest::newRow("two-lines-pasted-into-upward-rectangle")
            << "ab\nab\na|b" << then(then(altShift(Qt::Key_Up, 2), pasteText("1\n2")), keys("x"))
            << "a1xb\n 2x\na1xb\n 2x\na1xb\n 2x";
}

// Here the marked text shows the span that textCursor() reports and "active" whether it is still a
// rectangle. The flag is needed because a normal selection can cover the same span.
void tst_BlockSelection::cursorAfterRectangleEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<WidgetAction>("edit");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("active");

    // The span runs from the left column on the first line to the right column on the last, even
    // though the rectangle was drawn leftwards and the moving corner is at its left edge.
    QTest::newRow("leftward-rectangle-spans-first-to-last-column")
            << "ab|c\nabc" << then(altShift(Qt::Key_Down), altShift(Qt::Key_Left))
            << "a|bc\nab|c" << true;
    // Return ends the mode and is used up by that: no line break is typed, and the cursor stays at
    // the end of the span.
    QTest::newRow("return-leaves-without-selection")
            << "a|bc\nabc" << then(then(altShift(Qt::Key_Down), altShift(Qt::Key_Right)),
                                   key(Qt::Key_Return))
            << "abc\nab|c" << false;
    // A plain arrow keeps the covered span selected and moves on from it.
    QTest::newRow("shift-left-keeps-span-as-selection")
            << "a|bc\nabc" << then(then(altShift(Qt::Key_Down), altShift(Qt::Key_Right)),
                                   standardKey(QKeySequence::SelectPreviousChar))
            << "a|bc\na|bc" << false;
    // Drawing a rectangle changes no text, so a read-only widget must allow it.
    QTest::newRow("read-only-alt-shift-starts-rectangle")
            << "a|bc\nabc" << then(readOnly(), altShift(Qt::Key_Down)) << "a|bc\na|bc" << true;
    QTest::newRow("page-down-leaves-mode")
            << "a|b\nab\nab"
            << then(altShift(Qt::Key_Down), standardKey(QKeySequence::MoveToNextPage))
            << "ab\nab\na|b" << false;
    QTest::newRow("shift-page-down-grows-rectangle")
            << "a|b\nab\nab"
            << then(altShift(Qt::Key_Down), standardKey(QKeySequence::SelectNextPage))
            << "a|b\nab\na|b" << true;
    // Deleting over a single line ends the mode, while after a cut over two lines
    // cutLeavesZeroWidthRectangle() finds it still active.
    QTest::newRow("delete-in-one-line-rectangle-leaves-mode")
            << "a|bcd" << then(altShift(Qt::Key_Right), key(Qt::Key_Delete)) << "a|cd" << false;
}

void tst_BlockSelection::cursorAfterRectangleEdit()
{
    QFETCH(QString, text);
    QFETCH(WidgetAction, edit);
    QFETCH(QString, expected);
    QFETCH(bool, active);

    bind(text);
    edit(m_widget.get());
    QCOMPARE(TestLib::markedText(m_widget->textCursor()), expected);
    QCOMPARE(m_widget->blockSelectionActive(), active);
}

// Compares the text alone; where the cursor ends up is left to cursorAfterRectangleEdit().
void tst_BlockSelection::editRectangle()
{
    QFETCH(QString, text);
    QFETCH(WidgetAction, edit);
    QFETCH(QString, expected);

    bind(text);
    edit(m_widget.get());
    QCOMPARE(m_widget->toPlainText(), expected);
}

// Block text is a second form of the copied text, made of whole lines. An invalid QVariant means
// that this form must be missing from the clipboard, which is not the same as being present and
// empty.
void tst_BlockSelection::copiedStreamSelection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plainText");
    QTest::addColumn<QVariant>("blockText");

    // The selection starts after the two leading blanks, and the block text takes them in to begin
    // at the line start. The non-breaking space comes out as a normal blank in both forms.
    QTest::newRow("from-leading-blanks-over-two-lines")
            << QString::fromUtf8("  |a\u00a0b\n  c|d") << "a b\n  c"
            << QVariant(QByteArray("  a b\n  c"));
    // Both ends lie in leading blanks. The start moves back to the beginning of its line, and so
    // does the end, which drops the blank before "b".
    QTest::newRow("ending-in-leading-blanks-ends-at-line-start")
            << " | a\n |b" << " a\n " << QVariant(QByteArray("  a\n"));
    QTest::newRow("one-line-never")
            << " |ab|" << "ab" << QVariant();
    // The selection starts behind the first visible character, so the first line is incomplete and
    // no block text is offered.
    QTest::newRow("after-first-non-blank-never")
            << " a|b\nc|d" << "b\nc" << QVariant();
}

void tst_BlockSelection::copiedStreamSelection()
{
    QFETCH(QString, text);
    QFETCH(QString, plainText);
    QFETCH(QVariant, blockText);

    bind(text);
    m_widget->copy();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text(), plainText);
    QVERIFY(data->hasHtml());
    // Without this style a program pasting the HTML would collapse the indentation.
    QVERIFY(data->html().contains("white-space: pre"));
    QCOMPARE(data->hasFormat(blockTextType), blockText.isValid());
    if (blockText.isValid())
        QCOMPARE(data->data(blockTextType), blockText.toByteArray());
}

void tst_BlockSelection::copiedHtmlKeepsHighlighting_data()
{
    QTest::addColumn<QString>("text");

    // Markup characters, a tab, a non-breaking space, an empty line and a
    // line separator inside a string.
    const QString code = QString::fromUtf8(
            "int main() { // entry & \"exit\"\n"
            "\treturn a < b && c > 42;\u00a0\n"
            "\n"
            "    s = \"x\u2028<y>\"; // 7\n"
            "}");
    QTest::newRow("from-mid-line-to-mid-line")
            << QString(code).insert(code.indexOf("ain"), '|').insert(code.lastIndexOf("7") + 1, '|');
    // The first mark gives "i|nt", the second goes in at index 3 and gives "i|n|t", so one letter
    // in the middle of a keyword is selected.
    QTest::newRow("inside-one-run") << QString(code).insert(code.indexOf("nt"), '|').insert(3, '|');
    // The later mark is inserted first; the other way round it would be shifted by one character.
    QTest::newRow("ending-at-a-line-start")
            << QString(code).insert(code.indexOf("\n") + 1, '|').insert(0, '|');
    QTest::newRow("whole-text") << '|' + code + '|';
}

// Copies highlighted text and compares its look with exportedSelection(), the reference that goes
// through Qt's own export.
void tst_BlockSelection::copiedHtmlKeepsHighlighting()
{
    QFETCH(QString, text);

    bind(text);
    TextDocument *document = m_widget->textDocument();
    document->setSyntaxHighlighter(new FixtureHighlighter);
    // The formats must be in the layouts before copy() reads them, so highlighting is run here
    // explicitly.
    document->syntaxHighlighter()->rehighlight();
    // A format of the document itself, under the highlighter's and beside it.
    QTextCursor struck(document->document());
    struck.setPosition(document->document()->findBlockByNumber(1).position());
    struck.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat strikeOut;
    strikeOut.setFontStrikeOut(true);
    // Merging adds the strike-out to the second line and leaves its other properties alone.
    struck.mergeCharFormat(strikeOut);
    // Makes sure that there is highlighting to compare. Without it, two unformatted results would
    // match and prove nothing.
    QVERIFY(!TextDocumentLayout::formats(document->document()->findBlockByNumber(1)).isEmpty());

    m_widget->copy();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QVERIFY(data && data->hasHtml());
    const QStringList expected = visibleRuns(exportedSelection(m_widget->textCursor()));
    QCOMPARE(visibleRuns(data->html()), expected);
}

void tst_BlockSelection::copiedHtmlLeavesOutHiddenLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hiddenLine");
    QTest::addColumn<QString>("expected");

    // A hidden line goes together with its line break, so the result begins directly with "c".
    QTest::newRow("first-from-mid-line") << "a|b\nc\nd|" << 0 << "c\nd";
    QTest::newRow("middle") << "|ab\nc\nd|" << 1 << "ab\nd";
    // Its line break was selected and stays.
    QTest::newRow("last") << "|ab\nc\nd|e" << 2 << "ab\nc\n";
    // Leaving out everything still puts HTML on the clipboard, but with an empty text.
    QTest::newRow("the-only-line") << "a|bc|" << 0 << "";
}

void tst_BlockSelection::copiedHtmlLeavesOutHiddenLines()
{
    QFETCH(QString, text);
    QFETCH(int, hiddenLine);
    QFETCH(QString, expected);

    // Must come before bind(), which sets up the document, cursor and window of the current
    // widget.
    m_widget.reset(new HidingWidget(hiddenLine));
    bind(text);
    m_widget->copy();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QVERIFY(data && data->hasHtml());
    // Reading the HTML back gives the text a reader would see, whatever the markup around it.
    QTextDocument pasted;
    pasted.setHtml(data->html());
    QCOMPARE(pasted.toPlainText(), expected);
}

void tst_BlockSelection::copiedRectangleIsPlainText()
{
    // Columns 2 to 5; the tab spans columns 1 to 3, the rectangle cuts it.
    bind("a\tb|cdef\nab\na\tbcdefg");
    // The cursor starts at column 5, as the tab ends at column 3 and "b" is column 4. Three steps
    // left lead to column 2.
    altShift(Qt::Key_Down, 2)(m_widget.get());
    altShift(Qt::Key_Left, 3)(m_widget.get());
    QCOMPARE(m_widget->property("verticalBlockSelectionFirstColumn").toInt(), 2);
    QCOMPARE(m_widget->property("verticalBlockSelectionLastColumn").toInt(), 5);
    m_widget->copy();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    // Of the tab, columns 2 and 3 are inside and give two blanks before "b". The line "ab" ends at
    // column 2 and is padded with three.
    QCOMPARE(data->text(), QString("  b\n   \n  b"));
    QVERIFY(!data->hasHtml());
    QVERIFY(!data->hasFormat(blockTextType));
}

// "columnsRight" is the width of the rectangle, which starts at the cursor mark and covers two
// lines. In "ab", tab, "cd" the tab covers columns 2 and 3; a width of 3 takes one column of it,
// so the copy is "ab" and one blank.
void tst_BlockSelection::copiedRectangleCutsTabs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("columnsRight");
    QTest::addColumn<QString>("expected");

    // A tab after a non-tab stop column is narrower than the tab size; the
    // rectangle takes only the columns of it that it covers.
    QTest::newRow("right-edge-in-short-tab") << "|ab\tcd\nabcdefg" << 3 << "ab \nabc";
    QTest::newRow("right-edge-in-full-tab") << "|\tcd\nabcdefg" << 2 << "  \nab";
    // The tab after "a" covers columns 1 to 3, of which the rectangle takes the first two.
    QTest::newRow("right-edge-in-tab-after-a") << "a|\tb\nabcdefg" << 2 << "  \nbc";
    // The line "a" ends before column 2, so its part consists of two blanks.
    QTest::newRow("line-ending-before-rectangle-padded") << "ab|cde\na" << 2 << "cd\n  ";
}

void tst_BlockSelection::copiedRectangleCutsTabs()
{
    QFETCH(QString, text);
    QFETCH(int, columnsRight);
    QFETCH(QString, expected);

    bind(text);
    altShift(Qt::Key_Down)(m_widget.get());
    altShift(Qt::Key_Right, columnsRight)(m_widget.get());
    m_widget->copy();
    QCOMPARE(QApplication::clipboard()->text(), expected);
}

// The hidden middle line leaves no trace, not even an empty line between the two others.
void tst_BlockSelection::copiedRectangleLeavesOutHiddenLines()
{
    m_widget.reset(new HidingWidget(1));
    bind("a|bc\nAB\nabc");
    altShift(Qt::Key_Down, 2)(m_widget.get());
    altShift(Qt::Key_Right)(m_widget.get());
    m_widget->copy();
    QCOMPARE(QApplication::clipboard()->text(), QString("b\nb"));
}

// Callers that only know the plain edit, like find, move the cursor too.
void tst_BlockSelection::plainCursorSetterEndsBlockSelection()
{
    bind("a|bc\nabc");
    altShift(Qt::Key_Down)(m_widget.get());
    altShift(Qt::Key_Right)(m_widget.get());
    QVERIFY(m_widget->blockSelectionActive());
    QTextCursor found(m_widget->document());
    // Counting the line break, the second line starts at position 4, so 6 to 7 is its "c".
    found.setPosition(6);
    found.setPosition(7, QTextCursor::KeepAnchor);
    // setTextCursor() is not virtual in QPlainTextEdit, so the cast makes the base class version
    // run, as it does for a caller that knows only the base type. The rectangle must end on this
    // way too.
    static_cast<QPlainTextEdit *>(m_widget.get())->setTextCursor(found);
    QVERIFY(!m_widget->blockSelectionActive());
    QCOMPARE(TestLib::markedText(m_widget->textCursor()), QString("abc\nab|c|"));
    m_widget->copy();
    QCOMPARE(QApplication::clipboard()->text(), QString("c"));
}

// After a cut the rectangle stays active with its two edges on the same column, ready for typing
// at the place where the text was.
void tst_BlockSelection::cutLeavesZeroWidthRectangle()
{
    bind("a|bcd\nabcd");
    QTest::keyClick(m_widget.get(), Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(m_widget.get(), Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier);
    m_widget->cut();
    QCOMPARE(QApplication::clipboard()->text(), QString("b\nb"));
    QCOMPARE(m_widget->toPlainText(), QString("acd\nacd"));
    QVERIFY(m_widget->blockSelectionActive());
    QCOMPARE(m_widget->verticalBlockSelectionFirstColumn(), 1);
    QCOMPARE(m_widget->verticalBlockSelectionLastColumn(), 1);

    // A zero-width rectangle copies nothing.
    QApplication::clipboard()->setText("kept");
    // With no width there is nothing to copy, and the earlier clipboard content must not be
    // replaced by empty lines.
    m_widget->copy();
    QCOMPARE(QApplication::clipboard()->text(), QString("kept"));

    // One step brings back both lines and ends the mode; a first column of -1 stands for no
    // rectangle.
    m_widget->undo();
    QVERIFY(!m_widget->blockSelectionActive());
    QCOMPARE(m_widget->verticalBlockSelectionFirstColumn(), -1);
    QCOMPARE(m_widget->toPlainText(), QString("abcd\nabcd"));
}

// Tells which clipboard form is used and which lines are indented anew. The line "    w" sets the
// indentation of 4 that pasted lines are expected to take over.
void tst_BlockSelection::pasteAtLineStart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plainText");
    QTest::addColumn<QVariant>("blockText");
    QTest::addColumn<QString>("expected");

    QTest::newRow("block-text-at-line-start-is-reindented")
            << "    w\n|    z" << "x\ny\n" << QVariant(QByteArray("x\ny\n"))
            << "    w\n    x\n    y\n|    z";
    // Within a line the block text is passed over and the plain text inserted, which is why the
    // two forms differ in this row.
    QTest::newRow("plain-text-inside-a-line")
            << "    w\n    a|b" << "PLAIN" << QVariant(QByteArray("BLOCK\n"))
            << "    w\n    aPLAIN|b";
    QTest::newRow("lines-at-line-start-lose-blanks-and-are-reindented")
            << "    w\n  |" << "x\ny" << QVariant()
            << "    w\n    x\n    y|";
    // The first line continues the existing one and is not indented. The next follows "ax", which
    // has no indentation, so "y" starts at column 0.
    QTest::newRow("lines-inside-a-line-reindent-from-the-next")
            << "    w\na|b" << "x\ny" << QVariant() << "    w\nax\ny|b";
    QTest::newRow("line-with-break-in-leading-blanks-goes-above")
            << "    w\n  |  z" << "x\n" << QVariant() << "    w\n    x\n|    z";
    // An empty block text that is present still counts: nothing is inserted, and the plain "x"
    // does not step in for it.
    QTest::newRow("empty-block-text-inserts-nothing")
            << "    w\n|    z" << "x" << QVariant(QByteArray())
            << "    w\n|    z";
}

void tst_BlockSelection::pasteAtLineStart()
{
    QFETCH(QString, text);
    QFETCH(QString, plainText);
    QFETCH(QVariant, blockText);
    QFETCH(QString, expected);

    bind(text);
    TypingSettings typing;
    // The expected indentation depends on this setting, so the test turns it on itself instead of
    // relying on a default.
    typing.autoIndent = true;
    m_widget->setTypingSettings(typing);
    // Allocated on the heap because the clipboard takes ownership in setMimeData().
    auto data = new QMimeData;
    data->setText(plainText);
    if (blockText.isValid())
        data->setData(blockTextType, blockText.toByteArray());
    QApplication::clipboard()->setMimeData(data);
    m_widget->paste();
    QCOMPARE(TestLib::markedText(m_widget->textCursor()), expected);
}

void tst_BlockSelection::urlDragsAreIgnored()
{
    bind("a|b");
    QMimeData files;
    // The file need not exist, since the drag carries just its address. The event keeps a pointer
    // to the data and does not own it, so the data must outlive the event.
    files.setUrls({QUrl::fromLocalFile(m_dir.filePath("x.txt"))});
    QDragEnterEvent fileDrag(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton,
                             Qt::NoModifier);
    // Drag events of a scroll area arrive at its viewport, not at the outer widget. Leaving the
    // event unaccepted lets a parent deal with dropped files.
    QApplication::sendEvent(m_widget->viewport(), &fileDrag);
    QVERIFY(!fileDrag.isAccepted());

    QMimeData text;
    text.setText("dropped");
    QDragEnterEvent textDrag(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton,
                             Qt::NoModifier);
    // The counterpart: the same event with text must be accepted, so the refusal above is due to
    // the URLs.
    QApplication::sendEvent(m_widget->viewport(), &textDrag);
    QVERIFY(textDrag.isAccepted());
}

void tst_BlockSelection::circularPasteWithSeveralEntriesOffersList()
{
    bind("a|b");
    QApplication::clipboard()->setText("another");
    // Leaves open whether the new text has entered the history already or enters it with the call
    // below; the total of 2 afterwards is what counts.
    QVERIFY(Internal::CircularClipboard::instance()->size() >= 1);
    m_widget->circularPaste();
    QCOMPARE(Internal::CircularClipboard::instance()->size(), 2);
    // With two entries a list is offered for choosing, so the document must be unchanged when the
    // call returns.
    QCOMPARE(m_widget->toPlainText(), QString("ab"));
}

// An empty string stands for a separator. "copy" is missing from the list because the test
// disables that action, and the last group depends on the codec of the document.
void tst_BlockSelection::contextMenuEntries_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<bool>("withBom");
    QTest::addColumn<QStringList>("expected");

    const QStringList clipboard{"", "cut", "paste", "circular"};
    QTest::newRow("utf-8") << QByteArray("UTF-8") << false
                           << clipboard + QStringList{"", "Add UTF-8 BOM on Save"};
    // The entry names what the next save would do differently, so its wording flips once the
    // document has the mark. Latin-1 has no such mark and gets neither the entry nor its
    // separator.
    QTest::newRow("utf-8-with-bom") << QByteArray("UTF-8") << true
                                    << clipboard + QStringList{"", "Delete UTF-8 BOM on Save"};
    QTest::newRow("latin-1") << QByteArray("ISO-8859-1") << false << clipboard;
}

// Disabled actions stay out of the menu.
void tst_BlockSelection::contextMenuEntries()
{
    QFETCH(QByteArray, codec);
    QFETCH(bool, withBom);
    QFETCH(QStringList, expected);

    // Declared before the actions, so it is destroyed after them.
    Core::ActionManager actionManager;
    QAction cut("cut");
    QAction copy("copy");
    copy.setEnabled(false);
    QAction paste("paste");
    QAction circular("circular");
    // Its own text, "bom", is not what the rows expect: the wording in the menu must come from the
    // state of the document.
    QAction bom("bom");
    Core::ActionManager::registerAction(&cut, "Vortane.Cut");
    Core::ActionManager::registerAction(&copy, "Vortane.Copy");
    Core::ActionManager::registerAction(&paste, "Vortane.Paste");
    Core::ActionManager::registerAction(&circular, "TextEditor.CircularPaste");
    Core::ActionManager::registerAction(&bom, "TextEditor.SwitchUtf8bom");
    Core::ActionManager::setContext(Core::Context(Core::Id("Global Context")));

    bind("a|b");
    m_widget->textDocument()->setCodec(QTextCodec::codecForName(codec));
    // A new document starts without the mark, so switching once turns it on.
    if (withBom)
        m_widget->textDocument()->switchUtf8Bom();
    QMenu menu;
    m_widget->appendStandardContextMenuActions(&menu);
    QStringList texts;
    for (const QAction *action : menu.actions())
        texts.append(action->isSeparator() ? QString() : action->text());
    QCOMPARE(texts, expected);
}

QTEST_MAIN(tst_BlockSelection)

#include "tst_blockselection.moc"

/*
 * Drives a real TextEditorWidget through its public interface, through events sent to it and
 * through its base class QPlainTextEdit, then checks what it stores and what it paints. Qt Test
 * calls initTestCase() first, which supplies the settings that documents need, so nothing may
 * create a document earlier. Tests with a _data() function run once per row of its table. The
 * tests build their own widget and document, but share the temporary directory, the plugin
 * manager's settings and the application's palette, so whoever changes those puts them back. Small
 * subclasses and helpers in the anonymous namespaces count calls, build selections or stand in for
 * a language's highlighter and links.
 */
#include <testlib/paintcounter.h>

#include <texteditor/autocompleter.h>
#include <texteditor/behaviorsettings.h>
#include <texteditor/completionsettings.h>
#include <texteditor/displaysettings.h>
#include <texteditor/fontsettings.h>
#include <texteditor/marginsettings.h>
#include <texteditor/simplecodestylepreferences.h>
#include <texteditor/syntaxhighlighter.h>
#include <texteditor/textstyles.h>
#include <texteditor/tabsettings.h>
#include <texteditor/textdocument.h>
#include <texteditor/textblockuserdata.h>
#include <texteditor/textdocumentlayout.h>
#include <texteditor/texteditorsettings.h>
#include <texteditor/texteditorwidget.h>
#include <texteditor/typingsettings.h>

#include <extensionsystem/pluginmanager.h>

#include <QApplication>
#include <QFile>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace TextEditor;

namespace {

// Lines count from 1 while blocks count from 0, so block n holds "line n+1". The final line break
// leaves an empty last block: a count of 3 gives four blocks.
QString numberedLines(int count)
{
    QString text;
    for (int i = 1; i <= count; ++i)
        text += QString("line %1\n").arg(i);
    return text;
}

// Counts how often the font settings are applied.
class CountingWidget : public TextEditorWidget
{
public:
    void applyFontSettings() override
    {
        // Counted before the base class does the work, so calls the widget makes by itself through
        // the virtual function are counted as well as direct ones.
        ++applied;
        TextEditorWidget::applyFontSettings();
    }
    int applied = 0;
};

// Binds the widget and shows it at a size that scrolls 100 lines.
bool showBound(TextEditorWidget *widget, const TextDocumentPtr &document)
{
    // The result is false if the window isn't exposed in time, so callers wrap the call in QVERIFY
    // instead of dropping the result.
    widget->setTextDocument(document);
    widget->resize(300, 200);
    widget->show();
    return QTest::qWaitForWindowExposed(widget);
}

// Positions are offsets into the whole document and the character at "to" is left out: 0 to 3 in
// "abc def" selects "abc". The yellow background is what later tests search for, both in grabbed
// pictures and in the edit's selections.
QTextEdit::ExtraSelection selectionOf(QTextDocument *document, int from, int to)
{
    QTextEdit::ExtraSelection selection;
    selection.cursor = QTextCursor(document);
    selection.cursor.setPosition(from);
    selection.cursor.setPosition(to, QTextCursor::KeepAnchor);
    selection.format.setBackground(Qt::yellow);
    return selection;
}

} // namespace

class tst_TextEditorWidget : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these private slots in the order declared. A slot ending in _data isn't a test
    // itself but fills the table for the slot of the same name without the suffix.
    void initTestCase();

    void foreignLayoutAssertsWithoutCrash();
    void emptyOnEmptyExtraSelectionsIsNoOp();
    void extraSelectionKinds_data();
    void extraSelectionKinds();
    void extraSelectionTooltip();
    void selectionsOutOfViewLayNothingOut();
    void wideningKeepsUnwrappedLayouts_data();
    void wideningKeepsUnwrappedLayouts();
    void firstShowLooksAsLaidOutForItsWidth();
    void snippetSelectionsClaimEscape();
    void fontChangeWhileHiddenAppliesOnceOnShow();
    void tabStopsFollowTabSize();
    void reloadRestoresStateOnlyOnSuccess_data();
    void reloadRestoresStateOnlyOnSuccess();
    void unfocusedSplitKeepsItsView_data();
    void unfocusedSplitKeepsItsView();
    void stateRoundTrip();
    void ifdefedOutBlocks();
    void ifdefedOutRangesFarApart();
    void ifdefedOutBlocksCarryBraceDepth();
    void tooltipRules_data();
    void tooltipRules();
    void completionSettingsReachAutoCompleter_data();
    void completionSettingsReachAutoCompleter();
    void visualizedWhitespace();
    void paletteFollowsFontSettings();
    void extraAreaFollowsFontSize();
    void sameAutoCompleterStays();
    void globalSettingsReachWidget();
    void bindingSetsUpView();
    void quickFixLeavesSnippetMode();
    void reloadKeepsFoldsOutOfView();
    void settingsRepaintMargin_data();
    void settingsRepaintMargin();
    void selectionChangeDropsLinkHighlight_data();
    void selectionChangeDropsLinkHighlight();
    void readOnlyStaysSelectable();

private:
    // Declared before the plugin manager, so it is destroyed after it: the directory holding the
    // settings file is still there while the manager goes away.
    QTemporaryDir m_dir;
    // Documents read the default codec from the settings.
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
};

void tst_TextEditorWidget::initTestCase()
{
    // Has to come before anything asks for a standard path, because test mode moves the writable
    // locations away from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // The manager is made first and then given its settings. They lie in a new directory, so the
    // run starts from default values. globalSettingsReachWidget() gets the same object back
    // through PluginManager::settings().
    m_pluginManager.reset(new ExtensionSystem::PluginManager);
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
}

void tst_TextEditorWidget::foreignLayoutAssertsWithoutCrash()
{
    TextDocumentPtr document(new TextDocument);
    QTextDocument *doc = document->document();
    // Replaces the layout the document came with by Qt's plain one, so the widget finds a layout
    // of a type it doesn't expect.
    doc->setDocumentLayout(new QPlainTextDocumentLayout(doc));
    document->setPlainText("int a;\nint b;\n");

    TextEditorWidget widget;
    // This does more than silence the message: Qt Test fails the test if an expected message
    // doesn't come. One call covers one message, so it is repeated before the next step that
    // asserts.
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression("^SOFT ASSERT: \"documentLayout\" in file "));
    widget.setTextDocument(document);
    // The assert is soft: binding still goes through and the edit shows the given document.
    QCOMPARE(widget.document(), doc);

    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression("^SOFT ASSERT: \"documentLayout\" in file "));
    widget.setIfdefedOutBlocks({BlockRange{0, 5}});

    widget.resize(300, 200);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // The text ends with a line break, so the end is an empty third line and the typed "x" lands
    // there.
    widget.moveCursor(QTextCursor::End);
    QTest::keyClicks(&widget, "x");
    QCOMPARE(document->plainText(), QString("int a;\nint b;\nx"));
    // Grabbing runs the paint code, which must cope with the foreign layout too.
    QVERIFY(!widget.viewport()->grab().isNull());
}

void tst_TextEditorWidget::emptyOnEmptyExtraSelectionsIsNoOp()
{
    TextEditorWidget widget;
    widget.setTextDocument(TextDocumentPtr(new TextDocument));
    widget.setPlainText("abc def");
    QTextDocument *doc = widget.document();
    const auto selection = selectionOf(doc, 0, 3);

    widget.setExtraSelections(TextEditorWidget::OtherSelection, {selection});
    // The qualified call reads what the base edit was given. The widget's own
    // extraSelections(kind) reads the list it keeps for one kind, and the two can differ.
    QCOMPARE(widget.QPlainTextEdit::extraSelections().size(), 1);

    // An empty list for a kind that holds nothing sends nothing to the edit,
    // so what the edit shows stays as it is.
    widget.QPlainTextEdit::setExtraSelections({});
    // The edit was emptied behind the widget's back just above. Had this call passed the lists on
    // again, the selection still kept for OtherSelection would reappear in the edit.
    widget.setExtraSelections(TextEditorWidget::CodeWarningsSelection, {});
    QVERIFY(widget.QPlainTextEdit::extraSelections().isEmpty());
    QVERIFY(widget.extraSelections(TextEditorWidget::CodeWarningsSelection).isEmpty());

    // An empty list for a kind that holds one replaces it.
    widget.setExtraSelections(TextEditorWidget::CodeWarningsSelection, {selection});
    // One selection for the warnings plus the one still kept for OtherSelection. It counts again
    // although the edit had been emptied, because all the lists are put together anew.
    QCOMPARE(widget.QPlainTextEdit::extraSelections().size(), 2);
    widget.setExtraSelections(TextEditorWidget::OtherSelection, {});
    QCOMPARE(widget.QPlainTextEdit::extraSelections().size(), 1);
    QVERIFY(widget.extraSelections(TextEditorWidget::OtherSelection).isEmpty());
}

void tst_TextEditorWidget::extraSelectionKinds_data()
{
    QTest::addColumn<Core::Id>("kind");
    // Tells whether the kind's list is passed on to the base edit. The two kinds with false are
    // kept by the widget but don't show up among the edit's selections.
    QTest::addColumn<bool>("reachesEdit");

    QTest::newRow("CodeSemantics") << TextEditorWidget::CodeSemanticsSelection << false;
    QTest::newRow("SnippetPlaceHolder") << TextEditorWidget::SnippetPlaceHolderSelection << false;
    QTest::newRow("CodeWarnings") << TextEditorWidget::CodeWarningsSelection << true;
    QTest::newRow("CurrentLine") << TextEditorWidget::CurrentLineSelection << true;
    QTest::newRow("ParenthesesMatching") << TextEditorWidget::ParenthesesMatchingSelection << true;
    QTest::newRow("Other") << TextEditorWidget::OtherSelection << true;
    QTest::newRow("UnusedSymbol") << TextEditorWidget::UnusedSymbolSelection << true;
    QTest::newRow("UndefinedSymbol") << TextEditorWidget::UndefinedSymbolSelection << true;
    QTest::newRow("ObjC") << TextEditorWidget::ObjCSelection << true;
    QTest::newRow("DebuggerException") << TextEditorWidget::DebuggerExceptionSelection << true;
}

void tst_TextEditorWidget::extraSelectionKinds()
{
    QFETCH(Core::Id, kind);
    QFETCH(bool, reachesEdit);

    TextEditorWidget widget;
    widget.setTextDocument(TextDocumentPtr(new TextDocument));
    widget.setPlainText("abc def");
    QTextDocument *doc = widget.document();

    widget.setExtraSelections(kind, {selectionOf(doc, 0, 3), selectionOf(doc, 4, 7)});
    // The widget keeps both selections for its kind whether or not the edit gets them.
    QCOMPARE(widget.extraSelections(kind).size(), 2);
    QCOMPARE(widget.QPlainTextEdit::extraSelections().size(), reachesEdit ? 2 : 0);

    // The edit gets the lists of all kinds but the overlays' whenever one changes.
    const Core::Id other = kind == TextEditorWidget::CodeWarningsSelection
            ? TextEditorWidget::OtherSelection : TextEditorWidget::CodeWarningsSelection;
    // The second kind is chosen to differ from the one under test, since setting the same kind
    // again would replace its list instead of adding to it.
    widget.setExtraSelections(other, {selectionOf(doc, 1, 2)});
    // With two selections under test and one of the other kind, the edit holds 2 + 1 = 3, or just
    // the 1 if the tested kind doesn't reach it.
    QCOMPARE(widget.QPlainTextEdit::extraSelections().size(), reachesEdit ? 3 : 1);
}

void tst_TextEditorWidget::extraSelectionTooltip()
{
    TextEditorWidget widget;
    widget.setTextDocument(TextDocumentPtr(new TextDocument));
    widget.setPlainText("abc def");
    QTextDocument *doc = widget.document();
    // Covers the whole text without a tooltip, so a lookup has to pass over it and go on to the
    // warning that lies on the same characters.
    auto plain = selectionOf(doc, 0, 7);
    auto warning = selectionOf(doc, 4, 7);
    warning.format.setToolTip("unused");
    widget.setExtraSelections(TextEditorWidget::OtherSelection, {plain});
    widget.setExtraSelections(TextEditorWidget::CodeWarningsSelection, {warning});

    QCOMPARE(widget.extraSelectionTooltip(2), QString());
    QCOMPARE(widget.extraSelectionTooltip(4), QString("unused"));
    // Position 7 is the end of the selection from 4 to 7, and the end still counts as a hit.
    // Position 2 lies just in the plain selection and gives an empty string.
    QCOMPARE(widget.extraSelectionTooltip(7), QString("unused"));
}

static bool escapeOverrideAccepted(TextEditorWidget *widget)
{
    // Qt sends this event before it treats a key as a shortcut. A widget that accepts it gets the
    // key press itself.
    QKeyEvent event(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier);
    // A new event starts out accepted. Without this reset the function would return true even if
    // no handler had touched the event.
    event.ignore();
    QCoreApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

static bool inSnippetMode(TextEditorWidget *widget)
{
    bool active = false;
    // The method is found by name and writes its answer through the pointer. Widget and caller
    // share a thread, so the call is direct and the value is there on return. If the method can't
    // be found, "active" stays false.
    QMetaObject::invokeMethod(widget, "inSnippetMode", Q_ARG(bool *, &active));
    return active;
}

// A big file's thousands of diagnostics: the lines out of view are laid out
// only when they come into view, and then show their selection.
void tst_TextEditorWidget::selectionsOutOfViewLayNothingOut()
{
    TextDocumentPtr document(new TextDocument);
    QStringList lines;
    for (int i = 0; i < 3000; ++i)
        lines << QString("line %1").arg(i);
    document->setPlainText(lines.join('\n'));
    TextEditorWidget widget;
    widget.setTextDocument(document);
    widget.resize(400, 300);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTextDocument *doc = widget.document();
    // A block whose layout has no lines hasn't been laid out. Asking for layout() alone doesn't
    // lay the block out, so counting doesn't change what is counted.
    const auto laidOut = [doc] {
        int count = 0;
        for (QTextBlock block = doc->firstBlock(); block.isValid(); block = block.next())
            count += block.layout()->lineCount() > 0;
        return count;
    };
    const int shown = laidOut();
    // Guards the rest of the test: had showing the window laid out all 3000 lines, the comparison
    // with this count further down would prove nothing.
    QVERIFY(shown < 100);

    QList<QTextEdit::ExtraSelection> selections;
    {
        // Setting a text cursor's position can lay out the block it lands in, because the cursor
        // remembers its horizontal place. That would spoil the count, so the scope covers the
        // whole loop and ends with the inner braces.
        const TextDocumentLayout::NoLayoutScope noLayout(doc);
        // Every second block gets a selection over its first four characters, the word "line".
        // That makes 1500 selections, and the one at index i lies in block 2 * i.
        for (int i = 0; i < 3000; i += 2) {
            const QTextBlock block = doc->findBlockByNumber(i);
            selections << selectionOf(doc, block.position(), block.position() + 4);
        }
    }
    widget.setExtraSelections(TextEditorWidget::CodeWarningsSelection, selections);
    QCOMPARE(widget.QPlainTextEdit::extraSelections().size(), 1500);
    QCOMPARE(laidOut(), shown);
    // Looks for a pixel of exactly the selection's yellow along the middle of the block's line,
    // starting two pixels right of its left edge. One hit is enough, as the letters cover part of
    // the background. This works just for blocks inside the viewport.
    const auto painted = [&widget, doc](int blockNumber) {
        const QImage picture = widget.viewport()->grab().toImage();
        const QRect line = widget.cursorRect(QTextCursor(doc->findBlockByNumber(blockNumber)));
        for (int x = line.left() + 2; x < line.left() + 20; ++x) {
            if (picture.pixelColor(x, line.center().y()) == QColor(Qt::yellow))
                return true;
        }
        return false;
    };
    // The lines in view show theirs at once; a line whose selection goes is
    // repainted without it.
    QVERIFY(painted(2));
    // Index 1 is the selection of block 2, so that line must lose its yellow while block 4, now at
    // index 1, keeps it.
    selections.removeAt(1);
    widget.setExtraSelections(TextEditorWidget::CodeWarningsSelection, selections);
    QVERIFY(!painted(2));
    QVERIFY(painted(4));

    // Scrolled there, the line is laid out and its selection painted.
    widget.setTextCursor(QTextCursor(doc->findBlockByNumber(2500)));
    // Brings block 2500 into view. Until then it was far outside the viewport and had no layout.
    widget.centerCursor();
    QVERIFY(painted(2500));
    QCOMPARE(doc->findBlockByNumber(2500).layout()->lineCount(), 1);
}

void tst_TextEditorWidget::wideningKeepsUnwrappedLayouts_data()
{
    QTest::addColumn<bool>("wrapping");
    QTest::addColumn<int>("newWidth");
    // Whether the layout of a block far out of view survives the resize. It does just when the
    // view gets wider and lines don't wrap. Getting narrower, or any new width with wrapping on,
    // drops it.
    QTest::addColumn<bool>("kept");

    QTest::newRow("wider, no wrapping") << false << 500 << true;
    QTest::newRow("narrower, no wrapping") << false << 200 << false;
    QTest::newRow("wider, wrapping") << true << 500 << false;
}

void tst_TextEditorWidget::wideningKeepsUnwrappedLayouts()
{
    QFETCH(bool, wrapping);
    QFETCH(int, newWidth);
    QFETCH(bool, kept);

    TextDocumentPtr document(new TextDocument);
    document->setPlainText(numberedLines(3000));
    TextEditorWidget widget;
    widget.setTextDocument(document);
    DisplaySettings settings = widget.displaySettings();
    settings.m_textWrapping = wrapping;
    widget.setDisplaySettings(settings);
    widget.resize(300, 200);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // Laid out again for the width shown.
    settings.m_textWrapping = !wrapping;
    // Switching wrapping over and back ends at the row's own value but throws the layouts away on
    // the way. The block checked below thus starts from the same state in all the rows.
    widget.setDisplaySettings(settings);
    settings.m_textWrapping = wrapping;
    widget.setDisplaySettings(settings);

    QTextDocument *doc = widget.document();
    const QTextBlock farBlock = doc->findBlockByNumber(2500);
    // Called for its side effect: asking for the rectangle lays the block out. Block 2500 is out
    // of view, so painting wouldn't do it.
    doc->documentLayout()->blockBoundingRect(farBlock);
    QCOMPARE(farBlock.layout()->lineCount(), 1);

    widget.resize(newWidth, 200);
    QCoreApplication::processEvents();
    // The resize alone decides this result, since nothing has asked for the far block in between.
    QCOMPARE(farBlock.layout()->lineCount() > 0, kept);
    QCOMPARE(widget.horizontalScrollBar()->maximum(), 0);

    // What is shown is what a layout made for the new width shows.
    const QImage before = widget.viewport()->grab().toImage();
    settings.m_textWrapping = !wrapping;
    widget.setDisplaySettings(settings);
    settings.m_textWrapping = wrapping;
    widget.setDisplaySettings(settings);
    // Shows that switching wrapping really dropped the layouts. Otherwise the second picture might
    // be painted from the old ones and match for no good reason.
    QCOMPARE(farBlock.layout()->lineCount(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(widget.viewport()->grab().toImage(), before);
}

void tst_TextEditorWidget::firstShowLooksAsLaidOutForItsWidth()
{
    // As a file opens: the view is made, then its document is read.
    TextDocumentPtr document(new TextDocument);
    TextEditorWidget widget;
    widget.setTextDocument(document);
    // An empty line, a tab and 200 letters "w" bring in the things a layout made too early could
    // get wrong: line height, tab stops and the width of the longest line.
    document->setPlainText(QString("\n\tint longer = 1; // %1\nx\n").arg(QString(200, 'w')));
    widget.resize(300, 200);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    const QImage shown = widget.viewport()->grab().toImage();
    const int scrollRange = widget.horizontalScrollBar()->maximum();
    // The long line must reach beyond the 300 pixel wide view. This also shows that lines aren't
    // wrapped at this point, which the switch below relies on.
    QVERIFY(scrollRange > 0);
    // The widget's font and the document's default font are set separately, and both have to be
    // the one of the scheme's text format.
    const QFont editorFont = document->fontSettings().toTextCharFormat(C_TEXT).font();
    QCOMPARE(widget.font().toString(), editorFont.toString());
    QCOMPARE(widget.document()->defaultFont().toString(), editorFont.toString());

    // Wrapping goes on and off again, back to the state of the first show but with new layouts.
    // Picture and scroll range must be what the first show gave.
    DisplaySettings settings = widget.displaySettings();
    settings.m_textWrapping = true;
    widget.setDisplaySettings(settings);
    settings.m_textWrapping = false;
    widget.setDisplaySettings(settings);
    QCoreApplication::processEvents();
    QCOMPARE(widget.viewport()->grab().toImage(), shown);
    QCOMPARE(widget.horizontalScrollBar()->maximum(), scrollRange);
}

void tst_TextEditorWidget::snippetSelectionsClaimEscape()
{
    TextEditorWidget widget;
    widget.setTextDocument(TextDocumentPtr(new TextDocument));
    widget.setPlainText("name = name;");
    QVERIFY(!inSnippetMode(&widget));
    QVERIFY(!escapeOverrideAccepted(&widget));

    // The two placeholders are the words "name" at positions 0 to 4 and 7 to 11. Setting them is
    // all it takes to enter snippet mode.
    widget.setExtraSelections(TextEditorWidget::SnippetPlaceHolderSelection,
                              {selectionOf(widget.document(), 0, 4),
                               selectionOf(widget.document(), 7, 11)});
    QVERIFY(inSnippetMode(&widget));
    QVERIFY(escapeOverrideAccepted(&widget));

    // An empty list ends the mode, and Escape is free again for whatever else uses it as a
    // shortcut.
    widget.setExtraSelections(TextEditorWidget::SnippetPlaceHolderSelection, {});
    QVERIFY(!inSnippetMode(&widget));
    QVERIFY(!escapeOverrideAccepted(&widget));
}

void tst_TextEditorWidget::fontChangeWhileHiddenAppliesOnceOnShow()
{
    TextDocumentPtr document(new TextDocument);
    CountingWidget widget;
    widget.setTextDocument(document);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    widget.hide();
    // Binding and the first show may have applied the font settings already, so counting starts
    // here.
    widget.applied = 0;

    FontSettings fontSettings = document->fontSettings();
    fontSettings.setFontSize(fontSettings.fontSize() + 5);
    document->setFontSettings(fontSettings);
    // While the widget is hidden, the change is just remembered. The next show carries it out.
    QCOMPARE(widget.applied, 0);

    widget.show();
    QCOMPARE(widget.applied, 1);
    QCOMPARE(widget.font().pointSize(), fontSettings.fontSize());
    // Showing again without a change in between must not apply anything: the first show has used
    // up the pending change.
    widget.hide();
    widget.show();
    QCOMPARE(widget.applied, 1);

    // While shown, a change applies at once.
    fontSettings.setFontSize(fontSettings.fontSize() + 1);
    document->setFontSettings(fontSettings);
    QCOMPARE(widget.applied, 2);
    QCOMPARE(widget.font().pointSize(), fontSettings.fontSize());
}

void tst_TextEditorWidget::tabStopsFollowTabSize()
{
    TextDocumentPtr document(new TextDocument);
    TextEditorWidget widget;
    widget.setTextDocument(document);
    // Called directly, so the font is in place before the tab size changes and doesn't depend on
    // the widget being shown.
    widget.applyFontSettings();

    TabSettings tabSettings = document->tabSettings();
    tabSettings.tabSize = 3;
    document->setTabSettings(tabSettings);
    // The distance is the width of a space in the widget's font times the tab size: with a space 7
    // pixels wide and a tab size of 3, it is 21 pixels.
    const qreal space = QFontMetricsF(widget.font()).horizontalAdvance(QLatin1Char(' '));
    QCOMPARE(widget.document()->defaultTextOption().tabStopDistance(), space * 3);
}

void tst_TextEditorWidget::reloadRestoresStateOnlyOnSuccess_data()
{
    QTest::addColumn<bool>("fileStays");
    QTest::addColumn<int>("expectedLine");

    QTest::newRow("success") << true << 40;
    QTest::newRow("failure") << false << 1;
}

void tst_TextEditorWidget::reloadRestoresStateOnlyOnSuccess()
{
    QFETCH(bool, fileStays);
    QFETCH(int, expectedLine);

    // The row's name is part of the file name, so the two rows don't share a file.
    const QString fileName = m_dir.filePath(QString("reload-%1.txt").arg(QTest::currentDataTag()));
    {
        // The inner braces close the file and so write it out before the document opens it.
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(numberedLines(100).toUtf8());
    }
    TextDocumentPtr document(new TextDocument);
    QString error;
    QCOMPARE(document->open(&error, fileName, fileName), Core::IDocument::OpenResult::Opened);
    TextEditorWidget widget;
    QVERIFY(showBound(&widget, document));
    // The line counts from 1 and the column from 0, which is why the checks at the end add 1 to
    // the block number but compare the column as it is.
    widget.gotoLine(40, 2);

    // Whatever moves the cursor during the reload: only a successful one puts it back.
    connect(document.data(), &Core::IDocument::aboutToReload, &widget,
            [&widget] { widget.moveCursor(QTextCursor::Start); });
    widget.setExtraSelections(TextEditorWidget::CodeWarningsSelection,
                              {selectionOf(widget.document(), 0, 4)});
    if (!fileStays)
        QVERIFY(QFile::remove(fileName));
    // With the file removed, the reload has nothing to read and returns false.
    QCOMPARE(document->reload(&error), fileStays);
    // Selections of the old text go with it, whether or not the new one came.
    QVERIFY(widget.extraSelections(TextEditorWidget::CodeWarningsSelection).isEmpty());
    // The edit may still hold selections of other kinds, such as the current line's. The loop
    // therefore looks for the yellow of the old selection instead of expecting an empty list.
    for (const QTextEdit::ExtraSelection &shown : widget.QPlainTextEdit::extraSelections())
        QVERIFY(shown.format.background() != QBrush(Qt::yellow));
    QCOMPARE(widget.textCursor().blockNumber() + 1, expectedLine);
    QCOMPARE(widget.textCursor().positionInBlock(), fileStays ? 2 : 0);
}

void tst_TextEditorWidget::unfocusedSplitKeepsItsView_data()
{
    QTest::addColumn<int>("editLine");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<int>("removeLines");
    // The text expected at the top of the unfocused view after the edit. It is the same in all the
    // rows, whichever way the block numbers move.
    QTest::addColumn<QString>("firstVisible");

    QTest::newRow("insert-above") << 2 << "new\nnew\nnew\n" << 0 << "line 101";
    QTest::newRow("remove-above") << 2 << "" << 3 << "line 101";
    QTest::newRow("insert-below") << 150 << "new\nnew\n" << 0 << "line 101";
}

void tst_TextEditorWidget::unfocusedSplitKeepsItsView()
{
    QFETCH(int, editLine);
    QFETCH(QString, insert);
    QFETCH(int, removeLines);
    QFETCH(QString, firstVisible);

    TextDocumentPtr document(new TextDocument);
    document->setPlainText(numberedLines(300));
    // Two splits of an open file: the other one was bound after the text was there.
    QWidget window;
    // The layout makes both editors children of the window, which deletes them when it goes out of
    // scope.
    auto layout = new QVBoxLayout(&window);
    auto focused = new TextEditorWidget;
    focused->setTextDocument(document);
    auto otherWidget = new TextEditorWidget;
    otherWidget->setTextDocument(document);
    layout->addWidget(focused);
    layout->addWidget(otherWidget);
    window.resize(300, 400);
    window.show();
    // A widget has focus just while its window is active, so the test waits for that before it
    // tells the two splits apart.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    focused->setFocus();
    TextEditorWidget &other = *otherWidget;
    other.verticalScrollBar()->setValue(100);
    QCOMPARE(other.cursorForPosition(QPoint(1, 1)).block().text(), QString("line 101"));
    QVERIFY(!other.hasFocus());

    // A copy of the editor's cursor: the edit changes the shared document directly, without keys
    // or the focused view's own cursor.
    QTextCursor cursor = focused->textCursor();
    cursor.setPosition(document->document()->findBlockByNumber(editLine - 1).position());
    if (removeLines) {
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, removeLines);
        cursor.removeSelectedText();
    } else {
        cursor.insertText(insert);
    }
    QCOMPARE(other.cursorForPosition(QPoint(1, 1)).block().text(), firstVisible);
}

void tst_TextEditorWidget::stateRoundTrip()
{
    TextDocumentPtr document(new TextDocument);
    document->setPlainText(numberedLines(200));
    TextEditorWidget widget;
    QVERIFY(showBound(&widget, document));
    widget.gotoLine(120, 3);
    // Set after gotoLine(), which scrolls to show the cursor. Scroll value and cursor are saved as
    // separate parts of the state.
    widget.verticalScrollBar()->setValue(90);
    const QByteArray state = widget.saveState();

    // Moves the cursor and, with it, the view away, so that the values checked below must come
    // from restoreState().
    widget.gotoLine(5, 0);
    QVERIFY(widget.restoreState(state));
    QCOMPARE(widget.textCursor().blockNumber(), 119);
    QCOMPARE(widget.textCursor().positionInBlock(), 3);
    QCOMPARE(widget.verticalScrollBar()->value(), 90);
    // An empty state is refused by returning false.
    QVERIFY(!widget.restoreState(QByteArray()));
}

void tst_TextEditorWidget::ifdefedOutBlocks()
{
    TextDocumentPtr document(new TextDocument);
    // Each letter and its line break take two positions, so block n starts at 2 * n: "b" at 2, "c"
    // at 4, "d" at 6 and "e" at 8.
    document->setPlainText("a\nb\nc\nd\ne");
    TextEditorWidget widget;
    widget.setTextDocument(document);
    QTextDocument *doc = widget.document();

    // Lines "b" and "c" (positions 2 to 5), then "e" to the end.
    widget.setIfdefedOutBlocks({BlockRange{2, 5}, BlockRange{8, 0}});
    QList<bool> marked;
    for (QTextBlock block = doc->firstBlock(); block.isValid(); block = block.next())
        marked << TextDocumentLayout::ifdefedOut(block);
    // "d" at 6 and 7 lies between the two ranges and stays unmarked. A range whose end is 0 runs
    // to the end of the document.
    QCOMPARE(marked, QList<bool>({false, true, true, false, true}));

    // Reads the marks from the document's blocks, not from a widget. That is where they are kept,
    // and why a second view can see and clear them.
    const auto markedNow = [doc] {
        QList<bool> marked;
        for (QTextBlock block = doc->firstBlock(); block.isValid(); block = block.next())
            marked << TextDocumentLayout::ifdefedOut(block);
        return marked;
    };
    // Fewer ranges: the blocks they no longer hold are cleared.
    widget.setIfdefedOutBlocks({BlockRange{2, 3}});
    QCOMPARE(markedNow(), QList<bool>({false, true, false, false, false}));

    widget.setIfdefedOutBlocks({});
    // An empty list clears the marks that are left. It doesn't mean "no change".
    QCOMPARE(markedNow(), QList<bool>({false, false, false, false, false}));

    // A range to the end, alone.
    widget.setIfdefedOutBlocks({BlockRange{6, 0}});
    QCOMPARE(markedNow(), QList<bool>({false, false, false, true, true}));

    // A second view of the document sees what the first one marked.
    widget.setIfdefedOutBlocks({BlockRange{4, 5}});
    TextEditorWidget other;
    other.setTextDocument(document);
    other.setIfdefedOutBlocks({BlockRange{8, 0}});
    // The first view marked "c" at 4 to 5. The second one's list doesn't contain it, so the mark
    // is gone: a new list replaces all marks, whichever view set them.
    QCOMPARE(markedNow(), QList<bool>({false, false, false, false, true}));
}

// Ranges far apart in a document with nothing marked yet, one starting in
// the middle of a line.
void tst_TextEditorWidget::ifdefedOutRangesFarApart()
{
    // "l000" to "l199" have four characters each, and the line break makes five, so block n starts
    // at 5 * n.
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines.append(QString("l%1").arg(i, 3, 10, QLatin1Char('0')));
    TextDocumentPtr document(new TextDocument);
    document->setPlainText(lines.join('\n'));
    TextEditorWidget widget;
    widget.setTextDocument(document);

    // Each line takes five positions.
    widget.setIfdefedOutBlocks({BlockRange{10 * 5 + 2, 12 * 5 + 3}, BlockRange{100 * 5, 101 * 5 + 4},
                                BlockRange{150 * 5, 0}});
    QList<int> marked;
    for (QTextBlock block = widget.document()->firstBlock(); block.isValid(); block = block.next()) {
        if (TextDocumentLayout::ifdefedOut(block))
            marked << block.blockNumber();
    }
    // A block is marked if it lies wholly inside a range. The first range is 52 to 63: block 10
    // starts before it at 50 and block 12 ends after it at 64, which leaves block 11 at 55 to 59.
    // The second, 500 to 509, fits blocks 100 and 101 exactly.
    QList<int> expected{11, 100, 101};
    for (int i = 150; i < 200; ++i)
        expected << i;
    QCOMPARE(marked, expected);
}

// Blocks marked and cleared move the brace depth and folding indent of the
// blocks after them by the braces the marked ones no longer count.
void tst_TextEditorWidget::ifdefedOutBlocksCarryBraceDepth()
{
    TextDocumentPtr document(new TextDocument);
    // "{" at 2, an empty line at 4, "}" at 5.
    document->setPlainText("a\n{\n\n}\nb");
    TextEditorWidget widget;
    widget.setTextDocument(document);
    QTextDocument *doc = widget.document();
    const QList<int> depths{0, 1, 1, 0, 0};
    QTextBlock block = doc->firstBlock();
    for (int depth : depths) {
        TextDocumentLayout::setBraceDepth(block, depth);
        TextDocumentLayout::setFoldingIndent(block, depth);
        block = block.next();
    }
    // No highlighter is set here, so the test has to give the blocks their parentheses. They are
    // what tells how far a block changes the depth when it is marked or cleared.
    TextDocumentLayout::setParentheses(doc->findBlockByNumber(1),
                                       {Parenthesis(Parenthesis::Opened, '{', 0)});
    TextDocumentLayout::setParentheses(doc->findBlockByNumber(3),
                                       {Parenthesis(Parenthesis::Closed, '}', 0)});
    // Writes each block as depth/indent, with "#" in front of marked ones, so one string
    // comparison covers the whole document.
    const auto state = [doc] {
        QStringList result;
        for (QTextBlock block = doc->firstBlock(); block.isValid(); block = block.next()) {
            result << QString("%1%2/%3").arg(TextDocumentLayout::ifdefedOut(block) ? "#" : "")
                      .arg(TextDocumentLayout::braceDepth(block))
                      .arg(TextDocumentLayout::foldingIndent(block));
        }
        return result.join(' ');
    };

    // Marked blocks are shown with "#". The range ends at the empty line's
    // position: that line lies in it too.
    widget.setIfdefedOutBlocks({BlockRange{2, 4}});
    // The marked "{" no longer counts, so one is taken from its block and those after it: 0 1 1 0
    // 0 becomes 0 0 0 -1 -1. Depths may go below zero and aren't cut off there.
    QCOMPARE(state(), QString("0/0 #0/0 #0/0 -1/-1 -1/-1"));
    widget.setIfdefedOutBlocks({BlockRange{5, 6}});
    // Two changes meet here. The cleared "{" counts again and adds one from block 1 on, and the
    // newly marked "}" stops counting and adds one from block 3 on: -1 + 1 + 1 = 1 for the last
    // two blocks.
    QCOMPARE(state(), QString("0/0 1/1 1/1 #1/1 1/1"));
    widget.setIfdefedOutBlocks({});
    // With nothing marked, the depths and indents are back at the ones set at the start, so
    // marking and clearing leave no remainder.
    QCOMPARE(state(), QString("0/0 1/1 1/1 0/0 0/0"));
}

void tst_TextEditorWidget::tooltipRules_data()
{
    QTest::addColumn<bool>("constrained");
    // Kept as an int in the table and turned back into a modifier in the test.
    QTest::addColumn<int>("heldModifier");
    QTest::addColumn<bool>("rightOfText");
    QTest::addColumn<bool>("shown");

    QTest::newRow("plain") << false << int(Qt::NoModifier) << false << true;
    QTest::newRow("right-of-text") << false << int(Qt::NoModifier) << true << false;
    QTest::newRow("ctrl-is-for-links") << false << int(Qt::ControlModifier) << false << false;
    // With constrained tooltips, hovering alone shows nothing and Shift has to be held as well.
    // Ctrl keeps a tooltip away even without that setting.
    QTest::newRow("constrained") << true << int(Qt::NoModifier) << false << false;
    QTest::newRow("constrained-with-shift") << true << int(Qt::ShiftModifier) << false << true;
}

void tst_TextEditorWidget::tooltipRules()
{
    QFETCH(bool, constrained);
    QFETCH(int, heldModifier);
    const auto held = Qt::KeyboardModifier(heldModifier);
    QFETCH(bool, rightOfText);
    QFETCH(bool, shown);

    TextDocumentPtr document(new TextDocument);
    document->setPlainText("some text\nmore\n");
    TextEditorWidget widget;
    QVERIFY(showBound(&widget, document));
    BehaviorSettings behavior = widget.behaviorSettings();
    behavior.constrainTooltips = constrained;
    widget.setBehaviorSettings(behavior);
    // Made after the setup, so it records just what the event below causes.
    QSignalSpy requested(&widget, &TextEditorWidget::tooltipRequested);

    QTextCursor cursor(widget.document());
    cursor.setPosition(2);
    const QRect rect = widget.cursorRect(cursor);
    // Either five pixels from the right edge, well past the end of "some text", or one pixel right
    // of the cursor at position 2. Both are at half the line's height.
    const QPoint pos(rightOfText ? widget.viewport()->width() - 5 : rect.right() + 1,
                     rect.center().y());
    // A help event carries no modifiers of its own. The key is therefore pressed through the
    // window, which makes QApplication::keyboardModifiers() report it, as checked right after.
    const Qt::Key key = held == Qt::ControlModifier ? Qt::Key_Control : Qt::Key_Shift;
    if (held != Qt::NoModifier)
        QTest::keyPress(widget.windowHandle(), key, held);
    QCOMPARE(QApplication::keyboardModifiers(), Qt::KeyboardModifiers(held));
    QHelpEvent event(QEvent::ToolTip, pos, widget.viewport()->mapToGlobal(pos));
    QApplication::sendEvent(widget.viewport(), &event);
    // Released before the results are checked, because a failing QCOMPARE leaves the function at
    // once and the key would stay down for the next row.
    if (held != Qt::NoModifier)
        QTest::keyRelease(widget.windowHandle(), key);

    QCOMPARE(requested.count(), shown ? 1 : 0);
    if (!shown)
        return;
    // The signal's second argument is the text position under the mouse, so it is compared with
    // what the widget itself finds there.
    const QTextCursor hit = widget.cursorForPosition(pos);
    QCOMPARE(requested.first().at(1).toInt(), hit.position());
    // 24 pixels above and one margin width right of the cursor's corner.
    const QPoint corner = widget.viewport()->mapToGlobal(widget.cursorRect(hit).bottomRight());
    // QRect::bottomRight() lies one pixel inside the true corner: for a rectangle at 0,0 of size 2
    // x 10 it is (1, 9). Adding (1, 1) gives the corner (2, 10), from which the offset counts.
    QCOMPARE(requested.first().at(0).toPoint(),
             corner + QPoint(1, 1) + QPoint(widget.extraArea()->width(), -24));
    // The assistant's pop-ups stand at the cursor's rectangle on the screen.
    QCOMPARE(widget.globalCursorRect(2),
             QRect(widget.viewport()->mapToGlobal(rect.topLeft()), rect.size()));
}

void tst_TextEditorWidget::completionSettingsReachAutoCompleter_data()
{
    QTest::addColumn<bool>("insertBraces");
    QTest::addColumn<bool>("surround");
    // The expected outcome: surrounding is on just if both settings are. Asking for it while
    // automatic brackets are off has no effect.
    QTest::addColumn<bool>("surrounds");

    QTest::newRow("both") << true << true << true;
    QTest::newRow("surround-needs-braces") << false << true << false;
    QTest::newRow("braces-only") << true << false << false;
}

void tst_TextEditorWidget::completionSettingsReachAutoCompleter()
{
    QFETCH(bool, insertBraces);
    QFETCH(bool, surround);
    QFETCH(bool, surrounds);

    TextEditorWidget widget;
    widget.setTextDocument(TextDocumentPtr(new TextDocument));
    CompletionSettings completion;
    completion.autoInsertBrackets = insertBraces;
    completion.surroundingAutoBrackets = surround;
    widget.setCompletionSettings(completion);
    // The widget has an auto completer from the start, so the settings arrive without one being
    // set first.
    QCOMPARE(widget.autoCompleter()->isAutoInsertBracketsEnabled(), insertBraces);
    QCOMPARE(widget.autoCompleter()->isSurroundWithBracketsEnabled(), surrounds);
}

void tst_TextEditorWidget::visualizedWhitespace()
{
    TextEditorWidget widget;
    widget.setTextDocument(TextDocumentPtr(new TextDocument));
    // Fetches the option anew on each call, since it is returned by value and a stored copy
    // wouldn't show later changes.
    const auto flags = [&widget] { return widget.document()->defaultTextOption().flags(); };
    DisplaySettings display = widget.displaySettings();
    display.m_visualizeWhitespace = true;
    widget.setDisplaySettings(display);
    QVERIFY(flags() & QTextOption::ShowTabsAndSpaces);
    QVERIFY(flags() & QTextOption::AddSpaceForLineAndParagraphSeparators);
    display.m_visualizeWhitespace = false;
    widget.setDisplaySettings(display);
    QVERIFY(!(flags() & QTextOption::ShowTabsAndSpaces));
    // Switching whitespace off may clear its own flag but must leave this one, which stays set in
    // both states.
    QVERIFY(flags() & QTextOption::AddSpaceForLineAndParagraphSeparators);
}

// The colour scheme's selection looks the same in an inactive editor, and
// without a selection colour of its own follows the application's, also
// after that changes.
void tst_TextEditorWidget::paletteFollowsFontSettings()
{
    TextDocumentPtr document(new TextDocument);
    TextEditorWidget widget;
    widget.setTextDocument(document);
    FontSettings fontSettings = document->fontSettings();
    fontSettings.formatFor(C_SELECTION).setBackground(QColor(10, 200, 30));
    document->setFontSettings(fontSettings);
    // Called directly because the widget isn't shown in this test, and a hidden widget puts
    // changed font settings off until its next show.
    widget.applyFontSettings();
    QCOMPARE(widget.palette().color(QPalette::Active, QPalette::Highlight), QColor(10, 200, 30));
    QCOMPARE(widget.palette().color(QPalette::Inactive, QPalette::Highlight), QColor(10, 200, 30));

    // An invalid colour stands for a selection without a background of its own, so the
    // application's highlight takes its place.
    fontSettings.formatFor(C_SELECTION).setBackground(QColor());
    document->setFontSettings(fontSettings);
    widget.applyFontSettings();
    const QPalette applicationPalette = QApplication::palette();
    QPalette red = applicationPalette;
    red.setColor(QPalette::Highlight, QColor(250, 0, 0));
    QApplication::setPalette(red);
    // Both colours are read into variables while the red palette is in force, and the
    // application's palette is put back before they are compared. A failing QCOMPARE returns at
    // once and would otherwise leave the red palette to the tests after it.
    const QColor highlight = widget.palette().color(QPalette::Inactive, QPalette::Highlight);
    const QColor base = widget.palette().color(QPalette::Base);
    QApplication::setPalette(applicationPalette);
    QCOMPARE(highlight, QColor(250, 0, 0));
    // Just the highlight follows the application. The base colour still comes from the scheme's
    // text format.
    QCOMPARE(base, fontSettings.formatFor(C_TEXT).background());
}

void tst_TextEditorWidget::extraAreaFollowsFontSize()
{
    TextEditorWidget widget;
    widget.setTextDocument(TextDocumentPtr(new TextDocument));
    QFont font = widget.font();
    font.setPointSizeF(font.pointSizeF() + 7);
    widget.setFont(font);
    // The margin is a widget of its own and has to be given the editor's new font.
    QCOMPARE(widget.extraArea()->font().pointSizeF(), font.pointSizeF());
    // The margin makes room for the larger digits.
    QCOMPARE(widget.viewport()->geometry().left(), widget.computeExtraAreaWidth());
}

void tst_TextEditorWidget::sameAutoCompleterStays()
{
    struct Tracked : AutoCompleter
    {
        // Reports the deletion through a pointer, because the object itself can't be asked once it
        // is gone.
        ~Tracked() override { *deleted = true; }
        bool *deleted = nullptr;
    };
    // Declared before the widget and so destroyed after it. The widget owns its completer, and the
    // destructor can still write here if a check fails and the test returns early.
    bool deleted = false;
    auto tracked = new Tracked;
    tracked->deleted = &deleted;
    TextEditorWidget widget;
    widget.setAutoCompleter(tracked);
    // Sets the completer the widget already has. Deleting the old one without comparing first
    // would leave the widget with a dangling pointer.
    widget.setAutoCompleter(widget.autoCompleter());
    QVERIFY(!deleted);
    QCOMPARE(widget.autoCompleter(), tracked);
    // A different completer does replace the old one, which is deleted at once and not just with
    // the widget.
    widget.setAutoCompleter(new AutoCompleter);
    QVERIFY(deleted);
}

void tst_TextEditorWidget::globalSettingsReachWidget()
{
    QSettings *settings = ExtensionSystem::PluginManager::settings();
    // Written before the settings object below is made, as it reads its values on construction.
    // The key is removed straight after, so later tests find the defaults again while this object
    // keeps what it read.
    settings->setValue("textBehaviorSettings/ConstrainTooltips", true);
    TextEditorSettings hub;
    settings->remove("textBehaviorSettings");
    SimpleCodeStylePreferences languageStyle;
    TabSettings tabs;
    tabs.tabSize = 3;
    languageStyle.setTabSettings(tabs);
    TextEditorSettings::registerCodeStyle("Test.Language", &languageStyle);

    TextDocumentPtr document(new TextDocument);
    document->setPlainText("x");
    TextEditorWidget widget;
    // The language has to be known before the document is bound, since binding is when its
    // registered code style is looked up. After that the registration is no longer needed and can
    // go.
    widget.setLanguageSettingsId("Test.Language");
    widget.setTextDocument(document);
    TextEditorSettings::unregisterCodeStyle("Test.Language");
    QCOMPARE(document->tabSettings().tabSize, 3);
    QVERIFY(widget.behaviorSettings().constrainTooltips);

    DisplaySettings display = widget.displaySettings();
    // Measured before the line numbers are switched, for the comparison below.
    const int marginWidth = widget.computeExtraAreaWidth();
    // The values are flipped and not set to fixed ones, so each of them really changes whatever
    // the defaults are.
    display.m_displayLineNumbers = !display.m_displayLineNumbers;
    display.m_centerCursorOnScroll = !display.m_centerCursorOnScroll;
    display.m_displayFileEncoding = !display.m_displayFileEncoding;
    // Emitted by the test as if the user had changed the settings. The widget must follow without
    // any direct call.
    emit hub.displaySettingsChanged(display);
    QCOMPARE(widget.displaySettings(), display);
    QCOMPARE(widget.centerOnScroll(), display.m_centerCursorOnScroll);
    // The encoding's action is the last one in the tool bar.
    QCOMPARE(widget.toolBar()->actions().last()->isVisible(), display.m_displayFileEncoding);
    // Holds in both directions: with line numbers now off the margin must be narrower than before,
    // and with them now on it must not be.
    QCOMPARE(widget.computeExtraAreaWidth() < marginWidth, !display.m_displayLineNumbers);
    // Flipped once more, so the action is seen both shown and hidden.
    display.m_displayFileEncoding = !display.m_displayFileEncoding;
    emit hub.displaySettingsChanged(display);
    QCOMPARE(widget.toolBar()->actions().last()->isVisible(), display.m_displayFileEncoding);

    // Typing settings are kept by the document and behavior settings by the widget, so the two
    // signals are checked in different places.
    TypingSettings typing = document->typingSettings();
    typing.autoIndent = !typing.autoIndent;
    emit hub.typingSettingsChanged(typing);
    QCOMPARE(document->typingSettings().autoIndent, typing.autoIndent);
    BehaviorSettings behavior = widget.behaviorSettings();
    behavior.constrainTooltips = !behavior.constrainTooltips;
    emit hub.behaviorSettingsChanged(behavior);
    QCOMPARE(widget.behaviorSettings().constrainTooltips, behavior.constrainTooltips);

    // The widget asks the settings to zoom, which zoom every editor.
    const int zoom = TextEditorSettings::fontSettings().fontZoom();
    emit widget.requestFontZoom(10);
    QCOMPARE(TextEditorSettings::fontSettings().fontZoom(), zoom + 10);
    // The global settings change at once, but the document may get them later through the event
    // loop, so this check waits.
    QTRY_COMPARE(document->fontSettings().fontZoom(), zoom + 10);
    emit widget.requestZoomReset();
    QCOMPARE(TextEditorSettings::fontSettings().fontZoom(), 100);

    // Another code style: the one left no longer sets the document's tabs.
    SimpleCodeStylePreferences other;
    tabs.tabSize = 5;
    other.setTabSettings(tabs);
    // Takes over the new style's tab settings right away, which makes the size 5.
    widget.setCodeStyle(&other);
    QCOMPARE(document->tabSettings().tabSize, 5);
    tabs.tabSize = 7;
    languageStyle.setTabSettings(tabs);
    // The old style has gone to 7 and the document stays at 5, so the widget no longer listens to
    // it. The new style's change to 6 below does arrive.
    QCOMPARE(document->tabSettings().tabSize, 5);
    tabs.tabSize = 6;
    other.setTabSettings(tabs);
    QCOMPARE(document->tabSettings().tabSize, 6);
}

void tst_TextEditorWidget::bindingSetsUpView()
{
    QWidget parent;
    // A child takes over its parent's layout direction, so a right-to-left parent shows that the
    // widget sets its own.
    parent.setLayoutDirection(Qt::RightToLeft);
    auto widget = new TextEditorWidget(&parent);
    TextDocumentPtr document(new TextDocument);
    widget->setTextDocument(document);
    QCOMPARE(widget->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(widget->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(widget->frameStyle(), int(QFrame::NoFrame));

    // A file read into the document starts at its top.
    const QString fileName = m_dir.filePath("opened.txt");
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(numberedLines(20).toUtf8());
    file.close();
    // Puts the cursor at position 8, the end of the old text, so that finding it at 0 afterwards
    // is the work of opening the file.
    widget->setPlainText("old\ntext");
    widget->moveCursor(QTextCursor::End);
    QString error;
    QCOMPARE(document->open(&error, fileName, fileName), Core::IDocument::OpenResult::Opened);
    QCOMPARE(widget->textCursor().position(), 0);
}

void tst_TextEditorWidget::quickFixLeavesSnippetMode()
{
    TextEditorWidget widget;
    widget.setTextDocument(TextDocumentPtr(new TextDocument));
    widget.setPlainText("name = name;");
    widget.setExtraSelections(TextEditorWidget::SnippetPlaceHolderSelection,
                              {selectionOf(widget.document(), 0, 4),
                               selectionOf(widget.document(), 7, 11)});
    QVERIFY(inSnippetMode(&widget));
    // Asking for a completion is part of filling in a placeholder and keeps the mode. Asking for a
    // quick fix ends it.
    widget.invokeAssist(Completion);
    QVERIFY(inSnippetMode(&widget));
    widget.invokeAssist(QuickFix);
    QVERIFY(!inSnippetMode(&widget));
}

namespace {

// Indented lines fold under the line before them, as a language's
// highlighter tells.
class IndentHighlighter : public SyntaxHighlighter
{
protected:
    // A line that starts with a space gets folding indent 1, others 0. A block can be folded when
    // the one after it is indented further.
    void highlightBlock(const QString &text) override
    {
        TextDocumentLayout::setFoldingIndent(currentBlock(), text.startsWith(' ') ? 1 : 0);
    }
};

} // namespace

void tst_TextEditorWidget::reloadKeepsFoldsOutOfView()
{
    QString text = numberedLines(300);
    text.replace("line 251\n", "  x\n").replace("line 252\n", "  y\n");
    const QString fileName = m_dir.filePath("folds.txt");
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();
    TextDocumentPtr document(new TextDocument);
    // Set before the file is opened, so the folding indents are there when canFold() is asked
    // below.
    document->setSyntaxHighlighter(new IndentHighlighter);
    QString error;
    QCOMPARE(document->open(&error, fileName, fileName), Core::IDocument::OpenResult::Opened);
    TextEditorWidget widget;
    QVERIFY(showBound(&widget, document));
    QTextDocument *doc = widget.document();
    QVERIFY(TextDocumentLayout::canFold(doc->findBlockByNumber(249)));
    TextDocumentLayout::doFoldOrUnfold(doc->findBlockByNumber(249), false);
    widget.gotoLine(10, 2);

    QVERIFY(document->reload(&error));
    // The blocks are looked up again, since the reload replaced the text and a QTextBlock from
    // before need not stand for a block of the new one.
    QVERIFY(TextDocumentLayout::isFolded(widget.document()->findBlockByNumber(249)));
    QVERIFY(!widget.document()->findBlockByNumber(250).isVisible());
    QCOMPARE(widget.textCursor().blockNumber(), 9);
}

using TestLib::PaintCounter;

void tst_TextEditorWidget::settingsRepaintMargin_data()
{
    QTest::addColumn<QString>("setting");

    QTest::newRow("display") << "display";
    QTest::newRow("margin") << "margin";
}

// What the margin shows may change with any display or margin setting.
void tst_TextEditorWidget::settingsRepaintMargin()
{
    QFETCH(QString, setting);

    TextDocumentPtr document(new TextDocument);
    document->setPlainText(numberedLines(10));
    TextEditorWidget widget;
    QVERIFY(showBound(&widget, document));
    // Delivers the paints still due from showing the window, so that what the counter sees comes
    // from the change of settings.
    QCoreApplication::processEvents();
    PaintCounter counter;
    widget.extraArea()->installEventFilter(&counter);
    // The row's value picks the setting. In either branch one value is flipped, because the test
    // needs a real change.
    if (setting == "display") {
        DisplaySettings display = widget.displaySettings();
        display.m_markTextChanges = !display.m_markTextChanges;
        widget.setDisplaySettings(display);
    } else {
        MarginSettings margin = widget.marginSettings();
        margin.showMargin = !margin.showMargin;
        widget.setMarginSettings(margin);
    }
    // A repaint is posted and not done at once, so the check waits for it.
    QTRY_VERIFY(counter.paints > 0);
}

namespace {

// Every word is a link.
class WordLinkWidget : public TextEditorWidget
{
public:
    // Returns the word under the cursor as the link's range, whatever the two flags say. Without a
    // word there, the link keeps its default range.
    Link linkAt(const QTextCursor &cursor, bool, bool) override
    {
        QTextCursor word = cursor;
        word.select(QTextCursor::WordUnderCursor);
        Link link;
        if (word.hasSelection()) {
            link.begin = word.selectionStart();
            link.end = word.selectionEnd();
        }
        return link;
    }
};

} // namespace

void tst_TextEditorWidget::selectionChangeDropsLinkHighlight_data()
{
    QTest::addColumn<QString>("change");

    QTest::newRow("keyboard") << "keyboard";
    QTest::newRow("select-all") << "select-all";
    // The click on the link clears the selection and keeps the link to follow.
    QTest::newRow("click-on-link") << "click-on-link";
}

// A selection made while a link is highlighted drops the highlight.
void tst_TextEditorWidget::selectionChangeDropsLinkHighlight()
{
    QFETCH(QString, change);

    TextDocumentPtr document(new TextDocument);
    document->setPlainText("first word\nsecond");
    WordLinkWidget widget;
    QVERIFY(showBound(&widget, document));
    if (change == "click-on-link") {
        // Selects "second" at 11 to 17, so the click later on has a selection to clear. The other
        // rows start without one.
        QTextCursor selection(widget.document());
        selection.setPosition(11);
        selection.setPosition(17, QTextCursor::KeepAnchor);
        widget.setTextCursor(selection);
    }
    QWidget *viewport = widget.viewport();
    // From the cursor at the start of the text, the width of "fi" leads into the word "first".
    const QPoint onFirst = widget.cursorRect(QTextCursor(widget.document())).center()
            + QPoint(QFontMetrics(widget.font()).horizontalAdvance("fi"), 0);
    // Sent straight to the viewport with Ctrl in the event itself, so no key has to be pressed to
    // turn the word into a link.
    QMouseEvent move(QEvent::MouseMove, onFirst, viewport->mapToGlobal(onFirst), Qt::NoButton,
                     Qt::NoButton, Qt::ControlModifier);
    QApplication::sendEvent(viewport, &move);
    QCoreApplication::processEvents();
    // The highlighted link is kept as one selection of the kind OtherSelection, which is what the
    // rest of the test watches.
    QCOMPARE(widget.extraSelections(TextEditorWidget::OtherSelection).size(), 1);

    if (change == "click-on-link") {
        QMouseEvent press(QEvent::MouseButtonPress, onFirst, viewport->mapToGlobal(onFirst),
                          Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
        QApplication::sendEvent(viewport, &press);
        // Clearing the old selection is a selection change too, yet the highlight must outlast it.
        // The row ends here, because the checks below expect the opposite.
        QVERIFY(!widget.textCursor().hasSelection());
        QCOMPARE(widget.extraSelections(TextEditorWidget::OtherSelection).size(), 1);
        return;
    }
    // One selection is made by a key press and one by a direct call to the base class, which
    // passes by the widget's key handling. Both must drop the highlight.
    if (change == "keyboard")
        QTest::keyClick(&widget, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    else
        widget.QPlainTextEdit::selectAll();
    QVERIFY(widget.textCursor().hasSelection());
    QVERIFY(widget.extraSelections(TextEditorWidget::OtherSelection).isEmpty());
}

void tst_TextEditorWidget::readOnlyStaysSelectable()
{
    TextEditorWidget widget;
    widget.setTextDocument(TextDocumentPtr(new TextDocument));
    QSignalSpy spy(&widget, &TextEditorWidget::readOnlyChanged);
    widget.setReadOnly(true);
    QCOMPARE(spy.count(), 1);
    QVERIFY(widget.isReadOnly());
    // QPlainTextEdit's own setReadOnly() leaves just selection by mouse, so the widget has to put
    // the keyboard flag back for the arrow keys to go on selecting.
    QVERIFY(widget.textInteractionFlags() & Qt::TextSelectableByKeyboard);
}

// Supplies main() with the QApplication that widgets need. The test class is defined in a source
// file, so its moc file has to be included after it.
QTEST_MAIN(tst_TextEditorWidget)

#include "tst_texteditorwidget.moc"

/*
 * Starts the whole program on a small text file with prepared display settings and checks that the
 * plain text editor obeys them. Settings are read twice, once from the widget and once from the
 * pixels of its grabbed viewport, and only then does the test type into the editor. This order
 * matters, since typing changes the text and the cursor line the pixels are compared against. The
 * results travel in an EditorLook and are compared after the program has exited.
 */
#include "startup.h"

#include <testlib/runvortane.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <core/imode.h>
#include <core/modemanager.h>

#include <texteditor/basetexteditor.h>
#include <texteditor/displaysettings.h>
#include <texteditor/fontsettings.h>
#include <texteditor/marginsettings.h>
#include <texteditor/tabsettings.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorsettings.h>
#include <texteditor/texteditorwidget.h>

#include <QAction>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Core;

// Starts the whole program in this process on a text file, with display
// settings written before the start, and looks at and types into the editor
// it opens.
class tst_PlainTextEditorShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textFileOpensInPlainTextEditor();

private:
    QTemporaryDir m_root;
};

void tst_PlainTextEditorShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

// The defaults stand for "not seen": without a text editor the fields filled by lookAndType() keep
// them, and the test fails on isTextEditor first.
struct EditorLook
{
    QString mode;
    bool isTextEditor = false;
    QString editorId;
    QString filePath;
    QString mimeType;
    QString text;
    bool shownInMainWindow = false;

    // The settings in force and what the viewport shows of them.
    QString fontFamily;
    QString settingsFontFamily;
    QString shownFontFamily;
    bool highlightCurrentLine = false;
    bool visualizeWhitespace = false;
    bool showsTabsAndSpaces = false;
    // Stays 0 when the margin is switched off, whatever column is set.
    int wrapColumn = 0;
    QRgb base = 0;
    QRgb currentLineBand = 0;
    QRgb otherLine = 0;
    int wrapLinePixels = 0;
    QRgb leftOfWrapLine = 0;
    int tabMarkPixels = 0;

    // Cursor columns after each key, and the texts typing and Tab give.
    QList<int> homeColumns;
    QString typedLine;
    QString tabbedLine;
    int tabbedIndentColumn = -1;
    int indentSize = 0;
};

// Gives the vertical middle of a block's first line in viewport coordinates. It serves as a row of
// the grabbed image, which requires one image pixel per widget unit.
static int rowOfBlock(TextEditor::TextEditorWidget *widget, int blockNumber)
{
    const QTextBlock block = widget->document()->findBlockByNumber(blockNumber);
    QTextCursor cursor(block);
    return widget->cursorRect(cursor).center().y();
}

// Reads the settings in force and the grabbed viewport, then drives the
// keyboard; the cursor starts at the document's start.
static void lookAndType(TextEditor::TextEditorWidget *widget, EditorLook *look)
{
    using namespace TextEditor;
    // Three names are kept because they can differ: the font the widget asks for, the one in the
    // settings, and the one QFontInfo reports as really used. If the last differs, the system has
    // substituted another font.
    look->fontFamily = widget->font().family();
    look->settingsFontFamily = TextEditorSettings::fontSettings().family();
    look->shownFontFamily = QFontInfo(widget->font()).family();
    look->highlightCurrentLine = widget->displaySettings().m_highlightCurrentLine;
    look->visualizeWhitespace = widget->displaySettings().m_visualizeWhitespace;
    look->showsTabsAndSpaces = widget->document()->defaultTextOption().flags()
            & QTextOption::ShowTabsAndSpaces;
    look->wrapColumn = widget->marginSettings().showMargin
            ? widget->marginSettings().marginColumn : 0;

    // Grabbed before any key is sent, so the pixels show the original text with the cursor in the
    // first line.
    const QImage image = widget->viewport()->grab().toImage();
    // The content offset of an unscrolled plain text edit.
    const qreal offsetX = -widget->horizontalScrollBar()->value();
    // Example: with an "x" 8 pixels wide, column 30 and no scrolling, this is 240 + 0 + 4 = 244,
    // and bandX below becomes 234. That is right of the short lines of text and left of the wrap
    // line, so only background is sampled.
    const qreal lineX = QFontMetricsF(widget->font()).horizontalAdvance(QLatin1Char('x'))
            * look->wrapColumn + offsetX + 4;
    const int bandX = int(lineX) - 10;
    look->base = widget->palette().color(QPalette::Base).rgb();
    // Block 0 holds the cursor and should show the highlight; block 2 does not and should show the
    // plain base colour.
    look->currentLineBand = image.pixel(bandX, rowOfBlock(widget, 0));
    look->otherLine = image.pixel(bandX, rowOfBlock(widget, 2));
    // Below the text: only the wrap line differs from the background there.
    const int emptyRow = image.height() - 5;
    look->leftOfWrapLine = image.pixel(bandX, emptyRow);
    // Looks at three neighbouring pixels, because the computed position is fractional and the line
    // may be drawn to either side of it.
    for (int x = int(lineX) - 1; x <= int(lineX) + 1; ++x)
        look->wrapLinePixels += image.pixel(x, emptyRow) != look->leftOfWrapLine;
    // The tab before "milk" is drawn as a mark when white space is shown.
    const QTextBlock milk = widget->document()->findBlockByNumber(1);
    // One position into the block lies just after the tab, so the left edge of that cursor is
    // where the tab ends and "milk" begins.
    QTextCursor afterTab(milk);
    afterTab.setPosition(milk.position() + 1);
    const int tabEnd = widget->cursorRect(afterTab).left();
    const int milkRow = rowOfBlock(widget, 1);
    const int halfLine = widget->cursorRect(afterTab).height() / 2;
    // Stops before tabEnd to keep the letter "m" out of the count. What differs from the base
    // colour in this strip can then only come from the tab's own cell.
    for (int x = int(offsetX) + 1; x < tabEnd - 1; ++x) {
        for (int y = milkRow - halfLine; y <= milkRow + halfLine; ++y)
            look->tabMarkPixels += image.pixel(x, y) != look->base;
    }

    // The cursor is still at the document's start, so the typed text lands before "Shopping".
    widget->setFocus();
    QTest::keyClicks(widget, "Buy ");
    look->typedLine = widget->document()->firstBlock().text();

    // Smart Home: the first non-blank of "\tmilk", column 0, and back again.
    QTextCursor cursor(milk);
    // From the end of the line, column 5, the three Home presses should give 1, 0 and 1. The block
    // found earlier is still the right one, as typing in the line above added no new block.
    cursor.movePosition(QTextCursor::EndOfBlock);
    widget->setTextCursor(cursor);
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(widget, Qt::Key_Home);
        look->homeColumns.append(widget->textCursor().positionInBlock());
    }

    widget->setTextCursor(QTextCursor(widget->document()->firstBlock()));
    QTest::keyClick(widget, Qt::Key_Tab);
    look->tabbedLine = widget->document()->firstBlock().text();
    const TabSettings &tabSettings = widget->textDocument()->tabSettings();
    // Measures the indentation in columns, so the check holds whether the Tab key inserted a tab
    // character or spaces.
    look->tabbedIndentColumn = tabSettings.indentationColumn(look->tabbedLine);
    look->indentSize = tabSettings.indentSize;
}

void tst_PlainTextEditorShot::textFileOpensInPlainTextEditor()
{
    const QString settingsPath = m_root.filePath("settings");
    const QString shotPath = m_root.filePath("notes.png");
    const QString notes = m_root.filePath("notes.txt");
    // Gives block 0 without indentation, blocks 1 and 2 with a leading tab, and an empty last
    // block. lookAndType() relies on these numbers.
    const QByteArray contents = "Shopping\n\tmilk\n\tbread\n";
    {
        // The inner scope closes the file, and with that flushes it, before the program opens it.
        QFile file(notes);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    const int wrapColumn = 30;
    // Must be written before the start, so that the program finds these values when it loads its
    // settings. The column is kept in a constant because it is compared again at the end.
    QVERIFY(TestLib::writeUserSettings(settingsPath, {
            {"textDisplaySettings/HighlightCurrentLine2Key", true},
            {"textDisplaySettings/VisualizeWhitespace", true},
            {"textMarginSettings/ShowMargin", true},
            {"textMarginSettings/MarginColumn", wrapColumn}}));
    EditorLook look;

    const int exitCode = TestLib::runVortaneWith(
        "tst_plaintexteditorshot", {"-settingspath", settingsPath, notes}, [&] {
            TestLib::afterStartUp(200, [&] {
                IMode *mode = ModeManager::currentMode();
                look.mode = mode ? mode->id().toString() : QString();
                auto editor = qobject_cast<TextEditor::BaseTextEditor *>(
                            EditorManager::currentEditor());
                // Only notes whether the cast worked. The check waits until after the run, so that
                // the program still exits normally.
                look.isTextEditor = editor;
                if (editor) {
                    TextEditor::TextDocument *document = editor->document();
                    look.editorId = document->id().toString();
                    look.filePath = document->filePath().toString();
                    look.mimeType = document->mimeType();
                    TextEditor::TextEditorWidget *widget = editor->editorWidget();
                    look.text = widget->toPlainText();
                    look.shownInMainWindow = widget->isVisible()
                            && widget->window() == ICore::mainWindow();
                    lookAndType(widget, &look);
                }
                // Taken after the typing, so the saved picture shows the edited text, unlike the
                // pixels sampled in lookAndType().
                ICore::mainWindow()->grab().save(shotPath);
                // The typing would otherwise ask to be saved on exit.
                EditorManager::closeAllEditors(false);
                ActionManager::command("Vortane.Exit")->action()->trigger();
            });
            // Ends a run that hangs with exit code 2, which the first comparison below rejects.
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "Editor picture:" << shotPath;
    QCOMPARE(exitCode, 0);
    QCOMPARE(look.mode, QString("Edit"));
    QVERIFY(look.isTextEditor);
    QCOMPARE(look.editorId, QString("Core.PlainTextEditor"));
    QCOMPARE(look.filePath, notes);
    QCOMPARE(look.mimeType, QString("text/plain"));
    QCOMPARE(look.text, QString::fromUtf8(contents));
    QVERIFY(look.shownInMainWindow);

    QVERIFY(!look.settingsFontFamily.isEmpty());
    QCOMPARE(look.fontFamily, look.settingsFontFamily);
    QCOMPARE(look.shownFontFamily, look.settingsFontFamily);
    QVERIFY(look.highlightCurrentLine);
    QVERIFY(look.visualizeWhitespace);
    QVERIFY(look.showsTabsAndSpaces);
    QCOMPARE(look.wrapColumn, wrapColumn);
    QCOMPARE(look.otherLine, look.base);
    // On failure this prints the sampled colour by name.
    QVERIFY2(look.currentLineBand != look.base,
             qPrintable(QColor(look.currentLineBand).name()));
    QCOMPARE(look.leftOfWrapLine, look.base);
    QVERIFY(look.wrapLinePixels > 0);
    QVERIFY(look.tabMarkPixels > 0);

    QCOMPARE(look.typedLine, QString("Buy Shopping"));
    QCOMPARE(look.homeColumns, QList<int>({1, 0, 1}));
    QCOMPARE(look.tabbedIndentColumn, look.indentSize);
    // Trimmed because the kind of white space in front is left open; its width was compared in the
    // line above.
    QCOMPARE(look.tabbedLine.trimmed(), QString("Buy Shopping"));
}

QTEST_APPLESS_MAIN(tst_PlainTextEditorShot)

#include "tst_plaintexteditorshot.moc"

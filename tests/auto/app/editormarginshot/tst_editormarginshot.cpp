/*
 * Runs the whole program on three generated files and checks the line number margin, folding,
 * column typing, wheel zoom and encoding dialog of its text editor. The command line opens
 * big.txt; the callback measures it, opens small.txt to compare, folds in folding.cpp and goes
 * back to big.txt for the rest. The order matters, because the margin and tool bar values must be
 * read while big.txt is shown and still unedited. The helpers only fill a MarginLook, which the
 * test function checks after runVortaneWith has returned.
 */
#include "startup.h"

#include <testlib/runvortane.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>

#include <texteditor/basetexteditor.h>
#include <texteditor/textdocumentlayout.h>
#include <texteditor/texteditorwidget.h>

#include <utils/linecolumnlabel.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>
#include <QtTest>

using namespace Core;
using namespace TextEditor;

// Starts the whole program in this process on a long text file and uses the
// margin, block selection, zoom, tool bar and encoding dialog as a user would.
class tst_EditorMarginShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void marginFoldingBlockSelectionZoomAndEncoding();

private:
    // Holds the settings, the text files and the picture. The folder is removed with the test
    // object.
    QTemporaryDir m_root;
};

// A failed check here makes Qt Test skip the test function, so the program is not started without
// its own folders.
void tst_EditorMarginShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

// write returns the number of bytes taken, or -1 on an error, so a short write also counts as
// failure. The file is closed when the function returns.
static bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// Gives count equal lines. The last newline is cut off because it would open one more, empty line:
// 99 lines would then show as 100 and need three digits instead of two.
static QByteArray numberedLines(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "abcdef\n";
    text.chop(1);
    return text;
}

// Filled by the helpers during the run and read after it. The numbers 99 and 100 in the names are
// the line counts of small.txt and big.txt.
struct MarginLook
{
    // Empty means that both files opened as text editors.
    QString failure;
    int digits99 = 0;
    int digits100 = 0;
    int width99 = 0;
    int width100 = 0;
    int nineWidth = 0;
    int shownWidth100 = 0;
    QStringList toolBarTexts;
    bool canFold = false;
    bool foldedOnClick = false;
    bool bodyHiddenOnClick = false;
    bool blockSelection = false;
    QStringList typedLines;
    QString zoomText;
    QString encodingDialogTitle;
};

// Also makes the file's editor the current one, which hides the editor shown before. Gives null if
// the file did not open as a text editor.
static TextEditorWidget *openWidget(const QString &path)
{
    auto editor = qobject_cast<BaseTextEditor *>(EditorManager::openEditor(path));
    return editor ? editor->editorWidget() : nullptr;
}

// Used for moves and drags because QTest::mouseMove takes neither held buttons nor modifiers.
// button is the one that caused the event and buttons those down after it: a press passes the left
// button in both, a move only in buttons, a release only in button. The event is handled before
// the call returns.
static void sendMouse(QWidget *target, QEvent::Type type, const QPoint &pos,
                      Qt::MouseButton button, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

// Gives a point in viewport coordinates, one pixel right of the column's left edge and halfway
// down the line, so that a click there lands on that column. Both numbers count from 0, and the
// column must exist in the line.
static QPoint pointAt(TextEditorWidget *widget, int blockNumber, int column)
{
    QTextCursor cursor(widget->document()->findBlockByNumber(blockNumber));
    cursor.setPosition(cursor.position() + column);
    const QRect rect = widget->cursorRect(cursor);
    return QPoint(rect.left() + 1, rect.center().y());
}

static void lookAtMargins(const QString &small, TextEditorWidget *big, MarginLook *look)
{
    // All values of the big file are read before small.txt is opened below, since its labels stop
    // being visible once another editor takes the place.
    look->digits100 = big->lineNumberDigitCount();
    look->width100 = big->computeExtraAreaWidth();
    look->shownWidth100 = big->extraArea()->width();
    // The width of one digit in the margin's own font. Going from 99 to 100 lines adds one digit,
    // so the two margins must differ by just this much.
    look->nineWidth = qRound(QFontMetricsF(big->extraArea()->font())
                             .horizontalAdvance(QLatin1Char('9')));
    const QList<Utils::LineColumnLabel *> labels
            = big->toolBar()->findChildren<Utils::LineColumnLabel *>();
    for (const Utils::LineColumnLabel *label : labels) {
        if (label->isVisible())
            look->toolBarTexts.append(label->text());
    }
    if (TextEditorWidget *widget = openWidget(small)) {
        look->digits99 = widget->lineNumberDigitCount();
        look->width99 = widget->computeExtraAreaWidth();
    } else {
        look->failure = "small.txt did not open in a text editor";
    }
}

// The fold box of "void f() {": hover first, the box follows the highlight,
// which waits a little before it first shows.
static void clickFoldMarker(TextEditorWidget *widget, MarginLook *look)
{
    const QTextBlock opener = widget->document()->findBlockByNumber(0);
    look->canFold = TextDocumentLayout::canFold(opener);
    QWidget *area = widget->extraArea();
    // Three pixels in from the margin's right edge, at the height of the first line. The height
    // comes from the viewport, so this counts on margin and viewport starting at the same top.
    const QPoint box(area->width() - 3, pointAt(widget, 0, 0).y());
    sendMouse(area, QEvent::MouseMove, box, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QTest::qWait(300);
    sendMouse(area, QEvent::MouseButtonPress, box, Qt::LeftButton, Qt::LeftButton,
              Qt::NoModifier);
    sendMouse(area, QEvent::MouseButtonRelease, box, Qt::LeftButton, Qt::NoButton,
              Qt::NoModifier);
    look->foldedOnClick = TextDocumentLayout::isFolded(opener);
    // The block after the opener is the "    g();" line, which must vanish when the function is
    // folded.
    look->bodyHiddenOnClick = !opener.next().isVisible();
}

// Alt+drag from column 1 of the first line to column 3 of the third, then "x".
static void typeIntoRectangle(TextEditorWidget *widget, MarginLook *look)
{
    QWidget *viewport = widget->viewport();
    const QPoint from = pointAt(widget, 0, 1);
    const QPoint to = pointAt(widget, 2, 3);
    sendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton,
              Qt::AltModifier);
    // A stop halfway makes this a drag with movement before the end point is reached.
    sendMouse(viewport, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton,
              Qt::AltModifier);
    sendMouse(viewport, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::AltModifier);
    sendMouse(viewport, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton,
              Qt::AltModifier);
    look->blockSelection = widget->blockSelectionActive();
    widget->setFocus();
    QTest::keyClicks(widget, "x");
    for (int i = 0; i < 4; ++i)
        look->typedLines.append(widget->document()->findBlockByNumber(i).text());
}

static void zoomWithWheel(TextEditorWidget *widget, MarginLook *look)
{
    QWidget *viewport = widget->viewport();
    const QPoint pos = viewport->rect().center();
    // An angle delta of 120 is one notch of a common wheel, and Ctrl makes it a zoom. One notch is
    // expected to go from 100% to 110%.
    QWheelEvent event(pos, viewport->mapToGlobal(pos), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
    for (const QLabel *label : widget->findChildren<QLabel *>()) {
        if (label->text().startsWith("Zoom:"))
            look->zoomText = label->text();
    }
}

// The encoding label opens the dialog; a timer reads and closes it.
static void openEncodingDialog(TextEditorWidget *widget, MarginLook *look)
{
    // The tool bar is laid out again once the editor shown before it, whose
    // tool bar is wider, has gone; until then the label may sit in the
    // overflow.
    Utils::LineColumnLabel *encodingLabel = nullptr;
    // Tries for up to 250 times 20 ms, 5 seconds in all. qWait lets events run in between, without
    // which the tool bar could not be laid out again.
    for (int i = 0; i < 250 && !encodingLabel; ++i) {
        for (Utils::LineColumnLabel *label
                : widget->toolBar()->findChildren<Utils::LineColumnLabel *>()) {
            if (label->isVisible() && label->text() == "UTF-8")
                encodingLabel = label;
        }
        if (!encodingLabel)
            QTest::qWait(20);
    }
    if (!encodingLabel)
        return;
    // Started before the click, so that it can fire inside the dialog's event loop while the click
    // has not yet returned. Without the reject the dialog would stay open until the timeout ends
    // the run.
    QTimer::singleShot(100, qApp, [look] {
        if (auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            look->encodingDialogTitle = dialog->windowTitle();
            dialog->reject();
        }
    });
    QTest::mouseClick(encodingLabel, Qt::LeftButton);
}

void tst_EditorMarginShot::marginFoldingBlockSelectionZoomAndEncoding()
{
    const QString settingsPath = m_root.filePath("settings");
    const QString shotPath = m_root.filePath("margin.png");
    const QString big = m_root.filePath("big.txt");
    const QString small = m_root.filePath("small.txt");
    const QString folding = m_root.filePath("folding.cpp");
    // 100 and 99 lines lie on either side of the step from two to three digits.
    QVERIFY(writeFile(big, numberedLines(100)));
    QVERIFY(writeFile(small, numberedLines(99)));
    QVERIFY(writeFile(folding, "void f() {\n    g();\n}\n"));
    // The encoding label is shown only when the Display page asks.
    QVERIFY(TestLib::writeUserSettings(settingsPath,
                                       {{"textDisplaySettings/DisplayFileEncoding", true}}));
    // The callbacks hold this by reference, so it has to outlive the run; runVortaneWith returns
    // only after the program has ended.
    MarginLook look;

    const int exitCode = TestLib::runVortaneWith(
        "tst_editormarginshot", {"-settingspath", settingsPath, big}, [&] {
            TestLib::afterStartUp(200, [&] {
                auto bigEditor = qobject_cast<BaseTextEditor *>(
                            EditorManager::currentEditor());
                if (bigEditor)
                    lookAtMargins(small, bigEditor->editorWidget(), &look);
                else
                    look.failure = "big.txt from the command line is not the current editor";
                if (TextEditorWidget *widget = openWidget(folding)) {
                    // The definitions are scanned after the start.
                    const QTextBlock opener = widget->document()->findBlockByNumber(0);
                    // Waits at most 200 times 100 ms, 20 seconds. If the line still cannot fold by
                    // then, the click goes ahead and canFold is noted as false.
                    for (int i = 0; i < 200 && !TextDocumentLayout::canFold(opener); ++i)
                        QTest::qWait(100);
                    clickFoldMarker(widget, &look);
                }
                if (TextEditorWidget *widget = openWidget(big)) {
                    typeIntoRectangle(widget, &look);
                    zoomWithWheel(widget, &look);
                    // Taken after the wheel turn, so the picture shows the typed text at the
                    // larger size.
                    ICore::mainWindow()->grab().save(shotPath);
                    openEncodingDialog(widget, &look);
                }
                EditorManager::closeAllEditors(false);
                ActionManager::command("Vortane.Exit")->action()->trigger();
            });
            QTimer::singleShot(60000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "Editor picture:" << shotPath;
    QCOMPARE(exitCode, 0);
    QVERIFY2(look.failure.isEmpty(), qPrintable(look.failure));
    QCOMPARE(look.digits99, 2);
    QCOMPARE(look.digits100, 3);
    // Compares a difference, so the test does not depend on the font or on the fixed parts of the
    // margin.
    QCOMPARE(look.width100 - look.width99, look.nineWidth);
    QCOMPARE(look.shownWidth100, look.width100);
    // Holds because the labels were read before any click or typing moved the cursor.
    QVERIFY2(look.toolBarTexts.contains("Line: 1, Col: 1"), qPrintable(look.toolBarTexts.join('|')));
    QVERIFY2(look.toolBarTexts.contains("UTF-8"), qPrintable(look.toolBarTexts.join('|')));
    QVERIFY(look.canFold);
    QVERIFY(look.foldedOnClick);
    QVERIFY(look.bodyHiddenOnClick);
    QVERIFY(look.blockSelection);
    QCOMPARE(look.typedLines, QStringList({"axdef", "axdef", "axdef", "abcdef"}));
    QCOMPARE(look.zoomText, QString("Zoom: 110%"));
    QCOMPARE(look.encodingDialogTitle, QString("Text Encoding"));
}

QTEST_APPLESS_MAIN(tst_EditorMarginShot)

#include "tst_editormarginshot.moc"

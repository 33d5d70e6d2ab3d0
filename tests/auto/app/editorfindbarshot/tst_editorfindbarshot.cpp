/*
 * Runs the whole program on a four-line text file and checks that find and replace stay inside a
 * rectangular selection. The test function writes the file, hands a callback to runVortaneWith and
 * waits there until the program ends; findInRectangle runs from that callback and drives the
 * editor with key and mouse events. What it sees goes into a FindLook on the test function's
 * stack, which is checked after the run. A step that fails returns early, so the values it did not
 * reach keep their defaults.
 */
#include "startup.h"

#include <testlib/editorfixture.h>
#include <testlib/runvortane.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/find/findtoolbar.h>
#include <core/find/findtoolbarplaceholder.h>
#include <core/icore.h>

#include <texteditor/basetexteditor.h>
#include <texteditor/texteditorwidget.h>

#include <utils/fancylineedit.h>

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Core;

namespace {

// The defaults stand for "not reached". changedLinesAfterUndo starts as the expected empty list,
// so it proves nothing alone; the checks made before it catch a run that stopped early.
struct FindLook
{
    bool editorOpened = false;
    bool blockSelection = false;
    bool barOpened = false;
    // Document offsets of the selected matches in the order they were visited, with -1 where
    // nothing was selected.
    QList<int> foundAt;
    QString replaced;
    QString undone;
    int cursorLineAfterUndo = -1;
    QList<int> changedLinesAfterReplace;
    QList<int> changedLinesAfterUndo;
};

// A rectangle over the middle words of lines 2 and 3, Ctrl+F, "foo", Return
// twice, "bar" and Replace All; then a click on the last line and Ctrl+Z.
void findInRectangle(TextEditor::TextEditorWidget *widget, const QString &shotPath,
                     FindLook *look)
{
    // Ctrl+F is matched as a window shortcut only in the active window, and the focus set next
    // takes effect there.
    ICore::mainWindow()->activateWindow();
    widget->setFocus();
    QTextCursor cursor = widget->textCursor();
    cursor.setPosition(16);
    widget->setTextCursor(cursor);
    QTest::keyClick(widget, Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(widget, Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier);
    look->blockSelection = widget->blockSelectionActive();

    QTest::keyClick(widget, Qt::Key_F, Qt::ControlModifier);
    FindToolBarPlaceHolder *holder = FindToolBarPlaceHolder::current();
    auto bar = holder ? holder->findChild<Internal::FindToolBar *>() : nullptr;
    if (!bar || !bar->isVisible())
        return;
    look->barOpened = true;
    auto findEdit = bar->findChild<Utils::FancyLineEdit *>("findEdit");
    auto replaceEdit = bar->findChild<Utils::FancyLineEdit *>("replaceEdit");
    auto replaceAll = bar->findChild<QAbstractButton *>("replaceAllButton");
    if (!findEdit || !replaceEdit || !replaceAll)
        return;

    const auto selectionStart = [widget] {
        return widget->textCursor().hasSelection() ? widget->textCursor().selectionStart() : -1;
    };
    QTest::keyClicks(findEdit, "foo");
    // The incremental search runs from a timer.
    if (!QTest::qWaitFor([&] { return widget->textCursor().selectedText() == "foo"; }, 5000))
        return;
    look->foundAt << selectionStart();
    for (int i = 0; i < 2; ++i) {
        // Read before Return is pressed, so that the wait below ends only when the selection has
        // moved.
        const int before = selectionStart();
        QTest::keyClick(findEdit, Qt::Key_Return);
        if (!QTest::qWaitFor([&] { return selectionStart() != before; }, 5000))
            return;
        look->foundAt << selectionStart();
    }

    QTest::keyClicks(replaceEdit, "bar");
    QTest::mouseClick(replaceAll, Qt::LeftButton);
    look->replaced = widget->toPlainText();
    look->changedLinesAfterReplace = TestLib::changedLines(widget->document());

    QTextCursor last(widget->document()->findBlockByNumber(3));
    last.movePosition(QTextCursor::EndOfBlock);
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, widget->cursorRect(last).center());
    QTest::keyClick(widget, Qt::Key_Z, Qt::ControlModifier);
    look->undone = widget->toPlainText();
    look->cursorLineAfterUndo = widget->textCursor().blockNumber() + 1;
    look->changedLinesAfterUndo = TestLib::changedLines(widget->document());
    ICore::mainWindow()->grab().save(shotPath);
}

} // namespace

// Starts the whole program in this process on a text file and uses the find
// bar of its editor with a rectangular selection as the find scope.
class tst_EditorFindBarShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rectangularScopeAndUndo();

private:
    QTemporaryDir m_root;
};

void tst_EditorFindBarShot::initTestCase()
{
    // Comes before the program starts, so that its QStandardPaths lookups already get the test
    // locations.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_EditorFindBarShot::rectangularScopeAndUndo()
{
    const QString shotPath = m_root.filePath("findbar.png");
    const QString fileName = m_root.filePath("words.txt");
    const QString text("foo foo foo\nfoo foo foo\nfoo foo foo\nfoo foo foo\n");
    {
        // The inner scope closes the file and so writes out its buffer before the program opens
        // it.
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    FindLook look;
    const int exitCode = TestLib::runVortaneWith(
        "tst_editorfindbarshot", {"-settingspath", m_root.filePath("settings"), fileName}, [&] {
            TestLib::afterStartUp(200, [&] {
                auto editor = qobject_cast<TextEditor::BaseTextEditor *>(
                    EditorManager::currentEditor());
                look.editorOpened = editor;
                if (editor)
                    findInRectangle(editor->editorWidget(), shotPath, &look);
                EditorManager::closeAllEditors(false);
                ActionManager::command("Vortane.Exit")->action()->trigger();
            });
            // Ends a run that hangs. The exit code 2 then fails the first check below.
            QTimer::singleShot(60000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "picture:" << shotPath;
    QCOMPARE(exitCode, 0);
    QVERIFY(look.editorOpened);
    QVERIFY(look.blockSelection);
    QVERIFY(look.barOpened);
    // Only the middle words of lines 2 and 3, then round again.
    QCOMPARE(look.foundAt, QList<int>({16, 28, 16}));
    QCOMPARE(look.replaced, QString("foo foo foo\nfoo bar foo\nfoo bar foo\nfoo foo foo\n"));
    QCOMPARE(look.changedLinesAfterReplace, QList<int>({2, 3}));
    QCOMPARE(look.undone, text);
    QCOMPARE(look.cursorLineAfterUndo, 2);
    QCOMPARE(look.changedLinesAfterUndo, QList<int>());
}

// Creates no application object, since a process can hold just one and the program run inside the
// test needs its own.
QTEST_APPLESS_MAIN(tst_EditorFindBarShot)

#include "tst_editorfindbarshot.moc"

/*
 * Starts the full program and checks that Redo brings back undone typing in a text editor, once
 * per key row. Each row opens its own file, types, undoes, waits for the Redo command to become
 * active, and then sends the key to the widget. The main window has to be active first, because
 * keyboard focus in the widget depends on it.
 */
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/texteditorwidget.h>

#include <testlib/insidevortane.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Core;

// The Edit menu's Redo in the whole program: both its keys redo in a text editor.
class tst_EditRedo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void keyRedoesInTextEditor_data();
    void keyRedoesInTextEditor();

private:
    QTemporaryDir m_dir;
};

void tst_EditRedo::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QWidget *window = ICore::mainWindow();
    QVERIFY(window);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void tst_EditRedo::cleanup()
{
    // Runs after every row, also after a failed check, so no editor is left over for the next one.
    EditorManager::closeAllEditors(false);
}

void tst_EditRedo::keyRedoesInTextEditor_data()
{
    QTest::addColumn<QKeySequence>("key");

    // Under the offscreen platform both are standard Redo keys; under X11
    // only Ctrl+Shift+Z is, and Ctrl+Y reaches the editor through the command.
    QTest::newRow("ctrl-y") << QKeySequence("Ctrl+Y");
    QTest::newRow("ctrl-shift-z") << QKeySequence("Ctrl+Shift+Z");
    QTest::newRow("standard") << QKeySequence(QKeySequence::Redo);
}

void tst_EditRedo::keyRedoesInTextEditor()
{
    QFETCH(QKeySequence, key);

    // The row name makes the file name, such as ctrl-y.txt, so no row reopens another's file.
    const QString path = m_dir.filePath(QString("%1.txt").arg(QTest::currentDataTag()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("start");
    file.close();
    QVERIFY(EditorManager::openEditor(path));
    TextEditor::BaseTextEditor *editor = TextEditor::BaseTextEditor::currentTextEditor();
    QVERIFY(editor);
    TextEditor::TextEditorWidget *widget = editor->editorWidget();
    widget->setFocus();
    QTRY_VERIFY(widget->hasFocus());
    widget->moveCursor(QTextCursor::End);

    QTest::keyClicks(widget, "xyz");
    QCOMPARE(widget->toPlainText(), QString("startxyz"));
    QTest::keySequence(widget, QKeySequence(QKeySequence::Undo));
    const QString undone = widget->toPlainText();
    // How much one undo takes back is left open; the single redo below must restore all of it.
    QVERIFY2(undone != "startxyz", qPrintable(undone));

    Command *redo = ActionManager::command("Vortane.Redo");
    // The command may become active only some time after the undo, so the key is held back until
    // then.
    QTRY_VERIFY(redo->isActive());
    QTest::keySequence(widget, key);
    QCOMPARE(widget->toPlainText(), QString("startxyz"));
}

int main(int argc, char **argv)
{
    tst_EditRedo test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_editredo.moc"

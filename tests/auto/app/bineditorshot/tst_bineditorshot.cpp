#include <testlib/dialoganswerer.h>
#include <testlib/insidevortane.h>

#include <bineditor/bineditor.h>
#include <bineditor/bineditorwidget.h>

#include <core/editormanager/editormanager.h>
#include <core/find/findtoolbar.h>
#include <core/find/findtoolbarplaceholder.h>
#include <core/icore.h>
#include <core/idocument.h>

#include <utils/fancylineedit.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace Core;

namespace {

QString folder;

QString pathOf(const QString &name)
{
    return QDir(folder).filePath(name);
}

QString shotPath(const QString &name)
{
    // Beside the test program, in the build tree, for a person to look at.
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(name);
}

// Three blocks of every byte value in turn, with a line of text; binary from
// its first byte, so that nothing takes it for text.
QByteArray dataBytes()
{
    QByteArray bytes(3 * 4096, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    bytes.replace(0x20, 22, "Vortane binary editor\n");
    return bytes;
}

bool hasColour(const QImage &image, const QColor &colour)
{
    const QRgb wanted = colour.rgb();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xffffff) == (wanted & 0xffffff))
                return true;
        }
    }
    return false;
}

BinEditor::BinEditorWidget *currentWidget()
{
    IEditor *editor = EditorManager::currentEditor();
    return editor ? qobject_cast<BinEditor::BinEditorWidget *>(editor->widget()) : nullptr;
}

} // namespace

// What a user sees of the binary editor: a file from the command line in the
// hex view, typed bytes, a search through the find tool bar, undo through the
// global command, and bytes that changed on disk after a refetch.
class tst_BinEditorShot : public QObject
{
    Q_OBJECT

private slots:
    void fileFromTheCommandLine();
    void typingAndUndo();
    void findToolBar();
    void changedBytesAreColoured();
};

void tst_BinEditorShot::fileFromTheCommandLine()
{
    QTRY_VERIFY2(currentWidget(),
                 qPrintable(EditorManager::currentEditor()
                                ? EditorManager::currentEditor()->document()->id().toString()
                                : QString("no editor")));
    IEditor *editor = EditorManager::currentEditor();
    QCOMPARE(editor->document()->id(), Id("Core.BinaryEditor"));
    QCOMPARE(editor->document()->filePath().toString(), pathOf("data.bin"));
    BinEditor::BinEditorWidget *widget = currentWidget();
    QCOMPARE(widget->rangeSize(), 3 * 4096);
    ICore::mainWindow()->resize(1280, 800);
    QTRY_VERIFY(widget->isVisible());
    auto binEditor = qobject_cast<BinEditor::Internal::BinEditor *>(editor);
    QVERIFY(binEditor);
    QTRY_VERIFY(binEditor->addressEdit()->isVisible());
    QCOMPARE(binEditor->addressEdit()->text(), QString("0"));
    // Painting asks for the blocks it shows.
    QTRY_COMPARE(widget->bytesAt(0x20, 22), QByteArray("Vortane binary editor\n"));
}

void tst_BinEditorShot::typingAndUndo()
{
    BinEditor::BinEditorWidget *widget = currentWidget();
    QVERIFY(widget);
    IDocument *document = EditorManager::currentEditor()->document();
    ICore::mainWindow()->activateWindow();
    widget->setFocus();
    QTRY_VERIFY(widget->hasFocus());
    widget->setCursorPosition(0xf80);
    QTest::keyClicks(widget, "4142");
    QCOMPARE(widget->bytesAt(0xf80, 2), QByteArray("AB"));
    QVERIFY(document->isModified());
    QCOMPARE(widget->cursorPosition(), 0xf82);

    // Ctrl+Z reaches the editor through the global Undo command.
    QTest::keyClick(widget, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(widget->bytesAt(0xf80, 2), QByteArray("A") + char(0xf81 * 7));
    QTest::keyClicks(widget, "42");
    QCOMPARE(widget->bytesAt(0xf80, 2), QByteArray("AB"));
    QTest::qWait(50); // one layout pass for the picture; nothing waits on it
    QVERIFY(ICore::mainWindow()->grab().save(shotPath("bineditor-typed.png")));
}

void tst_BinEditorShot::findToolBar()
{
    BinEditor::BinEditorWidget *widget = currentWidget();
    QVERIFY(widget);
    widget->setFocus();
    widget->setCursorPosition(0);
    QTest::keyClick(widget, Qt::Key_F, Qt::ControlModifier);
    FindToolBarPlaceHolder *holder = FindToolBarPlaceHolder::current();
    auto bar = holder ? holder->findChild<Internal::FindToolBar *>() : nullptr;
    QVERIFY(bar);
    QTRY_VERIFY(bar->isVisible());
    auto findEdit = bar->findChild<Utils::FancyLineEdit *>("findEdit");
    QVERIFY(findEdit);
    // The incremental search runs from a timer. "AB" is the byte 0xab as
    // well, which comes first.
    QTest::keyClicks(findEdit, "AB");
    QTRY_COMPARE(widget->selectionStart(), 0x3d);
    QCOMPARE(widget->selectionEnd(), 0x3d);
    findEdit->clear();
    QTest::keyClicks(findEdit, "Binary");
    QTRY_COMPARE(widget->selectionStart(), 0x28);
    QCOMPARE(widget->selectionEnd(), 0x2d);
}

void tst_BinEditorShot::changedBytesAreColoured()
{
    BinEditor::BinEditorWidget *widget = currentWidget();
    QVERIFY(widget);
    // The typed bytes at 0xf80 and the second block in view.
    widget->setCursorPosition(0x1020);
    // Bytes of the second block change under the editor; the user keeps the
    // edited document, and a refetch marks what differs.
    TestLib::DialogAnswerer answerer({"No"});
    {
        QFile file(pathOf("data.bin"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(0x1010));
        QVERIFY(file.write(QByteArray(8, '\x55')) == 8);
    }
    QTRY_COMPARE(answerer.titles, QStringList("File Changed"));
    QImage before = widget->viewport()->grab().toImage();
    QVERIFY(!hasColour(before, QColor(250, 150, 150)));
    QMetaObject::invokeMethod(widget, "updateContents");
    QTRY_COMPARE(widget->bytesAt(0x1010, 8), QByteArray(8, '\x55'));
    QImage after = widget->viewport()->grab().toImage();
    QVERIFY(hasColour(after, QColor(250, 150, 150)));
    // The edit stays: its block is the user's, not the file's.
    QCOMPARE(widget->bytesAt(0xf80, 2), QByteArray("AB"));
    QVERIFY(ICore::mainWindow()->grab().save(shotPath("bineditor.png")));
    qInfo().noquote() << "Binary editor picture:" << shotPath("bineditor.png");
    EditorManager::currentEditor()->document()->setTemporary(true);
}

int main(int argc, char **argv)
{
    QTemporaryDir files;
    if (!files.isValid())
        return 3;
    folder = files.path();
    QFile file(pathOf("data.bin"));
    const QByteArray bytes = dataBytes();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return 3;
    file.close();
    tst_BinEditorShot test;
    return TestLib::runTestsInsideVortane(&test, argc, argv, {pathOf("data.bin")});
}

#include "tst_bineditorshot.moc"

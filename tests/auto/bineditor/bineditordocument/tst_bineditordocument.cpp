/*
 * Exercises the binary editor from its plugin down to the bytes on disk. Data travels in blocks:
 * requestBlock() makes the widget emit dataRequested, and the document answers with bytes read
 * from its file, padded to a full block; saving writes the changed blocks back. Some tests open
 * editors through the editor manager, while others use FileView, a widget and document without it.
 * The plugin and the temporary folder are set up once in initTestCase() and shared, so tests keep
 * to their own file names; cleanup() closes the editors after each.
 */
#include <testlib/dialoganswerer.h>
#include <testlib/fifowatchdog.h>
#include <testlib/modalbox.h>
#include <testlib/requiretool.h>
#include <testlib/texteditorpluginenvironment.h>

#include <bineditor/bineditor.h>
#include <bineditor/bineditordocument.h>
#include <bineditor/bineditorfind.h>
#include <bineditor/bineditorplugin.h>
#include <bineditor/bineditorwidget.h>

#include <aggregation/aggregate.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditorfactory.h>
#include <core/icore.h>

#include <extensionsystem/pluginmanager.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QValidator>
#include <QtTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace BinEditor;
using namespace BinEditor::Internal;
using Core::IDocument;
using Core::IFindSupport;

namespace {

// Being 64 bits wide, products such as 32 * MiB also have the exact type of the qint64 data
// columns they are streamed into.
constexpr qint64 MiB = 1024 * 1024;

QByteArray randomBytes(int count)
{
    // The fixed seed gives the same bytes in every run, so a failure can be repeated and the
    // offsets in the tests meet the same values.
    QRandomGenerator generator(78);
    QByteArray bytes(count, '\0');
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, which then fails the comparison with the
    // expected bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A sparse file of the size with the bytes written at the offset.
bool writeSparseFile(const QString &path, qint64 size, qint64 offset = 0,
                     const QByteArray &bytes = QByteArray())
{
    QFile file(path);
    // resize() sets the length without writing data, so even files of 2 GiB cost little time and
    // space; the gap reads as zeros.
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        return false;
    return bytes.isEmpty() || (file.seek(offset) && file.write(bytes) == bytes.size());
}

int wrapIndicatorCount(QWidget *widget)
{
    int count = 0;
    for (QWidget *child : widget->findChildren<QWidget *>()) {
        // The indicator is matched by its class name, so this test needs no declaration of the
        // type. An indicator among the widget's children means the search passed the end of the
        // data.
        if (qstrcmp(child->metaObject()->className(), "Utils::Internal::FadingIndicatorPrivate")
            == 0) {
            ++count;
        }
    }
    return count;
}


// A widget with its document on a file, outside the editor manager: no
// painting asks for blocks, so each test sees the requests it makes.
struct FileView
{
    explicit FileView(const QString &path)
        : widget(new BinEditorWidget)
        , document(new BinEditorDocument(widget.get()))
        , find(widget.get())
    {
        // The document is opened in the constructor's body because error is declared last: in the
        // initializer list it would not exist yet when open() writes to it.
        result = document->open(&error, path, path);
    }

    // The widget comes first because the document and the find support are built on it. Members
    // are destroyed in reverse, so the find support goes before the widget; the document is a
    // plain pointer, as the widget is its parent and deletes it.
    std::unique_ptr<BinEditorWidget> widget;
    BinEditorDocument *document;
    BinEditorFind find;
    IDocument::OpenResult result;
    QString error;
};

} // namespace

class tst_BinEditorDocument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void pluginOffersEditorsAndWidgets();
    void editActionsFollowTheCurrentEditor();
    void blocksComeFromTheFile();
    void consecutiveBlocksComeFromTheFile_data();
    void consecutiveBlocksComeFromTheFile();
    void saveWritesOnlyTheChangedBlock();
    void saveAsKeepsTheOriginalAndItsMode();
    void saveAfterTheFileChangedOnDisk_data();
    void saveAfterTheFileChangedOnDisk();
    void openRefusals_data();
    void openRefusals();
    void fifoIsRefused_data();
    void fifoIsRefused();
    void emptyFileGoesToAnotherEditor();
    void blockReadFailureShowsOneBoxLater();
    void reload();
    void contentsWithoutFile();
    void rangeRequestsKeepTheEdits();
    void rangeRequestAfterTheFileGrew();
    void addressField();
    void findStepFindsTheNextOccurrence();
    void findTextOutsideLatin1_data();
    void findTextOutsideLatin1();
    void findReachesFarIntoALargeFile();
    void missingPatternCoversTheDataOnce_data();
    void missingPatternCoversTheDataOnce();

private:
    QString pathOf(const QString &name) const { return m_environment.dir.filePath(name); }
    // Opens the path as binary and returns null if the manager came up with another kind of
    // editor.
    BinEditor::Internal::BinEditor *openEditor(const QString &path);

    TestLib::TextEditorPluginEnvironment m_environment;
    std::unique_ptr<BinEditorPlugin> m_plugin;
};

void tst_BinEditorDocument::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    // The order matters: the plugin registers with the environment, so that has to stand first,
    // and extensionsInitialized() follows a successful initialize(). The main window is shown last
    // so that editors in it really are on screen.
    QVERIFY2(m_environment.setUp({}, &error), qPrintable(error));
    m_plugin = std::make_unique<BinEditorPlugin>();
    QVERIFY(m_plugin->initialize({}, &error));
    m_plugin->extensionsInitialized();
    Core::ICore::mainWindow()->show();
    QVERIFY(QTest::qWaitForWindowExposed(Core::ICore::mainWindow()));
}

void tst_BinEditorDocument::cleanupTestCase()
{
    // Teardown runs backwards: editors are closed while the plugin still exists, then the plugin
    // goes, and then the environment. The lookup between the last two shows that the plugin took
    // its widget factory out of the object pool.
    Core::EditorManager::closeAllEditors(false);
    m_plugin.reset();
    QVERIFY(!ExtensionSystem::PluginManager::objectByClassName(
        "BinEditor::BinEditorWidgetFactory"));
    m_environment.tearDown();
}

void tst_BinEditorDocument::cleanup()
{
    Core::EditorManager::closeAllEditors(false);
}

BinEditor::Internal::BinEditor *tst_BinEditorDocument::openEditor(const QString &path)
{
    return qobject_cast<BinEditor::Internal::BinEditor *>(
        Core::EditorManager::openEditor(path, "Core.BinaryEditor"));
}

void tst_BinEditorDocument::pluginOffersEditorsAndWidgets()
{
    // The memory views know the widget factory by its class name only.
    QObject *widgetFactory = ExtensionSystem::PluginManager::objectByClassName(
        "BinEditor::BinEditorWidgetFactory");
    QVERIFY(widgetFactory);
    QWidget *made = nullptr;
    // The widget is made through the meta-object by method name, without the factory's type. No
    // parent is passed, so the test owns the result and deletes it.
    QVERIFY(QMetaObject::invokeMethod(widgetFactory, "createWidget",
                                      Q_RETURN_ARG(QWidget *, made),
                                      Q_ARG(QWidget *, nullptr)));
    QVERIFY(made);
    QCOMPARE(made->metaObject()->className(), "BinEditor::BinEditorWidget");
    delete made;

    // The search goes by id, since the pool can hold several editor factories.
    auto factory = ExtensionSystem::PluginManager::firstObjectOfType<Core::IEditorFactory>(
        [](Core::IEditorFactory *f) { return f->id() == "Core.BinaryEditor"; });
    QVERIFY(factory);
    QCOMPARE(factory->displayName(), QString("Binary Editor"));
    QCOMPARE(factory->mimeTypes(), QStringList("application/octet-stream"));

    const QString path = pathOf("plugin.bin");
    QVERIFY(writeFile(path, randomBytes(100)));
    BinEditor::Internal::BinEditor *editor = openEditor(path);
    QVERIFY(editor);
    QCOMPARE(editor->context(), Core::Context("Core.BinaryEditor", "BinEditor.BinaryEditor"));
    QCOMPARE(editor->document()->id(), Core::Id("Core.BinaryEditor"));
    QCOMPARE(editor->document()->mimeType(), QString("application/octet-stream"));
    QVERIFY(!editor->duplicateSupported());
    QVERIFY(!editor->duplicate());
    auto widget = qobject_cast<BinEditorWidget *>(editor->widget());
    QVERIFY(widget);
    // The widget as parent owns the document, which is why deleting the widget is enough to end
    // both.
    QCOMPARE(editor->document()->parent(), widget);
    // The find tool bar reaches the find support through the widget.
    IFindSupport *find = Aggregation::query<IFindSupport>(widget);
    QVERIFY(qobject_cast<BinEditorFind *>(find));
    QCOMPARE(find->supportedFindFlags(), Core::FindBackward | Core::FindCaseSensitive);
    QVERIFY(!find->supportsReplace());

    // Closing the editor takes widget, document and find support with it.
    QPointer<QObject> guardedWidget = widget;
    QPointer<QObject> guardedFind = find;
    QVERIFY(Core::EditorManager::closeAllEditors(false));
    // A QPointer becomes null when its object is destroyed, so these checks test for deletion and
    // not just for closing.
    QVERIFY(!guardedWidget);
    QVERIFY(!guardedFind);
}

void tst_BinEditorDocument::editActionsFollowTheCurrentEditor()
{
    const QString path = pathOf("actions.bin");
    // All bytes are 0x11, which lets the checks below tell an untouched byte from the typed 0x41
    // at once.
    QVERIFY(writeFile(path, QByteArray(64, '\x11')));
    BinEditor::Internal::BinEditor *editor = openEditor(path);
    QVERIFY(editor);
    auto widget = qobject_cast<BinEditorWidget *>(editor->widget());
    QVERIFY(widget);
    QAction *undo = nullptr;
    QAction *redo = nullptr;
    QAction *selectAll = nullptr;
    for (QAction *action : m_plugin->findChildren<QAction *>()) {
        if (action->text() == "&Undo")
            undo = action;
        else if (action->text() == "&Redo")
            redo = action;
        else if (action->text().isEmpty() && !selectAll)
            selectAll = action;  // copy or select all; both follow the editor
    }
    QVERIFY(undo && redo);
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());

    QSignalSpy changed(editor->document(), &Core::IDocument::changed);
    widget->setCursorPosition(3);
    // Two keys make one byte: the hex digits 4 and 1 give 0x41. A single undo takes back both, as
    // the checks below show.
    QTest::keyClicks(widget, "41");
    QCOMPARE(uchar(widget->byteAt(3)), uchar(0x41));
    QVERIFY(editor->document()->isModified());
    QVERIFY(!changed.isEmpty());
    QVERIFY(undo->isEnabled());
    undo->trigger();
    QCOMPARE(uchar(widget->byteAt(3)), uchar(0x11));
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    redo->trigger();
    QCOMPARE(uchar(widget->byteAt(3)), uchar(0x41));

    // Another kind of editor (or none) leaves the commands without a target.
    const QString text = pathOf("notes.txt");
    QVERIFY(writeFile(text, "notes\n"));
    // With a text editor current, the binary editor stays open in the background, so its undo
    // history still exists while the actions are off.
    QVERIFY(Core::EditorManager::openEditor(text, "Core.PlainTextEditor"));
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    undo->trigger();
    // The undo triggered just before must not reach the editor in the background, so its edited
    // byte stays.
    QCOMPARE(uchar(widget->byteAt(3)), uchar(0x41));
    // Going back to the binary editor brings its undo state back without a new edit.
    Core::EditorManager::activateEditor(editor);
    QVERIFY(undo->isEnabled());
}

void tst_BinEditorDocument::blocksComeFromTheFile()
{
    const QByteArray bytes = randomBytes(5000);
    const QString path = pathOf("blocks.bin");
    QVERIFY(writeFile(path, bytes));
    FileView view(path);
    QCOMPARE(view.result, IDocument::OpenResult::Opened);
    QCOMPARE(view.document->filePath().toString(), path);
    QCOMPARE(view.widget->baseAddress(), quint64(0));
    // The range is the exact file size while blocks are full: 5000 bytes need block 0 and a block
    // 1 that is filled in part.
    QCOMPARE(view.widget->rangeSize(), 5000);
    QCOMPARE(view.widget->blockSize(), 4096);

    QSignalSpy requests(view.widget.get(), &BinEditorWidget::dataRequested);
    // Byte 4999 lies in block 1, as 4999 / 4096 is 1. That block has 904 bytes from the file and
    // 3192 zeros, together 4096.
    QVERIFY(view.widget->requestBlock(4999));
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0).at(0).toULongLong(), quint64(1));
    // Delivered before the request returned; the end of the file is padded.
    QCOMPARE(view.widget->blockData(1), bytes.mid(4096) + QByteArray(3192, '\0'));
    // Byte 4096 is the first of the same block, which is loaded by now, so the signal must not be
    // emitted again.
    QVERIFY(view.widget->requestBlock(4096));
    QCOMPARE(requests.count(), 1);
}

void tst_BinEditorDocument::consecutiveBlocksComeFromTheFile_data()
{
    QTest::addColumn<bool>("backward");
    QTest::newRow("forward") << false;
    QTest::newRow("backward") << true;
}

// Runs of requests, as a search makes them, are answered from larger reads;
// each block is still asked for and delivered once, with the file's bytes as
// they are in that turn of the event loop.
void tst_BinEditorDocument::consecutiveBlocksComeFromTheFile()
{
    QFETCH(bool, backward);
    // Past two reads of 1 MiB, ending in a partial block.
    const QByteArray bytes = randomBytes(int(2 * MiB) + 3 * 4096 + 904);
    // The division rounds up so that the partial block counts: 2 MiB are 512 blocks, then come
    // three full ones and one of 904 bytes, 516 in all.
    const int blocks = (bytes.size() + 4095) / 4096;
    const QString path = pathOf("consecutive.bin");
    QVERIFY(writeFile(path, bytes));
    FileView view(path);
    QCOMPARE(view.result, IDocument::OpenResult::Opened);
    QSignalSpy requests(view.widget.get(), &BinEditorWidget::dataRequested);
    const auto blockOf = [](const QByteArray &contents, int block) {
        // mid() returns fewer bytes at the end of the data, so the last block gets 904 bytes and
        // the rest is filled with zeros, as the widget holds it.
        QByteArray expected = contents.mid(block * 4096, 4096);
        return expected + QByteArray(4096 - expected.size(), '\0');
    };
    for (int i = 0; i < blocks; ++i) {
        // Backward runs from block 515 down to 0, so the partial block is met first.
        const int block = backward ? blocks - 1 - i : i;
        QVERIFY(view.widget->requestBlock(block * 4096));
        // Reading more at once must not show outside: there is one signal per block, for the block
        // just asked for.
        QCOMPARE(requests.count(), i + 1);
        QCOMPARE(requests.last().at(0).toULongLong(), quint64(block));
        QVERIFY2(view.widget->blockData(block) == blockOf(bytes, block),
                 qPrintable(QString("block %1").arg(block)));
    }

    // What was read ahead does not outlive the turn of the event loop.
    QByteArray changed = bytes;
    changed.replace(0, changed.size(), QByteArray(changed.size(), '\x5a'));
    // The new contents have the same size, so nothing but the bytes can give away a stale read.
    QVERIFY(writeFile(path, changed));
    QCoreApplication::processEvents();
    // The widget's own blocks have to be renewed as well; otherwise the requests below would be
    // met from what it already holds.
    view.widget->updateContents();
    // The blocks of the last read.
    const int first = backward ? 0 : blocks - 1;
    // Forward these are blocks 515 and 514, backward 0 and 1: neighbours that came out of one read
    // in the loop above.
    const int second = backward ? 1 : blocks - 2;
    QVERIFY(view.widget->requestBlock(first * 4096));
    QVERIFY(view.widget->requestBlock(second * 4096));
    QCOMPARE(view.widget->blockData(first), blockOf(changed, first));
    QCOMPARE(view.widget->blockData(second), blockOf(changed, second));
}

void tst_BinEditorDocument::saveWritesOnlyTheChangedBlock()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("cmp").isEmpty(), "cmp");
    const QByteArray bytes = randomBytes(5000);
    const QString path = pathOf("save.bin");
    const QString original = pathOf("save.orig");
    QVERIFY(writeFile(path, bytes));
    QVERIFY(writeFile(original, bytes));
    FileView view(path);
    QCOMPARE(view.result, IDocument::OpenResult::Opened);
    // Block 0 is loaded on purpose though the edit is in block 1, so that an unchanged block is in
    // memory during the save.
    QVERIFY(view.widget->requestBlock(0));
    view.widget->setCursorPosition(4999);
    QTest::keyClicks(view.widget.get(), "41");
    QVERIFY(view.document->isModified());

    QString error;
    QVERIFY2(view.document->save(&error), qPrintable(error));
    QVERIFY(!view.document->isModified());
    QCOMPARE(QFileInfo(path).size(), qint64(5000));
    QProcess cmp;
    cmp.start("cmp", {"-l", original, path});
    QVERIFY(cmp.waitForFinished());
    const QByteArray differences = cmp.readAllStandardOutput().simplified();
    // "cmp -l" prints one line per differing byte: its position counted from 1 and both values in
    // octal. Offset 4999 becomes 5000 and 0x41 becomes 101; a single line shows that no other byte
    // was touched.
    QCOMPARE(differences, QByteArray("5000 ") + QByteArray::number(uchar(bytes.at(4999)), 8)
                              + " 101");

    // Block 0 is loaded but unchanged: a change on disk there survives a save.
    QVERIFY(writeFile(original, QByteArray(1, '\x7e') + bytes.mid(1)));
    {
        QFile file(path);
        // ReadWrite keeps the contents, so just the first byte is replaced; WriteOnly alone would
        // empty the file.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.write("\x7e", 1) == 1);
    }
    view.widget->setCursorPosition(4998);
    QTest::keyClicks(view.widget.get(), "42");
    QVERIFY2(view.document->save(&error), qPrintable(error));
    QByteArray expected = readFile(original);
    // The copy of the original already has the changed first byte. Added to it are this edit at
    // 4998 and the one at 4999 saved before.
    expected[4998] = '\x42';
    expected[4999] = '\x41';
    QCOMPARE(readFile(path), expected);
}

void tst_BinEditorDocument::saveAsKeepsTheOriginalAndItsMode()
{
    const QByteArray bytes = randomBytes(9000);
    const QString path = pathOf("mode.bin");
    const QString copy = pathOf("copy.bin");
    QVERIFY(writeFile(path, bytes));
    // permissions() reports the rights of the owner and those of the current user separately. The
    // file belongs to the user running the test, so both groups are listed, or the comparison
    // below would fail.
    const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                          | QFileDevice::ReadUser | QFileDevice::WriteUser
                                          | QFileDevice::ExeUser;
    QVERIFY(QFile::setPermissions(path, mode));
    // The destination exists with other contents and other rights, so the save has to replace
    // both.
    QVERIFY(writeFile(copy, "an older file of that name"));
    FileView view(path);
    // Offset 8200 is in block 2, which starts at 8192. Blocks 0 and 1 are not requested here, so
    // their bytes in the copy must come from the file on disk.
    QVERIFY(view.widget->requestBlock(8192));
    view.widget->setCursorPosition(8200);
    QTest::keyClicks(view.widget.get(), "ff");

    QString error;
    QVERIFY2(view.document->save(&error, copy), qPrintable(error));
    QCOMPARE(readFile(path), bytes);
    QByteArray expected = bytes;
    expected[8200] = '\xff';
    QCOMPARE(readFile(copy), expected);
    QCOMPARE(QFile::permissions(copy), mode);
    // After the save the document belongs to the copy, and the old path keeps its old contents.
    QCOMPARE(view.document->filePath().toString(), copy);
    QVERIFY(!view.document->isModified());
    // Nothing of the temporary file is left behind.
    QCOMPARE(QDir(m_environment.dir.path()).entryList({"copy.bin*"}, QDir::Files),
             QStringList("copy.bin"));
}

void tst_BinEditorDocument::saveAfterTheFileChangedOnDisk_data()
{
    QTest::addColumn<bool>("removed");
    QTest::addColumn<bool>("saveAs");

    QTest::newRow("appended") << false << false;
    QTest::newRow("appended, save as") << false << true;
    QTest::newRow("removed") << true << false;
}

// The edited last block is padded in memory; what lies behind the old end on
// disk now is not the editor's to overwrite, and a file that is gone cannot
// be rebuilt from the changed blocks alone.
void tst_BinEditorDocument::saveAfterTheFileChangedOnDisk()
{
    QFETCH(bool, removed);
    QFETCH(bool, saveAs);
    const QByteArray bytes = randomBytes(5000);
    const QString path = pathOf("changed.bin");
    const QString copy = pathOf("changed-copy.bin");
    QVERIFY(writeFile(path, bytes));
    FileView view(path);
    QCOMPARE(view.result, IDocument::OpenResult::Opened);
    // Block 1 covers offsets 4096 to 8191 in memory, while the file ends at 5000; the rest of the
    // block is padding.
    QVERIFY(view.widget->requestBlock(4096));
    view.widget->setCursorPosition(4500);
    QTest::keyClicks(view.widget.get(), "41");

    const QByteArray appended(100, 'X');
    if (removed) {
        QVERIFY(QFile::remove(path));
    } else {
        QFile file(path);
        // The 100 new bytes take offsets 5000 to 5099, right where the loaded block has zeros.
        // Writing that block back in full would erase them.
        QVERIFY(file.open(QIODevice::Append));
        QCOMPARE(file.write(appended), qint64(appended.size()));
    }

    QString error;
    // An empty name saves to the document's own path.
    const bool saved = view.document->save(&error, saveAs ? copy : QString());
    if (removed) {
        QVERIFY(!saved);
        QCOMPARE(error, QString("Cannot create file %1: No such file or directory")
                            .arg(QDir::toNativeSeparators(path)));
        QVERIFY(!QFileInfo::exists(path));
        // The edit is still marked as unsaved, so the user can store it elsewhere.
        QVERIFY(view.document->isModified());
        return;
    }
    QVERIFY2(saved, qPrintable(error));
    QByteArray expected = bytes + appended;
    expected[4500] = '\x41';
    const QByteArray written = readFile(saveAs ? copy : path);
    // The appended bytes are compared on their own first, so padding written over them shows up
    // here and not somewhere in the whole contents.
    QCOMPARE(written.mid(5000), appended);
    QCOMPARE(written, expected);
}

void tst_BinEditorDocument::openRefusals_data()
{
    QTest::addColumn<qint64>("size");  // -1: no file
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << qint64(0) << int(IDocument::OpenResult::CannotHandle)
                           << "The Binary Editor cannot open empty files.";
    // The limit is that of int, in which the widget counts: 1 << 31 is 2147483648 and does not
    // fit, while the last row's 2147483647 is the largest value that does.
    QTest::newRow("2 GiB") << (qint64(1) << 31) << int(IDocument::OpenResult::CannotHandle)
                           << "The file is too big for the Binary Editor (max. 2GB).";
    QTest::newRow("missing") << qint64(-1) << int(IDocument::OpenResult::ReadFailed)
                             << "Cannot open %1: No such file or directory";
    QTest::newRow("2 GiB - 1") << (qint64(1) << 31) - 1 << int(IDocument::OpenResult::Opened)
                               << QString();
}

void tst_BinEditorDocument::openRefusals()
{
    QFETCH(qint64, size);
    QFETCH(int, result);
    QFETCH(QString, message);
    const QString path = pathOf(QString("refusal-%1.bin").arg(size));
    // The row with -1 creates nothing, so the open meets a missing path.
    if (size >= 0)
        QVERIFY(writeSparseFile(path, size));
    FileView view(path);
    QCOMPARE(int(view.result), result);
    // Rows are defined without knowing the temporary folder; those with a place marker get the
    // path filled in here.
    if (message.contains("%1"))
        message = message.arg(QDir::toNativeSeparators(path));
    QCOMPARE(view.error, message);
    if (view.result != IDocument::OpenResult::Opened) {
        // A refusal must leave the document as it was before: no path, and no range in the widget.
        QVERIFY(view.document->filePath().isEmpty());
        QCOMPARE(view.widget->rangeSize(), 0);
        return;
    }
    QCOMPARE(view.widget->rangeSize(), int(size));
    QCOMPARE(view.widget->addressByteCount(), 4);
    // The last offset, 2147483646, is in block 524287. The file fills 4095 bytes of it and one
    // byte is padding; as the file is sparse, all of them are zero.
    QVERIFY(view.widget->requestBlock(int(size - 1)));
    QCOMPARE(view.widget->blockData(int((size - 1) / 4096)), QByteArray(4096, '\0'));
}

void tst_BinEditorDocument::fifoIsRefused_data()
{
    QTest::addColumn<bool>("afterOpening"); // the file becomes a FIFO once open
    QTest::newRow("open") << false;
    QTest::newRow("block read") << true;
}

// Opening a FIFO would wait for a writer, on the GUI thread.
void tst_BinEditorDocument::fifoIsRefused()
{
#ifdef Q_OS_UNIX
    QFETCH(bool, afterOpening);
    const QString path = pathOf(QString("fifo-%1.bin").arg(int(afterOpening)));
    const QString expected = QString("Cannot open %1: it is not a regular file")
                                 .arg(QDir::toNativeSeparators(path));
    const auto makeFifo = [&path] {
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    };
    if (!afterOpening) {
        QVERIFY(makeFifo());
        // The result starts with the value the test must not see, so the later comparison depends
        // on what open() returns.
        IDocument::OpenResult result = IDocument::OpenResult::Opened;
        QString error;
        std::unique_ptr<BinEditorWidget> widget(new BinEditorWidget);
        auto document = new BinEditorDocument(widget.get());
        {
            TestLib::FifoWatchdog watchdog(path);
            result = document->open(&error, path, path);
        }
        QCOMPARE(result, IDocument::OpenResult::ReadFailed);
        QCOMPARE(error, expected);
        QVERIFY(document->filePath().isEmpty());
        QCOMPARE(widget->rangeSize(), 0);
        return;
    }

    // The document is opened on a regular file of two blocks that then gives way to a FIFO of the
    // same name. The check made on opening cannot help here; the read of a block has to look at
    // the file again.
    QVERIFY(writeSparseFile(path, 2 * 4096));
    FileView view(path);
    QCOMPARE(view.result, IDocument::OpenResult::Opened);
    QVERIFY(QFile::remove(path));
    QVERIFY(makeFifo());
    TestLib::DialogAnswerer answerer;
    {
        TestLib::FifoWatchdog watchdog(path);
        view.widget->requestBlock(4096);
    }
    // The box comes from the event loop after the request has returned, so the test has to wait
    // for it.
    QTRY_COMPARE(answerer.texts.size(), 1);
    QCOMPARE(answerer.texts.first(), expected);
#else
    QSKIP("FIFOs are a Unix thing");
#endif
}

void tst_BinEditorDocument::emptyFileGoesToAnotherEditor()
{
    const QString path = pathOf("empty.txt");
    QVERIFY(writeFile(path, QByteArray()));
    QString text;
    QStringList offered;
    // The handler is registered before the open call, because the dialog appears inside that call.
    // Each branch that finds something unexpected rejects the dialog; left open, it would keep
    // openEditor() from returning and the test would hang.
    TestLib::onNextModalDialog([&](QDialog *dialog) {
        auto box = qobject_cast<QMessageBox *>(dialog);
        if (!box)
            return dialog->reject();
        text = box->text();
        auto open = qobject_cast<QPushButton *>(box->button(QMessageBox::Open));
        // The other editors are offered in the menu of the Open button, not as buttons of their
        // own.
        QMenu *menu = open ? open->menu() : nullptr;
        if (!menu)
            return dialog->reject();
        QAction *plain = nullptr;
        for (QAction *action : menu->actions()) {
            offered << action->text();
            if (action->text() == "Plain Text Editor")
                plain = action;
        }
        if (!plain)
            return dialog->reject();
        plain->trigger();
    });
    Core::IEditor *editor = Core::EditorManager::openEditor(path, "Core.BinaryEditor");
    QCOMPARE(text, QString("The Binary Editor cannot open empty files."));
    QVERIFY2(offered.contains("Plain Text Editor"), qPrintable(offered.join('|')));
    // The call asked for the binary editor but returns the one picked in the dialog.
    QVERIFY(editor);
    QCOMPARE(editor->document()->id(), Core::Id("Core.PlainTextEditor"));
}

void tst_BinEditorDocument::blockReadFailureShowsOneBoxLater()
{
    const QString path = pathOf("vanishing.bin");
    const QString away = pathOf("vanishing.away");
    // Five blocks allow one for each step below: 0 and 1 fail, 2 and 3 are read, 4 fails again. A
    // failed block cannot serve twice, since it is not requested again.
    QVERIFY(writeSparseFile(path, 5 * 4096));
    FileView view(path);
    QCOMPARE(view.result, IDocument::OpenResult::Opened);
    QVERIFY(QFile::rename(path, away));

    TestLib::DialogAnswerer answerer;
    QSignalSpy requests(view.widget.get(), &BinEditorWidget::dataRequested);
    view.widget->requestBlock(0);
    view.widget->requestBlock(4096);
    // Not from inside the request, which may come from a paint.
    QVERIFY(!QApplication::activeModalWidget());
    // Both requests were made and both failed, yet they share a single box.
    QCOMPARE(requests.count(), 2);
    QTRY_COMPARE(answerer.titles.size(), 1);
    QCOMPARE(answerer.titles.first(), QString("File Error"));
    QCOMPARE(answerer.texts.first(),
             QString("Cannot open %1: No such file or directory")
                 .arg(QDir::toNativeSeparators(path)));
    QCOMPARE(answerer.textFormats.first(), Qt::PlainText);
    // A failed block stays pending: it is not asked for again.
    view.widget->requestBlock(10);
    // Offset 10 belongs to block 0, which failed before, so the count stays at two.
    QCOMPARE(requests.count(), 2);
    // The pause gives a second box the time to appear before the count is checked again.
    QTest::qWait(50);
    QCOMPARE(answerer.titles.size(), 1);

    // Once a read works, the next failure is shown again.
    QVERIFY(QFile::rename(away, path));
    view.widget->requestBlock(2 * 4096);
    QCOMPARE(view.widget->blockData(2), QByteArray(4096, '\0'));
    // The file stays open for the requests of one turn of the event loop.
    QVERIFY(QFile::rename(path, away));
    view.widget->requestBlock(3 * 4096);
    QCOMPARE(view.widget->blockData(3), QByteArray(4096, '\0'));
    // The wait lets the event loop turn, which ends the use of the open file. The next request has
    // to open the path again and fails, as the file has been renamed.
    QTest::qWait(10);
    view.widget->requestBlock(4 * 4096);
    QTRY_COMPARE(answerer.titles.size(), 2);
}

void tst_BinEditorDocument::reload()
{
    const QString path = pathOf("reload.bin");
    QVERIFY(writeFile(path, randomBytes(8192)));
    FileView view(path);
    BinEditorWidget *widget = view.widget.get();
    // Offset 6000 is in the second block and behind the 5000 bytes the file shrinks to later, so
    // the edit and the cursor both fall outside the new range.
    QVERIFY(widget->requestBlock(6000));
    widget->setCursorPosition(6000);
    QTest::keyClicks(widget, "ab");
    QVERIFY(view.document->isModified());

    // Errors go to the error text only; a box would come up from the clear's
    // scroll to the top.
    TestLib::DialogAnswerer answerer;
    QSignalSpy aboutToReload(view.document, &IDocument::aboutToReload);
    QSignalSpy reloadFinished(view.document, &IDocument::reloadFinished);
    QSignalSpy changed(view.document, &IDocument::changed);
    QString error;
    QVERIFY(view.document->reload(&error, IDocument::IgnoreChange, IDocument::ContentsChanged));
    QVERIFY(view.document->reload(&error, IDocument::ReloadContents,
                                  IDocument::PermissionsChanged));
    // The two calls above emit changed once between them and neither reads the file: no reload is
    // announced and the edit is still there.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(aboutToReload.count(), 0);
    QVERIFY(view.document->isModified());

    const QByteArray shorter = QByteArray(5000, '\x5a');
    QVERIFY(writeFile(path, shorter));
    QVERIFY2(view.document->reload(&error, IDocument::ReloadContents,
                                   IDocument::ContentsChanged), qPrintable(error));
    QCOMPARE(aboutToReload.count(), 1);
    QCOMPARE(reloadFinished.count(), 1);
    QCOMPARE(reloadFinished.at(0).at(0).toBool(), true);
    QCOMPARE(widget->rangeSize(), 5000);
    // The cursor stood at 6000 and is moved to the last byte of the shorter file.
    QCOMPARE(widget->cursorPosition(), 4999);
    QVERIFY(!view.document->isModified());
    QVERIFY(!widget->isUndoAvailable());
    // A reload drops the loaded blocks, so both are requested again before the bytes are compared.
    QVERIFY(widget->requestBlock(0));
    QVERIFY(widget->requestBlock(4096));
    QCOMPARE(widget->bytesAt(0, 5000), shorter);

    QCOMPARE(view.document->reloadBehavior(IDocument::ExternalTrigger, IDocument::FileRemoved),
             IDocument::ReloadSilently);
    QCOMPARE(view.document->reloadBehavior(IDocument::ExternalTrigger,
                                           IDocument::ContentsChanged),
             IDocument::AskBeforeReload);

    QVERIFY(writeFile(path, QByteArray()));
    QVERIFY(!view.document->reload(&error, IDocument::ReloadContents,
                                   IDocument::ContentsChanged));
    QCOMPARE(error, QString("The Binary Editor cannot open empty files."));
    // reloadFinished comes for the failed reload as well, with false, so that whoever saw
    // aboutToReload learns that it is over.
    QCOMPARE(reloadFinished.count(), 2);
    QCOMPARE(reloadFinished.at(1).at(0).toBool(), false);
    // A box would appear with a delay, so its absence means something only after the event loop
    // has run for a while.
    QTest::qWait(20);
    QCOMPARE(answerer.titles, QStringList());
}

void tst_BinEditorDocument::contentsWithoutFile()
{
    // As the memory views open one: empty contents, then their own range.
    QString title = "Memory at 0x1000";
    Core::IEditor *editor = Core::EditorManager::openEditorWithContents("Core.BinaryEditor",
                                                                        &title);
    QVERIFY(editor);
    IDocument *document = editor->document();
    auto widget = qobject_cast<BinEditorWidget *>(editor->widget());
    QVERIFY(widget);
    // Contents passed in directly are accepted only if empty, since bytes are delivered through
    // block requests.
    QVERIFY(!document->setContents("not empty"));
    QVERIFY(document->setContents(QByteArray()));
    QCOMPARE(widget->rangeSize(), 0);
    QVERIFY(document->filePath().isEmpty());
    QVERIFY(!document->isFileReadOnly());

    TestLib::DialogAnswerer answerer;
    // The call goes by name, as a caller without the widget's type would do it. It sets a range of
    // 0x2000 bytes in blocks of 1024.
    QMetaObject::invokeMethod(widget, "setSizes", Q_ARG(quint64, 0x1000),
                              Q_ARG(int, 0x2000), Q_ARG(int, 1024));
    QCOMPARE(widget->rangeSize(), 0x2000);
    QVERIFY(widget->requestBlock(0x800));
    // Offset 0x800 is 2048, which is block 2 with 1024 bytes each. There is no file to read, so
    // the document answers with zeros, and no error box may follow.
    QCOMPARE(widget->blockData(2), QByteArray(1024, '\0'));
    emit widget->newRangeRequested(0x5000);
    QCOMPARE(widget->rangeSize(), 0x2000);
    // The base is 0 because the address 0x1000 is the middle of a range of 0x2000 bytes.
    QCOMPARE(widget->baseAddress(), quint64(0));
    QTest::qWait(20);
    QVERIFY(answerer.titles.isEmpty());

    // A temporary document never asks to be saved.
    document->setTemporary(true);
    // The widget still tracks the change; it is the document that stops reporting it once it is
    // temporary.
    widget->setModified(true);
    QVERIFY(widget->isModified());
    QVERIFY(!document->isModified());
}

void tst_BinEditorDocument::rangeRequestsKeepTheEdits()
{
    const QString path = pathOf("growing.bin");
    QVERIFY(writeFile(path, QByteArray(8192, '\x01')));
    FileView view(path);
    BinEditorWidget *widget = view.widget.get();
    QVERIFY(widget->requestBlock(0));
    widget->setCursorPosition(16);
    QTest::keyClicks(widget, "ee");
    QCOMPARE(uchar(widget->byteAt(16)), uchar(0xee));

    // Scrolling to an edge asks for a new range; a file's range stays.
    emit widget->newRangeRequested(8192);
    emit widget->newRangeRequested(0);
    QCOMPARE(widget->rangeSize(), 8192);
    // The file grew meanwhile: re-reading its size now would drop the edit.
    QVERIFY(writeFile(path, QByteArray(12288, '\x01')));
    // On disk the file now has 12288 bytes, but the range has to stay at 8192 as long as there is
    // an edit to lose.
    emit widget->newRangeRequested(0);
    QCOMPARE(widget->rangeSize(), 8192);
    QCOMPARE(uchar(widget->byteAt(16)), uchar(0xee));
    QVERIFY(widget->isUndoAvailable());
    QVERIFY(view.document->isModified());
}

// Without edits a range request reads the file's size again. The blocks read
// before are stale then: the last one holds padding where the file has bytes.
void tst_BinEditorDocument::rangeRequestAfterTheFileGrew()
{
    const QString path = pathOf("grown.bin");
    QVERIFY(writeFile(path, QByteArray(5000, 'a')));
    FileView view(path);
    BinEditorWidget *widget = view.widget.get();
    QVERIFY(widget->requestBlock(4096));
    QCOMPARE(widget->byteAt(4999), 'a');
    {
        QFile file(path);
        // Opening in Append mode keeps the 5000 bytes and adds 100 behind them, inside the block
        // the widget has already loaded and padded.
        QVERIFY(file.open(QIODevice::Append));
        QCOMPARE(file.write(QByteArray(100, 'X')), qint64(100));
    }

    // Scrolling back to the top asks for the range at 0.
    widget->resize(400, 200);
    // The scroll bar gets its range from the visible rows, so the widget has to be small and on
    // screen before the bar can move.
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget));
    QScrollBar *bar = widget->verticalScrollBar();
    QVERIFY(bar->maximum() > 5);
    // The bar has to leave the top first: setting it to the value it already has would not signal
    // a change and no range would be requested.
    bar->setValue(5);
    bar->setValue(0);
    QCOMPARE(widget->rangeSize(), 5100);
    QCOMPARE(bar->value(), 0);
    QVERIFY(widget->requestBlock(4096));
    // Offsets 4990 to 4999 are old bytes and 5000 to 5009 new ones. Had the old block survived,
    // the second half would be zeros.
    QCOMPARE(widget->bytesAt(4990, 20), QByteArray(10, 'a') + QByteArray(10, 'X'));
    QVERIFY(!view.document->isModified());
}

void tst_BinEditorDocument::addressField()
{
    const QString path = pathOf("address.bin");
    QVERIFY(writeFile(path, randomBytes(0x2000)));
    BinEditor::Internal::BinEditor *editor = openEditor(path);
    QVERIFY(editor);
    auto widget = qobject_cast<BinEditorWidget *>(editor->widget());
    QLineEdit *field = editor->addressEdit();
    QVERIFY(widget && field);
    QVERIFY(editor->toolBar()->isAncestorOf(field));
    QCOMPARE(field->text(), QString("0"));

    int position = 0;
    QString sixteen(16, 'f');
    // Sixteen hex digits fill a 64-bit address, the longest the field accepts; a seventeenth is
    // refused.
    QCOMPARE(field->validator()->validate(sixteen, position), QValidator::Acceptable);
    QString seventeen(17, 'f');
    QCOMPARE(field->validator()->validate(seventeen, position), QValidator::Invalid);
    QString notHex = "12g";
    QCOMPARE(field->validator()->validate(notHex, position), QValidator::Invalid);

    field->setText("1A40");
    // setText() does not emit editingFinished, so the signal is sent by hand to stand for the
    // return key.
    emit field->editingFinished();
    QCOMPARE(widget->cursorPosition(), 0x1a40);
    // The field is rewritten from the cursor position, which turns the capital letter into a small
    // one.
    QCOMPARE(field->text(), QString("1a40"));

    // The file has 0x2000 bytes, so 0x1fff is the last valid address and 2000 is one too far. The
    // cursor stays and the field returns to its address.
    field->setText("2000");
    emit field->editingFinished();
    QCOMPARE(widget->cursorPosition(), 0x1a40);
    QCOMPARE(field->text(), QString("1a40"));
    QCOMPARE(widget->rangeSize(), 0x2000);

    widget->setCursorPosition(0x1fff);
    QCOMPARE(field->text(), QString("1fff"));
}

void tst_BinEditorDocument::findStepFindsTheNextOccurrence()
{
    QByteArray bytes(3 * 4096, '\0');
    bytes[10] = 'x';
    bytes[20] = 'x';
    bytes.replace(4094, 4, "abcd");  // across a block boundary
    const QString path = pathOf("find.bin");
    QVERIFY(writeFile(path, bytes));
    FileView view(path);
    BinEditorWidget *widget = view.widget.get();
    BinEditorFind &find = view.find;

    // The search starts at the cursor, which is at 0, so the first x at 10 is found. The end of a
    // selection is inclusive: one byte gives 10 for both ends.
    QCOMPARE(find.findIncremental("x", {}), IFindSupport::Found);
    QCOMPARE(widget->selectionStart(), 10);
    QCOMPARE(widget->selectionEnd(), 10);
    QCOMPARE(wrapIndicatorCount(widget), 0);
    // A step goes on from the current match instead of finding it again.
    QCOMPARE(find.findStep("x", {}), IFindSupport::Found);
    QCOMPARE(widget->selectionStart(), 20);
    // Round the end, with the indicator.
    QCOMPARE(find.findStep("x", {}), IFindSupport::Found);
    QCOMPARE(widget->selectionStart(), 10);
    QCOMPARE(wrapIndicatorCount(widget), 1);
    // Backward from the match at 10 there is no earlier x, so the search goes round the start and
    // takes the one at 20.
    QCOMPARE(find.findStep("x", Core::FindBackward), IFindSupport::Found);
    QCOMPARE(widget->selectionStart(), 20);

    // The reset drops the remembered starting point, so the next search begins at the cursor just
    // set.
    find.resetIncrementalSearch();
    widget->setCursorPosition(0);
    // Without the flag, capitals match the small letters in the file. The match takes two bytes
    // from each of the first two blocks, 4094 to 4097.
    QCOMPARE(find.findIncremental("ABCD", {}), IFindSupport::Found);
    QCOMPARE(widget->selectionStart(), 4094);
    QCOMPARE(widget->selectionEnd(), 4097);
    QCOMPARE(find.findIncremental("ABCD", Core::FindCaseSensitive), IFindSupport::NotFound);
    QCOMPARE(find.findStep("nowhere", {}), IFindSupport::NotFound);
}

void tst_BinEditorDocument::findTextOutsideLatin1_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("found");

    // The accented letter is the single byte 0xe9 in Latin-1, so the text matches the three bytes
    // at offset 20.
    QTest::newRow("latin1") << QString::fromUtf8("a\u00e9b") << 20;
    // Converted carelessly, this text would become "a?b" and match at offset 10. The Cyrillic
    // letter would likewise match the lone "?" at 15.
    QTest::newRow("euro") << QString::fromUtf8("a\u20acb") << -1;
    QTest::newRow("cyrillic") << QString::fromUtf8("\u0416") << -1;
}

// Bytes are searched as Latin-1 text; a character that Latin-1 lacks is in
// no byte, and must not turn into the '?' that the conversion puts for it.
void tst_BinEditorDocument::findTextOutsideLatin1()
{
    QFETCH(QString, text);
    QFETCH(int, found);
    QByteArray bytes(4096, '.');
    bytes.replace(10, 3, "a?b");
    bytes.replace(15, 1, "?");
    // The literal is split because a hex escape takes all hex digits that follow: in one piece,
    // the b would become part of the number.
    bytes.replace(20, 3, "a\xe9" "b");
    const QString path = pathOf("latin1.bin");
    QVERIFY(writeFile(path, bytes));
    FileView view(path);
    const IFindSupport::Result expected = found < 0 ? IFindSupport::NotFound : IFindSupport::Found;

    QCOMPARE(view.find.findIncremental(text, {}), expected);
    if (found >= 0)
        QCOMPARE(view.widget->selectionStart(), found);
    view.find.resetIncrementalSearch();
    view.widget->setCursorPosition(0);
    QCOMPARE(view.find.findStep(text, {}), expected);
    QCOMPARE(view.find.findStep(text, Core::FindBackward), expected);
    // A search without a result must not move anything, so the selection is still where the cursor
    // was set.
    if (found < 0)
        QCOMPARE(view.widget->selectionStart(), 0);
}

void tst_BinEditorDocument::findReachesFarIntoALargeFile()
{
    const QString path = pathOf("sparse64.bin");
    // The six bytes of "needle" lie across a 1 MiB boundary, three on each side, so a search that
    // looks at separate pieces would miss them.
    const qint64 at = 40 * MiB - 3;
    QVERIFY(writeSparseFile(path, 64 * MiB, at, "needle"));
    FileView view(path);
    QCOMPARE(view.result, IDocument::OpenResult::Opened);
    int calls = 0;
    IFindSupport::Result result;
    do {
        result = view.find.findIncremental("needle", {});
        // One call searches one stride and returns NotYetFound while there is more to do. The
        // upper bound ends the loop if the search does not finish by itself.
        ++calls;
    } while (result == IFindSupport::NotYetFound && calls < 1000);
    QCOMPARE(result, IFindSupport::Found);
    QCOMPARE(view.widget->selectionStart(), int(at));
    QCOMPARE(view.widget->selectionEnd(), int(at + 5));
    // The match begins 3 bytes before the end of the 40th MiB, so the 40th call finds it.
    QCOMPARE(calls, 40);
    QCOMPARE(wrapIndicatorCount(view.widget.get()), 0);

    // From behind the match: to the end, round, and on to it.
    view.find.resetIncrementalSearch();
    view.widget->setCursorPosition(int(50 * MiB));
    calls = 0;
    do {
        result = view.find.findIncremental("needle", {});
        ++calls;
    } while (result == IFindSupport::NotYetFound && calls < 1000);
    QCOMPARE(result, IFindSupport::Found);
    QCOMPARE(view.widget->selectionStart(), int(at));
    // From 50 MiB it takes 14 calls to the end at 64 MiB, and the last of them also searches the
    // first MiB. The match is in the 40th, which leaves 39 calls.
    QCOMPARE(calls, 14 + 39);
    QCOMPARE(wrapIndicatorCount(view.widget.get()), 1);
}

void tst_BinEditorDocument::missingPatternCoversTheDataOnce_data()
{
    QTest::addColumn<qint64>("cursor");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<bool>("step");
    // The number includes the call that finally returns NotFound.
    QTest::addColumn<int>("calls");
    // One call per stride of 1 MiB; the call that reaches the end also
    // searches the first stride past the turn.
    QTest::newRow("forward from the start") << qint64(0) << false << false << 64;
    // From 32 MiB, 32 calls reach the end and the last also covers the first stride. Of the 32
    // strides before the cursor 31 are left, so the sum is 63.
    QTest::newRow("forward from the middle") << 32 * MiB << false << false << 63;
    // The first call has just the last byte ahead of it, so it turns at once and covers the first
    // stride too; the remaining 63 strides make 64 calls.
    QTest::newRow("step forward near the end") << 64 * MiB - 1 << false << true << 64;
    QTest::newRow("step backward from the end") << 64 * MiB - 1 << true << true << 64;
    QTest::newRow("step backward from the start") << qint64(0) << true << true << 64;
}

void tst_BinEditorDocument::missingPatternCoversTheDataOnce()
{
    QFETCH(qint64, cursor);
    QFETCH(bool, backward);
    QFETCH(bool, step);
    QFETCH(int, calls);
    const QString path = pathOf("missing64.bin");
    // The file is the same for all rows and is not changed by a search, so the first row creates
    // it and the others use it again.
    if (!QFileInfo::exists(path))
        QVERIFY(writeSparseFile(path, 64 * MiB));
    FileView view(path);
    view.widget->setCursorPosition(int(cursor));
    const Core::FindFlags flags = backward ? Core::FindBackward : Core::FindFlags();
    int made = 0;
    IFindSupport::Result result;
    do {
        result = step ? view.find.findStep("missing", flags)
                      : view.find.findIncremental("missing", flags);
        ++made;
    } while (result == IFindSupport::NotYetFound && made < 1000);
    QCOMPARE(result, IFindSupport::NotFound);
    QCOMPARE(made, calls);
    // After a search without a result the cursor is back where it began, whichever way the search
    // went.
    QCOMPARE(view.widget->cursorPosition(), int(cursor));
    // The next search starts afresh and ends the same way.
    made = 0;
    do {
        result = view.find.findStep("missing", flags);
        ++made;
    } while (result == IFindSupport::NotYetFound && made < 1000);
    QCOMPARE(result, IFindSupport::NotFound);
    // The limit leaves room for one call more than a full round of 64, so a search that went round
    // twice would fail here.
    QVERIFY(made <= 65);
}

// Widgets, dialogs and key events need a QApplication, which this macro creates.
QTEST_MAIN(tst_BinEditorDocument)

#include "tst_bineditordocument.moc"

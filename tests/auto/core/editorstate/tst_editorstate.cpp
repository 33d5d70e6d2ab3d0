/*
 * Saves and restores the editor manager's session and settings, and checks the bytes, documents,
 * views and window titles that result. One main window serves all tests; init closes the editors
 * and drops the title handler before each, while stored settings carry over, so tests that depend
 * on them write their own. Settings travel through saveSettings and readSettings and end up in the
 * settings database. The session travels through saveState and restoreState as one byte array,
 * with the document states ahead of the split layout.
 */
#include <testlib/fakeeditorkit.h>
#include <testlib/goldenfile.h>

#include <core/actionmanager/actionmanager.h>
#include <core/editormanager/autosaverecords.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editorarea.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/editormanager_p.h>
#include <core/editormanager/editorview.h>
#include <core/icore.h>
#include <core/idocument.h>
#include <core/infobar.h>
#include <core/mainwindow.h>
#include <core/settingsdatabase.h>

#include <extensionsystem/pluginmanager.h>

#include <QDateTime>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QWindow>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

using namespace Core;
using namespace Core::Internal;
using ExtensionSystem::PluginManager;
using TestLib::FakeEditor;

// The same key is used in two stores, the user settings and the settings database.
static const char kStatesKey[] = "EditorManager/DocumentStates";

// The map sorts its keys, so the same bytes are written on every run, as the comparison with the
// golden file needs.
static QVariantMap fixedStates()
{
    return {{"/src/a.cpp", QByteArray("3:4")}, {"/src/b.cpp", QByteArray("5:6")}};
}

// A file has to be open before its time can be set. ReadWrite keeps the contents, where WriteOnly
// alone would empty the file. False means that either step failed.
static bool setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
           && file.setFileTime(time, QFileDevice::FileModificationTime);
}

// Also finds suspended entries, which have no open editor yet. The result is null when no entry
// has this path.
static DocumentModel::Entry *entryFor(const QString &fileName)
{
    for (DocumentModel::Entry *entry : DocumentModel::entries()) {
        if (entry->fileName().toString() == fileName)
            return entry;
    }
    return nullptr;
}

class tst_EditorState : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void documentStatesMoveToDatabase();
    void databaseSettingsRoundTrip();
    void savedStateLayout();
    void roundTrip();
    void otherVersionRefused();
    void newerCopyOpensAtOnceOthersSuspended();
    void windowTitles_data();
    void windowTitles();
    void windowTitleFollowsCurrentDocument();
    void editorWindowTitlesFollowAddition();
    void defaultTextCodec_data();
    void defaultTextCodec();
    void placeholderTextChangesOnce();
    void restoredSplitsBounded_data();
    void restoredSplitsBounded();

private:
    QString writeFile(const QString &name) { return TestLib::writeEditorFile(m_files, name); }

    QTemporaryDir m_dir;
    // Set in initTestCase once the folder exists; until then it must not be written to.
    QDir m_files;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<TestLib::FakeEditorFactory> m_factory;
};

void tst_EditorState::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkpath("files"));
    m_files = QDir(m_dir.filePath("files"));
    m_pluginManager.reset(new PluginManager);
    // Kept in config, beside the files folder, so the settings do not mix with the documents. It
    // has to be set before the main window is created.
    PluginManager::setSettings(new QSettings(m_dir.filePath("config/user.ini"),
                                             QSettings::IniFormat));
    m_actionManager.reset(new ActionManager);
    m_mainWindow.reset(new MainWindow);
    QString error;
    QVERIFY2(m_mainWindow->init(&error), qPrintable(error));
    m_factory.reset(new TestLib::FakeEditorFactory);
    PluginManager::addObject(m_factory.get());
}

void tst_EditorState::init()
{
    // An empty handler removes the title addition of the test before. This runs ahead of each data
    // row, so it also clears up after a test that stopped early.
    EditorManager::setWindowTitleAdditionHandler({});
    EditorManager::closeAllEditors(false);
}

void tst_EditorState::cleanupTestCase()
{
    EditorManager::closeAllEditors(false);
    // The factory stays allocated until the fixture goes, so it has to leave the pool while the
    // plugin manager still exists.
    PluginManager::removeObject(m_factory.get());
    m_mainWindow.reset();
    m_actionManager.reset();
    m_pluginManager.reset();
}

void tst_EditorState::documentStatesMoveToDatabase()
{
    QSettings *user = ICore::settings();
    // The states start out in the user settings. readSettings takes them over and removes the key,
    // and after saveSettings they are in the database, with nothing written back to the old place.
    user->setValue(kStatesKey, fixedStates());
    EditorManagerPrivate::readSettings();
    QVERIFY(!user->contains(kStatesKey));

    SettingsDatabase *db = ICore::settingsDatabase();
    QVERIFY(db);
    EditorManagerPrivate::saveSettings();
    QCOMPARE(db->value(kStatesKey).toMap(), fixedStates());
    QVERIFY(!user->contains(kStatesKey));
}

// What the database keeps comes back at the next start, and the states held
// there win over what an older version left in the user settings.
void tst_EditorState::databaseSettingsRoundTrip()
{
    SettingsDatabase *db = ICore::settingsDatabase();
    QVERIFY(db);
    // These values are held by the manager, and init does not reset them. The guard restores them
    // even if a check returns early.
    const auto reset = qScopeGuard([] {
        EditorManagerPrivate::setAutoSaveEnabled(true);
        EditorManagerPrivate::setAutoSaveInterval(5);
        EditorManagerPrivate::setReloadSetting(0);
    });
    EditorManagerPrivate::setAutoSaveEnabled(false);
    EditorManagerPrivate::setAutoSaveInterval(7);
    EditorManagerPrivate::setReloadSetting(2);
    EditorManagerPrivate::saveSettings();
    // Overwrites what was just saved. Finding false, 7 and 2 again after readSettings then proves
    // that they came from the database and not from memory.
    EditorManagerPrivate::setAutoSaveEnabled(true);
    EditorManagerPrivate::setAutoSaveInterval(5);
    EditorManagerPrivate::setReloadSetting(0);

    // Both stores now hold states. After reading and saving, the map must equal the database's
    // own, with no "/older" merged in.
    ICore::settings()->setValue(kStatesKey, QVariantMap{{"/older", QVariant(QByteArray("x"))}});
    db->setValue(kStatesKey, fixedStates());
    EditorManagerPrivate::readSettings();
    QVERIFY(!EditorManagerPrivate::autoSaveEnabled());
    QCOMPARE(EditorManagerPrivate::autoSaveInterval(), 7);
    QCOMPARE(EditorManagerPrivate::reloadSetting(), 2);
    EditorManagerPrivate::saveSettings();
    QCOMPARE(db->value(kStatesKey).toMap(), fixedStates());
}

// Content editors have no file, so the bytes do not depend on the test folder.
void tst_EditorState::savedStateLayout()
{
    // The saved state contains the document states, so they are fixed here to keep the bytes the
    // same whatever ran before.
    ICore::settingsDatabase()->setValue(kStatesKey, fixedStates());
    EditorManagerPrivate::readSettings();
    // The "$" in a title is replaced by a number not yet in use. The result comes back through the
    // pointer: "Output 1", then "Output 2" because the first is still open.
    for (const QString expected : {"Output 1", "Output 2"}) {
        QString title = "Output $";
        QVERIFY(EditorManager::openEditorWithContents("Fake.Editor", &title, "text"));
        QCOMPARE(title, expected);
    }
    QString scratch = "Scratch";
    IEditor *temporary = EditorManager::openEditorWithContents("Fake.Editor", &scratch, "tmp");
    QVERIFY(temporary);
    temporary->document()->setTemporary(true);

    const QByteArray state = EditorManager::saveState();
    // QDataStream writes a byte array as a 32-bit big-endian length and then the data. The name
    // has 15 characters, 0x0f, so 4 + 15 = 19 bytes. The length is passed because of the zeros,
    // and the literal is split so that the "E" is not read as another hex digit.
    QVERIFY(state.startsWith(QByteArray("\0\0\0\x0f" "EditorManagerV4", 19)));
    TESTLIB_COMPARE_GOLDEN(state, QStringLiteral(DATA_DIR "/editormanagerv4.bin"));
    // A temporary document must leave no trace in the session, not even its title.
    QVERIFY(!state.contains("Scratch"));
}

void tst_EditorState::roundTrip()
{
    const QString first = writeFile("first.txt");
    const QString second = writeFile("second.txt");
    IEditor *editor = EditorManager::openEditor(first);
    QVERIFY(editor);
    // Gives the first file a position worth saving. Opening the second file then puts it in the
    // background.
    editor->gotoLine(7, 2, false);
    QVERIFY(EditorManager::openEditor(second));
    const QByteArray saved = EditorManager::saveState();

    QVERIFY(EditorManager::restoreState(saved));
    DocumentModel::Entry *firstEntry = entryFor(first);
    QVERIFY(firstEntry);
    // Only the current document is opened on restoring; this one stays a suspended entry without
    // an editor.
    QVERIFY(firstEntry->isRestored);
    QCOMPARE(EditorManager::currentDocument()->filePath().toString(), second);
    // Saving again before the first file is opened must give the same bytes, so a suspended entry
    // has to keep its editor state.
    QCOMPARE(EditorManager::saveState(), saved);

    // Reopened from its suspended entry, the editor gets its state back.
    EditorManager::activateEditorForEntry(firstEntry);
    QCOMPARE(EditorManager::currentEditor()->currentLine(), 7);
    QCOMPARE(EditorManager::currentEditor()->currentColumn(), 2);
}

void tst_EditorState::otherVersionRefused()
{
    QVERIFY(EditorManager::openEditor(writeFile("open.txt")));
    QByteArray state;
    QDataStream stream(&state, QIODevice::WriteOnly);
    // The name at the front is checked first, and any other one is refused.
    stream << QByteArray("EditorManagerV3");
    QVERIFY(!EditorManager::restoreState(state));
    // The open editors are closed even though the state is refused, so a failed restore leaves an
    // empty manager.
    QCOMPARE(DocumentModel::entryCount(), 0);
    QVERIFY(!EditorManager::restoreState(QByteArray()));
}

void tst_EditorState::newerCopyOpensAtOnceOthersSuspended()
{
    const QString plain = writeFile("plain.txt");
    const QString recovered = writeFile("recovered.txt");
    const QString vanished = writeFile("vanished.txt");
    const QString current = writeFile("current.txt");
    for (const QString &file : {plain, recovered, vanished, current})
        QVERIFY(EditorManager::openEditor(file));
    const QByteArray state = EditorManager::saveState();
    EditorManager::closeAllEditors(false);

    const QString copy = EditorManagerPrivate::autoSaveName(recovered);
    QCOMPARE(copy, recovered + ".autosave");
    QVERIFY(!TestLib::writeEditorFile(m_files, QFileInfo(copy).fileName()).isEmpty());
    // A copy is used only if it is on record here, so the test registers the one it wrote.
    AutoSaveRecords::add(copy);
    // Moves the file's time back a minute, so the copy is clearly newer whatever the file system's
    // time resolution.
    QVERIFY(setModified(recovered, QDateTime::currentDateTime().addSecs(-60)));
    QVERIFY(QFile::remove(vanished));
    // A newer copy that this installation did not write counts for nothing.
    const QString planted = EditorManagerPrivate::autoSaveName(plain);
    QVERIFY(!TestLib::writeEditorFile(m_files, QFileInfo(planted).fileName()).isEmpty());
    QVERIFY(setModified(plain, QDateTime::currentDateTime().addSecs(-60)));

    QVERIFY(EditorManager::restoreState(state));
    // The unrecorded copy is passed over: its document stays suspended, and the copy itself stays
    // on disk.
    QVERIFY(entryFor(plain) && entryFor(plain)->isRestored);
    QVERIFY(QFileInfo::exists(planted));
    QVERIFY(!entryFor(vanished));
    DocumentModel::Entry *recoveredEntry = entryFor(recovered);
    QVERIFY(recoveredEntry && !recoveredEntry->isRestored);
    // The cast holds because the fake factory creates the documents in this test.
    auto document = static_cast<TestLib::FakeDocument *>(recoveredEntry->document);
    // The text comes from the copy while the entry keeps the real file's path, and the info bar
    // tells the user about it.
    QCOMPARE(document->readFrom, copy);
    QVERIFY(document->infoBar()->containsInfo("RestoredAutoSave"));
    QCOMPARE(EditorManager::currentDocument()->filePath().toString(), current);
}

void tst_EditorState::windowTitles_data()
{
    QTest::addColumn<QString>("fileName");  // empty: no document
    QTest::addColumn<QString>("addition");
    QTest::addColumn<QString>("title");

    // The parts that are not empty are joined with " - ", and the application name comes last:
    // "main.cpp" and "demo" give "main.cpp - demo - Vortane".
    QTest::newRow("document-and-addition") << "main.cpp" << "demo" << "main.cpp - demo - Vortane";
    QTest::newRow("addition-only") << "" << "demo" << "demo - Vortane";
    QTest::newRow("document-only") << "main.cpp" << "" << "main.cpp - Vortane";
    QTest::newRow("neither") << "" << "" << "Vortane";
    // The window system takes "[*]" for the modified mark; names keep theirs.
    QTest::newRow("marks-in-names") << "a[*].cpp" << "[*]demo[*][*]"
                                    << "a[*].cpp - [*]demo[*][*] - Vortane";
}

void tst_EditorState::windowTitles()
{
    QFETCH(QString, fileName);
    QFETCH(QString, addition);
    QFETCH(QString, title);
    const bool withDocument = !fileName.isEmpty();

    // Shared with the handler, which stays installed after this function returns, until init
    // replaces it. The starting text tells "not called" from "called with an empty path".
    auto askedFor = QSharedPointer<QString>::create("not asked");
    EditorManager::setWindowTitleAdditionHandler([askedFor, addition](const QString &path) {
        *askedFor = path;
        return addition;
    });
    const QString file = withDocument ? writeFile(fileName) : QString();
    if (withDocument)
        QVERIFY(EditorManager::openEditor(file, "Fake.Editor"));
    EditorManager::updateWindowTitles();
    QWidget *window = ICore::mainWindow();
    // Forces the native window into existence; until then windowHandle may return null. The title
    // is read there because widgets replace "[*]" marks only on the way to the window system.
    window->winId();  // the title the window system shows
    QCOMPARE(window->windowHandle()->title(), title);
    QCOMPARE(*askedFor, file);
    QCOMPARE(window->windowFilePath(), file);
}

// The title follows the current document without being asked to.
void tst_EditorState::windowTitleFollowsCurrentDocument()
{
    const QString first = writeFile("first.cpp");
    const QString second = writeFile("second.cpp");
    QVERIFY(EditorManager::openEditor(first, "Fake.Editor"));
    QCOMPARE(ICore::mainWindow()->windowTitle(), QString("first.cpp - Vortane"));
    QVERIFY(EditorManager::openEditor(second, "Fake.Editor"));
    QCOMPARE(ICore::mainWindow()->windowTitle(), QString("second.cpp - Vortane"));
    QCOMPARE(ICore::mainWindow()->windowFilePath(), second);
    // Without a document both the title and the file path have to be cleared.
    EditorManager::closeAllEditors(false);
    QCOMPARE(ICore::mainWindow()->windowTitle(), QString("Vortane"));
    QCOMPARE(ICore::mainWindow()->windowFilePath(), QString());
}

// The session manager asks every window to take the new addition.
void tst_EditorState::editorWindowTitlesFollowAddition()
{
    QVERIFY(EditorManager::openEditor(writeFile("main.cpp"), "Fake.Editor"));
    EditorManagerPrivate::splitNewWindow(EditorManagerPrivate::currentEditorView());
    QCOMPARE(EditorManagerPrivate::editorAreas().size(), 2);
    // No cleanup function removes extra windows here, so this pointer owns the window and deletes
    // it even if a check fails.
    std::unique_ptr<QWidget> window(EditorManagerPrivate::editorAreas().last()->window());
    QCOMPARE(window->windowTitle(), QString("main.cpp - Vortane"));
    EditorManager::setWindowTitleAdditionHandler([](const QString &) { return QString("demo"); });
    EditorManager::updateWindowTitles();
    QCOMPARE(window->windowTitle(), QString("main.cpp - demo - Vortane"));
    // The current document belongs to the other window, so the main window shows only the
    // addition.
    QCOMPARE(ICore::mainWindow()->windowTitle(), QString("demo - Vortane"));
}

void tst_EditorState::defaultTextCodec_data()
{
    QTest::addColumn<QVariant>("setting");
    QTest::addColumn<QByteArray>("codec");

    QTest::newRow("named") << QVariant(QByteArray("ISO-8859-15")) << QByteArray("ISO-8859-15");
    QTest::newRow("unknown") << QVariant(QByteArray("no-such-codec")) << QByteArray("UTF-8");
    // An invalid variant stands for a key that is not set. Like an unknown codec name, it falls
    // back to UTF-8.
    QTest::newRow("missing") << QVariant() << QByteArray("UTF-8");
}

void tst_EditorState::defaultTextCodec()
{
    QFETCH(QVariant, setting);
    QFETCH(QByteArray, codec);

    QSettings *user = ICore::settings();
    if (setting.isValid())
        user->setValue("General/DefaultFileEncoding", setting);
    else
        user->remove("General/DefaultFileEncoding");
    QTextCodec *result = EditorManager::defaultTextCodec();
    // Removed before the checks, because a failing one returns at once and would leave the value
    // to later tests.
    user->remove("General/DefaultFileEncoding");
    QVERIFY(result);
    QCOMPARE(result->name(), codec);
}

void tst_EditorState::placeholderTextChangesOnce()
{
    QSignalSpy spy(EditorManagerPrivate::instance(), &EditorManagerPrivate::placeholderTextChanged);
    // Setting the same text a second time must not emit the signal again.
    EditorManagerPrivate::setPlaceholderText("Type to locate");
    EditorManagerPrivate::setPlaceholderText("Type to locate");
    QCOMPARE(spy.count(), 1);
    QCOMPARE(EditorManagerPrivate::placeholderText(), QString("Type to locate"));
}

// Builds one node of a saved layout. A null first child gives an empty leaf; otherwise the node is
// a splitter with its orientation, an empty splitter state and both children, each stored as a
// byte array of its own.
static QByteArray layoutNode(const QByteArray &first, const QByteArray &second)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    if (first.isNull())
        stream << QByteArray("empty");
    else
        stream << QByteArray("splitter") << qint32(Qt::Horizontal) << QByteArray() << first
               << second;
    return bytes;
}

void tst_EditorState::restoredSplitsBounded_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("wide");  // both children split again, else only the first
    QTest::addColumn<int>("views");

    // Splitting both children doubles the views per level, so depth 2 gives 4. Unbounded, the
    // chain would give 401 views and the wide tree 2^8 = 256. They stop at 17, which is 16 nested
    // splits with one more view, and at 64.
    QTest::newRow("small") << 2 << true << 4;
    QTest::newRow("deep-chain") << 400 << false << 17;
    QTest::newRow("wide-tree") << 8 << true << 64;
}

// A damaged session may nest splits without end; restoring each split costs
// more the more views there are.
void tst_EditorState::restoredSplitsBounded()
{
    QFETCH(int, depth);
    QFETCH(bool, wide);
    QFETCH(int, views);

    const QByteArray leaf = layoutNode(QByteArray(), QByteArray());
    QByteArray layout = leaf;
    // Builds from the inside out, wrapping the layout so far in one more split each time. A chain
    // gains one leaf per level, while a wide tree uses the same bytes for both children.
    for (int i = 0; i < depth; ++i)
        layout = layoutNode(layout, wide ? layout : leaf);
    QByteArray state;
    QDataStream stream(&state, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_6);
    // An empty map and a zero come ahead of the layout, so splits are all there is to restore.
    stream << QByteArray("EditorManagerV4") << QMap<QString, QVariant>() << qint32(0) << layout;

    // Too many splits do not make the state invalid: restoring succeeds and the surplus is left
    // out.
    QVERIFY(EditorManager::restoreState(state));
    auto area = qobject_cast<EditorArea *>(EditorManagerPrivate::mainEditorArea());
    int shown = 0;
    for (EditorView *view = area->findFirstView(); view; view = view->findNextView())
        ++shown;
    QCOMPARE(shown, views);
    // init closes editors but leaves splits alone, so the next row would otherwise start from a
    // split area.
    area->unsplitAll();
}

QTEST_MAIN(tst_EditorState)

#include "tst_editorstate.moc"

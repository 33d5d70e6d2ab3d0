/*
 * Checks auto-save: the timer, which documents get a copy, how failures are shown, and the bounded
 * records of written copies. The managers are built once in initTestCase() and shared by the test
 * functions, while cleanup() closes the editors after each of them. The tests open fake documents
 * through a registered factory and fire the timer's signal themselves instead of waiting minutes.
 * They then compare the files on disk with what AutoSaveRecords holds. Because settings and
 * interval are shared, a test that changes them has to put them back.
 */
#include <testlib/hostilefiles.h>

#include <testlib/fakeeditorkit.h>
#include <testlib/modalbox.h>

#include <core/documentmanager.h>
#include <core/editormanager/autosaverecords.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/editormanager_p.h>

#include <extensionsystem/pluginmanager.h>

#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <limits>
#include <memory>

#include <unistd.h>

using namespace Core;
using namespace Core::Internal;
using ExtensionSystem::PluginManager;
using TestLib::FakeDocument;
using TestLib::FakeEditor;

class tst_AutoSave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void timerFollowsSettings();
    void unusableIntervalKeepsMinutes_data();
    void unusableIntervalKeepsMinutes();
    void whichDocumentsGetCopies_data();
    void whichDocumentsGetCopies();
    void copyRemovedOnSaveAndWrittenAgain();
    void failuresShowOneBox();
    void recordsStayBounded();
    void recordedCopyReplaced_data();
    void recordedCopyReplaced();
    void recordedCopyReplacedByLink();

private:
    // Finds the timer by its object name, and gives null if no timer below the editor manager has
    // that name.
    QTimer *timer() const
    {
        return m_editorManager->findChild<QTimer *>("EditorManager::m_autoSaveTimer");
    }
    // Emits the timer's signal by name, so what is connected to it runs without the interval
    // having passed.
    void timeout() { QVERIFY(QMetaObject::invokeMethod(timer(), "timeout")); }
    FakeDocument *openModified(const QString &path, bool shouldAutoSave = true);

    // Declared first and so destroyed last: the folder outlives the managers that use files in it.
    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<DocumentManager> m_documentManager;
    std::unique_ptr<EditorManager> m_editorManager;
    std::unique_ptr<TestLib::FakeEditorFactory> m_factory;
};

void tst_AutoSave::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new PluginManager);
    // The settings come before the two managers, so what those read while being built is from this
    // file.
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_documentManager.reset(new DocumentManager(nullptr));
    m_editorManager.reset(new EditorManager(nullptr));
    m_factory.reset(new TestLib::FakeEditorFactory);
    PluginManager::addObject(m_factory.get());
}

// Tests leave modified documents open. Without this, the next timeout() would write copies for
// them too.
void tst_AutoSave::cleanup()
{
    EditorManager::closeAllEditors(false);
}

void tst_AutoSave::cleanupTestCase()
{
    // The factory is owned here, not by the plugin manager, so it has to leave the object pool
    // before it is destroyed.
    PluginManager::removeObject(m_factory.get());
    m_editorManager.reset();
    m_documentManager.reset();
}

FakeDocument *tst_AutoSave::openModified(const QString &path, bool shouldAutoSave)
{
    // Set before openEditor(), because the factory makes the editor during that call.
    m_factory->switches.shouldAutoSave = shouldAutoSave;
    auto editor = static_cast<FakeEditor *>(EditorManager::openEditor(path));
    if (!editor)
        return nullptr;
    // This text differs from the document's file, so a copy that holds it was written from memory.
    editor->fakeDocument()->contents = "edited\n";
    editor->fakeDocument()->setModified(true);
    return editor->fakeDocument();
}

void tst_AutoSave::timerFollowsSettings()
{
    QTimer *t = timer();
    QVERIFY(t);
    QVERIFY(t->isActive());
    QCOMPARE(t->interval(), 5 * 60000);

    EditorManagerPrivate::setAutoSaveInterval(2);
    QVERIFY(t->isActive());
    QCOMPARE(t->interval(), 2 * 60000);

    // While auto-save is off, a new interval is remembered but does not start the timer. Turning
    // it on again uses the 3 minutes set meanwhile.
    EditorManagerPrivate::setAutoSaveEnabled(false);
    QVERIFY(!t->isActive());
    EditorManagerPrivate::setAutoSaveInterval(3);
    QVERIFY(!t->isActive());
    QCOMPARE(EditorManagerPrivate::autoSaveInterval(), 3);

    EditorManagerPrivate::setAutoSaveEnabled(true);
    QVERIFY(t->isActive());
    QCOMPARE(t->interval(), 3 * 60000);

    // A change restarts the count from the full interval.
    EditorManagerPrivate::setAutoSaveInterval(1);
    // One minute is 60000 ms, so more than 59000 left means the count began anew, with a second of
    // slack for the test itself.
    QVERIFY(t->remainingTime() > 59000);
    // Back to the 5 minutes that the first checks of this function expect as the starting value.
    EditorManagerPrivate::setAutoSaveInterval(5);
}

// A damaged settings store must not turn auto-save into writing every
// modified document on each turn of the event loop, nor overflow.
void tst_AutoSave::unusableIntervalKeepsMinutes_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("expectedMs");

    QTest::newRow("zero") << 0 << 60000;
    QTest::newRow("negative") << -3 << 60000;
    // 100000 minutes would be 6000000000 ms, beyond an int. The limit is the largest whole number
    // of minutes that fits: 2147483647 / 60000 gives 35791, so 2147460000 ms.
    QTest::newRow("overflowing") << 100000 << (std::numeric_limits<int>::max() / 60000) * 60000;
}

void tst_AutoSave::unusableIntervalKeepsMinutes()
{
    QFETCH(int, minutes);
    QFETCH(int, expectedMs);

    // A guard, because a failed check returns at once and would otherwise leave the odd interval
    // to later tests.
    const auto reset = qScopeGuard([] { EditorManagerPrivate::setAutoSaveInterval(5); });
    QTimer *t = timer();
    QVERIFY(t);
    EditorManagerPrivate::setAutoSaveInterval(minutes);
    QVERIFY(t->isActive());
    QCOMPARE(t->interval(), expectedMs);
}

void tst_AutoSave::whichDocumentsGetCopies_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("shouldAutoSave");
    // The obstacle names a condition that the test sets up before the timeout; rows without one
    // leave it empty.
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<bool>("copyWritten");

    QTest::newRow("modified-opted-in") << true << true << "" << true;
    QTest::newRow("unmodified") << false << true << "" << false;
    QTest::newRow("not-opted-in") << true << false << "" << false;
    QTest::newRow("read-only-folder") << true << true << "read-only-folder" << false;
    QTest::newRow("planted-link") << true << true << "planted-link" << false;
    // No copy goes elsewhere, and nothing is shown, when the file has no
    // name or its folder went away while it was open.
    QTest::newRow("no-file-name") << true << true << "no-file-name" << false;
    QTest::newRow("folder-gone") << true << true << "folder-gone" << false;
}

void tst_AutoSave::whichDocumentsGetCopies()
{
    QFETCH(bool, modified);
    QFETCH(bool, shouldAutoSave);
    QFETCH(QString, obstacle);
    QFETCH(bool, copyWritten);

    // A folder per row, named after its tag, keeps rows from meeting each other's files, links or
    // permissions.
    const QDir folder(m_dir.filePath(QTest::currentDataTag()));
    QVERIFY(folder.mkpath("."));
    const QString path = TestLib::writeEditorFile(folder, "file.txt");
    const QString copy = path + ".autosave";
    // Nothing exists at this path. The planted link therefore dangles, and writing through it
    // would create the file, which is checked below.
    const QString target = m_dir.filePath(QString("%1.target").arg(QTest::currentDataTag()));
    FakeDocument *document = openModified(path, shouldAutoSave);
    QVERIFY(document);
    // openModified() has marked the document as modified, so the "unmodified" row has to take that
    // back.
    document->setModified(modified);

    if (obstacle == "read-only-folder") {
        // Permission bits do not hold root back, so the obstacle would be none.
        if (::getuid() == 0)
            QSKIP("root writes into any folder");
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    }
    // A link is refused, and the refusal shown.
    QSharedPointer<TestLib::ModalBoxSeen> box;
    if (obstacle == "planted-link") {
        QVERIFY(QFile::link(target, copy));
        // The watcher has to be waiting before timeout(), because the box blocks until it is
        // answered.
        box = TestLib::pressOnNextModalBox({"OK"});
    }
    const QString previousCurrent = QDir::currentPath();
    if (obstacle == "no-file-name") {
        // A copy named after the empty path would land in the current folder.
        QVERIFY(QDir::setCurrent(folder.path()));
        document->setFilePath(Utils::FileName());
    }
    if (obstacle == "folder-gone")
        QVERIFY(QDir(folder.path()).removeRecursively());
    // A modal box runs its own event loop, in which this timer still fires. It rejects a box
    // nobody expected, so the row fails on the flag instead of hanging.
    QTimer unexpectedBoxWatch;
    bool unexpectedBox = false;
    unexpectedBoxWatch.setInterval(10);
    connect(&unexpectedBoxWatch, &QTimer::timeout, [&unexpectedBox] {
        if (auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            unexpectedBox = true;
            dialog->reject();
        }
    });
    // With a box expected, this watch would compete with the helper for it.
    if (!box)
        unexpectedBoxWatch.start();
    timeout();
    unexpectedBoxWatch.stop();
    // Folder and permissions are restored before the first check, since a failing check returns at
    // once and would leave them changed for later rows.
    QDir::setCurrent(previousCurrent);
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!unexpectedBox);
    // An empty path plus the suffix gives just ".autosave" in the current folder, which is this
    // folder in the "no-file-name" row.
    QVERIFY(!QFileInfo::exists(folder.filePath(".autosave")));

    // isFile() follows links, so a link has to be ruled out separately.
    QCOMPARE(QFileInfo(copy).isFile() && !QFileInfo(copy).isSymLink(), copyWritten);
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(AutoSaveRecords::contains(copy), copyWritten);
    if (box) {
        QVERIFY(box->shown);
        QCOMPARE(box->text, QString("Cannot write %1: it is a symbolic link, which is not "
                                    "written through.").arg(copy));
        // The refused link is left where it was, neither replaced nor removed.
        QVERIFY(QFileInfo(copy).isSymLink());
    }
    if (copyWritten) {
        QFile file(copy);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("edited\n"));
        // The copy holds the document's text, so group and others must not be able to read it.
        QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }
}

// Follows one copy through its life: written while modified, removed on save together with its
// record, not written while unmodified, and written again after the next change.
void tst_AutoSave::copyRemovedOnSaveAndWrittenAgain()
{
    const QString path = TestLib::writeEditorFile(QDir(m_dir.path()), "saved.txt");
    const QString copy = path + ".autosave";
    FakeDocument *document = openModified(path);
    QVERIFY(document);
    timeout();
    QVERIFY(QFileInfo::exists(copy));

    QVERIFY(AutoSaveRecords::contains(copy));
    QVERIFY(EditorManager::saveDocument(document));
    QVERIFY(!QFileInfo::exists(copy));
    QVERIFY(!AutoSaveRecords::contains(copy));
    // With the last record gone, the key itself goes rather than staying as an empty list.
    QVERIFY(!PluginManager::settings()->contains("EditorManager/AutoSaveCopies"));
    timeout();
    QVERIFY(!QFileInfo::exists(copy));

    document->setModified(true);
    timeout();
    QVERIFY(QFileInfo::exists(copy));

    // A content document without a file never gets a copy.
    QString title = "notes";
    IEditor *scratch = EditorManager::openEditorWithContents("Fake.Editor", &title, "x");
    QVERIFY(scratch);
    static_cast<FakeEditor *>(scratch)->fakeDocument()->setModified(true);
    timeout();
    QCOMPARE(QDir(m_dir.path()).entryList({"*.autosave"}), QStringList{"saved.txt.autosave"});
}

void tst_AutoSave::failuresShowOneBox()
{
    // A folder in the copy's place makes the write fail.
    const QDir dir(m_dir.path());
    QStringList paths;
    for (const QString name : {"fail1.txt", "fail2.txt"}) {
        paths << TestLib::writeEditorFile(dir, name);
        QVERIFY(dir.mkdir(name + ".autosave"));
        QVERIFY(openModified(paths.last()));
    }
    const QFile::Permissions folderPermissions = QFileInfo(paths.first() + ".autosave").permissions();
    // Makes sure the permissions include a bit that a file readable and writable by its owner
    // lacks, so the comparison below would notice them being replaced.
    QVERIFY(folderPermissions & QFile::ExeOwner);
    // A second box would be answered by the second watcher.
    const auto first = TestLib::pressOnNextModalBox({"OK"});
    const auto second = TestLib::pressOnNextModalBox({"OK"}, 1000);
    timeout();
    // Either helper may catch the box, so the sum is checked: 0 would mean no box, 2 one box per
    // file.
    QCOMPARE(int(first->shown) + int(second->shown), 1);
    const auto box = first->shown ? first : second;
    QCOMPARE(box->windowTitle, QString("File Error"));
    const QStringList lines = box->text.split('\n');
    // One line per failed copy, two here, and each path must occur in exactly one of them.
    QCOMPARE(lines.size(), 2);
    for (const QString &copy : {paths.at(0) + ".autosave", paths.at(1) + ".autosave"}) {
        QCOMPARE(lines.filter(copy).size(), 1);
        // The folder in the way is the user's: its permissions stay.
        QCOMPARE(QFileInfo(copy).permissions(), folderPermissions);
    }
}

// The records live in the user's settings: the oldest go past a hundred,
// and those of copies that are gone go at the next write.
void tst_AutoSave::recordsStayBounded()
{
    const QDir dir(m_dir.filePath("many"));
    QVERIFY(dir.mkpath("."));
    QStringList copies;
    for (int i = 0; i < 120; ++i) {
        copies << TestLib::writeEditorFile(dir, QString("f%1.txt.autosave").arg(i));
        AutoSaveRecords::add(copies.last());
    }
    QSettings *settings = PluginManager::settings();
    // Of 120 records 100 stay, so the first 20 drop out: index 19 is gone and index 20 is the
    // oldest left.
    QCOMPARE(settings->value("EditorManager/AutoSaveCopies").toList().size(), 100);
    QVERIFY(!AutoSaveRecords::contains(copies.at(19)));
    QVERIFY(AutoSaveRecords::contains(copies.at(20)));

    for (int i = 20; i < 30; ++i)
        QVERIFY(QFile::remove(copies.at(i)));
    AutoSaveRecords::add(copies.at(0));
    // The 100 records lose the 10 whose files were removed and gain the new one: 91.
    QCOMPARE(settings->value("EditorManager/AutoSaveCopies").toList().size(), 91);
    QVERIFY(AutoSaveRecords::contains(copies.at(0)));

    // Removes records and files alike, including copies whose record has already dropped out, so
    // that later tests start without records.
    for (const QString &copy : copies) {
        AutoSaveRecords::remove(copy);
        QFile::remove(copy);
    }
    QVERIFY(!settings->contains("EditorManager/AutoSaveCopies"));
}

void tst_AutoSave::recordedCopyReplaced_data()
{
    TestLib::addHostileFileRows();
}

// The name of a recorded copy can be taken by any file beside the document:
// that is no copy of ours, and is not read to find out.
void tst_AutoSave::recordedCopyReplaced()
{
    QFETCH(TestLib::HostileFile, kind);
    const QDir dir(m_dir.filePath("replaced"));
    QVERIFY(dir.mkpath("."));
    const QString copy = TestLib::writeEditorFile(
            dir, QString("%1.txt.autosave").arg(QTest::currentDataTag()));
    AutoSaveRecords::add(copy);
    QVERIFY(AutoSaveRecords::contains(copy));
    // The record stays while its file goes, which frees the name for something else.
    QVERIFY(QFile::remove(copy));

    const auto hostile = TestLib::makeHostileFile(kind, copy, 1024 * 1024);
    QVERIFY(hostile->ok());
    QVERIFY(!AutoSaveRecords::contains(copy));
    // The record is dropped by hand, so it does not reach the next row.
    AutoSaveRecords::remove(copy);
}

// A link in the copy's place is no copy this installation wrote, even when
// what it points to holds the recorded text.
void tst_AutoSave::recordedCopyReplacedByLink()
{
    const QDir dir(m_dir.filePath("linked"));
    QVERIFY(dir.mkpath("."));
    const QString copy = TestLib::writeEditorFile(dir, "file.txt.autosave");
    AutoSaveRecords::add(copy);
    QVERIFY(AutoSaveRecords::contains(copy));
    const QString elsewhere = dir.filePath("elsewhere.txt");
    // Renaming keeps the recorded text intact, so comparing content through the link would find a
    // match. Only the link itself gives the change away.
    QVERIFY(QFile::rename(copy, elsewhere));
    QVERIFY(QFile::link(elsewhere, copy));
    QVERIFY(!AutoSaveRecords::contains(copy));
    AutoSaveRecords::remove(copy);
}

QTEST_MAIN(tst_AutoSave)

#include "tst_autosave.moc"

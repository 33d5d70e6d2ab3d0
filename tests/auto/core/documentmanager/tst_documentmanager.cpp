/*
 * Runs the document manager against real files in a temporary folder: recent files and settings,
 * file dialogs, saving of modified documents, and the watch for changes from outside. The window,
 * plugin manager and editor manager live for the whole run, while init() gives each test cleared
 * settings and a new document manager. Modal dialogs block the call that opens them, so their
 * answers are set up before that call. Outside changes are made by a shell or a plain file write,
 * and are noticed later through the event loop, so tests wait for the reload they expect.
 * Documents are mostly local objects and are removed from the manager before they go.
 */
#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/idocument.h>

#include <extensionsystem/pluginmanager.h>

#include <utils/hostosinfo.h>

#include <testlib/fakeeditorkit.h>
#include <testlib/modalbox.h>
#include <testlib/dialoganswerer.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemWatcher>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <memory>

#include <unistd.h>

using namespace Core;
using ExtensionSystem::PluginManager;
using RecentFiles = QList<DocumentManager::RecentFile>;
using TestLib::FakeDocument;
using TestLib::DialogAnswerer;

// A document on a file that notes when the manager made it reload.
class WatchedDocument : public FakeDocument
{
public:
    // Sets the path but does not register the document, which is left to the test. The clock is
    // borrowed and must outlive the document.
    WatchedDocument(const QString &path, const TestLib::FakeEditorSwitches &switches,
                    const QElapsedTimer *clock = nullptr)
        : FakeDocument(switches)
        , m_clock(clock)
    {
        setFilePath(Utils::FileName::fromString(path));
    }
    // The base class does its reload in either case; failReload then replaces its result with a
    // failure. Value 1 leaves the error text null, so the manager has to find words of its own,
    // and value 2 supplies them.
    bool reload(QString *errorString, ReloadFlag flag, ChangeType type) override
    {
        // Taken before the file is read, so the time is that of the manager's call.
        if (m_clock)
            reloadTimes.append(m_clock->elapsed());
        const bool read = FakeDocument::reload(errorString, flag, type);
        if (!failReload)
            return read;
        *errorString = failReload == 1 ? QString() : QString("Disk on fire.");
        return false;
    }
    // Milliseconds since the clock was started, one for each reload; stays empty without a clock.
    QList<qint64> reloadTimes;
    int failReload = 0;  // 1: fail without a reason, 2: with one

private:
    const QElapsedTimer *m_clock;
};

// For documents that take outside changes without a question. A document built with default
// switches follows IDocument's own policy instead.
static TestLib::FakeEditorSwitches silentReload()
{
    TestLib::FakeEditorSwitches switches;
    switches.ownReloadPolicy = true;
    switches.reloadPolicy = IDocument::ReloadSilently;
    return switches;
}

// Changes made by another process, as an outside program would.
static bool shell(const QString &command)
{
    // Blocks until the command has ended, so the change is complete on disk on return, but the
    // manager cannot react before the event loop runs again. Callers put paths in single quotes.
    return QProcess::execute("sh", {"-c", command}) == 0;
}

// A document whose save() touches no file: it counts the calls and either clears the modified flag
// or fails. This suits tests about which documents get saved, not about what ends up on disk.
class SavingDocument : public IDocument
{
public:
    explicit SavingDocument(const QString &path, bool saveSucceeds = true)
        : m_saveSucceeds(saveSucceeds)
    {
        setId("Test.Document");
        setFilePath(Utils::FileName::fromString(path));
    }
    bool save(QString *errorString, const QString &fileName, bool autoSave) override
    {
        // Counted before the outcome is known, so failed attempts are included.
        ++saveCount;
        if (!m_saveSucceeds) {
            *errorString = QLatin1String("disk full");
            return false;
        }
        // Reached just on success; after a failure the document stays modified and is still found
        // by modifiedDocuments().
        m_modified = false;
        return true;
    }
    QString defaultPath() const override { return defaultFolder; }
    QString suggestedFileName() const override { return suggestedName; }
    bool isModified() const override { return m_modified; }
    bool isSaveAsAllowed() const override { return true; }
    bool reload(QString *, ReloadFlag, ChangeType) override { return true; }

    // Sets the flag without emitting a signal; the manager asks isModified() when it needs to
    // know.
    void setModified(bool modified) { m_modified = modified; }
    int saveCount = 0;
    // These two feed the proposal of the "save as" dialog and matter when the document has no path
    // of its own.
    QString suggestedName;
    QString defaultFolder;

private:
    bool m_modified = false;
    bool m_saveSucceeds;
};

// Qt Test calls init() before and cleanup() after each test function, and for a function with data
// before and after each row.
class tst_DocumentManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void recentFilesKeepsOneEntryPerFile();
    void recentFilesDropsOldestBeyondEight();
    void clearRecentFiles();
    void settingsRoundTrip();
    void settingsDefaults();
    void fileDialogInitialDirectoryOrder();
    void settingsPairExtraFilesWithInvalidIds();
    void saveWithNothingModified();
    void saveModifiedThroughDocument();
    void outsideChangeAfterOwnSaveIsExternal();
    void documentGoneDuringSaves();
    void saveFailureReported();
    void failedSaveLeavesNoFile();
    void readOnlyFailureLeftToCaller();
    void saveModifiedQuestion_data();
    void saveModifiedQuestion();
    void alwaysSaveCheckBox_data();
    void alwaysSaveCheckBox();
    void sameNameReadOnlyLeftOut_data();
    void sameNameReadOnlyLeftOut();
    void missingFileInWritableFolderIsSaved();
    void saveFileNameSuffix_data();
    void saveFileNameSuffix();
    void overwriteAsksAgain_data();
    void overwriteAsksAgain();
    void saveAsProposal_data();
    void saveAsProposal();
    void openFileNamesStartFolder_data();
    void openFileNamesStartFolder();
    void openDialogShowsFolderWithEmptyName_data();
    void openDialogShowsFolderWithEmptyName();
    void normalizedPath_data();
    void normalizedPath();
    void registryAndWatchedPaths();
    void linkIsWatchedUnderTwoKeys();
    void announcedChangeThroughLink();
    void saveThroughLinkIsOwnChangeForTarget();
    void burstOfChangesGivesOneCheck();
    void atomicReplaceIsWatchedAgain();
    void announcedChangesAndPermissions();
    void renames();
    void failedReloadsShareOneBox();

private:
    QString touch(const QString &name);
    // The old manager goes first; it clears the instance.
    void reopen()
    {
        m_documentManager.reset();
        // The new manager reads the settings again, so a test can use this as a restart of the
        // program.
        m_documentManager.reset(new DocumentManager(nullptr));
    }
    QSettings *settings() const { return PluginManager::settings(); }
    // Answers the save dialogs in turn with these names; notes each call as
    // "title|path|filter|selected filter".
    void answerFileDialogs(const QStringList &names)
    {
        // Starts a new log, which also sets the answers back to the first name.
        m_dialogCalls.clear();
        DocumentManager::setFileDialogFunction(
            [this, names](DocumentManager::FileDialogKind, QWidget *, const QString &title,
                          const QString &path, const QString &filter, QString *selected) {
                // A caller that passes no selected filter is logged as "<null>", to tell it from
                // one that passes an empty text.
                m_dialogCalls << QStringList({title, path, filter,
                                              selected ? *selected : "<null>"}).join('|');
                // The call has just been logged, so the first call reads index 0. Past the end of
                // the list value() gives an empty name, which stands for a cancelled dialog.
                const QString name = names.value(m_dialogCalls.size() - 1);
                return name.isEmpty() ? QStringList() : QStringList(name);
            });
    }

    // The manager keeps its watcher as a child object. The result is null while there is none,
    // which watchedFiles() turns into an empty list.
    QFileSystemWatcher *watcher() const
    {
        return m_documentManager->findChild<QFileSystemWatcher *>();
    }
    QStringList watchedFiles() const
    {
        QFileSystemWatcher *w = watcher();
        return w ? w->files() : QStringList();
    }

    // Members are destroyed in reverse order, so the managers are gone before the window and
    // before the folder that holds the settings file.
    QTemporaryDir m_dir;
    // Checks for outside changes run only while the program has an active window.
    QWidget m_window;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<DocumentManager> m_documentManager;
    std::unique_ptr<EditorManager> m_editorManager;
    QStringList m_dialogCalls;
};

// Creates the file or empties an existing one, and sets its time ten seconds back. Returns an
// empty path on failure.
QString tst_DocumentManager::touch(const QString &name)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // File times have a coarse clock: an outside write right after the
    // document was recorded could otherwise carry the same time.
    if (!file.setFileTime(QDateTime::currentDateTime().addSecs(-10),
                           QFileDevice::FileModificationTime))
        return QString();
    return path;
}

void tst_DocumentManager::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Lets signal spies store document pointers.
    qRegisterMetaType<IDocument *>();
    // Must exist before the settings are handed over, and those before the first document manager
    // reads them.
    m_pluginManager.reset(new PluginManager);
    // The settings file lies in the temporary folder, so the user's own settings are neither read
    // nor changed.
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    // The save-modified questions save through the editor manager.
    m_editorManager.reset(new EditorManager(nullptr));
    m_window.show();
    m_window.activateWindow();
    // Activation comes from the window system some time after the request, so this runs the event
    // loop until it has arrived.
    QVERIFY(QTest::qWaitForWindowActive(&m_window));
}

void tst_DocumentManager::init()
{
    // Cleared before the new manager is made; otherwise it would load what the test before had
    // stored.
    settings()->clear();
    reopen();
    // A message box of an earlier test may have taken the activation.
    m_window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_window));
}

void tst_DocumentManager::cleanup()
{
    // The dialog function captures this test object and its answers, so it must not stay set for
    // the next test.
    DocumentManager::setFileDialogFunction(nullptr);
    m_documentManager.reset();
}

// The list is kept by file and not by spelling. Adding a, b and then "/./a.cpp" gives two entries,
// newest first, where the last spelling and editor of the first file have won. An empty name is
// ignored.
void tst_DocumentManager::recentFilesKeepsOneEntryPerFile()
{
    const QString a = touch("a.cpp");
    const QString b = touch("b.cpp");
    DocumentManager::addToRecentFiles(a, "First.Editor");
    DocumentManager::addToRecentFiles(b);
    DocumentManager::addToRecentFiles(m_dir.path() + "/./a.cpp", "Second.Editor");
    DocumentManager::addToRecentFiles(QString());

    const RecentFiles expected{{m_dir.path() + "/./a.cpp", Id("Second.Editor")}, {b, Id()}};
    QCOMPARE(DocumentManager::recentFiles(), expected);
}

void tst_DocumentManager::recentFilesDropsOldestBeyondEight()
{
    // Nine files for eight places: file0 falls out, file8 comes first and file1 last.
    for (int i = 0; i < 9; ++i)
        DocumentManager::addToRecentFiles(touch(QString("file%1.cpp").arg(i)));
    const RecentFiles files = DocumentManager::recentFiles();
    QCOMPARE(files.size(), 8);
    QCOMPARE(files.first().first, m_dir.filePath("file8.cpp"));
    QCOMPARE(files.last().first, m_dir.filePath("file1.cpp"));
}

void tst_DocumentManager::clearRecentFiles()
{
    DocumentManager::addToRecentFiles(touch("a.cpp"));
    DocumentManager::clearRecentFiles();
    QVERIFY(DocumentManager::recentFiles().isEmpty());
    // The emptied list must reach the settings too, or the old entries would be back after a
    // restart.
    DocumentManager::saveSettings();
    QCOMPARE(settings()->value("RecentFiles/Files").toStringList(), QStringList());
}

void tst_DocumentManager::settingsRoundTrip()
{
    const QString a = touch("a.cpp");
    const QString b = touch("b.cpp");
    DocumentManager::addToRecentFiles(a, "Some.Editor");
    DocumentManager::addToRecentFiles(b);
    DocumentManager::setUseProjectsDirectory(false);
    DocumentManager::setProjectsDirectory(m_dir.path());
    DocumentManager::saveSettings();

    // Two parallel lists, newest first: the id at an index belongs to the file at the same index.
    // File b was added without an editor and needs an empty id to keep its place.
    QCOMPARE(settings()->value("RecentFiles/Files").toStringList(), QStringList({b, a}));
    QCOMPARE(settings()->value("RecentFiles/EditorIds").toStringList(),
             QStringList({QString(), "Some.Editor"}));
    // The template was not set by this test; the default is written out.
    QCOMPARE(settings()->value("Directories/BuildDirectory.Template").toString(),
             QString("../build-%{CurrentProject:Name}-%{CurrentKit:FileSystemName}"
                     "-%{CurrentBuild:Name}"));

    // A file that vanished is dropped when the list is read again.
    QVERIFY(QFile::remove(b));
    reopen();
    // The id has to go together with its file. If b were dropped before the pairing, a would end
    // up with b's empty id.
    QCOMPARE(DocumentManager::recentFiles(), RecentFiles({{a, Id("Some.Editor")}}));
    QCOMPARE(DocumentManager::projectsDirectory(), m_dir.path());
    QVERIFY(!DocumentManager::useProjectsDirectory());
}

// A stored projects folder that is gone gives way to the documents folder; a
// missing switch means the folder is used.
void tst_DocumentManager::settingsDefaults()
{
    settings()->setValue("Directories/Projects", m_dir.filePath("gone"));
    // An empty template counts as none, so the default takes its place.
    settings()->setValue("Directories/BuildDirectory.Template", QString());
    reopen();
    QCOMPARE(DocumentManager::projectsDirectory(),
             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QVERIFY(DocumentManager::useProjectsDirectory());
    QVERIFY(DocumentManager::buildDirectory().startsWith("../build-%{CurrentProject:Name}"));
}

// Without a current document: the folder for new files, else the last visited one.
void tst_DocumentManager::fileDialogInitialDirectoryOrder()
{
    // The chosen file need not exist; its folder alone is remembered as the last one visited.
    answerFileDialogs({m_dir.filePath("sub/a.cpp")});
    DocumentManager::getOpenFileNames(QString(), "/given");
    QCOMPARE(DocumentManager::fileDialogInitialDirectory(), m_dir.filePath("sub"));
    DocumentManager::setDefaultLocationForNewFiles("/new-files");
    QCOMPARE(DocumentManager::fileDialogInitialDirectory(), QString("/new-files"));
    // Clearing the location brings the visited folder back, so setting it did not overwrite that
    // one.
    DocumentManager::setDefaultLocationForNewFiles(QString());
    QCOMPARE(DocumentManager::fileDialogInitialDirectory(), m_dir.filePath("sub"));
}

void tst_DocumentManager::settingsPairExtraFilesWithInvalidIds()
{
    const QString a = touch("a.cpp");
    const QString b = touch("b.cpp");
    settings()->setValue("RecentFiles/Files", QStringList({a, b}));
    // One id for two files, so the second file has to get an invalid id instead of being dropped.
    settings()->setValue("RecentFiles/EditorIds", QStringList({"Some.Editor"}));
    reopen();
    QCOMPARE(DocumentManager::recentFiles(), RecentFiles({{a, Id("Some.Editor")}, {b, Id()}}));
}

void tst_DocumentManager::saveWithNothingModified()
{
    SavingDocument document(touch("clean.cpp"));
    DocumentManager::addDocument(&document);
    // Both output values start out wrong, which shows that they are reset even when there is
    // nothing to save.
    bool canceled = true;
    QList<IDocument *> failed{&document};
    QVERIFY(DocumentManager::saveAllModifiedDocuments(QString(), &canceled, QString(), nullptr,
                                                      &failed));
    QVERIFY(!canceled);
    QVERIFY(failed.isEmpty());
    QVERIFY(DocumentManager::saveAllModifiedDocumentsSilently());
    QCOMPARE(document.saveCount, 0);
}

void tst_DocumentManager::saveModifiedThroughDocument()
{
    SavingDocument modified(touch("modified.cpp"));
    SavingDocument clean(touch("clean.cpp"));
    SavingDocument temporary(touch("temporary.cpp"));
    modified.setModified(true);
    temporary.setModified(true);
    DocumentManager::addDocument(&modified);
    // False registers the document without watching its file. Such documents are still saved when
    // modified.
    DocumentManager::addDocument(&clean, false);
    DocumentManager::addDocument(&temporary, false);
    // The unmodified document is missing, and the watched one comes before the unwatched one.
    QCOMPARE(DocumentManager::modifiedDocuments(), QList<IDocument *>({&modified, &temporary}));

    bool canceled = true;
    QVERIFY(DocumentManager::saveAllModifiedDocumentsSilently(&canceled));
    QVERIFY(!canceled);
    QCOMPARE(modified.saveCount, 1);
    QCOMPARE(temporary.saveCount, 1);
    QCOMPARE(clean.saveCount, 0);
    QVERIFY(DocumentManager::modifiedDocuments().isEmpty());
    // Saving re-registers the document in its previous mode.
    QCOMPARE(watchedFiles(), QStringList(DocumentManager::normalizedPath(modified.filePath().toString())));
    // The result tells how the document was registered: true for the watched one, false for the
    // two unwatched ones.
    QVERIFY(DocumentManager::removeDocument(&modified));
    QVERIFY(!DocumentManager::removeDocument(&clean));
    QVERIFY(!DocumentManager::removeDocument(&temporary));
}

void tst_DocumentManager::documentGoneDuringSaves()
{
    // A save may run an event loop (a message box, a file dialog), in which
    // other code may destroy a document that is still to be saved.
    class DestroyingDocument : public FakeDocument
    {
    public:
        // Destroys the other document before saving its own contents. Whichever is saved first
        // leaves the manager with a pointer to a document that is gone.
        bool save(QString *errorString, const QString &fileName, bool autoSave) override
        {
            delete other.data();
            return FakeDocument::save(errorString, fileName, autoSave);
        }
        QPointer<FakeDocument> other;
    };
    // These pointers turn null when a document is destroyed, which is how the test later finds out
    // which one is left.
    QList<QPointer<FakeDocument>> documents;
    for (const QString &name : {"one.cpp", "two.cpp"}) {
        auto document = new DestroyingDocument;
        document->setFilePath(Utils::FileName::fromString(touch(name)));
        document->contents = "saved\n";
        document->setModified(true);
        DocumentManager::addDocument(document);
        documents.append(document);
    }
    // Set after the loop, as each document needs the other one to exist.
    static_cast<DestroyingDocument *>(documents.at(0).data())->other = documents.at(1);
    static_cast<DestroyingDocument *>(documents.at(1).data())->other = documents.at(0);

    bool canceled = true;
    // Starts with an entry, to show that the list is emptied and that the destroyed document is
    // not reported as failed.
    QList<IDocument *> failedToClose{nullptr};
    QVERIFY(DocumentManager::saveModifiedDocumentsSilently({documents.at(0), documents.at(1)},
                                                           &canceled, &failedToClose));
    QVERIFY(!canceled);
    QVERIFY(failedToClose.isEmpty());
    // Exactly one must be gone. The test leaves open which of them was saved first.
    QCOMPARE(int(documents.count(nullptr)), 1);
    FakeDocument *saved = documents.at(0) ? documents.at(0) : documents.at(1);
    QVERIFY(!saved->isModified());
    QFile file(saved->filePath().toString());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("saved\n"));
    // The survivor was made with new and belongs to the test, so it is removed from the manager
    // and then deleted.
    DocumentManager::removeDocument(saved);
    delete saved;
}

void tst_DocumentManager::outsideChangeAfterOwnSaveIsExternal()
{
    const QString path = touch("own-then-outside.cpp");
    // IDocument's own policy: silent only for the program's own changes.
    WatchedDocument document(path, {});
    DocumentManager::addDocument(&document);
    document.contents = "ours\n";
    document.setModified(true);
    // The save is the program's own change and must not cover the append that follows.
    QVERIFY(DocumentManager::saveDocument(&document));
    QVERIFY(!document.isModified());

    using Reload = QPair<IDocument::ReloadFlag, IDocument::ChangeType>;
    {
        DialogAnswerer boxes({"No"});
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        QCOMPARE(file.write("theirs\n"), qint64(7));
        // The bytes must be written out before the time is set; a write on closing would replace
        // that time.
        QVERIFY(file.flush());
        // Our own write may carry the same coarse time.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(10),
                                 QFileDevice::FileModificationTime));
        file.close();
        QTest::qWait(3000); qWarning() << "DBG" << boxes.titles << boxes.texts << document.reloads.size() << QApplication::activeWindow();
        // "No" keeps the document as it is, which arrives as a reload call with IgnoreChange.
        // ReloadContents here would mean that the outside change had passed for the program's own.
        QTRY_COMPARE(document.reloads,
                     QList<Reload>({{IDocument::IgnoreChange, IDocument::ContentsChanged}}));
        QCOMPARE(boxes.titles.size(), 1);
    }
    m_window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_window));
    DocumentManager::removeDocument(&document);
}

void tst_DocumentManager::saveFailureReported()
{
    SavingDocument document(touch("failing.cpp"), false);
    document.setModified(true);
    DocumentManager::addDocument(&document);

    QString shownText;
    // No event loop runs until the message box opens its own, so the timer fires while the box is
    // up. It must be armed before the call, which does not return until the box is closed.
    QTimer::singleShot(0, [&shownText] {
        if (auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shownText = box->windowTitle() + '|' + box->text();
            box->accept();
        }
    });
    bool isReadOnly = true;
    QVERIFY(!DocumentManager::saveDocument(&document, QString(), &isReadOnly));
    // The file can be written, so the failure has another cause and the manager reports it itself.
    QVERIFY(!isReadOnly);
    QCOMPARE(shownText, QString("File Error|Error while saving file: disk full"));

    bool canceled = false;
    QList<IDocument *> failed;
    // The next save fails again and opens a second box, which needs a timer of its own.
    QTimer::singleShot(0, [] {
        if (auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->accept();
    });
    QVERIFY(!DocumentManager::saveAllModifiedDocumentsSilently(&canceled, &failed));
    // A failed save counts as cancelled, and the document is listed as not saved.
    QVERIFY(canceled);
    QCOMPARE(failed, QList<IDocument *>{&document});
    QVERIFY(DocumentManager::removeDocument(&document));
}

void tst_DocumentManager::failedSaveLeavesNoFile()
{
    const QString path = m_dir.filePath("never-written.cpp");
    SavingDocument document(path, false);
    DialogAnswerer boxes({"OK"});
    bool isReadOnly = true;
    QVERIFY(!DocumentManager::saveDocument(&document, QString(), &isReadOnly));
    QVERIFY(!isReadOnly);
    QCOMPARE(boxes.titles, QStringList("File Error"));
    QCOMPARE(boxes.texts, QStringList("Error while saving file: disk full"));
    // Plain text keeps an error message from being read as markup.
    QCOMPARE(boxes.textFormats, QList<Qt::TextFormat>({Qt::PlainText}));
    // Finding out whether the file is read-only must not create it.
    QVERIFY(!QFile::exists(path));
}

void tst_DocumentManager::readOnlyFailureLeftToCaller()
{
    // Root can write the file in spite of its permissions, so the manager would not find it
    // read-only.
    if (geteuid() == 0)
        QSKIP("Permissions do not bind root.");
    const QString path = touch("locked.cpp");
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    // The save fails by itself; the test is about what the manager says of the file afterwards.
    SavingDocument document(path, false);
    DialogAnswerer boxes;
    bool isReadOnly = false;
    QVERIFY(!DocumentManager::saveDocument(&document, QString(), &isReadOnly));
    // When the caller asks for the read-only state, it gets the answer and no box appears, so that
    // it can offer its own way out.
    QVERIFY(isReadOnly);
    QVERIFY(boxes.titles.isEmpty());
}

void tst_DocumentManager::saveModifiedQuestion_data()
{
    QTest::addColumn<bool>("secondReadOnly");
    QTest::addColumn<QStringList>("answers");  // one button for each dialog
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("canceled");
    QTest::addColumn<int>("saved");
    QTest::addColumn<int>("failed");

    // "Save All" and "Do not Save" both let the caller go on. They differ in how many documents
    // are saved, 2 or 0, and in neither case does one count as failed.
    QTest::newRow("save-all") << false << QStringList("Save All") << true << false << 2 << 0;
    QTest::newRow("do-not-save") << false << QStringList("Do not Save") << true << false << 0 << 0;
    // Cancelling stops the caller and lists both documents as failed.
    QTest::newRow("cancel") << false << QStringList("Cancel") << false << true << 0 << 2;
    // The writable document chosen with the read-only one stays unsaved too.
    QTest::newRow("read-only-dialog-cancelled") << true << QStringList({"Save All", "Cancel"})
                                                << false << true << 0 << 2;
}

void tst_DocumentManager::saveModifiedQuestion()
{
    QFETCH(bool, secondReadOnly);
    QFETCH(QStringList, answers);
    QFETCH(bool, result);
    QFETCH(bool, canceled);
    QFETCH(int, saved);
    QFETCH(int, failed);

    // With this switch the second document calls itself read-only, whatever the permissions of its
    // file.
    TestLib::FakeEditorSwitches readOnly;
    readOnly.readOnly = secondReadOnly;
    FakeDocument first;
    FakeDocument second(readOnly);
    first.setFilePath(Utils::FileName::fromString(touch("first.cpp")));
    second.setFilePath(Utils::FileName::fromString(touch("second.cpp")));
    for (FakeDocument *document : {&first, &second}) {
        document->setModified(true);
        DocumentManager::addDocument(document);
    }

    DialogAnswerer boxes(answers);
    // Starts as the opposite of the expected value, so a call that leaves it alone fails the test.
    bool wasCanceled = !canceled;
    QList<IDocument *> failedToClose{nullptr};
    QCOMPARE(DocumentManager::saveAllModifiedDocuments(QString(), &wasCanceled, QString(),
                                                       nullptr, &failedToClose),
             result);
    QCOMPARE(wasCanceled, canceled);
    QCOMPARE(failedToClose.size(), failed);
    // A document that is no longer modified counts as saved.
    QCOMPARE(int(!first.isModified()) + int(!second.isModified()), saved);
    // As many dialogs as answers: one missing or one too many would show here.
    QCOMPARE(boxes.titles.size(), answers.size());
    QCOMPARE(boxes.titles.first(), QString("Save Changes"));
    DocumentManager::removeDocument(&first);
    DocumentManager::removeDocument(&second);
}

void tst_DocumentManager::alwaysSaveCheckBox_data()
{
    QTest::addColumn<QString>("alwaysSaveMessage");
    QTest::addColumn<bool>("shown");

    // A null text means that the caller wants no check box. A text that is empty but not null
    // still shows one.
    QTest::newRow("null-text-no-box") << QString() << false;
    QTest::newRow("empty-text-shows-box") << QString("") << true;
    QTest::newRow("text-shows-box") << QString("Always save") << true;
}

void tst_DocumentManager::alwaysSaveCheckBox()
{
    QFETCH(QString, alwaysSaveMessage);
    QFETCH(bool, shown);

    // Not registered with the manager; the save functions take the document directly.
    SavingDocument document(touch("build.cpp"));
    document.setModified(true);
    bool boxShown = !shown;
    QTimer::singleShot(0, [&boxShown] {
        auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCheckBox *box = dialog->findChild<QCheckBox *>();
        // The dialog may contain the box and keep it hidden, so its presence alone does not count.
        boxShown = box && box->isVisibleTo(dialog);
        if (boxShown)
            box->click();
        // Cancelled on purpose after the click: the choice must reach the caller even though
        // nothing is saved.
        dialog->reject();
    });
    // Starts as the opposite of what is expected, as boxShown does.
    bool alwaysSave = !shown;
    QVERIFY(!DocumentManager::saveModifiedDocument(&document, QString(), nullptr,
                                                   alwaysSaveMessage, &alwaysSave));
    QCOMPARE(boxShown, shown);
    QCOMPARE(alwaysSave, shown);
    QCOMPARE(document.saveCount, 0);
}

void tst_DocumentManager::sameNameReadOnlyLeftOut_data()
{
    QTest::addColumn<bool>("laterReadOnly");
    QTest::newRow("later-read-only-left-out") << true;
    QTest::newRow("both-writable-both-saved") << false;
}

// Two documents share one path. If the later one is read-only, it is left out without a question
// and stays modified, while the earlier one is saved. If both can be written, both are saved.
void tst_DocumentManager::sameNameReadOnlyLeftOut()
{
    QFETCH(bool, laterReadOnly);
    const QString path = touch("twice.cpp");
    TestLib::FakeEditorSwitches readOnly;
    readOnly.readOnly = laterReadOnly;
    FakeDocument earlier;
    FakeDocument later(readOnly);
    for (FakeDocument *document : {&earlier, &later}) {
        document->setFilePath(Utils::FileName::fromString(path));
        document->setModified(true);
    }
    DialogAnswerer boxes;
    QVERIFY(DocumentManager::saveModifiedDocumentsSilently({&earlier, &later}));
    QVERIFY(!earlier.isModified());
    QCOMPARE(later.isModified(), laterReadOnly);
    QVERIFY(boxes.titles.isEmpty());
}

void tst_DocumentManager::missingFileInWritableFolderIsSaved()
{
    SavingDocument document(m_dir.filePath("not-yet-there.cpp"));
    document.setModified(true);
    // A file that does not exist counts as read-only here. The manager must look at the folder as
    // well, or saving a new file would bring up the read-only question.
    QVERIFY(document.isFileReadOnly());
    DialogAnswerer boxes;
    QVERIFY(DocumentManager::saveModifiedDocumentSilently(&document));
    QCOMPARE(document.saveCount, 1);
    QVERIFY(boxes.titles.isEmpty());
}

// A name that ends in none of the filter's suffixes gets the first one. With "*.cpp *.cxx", main
// becomes main.cpp and main.cxx stays, but main.CPP becomes main.CPP.cpp because case counts. A
// filter with "*" or without a pattern list adds nothing.
void tst_DocumentManager::saveFileNameSuffix_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("selectedFilter");
    QTest::addColumn<QString>("expected");

    const QString sources = "C++ Sources (*.cpp *.cxx)";
    QTest::newRow("first-suffix-appended") << "main" << sources << "main.cpp";
    QTest::newRow("second-suffix-kept") << "main.cxx" << sources << "main.cxx";
    QTest::newRow("case-sensitive") << "main.CPP" << sources << "main.CPP.cpp";
    QTest::newRow("all-files") << "main" << "All Files (*)" << "main";
    QTest::newRow("no-pattern-list") << "main" << "Sources" << "main";
    QTest::newRow("no-selected-filter") << "main" << "<null>" << "main";
}

void tst_DocumentManager::saveFileNameSuffix()
{
    QFETCH(QString, chosen);
    QFETCH(QString, selectedFilter);
    QFETCH(QString, expected);

    // None of the resulting names exists in the folder, so no overwrite question comes up.
    answerFileDialogs({m_dir.filePath(chosen)});
    QString selected = selectedFilter;
    const QString name = DocumentManager::getSaveFileName(
        "Title", QString(), "Filters", selectedFilter == "<null>" ? nullptr : &selected);
    QCOMPARE(name, m_dir.filePath(expected));
    // Without a path the dialog starts in the current folder.
    QCOMPARE(m_dialogCalls, QStringList("Title|" + QDir::currentPath() + "|Filters|"
                                        + selectedFilter));
    // The chosen name also sets the visited folder.
    QCOMPARE(DocumentManager::lastVisitedDirectory(), m_dir.path());

    // The filter itself is the selected one.
    if (selectedFilter == "<null>")
        return;
    // Set again because the answer was used up by the call above.
    answerFileDialogs({m_dir.filePath(chosen)});
    QCOMPARE(DocumentManager::getSaveFileNameWithSuffix("Title", m_dir.path(), selectedFilter),
             m_dir.filePath(expected));
}

// The save dialog first gives an existing file and the question is answered with "No". The rows
// differ in what the second dialog then gives.
void tst_DocumentManager::overwriteAsksAgain_data()
{
    QTest::addColumn<QString>("secondAnswer");  // of the save dialog
    QTest::addColumn<QStringList>("overwriteAnswers");
    QTest::addColumn<QString>("expected");

    QTest::newRow("yes-after-no") << "exists.cpp" << QStringList({"No", "Yes"})
                                  << "exists.cpp";
    QTest::newRow("other-name-after-no") << "new.cpp" << QStringList("No") << "new.cpp";
    QTest::newRow("cancel-after-no") << "" << QStringList("No") << "";
}

void tst_DocumentManager::overwriteAsksAgain()
{
    QFETCH(QString, secondAnswer);
    QFETCH(QStringList, overwriteAnswers);
    QFETCH(QString, expected);

    const QString existing = touch("exists.cpp");
    // An empty second answer cancels the dialog, which must end the loop of questions.
    answerFileDialogs({existing, secondAnswer.isEmpty() ? "" : m_dir.filePath(secondAnswer)});
    DialogAnswerer boxes(overwriteAnswers);
    const QString before = DocumentManager::lastVisitedDirectory();

    const QString name = DocumentManager::getSaveFileName("Save", "/start/here.cpp");
    QCOMPARE(name, expected.isEmpty() ? QString() : m_dir.filePath(expected));
    QCOMPARE(m_dialogCalls.size(), 2);
    // The second dialog opens with the same title, path and filter as the first, not with the name
    // that was turned down.
    QCOMPARE(m_dialogCalls.last(), m_dialogCalls.first());
    const QString question = "An item named \"" + existing
                             + "\" already exists at this location. "
                               "Do you want to overwrite it?";
    // One question for each existing name that was chosen.
    QCOMPARE(boxes.texts.size(), overwriteAnswers.size());
    // The row with two questions has the same title and text twice, which the set folds into one.
    QCOMPARE(boxes.titles.toSet(), QSet<QString>({"Overwrite?"}));
    QCOMPARE(boxes.texts.toSet(), QSet<QString>({question}));
    // A name that was turned down must not move the visited folder; one that is accepted does.
    QCOMPARE(DocumentManager::lastVisitedDirectory(), expected.isEmpty() ? before : m_dir.path());
}

// "<dir>" stands for the temporary folder and is filled in by the test. A document's own path wins
// over its default folder. Without a path, folder, slash and suggested name are joined, so an
// empty folder gives "/untitled.txt".
void tst_DocumentManager::saveAsProposal_data()
{
    QTest::addColumn<QString>("filePath");
    QTest::addColumn<QString>("suggestedName");
    QTest::addColumn<QString>("defaultFolder");
    QTest::addColumn<QString>("expectedPath");

    QTest::newRow("own-file") << "<dir>/sub/x.cpp" << "" << "/elsewhere" << "<dir>/sub/x.cpp";
    QTest::newRow("no-file-no-default-path") << "" << "untitled.txt" << "" << "/untitled.txt";
    QTest::newRow("no-file-default-path")
        << "" << "untitled.txt" << "<dir>/new" << "<dir>/new/untitled.txt";
}

void tst_DocumentManager::saveAsProposal()
{
    QFETCH(QString, filePath);
    QFETCH(QString, suggestedName);
    QFETCH(QString, defaultFolder);
    QFETCH(QString, expectedPath);

    SavingDocument document(filePath.replace("<dir>", m_dir.path()));
    document.suggestedName = suggestedName;
    document.defaultFolder = defaultFolder.replace("<dir>", m_dir.path());
    // No answer cancels each dialog; the test is about what the dialog was offered.
    answerFileDialogs({});
    QCOMPARE(DocumentManager::getSaveAsFileName(&document), QString());
    QCOMPARE(m_dialogCalls.size(), 1);
    // The fields are title, path, filter and selected filter, in this order.
    const QStringList call = m_dialogCalls.first().split('|');
    QCOMPARE(call.at(0), QString("Save File As"));
    QCOMPARE(call.at(1), expectedPath.replace("<dir>", m_dir.path()));
    // Without a filter of the caller's, the type's filter is also the selected one.
    QCOMPARE(call.at(3), call.at(2));

    answerFileDialogs({});
    QString selected = "Mine (*.mine)";
    DocumentManager::getSaveAsFileName(&document, "Mine (*.mine);;Other (*.other)", &selected);
    // The fields from the third on, that is both filters; those of the caller must arrive
    // unchanged.
    QCOMPARE(m_dialogCalls.first().section('|', 2),
             QString("Mine (*.mine);;Other (*.other)|Mine (*.mine)"));
    // Without a document the result is empty.
    QVERIFY(DocumentManager::getSaveAsFileName(nullptr).isEmpty());
}

// A given path comes first, then the projects folder if it is switched on, and otherwise an empty
// path that leaves the choice to the dialog. A projects folder that is missing gives way to its
// nearest existing parent: "<dir>/missing/Documents" becomes "<dir>".
void tst_DocumentManager::openFileNamesStartFolder_data()
{
    QTest::addColumn<QString>("projectsDirectory");
    QTest::addColumn<bool>("useProjectsDirectory");
    QTest::addColumn<QString>("pathIn");
    QTest::addColumn<QString>("expectedPath");

    QTest::newRow("projects-directory") << "<dir>" << true << "" << "<dir>";
    QTest::newRow("dialog-default") << "<dir>" << false << "" << "";
    QTest::newRow("given-path") << "<dir>" << true << "/given" << "/given";
    // A folder path the dialog cannot enter would become its file name.
    QTest::newRow("missing-projects-directory")
        << "<dir>/missing/Documents" << true << "" << "<dir>";
}

void tst_DocumentManager::openFileNamesStartFolder()
{
    QFETCH(QString, projectsDirectory);
    QFETCH(bool, useProjectsDirectory);
    QFETCH(QString, pathIn);
    QFETCH(QString, expectedPath);

    DocumentManager::setProjectsDirectory(projectsDirectory.replace("<dir>", m_dir.path()));
    DocumentManager::setUseProjectsDirectory(useProjectsDirectory);
    // The folder sub is not created here; the visited folder is taken from the name alone.
    const QString chosen = m_dir.filePath("sub/a.cpp");
    answerFileDialogs({chosen});
    QString selected = "Sources (*.cpp)";
    QCOMPARE(DocumentManager::getOpenFileNames("Sources (*.cpp)", pathIn, &selected),
             QStringList(chosen));
    QCOMPARE(m_dialogCalls, QStringList("Open File|" + expectedPath.replace("<dir>", m_dir.path())
                                        + "|Sources (*.cpp)|Sources (*.cpp)"));
    QCOMPARE(DocumentManager::lastVisitedDirectory(), m_dir.filePath("sub"));
}

void tst_DocumentManager::openDialogShowsFolderWithEmptyName_data()
{
    QTest::addColumn<QString>("projectsDirectory");

    QTest::newRow("existing-folder") << "";
    QTest::newRow("missing-folder") << "missing/Documents";
}

// The real dialog, as File > Open shows it on a machine without the folder.
void tst_DocumentManager::openDialogShowsFolderWithEmptyName()
{
    QFETCH(QString, projectsDirectory);

    DocumentManager::setProjectsDirectory(m_dir.filePath(projectsDirectory));
    DocumentManager::setUseProjectsDirectory(true);
    bool shown = false;
    QString folder;
    // Keeps this value if the name field is not found, so the comparison at the end cannot pass by
    // accident.
    QString name = "<none>";
    // No dialog function is set in this test, so the manager opens the real file dialog.
    TestLib::onNextModalDialog([&](QDialog *dialog) {
        if (auto fileDialog = qobject_cast<QFileDialog *>(dialog)) {
            shown = true;
            folder = fileDialog->directory().absolutePath();
            // The object name of the name field in Qt's own dialog; a native one has no such
            // child.
            if (auto edit = fileDialog->findChild<QLineEdit *>("fileNameEdit"))
                name = edit->text();
        }
        dialog->reject();
    });
    QCOMPARE(DocumentManager::getOpenFileNames("All Files (*)"), QStringList());
    QVERIFY(shown);
    // Compared in canonical form, since the temporary folder may be reached through a link.
    QCOMPARE(QFileInfo(folder).canonicalFilePath(), QFileInfo(m_dir.path()).canonicalFilePath());
    QCOMPARE(name, QString());
}

// A missing file has its path cleaned and nothing more: links are not resolved and a relative path
// stays relative. An existing one becomes absolute, and ResolveLinks also follows links, of the
// file and of the folders above it.
void tst_DocumentManager::normalizedPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("insensitive");
    QTest::addColumn<QString>("expected");

    const int keep = DocumentManager::KeepLinks;
    const int resolve = DocumentManager::ResolveLinks;
    // <dir> is the folder as given, <real> its canonical form; relative
    // paths are taken in <dir>.
    QTest::newRow("missing-cleaned-keep") << "<dir>/gone/../x/./Name.cpp" << keep << false
                                          << "<dir>/x/Name.cpp";
    QTest::newRow("missing-cleaned-resolve") << "<dir>/gone/../x/./Name.cpp" << resolve << false
                                             << "<dir>/x/Name.cpp";
    QTest::newRow("missing-relative-stays-relative") << "a/../Name.cpp" << resolve << false
                                                     << "Name.cpp";
    QTest::newRow("existing-relative-keep") << "sub/../Real.cpp" << keep << false
                                            << "<dir>/Real.cpp";
    QTest::newRow("existing-relative-resolve") << "Real.cpp" << resolve << false
                                               << "<real>/Real.cpp";
    // The same link gives two keys, one for each mode, and a change under either name has to be
    // noticed.
    QTest::newRow("link-keep") << "<dir>/link.cpp" << keep << false << "<dir>/link.cpp";
    QTest::newRow("link-resolve") << "<dir>/link.cpp" << resolve << false << "<real>/Real.cpp";
    QTest::newRow("folder-link-keep") << "<dir>/linkdir/In.cpp" << keep << false
                                      << "<dir>/linkdir/In.cpp";
    // The file is no link itself; its folder is, and is resolved as well.
    QTest::newRow("folder-link-resolve") << "<dir>/linkdir/In.cpp" << resolve << false
                                         << "<real>/sub/In.cpp";
    QTest::newRow("insensitive-existing") << "<dir>/Real.cpp" << keep << true
                                          << "<dir>/real.cpp";
    QTest::newRow("insensitive-missing") << "<dir>/Gone.CPP" << resolve << true
                                         << "<dir>/gone.cpp";
}

void tst_DocumentManager::normalizedPath()
{
    QFETCH(QString, path);
    QFETCH(int, mode);
    QFETCH(bool, insensitive);
    QFETCH(QString, expected);

    // Capital letters in the folder name make sure that the case-insensitive rows lower the whole
    // path and not just the file name.
    QTemporaryDir dir(m_dir.filePath("Case-XXXXXX"));
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    // The unnamed file object creates an empty file and closes it at once.
    QVERIFY(QFile(dir.filePath("Real.cpp")).open(QIODevice::WriteOnly));
    QVERIFY(QFile(dir.filePath("sub/In.cpp")).open(QIODevice::WriteOnly));
    // A relative target is taken from the folder of the link, so this points at Real.cpp beside
    // it.
    QVERIFY(QFile::link("Real.cpp", dir.filePath("link.cpp")));
    QVERIFY(QFile::link("sub", dir.filePath("linkdir")));
    const QString real = QFileInfo(dir.path()).canonicalFilePath();
    const auto expand = [&](QString text) {
        return text.replace("<dir>", dir.path()).replace("<real>", real);
    };
    // The placeholders are filled in first, so that the lowering below covers the folder too.
    expected = expand(expected);
    if (insensitive)
        expected = expected.toLower();

    const QString oldCurrent = QDir::currentPath();
    // The rows with relative paths depend on the current folder.
    QDir::setCurrent(dir.path());
    if (insensitive)
        Utils::HostOsInfo::setOverrideFileNameCaseSensitivity(Qt::CaseInsensitive);
    const QString key = DocumentManager::normalizedPath(expand(path),
                                                        DocumentManager::PathMode(mode));
    // The case override and the current folder belong to the whole process. Both are put back
    // before the comparison, which leaves the function at once when it fails.
    Utils::HostOsInfo::unsetOverrideFileNameCaseSensitivity();
    QDir::setCurrent(oldCurrent);
    QCOMPARE(key, QDir::toNativeSeparators(expected));
}

void tst_DocumentManager::registryAndWatchedPaths()
{
    const QString path = touch("shared.cpp");
    const QString key = DocumentManager::normalizedPath(path);
    SavingDocument first(path);
    SavingDocument second(path);
    SavingDocument unwatched(touch("other.cpp"));
    unwatched.setModified(true);
    first.setModified(true);

    DocumentManager::addDocument(&unwatched, false);
    DocumentManager::addDocument(&first);
    // Registering a document twice, or a second one on the same path, still leaves the path
    // watched once.
    DocumentManager::addDocument(&first);
    DocumentManager::addDocument(&second);
    // A null document is skipped and does not change the watched paths.
    DocumentManager::addDocuments({nullptr});
    QCOMPARE(watchedFiles(), QStringList(key));
    // Watched ones first, whatever the order of registration.
    QCOMPARE(DocumentManager::modifiedDocuments(), QList<IDocument *>({&first, &unwatched}));

    // False because this document was registered without a watch. The second removal of the other
    // one further down still gives true.
    QVERIFY(!DocumentManager::removeDocument(&unwatched));
    QVERIFY(DocumentManager::removeDocument(&first));
    QVERIFY(DocumentManager::removeDocument(&first));
    // The path stays watched because the second document is still on it; it is given up when that
    // one is removed.
    QCOMPARE(watchedFiles(), QStringList(key));
    QVERIFY(DocumentManager::removeDocument(&second));
    QVERIFY(watchedFiles().isEmpty());

    // A destroyed document leaves nothing watched behind.
    {
        // Goes out of scope without removeDocument(), so the manager has to drop it by itself.
        SavingDocument gone(path);
        DocumentManager::addDocument(&gone);
        QCOMPARE(watchedFiles(), QStringList(key));
    }
    QVERIFY(watchedFiles().isEmpty());
    QVERIFY(DocumentManager::modifiedDocuments().isEmpty());
}

void tst_DocumentManager::linkIsWatchedUnderTwoKeys()
{
    const QString target = touch("target.cpp");
    const QString link = m_dir.filePath("link.cpp");
    // The document sits on the link, but a program writing to the target changes its contents just
    // the same, so both paths need a watch.
    QVERIFY(QFile::link(target, link));
    WatchedDocument document(link, silentReload());
    DocumentManager::addDocument(&document);

    // The watcher gives its files in no order the test could rely on, so both lists are sorted.
    QStringList keys = watchedFiles();
    keys.sort();
    QStringList expected{DocumentManager::normalizedPath(link, DocumentManager::KeepLinks),
                         DocumentManager::normalizedPath(link, DocumentManager::ResolveLinks)};
    expected.sort();
    QCOMPARE(keys, expected);
    // If both keys were the same, the comparison above would prove nothing about links.
    QVERIFY(expected.first() != expected.last());

    // Written to the target, past the link. The change must give one reload and not one for each
    // key.
    QVERIFY(shell(QString("echo changed >> '%1'").arg(target)));
    QTRY_COMPARE(document.reloads.size(), 1);
    QCOMPARE(document.contents, QByteArray("changed\n"));

    // The check silences the document only while it handles it.
    QSignalSpy renamed(m_documentManager.get(), &DocumentManager::documentRenamed);
    // Signals must be back on after the check, or this change of path would go unnoticed and the
    // old keys would stay watched.
    document.setFilePath(Utils::FileName::fromString(target));
    QCOMPARE(renamed.count(), 1);
    // The target is no link, so both modes give the same key and one path is left.
    QCOMPARE(watchedFiles(), QStringList(DocumentManager::normalizedPath(target)));
    QVERIFY(DocumentManager::removeDocument(&document));
    QVERIFY(watchedFiles().isEmpty());
}

// A change announced under the name of a link is the program's own under
// both keys of the document on the link, the link's and its target's.
void tst_DocumentManager::announcedChangeThroughLink()
{
    const QString target = touch("announced-target.cpp");
    const QString link = m_dir.filePath("announced-link.cpp");
    QVERIFY(QFile::link(target, link));
    // IDocument's own policy: silent only for the program's own changes.
    WatchedDocument document(link, {});
    DocumentManager::addDocument(&document);

    using Reload = QPair<IDocument::ReloadFlag, IDocument::ChangeType>;
    DialogAnswerer boxes;
    // Announced before the write, and ended after the reload has come, so the check falls within
    // the announcement.
    DocumentManager::expectFileChange(link);
    QVERIFY(shell(QString("echo ours >> '%1'").arg(target)));
    QTRY_COMPARE(document.reloads.size(), 1);
    DocumentManager::unexpectFileChange(link);
    // ReloadContents without a box shows that the change was taken as the program's own, though it
    // was written to the target and announced for the link.
    QCOMPARE(document.reloads.first(), Reload(IDocument::ReloadContents,
                                              IDocument::ContentsChanged));
    QVERIFY(boxes.titles.isEmpty());
    DocumentManager::removeDocument(&document);
}

// Saving through a link ends the announcement under the target's key too: a
// second document on the target takes the change as the program's own.
void tst_DocumentManager::saveThroughLinkIsOwnChangeForTarget()
{
    const QString target = touch("saved-target.cpp");
    const QString link = m_dir.filePath("saved-link.cpp");
    QVERIFY(QFile::link(target, link));
    // Two documents on one file: this one is saved, and the one on the target has to follow.
    WatchedDocument onLink(link, {});
    // IDocument's own policy: silent only for the program's own changes.
    WatchedDocument onTarget(target, {});
    DocumentManager::addDocuments({&onLink, &onTarget});

    using Reload = QPair<IDocument::ReloadFlag, IDocument::ChangeType>;
    DialogAnswerer boxes;
    onLink.contents = "ours\n";
    onLink.setModified(true);
    QVERIFY(DocumentManager::saveDocument(&onLink));
    // The save reaches the target's document as a change on disk, which it takes over without a
    // question.
    QTRY_COMPARE(onTarget.reloads.size(), 1);
    QCOMPARE(onTarget.reloads.first(), Reload(IDocument::ReloadContents,
                                              IDocument::ContentsChanged));
    QCOMPARE(onTarget.contents, QByteArray("ours\n"));
    QVERIFY(boxes.titles.isEmpty());
    // The document that was saved must not be reloaded with its own contents.
    QVERIFY(onLink.reloads.isEmpty());
    // The save wrote through the link and did not replace it with a plain file.
    QVERIFY(QFileInfo(link).isSymLink());
    DocumentManager::removeDocument(&onLink);
    DocumentManager::removeDocument(&onTarget);
}

void tst_DocumentManager::burstOfChangesGivesOneCheck()
{
    const QString path = touch("burst.cpp");
    QElapsedTimer clock;
    WatchedDocument document(path, silentReload(), &clock);
    DocumentManager::addDocument(&document);

    // The first report can only be handled after the writer finished.
    QVERIFY(shell(QString("echo one >> '%1'").arg(path)));
    // The first report waits until the event loop runs in the next line, so the clock starts just
    // before the manager's delay does.
    clock.start();
    QTest::qWait(50);
    QVERIFY(shell(QString("echo two >> '%1'").arg(path)));
    // Taken after the second write, as the start of the wait that a second timer would have had.
    const qint64 secondWrite = clock.elapsed();

    QTRY_COMPARE(document.reloadTimes.size(), 1);
    // Long enough for a check started by the second report to show up as another reload.
    QTest::qWait(300);
    QCOMPARE(document.reloadTimes.size(), 1);
    // If the second write ends at 60 ms, a shared wait gives a check soon after 200, about 140 ms
    // later. A wait started anew could not end before 260, and the difference would reach 200.
    const qint64 checkedAt = document.reloadTimes.first();
    QVERIFY2(checkedAt >= 200, qPrintable(QString::number(checkedAt)));
    // The second report joined the first one's wait instead of starting its own.
    QVERIFY2(checkedAt - secondWrite < 200,
             qPrintable(QString("%1 after the second write").arg(checkedAt - secondWrite)));
    // One reload picks up both writes.
    QCOMPARE(document.contents, QByteArray("one\ntwo\n"));
    DocumentManager::removeDocument(&document);
}

void tst_DocumentManager::atomicReplaceIsWatchedAgain()
{
    const QString path = touch("replaced.cpp");
    const QString key = DocumentManager::normalizedPath(path);
    WatchedDocument document(path, silentReload());
    DocumentManager::addDocument(&document);

    // The watcher loses a file that is replaced by a rename.
    QVERIFY(shell(QString("echo new > '%1.tmp' && mv '%1.tmp' '%1'").arg(path)));
    QTRY_COMPARE(document.reloads.size(), 1);
    QCOMPARE(document.contents, QByteArray("new\n"));
    QCOMPARE(watchedFiles(), QStringList(key));

    // Noticed just if the path was added to the watcher again after the replacement.
    QVERIFY(shell(QString("echo more >> '%1'").arg(path)));
    QTRY_COMPARE(document.reloads.size(), 2);
    QCOMPARE(document.contents, QByteArray("new\nmore\n"));
    DocumentManager::removeDocument(&document);
}

void tst_DocumentManager::announcedChangesAndPermissions()
{
    const QString silentPath = touch("silent.cpp");
    const QString askingPath = touch("asking.cpp");
    WatchedDocument silent(silentPath, silentReload());
    // IDocument's own policy: silent only for the program's own changes.
    WatchedDocument asking(askingPath, {});
    DocumentManager::addDocuments({&silent, &asking});

    using Reload = QPair<IDocument::ReloadFlag, IDocument::ChangeType>;
    {
        // One answer for two changed files: the silent document must not bring up a box.
        DialogAnswerer boxes({"No"});
        QVERIFY(shell(QString("echo x >> '%1'; echo x >> '%2'").arg(silentPath, askingPath)));
        QTRY_COMPARE(asking.reloads,
                     QList<Reload>({{IDocument::IgnoreChange, IDocument::ContentsChanged}}));
        QCOMPARE(silent.reloads.size(), 1);
        QCOMPARE(boxes.titles.size(), 1);
    }
    // A closed box leaves no active window behind on this platform.
    m_window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_window));

    DocumentManager::expectFileChange(askingPath);
    QVERIFY(shell(QString("echo y >> '%1'").arg(askingPath)));
    // Ended right after the write, before the event loop could deliver the report. The manager has
    // to remember the state of the file at this point, or the later check would ask about it.
    DocumentManager::unexpectFileChange(askingPath);
    QTRY_COMPARE(asking.reloads.size(), 2);
    QCOMPARE(asking.reloads.last(), Reload(IDocument::ReloadContents,
                                           IDocument::ContentsChanged));

    // Permissions alone reload whatever the policy.
    QVERIFY(shell(QString("chmod 0400 '%1'").arg(askingPath)));
    QTRY_COMPARE(asking.reloads.size(), 3);
    QCOMPARE(asking.reloads.last(), Reload(IDocument::ReloadContents,
                                           IDocument::PermissionsChanged));
    DocumentManager::removeDocument(&silent);
    DocumentManager::removeDocument(&asking);
}

void tst_DocumentManager::renames()
{
    QSignalSpy allRenamed(m_documentManager.get(), &DocumentManager::allDocumentsRenamed);
    QSignalSpy renamed(m_documentManager.get(), &DocumentManager::documentRenamed);

    // No document has this path, but the general signal is sent all the same, since others may
    // depend on the file.
    DocumentManager::notifyFileRenamed(m_dir.filePath("nobody.cpp"), m_dir.filePath("x.cpp"));
    QCOMPARE(allRenamed.count(), 1);

    const QString from = touch("from.cpp");
    const QString to = m_dir.filePath("to.cpp");
    SavingDocument document(from);
    // Registering again must not add another signal connection; three would make the next change
    // of path count three times.
    for (int i = 0; i < 3; ++i) {
        DocumentManager::removeDocument(&document);
        DocumentManager::addDocument(&document);
    }
    document.setFilePath(Utils::FileName::fromString(m_dir.filePath("saved-as.cpp")));
    QCOMPARE(renamed.count(), 1);

    // The manager's own rename is announced once for all, not per document.
    QVERIFY(QFile::rename(from, to));
    // Sets the path back for the rename below and brings the count of single renames to 2.
    document.setFilePath(Utils::FileName::fromString(from));
    DocumentManager::notifyFileRenamed(from, to);
    // The manager itself gave the document its new path. The count of single renames stays at 2,
    // while the general one goes from 1 to 2.
    QCOMPARE(document.filePath().toString(), to);
    QCOMPARE(renamed.count(), 2);
    QCOMPARE(allRenamed.count(), 2);
    QCOMPARE(watchedFiles(), QStringList(DocumentManager::normalizedPath(to)));
    DocumentManager::removeDocument(&document);
}

void tst_DocumentManager::failedReloadsShareOneBox()
{
    const QString quietPath = touch("quiet.cpp");
    const QString loudPath = touch("loud.cpp");
    WatchedDocument quiet(quietPath, silentReload());
    WatchedDocument loud(loudPath, silentReload());
    // One document fails without a reason and the other with one, to see both kinds of message in
    // the same box.
    quiet.failReload = 1;
    loud.failReload = 2;
    DocumentManager::addDocuments({&quiet, &loud});

    // Set up before the files change, because the box opens while the test waits in the event
    // loop.
    const auto seen = TestLib::pressOnNextModalBox({"OK"});
    QVERIFY(shell(QString("echo x >> '%1'; echo x >> '%2'").arg(quietPath, loudPath)));
    QTRY_VERIFY(seen->shown);
    // An empty name means that the "OK" button was found and pressed.
    QCOMPARE(seen->missingButton, QString());
    QCOMPARE(seen->windowTitle, QString("File Error"));
    // One line per document; the order of documents within a check is open.
    QStringList lines = seen->text.split('\n');
    lines.sort();
    // The failure without a reason is described by its path, the other by its own text. After
    // sorting, "Cannot" comes before "Disk".
    QCOMPARE(lines, QStringList({"Cannot reload " + QDir::toNativeSeparators(quietPath),
                                 "Disk on fire."}));
    DocumentManager::removeDocument(&quiet);
    DocumentManager::removeDocument(&loud);
}

// Creates the application object that the window and the dialogs need; the include below adds the
// moc output for the class in this source file.
QTEST_MAIN(tst_DocumentManager)

#include "tst_documentmanager.moc"

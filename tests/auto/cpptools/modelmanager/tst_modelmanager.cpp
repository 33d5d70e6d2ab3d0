/*
 * Drives the process-wide CppModelManager through publishing, garbage collection, project updates
 * and queries, without the core around it. All functions share that one manager, so cleanup()
 * takes the projects out again and collects, and the next function starts from an empty snapshot.
 * Most project tests build parts with part(), bundle them with info() and pass them to
 * addProject() or update(), which wait for the indexing and return the files it refreshed. Paths
 * under /p are made up and their documents are mostly put in by hand with replaceDocument(); tests
 * that need indexed contents write files to a QTemporaryDir.
 */
#include <cpptools/cppmodelmanager.h>
#include <cpptools/projectinfo.h>

#include <testlib/cppdocument.h>
#include <testlib/fakecppeditorhandle.h>
#include <testlib/fakeproject.h>

#include <QElapsedTimer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThreadPool>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

using namespace CppTools;
using CPlusPlus::Document;

namespace {

using FakeHandle = TestLib::FakeCppEditorHandle;

// The revision is set before the document is handed over, because the manager compares it with
// that of the document it already holds for the path.
Document::Ptr documentWithRevision(const QString &fileName, unsigned revision)
{
    const Document::Ptr doc = Document::create(fileName);
    doc->setRevision(revision);
    return doc;
}

// Sorted, so that a comparison with a literal list does not depend on the order in which the
// snapshot is iterated.
QStringList sortedNames(const CPlusPlus::Snapshot &snapshot)
{
    QStringList names;
    for (const Document::Ptr &doc : snapshot)
        names.append(doc->fileName());
    names.sort();
    return names;
}

// All parts share one project file, so the name alone tells them apart: the part named "two" has
// the id "/p/TARN two". Two parts of one test therefore need different names.
ProjectPart::Ptr part(const QString &name, const QStringList &files,
                      const QByteArray &defines = QByteArray(),
                      const ProjectPart::HeaderPaths &headerPaths = {})
{
    ProjectPart::Ptr part(new ProjectPart);
    part->displayName = name;
    part->projectFile = "/p/TARN";
    for (const QString &file : files)
        part->files.append(ProjectFile(file, ProjectFile::CXXSource));
    part->projectDefines = defines;
    part->headerPaths = headerPaths;
    return part;
}

// The parts are passed on as shared pointers, so a test can compare what the manager returns with
// the very objects it put in, as partsForFile() does. finish() comes once, after the last part.
ProjectInfo info(ProjectExplorer::Project *project, const QList<ProjectPart::Ptr> &parts)
{
    ProjectInfo info(project);
    for (const ProjectPart::Ptr &part : parts)
        info.appendProjectPart(part);
    info.finish();
    return info;
}

} // namespace

// QtTest runs the slots in the order of their declaration. A function with a _data() partner runs
// once per row, and cleanup() follows each row, so rows do not see each other's documents either.
class tst_ModelManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void publishing_data();
    void publishing();
    void callbackNumbersRevisions();

    void gcRemovesUnreachable();
    void gcKeepsHeadersOfOpenEditors();
    void gcKeepsPublicationDuringCollection();
    void gcTriggersCoalesce();

    void unchangedUpdateReindexesNothing();
    void configurationChange_data();
    void configurationChange();
    void removedFilesLeaveWithoutLockHeld();
    void fileKeptByAnotherProject();
    void cancelledIndexingResumes();
    void definesMerge_data();
    void definesMerge();
    void headerPathsMerge();
    void partsForFile();
    void renamedPartIsRemoved();
    void removingProjectCollectsLater();
    void partsForIncluders();
    void defaultPart();
    void changedTimeStamps_data();
    void changedTimeStamps();

private:
    QSet<QString> addProject(const ProjectInfo &info);
    QSet<QString> update(const ProjectInfo &info);

    // Borrowed from CppModelManager::instance(); the tests do not delete it.
    CppModelManager *m_manager = nullptr;
    // Owns the fake projects. The manager is given raw pointers to them, so they must live until
    // it was told of their removal.
    std::vector<std::unique_ptr<TestLib::FakeProject>> m_projects;
};

void tst_ModelManager::initTestCase()
{
    // Comes before the first instance() call, so that standard paths looked up from then on are
    // those of the test mode and not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    m_manager = CppModelManager::instance();
    QCOMPARE(CppModelManager::instance(), m_manager);
}

// Leaves no project, editor or document for the next function.
void tst_ModelManager::cleanup()
{
    // Indexing runs on the global pool and publishes until it ends.
    QThreadPool::globalInstance()->waitForDone();
    // The manager is told of each removal while the project still exists; clearing the vector
    // first would pass it dangling pointers. The slot is private, hence the call by name, which
    // runs at once because both sides live in this thread.
    for (const std::unique_ptr<TestLib::FakeProject> &project : m_projects) {
        QMetaObject::invokeMethod(m_manager, "onAboutToRemoveProject",
                                  Q_ARG(ProjectExplorer::Project *, project.get()));
    }
    m_projects.clear();
    QThreadPool::globalInstance()->waitForDone();
    // With no editor open and no project left, nothing is reachable, so one collection has to
    // empty the snapshot. A failure here points at the function that has just run, not at the one
    // that would stumble over its leftovers.
    m_manager->GC();
    QVERIFY(m_manager->snapshot().isEmpty());
    QVERIFY(m_manager->projectInfos().isEmpty());
}

// Takes the same path as a later update; the name only marks the first time a test hands over a
// project.
QSet<QString> tst_ModelManager::addProject(const ProjectInfo &info)
{
    return update(info);
}

// What an update indexed again, once the indexing ended.
QSet<QString> tst_ModelManager::update(const ProjectInfo &info)
{
    QSet<QString> refreshed;
    // With a direct connection the lambda runs in the emitting thread before the emission returns.
    // A queued call would need this thread's event loop, which waitForFinished() does not run, and
    // the set would come back incomplete.
    const QMetaObject::Connection connection = connect(
                m_manager, &CppModelManager::sourceFilesRefreshed, this,
                [&](const QSet<QString> &files) { refreshed += files; }, Qt::DirectConnection);
    QFuture<void> future = m_manager->updateProjectInfo(info);
    future.waitForFinished();
    // The lambda writes to a local of this function, so the connection has to end before the
    // return.
    disconnect(connection);
    return refreshed;
}

// Revision 0 counts as having none and replaces whatever is held. Otherwise the lower number loses
// and an equal one wins: 3 over 7 is dropped, while 7 over 7 and 8 over 7 are published.
void tst_ModelManager::publishing_data()
{
    QTest::addColumn<int>("previous"); // -1: none
    QTest::addColumn<unsigned>("revision");
    QTest::addColumn<bool>("published");
    QTest::newRow("first") << -1 << 5u << true;
    QTest::newRow("no-revision-over-7") << 7 << 0u << true;
    QTest::newRow("3-over-7") << 7 << 3u << false;
    QTest::newRow("7-over-7") << 7 << 7u << true;
    QTest::newRow("8-over-7") << 7 << 8u << true;
}

void tst_ModelManager::publishing()
{
    QFETCH(int, previous);
    QFETCH(unsigned, revision);
    QFETCH(bool, published);
    const QString fileName = "/p/a.cpp";
    Document::Ptr old;
    if (previous >= 0) {
        old = documentWithRevision(fileName, unsigned(previous));
        QVERIFY(m_manager->replaceDocument(old));
    }
    // Created after the old document went in, so that it counts only what the document under test
    // causes.
    QSignalSpy updated(m_manager, &CppModelManager::documentUpdated);
    const Document::Ptr doc = documentWithRevision(fileName, revision);
    m_manager->emitDocumentUpdated(doc);
    QCOMPARE(updated.count(), published ? 1 : 0);
    if (published)
        QCOMPARE(updated.first().first().value<Document::Ptr>(), doc);
    // Pointers are compared, so a rejected document must leave the very object that was there. The
    // size of 1 shows that the path did not get a second entry.
    QCOMPARE(m_manager->document(fileName), published ? doc : old);
    QCOMPARE(m_manager->snapshot().size(), 1);
}

// The callback numbers the documents of a path itself: neither document has a revision set here,
// yet the first becomes 1 and the second, for the same path, 2.
void tst_ModelManager::callbackNumbersRevisions()
{
    const Document::Ptr first = Document::create("/p/a.cpp");
    first->setUtf8Source("int a;");
    // Taking a hold here does not make the source outlast the callback: the text is empty
    // afterwards.
    first->holdSourceAndAst();
    m_manager->documentCallback(first);
    QCOMPARE(first->revision(), 1u);
    QVERIFY(first->utf8Source().isEmpty());

    const Document::Ptr second = Document::create("/p/a.cpp");
    m_manager->documentCallback(second);
    QCOMPARE(second->revision(), 2u);
    QCOMPARE(m_manager->document("/p/a.cpp"), second);
}

// No editor is open and no project lists these headers, so all three go. The event list also fixes
// the protocol: one emission with all the names, then gcFinished.
void tst_ModelManager::gcRemovesUnreachable()
{
    for (const QString &name : {"/p/a.h", "/p/b.h", "/p/c.h"})
        m_manager->replaceDocument(Document::create(name));
    QStringList events;
    QStringList removed;
    connect(m_manager, &CppModelManager::aboutToRemoveFiles, this,
            [&](const QStringList &files) { events << "remove"; removed = files; });
    connect(m_manager, &CppModelManager::gcFinished, this, [&] { events << "finished"; });
    m_manager->GC();
    // Drops both lambdas at once, by receiver. They refer to locals of this function, and the
    // collection in cleanup() would otherwise still call them.
    disconnect(m_manager, nullptr, this, nullptr);
    removed.sort();
    QCOMPARE(removed, QStringList({"/p/a.h", "/p/b.h", "/p/c.h"}));
    QCOMPARE(events, QStringList({"remove", "finished"}));
    QVERIFY(m_manager->snapshot().isEmpty());
}

// Reachability follows includes over several steps: main.cpp is open and includes a.h, which
// includes b.h, so all three stay. Nothing leads to orphan.h, so it goes.
void tst_ModelManager::gcKeepsHeadersOfOpenEditors()
{
    m_manager->replaceDocument(TestLib::documentIncluding("/p/main.cpp", {"/p/a.h"}));
    m_manager->replaceDocument(TestLib::documentIncluding("/p/a.h", {"/p/b.h"}));
    m_manager->replaceDocument(Document::create("/p/b.h"));
    m_manager->replaceDocument(Document::create("/p/orphan.h"));
    FakeHandle editor("/p/main.cpp");
    m_manager->registerCppEditorDocument(&editor);
    m_manager->GC();
    QCOMPARE(sortedNames(m_manager->snapshot()),
             QStringList({"/p/a.h", "/p/b.h", "/p/main.cpp"}));

    // Closing the last editor collects soon after.
    QSignalSpy finished(m_manager, &CppModelManager::gcFinished);
    // The editor object lives on the stack, so it has to be unregistered before the function ends.
    // The spy exists by then and cannot miss the collection that follows.
    m_manager->unregisterCppEditorDocument("/p/main.cpp");
    // The wait runs the event loop, without which a delayed collection would not start. The ten
    // seconds are an upper limit, not the expected delay.
    QVERIFY(finished.wait(10000));
    QVERIFY(m_manager->snapshot().isEmpty());
}

// A worker may publish a document between the collection's copy and its
// removal; the newer document is not the one found unreachable.
void tst_ModelManager::gcKeepsPublicationDuringCollection()
{
    m_manager->replaceDocument(documentWithRevision("/p/a.h", 1));
    m_manager->replaceDocument(documentWithRevision("/p/b.h", 1));
    const Document::Ptr newer = documentWithRevision("/p/a.h", 2);
    // The signal comes after the unreachable files were determined and before they are removed.
    // Publishing from its receiver therefore hits exactly that gap, without a second thread or any
    // timing.
    connect(m_manager, &CppModelManager::aboutToRemoveFiles, this,
            [&] { m_manager->emitDocumentUpdated(newer); });
    m_manager->GC();
    disconnect(m_manager, nullptr, this, nullptr);
    // Both headers were found unreachable, but /p/a.h now holds revision 2, another document than
    // the one found. Only /p/b.h, still the same, is removed.
    QCOMPARE(sortedNames(m_manager->snapshot()), QStringList({"/p/a.h"}));
    QCOMPARE(m_manager->document("/p/a.h"), newer);
}

// Removal of a null project serves as a bare trigger here, since no project is known to the
// manager at this point.
void tst_ModelManager::gcTriggersCoalesce()
{
    QSignalSpy finished(m_manager, &CppModelManager::gcFinished);
    QElapsedTimer sinceSecond;
    QMetaObject::invokeMethod(m_manager, "onAboutToRemoveProject",
                              Q_ARG(ProjectExplorer::Project *, nullptr));
    // Keeps the event loop running but stays below the delay of about 500 ms. If the second
    // trigger restarts the delay, the collection comes some 600 ms after the first trigger and 500
    // ms after the second; the limit of 450 lies between that and the 400 of a delay that was not
    // restarted.
    QTest::qWait(100);
    QMetaObject::invokeMethod(m_manager, "onAboutToRemoveProject",
                              Q_ARG(ProjectExplorer::Project *, nullptr));
    sinceSecond.start();
    QVERIFY(finished.wait(10000));
    // Had the first trigger run its own collection, it would come about
    // 400 ms after the second.
    QVERIFY2(sinceSecond.elapsed() >= 450, qPrintable(QString::number(sinceSecond.elapsed())));
    QCOMPARE(finished.count(), 1);
}

// Handing over the same information twice must not start a second indexing run, yet listeners
// still hear of the update.
void tst_ModelManager::unchangedUpdateReindexesNothing()
{
    m_projects.emplace_back(new TestLib::FakeProject("p"));
    m_projects.back()->ownsTree = true;
    const ProjectInfo first = info(m_projects.back().get(), {part("app", {"/p/a.cpp", "/p/b.cpp"})});
    QSignalSpy updated(m_manager, &CppModelManager::projectPartsUpdated);
    QSignalSpy removed(m_manager, &CppModelManager::projectPartsRemoved);
    QCOMPARE(addProject(first), QSet<QString>({"/p/a.cpp", "/p/b.cpp"}));
    const QFuture<void> again = m_manager->updateProjectInfo(first);
    // An update with nothing to index answers with a future that is both finished and cancelled.
    // Callers can wait for it without blocking.
    QVERIFY(again.isFinished());
    QVERIFY(again.isCanceled());
    // One emission for each of the two updates, the unchanged one included; index 1 below is that
    // second emission.
    QCOMPARE(updated.count(), 2);
    QCOMPARE(updated.at(1).first().value<ProjectExplorer::Project *>(),
             m_projects.back().get());
    QCOMPARE(removed.count(), 0);
}

void tst_ModelManager::configurationChange_data()
{
    // The first update in configurationChange() uses "#define A" and "/p/inc". Each row alters
    // just one of the two, so that the effect on the configuration document can be put down to it.
    QTest::addColumn<QByteArray>("defines");
    QTest::addColumn<QString>("includePath");
    QTest::addColumn<bool>("configurationKept");
    QTest::newRow("one-more-define") << QByteArray("#define A\n#define B\n") << "/p/inc" << false;
    QTest::newRow("header-path") << QByteArray("#define A\n") << "/p/other" << true;
}

// The project's files and all they include leave the snapshot; only a
// define change makes the configuration stale.
void tst_ModelManager::configurationChange()
{
    QFETCH(QByteArray, defines);
    QFETCH(QString, includePath);
    QFETCH(bool, configurationKept);
    using HeaderPath = ProjectPart::HeaderPath;
    m_projects.emplace_back(new TestLib::FakeProject("p"));
    m_projects.back()->ownsTree = true;
    ProjectExplorer::Project *project = m_projects.back().get();
    addProject(info(project, {part("app", {"/p/a.cpp"}, "#define A\n",
                                   {HeaderPath("/p/inc", HeaderPath::IncludePath)})}));
    // The chain is a.cpp to x.h, so x.h belongs to the project only through the include. Nothing
    // of the project leads to /elsewhere.h, which has to survive as the counterexample.
    m_manager->replaceDocument(TestLib::documentIncluding("/p/a.cpp", {"/p/inc/x.h"}));
    m_manager->replaceDocument(Document::create("/p/inc/x.h"));
    m_manager->replaceDocument(Document::create(CppModelManager::configurationFileName()));
    m_manager->replaceDocument(Document::create("/elsewhere.h"));

    // Seen before the new indexing run can publish anything.
    QStringList beforeIndexing;
    connect(m_manager, &CppModelManager::projectPartsUpdated, this,
            [&] { beforeIndexing = sortedNames(m_manager->snapshot()); });
    const QSet<QString> refreshed = update(
                info(project, {part("app", {"/p/a.cpp", "/p/b.cpp"}, defines,
                                    {HeaderPath(includePath, HeaderPath::IncludePath)})}));
    disconnect(m_manager, nullptr, this, nullptr);
    // /p/a.cpp was listed before and is indexed again because the settings of its part changed;
    // /p/b.cpp is new.
    QCOMPARE(refreshed, QSet<QString>({"/p/a.cpp", "/p/b.cpp"}));
    // The names seen in the lambda are sorted, so this list must be in sorted order too. The
    // configuration name goes last because it sorts behind "/elsewhere.h".
    QStringList expected{"/elsewhere.h"};
    if (configurationKept)
        expected.append(CppModelManager::configurationFileName());
    QCOMPARE(beforeIndexing, expected);
}

// Receivers of aboutToRemoveFiles may ask for project data: no lock is
// held, and the removed document is still there when they are told.
void tst_ModelManager::removedFilesLeaveWithoutLockHeld()
{
    m_projects.emplace_back(new TestLib::FakeProject("p"));
    m_projects.back()->ownsTree = true;
    ProjectExplorer::Project *project = m_projects.back().get();
    addProject(info(project, {part("app", {"/p/a.cpp", "/p/b.cpp"})}));
    m_manager->replaceDocument(Document::create("/p/a.cpp"));
    m_manager->replaceDocument(Document::create("/p/b.cpp"));

    QStringList removedFiles;
    bool documentStillThere = false;
    connect(m_manager, &CppModelManager::aboutToRemoveFiles, this,
            [&](const QStringList &files) {
        // The lambda is called again by the garbage collection at the end of the update. Only the
        // first emission is recorded, so that its file list is not overwritten.
        if (!removedFiles.isEmpty())
            return; // the collection that follows
        removedFiles = files;
        // The result does not matter, only that the call returns: it would block on a lock still
        // held by the emitting code.
        m_manager->projectFiles();
        documentStillThere = m_manager->document("/p/b.cpp");
    });
    QSignalSpy finished(m_manager, &CppModelManager::gcFinished);
    // Defines and header paths stay the same, so only the difference counts: c.cpp is new and gets
    // indexed, b.cpp is dropped, and a.cpp keeps its document.
    const QSet<QString> refreshed = update(info(project, {part("app", {"/p/a.cpp", "/p/c.cpp"})}));
    disconnect(m_manager, nullptr, this, nullptr);
    QCOMPARE(refreshed, QSet<QString>({"/p/c.cpp"}));
    QCOMPARE(removedFiles, QStringList({"/p/b.cpp"}));
    QVERIFY(documentStillThere);
    QVERIFY(!m_manager->document("/p/b.cpp"));
    // No event loop ran since the update, so a collection put off by a timer could not have been
    // counted yet.
    QCOMPARE(finished.count(), 1); // at once, not later
    QVERIFY(m_manager->document("/p/a.cpp"));
}

// A file one project drops while another still lists it is indexed again
// for the other one, not lost from the snapshot.
void tst_ModelManager::fileKeptByAnotherProject()
{
    // The files exist on disk because the documents are meant to come from the indexing itself,
    // not from replaceDocument().
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString own = dir.filePath("a.cpp");
    const QString shared = dir.filePath("shared.cpp");
    for (const QString &path : {own, shared}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("int x;\n");
    }
    m_projects.emplace_back(new TestLib::FakeProject("a"));
    m_projects.back()->ownsTree = true;
    ProjectExplorer::Project *first = m_projects.back().get();
    m_projects.emplace_back(new TestLib::FakeProject("b"));
    m_projects.back()->ownsTree = true;
    ProjectExplorer::Project *second = m_projects.back().get();
    addProject(info(first, {part("one", {own, shared})}));
    addProject(info(second, {part("two", {shared})}));
    QVERIFY(m_manager->document(shared));

    // The first project drops the shared file, which takes its document out of the snapshot. The
    // second still lists it, so this same update has to index it again, and only it: the first
    // project's own file is unchanged.
    const QSet<QString> again = update(info(first, {part("one", {own})}));
    QVERIFY(m_manager->document(shared));
    QCOMPARE(again, QSet<QString>({shared}));
    QVERIFY(m_manager->document(own));

    // Dropped by the last project that listed it, it goes.
    QCOMPARE(update(info(second, {part("two", {})})), QSet<QString>());
    QVERIFY(!m_manager->document(shared));
}

// A project manager cancels the indexing of its last update before it hands
// over the next one: what that indexing never reached is indexed then.
void tst_ModelManager::cancelledIndexingResumes()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList files;
    for (int i = 0; i < 20; ++i) {
        files.append(dir.filePath(QString("f%1.cpp").arg(i)));
        QFile file(files.last());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("int x;\n");
    }
    const QString added = dir.filePath("added.cpp");
    QFile addedFile(added);
    QVERIFY(addedFile.open(QIODevice::WriteOnly));
    addedFile.close();

    m_projects.emplace_back(new TestLib::FakeProject("p"));
    m_projects.back()->ownsTree = true;
    ProjectExplorer::Project *project = m_projects.back().get();

    // The pool's threads are all busy until the first run was cancelled.
    QThreadPool *pool = QThreadPool::globalInstance();
    // Each blocker signals "started" once it occupies a thread and then waits for "release". When
    // as many signals as the pool has threads were acquired, none is free, so the first indexing
    // run cannot have reached a file before it is cancelled.
    QSemaphore started;
    QSemaphore release;
    for (int i = 0; i < pool->maxThreadCount(); ++i) {
        pool->start([&] {
            started.release();
            release.acquire();
        });
    }
    started.acquire(pool->maxThreadCount());
    QFuture<void> first = m_manager->updateProjectInfo(info(project, {part("app", files)}));
    first.cancel();
    // Compared with the first update, only added.cpp is new. Indexing just that difference would
    // leave the twenty files of the cancelled run without documents.
    QFuture<void> second = m_manager->updateProjectInfo(
                info(project, {part("app", files + QStringList(added))}));
    release.release(pool->maxThreadCount());
    second.waitForFinished();
    // The blockers use the two semaphores by reference, so they must have left the pool before
    // this function returns.
    pool->waitForDone();

    // Names are gathered instead of failing at the first gap, so that a failure shows which files
    // were left out.
    QStringList missing;
    for (const QString &file : qAsConst(files)) {
        if (!m_manager->document(file))
            missing.append(QFileInfo(file).fileName());
    }
    QCOMPARE(missing, QStringList());
    QVERIFY(m_manager->document(added));
}

void tst_ModelManager::definesMerge_data()
{
    QTest::addColumn<QByteArray>("toolchainDefines");
    QTest::addColumn<QByteArray>("firstDefines");
    QTest::addColumn<QByteArray>("configFile"); // none when empty
    QTest::addColumn<QByteArray>("secondDefines");
    QTest::addColumn<QByteArray>("merged");
    // The blank line and the second A of the first part drop out. Of the second part's B and C
    // only C is new, which gives A, B, C, each ended by a newline.
    QTest::newRow("lines-once") << QByteArray() << QByteArray("A\n  \nB\nA") << QByteArray()
                                << QByteArray("B\nC") << QByteArray("A\nB\nC\n");
    // Tool chain defines come before the project's own, and the A that is already among them is
    // not repeated.
    QTest::newRow("tool-chain-first") << QByteArray("T\nA") << QByteArray("A\nB")
                                      << QByteArray() << QByteArray() << QByteArray("T\nA\nB\n");
    // The config file's text is taken as it is, but its last line does not
    // run into the next part's first.
    QTest::newRow("config-without-newline") << QByteArray() << QByteArray("A")
                                            << QByteArray("#define X 1\nA") << QByteArray("C")
                                            << QByteArray("A\n#define X 1\nA\nC\n");
}

void tst_ModelManager::definesMerge()
{
    QFETCH(QByteArray, toolchainDefines);
    QFETCH(QByteArray, firstDefines);
    QFETCH(QByteArray, configFile);
    QFETCH(QByteArray, secondDefines);
    QFETCH(QByteArray, merged);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const ProjectPart::Ptr first = part("one", {"/p/a.cpp"}, firstDefines);
    first->toolchainDefines = toolchainDefines;
    // An empty column leaves projectConfigFile unset, so those rows have no config file at all.
    if (!configFile.isEmpty()) {
        first->projectConfigFile = dir.filePath("config.h");
        // Goes out of scope with this block, which closes it and so flushes the text before the
        // manager reads it.
        QFile file(first->projectConfigFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(configFile);
    }
    m_projects.emplace_back(new TestLib::FakeProject("p"));
    m_projects.back()->ownsTree = true;
    addProject(info(m_projects.back().get(), {first, part("two", {"/p/b.cpp"}, secondDefines)}));
    QCOMPARE(m_manager->definedMacros(), merged);
}

// Three entries go in and two come out: "/p/sub/../inc" is cleaned to "/p/inc" and matches the
// first, while the framework entry has the same folder but another type and stays. The order is
// that of first appearance.
void tst_ModelManager::headerPathsMerge()
{
    using HeaderPath = ProjectPart::HeaderPath;
    m_projects.emplace_back(new TestLib::FakeProject("p"));
    m_projects.back()->ownsTree = true;
    addProject(info(m_projects.back().get(),
                    {part("one", {"/p/a.cpp"}, {}, {HeaderPath("/p/inc", HeaderPath::IncludePath)}),
                     part("two", {"/p/b.cpp"}, {},
                          {HeaderPath("/p/sub/../inc", HeaderPath::IncludePath),
                           HeaderPath("/p/inc", HeaderPath::FrameworkPath)})}));
    QCOMPARE(m_manager->headerPaths(),
             ProjectPart::HeaderPaths({HeaderPath("/p/inc", HeaderPath::IncludePath),
                                       HeaderPath("/p/inc", HeaderPath::FrameworkPath)}));
    QCOMPARE(m_manager->projectFiles(), QStringList({"/p/a.cpp", "/p/b.cpp"}));
}

// A file listed by several parts yields all of them, in the order in which they were added; an
// unknown path yields an empty list.
void tst_ModelManager::partsForFile()
{
    m_projects.emplace_back(new TestLib::FakeProject("p"));
    m_projects.back()->ownsTree = true;
    const ProjectPart::Ptr one = part("one", {"/p/shared.cpp", "/p/a.cpp"});
    const ProjectPart::Ptr two = part("two", {"/p/shared.cpp"});
    addProject(info(m_projects.back().get(), {one, two}));
    QCOMPARE(m_manager->projectPartsForFile(QString("/p/shared.cpp")),
             QList<ProjectPart::Ptr>({one, two}));
    QCOMPARE(m_manager->projectPartsForFile(QString("/p/a.cpp")), QList<ProjectPart::Ptr>({one}));
    QVERIFY(m_manager->projectPartsForFile(QString("/p/none.cpp")).isEmpty());
    // The id is made of the project file, a blank and the display name. An id that no part has
    // gives a null pointer.
    QCOMPARE(m_manager->projectPartById("/p/TARN two"), two);
    QVERIFY(!m_manager->projectPartById("/p/TARN three"));
}

// Since the name is part of the id, a renamed part counts as a new one, and the old id is reported
// as removed. The file itself is still listed with the same settings, so nothing is indexed.
void tst_ModelManager::renamedPartIsRemoved()
{
    m_projects.emplace_back(new TestLib::FakeProject("p"));
    m_projects.back()->ownsTree = true;
    ProjectExplorer::Project *project = m_projects.back().get();
    addProject(info(project, {part("old", {"/p/a.cpp"})}));
    QSignalSpy removed(m_manager, &CppModelManager::projectPartsRemoved);
    QCOMPARE(update(info(project, {part("new", {"/p/a.cpp"})})), QSet<QString>());
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.first().first().toStringList(), QStringList({"/p/TARN old"}));
}

void tst_ModelManager::removingProjectCollectsLater()
{
    // Kept out of m_projects because this function announces the removal itself; cleanup() would
    // otherwise announce it a second time.
    auto project = std::make_unique<TestLib::FakeProject>("p");
    project->ownsTree = true;
    addProject(info(project.get(), {part("one", {"/p/a.cpp"}), part("two", {"/p/b.cpp"})}));
    m_manager->replaceDocument(Document::create("/p/a.cpp"));
    QSignalSpy removed(m_manager, &CppModelManager::projectPartsRemoved);
    QSignalSpy finished(m_manager, &CppModelManager::gcFinished);
    QMetaObject::invokeMethod(m_manager, "onAboutToRemoveProject",
                              Q_ARG(ProjectExplorer::Project *, project.get()));
    // The parts leave during the call, with one signal for both ids. The document stays until the
    // delayed collection, which needs the event loop that the wait below runs.
    QCOMPARE(removed.count(), 1);
    QStringList ids = removed.first().first().toStringList();
    ids.sort();
    QCOMPARE(ids, QStringList({"/p/TARN one", "/p/TARN two"}));
    QVERIFY(m_manager->document("/p/a.cpp"));
    QVERIFY(finished.wait(10000));
    QVERIFY(!m_manager->document("/p/a.cpp"));
}

// main.cpp includes a.h directly and other.cpp reaches it through b.h, so parts "one" and "two"
// are found. unrelated.cpp has a document but no way to a.h, which keeps "three" out.
void tst_ModelManager::partsForIncluders()
{
    m_projects.emplace_back(new TestLib::FakeProject("p"));
    m_projects.back()->ownsTree = true;
    const ProjectPart::Ptr one = part("one", {"/p/main.cpp"});
    const ProjectPart::Ptr two = part("two", {"/p/other.cpp"});
    const ProjectPart::Ptr three = part("three", {"/p/unrelated.cpp"});
    addProject(info(m_projects.back().get(), {one, two, three}));
    m_manager->replaceDocument(TestLib::documentIncluding("/p/main.cpp", {"/p/a.h"}));
    m_manager->replaceDocument(TestLib::documentIncluding("/p/other.cpp", {"/p/b.h"}));
    m_manager->replaceDocument(TestLib::documentIncluding("/p/b.h", {"/p/a.h"}));
    m_manager->replaceDocument(Document::create("/p/a.h"));
    m_manager->replaceDocument(Document::create("/p/unrelated.cpp"));

    const QList<ProjectPart::Ptr> parts
            = m_manager->projectPartsForIncluders(Utils::FileName::fromString("/p/a.h"));
    QCOMPARE(QSet<ProjectPart::Ptr>(parts.begin(), parts.end()),
             QSet<ProjectPart::Ptr>({one, two}));
    // The set above ignores order but would also hide a repeated part; the size shows that each is
    // returned once.
    QCOMPARE(parts.size(), 2);
}

void tst_ModelManager::defaultPart()
{
    using HeaderPath = ProjectPart::HeaderPath;
    m_projects.emplace_back(new TestLib::FakeProject("p"));
    m_projects.back()->ownsTree = true;
    addProject(info(m_projects.back().get(),
                    {part("one", {"/p/a.cpp"}, "#define A 1\n",
                          {HeaderPath("/p/inc", HeaderPath::IncludePath)})}));
    // The fallback carries the defines and header paths merged over all projects. With a single
    // part these are just that part's own, which makes them easy to compare.
    const ProjectPart::Ptr fallback = m_manager->defaultProjectPart();
    // Each call returns a new object, so changing one fallback does not affect another caller's.
    QVERIFY(fallback != m_manager->defaultProjectPart());
    QCOMPARE(fallback->projectDefines, QByteArray("#define A 1\n"));
    QCOMPARE(fallback->headerPaths, m_manager->headerPaths());
    QCOMPARE(fallback->languageVersion, ProjectPart::CXX14);
    QCOMPARE(int(fallback->languageExtensions), 15);
    QCOMPARE(fallback->qtVersion, ProjectPart::Qt5);
    QVERIFY(fallback->files.isEmpty());
    QVERIFY(!fallback->project);
    QVERIFY(fallback->languageFeatures.cxx11);
    QVERIFY(fallback->languageFeatures.qtMacros);
}

// A file counts as changed only if its document has a recorded time, the file still exists and the
// two times differ. A missing record or a missing file is not reported.
void tst_ModelManager::changedTimeStamps_data()
{
    QTest::addColumn<int>("recordedOffset"); // seconds from the file's time; -1000: none
    QTest::addColumn<bool>("onDisk");
    QTest::addColumn<bool>("changed");
    QTest::newRow("same-time") << 0 << true << false;
    QTest::newRow("older-record") << -60 << true << true;
    QTest::newRow("no-record") << -1000 << true << false;
    QTest::newRow("file-gone") << -60 << false << false;
}

void tst_ModelManager::changedTimeStamps()
{
    QFETCH(int, recordedOffset);
    QFETCH(bool, onDisk);
    QFETCH(bool, changed);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("a.cpp");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Read back from the disk instead of taken from the clock, so that an offset of 0 matches
    // exactly. This has to happen before the row "file-gone" removes the file.
    const QDateTime fileTime = QFileInfo(path).lastModified();
    const Document::Ptr doc = Document::create(path);
    if (recordedOffset != -1000)
        doc->setLastModified(fileTime.addSecs(recordedOffset));
    if (!onDisk)
        QVERIFY(QFile::remove(path));
    QCOMPARE(CppModelManager::filesWithChangedTimeStamps({doc}),
             changed ? QSet<QString>({path}) : QSet<QString>());
}

QTEST_GUILESS_MAIN(tst_ModelManager)

#include "tst_modelmanager.moc"

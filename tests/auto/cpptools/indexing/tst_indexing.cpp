/*
 * Tests the indexing of C/C++ files by running the model manager on real temporary files and
 * recording what its workers publish. Publications listens on the worker threads and can hold a
 * worker at a chosen file, which lets a test cancel or count runs at a known moment. A typical
 * test writes files, starts a run, keeps the event loop going until the future ends and then
 * checks the records. The find-errors switch is tested by starting this same program again as a
 * child process. After each test the manager's snapshot must be empty, so tests take out the loose
 * files they indexed.
 */
#include <cpptools/builtinindexingsupport.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/projectinfo.h>

#include <core/progressmanager/progressmanager_p.h>

#include <testlib/fakecppeditorhandle.h>
#include <testlib/fakeproject.h>

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>

using namespace CppTools;
using CppTools::Internal::BuiltinIndexingSupport;
using CppTools::Internal::WriteTaskFileForDiagnostics;
using CPlusPlus::Document;

namespace {

// Upper limit for each wait below, on the test's thread and on a held worker, so a missing signal
// ends in a failure and not in a hang.
const int WaitMs = 60000;

// What the workers publish, seen on their threads; a file named in
// `holdAt` keeps its worker waiting until released.
class Publications
{
public:
    // The direct connections make both lambdas run on the emitting thread. That is what lets
    // published() hold a worker, and why the records need the mutex. Both connections end with
    // m_context.
    explicit Publications(CppModelManager *manager)
    {
        QObject::connect(manager, &CppModelManager::documentUpdated, &m_context,
                         [this](const Document::Ptr &doc) { published(doc); },
                         Qt::DirectConnection);
        QObject::connect(manager, &CppModelManager::sourceFilesRefreshed, &m_context,
                         [this](const QSet<QString> &files) {
                             const std::lock_guard<std::mutex> locker(m_mutex);
                             m_refreshed.append(files);
                         }, Qt::DirectConnection);
    }

    // A run's end is seen through its future, whose lock the thread
    // sanitizer does not see; this one it does.
    ~Publications() { const std::lock_guard<std::mutex> locker(m_mutex); }

    // To be called before the run starts; otherwise the worker may already have passed the file.
    void holdAt(const QString &fileName)
    {
        const std::lock_guard<std::mutex> locker(m_mutex);
        m_holdAt.insert(fileName);
    }

    // Blocks the calling thread without handling events, and returns false if the file was not
    // reached in time. A file once held stays in m_held, so a later call for it returns true at
    // once, even after release().
    bool waitUntilHeld(const QString &fileName)
    {
        std::unique_lock<std::mutex> locker(m_mutex);
        return m_changed.wait_for(locker, std::chrono::milliseconds(WaitMs),
                                  [&] { return m_held.contains(fileName); });
    }

    void release()
    {
        const std::lock_guard<std::mutex> locker(m_mutex);
        // Held workers wait for this set to be empty, so one call frees all of them, whichever
        // file each is at.
        m_holdAt.clear();
        m_changed.notify_all();
    }

    // File names in publication order, the configuration left out.
    QStringList names() const
    {
        const std::lock_guard<std::mutex> locker(m_mutex);
        return m_names;
    }

    // Gives the latest document published under that name, or a null pointer if there was none.
    Document::Ptr last(const QString &fileName) const
    {
        const std::lock_guard<std::mutex> locker(m_mutex);
        return m_documents.value(fileName);
    }

    QList<QSet<QString>> refreshed() const
    {
        const std::lock_guard<std::mutex> locker(m_mutex);
        return m_refreshed;
    }

private:
    // Runs on the worker that emitted the signal. The file is recorded before the hold, so names()
    // already contains it while its worker waits.
    void published(const Document::Ptr &doc)
    {
        std::unique_lock<std::mutex> locker(m_mutex);
        if (doc->fileName() == CppModelManager::configurationFileName())
            return;
        m_names.append(doc->fileName());
        m_documents.insert(doc->fileName(), doc);
        if (m_holdAt.contains(doc->fileName())) {
            m_held.insert(doc->fileName());
            m_changed.notify_all();
            // Waiting gives up the mutex, so other workers can still publish and the test can
            // still call release(). Without a release the worker goes on by itself after WaitMs.
            m_changed.wait_for(locker, std::chrono::milliseconds(WaitMs),
                               [&] { return m_holdAt.isEmpty(); });
        }
    }

    QObject m_context;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QStringList m_names;
    QHash<QString, Document::Ptr> m_documents;
    QList<QSet<QString>> m_refreshed;
    QSet<QString> m_holdAt;
    QSet<QString> m_held;
};

// Handles events in slices of up to 50 ms instead of blocking, so calls queued to this thread are
// served while the run goes on. False means that time ran out first.
bool waitFor(const QFuture<void> &future)
{
    QElapsedTimer timer;
    timer.start();
    while (!future.isFinished() && timer.elapsed() < WaitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return future.isFinished();
}

} // namespace

class tst_Indexing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void sharedHeaderParsedOnce();
    void emptySetEndsAtOnce();
    void progressShown_data();
    void progressShown();
    void cancelStopsAfterCurrentFile();
    void twelfthRunPrunes();
    void exceptionEndsOnlyThatRun();
    void taskFile_data();
    void taskFile();
    void taskFileNeverOverwrites();
    void taskFileUnopenable();
    void findErrorsSwitch_data();
    void findErrorsSwitch();
    void findErrorsChild();

private:
    QString write(const QString &name, const QByteArray &contents);
    CppIndexingSupport *indexer() const { return m_manager->indexingSupport(); }

    CppModelManager *m_manager = nullptr;
    // Made before the first run, because the tests read Core::ProgressManager::instance() to see
    // whether a task is shown.
    std::unique_ptr<Core::Internal::ProgressManagerPrivate> m_progressManager;
    // Made by the first write() of a test and removed with its files in cleanup().
    std::unique_ptr<QTemporaryDir> m_dir;
    // Owns the projects, which have to stay alive until cleanup() has told the manager of their
    // removal.
    std::vector<std::unique_ptr<TestLib::FakeProject>> m_projects;
};

void tst_Indexing::initTestCase()
{
    // Comes before the manager is first asked for, so that paths looked up from then on are the
    // test locations and not the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    m_progressManager.reset(new Core::Internal::ProgressManagerPrivate);
    m_manager = CppModelManager::instance();
}

// The order matters: the manager hears of each removal while the project still exists, then the
// projects are deleted, and GC() drops the documents that nothing needs any more. A document still
// left in the snapshot fails the test that has just run.
void tst_Indexing::cleanup()
{
    for (const std::unique_ptr<TestLib::FakeProject> &project : m_projects) {
        // The slot is found by its name at run time, so renaming it would not be caught by the
        // compiler.
        QMetaObject::invokeMethod(m_manager, "onAboutToRemoveProject",
                                  Q_ARG(ProjectExplorer::Project *, project.get()));
    }
    m_projects.clear();
    m_manager->GC();
    QVERIFY(m_manager->snapshot().isEmpty());
    m_dir.reset();
}

// Returns an empty string if the file can't be opened. On success the file is closed when the
// function returns, so the contents are on disk before the path is used.
QString tst_Indexing::write(const QString &name, const QByteArray &contents)
{
    if (!m_dir)
        m_dir.reset(new QTemporaryDir);
    const QString path = m_dir->path() + '/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(contents);
    return path;
}

void tst_Indexing::sharedHeaderParsedOnce()
{
    const QString h = write("h.h", "#define FROM_H 1\n");
    const QString a = write("a.cpp", "#include \"h.h\"\n");
    // The block in b.cpp is active only if FROM_H gets here from h.h. Checking later that nothing
    // was skipped shows that the macro arrives although the header is not parsed a second time.
    const QString b = write("b.cpp", "#include \"h.h\"\n#if FROM_H\nint b;\n#endif\n");
    // No source includes this header, so CONF can only come from the project part's defines.
    const QString lone = write("lone.h", "#ifdef CONF\nint configured;\n#else\nint bare;\n#endif\n");

    m_projects.emplace_back(new TestLib::FakeProject("p"));
    ProjectInfo info(m_projects.back().get());
    ProjectPart::Ptr part(new ProjectPart);
    part->projectFile = "/p/TARN";
    for (const QString &file : {a, b, h, lone})
        part->files.append(ProjectFile(file, ProjectFile::classify(file)));
    part->projectDefines = "#define CONF 1\n";
    info.appendProjectPart(part);
    info.finish();

    Publications publications(m_manager);
    const QFuture<void> future = m_manager->updateProjectInfo(info);
    QVERIFY(waitFor(future));

    const QStringList names = publications.names();
    QCOMPARE(names.count(h), 1);
    QCOMPARE(names.count(lone), 1);
    // Four publications for four files: h.h is included twice but published once.
    QCOMPARE(names.size(), 4);
    // Sources first; the shared header with the first of them; the lone one last.
    QCOMPARE(names.first(), h);
    QCOMPARE(names.last(), lone);
    QVERIFY(publications.last(b)->skippedBlocks().isEmpty());
    const Document::Ptr loneDoc = publications.last(lone);
    QCOMPARE(loneDoc->skippedBlocks().size(), 1);
    // The two lines before #else take 12 + 16 = 28 characters, so the skipped block must begin at
    // offset 28 or later, in the #else branch. Without CONF it would begin in the first branch.
    QVERIFY(loneDoc->skippedBlocks().first().utf16Begin()
            > unsigned(QByteArray("#ifdef CONF\nint configured;\n").size()) - 1);
    // One signal for the whole run, naming the header along with the sources.
    QCOMPARE(publications.refreshed(), QList<QSet<QString>>({{a, b, h, lone}}));
    for (const QString &file : {a, b, h, lone}) {
        // A revision of 1 shows a single parse, and the empty source shows that the text is not
        // kept once the document is in the snapshot.
        QCOMPARE(m_manager->document(file)->revision(), 1u);
        QVERIFY(m_manager->document(file)->utf8Source().isEmpty());
    }
}

// The run still returns a future that finishes, with a maximum of 0, but does not announce any
// refreshed files.
void tst_Indexing::emptySetEndsAtOnce()
{
    Publications publications(m_manager);
    QSignalSpy started(Core::ProgressManager::instance(), &Core::ProgressManager::taskStarted);
    const QFuture<void> future = indexer()->refreshSourceFiles({}, ProgressAlways);
    QVERIFY(waitFor(future));
    QCOMPARE(future.progressMaximum(), 0);
    QVERIFY(publications.refreshed().isEmpty());
}

void tst_Indexing::progressShown_data()
{
    QTest::addColumn<int>("files");
    // Carried as an int, so the enum needs no declaration as a meta type; the test casts it back.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("shown");
    QTest::newRow("one file, always") << 1 << int(ProgressAlways) << true;
    QTest::newRow("one file, several only") << 1 << int(ProgressForSeveralFiles) << false;
    QTest::newRow("two files, several only") << 2 << int(ProgressForSeveralFiles) << true;
}

void tst_Indexing::progressShown()
{
    QFETCH(int, files);
    QFETCH(int, mode);
    QFETCH(bool, shown);
    QSet<QString> set;
    for (int i = 0; i < files; ++i)
        set.insert(write(QString("f%1.cpp").arg(i), "int f;\n"));

    QSignalSpy started(Core::ProgressManager::instance(), &Core::ProgressManager::taskStarted);
    const QFuture<void> future = indexer()->refreshSourceFiles(set, IndexingProgressMode(mode));
    // Checked straight after the call, with no event handled in between, so the task must be
    // announced by refreshSourceFiles() itself.
    QCOMPARE(started.size(), shown ? 1 : 0);
    if (shown)
        QCOMPARE(started.first().first().value<Core::Id>(), Core::Id("CppTools.Task.Index"));
    QVERIFY(waitFor(future));
    QCOMPARE(future.progressValue(), files);
    QCOMPARE(future.progressMaximum(), files);
    // These files belong to no project, so the test takes them out itself; cleanup() wants an
    // empty snapshot.
    m_manager->removeFilesFromSnapshot(set);
}

void tst_Indexing::cancelStopsAfterCurrentFile()
{
    const QString inc = write("inc.h", "int inc;\n");
    QSet<QString> files{inc};
    for (int i = 0; i < 4; ++i)
        files.insert(write(QString("s%1.cpp").arg(i), "#include \"inc.h\"\nint s;\n"));

    Publications publications(m_manager);
    // All four sources include this header, so whichever comes first is stopped in the middle of
    // its parse.
    publications.holdAt(inc);
    const QFuture<void> future = indexer()->refreshSourceFiles(files, ProgressAlways);
    QVERIFY(publications.waitUntilHeld(inc));
    // cancel() is not const, so it is called on a copy, which shares its state with the original.
    // The worker is still held here, so the cancel takes effect before the next source can start.
    QFuture<void>(future).cancel();
    publications.release();
    QVERIFY(waitFor(future));

    // The source in hand was finished after its include; no other followed.
    const QStringList names = publications.names();
    QCOMPARE(names.size(), 2);
    QCOMPARE(names.first(), inc);
    QVERIFY(names.last().endsWith(".cpp"));
    QVERIFY(m_manager->document(names.last()));
    // A canceled run still announces the full set it was given, including the sources it never
    // reached.
    QCOMPARE(publications.refreshed(), QList<QSet<QString>>({files}));
    m_manager->removeFilesFromSnapshot(files);
}

void tst_Indexing::twelfthRunPrunes()
{
    auto *support = dynamic_cast<BuiltinIndexingSupport *>(indexer());
    QVERIFY(support);
    Publications publications(m_manager);
    const QString running = write("running.cpp", "int r;\n");
    const QString canceled = write("canceled.cpp", "int c;\n");
    // Both runs are held at the same moment, each on a thread of its own, so neither can finish
    // while the list of runs is being filled.
    publications.holdAt(running);
    publications.holdAt(canceled);

    // Earlier tests may have left finished runs; the count starts where a
    // prune leaves it.
    const QFuture<void> runningRun = indexer()->refreshSourceFiles({running},
                                                                   ProgressForSeveralFiles);
    QFuture<void> canceledRun = indexer()->refreshSourceFiles({canceled},
                                                              ProgressForSeveralFiles);
    QVERIFY(publications.waitUntilHeld(running));
    QVERIFY(publications.waitUntilHeld(canceled));
    // Canceled but not finished, as its worker is still held. This tells apart a prune that looks
    // at the cancel from one that looks only at the end of a run.
    canceledRun.cancel();
    QList<QFuture<void>> finished;
    // Runs with an empty set finish at once and fill the list: starting from the two held ones,
    // nine more make 11.
    while (support->futures().size() < 11) {
        finished.append(indexer()->refreshSourceFiles({}, ProgressForSeveralFiles));
        QVERIFY(waitFor(finished.last()));
    }
    QCOMPARE(support->futures().size(), 11);
    QVERIFY(support->futures().contains(runningRun));

    const QFuture<void> twelfth = indexer()->refreshSourceFiles({}, ProgressForSeveralFiles);
    // Taken while the first run is still held, so it must still be listed. Of the 11 earlier runs
    // only that one stays, and with the twelfth that makes 2.
    const QList<QFuture<void>> kept = support->futures();
    // Comes before the comparisons, because a failed one returns from the test at once and would
    // leave both workers waiting.
    publications.release();
    QCOMPARE(kept.size(), 2);
    QVERIFY(kept.contains(runningRun));
    QVERIFY(kept.contains(twelfth));
    QVERIFY(waitFor(runningRun));
    QVERIFY(waitFor(canceledRun));
    m_manager->removeFilesFromSnapshot({running, canceled});
}

// A run is on a pool thread: out of memory there must end the run, as a
// cancel does, not the program.
void tst_Indexing::exceptionEndsOnlyThatRun()
{
    const QString bad = write("bad.cpp", "int bad;\n");
    const QString good = write("good.cpp", "int good;\n");
    QObject context;
    std::atomic<bool> thrown{false};
    connect(m_manager, &CppModelManager::documentUpdated, &context,
            [&](const Document::Ptr &doc) {
                // exchange() returns the old value, so the exception is thrown once, even if the
                // file is published again.
                if (doc->fileName() == bad && !thrown.exchange(true))
                    throw std::bad_alloc();
            }, Qt::DirectConnection);
    Publications publications(m_manager);

    // Has to be set up before the run, and fails the test if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, "Parsing C/C++ files stopped: std::bad_alloc");
    const QFuture<void> failing = indexer()->refreshSourceFiles({bad}, ProgressAlways);
    QVERIFY(waitFor(failing));
    QVERIFY(thrown);
    // The failed run still reaches its full progress value, so its progress display does not stay
    // open.
    QCOMPARE(failing.progressValue(), 1);

    const QFuture<void> next = indexer()->refreshSourceFiles({good}, ProgressAlways);
    QVERIFY(waitFor(next));
    // The failed run announces its set as well, and the one after it works as usual.
    QCOMPARE(publications.refreshed(), QList<QSet<QString>>({{bad}, {good}}));
    QVERIFY(m_manager->document(good));
    m_manager->removeFilesFromSnapshot({bad, good});
}

void tst_Indexing::taskFile_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    // In the expected line %1 takes the document's path. The tabs part the path, the line number,
    // the type and the text.
    QTest::newRow("warning") << int(Document::DiagnosticMessage::Warning) << "w"
                             << "%1\t3\twarn\tw";
    QTest::newRow("error") << int(Document::DiagnosticMessage::Error) << "e" << "%1\t3\terr\te";
    QTest::newRow("fatal") << int(Document::DiagnosticMessage::Fatal) << "f" << "%1\t3\terr\tf";
    // A level that is none of the three leaves the type column empty but keeps its tab, so the
    // text stays in the fourth column.
    QTest::newRow("other level") << 7 << "o" << "%1\t3\t\to";
    // Tab, newline and carriage return each become one blank; left as they are, they would break
    // up the line or its columns.
    QTest::newRow("separators in the text") << int(Document::DiagnosticMessage::Error)
                                            << "a\tb\nc\rd" << "%1\t3\terr\ta b c d";
}

void tst_Indexing::taskFile()
{
    QFETCH(int, level);
    QFETCH(QString, text);
    QFETCH(QString, line);
    QTemporaryDir dir;
    // The tab in the file name must be turned into a blank as well, for the same reason as in the
    // text.
    const QString docName = dir.path() + "/odd\tname.cpp";
    const Document::Ptr doc = Document::create(docName);
    doc->appendDiagnostic(Document::DiagnosticMessage(level, docName, 3, 1, text));
    // The same message twice must give two lines, as the writer does not drop repeats.
    doc->appendDiagnostic(Document::DiagnosticMessage(level, docName, 3, 1, text));
    QString fileName;
    {
        // The inner block destroys the writer before the file is read back, so that buffered
        // output has reached the disk.
        WriteTaskFileForDiagnostics writer(dir.path());
        QVERIFY(writer.isOpen());
        fileName = writer.fileName();
        writer.process(doc);
        // A document without diagnostics adds nothing, so the count stays at 2.
        writer.process(Document::create("/none.cpp"));
        QCOMPARE(writer.processedDiagnostics(), 2);
    }
    QVERIFY(QRegularExpression("/orb_findErrorsIndexing\\.diagnostics\\.\\d{6}_\\d{4}\\.tasks$")
            .match(fileName).hasMatch());
    // The mask leaves out Qt's 0x0700 bits, which tell what the current user may do and not how
    // the file's mode is set. Only the owner may read and write.
    QCOMPARE(QFile::permissions(fileName) & 0x7077, // owner, group and others
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString expected = line.arg(dir.path() + "/odd name.cpp") + '\n';
    QCOMPARE(QString::fromUtf8(file.readAll()), expected + expected);
}

void tst_Indexing::taskFileNeverOverwrites()
{
    QTemporaryDir dir;
    // Taken for this minute and the next, so the writer meets one either way.
    QStringList taken;
    const QDateTime now = QDateTime::currentDateTime();
    for (const QDateTime &time : {now, now.addSecs(60)}) {
        const QString name = dir.path() + "/orb_findErrorsIndexing.diagnostics."
                + time.toString("yyMMdd_HHmm") + ".tasks";
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("theirs\n");
        taken << name;
    }
    WriteTaskFileForDiagnostics writer(dir.path());
    QVERIFY(writer.isOpen());
    QVERIFY(!taken.contains(writer.fileName()));
    // The name is made from the minute, and when it is taken a number goes in front of the
    // extension: a taken "_0930.tasks" leads to "_0930-1.tasks".
    QVERIFY(writer.fileName().endsWith("-1.tasks"));
    // The files that were there first must keep their contents.
    for (const QString &name : taken) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("theirs\n"));
    }
}

void tst_Indexing::taskFileUnopenable()
{
    QTemporaryDir dir;
    const Document::Ptr doc = Document::create("/x.cpp");
    doc->appendDiagnostic(Document::DiagnosticMessage(0, "/x.cpp", 1, 1, "w"));
    WriteTaskFileForDiagnostics writer(dir.path() + "/missing");
    QVERIFY(!writer.isOpen());
    writer.process(doc);
    // Messages are still counted when there is no file to write them to.
    QCOMPARE(writer.processedDiagnostics(), 1);
}

void tst_Indexing::findErrorsSwitch_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("active");
    // Only the exact text "1" turns the mode on; the last row shows that a trailing blank is
    // enough to leave it off.
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("0") << QByteArray("0") << false;
    QTest::newRow("yes") << QByteArray("yes") << false;
    QTest::newRow("1 and blank") << QByteArray("1 ") << false;
}

// The switch is read once per process: each value runs in a child.
void tst_Indexing::findErrorsSwitch()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, active);
    QTemporaryDir tmp;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ORB_FIND_ERRORS_INDEXING", QString::fromLatin1(value));
    env.insert("VORTANE_INDEXING_CHILD", "1");
    // Moves the child's temporary directory into one of its own, so a task file found there can
    // only be from this child.
    env.insert("TMPDIR", tmp.path());
    child.setProcessEnvironment(env);
    // Runs this same program with one test function, along with its set-up and cleanup.
    child.start(QCoreApplication::applicationFilePath(), {"findErrorsChild"});
    QVERIFY(child.waitForFinished(WaitMs));
    // Log messages and test results may go to different streams, so both are searched.
    const QString output = QString::fromUtf8(child.readAllStandardOutput()
                                             + child.readAllStandardError());
    QCOMPARE(child.exitCode(), 0);
    QVERIFY2(output.contains(active ? "find-errors run" : "plain run"), qPrintable(output));

    const QStringList tasks = QDir(tmp.path()).entryList({"orb_findErrorsIndexing.*.tasks"});
    QCOMPARE(tasks.size(), active ? 1 : 0);
    if (!active)
        return;
    QVERIFY2(QRegularExpression("FindErrorsIndexing: Finished after \\d\\d:\\d\\d:\\d\\d\\.")
             .match(output).hasMatch(), qPrintable(output));
    QVERIFY2(output.contains("FindErrorsIndexing: 2 diagnostic messages written to"),
             qPrintable(output));
    QFile file(tmp.path() + '/' + tasks.first());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Each line ends with a newline, so two lines split into three pieces, the last one empty.
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Sorted: the source first, then the header.
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines.at(0).endsWith("a.cpp\t2\twarn\tnosuch_a.h: No such file or directory"),
             lines.at(0).constData());
    QVERIFY2(lines.at(1).endsWith("b.h\t1\twarn\tnosuch_b.h: No such file or directory"),
             lines.at(1).constData());
}

// Only in the child of findErrorsSwitch.
void tst_Indexing::findErrorsChild()
{
    // Called directly, as in a normal run of all tests, it skips itself.
    if (qgetenv("VORTANE_INDEXING_CHILD") != "1")
        QSKIP("runs as a child of findErrorsSwitch");
    const QString b = write("b.h", "#include \"nosuch_b.h\"\nint b;\n");
    const QString a = write("a.cpp", "#include \"b.h\"\nint a;\n");
    // Each file is parsed as its editor would: from the manager's working
    // copy, not from the disk.
    TestLib::FakeCppEditorHandle editor(a);
    // This text differs from the file written above and is not saved, so the parse result shows
    // which of the two was read.
    editor.type("int a;\n#include \"nosuch_a.h\"\n", 3);
    m_manager->registerCppEditorDocument(&editor);
    Publications publications(m_manager);
    const QFuture<void> future = indexer()->refreshSourceFiles({b, a}, ProgressAlways);
    QVERIFY(waitFor(future));
    // The handle is a local object, so the manager has to let go of it before the function ends.
    m_manager->unregisterCppEditorDocument(a);
    // findErrorsSwitch() looks for these two phrases in the output, so both places must change
    // together.
    qInfo(BuiltinIndexingSupport::isFindErrorsIndexingActive() ? "find-errors run" : "plain run");
    // With the switch on or off, the run announces its files exactly once.
    QCOMPARE(publications.refreshed().size(), 1);
    m_manager->removeFilesFromSnapshot({a, b});
}

QTEST_MAIN(tst_Indexing)
#include "tst_indexing.moc"

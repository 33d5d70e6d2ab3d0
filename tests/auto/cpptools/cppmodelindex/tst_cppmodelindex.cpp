/*
 * Tests the indexing helpers one by one, then the driver as a process of its own, and last
 * overlapping runs inside this process. The set-up writes two separate source folders: one is
 * handed to the driver, whose printed facts are parsed again, the other feeds the overlapping
 * runs. The helpers and the overlapping runs need an event loop on the test's thread, so the waits
 * here serve events instead of blocking. Under the thread sanitizer the same tests run over fewer
 * and smaller sources.
 */
#include "cppmodelindexrun.h"

#include <cpptools/cppeditordocumenthandle.h>

#include <core/progressmanager/progressmanager_p.h>

#include <testlib/requiretool.h>

#include <QDir>
#include <QProcess>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

#include <memory>
#include <thread>

#include <sys/resource.h>

using namespace CppTools;
using CPlusPlus::Document;

namespace {

const int WaitMs = 120000;
const QString QtIncludes = QStringLiteral("/usr/include/x86_64-linux-gnu/qt5");

// Includes the real headers may leave unresolved on this system; none yet.
const QStringList expectedUnresolved;

// An open editor as far as the model manager is concerned: a path, contents and a revision, with
// no processor behind them. The race test registers and unregisters these while indexing runs.
class FakeHandle : public CppEditorDocumentHandle
{
public:
    FakeHandle(const QString &filePath, const QByteArray &contents, unsigned revision)
        : m_filePath(filePath)
    {
        setContents(contents, revision);
    }
    QString filePath() const override { return m_filePath; }
    BaseEditorDocumentProcessor *processor() const override { return nullptr; }
    void resetProcessor() override {}

private:
    QString m_filePath;
};

#if defined(__SANITIZE_THREAD__)
// Indexing the Qt headers is a benchmark's work under the thread sanitizer:
// the driver's report and the races show as well over a few sources on one
// standard header.
const QStringList DriverUmbrellas;
// Being empty, this also keeps the race test from adding the Qt include paths and defines to its
// project part.
const QStringList RaceUmbrellas;
const int SourceCount = 8;
const QByteArray CommonHeaders = "#include <vector>\n";
const QByteArray SourceHeaders;
const int DriverDocumentsAtLeast = 40;
#else
const QStringList DriverUmbrellas = {"QtCore", "QtGui", "QtWidgets", "QtNetwork", "QtConcurrent"};
// Copying is sound because constants of one source file are initialised in the order they are
// written; this one has to stay below DriverUmbrellas.
const QStringList RaceUmbrellas = DriverUmbrellas;
const int SourceCount = 20;
const QByteArray CommonHeaders = "#include <memory>\n#include <string>\n#include <vector>\n";
const QByteArray SourceHeaders = "#include <map>\n";
const int DriverDocumentsAtLeast = 500;
#endif

// Sources over the Qt umbrella headers (in turn; none without them), a
// shared local header and a few standard ones.
QStringList writeSources(const QString &folder, const QStringList &umbrellas)
{
    // On success the list holds common.h first and then the sources, SourceCount + 1 entries in
    // all. A file that cannot be opened gives an empty list, which the size checks in initTestCase
    // turn into a failure.
    QStringList files;
    QFile common(folder + "/common.h");
    if (!common.open(QIODevice::WriteOnly))
        return files;
    common.write("#pragma once\n" + CommonHeaders
                 + "struct Common { std::vector<const char *> names; };\n");
    files << common.fileName();
    for (int i = 0; i < SourceCount; ++i) {
        // The number is padded to two digits, so the names run from s00.cpp to s19.cpp with 20
        // sources.
        QFile source(folder + QString("/s%1.cpp").arg(i, 2, 10, QChar('0')));
        if (!source.open(QIODevice::WriteOnly))
            return {};
        // The umbrellas are dealt out in turn: with five of them, source 7 gets number 7 % 5 = 2,
        // QtWidgets.
        const QString umbrella = umbrellas.isEmpty()
                ? QString() : QString("#include <%1>\n").arg(umbrellas.at(i % umbrellas.size()));
        // The two-argument arg() fills %1 and %2 in one pass; the next one replaces both places of
        // %3. Source 3 thus defines f3() and adds 3, which keeps the function names distinct
        // across the sources.
        source.write(QString("#include \"common.h\"\n%1%2"
                             "int f%3() { Common c; return int(c.names.size()) + %3; }\n")
                     .arg(umbrella, QString::fromLatin1(SourceHeaders)).arg(i).toUtf8());
        files << source.fileName();
    }
    return files;
}

} // namespace

class tst_CppModelIndex : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fileKindAgreesWithMimeDatabase_data();
    void fileKindAgreesWithMimeDatabase();
    void waitForSleepsUntilFinished();
    void projectPartProbesAtOnceWithSameAnswers();
    void indexesQtSourcesOnTheGccKit();
    void runsOverlapCollectionAndEditors();

private:
    // Made in initTestCase, before anything is indexed, and kept until the test object goes.
    std::unique_ptr<Core::Internal::ProgressManagerPrivate> m_progressManager;
    QTemporaryDir m_dir;
    QString m_driverFolder;
    // The files of the race folder, common.h at index 0. The driver's folder has its own set.
    QStringList m_files;
};

void tst_CppModelIndex::initTestCase()
{
    // Comes first so that later lookups of standard paths lead to test locations and not to the
    // user's own.
    QStandardPaths::setTestModeEnabled(true);
    VORTANE_REQUIRE_TOOL(QFileInfo("/usr/bin/g++").isExecutable(), "g++");
    VORTANE_REQUIRE_TOOL(QFileInfo(QtIncludes + "/QtWidgets/QtWidgets").exists(), "qtbase5-dev");
    m_progressManager.reset(new Core::Internal::ProgressManagerPrivate);
    QVERIFY(m_dir.isValid());
    m_driverFolder = m_dir.filePath("driver");
    QVERIFY(QDir().mkpath(m_driverFolder));
    QCOMPARE(writeSources(m_driverFolder, DriverUmbrellas).size(), SourceCount + 1);
    const QString raceFolder = m_dir.filePath("races");
    QVERIFY(QDir().mkpath(raceFolder));
    m_files = writeSources(raceFolder, RaceUmbrellas);
    QCOMPARE(m_files.size(), SourceCount + 1);
}

void tst_CppModelIndex::fileKindAgreesWithMimeDatabase_data()
{
    QTest::addColumn<QString>("file");
    // The first six are in the suffix table. The others are not, "C" because the lookup is
    // case-sensitive, and so cover the way through to the database.
    for (const char *suffix : {"c", "h", "cc", "cpp", "cxx", "hpp", "inl", "C", "txt"})
        QTest::newRow(suffix) << QString("/src/file.%1").arg(suffix);
    QTest::newRow("no-suffix") << QString("/src/file");
    // The last dot, at 6, lies before the last slash, at 10, so "cpp/file" must not be taken for a
    // suffix.
    QTest::newRow("dotted-folder") << QString("/src/a.cpp/file");
}

// The suffix table spares the driver the database, never changes its answer.
void tst_CppModelIndex::fileKindAgreesWithMimeDatabase()
{
    QFETCH(QString, file);
    QCOMPARE(CppModelIndex::fileKind(file), ProjectFile::classify(file));
}

static double threadCpuMs()
{
    // RUSAGE_THREAD counts the calling thread alone, so work on other threads does not blur the
    // figure. User and system time are added: 1 s and 500000 µs give 1500 ms.
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// The wait serves events (the timer below releases the work) and sleeps in
// between instead of spinning a core beside the indexing threads.
void tst_CppModelIndex::waitForSleepsUntilFinished()
{
    // Futures of threads of our own: the thread sanitizer cannot follow a
    // pooled task's hand-over inside Qt.
    const auto runOwn = [](QSemaphore &semaphore, std::thread &thread) {
        // Shared with the thread, which still needs it after this lambda has returned. The start
        // is reported before the thread exists, so the finish cannot be reported first.
        auto promise = std::make_shared<QFutureInterface<void>>();
        promise->reportStarted();
        thread = std::thread([&semaphore, promise] {
            // The semaphore is captured by reference and therefore has to outlive the thread.
            semaphore.acquire();
            promise->reportFinished();
        });
        return promise->future();
    };
    QSemaphore released;
    std::thread blocker;
    const QFuture<void> blocked = runOwn(released, blocker);
    // Fires only if waitFor runs the event loop; a wait that blocked the thread would never see
    // the work released.
    QTimer::singleShot(400, [&released] { released.release(); });
    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = threadCpuMs();
    QVERIFY(CppModelIndex::waitFor(blocked, WaitMs));
    const double cpuMs = threadCpuMs() - cpuBefore;
    // A quarter of the wall time is the limit: for a wait of 400 ms, about 100 ms of CPU. A
    // polling loop would use close to all of it.
    QVERIFY2(cpuMs < wall.elapsed() / 4.0,
             qPrintable(QString("%1 ms of CPU in %2 ms").arg(cpuMs).arg(wall.elapsed())));

    blocker.join();

    QSemaphore never;
    std::thread stuckThread;
    const QFuture<void> stuck = runOwn(never, stuckThread);
    // The time-out path: false after 50 ms, with the future left as it was, so it can be waited
    // for again below.
    QVERIFY(!CppModelIndex::waitFor(stuck, 50));
    never.release();
    QVERIFY(CppModelIndex::waitFor(stuck, WaitMs));
    // With a time-out of 0 this succeeds because a finished future is noticed before any loop or
    // timer is set up.
    QVERIFY(CppModelIndex::waitFor(stuck, 0));
    stuckThread.join();
}

// The two probes run side by side, once each, and answer as one after the
// other did.
void tst_CppModelIndex::projectPartProbesAtOnceWithSameAnswers()
{
    const CppModelIndex::Options options;
    const int before = ProjectExplorer::Internal::probeProcessCount();
    // The source need not exist: its suffix is in the table, so its kind follows from the name.
    const ProjectPart::Ptr part = CppModelIndex::projectPart(options, {"/src/a.cpp"});
    // One process for the header paths and one for the macros. A third would mean that
    // evaluateToolchain probed again instead of using the cached answers.
    QCOMPARE(ProjectExplorer::Internal::probeProcessCount() - before, 2);

    ProjectExplorer::GccToolChain gcc(ProjectExplorer::ToolChain::ManualDetection);
    gcc.setCompilerCommand(Utils::FileName::fromString(options.compiler));
    ProjectPart sequential;
    sequential.evaluateToolchain(&gcc, options.flags, Utils::FileName());
    // This and the next check keep the comparisons from passing on two empty answers; 201703L also
    // shows that the -std=c++17 flag reached the compiler.
    QVERIFY(sequential.toolchainDefines.contains("#define __cplusplus 201703L\n"));
    QVERIFY(!sequential.headerPaths.isEmpty());
    QCOMPARE(part->toolchainDefines, sequential.toolchainDefines);
    QCOMPARE(part->headerPaths, sequential.headerPaths);
    QCOMPARE(part->languageVersion, sequential.languageVersion);
}

// The driver as a user runs it: its report of the model after one run.
void tst_CppModelIndex::indexesQtSourcesOnTheGccKit()
{
    QProcess tool;
    // The driver's messages go to the test's own error output, which leaves standard output to the
    // facts.
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(QCoreApplication::applicationDirPath() + "/cppmodel-index",
               {"--qt", m_driverFolder});
    QVERIFY(tool.waitForFinished(WaitMs));
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 0);

    QHash<QString, QStringList> facts;
    // The first blank parts key from value, and repeated keys collect in a list: "unresolved
    // /a/s00.cpp:3: x.h" adds "/a/s00.cpp:3: x.h" under "unresolved". Lines without a blank, such
    // as the empty piece after the last newline, are dropped.
    for (const QByteArray &line : tool.readAllStandardOutput().split('\n')) {
        const int blank = line.indexOf(' ');
        if (blank > 0)
            facts[QString::fromUtf8(line.left(blank))] << QString::fromUtf8(line.mid(blank + 1));
    }
    // Every reached file has its one document of revision 1, without text
    // or syntax tree.
    QCOMPARE(facts.value("missing"), QStringList());
    QCOMPARE(facts.value("revision"), QStringList());
    QCOMPARE(facts.value("kept"), QStringList());
    QStringList unresolved;
    for (const QString &line : facts.value("unresolved")) {
        // Drops the "includer:line" part, so an expected name is accepted wherever it is included.
        if (!expectedUnresolved.contains(line.section(": ", 1)))
            unresolved << line;
    }
    QCOMPARE(unresolved, QStringList());
    // The sources, the configuration and the hundreds of headers they reach.
    QVERIFY2(facts.value("documents").value(0).toInt() > DriverDocumentsAtLeast,
             qPrintable(facts.value("documents").value(0)));
}

// Runs, collections and editors coming and going, all at once; what stays
// is consistent and nothing races (this test also runs under the thread
// sanitizer).
void tst_CppModelIndex::runsOverlapCollectionAndEditors()
{
    CppModelManager *manager = CppModelManager::instance();
    CppModelIndex::Options options;
    if (!RaceUmbrellas.isEmpty())
        CppModelIndex::addQt(&options);
    CppModelIndex::Run run(options, m_files);

    QList<QFuture<void>> runs{run.start()};
    // Indices 0 to 6 and from 5 on, so files 5 and 6 are in both runs as well as in the first,
    // full one.
    runs << run.reindex(m_files.mid(0, 7)) << run.reindex(m_files.mid(5, 9));
    std::vector<std::unique_ptr<FakeHandle>> handles;
    int rounds = 0;
    QElapsedTimer timer;
    timer.start();
    auto allFinished = [&runs] {
        return std::all_of(runs.begin(), runs.end(),
                           [](const QFuture<void> &f) { return f.isFinished(); });
    };
    while (!allFinished() && timer.elapsed() < WaitMs) {
        const QString file = m_files.at(rounds % m_files.size());
        // Even rounds open an editor and odd ones close it, so at most one is registered at a time
        // and no file has two.
        if (rounds % 2 == 0) {
            handles.emplace_back(new FakeHandle(file, "#include \"common.h\"\nint edited;\n",
                                                unsigned(rounds)));
            manager->registerCppEditorDocument(handles.back().get());
        } else if (!handles.empty()) {
            // Unregistered while the handle still exists, since the manager was given a bare
            // pointer to it.
            manager->unregisterCppEditorDocument(handles.front()->filePath());
            handles.erase(handles.begin());
        }
        manager->GC();
        // Delivers events queued for this thread, for at most about 10 ms, before the next round.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ++rounds;
    }
    // The loop also ends when its time is up, so finishing has to be checked separately.
    QVERIFY(allFinished());
    for (const std::unique_ptr<FakeHandle> &handle : handles)
        manager->unregisterCppEditorDocument(handle->filePath());
    handles.clear();
    manager->GC();

    const CPlusPlus::Snapshot snapshot = manager->snapshot();
    for (const QString &file : m_files) {
        const Document::Ptr doc = snapshot.document(file);
        QVERIFY2(doc, qPrintable(file));
        // At least 1 and not exactly 1, because the overlapping runs may index a file more than
        // once.
        QVERIFY(doc->revision() >= 1);
    }
    // The expected revision affects just the list of wrong revisions, which is not looked at here.
    const CppModelIndex::Report report = CppModelIndex::report(snapshot, m_files, 1);
    QCOMPARE(report.keepingSourceOrAst, QStringList());
}

QTEST_MAIN(tst_CppModelIndex)
#include "tst_cppmodelindex.moc"

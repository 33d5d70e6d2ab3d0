/*
 * Runs the build and clean jobs of a project against real files and checks what they report and
 * what they leave on disk. A job test writes a small source tree with its TARN files into a fresh
 * temporary folder, usually parses it, creates a job from the project and attaches a JobRecorder
 * before starting it. The recorder turns the job's signals into text lines, which the tests
 * compare or count. Build jobs are awaited through the event loop, while clean jobs are checked as
 * soon as start() returns. Messages from parsing and from creating jobs land in a sink that init()
 * empties.
 */
#include <tarntools/tarnapi.h>
#include <tarntools/tarnjobs.h>

#include <cpptools/cppmodelmanager.h>

#include <auto/TARN/tarnbackendtest.h>
#include <auto/tarntools/tarntoolstest.h>
#include <testlib/cppdocument.h>
#include <testlib/globalsnapshot.h>
#include <testlib/requiretool.h>

#include <QDateTime>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tarn;
using TarnBackendTest::readFile;
using TarnBackendTest::writeFile;
using TarnToolsTest::gccParams;
using TarnToolsTest::RecordingSink;

namespace {

// The signals of one job run as lines: "started <text> <max>", "progress <n>",
// "command", "result <ok> <first line with error:>", "finished <ok>".
class JobRecorder : public QObject
{
public:
    // Attach the recorder before start(): a clean job sends its signals from inside that call, so
    // a later recorder would miss them. Using this as the context object ends the connections when
    // either side is destroyed.
    explicit JobRecorder(AbstractJob *job)
    {
        connect(job, &AbstractJob::taskStarted, this, [this](const QString &text, int max) {
            events.append(QStringLiteral("started %1 %2").arg(text).arg(max));
        });
        connect(job, &AbstractJob::taskProgress, this, [this](int value) {
            events.append(QStringLiteral("progress %1").arg(value));
        });
        connect(job, &AbstractJob::taskFinished, this, [this](bool ok) {
            // arg() takes the bool as an integer, so success reads "finished 1" and failure
            // "finished 0".
            events.append(QStringLiteral("finished %1").arg(ok));
            finished = true;
        });
        // The cast gives null for a clean job, which then records just the three general signals.
        if (auto build = qobject_cast<BuildJob *>(job)) {
            connect(build, &BuildJob::reportCommandDescription, this,
                    [this](const QString &, const QString &message) {
                        commands.append(message.trimmed());
                        events.append(QStringLiteral("command"));
                    });
            connect(build, &BuildJob::reportProcessResult, this,
                    [this](const ProcessResult &result) {
                        results.append(result);
                        events.append(QStringLiteral("result %1").arg(result.success));
                    });
        }
    }

    // Spins the event loop until the finished signal came or four minutes (240000 ms) have passed,
    // and returns false on timeout. The flag is not reset, so waiting for a second run needs a new
    // recorder.
    bool wait() { return QTest::qWaitFor([this] { return finished; }, 240000); }
    // Counts by prefix: "result" matches both outcomes, "result 0" only failures and "result 1"
    // only successes.
    int count(const QString &prefix) const
    {
        return int(std::count_if(events.begin(), events.end(),
                                 [&prefix](const QString &e) { return e.startsWith(prefix); }));
    }

    QStringList events;
    QStringList commands;
    QList<ProcessResult> results;
    bool finished = false;
};

// Sets the modification time to the given number of seconds before now. The file has to be open
// for setFileTime(), and a failed check here leaves just this helper, with the failure recorded
// for the running test.
void setTime(const QString &path, int secondsAgo)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                          QFileDevice::FileModificationTime));
}

// Builds follow each other within a second, and equal seconds count as up
// to date: every file goes back in time, a touched one less far.
void ageTree(const QString &dir)
{
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        setTime(it.next(), 100);
}

void touch(const QString &path)
{
    // 50 seconds ago is newer than the 100 of ageTree(), so outputs made from the file are stale,
    // yet it is older than now, so what the next build writes is newer than the file again.
    setTime(path, 50);
}

} // namespace

class tst_TarnJobs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void processResultDefaults();
    void cleanReportsEveryFile();
    void cleanStaysInsideBuildDirectory();
    void unknownTargets();
    void unparsedProject();
    void messageProducts_data();
    void messageProducts();
    void unbuildableSource_data();
    void unbuildableSource();
    void environmentAndProgress();
    void cancelledBuild();
    void buildEndToEnd_data();
    void buildEndToEnd();

private:
    bool writeLibraryProject();
    bool writeFullProject();
    bool parse(Project &project, const QByteArrayList &targets = {},
               const QString &toolchain = QStringLiteral("gcc"));

    // Owned: made in init() and deleted in cleanup(), which also removes the folder from disk.
    QTemporaryDir *m_dir = nullptr;
    // parse() hands the project a pointer to this member, so tests empty it by assignment and the
    // project keeps writing to the same object.
    RecordingSink m_sink;
};

void tst_TarnJobs::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_TarnJobs::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_sink = RecordingSink();
}

void tst_TarnJobs::cleanup()
{
    delete m_dir;
}

bool tst_TarnJobs::writeLibraryProject()
{
    // all has no sources of its own and pulls in the library core of the submodule lib, which
    // compiles two files. The && stops at the first file that can't be written.
    return writeFile(m_dir->filePath("src/TARN"),
                     "submod lib*\nlet all! : Group { .deps += lib.core }\n")
           && writeFile(m_dir->filePath("src/lib/TARN"),
                        "let core* : Library { .sources += [ ./a.c ./b.c ] }\n");
}

bool tst_TarnJobs::parse(Project &project, const QByteArrayList &targets,
                         const QString &toolchain)
{
    Project::ParseParams p = gccParams(m_dir->filePath("build"));
    p.targets = targets;
    p.toolchain = toolchain;
    // Replaces the fixed path from gccParams() with the one found in PATH. The string is empty
    // when the tool is missing, so tests that run a compiler check for it first.
    p.compilerPath = QStandardPaths::findExecutable(toolchain);
    const bool ok = project.parse(p, &m_sink);
    // The text is passed through "%s" because a message may hold percent signs that qWarning()
    // would read as format codes.
    if (!ok)
        qWarning("%s", qPrintable(formatMessages(project.getErrors())));
    return ok;
}

void tst_TarnJobs::processResultDefaults()
{
    const ProcessResult result;
    QVERIFY(result.success);
    QVERIFY(result.workingDir.isEmpty());
    QVERIFY(result.stdErr.isEmpty());
    QVERIFY(QMetaType::type("tarn::ProcessResult") != QMetaType::UnknownType
            || qRegisterMetaType<ProcessResult>("tarn::ProcessResult"));
}

void tst_TarnJobs::cleanReportsEveryFile()
{
    QVERIFY(writeLibraryProject());
    Project project(m_dir->filePath("src"));
    QVERIFY(parse(project));
    std::unique_ptr<CleanJob> job(project.createCleanJob(nullptr));
    QVERIFY(job);
    QCOMPARE(job->files.size(), 3); // two objects and the archive
    for (const QString &file : qAsConst(job->files))
        QVERIFY(writeFile(file, "x"));
    JobRecorder recorder(job.get());
    job->cancel(); // ignored
    job->start();
    // Three files give progress 0, 1 and 2, with no closing 3. The comparison needs no wait
    // because a clean job has done its work when start() returns.
    QCOMPARE(recorder.events, QStringList({"started Cleaning TARN project 3", "progress 0",
                                           "progress 1", "progress 2", "finished 1"}));
    for (const QString &file : qAsConst(job->files))
        QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
    QVERIFY(job->errors.isEmpty());

    // Missing files are passed over silently.
    JobRecorder again(job.get());
    job->start();
    QCOMPARE(again.events.last(), QStringLiteral("finished 1"));
    QVERIFY(job->errors.isEmpty());
}

void tst_TarnJobs::cleanStaysInsideBuildDirectory()
{
    QVERIFY(writeLibraryProject());
    Project project(m_dir->filePath("src"));
    QVERIFY(parse(project));
    // The module's build directory is a link to a folder outside the build
    // directory: nothing is deleted through it.
    const QString outside = m_dir->filePath("outside");
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(QDir().mkpath(m_dir->filePath("build")));
    QVERIFY(QFile::link(outside, m_dir->filePath("build/lib")));
    std::unique_ptr<CleanJob> job(project.createCleanJob(nullptr));
    QCOMPARE(job->files.size(), 3);
    QStringList kept;
    for (const QString &file : qAsConst(job->files)) {
        // The listed paths do lie below build/lib as text, so comparing path prefixes would accept
        // them; only resolving the link shows that the files live in outside.
        QVERIFY2(file.startsWith(m_dir->filePath("build/lib/")), qPrintable(file));
        QVERIFY(writeFile(outside + '/' + QFileInfo(file).fileName(), "keep"));
        kept.append(outside + '/' + QFileInfo(file).fileName());
    }
    // A directory where an output belongs is not a file to delete either.
    job->files.append(m_dir->filePath("build/adir"));
    QVERIFY(QDir().mkpath(m_dir->filePath("build/adir")));
    // Nor is a path that climbs out of the build directory.
    job->files.append(m_dir->filePath("build/../src/lib/TARN"));
    // Each of the five entries (three outputs, the folder and the climbing path) must cause this
    // exact warning: an ignoreMessage() that is not met by a message fails the test.
    for (const QString &file : qAsConst(job->files)) {
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable("not deleted, not a file below the build directory: "
                                        + file));
    }
    JobRecorder recorder(job.get());
    job->start();
    // Refused entries count as skipped, not failed, so the job still ends successfully and without
    // errors.
    QCOMPARE(recorder.events.last(), QStringLiteral("finished 1"));
    QVERIFY(job->errors.isEmpty());
    for (const QString &file : qAsConst(kept))
        QCOMPARE(readFile(file), QByteArray("keep"));
    QVERIFY(QFileInfo(m_dir->filePath("build/adir")).isDir());
    QVERIFY(QFileInfo::exists(m_dir->filePath("src/lib/TARN")));
}

void tst_TarnJobs::unknownTargets()
{
    QVERIFY(writeLibraryProject());
    Project project(m_dir->filePath("src"));
    QVERIFY(parse(project));
    // A default-constructed Product names nothing in the project, so the plan comes out empty. The
    // job is still created and carries the same errors as the project.
    std::unique_ptr<BuildJob> job(project.createBuildJob({Product()}, {}, nullptr));
    QVERIFY(job);
    QCOMPARE(job->operations().size(), 0);
    QVERIFY(!project.getErrors().isEmpty());
    QCOMPARE(formatMessages(job->errors), formatMessages(project.getErrors()));
    // Nothing of what was asked for can be built: the build fails.
    JobRecorder recorder(job.get());
    job->start();
    QVERIFY(recorder.wait());
    // The maximum of 0 goes with the empty operation list, and no progress, command or result
    // comes between the two events.
    QCOMPARE(recorder.events, QStringList({"started TARN build run 0", "finished 0"}));
}

// Before any parse there is nothing to build or clean, and the failed walk
// is reported; no folder is made.
void tst_TarnJobs::unparsedProject()
{
    QVERIFY(writeLibraryProject());
    Project project(m_dir->filePath("src"));
    // The sources are on disk but parse() was not called, so there is no model to walk. A job is
    // returned all the same, and the project holds the errors.
    std::unique_ptr<BuildJob> job(project.createBuildJob({}, nullptr));
    QVERIFY(job);
    QCOMPARE(job->operations().size(), 0);
    QVERIFY(!project.getErrors().isEmpty());
    QVERIFY(!QFileInfo::exists(m_dir->filePath("build")));
    std::unique_ptr<CleanJob> clean(project.createCleanJob(nullptr));
    QVERIFY(clean);
    QVERIFY(clean->files.isEmpty());
    JobRecorder recorder(job.get());
    job->start();
    QVERIFY(recorder.wait());
    QCOMPARE(recorder.events.last(), QStringLiteral("finished 0"));
}

void tst_TarnJobs::messageProducts_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QStringList>("lines"); // what the sink logs
    QTest::addColumn<QStringList>("tasks");
    QTest::addColumn<QStringList>("errors");

    // The sink logs the level, a bar, the prefix and the text: info comes at level 2 with no
    // prefix, an error at level 0 led by "ERROR: ", and a warning goes to the tasks instead. The
    // percent sign tests the path of the text: taken as a printf format, "% d" would be a
    // conversion and the words would change.
    QTest::newRow("info") << QByteArray("info") << QStringList("2|50% done") << QStringList()
                          << QStringList();
    QTest::newRow("warning") << QByteArray("warning") << QStringList()
                             << QStringList("50% done") << QStringList();
    QTest::newRow("error") << QByteArray("error") << QStringList("0|ERROR: 50% done")
                           << QStringList() << QStringList("50% done");
}

// A Message product speaks while the jobs walk the model: its text reaches the
// project's sink and errors, whatever the job hands the engine as its data.
void tst_TarnJobs::messageProducts()
{
    QFETCH(QByteArray, type);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, tasks);
    QFETCH(QStringList, errors);
    QVERIFY(writeFile(m_dir->filePath("src/TARN"),
                      "let note : Message {\n .msg_type = `" + type + "\n .text = \"50% done\"\n}\n"
                      "let all! : Group { .deps += note }\n"));
    Project project(m_dir->filePath("src"));
    QVERIFY(parse(project));
    const auto taskTexts = [this] {
        QStringList result;
        for (const Message &message : qAsConst(m_sink.tasks))
            result.append(message.text);
        return result;
    };
    const auto errorTexts = [&project] {
        QStringList result;
        for (const Message &message : project.getErrors())
            result.append(message.text);
        return result;
    };
    // Round 0 creates a build job and round 1 a clean job. Neither is started: the message has to
    // come from creating them. Emptying the sink first drops what parsing or the previous round
    // left in it.
    for (int round = 0; round < 2; ++round) {
        m_sink = RecordingSink();
        if (round == 0) {
            std::unique_ptr<BuildJob> job(project.createBuildJob({true, false, 1}, nullptr));
            QVERIFY(job);
        } else {
            std::unique_ptr<CleanJob> job(project.createCleanJob(nullptr));
            QVERIFY(job);
            QVERIFY(job->files.isEmpty());
        }
        QCOMPARE(m_sink.lines.filter("50% done"), lines);
        QCOMPARE(taskTexts(), tasks);
        // Just the first match counts, so the error row passes if the project lists the text more
        // than once, while the other rows demand that it is not listed at all.
        QCOMPARE(errorTexts().filter("50% done").mid(0, 1), errors);
    }
}

void tst_TarnJobs::unbuildableSource_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("stopOnError");
    // The compile command ends with its source, src/l.c, and the archive command with its one
    // object, build/l_l.c.o.
    QTest::addColumn<QStringList>("ran"); // the commands' last words

    QTest::newRow("resource") << "res.qrc" << true << QStringList();
    QTest::newRow("form") << "form.ui" << true << QStringList();
    // The library the program needs was planned before it and still builds.
    QTest::newRow("form, keep going")
        << "form.ui" << false << QStringList({"src/l.c", "build/l_l.c.o"});
}

// A program with a source the engine cannot build fails the build with the
// engine's message instead of succeeding without the program.
void tst_TarnJobs::unbuildableSource()
{
    QFETCH(QString, source);
    QFETCH(bool, stopOnError);
    QFETCH(QStringList, ran);
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gcc").isEmpty(), "gcc");
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("ar").isEmpty(), "ar");
    QVERIFY(writeFile(m_dir->filePath("src/TARN"),
                      "let l : Library { .sources += ./l.c }\n"
                      "let app! : Executable {\n"
                      "  .sources += [ ./main.cpp ./" + source.toUtf8() + " ]\n"
                      "  .deps += l\n"
                      "}\n"));
    // A single line break is enough content: the engine refuses the file because of its type, not
    // because of what it holds.
    for (const QString &file : {QString("l.c"), QString("main.cpp"), source})
        QVERIFY(writeFile(m_dir->filePath("src/") + file, "\n"));
    Project project(m_dir->filePath("src"));
    QVERIFY(parse(project));
    std::unique_ptr<BuildJob> job(project.createBuildJob({stopOnError, false, 1}, nullptr));
    QVERIFY(job);
    // The message is there before start(), since the unsupported source is found when the job is
    // created.
    QCOMPARE(formatMessages(job->errors), "source file type not supported: ./" + source);
    JobRecorder recorder(job.get());
    job->start();
    QVERIFY(recorder.wait());
    QCOMPARE(recorder.events.last(), QStringLiteral("finished 0"));
    // No command failed, so the unsuccessful end comes from the planning error alone.
    QCOMPARE(recorder.count("result 0"), 0);
    QStringList lastWords;
    // Lines starting with # are left out. For the others the last space-separated word is made
    // relative to the temporary folder, so /tmp/x/build/l_l.c.o becomes build/l_l.c.o and can be
    // compared with the table.
    for (const QString &command : qAsConst(recorder.commands)) {
        if (!command.startsWith('#'))
            lastWords << QDir(m_dir->path()).relativeFilePath(command.section(' ', -1));
    }
    // Only the leading commands are compared, so others may follow, such as compiling main.cpp
    // when the build keeps going.
    QCOMPARE(lastWords.mid(0, ran.size()), ran);
    // With nothing expected, the comparison above is empty against empty and can't fail; this one
    // then demands that no command ran.
    QCOMPARE(lastWords.isEmpty(), ran.isEmpty());
}

// The tools run in the project's environment, and the builder's progress
// reaches the job's receivers.
void tst_TarnJobs::environmentAndProgress()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gcc").isEmpty(), "gcc");
    QVERIFY(writeFile(m_dir->filePath("src/TARN"),
                      "let app! : Executable { .sources += [ ./a.c ./b.c ] }\n"));
    // Both sources need B from a header that is in neither src nor build, so they compile only if
    // the compiler sees CPATH.
    QVERIFY(writeFile(m_dir->filePath("src/a.c"), "#include <envonly.h>\nint main(void) { return B; }\n"));
    QVERIFY(writeFile(m_dir->filePath("src/b.c"), "#include <envonly.h>\nint b = B;\n"));
    QVERIFY(writeFile(m_dir->filePath("headers/envonly.h"), "#define B 0\n"));
    Project project(m_dir->filePath("src"));
    // Calls the project directly instead of going through parse(), because the environment has to
    // be extended before parsing.
    Project::ParseParams p = gccParams(m_dir->filePath("build"));
    p.compilerPath = QStandardPaths::findExecutable("gcc");
    p.env.insert("CPATH", m_dir->filePath("headers")); // the compiler's include path
    QVERIFY(project.parse(p, &m_sink));
    std::unique_ptr<BuildJob> job(project.createBuildJob({true, false, 1}, nullptr));
    JobRecorder recorder(job.get());
    job->start();
    QVERIFY(recorder.wait());
    QCOMPARE(recorder.events.last(), QStringLiteral("finished 1"));
    QVERIFY(recorder.count("progress") >= 3); // two compiles and the link
    QCOMPARE(recorder.count("result 0"), 0);
    QVERIFY(QFileInfo(m_dir->filePath("build/app")).isExecutable());
}

// A build cancelled as it starts ends unsuccessfully and leaves no program.
void tst_TarnJobs::cancelledBuild()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gcc").isEmpty(), "gcc");
    QVERIFY(writeFile(m_dir->filePath("src/TARN"),
                      "let app! : Executable { .sources += [ ./a.c ./b.c ./c.c ] }\n"));
    QVERIFY(writeFile(m_dir->filePath("src/a.c"), "int main(void) { return 0; }\n"));
    QVERIFY(writeFile(m_dir->filePath("src/b.c"), "int b;\n"));
    QVERIFY(writeFile(m_dir->filePath("src/c.c"), "int c;\n"));
    Project project(m_dir->filePath("src"));
    QVERIFY(parse(project));
    std::unique_ptr<BuildJob> job(project.createBuildJob({true, false, 1}, nullptr));
    JobRecorder recorder(job.get());
    // No event loop runs between the two calls, so the cancel arrives before this thread handles
    // any result of a tool.
    job->start();
    job->cancel();
    QVERIFY(recorder.wait());
    QCOMPARE(recorder.events.last(), QStringLiteral("finished 0"));
    // Cancelling and the end of a running tool must not both report: receivers get one finished
    // signal.
    QCOMPARE(recorder.count("finished"), 1);
    QVERIFY(!QFileInfo::exists(m_dir->filePath("build/app")));
}

bool tst_TarnJobs::writeFullProject()
{
    return TarnToolsTest::writeFullProject(m_dir->filePath("src"));
}

void tst_TarnJobs::buildEndToEnd_data()
{
    QTest::addColumn<QString>("toolchain");
    QTest::newRow("gcc") << "gcc";
    QTest::newRow("clang") << "clang";
}

// Static and shared libraries and two programs using both, built, built
// again, after a touch, with a syntax error, and cleaned.
void tst_TarnJobs::buildEndToEnd()
{
    QFETCH(QString, toolchain);
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable(toolchain).isEmpty(),
                         qPrintable(toolchain));
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("ar").isEmpty(), "ar");
    QVERIFY(writeFullProject());
    Project project(m_dir->filePath("src"));
    QVERIFY(parse(project, {}, toolchain));
    const Project::BuildOptions options{true, false, 4};

    // Creates a job, attaches a recorder and starts the job, in that order. The caller owns both
    // objects: the job goes into a unique_ptr, the recorder is deleted by hand.
    auto runBuild = [&](JobRecorder **recorderOut) -> BuildJob * {
        BuildJob *job = project.createBuildJob(options, nullptr);
        *recorderOut = new JobRecorder(job);
        job->start();
        return job;
    };

    // A full build; the programs run.
    JobRecorder *first = nullptr;
    std::unique_ptr<BuildJob> job(runBuild(&first));
    QVERIFY(first->wait());
    QVERIFY2(first->events.last() == "finished 1", qPrintable(first->events.join('\n')));
    QCOMPARE(first->count("result 0"), 0);
    QVERIFY(first->count("result 1") >= 9); // 7 compiles and at least 4 links
    for (const ProcessResult &result : qAsConst(first->results))
        QCOMPARE(result.workingDir, m_dir->filePath("build"));
    const QList<Product> programs = project.getProducts(1, true);
    QCOMPARE(programs.size(), 2);
    QString libDir;
    // LD_LIBRARY_PATH has to name the folder of the shared library for the loader to find it
    // there. The folder is taken from the output paths of the planned operations.
    for (const Builder::Operation &op : job->operations()) {
        if (op.op == 2)
            libDir = QFileInfo(QString::fromUtf8(op.getOutFile())).path();
    }
    QVERIFY(!libDir.isEmpty());
    for (const Product &program : programs) {
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LD_LIBRARY_PATH", libDir);
        run.setProcessEnvironment(env);
        run.start(program.getRunFile(true), QStringList());
        QVERIFY2(run.waitForFinished(30000), qPrintable(program.getRunFile(true)));
        // 36 is 1 + 2 + 3 from the static library plus 10 + 20 from the shared one, so a wrong or
        // missing part shows in the sum.
        QCOMPARE(run.readAllStandardOutput(), QByteArray("36\n"));
    }
    delete first;

    // Nothing to do the second time.
    ageTree(m_dir->path());
    JobRecorder *second = nullptr;
    // The argument is evaluated first, so the new job is created and started before reset()
    // deletes the finished one.
    job.reset(runBuild(&second));
    QVERIFY(second->wait());
    QCOMPARE(second->count("command"), 0);
    QCOMPARE(second->count("result"), 0);
    QCOMPARE(second->events.last(), QStringLiteral("finished 1"));
    delete second;

    // A touched source recompiles and relinks what depends on it only.
    touch(m_dir->filePath("src/core/s2.cpp"));
    JobRecorder *third = nullptr;
    job.reset(runBuild(&third));
    QVERIFY(third->wait());
    QCOMPARE(third->events.last(), QStringLiteral("finished 1"));
    const QString ran = third->commands.join('\n');
    QVERIFY2(ran.contains("src/core/s2.cpp") && !ran.contains("src/core/s1.cpp")
                 && !ran.contains("src/dyn/d1.cpp") && !ran.contains("src/one.cpp"),
             qPrintable(ran));
    // The shared library is not relinked, as none of its sources changed.
    QCOMPARE(third->count("result 1"), 4); // s2, the archive, both programs
    delete third;

    // With header tracking, the shared header as the code model knows it
    // brings every source back.
    CPlusPlus::Snapshot snapshot;
    const QString header = m_dir->filePath("src/include/shared.h");
    // Header tracking takes the includes from the code model, so the test supplies one: a document
    // for the header and one for each of the seven sources, which include it.
    snapshot.insert(TestLib::documentIncluding(header, {}));
    for (const char *source : {"core/s1.cpp", "core/s2.cpp", "core/s3.cpp", "dyn/d1.cpp",
                               "dyn/d2.cpp", "one.cpp", "two.cpp"}) {
        snapshot.insert(TestLib::documentIncluding(m_dir->filePath(QStringLiteral("src/") + source),
                                                   {header}));
    }
    TestLib::setGlobalSnapshot(snapshot);
    ageTree(m_dir->path());
    touch(header);
    JobRecorder *tracked = nullptr;
    // The second option turns header tracking on; runBuild() uses options with it off, so this job
    // is set up by hand.
    BuildJob *trackedJob = project.createBuildJob({true, true, 4}, nullptr);
    job.reset(trackedJob);
    tracked = new JobRecorder(trackedJob);
    trackedJob->start();
    QVERIFY(tracked->wait());
    QCOMPARE(tracked->events.last(), QStringLiteral("finished 1"));
    QCOMPARE(tracked->count("result 1"), int(job->operations().size()) - 4);
    delete tracked;
    // The snapshot is global and would otherwise reach the builds and data rows that follow.
    TestLib::setGlobalSnapshot({});

    // A syntax error fails the run, and nothing starts after it.
    ageTree(m_dir->path());
    // Writing after ageTree() gives s1.cpp the current time, so it is due for a rebuild; touching
    // one.cpp gives the run further work that might start after the failure.
    QVERIFY(writeFile(m_dir->filePath("src/core/s1.cpp"), "int broken(\n"));
    touch(m_dir->filePath("src/one.cpp"));
    JobRecorder *failing = nullptr;
    job.reset(runBuild(&failing));
    QVERIFY(failing->wait());
    QCOMPARE(failing->events.last(), QStringLiteral("finished 0"));
    QCOMPARE(failing->count("result 0"), 1);
    // Tools already running when s1.cpp fails may still deliver results, so just new commands are
    // ruled out from this event on.
    const int failedAt = failing->events.indexOf("result 0");
    QCOMPARE(failing->events.mid(failedAt).filter("command").size(), 0);
    // Dereferencing is valid because the count above found one failed result.
    const ProcessResult failed = *std::find_if(failing->results.begin(), failing->results.end(),
                                               [](const ProcessResult &r) { return !r.success; });
    QVERIFY2(failed.stdErr.join('\n').contains("error:"), qPrintable(failed.stdErr.join('\n')));
    delete failing;

    // Clean removes the outputs and leaves the sources.
    std::unique_ptr<CleanJob> clean(project.createCleanJob(nullptr));
    JobRecorder cleaned(clean.get());
    clean->start();
    QCOMPARE(cleaned.events.last(), QStringLiteral("finished 1"));
    for (const QString &file : qAsConst(clean->files))
        QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
    QVERIFY(QFileInfo::exists(m_dir->filePath("src/one.cpp")));
}

QTEST_GUILESS_MAIN(tst_TarnJobs)

#include "tst_tarnjobs.moc"

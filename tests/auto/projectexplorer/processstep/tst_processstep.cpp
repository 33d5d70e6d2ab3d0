/*
 * Runs process steps with real programs such as sh and echo and checks what they report, how they
 * stop, and how they are stored, restored and cloned. init() builds a fresh target and build
 * configuration, and newStep() puts a step into its build list. A test then calls the step's own
 * init(), appends parsers if it needs them and passes the step to runStep(), which collects
 * output, tasks and result. That order matters: the step's init() sets up the chain that parsers
 * are appended to, and a run uses it up.
 */
#include <projectexplorer/abstractprocessstep.h>
#include <projectexplorer/buildconfiguration.h>
#include <projectexplorer/buildsteplist.h>
#include <projectexplorer/deployconfiguration.h>
#include <projectexplorer/ioutputparser.h>
#include <projectexplorer/processparameters.h>
#include <projectexplorer/processstep.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/target.h>

#include <testlib/buildfixture.h>
#include <testlib/requiretool.h>

#include <utils/macroexpander.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace ProjectExplorer;
using ProjectExplorer::Internal::ProcessStep;
using ProjectExplorer::Internal::ProcessStepFactory;

namespace {

// Turns "TASK <file>" lines into an error task for that file; "FATAL" makes
// the chain report a fatal error.
class TaskLineParser : public IOutputParser
{
public:
    void stdOutput(const QString &line) override
    {
        // Trimming takes off the line end, which would otherwise become part of the file name:
        // "TASK a.cpp\n" leaves "a.cpp" from position 5 on.
        const QString text = line.trimmed();
        if (text.startsWith(QLatin1String("TASK "))) {
            emit addTask(Task(Task::Error, QLatin1String("found"),
                              Utils::FileName::fromString(text.mid(5)), 1,
                              Core::Id("Task.Category.Compile")));
        }
        m_fatal = m_fatal || text == QLatin1String("FATAL");
        IOutputParser::stdOutput(line);
    }
    bool hasFatalErrors() const override { return m_fatal || IOutputParser::hasFatalErrors(); }

private:
    bool m_fatal = false;
};

// Holds each "HOLD <file>" task until the chain is flushed, the way the
// compiler parsers keep a message open for its continuation lines.
class HoldingParser : public IOutputParser
{
public:
    void stdOutput(const QString &line) override
    {
        const QString text = line.trimmed();
        if (text.startsWith(QLatin1String("HOLD "))) {
            m_held << Task(Task::Warning, QLatin1String("held"),
                           Utils::FileName::fromString(text.mid(5)), 1,
                           Core::Id("Task.Category.Compile"));
        }
        IOutputParser::stdOutput(line);
    }
    // Optional counter that belongs to the test and has to live until the run is over; null means
    // that flushes are not counted.
    int *flushes = nullptr;

protected:
    void doFlush() override
    {
        if (flushes)
            ++*flushes;
        // Copied and emptied before the first emit, because a task sent from here can make the
        // step flush the chain again. That inner call must find nothing held, or the same task
        // would be sent twice.
        const QList<Task> held = m_held;
        m_held.clear();
        for (const Task &task : held)
            emit addTask(task, 1);
    }

private:
    QList<Task> m_held;
};

// QVERIFY returns from this helper only: a failure is recorded, but the calling test carries on.
void writeExecutable(const QString &path, const QByteArray &script)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(script);
    file.close();
    QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
}

struct StepRun
{
    QStringList output; // "kind: text", a newline where the step asks for one
    QList<Task> tasks;
    bool result = false;
    qint64 elapsedMs = 0;
};

QString kindName(BuildStep::OutputFormat format)
{
    switch (format) {
    case BuildStep::NormalOutput: return QLatin1String("out");
    case BuildStep::ErrorOutput: return QLatin1String("err");
    case BuildStep::MessageOutput: return QLatin1String("msg");
    case BuildStep::ErrorMessageOutput: return QLatin1String("errmsg");
    }
    return QString();
}

// Runs an initialised step to its end; `started` runs once the program is up.
StepRun runStep(AbstractProcessStep *step,
                const std::function<void(QFutureInterface<bool> &)> &started = {})
{
    StepRun run;
    // Receiver of both connections. They end when it is destroyed on return, so a step that emits
    // later cannot write into the local `run` through the lambdas.
    QObject context;
    QObject::connect(step, &BuildStep::addOutput, &context,
                     [&run](const QString &text, BuildStep::OutputFormat format,
                            BuildStep::OutputNewlineSetting newline) {
        run.output << kindName(format) + QLatin1String(": ") + text
                      + (newline == BuildStep::DoAppendNewline ? QLatin1String("\n") : QString());
    });
    QObject::connect(step, &BuildStep::addTask, &context,
                     [&run](const Task &task) { run.tasks << task; });
    // Has to watch before run() is called, since a program that cannot be started may let the step
    // finish inside run().
    QSignalSpy finished(step, &BuildStep::finished);
    QFutureInterface<bool> fi;
    // The step reports its result into this future, while start and finish are marked by the
    // caller.
    fi.reportStarted();
    QElapsedTimer timer;
    timer.start();
    step->run(fi);
    if (started && finished.isEmpty())
        started(fi);
    // Waiting for a signal that has already been sent would use up the whole 30 seconds. wait()
    // runs the event loop, which the process needs to deliver its output and its end.
    if (finished.isEmpty())
        finished.wait(30000);
    run.elapsedMs = timer.elapsed();
    fi.reportFinished();
    // Requires exactly one result: a step that reported none or two counts as failed, and
    // resultAt(0) is not asked for a result that does not exist.
    run.result = fi.future().resultCount() == 1 && fi.future().resultAt(0);
    return run;
}

} // namespace

class tst_ProcessStep : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void effectiveCommand_data();
    void effectiveCommand();
    void effectiveValuesFollowChanges();
    void summaryEscapesAndQuotes();
    void macroValuesStayLiteral();

    void run_data();
    void run();
    void fatalParserErrorFailsOnExitZero();
    void ignoreReturnValueDropsTasks();
    void parserChain_data();
    void parserChain();
    void cancelTerminatesPolitely();
    void relativeTaskFile_data();
    void relativeTaskFile();
    void cancelKillsStubbornProcess();
    void removingRunningStepStopsProgram();

    void factoryServesEveryList();
    void mapRoundTripAndClone();
    void workingDirectoryDefault();
    void deployStepUsesActiveBuildConfiguration();

private:
    ProcessStep *newStep(const QString &command, const QString &arguments,
                         const QString &workingDirectory = QString());

    // Shared by all tests of the class, so files written by one are still there for the next.
    QTemporaryDir m_dir;
    std::unique_ptr<TestLib::TargetFixture> m_fixture;
    // Handed to the fixture's target in init() and not deleted here; usable only as long as
    // m_fixture exists.
    BuildConfiguration *m_bc = nullptr;
};

void tst_ProcessStep::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
}

void tst_ProcessStep::init()
{
    m_fixture = std::make_unique<TestLib::TargetFixture>(m_dir.path());
    // Each test's fixture, not only the first, registers its kit.
    QCOMPARE(KitManager::find(Core::Id("Test.Kit")), m_fixture->kit);
    m_bc = new TestLib::FakeBuildConfiguration(m_fixture->target,
                                               Core::Id("Test.BuildConfiguration"));
    m_bc->setBuildDirectory(Utils::FileName::fromString(m_dir.path() + "/build"));
    m_fixture->target->addBuildConfiguration(m_bc);
}

void tst_ProcessStep::cleanup()
{
    m_fixture.reset();
    m_bc = nullptr;
}

ProcessStep *tst_ProcessStep::newStep(const QString &command, const QString &arguments,
                                      const QString &workingDirectory)
{
    BuildStepList *list = m_bc->stepList(Constants::BUILDSTEPS_BUILD);
    auto step = new ProcessStep(list);
    // Inserted at the end, which removingRunningStepStopsProgram() relies on when it removes the
    // step at count() - 1.
    list->insertStep(list->count(), step);
    step->setCommand(command);
    step->setArguments(arguments);
    // Also called with the empty default, for which workingDirectoryDefault() expects the step to
    // answer "%{buildDir}".
    step->setWorkingDirectory(workingDirectory);
    return step;
}

void tst_ProcessStep::effectiveCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("inWorkingDirectory"); // a program of that name placed there
    QTest::addColumn<QString>("expected");           // "@wd/" stands for the working directory

    const QString make = QStandardPaths::findExecutable("make");
    QTest::newRow("path-beats-working-directory") << "make" << "make" << make;
    QTest::newRow("working-directory-only") << "vortane-tool" << "vortane-tool"
                                             << "@wd/vortane-tool";
    // With no such program in either place, the command comes back unchanged rather than empty or
    // with a directory in front.
    QTest::newRow("not-found-stays-as-written") << "vortane-missing" << QString()
                                                << "vortane-missing";
    // The macro gives the display name that the test sets, "Build Config". No program has the
    // resulting name, so the expanded text is what is left, not the macro.
    QTest::newRow("macro-expanded") << "%{CurrentBuild:Name}-tool" << QString()
                                    << "Build Config-tool";
}

void tst_ProcessStep::effectiveCommand()
{
    QFETCH(QString, command);
    QFETCH(QString, inWorkingDirectory);
    QFETCH(QString, expected);
    // findExecutable() gives an empty string where make is not installed, and then this row has
    // nothing to compare with. The other rows do not need the tool.
    if (command == "make")
        VORTANE_REQUIRE_TOOL(!expected.isEmpty(), "make");

    QTemporaryDir wd;
    if (!inWorkingDirectory.isEmpty())
        writeExecutable(wd.path() + '/' + inWorkingDirectory, "#!/bin/sh\necho checked-out\n");
    m_bc->setDisplayName("Build Config");

    ProcessParameters param;
    param.setEnvironment(Utils::Environment::systemEnvironment());
    param.setMacroExpander(m_bc->macroExpander());
    param.setWorkingDirectory(wd.path());
    param.setCommand(command);
    // Filled in here because the temporary directory does not exist yet when the rows are built.
    expected.replace("@wd", wd.path());
    QCOMPARE(param.effectiveCommand(), expected);
}

void tst_ProcessStep::effectiveValuesFollowChanges()
{
    Utils::Environment env;
    env.set("VORTANE_SUB", "sub");
    ProcessParameters param;
    param.setEnvironment(env);
    // The variable is replaced first, giving "/base/./sub/../other//". Then "." and "sub/.."
    // cancel out and the slashes at the end go, which leaves "/base/other".
    param.setWorkingDirectory("/base/./$VORTANE_SUB/../other//");
    param.setCommand("/bin/one");
    param.setArguments("-a");
    QCOMPARE(param.effectiveWorkingDirectory(), QString("/base/other"));
    QCOMPARE(param.effectiveCommand(), QString("/bin/one"));
    QCOMPARE(param.effectiveArguments(), QString("-a"));

    // The getters have already worked out their values once. The new settings must take effect all
    // the same, so a value kept from the first round would fail below.
    param.setWorkingDirectory("/base/$VORTANE_SUB");
    param.setCommand("/bin/two");
    param.setArguments("-b");
    QCOMPARE(param.effectiveWorkingDirectory(), QString("/base/sub"));
    QCOMPARE(param.effectiveCommand(), QString("/bin/two"));
    QCOMPARE(param.effectiveArguments(), QString("-b"));
}

void tst_ProcessStep::summaryEscapesAndQuotes()
{
    ProcessParameters param;
    param.setEnvironment(Utils::Environment::systemEnvironment());
    // The summary shows the file name without its directory, and quotes it because < and > mean
    // something to a shell. The arguments are a command line already, so they keep their own
    // quotes and are only escaped for HTML.
    param.setCommand("/opt/my tools/run<x>");
    param.setArguments("-D 'a b' <&>");
    QCOMPARE(param.summary("Step <1>"),
             QString("<b>Step &lt;1&gt;:</b> 'run&lt;x&gt;' -D 'a b' &lt;&amp;&gt;"));
}

// A build folder full of shell syntax reaches the program as one argument
// and is never run through a shell.
void tst_ProcessStep::macroValuesStayLiteral()
{
    // A shell would split this at the blanks and the semicolon and create files named X and Y.
    const QString folder = m_dir.path() + "/a b;touch X $(touch Y)";
    m_bc->setBuildDirectory(Utils::FileName::fromString(folder));
    // printf repeats its format for each further argument, so a path broken up at its blanks would
    // print several lines instead of the single one expected below.
    ProcessStep *step = newStep("printf", "'%s\\n' %{buildDir}/out");
    QVERIFY(step->init());
    QCOMPARE(step->processParameters()->effectiveWorkingDirectory(), folder);

    const StepRun run = runStep(step);
    QVERIFY(run.result);
    QVERIFY2(run.output.contains("out: " + folder + "/out\n"), qPrintable(run.output.join('|')));
    // The places where a stray touch could have left its file: the step's working directory, the
    // directory above it and the test's own current directory.
    for (const QString &dir : {folder, m_dir.path(), QDir::currentPath()}) {
        QVERIFY(!QFile::exists(dir + "/X"));
        QVERIFY(!QFile::exists(dir + "/Y"));
    }
}

void tst_ProcessStep::run_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("output"); // "@sh" stands for the shell's path

    // Nothing was started, so there is no "Starting" line and no exit message, just the one error.
    QTest::newRow("missing-command")
            << "vortane-no-such-program" << "-x 'a b'" << false
            << QStringList{"errmsg: Could not start process \"vortane-no-such-program\" -x 'a b'\n"};
    // "two" has no line end. It is held back until the program is done, then passed on without a
    // newline being added, and still comes before the exit message.
    QTest::newRow("partial-last-line-comes-last")
            << "sh" << "-c 'printf \"one\\ntwo\"'" << true
            << QStringList{"msg: Starting: \"@sh\" -c 'printf \"one\\ntwo\"'\n", "out: one\n",
                           "out: two", "msg: The process \"@sh\" exited normally.\n"};
    // The bytes are "a", NUL, "b", line feed, "c", line feed. What stands between the NUL and the
    // line end is dropped, but the line end stays, so "a" and "c" remain two lines.
    QTest::newRow("nul-keeps-line-end")
            << "sh" << "-c 'printf \"a\\0b\\nc\\n\" >&2'" << true
            << QStringList{"msg: Starting: \"@sh\" -c 'printf \"a\\0b\\nc\\n\" >&2'\n",
                           "err: a\n", "err: c\n", "msg: The process \"@sh\" exited normally.\n"};
    QTest::newRow("partial-last-error-line")
            << "sh" << "-c 'printf \"one\\ntwo\" >&2'" << true
            << QStringList{"msg: Starting: \"@sh\" -c 'printf \"one\\ntwo\" >&2'\n", "err: one\n",
                           "err: two", "msg: The process \"@sh\" exited normally.\n"};
    // Both characters of the line end have to survive the cut at the NUL.
    QTest::newRow("nul-keeps-crlf")
            << "sh" << "-c 'printf \"a\\0b\\r\\nc\\r\\n\"'" << true
            << QStringList{"msg: Starting: \"@sh\" -c 'printf \"a\\0b\\r\\nc\\r\\n\"'\n",
                           "out: a\r\n", "out: c\r\n",
                           "msg: The process \"@sh\" exited normally.\n"};
    QTest::newRow("stderr-and-exit-code")
            << "sh" << "-c 'echo bad >&2; exit 2'" << false
            << QStringList{"msg: Starting: \"@sh\" -c 'echo bad >&2; exit 2'\n", "err: bad\n",
                           "errmsg: The process \"@sh\" exited with code 2.\n"};
    // $$ is the shell's own process id, so the shell dies from a signal and has no exit code to
    // report.
    QTest::newRow("crash")
            << "sh" << "-c 'kill -SEGV $$'" << false
            << QStringList{"msg: Starting: \"@sh\" -c 'kill -SEGV $$'\n",
                           "errmsg: The process \"@sh\" crashed.\n"};
}

void tst_ProcessStep::run()
{
    QFETCH(QString, command);
    QFETCH(QString, arguments);
    QFETCH(bool, result);
    QFETCH(QStringList, output);

    ProcessStep *step = newStep(command, arguments);
    // Must succeed in the row with the missing program too; that failure shows up only in run().
    QVERIFY(step->init());
    const StepRun run = runStep(step);
    // The rows cannot name the path, as it differs between systems. The step must find the same
    // shell as findExecutable() does.
    output.replaceInStrings("@sh", QStandardPaths::findExecutable("sh"));
    QCOMPARE(run.output, output);
    QCOMPARE(run.result, result);
}

// The operating-system parser of the kit's chain reports a locked file as fatal.
void tst_ProcessStep::fatalParserErrorFailsOnExitZero()
{
    // No parser is appended, so the sentence has to be caught by the chain that the step's init()
    // sets up. Its words are separate arguments, which echo joins again with single blanks.
    ProcessStep *step = newStep(
                "echo", "The process cannot access the file because it is being used by "
                        "another process.");
    QVERIFY(step->init());
    const StepRun run = runStep(step);
    QCOMPARE(run.output.last(),
             QString("msg: The process \"%1\" exited normally.\n")
                     .arg(QStandardPaths::findExecutable("echo")));
    QCOMPARE(run.tasks.size(), 1);
    // The exit message still says "normally"; the parser's verdict changes the result, not that
    // text.
    QVERIFY(!run.result);
}

void tst_ProcessStep::ignoreReturnValueDropsTasks()
{
    // The script both produces a task and fails, so the flag has to suppress two things: the task
    // and the effect of exit code 2.
    ProcessStep *step = newStep("sh", "-c 'echo TASK a.cpp; exit 2'");
    step->setIgnoreReturnValue(true);
    QVERIFY(step->init());
    step->appendOutputParser(new TaskLineParser);
    const StepRun run = runStep(step);
    QVERIFY(run.result);
    QVERIFY(run.tasks.isEmpty());
    // The exit code is still reported, although it no longer decides the result.
    QVERIFY(run.output.last().endsWith("exited with code 2.\n"));

    // A clone keeps the flag.
    ProcessStepFactory factory;
    // Made for the clean list but not inserted into it, so the test has to free it.
    std::unique_ptr<BuildStep> cloned(factory.clone(m_bc->stepList(Constants::BUILDSTEPS_CLEAN),
                                                    step));
    auto clone = qobject_cast<ProcessStep *>(cloned.get());
    QVERIFY(clone && clone->init());
    // The clone runs the same script and also ends with code 2; without the copied flag its result
    // would be false.
    QVERIFY(runStep(clone).result);
}

void tst_ProcessStep::parserChain_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("taskFiles"); // in the order they reach the step's signal
    // In the first row, the TASK line causes one flush, which brings out h.cpp, and the end of the
    // run causes the other.
    QTest::addColumn<int>("flushes");            // of the holding parser

    // A task flushes what is held first; the held task's own report flushes no more.
    QTest::newRow("held-before-new") << "echo HOLD h.cpp; echo TASK t.cpp"
                                     << QStringList{"/p/h.cpp", "/p/t.cpp"} << 2;
    // No other task follows, so the flush at the end releases the held one. Reporting that task
    // flushes once more and finds nothing held, which makes 2.
    QTest::newRow("held-until-end") << "printf \"HOLD h.cpp\""
                                    << QStringList{"/p/h.cpp"} << 2;
    // The leading escape would keep the line from starting with "TASK ", and the trailing one
    // would end up in the file name, so both must be gone before the line reaches the appended
    // parsers.
    QTest::newRow("escapes-removed-first") << "printf \"\\033[1mTASK t.cpp\\033[0m\\n\""
                                           << QStringList{"/p/t.cpp"} << 2;
}

void tst_ProcessStep::parserChain()
{
    QFETCH(QString, script);
    QFETCH(QStringList, taskFiles);
    QFETCH(int, flushes);

    // The script prints bare names such as "h.cpp"; the rows expect "/p/h.cpp", which the step
    // finds through this list.
    m_fixture->project->setFiles({"/p/h.cpp", "/p/t.cpp"});
    ProcessStep *step = newStep("sh", "-c '" + script + "'");
    QVERIFY(step->init());
    int flushCount = 0;
    auto holding = new HoldingParser;
    holding->flushes = &flushCount;
    // Placed before TaskLineParser, whose tasks travel up past it. It does not react to them
    // itself, so the held task comes out first only because the chain is flushed.
    step->appendOutputParser(holding);
    step->appendOutputParser(new TaskLineParser);
    const StepRun run = runStep(step);
    QVERIFY(run.result);
    QStringList files;
    for (const Task &task : run.tasks)
        files << task.file.toString();
    QCOMPARE(files, taskFiles);
    QCOMPARE(flushCount, flushes);
    // Every run needs a new init().
    QVERIFY(!step->outputParser());
}

// A program that honours the polite stop ends with its own exit code.
void tst_ProcessStep::cancelTerminatesPolitely()
{
    // sleep runs in the background because a shell handles a trap only after its foreground
    // command ends, whereas `wait` is interrupted at once. With sleep in the foreground,
    // "stopping" would come too late and the program would be killed first.
    ProcessStep *step = newStep(
                "sh", "-c 'trap \"echo stopping; exit 3\" TERM; echo up; sleep 30 & wait'");
    QVERIFY(step->init());
    // cancel() only marks the future. The step notices this when it polls, so the request to stop
    // reaches the program a little later.
    const StepRun run = runStep(step, [](QFutureInterface<bool> &fi) { fi.cancel(); });
    QVERIFY(!run.result);
    QVERIFY2(run.output.contains("out: stopping\n"), qPrintable(run.output.join('|')));
    QCOMPARE(run.output.last(), QString("errmsg: The process \"%1\" exited with code 3.\n")
                                        .arg(QStandardPaths::findExecutable("sh")));
}

void tst_ProcessStep::relativeTaskFile_data()
{
    QTest::addColumn<QStringList>("projectFiles");
    QTest::addColumn<QString>("taskFile");
    QTest::addColumn<QString>("expected");

    const QStringList twoByName{"/p/src/a.cpp", "/p/test/a.cpp", "/p/b.h"};
    QTest::newRow("one-by-name") << twoByName << "b.h" << "/p/b.h";
    // Two files are called a.cpp, but behind the leading "../" stands "src/a.cpp", and just one
    // project file ends like that.
    QTest::newRow("up-and-down-to-one") << twoByName << "../src/a.cpp" << "/p/src/a.cpp";
    // With two candidates no choice is made, and with none, as in the next row, nothing is made
    // up: the name stays relative and is not completed with the working directory.
    QTest::newRow("ambiguous-stays") << twoByName << "a.cpp" << "a.cpp";
    QTest::newRow("unknown-stays") << twoByName << "../c.cpp" << "../c.cpp";
    // An absolute path is kept even if the project does not contain it but has files of the same
    // name.
    QTest::newRow("absolute-untouched") << twoByName << "/q/a.cpp" << "/q/a.cpp";
}

void tst_ProcessStep::relativeTaskFile()
{
    QFETCH(QStringList, projectFiles);
    QFETCH(QString, taskFile);
    QFETCH(QString, expected);

    m_fixture->project->setFiles(projectFiles);
    ProcessStep *step = newStep("echo", "TASK " + taskFile);
    QVERIFY(step->init());
    step->appendOutputParser(new TaskLineParser);
    const StepRun run = runStep(step);
    QCOMPARE(run.tasks.size(), 1);
    QCOMPARE(run.tasks.first().file.toString(), expected);
}

void tst_ProcessStep::cancelKillsStubbornProcess()
{
    // An empty trap makes the shell ignore the signal, and programs it starts inherit that, so
    // sleep ignores it as well.
    ProcessStep *step = newStep("sh", "-c 'trap \"\" TERM; echo up; sleep 30'");
    QVERIFY(step->init());
    const StepRun run = runStep(step, [](QFutureInterface<bool> &fi) { fi.cancel(); });
    QVERIFY(!run.result);
    QCOMPARE(run.output.last(), QString("errmsg: The process \"%1\" crashed.\n")
                                        .arg(QStandardPaths::findExecutable("sh")));
    // Terminated at the first poll, killed 5 s after it: "crashed" is the
    // kill, as the shell ignores the request and would end normally after
    // its sleep. No upper bound: a loaded machine only makes it later.
    QVERIFY2(run.elapsedMs >= 5000, QByteArray::number(run.elapsedMs));
}

void tst_ProcessStep::removingRunningStepStopsProgram()
{
    const QString pidFile = m_dir.path() + "/running.pid";
    // The id is written before "up" is printed, so the file is complete once that line arrives.
    // exec turns the shell into sleep under the same id; otherwise sleep would be a child with
    // another id, and the check below would say nothing about it.
    ProcessStep *step = newStep("sh", "-c 'echo $$ > " + pidFile + "; echo up; exec sleep 30'");
    QVERIFY(step->init());
    QStringList output;
    // runStep() would wait for the end of the program, but here the step has to be removed while
    // the program runs.
    connect(step, &BuildStep::addOutput, this,
            [&output](const QString &text) { output << text; });
    QFutureInterface<bool> fi;
    fi.reportStarted();
    step->run(fi);
    QTRY_VERIFY_WITH_TIMEOUT(output.contains("up\n"), 30000);

    QFile file(pidFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pid = file.readAll().trimmed();
    BuildStepList *list = m_bc->stepList(Constants::BUILDSTEPS_BUILD);
    QVERIFY(list->removeStep(list->count() - 1));
    // Linux keeps this entry until an ended process has been waited for. It is checked without any
    // delay, so the program must be gone by the time removeStep() returns.
    QVERIFY2(!QFile::exists("/proc/" + pid), pid.constData());
    fi.reportFinished();
}

void tst_ProcessStep::factoryServesEveryList()
{
    ProcessStepFactory factory;
    const Core::Id id("ProjectExplorer.ProcessStep");
    for (const char *listId : {Constants::BUILDSTEPS_BUILD, Constants::BUILDSTEPS_CLEAN}) {
        BuildStepList *list = m_bc->stepList(listId);
        QCOMPARE(factory.availableCreationIds(list), QList<Core::Id>{id});
        // create() does not insert the step into the list, so the caller owns it.
        std::unique_ptr<BuildStep> step(factory.create(list, id));
        QVERIFY(step);
        QCOMPARE(step->displayName(), QString("Custom Process Step"));
        // A foreign id must give null from both create() and restore(), not a step with default
        // values.
        QVERIFY(!factory.create(list, Core::Id("Other.Step")));
        QVERIFY(!factory.restore(list, TestLib::storedMap("Other.Step")));
    }
    QCOMPARE(factory.displayNameForId(id), QString("Custom Process Step"));
    QCOMPARE(factory.displayNameForId(Core::Id("Other.Step")), QString());
}

void tst_ProcessStep::mapRoundTripAndClone()
{
    // The macros have to be stored and copied as written. Expanded values would tie the step to
    // the folders of this one build configuration.
    ProcessStep *step = newStep("%{sourceDir}/run", "-o '%{buildDir}'", "%{buildDir}/sub");
    ProcessStepFactory factory;
    BuildStepList *list = m_bc->stepList(Constants::BUILDSTEPS_CLEAN);

    const QVariantMap map = TestLib::throughUserFile(step->toMap(), m_dir.path() + "/step.user");
    // The key belongs to the stored format. Had writer and reader both switched to another one,
    // the round trip would still succeed, while settings stored earlier would no longer be found.
    QCOMPARE(map.value("ProjectExplorer.ProcessStep.Command").toString(),
             QString("%{sourceDir}/run"));
    std::unique_ptr<BuildStep> restored(factory.restore(list, map));
    std::unique_ptr<BuildStep> cloned(factory.clone(list, step));
    for (BuildStep *copy : {restored.get(), cloned.get()}) {
        auto processStep = qobject_cast<ProcessStep *>(copy);
        QVERIFY(processStep);
        QCOMPARE(processStep->command(), step->command());
        QCOMPARE(processStep->arguments(), step->arguments());
        QCOMPARE(processStep->workingDirectory(), step->workingDirectory());
    }
}

void tst_ProcessStep::workingDirectoryDefault()
{
    ProcessStep *step = newStep("make", QString());
    // newStep() has set an empty directory, and the getter answers with the default instead. A
    // step fresh from the factory must give the same.
    QCOMPARE(step->workingDirectory(), QString("%{buildDir}"));
    ProcessStepFactory factory;
    std::unique_ptr<BuildStep> created(factory.create(m_bc->stepList(Constants::BUILDSTEPS_CLEAN),
                                                      Core::Id("ProjectExplorer.ProcessStep")));
    QCOMPARE(qobject_cast<ProcessStep *>(created.get())->workingDirectory(),
             QString("%{buildDir}"));

    // Loaded into a target without an active build configuration.
    auto bare = new ProjectExplorer::Target(m_fixture->project.get(), m_fixture->kit);
    // Not added to `bare`, so that target has no active build configuration and the default
    // becomes the source directory.
    auto loose = new TestLib::FakeBuildConfiguration(bare, Core::Id("Test.BuildConfiguration"));
    std::unique_ptr<BuildStep> restored(factory.restore(
            loose->stepList(Constants::BUILDSTEPS_BUILD),
            TestLib::storedMap("ProjectExplorer.ProcessStep",
                               {{"ProjectExplorer.ProcessStep.WorkingDirectory", ""}})));
    QVERIFY(restored);
    QCOMPARE(qobject_cast<ProcessStep *>(restored.get())->workingDirectory(),
             QString("%{sourceDir}"));
    // Freed from the inside out: the step was made for a list of `loose`, which in turn was made
    // for `bare`. Left to the unique_ptr, the step would be deleted last, after both of them.
    restored.reset();
    delete loose;
    delete bare;
}

// A deploy step has no build configuration of its own: the active one gives
// its environment and macros.
void tst_ProcessStep::deployStepUsesActiveBuildConfiguration()
{
    m_bc->setDisplayName("Active Build");
    // Set nowhere but in the build configuration, so the program can print the value only if the
    // step took its environment from there.
    m_bc->setUserEnvironmentChanges({Utils::EnvironmentItem("VORTANE_DEPLOY", "from-build")});
    auto dc = new DefaultDeployConfiguration(m_fixture->target, Core::Id("Test.Deploy"));
    m_fixture->target->addDeployConfiguration(dc);
    auto step = new ProcessStep(dc->stepList());
    dc->stepList()->insertStep(0, step);
    step->setCommand("sh");
    // The macro stands behind the script, where sh takes it as $0 and does not print it. Its value
    // is therefore checked in the "Starting" line, where the blank in "Active Build" makes quotes
    // necessary.
    step->setArguments("-c 'echo \"$VORTANE_DEPLOY\"' %{CurrentBuild:Name}");
    QVERIFY(step->init());
    const StepRun run = runStep(step);
    QVERIFY(run.result);
    QVERIFY2(run.output.contains("out: from-build\n"), qPrintable(run.output.join('|')));
    QVERIFY2(run.output.first().endsWith("'Active Build'\n"), qPrintable(run.output.first()));
}

// The processes need an event loop but no windows, so a core application is enough.
QTEST_GUILESS_MAIN(tst_ProcessStep)

#include "tst_processstep.moc"

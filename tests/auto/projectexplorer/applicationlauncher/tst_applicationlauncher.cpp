/*
 * Runs a small helper program through ApplicationLauncher and checks the text, process starts and
 * exits it reports. A test makes a launcher, attaches a Recorder before calling start(), then
 * waits in the event loop until the recorder has seen the expected signal. The helper's first
 * argument selects the behaviour under test, such as split characters, a crash or ignoring
 * SIGTERM. The merge setting is shared by the whole process, so init() resets it before a test,
 * and a test that changes it must do so before making its launcher.
 */
#include <projectexplorer/applicationlauncher.h>
#include <projectexplorer/localapplicationruncontrol.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/projectexplorersettings.h>

#include <utils/consoleprocess.h>
#include <utils/environment.h>

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <csignal>

using namespace ProjectExplorer;

namespace {

// An upper limit for the waiting macros, which go on as soon as their condition holds; a large
// value costs time only when a test fails.
const int timeoutMs = 10000;

// What a launcher said and how it ended, in order.
struct Recorder
{
    // Has to be made before start(), or signals sent during the start would be lost. The
    // connections hold this object's address, so a copy of it would receive nothing.
    explicit Recorder(ApplicationLauncher *launcher)
    {
        QObject::connect(launcher, &ApplicationLauncher::appendMessage,
                         [this](const QString &text, Utils::OutputFormat format) {
                             messages.append({text, format});
                         });
        QObject::connect(launcher, &ApplicationLauncher::processExited,
                         [this](int code, QProcess::ExitStatus status) {
                             exits.append({code, status});
                         });
        QObject::connect(launcher, &ApplicationLauncher::processStarted,
                         [this] { ++started; });
        QObject::connect(launcher, &ApplicationLauncher::bringToForegroundRequested,
                         [this](qint64 pid) { foregroundPids.append(pid); });
    }

    // Joins the pieces of one format in order of arrival, so a comparison does not depend on how
    // the output was cut into reads. The order between different formats is lost here; messages
    // still has it.
    QString text(Utils::OutputFormat format) const
    {
        QString result;
        for (const auto &message : messages) {
            if (message.second == format)
                result += message.first;
        }
        return result;
    }

    QList<QPair<QString, Utils::OutputFormat>> messages;
    QList<QPair<int, QProcess::ExitStatus>> exits;
    int started = 0;
    QList<qint64> foregroundPids;
};

// What the capture thread hands over for a process id.
void deliverDebugOutput(ApplicationLauncher *launcher, qint64 pid, const QString &text)
{
    // The slot is called by name through the meta-object, so a renamed slot or changed parameter
    // types fail here at run time, not when compiling. The direct connection runs it before this
    // returns, so no waiting is needed afterwards.
    QVERIFY(QMetaObject::invokeMethod(launcher, "checkDebugOutput", Qt::DirectConnection,
                                      Q_ARG(qint64, pid), Q_ARG(QString, text)));
}

Utils::Environment helperEnvironment()
{
    // Starts from the system environment so that variables the helper may need to run are kept.
    // The value of FOO has a space to show that it arrives in one piece.
    Utils::Environment env = Utils::Environment::systemEnvironment();
    env.set("FOO", "foo value");
    return env;
}

} // namespace

class tst_ApplicationLauncher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void splitCharacter();
    void splitCharacterOnBothStreams();
    void channels_data();
    void channels();
    void environmentAndDirectory();
    void missingProgram();
    void exits_data();
    void exits();
    void stopEndsStubbornProgram();
    void consoleRun();
    void consoleStop();
    void debugOutputOfOwnProgramOnly();

private:
    void setMerge(bool merge);

    QTemporaryDir m_dir;
    ProjectExplorerPlugin m_plugin; // only for its settings record
};

void tst_ApplicationLauncher::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // The expected texts are UTF-8, so the locale codec is fixed instead of depending on the
    // machine the test runs on.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
}

void tst_ApplicationLauncher::init()
{
    // Keeps a test from inheriting the setting that the last row of channels() left behind.
    setMerge(false);
    // There is no display here: the "terminal" runs the stub directly.
    Utils::ConsoleProcess::setTerminalEmulator("/usr/bin/env");
    Utils::ConsoleProcess::setStubPath(PROCESS_STUB);
}

void tst_ApplicationLauncher::setMerge(bool merge)
{
    // Changes a copy of the current settings and hands it back whole, so the other settings keep
    // their values.
    Internal::ProjectExplorerSettings settings = ProjectExplorerPlugin::projectExplorerSettings();
    settings.mergeStdErrAndStdOut = merge;
    ProjectExplorerPlugin::updateProjectExplorerSettings(settings);
}

void tst_ApplicationLauncher::splitCharacter()
{
    ApplicationLauncher launcher;
    Recorder recorder(&launcher);
    launcher.start(ApplicationLauncher::Gui, RUN_HELPER, "split-utf8");
    QTRY_COMPARE_WITH_TIMEOUT(recorder.exits.size(), 1, timeoutMs);
    // The bytes c3 and a4 together are one character. Decoding each read on its own would give
    // replacement characters instead, so the launcher has to keep the first byte until the second
    // comes.
    QCOMPARE(recorder.text(Utils::StandardOutputInline), QString::fromUtf8("\xc3\xa4\n"));
    // The character really came in two reads.
    QVERIFY(recorder.messages.size() >= 2);
}

// Standard output and standard error decode apart: neither finishes the other's character.
void tst_ApplicationLauncher::splitCharacterOnBothStreams()
{
    setMerge(false);
    ApplicationLauncher launcher;
    Recorder recorder(&launcher);
    launcher.start(ApplicationLauncher::Gui, RUN_HELPER, "split-utf8-both");
    QTRY_COMPARE_WITH_TIMEOUT(recorder.exits.size(), 1, timeoutMs);
    QCOMPARE(recorder.text(Utils::StandardOutputInline), QString::fromUtf8("\xc3\xa4\n"));
    QCOMPARE(recorder.text(Utils::StandardErrorInline), QString::fromUtf8("\xc3\xa4\n"));
}

void tst_ApplicationLauncher::channels_data()
{
    QTest::addColumn<bool>("merge");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // When merged, the error text takes its place between the two output lines and nothing arrives
    // in the error format. When separate, each format is compared alone, so their relative order
    // is not checked.
    QTest::newRow("merged") << true << "out1\nerr\nout2\n" << "";
    QTest::newRow("separate") << false << "out1\nout2\n" << "err\n";
}

void tst_ApplicationLauncher::channels()
{
    QFETCH(bool, merge);
    QFETCH(QString, out);
    QFETCH(QString, err);
    setMerge(merge);
    ApplicationLauncher launcher; // reads the setting when it is made
    Recorder recorder(&launcher);
    launcher.start(ApplicationLauncher::Gui, RUN_HELPER, "stderr");
    QTRY_COMPARE_WITH_TIMEOUT(recorder.exits.size(), 1, timeoutMs);
    QCOMPARE(recorder.text(Utils::StandardOutputInline), out);
    QCOMPARE(recorder.text(Utils::StandardErrorInline), err);
}

void tst_ApplicationLauncher::environmentAndDirectory()
{
    // The space in the name shows that the directory is not split on its way to the program.
    const QString dir = m_dir.filePath("a dir");
    QVERIFY(QDir().mkpath(dir));
    for (const QString &mode : {QString("env"), QString("cwd")}) {
        ApplicationLauncher launcher;
        Recorder recorder(&launcher);
        launcher.setEnvironment(helperEnvironment());
        launcher.setWorkingDirectory(dir);
        launcher.start(ApplicationLauncher::Gui, RUN_HELPER, mode);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.exits.size(), 1, timeoutMs);
        QCOMPARE(recorder.text(Utils::StandardOutputInline),
                 mode == "env" ? QString("FOO=foo value\n") : dir + '\n');
    }
}

void tst_ApplicationLauncher::missingProgram()
{
    ApplicationLauncher launcher;
    Recorder recorder(&launcher);
    launcher.start(ApplicationLauncher::Gui, m_dir.filePath("no-such-program"), QString());
    QTRY_COMPARE_WITH_TIMEOUT(recorder.exits.size(), 1, timeoutMs);
    // A failed start could be reported twice, once as an error and once as an end; the wait gives
    // a second report time to arrive before the counts are compared.
    QTest::qWait(300); // nothing else may follow
    QCOMPARE(recorder.messages.size(), 1);
    QCOMPARE(recorder.messages.at(0).first,
             QString("Failed to start program. Path or permissions wrong?\n"));
    QCOMPARE(recorder.messages.at(0).second, Utils::ErrorMessage);
    QCOMPARE(recorder.exits.size(), 1);
    // No program ran, so there is no real exit code: -1 marks the failed start, while the status
    // stays NormalExit and the message tells the user what happened.
    QCOMPARE(recorder.exits.at(0).first, -1);
    QCOMPARE(recorder.exits.at(0).second, QProcess::NormalExit);
    QVERIFY(!launcher.isRunning());
}

void tst_ApplicationLauncher::exits_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    QTest::newRow("exit-code") << "exit3" << 3 << int(QProcess::NormalExit) << "";
    QTest::newRow("abort") << "abort" << int(SIGABRT) << int(QProcess::CrashExit)
                           << "The program has unexpectedly finished.\n";
}

void tst_ApplicationLauncher::exits()
{
    QFETCH(QString, mode);
    QFETCH(int, code);
    QFETCH(int, status);
    QFETCH(QString, error);
    ApplicationLauncher launcher;
    Recorder recorder(&launcher);
    launcher.start(ApplicationLauncher::Gui, RUN_HELPER, mode);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.exits.size(), 1, timeoutMs);
    // Lets a late second exit signal show up, which the wait above would miss because it stops at
    // the first.
    QTest::qWait(200);
    QCOMPARE(recorder.exits.size(), 1);
    QCOMPARE(recorder.started, 1);
    QCOMPARE(recorder.foregroundPids.size(), 1);
    QVERIFY(recorder.foregroundPids.at(0) > 0);
    // QProcess gives a meaningful exit code only for a normal exit, so the abort row is judged by
    // its status and its error message.
    if (status == QProcess::NormalExit)
        QCOMPARE(recorder.exits.at(0).first, code);
    QCOMPARE(int(recorder.exits.at(0).second), status);
    QCOMPARE(recorder.text(Utils::ErrorMessage), error);
}

void tst_ApplicationLauncher::stopEndsStubbornProgram()
{
    ApplicationLauncher launcher;
    Recorder recorder(&launcher);
    launcher.start(ApplicationLauncher::Gui, RUN_HELPER, "stubborn");
    // "ready" means the helper already ignores SIGTERM. Stopping it earlier could let that signal
    // end it, and the forced kill would not be tested.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.text(Utils::StandardOutputInline), QString("ready\n"),
                              timeoutMs);
    launcher.stop();
    // SIGTERM is ignored: only the kill after the grace period ends it before stop() returns.
    QVERIFY(!launcher.isRunning());
    // The process is gone by now, but its exit signal may still need the event loop to be
    // delivered.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.exits.size(), 1, timeoutMs);
    QTest::qWait(200);
    QCOMPARE(recorder.exits.size(), 1);
    // A program that was killed did not end by itself, so the stop shows up as a crash exit.
    QCOMPARE(recorder.exits.at(0).second, QProcess::CrashExit);
}

void tst_ApplicationLauncher::consoleRun()
{
    ApplicationLauncher launcher;
    Recorder recorder(&launcher);
    launcher.start(ApplicationLauncher::Console, RUN_HELPER, "exit3");
    QTRY_COMPARE_WITH_TIMEOUT(recorder.exits.size(), 1, timeoutMs);
    QCOMPARE(recorder.started, 1);
    // The helper runs behind the terminal and the stub, yet the code reported has to be its own 3.
    QCOMPARE(recorder.exits.at(0).first, 3);
    QCOMPARE(recorder.exits.at(0).second, QProcess::NormalExit);
    // Stopping a program that has ended reports no second end.
    launcher.stop();
    QTest::qWait(300);
    QCOMPARE(recorder.exits.size(), 1);
}

void tst_ApplicationLauncher::consoleStop()
{
    ApplicationLauncher launcher;
    Recorder recorder(&launcher);
    launcher.start(ApplicationLauncher::Console, RUN_HELPER, "sleep");
    // The process id is checked next, so the start has to be reported first.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.started, 1, timeoutMs);
    QVERIFY(launcher.applicationPID() > 0);
    launcher.stop();
    // Waits for at least one exit rather than exactly one; the count after the pause then shows
    // whether stopping reported the end twice.
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.exits.isEmpty(), timeoutMs);
    QTest::qWait(300);
    QCOMPARE(recorder.exits.size(), 1);
    // A stopped console program is reported with code 0, so the status alone tells this end from a
    // successful run.
    QCOMPARE(recorder.exits.at(0).first, 0);
    QCOMPARE(recorder.exits.at(0).second, QProcess::CrashExit);
}

void tst_ApplicationLauncher::debugOutputOfOwnProgramOnly()
{
    ApplicationLauncher launcher;
    Recorder recorder(&launcher);
    // Nothing has been started yet, so there is no process id this text could belong to and it has
    // to be dropped.
    deliverDebugOutput(&launcher, 4711, "before start");
    launcher.start(ApplicationLauncher::Gui, RUN_HELPER, "sleep");
    QTRY_COMPARE_WITH_TIMEOUT(recorder.started, 1, timeoutMs);
    const qint64 pid = launcher.applicationPID();
    QVERIFY(pid > 0);
    // The number is only compared with the launcher's own id, so no process with pid + 1 needs to
    // exist.
    deliverDebugOutput(&launcher, pid + 1, "other program");
    deliverDebugOutput(&launcher, pid, "own program");
    launcher.stop();
    QTRY_COMPARE_WITH_TIMEOUT(recorder.exits.size(), 1, timeoutMs);
    // The id matched a moment ago but has to stop matching once the program has ended, since the
    // system may give it to another process.
    deliverDebugOutput(&launcher, pid, "after the end");
    // The texts are joined, so any of the three foreign ones getting through would make this
    // longer than "own program".
    QCOMPARE(recorder.text(Utils::DebugMessage), QString("own program"));
}

// Creates the application object whose event loop runs during the waits; without it the launcher's
// process signals would not arrive.
QTEST_MAIN(tst_ApplicationLauncher)

#include "tst_applicationlauncher.moc"

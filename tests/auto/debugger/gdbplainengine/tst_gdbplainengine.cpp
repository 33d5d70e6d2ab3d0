// The plain gdb variant and how a session ends: what it sends to load and run
// the program, the program's output through its terminal and its arguments,
// rejected programs, a missing, crashing or hung gdb, abort, and the replies
// of the shut-down commands.
#include <debugger/debuggeractions.h>
#include <debugger/debuginfotaskhandler.h>
#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerrunparameters.h>
#include <debugger/gdb/gdbengine.h>
#include <debugger/gdb/gdbplainengine.h>

#include <projectexplorer/devicesupport/desktopdevice.h>
#include <projectexplorer/task.h>
#include <utils/savedaction.h>

#include <testlib/enginesession.h>
#include <testlib/insidevortane.h>
#include <testlib/requiretool.h>
#include <testlib/messageboxes.h>
#include <testlib/debuggersettingvalue.h>
#include <testlib/environmentvalue.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <signal.h>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

using TestLib::visibleBox;
using TestLib::closeBoxes;
using TestLib::SettingValue;
using TestLib::EnvironmentValue;

// The plain variant as sessions make it, recording what it logs.
class PlainEngine : public GdbPlainEngine
{
public:
    using GdbPlainEngine::GdbPlainEngine;
    using GdbEngine::handleGdbExit;
    using GdbEngine::handleInferiorShutdownReply;
    using GdbEngine::shutdownGdbProcess;

    // Entries stay in logging order, which channelText() depends on when it joins the pieces of a
    // stream.
    QStringList messages; // "channel:text"
    // The log of the latest engine, printed when a test fails.
    static QStringList lastLog;

    void showMessage(const QString &message, int channel = ChannelDebug,
                     int timeout = -1) const override
    {
        const QString line = QString::number(channel) + QLatin1Char(':') + message;
        // The method is const because the base class declares it so, hence the cast. It is defined
        // behaviour only as long as no engine object is itself created const.
        const_cast<PlainEngine *>(this)->messages << line;
        lastLog << line;
        // Recording comes on top of the normal handling: the base class still gets each message.
        GdbPlainEngine::showMessage(message, channel, timeout);
    }

    // Compares whole entries: the channel number, a colon and exactly this text. A message that
    // carries a token or other changing text needs loggedPart().
    bool logged(const QString &text, int channel = ChannelDebug) const
    {
        return messages.contains(QString::number(channel) + QLatin1Char(':') + text);
    }

    // Searches the entries of all channels, and the channel prefix is part of what is searched.
    bool loggedPart(const QString &part) const
    {
        for (const QString &message : messages) {
            if (message.contains(part))
                return true;
        }
        return false;
    }

    // Joins the pieces without a separator, so output that arrives in several chunks equals the
    // same output in one chunk. Line breaks have to come from the program itself.
    QString channelText(int channel) const
    {
        // The colon belongs to the prefix so that channel 1 does not pick up channel 10: an entry
        // "10:x" starts with "1" but not with "1:".
        const QString prefix = QString::number(channel) + QLatin1Char(':');
        QString text;
        for (const QString &message : messages) {
            if (message.startsWith(prefix))
                text += message.mid(prefix.size());
        }
        return text;
    }

    // The last 15 entries. With fewer, the position is negative and mid() returns the whole list:
    // 4 entries give mid(-11), which is all 4.
    QString log() const { return messages.mid(messages.size() - 15).join(QLatin1Char('\n')); }
};

// Static, so that cleanup() can still print it after the session has deleted its engine. All
// engines append to it until cleanup() clears it.
QStringList PlainEngine::lastLog;

// The program runs in our environment, so gdb is told of no difference.
DebuggerRunParameters sessionParameters()
{
    // Only what the session tests share. Each test adds its executable and its debugger command
    // before start().
    DebuggerRunParameters rp;
    rp.startMode = StartExternalProgram;
    rp.environment = Utils::Environment::systemEnvironment();
    // What interrupts the program.
    rp.device = ProjectExplorer::IDevice::ConstPtr(new ProjectExplorer::DesktopDevice);
    return rp;
}

QString realGdb()
{
    // Empty when there is no gdb in the PATH; the tests that need a real one check for that before
    // they start a session.
    return QStandardPaths::findExecutable(QLatin1String("gdb"));
}

// A file that cannot be opened gives an empty list, so a caller that polls simply tries again
// until the log exists. A final newline leaves an empty last element: "a\nb\n" becomes "a", "b"
// and "".
QList<QByteArray> readLines(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().split('\n');
}

// The line without its token.
QByteArray withoutToken(const QByteArray &line)
{
    int digits = 0;
    // isdigit() is undefined for negative values, hence the cast to uchar. Only leading digits
    // count: "12-exec-run" becomes "-exec-run", while digits further on stay.
    while (digits < line.size() && isdigit(uchar(line.at(digits))))
        ++digits;
    return line.mid(digits);
}

// Returns what was logged after the command that loads the dumpers, without tokens and empty
// lines. The list is empty as long as that command has not been logged.
QList<QByteArray> commandsAfterStartUp(const QString &logFile)
{
    QList<QByteArray> commands;
    bool started = false;
    for (const QByteArray &line : readLines(logFile)) {
        const QByteArray command = withoutToken(line);
        // Tested before the marker is looked for, so the loadDumpers line that sets the flag is
        // not itself collected.
        if (started && !command.isEmpty())
            commands << command;
        if (command.startsWith("python theDumper.loadDumpers("))
            started = true;
    }
    return commands;
}

} // namespace

// The tests come in two kinds. Those with a Session drive a whole run, against either the fake gdb
// or a real one. The others build a bare PlainEngine on the stack, force it into a state and call
// a single handler, so no gdb process is involved.
class tst_GdbPlainEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void programSetup_data();
    void programSetup();
    void programOutputAndArguments();
    void exitCode();
    void textFileIsNoProgram();
    void brokenGdb_data();
    void brokenGdb();
    void hungGdbNeedsSecondAbort();
    void killWhileStopIsRequested();
    void abortRunningProgram();
    void detachKeepsProgram();
    void inferiorShutdownReply_data();
    void inferiorShutdownReply();
    void gdbExitReply_data();
    void gdbExitReply();
    void shutdownWithoutGdb();
    void gdbIoError_data();
    void gdbIoError();
    void debugInfoInstallCommand();

private:
    using Session = TestLib::EngineSession<PlainEngine>;

    // Path of the fake gdb, set once in initTestCase() from a macro of the build.
    QString m_fake;
};

void tst_GdbPlainEngine::initTestCase()
{
    // With this variable set, a real gdb may ask debuginfod servers for debug information, which
    // would make the tests depend on the network.
    qunsetenv("DEBUGINFOD_URLS");
    qunsetenv("ORB_DEBUGGER_PATH");
    m_fake = QLatin1String(FAKEGDB);
    QVERIFY(QFileInfo(m_fake).isExecutable());
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("python3").isEmpty(), "python3");
}

// Qt Test calls this after each test function and each data row, failed ones included. The log has
// to be printed before it is cleared, and boxes left open must go, or visibleBox() could find them
// in the next row.
void tst_GdbPlainEngine::cleanup()
{
    if (QTest::currentTestFailed())
        qDebug().noquote() << PlainEngine::lastLog.join(QLatin1Char('\n'));
    PlainEngine::lastLog.clear();
    closeBoxes();
}

// The expected lists hold only the kinds of command that programSetup() filters for, in the order
// in which they must be sent.
void tst_GdbPlainEngine::programSetup_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("executable");
    QTest::addColumn<bool>("continueInsteadOfRun");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<QList<QByteArray>>("expected");

    QTest::newRow("no arguments")
            << QString() << QString::fromLatin1("/bin/true") << false << false
            << QList<QByteArray>({"-file-exec-and-symbols \"/bin/true\"", "-exec-run"});
    // The arguments have to be sent ahead of the program file; without arguments there is no
    // -exec-arguments at all, as the row above shows.
    QTest::newRow("arguments")
            << QString::fromLatin1("one two") << QString::fromLatin1("/bin/true") << false << false
            << QList<QByteArray>({"-exec-arguments one two",
                                  "-file-exec-and-symbols \"/bin/true\"", "-exec-run"});
    // The path travels in a quoted string, so the quote and the backslash each get a backslash:
    // we"ird\name is sent as we\"ird\\name. No such file is created; the fake gdb and
    // skipExecutableCheck make that possible.
    QTest::newRow("quote and backslash in the path")
            << QString() << QString::fromLatin1("/tmp/we\"ird\\name") << false << false
            << QList<QByteArray>({"-file-exec-and-symbols \"/tmp/we\\\"ird\\\\name\"",
                                  "-exec-run"});
    QTest::newRow("continue instead of run")
            << QString() << QString::fromLatin1("/bin/true") << true << false
            << QList<QByteArray>({"-file-exec-and-symbols \"/bin/true\"", "-exec-continue"});
    // Recording is switched on after the program has been started, so "target record" follows
    // -exec-run.
    QTest::newRow("reverse debugging")
            << QString() << QString::fromLatin1("/bin/true") << false << true
            << QList<QByteArray>({"-file-exec-and-symbols \"/bin/true\"", "-exec-run",
                                  "target record"});
}

// What the fake gdb reads from the end of start-up until the program runs.
void tst_GdbPlainEngine::programSetup()
{
    QFETCH(QString, arguments);
    QFETCH(QString, executable);
    QFETCH(bool, continueInsteadOfRun);
    QFETCH(bool, reverse);
    QFETCH(QList<QByteArray>, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString log = dir.filePath(QLatin1String("gdb.log"));
    // Set ahead of sessionParameters() and start(), because a process gets its environment when it
    // is started.
    EnvironmentValue logFile("FAKEGDB_LOG", log.toLocal8Bit());
    SettingValue reverseSetting(EnableReverseDebugging, reverse);
    // This and the settings below are pinned so that the commands sent do not depend on the values
    // the settings have otherwise.
    SettingValue quick(AttemptQuickStart, false);
    SettingValue onAbort(BreakOnAbort, false);
    SettingValue onWarning(BreakOnWarning, false);
    SettingValue onFatal(BreakOnFatal, false);
    SettingValue startup(GdbStartupCommands, QString());

    DebuggerRunParameters rp = sessionParameters();
    rp.executable = executable;
    rp.processArgs = arguments;
    rp.debuggerCommand = m_fake;
    rp.useContinueInsteadOfRun = continueInsteadOfRun;
    rp.skipExecutableCheck = true;
    // Declared after the directory, the environment and the settings, so it is destroyed before
    // them and the engine never outlives what it was started with.
    Session session;
    session.start(rp);
    PlainEngine *engine = session.engine;
    // The QTRY macros keep the event loop running while they wait, which the engine needs to read
    // gdb's replies.
    QTRY_VERIFY_WITH_TIMEOUT(engine->state() == InferiorRunOk, 15000);
    QVERIFY(engine->logged(QLatin1String("TRYING TO START ADAPTER")));
    QVERIFY(engine->logged(QLatin1String("INFERIOR STARTED")));
    QVERIFY2(!engine->loggedPart(QLatin1String("UNEXPECTED STATE")), qPrintable(engine->log()));
    // value(0) gives an empty string when nothing matches, so the next check fails with a message
    // instead of reading past the end of the list.
    const QString starting = engine->messages.filter(QLatin1String("STARTING ")).value(0);
    QVERIFY2(starting.contains(QLatin1String(" --tty=/dev/")), qPrintable(starting));

    // "target record" is the last command and has no reply to wait for.
    QList<QByteArray> commands;
    // Each poll reads the log again, and the last reading stays in commands. The wait looks at the
    // unfiltered list, so it ends only when the last expected command is also the last one logged.
    QTRY_VERIFY_WITH_TIMEOUT((commands = commandsAfterStartUp(log)).endsWith(expected.last()),
                             10000);
    // Other commands are dropped here, so start-up may send more of them without breaking the
    // comparison. The order of the remaining ones still counts.
    QList<QByteArray> relevant;
    for (const QByteArray &command : commands) {
        if (command.startsWith("-exec-") || command.startsWith("-file-")
                || command.startsWith("target"))
            relevant << command;
    }
    QCOMPARE(relevant, expected);
    QVERIFY(session.finish());
}

void tst_GdbPlainEngine::programOutputAndArguments()
{
    const QString gdb = realGdb();
    VORTANE_REQUIRE_TOOL(!gdb.isEmpty(), "gdb");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    DebuggerRunParameters rp = sessionParameters();
    rp.executable = QLatin1String(VORTANE_GDB_OUTPUT);
    // Quoting makes three arguments of this: a, then b c, then $(touch X), which the single quotes
    // protect from expansion. If it were expanded on the way, a file X would appear, which the end
    // of the test looks for.
    rp.processArgs = QString::fromLatin1("a \"b c\" '$(touch X)'");
    rp.workingDirectory = dir.path();
    rp.debuggerCommand = gdb;
    Session session;
    session.start(rp);
    PlainEngine *engine = session.engine;

    // Both of the program's streams are its terminal.
    const QString expected = QLatin1String("argc 3\narg [a]\narg [b c]\narg [$(touch X)]\n"
                                           "to standard error\n");
    // Compared as a whole, so extra, missing or reordered output fails as well.
    QTRY_VERIFY2_WITH_TIMEOUT(engine->channelText(ChannelAppOutput) == expected,
                              qPrintable(engine->channelText(ChannelAppOutput)), 15000);
    // A null guard counts as the end of the session. It is tested first, so that the state is read
    // only while the engine still exists.
    QTRY_VERIFY2_WITH_TIMEOUT(session.guard.isNull() || engine->state() == DebuggerFinished,
                              qPrintable(engine->log()), 15000);
    QVERIFY(!QFileInfo::exists(dir.filePath(QLatin1String("X"))));
    // A command expanded on this side rather than in the program's working directory would leave
    // its file here.
    QVERIFY(!QFileInfo::exists(QDir::current().filePath(QLatin1String("X"))));
}

void tst_GdbPlainEngine::exitCode()
{
    const QString gdb = realGdb();
    VORTANE_REQUIRE_TOOL(!gdb.isEmpty(), "gdb");

    DebuggerRunParameters rp = sessionParameters();
    rp.executable = QLatin1String(VORTANE_GDB_BASIC);
    // The program is expected to hand this argument back as its exit code.
    rp.processArgs = QLatin1String("3");
    rp.debuggerCommand = gdb;
    Session session;
    session.start(rp);
    PlainEngine *engine = session.engine;
    QTRY_VERIFY2_WITH_TIMEOUT(engine->loggedPart(QLatin1String("Application exited with exit code 3")),
                              qPrintable(engine->log()), 15000);
    QTRY_VERIFY2_WITH_TIMEOUT(session.guard.isNull() || engine->state() == DebuggerFinished,
                              qPrintable(engine->log()), 10000);
    // The orderly way: gdb was asked to exit and its end finished the session.
    QVERIFY(engine->loggedPart(QLatin1String("INITIATE GDBENGINE SHUTDOWN")));
    QVERIFY(engine->logged(QLatin1String("NOTE: ENGINE SHUTDOWN OK")));
    QCOMPARE(engine->gdbProcess().state(), QProcess::NotRunning);
}

void tst_GdbPlainEngine::textFileIsNoProgram()
{
    const QString gdb = realGdb();
    VORTANE_REQUIRE_TOOL(!gdb.isEmpty(), "gdb");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString text = dir.filePath(QLatin1String("notes.txt"));
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<b>just words</b>\n");
    file.close();
    // With the execute bit set, it is the content of the file and not its permissions that gets it
    // rejected.
    QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));

    DebuggerRunParameters rp = sessionParameters();
    rp.executable = text;
    rp.debuggerCommand = gdb;
    rp.skipExecutableCheck = true;
    Session session;
    session.start(rp);
    QMessageBox *box = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((box = visibleBox(QLatin1String("Failed to start application"))),
                             15000);
    QVERIFY2(box->text().startsWith(QLatin1String("Starting executable failed:\n")),
             qPrintable(box->text()));
    QVERIFY2(box->text().contains(text), qPrintable(box->text()));
    // Under Qt's default AutoText, a text that looks like HTML would be rendered as rich text. The
    // plain format shows it literally.
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QTRY_VERIFY_WITH_TIMEOUT(session.guard.isNull()
                             || session.engine->state() == DebuggerFinished, 10000);
}

// An empty debugger stands for the fake gdb, whose behaviour the mode then selects. The box text
// is only the beginning of what is shown, since brokenGdb() compares with startsWith().
void tst_GdbPlainEngine::brokenGdb_data()
{
    QTest::addColumn<QString>("debugger");
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<QString>("boxTitle");
    QTest::addColumn<QString>("boxText");

    QTest::newRow("missing")
            << QString::fromLatin1("/nonexistent/gdb") << QByteArray() << "Adapter start failed"
            << "The gdb process failed to start. Either the invoked program \"/nonexistent/gdb\" "
               "is missing, or you may have insufficient permissions to invoke the program.";
    QTest::newRow("crash after start-up")
            << QString() << QByteArray("crash") << "Unexpected GDB Exit"
            << "The GDB process terminated.";
}

void tst_GdbPlainEngine::brokenGdb()
{
    QFETCH(QString, debugger);
    QFETCH(QByteArray, mode);
    QFETCH(QString, boxTitle);
    QFETCH(QString, boxText);

    EnvironmentValue fakeMode("FAKEGDB_MODE", mode);
    DebuggerRunParameters rp = sessionParameters();
    rp.executable = QLatin1String("/bin/true");
    rp.debuggerCommand = debugger.isEmpty() ? m_fake : debugger;
    Session session;
    session.start(rp);
    QMessageBox *box = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((box = visibleBox(boxTitle)), 15000);
    QVERIFY2(box->text().startsWith(boxText), qPrintable(box->text()));
    QTRY_VERIFY2_WITH_TIMEOUT(session.guard.isNull()
                              || session.engine->state() == DebuggerFinished,
                              qPrintable(session.engine->log()), 10000);
}

// A gdb that stops answering: the first abort asks it to exit and waits, the
// second kills it.
void tst_GdbPlainEngine::hungGdbNeedsSecondAbort()
{
    EnvironmentValue fakeMode("FAKEGDB_MODE", "silent");
    DebuggerRunParameters rp = sessionParameters();
    rp.executable = QLatin1String("/bin/true");
    rp.debuggerCommand = m_fake;
    Session session;
    session.start(rp);
    PlainEngine *engine = session.engine;
    // As the fake gdb does not answer in this mode, start-up gets no further than this state.
    QTRY_VERIFY_WITH_TIMEOUT(engine->state() == InferiorSetupRequested, 15000);

    engine->abortDebugger();
    QVERIFY(engine->logged(QLatin1String("ABORTING DEBUGGER. FIRST TIME.")));
    QTRY_VERIFY_WITH_TIMEOUT(engine->loggedPart(QLatin1String("python theDumper.exitGdb(")), 10000);
    // Asking is all the first abort does: the engine still waits for the end of gdb, and the
    // process is alive.
    QCOMPARE(engine->state(), EngineShutdownRequested);
    QCOMPARE(engine->gdbProcess().state(), QProcess::Running);

    engine->abortDebugger();
    QVERIFY(engine->logged(QLatin1String("ABORTING DEBUGGER. SECOND TIME.")));
    QTRY_VERIFY2_WITH_TIMEOUT(session.guard.isNull() || engine->state() == DebuggerFinished,
                              qPrintable(engine->log()), 10000);
    if (!session.guard.isNull())
        QTRY_COMPARE_WITH_TIMEOUT(engine->gdbProcess().state(), QProcess::NotRunning, 5000);
}

// The kill cannot reach a program that is still being stopped: it is not
// sent and the program counts as lost.
void tst_GdbPlainEngine::killWhileStopIsRequested()
{
    DebuggerRunParameters rp = sessionParameters();
    rp.executable = QLatin1String("/bin/true");
    rp.debuggerCommand = m_fake;
    Session session;
    session.start(rp);
    PlainEngine *engine = session.engine;
    QTRY_VERIFY_WITH_TIMEOUT(engine->state() == InferiorRunOk, 15000);

    // The state is put in place by hand, not reached by interrupting the program.
    engine->setState(InferiorStopRequested, true);
    engine->shutdownInferior();
    QVERIFY2(engine->logged(QLatin1String("NOTE: INFERIOR ILL")), qPrintable(engine->log()));
    // Commands carry a token, so both ends of the entry are tested instead of the whole:
    // "0:57kill" would fail here.
    for (const QString &message : engine->messages)
        QVERIFY2(!message.endsWith(QLatin1String("kill")) || !message.startsWith(QLatin1String("0:")),
                 qPrintable(message));
    // The shut-down that follows sends it, now that the state allows.
    QVERIFY(session.finish());
}

// A program the user detached from runs on when the session ends, although
// its terminal was the session's.
void tst_GdbPlainEngine::detachKeepsProgram()
{
    const QString gdb = realGdb();
    VORTANE_REQUIRE_TOOL(!gdb.isEmpty(), "gdb");
    DebuggerRunParameters rp = sessionParameters();
    rp.executable = QLatin1String(VORTANE_GDB_SLEEPER);
    rp.debuggerCommand = gdb;
    // Stopping in main gives a fixed point at which the process id is known and the program can be
    // detached from.
    rp.breakOnMain = true;
    Session session;
    session.start(rp);
    PlainEngine *engine = session.engine;
    QTRY_VERIFY_WITH_TIMEOUT(engine->state() == InferiorStopOk, 15000);
    const qint64 pid = engine->inferiorPid();
    QVERIFY(pid > 0);
    // True when the process is gone or a zombie. A zombie still has its stat file, where the state
    // letter Z follows the program name in parentheses, so a missing file alone would not be
    // enough.
    const auto ended = [pid] {
        QFile stat(QString::fromLatin1("/proc/%1/stat").arg(pid));
        return !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
    };

    engine->detachDebugger();
    QTRY_VERIFY2_WITH_TIMEOUT(session.guard.isNull() || engine->state() == DebuggerFinished,
                              qPrintable(engine->log()), 15000);
    QVERIFY(engine->loggedPart(QLatin1String("PLAIN ADAPTER SHUTDOWN")));
    // The test gives up its run control before it starts watching, so that the program is also
    // observed after the session has been let go.
    session.runControl.reset();
    // A hang-up would end it at once; give it a moment to happen.
    const bool died = QTest::qWaitFor(ended, 1000);
    ::kill(pid_t(pid), SIGKILL);
    // Checked only after the kill, because a failing QVERIFY leaves the function at once and the
    // sleeping program would be left running.
    QVERIFY(!died);
}

void tst_GdbPlainEngine::abortRunningProgram()
{
    const QString gdb = realGdb();
    VORTANE_REQUIRE_TOOL(!gdb.isEmpty(), "gdb");

    DebuggerRunParameters rp = sessionParameters();
    rp.executable = QLatin1String(VORTANE_GDB_SLEEPER);
    rp.debuggerCommand = gdb;
    Session session;
    session.start(rp);
    PlainEngine *engine = session.engine;
    // Shut-down states can pass between two polls, so they are recorded from the signal rather
    // than read from the engine.
    QList<DebuggerState> states;
    connect(engine, &DebuggerEngine::stateChanged, this,
            [&states](DebuggerState s) { states << s; });
    // The program's own output proves that it has got going, which the engine's state alone would
    // not.
    QTRY_VERIFY_WITH_TIMEOUT(engine->channelText(ChannelAppOutput).contains(QLatin1String("sleeping")),
                             15000);
    QCOMPARE(engine->state(), InferiorRunOk);

    engine->abortDebugger();
    QTRY_VERIFY2_WITH_TIMEOUT(session.guard.isNull() || engine->state() == DebuggerFinished,
                              qPrintable(engine->log()), 15000);
    QVERIFY(!engine->logged(QLatin1String("ABORTING DEBUGGER. SECOND TIME.")));
    // Killed, then gdb asked to exit: no step failed on the way.
    QVERIFY(engine->loggedPart(QLatin1String("kill")));
    QVERIFY(states.contains(InferiorShutdownOk));
    QVERIFY(states.contains(EngineShutdownOk));
    QVERIFY(!states.contains(InferiorShutdownFailed));
    QVERIFY(!states.contains(EngineShutdownFailed));
    QCOMPARE(engine->gdbProcess().state(), QProcess::NotRunning);
}

// The enums travel as int, because addColumn() needs types that Qt's meta-type system knows.
void tst_GdbPlainEngine::inferiorShutdownReply_data()
{
    QTest::addColumn<int>("resultClass");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("box");

    // The expected state is the one the test starts from: after a plain success, the handler
    // itself changes nothing.
    QTest::newRow("done") << int(ResultDone) << QByteArray() << int(InferiorShutdownRequested)
                          << false;
    // An error whose text says that the program file is missing still counts as a successful
    // shut-down, and no box appears.
    QTest::newRow("program file gone")
            << int(ResultError) << QByteArray("/tmp/prog: No such file or directory.")
            << int(InferiorShutdownOk) << false;
    QTest::newRow("refused") << int(ResultError) << QByteArray("<i>ptrace</i> refused")
                             << int(InferiorShutdownFailed) << true;
}

void tst_GdbPlainEngine::inferiorShutdownReply()
{
    QFETCH(int, resultClass);
    QFETCH(QByteArray, message);
    QFETCH(int, state);
    QFETCH(bool, box);

    DebuggerRunParameters rp;
    PlainEngine engine(rp);
    // Forced, since this engine has never gone through the states that lead here.
    engine.setState(InferiorShutdownRequested, true);
    QList<DebuggerState> states;
    connect(&engine, &DebuggerEngine::stateChanged, this,
            [&states](DebuggerState s) { states << s; });

    DebuggerResponse response;
    response.resultClass = ResultClass(resultClass);
    // The message is escaped because it goes inside a quoted string, which a quote in the text
    // would otherwise end early.
    response.data.parseTextAsTuple("msg=\"" + GdbMi::escapeBytes(message) + "\"");
    response.data.setName("data");
    engine.handleInferiorShutdownReply(response);

    // The first change is compared, since the engine may move on to further states at once.
    // Without any change the current state is used: in the "done" row the list is empty and this
    // yields InferiorShutdownRequested.
    QCOMPARE(states.value(0, engine.state()), DebuggerState(state));
    QMessageBox *shown = visibleBox(QLatin1String("Failed to shut down application"));
    // No waiting here: the box has to be open by the time the handler returns.
    QCOMPARE(shown != nullptr, box);
    if (shown) {
        QCOMPARE(shown->text(), QLatin1String("Application process could not be stopped:\n")
                                    + QString::fromLatin1(message));
        QCOMPARE(shown->textFormat(), Qt::PlainText);
    }
}

void tst_GdbPlainEngine::gdbExitReply_data()
{
    QTest::addColumn<int>("resultClass");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("state");

    // When gdb confirms the exit, the state stays as it is, because the end of the process is
    // still to come. A refusal moves it to EngineShutdownFailed.
    QTest::newRow("exit") << int(ResultExit) << "GDB CLAIMS EXIT; WAITING"
                          << int(EngineShutdownRequested);
    QTest::newRow("refused")
            << int(ResultError)
            << "GDB WON'T EXIT (The gdb process could not be stopped:\nno way); KILLING IT"
            << int(EngineShutdownFailed);
}

void tst_GdbPlainEngine::gdbExitReply()
{
    QFETCH(int, resultClass);
    QFETCH(QString, line);
    QFETCH(int, state);

    DebuggerRunParameters rp;
    PlainEngine engine(rp);
    engine.setState(EngineShutdownRequested, true);
    QList<DebuggerState> states;
    connect(&engine, &DebuggerEngine::stateChanged, this,
            [&states](DebuggerState s) { states << s; });
    DebuggerResponse response;
    response.resultClass = ResultClass(resultClass);
    response.data.parseTextAsTuple("msg=\"no way\"");
    engine.handleGdbExit(response);
    QVERIFY2(engine.logged(line), qPrintable(engine.log()));
    QCOMPARE(states.value(0, engine.state()), DebuggerState(state));
}

void tst_GdbPlainEngine::shutdownWithoutGdb()
{
    DebuggerRunParameters rp;
    PlainEngine engine(rp);
    engine.setState(EngineShutdownRequested, true);
    QList<DebuggerState> states;
    connect(&engine, &DebuggerEngine::stateChanged, this,
            [&states](DebuggerState s) { states << s; });
    // No process was ever started, so there is nobody to send the exit command to, and the
    // shut-down has to succeed straight away.
    engine.shutdownGdbProcess();
    QCOMPARE(states.value(0), EngineShutdownOk);
    QVERIFY(!engine.loggedPart(QLatin1String("exitGdb")));
}

void tst_GdbPlainEngine::gdbIoError_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("box");

    // A failed start and a crash have boxes of their own, which brokenGdb() checks, so one here
    // would be a second box for the same event.
    QTest::newRow("failed to start") << int(QProcess::FailedToStart) << false;
    QTest::newRow("crashed") << int(QProcess::Crashed) << false;
    QTest::newRow("read error") << int(QProcess::ReadError) << true;
    QTest::newRow("write error") << int(QProcess::WriteError) << true;
    QTest::newRow("unknown") << int(QProcess::UnknownError) << true;
}

// Only the errors nobody else reports get a box; none changes the state.
void tst_GdbPlainEngine::gdbIoError()
{
    QFETCH(int, error);
    QFETCH(bool, box);

    DebuggerRunParameters rp;
    PlainEngine engine(rp);
    // A running program is the state to preserve: an I/O error on its own must not end the
    // session.
    engine.setState(InferiorRunOk, true);
    engine.handleGdbError(QProcess::ProcessError(error));
    QVERIFY(engine.loggedPart(QLatin1String("HANDLE GDB ERROR: ")));
    QCOMPARE(visibleBox(QLatin1String("GDB I/O Error")) != nullptr, box);
    QCOMPARE(engine.state(), InferiorRunOk);
}

// gdb's hint is run as a program with arguments, never through a shell.
void tst_GdbPlainEngine::debugInfoInstallCommand()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    DebuggerRunParameters rp;
    PlainEngine engine(rp);
    DebugInfoTaskHandler handler(&engine);
    // Splits into touch and four paths in the directory: "a b", "c;touch", "$(touch" and "d)". A
    // shell would instead end the command at the semicolon and run the part in $( ), creating a
    // file named "d".
    const QString command = QLatin1String("touch \"") + dir.filePath(QLatin1String("a b"))
            + QLatin1String("\" ") + dir.filePath(QLatin1String("c;touch"))
            + QLatin1Char(' ') + dir.filePath(QLatin1String("$(touch ")) + dir.filePath(QLatin1String("d)"));
    handler.addTask(7, command);

    ProjectExplorer::Task task;
    task.taskId = 8;
    // Tasks are recognised by their id alone: 7 was added above, 8 was not.
    QVERIFY(!handler.canHandle(task));
    task.taskId = 7;
    QVERIFY(handler.canHandle(task));

    // Created without a parent, so the test owns the action and has to delete it.
    std::unique_ptr<QAction> action(handler.createAction(nullptr));
    QCOMPARE(action->text(), QLatin1String("Install &Debug Information"));
    QCOMPARE(action->toolTip(), QLatin1String("Tries to install missing debug information."));

    handler.handle(task);
    // The command runs as a process of its own, so its files may appear only some time after
    // handle() returns.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dir.filePath(QLatin1String("a b"))), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dir.filePath(QLatin1String("c;touch"))), 10000);
    // Looked for after the other files have appeared. The literal argument ends in a parenthesis,
    // so "d)" may exist while "d" must not.
    QVERIFY(!QFileInfo::exists(dir.filePath(QLatin1String("d"))));
}

// Written out instead of using QTEST_MAIN, so that the tests go through runTestsInsideVortane(),
// whose result becomes the exit code.
int main(int argc, char **argv)
{
    tst_GdbPlainEngine test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_gdbplainengine.moc"

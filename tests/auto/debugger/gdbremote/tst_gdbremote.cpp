// The remote-server variant of the gdb engine: the channel it hands to gdb,
// what it sends between loading the program and running it, a real
// gdbserver in its plain and its multi-process mode, and the start script.
#include <debugger/debuggeractions.h>
#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerrunparameters.h>
#include <debugger/gdb/gdbremoteserverengine.h>
#include <debugger/stackhandler.h>

#include <projectexplorer/devicesupport/desktopdevice.h>

#include <testlib/enginesession.h>
#include <testlib/debuggersettingvalue.h>
#include <testlib/environmentvalue.h>
#include <testlib/insidevortane.h>
#include <testlib/messageboxes.h>
#include <testlib/requiretool.h>

#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

using TestLib::EnvironmentValue;
using TestLib::SettingValue;

// Cuts the run of digits that gdb/MI puts before a command as its token: "12-exec-run" becomes
// "-exec-run". A line without leading digits comes back unchanged, and one made of digits alone
// comes back empty.
QByteArray withoutToken(const QByteArray &line)
{
    int digits = 0;
    // The cast to uchar matters: isdigit() is undefined for negative values, which a plain char
    // can hold for bytes above 127.
    while (digits < line.size() && isdigit(uchar(line.at(digits))))
        ++digits;
    return line.mid(digits);
}

// The engine under test with a tap on showMessage(): each message is stored with its channel
// number, and the tests judge the session by asking logged(), countPart() and countSent() about
// that store. Nothing else is overridden.
class RemoteEngine : public GdbRemoteServerEngine
{
public:
    using GdbRemoteServerEngine::GdbRemoteServerEngine;

    QStringList messages; // "channel:text"
    // Shared by the engines and not owned by one, so cleanup() can still print the messages after
    // the session and its engine are gone. It grows until cleanup() clears it.
    static QStringList lastLog;

    // The base declares this const, so the recording has to cast constness away. The message is
    // stored first and then passed on to the base, which keeps the engine's own handling of it.
    void showMessage(const QString &message, int channel = ChannelDebug,
                     int timeout = -1) const override
    {
        const QString line = QString::number(channel) + QLatin1Char(':') + message;
        const_cast<RemoteEngine *>(this)->messages << line;
        lastLog << line;
        GdbRemoteServerEngine::showMessage(message, channel, timeout);
    }

    // Compares the whole message on the given channel, not a part of it, so a trailing newline
    // counts: the script's echo is found only as "started\n". Use countPart() where only a piece
    // of the text is known.
    bool logged(const QString &text, int channel = ChannelDebug) const
    {
        return messages.contains(QString::number(channel) + QLatin1Char(':') + text);
    }

    // Counts messages, not occurrences: a message holding the part twice adds one. It looks at the
    // stored "channel:text" form, whatever the channel is.
    int countPart(const QString &part) const
    {
        int n = 0;
        for (const QString &message : messages)
            n += message.contains(part) ? 1 : 0;
        return n;
    }

    // How often the command went to gdb.
    int countSent(const QByteArray &command) const
    {
        // The colon belongs to the prefix so that a channel numbered 1 does not also match one
        // numbered 12. What follows is compared as a whole once the token is cut, so "target
        // remote tcp:host:1" is not counted for "target remote tcp:host:11".
        const QString prefix = QString::number(ChannelInput) + QLatin1Char(':');
        int n = 0;
        for (const QString &message : messages) {
            if (message.startsWith(prefix)
                && withoutToken(message.mid(prefix.size()).toLocal8Bit()) == command) {
                ++n;
            }
        }
        return n;
    }

    // Makes the start script's process visible to the tests, which wait for NotRunning before they
    // check what its end did to the session.
    QProcess::ProcessState uploadState() const { return uploadProcess.state(); }
    // The last 25 messages, for failure texts. With fewer than 25 the start position is negative,
    // and mid() then returns the whole list.
    QString log() const { return messages.mid(messages.size() - 25).join(QLatin1Char('\n')); }
};

QStringList RemoteEngine::lastLog;

// What the fake gdb read after start-up that loads, connects or runs.
QList<QByteArray> targetCommands(const QString &logFile)
{
    QFile file(logFile);
    // The log does not exist until the fake gdb has written to it. The empty list lets the
    // caller's QTRY_COMPARE go on polling.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> commands;
    // Turns true at the loadDumpers line, which marks the end of start-up. Commands before it are
    // dropped, even those with one of the prefixes below.
    bool started = false;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QByteArray command = withoutToken(line);
        // Only these prefixes are collected, in the order gdb read them, so a comparison with the
        // result checks order and repetition but is blind to other commands.
        if (started
            && (command.startsWith("-file-") || command.startsWith("target ")
                || command.startsWith("-gdb-set remote") || command.startsWith("attach")
                || command.startsWith("-exec-run") || command.startsWith("set solib"))) {
            commands << command;
        }
        if (command.startsWith("python theDumper.loadDumpers("))
            started = true;
    }
    return commands;
}

// The parameters the tests share: attach to a remote server, with the desktop as the device. The
// caller still has to set remoteChannel, and an executable if it wants one. The environment is
// taken at this call; inferiorSetup() sets FAKEGDB_LOG before it.
DebuggerRunParameters remoteParameters(const QString &gdb)
{
    DebuggerRunParameters rp;
    rp.startMode = AttachToRemoteServer;
    rp.environment = Utils::Environment::systemEnvironment();
    rp.device = ProjectExplorer::IDevice::ConstPtr(new ProjectExplorer::DesktopDevice);
    rp.debuggerCommand = gdb;
    rp.skipExecutableCheck = true;
    return rp;
}

// gdbserver on a port of the kernel's choosing; the port once it listens.
class GdbServer
{
public:
    // Ends the server also when a test returns early from a failed check. The kill is needed for
    // --multi, where gdbserver keeps listening after its client has gone.
    ~GdbServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    int start(const QStringList &arguments)
    {
        // With the channels merged, readAll() sees the port line whichever stream the server
        // prints it to.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QLatin1String("gdbserver"), arguments);
        if (!m_process.waitForStarted(10000))
            return 0;
        const QRegularExpression listening(QLatin1String("Listening on port (\\d+)"));
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 15000) {
            // Collected over the rounds, because the text may arrive in several reads, and kept so
            // that output() can explain a failed start.
            m_output += m_process.readAll();
            const QRegularExpressionMatch match = listening.match(QString::fromLocal8Bit(m_output));
            if (match.hasMatch())
                return match.captured(1).toInt();
            m_process.waitForReadyRead(200);
        }
        return 0;
    }

    QByteArray output() const { return m_output; }

private:
    QProcess m_process;
    QByteArray m_output;
};

} // namespace

// Except for channel(), which needs no engine, and targetRemoteStopsAtBreakpoint(), which runs the
// real gdb against a real gdbserver, the tests run a session on the fake gdb in m_fake. Each slot
// ending in _data supplies the rows for the slot it is named after.
class tst_GdbRemote : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void channel_data();
    void channel();
    void inferiorSetup_data();
    void inferiorSetup();
    void targetRemoteStopsAtBreakpoint_data();
    void targetRemoteStopsAtBreakpoint();
    void startScriptAfterGdbStarted();
    void startScriptMissing();
    void remoteSetupBeforeScriptEnds();
    void startScriptEndsDuringSession();
    void remoteSetupFailed();

private:
    using Session = TestLib::EngineSession<RemoteEngine>;

    QString m_fake;
};

void tst_GdbRemote::initTestCase()
{
    // With this variable set, gdb may ask debuginfod servers for symbols, which would make the
    // real gdb session depend on the network.
    qunsetenv("DEBUGINFOD_URLS");
    qunsetenv("ORB_DEBUGGER_PATH");
    m_fake = QLatin1String(FAKEGDB);
    QVERIFY(QFileInfo(m_fake).isExecutable());
}

void tst_GdbRemote::cleanup()
{
    // Runs after each data row. The messages must be printed before they are cleared, and cleared
    // so that a later failure shows only its own.
    if (QTest::currentTestFailed())
        qDebug().noquote() << RemoteEngine::lastLog.join(QLatin1Char('\n'));
    RemoteEngine::lastLog.clear();
    // startScriptMissing() and remoteSetupFailed() leave their box open. Still visible, it could
    // be taken by visibleBox() for a later test's box.
    TestLib::closeBoxes();
}

void tst_GdbRemote::channel_data()
{
    QTest::addColumn<QByteArray>("channel");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("host and port") << QByteArray("host:1") << QByteArray("tcp:host:1");
    // The last colon separates the port, and the rest is the address: "::1:2345" gives address ::1
    // and port 2345. The brackets keep the two apart afterwards.
    QTest::newRow("bare IPv6") << QByteArray("::1:2345") << QByteArray("tcp:[::1]:2345");
    // Read as a whole this could pass for an IPv6 address; the rule of the last colon still makes
    // 99 the port.
    QTest::newRow("full IPv6") << QByteArray("fe80::1:2:3:4:99")
                               << QByteArray("tcp:[fe80::1:2:3:4]:99");
    QTest::newRow("bracketed IPv6") << QByteArray("[::1]:2345") << QByteArray("tcp:[::1]:2345");
    QTest::newRow("tcp") << QByteArray("tcp:host:1") << QByteArray("tcp:host:1");
    QTest::newRow("udp") << QByteArray("udp:host:1") << QByteArray("udp:host:1");
    QTest::newRow("file") << QByteArray("file:/dev/ttyS0") << QByteArray("file:/dev/ttyS0");
    // A pipe command is not a host and port, even though "a:b" has a colon in it, so it has to
    // come through without a prefix or brackets.
    QTest::newRow("pipe") << QByteArray("| ssh a:b gdbserver - x") << QByteArray("| ssh a:b gdbserver - x");
    // A device path has no colon and no scheme, and gets no "tcp:" either.
    QTest::newRow("serial device") << QByteArray("/dev/ttyUSB0") << QByteArray("/dev/ttyUSB0");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void tst_GdbRemote::channel()
{
    QFETCH(QByteArray, channel);
    QFETCH(QByteArray, expected);
    QCOMPARE(GdbRemoteServerEngine::normalizedChannel(channel), expected);
}

void tst_GdbRemote::inferiorSetup_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<bool>("multi");
    QTest::addColumn<qint64>("pid");
    QTest::addColumn<QString>("remoteExecutable");
    QTest::addColumn<QStringList>("solib");
    QTest::addColumn<QList<QByteArray>>("expected");

    // Without an executable there are no symbols to load, which leaves the connection as the only
    // command.
    QTest::newRow("no executable")
        << QString() << false << qint64(-1) << QString() << QStringList()
        << QList<QByteArray>({"target remote tcp:host:1"});
    // The library folders are joined with a colon and sent before the symbol file, and both come
    // before the connection. The blank in "/a b" is passed on unquoted.
    QTest::newRow("executable and library folders")
        << QString::fromLatin1("/bin/true") << false << qint64(-1) << QString()
        << QStringList({"/a b", "/c"})
        << QList<QByteArray>({"set solib-search-path /a b:/c",
                              "-file-exec-and-symbols \"/bin/true\"",
                              "target remote tcp:host:1"});
    // The remote path can be set only after connecting, and -exec-run must follow it, since in
    // this mode the server has not started a program yet.
    QTest::newRow("extended remote, pid 0: the remote program")
        << QString::fromLatin1("/bin/true") << true << qint64(0)
        << QString::fromLatin1("/remote/my prog")
        << QStringList()
        << QList<QByteArray>({"-file-exec-and-symbols \"/bin/true\"",
                              "target extended-remote tcp:host:1",
                              "-gdb-set remote exec-file /remote/my prog", "-exec-run"});
    // With a process id above 0 the program is already running on the remote side, so "attach 42"
    // takes the place of the exec-file and run commands.
    QTest::newRow("extended remote with a pid")
        << QString() << true << qint64(42) << QString() << QStringList()
        << QList<QByteArray>({"target extended-remote tcp:host:1", "attach 42"});
}

// What a well-behaved gdb reads from the end of its start-up on.
void tst_GdbRemote::inferiorSetup()
{
    QFETCH(QString, executable);
    QFETCH(bool, multi);
    QFETCH(qint64, pid);
    QFETCH(QString, remoteExecutable);
    QFETCH(QStringList, solib);
    QFETCH(QList<QByteArray>, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString log = dir.filePath(QLatin1String("gdb.log"));
    // The fake gdb writes what it reads to this file. The variable has to be in place before the
    // session starts the process.
    EnvironmentValue logFile("FAKEGDB_LOG", log.toLocal8Bit());
    SettingValue quick(AttemptQuickStart, false);
    SettingValue async(TargetAsync, false);

    DebuggerRunParameters rp = remoteParameters(m_fake);
    rp.executable = executable;
    rp.remoteChannel = QLatin1String("host:1");
    rp.multiProcess = multi;
    rp.attachPID = pid;
    rp.remoteExecutable = remoteExecutable;
    rp.solibSearchPath = solib;
    Session session;
    session.start(rp);
    RemoteEngine *engine = session.engine;
    QTRY_VERIFY2_WITH_TIMEOUT(engine->state() == InferiorRunOk, qPrintable(engine->log()), 15000);
    // Polled, because the log is written by another process and can lag behind the engine's state.
    QTRY_COMPARE_WITH_TIMEOUT(targetCommands(log), expected, 10000);
    // One check for both directions: the notice has to be there when the row has no executable,
    // and has to be absent when it has one.
    QCOMPARE(engine->logged(QLatin1String("No symbol file given."), ChannelStatusBar),
             executable.isEmpty());
    QVERIFY(engine->logged(QLatin1String("Attached to stopped application"), ChannelStatusBar));
    QVERIFY(session.finish());
}

void tst_GdbRemote::targetRemoteStopsAtBreakpoint_data()
{
    QTest::addColumn<bool>("multi");
    QTest::newRow("target remote") << false;
    QTest::newRow("extended remote, --multi") << true;
}

void tst_GdbRemote::targetRemoteStopsAtBreakpoint()
{
    QFETCH(bool, multi);
    const QString gdb = QStandardPaths::findExecutable(QLatin1String("gdb"));
    VORTANE_REQUIRE_TOOL(!gdb.isEmpty(), "gdb");
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable(QLatin1String("gdbserver")).isEmpty(),
                         "gdbserver");
    SettingValue quick(AttemptQuickStart, false);
    SettingValue async(TargetAsync, false);

    const QString program = QLatin1String(VORTANE_GDB_BASIC);
    // Declared before the session, so it is destroyed after it: gdb's side is torn down while the
    // server still exists.
    GdbServer server;
    // In multi mode the server starts with no program and gdb names one later. In plain mode the
    // program is the server's argument and already waits, stopped, when gdb connects.
    const int port = multi ? server.start({QLatin1String("--multi"), QLatin1String("127.0.0.1:0")})
                           : server.start({QLatin1String("127.0.0.1:0"), program});
    QVERIFY2(port > 0, server.output().constData());

    DebuggerRunParameters rp = remoteParameters(gdb);
    rp.executable = program;
    rp.remoteChannel = QString::fromLatin1("127.0.0.1:%1").arg(port);
    rp.breakOnMain = true;
    if (multi) {
        rp.multiProcess = true;
        rp.remoteExecutable = program;
    }
    Session session;
    session.start(rp);
    RemoteEngine *engine = session.engine;
    // The state alone is not enough: a program started by gdbserver is first held at its entry
    // point, before main. The frame's function tells that stop from the one at the breakpoint.
    const auto stoppedInMain = [engine] {
        return engine->state() == InferiorStopOk
               && engine->stackHandler()->currentFrame().function == QLatin1String("main");
    };
    QTRY_VERIFY2_WITH_TIMEOUT(stoppedInMain(), qPrintable(engine->log()), 15000);
    // The channel was given as a bare host and port, and goes to gdb with the "tcp:" prefix that
    // channel() checks.
    const QByteArray target = QByteArray(multi ? "target extended-remote " : "target remote ")
                              + "tcp:" + rp.remoteChannel.toLatin1();
    QCOMPARE(engine->countSent(target), 1);
    // Zero in plain mode, where the server has started the program itself; naming or running it
    // again would be wrong there.
    QCOMPARE(engine->countSent("-gdb-set remote exec-file " + program.toLocal8Bit()),
             multi ? 1 : 0);
    QCOMPARE(engine->countSent("-exec-run"), multi ? 1 : 0);
    QVERIFY(session.finish());
}

// The script gets the program and the channel as arguments of their own; its
// successful end after gdb started from the set-up starts nothing more.
void tst_GdbRemote::startScriptAfterGdbStarted()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString argsFile = dir.filePath(QLatin1String("args"));
    // The blank in the name shows whether the script's own path survives as one word.
    const QString script = dir.filePath(QLatin1String("start server.sh"));
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The arguments go to a side file that is then renamed, so once argsFile exists its content is
    // complete and the test cannot read half of it.
    file.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.out\"\n"
               "mv \"$0.out\" \"" + argsFile.toLocal8Bit() + "\"\necho started\nexit 0\n");
    // Closing flushes the text and must come before the script runs: Linux refuses to execute a
    // file that is still open for writing.
    file.close();
    QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));

    SettingValue quick(AttemptQuickStart, false);
    DebuggerRunParameters rp = remoteParameters(m_fake);
    rp.executable = QLatin1String("/bin/true");
    rp.serverStartScript = script;
    // One argument holding shell syntax. If a shell expanded it, "touch X" would run and leave a
    // file X in the working directory set below, which the test looks for later.
    rp.remoteChannel = QLatin1String("host:1;touch $(touch X)");
    rp.workingDirectory = dir.path();
    Session session;
    session.start(rp);
    RemoteEngine *engine = session.engine;
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(argsFile), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(engine->uploadState(), QProcess::NotRunning, 10000);
    QTRY_VERIFY2_WITH_TIMEOUT(engine->state() == InferiorRunOk, qPrintable(engine->log()), 15000);

    QFile args(argsFile);
    QVERIFY(args.open(QIODevice::ReadOnly));
    QCOMPARE(args.readAll(), "/bin/true\nhost:1;touch $(touch X)\n");
    QVERIFY(!QFileInfo::exists(dir.filePath(QLatin1String("X"))));
    QVERIFY(engine->logged(QLatin1String("started\n"), ChannelAppOutput));
    // One launch message in total: the script's exit code 0 came after gdb had been started and
    // did not start it again.
    QCOMPARE(engine->countPart(QLatin1String("STARTING ")), 1);
    QVERIFY(!engine->logged(QLatin1String("ADAPTER START FAILED")));
    QVERIFY(session.finish());
}

// A script that cannot start is reported; gdb was started by the set-up all the same.
void tst_GdbRemote::startScriptMissing()
{
    SettingValue quick(AttemptQuickStart, false);
    DebuggerRunParameters rp = remoteParameters(m_fake);
    rp.executable = QLatin1String("/bin/true");
    rp.serverStartScript = QLatin1String("/nonexistent/start-server");
    rp.remoteChannel = QLatin1String("host:1");
    Session session;
    session.start(rp);
    RemoteEngine *engine = session.engine;
    const QString text = QLatin1String("The upload process failed to start. Shell missing?");
    QMessageBox *box = nullptr;
    // The assignment sits inside the polled expression, so box holds the result of the last try
    // and is set once the check passes.
    QTRY_VERIFY_WITH_TIMEOUT((box = TestLib::visibleBox(QLatin1String("Error"))), 10000);
    QCOMPARE(box->text(), text);
    QVERIFY(engine->logged(text, ChannelStatusBar));
    // The box is still open here, so reaching this state also shows that it does not hold up the
    // session.
    QTRY_VERIFY2_WITH_TIMEOUT(engine->state() == InferiorRunOk, qPrintable(engine->log()), 15000);
    QCOMPARE(engine->countPart(QLatin1String("STARTING ")), 1);
    QVERIFY(session.finish());
}

// gdb starts once the outside set-up is done, on the port it reported; the
// script's successful end later starts no second gdb.
void tst_GdbRemote::remoteSetupBeforeScriptEnds()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString go = dir.filePath(QLatin1String("go"));
    const QString script = dir.filePath(QLatin1String("start-server"));
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The script loops until the "go" file appears, which lets the test choose the moment at which
    // it ends.
    file.write("#!/bin/sh\nuntil [ -e \"" + go.toLocal8Bit() + "\" ]; do sleep 0.05; done\nexit 0\n");
    file.close();
    QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));

    SettingValue quick(AttemptQuickStart, false);
    DebuggerRunParameters rp = remoteParameters(m_fake);
    rp.serverStartScript = script;
    rp.remoteChannel = QLatin1String("host:1");
    // Holds gdb back until notifyEngineRemoteSetupFinished() is called; the count of 0 below
    // checks that.
    rp.remoteSetupNeeded = true;
    Session session;
    session.start(rp);
    RemoteEngine *engine = session.engine;
    QTRY_VERIFY_WITH_TIMEOUT(engine->logged(QLatin1String("NOTE: REQUEST REMOTE SETUP")), 10000);
    QCOMPARE(engine->countPart(QLatin1String("STARTING ")), 0);

    RemoteSetupResult result;
    result.success = true;
    // Replaces the port of the channel: "host:1" becomes "tcp:host:4711" in the command to gdb.
    result.gdbServerPort = 4711;
    engine->notifyEngineRemoteSetupFinished(result);
    QTRY_VERIFY2_WITH_TIMEOUT(engine->state() == InferiorRunOk, qPrintable(engine->log()), 15000);
    QCOMPARE(engine->countSent("target remote tcp:host:4711"), 1);

    // Opening the temporary for writing creates the empty file, and the script sees it on its next
    // turn.
    QFile(go).open(QIODevice::WriteOnly);
    QTRY_COMPARE_WITH_TIMEOUT(engine->uploadState(), QProcess::NotRunning, 10000);
    QCOMPARE(engine->countPart(QLatin1String("STARTING ")), 1);
    QCOMPARE(engine->state(), InferiorRunOk);
    QVERIFY(session.finish());
}

// A script that serves the whole session (a server in the foreground) ends
// with the program's code: the session it set up goes on, no setup fails.
void tst_GdbRemote::startScriptEndsDuringSession()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString go = dir.filePath(QLatin1String("go"));
    const QString script = dir.filePath(QLatin1String("start-server"));
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A nonzero code on purpose: it would count as a failed setup if the session were not already
    // running.
    file.write("#!/bin/sh\nuntil [ -e \"" + go.toLocal8Bit() + "\" ]; do sleep 0.05; done\nexit 3\n");
    file.close();
    QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));

    SettingValue quick(AttemptQuickStart, false);
    DebuggerRunParameters rp = remoteParameters(m_fake);
    rp.executable = QLatin1String("/bin/true");
    rp.serverStartScript = script;
    rp.remoteChannel = QLatin1String("host:1");
    Session session;
    session.start(rp);
    RemoteEngine *engine = session.engine;
    // The "go" file does not exist yet, so the script is still running when the program reaches
    // this state.
    QTRY_VERIFY2_WITH_TIMEOUT(engine->state() == InferiorRunOk, qPrintable(engine->log()), 15000);

    QFile(go).open(QIODevice::WriteOnly);
    QTRY_COMPARE_WITH_TIMEOUT(engine->uploadState(), QProcess::NotRunning, 10000);
    QCOMPARE(engine->state(), InferiorRunOk);
    QVERIFY(!engine->logged(QLatin1String("ADAPTER START FAILED")));
    QVERIFY(!TestLib::visibleBox(QLatin1String("Adapter start failed")));
    QCOMPARE(engine->countPart(QLatin1String("SERVER START SCRIPT ENDED")), 1);
    QVERIFY(session.finish());
}

void tst_GdbRemote::remoteSetupFailed()
{
    DebuggerRunParameters rp = remoteParameters(m_fake);
    rp.remoteChannel = QLatin1String("host:1");
    rp.remoteSetupNeeded = true;
    Session session;
    session.start(rp);
    RemoteEngine *engine = session.engine;
    QTRY_VERIFY_WITH_TIMEOUT(engine->logged(QLatin1String("NOTE: REQUEST REMOTE SETUP")), 10000);

    RemoteSetupResult result;
    // success is left at its default. The tags in the reason let the comparison below show that
    // the box's text is the reason unchanged, character for character.
    result.reason = QLatin1String("<b>device</b> gone");
    engine->notifyEngineRemoteSetupFinished(result);
    QMessageBox *box = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((box = TestLib::visibleBox(QLatin1String("Adapter start failed"))),
                             10000);
    QCOMPARE(box->text(), result.reason);
    // The engine may be deleted while the failure is handled. The guard has to be tested first, as
    // the raw engine pointer would dangle by then; the count below is taken under the same
    // condition.
    QTRY_VERIFY_WITH_TIMEOUT(session.guard.isNull() || engine->state() == DebuggerFinished, 10000);
    if (session.guard)
        QCOMPARE(engine->countPart(QLatin1String("STARTING ")), 0);
}

int main(int argc, char **argv)
{
    tst_GdbRemote test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_gdbremote.moc"

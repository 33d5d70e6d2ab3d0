// How the gdb engine comes up: the engine chosen per start mode, the start-up
// commands as a fake gdb read them, the version, a missing gdb, a gdb without
// Python, the real gdb with our bridge, and the program's arguments.
#include <debugger/debuggeractions.h>
#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerrunparameters.h>
#include <debugger/debuggeritemmanager.h>
#include <debugger/gdb/gdbengine.h>
#include <debugger/gdb/gdbattachengine.h>
#include <debugger/gdb/gdbcoreengine.h>
#include <debugger/gdb/gdbplainengine.h>
#include <debugger/gdb/gdbremoteserverengine.h>
#include <debugger/gdb/gdbtermengine.h>

#include <utils/orbprocess.h>
#include <utils/savedaction.h>

#include <testlib/gdbrecordingengine.h>
#include <testlib/goldenfile.h>
#include <testlib/insidevortane.h>
#include <testlib/requiretool.h>
#include <testlib/messageboxes.h>
#include <testlib/messagelog.h>
#include <testlib/debuggersettingvalue.h>
#include <testlib/environmentvalue.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

using TestLib::visibleBox;
using TestLib::closeBoxes;
using TestLib::SettingValue;
using TestLib::EnvironmentValue;

// Only brings gdb up and hands over: the variants' own steps are not under
// test here. Records what the engine logs.
class StartupEngine : public GdbEngine
{
public:
    using GdbEngine::GdbEngine;
    using GdbEngine::handleVersionReply;
    using GdbEngine::prepareInferiorArguments;

    // One flat list keeps the order across channels, so a test can match a whole entry with
    // logged() or filter() for a part of one.
    QStringList messages; // "channel:text"

    // Arguments come first: when they cannot be prepared, gdb is not started at all.
    // setupFailures() relies on this when it checks that the "GDB STARTED" line is absent.
    void setupEngine() override
    {
        if (prepareInferiorArguments())
            startGdbProcess({});
    }
    void setupInferior() override
    {
        // The environment has to be sent before the set-up goes on, as the inferior gets it when
        // it is started. inferiorEnvironment() reads the resulting commands from the fake gdb's
        // log.
        applyInferiorEnvironment();
        continueInferiorSetup();
    }
    void runEngine() override { notifyEngineRunAndInferiorStopOk(); }
    void shutdownInferior() override { notifyInferiorShutdownOk(); }
    void shutdownEngine() override
    {
        // Cutting the signals first keeps the kill below from reaching the engine as a gdb that
        // ended by itself. The shutdown is reported only after the wait, which lasts at most five
        // seconds.
        gdbProcess().disconnect();
        gdbProcess().kill();
        gdbProcess().waitForFinished(5000);
        notifyEngineShutdownOk();
    }

    void showMessage(const QString &message, int channel = ChannelDebug,
                     int timeout = -1) const override
    {
        // The override must stay const to match the base class, yet it has to record. The cast is
        // well defined as long as no engine object is itself declared const.
        const_cast<StartupEngine *>(this)->messages
                << QString::number(channel) + QLatin1Char(':') + message;
        GdbEngine::showMessage(message, channel, timeout);
    }

    // Compares whole entries, not parts: the text must be complete, down to a trailing newline as
    // in the rows of versionReply_data(). For a prefix or a fragment, filter the messages list
    // instead.
    bool logged(const QString &text, int channel = ChannelDebug) const
    {
        return messages.contains(QString::number(channel) + QLatin1Char(':') + text);
    }
};

} // namespace

// Most tests fill a DebuggerRunParameters, let start() bring up a StartupEngine and then wait with
// QTRY macros, since gdb answers through the event loop. The others call a single engine function
// on an engine that was never started. Qt Test finds the private slots by name and runs a test
// once per row of its _data slot.
class tst_GdbStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void engineForStartMode_data();
    void engineForStartMode();
    void capabilities_data();
    void capabilities();
    void startupCommands_data();
    void startupCommands();
    void inferiorEnvironment_data();
    void inferiorEnvironment();
    void versionReply_data();
    void versionReply();
    void setupFailures_data();
    void setupFailures();
    void gdbWithoutPython();
    void reloadDropsStaleVariables();
    void realGdbStarts();
    void inferiorArguments_data();
    void inferiorArguments();

private:
    // A session over `engine`, started; the run control owns the engine.
    std::unique_ptr<DebuggerRunControl> start(StartupEngine *engine);

    // Path of the fake gdb, set once in initTestCase() and only read afterwards.
    QString m_fake;
};

void tst_GdbStartup::initTestCase()
{
    // Both variables would leak in from the developer's shell. gdb may contact the servers named
    // in the first, and the second overrides the debugger a test puts in its run parameters, as
    // gdbWithoutPython() shows.
    qunsetenv("DEBUGINFOD_URLS");
    qunsetenv("ORB_DEBUGGER_PATH");
    m_fake = QLatin1String(FAKEGDB);
    QVERIFY(QFileInfo(m_fake).isExecutable());
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("python3").isEmpty(), "python3");
}

// Runs after each row, also after a failed one. A box left open would otherwise be found by the
// next row, as both rows of setupFailures() look for the same title.
void tst_GdbStartup::cleanup()
{
    closeBoxes();
}

// Returns without waiting for gdb, so callers must poll for the state or message they need. Keep
// the result in a variable: dropping it destroys the run control and the engine with it, while the
// caller still holds a raw pointer.
std::unique_ptr<DebuggerRunControl> tst_GdbStartup::start(StartupEngine *engine)
{
    std::unique_ptr<DebuggerRunControl> runControl(new DebuggerRunControl(nullptr, engine));
    runControl->start();
    return runControl;
}

void tst_GdbStartup::engineForStartMode_data()
{
    QTest::addColumn<int>("startMode");
    QTest::addColumn<bool>("useTerminal");
    QTest::addColumn<QString>("kind"); // empty: none in this build

    QTest::newRow("external program") << int(StartExternalProgram) << false << "plain";
    QTest::newRow("project program") << int(StartProjectProgram) << false << "plain";
    // A crashed process is expected to get the plain variant, not the attach one, although its
    // start mode speaks of attaching.
    QTest::newRow("crashed external") << int(AttachCrashedExternal) << false << "plain";
    // Differs from the first row only in the terminal flag, so the flag alone must switch the
    // variant.
    QTest::newRow("terminal") << int(StartExternalProgram) << true << "terminal";
    QTest::newRow("attach") << int(AttachExternal) << false << "attach";
    QTest::newRow("core") << int(AttachCore) << false << "core";
    QTest::newRow("remote server") << int(AttachToRemoteServer) << false << "remote";
    QTest::newRow("remote process") << int(AttachToRemoteProcess) << false << "remote";
    QTest::newRow("start remote") << int(StartRemoteProcess) << false << "remote";
}

// The variant an engine is, by its class.
static QString engineKind(DebuggerEngine *engine)
{
    // The first matching class wins. A dynamic_cast also succeeds for derived classes, so a new
    // variant that derives from one of these has to be tested before its base.
    if (dynamic_cast<GdbCoreEngine *>(engine))
        return QLatin1String("core");
    if (dynamic_cast<GdbAttachEngine *>(engine))
        return QLatin1String("attach");
    if (dynamic_cast<GdbTermEngine *>(engine))
        return QLatin1String("terminal");
    if (dynamic_cast<GdbRemoteServerEngine *>(engine))
        return QLatin1String("remote");
    if (dynamic_cast<GdbPlainEngine *>(engine))
        return QLatin1String("plain");
    // An engine of an unknown class gives "other", which no row expects, so it fails the
    // comparison instead of passing for "no engine", which gives an empty string.
    return engine ? QLatin1String("other") : QString();
}

void tst_GdbStartup::engineForStartMode()
{
    QFETCH(int, startMode);
    QFETCH(bool, useTerminal);
    QFETCH(QString, kind);

    DebuggerRunParameters rp;
    rp.startMode = startMode;
    rp.useTerminal = useTerminal;
    QStringList errors;
    // The factory hands over a raw pointer, and the unique_ptr takes ownership so that a failing
    // check below does not leak the engine.
    std::unique_ptr<DebuggerEngine> engine(makeGdbEngine(rp, &errors));
    QCOMPARE(engineKind(engine.get()), kind);
    // Engine and error exclude each other: an engine comes with an empty list, a null result with
    // a single message that says why.
    if (engine) {
        QVERIFY(errors.isEmpty());
    } else {
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(QLatin1String("not available")),
                 qPrintable(errors.first()));
    }
}

void tst_GdbStartup::capabilities_data()
{
    QTest::addColumn<int>("startMode");
    QTest::addColumn<QString>("abi");
    QTest::addColumn<uint>("bit");
    QTest::addColumn<bool>("has");

    // The strings must be spelled the way Abi prints them, since capabilities() compares the
    // parsed value with the text again.
    const QString linux = QLatin1String("x86-linux-generic-elf-64bit");
    const QString mac = QLatin1String("x86-macos-generic-mach_o-64bit");
    QTest::newRow("snapshots") << int(StartExternalProgram) << linux << 0x2u << true;
    // Same bit as the row above with only the start mode changed; the next row changes only the
    // ABI. Each therefore shows that its one condition is enough to take the capability away.
    QTest::newRow("no snapshots of a core") << int(AttachCore) << linux << 0x2u << false;
    QTest::newRow("no snapshots on macOS") << int(StartExternalProgram) << mac << 0x2u << false;
    QTest::newRow("disassembler") << int(StartExternalProgram) << linux << 0x8u << true;
    QTest::newRow("reset") << int(StartExternalProgram) << linux << 0x10000000u << true;
    QTest::newRow("no module breakpoints") << int(StartExternalProgram) << linux << 0x800u << false;
    QTest::newRow("no watchers while running")
            << int(StartExternalProgram) << linux << 0x10000u << false;
    QTest::newRow("nothing above") << int(StartExternalProgram) << linux << 0x40000000u << false;
}

void tst_GdbStartup::capabilities()
{
    QFETCH(int, startMode);
    QFETCH(QString, abi);
    QFETCH(uint, bit);
    QFETCH(bool, has);

    DebuggerRunParameters rp;
    rp.startMode = startMode;
    rp.toolChainAbi = ProjectExplorer::Abi(abi);
    // Guards the rows that expect false: an ABI that failed to parse could make them pass for the
    // wrong reason.
    QCOMPARE(rp.toolChainAbi.toString(), abi);
    // The engine is only asked, never started, so no gdb and no run control are needed.
    StartupEngine engine(rp);
    QCOMPARE(engine.hasCapability(bit), has);
}

void tst_GdbStartup::startupCommands_data()
{
    QTest::addColumn<bool>("loadGdbInit");
    QTest::newRow("without gdbinit") << false;
    QTest::newRow("with gdbinit") << true;
}

// Runs a full start against the fake gdb, replaces what changes from run to run in its log and
// compares the rest with a golden file. Both rows use the same file, so loading gdbinit may change
// gdb's command line but not the commands sent afterwards.
void tst_GdbStartup::startupCommands()
{
    QFETCH(bool, loadGdbInit);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString log = dir.filePath(QLatin1String("gdb.log"));
    const QString debugInfo = dir.filePath(QLatin1String("debuginfo"));
    // The blank in the name is deliberate: it shows in the golden file how a path with a space is
    // passed on.
    const QString sources = dir.filePath(QLatin1String("source files"));
    QVERIFY(QDir().mkpath(debugInfo));
    QVERIFY(QDir().mkpath(sources));

    // The fake gdb inherits this variable and logs to the path it names, so it must be set before
    // start().
    EnvironmentValue logFile("FAKEGDB_LOG", log.toLocal8Bit());
    // From here on the settings that shape the start-up commands get fixed values, so that the log
    // does not depend on the defaults. A new setting that adds a command belongs here too.
    SettingValue init(LoadGdbInit, loadGdbInit);
    SettingValue quick(AttemptQuickStart, false);
    SettingValue multi(MultiInferior, false);
    SettingValue onAbort(BreakOnAbort, true);
    SettingValue onWarning(BreakOnWarning, false);
    SettingValue onFatal(BreakOnFatal, false);
    const QString extraFile = dir.filePath(QLatin1String("extra.py"));
    QFile extraDumpers(extraFile);
    QVERIFY(extraDumpers.open(QIODevice::WriteOnly));
    extraDumpers.close();
    SettingValue extra(ExtraDumperFile, extraFile);
    SettingValue custom(GdbCustomDumperCommands, QString::fromLatin1("set print pretty on\necho x"));
    SettingValue startup(GdbStartupCommands, QString::fromLatin1("set confirm off\nset pagination off"));

    DebuggerRunParameters rp;
    rp.startMode = StartExternalProgram;
    rp.executable = QLatin1String("/bin/true");
    rp.debuggerCommand = m_fake;
    rp.debugInfoLocation = debugInfo;
    // One directory exists and one does not. The missing one must not stop the start; it only
    // leaves the "directory does not exist" message checked below.
    rp.debugSourceLocation = QStringList({sources, dir.filePath(QLatin1String("missing"))});
    rp.sourcePathMap.insert(QLatin1String("/build/src"), QLatin1String("/home/me/src"));
    rp.sysRoot = QLatin1String("/opt/sysroot");
    rp.breakOnMain = true;
    // The empty line between the two commands is part of the test: the golden file fixes what
    // becomes of it.
    rp.setupCommands = "show args\n\necho done";
    auto engine = new StartupEngine(rp);
    auto runControl = start(engine);
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 15000);

    // value(0) gives an empty string when nothing matched, so a missing message fails the check
    // below instead of reading past the end of the list.
    const QString starting = engine->messages.filter(QLatin1String("STARTING ")).value(0);
    // With -n gdb skips its init files, so the option must be there just when the setting is off.
    QVERIFY2(starting.endsWith(loadGdbInit ? QLatin1String(" -i mi") : QLatin1String(" -i mi -n")),
             qPrintable(starting));
    QVERIFY(engine->logged(QLatin1String("GDB STARTED, INITIALIZING IT")));
    QVERIFY(engine->logged(QLatin1String("ENGINE SUCCESSFULLY STARTED")));
    QVERIFY(engine->logged(QLatin1String("# directory does not exist: ")
                                   + dir.filePath(QLatin1String("missing")),
                           ChannelInput));
    QCOMPARE(engine->gdbVersion(), 130100);

    // The stand-in logs what it reads on its own: the stop can come before
    // it has logged the last command of the start-up.
    QByteArray actual;
    // Each try reads the whole file again and leaves the content in actual. A log that cannot be
    // opened yet counts as not ready, not as a failure.
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 QFile file(log);
                                 if (!file.open(QIODevice::ReadOnly))
                                     return false;
                                 actual = file.readAll();
                                 return actual.contains("createSpecialBreakpoints");
                             })(),
                             15000);
    // The paths of this run, and the tokens, which the channel numbers.
    const QByteArray bridge = (DebuggerItemManager::helperFilesDirectory() + '/').toUtf8().toHex();
    // Both paths are looked for in hex, the form in which the commands carry them: "/a" would be
    // 2f61. The second is the Python directory next to the fake gdb's own binary.
    const QByteArray gdbPython =
        (QFileInfo(m_fake).path() + QLatin1String("/data-directory/python")).toUtf8().toHex();
    actual.replace(bridge, "<BRIDGE>");
    actual.replace(gdbPython, "<GDB-PYTHON>");
    actual.replace(dir.path().toLocal8Bit(), "<DIR>");
    QList<QByteArray> lines = actual.split('\n');
    // Edits each line in place. "12-gdb-set confirm off" becomes "<T>-gdb-set confirm off", and a
    // "token":12 inside a command becomes "token":<T>. A line without leading digits gets no <T>,
    // so the golden file still tells whether a command was sent with a token.
    for (QByteArray &line : lines) {
        int digits = 0;
        // The size test has to come first, as a line may be empty or all digits. The cast matters
        // because isdigit() is undefined for negative values, which bytes above 127 can be in a
        // plain char.
        while (digits < line.size() && isdigit(uchar(line.at(digits))))
            ++digits;
        if (digits)
            line = "<T>" + line.mid(digits);
        line = QString::fromUtf8(line)
                   .replace(QRegularExpression(QLatin1String("\"token\":\\d+")),
                            QLatin1String("\"token\":<T>"))
                   .toUtf8();
    }
    TESTLIB_COMPARE_GOLDEN(lines.join('\n'),
                           QLatin1String(SOURCE_DIR "/startup.expected"));

    // Stopping is asynchronous too. The run control has to live until the engine has finished.
    runControl->stop();
    QTRY_VERIFY_WITH_TIMEOUT(engine->state() == DebuggerFinished, 10000);
}

void tst_GdbStartup::inferiorEnvironment_data()
{
    QTest::addColumn<bool>("given");
    QTest::addColumn<QList<QByteArray>>("commands");

    QTest::newRow("none given") << false << QList<QByteArray>();
    // A value with a blank goes out as it is, without quotes. Setting uses the MI command,
    // removing uses the console command.
    QTest::newRow("changed") << true
                             << QList<QByteArray>({"-gdb-set environment VORTANE_TEST_VAR=a b",
                                                   "unset environment PATH"});
}

// The engine gets a complete environment but must send only the differences from the system's: one
// variable added, one removed, two commands. With no environment given it must send none.
void tst_GdbStartup::inferiorEnvironment()
{
    QFETCH(bool, given);
    QFETCH(QList<QByteArray>, commands);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString log = dir.filePath(QLatin1String("gdb.log"));
    EnvironmentValue logFile("FAKEGDB_LOG", log.toLocal8Bit());
    DebuggerRunParameters rp;
    rp.startMode = StartExternalProgram;
    rp.executable = QLatin1String("/bin/true");
    rp.debuggerCommand = m_fake;
    if (given) {
        rp.environment = Utils::Environment::systemEnvironment();
        // If PATH were not set to begin with, removing it would be no change and the expected
        // "unset" command could not appear.
        QVERIFY(rp.environment.hasKey(QLatin1String("PATH")));
        rp.environment.set(QLatin1String("VORTANE_TEST_VAR"), QLatin1String("a b"));
        rp.environment.unset(QLatin1String("PATH"));
    }
    auto engine = new StartupEngine(rp);
    auto runControl = start(engine);
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 15000);

    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QList<QByteArray> sent;
    for (const QByteArray &line : file.readAll().split('\n')) {
        int digits = 0;
        while (digits < line.size() && isdigit(uchar(line.at(digits))))
            ++digits;
        // Drops the token, so "7unset environment PATH" is compared as "unset environment PATH".
        const QByteArray command = line.mid(digits);
        if (command.startsWith("-gdb-set environment") || command.startsWith("unset environment"))
            sent << command;
    }
    // Both sides are sorted because only the set of changes matters here, not the order in which
    // they are sent.
    std::sort(sent.begin(), sent.end());
    std::sort(commands.begin(), commands.end());
    QCOMPARE(sent, commands);

    runControl->stop();
    QTRY_VERIFY_WITH_TIMEOUT(engine->state() == DebuggerFinished, 10000);
}

void tst_GdbStartup::versionReply_data()
{
    QTest::addColumn<QByteArray>("console");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("line");

    // The version is major * 10000 + minor * 100 + patch, with an absent patch counted as zero:
    // 13.1 gives 130000 + 100 = 130100, and 7.3.0 gives 70000 + 300 = 70300.
    QTest::newRow("13.1") << QByteArray("GNU gdb (GDB) 13.1\n") << 130100
                          << QString::fromLatin1("SUPPORTED GDB VERSION GNU gdb (GDB) 13.1\n");
    QTest::newRow("7.3.0") << QByteArray("GNU gdb (GDB) 7.3.0\n") << 70300
                           << QString::fromLatin1("SUPPORTED GDB VERSION GNU gdb (GDB) 7.3.0\n");
    // Together with the row above this pins the limit: 70300 is still supported, 70200 is not. An
    // unsupported version is stored all the same.
    QTest::newRow("7.2") << QByteArray("GNU gdb (GDB) 7.2\n") << 70200
                         << QString::fromLatin1("UNSUPPORTED GDB VERSION GNU gdb (GDB) 7.2\n");
}

void tst_GdbStartup::versionReply()
{
    QFETCH(QByteArray, console);
    QFETCH(int, version);
    QFETCH(QString, line);

    DebuggerRunParameters rp;
    StartupEngine engine(rp);
    DebuggerResponse response;
    // The reply carries a good version text but an error class, so the first check proves that the
    // class is looked at and not just the text.
    response.resultClass = ResultError;
    response.consoleStreamOutput = console;
    engine.handleVersionReply(response);
    QCOMPARE(engine.gdbVersion(), 100); // only a done reply counts

    response.resultClass = ResultDone;
    engine.handleVersionReply(response);
    QCOMPARE(engine.gdbVersion(), version);
    QVERIFY2(engine.logged(line), qPrintable(engine.messages.join('\n')));
}

void tst_GdbStartup::setupFailures_data()
{
    QTest::addColumn<QString>("debugger");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("buttons");

    // The format named in the text is the ABI that setupFailures() puts into the run parameters;
    // change both together.
    QTest::newRow("no gdb") << QString() << QString()
                            << QString::fromLatin1("There is no GDB binary available for binaries "
                                                   "in format \"x86-linux-generic-elf-64bit\"")
                            << 2; // OK and the way to the settings
    // The debugger is the working fake gdb, which leaves the open quote as the only reason to
    // fail.
    QTest::newRow("unbalanced quote")
            << QString::fromLatin1(FAKEGDB) << QString::fromLatin1("a 'b")
            << QString::fromLatin1("The program's arguments have unbalanced quotes.") << 1;
}

void tst_GdbStartup::setupFailures()
{
    QFETCH(QString, debugger);
    QFETCH(QString, arguments);
    QFETCH(QString, text);
    QFETCH(int, buttons);

    DebuggerRunParameters rp;
    rp.startMode = StartExternalProgram;
    rp.executable = QLatin1String("/bin/true");
    rp.debuggerCommand = debugger;
    rp.processArgs = arguments;
    rp.toolChainAbi = ProjectExplorer::Abi(QLatin1String("x86-linux-generic-elf-64bit"));
    auto engine = new StartupEngine(rp);
    // The run control may delete the engine once the start has failed. The QPointer then turns
    // null, where the raw pointer would dangle.
    QPointer<StartupEngine> guard(engine);
    QList<DebuggerState> states;
    // Connected before start(), or the states passed during the call would be missed. The list is
    // declared ahead of the run control and so outlives it, which keeps the reference valid for
    // signals sent while the engine is torn down.
    connect(engine, &DebuggerEngine::stateChanged, this,
            [&states](DebuggerState state) { states << state; });
    auto runControl = start(engine);
    QTRY_VERIFY_WITH_TIMEOUT(engine->logged(QLatin1String("ADAPTER START FAILED")), 5000);
    QVERIFY(!engine->logged(QLatin1String("GDB STARTED, INITIALIZING IT")));

    QMessageBox *box = nullptr;
    QTRY_VERIFY((box = visibleBox(QLatin1String("Adapter start failed"))));
    QCOMPARE(box->text(), text);
    // Plain text keeps characters such as < or & in the message from being read as markup.
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QVERIFY(!box->isModal());
    QCOMPARE(box->buttons().size(), buttons);
    // The null test must stand first: the engine's state may only be read while the engine exists.
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull() || engine->state() == DebuggerFinished, 10000);
    QVERIFY(states.contains(EngineSetupFailed));
}

void tst_GdbStartup::gdbWithoutPython()
{
    // Makes the fake gdb behave like a build without Python, so gdb itself starts and the failure
    // comes only from what it answers.
    EnvironmentValue mode("FAKEGDB_MODE", "nopython");
    // The variable wins over the session's debugger.
    EnvironmentValue path("ORB_DEBUGGER_PATH", m_fake.toLocal8Bit());
    DebuggerRunParameters rp;
    rp.startMode = StartExternalProgram;
    rp.executable = QLatin1String("/bin/true");
    // This path cannot be started. Getting as far as the Python message therefore proves that the
    // variable above was used instead.
    rp.debuggerCommand = QLatin1String("/nonexistent/gdb");
    auto engine = new StartupEngine(rp);
    QPointer<StartupEngine> guard(engine);
    QList<DebuggerState> states;
    connect(engine, &DebuggerEngine::stateChanged, this,
            [&states](DebuggerState state) { states << state; });
    auto runControl = start(engine);
    QTRY_VERIFY_WITH_TIMEOUT(states.contains(EngineSetupFailed), 10000);
    QVERIFY(!engine->logged(QLatin1String("ENGINE SUCCESSFULLY STARTED")));

    const QString first = QLatin1String("The selected build of GDB does not support Python scripting.");
    const QString second = QLatin1String("It cannot be used in Vortane.");
    QVERIFY2(engine->logged(first + ' ' + second, ChannelStatusBar),
             qPrintable(engine->messages.join('\n')));
    QMessageBox *box = nullptr;
    QTRY_VERIFY((box = visibleBox(QLatin1String("Execution Error"))));
    // The box is searched for each sentence by itself, so the text between them is left open,
    // while the status bar message must join them with one blank.
    QVERIFY(box->text().contains(first));
    QVERIFY(box->text().contains(second));
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull() || engine->state() == DebuggerFinished, 10000);
}

// A reload of the type dumpers asks for the variables again; an answer to
// the request before it describes the old dumpers and is dropped.
void tst_GdbStartup::reloadDropsStaleVariables()
{
    TestLib::MessageLog log;
    // Needs no gdb: the engine keeps the commands it sends in a list, and the test plays gdb's
    // part by feeding it an answer.
    TestLib::GdbRecordingEngine engine;
    QVERIFY(engine.startSink());
    engine.setState(InferiorStopOk, true);
    bool staleDelivered = false;
    engine.runCommand(DebuggerCommand("fetchVariables", ScriptCall | DroppableResult | LocalsUpdate,
                                      [&](const DebuggerResponse &) { staleDelivered = true; }));
    const int stale = TestLib::GdbRecordingEngine::tokenOf(engine.sent.last());
    // Emptied so that the count below covers the reload's own commands only.
    engine.sent.clear();

    engine.reloadDebuggingHelpers();
    // No pending command refused the barrier.
    QVERIFY2(!log.softAssertions().contains("good"), qPrintable(log.softAssertions().join('\n')));
    const QByteArrayList sent = engine.commands();
    // The order matters as well as the number: the variables have to be asked for after the
    // dumpers are reloaded, or they would again be shown by the old ones.
    QCOMPARE(sent.size(), 2);
    QVERIFY2(sent.at(0).startsWith("python theDumper.reloadDumpers("), sent.at(0).constData());
    QVERIFY2(sent.at(1).startsWith("python theDumper.fetchVariables("), sent.at(1).constData());
    // The reload raises the barrier above all tokens given out before it. If the old request had
    // token 5, the barrier is at least 6, and the late "5^done" must not reach the callback.
    QVERIFY(stale < engine.tokenBarrier());
    engine.handleResponse(QByteArray::number(stale) + "^done");
    QVERIFY(!staleDelivered);
    // Both answers to the reload's own commands still count.
    QVERIFY(engine.tokenOfCommand("python theDumper.reloadDumpers(") >= engine.tokenBarrier());
    QVERIFY(engine.tokenOfCommand("python theDumper.fetchVariables(") >= engine.tokenBarrier());
}

void tst_GdbStartup::realGdbStarts()
{
    const QString gdb = QStandardPaths::findExecutable(QLatin1String("gdb"));
    VORTANE_REQUIRE_TOOL(!gdb.isEmpty(), "gdb");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString extraFile = dir.filePath(QLatin1String("mydumpers.py"));
    QFile extraDumpers(extraFile);
    QVERIFY(extraDumpers.open(QIODevice::WriteOnly));
    // The name shows how the bridge maps dumpers to types: qdump__ is cut off and the double
    // underscore becomes "::", so this one must be listed as My::Type below.
    extraDumpers.write("def qdump__My__Type(d, value):\n    pass\n");
    extraDumpers.close();
    SettingValue extra(ExtraDumperFile, extraFile);
    const QString sources = dir.filePath(QLatin1String("my sources"));
    QVERIFY(QDir().mkpath(sources));

    DebuggerRunParameters rp;
    rp.startMode = StartExternalProgram;
    rp.executable = QLatin1String(VORTANE_GDB_BASIC);
    rp.debuggerCommand = gdb;
    rp.debugSourceLocation = QStringList(sources);
    auto engine = new StartupEngine(rp);
    QPointer<StartupEngine> guard(engine);
    auto runControl = start(engine);
    QTRY_VERIFY_WITH_TIMEOUT(engine->logged(QLatin1String("ENGINE SUCCESSFULLY STARTED")), 15000);
    // The test is tied to gdb 13.1; with another gdb installed this number has to follow.
    QCOMPARE(engine->gdbVersion(), 130100);
    QVERIFY(engine->messages.filter(QLatin1String("UNEXPECTED STATE")).isEmpty());
    // gdb took every start-up command.
    QVERIFY2(engine->messages.filter(QRegularExpression(QLatin1String("^2:\\d*\\^error"))).isEmpty(),
             qPrintable(engine->messages.join('\n')));
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 15000);

    // What the engine's other parts read of the bridge.
    struct Call
    {
        DebuggerCommand command;
        ResultClass resultClass;
        QByteArray member; // of the console text read as a tuple
    };
    DebuggerCommand stack("fetchStack", ScriptCall);
    stack.arg("limit", 20);
    DebuggerCommand special("createSpecialBreakpoints", ScriptCall);
    special.arg("breakonabort", true);
    special.arg("breakonwarning", true);
    special.arg("breakonfatal", false);
    DebuggerCommand variables("fetchVariables", ScriptCall);
    variables.arg("partial", 0);
    // Each entry gives a command, the result class expected and, if the output is to be parsed,
    // the list it must contain. "show directories" must stay first and "reloadDumpers" last,
    // because the checks after the loop pick those answers by position.
    const QList<Call> calls = {
        {DebuggerCommand("show directories"), ResultDone, QByteArray()},
        {DebuggerCommand("threadnames 3"), ResultDone, "threadnames"},
        {DebuggerCommand("importPlainDumpers on"), ResultDone, QByteArray()},
        {DebuggerCommand("importPlainDumpers off"), ResultDone, QByteArray()},
        {DebuggerCommand("importPlainDumpers maybe"), ResultError, QByteArray()},
        {stack, ResultDone, "frames"},
        {special, ResultDone, QByteArray()},
        {variables, ResultDone, "data"},
        {DebuggerCommand("reloadDumpers", ScriptCall), ResultDone, "dumpers"},
    };
    QList<DebuggerResponse> responses;
    for (Call call : calls) {
        // The loop variable is a copy, so the callback can be set although the table is const.
        // Answers are matched to calls by index, which relies on gdb answering in the order of
        // sending.
        call.command.callback = [&responses](const DebuggerResponse &r) { responses << r; };
        engine->runCommand(call.command);
    }
    QTRY_COMPARE_WITH_TIMEOUT(responses.size(), calls.size(), 10000);
    for (int i = 0; i < calls.size(); ++i) {
        const QByteArray what = calls.at(i).command.function;
        QVERIFY2(responses.at(i).resultClass == calls.at(i).resultClass,
                 what + ": " + responses.at(i).toString());
        if (calls.at(i).member.isEmpty())
            continue;
        // The bridge prints its result to the console, so the data is in the console text and not
        // in the result record.
        GdbMi all;
        all.parseTextAsTuple(responses.at(i).consoleStreamOutput);
        QVERIFY2(all[calls.at(i).member.constData()].type() == GdbMi::List,
                 what + ": " + responses.at(i).consoleStreamOutput);
    }
    // One directory, blank and all.
    QVERIFY2(responses.first().consoleStreamOutput.contains(": " + sources.toLocal8Bit() + ':'),
             responses.first().consoleStreamOutput.constData());
    // The user's module stays loaded across a reload.
    QVERIFY2(responses.last().consoleStreamOutput.contains("{type=\"My::Type\"}"),
             responses.last().consoleStreamOutput.constData());

    // gdb sends no "^exit" for exitGdb: the process just ends.
    QProcess &process = engine->gdbProcess();
    // Only the engine's handler for the end of the process is cut, so it does not react before the
    // test has read the exit state. Output still reaches the engine. QOverload picks the signal,
    // since finished() is overloaded in Qt 5.
    disconnect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), engine,
               nullptr);
    engine->runCommand(DebuggerCommand("exitGdb", ScriptCall | ExpectsExit));
    QTRY_COMPARE_WITH_TIMEOUT(process.state(), QProcess::NotRunning, 10000);
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);

    runControl->stop();
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull() || engine->state() == DebuggerFinished, 10000);
}

void tst_GdbStartup::inferiorArguments_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QStringList>("argv");

    // The single quotes make the substitution plain text, so the third argument is the literal
    // $(touch X).
    QTest::newRow("quotes and a command substitution")
            << QString::fromLatin1("a \"b c\" '$(touch X)'")
            << QStringList({"a", "b c", "$(touch X)"});
    // In the shell's reading, "\\" in double quotes is one backslash, and 'it'\''s' joins three
    // pieces into it's.
    QTest::newRow("backslashes and a semicolon")
            << QString::fromLatin1("'x;touch X' \"\\\\\" 'it'\\''s'")
            << QStringList({"x;touch X", "\\", "it's"});
    QTest::newRow("none") << QString() << QStringList();
}

// gdb hands the arguments to /bin/sh; a shell must see exactly them.
void tst_GdbStartup::inferiorArguments()
{
    QFETCH(QString, arguments);
    QFETCH(QStringList, argv);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    DebuggerRunParameters rp;
    rp.processArgs = arguments;
    rp.workingDirectory = dir.path();
    StartupEngine engine(rp);
    // Rewrites the arguments inside the engine's own run parameters, so the result is read back
    // through runParameters() and not from rp.
    QVERIFY(engine.prepareInferiorArguments());

    QProcess listing;
    // The shell runs in the temporary directory, so a "touch X" that escaped its quotes would
    // leave the file there for the last check to find.
    listing.setWorkingDirectory(dir.path());
    // "set --" makes the arguments the shell's positional parameters, the "--" keeping a leading
    // dash from being taken as an option. The loop then prints one per line in brackets.
    listing.start(QLatin1String("/bin/sh"),
                  {QLatin1String("-c"),
                   QLatin1String("set -- ") + engine.runParameters().processArgs
                       + QLatin1String("; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done")});
    QVERIFY(listing.waitForFinished(5000));
    QStringList seen;
    for (const QByteArray &line : listing.readAllStandardOutput().split('\n')) {
        // Strips the brackets: "[b c]" has five characters, so mid(1, 3) gives "b c". An empty
        // argument would arrive as "[]" and be kept; only the piece after the last newline is
        // skipped.
        if (!line.isEmpty())
            seen << QString::fromUtf8(line.mid(1, line.size() - 2));
    }
    QCOMPARE(seen, argv);
    QVERIFY(!QFileInfo::exists(dir.filePath(QLatin1String("X"))));
}

int main(int argc, char **argv)
{
    tst_GdbStartup test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_gdbstartup.moc"

// The attach and terminal variants of the gdb engine: refused process ids,
// the replies to "attach" in either variant, the stub's end, and whole
// sessions with real gdb on the sleeper, attached by id or started by the
// terminal stub.
#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerrunparameters.h>
#include <debugger/gdb/gdbattachengine.h>
#include <debugger/gdb/gdbengine.h>
#include <debugger/gdb/gdbtermengine.h>

#include <projectexplorer/abi.h>
#include <projectexplorer/devicesupport/desktopdevice.h>
#include <utils/consoleprocess.h>

#include <testlib/enginesession.h>
#include <testlib/gdbrecordingengine.h>
#include <testlib/insidevortane.h>
#include <testlib/messageboxes.h>
#include <testlib/requiretool.h>

#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

#include <signal.h>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

using TestLib::visibleBox;
using TestLib::closeBoxes;
using TestLib::GdbRecordingEngine;

QStringList lastLog; // of the latest engine, printed when a test fails

// A variant as sessions make it, recording what it logs and sends.
template <class Variant>
class Recording : public Variant
{
public:
    using Variant::Variant;

    QStringList messages; // "channel:text"
    QList<QByteArray> sent;

    void showMessage(const QString &message, int channel = ChannelDebug,
                     int timeout = -1) const override
    {
        const QString line = QString::number(channel) + QLatin1Char(':') + message;
        const_cast<Recording *>(this)->messages << line;
        lastLog << line;
        Variant::showMessage(message, channel, timeout);
    }

    bool logged(const QString &line) const { return messages.contains(line); }

    bool loggedPart(const QString &part) const
    {
        return std::any_of(messages.cbegin(), messages.cend(),
                           [&part](const QString &m) { return m.contains(part); });
    }

    QString log() const { return messages.mid(messages.size() - 20).join(QLatin1Char('\n')); }

    bool sentCommand(const QByteArray &command) const
    {
        return std::any_of(sent.cbegin(), sent.cend(), [&command](const QByteArray &line) {
            return GdbRecordingEngine::withoutToken(line) == command;
        });
    }

    int tokenOf(const QByteArray &prefix) const
    {
        for (int i = sent.size() - 1; i >= 0; --i) {
            if (GdbRecordingEngine::withoutToken(sent.at(i)).startsWith(prefix))
                return GdbRecordingEngine::tokenOf(sent.at(i));
        }
        return 0;
    }

    // Takes the lines when no gdb runs: the channel writes only to a process.
    bool startSink()
    {
        this->gdbProcess().start(QLatin1String("cat"), QStringList());
        return this->gdbProcess().waitForStarted(10000);
    }

protected:
    void writeRawToGdb(const QByteArray &data) override
    {
        sent << data;
        Variant::writeRawToGdb(data);
    }
};

using AttachEngine = Recording<GdbAttachEngine>;
using TermEngine = Recording<GdbTermEngine>;

DebuggerRunParameters sessionParameters(DebuggerStartMode mode)
{
    DebuggerRunParameters rp;
    rp.startMode = mode;
    rp.environment = Utils::Environment::systemEnvironment();
    rp.toolChainAbi = ProjectExplorer::Abi::hostAbi();
    rp.device = ProjectExplorer::IDevice::ConstPtr(new ProjectExplorer::DesktopDevice);
    return rp;
}

QString realGdb()
{
    return QStandardPaths::findExecutable(QLatin1String("gdb"));
}

QByteArray procFile(qint64 pid, const char *name)
{
    QFile file(QString::fromLatin1("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The run state letter and the parent of a process; 0 when it is gone.
char processState(qint64 pid, qint64 *parent = nullptr)
{
    const QByteArray stat = procFile(pid, "stat");
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    if (parent)
        *parent = fields.value(1).toLongLong();
    const QByteArray state = fields.value(0);
    return state.isEmpty() ? 0 : state.at(0);
}

const QString ptraceOther = QLatin1String(
        "ptrace: Operation not permitted.\n\n"
        "Could not attach to the process. Make sure no other debugger traces this process.\n"
        "If your uid matches the uid\n"
        "of the target process, check the settings of\n"
        "/proc/sys/kernel/yama/ptrace_scope\n"
        "For more details, see /etc/sysctl.d/10-ptrace.conf\n");

} // namespace

class tst_GdbAttach : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void variantsForStartModes();
    void refusedPid_data();
    void refusedPid();
    void attachReply_data();
    void attachReply();
    void stubStopped_data();
    void stubStopped();
    void stubCannotStart();
    void attachToSleeper();
    void continueAfterAttach();
    void terminalSession_data();
    void terminalSession();

private:
    template <class Engine>
    using Session = TestLib::EngineSession<Engine>;
};

void tst_GdbAttach::initTestCase()
{
    qunsetenv("DEBUGINFOD_URLS");
    qunsetenv("ORB_DEBUGGER_PATH");
}

void tst_GdbAttach::init()
{
    // No display: the stub runs without a terminal window.
    Utils::ConsoleProcess::setTerminalEmulator(QLatin1String("/usr/bin/env"));
    Utils::ConsoleProcess::setStubPath(QLatin1String(PROCESS_STUB));
}

void tst_GdbAttach::cleanup()
{
    if (QTest::currentTestFailed())
        qDebug().noquote() << lastLog.mid(lastLog.size() - 60).join(QLatin1Char('\n'));
    lastLog.clear();
    closeBoxes();
    Utils::ConsoleProcess::setTerminalEmulator(QString());
    Utils::ConsoleProcess::setStubPath(QString());
}

void tst_GdbAttach::variantsForStartModes()
{
    DebuggerRunParameters rp = sessionParameters(AttachExternal);
    std::unique_ptr<DebuggerEngine> attach(makeGdbEngine(rp));
    QVERIFY(qobject_cast<GdbAttachEngine *>(attach.get()));

    rp = sessionParameters(StartExternalProgram);
    rp.useTerminal = true;
    std::unique_ptr<DebuggerEngine> terminal(makeGdbEngine(rp));
    QVERIFY(qobject_cast<GdbTermEngine *>(terminal.get()));
}

void tst_GdbAttach::refusedPid_data()
{
    QTest::addColumn<qint64>("pid");
    QTest::addColumn<QString>("message");

    QTest::newRow("none") << qint64(-1)
                          << "Cannot attach to process -1: the process id is not valid.";
    QTest::newRow("zero") << qint64(0) << "Cannot attach to process 0: the process id is not valid.";
    const qint64 own = QCoreApplication::applicationPid();
    QTest::newRow("the IDE itself")
            << own << QString::fromLatin1("Cannot attach to process %1: it is the IDE itself.").arg(own);
}

// Refused before gdb runs: a gdb that cannot start would say so instead.
void tst_GdbAttach::refusedPid()
{
    QFETCH(qint64, pid);
    QFETCH(QString, message);

    DebuggerRunParameters rp = sessionParameters(AttachExternal);
    rp.attachPID = pid;
    rp.debuggerCommand = QLatin1String("/nonexistent/gdb");
    Session<AttachEngine> session;
    session.start(rp);
    QMessageBox *box = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((box = visibleBox(QLatin1String("Adapter start failed"))), 10000);
    QCOMPARE(box->text(), message);
    QCOMPARE(session.engine->gdbProcess().state(), QProcess::NotRunning);
    QVERIFY(!session.engine->sentCommand("attach " + QByteArray::number(pid)));
    QTRY_VERIFY_WITH_TIMEOUT(session.finished(), 10000);
}

void tst_GdbAttach::attachReply_data()
{
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("continueAfterAttach");
    QTest::addColumn<bool>("windows");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("endState"); // -1: not looked at
    QTest::addColumn<QStringList>("lines"); // "channel:text"
    QTest::addColumn<bool>("continued");
    QTest::addColumn<QString>("box");

    const QByteArray ptrace = "^error,msg=\"ptrace: Operation not permitted.\"";
    const QByteArray noProcess = "^error,msg=\"No such process.\"";
    const QString ill = QLatin1String("7:NOTE: ENGINE ILL ******");

    QTest::newRow("attach done")
            << false << int(EngineRunRequested) << false << false << QByteArray("^done")
            << int(InferiorRunOk)
            << QStringList{"7:INFERIOR ATTACHED", "12:Attached to running application"}
            << false << QString();
    QTest::newRow("attach reply after the stop")
            << false << int(InferiorStopOk) << false << false << QByteArray("^done")
            << int(InferiorStopOk) << QStringList{"7:INFERIOR ATTACHED"} << false << QString();
    QTest::newRow("attach reply after the stop, continue after attach")
            << false << int(InferiorStopOk) << true << false << QByteArray("^done")
            << int(InferiorRunRequested) << QStringList{"7:INFERIOR ATTACHED"} << true << QString();
    QTest::newRow("attach refused by ptrace")
            << false << int(EngineRunRequested) << false << false << ptrace << -1
            << QStringList{"12:Failed to attach to application: " + ptraceOther, ill}
            << false << QString::fromLatin1("Debugger Error");
    QTest::newRow("attach fails")
            << false << int(EngineRunRequested) << false << false << noProcess << -1
            << QStringList{"12:Failed to attach to application: No such process.", ill}
            << false << QString();

    QTest::newRow("terminal done")
            << true << int(EngineRunRequested) << false << false << QByteArray("^done")
            << int(EngineRunRequested) << QStringList{"7:INFERIOR ATTACHED AND RUNNING"}
            << false << QString();
    // Nothing to resume off Windows: the warning, and the run goes on.
    QTest::newRow("terminal done, Windows program")
            << true << int(EngineRunRequested) << false << true << QByteArray("^done")
            << int(InferiorRunRequested)
            << QStringList{"3:Inferior attached, unable to resume thread 0: "} << true << QString();
    QTest::newRow("terminal refused by ptrace")
            << true << int(EngineRunRequested) << false << false << ptrace << -1
            << QStringList{"7:" + ptraceOther, "7:NOTE: ENGINE RUN FAILED"} << false << QString();
    QTest::newRow("terminal attach fails")
            << true << int(EngineRunRequested) << false << false << noProcess << -1
            << QStringList{"7:No such process.", ill} << false << QString();
    QTest::newRow("terminal unexpected reply class")
            << true << int(EngineRunRequested) << false << false << QByteArray("^connected") << -1
            << QStringList{"7:Invalid response 3", ill} << false << QString();
}

// The variant's own "attach" and gdb's reply to it, in the state the reply
// finds the engine in (a stop record may have come first).
void tst_GdbAttach::attachReply()
{
    QFETCH(bool, terminal);
    QFETCH(int, state);
    QFETCH(bool, continueAfterAttach);
    QFETCH(bool, windows);
    QFETCH(QByteArray, reply);
    QFETCH(int, endState);
    QFETCH(QStringList, lines);
    QFETCH(bool, continued);
    QFETCH(QString, box);

    DebuggerRunParameters rp = sessionParameters(terminal ? StartExternalProgram : AttachExternal);
    rp.attachPID = 4242;
    rp.continueAfterAttach = continueAfterAttach;
    if (windows) {
        rp.toolChainAbi = ProjectExplorer::Abi(ProjectExplorer::Abi::X86Architecture,
                                               ProjectExplorer::Abi::WindowsOS,
                                               ProjectExplorer::Abi::WindowsMSysFlavor,
                                               ProjectExplorer::Abi::PEFormat, 64);
    }
    std::unique_ptr<AttachEngine> attach;
    std::unique_ptr<TermEngine> term;
    GdbEngine *engine = nullptr;
    if (terminal)
        engine = (term = std::make_unique<TermEngine>(rp)).get();
    else
        engine = (attach = std::make_unique<AttachEngine>(rp)).get();
    QVERIFY(terminal ? term->startSink() : attach->startSink());

    engine->setState(EngineRunRequested, true);
    static_cast<DebuggerEngine *>(engine)->runEngine();
    const int token = terminal ? term->tokenOf("attach ") : attach->tokenOf("attach ");
    QVERIFY(token > 0);
    if (!terminal)
        QVERIFY(attach->sentCommand("attach 4242"));
    if (state != EngineRunRequested)
        engine->setState(DebuggerState(state), true);
    engine->handleResponse(QByteArray::number(token) + reply);

    if (endState != -1)
        QCOMPARE(int(engine->state()), endState);
    for (const QString &line : lines) {
        QVERIFY2(terminal ? term->logged(line) : attach->logged(line),
                 qPrintable(terminal ? term->log() : attach->log()));
    }
    QCOMPARE(terminal ? term->sentCommand("-exec-continue") : attach->sentCommand("-exec-continue"),
             continued);
    QMessageBox *shown = visibleBox(QLatin1String("Debugger Error"));
    QCOMPARE(shown != nullptr, !box.isEmpty());
    if (shown) {
        QCOMPARE(shown->text(), ptraceOther);
        QCOMPARE(shown->textFormat(), Qt::PlainText);
    }
}

void tst_GdbAttach::stubStopped_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("expected");

    QTest::newRow("engine shut-down") << int(EngineShutdownRequested) << true;
    QTest::newRow("finished") << int(DebuggerFinished) << true;
    QTest::newRow("program running") << int(InferiorRunOk) << false;
}

// Only a stub that ends outside a shut-down makes the engine unusable.
void tst_GdbAttach::stubStopped()
{
    QFETCH(int, state);
    QFETCH(bool, expected);

    TermEngine engine(sessionParameters(StartExternalProgram));
    QVERIFY(engine.startSink());
    engine.setState(DebuggerState(state), true);
    QList<DebuggerState> states;
    connect(&engine, &DebuggerEngine::stateChanged, this,
            [&states](DebuggerState s) { states << s; });
    QVERIFY(QMetaObject::invokeMethod(&engine, "handleStubStopped"));
    if (expected) {
        QVERIFY(engine.logged(QLatin1String("7:STUB EXITED EXPECTEDLY")));
        QVERIFY(!engine.logged(QLatin1String("7:STUB EXITED")));
        QVERIFY(!engine.loggedPart(QLatin1String("ENGINE ILL")));
        QVERIFY(states.isEmpty());
        QCOMPARE(int(engine.state()), state);
    } else {
        QVERIFY(engine.logged(QLatin1String("7:STUB EXITED")));
        QVERIFY(engine.logged(QLatin1String("7:NOTE: ENGINE ILL ******")));
    }
}

// The stub's reason in its own box; setup fails without a second one.
void tst_GdbAttach::stubCannotStart()
{
    Utils::ConsoleProcess::setTerminalEmulator(QLatin1String("/nonexistent/<b>terminal</b> -e"));
    DebuggerRunParameters rp = sessionParameters(StartExternalProgram);
    rp.useTerminal = true;
    rp.executable = QLatin1String(VORTANE_GDB_SLEEPER);
    rp.debuggerCommand = QLatin1String("/nonexistent/gdb");
    Session<TermEngine> session;
    session.start(rp);
    QMessageBox *box = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((box = visibleBox(QLatin1String("Debugger Error"))), 10000);
    QVERIFY2(box->text().contains(QLatin1String("/nonexistent/<b>terminal</b>")),
             qPrintable(box->text()));
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QTRY_VERIFY_WITH_TIMEOUT(session.finished(), 10000);
    QVERIFY(!visibleBox(QLatin1String("Adapter start failed")));
    QCOMPARE(session.engine ? session.engine->gdbProcess().state() : QProcess::NotRunning,
             QProcess::NotRunning);
}

// Attach, stop, read a variable of the program, detach: it runs on.
void tst_GdbAttach::attachToSleeper()
{
    const QString gdb = realGdb();
    VORTANE_REQUIRE_TOOL(!gdb.isEmpty(), "gdb");
    QProcess sleeper;
    sleeper.start(QLatin1String(VORTANE_GDB_SLEEPER), QStringList());
    QVERIFY(sleeper.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(sleeper.canReadLine(), 10000);
    const qint64 pid = sleeper.processId();

    DebuggerRunParameters rp = sessionParameters(AttachExternal);
    rp.attachPID = pid;
    rp.debuggerCommand = gdb;
    Session<AttachEngine> session;
    session.start(rp);
    AttachEngine *engine = session.engine;
    QTRY_VERIFY2_WITH_TIMEOUT(session.finished() || engine->state() == InferiorStopOk,
                              qPrintable(engine->log()), 15000);
    if (engine->loggedPart(QLatin1String("ptrace: Operation not permitted.")))
        QFAIL("ptrace does not let gdb attach to a process here (container restriction?)");
    QCOMPARE(engine->state(), InferiorStopOk);
    QVERIFY(engine->sentCommand("attach " + QByteArray::number(pid)));
    QVERIFY(engine->logged(QString::fromLatin1("12:Attached to process %1.").arg(pid)));
    QVERIFY(engine->logged(QLatin1String("7:INFERIOR ATTACHED")));
    QVERIFY(QByteArray("tT").contains(processState(pid)));

    QByteArray counter;
    engine->runCommand(DebuggerCommand("-data-evaluate-expression counter", NoGdbCommandFlags,
                                       [&counter](const DebuggerResponse &r) {
        counter = r.resultClass == ResultDone ? r.data["value"].data() : QByteArray("error");
    }));
    QTRY_VERIFY_WITH_TIMEOUT(!counter.isEmpty(), 10000);
    bool isNumber = false;
    QVERIFY2(counter.toLongLong(&isNumber) >= 0 && isNumber, counter.constData());

    engine->detachDebugger();
    QTRY_VERIFY2_WITH_TIMEOUT(session.finished(), qPrintable(engine->log()), 15000);
    session.runControl.reset();
    QCOMPARE(sleeper.state(), QProcess::Running);
    QTRY_VERIFY_WITH_TIMEOUT(!QByteArray("tT").contains(processState(pid)), 5000);
    sleeper.kill();
    sleeper.waitForFinished(5000);
}

// gdb answers "attach" before it reports the stop: the program goes on from
// that stop.
void tst_GdbAttach::continueAfterAttach()
{
    const QString gdb = realGdb();
    VORTANE_REQUIRE_TOOL(!gdb.isEmpty(), "gdb");
    QProcess sleeper;
    sleeper.start(QLatin1String(VORTANE_GDB_SLEEPER), QStringList());
    QVERIFY(sleeper.waitForStarted(10000));
    const qint64 pid = sleeper.processId();

    DebuggerRunParameters rp = sessionParameters(AttachExternal);
    rp.attachPID = pid;
    rp.debuggerCommand = gdb;
    rp.continueAfterAttach = true;
    Session<AttachEngine> session;
    session.start(rp);
    AttachEngine *engine = session.engine;
    QTRY_VERIFY2_WITH_TIMEOUT(session.finished() || (engine->sentCommand("-exec-continue")
                                                      && engine->state() == InferiorRunOk),
                              qPrintable(engine->log()), 15000);
    QCOMPARE(engine->state(), InferiorRunOk);
    QTRY_VERIFY_WITH_TIMEOUT(!QByteArray("tT").contains(processState(pid)), 5000);
    session.finish();
    QVERIFY(session.finished());
    sleeper.kill();
    sleeper.waitForFinished(5000);
}

void tst_GdbAttach::terminalSession_data()
{
    QTest::addColumn<QString>("stub");
    QTest::addColumn<bool>("threadReported");

    QTest::newRow("process stub") << QString::fromLatin1(PROCESS_STUB) << true;
    QTest::newRow("no main thread") << QString::fromLatin1(NOTHREAD_STUB) << false;
}

// The stub starts the program, gdb attaches and lets it run; a stub that
// then ends makes the engine unusable.
void tst_GdbAttach::terminalSession()
{
    QFETCH(QString, stub);
    QFETCH(bool, threadReported);
    const QString gdb = realGdb();
    VORTANE_REQUIRE_TOOL(!gdb.isEmpty(), "gdb");
    Utils::ConsoleProcess::setStubPath(stub);

    DebuggerRunParameters rp = sessionParameters(StartExternalProgram);
    rp.useTerminal = true;
    rp.executable = QLatin1String(VORTANE_GDB_SLEEPER);
    rp.debuggerCommand = gdb;
    Session<TermEngine> session;
    session.start(rp);
    TermEngine *engine = session.engine;
    QTRY_VERIFY2_WITH_TIMEOUT(session.finished() || engine->state() == InferiorRunOk,
                              qPrintable(engine->log()), 15000);
    if (engine->loggedPart(QLatin1String("ptrace: Operation not permitted.")))
        QFAIL("ptrace does not let gdb attach to a process here (container restriction?)");
    QCOMPARE(engine->state(), InferiorRunOk);
    const qint64 pid = engine->inferiorPid();
    QVERIFY(pid > 0);
    const QString going = QString::fromLatin1("8:Going to attach to %1").arg(pid);
    QVERIFY2(engine->logged(threadReported ? going + QString::fromLatin1(" (%1)").arg(pid) : going),
             qPrintable(engine->log()));
    QVERIFY(engine->sentCommand("attach " + QByteArray::number(pid)));
    QVERIFY(engine->logged(QLatin1String("7:INFERIOR ATTACHED AND RUNNING")));

    // The stub was told to hold the program back for the debugger.
    qint64 stubPid = 0;
    QVERIFY(processState(pid, &stubPid));
    const QList<QByteArray> stubArguments = procFile(stubPid, "cmdline").split('\0');
    QCOMPARE(stubArguments.value(0), QFile::encodeName(stub));
    QCOMPARE(stubArguments.value(1), QByteArray("debug"));

    // The session ends, whether the stub's end or gdb's report of the
    // program comes first; the texts of the stub's end are stubStopped's.
    ::kill(pid_t(stubPid), SIGKILL);
    QTRY_VERIFY2_WITH_TIMEOUT(session.finished(), qPrintable(engine->log()), 15000);
}

int main(int argc, char **argv)
{
    tst_GdbAttach test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_gdbattach.moc"

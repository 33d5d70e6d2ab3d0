// The CDB engine's stop handling, execution commands and reply handlers:
// stop reports handed to an engine in a chosen state, and whole sessions
// over the fake CDB for stepping, interrupting and shutting down.

#include <debugger/breakhandler.h>
#include <debugger/cdb/cdbengine.h>
#include <debugger/contextdata.h>
#include <debugger/debuggeractions.h>
#include <debugger/debuggerprotocol.h>
#include <debugger/stackhandler.h>
#include <debugger/threadshandler.h>
#include <debugger/watchhandler.h>
#include <debugger/watchitem.h>

#include <core/editormanager/editormanager.h>
#include <utils/savedaction.h>

#include <testlib/cdbsession.h>
#include <testlib/insidevortane.h>
#include <testlib/messageboxes.h>
#include <testlib/messagelog.h>

#include <QFile>
#include <QRegularExpression>
#include <QSharedPointer>
#include <QTemporaryDir>
#include <QtTest>

using namespace Debugger;
using namespace Debugger::Internal;
using CdbTest::FakeCdbSession;
using CdbTest::RecordingCdb;
using CdbTest::sessionParameters;

namespace {

using Lines = QList<QByteArray>;

// The recording engine on a breakpoint model of the test's own, counting
// the reloads the stop handling asks for.
class StopsCdb : public RecordingCdb
{
public:
    explicit StopsCdb(const DebuggerRunParameters &rp) : RecordingCdb(rp) {}

    BreakHandler *breakHandler() const override { return const_cast<BreakHandler *>(&handler); }
    void reloadFullStack() override { ++fullStackReloads; }
    // A frame without source opens the disassembler, whose own requests
    // are not the stop handling's.
    void fetchDisassembler(DisassemblerAgent *) override {}

    BreakHandler handler;
    int fullStackReloads = 0;
};

enum BreakpointKind {
    NoBreakpoint,
    PlainBreakpoint,
    Tracepoint,
    ConditionalBreakpoint,
    DataAtAddress,
    DataAtExpression,
    OtherEnginesBreakpoint,
    DisabledBreakpoint
};

struct Stops
{
    explicit Stops(DebuggerState state = InferiorRunOk, bool is64Bit = false)
        : engine(parameters(is64Bit))
    {
        engine.feed({"<orbelincdbext>|E|-1|0|session_accessible|1"});
        // Operating by source line, the WOW64 question settled.
        engine.applyInstructionMode(false);
        engine.handleWow64ModuleReply(DebuggerResponse(), GdbMi());
        engine.setState(state, true);
        engine.written.clear();
        engine.messages.clear();
    }

    static DebuggerRunParameters parameters(bool is64Bit)
    {
        DebuggerRunParameters rp = sessionParameters(AttachExternal);
        using ProjectExplorer::Abi;
        rp.toolChainAbi = Abi(Abi::X86Architecture, Abi::WindowsOS, Abi::WindowsMsvc2015Flavor,
                              Abi::PEFormat, is64Bit ? 64 : 32);
        return rp;
    }

    // Report texts name the breakpoint's CDB number "%n" and that of its
    // second location "%l", messages its id "%i".
    Breakpoint addBreakpoint(BreakpointKind kind, const QByteArray &condition = QByteArray())
    {
        BreakpointParameters params(kind == DataAtAddress      ? WatchpointAtAddress
                                    : kind == DataAtExpression ? WatchpointAtExpression
                                                               : BreakpointByFunction);
        params.functionName = QLatin1String("foo");
        params.address = 0x1000;
        params.expression = QLatin1String("x");
        params.enabled = kind != DisabledBreakpoint;
        engine.handler.appendBreakpoint(params);
        const Breakpoint bp = engine.handler.allBreakpoints().last();
        if (kind != OtherEnginesBreakpoint)
            bp.setEngine(&engine);
        BreakpointResponse response;
        response.assignParameters(params);
        response.id = BreakpointResponseId(bp.id().majorPart());
        cdbNumber = QByteArray::number(100000 + bp.id().majorPart() * 100);
        idText = bp.id().toString();
        response.message = QLatin1String("hit foo");
        response.tracepoint = kind == Tracepoint;
        response.condition = condition;
        bp.setResponse(response);
        return bp;
    }

    QByteArray named(QByteArray text) const
    {
        return text.replace("%n", cdbNumber)
            .replace("%l", QByteArray::number(cdbNumber.toInt() + 2));
    }
    QString named(QString text) const { return text.replace(QLatin1String("%i"), idText); }
    QStringList named(QStringList texts) const
    {
        for (QString &text : texts)
            text = named(text);
        return texts;
    }

    void stop(const QByteArray &report, bool conditionChecked = false)
    {
        GdbMi mi;
        mi.parseTextAsTuple(named(report));
        engine.handleStopReport(mi, conditionChecked);
    }

    // The token of the last command sent with one.
    int lastToken() const
    {
        static const QRegularExpression token(QLatin1String("-t (\\d+)|<token>(\\d+)<"));
        for (int i = engine.written.size() - 1; i >= 0; --i) {
            const QRegularExpressionMatch m = token.match(QString::fromLatin1(engine.written.at(i)));
            if (m.hasMatch())
                return (m.captured(1) + m.captured(2)).toInt();
        }
        return -1;
    }

    void nativeReply(const QByteArray &text)
    {
        const QByteArray token = QByteArray::number(lastToken());
        engine.feed({"<token>" + token + '<'});
        engine.feed(text.split('\n'));
        engine.feed({"<token>" + token + '>'});
    }

    void extensionReply(char type, const QByteArray &what, const QByteArray &payload)
    {
        engine.feed({"<orbelincdbext>|" + QByteArray(1, type) + '|'
                     + QByteArray::number(lastToken()) + "|0|" + what + '|' + payload});
    }

    StopsCdb engine;
    QByteArray cdbNumber = "100900";
    QString idText;
};

bool breakpointNumbersMapped()
{
    GdbMi number;
    number.setData("100100");
    return breakpointIdFromCdbNumber(number) == BreakpointModelId(1);
}

using CdbTest::writeScenario;

// A break-in whose result the test gives.
class HeldSignalOperation : public ProjectExplorer::DeviceProcessSignalOperation
{
public:
    void killProcess(const QString &) override {}
    void killProcess(qint64) override {}
    void interruptProcess(const QString &) override {}
    void interruptProcess(qint64) override { ++interruptions; }
    void fail(const QString &message) { emit finished(message); }

    int interruptions = 0;
};

class HeldBreakInDevice : public ProjectExplorer::DesktopDevice
{
public:
    ProjectExplorer::DeviceProcessSignalOperation::Ptr signalOperation() const override
    {
        return operation;
    }

    QSharedPointer<HeldSignalOperation> operation{new HeldSignalOperation};
};

// The execution commands among the lines CDB read.
Lines resumingCommands(const Lines &received)
{
    Lines commands;
    for (const QByteArray &line : received) {
        if (line == "g" || line == "t" || line == "p" || line == "gu")
            commands << line;
    }
    return commands;
}

} // namespace

Q_DECLARE_METATYPE(BreakpointKind)

class tst_CdbStops : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void classify_data();
    void classify();
    void handleStop_data();
    void handleStop();
    void conditionValue_data();
    void conditionValue();
    void wow64Probe_data();
    void wow64Probe();
    void mapSourceFile_data();
    void mapSourceFile();
    void executionCommands_data();
    void executionCommands();
    void jumpToLine_data();
    void jumpToLine();
    void localsReply_data();
    void localsReply();
    void failedBreakIn();
    void failedSpecialBreakIn_data();
    void failedSpecialBreakIn();

    void stepInto_data();
    void stepInto();
    void interruptTwice();
    void stopDuringShutdown();

private:
    // Sources the editors show; they outlive every editor opened on them.
    QString sourceFile(const QString &name);
    QTemporaryDir m_sources;
};

void tst_CdbStops::initTestCase()
{
    QVERIFY(m_sources.isValid());
}

void tst_CdbStops::cleanup()
{
    TestLib::closeBoxes();
    Core::EditorManager::closeAllEditors(false);
}

QString tst_CdbStops::sourceFile(const QString &name)
{
    const QString path = m_sources.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("int a;\n") <= 0)
        return QString();
    return path;
}

void tst_CdbStops::classify_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<BreakpointKind>("breakpoint");
    QTest::addColumn<QByteArray>("condition");
    QTest::addColumn<bool>("conditionChecked");
    QTest::addColumn<int>("state");
    QTest::addColumn<unsigned>("actions");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("box");
    QTest::addColumn<Lines>("written");

    const int running = InferiorRunOk;
    const QByteArray hit = "reason=\"breakpoint\",breakpointId=\"%n\",threadId=\"3\"";
    const unsigned shown = StopShowStatus | StopNotify;

    QTest::newRow("no reason") << QByteArray("threadId=\"1\"") << NoBreakpoint << QByteArray()
                               << false << running << unsigned(StopLogError | StopNotify)
                               << "Malformed stop response received." << QString() << Lines();
    QTest::newRow("already stopped")
        << hit << NoBreakpoint << QByteArray() << false << int(InferiorStopOk)
        << unsigned(StopLogMessage) << "Ignored stop notification from function call (breakpoint)."
        << QString() << Lines();
    QTest::newRow("no such breakpoint")
        << QByteArray("reason=\"breakpoint\",breakpointId=\"100900\",threadId=\"3\"")
        << NoBreakpoint << QByteArray() << false << running << shown
        << "Stopped at internal breakpoint 0 in thread 3." << QString() << Lines();
    QTest::newRow("one-shot of run to line")
        << QByteArray("reason=\"breakpoint\",breakpointId=\"3\",threadId=\"3\"") << NoBreakpoint
        << QByteArray() << false << running << shown
        << "Stopped at internal breakpoint 0 in thread 3." << QString() << Lines();
    QTest::newRow("breakpoint") << hit << PlainBreakpoint << QByteArray() << false << running
                                << shown << "Stopped at breakpoint %i (%i) in thread 3." << QString()
                                << Lines();
    QTest::newRow("another engine's")
        << hit << OtherEnginesBreakpoint << QByteArray() << false << running << shown
        << "Stopped at internal breakpoint 0 in thread 3." << QString() << Lines();
    QTest::newRow("tracepoint") << hit << Tracepoint << QByteArray() << false << running
                                << unsigned(StopLogMessage | StopAutoContinue)
                                << "Trace point %i (%i) in thread 3 triggered." << QString()
                                << Lines();
    QTest::newRow("tracepoint with condition")
        << hit << Tracepoint << QByteArray("i == 1") << false << running
        << unsigned(StopLogMessage | StopAutoContinue)
        << "Trace point %i (%i) in thread 3 triggered." << QString() << Lines();
    const QString check = QLatin1String("Conditional breakpoint %i (%i) in thread 3 triggered, "
                                        "examining expression \"%1\".");
    QTest::newRow("condition with blanks")
        << hit << ConditionalBreakpoint << QByteArray("i == 1") << false << running
        << unsigned(StopLogMessage) << check.arg("i == 1") << QString()
        << Lines{"expression -t 0 \"i == 1\"\n"};
    QTest::newRow("condition of one word")
        << hit << ConditionalBreakpoint << QByteArray("i==1") << false << running
        << unsigned(StopLogMessage) << check.arg("i==1") << QString()
        << Lines{"expression -t 0 i==1\n"};
    QTest::newRow("condition quoted already")
        << hit << ConditionalBreakpoint << QByteArray("\"s == t\"") << false << running
        << unsigned(StopLogMessage) << check.arg("\"s == t\"") << QString()
        << Lines{"expression -t 0 \"s == t\"\n"};
    QTest::newRow("condition holding quotes")
        << hit << ConditionalBreakpoint << QByteArray("s == \"a b\"") << false << running
        << unsigned(StopLogMessage) << check.arg("s == \"a b\"") << QString()
        << Lines{"expression -t 0 \"s == \\\"a b\\\"\"\n"};
    QTest::newRow("condition holding a line feed")
        << hit << ConditionalBreakpoint << QByteArray("i\n.kill") << false << running
        << unsigned(StopLogMessage | StopAutoContinue) << check.arg("i\n.kill") << QString() << Lines();
    QTest::newRow("condition checked")
        << hit << ConditionalBreakpoint << QByteArray("i == 1") << true << running << shown
        << "Stopped at breakpoint %i (%i) in thread 3." << QString() << Lines();
    QTest::newRow("data at address")
        << hit << DataAtAddress << QByteArray() << false << running << shown
        << "Data breakpoint %i (%i) at 0x1000 in thread 3 triggered." << QString() << Lines();
    QTest::newRow("data at expression")
        << hit << DataAtExpression << QByteArray() << false << running << shown
        << "Data breakpoint %i (%i) at x in thread 3 triggered." << QString() << Lines();
    // A location n.m of an ambiguous breakpoint is breakpoint n to the model.
    const QByteArray atLocation = "reason=\"breakpoint\",breakpointId=\"%l\",threadId=\"3\"";
    QTest::newRow("location") << atLocation << PlainBreakpoint << QByteArray() << false << running
                              << shown << "Stopped at breakpoint %i (%i) in thread 3."
                              << QString() << Lines();
    QTest::newRow("location with condition")
        << atLocation << ConditionalBreakpoint << QByteArray("i == 1") << false << running
        << unsigned(StopLogMessage) << check.arg("i == 1") << QString()
        << Lines{"expression -t 0 \"i == 1\"\n"};
    // CDB has not heard of the disabling yet: the user wants no stop there.
    const QString disabled = QLatin1String("Disabled breakpoint %i (%i) in thread 3 triggered, "
                                           "continuing.");
    QTest::newRow("disabled") << hit << DisabledBreakpoint << QByteArray() << false << running
                              << unsigned(StopLogMessage | StopAutoContinue) << disabled
                              << QString() << Lines();
    QTest::newRow("location of a disabled breakpoint")
        << atLocation << DisabledBreakpoint << QByteArray("i == 1") << false << running
        << unsigned(StopLogMessage | StopAutoContinue) << disabled << QString() << Lines();

    auto exception = [](quint32 code, const QByteArray &function = QByteArray()) {
        QByteArray report = "reason=\"exception\",threadId=\"2\",firstChance=\"1\","
                            "exceptionAddress=\"4198400\",exceptionCode=\""
                            + QByteArray::number(code) + '"';
        if (!function.isEmpty())
            report += ",exceptionFunction=\"" + function + '"';
        return report;
    };
    QTest::newRow("thread name") << exception(0x406d1388) << NoBreakpoint << QByteArray() << false
                                 << running << unsigned(StopNotify) << QString() << QString()
                                 << Lines();
    QTest::newRow("wow64 breakpoint") << exception(0x4000001f) << NoBreakpoint << QByteArray()
                                      << false << running << unsigned(StopNotify) << QString()
                                      << QString() << Lines();
    QTest::newRow("control break")
        << exception(0x40010005) << NoBreakpoint << QByteArray() << false << running
        << unsigned(shown | StopSwitchToMainThread) << "Interrupted." << QString() << Lines();
    QTest::newRow("break-in")
        << exception(0x80000003, "ntdll!DbgBreakPoint") << NoBreakpoint << QByteArray() << false
        << running << unsigned(shown | StopSwitchToMainThread) << "Interrupted." << QString()
        << Lines();
    QTest::newRow("breakpoint instruction in the program")
        << exception(0x80000003, "app!main") << NoBreakpoint << QByteArray() << false << running
        << shown << "Interrupted." << QString() << Lines();
    QTest::newRow("single step") << exception(0x80000004) << NoBreakpoint << QByteArray() << false
                                 << running << shown << "Interrupted." << QString() << Lines();
    const QString violation = QLatin1String(
        "\nException at 0x401000, code: 0xc0000005: read access violation at: 0x0, flags=0x0 "
        "(first chance)");
    QTest::newRow("access violation")
        << exception(0xc0000005, "app!main") + ",exceptionInformation0=\"0\","
                                               "exceptionInformation1=\"0\""
        << NoBreakpoint << QByteArray() << false << running
        << unsigned(shown | StopExceptionBox) << violation
        << "Stopped in thread 2 by: " + violation + '.' << Lines();
    QTest::newRow("other reason") << QByteArray("reason=\"step\",threadId=\"0\"") << NoBreakpoint
                                  << QByteArray() << false << running << shown
                                  << "Stopped: \"step\"." << QString() << Lines();
}

void tst_CdbStops::classify()
{
    QFETCH(QByteArray, report);
    QFETCH(BreakpointKind, breakpoint);
    QFETCH(QByteArray, condition);
    QFETCH(bool, conditionChecked);
    QFETCH(int, state);
    QFETCH(unsigned, actions);
    QFETCH(QString, message);
    QFETCH(QString, box);
    QFETCH(Lines, written);

    if (breakpoint != NoBreakpoint && !breakpointNumbersMapped())
        QSKIP("CDB breakpoint numbers are not read back yet");
    const TestLib::MessageLog log;
    Stops s{DebuggerState(state)};
    if (breakpoint != NoBreakpoint)
        s.addBreakpoint(breakpoint, condition);
    GdbMi mi;
    mi.parseTextAsTuple(s.named(report));
    QString text;
    QString boxText;
    QCOMPARE(s.engine.classifyStopReport(mi, conditionChecked, &text, &boxText), actions);
    QCOMPARE(text, s.named(message));
    QCOMPARE(boxText, box);
    QCOMPARE(s.engine.written, written);
    // Only a command the channel refuses asserts: no stop at a breakpoint may.
    QCOMPARE(log.softAssertions(), condition.contains('\n') ? QStringList{"isSingleLine(text)"}
                                                             : QStringList());
    // The breakpoint's message, each time its stop is looked at.
    const bool ours = breakpoint != NoBreakpoint && breakpoint != OtherEnginesBreakpoint
                      && breakpoint != DisabledBreakpoint;
    QCOMPARE(s.engine.logged(ChannelAppOutput, QLatin1String("hit foo\n")), ours);
    QCOMPARE(s.engine.logged(ChannelMisc, QLatin1String("hit foo")), ours);
}

void tst_CdbStops::handleStop_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<BreakpointKind>("breakpoint");
    QTest::addColumn<Lines>("written");
    QTest::addColumn<QStringList>("logged");   // "channel:text", among others
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("frames");           // in the stack model; -1: left alone
    QTest::addColumn<int>("currentThread");
    QTest::addColumn<QString>("box");

    const QByteArray frames = ",stack=[{function=\"app!main\",address=\"401000\"},"
                              "{function=\"app!start\",address=\"401100\"}]";
    const QByteArray threads = ",threads={current-thread-id=\"4\",threads=[{id=\"0\"},{id=\"4\"}]}";

    QTest::newRow("tracepoint")
        << QByteArray("reason=\"breakpoint\",breakpointId=\"%n\",threadId=\"3\"") + frames
        << Tracepoint << Lines{"g\n"}
        << QStringList{"9:hit foo\n", "8:hit foo", "8:Trace point %i (%i) in thread 3 triggered."}
        << int(InferiorRunOk) << -1 << -1 << QString();
    QTest::newRow("location of a disabled breakpoint")
        << QByteArray("reason=\"breakpoint\",breakpointId=\"%l\",threadId=\"3\"") + frames
        << DisabledBreakpoint << Lines{"g\n"}
        << QStringList{"8:Disabled breakpoint %i (%i) in thread 3 triggered, continuing."}
        << int(InferiorRunOk) << -1 << -1 << QString();
    QTest::newRow("break-in")
        << QByteArray("reason=\"exception\",exceptionCode=\"2147483651\","
                      "exceptionFunction=\"ntdll!DbgBreakPoint\",threadId=\"4\"")
               + frames + threads
        << NoBreakpoint << Lines{"~0 s\n"}
        << QStringList{"12:Interrupted.", "8:Switching to main thread..."} << int(InferiorStopOk)
        << -1 << 0 << QString();
    QTest::newRow("access violation")
        << QByteArray("reason=\"exception\",exceptionCode=\"3221225477\",threadId=\"4\","
                      "firstChance=\"0\",exceptionInformation0=\"1\",exceptionInformation1=\"16\"")
               + frames + threads
        << NoBreakpoint << Lines()
        << QStringList{"12:\nException at 0x0, code: 0xc0000005: write access violation at: 0x10, "
                       "flags=0x0"}
        << int(InferiorStopOk) << 2 << 4
        << "<p>The inferior stopped because it triggered an exception.<p>Stopped in thread 4 by: "
           "\nException at 0x0, code: 0xc0000005: write access violation at: 0x10, flags=0x0."
        ;
    QTest::newRow("thread name, silent")
        << QByteArray("reason=\"exception\",exceptionCode=\"1080890248\",threadId=\"4\"") + frames
               + threads
        << NoBreakpoint << Lines() << QStringList() << int(InferiorStopOk) << 2 << 4 << QString();
    QTest::newRow("no stack, no threads")
        << QByteArray("reason=\"step\",stackerror=\"no frames\",threaderror=\"no threads\"")
        << NoBreakpoint << Lines() << QStringList{"4:no frames", "4:no threads"}
        << int(InferiorStopOk) << -1 << -1 << QString();
    QTest::newRow("empty stack") << QByteArray("reason=\"step\",stack=[]") << NoBreakpoint
                                 << Lines() << QStringList() << int(InferiorStopOk) << 0 << -1
                                 << QString();
}

// What one stop report makes the engine send, log and show.
void tst_CdbStops::handleStop()
{
    QFETCH(QByteArray, report);
    QFETCH(BreakpointKind, breakpoint);
    QFETCH(Lines, written);
    QFETCH(QStringList, logged);
    QFETCH(int, state);
    QFETCH(int, frames);
    QFETCH(int, currentThread);
    QFETCH(QString, box);

    if (breakpoint != NoBreakpoint && !breakpointNumbersMapped())
        QSKIP("CDB breakpoint numbers are not read back yet");
    Stops s;
    if (breakpoint != NoBreakpoint)
        s.addBreakpoint(breakpoint);
    // Left from an earlier stop: must be replaced.
    s.engine.stackHandler()->setFrames({StackFrame(), StackFrame(), StackFrame()});
    ThreadData old;
    old.id = ThreadId(9);
    s.engine.threadsHandler()->updateThread(old);
    s.stop(report);

    QCOMPARE(s.engine.written, written);
    for (const QString &line : s.named(logged)) {
        if (line.startsWith(QLatin1String("12:")))
            QVERIFY2(s.engine.loggedPart(line.mid(3)), qPrintable(s.engine.log()));
        else
            QVERIFY2(s.engine.messages.contains(line), qPrintable(s.engine.log()));
    }
    QCOMPARE(stateName(s.engine.state()), stateName(state));
    QCOMPARE(s.engine.stackHandler()->stackSize(), frames < 0 ? 3 : frames);
    QCOMPARE(s.engine.fullStackReloads, written.contains("~0 s\n") ? 1 : 0);
    if (currentThread >= 0)
        QCOMPARE(s.engine.threadsHandler()->currentThread().raw(), qint64(currentThread));
    if (frames > 0)
        QCOMPARE(s.engine.stackHandler()->currentIndex(), 0);
    QMessageBox *shown = TestLib::visibleBox(QLatin1String("Exception Triggered"));
    QCOMPARE(shown ? shown->text() : QString(), box);
}

void tst_CdbStops::conditionValue_data()
{
    QTest::addColumn<QByteArray>("reply"); // type and payload
    QTest::addColumn<QStringList>("logged");
    QTest::addColumn<Lines>("written");
    QTest::addColumn<int>("state");

    QTest::newRow("false") << QByteArray("R0")
                           << QStringList{"8:Value 0 obtained from evaluating the condition of "
                                          "breakpoint %i, continuing."}
                           << Lines{"g\n"} << int(InferiorRunOk);
    QTest::newRow("true") << QByteArray("R3")
                          << QStringList{"8:Value 3 obtained from evaluating the condition of "
                                         "breakpoint %i, stopping.",
                                         "12:Stopped at breakpoint %i (%i) in thread 3."}
                          << Lines() << int(InferiorStopOk);
    // A pointer or 64-bit value as the condition: true however wide.
    QTest::newRow("beyond int") << QByteArray("R4294967296")
                                << QStringList{"8:Value 4294967296 obtained from evaluating the "
                                               "condition of breakpoint %i, stopping."}
                                << Lines() << int(InferiorStopOk);
    QTest::newRow("64-bit pointer") << QByteArray("R140737488355328")
                                    << QStringList{"8:Value 140737488355328 obtained from "
                                                   "evaluating the condition of breakpoint %i, "
                                                   "stopping."}
                                    << Lines() << int(InferiorStopOk);
    QTest::newRow("not a number") << QByteArray("Rtrue")
                                  << QStringList{"8:Value 0 obtained from evaluating the "
                                                 "condition of breakpoint %i, continuing."}
                                  << Lines{"g\n"} << int(InferiorRunOk);
    QTest::newRow("error") << QByteArray("NSymbol \"i\" not found.")
                           << QStringList{"4:Symbol \"i\" not found.",
                                          "8:Value 0 obtained from evaluating the condition of "
                                          "breakpoint %i, continuing."}
                           << Lines{"g\n"} << int(InferiorRunOk);
}

// The stop waits for the condition; a true one stops with the stop
// classified again, the breakpoint's message shown a second time.
void tst_CdbStops::conditionValue()
{
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, logged);
    QFETCH(Lines, written);
    QFETCH(int, state);

    if (!breakpointNumbersMapped())
        QSKIP("CDB breakpoint numbers are not read back yet");
    Stops s;
    s.addBreakpoint(ConditionalBreakpoint, "i == 1");
    s.stop("reason=\"breakpoint\",breakpointId=\"%n\",threadId=\"3\"");
    QCOMPARE(s.engine.written, Lines{"expression -t 0 \"i == 1\"\n"});
    QCOMPARE(s.engine.state(), InferiorRunOk);
    s.extensionReply(reply.at(0), "expression", reply.mid(1));
    QCOMPARE(s.engine.written.mid(1), written);
    for (const QString &line : s.named(logged))
        QVERIFY2(s.engine.messages.contains(line), qPrintable(s.engine.log()));
    QCOMPARE(stateName(s.engine.state()), stateName(state));
    QCOMPARE(s.engine.messages.count(QLatin1String("8:hit foo")), state == InferiorStopOk ? 2 : 1);
}

void tst_CdbStops::wow64Probe_data()
{
    QTest::addColumn<QByteArray>("modules"); // the reply of "lm m wow64"
    QTest::addColumn<int>("wowState");
    QTest::addColumn<int>("frames");

    QTest::newRow("no wow64") << QByteArray("start    end        module name") << 1 << 1;
    QTest::newRow("wow64") << QByteArray("start    end        module name\n"
                                         "77c90000 77cd8000   wow64      (deferred)")
                           << 0 << 0;
}

// The first stop with frames asks whether the program runs under WOW64
// before its stack is used.
void tst_CdbStops::wow64Probe()
{
    QFETCH(QByteArray, modules);
    QFETCH(int, wowState);
    QFETCH(int, frames);

    StopsCdb engine(Stops::parameters(true));
    engine.feed({"<orbelincdbext>|E|-1|0|session_accessible|1"});
    engine.applyInstructionMode(false);
    engine.setState(InferiorStopRequested, true);
    engine.written.clear();
    QCOMPARE(engine.wowStackState(), 0);
    GdbMi report;
    report.parseTextAsTuple("reason=\"step\",stack=[{function=\"app!main\",address=\"401000\"}]");
    engine.handleStopReport(report, false);
    QVERIFY(engine.logged(ChannelMisc, QLatin1String("Checking for wow64 subsystem...")));
    QCOMPARE(engine.written,
             Lines{".echo \"<token>0<\"\nlm m wow64\n.echo \"<token>0>\"\n"});
    QCOMPARE(engine.state(), InferiorStopOk);
    QCOMPARE(engine.stackHandler()->stackSize(), 0);

    engine.feed({"<token>0<"});
    engine.feed(modules.split('\n'));
    engine.feed({"<token>0>"});
    QCOMPARE(engine.wowStackState(), wowState);
    QCOMPARE(engine.stackHandler()->stackSize(), frames);
    if (wowState == 0)
        QCOMPARE(engine.written.value(1), QByteArray(".echo \"<token>1<\"\nk\n.echo \"<token>1>\"\n"));
    else
        QCOMPARE(engine.written.size(), 1);
}

void tst_CdbStops::mapSourceFile_data()
{
    QTest::addColumn<QString>("reported"); // %1: a folder holding "a.cpp"
    QTest::addColumn<bool>("mapped");      // "c:/build" -> the folder
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("exists");

    QTest::newRow("existing") << "%1/a.cpp" << false << "%1/a.cpp" << true;
    QTest::newRow("existing, not clean") << "%1/sub/../a.cpp" << false << "%1/a.cpp" << true;
    QTest::newRow("missing drive path")
        << "c:/work/none.cpp" << false << "C:/work/none.cpp" << false;
    QTest::newRow("missing, short") << "c:" << false << "c:" << false;
    QTest::newRow("mapped") << "C:/Build/a.cpp" << true << "%1/a.cpp" << true;
    QTest::newRow("mapped, missing") << "c:/build/b.cpp" << true << "%1/b.cpp" << false;
    QTest::newRow("empty") << QString() << false << QString() << false;
}

void tst_CdbStops::mapSourceFile()
{
    QFETCH(QString, reported);
    QFETCH(bool, mapped);
    QFETCH(QString, fileName);
    QFETCH(bool, exists);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QLatin1String("sub")));
    QFile file(dir.filePath(QLatin1String("a.cpp")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    DebuggerRunParameters rp = sessionParameters(AttachExternal);
    if (mapped)
        rp.sourcePathMap.insert(QLatin1String("c:/build"), dir.path());
    RecordingCdb engine(rp);
    engine.mergeRunSourcePathMap();
    const QString name = reported.contains(QLatin1String("%1")) ? reported.arg(dir.path())
                                                                : reported;
    const MappedSourceFile result = engine.mapSourceFile(name);
    QCOMPARE(result.fileName,
             fileName.contains(QLatin1String("%1")) ? fileName.arg(dir.path()) : fileName);
    QCOMPARE(result.exists, exists);

    // Asked once per name: a file appearing later does not change the answer.
    QFile::remove(dir.filePath(QLatin1String("a.cpp")));
    const MappedSourceFile again = engine.mapSourceFile(name);
    QCOMPARE(again.fileName, result.fileName);
    QCOMPARE(again.exists, result.exists);
}

void tst_CdbStops::executionCommands_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<Lines>("written"); // %b: the one-shot breakpoint command

    QTest::newRow("step") << "step" << Lines{"t\n"};
    QTest::newRow("step by instruction") << "stepI" << Lines{"t\n"};
    QTest::newRow("next") << "next" << Lines{"p\n"};
    QTest::newRow("next by instruction") << "nextI" << Lines{"p\n"};
    QTest::newRow("step out") << "stepOut" << Lines{"gu\n"};
    QTest::newRow("run to line")
        << "runToLine" << Lines{".echo \"<token>0<\"\n%b\n.echo \"<token>0>\"\n", "g\n"};
    QTest::newRow("run to address")
        << "runToAddress" << Lines{".echo \"<token>0<\"\n%b\n.echo \"<token>0>\"\n", "g\n"};
    QTest::newRow("run to function")
        << "runToFunction" << Lines{".echo \"<token>0<\"\n%b\n.echo \"<token>0>\"\n", "g\n"};
}

// Each sends its command and leaves the engine asking to run.
void tst_CdbStops::executionCommands()
{
    QFETCH(QString, operation);
    QFETCH(Lines, written);

    Stops s(InferiorStopOk);
    ContextData context;
    context.type = LocationByFile;
    context.fileName = QLatin1String("/src/a.cpp");
    context.lineNumber = 12;
    BreakpointParameters oneShot(BreakpointByFileAndLine);
    oneShot.fileName = context.fileName;
    oneShot.lineNumber = context.lineNumber;
    if (operation == QLatin1String("step")) {
        s.engine.executeStep();
    } else if (operation == QLatin1String("stepI")) {
        s.engine.executeStepI();
    } else if (operation == QLatin1String("next")) {
        s.engine.executeNext();
    } else if (operation == QLatin1String("nextI")) {
        s.engine.executeNextI();
    } else if (operation == QLatin1String("stepOut")) {
        s.engine.executeStepOut();
    } else if (operation == QLatin1String("runToLine")) {
        s.engine.executeRunToLine(context);
    } else if (operation == QLatin1String("runToAddress")) {
        context.address = 0x401000;
        oneShot = BreakpointParameters(BreakpointByAddress);
        oneShot.address = context.address;
        s.engine.executeRunToLine(context);
    } else {
        oneShot = BreakpointParameters(BreakpointByFunction);
        oneShot.functionName = QLatin1String("app!foo");
        s.engine.executeRunToFunction(oneShot.functionName);
    }
    const QByteArray breakpoint = cdbBreakpointCommand(oneShot, SourcePathMappings(),
                                                       BreakpointModelId(), true);
    for (QByteArray &line : written)
        line.replace("%b", breakpoint);
    QCOMPARE(s.engine.written, written);
    QCOMPARE(s.engine.state(), InferiorRunRequested);
}

void tst_CdbStops::jumpToLine_data()
{
    QTest::addColumn<bool>("is64Bit");
    QTest::addColumn<quint64>("address"); // from a disassembly view; 0: by file and line
    QTest::addColumn<QByteArray>("reply"); // of the line's evaluation
    QTest::addColumn<QByteArray>("registerCommand");

    QTest::newRow("32-bit line") << false << quint64(0) << QByteArray("Evaluate expression: "
                                                                      "4198400 = 00401000")
                                 << QByteArray("r eip=0x401000\n");
    QTest::newRow("64-bit halves")
        << true << quint64(0) << QByteArray("  Evaluate expression: 5368754352 = 00000001`4000a0b0  ")
        << QByteArray("r rip=0x14000a0b0\n");
    QTest::newRow("no equals") << true << quint64(0)
                               << QByteArray("Couldn't resolve error at '`a.cpp:12`'")
                               << QByteArray();
    QTest::newRow("address 0") << true << quint64(0) << QByteArray("x = 00000000`00000000")
                               << QByteArray();
    QTest::newRow("not a number") << true << quint64(0) << QByteArray("x = zz") << QByteArray();
    QTest::newRow("empty") << true << quint64(0) << QByteArray() << QByteArray();
    QTest::newRow("disassembly, 32-bit") << false << quint64(0x401000) << QByteArray()
                                         << QByteArray("r eip=0x401000\n");
    QTest::newRow("disassembly, 64-bit") << true << quint64(0x14000a0b0) << QByteArray()
                                         << QByteArray("r rip=0x14000a0b0\n");
}

void tst_CdbStops::jumpToLine()
{
    QFETCH(bool, is64Bit);
    QFETCH(quint64, address);
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, registerCommand);

    const QString fileName = sourceFile(QLatin1String("a.cpp"));
    QVERIFY(!fileName.isEmpty());

    Stops s(InferiorStopOk, is64Bit);
    ContextData context;
    context.type = address ? LocationByAddress : LocationByFile;
    context.fileName = fileName;
    context.lineNumber = 12;
    context.address = address;
    s.engine.executeJumpToLine(context);
    if (!address) {
        QCOMPARE(s.engine.written,
                 Lines{".echo \"<token>0<\"\n? `" + fileName.toLatin1()
                       + ":12`\n.echo \"<token>0>\"\n"});
        s.nativeReply(reply);
        s.engine.written.removeFirst();
        // The line is shown once the pointer moved there.
        QCOMPARE(s.engine.hasLocationMarker(), !registerCommand.isEmpty());
    }
    QCOMPARE(s.engine.written, registerCommand.isEmpty() ? Lines() : Lines{registerCommand});
    // The program stays where it is until continued.
    QCOMPARE(s.engine.state(), InferiorStopOk);
}

void tst_CdbStops::localsReply_data()
{
    QTest::addColumn<bool>("partial");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("value"); // of local.x; empty: none
    QTest::addColumn<QString>("warning");

    const QByteArray items = "R[{iname=\"local.x\",name=\"x\",type=\"int\",value=\"7\"}]";
    QTest::newRow("all") << false << items << "7" << QString();
    QTest::newRow("one item") << true << items << "7" << QString();
    QTest::newRow("error") << false << QByteArray("NNo frame") << QString() << "No frame";
}

// The items reach the locals; a partial reply does not complete the frame.
void tst_CdbStops::localsReply()
{
    QFETCH(bool, partial);
    QFETCH(QByteArray, reply);
    QFETCH(QString, value);
    QFETCH(QString, warning);

    Stops s(InferiorStopOk);
    QSignalSpy completed(&s.engine, &DebuggerEngine::stackFrameCompleted);
    s.engine.runCommand(DebuggerCommand("locals", CdbExtensionCommand,
                                        [&s, partial](const DebuggerResponse &r) {
                                            s.engine.handleLocalsReply(r, partial);
                                        }));
    s.extensionReply(reply.at(0), "locals", reply.mid(1));
    const WatchItem *item = s.engine.watchHandler()->findByIName("local.x");
    QCOMPARE(item ? item->value : QString(), value);
    QCOMPARE(completed.count(), !value.isEmpty() && !partial ? 1 : 0);
    if (!warning.isEmpty())
        QVERIFY(s.engine.logged(ChannelWarning, warning));
}

void tst_CdbStops::failedBreakIn()
{
    Stops s(InferiorStopRequested);
    QStringList states;
    QObject::connect(&s.engine, &DebuggerEngine::stateChanged, [&states](DebuggerState state) {
        states << QLatin1String(stateName(state));
    });
    s.engine.handleDoInterruptInferior(QLatin1String("Cannot open process."));
    QVERIFY(s.engine.logged(ChannelError, QLatin1String("Cannot open process.")));
    QCOMPARE(states.value(0), QLatin1String("InferiorStopFailed"));
}

void tst_CdbStops::failedSpecialBreakIn_data()
{
    QTest::addColumn<int>("purpose");

    QTest::newRow("breakpoint changes") << int(SpecialStopBreakpointSync);
    QTest::newRow("memory edit") << int(SpecialStopCustom);
}

// A break-in of the engine's own that fails leaves the program running, and
// the program's next stop is reported as its own.
void tst_CdbStops::failedSpecialBreakIn()
{
    QFETCH(int, purpose);

    FakeCdbSession s;
    DebuggerRunParameters rp = s.parameters(AttachExternal,
                                            writeScenario(s.dir, "stop => running\n"));
    auto device = new HeldBreakInDevice;
    const QSharedPointer<HeldSignalOperation> operation = device->operation;
    rp.device = ProjectExplorer::IDevice::ConstPtr(device);
    s.start(rp);
    QVERIFY2(s.reached(InferiorRunOk), qPrintable(s.engine->log()));
    s.engine->requestBreakIn(CdbSpecialStop(purpose));
    QCOMPARE(operation->interruptions, 1);
    operation->fail(QLatin1String("Cannot open process."));
    QVERIFY(s.engine->logged(ChannelError, QLatin1String("Cannot open process.")));
    QCOMPARE(stateName(s.engine->state()), stateName(InferiorRunOk));

    // The program stops by itself.
    QVERIFY(s.engine->inferiorPid() > 0);
    ProjectExplorer::DesktopDevice().signalOperation()->interruptProcess(s.engine->inferiorPid());
    QVERIFY2(s.reached(InferiorStopOk), qPrintable(s.engine->log()));
    QCOMPARE(resumingCommands(s.received()), Lines{"g"});
    QVERIFY(s.finish());
}

// --- Sessions over the fake CDB

void tst_CdbStops::stepInto_data()
{
    QTest::addColumn<bool>("byInstruction");
    QTest::addColumn<QByteArray>("stops"); // after the first "t"; %1: an existing file
    QTest::addColumn<Lines>("commands");   // after the first stop
    QTest::addColumn<QString>("file");     // of the top frame at the end

    auto stop = [](const QByteArray &frames) {
        return "stop => reason=\"step\",threadId=\"0\",stack=[" + frames + "]\n";
    };
    const QByteArray thunk = "{function=\"app!ILT+5(foo)\",address=\"401005\"}";
    const QByteArray source = "{function=\"app!foo\",fullname=\"%1\",line=\"3\"}";
    const QByteArray missing = "{function=\"app!bar\",fullname=\"c:/gone/bar.cpp\",line=\"3\"}";
    const QByteArray system = "{function=\"ntdll!RtlFoo\",address=\"401005\"}";

    QTest::newRow("source") << false << stop(source) << Lines{"t"} << "%1";
    QTest::newRow("thunks") << false << stop(thunk) + stop(thunk) + stop(source)
                            << Lines{"t", "t", "t"} << "%1";
    QTest::newRow("no local source") << false << stop(missing) + stop(source)
                                     << Lines{"t", "gu"} << "%1";
    QTest::newRow("no file") << false << stop(system) + stop(source) << Lines{"t", "gu"} << "%1";
    QTest::newRow("below the top only") << false << stop(source + ',' + missing)
                                        << Lines{"t"} << "%1";
    QTest::newRow("by instruction") << true << stop(thunk) << Lines{"t"} << QString();
}

// A step into that ends without source is corrected: a thunk is stepped
// through, code without local source is left.
void tst_CdbStops::stepInto()
{
    QFETCH(bool, byInstruction);
    QFETCH(QByteArray, stops);
    QFETCH(Lines, commands);
    QFETCH(QString, file);

    Utils::SavedAction *action = settingAction(OperateByInstruction);
    QVERIFY(action);
    const bool old = action->isChecked();
    action->setChecked(byInstruction);

    FakeCdbSession s;
    QVERIFY(s.dir.isValid());
    const QString source = sourceFile(QLatin1String("foo.cpp"));
    QVERIFY(!source.isEmpty());
    const QByteArray scenario = "stop => reason=\"step\",threadId=\"0\",stack=[{function="
                                "\"app!main\",fullname=\"%1\",line=\"1\"}]\n"
                                + stops;
    s.start(s.parameters(AttachExternal,
                         writeScenario(s.dir, QByteArray(scenario).replace("%1", source.toUtf8()))));
    QVERIFY2(s.reached(InferiorStopOk), qPrintable(s.engine->log()));
    s.engine->executeStep();
    QVERIFY2(QTest::qWaitFor([&] {
                 return s.engine->state() == InferiorStopOk
                        && resumingCommands(s.received()).size() == commands.size() + 1;
             }, 15000),
             qPrintable(s.engine->log()));
    QVERIFY2(s.reached(InferiorStopOk), qPrintable(s.engine->log()));
    QCOMPARE(resumingCommands(s.received()), Lines{"g"} + commands);
    const StackFrame top = s.engine->stackHandler()->frameAt(0);
    QCOMPARE(top.file, file.isEmpty() ? QString() : source);
    QCOMPARE(top.usable, !file.isEmpty());
    QVERIFY(s.finish());
    action->setChecked(old);
}

// Each interruption breaks in through its own signal operation.
void tst_CdbStops::interruptTwice()
{
    FakeCdbSession s;
    s.start(s.parameters(AttachExternal, writeScenario(s.dir, "stop => running\n"
                                                              "stop => running\n")));
    for (int round = 1; round <= 2; ++round) {
        QVERIFY2(s.reached(InferiorRunOk), qPrintable(s.engine->log()));
        s.engine->requestInterruption();
        QVERIFY2(s.reached(InferiorStopOk), qPrintable(s.engine->log()));
        QVERIFY(s.engine->logged(ChannelDebug, QLatin1String("Interrupted ")
                                                   + QString::number(s.engine->inferiorPid())));
        QCOMPARE(s.engine->messages.count(QLatin1String("8:Switching to main thread...")), round);
        QTRY_COMPARE_WITH_TIMEOUT(s.received().count("~0 s"), round, 10000);
        s.engine->continueInferior();
    }
    QCOMPARE(s.transcript().count("! SIGINT"), 2);
    QVERIFY(s.finish());
}

// A stop that arrives while the session ends is reported, nothing more.
void tst_CdbStops::stopDuringShutdown()
{
    FakeCdbSession s;
    s.start(s.parameters(AttachExternal, writeScenario(s.dir, "stop => running\n")));
    QVERIFY2(s.reached(InferiorRunOk), qPrintable(s.engine->log()));
    s.engine->quitDebugger();
    QVERIFY2(QTest::qWaitFor([&] { return s.finished(); }, 15000), qPrintable(s.engine->log()));
    QVERIFY(s.engine->logged(ChannelDebug, QLatin1String("Shutdown request detected...")));
    QVERIFY(!s.received().contains("~0 s"));
    QVERIFY(s.received().contains("q"));
}

int main(int argc, char **argv)
{
    tst_CdbStops test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_cdbstops.moc"

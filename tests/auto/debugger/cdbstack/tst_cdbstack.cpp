// The CDB engine's stack, threads, modules and registers: the requests and
// replies as CDB prints them, the 32-bit stack of a program under WOW64,
// and a session over the fake CDB filling the views.

#include <debugger/cdb/cdbengine.h>
#include <debugger/debuggerprotocol.h>
#include <debugger/moduleshandler.h>
#include <debugger/registerhandler.h>
#include <debugger/stackhandler.h>
#include <debugger/threadshandler.h>

#include <testlib/cdbreplies.h>
#include <testlib/cdbsession.h>
#include <testlib/insidevortane.h>
#include <testlib/messagelog.h>

#include <QtTest>

using namespace Debugger;
using namespace Debugger::Internal;
using namespace CdbTest;

using Lines = QList<QByteArray>;

namespace {

const QByteArray twoFrames = "[{function=\"app!main\",address=\"401000\"},"
                             "{function=\"app!start\",address=\"400100\"}]";

// A stopped engine that takes commands; wowKnown settles the WOW64 question.
struct Stopped
{
    explicit Stopped(bool wowKnown = true) : engine(sessionParameters(AttachExternal))
    {
        engine.feed({accessibleLine()});
        if (wowKnown)
            engine.handleWow64ModuleReply(DebuggerResponse(), GdbMi());
        engine.setState(InferiorStopOk, true);
        engine.written.clear();
    }

    // The commands written with these names, in order.
    Lines sent(const Lines &names) const
    {
        Lines result;
        for (const QByteArray &command : commandsWritten(engine)) {
            for (const QByteArray &name : names) {
                if (command == name || command.startsWith(name + ' '))
                    result << command;
            }
        }
        return result;
    }

    void setCurrentThread(int id)
    {
        GdbMi threads;
        threads.parseTextAsTuple("threads=[{id=\"0\"},{id=\"1\"},{id=\"3\"}],current-thread-id=\""
                                 + QByteArray::number(id) + '"');
        engine.threadsHandler()->updateThreads(threads);
    }

    RecordingCdb engine;
};

} // namespace

class tst_CdbStack : public QObject
{
    Q_OBJECT

private slots:
    void wow64Chain_data();
    void wow64Chain();
    void moreFrames();
    void stackErrors();
    void qmlStack_data();
    void qmlStack();
    void selectThread();
    void modules_data();
    void modules();
    void registers_data();
    void registers();
    void registerRequests();
    void session();
};

void tst_CdbStack::wow64Chain_data()
{
    QTest::addColumn<QByteArray>("modules");  // "lm m wow64"
    QTest::addColumn<QByteArray>("stack");    // "k"; null: not sent
    QTest::addColumn<QByteArray>("switched"); // "!wow64exts.sw"; null: not sent
    QTest::addColumn<int>("state");
    QTest::addColumn<Lines>("commands");

    const QByteArray wow = "start             end                 module name\n"
                           "00000000`77c90000 00000000`77cd8000   wow64      (deferred)";
    const QByteArray none;
    QTest::newRow("no wow64 module") << QByteArray("start end module name") << none << none << 1
                                     << Lines{"stack unlimited", "lm m wow64"};
    QTest::newRow("32-bit stack shown")
        << wow << QByteArray("ChildEBP RetAddr\n0012ff3c 00401234 app!main") << none << 2
        << Lines{"stack unlimited", "lm m wow64", "k"};
    const QByteArray wide = "Child-SP          RetAddr           Call Site\n"
                            "00000000`0008e9f8 00000000`77d0a5b3 wow64cpu!CpupSyscallStub";
    QTest::newRow("64-bit stack, switched")
        << wow << wide << QByteArray("Switched to 32bit mode") << 2
        << Lines{"stack unlimited", "lm m wow64", "k", "!wow64exts.sw", "threads",
                 "stack unlimited"};
    QTest::newRow("switched to 64-bit")
        << wow << wide << QByteArray("Switched to 64bit mode") << 3
        << Lines{"stack unlimited", "lm m wow64", "k", "!wow64exts.sw", "threads",
                 "stack unlimited"};
    QTest::newRow("switch reply with more")
        << wow << wide << QByteArray("Switched to 32bit mode\nThe current thread...") << 1
        << Lines{"stack unlimited", "lm m wow64", "k", "!wow64exts.sw", "threads",
                 "stack unlimited"};
    QTest::newRow("switch reply with a trailing blank")
        << wow << wide << QByteArray("Switched to 32bit mode ") << 1
        << Lines{"stack unlimited", "lm m wow64", "k", "!wow64exts.sw", "threads",
                 "stack unlimited"};
    QTest::newRow("no header decides") << wow << QByteArray("Children of\nChildless") << none
                                       << 1 << Lines{"stack unlimited", "lm m wow64", "k"};
}

// The first full stack of a 64-bit CDB asks which stack CDB shows; the
// frames are applied once that is known, and never asked again.
void tst_CdbStack::wow64Chain()
{
    QFETCH(QByteArray, modules);
    QFETCH(QByteArray, stack);
    QFETCH(QByteArray, switched);
    QFETCH(int, state);
    QFETCH(Lines, commands);

    Stopped s(false);
    RecordingCdb &engine = s.engine;
    engine.reloadFullStack();
    replyExtension(engine, "stack", twoFrames);
    QVERIFY(engine.logged(ChannelMisc, QLatin1String("Checking for wow64 subsystem...")));
    QCOMPARE(engine.stackHandler()->stackSize(), 0);
    replyNative(engine, "lm m wow64", modules);
    if (!stack.isNull())
        replyNative(engine, "k", stack);
    if (!switched.isNull()) {
        QCOMPARE(engine.stackHandler()->stackSize(), 0);
        replyNative(engine, "!wow64exts.sw", switched);
        replyExtension(engine, "threads", "{threads=[{id=\"0\"}],current-thread-id=\"0\"}");
        QCOMPARE(engine.threadsHandler()->threadCount(), 1);
        replyExtension(engine, "stack", "[{function=\"app!main32\",address=\"401000\"}]");
    }
    QCOMPARE(engine.wowStackState(), state);
    QCOMPARE(s.sent({"stack", "lm", "k", "!wow64exts.sw", "threads"}), commands);
    QCOMPARE(engine.stackHandler()->stackSize(), switched.isNull() ? 2 : 1);

    // Settled: the next stack is used at once.
    engine.written.clear();
    engine.reloadFullStack();
    replyExtension(engine, "stack", twoFrames);
    QCOMPARE(engine.stackHandler()->stackSize(), 2);
    QCOMPARE(s.sent({"stack", "lm", "k"}), Lines{"stack unlimited"});
}

// A stack cut at the extension's depth ends with an empty element: the
// "<More>" row, whose activation asks for the whole stack.
void tst_CdbStack::moreFrames()
{
    Stopped s;
    RecordingCdb &engine = s.engine;
    GdbMi report;
    report.parseTextAsTuple("reason=\"step\",stack=[{function=\"app!f\",address=\"401000\"},"
                            "{function=\"app!g\",address=\"401100\"},{},"
                            "{function=\"app!h\",address=\"401200\"}]");
    engine.setState(InferiorStopRequested, true);
    engine.handleStopReport(report, false);
    StackHandler *stack = engine.stackHandler();
    QCOMPARE(stack->stackSize(), 2);
    QVERIFY(stack->canExpand());
    QCOMPARE(stack->rowCount(), 3);
    QVERIFY(s.sent({"stack"}).isEmpty());

    engine.activateFrame(2);
    QCOMPARE(s.sent({"stack"}), Lines{"stack unlimited"});
    replyExtension(engine, "stack", "[{function=\"app!f\",address=\"401000\"},"
                                    "{function=\"app!g\",address=\"401100\"},"
                                    "{function=\"app!h\",address=\"401200\"}]");
    QCOMPARE(stack->stackSize(), 3);
    QVERIFY(!stack->canExpand());
}

void tst_CdbStack::stackErrors()
{
    Stopped s;
    RecordingCdb &engine = s.engine;
    engine.stackHandler()->setFrames(StackFrames{StackFrame()});
    engine.reloadFullStack();
    replyExtension(engine, "stack", "Cannot get stack", false);
    QVERIFY(engine.logged(ChannelError, QLatin1String("Cannot get stack")));
    QCOMPARE(engine.stackHandler()->stackSize(), 1);

    engine.written.clear();
    engine.feed({"<orbelincdbext>|E|-1|0|session_inaccessible|1"});
    // Nothing goes to a CDB that takes no commands; the log says why.
    engine.reloadModules();
    QVERIFY(engine.written.isEmpty());
    QVERIFY(engine.loggedPart(QLatin1String("Attempt to issue command \"modules")));
}

void tst_CdbStack::qmlStack_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("reason"); // empty: frames put on top
    QTest::addColumn<int>("frames");

    QTest::newRow("error") << QByteArray("no engine") << false << "no engine" << 1;
    // The channel keeps a reply it cannot parse as text: no frames in it.
    QTest::newRow("not parsed") << QByteArray("[{function=") << true << "Empty stack" << 1;
    QTest::newRow("empty") << QByteArray("[]") << true << "Empty stack" << 1;
    QTest::newRow("only the end mark") << QByteArray("[{}]") << true << "Empty stack" << 1;
    QTest::newRow("frames")
        << QByteArray("[{function=\"onClicked\",fullname=\"qrc:/main.qml\",line=\"7\","
                      "language=\"js\"},{function=\"f\",fullname=\"qrc:/b.js\",line=\"2\","
                      "language=\"js\"}]")
        << true << QString() << 3;
}

void tst_CdbStack::qmlStack()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, ok);
    QFETCH(QString, reason);
    QFETCH(int, frames);

    Stopped s;
    RecordingCdb &engine = s.engine;
    StackFrame native;
    native.function = QLatin1String("app!main");
    engine.stackHandler()->setFrames(StackFrames{native});
    engine.loadExtraQmlFrames();
    QCOMPARE(s.sent({"qmlstack"}), Lines{"qmlstack"});
    replyExtension(engine, "qmlstack", reply, ok);
    StackHandler *stack = engine.stackHandler();
    QCOMPARE(stack->stackSize(), frames);
    if (reason.isEmpty()) {
        QCOMPARE(stack->frameAt(0).function, QLatin1String("onClicked"));
        QCOMPARE(stack->frameAt(0).language, int(QmlLanguage));
        QCOMPARE(stack->frameAt(2).function, QLatin1String("app!main"));
        QVERIFY(!engine.loggedPart(QLatin1String("Unable to obtain QML stack trace")));
    } else {
        QVERIFY(engine.logged(ChannelError,
                              QLatin1String("Unable to obtain QML stack trace: ") + reason));
    }
}

// The model changes before CDB answers; whatever the answer, the stack of
// the thread is read.
void tst_CdbStack::selectThread()
{
    Stopped s;
    RecordingCdb &engine = s.engine;
    s.setCurrentThread(1);
    engine.selectThread(ThreadId(1));
    engine.selectThread(ThreadId());
    QVERIFY(engine.written.isEmpty());

    engine.selectThread(ThreadId(3));
    QCOMPARE(engine.threadsHandler()->currentThread(), ThreadId(3));
    QCOMPARE(commandsWritten(engine), Lines{"~3 s"});
    replyNative(engine, "~3 s", "Bad thread id");
    QCOMPARE(s.sent({"~3", "stack"}), (Lines{"~3 s", "stack unlimited"}));

    engine.written.clear();
    DebuggerResponse failed;
    failed.resultClass = ResultError;
    failed.data.parseTextAsTuple("msg=\"No threads\"");
    engine.handleThreadsReply(failed);
    QVERIFY(engine.logged(ChannelError, QLatin1String("No threads")));
    QCOMPARE(engine.threadsHandler()->threadCount(), 3);
    QVERIFY(engine.written.isEmpty());
}

void tst_CdbStack::modules_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<int>("symbols");
    QTest::addColumn<quint64>("start");
    QTest::addColumn<quint64>("end");

    QTest::newRow("symbols read, hexadecimal")
        << QByteArray("{name=\"app\",image=\"c:\\\\app.exe\",start=\"0x400000\",end=\"0x420000\"}")
        << int(Module::ReadOk) << quint64(0x400000) << quint64(0x420000);
    QTest::newRow("deferred") << QByteArray("{name=\"app\",image=\"c:\\\\app.exe\",start=\"0x10\","
                                            "end=\"0x20\",deferred=\"true\"}")
                              << int(Module::UnknownReadState) << quint64(0x10) << quint64(0x20);
    QTest::newRow("deferred without a value")
        << QByteArray("{name=\"app\",image=\"c:\\\\app.exe\",deferred=\"\"}")
        << int(Module::UnknownReadState) << quint64(0) << quint64(0);
    QTest::newRow("octal and decimal")
        << QByteArray("{name=\"app\",image=\"c:\\\\app.exe\",start=\"010\",end=\"100\"}")
        << int(Module::ReadOk) << quint64(8) << quint64(100);
}

// One module reply replaces the rows: those not listed go.
void tst_CdbStack::modules()
{
    QFETCH(QByteArray, entry);
    QFETCH(int, symbols);
    QFETCH(quint64, start);
    QFETCH(quint64, end);

    Stopped s;
    RecordingCdb &engine = s.engine;
    Module old;
    old.moduleName = QLatin1String("gone");
    old.modulePath = QLatin1String("c:\\gone.dll");
    engine.modulesHandler()->updateModule(old);
    engine.reloadModules();
    QCOMPARE(s.sent({"modules"}), Lines{"modules"});
    replyExtension(engine, "modules", '[' + entry + ']');
    const Modules modules = engine.modulesHandler()->modules();
    QCOMPARE(modules.size(), 1);
    QCOMPARE(modules.at(0).moduleName, QLatin1String("app"));
    QCOMPARE(modules.at(0).modulePath, QLatin1String("c:\\app.exe"));
    QCOMPARE(int(modules.at(0).symbolsRead), symbols);
    QCOMPARE(modules.at(0).startAddress, start);
    QCOMPARE(modules.at(0).endAddress, end);

    // Replies that fill nothing leave the rows.
    engine.reloadModules();
    replyExtension(engine, "modules", "access denied", false);
    QVERIFY(engine.logged(ChannelError, QLatin1String("Failed to determine modules: access denied")));
    TestLib::MessageLog log;
    engine.reloadModules();
    replyExtension(engine, "modules", "{name=\"x\"}");
    QVERIFY(engine.logged(ChannelError, QLatin1String("Parse error in modules response.")));
    QCOMPARE(log.warnings().filter(QLatin1String("Parse error in modules response:\n")).size(), 1);
    QCOMPARE(engine.modulesHandler()->modules().size(), 1);
}

void tst_CdbStack::registers_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<int>("kind");
    QTest::addColumn<quint64>("low");
    QTest::addColumn<quint64>("high");
    QTest::addColumn<int>("size");

    QTest::newRow("integer") << QByteArray("{name=\"rax\",type=\"I64\",value=\"0x1f\",size=\"8\","
                                           "description=\"accumulator\"}")
                             << int(IntegerRegister) << quint64(0x1f) << quint64(0) << 8;
    QTest::newRow("float, no prefix") << QByteArray("{name=\"st0\",type=\"F80\",value=\"3ff\","
                                                    "size=\"10\"}")
                                      << int(FloatRegister) << quint64(0x3ff) << quint64(0) << 10;
    QTest::newRow("vector, 128 bits")
        << QByteArray("{name=\"xmm0\",type=\"V128\",value=\"0x00000000000000010000000000000002\","
                      "size=\"16\"}")
        << int(VectorRegister) << quint64(2) << quint64(1) << 16;
    QTest::newRow("no type") << QByteArray("{name=\"efl\",value=\"0x246\",size=\"4\"}")
                             << int(UnknownRegister) << quint64(0x246) << quint64(0) << 4;
    QTest::newRow("other type, negative") << QByteArray("{name=\"x\",type=\"B\",value=\"-1\","
                                                        "size=\"4\"}")
                                          << int(UnknownRegister) << ~quint64(0) << ~quint64(0)
                                          << 4;
    QTest::newRow("digits up to the first other")
        << QByteArray("{name=\"eip\",type=\"I32\",value=\"0x401000 (app!main)\",size=\"4\"}")
        << int(IntegerRegister) << quint64(0x401000) << quint64(0) << 4;
}

void tst_CdbStack::registers()
{
    QFETCH(QByteArray, entry);
    QFETCH(int, kind);
    QFETCH(quint64, low);
    QFETCH(quint64, high);
    QFETCH(int, size);

    Stopped s;
    RecordingCdb &engine = s.engine;
    s.setCurrentThread(0);
    engine.reloadRegisters();
    QSignalSpy layout(engine.registerHandler(), &QAbstractItemModel::layoutChanged);
    replyExtension(engine, "registers", '[' + entry + ']');
    QCOMPARE(layout.size(), 1);
    GdbMi parsed;
    parsed.parseText(entry);
    QCOMPARE(engine.registerHandler()->rowCount(), 1);
    auto item = static_cast<RegisterItem *>(engine.registerHandler()->rootItem()->child(0));
    QCOMPARE(item->m_reg.name, parsed["name"].data());
    QCOMPARE(int(item->m_reg.kind), kind);
    QCOMPARE(item->m_reg.value.v.u64[0], low);
    QCOMPARE(item->m_reg.value.v.u64[1], high);
    QCOMPARE(item->m_reg.size, size);
}

// No current thread, no request; an assignment is followed by a new read.
void tst_CdbStack::registerRequests()
{
    Stopped s;
    RecordingCdb &engine = s.engine;
    {
        TestLib::MessageLog log;
        engine.reloadRegisters();
        QCOMPARE(log.softAssertions(),
                 QStringList{QLatin1String("threadsHandler()->currentThreadIndex() >= 0")});
    }
    QVERIFY(engine.written.isEmpty());

    s.setCurrentThread(0);
    engine.setRegisterValue("eax", QLatin1String("0x10"));
    engine.setRegisterValue("ebx", QLatin1String("12"));
    QCOMPARE(commandsWritten(engine),
             (Lines{"r eax=0x10", "registers", "r ebx=12", "registers"}));
    // A plain command has no token and no marker.
    QCOMPARE(engine.written.at(0), QByteArray("r eax=0x10\n"));

    replyExtension(engine, "registers", "no context", false);
    QVERIFY(engine.logged(ChannelError, QLatin1String("Failed to determine registers: no context")));
    TestLib::MessageLog log;
    engine.reloadRegisters();
    replyExtension(engine, "registers", "{name=\"eax\"}");
    QVERIFY(engine.logged(ChannelError, QLatin1String("Parse error in registers response.")));
    QCOMPARE(log.warnings().filter(QLatin1String("Parse error in registers response:\n")).size(),
             1);
    QCOMPARE(engine.registerHandler()->rowCount(), 0);
}

// A stop over the fake CDB, then the thread switch, modules and registers
// as CDB reads them, and the views they fill.
void tst_CdbStack::session()
{
    FakeCdbSession s;
    QVERIFY(s.dir.isValid());
    const QByteArray scenario
        = "stop => reason=\"breakpoint\",threadId=\"0\",breakpointId=\"5\","
          "stack=[{function=\"app!main\",address=\"401000\"}],"
          "threads={threads=[{id=\"0\",name=\"main\"},{id=\"1\",name=\"worker\"}],"
          "current-thread-id=\"0\"}\n"
          "cmd ^~1 s$ =>\n"
          "  ntdll!NtWaitForSingleObject+0x14:\n"
          "ext ^stack unlimited$ => R [{function=\"app!worker\",address=\"402000\"},"
          "{function=\"kernel32!BaseThreadInitThunk\",address=\"77001000\"}]\n"
          "ext ^modules$ => R3 [{name=\"app\",image=\"c:\\\\work\\\\app.exe\",start=\"0x400000\","
          "end=\"0x420000\"},{name=\"ntdll\",image=\"c:\\\\windows\\\\ntdll.dll\","
          "start=\"0x77c90000\",end=\"0x77e00000\",deferred=\"1\"}]\n"
          "ext ^registers$ => R [{name=\"eax\",type=\"I32\",value=\"0x2a\",size=\"4\"}]\n";
    s.start(s.parameters(AttachExternal, writeScenario(s.dir, scenario)));
    QVERIFY2(s.reached(InferiorStopOk), qPrintable(s.engine->log()));
    QTRY_COMPARE_WITH_TIMEOUT(s.engine->threadsHandler()->threadCount(), 2, 10000);
    QCOMPARE(s.engine->stackHandler()->frameAt(0).function, QLatin1String("app!main"));

    s.engine->selectThread(ThreadId(1));
    QTRY_COMPARE_WITH_TIMEOUT(s.engine->stackHandler()->stackSize(), 2, 10000);
    QCOMPARE(s.engine->stackHandler()->frameAt(0).function, QLatin1String("app!worker"));
    s.engine->reloadModules();
    QTRY_COMPARE_WITH_TIMEOUT(s.engine->modulesHandler()->modules().size(), 2, 10000);
    s.engine->reloadRegisters();
    QTRY_COMPARE_WITH_TIMEOUT(s.engine->registerHandler()->rowCount(), 1, 10000);
    s.engine->setRegisterValue("eax", QLatin1String("0x2b"));
    QTRY_VERIFY_WITH_TIMEOUT(s.received().count("!orbelincdbext32.registers -t "
                                                + QByteArray::number(lastToken(*s.engine,
                                                                               "registers")))
                                 == 1,
                             10000);

    Lines received;
    for (const QByteArray &line : s.received()) {
        if (line.startsWith("~1") || line.contains("stack -t") || line.contains("modules -t")
            || line.contains("registers -t") || line.startsWith("r "))
            received << line.left(line.indexOf(" -t ") > 0 ? line.indexOf(" -t ") : line.size());
    }
    QCOMPARE(received, (Lines{"~1 s", "!orbelincdbext32.stack", "!orbelincdbext32.modules",
                              "!orbelincdbext32.registers", "r eax=0x2b",
                              "!orbelincdbext32.registers"}));
    QVERIFY(s.finish());
}

int main(int argc, char **argv)
{
    tst_CdbStack test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_cdbstack.moc"

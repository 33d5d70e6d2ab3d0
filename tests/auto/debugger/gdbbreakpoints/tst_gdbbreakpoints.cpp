// Breakpoints of the gdb engine: what it sends for each kind, how it reads
// gdb's records and replies back into the model, and, over a real gdb, that
// the breakpoints it sets stop the program.
#include <debugger/breakhandler.h>
#include <debugger/debuggeractions.h>

#include <projectexplorer/abi.h>

#include <testlib/debuggersettingvalue.h>
#include <testlib/gdbrecordingengine.h>
#include <testlib/requiretool.h>

#include <QStandardPaths>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

// The recording engine on a breakpoint model of the test's own.
class BreakpointEngine : public TestLib::GdbRecordingEngine
{
public:
    using GdbRecordingEngine::GdbRecordingEngine;
    // Returns whatever `handler` points to, so an engine on which no test has set the pointer has
    // no model. Session sets it right after each construction, while sessionKinds leaves it null
    // because it asks the engines only about kinds.
    BreakHandler *breakHandler() const override { return handler; }
    // Not owned. The model must outlive the engine.
    BreakHandler *handler = nullptr;
};

// What nearly every test starts from: a fresh model and one engine on it that has no gdb behind
// it. The test plays gdb by passing records to handleResponse() or answers to reply(), and reads
// what the engine sent from commands(). The real gdb tests swap the engine or its process before
// they add a breakpoint.
struct Session
{
    Session()
    {
        engine.reset(new BreakpointEngine);
        engine->handler = &handler;
        // The engine gets a process that takes its commands but gives no answers. Whatever a test
        // does not answer therefore stays open, which is how the tests hold a breakpoint in a
        // Proceeding state.
        engine->startSink();
        // Set by hand, as no program has been started that could report a stop.
        engine->setState(InferiorStopOk, true);
    }

    // Puts a breakpoint into the model and ties it to the engine, but sends nothing: the test
    // calls insertBreakpoint() itself, so that it can act between the command and gdb's answer.
    Breakpoint add(const BreakpointParameters &params)
    {
        handler.appendBreakpoint(params);
        // The model hands back no handle on appending, so the new breakpoint is taken as the last
        // of the list. This needs appended breakpoints to go to the end.
        const Breakpoints all = handler.allBreakpoints();
        const Breakpoint bp = all.last();
        bp.setEngine(engine.get());
        return bp;
    }

    // Sets it and answers the -break-insert with `record`.
    Breakpoint inserted(const BreakpointParameters &params, const QByteArray &record)
    {
        // `record` is the inside of the bkpt tuple without its braces, so callers can append
        // fields to basicRecord, as in basicRecord + ",cond=...". The result need not be
        // BreakpointInserted: if the record differs from what was asked for, the engine goes
        // straight on with a change, and the caller must answer that too.
        const Breakpoint bp = add(params);
        engine->insertBreakpoint(bp);
        engine->reply("-break-insert", "^done,bkpt={" + record + "}");
        return bp;
    }

    // A fresh engine on a real gdb that has loaded `executable`, not yet run.
    bool startRealGdb(const char *executable)
    {
        // gdb asks the debuginfod servers named in this variable for debug information, which
        // would make the test depend on the network. It must go before gdb starts, because a child
        // process takes its environment at the start.
        qunsetenv("DEBUGINFOD_URLS");
        DebuggerRunParameters rp;
        rp.executable = QLatin1String(executable);
        // Replaces the engine from the constructor, so the model must be set again on the new one.
        // Call this before add(), which ties breakpoints to the engine of that moment.
        engine.reset(new BreakpointEngine(rp));
        engine->handler = &handler;
        if (!engine->startGdb(rp.executable))
            return false;
        // The program is loaded but does not run yet. The stopped state lets breakpoints be set
        // now; the tests move on to EngineRunRequested before they send -exec-run.
        engine->setState(InferiorStopOk, true);
        return true;
    }

    // The order of these three members matters. They are made from top to bottom and destroyed
    // from bottom to top, so the settings are there before the model and the engine, and the
    // engine goes before the model it points to.
    TestLib::GdbTestSettings settings;
    BreakHandler handler;
    std::unique_ptr<BreakpointEngine> engine;
};

// Leaves all other parameters at their defaults, and tests change single ones on the copy. With
// the defaults only the file's name without its directory reaches gdb, as the first row of
// insertTexts_data shows.
BreakpointParameters fileLine(const QString &file, int line)
{
    BreakpointParameters p(BreakpointByFileAndLine);
    p.fileName = file;
    p.lineNumber = line;
    return p;
}

const QByteArray basicRecord =
        "number=\"1\",type=\"breakpoint\",disp=\"keep\",enabled=\"y\",addr=\"0x401136\","
        "func=\"main\",file=\"basic.cpp\",fullname=\"/src/basic.cpp\",line=\"12\","
        "thread-groups=[\"i1\"],times=\"0\",original-location=\"basic.cpp:12\"";

// Reads the fields as a tuple although the braces are missing, so that a record can be handed to
// parseBreakpointRecord() directly, without a command or a breakpoint around it.
GdbMi parsed(const QByteArray &text)
{
    GdbMi mi;
    mi.parseTextAsTuple(text);
    return mi;
}

// Gives access to the rows below a breakpoint in the model's tree, where its locations are.
Utils::TreeItem *treeItem(const Breakpoint &bp)
{
    return static_cast<Utils::TreeItem *>(bp.item());
}

} // namespace

// Qt Test keeps the values of a data column by their meta type, so addColumn() and QFETCH need
// this for BreakpointParameters. It has to stand outside of any namespace and before the first
// use.
Q_DECLARE_METATYPE(Debugger::Internal::BreakpointParameters)

class tst_GdbBreakpoints : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs each private slot as a test, and a slot with the same name plus _data first
    // fills the rows for it. A renamed test without its renamed _data slot would find no columns
    // to fetch.
    void insertTexts_data();
    void insertTexts();
    void sessionKinds();
    void lineBreaksAreRefused_data();
    void lineBreaksAreRefused();
    void echoedConditionNeedsNoChange();
    void changesOneAtATime();
    void failedChangeKeepsGdbsValue();
    void removedBeforeInsertReply();
    void removedBeforeCliReply_data();
    void removedBeforeCliReply();
    void removedDuringChange_data();
    void removedDuringChange();
    void movedLine_data();
    void movedLine();
    void movedLineMovedAgain_data();
    void movedLineMovedAgain();
    void records_data();
    void records();
    void multipleLocations();
    void watchpointReplies_data();
    void watchpointReplies();
    void watchedExpressionChanged();
    void setAnewKeepsCommands_data();
    void setAnewKeepsCommands();
    void placeChanged_data();
    void placeChanged();
    void refusedInsertion_data();
    void refusedInsertion();
    void notices();
    void forkChangesReachBothCatches();
    void realGdb();
    void realGdbStops();
    void realGdbCatchesFork();
    void realGdbOtherFile();
};

// The texts are compared byte for byte, blanks included. The place right after -break-insert is
// for -a or -p and stays empty otherwise, which gives the two blanks in most rows.
void tst_GdbBreakpoints::insertTexts_data()
{
    QTest::addColumn<BreakpointParameters>("params");
    QTest::addColumn<QByteArrayList>("expected");

    // The location is quoted twice: gdb's MI parser takes off the outer quotes and the
    // backslashes, and what is left is "basic.cpp":12 with the file name in quotes of its own.
    QTest::newRow("file and line") << fileLine("/src/basic.cpp", 12)
                                   << QByteArrayList{"-break-insert  -f \"\\\"basic.cpp\\\":12\""};
    BreakpointParameters p = fileLine("/src/basic.cpp", 12);
    // Thread 0 has to be sent as -p 0. The other rows send no -p at all, so an unset thread must
    // be told apart from 0 and not tested for by a plain zero check.
    p.threadSpec = 0;
    QTest::newRow("thread 0") << p << QByteArrayList{"-break-insert -p 0 -f \"\\\"basic.cpp\\\":12\""};
    p = fileLine("/src/basic.cpp", 12);
    // Each option that differs from its default appears once: -t for one shot, -d for disabled, -i
    // for the ignore count and -c for the condition. The quotes within the condition are escaped,
    // or they would end the argument early.
    p.oneShot = true;
    p.enabled = false;
    p.ignoreCount = 3;
    p.condition = "s == \"x\"";
    QTest::newRow("all options")
            << p << QByteArrayList{"-break-insert  -f -t -d -i 3  -c \"s == \\\"x\\\"\" "
                                   "\"\\\"basic.cpp\\\":12\""};
    p = fileLine("/src/a \"b\"/x.cpp", 7);
    // With UseFullPath the directory stays. The quotes that are part of the path are escaped in
    // the same way as those put around it.
    p.pathUsage = UseFullPath;
    QTest::newRow("full path escaped")
            << p << QByteArrayList{"-break-insert  -f \"\\\"/src/a \\\"b\\\"/x.cpp\\\":7\""};
    p = fileLine("/src/basic.cpp", 4);
    p.tracepoint = true;
    QTest::newRow("tracepoint") << p << QByteArrayList{"-break-insert -a -f \"\\\"basic.cpp\\\":4\""};
    p = BreakpointParameters(BreakpointByFunction);
    p.functionName = QString::fromUtf8("grüße");
    // The name goes out in UTF-8, two bytes each for ü and ß. The literal is split before the e
    // because a hex escape takes in all hex digits that follow it: \x9fe would be one number too
    // large for a char.
    QTest::newRow("function") << p << QByteArrayList{"-break-insert  -f \"gr\xc3\xbc\xc3\x9f" "e\""};
    // A literal operator's name holds quotes; gdb reads it back unescaped.
    p.functionName = QLatin1String("operator\"\"_km");
    QTest::newRow("function with quotes")
            << p << QByteArrayList{"-break-insert  -f \"operator\\\"\\\"_km\""};
    p = BreakpointParameters(BreakpointByAddress);
    // An address is sent in hex with a star before it and without quotes.
    p.address = 0x401000;
    QTest::newRow("address") << p << QByteArrayList{"-break-insert  -f *0x401000"};
    // These two have no place in the source. They are set on the functions of the C++ runtime that
    // every throw and every entry of a handler go through.
    QTest::newRow("throw") << BreakpointParameters(BreakpointAtThrow)
                           << QByteArrayList{"-break-insert  -f __cxa_throw"};
    QTest::newRow("catch") << BreakpointParameters(BreakpointAtCatch)
                           << QByteArrayList{"-break-insert  -f __cxa_begin_catch"};
    QTest::newRow("main") << BreakpointParameters(BreakpointAtMain)
                          << QByteArrayList{"-break-insert  -f main"};
    // One breakpoint of the model becomes two catches in gdb. Both commands go out at once,
    // without waiting for the first answer, so later code has two answers and two numbers to deal
    // with.
    QTest::newRow("fork") << BreakpointParameters(BreakpointAtFork)
                          << QByteArrayList{"catch fork", "catch vfork"};
    QTest::newRow("exec") << BreakpointParameters(BreakpointAtExec)
                          << QByteArrayList{"catch exec"};
    QTest::newRow("syscall") << BreakpointParameters(BreakpointAtSyscall)
                             << QByteArrayList{"catch syscall"};
    // Watchpoints and catches are set by CLI commands. Their plain ^done carries no record, so the
    // number has to come from a notice or from the console text.
    p = BreakpointParameters(WatchpointAtAddress);
    p.address = 0xdeadbeef;
    QTest::newRow("watch address") << p << QByteArrayList{"watch *0xdeadbeef"};
    p = BreakpointParameters(WatchpointAtExpression);
    p.expression = QLatin1String("counter");
    QTest::newRow("watch expression") << p << QByteArrayList{"watch counter"};
}

void tst_GdbBreakpoints::insertTexts()
{
    QFETCH(BreakpointParameters, params);
    QFETCH(QByteArrayList, expected);
    Session s;
    const Breakpoint bp = s.add(params);
    s.engine->insertBreakpoint(bp);
    // Nothing has been answered, so the list holds just what insertBreakpoint() sent by itself,
    // and the breakpoint is still waiting.
    QCOMPARE(s.engine->commands(), expected);
    QCOMPARE(bp.state(), BreakpointInsertProceeding);
}

void tst_GdbBreakpoints::sessionKinds()
{
    // There is no Session here because the engines are built with run parameters of their own and
    // start no process. The settings a Session would bring are therefore made first.
    TestLib::GdbTestSettings settings;
    DebuggerRunParameters rp;
    rp.startMode = AttachCore;
    // With this Windows ABI the breakpoint at main goes to qMain; insertTexts_data has the row
    // with default parameters, where it is main.
    rp.toolChainAbi = ProjectExplorer::Abi(QLatin1String("x86-windows-msys-pe-64bit"));
    BreakHandler handler;
    handler.appendBreakpoint(fileLine("/src/basic.cpp", 3));
    const Breakpoint bp = handler.allBreakpoints().last();
    BreakpointEngine core(rp);
    // A core file cannot be run, so a breakpoint in it could never be hit. The same breakpoint is
    // accepted by the plain engine below, which shows that the session decides and not the
    // breakpoint.
    QVERIFY(!core.acceptsBreakpoint(bp));
    QCOMPARE(core.breakpointLocationSpec(BreakpointParameters(BreakpointAtMain)),
             QByteArray("qMain"));
    BreakpointEngine plain;
    QVERIFY(plain.acceptsBreakpoint(bp));
}

// gdb reads one command per line. A break within a name would end the command there, and the rest
// would be taken as a command of its own, such as kill in the last row. The rows cover a file, a
// function and an expression, each with a different form of break or command.
void tst_GdbBreakpoints::lineBreaksAreRefused_data()
{
    QTest::addColumn<BreakpointParameters>("params");
    QTest::newRow("file") << fileLine(QLatin1String("/src/a\nb.cpp"), 3);
    BreakpointParameters p(BreakpointByFunction);
    p.functionName = QLatin1String("foo\r\nshell rm -rf x");
    QTest::newRow("function") << p;
    p = BreakpointParameters(WatchpointAtExpression);
    p.expression = QLatin1String("g\nkill");
    QTest::newRow("watch") << p;
}

void tst_GdbBreakpoints::lineBreaksAreRefused()
{
    QFETCH(BreakpointParameters, params);
    Session s;
    const Breakpoint bp = s.add(params);
    s.engine->insertBreakpoint(bp);
    // As nothing is sent, no answer can ever come that would end the insertion. insertBreakpoint()
    // must set the breakpoint dead itself, and the log must say why.
    QVERIFY(s.engine->commands().isEmpty());
    QCOMPARE(bp.state(), BreakpointDead);
    QVERIFY(s.engine->loggedContaining(QLatin1String("LINE BREAK"), ChannelError));
}

// gdb prints a condition in its own spacing: "i==1" comes back as "i == 1". If the two were
// compared as plain text, the breakpoint would seem to need a change at once, and a
// -break-condition would follow the insertion.
void tst_GdbBreakpoints::echoedConditionNeedsNoChange()
{
    Session s;
    BreakpointParameters p = fileLine("/src/basic.cpp", 12);
    p.condition = "i==1";
    const Breakpoint bp = s.inserted(p, basicRecord + ",cond=\"i == 1\"");
    QCOMPARE(bp.state(), BreakpointInserted);
    // The one command is the -break-insert: no correction was sent after it.
    QCOMPARE(s.engine->commands().size(), 1);
    QCOMPARE(bp.response().id, BreakpointResponseId(1));
    // The path is the record's fullname, not its file, which is only basic.cpp.
    QCOMPARE(bp.response().fileName, QLatin1String("/src/basic.cpp"));
    QCOMPARE(bp.response().address, quint64(0x401136));
}

// A change of several parts is a chain: changeBreakpoint() sends the first step only, and each
// answer leads to the next one until nothing differs.
void tst_GdbBreakpoints::changesOneAtATime()
{
    Session s;
    const Breakpoint bp = s.inserted(fileLine("/src/basic.cpp", 12), basicRecord);
    QCOMPARE(bp.state(), BreakpointInserted);
    BreakpointParameters p = bp.parameters();
    p.condition = "s == \"x\"";
    p.ignoreCount = 2;
    p.enabled = false;
    // The blank line in the middle is to be dropped: the expected -break-commands has two
    // arguments, not three.
    p.command = QString::fromUtf8("print s\n\nprint \"ä\"");
    bp.setParameters(p);
    QCOMPARE(bp.state(), BreakpointChangeRequested);
    // From here on, index i in commands() is step i of the change.
    s.engine->sent.clear();

    s.engine->changeBreakpoint(bp);
    const QByteArrayList expected = {
        "-break-commands 1 \"print s\" \"print \\\"\xe4\\\"\"",
        "-break-condition 1 \"s == \\\"x\\\"\"",
        "ignore 1 2",
        "-break-disable 1",
    };
    // After step i has been answered, step i + 1 must be there, and no earlier. value() yields an
    // empty text if a step is missing, so that the comparison fails instead of reading past the
    // end of the list.
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(s.engine->commands().value(i), expected.at(i));
        QCOMPARE(bp.state(), BreakpointChangeProceeding);
        // Answers by the token of the last command, because gdb's results are matched to commands
        // by token and not by text.
        s.engine->handleResponse(QByteArray::number(s.engine->tokenOf(s.engine->sent.last()))
                                 + "^done");
    }
    QCOMPARE(s.engine->commands().size(), expected.size());
    QCOMPARE(bp.state(), BreakpointInserted);
    QVERIFY(!bp.needsChange());
}

// When gdb refuses a change, the response must go on telling what gdb holds, here an ignore count
// of 0 and not the 5 asked for. The breakpoint still counts as inserted, since it is in gdb as
// before.
void tst_GdbBreakpoints::failedChangeKeepsGdbsValue()
{
    Session s;
    const Breakpoint bp = s.inserted(fileLine("/src/basic.cpp", 12), basicRecord);
    bp.setIgnoreCount(5);
    s.engine->changeBreakpoint(bp);
    QCOMPARE(s.engine->commands().last(), QByteArray("ignore 1 5"));
    s.engine->reply("ignore", "^error,msg=\"No breakpoint number 1.\"");
    QCOMPARE(bp.state(), BreakpointInserted);
    QCOMPARE(bp.response().ignoreCount, 0);
    QVERIFY(s.engine->logged(QLatin1String("No breakpoint number 1."), ChannelError));
    // The insertion and one ignore command. A refused step is not tried again, or the engine would
    // send it without end.
    QCOMPARE(s.engine->commands().size(), 2);
}

void tst_GdbBreakpoints::removedBeforeInsertReply()
{
    Session s;
    const Breakpoint bp = s.add(fileLine("/src/basic.cpp", 12));
    s.engine->insertBreakpoint(bp);
    // Only marks the breakpoint for removal; the engine acts on it in the call below.
    bp.removeBreakpoint();
    QCOMPARE(bp.state(), BreakpointRemoveRequested);
    s.engine->removeBreakpoint(bp);
    // Until the insertion is answered, gdb's number is unknown and there is nothing a
    // -break-delete could name. The removal is kept as the state RemoveRequested and carried out
    // when the reply arrives.
    QCOMPARE(s.engine->commands().size(), 1);
    s.engine->reply("-break-insert", "^done,bkpt={" + basicRecord + "}");
    QCOMPARE(s.engine->commands().last(), QByteArray("-break-delete 1"));
    // Dead as soon as the delete is sent, without waiting for its answer.
    QCOMPARE(bp.state(), BreakpointDead);
}

// `command` is the command that is answered last, `notice` holds gdb's records one per line, and
// `console` is what it prints before the result. An empty `deleted` means that gdb refuses the
// command, so nothing may be sent afterwards.
void tst_GdbBreakpoints::removedBeforeCliReply_data()
{
    QTest::addColumn<BreakpointParameters>("params");
    QTest::addColumn<bool>("miRefused");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("notice");
    QTest::addColumn<QByteArray>("console");
    QTest::addColumn<QByteArray>("deleted");

    BreakpointParameters watch(WatchpointAtExpression);
    watch.expression = QLatin1String("counter");
    QTest::newRow("watch") << watch << false << QByteArray("watch")
        << QByteArray("=breakpoint-created,bkpt={number=\"2\",type=\"hw watchpoint\","
                      "disp=\"keep\",enabled=\"y\",what=\"counter\",times=\"0\","
                      "original-location=\"counter\"}")
        << QByteArray("Hardware watchpoint 2: counter") << QByteArray("-break-delete 2");
    QTest::newRow("catch") << BreakpointParameters(BreakpointAtExec) << false
        << QByteArray("catch exec")
        << QByteArray("=breakpoint-created,bkpt={number=\"3\",type=\"catchpoint\","
                      "disp=\"keep\",enabled=\"y\",catch-type=\"exec\",times=\"0\"}")
        << QByteArray("Catchpoint 3 (exec)") << QByteArray("-break-delete 3");
    // Both catches of a fork breakpoint go, the fork catch's answered first.
    QTest::newRow("fork") << BreakpointParameters(BreakpointAtFork) << false
        << QByteArray("catch vfork")
        << QByteArray("=breakpoint-created,bkpt={number=\"6\",type=\"catchpoint\","
                      "disp=\"keep\",enabled=\"y\",what=\"fork\",catch-type=\"fork\"}\n"
                      "=breakpoint-created,bkpt={number=\"7\",type=\"catchpoint\","
                      "disp=\"keep\",enabled=\"y\",what=\"vfork\",catch-type=\"vfork\"}")
        << QByteArray("Catchpoint 7 (vfork)") << QByteArray("-break-delete 6 7");
    // gdb refuses the -break-insert, and the engine tries again with the CLI command break. The
    // removal then falls into this second try, whose number 4 is read from what gdb says about it.
    QTest::newRow("cli break") << fileLine("/src/basic.cpp", 12) << true << QByteArray("break ")
        << QByteArray("=breakpoint-created,bkpt={number=\"4\",type=\"breakpoint\","
                      "disp=\"keep\",enabled=\"y\",addr=\"0x401136\",func=\"main\","
                      "file=\"basic.cpp\",fullname=\"/src/basic.cpp\",line=\"12\","
                      "times=\"0\",original-location=\"basic.cpp:12\"}")
        << QByteArray("Breakpoint 4 at 0x401136: file /src/basic.cpp, line 12.")
        << QByteArray("-break-delete 4");
    // Nothing was set: nothing is to be deleted, and no second try is made.
    QTest::newRow("refused -break-insert") << fileLine("/src/basic.cpp", 12) << false
        << QByteArray("-break-insert") << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("refused watch") << watch << false << QByteArray("watch")
        << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("refused catch") << BreakpointParameters(BreakpointAtSyscall) << false
        << QByteArray("catch syscall") << QByteArray() << QByteArray() << QByteArray();
}

// The user removes a breakpoint while gdb is still setting it by a CLI
// command: what gdb set is deleted, and the breakpoint goes.
void tst_GdbBreakpoints::removedBeforeCliReply()
{
    QFETCH(BreakpointParameters, params);
    QFETCH(bool, miRefused);
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, notice);
    QFETCH(QByteArray, console);
    QFETCH(QByteArray, deleted);
    Session s;
    const Breakpoint bp = s.add(params);
    s.engine->insertBreakpoint(bp);
    // This answer must come before the removal: it makes the engine send the second try, which is
    // what the row is about.
    if (miRefused)
        s.engine->reply("-break-insert", "^error,msg=\"No symbol table is loaded.\"");
    bp.removeBreakpoint();
    QCOMPARE(bp.state(), BreakpointRemoveRequested);
    s.engine->removeBreakpoint(bp);
    // What is sent after this point is the engine's reaction to the answers alone.
    const int sentBefore = s.engine->sent.size();
    // gdb writes each record on a line of its own, so the two notices of the fork row are handed
    // over one by one. The empty notice of the refused rows gives a single empty line, which is
    // skipped.
    for (const QByteArray &line : notice.split('\n')) {
        if (!line.isEmpty())
            s.engine->handleResponse(line);
    }
    // True only for the fork row, the only one that sent this command. Its answer must not end the
    // removal yet, as the vfork catch is still open and has to be deleted as well.
    if (s.engine->tokenOfCommand("catch fork"))
        s.engine->reply("catch fork", "^done");
    // Console output in MI form: a tilde and a quoted string. It goes before the result, as in
    // gdb, because the result itself does not tell the number.
    if (!console.isEmpty())
        s.engine->handleResponse("~\"" + console + "\\n\"");
    s.engine->reply(command, deleted.isEmpty() ? "^error,msg=\"Function \\\"x\\\" not defined.\""
                                               : "^done");
    const QByteArrayList after = s.engine->commands().mid(sentBefore);
    QCOMPARE(after, deleted.isEmpty() ? QByteArrayList() : QByteArrayList{deleted});
    QCOMPARE(bp.state(), BreakpointDead);
    // gdb's notice of it made no breakpoint of its own.
    QTRY_VERIFY(s.handler.allBreakpoints().isEmpty());
}

void tst_GdbBreakpoints::removedDuringChange_data()
{
    QTest::addColumn<bool>("moveLine");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArrayList>("after");
    // The breakpoint is still in gdb when the answer comes, so it is deleted by its number.
    QTest::newRow("ignore count") << false << QByteArray("ignore 1 5")
                                  << QByteArrayList{"-break-delete 1"};
    // The line's change deleted it in gdb already: it is not set again.
    QTest::newRow("line") << true << QByteArray("-break-delete 1") << QByteArrayList();
}

// The user removes a breakpoint while gdb is still answering one step of its
// change: the change ends there, and the breakpoint goes.
void tst_GdbBreakpoints::removedDuringChange()
{
    QFETCH(bool, moveLine);
    QFETCH(QByteArray, command);
    QFETCH(QByteArrayList, after);
    Session s;
    const Breakpoint bp = s.inserted(fileLine("/src/basic.cpp", 12), basicRecord);
    QCOMPARE(bp.state(), BreakpointInserted);
    BreakpointParameters p = bp.parameters();
    if (moveLine)
        p.lineNumber = 20;
    // Set in both rows. In the line row the change therefore still has the insertion and perhaps
    // the ignore count before it when the removal comes, and none of that may be sent any more.
    p.ignoreCount = 5;
    bp.setParameters(p);
    s.engine->changeBreakpoint(bp);
    QCOMPARE(s.engine->commands().last(), command);
    bp.removeBreakpoint();
    QCOMPARE(bp.state(), BreakpointRemoveRequested);
    // Counted after removeBreakpoint(), so `after` holds only what the answer to the open step
    // brings about.
    const int sentBefore = s.engine->sent.size();
    s.engine->reply(command, "^done");
    QCOMPARE(s.engine->commands().mid(sentBefore), after);
    QCOMPARE(bp.state(), BreakpointDead);
}

void tst_GdbBreakpoints::movedLine_data()
{
    QTest::addColumn<bool>("adjust");
    QTest::addColumn<int>("ignoreCount");
    QTest::addColumn<int>("userLine");
    QTest::addColumn<QByteArrayList>("expected");
    const QByteArray insert = "-break-insert  -f \"\\\"basic.cpp\\\":11\"";
    QTest::newRow("adjusted") << true << 0 << 12 << QByteArrayList{insert};
    QTest::newRow("kept") << false << 0 << 11 << QByteArrayList{insert};
    // With a change to come the user's line stays.
    QTest::newRow("adjust with change") << true << 2 << 11
                                        << QByteArrayList{"-break-insert  -f -i 2 \"\\\"basic.cpp\\\":11\"",
                                                          "ignore 1 2"};
}

void tst_GdbBreakpoints::movedLine()
{
    // gdb puts a breakpoint on a line without code on the next one.
    QFETCH(bool, adjust);
    QFETCH(int, ignoreCount);
    Session s;
    TestLib::SettingValue setting(AdjustBreakpointLocations, adjust);
    BreakpointParameters p = fileLine("/src/basic.cpp", 11);
    p.ignoreCount = ignoreCount;
    const Breakpoint bp = s.inserted(p, basicRecord);
    QTEST(s.engine->commands(), "expected");
    // Only the row with an ignore count has a second command to answer; its answer brings the
    // breakpoint back to BreakpointInserted.
    if (ignoreCount)
        s.engine->reply("ignore", "^done");
    QCOMPARE(bp.state(), BreakpointInserted);
    QTEST(bp.parameters().lineNumber, "userLine");
}

void tst_GdbBreakpoints::movedLineMovedAgain_data()
{
    QTest::addColumn<bool>("adjust");
    QTest::addColumn<int>("ignoreCount");
    QTest::addColumn<int>("userLine");
    QTest::newRow("kept") << false << 0 << 20;
    // The first insertion leaves the line at 11 because the ignore count is still to be changed.
    // By the second one gdb has confirmed the count, nothing is left to change, and the line is
    // adjusted from 20 to 21.
    QTest::newRow("adjust after change") << true << 2 << 21;
}

// A breakpoint gdb moved is moved by the user to another line without code:
// what gdb found for the new line counts, not what it found for the old one.
void tst_GdbBreakpoints::movedLineMovedAgain()
{
    QFETCH(bool, adjust);
    QFETCH(int, ignoreCount);
    Session s;
    TestLib::SettingValue setting(AdjustBreakpointLocations, adjust);
    BreakpointParameters p = fileLine("/src/basic.cpp", 11);
    p.ignoreCount = ignoreCount;
    const Breakpoint bp = s.inserted(p, basicRecord);
    if (ignoreCount)
        s.engine->reply("ignore", "^done");
    QCOMPARE(bp.state(), BreakpointInserted);
    QCOMPARE(bp.parameters().lineNumber, 11);
    QCOMPARE(bp.response().correctedLineNumber, 12);

    p = bp.parameters();
    p.lineNumber = 20;
    bp.setParameters(p);
    QCOMPARE(bp.state(), BreakpointChangeRequested);
    s.engine->changeBreakpoint(bp);
    QCOMPARE(s.engine->commands().last(), QByteArray("-break-delete 1"));
    s.engine->reply("-break-delete", "^done");
    QVERIFY(s.engine->commands().last().startsWith("-break-insert "));
    // The new insertion asks for the user's 20, not for a line gdb had found before.
    QVERIFY(s.engine->commands().last().endsWith(":20\""));
    QByteArray record = basicRecord;
    record.replace("number=\"1\"", "number=\"2\"").replace("line=\"12\"", "line=\"21\"");
    const int sentBefore = s.engine->sent.size();
    s.engine->reply("-break-insert", "^done,bkpt={" + record + "}");
    QCOMPARE(s.engine->sent.size(), sentBefore);
    QCOMPARE(bp.state(), BreakpointInserted);
    QCOMPARE(bp.response().id, BreakpointResponseId(2));
    QTEST(bp.parameters().lineNumber, "userLine");
    if (!adjust)
        QCOMPARE(bp.response().correctedLineNumber, 21);
    // The marker goes by the user's line: it is at 21 when that line was adjusted, and stays at 20
    // when it was not, even though gdb stops at 21.
    QCOMPARE(bp.markerLineNumber(), adjust ? 21 : 20);
}

void tst_GdbBreakpoints::records_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<int>("corrected");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<bool>("oneShot");

    QTest::newRow("plain") << basicRecord << 0 << "/src/basic.cpp" << 12 << "main"
                           << int(BreakpointByFileAndLine) << false << false;
    // A corrected line that is already set, here 9, keeps the line at 5 although the record says
    // 12. The plain row has 0 there and takes the 12.
    QTest::newRow("corrected line kept") << basicRecord << 9 << "/src/basic.cpp" << 5 << "main"
                                         << int(BreakpointByFileAndLine) << false << false;
    // A pending breakpoint has no address yet. The pending text is taken over whole as the file
    // name, its line number included, and disp="del" makes the breakpoint one shot.
    QTest::newRow("pending") << QByteArray("number=\"2\",type=\"breakpoint\",disp=\"del\","
                                           "enabled=\"y\",addr=\"<PENDING>\",pending=\"lib.cpp:3\"")
                             << 0 << "lib.cpp:3" << 5 << "" << int(BreakpointByFileAndLine) << true
                             << true;
    // Code without line information: gdb names the place in `at`, and the angle brackets around it
    // are removed.
    QTest::newRow("at brackets") << QByteArray("number=\"3\",type=\"breakpoint\",addr=\"0x10\","
                                               "at=\"<foo+4>\"")
                                 << 0 << "" << 5 << "foo+4" << int(BreakpointByFileAndLine) << false
                                 << false;
    // The type says breakpoint, but the catch-type decides.
    QTest::newRow("fork") << QByteArray("number=\"4\",type=\"breakpoint\",catch-type=\"fork\"")
                          << 0 << "" << 5 << "" << int(BreakpointAtFork) << false << false;
    // A star followed by a number is an address; other text, as in the next row, is an expression.
    // Both kinds of watchpoint, hardware and software, are read the same way.
    QTest::newRow("watch address")
            << QByteArray("number=\"5\",type=\"hw watchpoint\",what=\"*0x1000\"") << 0 << "" << 5
            << "" << int(WatchpointAtAddress) << false << false;
    QTest::newRow("watch expression")
            << QByteArray("number=\"6\",type=\"watchpoint\",what=\"counter\"") << 0 << "" << 5
            << "" << int(WatchpointAtExpression) << false << false;
}

void tst_GdbBreakpoints::records()
{
    QFETCH(QByteArray, record);
    QFETCH(int, corrected);
    Session s;
    BreakpointResponse response;
    response.type = BreakpointByFileAndLine;
    response.lineNumber = 5;
    response.correctedLineNumber = corrected;
    s.engine->parseBreakpointRecord(response, parsed(record));
    QTEST(response.fileName, "fileName");
    QTEST(response.lineNumber, "line");
    QTEST(response.functionName, "function");
    QTEST(int(response.type), "type");
    QTEST(response.pending, "pending");
    QTEST(response.oneShot, "oneShot");
    // The two values that only a watchpoint has are checked here, since the columns are shared by
    // all rows.
    if (response.type == WatchpointAtAddress)
        QCOMPARE(response.address, quint64(0x1000));
    if (response.type == WatchpointAtExpression)
        QCOMPARE(response.expression, QLatin1String("counter"));
}

void tst_GdbBreakpoints::multipleLocations()
{
    // gdb 13 nests the locations in the breakpoint.
    Session s;
    BreakpointParameters p(BreakpointByFunction);
    p.functionName = QLatin1String("Point::norm");
    const Breakpoint bp = s.inserted(
        p, "number=\"2\",type=\"breakpoint\",disp=\"keep\",enabled=\"y\",addr=\"<MULTIPLE>\","
           "times=\"0\",original-location=\"Point::norm\",locations=["
           "{number=\"2.1\",enabled=\"y\",addr=\"0x1000\",func=\"Point::norm()\","
           "file=\"locals.cpp\",fullname=\"/src/locals.cpp\",line=\"10\"},"
           "{number=\"2.2\",enabled=\"y\",addr=\"0x2000\",func=\"Point::norm(int)\","
           "file=\"locals.cpp\",fullname=\"/src/locals.cpp\",line=\"14\"}]");
    QCOMPARE(bp.state(), BreakpointInserted);
    QVERIFY(bp.response().multiple);
    // The breakpoint as a whole has <MULTIPLE> in place of an address; the addresses are with its
    // locations.
    QCOMPARE(bp.response().address, quint64(0));
    QCOMPARE(treeItem(bp)->rowCount(), 2);
    // The rows below a breakpoint are its locations, which makes the cast valid. They keep gdb's
    // order, so child 1 is location 2.2.
    auto second = static_cast<LocationItem *>(treeItem(bp)->child(1));
    QCOMPARE(second->params.id, BreakpointResponseId(2, 2));
    QCOMPARE(second->params.address, quint64(0x2000));
    QCOMPARE(second->params.lineNumber, 14);

    // The hit count of a notice, again with its locations.
    s.engine->handleResponse(
        "=breakpoint-modified,bkpt={number=\"2\",type=\"breakpoint\",addr=\"<MULTIPLE>\","
        "times=\"1\",hitcount=\"1\",locations=[{number=\"2.1\",enabled=\"n\",addr=\"0x1000\"},"
        "{number=\"2.3\",enabled=\"y\",addr=\"0x3000\"}]}");
    // The notice names 2.1 and 2.3. The first is updated in place and now disabled, the other is
    // added, and 2.2, which is not named, stays: three rows.
    QCOMPARE(bp.response().hitCount, 1);
    QCOMPARE(treeItem(bp)->rowCount(), 3);
    QVERIFY(!static_cast<LocationItem *>(treeItem(bp)->child(0))->params.enabled);
}

// Three ways in which gdb can tell the number of a new watchpoint: a wpt record in the result, or
// one of two console texts. An id of 0 stands for a number that could not be read.
void tst_GdbBreakpoints::watchpointReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("console");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("inserted");

    QTest::newRow("mi") << QByteArray("^done,wpt={number=\"3\",exp=\"*0x1000\"}") << QByteArray()
                        << 3 << true;
    QTest::newRow("hardware") << QByteArray("^done") << QByteArray("Hardware watchpoint 4: g")
                              << 4 << true;
    QTest::newRow("software") << QByteArray("^done") << QByteArray("Watchpoint 7: *0x1000")
                              << 7 << true;
    // gdb has agreed but the text names no watchpoint. Without a number the breakpoint can be
    // neither changed nor deleted, so it must not be shown as inserted.
    QTest::newRow("unreadable") << QByteArray("^done") << QByteArray("Something else") << 0
                                << false;
}

void tst_GdbBreakpoints::watchpointReplies()
{
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, console);
    QFETCH(int, id);
    QFETCH(bool, inserted);
    Session s;
    BreakpointParameters p(WatchpointAtExpression);
    p.expression = QLatin1String("g");
    const Breakpoint bp = s.add(p);
    s.engine->insertBreakpoint(bp);
    // Must come before the result, as the engine looks for the watchpoint in the console text
    // gathered up to then.
    if (!console.isEmpty())
        s.engine->handleResponse("~\"" + console + "\\n\"");
    s.engine->reply("watch", reply);
    QCOMPARE(bp.response().id.majorPart(), id);
    QCOMPARE(bp.state(), inserted ? BreakpointInserted : BreakpointInsertProceeding);
    // The message in the debug log has to appear in the unreadable row and must be missing in the
    // others.
    QCOMPARE(s.engine->loggedContaining(QLatin1String("CANNOT PARSE WATCHPOINT FROM"),
                                        ChannelDebug),
             !inserted);
}

void tst_GdbBreakpoints::watchedExpressionChanged()
{
    Session s;
    BreakpointParameters p(WatchpointAtExpression);
    p.expression = QLatin1String("g");
    const Breakpoint bp = s.add(p);
    s.engine->insertBreakpoint(bp);
    s.engine->handleResponse("~\"Hardware watchpoint 4: g\\n\"");
    s.engine->reply("watch", "^done");
    QCOMPARE(bp.state(), BreakpointInserted);

    // The dialog takes a new expression alone as a change.
    BreakpointParameters changed = bp.parameters();
    changed.expression = QLatin1String("h");
    // The whole mask is compared, so a second part reported as changed would fail the test too.
    QCOMPARE(bp.parameters().changedParts(changed), BreakpointChangeMask(ExpressionChanged));
    bp.setParameters(changed);
    QCOMPARE(bp.state(), BreakpointChangeRequested);
    s.engine->changeBreakpoint(bp);
    QCOMPARE(s.engine->commands().last(), QByteArray("-break-delete 4"));
    s.engine->reply("-break-delete", "^done");
    // The new watch is sent only after gdb has confirmed the delete, as with a breakpoint that
    // moves to another line.
    QCOMPARE(s.engine->commands().last(), QByteArray("watch h"));
    // gdb's notice of the new watchpoint is this one's, not one of its own.
    s.engine->handleResponse("=breakpoint-created,bkpt={number=\"5\",type=\"hw watchpoint\","
                             "disp=\"keep\",enabled=\"y\",what=\"h\",times=\"0\"}");
    s.engine->handleResponse("~\"Hardware watchpoint 5: h\\n\"");
    s.engine->reply("watch", "^done");
    QCOMPARE(bp.state(), BreakpointInserted);
    QCOMPARE(bp.response().id.majorPart(), 5);
    QCOMPARE(bp.response().expression, QString("h"));
    QVERIFY(!bp.needsChange());
    // A notice taken for a breakpoint typed by the user would have added a second entry to the
    // model.
    QTRY_COMPARE(s.handler.allBreakpoints().size(), 1);
}

void tst_GdbBreakpoints::setAnewKeepsCommands_data()
{
    QTest::addColumn<bool>("otherFile");
    QTest::newRow("line") << false;
    QTest::newRow("file") << true;
}

// gdb's new breakpoint starts without the old one's commands: they follow.
void tst_GdbBreakpoints::setAnewKeepsCommands()
{
    QFETCH(bool, otherFile);
    Session s;
    BreakpointParameters p = fileLine("/src/basic.cpp", 12);
    p.command = QLatin1String("print i");
    const Breakpoint bp = s.inserted(p, basicRecord);
    // basicRecord shows no commands, so they are sent as a change right after the insertion. Only
    // with this answer is the breakpoint settled.
    s.engine->reply("-break-commands 1", "^done");
    QCOMPARE(bp.state(), BreakpointInserted);

    p = bp.parameters();
    if (otherFile)
        p.fileName = QLatin1String("/src/other.cpp");
    else
        p.lineNumber = 20;
    bp.setParameters(p);
    s.engine->changeBreakpoint(bp);
    s.engine->reply("-break-delete 1", "^done");
    QByteArray record = basicRecord;
    // The new number 2 is the point: what follows must be sent to it and not to the deleted 1.
    record.replace("number=\"1\"", "number=\"2\"").replace("line=\"12\"",
                                                        otherFile ? "line=\"12\"" : "line=\"20\"");
    s.engine->reply("-break-insert", "^done,bkpt={" + record + "}");
    // The engine had already set these commands on number 1. What it remembers of that must be
    // dropped with the old breakpoint, or it would see no difference here and leave number 2
    // without commands.
    QCOMPARE(s.engine->commands().last(), QByteArray("-break-commands 2 \"print i\""));
    s.engine->reply("-break-commands 2", "^done");
    QCOMPARE(bp.state(), BreakpointInserted);
    QVERIFY(!bp.needsChange());
}

// Each row changes one thing that is fixed once gdb has set a breakpoint. `insert` is the full
// text of the second insertion, which has to carry the new value.
void tst_GdbBreakpoints::placeChanged_data()
{
    QTest::addColumn<BreakpointParameters>("params");
    QTest::addColumn<BreakpointParameters>("changed");
    QTest::addColumn<bool>("duringInsertion");
    QTest::addColumn<QByteArray>("insert");

    const BreakpointParameters file = fileLine("/src/basic.cpp", 12);
    BreakpointParameters p = file;
    p.fileName = QLatin1String("/src/other.cpp");
    QTest::newRow("file") << file << p << false
                          << QByteArray("-break-insert  -f \"\\\"other.cpp\\\":12\"");
    // The same change as above, made while the first -break-insert is still unanswered.
    QTest::newRow("file during insertion")
            << file << p << true << QByteArray("-break-insert  -f \"\\\"other.cpp\\\":12\"");
    p = file;
    p.pathUsage = UseFullPath;
    QTest::newRow("path usage")
            << file << p << false << QByteArray("-break-insert  -f \"\\\"/src/basic.cpp\\\":12\"");
    // The place is the same here, but gdb has no command that turns a set breakpoint into a
    // temporary one, so this too needs a new breakpoint.
    p = file;
    p.oneShot = true;
    QTest::newRow("one shot")
            << file << p << false << QByteArray("-break-insert  -f -t \"\\\"basic.cpp\\\":12\"");
    BreakpointParameters function(BreakpointByFunction);
    function.functionName = QLatin1String("main");
    p = function;
    p.functionName = QLatin1String("helper");
    QTest::newRow("function") << function << p << false << QByteArray("-break-insert  -f \"helper\"");
    BreakpointParameters address(BreakpointByAddress);
    address.address = 0x401136;
    p = address;
    p.address = 0x401200;
    QTest::newRow("address") << address << p << false << QByteArray("-break-insert  -f *0x401200");
}

// What gdb cannot change in place (where the breakpoint is, or its kind)
// is deleted in gdb and set anew.
void tst_GdbBreakpoints::placeChanged()
{
    QFETCH(BreakpointParameters, params);
    QFETCH(BreakpointParameters, changed);
    QFETCH(bool, duringInsertion);
    QFETCH(QByteArray, insert);
    Session s;
    const Breakpoint bp = s.add(params);
    s.engine->insertBreakpoint(bp);
    // The user's change meets an open insertion. Nobody calls changeBreakpoint() in this case: the
    // reply has to notice the difference and start the change by itself.
    if (duringInsertion)
        bp.setParameters(changed);
    s.engine->reply("-break-insert", "^done,bkpt={" + basicRecord + "}");
    if (!duringInsertion) {
        QCOMPARE(bp.state(), BreakpointInserted);
        bp.setParameters(changed);
        QCOMPARE(bp.state(), BreakpointChangeRequested);
        s.engine->changeBreakpoint(bp);
    }
    // Both ways meet here, with the delete sent and its answer awaited.
    QCOMPARE(bp.state(), BreakpointChangeProceeding);
    QCOMPARE(s.engine->commands().last(), QByteArray("-break-delete 1"));
    s.engine->reply("-break-delete", "^done");
    // Once the old breakpoint is gone, this is an insertion like the first, and its reply is
    // handled as one.
    QCOMPARE(bp.state(), BreakpointInsertProceeding);
    QCOMPARE(s.engine->commands().last(), insert);
    QByteArray record = basicRecord;
    record.replace("number=\"1\"", "number=\"2\"");
    const int sentBefore = s.engine->sent.size();
    // Given in full, because the first -break-insert is among the sent commands too.
    s.engine->reply(insert, "^done,bkpt={" + record + "}");
    QCOMPARE(s.engine->sent.size(), sentBefore);
    QCOMPARE(bp.state(), BreakpointInserted);
    QCOMPARE(bp.response().id, BreakpointResponseId(2));

    // Set where the user wants it, a change of the condition alone stays in place.
    bp.setCondition("i > 1");
    s.engine->changeBreakpoint(bp);
    QCOMPARE(s.engine->commands().last(), QByteArray("-break-condition 2 \"i > 1\""));
}

// `refused` lists the commands gdb has to refuse, in the order they are sent, before the
// breakpoint may be given up.
void tst_GdbBreakpoints::refusedInsertion_data()
{
    QTest::addColumn<BreakpointParameters>("params");
    QTest::addColumn<QByteArrayList>("refused");

    BreakpointParameters p(WatchpointAtExpression);
    p.expression = QLatin1String("nosuchvar");
    QTest::newRow("watch expression") << p << QByteArrayList{"watch"};
    p = BreakpointParameters(WatchpointAtAddress);
    p.address = 0x10;
    QTest::newRow("watch address") << p << QByteArrayList{"watch"};
    QTest::newRow("exec") << BreakpointParameters(BreakpointAtExec)
                          << QByteArrayList{"catch exec"};
    QTest::newRow("syscall") << BreakpointParameters(BreakpointAtSyscall)
                             << QByteArrayList{"catch syscall"};
    // The breakpoint dies when both catches are refused.
    QTest::newRow("fork") << BreakpointParameters(BreakpointAtFork)
                          << QByteArrayList{"catch fork", "catch vfork"};
    // The break command is sent only after -break-insert was refused, so a single refusal leaves
    // the breakpoint open.
    p = fileLine("/src/basic.cpp", 12);
    p.threadSpec = 5;
    QTest::newRow("break") << p << QByteArrayList{"-break-insert", "break "};
}

// A breakpoint gdb refuses to set ends as one refused before it reached gdb:
// dead, with gdb's reason shown.
void tst_GdbBreakpoints::refusedInsertion()
{
    QFETCH(BreakpointParameters, params);
    QFETCH(QByteArrayList, refused);
    Session s;
    const Breakpoint bp = s.add(params);
    s.engine->insertBreakpoint(bp);
    for (const QByteArray &command : refused)
        s.engine->reply(command, "^error,msg=\"No symbol \\\"nosuchvar\\\" in current context.\"");
    QCOMPARE(bp.state(), BreakpointDead);
    // The message as the user sees it, with the quotes of the MI string unescaped. It goes to the
    // error log and to the status bar.
    const QString reason = QLatin1String("No symbol \"nosuchvar\" in current context.");
    QVERIFY(s.engine->logged(reason, ChannelError));
    QVERIFY(s.engine->logged(reason, ChannelStatusBar));
}

void tst_GdbBreakpoints::notices()
{
    Session s;
    // "break foo" typed in the log.
    s.engine->handleResponse(
        "=breakpoint-created,bkpt={number=\"5\",type=\"breakpoint\",disp=\"keep\",enabled=\"y\","
        "addr=\"0x1234\",func=\"foo\",file=\"basic.cpp\",fullname=\"/src/basic.cpp\","
        "line=\"7\",times=\"0\",original-location=\"foo\"}");
    // A number that belongs to no known breakpoint, with no insertion of our own under way, makes
    // a new entry. It is inserted from the start, since gdb has it already.
    QCOMPARE(s.handler.allBreakpoints().size(), 1);
    const Breakpoint bp = s.handler.allBreakpoints().first();
    QCOMPARE(bp.state(), BreakpointInserted);
    QCOMPARE(bp.engine(), s.engine.get());
    QCOMPARE(bp.response().id, BreakpointResponseId(5));
    QCOMPARE(bp.response().lineNumber, 7);

    // A change made in gdb is read into the response.
    s.engine->handleResponse("=breakpoint-modified,bkpt={number=\"5\",type=\"breakpoint\","
                             "enabled=\"n\",addr=\"0x1234\",cond=\"x > 1\",times=\"2\","
                             "hitcount=\"2\"}");
    QVERIFY(!bp.response().enabled);
    QCOMPARE(bp.response().condition, QByteArray("x > 1"));
    QCOMPARE(bp.response().hitCount, 2);

    // Unknown numbers change nothing.
    s.engine->handleResponse("=breakpoint-modified,bkpt={number=\"9\",enabled=\"n\"}");
    s.engine->handleResponse("=breakpoint-deleted,id=\"9\"");
    QVERIFY(bp.isValid());
    QCOMPARE(bp.state(), BreakpointInserted);

    s.engine->handleResponse("=breakpoint-deleted,id=\"5\"");
    // The state changes at once, while the entry may leave the model later. Hence the wait for the
    // handle to become invalid.
    QCOMPARE(bp.state(), BreakpointDead);
    QTRY_VERIFY(!bp.isValid());

    // Our own catchpoint, announced before gdb answers it, is no new one.
    const Breakpoint fork = s.add(BreakpointParameters(BreakpointAtFork));
    s.engine->insertBreakpoint(fork);
    s.engine->handleResponse("=breakpoint-created,bkpt={number=\"6\",type=\"catchpoint\","
                             "disp=\"keep\",enabled=\"y\",what=\"fork\",catch-type=\"fork\"}");
    s.engine->reply("catch fork", "^done");
    s.engine->reply("catch vfork", "^done");
    QCOMPARE(fork.state(), BreakpointInserted);
    // Of the two catches the fork one gives the breakpoint its number. No notice is given for the
    // vfork catch, and the breakpoint counts as inserted all the same.
    QCOMPARE(fork.response().id, BreakpointResponseId(6));
    QCOMPARE(s.handler.allBreakpoints().size(), 1);
}

void tst_GdbBreakpoints::forkChangesReachBothCatches()
{
    Session s;
    BreakpointParameters p(BreakpointAtFork);
    p.condition = "n > 1";
    p.ignoreCount = 2;
    p.command = QLatin1String("print n");
    const Breakpoint fork = s.add(p);
    s.engine->insertBreakpoint(fork);
    s.engine->handleResponse("=breakpoint-created,bkpt={number=\"6\",type=\"catchpoint\","
                             "disp=\"keep\",enabled=\"y\",what=\"fork\",catch-type=\"fork\"}");
    s.engine->reply("catch fork", "^done");
    // One of two answers is in. The insertion ends only with the second, as the changes that
    // follow need both numbers.
    QCOMPARE(fork.state(), BreakpointInsertProceeding);
    s.engine->handleResponse("=breakpoint-created,bkpt={number=\"7\",type=\"catchpoint\","
                             "disp=\"keep\",enabled=\"y\",what=\"vfork\",catch-type=\"vfork\"}");
    // The token has to be read before the list is cleared, since it is looked up there. The list
    // is cleared before the answer, so that it then starts with the first step of the change.
    const QByteArray vforkToken = QByteArray::number(s.engine->tokenOfCommand("catch vfork"));
    s.engine->sent.clear();
    s.engine->handleResponse(vforkToken + "^done");

    // Each step goes to the vfork catch, then to the fork catch, whose
    // answer leads on; a refused step of the vfork catch is only reported.
    const QByteArrayList expected = {
        "-break-commands 7 \"print n\"", "-break-commands 6 \"print n\"",
        "-break-condition 7 \"n > 1\"", "-break-condition 6 \"n > 1\"",
        "ignore 7 2", "ignore 6 2",
    };
    for (int i = 0; i < expected.size(); i += 2) {
        // mid(i) reaches to the end of the list, so this also shows that no more than the two
        // commands of this step have been sent.
        QCOMPARE(s.engine->commands().mid(i), expected.mid(i, 2));
        QCOMPARE(fork.state(), BreakpointChangeProceeding);
        const QByteArray twin = QByteArray::number(s.engine->tokenOf(s.engine->sent.at(i)));
        // With i at 2 the step is the condition: gdb refuses it for number 7, and the chain still
        // goes on to the ignore counts.
        s.engine->handleResponse(twin + (i == 2 ? "^error,msg=\"No breakpoint number 7.\""
                                                : "^done"));
        s.engine->handleResponse(QByteArray::number(s.engine->tokenOf(s.engine->sent.at(i + 1)))
                                 + "^done");
    }
    QCOMPARE(s.engine->commands().size(), expected.size());
    QCOMPARE(fork.state(), BreakpointInserted);
    // The refused condition of the vfork catch does not count here: the comparison is with what
    // the fork catch holds.
    QVERIFY(!fork.needsChange());
    QVERIFY(s.engine->logged(QLatin1String("No breakpoint number 7."), ChannelError));

    // A change later takes the same way.
    fork.setIgnoreCount(0);
    s.engine->sent.clear();
    s.engine->changeBreakpoint(fork);
    // A count of 0 has to be sent too, as it is what takes the earlier 2 back.
    QCOMPARE(s.engine->commands(), QByteArrayList({"ignore 7 0", "ignore 6 0"}));
    s.engine->reply("ignore 7", "^done");
    s.engine->reply("ignore 6", "^done");
    QCOMPARE(fork.state(), BreakpointInserted);
    QCOMPARE(fork.response().ignoreCount, 0);
}

void tst_GdbBreakpoints::realGdb()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gdb").isEmpty(), "gdb");
    qunsetenv("DEBUGINFOD_URLS");
    Session s;
    // The engine of the Session is kept and only its process replaced. The old process has to be
    // gone before gdb is started in its place.
    s.engine->gdbProcess().kill();
    s.engine->gdbProcess().waitForFinished(5000);
    QVERIFY(s.engine->startGdb(QLatin1String(VORTANE_GDB_LOCALS)));

    // A breakpoint on a line of locals.cpp, with a condition holding a string.
    const QString source = QLatin1String(VORTANE_GDB_LOCALS_SOURCE);
    QFile file(source);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    int stopLine = 0;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains("stop1"))
            stopLine = i + 1;
    }
    QVERIFY(stopLine > 0);
    BreakpointParameters p(BreakpointByFunction);
    p.functionName = QLatin1String("stop1");
    p.condition = "1 == 1";
    const Breakpoint bp = s.add(p);
    s.engine->insertBreakpoint(bp);
    QTRY_COMPARE_WITH_TIMEOUT(bp.state(), BreakpointInserted, 15000);
    QVERIFY(bp.response().id.isValid());
    QCOMPARE(bp.response().condition, QByteArray("1 == 1"));

    BreakpointParameters w(WatchpointAtExpression);
    w.expression = QLatin1String("counter");
    const Breakpoint watch = s.add(w);
    s.engine->insertBreakpoint(watch);
    QTRY_COMPARE_WITH_TIMEOUT(watch.state(), BreakpointInserted, 15000);
    QVERIFY(watch.response().id.isValid());
    // gdb also announces breakpoints that the engine has set. Each must be matched to its entry,
    // which leaves two and not four.
    QCOMPARE(s.handler.allBreakpoints().size(), 2);

    // Typed in the log: gdb says so and the model adopts it.
    s.engine->runCommand(DebuggerCommand("break main"));
    QTRY_COMPARE_WITH_TIMEOUT(s.handler.allBreakpoints().size(), 3, 15000);
    const Breakpoint adopted = s.handler.allBreakpoints().last();
    // Only the beginning is compared because gdb may write a C++ function with its parameter list.
    QVERIFY(adopted.response().functionName.startsWith(QLatin1String("main")));
}

// The model's text of a stop at `bp` in thread 1.
static QString hitText(const Breakpoint &bp)
{
    // Names both ids, the model's and gdb's. The breakpoint must be valid and inserted when this
    // is called, so for one that goes away at its stop the text is made beforehand.
    return QString::fromLatin1("Stopped at breakpoint %1 (%2) in thread 1.")
            .arg(bp.id().toString(), bp.response().id.toString());
}

void tst_GdbBreakpoints::realGdbStops()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gdb").isEmpty(), "gdb");
    Session s;
    QVERIFY(s.startRealGdb(VORTANE_GDB_LOCALS));
    BreakpointEngine &e = *s.engine;
    const QString source = QLatin1String(VORTANE_GDB_LOCALS_SOURCE);

    BreakpointParameters once = fileLine(source, 33);
    once.oneShot = true;
    const Breakpoint oneShot = s.add(once);
    BreakpointParameters second(BreakpointByFunction);
    second.functionName = QLatin1String("stop1");
    second.ignoreCount = 1;
    const Breakpoint ignoring = s.add(second);
    BreakpointParameters conditional = fileLine(source, 59);
    conditional.condition = "round == 1";
    const Breakpoint roundOne = s.add(conditional);
    // All are sent before the first is waited for, so gdb works on them while the engine has
    // several insertions open.
    for (const Breakpoint &bp : {oneShot, ignoring, roundOne})
        e.insertBreakpoint(bp);
    for (const Breakpoint &bp : {oneShot, ignoring, roundOne})
        QTRY_COMPARE_WITH_TIMEOUT(bp.state(), BreakpointInserted, 10000);

    // gdb deletes a one-shot breakpoint before it reports the stop at it:
    // the stop still names it.
    const QString oneShotHit = hitText(oneShot);
    // The engine is told of the run by hand because -exec-run is sent directly and not through its
    // own start.
    e.setState(EngineRunRequested, true);
    e.runCommand(DebuggerCommand("-exec-run"));
    QTRY_VERIFY_WITH_TIMEOUT(e.logged(oneShotHit, ChannelStatusBar), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(e.state(), InferiorStopOk, 5000);
    // The entry leaves the model with gdb's breakpoint, although its stop is what the user is
    // looking at.
    QTRY_VERIFY_WITH_TIMEOUT(!oneShot.isValid(), 5000);

    // The first call of stop1 was in scalars; ignored, the second stops.
    e.continueInferior();
    QTRY_VERIFY_WITH_TIMEOUT(e.logged(hitText(ignoring), ChannelStatusBar), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(e.state(), InferiorStopOk, 5000);
    // gdb counts the call it ignored as a hit, so the count is 2 at the first stop.
    QTRY_COMPARE_WITH_TIMEOUT(ignoring.response().hitCount, 2, 5000);

    BreakpointParameters w(WatchpointAtExpression);
    w.expression = QLatin1String("counter");
    const Breakpoint watch = s.add(w);
    e.insertBreakpoint(watch);
    QTRY_COMPARE_WITH_TIMEOUT(watch.state(), BreakpointInserted, 10000);
    // Otherwise the next call of stop1 could stop the program before the watchpoint does.
    ignoring.setEnabled(false);
    e.changeBreakpoint(ignoring);
    QTRY_COMPARE_WITH_TIMEOUT(ignoring.state(), BreakpointInserted, 10000);
    QVERIFY(!ignoring.response().enabled);

    e.continueInferior();
    // Only the beginning of the message is compared, up to the watched expression.
    QTRY_VERIFY_WITH_TIMEOUT(e.loggedContaining(QString::fromLatin1("Data breakpoint %1 (%2) at counter")
                                                    .arg(watch.id().toString(),
                                                         watch.response().id.toString()),
                                                ChannelStatusBar), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(e.state(), InferiorStopOk, 5000);

    // The loop's round 0 passes the condition by.
    watch.removeBreakpoint();
    // Later writes to counter would otherwise stop the program first. There is no need to wait for
    // the removal, as gdb handles its commands in the order they are sent.
    e.removeBreakpoint(watch);
    e.continueInferior();
    QTRY_VERIFY_WITH_TIMEOUT(e.logged(hitText(roundOne), ChannelStatusBar), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(e.state(), InferiorStopOk, 5000);
    // Unlike an ignored pass, one where the condition is false is not counted: round 0 leaves the
    // count at 0 and round 1 makes it 1.
    QCOMPARE(roundOne.response().hitCount, 1);
}

void tst_GdbBreakpoints::realGdbCatchesFork()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gdb").isEmpty(), "gdb");
    Session s;
    QVERIFY(s.startRealGdb(VORTANE_GDB_FORK));
    BreakpointEngine &e = *s.engine;

    BreakpointParameters p(BreakpointAtFork);
    p.condition = "1 == 1";
    p.command = QLatin1String("print 1");
    const Breakpoint fork = s.add(p);
    e.insertBreakpoint(fork);
    QTRY_COMPARE_WITH_TIMEOUT(fork.state(), BreakpointInserted, 10000);
    QVERIFY(fork.response().id.isValid());

    // gdb's own list: condition, ignore count and commands of each catch.
    const auto catches = [&e] {
        // Asks gdb itself, not the model, and gives one row for each breakpoint it lists. A third
        // catch or a lost one would change the number of rows.
        QStringList rows;
        bool listed = false;
        e.runCommand(DebuggerCommand("-break-list", [&](const DebuggerResponse &r) {
            for (const GdbMi &bkpt : r.data["BreakpointTable"]["body"].children()) {
                const QVector<GdbMi> script = bkpt["script"].children();
                // gdb leaves out a field that has no value, which gives "ignore=" with nothing
                // after it while the count is 0. Of the commands only the first line is taken.
                rows << QString::fromLatin1(bkpt["catch-type"].data() + " cond=" + bkpt["cond"].data()
                                            + " ignore=" + bkpt["ignore"].data() + " script="
                                            + (script.isEmpty() ? QByteArray() : script.first().data()));
            }
            listed = true;
        }));
        // Runs the event loop until the answer is read. Without one, the extra row makes the
        // caller's comparison fail with a text that says why.
        if (!QTest::qWaitFor([&] { return listed; }, 10000))
            rows << QStringLiteral("no answer");
        return rows;
    };
    QCOMPARE(catches(), QStringList({"fork cond=1 == 1 ignore= script=print 1",
                                     "vfork cond=1 == 1 ignore= script=print 1"}));

    e.setState(EngineRunRequested, true);
    e.runCommand(DebuggerCommand("-exec-run"));
    QTRY_VERIFY_WITH_TIMEOUT(e.logged(QLatin1String("Stopped: \"fork\"."), ChannelStatusBar),
                             15000);
    QTRY_COMPARE_WITH_TIMEOUT(e.state(), InferiorStopOk, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(fork.response().hitCount, 1, 5000);
    // gdb's second catch, of vfork, is part of the breakpoint, not one of its own.
    QCOMPARE(fork.state(), BreakpointInserted);
    QCOMPARE(s.handler.allBreakpoints().size(), 1);
    const QByteArray number = fork.response().id.toByteArray();
    // Counts on gdb numbering the two catches one after the other, the fork one first: for number
    // 2 this is "2 3".
    const QByteArray both = number + ' ' + QByteArray::number(number.toInt() + 1);

    fork.setIgnoreCount(3);
    e.changeBreakpoint(fork);
    QTRY_COMPARE_WITH_TIMEOUT(fork.state(), BreakpointInserted, 10000);
    QCOMPARE(catches(), QStringList({"fork cond=1 == 1 ignore=3 script=print 1",
                                     "vfork cond=1 == 1 ignore=3 script=print 1"}));

    fork.setEnabled(false);
    e.changeBreakpoint(fork);
    QTRY_COMPARE_WITH_TIMEOUT(fork.state(), BreakpointInserted, 10000);
    // Disabling and deleting take several numbers in one command, so both catches go together. The
    // condition, ignore count and commands need one command for each catch.
    QVERIFY(e.commands().contains("-break-disable " + both));
    fork.removeBreakpoint();
    e.removeBreakpoint(fork);
    QCOMPARE(e.commands().last(), "-break-delete " + both);
    QTRY_COMPARE_WITH_TIMEOUT(s.handler.allBreakpoints().size(), 0, 10000);
}

// Moved from a file the program lacks (gdb holds it pending) to the same
// line of the program's source: the program stops there.
void tst_GdbBreakpoints::realGdbOtherFile()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gdb").isEmpty(), "gdb");
    Session s;
    QVERIFY(s.startRealGdb(VORTANE_GDB_LOCALS));
    BreakpointEngine &e = *s.engine;
    const QString source = QLatin1String(VORTANE_GDB_LOCALS_SOURCE);

    // gdb knows no such file. The -f sent with each insertion makes it keep the breakpoint as
    // pending instead of refusing it.
    const Breakpoint bp = s.add(fileLine(QLatin1String("/elsewhere/notbuilt.cpp"), 33));
    e.insertBreakpoint(bp);
    QTRY_COMPARE_WITH_TIMEOUT(bp.state(), BreakpointInserted, 10000);
    QVERIFY(bp.response().pending);
    BreakpointParameters p = bp.parameters();
    p.fileName = source;
    bp.setParameters(p);
    QCOMPARE(bp.state(), BreakpointChangeRequested);
    e.changeBreakpoint(bp);
    QTRY_COMPARE_WITH_TIMEOUT(bp.state(), BreakpointInserted, 10000);
    // The pending mark came with the old breakpoint's record and must not stay on the new one.
    QVERIFY(!bp.response().pending);
    QVERIFY(bp.response().fileName.endsWith(QLatin1String("locals.cpp")));

    // gdb refuses to watch what the program lacks.
    BreakpointParameters w(WatchpointAtExpression);
    w.expression = QLatin1String("nosuchvariable");
    const Breakpoint watch = s.add(w);
    e.insertBreakpoint(watch);
    // -f has no counterpart for a watchpoint: gdb has to evaluate the expression now, so it is
    // refused and not kept pending.
    QTRY_COMPARE_WITH_TIMEOUT(watch.state(), BreakpointDead, 10000);
    QVERIFY(e.loggedContaining(QLatin1String("nosuchvariable"), ChannelError));

    e.setState(EngineRunRequested, true);
    e.runCommand(DebuggerCommand("-exec-run"));
    QTRY_VERIFY_WITH_TIMEOUT(e.logged(hitText(bp), ChannelStatusBar), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(e.state(), InferiorStopOk, 5000);
    // The refused watchpoint stays in the model as a dead entry beside the one that was hit, so
    // that the user can correct it.
    QCOMPARE(s.handler.allBreakpoints().size(), 2);
}

// Brings the application object, whose event loop the waits above need. The class has its Q_OBJECT
// in a .cpp, so moc's output is included after it.
QTEST_MAIN(tst_GdbBreakpoints)

#include "tst_gdbbreakpoints.moc"

// Threads and stack of the gdb engine: the thread list after a stop and its
// fallback, thread selection, the bridge's stack fetch with its depth limit
// and "more" row, frame activation, the full backtrace editor and the QML
// frames of a native-mixed session; then real gdb with our bridge on the
// recursion and the named-threads programs.
#include <debugger/debuggeractions.h>
#include <debugger/stackframe.h>
#include <debugger/stackhandler.h>
#include <debugger/threadshandler.h>
#include <debugger/watchhandler.h>
#include <debugger/watchitem.h>
#include <debugger/watchmodel.h>

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/idocument.h>
#include <projectexplorer/devicesupport/desktopdevice.h>
#include <texteditor/textdocument.h>
#include <utils/savedaction.h>

#include <testlib/debuggersettingvalue.h>
#include <testlib/gdbrecordingengine.h>
#include <testlib/insidevortane.h>
#include <testlib/requiretool.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;
using TestLib::GdbRecordingEngine;
using TestLib::SettingValue;

namespace {

// Adds nothing to the recording engine. The inherited constructors let Session build it straight
// from run parameters.
class StackEngine : public GdbRecordingEngine
{
public:
    using GdbRecordingEngine::GdbRecordingEngine;
};

// Both prefixes end with the opening parenthesis, so startsWith() finds the call whatever its
// arguments are, and does not match another function whose name merely begins the same way.
const QByteArray stackCall = "python theDumper.fetchStack(";
const QByteArray variablesCall = "python theDumper.fetchVariables(";

// Gives the JSON object that a bridge command carries as its argument. A command without
// parentheses, or with text that is no JSON object, gives an empty object, so lookups in it fall
// back to their defaults.
QJsonObject callArguments(const QByteArray &command)
{
    const int open = command.indexOf('(');
    if (open < 0 || !command.endsWith(')'))
        return QJsonObject();
    // The length leaves out everything up to the opening parenthesis and the closing one: for
    // "f({})" the size is 5 and open is 1, so 5 - 1 - 2 = 2 characters are taken from index 2.
    return QJsonDocument::fromJson(command.mid(open + 1, command.size() - open - 2)).object();
}

// Wraps text as a console stream record of gdb's machine interface. Escaping keeps quotes and
// newlines inside the one-line record.
QByteArray consoleRecord(const QByteArray &text)
{
    return "~\"" + GdbMi::escapeBytes(text) + '"';
}

// A frame as the bridge prints it; in the fixture's source, so usable.
QByteArray frameText(int level, const QByteArray &function = "recurse",
                     const QByteArray &file = VORTANE_GDB_DEEP_SOURCE,
                     const QByteArray &extra = QByteArray())
{
    // Each level gets its own address, 0x1000 for level 0, 0x1010 for level 1, 0x1020 for level 2.
    // qmlStack() relies on this to recognise a frame after its row has moved.
    QByteArray text = "{level=\"" + QByteArray::number(level) + "\",address=\"0x"
            + QByteArray::number(0x1000 + level * 16, 16) + "\"";
    // An empty function leaves the whole member out instead of sending an empty one.
    if (!function.isEmpty())
        text += ",function=\"" + function + '"';
    if (!file.isEmpty())
        text += ",file=\"" + file + "\",line=\"" + QByteArray::number(10 + level) + '"';
    return text + extra + '}';
}

// A bridge answer with levels 0 to count - 1. The trailing comma belongs to the form, as in the
// answers the tests write by hand.
QByteArray framesAnswer(int count)
{
    QByteArrayList frames;
    for (int i = 0; i < count; ++i)
        frames << frameText(i);
    return "frames=[" + frames.join(',') + "],";
}

// One engine driven by hand, with no gdb behind it: a test calls stopped() first, triggers
// something, reads the commands sent with take() and feeds the reply with answer().
struct Session
{
    explicit Session(const DebuggerRunParameters &rp = DebuggerRunParameters())
        : engine(new StackEngine(rp))
    {}

    // Puts the engine directly into the stopped state with the start-up marked as done, so a test
    // can begin at the refresh after a stop. The result must be checked, as nothing is set when
    // the sink does not start.
    bool stopped()
    {
        if (!engine->startSink())
            return false;
        engine->setState(InferiorStopOk, true);
        engine->setFullStartDone(true);
        return true;
    }

    // Answers the newest command that starts with `prefix`.
    void answer(const QByteArray &prefix, const QByteArray &console,
                const QByteArray &record = "^done")
    {
        // The reply has to carry the token of its command, since that is how the engine pairs the
        // two. A failed check here marks the test as failed but leaves only this helper, so the
        // test function goes on.
        const int token = engine->tokenOfCommand(prefix);
        QVERIFY2(token > 0, prefix.constData());
        // Console text goes in before the result record, because the record with the token
        // completes the command and what was printed until then belongs to its answer.
        if (!console.isEmpty())
            engine->handleResponse(consoleRecord(console));
        engine->handleResponse(QByteArray::number(token) + record);
    }

    // The commands sent since the last call, without tokens.
    QByteArrayList take()
    {
        // With five commands recorded and m_seen at 3, the last two are returned and m_seen
        // becomes 5. Tests also call this just to discard what their set-up has sent.
        const QByteArrayList all = engine->commands();
        const QByteArrayList fresh = all.mid(m_seen);
        m_seen = all.size();
        return fresh;
    }

    // The limit of the newest stack fetch, searched from the end because a test may have caused
    // several. The result is -99 when there was no fetch or it had no numeric limit, which cannot
    // be mistaken for -1, the request for all frames.
    int lastStackLimit() const
    {
        const QByteArrayList all = engine->commands();
        for (int i = all.size() - 1; i >= 0; --i) {
            if (all.at(i).startsWith(stackCall))
                return callArguments(all.at(i)).value("limit").toInt(-99);
        }
        return -99;
    }

    StackHandler *stack() const { return engine->stackHandler(); }
    ThreadsHandler *threads() const { return engine->threadsHandler(); }

    std::unique_ptr<StackEngine> engine;
    // How many of the engine's commands take() has already handed out.
    int m_seen = 0;
};

bool startsWithAny(const QByteArrayList &commands, const QByteArray &prefix)
{
    for (const QByteArray &command : commands) {
        if (command.startsWith(prefix))
            return true;
    }
    return false;
}

// The commands that start with one of `prefixes`, in the order sent, as those prefixes.
QByteArrayList matching(const QByteArrayList &commands, const QByteArrayList &prefixes)
{
    // Reducing commands to their prefixes lets a test compare the order without spelling out
    // arguments: "-stack-select-frame 1" followed by a variables fetch becomes the two bare
    // prefixes. Commands that match no prefix are dropped, so other traffic does not disturb the
    // comparison.
    QByteArrayList result;
    for (const QByteArray &command : commands) {
        for (const QByteArray &prefix : prefixes) {
            if (command.startsWith(prefix)) {
                result << prefix;
                // A command counts once, under the first prefix that fits, even if a later one
                // would fit too.
                break;
            }
        }
    }
    return result;
}

// Titles of the visible editors, taken before and after an operation to show that it opened no new
// one.
QStringList editorTitles()
{
    QStringList titles;
    for (Core::IEditor *editor : Core::EditorManager::visibleEditors())
        titles << editor->document()->displayName();
    return titles;
}

} // namespace

// Qt Test runs the slots in the order declared here, once for each row where a function has a
// matching _data slot. The tests with hand-fed replies come first, those that start a real gdb
// last.
class tst_GdbStack : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void moreRow_data();
    void moreRow();
    void stackReplies_data();
    void stackReplies();
    void reportedPathsBecomeHostPaths();
    void activation_data();
    void activation();
    void threadInfo_data();
    void threadInfo();
    void threadIdsFallback();
    void selectThread();
    void fullBacktrace();
    void jsContextAddress_data();
    void jsContextAddress();
    void qmlStack_data();
    void qmlStack();

    void realGdbDeepStack();
    void realGdbNamedThreads();
    void realGdbThreadPositionsAtEachStop();

private:
    // Real gdb with our bridge stopped at `location`, the refresh chain up to
    // the variables done; false when any step failed.
    bool stopAt(GdbRecordingEngine &engine, const QByteArray &location);
};

// gdb can look up missing debug information on the servers named in this variable. Removing it
// before any gdb is started keeps the real sessions independent of the network.
void tst_GdbStack::initTestCase()
{
    qunsetenv("DEBUGINFOD_URLS");
}

// Runs after each test function and each data row. The backtrace tests leave an editor open, and a
// leftover one would satisfy their search for a current editor titled "Backtrace" too early.
void tst_GdbStack::cleanup()
{
    TestLib::closeMessageBoxes();
    Core::EditorManager::closeAllEditors(false);
}

// The columns are the depth setting, the number of frames in the answer and whether a "more" row
// must follow. One frame fewer than asked for, 19 of 20, means the stack is complete.
void tst_GdbStack::moreRow_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("returned");
    QTest::addColumn<bool>("more");

    QTest::newRow("20 of 30 frames") << 20 << 20 << true;
    QTest::newRow("19 frames") << 20 << 19 << false;
    QTest::newRow("depth 5") << 5 << 5 << true;
}

// The fetch asks for the setting's depth; as many frames back give the
// "more" row and enable Reload Full Stack; activating the row fetches all
// (limit -1, the location marker gone), after which the row is gone.
void tst_GdbStack::moreRow()
{
    QFETCH(int, depth);
    QFETCH(int, returned);
    QFETCH(bool, more);

    // The depth must be set before reloadStack(), as it goes into the command sent there.
    SettingValue maximalDepth(MaximalStackDepth, depth);
    Session s;
    QVERIFY(s.stopped());
    s.engine->reloadStack();
    QCOMPARE(s.lastStackLimit(), depth);
    // Relies on the stack fetch being the last command that reloadStack() sends. Only the presence
    // of "nativemixed" is checked, not its value.
    const QJsonObject arguments = callArguments(s.engine->commands().last());
    QVERIFY(arguments.contains("nativemixed"));
    s.answer(stackCall, framesAnswer(returned));

    // The "more" row counts as a row of the model but not as a frame: for depth 5 with 5 frames
    // back, stackSize() is 5 and rowCount() is 6.
    QCOMPARE(s.stack()->stackSize(), returned);
    QCOMPARE(s.stack()->canExpand(), more);
    QCOMPARE(s.stack()->rowCount(), returned + (more ? 1 : 0));
    QCOMPARE(settingAction(ReloadFullStack)->isEnabled(), more);
    QCOMPARE(s.stack()->currentIndex(), 0);
    if (!more)
        return;

    // Frames occupy rows 0 to returned - 1, so the index equal to returned is the "more" row, row
    // 20 for 20 frames. Emptying the record first lets the size check prove that activating it
    // sends the new fetch and nothing else, no frame selection and no variables.
    s.take();
    s.engine->activateFrame(returned);
    const QByteArrayList sent = s.take();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(s.lastStackLimit(), -1);
    // 30 frames exceed the configured depth, yet the stack must not count as cut off, because this
    // fetch had no limit.
    s.answer(stackCall, framesAnswer(30));
    QCOMPARE(s.stack()->stackSize(), 30);
    QVERIFY(!s.stack()->canExpand());
    QCOMPARE(s.stack()->rowCount(), 30);
    QVERIFY(!settingAction(ReloadFullStack)->isEnabled());
}

// Each row gives the console text and the result record of one answer. The last column is the row
// expected to become current, -1 for none.
void tst_GdbStack::stackReplies_data()
{
    QTest::addColumn<QByteArray>("console");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("byInstruction");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("current");

    const QByteArray threeFrames = "frames=[" + frameText(0) + ',' + frameText(1) + ','
            + frameText(2, "main") + "],";
    // A frame in a library without source, then the program's.
    const QByteArray libraryFirst = "frames=[" + frameText(0, "__GI_raise", QByteArray(),
                                                           ",module=\"/lib/libc.so.6\"")
            + ',' + frameText(1, "main") + "],";

    QTest::newRow("bridge frames") << threeFrames << QByteArray("^done") << false << 3 << 0;
    // Here the console text is empty and the frames come in the result record itself.
    QTest::newRow("stack member")
        << QByteArray() << "^done,stack=[frame=" + frameText(0, "main") + ']' << false << 1 << 0;
    // Frame 0 has a function but no file, so the choice moves on to row 1. The next row feeds the
    // same frames with operation by instruction, where a frame without source is good enough and
    // row 0 stays current.
    QTest::newRow("first usable frame") << libraryFirst << QByteArray("^done") << false << 2 << 1;
    QTest::newRow("by instruction") << libraryFirst << QByteArray("^done") << true << 2 << 0;
    QTest::newRow("failed") << QByteArray() << QByteArray("^error,msg=\"No stack.\"") << false
                            << 0 << -1;
}

// Either form of the answer fills the model, the current frame is the first
// usable one with a function unless operating by instruction, and it is
// activated: selected in gdb, variables fetched. A failed fetch sets nothing.
void tst_GdbStack::stackReplies()
{
    QFETCH(QByteArray, console);
    QFETCH(QByteArray, record);
    QFETCH(bool, byInstruction);
    QFETCH(int, frames);
    QFETCH(int, current);

    SettingValue instruction(OperateByInstruction, byInstruction);
    Session s;
    QVERIFY(s.stopped());
    s.engine->reloadStack();
    // Discards the fetch itself, so that the next take() shows only what the answer set off.
    s.take();
    s.answer(stackCall, console, record);

    QCOMPARE(s.stack()->stackSize(), frames);
    QCOMPARE(s.stack()->currentIndex(), current);
    const QByteArrayList sent = s.take();
    if (current < 0) {
        QVERIFY(!startsWithAny(sent, "-stack-select-frame"));
        QVERIFY(!startsWithAny(sent, variablesCall));
        QVERIFY(s.engine->locations.isEmpty());
        return;
    }
    // The comparison keeps the order, so it also fails if the variables were asked for before gdb
    // was told which frame to select, or if either was sent twice.
    QCOMPARE(matching(sent, {"-stack-select-frame", variablesCall}),
             QByteArrayList({"-stack-select-frame", variablesCall}));
    QVERIFY(sent.contains("-stack-select-frame " + QByteArray::number(current)));
    // Exactly one location, so the editor is not sent first to frame 0 and then to the usable
    // frame.
    QCOMPARE(s.engine->locations.size(), 1);
    QCOMPARE(s.engine->locations.last().needsMarker(), true);
}

// A file gdb names outside the sysroot becomes the readable file inside it.
void tst_GdbStack::reportedPathsBecomeHostPaths()
{
    // The file is left empty, as the test needs only its path and that it can be read.
    QTemporaryDir sysroot;
    QVERIFY(sysroot.isValid());
    QVERIFY(QDir(sysroot.path()).mkpath("src"));
    QFile source(sysroot.filePath("src/target.cpp"));
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.close();
    SettingValue enrich(AutoEnrichParameters, true);

    // The sysroot must be in the parameters before the session is built, since the engine receives
    // them in its constructor.
    DebuggerRunParameters rp;
    rp.sysRoot = sysroot.path();
    Session s(rp);
    QVERIFY(s.stopped());
    s.engine->reloadStack();
    s.answer(stackCall, "frames=[" + frameText(0, "f", "/src/target.cpp") + ','
                            + frameText(1, "main") + "],");

    // Frame 0's "/src/target.cpp" is looked up below the temporary directory and found there.
    // Frame 1 names the fixture's source, which is not in the sysroot, and must keep its path.
    QCOMPARE(s.stack()->stackSize(), 2);
    QCOMPARE(s.stack()->frameAt(0).file, sysroot.filePath("src/target.cpp"));
    QVERIFY(s.stack()->frameAt(0).isUsable());
    QCOMPARE(s.stack()->frameAt(1).file, QString(VORTANE_GDB_DEEP_SOURCE));
}

// The frame under test is put at row 1, behind a native frame 0. Either sign is enough to make it
// a QML frame: the language "js" without a file, or a .qml file without a language.
void tst_GdbStack::activation_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<bool>("selectsInGdb");

    QTest::newRow("native") << frameText(1) << true;
    QTest::newRow("js language") << frameText(1, "onClicked", "", ",language=\"js\"") << false;
    QTest::newRow("qml file") << frameText(1, "onClicked", "/nowhere/main.qml") << false;
}

// A QML frame becomes current without "-stack-select-frame"; every frame
// gets its location, variables and registers. Out of range, or while the
// program runs, nothing is sent.
void tst_GdbStack::activation()
{
    QFETCH(QByteArray, frame);
    QFETCH(bool, selectsInGdb);

    Session s;
    QVERIFY(s.stopped());
    s.engine->reloadStack();
    s.answer(stackCall, "frames=[" + frameText(0) + ',' + frame + "],");
    QCOMPARE(s.stack()->stackSize(), 2);
    s.take();
    // The answer has already activated frame 0 and recorded its location. Clearing the list makes
    // the count below that of the explicit activation alone.
    s.engine->locations.clear();

    s.engine->activateFrame(1);
    QCOMPARE(s.stack()->currentIndex(), 1);
    QCOMPARE(s.engine->locations.size(), 1);
    QByteArrayList sent = s.take();
    QCOMPARE(sent.contains("-stack-select-frame 1"), selectsInGdb);
    // For the QML rows the check before this one rules out only level 1; this one rules out a
    // selection of any level.
    QVERIFY(!startsWithAny(sent, "-stack-select-frame") || selectsInGdb);
    QVERIFY(startsWithAny(sent, variablesCall));

    // Two frames and no "more" row leave 0 and 1 as valid rows. Index 7 must neither send a
    // command nor move the current frame.
    s.engine->activateFrame(7);
    QVERIFY(s.take().isEmpty());
    QCOMPARE(s.stack()->currentIndex(), 1);

    // Frame 0 exists, so only the running state can be the reason that this activation is ignored
    // and row 1 stays current.
    s.engine->setState(InferiorRunOk, true);
    s.engine->activateFrame(0);
    QVERIFY(s.take().isEmpty());
    QCOMPARE(s.stack()->currentIndex(), 1);
}

// The expected commands are listed in the order they must be sent. Thread commands stand in full,
// while the stack fetch is given by its prefix, because its arguments are not the subject here.
void tst_GdbStack::threadInfo_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("names");
    QTest::addColumn<QByteArrayList>("expected");
    QTest::addColumn<qint64>("current");

    // The record is left open after the thread list so that a row can append the current thread's
    // id. Without it the same text serves as the reply in which gdb names no current thread.
    const QByteArray threads = "^done,threads=[{id=\"1\",target-id=\"Thread 0x1 (LWP 10)\","
            "state=\"stopped\"},{id=\"2\",target-id=\"Thread 0x2 (LWP 11)\",state=\"stopped\"}]";
    QTest::newRow("current thread") << threads + ",current-thread-id=\"2\"" << true
                                    << QByteArrayList({"threadnames 20", stackCall}) << qint64(2);
    QTest::newRow("names off") << threads + ",current-thread-id=\"2\"" << false
                               << QByteArrayList({stackCall}) << qint64(2);
    // With no current thread named, thread 1, the first in the list, has to be selected before
    // names and stack are requested.
    QTest::newRow("no current thread")
        << threads << true << QByteArrayList({"-thread-select 1", "threadnames 20", stackCall})
        << qint64(1);
    QTest::newRow("failed") << QByteArray("^error,msg=\"Not supported\"") << true
                            << QByteArrayList({"-thread-list-ids"}) << qint64(-1);
}

// After a stop: the thread list, the first thread made current when gdb
// names none, the names when they are shown, then the stack; a failed
// list falls back to the ids.
void tst_GdbStack::threadInfo()
{
    QFETCH(QByteArray, record);
    QFETCH(bool, names);
    QFETCH(QByteArrayList, expected);
    QFETCH(qint64, current);

    SettingValue showNames(ShowThreadNames, names);
    // Has to agree with the 20 in the "threadnames 20" of the rows.
    SettingValue depth(MaximalStackDepth, 20);
    Session s;
    QVERIFY(s.stopped());
    s.engine->handleStop2();
    // Nothing else may be sent yet: the rest of the refresh waits for the reply to the thread
    // list.
    QCOMPARE(s.take(), QByteArrayList({"-thread-info"}));
    s.answer("-thread-info", QByteArray(), record);

    const QByteArrayList sent = s.take();
    // The expected list goes through matching() as well, which turns "-thread-select 1" into its
    // bare prefix, so this compares order and number only. The loop after it checks the full text,
    // except for the stack fetch, which is known only by its prefix.
    QCOMPARE(matching(sent, {"-thread-select", "threadnames", "-thread-list-ids", stackCall}),
             matching(expected, {"-thread-select", "threadnames", "-thread-list-ids", stackCall}));
    for (const QByteArray &command : expected) {
        if (command != stackCall)
            QVERIFY2(sent.contains(command), command.constData());
    }
    QCOMPARE(s.threads()->currentThread().raw(), current);
    // The failed row expects -1, no current thread, and so has no thread count to check.
    if (current > 0)
        QCOMPARE(s.threads()->threadCount(), 2);
}

// "-thread-list-ids" gives bare ids, read whatever its class; then the stack.
void tst_GdbStack::threadIdsFallback()
{
    Session s;
    QVERIFY(s.stopped());
    s.engine->handleStop2();
    s.answer("-thread-info", QByteArray(), "^error,msg=\"Not supported\"");
    s.take();
    // Both ids come under the same member name, so the list has to be read child by child.
    s.answer("-thread-list-ids", QByteArray(),
             "^done,thread-ids={thread-id=\"3\",thread-id=\"7\"},current-thread-id=\"3\","
             "number-of-threads=\"2\"");
    QCOMPARE(s.threads()->threadCount(), 2);
    QCOMPARE(s.threads()->indexOf(ThreadId(3)) >= 0, true);
    QCOMPARE(s.threads()->indexOf(ThreadId(7)) >= 0, true);
    QCOMPARE(s.threads()->thread(ThreadId(7)).name, QString());
    QCOMPARE(matching(s.take(), {stackCall}), QByteArrayList({stackCall}));

    // In this second stop both requests fail. The two threads known from the first stop stay in
    // the list, and the stack is fetched all the same, so the refresh does not end at the error.
    s.engine->handleStop2();
    s.answer("-thread-info", QByteArray(), "^error,msg=\"Not supported\"");
    s.take();
    s.answer("-thread-list-ids", QByteArray(), "^error,msg=\"Not supported either\"");
    QCOMPARE(s.threads()->threadCount(), 2);
    QCOMPARE(matching(s.take(), {stackCall}), QByteArrayList({stackCall}));
}

// Thread 12: its id in hexadecimal on the status bar, in decimal to gdb;
// the reply brings its stack, and the stack its variables.
void tst_GdbStack::selectThread()
{
    Session s;
    QVERIFY(s.stopped());
    GdbMi threads;
    // The text holds the members up to the closing brace and has no opening one; that is the form
    // parseTextAsTuple() is given throughout these tests.
    threads.parseTextAsTuple("threads=[{id=\"1\"},{id=\"12\"}],current-thread-id=\"1\"}");
    s.threads()->updateThreads(threads);
    s.take();

    s.engine->selectThread(ThreadId(12));
    QCOMPARE(s.threads()->currentThread(), ThreadId(12));
    QVERIFY(s.engine->logged("Retrieving data for stack view thread 0xc...", ChannelStatusBar));
    QCOMPARE(s.take(), QByteArrayList({"-thread-select 12"}));

    s.answer("-thread-select", QByteArray(),
             "^done,new-thread-id=\"12\",frame={level=\"0\",func=\"main\"}");
    QVERIFY(s.engine->logged("Retrieving data for stack view...", ChannelStatusBar));
    // The reply to the selection asks for the stack alone. The variables have to wait until the
    // stack's answer settles which frame is current.
    QCOMPARE(matching(s.take(), {stackCall, variablesCall}), QByteArrayList({stackCall}));
    // The thread's stack brings the variables of its frame, fetched once.
    s.answer(stackCall, framesAnswer(3));
    QCOMPARE(matching(s.take(), {stackCall, variablesCall}), QByteArrayList({variablesCall}));
}

// gdb's text, console then log, read as Latin-1, in a new editor "Backtrace";
// a refused command opens nothing.
void tst_GdbStack::fullBacktrace()
{
    Session s;
    QVERIFY(s.stopped());
    // Goes through the action to cover its connection to the engine; the second request further
    // down calls the engine directly.
    settingAction(CreateFullBacktrace)->trigger();
    QCOMPARE(s.take(), QByteArrayList({"-interpreter-exec console \"thread apply all bt full\""}));

    const int token = s.engine->tokenOfCommand("-interpreter-exec");
    // The text arrives in several records and must be joined in order of its channels. The single
    // byte e9 is an accented e in Latin-1, so the document has to match the two-byte UTF-8 form in
    // the expected string.
    s.engine->handleResponse(consoleRecord("\nThread 1 (Thread 0x7f (LWP 5)):\n"));
    s.engine->handleResponse(consoleRecord("#0  main () at caf\xe9.cpp:3\n"));
    // A record that begins with an ampersand belongs to gdb's log stream; its text ends up after
    // all console text.
    s.engine->handleResponse("&\"warning: partial\\n\"");
    s.engine->handleResponse(QByteArray::number(token) + "^done");

    Core::IEditor *editor = Core::EditorManager::currentEditor();
    QVERIFY(editor);
    // Only the beginning of the title is compared, so a title with something appended is accepted
    // too.
    QVERIFY2(editor->document()->displayName().startsWith("Backtrace"),
             qPrintable(editor->document()->displayName()));
    auto document = qobject_cast<TextEditor::TextDocument *>(editor->document());
    QVERIFY(document);
    QCOMPARE(document->plainText(),
             QString::fromUtf8("\nThread 1 (Thread 0x7f (LWP 5)):\n#0  main () at caf\xc3\xa9.cpp:3\n"
                               "warning: partial\n"));

    // Here gdb prints some text before it refuses, so the test shows that the error decides, not
    // the lack of output. Both the titles and the current editor must stay as they were.
    const QStringList before = editorTitles();
    s.engine->createFullBacktrace();
    s.answer("-interpreter-exec", "Thread 1\n", "^error,msg=\"No stack.\"");
    QCOMPARE(editorTitles(), before);
    QCOMPARE(Core::EditorManager::currentEditor(), editor);
}

// The rows give the argument lists of the frames, the Qt namespace and the address to be found,
// with 0 for none.
void tst_GdbStack::jsContextAddress_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("qtNamespace");
    QTest::addColumn<quint64>("address");

    auto frame = [](const QByteArray &args) { return "frame={level=\"0\",args=[" + args + "]}"; };
    auto arg = [](const QByteArray &type, const QByteArray &value) {
        return "{name=\"c\",type=\"" + type + "\",value=\"" + value + "\"}";
    };
    // The type is compared as gdb spells it, with the space before the asterisk; the "other type"
    // row, which lacks the space, finds nothing.
    const QByteArray type = "QV4::ExecutionContext *";
    QTest::newRow("first frame") << "stack-args=[" + frame(arg("int", "3") + ',' + arg(type, "0x1234"))
                                    + ']' << QByteArray() << quint64(0x1234);
    // A null context does not end the search, which goes on into the next frame. The value there
    // has no 0x in front and is still read as hexadecimal.
    QTest::newRow("null skipped")
        << "stack-args=[" + frame(arg(type, "0x0")) + ',' + frame(arg(type, "abcd")) + ']'
        << QByteArray() << quint64(0xabcd);
    QTest::newRow("unreadable skipped")
        << "stack-args=[" + frame(arg(type, "<optimized out>")) + ',' + frame(arg(type, "0x20"))
               + ']'
        << QByteArray() << quint64(0x20);
    // With the namespace "ns" the unqualified type no longer counts, so 0x1 is passed over
    // although it comes first, and the result is 2.
    QTest::newRow("namespace") << "stack-args=[" + frame(arg(type, "0x1") + ','
                                                         + arg("ns::" + type, "0x2")) + ']'
                               << QByteArray("ns") << quint64(2);
    QTest::newRow("other type") << "stack-args=[" + frame(arg("QV4::ExecutionContext*", "0x9"))
                                       + ']' << QByteArray() << quint64(0);
    QTest::newRow("no frames") << QByteArray() << QByteArray() << quint64(0);
}

void tst_GdbStack::jsContextAddress()
{
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, qtNamespace);
    QFETCH(quint64, address);

    GdbMi data;
    // The added brace closes the tuple. For the "no frames" row it is the entire text, which must
    // give 0 and not a parse problem.
    data.parseTextAsTuple(reply + '}');
    QCOMPARE(GdbEngine::findJsContextAddress(data, qtNamespace), address);
}

// Each of the first five rows stops the chain at a later point than the row before it, and each
// has its own error text. The last row runs through to the end.
void tst_GdbStack::qmlStack_data()
{
    QTest::addColumn<QByteArray>("contextRecord");
    QTest::addColumn<QByteArray>("stackValue"); // null: no second command
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("prepended");

    // The address 0x5a0 must reappear in the expression that the engine evaluates next.
    const QByteArray context = "^done,stack-args=[frame={level=\"0\",args=[{name=\"ctx\","
                               "type=\"QV4::ExecutionContext *\",value=\"0x5a0\"}]}]";
    QTest::newRow("no stack") << QByteArray("^done") << QByteArray()
                              << "Unable to load QML stack: No stack obtained." << 0;
    QTest::newRow("no context")
        << QByteArray("^done,stack-args=[frame={level=\"0\",args=[]}]") << QByteArray()
        << "Unable to load QML stack: The address of the JS execution context could not be found."
        << 0;
    // An empty but not null value: the second command is expected, and its reply is a plain
    // "^done" without a value member.
    QTest::newRow("no result") << context << QByteArray("")
                               << "Unable to load QML stack: No result obtained." << 0;
    QTest::newRow("malformed") << context << QByteArray("0x0 \"nothing\"")
                               << "Unable to load QML stack: Malformed result." << 0;
    QTest::newRow("no frames") << context << QByteArray("0x0 \"stack=[]\"")
                               << "Unable to load QML stack: No stack frames obtained." << 0;
    // The value has the form in which gdb prints a character pointer, an address and then the
    // quoted text. The quotes inside that text are therefore escaped already, before the test
    // escapes the whole value again for the record.
    QTest::newRow("two frames")
        << context
        << QByteArray("0x0 \"stack=[frame={level=\\\"0\\\",function=\\\"onClicked\\\","
                      "file=\\\"/nowhere/main.qml\\\",line=\\\"7\\\",language=\\\"js\\\"},"
                      "frame={level=\\\"1\\\",function=\\\"init\\\",file=\\\"/nowhere/a.js\\\","
                      "line=\\\"2\\\"}]\"")
        << QString() << 2;
}

// The arguments give the JS context, qt_v4StackTrace of it gives the QML
// frames, put in front of the native ones; every failure is logged on the
// error channel and changes nothing.
void tst_GdbStack::qmlStack()
{
    QFETCH(QByteArray, contextRecord);
    QFETCH(QByteArray, stackValue);
    QFETCH(QString, error);
    QFETCH(int, prepended);

    Session s;
    QVERIFY(s.stopped());
    s.engine->reloadStack();
    s.answer(stackCall, framesAnswer(3));
    // Moves away from row 0, so that the comparison further down shows that the current frame is
    // kept, not merely reset to the top. The copy is taken before the rows shift.
    s.engine->activateFrame(1);
    const StackFrame current = s.stack()->currentFrame();
    s.take();

    s.engine->loadExtraQmlFrames();
    QCOMPARE(s.take(), QByteArrayList({"-stack-list-arguments --simple-values"}));
    s.answer("-stack-list-arguments", QByteArray(), contextRecord);
    const QByteArrayList sent = s.take();
    // isNull() and not isEmpty(), because the "no result" row has an empty value and still expects
    // the second command.
    if (stackValue.isNull()) {
        QVERIFY(sent.isEmpty());
    } else {
        QCOMPARE(sent, QByteArrayList({"-data-evaluate-expression "
                                       "\"qt_v4StackTrace((QV4::ExecutionContext *)0x5a0)\""}));
        s.answer("-data-evaluate-expression", QByteArray(),
                 stackValue.isEmpty() ? QByteArray("^done")
                                      : "^done,value=\"" + GdbMi::escapeBytes(stackValue) + '"');
    }

    if (!error.isEmpty())
        QVERIFY(s.engine->logged(error, ChannelError));
    else
        QVERIFY(!s.engine->loggedContaining("Unable to load QML stack", ChannelError));
    QCOMPARE(s.stack()->stackSize(), 3 + prepended);
    // Two QML frames move the native ones down: rows 0 and 1 are QML, row 2 is native level 0 and
    // row 3 is level 1. The current frame is therefore compared by address, 0x1010, as its row
    // number has changed.
    QCOMPARE(s.stack()->currentFrame().address, current.address);
    if (prepended) {
        QCOMPARE(s.stack()->frameAt(0).function, QString("onClicked"));
        QCOMPARE(s.stack()->frameAt(0).language, int(QmlLanguage));
        QCOMPARE(s.stack()->frameAt(1).line, 2);
        // Below the QML frames a native one is selected by its own level in
        // gdb, not by its row.
        s.take();
        s.engine->activateFrame(prepended + 1);
        QCOMPARE(s.stack()->currentIndex(), prepended + 1);
        const QByteArrayList selected = s.take();
        QVERIFY2(selected.contains("-stack-select-frame 1"), selected.join('\n').constData());
        QVERIFY(!selected.contains("-stack-select-frame " + QByteArray::number(prepended + 1)));
    }
}

// Takes the program from the engine's own run parameters, so they must name the executable. The
// location may carry breakpoint options in front, as in "-t threadcalls.cpp:32".
bool tst_GdbStack::stopAt(GdbRecordingEngine &e, const QByteArray &location)
{
    return e.stopAt(e.runParameters().executable, VORTANE_BRIDGE_DIR, location);
}

// The recursion stopped in its deepest call: 20 frames and "more", the
// deepest current at line 12; the full stack ends in main; frame 3's
// variables are that call's; the full backtrace lists every frame.
void tst_GdbStack::realGdbDeepStack()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gdb").isEmpty(), "gdb");
    SettingValue depth(MaximalStackDepth, 20);
    SettingValue instruction(OperateByInstruction, false);
    DebuggerRunParameters rp;
    rp.executable = QLatin1String(VORTANE_GDB_DEEP);
    rp.device = ProjectExplorer::IDevice::ConstPtr(new ProjectExplorer::DesktopDevice);
    GdbRecordingEngine e(rp);
    QVERIFY(stopAt(e, "deep.cpp:12"));

    StackHandler *stack = e.stackHandler();
    QCOMPARE(stack->stackSize(), 20);
    QVERIFY(stack->canExpand());
    QCOMPARE(stack->currentIndex(), 0);
    const StackFrame top = stack->frameAt(0);
    QCOMPARE(top.function, QString("recurse"));
    QCOMPARE(top.line, 12);
    // Canonical paths make the comparison independent of symbolic links and of how the compiler
    // was given the file name.
    QCOMPARE(QFileInfo(top.file).canonicalFilePath(),
             QFileInfo(VORTANE_GDB_DEEP_SOURCE).canonicalFilePath());
    QVERIFY(top.isUsable());
    QVERIFY(top.address != 0);
    QCOMPARE(stack->frameAt(1).line, 13);
    QVERIFY(!e.locations.isEmpty());
    QCOMPARE(e.locations.last().lineNumber(), 12);
    QCOMPARE(e.threadsHandler()->threadCount(), 1);

    // The "more" row.
    e.activateFrame(20);
    // The answer of a real gdb arrives through the event loop, hence the waiting. 32 frames are 12
    // more than the configured depth; main is the last, at row 31 and level 31.
    QTRY_COMPARE_WITH_TIMEOUT(stack->stackSize(), 32, 15000);
    QVERIFY(!stack->canExpand());
    QCOMPARE(stack->rowCount(), 32);
    QCOMPARE(stack->frameAt(31).function, QString("main"));
    QCOMPARE(stack->frameAt(31).line, 20);
    QCOMPARE(stack->frameAt(31).level, QByteArray("31"));

    // The update for frame 0 that the full stack asked for may still come
    // first; frame 3's locals follow it.
    e.activateFrame(3);
    const auto depthValue = [&e] {
        // The item is looked up again at each poll and no pointer is kept, since a refresh may
        // replace it. While there is none the result is empty and the waiting goes on.
        WatchItem *item = e.watchHandler()->findByIName("local.depth");
        return item ? item->value : QString();
    };
    QTRY_COMPARE_WITH_TIMEOUT(depthValue(), QString("3"), 10000);

    e.createFullBacktrace();
    // The editor appears only when gdb has finished its text, and until then there may be no
    // current editor at all, so the pointer is tested first.
    QTRY_VERIFY_WITH_TIMEOUT(Core::EditorManager::currentEditor()
                             && Core::EditorManager::currentEditor()->document()->displayName()
                                    .startsWith("Backtrace"), 10000);
    auto document = qobject_cast<TextEditor::TextDocument *>(
        Core::EditorManager::currentEditor()->document());
    QVERIFY(document);
    const QString text = document->plainText();
    QVERIFY2(text.contains("#31") && text.contains("main (") && text.contains("recurse (depth=0)"),
             qPrintable(text.left(400)));
}

// Three named threads besides main: their names in the model's name column
// once the stop's refresh is done; picking one shows its own stack.
void tst_GdbStack::realGdbNamedThreads()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gdb").isEmpty(), "gdb");
    SettingValue names(ShowThreadNames, true);
    DebuggerRunParameters rp;
    rp.executable = QLatin1String(VORTANE_GDB_NAMEDTHREADS);
    rp.device = ProjectExplorer::IDevice::ConstPtr(new ProjectExplorer::DesktopDevice);
    GdbRecordingEngine e(rp);
    QVERIFY(stopAt(e, "namedthreads.cpp:29"));

    ThreadsHandler *threads = e.threadsHandler();
    // The names are sorted because the order of the rows depends on how gdb numbers the threads.
    auto shownNames = [threads] {
        QStringList result;
        for (int row = 0; row < threads->rowCount(); ++row)
            result << threads->index(row, ThreadsHandler::NameColumn).data().toString();
        result.sort();
        return result;
    };
    // The main thread's own name is not fixed here. With four rows mid(1) leaves it out, which
    // works as long as it sorts before "worker-1".
    QTRY_COMPARE_WITH_TIMEOUT(shownNames().mid(shownNames().size() - 3),
                              QStringList({"worker-1", "worker-2", "worker-3"}), 10000);
    QCOMPARE(threads->threadCount(), 4);
    QCOMPARE(e.stackHandler()->frameAt(0).function, QString("main"));

    // The thread is found by name, not by a fixed number. If no row has the name, the id stays
    // invalid and the test ends at the check after the loop.
    ThreadId worker;
    for (int row = 0; row < threads->threadCount(); ++row) {
        const ThreadId id = threads->threadAt(row);
        if (threads->thread(id).name == "worker-2")
            worker = id;
    }
    QVERIFY(worker.isValid());
    e.selectThread(worker);
    auto hasFunction = [&e](const QString &name) {
        for (const StackFrame &frame : e.stackHandler()->frames()) {
            if (frame.function.startsWith(name))
                return true;
        }
        return false;
    };
    // The old stack stays visible until gdb has answered the selection and then the fetch. Only
    // once the worker's function is there does the absence of main mean anything, since a thread's
    // own stack does not reach back to main.
    QTRY_VERIFY_WITH_TIMEOUT(hasFunction("work"), 10000);
    QVERIFY(!hasFunction("main"));
    QCOMPARE(threads->currentThread(), worker);
}

// The worker stops at line 32, then sleeps while main stops at line 40; an
// evaluator calls rect.area() there with a breakpoint waiting at line 32.
// At each point the Threads view shows every thread where gdb has it, and
// the call lets no other thread run into that breakpoint.
void tst_GdbStack::realGdbThreadPositionsAtEachStop()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gdb").isEmpty(), "gdb");
    DebuggerRunParameters rp;
    rp.executable = QLatin1String(VORTANE_GDB_THREADCALLS);
    rp.device = ProjectExplorer::IDevice::ConstPtr(new ProjectExplorer::DesktopDevice);
    GdbRecordingEngine e(rp);
    e.setGdbVersion(130100); // what the start-up reads from gdb 13
    QVERIFY(stopAt(e, "-t threadcalls.cpp:32"));
    ThreadsHandler *threads = e.threadsHandler();
    // A thread's place as the view shows it, in the form "worker:32". The row is looked up at each
    // call, because a refresh may reorder the threads.
    const auto shown = [threads](ThreadId id) {
        const int row = threads->indexOf(id);
        return threads->index(row, ThreadsHandler::FunctionColumn).data().toString()
               + QLatin1Char(':')
               + threads->index(row, ThreadsHandler::LineColumn).data().toString();
    };
    // Every thread as gdb itself lists it now.
    const auto gdbSays = [&e] {
        // Asks gdb directly and bypasses the engine's thread model, so the view is checked against
        // an independent answer.
        QMap<qint64, QString> places;
        bool done = false;
        e.runCommand(DebuggerCommand("-thread-info", [&places, &done](const DebuggerResponse &r) {
            for (const GdbMi &thread : r.data["threads"].children()) {
                const GdbMi frame = thread["frame"];
                places.insert(thread["id"].data().toLongLong(),
                              QString::fromLatin1(frame["func"].data()) + QLatin1Char(':')
                                  + QString::fromLatin1(frame["line"].data()));
            }
            done = true;
        }));
        // The callback runs only while events are processed, which qWait() does. Without an answer
        // in 10 seconds the map is still empty, and the comparison with the view fails.
        QElapsedTimer timer;
        timer.start();
        while (!done && timer.elapsed() < 10000)
            QTest::qWait(10);
        return places;
    };
    // Uses the same keys and the same text form as gdbSays(), so one comparison of the maps covers
    // missing threads, surplus threads and wrong places.
    const auto viewSays = [threads, &shown] {
        QMap<qint64, QString> places;
        for (int row = 0; row < threads->threadCount(); ++row)
            places.insert(threads->threadAt(row).raw(), shown(threads->threadAt(row)));
        return places;
    };
    ThreadId worker;
    QTRY_VERIFY_WITH_TIMEOUT((worker = threads->currentThread()).isValid()
                                 && shown(worker) == QLatin1String("worker:32"), 10000);

    // The spy is created before the program continues, so that it cannot miss the update that
    // belongs to the next stop.
    QSignalSpy finished(e.watchHandler()->model(), &WatchModel::updateFinished);
    e.runCommand(DebuggerCommand("-break-insert threadcalls.cpp:40"));
    e.continueInferior();
    QTRY_VERIFY_WITH_TIMEOUT(!e.locations.isEmpty() && e.locations.last().lineNumber() == 40,
                             10000);
    // The location of the stop is known before its variables are. Waiting for the finished update
    // as well keeps the questions to gdb below out of a refresh still in progress.
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty() && e.state() == InferiorStopOk, 10000);
    const ThreadId main = threads->currentThread();
    QVERIFY(main != worker);
    QCOMPARE(shown(main), QString("stop:40"));
    QCOMPARE(viewSays(), gdbSays());
    // The worker has run on since its own stop, so its old place in the view would be a stale one.
    QVERIFY(shown(worker) != QLatin1String("worker:32"));

    // This breakpoint is permanent and lies in the worker's path. If the call made by the
    // evaluator let the worker run, it would stop there and not finish as a plain call.
    e.runCommand(DebuggerCommand("-break-insert threadcalls.cpp:32"));
    WatchHandler *watch = e.watchHandler();
    watch->addWatcher("rect.area()");
    const QByteArray area = WatchHandler::watcherIName("rect.area()");
    QTRY_VERIFY_WITH_TIMEOUT(watch->findByIName(area) && !watch->findByIName(area)->value.isEmpty(),
                             10000);
    // The value is copied before the watcher is removed, as the item must not be used afterwards.
    const QString value = watch->findByIName(area)->value;
    watch->removeItem(area);
    QCOMPARE(value, QString("12"));
    const QMap<qint64, QString> places = gdbSays();
    QCOMPARE(places.value(main.raw()), QString("stop:40"));
    QCOMPARE(viewSays(), places);
}

// The tests need the editor manager, the debugger's actions and its settings, so the runner from
// the test library stands in for the usual QTEST_MAIN.
int main(int argc, char **argv)
{
    tst_GdbStack test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_gdbstack.moc"

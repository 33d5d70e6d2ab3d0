// The Python debugger engine over the real python3 running the pdb bridge on
// small scripts: the stop before the first line, stepping, breakpoints with
// conditions and ignore counts, interrupt, locals and assignment, modules and
// symbols, the end of the script; reply lines fed to a stopped session.

#include <debugger/breakhandler.h>
#include <debugger/debuggerservices.h>
#include <debugger/moduleshandler.h>
#include <debugger/pdb/pdbengine.h>
#include <debugger/stackhandler.h>
#include <debugger/watchhandler.h>
#include <debugger/watchitem.h>

#include <core/editormanager/editormanager.h>

#include <testlib/enginesession.h>
#include <testlib/hostilefiles.h>
#include <testlib/insidevortane.h>
#include <testlib/messageboxes.h>
#include <testlib/requiretool.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

// Records what the engine logs and writes.
class RecordingPdb : public PdbEngine
{
public:
    using PdbEngine::PdbEngine;

    // Entries keep the channel number in front, so a check such as "2:done 11 1" fails if the
    // right text is logged on the wrong channel.
    QStringList messages;      // "channel:text"
    QList<QByteArray> written; // everything meant for the bridge

    // The override has to be const to match the base, hence the cast below to append to the list.
    // The entry is recorded before the base sees the message, so the record does not depend on
    // what the base does with it.
    void showMessage(const QString &message, int channel = ChannelDebug,
                     int timeout = -1) const override
    {
        const_cast<RecordingPdb *>(this)->messages
            << QString::number(channel) + QLatin1Char(':') + message;
        PdbEngine::showMessage(message, channel, timeout);
    }

    // Matches a whole entry, channel included. Tests that know just a part of the text go through
    // messages.filter() instead.
    bool logged(const QString &entry) const { return messages.contains(entry); }
    // Callers pass the command without its line end; the '\n' added here means the write must have
    // been exactly one complete line. Tests that reuse a session clear the list first when older
    // writes would count.
    bool wrote(const QByteArray &line) const { return written.contains(line + '\n'); }
    bool wroteStart(const QByteArray &start) const
    {
        return std::any_of(written.cbegin(), written.cend(),
                           [&start](const QByteArray &w) { return w.startsWith(start); });
    }
    // Failure text for QVERIFY2: the last 30 entries. With fewer than 30 the start position is
    // negative and mid() returns the whole list.
    QString log() const { return messages.mid(messages.size() - 30).join(QLatin1Char('\n')); }

protected:
    // Recording comes before the write, so a test can check a command right after the call that
    // caused it, without waiting for the bridge to answer.
    void writeToProcess(const QByteArray &data) override
    {
        written << data;
        PdbEngine::writeToProcess(data);
    }
};

// One debugging session per test: start() launches the engine on a script, stoppedIn() waits for a
// stop, and top() and local() read what the engine then shows. The engine can go away while events
// are processed, so waits that may outlast it ask guard before they touch engine.
struct PdbSession : TestLib::EngineSession<RecordingPdb>
{
    // As a member it is removed after the destructor's body has run, so the scripts still exist
    // while the session ends and the editors close.
    QTemporaryDir dir;
    // State names in the order they were entered, from the moment the base's start() has returned;
    // changes made inside that call are not in the list.
    QStringList states;

    // The scripts' editors go before their folder does, or the editor asks
    // about the deleted files.
    ~PdbSession()
    {
        finish();
        Core::EditorManager::closeAllEditors(false);
    }

    // The fixture copied into the session's folder; its path.
    QString script(const char *name)
    {
        // Each session has a fresh folder, which matters because QFile::copy() does not overwrite
        // an existing file. The path returned is also the one tests expect back in frames and
        // breakpoint replies.
        const QString target = dir.filePath(QLatin1String(name));
        QFile::copy(QLatin1String(VORTANE_PDBENGINE_DATA "/") + QLatin1String(name), target);
        return target;
    }

    // Breakpoints that should be in place for the run are appended to breakHandler() before this
    // call. Arguments go in as one string, which the engine splits itself.
    void start(const QString &interpreter, const QString &mainScript,
               const QString &arguments = QString())
    {
        DebuggerRunParameters rp;
        rp.startMode = StartExternalProgram;
        rp.masterEngineType = PdbEngineType;
        rp.interpreter = interpreter;
        rp.mainScript = mainScript;
        rp.processArgs = arguments;
        rp.displayName = QLatin1String("pdb test");
        EngineSession::start(rp);
        // The lambda writes to this session through `this`, so the session must stay where it is
        // while the engine lives. Changes during finish() in the destructor still find the list,
        // as members outlive the destructor's body.
        QObject::connect(engine, &DebuggerEngine::stateChanged, [this](DebuggerState state) {
            states << QLatin1String(stateName(state));
        });
    }

    // Gives an empty frame while there is no stack, so callers can compare its fields without a
    // check of their own; its empty function name matches no stop that is waited for.
    StackFrame top() const
    {
        return engine->stackHandler()->stackSize() ? engine->stackHandler()->frameAt(0)
                                                   : StackFrame();
    }

    // Stopped with the stack shown, its innermost frame in `function` (and
    // at `line` when not 0).
    bool stoppedIn(const QString &function, int line = 0, int timeout = 15000)
    {
        // The wait runs the event loop, in which the engine may end and be deleted, so guard is
        // asked first. The state alone is not enough: the frames come with a separate reply to
        // stackListFrames, so the top frame is compared too, again and again until it fits or the
        // time is up.
        return QTest::qWaitFor(
            [&] {
                if (guard.isNull() || engine->state() != InferiorStopOk)
                    return false;
                const StackFrame frame = top();
                return frame.function == function && (line == 0 || frame.line == line);
            },
            timeout);
    }

    // Locals are kept under "local." plus their name. A missing one gives an empty string rather
    // than a failure, so QTRY_COMPARE can go on polling until the reply with the locals is in.
    QString local(const char *name) const
    {
        WatchItem *item = engine->watchHandler()->findByIName(QByteArray("local.") + name);
        return item ? item->value : QString();
    }
};

// Everything but the file and the line keeps its default; tests that need a condition or an ignore
// count set it on the result.
BreakpointParameters lineBreakpoint(const QString &file, int line)
{
    BreakpointParameters params(BreakpointByFileAndLine);
    params.fileName = file;
    params.lineNumber = line;
    return params;
}

} // namespace

// Qt Test runs the private slots in order of declaration; a slot ending in _data supplies the rows
// for the test of the same name, and each row gets a session of its own.
class tst_PdbEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void startsBeforeFirstLineAndSteps();
    void breakpoints_data();
    void breakpoints();
    void refusedBreakpoints();
    void interruptStopsLoop();
    void assignmentReachesTheScript();
    void modulesAndSymbols();
    void replyLines();
    void breakpointLineReadByLastColon();
    void nonAsciiScriptFolder();
    void symlinkedScriptFolder();
    void stopAfterUnfinishedOutputLine();
    void consoleCommandText_data();
    void consoleCommandText();
    void modulePaths_data();
    void modulePaths();
    void unreadableScript_data();
    void unreadableScript();
    void missingInterpreter();

private:
    // Set once in initTestCase(). It is the interpreter passed to start() and also the path
    // expected in the logged STARTING line.
    QString m_python;
};

void tst_PdbEngine::initTestCase()
{
    m_python = QStandardPaths::findExecutable(QLatin1String("python3"));
    VORTANE_REQUIRE_TOOL(!m_python.isEmpty(), "python3");
}

// Runs after each test and each data row, when the test's local session is already gone. The break
// handler is shared by all sessions: a breakpoint left behind would be there for the next one,
// where tests take value(0) as their own and expect pdb to number it 1.
void tst_PdbEngine::cleanup()
{
    TestLib::closeBoxes();
    for (const Breakpoint &bp : breakHandler()->allBreakpoints())
        bp.removeBreakpoint();
}

void tst_PdbEngine::startsBeforeFirstLineAndSteps()
{
    PdbSession s;
    const QString script = s.script("t.py");
    breakHandler()->appendBreakpoint(lineBreakpoint(script, 17));
    s.start(m_python, script, QLatin1String("'one arg' two"));
    QVERIFY2(s.stoppedIn(QLatin1String("<module>"), 1), qPrintable(s.engine->log()));
    QCOMPARE(s.top().file, script);
    // The arguments are split by the host's rules and logged joined by blanks.
    const QString started = s.engine->messages.filter(QLatin1String("7:STARTING ")).value(0);
    QVERIFY2(started.startsWith(QLatin1String("7:STARTING ") + m_python + QLatin1Char(' ')),
             qPrintable(started));
    QVERIFY2(started.endsWith(QLatin1String("/pdbbridge.py ") + script
                              + QLatin1String(" one arg two")),
             qPrintable(started));
    // The stop itself asks for the stack; the test has not requested it.
    QVERIFY(s.engine->wrote("qdebug('stackListFrames',{})"));
    QVERIFY(s.engine->hasLocationMarker());

    s.engine->executeNext();
    QVERIFY2(s.stoppedIn(QLatin1String("<module>"), 4), qPrintable(s.engine->log()));
    QVERIFY(s.engine->logged(QLatin1String("7:STOPPED AT: ") + script + QLatin1String(":4")));

    s.engine->continueInferior();
    QVERIFY2(s.stoppedIn(QLatin1String("<module>"), 17), qPrintable(s.engine->log()));
    QCOMPARE(s.local("i"), QLatin1String("0"));

    s.engine->executeStep();
    QVERIFY2(s.stoppedIn(QLatin1String("add")), qPrintable(s.engine->log()));
    QCOMPARE(s.engine->stackHandler()->stackSize(), 2);
    QCOMPARE(s.engine->stackHandler()->frameAt(1).line, 17);
    s.engine->executeNext();
    QVERIFY(s.stoppedIn(QLatin1String("add"), 5));
    QCOMPARE(s.local("a"), QLatin1String("1"));
    s.engine->executeStepOut();
    // pdb stops once more at the return itself, then in the caller.
    QVERIFY(s.stoppedIn(QLatin1String("add"), 6));
    QVERIFY(s.engine->wrote("return"));
    s.engine->executeNext();
    QVERIFY(s.stoppedIn(QLatin1String("<module>")));

    // The breakpoint goes; the script runs to its end and the session ends.
    const Breakpoint bp = breakHandler()->allBreakpoints().value(0);
    // pdb counts from 1 and this is the session's one breakpoint. The removal below uses this
    // number, which is why "clear 1" is expected.
    QCOMPARE(bp.response().id.majorPart(), 1);
    bp.removeBreakpoint();
    QTRY_VERIFY(s.engine->wrote("clear 1"));
    s.engine->continueInferior();
    // The sum starts at 1 and the five calls add 0, 1, 2, 3 and 4, which makes 11. guard comes
    // first because the engine may end with the script while this still polls.
    QTRY_VERIFY_WITH_TIMEOUT(s.guard && s.engine->logged(QLatin1String("2:done 11 1")), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(s.finished(), 15000);
    // The script's end may be noticed as an exit or reached through a shut-down of the inferior;
    // either is accepted, but the engine's own shut-down must follow.
    QVERIFY2(s.states.contains(QLatin1String("InferiorExited"))
                 || s.states.contains(QLatin1String("InferiorShutdownOk")),
             qPrintable(s.states.join(QLatin1Char(' '))));
    QVERIFY(s.states.contains(QLatin1String("EngineShutdownOk")));
}

void tst_PdbEngine::breakpoints_data()
{
    QTest::addColumn<QByteArray>("condition");
    QTest::addColumn<int>("ignoreCount");
    QTest::addColumn<QByteArray>("breakCommand"); // after the file name
    QTest::addColumn<QString>("b");               // where it stops first

    QTest::newRow("plain") << QByteArray() << 0 << QByteArray(":5") << "0";
    QTest::newRow("condition") << QByteArray("b == 3") << 0 << QByteArray(":5, b == 3") << "3";
    // Two crossings are skipped, b = 0 and b = 1, so the stop comes at b = 2. The count is not
    // part of the break command; it goes out as a separate "ignore" line.
    QTest::newRow("ignore count") << QByteArray() << 2 << QByteArray(":5") << "2";
    // Crossings that fail the condition do not use up the ignore count: b = 0 fails it, b = 1
    // meets it and is ignored, b = 2 stops. If b = 0 were counted, the stop would come at 1.
    QTest::newRow("both") << QByteArray("b > 0") << 1 << QByteArray(":5, b > 0") << "2";
}

void tst_PdbEngine::breakpoints()
{
    QFETCH(QByteArray, condition);
    QFETCH(int, ignoreCount);
    QFETCH(QByteArray, breakCommand);
    QFETCH(QString, b);

    PdbSession s;
    const QString script = s.script("t.py");
    BreakpointParameters params = lineBreakpoint(script, 5);
    params.condition = condition;
    params.ignoreCount = ignoreCount;
    breakHandler()->appendBreakpoint(params);
    s.start(m_python, script);
    QVERIFY2(s.stoppedIn(QLatin1String("<module>"), 1), qPrintable(s.engine->log()));
    const Breakpoint bp = breakHandler()->allBreakpoints().value(0);
    // The state changes when pdb's confirmation is read, which brings the number the "ignore"
    // command needs. The checks below therefore come after this wait.
    QTRY_COMPARE(int(bp.state()), int(BreakpointInserted));
    QVERIFY(s.engine->wrote("break " + script.toLocal8Bit() + breakCommand));
    // Compares two truth values: with a count of 0 the line "ignore 1 0" must not have been sent
    // at all.
    QCOMPARE(s.engine->wrote("ignore 1 " + QByteArray::number(ignoreCount)), ignoreCount > 0);
    QVERIFY(s.engine->logged(QLatin1String("2:Breakpoint 1 at ") + script + QLatin1String(":5")));

    s.engine->continueInferior();
    QVERIFY2(s.stoppedIn(QLatin1String("add"), 5), qPrintable(s.engine->log()));
    // Locals arrive in a reply of their own after the stack, so the stop just seen does not mean
    // they are there yet.
    QTRY_COMPARE(s.local("b"), b);
}

void tst_PdbEngine::refusedBreakpoints()
{
    PdbSession s;
    const QString script = s.script("t.py");
    s.start(m_python, script);
    QVERIFY(s.stoppedIn(QLatin1String("<module>"), 1));

    // Turns "t.py" into "t.PY": the engine does not take a breakpoint in a file with that ending,
    // and it stays without an engine.
    breakHandler()->appendBreakpoint(lineBreakpoint(script.left(script.size() - 2) + "PY", 5));
    BreakpointParameters multiLine = lineBreakpoint(script, 6);
    // Commands to pdb end at a line feed, so this condition would cut the break command in two and
    // have "import os" read as a command of its own.
    multiLine.condition = "b\nimport os";
    breakHandler()->appendBreakpoint(multiLine);
    const Breakpoints all = breakHandler()->allBreakpoints();
    // Exactly one refusal is logged, for the condition; the file with the other ending is passed
    // over without this message.
    QTRY_VERIFY(s.engine->messages.filter(QLatin1String("Breakpoint condition refused")).size() == 1);
    QVERIFY(!s.engine->wroteStart("break "));
    QVERIFY(!all.value(0).engine());
    QVERIFY(!all.value(1).isValid() || all.value(1).state() == BreakpointDead);

    // One that never got a number is still removed at once.
    s.engine->written.clear();
    breakHandler()->appendBreakpoint(lineBreakpoint(QLatin1String("/nowhere/x.py"), 3));
    const Breakpoint never = breakHandler()->allBreakpoints().last();
    // pdb has no such file and sends no "Breakpoint N at" line, so the breakpoint stays in this
    // state and has no number when it is removed.
    QTRY_COMPARE(int(never.state()), int(BreakpointInsertProceeding));
    never.removeBreakpoint();
    // The text is what an unset number prints as. The command still goes out, and the breakpoint
    // is gone without waiting for an answer to it.
    QTRY_VERIFY(s.engine->wrote("clear <invalid bkpt>"));
    QVERIFY(!never.isValid() || never.state() == BreakpointDead);
    // pdb answered; the session goes on.
    s.engine->refreshAll();
    QVERIFY(s.stoppedIn(QLatin1String("<module>"), 1));
}

void tst_PdbEngine::interruptStopsLoop()
{
    PdbSession s;
    const QString script = s.script("loop.py");
    s.start(m_python, script);
    QVERIFY(s.stoppedIn(QLatin1String("<module>"), 1));
    // The second round shows that a session continued after an interrupt can be interrupted again.
    for (int round = 0; round < 2; ++round) {
        s.engine->continueInferior();
        // The state is already "running" when continueInferior() returns, so a wait for the next
        // stop cannot be satisfied by the old one.
        QCOMPARE(s.engine->state(), InferiorRunOk);
        s.engine->requestInterruption();
        // The stop before the first line logs no "STOPPED AT", so round 0 waits for one such entry
        // and round 1 for two. Counting them ties the wait to this round's stop.
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         return s.engine->state() == InferiorStopOk
                                && s.engine->messages.filter(QLatin1String("STOPPED AT")).size()
                                       == round + 1;
                     },
                     15000),
                 qPrintable(s.engine->log()));
        QTRY_VERIFY(s.top().line >= 3 && s.top().line <= 6);
    }
}

void tst_PdbEngine::assignmentReachesTheScript()
{
    PdbSession s;
    const QString script = s.script("t.py");
    breakHandler()->appendBreakpoint(lineBreakpoint(script, 5));
    s.start(m_python, script);
    QVERIFY(s.stoppedIn(QLatin1String("<module>"), 1));
    s.engine->continueInferior();
    QVERIFY(s.stoppedIn(QLatin1String("add"), 5));
    QTRY_COMPARE(s.local("a"), QLatin1String("1"));

    // A local of the selected frame, then a global and a dotted name from
    // the caller's frame.
    s.engine->assignValueInDebugger(nullptr, QLatin1String("a"), QVariant(40));
    QVERIFY(s.engine->wrote("global a;a=40"));
    QTRY_COMPARE(s.local("a"), QLatin1String("40"));
    // Selecting the caller's frame fetches its locals. Waiting for x, which belongs to that frame,
    // makes sure the switch has taken place before box.v is assigned.
    s.engine->activateFrame(1);
    QTRY_COMPARE(s.local("x"), QLatin1String("1"));
    s.engine->assignValueInDebugger(nullptr, QLatin1String("box.v"), QVariant(7));
    // Reads the attribute back through pdb itself, so the 7 logged below is the script's own value
    // and not the engine's copy of what was typed.
    s.engine->executeDebuggerCommand(QLatin1String("p box.v"), CppLanguage);
    QTRY_VERIFY(s.engine->logged(QLatin1String("2:7")));
    // Not from the log's command entry: dropped without a trace.
    const int written = s.engine->written.size();
    s.engine->executeDebuggerCommand(QLatin1String("p 1"), QmlLanguage);
    QCOMPARE(s.engine->written.size(), written);

    for (const Breakpoint &bp : breakHandler()->allBreakpoints())
        bp.removeBreakpoint();
    QTRY_VERIFY(s.engine->wrote("clear 1"));
    s.engine->continueInferior();
    // 40 + 0 returned to x, then 1 to 4 added.
    QTRY_VERIFY_WITH_TIMEOUT(s.guard && s.engine->logged(QLatin1String("2:done 50 7")), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(s.finished(), 15000);
}

void tst_PdbEngine::modulesAndSymbols()
{
    PdbSession s;
    const QString script = s.script("t.py");
    s.start(m_python, script);
    QVERIFY(s.stoppedIn(QLatin1String("<module>"), 1));
    s.engine->executeNext();
    QVERIFY(s.stoppedIn(QLatin1String("<module>"), 4));

    QVERIFY(s.engine->hasCapability(0x80));
    QVERIFY(s.engine->hasCapability(0x400));
    QVERIFY(s.engine->hasCapability(0x100000));
    QVERIFY(!s.engine->hasCapability(0x1));

    s.engine->reloadModules();
    QVERIFY(s.engine->wrote("qdebug('listModules',{})"));
    // Looks the list up anew at each call, as the reply fills it later. An empty Module stands for
    // "not there yet", which the QTRY_VERIFY below polls on.
    auto moduleNamed = [&](const QString &name) {
        const Modules modules = s.engine->modulesHandler()->modules();
        for (const Module &module : modules) {
            if (module.moduleName == name)
                return module;
        }
        return Module();
    };
    QTRY_VERIFY(!moduleNamed(QLatin1String("json")).moduleName.isEmpty());
    QVERIFY(moduleNamed(QLatin1String("json")).modulePath.endsWith(
        QLatin1String("/json/__init__.py")));
    // Built-in modules share that one path; each keeps its row.
    const Modules modules = s.engine->modulesHandler()->modules();
    // More than one row with the same path shows that rows are not merged by path.
    QVERIFY(std::count_if(modules.cbegin(), modules.cend(), [](const Module &module) {
        return module.modulePath == QLatin1String("(builtin)");
    }) > 1);

    s.engine->requestModuleSymbols(QLatin1String("os"));
    QVERIFY(s.engine->wrote("qdebug('listSymbols',{\"module\":\"os\"})"));
    QTRY_VERIFY(!s.engine->messages.filter(QLatin1String("2:symbols={module=\"os\"")).isEmpty());
    QVERIFY(s.engine->messages.filter(QLatin1String("2:symbols={")).first().contains(
        QLatin1String("{name=\"getcwd\"}")));
}

void tst_PdbEngine::replyLines()
{
    PdbSession s;
    const QString script = s.script("t.py");
    s.start(m_python, script);
    QVERIFY(s.stoppedIn(QLatin1String("<module>"), 1));
    // The locals are requested after the stack, so once their reply is in, the first stop's real
    // stack has been handled as well. Without this wait a late update could be counted by the spy
    // below.
    QTRY_VERIFY(!s.engine->messages.filter(QLatin1String("2:data={")).isEmpty());
    StackHandler *stack = s.engine->stackHandler();
    QSignalSpy updates(stack, &StackHandler::stackChanged);

    // One reply in two reads: one update, after the second.
    s.engine->handleOutput("  stack={frames=[{level=\"0\",file=\"/nowhere/a.py\",function=\"f\",");
    // handleOutput() works at once, so counts are checked without waiting. The text so far has no
    // line end and must be held back, not parsed.
    QCOMPARE(updates.count(), 0);
    s.engine->handleOutput("line=\"3\",address=\"0x10\"}],hasmore=\"0\"}\r\n");
    // The joined line is handled once; the blanks before it and the "\r\n" after it do no harm.
    QCOMPARE(updates.count(), 1);
    QCOMPARE(s.top().line, 3);
    QCOMPARE(s.top().address, quint64(0x10));
    QVERIFY(!s.top().isUsable()); // no "usable": the file is not readable

    // Two in one read: two updates in their order.
    // "usable" decides over the file: this one is readable.
    s.engine->handleOutput("stack={frames=[{level=\"0\",file=\"/nowhere/a.py\",function=\"f\","
                           "line=\"7\"}],hasmore=\"0\"}\n"
                           "stack={frames=[{level=\"0\",file=\"" + script.toUtf8()
                           + "\",function=\"g\",line=\"8\",usable=\"0\"}],hasmore=\"1\"}\n");
    // One update from before plus two from this read. The second reply replaces the first, so `g`
    // is on top.
    QCOMPARE(updates.count(), 3);
    QCOMPARE(s.top().function, QLatin1String("g"));
    QVERIFY(!s.top().isUsable());
    // The last reply said hasmore="1", which the stack keeps as an offer to load more frames.
    QVERIFY(stack->canExpand());

    // A stop report while stopped changes nothing.
    s.engine->handleOutput("location={file=\"/nowhere/a.py\",line=\"9\"}\n");
    QCOMPARE(s.engine->state(), InferiorStopOk);
    QVERIFY(s.engine->messages.filter(QLatin1String("STOPPED AT")).isEmpty());

    // Locals: an item not renewed by the reply goes.
    s.engine->handleOutput("data={{iname=\"local.q\",name=\"q\",type=\"int\",value=\"5\"}}\n");
    QCOMPARE(s.local("q"), QLatin1String("5"));
    // A real request to the bridge: the script has no q, so the reply does not name it and the
    // item that was fed in is dropped.
    s.engine->refreshLocals();
    QTRY_VERIFY(s.engine->watchHandler()->findByIName("local.q") == nullptr);

    // A refresh of any item fetches everything again.
    s.engine->written.clear();
    s.engine->refreshWatchItem("local.nothing");
    // The order counts: the stack is asked for first and the data second, and the item's name does
    // not narrow either request.
    QCOMPARE(s.engine->written.value(0), QByteArray("qdebug('stackListFrames',{})\n"));
    QVERIFY(s.engine->written.value(1).startsWith("qdebug('updateData',{"));
    QVERIFY(s.engine->written.value(1).contains("\"nativeMixed\":0"));
    QVERIFY(s.engine->written.value(1).contains("\"frame\":"));

    // Lines the engine does not know are only logged.
    s.engine->handleOutput("Will ignore next 3 crossings of breakpoint 2.\n");
    QVERIFY(s.engine->logged(QLatin1String("2:Will ignore next 3 crossings of breakpoint 2.")));
}

void tst_PdbEngine::breakpointLineReadByLastColon()
{
    PdbSession s;
    s.start(m_python, s.script("t.py"));
    QVERIFY(s.stoppedIn(QLatin1String("<module>"), 1));
    const QString file = QLatin1String("C:\\scripts\\main.py");
    breakHandler()->appendBreakpoint(lineBreakpoint(file, 40));
    const Breakpoint bp = breakHandler()->allBreakpoints().value(0);
    // pdb cannot set it here; the line stands in for its answer.
    QTRY_COMPARE(int(bp.state()), int(BreakpointInsertProceeding));
    s.engine->handleOutput("Breakpoint 12 at C:\\scripts\\main.py:40\n");
    QCOMPARE(int(bp.state()), int(BreakpointInserted));
    // The number is taken from the line: 12, not the 1 that a first breakpoint would get from pdb.
    QCOMPARE(bp.response().id.majorPart(), 12);
    QCOMPARE(bp.response().fileName, file);
    QCOMPARE(bp.response().lineNumber, 40);
    // Without " at " the line is skipped.
    s.engine->handleOutput("Breakpoint 13 nowhere\n");
    QCOMPARE(s.engine->state(), InferiorStopOk);
}

void tst_PdbEngine::nonAsciiScriptFolder()
{
    // pdb confirms the breakpoint with the file name as it was sent; a name
    // read back differently leaves the breakpoint unnumbered and a removal
    // would not reach pdb.
    PdbSession s;
    // Characters of two and of three UTF-8 bytes and a blank, so that a wrong decoding or a split
    // at the blank changes the name.
    const QString folder
        = s.dir.filePath(QString::fromUtf8("d\xc3\xa9j\xc3\xa0 \xe6\x97\xa5\xe6\x9c\xac"));
    QVERIFY(QDir().mkpath(folder));
    const QString script = folder + QLatin1String("/t.py");
    QVERIFY(QFile::copy(QLatin1String(VORTANE_PDBENGINE_DATA "/t.py"), script));
    breakHandler()->appendBreakpoint(lineBreakpoint(script, 5));
    s.start(m_python, script);
    QVERIFY2(s.stoppedIn(QLatin1String("<module>"), 1), qPrintable(s.engine->log()));
    QCOMPARE(s.top().file, script);
    const Breakpoint bp = breakHandler()->allBreakpoints().value(0);
    QTRY_COMPARE(int(bp.state()), int(BreakpointInserted));
    QCOMPARE(bp.response().id.majorPart(), 1);
    QCOMPARE(bp.response().fileName, script);

    s.engine->continueInferior();
    QVERIFY2(s.stoppedIn(QLatin1String("add"), 5), qPrintable(s.engine->log()));
    bp.removeBreakpoint();
    QTRY_VERIFY(s.engine->wrote("clear 1"));
    s.engine->continueInferior();
    QTRY_VERIFY_WITH_TIMEOUT(s.guard && s.engine->logged(QLatin1String("2:done 11 1")), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(s.finished(), 15000);
}

// The script keeps the name it was started by: breakpoints set on that
// name hold, and the stack shows the file the editor has open.
void tst_PdbEngine::symlinkedScriptFolder()
{
    PdbSession s;
    QVERIFY(QDir().mkpath(s.dir.filePath(QLatin1String("real"))));
    QVERIFY(QFile::link(s.dir.filePath(QLatin1String("real")),
                        s.dir.filePath(QLatin1String("link"))));
    QVERIFY(QFile::copy(QLatin1String(VORTANE_PDBENGINE_DATA "/t.py"),
                        s.dir.filePath(QLatin1String("real/t.py"))));
    // The same file is reachable as real/t.py. Breakpoint, start and expected frames all use the
    // link's path, so resolving it anywhere would make the comparisons below fail.
    const QString script = s.dir.filePath(QLatin1String("link/t.py"));
    breakHandler()->appendBreakpoint(lineBreakpoint(script, 5));
    s.start(m_python, script);
    QVERIFY2(s.stoppedIn(QLatin1String("<module>"), 1), qPrintable(s.engine->log()));
    QCOMPARE(s.top().file, script);
    const Breakpoint bp = breakHandler()->allBreakpoints().value(0);
    QTRY_COMPARE(int(bp.state()), int(BreakpointInserted));
    s.engine->continueInferior();
    QVERIFY2(s.stoppedIn(QLatin1String("add"), 5), qPrintable(s.engine->log()));
    QCOMPARE(s.top().file, script);
}

// The script shares standard output with the bridge: a reply after output
// without a final line feed still starts a line of its own.
void tst_PdbEngine::stopAfterUnfinishedOutputLine()
{
    PdbSession s;
    const QString script = s.dir.filePath(QLatin1String("partial.py"));
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("import sys\n"
               "sys.stdout.write('Name: ')\n"
               "x = 1\n"
               "print('done', x)\n");
    file.close();
    breakHandler()->appendBreakpoint(lineBreakpoint(script, 3));
    s.start(m_python, script);
    QVERIFY2(s.stoppedIn(QLatin1String("<module>"), 1), qPrintable(s.engine->log()));
    QTRY_COMPARE(int(breakHandler()->allBreakpoints().value(0).state()), int(BreakpointInserted));
    s.engine->continueInferior();
    QVERIFY2(s.stoppedIn(QLatin1String("<module>"), 3), qPrintable(s.engine->log()));
    // The script's text is logged as an entry of its own, with its trailing blank gone.
    QVERIFY(s.engine->logged(QLatin1String("2:Name:")));
    s.engine->continueInferior();
    QTRY_VERIFY_WITH_TIMEOUT(s.guard && s.engine->logged(QLatin1String("2:done 1")), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(s.finished(), 15000);
}

// ord() takes exactly one character and prints its code point, so a command that reached Python in
// the wrong encoding gives an error or another number.
void tst_PdbEngine::consoleCommandText_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("output");

    QTest::newRow("ascii") << "p ord('a')" << "97";
    QTest::newRow("latin-1") << QString::fromUtf8("p ord('\xc3\xa9')") << "233";
    QTest::newRow("beyond latin-1") << QString::fromUtf8("p ord('\xe6\x97\xa5')") << "26085";
    // U+1F600 is 128512. A QString holds it as two UTF-16 units, which must reach Python as one
    // character.
    QTest::newRow("beyond the bmp") << QString::fromUtf8("p ord('\xf0\x9f\x98\x80')") << "128512";
}

void tst_PdbEngine::consoleCommandText()
{
    QFETCH(QString, command);
    QFETCH(QString, output);

    PdbSession s;
    s.start(m_python, s.script("t.py"));
    QVERIFY(s.stoppedIn(QLatin1String("<module>"), 1));
    s.engine->executeDebuggerCommand(command, CppLanguage);
    // The whole entry has to equal the number; an error message containing it would not match.
    QVERIFY2(QTest::qWaitFor([&] { return s.engine->logged(QLatin1String("2:") + output); }, 15000),
             qPrintable(s.engine->log()));
    QCOMPARE(s.engine->state(), InferiorStopOk);
}

void tst_PdbEngine::modulePaths_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("path");
    QTest::newRow("from file") << "<module 'os' from '/usr/lib/python3/os.py'>"
                               << "/usr/lib/python3/os.py";
    QTest::newRow("built-in") << "<module 'sys' (built-in)>" << "(builtin)";
    // A value that has neither a "from" part nor the built-in mark comes back unchanged.
    QTest::newRow("frozen") << "<module 'zipimport' (frozen)>" << "<module 'zipimport' (frozen)>";
    // Not closed by "'>" like the first row: the text after "' from '" is returned without losing
    // characters to an ending that is not there.
    QTest::newRow("from, short") << "x' from 'y" << "y";
}

void tst_PdbEngine::modulePaths()
{
    QFETCH(QString, value);
    QFETCH(QString, path);
    QCOMPARE(PdbEngine::modulePath(value), path);
}

void tst_PdbEngine::unreadableScript_data()
{
    QTest::addColumn<int>("kind"); // a TestLib::HostileFile, or -1 for none
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << -1 << "No such file or directory";
    // Opening it to see that it is there does not wait for a writer; the
    // script is never read here, the interpreter reads it.
    QTest::newRow("fifo") << int(TestLib::HostileFile::Fifo) << "it is not a regular file";
    QTest::newRow("link-to-dev-zero") << int(TestLib::HostileFile::ZeroLink)
                                      << "it is not a regular file";
}

void tst_PdbEngine::unreadableScript()
{
    QFETCH(int, kind);
    QFETCH(QString, reason);

    PdbSession s;
    const QString script = s.dir.filePath(QLatin1String("script.py"));
    std::unique_ptr<TestLib::HostileFileMaker> maker;
    // Row "missing" makes no file at all. For the others the maker is declared after the session
    // and so goes first, before the session's folder is removed.
    if (kind >= 0) {
        maker.reset(new TestLib::HostileFileMaker(TestLib::HostileFile(kind), script, 0));
        QVERIFY(maker->ok());
    }
    s.start(m_python, script);
    QTRY_VERIFY_WITH_TIMEOUT(s.finished(), 15000);
    // The box names the script and gives the reason on a line of its own. It is looked for with a
    // retry, as it need not be visible the moment the session has finished.
    QTRY_VERIFY(TestLib::visibleBoxTexts().contains(
        QLatin1String("Python Error: Cannot open script file ") + script + QLatin1String(":\n")
        + reason));
    QVERIFY(s.states.contains(QLatin1String("EngineSetupFailed")));
}

void tst_PdbEngine::missingInterpreter()
{
    PdbSession s;
    // A path in the session's own empty folder, so that it is certain not to exist.
    const QString interpreter = s.dir.filePath(QLatin1String("no-python"));
    // The warning is modal: it is read and closed while it shows.
    QStringList boxes;
    // The timer fires inside the event loop of the modal box too, where the test's own code is
    // held up. Each tick stores the texts before closing, as they cannot be read afterwards; boxes
    // is declared first and so outlives the timer that fills it.
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&boxes] {
        boxes << TestLib::visibleBoxTexts();
        TestLib::closeBoxes();
    });
    closer.start(100);
    s.start(interpreter, s.script("t.py"));
    QTRY_VERIFY_WITH_TIMEOUT(s.finished(), 40000);
    QTRY_VERIFY2(boxes.contains(QLatin1String("Adapter start failed: Unable to start pdb \"")
                                + interpreter
                                + QLatin1String("\": execvp: No such file or directory")),
                 qPrintable(boxes.join(QLatin1Char('|'))));
    QVERIFY(s.states.contains(QLatin1String("EngineSetupFailed")));
}

// Written out in place of a QTEST_MAIN because the tests use the editor manager and the break
// handler, which belong to the program they run inside.
int main(int argc, char **argv)
{
    tst_PdbEngine test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_pdbengine.moc"

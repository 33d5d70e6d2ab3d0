// Disassembly, snapshots and the full refresh of the gdb engine: the three
// disassemble commands and when each is sent, what the agent is shown,
// answers that arrive too late, gdb's text as instructions in address order;
// the core file's private folder, the session started on it and the folder's
// end; then real gdb on the deep program.
#include "../gdbmemory/deepstop.h"

#include <debugger/debuggeractions.h>
#include <debugger/disassembleragent.h>
#include <debugger/disassemblerlines.h>
#include <debugger/stackhandler.h>

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <projectexplorer/runconfiguration.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/textdocument.h>
#include <texteditor/textmark.h>

#include <testlib/debuggersettingvalue.h>
#include <testlib/gdbrecordingengine.h>
#include <testlib/insidevortane.h>
#include <testlib/messageboxes.h>
#include <testlib/requiretool.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;
using TestLib::GdbRecordingEngine;
using TestLib::SettingValue;

namespace {

// Builds a gdb/MI console stream record. The escaping keeps a listing with newlines, tabs and
// quotes inside one record line. The record carries no token, so its text can be tied to a command
// only by the result record that follows it.
QByteArray consoleRecord(const QByteArray &text)
{
    return "~\"" + GdbMi::escapeBytes(text) + '"';
}

// The text goes between the quotes as it is, so a command passed here must not contain a quote or
// a backslash of its own.
QByteArray wrapped(const QByteArray &command)
{
    return "-interpreter-exec console \"" + command + '"';
}

// "disassemble /rm main" with source lines; the pc 0x40112a is row 5.
const QByteArray mainListing =
    "Dump of assembler code for function main():\n"
    "5\t{\n"
    "   0x0000000000401126 <+0>:\t55\tpush   %rbp\n"
    "   0x0000000000401127 <+1>:\t48 89 e5\tmov    %rsp,%rbp\n"
    "\n"
    "6\t  return f();\n"
    "=> 0x000000000040112a <+4>:\te8 e7 ff ff ff\tcall   0x401116 <f()>\n"
    "\n"
    "7\t}\n"
    "   0x000000000040112f <+9>:\t5d\tpop    %rbp\n"
    "   0x0000000000401130 <+10>:\tc3\tret\n"
    "End of assembler dump.\n";

// A function without line information, as gdb lists it by name.
const QByteArray startListing =
    "Dump of assembler code for function _start:\n"
    "   0x0000000000401040 <+0>:\t31 ed\txor    %ebp,%ebp\n"
    "   0x0000000000401042 <+2>:\t49 89 d1\tmov    %rdx,%r9\n"
    "   0x0000000000401045 <+5>:\tf4\thlt\n"
    "End of assembler dump.\n";

// A result record without its token; Session::answer() puts the token in front, giving for example
// "7^error,msg=...". The message text returns in the expected status line of fallbackOrder and in
// the box text of snapshotFailure.
const QByteArray accessError = "^error,msg=\"Cannot access memory at address 0x401116\"";

// An address of 0 leaves just the function name to ask by, which changes the first command:
// "disassemble /rm main" instead of "disassemble /rm 0x1000".
Location place(quint64 address, const QString &function = "main")
{
    Location location(address);
    location.setFunctionName(function);
    location.setFileName("/src/main.cpp");
    location.setNeedsMarker(true);
    location.setHasDebugInfo(false);
    return location;
}

// Null when no editor is open, when the current one is no text editor, or when its document lacks
// the property, since an unset property converts to false. Only the current editor is looked at,
// so a test that expects nothing to be shown has to start without an old disassembly there.
TextEditor::TextDocument *currentDisassembly()
{
    auto editor = qobject_cast<TextEditor::BaseTextEditor *>(Core::EditorManager::currentEditor());
    if (!editor || !editor->document()->property("DisassemblerView").toBool())
        return nullptr;
    return editor->textDocument();
}

// Splitting "a\nb\n" gives "a", "b" and an empty piece; that last piece is dropped so that the
// size equals the number of rows. An empty document gives an empty list.
QStringList documentLines(TextEditor::TextDocument *document)
{
    QStringList lines = document->plainText().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QList<int> locationLines(TextEditor::TextDocument *document)
{
    QList<int> lines;
    for (TextEditor::TextMark *mark : document->marks()) {
        if (mark->category() == Core::Id("Debugger.Mark.Location"))
            lines << mark->lineNumber();
    }
    return lines;
}

// The lines as "0x<address>", "<line>[<hunk>]" or a comment's text.
QStringList describe(const DisassemblerLines &lines)
{
    QStringList result;
    for (int i = 0; i < lines.size(); ++i) {
        const DisassemblerLine &line = lines.at(i);
        if (line.address != 0)
            result << QString("0x%1").arg(line.address, 0, 16);
        else if (line.lineNumber != 0)
            result << QString("%1[%2]").arg(line.lineNumber).arg(line.hunk);
        else
            result << line.data;
    }
    return result;
}

// An engine whose gdb side is played by the test: commands are read back from what the engine
// recorded, and answers are fed in through handleResponse(). stopped() has to succeed before a
// test lets an agent or a snapshot ask for anything.
struct Session
{
    explicit Session(const DebuggerRunParameters &rp = DebuggerRunParameters())
        : engine(new GdbRecordingEngine(rp))
    {}

    // Returns false before touching the state when the sink does not start, so callers wrap it in
    // QVERIFY. The full start is marked as done as well, because the tests begin at a program that
    // has already stopped.
    bool stopped(DebuggerState state = InferiorStopOk)
    {
        if (!engine->startSink())
            return false;
        engine->setState(state, true);
        engine->setFullStartDone(true);
        return true;
    }

    // The disassemble commands sent so far.
    QByteArrayList disassembles() const
    {
        QByteArrayList found;
        for (const QByteArray &command : engine->commands()) {
            // The text matches the wrapped commands and the plain one of the last stage alike, but
            // not "set disassembly-flavor", which is spelled differently at that point. The size
            // of the result is therefore the number of stages asked.
            if (command.contains("disassemble /"))
                found << command;
        }
        return found;
    }

    // Answers the newest command starting with `prefix`: "error", "empty"
    // (done without text) or the console text followed by done.
    void answer(const QByteArray &prefix, const QByteArray &how)
    {
        // The token ties the answer to its command. A failing QVERIFY2 here leaves this helper
        // only; the calling test goes on, but is already marked as failed.
        const int token = engine->tokenOfCommand(prefix);
        QVERIFY2(token > 0, prefix.constData());
        if (how == "error") {
            engine->handleResponse(QByteArray::number(token) + accessError);
            return;
        }
        // The console text must come before the result record, because "^done" completes the
        // command and text arriving later would no longer belong to it.
        if (how != "empty")
            engine->handleResponse(consoleRecord(how));
        engine->handleResponse(QByteArray::number(token) + "^done");
    }

    // Every flavor command as done: they are not droppable, so a pending
    // one keeps the token barrier from being set.
    void answerFlavors()
    {
        for (const QByteArray &line : engine->sent) {
            if (GdbRecordingEngine::withoutToken(line).startsWith("set disassembly-flavor")) {
                engine->handleResponse(
                    QByteArray::number(GdbRecordingEngine::tokenOf(line)) + "^done");
            }
        }
    }

    void answerLastDisassemble(const QByteArray &how)
    {
        // The whole command serves as the prefix for answer(), so the answer goes to the newest
        // command with exactly this beginning, even if an earlier stage is still open.
        const QByteArrayList sent = disassembles();
        QVERIFY(!sent.isEmpty());
        answer(sent.last(), how);
    }

    // Tests declare their agent after the session, so the agent is destroyed before the engine
    // whose pointer it was given.
    std::unique_ptr<GdbRecordingEngine> engine;
};

// A session that ends by reporting "finished", as a run control does.
class FinishingRunControl : public ProjectExplorer::RunControl
{
public:
    // Nothing is ever started: the overrides are just enough to create the object, and
    // snapshotSession emits finished() on it by hand.
    FinishingRunControl() : RunControl(nullptr, Core::Id("RunConfiguration.DebugRunMode")) {}
    void start() override {}
    StopResult stop() override { return StoppedNow; }
    bool isRunning() const override { return false; }
};

// The starter of snapshot sessions for one test function: records what
// it is given and answers with a session object it keeps.
struct SnapshotStarts
{
    explicit SnapshotStarts(bool runControl = false)
    {
        // The starter captures this object's address, so the struct must stay alive and in place
        // while the starter is set. The engine gets a plain pointer; ownership stays in `session`,
        // and a further start would delete the session before it.
        GdbEngine::setSnapshotStarterForTesting([this, runControl](const DebuggerRunParameters &rp) {
            parameters << rp;
            session.reset(runControl ? new FinishingRunControl : new QObject);
            return session.get();
        });
    }
    // The starter is set through a static function and would outlast the test function, calling
    // into a destroyed object, if it were not replaced by an empty one here.
    ~SnapshotStarts() { GdbEngine::setSnapshotStarterForTesting({}); }

    QList<DebuggerRunParameters> parameters;
    // Resetting this pointer is how a test ends a session that is a plain object; a run control
    // can also end by its finished() signal while it still exists.
    std::unique_ptr<QObject> session;
};

// The core file a "gcore" command names; empty when it is none.
QString coreFileOf(const QByteArray &command)
{
    // The head ends with the closing quote, which in a real command comes after the file name, so
    // the comparison leaves off that last character.
    const QByteArray head = wrapped("gcore ");
    if (!command.startsWith(head.left(head.size() - 1)) || !command.endsWith('"'))
        return QString();
    // The head has 34 characters, 33 without its closing quote. A command naming "/tmp/x/core" has
    // 33 + 11 + 1 = 45, so mid(33, 45 - 34) returns exactly the 11 characters of the path.
    return QString::fromLocal8Bit(command.mid(head.size() - 1, command.size() - head.size()));
}

// Looks at the newest command alone: the result is empty if anything was sent after gcore, as well
// as when nothing was sent.
QString lastCoreFile(const GdbRecordingEngine &engine)
{
    const QByteArrayList commands = engine.commands();
    return commands.isEmpty() ? QString() : coreFileOf(commands.last());
}

// Reports the register dock as visible and every other dock as hidden, whatever the real window
// shows. updateAllOrder needs this because its expected list holds the two register commands. The
// hook is static, so the destructor has to take it out again.
struct DockShown
{
    DockShown()
    {
        GdbEngine::setDockVisibilityForTesting([](const QString &name) {
            return name == QLatin1String("Debugger.Docks.Register");
        });
    }
    ~DockShown() { GdbEngine::setDockVisibilityForTesting({}); }
};

} // namespace

// Qt Test runs the private slots in the order they are declared, calls a _data function to build
// the rows of the test it is named after, and runs cleanup() after each row. All tests but the
// last two answer the engine by hand or call the parser directly; only the two named realGdb need
// an installed gdb.
class tst_GdbDisassembler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void stageCommands_data();
    void stageCommands();
    void fallbackOrder_data();
    void fallbackOrder();
    void agentShownLines();
    void functionByName();
    void answerForGoneAgent_data();
    void answerForGoneAgent();
    void answerAfterAgentMoved();
    void parseListing_data();
    void parseListing();

    void snapshotSession_data();
    void snapshotSession();
    void snapshotFailure_data();
    void snapshotFailure();

    void updateAllOrder();

    void realGdbDisassembly();
    void realGdbSnapshot();
};

void tst_GdbDisassembler::initTestCase()
{
    // A gdb started later inherits this environment. With the variable set it could ask debuginfod
    // servers for symbols, which would make the tests slow and dependent on the network.
    qunsetenv("DEBUGINFOD_URLS");
}

// Runs after failed rows too, so a box or disassembly left open by one row cannot satisfy a check
// for a visible box or a shown document in the next.
void tst_GdbDisassembler::cleanup()
{
    TestLib::closeBoxes();
    Core::EditorManager::closeAllEditors(false);
}

void tst_GdbDisassembler::stageCommands_data()
{
    QTest::addColumn<quint64>("address");
    QTest::addColumn<QString>("function");
    QTest::addColumn<bool>("intel");
    QTest::addColumn<QByteArrayList>("commands");

    // The range runs from 20 bytes below the address to 100 above it: 0x1000 - 0x14 = 0xfec and
    // 0x1000 + 0x64 = 0x1064.
    QTest::newRow("address") << quint64(0x1000) << QString("main") << false
        << QByteArrayList{"set disassembly-flavor att", wrapped("disassemble /rm 0x1000"),
                          wrapped("disassemble /rm 0xfec,0x1064"), "disassemble /r 0xfec,0x1064"};
    // With no address the first stage asks by name. The ranges are still computed from 0: the
    // lower end stays at 0x0 and the upper one is 0 + 100 = 0x64.
    QTest::newRow("function only, intel") << quint64(0) << QString("main") << true
        << QByteArrayList{"set disassembly-flavor intel", wrapped("disassemble /rm main"),
                          wrapped("disassemble /rm 0x0,0x64"), "disassemble /r 0x0,0x64"};
    // The range stops at the ends of the address space instead of wrapping.
    QTest::newRow("below 20") << quint64(0x10) << QString("f") << false
        << QByteArrayList{"set disassembly-flavor att", wrapped("disassemble /rm 0x10"),
                          wrapped("disassemble /rm 0x0,0x74"), "disassemble /r 0x0,0x74"};
    // The lower end is 0xd0 - 0x14 = 0xbc in the last byte. Adding 100 to the address would
    // overflow 64 bits, so the upper end is the highest address.
    QTest::newRow("near the top") << quint64(0xffffffffffffffd0ULL) << QString("f") << false
        << QByteArrayList{"set disassembly-flavor att",
                          wrapped("disassemble /rm 0xffffffffffffffd0"),
                          wrapped("disassemble /rm 0xffffffffffffffbc,0xffffffffffffffff"),
                          "disassemble /r 0xffffffffffffffbc,0xffffffffffffffff"};
}

// Every stage is asked only after the one before failed; the last one is
// sent unwrapped.
void tst_GdbDisassembler::stageCommands()
{
    QFETCH(quint64, address);
    QFETCH(QString, function);
    QFETCH(bool, intel);
    QFETCH(QByteArrayList, commands);

    // Has to be in place before setLocation(), because the flavor command goes out together with
    // the first disassemble command.
    SettingValue flavor(IntelFlavor, intel);
    Session s;
    QVERIFY(s.stopped());
    DisassemblerAgent agent(s.engine.get());
    // Drops whatever the engine sent while it was set up; the comparisons below are against the
    // complete list of commands.
    s.engine->sent.clear();
    agent.setLocation(place(address, function));
    // One call to setLocation() sends two commands, the flavor and the first stage. The later
    // comparisons show that the flavor is not sent again for the further stages.
    QCOMPARE(s.engine->commands(), commands.mid(0, 2));
    s.answerLastDisassemble("error");
    QCOMPARE(s.engine->commands(), commands.mid(0, 3));
    s.answerLastDisassemble("error");
    QCOMPARE(s.engine->commands(), commands);
}

void tst_GdbDisassembler::fallbackOrder_data()
{
    // One answer per stage, in the order the stages are asked. A row with fewer than three answers
    // therefore also states at which stage the asking ends.
    QTest::addColumn<QByteArrayList>("answers");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("status");

    QTest::newRow("by location") << QByteArrayList{mainListing} << true << QString();
    QTest::newRow("error, mixed range") << QByteArrayList{"error", mainListing} << true
                                        << QString();
    // The first answer succeeds and has instructions, but 0x40112a is not among them, so it counts
    // as a failure just like an error.
    QTest::newRow("pc not listed, mixed range") << QByteArrayList{startListing, mainListing}
                                                << true << QString();
    QTest::newRow("plain range") << QByteArrayList{"empty", "error", mainListing} << true
                                 << QString();
    // The three stages fail in different ways: an error, a listing without the address, an error
    // again. The status line carries the message of the last one.
    QTest::newRow("all fail") << QByteArrayList{"error", startListing, "error"} << false
                              << "Disassembler failed: Cannot access memory at address 0x401116";
    // A plain "done" has no message, so the status line ends after the colon, even though the two
    // earlier errors had one.
    QTest::newRow("last without text") << QByteArrayList{"error", "error", "empty"} << false
                                       << "Disassembler failed: ";
}

// An answer is taken when it lists the agent's address; otherwise the next
// stage is asked, and after the third only the status line tells.
void tst_GdbDisassembler::fallbackOrder()
{
    QFETCH(QByteArrayList, answers);
    QFETCH(bool, shown);
    QFETCH(QString, status);

    Session s;
    QVERIFY(s.stopped());
    DisassemblerAgent agent(s.engine.get());
    agent.setLocation(place(0x40112a));
    for (int i = 0; i < answers.size(); ++i) {
        // Checked before each answer: before answer i there must be i + 1 commands, so no stage is
        // skipped and none is asked ahead of time.
        QCOMPARE(s.disassembles().size(), i + 1);
        s.answerLastDisassemble(answers.at(i));
    }
    // After the last answer the count must not have grown, neither behind an accepted listing nor
    // behind the failure of the third stage.
    QCOMPARE(s.disassembles().size(), answers.size());
    QCOMPARE(currentDisassembly() != nullptr, shown);
    bool failed = false;
    // Searches all messages for the beginning of the text, so a row that expects no status also
    // fails if a failure was reported with some other reason.
    for (const auto &message : s.engine->messages)
        failed = failed || message.second.startsWith("Disassembler failed");
    QCOMPARE(failed, !status.isEmpty());
    if (failed)
        QVERIFY(s.engine->logged(status, ChannelStatusBar));
}

// The instructions in address order under their source lines, the arrow
// on the pc's row.
void tst_GdbDisassembler::agentShownLines()
{
    Session s;
    QVERIFY(s.stopped());
    DisassemblerAgent agent(s.engine.get());
    agent.setLocation(place(0x40112a));
    s.answerLastDisassemble(mainListing);

    TextEditor::TextDocument *document = currentDisassembly();
    QVERIFY(document);
    const QStringList lines = documentLines(document);
    // Three source lines and five instructions. The "Dump" and "End" lines and the blank lines of
    // gdb's text get no row.
    QCOMPARE(lines.size(), 8);
    QVERIFY2(lines.at(0).trimmed().startsWith("5 [1]"), qPrintable(lines.at(0)));
    QVERIFY(lines.at(1).startsWith("0x401126 "));
    QVERIFY(lines.at(4).startsWith("0x40112a "));
    QVERIFY(lines.at(4).contains("e8 e7 ff ff ff"));
    QVERIFY(lines.at(7).startsWith("0x401130 "));
    // Row 5 counted from 1 is lines.at(4), the instruction at 0x40112a.
    QCOMPARE(locationLines(document), QList<int>{5});
    // The title takes the function name given with the location, "main", not the "main()" that gdb
    // prints.
    QCOMPARE(document->displayName(), QString("Disassembler (main)"));
}

// A function asked for by name has no address to find in the answer; its
// listing is shown even without source lines.
void tst_GdbDisassembler::functionByName()
{
    Session s;
    QVERIFY(s.stopped());
    DisassemblerAgent agent(s.engine.get());
    agent.setLocation(place(0, "_start"));
    QCOMPARE(s.disassembles().value(0), wrapped("disassemble /rm _start"));
    s.answerLastDisassemble(startListing);
    // A second command here would mean that the listing was turned down for not containing address
    // 0.
    QCOMPARE(s.disassembles().size(), 1);
    TextEditor::TextDocument *document = currentDisassembly();
    QVERIFY(document);
    const QStringList lines = documentLines(document);
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.at(0).startsWith("0x401040 "));
    // Without an address there is no row to point at, so no arrow may appear.
    QVERIFY(locationLines(document).isEmpty());
}

void tst_GdbDisassembler::answerForGoneAgent_data()
{
    QTest::addColumn<QByteArray>("answer");

    QTest::newRow("listing") << mainListing;
    QTest::newRow("error") << QByteArray("error");
}

// Nothing is shown and no further stage is asked for an agent that is gone.
void tst_GdbDisassembler::answerForGoneAgent()
{
    QFETCH(QByteArray, answer);

    Session s;
    QVERIFY(s.stopped());
    // Created on the heap so that it can be deleted between the question and its answer.
    auto agent = new DisassemblerAgent(s.engine.get());
    agent->setLocation(place(0x40112a));
    delete agent;
    s.answerLastDisassemble(answer);
    // For the error row this is the real check: with a living agent the same answer leads to the
    // mixed range as a second command.
    QCOMPARE(s.disassembles().size(), 1);
    QVERIFY(!currentDisassembly());
}

// An answer for the agent's earlier place is not shown as the new one; the
// answer for the new place is. Once the program went on, an answer is
// dropped and leads to no further stage.
void tst_GdbDisassembler::answerAfterAgentMoved()
{
    Session s;
    QVERIFY(s.stopped());
    DisassemblerAgent agent(s.engine.get());
    agent.setLocation(place(0x40112a));
    // Both commands stay open at once, so their texts are kept in order to answer them separately
    // and in a chosen order.
    const QByteArray first = s.disassembles().last();
    agent.setLocation(place(0x401042, "_start"));
    const QByteArray second = s.disassembles().last();
    QCOMPARE(second, wrapped("disassemble /rm 0x401042"));

    // A valid listing, but of the place the agent has left. If it were shown, the document would
    // carry the content of main under the title of _start.
    s.answer(first, mainListing);
    QVERIFY(!currentDisassembly());
    s.answer(second, startListing);
    TextEditor::TextDocument *document = currentDisassembly();
    QVERIFY(document);
    QCOMPARE(document->displayName(), QString("Disassembler (_start)"));
    // 0x401042 is the second instruction of the listing, and there are no source rows to shift it.
    QCOMPARE(locationLines(document), QList<int>{2});
    QVERIFY(!document->plainText().contains("0x40112a"));

    // The disassembly just shown would otherwise still be current, and the last check of this
    // function could not tell it from a wrongly shown answer.
    Core::EditorManager::closeAllEditors(false);
    agent.setLocation(place(0x40112a));
    const int asked = s.disassembles().size();
    // The barrier cannot be set while a flavor command is waiting for its answer; the disassemble
    // command itself may stay open.
    s.answerFlavors();
    s.engine->setTokenBarrier();
    // Proves that the barrier was really set and lies just above the open command: if that has
    // token 9, the barrier is 10, and the answer with token 9 falls below it.
    QCOMPARE(s.engine->tokenBarrier(), s.engine->tokenOfCommand(s.disassembles().last()) + 1);
    // An error normally leads to the next stage, so the unchanged count below shows that the
    // answer was dropped rather than handled.
    s.answerLastDisassemble("error");
    QCOMPARE(s.disassembles().size(), asked);
    QVERIFY(!currentDisassembly());
}

void tst_GdbDisassembler::parseListing_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("lines");

    // The number in brackets counts the pieces of one source line. Each line here has its code in
    // one place, so all of them are piece 1.
    QTest::newRow("mixed") << mainListing
        << QStringList{"5[1]", "0x401126", "0x401127", "6[1]", "0x40112a", "7[1]", "0x40112f",
                       "0x401130"};
    QTest::newRow("no source lines") << startListing
                                     << QStringList{"0x401040", "0x401042", "0x401045"};
    // Inlined code: a source line's instructions in two pieces.
    QTest::newRow("pieces") << QByteArray("10\ta();\n"
                                          "   0x1000 <+0>:\t90\tnop\n"
                                          "   0x1020 <+32>:\t90\tnop\n"
                                          "11\tb();\n"
                                          "   0x1010 <+16>:\t90\tnop\n")
                            << QStringList{"10[1]", "0x1000", "11[1]", "0x1010", "10[2]", "0x1020"};
    QTest::newRow("out of order") << QByteArray("11\tb();\n"
                                                "   0x1010 <+16>:\t90\tnop\n"
                                                "10\ta();\n"
                                                "   0x1000 <+0>:\t90\tnop\n")
                                  << QStringList{"10[1]", "0x1000", "11[1]", "0x1010"};
    QTest::newRow("address twice") << QByteArray("10\ta();\n"
                                                 "   0x1000 <+0>:\t90\tnop\n"
                                                 "11\tb();\n"
                                                 "   0x1000 <+0>:\t90\tnop\n")
                                   << QStringList{"11[1]", "0x1000"};
    QTest::newRow("source without code") << QByteArray("9\t// a\n"
                                                       "10\ta();\n"
                                                       "   0x1000 <+0>:\t90\tnop\n"
                                                       "11\t}\n")
                                         << QStringList{"10[1]", "0x1000"};
    // A dump by range has no single function in its header, so the names come from the instruction
    // rows: a comment row is put in where the name before the offset changes, and "<f()+1>" adds
    // none after "<f()+0>".
    QTest::newRow("range over two functions")
        << QByteArray("Dump of assembler code from 0x1000 to 0x1064:\n"
                      "   0x1000 <f()+0>:\t90\tnop\n"
                      "   0x1001 <f()+1>:\tc3\tret\n"
                      "=> 0x1002 <main(int, char**)+0>:\t55\tpush   %rbp\n"
                      "End of assembler dump.\n")
        << QStringList{"Function: f()", "0x1000", "0x1001", "Function: main(int, char**)",
                       "0x1002"};
    QTest::newRow("message only") << QByteArray("No function contains specified address.\n")
                                  << QStringList();
    QTest::newRow("empty") << QByteArray() << QStringList();
}

void tst_GdbDisassembler::parseListing()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, lines);

    const DisassemblerLines result = GdbEngine::parseCliDisassembly(text);
    QCOMPARE(describe(result), lines);
    // Rows count from 1, hence row - 1 as the index. Source and comment rows have address 0 and
    // are skipped; for the others, looking up the address must lead back to the same row, which
    // the arrow's position relies on.
    for (int row = 1; row <= result.size(); ++row) {
        const quint64 address = result.at(row - 1).address;
        if (address != 0)
            QCOMPARE(result.lineForAddress(address), row);
    }
}

void tst_GdbDisassembler::snapshotSession_data()
{
    QTest::addColumn<bool>("withStack");
    QTest::addColumn<bool>("runControl");
    QTest::addColumn<QString>("namePrefix");

    // The name of the new session begins with function and line of the stack's frame. The two rows
    // also differ in how the session ends: by its destruction here, by a signal in the next.
    QTest::newRow("stack, session object") << true << false << QString("recurse:12: ");
    QTest::newRow("no stack, run control") << false << true << QString("<unknown>: ");
}

// gcore writes into a folder only we can read; the session on the core is
// started with the run parameters of ours, and the folder goes when that
// session ends.
void tst_GdbDisassembler::snapshotSession()
{
    QFETCH(bool, withStack);
    QFETCH(bool, runControl);
    QFETCH(QString, namePrefix);

    // Must be set before takeSnapshot(), so that the answer to gcore reaches this starter and no
    // real session is opened.
    SnapshotStarts starts(runControl);
    DebuggerRunParameters rp;
    // Deliberately not AttachCore, so the later check shows that the mode was changed for the new
    // session, while the executable must be carried over.
    rp.startMode = StartExternalProgram;
    rp.executable = "/src/prog";
    rp.displayName = "prog";
    Session s(rp);
    QVERIFY(s.stopped());
    if (withStack) {
        StackFrame frame;
        frame.function = "recurse";
        frame.line = 12;
        frame.address = 0x40112a;
        s.engine->stackHandler()->setFrames({frame});
    }

    s.engine->takeSnapshot();
    const QString coreFile = lastCoreFile(*s.engine);
    QVERIFY2(!coreFile.isEmpty(), s.engine->commands().value(s.engine->commands().size() - 1));
    const QFileInfo folder(QFileInfo(coreFile).path());
    QCOMPARE(QFileInfo(coreFile).fileName(), QString("core"));
    // Canonical paths on both sides, because the temporary folder may be reached through a
    // symbolic link and the plain texts would then differ.
    QCOMPARE(QDir(folder.path()).canonicalPath(), QDir(QDir::tempPath()).canonicalPath());
    QVERIFY(folder.fileName().startsWith("gdbsnapshot-"));
    QVERIFY(folder.isDir());
    // Qt reports the current user's rights in the User bits beside the Owner bits, so these are
    // masked out first. What remains must be exactly read, write and enter for the owner; a single
    // bit for group or others fails the comparison.
    QCOMPARE(folder.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // No gdb is running, so the test writes the core itself. This also means that the folder is
    // not empty when it has to be removed.
    QFile core(coreFile);
    QVERIFY(core.open(QIODevice::WriteOnly));
    core.write("ELF");
    core.close();

    // The date in the name has whole seconds only. A snapshot taken at 10:00:05.700 reads back as
    // 10:00:05.000, which would lie before an exact start time; one second less avoids that.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    s.answer("-interpreter-exec console \"gcore ", "empty");
    QCOMPARE(starts.parameters.size(), 1);
    const DebuggerRunParameters &started = starts.parameters.first();
    QCOMPARE(int(started.startMode), int(AttachCore));
    QCOMPARE(started.coreFile, coreFile);
    QCOMPARE(started.executable, QString("/src/prog"));
    QVERIFY(started.isSnapshot);
    QVERIFY2(started.displayName.startsWith(namePrefix), qPrintable(started.displayName));
    // Everything behind the prefix must be a date in Qt's default text format; any other text
    // gives an invalid date.
    const QDateTime taken = QDateTime::fromString(started.displayName.mid(namePrefix.size()));
    QVERIFY2(taken.isValid(), qPrintable(started.displayName));
    QVERIFY(taken >= before && taken <= QDateTime::currentDateTime().addSecs(1));
    // While the session lives, its core must stay in place; the starter returning is not yet a
    // reason to remove it.
    QVERIFY(QFileInfo::exists(coreFile));

    // The run control still exists after the signal, so finished() alone must be enough for the
    // folder to go. The plain object has no such signal, and its destruction has to do.
    if (runControl)
        emit static_cast<ProjectExplorer::RunControl *>(starts.session.get())->finished();
    else
        starts.session.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(folder.filePath()), 5000);
}

void tst_GdbDisassembler::snapshotFailure_data()
{
    QTest::addColumn<bool>("folderPossible");
    QTest::addColumn<QString>("text");

    QTest::newRow("gcore fails") << true
                                 << QString("Cannot create snapshot:\nCannot access memory at "
                                            "address 0x401116");
    QTest::newRow("no folder") << false << QString("Cannot create snapshot file.");
}

// The reason in a box that does not block; no session, no folder left.
void tst_GdbDisassembler::snapshotFailure()
{
    QFETCH(bool, folderPossible);
    QFETCH(QString, text);

    SnapshotStarts starts;
    Session s;
    QVERIFY(s.stopped());
    // The variable belongs to the whole process and decides where QDir::tempPath() points, so its
    // value is kept to be put back after the snapshot.
    const QByteArray oldTemp = qgetenv("TMPDIR");
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    // A file where the folder should go: no folder, whoever we are.
    QFile notAFolder(temp.filePath("file"));
    QVERIFY(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    // The file exists in both rows; only the row without a folder makes it the temporary path.
    // Creating a directory below a plain file fails even for root, which removing write permission
    // would not ensure.
    qputenv("TMPDIR", QFile::encodeName(folderPossible ? temp.path() : notAFolder.fileName()));
    s.engine->sent.clear();
    s.engine->takeSnapshot();
    // Restored before the first check that can leave the function, so a failure does not pass the
    // changed path on to later tests. A null value means the variable was not set, which is not
    // the same as set but empty.
    if (oldTemp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTemp);

    if (folderPossible) {
        QVERIFY(lastCoreFile(*s.engine).startsWith(temp.path() + "/gdbsnapshot-"));
        s.answer("-interpreter-exec console \"gcore ", "error");
    } else {
        // With no folder there is nowhere to write, so gcore must not be sent at all.
        QVERIFY2(s.engine->commands().isEmpty(), s.engine->commands().join("|").constData());
    }
    // The box is shown without blocking, so takeSnapshot() and the answer return first and the
    // test waits for it to appear.
    QTRY_VERIFY_WITH_TIMEOUT(TestLib::visibleBox("Snapshot Creation Error"), 5000);
    QCOMPARE(TestLib::visibleBox("Snapshot Creation Error")->text(), text);
    QVERIFY(starts.parameters.isEmpty());
    // The plain file made above is all that may remain. In the gcore row this shows that the
    // snapshot folder is removed after a failure although no session ever took it over.
    QTRY_COMPARE_WITH_TIMEOUT(QDir(temp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                              QStringList("file"), 5000);
}

// Modules, stack, threads, registers, variables, in this order; the view
// goes back to the top frame.
void tst_GdbDisassembler::updateAllOrder()
{
    DockShown dock;
    Session s;
    QVERIFY(s.stopped());
    StackFrames frames;
    for (int i = 0; i < 3; ++i) {
        StackFrame frame;
        frame.level = QByteArray::number(i);
        frame.function = "recurse";
        frames << frame;
    }
    s.engine->stackHandler()->setFrames(frames);
    // Starts away from the top, since otherwise the last check would also pass if the update left
    // the selection alone.
    s.engine->stackHandler()->setCurrentIndex(2);
    s.engine->sent.clear();
    s.engine->updateAll();

    // Compared as beginnings because the arguments behind them are not the subject here. The
    // registers take two commands, so five views make six entries.
    const QByteArrayList expected{"info shared", "python theDumper.fetchStack(", "-thread-info",
                                  "maintenance print raw-registers",
                                  "-data-list-register-values r",
                                  "python theDumper.fetchVariables("};
    const QByteArrayList commands = s.engine->commands();
    // The sizes are compared first: the loop indexes both lists, and an extra command at the end
    // would otherwise go unnoticed.
    QCOMPARE(commands.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(commands.at(i).startsWith(expected.at(i)), commands.at(i).constData());
    QCOMPARE(s.engine->stackHandler()->currentIndex(), 0);
}

// Around the pc of the deepest frame: the pc's row is listed and carries
// the arrow; a function without line information is shown by name.
void tst_GdbDisassembler::realGdbDisassembly()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gdb").isEmpty(), "gdb");
    GdbRecordingEngine e(DeepStop::parameters());
    QVERIFY(DeepStop::stop(e));
    QVERIFY(e.stackHandler()->stackSize() > 0);
    const StackFrame top = e.stackHandler()->frameAt(0);
    // The address is the one the agent looks for; with 0 it would ask by name, and the arrow could
    // not be checked.
    QVERIFY(top.address != 0);

    DisassemblerAgent agent(&e);
    Location pc(top, true);
    pc.setHasDebugInfo(false);
    agent.setLocation(pc);
    // The real answer arrives through the event loop, so the check is repeated until the document
    // is shown or ten seconds have passed.
    QTRY_VERIFY_WITH_TIMEOUT(currentDisassembly(), 10000);
    TextEditor::TextDocument *document = currentDisassembly();
    const QStringList lines = documentLines(document);
    const QList<int> arrow = locationLines(document);
    QCOMPARE(arrow.size(), 1);
    // The mark's line counts from 1 and the list from 0. The space after the address keeps a
    // longer address with the same beginning from matching.
    QVERIFY2(lines.value(arrow.first() - 1).startsWith(QString("0x%1 ").arg(top.address, 0, 16)),
             qPrintable(document->plainText()));
    QVERIFY(document->plainText().contains(" 12 "));

    // Without this the wait for the second agent would end at once on the first agent's document.
    Core::EditorManager::closeAllEditors(false);
    DisassemblerAgent byName(&e);
    byName.setLocation(place(0, "_start"));
    QTRY_VERIFY_WITH_TIMEOUT(currentDisassembly(), 10000);
    const QStringList start = documentLines(currentDisassembly());
    QVERIFY(!start.isEmpty());
    // On x86-64 the startup code ends in hlt, so finding it in the last row shows that the listing
    // reaches the end of the function.
    QVERIFY2(start.last().contains("hlt"), qPrintable(start.join('\n')));
    int asked = 0;
    for (const QByteArray &command : e.commands())
        asked += command.contains("disassemble /");
    // One command for each agent: both were answered in the first stage, and a fallback to a range
    // would raise the count.
    QCOMPARE(asked, 2);
}

// Create Snapshot on the stopped program: the starter gets a non-empty core.
void tst_GdbDisassembler::realGdbSnapshot()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gdb").isEmpty(), "gdb");
    SnapshotStarts starts;
    GdbRecordingEngine e(DeepStop::parameters());
    QVERIFY(DeepStop::stop(e));
    e.takeSnapshot();
    // The starter is called after gdb has finished writing the core, which can take a while, hence
    // the longer limit.
    QTRY_COMPARE_WITH_TIMEOUT(starts.parameters.size(), 1, 15000);
    const DebuggerRunParameters &started = starts.parameters.first();
    QCOMPARE(int(started.startMode), int(AttachCore));
    QCOMPARE(started.executable, QString(VORTANE_GDB_DEEP));
    QVERIFY2(started.displayName.startsWith("recurse:12: "), qPrintable(started.displayName));
    QVERIFY(QFileInfo(started.coreFile).size() > 0);
    QFile core(started.coreFile);
    QVERIFY(core.open(QIODevice::ReadOnly));
    // The literal is split because a hex escape takes all hex digits that follow: in "\x7fELF" the
    // E would become part of it.
    QCOMPARE(core.read(4), QByteArray("\x7f" "ELF"));
    core.close();
    const QString folder = QFileInfo(started.coreFile).path();
    // Ending the session must remove the folder during the destruction itself; the check below
    // does not wait as the one in snapshotSession does.
    starts.session.reset();
    QVERIFY(!QFileInfo::exists(folder));
}

// The tests need the editor manager, settings and message boxes of the running application, so the
// test object is handed to a runner instead of a plain Qt Test main.
int main(int argc, char **argv)
{
    tst_GdbDisassembler test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_gdbdisassembler.moc"

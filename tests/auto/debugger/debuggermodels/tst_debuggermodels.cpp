/*
 * Drives the debugger's data models and its expression helpers directly, with no debug session
 * behind them. Most tests build a handler, feed it and read it back through its lookups or model
 * indexes. Some state outlives a single handler: the session values, the two format tables, the
 * static hooks and the global C++ snapshot. Tests that use it therefore clear it first, or put
 * back an empty value at the end. The persistence tests save from one handler and load into a
 * second one, so a match has to come from the session.
 */
#include <debugger/breakhandler.h>
#include <debugger/debuggerengine.h>
#include <debugger/debuggerprocess.h>
#include <debugger/snapshothandler.h>
#include <debugger/sourceutils.h>
#include <debugger/stackhandler.h>
#include <debugger/threadshandler.h>
#include <debugger/separatedview.h>
#include <debugger/watchhandler.h>
#include <debugger/watchmodel.h>
#include <debugger/watchutils.h>

#include <projectexplorer/sessionmanager.h>
#include <testlib/cppsnippet.h>
#include <testlib/editorfixture.h>
#include <testlib/globalsnapshot.h>

#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Debugger::Internal;
using ProjectExplorer::SessionManager;

// QtTest runs the private slots in declaration order, with initTestCase() once before the rest. A
// slot ending in _data is not a test itself: it fills the rows for the slot of the same name,
// which then runs once per row.
class tst_DebuggerModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void breakpointIdText_data();
    void breakpointIdText();
    void newBreakpointParameters();
    void appendSchedulesOneSynchronization();
    void findByFileAndLine();
    void findByAddressAndSimilar();
    void invalidHandleDoesNothing();
    void breakpointsSurviveTheSession();

    void watchExpressionKeepsName();
    void watchersAndFormatsSurviveTheSession();

    void snapshotSessions();

    void stackCurrentFrame();
    void threadChoices();

    void sideEffects_data();
    void sideEffects();
    void simplify_data();
    void simplify();

    void locationContext();
    void expressionAtCursor_data();
    void expressionAtCursor();

    void functionAtPlace();
    void processUnderDebugger();

private:
    TestLib::SettingsEnvironment m_environment;
    // Declared after the environment, so it is destroyed before it: members go in reverse order.
    std::unique_ptr<SessionManager> m_sessionManager;
};

// A failure here makes QtTest skip the test functions, so none runs without the settings
// environment. The environment comes before the session manager, which is created only once
// setUp() has succeeded.
void tst_DebuggerModels::initTestCase()
{
    qputenv("ORB_NO_CODE_INDEXER", "1");
    QVERIFY(m_environment.setUp());
    m_sessionManager = std::make_unique<SessionManager>();
}

// The id is text, not a decimal number. Minor 0 means there is no minor part, so 4 and 0 give "4",
// while 12 and 10 must keep the final zero: "12.10", not "12.1".
void tst_DebuggerModels::breakpointIdText_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("text");
    QTest::newRow("major only") << 4 << 0 << "4";
    QTest::newRow("major and minor") << 2 << 3 << "2.3";
    QTest::newRow("minor 10") << 12 << 10 << "12.10";
}

void tst_DebuggerModels::breakpointIdText()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(QString, text);
    QCOMPARE(BreakpointModelId(major, minor).toString(), text);
}

void tst_DebuggerModels::newBreakpointParameters()
{
    const BreakpointParameters p(BreakpointByFileAndLine);
    QCOMPARE(p.type, BreakpointByFileAndLine);
    QVERIFY(p.enabled);
    QCOMPARE(int(p.pathUsage), 0);
    QCOMPARE(p.ignoreCount, 0);
    QCOMPARE(p.lineNumber, 0);
    // Unlike the counters above, "no thread" is -1 here, so 0 is not the unset value.
    QCOMPARE(p.threadSpec, -1);
    QVERIFY(p.fileName.isEmpty() && p.condition.isEmpty() && p.message.isEmpty());
    QVERIFY(!p.tracepoint);
    QVERIFY(!p.oneShot);
}

// Sets only the two fields a file breakpoint is looked up by. Everything else keeps the
// constructor's defaults, so tests can compare whole parameter sets.
static BreakpointParameters fileBreakpoint(const QString &file, int line)
{
    BreakpointParameters p(BreakpointByFileAndLine);
    p.fileName = file;
    p.lineNumber = line;
    return p;
}

// Appending only marks the handler as needing a synchronization; the hook runs later from the
// event loop. The counter shows that two appends before that moment cost one run, not two.
void tst_DebuggerModels::appendSchedulesOneSynchronization()
{
    int calls = 0;
    // The hook is static and captures a local by reference, so it has to be replaced with an empty
    // one before this function ends.
    BreakHandler::setSynchronizeHook([&calls] { ++calls; });
    BreakHandler handler;
    handler.appendBreakpoint(fileBreakpoint("/src/a.cpp", 3));
    QVERIFY(handler.isSyncScheduled());
    handler.appendBreakpoint(fileBreakpoint("/src/a.cpp", 4));
    QCOMPARE(handler.rowCount(), 2);
    QCOMPARE(calls, 0); // only after the timer
    // Spins the event loop until the count is 1 or ten seconds have passed; without a running loop
    // the timer could not fire.
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 10000);
    // Both appends shared that one run: no further one is pending.
    QVERIFY(!handler.isSyncScheduled());
    BreakHandler::setSynchronizeHook({});
}

void tst_DebuggerModels::findByFileAndLine()
{
    BreakHandler handler;
    handler.appendBreakpoint(fileBreakpoint("/src/a.cpp", 10));
    // An equal breakpoint is accepted as a second entry, not merged with the first, which makes
    // the lookup below ambiguous on purpose.
    handler.appendBreakpoint(fileBreakpoint("/src/a.cpp", 10));
    handler.appendBreakpoint(fileBreakpoint("/src/b.cpp", 20));

    // By the line the user set: the first in model order.
    Breakpoint found = handler.breakpointAtFileAndLine("/src/a.cpp", 10, false);
    QVERIFY(found.isValid());
    QCOMPARE(found, handler.allBreakpoints().value(0)); // ids count program-wide
    QVERIFY(!handler.breakpointAtFileAndLine("/src/a.cpp", 11, false).isValid());
    QVERIFY(!handler.breakpointAtFileAndLine("/src/c.cpp", 10, false).isValid());
    // Nothing reported yet.
    QVERIFY(!handler.breakpointAtFileAndLine("/src/a.cpp", 10, true).isValid());

    // The engine moved the third one to another line of another file.
    Breakpoint third = handler.allBreakpoints().value(2);
    BreakpointResponse response;
    response.fileName = "/src/b_real.cpp";
    response.lineNumber = 22;
    // The handle refers to the handler's own entry, so a response set through it is visible to the
    // lookups that follow.
    third.setResponse(response);
    QCOMPARE(handler.breakpointAtFileAndLine("/src/b_real.cpp", 22, true), third);
    QVERIFY(!handler.breakpointAtFileAndLine("/src/b_real.cpp", 20, true).isValid());
    // The user's line with the marker's (reported) file.
    QCOMPARE(handler.breakpointAtFileAndLine("/src/b_real.cpp", 20, false), third);
    QCOMPARE(third.markerFileName(), QString("/src/b_real.cpp"));
}

void tst_DebuggerModels::findByAddressAndSimilar()
{
    BreakHandler handler;
    handler.appendBreakpoint(fileBreakpoint("/src/a.cpp", 10));
    BreakpointParameters byAddress(BreakpointByAddress);
    byAddress.address = 0x401000;
    handler.appendBreakpoint(byAddress);

    // The match is on the exact address: one byte further, 0x401001, finds nothing.
    QCOMPARE(handler.breakpointAtAddress(0x401000), handler.allBreakpoints().value(1));
    QVERIFY(!handler.breakpointAtAddress(0x401001).isValid());
    // A breakpoint by file has no address: 0 finds nothing.
    QVERIFY(!handler.breakpointAtAddress(0).isValid());

    // The margin menu's search record for a disassembler line.
    BreakpointResponse needle;
    needle.type = BreakpointByAddress;
    needle.address = 0x401000;
    // The stored address breakpoint was never given a line, so a match despite this -1 shows that
    // the line plays no part when searching by address.
    needle.lineNumber = -1;
    QCOMPARE(handler.matchingBreakpoint(needle), handler.allBreakpoints().value(1));
    needle.address = 0x402000;
    QVERIFY(!handler.matchingBreakpoint(needle).isValid());
    BreakpointResponse byFile;
    // A response can be filled from plain parameters, which turns a user's request into a search
    // record for matchingBreakpoint().
    byFile.assignParameters(fileBreakpoint("/src/a.cpp", 10));
    QCOMPARE(handler.matchingBreakpoint(byFile), handler.allBreakpoints().value(0));
}

// Follows a handle through three ways of being empty: its breakpoint was removed, it never had
// one, and its whole handler was destroyed. In each case isValid() is false and setters or removal
// must neither crash nor change a model.
void tst_DebuggerModels::invalidHandleDoesNothing()
{
    BreakHandler handler;
    handler.appendBreakpoint(fileBreakpoint("/src/a.cpp", 10));
    Breakpoint bp = handler.allBreakpoints().value(0);
    QVERIFY(bp.isEnabled());
    bp.setEnabled(false);
    QVERIFY(!bp.isEnabled());
    // Reads through a fresh handle, which shows that the change reached the model and not just
    // this copy.
    QVERIFY(!handler.allBreakpoints().value(0).parameters().enabled);
    bp.removeBreakpoint();
    // An unclaimed breakpoint goes once the event loop runs.
    QTRY_COMPARE(handler.rowCount(), 0);

    // The handle is now guarded: invalid, and every call is harmless.
    QVERIFY(!bp.isValid());
    QVERIFY(!bp.id().isValid());
    QVERIFY(!bp.parameters().isValid());
    bp.setEnabled(true);
    bp.removeBreakpoint();
    QCOMPARE(handler.rowCount(), 0);

    Breakpoint none;
    QVERIFY(!none.isValid());
    none.setEnabled(true);
    none.removeBreakpoint();

    std::unique_ptr<BreakHandler> gone(new BreakHandler);
    gone->appendBreakpoint(fileBreakpoint("/src/a.cpp", 1));
    Breakpoint orphan = gone->allBreakpoints().value(0);
    // The handle outlives the handler here, so it must notice the destruction by itself instead of
    // keeping a dangling pointer.
    gone.reset();
    QVERIFY(!orphan.isValid());
    orphan.removeBreakpoint();
}

// Saves two unlike breakpoints and compares the complete parameters after loading, so a field that
// is lost or altered on the way through the session shows up as a difference.
void tst_DebuggerModels::breakpointsSurviveTheSession()
{
    BreakHandler handler;
    BreakpointParameters tracepoint = fileBreakpoint("/src/a.cpp", 7);
    tracepoint.pathUsage = UseFullPath;
    tracepoint.tracepoint = true;
    tracepoint.message = "x is %x";
    handler.appendBreakpoint(tracepoint);
    BreakpointParameters byAddress(BreakpointByAddress);
    // Uses all 64 bits: cut to 32 bits it would come back as 0x1234, and read as a signed number
    // it would be negative.
    byAddress.address = 0xffffffff00001234ull;
    byAddress.enabled = false;
    handler.appendBreakpoint(byAddress);
    handler.saveSessionData();

    BreakHandler restored;
    restored.loadSessionData();
    QCOMPARE(restored.rowCount(), 2);
    QCOMPARE(restored.allBreakpoints().value(0).parameters(), tracepoint);
    QCOMPARE(restored.allBreakpoints().value(1).parameters(), byAddress);

    // Damaged entries are dropped, the rest are kept.
    QVariantList list = SessionManager::value("Breakpoints").toList();
    list.prepend(QVariantMap{{"type", 3}}); // an address breakpoint without address
    list.prepend(QString("garbage"));
    SessionManager::setValue("Breakpoints", list);
    restored.loadSessionData();
    // The handler already held two breakpoints before this second load. Still having two, not
    // four, shows that loading replaces the contents.
    QCOMPARE(restored.rowCount(), 2);
}

// Six additions leave two watchers. The repeated "a + b" is ignored and keeps its first name, "  c
// " is trimmed, and the blank text and the two with a newline or a null character are refused.
void tst_DebuggerModels::watchExpressionKeepsName()
{
    // Watchers are loaded from the session, so the value is emptied first to start from a known
    // list.
    SessionManager::setValue("Watchers", QStringList());
    WatchHandler handler;
    handler.loadSessionState();
    handler.addWatcher("a + b", "sum");
    handler.addWatcher("a + b", "other");
    handler.addWatcher("  c  ");
    handler.addWatcher("   ");
    // -exec-run is a GDB/MI command. In a line-based protocol, the text after the newline would
    // stand on a line of its own, so such an expression must not become a watcher.
    handler.addWatcher("x\n-exec-run");
    // The null character is joined on separately because inside a plain literal it would end the
    // text at "y".
    handler.addWatcher(QString("y") + QChar(0) + "z");
    QCOMPARE(handler.watcherExpressions(), QStringList({"a + b", "c"}));
    QCOMPARE(handler.findByIName(handler.watcherIName("a + b"))->name, QString("sum"));

    // The watchers show under the expressions root, in order.
    QAbstractItemModel *model = handler.model();
    QModelIndex watchRoot;
    // Looks the root up by its iname, so the test does not depend on where it stands among the
    // top-level rows.
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (index.data(ItemINameRole).toByteArray() == "watch")
            watchRoot = index;
    }
    QVERIFY(watchRoot.isValid());
    QCOMPARE(model->rowCount(watchRoot), 2);
    QCOMPARE(model->index(0, 0, watchRoot).data().toString(), QString("sum"));
    // Inames are numbered from 0 in the order of adding, and refused texts use up no number: "c"
    // is watch.1 although it was the third call.
    QCOMPARE(model->index(1, 0, watchRoot).data(ItemINameRole).toByteArray(), QByteArray("watch.1"));

    // Engine data finds its item by iname.
    WatchData data;
    data.iname = "watch.0";
    data.value = "42";
    data.type = "int";
    // Carries the iname of the first watcher, so its value has to appear in that row's second
    // column instead of in a new row.
    handler.insertWatchItem(new WatchItem(data));
    QCOMPARE(model->index(0, 1, watchRoot).data().toString(), QString("42"));
}

// Watchers belong to a handler, but the format tables are reached through free functions and
// shared by both handlers. They are cleared before the load, so the formats found at the end can
// only have come from the session.
void tst_DebuggerModels::watchersAndFormatsSurviveTheSession()
{
    SessionManager::setValue("Watchers", QStringList());
    WatchHandler handler;
    handler.loadSessionState();
    handler.addWatcher("v.size()");
    handler.addWatcher("*p");
    typeFormatTable().insert("QString", 3);
    itemFormatTable().insert("local.x", 5);
    handler.saveSessionState();
    QCOMPARE(SessionManager::value("Watchers").toStringList(), QStringList({"v.size()", "*p"}));

    WatchHandler restored;
    // Every change of the watchers is saved: the stale one too.
    const QVariant saved = SessionManager::value("Watchers");
    // Adding a watcher overwrites the session's list, so the good list is kept beforehand and put
    // back afterwards. "stale" then exists only in the handler, and loading has to drop it.
    restored.addWatcher("stale");
    SessionManager::setValue("Watchers", saved);
    typeFormatTable().clear();
    itemFormatTable().clear();
    restored.loadSessionState();
    QCOMPARE(restored.watcherExpressions(), QStringList({"v.size()", "*p"}));

    // Session files are outside input: multi-line entries are not watched.
    SessionManager::setValue("Watchers", QStringList({"v.size()", "a\rb", "*p"}));
    restored.loadSessionState();
    QCOMPARE(restored.watcherExpressions(), QStringList({"v.size()", "*p"}));
    QCOMPARE(typeFormatTable().value("QString", -1), 3);
    QCOMPARE(itemFormatTable().value("local.x", -1), 5);
}

// The handler lists engines it does not own: they live in the unique pointers here and may die
// while still listed. Choosing an entry reports the engine through the static hook.
void tst_DebuggerModels::snapshotSessions()
{
    QList<QPair<DebuggerEngine *, bool>> shown;
    SnapshotHandler::setShowEngineHook([&shown](DebuggerEngine *engine, bool refresh) {
        shown.append({engine, refresh});
    });
    SnapshotHandler handler;
    QCOMPARE(handler.currentIndex(), -1);
    QCOMPARE(handler.at(0), nullptr);

    DebuggerRunParameters parameters;
    parameters.displayName = "first";
    auto first = std::make_unique<DebuggerEngine>(parameters);
    parameters.displayName = "second";
    auto second = std::make_unique<DebuggerEngine>(parameters);
    handler.appendSnapshot(first.get());
    QCOMPARE(handler.currentIndex(), 0);
    handler.appendSnapshot(second.get());
    QCOMPARE(handler.size(), 2);
    QCOMPARE(handler.currentIndex(), 1); // the last entry becomes current
    QCOMPARE(handler.index(0, 0).data().toString(), first->objectName());

    handler.activateSnapshot(0);
    QCOMPARE(handler.currentIndex(), 0);
    // One call in total, so the two appends changed the current index without asking for an engine
    // to be shown.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().first, first.get());
    QVERIFY(shown.first().second);
    handler.activateSnapshot(7); // outside the list: nothing
    QCOMPARE(shown.size(), 1);

    // A deleted engine leaves a null entry; removal of unlisted ones is harmless.
    second.reset();
    // The row stays in place, so callers of at() have to expect null even for an index inside the
    // list.
    QCOMPARE(handler.at(1), nullptr);
    DebuggerEngine unlisted(parameters);
    handler.removeSnapshot(&unlisted);
    QCOMPARE(handler.size(), 2);
    handler.removeSnapshot(first.get());
    // What remains is the null entry of the deleted engine, and no entry is current after the
    // removal.
    QCOMPARE(handler.size(), 1);
    QVERIFY(handler.currentIndex() < 0);
    SnapshotHandler::setShowEngineHook({});
}

// The current index is -1 exactly while there are no frames in these steps. currentFrame() can
// still be called then and returns a placeholder with line -1 that is not usable.
void tst_DebuggerModels::stackCurrentFrame()
{
    StackHandler handler;
    QCOMPARE(handler.currentIndex(), -1);
    QCOMPARE(handler.currentFrame().line, -1);
    QVERIFY(!handler.currentFrame().isUsable());

    StackFrame top;
    top.function = "main";
    top.file = "/src/main.cpp";
    top.line = 12;
    top.usable = true;
    StackFrame caller;
    caller.function = "__libc_start_main";
    handler.setFrames({top, caller});
    QCOMPARE(handler.currentIndex(), 0);
    QCOMPARE(handler.currentFrame().function, QString("main"));
    QVERIFY(handler.currentFrame().isUsable());
    handler.setCurrentIndex(1);
    // A frame without source can be current: the caller was given only a function name, so callers
    // must ask isUsable() before opening a file.
    QVERIFY(!handler.currentFrame().isUsable());
    handler.setCurrentIndex(5); // out of range: ignored
    QCOMPARE(handler.currentIndex(), 1);
    handler.removeAll();
    QCOMPARE(handler.currentIndex(), -1);
}

// The handler publishes its thread list as texts plus a current position through the static hook.
// Position and thread id are different numbers: the thread with id 7 sits at position 1.
void tst_DebuggerModels::threadChoices()
{
    QStringList texts;
    // Neither a valid position nor the -1 used for "none", so a hook that never ran cannot pass
    // for one that did.
    int current = -2;
    ThreadsHandler::setThreadChoicesHook([&](const QStringList &t, int index) {
        texts = t;
        current = index;
    });
    ThreadsHandler handler;
    ThreadData first;
    first.id = ThreadId(1);
    first.name = "main";
    ThreadData second;
    second.id = ThreadId(7);
    handler.setThreads({first, second});
    // A thread without a name still gets the separating space after its number.
    QCOMPARE(texts, QStringList({"#1 main", "#7 "}));
    QCOMPARE(current, 0);
    handler.setCurrentThread(ThreadId(7));
    QCOMPARE(current, 1);
    QCOMPARE(handler.currentThreadIndex(), 1);
    QCOMPARE(handler.threadAt(1).raw(), qint64(7));
    QVERIFY(!handler.threadAt(2).isValid());
    QVERIFY(!handler.threadAt(-1).isValid());
    handler.removeAll();
    QVERIFY(texts.isEmpty());
    // Removing the threads calls the hook too, with an empty list and -1, so a view fed by it does
    // not keep old choices.
    QCOMPARE(current, -1);
    ThreadsHandler::setThreadChoicesHook({});
}

// Increments and decrements are cut out and the rest is kept, while an assignment makes the whole
// result empty. Telling them apart takes more than looking for "=".
void tst_DebuggerModels::sideEffects_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "a.b[c]" << "a.b[c]";
    QTest::newRow("post increment") << "i++" << "i";
    QTest::newRow("pre decrement") << "--i" << "i";
    QTest::newRow("arrow kept") << "p->x" << "p->x";
    QTest::newRow("comparisons") << "a == b && c != d && e <= f && g >= h" << "a == b && c != d && e <= f && g >= h";
    QTest::newRow("assignment") << "a = b" << "";
    QTest::newRow("compound") << "a += 1" << "";
    // Contains "<=", which would be harmless as a comparison, so the preceding "<" has to be taken
    // into account.
    QTest::newRow("shift assignment") << "a <<= 1" << "";
    QTest::newRow("literal kept") << "strcmp(s, \"a=b++\")" << "strcmp(s, \"a=b++\")";
    // If the escaped quote ended the literal, the next quote would open a new one and hide the "="
    // behind it. The expected empty text shows that it does not.
    QTest::newRow("escaped quote") << "f('\\'') = 1" << "";
    QTest::newRow("lines joined") << "a\r\n  + b++" << "a + b";
}

void tst_DebuggerModels::sideEffects()
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    QCOMPARE(stripObviousSideEffects(expression), expected);
}

void tst_DebuggerModels::simplify_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    QTest::newRow("trimmed") << "  x  " << "x";
    // Each run of white space shrinks to one space, and a line break counts as white space: two
    // spaces before the plus and a newline with a space after it both become one.
    QTest::newRow("spaces") << "a  +\n b" << "a + b";
    QTest::newRow("semicolon") << "s.size();" << "s.size()";
    QTest::newRow("literal spaces kept") << "f(\"a  b\")" << "f(\"a  b\")";
}

void tst_DebuggerModels::simplify()
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    QCOMPARE(simplifyCppExpression(expression), expected);
}

// One function serves two kinds of document: a normal one gives file and line, one with the
// DisassemblerView property gives the address at the start of the line. Lines count from 1, so 0
// is invalid.
void tst_DebuggerModels::locationContext()
{
    TextEditor::TextDocument document;
    document.setPlainText("int main()\n{\n}\n");
    QVERIFY(!getLocationContext(&document, 1).isValid()); // no file yet
    document.setFilePath(Utils::FileName::fromString("/src/main.cpp"));
    ContextData data = getLocationContext(&document, 2);
    QCOMPARE(int(data.type), int(LocationByFile));
    QCOMPARE(data.fileName, QString("/src/main.cpp"));
    QCOMPARE(data.lineNumber, 2);
    QVERIFY(!getLocationContext(&document, 0).isValid());
    QVERIFY(!getLocationContext(nullptr, 1).isValid());

    TextEditor::TextDocument disassembly;
    disassembly.setProperty("DisassemblerView", true);
    // Only the second line begins with an address. The first is a heading, so a valid line number
    // alone is not enough for a result.
    disassembly.setPlainText("        Function: main\n"
                             "0x401a2f  <+0x000f>        mov %eax,%ebx\n");
    data = getLocationContext(&disassembly, 2);
    QCOMPARE(int(data.type), int(LocationByAddress));
    QCOMPARE(data.address, quint64(0x401a2f));
    QVERIFY(!getLocationContext(&disassembly, 1).isValid()); // a label line
    QVERIFY(!getLocationContext(&disassembly, 9).isValid());
}

void tst_DebuggerModels::expressionAtCursor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // "|" marks the position.
    QTest::newRow("inside identifier") << "int x = fo|obar;" << "foobar";
    // The name under the cursor is completed to the right, and the chain before it is included,
    // but the members after it are not: "a.bc", without "->d".
    QTest::newRow("member") << "a.b|c->d;" << "a.bc";
    QTest::newRow("after arrow member") << "p->mem|ber = 1;" << "p->member";
    QTest::newRow("nothing") << "   |   " << "";
}

void tst_DebuggerModels::expressionAtCursor()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Taking out the marker leaves its index as a position between two characters: in the first
    // row 10, right after "fo" in "foobar".
    const int position = text.indexOf('|');
    text.remove(position, 1);
    TextEditor::TextEditorWidget widget;
    TextEditor::TextDocumentPtr document(new TextEditor::TextDocument);
    widget.setTextDocument(document);
    document->setPlainText(text);
    // The qualification is needed because inside this class the plain name means the test slot,
    // which hides the free function.
    QCOMPARE(Debugger::Internal::expressionAtCursor(&widget, position), expected);
    QVERIFY(Debugger::Internal::expressionAtCursor(&widget, -1).isEmpty());
    QVERIFY(Debugger::Internal::expressionAtCursor(nullptr, 0).isEmpty());
}

void tst_DebuggerModels::functionAtPlace()
{
    const TestLib::CppSnippet snippet("namespace N {\nint g(int a)\n{\n    return @a;\n}\n}\n"
                                      "int h() { return 1; }\n",
                                      {}, "/src/f.cpp");
    // cppFunctionAt() takes just a file name and a place, so the parsed code has to reach it
    // through the global snapshot. An empty one is put back at the end.
    TestLib::setGlobalSnapshot(snippet.snapshot());
    const TestLib::CppSnippet::Position at = snippet.position(0);
    QCOMPARE(cppFunctionAt("/src/f.cpp", at.line, at.column), QString("N::g"));
    QCOMPARE(cppFunctionAt("/src/f.cpp", 7, 12), QString("h"));
    QVERIFY(cppFunctionAt("/src/f.cpp", 1, 1).isEmpty());
    QVERIFY(cppFunctionAt("/src/other.cpp", at.line, at.column).isEmpty());
    TestLib::setGlobalSnapshot(CPlusPlus::Snapshot());
}

// Checks real processes: one child that asks to be traced by this test and one that does not. Both
// stop themselves, so they are surely alive while they are examined. Each is killed and waited for
// afterwards.
void tst_DebuggerModels::processUnderDebugger()
{
    QVERIFY(!isProcessUnderDebugger(-1));
    QVERIFY(!isProcessUnderDebugger(0));

    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // PTRACE_TRACEME makes the parent the tracer. The child leaves through _exit() because a
        // normal exit would run the handlers and flush the buffers it copied from the test
        // process.
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(1);
        raise(SIGSTOP);
        _exit(0);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, WUNTRACED), child);
    // Where tracing is refused, the child has exited with 1 instead of stopping. The wait above
    // has already collected it, so nothing is left over when the test is skipped.
    if (!WIFSTOPPED(status))
        QSKIP("Tracing is not permitted here");
    QVERIFY(isProcessUnderDebugger(child));
    kill(child, SIGKILL);
    // Until it is waited for, a killed child remains as a zombie with its pid still in use. Only
    // after this call is the process really gone.
    waitpid(child, &status, 0);
    QVERIFY(!isProcessUnderDebugger(child)); // gone

    // A plain child process is not traced.
    const pid_t plain = fork();
    QVERIFY(plain >= 0);
    if (plain == 0) {
        raise(SIGSTOP);
        _exit(0);
    }
    // WUNTRACED is essential for this child: without it waitpid() reports only the end of an
    // untraced process and would block forever on one that is merely stopped.
    QCOMPARE(waitpid(plain, &status, WUNTRACED), plain);
    QVERIFY(!isProcessUnderDebugger(plain));
    kill(plain, SIGKILL);
    waitpid(plain, &status, 0);
}

// Supplies main() with an application object for the tests that need an event loop or widgets. The
// moc output is included after it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_DebuggerModels)

#include "tst_debuggermodels.moc"

/*
 * Drives the disassembler agent with a fake engine that records fetch requests, while the tests
 * play the debugger and hand in the lines. The usual path is setLocation(), which either fetches
 * or finds the range in the cache, then setContents(), which fills a temporary editor document and
 * places the location and breakpoint marks. Results are read back from the current editor, so the
 * tests depend on the plugin's global state and run inside the host application. Breakpoints come
 * from the shared break handler and are brought into the inserted state by a helper, and cleanup()
 * empties handler and editors between tests.
 */
#include <debugger/breakhandler.h>
#include <debugger/debuggerengine.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/disassembleragent.h>
#include <debugger/disassemblerbreakpointmarker.h>
#include <debugger/disassemblerlines.h>
#include <debugger/location.h>

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>
#include <texteditor/textmark.h>

#include <testlib/debuggertestengine.h>
#include <testlib/insidevortane.h>
#include <testlib/messagelog.h>

#include <QPointer>
#include <QTextBlock>
#include <QtTest>

#include <algorithm>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

// Records the fetches; the test answers them.
class AgentEngine : public TestLib::DebuggerTestEngine
{
public:
    // Declines whatever is offered; the tests attach breakpoints to an engine explicitly through
    // engineBreakpoint().
    bool acceptsBreakpoint(Breakpoint) const override { return false; }
    // Leaves an entry such as "0x1010 f" and answers nothing, so no contents appear until the test
    // calls setContents().
    void fetchDisassembler(DisassemblerAgent *agent) override
    {
        fetches << QString("0x%1 %2").arg(agent->address(), 0, 16).arg(agent->location()
                                                                           .functionName());
    }
    void showMessage(const QString &message, int channel, int timeout) const override
    {
        // Recorded as channel, timeout and text, so channel 7 with timeout -1 starts with "7 -1".
        messages << QString("%1 %2 %3").arg(channel).arg(timeout).arg(message);
    }

    QStringList fetches;
    // Mutable because showMessage() is const in the base class.
    mutable QStringList messages;
};

// Function and file matter as much as the address, because a cached range is only reused when both
// match. Debug info is switched off, and a marker is requested unless the caller says otherwise.
Location place(quint64 address, const QString &function = "f",
               const QString &file = "/src/f.cpp", bool marker = true)
{
    Location location(address);
    location.setFunctionName(function);
    location.setFileName(file);
    location.setNeedsMarker(marker);
    location.setHasDebugInfo(false);
    return location;
}

DisassemblerLine instruction(quint64 address, const QString &function = "f")
{
    DisassemblerLine line;
    line.address = address;
    line.function = function;
    line.bytes = "90";
    line.data = "nop";
    return line;
}

// count instructions 4 bytes apart from start.
DisassemblerLines instructions(quint64 start, int count)
{
    DisassemblerLines lines;
    lines.appendComment("Function: f");
    for (int i = 0; i < count; ++i)
        lines.appendLine(instruction(start + 4 * quint64(i)));
    return lines;
}

// A line of source text between instructions: it has a line number and a hunk but is given no
// address.
DisassemblerLine sourceLine(uint number)
{
    DisassemblerLine line;
    line.lineNumber = number;
    line.hunk = 1;
    line.data = "\tcode();";
    return line;
}

TextEditor::TextDocument *currentDisassembly()
{
    auto editor = qobject_cast<TextEditor::BaseTextEditor *>(Core::EditorManager::currentEditor());
    // Other editors yield null too, so a test can't mistake an ordinary text document for the
    // disassembly.
    if (!editor || !editor->document()->property("DisassemblerView").toBool())
        return nullptr;
    return editor->textDocument();
}

// The document lines of the marks of one category.
QList<int> markLines(TextEditor::TextDocument *document, const char *category)
{
    QList<int> lines;
    if (!document)
        return lines;
    for (TextEditor::TextMark *mark : document->marks()) {
        if (mark->category() == Core::Id(category))
            lines << mark->lineNumber();
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

QList<int> locationLines(TextEditor::TextDocument *document)
{
    return markLines(document, "Debugger.Mark.Location");
}

QList<int> breakpointLines(TextEditor::TextDocument *document)
{
    return markLines(document, "Debugger.Mark.Breakpoint");
}

int cursorLine()
{
    auto editor = qobject_cast<TextEditor::BaseTextEditor *>(Core::EditorManager::currentEditor());
    // Block numbers start at 0 and document lines at 1; 0 therefore means that there is no text
    // editor.
    return editor ? editor->editorWidget()->textCursor().blockNumber() + 1 : 0;
}

// The warnings of the code under test; the offscreen platform's notices
// about window calls are not ours.
QStringList ownWarnings(const TestLib::MessageLog &log)
{
    QStringList warnings = log.warnings();
    // remove_if only moves the wanted lines to the front; erase then cuts off the rest.
    warnings.erase(std::remove_if(warnings.begin(), warnings.end(),
                                  [](const QString &line) {
                                      return line.startsWith("This plugin does not support");
                                  }),
                   warnings.end());
    return warnings;
}

} // namespace

class tst_DisassemblerAgent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void showsDocument();
    void usesCache();
    void cacheMargin_data();
    void cacheMargin();
    void linesWithoutInstructions();
    void reload();
    void mimeType();
    void locationMark();
    void breakpointMarkers();
    void markerClickRemovesBreakpoint();
    void closedDocument();
    void destructorClosesDocument();

private:
    // Creates a breakpoint in the shared handler and, given an engine, walks it through insertion.
    // The address is the one the debugger is supposed to have reported; 0 means that it reported
    // none.
    Breakpoint engineBreakpoint(DebuggerEngine *engine, BreakpointType type, quint64 address);
};

void tst_DisassemblerAgent::initTestCase()
{
    // Both exist only once the debugger plugin has been set up, and each test uses them.
    QVERIFY(dd);
    QVERIFY(dd->m_breakHandler);
}

void tst_DisassemblerAgent::cleanup()
{
    // The break handler and the editor manager are shared by the tests. Leftover breakpoints or
    // editors would otherwise alter the marks and the current document seen by the next one.
    dd->m_breakHandler->clear();
    Core::EditorManager::closeAllEditors(false);
}

Breakpoint tst_DisassemblerAgent::engineBreakpoint(DebuggerEngine *engine, BreakpointType type,
                                                   quint64 address)
{
    BreakHandler *handler = dd->m_breakHandler;
    BreakpointParameters parameters(type);
    if (type == BreakpointByFileAndLine) {
        parameters.fileName = "/src/f.cpp";
        parameters.lineNumber = 12;
    } else {
        // The placeholder goes into the request only; the response below still carries the 0 that
        // was passed in.
        parameters.address = address ? address : 0x9999;
    }
    handler->appendBreakpoint(parameters);
    // The breakpoint just appended is the last one in the list.
    const Breakpoint breakpoint = handler->allBreakpoints().last();
    if (engine) {
        // The order follows a real insertion: owner, insertion in progress, response with the
        // address, then confirmation. Without an engine the state steps are left out and only the
        // response is stored.
        breakpoint.setEngine(engine);
        breakpoint.notifyBreakpointInsertProceeding();
    }
    BreakpointResponse response;
    response.type = type;
    response.address = address;
    breakpoint.setResponse(response);
    if (engine)
        breakpoint.notifyBreakpointInsertOk();
    return breakpoint;
}

void tst_DisassemblerAgent::showsDocument()
{
    AgentEngine engine;
    DisassemblerAgent agent(&engine);
    agent.setLocation(place(0x1010));
    // With an empty cache the location triggers exactly one fetch, and no document is opened
    // before the answer arrives.
    QCOMPARE(engine.fetches, QStringList("0x1010 f"));
    QCOMPARE(agent.address(), quint64(0x1010));
    QVERIFY(!currentDisassembly());

    const DisassemblerLines lines = instructions(0x1000, 17);
    agent.setContents(lines);
    TextEditor::TextDocument *document = currentDisassembly();
    QVERIFY(document);
    QCOMPARE(document->plainText(), lines.toString());
    QCOMPARE(document->property("OpenedByDebugger"), QVariant(true));
    QCOMPARE(document->property("DisassemblerSourceFile"), QVariant("/src/f.cpp"));
    QVERIFY(document->isTemporary());
    QCOMPARE(document->displayName(), QString("Disassembler (f)"));
    auto editor = qobject_cast<TextEditor::BaseTextEditor *>(Core::EditorManager::currentEditor());
    QVERIFY(editor->editorWidget()->isReadOnly());

    // 0x1010 is the fifth instruction, after "Function: f".
    QCOMPARE(locationLines(document), QList<int>{6});
    QCOMPARE(cursorLine(), 6);

    // The next answer goes into the same document and moves the mark.
    agent.setLocation(place(0x2008, "g"));
    agent.setContents(instructions(0x2000, 10));
    QCOMPARE(currentDisassembly(), document);
    QCOMPARE(document->displayName(), QString("Disassembler (g)"));
    QCOMPARE(locationLines(document), QList<int>{4});
    QCOMPARE(cursorLine(), 4);
    // The file name stays the one the document was made for.
    QCOMPARE(document->property("DisassemblerSourceFile"), QVariant("/src/f.cpp"));
}

void tst_DisassemblerAgent::usesCache()
{
    AgentEngine engine;
    DisassemblerAgent agent(&engine);
    agent.setLocation(place(0x1010));
    agent.setContents(instructions(0x1000, 17));
    // A different function in a different file can't be served from the first range, so this is
    // the second fetch.
    agent.setLocation(place(0x2000, "g", "/src/g.cpp"));
    agent.setContents(instructions(0x2000, 17));
    QCOMPARE(engine.fetches.size(), 2);

    engine.messages.clear();
    agent.setLocation(place(0x1008));
    // 0x1008 lies in the first range, so the count stays at 2 and the document changes back
    // without another setContents().
    QCOMPARE(engine.fetches.size(), 2);
    QCOMPARE(engine.messages, QStringList("7 -1 Using cached disassembly for 0x1008 "
                                          "(0x1000-0x1040) in \"f\"/ \"/src/f.cpp\""));
    TextEditor::TextDocument *document = currentDisassembly();
    QVERIFY(document);
    QCOMPARE(document->plainText(), instructions(0x1000, 17).toString());
    QCOMPARE(document->displayName(), QString("Disassembler (f)"));
    QCOMPARE(locationLines(document), QList<int>{4});
}

void tst_DisassemblerAgent::cacheMargin_data()
{
    // fetched tells whether the address misses the cache, entryKept whether the cached range
    // survives that lookup.
    QTest::addColumn<quint64>("address");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("fetched");
    QTest::addColumn<bool>("entryKept");

    // The cache holds f at 0x1000-0x1040 from /src/f.cpp.
    QTest::newRow("32 left") << quint64(0x1020) << "f" << "/src/f.cpp" << false << true;
    // Being inside the range is not enough; some code must remain up to the last address. 0x1040 -
    // 0x1028 leaves 24 bytes and hits, while 0x1040 - 0x102c leaves 20 and misses.
    QTest::newRow("24 left") << quint64(0x1028) << "f" << "/src/f.cpp" << false << true;
    // A miss caused by too little remaining code also drops the entry, so the range is fetched
    // afresh.
    QTest::newRow("20 left") << quint64(0x102c) << "f" << "/src/f.cpp" << true << false;
    QTest::newRow("16 left") << quint64(0x1030) << "f" << "/src/f.cpp" << true << false;
    QTest::newRow("last") << quint64(0x1040) << "f" << "/src/f.cpp" << true << false;
    QTest::newRow("first") << quint64(0x1000) << "f" << "/src/f.cpp" << false << true;
    // Addresses outside the range miss as well, but the entry is still good for others and stays.
    QTest::newRow("before") << quint64(0xffc) << "f" << "/src/f.cpp" << true << true;
    QTest::newRow("after") << quint64(0x1044) << "f" << "/src/f.cpp" << true << true;
    QTest::newRow("other function") << quint64(0x1010) << "g" << "/src/f.cpp" << true << true;
    // Function names are compared with case, so F is not f.
    QTest::newRow("function case") << quint64(0x1010) << "F" << "/src/f.cpp" << true << true;
    QTest::newRow("other file") << quint64(0x1010) << "f" << "/src/g.cpp" << true << true;
}

void tst_DisassemblerAgent::cacheMargin()
{
    QFETCH(quint64, address);
    QFETCH(QString, function);
    QFETCH(QString, file);
    QFETCH(bool, fetched);
    QFETCH(bool, entryKept);

    AgentEngine engine;
    DisassemblerAgent agent(&engine);
    agent.setLocation(place(0x1010));
    agent.setContents(instructions(0x1000, 17));
    // Forgets the fetch that filled the cache, so only the lookup under test is counted.
    engine.fetches.clear();

    agent.setLocation(place(address, function, file));
    QCOMPARE(engine.fetches.size(), fetched ? 1 : 0);

    engine.fetches.clear();
    // Probes the cache with an address known to hit. No contents were handed in since the lookup
    // above, so a fetch here can only mean that the entry was dropped.
    agent.setLocation(place(0x1010));
    QCOMPARE(engine.fetches.size(), entryKept ? 0 : 1);
}

void tst_DisassemblerAgent::linesWithoutInstructions()
{
    AgentEngine engine;
    DisassemblerAgent agent(&engine);
    agent.setLocation(place(0x1010));
    // Neither line carries an instruction address, so there is no range to cache and nothing to
    // match the location against.
    DisassemblerLines lines;
    lines.appendComment("No instructions here.");
    lines.appendLine(sourceLine(12));
    agent.setContents(lines);
    TextEditor::TextDocument *document = currentDisassembly();
    QVERIFY(document);
    QCOMPARE(document->plainText(), lines.toString());
    // No line for the address: no mark, and nothing asserted about it.
    QVERIFY(locationLines(document).isEmpty());

    engine.fetches.clear();
    TestLib::MessageLog log;
    agent.setLocation(place(0x1010));
    // The listing was shown but not reused: the same location is fetched again.
    QCOMPARE(engine.fetches.size(), 1);
    agent.setContents(DisassemblerLines());
    // Empty contents clear the existing document rather than closing it, and they are not cached
    // either, as the next fetch shows.
    QCOMPARE(document->plainText(), QString());
    agent.setLocation(place(0x1010));
    QCOMPARE(engine.fetches.size(), 2);
    QCOMPARE(log.softAssertions(), QStringList());
}

void tst_DisassemblerAgent::reload()
{
    AgentEngine engine;
    DisassemblerAgent agent(&engine);
    agent.setLocation(place(0x1010));
    agent.setContents(instructions(0x1000, 17));
    agent.reload();
    // The second entry comes from reload() itself, for the unchanged location.
    QCOMPARE(engine.fetches, QStringList({"0x1010 f", "0x1010 f"}));
    // The cache went with it.
    agent.setLocation(place(0x1010));
    // 0x1010 leaves 48 bytes in the old range and would have been a hit, so a third fetch proves
    // that the entry is gone.
    QCOMPARE(engine.fetches.size(), 3);
}

void tst_DisassemblerAgent::mimeType()
{
    AgentEngine engine;
    DisassemblerAgent agent(&engine);
    QCOMPARE(agent.mimeType(), QString("text/x-orbelin-generic-asm"));
    // The type is also a Qt property, which has to agree with the getter.
    QCOMPARE(agent.property("mimeType").toString(), agent.mimeType());
    TestLib::MessageLog log;
    agent.setLocation(place(0x1010));
    agent.setContents(instructions(0x1000, 17));
    TextEditor::TextDocument *document = currentDisassembly();
    QVERIFY(document);
    QCOMPARE(document->mimeType(), QString("text/x-orbelin-generic-asm"));
    QVERIFY(document->syntaxHighlighter());
    QCOMPARE(ownWarnings(log), QStringList());

    agent.setMimeType("text/x-unknown-asm");
    // An unknown type is still applied to the open document; the only complaint is the warning.
    QCOMPARE(document->mimeType(), QString("text/x-unknown-asm"));
    QCOMPARE(ownWarnings(log), QStringList("Assembler mimetype 'text/x-unknown-asm' not found."));
    // The same type again does nothing.
    QVERIFY(agent.setProperty("mimeType", QString("text/x-unknown-asm")));
    QCOMPARE(ownWarnings(log).size(), 1);
    agent.setMimeType("text/x-asm");
    QCOMPARE(document->mimeType(), QString("text/x-asm"));
    // A known type replaces the unknown one without another warning, so the count stays at 1.
    QCOMPARE(ownWarnings(log).size(), 1);
}

void tst_DisassemblerAgent::locationMark()
{
    AgentEngine engine;
    DisassemblerAgent agent(&engine);
    agent.setLocation(place(0x1010));
    agent.setContents(instructions(0x1000, 17));
    TextEditor::TextDocument *document = currentDisassembly();
    QVERIFY(document);
    QCOMPARE(locationLines(document), QList<int>{6});

    // Only a scheduled reset takes the mark away.
    agent.resetLocation();
    // resetLocation() does nothing by itself; scheduleResetLocation() has to arm it first.
    QCOMPARE(locationLines(document), QList<int>{6});
    agent.scheduleResetLocation();
    agent.resetLocation();
    QVERIFY(locationLines(document).isEmpty());

    // A cached location shown in between keeps its mark against the reset.
    agent.scheduleResetLocation();
    agent.setLocation(place(0x1004));
    QCOMPARE(locationLines(document), QList<int>{3});
    agent.resetLocation();
    QCOMPARE(locationLines(document), QList<int>{3});

    // A location that asks for no marker leaves the mark alone.
    agent.scheduleResetLocation();
    agent.resetLocation();
    agent.setLocation(place(0x1008, "f", "/src/f.cpp", false));
    QVERIFY(locationLines(document).isEmpty());
    QCOMPARE(cursorLine(), 4);
}

void tst_DisassemblerAgent::breakpointMarkers()
{
    AgentEngine engine;
    AgentEngine other;
    // Uses the engine's own agent, not a separate one, because the marker calls on the engine
    // further down have to reach the agent under test.
    DisassemblerAgent *agent = engine.disassemblerAgent();
    QVERIFY(agent);

    const Breakpoint byAddress = engineBreakpoint(&engine, BreakpointByAddress, 0x1008);
    const Breakpoint afterSource = engineBreakpoint(&engine, BreakpointByFileAndLine, 0x100c);
    const Breakpoint afterInstruction = engineBreakpoint(&engine, BreakpointByFileAndLine, 0x1004);
    const Breakpoint elsewhere = engineBreakpoint(&engine, BreakpointByAddress, 0x5000);
    const Breakpoint noAddress = engineBreakpoint(&engine, BreakpointByFileAndLine, 0);
    const Breakpoint ofOtherEngine = engineBreakpoint(&other, BreakpointByAddress, 0x1000);
    const Breakpoint unclaimed = engineBreakpoint(nullptr, BreakpointByAddress, 0x1000);

    agent->setLocation(place(0x1000));
    // 1 source, 2-4 instructions, 5 source, 6 instruction.
    DisassemblerLines lines;
    lines.appendLine(sourceLine(11));
    lines.appendLine(instruction(0x1000));
    lines.appendLine(instruction(0x1004));
    lines.appendLine(instruction(0x1008));
    lines.appendLine(sourceLine(12));
    lines.appendLine(instruction(0x100c));
    agent->setContents(lines);
    TextEditor::TextDocument *document = currentDisassembly();
    QVERIFY(document);
    // The file-and-line breakpoint after a source line sits on that line.
    QCOMPARE(breakpointLines(document), QList<int>({3, 4, 5}));

    TextEditor::TextMark *mark = nullptr;
    for (TextEditor::TextMark *candidate : document->marks()) {
        if (candidate->lineNumber() == 4)
            mark = candidate;
    }
    QVERIFY(mark);
    QCOMPARE(mark->priority(), 1);
    QVERIFY(mark->isClickable());
    QVERIFY(!mark->icon().isNull());
    QCOMPARE(mark->fileName(), QString());

    // Through the engine, as the breakpoint handling calls it.
    engine.removeBreakpointMarker(byAddress);
    QCOMPARE(breakpointLines(document), QList<int>({3, 5}));
    engine.updateBreakpointMarker(byAddress);
    // The repeated update must replace the marker; a second one would make the list 3, 4, 4, 5.
    engine.updateBreakpointMarker(byAddress);
    QCOMPARE(breakpointLines(document), QList<int>({3, 4, 5}));
    agent->removeBreakpointMarker(afterSource);
    // Removing a marker that is already gone must change nothing.
    agent->removeBreakpointMarker(afterSource);
    QCOMPARE(breakpointLines(document), QList<int>({3, 4}));

    // New contents show the engine's breakpoints anew.
    agent->setContents(lines);
    QCOMPARE(breakpointLines(document), QList<int>({3, 4, 5}));
    Q_UNUSED(afterInstruction) Q_UNUSED(elsewhere) Q_UNUSED(noAddress)
    Q_UNUSED(ofOtherEngine) Q_UNUSED(unclaimed)
}

void tst_DisassemblerAgent::markerClickRemovesBreakpoint()
{
    AgentEngine engine;
    const Breakpoint breakpoint = engineBreakpoint(&engine, BreakpointByAddress, 0x1008);
    // The click below is meaningful only for an inserted breakpoint, which is the state
    // engineBreakpoint() has to leave behind.
    QCOMPARE(breakpoint.state(), BreakpointInserted);
    DisassemblerAgent *agent = engine.disassemblerAgent();
    agent->setLocation(place(0x1000));
    agent->setContents(instructions(0x1000, 17));
    TextEditor::TextDocument *document = currentDisassembly();
    QCOMPARE(breakpointLines(document), QList<int>{4});

    DisassemblerBreakpointMarker *marker = nullptr;
    for (TextEditor::TextMark *mark : document->marks()) {
        // The document also holds the location mark, so the cast picks out the breakpoint marker.
        if (auto candidate = dynamic_cast<DisassemblerBreakpointMarker *>(mark))
            marker = candidate;
    }
    QVERIFY(marker);
    QCOMPARE(marker->breakpoint(), breakpoint);

    // A click in the mark area of the line.
    auto editor = qobject_cast<TextEditor::BaseTextEditor *>(Core::EditorManager::currentEditor());
    TextEditor::TextEditorWidget *widget = editor->editorWidget();
    widget->window()->show();
    // The window must be on screen before positions are computed, since the margin needs its final
    // layout and visibility to receive the click.
    QVERIFY(QTest::qWaitForWindowExposed(widget->window()));
    QWidget *margin = widget->extraArea();
    QVERIFY(margin && margin->isVisible());
    const QTextBlock block = document->document()->findBlockByNumber(3);
    const QRect rect = widget->cursorRect(QTextCursor(block));
    // The text rectangle is in viewport coordinates, while the click needs margin coordinates.
    // Going through the common parent and subtracting the margin's top gives the matching height;
    // x = 1 stays at the left edge, where the marks are.
    const QPoint at(1, widget->viewport()->mapTo(margin->parentWidget(), rect.center()).y()
                           - margin->y());
    QTest::mouseClick(margin, Qt::LeftButton, Qt::NoModifier, at);
    // A click only requests the removal; the engine has not confirmed anything yet.
    QCOMPARE(breakpoint.state(), BreakpointRemoveRequested);
}

void tst_DisassemblerAgent::closedDocument()
{
    AgentEngine engine;
    DisassemblerAgent *agent = engine.disassemblerAgent();
    agent->setLocation(place(0x1000));
    agent->setContents(instructions(0x1000, 17));
    // A guarded pointer, which turns null when the document is deleted. That may happen after
    // closeAllEditors() has returned, hence the polling below.
    QPointer<TextEditor::TextDocument> document = currentDisassembly();
    QVERIFY(document);
    Core::EditorManager::closeAllEditors(false);
    QTRY_VERIFY(!document);

    // Breakpoint changes without a document make no markers.
    const Breakpoint breakpoint = engineBreakpoint(&engine, BreakpointByAddress, 0x1008);
    engine.updateBreakpointMarker(breakpoint);
    agent->resetLocation();

    // Stepping again opens a new editor with the marks.
    agent->setLocation(place(0x1004));
    // Still the single fetch from the start: the cached range outlives the closed document and
    // fills the new one.
    QCOMPARE(engine.fetches.size(), 1);
    TextEditor::TextDocument *fresh = currentDisassembly();
    QVERIFY(fresh);
    QCOMPARE(locationLines(fresh), QList<int>{3});
    QCOMPARE(breakpointLines(fresh), QList<int>{4});
}

void tst_DisassemblerAgent::destructorClosesDocument()
{
    AgentEngine engine;
    engineBreakpoint(&engine, BreakpointByAddress, 0x1008);
    // Held separately from the engine so that the agent can be destroyed while the engine and its
    // breakpoint live on.
    auto agent = std::make_unique<DisassemblerAgent>(&engine);
    agent->setLocation(place(0x1000));
    agent->setContents(instructions(0x1000, 17));
    QPointer<TextEditor::TextDocument> document = currentDisassembly();
    QVERIFY(document);
    // Makes sure that a marker exists, so destruction is tested with marks still attached to the
    // document.
    QCOMPARE(breakpointLines(document), QList<int>{4});
    agent.reset();
    QTRY_VERIFY(!document);
    // The editor has to go along with the document, not stay open empty.
    QVERIFY(!Core::EditorManager::currentEditor());
}

int main(int argc, char **argv)
{
    // Not QTEST_MAIN, because the tests need the loaded plugin and the editor manager of the
    // running application; initTestCase() checks for the plugin part.
    tst_DisassemblerAgent test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_disassembleragent.moc"

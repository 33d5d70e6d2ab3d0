/*
 * Sends Location objects through DebuggerEngine::gotoLocation() and checks where they end up: in a
 * text editor with a location mark, in a disassembly request, or only in a log message. A
 * recording engine stands at the far end of that path and keeps what it is handed, while the marks
 * are read back from the current editor. Engines live inside a single test and take their mark
 * with them when destroyed. Editors and the instruction setting are shared by the whole process,
 * so they are put back after each test.
 */
#include <debugger/breakhandler.h>
#include <debugger/debuggeractions.h>
#include <debugger/debuggerengine.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/disassembleragent.h>
#include <debugger/location.h>
#include <debugger/locationmark.h>

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/idocument.h>
#include <extensionsystem/pluginmanager.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/textdocument.h>
#include <texteditor/textmark.h>
#include <utils/savedaction.h>

#include <testlib/debuggertestengine.h>
#include <testlib/insidevortane.h>
#include <testlib/modalbox.h>
#include <testlib/timerfirings.h>

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

// Rows in gotoLocation_data() use this value for an address that leads nowhere: with an empty
// function name it does not bring up the disassembly, while with a function name the name is
// enough.
const quint64 allBits = ~quint64(0);

// Records what the location code hands on: disassembly places and line
// jumps.
class LocationEngine : public TestLib::DebuggerTestEngine
{
public:
    bool acceptsBreakpoint(Breakpoint) const override { return false; }
    void fetchDisassembler(DisassemblerAgent *agent) override
    {
        lastAgent = agent;
        // The location goes into the list by value, so an entry keeps the place as it was at that
        // request, even if the same agent is pointed elsewhere later. The agent gets no contents
        // back.
        disassembled << agent->location();
    }
    void executeJumpToLine(const ContextData &data) override
    { calls << QString("executeJumpToLine %1").arg(data.lineNumber); }

    void showMessage(const QString &message, int channel, int timeout) const override
    {
        messages << QString("%1 %2").arg(channel).arg(message);
        DebuggerTestEngine::showMessage(message, channel, timeout);
    }

    mutable QStringList messages;
    QList<Location> disassembled;
    DisassemblerAgent *lastAgent = nullptr;
};

// Gives the location marks of fileName only while that file is in the current editor. An empty
// list can thus mean no mark, no text editor or another file in front; a check that a mark has
// gone needs the file still to be current.
QList<TextEditor::TextMark *> locationMarks(const QString &fileName)
{
    QList<TextEditor::TextMark *> result;
    auto editor = qobject_cast<TextEditor::BaseTextEditor *>(Core::EditorManager::currentEditor());
    if (!editor || editor->document()->filePath().toString() != fileName)
        return result;
    for (TextEditor::TextMark *mark : editor->textDocument()->marks()) {
        if (mark->category() == Core::Id("Debugger.Mark.Location"))
            result << mark;
    }
    return result;
}

QString currentFile()
{
    Core::IEditor *editor = Core::EditorManager::currentEditor();
    return editor ? editor->document()->filePath().toString() : QString();
}

} // namespace

class tst_DebuggerLocation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this after each test function and also after each data row, so rows do not see
    // each other's editors.
    void cleanup();

    void frameLocation();
    void gotoLocation_data();
    void gotoLocation();
    void openedByDebugger();
    void unreadableFile();
    void oneMark();
    void delayedReset();
    void newLocationBeforeReset();
    void disassemblerReset();
    void markDrag();
    void markLosesBlock();

private:
    QString writeFile(const QString &text = QString("a\nb\nc\nd\ne\n"));

    QTemporaryDir m_dir;
};

void tst_DebuggerLocation::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(dd);
}

void tst_DebuggerLocation::cleanup()
{
    Core::EditorManager::closeAllEditors(false);
    settingAction(OperateByInstruction)->setValue(false);
}

QString tst_DebuggerLocation::writeFile(const QString &text)
{
    // The counter gives each call a new name, file1.txt, then file2.txt, so a test starts on a
    // path that no earlier test has opened.
    static int count = 0;
    const QString path = m_dir.filePath(QString("file%1.txt").arg(++count));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
    return path;
}

void tst_DebuggerLocation::frameLocation()
{
    QCOMPARE(Location().lineNumber(), -1);
    QVERIFY(Location().hasDebugInfo());
    QVERIFY(Location().needsRaise());
    QVERIFY(!Location().needsMarker());

    StackFrame frame;
    frame.file = "/src/main.cpp";
    frame.line = 12;
    frame.function = "work";
    frame.module = "libwork.so";
    frame.address = 0x401000;
    // usable is what turns into hasDebugInfo(); the second constructor argument turns into
    // needsMarker().
    frame.usable = false;
    const Location location(frame, true);
    QCOMPARE(location.fileName(), frame.file);
    QCOMPARE(location.lineNumber(), 12);
    QCOMPARE(location.functionName(), frame.function);
    QCOMPARE(location.from(), frame.module);
    QCOMPARE(location.address(), quint64(0x401000));
    QVERIFY(!location.hasDebugInfo());
    QVERIFY(location.needsMarker());
    QVERIFY(location.needsRaise());
    frame.usable = true;
    QVERIFY(Location(frame, false).hasDebugInfo());
}

// Each row gives a Location, the engine's capabilities and the instruction setting. The rows pin
// one rule: the disassembly is chosen if debug info is lacking, or if the setting is on and the
// engine has the view, and in both cases only with a usable address or a function name. Otherwise
// a file goes to the editor, and without a file the location leads nowhere.
void tst_DebuggerLocation::gotoLocation_data()
{
    QTest::addColumn<bool>("hasFile");
    QTest::addColumn<bool>("debugInfo");
    QTest::addColumn<quint64>("address");
    QTest::addColumn<QString>("function");
    QTest::addColumn<unsigned>("capabilities");
    QTest::addColumn<bool>("byInstruction");
    QTest::addColumn<QString>("expected");

    const unsigned disassembly = CapDisassemblyView;
    QTest::newRow("source") << true << true << quint64(0x401000) << "f" << 0u << false << "editor";
    QTest::newRow("no debug info, address 0")
        << true << false << quint64(0) << "" << 0u << false << "editor";
    QTest::newRow("by instruction, a file alone")
        << true << true << quint64(0) << "" << disassembly << true << "editor";
    // The capabilities are 0 here and the disassembly still comes up: the way there for lack of
    // debug info does not ask for CapDisassemblyView, only the one through the instruction setting
    // does.
    QTest::newRow("no debug info, function only")
        << true << false << allBits << "f" << 0u << false << "disassembly";
    QTest::newRow("no debug info, all bits, no function")
        << true << false << allBits << "" << 0u << false << "editor";
    QTest::newRow("by instruction")
        << true << true << quint64(0x401000) << "" << disassembly << true << "disassembly";
    QTest::newRow("by instruction, all bits, no function")
        << true << true << allBits << "" << disassembly << true << "editor";
    QTest::newRow("by instruction, engine without view")
        << true << true << quint64(0x401000) << "f" << 0u << true << "editor";
    QTest::newRow("view, setting off")
        << true << true << quint64(0x401000) << "f" << disassembly << false << "editor";
    QTest::newRow("no file") << false << true << allBits << "" << 0u << false << "nowhere";
    QTest::newRow("no file, no debug info, all bits")
        << false << false << allBits << "" << 0u << false << "nowhere";
}

void tst_DebuggerLocation::gotoLocation()
{
    QFETCH(bool, hasFile);
    QFETCH(bool, debugInfo);
    QFETCH(quint64, address);
    QFETCH(QString, function);
    QFETCH(unsigned, capabilities);
    QFETCH(bool, byInstruction);
    QFETCH(QString, expected);

    const QString path = hasFile ? writeFile() : QString();
    LocationEngine engine;
    engine.setCapabilities(capabilities);
    // Global state, set before the jump because the choice is made inside gotoLocation();
    // cleanup() turns it off again.
    settingAction(OperateByInstruction)->setValue(byInstruction);
    Location location(path, 3, true);
    location.setHasDebugInfo(debugInfo);
    location.setAddress(address);
    location.setFunctionName(function);

    engine.gotoLocation(location);

    QCOMPARE(currentFile(), expected == "editor" ? path : QString());
    QCOMPARE(locationMarks(path).size(), expected == "editor" ? 1 : 0);
    QCOMPARE(engine.disassembled.size(), expected == "disassembly" ? 1 : 0);
    if (expected == "disassembly") {
        QCOMPARE(engine.disassembled.first().fileName(), path);
        QCOMPARE(engine.disassembled.first().address(), address);
    }
    if (expected == "editor") {
        auto editor = qobject_cast<TextEditor::BaseTextEditor *>(
            Core::EditorManager::currentEditor());
        QVERIFY(editor);
        QCOMPARE(editor->textCursor().blockNumber(), 2);
        QCOMPARE(locationMarks(path).first()->lineNumber(), 3);
    }
    // Compared in both directions, so the message must also stay away when a target was found.
    QCOMPARE(engine.messages.contains("7 CANNOT GO TO THIS LOCATION"), expected == "nowhere");
}

void tst_DebuggerLocation::openedByDebugger()
{
    LocationEngine engine;
    const QString fresh = writeFile();
    engine.gotoLocation(Location(fresh, 2, false));
    QVERIFY(Core::EditorManager::currentEditor());
    QCOMPARE(Core::EditorManager::currentEditor()->document()->property("OpenedByDebugger"),
             QVariant(true));
    QVERIFY(locationMarks(fresh).isEmpty());

    const QString userFile = writeFile();
    QVERIFY(Core::EditorManager::openEditor(userFile));
    engine.gotoLocation(Location(userFile, 2, true));
    QCOMPARE(currentFile(), userFile);
    // property() gives an invalid QVariant for a name that was never set, so this also rules out a
    // flag set to false.
    QVERIFY(!Core::EditorManager::currentEditor()->document()->property("OpenedByDebugger")
                 .isValid());
}

void tst_DebuggerLocation::unreadableFile()
{
    const QString path = m_dir.filePath("missing.txt");
    LocationEngine engine;
    // Sets a mark first, so that the last check has one to lose.
    engine.gotoLocation(Location(writeFile(), 2, true));
    bool boxShown = false;
    // Registered before the jump, because a modal dialog holds up the call until it is closed.
    TestLib::onNextModalDialog([&boxShown](QDialog *dialog) {
        boxShown = true;
        dialog->reject();
    });
    // Also a check: Qt Test fails the test if the announced message does not arrive.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"editor\""));
    engine.gotoLocation(Location(path, 2, true));
    QVERIFY(boxShown);
    // The old mark went with the reset; no new one without an editor.
    QVERIFY(!engine.hasLocationMarker());
}

void tst_DebuggerLocation::oneMark()
{
    const QString path = writeFile();
    auto engine = std::make_unique<LocationEngine>();
    engine->gotoLocation(Location(path, 2, true));
    engine->gotoLocation(Location(path, 4, true));
    QCOMPARE(locationMarks(path).size(), 1);
    QCOMPARE(locationMarks(path).first()->lineNumber(), 4);

    // A place without a marker still takes the old mark away.
    engine->gotoLocation(Location(path, 3, false));
    QVERIFY(locationMarks(path).isEmpty());

    // Puts a mark back, so that destroying the engine below has something to remove. The editor
    // stays open, which makes the empty list meaningful.
    engine->gotoLocation(Location(path, 5, true));
    QCOMPARE(locationMarks(path).size(), 1);
    engine.reset();
    QVERIFY(locationMarks(path).isEmpty());
}

void tst_DebuggerLocation::delayedReset()
{
    const QString path = writeFile();
    LocationEngine engine;
    engine.gotoLocation(Location(path, 2, true));
    // Watches the number of marks while timers fire, so the change from 1 to 0 can be tied to the
    // timer that caused it.
    TestLib::TimerFirings timers([&path] { return locationMarks(path).size(); });
    engine.scheduleResetLocation();
    // The event loop has not run since the call, so no timer can have fired yet.
    QCOMPARE(locationMarks(path).size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(locationMarks(path).isEmpty(), 2000);
    // Taken away by the engine's 80 ms single-shot timer, not at once.
    const QList<TestLib::TimerFirings::Firing> changes = timers.changes();
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().interval, 80);
    QVERIFY(changes.first().singleShot);
    QCOMPARE(changes.first().before.toInt(), 1);
}

void tst_DebuggerLocation::newLocationBeforeReset()
{
    const QString path = writeFile();
    LocationEngine engine;
    engine.gotoLocation(Location(path, 2, true));
    engine.scheduleResetLocation();
    engine.gotoLocation(Location(path, 3, true));
    QCOMPARE(locationMarks(path).size(), 1);
    // The pending reset must not take the new mark away.
    QTest::qWait(200);
    // 200 ms is past the 80 ms delay seen in delayedReset(), so a reset still pending would have
    // struck by now.
    QCOMPARE(locationMarks(path).size(), 1);
    QCOMPARE(locationMarks(path).first()->lineNumber(), 3);
}

void tst_DebuggerLocation::disassemblerReset()
{
    LocationEngine engine;
    Location location(0x401000);
    // Debug info is assumed by default. With the instruction setting off, clearing it is what
    // sends this address to the disassembly.
    location.setHasDebugInfo(false);
    engine.gotoLocation(location);
    QVERIFY(engine.lastAgent);
    QCOMPARE(engine.lastAgent->location().address(), quint64(0x401000));

    // A reset scheduled by the engine and overtaken by the next place keeps
    // the agent; every place is asked for again.
    engine.scheduleResetLocation();
    engine.gotoLocation(location);
    QCOMPARE(engine.lastAgent->location().address(), quint64(0x401000));
    QCOMPARE(engine.disassembled.size(), 2);
}

void tst_DebuggerLocation::markDrag()
{
    const QString path = writeFile();
    QVERIFY(Core::EditorManager::openEditor(path));
    auto engine = std::make_unique<LocationEngine>();
    // Turns null when the engine is destroyed, so the test can show that the mark does not keep it
    // alive.
    QPointer<LocationEngine> guard(engine.get());
    LocationMark mark(engine.get(), path, 2);
    QCOMPARE(mark.priority(), 2);
    QCOMPARE(mark.category(), Core::Id("Debugger.Mark.Location"));
    QVERIFY(!mark.icon().isNull());
    QVERIFY(!mark.isDraggable());

    engine->setCapabilities(CapJumpToLine);
    // The capability was set after the mark was made: the mark asks the engine each time rather
    // than remembering an answer.
    QVERIFY(mark.isDraggable());
    mark.dragToLine(4);
    QCOMPARE(engine->calls, QStringList("executeJumpToLine 4"));

    // Without a current text editor there is no context to jump to.
    Core::EditorManager::closeAllEditors(false);
    mark.dragToLine(3);
    QCOMPARE(engine->calls, QStringList("executeJumpToLine 4"));

    // An editor must be current again; otherwise the last drag would stop for want of a context
    // and not because the engine is gone.
    QVERIFY(Core::EditorManager::openEditor(path));
    engine.reset();
    QVERIFY(!guard);
    QVERIFY(!mark.engine());
    QVERIFY(!mark.isDraggable());
    mark.dragToLine(4); // must not touch the deleted engine
}

void tst_DebuggerLocation::markLosesBlock()
{
    const QString path = writeFile();
    LocationEngine engine;
    engine.gotoLocation(Location(path, 3, true));
    QCOMPARE(locationMarks(path).size(), 1);
    TextEditor::TextMark *mark = locationMarks(path).first();
    auto editor = qobject_cast<TextEditor::BaseTextEditor *>(Core::EditorManager::currentEditor());
    QVERIFY(editor);
    // Replacing the whole text destroys every block, the mark's with them.
    editor->textDocument()->document()->setPlainText("x\n");
    // Lines count from 1, so 0 stands for a mark without a line.
    QCOMPARE(mark->lineNumber(), 0);
}

// The test library starts the run instead of QTEST_MAIN, as the tests need a live editor manager
// and debugger settings. The test object lives on the stack until the run is over.
int main(int argc, char **argv)
{
    tst_DebuggerLocation test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_debuggerlocation.moc"

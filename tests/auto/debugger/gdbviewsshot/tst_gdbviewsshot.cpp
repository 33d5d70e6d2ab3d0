// What a user sees of the stack, threads, disassembly, memory, registers and
// modules under gdb, stopped in the deepest frame of the recursion program:
// the Stack view with its first 20 frames and the "<More>" row, the Threads
// view, the disassembly editor with the location arrow after Operate by
// Instruction, a memory editor at &counter with one byte typed over and kept
// by the program, the Registers view with a value changed by a step, and the
// Modules view. The pictures stay beside the test program for a person to
// look at.
#include <debugger/breakhandler.h>
#include <debugger/combinedpane.h>
#include <debugger/debuggeractions.h>
#include <debugger/debuggerdialogs.h>
#include <debugger/debuggerengine.h>
#include <debugger/debuggermainwindow.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerservices.h>
#include <debugger/logwindow.h>
#include <debugger/registerhandler.h>
#include <debugger/stackhandler.h>
#include <debugger/threadshandler.h>
#include <debugger/watchhandler.h>
#include <debugger/watchitem.h>

#include <bineditor/bineditorwidget.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <core/idocument.h>
#include <core/modemanager.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/textdocument.h>
#include <texteditor/textmark.h>
#include <utils/basetreeview.h>
#include <utils/savedaction.h>

#include <testlib/debuggerwindow.h>
#include <testlib/gdbsessionparameters.h>
#include <testlib/insidevortane.h>
#include <testlib/messageboxes.h>
#include <testlib/requiretool.h>

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;
using namespace ProjectExplorer;

namespace {

using TestLib::markedLine;
using TestLib::combinedLog;
using TestLib::commandAction;
using TestLib::grabMainWindow;

// deep.cpp: the deepest frame's "return counter;".
const int deepestLine = 12;
// counter is 0x11 before the 31 calls of recurse(30) count it up.
const int counterAtDeepest = 0x11 + 31;

QString watcherValue(DebuggerEngine *engine, const QString &expression)
{
    const WatchItem *item = engine->watchHandler()->findByIName(
        WatchHandler::watcherIName(expression.toLatin1()));
    return item ? item->value : QString();
}

// The current editor's document when it is the disassembly, with the
// location arrow on some line; null otherwise.
bool disassemblyWithArrowShown()
{
    auto editor = qobject_cast<TextEditor::BaseTextEditor *>(Core::EditorManager::currentEditor());
    if (!editor || !editor->document()->property("DisassemblerView").toBool())
        return false;
    for (TextEditor::TextMark *mark : editor->textDocument()->marks()) {
        if (mark->category() == Core::Id("Debugger.Mark.Location"))
            return true;
    }
    return false;
}

BinEditor::BinEditorWidget *currentBinEditor()
{
    Core::IEditor *editor = Core::EditorManager::currentEditor();
    return editor ? qobject_cast<BinEditor::BinEditorWidget *>(editor->widget()) : nullptr;
}

// The register row of that name, or an invalid index.
QModelIndex registerRow(DebuggerEngine *engine, const QByteArray &name)
{
    QAbstractItemModel *model = engine->registerModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (index.data(RegisterNameRole).toByteArray() == name)
            return index;
    }
    return QModelIndex();
}

} // namespace

class tst_GdbViewsShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void stackThreadsDisassemblyMemoryRegistersModules();

private:
    TestLib::SystemGdbKit m_kit;
};

void tst_GdbViewsShot::initTestCase()
{
    const QString gdb = TestLib::systemGdbForSession();
    VORTANE_REQUIRE_TOOL(!gdb.isEmpty(), "gdb");
    QVERIFY(dd);
    QVERIFY(m_kit.registerKit(gdb, "GdbViewsShot.Desktop"));
    QVERIFY(breakHandler());
    QVERIFY(breakHandler()->allBreakpoints().isEmpty());
}

void tst_GdbViewsShot::cleanupTestCase()
{
    if (Utils::SavedAction *byInstruction = settingAction(OperateByInstruction))
        byInstruction->setValue(false);
    m_kit.deregisterKit();
}

void tst_GdbViewsShot::stackThreadsDisassemblyMemoryRegistersModules()
{
    const QString source = QLatin1String(VORTANE_GDB_DEEP_SOURCE);
    BreakHandler *handler = breakHandler();
    BreakpointParameters deepest(BreakpointByFileAndLine);
    deepest.fileName = source;
    deepest.lineNumber = deepestLine;
    handler->appendBreakpoint(deepest);
    QCOMPARE(handler->allBreakpoints().size(), 1);
    QCOMPARE(settingAction(MaximalStackDepth)->value().toInt(), 20);

    Core::ModeManager::activateMode(Core::Id("Mode.Debug"));
    QTRY_VERIFY_WITH_TIMEOUT(dd->m_mainWindow && dd->m_mainWindow->isVisible(), 5000);

    // Start and Debug External Application, without Break at main.
    StartApplicationParameters parameters;
    parameters.kitId = m_kit.kit()->id();
    parameters.localExecutable = QLatin1String(VORTANE_GDB_DEEP);
    parameters.breakAtMain = false;
    DebuggerEngine *engine = TestLib::startExternalApplication(this, parameters);
    QVERIFY(engine);
    QSignalSpy finished(engine->runControl(), &RunControl::finished);

    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(markedLine(source), deepestLine, 10000);

    // Stack: 32 frames in all, the first 20 shown and the "<More>" row.
    QVERIFY(TestLib::showDebuggerDock(QLatin1String("Debugger.Docks.Stack")));
    QTRY_VERIFY(dd->m_stackView && dd->m_stackView->isVisible());
    StackHandler *stack = engine->stackHandler();
    QTRY_COMPARE_WITH_TIMEOUT(stack->stackSize(), 20, 10000);
    QVERIFY(stack->canExpand());
    QAbstractItemModel *stackModel = dd->m_stackView->model();
    QCOMPARE(stackModel->rowCount(), 21);
    QCOMPARE(stackModel->index(20, StackHandler::FunctionColumn).data().toString(),
             QLatin1String("<More>"));
    QCOMPARE(stack->frameAt(0).function.section(QLatin1Char('('), 0, 0),
             QLatin1String("recurse"));
    QCOMPARE(stack->frameAt(0).line, deepestLine);
    QVERIFY(grabMainWindow("gdbviews_stack.png"));

    // Threads: the one thread the program has.
    QVERIFY(TestLib::showDebuggerDock(QLatin1String("Debugger.Docks.Threads")));
    QTRY_VERIFY(dd->m_threadsView && dd->m_threadsView->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(engine->threadsHandler()->threadCount() >= 1, 10000);
    QVERIFY(grabMainWindow("gdbviews_threads.png"));

    // Operate by Instruction: the disassembly around the pc, with the arrow.
    Utils::SavedAction *byInstruction = settingAction(OperateByInstruction);
    QVERIFY(byInstruction);
    QTRY_VERIFY(byInstruction->isEnabled());
    byInstruction->trigger();
    QVERIFY(byInstruction->isChecked());
    QTRY_VERIFY_WITH_TIMEOUT(disassemblyWithArrowShown(), 15000);
    QVERIFY(grabMainWindow("gdbviews_disassembly.png"));

    // A memory editor at &counter, as the Locals view's "Open Memory Editor
    // at Object's Address" asks for one.
    engine->watchHandler()->addWatcher(QLatin1String("&counter"));
    const QRegularExpression hexAddress(QLatin1String("0x[0-9a-f]+"));
    QTRY_VERIFY_WITH_TIMEOUT(hexAddress.match(watcherValue(engine, "&counter")).hasMatch(),
                             10000);
    bool ok = false;
    const quint64 counterAddress =
        hexAddress.match(watcherValue(engine, "&counter")).captured(0).toULongLong(&ok, 16);
    QVERIFY(ok && counterAddress);
    MemoryViewSetupData data;
    data.startAddress = counterAddress;
    data.title = QString::fromLatin1("Memory at Object's Address \"&counter\" (0x%1)")
                     .arg(counterAddress, 0, 16);
    engine->openMemoryView(data);
    BinEditor::BinEditorWidget *memory = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((memory = currentBinEditor()) != nullptr, 10000);
    QCOMPARE(memory->baseAddress() + quint64(memory->cursorPosition()), counterAddress);
    const int offset = memory->cursorPosition();
    QTRY_COMPARE_WITH_TIMEOUT(int(uchar(memory->byteAt(offset))), counterAtDeepest, 10000);

    // 0x30 becomes 0x7f as the user types it into the hex column.
    memory->setFocus();
    QVERIFY(memory->isHexColumnActive());
    QTest::keyClicks(memory, QLatin1String("7f"));
    QCOMPARE(int(uchar(memory->byteAt(offset))), 0x7f);
    QTRY_VERIFY_WITH_TIMEOUT(combinedLog().contains(QLatin1String("-data-write-memory")), 10000);
    // Asked after the write, so gdb answers from the program's memory.
    engine->watchHandler()->addWatcher(QLatin1String("counter"));
    QTRY_COMPARE_WITH_TIMEOUT(watcherValue(engine, "counter"), QLatin1String("127"), 10000);
    QVERIFY(grabMainWindow("gdbviews_memory.png"));

    // Registers, then a step by instruction: what changed is marked.
    QVERIFY(TestLib::showDebuggerDock(QLatin1String("Debugger.Docks.Register")));
    QTRY_VERIFY(dd->m_registerView && dd->m_registerView->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(registerRow(engine, "rip").isValid(), 10000);
    QVERIFY(registerRow(engine, "rsp").isValid());
    QAction *next = commandAction("Debugger.NextLine");
    QVERIFY(next);
    QTRY_VERIFY(next->isEnabled());
    const QString ripBefore = registerRow(engine, "rip").sibling(
        registerRow(engine, "rip").row(), 1).data().toString();
    next->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(registerRow(engine, "rip").sibling(
                                 registerRow(engine, "rip").row(), 1).data().toString()
                                 != ripBefore, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(registerRow(engine, "rip").data(RegisterChangedRole).toBool(),
                             5000);
    QTRY_VERIFY_WITH_TIMEOUT(disassemblyWithArrowShown(), 10000);
    QVERIFY(grabMainWindow("gdbviews_registers.png"));

    // Modules: the program and the libraries it runs with.
    QVERIFY(TestLib::showDebuggerDock(QLatin1String("Debugger.Docks.Modules")));
    QTRY_VERIFY(dd->m_modulesView && dd->m_modulesView->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(dd->m_modulesView->model()->rowCount() > 1, 10000);
    QVERIFY(grabMainWindow("gdbviews_modules.png"));

    byInstruction->trigger();
    QVERIFY(!byInstruction->isChecked());
    QAction *continueAction = commandAction("Debugger.Continue");
    QVERIFY(continueAction);
    QTRY_VERIFY(continueAction->isEnabled());
    continueAction->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
    const QStringList boxes = TestLib::visibleBoxTexts();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
}

int main(int argc, char **argv)
{
    tst_GdbViewsShot test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_gdbviewsshot.moc"

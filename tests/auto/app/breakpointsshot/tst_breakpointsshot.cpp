// What a user sees of a breakpoint set in the margin once a debugger ran to
// it: the mark, the Breakpoints row with the engine's place, and the rows of
// the Threads and Modules views, all in the Debug mode.
#include <testlib/gdbtestengine.h>
#include <testlib/insidevortane.h>
#include <testlib/requiretool.h>

#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <core/modemanager.h>
#include <debugger/breakhandler.h>
#include <debugger/breakpointmarker.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerservices.h>
#include <debugger/moduleshandler.h>
#include <debugger/threadshandler.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/texteditorwidget.h>
#include <utils/basetreeview.h>

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

// Resolves a bare file name against the folder of the running test program, so "breakpoints.png"
// lands next to the binary whatever the working directory is.
QString shotPath(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(name);
}

// The engine's lists from gdb's own replies.
void fillThreadsAndModules(TestLib::GdbTestEngine *engine, bool *done)
{
    // Each command returns its result through a callback, so nothing is filled in yet when this
    // function returns. The done flag is set in the second reply alone, which counts on gdb
    // answering commands in the order they were sent. The caller has to keep both engine and done
    // alive until then.
    engine->send("-thread-info", [engine](const DebuggerResponse &response) {
        for (const GdbMi &thread : response.data["threads"].children()) {
            ThreadData data;
            data.id = ThreadId(thread["id"].toInt());
            data.targetId = QString::fromUtf8(thread["target-id"].data());
            data.name = QString::fromUtf8(thread["name"].data());
            data.state = QString::fromUtf8(thread["state"].data());
            data.function = QString::fromUtf8(thread["frame"]["func"].data());
            data.fileName = QString::fromUtf8(thread["frame"]["fullname"].data());
            data.lineNumber = thread["frame"]["line"].toInt();
            data.address = thread["frame"]["addr"].toAddress();
            engine->threadsHandler()->updateThread(data);
        }
    });
    engine->send("-file-list-shared-libraries", [engine, done](const DebuggerResponse &response) {
        for (const GdbMi &library : response.data["shared-libraries"].children()) {
            Module module;
            module.modulePath = QString::fromUtf8(library["target-name"].data());
            // The module's name is the last part of its path: "/lib/libc.so.6" gives "libc.so.6".
            module.moduleName = QFileInfo(module.modulePath).fileName();
            const GdbMi &ranges = library["ranges"];
            // A library can come without address ranges; its start and end then keep the defaults
            // of Module. With several ranges only the first one is used.
            if (ranges.childCount() > 0) {
                module.startAddress = ranges.childAt(0)["from"].toAddress();
                module.endAddress = ranges.childAt(0)["to"].toAddress();
            }
            engine->modulesHandler()->updateModule(module);
        }
        *done = true;
    });
}

} // namespace

class tst_BreakpointsShot : public QObject
{
    Q_OBJECT

private slots:
    void marginBreakpointAfterARun();
};

// Follows one breakpoint through its life: set with no engine around, inserted into a running one,
// hit, and released again when the debugger quits. The order matters, since each wait sets up the
// state that the next step builds on.
void tst_BreakpointsShot::marginBreakpointAfterARun()
{
    const QString gdb = QStandardPaths::findExecutable(QLatin1String("gdb"));
    VORTANE_REQUIRE_TOOL(!gdb.isEmpty(), "gdb");
    BreakHandler *handler = breakHandler();
    QVERIFY(handler);
    // Starts from an empty list, as the row count of 1 and the fixed row 0 below depend on it.
    handler->clear();

    // The margin of line 8, the first line of f(int).
    const QString source = QLatin1String(VORTANE_GDBFIXTURE_SOURCE);
    QVERIFY(Core::EditorManager::openEditor(source));
    TextEditor::BaseTextEditor *editor = TextEditor::BaseTextEditor::currentTextEditor();
    QVERIFY(editor);
    dd->onMarginClicked(editor->editorWidget(), 8, TextEditor::PlainMarkRequest);
    QCOMPARE(handler->rowCount(), 1);
    const Breakpoint bp = handler->allBreakpoints().first();
    QVERIFY(bp.item()->marker());
    QCOMPARE(bp.item()->marker()->lineNumber(), 8);

    DebuggerRunParameters rp;
    rp.startMode = StartExternalProgram;
    rp.executable = QLatin1String(VORTANE_GDBFIXTURE);
    rp.displayName = QLatin1String("fixture");
    auto engine = new TestLib::GdbTestEngine(rp, gdb);
    // A stop at main comes first. It holds the program while the margin's breakpoint is handed
    // over to gdb.
    engine->breakpoints << QLatin1String("main");
    engine->handlesBreakpoints = true;
    std::unique_ptr<DebuggerRunControl> runControl(new DebuggerRunControl(nullptr, engine));
    runControl->start();
    // Spins the event loop for up to 15 seconds, because the engine reaches the stop through
    // events and not within start().
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 15000);
    // The stop at main synchronises nothing by itself: any change does.
    handler->scheduleSync();
    QTRY_COMPARE_WITH_TIMEOUT(bp.state(), BreakpointInserted, 10000);
    engine->continueInferior();
    QTRY_COMPARE_WITH_TIMEOUT(engine->stops.size(), 2, 10000);
    bool filled = false;
    fillThreadsAndModules(engine, &filled);
    QTRY_VERIFY_WITH_TIMEOUT(filled, 10000);

    // Column 3 of the row holds the line and column 2 the file.
    QCOMPARE(handler->index(0, 3).data().toInt(), 8);
    QVERIFY(handler->index(0, 2).data().toString().endsWith("gdbfixture.cpp"));
    QVERIFY(bp.item()->marker());
    QCOMPARE(bp.item()->marker()->lineNumber(), 8);
    // The number of threads and libraries depends on the system, so at least one of each is
    // enough.
    QVERIFY(engine->threadsModel()->rowCount() >= 1);
    QVERIFY(engine->modulesModel()->rowCount() >= 1);

    Core::ModeManager::activateMode(Core::Id("Mode.Debug"));
    // The stop opened the engine's copy of the file; the mark is in ours.
    Core::EditorManager::activateEditor(editor);
    QWidget *window = Core::ICore::mainWindow();
    window->resize(1400, 900);
    // Gives the event loop time for the new size and mode to be laid out and painted before the
    // grab.
    QTest::qWait(200);
    QVERIFY(window->grab().save(shotPath("breakpoints.png")));
    // The Threads and Modules views share the dock area: each on its own.
    QVERIFY(dd->m_threadsView && dd->m_modulesView);
    for (Utils::BaseTreeView *view : {dd->m_threadsView, dd->m_modulesView}) {
        // Hidden docks keep whatever size their layout gave them last.
        view->setMinimumSize(900, 200);
        view->resize(900, 200);
        // A view still tied to another model would give a picture that says nothing about this
        // engine.
        QCOMPARE(view->model(), view == dd->m_threadsView ? engine->threadsModel()
                                                          : engine->modulesModel());
    }
    QVERIFY(dd->m_threadsView->grab().save(shotPath("breakpoints_threads.png")));
    QVERIFY(dd->m_modulesView->grab().save(shotPath("breakpoints_modules.png")));
    qInfo().noquote() << "Pictures:" << shotPath("breakpoints.png")
                      << shotPath("breakpoints_threads.png") << shotPath("breakpoints_modules.png");

    // The spy has to exist before the debugger is told to quit, or it could miss the signal.
    QSignalSpy finished(runControl.get(), &ProjectExplorer::RunControl::finished);
    engine->quitDebugger();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    // The breakpoint stays for the next run, back on the user's line.
    QCOMPARE(bp.state(), BreakpointNew);
    QCOMPARE(bp.item()->marker()->lineNumber(), 8);
    // The engine pointer is not used from here on. The run control goes first, then the editors,
    // and the breakpoint is cleared last so that none is left behind.
    runControl.reset();
    Core::EditorManager::closeAllEditors(false);
    handler->clear();
}

int main(int argc, char **argv)
{
    tst_BreakpointsShot test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_breakpointsshot.moc"

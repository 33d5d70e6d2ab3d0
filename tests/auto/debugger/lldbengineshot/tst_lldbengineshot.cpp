// What a user sees of a session under each LLDB engine: a kit whose
// debugger is lldb, FORCE_LLDBENGINE 1 (bridge) or 2 (command line), Start and Debug External Application
// on the basic test program with a breakpoint in `sum`, the program stopped
// there with Stack and Locals filled. The picture stays beside the test
// program for a person to look at.
#include <debugger/breakhandler.h>
#include <debugger/debuggerdialogs.h>
#include <debugger/debuggerengine.h>
#include <debugger/debuggeritemmanager.h>
#include <debugger/debuggerkitinformation.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerservices.h>
#include <debugger/lldb/lldbengine.h>
#include <debugger/lldb/lldbengineselection.h>
#include <debugger/stackhandler.h>
#include <debugger/watchhandler.h>
#include <debugger/watchitem.h>

#include <testlib/debuggerwindow.h>
#include <testlib/gdbsessionparameters.h>
#include <testlib/insidevortane.h>
#include <testlib/messageboxes.h>
#include <testlib/requiretool.h>

#include <utils/basetreeview.h>

#include <QAbstractItemModel>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using namespace Debugger;
using namespace Debugger::Internal;
using namespace ProjectExplorer;

// Runs the same debugging session once per LLDB engine, from the start dialog's parameters to the
// end of the program. The kit is registered once for all rows; each row then sets
// FORCE_LLDBENGINE, which must happen before the engine is created. At the stop, the test waits
// until the editor mark, the stack and the locals are filled, and only then takes the picture.
// Afterwards it removes the breakpoint, lets the program finish and checks that no message box is
// left.
class tst_LldbEngineShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void stoppedWithStackAndLocals_data();
    void stoppedWithStackAndLocals();

private:
    // Registered in initTestCase and deregistered in cleanupTestCase, so both rows share it.
    TestLib::SystemGdbKit m_kit;
};

void tst_LldbEngineShot::initTestCase()
{
    const QString lldb = QStandardPaths::findExecutable(QLatin1String("lldb"));
    VORTANE_REQUIRE_TOOL(!lldb.isEmpty(), "lldb");
    VORTANE_REQUIRE_TOOL(!lldbPythonPath(lldb).isEmpty(), "python3-lldb-14");
    QFile bridge(QLatin1String(":/debugger/python/lldbbridge.py"));
    QVERIFY(bridge.open(QIODevice::ReadOnly));
    if (!bridge.readAll().contains("class Dumper"))
        QSKIP("this build's lldbbridge.py has no bridge yet");
    // The test reads the main window and the locals view through this pointer, so nothing below
    // works without it.
    QVERIFY(dd);

    // The user's kit, its debugger then made an LLDB one.
    QVERIFY(m_kit.registerKit(lldb, "LldbEngineShot.Desktop"));
    const DebuggerItem *registered = DebuggerKitInformation::debugger(m_kit.kit());
    QVERIFY(registered);
    // The kit hands out a const item, so a copy is changed and stored back. The comparison at the
    // end reads the type through the kit again, which shows that the change reached it.
    DebuggerItem item = *registered;
    item.setEngineType(LldbEngineType);
    item.setUnexpandedDisplayName(QLatin1String("System LLDB"));
    DebuggerItemManager::updateOrAddDebugger(item);
    QCOMPARE(DebuggerKitInformation::engineType(m_kit.kit()), LldbEngineType);
}

void tst_LldbEngineShot::cleanupTestCase()
{
    // Needed when a row failed before it removed its own breakpoint.
    for (const Breakpoint &bp : breakHandler()->allBreakpoints())
        bp.removeBreakpoint();
    m_kit.deregisterKit();
    qunsetenv("FORCE_LLDBENGINE");
}

void tst_LldbEngineShot::stoppedWithStackAndLocals_data()
{
    QTest::addColumn<QByteArray>("force");
    QTest::addColumn<QString>("engineName");
    QTest::addColumn<QString>("picture");
    // The columns are the value of the variable, the object name of the engine it must lead to,
    // and the file name of the picture.
    QTest::newRow("bridge") << QByteArray("1") << "LldbEngine" << "lldbbridgestop.png";
    QTest::newRow("command line") << QByteArray("2") << "LldbEngine2" << "lldbclistop.png";
}

void tst_LldbEngineShot::stoppedWithStackAndLocals()
{
    QFETCH(QByteArray, force);
    QFETCH(QString, engineName);
    QFETCH(QString, picture);
    // Each row overwrites the value of the row before; cleanupTestCase unsets it at the end.
    qputenv("FORCE_LLDBENGINE", force);

    const QString source = QLatin1String(VORTANE_GDB_BASIC_SOURCE);
    BreakpointParameters params(BreakpointByFileAndLine);
    params.fileName = source;
    params.lineNumber = 15;
    breakHandler()->appendBreakpoint(params);

    StartApplicationParameters parameters;
    parameters.kitId = m_kit.kit()->id();
    parameters.localExecutable = QLatin1String(VORTANE_GDB_BASIC);
    parameters.processArgs = QLatin1String("3");
    DebuggerEngine *engine = TestLib::startExternalApplication(this, parameters);
    QVERIFY(engine);
    // Shows that the variable took effect; otherwise both rows could test the same engine
    // unnoticed.
    QCOMPARE(engine->objectName(), engineName);

    DebuggerRunControl *runControl = engine->runControl();
    // The spy counts only signals sent after its creation, so it is set up well before the program
    // is allowed to finish.
    QSignalSpy finished(runControl, &RunControl::finished);
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 15000);
    // The engine's state alone doesn't show that the editor has followed; the mark must be on the
    // line of the breakpoint.
    QTRY_COMPARE_WITH_TIMEOUT(TestLib::markedLine(source), 15, 5000);

    QTRY_VERIFY_WITH_TIMEOUT(dd->m_mainWindow && dd->m_mainWindow->isVisible(), 5000);
    QVERIFY(TestLib::showDebuggerDock(QLatin1String("Debugger.Docks.Stack")));
    QVERIFY(TestLib::showDebuggerDock(QLatin1String("Debugger.Docks.LocalsAndWatchers")));
    // The stack of the stop, not of one before it.
    QTRY_VERIFY_WITH_TIMEOUT(engine->stackHandler()->stackSize() >= 2
                                 && engine->stackHandler()->frameAt(0).function.contains(
                                     QLatin1String("sum")),
                             10000);
    // The item must exist before its value is read, as findByIName gives null for an unknown name.
    QTRY_VERIFY_WITH_TIMEOUT(engine->watchHandler()->findByIName("local.i"), 10000);
    QCOMPARE(engine->watchHandler()->findByIName("local.i")->value, QLatin1String("0"));
    // The view shows the model's rows once its update timer has run.
    QTRY_VERIFY(dd->m_localsView && dd->m_localsView->isVisible());
    QAbstractItemModel *locals = dd->m_localsView->model();
    // A top-level row is not enough: the first one must have children before there is anything to
    // see in the picture.
    QTRY_VERIFY_WITH_TIMEOUT(locals->rowCount() > 0 && locals->rowCount(locals->index(0, 0)) > 0,
                             10000);
    // Taken while the program is still stopped; once it continues, the views no longer show this
    // stop.
    QVERIFY(TestLib::grabMainWindow(picture));

    // Gone from LLDB before the program goes on, or it stops there again.
    for (const Breakpoint &bp : breakHandler()->allBreakpoints())
        bp.removeBreakpoint();
    // Removal may need an answer from LLDB, so the handler's list is watched until it is empty.
    QTRY_VERIFY_WITH_TIMEOUT(breakHandler()->allBreakpoints().isEmpty(), 10000);
    engine->continueInferior();
    QTRY_VERIFY2_WITH_TIMEOUT(finished.count() == 1,
                              qPrintable(TestLib::combinedLog().right(3000)), 15000);
    const QStringList boxes = TestLib::visibleBoxTexts();
    // A box still open at the end would mean the user was shown a message; its text becomes the
    // failure message.
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
}

int main(int argc, char **argv)
{
    tst_LldbEngineShot test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_lldbengineshot.moc"

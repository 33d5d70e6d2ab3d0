// What a user sees of a gdb session: Debug > Start Debugging > Start and
// Debug External Application on the basic test program with "Break at main",
// the program stopped at main with the location mark, the Debugger Log with
// the commands, F10 moving the mark. The pictures stay beside the test
// program for a person to look at.
#include <debugger/combinedpane.h>
#include <debugger/debuggerdialogs.h>
#include <debugger/debuggerengine.h>
#include <debugger/debuggermainwindow.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerservices.h>
#include <debugger/logwindow.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/idocument.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/textdocument.h>
#include <texteditor/textmark.h>

#include <testlib/debuggerwindow.h>
#include <testlib/gdbsessionparameters.h>
#include <testlib/insidevortane.h>
#include <testlib/messageboxes.h>
#include <testlib/requiretool.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace Debugger;
using namespace Debugger::Internal;
using namespace ProjectExplorer;

namespace {

using TestLib::markedLine;
using TestLib::combinedLog;
using TestLib::commandAction;
using TestLib::grabMainWindow;
using TestLib::shotPath;

} // namespace

class tst_GdbEngineShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void stoppedAtMain();

private:
    TestLib::SystemGdbKit m_kit;
};

void tst_GdbEngineShot::initTestCase()
{
    const QString gdb = TestLib::systemGdbForSession();
    VORTANE_REQUIRE_TOOL(!gdb.isEmpty(), "gdb");
    QVERIFY(dd);

    // The user's kit: the host compiler and the system's gdb.
    QVERIFY(m_kit.registerKit(gdb, "GdbEngineShot.Desktop"));
}

void tst_GdbEngineShot::cleanupTestCase()
{
    m_kit.deregisterKit();
}

void tst_GdbEngineShot::stoppedAtMain()
{
    const QString source = QLatin1String(VORTANE_GDB_BASIC_SOURCE);

    // The start dialog as the user fills it in.
    StartApplicationParameters parameters;
    parameters.kitId = m_kit.kit()->id();
    parameters.localExecutable = QLatin1String(VORTANE_GDB_BASIC);
    parameters.processArgs = QLatin1String("3");
    parameters.breakAtMain = true;
    bool dialogShot = false;
    const auto takeShot = [&dialogShot](QDialog *dialog) {
        dialogShot = dialog->grab().save(shotPath("gdbstartdialog.png"));
    };
    DebuggerEngine *engine = TestLib::startExternalApplication(this, parameters, takeShot);
    QVERIFY(engine);
    QVERIFY(dialogShot);

    DebuggerRunControl *runControl = engine->runControl();
    QSignalSpy finished(runControl, &RunControl::finished);
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(markedLine(source), 21, 5000);

    QTRY_VERIFY_WITH_TIMEOUT(dd->m_mainWindow && dd->m_mainWindow->isVisible(), 5000);
    QVERIFY(TestLib::showDebuggerDock(QLatin1String("Debugger.Docks.Output")));
    QTRY_VERIFY_WITH_TIMEOUT(combinedLog().contains(QLatin1String("-exec-run")), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(combinedLog().contains(QLatin1String("ENGINE SUCCESSFULLY STARTED")),
                             5000);

    QVERIFY(grabMainWindow("gdbstopatmain.png"));

    // F10, as the user presses it.
    QAction *next = commandAction("Debugger.NextLine");
    QVERIFY(next);
    QTRY_VERIFY(next->isEnabled());
    QCOMPARE(next->shortcut(), QKeySequence(QLatin1String("F10")));
    next->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(markedLine(source), 22, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(combinedLog().contains(QLatin1String("-exec-next")), 5000);
    QVERIFY(grabMainWindow("gdbstepover.png"));

    QAction *continueAction = commandAction("Debugger.Continue");
    QVERIFY(continueAction && continueAction->isEnabled());
    continueAction->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(
        combinedLog().contains(QLatin1String("Application exited with exit code 3")), 5000);
    const QStringList boxes = TestLib::visibleBoxTexts();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
}

int main(int argc, char **argv)
{
    tst_GdbEngineShot test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_gdbengineshot.moc"

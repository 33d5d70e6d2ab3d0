// What a user sees of a gdb session: Debug > Start Debugging > Start and
// Debug External Application on the basic test program with "Break at main",
// the program stopped at main with the location mark, the Debugger Log with
// the commands, F10 moving the mark. The pictures stay beside the test
// program for a person to look at.
#include <debugger/combinedpane.h>
#include <debugger/debuggerdialogs.h>
#include <debugger/debuggerengine.h>
#include <debugger/debuggeritem.h>
#include <debugger/debuggeritemmanager.h>
#include <debugger/debuggerkitinformation.h>
#include <debugger/debuggermainwindow.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerservices.h>
#include <debugger/logwindow.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <core/idocument.h>
#include <projectexplorer/devicekitinformation.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/toolchainmanager.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/textdocument.h>
#include <texteditor/textmark.h>

#include <testlib/debuggerwindow.h>
#include <testlib/gdbsessionparameters.h>
#include <testlib/insidevortane.h>
#include <testlib/kitenvironment.h>
#include <testlib/requiretool.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

using namespace Debugger;
using namespace Debugger::Internal;
using namespace ProjectExplorer;

namespace {

using TestLib::markedLine;
using TestLib::combinedLog;
using TestLib::commandAction;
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
    Kit *m_kit = nullptr;
    TestLib::TestToolChain *m_toolChain = nullptr;
};

void tst_GdbEngineShot::initTestCase()
{
    const QString gdb = QStandardPaths::findExecutable(QLatin1String("gdb"));
    VORTANE_REQUIRE_TOOL(!gdb.isEmpty(), "gdb");
    qunsetenv("DEBUGINFOD_URLS");
    qunsetenv("ORB_DEBUGGER_PATH");
    QVERIFY(dd);

    // The user's kit: the host compiler and the system's gdb.
    m_kit = TestLib::registerSystemGdbKit(gdb, "GdbEngineShot.Desktop", &m_toolChain);
    QVERIFY(m_kit);
}

void tst_GdbEngineShot::cleanupTestCase()
{
    if (m_kit)
        KitManager::deregisterKit(m_kit);
    if (m_toolChain)
        ToolChainManager::deregisterToolChain(m_toolChain);
}

void tst_GdbEngineShot::stoppedAtMain()
{
    const QString source = QLatin1String(VORTANE_GDB_BASIC_SOURCE);
    QAction *startAction = commandAction("Debugger.StartAndDebugApplication");
    QVERIFY(startAction);

    // The start dialog as the user fills it in.
    bool dialogShot = false;
    bool accepted = false;
    QTimer watcher;
    watcher.setInterval(10);
    connect(&watcher, &QTimer::timeout, this, [&] {
        auto dialog = qobject_cast<StartApplicationDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        watcher.stop();
        StartApplicationParameters parameters;
        parameters.kitId = m_kit->id();
        parameters.localExecutable = QLatin1String(VORTANE_GDB_BASIC);
        parameters.processArgs = QLatin1String("3");
        parameters.breakAtMain = true;
        dialog->setParameters(parameters);
        dialogShot = dialog->grab().save(shotPath("gdbstartdialog.png"));
        accepted = true;
        dialog->accept();
    });
    watcher.start();
    startAction->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(accepted, 10000);
    QVERIFY(dialogShot);

    QTRY_VERIFY_WITH_TIMEOUT(currentEngine() && currentEngine()->runControl(), 10000);
    DebuggerEngine *engine = currentEngine();
    DebuggerRunControl *runControl = engine->runControl();
    QSignalSpy finished(runControl, &RunControl::finished);
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(markedLine(source), 21, 5000);

    QTRY_VERIFY_WITH_TIMEOUT(dd->m_mainWindow && dd->m_mainWindow->isVisible(), 5000);
    QDockWidget *log = TestLib::debuggerDock(QLatin1String("Debugger.Docks.Output"));
    QVERIFY(log);
    if (!log->isVisible())
        log->toggleViewAction()->trigger();
    QTRY_VERIFY(log->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(combinedLog().contains(QLatin1String("-exec-run")), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(combinedLog().contains(QLatin1String("ENGINE SUCCESSFULLY STARTED")),
                             5000);

    QWidget *window = Core::ICore::mainWindow();
    window->resize(1280, 800);
    QTest::qWait(100); // one layout pass for the picture; nothing waits on it
    QVERIFY(window->grab().save(shotPath("gdbstopatmain.png")));
    qInfo().noquote() << "Stopped at main:" << shotPath("gdbstopatmain.png");

    // F10, as the user presses it.
    QAction *next = commandAction("Debugger.NextLine");
    QVERIFY(next);
    QTRY_VERIFY(next->isEnabled());
    QCOMPARE(next->shortcut(), QKeySequence(QLatin1String("F10")));
    next->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(markedLine(source), 22, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(combinedLog().contains(QLatin1String("-exec-next")), 5000);
    QTest::qWait(100);
    QVERIFY(window->grab().save(shotPath("gdbstepover.png")));
    qInfo().noquote() << "After F10:" << shotPath("gdbstepover.png");

    QAction *continueAction = commandAction("Debugger.Continue");
    QVERIFY(continueAction && continueAction->isEnabled());
    continueAction->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(
        combinedLog().contains(QLatin1String("Application exited with exit code 3")), 5000);
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto box = qobject_cast<QMessageBox *>(widget);
        QVERIFY2(!box || !box->isVisible(), qPrintable(box ? box->text() : QString()));
    }
}

int main(int argc, char **argv)
{
    tst_GdbEngineShot test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_gdbengineshot.moc"

/*
 * Starts the program with "-debug 55" in its arguments and looks at it twice: in the callback,
 * where the run must be scheduled but not started, and after the event loop has ended, when the
 * pid must have been recorded once. The callback stores its findings in locals, and the checks
 * follow after the program has returned.
 */
#include "recordedattaches.h"

#include <debugger/debuggeritem.h>
#include <debugger/debuggeritemmanager.h>
#include <debugger/debuggerkitinformation.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/debuggerruncontrol.h>

#include <projectexplorer/kit.h>
#include <projectexplorer/kitmanager.h>

#include <testlib/modalbox.h>
#include <testlib/runvortane.h>

#include <QApplication>
#include <QDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Debugger;
using namespace Debugger::Internal;
using namespace ProjectExplorer;

// A whole start with "-debug": the options are read once the kits are
// loaded, and their run starts from the event loop, once.
class tst_DebuggerCommandLineStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void debugOptionOfTheStart();

private:
    QTemporaryDir m_root;
};

void tst_DebuggerCommandLineStart::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_DebuggerCommandLineStart::debugOptionOfTheStart()
{
    bool kitsWereLoaded = false;
    int scheduledBeforeLoop = -1;
    QList<qint64> attached;
    const int exitCode = TestLib::runVortaneWith(
        "tst_debuggercommandlinestart",
        {"-settingspath", m_root.filePath("settings"), "-debug", "55"}, [&] {
            kitsWereLoaded = KitManager::isLoaded();
            // -1 stands for a missing plugin object and fails the later comparison with 1.
            scheduledBeforeLoop = dd ? dd->m_scheduledStarts.size() : -1;
            // Must be in place before the event loop starts the scheduled run.
            recordAttaches(&attached);
            TestLib::onNextModalDialog([](QDialog *dialog) { dialog->reject(); });
            // Leaves 200 ms in which a wrongly repeated run would still be recorded.
            TestLib::afterStartUp(200, [] { QCoreApplication::exit(0); });
            // The time limit; its exit code 2 fails the test.
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });
    setEngineCreator({});
    QCOMPARE(exitCode, 0);
    QVERIFY(kitsWereLoaded);
    QCOMPARE(scheduledBeforeLoop, 1);
    QCOMPARE(attached, QList<qint64>{55});
}

QTEST_APPLESS_MAIN(tst_DebuggerCommandLineStart)

#include "tst_debuggercommandlinestart.moc"

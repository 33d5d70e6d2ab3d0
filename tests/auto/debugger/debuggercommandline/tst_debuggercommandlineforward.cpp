/*
 * Runs the program inside this process, lets it start this same executable as a second process
 * with "-client -debug" and a pid, and checks that the pid was recorded here once. main() chooses
 * the role by an environment variable set just for the second process. The nested lambdas follow
 * the order of events: install the recorder, start the second process once start-up is over, and
 * leave the event loop after it has finished.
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
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;
using namespace ProjectExplorer;

namespace {

// Set for the second start: this program then is the whole program, which
// forwards its command line to the first and ends.
const char secondStartVariable[] = "TST_DEBUGGERCOMMANDLINEFORWARD_SECOND";

} // namespace

// "vortane -client -debug <pid>" while an instance runs: the first instance
// attaches once, the second start ends with 0.
class tst_DebuggerCommandLineForward : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void secondStartForwardsDebug();

private:
    QTemporaryDir m_root;
    // Supplies the pid of a live process other than the program itself.
    QProcess m_sleep;
};

void tst_DebuggerCommandLineForward::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
    // 300 seconds outlast the 60 second limit of the test.
    m_sleep.start("sleep", {"300"});
    QVERIFY(m_sleep.waitForStarted());
}

void tst_DebuggerCommandLineForward::cleanupTestCase()
{
    m_sleep.kill();
    m_sleep.waitForFinished();
}

void tst_DebuggerCommandLineForward::secondStartForwardsDebug()
{
    const QString pid = QString::number(m_sleep.processId());
    const QString settings = m_root.filePath("settings");
    // The lambdas below refer to these locals, which therefore have to outlive runVortaneWith().
    QList<qint64> attached;
    int secondExitCode = -1;
    QString secondOutput;
    auto second = std::make_unique<QProcess>();
    const int exitCode = TestLib::runVortaneWith(
        "tst_debuggercommandlineforward", {"-settingspath", settings}, [&] {
            recordAttaches(&attached);
            TestLib::afterStartUp(0, [&] {
                // The recorded run ends in the "Could Not Run" box.
                TestLib::onNextModalDialog([](QDialog *dialog) { dialog->reject(); }, 30000);
                // The variable goes into the child's copy of the environment, not into that of
                // this process.
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                env.insert(secondStartVariable, "1");
                second->setProcessEnvironment(env);
                // Puts error output into secondOutput too, for the message of a failed check.
                second->setProcessChannelMode(QProcess::MergedChannels);
                QObject::connect(second.get(), QOverload<int, QProcess::ExitStatus>::of(
                                     &QProcess::finished), qApp, [&](int code) {
                    secondExitCode = code;
                    secondOutput = QString::fromLocal8Bit(second->readAll());
                    // Whatever the second start sent has arrived by now;
                    // its run starts from the event loop.
                    QTimer::singleShot(500, qApp, [] { QCoreApplication::exit(0); });
                });
                second->start(QCoreApplication::applicationFilePath(),
                              {"-settingspath", settings, "-client", "-debug", pid});
            });
            // Ends a hanging test: exit code 2 then fails the comparison with 0 below.
            QTimer::singleShot(60000, qApp, [] { QCoreApplication::exit(2); });
        });
    // The recorder holds the address of attached, which goes away with this function.
    setEngineCreator({});
    // After a timeout the second process may still be running.
    if (second->state() != QProcess::NotRunning) {
        second->kill();
        second->waitForFinished();
    }
    QCOMPARE(exitCode, 0);
    QVERIFY2(secondExitCode == 0, qPrintable(secondOutput));
    // Compares the whole list, so a second attach to the same pid fails as well.
    QCOMPARE(attached, QList<qint64>{pid.toLongLong()});
}

int main(int argc, char **argv)
{
    // Has to come first: otherwise the second process would run the test too and start a third.
    if (qEnvironmentVariableIsSet(secondStartVariable))
        return runVortane(argc, argv);
    tst_DebuggerCommandLineForward test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_debuggercommandlineforward.moc"

#include <debugger/procinterrupt.h>

#include <testlib/requiretool.h>

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace Debugger;
using namespace Debugger::Internal;

class tst_ProcInterrupt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void interruptsTrappingChild_data();
    void interruptsTrappingChild();
    void refusals_data();
    void refusals();
    void goneProcess();
};

void tst_ProcInterrupt::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // A shell cannot trap a signal that was ignored when it started; a test
    // run from a background job would otherwise hand that on.
    signal(SIGINT, SIG_DFL);
}

void tst_ProcInterrupt::interruptsTrappingChild_data()
{
    QTest::addColumn<int>("engineType");
    QTest::newRow("gdb") << int(GdbEngineType);
    QTest::newRow("lldb") << int(LldbEngineType);
}

void tst_ProcInterrupt::interruptsTrappingChild()
{
    QFETCH(int, engineType);
    const QString sh = QStandardPaths::findExecutable("sh");
    VORTANE_REQUIRE_TOOL(!sh.isEmpty(), "sh");
    QProcess child;
    child.start(sh, {"-c", "trap 'exit 42' INT; echo ready; while :; do sleep 0.05; done"});
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForReadyRead(5000));
    QCOMPARE(child.readAll(), QByteArray("ready\n"));

    QString error = "untouched";
    QVERIFY(interruptProcess(child.processId(), DebuggerEngineType(engineType), &error));
    QCOMPARE(error, QString("untouched"));
    QVERIFY(child.waitForFinished(5000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 42);
}

void tst_ProcInterrupt::refusals_data()
{
    QTest::addColumn<qint64>("pid");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << qint64(0) << "Cannot interrupt process 0: Invalid process id.";
    QTest::newRow("minus-one") << qint64(-1) << "Cannot interrupt process -1: Invalid process id.";
    QTest::newRow("negative-group") << qint64(-12345)
                                    << "Cannot interrupt process -12345: Invalid process id.";
    // A 32-bit -1 read as unsigned, and a value that would wrap in pid_t.
    QTest::newRow("unsigned-minus-one") << qint64(0xFFFFFFFFu)
            << "Cannot interrupt process 4294967295: The process id is out of range.";
    QTest::newRow("wraps-to-group") << (qint64(1) << 32) + 1
            << "Cannot interrupt process 4294967297: The process id is out of range.";
    QTest::newRow("own-process") << qint64(getpid())
            << QString("Cannot interrupt process %1: The process is the IDE itself.").arg(getpid());
}

void tst_ProcInterrupt::refusals()
{
    QFETCH(qint64, pid);
    QFETCH(QString, expected);
    QString error;
    // Were the own pid accepted, the default SIGINT would end this test.
    QVERIFY(!interruptProcess(pid, GdbEngineType, &error));
    QCOMPARE(error, expected);
}

void tst_ProcInterrupt::goneProcess()
{
    const pid_t pid = fork();
    QVERIFY(pid >= 0);
    if (pid == 0)
        _exit(0);
    int status = 0;
    QCOMPARE(waitpid(pid, &status, 0), pid);
    QString error;
    QVERIFY(!interruptProcess(pid, LldbEngineType, &error));
    QCOMPARE(error, QString("Cannot interrupt process %1: %2").arg(pid).arg(strerror(ESRCH)));
}

QTEST_GUILESS_MAIN(tst_ProcInterrupt)

#include "tst_procinterrupt.moc"

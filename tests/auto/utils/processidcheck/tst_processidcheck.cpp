/*
 * Checks which process ids may be signalled and, for the others, the reason given for the refusal.
 * A real child process is started before the tests so that one id is known to be acceptable, and
 * data rows are built from its pid. The child must therefore live until the last row has run; the
 * cleanup then kills it.
 */
#include <utils/processidcheck.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <limits>

using namespace Utils;

Q_DECLARE_METATYPE(Utils::ProcessIdRefusal)

class tst_ProcessIdCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void check_data();
    void check();

private:
    QProcess m_child;
};

void tst_ProcessIdCheck::initTestCase()
{
#ifdef Q_OS_WIN
    // Skipping here skips the whole test class, since initTestCase() runs before the test
    // functions.
    QSKIP("The rows are those of a signed 32-bit pid_t.");
#endif
    const QString sleep = QStandardPaths::findExecutable(QLatin1String("sleep"));
    QVERIFY(!sleep.isEmpty());
    m_child.start(sleep, {QLatin1String("300")});
    QVERIFY(m_child.waitForStarted());
}

void tst_ProcessIdCheck::cleanupTestCase()
{
    if (m_child.state() == QProcess::NotRunning)
        return;
    m_child.kill();
    m_child.waitForFinished();
}

void tst_ProcessIdCheck::check_data()
{
    QTest::addColumn<qint64>("pid");
    QTest::addColumn<ProcessIdRefusal>("refusal");

    const qint64 child = m_child.processId();
    QVERIFY(child > 0);
    QTest::newRow("child") << child << ProcessIdRefusal::None;
    // kill(0) is the own process group, kill(-1) every process of the user.
    QTest::newRow("zero") << qint64(0) << ProcessIdRefusal::NotPositive;
    QTest::newRow("minus-one") << qint64(-1) << ProcessIdRefusal::NotPositive;
    // Also far below the 32-bit range, yet the sign decides which reason is reported.
    QTest::newRow("lowest") << std::numeric_limits<qint64>::min() << ProcessIdRefusal::NotPositive;
    // A 32-bit -1 read as unsigned would become kill(-1).
    QTest::newRow("unsigned-minus-one") << qint64(4294967295u) << ProcessIdRefusal::OutOfRange;
    QTest::newRow("int-max-plus-one") << qint64(std::numeric_limits<int>::max()) + 1
                                      << ProcessIdRefusal::OutOfRange;
    // The low 32 bits equal the child's id: for a child 1234 this is 4294968530, which cut to 32
    // bits is 1234 again.
    QTest::newRow("wraps-to-child") << (qint64(1) << 32) + child << ProcessIdRefusal::OutOfRange;
    QTest::newRow("own-process") << QCoreApplication::applicationPid()
                                 << ProcessIdRefusal::OwnProcess;
}

void tst_ProcessIdCheck::check()
{
    QFETCH(qint64, pid);
    QFETCH(ProcessIdRefusal, refusal);
    QCOMPARE(processIdRefusal(pid), refusal);
    QCOMPARE(isSignallableProcessId(pid), refusal == ProcessIdRefusal::None);
}

QTEST_GUILESS_MAIN(tst_ProcessIdCheck)

#include "tst_processidcheck.moc"

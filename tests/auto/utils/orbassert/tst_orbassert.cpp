/*
 * Checks the soft and hard assert macros, both inside the test process and in child processes
 * started from the same binary. main() doubles as the child: a special first argument makes it run
 * one failing check instead of the tests. The fatal switch is read once per process, so reportText
 * must make the first failing check while the variable is unset, switchIsReadOnce relies on that,
 * and other settings need a fresh child.
 */
#include <utils/orbassert.h>

#include <QProcess>
#include <QtTest>

#include <cstring>

static const char childArgument[] = "--assert-child";
static const char hardChildArgument[] = "--hard-assert-child";

// The parameter name is part of the report: the tests match the condition text "value", so
// renaming it breaks their patterns.
static bool checkAndAct(bool value)
{
    ORB_ASSERT(value, return false);
    return true;
}

static int checkOnly(bool value)
{
    // Counts the line after the check, so 1 means that execution went on even when the check
    // failed.
    int reached = 0;
    ORB_CHECK(value);
    ++reached;
    return reached;
}

// Run as a child: one failed check, then a line that must not be reached
// when the check is fatal.
static int assertChild()
{
    ORB_CHECK(1 + 1 == 3);
    std::puts("survived");
    return 0;
}

static int hardAssertChild()
{
    ORB_HARD_ASSERT(1 + 1 == 3);
    std::puts("survived");
    return 0;
}

class tst_OrbAssert : public QObject
{
    Q_OBJECT

private slots:
    void reportText();
    void passingChecksAreSilent();
    void switchIsReadOnce();
    void fatal_data();
    void fatal();
    void hardAssertStopsWithoutSwitch();
};

void tst_OrbAssert::reportText()
{
    qunsetenv("ORB_FATAL_ASSERTS");
    // __LINE__ is evaluated on the continuation line and the check stands two lines below it, so
    // keep that distance when editing.
    const QString expected = QString("SOFT ASSERT: \"!QString(\"x\").isEmpty() == false\" in file %1, line %2")
                                 .arg(__FILE__).arg(__LINE__ + 2);
    QTest::ignoreMessage(QtDebugMsg, qPrintable(expected));
    ORB_CHECK(!QString("x").isEmpty() == false);

    // An announced message that doesn't arrive fails the test, so these calls verify the report as
    // well as silence it.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"value\" in file .*, line \\d+$"));
    QCOMPARE(checkAndAct(false), false);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"value\" in file .*"));
    QCOMPARE(checkOnly(false), 1);

    // A check that names its source as its users know it.
    QTest::ignoreMessage(QtDebugMsg, "SOFT ASSERT: \"x > 0\" in file cpptools/symbolfinder, line 12");
    Utils::writeAssertLocation("x > 0", "cpptools/symbolfinder", 12);
}

void tst_OrbAssert::passingChecksAreSilent()
{
    QCOMPARE(checkAndAct(true), true);
    QCOMPARE(checkOnly(true), 1);
}

void tst_OrbAssert::switchIsReadOnce()
{
    // The first report above fixed the switch as off.
    qputenv("ORB_FATAL_ASSERTS", "1");
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"value\".*"));
    // If the variable were read again here, the failed check would end the whole test process.
    QCOMPARE(checkAndAct(false), false);
    qunsetenv("ORB_FATAL_ASSERTS");
}

void tst_OrbAssert::fatal_data()
{
    QTest::addColumn<QByteArray>("value");
    // Tells an unset variable from one set to an empty value, which the byte array alone can't
    // show.
    QTest::addColumn<bool>("set");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("prefix");

    QTest::newRow("unset") << QByteArray() << false << 0 << "SOFT ASSERT: ";
    QTest::newRow("empty") << QByteArray() << true << 0 << "SOFT ASSERT: ";
    QTest::newRow("one") << QByteArray("1") << true << 1 << "SOFT ASSERT made fatal: ";
    // Any non-empty text turns the switch on, even "0"; the value isn't read as a number.
    QTest::newRow("zero") << QByteArray("0") << true << 1 << "SOFT ASSERT made fatal: ";
}

void tst_OrbAssert::fatal()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, set);
    QFETCH(int, exitCode);
    QFETCH(QString, prefix);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An inherited value would spoil the "unset" row.
    env.remove("ORB_FATAL_ASSERTS");
    if (set)
        env.insert("ORB_FATAL_ASSERTS", QString::fromLatin1(value));
    // The report is a debug message, which inherited logging rules could suppress.
    env.insert("QT_LOGGING_RULES", "*.debug=true");
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {childArgument});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), exitCode);
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    QVERIFY2(err.contains(prefix + "\"1 + 1 == 3\" in file "), qPrintable(err));
    // The marker goes to standard output and the report to standard error, so both can be checked
    // apart.
    QCOMPARE(QString::fromLatin1(child.readAllStandardOutput()).contains("survived"), exitCode == 0);
}

// No ORB_FATAL_ASSERTS, and a build without Q_ASSERT: the check still stops.
void tst_OrbAssert::hardAssertStopsWithoutSwitch()
{
    ORB_HARD_ASSERT(1 + 1 == 2); // holds: nothing happens

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("ORB_FATAL_ASSERTS");
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {hardChildArgument});
    QVERIFY(child.waitForFinished(30000));
    // Unlike a soft assert made fatal, which exits normally with code 1, a hard assert ends the
    // child abnormally.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    QVERIFY2(err.contains(QString("\"1 + 1 == 3\" in file %1, line ").arg(__FILE__)),
             qPrintable(err));
    QVERIFY(!err.contains("SOFT ASSERT"));
    QVERIFY(!child.readAllStandardOutput().contains("survived"));
}

int main(int argc, char **argv)
{
    // Must come before qExec, which would parse the same arguments as its own options.
    if (argc > 1 && std::strcmp(argv[1], childArgument) == 0)
        return assertChild();
    if (argc > 1 && std::strcmp(argv[1], hardChildArgument) == 0)
        return hardAssertChild();
    QCoreApplication app(argc, argv);
    tst_OrbAssert test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_orbassert.moc"

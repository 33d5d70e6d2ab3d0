#include <debugger/windebugutils.h>

#include <QTextStream>
#include <QtTest>

using namespace Debugger::Internal;

class tst_WinDebugUtils : public QObject
{
    Q_OBJECT

private slots:
    void exceptionText_data();
    void exceptionText();
    void codeClasses_data();
    void codeClasses();
    void resumeThreadAnswersFalse();
};

void tst_WinDebugUtils::exceptionText_data()
{
    QTest::addColumn<quint32>("code");
    QTest::addColumn<quint64>("address");
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<quint64>("info1");
    QTest::addColumn<quint64>("info2");
    QTest::addColumn<QString>("expected");
    QTest::newRow("write-access-violation")
            << 0xC0000005u << quint64(0x401000) << 0u << quint64(1) << quint64(0x10)
            << "\nException at 0x401000, code: 0xc0000005: write access violation at: 0x10, flags=0x0";
    QTest::newRow("read-access-violation")
            << 0xC0000005u << quint64(0x7ffe12345678) << 0u << quint64(0) << quint64(0xDEADBEEF)
            << "\nException at 0x7ffe12345678, code: 0xc0000005: read access violation at: 0xdeadbeef, flags=0x0";
    QTest::newRow("unknown-code")
            << 0x12345u << quint64(0) << 0u << quint64(0) << quint64(0)
            << "\nException at 0x0, code: 0x12345: , flags=0x0";
    QTest::newRow("noncontinuable")
            << 0xC00000FDu << quint64(0xABC) << 1u << quint64(0) << quint64(0)
            << "\nException at 0xabc, code: 0xc00000fd: stack_overflow, flags=0x1 (execution cannot be continued)";
    QTest::newRow("flags-2")
            << 0xE06D7363u << quint64(0x1) << 2u << quint64(0) << quint64(0)
            << "\nException at 0x1, code: 0xe06d7363: C++ exception, flags=0x2";
    QTest::newRow("leading-blank")
            << 0xC000008Fu << quint64(0x10) << 0u << quint64(0) << quint64(0)
            << "\nException at 0x10, code: 0xc000008f:  floating-point operation cannot be "
               "represented exactly as a decimal fraction, flags=0x0";
    QTest::newRow("rpc") << 0x6BAu << quint64(0x10) << 0u << quint64(0) << quint64(0)
            << "\nException at 0x10, code: 0x6ba: RPC server unavailable, flags=0x0";
}

void tst_WinDebugUtils::exceptionText()
{
    QFETCH(quint32, code);
    QFETCH(quint64, address);
    QFETCH(quint32, flags);
    QFETCH(quint64, info1);
    QFETCH(quint64, info2);
    QFETCH(QString, expected);
    QString text;
    QTextStream str(&text);
    str << "before " << 255;
    formatWindowsExceptionText(code, address, flags, info1, info2, str);
    str << " after " << 255;
    str.flush();
    QCOMPARE(text, "before 255" + expected + " after 255");
}

void tst_WinDebugUtils::codeClasses_data()
{
    QTest::addColumn<quint32>("code");
    QTest::addColumn<bool>("debuggerEvent");
    QTest::addColumn<bool>("fatal");
    QTest::newRow("breakpoint") << 0x80000003u << true << false;
    QTest::newRow("single-step") << 0x80000004u << true << false;
    QTest::newRow("startup-complete") << 0x406D1388u << false << false;
    QTest::newRow("invalid-rpc-server") << 0x6A6u << false << false;
    QTest::newRow("rpc-unavailable") << 0x6BAu << false << false;
    QTest::newRow("dll-not-found") << 0xC0000135u << false << false;
    QTest::newRow("entry-point-not-found") << 0xC0000139u << false << false;
    QTest::newRow("c++-exception") << 0xE06D7363u << false << false;
    QTest::newRow("access-violation") << 0xC0000005u << false << true;
    QTest::newRow("misalignment") << 0x80000002u << false << true;
    QTest::newRow("wow64-breakpoint") << 0x4000001Fu << false << true;
    QTest::newRow("zero") << 0u << false << true;
}

void tst_WinDebugUtils::codeClasses()
{
    QFETCH(quint32, code);
    QFETCH(bool, debuggerEvent);
    QFETCH(bool, fatal);
    QCOMPARE(isDebuggerEventCode(code), debuggerEvent);
    QCOMPARE(isFatalExceptionCode(code), fatal);
}

void tst_WinDebugUtils::resumeThreadAnswersFalse()
{
    QString error;
    QVERIFY(!resumeThreadById(1234, &error));
    QVERIFY(error.isEmpty());
    QVERIFY(!resumeThreadById(0, &error));
    QVERIFY(error.isEmpty());
}

QTEST_GUILESS_MAIN(tst_WinDebugUtils)

#include "tst_windebugutils.moc"

// The terminal a program started under gdb writes to: its name, its end,
// and that every byte arrives once, in order, unchanged.
#include <debugger/outputcollector.h>

#include <testlib/requiretool.h>

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

using namespace Debugger::Internal;

namespace {

QByteArray received(const QSignalSpy &spy)
{
    QByteArray all;
    for (const QList<QVariant> &arguments : spy)
        all += arguments.at(0).toByteArray();
    return all;
}

// Writes like a program whose standard output is the terminal, then exits.
void runWriter(const QString &terminal, const QByteArray &text)
{
    QProcess writer;
    writer.setStandardOutputFile(terminal, QIODevice::Append);
    writer.start(QLatin1String("/bin/sh"),
                 {QLatin1String("-c"), QLatin1String("printf '%s' \"$1\""), QLatin1String("sh"),
                  QString::fromLatin1(text)});
    QVERIFY(writer.waitForFinished(10000));
    QCOMPARE(writer.exitCode(), 0);
}

} // namespace

class tst_OutputCollector : public QObject
{
    Q_OBJECT

private slots:
    void listenKeepsItsName();
    void shutdownIsHarmlessTwice();
    void bytesArriveInOrderUnchanged();
    void endOfProgramAndRerun();
    void shutdownHandsOverWhatIsBuffered();
    void shutdownSparesProgramStillUsingIt();
};

void tst_OutputCollector::listenKeepsItsName()
{
    OutputCollector collector;
    QVERIFY(collector.serverName().isEmpty());
    QVERIFY2(collector.listen(), qPrintable(collector.errorString()));
    const QString name = collector.serverName();
    QVERIFY2(name.startsWith(QLatin1String("/dev/")), qPrintable(name));
    QVERIFY(QFileInfo::exists(name));
    QVERIFY(collector.listen());
    QCOMPARE(collector.serverName(), name);
    QVERIFY(collector.errorString().isEmpty());
}

void tst_OutputCollector::shutdownIsHarmlessTwice()
{
    OutputCollector collector;
    collector.shutdown();
    QVERIFY(collector.listen());
    collector.shutdown();
    collector.shutdown();
    QVERIFY(collector.serverName().isEmpty());

    // A fresh terminal after a shut-down works like the first.
    QVERIFY(collector.listen());
    QSignalSpy spy(&collector, &OutputCollector::byteDelivery);
    runWriter(collector.serverName(), "again\n");
    QTRY_COMPARE_WITH_TIMEOUT(received(spy), QByteArray("again\n"), 10000);
}

void tst_OutputCollector::bytesArriveInOrderUnchanged()
{
    OutputCollector collector;
    QVERIFY(collector.listen());
    QSignalSpy spy(&collector, &OutputCollector::byteDelivery);

    const int fd = ::open(collector.serverName().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    QVERIFY(fd >= 0);
    // Far more than the terminal buffers at once, so that reading and
    // writing interleave; line ends must not become "\r\n".
    QByteArray expected;
    for (int i = 0; i < 20000; ++i)
        expected += "line " + QByteArray::number(i) + "\ttab\n";
    int written = 0;
    while (written < expected.size()) {
        const ssize_t n = ::write(fd, expected.constData() + written,
                                  size_t(qMin(4096, int(expected.size()) - written)));
        if (n > 0)
            written += int(n);
        QCoreApplication::processEvents();
    }
    QTRY_COMPARE_WITH_TIMEOUT(received(spy).size(), expected.size(), 20000);
    QCOMPARE(received(spy), expected);
    ::close(fd);
}

void tst_OutputCollector::endOfProgramAndRerun()
{
    OutputCollector collector;
    QVERIFY(collector.listen());
    QSignalSpy spy(&collector, &OutputCollector::byteDelivery);

    // The program's end closes its side: what it wrote is all there.
    runWriter(collector.serverName(), "first run\n");
    QTRY_COMPARE_WITH_TIMEOUT(received(spy), QByteArray("first run\n"), 10000);

    // The terminal stays quiet until the next run opens it.
    const int deliveries = spy.count();
    QTest::qWait(100);
    QCOMPARE(spy.count(), deliveries);

    runWriter(collector.serverName(), "second run\n");
    QTRY_COMPARE_WITH_TIMEOUT(received(spy), QByteArray("first run\nsecond run\n"), 10000);
}

void tst_OutputCollector::shutdownHandsOverWhatIsBuffered()
{
    OutputCollector collector;
    QVERIFY(collector.listen());
    QSignalSpy spy(&collector, &OutputCollector::byteDelivery);
    runWriter(collector.serverName(), "last words\n");
    // No event loop in between: the shut-down itself reads the rest.
    collector.shutdown();
    QCOMPARE(received(spy), QByteArray("last words\n"));
}

// A program detached from still has the terminal as its controlling one:
// closing it would hang it up and kill the program.
void tst_OutputCollector::shutdownSparesProgramStillUsingIt()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("setsid").isEmpty(), "setsid");
    OutputCollector collector;
    QVERIFY(collector.listen());
    QProcess program;
    program.setStandardInputFile(collector.serverName());
    program.setStandardOutputFile(collector.serverName(), QIODevice::Append);
    program.start(QLatin1String("setsid"),
                  {QLatin1String("--ctty"), QLatin1String("sh"), QLatin1String("-c"),
                   QLatin1String("echo started; exec sleep 30")});
    QVERIFY(program.waitForStarted(10000));
    QSignalSpy spy(&collector, &OutputCollector::byteDelivery);
    QTRY_VERIFY_WITH_TIMEOUT(received(spy).contains("started"), 10000);

    collector.shutdown();
    QVERIFY(!program.waitForFinished(1000));
    program.kill();
    QVERIFY(program.waitForFinished(10000));
}

QTEST_GUILESS_MAIN(tst_OutputCollector)

#include "tst_outputcollector.moc"

/*
 * Times two ways of handing a command line to an instance that is already running, which
 * initTestCase starts as a helper process and cleanupTestCase tells to quit. The helper's first
 * output line carries its process id, and sendMessage builds the peer name from that id, so
 * neither benchmark can work before initTestCase has succeeded. The forwarding start launches the
 * whole executable with the same settings folder as the helper. All processes share one temporary
 * folder, which main puts into the environment before any of them starts.
 */
#include "qtlocalpeer.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using SharedTools::QtLocalPeer;

// A running instance receives forwarded command lines: a whole second start
// of the executable with "-client", and the bare hand-over of one message.
class bench_SingleApplication : public QObject
{
    Q_OBJECT

public:
    explicit bench_SingleApplication(const QString &folder)
        : m_folder(folder)
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();

    void forwardingStart();
    void sendMessage();

private:
    QStringList settingsArguments() const;
    bool forward();

    QString m_folder;
    QProcess m_running;
    qint64 m_runningPid = -1;
};

QStringList bench_SingleApplication::settingsArguments() const
{
    return {QLatin1String("-settingspath"), m_folder + QLatin1String("/settings")};
}

void bench_SingleApplication::initTestCase()
{
    m_running.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_running.start(QLatin1String(INSTANCE_HELPER),
                    QStringList{QLatin1String("vortane")} + settingsArguments());
    // Ends when a whole line is buffered, or when 30 seconds pass without output or the helper
    // exits; the check below then fails and shows whatever was read.
    while (!m_running.canReadLine() && m_running.waitForReadyRead(30000)) {
    }
    const QByteArray ready = m_running.readLine().trimmed();
    QVERIFY2(ready.startsWith("ready "), ready.constData());
    // Skips the six characters of "ready ", so "ready 1234" gives 1234.
    m_runningPid = ready.mid(6).toLongLong();
}

void bench_SingleApplication::cleanupTestCase()
{
    m_running.write("quit\n");
    if (!m_running.waitForFinished(30000))
        m_running.kill();
}

bool bench_SingleApplication::forward()
{
    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QLatin1String(VORTANE_EXECUTABLE),
                 settingsArguments() + QStringList{QLatin1String("-client"), QLatin1String("f.txt")});
    // A second start that hangs fails at the first operand, and the destructor of the process
    // object then kills it.
    return second.waitForFinished(30000) && second.exitStatus() == QProcess::NormalExit
            && second.exitCode() == 0;
}

void bench_SingleApplication::forwardingStart()
{
    QBENCHMARK {
        QVERIFY(forward());
    }
}

void bench_SingleApplication::sendMessage()
{
    const QString message = QLatin1String(":pwd|") + m_folder + QLatin1String("|:arguments|f.txt");
    // The peer is built inside the measured block, so its construction counts as part of each
    // hand-over.
    QBENCHMARK {
        QtLocalPeer peer(nullptr, QLatin1String("Vortane-") + QString::number(m_runningPid));
        QVERIFY(peer.sendMessage(message, 5000, false));
    }
}

int main(int argc, char **argv)
{
    // A folder of its own for the instances' sockets, lock files and settings.
    QTemporaryDir folder(QDir::tempPath() + QLatin1String("/bench_singleapplication-XXXXXX"));
    if (!folder.isValid())
        return 1;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    bench_SingleApplication bench(folder.path());
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_singleapplication.moc"

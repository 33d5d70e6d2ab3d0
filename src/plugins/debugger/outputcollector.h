#pragma once

#include <QObject>

QT_BEGIN_NAMESPACE
class QLocalServer;
class QLocalSocket;
class QSocketNotifier;
QT_END_NAMESPACE

namespace Debugger::Internal {

// The terminal of a program started under gdb: gdb is told its name with
// "--tty=" and everything the program writes arrives as `byteDelivery`.
// A local socket on Windows hosts; a pseudo terminal elsewhere.
class OutputCollector : public QObject
{
    Q_OBJECT

public:
    OutputCollector() = default;
    ~OutputCollector() override;

    // Once listening, a second call keeps the name it has.
    bool listen();
    // Hands over what is still buffered, then closes; harmless when closed.
    void shutdown();
    QString serverName() const;
    QString errorString() const;

signals:
    void byteDelivery(const QByteArray &bytes);

private slots:
    void bytesAvailable();

private:
    bool listenOnSocket();
    bool openTerminal();
    void readTerminal();
    void newConnection();
    void close();
    static void releaseTerminal(int masterFd);

    QLocalServer *m_server = nullptr;
    QLocalSocket *m_socket = nullptr;
    // The pseudo terminal.
    int m_masterFd = -1;
    // Our own handle on the program's side, opened once the program's last
    // handle went away, so that the terminal does not report a hang-up
    // until the next program opens it.
    int m_slaveFd = -1;
    QString m_slaveName;
    QSocketNotifier *m_notifier = nullptr;
    QString m_errorString;
};

} // namespace Debugger::Internal

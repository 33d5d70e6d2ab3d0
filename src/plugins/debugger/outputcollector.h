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

    bool listen();
    void shutdown();
    QString serverName() const;
    QString errorString() const;

signals:
    void byteDelivery(const QByteArray &bytes);

private slots:
    void bytesAvailable();

private:
    QLocalServer *m_server = nullptr;
    QLocalSocket *m_socket = nullptr;
    // The pseudo terminal.
    int m_masterFd = -1;
    QString m_slaveName;
    QSocketNotifier *m_notifier = nullptr;
    QString m_errorString;
};

} // namespace Debugger::Internal

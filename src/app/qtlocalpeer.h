#pragma once

#include "qtlockedfile.h"

#include <QObject>

QT_BEGIN_NAMESPACE
class QLocalServer;
QT_END_NAMESPACE

namespace SharedTools {

// One process's end of the hand-over between instances: the write lock of a
// lock file marks the id as taken, a local server named after the id accepts
// messages, and sendMessage is the sending side of the same protocol.
class QtLocalPeer : public QObject
{
    Q_OBJECT

public:
    // An empty id stands for the executable's full path.
    explicit QtLocalPeer(QObject *parent = nullptr, const QString &appId = QString());
    ~QtLocalPeer() override;

    // Claims the id and starts listening, unless another process holds the id
    // already; then true.
    bool isClient();
    bool sendMessage(const QString &message, int timeout, bool block);

    // The id's checksum name, made per user session so that sessions never
    // see each other.
    static QString appSessionId(const QString &appId);

signals:
    // The socket stays open; deleting it releases a sender that blocks.
    void messageReceived(const QString &message, QObject *socket);

protected slots:
    void receiveConnection();

private:
    QString m_id;
    QString m_socketName;
    QLocalServer *m_server = nullptr;
    QtLockedFile m_lockFile;
};

} // namespace SharedTools

#include "qtlocalpeer.h"

#include <utils/fileutils.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QtEndian>

#ifdef Q_OS_WIN
#include <QLibrary>
#include <qt_windows.h>
#else
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace SharedTools {

namespace {

const char ack[] = "ack";
const int ackSize = 3;
// Far above any command line; keeps a stray sender from making us allocate
// whatever it announces.
const quint32 maxMessageLength = 4 * 1024 * 1024;
// The whole read of one message; senders write it at once.
const int receiveDeadlineMs = 3000;

enum class Reception { Complete, Stale, Failed };

int waitTime(int limit, const QDeadlineTimer &deadline)
{
    return int(qMin<qint64>(limit, deadline.remainingTime()));
}

// The 4-byte big-endian length, then that many bytes of UTF-8.
Reception readMessage(QLocalSocket *socket, QByteArray *message, QString *failure)
{
    const QDeadlineTimer deadline(receiveDeadlineMs);
    while (socket->bytesAvailable() < qint64(sizeof(quint32))) {
        // A socket closed by the sender stays valid while it holds unread bytes.
        if (!socket->isValid() || socket->state() != QLocalSocket::ConnectedState)
            return Reception::Stale;
        if (deadline.hasExpired()) {
            *failure = QString::fromLatin1("no message within %1 ms").arg(receiveDeadlineMs);
            return Reception::Failed;
        }
        socket->waitForReadyRead(waitTime(1000, deadline));
    }

    uchar lengthBytes[sizeof(quint32)];
    socket->read(reinterpret_cast<char *>(lengthBytes), sizeof(lengthBytes));
    const quint32 length = qFromBigEndian<quint32>(lengthBytes);
    if (length > maxMessageLength) {
        *failure = QString::fromLatin1("announced length %1 exceeds the limit of %2 bytes")
                .arg(length).arg(maxMessageLength);
        return Reception::Failed;
    }

    message->resize(int(length));
    qint64 received = 0;
    while (received < length) {
        const qint64 count = socket->read(message->data() + received, length - received);
        if (count < 0) {
            *failure = socket->errorString();
            return Reception::Failed;
        }
        received += count;
        if (received == length)
            break;
        if (deadline.hasExpired() || !socket->waitForReadyRead(waitTime(2000, deadline))) {
            *failure = QString::fromLatin1("received %1 of %2 bytes").arg(received).arg(length);
            return Reception::Failed;
        }
    }
    return Reception::Complete;
}

bool peerRunsAsThisUser(const QLocalSocket *socket)
{
#if defined(Q_OS_LINUX)
    struct ucred credentials = {};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials,
                     &size) != 0) {
        return false;
    }
    return credentials.uid == ::geteuid();
#elif defined(Q_OS_UNIX)
    uid_t uid;
    gid_t gid;
    return ::getpeereid(int(socket->socketDescriptor()), &uid, &gid) == 0 && uid == ::geteuid();
#else
    // The pipe's access rights admit this user only.
    Q_UNUSED(socket)
    return true;
#endif
}

void warnReceptionFailed(const QString &reason)
{
    qWarning("QtLocalPeer: Message reception failed %s", qPrintable(reason));
}

} // namespace

QtLocalPeer::QtLocalPeer(QObject *parent, const QString &appId)
    : QObject(parent)
    , m_id(appId)
{
    if (m_id.isEmpty())
        m_id = QCoreApplication::applicationFilePath();
    m_socketName = appSessionId(m_id);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);

    const QString folder = Utils::FileUtils::privateRuntimeFolder();
#ifdef Q_OS_WIN
    m_lockFile.setFileName(QDir(folder).absolutePath() + QLatin1Char('/') + m_socketName
                           + QLatin1String("-lockfile"));
#else
    if (folder.isEmpty())
        return;
    m_socketName = folder + QLatin1Char('/') + m_socketName;
    m_lockFile.setFileName(m_socketName + QLatin1String("-lockfile"));
#endif
    if (!m_lockFile.open(QIODevice::ReadWrite)) {
        qWarning("QtLocalPeer: cannot open %s: %s", qPrintable(m_lockFile.fileName()),
                 qPrintable(m_lockFile.errorString()));
    }
}

// The server goes before the lock, so whoever claims the id next finds the
// name free.
QtLocalPeer::~QtLocalPeer()
{
    m_server->close();
}

QString QtLocalPeer::appSessionId(const QString &appId)
{
    const QByteArray idUtf8 = appId.toUtf8();
    const quint16 checksum = qChecksum(idUtf8.constData(), uint(idUtf8.size()));
    QString key = QLatin1String("qtsingleapplication-") + QString::number(checksum, 16);
#ifdef Q_OS_WIN
    using ProcessIdToSessionIdFunction = BOOL(WINAPI *)(DWORD, DWORD *);
    static const auto processIdToSessionId = reinterpret_cast<ProcessIdToSessionIdFunction>(
        QLibrary::resolve(QLatin1String("kernel32"), "ProcessIdToSessionId"));
    if (processIdToSessionId) {
        DWORD sessionId = 0;
        processIdToSessionId(GetCurrentProcessId(), &sessionId);
        key += QLatin1Char('-') + QString::number(sessionId, 16);
    }
#else
    key += QLatin1Char('-') + QString::number(::geteuid(), 16);
#endif
    return key;
}

bool QtLocalPeer::isClient()
{
    if (m_lockFile.isLocked())
        return false;
    // Without its lock file this peer can neither claim the id nor tell who
    // holds it; treating the id as free lets the start go on as an instance.
    if (!m_lockFile.isOpen())
        return false;
    if (!m_lockFile.lock(QtLockedFile::WriteLock, false))
        return true;

    // A crashed holder may have left its socket behind.
    if (!QLocalServer::removeServer(m_socketName))
        qWarning("QtSingleCoreApplication: could not cleanup socket");
    if (!m_server->listen(m_socketName)) {
        qWarning("QtSingleCoreApplication: listen on local socket failed, %s",
                 qPrintable(m_server->errorString()));
    }
    connect(m_server, &QLocalServer::newConnection, this, &QtLocalPeer::receiveConnection,
            Qt::UniqueConnection);
    return false;
}

bool QtLocalPeer::sendMessage(const QString &message, int timeout, bool block)
{
    if (!isClient())
        return false;

    QLocalSocket socket;
    bool connected = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        socket.connectToServer(m_socketName);
        connected = socket.waitForConnected(timeout / 2);
        if (connected || attempt > 0)
            break;
        QThread::msleep(250);
    }
    if (!connected)
        return false;

    const QByteArray bytes = message.toUtf8();
    uchar lengthBytes[sizeof(quint32)];
    qToBigEndian<quint32>(quint32(bytes.size()), lengthBytes);
    socket.write(reinterpret_cast<const char *>(lengthBytes), sizeof(lengthBytes));
    socket.write(bytes);

    // All three waits run, whatever the earlier ones gave.
    bool delivered = socket.waitForBytesWritten(timeout);
    delivered &= socket.waitForReadyRead(timeout);
    delivered &= socket.read(ackSize) == ack;
    if (block)
        socket.waitForDisconnected(-1);
    return delivered;
}

void QtLocalPeer::receiveConnection()
{
    QLocalSocket *socket = m_server->nextPendingConnection();
    if (!socket)
        return;
    if (!peerRunsAsThisUser(socket)) {
        warnReceptionFailed(QLatin1String("the sender runs as another user"));
        delete socket;
        return;
    }

    QByteArray bytes;
    QString failure;
    switch (readMessage(socket, &bytes, &failure)) {
    case Reception::Stale:
        delete socket;
        return;
    case Reception::Failed:
        warnReceptionFailed(failure);
        delete socket;
        return;
    case Reception::Complete:
        break;
    }

    const QString message = QString::fromUtf8(bytes);
    socket->write(ack, ackSize);
    socket->waitForBytesWritten(1000);
    emit messageReceived(message, socket);
}

} // namespace SharedTools

#include "qtsingleapplication.h"

#include "qtlocalpeer.h"
#include "qtlockedfile.h"

#include <utils/fileutils.h>

#include <QFileOpenEvent>
#include <QSharedMemory>
#include <QWidget>

#include <cstring>

namespace SharedTools {

namespace {

const int instancesSize = 1024;

void setInstancesKey(QSharedMemory *memory, const QString &appId)
{
    const QString key = QtLocalPeer::appSessionId(appId);
#ifdef Q_OS_WIN
    memory->setKey(key);
#else
    // The key file of the segment lives in the private folder, not in the
    // shared temporary folder that a key of Qt's own would use.
    memory->setNativeKey(Utils::FileUtils::privateRuntimeFolder() + QLatin1Char('/')
                         + key + QLatin1String("-memory"));
#endif
}

} // namespace

namespace Internal {

InstanceList::InstanceList(void *data, int size)
    : m_data(static_cast<char *>(data))
    , m_capacity(size / int(sizeof(qint64)))
{
}

QVector<qint64> InstanceList::entries() const
{
    QVector<qint64> result;
    for (int i = 0; i < m_capacity; ++i) {
        qint64 pid;
        std::memcpy(&pid, m_data + i * sizeof(qint64), sizeof(qint64));
        if (pid == 0)
            break;
        result.append(pid);
    }
    return result;
}

qint64 InstanceList::firstAlive(const IsAlive &isAlive)
{
    compact(0, isAlive);
    return entries().value(0, -1);
}

bool InstanceList::append(qint64 pid, const IsAlive &isAlive)
{
    QVector<qint64> current = entries();
    if (current.size() + 1 >= m_capacity) {
        compact(0, isAlive);
        current = entries();
        if (current.size() + 1 >= m_capacity)
            return false;
    }
    current.append(pid);
    write(current);
    return true;
}

void InstanceList::compact(qint64 leavingPid, const IsAlive &isAlive)
{
    QVector<qint64> kept;
    for (const qint64 pid : entries()) {
        if (pid != leavingPid && isAlive(pid))
            kept.append(pid);
    }
    write(kept);
}

void InstanceList::write(const QVector<qint64> &entries)
{
    if (m_capacity == 0)
        return;
    // A list that lost its terminator keeps what fits before a new one.
    const int count = qMin(entries.size(), m_capacity - 1);
    std::memcpy(m_data, entries.constData(), size_t(count) * sizeof(qint64));
    const qint64 terminator = 0;
    std::memcpy(m_data + size_t(count) * sizeof(qint64), &terminator, sizeof(qint64));
}

} // namespace Internal

QtSingleApplication::QtSingleApplication(const QString &appId, int &argc, char **argv)
    : QApplication(argc, argv)
    , m_appId(appId)
{
    if (Utils::FileUtils::privateRuntimeFolder().isEmpty())
        return; // warned; this process takes no part in the single-instance machinery

    // Held while the segment is made or attached, too, so that it cannot go
    // away between the last instance's detaching and our attaching.
    QtLockedFile lockFile(instancesLockFileName());
    lockFile.open(QIODevice::ReadWrite);
    lockFile.lock(QtLockedFile::WriteLock, true);
    joinInstanceList();
}

void QtSingleApplication::joinInstanceList()
{
    bool created = true;
    m_instances = new QSharedMemory(this);
    setInstancesKey(m_instances, m_appId);
    if (!m_instances->create(instancesSize)) {
        created = false;
        // A failed create leaves the object unable to attach.
        delete m_instances;
        m_instances = new QSharedMemory(this);
        setInstancesKey(m_instances, m_appId);
        if (!m_instances->attach()) {
            qWarning("Failed to initialize instances shared memory: %s",
                     qPrintable(m_instances->errorString()));
            delete m_instances;
            m_instances = nullptr;
            return;
        }
    }

    const int size = qMin(m_instances->size(), instancesSize);
    if (created)
        std::memset(m_instances->data(), 0, size_t(size));
    Internal::InstanceList list(m_instances->data(), size);
    const auto isAlive = [this](qint64 pid) { return isRunning(pid); };
    if (!created)
        m_firstPeer = list.firstAlive(isAlive);
    const qint64 ownPid = QCoreApplication::applicationPid();
    if (!list.append(ownPid, isAlive))
        qWarning("QtSingleApplication: the instance list is full; this instance is not listed");

    m_pidPeer = new QtLocalPeer(this, peerId(ownPid));
    connect(m_pidPeer, &QtLocalPeer::messageReceived,
            this, &QtSingleApplication::messageReceived);
    m_pidPeer->isClient();
}

QtSingleApplication::~QtSingleApplication()
{
    leaveInstanceList();
}

void QtSingleApplication::leaveInstanceList()
{
    delete m_pidPeer;
    m_pidPeer = nullptr;
    if (!m_instances)
        return;
    QtLockedFile lockFile(instancesLockFileName());
    lockFile.open(QIODevice::ReadWrite);
    lockFile.lock(QtLockedFile::WriteLock, true);
    Internal::InstanceList list(m_instances->data(), qMin(m_instances->size(), instancesSize));
    list.compact(QCoreApplication::applicationPid(),
                 [this](qint64 pid) { return isRunning(pid); });
    delete m_instances;
    m_instances = nullptr;
}

QString QtSingleApplication::peerId(qint64 pid) const
{
    return m_appId + QLatin1Char('-') + QString::number(pid);
}

QString QtSingleApplication::instancesLockFileName() const
{
    QString path = Utils::FileUtils::privateRuntimeFolder();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + QtLocalPeer::appSessionId(m_appId) + QLatin1String("-instances");
}

bool QtSingleApplication::isRunning(qint64 pid)
{
    if (pid == -1) {
        pid = m_firstPeer;
        if (pid == -1)
            return false;
    }
    // When the target is gone, this peer holds its id until it goes out of
    // scope.
    QtLocalPeer peer(nullptr, peerId(pid));
    return peer.isClient();
}

void QtSingleApplication::setBlock(bool value)
{
    m_block = value;
}

bool QtSingleApplication::sendMessage(const QString &message, int timeout, qint64 pid)
{
    if (pid == -1) {
        pid = m_firstPeer;
        if (pid == -1)
            return false;
    }
    QtLocalPeer peer(nullptr, peerId(pid));
    return peer.sendMessage(message, timeout, m_block);
}

void QtSingleApplication::activateWindow()
{
    if (!m_activationWindow)
        return;
    m_activationWindow->setWindowState(m_activationWindow->windowState() & ~Qt::WindowMinimized);
    m_activationWindow->raise();
    m_activationWindow->activateWindow();
}

bool QtSingleApplication::event(QEvent *event)
{
    if (event->type() == QEvent::FileOpen) {
        emit fileOpenRequest(static_cast<QFileOpenEvent *>(event)->file());
        return true;
    }
    return QApplication::event(event);
}

} // namespace SharedTools

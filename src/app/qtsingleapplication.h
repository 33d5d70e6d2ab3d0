#pragma once

#include <QApplication>
#include <QPointer>
#include <QVector>

#include <functional>

QT_BEGIN_NAMESPACE
class QSharedMemory;
QT_END_NAMESPACE

namespace SharedTools {

class QtLocalPeer;

// The application object of the process. It lists the running instances in a
// small shared memory segment, tells whether another one is alive, hands it a
// message and relays the messages that reach this process.
class QtSingleApplication : public QApplication
{
    Q_OBJECT

public:
    QtSingleApplication(const QString &id, int &argc, char **argv);
    ~QtSingleApplication() override;

    // With -1, asks about the first instance found alive at start-up.
    bool isRunning(qint64 pid = -1);
    // Whether sendMessage waits until the receiver closes the connection.
    void setBlock(bool value);
    // Takes this instance off the list and closes its socket, as the
    // destructor does; for a process that ends without destroying it.
    void leaveInstanceList();

public slots:
    bool sendMessage(const QString &message, int timeout = 5000, qint64 pid = -1);
    void activateWindow();

signals:
    void messageReceived(const QString &message, QObject *socket);
    void fileOpenRequest(const QString &file);

protected:
    bool event(QEvent *event) override;

private:
    QString peerId(qint64 pid) const;
    QString instancesLockFileName() const;
    void joinInstanceList();

    qint64 m_firstPeer = -1;
    QSharedMemory *m_instances = nullptr;
    QtLocalPeer *m_pidPeer = nullptr;
    QPointer<QWidget> m_activationWindow;
    QString m_appId;
    bool m_block = false;
};

namespace Internal {

// The shared list of instance process ids: 64-bit entries in the order the
// instances started, ended by a 0 entry. It is never written past its size.
class InstanceList
{
public:
    using IsAlive = std::function<bool(qint64 pid)>;

    InstanceList(void *data, int size);

    QVector<qint64> entries() const;
    // -1 when no entry is alive. The dead entries, which killed instances
    // leave behind, go, so that later starts need not check them again.
    qint64 firstAlive(const IsAlive &isAlive);
    // A full list first loses its dead entries; false when it stays full.
    bool append(qint64 pid, const IsAlive &isAlive);
    // Keeps, in order, the entries other than leavingPid that are alive.
    void compact(qint64 leavingPid, const IsAlive &isAlive);

private:
    void write(const QVector<qint64> &entries);

    char *m_data;
    int m_capacity; // entries, the terminating 0 included
};

} // namespace Internal

} // namespace SharedTools

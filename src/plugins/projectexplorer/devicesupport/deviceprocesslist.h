#pragma once

#include "idevice.h"

#include <QAbstractItemModel>
#include <QList>

namespace ProjectExplorer {

namespace Internal { class DeviceProcessListPrivate; }

class DeviceProcessItem
{
public:
    int pid = 0;
    QString cmdLine;
    QString exe;
};

// The processes running on a device: process id and command line. A refresh
// or a kill ends in exactly one of processListUpdated(), processKilled() and
// error().
class DeviceProcessList : public QAbstractItemModel
{
    Q_OBJECT

public:
    DeviceProcessList(const IDevice::ConstPtr &device, QObject *parent = nullptr);
    ~DeviceProcessList() override;

    void update();
    void killProcess(int row);
    DeviceProcessItem at(int row) const;

    IDevice::ConstPtr device() const;

    // Taken synchronously; the order is the system's.
    static QList<DeviceProcessItem> localProcesses();

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    void processListUpdated();
    void error(const QString &errorMsg);
    void processKilled();

protected:
    void reportError(const QString &message);
    void reportProcessKilled();
    void reportProcessListUpdated(const QList<DeviceProcessItem> &processes);

private:
    virtual void doUpdate() = 0;
    virtual void doKillProcess(const DeviceProcessItem &process) = 0;

    Internal::DeviceProcessListPrivate * const d;
};

} // namespace ProjectExplorer

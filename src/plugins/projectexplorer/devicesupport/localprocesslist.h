#pragma once

#include "deviceprocesslist.h"

namespace ProjectExplorer {
namespace Internal {

// The processes of the local computer; the program's own row cannot be chosen.
class LocalProcessList : public DeviceProcessList
{
    Q_OBJECT

public:
    explicit LocalProcessList(const IDevice::ConstPtr &device, QObject *parent = nullptr);

    Qt::ItemFlags flags(const QModelIndex &index) const override;

    static QList<DeviceProcessItem> getLocalProcesses();

private:
    void doUpdate() override;
    void doKillProcess(const DeviceProcessItem &process) override;

private slots:
    void handleUpdate();
    void reportDelayedKillStatus(const QString &errorMessage);

private:
    const qint64 m_myPid;
};

} // namespace Internal
} // namespace ProjectExplorer

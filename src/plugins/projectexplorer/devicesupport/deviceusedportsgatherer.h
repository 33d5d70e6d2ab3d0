#pragma once

#include "idevice.h"

#include <QList>
#include <QObject>

namespace Utils { class PortList; }

namespace ProjectExplorer {

// The ports already in use on a device, so that a caller can pick a free one.
// Nothing gathers them yet: every candidate counts as free.
class DeviceUsedPortsGatherer : public QObject
{
    Q_OBJECT

public:
    explicit DeviceUsedPortsGatherer(QObject *parent = nullptr);
    ~DeviceUsedPortsGatherer() override;

    // Takes ports from the list until one is not in use; -1 when it runs out.
    int getNextFreePort(Utils::PortList *freePorts) const;

signals:
    void error(const QString &errMsg);
    void portListReady();

private slots:
    void handleConnectionEstablished();
    void handleConnectionError();
    void handleProcessClosed(int exitStatus);
    void handleRemoteStdOut();
    void handleRemoteStdErr();

private:
    QList<int> m_usedPorts;
    QByteArray m_remoteStdout;
    QByteArray m_remoteStderr;
    IDevice::ConstPtr m_device;
};

} // namespace ProjectExplorer

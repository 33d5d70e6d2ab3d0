/*
 * Chooses a port by taking candidates off the caller's list until one is absent from m_usedPorts.
 */
#include "deviceusedportsgatherer.h"

#include <utils/portlist.h>

namespace ProjectExplorer {

DeviceUsedPortsGatherer::DeviceUsedPortsGatherer(QObject *parent) : QObject(parent)
{
}

DeviceUsedPortsGatherer::~DeviceUsedPortsGatherer() = default;

// Changes the caller's list: with 10000 in use and a list of 10000 to 10002, it returns 10001 and
// leaves 10002 for the next call.
int DeviceUsedPortsGatherer::getNextFreePort(Utils::PortList *freePorts) const
{
    while (freePorts->hasMorePorts()) {
        const int port = freePorts->takeNextPort();
        if (!m_usedPorts.contains(port))
            return port;
    }
    return -1;
}

void DeviceUsedPortsGatherer::handleConnectionEstablished()
{
}

void DeviceUsedPortsGatherer::handleConnectionError()
{
}

void DeviceUsedPortsGatherer::handleProcessClosed(int exitStatus)
{
    Q_UNUSED(exitStatus)
}

void DeviceUsedPortsGatherer::handleRemoteStdOut()
{
}

void DeviceUsedPortsGatherer::handleRemoteStdErr()
{
}

} // namespace ProjectExplorer

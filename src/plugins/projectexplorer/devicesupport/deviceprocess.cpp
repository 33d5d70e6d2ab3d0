#include "deviceprocess.h"

namespace ProjectExplorer {

DeviceProcess::DeviceProcess(const IDevice::ConstPtr &device, QObject *parent)
    : QObject(parent), m_device(device)
{
}

DeviceProcess::~DeviceProcess() = default;

IDevice::ConstPtr DeviceProcess::device() const
{
    return m_device;
}

} // namespace ProjectExplorer

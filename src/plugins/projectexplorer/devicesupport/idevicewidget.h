#pragma once

#include "idevice.h"

#include <QWidget>

namespace ProjectExplorer {

// A device's own part of the devices settings page.
class IDeviceWidget : public QWidget
{
    Q_OBJECT

public:
    // Writes what the widget shows into its device.
    virtual void updateDeviceFromUi() = 0;

protected:
    explicit IDeviceWidget(const IDevice::Ptr &device, QWidget *parent = nullptr)
        : QWidget(parent), m_device(device)
    {
    }

    IDevice::Ptr device() const { return m_device; }

private:
    IDevice::Ptr m_device;
};

} // namespace ProjectExplorer

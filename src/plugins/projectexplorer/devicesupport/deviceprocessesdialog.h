#pragma once

#include "deviceprocesslist.h"
#include "idevice.h"

#include <QDialog>

#include <memory>

namespace ProjectExplorer {

class KitChooser;

namespace Internal { class DeviceProcessesDialogPrivate; }

// Lists a device's processes with a filter and lets the user kill one or, with
// an accept button, pick one for the caller.
class DeviceProcessesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DeviceProcessesDialog(QWidget *parent = nullptr);
    // The chooser may offer a narrower choice of kits than all valid ones.
    explicit DeviceProcessesDialog(KitChooser *chooser, QWidget *parent = nullptr);
    ~DeviceProcessesDialog() override;

    void addAcceptButton(const QString &label);
    void addCloseButton();

    void setDevice(const IDevice::ConstPtr &device);
    void showAllDevices();
    DeviceProcessItem currentProcess() const;

    void logMessage(const QString &line);

private:
    const std::unique_ptr<Internal::DeviceProcessesDialogPrivate> d;
};

} // namespace ProjectExplorer

#pragma once

#include <core/dialogs/ioptionspage.h>

#include <QPointer>

namespace ProjectExplorer {
namespace Internal {

class DeviceSettingsWidget;

// Tools > Options > Devices: edits the device manager's editable copy.
class DeviceSettingsPage : public Core::IOptionsPage
{
    Q_OBJECT

public:
    explicit DeviceSettingsPage(QObject *parent = nullptr);

    QWidget *widget() override;
    void apply() override;
    void finish() override;

private:
    QPointer<DeviceSettingsWidget> m_widget;
};

} // namespace Internal
} // namespace ProjectExplorer

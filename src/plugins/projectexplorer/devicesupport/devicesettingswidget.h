/*
 * Declares a page for editing devices and the validator for a device's name. The page pairs
 * general fields, which suit any IDevice, with an IDeviceWidget, the type that
 * IDevice::createWidget() returns for a device's own settings. Both classes hold a DeviceManager;
 * the validator's pointer is to a const one, so checking a name cannot change the devices.
 */
#pragma once

#include "idevice.h"

#include <QList>
#include <QPointer>
#include <QValidator>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
QT_END_NAMESPACE

namespace ProjectExplorer {

class DeviceManager;
class DeviceManagerModel;
class IDeviceWidget;

namespace Internal {

// Accepts a name that is not blank and no other device's.
class NameValidator : public QValidator
{
    Q_OBJECT

public:
    explicit NameValidator(const DeviceManager *deviceManager, QWidget *parent = nullptr);

    // The edited device already bears a name; m_oldName keeps it apart from the names of the other
    // devices.
    void setDisplayName(const QString &name);

    State validate(QString &input, int &pos) const override;
    // QLineEdit calls this when editing ends on input that validate() does not accept, then
    // validates the result again.
    void fixup(QString &input) const override;

private:
    QString m_oldName;
    const DeviceManager *const m_deviceManager;
};

// The page's widget; it owns the device manager's editable copy while it exists.
class DeviceSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DeviceSettingsWidget(QWidget *parent = nullptr);
    ~DeviceSettingsWidget() override;

    void saveSettings();

private:
    void handleDeviceUpdated(Core::Id id);
    void currentDeviceChanged(int index);
    void addDevice();
    void removeDevice();
    void deviceNameEditingFinished();
    void setDefaultDevice();
    void testDevice();
    void handleProcessListRequested();

    void initGui();
    void setDeviceInfoWidgetsEnabled(bool enable);
    IDevice::ConstPtr currentDevice() const;
    int currentIndex() const;
    void fillInValues();
    void updateDeviceFromUi();
    void handleAdditionalActionRequest(Core::Id actionId);

    // Members are initialised in the order declared here, whatever the initialiser list says, so
    // these pointers can be built only from the ones above them.
    DeviceManager *const m_deviceManager;
    DeviceManagerModel *const m_deviceManagerModel;
    NameValidator *const m_nameValidator;
    QList<QPushButton *> m_additionalActionButtons;
    // Turns null by itself when the widget is deleted, so testing it for null tells whether there
    // is still a widget to use.
    QPointer<IDeviceWidget> m_configWidget;

    QLabel *m_deviceLabel = nullptr;
    QComboBox *m_configurationComboBox = nullptr;
    QGroupBox *m_generalGroupBox = nullptr;
    QLineEdit *m_nameLineEdit = nullptr;
    QLabel *m_osTypeValueLabel = nullptr;
    QLabel *m_autoDetectionValueLabel = nullptr;
    QLabel *m_deviceStateIconLabel = nullptr;
    QLabel *m_deviceStateTextLabel = nullptr;
    QGroupBox *m_osSpecificGroupBox = nullptr;
    QPushButton *m_addConfigButton = nullptr;
    QPushButton *m_removeConfigButton = nullptr;
    QPushButton *m_defaultDeviceButton = nullptr;
    QVBoxLayout *m_buttonsLayout = nullptr;
};

} // namespace Internal
} // namespace ProjectExplorer

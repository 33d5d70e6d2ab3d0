#include "devicesettingswidget.h"

#include "devicefactoryselectiondialog.h"
#include "devicemanager.h"
#include "devicemanagermodel.h"
#include "deviceprocessesdialog.h"
#include "devicetestdialog.h"
#include "idevicefactory.h"
#include "idevicewidget.h"

#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/orbassert.h>

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QVBoxLayout>

namespace ProjectExplorer {
namespace Internal {

static const char lastDeviceIndexKey[] = "LastDisplayedVeskDeviceConfig";

NameValidator::NameValidator(const DeviceManager *deviceManager, QWidget *parent)
    : QValidator(parent), m_deviceManager(deviceManager)
{
}

void NameValidator::setDisplayName(const QString &name)
{
    m_oldName = name;
}

QValidator::State NameValidator::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos)
    if (input.trimmed().isEmpty()
            || (input != m_oldName && m_deviceManager->hasDevice(input))) {
        return Intermediate;
    }
    return Acceptable;
}

void NameValidator::fixup(QString &input) const
{
    int dummy = 0;
    if (validate(input, dummy) != Acceptable)
        input = m_oldName;
}

DeviceSettingsWidget::DeviceSettingsWidget(QWidget *parent)
    : QWidget(parent),
      m_deviceManager(DeviceManager::cloneInstance()),
      m_deviceManagerModel(new DeviceManagerModel(m_deviceManager, this)),
      m_nameValidator(new NameValidator(m_deviceManager, this))
{
    initGui();
    connect(m_deviceManager, &DeviceManager::deviceUpdated,
            this, &DeviceSettingsWidget::handleDeviceUpdated);
}

DeviceSettingsWidget::~DeviceSettingsWidget()
{
    DeviceManager::removeClonedInstance();
    delete m_configWidget;
}

void DeviceSettingsWidget::initGui()
{
    setObjectName(QLatin1String("ProjectExplorer__Internal__DeviceSettingsWidget"));
    resize(728, 429);
    setWindowTitle(tr("Linux Device Configurations"));

    m_deviceLabel = new QLabel(tr("&Device:"));
    m_configurationComboBox = new QComboBox;
    m_configurationComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_deviceLabel->setBuddy(m_configurationComboBox);
    auto deviceRow = new QFormLayout;
    deviceRow->addRow(m_deviceLabel, m_configurationComboBox);

    m_generalGroupBox = new QGroupBox(tr("General"));
    m_nameLineEdit = new QLineEdit;
    m_osTypeValueLabel = new QLabel;
    m_autoDetectionValueLabel = new QLabel;
    m_deviceStateIconLabel = new QLabel;
    m_deviceStateTextLabel = new QLabel;
    auto nameLabel = new QLabel(tr("&Name:"));
    nameLabel->setBuddy(m_nameLineEdit);
    auto stateRow = new QHBoxLayout;
    stateRow->addWidget(m_deviceStateIconLabel);
    stateRow->addWidget(m_deviceStateTextLabel);
    stateRow->addStretch();
    auto generalForm = new QFormLayout(m_generalGroupBox);
    generalForm->addRow(nameLabel, m_nameLineEdit);
    generalForm->addRow(tr("Type:"), m_osTypeValueLabel);
    generalForm->addRow(tr("Auto-detected:"), m_autoDetectionValueLabel);
    generalForm->addRow(tr("Current state:"), stateRow);

    m_osSpecificGroupBox = new QGroupBox(tr("Type Specific"));
    m_osSpecificGroupBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);

    auto scrollContents = new QWidget;
    auto scrollLayout = new QVBoxLayout(scrollContents);
    scrollLayout->addWidget(m_generalGroupBox);
    scrollLayout->addWidget(m_osSpecificGroupBox);
    auto scrollArea = new QScrollArea;
    scrollArea->setWidgetResizable(true);
    scrollArea->setWidget(scrollContents);

    auto leftColumn = new QVBoxLayout;
    leftColumn->addLayout(deviceRow);
    leftColumn->addWidget(scrollArea);

    m_addConfigButton = new QPushButton(tr("&Add..."));
    m_removeConfigButton = new QPushButton(tr("&Remove"));
    m_removeConfigButton->setEnabled(false);
    m_defaultDeviceButton = new QPushButton(tr("Set As Default"));
    m_defaultDeviceButton->setEnabled(false);
    auto line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_buttonsLayout = new QVBoxLayout;
    m_buttonsLayout->addWidget(m_addConfigButton);
    m_buttonsLayout->addWidget(m_removeConfigButton);
    m_buttonsLayout->addWidget(m_defaultDeviceButton);
    m_buttonsLayout->addWidget(line);
    m_buttonsLayout->addStretch();

    auto mainLayout = new QHBoxLayout(this);
    mainLayout->addLayout(leftColumn);
    mainLayout->addLayout(m_buttonsLayout);

    connect(m_addConfigButton, &QAbstractButton::clicked, this, &DeviceSettingsWidget::addDevice);
    connect(m_nameLineEdit, &QLineEdit::editingFinished,
            this, &DeviceSettingsWidget::deviceNameEditingFinished);
    connect(m_removeConfigButton, &QAbstractButton::clicked,
            this, &DeviceSettingsWidget::removeDevice);

    m_configurationComboBox->setModel(m_deviceManagerModel);
    m_nameLineEdit->setValidator(m_nameValidator);

    bool hasDeviceFactories = false;
    for (const IDeviceFactory *f : ExtensionSystem::PluginManager::objectsOfType<IDeviceFactory>()) {
        if (f->canCreate()) {
            hasDeviceFactories = true;
            break;
        }
    }
    m_addConfigButton->setEnabled(hasDeviceFactories);

    int lastIndex = Core::ICore::settings()->value(QLatin1String(lastDeviceIndexKey), 0).toInt();
    if (lastIndex == -1)
        lastIndex = 0;
    if (lastIndex < m_configurationComboBox->count())
        m_configurationComboBox->setCurrentIndex(lastIndex);
    connect(m_configurationComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &DeviceSettingsWidget::currentDeviceChanged);
    currentDeviceChanged(currentIndex());
    connect(m_defaultDeviceButton, &QAbstractButton::clicked,
            this, &DeviceSettingsWidget::setDefaultDevice);
}

void DeviceSettingsWidget::saveSettings()
{
    Core::ICore::settings()->setValue(QLatin1String(lastDeviceIndexKey), currentIndex());
    DeviceManager::replaceInstance();
}

void DeviceSettingsWidget::addDevice()
{
    DeviceFactorySelectionDialog d;
    if (d.exec() != QDialog::Accepted)
        return;

    const Core::Id toCreate = d.selectedId();
    if (!toCreate.isValid())
        return;
    IDeviceFactory *const factory = IDeviceFactory::find(toCreate);
    if (!factory)
        return;
    const IDevice::Ptr device = factory->create(toCreate);
    if (!device)
        return;

    m_deviceManager->addDevice(device);
    m_removeConfigButton->setEnabled(true);
    m_configurationComboBox->setCurrentIndex(m_deviceManagerModel->indexOf(device));
    if (device->hasDeviceTester())
        testDevice();
}

void DeviceSettingsWidget::removeDevice()
{
    m_deviceManager->removeDevice(currentDevice()->id());
    if (m_deviceManager->deviceCount() == 0)
        currentDeviceChanged(-1);
}

void DeviceSettingsWidget::deviceNameEditingFinished()
{
    if (m_configurationComboBox->count() == 0)
        return;

    const QString newName = m_nameLineEdit->text();
    m_deviceManager->editableDevice(currentDevice()->id())->setDisplayName(newName);
    m_nameValidator->setDisplayName(newName);
    m_deviceManagerModel->updateDevice(currentDevice()->id());
}

void DeviceSettingsWidget::setDefaultDevice()
{
    m_deviceManager->setDefaultDevice(currentDevice()->id());
    m_defaultDeviceButton->setEnabled(false);
}

void DeviceSettingsWidget::testDevice()
{
    const IDevice::ConstPtr device = currentDevice();
    ORB_ASSERT(device && device->hasDeviceTester(), return);
    DeviceTestDialog dlg(device, this);
    dlg.exec();
}

void DeviceSettingsWidget::handleDeviceUpdated(Core::Id id)
{
    const int index = m_deviceManagerModel->indexForId(id);
    if (index == currentIndex())
        currentDeviceChanged(index);
}

void DeviceSettingsWidget::currentDeviceChanged(int index)
{
    qDeleteAll(m_additionalActionButtons);
    m_additionalActionButtons.clear();
    delete m_configWidget;

    const IDevice::ConstPtr device = m_deviceManagerModel->device(index);
    if (!device) {
        setDeviceInfoWidgetsEnabled(false);
        m_removeConfigButton->setEnabled(false);
        m_nameLineEdit->clear();
        m_osTypeValueLabel->clear();
        m_autoDetectionValueLabel->clear();
        m_defaultDeviceButton->setEnabled(false);
        return;
    }
    setDeviceInfoWidgetsEnabled(true);
    m_removeConfigButton->setEnabled(true);

    if (device->hasDeviceTester()) {
        auto button = new QPushButton(tr("Test"));
        m_additionalActionButtons << button;
        connect(button, &QAbstractButton::clicked, this, &DeviceSettingsWidget::testDevice);
        m_buttonsLayout->insertWidget(m_buttonsLayout->count() - 1, button);
    }
    if (device->canCreateProcessModel()) {
        auto button = new QPushButton(tr("Show Running Processes..."));
        m_additionalActionButtons << button;
        connect(button, &QAbstractButton::clicked,
                this, &DeviceSettingsWidget::handleProcessListRequested);
        m_buttonsLayout->insertWidget(m_buttonsLayout->count() - 1, button);
    }
    for (const Core::Id id : device->actionIds()) {
        auto button = new QPushButton(device->displayNameForActionId(id));
        m_additionalActionButtons << button;
        connect(button, &QAbstractButton::clicked, this, [this, id] {
            handleAdditionalActionRequest(id);
        });
        m_buttonsLayout->insertWidget(m_buttonsLayout->count() - 1, button);
    }

    if (!m_osSpecificGroupBox->layout())
        new QVBoxLayout(m_osSpecificGroupBox);
    m_configWidget = m_deviceManager->editableDevice(device->id())->createWidget();
    if (m_configWidget)
        m_osSpecificGroupBox->layout()->addWidget(m_configWidget);
    fillInValues();
}

void DeviceSettingsWidget::fillInValues()
{
    const IDevice::ConstPtr current = currentDevice();
    m_defaultDeviceButton->setEnabled(m_deviceManager->defaultDevice(current->type()) != current);
    m_osTypeValueLabel->setText(current->displayType());
    m_autoDetectionValueLabel->setText(current->isAutoDetected()
            ? tr("Yes (id is \"%1\")").arg(current->id().toString()) : tr("No"));
    m_nameValidator->setDisplayName(current->displayName());

    QString image;
    switch (current->deviceState()) {
    case IDevice::StateReadyToUse:
        image = QLatin1String(":/projectexplorer/images/DeviceReadyToUse.png");
        break;
    case IDevice::StateConnected:
        image = QLatin1String(":/projectexplorer/images/DeviceConnected.png");
        break;
    case IDevice::StateDisconnected:
        image = QLatin1String(":/projectexplorer/images/DeviceDisconnected.png");
        break;
    case IDevice::StateUnknown:
        break;
    }
    m_deviceStateIconLabel->setVisible(!image.isEmpty());
    if (!image.isEmpty())
        m_deviceStateIconLabel->setPixmap(QPixmap(image));
    m_deviceStateTextLabel->setText(current->deviceStateToString());

    m_removeConfigButton->setEnabled(!current->isAutoDetected()
            || current->deviceState() == IDevice::StateDisconnected);
    m_nameLineEdit->setText(current->displayName());
}

void DeviceSettingsWidget::updateDeviceFromUi()
{
    deviceNameEditingFinished();
    if (m_configWidget)
        m_configWidget->updateDeviceFromUi();
}

void DeviceSettingsWidget::setDeviceInfoWidgetsEnabled(bool enable)
{
    m_deviceLabel->setEnabled(enable);
    m_configurationComboBox->setEnabled(enable);
    m_generalGroupBox->setEnabled(enable);
    m_osSpecificGroupBox->setEnabled(enable);
}

int DeviceSettingsWidget::currentIndex() const
{
    return m_configurationComboBox->currentIndex();
}

IDevice::ConstPtr DeviceSettingsWidget::currentDevice() const
{
    Q_ASSERT(currentIndex() != -1);
    return m_deviceManagerModel->device(currentIndex());
}

void DeviceSettingsWidget::handleProcessListRequested()
{
    ORB_ASSERT(currentDevice()->canCreateProcessModel(), return);
    updateDeviceFromUi();
    DeviceProcessesDialog dlg;
    dlg.addCloseButton();
    dlg.setDevice(currentDevice());
    dlg.exec();
}

void DeviceSettingsWidget::handleAdditionalActionRequest(Core::Id actionId)
{
    const IDevice::Ptr device = m_deviceManager->editableDevice(currentDevice()->id());
    ORB_ASSERT(device, return);
    updateDeviceFromUi();
    device->executeAction(actionId, this);
    currentDeviceChanged(currentIndex());
}

} // namespace Internal
} // namespace ProjectExplorer

/*
 * Lets the user pick one device type from those offered by the registered factories, and hands its
 * id back to the caller. The constructor fills the list from the plugin manager's factory objects
 * and stores each id in its item; selectedId() later reads it back from the selected item. The Ok
 * button follows the selection, so it is disabled while nothing is selected.
 */
#include "devicefactoryselectiondialog.h"

#include "idevicefactory.h"

#include <extensionsystem/pluginmanager.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ProjectExplorer {
namespace Internal {

DeviceFactorySelectionDialog::DeviceFactorySelectionDialog(QWidget *parent)
    : QDialog(parent),
      m_listWidget(new QListWidget(this)),
      m_buttonBox(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setWindowTitle(tr("Device Configuration Wizard Selection"));
    resize(414, 331);
    auto layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Available device types:"), this));
    layout->addWidget(m_listWidget);
    layout->addWidget(m_buttonBox);
    m_buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Start Wizard"));

    const QList<IDeviceFactory *> factories
            = ExtensionSystem::PluginManager::objectsOfType<IDeviceFactory>();
    for (const IDeviceFactory *factory : factories) {
        if (!factory->canCreate())
            continue;
        // A factory may offer several ids, and each gets a row of its own.
        for (const Core::Id id : factory->availableCreationIds()) {
            auto item = new QListWidgetItem(factory->displayNameForId(id), m_listWidget);
            item->setData(Qt::UserRole, QVariant::fromValue(id));
        }
    }

    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_listWidget, &QListWidget::itemSelectionChanged,
            this, &DeviceFactorySelectionDialog::handleItemSelectionChanged);
    connect(m_listWidget, &QListWidget::itemDoubleClicked,
            this, &DeviceFactorySelectionDialog::handleItemDoubleClicked);
    // No selection signal has arrived yet, so this first call is what brings Ok into its disabled
    // state.
    handleItemSelectionChanged();
}

// Returns an invalid id if nothing is selected. Only the selection counts, not whether the dialog
// was accepted, so callers have to check the dialog's result themselves.
Core::Id DeviceFactorySelectionDialog::selectedId() const
{
    const QList<QListWidgetItem *> selected = m_listWidget->selectedItems();
    if (selected.isEmpty())
        return Core::Id();
    return selected.first()->data(Qt::UserRole).value<Core::Id>();
}

void DeviceFactorySelectionDialog::handleItemSelectionChanged()
{
    m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!m_listWidget->selectedItems().isEmpty());
}

void DeviceFactorySelectionDialog::handleItemDoubleClicked()
{
    accept();
}

} // namespace Internal
} // namespace ProjectExplorer

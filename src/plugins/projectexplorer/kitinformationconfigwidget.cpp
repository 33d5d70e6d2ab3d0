/*
 * Implements the rows that show and edit a kit's device type, device, sysroot, compiler and
 * environment. Data runs in a loop: refresh() reads a value from m_kit through the matching kit
 * information and puts it into the widget, and a change made in the widget comes back through a
 * handler that writes it to m_kit. Setting a widget from code emits the same signals as a user
 * does, so ignore flags break the loop where it would do harm. The constructors fill their widgets
 * before they connect these handlers, so building a row stores nothing in the kit.
 */
#include "kitinformationconfigwidget.h"

#include "devicekitinformation.h"
#include "devicetypekitinformation.h"
#include "environmentkitinformation.h"
#include "kit.h"
#include "projectexplorerconstants.h"
#include "sysrootkitinformation.h"
#include "toolchain.h"
#include "toolchainkitinformation.h"
#include "toolchainmanager.h"
#include "devicesupport/devicemanager.h"
#include "devicesupport/devicemanagermodel.h"
#include "devicesupport/idevicefactory.h"

#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/environment.h>
#include <utils/fancylineedit.h>
#include <utils/orbassert.h>
#include <utils/pathchooser.h>
#include <utils/plaintext.h>

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ProjectExplorer {
namespace Internal {

// Device type

DeviceTypeInformationConfigWidget::DeviceTypeInformationConfigWidget(Kit *workingCopy,
                                                                     const KitInformation *ki)
    : KitConfigWidget(workingCopy, ki),
      m_comboBox(new QComboBox)
{
    // Each entry carries the type id in its setting form, which refresh() compares and
    // currentTypeChanged() turns back into an id. The box is filled before the connect below
    // because a combo box selects its first entry by itself, and that would otherwise overwrite
    // the kit's type.
    for (IDeviceFactory *factory : ExtensionSystem::PluginManager::objectsOfType<IDeviceFactory>()) {
        for (Core::Id id : factory->availableCreationIds())
            m_comboBox->addItem(factory->displayNameForId(id), id.toSetting());
    }
    m_comboBox->setToolTip(toolTip());

    refresh();
    connect(m_comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &DeviceTypeInformationConfigWidget::currentTypeChanged);
}

DeviceTypeInformationConfigWidget::~DeviceTypeInformationConfigWidget()
{
    // The combo box is created without a parent and mainWidget() only hands out the pointer, so
    // the row deletes it.
    delete m_comboBox;
}

QString DeviceTypeInformationConfigWidget::displayName() const
{
    return tr("Device type:");
}

QString DeviceTypeInformationConfigWidget::toolTip() const
{
    return tr("The type of device to run applications on.");
}

void DeviceTypeInformationConfigWidget::makeReadOnly()
{
    m_comboBox->setEnabled(false);
}

void DeviceTypeInformationConfigWidget::refresh()
{
    // A type no factory offers shows no entry and stays in the kit as it is.
    const Core::Id devType = DeviceTypeKitInformation::deviceTypeId(m_kit);
    // -1 clears the selection. It stays when the kit has no valid type, since the loop is then
    // skipped, and when no entry matches.
    int index = -1;
    for (int i = 0; devType.isValid() && i < m_comboBox->count(); ++i) {
        if (m_comboBox->itemData(i) == devType.toSetting()) {
            index = i;
            break;
        }
    }
    // setCurrentIndex() emits currentIndexChanged() before it returns. Without the flag, showing
    // -1 for a type that is not offered would store an invalid id and lose the kit's type.
    m_ignoreChange = true;
    m_comboBox->setCurrentIndex(index);
    m_ignoreChange = false;
}

QWidget *DeviceTypeInformationConfigWidget::mainWidget() const
{
    return m_comboBox;
}

void DeviceTypeInformationConfigWidget::currentTypeChanged(int idx)
{
    if (m_ignoreChange)
        return;
    // No selection is stored as an invalid id.
    const Core::Id type = idx < 0 ? Core::Id()
                                  : Core::Id::fromSetting(m_comboBox->itemData(idx));
    DeviceTypeKitInformation::setDeviceTypeId(m_kit, type);
}

// Device

DeviceInformationConfigWidget::DeviceInformationConfigWidget(Kit *workingCopy,
                                                             const KitInformation *ki)
    : KitConfigWidget(workingCopy, ki),
      m_comboBox(new QComboBox),
      m_manageButton(new QPushButton(KitConfigWidget::msgManage())),
      m_model(new DeviceManagerModel(DeviceManager::instance(), this))
{
    // The combo box connects to the model here, ahead of the connects below. On a reset it has
    // therefore dropped its old selection by the time modelReset() selects the remembered device.
    m_comboBox->setModel(m_model);
    refresh();
    m_comboBox->setToolTip(toolTip());

    connect(m_model, &QAbstractItemModel::modelAboutToBeReset,
            this, &DeviceInformationConfigWidget::modelAboutToReset);
    connect(m_model, &QAbstractItemModel::modelReset,
            this, &DeviceInformationConfigWidget::modelReset);
    connect(m_comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &DeviceInformationConfigWidget::currentDeviceChanged);
    connect(m_manageButton, &QAbstractButton::clicked, this, [this] {
        Core::ICore::showOptionsDialog(Constants::DEVICE_SETTINGS_PAGE_ID, m_manageButton);
    });
}

DeviceInformationConfigWidget::~DeviceInformationConfigWidget()
{
    // The model is a child of this object and goes only after this body has run, so it outlives
    // the combo box that shows it.
    delete m_comboBox;
    delete m_manageButton;
}

QString DeviceInformationConfigWidget::displayName() const
{
    return tr("Device:");
}

QString DeviceInformationConfigWidget::toolTip() const
{
    return tr("The device to run the applications on.");
}

void DeviceInformationConfigWidget::makeReadOnly()
{
    m_comboBox->setEnabled(false);
}

void DeviceInformationConfigWidget::refresh()
{
    // The filter decides which rows exist, so it has to be set before the device is turned into an
    // index. If this resets the model, modelReset() first selects the previously shown device
    // again, and the next line then moves on to the kit's own device.
    m_model->setTypeFilter(DeviceTypeKitInformation::deviceTypeId(m_kit));
    m_comboBox->setCurrentIndex(m_model->indexOf(DeviceKitInformation::device(m_kit)));
}

QWidget *DeviceInformationConfigWidget::mainWidget() const
{
    return m_comboBox;
}

QWidget *DeviceInformationConfigWidget::buttonWidget() const
{
    return m_manageButton;
}

void DeviceInformationConfigWidget::modelAboutToReset()
{
    // Row numbers mean nothing once the model is rebuilt, so the device is remembered by its id:
    // one at row 2 is at row 0 after the two before it are gone.
    m_selectedId = m_model->deviceId(m_comboBox->currentIndex());
    // Index changes that the combo box makes during the reset are no choice of the user and must
    // not reach the kit.
    m_ignoreChange = true;
}

void DeviceInformationConfigWidget::modelReset()
{
    // The flag is still set here, so selecting the device again does not store it. Clearing the
    // flag first would send this change through currentDeviceChanged().
    m_comboBox->setCurrentIndex(m_model->indexForId(m_selectedId));
    m_ignoreChange = false;
}

void DeviceInformationConfigWidget::currentDeviceChanged()
{
    if (m_ignoreChange)
        return;
    DeviceKitInformation::setDeviceId(m_kit, m_model->deviceId(m_comboBox->currentIndex()));
}

// System root

SysRootInformationConfigWidget::SysRootInformationConfigWidget(Kit *workingCopy,
                                                               const KitInformation *ki)
    : KitConfigWidget(workingCopy, ki),
      m_chooser(new Utils::PathChooser)
{
    m_chooser->setExpectedKind(Utils::PathChooser::ExistingDirectory);
    m_chooser->setHistoryCompleter(QLatin1String("PE.SysRoot.History"));
    m_chooser->setFileName(SysRootKitInformation::sysRoot(m_kit));
    connect(m_chooser, &Utils::PathChooser::rawPathChanged,
            this, &SysRootInformationConfigWidget::pathWasChanged);
}

SysRootInformationConfigWidget::~SysRootInformationConfigWidget()
{
    delete m_chooser;
}

QString SysRootInformationConfigWidget::displayName() const
{
    return tr("Sysroot:");
}

QString SysRootInformationConfigWidget::toolTip() const
{
    return tr("The root directory of the system image to use.<br>"
              "Leave empty when building for the desktop.");
}

void SysRootInformationConfigWidget::makeReadOnly()
{
    m_chooser->setReadOnly(true);
}

void SysRootInformationConfigWidget::refresh()
{
    // While the row itself stores a path the line edit stays as typed.
    if (!m_ignoreChange)
        m_chooser->setFileName(SysRootKitInformation::sysRoot(m_kit));
}

QWidget *SysRootInformationConfigWidget::mainWidget() const
{
    // The chooser's parts are handed out separately, the line edit here and its first button in
    // buttonWidget(). m_chooser must stay alive as long as they are in use, as it is the object
    // that reports path changes.
    return m_chooser->lineEdit();
}

QWidget *SysRootInformationConfigWidget::buttonWidget() const
{
    return m_chooser->buttonAtIndex(0);
}

void SysRootInformationConfigWidget::setPalette(const QPalette &p)
{
    KitConfigWidget::setPalette(p);
    // The chooser takes a single color here instead of a palette, so the text color of the active
    // group is picked out for it.
    m_chooser->setOkColor(p.color(QPalette::Active, QPalette::Text));
}

void SysRootInformationConfigWidget::pathWasChanged()
{
    // The flag has to enclose the call: if storing the path leads back to refresh() before
    // setSysRoot() returns, the line edit would be rewritten under the user's hands.
    m_ignoreChange = true;
    SysRootKitInformation::setSysRoot(m_kit, m_chooser->fileName());
    m_ignoreChange = false;
}

// Tool chain

ToolChainInformationConfigWidget::ToolChainInformationConfigWidget(Kit *workingCopy,
                                                                   const KitInformation *ki)
    : KitConfigWidget(workingCopy, ki),
      m_comboBox(new QComboBox)
{
    m_comboBox->setToolTip(toolTip());

    refresh();
    connect(m_comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &ToolChainInformationConfigWidget::currentToolChainChanged);

    m_manageButton = new QPushButton(KitConfigWidget::msgManage());
    m_manageButton->setContentsMargins(0, 0, 0, 0);
    connect(m_manageButton, &QAbstractButton::clicked, this, [this] {
        Core::ICore::showOptionsDialog(Constants::TOOLCHAIN_SETTINGS_PAGE_ID, m_manageButton);
    });
}

ToolChainInformationConfigWidget::~ToolChainInformationConfigWidget()
{
    delete m_comboBox;
    delete m_manageButton;
}

QString ToolChainInformationConfigWidget::displayName() const
{
    return tr("Compiler:");
}

QString ToolChainInformationConfigWidget::toolTip() const
{
    return tr("The compiler to use for building.<br>"
              "Make sure the compiler will produce binaries compatible with the target device, "
              "Qt version and other libraries used.");
}

void ToolChainInformationConfigWidget::makeReadOnly()
{
    // Disabling the box is not enough, since refresh() works out the enabled state anew and would
    // make a read-only row editable again.
    m_isReadOnly = true;
    m_comboBox->setEnabled(false);
}

void ToolChainInformationConfigWidget::refresh()
{
    // Clearing, adding the first entry and selecting one can each move the current index. The flag
    // keeps currentToolChainChanged() from storing these steps in the kit.
    m_ignoreChanges = true;
    m_comboBox->clear();
    const QList<ToolChain *> toolChains = ToolChainManager::toolChains();
    for (ToolChain *tc : toolChains)
        m_comboBox->addItem(tc->displayName(), tc->id());

    // The placeholder carries empty data. A kit without a compiler gives an empty id below, so the
    // search finds the placeholder at index 0 and shows it.
    if (toolChains.isEmpty())
        m_comboBox->addItem(tr("<No compiler available>"), QString());

    const ToolChain *current = ToolChainKitInformation::toolChain(m_kit);
    const QByteArray id = current ? current->id() : QByteArray();
    // An id that matches no entry leaves -1, so the box shows nothing instead of a compiler the
    // kit does not use.
    int index = -1;
    for (int i = 0; i < m_comboBox->count(); ++i) {
        if (m_comboBox->itemData(i).toByteArray() == id) {
            index = i;
            break;
        }
    }
    m_comboBox->setCurrentIndex(index);
    // The only compiler must still be choosable for a kit that lacks it.
    const bool choice = m_comboBox->count() > 1
            || (!toolChains.isEmpty() && current != toolChains.first());
    // With one compiler the box is disabled if the kit uses it and enabled if the kit has none.
    // With no compiler there is just the placeholder, so the count is 1, the list is empty and the
    // box is disabled.
    m_comboBox->setEnabled(choice && !m_isReadOnly);
    m_ignoreChanges = false;
}

QWidget *ToolChainInformationConfigWidget::mainWidget() const
{
    return m_comboBox;
}

QWidget *ToolChainInformationConfigWidget::buttonWidget() const
{
    return m_manageButton;
}

void ToolChainInformationConfigWidget::currentToolChainChanged(int idx)
{
    if (m_ignoreChanges)
        return;
    // Entries hold ids instead of pointers, so the compiler is looked up at the moment of the
    // change and the list cannot hand out one that has been deleted since refresh().
    const QByteArray id = m_comboBox->itemData(idx).toByteArray();
    ToolChainKitInformation::setToolChain(m_kit, ToolChainManager::findToolChain(id));
}

// Environment

KitEnvironmentConfigWidget::KitEnvironmentConfigWidget(Kit *workingCopy,
                                                       const KitInformation *ki)
    : KitConfigWidget(workingCopy, ki),
      m_summaryLabel(new QLabel),
      m_manageButton(new QPushButton)
{
    // Names and values come from kit files.
    m_summaryLabel->setTextFormat(Qt::PlainText);
    refresh();
    m_manageButton->setText(tr("Change..."));
    connect(m_manageButton, &QAbstractButton::clicked,
            this, &KitEnvironmentConfigWidget::editEnvironmentChanges);
}

KitEnvironmentConfigWidget::~KitEnvironmentConfigWidget()
{
    // The dialog is a child of the summary label.
    delete m_summaryLabel;
    delete m_manageButton;
}

QString KitEnvironmentConfigWidget::displayName() const
{
    return tr("Environment:");
}

QString KitEnvironmentConfigWidget::toolTip() const
{
    return tr("Additional environment settings when using this kit.");
}

QStringList KitEnvironmentConfigWidget::sortedChanges() const
{
    QList<Utils::EnvironmentItem> changes = EnvironmentKitInformation::environmentChanges(m_kit);
    // The sort must be stable: entries with the same name keep their relative order, so B=1, A=2,
    // A=3 becomes A=2, A=3, B=1.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const Utils::EnvironmentItem &a, const Utils::EnvironmentItem &b) {
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    return Utils::EnvironmentItem::toStringList(changes);
}

// Feeds two views from one sorted list: the label gets a single line cut to its present width, the
// open editor gets the full text with one change per line. The editor's whole text is replaced
// each time.
void KitEnvironmentConfigWidget::refresh()
{
    const QStringList changes = sortedChanges();
    QString shortSummary = changes.join(QLatin1String("; "));
    const QFontMetrics fm(m_summaryLabel->font());
    shortSummary = fm.elidedText(shortSummary, Qt::ElideRight, m_summaryLabel->width());
    m_summaryLabel->setText(shortSummary.isEmpty() ? tr("No changes to apply.") : shortSummary);
    if (m_editor)
        m_editor->setPlainText(changes.join(QLatin1Char('\n')));
}

void KitEnvironmentConfigWidget::makeReadOnly()
{
    m_manageButton->setEnabled(false);
    // Rejecting emits finished(), which runs closeChangesDialog(). A row made read-only thus
    // leaves no open dialog whose Apply button could still write to the kit.
    if (m_dialog)
        m_dialog->reject();
}

QWidget *KitEnvironmentConfigWidget::mainWidget() const
{
    return m_summaryLabel;
}

QWidget *KitEnvironmentConfigWidget::buttonWidget() const
{
    return m_manageButton;
}

void KitEnvironmentConfigWidget::editEnvironmentChanges()
{
    // The dialog is not modal, so the button can be clicked again while it is open. The existing
    // dialog is then brought to the front, which keeps it to one dialog and one editor per row.
    if (m_dialog) {
        m_dialog->activateWindow();
        m_dialog->raise();
        return;
    }
    ORB_ASSERT(!m_editor, return);

    m_dialog = new QDialog(m_summaryLabel);
    m_dialog->setWindowTitle(tr("Edit Environment Changes"));
    auto layout = new QVBoxLayout(m_dialog);
    // The editor needs no parent here: adding it to the dialog's layout makes it a child of the
    // dialog, which then deletes it.
    m_editor = new QPlainTextEdit;
    m_editor->setToolTip(tr("Enter one variable per line with the variable name "
                            "separated from the variable value by \"=\".<br>"
                            "Environment variables can be referenced with ${OTHER}."));
    auto buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Apply
                                        | QDialogButtonBox::Cancel);
    layout->addWidget(m_editor);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, m_dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, m_dialog, &QDialog::reject);
    connect(m_dialog, &QDialog::accepted, this, &KitEnvironmentConfigWidget::applyChanges);
    // finished() comes for OK, Cancel and closing the window alike, so the dialog is taken down
    // whichever way it ends. Apply below is connected directly to applyChanges() and leaves the
    // dialog open.
    connect(m_dialog, &QDialog::finished, this, &KitEnvironmentConfigWidget::closeChangesDialog);
    connect(buttons->button(QDialogButtonBox::Apply), &QAbstractButton::clicked,
            this, &KitEnvironmentConfigWidget::applyChanges);

    // m_editor is set by now, so this call fills it with the kit's current changes before the
    // dialog appears.
    refresh();
    m_dialog->show();
}

void KitEnvironmentConfigWidget::applyChanges()
{
    ORB_ASSERT(m_editor, return);
    // Empty lines stay: each becomes the removal of an empty name.
    const QStringList lines = Utils::documentLines(m_editor->document());
    EnvironmentKitInformation::setEnvironmentChanges(
                m_kit, Utils::EnvironmentItem::fromStringList(lines));
}

void KitEnvironmentConfigWidget::closeChangesDialog()
{
    // This runs inside a signal of the dialog itself, so deletion has to wait for the event loop.
    // The pointers are cleared at once, so that refresh() does not touch the old editor and the
    // next click builds a new dialog.
    m_dialog->deleteLater();
    m_dialog = nullptr;
    m_editor = nullptr;
}

} // namespace Internal
} // namespace ProjectExplorer

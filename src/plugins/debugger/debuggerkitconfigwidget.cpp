/*
 * Shows a kit's debugger in a combo box and writes the user's choice back to the kit. refresh()
 * rebuilds the entries from DebuggerItemManager's list and reselects the kit's own debugger; it
 * runs at construction and again on debuggersChanged. A user's pick goes through
 * currentDebuggerChanged() to DebuggerKitInformation::setDebugger(). Since both paths move the
 * combo box index, m_ignoreChanges keeps a rebuild from being taken for a pick.
 */
#include "debuggerkitconfigwidget.h"

#include "debuggeritemmanager.h"
#include "debuggerkitinformation.h"

#include <core/icore.h>
#include <projectexplorer/kit.h>

#include <QComboBox>
#include <QPushButton>

namespace Debugger::Internal {

DebuggerKitConfigWidget::DebuggerKitConfigWidget(ProjectExplorer::Kit *workingCopy,
                                                 const ProjectExplorer::KitInformation *ki)
    : KitConfigWidget(workingCopy, ki),
      m_comboBox(new QComboBox),
      m_manageButton(new QPushButton(KitConfigWidget::msgManage()))
{
    m_comboBox->setObjectName(QLatin1String("debuggerComboBox"));
    m_comboBox->setEnabled(true);
    refresh();
    connect(m_comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &DebuggerKitConfigWidget::currentDebuggerChanged);

    m_manageButton->setObjectName(QLatin1String("manageDebuggersButton"));
    m_manageButton->setContentsMargins(0, 0, 0, 0);
    connect(m_manageButton, &QAbstractButton::clicked,
            this, &DebuggerKitConfigWidget::manageDebuggers);

    if (DebuggerItemManager *manager = DebuggerItemManager::instance())
        connect(manager, &DebuggerItemManager::debuggersChanged,
                this, &DebuggerKitConfigWidget::refresh);
}

// mainWidget() and buttonWidget() hand these two out, but they stay owned here.
DebuggerKitConfigWidget::~DebuggerKitConfigWidget()
{
    delete m_comboBox;
    delete m_manageButton;
}

QString DebuggerKitConfigWidget::displayName() const
{
    return tr("Debugger:");
}

QString DebuggerKitConfigWidget::toolTip() const
{
    return tr("The debugger to use for this kit.");
}

void DebuggerKitConfigWidget::makeReadOnly()
{
    m_manageButton->setEnabled(false);
    m_comboBox->setEnabled(false);
}

void DebuggerKitConfigWidget::refresh()
{
    // Clearing and filling the combo box emit index changes; unmasked, the kit would be set to
    // None as soon as the first entry goes in.
    m_ignoreChanges = true;
    m_comboBox->clear();
    m_comboBox->setToolTip(toolTip());
    m_comboBox->addItem(tr("None"), QString());
    for (const DebuggerItem &item : DebuggerItemManager::debuggers())
        m_comboBox->addItem(item.displayName(), item.id());

    const DebuggerItem *item = DebuggerKitInformation::debugger(m_kit);
    selectDebugger(item ? item->id() : QVariant());
    m_ignoreChanges = false;
}

// Falls back to index 0, the None entry, when id is invalid or belongs to no listed debugger.
void DebuggerKitConfigWidget::selectDebugger(const QVariant &id)
{
    int index = 0;
    for (int i = 0; i < m_comboBox->count(); ++i) {
        if (m_comboBox->itemData(i) == id) {
            index = i;
            break;
        }
    }
    m_comboBox->setCurrentIndex(index);
}

QWidget *DebuggerKitConfigWidget::mainWidget() const
{
    return m_comboBox;
}

QWidget *DebuggerKitConfigWidget::buttonWidget() const
{
    return m_manageButton;
}

void DebuggerKitConfigWidget::manageDebuggers()
{
    Core::ICore::showOptionsDialog("N.ProjectExplorer.DebuggerOptions", m_manageButton);
}

void DebuggerKitConfigWidget::currentDebuggerChanged(int index)
{
    // Index -1 means an emptied combo box. Entry 0 carries a null string, which setDebugger()
    // stores as no debugger.
    if (m_ignoreChanges || index < 0)
        return;
    DebuggerKitInformation::setDebugger(m_kit, m_comboBox->itemData(index));
}

} // namespace Debugger::Internal

#include "debuggerkitconfigwidget.h"

#include "debuggeritemmanager.h"
#include "debuggerkitinformation.h"

#include <projectexplorer/kit.h>

#include <QComboBox>

namespace Debugger::Internal {

DebuggerKitConfigWidget::DebuggerKitConfigWidget(ProjectExplorer::Kit *workingCopy,
                                                 const ProjectExplorer::KitInformation *ki)
    : KitConfigWidget(workingCopy, ki),
      m_comboBox(new QComboBox)
{
    m_comboBox->setToolTip(toolTip());
    refresh();
    connect(m_comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &DebuggerKitConfigWidget::currentDebuggerChanged);
    if (DebuggerItemManager *manager = DebuggerItemManager::instance())
        connect(manager, &DebuggerItemManager::debuggersChanged,
                this, &DebuggerKitConfigWidget::refresh);
}

DebuggerKitConfigWidget::~DebuggerKitConfigWidget()
{
    delete m_comboBox;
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
    m_comboBox->setEnabled(false);
}

void DebuggerKitConfigWidget::fillComboBox()
{
    m_comboBox->clear();
    m_comboBox->addItem(tr("None"), QVariant());
    for (const DebuggerItem &item : DebuggerItemManager::debuggers())
        m_comboBox->addItem(item.displayName(), item.id());
}

void DebuggerKitConfigWidget::refresh()
{
    m_ignoreChange = true;
    fillComboBox();
    const QVariant id = m_kit->value(DebuggerKitInformation::id());
    int index = 0;
    for (int i = 1; id.isValid() && i < m_comboBox->count(); ++i) {
        if (m_comboBox->itemData(i) == id) {
            index = i;
            break;
        }
    }
    m_comboBox->setCurrentIndex(index);
    m_ignoreChange = false;
}

QWidget *DebuggerKitConfigWidget::mainWidget() const
{
    return m_comboBox;
}

void DebuggerKitConfigWidget::currentDebuggerChanged(int index)
{
    if (m_ignoreChange || index < 0)
        return;
    DebuggerKitInformation::setDebugger(m_kit, m_comboBox->itemData(index));
}

} // namespace Debugger::Internal

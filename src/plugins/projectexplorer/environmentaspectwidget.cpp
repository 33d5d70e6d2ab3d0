/*
 * Shows an environment aspect and keeps the two in step in both directions. A choice in the combo
 * box or an edit of the changes goes to the aspect, and the aspect's signals update the controls.
 * The flag m_ignoreChange is set while the widget itself writes to the aspect, so that the signals
 * this causes do not come back and overwrite the controls.
 */
#include "environmentaspectwidget.h"

#include "environmentaspect.h"
#include "environmentwidget.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ProjectExplorer {

EnvironmentAspectWidget::EnvironmentAspectWidget(EnvironmentAspect *aspect,
                                                 QWidget *additionalWidget)
    : m_aspect(aspect), m_additionalWidget(additionalWidget)
{
    ORB_ASSERT(m_aspect, return);
    setContentsMargins(0, 0, 0, 0);
    auto topLayout = new QVBoxLayout(this);
    topLayout->setMargin(0);

    auto baseEnvironmentWidget = new QWidget;
    auto baseLayout = new QHBoxLayout(baseEnvironmentWidget);
    baseLayout->setMargin(0);
    auto label = new QLabel(tr("Base environment for this run configuration:"), this);
    baseLayout->addWidget(label);
    m_baseEnvironmentComboBox = new QComboBox;
    QString baseDisplayName;
    // Picks the first possible base if none has been chosen yet, so the loop below has an entry to
    // select.
    const int current = m_aspect->currentBase();
    const QList<int> bases = m_aspect->possibleBaseEnvironments();
    for (int base : bases) {
        m_baseEnvironmentComboBox->addItem(m_aspect->baseEnvironmentDisplayName(base), base);
        if (base == current) {
            m_baseEnvironmentComboBox->setCurrentIndex(m_baseEnvironmentComboBox->count() - 1);
            baseDisplayName = m_aspect->baseEnvironmentDisplayName(base);
        }
    }
    // A single base leaves nothing to choose.
    if (m_baseEnvironmentComboBox->count() == 1)
        m_baseEnvironmentComboBox->setEnabled(false);
    // Connected after the combo box is filled: adding the first item and selecting the current one
    // both emit currentIndexChanged, which would call the slot while m_environmentWidget is still
    // null.
    connect(m_baseEnvironmentComboBox,
            QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &EnvironmentAspectWidget::baseEnvironmentSelected);
    baseLayout->addWidget(m_baseEnvironmentComboBox);
    baseLayout->addStretch(10);
    if (additionalWidget)
        baseLayout->addWidget(additionalWidget);

    m_environmentWidget = new EnvironmentWidget(this, baseEnvironmentWidget);
    m_environmentWidget->setBaseEnvironment(m_aspect->baseEnvironment());
    m_environmentWidget->setBaseEnvironmentText(baseDisplayName);
    m_environmentWidget->setUserChanges(m_aspect->userEnvironmentChanges());
    m_environmentWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    topLayout->addWidget(m_environmentWidget);

    connect(m_environmentWidget, &EnvironmentWidget::userChangesChanged,
            this, &EnvironmentAspectWidget::userChangesEdited);
    connect(m_aspect, &EnvironmentAspect::baseEnvironmentChanged,
            this, &EnvironmentAspectWidget::changeBaseEnvironment);
    connect(m_aspect, &EnvironmentAspect::userEnvironmentChangesChanged,
            this, &EnvironmentAspectWidget::changeUserChanges);
    connect(m_aspect, &EnvironmentAspect::environmentChanged,
            this, &EnvironmentAspectWidget::environmentChanged);
}

QString EnvironmentAspectWidget::displayName() const
{
    return m_aspect->displayName();
}

EnvironmentAspect *EnvironmentAspectWidget::aspect() const
{
    return m_aspect;
}

void EnvironmentAspectWidget::baseEnvironmentSelected(int idx)
{
    m_ignoreChange = true;
    const int base = m_baseEnvironmentComboBox->itemData(idx).toInt();
    // Has to come before the base environment is read: baseEnvironment() takes no base number, so
    // the aspect must hold the new one first.
    m_aspect->setCurrentBase(base);
    m_environmentWidget->setBaseEnvironment(m_aspect->baseEnvironment());
    m_environmentWidget->setBaseEnvironmentText(m_aspect->baseEnvironmentDisplayName(base));
    m_ignoreChange = false;
}

// Follows a base set from elsewhere. The item data holds the base number, so the search works for
// numbers that differ from the indexes: with bases 2 and 1, base 1 is at index 1 and base 2 at
// index 0.
void EnvironmentAspectWidget::changeBaseEnvironment()
{
    if (m_ignoreChange)
        return;
    const int base = m_aspect->currentBase();
    for (int i = 0; i < m_baseEnvironmentComboBox->count(); ++i) {
        if (m_baseEnvironmentComboBox->itemData(i).toInt() == base)
            m_baseEnvironmentComboBox->setCurrentIndex(i);
    }
    m_environmentWidget->setBaseEnvironmentText(m_aspect->baseEnvironmentDisplayName(base));
    m_environmentWidget->setBaseEnvironment(m_aspect->baseEnvironment());
}

void EnvironmentAspectWidget::userChangesEdited()
{
    // The aspect emits userEnvironmentChangesChanged and then environmentChanged during this call.
    // Without the flag, both would reset the environment widget in the middle of the user's edit.
    m_ignoreChange = true;
    m_aspect->setUserEnvironmentChanges(m_environmentWidget->userChanges());
    m_ignoreChange = false;
}

void EnvironmentAspectWidget::changeUserChanges(QList<Utils::EnvironmentItem> changes)
{
    if (m_ignoreChange)
        return;
    m_environmentWidget->setUserChanges(changes);
}

void EnvironmentAspectWidget::environmentChanged()
{
    if (m_ignoreChange)
        return;
    // Only the base is read again, since changes by the user arrive through changeUserChanges().
    m_environmentWidget->setBaseEnvironment(m_aspect->baseEnvironment());
}

} // namespace ProjectExplorer

/*
 * Ties an editor row to one kit and one kit information, whose id is the key for the flags it
 * reads and writes on the kit. Palette and style are passed on to the controls, as the row itself
 * is no widget.
 */
#include "kitconfigwidget.h"

#include "kit.h"
#include "kitinformation.h"

#include <QWidget>

namespace ProjectExplorer {

// Both pointers must be valid, as they are used at once. Stickiness is read just this once, while
// isMutable() asks the kit each time.
KitConfigWidget::KitConfigWidget(Kit *kit, const KitInformation *ki)
    : m_kit(kit),
      m_kitInformation(ki),
      m_isSticky(kit->isSticky(ki->id()))
{
}

Core::Id KitConfigWidget::kitInformationId() const
{
    return m_kitInformation->id();
}

bool KitConfigWidget::isMutable() const
{
    return m_kit->isMutable(m_kitInformation->id());
}

void KitConfigWidget::setMutable(bool b)
{
    m_kit->setMutable(m_kitInformation->id(), b);
}

QString KitConfigWidget::msgManage()
{
    return tr("Manage...");
}

void KitConfigWidget::setPalette(const QPalette &p)
{
    if (QWidget *w = mainWidget())
        w->setPalette(p);
    if (QWidget *w = buttonWidget())
        w->setPalette(p);
}

// The controls do not take ownership, so the caller must keep the style alive.
void KitConfigWidget::setStyle(QStyle *s)
{
    if (QWidget *w = mainWidget())
        w->setStyle(s);
    if (QWidget *w = buttonWidget())
        w->setStyle(s);
}

} // namespace ProjectExplorer

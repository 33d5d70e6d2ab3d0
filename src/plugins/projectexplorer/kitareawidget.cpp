/*
 * Builds one grid row for each kit information the kit marks as mutable: a label, the main control
 * and, where there is one, a button. setKit() replaces the rows, and the manager's signals keep
 * them current: updateKit() refreshes them in place or rebuilds them when the set of mutable ids
 * has changed, and removeKit() clears the area. Both compare against m_kit, so news about other
 * kits is ignored.
 */
#include "kitareawidget.h"

#include "kit.h"
#include "kitconfigwidget.h"
#include "kitinformation.h"
#include "kitmanager.h"

#include <QGridLayout>
#include <QLabel>
#include <QStyle>
#include <QStyleFactory>

namespace ProjectExplorer {
namespace Internal {

KitAreaWidget::KitAreaWidget(QWidget *parent)
    : QWidget(parent), m_layout(new QGridLayout(this))
{
    m_layout->setContentsMargins(3, 3, 3, 3);
    setAutoFillBackground(true);
    if (KitManager *manager = KitManager::instance()) {
        connect(manager, &KitManager::kitUpdated, this, &KitAreaWidget::updateKit);
        connect(manager, &KitManager::kitRemoved, this, &KitAreaWidget::removeKit);
    }
}

KitAreaWidget::~KitAreaWidget()
{
    // The rows are plain QObjects created without a parent here, so Qt's child cleanup would not
    // reach them. The labels need no such step, since the layout made them children of this
    // widget.
    qDeleteAll(m_widgets);
}

void KitAreaWidget::setKit(Kit *k)
{
    qDeleteAll(m_widgets);
    m_widgets.clear();
    if (!k)
        return;

    dropLabels();

    int row = 0;
    for (KitInformation *ki : KitManager::kitInformation()) {
        if (!k->isMutable(ki->id()))
            continue;
        KitConfigWidget *widget = ki->createConfigWidget(k);
        m_widgets.append(widget);
        auto label = new QLabel(widget->displayName());
        m_labels.append(label);
        if (!m_editorStyle) {
            // QWidget::setStyle() does not take ownership, so the shared style is made a child of
            // this widget and outlives the rows deleted in the destructor. If the factory returns
            // null, the controls keep the application's style and the next row tries again.
            m_editorStyle = QStyleFactory::create(QLatin1String("fusion"));
            if (m_editorStyle)
                m_editorStyle->setParent(this);
        }
        widget->setStyle(m_editorStyle);
        widget->setPalette(palette());
        m_layout->addWidget(label, row, 0);
        m_layout->addWidget(widget->mainWidget(), row, 1);
        if (QWidget *button = widget->buttonWidget())
            m_layout->addWidget(button, row, 2);
        // Advances for mutable informations only, so skipped ones leave no gap in the grid.
        ++row;
    }
    m_kit = k;
    setHidden(m_widgets.isEmpty());
}

void KitAreaWidget::dropLabels()
{
    for (QLabel *label : qAsConst(m_labels))
        label->deleteLater();
    m_labels.clear();
}

// A target that is being built outlives its kit; the editors must not.
void KitAreaWidget::removeKit(Kit *k)
{
    if (!m_kit || m_kit != k)
        return;
    setKit(nullptr);
    dropLabels();
    // With no kit set, later updateKit() calls stop at their guard and never touch the removed
    // kit.
    m_kit = nullptr;
    hide();
}

void KitAreaWidget::updateKit(Kit *k)
{
    if (!m_kit || m_kit != k)
        return;

    QList<Core::Id> knownIds;
    for (KitConfigWidget *widget : qAsConst(m_widgets))
        knownIds.append(widget->kitInformationId());

    bool addedMutables = false;
    for (KitInformation *ki : KitManager::kitInformation()) {
        if (!m_kit->isMutable(ki->id()))
            continue;
        // Ids are crossed off as they are matched. With rows for A and B, mutable ids A and C fail
        // at C and force a rebuild; mutable id A alone leaves B in the list, which forces one too.
        // Only an exact match lets the rows refresh in place.
        if (!knownIds.removeOne(ki->id())) {
            addedMutables = true;
            break;
        }
    }

    if (addedMutables || !knownIds.isEmpty()) {
        setKit(m_kit);
        return;
    }
    for (KitConfigWidget *widget : qAsConst(m_widgets))
        widget->refresh();
}

} // namespace Internal
} // namespace ProjectExplorer

/*
 * Declares a panel that turns the signals of a WizardProgress into changes of its rows. The slots
 * either edit a single row or go through rebuildList() and refreshMarks(), and they compare with
 * m_visibleItems to see which is needed.
 */
#pragma once

#include "utils_global.h"

#include <QMap>
#include <QPixmap>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QVBoxLayout;
QT_END_NAMESPACE

namespace Utils {

class ProgressItemWidget;
class WizardProgress;
class WizardProgressItem;

// The wizard side panel: one row per reachable item of a progress, which it
// only reads and follows.
class ORBELIN_UTILS_EXPORT LinearProgressWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LinearProgressWidget(WizardProgress *progress, QWidget *parent = nullptr);

private slots:
    void slotItemAdded(Utils::WizardProgressItem *item);
    void slotItemRemoved(Utils::WizardProgressItem *item);
    void slotItemChanged(Utils::WizardProgressItem *item);
    void slotNextItemsChanged(Utils::WizardProgressItem *item,
                              const QList<Utils::WizardProgressItem *> &nextItems);
    void slotNextShownItemChanged(Utils::WizardProgressItem *item,
                                  Utils::WizardProgressItem *nextItem);
    void slotStartItemChanged(Utils::WizardProgressItem *item);
    void slotCurrentItemChanged(Utils::WizardProgressItem *item);

private:
    void rebuildList();
    void refreshMarks();
    void suspendUpdates();
    void resumeUpdates();

    QVBoxLayout *m_mainLayout;
    QVBoxLayout *m_itemWidgetLayout;
    WizardProgress *m_wizardProgress;
    // Holds the same pairs as the reverse map below; the two must be changed together.
    QMap<WizardProgressItem *, ProgressItemWidget *> m_itemToItemWidget;
    QMap<ProgressItemWidget *, WizardProgressItem *> m_itemWidgetToItem;
    // The items of the last rebuild, in the order of their rows.
    QList<WizardProgressItem *> m_visibleItems;
    ProgressItemWidget *m_dotsItemWidget;
    int m_suspendCount = 0;
    // Passed to each row widget, so it has to be set before the first one is made.
    QPixmap m_indicatorPixmap;
};

} // namespace Utils

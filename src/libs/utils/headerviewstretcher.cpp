/*
 * Switches a header's resize modes by watching its show, hide and resize events through an event
 * filter. The stretcher is a child of the header it filters, so it needs no separate deletion, and
 * parent() serves as the reference to the header.
 */
#include "headerviewstretcher.h"

#include <QHeaderView>
#include <QHideEvent>
#include <QResizeEvent>

namespace Utils {

HeaderViewStretcher::HeaderViewStretcher(QHeaderView *headerView, int columnToStretch)
    : QObject(headerView)
    , m_columnToStretch(columnToStretch)
{
    headerView->installEventFilter(this);
    // The header gets its hidden-state modes at once, without waiting for a real hide event. Only
    // sections that exist now are set, so the columns should be in place before the stretcher is
    // created.
    QHideEvent fake;
    HeaderViewStretcher::eventFilter(headerView, &fake);
}

bool HeaderViewStretcher::eventFilter(QObject *obj, QEvent *event)
{
    if (obj != parent())
        return false;
    auto hv = static_cast<QHeaderView *>(obj);
    switch (event->type()) {
    case QEvent::Show:
        for (int i = 0; i < hv->count(); ++i)
            hv->setSectionResizeMode(i, QHeaderView::Interactive);
        break;
    case QEvent::Hide:
        for (int i = 0; i < hv->count(); ++i) {
            hv->setSectionResizeMode(i, i == m_columnToStretch ? QHeaderView::Stretch
                                                               : QHeaderView::ResizeToContents);
        }
        break;
    case QEvent::Resize:
        // In Stretch mode the header sizes this column itself, so the width is adjusted only after
        // a show event has made it Interactive.
        if (hv->sectionResizeMode(m_columnToStretch) == QHeaderView::Interactive) {
            const auto re = static_cast<QResizeEvent *>(event);
            const int diff = re->size().width() - re->oldSize().width();
            // The column takes the whole change: when the header grows from 400 to 460, a column
            // of 100 becomes 160. When shrinking it stops at 32 pixels so that it stays visible.
            hv->resizeSection(m_columnToStretch,
                              qMax(32, hv->sectionSize(m_columnToStretch) + diff));
        }
        break;
    default:
        break;
    }
    // The event is only observed; returning true would keep it from the header.
    return false;
}

} // namespace Utils

/*
 * Draws the rows of a ListWidget at a fixed height, with a highlight for the selected row and text
 * shortened to fit. The highlight is a plain fill in a flat theme and otherwise a darkened fill
 * under a gradient image and edge lines. Painting also writes the tool tip back into the model,
 * since only here is it known whether the text was shortened.
 */
#include "targetselectordelegate.h"

#include "listwidget.h"

#include <utils/stylehelper.h>
#include <utils/theme.h>

#include <QPainter>

using ProjectExplorer::Internal::ListWidget;

TargetSelectorDelegate::TargetSelectorDelegate(ListWidget *parent)
    : QItemDelegate(parent), m_list(parent)
{
}

QSize TargetSelectorDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The width follows the list and not the text, so long names are elided in paint.
    return QSize(m_list->width(), 30);
}

void TargetSelectorDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    painter->save();
    painter->setClipping(false);

    // Loaded on the first paint and then kept for later rows.
    if (m_selectionImage.isNull())
        m_selectionImage.load(QLatin1String(":/projectexplorer/images/targetpanel_gradient.png"));

    const QRect rect = option.rect;
    if (option.state & QStyle::State_Selected) {
        const QColor color = (option.state & QStyle::State_HasFocus)
                ? option.palette.highlight().color()
                : option.palette.dark().color();
        const Utils::Theme *theme = Utils::globalTheme();
        if (theme && theme->widgetStyle() == Utils::Theme::StyleFlat) {
            painter->fillRect(rect, color);
        } else {
            painter->fillRect(rect, color.darker(140));
            // The image stops one pixel above the bottom, leaving the last row of pixels for the
            // dark line drawn below.
            Utils::StyleHelper::drawCornerImage(m_selectionImage, painter,
                                                rect.adjusted(0, 0, 0, -1), 5, 5, 5, 5);
            painter->setPen(QColor(255, 255, 255, 60));
            painter->drawLine(rect.topLeft(), rect.topRight());
            painter->setPen(QColor(255, 255, 255, 30));
            painter->drawLine(rect.bottomLeft() - QPoint(0, 1), rect.bottomRight() - QPoint(0, 1));
            painter->setPen(QColor(0, 0, 0, 80));
            painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        }
    }

    const QFontMetrics fm(option.font);
    const QString text = index.data(Qt::DisplayRole).toString();
    // The 12 pixels are the margin of 6 on both sides; the text starts at the left one.
    const QString elided = fm.elidedText(text, Qt::ElideMiddle, rect.width() - 12);
    // The model is the list's own; the tool tip follows what the row shows.
    auto model = const_cast<QAbstractItemModel *>(index.model());
    model->setData(index, elided != text ? text : QString(), Qt::ToolTipRole);

    painter->setPen(QColor(255, 255, 255, 160));
    // drawText takes the baseline, so the ascent is added to the centred top. In a row 30 high, a
    // font of height 16 and ascent 12 gets its baseline at 7 + 12 = 19.
    painter->drawText(rect.left() + 6, rect.top() + (rect.height() - fm.height()) / 2 + fm.ascent(),
                      elided);
    painter->restore();
}

#pragma once

#include <QImage>
#include <QItemDelegate>

namespace ProjectExplorer {
namespace Internal { class ListWidget; }
}

// Paints the rows of the kit and target selector's columns; a name that does
// not fit is elided in the middle and becomes the row's tool tip.
class TargetSelectorDelegate : public QItemDelegate
{
public:
    explicit TargetSelectorDelegate(ProjectExplorer::Internal::ListWidget *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    mutable QImage m_selectionImage;
    ProjectExplorer::Internal::ListWidget *m_list;
};

#pragma once

#include <QItemDelegate>

namespace Core {
namespace Internal {

// Paints a result row: check box, icon, a shaded line-number area and the
// line text with its match in the match colours.
class SearchResultTreeItemDelegate : public QItemDelegate
{
public:
    explicit SearchResultTreeItemDelegate(int tabWidth, QObject *parent = nullptr);

    void setTabWidth(int width);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    int drawLineNumber(QPainter *painter, const QStyleOptionViewItem &option,
                       const QRect &rect, const QModelIndex &index) const;
    void drawText(QPainter *painter, const QStyleOptionViewItem &option,
                  const QRect &rect, const QModelIndex &index) const;

    QString m_tabString;
};

} // namespace Internal
} // namespace Core

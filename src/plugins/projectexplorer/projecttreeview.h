#pragma once

#include <utils/itemviews.h>

namespace Core { class IContext; }

namespace ProjectExplorer {
namespace Internal {

// The tree of the Projects side bar. Its width for resizing to contents
// walks up to a thousand rows, so it is kept: inserted rows can only widen
// it and are measured alone; removed rows leave it until the next expand,
// collapse, reset, move or data change.
class ProjectTreeView : public Utils::NavigationTreeView
{
    Q_OBJECT

public:
    explicit ProjectTreeView(QWidget *parent = nullptr);
    ~ProjectTreeView() override;

    void setModel(QAbstractItemModel *model) override;
    int sizeHintForColumn(int column) const override;

private:
    void invalidateSize();
    void widenForRows(const QModelIndex &parent, int first, int last);

    mutable int m_cachedSize = -1;
    Core::IContext *m_context = nullptr;
};

} // namespace Internal
} // namespace ProjectExplorer

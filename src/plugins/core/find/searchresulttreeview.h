#pragma once

#include "searchresultitem.h"

#include <utils/itemviews.h>

namespace Core {
namespace Internal {

class SearchResultTreeModel;

// The tree of one search's hits; activating a hit row hands the hit on.
class SearchResultTreeView : public Utils::TreeView
{
    Q_OBJECT

public:
    explicit SearchResultTreeView(QWidget *parent = nullptr);

    void setAutoExpand(bool expand);
    void setTextEditorFont(const QFont &font, const ResultColors &colors);
    void setTabWidth(int tabWidth);
    SearchResultTreeModel *model() const;
    void addResults(QList<SearchResultItem> items, Search::AddMode mode);

signals:
    void jumpToSearchResult(const Core::SearchResultItem &item);

public slots:
    void clear();
    void emitJumpToSearchResult(const QModelIndex &index);

private:
    SearchResultTreeModel *m_model;
    bool m_autoExpandResults = false;
};

} // namespace Internal
} // namespace Core

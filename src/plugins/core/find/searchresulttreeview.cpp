/*
 * Shows the hit tree and passes batches, fonts and colours on to the model it creates. Activated
 * rows go through emitJumpToSearchResult, which sends out the hit and ignores path nodes.
 */
#include "searchresulttreeview.h"

#include "searchresulttreeitemdelegate.h"
#include "searchresulttreemodel.h"

#include <QApplication>
#include <QHeaderView>

namespace Core {
namespace Internal {

SearchResultTreeView::SearchResultTreeView(QWidget *parent)
    : Utils::TreeView(parent)
    , m_model(new SearchResultTreeModel(this))
{
    setModel(m_model);
    setItemDelegate(new SearchResultTreeItemDelegate(8, this));
    setIndentation(14);
    // Spares the view from measuring each row, and relies on the model giving one height for all.
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(true);
    header()->hide();
    connect(this, &SearchResultTreeView::activated,
            this, &SearchResultTreeView::emitJumpToSearchResult);
}

void SearchResultTreeView::setAutoExpand(bool expand)
{
    m_autoExpandResults = expand;
}

void SearchResultTreeView::setTextEditorFont(const QFont &font, const ResultColors &colors)
{
    m_model->setTextEditorFont(font, colors);
    // Starts from the application palette on each call, so no colour of an earlier call is left
    // over.
    QPalette viewPalette = QApplication::palette();
    // Until the text editor hands its colours over they are invalid, and an
    // invalid colour paints black.
    if (colors.plainBackground.isValid())
        viewPalette.setColor(QPalette::Base, colors.plainBackground);
    setPalette(viewPalette);
}

void SearchResultTreeView::setTabWidth(int tabWidth)
{
    // The cast holds because the constructor installs a delegate of this type. The new layout
    // makes the change visible in rows already shown.
    static_cast<SearchResultTreeItemDelegate *>(itemDelegate())->setTabWidth(tabWidth);
    doItemsLayout();
}

SearchResultTreeModel *SearchResultTreeView::model() const
{
    return m_model;
}

void SearchResultTreeView::addResults(QList<SearchResultItem> items, Search::AddMode mode)
{
    const QList<QModelIndex> addedParents = m_model->addResults(std::move(items), mode);
    // The indexes are used at once, before another change to the model can make them stale.
    if (m_autoExpandResults) {
        for (const QModelIndex &index : addedParents)
            setExpanded(index, true);
    }
}

void SearchResultTreeView::clear()
{
    m_model->clear();
}

void SearchResultTreeView::emitJumpToSearchResult(const QModelIndex &index)
{
    if (index.data(SearchResultTreeModel::PathNodeRole).toBool())
        return;
    emit jumpToSearchResult(index.data(SearchResultTreeModel::HitRole).value<SearchResultItem>());
}

} // namespace Internal
} // namespace Core

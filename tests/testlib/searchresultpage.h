#pragma once

#include <core/find/searchresultitem.h>
#include <core/find/searchresulttreemodel.h>
#include <core/find/searchresulttreeview.h>
#include <core/find/searchresultwidget.h>
#include <core/find/searchresultwindow.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QStackedWidget>

namespace TestLib {

// The page of the newest search in the results pane.
inline Core::Internal::SearchResultWidget *newestSearchPage()
{
    auto stack = qobject_cast<QStackedWidget *>(
        Core::SearchResultWindow::instance()->outputWidget(nullptr));
    return stack ? qobject_cast<Core::Internal::SearchResultWidget *>(stack->widget(1))
                 : nullptr;
}

inline void collectSearchHits(const QAbstractItemModel *model, const QModelIndex &parent,
                              QList<Core::SearchResultItem> *hits)
{
    using Model = Core::Internal::SearchResultTreeModel;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        // A hit named like a scope is a row of its own with that scope's hits below.
        if (!index.data(Model::PathNodeRole).toBool())
            hits->append(index.data(Model::HitRole).value<Core::SearchResultItem>());
        collectSearchHits(model, index, hits);
    }
}

// The hits the newest page shows, in its order.
inline QList<Core::SearchResultItem> shownSearchHits()
{
    QList<Core::SearchResultItem> hits;
    Core::Internal::SearchResultWidget *page = newestSearchPage();
    auto view = page ? page->findChild<Core::Internal::SearchResultTreeView *>() : nullptr;
    if (view)
        collectSearchHits(view->model(), QModelIndex(), &hits);
    return hits;
}

// A button of the newest page by its text ("Replace", "Search again", "Cancel").
inline QAbstractButton *searchPageButton(const QString &text)
{
    Core::Internal::SearchResultWidget *page = newestSearchPage();
    if (!page)
        return nullptr;
    for (QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// The texts of the newest page's labels: its description, term and count.
inline QStringList searchPageLabels()
{
    QStringList texts;
    if (Core::Internal::SearchResultWidget *page = newestSearchPage()) {
        for (QLabel *label : page->findChildren<QLabel *>())
            texts << label->text();
    }
    return texts;
}

// The newest page's replacement text field, once the search allows replacing.
inline QLineEdit *searchPageReplaceField()
{
    Core::Internal::SearchResultWidget *page = newestSearchPage();
    if (!page)
        return nullptr;
    for (QLineEdit *edit : page->findChildren<QLineEdit *>()) {
        if (edit->isEnabled())
            return edit;
    }
    return nullptr;
}

} // namespace TestLib

/*
 * Declares the side bar's document list in three parts: a proxy model, the view on it and the
 * factory that creates the view. The proxy follows its source's data and row signals itself, and
 * the view holds proxy indexes, which have to be mapped back before an entry is looked up.
 */
#pragma once

#include "opendocumentstreeview.h"

#include <core/inavigationwidgetfactory.h>

#include <QAbstractProxyModel>

namespace Core {

class IEditor;

namespace Internal {

// The document model without its first row, "<no document>", which only the
// tool bars' combo boxes need.
class ProxyModel : public QAbstractProxyModel
{
    Q_OBJECT

public:
    explicit ProxyModel(QObject *parent = nullptr);

    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;

    QModelIndex index(int row, int column,
                      const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;

    void setSourceModel(QAbstractItemModel *sourceModel) override;

private slots:
    void sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void sourceRowsRemoved(const QModelIndex &parent, int start, int end);
    void sourceRowsInserted(const QModelIndex &parent, int start, int end);
    // Each about-to slot begins a change that the matching slot above ends, so the two have to run
    // as a pair.
    void sourceRowsAboutToBeRemoved(const QModelIndex &parent, int start, int end);
    void sourceRowsAboutToBeInserted(const QModelIndex &parent, int start, int end);
};

// The side bar's list of open documents, following the current editor.
class OpenEditorsWidget : public OpenDocumentsTreeView
{
    Q_OBJECT

public:
    OpenEditorsWidget();

private:
    // A document without a row in the list clears the selection.
    void updateCurrentItem(IEditor *editor);
    void handleActivated(const QModelIndex &index);
    void closeDocument(const QModelIndex &index);
    void contextMenuRequested(QPoint pos);

    // Child of the widget, which deletes it.
    ProxyModel *m_model;
};

class OpenEditorsViewFactory : public INavigationWidgetFactory
{
    Q_OBJECT

public:
    OpenEditorsViewFactory();

    NavigationView createWidget() override;
};

} // namespace Internal
} // namespace Core

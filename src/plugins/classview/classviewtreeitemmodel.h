#pragma once

#include <QStandardItemModel>

namespace ClassView::Internal {

class TreeItemModelPrivate;

// The Class View's rows: filled level by level from the parser's tree, which
// answers hasChildren before the rows exist.
class TreeItemModel : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit TreeItemModel(QObject *parent = nullptr);
    ~TreeItemModel() override;

    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    void fetchMore(const QModelIndex &parent) override;
    bool canFetchMore(const QModelIndex &parent) const override;

    // Brings the rows into line with the given tree, keeping equal rows.
    void syncWithRoot(const QStandardItem *root);

private:
    TreeItemModelPrivate *d;
};

} // namespace ClassView::Internal

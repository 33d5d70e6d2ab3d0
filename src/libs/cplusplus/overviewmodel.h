#pragma once

#include "document.h"
#include "icons.h"
#include "overview.h"

#include <QAbstractItemModel>

namespace CPlusPlus {

class Symbol;

// The outline of one document: its symbols as a tree, below a first row that
// is the prompt of the editor's symbol selector. Indexes point to symbols of
// the document, which the model keeps alive until the next rebuild.
class OverviewModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Role {
        FileNameRole = Qt::UserRole + 1,
        LineNumberRole
    };

    explicit OverviewModel(QObject *parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    Document::Ptr document() const;
    // Null for the prompt row.
    Symbol *symbolFromIndex(const QModelIndex &index) const;

public slots:
    void rebuild(CPlusPlus::Document::Ptr document);

private:
    QString nameText(const Symbol *symbol) const;
    QString displayText(const Symbol *symbol) const;

    Document::Ptr m_document;
    Overview m_overview;
    Icons m_icons;
};

} // namespace CPlusPlus

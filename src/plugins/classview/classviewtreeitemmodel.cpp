#include "classviewtreeitemmodel.h"

#include "classviewconstants.h"
#include "classviewmanager.h"
#include "classviewsymbolkey.h"
#include "classviewsymbollocation.h"
#include "classviewutils.h"

#include <cplusplus/icons.h>
#include <utils/dropsupport.h>

#include <QTextDocument>

#include <memory>

namespace ClassView::Internal {

class TreeItemModelPrivate
{
public:
    CPlusPlus::Icons icons;
};

TreeItemModel::TreeItemModel(QObject *parent)
    : QStandardItemModel(parent),
      d(new TreeItemModelPrivate)
{
}

TreeItemModel::~TreeItemModel()
{
    delete d;
}

bool TreeItemModel::hasChildren(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return true;
    Manager *manager = Manager::instance();
    return manager && manager->hasChildren(itemFromIndex(parent));
}

QVariant TreeItemModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QStandardItemModel::data(index, role);

    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        const SymbolKey key = symbolKeyFromItem(itemFromIndex(index));
        QString text = key.name();
        if (key.name() != key.type() && key.iconKind() >= 0 && !key.type().isEmpty())
            text += QLatin1Char(' ') + key.type();
        // A tool tip renders markup: "Box<b>" would turn bold.
        if (role == Qt::ToolTipRole)
            return Qt::convertFromPlainText(text);
        return text;
    }
    case Qt::DecorationRole: {
        bool ok = false;
        const int kind = QStandardItemModel::data(index, Constants::IconKindRole).toInt(&ok);
        if (ok && kind >= 0)
            return d->icons.iconForType(CPlusPlus::Icons::IconType(kind));
        break;
    }
    default:
        break;
    }
    return QStandardItemModel::data(index, role);
}

QStringList TreeItemModel::mimeTypes() const
{
    return Utils::DropSupport::fileDropMimeTypes();
}

QMimeData *TreeItemModel::mimeData(const QModelIndexList &indexes) const
{
    auto mimeData = new Utils::DropMimeData;
    mimeData->setFileDropActionOverride(Qt::CopyAction);
    for (const QModelIndex &index : indexes) {
        const QSet<SymbolLocation> locations = variantListToLocations(
                    index.data(Constants::LocationsRole).toList());
        for (const SymbolLocation &location : locations)
            mimeData->addFile(location.fileName(), location.line(), location.column());
    }
    if (mimeData->files().isEmpty()) {
        delete mimeData;
        return nullptr;
    }
    return mimeData;
}

void TreeItemModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid())
        return;
    Manager *manager = Manager::instance();
    if (!manager)
        return;
    QStandardItem *item = itemFromIndex(parent);
    if (item->rowCount() > 0) {
        manager->fetchMore(item, false);
        return;
    }
    // A level may hold thousands of rows: they are made on a detached copy of
    // the item's path, where appending tells no view, and join in one insertion.
    std::unique_ptr<QStandardItem> top(item->clone());
    QStandardItem *copy = top.get();
    for (QStandardItem *ancestor = item->parent(); ancestor; ancestor = ancestor->parent()) {
        auto above = ancestor->clone();
        above->appendRow(top.release());
        top.reset(above);
    }
    manager->fetchMore(copy, false);
    if (copy->rowCount() > 0)
        item->appendRows(copy->takeColumn(0));
}

bool TreeItemModel::canFetchMore(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return false;
    Manager *manager = Manager::instance();
    return manager && manager->canFetchMore(itemFromIndex(parent), false);
}

void TreeItemModel::syncWithRoot(const QStandardItem *root)
{
    emit layoutAboutToBeChanged();
    syncItemChildren(invisibleRootItem(), root);
    emit layoutChanged();
}

} // namespace ClassView::Internal

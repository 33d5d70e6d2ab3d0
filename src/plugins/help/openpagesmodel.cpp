/*
 * Presents a list of help viewers as a flat table, with titles and URLs read from the viewers on
 * request instead of being stored. Rows are announced to the views around each change of the list,
 * and a viewer's title change is passed on as a change of its row.
 */
#include "openpagesmodel.h"

#include "helpplugin.h"
#include "helpviewer.h"

namespace Help::Internal {

OpenPagesModel::OpenPagesModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int OpenPagesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_pages.count();
}

int OpenPagesModel::columnCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return 2;
}

QVariant OpenPagesModel::data(const QModelIndex &index, int role) const
{
    // Column 1 has cells but no data.
    if (!index.isValid() || index.row() >= rowCount() || index.column() > 0)
        return QVariant();

    switch (role) {
    case Qt::ToolTipRole:
        return m_pages.at(index.row())->source().toString();
    case Qt::DisplayRole: {
        const QString title = m_pages.at(index.row())->title();
        // Menus and combo boxes would take a single ampersand for a mnemonic.
        return title.isEmpty() ? tr("(Untitled)") : QString(title).replace('&', "&&");
    }
    default:
        break;
    }
    return QVariant();
}

void OpenPagesModel::addPage(const QUrl &url, qreal zoom)
{
    beginInsertRows(QModelIndex(), rowCount(), rowCount());
    HelpViewer *page = HelpPlugin::createHelpViewer(zoom);
    // Connected, and listed as a row, before the URL is loaded: a title that arrives during
    // loading then finds its page, which handleTitleChanged() asserts.
    connect(page, &HelpViewer::titleChanged, this, &OpenPagesModel::handleTitleChanged);
    m_pages.append(page);
    endInsertRows();
    if (url.isValid())
        page->setSource(url);
}

void OpenPagesModel::removePage(int index)
{
    Q_ASSERT(index >= 0 && index < rowCount());
    beginRemoveRows(QModelIndex(), index, index);
    HelpViewer *page = m_pages.at(index);
    page->stop();
    m_pages.removeAt(index);
    endRemoveRows();
    // Deleted later because the caller still has to take the viewer out of the central widget by
    // its index.
    page->deleteLater();
}

HelpViewer *OpenPagesModel::pageAt(int index) const
{
    Q_ASSERT(index >= 0 && index < rowCount());
    return m_pages.at(index);
}

void OpenPagesModel::handleTitleChanged()
{
    // The cast relies on this slot being connected only to HelpViewer signals; a direct call would
    // have no sender.
    auto page = static_cast<HelpViewer *>(sender());
    const int row = m_pages.indexOf(page);
    Q_ASSERT(row != -1);
    const QModelIndex item = index(row, 0);
    emit dataChanged(item, item);
}

} // namespace Help::Internal

#pragma once

#include "searchresultitem.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <QVector>

namespace Core {
namespace Internal {

class SearchResultTreeItem;

// The hits of one search as a tree: one node per path part, shared by the
// hits below it, with a check state per row for search and replace.
class SearchResultTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Roles {
        HitRole = Qt::UserRole,
        LineTextRole,
        LineNumberRole,
        HitIconRole,
        MatchBackgroundRole,
        MatchForegroundRole,
        MatchStartRole,
        MatchLengthRole,
        PathNodeRole
    };

    explicit SearchResultTreeModel(QObject *parent = nullptr);
    ~SearchResultTreeModel() override;

    void setShowCheckBoxes(bool show);
    void setTextEditorFont(const QFont &font, const ResultColors &colors);

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    QModelIndex nextHit(const QModelIndex &index) const;
    QModelIndex previousHit(const QModelIndex &index) const;

    // Returns the indexes of the path nodes the batch touched. The hits of a
    // list that no one else holds are moved into the tree, else copied.
    QList<QModelIndex> addResults(QList<SearchResultItem> items, Search::AddMode mode);
    // The hits [first, second) of a batch, all with the same path.
    using HitRun = QPair<int, int>;

    bool setRowCheckState(const QModelIndex &index, Qt::CheckState state, bool firstCall = true);

    // The node of a valid index, the invisible root for an invalid one.
    SearchResultTreeItem *treeItemAtIndex(const QModelIndex &index) const;

public slots:
    void clear();

private:
    QVariant data(const SearchResultTreeItem *row, int role) const;
    int pathNodesInFront(const QList<SearchResultItem> &items,
                         const QVector<HitRun> &sortedRuns) const;
    void addPath(const QStringList &path, QSet<SearchResultTreeItem *> *pathNodes);
    void addResultsToCurrentParent(QList<SearchResultItem> &items, bool ownsItems,
                                   const QVector<HitRun> &runs, Search::AddMode mode);
    void insertSortedInCurrentParent(const SearchResultItem &item);
    void beginInsertRowsUnlessLaidOut(const QModelIndex &parent, int first, int last);
    void endInsertRowsUnlessLaidOut();
    QModelIndex next(const QModelIndex &index) const;
    QModelIndex prev(const QModelIndex &index) const;

    SearchResultTreeItem *m_rootItem;
    SearchResultTreeItem *m_currentParent = nullptr;
    ResultColors m_colors;
    QModelIndex m_currentIndex;
    QStringList m_currentPath;
    QFont m_textEditorFont;
    bool m_showCheckBoxes = false;
    bool m_editorFontIsUsed = false;
    bool m_inLayoutChange = false;
};

} // namespace Internal
} // namespace Core

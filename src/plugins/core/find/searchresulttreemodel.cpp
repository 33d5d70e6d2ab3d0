/*
 * Keeps search hits in a tree of nodes and presents it to Qt as an item model with one column. An
 * index carries a pointer to its node, which treeItemAtIndex reads back. addResults sorts a batch
 * by path, addPath finds or makes the nodes of each path and leaves the last one as the current
 * parent, and the hits gathered for that parent then go in below it. The current parent outlives
 * the batch, so a following batch with the same path carries on there until another path or clear
 * replaces it.
 */
#include "searchresulttreemodel.h"

#include "searchresulttreeitems.h"

#include <utils/plaintext.h>

#include <QApplication>
#include <QFontMetrics>
#include <QQueue>

#include <algorithm>

namespace Core {
namespace Internal {

SearchResultTreeModel::SearchResultTreeModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_rootItem(new SearchResultTreeItem)
    , m_textEditorFont(QLatin1String("Courier"))
{
}

SearchResultTreeModel::~SearchResultTreeModel()
{
    delete m_rootItem;
}

void SearchResultTreeModel::setShowCheckBoxes(bool show)
{
    m_showCheckBoxes = show;
    // One change notification covers rows of one parent only.
    QQueue<QModelIndex> queue;
    // Walks breadth first from the invisible root, whose index is the invalid one. A row without
    // children has no range to announce and ends its branch.
    queue.enqueue(QModelIndex());
    while (!queue.isEmpty()) {
        const QModelIndex parent = queue.dequeue();
        const int count = rowCount(parent);
        if (count == 0)
            continue;
        emit dataChanged(index(0, 0, parent), index(count - 1, 0, parent));
        for (int row = 0; row < count; ++row)
            queue.enqueue(index(row, 0, parent));
    }
}

void SearchResultTreeModel::setTextEditorFont(const QFont &font, const ResultColors &colors)
{
    // No row moves here. The layout signals make a view measure its rows again, because the new
    // font can change the height given for Qt::SizeHintRole.
    emit layoutAboutToBeChanged();
    m_textEditorFont = font;
    m_colors = colors;
    emit layoutChanged();
}

Qt::ItemFlags SearchResultTreeModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractItemModel::flags(index);
    if (index.isValid() && m_showCheckBoxes)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QModelIndex SearchResultTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    // hasIndex checks row and column against rowCount and columnCount, so childAt is reached only
    // with a row that exists.
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    const SearchResultTreeItem *parentItem = treeItemAtIndex(parent);
    return createIndex(row, column, parentItem->childAt(row));
}

QModelIndex SearchResultTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return QModelIndex();
    SearchResultTreeItem *parentItem = treeItemAtIndex(child)->parent();
    // The root is not a row, so its children report an invalid parent. A valid index therefore
    // never stands for the root, and its node has a parent to ask.
    if (parentItem == m_rootItem)
        return QModelIndex();
    return createIndex(parentItem->rowInParent(), 0, parentItem);
}

int SearchResultTreeModel::rowCount(const QModelIndex &parent) const
{
    // By the convention of Qt's tree models only column 0 has children.
    if (parent.column() > 0)
        return 0;
    return treeItemAtIndex(parent)->childCount();
}

int SearchResultTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

SearchResultTreeItem *SearchResultTreeModel::treeItemAtIndex(const QModelIndex &index) const
{
    if (!index.isValid())
        return m_rootItem;
    return static_cast<SearchResultTreeItem *>(index.internalPointer());
}

QVariant SearchResultTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // The height does not depend on the row, because the view is set to uniform row heights. With
    // an application font 16 pixels high and an editor font of 19, rows ask for 16 until a hit
    // uses the editor font and for 19 from then on.
    if (role == Qt::SizeHintRole) {
        int height = QFontMetrics(QApplication::font()).height();
        if (m_editorFontIsUsed)
            height = qMax(height, QFontMetrics(m_textEditorFont).height());
        return QSize(0, height);
    }
    return data(treeItemAtIndex(index), role);
}

QVariant SearchResultTreeModel::data(const SearchResultTreeItem *row, int role) const
{
    const SearchResultItem &hit = row->item;
    switch (role) {
    case Qt::DisplayRole:
    case LineTextRole:
        return hit.lineText;
    case Qt::ToolTipRole:
        return Utils::plainTextToolTip(hit.lineText.trimmed());
    case Qt::FontRole:
        // An empty variant leaves the row in the font of the view.
        return hit.useEditorFont ? QVariant(m_textEditorFont) : QVariant();
    case Qt::BackgroundRole:
        return m_colors.plainBackground;
    case Qt::ForegroundRole:
        return m_colors.plainForeground;
    case Qt::CheckStateRole:
        return int(row->checkState());
    case HitRole:
        return QVariant::fromValue(hit);
    case LineNumberRole:
        return hit.lineNumber;
    case HitIconRole:
        return hit.icon;
    case MatchBackgroundRole:
        return m_colors.matchBackground;
    case MatchForegroundRole:
        return m_colors.matchForeground;
    case MatchStartRole:
        return hit.searchTermStart;
    case MatchLengthRole:
        return hit.searchTermLength;
    case PathNodeRole:
        return row->isPathNode();
    default:
        return QVariant();
    }
}

bool SearchResultTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole)
        return false;
    // Passing true makes this the first call of the recursion, the one that also brings the
    // ancestors up to date.
    return setRowCheckState(index, Qt::CheckState(value.toInt()), true);
}

QVariant SearchResultTreeModel::headerData(int, Qt::Orientation, int) const
{
    return QVariant();
}

// Derives a parent's state from its direct children. A partially checked child differs from both
// Unchecked and Checked, so it sets both flags and makes the parent partial on its own. Without
// children the result is Unchecked.
static Qt::CheckState stateFromChildren(const SearchResultTreeItem *item)
{
    bool checkedSeen = false;
    bool uncheckedSeen = false;
    for (int i = 0; i < item->childCount(); ++i) {
        const Qt::CheckState state = item->childAt(i)->checkState();
        checkedSeen |= state != Qt::Unchecked;
        uncheckedSeen |= state != Qt::Checked;
        if (checkedSeen && uncheckedSeen)
            return Qt::PartiallyChecked;
    }
    return checkedSeen ? Qt::Checked : Qt::Unchecked;
}

bool SearchResultTreeModel::setRowCheckState(const QModelIndex &index, Qt::CheckState state,
                                             bool firstCall)
{
    if (!index.isValid())
        return false;
    SearchResultTreeItem *item = treeItemAtIndex(index);
    // In the recursion this also ends the descent: a child that already has the state is left
    // alone together with the rows below it.
    if (item->checkState() == state)
        return false;
    item->setCheckState(state);
    if (firstCall) {
        emit dataChanged(index, index);
        // Goes up level by level, as each ancestor's state is computed from children that must be
        // final by then. The root, reached with the invalid index, gets its state too, but has no
        // row to announce.
        for (QModelIndex ancestor = index.parent(); ; ancestor = ancestor.parent()) {
            SearchResultTreeItem *ancestorItem = treeItemAtIndex(ancestor);
            ancestorItem->setCheckState(stateFromChildren(ancestorItem));
            if (!ancestor.isValid())
                break;
            emit dataChanged(ancestor, ancestor);
        }
    }
    const int count = item->childCount();
    if (count == 0)
        return true;
    // The children pass firstCall as false: their ancestors are already set, and one signal after
    // the loop covers all rows of this level.
    for (int row = 0; row < count; ++row)
        setRowCheckState(this->index(row, 0, index), state, false);
    emit dataChanged(this->index(0, 0, index), this->index(count - 1, 0, index));
    return true;
}

// Orders paths by their number of parts first, so {"z"} comes before {"a", "b"}. Paths of equal
// length are decided by the first part that differs, compared with case. Equal paths yield false,
// as the sort functions require of a strict order.
static bool lessThanByPath(const QStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    for (int i = 0; i < a.size(); ++i) {
        const int cmp = QString::compare(a.at(i), b.at(i));
        if (cmp != 0)
            return cmp < 0;
    }
    return false;
}

// Searches deliver the hits of one file one after another: sorting these runs
// instead of the hits themselves keeps the stable order and copies no hit.
static QVector<SearchResultTreeModel::HitRun> runsSortedByPath(
        const QList<SearchResultItem> &items)
{
    // Hits with the paths A, A, B, A give the runs {0, 2}, {2, 3} and {3, 4}. Sorting turns them
    // into {0, 2}, {3, 4}, {2, 3}, which puts both runs of A next to each other with their hits
    // still in order of arrival.
    QVector<SearchResultTreeModel::HitRun> runs;
    for (int i = 0; i < items.size(); ++i) {
        if (runs.isEmpty() || items.at(i).pathParts != items.at(runs.last().first).pathParts)
            runs.append({i, i + 1});
        else
            runs.last().second = i + 1;
    }
    const auto lessThan = [&items](const SearchResultTreeModel::HitRun &a,
                                   const SearchResultTreeModel::HitRun &b) {
        return lessThanByPath(items.at(a.first).pathParts, items.at(b.first).pathParts);
    };
    if (!std::is_sorted(runs.begin(), runs.end(), lessThan))
        std::stable_sort(runs.begin(), runs.end(), lessThan);
    return runs;
}

// Every row inserted in front of others makes the item model visit all its
// persistent indexes, and a view keeps one per expanded row: past this many
// visits a batch goes in as one layout change that updates them once.
static const qint64 LayoutChangeThreshold = 10000;

QList<QModelIndex> SearchResultTreeModel::addResults(QList<SearchResultItem> items,
                                                     Search::AddMode mode)
{
    // True when no other list shares the data. Moving hits out is possible only then, since
    // writing to a shared list would first copy it whole.
    const bool ownsItems = items.isDetached();
    const QVector<HitRun> runs = runsSortedByPath(items);

    QModelIndexList persistentBefore;
    const int inFront = pathNodesInFront(items, runs);
    // A single insertion in front is left to the ordinary row signals. From two on the product
    // decides: 50 new nodes and 200 persistent indexes make 10000 visits and so a layout change,
    // while 49 nodes with the same 200 make 9800 and do not.
    if (inFront > 1) {
        persistentBefore = persistentIndexList();
        m_inLayoutChange = qint64(inFront) * persistentBefore.size() >= LayoutChangeThreshold;
    }
    if (m_inLayoutChange) {
        emit layoutAboutToBeChanged();
        // Receivers (a selection model) may hold more rows from now on.
        persistentBefore = persistentIndexList();
    }

    // Pointers instead of indexes, because a node's row can still shift while later paths of the
    // batch go in.
    QSet<SearchResultTreeItem *> pathNodes;
    QVector<HitRun> runsOfParent;
    for (const HitRun &run : runs) {
        // Read before the hits are moved into the tree, and before their rows appear, so that the
        // first size hint asked for them already counts the editor font.
        for (int i = run.first; i < run.second; ++i)
            m_editorFontIsUsed |= items.at(i).useEditorFont;
        const QStringList &path = items.at(run.first).pathParts;
        // The runs gathered so far belong to the current parent and have to go in before addPath
        // replaces it. Sorting brings equal paths together, so each parent gets its hits in one
        // go. If the path is still the one the last batch ended with, addPath is not called and no
        // path node is reported for it.
        if (!m_currentParent || m_currentPath != path) {
            addResultsToCurrentParent(items, ownsItems, runsOfParent, mode);
            runsOfParent.clear();
            addPath(path, &pathNodes);
        }
        runsOfParent.append(run);
    }
    // The loop inserts runs only when the path changes, so those of the last path are still
    // waiting here.
    addResultsToCurrentParent(items, ownsItems, runsOfParent, mode);
    if (m_inLayoutChange) {
        m_inLayoutChange = false;
        QModelIndexList persistentAfter;
        persistentAfter.reserve(persistentBefore.size());
        QSet<SearchResultTreeItem *> updatedParents;
        // The rows in these indexes are out of date by now, but their pointers still name the
        // right nodes. Each one is rebuilt from its node, at the same position in the new list, as
        // changePersistentIndexList pairs the two lists by position.
        for (const QModelIndex &index : qAsConst(persistentBefore)) {
            SearchResultTreeItem *node = treeItemAtIndex(index);
            SearchResultTreeItem *parent = node->parent();
            // Renumbering goes over a parent's children, so it is done once per parent and not
            // once per index.
            if (!updatedParents.contains(parent)) {
                parent->updateChildRows();
                updatedParents.insert(parent);
            }
            persistentAfter.append(createIndex(node->rowInParent(), index.column(), node));
        }
        // Has to come before layoutChanged, on which views begin to use their persistent indexes
        // again.
        changePersistentIndexList(persistentBefore, persistentAfter);
        emit layoutChanged();
    }

    // Made after the last insertion, when the rows are final.
    QList<QModelIndex> pathIndices;
    pathIndices.reserve(pathNodes.size());
    for (SearchResultTreeItem *node : qAsConst(pathNodes))
        pathIndices.append(createIndex(node->rowInParent(), 0, node));
    return pathIndices;
}

// The path nodes that walking the batch's paths would insert in front of
// existing rows.
int SearchResultTreeModel::pathNodesInFront(const QList<SearchResultItem> &items,
                                            const QVector<HitRun> &sortedRuns) const
{
    int count = 0;
    const QStringList *previousPath = nullptr;
    for (const HitRun &run : sortedRuns) {
        const QStringList &path = items.at(run.first).pathParts;
        if (previousPath && *previousPath == path)
            continue;
        previousPath = &path;
        const SearchResultTreeItem *node = m_rootItem;
        for (const QString &part : path) {
            SearchResultTreeItem *child = nullptr;
            const int position = node->findInsertPosition(part, &child);
            if (!child) {
                // Only the first missing part of a path can land in front of existing rows, as the
                // nodes below it start out in an empty parent. With three children, position 1
                // counts and position 3, the end, does not.
                count += position < node->childCount();
                break;
            }
            node = child;
        }
    }
    return count;
}

void SearchResultTreeModel::addPath(const QStringList &path,
                                    QSet<SearchResultTreeItem *> *pathNodes)
{
    // An empty path leaves the root as the current parent, with an invalid index, and its hits
    // become top-level rows.
    SearchResultTreeItem *currentItem = m_rootItem;
    QModelIndex currentItemIndex;
    QStringList currentPath;
    for (const QString &part : path) {
        SearchResultTreeItem *partItem = nullptr;
        const int insertionIndex = currentItem->findInsertPosition(part, &partItem);
        if (!partItem) {
            SearchResultItem item;
            // A path node holds its own part as text and the parts above it as path: for {"a",
            // "b"} the node b has the text "b" and the path {"a"}.
            item.pathParts = currentPath;
            item.lineText = part;
            partItem = new SearchResultTreeItem(std::move(item), currentItem);
            partItem->setPathNode(true);
            beginInsertRowsUnlessLaidOut(currentItemIndex, insertionIndex, insertionIndex);
            currentItem->insertChild(insertionIndex, partItem);
            endInsertRowsUnlessLaidOut();
        }
        // Nodes that existed before are recorded as well, so the caller gets every level of the
        // path.
        pathNodes->insert(partItem);
        // Asked for only after the insertion, since index returns an invalid index for a row that
        // is not there yet.
        currentItemIndex = index(insertionIndex, 0, currentItemIndex);
        currentItem = partItem;
        currentPath.append(part);
    }
    // These three belong together. The stored index is a plain one that Qt does not update, but it
    // stays right: path nodes are inserted only in this method, which then sets it anew.
    m_currentParent = currentItem;
    m_currentPath = currentPath;
    m_currentIndex = currentItemIndex;
}

// The runs' hits are read no more once they are under their parent, so an
// owned list gives them up.
void SearchResultTreeModel::addResultsToCurrentParent(QList<SearchResultItem> &items,
                                                      bool ownsItems,
                                                      const QVector<HitRun> &runs,
                                                      Search::AddMode mode)
{
    if (!m_currentParent || runs.isEmpty())
        return;
    if (mode == Search::AppendInOrder) {
        int count = 0;
        for (const HitRun &run : runs)
            count += run.second - run.first;
        // One insertion covers all runs. With 3 children present and runs of 2 and 1 hits, the
        // rows 3 to 5 are announced, and the loop below has to append exactly that many.
        const int first = m_currentParent->childCount();
        beginInsertRowsUnlessLaidOut(m_currentIndex, first, first + count - 1);
        m_currentParent->reserveChildren(count);
        for (const HitRun &run : runs) {
            for (int i = run.first; i < run.second; ++i) {
                // The hits of a shared list are read through at, which does not detach it.
                if (ownsItems)
                    m_currentParent->appendChild(std::move(items[i]));
                else
                    m_currentParent->appendChild(items.at(i));
            }
        }
        endInsertRowsUnlessLaidOut();
    } else {
        for (const HitRun &run : runs) {
            for (int i = run.first; i < run.second; ++i)
                insertSortedInCurrentParent(items.at(i));
        }
    }
    // Repaints the hit count after the node's text; the root has no row.
    if (m_currentIndex.isValid() && !m_inLayoutChange)
        emit dataChanged(m_currentIndex, m_currentIndex);
}

void SearchResultTreeModel::insertSortedInCurrentParent(const SearchResultItem &item)
{
    SearchResultTreeItem *existingItem = nullptr;
    const int insertionIndex = m_currentParent->findInsertPosition(item.lineText, &existingItem);
    // Two hits with the same text under one parent share a row, and the later one replaces the
    // earlier. A path node of that text turns into a hit and stays in its place.
    if (existingItem) {
        existingItem->setPathNode(false);
        existingItem->item = item;
        const QModelIndex changed = index(insertionIndex, 0, m_currentIndex);
        if (!m_inLayoutChange)
            emit dataChanged(changed, changed);
        return;
    }
    beginInsertRowsUnlessLaidOut(m_currentIndex, insertionIndex, insertionIndex);
    m_currentParent->insertChild(insertionIndex, item);
    endInsertRowsUnlessLaidOut();
}

// Inside a layout change the rows are announced by its end.
void SearchResultTreeModel::beginInsertRowsUnlessLaidOut(const QModelIndex &parent, int first,
                                                         int last)
{
    if (!m_inLayoutChange)
        beginInsertRows(parent, first, last);
}

void SearchResultTreeModel::endInsertRowsUnlessLaidOut()
{
    if (!m_inLayoutChange)
        endInsertRows();
}

// One step of nextHit: first child, else the next row of the nearest ancestor
// that has one, wrapping from the last row to the first.
QModelIndex SearchResultTreeModel::next(const QModelIndex &index) const
{
    if (!index.isValid())
        return this->index(0, 0);
    if (rowCount(index) > 0)
        return this->index(0, 0, index);
    QModelIndex current = index;
    while (true) {
        const int row = current.row();
        const QModelIndex parent = current.parent();
        if (row + 1 < rowCount(parent))
            return this->index(row + 1, 0, parent);
        if (!parent.isValid())
            return this->index(0, 0);
        current = parent;
    }
}

// One step of previousHit: the last descendant of the previous sibling, else
// the parent, wrapping from the first row to the last.
QModelIndex SearchResultTreeModel::prev(const QModelIndex &index) const
{
    QModelIndex current;
    // An invalid index, or the first top-level row, leaves current invalid, so the descent below
    // starts at the root and ends at the last row of the whole tree.
    if (index.isValid()) {
        const int row = index.row();
        const QModelIndex parent = index.parent();
        if (row > 0)
            current = this->index(row - 1, 0, parent);
        else if (parent.isValid())
            return parent;
    }
    while (true) {
        const int count = rowCount(current);
        if (count == 0)
            return current;
        current = this->index(count - 1, 0, current);
    }
}

QModelIndex SearchResultTreeModel::nextHit(const QModelIndex &index) const
{
    QModelIndex current = index;
    // The step comes before the test, so the search leaves the starting row even if that is a hit.
    // If it is the only hit, the walk wraps round and returns it. In an empty model next yields an
    // invalid index and the loop ends.
    do {
        current = next(current);
    } while (current != index && treeItemAtIndex(current)->isPathNode());
    return current;
}

QModelIndex SearchResultTreeModel::previousHit(const QModelIndex &index) const
{
    QModelIndex current = index;
    do {
        // Stepping back can pass several path nodes in a row, from the first hit of one file up to
        // its parents and down into the file before.
        current = prev(current);
    } while (current != index && treeItemAtIndex(current)->isPathNode());
    return current;
}

void SearchResultTreeModel::clear()
{
    beginResetModel();
    // m_currentPath keeps its old value, so this null pointer is what makes the next addResults
    // build its path anew, even for the same path. The nodes go away between the two reset calls,
    // which tell views to drop their indexes.
    m_currentParent = nullptr;
    m_rootItem->clearChildren();
    m_editorFontIsUsed = false;
    endResetModel();
}

} // namespace Internal
} // namespace Core

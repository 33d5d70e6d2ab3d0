/*
 * Keeps a tree of heap items and presents it to Qt views as an item model. An index carries a
 * pointer to its item, so that way is direct; the way back needs the item's row, searched from a
 * hint the item remembers. Edits to a tree that belongs to a model are bracketed by the model's
 * begin and end calls, while a free tree just has its lists edited. Walks and deletion use vectors
 * in place of recursion.
 */
#include "treemodel.h"

#include "orbassert.h"

#include <algorithm>

namespace Utils {

// Finds the row of a child, starting at a remembered row and widening the
// search on both sides. An item sits at most once among the children, so the
// answer is that of a search from the front; rows that moved little since the
// last look-up are found at once.
template <class ChildAt>
static int searchRow(int hint, int count, const TreeItem *wanted, ChildAt childAt)
{
    // With hint 5 and count 8 the rows are tried as 5, 4, 6, 3, 7, 2, 1, 0. A stale or negative
    // hint costs time but does not change the result.
    int up = qBound(0, hint, count);
    int down = up - 1;
    while (up < count || down >= 0) {
        if (up < count) {
            if (childAt(up) == wanted)
                return up;
            ++up;
        }
        if (down >= 0) {
            if (childAt(down) == wanted)
                return down;
            --down;
        }
    }
    return -1;
}

//
// TreeItem
//

TreeItem::TreeItem() = default;

TreeItem::TreeItem(const QStringList &displayTexts, int flags)
    : m_displayTexts(new QStringList(displayTexts))
    , m_itemFlags(Qt::ItemFlags(flags))
{
}

// Code that deletes on purpose, such as clear() and ~TreeModel(), cuts both links beforehand,
// which is what the two checks expect. The children go last, normally with no model left to
// notify.
TreeItem::~TreeItem()
{
    ORB_CHECK(m_parent == 0);
    ORB_CHECK(m_model == 0);
    // Deleted while still listed under a parent: take it out first, so that
    // the parent keeps no pointer to it.
    if (m_parent) {
        const int pos = m_parent->rowOf(this);
        if (pos != -1)
            m_parent->removeChildAt(pos);
        m_parent = nullptr;
        m_model = nullptr;
    }
    removeChildren();
    delete m_displayTexts;
}

TreeItem *TreeItem::child(int pos) const
{
    ORB_ASSERT(pos >= 0, return nullptr);
    return pos < m_children.size() ? m_children.at(pos) : nullptr;
}

int TreeItem::rowCount() const
{
    return m_children.size();
}

QVariant TreeItem::data(int column, int role) const
{
    if (role == Qt::DisplayRole && m_displayTexts && column >= 0 && column < m_displayTexts->size())
        return m_displayTexts->at(column);
    return QVariant();
}

bool TreeItem::setData(int column, const QVariant &data, int role)
{
    Q_UNUSED(column)
    Q_UNUSED(data)
    Q_UNUSED(role)
    return false;
}

Qt::ItemFlags TreeItem::flags(int column) const
{
    Q_UNUSED(column)
    return m_itemFlags;
}

// An item that can still fetch counts as having children, so that a view can offer to expand it
// before the first child exists.
bool TreeItem::hasChildren() const
{
    return canFetchMore() || rowCount() > 0;
}

bool TreeItem::canFetchMore() const
{
    return false;
}

void TreeItem::prependChild(TreeItem *item)
{
    insertChild(0, item);
}

void TreeItem::appendChild(TreeItem *item)
{
    insertChild(m_children.size(), item);
}

// Takes ownership on success; when a check fails, the item stays with the caller. A position equal
// to the child count appends.
void TreeItem::insertChild(int pos, TreeItem *item)
{
    ORB_ASSERT(item, return);
    // One owner per item: listing it under a second parent would delete it twice.
    ORB_ASSERT(!item->parent(), return);
    ORB_ASSERT(0 <= pos && pos <= m_children.size(), return);

    // beginInsertRows() has to come before the list changes and endInsertRows() after it. The
    // inserted subtree is attached in between, so views reacting to the end call find items that
    // itemForIndex() accepts. For the root, idx is invalid, which is how Qt denotes the top level.
    if (m_model) {
        const QModelIndex idx = m_model->indexForItem(this);
        m_model->beginInsertRows(idx, pos, pos);
        item->m_parent = this;
        item->attachToModel(m_model);
        m_children.insert(pos, item);
        // Siblings behind pos now have hints one too low. An item pushed from row 3 to row 4 is
        // still found on the third try: 3, 2, 4.
        item->m_rowHint = pos;
        m_model->endInsertRows();
    } else {
        item->m_parent = this;
        m_children.insert(pos, item);
        item->m_rowHint = pos;
    }
}

void TreeItem::removeChildren()
{
    // An empty list has to return here, as 0 to -1 is no valid range for beginRemoveRows().
    if (m_children.isEmpty())
        return;
    if (m_model) {
        m_model->beginRemoveRows(m_model->indexForItem(this), 0, m_children.size() - 1);
        clear();
        m_model->endRemoveRows();
    } else {
        clear();
    }
}

// Only the pointers are reordered; the items stay at their addresses, so an index needs a new row
// at most. cmp must be a strict weak ordering, as std::sort requires.
void TreeItem::sortChildren(const std::function<bool(const TreeItem *, const TreeItem *)> &cmp)
{
    if (!m_model) {
        std::sort(m_children.begin(), m_children.end(), cmp);
        for (int i = 0; i < m_children.size(); ++i)
            m_children.at(i)->m_rowHint = i;
        return;
    }

    emit m_model->layoutAboutToBeChanged();
    std::sort(m_children.begin(), m_children.end(), cmp);
    for (int i = 0; i < m_children.size(); ++i)
        m_children.at(i)->m_rowHint = i;
    // Selections and current indexes stay on their items.
    QModelIndexList from;
    QModelIndexList to;
    const QModelIndexList persistent = m_model->persistentIndexList();
    // These indexes still have their old rows. If an item went from row 2 to row 0, its index (2,
    // 1) is replaced by (0, 1). Indexes of deeper items are skipped, since their rows count within
    // their own parent.
    for (const QModelIndex &idx : persistent) {
        auto item = static_cast<TreeItem *>(idx.internalPointer());
        if (!item || item->m_parent != this || idx.row() == item->m_rowHint)
            continue;
        from.append(idx);
        to.append(m_model->createIndex(item->m_rowHint, idx.column(), item));
    }
    m_model->changePersistentIndexList(from, to);
    emit m_model->layoutChanged();
}

void TreeItem::update()
{
    if (!m_model)
        return;
    const QModelIndex idx = m_model->indexForItem(this);
    // The root has no row of its own to report.
    if (!idx.isValid())
        return;
    emit m_model->dataChanged(idx.sibling(idx.row(), 0),
                              idx.sibling(idx.row(), m_model->m_columnCount - 1));
}

void TreeItem::updateColumn(int column)
{
    if (!m_model)
        return;
    const QModelIndex idx = m_model->indexForItem(this);
    if (!idx.isValid())
        return;
    const QModelIndex cell = idx.sibling(idx.row(), column);
    emit m_model->dataChanged(cell, cell);
}

// This is a request: the model emits a signal, and a view has to be connected to it for anything
// to open.
void TreeItem::expand()
{
    ORB_ASSERT(m_model, return);
    emit m_model->requestExpansion(m_model->indexForItem(this));
}

TreeItem *TreeItem::firstChild() const
{
    return m_children.isEmpty() ? nullptr : m_children.first();
}

TreeItem *TreeItem::lastChild() const
{
    return m_children.isEmpty() ? nullptr : m_children.last();
}

int TreeItem::level() const
{
    int result = 0;
    for (const TreeItem *item = parent(); item; item = item->parent())
        ++result;
    return result;
}

// The walks below keep their path in a vector rather than on the call stack,
// so that very deep trees cannot overflow it.
void TreeItem::traverse(TreeItemVisitor *visitor)
{
    struct Frame { TreeItem *item; int next; };
    if (!visitor->preVisit(this)) {
        visitor->postVisit(this);
        return;
    }
    ++visitor->m_level;
    visitor->visit(this);
    QVector<Frame> path{{this, 0}};
    while (!path.isEmpty()) {
        Frame &top = path.last();
        if (top.next < top.item->m_children.size()) {
            // next is advanced before path.append(), which may reallocate the vector and leave top
            // dangling; top is not used after that.
            TreeItem *child = top.item->m_children.at(top.next++);
            if (visitor->preVisit(child)) {
                ++visitor->m_level;
                visitor->visit(child);
                path.append({child, 0});
            } else {
                visitor->postVisit(child);
            }
        } else {
            // The item is copied out because removeLast() destroys the frame behind top. The level
            // drops first, so postVisit() sees the same level as preVisit() did.
            TreeItem *done = top.item;
            path.removeLast();
            --visitor->m_level;
            visitor->postVisit(done);
        }
    }
}

// f runs on an item before its children are read, so children it adds are visited too, but it must
// not delete the item. Children are pushed last first, so that takeLast() yields the first one
// next.
void TreeItem::traverse(const std::function<void(TreeItem *)> &f)
{
    QVector<TreeItem *> pending{this};
    while (!pending.isEmpty()) {
        TreeItem *item = pending.takeLast();
        f(item);
        for (int i = item->m_children.size() - 1; i >= 0; --i)
            pending.append(item->m_children.at(i));
    }
}

// Deletes the children last first; their model link is cut before, so their
// own subtrees go without notification. A deletion nested in that of an
// ancestor hands its children to the outermost one, which deletes them before
// the next sibling: the same order, at constant stack depth.
void TreeItem::clear()
{
    thread_local QVector<TreeItem *> *outerPending = nullptr;
    const auto unlink = [](TreeItem *item) {
        item->m_model = nullptr;
        item->m_parent = nullptr;
    };
    if (outerPending) {
        for (TreeItem *item : qAsConst(m_children)) {
            unlink(item);
            outerPending->append(item);
        }
        m_children.clear();
        return;
    }
    QVector<TreeItem *> pending;
    outerPending = &pending;
    // Take children A and B, B having b1 and b2. B is deleted first and its destructor queues b1
    // and b2; then b2 and b1 go, and A comes last. Unlinking must precede delete, or ~TreeItem()
    // would look for itself in its former parent.
    while (!m_children.isEmpty()) {
        TreeItem *item = m_children.takeLast();
        unlink(item);
        delete item;
        while (!pending.isEmpty())
            delete pending.takeLast();
    }
    // The reset is needed because pending ends with this call, and a later clear() would append to
    // a dead vector.
    outerPending = nullptr;
}

void TreeItem::attachToModel(TreeModel *m)
{
    ORB_ASSERT(m, return);
    QVector<TreeItem *> pending{this};
    while (!pending.isEmpty()) {
        TreeItem *item = pending.takeLast();
        if (item->m_model) {
            // Attached already, and so is the subtree.
            if (item->m_model != m)
                ORB_ASSERT_STRING("m_model == 0 || m_model == m");
            continue;
        }
        item->m_model = m;
        for (int i = item->m_children.size() - 1; i >= 0; --i)
            pending.append(item->m_children.at(i));
    }
}

// Cuts the model link throughout the subtree but leaves its inner parent links, so it stays a
// usable tree. The order does not matter, hence the plain append.
void TreeItem::detachFromModel()
{
    QVector<TreeItem *> pending{this};
    while (!pending.isEmpty()) {
        TreeItem *item = pending.takeLast();
        item->m_model = nullptr;
        pending.append(item->m_children);
    }
}

// Yields -1 when the item is not listed here and leaves its hint alone in that case. item must not
// be null.
int TreeItem::rowOf(const TreeItem *item) const
{
    const int row = searchRow(item->m_rowHint, m_children.size(), item,
                              [this](int i) { return m_children.at(i); });
    if (row != -1)
        item->m_rowHint = row;
    return row;
}

// Takes the child off the list with notification; the caller then owns it.
void TreeItem::removeChildAt(int pos)
{
    TreeItem *item = m_children.at(pos);
    if (m_model) {
        // The parent's index is computed while the tree is unchanged. The links are cut before
        // endRemoveRows(), so that a listener finds the subtree already out of the model.
        m_model->beginRemoveRows(m_model->indexForItem(this), pos, pos);
        item->m_parent = nullptr;
        item->detachFromModel();
        m_children.remove(pos);
        m_model->endRemoveRows();
    } else {
        item->m_parent = nullptr;
        m_children.remove(pos);
    }
}

//
// TreeLevelIterator
//

TreeLevelIterator::TreeLevelIterator(TreeItem *start, int level)
    : m_level(level)
{
    // A refused level or a null start leaves m_depth at -1, which equals the end iterator and
    // makes the range empty.
    ORB_ASSERT(level > 0, return);
    // The stacks hold the path from the start item; deeper levels are refused.
    ORB_ASSERT(level < MaxSearchDepth, return);
    if (!start)
        return;
    m_item[0] = start;
    m_pos[0] = 0;
    m_size[0] = 1;
    m_depth = 0;
    goDown();
}

TreeLevelIterator TreeLevelIterator::endIterator(int level)
{
    TreeLevelIterator it;
    it.m_level = level;
    ORB_CHECK(level > 0);
    return it;
}

// An ended iterator fails the check and stays as it is. A step may land on a shallower depth;
// goDown() then searches on from there for the wanted level.
TreeLevelIterator &TreeLevelIterator::operator++()
{
    ORB_ASSERT(m_depth == m_level, return *this);
    if (nextSibling() && m_depth < m_level)
        goDown();
    return *this;
}

TreeLevelIterator TreeLevelIterator::operator++(int)
{
    TreeLevelIterator it = *this;
    ++*this;
    return it;
}

// Compares the paths from the start item. Two ended iterators have depth -1, skip the loop and are
// equal whatever their level.
bool TreeLevelIterator::operator==(const TreeLevelIterator &other) const
{
    if (m_depth != other.m_depth)
        return false;
    for (int i = 0; i <= m_depth; ++i) {
        if (m_item[i] != other.m_item[i])
            return false;
    }
    return true;
}

// Descends along first children to the wanted level, moving on to the next
// branch where an item has no children. A loop, not a recursion, so that long
// runs of leaves cost no stack.
void TreeLevelIterator::goDown()
{
    ORB_ASSERT(m_depth != -1, return);
    ORB_ASSERT(m_depth < m_level, return);
    // Take level 2 and a start item with children A (empty) and B (child b1). A is entered at
    // depth 1, nextSibling() moves on to B, and the descent ends on b1 at depth 2.
    while (m_depth < m_level) {
        TreeItem *curr = m_item[m_depth];
        const int size = curr->rowCount();
        if (size == 0) {
            if (!nextSibling())
                return;
            continue;
        }
        ++m_depth;
        m_size[m_depth] = size;
        m_pos[m_depth] = 0;
        m_item[m_depth] = curr->child(0);
    }
}

// Moves to the next sibling at the current depth or, when there is none, at
// the nearest depth above; false at the end of the start item's subtree.
bool TreeLevelIterator::nextSibling()
{
    // Row counts were noted on entering each level, so children must not be added or removed while
    // an iteration runs.
    while (m_depth > 0) {
        if (++m_pos[m_depth] < m_size[m_depth]) {
            m_item[m_depth] = m_item[m_depth - 1]->child(m_pos[m_depth]);
            return true;
        }
        --m_depth;
    }
    m_depth = -1;
    return false;
}

//
// TreeModel
//

TreeModel::TreeModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_root(new TreeItem)
{
    m_root->m_model = this;
}

TreeModel::TreeModel(TreeItem *root, QObject *parent)
    : QAbstractItemModel(parent)
    , m_root(root)
{
    ORB_ASSERT(m_root, m_root = new TreeItem);
    m_root->attachToModel(this);
}

TreeModel::~TreeModel()
{
    ORB_ASSERT(m_root, return);
    ORB_ASSERT(m_root->m_parent == 0, return);
    ORB_ASSERT(m_root->m_model == this, return);
    // ~TreeItem() checks that this link is gone, and without it the tree is deleted with no row
    // signals from a model in destruction.
    m_root->m_model = nullptr;
    delete m_root;
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    const TreeItem *item = itemForIndex(parent);
    ORB_ASSERT(item, return QModelIndex());
    if (row >= item->rowCount())
        return QModelIndex();
    TreeItem *child = item->child(row);
    if (child)
        child->m_rowHint = row;
    return createIndex(row, column, child);
}

// A parent's index is in column 0, as Qt expects of tree models, and children of the root get an
// invalid one. The row is searched through the virtual rowCount() and child(), unlike rowOf(),
// which reads m_children.
QModelIndex TreeModel::parent(const QModelIndex &idx) const
{
    if (!idx.isValid())
        return QModelIndex();
    const TreeItem *item = itemForIndex(idx);
    ORB_ASSERT(item, return QModelIndex());
    TreeItem *parent = item->parent();
    if (!parent || parent == m_root)
        return QModelIndex();
    const TreeItem *grandparent = parent->parent();
    if (!grandparent)
        return QModelIndex();
    const int row = searchRow(parent->m_rowHint, grandparent->rowCount(), parent,
                              [grandparent](int i) { return grandparent->child(i); });
    if (row == -1)
        return QModelIndex();
    parent->m_rowHint = row;
    return createIndex(row, 0, parent);
}

int TreeModel::rowCount(const QModelIndex &idx) const
{
    if (!idx.isValid())
        return m_root->rowCount();
    if (idx.column() > 0)
        return 0;
    const TreeItem *item = itemForIndex(idx);
    ORB_ASSERT(item, return 0);
    return item->rowCount();
}

int TreeModel::columnCount(const QModelIndex &idx) const
{
    if (idx.column() > 0)
        return 0;
    return m_columnCount;
}

bool TreeModel::hasChildren(const QModelIndex &idx) const
{
    const TreeItem *item = itemForIndex(idx);
    if (!item)
        return true;
    return item->hasChildren();
}

QVariant TreeModel::data(const QModelIndex &idx, int role) const
{
    const TreeItem *item = itemForIndex(idx);
    return item ? item->data(idx.column(), role) : QVariant();
}

// The signal covers just the edited cell; an item whose other columns depend on the value has to
// call update() itself.
bool TreeModel::setData(const QModelIndex &idx, const QVariant &value, int role)
{
    TreeItem *item = itemForIndex(idx);
    if (!item || !item->setData(idx.column(), value, role))
        return false;
    emit dataChanged(idx, idx);
    return true;
}

QVariant TreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return section >= 0 && section < m_header.size() ? QVariant(m_header.at(section)) : QVariant();
    if (role == Qt::ToolTipRole) {
        return section >= 0 && section < m_headerToolTip.size()
                ? QVariant(m_headerToolTip.at(section)) : QVariant();
    }
    return QVariant();
}

void TreeModel::fetchMore(const QModelIndex &idx)
{
    if (!idx.isValid())
        return;
    if (TreeItem *item = itemForIndex(idx))
        item->fetchMore();
}

bool TreeModel::canFetchMore(const QModelIndex &idx) const
{
    if (!idx.isValid())
        return false;
    const TreeItem *item = itemForIndex(idx);
    return item && item->canFetchMore();
}

Qt::ItemFlags TreeModel::flags(const QModelIndex &idx) const
{
    if (!idx.isValid())
        return Qt::NoItemFlags;
    const TreeItem *item = itemForIndex(idx);
    return item ? item->flags(idx.column()) : (Qt::ItemIsSelectable | Qt::ItemIsEnabled);
}

// Takes ownership of item, which must have neither parent nor model. If it is refused, it stays
// with the caller and the old tree remains.
void TreeModel::setRootItem(TreeItem *item)
{
    ORB_ASSERT(item, return);
    ORB_ASSERT(item->m_model == 0, return);
    ORB_ASSERT(item->m_parent == 0, return);
    ORB_CHECK(m_root);

    emit layoutAboutToBeChanged();
    if (m_root) {
        ORB_CHECK(m_root->m_parent == 0);
        ORB_CHECK(m_root->m_model == this);
        // Done while the old root is still attached, so that the removal is announced and
        // persistent indexes into the old tree become invalid. The root's own link is cut
        // afterwards, before its destructor checks it.
        m_root->removeChildren();
        m_root->m_model = nullptr;
        delete m_root;
    }
    m_root = item;
    m_root->attachToModel(this);
    emit layoutChanged();
}

// An invalid index means the root. The model check rejects an index of another model, but it has
// to read the item, so the item must still be alive.
TreeItem *TreeModel::itemForIndex(const QModelIndex &idx) const
{
    TreeItem *item = idx.isValid() ? static_cast<TreeItem *>(idx.internalPointer()) : m_root;
    ORB_ASSERT(item, return nullptr);
    ORB_ASSERT(item->m_model == this, return nullptr);
    return item;
}

// The result is in column 0. An invalid index can mean the root as well as a failed look-up.
QModelIndex TreeModel::indexForItem(const TreeItem *item) const
{
    ORB_ASSERT(item, return QModelIndex());
    if (item == m_root)
        return QModelIndex();
    const TreeItem *p = item->parent();
    ORB_ASSERT(p, return QModelIndex());
    const int row = p->rowOf(item);
    ORB_ASSERT(row != -1, return QModelIndex());
    return createIndex(row, 0, const_cast<TreeItem *>(item));
}

// The titles also set the number of columns: three titles give three columns.
void TreeModel::setHeader(const QStringList &displays)
{
    m_header = displays;
    m_columnCount = displays.size();
}

void TreeModel::setHeaderToolTip(const QStringList &tips)
{
    m_headerToolTip = tips;
}

void TreeModel::clear()
{
    ORB_ASSERT(m_root, return);
    m_root->removeChildren();
}

// The row is looked up first because removal works by position. An item without a parent is handed
// back unchanged.
TreeItem *TreeModel::takeItem(TreeItem *item)
{
    ORB_ASSERT(item, return item);
    TreeItem *parent = item->parent();
    ORB_ASSERT(parent, return item);
    const int pos = parent->rowOf(item);
    ORB_ASSERT(pos != -1, return item);
    // The whole subtree leaves the model, so that it may go into another one.
    parent->removeChildAt(pos);
    return item;
}

} // namespace Utils

/*
 * Declares a tree of owning items, a Qt item model over it, and ways to walk it. Programs subclass
 * the item and override its virtual methods; the model forwards view calls to them. Structural
 * changes go through the item's own methods, which reach into the model as a friend to notify
 * views. Items a fixed number of levels down can be iterated with a range-based for loop, which
 * the model's search templates build on.
 */
#pragma once

#include "utils_global.h"

#include <QAbstractItemModel>
#include <QStringList>
#include <QVector>

#include <functional>

namespace Utils {

class TreeItem;
class TreeModel;

// Depth-first walk with pruning: a false preVisit skips visit and the subtree,
// but postVisit is still called.
class ORBELIN_UTILS_EXPORT TreeItemVisitor
{
public:
    TreeItemVisitor() = default;
    virtual ~TreeItemVisitor() = default;

    virtual bool preVisit(TreeItem *) { return true; }
    virtual void visit(TreeItem *) {}
    virtual void postVisit(TreeItem *) {}

    // Relative to the item where the walk began: for that item it is 0 in preVisit() and
    // postVisit() but 1 in visit(); for its children it is 1, 2 and 1.
    int level() const { return m_level; }

private:
    friend class TreeItem;
    int m_level = 0;
};

// A node of a TreeModel. Owns its children; a row is the position among the
// parent's children.
class ORBELIN_UTILS_EXPORT TreeItem
{
public:
    TreeItem();
    explicit TreeItem(const QStringList &displayTexts, int flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    virtual ~TreeItem();

    virtual TreeItem *parent() const { return m_parent; }
    virtual TreeItem *child(int pos) const;
    // The model's index() and the level iterator go through child() and rowCount(), whereas
    // inserting, sorting and both traverse() methods work on m_children directly. An override of
    // these two does not affect the latter.
    virtual int rowCount() const;

    virtual QVariant data(int column, int role) const;
    virtual bool setData(int column, const QVariant &data, int role);
    virtual Qt::ItemFlags flags(int column) const;

    virtual bool hasChildren() const;
    virtual bool canFetchMore() const;
    // Called by the model when a view wants more rows and canFetchMore() is true. An override
    // should add children with appendChild() or insertChild(), so that views are notified, and let
    // canFetchMore() turn false once nothing is left.
    virtual void fetchMore() {}

    void prependChild(TreeItem *item);
    void appendChild(TreeItem *item);
    void insertChild(int pos, TreeItem *item);
    void removeChildren();
    void sortChildren(const std::function<bool(const TreeItem *, const TreeItem *)> &cmp);
    void update();
    void updateColumn(int column);
    void expand();
    TreeItem *firstChild() const;
    TreeItem *lastChild() const;
    int level() const;

    QVector<TreeItem *> children() const { return m_children; }
    TreeModel *model() const { return m_model; }

    void traverse(TreeItemVisitor *visitor);
    void traverse(const std::function<void(TreeItem *)> &f);

private:
    // A copy would own the same children and texts, and both would be deleted twice.
    Q_DISABLE_COPY(TreeItem)

    void clear();
    void attachToModel(TreeModel *m);
    void detachFromModel();
    int rowOf(const TreeItem *item) const;
    void removeChildAt(int pos);

    TreeItem *m_parent = nullptr;
    // Null in a free tree; insertion sets it for a whole subtree and removal clears it again, so
    // an item and its descendants agree.
    TreeModel *m_model = nullptr;
    QVector<TreeItem *> m_children;
    // Owned; null for items built without texts, whose data() then gives empty variants unless
    // overridden.
    QStringList *m_displayTexts = nullptr;
    Qt::ItemFlags m_itemFlags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Where this item was last found among its parent's children; row look-ups
    // start there, so that they stay cheap for wide trees.
    mutable int m_rowHint = 0;

    friend class TreeModel;
};

// Iterates the items a fixed number of levels below a start item, in
// depth-first order; a plain value that allocates nothing.
class ORBELIN_UTILS_EXPORT TreeLevelIterator
{
public:
    // Slot 0 of the stacks holds the start item, so the deepest level accepted is 11.
    enum { MaxSearchDepth = 12 };

    TreeLevelIterator(TreeItem *start, int level);

    TreeItem *operator*() const { return current(); }
    TreeLevelIterator &operator++();
    TreeLevelIterator operator++(int);
    bool operator==(const TreeLevelIterator &other) const;
    bool operator!=(const TreeLevelIterator &other) const { return !operator==(other); }

    static TreeLevelIterator endIterator(int level);

protected:
    TreeItem *current() const { return m_depth == -1 ? nullptr : m_item[m_depth]; }

private:
    TreeLevelIterator() = default;
    void goDown();
    bool nextSibling();

    int m_level = 0;
    // -1 marks the end. Otherwise slots 0 to m_depth of the arrays below are in use: the item on
    // the path, its row, and the number of rows it had beside it when entered.
    int m_depth = -1;
    TreeItem *m_item[MaxSearchDepth] = {};
    int m_pos[MaxSearchDepth] = {};
    int m_size[MaxSearchDepth] = {};
};

// The range over TreeLevelIterator; dereferencing yields T without a check.
template <class T = TreeItem *>
class TreeLevelItems
{
public:
    class iterator : public TreeLevelIterator
    {
    public:
        // Left implicit, so that begin() and end() can return a plain TreeLevelIterator.
        iterator(const TreeLevelIterator &it) : TreeLevelIterator(it) {}
        T operator*() const { return static_cast<T>(current()); }
    };

    // Keeps just a pointer to the start item, which must outlive the range.
    TreeLevelItems(TreeItem *start, int level) : m_start(start), m_level(level) {}

    iterator begin() const { return TreeLevelIterator(m_start, m_level); }
    iterator end() const { return TreeLevelIterator::endIterator(m_level); }

private:
    TreeItem *m_start;
    int m_level;
};

// Item model over a tree of TreeItems below an invisible root that it owns.
class ORBELIN_UTILS_EXPORT TreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit TreeModel(QObject *parent = nullptr);
    explicit TreeModel(TreeItem *root, QObject *parent = nullptr);
    ~TreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &index = QModelIndex()) const override;
    int columnCount(const QModelIndex &index = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &index = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void fetchMore(const QModelIndex &index) override;
    bool canFetchMore(const QModelIndex &index) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    TreeItem *rootItem() const { return m_root; }
    void setRootItem(TreeItem *item);
    TreeItem *itemForIndex(const QModelIndex &index) const;
    QModelIndex indexForItem(const TreeItem *item) const;
    void setHeader(const QStringList &displays);
    void setHeaderToolTip(const QStringList &tips);
    void clear();

    // The caller owns the returned item.
    TreeItem *takeItem(TreeItem *item);

    template <class T = TreeItem *>
    TreeLevelItems<T> itemsAtLevel(int level, TreeItem *start = nullptr) const
    {
        return TreeLevelItems<T>(start ? start : m_root, level);
    }

    template <class T = TreeItem *, class Predicate>
    T firstItemAtLevel(int level, Predicate pred, TreeItem *start = nullptr) const
    {
        for (T item : itemsAtLevel<T>(level, start)) {
            if (pred(item))
                return item;
        }
        return nullptr;
    }

    template <class T = TreeItem *, class Predicate>
    T findItemAtLevel(int level, Predicate pred, TreeItem *start = nullptr) const
    {
        return firstItemAtLevel<T>(level, pred, start);
    }

signals:
    // Emitted by TreeItem::expand() with the index of the item to open.
    void requestExpansion(QModelIndex);

private:
    friend class TreeItem;

    TreeItem *m_root;
    QStringList m_header;
    QStringList m_headerToolTip;
    // One column until setHeader() is called, so that a model without titles still shows its
    // items.
    int m_columnCount = 1;
};

} // namespace Utils

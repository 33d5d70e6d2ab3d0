/*
 * Checks the tree model, its items, the level iterators and the visitors through their public
 * calls. Tests build small trees, mostly with textItem() and fillModel(), change them, and compare
 * the item structure with the indexes and signals the model gives out. Many keep a
 * QAbstractItemModelTester on the model, so a change that breaks Qt's model rules fails the
 * running test as well. Misuse goes through softAsserts(), which runs a callable and returns the
 * exact condition texts logged meanwhile, so rewording an assertion in the library means updating
 * the strings here. The last test repeats the deep walks on a thread with a small stack.
 */
#include <utils/treemodel.h>

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QtTest>

using namespace Utils;

// The condition texts of the soft assertions reported while it lives.
class SoftAssertCollector
{
public:
    // Starts a fresh recording. The list is shared by all collectors, so a second one created
    // while this one lives would wipe what was gathered so far and take over the messages.
    SoftAssertCollector()
    {
        s_conditions.clear();
        m_previous = qInstallMessageHandler(&SoftAssertCollector::handle);
    }
    // Puts back the handler that was active before, so collectors have to end in the reverse order
    // of their creation.
    ~SoftAssertCollector() { qInstallMessageHandler(m_previous); }

    QStringList conditions() const { return s_conditions; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        // The greedy group runs up to the last quote followed by the file part, so a condition
        // that itself contains quotes is still captured whole.
        static const QRegularExpression pattern("^SOFT ASSERT: \"(.*)\" in file .*, line \\d+$");
        const QRegularExpressionMatch match = pattern.match(message);
        if (type == QtDebugMsg && match.hasMatch())
            s_conditions.append(match.captured(1));
    }

    // Static because qInstallMessageHandler() takes a plain function with no user pointer. The
    // handler serves the whole process and the list has no lock, so only one thread should be
    // logging while a collector is active.
    static QStringList s_conditions;
    QtMessageHandler m_previous;
};

QStringList SoftAssertCollector::s_conditions;

// Runs f and returns the conditions reported meanwhile, in order; an empty list means none. A
// QVERIFY or QCOMPARE inside f leaves only f when it fails: the failure is recorded, but the
// calling test carries on.
static QStringList softAsserts(const std::function<void()> &f)
{
    SoftAssertCollector collector;
    f();
    // The result is copied out before the collector is destroyed and the previous handler returns.
    return collector.conditions();
}

// Makes an unattached item with three columns: "x" gives "x", "x-1" and "x-2". The caller owns it
// until an insertion succeeds.
static TreeItem *textItem(const QString &text)
{
    return new TreeItem(QStringList{text, text + "-1", text + "-2"});
}

// Reads the column 0 texts straight from the items, in row order. No index is involved, so it
// works on detached items too.
static QStringList childTexts(const TreeItem *item)
{
    QStringList texts;
    for (const TreeItem *child : item->children())
        texts.append(child->data(0, Qt::DisplayRole).toString());
    return texts;
}

// Records its deletion, to show the order of removal.
class TracedItem : public TreeItem
{
public:
    TracedItem(const QString &name, QStringList *deleted) : m_name(name), m_deleted(deleted) {}
    // This body runs before the TreeItem destructor, so an item is logged ahead of any children
    // which that destructor deletes.
    ~TracedItem() override { m_deleted->append(m_name); }

private:
    QString m_name;
    // Not owned. The list must outlive the item, since the destructor writes to it.
    QStringList *m_deleted;
};

// Stores an edit in either column but reports success only for column 1. That lets a test tell
// whether the model's dataChanged follows the return value or the stored data.
class EditableItem : public TreeItem
{
public:
    bool setData(int column, const QVariant &data, int role) override
    {
        if (role != Qt::EditRole)
            return false;
        value = data.toString();
        return column == 1;
    }
    QString value;
};

// Tree used by several tests: a (leaf), b (b1, b2 (b21)), c (c1).
static void fillModel(TreeModel *model)
{
    // Three titles to match the three texts of textItem(). updates() and indexesAndParents() rely
    // on column 2 being the last one.
    model->setHeader({"Name", "One", "Two"});
    TreeItem *a = textItem("a");
    TreeItem *b = textItem("b");
    TreeItem *c = textItem("c");
    b->appendChild(textItem("b1"));
    b->appendChild(textItem("b2"));
    // Row 1 under b is b2, so this has to follow both appends above.
    b->child(1)->appendChild(textItem("b21"));
    c->appendChild(textItem("c1"));
    model->rootItem()->appendChild(a);
    model->rootItem()->appendChild(b);
    model->rootItem()->appendChild(c);
}

// Logs the order of the traversal callbacks as text, so that a test can compare a whole walk with
// one list.
class RecordingVisitor : public TreeItemVisitor
{
public:
    // Returning false for the item named by prune asks the traversal to leave out that item's
    // visit and its children; visitorPruning() shows that postVisit() still follows.
    bool preVisit(TreeItem *item) override
    {
        calls.append("pre " + text(item));
        return text(item) != prune;
    }
    void visit(TreeItem *item) override
    {
        // The traversal counts its starting item as level 1, whereas TreeItem::level() gives 0 for
        // the root.
        calls.append(QString("visit %1 at %2").arg(text(item)).arg(level()));
    }
    void postVisit(TreeItem *item) override { calls.append("post " + text(item)); }

    // An item without display text is logged as "root". The result is therefore never empty, and a
    // prune left at its default stops nothing.
    static QString text(TreeItem *item)
    {
        const QString t = item->data(0, Qt::DisplayRole).toString();
        return t.isEmpty() ? QString("root") : t;
    }

    QString prune;
    QStringList calls;
};

// QtTest calls initTestCase() first, then the tests in the order declared, and runs
// levelIteration() once for each row from levelIteration_data(). No model is shared between tests,
// so they do not depend on one another.
class tst_TreeModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void emptyModel();
    void header();
    void insertDetachedSubtree();
    void insertPositions();
    void refusedInsertions();
    void removeChildren();
    void takeItem();
    void deleteAttachedItem();
    void updates();
    void setDataAndFlags();
    void indexesAndParents();
    void sortChildrenKeepsSelection();
    void setRootItemAndClear();
    void levels();
    void levelIteration_data();
    void levelIteration();
    void levelIterationLimits();
    void firstItemAtLevel();
    void visitorPruning();
    void callableTraversal();
    void deepTree();
};

void tst_TreeModel::initTestCase()
{
    // QSignalSpy stores signal arguments as QVariant and needs their types registered. These two
    // belong to the layout signals spied on in sortChildrenKeepsSelection().
    qRegisterMetaType<QList<QPersistentModelIndex>>();
    qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>();
}

void tst_TreeModel::emptyModel()
{
    TreeModel model;
    // Listens to the model's signals and checks its answers again after changes. In QtTest mode a
    // violation counts as a failure of the current test. Declared after the model, it is destroyed
    // before it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 0);
    // One column even with no header set.
    QCOMPARE(model.columnCount(), 1);
    QVERIFY(!model.hasChildren());
    QCOMPARE(model.rootItem()->model(), &model);
    // The root item stands for the invalid index, in both directions.
    QCOMPARE(model.itemForIndex(QModelIndex()), model.rootItem());
    QVERIFY(!model.indexForItem(model.rootItem()).isValid());
    QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
}

void tst_TreeModel::header()
{
    TreeModel model;
    model.setHeader({"Name", "Path", "Type"});
    model.setHeaderToolTip({"The name"});
    model.rootItem()->appendChild(textItem("x"));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    const QModelIndex x = model.index(0, 0);
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.columnCount(x), 3);
    // Only column 0 carries children. An index in another column must report neither rows nor
    // columns, or views would see the same subtree several times.
    QCOMPARE(model.columnCount(model.index(0, 1)), 0);
    QCOMPARE(model.columnCount(model.index(0, 2)), 0);
    QCOMPARE(model.rowCount(model.index(0, 1)), 0);

    QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Path"));
    // Sections outside 0 to 2 yield an invalid variant instead of reading past the three titles.
    QVERIFY(!model.headerData(5, Qt::Horizontal, Qt::DisplayRole).isValid());
    QVERIFY(!model.headerData(-1, Qt::Horizontal, Qt::DisplayRole).isValid());
    QVERIFY(!model.headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
    // Tooltips ignore the orientation, unlike the display role, which answers for the horizontal
    // header only.
    QCOMPARE(model.headerData(0, Qt::Vertical, Qt::ToolTipRole).toString(), QString("The name"));
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), QString("The name"));
    // The tooltip list may be shorter than the header: it has one entry here, so section 1 has
    // none.
    QVERIFY(!model.headerData(1, Qt::Horizontal, Qt::ToolTipRole).isValid());

    QCOMPARE(model.data(model.index(0, 2), Qt::DisplayRole).toString(), QString("x-2"));
    QVERIFY(!model.data(model.index(0, 0), Qt::ToolTipRole).isValid());
}

void tst_TreeModel::insertDetachedSubtree()
{
    TreeModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy aboutToInsert(&model, &QAbstractItemModel::rowsAboutToBeInserted);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    TreeItem *top = textItem("top");
    TreeItem *middle = textItem("middle");
    TreeItem *leaf = textItem("leaf");
    top->appendChild(middle);
    middle->appendChild(leaf);
    top->appendChild(textItem("second"));
    // Items without a model are linked silently; there is nobody to notify yet.
    QCOMPARE(aboutToInsert.count(), 0);
    QVERIFY(!leaf->model());
    QCOMPARE(leaf->parent(), middle);

    model.rootItem()->appendChild(top);
    // Four items arrive with one signal pair, for row 0 under the root. Views learn of the deeper
    // rows by asking the model after the insertion.
    QCOMPARE(aboutToInsert.count(), 1);
    QCOMPARE(inserted.count(), 1);
    // Taking the entry empties the spy, so the count further down starts again from zero.
    const QList<QVariant> args = inserted.takeFirst();
    QVERIFY(!args.at(0).toModelIndex().isValid());
    QCOMPARE(args.at(1).toInt(), 0);
    QCOMPARE(args.at(2).toInt(), 0);
    // Attaching has to set the model on the whole subtree, not just on its top item; otherwise
    // later changes deeper down would go unannounced.
    for (TreeItem *item : {top, middle, leaf, top->child(1)})
        QCOMPARE(item->model(), &model);

    // Appending to an attached item notifies under that item.
    middle->appendChild(textItem("leaf2"));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.at(0).at(0).toModelIndex(), model.indexForItem(middle));
    // Row 1, because leaf already holds row 0 under middle.
    QCOMPARE(inserted.at(0).at(1).toInt(), 1);
    QCOMPARE(model.rowCount(model.indexForItem(middle)), 2);
}

void tst_TreeModel::insertPositions()
{
    TreeModel model;
    model.setHeader({"Name", "One", "Two"});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    TreeItem *root = model.rootItem();
    root->appendChild(textItem("b"));
    root->prependChild(textItem("a"));
    root->appendChild(textItem("d"));
    // The position is the row the new item will have: inserting at 2 into a, b, d pushes d to row
    // 3.
    root->insertChild(2, textItem("c"));
    QCOMPARE(childTexts(root), QStringList({"a", "b", "c", "d"}));
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(model.indexForItem(root->child(row)).row(), row);
        // An index in any of the three columns leads to the same item, here through column 1.
        QCOMPARE(model.itemForIndex(model.index(row, 1)), root->child(row));
    }
    QCOMPARE(root->firstChild(), root->child(0));
    QCOMPARE(root->lastChild(), root->child(3));
    // A row past the end simply gives null. A negative one is also reported, as
    // refusedInsertions() checks.
    QVERIFY(!root->child(4));
    QVERIFY(!root->child(0)->firstChild());
    QVERIFY(!root->child(0)->lastChild());
}

void tst_TreeModel::refusedInsertions()
{
    TreeModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    TreeItem *parent = textItem("parent");
    parent->appendChild(textItem("one"));
    parent->appendChild(textItem("two"));
    model.rootItem()->appendChild(parent);
    // Created after the setup, so the final count of 0 covers just the refused calls.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    TreeItem *stray = textItem("stray");
    // With two children the valid positions are 0 to 2, where 2 appends. Both 5 and -1 are refused
    // before anything changes.
    QCOMPARE(softAsserts([&] { parent->insertChild(5, stray); }),
             QStringList{"0 <= pos && pos <= m_children.size()"});
    QCOMPARE(softAsserts([&] { parent->insertChild(-1, stray); }),
             QStringList{"0 <= pos && pos <= m_children.size()"});
    QCOMPARE(childTexts(parent), QStringList({"one", "two"}));
    QVERIFY(!stray->parent());
    QVERIFY(!stray->model());
    // A refused insertion does not take ownership, so the item is still the test's to delete.
    delete stray;

    // An item keeps its one owner.
    TreeItem *one = parent->child(0);
    QCOMPARE(softAsserts([&] { model.rootItem()->appendChild(one); }),
             QStringList{"!item->parent()"});
    QCOMPARE(one->parent(), parent);
    QCOMPARE(model.rootItem()->rowCount(), 1);
    QCOMPARE(inserted.count(), 0);

    // The lookup reports the negative row and still returns null, so a caller can test the result
    // as usual.
    QCOMPARE(softAsserts([&] { QVERIFY(!parent->child(-1)); }), QStringList{"pos >= 0"});
    TreeItem detached;
    // Expanding is a request sent through the model's signal, so it needs a model. update() on a
    // detached item is silent instead, see updates().
    QCOMPARE(softAsserts([&] { detached.expand(); }), QStringList{"m_model"});
}

void tst_TreeModel::removeChildren()
{
    TreeModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QStringList deleted;
    TreeItem *parent = textItem("parent");
    model.rootItem()->appendChild(textItem("before"));
    model.rootItem()->appendChild(parent);
    for (const QString &name : QStringList{"one", "two", "three"}) {
        // The parent is already in the model here, so these rows and their children are inserted
        // one by one under the tester's eyes.
        auto child = new TracedItem(name, &deleted);
        parent->appendChild(child);
        child->appendChild(new TracedItem(name + "-child", &deleted));
    }
    QSignalSpy aboutToRemove(&model, &QAbstractItemModel::rowsAboutToBeRemoved);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

    QCOMPARE(softAsserts([&] { parent->removeChildren(); }), QStringList());
    // One signal pair covers rows 0 to 2 together; the grandchildren get no signals of their own.
    QCOMPARE(aboutToRemove.count(), 1);
    QCOMPARE(removed.count(), 1);
    const QList<QVariant> args = removed.takeFirst();
    QCOMPARE(args.at(0).toModelIndex(), model.indexForItem(parent));
    QCOMPARE(args.at(1).toInt(), 0);
    QCOMPARE(args.at(2).toInt(), 2);
    // Children go from last to first, each followed by its own subtree.
    QCOMPARE(deleted, QStringList({"three", "three-child", "two", "two-child", "one", "one-child"}));
    QCOMPARE(parent->rowCount(), 0);

    // With no children left there is no row range to announce, so the count stays at 1.
    parent->removeChildren();
    QCOMPARE(aboutToRemove.count(), 1);
}

void tst_TreeModel::takeItem()
{
    TreeModel model;
    fillModel(&model);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    TreeItem *b = model.rootItem()->child(1);

    // Taking detaches the item without deleting it, and ownership passes to the caller.
    QCOMPARE(model.takeItem(b), b);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0).at(1).toInt(), 1);
    QCOMPARE(removed.at(0).at(2).toInt(), 1);
    QCOMPARE(model.rowCount(), 2);
    QVERIFY(!b->parent());
    QVERIFY(!b->model());
    // The whole subtree is free to go into another model.
    QVERIFY(!b->child(1)->child(0)->model());
    TreeModel other;
    QCOMPARE(softAsserts([&] { other.rootItem()->appendChild(b); }), QStringList());
    QCOMPARE(b->child(1)->child(0)->model(), &other);
    // An item that has been taken has neither parent nor model, so deleting it reports nothing.
    // deleteAttachedItem() shows the opposite case.
    QCOMPARE(softAsserts([&] { delete other.takeItem(b); }), QStringList());
    QCOMPARE(other.rowCount(), 0);

    TreeItem loose;
    // An item without a parent is reported but handed back unchanged, so a caller that deletes the
    // result still frees it. Null is reported and gives null.
    QCOMPARE(softAsserts([&] { QCOMPARE(model.takeItem(&loose), &loose); }), QStringList{"parent"});
    QCOMPARE(softAsserts([&] { QVERIFY(!model.takeItem(nullptr)); }), QStringList{"item"});
    QCOMPARE(model.rowCount(), 2);
}

void tst_TreeModel::deleteAttachedItem()
{
    TreeModel model;
    fillModel(&model);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    TreeItem *b = model.rootItem()->child(1);

    // A caller error, but the parent must not keep the deleted item.
    QCOMPARE(softAsserts([&] { delete b->child(0); }),
             QStringList({"m_parent == 0", "m_model == 0"}));
    QCOMPARE(removed.count(), 1);
    QCOMPARE(childTexts(b), QStringList{"b2"});
    QCOMPARE(model.rowCount(model.indexForItem(b)), 1);
}

void tst_TreeModel::updates()
{
    TreeModel model;
    fillModel(&model);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    TreeItem *b2 = model.rootItem()->child(1)->child(1);

    b2->update();
    QCOMPARE(changed.count(), 1);
    // update() spans the full row. b2 is row 1 under b, so the range runs from column 0 to column
    // 2.
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(1, 0, model.index(1, 0)));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(1, 2, model.index(1, 0)));
    // An empty role list is Qt's way of saying that any role may have changed.
    QVERIFY(changed.at(0).at(2).value<QVector<int>>().isEmpty());

    b2->updateColumn(1);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0).toModelIndex(), model.index(1, 1, model.index(1, 0)));
    QCOMPARE(changed.at(1).at(1).toModelIndex(), model.index(1, 1, model.index(1, 0)));

    QSignalSpy expansion(&model, &TreeModel::requestExpansion);
    b2->expand();
    QCOMPARE(expansion.count(), 1);
    QCOMPARE(expansion.at(0).at(0).toModelIndex(), model.indexForItem(b2));

    TreeItem detached;
    // Without a model there is nobody to notify, so both calls do nothing.
    detached.update();
    detached.updateColumn(0);
    // The root has no row of its own.
    model.rootItem()->update();
    model.rootItem()->updateColumn(0);
    // Still the two signals from b2: neither the detached item nor the root added one.
    QCOMPARE(changed.count(), 2);
}

void tst_TreeModel::setDataAndFlags()
{
    TreeModel model;
    model.setHeader({"a", "b"});
    auto item = new EditableItem;
    model.rootItem()->appendChild(item);
    // Flags passed to the constructor replace the default of selectable and enabled, as checked
    // below.
    model.rootItem()->appendChild(new TreeItem({"group"}, Qt::ItemIsEnabled));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // The item stores "x" here but returns false, so the model must return false too and send no
    // dataChanged.
    QVERIFY(!model.setData(model.index(0, 0), "x", Qt::EditRole));
    QVERIFY(changed.isEmpty());
    QVERIFY(model.setData(model.index(0, 1), "y", Qt::EditRole));
    QCOMPARE(item->value, QString("y"));
    QCOMPARE(changed.count(), 1);
    // Only the edited cell is announced, not the full row as with update().
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(0, 1));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(0, 1));

    QCOMPARE(model.flags(model.index(0, 1)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QCOMPARE(model.flags(model.index(1, 0)), Qt::ItemIsEnabled);
    QVERIFY(!model.canFetchMore(QModelIndex()));
    QVERIFY(!model.canFetchMore(model.index(0, 0)));
}

void tst_TreeModel::indexesAndParents()
{
    TreeModel model;
    fillModel(&model);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QModelIndex b = model.index(1, 0);
    const QModelIndex b2 = model.index(1, 0, b);
    const QModelIndex b21 = model.index(0, 0, b2);

    QVERIFY(!model.parent(b).isValid());
    QCOMPARE(model.parent(b2), b);
    // A parent index is in column 0 whatever the column of the child, so that equal parents
    // compare equal.
    QCOMPARE(model.parent(model.index(1, 2, b)), b);
    QVERIFY(!model.index(0, 0, model.index(1, 2, b)).isValid());
    QCOMPARE(model.parent(b21), model.index(1, 0, b));
    QCOMPARE(model.data(b21, Qt::DisplayRole).toString(), QString("b21"));
    // b has two children and the model three columns, so row 2 and column 3 are the first values
    // out of range.
    QVERIFY(!model.index(2, 0, b).isValid());
    QVERIFY(!model.index(0, 3, b).isValid());
    QVERIFY(model.hasChildren(b));
    QVERIFY(!model.hasChildren(model.index(0, 0)));

    // Rows stay right when siblings come and go in front of an item.
    TreeItem *bItem = model.itemForIndex(b);
    model.rootItem()->prependChild(textItem("first"));
    // b moves from row 1 to row 2 behind the new item and returns to 1 once that is taken. A row
    // number remembered across such changes would be wrong here, both in indexForItem() and in
    // parent().
    QCOMPARE(model.indexForItem(bItem).row(), 2);
    QCOMPARE(model.parent(model.index(0, 0, model.index(2, 0))).row(), 2);
    delete model.takeItem(model.rootItem()->child(0));
    QCOMPARE(model.indexForItem(bItem).row(), 1);
    QCOMPARE(model.parent(model.index(0, 0, model.index(1, 0))).row(), 1);

    QCOMPARE(softAsserts([&] { QVERIFY(!model.indexForItem(nullptr).isValid()); }),
             QStringList{"item"});
    TreeItem loose;
    // An item with no parent that is not this model's root has no row, so the result is the
    // invalid index.
    QCOMPARE(softAsserts([&] { QVERIFY(!model.indexForItem(&loose).isValid()); }),
             QStringList{"p"});

    TreeModel other;
    other.rootItem()->appendChild(textItem("elsewhere"));
    const QModelIndex foreign = other.index(0, 0);
    // An index of another model points to an item that this model does not hold. It is reported
    // and treated as no item, and data() then returns an invalid variant.
    QCOMPARE(softAsserts([&] { QVERIFY(!model.itemForIndex(foreign)); }),
             QStringList{"item->m_model == this"});
    QCOMPARE(softAsserts([&] { QVERIFY(!model.data(foreign, Qt::DisplayRole).isValid()); }),
             QStringList{"item->m_model == this"});
}

void tst_TreeModel::sortChildrenKeepsSelection()
{
    TreeModel model;
    model.setHeader({"Name", "One", "Two"});
    for (const QString &name : QStringList{"d", "b", "a", "c"}) {
        TreeItem *item = textItem(name);
        item->appendChild(textItem(name + "x"));
        model.rootItem()->appendChild(item);
    }
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Current index and selection are held as persistent indexes, so they stay on their items only
    // if the sort remaps those indexes.
    QItemSelectionModel selection(&model);
    // Column 1 is chosen on purpose, to show that remapping changes the row and keeps the column.
    selection.setCurrentIndex(model.index(2, 1), QItemSelectionModel::NoUpdate); // "a"
    selection.select(model.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows); // "d"
    // A child of a sorted item. Its own row does not change, but its parent has to be found again
    // after the sort; b is in row 1 both before and after.
    const QPersistentModelIndex child(model.index(0, 0, model.index(1, 0))); // "bx"
    QSignalSpy aboutToChange(&model, &QAbstractItemModel::layoutAboutToBeChanged);
    QSignalSpy changed(&model, &QAbstractItemModel::layoutChanged);

    model.rootItem()->sortChildren([](const TreeItem *a, const TreeItem *b) {
        return a->data(0, Qt::DisplayRole).toString() < b->data(0, Qt::DisplayRole).toString();
    });

    QCOMPARE(aboutToChange.count(), 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(childTexts(model.rootItem()), QStringList({"a", "b", "c", "d"}));
    // "a" went from row 2 to row 0.
    QCOMPARE(selection.currentIndex(), model.index(0, 1));
    // selectedRows() lists only rows selected in full, so one entry shows that all three columns
    // of "d" moved together, from row 0 to row 3.
    const QModelIndexList rows = selection.selectedRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().data().toString(), QString("d"));
    QCOMPARE(rows.first().row(), 3);
    QCOMPARE(child.data().toString(), QString("bx"));
    QCOMPARE(child.parent().row(), 1);

    // Detached: the sort alone.
    TreeItem detached;
    for (const QString &name : QStringList{"z", "y"})
        detached.appendChild(textItem(name));
    detached.sortChildren([](const TreeItem *a, const TreeItem *b) {
        return a->data(0, Qt::DisplayRole).toString() < b->data(0, Qt::DisplayRole).toString();
    });
    QCOMPARE(childTexts(&detached), QStringList({"y", "z"}));
}

void tst_TreeModel::setRootItemAndClear()
{
    TreeModel model;
    fillModel(&model);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Both signals write to one list because their relative order matters; two separate spies
    // would show only the counts.
    QStringList layoutSignals;
    connect(&model, &QAbstractItemModel::layoutAboutToBeChanged,
            [&layoutSignals] { layoutSignals.append("about to change"); });
    connect(&model, &QAbstractItemModel::layoutChanged,
            [&layoutSignals] { layoutSignals.append("changed"); });

    auto root = new TreeItem;
    root->appendChild(textItem("new"));
    root->child(0)->appendChild(textItem("newer"));
    QCOMPARE(softAsserts([&] { model.setRootItem(root); }), QStringList());
    QCOMPARE(layoutSignals, QStringList({"about to change", "changed"}));
    QCOMPARE(model.rootItem(), root);
    // The tree was built detached, so setting the root has to hand the model down to each level.
    QCOMPARE(root->child(0)->child(0)->model(), &model);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toString(), QString("new"));

    QCOMPARE(softAsserts([&] { model.setRootItem(nullptr); }), QStringList{"item"});
    // This child has a model as well as a parent, yet only the model condition is reported: the
    // checks stop at the first failure.
    QCOMPARE(softAsserts([&] { model.setRootItem(root->child(0)); }),
             QStringList{"item->m_model == 0"});
    // A tree outside any model, so that the model check passes and the parent check is reached.
    TreeItem parent;
    parent.appendChild(new TreeItem);
    QCOMPARE(softAsserts([&] { model.setRootItem(parent.child(0)); }),
             QStringList{"item->m_parent == 0"});
    QCOMPARE(model.rootItem(), root);

    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.clear();
    // Clearing removes the rows below the root in one step and keeps the root item itself, so
    // pointers to the root stay valid.
    QCOMPARE(removed.count(), 1);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.rootItem(), root);

    // A model built on a given root takes the root's tree as it is.
    auto given = new TreeItem;
    given->appendChild(textItem("kept"));
    TreeModel built(given);
    QCOMPARE(built.rowCount(), 1);
    QCOMPARE(given->child(0)->model(), &built);
}

void tst_TreeModel::levels()
{
    TreeModel model;
    fillModel(&model);
    TreeItem *root = model.rootItem();
    // The root is level 0 and each step down adds one. itemsAtLevel() counts in the same way, but
    // from its starting item.
    QCOMPARE(root->level(), 0);
    QCOMPARE(root->child(1)->level(), 1);
    QCOMPARE(root->child(1)->child(1)->level(), 2);
    QCOMPARE(root->child(1)->child(1)->child(0)->level(), 3);
}

void tst_TreeModel::levelIteration_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("expected");

    // Columns are the level, the text of the starting item and the expected texts. Levels count
    // from the start: 1 from the root gives a, b and c, while 1 from b gives b1 and b2.
    QTest::newRow("top-level") << 1 << "" << QStringList({"a", "b", "c"});
    // a has no children, so the search has to step over it instead of ending there.
    QTest::newRow("skips-leaf-above-level") << 2 << "" << QStringList({"b1", "b2", "c1"});
    QTest::newRow("deepest") << 3 << "" << QStringList({"b21"});
    QTest::newRow("below-deepest") << 4 << "" << QStringList();
    QTest::newRow("from-subtree") << 1 << "b" << QStringList({"b1", "b2"});
    QTest::newRow("leaf-start") << 1 << "a" << QStringList();
}

void tst_TreeModel::levelIteration()
{
    QFETCH(int, level);
    QFETCH(QString, start);
    QFETCH(QStringList, expected);

    TreeModel model;
    fillModel(&model);
    // Start items are looked up among the root's children. If none matches, the result is null and
    // the iteration below begins at the root.
    TreeItem *startItem = model.findItemAtLevel(1, [start](TreeItem *item) {
        return item->data(0, Qt::DisplayRole).toString() == start;
    });
    // Catches a misspelt start text in the data rows, which would otherwise silently test the
    // root.
    QCOMPARE(!startItem, start.isEmpty());

    QStringList texts;
    for (TreeItem *item : model.itemsAtLevel(level, startItem))
        texts.append(item->data(0, Qt::DisplayRole).toString());
    QCOMPARE(texts, expected);
}

void tst_TreeModel::levelIterationLimits()
{
    TreeModel empty;
    // With no item at the level, begin() has to equal end() at once.
    const TreeLevelItems<> none = empty.itemsAtLevel(1);
    QVERIFY(none.begin() == none.end());

    TreeModel model;
    fillModel(&model);
    QStringList conditions = softAsserts([&] {
        const TreeLevelItems<> items = model.itemsAtLevel(0);
        QVERIFY(items.begin() == items.end());
    });
    // Level 0 is reported twice for this one begin() and end() pair, whereas the level that is too
    // large, further down, is reported once.
    QCOMPARE(conditions, QStringList({"level > 0", "level > 0"}));

    // A chain of twelve: level 11 fits the iterator, level 12 does not.
    TreeItem *tip = model.rootItem();
    // The chain hangs below the filled tree's root, beside a, b and c, so depth1 is at level 1 and
    // depth12 at level 12. lastChild() follows the chain because each new item is appended last.
    for (int depth = 1; depth <= 12; ++depth) {
        tip->appendChild(textItem(QString("depth%1").arg(depth)));
        tip = tip->lastChild();
    }
    // Iterators at the same depth differ by the items on their paths.
    const TreeLevelItems<> atOne = model.itemsAtLevel(1);
    // Level 1 holds a, b, c and depth1; after one step this iterator is at b.
    TreeLevelIterator second = atOne.begin();
    ++second;
    QVERIFY(second != atOne.begin());
    QVERIFY(second != atOne.end());
    TreeLevelIterator first = atOne.begin();
    // Two iterators advanced separately over the same path compare equal.
    QVERIFY(++first == second);

    QStringList deepest;
    for (TreeItem *item : model.itemsAtLevel(11))
        deepest.append(item->data(0, Qt::DisplayRole).toString());
    QCOMPARE(deepest, QStringList{"depth11"});
    // depth12 does exist at this level, but the iterator refuses the search and yields an empty
    // range instead of going too deep.
    conditions = softAsserts([&] {
        const TreeLevelItems<> items = model.itemsAtLevel(12);
        QVERIFY(items.begin() == items.end());
    });
    QCOMPARE(conditions, QStringList{"level < MaxSearchDepth"});

    // Advancing the end position only reports.
    TreeLevelIterator end = TreeLevelIterator::endIterator(1);
    QCOMPARE(softAsserts([&] { ++end; }), QStringList{"m_depth == m_level"});
    QVERIFY(end == TreeLevelIterator::endIterator(1));

    // Many leaves above the level cost no stack.
    TreeModel wide;
    for (int i = 0; i < 200000; ++i)
        wide.rootItem()->appendChild(new TreeItem);
    // Only the last of the 200000 items has a child, so finding the first match means stepping
    // over 199999 leaves in one go.
    wide.rootItem()->lastChild()->appendChild(textItem("only"));
    int count = 0;
    for (TreeItem *item : wide.itemsAtLevel(2)) {
        QCOMPARE(item->data(0, Qt::DisplayRole).toString(), QString("only"));
        ++count;
    }
    QCOMPARE(count, 1);
}

// A typed item, to check that the level functions pass the requested pointer type to predicates
// and loops.
class KindItem : public TreeItem
{
public:
    explicit KindItem(int kind) : kind(kind) {}
    int kind;
};

void tst_TreeModel::firstItemAtLevel()
{
    TreeModel model;
    for (int group = 0; group < 2; ++group) {
        auto heading = new TreeItem({QString("group%1").arg(group)}, Qt::ItemIsEnabled);
        // Group 0 gets kinds 0, 1 and 2, group 1 gets 10, 11 and 12. The headings are plain items
        // at level 1, so the typed calls must ask for level 2, where all items are KindItem.
        for (int kind = 0; kind < 3; ++kind)
            heading->appendChild(new KindItem(group * 10 + kind));
        model.rootItem()->appendChild(heading);
    }

    // Kinds 2, 10, 11 and 12 all satisfy the predicate; tree order decides, so 2 is returned.
    KindItem *found = model.firstItemAtLevel<KindItem *>(2, [](KindItem *item) {
        return item->kind > 1;
    });
    QVERIFY(found);
    QCOMPARE(found->kind, 2);
    QVERIFY(!model.firstItemAtLevel<KindItem *>(2, [](KindItem *item) { return item->kind > 50; }));

    int sum = 0;
    // The parent of the second heading is the root, so an explicit start at the root covers both
    // groups: 3 + 33 = 36.
    for (KindItem *item : model.itemsAtLevel<KindItem *>(2, model.rootItem()->child(1)->parent()))
        sum += item->kind;
    QCOMPARE(sum, 0 + 1 + 2 + 10 + 11 + 12);
}

void tst_TreeModel::visitorPruning()
{
    TreeModel model;
    fillModel(&model);
    RecordingVisitor visitor;
    visitor.prune = "b";
    model.rootItem()->traverse(&visitor);
    // b is refused, so neither its visit nor b1, b2 and b21 appear, but "post b" does: preVisit()
    // and postVisit() stay paired.
    QCOMPARE(visitor.calls, QStringList({
        "pre root", "visit root at 1",
        "pre a", "visit a at 2", "post a",
        "pre b", "post b",
        "pre c", "visit c at 2", "pre c1", "visit c1 at 3", "post c1", "post c",
        "post root"}));
    // Back at 0 after the walk, so the pruned branch did not upset the level count.
    QCOMPARE(visitor.level(), 0);
}

void tst_TreeModel::callableTraversal()
{
    TreeModel model;
    fillModel(&model);
    QStringList order;
    // The callable form starts with the item itself and goes parent before children. The siblings
    // a and c stay out.
    model.rootItem()->child(1)->traverse([&order](TreeItem *item) {
        order.append(item->data(0, Qt::DisplayRole).toString());
    });
    QCOMPARE(order, QStringList({"b", "b1", "b2", "b21"}));
}

// Every walk over a chain far deeper than the small stack of the thread it runs
// on would allow if it recursed once per level.
void tst_TreeModel::deepTree()
{
    // A constant expression, so makeChain can read it although it captures only leaf.
    const int depth = 50000;
    class DeepestVisitor : public TreeItemVisitor
    {
    public:
        void visit(TreeItem *) override { ++visits; deepest = qMax(deepest, level()); }
        void postVisit(TreeItem *) override { ++postVisits; }
        int visits = 0;
        int postVisits = 0;
        int deepest = 0;
    };
    int traversed = 0;
    DeepestVisitor visitor;
    // Filled in by the thread and compared after wait(), so that the QtTest macros run on the
    // test's own thread.
    bool attached = false;
    bool detached = false;
    int rowsAfterClear = -1;
    QStringList asserts;

    QThread *thread = QThread::create([&] {
        // Spans the whole run, so an assertion during attaching, walking, taking, deleting or
        // clearing ends up in asserts.
        SoftAssertCollector collector;
        TreeModel model;
        TreeItem *leaf = nullptr;
        // Builds a chain of depth + 1 = 50001 items, returns its top and leaves its lowest item in
        // leaf.
        const auto makeChain = [&leaf] {
            TreeItem *top = new TreeItem;
            leaf = top;
            for (int i = 0; i < depth; ++i) {
                auto child = new TreeItem;
                leaf->appendChild(child);
                leaf = child;
            }
            return top;
        };
        TreeItem *top = makeChain();
        model.rootItem()->appendChild(top);
        // Looking at the lowest item shows that attaching reached the end of the chain.
        attached = leaf->model() == &model;
        top->traverse([&traversed](TreeItem *) { ++traversed; });
        top->traverse(&visitor);
        // The return value can be ignored because it is top itself, which is deleted below.
        model.takeItem(top);
        detached = !leaf->model();
        delete top;

        // A second chain, so that deletion through clear() is covered as well as deleting a
        // detached tree.
        model.rootItem()->appendChild(makeChain());
        model.clear();
        rowsAfterClear = model.rowCount();
        asserts = collector.conditions();
    });
    // 256 KiB across 50000 levels leaves about 5 bytes per level, less than any function call
    // needs. The size has to be set before start() to take effect.
    thread->setStackSize(256 * 1024);
    thread->start();
    // The lambda works on this function's locals by reference, so the thread must have finished
    // before they are read or go out of scope.
    QVERIFY(thread->wait());
    delete thread;

    QVERIFY(attached);
    QCOMPARE(traversed, depth + 1);
    QCOMPARE(visitor.visits, depth + 1);
    QCOMPARE(visitor.postVisits, depth + 1);
    // The starting item counts as level 1, so the lowest of the 50001 items is at level 50001.
    QCOMPARE(visitor.deepest, depth + 1);
    QCOMPARE(visitor.level(), 0);
    QVERIFY(detached);
    QCOMPARE(rowsAfterClear, 0);
    QCOMPARE(asserts, QStringList());
}

// Runs the tests with a QCoreApplication; item models and selection models need no windows.
QTEST_GUILESS_MAIN(tst_TreeModel)

#include "tst_treemodel.moc"

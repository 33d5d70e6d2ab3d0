/*
 * Exercises ItemViewFind, which searches the cells of an item view and moves the view's current
 * item to the match. A new three-level, two-column tree is built with a view and a finder for each
 * test, while tests needing lazily loaded rows use their own model. A step starts behind the
 * current row and wraps around; an incremental search starts at an anchor that stays put while the
 * text grows. Cells are written as paths such as "apple/apricot:1", which indexOf() and pathOf()
 * turn into indexes and back.
 */
#include <algorithm>
#include <core/find/findtoolbarplaceholder.h>
#include <core/find/itemviewfind.h>

#include <aggregation/aggregate.h>
#include <extensionsystem/pluginmanager.h>

#include <QFrame>
#include <QStandardItemModel>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace Core;

namespace {

// Items whose children exist only after fetchMore, as a lazy file-system or
// debugger model has them.
class LazyModel : public QStandardItemModel
{
public:
    // An item that is still to be fetched may have no rows yet but must say that it has children,
    // or it would pass for a leaf.
    bool hasChildren(const QModelIndex &parent) const override
    {
        return isLazy(parent) || QStandardItemModel::hasChildren(parent);
    }
    bool canFetchMore(const QModelIndex &parent) const override { return isLazy(parent); }
    void fetchMore(const QModelIndex &parent) override
    {
        ++fetches;
        QStandardItem *item = itemFromIndex(parent);
        // Reset before the row is added, so that whoever reacts to the insertion already sees the
        // item as fetched. It also makes canFetchMore() false, so the item is not fetched twice.
        item->setData(false, LazyRole);
        item->appendRow(new QStandardItem("hidden treasure"));
    }

    // "first", a "folder" whose row comes on fetching, "last".
    void appendFolderBetweenTwoRows()
    {
        appendRow(new QStandardItem("first"));
        auto lazy = new QStandardItem("folder");
        lazy->setData(true, LazyRole);
        appendRow(lazy);
        appendRow(new QStandardItem("last"));
    }

    static const int LazyRole = Qt::UserRole + 1;
    int fetches = 0;

private:
    bool isLazy(const QModelIndex &parent) const
    {
        return parent.isValid() && parent.data(LazyRole).toBool();
    }
};

QList<QStandardItem *> row(const QString &first, const QString &second)
{
    return {new QStandardItem(first), new QStandardItem(second)};
}

} // namespace

class tst_ItemViewFind : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void findStep_data();
    void findStep();
    void collapsedBranchIsExpanded();
    void currentBelowSecondColumn_data();
    void currentBelowSecondColumn();
    void incremental();
    void fetchMore_data();
    void fetchMore();
    void nothingToSearch();
    void searchableWrapper();
    void wrapShowsIndicator();
    void fetchMoreBackwardAndOnTheWayUp();

private:
    QModelIndex indexOf(const QString &path) const;
    QString pathOf(const QModelIndex &index) const;

    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    // Made anew by init() and deleted by cleanup() around each test function and each data row, so
    // a change to the tree does not carry over.
    QStandardItemModel *m_model = nullptr;
    QTreeView *m_view = nullptr;
    ItemViewFind *m_find = nullptr;
};

void tst_ItemViewFind::initTestCase()
{
    m_pluginManager = std::make_unique<ExtensionSystem::PluginManager>();
}

// apple    | red
//   apricot  | orange
//     banana   | yellow
//   cherry   | red          (not selectable)
// date     | purpleish
// fig      | deep purple
//   grape    | green
void tst_ItemViewFind::init()
{
    m_model = new QStandardItemModel;
    QList<QStandardItem *> apple = row("apple", "red");
    QList<QStandardItem *> apricot = row("apricot", "orange");
    apricot.first()->appendRow(row("banana", "yellow"));
    apple.first()->appendRow(apricot);
    QList<QStandardItem *> cherry = row("cherry", "red");
    // Both cells lose the flag, so neither "cherry" nor its "red" may be a match.
    for (QStandardItem *item : cherry)
        item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
    apple.first()->appendRow(cherry);
    m_model->appendRow(apple);
    m_model->appendRow(row("date", "purpleish"));
    QList<QStandardItem *> fig = row("fig", "deep purple");
    fig.first()->appendRow(row("grape", "green"));
    m_model->appendRow(fig);

    m_view = new QTreeView;
    m_view->setModel(m_model);
    m_find = new ItemViewFind(m_view);
}

void tst_ItemViewFind::cleanup()
{
    // Reverse order of creation: the finder was given the view, and the view shows the model.
    delete m_find;
    delete m_view;
    delete m_model;
}

// "apple/apricot:1" is the second column of the row apricot under apple.
QModelIndex tst_ItemViewFind::indexOf(const QString &path) const
{
    const QStringList parts = path.split(':');
    QModelIndex parent;
    QModelIndex index;
    for (const QString &name : parts.first().split('/')) {
        const QModelIndexList found = m_model->match(m_model->index(0, 0, parent),
                                                     Qt::DisplayRole, name, 1, Qt::MatchExactly);
        if (found.isEmpty())
            return QModelIndex();
        index = found.first();
        parent = index;
    }
    return index.sibling(index.row(), parts.value(1, "0").toInt());
}

QString tst_ItemViewFind::pathOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return QString();
    QStringList names;
    // Names stand in the first column, so the climb starts there, while the suffix keeps the
    // column asked for: the "orange" cell gives "apple/apricot:1".
    for (QModelIndex i = index.sibling(index.row(), 0); i.isValid(); i = i.parent())
        names.prepend(i.data().toString());
    return names.join('/') + ':' + QString::number(index.column());
}

void tst_ItemViewFind::findStep_data()
{
    // A row that expects its own start cell stands for a search that finds nothing, since the
    // current item then stays put.
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("expected");

    // The "an" in "orange" comes before the one in "banana", as a parent row is visited before its
    // children.
    QTest::newRow("pre-order") << "apple:0" << "an" << 0 << "apple/apricot:1";
    QTest::newRow("columns-left-to-right") << "apple/apricot:1" << "an" << 0
                                           << "apple/apricot/banana:0";
    // The "red" beside apple is in the current row and cherry's is not selectable, so nothing is
    // left.
    QTest::newRow("current-row-excluded") << "apple:0" << "red" << 0 << "apple:0";
    QTest::newRow("wraps") << "fig/grape:0" << "apple" << 0 << "apple:0";
    QTest::newRow("not-selectable-skipped") << "apple/apricot:0" << "red" << 0 << "apple:1";
    QTest::newRow("case-sensitive") << "apple:0" << "Purple" << int(FindCaseSensitive)
                                    << "apple:0";
    QTest::newRow("case-insensitive") << "apple:0" << "Purple" << 0 << "date:1";
    // "purpleish" does not hold "purple" as a whole word, "deep purple" does. With a regular
    // expression the whole-words flag is ignored, so the next row stops at "purpleish".
    QTest::newRow("whole-words") << "apple:0" << "purple" << int(FindWholeWords) << "fig:1";
    QTest::newRow("regexp-ignores-whole-words")
        << "apple:0" << "pur.le" << int(FindRegularExpression | FindWholeWords) << "date:1";
    // Backward, the row before cherry is the last descendant of apricot, thus banana, and not
    // apricot itself.
    QTest::newRow("backward-descends") << "apple/cherry:0" << "an" << int(FindBackward)
                                       << "apple/apricot/banana:0";
    QTest::newRow("backward-to-parent") << "apple/apricot/banana:0" << "an" << int(FindBackward)
                                        << "apple/apricot:1";
    // Both cells of the last row contain "gr"; going backward the right one is met first.
    QTest::newRow("backward-wraps-to-last-descendant")
        << "apple:0" << "gr" << int(FindBackward) << "fig/grape:1";
    QTest::newRow("only-current-matches") << "apple/apricot/banana:0" << "banana" << 0
                                          << "apple/apricot/banana:0";
}

void tst_ItemViewFind::findStep()
{
    QFETCH(QString, current);
    QFETCH(QString, text);
    QFETCH(int, flags);
    QFETCH(QString, expected);

    m_view->setCurrentIndex(indexOf(current));
    QCOMPARE(pathOf(m_view->currentIndex()), current);
    const IFindSupport::Result result = m_find->findStep(text, FindFlags(flags));
    QCOMPARE(result, expected == current ? IFindSupport::NotFound : IFindSupport::Found);
    QCOMPARE(pathOf(m_view->currentIndex()), expected);
    if (result == IFindSupport::Found)
        QVERIFY(m_view->selectionModel()->isSelected(m_view->currentIndex()));
}

void tst_ItemViewFind::collapsedBranchIsExpanded()
{
    m_view->collapseAll();
    m_view->setCurrentIndex(indexOf("date:0"));
    QCOMPARE(m_find->findStep("banana", {}), IFindSupport::Found);
    QCOMPARE(pathOf(m_view->currentIndex()), QString("apple/apricot/banana:0"));
    QVERIFY(m_view->isExpanded(indexOf("apple/apricot")));
}

void tst_ItemViewFind::currentBelowSecondColumn_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("expected");

    // The "nothing" rows check that a search without a match still ends, though its starting point
    // never turns up again.
    QTest::newRow("nothing") << "kiwi" << 0 << QString();
    QTest::newRow("nothing-backward") << "kiwi" << int(FindBackward) << QString();
    QTest::newRow("match") << "grape" << 0 << "fig/grape:0";
    QTest::newRow("match-backward") << "apricot" << int(FindBackward) << "apple/apricot:0";
}

// The walk never enters the children of a second column, so it cannot come
// back to a current item there.
void tst_ItemViewFind::currentBelowSecondColumn()
{
    QFETCH(QString, text);
    QFETCH(int, flags);
    QFETCH(QString, expected);

    // indexOf() enters first-column items only, so the index of the stone is made by hand and
    // compared directly.
    m_model->itemFromIndex(indexOf("date:1"))->appendRow(new QStandardItem("stone"));
    const QModelIndex stone = m_model->index(0, 0, indexOf("date:1"));
    m_view->setCurrentIndex(stone);
    const IFindSupport::Result result = m_find->findStep(text, FindFlags(flags));
    QCOMPARE(result, expected.isEmpty() ? IFindSupport::NotFound : IFindSupport::Found);
    if (expected.isEmpty())
        QCOMPARE(m_view->currentIndex(), stone);
    else
        QCOMPARE(pathOf(m_view->currentIndex()), expected);
}

void tst_ItemViewFind::incremental()
{
    m_view->setCurrentIndex(indexOf("apple/apricot:0"));
    // The current item itself counts while typing.
    QCOMPARE(m_find->findIncremental("apr", {}), IFindSupport::Found);
    QCOMPARE(pathOf(m_view->currentIndex()), QString("apple/apricot:0"));
    QCOMPARE(m_find->findIncremental("apri", {}), IFindSupport::Found);
    QCOMPARE(pathOf(m_view->currentIndex()), QString("apple/apricot:0"));
    // Still anchored at apricot: "apple" is found after wrapping.
    QCOMPARE(m_find->findIncremental("appl", {}), IFindSupport::Found);
    QCOMPARE(pathOf(m_view->currentIndex()), QString("apple:0"));
    QCOMPARE(m_find->findIncremental("applx", {}), IFindSupport::NotFound);

    // A step moves the anchor to its match.
    m_view->setCurrentIndex(indexOf("apple:0"));
    // The step starts at the view's current item, passes the row of apple and stops at the "e" in
    // "orange".
    QCOMPARE(m_find->findStep("e", {}), IFindSupport::Found);
    QCOMPARE(pathOf(m_view->currentIndex()), QString("apple/apricot:1"));
    m_view->setCurrentIndex(indexOf("fig:0"));
    // Searched from the anchor, the cell "orange" matches at once. A search from fig would wrap
    // and stop one cell earlier, at the "o" in "apricot".
    QCOMPARE(m_find->findIncremental("o", {}), IFindSupport::Found);
    QCOMPARE(pathOf(m_view->currentIndex()), QString("apple/apricot:1"));

    m_find->resetIncrementalSearch();
    m_view->setCurrentIndex(indexOf("fig:0"));
    // With the anchor dropped, the search starts at fig and finds "deep purple" in its row; from
    // the old anchor it would have been "orange".
    QCOMPARE(m_find->findIncremental("e", {}), IFindSupport::Found);
    QCOMPARE(pathOf(m_view->currentIndex()), QString("fig:1"));
}

void tst_ItemViewFind::fetchMore_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("found");

    QTest::newRow("fetch-while-searching") << int(ItemViewFind::FetchMoreWhileSearching) << true;
    QTest::newRow("do-not-fetch") << int(ItemViewFind::DoNotFetchMore) << false;
}

void tst_ItemViewFind::fetchMore()
{
    QFETCH(int, option);
    QFETCH(bool, found);

    LazyModel model;
    model.appendFolderBetweenTwoRows();
    QTreeView view;
    view.setModel(&model);
    ItemViewFind find(&view, Qt::DisplayRole, ItemViewFind::FetchOption(option));
    view.setCurrentIndex(model.index(0, 0));

    // The row "hidden treasure" comes into being when the walk reaches the folder, so without
    // fetching there is nothing to find and the current item stays at "first".
    QCOMPARE(find.findStep("treasure", {}),
             found ? IFindSupport::Found : IFindSupport::NotFound);
    QCOMPARE(model.fetches, found ? 1 : 0);
    QCOMPARE(view.currentIndex().data().toString(),
             found ? QString("hidden treasure") : QString("first"));
}

void tst_ItemViewFind::nothingToSearch()
{
    m_view->setCurrentIndex(indexOf("apple:0"));
    // Every string contains the empty text, yet an empty search text counts as not found.
    QCOMPARE(m_find->findStep(QString(), {}), IFindSupport::NotFound);
    QCOMPARE(m_find->findIncremental(QString(), {}), IFindSupport::NotFound);

    QStandardItemModel empty;
    m_view->setModel(&empty);
    QCOMPARE(m_find->findStep("apple", {}), IFindSupport::NotFound);
    QCOMPARE(m_find->findIncremental("apple", FindBackward), IFindSupport::NotFound);
    // The local model dies with this function, so the view goes back to the shared one first.
    m_view->setModel(m_model);
}

void tst_ItemViewFind::searchableWrapper()
{
    auto view = new QTreeView;
    view->setModel(m_model);
    std::unique_ptr<QWidget> wrapper(ItemViewFind::createSearchableWrapper(
        view, ItemViewFind::LightColored, ItemViewFind::FetchMoreWhileSearching));
    QVERIFY(qobject_cast<QFrame *>(wrapper.get()));
    // The wrapper is now the view's parent and deletes it, so the view needs no owner of its own
    // here.
    QCOMPARE(view->parentWidget(), wrapper.get());
    auto placeHolder = wrapper->findChild<FindToolBarPlaceHolder *>();
    QVERIFY(placeHolder);
    QCOMPARE(placeHolder->owner(), wrapper.get());

    // The finder made by the wrapper function is not returned; it is reached through the view's
    // aggregate.
    IFindSupport *support = Aggregation::query<IFindSupport>(view);
    QVERIFY(qobject_cast<ItemViewFind *>(support));
    QCOMPARE(int(support->supportedFindFlags()), 15);
    QVERIFY(!support->supportsReplace());
    view->setCurrentIndex(indexOf("apple:0"));
    QCOMPARE(support->findStep("grape", {}), IFindSupport::Found);
    QCOMPARE(pathOf(view->currentIndex()), QString("fig/grape:0"));
}

// The indicator is found by its class name among the view's children, so after a renaming of that
// class this would always give false. isVisibleTo() is used because the views in these tests are
// never shown, which makes isVisible() false.
static bool wrapIndicatorShown(QWidget *view)
{
    const QList<QWidget *> children = view->findChildren<QWidget *>();
    return std::any_of(children.cbegin(), children.cend(), [view](QWidget *child) {
        return child->inherits("Utils::Internal::FadingIndicatorPrivate")
               && child->isVisibleTo(view);
    });
}

void tst_ItemViewFind::wrapShowsIndicator()
{
    m_view->setCurrentIndex(indexOf("apple:0"));
    QCOMPARE(m_find->findStep("date", {}), IFindSupport::Found);
    QVERIFY(!wrapIndicatorShown(m_view));
    QCOMPARE(m_find->findStep("apple", {}), IFindSupport::Found);
    QVERIFY(wrapIndicatorShown(m_view));

    // A new view, since the first one already shows an indicator. The incremental search is
    // anchored at fig: "gr" lies ahead in grape, "app" is reached by wrapping to the top.
    QTreeView view;
    view.setModel(m_model);
    ItemViewFind find(&view);
    view.setCurrentIndex(indexOf("fig:0"));
    QCOMPARE(find.findIncremental("gr", {}), IFindSupport::Found);
    QVERIFY(!wrapIndicatorShown(&view));
    QCOMPARE(find.findIncremental("app", {}), IFindSupport::Found);
    QVERIFY(wrapIndicatorShown(&view));
}

// More rows are asked for on every way the walk takes past an item: going
// backward into it, and climbing back up out of its loaded rows.
void tst_ItemViewFind::fetchMoreBackwardAndOnTheWayUp()
{
    LazyModel model;
    model.appendFolderBetweenTwoRows();
    QTreeView view;
    view.setModel(&model);
    ItemViewFind find(&view, Qt::DisplayRole, ItemViewFind::FetchMoreWhileSearching);
    // Starts at "last", so the walk enters the folder from below and has to fetch before it can
    // take the folder's last row.
    view.setCurrentIndex(model.index(2, 0));
    QCOMPARE(find.findStep("treasure", FindBackward), IFindSupport::Found);
    QCOMPARE(view.currentIndex().data().toString(), QString("hidden treasure"));
    QVERIFY(!wrapIndicatorShown(&view));

    // A folder with one row loaded and more to come.
    auto partly = new QStandardItem("partly");
    partly->appendRow(new QStandardItem("loaded"));
    model.appendRow(partly);
    model.appendRow(new QStandardItem("after"));
    partly->setData(true, LazyModel::LazyRole);
    const int fetches = model.fetches;
    view.setCurrentIndex(model.indexFromItem(partly->child(0)));
    ItemViewFind forward(&view, Qt::DisplayRole, ItemViewFind::FetchMoreWhileSearching);
    QCOMPARE(forward.findStep("treasure", {}), IFindSupport::Found);
    QCOMPARE(model.fetches, fetches + 1);
    // The folder from the first half holds another "hidden treasure". Without a fetch on the way
    // up the search would wrap and find that one, so a plain Found proves nothing; the parent and
    // the missing indicator do.
    QCOMPARE(view.currentIndex().parent(), model.indexFromItem(partly));
    QVERIFY(!wrapIndicatorShown(&view));
}

QTEST_MAIN(tst_ItemViewFind)

#include "tst_itemviewfind.moc"

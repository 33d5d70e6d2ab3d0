/*
 * Walks WizardProgress through small graphs of linked items, with no widgets involved, and checks
 * which items count as visited or reachable and which signals go out. Each test builds a Fixture,
 * links its items with setNextItems and then moves the start or current page. Tests that compare
 * the log usually clear it after the setup, so that it holds just the signals of the step under
 * test. A refused call prints a warning; ignoreMessage has to announce it before the call, and the
 * test fails if the warning does not come.
 */
#include <utils/wizardprogress.h>

#include <QSignalSpy>
#include <QtTest>

using namespace Utils;

using ItemList = QList<WizardProgressItem *>;

// A progress with items named "A", "B", ... on pages 0, 1, ... and a log of
// every signal it emits, in order.
class Fixture
{
public:
    // The signals are connected after the items are made, so nothing emitted while adding them can
    // reach the log. The lambdas hold this, so the fixture has to stay where it was built; its
    // WizardProgress member, a QObject, rules out copying.
    explicit Fixture(int count)
    {
        for (int i = 0; i < count; ++i) {
            // The titles run on past the letters when count is above 26. The ladder test makes 145
            // items, up to character 65 + 144 = 209, and therefore compares pointers, not names.
            WizardProgressItem *item = progress.addItem(QString(QChar('A' + i)));
            item->addPage(i);
            items.append(item);
        }
        QObject::connect(&progress, &WizardProgress::currentItemChanged,
                         [this](WizardProgressItem *i) { log << "current " + name(i); });
        QObject::connect(&progress, &WizardProgress::itemRemoved,
                         [this](WizardProgressItem *i) { log << "removed " + name(i); });
        QObject::connect(&progress, &WizardProgress::nextItemsChanged,
                         [this](WizardProgressItem *i, const ItemList &next) {
            // The names are run together without a separator: next items C and D give "next A CD",
            // and an empty list gives "next A " with the blank at the end.
            log << "next " + name(i) + " " + names(next);
        });
        QObject::connect(&progress, &WizardProgress::nextShownItemChanged,
                         [this](WizardProgressItem *i, WizardProgressItem *shown) {
            log << "shown " + name(i) + " " + name(shown);
        });
        QObject::connect(&progress, &WizardProgress::startItemChanged,
                         [this](WizardProgressItem *i) { log << "start " + name(i); });
    }

    static QString name(WizardProgressItem *item) { return item ? item->title() : "-"; }
    static QString names(const ItemList &list)
    {
        QString result;
        for (WizardProgressItem *item : list)
            result += name(item);
        return result;
    }

    // Links every item to the one after it. The last item gets no next item and so is the final
    // one; with a single item nothing is linked.
    void chain()
    {
        for (int i = 0; i + 1 < items.size(); ++i)
            items.at(i)->setNextItems({items.at(i + 1)});
    }

    // The list is not updated by removeItem, so the index of a removed item still gives its old
    // pointer, which is then good for comparing only.
    WizardProgressItem *operator[](int i) const { return items.at(i); }

    WizardProgress progress;
    ItemList items;
    QStringList log;
};

class tst_WizardProgress : public QObject
{
    Q_OBJECT

private slots:
    void cycleIsRefused_data();
    void cycleIsRefused();
    void sameNextItemsEmitNothing();
    void nextShownItemClearedFirst();
    void chainWalk();
    void twoRoutesAreNotDirectlyReachable();
    void directNextItemBeatsLongerRoute();
    void deepDiamondLadder();
    void backToVisitedItem();
    void resetCurrentPage();
    void startPage();
    void pages();
    void removeItemClearsReferences();
};

// The target is an index into the fixture: 1 is B itself, 0 is A, which already leads to B.
void tst_WizardProgress::cycleIsRefused_data()
{
    QTest::addColumn<int>("target");
    QTest::newRow("self") << 1;
    QTest::newRow("reaches-back") << 0;
}

void tst_WizardProgress::cycleIsRefused()
{
    QFETCH(int, target);
    Fixture f(3);
    f[0]->setNextItems({f[1]});
    f[1]->setNextItems({f[2]});
    f.log.clear();

    QTest::ignoreMessage(QtWarningMsg, "WizardProgress::setNextItems: Setting one of the next "
                                       "items would create a cycle");
    // C is a valid next item and already set, but one bad entry refuses the whole list. The check
    // has to come before any change, since the next lines expect no signal and the old list and
    // shown item.
    f[1]->setNextItems({f[2], f[target]});
    QCOMPARE(f.log, QStringList());
    QCOMPARE(f[1]->nextItems(), ItemList({f[2]}));
    QCOMPARE(f[1]->nextShownItem(), f[2]);

    // The previous items are untouched: unlinking still works.
    f[0]->setNextItems({});
    QCOMPARE(f.log, QStringList({"shown A -", "next A "}));
}

void tst_WizardProgress::sameNextItemsEmitNothing()
{
    Fixture f(3);
    f[0]->setNextItems({f[1], f[2]});
    f.log.clear();
    f[0]->setNextItems({f[1], f[2]});
    QCOMPARE(f.log, QStringList());
    // The lists are compared in order, so the same two items swapped count as a change. No next
    // shown item is logged, as none was chosen between the two.
    f[0]->setNextItems({f[2], f[1]});
    QCOMPARE(f.log, QStringList({"next A CB"}));
}

void tst_WizardProgress::nextShownItemClearedFirst()
{
    Fixture f(4);
    // A single next item becomes the next shown one by itself, and this is reported after the new
    // list.
    f[0]->setNextItems({f[1]});
    QCOMPARE(f.log, QStringList({"next A B", "shown A B"}));
    f.log.clear();

    // B is not in the new list, so it is dropped as the shown item before the list is reported; a
    // listener to nextItemsChanged does not find a shown item that is no longer listed. Two
    // candidates leave the choice open, hence null.
    f[0]->setNextItems({f[2], f[3]});
    QCOMPARE(f.log, QStringList({"shown A -", "next A CD"}));
    QCOMPARE(f[0]->nextShownItem(), nullptr);

    // With two or more next items a still listed next shown item stays.
    f[0]->setNextItems({f[2]});
    f.log.clear();
    f[0]->setNextItems({f[2], f[3]});
    QCOMPARE(f.log, QStringList({"next A CD"}));
    QCOMPARE(f[0]->nextShownItem(), f[2]);
}

void tst_WizardProgress::chainWalk()
{
    Fixture f(3);
    f.chain();
    // Without a start item no walk can begin, so even a fully linked chain has no reachable final
    // item.
    QVERIFY(!f.progress.isFinalItemReachable());
    f.progress.setStartPage(0);
    QCOMPARE(f.progress.reachableItems(), ItemList({f[0], f[1], f[2]}));
    QVERIFY(f.progress.isFinalItemReachable());
    f.log.clear();

    // Jumping from no current item straight to C is allowed because just one route leads there
    // from the start; the items passed on the way, A and B, become visited too.
    f.progress.setCurrentPage(2);
    QCOMPARE(f.log, QStringList({"current C"}));
    QCOMPARE(f.progress.currentItem(), f[2]);
    QCOMPARE(f.progress.visitedItems(), ItemList({f[0], f[1], f[2]}));
    QCOMPARE(f.progress.reachableItems(), ItemList({f[0], f[1], f[2]}));

    f.log.clear();
    f.progress.setCurrentPage(2);
    QCOMPARE(f.log, QStringList());

    QTest::ignoreMessage(QtWarningMsg, "WizardProgress::setCurrentPage: page is not mapped to "
                                       "any wizard progress item");
    f.progress.setCurrentPage(7);
    QCOMPARE(f.progress.currentItem(), f[2]);
}

void tst_WizardProgress::twoRoutesAreNotDirectlyReachable()
{
    Fixture f(4); // A->B, A->C, B->D, C->D
    f[0]->setNextItems({f[1], f[2]});
    f[1]->setNextItems({f[3]});
    f[2]->setNextItems({f[3]});
    f.progress.setStartPage(0);
    f.progress.setCurrentPage(0);
    QCOMPARE(f.progress.visitedItems(), ItemList({f[0]}));
    // The reachable list ends where the route is undecided: A has two next items and neither is
    // shown yet.
    QCOMPARE(f.progress.reachableItems(), ItemList({f[0]}));
    QVERIFY(!f.progress.isFinalItemReachable());

    QTest::ignoreMessage(QtWarningMsg, "WizardProgress::setCurrentPage: new current item is not "
                                       "directly reachable from the old current item");
    // D can be reached through B or through C, so the route to record is ambiguous and the move is
    // refused. Going to B first settles it, as B has D as its one next item.
    f.progress.setCurrentPage(3);
    QCOMPARE(f.progress.currentItem(), f[0]);

    f.progress.setCurrentPage(1);
    f.progress.setCurrentPage(3);
    QCOMPARE(f.progress.visitedItems(), ItemList({f[0], f[1], f[3]}));
    QCOMPARE(f.progress.reachableItems(), ItemList({f[0], f[1], f[3]}));
}

void tst_WizardProgress::directNextItemBeatsLongerRoute()
{
    Fixture f(3); // A->B, A->C, C->B: B is a next item of A, so the second route does not count
    f[2]->setNextItems({f[1]});
    f[0]->setNextItems({f[1], f[2]});
    f.progress.setStartPage(0);
    f.progress.setCurrentPage(0);
    f.log.clear();

    f.progress.setCurrentPage(1);
    // Taking a branch logs the new current item alone; there is no "shown" entry although A had
    // two next items to choose from.
    QCOMPARE(f.log, QStringList({"current B"}));
    QCOMPARE(f.progress.visitedItems(), ItemList({f[0], f[1]}));
}

// Each step doubles the routes; the walks must expand every item once, or this never ends.
void tst_WizardProgress::deepDiamondLadder()
{
    // 48 steps make 2^48 routes from the first top to the last, about 2.8 * 10^14, far too many to
    // walk one by one.
    const int steps = 48;
    Fixture f(3 * steps + 1); // top i -> left i, right i -> top i+1
    // Linked from the bottom up, so that each cycle check meets the whole ladder already built
    // below it. For i = 0 the top is item 0, left and right are 1 and 2, and the next top is 3.
    for (int i = steps - 1; i >= 0; --i) {
        f[3 * i + 1]->setNextItems({f[3 * i + 3]});
        f[3 * i + 2]->setNextItems({f[3 * i + 3]});
        f[3 * i]->setNextItems({f[3 * i + 1], f[3 * i + 2]});
    }
    QTest::ignoreMessage(QtWarningMsg, "WizardProgress::setNextItems: Setting one of the next "
                                       "items would create a cycle");
    f[3 * steps]->setNextItems({f[0]});
    QCOMPARE(f[3 * steps]->nextItems(), ItemList());

    f.progress.setStartPage(0);
    f.progress.setCurrentPage(0);
    QTest::ignoreMessage(QtWarningMsg, "WizardProgress::setCurrentPage: new current item is not "
                                       "directly reachable from the old current item");
    f.progress.setCurrentPage(3 * steps);
    QCOMPARE(f.progress.currentItem(), f[0]);

    f.progress.setCurrentPage(1);
    QCOMPARE(f.progress.visitedItems(), ItemList({f[0], f[1]}));
}

void tst_WizardProgress::backToVisitedItem()
{
    Fixture f(4);
    f.chain();
    f.progress.setStartPage(0);
    f.progress.setCurrentPage(0);
    f.progress.setCurrentPage(1);
    f.progress.setCurrentPage(2);
    QCOMPARE(f.progress.visitedItems(), ItemList({f[0], f[1], f[2]}));

    f.log.clear();
    // Going back cuts the visited list after A, while the reachable list still runs to D because
    // the links of the chain are unchanged.
    f.progress.setCurrentPage(0);
    QCOMPARE(f.log, QStringList({"current A"}));
    QCOMPARE(f.progress.visitedItems(), ItemList({f[0]}));
    QCOMPARE(f.progress.reachableItems(), ItemList({f[0], f[1], f[2], f[3]}));
}

void tst_WizardProgress::resetCurrentPage()
{
    Fixture f(2);
    f.chain();
    QTest::ignoreMessage(QtWarningMsg, "WizardProgress::setCurrentPage: new current item is not "
                                       "directly reachable from the old current item");
    f.progress.setCurrentPage(0); // no start item yet
    f.progress.setCurrentPage(-1);
    QCOMPARE(f.progress.reachableItems(), ItemList());

    f.progress.setStartPage(0);
    f.progress.setCurrentPage(1);
    QCOMPARE(f.progress.visitedItems(), ItemList({f[0], f[1]}));
    f.log.clear();
    // Page -1 clears the current item and the visited items without a signal, so listeners to
    // currentItemChanged hear nothing. The reachable items are then counted from the start item
    // again.
    f.progress.setCurrentPage(-1);
    QCOMPARE(f.log, QStringList());
    QCOMPARE(f.progress.currentItem(), nullptr);
    QCOMPARE(f.progress.visitedItems(), ItemList());
    QCOMPARE(f.progress.reachableItems(), ItemList({f[0], f[1]}));
}

void tst_WizardProgress::startPage()
{
    Fixture f(2);
    f.progress.setStartPage(1);
    // Unlike setCurrentPage, setting the same start page again does emit the signal a second time.
    f.progress.setStartPage(1);
    QCOMPARE(f.log, QStringList({"start B", "start B"}));
    QTest::ignoreMessage(QtWarningMsg, "WizardProgress::setStartPage: page is not mapped to any "
                                       "wizard progress item");
    f.progress.setStartPage(5);
    QCOMPARE(f.progress.startItem(), f[1]);
}

void tst_WizardProgress::pages()
{
    Fixture f(2);
    f[0]->addPage(4);
    QTest::ignoreMessage(QtWarningMsg, "WizardProgress::addPage: Page is already added to the item");
    // A page belongs to one item at most: the second owner is refused and the first keeps page 4.
    f[1]->addPage(4);
    QCOMPARE(f[0]->pages(), QList<int>({0, 4}));
    QCOMPARE(f[1]->pages(), QList<int>({1}));

    // An item may end up with no pages; it stays in the progress and just cannot be found by page
    // any more.
    f.progress.removePage(1);
    QCOMPARE(f[1]->pages(), QList<int>());
    QCOMPARE(f.progress.itemForPage(1), nullptr);
    QCOMPARE(f.progress.items().size(), 2);
    QTest::ignoreMessage(QtWarningMsg, "WizardProgress::removePage: page is not a part of the wizard");
    f.progress.removePage(1);
}

void tst_WizardProgress::removeItemClearsReferences()
{
    Fixture f(3);
    f.chain();
    f.progress.setStartPage(0);
    f.progress.setCurrentPage(1);
    f.log.clear();

    WizardProgressItem *removed = f[1];
    // B is the current item and the link between A and C. Its removal is logged as one signal,
    // although A loses its next item and the current item falls back to A, the one visited before
    // B. C drops out of reach since B was the only way to it.
    f.progress.removeItem(removed);
    QCOMPARE(f.log, QStringList({"removed B"}));
    QCOMPARE(f[0]->nextItems(), ItemList());
    QCOMPARE(f[0]->nextShownItem(), nullptr);
    QCOMPARE(f.progress.currentItem(), f[0]);
    QCOMPARE(f.progress.visitedItems(), ItemList({f[0]}));
    QCOMPARE(f.progress.reachableItems(), ItemList({f[0]}));
    QCOMPARE(f.progress.itemForPage(1), nullptr);
    QVERIFY(!f.progress.items().contains(removed));

    // The next item can be linked again without its stale previous item.
    f[0]->setNextItems({f[2]});
    QCOMPARE(f.progress.reachableItems(), ItemList({f[0], f[2]}));

    // A is both start and current item here, with nothing visited before it, so both become null
    // and nothing is reachable.
    f.progress.removeItem(f[0]);
    QCOMPARE(f.progress.startItem(), nullptr);
    QCOMPARE(f.progress.currentItem(), nullptr);
    QCOMPARE(f.progress.reachableItems(), ItemList());
}

QTEST_GUILESS_MAIN(tst_WizardProgress)

#include "tst_wizardprogress.moc"

/*
 * Checks the two list helpers of ProjectExplorer against tables of string lists. Each _data method
 * fills rows that Qt Test hands, one at a time, to the method of the same name, which fetches the
 * columns, calls the helper and compares the outcome with the expected column. Both helpers get
 * the same case-blind order, and every input row is already sorted by it.
 */
#include <projectexplorer/sortedlists.h>

#include <QStringList>
#include <QtTest>

namespace {

// Treats "b" and "B" as one value, since neither is less than the other.
bool caseInsensitiveLess(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

} // namespace

class tst_SortedLists : public QObject
{
    Q_OBJECT

private slots:
    void compare_data();
    void compare();
    void subtract_data();
    void subtract();
};

void tst_SortedLists::compare_data()
{
    QTest::addColumn<QStringList>("oldList");
    QTest::addColumn<QStringList>("newList");
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QStringList>("added");

    QTest::newRow("both-empty") << QStringList() << QStringList() << QStringList()
                                << QStringList();
    QTest::newRow("all-new") << QStringList() << QStringList({"a", "b"}) << QStringList()
                             << QStringList({"a", "b"});
    QTest::newRow("all-gone") << QStringList({"a", "b"}) << QStringList()
                              << QStringList({"a", "b"}) << QStringList();
    // The shared c and g drop out; a and e exist only in the old list, b, f and h only in the new
    // one.
    QTest::newRow("interleaved") << QStringList({"a", "c", "e", "g"})
                                 << QStringList({"b", "c", "f", "g", "h"})
                                 << QStringList({"a", "e"}) << QStringList({"b", "f", "h"});
    // Equal by the order, not by the text: neither side reports them.
    QTest::newRow("equal-by-order") << QStringList({"A", "b"}) << QStringList({"a", "B"})
                                    << QStringList() << QStringList();
}

void tst_SortedLists::compare()
{
    QFETCH(QStringList, oldList);
    QFETCH(QStringList, newList);
    QStringList removed;
    QStringList added;
    ProjectExplorer::compareSortedLists(oldList, newList, removed, added, caseInsensitiveLess);
    QTEST(removed, "removed");
    QTEST(added, "added");
}

void tst_SortedLists::subtract_data()
{
    QTest::addColumn<QStringList>("list1");
    QTest::addColumn<QStringList>("list2");
    QTest::addColumn<QStringList>("result");
    QTest::addColumn<int>("warnings");

    QTest::newRow("nothing") << QStringList({"a", "b"}) << QStringList()
                             << QStringList({"a", "b"}) << 0;
    QTest::newRow("middle-and-end") << QStringList({"a", "b", "c", "d"})
                                    << QStringList({"b", "D"}) << QStringList({"a", "c"}) << 0;
    // Only d can be taken out; a and e are not in list1, which makes two warnings.
    QTest::newRow("missing-values") << QStringList({"b", "d"}) << QStringList({"a", "d", "e"})
                                    << QStringList({"b"}) << 2;
}

// A value of list2 that list1 lacks is warned about once each.
void tst_SortedLists::subtract()
{
    QFETCH(QStringList, list1);
    QFETCH(QStringList, list2);
    QFETCH(int, warnings);
    const char warning[] = "subtractSortedList: subtracting value that isn't in set";
    // Each expected warning must be announced before the call, and an announced one that never
    // comes fails the row.
    for (int i = 0; i < warnings; ++i)
        QTest::ignoreMessage(QtWarningMsg, warning);
    QTEST(ProjectExplorer::subtractSortedList(list1, list2, caseInsensitiveLess), "result");
}

QTEST_GUILESS_MAIN(tst_SortedLists)

#include "tst_sortedlists.moc"

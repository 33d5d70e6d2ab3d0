#pragma once

#include <QList>
#include <QtGlobal>

#include <algorithm>

namespace ProjectExplorer {

// Walks two lists sorted by lessThan side by side: what only the old list
// holds goes to removed, what only the new one holds to added. Tree
// refreshes use it to touch just the nodes that changed.
template <class T1, class T2 = T1, class LessThan>
void compareSortedLists(const T1 &oldList, const T2 &newList, T1 &removed, T2 &added,
                        LessThan lessThan)
{
    Q_ASSERT(std::is_sorted(oldList.begin(), oldList.end(), lessThan));
    Q_ASSERT(std::is_sorted(newList.begin(), newList.end(), lessThan));

    auto oldIt = oldList.begin();
    auto newIt = newList.begin();
    while (oldIt != oldList.end() && newIt != newList.end()) {
        if (lessThan(*oldIt, *newIt)) {
            removed.append(*oldIt);
            ++oldIt;
        } else if (lessThan(*newIt, *oldIt)) {
            added.append(*newIt);
            ++newIt;
        } else {
            ++oldIt;
            ++newIt;
        }
    }
    for (; oldIt != oldList.end(); ++oldIt)
        removed.append(*oldIt);
    for (; newIt != newList.end(); ++newIt)
        added.append(*newIt);
}

// list1 without the elements list2 holds; both sorted by lessThan.
template <class T1, class T2 = T1, class LessThan>
T1 subtractSortedList(const T1 &list1, const T2 &list2, LessThan lessThan)
{
    Q_ASSERT(std::is_sorted(list1.begin(), list1.end(), lessThan));
    Q_ASSERT(std::is_sorted(list2.begin(), list2.end(), lessThan));

    T1 result;
    auto it1 = list1.begin();
    auto it2 = list2.begin();
    while (it1 != list1.end() && it2 != list2.end()) {
        if (lessThan(*it1, *it2)) {
            result.append(*it1);
            ++it1;
        } else if (lessThan(*it2, *it1)) {
            qWarning("subtractSortedList: subtracting value that isn't in set");
            ++it2;
        } else {
            ++it1;
            ++it2;
        }
    }
    for (; it1 != list1.end(); ++it1)
        result.append(*it1);
    for (; it2 != list2.end(); ++it2)
        qWarning("subtractSortedList: subtracting value that isn't in set");
    return result;
}

} // namespace ProjectExplorer

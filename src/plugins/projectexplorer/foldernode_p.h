#pragma once

#include "node.h"

#include <utils/orbassert.h>

#include <QDebug>
#include <QSet>

#include <algorithm>
#include <functional>
#include <iterator>

namespace ProjectExplorer {
namespace Internal {

// Child lists are ordered by address so that many removals are one pass.
inline bool lessByAddress(const Node *a, const Node *b)
{
    return std::less<const Node *>()(a, b);
}

// Merges a batch into an address-ordered list; fresh allocations usually
// just append.
template <typename T, typename A>
void insertSorted(QList<T *> &list, const QList<A *> &added)
{
    QList<T *> batch(added.cbegin(), added.cend());
    std::sort(batch.begin(), batch.end(), lessByAddress);
    if (list.isEmpty() || lessByAddress(list.last(), batch.first())) {
        list += batch;
        return;
    }
    QList<T *> merged;
    merged.reserve(list.size() + batch.size());
    std::merge(list.cbegin(), list.cend(), batch.cbegin(), batch.cend(),
               std::back_inserter(merged), lessByAddress);
    list = merged;
}

// The nodes a folder may take: each once, none that is in a tree already.
// A caller error is reported and its node skipped, so the announcements
// name exactly what was added.
template <typename T>
QList<T *> nodesToAdd(const FolderNode *folder, const QList<T *> &nodes, const char *message,
                      const std::function<bool(T *)> &extraCheck = {})
{
    QList<T *> accepted;
    accepted.reserve(nodes.size());
    QSet<T *> seen;
    seen.reserve(nodes.size());
    for (T *node : nodes) {
        ORB_ASSERT(node && static_cast<const Node *>(node) != static_cast<const Node *>(folder),
                   continue);
        const bool detached = !node->parentFolderNode() && !seen.contains(node);
        if (!detached && message)
            qDebug("%s", message);
        ORB_ASSERT(detached, continue);
        seen.insert(node);
        if (extraCheck && !extraCheck(node))
            continue;
        accepted.append(node);
    }
    return accepted;
}

// The nodes sorted by address, each once, leaving out (and reporting) those
// that are not in the sorted child list.
template <typename T, typename C>
QList<T *> nodesToRemove(const QList<C *> &children, const QList<T *> &nodes, const char *message)
{
    QList<T *> sorted = nodes;
    std::sort(sorted.begin(), sorted.end(), lessByAddress);
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    QList<T *> accepted;
    accepted.reserve(sorted.size());
    for (T *node : sorted) {
        const bool isChild = node
                && std::binary_search(children.begin(), children.end(), node, lessByAddress);
        if (!isChild) {
            qDebug("%s", message);
            ORB_ASSERT(isChild, continue);
        }
        accepted.append(node);
    }
    return accepted;
}

// One pass over both address-ordered lists; every node of `sorted` is in `list`.
template <typename C, typename T>
void eraseSorted(QList<C *> &list, const QList<T *> &sorted)
{
    QList<C *> kept;
    kept.reserve(list.size() - sorted.size());
    auto next = sorted.cbegin();
    for (C *node : qAsConst(list)) {
        if (next != sorted.cend()
                && static_cast<const Node *>(node) == static_cast<const Node *>(*next)) {
            ++next;
            continue;
        }
        kept.append(node);
    }
    list = kept;
}

} // namespace Internal
} // namespace ProjectExplorer

/*
 * Computes which files of a snapshot include which, directly and through others, and answers
 * queries on the result. build() numbers the files in the snapshot's order, records the direct
 * includes with their reverse, then closes the include rows transitively. The queries turn a file
 * name into its number and read those tables without building, so on an empty table they find no
 * file. Modification times are read once, in build().
 */
#include "dependencytable.h"

#include "document.h"
#include "snapshot.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

namespace CPlusPlus {

// Walks the direct includers rather than scanning every row: asked once per
// class, a type hierarchy over a large snapshot would be quadratic.
Utils::FileNameList DependencyTable::filesDependingOn(const Utils::FileName &fileName) const
{
    Utils::FileNameList dependents;
    const int index = fileIndex.value(fileName, -1);
    if (index < 0)
        return dependents;
    // The start itself is not marked, so a file in an include cycle is listed among its own
    // dependents.
    QVector<bool> reached(files.size(), false);
    QList<int> pending{index};
    QList<int> found;
    while (!pending.isEmpty()) {
        for (int j : includedBy.value(pending.takeLast())) {
            // Marking a file when it is queued lets it in once, which ends the walk on include
            // cycles.
            if (!reached.at(j)) {
                reached[j] = true;
                found.append(j);
                pending.append(j);
            }
        }
    }
    // The walk meets the files out of order; sorting the indices restores table order.
    std::sort(found.begin(), found.end());
    dependents.reserve(found.size());
    for (int j : found)
        dependents.append(files.at(j).name);
    return dependents;
}

bool DependencyTable::findNewerInclude(const Utils::FileName &fileName, quint32 time,
                                       Utils::FileName *newerFile) const
{
    const int index = fileIndex.value(fileName, -1);
    if (index < 0 || index >= includeMap.size())
        return false;
    const QBitArray &row = includeMap.at(index);
    // A file without a document keeps an empty row, so the row's size bounds the loop as well.
    for (int k = 0; k < files.size() && k < row.size(); ++k) {
        // Strictly newer: a time equal to the given one does not count.
        if (row.testBit(k) && files.at(k).time > time) {
            if (newerFile)
                *newerFile = files.at(k).name;
            return true;
        }
    }
    return false;
}

bool DependencyTable::findNewerInclude(const QString &fileName, quint32 time,
                                       QString *newerFile) const
{
    Utils::FileName newer;
    if (!findNewerInclude(Utils::FileName::fromString(fileName), time, &newer))
        return false;
    if (newerFile)
        *newerFile = newer.toString();
    return true;
}

quint32 DependencyTable::modificationTime(const QString &path)
{
    const QFileInfo info(path);
    const QDateTime time = info.exists() ? info.lastModified() : QDateTime();
    if (!time.isValid())
        return UnknownTime;
    const qint64 seconds = time.toSecsSinceEpoch();
    // Times before 1970, and those that do not fit below UnknownTime, would otherwise wrap in the
    // cast to quint32.
    if (seconds < 0 || seconds >= qint64(UnknownTime))
        return UnknownTime;
    return quint32(seconds);
}

void DependencyTable::build(const Snapshot &snapshot)
{
    files.clear();
    fileIndex.clear();
    includes.clear();
    includeMap.clear();
    includedBy.clear();

    const int n = snapshot.size();
    files.resize(n);
    includeMap.resize(n);
    int i = 0;
    for (auto it = snapshot.begin(), end = snapshot.end(); it != end; ++it, ++i) {
        files[i] = File{it.key(), modificationTime(it.key().toString())};
        fileIndex.insert(it.key(), i);
    }

    for (i = 0; i < n; ++i) {
        const Document::Ptr document = snapshot.document(files.at(i).name);
        if (!document)
            continue;
        QBitArray row(n);
        QList<int> direct;
        for (const QString &included : document->includedFiles()) {
            const int k = fileIndex.value(Utils::FileName::fromString(included), -1);
            // An include outside the snapshot has no index and is left out of the graph.
            if (k < 0)
                continue;
            if (!row.testBit(k)) {
                direct.append(k);
                row.setBit(k);
            }
        }
        includeMap[i] = row;
        includes[i] = direct;
        for (int k : direct)
            includedBy[k].append(i);
    }

    // Fixed point: a pass that changes no row ends it.
    for (bool changed = true; changed;) {
        // With 0 including 1, 1 including 2 and 2 including 3, the first pass gives row 0 {1, 2}
        // and row 1 {2, 3}, the second completes row 0 as {1, 2, 3}, and the third changes
        // nothing. Rows only gain bits, so the loop ends on cycles too.
        changed = false;
        for (int j = 0; j < n; ++j) {
            const QList<int> direct = includes.value(j);
            if (direct.isEmpty())
                continue;
            QBitArray row = includeMap.at(j);
            for (int k : direct)
                row |= includeMap.at(k);
            if (row != includeMap.at(j)) {
                includeMap[j] = row;
                changed = true;
            }
        }
    }
}

} // namespace CPlusPlus

#include "dependencytable.h"

#include "snapshot.h"

#include <QDateTime>
#include <QFileInfo>

namespace CPlusPlus {

bool DependencyTable::findNewerInclude(const QString &fileName, quint32 time,
                                       QString *newerFile) const
{
    const int index = fileIndex.value(fileName, -1);
    if (index < 0 || index >= includeMap.size())
        return false;
    const QBitArray &bits = includeMap.at(index);
    for (int j = 0; j < files.size() && j < bits.size(); ++j) {
        if (bits.testBit(j) && files.at(j).time > time) {
            if (newerFile)
                *newerFile = files.at(j).path;
            return true;
        }
    }
    return false;
}

void DependencyTable::build(const Snapshot &snapshot)
{
    files.clear();
    fileIndex.clear();
    includes.clear();
    includeMap.clear();

    const QStringList names = snapshot.fileNames();
    for (const QString &name : names) {
        fileIndex.insert(name, files.size());
        files.append(File{name, quint32(QFileInfo(name).lastModified().toSecsSinceEpoch())});
    }
    const int n = files.size();
    includes.resize(n);
    includeMap.fill(QBitArray(n), n);
    for (int i = 0; i < n; ++i) {
        for (const QString &included : snapshot.includedFiles(names.at(i))) {
            const int j = fileIndex.value(included, -1);
            if (j < 0)
                continue;
            includes[i].append(j);
            includeMap[i].setBit(j);
        }
    }
    // Transitive closure: repeat until nothing changes; include graphs are
    // shallow, so a few rounds do.
    for (bool changed = true; changed;) {
        changed = false;
        for (int i = 0; i < n; ++i) {
            QBitArray closure = includeMap.at(i);
            for (int j = 0; j < n; ++j) {
                if (includeMap.at(i).testBit(j))
                    closure |= includeMap.at(j);
            }
            if (closure != includeMap.at(i)) {
                includeMap[i] = closure;
                changed = true;
            }
        }
    }
}

} // namespace CPlusPlus

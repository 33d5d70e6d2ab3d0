#pragma once

#include <utils/fileutils.h>

#include <QBitArray>
#include <QHash>
#include <QList>
#include <QVector>

namespace CPlusPlus {

class Snapshot;

// The include graph of a snapshot's documents with its transitive closure
// and each file's modification time as it was when the table was built.
// Copies share their data until one changes.
class DependencyTable
{
public:
    // Seconds since 1970 as the file system told; unreadable counts as newest.
    enum : quint32 { UnknownTime = 0xffffffff };

    bool isEmpty() const { return files.isEmpty(); }

    // The files that include fileName, directly or not, in table order.
    Utils::FileNameList filesDependingOn(const Utils::FileName &fileName) const;

    // Whether a file that fileName includes, directly or not, is newer than
    // time; the first such file's name goes to newerFile. Never builds.
    bool findNewerInclude(const Utils::FileName &fileName, quint32 time,
                          Utils::FileName *newerFile = nullptr) const;
    bool findNewerInclude(const QString &fileName, quint32 time,
                          QString *newerFile = nullptr) const;

    static quint32 modificationTime(const QString &path);

    struct File
    {
        Utils::FileName name;
        quint32 time = 0;
    };

    QVector<File> files;
    QHash<Utils::FileName, int> fileIndex;
    // The files each file includes directly, each once, in first-seen order.
    QHash<int, QList<int>> includes;
    // Bit k of row j: file j includes file k, directly or through others.
    QVector<QBitArray> includeMap;
    // The files that include each file directly, the reverse of includes.
    QHash<int, QList<int>> includedBy;

private:
    friend class Snapshot;
    void build(const Snapshot &snapshot);
};

} // namespace CPlusPlus

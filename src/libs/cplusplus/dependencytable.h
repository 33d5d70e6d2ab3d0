#pragma once

#include <QBitArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

namespace CPlusPlus {

class Snapshot;

// The include graph of a snapshot with each file's modification time as it
// was when the table was built. Copies share their data until one changes.
class DependencyTable
{
public:
    bool isEmpty() const { return files.isEmpty(); }

    // Whether a file that fileName includes, directly or not, is newer than
    // time; the first such file's name goes to newerFile.
    bool findNewerInclude(const QString &fileName, quint32 time,
                          QString *newerFile = nullptr) const;

    struct File
    {
        QString path;
        quint32 time = 0; // seconds since 1970
    };

    QVector<File> files;
    QHash<QString, int> fileIndex;
    QVector<QList<int>> includes;
    // Bit j of entry i: file i includes file j, directly or through others.
    QVector<QBitArray> includeMap;

private:
    friend class Snapshot;
    void build(const Snapshot &snapshot);
};

} // namespace CPlusPlus

#pragma once

#include <QString>
#include <QVector>

namespace ProjectExplorer::Internal {

class DirectoryEntry
{
public:
    QString name;
    bool isDir = false;
    bool isSymLink = false;
};

// The directories and files of a directory, as QDir lists them with
// Dirs | Files | NoDotAndDotDot sorted by Name | IgnoreCase: no hidden or
// system entries (devices, pipes, sockets, broken links); links count as
// what they point to. Empty when the directory cannot be read.
QVector<DirectoryEntry> directoryEntries(const QString &directory);

} // namespace ProjectExplorer::Internal

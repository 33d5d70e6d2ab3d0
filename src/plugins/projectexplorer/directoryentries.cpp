/*
 * Lists the files and folders of a directory, sorted by name without regard to case. The Unix
 * version reads the directory itself, the other one goes through QDir; both leave out hidden
 * entries, broken links and special files such as devices. A directory that cannot be opened gives
 * an empty list.
 */
#include "directoryentries.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <numeric>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace ProjectExplorer::Internal {

namespace {

// Sorts indexes instead of entries, so that each name is lowercased once and not in every
// comparison.
void sortByName(QVector<DirectoryEntry> *entries)
{
    QVector<QString> keys;
    keys.reserve(entries->size());
    for (const DirectoryEntry &entry : qAsConst(*entries))
        keys.append(entry.name.toLower());
    QVector<int> order(entries->size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&keys, entries](int a, int b) {
        const int byKey = keys.at(a).compare(keys.at(b));
        // Names that differ only in case are ordered by their original spelling, which makes the
        // result independent of the reading order: "b", "a", "A" becomes "A", "a", "b".
        return byKey != 0 ? byKey < 0 : entries->at(a).name < entries->at(b).name;
    });
    QVector<DirectoryEntry> sorted;
    sorted.reserve(entries->size());
    for (int index : qAsConst(order))
        sorted.append(entries->at(index));
    *entries = sorted;
}

} // namespace

#ifdef Q_OS_UNIX

// Reads the entry types the directory itself keeps, so that only links and
// file systems without types cost a stat; QFileInfo stats every entry.
QVector<DirectoryEntry> directoryEntries(const QString &directory)
{
    QVector<DirectoryEntry> entries;
    QByteArray prefix = QFile::encodeName(directory);
    DIR *dir = ::opendir(prefix.constData());
    if (!dir)
        return entries;
    if (!prefix.endsWith('/'))
        prefix.append('/');
    while (const dirent *entry = ::readdir(dir)) {
        // ".", ".." and hidden files.
        if (entry->d_name[0] == '.')
            continue;
        bool isDir = entry->d_type == DT_DIR;
        bool isFile = entry->d_type == DT_REG;
        bool isSymLink = entry->d_type == DT_LNK;
        // The type in the directory is enough for plain files and folders. An unknown type needs a
        // look at the file, and a link needs one at its target.
        if (entry->d_type == DT_UNKNOWN || isSymLink) {
            const QByteArray path = prefix + entry->d_name;
            struct stat status;
            if (!isSymLink) {
                // stat() follows links, so only lstat() can tell whether the entry itself is one.
                if (::lstat(path.constData(), &status) != 0)
                    continue;
                isSymLink = S_ISLNK(status.st_mode);
            }
            // A broken link is a system entry.
            if (::stat(path.constData(), &status) != 0)
                continue;
            // Describes the target: a link to a folder ends up with both isDir and isSymLink set.
            isDir = S_ISDIR(status.st_mode);
            isFile = S_ISREG(status.st_mode);
        }
        // Drops sockets, pipes and devices.
        if (!isDir && !isFile)
            continue;
        entries.append({QFile::decodeName(entry->d_name), isDir, isSymLink});
    }
    ::closedir(dir);
    sortByName(&entries);
    return entries;
}

#else

QVector<DirectoryEntry> directoryEntries(const QString &directory)
{
    QVector<DirectoryEntry> entries;
    // Without the Hidden and System filters, QDir skips hidden files and broken links. It need not
    // sort, since sortByName() does.
    const QFileInfoList infos = QDir(directory).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &info : infos)
        entries.append({info.fileName(), info.isDir(), info.isSymLink()});
    sortByName(&entries);
    return entries;
}

#endif

} // namespace ProjectExplorer::Internal

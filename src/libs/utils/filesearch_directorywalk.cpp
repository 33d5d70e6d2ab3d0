// The directory walk: the file iterators over a list of files and over directory trees.
#include "filesearch.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextCodec>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace Utils {

// The full progress of a directory walk. The start directories divide it evenly, and each
// directory divides its part between its subdirectories and its own files, so the total is known
// before the tree is.
static const int progressScale = 1000;

static QString joinPath(const QString &directory, const QString &name)
{
    // An empty name gives the directory with its closing slash, which callers use as a prefix for
    // many names. A root of "/" does not become "//".
    if (directory.endsWith(QLatin1Char('/')))
        return directory + name;
    return directory + QLatin1Char('/') + name;
}

// FileIterator

FileIterator::const_iterator &FileIterator::const_iterator::operator++()
{
    // The end stays the end. A default-constructed iterator also stops here, before its null
    // parent is used.
    if (m_index < 0)
        return *this;
    ++m_index;
    // Must come before the count is read: a lazy walk counts only the files found so far, so
    // without this step the sequence would seem to end too early.
    m_parent->advanceTo(m_index);
    if (m_index < m_parent->currentFileCount()) {
        m_item = Item(m_parent->fileAt(m_index), m_parent->codecAt(m_index));
    } else {
        // With the same parent and index -1 this equals end(), which is how a loop over the
        // sequence stops.
        m_index = -1;
        m_item = Item();
    }
    return *this;
}

FileIterator::const_iterator FileIterator::begin() const
{
    // For a directory tree this already reads directories, until the first matching file turns up
    // or none are left.
    advanceTo(0);
    if (currentFileCount() == 0)
        return end();
    return const_iterator(this, Item(fileAt(0), codecAt(0)), 0);
}

FileIterator::const_iterator FileIterator::end() const
{
    return const_iterator(this, Item(), -1);
}

// FileListIterator

FileListIterator::FileListIterator(const QStringList &fileList,
                                   const QList<QTextCodec *> &encodings)
    : m_files(fileList), m_encodings(encodings)
{}

int FileListIterator::maxProgress() const
{
    return m_files.size();
}

int FileListIterator::currentProgress() const
{
    // Stepping past the last file asks for one index too many.
    return std::min(m_maxIndex.load() + 1, int(m_files.size()));
}

void FileListIterator::update(int requestedIndex)
{
    // Only ever raised, so a second begin() does not set the progress back. For three files the
    // progress is 0 before begin(), 1 after it, and stays at 3 once the index has gone past the
    // last file.
    if (requestedIndex > m_maxIndex)
        m_maxIndex = requestedIndex;
}

int FileListIterator::currentFileCount() const
{
    return m_files.size();
}

QString FileListIterator::fileAt(int index) const
{
    return m_files.at(index);
}

QTextCodec *FileListIterator::codecAt(int index) const
{
    // The list of encodings may be shorter than that of the files. A file without one gets null,
    // for which readFile() takes the locale's codec.
    return m_encodings.value(index, nullptr);
}

// SubDirFileIterator

SubDirFileIterator::SubDirFileIterator(const QStringList &directories,
                                       const QStringList &filters, QTextCodec *encoding)
    : m_encoding(encoding ? encoding : QTextCodec::codecForLocale())
{
    // Empty names are counted here but skipped below; update() makes up for their share when the
    // walk runs out.
    const double share = directories.isEmpty() ? 0.0 : double(progressScale) / directories.size();
    for (const QString &directory : directories) {
        if (directory.isEmpty())
            continue;
        // The four stacks are parallel: their entries at one depth describe the same directory, so
        // they must be pushed and popped together. The last directory pushed is walked first.
        m_pendingDirs.push(directory);
        m_pendingShares.push(share);
        m_pendingExpanded.push(false);
        m_pendingFiles.push(QStringList());
    }
    // Matched as QDir::entryList matches name filters.
    for (const QString &filter : filters)
        m_nameFilters.emplace_back(filter);
}

SubDirFileIterator::~SubDirFileIterator() = default;

int SubDirFileIterator::maxProgress() const
{
    return progressScale;
}

int SubDirFileIterator::currentProgress() const
{
    return std::min(int(std::floor(m_progress.load() + 0.5)), progressScale);
}

// A link back to the walked directory or one of its parents would make the
// walk endless; other links are followed.
static bool isLinkToAncestor(const QFileInfo &entry, const QString &directory)
{
    if (!entry.isSymLink())
        return false;
    const QString target = entry.canonicalFilePath();
    // The target cannot be resolved, so the link is not followed.
    if (target.isEmpty())
        return true;
    const QString canonicalDir = QFileInfo(directory).canonicalFilePath();
    // The slash added to the target keeps the comparison to whole path components: from /a/bc a
    // link to /a is refused, while one to /a/b is followed.
    return canonicalDir == target || target == QLatin1String("/")
            || canonicalDir.startsWith(joinPath(target, QString()));
}

// Sorted as QDir sorts with Name | IgnoreCase: the same unstable sort on the
// lower-case names, so names that differ only in case keep the same order.
static void sortByName(QStringList *names)
{
    if (names->size() < 2)
        return;
    struct Entry
    {
        QString key;
        QString name;
    };
    // The lower-case keys are made once per name instead of in every comparison.
    std::vector<Entry> entries;
    entries.reserve(size_t(names->size()));
    for (const QString &name : qAsConst(*names))
        entries.push_back({name.toLower(), name});
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.key < b.key;
    });
    for (int i = 0; i < names->size(); ++i)
        (*names)[i] = std::move(entries[size_t(i)].name);
}

// One read of a directory gives both its subdirectories and its files, the
// kinds QDir::Dirs and QDir::Files give with QDir::Hidden: links are
// followed, broken links and special files left out. Names in reading order;
// the subdirectories that may be links are named in linkedDirs too.
static void readDirectory(const QString &directory, QStringList *subDirs, QStringList *files,
                          QSet<QString> *linkedDirs)
{
#ifdef Q_OS_UNIX
    DIR *dir = ::opendir(QFile::encodeName(directory).constData());
    // Leaves the lists as they are, so the caller sees a directory without entries.
    if (!dir)
        return;
    // Kept in the file system's encoding, so that the raw bytes of an entry can be appended for
    // stat() without decoding them first.
    const QByteArray prefix = QFile::encodeName(joinPath(directory, QString()));
    // ASCII names read the same in UTF-8; the codec is slower for them.
    const bool utf8 = QTextCodec::codecForLocale()->mibEnum() == 106;
    const auto decodeName = [utf8](const char *name) {
        if (utf8) {
            const char *end = name;
            while (*end && uchar(*end) < 0x80)
                ++end;
            if (!*end)
                return QString::fromLatin1(name, int(end - name));
        }
        return QFile::decodeName(name);
    };
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        // Skips only "." and "..", which would lead the walk back; hidden names such as ".config"
        // are kept.
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        bool isDir = false;
        bool isFile = false;
        // Cleared only when the entry itself is known to be a directory. stat() below reports on a
        // link's target, so after it a link can no longer be told from a directory.
        bool mayBeLink = true;
#ifdef _DIRENT_HAVE_D_TYPE
        if (entry->d_type == DT_DIR) {
            isDir = true;
            mayBeLink = false;
        } else if (entry->d_type == DT_REG) {
            isFile = true;
        } else if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
#endif
        {
            // Where the entry's type is given, only links and unknown types cost this extra call.
            // If it fails, as for a broken link, both flags stay false and the entry is dropped.
            struct stat info;
            if (::stat((prefix + name).constData(), &info) == 0) {
                isDir = S_ISDIR(info.st_mode);
                isFile = S_ISREG(info.st_mode);
            }
        }
        if (isDir) {
            subDirs->append(decodeName(name));
            if (mayBeLink)
                linkedDirs->insert(subDirs->last());
        } else if (isFile) {
            files->append(decodeName(name));
        }
    }
    ::closedir(dir);
#else
    QDirIterator it(directory, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isDir()) {
            subDirs->append(info.fileName());
            if (info.isSymLink())
                linkedDirs->insert(info.fileName());
        } else if (info.isFile()) {
            files->append(info.fileName());
        }
    }
#endif
}

// Most patterns are "*.h" or a plain name: those are compared directly where
// the name's letters are ASCII; any other letter goes through the expression,
// whose case folding pairs some of them with ASCII ones.
SubDirFileIterator::NameFilter::NameFilter(const QString &pattern)
    : regExp(QRegularExpression::wildcardToRegularExpression(pattern),
             QRegularExpression::CaseInsensitiveOption)
{
    // "*.h" becomes any prefix with the literal ".h", and "Makefile" a literal for the whole name.
    // A lone "*" leaves an empty literal, which fits every name.
    anyPrefix = pattern.startsWith(QLatin1Char('*'));
    const QString literal = pattern.mid(anyPrefix ? 1 : 0);
    for (const QChar c : literal) {
        if (c.unicode() >= 0x80 || c == QLatin1Char('*') || c == QLatin1Char('?')
                || c == QLatin1Char('[') || c == QLatin1Char(']')
                || c == QLatin1Char('\\')) {
            // isLiteral is still false here, so matches() uses the expression and ignores
            // anyPrefix.
            return;
        }
    }
    lowerLiteral = literal.toLower();
    isLiteral = true;
}

static ushort asciiLower(ushort c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

bool SubDirFileIterator::NameFilter::matches(const QString &fileName) const
{
    if (!isLiteral)
        return regExp.match(fileName).hasMatch();
    // Where the literal would start in the name: "main.h" against ".h" gives 6 - 2 = 4, so
    // characters 4 and 5 are compared. Without a leading "*" the lengths must be equal.
    const int offset = fileName.size() - lowerLiteral.size();
    if (offset < 0 || (offset > 0 && !anyPrefix))
        return false;
    for (int i = 0; i < lowerLiteral.size(); ++i) {
        const ushort c = fileName.at(offset + i).unicode();
        // Only the part compared with the literal matters; other letters covered by the "*" do not
        // lead to the slower expression.
        if (c >= 0x80)
            return regExp.match(fileName).hasMatch();
        if (asciiLower(c) != lowerLiteral.at(i).unicode())
            return false;
    }
    return true;
}

bool SubDirFileIterator::matchesFilters(const QString &fileName) const
{
    // No filters means that every file is wanted.
    if (m_nameFilters.empty())
        return true;
    for (const NameFilter &filter : m_nameFilters) {
        if (filter.matches(fileName))
            return true;
    }
    return false;
}

void SubDirFileIterator::appendFiles(const QString &directory, const QStringList &files)
{
    const QString prefix = joinPath(directory, QString());
    // Appends from the last name to the first, so sorted names a, b, c are handed out as c, b, a.
    for (int i = files.size() - 1; i >= 0; --i)
        m_foundFiles.append(prefix + files.at(i));
}

void SubDirFileIterator::walkDirectory(const QString &directory, double share, bool expanded,
                                       const QStringList &files)
{
    // The second visit, after all the subdirectories: the files were matched and kept on the first
    // one, so the directory is not read again.
    if (expanded) {
        appendFiles(directory, files);
        // A separate load and store, which relies on only one thread walking at a time.
        m_progress = m_progress + share;
        return;
    }
    // What is not a directory, or no longer one, reads as an empty one.
    QStringList dirNames;
    QStringList fileNames;
    QSet<QString> linkedDirs;
    readDirectory(directory, &dirNames, &fileNames, &linkedDirs);
    QStringList subDirs;
    sortByName(&dirNames);
    for (const QString &name : qAsConst(dirNames)) {
        // The canonical paths are looked up only for names that may be links, as this costs
        // further file system access.
        if (!linkedDirs.contains(name)
                || !isLinkToAncestor(QFileInfo(joinPath(directory, name)), directory)) {
            subDirs.append(name);
        }
    }
    QStringList matching;
    matching.reserve(fileNames.size());
    // The filters apply to files alone; subdirectories are walked whatever their names. Filtering
    // first leaves fewer names to sort.
    for (const QString &name : qAsConst(fileNames)) {
        if (matchesFilters(name))
            matching.append(name);
    }
    sortByName(&matching);
    if (subDirs.isEmpty()) {
        appendFiles(directory, matching);
        m_progress = m_progress + share;
        return;
    }
    // The directory's own files come after those of its subdirectories.
    const double subShare = share / (subDirs.size() + 1);
    // Pushed first, so it lies beneath its subdirectories and comes up again only when their whole
    // trees are done.
    m_pendingDirs.push(directory);
    m_pendingShares.push(subShare);
    m_pendingExpanded.push(true);
    m_pendingFiles.push(matching);
    // Pushed in reverse to be popped in name order: with subdirectories a and b the walk takes a,
    // then b, then the directory's own files.
    for (int i = subDirs.size() - 1; i >= 0; --i) {
        m_pendingDirs.push(joinPath(directory, subDirs.at(i)));
        m_pendingShares.push(subShare);
        m_pendingExpanded.push(false);
        m_pendingFiles.push(QStringList());
    }
}

void SubDirFileIterator::update(int requestedIndex)
{
    if (requestedIndex < m_foundFiles.size())
        return;
    // One step may find many files or none, as a directory with subdirectories only queues them at
    // first, so this repeats until the index is covered or nothing is pending.
    while (!m_pendingDirs.isEmpty() && requestedIndex >= m_foundFiles.size()) {
        // The entry is taken off all four stacks before the call, which pushes onto them itself.
        const QString directory = m_pendingDirs.pop();
        const double share = m_pendingShares.pop();
        const bool expanded = m_pendingExpanded.pop();
        const QStringList files = m_pendingFiles.pop();
        walkDirectory(directory, share, expanded, files);
    }
    // The walk is exhausted. Setting the full value also covers rounding in the added shares.
    if (requestedIndex >= m_foundFiles.size())
        m_progress = progressScale;
}

int SubDirFileIterator::currentFileCount() const
{
    // The files found so far, not the total; it tells whether an index exists only after update()
    // was called for that index.
    return m_foundFiles.size();
}

QString SubDirFileIterator::fileAt(int index) const
{
    return m_foundFiles.at(index);
}

QTextCodec *SubDirFileIterator::codecAt(int) const
{
    // One encoding serves the whole walk: the one given to the constructor, else the locale's.
    return m_encoding;
}

} // namespace Utils

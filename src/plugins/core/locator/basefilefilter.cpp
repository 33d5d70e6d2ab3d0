#include "basefilefilter.h"

#include <core/editormanager/editormanager.h>

#include <utils/fileutils.h>
#include <utils/hostosinfo.h>
#include <utils/orbassert.h>

#include <QDir>
#include <QFileInfo>
#include <QRegExp>
#include <QStringMatcher>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <typeinfo>
#include <vector>

namespace Core {
namespace Internal {

class BaseFileFilterPrivate
{
public:
    struct Snapshot
    {
        void clear()
        {
            iterator.clear();
            matchedPaths.clear();
            matchedNames.clear();
            lastSearchText.clear();
        }

        QSharedPointer<BaseFileFilter::Iterator> iterator;
        QStringList matchedPaths;
        QStringList matchedNames;
        bool forceFullSearch = true;
        QString lastSearchText;
    };

    // The lists of a plain list iterator, which are read in place and in
    // parallel; null for any other iterator, which is walked through its
    // virtual calls.
    static const BaseFileFilter::ListIterator *plainList(const BaseFileFilter::Iterator *iterator)
    {
        if (typeid(*iterator) != typeid(BaseFileFilter::ListIterator))
            return nullptr;
        auto list = static_cast<const BaseFileFilter::ListIterator *>(iterator);
        return list->m_filePaths.size() == list->m_fileNames.size() ? list : nullptr;
    }

    static const QStringList &paths(const BaseFileFilter::ListIterator *list)
    {
        return list->m_filePaths;
    }

    static const QStringList &names(const BaseFileFilter::ListIterator *list)
    {
        return list->m_fileNames;
    }

    // Owned by the GUI thread; every search starts from a copy of it.
    Snapshot m_primary;
    // The running search's copy.
    Snapshot m_current;
};

} // namespace Internal

namespace {

// A case-insensitive substring test that answers as QStringMatcher does. An
// all-ASCII needle is compared with a scan of its own, folding A-Z only; a
// text with any other character (some of which fold to ASCII) goes to the
// matcher, as does a needle that is not all ASCII.
class NeedleMatcher
{
public:
    explicit NeedleMatcher(const QString &needle)
        : m_needle(needle), m_matcher(needle, Qt::CaseInsensitive)
    {
        m_ascii = true;
        m_folded.reserve(needle.size());
        for (const QChar c : needle) {
            if (c.unicode() >= 0x80) {
                m_ascii = false;
                break;
            }
            m_folded.append(char(fold(c.unicode())));
        }
    }

    bool contains(const QString &text) const
    {
        if (!m_ascii)
            return m_matcher.indexIn(text) != -1;
        const int length = m_folded.size();
        if (length == 0)
            return true;
        const ushort *const chars = text.utf16();
        const int size = text.size();
        const ushort first = uchar(m_folded.at(0));
        const char *const rest = m_folded.constData() + 1;
        for (int i = 0; i < size; ++i) {
            const ushort c = chars[i];
            if (c >= 0x80)
                return m_matcher.indexIn(text) != -1;
            if (fold(c) != first || i + length > size)
                continue;
            int j = 1;
            for (; j < length; ++j) {
                const ushort d = chars[i + j];
                if (d >= 0x80)
                    return m_matcher.indexIn(text) != -1;
                if (fold(d) != uchar(rest[j - 1]))
                    break;
            }
            if (j == length)
                return true;
        }
        return false;
    }

    // QString::startsWith(needle, sensitivity), for the ranking.
    bool startsWith(const QString &text, Qt::CaseSensitivity sensitivity) const
    {
        const int length = m_needle.size();
        if (!m_ascii || length == 0 || text.size() < length)
            return text.startsWith(m_needle, sensitivity);
        const ushort *const chars = text.utf16();
        if (sensitivity == Qt::CaseSensitive)
            return std::memcmp(chars, m_needle.utf16(), size_t(length) * sizeof(ushort)) == 0;
        for (int i = 0; i < length; ++i) {
            if (chars[i] >= 0x80)
                return text.startsWith(m_needle, sensitivity);
            if (fold(chars[i]) != uchar(m_folded.at(i)))
                return false;
        }
        return true;
    }

private:
    static ushort fold(ushort c) { return c >= 'A' && c <= 'Z' ? ushort(c + 32) : c; }

    QString m_needle;
    QStringMatcher m_matcher;
    QByteArray m_folded;
    bool m_ascii = true;
};

// Whether an absolute Unix path is already in the form QFileInfo makes
// absolute: no "//" and no "/." (which covers "/./" and "/../"). One pass,
// since this runs for every hit.
bool isPlainAbsolutePath(const QString &path)
{
    const QChar *c = path.constData();
    const QChar *const end = c + path.size();
    if (c == end || *c != QLatin1Char('/'))
        return false;
    for (++c; c != end; ++c) {
        if (c[-1] == QLatin1Char('/') && (*c == QLatin1Char('/') || *c == QLatin1Char('.')))
            return false;
    }
    return true;
}

// The absolute native form of a path. On Unix an absolute clean path is its
// own absolute native form, which saves a file-information object per hit.
QString userOutput(const QString &path)
{
    if (Utils::HostOsInfo::isAnyUnixHost() && isPlainAbsolutePath(path))
        return path;
    return Utils::FileName::fromFileInfo(QFileInfo(path)).toUserOutput();
}

// What a search compares each file with, and how it makes an entry of a hit.
// Read by every thread that matches a part of the list.
class FileMatcher
{
public:
    enum Rank { NoMatch, Good, Better };

    FileMatcher(ILocatorFilter *filter, const QString &needle, const QRegExp &wildcard,
                const QString &lineSuffix)
        : m_needle(needle), m_wildcard(wildcard), m_lineSuffix(lineSuffix),
          m_pathMode(needle.contains(QLatin1Char('/'))),
          m_wildcardMode(needle.contains(QLatin1Char('*')) || needle.contains(QLatin1Char('?'))),
          m_rankCase(ILocatorFilter::caseSensitivity(needle))
    {
        m_blank.filter = filter;
    }

    // A pattern of its own for each thread: QRegExp keeps its match state
    // in the object.
    QRegExp wildcard() const { return m_wildcardMode ? m_wildcard : QRegExp(); }

    Rank rank(const QString &path, const QString &name, QRegExp &wildcard) const
    {
        const QString &text = m_pathMode ? path : name;
        const bool matches = m_wildcardMode ? wildcard.exactMatch(text) : m_needle.contains(text);
        if (!matches)
            return NoMatch;
        return m_needle.startsWith(text, m_rankCase) ? Better : Good;
    }

    const LocatorFilterEntry &blank() const { return m_blank; }

    // Fills a blank entry in place, while the path is at hand.
    void fill(LocatorFilterEntry &entry, const QString &path, const QString &name) const
    {
        const QChar separator(QLatin1Char('/'));
        const QChar *const chars = path.constData();
        int nameStart = path.size();
        while (nameStart > 0 && chars[nameStart - 1] != separator)
            --nameStart;
        const int nameLength = path.size() - nameStart;
        // The iterator's name is usually the last component; sharing it saves a copy.
        const bool isLastComponent = name.size() == nameLength
                && std::memcmp(chars + nameStart, name.constData(),
                               size_t(nameLength) * sizeof(QChar)) == 0;
        entry.displayName = isLastComponent ? name : path.mid(nameStart);
        entry.internalData = m_lineSuffix.isEmpty() ? QVariant(path)
                                                    : QVariant(path + m_lineSuffix);
        entry.extraInfo = userOutput(path);
        entry.fileName = path;
    }

private:
    const NeedleMatcher m_needle;
    const QRegExp m_wildcard;
    const QString m_lineSuffix;
    const bool m_pathMode;
    const bool m_wildcardMode;
    const Qt::CaseSensitivity m_rankCase;
    LocatorFilterEntry m_blank;
};

// Where the hits of a search go: the ranked entries and, in list order, the
// paths and names that the next search may narrow to.
struct MatchResult
{
    QList<LocatorFilterEntry> entries;
    QStringList paths;
    QStringList names;
};

// A stretch of a plain list that one thread matches.
struct ListChunk
{
    struct Hit
    {
        int index;
        bool better;
    };

    int begin = 0;
    int end = 0;
    // Short of end when the search was cancelled during this stretch.
    int walkedTo = 0;
    std::vector<Hit> hits;
    int betterCount = 0;
    // Where the stretch's hits go in the merged lists.
    int betterOffset = 0;
    int goodOffset = 0;
    int baseOffset = 0;
    QRegExp wildcard;
};

// Big enough that a stretch costs far more than handing it to a thread.
const int chunkSize = 4096;

// Guards the runs of forEachChunk. A lock of its own per run would be
// unknown to the sanitizer in a helper thread that Qt's pool woke (Qt's locks
// are not instrumented); this one is constant-initialized before any run.
std::mutex runMutex;

// Lets go of the lists on a pool thread: the last reference to a few hundred
// thousand strings takes a while to drop. The lock orders our last use of
// them before that, which Qt's pool would hide from the sanitizer.
void releaseOnPool(QStringList first, QStringList second)
{
    if (first.isEmpty() && second.isEmpty())
        return;
    auto lists = new std::pair<QStringList, QStringList>(std::move(first), std::move(second));
    {
        const std::lock_guard<std::mutex> lock(runMutex);
    }
    QThreadPool::globalInstance()->start([lists] {
        {
            const std::lock_guard<std::mutex> lock(runMutex);
        }
        delete lists;
    });
}

// Runs function on every chunk, on the calling thread and on the pool
// threads that are free, so a search task waiting here never waits for a
// full pool.
template<typename Chunk, typename Function>
void forEachChunk(std::vector<Chunk> &chunks, const Function &function)
{
    struct Run
    {
        void work()
        {
            for (size_t i = next++; i < chunks->size(); i = next++)
                (*function)((*chunks)[i]);
        }

        std::vector<Chunk> *chunks;
        const Function *function;
        std::atomic<size_t> next{0};
        std::condition_variable helpersDone;
        int helpers = 0;
    };

    if (chunks.size() <= 1) {
        if (!chunks.empty())
            function(chunks.front());
        return;
    }
    Run run;
    run.chunks = &chunks;
    run.function = &function;
    QThreadPool *pool = QThreadPool::globalInstance();
    const size_t wanted = std::min(chunks.size() - 1, size_t(std::max(pool->maxThreadCount(), 0)));
    for (size_t i = 0; i < wanted; ++i) {
        {
            const std::lock_guard<std::mutex> lock(runMutex);
            ++run.helpers;
        }
        const bool started = pool->tryStart([&run] {
            {
                // Orders the set-up above before this thread's reads.
                const std::lock_guard<std::mutex> lock(runMutex);
            }
            run.work();
            const std::lock_guard<std::mutex> lock(runMutex);
            if (--run.helpers == 0)
                run.helpersDone.notify_all();
        });
        if (!started) {
            const std::lock_guard<std::mutex> lock(runMutex);
            --run.helpers;
            break;
        }
    }
    run.work();
    std::unique_lock<std::mutex> lock(runMutex);
    run.helpersDone.wait(lock, [&run] { return run.helpers == 0; });
}

// Gives each stretch the places of its hits in the merged lists, and drops
// those after the first one a cancellation cut short. False if there is one.
bool placeHits(std::vector<ListChunk> &chunks, int *hitCount)
{
    size_t used = 0;
    int betterCount = 0;
    bool complete = true;
    while (used < chunks.size() && complete) {
        const ListChunk &chunk = chunks[used++];
        betterCount += chunk.betterCount;
        complete = chunk.walkedTo == chunk.end;
    }
    chunks.resize(used);
    int betterOffset = 0;
    int goodOffset = betterCount;
    int baseOffset = 0;
    for (ListChunk &chunk : chunks) {
        chunk.betterOffset = betterOffset;
        chunk.goodOffset = goodOffset;
        chunk.baseOffset = baseOffset;
        betterOffset += chunk.betterCount;
        goodOffset += int(chunk.hits.size()) - chunk.betterCount;
        baseOffset += int(chunk.hits.size());
    }
    *hitCount = baseOffset;
    return complete;
}

// Matches a plain list in parallel stretches and merges them as one walk
// would rank them: the better hits, then the good ones, each in list order.
// False when cancelled; the entries are then those of the list up to where
// the first unfinished stretch stopped, as a walk stopped there gives.
bool matchList(const QStringList &paths, const QStringList &names, const FileMatcher &matcher,
               const QFutureInterfaceBase &future, MatchResult *result)
{
    std::vector<ListChunk> chunks((paths.size() + chunkSize - 1) / chunkSize);
    for (size_t c = 0; c < chunks.size(); ++c) {
        ListChunk &chunk = chunks[c];
        chunk.begin = int(c) * chunkSize;
        chunk.end = std::min(chunk.begin + chunkSize, int(paths.size()));
        chunk.wildcard = matcher.wildcard();
    }
    forEachChunk(chunks, [&](ListChunk &chunk) {
        for (int i = chunk.begin; i < chunk.end; ++i) {
            if (future.isCanceled()) {
                chunk.walkedTo = i;
                return;
            }
            const FileMatcher::Rank rank = matcher.rank(paths.at(i), names.at(i), chunk.wildcard);
            if (rank == FileMatcher::NoMatch)
                continue;
            chunk.hits.push_back({i, rank == FileMatcher::Better});
            if (rank == FileMatcher::Better)
                ++chunk.betterCount;
        }
        chunk.walkedTo = chunk.end;
    });

    int hitCount = 0;
    const bool complete = placeHits(chunks, &hitCount);
    // Blank entries first, filled in place by the threads. A list allocates
    // each entry as it is appended, in one thread; their blocks are made on
    // the pool threads beforehand.
    std::vector<void *> blocks(size_t(hitCount), nullptr);
    forEachChunk(chunks, [&](ListChunk &chunk) {
        const auto first = blocks.begin() + chunk.baseOffset;
        for (auto block = first, end = first + chunk.hits.size(); block != end; ++block)
            *block = ::operator new(sizeof(LocatorFilterEntry));
    });
    // The entries and the two lists of the narrowing base are built side by side.
    std::vector<std::function<void()>> lists;
    lists.emplace_back([&] {
        // The blocks are cold: each is asked for a few entries ahead of its
        // copy. Moving the vector into the storage keeps its buffer.
        void *const *const blockAt = blocks.data();
        const LocatorFilterEntry::Storage storage(std::move(blocks));
        result->entries.reserve(hitCount);
        for (int i = 0; i < hitCount; ++i) {
            if (i + 8 < hitCount)
                __builtin_prefetch(blockAt[i + 8], 1);
            result->entries.append(matcher.blank());
        }
    });
    // A cancelled search leaves no narrowing base.
    if (complete) {
        for (QStringList *base : {&result->paths, &result->names}) {
            lists.emplace_back([base, hitCount] {
                base->reserve(hitCount);
                for (int i = 0; i < hitCount; ++i)
                    base->append(QString());
            });
        }
    }
    forEachChunk(lists, [](const std::function<void()> &build) { build(); });
    const auto entryAt = result->entries.begin();
    const auto pathAt = result->paths.begin();
    const auto nameAt = result->names.begin();
    forEachChunk(chunks, [&](ListChunk &chunk) {
        int better = chunk.betterOffset;
        int good = chunk.goodOffset;
        int base = chunk.baseOffset;
        for (const ListChunk::Hit &hit : chunk.hits) {
            const QString &path = paths.at(hit.index);
            const QString &name = names.at(hit.index);
            matcher.fill(entryAt[hit.better ? better++ : good++], path, name);
            if (complete) {
                pathAt[base] = path;
                nameAt[base] = name;
                ++base;
            }
        }
    });
    return complete;
}

// Walks any other iterator through its virtual calls, in one thread.
bool walkIterator(BaseFileFilter::Iterator *iterator, const FileMatcher &matcher,
                  const QFutureInterfaceBase &future, MatchResult *result)
{
    QRegExp wildcard = matcher.wildcard();
    QList<LocatorFilterEntry> betterEntries;
    QList<LocatorFilterEntry> goodEntries;
    bool complete = true;
    iterator->toFront();
    while (iterator->hasNext()) {
        if (future.isCanceled()) {
            complete = false;
            break;
        }
        iterator->next();
        const QString path = iterator->filePath();
        const QString name = iterator->fileName();
        const FileMatcher::Rank rank = matcher.rank(path, name, wildcard);
        if (rank == FileMatcher::NoMatch)
            continue;
        QList<LocatorFilterEntry> &entries = rank == FileMatcher::Better ? betterEntries
                                                                         : goodEntries;
        entries.append(matcher.blank());
        matcher.fill(entries.last(), path, name);
        result->paths.append(path);
        result->names.append(name);
    }
    result->entries.swap(betterEntries);
    if (result->entries.isEmpty()) {
        result->entries.swap(goodEntries);
        return complete;
    }
    // Moving, unlike appending the list, copies no entry.
    result->entries.reserve(result->entries.size() + goodEntries.size());
    for (LocatorFilterEntry &entry : goodEntries) {
        result->entries.append(matcher.blank());
        result->entries.last() = std::move(entry);
    }
    return complete;
}

} // namespace

BaseFileFilter::Iterator::~Iterator() = default;

BaseFileFilter::ListIterator::ListIterator(const QStringList &filePaths)
    : m_filePaths(filePaths)
{
    m_fileNames.reserve(filePaths.size());
    for (const QString &path : filePaths)
        m_fileNames.append(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
    toFront();
}

BaseFileFilter::ListIterator::ListIterator(const QStringList &filePaths,
                                           const QStringList &fileNames)
    : m_filePaths(filePaths), m_fileNames(fileNames)
{
    toFront();
}

void BaseFileFilter::ListIterator::toFront()
{
    // One before the first element, as Java-style iterators start.
    m_pathPosition = m_filePaths.constBegin() - 1;
    m_namePosition = m_fileNames.constBegin() - 1;
}

bool BaseFileFilter::ListIterator::hasNext() const
{
    ORB_ASSERT(m_pathPosition != m_filePaths.constEnd(), return false);
    return m_pathPosition + 1 != m_filePaths.constEnd();
}

QString BaseFileFilter::ListIterator::next()
{
    ORB_ASSERT(m_pathPosition != m_filePaths.constEnd(), return QString());
    ORB_ASSERT(m_namePosition != m_fileNames.constEnd(), return QString());
    ++m_pathPosition;
    ++m_namePosition;
    ORB_ASSERT(m_pathPosition != m_filePaths.constEnd(), return QString());
    ORB_ASSERT(m_namePosition != m_fileNames.constEnd(), return QString());
    return *m_pathPosition;
}

QString BaseFileFilter::ListIterator::filePath() const
{
    ORB_ASSERT(m_pathPosition != m_filePaths.constEnd(), return QString());
    return *m_pathPosition;
}

QString BaseFileFilter::ListIterator::fileName() const
{
    ORB_ASSERT(m_namePosition != m_fileNames.constEnd(), return QString());
    return *m_namePosition;
}

BaseFileFilter::BaseFileFilter()
    : d(new Internal::BaseFileFilterPrivate)
{
    d->m_primary.forceFullSearch = true;
    setFileIterator(new ListIterator(QStringList()));
}

BaseFileFilter::~BaseFileFilter()
{
    delete d;
}

void BaseFileFilter::prepareSearch(const QString &entry)
{
    Q_UNUSED(entry)
    // The last search's hits may hold the last references to the names of a
    // list that was replaced since: freeing them would hold up this keystroke.
    QStringList previousPaths = std::move(d->m_current.matchedPaths);
    QStringList previousNames = std::move(d->m_current.matchedNames);
    d->m_current = d->m_primary;
    releaseOnPool(std::move(previousPaths), std::move(previousNames));
    d->m_primary.forceFullSearch = false;
}

QList<LocatorFilterEntry> BaseFileFilter::matchesFor(QFutureInterface<LocatorFilterEntry> &future,
                                                     const QString &origEntry)
{
    QString needle = trimWildcards(QDir::fromNativeSeparators(origEntry));
    const QString lineNoSuffix = EditorManager::splitLineAndColumnNumber(&needle);
    const QRegExp regexp(QLatin1Char('*') + needle + QLatin1Char('*'), Qt::CaseInsensitive,
                         QRegExp::Wildcard);
    // Also prepares the pattern, so that the threads' copies only read it.
    if (!regexp.isValid()) {
        d->m_current.clear();
        return {};
    }
    const QChar pathSeparator(QLatin1Char('/'));
    const bool hasPathSeparator = needle.contains(pathSeparator);
    const bool containsPreviousEntry = !d->m_current.lastSearchText.isEmpty()
            && needle.contains(d->m_current.lastSearchText);
    const bool pathSeparatorAdded = !d->m_current.lastSearchText.contains(pathSeparator)
            && hasPathSeparator;
    const bool searchInPreviousResults = !d->m_current.forceFullSearch && containsPreviousEntry
            && !pathSeparatorAdded;
    if (searchInPreviousResults) {
        d->m_current.iterator.reset(new ListIterator(d->m_current.matchedPaths,
                                                     d->m_current.matchedNames));
    }

    ORB_ASSERT(d->m_current.iterator.data(), return {});
    d->m_current.matchedPaths.clear();
    d->m_current.matchedNames.clear();
    d->m_current.lastSearchText = needle;

    const FileMatcher matcher(this, needle, regexp, lineNoSuffix);
    Iterator *iterator = d->m_current.iterator.data();
    MatchResult result;
    const ListIterator *list = Internal::BaseFileFilterPrivate::plainList(iterator);
    const bool complete = list ? matchList(Internal::BaseFileFilterPrivate::paths(list),
                                           Internal::BaseFileFilterPrivate::names(list),
                                           matcher, future, &result)
                               : walkIterator(iterator, matcher, future, &result);
    if (!complete) {
        // The primary snapshot keeps the last complete search to narrow from.
        d->m_current.clear();
        return result.entries;
    }
    d->m_current.matchedPaths.swap(result.paths);
    d->m_current.matchedNames.swap(result.names);
    d->m_current.iterator.clear();
    QTimer::singleShot(0, this, &BaseFileFilter::updatePreviousResultData);
    return result.entries;
}

void BaseFileFilter::accept(LocatorFilterEntry selection) const
{
    EditorManager::openEditor(selection.internalData.toString(), Id(),
                              EditorManager::ParseLineAndColumn);
}

void BaseFileFilter::setFileIterator(BaseFileFilter::Iterator *iterator)
{
    d->m_primary.clear();
    d->m_primary.forceFullSearch = true;
    d->m_primary.iterator.reset(iterator);
}

QSharedPointer<BaseFileFilter::Iterator> BaseFileFilter::fileIterator()
{
    return d->m_primary.iterator;
}

void BaseFileFilter::updatePreviousResultData()
{
    if (d->m_primary.forceFullSearch)
        return;
    d->m_primary.lastSearchText = d->m_current.lastSearchText;
    QStringList previousPaths = d->m_current.matchedPaths;
    QStringList previousNames = d->m_current.matchedNames;
    d->m_primary.matchedPaths.swap(previousPaths);
    d->m_primary.matchedNames.swap(previousNames);
    releaseOnPool(std::move(previousPaths), std::move(previousNames));
}

} // namespace Core

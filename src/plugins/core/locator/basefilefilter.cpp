#include "basefilefilter.h"

#include <core/editormanager/editormanager.h>

#include <utils/fileutils.h>
#include <utils/hostosinfo.h>
#include <utils/orbassert.h>

#include <QDir>
#include <QFileInfo>
#include <QRegExp>
#include <QStringMatcher>
#include <QTimer>

#include <cstring>
#include <typeinfo>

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

    // Calls match(path, name) for each file in order; false when the search
    // was cancelled. A plain list is read in place, without the copies that
    // the virtual calls return, leaving it where those calls would.
    template<typename Match>
    static bool walk(BaseFileFilter::Iterator *iterator, const QFutureInterfaceBase &future,
                     const Match &match)
    {
        iterator->toFront();
        if (typeid(*iterator) == typeid(BaseFileFilter::ListIterator)) {
            auto list = static_cast<BaseFileFilter::ListIterator *>(iterator);
            if (list->m_filePaths.size() == list->m_fileNames.size()) {
                while (list->m_pathPosition + 1 != list->m_filePaths.constEnd()) {
                    if (future.isCanceled())
                        return false;
                    match(*++list->m_pathPosition, *++list->m_namePosition);
                }
                return true;
            }
        }
        while (iterator->hasNext()) {
            if (future.isCanceled())
                return false;
            iterator->next();
            match(iterator->filePath(), iterator->fileName());
        }
        return true;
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
    d->m_current = d->m_primary;
    d->m_primary.forceFullSearch = false;
}

QList<LocatorFilterEntry> BaseFileFilter::matchesFor(QFutureInterface<LocatorFilterEntry> &future,
                                                     const QString &origEntry)
{
    QString needle = trimWildcards(QDir::fromNativeSeparators(origEntry));
    const QString lineNoSuffix = EditorManager::splitLineAndColumnNumber(&needle);
    const NeedleMatcher matcher(needle);
    const QRegExp regexp(QLatin1Char('*') + needle + QLatin1Char('*'), Qt::CaseInsensitive,
                         QRegExp::Wildcard);
    if (!regexp.isValid()) {
        d->m_current.clear();
        return {};
    }
    const QChar pathSeparator(QLatin1Char('/'));
    const bool hasPathSeparator = needle.contains(pathSeparator);
    const bool hasWildcard = needle.contains(QLatin1Char('*')) || needle.contains(QLatin1Char('?'));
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
    const Qt::CaseSensitivity caseSensitivityForPrefix = caseSensitivity(needle);

    QList<LocatorFilterEntry> betterEntries;
    QList<LocatorFilterEntry> goodEntries;
    LocatorFilterEntry blank;
    blank.filter = this;
    const auto matchFile = [&](const QString &path, const QString &name) {
        const QString &matchText = hasPathSeparator ? path : name;
        const bool matches = hasWildcard ? regexp.exactMatch(matchText)
                                         : matcher.contains(matchText);
        if (!matches)
            return;
        QList<LocatorFilterEntry> &entries = matcher.startsWith(matchText, caseSensitivityForPrefix)
                ? betterEntries : goodEntries;
        // Filled in place, while the path is at hand: a finished entry would
        // be copied once more.
        entries.append(blank);
        LocatorFilterEntry &entry = entries.last();
        const QChar *const chars = path.constData();
        int nameStart = path.size();
        while (nameStart > 0 && chars[nameStart - 1] != pathSeparator)
            --nameStart;
        const int nameLength = path.size() - nameStart;
        // The iterator's name is usually the last component; sharing it saves a copy.
        const bool isLastComponent = name.size() == nameLength
                && std::memcmp(chars + nameStart, name.constData(),
                               size_t(nameLength) * sizeof(QChar)) == 0;
        entry.displayName = isLastComponent ? name : path.mid(nameStart);
        entry.internalData = lineNoSuffix.isEmpty() ? QVariant(path)
                                                    : QVariant(path + lineNoSuffix);
        entry.extraInfo = userOutput(path);
        entry.fileName = path;
        d->m_current.matchedPaths.append(path);
        d->m_current.matchedNames.append(name);
    };
    const bool canceled = !Internal::BaseFileFilterPrivate::walk(d->m_current.iterator.data(),
                                                                 future, matchFile);
    QList<LocatorFilterEntry> entries;
    if (betterEntries.isEmpty()) {
        entries.swap(goodEntries);
    } else {
        entries.swap(betterEntries);
        // Moving, unlike appending the list, copies no entry.
        entries.reserve(entries.size() + goodEntries.size());
        for (LocatorFilterEntry &entry : goodEntries) {
            entries.append(blank);
            entries.last() = std::move(entry);
        }
    }

    if (canceled) {
        // The primary snapshot keeps the last complete search to narrow from.
        d->m_current.clear();
    } else {
        d->m_current.iterator.clear();
        QTimer::singleShot(0, this, &BaseFileFilter::updatePreviousResultData);
    }
    return entries;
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
    d->m_primary.matchedPaths = d->m_current.matchedPaths;
    d->m_primary.matchedNames = d->m_current.matchedNames;
}

} // namespace Core

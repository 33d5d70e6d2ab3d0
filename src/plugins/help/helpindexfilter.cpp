/*
 * Turns typed text into a list of help keywords, and a chosen keyword into links. prepareSearch()
 * has to run before matchesFor(), since it fills the list of files that a search reads. A search
 * either queries those files or narrows the previous result, and a completed search replaces that
 * result. Changes to the documentation just set a flag under the mutex, which makes the next
 * search read the files again.
 */
#include "helpindexfilter.h"

#include "keywordmatcher.h"
#include "qhelpdbreader.h"

#include <core/helpmanager.h>
#include <utils/imagecache.h>
#include <utils/sqlitedatabase.h>
#include <utils/sqlitestatement.h>

#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <limits>

using namespace Core;

namespace Help::Internal {

HelpIndexFilter::HelpIndexFilter()
{
    setId("HelpIndexFilter");
    setDisplayName(tr("Help Index"));
    setIncludedByDefault(false);
    setShortcutString(QString(QLatin1Char('?')));

    m_icon = Utils::ImageCache::icon(QLatin1String(":/help/images/bookmark.png"));
    HelpManager *manager = HelpManager::instance();
    // Each of these signals can mean other files or other contents, so the cached keywords no
    // longer count.
    connect(manager, &HelpManager::setupFinished, this, &HelpIndexFilter::invalidateCache);
    connect(manager, &HelpManager::documentationChanged, this, &HelpIndexFilter::invalidateCache);
    connect(manager, &HelpManager::collectionFileChanged, this, &HelpIndexFilter::invalidateCache);
}

void HelpIndexFilter::prepareSearch(const QString &entry)
{
    Q_UNUSED(entry)
    m_helpDatabases.clear();
    const QStringList nameSpaces = HelpManager::registeredNamespaces();
    for (const QString &nameSpace : nameSpaces)
        m_helpDatabases.append(HelpManager::fileFromNamespace(nameSpace));
}

QSet<QString> HelpIndexFilter::readHelpFiles(const QString &term, int limit)
{
    // A blocking call into our own thread would wait for itself.
    const Qt::ConnectionType type = QThread::currentThread() == thread()
            ? Qt::DirectConnection : Qt::BlockingQueuedConnection;
    // A set, because several files may hold the same keyword. The limit applies to each file:
    // three files at 200 can give up to 600 keywords. When called from a worker thread, this
    // object's thread must be running its event loop, or the blocking call does not return.
    QSet<QString> keywords;
    for (const QString &path : qAsConst(m_helpDatabases)) {
        QSet<QString> found;
        QMetaObject::invokeMethod(this, "searchMatches", type,
                                  Q_RETURN_ARG(QSet<QString>, found),
                                  Q_ARG(QString, path), Q_ARG(QString, term), Q_ARG(int, limit));
        keywords.unite(found);
    }
    return keywords;
}

QList<LocatorFilterEntry> HelpIndexFilter::matchesFor(QFutureInterface<LocatorFilterEntry> &future,
                                                      const QString &entry)
{
    bool forceUpdate;
    {
        // Locked for the copy alone. The search makes blocking calls into this object's thread,
        // where invalidateCache() takes the same mutex; holding it through them could leave both
        // threads waiting.
        QMutexLocker locker(&m_mutex);
        forceUpdate = m_needsUpdate;
    }

    // A cached text under two characters came from a limited read.
    const bool readFiles = forceUpdate || m_searchTermCache.size() < 2
            || !entry.contains(m_searchTermCache);
    const int limit = entry.size() < 2 ? 200 : std::numeric_limits<int>::max();
    const KeywordMatcher matcher(entry, QString(), caseSensitivity(entry));
    QStringList prefixed;
    QStringList contained;
    bool canceled = false;
    const auto scan = [&](const auto &candidates) {
        for (const QString &keyword : candidates) {
            if (future.isCanceled()) {
                canceled = true;
                return;
            }
            // For "list", "listWidget" has position 0 and goes first, "checklist" has position 5
            // and goes after; a negative position drops the keyword.
            const int position = matcher.indexIn(keyword);
            if (position == 0)
                prefixed.append(keyword);
            else if (position > 0)
                contained.append(keyword);
        }
    };
    // After a completed search for "str", typing "string" narrows the cached keywords. Going back
    // to "st" reads the files, because the cache lacks keywords that contain "st" but not "str".
    if (readFiles)
        scan(readHelpFiles(entry, limit));
    else
        scan(m_keywordCache);

    std::sort(prefixed.begin(), prefixed.end());
    const QStringList ordered = prefixed + contained;

    // A cut-short scan holds only part of what contains the text: keeping it as
    // the cache would hide keywords from later searches. Leaving the flag set
    // lets the next search read the files again when they changed.
    if (!canceled) {
        if (forceUpdate) {
            QMutexLocker locker(&m_mutex);
            m_needsUpdate = false;
        }
        // These two belong together: the cached text says which searches the cached keywords can
        // answer.
        m_keywordCache = ordered;
        m_searchTermCache = entry;
    }

    QList<LocatorFilterEntry> entries;
    entries.reserve(ordered.size());
    for (const QString &keyword : ordered)
        entries.append(LocatorFilterEntry(this, keyword, QVariant(), m_icon));
    return entries;
}

void HelpIndexFilter::accept(LocatorFilterEntry selection) const
{
    // The entry carries no link, so the keyword is looked up again. Exactly one link is opened
    // directly; none or several go out together with the keyword.
    const QString &key = selection.displayName;
    const QMultiMap<QString, QUrl> links = HelpManager::linksForKeyword(key);
    if (links.size() == 1)
        emit linkActivated(links.first());
    else
        emit linksActivated(links, key);
}

void HelpIndexFilter::refresh(QFutureInterface<void> &future)
{
    Q_UNUSED(future)
    invalidateCache();
}

QSet<QString> HelpIndexFilter::searchMatches(const QString &databaseFilePath,
                                             const QString &term, int limit)
{
    QSet<QString> keywords;
    Utils::SqliteDatabase db;
    // The locator has no place for the reason; such a file just gives no keywords.
    if (!QHelpDBReader::openHelpFile(&db, databaseFilePath, nullptr))
        return keywords;
    // LIKE ignores ASCII case only and reads % and _ as wildcards; the search
    // keeps only what really contains the term.
    Utils::SqliteStatement query(db, "SELECT DISTINCT Name FROM IndexTable "
                                     "WHERE Name LIKE ? LIMIT ?");
    // For "str" the pattern is "%str%". The term is bound, not pasted into the statement, so a
    // quote in it stays an ordinary character.
    query.bindText(0, QLatin1Char('%') + term + QLatin1Char('%'));
    query.bindInt(1, limit);
    while (query.stepRow()) {
        const QString keyword = query.columnText(0);
        if (!keyword.isEmpty())
            keywords.insert(keyword);
    }
    return keywords;
}

void HelpIndexFilter::invalidateCache()
{
    QMutexLocker locker(&m_mutex);
    // The cached keywords themselves stay in place until a search that runs to its end replaces
    // them.
    m_needsUpdate = true;
}

} // namespace Help::Internal

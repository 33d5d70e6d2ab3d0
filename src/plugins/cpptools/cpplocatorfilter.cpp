#include "cpplocatorfilter.h"

#include "cpplocatordata.h"

#include <core/editormanager/editormanager.h>

#include <algorithm>

namespace CppTools {
namespace Internal {

CppLocatorSearchText::CppLocatorSearchText(const QString &text)
    : m_entry(Core::ILocatorFilter::trimWildcards(text))
    , m_matcher(m_entry, Qt::CaseInsensitive)
    , m_regexp(QLatin1Char('*') + m_entry + QLatin1Char('*'), Qt::CaseInsensitive,
               QRegExp::Wildcard)
    , m_hasWildcard(m_entry.contains(QLatin1Char('*')) || m_entry.contains(QLatin1Char('?')))
    , m_prefixCase(Core::ILocatorFilter::caseSensitivity(m_entry))
{
    // A character set makes the runs' order uncertain: the pattern alone decides.
    if (m_hasWildcard && !m_entry.contains(QLatin1Char('['))) {
        const QStringList runs = m_entry.split(QRegExp(QStringLiteral("[*?]")),
                                               Qt::SkipEmptyParts);
        for (const QString &run : runs)
            m_runs.append(QStringMatcher(run, Qt::CaseInsensitive));
    }
}

bool CppLocatorSearchText::matches(const QString &candidate) const
{
    if (!m_hasWildcard)
        return m_matcher.indexIn(candidate) != -1;
    int from = 0;
    for (const QStringMatcher &run : m_runs) {
        const int at = run.indexIn(candidate, from);
        if (at == -1)
            return false;
        from = at + run.pattern().size();
    }
    return m_regexp.exactMatch(candidate);
}

void appendEntry(QList<Core::LocatorFilterEntry> &entries, Core::LocatorFilterEntry &&entry)
{
    entries.append(Core::LocatorFilterEntry());
    entries.last() = std::move(entry);
}

QList<Core::LocatorFilterEntry> joinedEntries(QList<Core::LocatorFilterEntry> &&better,
                                              QList<Core::LocatorFilterEntry> &&good)
{
    if (better.isEmpty())
        return std::move(good);
    better.reserve(better.size() + good.size());
    for (Core::LocatorFilterEntry &entry : good)
        appendEntry(better, std::move(entry));
    return std::move(better);
}

bool CppLocatorSearchText::isBetterHit(const QString &candidate) const
{
    return candidate.startsWith(m_entry, m_prefixCase);
}

CppLocatorFilter::CppLocatorFilter(CppLocatorData *locatorData)
    : m_data(locatorData)
{
    setId("Classes and Methods");
    setDisplayName(tr("C++ Classes, Enums and Functions"));
    setShortcutString(QString(QLatin1Char(':')));
    setIncludedByDefault(false);
}

CppLocatorFilter::~CppLocatorFilter() = default;

Core::LocatorFilterEntry CppLocatorFilter::filterEntryFromIndexItem(IndexItem::Ptr info)
{
    const QVariant id = QVariant::fromValue(info);
    Core::LocatorFilterEntry filterEntry(this, info->scopedSymbolName(), id, info->icon());
    if (info->type() == IndexItem::Class || info->type() == IndexItem::Enum)
        filterEntry.extraInfo = info->shortNativeFilePath();
    else
        filterEntry.extraInfo = info->symbolType();
    return filterEntry;
}

void CppLocatorFilter::refresh(QFutureInterface<void> &future)
{
    Q_UNUSED(future)
}

static void sortByDisplayName(QList<Core::LocatorFilterEntry> &entries)
{
    // A long list stays in walk order, so a short common text stays quick.
    if (entries.size() >= 1000)
        return;
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Core::LocatorFilterEntry &a, const Core::LocatorFilterEntry &b) {
                         return a.displayName < b.displayName;
                     });
}

QList<Core::LocatorFilterEntry> CppLocatorFilter::matchesFor(
        QFutureInterface<Core::LocatorFilterEntry> &future, const QString &entry)
{
    const CppLocatorSearchText searchText(entry);
    if (!searchText.isValid() || !m_data)
        return {};
    const bool hasColonColon = searchText.text().contains(QLatin1String("::"));
    const IndexItem::ItemType wanted = matchTypes();

    QList<Core::LocatorFilterEntry> goodEntries;
    QList<Core::LocatorFilterEntry> betterEntries;
    const auto collect = [&](const QString &matchString, const IndexItem::Ptr &info) {
        if (searchText.matches(matchString)) {
            appendEntry(searchText.isBetterHit(matchString) ? betterEntries : goodEntries,
                        filterEntryFromIndexItem(info));
        }
    };
    m_data->filterAllFiles([&](const IndexItem::Ptr &info) {
        if (future.isCanceled())
            return IndexItem::Break;
        const IndexItem::ItemType type = info->type();
        if (type & wanted) {
            // The bare name is read in place, not copied.
            if (hasColonColon)
                collect(info->scopedSymbolName(), info);
            else
                collect(info->symbolName(), info);
        }
        return type == IndexItem::Enum ? IndexItem::Continue : IndexItem::Recurse;
    });

    sortByDisplayName(goodEntries);
    sortByDisplayName(betterEntries);
    return joinedEntries(std::move(betterEntries), std::move(goodEntries));
}

void openIndexItemOfEntry(const Core::LocatorFilterEntry &selection)
{
    const IndexItem::Ptr info = qvariant_cast<IndexItem::Ptr>(selection.internalData);
    if (!info)
        return;
    Core::EditorManager::openEditorAt(info->fileName(), info->line(), info->column());
}

void CppLocatorFilter::accept(Core::LocatorFilterEntry selection) const
{
    openIndexItemOfEntry(selection);
}

} // namespace Internal
} // namespace CppTools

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
}

bool CppLocatorSearchText::matches(const QString &candidate) const
{
    if (m_hasWildcard)
        return m_regexp.exactMatch(candidate);
    return m_matcher.indexIn(candidate) != -1;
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
    m_data->filterAllFiles([&](const IndexItem::Ptr &info) {
        if (future.isCanceled())
            return IndexItem::Break;
        const IndexItem::ItemType type = info->type();
        if (type & wanted) {
            const QString matchString = hasColonColon ? info->scopedSymbolName()
                                                      : info->symbolName();
            if (searchText.matches(matchString)) {
                const Core::LocatorFilterEntry filterEntry = filterEntryFromIndexItem(info);
                if (searchText.isBetterHit(matchString))
                    betterEntries.append(filterEntry);
                else
                    goodEntries.append(filterEntry);
            }
        }
        return type == IndexItem::Enum ? IndexItem::Continue : IndexItem::Recurse;
    });

    sortByDisplayName(goodEntries);
    sortByDisplayName(betterEntries);
    betterEntries += goodEntries;
    return betterEntries;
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

#include "cpplocatorfilter.h"

#include "cpplocatordata.h"

#include <core/editormanager/editormanager.h>

#include <utils/orderedmapreduce.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <functional>
#include <memory>
#include <vector>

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

const QString &ThreadTexts::operator()(const QString &shared)
{
    if (shared.isEmpty())
        return shared;
    const QChar *const key = shared.constData();
    Slot &slot = m_slots[(quintptr(key) / sizeof(void *)) % m_slots.size()];
    if (slot.key != key) {
        slot.key = key;
        slot.seen = false;
        slot.copy.clear();
    }
    if (!slot.seen) {
        slot.seen = true;
        return shared;
    }
    if (slot.copy.isNull())
        slot.copy = QString(shared.constData(), shared.size());
    return slot.copy;
}

void CppLocatorFilter::filterEntryFromIndexItem(const IndexItem::Ptr &info,
                                                Core::LocatorFilterEntry &entry,
                                                ThreadTexts &texts) const
{
    entry.displayName = info->symbolScope().isEmpty() ? texts(info->symbolName())
                                                      : info->scopedSymbolName();
    if (info->type() == IndexItem::Class || info->type() == IndexItem::Enum)
        entry.extraInfo = info->shortNativeFilePath();
    else
        entry.extraInfo = texts(info->symbolType());
}

void CppLocatorFilter::refresh(QFutureInterface<void> &future)
{
    Q_UNUSED(future)
}

namespace {

// QVariant::fromValue(item), stored as Qt stores a type too big for the
// variant itself: a shared header, then the value. Qt would look the type
// up under a lock that every thread making entries shares.
QVariant itemData(const IndexItem::Ptr &item)
{
    static const int typeId = qMetaTypeId<IndexItem::Ptr>();
    struct Block
    {
        QVariant::PrivateShared shared;
        IndexItem::Ptr value;
    };
    static_assert(sizeof(IndexItem::Ptr) > sizeof(QVariant::Private::Data),
                  "Qt keeps a value this small in the variant itself");
    void *const memory = ::operator new(sizeof(Block));
    auto block = static_cast<Block *>(memory);
    new (&block->value) IndexItem::Ptr(item);
    QVariant data;
    QVariant::Private &d = data.data_ptr();
    d.data.shared = new (&block->shared) QVariant::PrivateShared(&block->value);
    d.type = uint(typeId);
    d.is_shared = true;
    d.is_null = false;
    return data;
}

// The hits of one run of the walk. Each has a block for its entry, made on
// the run's thread, and the run's number of its icon.
struct RunHits
{
    struct Hit
    {
        const IndexItem::Ptr *item;
        void *block;
        int icon;
    };

    int iconOf(const QIcon &icon)
    {
        const qint64 key = icon.cacheKey();
        for (int i = 0, size = int(iconKeys.size()); i < size; ++i) {
            if (iconKeys[size_t(i)] == key)
                return i;
        }
        iconKeys.push_back(key);
        icons.push_back(&icon);
        return int(icons.size()) - 1;
    }

    std::vector<Hit> better;
    std::vector<Hit> good;
    std::vector<qint64> iconKeys;
    std::vector<const QIcon *> icons;
    bool cutShort = false;
    // Where the run's entries go in the result.
    int betterOffset = 0;
    int goodOffset = 0;
};

void freeBlocks(const std::vector<RunHits::Hit> &hits)
{
    for (const RunHits::Hit &hit : hits)
        ::operator delete(hit.block);
}

// A long list stays in walk order, so a short common text stays quick.
void sortByDisplayName(QList<Core::LocatorFilterEntry>::iterator begin,
                       QList<Core::LocatorFilterEntry>::iterator end)
{
    if (end - begin >= 1000)
        return;
    std::stable_sort(begin, end,
                     [](const Core::LocatorFilterEntry &a, const Core::LocatorFilterEntry &b) {
                         return a.displayName < b.displayName;
                     });
}

} // namespace

QList<Core::LocatorFilterEntry> CppLocatorFilter::matchesFor(
        QFutureInterface<Core::LocatorFilterEntry> &future, const QString &entry)
{
    const CppLocatorSearchText searchText(entry);
    if (!searchText.isValid() || !m_data)
        return {};
    const bool hasColonColon = searchText.text().contains(QLatin1String("::"));
    const IndexItem::ItemType wanted = matchTypes();

    // Each run matches with a search text of its own: the pattern keeps its
    // match state in the object.
    std::vector<RunHits> runs;
    std::vector<std::unique_ptr<CppLocatorSearchText>> texts;
    const QVector<IndexItem::Ptr> trees = m_data->filterAllFilesInParallel(
        [&](int runCount) {
            runs.resize(size_t(runCount));
            texts.resize(size_t(runCount));
        },
        [&](int run, const IndexItem::Ptr &info) {
            RunHits &hits = runs[size_t(run)];
            if (future.isCanceled()) {
                hits.cutShort = true;
                return IndexItem::Break;
            }
            const IndexItem::ItemType type = info->type();
            if (type & wanted) {
                std::unique_ptr<CppLocatorSearchText> &text = texts[size_t(run)];
                if (!text)
                    text = std::make_unique<CppLocatorSearchText>(searchText);
                // The bare name is read in place, not copied.
                const QString scopedName = hasColonColon ? info->scopedSymbolName() : QString();
                const QString &matchString = hasColonColon ? scopedName : info->symbolName();
                if (text->matches(matchString)) {
                    (text->isBetterHit(matchString) ? hits.better : hits.good)
                            .push_back({&info, ::operator new(sizeof(Core::LocatorFilterEntry)),
                                        hits.iconOf(info->icon())});
                }
            }
            return type == IndexItem::Enum ? IndexItem::Continue : IndexItem::Recurse;
        });

    // A cancelled search gives what a single walk stopped at the first cut
    // gives: the runs after it are dropped.
    size_t used = 0;
    while (used < runs.size() && !runs[used++].cutShort) {
    }
    for (size_t i = used; i < runs.size(); ++i) {
        freeBlocks(runs[i].better);
        freeBlocks(runs[i].good);
    }
    runs.resize(used);

    // The better hits, then the good ones, each in walk order.
    int betterCount = 0;
    int count = 0;
    for (RunHits &hits : runs) {
        hits.betterOffset = betterCount;
        betterCount += int(hits.better.size());
        count += int(hits.better.size() + hits.good.size());
    }
    int goodOffset = betterCount;
    for (RunHits &hits : runs) {
        hits.goodOffset = goodOffset;
        goodOffset += int(hits.good.size());
    }

    // This thread alone may grow the list: it appends blank entries that
    // already hold their filter and icon, the shared icon's count being
    // this thread's alone; the runs' threads fill in the rest in place.
    std::vector<Core::LocatorFilterEntry> blanks;
    std::vector<std::vector<int>> blankOfIcon(runs.size());
    std::vector<qint64> blankKeys;
    std::vector<void *> blocks;
    blocks.reserve(size_t(count));
    for (size_t r = 0; r < runs.size(); ++r) {
        const RunHits &hits = runs[r];
        for (size_t i = 0; i < hits.icons.size(); ++i) {
            const auto known = std::find(blankKeys.begin(), blankKeys.end(), hits.iconKeys[i]);
            blankOfIcon[r].push_back(int(known - blankKeys.begin()));
            if (known == blankKeys.end()) {
                blankKeys.push_back(hits.iconKeys[i]);
                Core::LocatorFilterEntry blank;
                blank.filter = this;
                blank.displayIcon = *hits.icons[i];
                blanks.push_back(std::move(blank));
            }
        }
        for (const RunHits::Hit &hit : hits.better)
            blocks.push_back(hit.block);
    }
    for (const RunHits &hits : runs) {
        for (const RunHits::Hit &hit : hits.good)
            blocks.push_back(hit.block);
    }
    // The threads fill each entry as soon as the list holds it: the list is
    // made room for first, so that it never moves while they do.
    QList<Core::LocatorFilterEntry> entries;
    entries.reserve(count);
    const QList<Core::LocatorFilterEntry>::iterator entryAt = entries.begin();
    std::atomic<int> appended{0};
    std::vector<std::function<void()>> tasks;
    tasks.emplace_back([&] {
        void *const *const blockAt = blocks.data();
        const Core::LocatorFilterEntry::Storage storage(std::move(blocks));
        int at = 0;
        const auto append = [&](const std::vector<RunHits::Hit> &hits,
                                const std::vector<int> &blankOf) {
            for (const RunHits::Hit &hit : hits) {
                // The blocks are cold: each is asked for a few entries ahead.
                if (at + 8 < count)
                    __builtin_prefetch(blockAt[at + 8], 1);
                entries.append(blanks[size_t(blankOf[size_t(hit.icon)])]);
                if (++at % 256 == 0)
                    appended.store(at, std::memory_order_release);
            }
        };
        for (size_t r = 0; r < runs.size(); ++r)
            append(runs[r].better, blankOfIcon[r]);
        for (size_t r = 0; r < runs.size(); ++r)
            append(runs[r].good, blankOfIcon[r]);
        appended.store(at, std::memory_order_release);
    });
    // The fills in the order of the list, so that they follow its growth.
    const auto fill = [&](const std::vector<RunHits::Hit> &hits, int at) {
        ThreadTexts threadTexts;
        int known = 0;
        for (const RunHits::Hit &hit : hits) {
            while (known <= at) {
                known = appended.load(std::memory_order_acquire);
                if (known <= at)
                    std::this_thread::yield();
            }
            Core::LocatorFilterEntry &filled = entryAt[at++];
            filled.internalData = itemData(*hit.item);
            filterEntryFromIndexItem(*hit.item, filled, threadTexts);
        }
    };
    for (const RunHits &hits : runs) {
        if (!hits.better.empty())
            tasks.emplace_back([&] { fill(hits.better, hits.betterOffset); });
    }
    for (const RunHits &hits : runs) {
        if (!hits.good.empty())
            tasks.emplace_back([&] { fill(hits.good, hits.goodOffset); });
    }
    // The first task, the list's, is always taken first: a fill that waits
    // for it never waits for a thread that is not there.
    Utils::Internal::SharedWork().run(tasks);

    sortByDisplayName(entries.begin(), entries.begin() + betterCount);
    sortByDisplayName(entries.begin() + betterCount, entries.end());
    return entries;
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

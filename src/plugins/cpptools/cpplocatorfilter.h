#pragma once

#include "indexitem.h"

#include <core/locator/ilocatorfilter.h>

#include <QRegExp>
#include <QStringMatcher>
#include <QVector>

#include <array>

namespace CppTools {

class CppLocatorData;

namespace Internal {

// The search text as every C++ filter reads it: a plain substring unless an
// inner wildcard makes it a whole-name pattern; a hit is "better" when the
// name starts with the text.
class CppLocatorSearchText
{
public:
    explicit CppLocatorSearchText(const QString &text);

    // False for a text that is no valid pattern: nothing matches then.
    bool isValid() const { return m_regexp.isValid(); }
    const QString &text() const { return m_entry; }
    bool matches(const QString &candidate) const;
    bool isBetterHit(const QString &candidate) const;

private:
    QString m_entry;
    QStringMatcher m_matcher;
    QRegExp m_regexp;
    // The plain runs between the wildcards, each of which a match holds in
    // this order: a cheap test before the pattern's.
    QVector<QStringMatcher> m_runs;
    bool m_hasWildcard = false;
    Qt::CaseSensitivity m_prefixCase = Qt::CaseInsensitive;
};

// Opens the file of the entry's IndexItem at its line and column.
void openIndexItemOfEntry(const Core::LocatorFilterEntry &selection);

// Appends without copying the entry's data, which a copy would allocate anew.
void appendEntry(QList<Core::LocatorFilterEntry> &entries, Core::LocatorFilterEntry &&entry);
// The better entries, then the good ones.
QList<Core::LocatorFilterEntry> joinedEntries(QList<Core::LocatorFilterEntry> &&better,
                                              QList<Core::LocatorFilterEntry> &&good);

// Copies, for the entries one thread makes, of the texts that many items
// share: threads that count references of their own do not contend for the
// shared text's count. A text is copied once it is seen a second time; it
// must live as long as the texts (an item's, not a temporary).
class ThreadTexts
{
public:
    const QString &operator()(const QString &shared);

private:
    struct Slot
    {
        const QChar *key = nullptr;
        bool seen = false;
        QString copy;
    };
    std::array<Slot, 64> m_slots;
};

// Classes, enums and functions of the whole code model, through the
// locator data; subclasses narrow the kinds and change how a hit reads.
class CppLocatorFilter : public Core::ILocatorFilter
{
    Q_OBJECT

public:
    explicit CppLocatorFilter(CppLocatorData *locatorData);
    ~CppLocatorFilter() override;

    QList<Core::LocatorFilterEntry> matchesFor(QFutureInterface<Core::LocatorFilterEntry> &future,
                                               const QString &entry) override;
    void accept(Core::LocatorFilterEntry selection) const override;
    void refresh(QFutureInterface<void> &future) override;

protected:
    virtual IndexItem::ItemType matchTypes() const { return IndexItem::All; }
    // Gives the entry of an item its display name and extra information.
    // Called on several threads at once, each with texts of its own.
    virtual void filterEntryFromIndexItem(const IndexItem::Ptr &info,
                                          Core::LocatorFilterEntry &entry,
                                          ThreadTexts &texts) const;

    CppLocatorData *m_data = nullptr;
};

} // namespace Internal
} // namespace CppTools

#pragma once

#include "ilocatorfilter.h"

#include <QIcon>
#include <QStringList>

namespace Core {
namespace Internal {

class Locator;
class LocatorWidget;

// Lists the prefixes of the other filters while the search text is empty.
class LocatorFiltersFilter : public ILocatorFilter
{
    Q_OBJECT

public:
    LocatorFiltersFilter(Locator *locator, LocatorWidget *locatorWidget);

    void prepareSearch(const QString &entry) override;
    QList<LocatorFilterEntry> matchesFor(QFutureInterface<LocatorFilterEntry> &future,
                                         const QString &entry) override;
    void accept(LocatorFilterEntry selection) const override;
    void refresh(QFutureInterface<void> &future) override;

private:
    Locator *m_locator;
    LocatorWidget *m_locatorWidget;
    QStringList m_filterShortcutStrings;
    QStringList m_filterDisplayNames;
    QIcon m_icon;
};

} // namespace Internal
} // namespace Core

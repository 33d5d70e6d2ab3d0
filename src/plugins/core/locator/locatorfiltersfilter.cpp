/*
 * Turns the filters' prefixes into search results. prepareSearch() copies prefixes and names into
 * two parallel lists, matchesFor() makes one entry per pair that carries its list index, and
 * accept() uses that index to put the prefix into the locator field. The index only fits the lists
 * it was made from, so prepareSearch() has to run first.
 */
#include "locatorfiltersfilter.h"

#include "locator.h"
#include "locatorwidget.h"

#include <utils/imagecache.h>
#include <utils/orbassert.h>

#include <QMap>

namespace Core {
namespace Internal {

LocatorFiltersFilter::LocatorFiltersFilter(Locator *locator, LocatorWidget *locatorWidget)
    : m_locator(locator),
      m_locatorWidget(locatorWidget),
      m_icon(Utils::ImageCache::icon(QLatin1String(":/core/images/next.png")))
{
    setId("FiltersFilter");
    setDisplayName(tr("Available filters"));
    setIncludedByDefault(true);
    // Keeps this filter out of its own list and off the settings page, as both skip hidden
    // filters.
    setHidden(true);
    setPriority(Highest);
    setConfigurable(false);
}

void LocatorFiltersFilter::prepareSearch(const QString &entry)
{
    // Cleared before the early return, so that typed text leaves both lists empty and
    // matchesFor(), which ignores its entry, yields nothing.
    m_filterShortcutStrings.clear();
    m_filterDisplayNames.clear();
    if (!entry.isEmpty())
        return;

    // Filters with the same prefix and name are listed once.
    QMap<QString, ILocatorFilter *> uniqueFilters;
    const QList<ILocatorFilter *> allFilters = m_locator->filters();
    for (ILocatorFilter *filter : allFilters) {
        const QString filterId = filter->shortcutString() + QLatin1Char(',')
                + filter->displayName();
        // The map sorts by this key, so "f,Files" is listed before "o,Open"; for equal keys the
        // later filter replaces the earlier one.
        uniqueFilters.insert(filterId, filter);
    }

    for (ILocatorFilter *filter : qAsConst(uniqueFilters)) {
        if (!filter->shortcutString().isEmpty() && !filter->isHidden() && filter->isEnabled()) {
            m_filterShortcutStrings.append(filter->shortcutString());
            m_filterDisplayNames.append(filter->displayName());
        }
    }
}

QList<LocatorFilterEntry> LocatorFiltersFilter::matchesFor(
    QFutureInterface<LocatorFilterEntry> &future, const QString &entry)
{
    Q_UNUSED(entry)
    QList<LocatorFilterEntry> entries;
    for (int i = 0; i < m_filterShortcutStrings.size(); ++i) {
        if (future.isCanceled())
            break;
        LocatorFilterEntry filterEntry(this, m_filterShortcutStrings.at(i), i, m_icon);
        filterEntry.extraInfo = m_filterDisplayNames.at(i);
        entries.append(filterEntry);
    }
    return entries;
}

void LocatorFiltersFilter::accept(LocatorFilterEntry selection) const
{
    bool ok;
    const int index = selection.internalData.toInt(&ok);
    ORB_ASSERT(ok && index >= 0 && index < m_filterShortcutStrings.size(), return);
    const QString shortcutString = m_filterShortcutStrings.at(index);
    if (!shortcutString.isEmpty()) {
        // Prefix "f" gives the text "f " and an empty selection at 2, behind the space.
        m_locatorWidget->show(shortcutString + QLatin1Char(' '), shortcutString.length() + 1, 0);
    }
}

void LocatorFiltersFilter::refresh(QFutureInterface<void> &future)
{
    Q_UNUSED(future)
}

} // namespace Internal
} // namespace Core

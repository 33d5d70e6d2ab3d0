#pragma once

#include "ilocatorfilter.h"

namespace Core::Internal {

// "x": runs an external tool chosen by its name or description.
class ExternalToolsFilter : public ILocatorFilter
{
    Q_OBJECT

public:
    ExternalToolsFilter();

    void prepareSearch(const QString &entry) override;
    QList<LocatorFilterEntry> matchesFor(QFutureInterface<LocatorFilterEntry> &future,
                                         const QString &entry) override;
    void accept(LocatorFilterEntry selection) const override;
    void refresh(QFutureInterface<void> &future) override;

private:
    // Built in the GUI thread before each search; only read by matchesFor.
    QList<LocatorFilterEntry> m_results;
};

} // namespace Core::Internal

#pragma once

#include <core/locator/ilocatorfilter.h>

#include <QPair>

namespace TextEditor::Internal {

// Line 1-based as typed (0 when only a column was typed), column 0-based
// (-1 when none was typed).
using LineColumn = QPair<int, int>;

// The locator's "l" filter: jumps to a line, a column, or both of the
// current editor.
class LineNumberFilter : public Core::ILocatorFilter
{
    Q_OBJECT

public:
    explicit LineNumberFilter(QObject *parent = nullptr);

    void prepareSearch(const QString &entry) override;
    QList<Core::LocatorFilterEntry> matchesFor(QFutureInterface<Core::LocatorFilterEntry> &future,
                                               const QString &entry) override;
    void accept(Core::LocatorFilterEntry selection) const override;
    void refresh(QFutureInterface<void> &) override {}

private:
    // Written in prepareSearch before the search task starts, only read in it.
    bool m_hasCurrentEditor = false;
};

} // namespace TextEditor::Internal

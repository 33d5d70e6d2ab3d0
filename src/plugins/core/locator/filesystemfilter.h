#pragma once

#include "ilocatorfilter.h"

namespace Core {
namespace Internal {

class LocatorWidget;

// Browses the file system from the locator: a folder puts its path back into
// the field, a file opens, a missing file can be created.
class FileSystemFilter : public ILocatorFilter
{
    Q_OBJECT

public:
    explicit FileSystemFilter(LocatorWidget *locatorWidget);

    void prepareSearch(const QString &entry) override;
    QList<LocatorFilterEntry> matchesFor(QFutureInterface<LocatorFilterEntry> &future,
                                         const QString &entry) override;
    void accept(LocatorFilterEntry selection) const override;
    void refresh(QFutureInterface<void> &) override {}
    QByteArray saveState() const override;
    bool restoreState(const QByteArray &state) override;
    bool openConfigDialog(QWidget *parent, bool &needsRefresh) override;

private:
    LocatorWidget *m_locatorWidget = nullptr;
    bool m_includeHiddenFiles = true;
    QString m_documentFolder;
};

} // namespace Internal
} // namespace Core

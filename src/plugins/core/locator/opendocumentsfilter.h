#pragma once

#include "ilocatorfilter.h"

#include <utils/fileutils.h>

#include <QList>
#include <QMutex>

namespace Core {
namespace Internal {

// Finds among the open documents by display name. Keeps its own copy of the
// list because searches run outside the GUI thread.
class OpenDocumentsFilter : public ILocatorFilter
{
    Q_OBJECT

public:
    struct DocumentEntry
    {
        Utils::FileName fileName;
        QString displayName;
    };

    OpenDocumentsFilter();

    QList<LocatorFilterEntry> matchesFor(QFutureInterface<LocatorFilterEntry> &future,
                                         const QString &entry) override;
    void accept(LocatorFilterEntry selection) const override;
    // Waits for the GUI thread: never call it from there.
    void refresh(QFutureInterface<void> &future) override;

    QList<DocumentEntry> documents();

public slots:
    void refreshInternally();

private:
    QMutex m_documentsLock;
    QList<DocumentEntry> m_documents;
};

} // namespace Internal
} // namespace Core

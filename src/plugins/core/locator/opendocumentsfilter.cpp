/*
 * Finds open documents whose display name contains the typed text and opens the chosen one.
 * Signals of the document model have the list of paths and names rebuilt; a search copies that
 * list under the same mutex and then works on its copy without the lock. A typed line and column
 * suffix travels along in the match, so that accepting it can jump to that place.
 */
#include "opendocumentsfilter.h"

#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>

#include <QAbstractItemModel>
#include <QMutexLocker>
#include <QRegExp>

namespace Core {
namespace Internal {

OpenDocumentsFilter::OpenDocumentsFilter()
{
    setId("Open documents");
    setDisplayName(tr("Open Documents"));
    setShortcutString(QLatin1String("o"));
    setPriority(High);
    setIncludedByDefault(true);

    QAbstractItemModel *model = DocumentModel::model();
    connect(model, &QAbstractItemModel::dataChanged,
            this, &OpenDocumentsFilter::refreshInternally);
    connect(model, &QAbstractItemModel::rowsInserted,
            this, &OpenDocumentsFilter::refreshInternally);
    connect(model, &QAbstractItemModel::rowsRemoved,
            this, &OpenDocumentsFilter::refreshInternally);
}

QList<LocatorFilterEntry> OpenDocumentsFilter::matchesFor(
    QFutureInterface<LocatorFilterEntry> &future, const QString &entry)
{
    QString text = entry;
    // Typing "main.cpp:42" searches for "main.cpp"; the split-off ":42" is put behind the path of
    // each match.
    const QString lineNoSuffix = EditorManager::splitLineAndColumnNumber(&text);
    // The surrounding asterisks turn the exact match below into a "contains" test, and an empty
    // text matches every name.
    const QRegExp regexp(QLatin1Char('*') + text + QLatin1Char('*'), Qt::CaseInsensitive,
                         QRegExp::Wildcard);
    if (!regexp.isValid())
        return {};
    const Qt::CaseSensitivity caseSensitivityForPrefix = caseSensitivity(text);

    // Names that start with the text go first: "main" lists "main.cpp" before "domain.cpp".
    QList<LocatorFilterEntry> goodEntries;
    QList<LocatorFilterEntry> betterEntries;
    const QList<DocumentEntry> documentEntries = documents();
    for (const DocumentEntry &document : documentEntries) {
        if (future.isCanceled())
            break;
        const QString fileName = document.fileName.toString();
        if (fileName.isEmpty())
            continue;
        const QString displayName = document.displayName;
        if (!regexp.exactMatch(displayName))
            continue;
        LocatorFilterEntry filterEntry(this, displayName, QString(fileName + lineNoSuffix));
        filterEntry.extraInfo = document.fileName.toUserOutput();
        filterEntry.fileName = fileName;
        if (displayName.startsWith(text, caseSensitivityForPrefix))
            betterEntries.append(filterEntry);
        else
            goodEntries.append(filterEntry);
    }
    betterEntries.append(goodEntries);
    return betterEntries;
}

void OpenDocumentsFilter::refreshInternally()
{
    // Held over clearing and refilling, so that a search cannot copy a half-filled list.
    QMutexLocker lock(&m_documentsLock);
    m_documents.clear();
    const QList<DocumentModel::Entry *> entries = DocumentModel::entries();
    for (DocumentModel::Entry *entry : entries)
        m_documents.append({entry->fileName(), entry->displayName()});
}

QList<OpenDocumentsFilter::DocumentEntry> OpenDocumentsFilter::documents()
{
    QMutexLocker lock(&m_documentsLock);
    return m_documents;
}

void OpenDocumentsFilter::refresh(QFutureInterface<void> &future)
{
    // The slot is looked up by its name at run time, so renaming it means changing this string
    // too.
    Q_UNUSED(future)
    QMetaObject::invokeMethod(this, "refreshInternally", Qt::BlockingQueuedConnection);
}

void OpenDocumentsFilter::accept(LocatorFilterEntry selection) const
{
    EditorManager::openEditor(selection.internalData.toString(), Id(),
                              EditorManager::ParseLineAndColumn);
}

} // namespace Internal
} // namespace Core

/*
 * Limits a text search to the documents that are open at the moment. The file list is built afresh
 * from the document model on each call of files(), so no copy of it has to be kept in step. The
 * editor manager's signals only cause the enabled state to be worked out again and announced.
 */
#include "findinopenfiles.h"

#include "basefilefind_p.h"

#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>

#include <QSettings>

namespace TextEditor::Internal {

FindInOpenFiles::FindInOpenFiles()
{
    Core::EditorManager *editorManager = Core::EditorManager::instance();
    connect(editorManager, &Core::EditorManager::editorOpened,
            this, &FindInOpenFiles::updateEnabledState);
    connect(editorManager, &Core::EditorManager::editorsClosed,
            this, &FindInOpenFiles::updateEnabledState);
}

QString FindInOpenFiles::id() const
{
    return QLatin1String("Open Files");
}

QString FindInOpenFiles::displayName() const
{
    return tr("Open Documents");
}

bool FindInOpenFiles::isEnabled() const
{
    return Core::DocumentModel::entryCount() > 0;
}

Utils::FileIterator *FindInOpenFiles::files(const QStringList &nameFilters,
                                            const QVariant &additionalParameters) const
{
    Q_UNUSED(nameFilters)
    Q_UNUSED(additionalParameters)
    QStringList fileNames;
    // Entries whose file name is empty are left out. A model holding only such entries still
    // counts as enabled in isEnabled(), and the search then gets an empty list.
    for (const Core::DocumentModel::Entry *entry : Core::DocumentModel::entries()) {
        const QString fileName = entry->fileName().toString();
        if (!fileName.isEmpty())
            fileNames.append(fileName);
    }
    return openedFilesIterator(fileNames);
}

QVariant FindInOpenFiles::additionalParameters() const
{
    return QVariant();
}

QString FindInOpenFiles::label() const
{
    return tr("Open documents:");
}

QString FindInOpenFiles::toolTip() const
{
    // %1 is left for the find flags.
    return tr("Open Documents\n%1");
}

void FindInOpenFiles::updateEnabledState()
{
    emit enabledChanged(isEnabled());
}

void FindInOpenFiles::writeSettings(QSettings *settings)
{
    settings->beginGroup(QLatin1String("FindInOpenFiles"));
    writeCommonSettings(settings);
    settings->endGroup();
}

void FindInOpenFiles::readSettings(QSettings *settings)
{
    // The group name has to match the one in writeSettings(), or the stored values would not be
    // found again.
    settings->beginGroup(QLatin1String("FindInOpenFiles"));
    readCommonSettings(settings, QLatin1String("*"));
    settings->endGroup();
}

} // namespace TextEditor::Internal

#include "cpptoolsreuse.h"

#include "cpptoolsplugin.h"

#include <core/editormanager/editormanager.h>
#include <core/idocument.h>
#include <utils/fileutils.h>
#include <utils/orbassert.h>

#include <QFileInfo>
#include <QtDebug>

namespace CppTools {

int fileSizeLimitInMb()
{
    // Computed at most once, however many workers ask first.
    static const int limit = [] {
        bool ok = false;
        const int value = qEnvironmentVariable("ORB_CPP_FILE_SIZE_LIMIT_MB").toInt(&ok);
        return ok && value >= 0 ? value : 0;
    }();
    return limit;
}

bool skipFileDueToSizeLimit(const QFileInfo &fileInfo, int limitInMB)
{
    if (limitInMB <= 0)
        return false;
    const qint64 fileSizeInMB = fileInfo.size() / (1000 * 1000);
    if (fileSizeInMB > limitInMB) {
        qWarning() << "Files to process limited by ORB_CPP_FILE_SIZE_LIMIT_MB, skipping"
                   << fileInfo.absoluteFilePath();
        return true;
    }
    return false;
}

void switchHeaderSource()
{
    const Core::IDocument *currentDocument = Core::EditorManager::currentDocument();
    ORB_ASSERT(currentDocument, return);
    const QString otherFile = Internal::CppToolsPlugin::correspondingHeaderOrSource(
                currentDocument->filePath().toString());
    if (!otherFile.isEmpty())
        Core::EditorManager::openEditor(otherFile);
}

} // namespace CppTools

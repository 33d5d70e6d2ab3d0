#include "cpptoolsreuse.h"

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

} // namespace CppTools

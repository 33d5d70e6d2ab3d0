/*
 * Serves the atomic save on Windows with a fixed creation mask and calls on the file's native
 * handle and paths.
 */
#include "savefile_p.h"

#include <QDir>

#include <io.h>
#include <windows.h>

namespace Utils::Internal {

QFile::Permissions fileCreationMask()
{
    return QFile::WriteGroup | QFile::WriteOther;
}

void flushToStorage(QFile &file)
{
    FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle())));
}

bool replaceFile(const QString &source, const QString &target)
{
    const QString nativeSource = QDir::toNativeSeparators(source);
    const QString nativeTarget = QDir::toNativeSeparators(target);
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails; write-through holds the call
    // until the move has reached the disk.
    return MoveFileExW(reinterpret_cast<LPCWSTR>(nativeSource.utf16()),
                       reinterpret_cast<LPCWSTR>(nativeTarget.utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

} // namespace Utils::Internal

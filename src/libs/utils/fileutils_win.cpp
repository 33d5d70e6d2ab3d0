/*
 * Supplies the Windows side of the platform hooks, using the shell to look up path spelling and
 * the temporary directory as the runtime folder.
 */
#include "fileutils.h"
#include "fileutils_p.h"

#include <QDir>

#include <windows.h>
#include <shlobj.h>

namespace Utils::Internal {

// Asks the shell for the stored spelling of each path component.
QString normalizedPathName(const QString &name)
{
    const QString nativeName = QDir::toNativeSeparators(name);
    PIDLIST_ABSOLUTE file = nullptr;
    const HRESULT hr = SHParseDisplayName(reinterpret_cast<PCWSTR>(nativeName.utf16()),
                                          nullptr, &file, 0, nullptr);
    // Paths the shell cannot parse, such as those of missing files, keep the caller's spelling.
    if (FAILED(hr))
        return name;
    WCHAR buffer[MAX_PATH];
    const bool success = SHGetPathFromIDListW(file, buffer);
    // The item list belongs to this function, so it is freed before the result is tested, on
    // success and failure alike.
    ILFree(file);
    if (!success)
        return name;
    return QDir::fromNativeSeparators(QString::fromWCharArray(buffer));
}

} // namespace Utils::Internal

namespace Utils {

QString FileUtils::privateRuntimeFolder()
{
    return QDir::tempPath();
}

} // namespace Utils

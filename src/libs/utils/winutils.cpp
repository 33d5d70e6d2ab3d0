/*
 * Turns system error codes into text and tells whether a program file or the machine is 64-bit.
 * Each public function has one body for Windows, built on Win32 calls, and one for other systems,
 * built on the C library, ELF header bytes and QSysInfo. They keep no state between calls.
 */
#include "winutils.h"

#include "filereader.h"
#include "orbassert.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <climits>
#include <string.h>
#endif

namespace Utils {

// Shared fallback of both winErrorMessage bodies: 4711 gives "#4711: <unknown error>".
static QString unknownErrorMessage(unsigned long error)
{
    return QString::fromLatin1("#%1: ").arg(error) + QLatin1String("<unknown error>");
}

#ifdef Q_OS_WIN

QString winErrorMessage(unsigned long error)
{
    wchar_t *text = nullptr;
    // The system allocates the text and stores its address through the buffer argument, hence the
    // cast of &text; LocalFree has to release it. No arguments are passed, so inserts such as %1
    // must stay unexpanded.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS
                                        | FORMAT_MESSAGE_ALLOCATE_BUFFER,
                                        nullptr, error, 0, reinterpret_cast<LPWSTR>(&text), 0,
                                        nullptr);
    if (!length || !text)
        return unknownErrorMessage(error);
    const QString ret = QString::fromWCharArray(text, int(length));
    LocalFree(text);
    return ret;
}

bool is64BitWindowsBinary(const QString &binary)
{
    ORB_ASSERT(!binary.isEmpty(), return false);
    DWORD binaryType = 0;
    const QString native = QDir::toNativeSeparators(binary);
    return GetBinaryTypeW(reinterpret_cast<const wchar_t *>(native.utf16()), &binaryType)
            && binaryType == SCS_64BIT_BINARY;
}

bool winIs64BitSystem()
{
    SYSTEM_INFO systemInfo;
    // A 32-bit process under WOW64 gets the real processor here, not the emulated one.
    GetNativeSystemInfo(&systemInfo);
    return systemInfo.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64
            || systemInfo.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64;
}

#else

// A code above INT_MAX does not fit the int parameter, so it skips the lookup and takes the
// fallback.
QString winErrorMessage(unsigned long error)
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
    // Unlike strerror, this tells an unknown code apart.
    const char *text = error <= unsigned(INT_MAX) ? strerrordesc_np(int(error)) : nullptr;
#else
    const char *text = error <= unsigned(INT_MAX) ? strerror(int(error)) : nullptr;
#endif
    if (!text || !*text)
        return unknownErrorMessage(error);
    return QString::fromLocal8Bit(text);
}

bool is64BitWindowsBinary(const QString &binary)
{
    ORB_ASSERT(!binary.isEmpty(), return false);
    // Shared libraries are ELF files of the same type as position-independent
    // executables; only the executable permission tells them apart.
    if (!QFileInfo(binary).isExecutable())
        return false;
    QFile file(binary);
    if (!FileReader::openRegularFile(&file, QIODevice::NotOpen, nullptr))
        return false;
    const QByteArray header = file.read(18);
    // The literal is split because E is a hex digit and would otherwise join the \x7f escape.
    if (header.size() < 18 || !header.startsWith("\x7f" "ELF"))
        return false;
    const int elfClass = uchar(header.at(4));
    const bool littleEndian = uchar(header.at(5)) == 1;
    // The type's byte order follows byte 5: a shared object (3) is stored as 03 00 in a
    // little-endian file and as 00 03 in a big-endian one.
    const int type = littleEndian ? uchar(header.at(16)) | (uchar(header.at(17)) << 8)
                                  : (uchar(header.at(16)) << 8) | uchar(header.at(17));
    const int elfClass64 = 2, typeExecutable = 2, typeShared = 3;
    return elfClass == elfClass64 && (type == typeExecutable || type == typeShared);
}

bool winIs64BitSystem()
{
    const QString arch = QSysInfo::currentCpuArchitecture();
    // These two 64-bit names do not contain "64".
    return arch.contains(QLatin1String("64")) || arch == QLatin1String("s390x")
            || arch == QLatin1String("sparcv9");
}

#endif

} // namespace Utils

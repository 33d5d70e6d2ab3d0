#include "filereader.h"

#include "orbassert.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <limits>
#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Utils {

// Small enough for any file system's reads, /proc's among them, which take
// only multiples of their record size.
static const qint64 readChunkSize = 65536;
// What a QByteArray can hold, with room for the read that goes past it.
static const qint64 largestData = std::numeric_limits<int>::max() - 2 * readChunkSize;

bool FileReader::openRegularFile(QFile *file, QIODevice::OpenMode mode, QString *errorString)
{
    ORB_ASSERT(file && !file->isOpen() && !(mode & QIODevice::WriteOnly), return false);

    // Our own compiled-in resources are neither devices nor on disk.
    if (file->fileName().startsWith(QLatin1Char(':'))) {
        if (file->open(mode | QIODevice::ReadOnly))
            return true;
        if (errorString)
            *errorString = file->errorString();
        return false;
    }
    const QString notRegular = tr("it is not a regular file");
    // Anything else is not even opened: opening some devices has effects.
    const QFileInfo info(file->fileName());
    if (info.exists() && !info.isFile()) {
        if (errorString)
            *errorString = notRegular;
        return false;
    }
#ifdef Q_OS_UNIX
    // Non-blocking, so that a FIFO put there since the check does not wait
    // for a writer; a regular file reads the same either way.
    int fd = -1;
    do {
        fd = ::open(QFile::encodeName(file->fileName()).constData(),
                    O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errorString)
            *errorString = qt_error_string(errno);
        return false;
    }
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        if (errorString)
            *errorString = notRegular;
        return false;
    }
    if (!file->open(fd, mode | QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (errorString)
            *errorString = file->errorString();
        ::close(fd);
        return false;
    }
    return true;
#else
    if (!file->open(mode | QIODevice::ReadOnly)) {
        if (errorString)
            *errorString = file->errorString();
        return false;
    }
    return true;
#endif
}

bool FileReader::checkRegularFile(const QString &fileName, qint64 maxSize, QString *errorString)
{
    const QString nativeName = QDir::toNativeSeparators(fileName);
    QFile file(fileName);
    QString openError;
    if (!openRegularFile(&file, QIODevice::NotOpen, &openError)) {
        if (errorString)
            *errorString = tr("Cannot open %1 for reading: %2").arg(nativeName, openError);
        return false;
    }
    const qint64 limit = maxSize < 0 ? largestData : qMin(maxSize, largestData);
    if (file.size() > limit) {
        if (errorString)
            *errorString = tr("Cannot read %1: it is larger than %2 bytes")
                               .arg(nativeName, QString::number(limit));
        return false;
    }
    return true;
}

bool FileReader::checkSettingsFile(const QString &fileName, qint64 maxSize, QString *errorString)
{
    if (!checkRegularFile(fileName, maxSize, errorString))
        return false;
    try {
        const QSettings settings(fileName, QSettings::IniFormat);
        settings.allKeys(); // decodes every stored value
    } catch (const std::bad_alloc &) {
        if (errorString)
            *errorString = tr("Cannot read %1: its stored values are damaged")
                               .arg(QDir::toNativeSeparators(fileName));
        return false;
    }
    return true;
}

bool FileReader::fetch(const QString &fileName, QIODevice::OpenMode mode)
{
    return fetch(fileName, mode, -1, nullptr);
}

bool FileReader::fetch(const QString &fileName, QIODevice::OpenMode mode, QString *errorString)
{
    return fetch(fileName, mode, -1, errorString);
}

bool FileReader::fetch(const QString &fileName, QIODevice::OpenMode mode, qint64 maxSize,
                       QString *errorString)
{
    ORB_ASSERT(!(mode & ~(QIODevice::ReadOnly | QIODevice::Text)), return false);

    m_data.clear();
    m_errorString.clear();
    m_tooLarge = false;
    const auto fail = [this, errorString](const QString &message) {
        m_errorString = message;
        if (errorString)
            *errorString = message;
        return false;
    };
    const QString nativeName = QDir::toNativeSeparators(fileName);
    const qint64 limit = maxSize < 0 ? largestData : qMin(maxSize, largestData);
    const auto tooLarge = [&] {
        m_tooLarge = true;
        return fail(tr("Cannot read %1: it is larger than %2 bytes")
                        .arg(nativeName, QString::number(limit)));
    };

    QFile file(fileName);
    QString openError;
    if (!openRegularFile(&file, mode, &openError))
        return fail(tr("Cannot open %1 for reading: %2").arg(nativeName, openError));

    // The size is only where to start: the file may change while it is read,
    // and some files say 0 and go on without end.
    const qint64 expected = file.size();
    if (expected > limit)
        return tooLarge();
    QByteArray data;
    qint64 size = 0;
    // One byte more than expected meets the end at once.
    qint64 request = qMax(expected + 1, readChunkSize);
    for (;;) {
        if (data.size() < size + request)
            data.resize(int(size + request));
        const qint64 got = file.read(data.data() + size, request);
        if (got < 0)
            return fail(tr("Cannot read %1: %2").arg(nativeName, file.errorString()));
        if (got == 0)
            break;
        size += got;
        if (size > limit)
            return tooLarge();
        request = data.size() > size ? data.size() - size : readChunkSize;
    }
    data.resize(int(size));
    m_data = std::move(data);
    return true;
}

} // namespace Utils

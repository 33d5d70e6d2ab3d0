#include "filesaver.h"

#include "orbassert.h"
#include "savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

namespace Utils {

// Tarn project files are always written in place.
static bool writesInPlace(const QString &filename)
{
    return filename.endsWith(QLatin1String("TARN")) || filename.endsWith(QLatin1String("TARN.tarn"));
}

// Holds what goes in place until it is complete.
class SpoolFile : public QTemporaryFile
{
public:
    using QTemporaryFile::open;
};

// The file keeps its place (hard links see the new contents), but is
// changed only once the new contents are complete and the disk has room
// for them: a full disk leaves the old file, not a cut one.
static bool copyInPlace(QFile *spool, const QString &fileName)
{
    // The bytes as written: reading them back in text mode would drop the
    // carriage returns that writing put in.
    spool->setTextModeEnabled(false);
    if (!spool->flush() || !spool->seek(0))
        return false;
    const qint64 size = spool->size();
    QFile target(fileName);
    if (!target.open(QIODevice::ReadWrite))
        return false;
#ifdef Q_OS_LINUX
    const qint64 oldSize = target.size();
    if (size > oldSize && ::posix_fallocate(target.handle(), 0, size) != 0) {
        target.resize(oldSize);
        return false;
    }
#endif
    char buffer[65536];
    for (qint64 copied = 0; copied < size; ) {
        const qint64 got = spool->read(buffer, sizeof buffer);
        if (got <= 0 || target.write(buffer, got) != got)
            return false;
        copied += got;
    }
    if (!target.flush() || !target.resize(size))
        return false;
    target.close();
    return target.error() == QFile::NoError;
}

FileSaver::FileSaver(const QString &filename, QIODevice::OpenMode mode, SymLinks links)
{
    m_fileName = filename;
    QString openError;
    if (mode & (QIODevice::ReadOnly | QIODevice::Append)) {
        ORB_CHECK(links == SymLinks::Follow);
        m_file.reset(new QFile(filename));
        if (!m_file->open(QIODevice::WriteOnly | mode))
            openError = m_file->errorString();
    } else if (writesInPlace(filename)) {
        ORB_CHECK(links == SymLinks::Follow);
        m_inPlace = true;
        // Proves that the file can be written, without changing it.
        QFile target(filename);
        const QFileInfo info(filename);
        if (info.exists() && !info.isFile()) {
            openError = SaveFile::tr("It is not a regular file, which is not replaced.");
        } else if (!target.open(QIODevice::ReadWrite)) {
            openError = target.errorString();
        } else {
            target.close();
            auto spool = new SpoolFile;
            m_file.reset(spool);
            if (!spool->open(QIODevice::ReadWrite | mode))
                openError = spool->errorString();
        }
    } else {
        m_file.reset(new SaveFile(filename, links));
        m_isSafe = true;
        if (!m_file->open(QIODevice::WriteOnly | mode))
            openError = m_file->errorString();
    }
    if (!openError.isNull()) {
        const QString text = QFile::exists(filename) ? tr("Cannot overwrite file %1: %2")
                                                     : tr("Cannot create file %1: %2");
        m_errorString = text.arg(QDir::toNativeSeparators(filename), openError);
        m_hasError = true;
    }
}

bool FileSaver::finalize()
{
    if (m_inPlace) {
        if (m_file && !m_hasError)
            setResult(copyInPlace(m_file.get(), m_fileName));
        m_file.reset();
        return !m_hasError;
    }
    if (!m_isSafe)
        return FileSaverBase::finalize();
    if (!m_file)
        return !m_hasError;

    auto saveFile = static_cast<SaveFile *>(m_file.get());
    if (m_hasError) {
        if (saveFile->isOpen())
            saveFile->rollback();
    } else {
        setResult(saveFile->commit());
    }
    m_file.reset();
    return !m_hasError;
}

} // namespace Utils

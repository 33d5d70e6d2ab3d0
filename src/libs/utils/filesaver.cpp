#include "filesaver.h"

#include "orbassert.h"
#include "savefile.h"

#include <QDir>
#include <QFile>

namespace Utils {

// Tarn project files are always written in place.
static bool writesDirectly(const QString &filename, QIODevice::OpenMode mode)
{
    return (mode & (QIODevice::ReadOnly | QIODevice::Append))
           || filename.endsWith(QLatin1String("TARN"))
           || filename.endsWith(QLatin1String("TARN.tarn"));
}

FileSaver::FileSaver(const QString &filename, QIODevice::OpenMode mode, SymLinks links)
{
    m_fileName = filename;
    if (writesDirectly(filename, mode)) {
        ORB_CHECK(links == SymLinks::Follow);
        m_file.reset(new QFile(filename));
    } else {
        m_file.reset(new SaveFile(filename, links));
        m_isSafe = true;
    }
    if (!m_file->open(QIODevice::WriteOnly | mode)) {
        const QString text = QFile::exists(filename) ? tr("Cannot overwrite file %1: %2")
                                                     : tr("Cannot create file %1: %2");
        m_errorString = text.arg(QDir::toNativeSeparators(filename), m_file->errorString());
        m_hasError = true;
    }
}

bool FileSaver::finalize()
{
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

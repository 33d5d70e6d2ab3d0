#include "tempfilesaver.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace Utils {

TempFileSaver::TempFileSaver(const QString &templ)
{
    auto tempFile = new QTemporaryFile;
    m_file.reset(tempFile);
    if (!templ.isEmpty())
        tempFile->setFileTemplate(templ);
    tempFile->setAutoRemove(false);
    if (!tempFile->open()) {
        m_errorString = tr("Cannot create temporary file in %1: %2")
                            .arg(QDir::toNativeSeparators(QFileInfo(tempFile->fileTemplate()).absolutePath()),
                                 tempFile->errorString());
        m_hasError = true;
    }
    m_fileName = tempFile->fileName();
}

TempFileSaver::~TempFileSaver()
{
    m_file.reset();
    if (m_autoRemove && !m_fileName.isEmpty())
        QFile::remove(m_fileName);
}

} // namespace Utils

/*
 * Keeps the outcome of writing a file: writes and stream checks report to setResult(), which
 * records the first failure, and finalize() closes the device and tells whether one was recorded.
 */
#include "filesaverbase.h"
#include "plaintext.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTextStream>
#include <QXmlStreamWriter>

namespace Utils {

FileSaverBase::FileSaverBase() = default;

FileSaverBase::~FileSaverBase() = default;

bool FileSaverBase::finalize()
{
    if (m_file) {
        // Closing flushes what is still buffered, so a write error may show only here; it must be
        // read before reset() destroys the device.
        m_file->close();
        setResult(m_file->error() == QFile::NoError);
        m_file.reset();
    }
    return !m_hasError;
}

bool FileSaverBase::finalize(QString *errStr)
{
    // A virtual call, so a subclass's own finalisation runs here.
    if (finalize())
        return true;
    if (errStr)
        *errStr = errorString();
    return false;
}

bool FileSaverBase::finalize(QWidget *parent)
{
    if (finalize())
        return true;
    Utils::showPlainMessageBox(QMessageBox::Critical, parent, tr("File Error"), errorString());
    return false;
}

bool FileSaverBase::write(const char *data, int len)
{
    if (m_hasError || !m_file)
        return false;
    return setResult(m_file->write(data, len) == len);
}

bool FileSaverBase::write(const QByteArray &bytes)
{
    return write(bytes.constData(), bytes.size());
}

// A later success does not clear a recorded error.
bool FileSaverBase::setResult(bool ok)
{
    if (!ok && !m_hasError) {
        m_errorString = tr("Cannot write file %1. Disk full?").arg(QDir::toNativeSeparators(m_fileName));
        m_hasError = true;
    }
    return ok;
}

bool FileSaverBase::setResult(QTextStream *stream)
{
    // Buffered text has to reach the device before the status can tell of it.
    stream->flush();
    return setResult(stream->status() == QTextStream::Ok);
}

bool FileSaverBase::setResult(QXmlStreamWriter *stream)
{
    return setResult(!stream->hasError());
}

} // namespace Utils

#pragma once

#include "utils_global.h"

#include <QCoreApplication>
#include <QString>

#include <memory>

QT_BEGIN_NAMESPACE
class QFile;
class QTextStream;
class QWidget;
class QXmlStreamWriter;
QT_END_NAMESPACE

namespace Utils {

// Whether a save follows a symbolic link at the file's name. Files the IDE
// makes itself in project and build trees refuse one: a repository can ship
// a link there that points at another file of the user's.
enum class SymLinks { Follow, Refuse };

// What all file writers share: the open device, the first error met and the
// finalisation. Callers may write through a stream on file() and record the
// stream's outcome with setResult().
class ORBELIN_UTILS_EXPORT FileSaverBase
{
    Q_DECLARE_TR_FUNCTIONS(Utils::FileUtils)
    Q_DISABLE_COPY(FileSaverBase)

public:
    FileSaverBase();
    virtual ~FileSaverBase();

    QString fileName() const { return m_fileName; }
    bool hasError() const { return m_hasError; }
    QString errorString() const { return m_errorString; }
    QFile *file() const { return m_file.get(); }

    // Closes and releases the file; true when no error was recorded.
    virtual bool finalize();
    bool finalize(QString *errStr);
    // Shows a failure in a message box.
    bool finalize(QWidget *parent);

    bool write(const char *data, int len);
    bool write(const QByteArray &bytes);
    bool setResult(QTextStream *stream);
    bool setResult(QXmlStreamWriter *stream);
    bool setResult(bool ok);

protected:
    std::unique_ptr<QFile> m_file;
    QString m_fileName;
    QString m_errorString;
    bool m_hasError = false;
};

} // namespace Utils

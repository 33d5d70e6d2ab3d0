#pragma once

#include "utils_global.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QString>

QT_BEGIN_NAMESPACE
class QFile;
QT_END_NAMESPACE

namespace Utils {

// Reads a whole file into memory, with a user-presentable text on failure.
// Only regular files are read: a FIFO or a device is refused, not waited on.
class ORBELIN_UTILS_EXPORT FileReader
{
    Q_DECLARE_TR_FUNCTIONS(Utils::FileUtils)

public:
    // The mode may hold only QIODevice::Text; QIODevice::NotOpen reads binary.
    bool fetch(const QString &fileName, QIODevice::OpenMode mode = QIODevice::NotOpen);
    bool fetch(const QString &fileName, QIODevice::OpenMode mode, QString *errorString);
    // Stops as soon as more than maxSize bytes came, whatever size the file
    // system gives (a /proc file says 0 and never ends); tooLarge() tells.
    // A negative maxSize means as much as memory holds.
    bool fetch(const QString &fileName, QIODevice::OpenMode mode, qint64 maxSize,
               QString *errorString);

    const QByteArray &data() const { return m_data; }
    const QString &errorString() const { return m_errorString; }
    bool tooLarge() const { return m_tooLarge; }

    // Opens the file for reading if it is a regular file, after links, or one
    // of our own resources (":/..."), without
    // opening anything else in a way that could block or have side effects.
    // On failure *errorString says why, to follow "Cannot open <file>: ".
    static bool openRegularFile(QFile *file, QIODevice::OpenMode mode, QString *errorString);
    // For code that is handed a path and opens the file itself (a database,
    // a settings file, an image decoder): true when it is a regular file of
    // at most maxSize bytes now. *errorString is whole, as fetch() gives it.
    static bool checkRegularFile(const QString &fileName, qint64 maxSize, QString *errorString);
    // checkRegularFile() for an INI settings file, which must also decode: a
    // damaged count in a stored value makes the settings object allocate
    // without bound, on that access and every later one.
    static bool checkSettingsFile(const QString &fileName, qint64 maxSize, QString *errorString);

private:
    QByteArray m_data;
    QString m_errorString;
    bool m_tooLarge = false;
};

} // namespace Utils

#pragma once

// What the MIME tests share: data folders of their own and fixture files.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace MimeTest {

// Points the generic data locations into dir, so that the machine's own
// definitions stay out; to be called before the database is first used.
// Qt's test mode is not used, since it moves the data home into the real
// home folder.
inline void useDataFolders(const QTemporaryDir &dir, const QStringList &systemFolders)
{
    QStringList folders;
    for (const QString &folder : systemFolders)
        folders.append(dir.filePath(folder));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("home"))));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(folders.join(QLatin1Char(':'))));
}

// A definition file holding body.
inline QByteArray mimeInfo(const QByteArray &body)
{
    return "<?xml version=\"1.0\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           + body + "\n</mime-info>\n";
}

inline QString writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("Cannot write %s", qPrintable(path));
    return path;
}

} // namespace MimeTest

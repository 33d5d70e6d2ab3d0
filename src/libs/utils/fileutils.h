#pragma once

#include "utils_global.h"

#include <QList>
#include <QMetaType>
#include <QString>

QT_BEGIN_NAMESPACE
class QDebug;
class QDir;
class QFileInfo;
class QTextStream;
QT_END_NAMESPACE

namespace Utils {

// A file or directory path with "/" separators. Comparison, ordering and
// hashing follow the host's file-name case sensitivity.
class ORBELIN_UTILS_EXPORT FileName
{
public:
    FileName() = default;

    static FileName fromString(const QString &filename);
    static FileName fromLatin1(const QByteArray &filename);
    static FileName fromUtf8(const char *filename, int filenameSize = -1);
    static FileName fromUserInput(const QString &filename);
    static FileName fromFileInfo(const QFileInfo &info);

    QString toString() const { return m_data; }
    QString toUserOutput() const;
    QFileInfo toFileInfo() const;
    bool isEmpty() const { return m_data.isEmpty(); }
    bool exists() const;

    QString fileName(int pathComponents = 0) const;
    FileName parentDir() const;

    bool isChildOf(const FileName &s) const;
    bool isChildOf(const QDir &dir) const;
    FileName relativeChildPath(const FileName &parent) const;
    bool endsWith(const QString &s) const;

    FileName &appendPath(const QString &s);
    FileName &appendString(const QString &str);

    bool operator==(const FileName &other) const;
    bool operator!=(const FileName &other) const;
    bool operator<(const FileName &other) const;

private:
    explicit FileName(const QString &string) : m_data(string) {}

    QString m_data;
};

ORBELIN_UTILS_EXPORT uint qHash(const FileName &fileName);
ORBELIN_UTILS_EXPORT QDebug operator<<(QDebug dbg, const FileName &fileName);
ORBELIN_UTILS_EXPORT QTextStream &operator<<(QTextStream &s, const FileName &fileName);

class ORBELIN_UTILS_EXPORT FileNameList : public QList<FileName>
{
public:
    FileNameList() = default;
    FileNameList(const QList<FileName> &names) : QList<FileName>(names) {}
    FileNameList(std::initializer_list<FileName> names) : QList<FileName>(names) {}

    // Keeps the first of equal names; returns how many were removed.
    int removeDuplicates();
};

// Stateless helpers on paths and files.
class ORBELIN_UTILS_EXPORT FileUtils
{
public:
    static QString resolvePath(const QString &baseDir, const QString &fileName);
    static bool isRelativePath(const QString &path);
    static QString normalizePathName(const QString &name);
    static QString fileSystemFriendlyName(const QString &name);
    static int indexOfQmakeUnfriendly(const QString &name, int startpos = 0);
    static QString qmakeFriendlyName(const QString &name);
    static bool makeWritable(const FileName &path);
    static FileName resolveSymlinks(const FileName &path);
    // A file compiled into the program (":/..."): ours, and never a FIFO.
    static bool isResourcePath(const QString &path);
    // Where sockets, locks and other per-session files go: on Unix a folder
    // that only this user may enter ($XDG_RUNTIME_DIR when it is one, else
    // one made in the temporary folder), empty with a warning when there is
    // none; elsewhere the temporary folder. Found once per process.
    static QString privateRuntimeFolder();
};

} // namespace Utils

Q_DECLARE_METATYPE(Utils::FileName)

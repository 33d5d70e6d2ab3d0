/*
 * Implements a path value type over one "/"-separated string, plus helpers that resolve, rename
 * and follow paths. The path rules that depend on the kind of host are kept in functions taking
 * the OS as an argument, and the public calls pass in the running host. Equality, ordering,
 * hashing, child tests and suffix tests all ask HostOsInfo for the case sensitivity at the moment
 * of the call, so they agree with each other only while that setting stays the same. The path
 * methods work on the text, while exists(), makeWritable() and resolveSymlinks() reach the file
 * system.
 */
#include "fileutils.h"
#include "fileutils_p.h"

#include "hostosinfo.h"
#include "orbassert.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

namespace Utils {

namespace Internal {

// An empty path counts as relative. On Windows "C:/x" and "\x" are absolute, while on other hosts
// both are ordinary relative names.
bool isRelativePathForOs(const QString &path, OsType os)
{
    if (path.startsWith(QLatin1Char('/')))
        return false;
    if (os == OsTypeWindows) {
        if (path.startsWith(QLatin1Char('\\')))
            return false;
        // A drive letter without a separator ("C:x") stays relative to that
        // drive's current directory.
        if (path.size() >= 3 && path.at(0).isLetter() && path.at(1) == QLatin1Char(':')
                && (path.at(2) == QLatin1Char('/') || path.at(2) == QLatin1Char('\\'))) {
            return false;
        }
    }
    return true;
}

// Expects a path that went through QDir::cleanPath(): "//" or "C:/." would not be recognised.
// "C:/" is a root on Windows, but "C:" without the separator is not.
bool isRootPathForOs(const QString &cleanPath, OsType os)
{
    if (cleanPath == QLatin1String("/"))
        return true;
    if (os != OsTypeWindows)
        return false;
    return cleanPath.size() == 3 && cleanPath.at(0).isLetter() && cleanPath.at(1) == QLatin1Char(':')
           && (cleanPath.at(2) == QLatin1Char('/') || cleanPath.at(2) == QLatin1Char('\\'));
}

} // namespace Internal

static const QChar slash = QLatin1Char('/');

FileName FileName::fromString(const QString &filename)
{
    return FileName(filename);
}

FileName FileName::fromLatin1(const QByteArray &filename)
{
    return FileName(QString::fromLatin1(filename));
}

FileName FileName::fromUtf8(const char *filename, int filenameSize)
{
    return FileName(QString::fromUtf8(filename, filenameSize));
}

FileName FileName::fromUserInput(const QString &filename)
{
    // Cleaning comes first so that input such as "~//src" is reduced to "~/src" and still matches
    // the test below.
    QString clean = QDir::cleanPath(filename);
    // Only the "~/" prefix is expanded; "~name/x" stays as typed. mid(1) drops just the tilde and
    // keeps the slash, so with the home "/home/me" the input "~/src" becomes "/home/me/src".
    if (clean.startsWith(QLatin1String("~/")))
        clean = QDir::homePath() + clean.mid(1);
    return FileName(clean);
}

// A relative info is made absolute against its directory; symbolic links are not resolved.
FileName FileName::fromFileInfo(const QFileInfo &info)
{
    return FileName(info.absoluteFilePath());
}

QString FileName::toUserOutput() const
{
    return QDir::toNativeSeparators(m_data);
}

QFileInfo FileName::toFileInfo() const
{
    return QFileInfo(m_data);
}

// A symbolic link whose target is gone counts as not existing, because QFileInfo::exists() follows
// links.
bool FileName::exists() const
{
    return !m_data.isEmpty() && QFileInfo::exists(m_data);
}

// The last path components: 0 gives the name, 1 the name and its parent
// directory, and so on; negative numbers give the whole path.
QString FileName::fileName(int pathComponents) const
{
    if (pathComponents < 0)
        return m_data;
    // With a trailing slash the last component would be empty, so "/a/b/" would give "" instead of
    // "b".
    ORB_CHECK(!m_data.endsWith(slash));
    int i = m_data.lastIndexOf(slash);
    if (pathComponents == 0 || i == -1)
        return m_data.mid(i + 1);
    int component = i + 1;
    // Treat a run of slashes as one separator.
    while (i > 0 && m_data.at(--i) == slash) {}
    // Each round moves one component to the left: component marks where the result starts, and i
    // ends up before the separator just found. For "/a/b/c" and 1, component goes from 5 to 3 and
    // the result is "b/c".
    while (i >= 0 && --pathComponents >= 0) {
        i = m_data.lastIndexOf(slash, i);
        component = i + 1;
        while (i > 0 && m_data.at(--i) == slash) {}
    }
    // Asking for as many components as there are gives the whole path,
    // including a leading slash.
    if (i > 0 && m_data.lastIndexOf(slash, i) != -1)
        return m_data.mid(component);
    return m_data;
}

// The parent of a root and of an empty path is empty, which lets a loop that climbs from an
// absolute path stop on isEmpty(). Otherwise ".." is appended and cleaned away: "/a/b" becomes
// "/a/b/.." and then "/a".
FileName FileName::parentDir() const
{
    if (m_data.isEmpty())
        return FileName();
    if (Internal::isRootPathForOs(QDir::cleanPath(m_data), HostOsInfo::hostOs()))
        return FileName();
    return FileName(QDir::cleanPath(m_data + QLatin1String("/..")));
}

// A purely textual test, so both paths should be clean: ".." and links are not resolved. A path is
// not a child of itself, and nothing is a child of the empty path.
bool FileName::isChildOf(const FileName &s) const
{
    if (s.isEmpty())
        return false;
    if (!m_data.startsWith(s.m_data, HostOsInfo::fileNameCaseSensitivity()))
        return false;
    if (m_data.size() <= s.m_data.size())
        return false;
    // A root directory such as "C:/" already ends with the separator.
    if (s.m_data.endsWith(slash))
        return true;
    // The prefix must end at a component border: "/a/bc" starts with "/a/b", but the next
    // character is "c", so it is no child.
    return m_data.at(s.m_data.size()) == slash;
}

bool FileName::isChildOf(const QDir &dir) const
{
    return isChildOf(FileName(dir.absolutePath()));
}

FileName FileName::relativeChildPath(const FileName &parent) const
{
    if (!isChildOf(parent))
        return FileName();
    // Skips the separator unless the parent already includes it: "/a/b" below "/a" is cut at 3,
    // below "/" at 1, giving "b" and "a/b".
    const int separator = parent.m_data.endsWith(slash) ? 0 : 1;
    return FileName(m_data.mid(parent.m_data.size() + separator));
}

// Compares characters, not components: "/src/main.cpp" also ends with "n.cpp".
bool FileName::endsWith(const QString &s) const
{
    return m_data.endsWith(s, HostOsInfo::fileNameCaseSensitivity());
}

FileName &FileName::appendPath(const QString &s)
{
    if (s.isEmpty())
        return *this;
    // An empty path gets no slash, since that would turn the relative s into an absolute path.
    if (!m_data.isEmpty() && !m_data.endsWith(slash))
        m_data.append(slash);
    m_data.append(s);
    return *this;
}

// Adds the text without a separator, as needed for suffixes: "/a/b" and ".txt" give "/a/b.txt".
FileName &FileName::appendString(const QString &str)
{
    m_data.append(str);
    return *this;
}

bool FileName::operator==(const FileName &other) const
{
    // Case folding keeps the length, so most unequal paths end here; the
    // project tree compares every node's path this way.
    if (m_data.size() != other.m_data.size())
        return false;
    return QString::compare(m_data, other.m_data, HostOsInfo::fileNameCaseSensitivity()) == 0;
}

bool FileName::operator!=(const FileName &other) const
{
    return !(*this == other);
}

bool FileName::operator<(const FileName &other) const
{
    return QString::compare(m_data, other.m_data, HostOsInfo::fileNameCaseSensitivity()) < 0;
}

// Names that compare equal must hash equal, so this follows the same case rule as operator==.
// Changing the sensitivity override while a hash or set of names is filled would make its entries
// unfindable.
uint qHash(const FileName &fileName)
{
    if (HostOsInfo::fileNameCaseSensitivity() == Qt::CaseSensitive)
        return qHash(fileName.toString(), 0);
    // The folded form, as the case-insensitive comparison uses it: upper
    // case would part names it holds equal (the Kelvin sign and "k").
    return qHash(fileName.toString().toCaseFolded(), 0);
}

QDebug operator<<(QDebug dbg, const FileName &fileName)
{
    return dbg << fileName.toString();
}

QTextStream &operator<<(QTextStream &s, const FileName &fileName)
{
    return s << fileName.toString();
}

int FileNameList::removeDuplicates()
{
    QSet<FileName> seen;
    int removed = 0;
    // The index moves on only when a name is kept, because removeAt() shifts the next one into the
    // current place. For a, a, b the second a is removed at 1 and b is then examined at 1.
    for (int i = 0; i < size(); ) {
        const FileName &name = at(i);
        if (seen.contains(name)) {
            removeAt(i);
            ++removed;
        } else {
            seen.insert(name);
            ++i;
        }
    }
    return removed;
}

// An empty name gives an empty result rather than the base directory. "../b" against "/a/c" gives
// "/a/b"; an absolute name ignores the base and is only cleaned.
QString FileUtils::resolvePath(const QString &baseDir, const QString &fileName)
{
    if (fileName.isEmpty())
        return QString();
    if (isRelativePath(fileName))
        return QDir::cleanPath(baseDir + slash + fileName);
    return QDir::cleanPath(fileName);
}

bool FileUtils::isRelativePath(const QString &path)
{
    return Internal::isRelativePathForOs(path, HostOsInfo::hostOs());
}

QString FileUtils::normalizePathName(const QString &name)
{
    return Internal::normalizedPathName(name);
}

QString FileUtils::fileSystemFriendlyName(const QString &name)
{
    // \W in the Unicode sense: letters, digits and marks of every script stay.
    static const QRegularExpression nonWord(QLatin1String("\\W"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression underscores(QLatin1String("_+"));
    static const QRegularExpression leading(QLatin1String("^_*"));
    static const QRegularExpression trailing(QLatin1String("_+$"));

    QString result = name;
    // The order matters: runs are merged after the replacement, and the ends are trimmed last. "my
    // app (1)" becomes "my_app__1_", then "my_app_1_", then "my_app_1". A name made only of
    // punctuation ends up empty and gets the fixed name below.
    result.replace(nonWord, QLatin1String("_"));
    result.replace(underscores, QLatin1String("_"));
    result.remove(leading);
    result.remove(trailing);
    if (result.isEmpty())
        result = QLatin1String("unknown");
    return result;
}

// Gives the index within the whole name, not relative to startpos, or -1 when every remaining
// character is an ASCII letter, a digit, "_", "." or "-".
int FileUtils::indexOfQmakeUnfriendly(const QString &name, int startpos)
{
    static const QRegularExpression checkRegExp(QLatin1String("[^a-zA-Z0-9_.-]"));
    const QRegularExpressionMatch match = checkRegExp.match(name, startpos);
    return match.hasMatch() ? match.capturedStart() : -1;
}

QString FileUtils::qmakeFriendlyName(const QString &name)
{
    QString result = name;
    // The search may resume at the same position because the underscore just written is an
    // accepted character. The final call then also replaces "." and "-", so "a+b-1.0" ends as
    // "a_b_1_0".
    for (int pos = indexOfQmakeUnfriendly(result); pos >= 0; pos = indexOfQmakeUnfriendly(result, pos))
        result[pos] = QLatin1Char('_');
    return fileSystemFriendlyName(result);
}

bool FileUtils::makeWritable(const FileName &path)
{
    const QString fileName = path.toString();
    // Adds the owner's write permission to the existing ones, so the other bits survive. The
    // result is false when the permissions could not be set.
    return QFile::setPermissions(fileName, QFile::permissions(fileName) | QFile::WriteUser);
}

// Follows a chain of links to its end; a chain that does not end within
// 16 steps (a cycle) gives an empty name.
bool FileUtils::isResourcePath(const QString &path)
{
    return path.startsWith(QLatin1Char(':'));
}

// Follows links in the last component only; linked parent directories stay in the path. A path
// that is no link comes back as it was given, even when relative.
FileName FileUtils::resolveSymlinks(const FileName &path)
{
    QFileInfo f = path.toFileInfo();
    int links = 16;
    while (links) {
        --links;
        if (!f.isSymLink())
            break;
        f.setFile(f.symLinkTarget());
    }
    // A cycle never reaches the break above, so it runs the counter down to zero.
    if (links <= 0)
        return FileName();
    return FileName::fromString(f.filePath());
}

} // namespace Utils

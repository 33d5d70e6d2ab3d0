/*
 * Reads hexadecimal digits, finds shared prefixes and folders, and handles settings keys, regular
 * expressions and surrogate pairs. commonParentPath() hands over to commonPath(), which cuts the
 * result of commonPrefix() back to a separator.
 */
#include "stringutils.h"

#include <algorithm>

namespace Utils {

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

static int sharedPrefixLength(const QString &a, const QString &b)
{
    const int size = std::min(a.size(), b.size());
    int i = 0;
    while (i < size && a.at(i) == b.at(i))
        ++i;
    return i;
}

QString commonPrefix(const QStringList &strings)
{
    if (strings.isEmpty())
        return QString();
    // Comparing neighbours is enough: the shortest match between two neighbours is shared by all
    // strings. The loop ends early once nothing is left.
    int length = strings.first().size();
    for (int i = 1; i < strings.size() && length > 0; ++i)
        length = std::min(length, sharedPrefixLength(strings.at(i - 1), strings.at(i)));
    return strings.first().left(length);
}

QString commonPath(const QStringList &files)
{
    QStringList folders;
    folders.reserve(files.size());
    // The added separator lets a whole last folder count: "/a/b" and "/a/b/c" give "/a/b", while
    // "/a/b" and "/a/bc" share the text "/a/b", which is cut back to "/a".
    for (const QString &file : files)
        folders.append(file.endsWith(QLatin1Char('/')) ? file : file + QLatin1Char('/'));
    const QString prefix = commonPrefix(folders);
    int lastSeparator = prefix.lastIndexOf(QLatin1Char('/'));
    if (lastSeparator < 0)
        lastSeparator = prefix.lastIndexOf(QLatin1Char('\\'));
    return lastSeparator < 0 ? QString() : prefix.left(lastSeparator);
}

QString commonParentPath(const QStringList &paths)
{
    return commonPath(paths);
}

QString settingsGroupKey(const QString &id)
{
    QString group = id;
    // "A.Fonts & Colors" becomes "Fonts___Colors"; an id of just "A." is too short to lose its
    // prefix and gives "A_".
    if (group.size() > 2 && group.at(0).isLetter() && group.at(1) == QLatin1Char('.'))
        group.remove(0, 2);
    for (QChar &c : group) {
        if (!c.isLetter() && !c.isDigit() && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    }
    return group;
}

QRegExp createMinimalRegExp(const QString &pattern)
{
    QRegExp regExp(pattern, Qt::CaseSensitive, QRegExp::RegExp);
    regExp.setMinimal(true);
    return regExp;
}

int characterLength(const QString &text, int i)
{
    return i + 1 < text.size() && text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate()
            ? 2 : 1;
}

uint characterAt(const QString &text, int i)
{
    return characterLength(text, i) == 2 ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                                         : uint(text.at(i).unicode());
}

} // namespace Utils

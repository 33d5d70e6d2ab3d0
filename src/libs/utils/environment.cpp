/*
 * Holds variables in a map sorted by name and offers edits, comparison, reference expansion and
 * executable lookup on it. References are resolved in two ways: modify() handles $(NAME) and
 * ${NAME} in the values of a change list on any kind of system, while expandVariables() follows
 * the syntax of the system the environment is meant for. searchInPath() builds on the latter,
 * turns the expanded name into candidate file names and tries these directory by directory.
 */
#include "environment.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace Utils {

namespace {

// A value that refers to itself after its first character would otherwise be
// substituted without end, since inserted text is scanned again.
const int maxSubstitutionsPerValue = 100;

// Index of the first "=" that is not the first character, or -1.
int nameValueSeparator(const QString &s)
{
    // Starting at index 1 keeps the names whole that Windows uses for the current directory of a
    // drive: "=C:=C:\src" splits at index 3 into "=C:" and "C:\src".
    return s.indexOf(QLatin1Char('='), 1);
}

bool isUnixNameChar(QChar c)
{
    const ushort u = c.unicode();
    if (u >= 128)
        return c.isLetterOrNumber();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

} // namespace

void EnvironmentItem::sortByName(QList<EnvironmentItem> *list)
{
    std::sort(list->begin(), list->end(), [](const EnvironmentItem &a, const EnvironmentItem &b) {
        return a.name < b.name;
    });
}

// A string without a separator means removal: "FOO" unsets FOO, whereas "FOO=" sets it to an empty
// value. Order and duplicates are kept, as the items are applied in sequence.
QList<EnvironmentItem> EnvironmentItem::fromStringList(const QStringList &list)
{
    QList<EnvironmentItem> result;
    for (const QString &string : list) {
        const int pos = nameValueSeparator(string);
        if (pos < 0) {
            EnvironmentItem item(string);
            item.unset = true;
            result.append(item);
        } else {
            result.append(EnvironmentItem(string.left(pos), string.mid(pos + 1)));
        }
    }
    return result;
}

// The reverse of fromStringList(); a value that an unset item still carries is dropped.
QStringList EnvironmentItem::toStringList(const QList<EnvironmentItem> &list)
{
    QStringList result;
    for (const EnvironmentItem &item : list)
        result.append(item.unset ? item.name : item.name + QLatin1Char('=') + item.value);
    return result;
}

// Unlike in fromStringList(), a string without a separator is skipped. Of several entries for one
// name the last wins; for Windows, "Path=a" and "PATH=b" are the same name and leave PATH with
// "b".
Environment::Environment(const QStringList &env, OsType osType)
    : m_osType(osType)
{
    for (const QString &string : env) {
        const int pos = nameValueSeparator(string);
        if (pos >= 0)
            m_values.insert(normalizedName(string.left(pos)), string.mid(pos + 1));
    }
}

Environment Environment::systemEnvironment()
{
    static const Environment env(QProcessEnvironment::systemEnvironment().toStringList());
    return env;
}

// Each edit of m_values takes its key from here. Windows ignores the case of variable names, so
// "Path" and "PATH" must end up as one key there.
QString Environment::normalizedName(const QString &name) const
{
    return m_osType == OsTypeWindows ? name.toUpper() : name;
}

QChar Environment::listSeparator() const
{
    return m_osType == OsTypeWindows ? QLatin1Char(';') : QLatin1Char(':');
}

QStringList Environment::toStringList() const
{
    QStringList result;
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
        result.append(it.key() + QLatin1Char('=') + it.value());
    return result;
}

QProcessEnvironment Environment::toProcessEnvironment() const
{
    QProcessEnvironment result;
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
        result.insert(it.key(), it.value());
    return result;
}

// The key is not normalized, so for Windows it has to be given in upper case. A missing variable
// and an empty one both yield an empty string; hasKey() tells them apart.
QString Environment::value(const QString &key) const
{
    return m_values.value(key);
}

bool Environment::hasKey(const QString &key) const
{
    return m_values.contains(key);
}

void Environment::set(const QString &key, const QString &value)
{
    m_values.insert(normalizedName(key), value);
}

void Environment::unset(const QString &key)
{
    m_values.remove(normalizedName(key));
}

// Adds value at one end of a list variable unless it already stands there. Appending "/b" with ":"
// to "/a" gives "/a:/b", and doing so again changes nothing, because the text then ends with
// ":/b".
void Environment::addToList(const QString &key, const QString &value, const QString &sep,
                            bool append)
{
    const QString name = normalizedName(key);
    const auto it = m_values.find(name);
    if (it == m_values.end()) {
        m_values.insert(name, value);
        return;
    }
    // Only the end (or the start) is tested, an entry elsewhere is added again.
    if (append) {
        const QString toAppend = sep + value;
        if (!it.value().endsWith(toAppend))
            it.value().append(toAppend);
    } else {
        const QString toPrepend = value + sep;
        if (!it.value().startsWith(toPrepend))
            it.value().prepend(toPrepend);
    }
}

void Environment::appendWithSeparator(const QString &key, const QString &value,
                                      const QString &sep)
{
    addToList(key, value, sep, true);
}

void Environment::prependWithSeparator(const QString &key, const QString &value,
                                       const QString &sep)
{
    addToList(key, value, sep, false);
}

void Environment::appendToPath(const QString &value)
{
    appendWithSeparator(QLatin1String("PATH"), QDir::toNativeSeparators(value),
                        QString(listSeparator()));
}

void Environment::prependToPath(const QString &value)
{
    prependWithSeparator(QLatin1String("PATH"), QDir::toNativeSeparators(value),
                         QString(listSeparator()));
}

// Empty entries are dropped: "/bin::/usr/bin" gives two directories.
QStringList Environment::pathEntries() const
{
    return value(QLatin1String("PATH")).split(listSeparator(), Qt::SkipEmptyParts);
}

// Replaces references in place and goes on one character after the start of the inserted text, so
// references further inside a value are resolved as well. With PATH set to "/bin", "${PATH}:/opt"
// becomes "/bin:/opt". References to unknown names and ones without a closing bracket stay as they
// are.
QString Environment::substituteReferences(const QString &input) const
{
    QString result = input;
    int substitutions = 0;
    for (int i = 0; i + 1 < result.size() && substitutions < maxSubstitutionsPerValue; ++i) {
        if (result.at(i) != QLatin1Char('$'))
            continue;
        const QChar open = result.at(i + 1);
        QChar close;
        if (open == QLatin1Char('('))
            close = QLatin1Char(')');
        else if (open == QLatin1Char('{'))
            close = QLatin1Char('}');
        else
            continue;
        const int end = result.indexOf(close, i);
        if (end < 0)
            continue;
        const auto it = m_values.constFind(result.mid(i + 2, end - i - 2));
        if (it == m_values.constEnd())
            continue;
        result.replace(i, end - i + 1, it.value());
        ++substitutions;
    }
    return result;
}

void Environment::modify(const QList<EnvironmentItem> &list)
{
    // Every item sees the environment as it was before the list.
    Environment result = *this;
    // References are looked up in *this, while the edits go to the copy. With A=1 followed by
    // B=${A}, B gets the value A had before. Of several items for one name the last decides.
    for (const EnvironmentItem &item : list) {
        if (item.unset)
            result.unset(item.name);
        else
            result.set(item.name, substituteReferences(item.value));
    }
    *this = result;
}

// Walks both maps in step, which works because QMap iterates in key order. From {A=1, B=2} to
// {B=2, C=3} the result is A unset and C=3; B is equal and gives no item.
QList<EnvironmentItem> Environment::changesTo(const Environment &other) const
{
    QList<EnvironmentItem> result;
    auto thisIt = m_values.constBegin();
    auto otherIt = other.m_values.constBegin();
    while (thisIt != m_values.constEnd() || otherIt != other.m_values.constEnd()) {
        if (otherIt == other.m_values.constEnd()
                || (thisIt != m_values.constEnd() && thisIt.key() < otherIt.key())) {
            EnvironmentItem item(thisIt.key());
            item.unset = true;
            result.append(item);
            ++thisIt;
        } else if (thisIt == m_values.constEnd() || otherIt.key() < thisIt.key()) {
            result.append(EnvironmentItem(otherIt.key(), otherIt.value()));
            ++otherIt;
        } else {
            if (thisIt.value() != otherIt.value())
                result.append(EnvironmentItem(otherIt.key(), otherIt.value()));
            ++thisIt;
            ++otherIt;
        }
    }
    return result;
}

// The name as given comes first. For Windows, a name without a suffix is followed by one candidate
// per PATHEXT entry: "make" with ".COM;.EXE" gives "make", "make.com" and "make.exe".
QStringList Environment::executableCandidates(const QString &executable) const
{
    QStringList result(executable);
    if (m_osType != OsTypeWindows || !QFileInfo(executable).suffix().isEmpty())
        return result;
    const QStringList extensions = value(QLatin1String("PATHEXT")).split(QLatin1Char(';'));
    for (const QString &extension : extensions)
        result.append(executable + extension.toLower());
    return result;
}

FileName Environment::searchInDirectory(const QString &directory,
                                        const QStringList &candidates) const
{
    // Without this test an empty directory would become "/" below and the search would go to the
    // root.
    if (directory.isEmpty())
        return FileName();
    QString dir = directory;
    if (!dir.endsWith(QLatin1Char('/')))
        dir.append(QLatin1Char('/'));
    for (const QString &candidate : candidates) {
        const QFileInfo fi(dir + candidate);
        if (fi.exists() && fi.isFile() && fi.isExecutable())
            return FileName::fromString(fi.absoluteFilePath());
    }
    return FileName();
}

// Returns an empty name when nothing is found, except for an absolute path, which comes back even
// if no such file exists. A relative name is looked for in the additional directories first.
FileName Environment::searchInPath(const QString &executable,
                                   const QStringList &additionalDirectories) const
{
    if (executable.isEmpty())
        return FileName();

    const QString exec = QDir::cleanPath(expandVariables(executable));
    const QStringList candidates = executableCandidates(exec);

    if (QFileInfo(exec).isAbsolute()) {
        for (const QString &candidate : candidates) {
            const FileName fn = FileName::fromString(candidate);
            if (fn.exists())
                return fn;
        }
        return FileName::fromString(exec);
    }

    // Shared by both loops, so a directory given in additionalDirectories and again in PATH is
    // looked into once. Entries are compared as they are spelled.
    QSet<QString> searched;
    for (const QString &dir : additionalDirectories) {
        if (searched.contains(dir))
            continue;
        searched.insert(dir);
        const FileName found = searchInDirectory(dir, candidates);
        if (!found.isEmpty())
            return found;
    }

    // A name with a directory part is relative to the given directories only.
    if (executable.contains(QLatin1Char('/')))
        return FileName();

    for (const QString &entry : pathEntries()) {
        if (searched.contains(entry))
            continue;
        searched.insert(entry);
        const FileName found = searchInDirectory(QDir::fromNativeSeparators(entry), candidates);
        if (!found.isEmpty())
            return found;
    }
    return FileName();
}

QString Environment::expandVariables(const QString &input) const
{
    return m_osType == OsTypeWindows ? expandWindowsVariables(input)
                                     : expandUnixVariables(input);
}

// "%NAME%", names compared in upper case. The result is built as the input
// is read, so a long value with many references costs its length once.
QString Environment::expandWindowsVariables(const QString &input) const
{
    QString result;
    // copied is the end of the input already dealt with in result; open is the position of the "%"
    // that may start a reference, or -1.
    int copied = 0;
    int open = -1;
    for (int i = 0; i < input.size(); ++i) {
        if (input.at(i) != QLatin1Char('%'))
            continue;
        if (open < 0) {
            open = i;
            continue;
        }
        const QString name = input.mid(open + 1, i - open - 1).toUpper();
        const auto it = name.isEmpty() ? m_values.constEnd() : m_values.constFind(name);
        // An unknown or empty name leaves its text in place, and its closing "%" may open the next
        // reference: in "%x%PATH%" with no variable X, the second "%" starts "%PATH%".
        if (it == m_values.constEnd()) {
            open = i;
            continue;
        }
        result += QStringView(input).mid(copied, open - copied);
        result += it.value();
        copied = i + 1;
        open = -1;
    }
    if (copied == 0)
        return input;
    result += QStringView(input).mid(copied);
    return result;
}

// "$NAME" and "${NAME}"; a value put in is not read again for references.
QString Environment::expandUnixVariables(const QString &input) const
{
    // AfterDollar has just passed the "$"; the last two collect a name. BracedName takes any
    // characters up to "}", PlainName stops at the first one that isUnixNameChar() rejects.
    enum State { Normal, AfterDollar, BracedName, PlainName };
    QString result;
    int copied = 0;
    // Adds the input between the last replaced reference and this one, then the value, and moves
    // copied past the reference. With A=1, "x$A-" adds "x" and "1" and sets copied to 3.
    const auto put = [&](int refStart, int refEnd, const QString &value) {
        result += QStringView(input).mid(copied, refStart - copied);
        result += value;
        copied = refEnd;
    };
    State state = Normal;
    int refStart = 0;
    int nameStart = 0;
    int i = 0;
    while (i < input.size()) {
        const QChar c = input.at(i);
        switch (state) {
        case Normal:
            if (c == QLatin1Char('$')) {
                refStart = i;
                state = AfterDollar;
            }
            ++i;
            break;
        case AfterDollar:
            if (c == QLatin1Char('{')) {
                nameStart = i + 1;
                state = BracedName;
            } else if (isUnixNameChar(c)) {
                nameStart = i;
                state = PlainName;
            } else {
                state = Normal;
            }
            ++i;
            break;
        case BracedName:
            if (c == QLatin1Char('}')) {
                const auto it = m_values.constFind(input.mid(nameStart, i - nameStart));
                if (it != m_values.constEnd())
                    put(refStart, i + 1, it.value());
                state = Normal;
            }
            ++i;
            break;
        case PlainName:
            if (isUnixNameChar(c)) {
                ++i;
                break;
            }
            {
                // The terminating character is read again: it may start the next reference.
                const auto it = m_values.constFind(input.mid(nameStart, i - nameStart));
                if (it != m_values.constEnd())
                    put(refStart, i, it.value());
                else
                    ++i;
            }
            state = Normal;
            break;
        }
    }
    // A plain name that reaches the end of the input has no terminating character, so the loop
    // leaves it unresolved. An unclosed "${" stays as text.
    if (state == PlainName) {
        const auto it = m_values.constFind(input.mid(nameStart));
        if (it != m_values.constEnd())
            put(refStart, input.size(), it.value());
    }
    if (copied == 0)
        return input;
    result += QStringView(input).mid(copied);
    return result;
}

} // namespace Utils

#include "watchutils.h"

#include <QSet>

#include <cctype>

namespace Debugger::Internal {

// Calls the function for every character outside string and character
// literals; inside them characters are copied as they are.
template <typename Visit>
static bool walkCode(const QString &text, QString *out, Visit visit)
{
    QChar quote;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            out->append(c);
            if (c == QLatin1Char('\\') && i + 1 < text.size()) {
                out->append(text.at(++i));
            } else if (c == quote) {
                quote = QChar();
            }
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            out->append(c);
            continue;
        }
        if (!visit(text, i, out))
            return false;
    }
    return true;
}

static bool isAssignmentAt(const QString &text, int i)
{
    if (text.at(i) != QLatin1Char('='))
        return false;
    const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
    if (next == QLatin1Char('='))
        return false;
    const QChar prev = i > 0 ? text.at(i - 1) : QChar();
    if (prev == QLatin1Char('=') || prev == QLatin1Char('!'))
        return false;
    // "<=" and ">=" compare, "<<=" and ">>=" assign.
    if (prev == QLatin1Char('<') || prev == QLatin1Char('>'))
        return i > 1 && text.at(i - 2) == prev;
    return true;
}

// Runs of white space outside literals become one space, so that a selection
// over several lines reaches the engine as one line.
static bool appendCollapsedSpace(QChar c, QString *out)
{
    if (!c.isSpace())
        return false;
    if (!out->isEmpty() && !out->endsWith(QLatin1Char(' ')))
        out->append(QLatin1Char(' '));
    return true;
}

QString stripObviousSideEffects(const QString &expression)
{
    QString result;
    const bool harmless = walkCode(expression, &result, [](const QString &text, int &i, QString *out) {
        const QChar c = text.at(i);
        if (appendCollapsedSpace(c, out))
            return true;
        if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && i + 1 < text.size()
                && text.at(i + 1) == c) {
            ++i; // increments and decrements are dropped
            return true;
        }
        if (isAssignmentAt(text, i))
            return false;
        out->append(c);
        return true;
    });
    return harmless ? result.trimmed() : QString();
}

QString formatAddress(quint64 address)
{
    return address ? QLatin1String("0x") + QString::number(address, 16) : QString();
}

QString simplifyCppExpression(const QString &expression)
{
    QString result;
    walkCode(expression.trimmed(), &result, [](const QString &text, int &i, QString *out) {
        const QChar c = text.at(i);
        if (!appendCollapsedSpace(c, out))
            out->append(c);
        return true;
    });
    result = result.trimmed();
    while (result.endsWith(QLatin1Char(';')))
        result = result.left(result.size() - 1).trimmed();
    return result;
}

} // namespace Debugger::Internal

namespace Debugger::Internal {

static bool endsWithAny(const QString &text, std::initializer_list<const char *> tails)
{
    for (const char *tail : tails) {
        if (text.endsWith(QLatin1String(tail)))
            return true;
    }
    return false;
}

static bool containsAny(const QString &text, std::initializer_list<const char *> parts)
{
    for (const char *part : parts) {
        if (text.contains(QLatin1String(part)))
            return true;
    }
    return false;
}

bool isFunctionToSkip(const QString &function, const QString &fileName)
{
    return endsWithAny(fileName, {"/qobject.cpp", "/moc_qobject.cpp", "/qmetaobject.cpp",
                                  "/qmetaobject_p.h", ".moc"})
        || endsWithAny(function, {"::qt_metacall", "::d_func", "::q_func"});
}

bool isFunctionToLeave(const QString &function, const QString &fileName)
{
    if (endsWithAny(function, {"QObjectPrivate::setCurrentSender", "QMutexPool::get"}))
        return true;
    if (fileName.endsWith(QLatin1String(".cpp"))) {
        if (fileName.endsWith(QLatin1String("/qmetaobject.cpp"))
                && function.endsWith(QLatin1String("QMetaObject::methodOffset")))
            return true;
        if (fileName.endsWith(QLatin1String("/qobject.cpp"))
                && endsWithAny(function, {"QObjectConnectionListVector::at", "~QObject"}))
            return true;
        return endsWithAny(fileName, {"/qmutex.cpp", "/qthread.cpp", "/qthread_unix.cpp"});
    }
    if (fileName.endsWith(QLatin1String(".h"))) {
        return endsWithAny(fileName, {"/qobject.h", "/qmutex.h", "/qvector.h", "/qlist.h",
                                      "/qhash.h", "/qmap.h", "/qshareddata.h", "/qstring.h",
                                      "/qglobal.h"});
    }
    return containsAny(fileName, {"/qbasicatomic", "/qorderedmutexlocker_p", "/qatomic"});
}

QByteArray stripPointerSuffix(const QByteArray &type)
{
    QByteArray result = type;
    if (result.endsWith('*'))
        result.chop(1);
    if (result.endsWith("* const"))
        result.chop(7);
    if (result.endsWith(' '))
        result.chop(1);
    return result;
}

// Whether the first `size` bytes of the type end in `tail`.
static bool prefixEndsWith(const QByteArray &type, int size, const char *tail)
{
    const int n = int(qstrlen(tail));
    return size >= n && qstrncmp(type.constData() + size - n, tail, uint(n)) == 0;
}

QByteArray quoteTypeForGdb(const QByteArray &type)
{
    // One star per pointer level after the quoted base. The levels are
    // stripped as stripPointerSuffix does, in a loop: a type may have more
    // of them than the stack has frames.
    int size = type.size();
    int stars = 0;
    while (prefixEndsWith(type, size, "*") || prefixEndsWith(type, size, "* const")) {
        if (prefixEndsWith(type, size, "*"))
            --size;
        if (prefixEndsWith(type, size, "* const"))
            size -= 7;
        if (prefixEndsWith(type, size, " "))
            --size;
        ++stars;
    }

    QByteArray accu;
    QByteArray result;
    int level = 0;
    const auto flush = [&] {
        if (accu.contains(':') || accu.contains('<'))
            result += '\'' + accu + '\'';
        else
            result += accu;
        accu.clear();
    };
    for (int i = 0; i < size; ++i) {
        const char c = type.at(i);
        const uchar u = uchar(c);
        // Bytes past ASCII are parts of UTF-8 letters of a name.
        const bool plain = u >= 128 || std::isalnum(u) || c == ' ' || c == ':' || c == '_';
        if (plain) {
            accu += c;
        } else if (c == '<') {
            ++level;
            accu += c;
        } else if (c == '>') {
            --level;
            accu += c;
        } else if (level > 0) {
            accu += c;
        } else {
            flush();
            result += c;
        }
    }
    flush();
    return result + QByteArray(stars, '*');
}

QString formatAddressForToolTip(quint64 address)
{
    QString digits = QString::number(address, 16);
    if (address) {
        const int padded = (digits.size() + 3) / 4 * 4;
        digits = digits.rightJustified(padded, QLatin1Char('0'));
        if (padded == 8 || padded == 12 || padded == 16) {
            for (int pos = padded - 4; pos > 0; pos -= 4)
                digits.insert(pos, QLatin1Char(':'));
        }
    }
    return QLatin1String("0x") + digits;
}

// The UTF-16 units of the identifier character at `i`: 2 for a letter or
// digit beyond the first plane, 0 when there is none.
static int identifierCharSize(const QString &text, int i)
{
    const QChar c = text.at(i);
    if (c.unicode() < 128)
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return QChar::isLetterOrNumber(QChar::surrogateToUcs4(c, text.at(i + 1))) ? 2 : 0;
    return c.isLetterOrNumber() ? 1 : 0;
}

bool containsIdentifierChar(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        if (identifierCharSize(text, i))
            return true;
    }
    return false;
}

bool containsSideEffectOperator(const QString &text)
{
    return containsAny(text, {"-=", "+=", "/=", "%=", "*=", "&=", "|=", "^=", "--", "++"});
}

bool isCppKeyword(const QString &text)
{
    static const QSet<QString> keywords = [] {
        QSet<QString> words;
        for (const char *word : {"auto", "break", "case", "class", "const", "constexpr", "catch",
                                 "continue", "const_cast", "do", "default", "delete", "decltype",
                                 "dynamic_cast", "else", "extern", "enum", "explicit", "for",
                                 "friend", "goto", "if", "inline", "mutable", "new", "namespace",
                                 "noexcept", "operator", "public", "protected", "private",
                                 "return", "register", "reinterpret_cast", "struct", "switch",
                                 "static_cast", "template", "typename", "try", "throw", "typedef",
                                 "union", "using", "void", "volatile", "virtual", "while"})
            words.insert(QLatin1String(word));
        return words;
    }();
    return keywords.contains(text);
}

QString dropObviousSideEffects(const QString &expression)
{
    QString e = expression.trimmed();
    if (e.isEmpty())
        return QString();
    if (e.startsWith(QLatin1Char('#')) || !containsIdentifierChar(e) || isCppKeyword(e))
        return QString();
    if (e.startsWith(QLatin1Char('"')) && e.endsWith(QLatin1Char('"')))
        return QString();
    if (e.startsWith(QLatin1String("++")) || e.startsWith(QLatin1String("--")))
        e.remove(0, 2);
    if (e.endsWith(QLatin1String("++")) || e.endsWith(QLatin1String("--")))
        e.chop(2);
    if (e.startsWith(QLatin1Char('<')) || e.startsWith(QLatin1Char('[')))
        return QString();
    if (containsSideEffectOperator(e) || e.isEmpty())
        return QString();
    return e;
}

QString firstIdentifierExpression(const QString &text)
{
    const QString trimmed = text.trimmed();
    int from = 0;
    while (from < trimmed.size() && !identifierCharSize(trimmed, from))
        ++from;
    if (from == trimmed.size())
        return dropObviousSideEffects(trimmed);
    int to = from;
    while (to < trimmed.size()) {
        const int size = identifierCharSize(trimmed, to);
        if (!size)
            break;
        to += size;
    }
    return dropObviousSideEffects(trimmed.mid(from, to - from));
}

} // namespace Debugger::Internal

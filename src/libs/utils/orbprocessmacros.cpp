// Macro expansion inside process argument strings: each value is quoted so
// that it stays one literal piece of the argument in which it stands.

#include "orbprocess.h"

#include "macroexpander.h"

#include <QStack>

namespace Utils {

namespace {

QChar charAt(const QString &str, int pos)
{
    return pos < str.length() ? str.at(pos) : QChar();
}

int trailingBackslashes(const QString &str)
{
    int n = 0;
    while (n < str.length() && str.at(str.length() - 1 - n) == QLatin1Char('\\'))
        ++n;
    return n;
}

bool isSpecialWin(const QString &str)
{
    // The same class the Windows quoting decides on.
    return OrbProcess::quoteArgument(str, OsTypeWindows) != str;
}

bool hasQuoteMetaUnix(const QString &str)
{
    return OrbProcess::quoteArgument(str, OsTypeLinux) != str;
}

// The next reference at or after *pos; length 0 when none is left.
struct Reference
{
    int pos = 0;
    int length = 0;
    QString value;

    bool find(AbstractMacroExpander *expander, const QString &str, int from)
    {
        pos = from;
        length = expander->findMacro(str, &pos, &value);
        return length != 0;
    }
    bool exists() const { return length != 0; }
};

enum UnixState { Basic, SingleQuoted, DoubleQuoted, CommandSubst, Arithmetic, ParameterSubst, Group };

struct UnixStateEntry
{
    UnixState state;
    bool inDoubleQuotes;
};

struct ArithmeticSnapshot
{
    QString str;
    int pos;
    Reference reference;
    QStack<UnixStateEntry> stack;
};

QString quoteForUnixState(const QString &value, const UnixStateEntry &state)
{
    if (state.inDoubleQuotes) {
        QString ret;
        for (const QChar c : value) {
            if (c == QLatin1Char('$') || c == QLatin1Char('`') || c == QLatin1Char('"')
                    || c == QLatin1Char('\\')) {
                ret += QLatin1Char('\\');
            }
            ret += c;
        }
        return ret;
    }
    if (state.state == SingleQuoted) {
        QString ret = value;
        return ret.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    }
    return value.isEmpty() || hasQuoteMetaUnix(value)
            ? OrbProcess::quoteArgument(value, OsTypeLinux) : value;
}

// Rewrites the backquote at pos to "$( " and its partner to ")", removing the
// backslashes that only the backquote form needs. False without a partner.
bool rewriteBackquotes(QString *str, int pos, bool inDoubleQuotes)
{
    str->replace(pos, 1, QLatin1String("$( "));
    for (int p = pos + 3; ; ++p) {
        if (p >= str->length())
            return false;
        const QChar c = str->at(p);
        if (c == QLatin1Char('`')) {
            str->replace(p, 1, QLatin1Char(')'));
            return true;
        }
        if (c != QLatin1Char('\\'))
            continue;
        const QChar next = charAt(*str, p + 1);
        if (next == QLatin1Char('$') || next == QLatin1Char('`') || next == QLatin1Char('\\')
                || (next == QLatin1Char('"') && inDoubleQuotes)) {
            str->remove(p, 1); // the loop passes over the escaped character
        } else {
            ++p;
        }
    }
}

bool expandUnix(QString *cmd, AbstractMacroExpander *expander)
{
    QString str = *cmd;
    Reference ref;
    if (!ref.find(expander, str, 0))
        return true;

    UnixStateEntry state{Basic, false};
    QStack<UnixStateEntry> stack;
    QStack<ArithmeticSnapshot> snapshots;
    auto enter = [&](UnixState next, bool inDoubleQuotes) {
        stack.push(state);
        state = {next, inDoubleQuotes};
    };
    auto leave = [&] { state = stack.pop(); };

    int pos = 0;
    while (pos < str.length()) {
        if (pos == ref.pos) {
            const QString value = quoteForUnixState(ref.value, state);
            str.replace(pos, ref.length, value);
            pos += value.length();
            if (!ref.find(expander, str, pos))
                break;
            continue;
        }
        const QChar c = str.at(pos);
        if (state.state == SingleQuoted) {
            if (c == QLatin1Char('\''))
                leave();
        } else if (c == QLatin1Char('\\')) {
            if (pos + 1 == ref.pos)
                return false; // a reference cannot be escaped
            pos += 2;
            continue;
        } else if (c == QLatin1Char('$')) {
            const QChar next = charAt(str, pos + 1);
            // "$" swallows the next character; a reference there would not
            // expand as a literal value.
            if (pos + 1 == ref.pos)
                return false;
            if (next == QLatin1Char('(')) {
                if (charAt(str, pos + 2) == QLatin1Char('(')) {
                    enter(Arithmetic, state.inDoubleQuotes);
                    pos += 3;
                    snapshots.push({str, pos, ref, stack});
                    continue;
                }
                enter(CommandSubst, false);
            } else if (next == QLatin1Char('{')) {
                enter(ParameterSubst, state.inDoubleQuotes);
            }
            pos += 2;
            continue;
        } else if (c == QLatin1Char('`')) {
            if (!rewriteBackquotes(&str, pos, state.inDoubleQuotes))
                return false;
            enter(CommandSubst, false);
            pos += 3;
            if (!ref.find(expander, str, pos))
                break;
            continue;
        } else if (state.state == DoubleQuoted) {
            if (c == QLatin1Char('"'))
                leave();
        } else if (c == QLatin1Char('\'') && !state.inDoubleQuotes) {
            enter(SingleQuoted, false);
        } else if (c == QLatin1Char('"') && !state.inDoubleQuotes) {
            enter(DoubleQuoted, true);
        } else if (state.state == ParameterSubst) {
            if (c == QLatin1Char('}'))
                leave();
        } else if (c == QLatin1Char('(')) {
            enter(CommandSubst, state.inDoubleQuotes);
        } else if (c == QLatin1Char('{')) {
            enter(Group, state.inDoubleQuotes);
        } else if (c == QLatin1Char(')')) {
            if (state.state == Arithmetic) {
                if (charAt(str, pos + 1) == QLatin1Char(')')) {
                    leave();
                    snapshots.pop();
                    pos += 2;
                    continue;
                }
                // The "$((" was a "$( (" after all.
                const ArithmeticSnapshot snapshot = snapshots.pop();
                str = snapshot.str;
                pos = snapshot.pos;
                ref = snapshot.reference;
                stack = snapshot.stack;
                state = {CommandSubst, false};
                enter(CommandSubst, false);
                continue;
            }
            // One that closes nothing (a case pattern, or a syntax error the
            // shell reports) leaves the quoting where it is.
            if (state.state == CommandSubst)
                leave();
        } else if (c == QLatin1Char('}')) {
            if (state.state == Group)
                leave();
        }
        ++pos;
    }
    *cmd = str;
    return true;
}

enum CmdState { CmdPlain, CmdQuoted, CmdCaretEscaped };
enum CrtState { CrtPlain, CrtAfterEmptyValue, CrtInWord, CrtJustClosed, CrtAfterInsertedClose,
                CrtQuoted, CrtInsertedOpen };

// Before each quote of the value: double the backslashes in front of it (the
// pending ones count when the run starts the value), close the quoting, add an
// escaped literal quote and reopen.
QString escapeQuotesWin(const QString &value, int pending)
{
    QString ret;
    int run = pending;
    for (const QChar c : value) {
        if (c == QLatin1Char('"')) {
            ret += QString(run, QLatin1Char('\\')) + QLatin1String("\"\\^\"");
            run = 0;
        } else if (c == QLatin1Char('\\')) {
            ++run;
        } else {
            run = 0;
        }
        ret += c;
    }
    return ret;
}

bool expandWindows(QString *cmd, AbstractMacroExpander *expander)
{
    QString str = *cmd;
    Reference ref;
    if (!ref.find(expander, str, 0))
        return true;

    CmdState cmdState = CmdPlain;
    CrtState crtState = CrtPlain;
    int typedBackslashes = 0;
    int pendingBackslashes = 0;
    auto insideCrtQuotes = [&] { return crtState == CrtQuoted || crtState == CrtInsertedOpen; };
    auto insert = [&](int pos, const QString &text) {
        str.insert(pos, text);
        if (ref.exists())
            ref.pos += text.length();
        return text.length();
    };

    for (int pos = 0; ; ) {
        if (ref.exists() && pos == ref.pos) {
            if (cmdState == CmdCaretEscaped)
                return false;
            if ((cmdState == CmdQuoted) != (crtState == CrtQuoted))
                return false; // cmd.exe and the C runtime disagree about quoting
            pendingBackslashes += typedBackslashes;
            typedBackslashes = 0;
            QString value = ref.value;
            if (insideCrtQuotes()) {
                value = escapeQuotesWin(value, pendingBackslashes);
                const int trailing = trailingBackslashes(value);
                pendingBackslashes = trailing == value.length() ? pendingBackslashes + trailing
                                                                : trailing;
            } else if (value.isEmpty()) {
                if (crtState == CrtPlain)
                    crtState = CrtAfterEmptyValue;
                else if (crtState == CrtJustClosed)
                    crtState = CrtAfterInsertedClose; // a quote next would read as literal
            } else if (isSpecialWin(value)) {
                if (crtState == CrtJustClosed)
                    return false;
                value = QString(pendingBackslashes, QLatin1Char('\\')) + QLatin1Char('"')
                        + escapeQuotesWin(value, 0);
                crtState = CrtInsertedOpen;
                pendingBackslashes = trailingBackslashes(value);
            } else {
                crtState = CrtInWord;
                const int trailing = trailingBackslashes(value);
                pendingBackslashes = trailing == value.length() ? pendingBackslashes + trailing
                                                                : trailing;
            }
            str.replace(pos, ref.length, value);
            pos += value.length();
            ref.find(expander, str, pos);
            continue;
        }

        if (crtState == CrtInsertedOpen) {
            pos += insert(pos, QString(pendingBackslashes, QLatin1Char('\\')) + QLatin1Char('"'));
            pendingBackslashes = 0;
            crtState = CrtAfterInsertedClose;
        }
        const QChar c = charAt(str, pos);
        if (c == QLatin1Char('^') && cmdState == CmdPlain) {
            cmdState = CmdCaretEscaped;
            ++pos;
            continue;
        }
        if (c.isNull() || c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (!insideCrtQuotes()) {
                if (crtState == CrtAfterEmptyValue)
                    pos += insert(pos, QStringLiteral("\"\"")); // keep the empty argument
                crtState = CrtPlain;
            }
            if (c.isNull()) {
                *cmd = str;
                return true;
            }
            typedBackslashes = pendingBackslashes = 0;
        } else if (c == QLatin1Char('\\')) {
            ++typedBackslashes;
            if (!insideCrtQuotes())
                crtState = CrtInWord;
        } else if (c == QLatin1Char('"')) {
            if (pendingBackslashes)
                pos += insert(pos, QString(pendingBackslashes, QLatin1Char('\\')));
            if (cmdState != CmdCaretEscaped)
                cmdState = cmdState == CmdPlain ? CmdQuoted : CmdPlain;
            if (typedBackslashes & 1) {
                if (!insideCrtQuotes())
                    crtState = CrtInWord;
            } else if (crtState == CrtJustClosed) {
                crtState = CrtInWord; // a doubled quote
            } else if (crtState == CrtAfterInsertedClose) {
                return false; // a quote right behind an expanded, quoted value
            } else {
                crtState = crtState == CrtQuoted ? CrtJustClosed : CrtQuoted;
            }
            typedBackslashes = pendingBackslashes = 0;
        } else {
            if (!insideCrtQuotes())
                crtState = CrtInWord;
            typedBackslashes = pendingBackslashes = 0;
        }
        if (!ref.exists() && pendingBackslashes == 0) {
            *cmd = str;
            return true;
        }
        if (cmdState == CmdCaretEscaped)
            cmdState = CmdPlain;
        ++pos;
    }
}

} // namespace

bool OrbProcess::expandArgumentMacros(QString *args, AbstractMacroExpander *expander,
                                      OsType osType)
{
    if (args->isEmpty())
        return true;
    return osType == OsTypeWindows ? expandWindows(args, expander) : expandUnix(args, expander);
}

QString OrbProcess::expandArgumentMacros(const QString &args, AbstractMacroExpander *expander,
                                         OsType osType)
{
    QString ret = args;
    return expandArgumentMacros(&ret, expander, osType) ? ret : args;
}

} // namespace Utils

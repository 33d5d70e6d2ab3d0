#include "orbprocess.h"

#include "orbassert.h"
#include "processidcheck.h"

#include <QCoreApplication>
#include <QDir>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <signal.h>
#endif

namespace Utils {

namespace {

// Character classes: one bit per code unit below 128; every other code unit
// is an ordinary character.
using CharClass = uchar[16];

// controls, space ! " # $ & ' ( ) * ; < > ? [ \ ] ` { | } ~
const CharClass quoteMetaUnix = {0xff, 0xff, 0xff, 0xff, 0xdf, 0x07, 0x00, 0xd8,
                                 0x00, 0x00, 0x00, 0x38, 0x01, 0x00, 0x00, 0x78};
// " # $ & ' ( ) * ; < > ? [ \ ] ` { | }
const CharClass metaUnix = {0x00, 0x00, 0x00, 0x00, 0xdc, 0x07, 0x00, 0xd8,
                            0x00, 0x00, 0x00, 0x38, 0x01, 0x00, 0x00, 0x38};
// controls, space " & ( ) , ; < = > ^ |
const CharClass specialWin = {0xff, 0xff, 0xff, 0xff, 0x45, 0x13, 0x00, 0x78,
                              0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x10};
// & ( ) < > |
const CharClass metaWin = {0x00, 0x00, 0x00, 0x00, 0x40, 0x03, 0x00, 0x50,
                           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10};

bool isIn(const CharClass &charClass, QChar c)
{
    const ushort u = c.unicode();
    return u < 128 && (charClass[u >> 3] & (1 << (u & 7)));
}

bool hasCharIn(const CharClass &charClass, const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [&](QChar c) { return isIn(charClass, c); });
}

bool isBlankWin(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The shell's own field separators. Quoting covers every control character
// and space, so whatever splits here is also what gets quoted.
bool isBlankUnix(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

bool isVarNameCharUnix(QChar c)
{
    return c.isLetter() || c.isDigit() || c == QLatin1Char('_');
}

// The Windows rules are also applied on other hosts, so the conversion cannot
// rely on QDir::toNativeSeparators.
QString toWindowsSeparators(QString path)
{
    return path.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

void expandVariablesWin(QString *args, const Environment *env, const QString *pwd)
{
    int offset = 0;
    for (;;) {
        const int start = args->indexOf(QLatin1Char('%'), offset);
        if (start < 0)
            return;
        const int end = args->indexOf(QLatin1Char('%'), start + 1);
        if (end < 0)
            return;
        const QString name = args->mid(start + 1, end - start - 1).toUpper();
        const QString value = name == QLatin1String("CD") && pwd && !pwd->isEmpty()
                ? toWindowsSeparators(*pwd) : env->value(name);
        if (value.isEmpty()) {
            offset = end;
            continue;
        }
        args->replace(start, end - start + 1, value);
        offset = start + value.length();
    }
}

QString prepareArgumentsWin(const QString &arguments, OrbProcess::ArgumentError *err,
                            const Environment *env, const QString *pwd)
{
    QString args = arguments;
    if (env) {
        expandVariablesWin(&args, env, pwd);
    } else if (args.contains(QLatin1Char('%'))) {
        *err = OrbProcess::MetaCharacterError;
        return QString();
    }
    for (int p = 0; p < args.length(); ++p) {
        const QChar c = args.at(p);
        if (c == QLatin1Char('^')) {
            args.remove(p, 1); // the character behind it is taken as it is
        } else if (c == QLatin1Char('"')) {
            do {
                if (++p == args.length())
                    break; // an unclosed quote is no error for cmd.exe
            } while (args.at(p) != QLatin1Char('"'));
        } else if (isIn(metaWin, c)) {
            *err = OrbProcess::MetaCharacterError;
            return QString();
        }
    }
    *err = OrbProcess::NoArgumentError;
    return args;
}

// The C runtime's rules for taking a command line apart.
QStringList splitArgumentsWin(const QString &args, OrbProcess::ArgumentError *err)
{
    QStringList ret;
    const int length = args.length();
    int p = 0;
    for (;;) {
        for (;;) {
            if (p == length) {
                *err = OrbProcess::NoArgumentError;
                return ret;
            }
            if (!isBlankWin(args.at(p)))
                break;
            ++p;
        }
        QString arg;
        bool inQuote = false;
        for (;;) {
            bool copy = true;
            int backslashes = 0;
            while (p < length && args.at(p) == QLatin1Char('\\')) {
                ++p;
                ++backslashes;
            }
            if (p < length && args.at(p) == QLatin1Char('"')) {
                if (!(backslashes & 1)) {
                    if (inQuote && p + 1 < length && args.at(p + 1) == QLatin1Char('"'))
                        ++p; // a doubled quote inside quotes is a literal one
                    else
                        copy = false;
                    inQuote = !inQuote;
                }
                backslashes >>= 1;
            }
            arg.append(QString(backslashes, QLatin1Char('\\')));
            if (p == length || (!inQuote && isBlankWin(args.at(p)))) {
                if (inQuote) {
                    *err = OrbProcess::QuotingError;
                    return QStringList();
                }
                ret.append(arg);
                break;
            }
            if (copy)
                arg.append(args.at(p));
            ++p;
        }
    }
}

// A POSIX shell's word splitting, without running anything.
class UnixSplitter
{
public:
    UnixSplitter(const QString &args, bool abortOnMeta, const Environment *env,
                 const QString *pwd)
        : m_args(args), m_abortOnMeta(abortOnMeta), m_env(env), m_pwd(pwd)
    {}

    QStringList split(OrbProcess::ArgumentError *err)
    {
        QStringList ret;
        if (!splitInto(&ret)) {
            *err = m_error;
            return QStringList();
        }
        *err = OrbProcess::NoArgumentError;
        return ret;
    }

private:
    bool atEnd() const { return m_pos >= m_args.length(); }
    bool isBlankAt(int pos) const { return pos < m_args.length() && isBlankUnix(m_args.at(pos)); }

    bool fail(OrbProcess::ArgumentError error)
    {
        m_error = error;
        return false;
    }

    bool splitInto(QStringList *ret)
    {
        for (;;) {
            while (isBlankAt(m_pos))
                ++m_pos;
            if (atEnd())
                return true;
            QString word;
            bool hadWord = false;
            if (m_args.at(m_pos) == QLatin1Char('~')) {
                const int next = m_pos + 1;
                if (next >= m_args.length() || isBlankAt(next) || m_args.at(next) == QLatin1Char('/')) {
                    word = QDir::homePath();
                    hadWord = true;
                    ++m_pos;
                } else if (m_abortOnMeta) {
                    return fail(OrbProcess::MetaCharacterError);
                }
            }
            while (!atEnd() && !isBlankAt(m_pos)) {
                const QChar c = m_args.at(m_pos++);
                if (c == QLatin1Char('\'')) {
                    const int end = m_args.indexOf(QLatin1Char('\''), m_pos);
                    if (end < 0)
                        return fail(OrbProcess::QuotingError);
                    word += m_args.midRef(m_pos, end - m_pos);
                    m_pos = end + 1;
                    hadWord = true;
                } else if (c == QLatin1Char('"')) {
                    if (!readDoubleQuoted(&word))
                        return false;
                    hadWord = true;
                } else if (c == QLatin1Char('$') && m_env) {
                    QString value;
                    bool literalDollar = false;
                    if (!readReference(false, &value, &literalDollar))
                        return false;
                    if (literalDollar) {
                        word += c;
                        continue;
                    }
                    // Unquoted values are split into words again.
                    for (const QChar v : qAsConst(value)) {
                        if (!isBlankUnix(v)) {
                            word += v;
                        } else if (hadWord || !word.isEmpty()) {
                            ret->append(word);
                            word.clear();
                            hadWord = false;
                        }
                    }
                } else if (c == QLatin1Char('\\')) {
                    if (atEnd())
                        return fail(OrbProcess::QuotingError);
                    word += m_args.at(m_pos++);
                } else {
                    if (m_abortOnMeta && isIn(metaUnix, c))
                        return fail(OrbProcess::MetaCharacterError);
                    word += c;
                }
            }
            if (hadWord || !word.isEmpty())
                ret->append(word);
        }
    }

    // Entered behind the opening quote.
    bool readDoubleQuoted(QString *word)
    {
        for (;;) {
            if (atEnd())
                return fail(OrbProcess::QuotingError);
            const QChar c = m_args.at(m_pos++);
            if (c == QLatin1Char('"'))
                return true;
            if (c == QLatin1Char('\\')) {
                if (atEnd())
                    return fail(OrbProcess::QuotingError);
                const QChar next = m_args.at(m_pos++);
                const bool dropBackslash = next == QLatin1Char('"') || next == QLatin1Char('\\')
                        || (m_abortOnMeta && (next == QLatin1Char('$') || next == QLatin1Char('`')));
                if (!dropBackslash)
                    *word += QLatin1Char('\\');
                *word += next;
            } else if (c == QLatin1Char('$') && m_env) {
                QString value;
                bool literalDollar = false;
                if (!readReference(true, &value, &literalDollar))
                    return false;
                *word += literalDollar ? QString(c) : value;
            } else if (c == QLatin1Char('$') || c == QLatin1Char('`')) {
                if (m_abortOnMeta)
                    return fail(OrbProcess::MetaCharacterError);
                *word += c;
            } else {
                *word += c;
            }
        }
    }

    // Entered behind the "$". A "$" that no name follows is kept as it is when
    // meta characters are not refused: a shell does the same.
    bool readReference(bool inQuotes, QString *value, bool *literalDollar)
    {
        if (atEnd())
            return fail(OrbProcess::QuotingError);
        const bool braced = m_args.at(m_pos) == QLatin1Char('{');
        if (braced)
            ++m_pos;
        const int start = m_pos;
        while (!atEnd() && isVarNameCharUnix(m_args.at(m_pos)))
            ++m_pos;
        if (atEnd() && (braced || inQuotes))
            return fail(OrbProcess::QuotingError);
        const QString name = m_args.mid(start, m_pos - start);
        if (braced) {
            if (m_args.at(m_pos) != QLatin1Char('}')) {
                return fail(m_abortOnMeta ? OrbProcess::MetaCharacterError
                                          : OrbProcess::QuotingError);
            }
            ++m_pos;
        } else if (name.isEmpty()) {
            if (m_abortOnMeta)
                return fail(OrbProcess::MetaCharacterError); // $$, $? and the like
            *literalDollar = true;
            return true;
        }
        return lookup(name, value);
    }

    bool lookup(const QString &name, QString *value)
    {
        if (name == QLatin1String("PWD") && m_pwd && !m_pwd->isEmpty()) {
            *value = *m_pwd;
            return true;
        }
        if (m_env->hasKey(name)) {
            *value = m_env->value(name);
            return true;
        }
        if (m_abortOnMeta)
            return fail(OrbProcess::MetaCharacterError); // it may be a shell built-in
        value->clear();
        return true;
    }

    const QString &m_args;
    const bool m_abortOnMeta;
    const Environment *m_env;
    const QString *m_pwd;
    int m_pos = 0;
    OrbProcess::ArgumentError m_error = OrbProcess::NoArgumentError;
};

} // namespace

OrbProcess::OrbProcess(QObject *parent)
    : QProcess(parent)
{
}

void OrbProcess::setProgramAndArguments(const QString &program, const QString &arguments)
{
    m_program = program;
    m_argumentText = arguments;
}

void OrbProcess::useEnvironment(const Environment &env)
{
    m_env = env;
    m_envSet = true;
}

void OrbProcess::setUseInterruptHelper(bool on)
{
    m_useCtrlCStub = on;
}

void OrbProcess::start()
{
    Environment env;
    if (m_envSet) {
        env = m_env;
        if (env.constBegin() == env.constEnd()) {
            qWarning("OrbProcess::start: Empty environment set when running '%s'.",
                     qPrintable(m_program));
        }
        setEnvironment(env.toStringList());
    } else {
        env = Environment::systemEnvironment();
    }

    const QString workDir = workingDirectory();
    QString command;
    Arguments arguments;
    const bool prepared = prepareCommandLine(m_program, m_argumentText, &command, &arguments,
                                             HostOsInfo::hostOs(), &env, &workDir);
#ifdef Q_OS_WIN
    Q_UNUSED(prepared)
    QString nativeArguments;
    if (m_useCtrlCStub) {
        nativeArguments = quoteArgument(QDir::toNativeSeparators(command), OsTypeWindows);
        command = QCoreApplication::applicationDirPath()
                + QLatin1String("/orbelin_ctrlc_stub.exe");
    }
    appendQuotedArgs(&nativeArguments, arguments.windowsString());
    setNativeArguments(nativeArguments);
    QProcess::start(command, QStringList(), QIODevice::ReadWrite);
#else
    if (!prepared) {
        // Unbalanced quoting: neither a direct start nor the shell can take it.
        setErrorString(tr("The argument string of \"%1\" has unbalanced quotes.").arg(m_program));
        emit errorOccurred(QProcess::FailedToStart);
        return;
    }
    QProcess::start(command, arguments.unixList(), QIODevice::ReadWrite);
#endif
}

#ifdef Q_OS_WIN
namespace {
struct WindowMessage
{
    DWORD processId;
    UINT message;
};

BOOL CALLBACK sendMessageToProcessWindow(HWND hwnd, LPARAM lParam)
{
    const auto *m = reinterpret_cast<const WindowMessage *>(lParam);
    DWORD windowProcessId = 0;
    GetWindowThreadProcessId(hwnd, &windowProcessId);
    if (windowProcessId != m->processId)
        return TRUE;
    SendNotifyMessageW(hwnd, m->message, 0, 0);
    return FALSE;
}

void sendHelperMessage(qint64 processId, UINT message)
{
    WindowMessage m{DWORD(processId), message};
    EnumWindows(sendMessageToProcessWindow, reinterpret_cast<LPARAM>(&m));
}
} // namespace
#endif

void OrbProcess::terminate()
{
#ifdef Q_OS_WIN
    if (m_useCtrlCStub) {
        static const UINT shutdownMessage = RegisterWindowMessageW(L"orbctrlcstub_shutdown");
        sendHelperMessage(processId(), shutdownMessage);
        return;
    }
#endif
    QProcess::terminate(); // SIGTERM on Unix
}

void OrbProcess::sendInterrupt()
{
    ORB_ASSERT(m_useCtrlCStub, return);
#ifdef Q_OS_WIN
    static const UINT interruptMessage = RegisterWindowMessageW(L"orbctrlcstub_interrupt");
    sendHelperMessage(processId(), interruptMessage);
#else
    if (state() == QProcess::Running && isSignallableProcessId(processId()))
        ::kill(pid_t(processId()), SIGINT);
#endif
}

OrbProcess::Arguments OrbProcess::Arguments::fromWindowsString(const QString &args)
{
    Arguments ret;
    ret.m_windowsArgs = args;
    ret.m_isWindows = true;
    return ret;
}

OrbProcess::Arguments OrbProcess::Arguments::fromUnixList(const QStringList &args)
{
    Arguments ret;
    ret.m_unixArgs = args;
    ret.m_isWindows = false;
    return ret;
}

QString OrbProcess::Arguments::windowsString() const
{
    ORB_CHECK(m_isWindows);
    return m_windowsArgs;
}

QStringList OrbProcess::Arguments::unixList() const
{
    ORB_CHECK(!m_isWindows);
    return m_unixArgs;
}

QString OrbProcess::Arguments::toDisplayText() const
{
    return m_isWindows ? m_windowsArgs : joinArgs(m_unixArgs, OsTypeLinux);
}

QString OrbProcess::quoteArgument(const QString &arg, OsType osType)
{
    if (osType != OsTypeWindows) {
        if (arg.isEmpty())
            return QStringLiteral("''");
        if (!hasCharIn(quoteMetaUnix, arg))
            return arg;
        QString ret = arg;
        ret.replace(QLatin1Char('\''), QLatin1String("'\\''"));
        return QLatin1Char('\'') + ret + QLatin1Char('\'');
    }

    if (arg.isEmpty())
        return QStringLiteral("\"\"");
    if (!hasCharIn(specialWin, arg))
        return arg;
    // A quote closes the quoting, is escaped for the C runtime (backslash) and
    // for cmd.exe (caret), and reopens it; the backslashes in front of it double.
    QString ret;
    const int length = arg.length();
    for (int i = 0; i < length; ) {
        int j = i;
        while (j < length && arg.at(j) == QLatin1Char('\\'))
            ++j;
        const int run = j - i;
        if (j < length && arg.at(j) == QLatin1Char('"')) {
            ret += QLatin1Char('"') + QString(2 * run, QLatin1Char('\\')) + QLatin1String("\\^\"\"");
            i = j + 1;
        } else {
            ret += QString(run, QLatin1Char('\\'));
            if (j < length)
                ret += arg.at(j);
            i = j + 1;
        }
    }
    // Trailing backslashes stay behind the closing quote: «"foo"\», never «"foo\"».
    int end = ret.length();
    while (end > 0 && ret.at(end - 1) == QLatin1Char('\\'))
        --end;
    ret.insert(end, QLatin1Char('"'));
    return QLatin1Char('"') + ret;
}

void OrbProcess::addArg(QString *args, const QString &arg, OsType osType)
{
    if (!args->isEmpty())
        *args += QLatin1Char(' ');
    *args += quoteArgument(arg, osType);
}

void OrbProcess::appendQuotedArgs(QString *args, const QString &quotedArgs)
{
    if (quotedArgs.isEmpty())
        return;
    if (!args->isEmpty())
        *args += QLatin1Char(' ');
    *args += quotedArgs;
}

void OrbProcess::addArgList(QString *args, const QStringList &list)
{
    for (const QString &arg : list)
        addArg(args, arg, HostOsInfo::hostOs());
}

QString OrbProcess::joinArgs(const QStringList &args, OsType osType)
{
    QString ret;
    for (const QString &arg : args)
        addArg(&ret, arg, osType);
    return ret;
}

QStringList OrbProcess::splitArguments(const QString &args, OsType osType, bool abortOnMeta,
                                       ArgumentError *err, const Environment *env,
                                       const QString *pwd)
{
    ArgumentError error = NoArgumentError;
    QStringList ret;
    if (osType == OsTypeWindows) {
        if (abortOnMeta) {
            const QString prepared = prepareArgumentsWin(args, &error, env, pwd);
            if (error == NoArgumentError)
                ret = splitArgumentsWin(prepared, &error);
        } else {
            QString expanded = args;
            if (env)
                expandVariablesWin(&expanded, env, pwd);
            ret = splitArgumentsWin(expanded, &error);
        }
    } else {
        ret = UnixSplitter(args, abortOnMeta, env, pwd).split(&error);
    }
    if (err)
        *err = error;
    return ret;
}

OrbProcess::Arguments OrbProcess::prepareArguments(const QString &args, ArgumentError *err,
                                                   OsType osType, const Environment *env,
                                                   const QString *pwd)
{
    ArgumentError error = NoArgumentError;
    Arguments ret = osType == OsTypeWindows
            ? Arguments::fromWindowsString(prepareArgumentsWin(args, &error, env, pwd))
            : Arguments::fromUnixList(splitArguments(args, osType, true, &error, env, pwd));
    if (err)
        *err = error;
    return ret;
}

bool OrbProcess::prepareCommandLine(const QString &program, const QString &arguments,
                                    QString *outProgram, Arguments *outArguments,
                                    OsType osType, const Environment *env, const QString *pwd)
{
    ArgumentError error = NoArgumentError;
    *outArguments = prepareArguments(arguments, &error, osType, env, pwd);
    if (error == NoArgumentError) {
        *outProgram = program;
        return true;
    }
    if (osType == OsTypeWindows) {
        // Redirections, pipes and cmd.exe's own variables; delayed expansion off.
        *outProgram = QString::fromLatin1(qgetenv("COMSPEC"));
        *outArguments = Arguments::fromWindowsString(
                    QLatin1String("/v:off /s /c \"")
                    + quoteArgument(toWindowsSeparators(program), OsTypeWindows)
                    + QLatin1Char(' ') + arguments + QLatin1Char('"'));
        return true;
    }
    if (error != MetaCharacterError)
        return false;
    *outProgram = QStringLiteral("/bin/sh");
    *outArguments = Arguments::fromUnixList(
                {QStringLiteral("-c"), quoteArgument(program, osType) + QLatin1Char(' ') + arguments});
    return true;
}

} // namespace Utils

/*
 * Runs a batch file in a command interpreter, reads back the variables it leaves behind, and finds
 * the compiler and header paths with them. generateEnvironmentSettings() writes a temporary script
 * that dumps the variables between two markers, and parseMsvcEnvironmentOutput() picks them out.
 * Methods that need the compiler's environment go through addToEnvironment(), which remembers the
 * result for the last input environment. Const methods therefore change members: the environment
 * pair, the macro cache and the header paths.
 */
#include "abstractmsvctoolchain.h"

#include "msvcparser.h"
#include "projectexplorerplugin.h"
#include "projectexplorersettings.h"

#include <utils/orbassert.h>
#include <utils/orbprocess.h>
#include <utils/synchronousprocess.h>
#include <utils/tempfilesaver.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace ProjectExplorer {
namespace Internal {

// The number of flag lists whose macros predefinedMacros() remembers.
static const int macroCacheSize = 16;
// The first two occurrences in the output are taken as the borders of the dump, so this text must
// not turn up in what the batch files print. sizeof counts the terminating zero, hence the "- 1"
// where the length is needed.
static const char marker[] = "####################";

// What the probe asks the compiler for.
static const char *const probedMacros[] = {
    "_ATL_VER", "_CHAR_UNSIGNED", "__CLR_VER", "__cplusplus_cli", "__COUNTER__", "__cplusplus",
    "_CPPLIB_VER", "_CPPRTTI", "_CPPUNWIND", "_DEBUG", "_DLL", "__FUNCDNAME__", "__FUNCSIG__",
    "__FUNCTION__", "_INTEGRAL_MAX_BITS", "_M_ALPHA", "_M_AMD64", "_M_CEE", "_M_CEE_PURE",
    "_M_CEE_SAFE", "_M_IX86", "_M_IA64", "_M_IX86_FP", "_M_MPPC", "_M_MRX000", "_M_PPC",
    "_M_X64", "_MANAGED", "_MFC_VER", "_MSC_BUILD", "_MSC_EXTENSIONS", "_MSC_FULL_VER",
    "_MSC_VER", "__MSVC_RUNTIME_CHECKS", "_MT", "_NATIVE_WCHAR_T_DEFINED", "_OPENMP",
    "_VC_NODEFAULTLIB", "_WCHAR_T_DEFINED", "_WIN32", "_WIN32_WCE", "_WIN64", "_Wp64",
    "__DATE__", "__TIME__", "__TIMESTAMP__"
};

QByteArray msvcEnvironmentBatch(const QByteArray &callLine)
{
    // The order matters: whatever callLine prints comes before the first marker, and "set" runs
    // after it, so the dump shows its effect. The @ stops the interpreter from echoing the echo
    // command itself, which would put extra markers into the output.
    const QByteArray lines[] = {
        "chcp 65001",
        "set VSCMD_SKIP_SENDTELEMETRY=1",
        "set CLINK_NOAUTORUN=1",
        "setlocal enableextensions",
        "if defined VCINSTALLDIR (",
        "  if not defined ORB_NO_MSVC_CLEAN_ENV (",
        "    call \"%VCINSTALLDIR%/Auxiliary/Build/vcvarsall.bat\" /clean_env",
        "  )",
        ")",
        callLine,
        QByteArray("@echo ") + marker,
        "set",
        QByteArray("@echo ") + marker
    };
    QByteArray batch;
    for (const QByteArray &line : lines)
        batch += line + "\r\n";
    return batch;
}

// Returns what was printed before the first and after the second marker, joined. Without a marker
// that is the whole output; with just one, the text before it.
QByteArray msvcOutputOutsideMarkers(const QByteArray &output)
{
    const int start = output.indexOf(marker);
    if (start < 0)
        return output;
    const int end = output.indexOf(marker, start + int(sizeof(marker)) - 1);
    if (end < 0)
        return output.left(start);
    return output.left(start) + output.mid(end + int(sizeof(marker)) - 1);
}

// Adds to pairs and replaces entries of the same name. When a marker is missing, pairs is left
// untouched and errorMessage is set.
bool parseMsvcEnvironmentOutput(const QByteArray &output, QMap<QString, QString> *pairs,
                                QString *errorMessage)
{
    const int markerLength = int(sizeof(marker)) - 1;
    const int start = output.indexOf(marker);
    if (start < 0) {
        *errorMessage = QLatin1String("Could not find start marker in stdout output.");
        return false;
    }
    const int end = output.indexOf(marker, start + markerLength);
    if (end < 0) {
        *errorMessage = QLatin1String("Could not find end marker in stdout output.");
        return false;
    }
    const QString dump = QString::fromLocal8Bit(output.mid(start + markerLength,
                                                  end - start - markerLength));

    // The name ends at the first "=", as \w does not match it: "A=b=c" gives A and "b=c". The
    // pattern must fit the whole piece, so "ProgramFiles(x86)=..." is skipped for its parentheses.
    // The dot also matches line feeds, which keeps a value containing a bare "\n" in one piece.
    static const QRegularExpression variable(
                QRegularExpression::anchoredPattern(QLatin1String("(\\w*)=(.*)")),
                QRegularExpression::DotMatchesEverythingOption);
    for (const QString &piece : dump.split(QLatin1String("\r\n"))) {
        const QRegularExpressionMatch match = variable.match(piece);
        if (!match.hasMatch())
            continue;
        const QString value = match.captured(2);
        // A variable without a value is not recorded, so an earlier entry of that name stays.
        if (!value.isEmpty())
            pairs->insert(match.captured(1), value);
    }
    return true;
}

// Replaces each !NAME! by the value of NAME in env, looked up in upper case. With B set to "xy",
// "a!B!c!" becomes "axyc!": the last "!" has no partner and stays.
QString winExpandDelayedEnvReferences(QString value, const Utils::Environment &env)
{
    int pos = 0;
    while (pos < value.size()) {
        const int open = value.indexOf(QLatin1Char('!'), pos);
        if (open < 0)
            break;
        const int close = value.indexOf(QLatin1Char('!'), open + 1);
        if (close < 0)
            break;
        const QString name = value.mid(open + 1, close - open - 1).toUpper();
        const QString replacement = env.value(name);
        value.replace(open, close - open + 1, replacement);
        // Goes on behind the inserted text, so references inside a replacement are not expanded
        // and a variable that names itself cannot loop forever.
        pos = open + replacement.size();
    }
    return value;
}

QByteArray msvcMacroProbeSource()
{
    // The operand of ## is not expanded but the second x is, so a _MSC_VER of 1900 preprocesses to
    // "V_MSC_VER=1900". The "#if defined" around each use keeps undefined macros from producing a
    // line.
    QByteArray source = "#define __PPOUT__(x) V##x=x\n\n";
    for (const char *name : probedMacros) {
        source += QByteArray("#if defined(") + name + ")\n__PPOUT__(" + name + ")\n#endif\n";
    }
    source += "\nvoid main(){}\n\n";
    return source;
}

// Turns the preprocessed probe into #define lines: "V_MSC_VER=1900" becomes "#define _MSC_VER
// 1900". Lines that lack the leading V or an "=" are dropped.
QByteArray parseMsvcMacroProbeOutput(const QByteArray &output)
{
    QByteArray result;
    for (const QByteArray &line : output.split('\n')) {
        if (!line.startsWith('V'))
            continue;
        const QList<QByteArray> split = line.split('=');
        if (split.size() < 2)
            continue;
        QByteArray value = split.at(1);
        // Splitting at "\n" leaves the "\r" of a Windows line end on the value. The last character
        // is cut unseen, so the input must have such line ends.
        if (!value.isEmpty())
            value.chop(1);
        result += "#define " + split.at(0).mid(1) + ' ' + value + '\n';
    }
    return result;
}

// Empty text does not match, as the pattern asks for at least one character; the caller tests for
// that case first. "x86_amd64" matches, "x86-amd64" does not.
static bool isSafeBatchArgument(const QString &args)
{
    static const QRegularExpression safe(QLatin1String("^[A-Za-z0-9_/ ]+$"));
    return safe.match(args).hasMatch();
}

static QByteArray batchCallLine(const QString &batchFile, const QString &batchArgs)
{
    // A percent sign would start a variable reference inside a batch file.
    QString quoted = Utils::OrbProcess::quoteArgument(batchFile, Utils::OsTypeWindows);
    quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
    // Without "call", control would not return from the batch file, and the markers and the dump
    // after it would never be printed. The arguments are appended unquoted so that the batch file
    // sees them as separate words.
    QByteArray call = "call " + quoted.toLocal8Bit();
    if (!batchArgs.isEmpty())
        call += ' ' + batchArgs.toLocal8Bit();
    return call;
}

// COMSPEC is read from this process, not from env; env only serves the search for cmd.exe when
// COMSPEC is empty.
static Utils::FileName commandInterpreter(const Utils::Environment &env)
{
    const Utils::FileName comSpec = Utils::FileName::fromUserInput(
                QString::fromLocal8Bit(qgetenv("COMSPEC")));
    if (!comSpec.isEmpty())
        return comSpec;
    return env.searchInPath(QLatin1String("cmd.exe"));
}

// Returns false, with a warning and envPairs unchanged, if the argument is refused, the script
// cannot be written, the interpreter does not start or finish in time, or a marker is missing. It
// blocks the caller while the batch file runs.
bool AbstractMsvcToolChain::generateEnvironmentSettings(const Utils::Environment &env,
                                                        const QString &batchFile,
                                                        const QString &batchArgs,
                                                        QMap<QString, QString> &envPairs)
{
    // The argument reaches the command interpreter unquoted.
    if (!batchArgs.isEmpty() && !isSafeBatchArgument(batchArgs)) {
        qWarning("%s: Not running '%s': its argument '%s' holds characters other than"
                 " letters, digits, '_', '/' and blanks.", Q_FUNC_INFO,
                 qPrintable(batchFile), qPrintable(batchArgs));
        return false;
    }

    const QByteArray call = batchCallLine(batchFile, batchArgs);
    Utils::TempFileSaver saver(QDir::tempPath() + QLatin1String("/XXXXXX.bat"));
    saver.write(msvcEnvironmentBatch(call));
    // The script must be completely written before the interpreter opens it.
    if (!saver.finalize()) {
        qWarning("%s: %s", Q_FUNC_INFO, qPrintable(saver.errorString()));
        return false;
    }

    Utils::OrbProcess run;
    Utils::Environment runEnv = env;
    runEnv.unset(QLatin1String("ORIGINALPATH"));
    run.useEnvironment(runEnv);
    // /D skips AutoRun commands, /E:ON enables command extensions, /V:ON enables delayed !NAME!
    // expansion, and /c ends the interpreter after the script.
    const QString arguments = QLatin1String(" /D /E:ON /V:ON /c \"")
            + QDir::toNativeSeparators(saver.fileName()) + QLatin1Char('"');
    run.setProgramAndArguments(commandInterpreter(env).toString(), arguments);
    run.start();
    if (!run.waitForStarted(30000)) {
        qWarning("%s: Unable to run '%s': %s", Q_FUNC_INFO, qPrintable(batchFile),
                 qPrintable(run.errorString()));
        return false;
    }
    // The limit is 30 seconds, on top of up to 30 for the start. A process still running then is
    // stopped before run goes out of scope.
    if (!run.waitForFinished(30000)) {
        qWarning("%s: Timeout running '%s'", Q_FUNC_INFO, qPrintable(batchFile));
        Utils::SynchronousProcess::stopProcess(run);
        return false;
    }

    const QByteArray stdOut = run.readAllStandardOutput();
    // The variable dump may hold anything; only what the batch files said is of interest.
    const QByteArray said = msvcOutputOutsideMarkers(stdOut);
    // A complaint is only logged. Success depends on both markers being found, so variables are
    // still taken from a batch file that reported something.
    if (said.contains("Unknown") || said.contains("Error")) {
        qWarning("%s: '%s' reports:\n%s", Q_FUNC_INFO, call.constData(), said.constData());
    }

    QString error;
    if (!parseMsvcEnvironmentOutput(stdOut, &envPairs, &error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    return true;
}

AbstractMsvcToolChain::AbstractMsvcToolChain(Core::Id typeId, Detection d, const Abi &abi,
                                             const QString &vcvarsBat)
    : ToolChain(typeId, d)
    , m_abi(abi)
    , m_vcvarsBat(vcvarsBat)
    , m_lastEnvironment(Utils::Environment::systemEnvironment())
{
    // The class serves ABIs of Windows with PE binaries, but not the MSys flavour, and needs a
    // batch file to call.
    ORB_CHECK(abi.os() == Abi::WindowsOS);
    ORB_CHECK(abi.binaryFormat() == Abi::PEFormat);
    ORB_CHECK(abi.osFlavor() != Abi::WindowsMSysFlavor);
    ORB_CHECK(!m_vcvarsBat.isEmpty());
}

// Sets neither ABI nor batch file. isValid() depends on m_vcvarsBat, so that has to be filled in
// afterwards.
AbstractMsvcToolChain::AbstractMsvcToolChain(Core::Id typeId, Detection d)
    : ToolChain(typeId, d)
    , m_lastEnvironment(Utils::Environment::systemEnvironment())
{
}

Abi AbstractMsvcToolChain::targetAbi() const
{
    return m_abi;
}

bool AbstractMsvcToolChain::isValid() const
{
    return !m_vcvarsBat.isEmpty();
}

// The cache is ordered by use, latest at the end. The key is the exact flag list, so the same
// flags in another order make a separate entry.
QByteArray AbstractMsvcToolChain::predefinedMacros(const QStringList &cxxflags) const
{
    for (int i = 0; i < m_predefinedMacros.size(); ++i) {
        if (m_predefinedMacros.at(i).first == cxxflags) {
            // Moving the hit to the end protects it from removal. The list has changed by then, so
            // the loop must not go on.
            const MacroCacheEntry entry = m_predefinedMacros.takeAt(i);
            m_predefinedMacros.append(entry);
            return entry.second;
        }
    }

    // A copy is needed: addToEnvironment() overwrites its argument with the result, which would
    // destroy the remembered input. Since the copy equals that input, an earlier result can be
    // reused.
    Utils::Environment env = m_lastEnvironment;
    addToEnvironment(env);
    const QByteArray macros = msvcPredefinedMacros(cxxflags, env);
    m_predefinedMacros.append(qMakePair(cxxflags, macros));
    // The 17th flag list pushes out the one at the front, which has gone unused the longest.
    if (m_predefinedMacros.size() > macroCacheSize)
        m_predefinedMacros.removeFirst();
    return macros;
}

ToolChain::CompilerFlags AbstractMsvcToolChain::compilerFlags(const QStringList &cxxflags) const
{
    CompilerFlags flags(MicrosoftExtensions);
    if (cxxflags.contains(QLatin1String("/openmp")))
        flags |= OpenMP;
    // Applied to the finished start value, so /Za wins wherever it stands among the flags.
    if (cxxflags.contains(QLatin1String("/Za")))
        flags &= ~MicrosoftExtensions;

    switch (m_abi.osFlavor()) {
    case Abi::WindowsMsvc2010Flavor:
    case Abi::WindowsMsvc2012Flavor:
    case Abi::WindowsMsvc2013Flavor:
    case Abi::WindowsMsvc2015Flavor:
        flags |= StandardCxx11;
        break;
    default:
        break;
    }
    return flags;
}

static ToolChain::WarningFlags warningCategory(int number)
{
    switch (number) {
    case 4018: return ToolChain::WarnSignedComparison;
    case 4068: return ToolChain::WarnUnknownPragma;
    case 4100: return ToolChain::WarnUnusedParams;
    case 4101:
    // 4101 and 4189 share one category, so "/wd4189" also switches off what 4101 stands for.
    case 4189: return ToolChain::WarnUnusedLocals;
    case 4230: return ToolChain::WarnIgnoredQualifiers;
    case 4258: return ToolChain::WarnHiddenLocals;
    case 4263: return ToolChain::WarnOverloadedVirtual;
    case 4265: return ToolChain::WarnNonVirtualDestructor;
    case 4996: return ToolChain::WarnDeprecated;
    }
    return ToolChain::WarningsDefault;
}

// Flags are applied from left to right, and a level replaces all that was collected before it.
// "/W3 /wd4100" therefore ends without WarnUnusedParams, while "/wd4100 /W3" ends with it.
ToolChain::WarningFlags AbstractMsvcToolChain::warningFlags(const QStringList &cflags) const
{
    const WarningFlags level1 = WarnUnknownPragma | WarnIgnoredQualifiers | WarnHiddenLocals
            | WarnDeprecated | WarnUnusedParams;
    const WarningFlags level2 = level1 | WarningsAll | WarnSignedComparison | WarnUnusedLocals
            | WarnUninitializedVars;

    WarningFlags flags;
    for (QString flag : cflags) {
        // Both spellings are accepted, so "-W3" is treated as "/W3". The loop variable is a copy,
        // which leaves cflags unchanged.
        if (flag.startsWith(QLatin1Char('-')))
            flag[0] = QLatin1Char('/');

        // The bare "/w" has to be caught here, before the prefix test for "/w" further down.
        if (flag == QLatin1String("/W0") || flag == QLatin1String("/w")) {
            flags = WarningsDefault;
        } else if (flag == QLatin1String("/W1")) {
            flags = level1;
        } else if (flag == QLatin1String("/W2") || flag == QLatin1String("/W3")
                   || flag == QLatin1String("/W4") || flag == QLatin1String("/Wall")) {
            flags = level2;
        } else if (flag == QLatin1String("/WX")) {
            continue;
        } else if (flag.startsWith(QLatin1String("/w"))) {
            const bool disable = flag.startsWith(QLatin1String("/wd"));
            bool ok = false;
            // "/wd4100" is read from position 3 and gives 4100. "/we4100" is read from position 2,
            // and "e4100" is no decimal number, so the flag is ignored.
            const int number = flag.mid(disable ? 3 : 2).toInt(&ok, 10);
            if (!ok)
                continue;
            if (disable)
                flags &= ~warningCategory(number);
            else
                flags |= warningCategory(number);
        }
    }
    return flags;
}

QList<HeaderPath> AbstractMsvcToolChain::systemHeaderPaths(const QStringList &,
                                                           const Utils::FileName &) const
{
    // The list is built once from INCLUDE and then kept; the arguments have no influence.
    // "C:\a;C:\b" gives two entries in that order.
    if (m_headerPaths.isEmpty()) {
        Utils::Environment env = m_lastEnvironment;
        addToEnvironment(env);
        for (const QString &path : env.value(QLatin1String("INCLUDE")).split(QLatin1Char(';')))
            m_headerPaths.append(HeaderPath(path, HeaderPath::GlobalHeaderPath));
    }
    return m_headerPaths;
}

// Replaces env as a whole by the result of readEnvironmentSetting(). One input is remembered, so
// environments A, B, A cause three reads, while A, A causes one. Passing in an already extended
// environment counts as a new input.
void AbstractMsvcToolChain::addToEnvironment(Utils::Environment &env) const
{
    // An empty result is not treated as remembered, so the next call reads again.
    if (m_resultEnvironment.constBegin() == m_resultEnvironment.constEnd()
            || env != m_lastEnvironment) {
        m_lastEnvironment = env;
        m_resultEnvironment = readEnvironmentSetting(env);
    }
    env = m_resultEnvironment;
}

// Prefers jom if asked to, looking in the application's directory as well, and falls back to
// nmake. If neither is found, the bare name of the preferred tool is returned, so the result is
// never empty.
QString msvcMakeCommand(const Utils::Environment &env, bool useJom)
{
    if (useJom) {
        const Utils::FileName jom = env.searchInPath(
                    QLatin1String("jom.exe"), {QCoreApplication::applicationDirPath()});
        if (!jom.isEmpty())
            return jom.toString();
    }
    const Utils::FileName nmake = env.searchInPath(QLatin1String("nmake.exe"));
    if (!nmake.isEmpty())
        return nmake.toString();
    return QLatin1String(useJom ? "jom.exe" : "nmake.exe");
}

QString AbstractMsvcToolChain::makeCommand(const Utils::Environment &env) const
{
    return msvcMakeCommand(env, ProjectExplorerPlugin::projectExplorerSettings().useJom);
}

Utils::FileName AbstractMsvcToolChain::compilerCommand() const
{
    // Starts from the system environment. If that differs from the remembered input, this call
    // replaces both the input and its result.
    Utils::Environment env = Utils::Environment::systemEnvironment();
    addToEnvironment(env);
    return env.searchInPath(QLatin1String("cl.exe"));
}

IOutputParser *AbstractMsvcToolChain::outputParser() const
{
    // Makes a new parser on each call and keeps no pointer to it, so the caller has to take care
    // of it.
    return new MsvcParser;
}

bool AbstractMsvcToolChain::operator==(const ToolChain &other) const
{
    if (!ToolChain::operator==(other))
        return false;
    // The cast is valid only if other is of this class, so the base comparison must come first and
    // turn down other kinds.
    const auto msvc = static_cast<const AbstractMsvcToolChain *>(&other);
    return targetAbi() == msvc->targetAbi() && m_vcvarsBat == msvc->m_vcvarsBat;
}

// Ignores flags and environment and returns a fixed set that rewrites Microsoft keywords as
// standard ones: __int64 becomes long long, and __w64, __ptr32 and __ptr64 vanish.
QByteArray AbstractMsvcToolChain::msvcPredefinedMacros(const QStringList &,
                                                       const Utils::Environment &) const
{
    return "#define __MSVCRT__\n"
           "#define __w64\n"
           "#define __int64 long long\n"
           "#define __int32 long\n"
           "#define __int16 short\n"
           "#define __int8 char\n"
           "#define __ptr32\n"
           "#define __ptr64\n";
}

} // namespace Internal
} // namespace ProjectExplorer

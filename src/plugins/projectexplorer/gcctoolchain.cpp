/*
 * Runs GCC-compatible compilers to learn their predefined macros, header search paths, version and
 * target, and presents the answers as GCC, Clang and MinGW tool chains. Every probe goes through
 * runGcc with the environment from probeEnvironment, and its text output is then parsed here.
 * Macros, header paths and the version are cached in the tool chain until setCompilerCommand drops
 * them. Finding the supported ABIs needs the macros too, so it asks for those first. Clang and
 * MinGW replace only what differs from GCC, and their factories reuse create and restore by
 * supplying their own newToolChain and typeId.
 */
#include "gcctoolchain.h"

#include "clangparser.h"
#include "gccparser.h"
#include "gcctoolchainconfigwidget.h"
#include "projectexplorerconstants.h"

#include <utils/environment.h>
#include <utils/hostosinfo.h>
#include <utils/orbassert.h>
#include <utils/orbprocess.h>
#include <utils/synchronousprocess.h>

#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <atomic>

namespace ProjectExplorer {

// toMap writes and fromMap reads these keys, so renaming one makes fromMap find nothing in maps
// stored under the old name.
static const char compilerCommandKeyC[] = "ProjectExplorer.GccToolChain.Path";
static const char compilerPlatformCodeGenFlagsKeyC[] = "ProjectExplorer.GccToolChain.PlatformCodeGenFlags";
static const char compilerPlatformLinkerFlagsKeyC[] = "ProjectExplorer.GccToolChain.PlatformLinkerFlags";
static const char targetAbiKeyC[] = "ProjectExplorer.GccToolChain.TargetAbi";
static const char supportedAbisKeyC[] = "ProjectExplorer.GccToolChain.SupportedAbis";

// Each entry holds the complete macro text for one list of flags. A seventeenth list pushes out
// the one that has gone unused longest.
static const int macroCacheSize = 16;

namespace Internal {

// Probes of one chain may run on two threads at once.
static std::atomic<int> s_probeProcesses{0};

// The number of process starts attempted so far, not of processes running now: the counter goes up
// before each start and is not lowered afterwards.
int probeProcessCount()
{
    return s_probeProcesses;
}

// A directory can carry the executable permission too, hence the additional test for a regular
// file.
static bool isExecutable(const Utils::FileName &file)
{
    if (file.isEmpty())
        return false;
    const QFileInfo fi = file.toFileInfo();
    return fi.isFile() && fi.isExecutable();
}

static QByteArray unifiedLineEnds(const QByteArray &bytes)
{
    return QString::fromLocal8Bit(bytes).replace(QLatin1String("\r\n"), QLatin1String("\n"))
            .toLocal8Bit();
}

// Blocks the calling thread until the compiler has finished, for up to 30 seconds to start and 10
// seconds to run. Each failure is reported as a null array: no executable, no start, timeout,
// crash or a non-zero exit code. On success the result is standard output followed by standard
// error, so callers must expect diagnostics behind the answer they asked for.
QByteArray runGcc(const Utils::FileName &gcc, const QStringList &arguments,
                  const QStringList &env)
{
    if (!isExecutable(gcc))
        return QByteArray();

    QProcess cpp;
    // The probes parse English output.
    QStringList environment = env;
    // Appended behind the caller's entries so that it overrides an LC_ALL the user has set.
    environment.append(QLatin1String("LC_ALL=C"));
    cpp.setEnvironment(environment);
    ++s_probeProcesses;
    cpp.start(gcc.toString(), arguments);
    const QByteArray compiler = gcc.toUserOutput().toLocal8Bit();
    if (!cpp.waitForStarted(30000)) {
        qWarning("%s: Cannot start '%s': %s", Q_FUNC_INFO, compiler.constData(),
                 qPrintable(cpp.errorString()));
        return QByteArray();
    }
    // The macro and header probes make the compiler read its source from standard input. Closing
    // the channel gives it an empty source; otherwise it would wait for input until the timeout.
    cpp.closeWriteChannel();
    if (!cpp.waitForFinished(10000)) {
        Utils::SynchronousProcess::stopProcess(cpp);
        qWarning("%s: Timeout running '%s'.", Q_FUNC_INFO, compiler.constData());
        return QByteArray();
    }
    if (cpp.exitStatus() != QProcess::NormalExit) {
        qWarning("%s: '%s' crashed.", Q_FUNC_INFO, compiler.constData());
        return QByteArray();
    }

    const QByteArray stdErr = unifiedLineEnds(cpp.readAllStandardError());
    if (cpp.exitCode() != 0) {
        const QString message = QString::fromLatin1("%1: %2 %3 returned exit code %4: %5")
                .arg(QLatin1String(Q_FUNC_INFO), gcc.toUserOutput(),
                     arguments.join(QLatin1Char(' ')), QString::number(cpp.exitCode()),
                     QString::fromLocal8Bit(stdErr));
        qWarning("%s", qPrintable(message));
        return QByteArray();
    }

    // Macros arrive on standard output, but the search list of -v on standard error, so both are
    // needed. The line break inserted between them keeps the first diagnostic from being glued to
    // the last output line, where a parser that looks at line starts would miss it.
    QByteArray data = unifiedLineEnds(cpp.readAllStandardOutput());
    if (!data.isEmpty() && !data.endsWith('\n'))
        data.append('\n');
    data.append(stdErr);
    return data;
}

// With -dM, the preprocessor run requested by -E prints macro definitions instead of source text.
// The language has to be named because standard input has no file suffix to tell it.
QStringList macroProbeOptions()
{
    return {QLatin1String("-xc++"), QLatin1String("-E"), QLatin1String("-dM")};
}

QByteArray probePredefinedMacros(const Utils::FileName &gcc, const QStringList &arguments,
                                 const QStringList &env)
{
    QStringList args = arguments;
    args.append(QLatin1String("-"));
    const QByteArray predefinedMacros = runGcc(gcc, args, env);
    // Null is the answer of a failed probe and therefore allowed. Any other text that does not
    // begin with a definition is reported but still returned.
    ORB_CHECK(predefinedMacros.isNull() || predefinedMacros.startsWith("#define "));
    return predefinedMacros;
}

// searchList := { ignored } "#include" line { entry | "#include" line | ignored }
//               "End of search list."
QList<HeaderPath> parseGccHeaderPaths(const QByteArray &output)
{
    QList<HeaderPath> result;
    int pos = 0;
    // Returns the next line with its line break and moves pos behind it. The last line may lack
    // the break; pos then becomes the size of the output, which ends both loops below.
    const auto nextLine = [&output, &pos]() {
        const int end = output.indexOf('\n', pos);
        const int next = end < 0 ? output.size() : end + 1;
        const QByteArray line = output.mid(pos, next - pos);
        pos = next;
        return line;
    };

    // Skips the compiler's preamble up to the first "#include" line. Output that ends before one
    // appears has no search list and gives an empty result.
    while (pos < output.size()) {
        if (nextLine().startsWith("#include"))
            break;
        if (pos >= output.size())
            return result;
    }

    // The first heading introduces the quoted includes and the next one the angle-bracket
    // includes. So a folder listed between the two headings is a user path, and one behind the
    // second heading is a global path.
    HeaderPath::Kind kind = HeaderPath::UserHeaderPath;
    while (pos < output.size()) {
        QByteArray line = nextLine();
        if (line.startsWith("#include")) {
            kind = HeaderPath::GlobalHeaderPath;
        } else if (!line.isEmpty() && QChar::fromLatin1(line.at(0)).isSpace()) {
            // The framework mark applies to this entry alone, so the section's kind stays as it is
            // for the next line. " /Library/Frameworks (framework directory)" yields
            // "/Library/Frameworks" as a framework path, and a plain folder after it is a global
            // path again.
            HeaderPath::Kind thisKind = kind;
            line = line.trimmed();
            const int index = line.indexOf(" (framework directory)");
            if (index != -1) {
                line.truncate(index);
                thisKind = HeaderPath::FrameworkHeaderPath;
            }
            // A blank line names no folder; neither does one that decodes to nothing.
            const QString path = QString::fromLocal8Bit(line);
            if (!path.isEmpty())
                result.append(HeaderPath(path, thisKind));
        } else if (line.startsWith("End of search list.")) {
            // Diagnostics can follow the list, and an indented one would otherwise be taken for a
            // folder.
            break;
        } else {
            qWarning("%s: Ignoring line: %s", Q_FUNC_INFO, line.constData());
        }
    }
    return result;
}

// Newer GCC releases may answer -dumpversion with the major number alone, while older ones do not
// know -dumpfullversion, so both are asked for together. A failed probe gives an empty string.
QString probeVersion(const Utils::FileName &gcc, const QStringList &env)
{
    const QByteArray output = runGcc(gcc, {QLatin1String("-dumpfullversion"),
                                           QLatin1String("-dumpversion")}, env);
    return QString::fromLocal8Bit(output).trimmed();
}

QList<Abi> abisFromTriple(const QString &triple, const QByteArray &macros)
{
    const Abi abi = Abi::abiFromTargetTriple(triple);
    if (abi.isNull())
        return {};

    // The triple names the compiler's default target, but flags such as -m32 can change the width.
    // The size of size_t in the macros therefore wins: an x86_64 Linux triple with a size of 4
    // gives a single 32-bit ABI, and with a size of 8 it gives 64 bit followed by 32 bit.
    int width = abi.wordWidth();
    if (macros.contains("#define __SIZEOF_SIZE_T__ 8"))
        width = 64;
    else if (macros.contains("#define __SIZEOF_SIZE_T__ 4"))
        width = 32;

    const auto withWidth = [&abi](int w) {
        return Abi(abi.architecture(), abi.os(), abi.osFlavor(), abi.binaryFormat(),
                   static_cast<unsigned char>(w));
    };
    // The first ABI in the list is the one the compiler builds for by default, and the other width
    // follows as an alternative.
    if (abi.os() == Abi::MacOS)
        return {withWidth(width), withWidth(width == 64 ? 32 : 64)};
    if (abi.architecture() == Abi::X86Architecture && (width == 0 || width == 64))
        return {withWidth(64), withWidth(32)};
    return {withWidth(width)};
}

QList<Abi> probeAbis(const Utils::FileName &gcc, const QStringList &env,
                     const QByteArray &macros, const QStringList &extraArgs)
{
    if (gcc.isEmpty())
        return {};
    QStringList arguments = extraArgs;
    arguments.append(QLatin1String("-dumpmachine"));
    const QString output = QString::fromLocal8Bit(runGcc(gcc, arguments, env)).trimmed();
    // runGcc may have appended diagnostics behind the triple, so only the first line that is not
    // empty counts.
    const QString machine = output.section(QLatin1Char('\n'), 0, 0, QString::SectionSkipEmpty);
    if (machine.isEmpty())
        return {};
    return abisFromTriple(machine, macros);
}

QStringList splitFlags(const QString &text)
{
    using Utils::OrbProcess;
    QStringList result;
    // What the user is still typing: an open quote, a trailing backslash or
    // both, closed so that no flag typed so far is lost.
    for (const QString &closing : {QString(), QStringLiteral("\\"), QStringLiteral("\""),
                                   QStringLiteral("'"), QStringLiteral("\\\"")}) {
        OrbProcess::ArgumentError error = OrbProcess::NoArgumentError;
        result = OrbProcess::splitArguments(text + closing, Utils::HostOsInfo::hostOs(), false,
                                            &error);
        if (error == OrbProcess::NoArgumentError)
            break;
    }
    return result;
}

// The folder goes to the front of the path, so programs looked up by name are found beside this
// compiler before any other installation. An empty compiler name leaves the environment unchanged.
void addCompilerDirToPath(const Utils::FileName &compiler, Utils::Environment &env)
{
    if (compiler.isEmpty())
        return;
    env.prependToPath(compiler.parentDir().toUserOutput());
}

} // namespace Internal

using namespace Internal;

// GccToolChain

GccToolChain::GccToolChain(Detection d)
    : GccToolChain(Constants::GCC_TOOLCHAIN_TYPEID, d)
{
}

GccToolChain::GccToolChain(Core::Id typeId, Detection d)
    : ToolChain(typeId, d)
{
}

GccToolChain::~GccToolChain() = default;

QString GccToolChain::version() const
{
    // The compiler is started on the first call only. A failed probe leaves the version empty, so
    // the next call tries again.
    if (m_version.isEmpty())
        m_version = probeCompilerVersion();
    return m_version;
}

Utils::FileNameList GccToolChain::suggestedMkspecList() const
{
    const Abi host = Abi::hostAbi();
    // Cross compilers get no suggestion. The word width is left out of the comparison on purpose
    // of the Linux case below, which handles a 32-bit target on a 64-bit host.
    if (m_targetAbi.architecture() != host.architecture() || m_targetAbi.os() != host.os()
            || m_targetAbi.osFlavor() != host.osFlavor()) {
        return {};
    }

    if (m_targetAbi.os() == Abi::MacOS) {
        const QString v = version();
        const Qt::CaseSensitivity cs = Utils::HostOsInfo::fileNameCaseSensitivity();
        const QString path = m_compilerCommand.toString();
        // Version and file name must both agree, so a 4.2 compiler started under a plain name
        // still gets the general macx-g++ entry.
        if (v.startsWith(QLatin1String("4.0")) && path.endsWith(QLatin1String("-4.0"), cs))
            return {Utils::FileName::fromLatin1("macx-g++40")};
        if (v.startsWith(QLatin1String("4.2")) && path.endsWith(QLatin1String("-4.2"), cs))
            return {Utils::FileName::fromLatin1("macx-g++42")};
        return {Utils::FileName::fromLatin1("macx-g++")};
    }

    if (m_targetAbi.os() == Abi::LinuxOS) {
        if (m_targetAbi.osFlavor() != Abi::GenericLinuxFlavor)
            return {};
        Utils::FileNameList result;
        // On a 64-bit host a 64-bit target gives linux-g++ and then linux-g++-64, while a 32-bit
        // target gives linux-g++-32 alone. The plain name stands for the host's own width.
        if (host.wordWidth() == m_targetAbi.wordWidth())
            result.append(Utils::FileName::fromLatin1("linux-g++"));
        result.append(Utils::FileName::fromString(
                          QLatin1String("linux-g++-") + QString::number(m_targetAbi.wordWidth())));
        return result;
    }

    if (m_targetAbi.os() == Abi::BsdOS && m_targetAbi.osFlavor() == Abi::FreeBsdFlavor)
        return {Utils::FileName::fromLatin1("freebsd-g++")};
    return {};
}

QString GccToolChain::typeDisplayName() const
{
    return tr("GCC");
}

Abi GccToolChain::targetAbi() const
{
    return m_targetAbi;
}

// Looks at the file system on each call, so a compiler that was removed or installed meanwhile is
// noticed. No process is started.
bool GccToolChain::isValid() const
{
    return isExecutable(m_compilerCommand);
}

// Only flags that change what the compiler predefines reach the probe.
static QStringList macroProbeArguments(const QStringList &allFlags)
{
    static const QStringList kept = {
        "-m128bit-long-double", "-m32", "-m3dnow", "-m3dnowa", "-m64", "-m96bit-long-double",
        "-mabm", "-maes", "-mavx", "-mcx16", "-mfma", "-mfma4", "-mlwp", "-mpclmul",
        "-mpopcnt", "-msse", "-msse2", "-msse2avx", "-msse3", "-msse4", "-msse4.1",
        "-msse4.2", "-msse4a", "-mssse3", "-mxop", "-Os", "-O0", "-O1", "-O2", "-O3",
        "-ffinite-math-only", "-fshort-double", "-fshort-wchar", "-fsignaling-nans",
        "-fno-inline", "-fno-exceptions", "-fstack-protector", "-fstack-protector-all",
        "-fsanitize=address", "-fno-rtti", "-ansi", "-undef", "-fopenmp", "-Wno-deprecated",
        "-fPIC", "-fpic", "-fPIE", "-fpie"
    };
    static const QStringList keptPrefixes = {
        "-march=", "-masm=", "-mtune=", "-std=", "-stdlib=", "-specs=", "-D", "-U"
    };
    // These flags take their value from the next argument. -D and -U are also among the prefixes,
    // because the value may be attached: "-D" "A" is handled here as a pair and "-DA" by its
    // prefix. The flags -D A -Wall -O2 thus reach the probe as -D A -O2.
    static const QStringList withValue = {"--sysroot", "-isysroot", "-D", "-U"};

    QStringList arguments = macroProbeOptions();
    for (int i = 0; i < allFlags.size(); ++i) {
        const QString &flag = allFlags.at(i);
        if (flag == QLatin1String("-arch")) {
            // One probe yields the macros of one architecture, so only the first -arch pair is
            // used.
            if (i + 1 < allFlags.size() && !arguments.contains(flag)) {
                arguments << flag << allFlags.at(i + 1);
            }
            // The value is skipped even if the pair was not taken over; otherwise it would be
            // examined as a flag of its own.
            ++i;
        } else if (withValue.contains(flag)) {
            // A flag at the very end has no value to go with it and is left out, so the compiler
            // does not swallow the next probe argument as its value.
            if (i + 1 < allFlags.size())
                arguments << flag << allFlags.at(i + 1);
            ++i;
        } else if (kept.contains(flag)
                   || std::any_of(keptPrefixes.cbegin(), keptPrefixes.cend(),
                                  [&flag](const QString &p) { return flag.startsWith(p); })) {
            arguments << flag;
        }
    }
    return arguments;
}

QByteArray GccToolChain::predefinedMacros(const QStringList &cxxflags) const
{
    // The complete flags form the cache key, not the filtered ones. Two lists that differ only in
    // -Wall therefore take two entries, although their probes are the same.
    const QStringList allFlags = m_platformCodeGenFlags + cxxflags;
    const QByteArray cached = cachedMacros(allFlags);
    if (!cached.isNull())
        return cached;

    const QByteArray macros = probePredefinedMacros(
                m_compilerCommand, adjustProbeArguments(macroProbeArguments(allFlags)),
                probeEnvironment());
    // A failed probe is null and is not stored, so it is repeated on the next request.
    addMacrosToCache(allFlags, macros);
    return macros;
}

static void applyStandard(const QString &std, ToolChain::CompilerFlags &flags)
{
    // The bits in cleared are removed before those in set are added. For "c++11", flags of 0x309
    // become 0x1: clearing 0x308 leaves 0x1, and setting 0x1 changes nothing more. The masks are
    // raw values of ToolChain::CompilerFlags and have to change along with that type.
    struct Row { QStringList values; int cleared; int set; };
    static const QList<Row> rows = {
        {{"c++98", "c++03"}, 0x309, 0x400},
        {{"gnu++98", "gnu++03"}, 0x301, 0x8},
        {{"c++0x", "c++11"}, 0x308, 0x1},
        {{"c++14", "c++1y"}, 0x209, 0x100},
        {{"c++17", "c++1z"}, 0x109, 0x200},
        {{"gnu++0x", "gnu++11", "gnu++1y"}, 0x300, 0x9},
        {{"c89", "c90", "iso9899:1990", "iso9899:199409"}, 0x6, 0},
        {{"gnu89", "gnu90"}, 0x6, 0x8},
        {{"c99", "c9x", "iso9899:1999", "iso9899:199x"}, 0x4, 0x2},
        {{"gnu99", "gnu9x"}, 0x4, 0xa},
        {{"c11", "c1x", "iso9899:2011"}, 0, 0x6},
        {{"gnu11", "gnu1x"}, 0, 0xe},
    };
    // A standard missing from the table leaves the flags as they are.
    for (const Row &row : rows) {
        if (row.values.contains(std)) {
            flags = ToolChain::CompilerFlags(int((flags & ~row.cleared) | row.set));
            return;
        }
    }
}

ToolChain::CompilerFlags GccToolChain::compilerFlags(const QStringList &cxxflags) const
{
    CompilerFlags flags = baseLanguageFlags();
    // Platform flags are handled before the project's, and each -std= option works on the result
    // so far, so the last one has the final say as on the compiler's command line.
    for (const QString &flag : m_platformCodeGenFlags + cxxflags) {
        if (flag.startsWith(QLatin1String("-std=")))
            applyStandard(flag.mid(5), flags);
        else if (flag == QLatin1String("-fopenmp"))
            flags |= OpenMP;
        else if (flag == QLatin1String("-fms-extensions"))
            flags |= MicrosoftExtensions;
        else if (flag == QLatin1String("-ansi"))
            flags &= ~CompilerFlags(0xf);
    }
    return flags;
}

// The categories GCC reports without options, and those of -Wall and -Wextra.
static const ToolChain::WarningFlags defaultWarnings
        = ToolChain::WarnDeprecated | ToolChain::WarnIgnoredQualifiers
        | ToolChain::WarnSignedComparison | ToolChain::WarnUninitializedVars;
static const ToolChain::WarningFlags allWarnings
        = ToolChain::WarningsAll | ToolChain::WarnUnknownPragma
        | ToolChain::WarnUnusedFunctions | ToolChain::WarnUnusedLocals
        | ToolChain::WarnUnusedResult | ToolChain::WarnUnusedValue
        | ToolChain::WarnSignedComparison | ToolChain::WarnUninitializedVars;
static const ToolChain::WarningFlags extraWarnings
        = ToolChain::WarningsExtra | ToolChain::WarnIgnoredQualifiers
        | ToolChain::WarnUnusedParams;
static const ToolChain::WarningFlags unusedWarnings
        = ToolChain::WarnUnusedFunctions | ToolChain::WarnUnusedLocals
        | ToolChain::WarnUnusedParams | ToolChain::WarnUnusedResult
        | ToolChain::WarnUnusedValue;

// One "-W" or "-Wno-" option and whether a word of the table matched it.
struct WarningWordMatcher
{
    QByteArray word;
    bool enables = true;
    bool matched = false;

    // Compares the whole word, so "error=shadow" does not count as "error". After a hit the
    // remaining calls do nothing, which means one option changes the flags at most once.
    void check(const char *candidate, ToolChain::WarningFlags categories,
               ToolChain::WarningFlags &flags)
    {
        if (matched || word != candidate)
            return;
        matched = true;
        if (enables)
            flags |= categories;
        else
            flags &= ~categories;
    }
};

ToolChain::WarningFlags GccToolChain::warningFlags(const QStringList &cflags) const
{
    WarningFlags flags = defaultWarnings;
    // Options take effect in their order. -Wall followed by -Wno-unused-variable keeps everything
    // -Wall switched on except WarnUnusedLocals, while the reverse order switches that back on.
    for (const QString &flag : cflags) {
        if (flag == QLatin1String("--all-warnings")) {
            flags |= allWarnings;
            continue;
        }
        if (flag == QLatin1String("--extra-warnings")) {
            flags |= extraWarnings;
            continue;
        }
        if (!flag.startsWith(QLatin1String("-W")))
            continue;

        WarningWordMatcher m;
        // The longer prefix has to be tested first because it begins with "-W" too. "-Wno-shadow"
        // is cut to "shadow" and clears the category; cut after "-W" it would be "no-shadow" and
        // match nothing.
        if (flag.startsWith(QLatin1String("-Wno-"))) {
            m.word = flag.mid(5).toUtf8();
            m.enables = false;
        } else {
            m.word = flag.mid(2).toUtf8();
        }
        m.check("error", WarningsAsErrors, flags);
        m.check("all", allWarnings, flags);
        m.check("extra", extraWarnings, flags);
        m.check("deprecated", WarnDeprecated, flags);
        m.check("effc++", WarnEffectiveCxx, flags);
        m.check("ignored-qualifiers", WarnIgnoredQualifiers, flags);
        m.check("non-virtual-dtor", WarnNonVirtualDestructor, flags);
        m.check("overloaded-virtual", WarnOverloadedVirtual, flags);
        m.check("shadow", WarnHiddenLocals, flags);
        m.check("sign-compare", WarnSignedComparison, flags);
        m.check("unknown-pragmas", WarnUnknownPragma, flags);
        m.check("unused", unusedWarnings, flags);
        m.check("unused-function", WarnUnusedFunctions, flags);
        m.check("unused-variable", WarnUnusedLocals, flags);
        m.check("unused-parameter", WarnUnusedParams, flags);
        m.check("unused-result", WarnUnusedResult, flags);
        m.check("unused-value", WarnUnusedValue, flags);
        m.check("uninitialized", WarnUninitializedVars, flags);
    }
    return flags;
}

QList<HeaderPath> GccToolChain::systemHeaderPaths(const QStringList &cxxflags,
                                                  const Utils::FileName &sysRoot) const
{
    if (!m_headerPaths.isEmpty())
        return m_headerPaths;

    QStringList arguments;
    if (!sysRoot.isEmpty())
        arguments.append(QString::fromLatin1("--sysroot=%1").arg(sysRoot.toString()));
    // Of all the flags only -stdlib= is passed on, since it selects the C++ library and with it
    // the folders of that library's headers.
    for (const QString &flag : m_platformCodeGenFlags + cxxflags) {
        if (flag.startsWith(QLatin1String("-stdlib=")))
            arguments.append(flag);
    }
    // The search list is printed only with -v, and the final dash makes the compiler read the
    // empty standard input instead of a file.
    arguments << QLatin1String("-xc++") << QLatin1String("-E") << QLatin1String("-v")
              << QLatin1String("-");

    m_headerPaths = gccHeaderPaths(m_compilerCommand, adjustProbeArguments(arguments),
                                   probeEnvironment());
    return m_headerPaths;
}

void GccToolChain::addToEnvironment(Utils::Environment &env) const
{
    addCompilerDirToPath(m_compilerCommand, env);
}

QString GccToolChain::makeCommand(const Utils::Environment &env) const
{
    const QString make = QLatin1String("make");
    // If the path has no make, the bare name is returned, so the caller still has a command to
    // show or to try.
    const Utils::FileName found = env.searchInPath(make);
    return found.isEmpty() ? make : found.toString();
}

Utils::FileName GccToolChain::compilerCommand() const
{
    return m_compilerCommand;
}

IOutputParser *GccToolChain::outputParser() const
{
    return new GccParser;
}

bool GccToolChain::operator==(const ToolChain &other) const
{
    // The base class has to compare first, because the cast below takes the other object for a
    // GccToolChain. Cached answers and the supported ABIs play no part in equality.
    if (!ToolChain::operator==(other))
        return false;
    const auto gccTc = static_cast<const GccToolChain *>(&other);
    return m_compilerCommand == gccTc->m_compilerCommand && m_targetAbi == gccTc->m_targetAbi
            && m_platformCodeGenFlags == gccTc->m_platformCodeGenFlags
            && m_platformLinkerFlags == gccTc->m_platformLinkerFlags;
}

ToolChainConfigWidget *GccToolChain::configurationWidget()
{
    return new GccToolChainConfigWidget(this);
}

ToolChain *GccToolChain::clone() const
{
    return new GccToolChain(*this);
}

QVariantMap GccToolChain::toMap() const
{
    QVariantMap data = ToolChain::toMap();
    data.insert(QLatin1String(compilerCommandKeyC), m_compilerCommand.toString());
    data.insert(QLatin1String(compilerPlatformCodeGenFlagsKeyC), m_platformCodeGenFlags);
    data.insert(QLatin1String(compilerPlatformLinkerFlagsKeyC), m_platformLinkerFlags);
    data.insert(QLatin1String(targetAbiKeyC), m_targetAbi.toString());
    QStringList abis;
    for (const Abi &abi : m_supportedAbis)
        abis.append(abi.toString());
    data.insert(QLatin1String(supportedAbisKeyC), abis);
    return data;
}

bool GccToolChain::fromMap(const QVariantMap &data)
{
    if (!ToolChain::fromMap(data))
        return false;

    // The fields are assigned directly instead of through the setters, which would call
    // toolChainUpdated for each value while the rest is still to be read. A missing key gives an
    // empty value, not a failure.
    m_compilerCommand = Utils::FileName::fromString(
                data.value(QLatin1String(compilerCommandKeyC)).toString());
    m_platformCodeGenFlags = data.value(QLatin1String(compilerPlatformCodeGenFlagsKeyC))
            .toStringList();
    m_platformLinkerFlags = data.value(QLatin1String(compilerPlatformLinkerFlagsKeyC))
            .toStringList();
    m_targetAbi = Abi(data.value(QLatin1String(targetAbiKeyC)).toString());
    m_supportedAbis.clear();
    for (const QString &a : data.value(QLatin1String(supportedAbisKeyC)).toStringList()) {
        const Abi abi(a);
        // A stored ABI that cannot be understood is left out, and the remaining ones are still
        // restored.
        if (abi.isValid())
            m_supportedAbis.append(abi);
    }
    return true;
}

QString GccToolChain::autoDisplayName() const
{
    // Without a valid ABI there is nothing to tell the tool chain apart by, so the type name
    // stands alone. Otherwise the compiler's folder distinguishes two installations with the same
    // target.
    if (!m_targetAbi.isValid())
        return typeDisplayName();
    return tr("%1 (%2 %3 in %4)").arg(typeDisplayName(),
                                      Abi::toString(m_targetAbi.architecture()),
                                      Abi::toString(int(m_targetAbi.wordWidth())),
                                      m_compilerCommand.parentDir().toUserOutput());
}

void GccToolChain::setCompilerCommand(const Utils::FileName &path)
{
    if (path == m_compilerCommand)
        return;
    m_compilerCommand = path;
    // The answers were the old compiler's.
    m_macroCache.clear();
    m_headerPaths.clear();
    m_version.clear();
    // Called after the caches are empty, so code that reacts by asking for macros or the version
    // gets the new compiler's answers.
    toolChainUpdated();
}

QStringList GccToolChain::platformCodeGenFlags() const
{
    return m_platformCodeGenFlags;
}

// The macro cache can stay, because these flags are part of its keys and a changed list simply
// misses.
void GccToolChain::setPlatformCodeGenFlags(const QStringList &flags)
{
    if (flags == m_platformCodeGenFlags)
        return;
    m_platformCodeGenFlags = flags;
    toolChainUpdated();
}

QStringList GccToolChain::platformLinkerFlags() const
{
    return m_platformLinkerFlags;
}

void GccToolChain::setPlatformLinkerFlags(const QStringList &flags)
{
    if (flags == m_platformLinkerFlags)
        return;
    m_platformLinkerFlags = flags;
    toolChainUpdated();
}

QList<Abi> GccToolChain::supportedAbis() const
{
    return m_supportedAbis;
}

void GccToolChain::setSupportedAbis(const QList<Abi> &abis)
{
    m_supportedAbis = abis;
}

void GccToolChain::setTargetAbi(const Abi &abi)
{
    if (abi == m_targetAbi)
        return;
    m_targetAbi = abi;
    toolChainUpdated();
}

QByteArray GccToolChain::cachedMacros(const QStringList &allFlags) const
{
    for (int i = 0; i < m_macroCache.size(); ++i) {
        if (m_macroCache.at(i).first == allFlags) {
            // A hit moves to the end of the list, so the front holds the entry that was unused for
            // the longest time and addMacrosToCache can drop it there. This changes the cache even
            // though the method is const.
            const MacroCacheEntry entry = m_macroCache.takeAt(i);
            m_macroCache.append(entry);
            return entry.second;
        }
    }
    return QByteArray();
}

void GccToolChain::addMacrosToCache(const QStringList &allFlags, const QByteArray &macros) const
{
    // cachedMacros uses null to say that nothing was found, so a stored null could not be told
    // from a miss.
    if (macros.isNull())
        return;
    m_macroCache.append(qMakePair(allFlags, macros));
    if (m_macroCache.size() > macroCacheSize)
        m_macroCache.removeFirst();
}

QList<HeaderPath> GccToolChain::gccHeaderPaths(const Utils::FileName &gcc,
                                               const QStringList &arguments,
                                               const QStringList &env)
{
    return parseGccHeaderPaths(runGcc(gcc, arguments, env));
}

ToolChain::CompilerFlags GccToolChain::baseLanguageFlags() const
{
    return GnuExtensions;
}

QList<Abi> GccToolChain::probeSupportedAbis() const
{
    // The macros are requested without project flags, but predefinedMacros still adds the platform
    // flags. With -m32 among those, both the macros and the -dumpmachine call describe the 32-bit
    // target.
    return probeAbis(m_compilerCommand, probeEnvironment(), predefinedMacros({}),
                     m_platformCodeGenFlags);
}

QString GccToolChain::probeCompilerVersion() const
{
    return probeVersion(m_compilerCommand, probeEnvironment());
}

// The macro and header path probes send their arguments through here before the compiler starts.
// For plain GCC they stay unchanged.
QStringList GccToolChain::adjustProbeArguments(const QStringList &arguments) const
{
    return arguments;
}

// Starts from the system environment and not from a project's, so the answers do not depend on the
// project that asks.
QStringList GccToolChain::probeEnvironment() const
{
    Utils::Environment env = Utils::Environment::systemEnvironment();
    addToEnvironment(env);
    return env.toStringList();
}

// ClangToolChain

ClangToolChain::ClangToolChain(Detection d)
    : GccToolChain(Constants::CLANG_TOOLCHAIN_TYPEID, d)
{
}

Utils::FileNameList ClangToolChain::suggestedMkspecList() const
{
    // The choice follows the target's system alone and, unlike GCC's, is not compared with the
    // host.
    switch (targetAbi().os()) {
    case Abi::MacOS:
        return {Utils::FileName::fromLatin1("macx-clang"),
                Utils::FileName::fromLatin1("macx-clang-32"),
                Utils::FileName::fromLatin1("unsupported/macx-clang"),
                Utils::FileName::fromLatin1("macx-ios-clang")};
    case Abi::LinuxOS:
        return {Utils::FileName::fromLatin1("linux-clang"),
                Utils::FileName::fromLatin1("unsupported/linux-clang")};
    default:
        return {};
    }
}

QString ClangToolChain::typeDisplayName() const
{
    return tr("Clang");
}

ToolChain::CompilerFlags ClangToolChain::compilerFlags(const QStringList &cxxflags) const
{
    // Starts from GCC's result and only adds to it. The Borland option is looked for in the passed
    // flags, not in the platform flags.
    CompilerFlags flags = GccToolChain::compilerFlags(cxxflags);
    if (cxxflags.contains(QLatin1String("-fborland-extensions")))
        flags |= BorlandExtensions;
    return flags;
}

ToolChain::WarningFlags ClangToolChain::warningFlags(const QStringList &cflags) const
{
    WarningFlags flags = GccToolChain::warningFlags(cflags);
    // The base class finds no "documentation" in its table and ignores these two options, so they
    // are handled in a second pass. Here as well the last one wins.
    for (const QString &flag : cflags) {
        if (flag == QLatin1String("-Wdocumentation"))
            flags |= WarnDocumentation;
        else if (flag == QLatin1String("-Wno-documentation"))
            flags &= ~WarningFlags(WarnDocumentation);
    }
    return flags;
}

void ClangToolChain::addToEnvironment(Utils::Environment &env) const
{
    GccToolChain::addToEnvironment(env);
    // A stale PWD makes clang report wrong paths.
    env.unset(QLatin1String("PWD"));
}

static QString mingwMakeCommand(const Utils::Environment &env)
{
    // MinGW's own make is searched for first, so it is preferred even if another make.exe comes
    // earlier in the path. With neither found, its name is returned without a folder.
    const QStringList makes = {QLatin1String("mingw32-make.exe"), QLatin1String("make.exe")};
    for (const QString &make : makes) {
        const Utils::FileName found = env.searchInPath(make);
        if (!found.isEmpty())
            return found.toString();
    }
    return makes.first();
}

QString ClangToolChain::makeCommand(const Utils::Environment &env) const
{
    // Clang on Windows builds with MinGW's make; elsewhere the host's make is the one.
    if (Utils::HostOsInfo::isWindowsHost())
        return mingwMakeCommand(env);
    return GccToolChain::makeCommand(env);
}

IOutputParser *ClangToolChain::outputParser() const
{
    return new ClangParser;
}

ToolChain *ClangToolChain::clone() const
{
    return new ClangToolChain(*this);
}

// Clang starts out with C++11 in addition to the GNU extensions. compilerFlags applies the options
// afterwards, so an explicit -std= can still replace this default.
ToolChain::CompilerFlags ClangToolChain::baseLanguageFlags() const
{
    return GnuExtensions | StandardCxx11;
}

// MingwToolChain

MingwToolChain::MingwToolChain(Detection d)
    : GccToolChain(Constants::MINGW_TOOLCHAIN_TYPEID, d)
{
}

// The same answer for every target ABI and host.
Utils::FileNameList MingwToolChain::suggestedMkspecList() const
{
    return {Utils::FileName::fromLatin1("win32-g++")};
}

QString MingwToolChain::typeDisplayName() const
{
    return tr("MinGW");
}

QString MingwToolChain::makeCommand(const Utils::Environment &env) const
{
    return mingwMakeCommand(env);
}

ToolChain *MingwToolChain::clone() const
{
    return new MingwToolChain(*this);
}

namespace Internal {

// GccToolChainFactory

GccToolChainFactory::GccToolChainFactory()
{
    setDisplayName(tr("GCC"));
}

QList<ToolChain *> GccToolChainFactory::autoDetect(const QList<ToolChain *> &alreadyKnown)
{
    // Nothing is detected here, so this factory's tool chains come from create or restore.
    Q_UNUSED(alreadyKnown)
    return {};
}

bool GccToolChainFactory::canCreate()
{
    return true;
}

ToolChain *GccToolChainFactory::create()
{
    // Goes through newToolChain so that the Clang and MinGW factories get their own class from the
    // same code.
    return newToolChain(false);
}

bool GccToolChainFactory::canRestore(const QVariantMap &data)
{
    // Accepts only maps of this factory's own type, which keeps restore from reading another tool
    // chain's data into the wrong class.
    return typeIdFromMap(data) == typeId();
}

ToolChain *GccToolChainFactory::restore(const QVariantMap &data)
{
    // The object must exist before its map can be read. If reading fails it is deleted here and
    // the caller gets null; otherwise the caller receives the new object.
    GccToolChain *tc = newToolChain(false);
    if (tc->fromMap(data))
        return tc;
    delete tc;
    return nullptr;
}

GccToolChain *GccToolChainFactory::newToolChain(bool autoDetected) const
{
    return new GccToolChain(autoDetected ? ToolChain::AutoDetection : ToolChain::ManualDetection);
}

Core::Id GccToolChainFactory::typeId() const
{
    return Constants::GCC_TOOLCHAIN_TYPEID;
}

// ClangToolChainFactory

ClangToolChainFactory::ClangToolChainFactory()
{
    setDisplayName(tr("Clang"));
}

// Supplies the Clang class to the inherited create and restore.
GccToolChain *ClangToolChainFactory::newToolChain(bool autoDetected) const
{
    return new ClangToolChain(autoDetected ? ToolChain::AutoDetection
                                           : ToolChain::ManualDetection);
}

Core::Id ClangToolChainFactory::typeId() const
{
    return Constants::CLANG_TOOLCHAIN_TYPEID;
}

// MingwToolChainFactory

MingwToolChainFactory::MingwToolChainFactory()
{
    setDisplayName(tr("MinGW"));
}

GccToolChain *MingwToolChainFactory::newToolChain(bool autoDetected) const
{
    return new MingwToolChain(autoDetected ? ToolChain::AutoDetection
                                           : ToolChain::ManualDetection);
}

// The inherited canRestore compares stored maps with this id, so it has to be the one the
// MingwToolChain constructor passes on.
Core::Id MingwToolChainFactory::typeId() const
{
    return Constants::MINGW_TOOLCHAIN_TYPEID;
}

} // namespace Internal
} // namespace ProjectExplorer

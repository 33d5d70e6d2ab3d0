/*
 * Finds MSVC set-up scripts on the machine and makes a tool chain for each usable pair of script
 * and argument. autoDetect() collects the Windows SDKs, then the Visual Studio installations known
 * to vswhere or else to the registry, then the 2015 Build Tools. Visual Studio installations are
 * tried platform by platform against the platforms table, which supplies script names, arguments
 * and ABIs. Saved tool chains come back through restore() and fromMap() instead. In use, a tool
 * chain runs its script to complete an environment, and cl.exe to learn the predefined macros.
 */
#include "msvctoolchain.h"

#include "msvctoolchainconfigwidget.h"
#include "projectexplorerconstants.h"
#include "windowsregistry.h"

#include <utils/orbassert.h>
#include <utils/orbprocess.h>
#include <utils/synchronousprocess.h>
#include <utils/tempfilesaver.h>

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace ProjectExplorer {
namespace Internal {

// These keys are part of the saved data. With a changed key for the script or the ABI, fromMap()
// turns down tool chains saved before.
static const char varsBatKeyC[] = "ProjectExplorer.MsvcToolChain.VarsBat";
static const char varsBatArgKeyC[] = "ProjectExplorer.MsvcToolChain.VarsBatArg";
static const char supportedAbiKeyC[] = "ProjectExplorer.MsvcToolChain.SupportedAbi";

// Architecture and width describe the target, not the host: amd64_x86 is X86Architecture with 32
// bits. binFolder is relative to the "VC" folder and is used for the old layout only.
struct PlatformRow
{
    MsvcToolChain::Platform platform;
    const char *name;
    const char *binFolder;
    const char *batchFile;
    Abi::Architecture architecture;
    unsigned char width;
};

// The name doubles as the argument for vcvarsall.bat and is saved with the tool chain, so it is
// more than a label. The 32-bit and 64-bit ARM targets share one architecture and differ in the
// width alone.
static const PlatformRow platforms[] = {
    {MsvcToolChain::x86, "x86", "/bin", "vcvars32.bat", Abi::X86Architecture, 32},
    {MsvcToolChain::amd64, "amd64", "/bin/amd64", "vcvars64.bat", Abi::X86Architecture, 64},
    {MsvcToolChain::x86_amd64, "x86_amd64", "/bin/x86_amd64", "vcvarsx86_amd64.bat",
     Abi::X86Architecture, 64},
    {MsvcToolChain::ia64, "ia64", "/bin/ia64", "vcvars64.bat", Abi::ItaniumArchitecture, 64},
    {MsvcToolChain::x86_ia64, "x86_ia64", "/bin/x86_ia64", "vcvarsx86_ia64.bat",
     Abi::ItaniumArchitecture, 64},
    {MsvcToolChain::arm, "arm", "/bin/arm", "vcvarsarm.bat", Abi::ArmArchitecture, 32},
    {MsvcToolChain::x86_arm, "x86_arm", "/bin/x86_arm", "vcvarsx86_arm.bat",
     Abi::ArmArchitecture, 32},
    {MsvcToolChain::amd64_arm, "amd64_arm", "/bin/amd64_arm", "vcvarsamd64_arm.bat",
     Abi::ArmArchitecture, 32},
    {MsvcToolChain::amd64_x86, "amd64_x86", "/bin/amd64_x86", "vcvarsamd64_x86.bat",
     Abi::X86Architecture, 32},
    {MsvcToolChain::x86_arm64, "x86_arm64", "/bin/x86_arm64", "vcvarsx86_arm64.bat",
     Abi::ArmArchitecture, 64},
    {MsvcToolChain::amd64_arm64, "amd64_arm64", "/bin/amd64_arm64", "vcvarsamd64_arm64.bat",
     Abi::ArmArchitecture, 64},
    {MsvcToolChain::arm64, "arm64", "/bin/arm64", "vcvarsarm64.bat", Abi::ArmArchitecture, 64},
    {MsvcToolChain::arm64_x86, "arm64_x86", "/bin/arm64_x86", "vcvarsarm64_x86.bat",
     Abi::X86Architecture, 32},
    {MsvcToolChain::arm64_amd64, "arm64_amd64", "/bin/arm64_amd64", "vcvarsarm64_amd64.bat",
     Abi::X86Architecture, 64},
};

// Searches by value, so the rows need not follow the order of the enum. A platform without a row
// gives null, which callers have to handle.
static const PlatformRow *platformRow(MsvcToolChain::Platform platform)
{
    for (const PlatformRow &row : platforms) {
        if (row.platform == platform)
            return &row;
    }
    return nullptr;
}

// Windows paths arrive with backslashes whatever the host.
static QString withSlashes(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// ---------- MsvcToolChain

MsvcToolChain::MsvcToolChain(const QString &name, const Abi &abi, const QString &varsBat,
                             const QString &varsBatArg, Detection d)
    : AbstractMsvcToolChain(Constants::MSVC_TOOLCHAIN_TYPEID, d, abi, varsBat)
    , m_varsBatArg(varsBatArg)
{
    ORB_CHECK(!name.isEmpty());
    setDisplayName(name);
}

// Used by restore(), which fills the object through fromMap() before handing it out.
MsvcToolChain::MsvcToolChain()
    : AbstractMsvcToolChain(Constants::MSVC_TOOLCHAIN_TYPEID, ManualDetection)
{
}

QString MsvcToolChain::typeDisplayName() const
{
    return tr("MSVC");
}

bool MsvcToolChain::isValid() const
{
    if (m_vcvarsBat.isEmpty())
        return false;
    const QFileInfo fi(m_vcvarsBat);
    return fi.isFile() && fi.isExecutable();
}

bool MsvcToolChain::operator==(const ToolChain &other) const
{
    if (!AbstractMsvcToolChain::operator==(other))
        return false;
    // The cast needs other to be an MsvcToolChain, so the base comparison has to come first. The
    // argument counts because one vcvarsall.bat serves several platforms.
    return m_varsBatArg == static_cast<const MsvcToolChain &>(other).m_varsBatArg;
}

ToolChainConfigWidget *MsvcToolChain::configurationWidget()
{
    return new MsvcToolChainConfigWidget(this);
}

ToolChain *MsvcToolChain::clone() const
{
    return new MsvcToolChain(*this);
}

QVariantMap MsvcToolChain::toMap() const
{
    QVariantMap data = ToolChain::toMap();
    data.insert(QLatin1String(varsBatKeyC), m_vcvarsBat);
    // An absent key reads back as an empty string in fromMap(), so leaving it out loses nothing.
    if (!m_varsBatArg.isEmpty())
        data.insert(QLatin1String(varsBatArgKeyC), m_varsBatArg);
    data.insert(QLatin1String(supportedAbiKeyC), m_abi.toString());
    return data;
}

bool MsvcToolChain::fromMap(const QVariantMap &data)
{
    if (!ToolChain::fromMap(data))
        return false;
    // Brought to forward slashes because findOrCreateToolChain() compares script paths as plain
    // text; a saved backslash would make a known tool chain look new.
    m_vcvarsBat = withSlashes(data.value(QLatin1String(varsBatKeyC)).toString());
    m_varsBatArg = data.value(QLatin1String(varsBatArgKeyC)).toString();
    m_abi = Abi(data.value(QLatin1String(supportedAbiKeyC)).toString());
    // Without a script or a valid ABI the result is false, and restore() then deletes the object.
    return !m_vcvarsBat.isEmpty() && m_abi.isValid();
}

QString MsvcToolChain::platformName(Platform platform)
{
    const PlatformRow *row = platformRow(platform);
    return row ? QLatin1String(row->name) : QString();
}

// Runs the script on top of env and returns the merged environment. If the script is missing or
// cannot be evaluated, the caller gets env back unchanged.
Utils::Environment MsvcToolChain::readEnvironmentSetting(const Utils::Environment &env) const
{
    Utils::Environment result = env;
    if (!QFileInfo::exists(m_vcvarsBat))
        return result;

    QMap<QString, QString> pairs;
    if (!generateEnvironmentSettings(env, m_vcvarsBat, m_varsBatArg, pairs))
        return result;

    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
        // References are resolved against env, not result, so the order in which the map is walked
        // has no influence on the values.
        const QString expanded = winExpandDelayedEnvReferences(it.value(), env);
        // A value that expands to nothing is skipped, and the variable keeps what it had in env.
        if (!expanded.isEmpty())
            result.set(it.key(), expanded);
    }
    return result;
}

// Definitions and undefinitions of the flags go into the text directly; the
// other flags (but include paths) go to the compiler.
static QStringList addFlagMacros(const QStringList &cxxflags, QByteArray *macros)
{
    QStringList kept;
    for (const QString &flag : cxxflags) {
        if (flag.startsWith(QLatin1String("/D"))) {
            // Split at the first "=" only: "/DA=b=c" becomes "#define A b=c".
            const QString definition = flag.mid(2);
            const int equals = definition.indexOf(QLatin1Char('='));
            *macros += "#define ";
            if (equals < 0) {
                *macros += definition.toLocal8Bit();
            } else {
                *macros += definition.left(equals).toLocal8Bit() + ' '
                        + definition.mid(equals + 1).toLocal8Bit();
            }
            *macros += '\n';
        } else if (flag.startsWith(QLatin1String("/U"))) {
            *macros += "#undef " + flag.mid(2).toLocal8Bit() + '\n';
        } else if (!flag.startsWith(QLatin1String("-I"))) {
            // What is kept can change the compiler's own macros, so it has to be on the command
            // line of the probe run.
            kept.append(flag);
        }
    }
    return kept;
}

QByteArray MsvcToolChain::msvcPredefinedMacros(const QStringList &cxxflags,
                                               const Utils::Environment &env) const
{
    QByteArray macros = AbstractMsvcToolChain::msvcPredefinedMacros(cxxflags, env);
    QStringList arguments = addFlagMacros(cxxflags, &macros);

    Utils::TempFileSaver saver(QDir::tempPath() + QLatin1String("/envtestXXXXXX.cpp"));
    saver.write(msvcMacroProbeSource());
    // The file has to be complete on disk before the compiler opens it, and write errors are
    // reported here as well.
    if (!saver.finalize()) {
        qWarning("%s: %s", Q_FUNC_INFO, qPrintable(saver.errorString()));
        return macros;
    }

    // Looked up in the passed environment rather than that of this process, since the set-up
    // script is what puts cl.exe in the path.
    const Utils::FileName cl = env.searchInPath(QLatin1String("cl.exe"));
    if (cl.isEmpty()) {
        qWarning("%s: The compiler binary cl.exe could not be found in the path.", Q_FUNC_INFO);
        return macros;
    }

    QProcess cpp;
    // The compiler also needs the other variables of the script, so it gets the whole environment
    // and not just a resolved path.
    cpp.setEnvironment(env.toStringList());
    cpp.setWorkingDirectory(QDir::tempPath());
    // /EP writes the preprocessed source to standard output without #line directives, which leaves
    // just the expanded probe lines to parse. The flags kept by addFlagMacros() stand in front.
    arguments << QLatin1String("/EP") << QDir::toNativeSeparators(saver.fileName());
    cpp.start(cl.toString(), arguments);
    const QByteArray compiler = cl.toUserOutput().toLocal8Bit();
    if (!cpp.waitForStarted(30000)) {
        qWarning("%s: Cannot start '%s': %s", Q_FUNC_INFO, compiler.constData(),
                 qPrintable(cpp.errorString()));
        return macros;
    }
    // Nothing is sent to the compiler; closing the channel gives it an end of input if it should
    // read.
    cpp.closeWriteChannel();
    if (!cpp.waitForFinished(30000)) {
        // The process is still running at this point and has to be stopped before the QProcess
        // goes out of scope.
        Utils::SynchronousProcess::stopProcess(cpp);
        qWarning("%s: Timeout running '%s'.", Q_FUNC_INFO, compiler.constData());
        return macros;
    }
    if (cpp.exitStatus() != QProcess::NormalExit) {
        qWarning("%s: '%s' crashed.", Q_FUNC_INFO, compiler.constData());
        return macros;
    }
    return macros + parseMsvcMacroProbeOutput(cpp.readAllStandardOutput());
}

// ---------- Detection

QString vcVarsBatFor(const QString &baseFolder, MsvcToolChain::Platform platform,
                     bool newLayout)
{
    const PlatformRow *row = platformRow(platform);
    QString result = baseFolder;
    if (!newLayout)
        result += QLatin1String(row ? row->binFolder : "");
    return result + QLatin1Char('/') + QLatin1String(row ? row->batchFile : "");
}

bool hostSupportsPlatform(MsvcToolChain::Platform platform,
                          Utils::HostOsInfo::HostArchitecture host)
{
    using P = MsvcToolChain;
    // Platforms whose tools are themselves x86 programs. A 64-bit x86 host runs these too, so its
    // case adds them to its own.
    static const QList<MsvcToolChain::Platform> x86Platforms
            = {P::x86, P::x86_amd64, P::x86_ia64, P::x86_arm, P::x86_arm64};
    switch (host) {
    case Utils::HostOsInfo::HostArchitectureX86:
        return x86Platforms.contains(platform);
    case Utils::HostOsInfo::HostArchitectureAMD64:
        return platform == P::amd64 || platform == P::amd64_arm || platform == P::amd64_x86
                || platform == P::amd64_arm64 || x86Platforms.contains(platform);
    case Utils::HostOsInfo::HostArchitectureItanium:
        return platform == P::ia64;
    case Utils::HostOsInfo::HostArchitectureArm:
        return platform == P::arm;
    // An unrecognised host gets no platform at all, and so no Visual Studio tool chain.
    default:
        return false;
    }
}

// Translates an SDK's version into that of the compiler belonging to it, "v7.1" into "10.0" for
// example. Other versions pass through unchanged.
static QString sdkVersion(const QString &version)
{
    if (version == QLatin1String("v7.0") || version.startsWith(QLatin1String("6.")))
        return QLatin1String("9.0");
    if (version == QLatin1String("v7.0A") || version == QLatin1String("v7.1"))
        return QLatin1String("10.0");
    return version;
}

Abi findAbiOfMsvc(MsvcToolChain::Type type, MsvcToolChain::Platform platform,
                  const QString &version)
{
    const QString msvcVersion = type == MsvcToolChain::WindowsSDK ? sdkVersion(version) : version;
    // The dot belongs to the prefix and ends the major number. The first match wins, but no prefix
    // here begins with another, so the order is free.
    static const QList<QPair<const char *, Abi::OSFlavor>> flavors = {
        {"17.", Abi::WindowsMsvc2022Flavor}, {"16.", Abi::WindowsMsvc2019Flavor},
        {"15.", Abi::WindowsMsvc2017Flavor}, {"14.", Abi::WindowsMsvc2015Flavor},
        {"12.", Abi::WindowsMsvc2013Flavor}, {"11.", Abi::WindowsMsvc2012Flavor},
        {"10.", Abi::WindowsMsvc2010Flavor}, {"9.", Abi::WindowsMsvc2008Flavor}
    };
    // Stays in place when no prefix fits, as with "8.0".
    Abi::OSFlavor flavor = Abi::WindowsMsvc2005Flavor;
    for (const auto &prefix : flavors) {
        if (msvcVersion.startsWith(QLatin1String(prefix.first))) {
            flavor = prefix.second;
            break;
        }
    }

    // A platform without a row leads to an unknown architecture of width 0. The result is returned
    // even when it is invalid; the warning is the only sign.
    const PlatformRow *row = platformRow(platform);
    const Abi result(row ? row->architecture : Abi::UnknownArchitecture, Abi::WindowsOS, flavor,
                     Abi::PEFormat, row ? row->width : 0);
    if (!result.isValid()) {
        qWarning("Unable to completely determine the ABI of MSVC version %s (%s).",
                 qPrintable(version), qPrintable(result.toString()));
    }
    return result;
}

QString generateDisplayName(const QString &name, MsvcToolChain::Type type,
                            MsvcToolChain::Platform platform)
{
    if (type == MsvcToolChain::VS) {
        // Both values go in with a single arg() call, so a "%1" or "%2" inside the name is not
        // taken for a placeholder.
        return MsvcToolChain::tr("Microsoft Visual C++ Compiler %1 (%2)")
                .arg(name, MsvcToolChain::platformName(platform));
    }
    return name + QString::fromLatin1(" (%1)").arg(MsvcToolChain::platformName(platform));
}

// Empty when the variable is not set; callers test for that before they append a fixed folder.
QString windowsProgramFilesDir()
{
    return withSlashes(QString::fromLocal8Bit(qgetenv("ProgramFiles(x86)")));
}

VisualStudioInstallation installationFromPathAndVersion(const QString &installationPath,
                                                        int version)
{
    QString vcVarsPath = withSlashes(installationPath);
    if (!vcVarsPath.endsWith(QLatin1Char('/')))
        vcVarsPath += QLatin1Char('/');
    // From version 15 on the scripts lie deeper. autoDetect() uses the same limit to choose the
    // layout for vcVarsBatFor(), and the two must agree.
    vcVarsPath += QLatin1String(version < 15 ? "VC" : "VC/Auxiliary/Build");

    const QString vcVarsAll = vcVarsPath + QLatin1String("/vcvarsall.bat");
    if (!QFileInfo(vcVarsAll).isFile()) {
        qWarning().noquote().nospace() << "Unable to find MSVC setup script "
                             << QDir::toNativeSeparators(vcVarsPath) << " in version "
                             << version;
        // The default object has version 0, which the callers test before they append.
        return VisualStudioInstallation();
    }

    VisualStudioInstallation installation;
    installation.vsName = QString::fromLatin1("%1.0").arg(version);
    installation.version = version;
    // Kept as passed in, while the two script paths have forward slashes.
    installation.path = installationPath;
    installation.vcVarsPath = vcVarsPath;
    installation.vcVarsAll = vcVarsAll;
    return installation;
}

// The major version before the first "."; 0 when there is none.
static int majorVersion(const QString &version)
{
    const int dot = version.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    return version.left(dot).toInt();
}

QList<VisualStudioInstallation> parseVsWhereOutput(const QByteArray &output)
{
    QList<VisualStudioInstallation> installations;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(output, &error);
    if (error.error != QJsonParseError::NoError || doc.isNull()) {
        qWarning("Could not parse json document from vswhere output.");
        return installations;
    }
    // A document whose top level is an object gives an empty array here and ends in the warning
    // below.
    const QJsonArray versions = doc.array();
    if (versions.isEmpty()) {
        qWarning("Could not detect any versions from vswhere output.");
        return installations;
    }

    // A faulty entry is skipped on its own, so the remaining installations are still found.
    for (const QJsonValue &value : versions) {
        const QJsonObject object = value.toObject();
        if (object.isEmpty()) {
            qWarning("Could not obtain object from vswhere version");
            continue;
        }
        const QJsonValue installationVersion = object.value(QLatin1String("installationVersion"));
        if (installationVersion.isUndefined()) {
            qWarning("Could not obtain VS version from json output");
            continue;
        }
        const int version = majorVersion(installationVersion.toString());
        // A value that is present but not a string also ends here, since toString() then gives an
        // empty text.
        if (version == 0)
            continue;
        const QJsonValue installationPath = object.value(QLatin1String("installationPath"));
        if (installationPath.isUndefined()) {
            qWarning("Could not obtain VS installation path from json output");
            continue;
        }
        const VisualStudioInstallation installation
                = installationFromPathAndVersion(installationPath.toString(), version);
        if (installation.version != 0)
            installations.append(installation);
    }
    return installations;
}

// Every failure gives an empty list, which makes detectVisualStudio() fall back to the registry.
static QList<VisualStudioInstallation> detectVisualStudioFromVsWhere(const QString &locator)
{
    Utils::OrbProcess vswhere;
    // "-products *" includes the Build Tools, "-legacy" versions before 2017. "-utf8" matters for
    // the parser, as QJsonDocument reads UTF-8 and paths may hold other characters than ASCII.
    vswhere.setProgramAndArguments(locator,
                                   QLatin1String("-products * -prerelease -legacy -format json -utf8"));
    vswhere.start();
    if (!vswhere.waitForStarted(30000)) {
        qWarning().noquote() << QDir::toNativeSeparators(locator) << "could not be started.";
        return {};
    }
    if (!vswhere.waitForFinished(5000)) {
        qWarning("%s: Timeout running '%s'", Q_FUNC_INFO, qPrintable(locator));
        Utils::SynchronousProcess::stopProcess(vswhere);
        return {};
    }
    if (vswhere.exitStatus() != QProcess::NormalExit) {
        qWarning().noquote() << QDir::toNativeSeparators(locator) << "crashed. Exit code:"
                   << vswhere.exitCode();
        return {};
    }
    return parseVsWhereOutput(vswhere.readAllStandardOutput());
}

// Looks in the default folder only, and returns version 0 when the script is not there. Unlike
// installationFromPathAndVersion() it does so without a warning.
static VisualStudioInstallation detectCppBuildTools2017(const QString &programFiles)
{
    if (programFiles.isEmpty())
        return VisualStudioInstallation();
    const QString folder = programFiles + QLatin1String("/Microsoft Visual Studio/2017/BuildTools");
    const QString vcVarsPath = folder + QLatin1String("/VC/Auxiliary/Build");
    const QString vcVarsAll = vcVarsPath + QLatin1String("/vcvarsall.bat");
    if (!QFileInfo::exists(vcVarsAll))
        return VisualStudioInstallation();
    VisualStudioInstallation installation;
    installation.vsName = QLatin1String("15.0");
    installation.version = 15;
    installation.path = folder;
    installation.vcVarsPath = vcVarsPath;
    installation.vcVarsAll = vcVarsAll;
    return installation;
}

static QList<VisualStudioInstallation> detectVisualStudioFromRegistry(
        const WindowsRegistry &registry, const QString &programFiles)
{
    QList<VisualStudioInstallation> installations;
    const QString vs7 = QLatin1String(
                "HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Microsoft\\VisualStudio\\SxS\\VS7");
    // The value names are versions such as "14.0" and their data the installation folders. Names
    // without a version are skipped.
    for (const QString &name : registry.allKeys(vs7)) {
        const int version = majorVersion(name);
        if (version == 0)
            continue;
        QString folder = withSlashes(registry.value(vs7, name).toString());
        // Affects the stored path alone; installationFromPathAndVersion() adds the slash again for
        // the script paths.
        if (folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        const VisualStudioInstallation installation
                = installationFromPathAndVersion(folder, version);
        if (installation.version != 0)
            installations.append(installation);
    }
    const VisualStudioInstallation buildTools = detectCppBuildTools2017(programFiles);
    if (buildTools.version != 0)
        installations.append(buildTools);
    return installations;
}

// vswhere has precedence, and the registry is read only if it is missing, fails or reports nothing
// usable. The two results are never merged, so an installation known to both appears once.
QList<VisualStudioInstallation> detectVisualStudio(const WindowsRegistry &registry)
{
    const QString programFiles = windowsProgramFilesDir();
    // Without the variable the fixed folders would be looked for below the root.
    if (!programFiles.isEmpty()) {
        const QString locator = programFiles
                + QLatin1String("/Microsoft Visual Studio/Installer/vswhere.exe");
        if (QFileInfo::exists(locator)) {
            const QList<VisualStudioInstallation> found = detectVisualStudioFromVsWhere(locator);
            if (!found.isEmpty())
                return found;
        }
    }
    return detectVisualStudioFromRegistry(registry, programFiles);
}

// Script and argument identify a tool chain. On a match the known object itself is returned, and
// the name, ABI and detection passed in are ignored, so what the user has changed on it survives a
// new detection.
static MsvcToolChain *findOrCreateToolChain(const QList<ToolChain *> &alreadyKnown,
                                            const QString &name, const Abi &abi,
                                            const QString &varsBat, const QString &varsBatArg,
                                            ToolChain::Detection d)
{
    for (ToolChain *tc : alreadyKnown) {
        if (tc->typeId() != Constants::MSVC_TOOLCHAIN_TYPEID)
            continue;
        // The type test above is what makes this cast valid.
        auto msvc = static_cast<MsvcToolChain *>(tc);
        if (msvc->varsBat() == varsBat && msvc->varsBatArg() == varsBatArg)
            return msvc;
    }
    return new MsvcToolChain(name, abi, varsBat, varsBatArg, d);
}

static QList<ToolChain *> detectWindowsSdks(const WindowsRegistry &registry,
                                            const QList<ToolChain *> &alreadyKnown)
{
    QList<ToolChain *> result;
    const QString sdks = QLatin1String(
                "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Microsoft SDKs\\Windows");
    const QString defaultSdkPath = registry.value(sdks, QLatin1String("CurrentInstallFolder"))
            .toString();
    // Without a default SDK the others are not looked for either.
    if (defaultSdkPath.isEmpty())
        return result;

    const QList<QPair<MsvcToolChain::Platform, const char *>> sdkPlatforms = {
        {MsvcToolChain::x86, "/x86"}, {MsvcToolChain::amd64, "/x64"},
        {MsvcToolChain::ia64, "/ia64"}, {MsvcToolChain::arm64, "/arm64"}
    };
    for (const QString &sdkKey : registry.childGroups(sdks)) {
        const QString name = registry.value(sdks, sdkKey + QLatin1String("/ProductName"))
                .toString();
        const QString folder = registry.value(sdks, sdkKey + QLatin1String("/InstallationFolder"))
                .toString();
        if (folder.isEmpty())
            continue;
        const QFileInfo setEnv(QDir(folder).filePath(QLatin1String("bin/SetEnv.cmd")));
        if (!setEnv.exists())
            continue;

        QList<ToolChain *> fromSdk;
        // These arguments are switches of SetEnv.cmd, which differ from the platform names: amd64
        // is "/x64" here.
        for (const auto &platform : sdkPlatforms) {
            fromSdk.append(findOrCreateToolChain(
                               alreadyKnown,
                               generateDisplayName(name, MsvcToolChain::WindowsSDK, platform.first),
                               findAbiOfMsvc(MsvcToolChain::WindowsSDK, platform.first, sdkKey),
                               setEnv.absoluteFilePath(), QLatin1String(platform.second),
                               ToolChain::AutoDetection));
        }
        // The default SDK's tool chains go to the front; the others follow in registry order. The
        // folders are compared as plain text.
        if (folder == defaultSdkPath)
            result = fromSdk + result;
        else
            result += fromSdk;
    }
    return result;
}

static void detectCppBuildTools2015(QList<ToolChain *> *list)
{
    const QString programFiles = windowsProgramFilesDir();
    if (programFiles.isEmpty())
        return;
    const QString name = QLatin1String("Microsoft Visual C++ Build Tools");
    const QString batchFile = programFiles + QLatin1Char('/') + name
            + QLatin1String("/vcbuildtools.bat");
    if (!QFileInfo(batchFile).isFile())
        return;

    struct Entry { const char *suffix; const char *argument; Abi::Architecture arch; int width; };
    // One script serves all entries through its argument. In the names "x64" stands for the amd64
    // tools, and for the cross compilers the ABI is that of the target: " (x64_arm)" is 32-bit
    // ARM.
    static const Entry entries[] = {
        {" (x86)", "x86", Abi::X86Architecture, 32},
        {" (x64)", "amd64", Abi::X86Architecture, 64},
        {" (x86_arm)", "x86_arm", Abi::ArmArchitecture, 32},
        {" (x64_arm)", "amd64_arm", Abi::ArmArchitecture, 32},
        {" (x86_arm64)", "x86_arm64", Abi::ArmArchitecture, 64},
        {" (x64_arm64)", "amd64_arm64", Abi::ArmArchitecture, 64},
    };
    for (const Entry &e : entries) {
        const Abi abi(e.arch, Abi::WindowsOS, Abi::WindowsMsvc2015Flavor, Abi::PEFormat,
                      static_cast<unsigned char>(e.width));
        list->append(new MsvcToolChain(name + QLatin1String(e.suffix), abi, batchFile,
                                       QLatin1String(e.argument), ToolChain::AutoDetection));
    }
}

// ---------- MsvcToolChainFactory

MsvcToolChainFactory::MsvcToolChainFactory()
{
    setDisplayName(MsvcToolChain::tr("MSVC"));
}

// The list mixes objects from alreadyKnown with new ones, so a caller must not treat all of them
// as newly created.
QList<ToolChain *> MsvcToolChainFactory::autoDetect(const QList<ToolChain *> &alreadyKnown)
{
    const WindowsRegistry &registry = WindowsRegistry::instance();
    QList<ToolChain *> results = detectWindowsSdks(registry, alreadyKnown);

    // The order here is the order of the results within one installation.
    static const MsvcToolChain::Platform vsPlatforms[] = {
        MsvcToolChain::x86, MsvcToolChain::amd64_x86, MsvcToolChain::amd64,
        MsvcToolChain::x86_amd64, MsvcToolChain::arm, MsvcToolChain::x86_arm,
        MsvcToolChain::amd64_arm, MsvcToolChain::x86_arm64, MsvcToolChain::amd64_arm64,
        MsvcToolChain::ia64, MsvcToolChain::x86_ia64, MsvcToolChain::arm64,
        MsvcToolChain::arm64_x86, MsvcToolChain::arm64_amd64
    };
    for (const VisualStudioInstallation &i : detectVisualStudio(registry)) {
        for (MsvcToolChain::Platform platform : vsPlatforms) {
            // The script of the single platform is only tested for presence. The tool chain gets
            // vcvarsall.bat with the platform name as argument, so the platforms of an
            // installation share a script path.
            if (!hostSupportsPlatform(platform)
                    || !QFileInfo(vcVarsBatFor(i.vcVarsPath, platform, i.version >= 15)).isFile()) {
                continue;
            }
            results.append(findOrCreateToolChain(
                               alreadyKnown, generateDisplayName(i.vsName, MsvcToolChain::VS, platform),
                               findAbiOfMsvc(MsvcToolChain::VS, platform, i.vsName), i.vcVarsAll,
                               MsvcToolChain::platformName(platform), ToolChain::AutoDetection));
        }
    }

    detectCppBuildTools2015(&results);
    return results;
}

bool MsvcToolChainFactory::canCreate()
{
    // Tool chains of this type come from detection or from saved data, so there is no blank one to
    // offer and create() returns null.
    return false;
}

ToolChain *MsvcToolChainFactory::create()
{
    return nullptr;
}

bool MsvcToolChainFactory::canRestore(const QVariantMap &data)
{
    return typeIdFromMap(data) == Constants::MSVC_TOOLCHAIN_TYPEID;
}

ToolChain *MsvcToolChainFactory::restore(const QVariantMap &data)
{
    // The object is handed to the caller only when its data could be read; otherwise it is deleted
    // here.
    auto tc = new MsvcToolChain;
    if (tc->fromMap(data))
        return tc;
    delete tc;
    return nullptr;
}

} // namespace Internal
} // namespace ProjectExplorer

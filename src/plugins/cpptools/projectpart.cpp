#include "projectpart.h"

#include "cpptoolsreuse.h"

#include <utils/filereader.h>
#include <utils/fileutils.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/textfileformat.h>

#include <QRegularExpression>
#include <QTextCodec>

namespace CppTools {

namespace {

struct MimeKind
{
    const char *name;
    ProjectFile::Kind kind;
};

// In the order the names are tried.
const MimeKind mimeKinds[] = {
    {"text/x-csrc", ProjectFile::CSource},
    {"text/x-chdr", ProjectFile::CHeader},
    {"text/x-c++src", ProjectFile::CXXSource},
    {"text/x-c++hdr", ProjectFile::CXXHeader},
    {"text/x-objcsrc", ProjectFile::ObjCSource},
    {"text/x-objc++src", ProjectFile::ObjCXXSource},
};

// The C++ standard a compiler reads when no flag names one, from its
// __cplusplus; false for a C compiler's macros or none.
bool cxxVersionOfMacros(const QByteArray &macros, ProjectPart::LanguageVersion *version)
{
    static const QRegularExpression cplusplus(QStringLiteral("^#define __cplusplus (\\d+)L?\\s*$"),
                                              QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = cplusplus.match(QString::fromLatin1(macros));
    if (!match.hasMatch())
        return false;
    const qlonglong value = match.captured(1).toLongLong();
    if (value >= 201703)
        *version = ProjectPart::CXX17;
    else if (value >= 201402)
        *version = ProjectPart::CXX14;
    else if (value >= 201103)
        *version = ProjectPart::CXX11;
    else
        *version = ProjectPart::CXX98;
    return true;
}

// Whether a line defines QT_NO_KEYWORDS, with or without a value; a longer
// name that begins with it is another macro.
bool definesNoKeywords(const QByteArray &macros)
{
    static const QRegularExpression noKeywords(
        QStringLiteral("^[ \\t]*#[ \\t]*define[ \\t]+QT_NO_KEYWORDS(?![A-Za-z0-9_])"),
        QRegularExpression::MultilineOption);
    return noKeywords.match(QString::fromLatin1(macros)).hasMatch();
}

} // namespace

ProjectFile::Kind ProjectFile::kindOfMimeType(const QString &mimeTypeName)
{
    for (const MimeKind &entry : mimeKinds) {
        if (mimeTypeName == QLatin1String(entry.name))
            return entry.kind;
    }
    return Unclassified;
}

QStringList ProjectFile::mimeTypeNames()
{
    QStringList names;
    for (const MimeKind &entry : mimeKinds)
        names.append(QLatin1String(entry.name));
    return names;
}

ProjectFile::Kind ProjectFile::classify(const QString &path)
{
    const Utils::MimeType mimeType = Utils::MimeDatabase().mimeTypeForFile(path);
    if (!mimeType.isValid())
        return Unclassified;
    return kindOfMimeType(mimeType.name());
}

bool ProjectFile::isHeader(Kind kind)
{
    switch (kind) {
    case Unclassified:
    case CHeader:
    case CXXHeader:
    case ObjCHeader:
    case ObjCXXHeader:
        return true;
    default:
        return false;
    }
}

bool ProjectFile::isSource(Kind kind)
{
    switch (kind) {
    case CSource:
    case CXXSource:
    case ObjCSource:
    case ObjCXXSource:
    case CudaSource:
    case OpenCLSource:
        return true;
    default:
        return false;
    }
}

QString ProjectPart::id() const
{
    QString projectPartId = projectFile;
    projectPartId.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!displayName.isEmpty())
        projectPartId += QLatin1Char(' ') + displayName;
    return projectPartId;
}

void ProjectPart::evaluateToolchain(const ProjectExplorer::ToolChain *toolChain,
                                    const QStringList &commandLineFlags,
                                    const Utils::FileName &sysRoot)
{
    if (!toolChain)
        return;

    using ProjectExplorer::ToolChain;
    const ToolChain::CompilerFlags flags = toolChain->compilerFlags(commandLineFlags);
    toolchainDefines = toolChain->predefinedMacros(commandLineFlags);
    // The first standard the compiler names wins, C before C++.
    if (flags & ToolChain::StandardC11)
        languageVersion = C11;
    else if (flags & ToolChain::StandardC99)
        languageVersion = C99;
    else if (flags & ToolChain::StandardCxx17)
        languageVersion = CXX17;
    else if (flags & ToolChain::StandardCxx14)
        languageVersion = CXX14;
    else if (flags & ToolChain::StandardCxx11)
        languageVersion = CXX11;
    else if (flags & ToolChain::StandardCxx98)
        languageVersion = CXX98;
    // No flag names one: the compiler's own default, which its headers follow
    // (g++ 12 reads gnu++17, and libstdc++ takes its C++17 branches then).
    else if (!cxxVersionOfMacros(toolchainDefines, &languageVersion))
        languageVersion = CXX11;

    if (flags & ToolChain::GnuExtensions)
        languageExtensions |= GnuExtensions;
    if (flags & ToolChain::MicrosoftExtensions)
        languageExtensions |= MicrosoftExtensions;
    if (flags & ToolChain::BorlandExtensions)
        languageExtensions |= BorlandExtensions;
    if (flags & ToolChain::OpenMP)
        languageExtensions |= OpenMPExtensions;
    // The tool chain has no name for the Objective-C bit.
    if (int(flags) & 0x80)
        languageExtensions |= ObjectiveCExtensions;

    warningFlags = toolChain->warningFlags(commandLineFlags);

    const QList<ProjectExplorer::HeaderPath> systemHeaderPaths
        = toolChain->systemHeaderPaths(commandLineFlags, sysRoot);
    for (const ProjectExplorer::HeaderPath &systemPath : systemHeaderPaths) {
        const bool framework
            = systemPath.kind() == ProjectExplorer::HeaderPath::FrameworkHeaderPath;
        const HeaderPath headerPath(systemPath.path(), framework ? HeaderPath::FrameworkPath
                                                                 : HeaderPath::IncludePath);
        if (!headerPaths.contains(headerPath))
            headerPaths.append(headerPath);
    }

    toolchainType = toolChain->typeId();
    updateLanguageFeatures();
}

void ProjectPart::updateLanguageFeatures()
{
    const bool hasQt = qtVersion != NoQt;
    languageFeatures.cxx11 = languageVersion >= CXX11;
    languageFeatures.cxx14 = languageVersion >= CXX14;
    languageFeatures.cxx17 = languageVersion >= CXX17;
    languageFeatures.qtMacros = hasQt;
    languageFeatures.qtPrivateMacros = hasQt;
    if (!hasQt) {
        languageFeatures.qtKeywords = false;
        return;
    }
    languageFeatures.qtKeywords = !definesNoKeywords(projectDefines);
}

QByteArray ProjectPart::readProjectConfigFile(const Ptr &part)
{
    // Named by the project and read on the GUI thread: never a FIFO, and no
    // more than the code model reads of any file.
    Utils::FileReader reader;
    if (!reader.fetch(part->projectConfigFile, QIODevice::Text,
                      readLimitInBytes(part->projectConfigFile), nullptr)) {
        if (reader.tooLarge())
            logSkippedFile(part->projectConfigFile);
        return QByteArray();
    }
    const QByteArray &data = reader.data();
    const Utils::TextFileFormat format = Utils::TextFileFormat::detect(data);
    if (format.codec)
        return format.codec->toUnicode(data).toUtf8();
    // The program saves it in UTF-8; one that is none was saved in the
    // locale's encoding, and Latin-1 takes whatever bytes are left.
    const QTextCodec *candidates[] = {QTextCodec::codecForName("UTF-8"),
                                      QTextCodec::codecForLocale(),
                                      QTextCodec::codecForName("ISO-8859-1")};
    QString text;
    for (const QTextCodec *codec : candidates) {
        QTextCodec::ConverterState state;
        text = codec->toUnicode(data.constData(), data.size(), &state);
        if (state.invalidChars == 0 && state.remainingChars == 0)
            break;
    }
    return text.toUtf8();
}

uint qHash(const ProjectPart::HeaderPath &key, uint seed)
{
    return qHash(key.path, seed) ^ uint(key.type);
}

} // namespace CppTools

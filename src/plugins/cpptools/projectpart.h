#pragma once

#include <core/id.h>
#include <cplusplus/token.h>
#include <projectexplorer/toolchain.h>

#include <QFlags>
#include <QHash>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVector>

namespace ProjectExplorer { class Project; }
namespace Utils { class FileName; }

namespace CppTools {

// One file of a project part with the language the code model reads it in.
class ProjectFile
{
public:
    enum Kind {
        Unclassified,
        CHeader,
        CSource,
        CXXHeader,
        CXXSource,
        ObjCHeader,
        ObjCSource,
        ObjCXXHeader,
        ObjCXXSource,
        CudaSource,
        OpenCLSource
    };

    ProjectFile() = default;
    ProjectFile(const QString &path, Kind kind) : path(path), kind(kind) {}

    // By the file's MIME type; a type the code model does not read is
    // Unclassified.
    static Kind classify(const QString &path);
    // A file of unknown kind counts as a header.
    static bool isHeader(Kind kind);
    static bool isSource(Kind kind);

    // The MIME types the code model reads, in the order they are tried,
    // and the kind each gives.
    static QStringList mimeTypeNames();
    static Kind kindOfMimeType(const QString &mimeTypeName);

    bool operator==(const ProjectFile &other) const
    {
        return kind == other.kind && path == other.path;
    }

    QString path;
    Kind kind = Unclassified;
};

// What the code model needs to read a group of a project's files in one
// language: the defines, header paths and language settings they are
// compiled with. Shared read-only once handed to the model manager.
class ProjectPart
{
public:
    using Ptr = QSharedPointer<ProjectPart>;

    class HeaderPath
    {
    public:
        enum Type {
            InvalidPath,
            IncludePath,
            FrameworkPath
        };

        HeaderPath() = default;
        HeaderPath(const QString &path, Type type) : path(path), type(type) {}

        bool isValid() const { return type != InvalidPath; }
        bool isFrameworkPath() const { return type == FrameworkPath; }

        bool operator==(const HeaderPath &other) const
        {
            return type == other.type && path == other.path;
        }
        bool operator!=(const HeaderPath &other) const { return !operator==(other); }

        QString path;
        Type type = InvalidPath;
    };
    using HeaderPaths = QVector<HeaderPath>;

    // Values below CXX98 are C.
    enum LanguageVersion {
        C89,
        C99,
        C11,
        CXX98,
        CXX03,
        CXX11,
        CXX14,
        CXX17
    };

    enum LanguageExtension {
        NoExtensions = 0,
        GnuExtensions = 1 << 0,
        MicrosoftExtensions = 1 << 1,
        BorlandExtensions = 1 << 2,
        OpenMPExtensions = 1 << 3,
        ObjectiveCExtensions = 1 << 4,
        AllExtensions = GnuExtensions | MicrosoftExtensions | BorlandExtensions
                        | OpenMPExtensions | ObjectiveCExtensions
    };
    Q_DECLARE_FLAGS(LanguageExtensions, LanguageExtension)

    enum QtVersion {
        UnknownQt = -1,
        NoQt = 0,
        Qt4 = 1,
        Qt5 = 2
    };

    Ptr copy() const { return Ptr(new ProjectPart(*this)); }

    // The part's key: the project file with forward slashes, then a blank
    // and the display name when there is one.
    QString id() const;

    // Takes language version, extensions, warnings, system header paths and
    // predefined macros from the tool chain as it compiles with the flags.
    void evaluateToolchain(const ProjectExplorer::ToolChain *toolChain,
                           const QStringList &commandLineFlags,
                           const Utils::FileName &sysRoot);
    // Derives the lexer's features from language version, Qt version and
    // the project's defines.
    void updateLanguageFeatures();

    // The config file's text in UTF-8; empty when it cannot be read.
    static QByteArray readProjectConfigFile(const Ptr &part);

    QString displayName;
    QString projectFile;
    ProjectExplorer::Project *project = nullptr;
    QVector<ProjectFile> files;
    QString projectConfigFile;
    QByteArray projectDefines;
    QByteArray toolchainDefines;
    Core::Id toolchainType;
    HeaderPaths headerPaths;
    QStringList precompiledHeaders;
    LanguageVersion languageVersion = CXX14;
    LanguageExtensions languageExtensions = NoExtensions;
    CPlusPlus::LanguageFeatures languageFeatures;
    QtVersion qtVersion = UnknownQt;
    ProjectExplorer::ToolChain::WarningFlags warningFlags
        = ProjectExplorer::ToolChain::WarningFlags(1);
};

uint qHash(const ProjectPart::HeaderPath &key, uint seed = 0);

} // namespace CppTools

Q_DECLARE_OPERATORS_FOR_FLAGS(CppTools::ProjectPart::LanguageExtensions)

#pragma once

#include <core/id.h>

#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVector>

namespace ProjectExplorer { class Project; }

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
        ObjCXXSource
    };

    ProjectFile() = default;
    ProjectFile(const QString &path, Kind kind) : path(path), kind(kind) {}

    // By suffix; headers count as C++ headers.
    static Kind classify(const QString &path);
    static bool isHeader(Kind kind);

    bool operator==(const ProjectFile &other) const
    {
        return kind == other.kind && path == other.path;
    }

    QString path;
    Kind kind = Unclassified;
};

// What the code model needs to read a group of a project's files in one
// language: the defines, include paths and flags they are compiled with.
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

        QString path;
        Type type = InvalidPath;
    };
    using HeaderPaths = QVector<HeaderPath>;

    enum QtVersion {
        UnknownQt = -1,
        NoQt = 0,
        Qt4 = 1,
        Qt5 = 2
    };

    Ptr copy() const { return Ptr(new ProjectPart(*this)); }
    bool operator==(const ProjectPart &other) const;

    QString displayName;
    QString projectFile;
    ProjectExplorer::Project *project = nullptr;
    Core::Id languageId; // "C" or "CXX"
    QVector<ProjectFile> files;
    QStringList cFlags;
    QStringList cxxFlags;
    QByteArray projectDefines;
    HeaderPaths headerPaths;
    QtVersion qtVersion = UnknownQt;
};

} // namespace CppTools

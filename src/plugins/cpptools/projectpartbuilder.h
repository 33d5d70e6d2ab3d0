#pragma once

#include "projectinfo.h"

#include <utils/mimetypes/mimedatabase.h>

namespace CppTools {

// Fills a project information with parts made from one template: the
// setters change the template, each call of createProjectPartsForFiles
// copies it as it is then into one part per language group.
class ProjectPartBuilder
{
public:
    // The info must name a live project; the template starts with its
    // name and file.
    explicit ProjectPartBuilder(ProjectInfo &projectInfo);

    void setDisplayName(const QString &displayName);
    void setProjectFile(const QString &projectFile);
    void setConfigFileName(const QString &configFileName);
    void setDefines(const QByteArray &defines);
    void setHeaderPaths(const ProjectPart::HeaderPaths &headerPaths);
    // Include folders; a ".framework" bundle becomes the framework path of
    // the folder holding it.
    void setIncludePaths(const QStringList &includePaths);
    void setQtVersion(ProjectPart::QtVersion qtVersion);

    // Handed to the tool chain for C and for C++ groups.
    void setCFlags(const QStringList &flags);
    void setCxxFlags(const QStringList &flags);

    // The language ids of the parts made: "CXX" for the C++ group and
    // again for the Objective-C++ group.
    QList<Core::Id> createProjectPartsForFiles(const QStringList &files);

private:
    void createProjectPart(const QStringList &paths, const QHash<QString, ProjectFile::Kind> &kinds,
                           const QString &partName,
                           ProjectPart::LanguageVersion languageVersion,
                           ProjectPart::LanguageExtensions languageExtensions);

    ProjectPart::Ptr m_templatePart;
    ProjectInfo &m_projectInfo;
    QStringList m_cFlags;
    QStringList m_cxxFlags;
};

// Appends the files whose MIME type the code model reads, with their kind.
class ProjectFileAdder
{
public:
    explicit ProjectFileAdder(QVector<ProjectFile> &files);

    bool maybeAdd(const QString &path);

private:
    QVector<ProjectFile> &m_files;
    QHash<QString, ProjectFile::Kind> m_mimeNameMapping;
    Utils::MimeDatabase m_mimeDatabase;
};

// Splits paths into the C, C++, Objective-C and Objective-C++ groups, with
// the headers where they are read.
class ProjectFileCategorizer
{
public:
    ProjectFileCategorizer(const QString &partName, const QStringList &paths);

    QStringList cSources() const { return m_cSources; }
    QStringList cxxSources() const { return m_cxxSources; }
    QStringList objcSources() const { return m_objcSources; }
    QStringList objcxxSources() const { return m_objcxxSources; }

    bool hasCSources() const { return !m_cSources.isEmpty(); }
    bool hasCxxSources() const { return !m_cxxSources.isEmpty(); }
    bool hasObjcSources() const { return !m_objcSources.isEmpty(); }
    bool hasObjcxxSources() const { return !m_objcxxSources.isEmpty(); }
    bool hasParts() const { return m_partCount > 0; }
    // The kind of each grouped path, so that no path is classified twice.
    const QHash<QString, ProjectFile::Kind> &kinds() const { return m_kinds; }

    // The label is added only when there is more than one group.
    QString partName(const QString &languageLabel) const;

private:
    QString m_partName;
    QStringList m_cSources;
    QStringList m_cxxSources;
    QStringList m_objcSources;
    QStringList m_objcxxSources;
    QHash<QString, ProjectFile::Kind> m_kinds;
    int m_partCount = 0;
};

} // namespace CppTools

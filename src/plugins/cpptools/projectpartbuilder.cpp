#include "projectpartbuilder.h"

namespace CppTools {

ProjectPartBuilder::ProjectPartBuilder(ProjectInfo &info)
    : m_info(info)
{
    m_template.project = info.project();
}

void ProjectPartBuilder::setQtVersion(ProjectPart::QtVersion version)
{
    m_template.qtVersion = version;
}

void ProjectPartBuilder::setCFlags(const QStringList &flags)
{
    m_template.cFlags = flags;
}

void ProjectPartBuilder::setCxxFlags(const QStringList &flags)
{
    m_template.cxxFlags = flags;
}

void ProjectPartBuilder::setDefines(const QByteArray &defines)
{
    m_template.projectDefines = defines;
}

void ProjectPartBuilder::setHeaderPaths(const ProjectPart::HeaderPaths &headerPaths)
{
    m_template.headerPaths = headerPaths;
}

void ProjectPartBuilder::setDisplayName(const QString &displayName)
{
    m_template.displayName = displayName;
}

void ProjectPartBuilder::setProjectFile(const QString &projectFile)
{
    m_template.projectFile = projectFile;
}

namespace {

Core::Id languageOf(ProjectFile::Kind kind)
{
    switch (kind) {
    case ProjectFile::CHeader:
    case ProjectFile::CSource:
    case ProjectFile::ObjCHeader:
    case ProjectFile::ObjCSource:
        return Core::Id("C");
    case ProjectFile::Unclassified:
        return Core::Id();
    default:
        return Core::Id("CXX");
    }
}

} // namespace

QList<Core::Id> ProjectPartBuilder::createProjectPartsForFiles(const QStringList &files)
{
    // In order of first appearance, so that parts come out stable.
    QList<Core::Id> languages;
    QHash<Core::Id, ProjectPart::Ptr> parts;
    for (const QString &path : files) {
        const ProjectFile::Kind kind = ProjectFile::classify(path);
        const Core::Id language = languageOf(kind);
        if (!language.isValid())
            continue;
        ProjectPart::Ptr &part = parts[language];
        if (!part) {
            part = m_template.copy();
            part->languageId = language;
            languages.append(language);
        }
        part->files.append(ProjectFile(path, kind));
    }
    for (const Core::Id &language : qAsConst(languages))
        m_info.appendProjectPart(parts.value(language));
    return languages;
}

} // namespace CppTools

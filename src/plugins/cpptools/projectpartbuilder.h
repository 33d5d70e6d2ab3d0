#pragma once

#include "projectinfo.h"

namespace CppTools {

// Fills a project information with parts made from one template: the
// setters change the template, each call of createProjectPartsForFiles adds
// one part per language its files are in.
class ProjectPartBuilder
{
public:
    explicit ProjectPartBuilder(ProjectInfo &info);

    void setQtVersion(ProjectPart::QtVersion version);
    void setCFlags(const QStringList &flags);
    void setCxxFlags(const QStringList &flags);
    void setDefines(const QByteArray &defines);
    void setHeaderPaths(const ProjectPart::HeaderPaths &headerPaths);
    void setDisplayName(const QString &displayName);
    void setProjectFile(const QString &projectFile);

    // The ids of the languages found ("C", "CXX"); unclassified files are
    // left out.
    QList<Core::Id> createProjectPartsForFiles(const QStringList &files);

private:
    ProjectInfo &m_info;
    ProjectPart m_template;
};

} // namespace CppTools

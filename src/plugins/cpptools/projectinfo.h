#pragma once

#include "projectpart.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>

#include <projectexplorer/project.h>

namespace CppTools {

// Everything the code model knows of one project: its parts and the unions
// of their include paths, source files and defines.
class ProjectInfo
{
public:
    // Per source file, the compiler command lines that build it.
    using CompilerCallGroup = QList<QStringList>;
    using CompilerCallData = QHash<QString, CompilerCallGroup>;

    ProjectInfo() = default;
    explicit ProjectInfo(ProjectExplorer::Project *project) : m_project(project) {}

    bool isValid() const { return !m_project.isNull(); }
    ProjectExplorer::Project *project() const { return m_project.data(); }

    QList<ProjectPart::Ptr> projectParts() const { return m_projectParts; }
    void appendProjectPart(const ProjectPart::Ptr &part);

    const ProjectPart::HeaderPaths headerPaths() const { return m_headerPaths; }
    const QSet<QString> sourceFiles() const { return m_sourceFiles; }
    const QByteArray defines() const { return m_defines; }

    CompilerCallData compilerCallData() const { return m_compilerCallData; }
    void setCompilerCallData(const CompilerCallData &data) { m_compilerCallData = data; }

    // Gathers the unions from the parts; call once the parts are complete.
    void finish();

    bool operator==(const ProjectInfo &other) const;
    bool operator!=(const ProjectInfo &other) const { return !operator==(other); }

private:
    QPointer<ProjectExplorer::Project> m_project;
    QList<ProjectPart::Ptr> m_projectParts;
    ProjectPart::HeaderPaths m_headerPaths;
    QSet<QString> m_sourceFiles;
    QByteArray m_defines;
    CompilerCallData m_compilerCallData;
};

} // namespace CppTools

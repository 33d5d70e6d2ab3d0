#pragma once

#include "projectpart.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>

#include <projectexplorer/project.h>

namespace CppTools {

// Everything the code model knows of one project: its parts and the merged
// header paths, source files and defines of them all.
class ProjectInfo
{
public:
    // Per source file, the compiler command lines that build it.
    using CompilerCallGroup = QList<QStringList>;
    using CompilerCallData = QHash<QString, CompilerCallGroup>;

    ProjectInfo() = default;
    explicit ProjectInfo(QPointer<ProjectExplorer::Project> project) : m_project(project) {}

    // False once the project is gone.
    bool isValid() const { return !m_project.isNull(); }
    ProjectExplorer::Project *project() const { return m_project.data(); }

    QList<ProjectPart::Ptr> projectParts() const { return m_projectParts; }
    void appendProjectPart(const ProjectPart::Ptr &part);

    const ProjectPart::HeaderPaths headerPaths() const { return m_headerPaths; }
    const QSet<QString> sourceFiles() const { return m_sourceFiles; }
    const QByteArray defines() const { return m_defines; }

    CompilerCallData compilerCallData() const { return m_compilerCallData; }
    void setCompilerCallData(const CompilerCallData &data) { m_compilerCallData = data; }

    // Merges the parts' header paths, files and defines; called once after
    // the last part was added.
    void finish();

    // Parts compare by identity: a stored info equals what was handed over.
    bool operator==(const ProjectInfo &other) const;
    bool operator!=(const ProjectInfo &other) const { return !operator==(other); }

    // How much of the project an update has to index again.
    bool definesChanged(const ProjectInfo &other) const;
    bool configurationChanged(const ProjectInfo &other) const;
    bool configurationOrFilesChanged(const ProjectInfo &other) const;

private:
    QPointer<ProjectExplorer::Project> m_project;
    QList<ProjectPart::Ptr> m_projectParts;
    CompilerCallData m_compilerCallData;
    ProjectPart::HeaderPaths m_headerPaths;
    QSet<QString> m_sourceFiles;
    QByteArray m_defines;
};

} // namespace CppTools

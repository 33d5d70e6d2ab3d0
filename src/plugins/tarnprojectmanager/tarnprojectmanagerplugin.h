/*
 * Keeps the actions for reparsing and building together with the projects and nodes they can apply
 * to. The slots bring in changes of project, node selection, build, parsing and editor, while the
 * private helpers take an explicit project plus the files, products or subproject to build. All of
 * them can share the member pointers at the end of the class.
 */
#pragma once

#include <extensionsystem/iplugin.h>

#include <QStringList>

// QAction is declared between the Qt namespace macros so that the declaration also matches a Qt
// built inside its own namespace.
QT_BEGIN_NAMESPACE
class QAction;
QT_END_NAMESPACE

namespace ProjectExplorer {
class Node;
class Project;
} // namespace ProjectExplorer
namespace Utils { class ParameterAction; }

namespace TarnProjectManager::Internal {

class TarnProject;
class TarnProjectNode;

class TarnProjectManagerPlugin : public ExtensionSystem::IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.skelbproject.Orbelin.OrbelinPlugin" FILE "TarnProjectManager.json")

public:
    TarnProjectManagerPlugin();

    bool initialize(const QStringList &arguments, QString *errorString) override;
    void extensionsInitialized() override;

private slots:
    void projectWasAdded(ProjectExplorer::Project *project);
    void currentProjectWasChanged(ProjectExplorer::Project *project);
    void projectWasRemoved();
    void nodeSelectionChanged(ProjectExplorer::Node *node, ProjectExplorer::Project *project);
    void buildStateChanged(ProjectExplorer::Project *project);
    void parsingStateChanged();
    void currentEditorChanged();

    // These slots take no arguments, so what to build has to come from elsewhere, such as the
    // pointers kept below.
    void buildFileContextMenu();
    void buildFile();
    void buildProductContextMenu();
    void buildProduct();
    void buildSubprojectContextMenu();
    void buildSubproject();

    void reparseSelectedProject();
    void reparseCurrentProject();
    void reparseProject(TarnProject *project);
    void onFindUsages();

private:
    void updateContextActions();
    void updateBuildActions();
    void refreshEditorNodeAndProject();
    bool reparseActionEnabled(TarnProject *project) const;
    void buildSingleFile(TarnProject *project, const QString &file);
    void buildFiles(TarnProject *project, const QStringList &files,
                    const QStringList &activeFileTags);
    void buildProducts(TarnProject *project, const QStringList &products);
    void buildSubprojectProducts(TarnProject *project, const TarnProjectNode *subproject);

    QAction *m_reparseTarn = nullptr;
    QAction *m_reparseTarnCtx = nullptr;
    QAction *m_buildFileCtx = nullptr;
    QAction *m_buildProductCtx = nullptr;
    QAction *m_buildSubprojectCtx = nullptr;
    QAction *m_findUsages = nullptr;
    Utils::ParameterAction *m_buildFile = nullptr;
    Utils::ParameterAction *m_buildProduct = nullptr;
    Utils::ParameterAction *m_buildSubproject = nullptr;

    // Plain pointers that do not own and are not reset by themselves: once a project or node is
    // deleted, its pointer here must not be followed.
    TarnProject *m_selectedProject = nullptr;
    ProjectExplorer::Node *m_selectedNode = nullptr;
    TarnProject *m_currentProject = nullptr;
    TarnProject *m_editorProject = nullptr;
    ProjectExplorer::Node *m_editorNode = nullptr;
};

} // namespace TarnProjectManager::Internal

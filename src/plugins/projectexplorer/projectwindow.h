#pragma once

#include <QWidget>

#include <memory>

QT_BEGIN_NAMESPACE
class QStackedWidget;
QT_END_NAMESPACE

namespace ProjectExplorer {

class Project;
class Target;

namespace Internal {

class DoubleTabWidget;
class ProjectPanelCache;

// The Projects mode's page: a tab per open project, sorted, with a sub-tab
// per panel that applies to it, above the panel of the chosen sub-tab. The
// current tab follows the startup project both ways; panels are made when
// first shown and kept per project.
class ProjectWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ProjectWindow(QWidget *parent = nullptr);
    ~ProjectWindow() override;

    // Drops the shown panel.
    void aboutToShutdown();

public slots:
    // Asks the panels again whether they apply to the project.
    void projectUpdated(ProjectExplorer::Project *project);

private slots:
    void projectDisplayNameChanged(ProjectExplorer::Project *project);
    void showProperties(int index, int subIndex);
    void registerProject(ProjectExplorer::Project *project);
    bool deregisterProject(ProjectExplorer::Project *project);
    void startupProjectChanged(ProjectExplorer::Project *project);
    void removedTarget(ProjectExplorer::Target *target);

private:
    void hideCurrentPanel();
    void showPanel(QWidget *panel);
    void insertProjectTab(int index, Project *project, const QStringList &subTabs);
    void updateOtherProjectTab(int index, Project *project);

    bool m_ignoreChange = false;
    DoubleTabWidget *m_tabWidget;
    QStackedWidget *m_panelStack;
    QWidget *m_currentPanel = nullptr;
    std::unique_ptr<ProjectPanelCache> m_cache;
};

} // namespace Internal
} // namespace ProjectExplorer

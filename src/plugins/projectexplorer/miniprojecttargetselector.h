#pragma once

#include <QDateTime>
#include <QIcon>
#include <QPointer>
#include <QVector>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QAction;
class QLabel;
QT_END_NAMESPACE

namespace ProjectExplorer {

class BuildConfiguration;
class DeployConfiguration;
class Kit;
class Project;
class ProjectConfiguration;
class RunConfiguration;
class Target;

namespace Internal {

class GenericListWidget;
class KitAreaWidget;
class ListWidget;
class ProjectListWidget;

// The popup of the mode bar's project button: the startup project and its
// active kit, build, deploy and run configuration, one column each. A column
// shows only when some open project offers a choice in it; what the hidden
// ones would show goes into the summary. It also keeps the button's texts,
// icon and tool tip current, shown or not.
class MiniProjectTargetSelector : public QWidget
{
    Q_OBJECT

public:
    MiniProjectTargetSelector(QAction *projectAction, QWidget *parent);

    // Gives the button what the popup would while no popup is made yet.
    static void setUpProjectAction(QAction *projectAction);

    void setVisible(bool visible) override;

    // Spreads the missing room over the narrowest shown columns, or takes the
    // excess from the widest, so that they even out. -1 marks a hidden one.
    static QVector<int> spreadColumnWidths(QVector<int> widths, int minWidth, int maxWidth);
    // The target's icon with its overlay, centred on 32 x 32 logical pixels.
    static QIcon centeredTargetIcon(const QIcon &icon, const QIcon &overlay);

public slots:
    void toggleVisible();
    void nextOrShow();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void projectAdded(ProjectExplorer::Project *project);
    void projectRemoved(ProjectExplorer::Project *project);
    void slotAddedTarget(ProjectExplorer::Target *target);
    void slotRemovedTarget(ProjectExplorer::Target *target);
    void slotAddedBuildConfiguration(ProjectExplorer::BuildConfiguration *bc);
    void slotRemovedBuildConfiguration(ProjectExplorer::BuildConfiguration *bc);
    void slotAddedDeployConfiguration(ProjectExplorer::DeployConfiguration *dc);
    void slotRemovedDeployConfiguration(ProjectExplorer::DeployConfiguration *dc);
    void slotAddedRunConfiguration(ProjectExplorer::RunConfiguration *rc);
    void slotRemovedRunConfiguration(ProjectExplorer::RunConfiguration *rc);
    void changeStartupProject(ProjectExplorer::Project *project);
    void activeTargetChanged(ProjectExplorer::Target *target);
    void kitChanged(ProjectExplorer::Kit *kit);
    void activeBuildConfigurationChanged(ProjectExplorer::BuildConfiguration *bc);
    void activeDeployConfigurationChanged(ProjectExplorer::DeployConfiguration *dc);
    void activeRunConfigurationChanged(ProjectExplorer::RunConfiguration *rc);
    void setActiveTarget(ProjectExplorer::ProjectConfiguration *pc);
    void setActiveBuildConfiguration(ProjectExplorer::ProjectConfiguration *pc);
    void setActiveDeployConfiguration(ProjectExplorer::ProjectConfiguration *pc);
    void setActiveRunConfiguration(ProjectExplorer::ProjectConfiguration *pc);
    void delayedHide();
    void updateActionAndSummary();
    void switchToProjectsMode();

private:
    enum Column { PROJECT = 0, TARGET, BUILD, DEPLOY, RUN, LAST };

    void watchTarget(Target *target);
    void unwatchTarget(Target *target);
    void addBuildConfigurationEntry(BuildConfiguration *bc);
    void addDeployConfigurationEntry(DeployConfiguration *dc);
    void addRunConfigurationEntry(RunConfiguration *rc);
    void removeBuildConfigurationEntry(BuildConfiguration *bc);
    void removeDeployConfigurationEntry(DeployConfiguration *dc);
    void removeRunConfigurationEntry(RunConfiguration *rc);
    void updateColumnVisibility(Column column);
    void updateAllColumnsVisibility();
    void updateTargetColumnsVisibility();
    static void updateProjectAction(QAction *projectAction, const QIcon &computerIcon);
    void refreshSummary();
    void relayout(bool keepSize);
    QVector<int> columnWidths(int minWidth, int maxWidth) const;
    QWidget *createTitleBar(const QString &title);
    ListWidget *list(int column) const;

    QAction *m_projectAction;
    QIcon m_computerIcon;
    ProjectListWidget *m_projectListWidget = nullptr;
    QVector<GenericListWidget *> m_listWidgets;
    QVector<QWidget *> m_titleWidgets;
    KitAreaWidget *m_kitAreaWidget = nullptr;
    QLabel *m_summaryLabel = nullptr;

    Project *m_project = nullptr;
    Target *m_target = nullptr;
    BuildConfiguration *m_buildConfiguration = nullptr;
    DeployConfiguration *m_deployConfiguration = nullptr;
    RunConfiguration *m_runConfiguration = nullptr;
    bool m_hideOnRelease = false;
    QDateTime m_earliestHidetime;

    QPointer<QWidget> m_statusBar;
    QPointer<QWidget> m_actionBar;
};

} // namespace Internal
} // namespace ProjectExplorer

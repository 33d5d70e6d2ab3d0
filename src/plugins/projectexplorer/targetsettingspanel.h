#pragma once

#include <QPointer>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QAction;
class QMenu;
class QStackedWidget;
QT_END_NAMESPACE

namespace Utils { class FileName; }

namespace ProjectExplorer {

class BuildImporter;
class Kit;
class PanelsWidget;
class Project;
class Target;

namespace Internal {

class TargetSettingsWidget;

// The "Build & Run" page of one project: one kit tab per target, showing the
// build or the run settings of the selected one; adds, changes, copies and
// removes kits.
class TargetSettingsPanelWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TargetSettingsPanelWidget(Project *project);
    ~TargetSettingsPanelWidget() override;

    // The sub-button that the last panel showed, shared by all panels.
    static int lastSubIndex();
    static void resetLastSubIndex();

protected:
    bool event(QEvent *event) override;

private slots:
    void currentTargetChanged(int targetIndex, int subIndex);
    void showTargetToolTip(const QPoint &globalPos, int targetIndex);
    void targetAdded(ProjectExplorer::Target *target);
    void removedTarget(ProjectExplorer::Target *target);
    void activeTargetChanged(ProjectExplorer::Target *target);
    void updateTargetButtons();
    void renameTarget();
    void openTargetPreferences();
    void importTarget();
    void removeTarget();
    void menuShown(int targetIndex);
    void addActionTriggered(QAction *action);
    void changeActionTriggered(QAction *action);
    void duplicateActionTriggered(QAction *action);

private:
    void buildPanelLayout();
    void removeTarget(Target *t);
    void importBuilds(const Utils::FileName &directory);
    void addKitAction(Kit *kit, QMenu *menu);
    Target *copyTargetToKit(Target *source, Kit *kit);
    Target *menuTarget() const;

    Target *m_shownTarget = nullptr;
    Project *m_project;
    BuildImporter *m_importer;
    QAction *m_importAction = nullptr;
    TargetSettingsWidget *m_selector = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_noKitPage = nullptr;
    PanelsWidget *m_panels[2] = {nullptr, nullptr};
    QList<Target *> m_targets;
    QMenu *m_targetMenu;
    QMenu *m_changeMenu = nullptr;
    QMenu *m_copyMenu = nullptr;
    QMenu *m_addMenu;
    QPointer<QAction> m_lastStatusTipAction;
    int m_menuTargetIndex = -1;
};

// Registers the "Build & Run" page of the Projects mode.
void registerTargetSettingsPanel();

} // namespace Internal
} // namespace ProjectExplorer

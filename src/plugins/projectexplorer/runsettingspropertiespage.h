#pragma once

#include <core/id.h>

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QAction;
class QComboBox;
class QGridLayout;
class QLabel;
class QMenu;
class QPushButton;
class QVBoxLayout;
QT_END_NAMESPACE

namespace ProjectExplorer {

class DeployConfiguration;
class DeployConfigurationFactory;
class DeployConfigurationModel;
class NamedWidget;
class RunConfigWidget;
class RunConfiguration;
class RunConfigurationModel;
class Target;

namespace Internal {

class BuildStepListWidget;

// What an entry of the deploy "Add" menu creates.
struct DeployFactoryAndId
{
    DeployConfigurationFactory *factory = nullptr;
    Core::Id id;
};

// The run settings of one target: its deploy configurations with their steps,
// and its run configurations with their own and their aspects' widgets. The
// choosers follow the target's active configurations and set them.
class RunSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RunSettingsWidget(Target *target);
    ~RunSettingsWidget() override;

private slots:
    void currentRunConfigurationChanged(int index);
    void aboutToShowAddMenu();
    void cloneRunConfiguration();
    void removeRunConfiguration();
    void activeRunConfigurationChanged();
    void renameRunConfiguration();
    void currentDeployConfigurationChanged(int index);
    void aboutToShowDeployMenu();
    void removeDeployConfiguration();
    void activeDeployConfigurationChanged();
    void renameDeployConfiguration();
    void updateRemoveToolButton();

private:
    void setConfigurationWidget(RunConfiguration *rc);
    void updateDeployConfiguration(DeployConfiguration *dc);
    void addSubWidget(RunConfigWidget *widget);
    void removeSubWidgets();
    void addRunConfiguration(RunConfiguration *newRC, Core::Id id);
    void addDeployConfiguration(QAction *action);
    // `own` is the configuration being named: its own name does not count.
    QString uniqueRCName(const QString &name, const RunConfiguration *own) const;
    QString uniqueDCName(const QString &name, const DeployConfiguration *own) const;

    Target *m_target;
    RunConfigurationModel *m_runConfigurationsModel;
    DeployConfigurationModel *m_deployConfigurationModel;
    QWidget *m_runConfigurationWidget = nullptr;
    RunConfiguration *m_runConfiguration = nullptr;
    QVBoxLayout *m_runLayout = nullptr;
    NamedWidget *m_deployConfigurationWidget = nullptr;
    QVBoxLayout *m_deployLayout = nullptr;
    BuildStepListWidget *m_deploySteps = nullptr;
    QMenu *m_addRunMenu = nullptr;
    QMenu *m_addDeployMenu = nullptr;
    bool m_ignoreChange = false;
    QList<QPair<RunConfigWidget *, QLabel *>> m_subWidgets;

    QGridLayout *m_gridLayout = nullptr;
    QComboBox *m_runConfigurationCombo = nullptr;
    QPushButton *m_addRunToolButton = nullptr;
    QPushButton *m_removeRunToolButton = nullptr;
    QPushButton *m_renameRunButton = nullptr;
    QComboBox *m_deployConfigurationCombo = nullptr;
    QPushButton *m_addDeployToolButton = nullptr;
    QPushButton *m_removeDeployToolButton = nullptr;
    QPushButton *m_renameDeployButton = nullptr;
};

} // namespace Internal
} // namespace ProjectExplorer

Q_DECLARE_METATYPE(ProjectExplorer::Internal::DeployFactoryAndId)

/*
 * Ties one project to one kit and to three parallel sets of configurations, for building,
 * deploying and running. Each set has the same shape: add, remove, list, and get or set the active
 * one, with signals for an addition, a removal and a change of the active one. Further signals and
 * slots deal with kit, environment, enabled-state and build directory changes. The data sits
 * behind one private pointer, and settings pass through fromMap and toMap as a QVariantMap.
 */
#pragma once

#include "projectconfiguration.h"

#include <QIcon>
#include <QList>
#include <QVariantMap>

#include <memory>

namespace ProjectExplorer {

class BuildConfiguration;
// BuildTargetInfoList and DeploymentData are returned by value below though they are only named
// here. That is enough for a declaration, but code that calls those functions must include the
// full types.
class BuildTargetInfoList;
class DeployConfiguration;
class DeploymentData;
class Kit;
class Project;
class RunConfiguration;

class TargetPrivate;

// Everything a project keeps for one kit: its build, deploy and run
// configurations with the active one of each kind. Its parent is its project.
class Target : public ProjectConfiguration
{
    Q_OBJECT

public:
    Target(Project *parent, Kit *k);
    // Not defaulted in the class, because TargetPrivate is incomplete here and unique_ptr needs
    // the complete type to delete it.
    ~Target() override;

    Project *project() const;
    Kit *kit() const;

    void addBuildConfiguration(BuildConfiguration *bc);
    bool removeBuildConfiguration(BuildConfiguration *bc);
    // Returned by value, so a caller can loop over its copy while configurations are removed. The
    // pointers still lead to the same objects and dangle once those are deleted.
    QList<BuildConfiguration *> buildConfigurations() const;
    BuildConfiguration *activeBuildConfiguration() const;
    void setActiveBuildConfiguration(BuildConfiguration *bc);

    void addDeployConfiguration(DeployConfiguration *dc);
    bool removeDeployConfiguration(DeployConfiguration *dc);
    QList<DeployConfiguration *> deployConfigurations() const;
    DeployConfiguration *activeDeployConfiguration() const;
    void setActiveDeployConfiguration(DeployConfiguration *dc);

    void addRunConfiguration(RunConfiguration *rc);
    void removeRunConfiguration(RunConfiguration *rc);
    QList<RunConfiguration *> runConfigurations() const;
    RunConfiguration *activeRunConfiguration() const;
    void setActiveRunConfiguration(RunConfiguration *rc);

    bool isEnabled() const;

    QIcon icon() const;
    QIcon overlayIcon() const;
    void setOverlayIcon(QIcon icon);
    QString toolTip() const;

    void setDeploymentData(const DeploymentData &deploymentData);
    DeploymentData deploymentData() const;
    void setApplicationTargets(const BuildTargetInfoList &appTargets);
    BuildTargetInfoList applicationTargets() const;
    QVariantMap pluginSettings() const;

    void updateDefaultBuildConfigurations();
    void updateDefaultDeployConfigurations();
    void updateDefaultRunConfigurations();

    bool fromMap(const QVariantMap &map) override;
    QVariantMap toMap() const override;

signals:
    void targetEnabled(bool);
    void iconChanged();
    void overlayIconChanged();
    void toolTipChanged();
    void kitChanged();

    // Removal signals come before the configuration is deleted.
    void removedRunConfiguration(ProjectExplorer::RunConfiguration *rc);
    // The argument types carry their namespace because string-based SIGNAL and SLOT connections
    // compare this text, and a shorter spelling on one side would not match.
    void addedRunConfiguration(ProjectExplorer::RunConfiguration *rc);
    void activeRunConfigurationChanged(ProjectExplorer::RunConfiguration *rc);

    void removedBuildConfiguration(ProjectExplorer::BuildConfiguration *bc);
    void addedBuildConfiguration(ProjectExplorer::BuildConfiguration *bc);
    void activeBuildConfigurationChanged(ProjectExplorer::BuildConfiguration *bc);

    void removedDeployConfiguration(ProjectExplorer::DeployConfiguration *dc);
    void addedDeployConfiguration(ProjectExplorer::DeployConfiguration *dc);
    void activeDeployConfigurationChanged(ProjectExplorer::DeployConfiguration *dc);

    // Forwarded from the active configuration of each kind.
    void environmentChanged();
    void buildConfigurationEnabledChanged();
    void deployConfigurationEnabledChanged();
    void runConfigurationEnabledChanged();

    void deploymentDataChanged();
    void applicationTargetsChanged();

    void buildDirectoryChanged();

public slots:
    void onBuildDirectoryChanged();

protected slots:
    void updateDeviceState();

private slots:
    void changeEnvironment();
    void changeBuildConfigurationEnabled();
    void changeDeployConfigurationEnabled();
    void changeRunConfigurationEnabled();

    void handleKitUpdates(ProjectExplorer::Kit *k);
    void handleKitRemoval(ProjectExplorer::Kit *k);

private:
    void setupMacroExpander();
    bool restoreBuildConfigurations(const QVariantMap &map);
    bool restoreDeployConfigurations(const QVariantMap &map);
    bool restoreRunConfigurations(const QVariantMap &map);

    std::unique_ptr<TargetPrivate> d;
};

} // namespace ProjectExplorer

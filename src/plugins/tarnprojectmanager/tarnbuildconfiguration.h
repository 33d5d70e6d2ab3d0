/*
 * Declares the build configuration of a Tarn project and the factory that makes it. The factory's
 * queries say what it can handle, and its creating methods return a configuration or null. A fresh
 * configuration comes from setup(), which adds the steps, a stored one from the constructor
 * followed by fromMap(), and a copy from the constructor that takes a source. The configuration
 * also carries short-lived build requests, kept apart from the settings in its step.
 */
#pragma once

#include <projectexplorer/buildconfiguration.h>

#include <QStringList>
#include <QVariantMap>

namespace ProjectExplorer { class BuildInfo; }

namespace TarnProjectManager::Internal {

class TarnBuildStep;

// A Tarn project's build configuration. The Tarn settings live in the
// configuration map of its Tarn build step; every change of that map is
// re-emitted as tarnConfigurationChanged, on which the project reparses.
class TarnBuildConfiguration : public ProjectExplorer::BuildConfiguration
{
    Q_OBJECT

public:
    explicit TarnBuildConfiguration(ProjectExplorer::Target *target);
    TarnBuildConfiguration(ProjectExplorer::Target *target, TarnBuildConfiguration *source);

    // Call once on a newly constructed object; if it returns false, the object is not to be used
    // and should be deleted.
    bool fromMap(const QVariantMap &map) override;
    ProjectExplorer::NamedWidget *createConfigWidget() override;
    bool isEnabled() const override;
    QString disabledReason() const override;
    BuildType buildType() const override;

    // Looked up anew on each call and possibly null, so don't keep the pointer across changes of
    // the step list.
    TarnBuildStep *tarnStep() const;
    // A copy of the step's map, empty without a Tarn step; changes to it don't reach the step.
    QVariantMap tarnConfiguration() const;

    // What the actions that build one file or chosen products hand over to
    // the next build; neither stored nor cloned.
    QStringList changedFiles() const { return m_changedFiles; }
    // The three setters replace the whole list and emit no signal, so setting them does not count
    // as a change of the configuration.
    void setChangedFiles(const QStringList &files) { m_changedFiles = files; }
    QStringList activeFileTags() const { return m_activeFileTags; }
    void setActiveFileTags(const QStringList &tags) { m_activeFileTags = tags; }
    QStringList products() const { return m_products; }
    void setProducts(const QStringList &products) { m_products = products; }

    // Builds a complete configuration: names and directory first, then a Tarn step holding
    // `config` in the build list and a clean step in the clean list. An empty directory is taken
    // as it is; create() fills in the default before calling.
    static TarnBuildConfiguration *setup(ProjectExplorer::Target *target,
                                         const QString &defaultDisplayName,
                                         const QString &displayName, const QVariantMap &config,
                                         const Utils::FileName &directory);

signals:
    // Sent when a connected Tarn step reports a change and also when a Tarn step is inserted.
    void tarnConfigurationChanged();

private slots:
    void buildStepInserted(int position);

private:
    QStringList m_changedFiles;
    QStringList m_activeFileTags;
    QStringList m_products;
};

// Keeps no state of its own. restore() and clone() repeat the matching can... check themselves and
// return null when it fails, so callers must be ready for null even without asking first.
class TarnBuildConfigurationFactory : public ProjectExplorer::IBuildConfigurationFactory
{
    Q_OBJECT

public:
    explicit TarnBuildConfigurationFactory(QObject *parent = nullptr);

    // In both overloads 0 means the factory can serve the project and -1 that it cannot.
    int priority(const ProjectExplorer::Kit *k, const QString &projectPath) const override;
    int priority(const ProjectExplorer::Target *parent) const override;
    QList<ProjectExplorer::BuildInfo *> availableBuilds(
        const ProjectExplorer::Target *parent) const override;
    QList<ProjectExplorer::BuildInfo *> availableSetups(const ProjectExplorer::Kit *k,
                                                        const QString &projectPath) const override;
    // Null if the info comes from another factory, is for another kit or has no display name.
    ProjectExplorer::BuildConfiguration *create(ProjectExplorer::Target *parent,
                                                const ProjectExplorer::BuildInfo *info) const override;
    bool canRestore(const ProjectExplorer::Target *parent, const QVariantMap &map) const override;
    ProjectExplorer::BuildConfiguration *restore(ProjectExplorer::Target *parent,
                                                 const QVariantMap &map) override;
    bool canClone(const ProjectExplorer::Target *parent,
                  ProjectExplorer::BuildConfiguration *source) const override;
    ProjectExplorer::BuildConfiguration *clone(ProjectExplorer::Target *parent,
                                               ProjectExplorer::BuildConfiguration *source) override;

    // The expanded build directory template, resolved against the project
    // file's directory; "VortaneBuild" names a project at a root directory.
    static Utils::FileName defaultBuildDirectory(const QString &projectFilePath,
                                                 const ProjectExplorer::Kit *k,
                                                 const QString &configurationName,
                                                 ProjectExplorer::BuildConfiguration::BuildType buildType);

private:
    // Fills in the type name, kit and build type; the display name and directory are left to the
    // caller.
    ProjectExplorer::BuildInfo *createBuildInfo(const ProjectExplorer::Kit *k,
                                                ProjectExplorer::BuildConfiguration::BuildType type) const;
};

} // namespace TarnProjectManager::Internal

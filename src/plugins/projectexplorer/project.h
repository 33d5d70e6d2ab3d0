#pragma once

#include <core/context.h>
#include <core/id.h>
#include <utils/fileutils.h>

#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace Core { class IDocument; }
namespace Utils { class MacroExpander; }

namespace ProjectExplorer {

class BuildImporter;
class BuildInfo;
class EditorConfiguration;
class IProjectManager;
class Kit;
class ProjectNode;
class Target;

namespace Internal { class ProjectPrivate; }

// The base of every project kind: the targets (one per kit), the settings
// other plugins keep per project, and their round trip through the ".user" file.
class Project : public QObject
{
    Q_OBJECT

public:
    enum FilesMode {
        AllFiles = 0,
        ExcludeGeneratedFiles = 1
    };

    // Anything but Ok leaves the project unrestored.
    enum RestoreResult {
        Ok = 0,
        Error,
        UserAbort
    };

    using KitPredicate = std::function<bool(const Kit *)>;

    Project();
    ~Project() override;

    virtual QString displayName() const = 0;
    virtual Core::IDocument *document() const = 0;
    virtual IProjectManager *projectManager() const = 0;
    virtual bool supportsKit(Kit *kit, QString *errorMessage = nullptr) const;
    virtual ProjectNode *rootProjectNode() const = 0;
    virtual QStringList files(FilesMode fileMode) const = 0;
    virtual QVariantMap toMap() const;
    virtual bool requiresConfiguration() const;
    // True while the user must configure the project before it builds or runs.
    virtual bool isUnconfigured() const;
    // The caller owns the importer.
    virtual BuildImporter *createBuildImporter() const;
    virtual bool requiresSpecialDeployment() const;

    Core::Id id() const;

    Utils::FileName projectFilePath() const;
    Utils::FileName projectDirectory() const;
    static Utils::FileName projectDirectory(const Utils::FileName &top);

    Utils::MacroExpander *macroExpander() const;

    // "name", else "name2", "name3", ... whichever is unused first.
    static QString makeUnique(const QString &preferredName, const QStringList &usedNames);

    QList<Target *> targets() const;
    Target *activeTarget() const;
    Target *target(Core::Id id) const;
    Target *target(Kit *kit) const;

    void addTarget(Target *target);
    bool removeTarget(Target *target);
    void setActiveTarget(Target *target);
    // Not added: the caller decides.
    Target *createTarget(Kit *kit);
    Target *restoreTarget(const QVariantMap &data);

    bool hasActiveBuildSettings() const;
    // The infos stay the caller's.
    void setup(const QList<const BuildInfo *> &infoList);

    KitPredicate requiredKitPredicate() const;
    KitPredicate preferredKitPredicate() const;

    void saveSettings();
    RestoreResult restoreSettings(QString *errorMessage);

    QVariantMap pluginSettings() const;
    void setPluginSettings(const QVariantMap &settings);
    EditorConfiguration *editorConfiguration() const;

    Core::Context projectContext() const;
    Core::Context projectLanguages() const;

signals:
    void displayNameChanged();
    void fileListChanged();
    void activeTargetChanged(ProjectExplorer::Target *target);
    void aboutToRemoveTarget(ProjectExplorer::Target *target);
    void removedTarget(ProjectExplorer::Target *target);
    void addedTarget(ProjectExplorer::Target *target);
    void environmentChanged();
    void buildConfigurationEnabledChanged();
    void buildDirectoryChanged();
    void settingsLoaded();
    void aboutToSaveSettings();
    void projectContextUpdated();
    void projectLanguagesUpdated();

protected:
    virtual RestoreResult fromMap(const QVariantMap &map, QString *errorMessage);
    virtual bool setupTarget(Target *target);

    void setId(Core::Id id);
    void setProjectContext(const Core::Context &context);
    void setProjectLanguages(const Core::Context &language);
    void addProjectLanguage(Core::Id id);
    void removeProjectLanguage(Core::Id id);
    void setProjectLanguage(Core::Id id, bool enabled);
    void setRequiredKitPredicate(const KitPredicate &predicate);
    void setPreferredKitPredicate(const KitPredicate &predicate);
    // Closing the project in a session deletes its tree before the project;
    // `forget` then drops the project's pointer to the tree's root, so that
    // the destructor does not delete it again.
    // Without an active target: one for the default kit, when there is one.
    void addTargetForDefaultKit();
    void whenTreeDeleted(const std::function<void()> &forget);

private:
    void changeEnvironment();
    void changeBuildConfigurationEnabled();
    void onBuildDirectoryChanged();

    std::unique_ptr<Internal::ProjectPrivate> d;
};

} // namespace ProjectExplorer

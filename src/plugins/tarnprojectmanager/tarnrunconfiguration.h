/*
 * Ties a Tarn product to the IDE's run support. The factory offers ids and makes configurations
 * from them, a configuration answers what to run, where and in which environment, and the widget
 * displays one and lets the user edit its aspects. A configuration listens for parses, builds and
 * changes to the deploy steps and passes them on as signals; the widget then asks it again instead
 * of keeping answers of its own.
 */
#pragma once

#include <projectexplorer/localapplicationrunconfiguration.h>

#include <QPointer>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QLabel;
QT_END_NAMESPACE

namespace ProjectExplorer { class BuildStepList; }
namespace Utils { class DetailsWidget; }

namespace TarnProjectManager::Internal {

class TarnInstallStep;
class TarnProject;

// Runs one executable product of a Tarn project as a local application. The
// product is named by the id ("Tarn.RunConfiguration:" + designator +
// "---Tarn.RC.NameSeparator---" + output name) and found again after every
// parse; it is never stored.
class TarnRunConfiguration : public ProjectExplorer::LocalApplicationRunConfiguration
{
    Q_OBJECT

public:
    TarnRunConfiguration(ProjectExplorer::Target *target, Core::Id id);
    // Used for cloning: copies the designator and sets up its own connections.
    TarnRunConfiguration(ProjectExplorer::Target *target, TarnRunConfiguration *source);

    bool isEnabled() const override;
    QString disabledReason() const override;
    QWidget *createConfigurationWidget() override;
    Utils::OutputFormatter *createOutputFormatter() const override;
    QString executable() const override;
    ProjectExplorer::ApplicationLauncher::Mode runMode() const override;
    QString workingDirectory() const override;
    QString commandLineArguments() const override;
    void addToBaseEnvironment(Utils::Environment &env) const override;

    QString uniqueProductName() const { return m_uniqueProductName; }
    // Directory of the built executable, empty while that is unknown.
    QString baseWorkingDirectory() const;
    bool isConsoleApplication() const;
    QString defaultDisplayName() const;

    // Joins both names into an id; the two functions below are its inverse as long as the
    // designator does not contain the separator.
    static Core::Id idFor(const QString &uniqueProductName, const QString &displayName);
    static QString uniqueProductNameFromId(Core::Id id);
    static QString productDisplayNameFromId(Core::Id id);

signals:
    // The executable, its directory or the install options may have changed; receivers have to
    // query them again.
    void targetInformationChanged();

private slots:
    void installStepChanged();
    // Lets go of the followed step before the list destroys it.
    void installStepToBeRemoved(int position);

private:
    void ctor();
    TarnProject *tarnProject() const;

    // The designator part of the id, the key for every product lookup.
    QString m_uniqueProductName;
    // Both belong to the deploy configuration and may be destroyed at any time, hence the guarded
    // pointers. They are null while no Tarn deploy configuration is active.
    QPointer<TarnInstallStep> m_currentInstallStep;
    QPointer<ProjectExplorer::BuildStepList> m_currentBuildStepList;
};

// Shows the reason while the configuration is disabled, and the executable above the editors of
// the arguments, working directory and terminal aspects.
class TarnRunConfigurationWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TarnRunConfigurationWidget(TarnRunConfiguration *rc, QWidget *parent = nullptr);

private slots:
    void runConfigurationEnabledChange();
    void targetInformationHasChanged();

private:
    // Not owned, and used without a null check, so it has to outlive the widget's updates.
    TarnRunConfiguration *m_rc;
    QLabel *m_disabledIcon;
    QLabel *m_disabledReason;
    QLabel *m_executableLineLabel;
    Utils::DetailsWidget *m_detailsContainer;
};

// Handles only targets of a TarnProject whose kit is for a desktop device.
class TarnRunConfigurationFactory : public ProjectExplorer::IRunConfigurationFactory
{
    Q_OBJECT

public:
    explicit TarnRunConfigurationFactory(QObject *parent = nullptr);

    QList<Core::Id> availableCreationIds(ProjectExplorer::Target *parent,
                                         CreationMode mode = CreatedByUser) const override;
    QString displayNameForId(Core::Id id) const override;
    bool canCreate(ProjectExplorer::Target *parent, Core::Id id) const override;
    bool canRestore(ProjectExplorer::Target *parent, const QVariantMap &map) const override;
    bool canClone(ProjectExplorer::Target *parent,
                  ProjectExplorer::RunConfiguration *source) const override;
    ProjectExplorer::RunConfiguration *clone(ProjectExplorer::Target *parent,
                                             ProjectExplorer::RunConfiguration *source) override;

private:
    bool canHandle(ProjectExplorer::Target *parent) const;
    ProjectExplorer::RunConfiguration *doCreate(ProjectExplorer::Target *parent,
                                                Core::Id id) override;
    ProjectExplorer::RunConfiguration *doRestore(ProjectExplorer::Target *parent,
                                                 const QVariantMap &map) override;
};

} // namespace TarnProjectManager::Internal

#pragma once

#include <projectexplorer/localapplicationrunconfiguration.h>

#include <QPointer>

namespace GenericProjectManager {

namespace Internal { class CustomExecutableDialog; }

// Runs whatever program the user names for a project that has no build
// description to learn it from. Until a program is named it is not
// configured, and running it asks for one in a dialog first.
class CustomExecutableRunConfiguration : public ProjectExplorer::LocalApplicationRunConfiguration
{
    Q_OBJECT

public:
    explicit CustomExecutableRunConfiguration(ProjectExplorer::Target *target);
    CustomExecutableRunConfiguration(ProjectExplorer::Target *target,
                                     CustomExecutableRunConfiguration *source);
    ~CustomExecutableRunConfiguration() override;

    static Core::Id runConfigurationId();

    bool fromMap(const QVariantMap &map) override;
    QVariantMap toMap() const override;
    // The caller owns the widget.
    QWidget *createConfigurationWidget() override;
    bool isConfigured() const override;
    ConfigurationState ensureConfigured(QString *errorMessage = nullptr) override;
    ProjectExplorer::Abi abi() const override;

    QString executable() const override;
    ProjectExplorer::ApplicationLauncher::Mode runMode() const override;
    QString workingDirectory() const override;
    QString commandLineArguments() const override;

    QString rawExecutable() const { return m_executable; }
    QString baseWorkingDirectory() const { return m_workingDirectory; }

    void setExecutable(const QString &executable);
    void setCommandLineArguments(const QString &arguments);
    void setBaseWorkingDirectory(const QString &workingDirectory);
    void setRunMode(ProjectExplorer::ApplicationLauncher::Mode runMode);

signals:
    void changed();

private slots:
    void configurationDialogFinished();

private:
    QString defaultDisplayName() const;

    QString m_executable;
    QString m_workingDirectory;
    QPointer<Internal::CustomExecutableDialog> m_dialog;
};

} // namespace GenericProjectManager

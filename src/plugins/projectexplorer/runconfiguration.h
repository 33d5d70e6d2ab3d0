#pragma once

#include "abi.h"
#include "projectconfiguration.h"

#include <utils/orbassert.h>
#include <utils/outputformat.h>

#include <QList>
#include <QPointer>
#include <QWidget>

namespace Utils { class OutputFormatter; }

namespace ProjectExplorer {

class IRunConfigurationAspect;
class Project;
class RunConfiguration;
class Target;

// Settings an aspect may keep per project and share globally.
class ISettingsAspect : public QObject
{
    Q_OBJECT

public:
    ISettingsAspect() = default;

    // A new object of the same kind with this one's values.
    ISettingsAspect *clone() const;

    virtual ISettingsAspect *create() const = 0;
    virtual void toMap(QVariantMap &map) const = 0;
    virtual void fromMap(const QVariantMap &map) = 0;
};

// The widget base of what an aspect shows in the run settings.
class RunConfigWidget : public QWidget
{
    Q_OBJECT

public:
    virtual QString displayName() const = 0;

signals:
    void displayNameChanged(const QString &);
};

// One pluggable part of a run configuration's settings; it stores its own keys
// in the run configuration's flat map and is owned by the run configuration.
class IRunConfigurationAspect : public QObject
{
    Q_OBJECT

public:
    explicit IRunConfigurationAspect(RunConfiguration *runConfig);
    ~IRunConfigurationAspect() override;

    virtual IRunConfigurationAspect *create(RunConfiguration *runConfig) const = 0;
    virtual IRunConfigurationAspect *clone(RunConfiguration *runConfig) const;
    virtual RunConfigWidget *createConfigurationWidget();
    virtual void fromMap(const QVariantMap &map);
    virtual void toMap(QVariantMap &map) const;

    Core::Id id() const { return m_id; }
    QString displayName() const { return m_displayName; }
    bool isUsingGlobalSettings() const { return m_useGlobalSettings; }
    void setUsingGlobalSettings(bool value) { m_useGlobalSettings = value; }
    RunConfiguration *runConfiguration() const { return m_runConfiguration; }
    ISettingsAspect *projectSettings() const { return m_projectSettings; }
    ISettingsAspect *globalSettings() const { return m_globalSettings; }

protected:
    void setId(Core::Id id) { m_id = id; }
    void setDisplayName(const QString &name) { m_displayName = name; }
    void setProjectSettings(ISettingsAspect *settings);
    void setGlobalSettings(ISettingsAspect *settings) { m_globalSettings = settings; }

private:
    Core::Id m_id;
    QString m_displayName;
    bool m_useGlobalSettings = false;
    RunConfiguration *m_runConfiguration;
    ISettingsAspect *m_projectSettings = nullptr;
    ISettingsAspect *m_globalSettings = nullptr;
};

// What to run for one target; its parent is its target.
class RunConfiguration : public ProjectConfiguration
{
    Q_OBJECT

public:
    enum ConfigurationState { Configured = 0, Unconfigured = 1, Waiting = 2 };

    ~RunConfiguration() override;

    bool fromMap(const QVariantMap &map) override;
    QVariantMap toMap() const override;
    virtual bool isEnabled() const;
    virtual QString disabledReason() const;
    virtual QWidget *createConfigurationWidget() = 0;
    virtual bool isConfigured() const;
    virtual ConfigurationState ensureConfigured(QString *errorMessage = nullptr);
    // The caller owns the result.
    virtual Utils::OutputFormatter *createOutputFormatter() const;
    virtual Abi abi() const;

    Target *target() const;

    // The extra aspects of the run control factories are added once in a lifetime.
    void addExtraAspects();
    void addExtraAspect(IRunConfigurationAspect *aspect);
    QList<IRunConfigurationAspect *> extraAspects() const;
    template <typename T> T *extraAspect() const
    {
        ORB_ASSERT(m_aspectsInitialized, return nullptr);
        for (IRunConfigurationAspect *aspect : m_aspects) {
            if (T *result = qobject_cast<T *>(aspect))
                return result;
        }
        return nullptr;
    }

signals:
    void enabledChanged();
    void requestRunActionsUpdate();
    void configurationFinished();

protected:
    RunConfiguration(Target *target, Core::Id id);
    RunConfiguration(Target *target, RunConfiguration *source);

private:
    void ctor();

    QList<IRunConfigurationAspect *> m_aspects;
    bool m_aspectsInitialized = false;
};

// Offers, creates and restores run configurations; lives in the object pool.
class IRunConfigurationFactory : public QObject
{
    Q_OBJECT

public:
    enum CreationMode { CreatedByUser = 0, CreatedAutomatically = 1 };

    explicit IRunConfigurationFactory(QObject *parent = nullptr);
    ~IRunConfigurationFactory() override;

    virtual QList<Core::Id> availableCreationIds(Target *parent,
                                                 CreationMode mode = CreatedByUser) const = 0;
    virtual QString displayNameForId(Core::Id id) const = 0;
    virtual bool canCreate(Target *parent, Core::Id id) const = 0;
    virtual bool canRestore(Target *parent, const QVariantMap &map) const = 0;
    virtual bool canClone(Target *parent, RunConfiguration *product) const = 0;
    virtual RunConfiguration *clone(Target *parent, RunConfiguration *product) = 0;

    RunConfiguration *create(Target *parent, Core::Id id);
    RunConfiguration *restore(Target *parent, const QVariantMap &map);

    static IRunConfigurationFactory *find(Target *parent, const QVariantMap &map);
    static IRunConfigurationFactory *find(Target *parent, RunConfiguration *rc);
    static QList<IRunConfigurationFactory *> find(Target *parent);

signals:
    void availableCreationIdsChanged();

private:
    virtual RunConfiguration *doCreate(Target *parent, Core::Id id) = 0;
    virtual RunConfiguration *doRestore(Target *parent, const QVariantMap &map) = 0;
};

// The id of a running program; 0 is none.
class ProcessHandle
{
public:
    explicit ProcessHandle(quint64 pid = 0) : m_pid(pid) {}

    bool isValid() const { return m_pid != 0; }
    void setPid(quint64 pid) { m_pid = pid; }
    quint64 pid() const { return m_pid; }
    QString toString() const;

    bool equals(const ProcessHandle &other) const { return m_pid == other.m_pid; }

private:
    quint64 m_pid;
};

inline bool operator==(const ProcessHandle &a, const ProcessHandle &b) { return a.equals(b); }
inline bool operator!=(const ProcessHandle &a, const ProcessHandle &b) { return !a.equals(b); }

class RunControl;

// Makes run controls; lives in the object pool.
class IRunControlFactory : public QObject
{
    Q_OBJECT

public:
    explicit IRunControlFactory(QObject *parent = nullptr);
    ~IRunControlFactory() override;

    virtual bool canRun(RunConfiguration *runConfiguration, Core::Id mode) const = 0;
    // The caller owns the result.
    virtual RunControl *create(RunConfiguration *runConfiguration, Core::Id mode,
                               QString *errorMessage) = 0;
    virtual IRunConfigurationAspect *createRunConfigurationAspect(RunConfiguration *rc);
};

// One running (or about to run) program; its creator owns it.
class RunControl : public QObject
{
    Q_OBJECT

public:
    enum StopResult { StoppedNow = 0, StopPending = 1 };

    RunControl(RunConfiguration *runConfiguration, Core::Id mode);
    ~RunControl() override;

    virtual void start() = 0;
    virtual bool promptToStop(bool *optionalPrompt = nullptr) const;
    virtual StopResult stop() = 0;
    virtual bool isRunning() const = 0;
    virtual QString displayName() const;
    virtual bool supportsReRunning() const { return true; }

    Core::Id runMode() const { return m_runMode; }
    QString icon() const { return m_icon; }
    void setIcon(const QString &icon) { m_icon = icon; }
    RunConfiguration *runConfiguration() const { return m_runConfiguration.data(); }
    Project *project() const;
    Utils::OutputFormatter *outputFormatter() const { return m_outputFormatter; }
    Abi abi() const;

    ProcessHandle applicationProcessHandle() const { return m_applicationProcessHandle; }
    void setApplicationProcessHandle(const ProcessHandle &handle);

    bool sameRunConfiguration(const RunControl *other) const;

public slots:
    void bringApplicationToForeground(qint64 pid);
    void appendMessage(const QString &msg, Utils::OutputFormat format);

signals:
    void appendMessage(ProjectExplorer::RunControl *runControl, const QString &msg,
                       Utils::OutputFormat format);
    void started();
    void finished();
    void applicationProcessHandleChanged();

protected:
    bool showPromptToStopDialog(const QString &title, const QString &text,
                                const QString &stopButtonText = QString(),
                                const QString &cancelButtonText = QString(),
                                bool *prompt = nullptr) const;

private slots:
    void bringApplicationToForegroundInternal();

private:
    QString m_displayName;
    Core::Id m_runMode;
    QString m_icon;
    QPointer<RunConfiguration> m_runConfiguration;
    QPointer<QObject> m_project; // a Project
    Utils::OutputFormatter *m_outputFormatter = nullptr;
    ProcessHandle m_applicationProcessHandle;
};

} // namespace ProjectExplorer

/*
 * Declares the run control that owns the launcher of one local program, and the factory that fills
 * it from a run configuration.
 */
#pragma once

#include "applicationlauncher.h"
#include "runconfiguration.h"

namespace ProjectExplorer {

class LocalApplicationRunConfiguration;

// Runs the program of a local run configuration and reports its start and end.
class LocalApplicationRunControl : public RunControl
{
    Q_OBJECT

public:
    LocalApplicationRunControl(LocalApplicationRunConfiguration *runConfiguration, Core::Id mode);
    ~LocalApplicationRunControl() override;

    // Needs setCommand() first: with an empty executable it reports an error and finishes at once.
    void start() override;
    StopResult stop() override;
    bool isRunning() const override;

    void setCommand(const QString &executable, const QString &commandLineArguments);
    void setApplicationLauncherMode(ApplicationLauncher::Mode mode);
    void setWorkingDirectory(const QString &workingDirectory);

private slots:
    // These slots receive the launcher's signals, connected in the constructor.
    void processStarted();
    void processExited(int exitCode, QProcess::ExitStatus status);
    void slotAppendMessage(const QString &err, Utils::OutputFormat isError);

private:
    // A direct member, so the launcher lives exactly as long as the control.
    ApplicationLauncher m_applicationLauncher;
    QString m_executable;
    QString m_commandLineArguments;
    // Used unless setApplicationLauncherMode() is called before start().
    ApplicationLauncher::Mode m_runMode = ApplicationLauncher::Console;
    // True from a successful check of the executable in start() until processExited().
    bool m_running = false;
};

namespace Internal {

// Normal runs of local run configurations.
class LocalApplicationRunControlFactory : public IRunControlFactory
{
    Q_OBJECT

public:
    LocalApplicationRunControlFactory();
    ~LocalApplicationRunControlFactory() override;

    bool canRun(RunConfiguration *runConfiguration, Core::Id mode) const override;
    RunControl *create(RunConfiguration *runConfiguration, Core::Id mode,
                       QString *errorMessage) override;
};

} // namespace Internal
} // namespace ProjectExplorer

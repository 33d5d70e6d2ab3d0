/*
 * Runs the program of a local run configuration through an ApplicationLauncher and passes its
 * output, start and end on to RunControl. The factory's create() copies command, mode and working
 * directory into the control, which has to happen before start() reads them. From then on the
 * launcher's signals drive the state: m_running is set in start() and cleared in processExited().
 */
#include "localapplicationruncontrol.h"

#include "environmentaspect.h"
#include "localapplicationrunconfiguration.h"

#include <utils/environment.h>

#include <QDir>
#include <QFileInfo>

namespace ProjectExplorer {

const char NORMAL_RUN_MODE[] = "RunConfiguration.NormalRunMode";

LocalApplicationRunControl::LocalApplicationRunControl(
    LocalApplicationRunConfiguration *rc, Core::Id mode)
    : RunControl(rc, mode)
{
    setIcon(QLatin1String(":/projectexplorer/images/run_small.png"));
    // A null configuration, or one without an environment aspect, gives the launcher an empty
    // environment. The aspect is read once here, so the environment is settled when the control is
    // made, not when it starts.
    EnvironmentAspect *environment = rc ? rc->extraAspect<EnvironmentAspect>() : nullptr;
    m_applicationLauncher.setEnvironment(environment ? environment->environment()
                                                     : Utils::Environment());

    connect(&m_applicationLauncher, &ApplicationLauncher::appendMessage,
            this, &LocalApplicationRunControl::slotAppendMessage);
    connect(&m_applicationLauncher, &ApplicationLauncher::processStarted,
            this, &LocalApplicationRunControl::processStarted);
    connect(&m_applicationLauncher, &ApplicationLauncher::processExited,
            this, &LocalApplicationRunControl::processExited);
    connect(&m_applicationLauncher, &ApplicationLauncher::bringToForegroundRequested,
            this, &RunControl::bringApplicationToForeground);
}

LocalApplicationRunControl::~LocalApplicationRunControl() = default;

void LocalApplicationRunControl::start()
{
    // Sent before the checks, so that a run that fails on them still gives its listeners a
    // started() followed by a finished().
    emit started();
    if (m_executable.isEmpty()) {
        appendMessage(tr("No executable specified.") + QLatin1Char('\n'), Utils::ErrorMessage);
        emit finished();
        return;
    }
    const QString nativeExecutable = QDir::toNativeSeparators(m_executable);
    if (!QFileInfo::exists(m_executable)) {
        appendMessage(tr("Executable %1 does not exist.").arg(nativeExecutable)
                          + QLatin1Char('\n'),
                      Utils::ErrorMessage);
        emit finished();
        return;
    }
    // Set before the launcher starts, so that isRunning() is already true for whoever reacts to a
    // signal sent during the start.
    m_running = true;
    appendMessage(tr("Starting %1...").arg(nativeExecutable) + QLatin1Char('\n'),
                  Utils::NormalMessage);
    m_applicationLauncher.start(m_runMode, m_executable, m_commandLineArguments);
    // processStarted() sets the handle again once the launcher reports that the process is up.
    setApplicationProcessHandle(ProcessHandle(quint64(m_applicationLauncher.applicationPID())));
}

RunControl::StopResult LocalApplicationRunControl::stop()
{
    // m_running is not touched here; it changes when the launcher reports the exit.
    m_applicationLauncher.stop();
    return StoppedNow;
}

bool LocalApplicationRunControl::isRunning() const
{
    return m_running;
}

void LocalApplicationRunControl::setCommand(const QString &executable,
                                            const QString &commandLineArguments)
{
    m_executable = executable;
    m_commandLineArguments = commandLineArguments;
}

void LocalApplicationRunControl::setApplicationLauncherMode(ApplicationLauncher::Mode mode)
{
    m_runMode = mode;
}

void LocalApplicationRunControl::setWorkingDirectory(const QString &workingDirectory)
{
    m_applicationLauncher.setWorkingDirectory(workingDirectory);
}

void LocalApplicationRunControl::slotAppendMessage(const QString &err,
                                                   Utils::OutputFormat format)
{
    appendMessage(err, format);
}

void LocalApplicationRunControl::processStarted()
{
    setApplicationProcessHandle(ProcessHandle(quint64(m_applicationLauncher.applicationPID())));
}

void LocalApplicationRunControl::processExited(int exitCode, QProcess::ExitStatus status)
{
    // The flag and the handle are reset before finished() is emitted, so its listeners find a
    // control that no longer runs.
    m_running = false;
    setApplicationProcessHandle(ProcessHandle());
    const QString executable = QDir::toNativeSeparators(m_executable);
    // Both values go into one arg() call, which fills the places in a single pass. With two
    // chained calls, a "%2" inside the program's path would be taken for the place of the exit
    // code.
    const QString msg = status == QProcess::CrashExit
                            ? tr("%1 crashed").arg(executable)
                            : tr("%1 exited with code %2")
                                  .arg(executable, QString::number(exitCode));
    appendMessage(msg + QLatin1Char('\n'), Utils::NormalMessage);
    emit finished();
}

namespace Internal {

LocalApplicationRunControlFactory::LocalApplicationRunControlFactory() = default;

LocalApplicationRunControlFactory::~LocalApplicationRunControlFactory() = default;

bool LocalApplicationRunControlFactory::canRun(RunConfiguration *runConfiguration,
                                               Core::Id mode) const
{
    // qobject_cast gives null for a null pointer and for other kinds of run configuration, so both
    // are refused.
    return mode == Core::Id(NORMAL_RUN_MODE)
           && qobject_cast<LocalApplicationRunConfiguration *>(runConfiguration);
}

RunControl *LocalApplicationRunControlFactory::create(RunConfiguration *runConfiguration,
                                                      Core::Id mode, QString *)
{
    // The caller gets null for a configuration or mode that canRun() refuses.
    ORB_ASSERT(canRun(runConfiguration, mode), return nullptr);
    auto localRunConfiguration = qobject_cast<LocalApplicationRunConfiguration *>(runConfiguration);
    ORB_ASSERT(localRunConfiguration, return nullptr);
    auto runControl = new LocalApplicationRunControl(localRunConfiguration, mode);
    // Everything start() needs is read from the configuration now; later edits there do not change
    // this control.
    runControl->setCommand(localRunConfiguration->executable(),
                           localRunConfiguration->commandLineArguments());
    runControl->setApplicationLauncherMode(localRunConfiguration->runMode());
    runControl->setWorkingDirectory(localRunConfiguration->workingDirectory());
    return runControl;
}

} // namespace Internal
} // namespace ProjectExplorer

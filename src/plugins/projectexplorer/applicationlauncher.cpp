/*
 * Runs a program either as a direct child process or in a console, and reports its start, messages
 * and exit through one set of signals. start() records the mode, by which isRunning(),
 * applicationPID() and stop() choose the process object to ask. Output is read and decoded here
 * for the Gui process only. A normal end goes through processDone(), while the error handlers
 * report the exit of a program that did not get running. The process id noted at the start decides
 * which captured debug messages are passed on.
 */
#include "applicationlauncher.h"

#include "projectexplorerplugin.h"
#include "projectexplorersettings.h"
#include "windebuginterface.h"

#include <utils/consoleprocess.h>
#include <utils/fileutils.h>
#include <utils/orbprocess.h>

#include <QTextCodec>
#include <QTimer>

namespace ProjectExplorer {

struct ApplicationLauncherPrivate
{
    Utils::OrbProcess guiProcess;
    Utils::ConsoleProcess consoleProcess;
    ApplicationLauncher::Mode currentMode = ApplicationLauncher::Gui;
    QTextCodec *outputCodec = QTextCodec::codecForLocale();
    // Each channel has its own decoder state, since a read may end inside a multi-byte character.
    // If UTF-8 C3 A9 is split between two reads, C3 waits here for A9; with a shared state, bytes
    // from the other channel could come between them.
    QTextCodec::ConverterState outputCodecState;
    QTextCodec::ConverterState errorCodecState;
    // Set by start() and cleared by an error handler that reports the exit, so a second error from
    // the same failed start does not report it again.
    bool processRunning = false;
    // Process whose debug messages are forwarded; 0 while there is none.
    qint64 listeningPid = 0;
};

ApplicationLauncher::ApplicationLauncher(QObject *parent)
    : QObject(parent), d(new ApplicationLauncherPrivate)
{
    // Read once, at construction: a later change of the setting does not reach this launcher. When
    // merged, error output arrives through readStandardOutput() and needs no connection of its
    // own.
    if (ProjectExplorerPlugin::projectExplorerSettings().mergeStdErrAndStdOut) {
        d->guiProcess.setProcessChannelMode(QProcess::MergedChannels);
    } else {
        d->guiProcess.setProcessChannelMode(QProcess::SeparateChannels);
        connect(&d->guiProcess, &QProcess::readyReadStandardError,
                this, &ApplicationLauncher::readStandardError);
    }
    connect(&d->guiProcess, &QProcess::readyReadStandardOutput,
            this, &ApplicationLauncher::readStandardOutput);
    connect(&d->guiProcess, &QProcess::errorOccurred,
            this, &ApplicationLauncher::guiProcessError);
    connect(&d->guiProcess, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
            this, &ApplicationLauncher::processDone);
    connect(&d->guiProcess, &QProcess::started, this, &ApplicationLauncher::bringToForeground);
    // Connected after guiProcessError(), so the message has been appended by the time error() is
    // emitted.
    connect(&d->guiProcess, &QProcess::errorOccurred, this, &ApplicationLauncher::error);

    connect(&d->consoleProcess, &Utils::ConsoleProcess::processStarted,
            this, &ApplicationLauncher::handleProcessStarted);
    connect(&d->consoleProcess, &Utils::ConsoleProcess::processError,
            this, &ApplicationLauncher::consoleProcessError);
    connect(&d->consoleProcess, &Utils::ConsoleProcess::processStopped,
            this, &ApplicationLauncher::processDone);
    connect(&d->consoleProcess, &Utils::ConsoleProcess::error,
            this, &ApplicationLauncher::error);

    // The capture object hands its messages over on this (the GUI) thread.
    if (Internal::WinDebugInterface *debugInterface = Internal::WinDebugInterface::instance()) {
        connect(debugInterface, &Internal::WinDebugInterface::debugOutput,
                this, &ApplicationLauncher::checkDebugOutput);
    }
}

ApplicationLauncher::~ApplicationLauncher() = default;

void ApplicationLauncher::setWorkingDirectory(const QString &dir)
{
    const QString fixedPath = Utils::FileUtils::normalizePathName(dir);
    d->guiProcess.setWorkingDirectory(fixedPath);
    d->consoleProcess.setWorkingDirectory(fixedPath);
}

void ApplicationLauncher::setEnvironment(const Utils::Environment &env)
{
    d->guiProcess.useEnvironment(env);
    d->consoleProcess.setEnvironment(env);
}

void ApplicationLauncher::start(Mode mode, const QString &program, const QString &args)
{
    // Set before the process is started, because a failure can be signalled from within the start
    // call and the error handlers ignore the exit while this is false.
    d->processRunning = true;
    Internal::WinDebugInterface *debugInterface = Internal::WinDebugInterface::instance();
    if (debugInterface && !debugInterface->isRunning())
        debugInterface->start();

    // Must also precede the start: handlers running during it call isRunning(), which would
    // otherwise ask the process object of the previous mode.
    d->currentMode = mode;
    if (mode == Gui) {
        d->guiProcess.setProgramAndArguments(program, args);
        d->guiProcess.start();
    } else {
        d->consoleProcess.start(program, args);
    }
}

void ApplicationLauncher::stop()
{
    if (!isRunning())
        return;
    if (d->currentMode == Gui) {
        d->guiProcess.terminate();
        // Gives the program one second to end by itself before it is killed. The calling thread
        // blocks meanwhile, and finished, emitted during the wait, leads to processDone().
        if (!d->guiProcess.waitForFinished(1000)) {
            d->guiProcess.kill();
            d->guiProcess.waitForFinished();
        }
    } else {
        d->consoleProcess.stop();
        processDone(0, QProcess::CrashExit);
    }
}

bool ApplicationLauncher::isRunning() const
{
    if (d->currentMode == Gui)
        return d->guiProcess.state() != QProcess::NotRunning;
    // Asks for the stub, not the program, so this can be true while applicationPID() has no
    // program to name.
    return d->consoleProcess.stubRunning();
}

qint64 ApplicationLauncher::applicationPID() const
{
    if (!isRunning())
        return 0;
    if (d->currentMode == Console)
        return d->consoleProcess.applicationPID();
    return d->guiProcess.processId();
}

// Appends a message for each error, but reports an exit only if the process is not running. A
// program that failed to start never emits finished, so its exit is sent from here as -1 with
// NormalExit; an error in a process that runs on gives the message alone.
void ApplicationLauncher::guiProcessError()
{
    QString error;
    QProcess::ExitStatus status = QProcess::NormalExit;
    switch (d->guiProcess.error()) {
    case QProcess::FailedToStart:
        error = tr("Failed to start program. Path or permissions wrong?");
        break;
    case QProcess::Crashed:
        error = tr("The program has unexpectedly finished.");
        status = QProcess::CrashExit;
        break;
    default:
        error = tr("Some error has occurred while running the program.");
    }
    emit appendMessage(error + QLatin1Char('\n'), Utils::ErrorMessage);
    if (d->processRunning && !isRunning()) {
        d->processRunning = false;
        emit processExited(-1, status);
    }
}

void ApplicationLauncher::consoleProcessError(const QString &error)
{
    emit appendMessage(error + QLatin1Char('\n'), Utils::ErrorMessage);
    // Without a process id no program is running in the console, so the exit is reported here.
    // With one, the error is only shown and the exit is left to processStopped.
    if (d->processRunning && d->consoleProcess.applicationPID() == 0) {
        d->processRunning = false;
        emit processExited(-1, QProcess::NormalExit);
    }
}

void ApplicationLauncher::readStandardOutput()
{
    const QByteArray data = d->guiProcess.readAllStandardOutput();
    const QString msg = d->outputCodec->toUnicode(data.constData(), data.length(),
                                                  &d->outputCodecState);
    emit appendMessage(msg, Utils::StandardOutputInline);
}

void ApplicationLauncher::readStandardError()
{
    const QByteArray data = d->guiProcess.readAllStandardError();
    const QString msg = d->outputCodec->toUnicode(data.constData(), data.length(),
                                                  &d->errorCodecState);
    emit appendMessage(msg, Utils::StandardErrorInline);
}

void ApplicationLauncher::checkDebugOutput(qint64 pid, const QString &message)
{
    if (d->listeningPid == pid)
        emit appendMessage(message, Utils::DebugMessage);
}

void ApplicationLauncher::processDone(int exitCode, QProcess::ExitStatus status)
{
    // listeningPid stays set for another 100 ms, so debug messages that arrive just after the end
    // are still forwarded, ahead of processExited. The timer is bound to this object and does not
    // fire once it is destroyed.
    QTimer::singleShot(100, this, [this, exitCode, status] {
        d->listeningPid = 0;
        emit processExited(exitCode, status);
    });
}

void ApplicationLauncher::bringToForeground()
{
    // The request goes out before processStarted. Only the Gui process comes this way; the console
    // process is connected straight to handleProcessStarted().
    emit bringToForegroundRequested(applicationPID());
    handleProcessStarted();
}

void ApplicationLauncher::handleProcessStarted()
{
    // Noted before the signal is emitted, so debug messages are already matched while listeners
    // react to the start.
    d->listeningPid = applicationPID();
    emit processStarted();
}

} // namespace ProjectExplorer

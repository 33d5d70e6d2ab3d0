/*
 * Runs a program inside a terminal emulator by way of the stub and follows it to its end. start()
 * prepares the command, opens the local server, writes the environment file and launches the
 * terminal; the stub then connects back, and readStubOutput() turns its lines into signals. Once
 * connected, the stub's connection decides when the run is over, and its loss leads to
 * stubExited(); the terminal's own end matters only before that. releaseStub() gives back
 * connection, timer, terminal and file, and stop() ends a run without reporting it.
 */
#include "consoleprocess_p.h"

#include "hostosinfo.h"
#include "orbprocess.h"
#include "winutils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <errno.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace Utils {

namespace {
// The grace period after SIGTERM, for the program as well as for the stub.
const int shortWaitMs = 300;
// A terminal may hand the stub over to a server process of its own and end at
// once; the stub then connects a little later.
const int handOverTimeoutMs = 30000;

// The parent and run state of a process; false when there is no such process.
bool readProcessStat(qint64 pid, qint64 *parent, char *state)
{
    if (pid <= 0)
        return false;
    QFile file(QString::fromLatin1("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = file.readAll();
    // The command name in parentheses may itself hold blanks and parentheses.
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return false;
    // Skips the parenthesis and the blank after it: "12 (a) b) S 7 ..." leaves "S 7 ...", so field
    // 0 is the state and field 1 the parent.
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    if (fields.size() < 2 || fields.at(0).isEmpty())
        return false;
    *state = fields.at(0).at(0);
    *parent = fields.at(1).toLongLong();
    return true;
}

// Also true for a child that has ended and is not yet reaped.
bool isChildOf(qint64 pid, qint64 parent)
{
    qint64 actualParent = 0;
    char state = 0;
    return parent > 0 && readProcessStat(pid, &actualParent, &state) && actualParent == parent;
}

// An ended child keeps its entry under /proc until it is reaped. The states Z and X are therefore
// left out, or terminateChild() would wait for a process that is already dead.
bool isRunningChildOf(qint64 pid, qint64 parent)
{
    qint64 actualParent = 0;
    char state = 0;
    return parent > 0 && readProcessStat(pid, &actualParent, &state) && actualParent == parent
            && state != 'Z' && state != 'X';
}

// SIGTERM, then SIGKILL for a program that is still there after the short wait.
// Only a child of the stub is touched, so that a reused id is never hit.
void terminateChild(qint64 pid, qint64 parent)
{
    for (const int sig : {SIGTERM, SIGKILL}) {
        // Checked again before each signal, so SIGKILL is not sent when SIGTERM was enough. The
        // caller is blocked for about 300 ms per signal at the longest.
        if (!isRunningChildOf(pid, parent))
            return;
        ::kill(pid_t(pid), sig);
        QElapsedTimer timer;
        timer.start();
        while (isRunningChildOf(pid, parent) && timer.elapsed() < shortWaitMs)
            QThread::msleep(5);
    }
}

// The result is split into arguments again by startTerminal(), so the default path is quoted to
// survive blanks. A command from the settings is used as it stands and must bring its own "-e" or
// equivalent.
QString terminalCommand()
{
    const QString setting = ConsoleProcess::terminalEmulator();
    if (!setting.isEmpty())
        return setting;
    return OrbProcess::quoteArgument(ConsoleProcess::defaultTerminalCommand(), HostOsInfo::hostOs())
            + QLatin1String(" -e");
}

QString stubExecutable()
{
    const QString path = ConsoleProcess::stubPath();
    return path.isEmpty()
            ? QCoreApplication::applicationDirPath() + QLatin1String("/orbelin_process_stub")
            : path;
}
} // namespace

QString ConsoleProcess::defaultTerminalCommand()
{
    for (const char *name : {"x-terminal-emulator", "xterm"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    // With nothing found on PATH, the start fails later with this name in the message instead of
    // an empty one.
    return QStringLiteral("xterm");
}

// Before the stub connects there is only the terminal, and after a hand-over the stub can outlive
// it, so either one counts. The ended terminal object is kept while the connection is awaited,
// which blocks a second start() during that time too.
bool ConsoleProcess::stubRunning() const
{
    return d->terminal || d->stubSocket;
}

// True means only that the terminal was launched; whether the program runs is told later by
// processStarted() or an error. A call while a stub is running returns false without any signal.
bool ConsoleProcess::start(const QString &program, const QString &arguments)
{
    if (stubRunning())
        return false;

    resetForStart(program);
    d->stubPid = 0;
    // Otherwise a start after a run with malformed output would read nothing from its stub.
    d->stubOutputEnded = false;

    const OsType os = HostOsInfo::hostOs();
    QStringList command;
    OrbProcess::ArgumentError argumentError = OrbProcess::NoArgumentError;
    if (d->mode == RunMode) {
        QString preparedProgram;
        OrbProcess::Arguments preparedArguments;
        if (OrbProcess::prepareCommandLine(program, arguments, &preparedProgram, &preparedArguments,
                                           os, &d->environment, &d->workingDir)) {
            command = QStringList(preparedProgram) + preparedArguments.unixList();
        } else {
            argumentError = OrbProcess::QuotingError;
        }
    } else {
        // Debuggers prepare their command lines themselves.
        command = QStringList(program)
                + OrbProcess::splitArguments(arguments, os, false, &argumentError);
    }
    if (argumentError != OrbProcess::NoArgumentError) {
        reportError(QProcess::FailedToStart,
                    tr("The process \"%1\" could not be started: %2")
                    .arg(program, tr("The arguments have unbalanced quotes.")));
        return false;
    }

    // Private to the user; only the first connection counts.
    d->stubServer.setSocketOptions(QLocalServer::UserAccessOption);
    if (!d->stubServer.listen(stubServerName())) {
        reportError(QProcess::FailedToStart, tr("Cannot set up communication channel: %1")
                    .arg(d->stubServer.errorString()));
        return false;
    }

    // The error has been reported and the server closed by then. The server has to listen before
    // the terminal starts, or the stub would have nothing to connect to.
    if (!writeEnvironmentFile())
        return false;

    return startTerminal(command);
}

// Starts the stub inside the terminal emulator, the program's command line last.
bool ConsoleProcess::startTerminal(const QStringList &command)
{
    const OsType os = HostOsInfo::hostOs();
    QStringList terminalArguments = OrbProcess::splitArguments(terminalCommand(), os);
    // A setting of nothing but blanks is not empty, yet splits into no arguments, and takeFirst()
    // needs one.
    if (terminalArguments.isEmpty())
        terminalArguments = OrbProcess::splitArguments(QStringLiteral("xterm -e"), os);
    const QString terminalProgram = terminalArguments.takeFirst();
    // The stub takes its arguments by position, so a missing environment file is passed as an
    // empty argument rather than left out.
    terminalArguments << stubExecutable()
                      << modeOption(d->mode)
                      << d->stubServer.fullServerName()
                      << d->workingDir
                      << (d->tempFile ? d->tempFile->fileName() : QString())
                      << tr("Press <RETURN> to close this window...")
                      << command;
    d->terminalCommandLine = OrbProcess::joinArgs(QStringList(terminalProgram) + terminalArguments, os);

    d->terminal = new QProcess(this);
    d->terminal->setProcessChannelMode(QProcess::ForwardedChannels);
    // A terminal gives the stub its own input; a plain launcher leaves none.
    d->terminal->setStandardInputFile(QProcess::nullDevice());
    d->terminal->start(terminalProgram, terminalArguments);
    if (!d->terminal->waitForStarted()) {
        // Fetched first, because releaseStub() gives up the process object.
        const QString reason = d->terminal->errorString();
        releaseStub();
        reportError(QProcess::FailedToStart, tr("The process \"%1\" could not be started: %2")
                    .arg(d->terminalCommandLine, reason));
        return false;
    }
    connect(d->terminal, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
            this, &ConsoleProcess::terminalFinished);
    return true;
}

void ConsoleProcess::terminalFinished(int exitCode, QProcess::ExitStatus status)
{
    // The stub may have connected just before the terminal ended, so a waiting connection is taken
    // before the end is judged.
    if (d->stubServer.hasPendingConnections())
        stubConnectionAvailable();
    if (d->stubSocket)
        return; // the stub's connection tells when it ends
    // Ending with code 0 and no connection is taken as a hand-over, and the stub gets 30 seconds
    // to connect. A crash or any other exit code is a failed start.
    if (status == QProcess::NormalExit && exitCode == 0) {
        d->connectTimeout = new QTimer(this);
        d->connectTimeout->setSingleShot(true);
        connect(d->connectTimeout, &QTimer::timeout, this, [this] {
            reportError(QProcess::FailedToStart, tr("The process \"%1\" could not be started: %2")
                        .arg(d->terminalCommandLine, tr("The helper did not connect.")));
            stubExited();
        });
        d->connectTimeout->start(handOverTimeoutMs);
        return;
    }
    reportError(QProcess::FailedToStart, tr("The process \"%1\" could not be started: %2")
                .arg(d->terminalCommandLine,
                     status == QProcess::CrashExit
                     ? d->terminal->errorString()
                     : tr("The terminal ended with exit code %1.").arg(exitCode)));
    stubExited();
}

void ConsoleProcess::stubConnectionAvailable()
{
    QLocalSocket *socket = d->stubServer.nextPendingConnection();
    // terminalFinished() also calls this directly, so the connection may already have been taken.
    if (!socket)
        return;
    // One stub belongs to a run, so no further connection is accepted.
    d->stubServer.close();
    delete d->connectTimeout;
    d->connectTimeout = nullptr;

    // The kernel fills in these credentials, not the peer. The user must be the one this process
    // runs as, and the process id serves later to recognize the program as the stub's child.
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials,
                   &length) != 0 || credentials.uid != geteuid()) {
        // Not yet stored in d, so releaseStub() would not find it. The terminal is killed here
        // because releaseStub() would otherwise first give it a second to end by itself.
        delete socket;
        if (d->terminal)
            d->terminal->kill();
        reportError(QProcess::FailedToStart, tr("Cannot set up communication channel: %1")
                    .arg(tr("The connection did not come from the helper.")));
        stubExited();
        return;
    }
    d->stubPid = credentials.pid;
    d->stubSocket = socket;
    connect(socket, &QLocalSocket::readyRead, this, &ConsoleProcess::readStubOutput);
    connect(socket, &QLocalSocket::disconnected, this, &ConsoleProcess::stubExited);
    emit stubStarted();
    // A slot of stubStarted() may have called stop(), which clears the socket. Data that arrived
    // before readyRead() was connected would raise no signal here, so it is read now.
    if (d->stubSocket && d->stubSocket->bytesAvailable())
        readStubOutput();
}

void ConsoleProcess::readStubOutput()
{
    // Tested anew for each line, since slots of the signals emitted below may call stop(). An
    // incomplete line stays buffered until the rest arrives.
    while (d->stubSocket && !d->stubOutputEnded && d->stubSocket->canReadLine()) {
        QByteArray out = d->stubSocket->readLine();
        out.chop(2); // "\r\n"
        if (handleStubReport(out))
            continue;
        if (out.startsWith("pid ")) {
            delete d->tempFile; // the stub has read it
            d->tempFile = nullptr;
            const qint64 pid = out.mid(4).toLongLong();
            const bool ours = isChildOf(pid, d->stubPid);
            // The stub reaps the program only after this answer, so the check
            // above cannot meet a reused id.
            d->stubSocket->write("\n");
            d->stubSocket->flush();
            // The stub has its answer in either case and can go on. A program that is not its
            // child is not watched, so its exit line is skipped below.
            if (!ours) {
                reportError(QProcess::FailedToStart, tr("Cannot obtain a handle to the inferior: %1")
                            .arg(winErrorMessage(ESRCH)));
                continue;
            }
            d->appPid = pid;
            d->appWatched = true;
            emit processStarted();
        } else if (out.startsWith("exit ") || out.startsWith("crash ")) {
            // Keeps processStopped() from being emitted without a processStarted() before it.
            if (!d->appWatched)
                continue;
            const bool crashed = out.startsWith("crash ");
            // The prefixes are 6 and 5 characters long: "exit 3" gives code 3 with NormalExit,
            // "crash 11" gives code 11 with CrashExit.
            d->appCode = out.mid(crashed ? 6 : 5).toInt();
            d->appStatus = crashed ? QProcess::CrashExit : QProcess::NormalExit;
            programExited();
        } else {
            // Malformed output ends the run; nothing after it is read.
            disconnect(d->stubSocket, &QLocalSocket::readyRead,
                       this, &ConsoleProcess::readStubOutput);
            d->stubSocket->readAll();
            // stubExited() calls this method once more for buffered lines; the flag keeps it from
            // reading on.
            d->stubOutputEnded = true;
            // Killing the stub breaks the connection, and its disconnected() signal then ends the
            // run through stubExited().
            if (d->stubPid > 0)
                ::kill(pid_t(d->stubPid), SIGKILL);
            if (d->terminal)
                d->terminal->kill();
            reportError(QProcess::UnknownError, tr("Unexpected output from helper program (%1).")
                        .arg(QString::fromLatin1(out)));
            return;
        }
    }
}

// The program is released first, so that stubExited() does not report it a second time as lost.
// The stub may go on running after this.
void ConsoleProcess::programExited()
{
    releaseProgram();
    emit processStopped(d->appCode, d->appStatus);
}

void ConsoleProcess::releaseProgram()
{
    d->appWatched = false;
    d->appPid = 0;
}

void ConsoleProcess::stubExited()
{
    readStubOutput(); // lines still buffered come first
    const qint64 stubPid = d->stubPid;
    releaseStub();
    // Still being watched means that no exit or crash line came, so the end is reported as a crash
    // with code -1.
    if (d->appWatched) {
        terminateChild(d->appPid, stubPid);
        reportProgramLost();
    }
    // Comes after a processStopped(), and with stubRunning() already false, so that a slot can
    // call start() again.
    emit stubStopped();
}

void ConsoleProcess::releaseStub()
{
    releaseStubConnection();
    delete d->connectTimeout;
    d->connectTimeout = nullptr;
    if (d->terminal) {
        // waitForFinished() below would otherwise deliver finished() to terminalFinished() in the
        // middle of the clean-up.
        d->terminal->disconnect(this);
        // A terminal ends by itself once the stub has ended.
        if (d->terminal->state() != QProcess::NotRunning && !d->terminal->waitForFinished(1000)) {
            d->terminal->kill();
            d->terminal->waitForFinished(-1);
        }
        // Not deleted at once, because this may run inside the terminal's own finished() signal.
        d->terminal->deleteLater();
        d->terminal = nullptr;
    }
    // Also removes the file from disk; the pointer is already null when the stub has reported the
    // program's id.
    delete d->tempFile;
    d->tempFile = nullptr;
}

void ConsoleProcess::stop()
{
    if (d->appWatched) {
        // Has to happen while the stub lives. Once the stub is gone, the program has another
        // parent, and terminateChild() would leave it running.
        terminateChild(d->appPid, d->stubPid);
        releaseProgram();
    }
    if (!stubRunning())
        return;
    // No signals from here on.
    if (d->terminal)
        d->terminal->disconnect(this);
    if (d->stubSocket) {
        d->stubSocket->disconnect(this);
        // The stub's id is used only while the connection stands, since after the stub's end it
        // may belong to another process.
        if (d->stubSocket->state() == QLocalSocket::ConnectedState && d->stubPid > 0) {
            ::kill(pid_t(d->stubPid), SIGTERM);
            // False can mean a timeout or a connection that was already closed; the state tells
            // them apart, and only a stub that is still connected gets SIGKILL.
            if (!d->stubSocket->waitForDisconnected(shortWaitMs)
                    && d->stubSocket->state() == QLocalSocket::ConnectedState) {
                ::kill(pid_t(d->stubPid), SIGKILL);
                d->stubSocket->waitForDisconnected(-1);
            }
        }
    }
    // With the stub gone, the terminal normally ends within the second that it is given here.
    releaseStub();
}

} // namespace Utils

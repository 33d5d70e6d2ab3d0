#include "consoleprocess_p.h"

#include "orbprocess.h"
#include "winutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QWinEventNotifier>

#include <string>

#include <tlhelp32.h>

namespace Utils {

namespace {

QString quoteWinCommand(const QString &program)
{
    const QChar doubleQuote = QLatin1Char('"');
    QString programName = program;
    programName.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (!programName.startsWith(doubleQuote) && !programName.endsWith(doubleQuote)
            && programName.contains(QLatin1Char(' '))) {
        programName = doubleQuote + programName + doubleQuote;
    }
    return programName;
}

// The C runtime's rules; cmd.exe is not involved.
QString quoteWinArgument(const QString &arg)
{
    if (arg.isEmpty())
        return QStringLiteral("\"\"");
    QString ret = arg;
    ret.replace(QRegularExpression(QStringLiteral("(\\\\*)\"")), QStringLiteral("\\1\\1\\\""));
    if (ret.contains(QRegularExpression(QStringLiteral("\\s")))) {
        int i = ret.length();
        while (i > 0 && ret.at(i - 1) == QLatin1Char('\\'))
            --i;
        ret.insert(i, QLatin1Char('"'));
        ret.prepend(QLatin1Char('"'));
    }
    return ret;
}

QString createWinCommandline(const QString &program, const QString &args)
{
    QString programName = quoteWinCommand(program);
    if (!args.isEmpty())
        programName += QLatin1Char(' ') + args;
    return programName;
}

bool isChildOf(DWORD pid, DWORD parent)
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    PROCESSENTRY32W entry;
    entry.dwSize = sizeof(entry);
    bool found = false;
    for (BOOL ok = Process32FirstW(snapshot, &entry); ok; ok = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == pid) {
            found = entry.th32ParentProcessID == parent;
            break;
        }
    }
    CloseHandle(snapshot);
    return found;
}

} // namespace

QString ConsoleProcess::defaultTerminalCommand()
{
    return QString::fromLocal8Bit(qgetenv("COMSPEC"));
}

bool ConsoleProcess::stubRunning() const
{
    return d->pid != nullptr;
}

bool ConsoleProcess::start(const QString &program, const QString &arguments)
{
    if (stubRunning())
        return false;

    resetForStart(program);

    QString preparedProgram = program;
    QString preparedArguments = arguments;
    if (d->mode == RunMode) {
        OrbProcess::Arguments outArguments;
        OrbProcess::prepareCommandLine(program, arguments, &preparedProgram, &outArguments,
                                       OsTypeWindows, &d->environment, &d->workingDir);
        preparedArguments = outArguments.windowsString();
    }

    // Private to the user; only the first connection counts.
    d->stubServer.setSocketOptions(QLocalServer::UserAccessOption);
    if (!d->stubServer.listen(stubServerName())) {
        reportError(QProcess::FailedToStart, tr("Cannot set up communication channel: %1")
                    .arg(d->stubServer.errorString()));
        return false;
    }

    if (!writeEnvironmentFile())
        return false;

    QString workDir = QDir::toNativeSeparators(d->workingDir);
    if (!workDir.isEmpty() && !workDir.endsWith(QLatin1Char('\\')))
        workDir.append(QLatin1Char('\\'));

    const QStringList stubArguments{
        modeOption(d->mode),
        d->stubServer.fullServerName(),
        workDir,
        d->tempFile ? d->tempFile->fileName() : QString(),
        createWinCommandline(preparedProgram, preparedArguments),
        tr("Press <RETURN> to close this window...")
    };
    const QString stub = stubPath().isEmpty()
            ? QCoreApplication::applicationDirPath() + QLatin1String("/orbelin_process_stub.exe")
            : stubPath();
    QString commandLine = quoteWinCommand(stub);
    for (const QString &argument : stubArguments)
        commandLine += QLatin1Char(' ') + quoteWinArgument(argument);

    d->pid = new PROCESS_INFORMATION;
    ZeroMemory(d->pid, sizeof(PROCESS_INFORMATION));
    STARTUPINFOW startupInfo;
    ZeroMemory(&startupInfo, sizeof(startupInfo));
    startupInfo.cb = sizeof(startupInfo);
    std::wstring writableCommandLine = commandLine.toStdWString();
    if (!CreateProcessW(nullptr, &writableCommandLine[0], nullptr, nullptr, FALSE,
                        CREATE_NEW_CONSOLE, nullptr, nullptr, &startupInfo, d->pid)) {
        const DWORD error = GetLastError();
        delete d->pid;
        d->pid = nullptr;
        delete d->tempFile;
        d->tempFile = nullptr;
        d->stubServer.close();
        reportError(QProcess::FailedToStart, tr("The process \"%1\" could not be started: %2")
                    .arg(commandLine, winErrorMessage(error)));
        return false;
    }

    d->processFinishedNotifier = new QWinEventNotifier(d->pid->hProcess, this);
    connect(d->processFinishedNotifier, &QWinEventNotifier::activated,
            this, &ConsoleProcess::stubExited);
    return true;
}

void ConsoleProcess::stubConnectionAvailable()
{
    QLocalSocket *socket = d->stubServer.nextPendingConnection();
    if (!socket)
        return;
    d->stubServer.close();
    ULONG clientPid = 0;
    const HANDLE pipe = reinterpret_cast<HANDLE>(socket->socketDescriptor());
    if (!d->pid || !GetNamedPipeClientProcessId(pipe, &clientPid)
            || clientPid != d->pid->dwProcessId) {
        delete socket;
        reportError(QProcess::FailedToStart, tr("Cannot set up communication channel: %1")
                    .arg(tr("The connection did not come from the helper.")));
        return;
    }
    d->stubSocket = socket;
    connect(socket, &QIODevice::readyRead, this, &ConsoleProcess::readStubOutput);
    emit stubStarted();
}

void ConsoleProcess::readStubOutput()
{
    while (d->stubSocket && d->stubSocket->canReadLine()) {
        QByteArray out = d->stubSocket->readLine();
        out.chop(2); // "\r\n"
        if (handleStubReport(out))
            continue;
        if (out.startsWith("pid ")) {
            delete d->tempFile; // the stub has read it
            d->tempFile = nullptr;
            d->appPid = out.mid(4).toLongLong();
            // Only the stub's own child is watched or ended.
            if (!d->pid || !isChildOf(DWORD(d->appPid), d->pid->dwProcessId)) {
                reportError(QProcess::FailedToStart, tr("Cannot obtain a handle to the inferior: %1")
                            .arg(winErrorMessage(ERROR_ACCESS_DENIED)));
                d->appPid = 0;
                continue;
            }
            d->hInferior = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE,
                                       FALSE, DWORD(d->appPid));
            if (d->hInferior == NULL) {
                reportError(QProcess::FailedToStart, tr("Cannot obtain a handle to the inferior: %1")
                            .arg(winErrorMessage(GetLastError())));
                continue;
            }
            d->inferiorFinishedNotifier = new QWinEventNotifier(d->hInferior, this);
            connect(d->inferiorFinishedNotifier, &QWinEventNotifier::activated,
                    this, &ConsoleProcess::programExited);
            emit processStarted();
        } else {
            if (d->pid)
                TerminateProcess(d->pid->hProcess, UINT(-1));
            disconnect(d->stubSocket, &QIODevice::readyRead, this, &ConsoleProcess::readStubOutput);
            d->stubSocket->readAll();
            reportError(QProcess::UnknownError, tr("Unexpected output from helper program (%1).")
                        .arg(QString::fromLatin1(out)));
            return;
        }
    }
}

void ConsoleProcess::programExited()
{
    DWORD exitCode = DWORD(-1);
    if (!GetExitCodeProcess(d->hInferior, &exitCode)) {
        exitCode = DWORD(-1);
        reportError(QProcess::UnknownError, tr("Cannot obtain exit status from inferior: %1")
                    .arg(winErrorMessage(GetLastError())));
    }
    releaseProgram();
    d->appCode = int(exitCode);
    d->appStatus = QProcess::NormalExit;
    emit processStopped(d->appCode, d->appStatus);
}

void ConsoleProcess::releaseProgram()
{
    if (d->inferiorFinishedNotifier) {
        d->inferiorFinishedNotifier->setEnabled(false);
        d->inferiorFinishedNotifier->deleteLater(); // may be inside its signal
        d->inferiorFinishedNotifier = nullptr;
    }
    if (d->hInferior != NULL) {
        CloseHandle(d->hInferior);
        d->hInferior = NULL;
    }
    d->appPid = 0;
}

void ConsoleProcess::stubExited()
{
    // Lines still in transit are read first.
    if (d->stubSocket && d->stubSocket->state() == QLocalSocket::ConnectedState)
        d->stubSocket->waitForDisconnected(30000);
    releaseStub();
    if (d->hInferior != NULL) {
        TerminateProcess(d->hInferior, UINT(-1));
        reportProgramLost();
    }
    emit stubStopped();
}

void ConsoleProcess::releaseStub()
{
    releaseStubConnection();
    if (d->processFinishedNotifier) {
        d->processFinishedNotifier->setEnabled(false);
        d->processFinishedNotifier->deleteLater();
        d->processFinishedNotifier = nullptr;
    }
    if (d->pid) {
        CloseHandle(d->pid->hThread);
        CloseHandle(d->pid->hProcess);
        delete d->pid;
        d->pid = nullptr;
    }
    delete d->tempFile;
    d->tempFile = nullptr;
}

void ConsoleProcess::stop()
{
    if (d->hInferior != NULL) {
        TerminateProcess(d->hInferior, UINT(-1));
        releaseProgram();
    }
    if (d->pid) {
        TerminateProcess(d->pid->hProcess, UINT(-1));
        WaitForSingleObject(d->pid->hProcess, INFINITE);
        releaseStub();
    }
}

} // namespace Utils

/*
 * Holds the parts of running a program through the stub that are not tied to one platform's way of
 * starting it: the settings, the environment file, some of the stub's report lines and the error
 * signals. A start first calls resetForStart() to forget the last run, and writeEnvironmentFile()
 * once the stub server is listening. Lines from the stub pass through handleStubReport() before
 * other kinds are tried. The stub path and the terminal command are shared by all objects in the
 * process, while everything else is kept per object.
 */
#include "consoleprocess_p.h"

#include "hostosinfo.h"
#include "winutils.h"

#include <QCoreApplication>
#include <QRandomGenerator>

namespace Utils {

namespace {
// A static inside a function is created on first use, so the setting also works when it is touched
// during static initialization.
QString &stubPathSetting()
{
    static QString path;
    return path;
}

QString &terminalSetting()
{
    static QString command;
    return command;
}
} // namespace

// Unpredictable, so that no one else can listen under it first.
QString stubServerName()
{
    // The process id keeps running instances apart and the 64 random bits are written in
    // hexadecimal: process 1234 with the value 255 gives "orbelin-1234-ff".
    return QString::fromLatin1("orbelin-%1-%2")
            .arg(QCoreApplication::applicationPid())
            .arg(QRandomGenerator::system()->generate64(), 0, 16);
}

ConsoleProcess::ConsoleProcess(QObject *parent)
    : QObject(parent), d(new ConsoleProcessPrivate)
{
    // Connected once, because the server object lives as long as d and listens anew for each
    // start.
    connect(&d->stubServer, &QLocalServer::newConnection,
            this, &ConsoleProcess::stubConnectionAvailable);
}

ConsoleProcess::~ConsoleProcess()
{
    // Must come before the delete, as it ends the program and the stub through d.
    stop();
    delete d;
}

void ConsoleProcess::setMode(ConsoleMode mode)
{
    d->mode = mode;
}

void ConsoleProcess::setEnvironment(const Environment &env)
{
    d->environment = env;
}

void ConsoleProcess::setWorkingDirectory(const QString &dir)
{
    d->workingDir = dir;
}

QString ConsoleProcess::currentWorkingDirectory() const
{
    return d->workingDir;
}

qint64 ConsoleProcess::applicationPID() const
{
    return d->appPid;
}

qint64 ConsoleProcess::applicationMainThreadID() const
{
    return d->appMainThreadId;
}

QString ConsoleProcess::stubPath()
{
    return stubPathSetting();
}

void ConsoleProcess::setStubPath(const QString &path)
{
    stubPathSetting() = path;
}

QString ConsoleProcess::terminalEmulator()
{
    return terminalSetting();
}

void ConsoleProcess::setTerminalEmulator(const QString &command)
{
    terminalSetting() = command;
}

// The word that tells the stub its mode. The switch has no default label, so that a compiler can
// warn when a new mode is not handled.
QString ConsoleProcess::modeOption(ConsoleMode mode)
{
    switch (mode) {
    case DebugMode:
        return QStringLiteral("debug");
    case SuspendMode:
        return QStringLiteral("suspend");
    case RunMode:
        break;
    }
    return QStringLiteral("run");
}

// The program needs a search path (and on Windows its system folder) even when
// the environment given leaves them out; the application's own are used then.
QStringList ConsoleProcess::completedEnvironment(const Environment &env)
{
    QStringList strings = env.toStringList();
    const Qt::CaseSensitivity cs = HostOsInfo::isWindowsHost() ? Qt::CaseInsensitive
                                                               : Qt::CaseSensitive;
    QList<QByteArray> names{"PATH"};
    if (HostOsInfo::isWindowsHost())
        names.append("SystemRoot");
    for (const QByteArray &name : qAsConst(names)) {
        // The equals sign belongs to the prefix, so that PATHEXT does not pass for PATH. On
        // Windows "Path=" counts as well, because case is ignored there.
        const QString prefix = QString::fromLatin1(name) + QLatin1Char('=');
        const bool present = std::any_of(strings.cbegin(), strings.cend(),
                                         [&](const QString &s) { return s.startsWith(prefix, cs); });
        const QString value = QString::fromLocal8Bit(qgetenv(name.constData()));
        // A variable that is given but empty counts as present and is kept that way.
        if (!present && !value.isEmpty())
            strings.prepend(prefix + value);
    }
    return strings;
}

// Makes the id accessors return 0 until the stub reports again. The exit code and status are left
// alone, since they are set before each processStopped().
void ConsoleProcess::resetForStart(const QString &program)
{
    d->errorString.clear();
    d->error = QProcess::UnknownError;
    d->executable = program;
    d->appPid = 0;
    d->appMainThreadId = 0;
}

// Without any variables the program gets the application's environment and no
// file is made. On failure the stub server stops listening.
bool ConsoleProcess::writeEnvironmentFile()
{
    if (d->environment.constBegin() == d->environment.constEnd())
        return true;
    // Each NAME=value entry ends with a NUL and one more NUL ends the block. On Unix, A=1 and B=2
    // alone would take 3 + 1 + 3 + 1 + 1 = 9 bytes.
    QByteArray block;
    for (const QString &entry : completedEnvironment(d->environment)) {
        if (HostOsInfo::isWindowsHost()) // a Windows Unicode environment block
            block.append(reinterpret_cast<const char *>(entry.utf16()), entry.size() * 2);
        else
            block.append(entry.toLocal8Bit());
        block.append(HostOsInfo::isWindowsHost() ? 2 : 1, '\0');
    }
    block.append(HostOsInfo::isWindowsHost() ? 2 : 1, '\0');

    // The object has to outlive this call, because deleting it removes the file before the stub
    // has read it. The data is flushed since the stub opens the file by name.
    d->tempFile = new QTemporaryFile; // readable for the user only
    QString errorString;
    if (!d->tempFile->open())
        errorString = tr("Cannot create temporary file: %1").arg(d->tempFile->errorString());
    else if (d->tempFile->write(block) != block.size() || !d->tempFile->flush())
        errorString = tr("Cannot write temporary file. Disk full?");
    else
        return true;
    // A server left listening would make listen() fail at the next start.
    d->stubServer.close();
    delete d->tempFile;
    d->tempFile = nullptr;
    reportError(QProcess::FailedToStart, errorString);
    return false;
}

// The stub's start errors and its thread line; false for every other line.
bool ConsoleProcess::handleStubReport(const QByteArray &line)
{
    // The numbers passed to mid() are the prefix lengths, 10, 9 and 7 characters: "err:exec 2"
    // yields the code 2.
    if (line.startsWith("err:chdir ")) {
        reportError(QProcess::FailedToStart, tr("Cannot change to working directory \"%1\": %2")
                    .arg(d->workingDir, winErrorMessage(line.mid(10).toULong())));
    } else if (line.startsWith("err:exec ")) {
        reportError(QProcess::FailedToStart, tr("Cannot execute \"%1\": %2")
                    .arg(d->executable, winErrorMessage(line.mid(9).toULong())));
    } else if (line.startsWith("thread ")) {
        d->appMainThreadId = line.mid(7).toLongLong();
    } else {
        return false;
    }
    return true;
}

void ConsoleProcess::releaseStubConnection()
{
    if (d->stubSocket) {
        // Comes before abort(), whose disconnected() signal would otherwise lead back into
        // stubExited() during the clean-up.
        d->stubSocket->disconnect(this);
        d->stubSocket->abort();
        d->stubSocket->deleteLater(); // may be inside one of its signals
        d->stubSocket = nullptr;
    }
    if (d->stubServer.isListening())
        d->stubServer.close();
}

// The stub ended while its program was still being watched.
void ConsoleProcess::reportProgramLost()
{
    // Done before the signal, so that a slot no longer finds a program here.
    releaseProgram();
    d->appCode = -1;
    d->appStatus = QProcess::CrashExit;
    emit processStopped(-1, QProcess::CrashExit);
}

// The error is stored before the signals go out. The parameter hides the signal of the same name,
// hence the explicit this.
void ConsoleProcess::reportError(QProcess::ProcessError error, const QString &errorString)
{
    d->error = error;
    d->errorString = errorString;
    emit this->error(error);
    emit processError(errorString);
}

} // namespace Utils

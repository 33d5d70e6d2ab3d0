#pragma once

#include "utils_global.h"

#include <QObject>
#include <QProcess>

namespace Utils {

class Environment;
class ConsoleProcessPrivate;

// Runs a program in a terminal window of its own through the process stub,
// which starts the program there, reports on it over a local socket and keeps
// the window open until the user presses Return.
class ORBELIN_UTILS_EXPORT ConsoleProcess : public QObject
{
    Q_OBJECT

public:
    enum ConsoleMode { RunMode, DebugMode, SuspendMode };

    explicit ConsoleProcess(QObject *parent = nullptr);
    ~ConsoleProcess() override;

    void setMode(ConsoleMode mode);
    void setEnvironment(const Environment &env);
    void setWorkingDirectory(const QString &dir);
    QString currentWorkingDirectory() const;

    bool start(const QString &program, const QString &arguments);

    bool stubRunning() const;
    qint64 applicationPID() const;
    qint64 applicationMainThreadID() const;

    // The terminal program itself: COMSPEC on Windows, elsewhere the first of
    // x-terminal-emulator and xterm found on PATH.
    static QString defaultTerminalCommand();

    // The command (Unix syntax) that the stub and its arguments are appended
    // to; empty means the default terminal with "-e". Unused on Windows.
    static QString terminalEmulator();
    static void setTerminalEmulator(const QString &command);

    // Where the stub is found; empty means next to the running executable.
    static QString stubPath();
    static void setStubPath(const QString &path);

public slots:
    void stop();

signals:
    void error(QProcess::ProcessError error);
    void processError(const QString &errorString);
    void processStarted();
    void processStopped(int exitCode, QProcess::ExitStatus status);
    void stubStarted();
    void stubStopped();

private slots:
    void stubConnectionAvailable();
    void readStubOutput();
    void stubExited();

private:
    friend class ConsoleProcessPrivate;

    static QString modeOption(ConsoleMode mode);
    static QStringList completedEnvironment(const Environment &env);
    void resetForStart(const QString &program);
    bool writeEnvironmentFile();
    bool handleStubReport(const QByteArray &line);
    void reportError(QProcess::ProcessError error, const QString &errorString);
    void programExited();
    void releaseProgram();
    void releaseStub();
    void releaseStubConnection();
    void reportProgramLost();
#ifndef Q_OS_WIN
    bool startTerminal(const QStringList &command);
    void terminalFinished(int exitCode, QProcess::ExitStatus status);
#endif

    ConsoleProcessPrivate *d;
};

} // namespace Utils

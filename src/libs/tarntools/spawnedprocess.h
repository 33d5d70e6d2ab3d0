#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace tarn {

// Runs one program without a shell, with standard output and error read
// apart and standard input from /dev/null, through the subset of QProcess's
// interface that the builder uses.
// On Unix it starts the program with posix_spawn: forking copies the page
// tables of the whole process, which makes each start of a tool slower the
// larger the IDE grows. Only its own child is ever reaped, so QProcess keeps
// its children. Blocking: one object belongs to one thread.
class SpawnedProcess
{
    Q_DISABLE_COPY(SpawnedProcess)

public:
    SpawnedProcess() = default;
    // Kills and reaps a child that is still running, as QProcess does.
    ~SpawnedProcess();

    // An empty environment means this process's own, as with QProcess.
    void setProcessEnvironment(const QProcessEnvironment &env)
    {
        m_env = environmentEntries(env);
    }
    // The same as environmentEntries made it: a caller that starts many
    // programs in one environment encodes it once.
    void setEnvironmentEntries(const QByteArrayList &entries) { m_env = entries; }
    // The "name=value" entries of an environment in the local encoding.
    static QByteArrayList environmentEntries(const QProcessEnvironment &env);
    void setWorkingDirectory(const QString &dir) { m_workingDir = dir; }

    // A program without a slash is looked up in this process's PATH, then
    // taken as relative to the working directory.
    bool start(const QString &program, const QStringList &arguments);
    // The start is complete when start() returns; the timeout is not used.
    bool waitForStarted(int msecs = 30000) const;
    // False when the program still runs after msecs (-1: no limit).
    bool waitForFinished(int msecs = 30000);
    void kill();

    bool isRunning() const { return m_pid > 0 && !m_reaped; }
    qint64 processId() const { return m_pid; }
    QProcess::ExitStatus exitStatus() const { return m_exitStatus; }
    // The signal's number after a CrashExit.
    int exitCode() const { return m_exitCode; }
    QString errorString() const { return m_errorString; }

    // A tool that prints without end must not fill the memory: of each
    // channel the first bytes up to this limit are kept, the rest is read
    // and dropped, and the notice ends what is kept.
    static constexpr int maxKeptBytes = 16 << 20;
    static QByteArray droppedOutputNotice();

    QByteArray readAllStandardOutput();
    QByteArray readAllStandardError();

private:
    void readChannel(int *fd, QByteArray *buffer);
    void drainChannels();
    bool reap(bool block);
    void closeAll();

    QByteArrayList m_env;
    QString m_workingDir;
    QString m_errorString;
    QByteArray m_stdout;
    QByteArray m_stderr;
    qint64 m_pid = 0;
    int m_stdoutFd = -1;
    int m_stderrFd = -1;
    int m_pidFd = -1;
    bool m_reaped = false;
    QProcess::ExitStatus m_exitStatus = QProcess::NormalExit;
    int m_exitCode = 0;
};

} // namespace tarn

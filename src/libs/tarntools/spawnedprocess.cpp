#include "spawnedprocess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <array>
#include <cerrno>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;
#endif

namespace tarn {

#ifdef Q_OS_UNIX

namespace {

// Both ends close on exec; only the dup2 copies reach the child. A pipe
// landing on 0, 1 or 2 (a parent started with those closed) is moved up, as
// dup2 onto itself would keep the close-on-exec flag.
bool makePipe(int fds[2])
{
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    for (int i = 0; i < 2; ++i) {
        if (fds[i] > 2)
            continue;
        const int moved = ::fcntl(fds[i], F_DUPFD_CLOEXEC, 3);
        ::close(fds[i]);
        fds[i] = moved;
    }
    if (fds[0] >= 0 && fds[1] >= 0)
        return true;
    const int error = errno;
    for (int i = 0; i < 2; ++i) {
        if (fds[i] >= 0)
            ::close(fds[i]);
    }
    errno = error;
    return false;
}

void closePipe(const int fds[2])
{
    ::close(fds[0]);
    ::close(fds[1]);
}

// posix_spawn's error number: the program starts with the three descriptors
// as its standard channels (-1: /dev/null), in dir when one is given. It starts with no
// blocked signal and SIGPIPE at its default, whatever this thread masks or
// Qt ignores.
int spawn(pid_t *pid, char *const argv[], char *const envp[], const QByteArray &dir,
          const std::array<int, 3> &channels)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int i = 0; i < 3; ++i) {
        if (channels[i] < 0)
            posix_spawn_file_actions_addopen(&actions, i, "/dev/null", i ? O_WRONLY : O_RDONLY, 0);
        else
            posix_spawn_file_actions_adddup2(&actions, channels[i], i);
    }
    if (!dir.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, dir.constData());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t mask;
    sigemptyset(&mask);
    posix_spawnattr_setsigmask(&attr, &mask);
    sigaddset(&mask, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &mask);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const int result = ::posix_spawn(pid, argv[0], &actions, &attr, argv, envp);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

void closeFd(int *fd)
{
    if (*fd >= 0)
        ::close(*fd);
    *fd = -1;
}

// A descriptor that turns readable when the child ends (it closes on exec),
// where the kernel has them; else -1 and the caller polls waitpid.
int openPidFd(pid_t pid)
{
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid, 0));
#else
    Q_UNUSED(pid)
    return -1;
#endif
}

// What chdir() in the child would have failed with; posix_spawn reports one
// errno for the directory and the program alike.
int workingDirError(const QByteArray &dir)
{
    struct stat st;
    if (::stat(dir.constData(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    if (::access(dir.constData(), X_OK) != 0)
        return errno;
    return 0;
}

QByteArray programPath(const QString &program)
{
    if (!program.contains(QLatin1Char('/'))) {
        const QString found = QStandardPaths::findExecutable(program);
        if (!found.isEmpty())
            return QFile::encodeName(found);
    }
    return QFile::encodeName(program);
}

std::vector<char *> pointers(std::vector<QByteArray> &storage)
{
    std::vector<char *> result;
    result.reserve(storage.size() + 1);
    for (QByteArray &item : storage)
        result.push_back(item.data());
    result.push_back(nullptr);
    return result;
}

} // namespace

SpawnedProcess::~SpawnedProcess()
{
    if (isRunning()) {
        kill();
        reap(true);
    }
    closeAll();
}

bool SpawnedProcess::start(const QString &program, const QStringList &arguments)
{
    if (m_pid > 0)
        return false;
    m_errorString.clear();
    if (program.isEmpty()) {
        m_errorString = QProcess::tr("No program defined");
        return false;
    }
    std::vector<QByteArray> argStorage;
    argStorage.reserve(arguments.size() + 1);
    argStorage.push_back(programPath(program));
    for (const QString &arg : arguments)
        argStorage.push_back(QFile::encodeName(arg));
    std::vector<char *> argv = pointers(argStorage);

    // The spawn reads the entries and writes none of them.
    std::vector<char *> envp;
    envp.reserve(m_env.size() + 1);
    for (const QByteArray &entry : qAsConst(m_env))
        envp.push_back(const_cast<char *>(entry.constData()));
    envp.push_back(nullptr);

    int pipes[2][2]; // standard output and error; [0] is the read end
    for (int i = 0; i < 2; ++i) {
        if (makePipe(pipes[i]))
            continue;
        m_errorString = QLatin1String("pipe: ") + qt_error_string(errno);
        while (--i >= 0)
            closePipe(pipes[i]);
        return false;
    }
    const QByteArray workingDir = QFile::encodeName(m_workingDir);
    pid_t pid = 0;
    // Standard input is /dev/null: a tool that reads it ends there instead
    // of waiting out its time limit.
    const int result = spawn(&pid, argv.data(), m_env.isEmpty() ? environ : envp.data(),
                             workingDir, {-1, pipes[0][1], pipes[1][1]});
    ::close(pipes[0][1]);
    ::close(pipes[1][1]);
    if (result != 0) {
        ::close(pipes[0][0]);
        ::close(pipes[1][0]);
        const int dirError = workingDir.isEmpty() ? 0 : workingDirError(workingDir);
        // QProcess names the call it would have made.
        const QLatin1String exec = m_env.isEmpty() ? QLatin1String("execvp: ")
                                                     : QLatin1String("execve: ");
        m_errorString = dirError ? QLatin1String("chdir: ") + qt_error_string(dirError)
                                 : exec + qt_error_string(result);
        return false;
    }
    m_pid = pid;
    m_reaped = false;
    m_stdoutFd = pipes[0][0];
    m_stderrFd = pipes[1][0];
    ::fcntl(m_stdoutFd, F_SETFL, O_NONBLOCK);
    ::fcntl(m_stderrFd, F_SETFL, O_NONBLOCK);
    m_pidFd = openPidFd(pid);
    return true;
}

QByteArray SpawnedProcess::droppedOutputNotice()
{
    return QByteArrayLiteral("\n[further output not kept: more than 16 MiB]\n");
}

// Reads what is there, but no more than a bound per call: a program (or a
// grandchild holding the pipe) that keeps it full would hold the caller here
// past its deadline. The channel closes at its end.
void SpawnedProcess::readChannel(int *fd, QByteArray *buffer)
{
    char chunk[16384];
    for (qint64 total = 0; *fd >= 0 && total < (1 << 20);) {
        const ssize_t n = ::read(*fd, chunk, sizeof chunk);
        if (n > 0) {
            total += n;
            const int room = maxKeptBytes - buffer->size();
            if (room >= 0) {
                buffer->append(chunk, int(qMin<ssize_t>(n, room)));
                // Said once: the buffer stays past the bound from here on.
                if (n > room)
                    buffer->append(droppedOutputNotice());
            }
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        closeFd(fd);
    }
}

// After the child's end, as QProcess does: what was written is kept, a
// grandchild holding the pipes open is not waited for.
void SpawnedProcess::drainChannels()
{
    readChannel(&m_stdoutFd, &m_stdout);
    readChannel(&m_stderrFd, &m_stderr);
    closeAll();
}

// waitpid on this child's pid alone, so no other child of the process is
// taken from its owner.
bool SpawnedProcess::reap(bool block)
{
    if (m_reaped)
        return true;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(pid_t(m_pid), &status, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0)
        return false;
    m_reaped = true;
    if (r < 0) { // already reaped by someone else: nothing is known
        m_exitStatus = QProcess::CrashExit;
        m_exitCode = -1;
        return true;
    }
    if (WIFSIGNALED(status)) {
        m_exitStatus = QProcess::CrashExit;
        m_exitCode = WTERMSIG(status);
    } else {
        m_exitStatus = QProcess::NormalExit;
        m_exitCode = WEXITSTATUS(status);
    }
    return true;
}

bool SpawnedProcess::waitForFinished(int msecs)
{
    if (m_pid <= 0)
        return false;
    const QDeadlineTimer deadline(msecs < 0 ? QDeadlineTimer::Forever
                                            : QDeadlineTimer(qint64(msecs)));
    int idleMs = 1;
    while (!m_reaped) {
        pollfd fds[3];
        nfds_t count = 0;
        for (int fd : {m_stdoutFd, m_stderrFd, m_pidFd}) {
            if (fd >= 0)
                fds[count++] = {fd, POLLIN, 0};
        }
        const qint64 remaining = deadline.remainingTime();
        int timeout = remaining < 0 ? -1 : int(qMin<qint64>(remaining, 1 << 30));
        // Without a pidfd the child's end shows only in waitpid: poll it.
        if (m_pidFd < 0) {
            timeout = timeout < 0 ? idleMs : qMin(timeout, idleMs);
            idleMs = qMin(idleMs * 2, 50);
        }
        const int ready = ::poll(fds, count, timeout);
        if (ready < 0 && errno != EINTR)
            break;
        readChannel(&m_stdoutFd, &m_stdout);
        readChannel(&m_stderrFd, &m_stderr);
        if (m_pidFd < 0 || (ready > 0 && (fds[count - 1].revents & (POLLIN | POLLHUP))))
            reap(false);
        if (!m_reaped && deadline.hasExpired())
            return false;
    }
    if (!m_reaped)
        reap(true);
    drainChannels();
    return true;
}

bool SpawnedProcess::waitForStarted(int) const
{
    return m_pid > 0;
}

void SpawnedProcess::kill()
{
    if (isRunning())
        ::kill(pid_t(m_pid), SIGKILL);
}

void SpawnedProcess::closeAll()
{
    closeFd(&m_stdoutFd);
    closeFd(&m_stderrFd);
    closeFd(&m_pidFd);
}

#else // Q_OS_UNIX

// Other hosts start their tools with QProcess; nothing starts here.
SpawnedProcess::~SpawnedProcess() = default;

bool SpawnedProcess::start(const QString &, const QStringList &)
{
    m_errorString = QStringLiteral("not supported on this host");
    return false;
}

bool SpawnedProcess::waitForStarted(int) const
{
    return false;
}

bool SpawnedProcess::waitForFinished(int)
{
    return false;
}

void SpawnedProcess::kill() {}

void SpawnedProcess::readChannel(int *, QByteArray *) {}

void SpawnedProcess::drainChannels() {}

bool SpawnedProcess::reap(bool)
{
    return false;
}

void SpawnedProcess::closeAll() {}

#endif // Q_OS_UNIX

QByteArrayList SpawnedProcess::environmentEntries(const QProcessEnvironment &env)
{
    QByteArrayList entries;
    const QStringList list = env.toStringList();
    entries.reserve(list.size());
    for (const QString &entry : list)
        entries.append(entry.toLocal8Bit());
    return entries;
}

QByteArray SpawnedProcess::readAllStandardOutput()
{
    QByteArray result;
    result.swap(m_stdout);
    return result;
}

QByteArray SpawnedProcess::readAllStandardError()
{
    QByteArray result;
    result.swap(m_stderr);
    return result;
}

} // namespace tarn

// The terminal helper of Utils::ConsoleProcess. Started inside a terminal
// emulator, it starts the program there, reports on it over a local socket
// and keeps the window open until the user presses Return:
//
//   orbelin_process_stub MODE SERVER WORKDIR ENVFILE PROMPT PROGRAM [ARG]...
//
// MODE is "run", "debug" or "suspend" (the last two leave the program stopped
// right after its start, for a debugger to attach). ENVFILE, when not empty,
// holds the program's whole environment as NUL-terminated strings followed by
// one more NUL. The lines sent, each ending in "\r\n", are "err:chdir N" or
// "err:exec N" (errno values), or "thread N" and "pid N" followed at the
// program's end by "exit N" or "crash N" (the signal). After "pid" the stub
// waits for one line from the application before it reaps the program, so
// that the id stays valid while the application checks it.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/ptrace.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t childPid = 0;

// The window was closed or the stub was told to end: the program goes too.
void forwardAndEnd(int sig)
{
    if (childPid > 0)
        kill(pid_t(childPid), sig);
    signal(sig, SIG_DFL);
    raise(sig);
}

int connectToServer(const char *path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (strlen(path) >= sizeof(address.sun_path)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    strcpy(address.sun_path, path);
    // Close-on-exec: the program must not keep the connection open.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

void sendLine(int fd, const char *what, long long number)
{
    char line[64];
    const int length = snprintf(line, sizeof(line), "%s %lld\r\n", what, number);
    for (int sent = 0; sent < length; ) {
        const ssize_t n = send(fd, line + sent, size_t(length - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // the application is gone; the program still runs
        sent += int(n);
    }
}

void waitForAnswer(int fd)
{
    char c = 0;
    while (recv(fd, &c, 1, 0) < 0 && errno == EINTR) {
    }
}

void waitForReturn(const char *prompt)
{
    fputs(prompt, stdout);
    fflush(stdout);
    int c;
    do {
        c = getchar();
    } while (c != EOF && c != '\n');
    if (c == EOF)
        putchar('\n');
}

int fail(int fd, const char *line, int error, const char *what, const char *prompt)
{
    sendLine(fd, line, error);
    fprintf(stderr, "%s: %s\n", what, strerror(error));
    waitForReturn(prompt);
    return 1;
}

bool readEnvironment(const char *fileName, std::vector<std::string> *env)
{
    FILE *file = fopen(fileName, "rb");
    if (!file)
        return false;
    std::string data;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), file)) > 0)
        data.append(buffer, n);
    const bool ok = !ferror(file);
    fclose(file);
    unlink(fileName); // it is of no use to anyone any more
    for (size_t pos = 0; pos < data.size(); ) {
        size_t end = data.find('\0', pos);
        if (end == std::string::npos)
            end = data.size();
        if (end == pos)
            break;
        env->push_back(data.substr(pos, end - pos));
        pos = end + 1;
    }
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 7) {
        fprintf(stderr, "Usage: %s MODE SERVER WORKDIR ENVFILE PROMPT PROGRAM [ARG]...\n"
                        "This helper is started by the IDE.\n", argv[0]);
        return 1;
    }
    const std::string mode = argv[1];
    const bool stopAtStart = mode == "debug" || mode == "suspend";
    const char *workingDir = argv[3];
    const char *envFile = argv[4];
    const char *prompt = argv[5];
    char **command = argv + 6;

    const int fd = connectToServer(argv[2]);
    if (fd < 0) {
        fprintf(stderr, "Cannot connect to %s: %s\n", argv[2], strerror(errno));
        waitForReturn(prompt);
        return 1;
    }

    std::vector<std::string> envStrings;
    std::vector<char *> envp;
    const bool ownEnvironment = *envFile != '\0';
    if (ownEnvironment) {
        if (!readEnvironment(envFile, &envStrings))
            return fail(fd, "err:exec", errno, envFile, prompt);
        for (std::string &entry : envStrings)
            envp.push_back(&entry[0]);
        envp.push_back(nullptr);
    }

    if (*workingDir && chdir(workingDir) != 0)
        return fail(fd, "err:chdir", errno, workingDir, prompt);

    int execPipe[2];
    if (pipe2(execPipe, O_CLOEXEC) != 0)
        return fail(fd, "err:exec", errno, command[0], prompt);

    // Ctrl-C in the window is meant for the program, not for the stub.
    signal(SIGINT, SIG_IGN);
    signal(SIGQUIT, SIG_IGN);
    signal(SIGTERM, forwardAndEnd);
    signal(SIGHUP, forwardAndEnd);

#ifdef __linux__
    const pid_t stubPid = getpid();
#endif
    const pid_t pid = fork();
    if (pid < 0)
        return fail(fd, "err:exec", errno, command[0], prompt);
    if (pid == 0) {
        close(execPipe[0]);
#ifdef __linux__
        // A program must not outlive its stub, however the stub ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != stubPid)
            _exit(127);
#endif
        for (const int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP})
            signal(sig, SIG_DFL);
        if (stopAtStart)
            ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        if (ownEnvironment)
            execvpe(command[0], command, envp.data());
        else
            execvp(command[0], command);
        const int error = errno;
        ssize_t written;
        do {
            written = write(execPipe[1], &error, sizeof(error));
        } while (written < 0 && errno == EINTR);
        _exit(127);
    }
    childPid = pid;
    close(execPipe[1]);
    int execError = 0;
    ssize_t got;
    do {
        got = read(execPipe[0], &execError, sizeof(execError));
    } while (got < 0 && errno == EINTR);
    close(execPipe[0]);
    if (got == ssize_t(sizeof(execError))) {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        childPid = 0;
        return fail(fd, "err:exec", execError, command[0], prompt);
    }

    if (stopAtStart) {
        // The program stops at its start for the tracer; leave it stopped.
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFSTOPPED(status))
            ptrace(PTRACE_DETACH, pid, nullptr, reinterpret_cast<void *>(long(SIGSTOP)));
    }

    sendLine(fd, "thread", pid); // a process's main thread has its id
    sendLine(fd, "pid", pid);
    waitForAnswer(fd);

    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    childPid = 0;
    if (WIFSIGNALED(status))
        sendLine(fd, "crash", WTERMSIG(status));
    else
        sendLine(fd, "exit", WEXITSTATUS(status));

    waitForReturn(prompt);
    close(fd);
    return 0;
}

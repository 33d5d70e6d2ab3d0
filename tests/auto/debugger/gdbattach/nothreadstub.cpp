// A terminal helper that reports no main thread: connects like the real one,
// starts the program without holding it back, sends "thread -1" and the
// program's id, and ends the program when the application lets go of it.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc < 7)
        return 1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    strncpy(address.sun_path, argv[2], sizeof(address.sun_path) - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0)
        return 1;
    const pid_t child = fork();
    if (child < 0)
        return 1;
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        execv(argv[6], argv + 6);
        _exit(127);
    }
    char lines[64];
    const int length = snprintf(lines, sizeof(lines), "thread -1\r\npid %d\r\n", int(child));
    send(fd, lines, size_t(length), MSG_NOSIGNAL);
    alarm(60); // never outlive a broken test
    char c;
    while (recv(fd, &c, 1, 0) > 0 || errno == EINTR) {
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return 0;
}

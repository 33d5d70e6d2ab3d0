// Connects like the terminal helper, sends the bytes of ORB_FAKE_STUB_LINES and
// then waits until the application closes the connection or ends it.

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc < 3)
        return 1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    strncpy(address.sun_path, argv[2], sizeof(address.sun_path) - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0)
        return 1;
    const char *lines = getenv("ORB_FAKE_STUB_LINES");
    if (lines && send(fd, lines, strlen(lines), MSG_NOSIGNAL) < 0)
        return 1;
    // ORB_FAKE_STUB_LATER is sent by a child once this process has ended.
    const char *later = getenv("ORB_FAKE_STUB_LATER");
    if (later && *later) {
        const pid_t self = getpid();
        const pid_t child = fork();
        if (child < 0)
            return 1;
        if (child == 0) {
            alarm(20);
            while (getppid() == self)
                usleep(10000);
            send(fd, later, strlen(later), MSG_NOSIGNAL);
            _exit(0);
        }
    }
    alarm(20); // never outlive a broken test
    char c;
    while (recv(fd, &c, 1, 0) > 0 || errno == EINTR) {
    }
    return 0;
}

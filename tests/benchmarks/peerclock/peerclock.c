/* Times a peer program started from a small process, as a shell would start
 * it, and counts the lines it writes to its standard output. A benchmark
 * that started the peer itself would lend it the cost of forking a large
 * process. Prints "<milliseconds> <lines> <exit code>".
 *
 *   bench-peerclock program [argument...]
 */

#define _GNU_SOURCE

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

static double nowMs(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

int main(int argc, char **argv)
{
    static char buffer[256 * 1024];
    int output[2];
    posix_spawn_file_actions_t actions;
    pid_t pid;
    long lines = 0;
    int status = 0;
    int spawnError;
    double start;
    double elapsed;

    if (argc < 2) {
        fprintf(stderr, "usage: %s program [argument...]\n", argv[0]);
        return 2;
    }
    if (pipe2(output, O_CLOEXEC) != 0) {
        perror("pipe2");
        return 2;
    }
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);

    start = nowMs();
    spawnError = posix_spawnp(&pid, argv[1], &actions, NULL, argv + 1, environ);
    if (spawnError != 0) {
        fprintf(stderr, "%s: %s\n", argv[1], strerror(spawnError));
        return 2;
    }
    close(output[1]);
    for (;;) {
        const ssize_t got = read(output[0], buffer, sizeof buffer);
        const char *p = buffer;
        const char *end = buffer + (got > 0 ? got : 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        while ((p = memchr(p, '\n', (size_t)(end - p))) != NULL) {
            ++lines;
            ++p;
        }
    }
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    elapsed = nowMs() - start;

    printf("%.3f %ld %d\n", elapsed, lines, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return 0;
}

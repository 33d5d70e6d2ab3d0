/*
 * Runs a test as its tracer. Qt Test starts no watchdog thread in a traced
 * process, and that thread is the one the thread sanitizer cannot follow:
 * Qt joins it through its own uninstrumented wait, so its end looks
 * unordered against the delete that follows. ctest's timeout still applies.
 *
 * Usage: vortane-tsan-tracer PROGRAM [ARGUMENT]...
 * Exits as the program did; a program ended by a signal is ended the same way.
 */
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s PROGRAM [ARGUMENT]...\n", argv[0]);
        return 2;
    }
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        perror("fork");
        return 2;
    }
    if (child == 0) {
        /* A tracer killed by ctest takes its test along. */
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(2);
        if (ptrace(PTRACE_TRACEME, 0, NULL, NULL) != 0) {
            perror("ptrace");
            _exit(2);
        }
        execv(argv[1], argv + 1);
        fprintf(stderr, "%s: cannot run %s: %s\n", argv[0], argv[1], strerror(errno));
        _exit(127);
    }

    int execStopSeen = 0;
    for (;;) {
        int status = 0;
        if (waitpid(child, &status, 0) < 0) {
            if (errno == EINTR)
                continue;
            perror("waitpid");
            return 2;
        }
        if (WIFEXITED(status))
            return WEXITSTATUS(status);
        if (WIFSIGNALED(status)) {
            signal(WTERMSIG(status), SIG_DFL);
            raise(WTERMSIG(status));
            return 128 + WTERMSIG(status);
        }
        if (!WIFSTOPPED(status))
            continue;
        /* Every signal meant for the program stops it first: pass it on,
           except the trap that ends the exec. */
        int signalToDeliver = WSTOPSIG(status);
        if (signalToDeliver == SIGTRAP && !execStopSeen) {
            execStopSeen = 1;
            signalToDeliver = 0;
        }
        ptrace(PTRACE_CONT, child, NULL, (void *)(long)signalToDeliver);
    }
}

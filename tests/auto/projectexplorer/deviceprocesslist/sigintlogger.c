/* Says "ready" once its handler is in place, then logs SIGINT and exits 0. */
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

static void onInterrupt(int sig)
{
    (void)sig;
    static const char line[] = "SIGINT\n";
    write(STDOUT_FILENO, line, sizeof(line) - 1);
    _exit(0);
}

int main(void)
{
    signal(SIGINT, onInterrupt);
    fputs("ready\n", stdout);
    fflush(stdout);
    sleep(60);
    return 1;
}

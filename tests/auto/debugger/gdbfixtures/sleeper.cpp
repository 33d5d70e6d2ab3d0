// Runs until it is killed, so a test can interrupt it.
#include <cstdio>
#include <unistd.h>

int main()
{
    std::puts("sleeping");
    std::fflush(stdout);
    for (;;)
        usleep(100 * 1000); // line 10
}

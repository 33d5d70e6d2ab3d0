// Runs until it is killed, so a test can interrupt it or attach to it.
#include <cstdio>
#include <unistd.h>
volatile long counter = 0; // rounds slept, for a debugger to read
int main()
{
    std::puts("sleeping");
    std::fflush(stdout);
    for (;; ++counter)
        usleep(100 * 1000); // line 10
}

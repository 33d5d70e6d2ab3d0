// Dies of a segmentation fault in `crash`.
#include <cstdio>

static volatile int *nowhere = nullptr;

void crash()
{
    *nowhere = 1; // line 8
}

int main()
{
    std::puts("about to crash");
    std::fflush(stdout);
    crash();
    return 0;
}

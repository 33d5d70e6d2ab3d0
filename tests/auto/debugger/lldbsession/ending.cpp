// Ends as its argument says: with that exit code, "crash" by a segmentation
// fault, "wait" not at all. The line it writes first is not flushed: only a
// program writing to a terminal has it out before a crash. Keep the line
// numbers of the marked lines: tests name them.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

static volatile int *nowhere = nullptr;

int main(int argc, char *argv[])
{
    const char *how = argc > 1 ? argv[1] : "0"; // line 14, main's first
    std::printf("ending by %s\n", how);
    if (!std::strcmp(how, "crash"))
        *nowhere = 1; // line 17
    while (!std::strcmp(how, "wait"))
        sleep(1);
    return std::atoi(how);
}

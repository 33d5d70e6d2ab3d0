// A worker thread passes one line while main waits for it; then both run
// until the program is killed, main writing a line each round.
#include <atomic>
#include <cstdio>
#include <thread>
#include <unistd.h>

std::atomic<bool> passed{false};

void work()
{
    passed = true; // line 12: the worker's stop
    for (;;)
        usleep(100 * 1000);
}

int main()
{
    std::thread worker(work);
    while (!passed.load())
        usleep(1000);
    for (int round = 0;; ++round) {
        std::printf("main round %d\n", round);
        std::fflush(stdout);
        usleep(100 * 1000);
    }
}

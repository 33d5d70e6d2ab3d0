// Three named threads that all wait at one place while main stops, for the
// thread list ("worker-1" to "worker-3").
#include <pthread.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

std::atomic<int> ready{0};
std::atomic<bool> release{false};

void work(int n)
{
    const std::string name = "worker-" + std::to_string(n);
    pthread_setname_np(pthread_self(), name.c_str());
    ++ready;
    while (!release.load())
        std::this_thread::yield();
}

int main()
{
    std::vector<std::thread> threads;
    for (int i = 1; i <= 3; ++i)
        threads.emplace_back(work, i);
    while (ready.load() < 3)
        std::this_thread::yield();
    release = true; // line 29: all three are named
    for (std::thread &thread : threads)
        thread.join();
    return 0;
}

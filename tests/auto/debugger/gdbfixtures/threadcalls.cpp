// A worker thread that counts in a sleeping loop while main stops, and a
// member function for expression evaluators to call. `area` waits a little
// for the worker to count: a call that lets the other threads run shows in
// `counter`. Keep the marked line numbers stable: tests name them.
#include <atomic>
#include <thread>
#include <unistd.h>

volatile long counter = 0; // the worker's rounds
volatile int areaCalls = 0; // calls of Rect::area
std::atomic<bool> started{false};

struct Rect
{
    int width;
    int height;

    int area() const
    {
        ++areaCalls; // line 20
        const long before = counter;
        for (int i = 0; i < 300 && counter == before; ++i)
            usleep(1000);
        return width * height;
    }
};

void worker()
{
    // Main waits until the worker has passed line 32 once.
    for (;;) {
        ++counter; // line 32
        started = true;
        usleep(1000);
    }
}

int stop(const Rect &rect)
{
    return rect.width; // line 40
}

int main()
{
    std::thread thread(worker);
    while (!started.load())
        std::this_thread::yield();
    Rect rect{3, 4};
    stop(rect); // line 49
    stop(rect);
    thread.detach();
    return rect.area() == 12 ? 0 : 1;
}

/*
 * Starts the other calls first and then does its own share; a count of 3 starts two threads.
 */
#include "runsidebyside.h"

#include <future>
#include <vector>

namespace Utils {

void runSideBySide(int count, const std::function<void(int)> &work)
{
    std::vector<std::future<void>> others;
    if (count > 1)
        others.reserve(count - 1);
    for (int i = 1; i < count; ++i)
        others.push_back(std::async(std::launch::async, work, i));
    if (count > 0)
        work(0);
    // get() also rethrows what a call threw.
    for (std::future<void> &other : others)
        other.get();
}

} // namespace Utils

// Two threads running the same function, for thread-specific breakpoints.
#include <thread>

int work(int n)
{
    int sum = 0;
    for (int i = 0; i < n; ++i)
        sum += i; // line 8
    return sum;
}

int main()
{
    int a = 0;
    int b = 0;
    std::thread first([&a] { a = work(1000); });
    std::thread second([&b] { b = work(2000); });
    first.join();
    second.join();
    return a + b > 0 ? 0 : 1; // line 20
}

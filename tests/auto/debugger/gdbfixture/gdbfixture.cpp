// A small program for the tests that drive a real debugger. `f` has two
// overloads, so a breakpoint on it has two locations; the loop in main gives
// lines to step over.
#include <cstdio>

int f(int x)
{
    int twice = x * 2;
    return twice;
}

double f(double x)
{
    return x / 2;
}

int main()
{
    int sum = 0;
    for (int i = 0; i < 3; ++i)
        sum += f(i);
    sum += int(f(4.0));
    std::printf("sum %d\n", sum);
    return sum == 8 ? 0 : 1;
}

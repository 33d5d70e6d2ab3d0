// The gdb engine tests step through this one. Keep the line numbers of
// `square`, `sum` and the marked lines stable: tests name them.
#include <cstdlib>

int square(int x)
{
    int result = x * x; // line 7
    return result;
}

int sum(int n)
{
    int total = 0; // line 13
    for (int i = 0; i < n; ++i)
        total += square(i);
    return total;
}

int main(int argc, char *argv[])
{
    int value = sum(3); // line 21
    value += sum(2);
    // The exit code is the first argument, when there is one.
    if (argc > 1)
        return std::atoi(argv[1]);
    return value == 6 ? 0 : 1; // line 26
}

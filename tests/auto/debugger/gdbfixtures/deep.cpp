// A recursion 30 calls deep below main, for the stack, memory, register and
// disassembly tests; `recurse(0)` stops at the marked line. With an argument
// N it recurses N levels instead (the full-stack benchmark uses 100000).
#include <cstdlib>

volatile int counter = 0;

int recurse(int depth)
{
    ++counter;
    if (depth == 0)
        return counter; // line 12: the deepest frame
    return recurse(depth - 1) + 1;
}

int main(int argc, char **argv)
{
    const int depth = argc > 1 ? std::atoi(argv[1]) : 30;
    counter = 0x11;
    const int result = recurse(depth);
    return result > 0 ? 0 : 1; // line 21
}

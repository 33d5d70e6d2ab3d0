// Steps over these lines for ever: the benchmark's program. Keep the loop's
// lines free of calls, so each step over is one line of this file.
int main()
{
    volatile int value = 0;
    for (;;) {
        value = value + 1; // line 7
        value = value * 3; // line 8
        value = value % 1000; // line 9
    }
}

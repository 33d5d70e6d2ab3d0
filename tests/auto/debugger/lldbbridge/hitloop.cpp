// Passes one line over and over until it is killed, so that a breakpoint
// there is hit while the debugger changes another one. Keep the
// marked line numbers stable: tests name them.

volatile long hits = 0; // passes of line 13, for a debugger to read
int never()
{
    return int(hits); // line 8, never run
}
int main()
{
    for (;;)
        ++hits; // line 13
}

// kinds: FlipLogicalOperands InverseLogicalComparison RewriteLogicalAnd
int order(int a, int b, int c)
{
    int n = 0;
    // Each test adds its own power of two: order(0, 0, 0) gives 14.
    if (a < b)
        ++n;
    if (b >= c)
        n += 2;
    if (a == c || b != c)
        n += 4;
    if (!a && !b)
        n += 8;
    return n;
}

bool inRange(unsigned value, unsigned low, unsigned high)
{
    // Half-open: high is outside.
    return low <= value && value < high;
}

// kinds: MoveDeclarationOutOfIf MoveDeclarationOutOfWhile
// Move Declaration out of Condition once moved a name into a block that
// declared it again, after or before, or whose head declared it, and made
// a later use of an outer object read the moved one.
int *next(int *p)
{
    return p && *p ? p + 1 : nullptr;
}

int count(int *p, int n)
{
    if (int *q = next(p))
        n += *q;
    int *q = p;
    while (int *r = next(q))
        q = r;
    int total = n;
    if (int total = *p)
        n += total;
    for (int i = 0; i < n; ++i) {
        if (int i = *p)
            return i;
    }
    {
        if (int n = *q)
            total += n;
        total += n;
    }
    if (int c = *p)
        total += c;
    return total;
}

int main()
{
    int values[] = {1, 2, 0};
    return count(values, 2) > 0 ? 0 : 1;
}

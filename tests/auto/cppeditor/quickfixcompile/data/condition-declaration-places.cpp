// kinds: MoveDeclarationOutOfIf MoveDeclarationOutOfWhile
// Move Declaration out of Condition once wrote "else int *p = q; if (p)"
// and put the declaration before a loop's body or beside a case label.
int *next(int *p)
{
    return p && *p ? p + 1 : nullptr;
}

int walk(int *start, int kind)
{
    int sum = 0;
    if (kind == 0)
        sum = 1;
    else if (int *p = next(start))
        sum = *p;
    for (int i = 0; i < 2; ++i)
        if (int *q = next(start))
            sum += *q;
    switch (kind) {
    case 1:
        while (int *r = next(start))
            start = r;
        break;
    case 2:
        break;
    }
    if (int *s = next(start))
        sum += *s;
    while (int *t = next(start))
        start = t;
    return sum;
}

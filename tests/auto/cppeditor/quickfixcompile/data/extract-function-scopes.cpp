// kinds: ExtractFunction
// Extract Function once cut a statement out of a macro use the code model
// could not expand, called a new non-static member from a static one, left
// out the outer class of a nested one, passed static and constexpr locals
// as parameters, used types the body declares before it, and took a
// shadowed name's declaration for the outer variable.
#define ENSURE(cond, action) if (cond) {} else { check(#cond); action; } do {} while (0)

void check(const char *what);

int guarded(int format, int size)
{
    ENSURE(size > 0, return 0);
    ENSURE(format < 4, return 0);
    size += format;
    ENSURE(size < 9, return 0);
    return size;
}

int twice(int n);

class Counter
{
public:
    static int bump(int n);
    int inlined(int n)
    {
        int total = n;
        total += twice(n);
        return total;
    }

    class Inner
    {
    public:
        int step(int n);
    };
};

int Counter::bump(int n)
{
    int total = n;
    total += twice(n);
    return total;
}

int Counter::Inner::step(int n)
{
    int total = n;
    total += twice(n);
    return total;
}

int counted(int n)
{
    static int calls = 0;
    calls += n;
    return calls;
}

int constants(int n)
{
    constexpr int limit = 4;
    n += limit;
    return n;
}

int local(int n)
{
    struct Pair { int a; int b; };
    Pair pair{n, n};
    pair.a += twice(n);
    return pair.a + pair.b;
}

int aliased(int n)
{
    using Value = long;
    Value v = n;
    v += twice(n);
    return int(v);
}

int shadowed(int n)
{
    int value = n;
    {
        const char *value = "x";
        twice(*value);
    }
    twice(value);
    return n;
}

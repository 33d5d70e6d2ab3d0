// kinds: ExtractFunction
// Extract Function once returned objects whose class forbids copies through
// a base, and passed an array parameter as a pointer to one element.
struct NoCopy
{
    NoCopy() = default;
    NoCopy(const NoCopy &) = delete;
};

struct Derived : NoCopy
{
    int total = 0;
};

int count(const char *text);

int derived()
{
    Derived d;
    d.total = 1;
    return d.total;
}

int run(int argc, char *argv[])
{
    int n = count(argv[0]);
    argc += n;
    return count(argv[argc - 1]);
}

// kinds: ExtractFunction
// Extract Function once took statements from a macro's arguments, from a
// lambda (losing its captures), values declared "auto" as parameter or
// return type, and objects by value, copies that the class forbids.
#define CHECK(cond, action) do { if (!(cond)) { action; } } while (0)

int twice(int n);

int run(int n)
{
    int total = 0;
    CHECK(n > 0, total = 1);
    auto add = [&total](int v) {
        total += twice(v);
        total += 1;
    };
    add(n);
    auto made = twice(n);
    total += 2;
    return total + made;
}

struct Tally
{
    Tally() = default;
    Tally(const Tally &) = delete;
    void add(int n) { total += n; }
    int total = 0;
};

int tally(Tally t)
{
    t.add(1);
    t.add(2);
    return t.total;
}

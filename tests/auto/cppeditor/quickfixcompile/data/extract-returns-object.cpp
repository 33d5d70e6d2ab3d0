// kinds: ExtractFunction
// Extract Function once returned a declared object by value, which needs a
// copy the class forbids.
struct Tally
{
    Tally() = default;
    Tally(const Tally &) = delete;
    void add(int n) { total += n; }
    int total = 0;
};

int tally()
{
    Tally t;
    t.add(1);
    return t.total;
}

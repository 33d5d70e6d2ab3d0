// kinds: ExtractLiteralAsParameter
// Extract Constant as Function Parameter once replaced the literal that
// initializes a const local, which a template argument or a case label
// needs as a constant; Extract Function passed or returned such a local,
// and moved one away from its use in a template argument.
template <int n>
struct Fixed
{
    int values[n];
};

int sized(int k)
{
    const int size = 4;
    Fixed<size> fixed{};
    fixed.values[0] = k;
    return 4 + fixed.values[0];
}

int labelled(int k)
{
    const int first = 2;
    switch (k) {
    case first:
        return 2;
    default:
        return k;
    }
}

// kinds: ExtractLiteralAsParameter
// Extract Constant as Function Parameter once changed functions whose
// parameters are fixed elsewhere: one whose pointer is taken, main, one
// that would clash with its overload, and a definition whose declaration
// stands earlier in the file, which kept its old parameters.
int scaled(int n);

int use()
{
    return scaled(1);
}

int scaled(int n)
{
    return n * 3;
}

int offset(int n)
{
    return n + 5;
}

int (*pick)(int) = offset;

int level(int a)
{
    return a;
}

int level()
{
    return 4;
}

template <typename T>
T half(T value)
{
    return value / 2;
}

int main()
{
    return half(use() + level()) + pick(0) - 9;
}

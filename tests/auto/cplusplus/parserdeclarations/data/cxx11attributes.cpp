// cxx11
struct type_info;
// Placed after the name, the attribute applies to the parameter ti, not to its type.
void f(const type_info &ti [[gnu::unused]], int n);
int a[2] [[deprecated]], b;
[[nodiscard]] int g(int [[maybe_unused]] *p);
int h [[maybe_unused, gnu::aligned(8)]] = 1;

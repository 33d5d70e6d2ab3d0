// unit cxx11
void f()
{
    x < g(a >> b);
    a < b >> c;
    f<(a >> b)>(x);
    f<g(a >> b)>(x);
    // Here >> closes two lists; inside the parentheses above it shifts.
    A<B<C>> y;
    x = static_cast<A<B>>(y);
    a < b < c >> d;
    x = a < b < c >> d;
    f(a < b < c >> 2);
}
template <typename T, bool = is_integral_v<T>> struct S;

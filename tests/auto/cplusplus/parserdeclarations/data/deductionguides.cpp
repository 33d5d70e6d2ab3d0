// cxx11 cxx17
template<auto N> struct S;
template<auto... Ns> struct T;
template<class T> struct P { P(T); template<class U> P(U, T); };
template<class T> P(T) -> P<T>;
// For an `int *` argument T is int, giving P<int>; the default lets one argument suffice.
template<class T> explicit P(T *, int = 0) -> P<T>;
template<class T, class U> P(U, T) -> ns::Q<T>;
struct O {
    template<class T> struct I { I(T); };
    template<class T> I(T) -> I<T>;
};

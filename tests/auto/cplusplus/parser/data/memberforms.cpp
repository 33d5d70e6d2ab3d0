// unit cxx11 cxx17
template<class T> struct A<T> final : B { void after(); };
struct N::C final { };
template<class T, class D> class P<T[], D> {
    template<class E = D> constexpr P(nullptr_t) noexcept : m() { }
    void after();
};
// The pack expands twice, in the base list and in the using declaration.
template<class... B> struct O : B... { using B::f...; void after(); };

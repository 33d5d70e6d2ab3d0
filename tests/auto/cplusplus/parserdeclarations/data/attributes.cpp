// cxx11
alignas(double) char a;
alignas(8) char b;
// The pack expands to one alignas per type and the strictest wins; an empty pack has no effect.
template <class... T> struct S { alignas(T...) char c; };

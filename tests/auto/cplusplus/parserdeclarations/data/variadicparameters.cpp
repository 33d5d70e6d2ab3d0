// cxx11
template<unsigned long...> struct IndexTuple;
template<int...> struct IndexesList { using Type = IndexesList; };
template<class R, class C, class... A> struct Traits<R (C::*)(A... ...) const &> {};
// The first three dots expand A, the last three stand for C variable arguments.
template<class R, class... A, class... B> struct Check<R (*)(A......), B...> {};
void g(int, ...);
void h(int...);

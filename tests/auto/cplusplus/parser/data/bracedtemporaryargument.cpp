// unit cxx11
using A = E<B<C>{}, D>;
using F = E<B<C<int>>{}>;
// The second < compares; the > after den closes C's list.
template<typename R> struct L : C<bool, R::num < R::den> {};

// unit cxx11
template<typename T, X<T> = 0> void f();
template<X<int> N> struct S;
template<typename T, __enable_if_t<is_x<T>::value, bool> = true> void g();
// The three > close B, A and the parameter list in turn.
template<typename T = A<B<T>>> struct U;
template<typename T, typename = enable_if_t<is_x<T>::value>> void h();
A<B<>> a;
// The && belongs to the type argument tuple<U...> && and is no operator.
template<typename... U, bool V = !use<tuple<U...> &&>(), X<V, U...> = true> struct W;
template<typename T, X<T> const &R, X<T>... N> struct Z;
template<typename R> struct L<R, true> : C<bool, R::num < R::den> {};

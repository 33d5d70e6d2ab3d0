// unit cxx11
template<typename T, X<T> = 0> void f();
template<X<int> N> struct S;
template<typename T, __enable_if_t<is_x<T>::value, bool> = true> void g();
template<typename T = A<B<T>>> struct U;
template<typename T, typename = enable_if_t<is_x<T>::value>> void h();
A<B<>> a;

// unit cxx11 cxx14
decltype(auto) f();
decltype(auto) x = f();
decltype(x) y;

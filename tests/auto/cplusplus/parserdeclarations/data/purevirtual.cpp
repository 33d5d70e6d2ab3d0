// A pure specifier read with C++11 off, as no leading comment enables it.
struct V { virtual void h() = 0; };

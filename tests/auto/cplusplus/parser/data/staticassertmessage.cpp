// unit cxx11 cxx17
static_assert(sizeof(int) == 4);
struct S { static_assert(true, "kept"); static_assert(false); };
void f() { static_assert(1); }

// cxx11
int a = 1, b{2}, c(3);
// The braces after a are its initializer; the last pair is the constructor body.
X::X() : a{1}, b(2) {}
struct P { int m = 4; int n{5}; };
void f(int x = 1);
class __attribute__((visibility("default"))) W { };

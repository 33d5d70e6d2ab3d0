// bodies
struct S { int a; S() try : a(1) {} catch (...) {} };
// The initializers follow try so that the handlers also cover exceptions they throw.
S::S() try : a(1), b(2) {} catch (...) {}
void f() try : a(1)

// bodies
void f() try { int g() {} } catch (...) {}
// The same nested definition as in f, without a try block.
void h() { int g() {} }

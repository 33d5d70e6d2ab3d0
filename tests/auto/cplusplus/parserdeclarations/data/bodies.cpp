// bodies
void f() { int x; }
// Defining g inside the class makes it implicitly inline.
struct S { void g() { } };

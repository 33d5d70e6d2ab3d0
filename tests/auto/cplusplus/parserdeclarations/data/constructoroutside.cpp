// Places initializers between parameters and body; members initialize in declaration order,
// whatever the list order.
X::X() : a(1), b(2) {}
foo(int a) : x(a) {}

// With no semicolon after the brace, the struct definition becomes the type specifier of f.
struct S {} f() {}

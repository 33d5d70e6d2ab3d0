// Declarators mixing parentheses, attributes and asm labels; `x(a)` declares a function only if a
// is a type.
T x(a);
T y(1);
struct C { T x(a); };
int (*fp)(int);
void g(T __attribute__((unused)) (*fp)(int));
int * __attribute__((aligned(16), packed)) const p;
int n asm("n_label");
int (__attribute__((unused)) (*fp))(int);

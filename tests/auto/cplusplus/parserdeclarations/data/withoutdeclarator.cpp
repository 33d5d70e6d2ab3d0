// Declarations whose declarator is absent, surplus or preceded by unusual specifiers; size names
// unsigned long.
friend class A;
enum E { a };
int;
int x y;
typedef unsigned long int size;
T unsigned u;

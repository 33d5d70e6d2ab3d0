// Parameter lists, array bounds and an exception specification; the comma before an ellipsis is
// optional.
void f(int, ...);
void f(int ...);
void f();
void f(int a = 1, char = 2);
int a[3][], *b[2];
void h() throw(A, B);

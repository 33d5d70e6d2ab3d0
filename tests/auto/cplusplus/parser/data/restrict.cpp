// unit
void f(int *__restrict p);
// The other spelling, on a variable instead of a parameter.
char *__restrict__ q;

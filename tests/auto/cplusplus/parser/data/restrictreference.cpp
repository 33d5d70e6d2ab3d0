// unit cxx11
void f(const char *& __restrict s, T && __restrict__ t);
int & __restrict r = i;

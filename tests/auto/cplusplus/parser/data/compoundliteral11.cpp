// unit cxx11
void f()
{
    p = (struct P){1, 2};
    q = (P){3};
    r = (a)[0];
}

// unit c99
void f()
{
    p = (struct P){.x = 1, [2] = 3, 4};
    q = (P){.a = {1, 2}};
}

// unit
void f()
{
    p = (struct P){1, 2};
    q = (P){1, 2};
    r = (int){3};
    // Without a brace after it, (a) is an operand, not a type.
    s = (a)[0];
    t = (T) x;
}

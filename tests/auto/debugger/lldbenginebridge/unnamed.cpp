// A function whose first parameter has no name, as callbacks often have.
int second(int, int b)
{
    return b; // line 4
}

int main()
{
    return second(1, 2) == 2 ? 0 : 1;
}

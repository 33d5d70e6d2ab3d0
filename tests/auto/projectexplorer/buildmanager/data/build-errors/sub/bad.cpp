// Gives the compiler an unused variable and an undeclared name.
int good()
{
    int unused;
    return 0;
}

int bad()
{
    return undefinedThing;
}

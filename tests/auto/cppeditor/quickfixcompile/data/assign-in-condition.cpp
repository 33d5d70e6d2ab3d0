// kinds: AssignToLocalVariable
// Assign to Local Variable once put a second declaration into the
// condition's initializer: "if (int *p = int *localFind = find(n))".
int *find(int n);

int lookup(int n)
{
    find(n);
    if (int *p = find(n))
        return *p;
    while (int *q = find(n - 1))
        return *q;
    return n > 0 ? *find(n) : 0;
}

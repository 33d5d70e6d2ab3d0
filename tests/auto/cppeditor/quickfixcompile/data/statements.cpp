// kinds: SplitIfStatement AddBracesToIf SplitSimpleDeclaration ReformatPointerDeclaration OptimizeForLoop CompleteSwitchCaseStatement
enum Colour { Red, Green, Blue };

// Green and Blue have no case and fall out of the switch to the final 0.
int name(Colour colour)
{
    switch (colour) {
    case Red:
        return 1;
    }
    return 0;
}

// Values {1, 2} with only a true give 3 + 3 + 1 + 1 = 8.
int sum(const int* values, int count, bool a, bool b)
{
    int total = 0, last = 0;
    char *cursor = nullptr, *end = nullptr;
    const int* first = values;
    for (int i = 0; i < count; i++)
        total += values[i];
    if (a && b)
        total += 1;
    if (a || b)
        last = total;
    return total + last + (cursor == end) + (first == values);
}

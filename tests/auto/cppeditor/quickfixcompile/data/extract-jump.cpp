// kinds: ExtractFunction
// Extract Function once took a break or continue away from its loop, and
// case labels away from their switch; Extract Constant as Function
// Parameter put its parameter into the case labels of the same value.
int next(int i);

int walk(int limit)
{
    int sum = 0;
    for (int i = 0; i < limit; ++i) {
        sum += next(i);
        if (sum > 100)
            break;
        if (sum % 2)
            continue;
        sum += 1;
    }
    return sum;
}

int pick(int kind)
{
    int result = 0;
    switch (kind) {
    case 0:
        result = 1;
        break;
    case 1:
        result = 2;
        break;
    default:
        result = 3;
    }
    return result;
}

/*
 * Golden text for control flow in four-column steps: case labels share the column of their switch,
 * while preprocessor directives and the done label stay at column 0.
 */
#include <vector>
#define SQUARE(x) \
    ((x) * (x))

int compute(int a, int b)
{
    int sum = 0;
    for (int i = 0; i < a; ++i) {
        if (i % 2)
            sum += i;
        else if (i % 3)
            sum -= i;
        else
            continue;
    }
    if (a) b++; 
    while (b > 0)
        --b;
    do {
        sum++;
    } while (sum < 10);
    switch (a) {
    case 1:
        sum = 2;
        break;
    case 2: {
        sum = 3;
        break;
    }
    default:
        return sum;
    }
#ifdef DEBUG
    sum = 0;
#else
    sum = 1;
#endif
done:
    return sum;
}

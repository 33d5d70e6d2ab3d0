/*
 * Prints one value from each library to prove they were linked.
 */
#include <stdio.h>
#include "shared.h"
#include "s.h"
int a_value(void);
int main(void)
{
    printf("a=%d shared=%d set=%d\n", a_value(), shared_value(), s_value());
    return 0;
}

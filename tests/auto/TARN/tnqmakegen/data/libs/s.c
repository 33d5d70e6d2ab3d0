/*
 * Supplies the constant 5 that main.c prints as set.
 */
#include "s.h"
int s_value(void) { return 5; }

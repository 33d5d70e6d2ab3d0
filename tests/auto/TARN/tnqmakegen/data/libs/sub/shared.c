/*
 * Returns 7 by way of sqrt, which uses the math library.
 */
#include <math.h>
#include "shared.h"
int shared_value(void) { return (int)sqrt(49.0); }

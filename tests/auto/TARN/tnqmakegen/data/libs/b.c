/* Gives a_value() in a.c the factor 2. */
int b_value(void) { return 2; }

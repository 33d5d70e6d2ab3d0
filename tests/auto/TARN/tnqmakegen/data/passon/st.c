/* Defines the single function st, which returns 1. */
int st(void) { return 1; }

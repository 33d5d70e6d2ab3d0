/* Defines the single function p, which returns 1. */
int p(void) { return 1; }

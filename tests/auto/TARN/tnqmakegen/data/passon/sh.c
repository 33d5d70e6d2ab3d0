/* Defines the single function sh, which returns 1. */
int sh(void) { return 1; }

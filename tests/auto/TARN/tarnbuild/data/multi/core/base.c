/* Supplies the 40 that core.c raises to 42. */
int base_value(void) { return 40; }

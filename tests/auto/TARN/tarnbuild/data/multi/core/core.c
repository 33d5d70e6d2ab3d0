/* Adds 2 to base_value() from base.c, which gives 42. */
int base_value(void);
int core_value(void) { return base_value() + 2; }

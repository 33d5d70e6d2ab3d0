/* Multiplies b_value() by ANSWER, which the build has to define. */
int b_value(void);
int a_value(void) { return b_value() * ANSWER; }

/*
 * Prints "hello tarn" and "core 42" through greet.c and core.c.
 */
#include <stdio.h>
int core_value(void);
void greet(const char *who);
int main(void) { greet("tarn"); printf("core %d\n", core_value()); return 0; }

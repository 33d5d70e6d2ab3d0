/*
 * Prints the greeting; "tarn" gives "hello tarn" and a line feed.
 */
#include <stdio.h>
void greet(const char *who) { printf("hello %s\n", who); }

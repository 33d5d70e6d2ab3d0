/* Declares the function that main.c calls from sub/shared.c. */
int shared_value(void);

/* Lets main.c call s_value(), which s.c defines. */
int s_value(void);

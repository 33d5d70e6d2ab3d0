/* Gives the sources that include it VALUE, which is 0. */
#define VALUE 0

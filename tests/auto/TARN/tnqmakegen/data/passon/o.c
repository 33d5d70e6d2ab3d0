/* A minimal source with one external function, o. */
int o(void) { return 1; }

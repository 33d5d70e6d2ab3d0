/* Holds one static function, so it exports no symbol. */
static int dummy() { return 0; }

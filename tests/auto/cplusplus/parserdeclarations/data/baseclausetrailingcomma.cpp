// Ends the input right after the comma, where another base specifier would start.
class W : public B,

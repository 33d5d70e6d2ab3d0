// Uses destructor and operator function names as operands, the last one uncalled.
p->~X() + a.operator+(b) + operator()(c) + v.operator new[]

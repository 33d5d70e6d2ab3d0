// Compares twice: the operand after > rules out a template argument list.
x < y + 1 > z

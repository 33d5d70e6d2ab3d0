// Gives a 3 bits and b 4, then adds 8 unnamed bits that serve only as padding.
struct B { int a : 3, b : 4; int : 8; };

// Children behind a pointer and base class parts, for expanding in Locals.
struct Point { int x = 1; int y = 2; };
struct Holder { Point inner; };
struct Base { int b = 7; Point bp; };
struct Derived : Base { int d = 9; Point dp; };
struct Shape { virtual ~Shape() {} Point origin; int sides = 3; };
struct Circle : Shape { int radius = 5; };
int main()
{
    Derived derived;
    Circle circle;
    Shape *shape = &circle;
    Holder held;
    Holder *holder = &held;
    return derived.d + shape->sides + holder->inner.x; // line 15
}

// Gives the symbol check something to highlight or warn about: types, fields, virtual functions, a
// label, macro uses and wrong argument counts. It is parsed as test data, not built, so calls that
// can't compile belong to it.
#define TWICE(x) ((x) * 2)
#define DECLARE_HIDDEN struct Hidden { int h; }; Hidden hidden;

namespace Shapes {

enum Color { Red, Green };
typedef int Length;
DECLARE_HIDDEN

class Base
{
public:
    Base();
    virtual ~Base();
    virtual void draw(int times);
    void bar(int a, int b);
    void move(int dx);
    void move(int dx, int dy);
    void pick(int n);
    virtual void pick(double d);
    static int total;
    int count;
    Length width;
};

class Derived final : public Base
{
public:
    Derived() : Base(), extra(0) {}
    void draw(int times) override;
    void f() override;
    void g() final;
    int extra;
};

Base::Base() : count(0) {}

void Derived::draw(int times)
{
    int count = times;
    Color c = Red;
    this->count = count;
    Base::total = 1;
    // bar() takes two arguments: one is too few here, and three are too many in use().
    bar(1);
    move(1, 2);
    pick(1);
    Base::draw(TWICE(times));
again:
    if (--count > 0)
        goto again;
    switch (c) {
    default:
        break;
    }
}

template <typename T>
struct Box { T value; };

void use(Base &f, Box<Length> *box)
{
    f.bar(1);
    f.move(1);
    f.bar(1, 2, 3);
    box->value = 0;
}

struct Point { int x; int y; };
Point origin = { .x = 0, .y = 0 };

} // namespace Shapes

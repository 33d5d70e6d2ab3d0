// kinds: InsertVirtualMethods
// Insert Virtual Functions once ticked area() though Circle declares it;
// Convert to Hexadecimal once wrote the pure specifier as "= 0x0".
#include <string>

namespace geo {

class Shape
{
public:
    virtual ~Shape();
    virtual double area() const = 0;
    virtual int sides() const = 0;
    virtual std::string describe() const { return "shape"; }
    virtual const Shape &self() const = 0;
};

Shape::~Shape() {}

class Circle : public Shape
{
public:
    ~Circle() override;
    double area() const override { return 3.0; }
    const Shape &self() const override { return *this; }
};

Circle::~Circle() {}

} // namespace geo

double total(const geo::Circle &circle)
{
    return circle.area();
}

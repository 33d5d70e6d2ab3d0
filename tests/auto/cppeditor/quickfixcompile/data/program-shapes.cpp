// kinds: FlipLogicalOperands InverseLogicalComparison ConvertFromAndToPointer
// A console program the fixes must leave printing the same: classes with
// virtual functions, a container of pointers, macros around conditions.
#include <cstdio>
#include <memory>
#include <vector>

// The inner parentheses keep an argument with operators of lower precedence together.
#define CHECK(cond) ((cond) ? 1 : 0)
#define LIMIT 10

class Shape
{
public:
    // Virtual because classify's shapes are deleted through unique_ptr<Shape>.
    virtual ~Shape();
    virtual int area() const = 0;
    virtual const char *name() const { return "shape"; }
};

Shape::~Shape() = default;

class Square : public Shape
{
public:
    explicit Square(int side) : m_side(side) {}
    int area() const override { return m_side * m_side; }
    const char *name() const override { return "square"; }

private:
    int m_side;
};

// Does not override name(), so a Strip reports "shape".
class Strip : public Shape
{
public:
    Strip(int width, int height) : m_width(width), m_height(height) {}
    int area() const override { return m_width * m_height; }

private:
    int m_width;
    int m_height;
};

struct Tally
{
    int small = 0;
    int large = 0;
};

int classify(const std::vector<std::unique_ptr<Shape>> &shapes, Tally *tally)
{
    int total = 0;
    for (const auto &shape : shapes) {
        const int area = shape->area();
        // An area of 0 fails the second test and is counted as large.
        if (area < LIMIT && area != 0)
            ++tally->small;
        else
            ++tally->large;
        // Adds the area, plus 1 when it is at least 4: an area of 3 adds 3, one of 4 adds 5.
        total += CHECK(area >= 4) + area;
    }
    return total;
}

int main()
{
    std::vector<std::unique_ptr<Shape>> shapes;
    // The areas are 1, 3, 4, 6, 9, 9, 16 and 12, which sum to 60; six of them reach 4, so the
    // total is 66, with 6 small and 2 large.
    for (int i = 1; i <= 4; ++i) {
        shapes.push_back(std::make_unique<Square>(i));
        shapes.push_back(std::make_unique<Strip>(i, 3));
    }
    Tally tally;
    const int total = classify(shapes, &tally);
    Square unit(1);
    std::printf("%s %d\n", unit.name(), unit.area());
    // The last element is the 4 by 3 Strip, so this prints "shape 12".
    std::printf("%s %d\n", shapes.back()->name(), shapes.back()->area());
    std::printf("total %d small %d large %d\n", total, tally.small, tally.large);
    // With 66, 6 and 2 the condition in parentheses holds, and the exit code is 0.
    return !(total > 0 && tally.small >= tally.large) ? 1 : 0;
}

// Vocabulary types: optional, variant, string_view, smart pointers, tuples.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

namespace shapes {

class Shape
{
public:
    // Must be virtual: make() hands out a Square owned through a pointer to Shape, and deleting it
    // that way is undefined without this.
    virtual ~Shape() = default;
    virtual double area() const = 0;
    std::string name;
};

class Square : public Shape
{
public:
    explicit Square(double side) : m_side(side) {}
    double area() const override { return m_side * m_side; }
    double side() const { return m_side; }

private:
    double m_side;
};

std::unique_ptr<Shape> make(double side)
{
    return std::make_unique<Square>(side);
}

} // namespace shapes

// Reads the number at the start of the text, up to the first space. Empty text, or text that
// starts with anything but a digit, gives no value. For "42 rest" the loop makes 4, then 4 * 10 +
// 2 = 42.
std::optional<int> parse(std::string_view text)
{
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    int value = 0;
    // Without a space find() gives npos, and substr() then takes the whole text.
    for (char c : text.substr(0, text.find(' ')))
        value = value * 10 + (c - '0');
    return value;
}

using Value = std::variant<int, double, std::string>;

// Visitor for Value. std::visit needs a call for each alternative, so a type added to Value needs
// an overload that takes it here.
struct Describe
{
    std::string operator()(int v) const { return std::to_string(v); }
    std::string operator()(double v) const { return std::to_string(v); }
    std::string operator()(const std::string &v) const { return v; }
};

// Returns 134: 42 from value_or, 84 from the two further reads, then 4 + 4 for the length of
// "text".
int useOptional()
{
    std::optional<int> number = parse("42 rest");
    int sum = number.value_or(0);
    if (number.has_value())
        sum += *number + number.value();
    std::optional<std::string> label;
    label.emplace("text");
    sum += int(label->size()) + int(label.value().length());
    label.reset();
    return sum;
}

// Returns 10: index 1 for the double, 3 from cutting 3.5, then 3 + 3 for the length of "abc"
// through visit and get_if.
int useVariant()
{
    Value value = 3.5;
    int sum = int(value.index());
    if (std::holds_alternative<double>(value))
        sum += int(std::get<double>(value));
    value = std::string("abc");
    sum += int(std::visit(Describe{}, value).size());
    if (auto text = std::get_if<std::string>(&value))
        sum += int(text->size());
    return sum;
}

// Returns 21: 4 + 6 for area and name, 3 + 2 from the locked pointer, 4 through raw, 1 from the
// vector and 1 for the last use count.
int useSmartPointers()
{
    std::unique_ptr<shapes::Shape> shape = shapes::make(2.0);
    shape->name = "square";
    int sum = int(shape->area()) + int(shape->name.size());
    std::shared_ptr<shapes::Square> shared = std::make_shared<shapes::Square>(3.0);
    std::weak_ptr<shapes::Square> weak = shared;
    // While locked lives there are two owners, so use_count() is 2; after this statement it is 1
    // again.
    if (auto locked = weak.lock())
        sum += int(locked->side()) + int(locked.use_count());
    // Owns nothing and is valid only until shape.reset() below.
    shapes::Shape *raw = shape.get();
    sum += int(raw->area());
    shape.reset();
    std::vector<std::unique_ptr<shapes::Shape>> all;
    all.push_back(shapes::make(1.0));
    for (const auto &each : all)
        sum += int(each->area());
    return sum + int(shared.use_count());
}

// Returns 44: 11 from the pair and the triple, 2 + 3 for its first element and size, 6 from add, 6
// + 11 from the view, then 5 for what is left of it.
int useTuples()
{
    std::pair<int, std::string> pair{1, "one"};
    std::tuple<int, double, std::string> triple{2, 2.5, "two"};
    auto [count, ratio, word] = triple;
    int sum = pair.first + int(pair.second.size()) + count + int(ratio) + int(word.size());
    sum += std::get<0>(triple) + int(std::tuple_size<decltype(triple)>::value);
    std::function<int(int)> twice = [](int v) { return 2 * v; };
    // Captures sum by reference, so the call below changes the local sum although its result is
    // dropped.
    auto add = [&sum](int v) mutable { sum += v; return sum; };
    add(twice(3));
    std::string_view view = "hello world";
    sum += int(view.find("world")) + int(view.size());
    view.remove_prefix(6);
    return sum + int(view.length());
}

// The exit status is 134 + 10 + 21 + 44 = 209, so a non-zero status is the normal outcome.
int main()
{
    return useOptional() + useVariant() + useSmartPointers() + useTuples();
}

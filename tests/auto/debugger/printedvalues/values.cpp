// The variables tst_printedvalues compares with the debuggers' own printing,
// all alive at the line marked "stop". Compiled by the test with g++ -g -O0.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <array>
#include <deque>
#include <forward_list>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <stack>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

// The base part of Derived, so that a printed Derived has an inherited member beside its own.
struct Base
{
    int b = 1;
};

// Members out of alphabetical order.
struct Derived : Base
{
    // d is declared, and so laid out, before c: a printer following the declaration shows d then
    // c, one sorting by name c then d.
    int d = 2;
    int c = 3;
};

// Seen through a pointer to its base.
struct Shape
{
    // The virtual destructor makes Shape polymorphic, so the object carries the run-time type by
    // which a debugger can find the Square behind a Shape pointer.
    virtual ~Shape() = default;
    int sides = 0;
};

struct Square : Shape
{
    int width = 4;
};

int main()
{
    std::vector<int> vec{1, 2, 3};
    // Refers to vec itself, so both names show the same three elements.
    const std::vector<int> &cref = vec;
    std::map<std::string, int> ages{{"alice", 31}, {"bob", 42}};
    std::unordered_map<std::string, int> scores{{"carol", 7}};
    std::list<std::string> names{"dave", "erin"};
    std::string text = "hello";
    std::unique_ptr<int> unique(new int(5));
    std::shared_ptr<int> shared = std::make_shared<int>(6);
    // Shares ownership with shared, which makes the use count 2; weak below adds nothing to that
    // count and stays unexpired while either owner lives.
    std::shared_ptr<int> other = shared;
    std::weak_ptr<int> weak = shared;
    // Points at the element 2; growing vec after this could reallocate it and leave the iterator
    // dangling.
    std::vector<int>::iterator second = vec.begin() + 1;
    std::map<std::string, int>::iterator bob = ages.find("bob");
    int number = 9;
    int &ref = number;
    Derived derived;
    QString qstring = QStringLiteral("qt text");
    QByteArray qbytes("bytes");
    QList<int> qlist{4, 5};
    QVector<int> qvector{6, 7, 8};
    QMap<QString, int> qmap{{QStringLiteral("one"), 1}, {QStringLiteral("two"), 2}};
    QHash<QString, int> qhash{{QStringLiteral("three"), 3}};
    QStringList qstrings{QStringLiteral("x"), QStringLiteral("yz")};
    std::deque<int> queue{9, 10, 11};
    std::array<int, 3> array{{12, 13, 14}};
    std::optional<int> engaged = 17;
    std::optional<int> empty;
    std::variant<int, std::string> variant = std::string("v");
    std::tuple<int, double, std::string> tuple{1, 2.5, "t"};
    std::pair<int, std::string> pair{5, "five"};
    QVariant qvariant = 42;
    // Fills the underlying container with 15 and 16, so 16 is the top.
    std::stack<int> stack({15, 16});
    std::forward_list<int> forward{18, 19};
    Square square;
    Shape *shape = &square;
    // A variable declared below this line would not be constructed yet at the stop. The terms on
    // this line give 3 + 2 + 5 + 5 + 6 + 9 = 30.
    return int(cref.size() + names.size() + text.size()) + *unique + *other + ref // stop
           + derived.c + qstring.size() + qbytes.size() + qlist.size() + qvector.size()
           + qmap.size() + qhash.size() + qstrings.size() + *second + bob->second
           + int(weak.expired()) + int(scores.size()) + queue[0] + array[0] + *engaged
           + int(empty.has_value()) + int(variant.index()) + std::get<0>(tuple) + pair.first
           + qvariant.toInt() + int(stack.size()) + forward.front() + shape->sides;
}

// Locals of many kinds for the variable and breakpoint tests. Each `stopN`
// function is a place to stop; keep the marked line numbers stable.
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
struct Point
{
    int x;
    double y;
    const char *name;
};

int counter = 0; // a global the watchpoint tests change

void stop1() { ++counter; } // line 19

int scalars()
{
    int i = 42;
    unsigned u = 4000000000u;
    long long ll = -1234567890123LL;
    double d = 2.5;
    bool b = true;
    char c = 'x';
    char text[16];
    std::strcpy(text, "hello");
    int *pointer = &i;
    Point point{3, 1.5, "origin"};
    stop1(); // line 33
    return i + int(u % 7) + int(ll % 3) + int(d) + b + c + text[0] + *pointer + point.x;
}

int containers()
{
    std::string s = "Müller";
    std::vector<int> v{1, 2, 3, 4, 5};
    std::list<std::string> l{"a", "bb"};
    std::map<std::string, int> m{{"one", 1}, {"two", 2}};
    std::unique_ptr<Point> owned(new Point{7, 0.5, "owned"});
    std::shared_ptr<int> shared = std::make_shared<int>(9);
    std::vector<int> big(100000, 7);
    std::map<int, int> bigMap;
    for (int k = 0; k < 10000; ++k)
        bigMap[k] = k * k;
    stop1(); // line 49
    return int(s.size() + v.size() + l.size() + m.size()) + owned->x + *shared
           + big[5] + bigMap[3];
}
int views(const std::vector<int> &values); // below main, after the marked lines
int main(int argc, char *argv[])
{
    int total = scalars(); // line 56
    total += containers();
    for (int round = 0; round < 3; ++round)
        ++counter; // line 59
    total += views({1, 2, 3, 4, 5});
    return argc > 1 ? total % 7 : 0;
}

void stop2() {}

// References, shared ownership, keyed containers and iterators.
int views(const std::vector<int> &values)
{
    std::vector<int> copy = values;
    std::vector<int>::iterator third = copy.begin() + 2;
    std::shared_ptr<int> owner = std::make_shared<int>(31);
    std::weak_ptr<int> observer = owner;
    std::map<std::string, int> ages{{"alice", 31}, {"bob", 42}};
    std::map<std::string, int>::iterator bob = ages.find("bob");
    std::unordered_map<std::string, int> scores{{"alice", 31}};
    std::list<std::string> names{"ann", "ben"};
    std::list<std::string>::iterator ben = std::next(names.begin());
    int sum = 0;
    for (int value : values) {
        sum += value;
        if (value == 3)
            stop2(); // line 82
    }
    return sum + *third + *owner + bob->second + scores["alice"] + int(ben->size());
}

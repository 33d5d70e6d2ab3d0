// More kinds of values for the bridge's self-test than the shared locals
// program has. `stop` is where the self-test stops.
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

struct Base
{
    int id;
};

struct Derived : Base
{
    unsigned flag : 1;
    unsigned level : 3;
    double weight;
};

enum Colour { Red, Green = 5 };

int twice(int x) { return 2 * x; }

void stop() {}

void stopOptimized() { asm volatile(""); }

// Built optimised whatever the rest: after the call x lives nowhere.
__attribute__((noinline, optimize("O2"))) int optimized(int x)
{
    stopOptimized();
    return 1;
}

int main()
{
    std::set<int> numbers{3, 1, 2};
    std::unordered_map<std::string, int> ages{{"anna", 31}};
    std::vector<bool> bits{true, false, true, true};
    std::wstring wide = L"Grüße";
    std::multimap<int, std::string> names{{1, "a"}, {1, "b"}};
    Derived derived;
    derived.id = 4;
    derived.flag = 1;
    derived.level = 5;
    derived.weight = 0.25;
    Colour colour = Green;
    int *null = nullptr;
    int *dangling = reinterpret_cast<int *>(0x10);
    int (*function)(int) = twice;
    int target = 17;
    int &reference = target;
    stop();
    optimized(3);
    return int(numbers.size() + ages.size() + bits.size() + wide.size() + names.size())
           + derived.id + colour + (null ? 1 : 0) + (dangling ? 1 : 0) + function(1) + reference;
}

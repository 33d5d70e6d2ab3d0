// Containers, their iterators and structured bindings, as everyday code uses them.
#include <array>
#include <deque>
#include <list>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

struct Point
{
    int x = 0;
    int y = 0;
    int manhattan() const { return (x < 0 ? -x : x) + (y < 0 ? -y : y); }
};

struct Inventory
{
    std::map<std::string, int> counts;
    std::vector<Point> points;

    // A name not seen before starts at 0 through operator[], so repeated adds accumulate under one
    // key.
    void add(const std::string &name, int count) { counts[name] += count; }
    int total() const;
};

// Adds each name's length to its count: "apple" with 3 gives 3 + 5 = 8.
int Inventory::total() const
{
    int sum = 0;
    for (const auto &[name, count] : counts)
        sum += count + int(name.size());
    return sum;
}

int useVector()
{
    std::vector<Point> points;
    points.push_back({1, 2});
    points.emplace_back();
    // Must come before the reference below is taken, since a reallocation would leave it dangling.
    points.reserve(16);
    Point &first = points.front();
    first.x = 3;
    int sum = 0;
    for (std::vector<Point>::iterator it = points.begin(); it != points.end(); ++it)
        sum += it->manhattan();
    for (auto it = points.cbegin(); it != points.cend(); ++it)
        sum += it->x;
    const Point &last = points.back();
    // The capacity is at least 16 after the reserve, but its exact value is up to the library.
    // Before this line the sum is 8: 5 from the distances and 3 from the x values.
    sum += last.y + int(points.size()) + int(points.capacity());
    // Erasing the front element invalidates both first and last, so neither may be used from here
    // on.
    points.erase(points.begin());
    points.clear();
    return sum + points.empty();
}

int useMaps()
{
    std::map<std::string, Point> named;
    named["origin"] = Point{};
    named.insert({"one", Point{1, 1}});
    named.emplace("two", Point{2, 2});
    int sum = 0;
    // Visits keys in sorted order: one, origin, two. The distances add 2 + 0 + 4 and the key
    // lengths 3 + 6 + 3, giving 18.
    for (auto it = named.begin(); it != named.end(); ++it)
        sum += it->second.manhattan() + int(it->first.length());
    auto found = named.find("one");
    if (found != named.end())
        sum += found->second.y;
    // The key is new, so inserted is true and adds 1 to the 3 from x. For a key already there,
    // try_emplace would leave the stored point alone.
    auto [where, inserted] = named.try_emplace("three", Point{3, 3});
    sum += where->second.x + inserted;
    std::unordered_map<int, std::string> byId;
    byId[1] = "one";
    for (const auto &entry : byId)
        sum += entry.first + int(entry.second.size());
    // bucket_count depends on the library, so the function's result isn't a fixed number across
    // implementations.
    sum += int(byId.count(1)) + int(byId.bucket_count());
    auto lookup = byId.find(2);
    if (lookup == byId.end())
        byId.emplace(2, "two");
    return sum + int(named.size());
}

int useOthers()
{
    std::set<int> numbers{3, 1, 2};
    numbers.insert(4);
    // A set is ordered, so begin and rbegin give the smallest and largest values, 1 + 4.
    int sum = *numbers.begin() + *numbers.rbegin();
    // The first element not less than 2, here 2 itself; dereferencing it relies on such an element
    // being present.
    auto bound = numbers.lower_bound(2);
    sum += *bound;
    std::list<Point> queue;
    queue.push_front(Point{5, 5});
    queue.push_back(Point{6, 6});
    sum += queue.front().manhattan();
    queue.pop_front();
    std::deque<int> window;
    window.push_back(1);
    window.pop_front();
    // The empty braces give all three points their zero defaults, so only the x set below counts.
    std::array<Point, 3> fixed{};
    fixed.at(1).x = 2;
    sum += fixed[1].x + int(fixed.size());
    Inventory inventory;
    inventory.add("apple", 3);
    inventory.points.push_back(fixed.front());
    sum += inventory.total() + int(inventory.counts.size());
    std::map<int, std::vector<std::string>> groups;
    groups[1].push_back("a");
    // The one group adds key 1, one name and one letter, bringing the sum from 31 to 34. Calling
    // front() needs each group to be non-empty.
    for (auto &[key, names] : groups)
        sum += key + int(names.size()) + int(names.front().size());
    return sum;
}

int main()
{
    return useVector() + useMaps() + useOthers();
}

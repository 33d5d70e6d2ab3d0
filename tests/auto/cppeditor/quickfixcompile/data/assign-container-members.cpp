// kinds: AssignToLocalVariable
// Assign to Local Variable names a member type of a standard container's
// instance with the instance's arguments; it wrote "auto" or the bare
// template name before.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

struct Point
{
    int x = 0;
    int y = 0;
};

namespace geo {
template<class T>
class Path
{
public:
    typedef typename std::vector<T>::const_iterator const_iterator;
    typedef T value_type;
    const_iterator first() const { return m_points.begin(); }
    value_type at(int i) const { return m_points[i]; }
    Path &add(const T &point)
    {
        m_points.push_back(point);
        return *this;
    }

private:
    std::vector<T> m_points;
};
} // namespace geo

int main()
{
    std::vector<Point> points(3);
    points.erase(points.begin());
    points.begin();
    points.size();
    std::map<std::string, int> counts;
    counts.find("a");
    counts.insert({"b", 2});
    geo::Path<Point> path;
    path.add(points.front());
    path.first();
    path.at(0);
    std::printf("%d %d\n", int(points.size()), int(counts.size()));
    return 0;
}

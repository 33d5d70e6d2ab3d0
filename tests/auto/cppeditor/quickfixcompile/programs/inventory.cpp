// A stock list: a class hierarchy with virtual functions, maps and vectors,
// owning and borrowed pointers, and macros around the checks.
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#define MAX_STOCK 100
#define IS_EMPTY(count) ((count) == 0)
#define REPORT(name, value) std::printf("%s: %d\n", name, value)

enum class Unit { Piece, Box, Crate };

class Item
{
public:
    Item(const std::string &name, int count) : m_name(name), m_count(count) {}
    virtual ~Item() = default;

    virtual int weight() const { return m_count; }
    virtual Unit unit() const { return Unit::Piece; }
    const std::string &name() const { return m_name; }
    int count() const { return m_count; }
    // Stops at zero: taking 15 from 40 leaves 25, taking 50 leaves 0.
    void take(int n) { m_count = n > m_count ? 0 : m_count - n; }

private:
    std::string m_name;
    int m_count;
};

class Box : public Item
{
public:
    Box(const std::string &name, int count, int perBox) : Item(name, count), m_perBox(perBox) {}
    int weight() const override { return count() * m_perBox; }
    Unit unit() const override { return Unit::Box; }

private:
    int m_perBox;
};

class Crate : public Box
{
public:
    Crate(const std::string &name, int count) : Box(name, count, 12) {}
    // The qualified call runs Box's version; a plain weight() would call itself forever. Two
    // crates weigh 2 * 12 + 5 = 29.
    int weight() const override { return Box::weight() + 5; }
    Unit unit() const override { return Unit::Crate; }
};

// Owns the items through m_items, while m_byName only borrows them. The borrowed pointers survive
// growth of the vector, since that moves the unique_ptrs and not the items.
class Store
{
public:
    void add(std::unique_ptr<Item> item)
    {
        // Must come before the move, which leaves item null. A repeated name makes the map point
        // at the newer item, while both stay in m_items and count in the totals.
        m_byName[item->name()] = item.get();
        m_items.push_back(std::move(item));
    }

    Item *find(const std::string &name) const
    {
        const auto it = m_byName.find(name);
        // Null means no item has that name; the caller does not own the result.
        return it == m_byName.end() ? nullptr : it->second;
    }

    int totalWeight() const
    {
        int total = 0;
        for (const auto &item : m_items)
            total += item->weight();
        return total;
    }

    int countOf(Unit unit) const
    {
        int n = 0;
        for (const auto &item : m_items) {
            // Compares the exact unit, so a Crate is not counted as a Box although it derives from
            // it.
            if (item->unit() == unit && !IS_EMPTY(item->count()))
                ++n;
        }
        return n;
    }

    std::vector<std::string> lowStock(int limit) const
    {
        std::vector<std::string> names;
        for (const auto &item : m_items) {
            // Overfull items are listed too: with a limit of 5, both 3 and 150 qualify.
            if (item->count() < limit || item->count() > MAX_STOCK)
                names.push_back(item->name());
        }
        return names;
    }

private:
    std::vector<std::unique_ptr<Item>> m_items;
    std::map<std::string, Item *> m_byName;
};

int checksum(const std::vector<std::string> &names)
{
    // Unsigned, so that overflow wraps in a defined way; the remainder below 1000 then fits an
    // int.
    unsigned sum = 0x10;
    for (const std::string &name : names) {
        for (char c : name)
            sum = sum * 31u + unsigned(c);
    }
    return int(sum % 1000u);
}

int main()
{
    Store store;
    store.add(std::make_unique<Item>("bolt", 40));
    store.add(std::make_unique<Box>("nail", 3, 50));
    store.add(std::make_unique<Crate>("screw", 2));
    store.add(std::make_unique<Item>("washer", 0));
    store.add(std::make_unique<Item>("rivet", 150));

    if (Item *bolt = store.find("bolt"))
        bolt->take(15);
    Item *missing = store.find("hinge");
    REPORT("missing", missing == nullptr ? 1 : 0);
    // 25 bolts, 150 for nails, 29 for screws, 0 for washers and 150 for rivets make 354.
    REPORT("weight", store.totalWeight());
    REPORT("boxes", store.countOf(Unit::Box));
    REPORT("crates", store.countOf(Unit::Crate));
    const std::vector<std::string> low = store.lowStock(5);
    for (const std::string &name : low)
        std::printf("low %s\n", name.c_str());
    REPORT("checksum", checksum(low));
    // The four are nail, screw, washer and rivet; bolt still has 25.
    return low.size() == 4 ? 0 : 3;
}

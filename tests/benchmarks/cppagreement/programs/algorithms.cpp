// Algorithms, iterators and streams over our own types.
#include <algorithm>
#include <iostream>
#include <iterator>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

namespace ledger {

// Entries order by amount alone, so two accounts holding the same cents are equivalent to a sort,
// whatever their names.
struct Entry
{
    std::string account;
    long cents = 0;

    bool operator<(const Entry &other) const { return cents < other.cents; }
};

class Book
{
public:
    void record(Entry entry) { m_entries.push_back(std::move(entry)); }
    long balance() const;
    std::vector<Entry> largest(std::size_t count) const;
    const std::vector<Entry> &entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

// The 0L start value makes the sum a long; a plain 0 would narrow the running total to int at each
// step.
long Book::balance() const
{
    return std::accumulate(m_entries.begin(), m_entries.end(), 0L,
                           [](long sum, const Entry &e) { return sum + e.cents; });
}

// Sorts a copy, so the book keeps its recording order. The comparator swaps its operands to put
// the highest cents first: with -90000 and 250000 recorded, largest(1) holds only the salary
// entry.
std::vector<Entry> Book::largest(std::size_t count) const
{
    std::vector<Entry> sorted = m_entries;
    std::sort(sorted.begin(), sorted.end(),
              [](const Entry &a, const Entry &b) { return b < a; });
    // Only ever shrinks: without the test, a count above the size would pad the result with
    // default entries.
    if (sorted.size() > count)
        sorted.resize(count);
    return sorted;
}

} // namespace ledger

int main()
{
    ledger::Book book;
    book.record({"rent", -90000});
    book.record(ledger::Entry{"salary", 250000});
    std::vector<ledger::Entry> top = book.largest(1);
    std::ostringstream out;
    out << top.front().account << ' ' << book.balance();
    std::vector<int> numbers(10);
    std::iota(numbers.begin(), numbers.end(), 1);
    std::vector<int> squares;
    std::transform(numbers.begin(), numbers.end(), std::back_inserter(squares),
                   [](int n) { return n * n; });
    // The squares of 1 to 10 include five even ones, so 5 is appended to the text below.
    auto even = std::count_if(squares.begin(), squares.end(), [](int n) { return n % 2 == 0; });
    auto found = std::find_if(book.entries().begin(), book.entries().end(),
                              [](const ledger::Entry &e) { return e.account == "rent"; });
    if (found != book.entries().end())
        out << found->account.size();
    std::string text = out.str();
    text.append(std::to_string(even));
    // "salary 16000045" (balance 160000, then the 4 letters of rent, then 5) becomes "54000061
    // yralas", and the part before the space is printed.
    std::reverse(text.begin(), text.end());
    std::string::size_type space = text.find(' ');
    std::cout << text.substr(0, space) << std::endl;
    std::istringstream in("1 2 3");
    // Braces keep this from being parsed as a function declaration. A default-constructed iterator
    // marks the end of the stream.
    std::vector<int> read{std::istream_iterator<int>(in), std::istream_iterator<int>()};
    auto [low, high] = std::minmax_element(read.begin(), read.end());
    std::cout << *low << *high << read.size() << '\n';
    std::cout.flush();
    // The highest of 1, 2, 3 sits at index 2, which becomes the exit status.
    return int(std::distance(read.begin(), high));
}

/*
 * Sample declarations whose nesting and line breaks are what counts; the golden file test strips
 * their leading blanks before indenting them.
 */
namespace outer {

template <typename T,
          typename U>
class Pair : public Base
{
    Q_OBJECT
public:
    Pair(int a, int b)
        : m_a(a)
        , m_b(b)
    {
    }
    int size() const { return 2; }

signals:
    void changed();

private:
    int m_a;
    int m_b;
};

enum Colour {
    Red,
    Green = 2,
    Blue
};

struct Point { int x; int y; };

extern "C" {
int plain(void);
}

} // namespace outer

// kinds: GenerateGetterSetter
// Create Getter and Setter once offered itself on a typedef, wrote
// "Box::value()" behind a specialization, "T Holder::item()" behind a
// template, "Inner::depth()" inside the outer class and "Mode" for a
// member type behind its class, and returned and assigned members that do
// not copy.
namespace ns {
struct Outer
{
    struct Inner
    {
        int m_depth;
    };
    int m_width;
};
}

template <typename T>
struct Box;

template <>
struct Box<int>
{
    typedef int value_type;
    int m_value;
};

template <typename T>
struct Box<T *>
{
    T *m_pointer;
};

struct Plain
{
    typedef int size_type;
    using index_type = int;
    int m_size;
    static int s_count;
};
int Plain::s_count = 0;

template <typename T>
class Holder
{
public:
    typedef T element_type;
    T m_item;
};

class Modes
{
public:
    enum Mode { Off, On };
    Mode m_mode = Off;
    void (*m_callback)(int);
};

struct
{
    int m_anonymous;
} anonymous;

struct Handle
{
    Handle() = default;
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
};

struct Owned : Handle
{
    int id = 0;
};

class Holders
{
public:
    Handle m_handle;
    Owned m_owned;
    int m_count = 0;
};

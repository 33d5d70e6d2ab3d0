// kinds: AssignToLocalVariable
// Where a declaration put in front of a dropped value would not compile.
class Store
{
public:
    int take();
    int getCount() const;

private:
    struct Entry
    {
        int id;
    };

public:
    Entry entry() const;
};

template<class T>
struct Box
{
    using value_type = T;
    value_type get() const { return value; }
    T value;
};

int pick(Store &store, int kind)
{
    int result = 0;
    switch (kind) {
    case 0:
        store.take();
        break;
    case 1:
        result = 1;
        break;
    default:
        break;
    }
    store.entry();
    Box<int> box{1};
    box.get();
    return result;
}

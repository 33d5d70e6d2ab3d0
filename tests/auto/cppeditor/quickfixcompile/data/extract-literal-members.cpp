// kinds: ExtractLiteralAsParameter
// Extract Constant as Function Parameter once gave an override a parameter
// that the function it overrides does not have, and a constructor defined
// outside its class a parameter its declaration did not get.
struct Base
{
    virtual ~Base() = default;
    virtual int size() const { return 1; }
};

struct Derived : Base
{
    Derived();
    int size() const override;
    int plain() const;

    int width = 0;
};

Derived::Derived()
{
    width = 640;
}

int Derived::size() const
{
    return 42;
}

int Derived::plain() const
{
    return 7;
}

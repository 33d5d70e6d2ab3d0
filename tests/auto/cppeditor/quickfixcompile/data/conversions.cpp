// kinds: ConvertNumericLiteral ConvertFromAndToPointer
struct Counter
{
    int value = 0;
    void add(int n) { value += n; }
};

int masks()
{
    int mask = 255;
    unsigned big = 0x7fffffffu;
    // The leading 0 makes this octal: 7 * 64 + 7 * 8 + 7 = 511.
    long octal = 0777;
    return mask + int(big & 017) + int(octal);
}

int count()
{
    Counter counter;
    counter.add(42);
    Counter *other = new Counter;
    other->add(counter.value);
    // Read before the delete, which ends the object's life.
    const int result = other->value;
    delete other;
    return result;
}

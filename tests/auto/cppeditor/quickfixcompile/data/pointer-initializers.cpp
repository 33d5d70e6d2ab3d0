// kinds: ConvertFromAndToPointer
// Convert to Pointer once kept "= 255" for the pointer, took the address of
// the object a copy was made from, wrote "new count()" for a function's
// result and nothing for "const Item copy(item)"; Convert to Stack Variable
// kept "= nullptr" for the object.
struct Item
{
    int value = 0;
};

int count();

int values(Item *other, const Item &item)
{
    int mask = 255;
    char *cursor = nullptr;
    Item local;
    local.value = mask;
    Item copy = item;
    const Item second(item);
    int n = count();
    return local.value + (cursor != nullptr) + other->value + copy.value + second.value + n;
}

// kinds: ConvertFromAndToPointer
// Convert to Stack Variable once wrote "Layout layout = &owner;" past an
// explicit constructor and changed "->" further out than its own operand;
// wrote "&current = &owner;" for a pointer assigned later; Convert to
// Pointer wrote "Area(rect)->value()" and "*n++".
struct Owner
{
    int id = 1;
};

struct Layout
{
    explicit Layout(Owner *owner) : owner(owner) {}
    Layout *self() { return this; }
    Owner *owner;
};

struct Rect
{
    Rect(int w, int h) : w(w), h(h) {}
    int w;
    int h;
};

struct Area
{
    Area(const Rect &rect) : size(rect.w * rect.h) {}
    int value() const { return size; }
    int size;
};

Layout *wrap(Layout *layout)
{
    return layout;
}

int build(Owner &owner)
{
    Layout *layout = new Layout(&owner);
    int id = wrap(layout)->owner->id;
    delete layout;
    const Rect rect(2, 3);
    int n;
    n = 0;
    n++;
    return id + Area(rect).value() + n;
}

int pick(Owner &owner, Owner *fallback, bool first)
{
    Owner *current;
    if (first)
        current = &owner;
    else
        current = fallback;
    return current->id;
}

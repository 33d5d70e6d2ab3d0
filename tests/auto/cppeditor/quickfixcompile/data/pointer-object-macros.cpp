// kinds: ConvertFromAndToPointer
// Convert to Stack Variable and to Pointer once put "&" or "*" before a
// macro's argument that the macro's body dereferences or deletes:
// "CALL(&p)", "CALLD(*f)" and "DEL(&p)".
#define DEL(x) delete x
#define CALL(x) x->bar()
#define CALLD(x) x.bar()

struct Foo
{
    int bar() { return 1; }
};

int viaPointer()
{
    Foo *p = new Foo;
    int n = CALL(p);
    DEL(p);
    return n;
}

int viaArrow()
{
    Foo *p = new Foo;
    int n = CALL(p);
    delete p;
    return n;
}

int viaObject()
{
    Foo f;
    return CALLD(f);
}

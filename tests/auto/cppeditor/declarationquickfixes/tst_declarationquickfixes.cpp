/*
 * Runs declaration quick fixes on small C++ sources and compares the rewritten text. A source
 * carries "@" for the cursor, or two of them for a selection; it is loaded into the shared test
 * case, the offered fixes are read by their titles, one is performed and the outcome is matched
 * with the expected text. An empty expected text in the main table means that the fix must not be
 * offered. Further tests look at the selection or cursor left behind, the order of offers, and
 * soft assertions logged while offers are collected.
 */
#include <cppeditor/cppeditorwidget.h>

#include <testlib/messagelog.h>
#include <testlib/quickfixtestcase.h>

#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using TestLib::QuickFixTestCase;
using TestLib::QuickFixTestFile;

namespace {

// These titles are compared with the offers for equality, so they have to follow the wording that
// the fixes show.
const char splitDeclaration[] = "Split Declaration";
const char addLocalDeclaration[] = "Add Local Declaration";
const char assignToLocal[] = "Assign to Local Variable";
const char switchPrevious[] = "Switch with Previous Parameter";
const char switchNext[] = "Switch with Next Parameter";
// The title for a selection. For a single declaration the title contains the rewritten
// declaration, so those rows spell it out.
const char reformatSeveral[] = "Reformat Pointers or References";

// Declarations the bodies below use, so that every name resolves.
const QByteArray prelude =
        "#define TWICE(e) e; e\n"
        "struct Value { int size() const; };\n"
        "class Foo\n"
        "{\n"
        "public:\n"
        "    int getX() const;\n"
        "    int get() const;\n"
        "    int toto() const;\n"
        "    void clear();\n"
        "    Value toValue() const;\n"
        "    Foo *next() const;\n"
        "signals:\n"
        "    bool changed();\n"
        "};\n"
        "class Widget\n"
        "{\n"
        "public:\n"
        "    Widget(Foo *parent);\n"
        "};\n"
        "int compute();\n"
        "void takeInt(int);\n"
        "int (*handler())(int);\n";

// Puts the body into a function after the prelude. The body must end with a newline, since the
// closing brace follows directly. The parameters foo, x and pfoo are part of the fixture: rows
// rely on x being a name already taken.
QByteArray inFunction(const QByteArray &body)
{
    return prelude + "void g(Foo foo, int x, Foo *pfoo)\n{\n" + body + "}\n";
}

// Results whose types the typing does not resolve to the end, and
// overloads it does not choose between.
const QByteArray templates =
        "template<bool B, class T = void> struct enable_if {};\n"
        "template<class T> struct enable_if<true, T> { typedef T type; };\n"
        "template<class F>\n"
        "typename enable_if<sizeof(F) != 0, Value>::type connectTo(F f);\n"
        "struct Menu\n"
        "{\n"
        "    void add(Foo *foo);\n"
        "    Foo *add(int id);\n"
        "    int find(int id);\n"
        "    Value find(Foo *foo);\n"
        "};\n";

// Entry stands before "public:" in a class and is therefore private, although the public entry()
// returns it. Box::value_type is a public name that depends on the template argument.
const QByteArray hidden =
        "class Store\n"
        "{\n"
        "    struct Entry { int id; };\n"
        "public:\n"
        "    Entry entry() const;\n"
        "};\n"
        "template<class T>\n"
        "struct Box\n"
        "{\n"
        "    using value_type = T;\n"
        "    value_type get() const;\n"
        "};\n";

// Member types of a template in a namespace, and functions returning
// references, directly, through a typedef and as a bare template name.
const QByteArray returned =
        "namespace lib {\n"
        "template<class It, class C> struct Wrap { It p; };\n"
        "template<class T>\n"
        "class Vec\n"
        "{\n"
        "public:\n"
        "    typedef Wrap<T *, Vec> iterator;\n"
        "    typedef Vec<T> self_type;\n"
        "    typedef T &reference;\n"
        "    iterator begin();\n"
        "    iterator erase(iterator pos);\n"
        "    self_type &flush();\n"
        "    Vec &self();\n"
        "    reference front();\n"
        "};\n"
        "extern Vec<char> out;\n"
        "} // namespace lib\n"
        "struct Stream\n"
        "{\n"
        "    Stream(const Stream &) = delete;\n"
        "    Stream &flush();\n"
        "    const Value &last() const;\n"
        "    Value &&take();\n"
        "    typedef Value &current_type;\n"
        "    current_type current();\n"
        "};\n";

} // namespace

class tst_DeclarationQuickFixes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // QtTest finds a test's rows by the suffix "_data" and runs the test once for each row, so the
    // two names must be changed together. Their order in the class does not matter for this.
    void declarationFix_data();
    void declarationFix();
    void assignSelectsNewName_data();
    void assignSelectsNewName();
    void switchParameterOffersAndCursor_data();
    void switchNotOfferedOutsideParameterLists_data();
    void switchNotOfferedOutsideParameterLists();
    void switchParameterOffersAndCursor();

private:
    // Set up once and shared by the tests, each of which brings in its own source before it looks
    // at offers or the editor.
    QuickFixTestCase m_case;
};

void tst_DeclarationQuickFixes::initTestCase()
{
    QString error;
    QVERIFY2(m_case.setUp(&error), qPrintable(error));
}

void tst_DeclarationQuickFixes::cleanupTestCase()
{
    m_case.tearDown();
}

void tst_DeclarationQuickFixes::declarationFix_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QString>("description");
    // Empty: the fix must not be offered.
    QTest::addColumn<QByteArray>("expected");

    // The same result is expected with the cursor on the type, on the first or on the second
    // declarator.
    const QByteArray splitAB = inFunction("    int a;\n"
                                          "    int b;\n");
    QTest::newRow("split-on-type")
        << inFunction("    i@nt a, b;\n") << splitDeclaration << splitAB;
    QTest::newRow("split-on-first")
        << inFunction("    int @a, b;\n") << splitDeclaration << splitAB;
    // A for-loop's or a condition's declaration has no place for a second
    // statement.
    QTest::newRow("split-for-initializer")
        << inFunction("    for (i@nt i = 0, j = x; i < j; ++i) {}\n") << splitDeclaration
        << QByteArray();
    QTest::newRow("split-on-second")
        << inFunction("    int a, @b;\n") << splitDeclaration << splitAB;
    // The star belongs to its declarator alone: b becomes a pointer while c stays a plain int.
    // Each initializer stays with its own variable.
    QTest::newRow("split-initializer-and-pointer")
        << inFunction("    int a = 1, *@b, c;\n") << splitDeclaration
        << inFunction("    int a = 1;\n"
                      "    int *b;\n"
                      "    int c;\n");
    // The whole specifier sequence is repeated, so b keeps both "const" and "unsigned".
    QTest::newRow("split-global-const")
        << QByteArray("const unsigned @a, b = 2;\n") << splitDeclaration
        << QByteArray("const unsigned a;\n"
                      "const unsigned b = 2;\n");
    QTest::newRow("split-single")
        << inFunction("    int @a;\n") << splitDeclaration << QByteArray();
    // Repeating the specifiers would repeat the body and define S twice.
    QTest::newRow("split-struct")
        << QByteArray("struct S {} @a, b;\n") << splitDeclaration << QByteArray();
    // As with the struct, a second copy would define E and its enumerator X again.
    QTest::newRow("split-enum")
        << QByteArray("enum E {X} @a, b;\n") << splitDeclaration << QByteArray();
    // There are two declarators here, but the cursor is on neither of them nor on the type.
    QTest::newRow("split-on-initializer")
        << inFunction("    int a = comp@ute(), b;\n") << splitDeclaration << QByteArray();

    QTest::newRow("add-local-from-member-call")
        << inFunction("    @s = foo.toValue();\n") << addLocalDeclaration
        << inFunction("    Value s = foo.toValue();\n");
    // The star comes from the type of the right side and is written next to the name.
    QTest::newRow("add-local-pointer")
        << inFunction("    @p = pfoo->next();\n") << addLocalDeclaration
        << inFunction("    Foo *p = pfoo->next();\n");
    // Declaring a parameter again would not compile.
    QTest::newRow("add-local-over-parameter")
        << inFunction("    @x = 5;\n") << addLocalDeclaration << QByteArray();
    // A declaration in the inner block would compile, but it would hide the parameter, and the
    // value would no longer reach x.
    QTest::newRow("add-local-over-parameter-in-block")
        << inFunction("    {\n        @x = 5;\n    }\n") << addLocalDeclaration << QByteArray();
    QTest::newRow("add-local-declared")
        << inFunction("    int y;\n"
                      "    @y = 5;\n")
        << addLocalDeclaration << QByteArray();
    // The name s is undeclared, so only the cursor's place on the right side keeps the fix away.
    QTest::newRow("add-local-cursor-on-right")
        << inFunction("    s = comp@ute();\n") << addLocalDeclaration << QByteArray();
    // begin() is declared with the bare name "iterator", which means nothing in g. The type is
    // therefore written through the variable's own type, lib::Vec<int>.
    QTest::newRow("add-local-member-type-of-template")
        << returned + inFunction("    lib::Vec<int> v;\n    @y = v.begin();\n")
        << addLocalDeclaration
        << returned + inFunction("    lib::Vec<int> v;\n"
                                 "    lib::Vec<int>::iterator y = v.begin();\n");
    // A compound assignment reads the old value, and "+=" cannot initialise a declaration.
    QTest::newRow("add-local-not-assignment")
        << inFunction("    @s += 5;\n") << addLocalDeclaration << QByteArray();

    // g's parameter x takes the name these would get.
    const QByteArray withoutX = prelude + "void h(Foo foo, Foo *pfoo)\n{\n";
    // The name comes from the called function: "get" is dropped and the rest starts in lower case,
    // so getX gives x.
    QTest::newRow("assign-get-prefix")
        << withoutX + "    foo.ge@tX();\n}\n" << assignToLocal
        << withoutX + "    int x = foo.getX();\n}\n";
    // Nothing is left of this name once "get" is dropped, so the whole name is kept behind
    // "local": get gives localGet.
    QTest::newRow("assign-get-alone")
        << inFunction("    foo.g@et();\n") << assignToLocal
        << inFunction("    int localGet = foo.get();\n");
    // A prefix counts only before a capital letter. In toto the "to" is followed by a small t,
    // which gives localToto, while toValue in the next row gives value.
    QTest::newRow("assign-to-not-a-prefix")
        << inFunction("    foo.to@to();\n") << assignToLocal
        << inFunction("    int localToto = foo.toto();\n");
    QTest::newRow("assign-to-prefix")
        << inFunction("    foo.toVal@ue();\n") << assignToLocal
        << inFunction("    Value value = foo.toValue();\n");
    QTest::newRow("assign-pointer-result")
        << inFunction("    pfoo->ne@xt();\n") << assignToLocal
        << inFunction("    Foo *localNext = pfoo->next();\n");
    // In a chain the outermost call gets the variable.
    QTest::newRow("assign-chain")
        << withoutX + "    pfoo->ne@xt()->getX();\n}\n" << assignToLocal
        << withoutX + "    int x = pfoo->next()->getX();\n}\n";
    // The name belongs inside the declarator of a function pointer, so the type cannot simply be
    // put in front of it.
    QTest::newRow("assign-function-pointer")
        << inFunction("    hand@ler();\n") << assignToLocal
        << inFunction("    int (*localHandler)(int) = handler();\n");
    // The name is taken from the class, and the variable is a pointer because that is what "new"
    // yields.
    QTest::newRow("assign-new")
        << inFunction("    new Wid@get(pfoo);\n") << assignToLocal
        << inFunction("    Widget *localWidget = new Widget(pfoo);\n");
    // A type left with a template's parameter in it is written "auto".
    QTest::newRow("assign-unresolved-member-of-template")
        << templates + inFunction("    conne@ctTo(x);\n") << assignToLocal
        << templates + inFunction("    auto localConnectTo = connectTo(x);\n");
    // Menu::add returns void for a Foo * and a pointer for an int. This call picks the void one,
    // so a variable, even an "auto" one, would not compile.
    QTest::newRow("assign-overload-without-value")
        << templates + inFunction("    Menu menu;\n    menu.a@dd(pfoo);\n") << assignToLocal
        << QByteArray();
    // Both overloads of find return a value, one an int and the other a Value. With "auto" the
    // declaration is right whichever of them the call picks.
    QTest::newRow("assign-overloads-of-other-types")
        << templates + inFunction("    Menu menu;\n    menu.fi@nd(pfoo);\n") << assignToLocal
        << templates + inFunction("    Menu menu;\n    auto localFind = menu.find(pfoo);\n");
    // A type the caller may not name is left to "auto"; a member type of an
    // instance is named with the instance's arguments.
    QTest::newRow("assign-private-member-type")
        << hidden + inFunction("    Store store;\n    store.ent@ry();\n") << assignToLocal
        << hidden + inFunction("    Store store;\n    auto localEntry = store.entry();\n");
    // The declared name value_type is kept and qualified with the instance, not replaced by the
    // int it stands for.
    QTest::newRow("assign-member-type-of-template")
        << hidden + inFunction("    Box<int> box;\n    box.g@et();\n") << assignToLocal
        << hidden + inFunction("    Box<int> box;\n"
                               "    Box<int>::value_type localGet = box.get();\n");
    // The call is made outside the namespace, so the type needs "lib::" as well as the argument
    // <int>. The nested v.begin() stays untouched as an argument.
    QTest::newRow("assign-member-type-of-template-in-namespace")
        << returned + inFunction("    lib::Vec<int> v;\n    v.er@ase(v.begin());\n")
        << assignToLocal
        << returned + inFunction("    lib::Vec<int> v;\n"
                                 "    lib::Vec<int>::iterator localErase = v.erase(v.begin());\n");
    // Inside a template the instance depends on its parameter.
    QTest::newRow("assign-member-type-of-dependent-instance")
        << returned + "template<class T>\nvoid t(lib::Vec<T> v)\n{\n    v.er@ase(v.begin());\n}\n"
        << assignToLocal
        << returned + "template<class T>\nvoid t(lib::Vec<T> v)\n{\n"
                      "    auto localErase = v.erase(v.begin());\n}\n";
    // A returned reference stays one: the stream has no copy.
    QTest::newRow("assign-returned-reference")
        << returned + inFunction("    Stream *s = 0;\n    s->fl@ush();\n") << assignToLocal
        << returned + inFunction("    Stream *s = 0;\n    Stream &localFlush = s->flush();\n");
    // Without the "const" the reference could not bind to the result.
    QTest::newRow("assign-returned-const-reference")
        << returned + inFunction("    Stream *s = 0;\n    s->la@st();\n") << assignToLocal
        << returned + inFunction("    Stream *s = 0;\n    const Value &localLast = s->last();\n");
    QTest::newRow("assign-returned-rvalue-reference")
        << returned + inFunction("    Stream *s = 0;\n    s->ta@ke();\n") << assignToLocal
        << returned + inFunction("    Stream *s = 0;\n    Value &&localTake = s->take();\n");
    // The typedef is a reference already, so no "&" is added to it. Compare self_type below, which
    // names an object type and does get one.
    QTest::newRow("assign-returned-reference-typedef")
        << returned + inFunction("    lib::Vec<int> v;\n    v.fr@ont();\n") << assignToLocal
        << returned + inFunction("    lib::Vec<int> v;\n"
                                 "    lib::Vec<int>::reference localFront = v.front();\n");
    // The same rule for a typedef in a plain class: it is qualified with Stream and gets no
    // further "&".
    QTest::newRow("assign-reference-typedef")
        << returned + inFunction("    Stream *s = 0;\n    s->cur@rent();\n") << assignToLocal
        << returned + inFunction("    Stream *s = 0;\n"
                                 "    Stream::current_type localCurrent = s->current();\n");
    // flush() returns "self_type &": the typedef is qualified with the instance Vec<char>, and the
    // "&" from the function's declaration is kept.
    QTest::newRow("assign-returned-reference-to-member-type")
        << returned + inFunction("    lib::out.fl@ush();\n") << assignToLocal
        << returned + inFunction("    lib::Vec<char>::self_type &localFlush = lib::out.flush();\n");
    // Within its own template the bare name Vec means the current instance. Outside it has to be
    // written with namespace and argument, as lib::Vec<char>.
    QTest::newRow("assign-returned-reference-to-template-name")
        << returned + inFunction("    lib::out.se@lf();\n") << assignToLocal
        << returned + inFunction("    lib::Vec<char> &localSelf = lib::out.self();\n");
    // A later case label would jump over the new variable's initialisation.
    QTest::newRow("assign-before-case-label")
        << inFunction("    switch (x) {\n    case 0:\n        comp@ute();\n        break;\n"
                      "    default:\n        break;\n    }\n")
        << assignToLocal << QByteArray();
    // The call stands behind a "break", but the "default" label that follows is still in the same
    // scope, and a jump to it would pass the declaration.
    QTest::newRow("assign-before-default-label")
        << inFunction("    switch (x) {\n    case 0:\n        break;\n    case 1:\n"
                      "        break;\n        comp@ute();\n    default:\n        break;\n    }\n")
        << assignToLocal << QByteArray();
    // No label follows in this switch, so no jump can pass the initialisation and the fix is
    // offered without a block around the case.
    QTest::newRow("assign-in-last-case")
        << inFunction("    switch (x) {\n    case 0:\n        comp@ute();\n    }\n")
        << assignToLocal
        << inFunction("    switch (x) {\n    case 0:\n        int localCompute = compute();\n"
                      "    }\n");
    // The braces end the variable's scope before "default", so a jump to that label does not enter
    // it.
    QTest::newRow("assign-in-block-of-case")
        << inFunction("    switch (x) {\n    case 0: {\n        comp@ute();\n        break;\n"
                      "    }\n    default:\n        break;\n    }\n")
        << assignToLocal
        << inFunction("    switch (x) {\n    case 0: {\n        int localCompute = compute();\n"
                      "        break;\n    }\n    default:\n        break;\n    }\n");
    // The new name is one the block can take: no parameter or local has it,
    // and no later statement declares it again or reads another object by it.
    QTest::newRow("assign-name-of-parameter")
        << inFunction("    foo.ge@tX();\n") << assignToLocal
        << inFunction("    int x2 = foo.getX();\n");
    // A taken name gets a number, starting with 2: localGet is in use, so localGet2 is chosen.
    QTest::newRow("assign-name-of-earlier-local")
        << inFunction("    int localGet = 1;\n    foo.g@et();\n") << assignToLocal
        << inFunction("    int localGet = 1;\n    int localGet2 = foo.get();\n");
    // The later statement declares localGet and localGet2 in the same block, so counting goes on
    // to localGet3.
    QTest::newRow("assign-name-declared-later")
        << inFunction("    foo.g@et();\n    int localGet = 1, localGet2 = 2;\n") << assignToLocal
        << inFunction("    int localGet3 = foo.get();\n    int localGet = 1, localGet2 = 2;\n");
    // A local named count would capture the later "count = 0", which is meant for the member, so
    // the name becomes count2. The use in "next.count" is looked up in the object and could not be
    // captured.
    QTest::newRow("assign-name-of-member-used-later")
        << QByteArray("struct Counter\n{\n    int getCount() const;\n    int count;\n"
                      "    void g()\n    {\n        getC@ount();\n        count = 0;\n"
                      "        next.count = 1;\n    }\n    Counter &next;\n};\n")
        << assignToLocal
        << QByteArray("struct Counter\n{\n    int getCount() const;\n    int count;\n"
                      "    void g()\n    {\n        int count2 = getCount();\n        count = 0;\n"
                      "        next.count = 1;\n    }\n    Counter &next;\n};\n");
    // A void result cannot initialise a variable.
    QTest::newRow("assign-void")
        << inFunction("    foo.cle@ar();\n") << assignToLocal << QByteArray();
    // changed() returns bool, so it is its place under "signals:" that rules the fix out, not a
    // missing value.
    QTest::newRow("assign-signal")
        << inFunction("    foo.chan@ged();\n") << assignToLocal << QByteArray();
    // In this row and the two after it the call's value is already used by the statement, so there
    // is no result left to keep.
    QTest::newRow("assign-declaration")
        << inFunction("    int i = comp@ute();\n") << assignToLocal << QByteArray();
    QTest::newRow("assign-return")
        << inFunction("    return comp@ute();\n") << assignToLocal << QByteArray();
    QTest::newRow("assign-assignment")
        << inFunction("    x = comp@ute();\n") << assignToLocal << QByteArray();
    // A declaration in a macro's argument would be declared twice.
    QTest::newRow("assign-in-macro-argument")
        << inFunction("    TWICE(foo.ge@tX());\n") << assignToLocal << QByteArray();
    QTest::newRow("add-local-in-macro-argument")
        << inFunction("    TWICE(@y = foo.getX());\n") << addLocalDeclaration << QByteArray();
    // The value goes to takeInt as its argument, and the outer call, which returns void, has none
    // to store.
    QTest::newRow("assign-argument")
        << inFunction("    takeInt(comp@ute());\n") << assignToLocal << QByteArray();

    // The default argument travels with its parameter: "= 0" stays with b after the swap.
    QTest::newRow("switch-with-next-keeps-default")
        << QByteArray("void h(int @a, char *b = 0, double d);\n") << switchNext
        << QByteArray("void h(char *b = 0, int a, double d);\n");
    // The last parameter moves forward together with its whole type, while a and its place are
    // left alone.
    QTest::newRow("switch-with-previous")
        << QByteArray("void h(int a, char *b, double @d);\n") << switchPrevious
        << QByteArray("void h(int a, double d, char *b);\n");
    QTest::newRow("switch-first-has-no-previous")
        << QByteArray("void h(int @a, char *b);\n") << switchPrevious << QByteArray();
    QTest::newRow("switch-last-has-no-next")
        << QByteArray("void h(int a, char *@b);\n") << switchNext << QByteArray();
    // A single parameter has no neighbour to change places with.
    QTest::newRow("switch-only-parameter")
        << QByteArray("void h(int @a);\n") << switchNext << QByteArray();
    // A default argument may not move before a parameter without one.
    QTest::newRow("switch-default-before-plain")
        << QByteArray("void h(const char *s, int @n = -1);\n") << switchPrevious << QByteArray();
    // The same swap asked for from the other side: n would again come with its default before the
    // plain s.
    QTest::newRow("switch-plain-after-default")
        << QByteArray("void h(const char *@s, int n = -1);\n") << switchNext << QByteArray();
    // Both parameters have defaults, so no plain one ends up behind a default and the swap is
    // allowed.
    QTest::newRow("switch-both-defaults")
        << QByteArray("void h(int a = 1, int @b = 2);\n") << switchPrevious
        << QByteArray("void h(int b = 2, int a = 1);\n");
    // A variable's constructor arguments read like a parameter list.
    QTest::newRow("switch-not-constructor-arguments")
        << QByteArray("struct App { App(int, char **); };\n"
                      "int main(int argc, char **argv) { App app(ar@gc, argv); }\n")
        << switchNext << QByteArray();
    // A macro's arguments are no parameters of the function it declares.
    QTest::newRow("switch-macro-arguments")
        << QByteArray("#define TEST_CASE(suite, name) void suite##_##name()\n"
                      "TEST_CASE(Su@ite, Name) {}\n")
        << switchNext << QByteArray();
    // Here the arguments do end up in a parameter list, as the types of f and n, but the list
    // itself is written in the macro's definition.
    QTest::newRow("switch-macro-arguments-in-parameters")
        << QByteArray("#define RUNNER(fixture, name) void run(fixture f, name n)\n"
                      "struct Fixture {}; struct Name {};\n"
                      "RUNNER(Fix@ture, Name);\n")
        << switchNext << QByteArray();
    // Callers out of the change's reach fix the order.
    QTest::newRow("switch-lambda-parameters")
        << QByteArray("template <class F> int apply(F f) { return f(1, 'c'); }\n"
                      "int g() { return apply([](int @a, char b) { return a + b; }); }\n")
        << switchNext << QByteArray();
    // The program's start-up code passes the count first and the array second.
    QTest::newRow("switch-main-parameters")
        << QByteArray("int main(int @argc, char **argv) { return argc; }\n")
        << switchNext << QByteArray();
    // With the order swapped, run(char, int) would no longer override Base::run(int, char), and
    // "override" would turn that into a compile error.
    QTest::newRow("switch-override-parameters")
        << QByteArray("struct Base { virtual void run(int a, char b); };\n"
                      "struct Derived : Base { void run(int @a, char b) override; };\n")
        << switchNext << QByteArray();
    // Functions that override this one must keep the same parameter order, so changing it here
    // alone would detach them.
    QTest::newRow("switch-virtual-parameters")
        << QByteArray("struct Base { virtual void run(int @a, char b); };\n")
        << switchNext << QByteArray();
    // Looks much like the App variable above, but T and U name types, so this declares a function
    // and its parameters can be swapped.
    QTest::newRow("switch-local-function-declaration")
        << QByteArray("struct T {}; struct U {};\n"
                      "void g() { void h(T @t, U u); }\n")
        << switchNext << QByteArray("struct T {}; struct U {};\n"
                                    "void g() { void h(U u, T t); }\n");

    // The title contains the result, so it has to be written out with the star already moved.
    QTest::newRow("reformat-one")
        << inFunction("    char@* s = 0;\n") << QString("Reformat to \"char *s\"")
        << inFunction("    char *s = 0;\n");
    // Only the declarations lying wholly inside the selection change.
    QTest::newRow("reformat-selection")
        << QByteArray("@int* a;\n"
                      "char& r = *\"\";\n"
                      "int@* c;\n")
        << reformatSeveral
        << QByteArray("int *a;\n"
                      "char &r = *\"\";\n"
                      "int* c;\n");
    // The star already stands next to the name, so there is nothing to change and no offer is
    // expected.
    QTest::newRow("reformat-already-formatted")
        << inFunction("    char *@s = 0;\n") << QString("Reformat to \"char *s\"") << QByteArray();
}

void tst_DeclarationQuickFixes::declarationFix()
{
    QFETCH(QByteArray, original);
    QFETCH(QString, description);
    QFETCH(QByteArray, expected);

    QString error;
    QVERIFY2(m_case.load({QuickFixTestFile{QStringLiteral("file.cpp"), original, expected}},
                         &error),
             qPrintable(error));

    // Collected for the cursor or selection that the markers in the loaded source describe.
    const QStringList offers = m_case.offers();
    if (expected.isEmpty()) {
        // Any title beginning with "Reformat" is refused as well, because its wording depends on
        // the declaration found. This holds for each row without an expected text, so the source
        // near its marker must already have its stars and ampersands in place.
        for (const QString &offer : offers)
            QVERIFY2(offer != description && !offer.startsWith(QLatin1String("Reformat")),
                     qPrintable(offers.join(QLatin1String(", "))));
        return;
    }
    // Exactly one offer must carry the title; a duplicate fails just like a missing one.
    QVERIFY2(offers.count(description) == 1, qPrintable(offers.join(QLatin1String(", "))));
    QVERIFY2(m_case.perform(description, &error), qPrintable(error));
    QString diff;
    QVERIFY2(m_case.matchesExpected(&diff), qPrintable(diff));

    // One undo step takes the whole rewrite back.
    QTextDocument *document = m_case.editorWidget()->document();
    // Undone only once. If the fix had made its edits as separate steps, part of the rewrite would
    // remain and the comparison with the unmarked original would fail.
    document->undo();
    QCOMPARE(document->toPlainText(), QString::fromUtf8(original).remove(QLatin1Char('@')));
}

void tst_DeclarationQuickFixes::assignSelectsNewName_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("expectedBody");
    QTest::addColumn<QString>("name");

    QTest::newRow("name-before-initializer")
        << QByteArray("    foo.toVal@ue();\n")
        << QByteArray("    Value value = foo.toValue();\n") << QString("value");
    // The name lies in the middle of the declarator, with "(int)" still to come, so it cannot be
    // found as the last word before the "=".
    QTest::newRow("name-inside-declarator")
        << QByteArray("    hand@ler();\n")
        << QByteArray("    int (*localHandler)(int) = handler();\n") << QString("localHandler");
}

// The new variable's name is selected, so that typing renames it.
void tst_DeclarationQuickFixes::assignSelectsNewName()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, expectedBody);
    QFETCH(QString, name);

    // Kept in a variable because the position of the selection is worked out from it after the fix
    // has run.
    const QByteArray expected = inFunction(expectedBody);
    QString error;
    QVERIFY2(m_case.check({QuickFixTestFile{QStringLiteral("file.cpp"), inFunction(body),
                                            expected}},
                          assignToLocal, &error),
             qPrintable(error));

    const QTextCursor cursor = m_case.editorWidget()->textCursor();
    // The start is checked too, as the same text could occur elsewhere. In both rows the name
    // begins 10 characters into the body: four blanks and then "Value " or "int (*". The search is
    // case-sensitive, so "Value" is not taken for "value".
    QCOMPARE(cursor.selectedText(), name);
    // The body's first use of the name is its declarator.
    QCOMPARE(cursor.selectionStart(),
             int(expected.indexOf(expectedBody) + expectedBody.indexOf(name.toUtf8())));
}

void tst_DeclarationQuickFixes::switchParameterOffersAndCursor_data()
{
    QTest::addColumn<QString>("description");
    // Also gives the cursor's target, the end of "char *b", which is 7 characters long. For
    // "previous" it starts at 7 and the cursor is expected at 14; for "next" it starts at 24 and
    // the cursor is expected at 31.
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("previous") << QString(switchPrevious)
                              << QByteArray("void h(char *b, int a, double d);\n");
    QTest::newRow("next") << QString(switchNext)
                          << QByteArray("void h(int a, double d, char *b);\n");
}

// The cursor is on the middle one of three parameters, so both directions are possible and both
// fixes must be offered.
void tst_DeclarationQuickFixes::switchParameterOffersAndCursor()
{
    QFETCH(QString, description);
    QFETCH(QByteArray, expected);

    QString error;
    QVERIFY2(m_case.load({QuickFixTestFile{QStringLiteral("file.cpp"),
                                           "void h(int a, char *@b, double d);\n", expected}},
                         &error),
             qPrintable(error));
    const QStringList offers = m_case.offers();
    const int previous = offers.indexOf(switchPrevious);
    // The two offers must be neighbours, "previous" first. The check for >= 0 is needed because
    // indexOf gives -1 for a missing title, and -1 + 1 would match a "next" at index 0.
    QVERIFY2(previous >= 0 && previous + 1 == offers.indexOf(switchNext),
             qPrintable(offers.join(QLatin1String(", "))));

    QVERIFY2(m_case.perform(description, &error), qPrintable(error));
    QString diff;
    QVERIFY2(m_case.matchesExpected(&diff), qPrintable(diff));
    // The cursor is put where the target ended before the swap and moves
    // with the edit: it ends behind the moved parameter, ready for the next.
    QCOMPARE(m_case.editorWidget()->textCursor().position(),
             int(expected.indexOf("char *b") + 7));
}

void tst_DeclarationQuickFixes::switchNotOfferedOutsideParameterLists_data()
{
    QTest::addColumn<QByteArray>("source");
    // Declarations of parameter form that stand in no function's parameter list.
    QTest::newRow("catch") << QByteArray("void g();\nvoid f()\n{\n    try {\n        g();\n"
                                         "    } catch (int @e) {\n    }\n}\n");
    // N and M are non-type template parameters, written just like function parameters.
    QTest::newRow("template-parameters")
            << QByteArray("template <int @N, int M>\nint f() { return N + M; }\n");
}

void tst_DeclarationQuickFixes::switchNotOfferedOutsideParameterLists()
{
    QFETCH(QByteArray, source);
    // Created before the load, so that messages from loading and from collecting the offers are
    // both recorded.
    TestLib::MessageLog log;
    QString error;
    QVERIFY2(m_case.load({QuickFixTestFile{QStringLiteral("file.cpp"), source, QByteArray()}},
                         &error),
             qPrintable(error));
    const QStringList offers = m_case.offers();
    // Neither direction may appear. N and e have no predecessor, so "previous" alone would prove
    // little.
    QVERIFY2(!offers.contains(switchPrevious) && !offers.contains(switchNext),
             qPrintable(offers.join(QLatin1String(", "))));
    // A missing offer is not enough: looking for a parameter list in these places must not trip a
    // soft assertion either.
    QCOMPARE(log.softAssertions(), QStringList());
}

QTEST_MAIN(tst_DeclarationQuickFixes)

#include "tst_declarationquickfixes.moc"

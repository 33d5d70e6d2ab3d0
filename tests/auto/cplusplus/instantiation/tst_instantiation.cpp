/*
 * Checks which class a lookup of a template-id yields and what can be reached through it. Most
 * tests parse a snippet whose '@' sets the lookup scope, find a variable visible there, look up
 * the binding for its type name, and compare the printed members or the type at the end of a
 * member chain. Typed keeps snippet and LookupContext together, so requests made through one
 * object share one context and their answers can be compared by pointer. A broken chain is
 * reported as text rather than null, so a row can expect it. Two tests differ: one types whole
 * expressions, and the last exercises ConsideredSet without any snippet.
 */
#include <cplusplus/classornamespace.h>
#include <cplusplus/control.h>
#include <cplusplus/createbindings.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/overview.h>
#include <cplusplus/resolveexpression.h>
#include <cplusplus/symbols.h>
#include <cplusplus/typeofexpression.h>

#include <testlib/cppsnippet.h>
#include <testlib/preprocessedheaders.h>
#include <testlib/requiretool.h>

#include <QStandardPaths>
#include <QtTest>

using namespace CPlusPlus;
using TestLib::CppSnippet;

// Qt Test runs the private slots in the order they are declared. A slot with the suffix _data
// fills the table for the slot of the same name, which then runs once per row, so the two have to
// be declared under matching names. Rows hand over their values by column name through QFETCH.
class tst_Instantiation : public QObject
{
    Q_OBJECT

private slots:
    void sameTemplateIdSameInstantiation();
    void chosenClass_data();
    void chosenClass();
    void reachesMembers_data();
    void reachesMembers();
    void instancesKeepTheirNestedTypesApart();
    void typedThroughInstances_data();
    void typedThroughInstances();
    void baseCompletion_data();
    void baseCompletion();
    void installedHeaders_data();
    void installedHeaders();
    void recursionEnds_data();
    void recursionEnds();
    void consideredSetKeepsCallersUntilOutermostEnds();
};

namespace {

// The local or global declaration of the given name visible at the marker.
Symbol *declarationAt(const CppSnippet &s, const char *variable)
{
    // The search goes from the innermost scope outwards and stops at the first hit, so a local
    // hides a global of the same name. In the first test, b and c are found inside f(), while a is
    // found only once the walk has got out to the global scope.
    for (Scope *scope = s.scope(); scope; scope = scope->enclosingScope()) {
        for (int i = 0; i < scope->memberCount(); ++i) {
            Symbol *member = scope->memberAt(i);
            const Identifier *id = member->name() ? member->name()->identifier() : nullptr;
            // Classes, functions with a body and templates are passed over, so a type that shares
            // the variable's name is not returned in its place. The identifier is tested before
            // qstrcmp because a member may have no name at all.
            if (member->asDeclaration() && id && qstrcmp(id->chars(), variable) == 0)
                return member;
        }
    }
    return nullptr;
}

// The name of the class a variable at the marker is declared with.
const Name *typeNameOf(const CppSnippet &s, const char *variable)
{
    Symbol *declaration = declarationAt(s, variable);
    if (!declaration || !declaration->type().isValid())
        return nullptr;
    // For "A<int> x" this is the name object of that template-id. It is handed on uncopied,
    // because sameTemplateIdSameInstantiation() compares its address with templateId(). A variable
    // of builtin or pointer type is no NamedType and gives null, which bindingOf() passes on.
    const NamedType *named = declaration->type()->asNamedType();
    return named ? named->name() : nullptr;
}

// The name is looked up from the marker's scope, not from the scope that holds the declaration, so
// a type has to be nameable at '@' to be found. Null comes back both for a variable without a
// named type and for a failed lookup; callers check it before using the binding.
ClassOrNamespace *bindingOf(const LookupContext &context, const CppSnippet &s,
                            const char *variable)
{
    const Name *name = typeNameOf(s, variable);
    return name ? context.lookupType(name, s.scope()) : nullptr;
}

// A binding may stand for several symbols, such as a forward declaration next to the definition.
// asClass() lets only a definition through, so the result is null when there is none. The binding
// itself must not be null; membersOf() checks that before calling.
Class *firstClass(ClassOrNamespace *binding)
{
    for (Symbol *symbol : binding->symbols()) {
        if (Class *clazz = symbol->asClass())
            return clazz;
    }
    return nullptr;
}

// "type name" of each member of the binding's class, joined by "; ".
QString membersOf(ClassOrNamespace *binding)
{
    Class *clazz = binding ? firstClass(binding) : nullptr;
    // A missing class becomes text, so the comparison in chosenClass() fails with something
    // readable instead of dereferencing null.
    if (!clazz)
        return QStringLiteral("<no class>");
    const Overview oo;
    QStringList members;
    // Members are listed in the order of their declaration, and prettyType() places the name
    // inside the type where C++ wants it: P<int> with "T t; U u;" and U = T * prints as "int t;
    // int *u". One string thus shows both which class was chosen, by the member names, and what
    // was substituted, by the types.
    for (int i = 0; i < clazz->memberCount(); ++i) {
        Symbol *member = clazz->memberAt(i);
        members.append(oo.prettyType(member->type(), member->name()));
    }
    return members.join(QStringLiteral("; "));
}

// Peels off functions, pointers and references in whatever order they are nested, until something
// else is left. For "T &front()" in vector<QString> the steps are function, reference, then the
// named type QString. A builtin or an array also ends the loop, and asNamedType() gives null for
// it.
const NamedType *namedTypeBehindIndirections(FullySpecifiedType type)
{
    while (type.isValid()) {
        if (Function *function = type->asFunctionType())
            type = function->returnType();
        else if (PointerType *pointer = type->asPointerType())
            type = pointer->elementType();
        else if (ReferenceType *reference = type->asReferenceType())
            type = reference->elementType();
        else
            return type->asNamedType();
    }
    return nullptr;
}

// Follows a chain of members from a binding, as p.a.b or p->a().b would,
// through each declaration a member name finds, and prints the last
// member's type; "<lost at member>" where every way breaks.
QString walk(ClassOrNamespace *binding, Control *control, const QStringList &path)
{
    // The path must hold at least one name, since first() is taken before anything is checked. The
    // recursion keeps to this: mid(1) is reached only after the one-element path has returned.
    const QString lost = "<lost at " + path.first() + '>';
    if (!binding)
        return lost;
    const QByteArray member = path.first().toUtf8();
    const QList<LookupItem> items
            = binding->lookup(control->identifier(member.constData(), member.size()));
    if (items.isEmpty())
        return lost;
    // The last step prints the first declaration found and ignores further overloads, whereas the
    // steps before it try each item in turn. The type is printed as declared, so a typedef name is
    // not resolved here.
    if (path.size() == 1)
        return Overview().prettyType(items.first().type());
    // This is the answer if no item leads any further. For {"front", "length"} on an unexpanded
    // vector, front is found but its type is still T &, which leads to no class with a length, so
    // the text is "<lost at length>".
    QString result = "<lost at " + path.at(1) + '>';
    for (const LookupItem &item : items) {
        const NamedType *named = namedTypeBehindIndirections(item.type());
        // The type name is resolved from the binding the walk came through, even if the member was
        // found in one of its bases. That lets a name which several instances share mean what it
        // means for this instance. A type with no name behind it passes null on, and the recursive
        // call turns that into a "<lost at ...>" text.
        const QString next = walk(named ? binding->lookupType(named->name()) : nullptr, control,
                                  path.mid(1));
        // Testing the prefix is enough to tell failure from success, as a printed C++ type does
        // not begin with '<'. The first way that gets through wins, and later items are not tried.
        if (!next.startsWith(QLatin1String("<lost")))
            return next;
        // Report the way that went furthest.
        if (next != "<lost at " + path.at(1) + '>')
            result = next;
    }
    return result;
}

// A snippet with a context on it, templates expanded or not.
struct Typed
{
    // The expansion switch is set here, before a caller can make a request, so no instance in this
    // context is made under the other setting.
    Typed(const QByteArray &code, bool expand, const QList<CppSnippet::File> &files = {})
        : s(code, files), context(s.document(), s.snapshot())
    {
        context.setExpandTemplates(expand);
    }

    // Each call goes to the same context, so an instance made for one request is there to be met
    // by the next. The tests that compare bindings by pointer, or look for leftovers of an earlier
    // request, depend on this.
    ClassOrNamespace *binding(const char *variable) const
    {
        return bindingOf(context, s, variable);
    }
    QString walk(ClassOrNamespace *binding, const QStringList &path) const
    {
        // The leading :: is needed because this member hides the free function of the same name.
        // The control is the one of the snippet's own document, which makes the identifiers that
        // are looked up.
        return ::walk(binding, s.document()->control(), path);
    }
    // With a single name in the path, walk() returns either the member's type or a "<lost at ...>"
    // text, so the prefix decides. A null binding counts as not reached.
    bool reaches(ClassOrNamespace *binding, const QString &member) const
    {
        return !walk(binding, {member}).startsWith(QLatin1String("<lost"));
    }

    // The snippet has to stay declared before the context: members are initialised in the order of
    // their declaration, and the context is built from the snippet's document and snapshot.
    const CppSnippet s;
    LookupContext context;
};

} // namespace

// Both requests for one template-id object meet the cached instance; other
// arguments, or an equal template-id of another document, make their own.
void tst_Instantiation::sameTemplateIdSameInstantiation()
{
    // Identity of instances must hold in both modes, whether the instance's class is a clone with
    // the arguments put in or shared with the template.
    for (const bool expand : {false, true}) {
        const Typed t("#include \"a.h\"\n"
                      "A<int> a;\n"
                      "void f() { A<int> b; A<double> c; @ }\n",
                      expand,
                      {{"a.h", "template <class T> struct A { T t; };\n"
                               "A<int> h;\n"}});
        QVERIFY2(t.s.diagnostics().isEmpty(), qPrintable(t.s.diagnostics().join('\n')));
        // The global a is found by way of the enclosing scopes, b and c directly in f(). The
        // header's h is not asked for by variable name but fetched from its own document further
        // down.
        ClassOrNamespace *a = t.binding("a");
        QVERIFY(a);
        QVERIFY(a->templateId());
        // This compares addresses: the instance remembers the very name object it was requested
        // with, not merely an equal one.
        QCOMPARE(a->templateId(), typeNameOf(t.s, "a"));
        // Both declarations say A<int> in one document, whose Control keeps one object for equal
        // template-ids. The second request therefore carries the same name object and has to meet
        // the first instance.
        QCOMPARE(t.binding("b"), a);
        ClassOrNamespace *c = t.binding("c");
        QVERIFY(c && c != a);
        // Asking for a once more, after A<double> was made, shows that a further instance of the
        // template does not displace an earlier one.
        QCOMPARE(t.binding("a"), a);

        // Index 1 is the declaration of h, since the template is the first member of the header's
        // global namespace. Its A<int> belongs to another document and thus to another Control, so
        // it equals the snippet's A<int> in content but is a different object.
        Symbol *h = t.s.document("a.h")->globalNamespace()->memberAt(1);
        const NamedType *fromHeader = h->type()->asNamedType();
        QVERIFY(fromHeader);
        // The lookup starts from the snippet's scope, as it did for a, so the name object is the
        // one thing that differs. The instance must be a new one, and the repeated lookup below
        // must find that one again.
        ClassOrNamespace *other = t.context.lookupType(fromHeader->name(), t.s.scope());
        QVERIFY(other && other != a);
        QCOMPARE(t.context.lookupType(fromHeader->name(), t.s.scope()), other);
    }
}

// Which class an instance is made from, shown by its members as cloned (or
// shared, without template expansion).
void tst_Instantiation::chosenClass_data()
{
    // Rows stream code, expansion switch and expected members in the order of these columns. The
    // code has to declare a variable x visible at the marker, because chosenClass() asks for that
    // name. Competing classes give their members different names, so the expected text tells which
    // one was taken.
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<bool>("expand");
    QTest::addColumn<QString>("members");

    // For A<int *> the partial specialization binds T to int and prints "int pointee"; the primary
    // template would bind T to int * and print "int *primary". Name and type both give away a
    // wrong choice.
    const QByteArray pointerPartial = "template <class T> struct A { T primary; };\n"
                                      "template <class T> struct A<T *> { T pointee; };\n";
    const QByteArray explicitInt = "template <class T> struct A { T primary; };\n"
                                   "template <> struct A<int> { int special; };\n";

    QTest::newRow("primary") << pointerPartial + "void f() { A<double> x; @ }" << true
                             << "double primary";
    // Without expansion the class is still chosen by the arguments, but its members are the
    // template's own, so the type stays T.
    QTest::newRow("primary-unexpanded") << pointerPartial + "void f() { A<double> x; @ }"
                                        << false << "T primary";
    QTest::newRow("pointer-partial") << pointerPartial + "void f() { A<int *> x; @ }" << true
                                     << "int pointee";
    QTest::newRow("pointer-partial-unexpanded")
            << pointerPartial + "void f() { A<int *> x; @ }" << false << "T pointee";
    // Just one pointer level is taken by the pattern: matching char ** against T * leaves T as
    // char *.
    QTest::newRow("pointer-partial-two-levels")
            << pointerPartial + "void f() { A<char **> x; @ }" << true << "char *pointee";
    QTest::newRow("explicit") << explicitInt + "void f() { A<int> x; @ }" << true
                              << "int special";
    QTest::newRow("explicit-other-argument") << explicitInt + "void f() { A<char> x; @ }"
                                             << true << "char primary";
    QTest::newRow("array-partial")
            << QByteArray("template <class T> struct A { T primary; };\n"
                          "template <class T> struct A<T[]> { T element; };\n"
                          "void f() { A<int[]> x; @ }")
            << false << "T element";
    // A partial specialization for another template's instances binds its
    // parameters to that instance's arguments, wherever they stand.
    const QByteArray templateIdPartial
            = "template <class T> struct Alloc {};\n"
              "template <class T> struct Other {};\n"
              "template <class T, class U> struct Pair {};\n"
              "template <class A, class B = int> struct Traits { A primary; };\n"
              "template <class T, class B> struct Traits<Alloc<T>, B> { B b; T t; };\n"
              "template <class T, class U, class B> struct Traits<Pair<T, U>, B> { U u; T t; };\n";
    // T is bound to long, the argument inside Alloc, and B to char, the second argument of Traits.
    // Binding by position would make T the whole Alloc<long>. The members stand in the opposite
    // order to the parameters, so a mix-up shows in the text.
    QTest::newRow("template-id-partial")
            << templateIdPartial + "void f() { Traits<Alloc<long>, char> x; @ }" << true
            << "char b; long t";
    QTest::newRow("template-id-partial-unexpanded")
            << templateIdPartial + "void f() { Traits<Alloc<long>, char> x; @ }" << false
            << "B b; T t";
    // Two parameters come out of one argument: T is long and U is short from Pair<long, short>,
    // while B takes the char that follows.
    QTest::newRow("template-id-partial-two-parameters")
            << templateIdPartial + "void f() { Traits<Pair<long, short>, char> x; @ }" << true
            << "short u; long t";
    // Other<long> has the same shape as Alloc<T> but names a different template, so it fits
    // neither partial specialization. The primary then takes it whole as A, with B left to its
    // default int.
    QTest::newRow("template-id-partial-other-template")
            << templateIdPartial + "void f() { Traits<Other<long> > x; @ }" << true
            << "Other<long> primary";
    // The default is written in terms of an earlier parameter, so T must be bound first: with T as
    // int, U becomes int *.
    QTest::newRow("default-argument")
            << QByteArray("template <class T, class U = T *> struct P { T t; U u; };\n"
                          "void f() { P<int> x; @ }")
            << true << "int t; int *u";
    // A parameter with neither argument nor default does not make the request fail. It keeps its
    // own name in the member's type while T is replaced as usual.
    QTest::newRow("missing-argument-without-default")
            << QByteArray("template <class T, class U> struct P { T t; U u; };\n"
                          "void f() { P<int> x; @ }")
            << true << "int t; U u";
    QTest::newRow("extra-argument-ignored")
            << QByteArray("template <class T> struct P { T t; };\n"
                          "void f() { P<int, char> x; @ }")
            << true << "int t";
    // The inner template needs two sets of arguments at once: T is int from O<int>, and U is char
    // from I<char>. Dropping the outer set would leave "T t".
    QTest::newRow("member-template-of-an-instance")
            << QByteArray("template <class T> struct O {\n"
                          "    template <class U> struct I { T t; U u; };\n"
                          "};\n"
                          "void f() { O<int>::I<char> x; @ }")
            << true << "int t; char u";
    QTest::newRow("through-using-declaration")
            << QByteArray("namespace N { template <class T> struct A { T inN; }; }\n"
                          "using N::A;\n"
                          "void f() { A<long> x; @ }")
            << true << "long inN";
    // A partial specialization is chosen only when every argument, defaults
    // filled in, fits its pattern.
    QTest::newRow("array-partial-not-for-plain-type")
            << QByteArray("template <class T> struct Del {};\n"
                          "template <class T, class D = Del<T> > struct U { T primary; };\n"
                          "template <class T, class D> struct U<T[], D> { T element; };\n"
                          "void f() { U<double> x; @ }")
            << true << "double primary";
    // One argument is written but the pattern has two. D first becomes the default Del<double[]>,
    // and then T[] takes double[] with T as double.
    QTest::newRow("array-partial-with-default")
            << QByteArray("template <class T> struct Del {};\n"
                          "template <class T, class D = Del<T> > struct U { T primary; };\n"
                          "template <class T, class D> struct U<T[], D> { T element; };\n"
                          "void f() { U<double[]> x; @ }")
            << true << "double element";
    // Three arguments cannot fill a pattern of two, so the primary with its pack remains. The next
    // row has exactly two, which bind A to int and B to char.
    QTest::newRow("pack-primary-not-two-argument-partial")
            << QByteArray("template <class... T> struct Tup { int primary; };\n"
                          "template <class A, class B> struct Tup<A, B> { A first; B second; };\n"
                          "void f() { Tup<int, int, int> x; @ }")
            << true << "int primary";
    QTest::newRow("pack-two-argument-partial")
            << QByteArray("template <class... T> struct Tup { int primary; };\n"
                          "template <class A, class B> struct Tup<A, B> { A first; B second; };\n"
                          "void f() { Tup<int, char> x; @ }")
            << true << "int first; char second";
    // An explicit specialization wants the same type, not just the same class behind it: const V &
    // is not V.
    QTest::newRow("explicit-not-for-const-reference")
            << QByteArray("struct V {};\n"
                          "template <class T> struct M { int primary; };\n"
                          "template <> struct M<V> { int special; };\n"
                          "void f() { M<const V &> x; @ }")
            << true << "int primary";
    QTest::newRow("explicit-void-not-for-int")
            << QByteArray("template <class T> struct FW { T primary; };\n"
                          "template <> struct FW<void> { int special; };\n"
                          "void f() { FW<int> x; @ }")
            << true << "int primary";
    // Together with the row before, this shows that the specialization for void is taken for void
    // and for no reason other than that.
    QTest::newRow("explicit-void")
            << QByteArray("template <class T> struct FW { T primary; };\n"
                          "template <> struct FW<void> { int special; };\n"
                          "void f() { FW<void> x; @ }")
            << true << "int special";
    // Values are not evaluated: a partial specialization for one of them,
    // the default's included, is taken over a primary template left undefined.
    QTest::newRow("value-partial-for-default")
            << QByteArray("template <class T, bool B = sizeof(T) == 4> struct Ins;\n"
                          "template <class T> struct Ins<T, true> { T chosen; };\n"
                          "void f() { Ins<int> x; @ }")
            << true << "int chosen";
    // A void_t partial specialization fits where the types it names exist
    // for the argument, as substitution would tell.
    const QByteArray voidPartial
            = "template <class...> using void_t = void;\n"
              "template <class I, class = void_t<> > struct Traits { int primary; };\n"
              "template <class I> struct Traits<I, void_t<typename I::pointer> > { I partial; };\n"
              "struct It { typedef char *pointer; };\n"
              "struct Derived : It {};\n"
              "struct Plain { char *pointer; };\n";
    QTest::newRow("void-t-partial") << voidPartial + "void f() { Traits<It> x; @ }" << true
                                    << "It partial";
    QTest::newRow("void-t-partial-unexpanded") << voidPartial + "void f() { Traits<It> x; @ }"
                                               << false << "I partial";
    // Derived declares no pointer itself; the name is found in its base It, so the check has to
    // look through bases.
    QTest::newRow("void-t-partial-for-an-inherited-type")
            << voidPartial + "void f() { Traits<Derived> x; @ }" << true << "Derived partial";
    // Plain has a member called pointer, but it is data and not a type. Finding the name is not
    // enough; it has to name a type.
    QTest::newRow("void-t-primary-for-a-data-member")
            << voidPartial + "void f() { Traits<Plain> x; @ }" << true << "int primary";
    QTest::newRow("void-t-primary-for-a-builtin")
            << voidPartial + "void f() { Traits<int> x; @ }" << true << "int primary";
    // Values the model can tell, enumerators, constants of classes and
    // defaults made of them, choose the explicit or partial specialization
    // for their value, however they are spelled.
    const QByteArray modes
            = "enum Mode { Fast, Safe = Fast + 2, Checked };\n"
              "struct Config { enum { mode = Safe }; };\n"
              "template <Mode M> struct Pick { int primary; };\n"
              "template <> struct Pick<Safe> { int safe; };\n"
              "template <> struct Pick<Checked> { int checked; };\n"
              "template <Mode M> using PickOf = Pick<M>;\n"
              "template <class T, Mode M = Fast> struct Store { T primary; };\n"
              "template <class T> struct Store<T, Safe> { T safe; };\n"
              "template <class T, Mode M> struct Store<T *, M> { T pointee; };\n"
              "template <Mode M, int After = M + 1> struct Next { int primary; };\n"
              "template <Mode M> struct Next<M, Checked> { int beforeChecked; };\n";
    // The enumerators count as Fast 0, Safe 0 + 2 = 2 and Checked 3. The argument is written
    // Mode::Safe and the specialization says Safe, so the match must be made on the value 2 and
    // not on the spelling.
    QTest::newRow("explicit-for-a-qualified-enumerator")
            << modes + "void f() { Pick<Mode::Safe> x; @ }" << true << "int safe";
    // Two steps lead to the value: Config::mode is initialised with Safe, and Safe is 2.
    QTest::newRow("explicit-for-a-class-constant")
            << modes + "void f() { Pick<Config::mode> x; @ }" << true << "int safe";
    // Checked has no initializer of its own, so its value is the previous enumerator's plus one,
    // 3.
    QTest::newRow("explicit-for-an-enumerator-counted-on")
            << modes + "void f() { Pick<Mode::Checked> x; @ }" << true << "int checked";
    QTest::newRow("primary-for-another-value")
            << modes + "void f() { Pick<Mode::Fast> x; @ }" << true << "int primary";
    // The alias's parameter M must be replaced by Mode::Safe before a class for Pick is chosen;
    // with M left in, there would be no value to compare.
    QTest::newRow("explicit-through-an-alias-template")
            << modes + "void f() { PickOf<Mode::Safe> x; @ }" << true << "int safe";
    // int is no pointer, so Store<T *, M> drops out, and the value 2 fits the specialization for
    // Safe.
    QTest::newRow("partial-for-a-value")
            << modes + "void f() { Store<int, Mode::Safe> x; @ }" << true << "int safe";
    // The omitted argument is filled in as Fast, which is 0 and not 2, so the specialization for
    // Safe is refused.
    QTest::newRow("primary-for-a-default-value")
            << modes + "void f() { Store<int> x; @ }" << true << "int primary";
    // Here M is a parameter of the partial specialization and takes whichever value is given,
    // while T * binds T to int. The specialization for Safe does not compete, as Checked is 3.
    QTest::newRow("partial-deducing-a-value")
            << modes + "void f() { Store<int *, Checked> x; @ }" << true << "int pointee";
    QTest::newRow("partial-deducing-a-default-value")
            << modes + "void f() { Store<int *> x; @ }" << true << "int pointee";
    // The default is computed from the first argument: After is Safe + 1 = 3, which is Checked. In
    // the row below, Fast + 1 is 1, so the primary is taken.
    QTest::newRow("partial-for-a-default-from-an-argument")
            << modes + "void f() { Next<Safe> x; @ }" << true << "int beforeChecked";
    QTest::newRow("primary-for-a-default-from-another-argument")
            << modes + "void f() { Next<Fast> x; @ }" << true << "int primary";
    // An explicit specialization for a literal is taken for that value only.
    const QByteArray literal = "template <bool> struct Cond { int primary; };\n"
                               "template <> struct Cond<false> { int special; };\n";
    QTest::newRow("explicit-for-a-literal") << literal + "void f() { Cond<false> x; @ }" << true
                                            << "int special";
    QTest::newRow("explicit-not-for-another-literal")
            << literal + "void f() { Cond<true> x; @ }" << true << "int primary";
    // A constant member's initializer is its value, constexpr or static const.
    const QByteArray trait = literal
            + "template <class T, T v> struct IC { static constexpr T value = v; };\n"
              "template <class A, class B> struct Same : IC<bool, false> {};\n"
              "template <class A> struct Same<A, A> : IC<bool, true> {};\n"
              "struct K { static const bool no = false; static constexpr bool yes = !no; };\n";
    // The value is reached through several choices: int and char differ, so the primary Same is
    // taken, its base is IC<bool, false>, and the initializer v of value stands for false. That
    // picks Cond<false>.
    QTest::newRow("explicit-for-a-trait-value")
            << trait + "void f() { Cond<Same<int, char>::value> x; @ }" << true << "int special";
    // Both arguments are int, so the repeated A in Same<A, A> fits and the base is IC<bool, true>.
    // Cond has no specialization for true.
    QTest::newRow("primary-for-another-trait-value")
            << trait + "void f() { Cond<Same<int, int>::value> x; @ }" << true << "int primary";
    QTest::newRow("explicit-for-a-static-const-member")
            << trait + "void f() { Cond<K::no> x; @ }" << true << "int special";
    // The initializer is an expression over another member: yes is !no, no is false, and the
    // result is true.
    QTest::newRow("primary-for-a-constexpr-member")
            << trait + "void f() { Cond<K::yes> x; @ }" << true << "int primary";
    // A partial specialization for an instance of a variadic template: the
    // pack takes the rest of the instance's arguments.
    const QByteArray tuple
            = "template <class... E> struct Tuple {};\n"
              "template <class T> struct Size { int primary; };\n"
              "template <class... E> struct Size<Tuple<E...> > { int ofTuple; };\n"
              "template <class T> struct First { int primary; };\n"
              "template <class H, class... R> struct First<Tuple<H, R...> > { H head; };\n";
    // The pack E takes the three arguments of the Tuple, although Size itself has a single
    // parameter. The next row does the same with a pack of one.
    QTest::newRow("pack-partial-for-many-arguments")
            << tuple + "void f() { Size<Tuple<int, char, long> > x; @ }" << true << "int ofTuple";
    QTest::newRow("pack-partial-for-one-argument")
            << tuple + "void f() { Size<Tuple<int> > x; @ }" << true << "int ofTuple";
    // The argument's type has to be worked out from the variable t before it can be matched.
    // chosenClass() marks this row as an expected failure and says why.
    QTest::newRow("pack-partial-for-decltype")
            << tuple + "Tuple<int, char> t;\nvoid f() { Size<decltype(t)> x; @ }" << true
            << "int ofTuple";
    // H takes the first argument, char, and R the remaining int, so the member's type shows that
    // head and pack were split in the right place.
    QTest::newRow("pack-partial-head") << tuple + "void f() { First<Tuple<char, int> > x; @ }"
                                       << true << "char head";
    // An explicit specialization for a function type: each spelling of the
    // type is a type of its own, equal in shape.
    const QByteArray functionType = "template <class F> struct Mocker { int primary; };\n"
                                    "template <> struct Mocker<void()> { int special; };\n";
    QTest::newRow("explicit-for-a-function-type")
            << functionType + "void f() { Mocker<void()> x; @ }" << true << "int special";
    // int() and void() differ in their return type alone, so that has to be part of the
    // comparison.
    QTest::newRow("primary-for-another-function-type")
            << functionType + "void f() { Mocker<int()> x; @ }" << true << "int primary";
    // Matching int(bool) against R(A) binds R to int and A to bool. Overview leaves out return
    // types by default, so the expected text shows the binding of A.
    QTest::newRow("function-type-partial")
            << QByteArray("template <class T> struct F;\n"
                          "template <class R, class A> struct F<R(A)> { R call(A); };\n"
                          "void f() { F<int(bool)> x; @ }")
            << true << "call(bool)";
}

void tst_Instantiation::chosenClass()
{
    QFETCH(QByteArray, code);
    QFETCH(bool, expand);
    QFETCH(QString, members);

    const Typed t(code, expand);
    // Diagnostics are checked first, so a mistake in a row's code is reported as such and not as a
    // wrong choice of class.
    QVERIFY2(t.s.diagnostics().isEmpty(), qPrintable(t.s.diagnostics().join('\n')));
    ClassOrNamespace *binding = t.binding("x");
    QVERIFY(binding);
    // The mark applies to the next check that runs, so it has to stand directly before the
    // comparison. It takes effect in the named row alone, and Abort ends that row there. Should
    // the row begin to match, Qt Test reports an unexpected pass and the mark has to go.
    QEXPECT_FAIL("pack-partial-for-decltype",
                 "the specialization choice has no lookup context to type a decltype argument",
                 Abort);
    QCOMPARE(membersOf(binding), members);
}

// What a member chain typed at the marker reaches through an instance:
// template arguments as bases, dependent bases, and with template expansion
// the argument's own members behind returned and nested types.
void tst_Instantiation::reachesMembers_data()
{
    // The path starts at the type of x and names one member per step; the last column is the
    // printed type of the final member, or the "<lost at ...>" text where the chain is meant to
    // break.
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<bool>("expand");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("type");

    const QByteArray string = "struct QString { int length; };\n";
    const QByteArray vector = string
            + "namespace std {\n"
              "template <class T> class vector {\n"
              "public:\n"
              "    T &front() { return *data_; }\n"
              "    T *data_;\n"
              "};\n"
              "}\n"
              "void f() { std::vector<QString> x; @ }";
    // front returns T &, which is QString & in the instance, so the chain goes on into QString and
    // ends at its int. The row after it is the counterpart without expansion, where the type
    // behind front stays T.
    QTest::newRow("vector-front") << vector << true << QStringList{"front", "length"} << "int";
    QTest::newRow("vector-front-unexpanded")
            << vector << false << QStringList{"front", "length"} << "<lost at length>";

    const QByteArray list = string
            + "template <class T> struct list {\n"
              "    struct node { T value; node *next; };\n"
              "    struct counter { int count; };\n"
              "    node *head;\n"
              "    counter size;\n"
              "};\n"
              "void f() { list<QString> x; @ }";
    // node is a class within the template and uses T, so the instance needs a node of its own in
    // which value is a QString.
    QTest::newRow("nested-class") << list << true << QStringList{"head", "value", "length"}
                                  << "int";
    // next is declared inside node with type node *. It has to lead back to the instance's node
    // each time; a step into the template's node would end with a value of type T.
    QTest::newRow("nested-class-twice")
            << list << true << QStringList{"head", "next", "next", "value", "length"} << "int";
    // counter does not mention T at all, and still has to be found from within the instance.
    QTest::newRow("nested-independent-class")
            << list << true << QStringList{"size", "count"} << "int";

    const QByteArray fromParameter = "struct X { int fromX; };\n"
                                     "template <class T> struct D : T { int own; };\n"
                                     "void f() { D<X> x; @ }";
    // The base is the parameter itself. Even without expansion it has to be replaced by the
    // argument X for fromX to be found.
    QTest::newRow("base-from-parameter") << fromParameter << false << QStringList{"fromX"}
                                         << "int";
    QTest::newRow("base-from-parameter-expanded")
            << fromParameter << true << QStringList{"fromX"} << "int";
    // T is what stands inside Box, so the base is X and not Box<X>. This connects the choice of a
    // specialization with the completion of its bases.
    QTest::newRow("base-from-parameter-of-template-id-partial")
            << QByteArray("struct X { int fromX; };\n"
                          "template <class T> struct Box {};\n"
                          "template <class T> struct D { int primary; };\n"
                          "template <class T> struct D<Box<T> > : T { int own; };\n"
                          "void f() { D<Box<X> > x; @ }")
            << false << QStringList{"fromX"} << "int";
    QTest::newRow("base-from-default-parameter")
            << QByteArray("struct X { int fromX; };\n"
                          "template <class T, class B = X> struct D : B { T own; };\n"
                          "void f() { D<int> x; @ }")
            << true << QStringList{"fromX"} << "int";

    const QByteArray dependent = string
            + "template <class T> struct Base { T baseValue; };\n"
              "template <class T> struct Derived : Base<T> {};\n"
              "void f() { Derived<QString> x; @ }";
    // The base Base<T> becomes Base<QString>, whose baseValue is then a QString with a length.
    QTest::newRow("dependent-base") << dependent << true
                                    << QStringList{"baseValue", "length"} << "int";
    // Unexpanded, members of a base instance are typed for its arguments
    // as they are found.
    QTest::newRow("dependent-base-unexpanded")
            << dependent << false << QStringList{"baseValue", "length"} << "int";
    const QByteArray defaultInBase = string
            + "template <class T> struct Alloc { T allocated; };\n"
              "template <class U, class B> struct Base { B allocator; };\n"
              "template <class T, class A = Alloc<T> > struct Vec : Base<T, A> {};\n"
              "void f() { Vec<QString> x; @ }";
    // The omitted A becomes Alloc<QString> and is passed on to the base as B. The chain then reads
    // allocator as Alloc<QString>, allocated as QString, and length as int.
    QTest::newRow("dependent-base-with-default-argument")
            << defaultInBase << true << QStringList{"allocator", "allocated", "length"} << "int";
    // The base is a class nested in another instance, so Outer<QString> has to be made before its
    // Inner can serve as the base.
    QTest::newRow("qualified-dependent-base")
            << string
                   + "template <class T> struct Outer { struct Inner { T deep; }; };\n"
                     "template <class T> struct H : Outer<T>::Inner {};\n"
                     "void f() { H<QString> x; @ }"
            << true << QStringList{"deep", "length"} << "int";
    // The leading :: sends the lookup of the base to the global scope, while its argument T still
    // has to come from Derived in N.
    QTest::newRow("global-qualified-dependent-base")
            << string
                   + "template <class U> struct Base { U baseValue; };\n"
                     "namespace N { template <class T> struct Derived : ::Base<T> {}; }\n"
                     "void f() { N::Derived<QString> x; @ }"
            << true << QStringList{"baseValue", "length"} << "int";
    // A member typedef naming an instance of another template with the
    // parameters names, in an instance, the instance with the arguments.
    const QByteArray typedefOfInstance
            = string
            + "template <class T> struct Base { T value; typedef T type; };\n"
              "template <class T> struct D {\n"
              "    typedef Base<T> base;\n"
              "    typedef typename base::type type;\n"
              "    base b;\n"
              "    type t;\n"
              "};\n"
              "void f() { D<QString> x; @ }";
    // b has the type base, a typedef for Base<T>. Seen from D<QString> it must name Base<QString>,
    // which makes value a QString.
    QTest::newRow("typedef-of-an-instance")
            << typedefOfInstance << true << QStringList{"b", "value", "length"} << "int";
    // An alias template's arguments go where its own type puts them.
    const QByteArray alias
            = string
            + "template <class T, class U> struct Pair { T first; U second; };\n"
              "struct Holder { template <class U> using rebound = Pair<int, U>; };\n"
              "template <class V> struct Traits { template <class U> using rebound = Pair<V, U>; };\n";
    // The alias has one parameter but Pair has two: rebound<QString> stands for Pair<int,
    // QString>, so the argument written first ends up as the type of second.
    QTest::newRow("alias-template-member")
            << alias + "void f() { Holder::rebound<QString> x; @ }" << true
            << QStringList{"second", "length"} << "int";
    QTest::newRow("alias-template-member-of-an-instance")
            << alias + "void f() { Traits<char>::rebound<QString> x; @ }" << true
            << QStringList{"second", "length"} << "int";
    // Here V from the enclosing instance is QString and U is char, giving Pair<QString, char>.
    // Looking at first checks the outer argument, as the row before checks the alias's own.
    QTest::newRow("alias-template-member-takes-the-instance-argument")
            << alias + "void f() { Traits<QString>::rebound<char> x; @ }" << true
            << QStringList{"first", "length"} << "int";
    // Inside an instance its template's name with other arguments is
    // another instance.
    QTest::newRow("other-instance-from-inside")
            << string
                   + "template <class T> struct Al {\n"
                     "    template <class U> struct rebind { typedef Al<U> other; };\n"
                     "    T *p;\n"
                     "};\n"
                     "void f() { Al<int>::rebind<QString>::other x; @ }"
            << true << QStringList{"p", "length"} << "int";
    QTest::newRow("pointer-partial-pointee")
            << string
                   + "template <class T> struct P { T primary; };\n"
                     "template <class T> struct P<T *> { T pointee; };\n"
                     "void f() { P<QString *> x; @ }"
            << true << QStringList{"pointee", "length"} << "int";
}

void tst_Instantiation::reachesMembers()
{
    QFETCH(QByteArray, code);
    QFETCH(bool, expand);
    QFETCH(QStringList, path);
    QFETCH(QString, type);

    const Typed t(code, expand);
    QVERIFY2(t.s.diagnostics().isEmpty(), qPrintable(t.s.diagnostics().join('\n')));
    ClassOrNamespace *binding = t.binding("x");
    QVERIFY(binding);
    QCOMPARE(t.walk(binding, path), type);
}

// Each instance of a template has its own instances of the nested classes
// that use the parameters, whichever was made first.
void tst_Instantiation::instancesKeepTheirNestedTypesApart()
{
    // The nested class is called node in both instances and uses T in both, so confusing the two
    // would show up as a wrong type for value.
    const Typed t("struct QString { int length; };\n"
                  "template <class T> struct list { struct node { T value; }; node *head; };\n"
                  "void f() { list<int> y; list<QString> x; @ }",
                  true);
    ClassOrNamespace *y = t.binding("y");
    ClassOrNamespace *x = t.binding("x");
    QVERIFY(x && y && x != y);
    QCOMPARE(t.walk(y, {"head", "value"}), QString("int"));
    QCOMPARE(t.walk(x, {"head", "value", "length"}), QString("int"));
    // y is walked again after x, since the node made for list<QString> in between must not have
    // replaced the one of list<int>.
    QCOMPARE(t.walk(y, {"head", "value"}), QString("int"));
    // Equal printed types could still come from one shared class, so the two node bindings are
    // compared by address as well.
    QVERIFY(x->lookupType(t.s.document()->control()->identifier("node"))
            != y->lookupType(t.s.document()->control()->identifier("node")));
}

// What an expression typed at the marker has for its class with template
// expansion on, through typedefs that name members of other instances as the
// standard library's allocator traits do: a partial specialization for the
// allocator's instances and an alias template member.
void tst_Instantiation::typedThroughInstances_data()
{
    // The expression is what gets typed at the marker, and elementClass is the name of the class a
    // '.' after it would give access to.
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QString>("elementClass");

    const QByteArray string = "struct QString { int length; };\n";
    // The type of x.t is resolved in steps: type is base::type, base is Base<QString>, and its
    // type is T, that is QString.
    QTest::newRow("typedef-through-an-instance")
            << string
                   + "template <class T> struct Base { typedef T type; };\n"
                     "template <class T> struct D {\n"
                     "    typedef Base<T> base;\n"
                     "    typedef typename base::type type;\n"
                     "    type t;\n"
                     "};\n"
                     "void f() { D<QString> x; @ }"
            << QByteArray("x.t") << "QString";

    // The argument is a typedef of the instance; only its target fits the
    // specialization.
    QTest::newRow("typedef-argument-chooses-the-specialization")
            << string
                   + "template <class T> struct wrap {};\n"
                     "template <class T> struct traits { typedef wrap<T> type; };\n"
                     "template <class T> struct traits<wrap<T> > { typedef T type; };\n"
                     "template <class T> struct holder {\n"
                     "    typedef wrap<T> wrapped;\n"
                     "    typedef typename traits<wrapped>::type type;\n"
                     "    type t;\n"
                     "};\n"
                     "void f() { holder<QString> h; @ }"
            << QByteArray("h.t") << "QString";
    // wrapped is maker::make<QString>, which the alias turns into wrap<QString>. Only this target
    // fits traits<wrap<T> >, whose type is QString; the primary's type would be a wrap instance.
    QTest::newRow("typedef-argument-through-an-alias-template")
            << string
                   + "template <class T> struct wrap {};\n"
                     "template <class T> struct traits { typedef wrap<T> type; };\n"
                     "template <class T> struct traits<wrap<T> > { typedef T type; };\n"
                     "struct maker { template <class U> using make = wrap<U>; };\n"
                     "template <class T> struct holder {\n"
                     "    typedef maker::make<T> wrapped;\n"
                     "    typedef typename traits<wrapped>::type type;\n"
                     "    type t;\n"
                     "};\n"
                     "void f() { holder<QString> h; @ }"
            << QByteArray("h.t") << "QString";

    // A typedef of the template naming an instance with a typedef argument:
    // the binder's instance of it knows nothing of that argument.
    QTest::newRow("typedef-naming-an-instance-with-a-typedef-argument")
            << string
                   + "template <class A> struct traits_base { typedef A value_type; };\n"
                     "template <class A> struct traits {\n"
                     "    typedef traits_base<A> base_type;\n"
                     "    typedef typename base_type::value_type value_type;\n"
                     "    typedef value_type &reference;\n"
                     "};\n"
                     "template <class T> struct holder {\n"
                     "    typedef T item;\n"
                     "    typedef traits<item> item_traits;\n"
                     "    typedef typename item_traits::reference reference;\n"
                     "    reference front();\n"
                     "};\n"
                     "void f() { holder<QString> h; @ }"
            << QByteArray("h.front()") << "QString";

    // For v.front() the way is long: the base's alloc_type rebinds allocator<QString> to itself
    // through the specialization's rebind_alloc, traits becomes alloc_traits<allocator<QString> >,
    // and reference is its value_type &. The specialization makes that QString, the primary would
    // make it the allocator.
    const QByteArray vector
            = string
            + "namespace std {\n"
              "template <class T> struct allocator { typedef T value_type; };\n"
              "template <class T> struct counting { typedef T value_type; };\n"
              // The primary template makes the allocator itself the value
              // type, to tell it from the specialization.
              "template <class A> struct allocator_traits {\n"
              "    typedef A value_type;\n"
              "    template <class U> using rebind_alloc = A;\n"
              "};\n"
              "template <class T> struct allocator_traits<allocator<T> > {\n"
              "    using value_type = T;\n"
              "    template <class U> using rebind_alloc = allocator<U>;\n"
              "};\n"
              "template <class A> struct alloc_traits : allocator_traits<A> {\n"
              "    typedef allocator_traits<A> base_type;\n"
              "    typedef typename base_type::value_type value_type;\n"
              "    typedef value_type &reference;\n"
              "    template <class T> struct rebind\n"
              "    { typedef typename base_type::template rebind_alloc<T> other; };\n"
              "};\n"
              "template <class T, class A> struct vector_base {\n"
              "    typedef typename alloc_traits<A>::template rebind<T>::other alloc_type;\n"
              "    T first;\n"
              "};\n"
              "template <class T, class A = allocator<T> >\n"
              "class vector : protected vector_base<T, A> {\n"
              "    typedef vector_base<T, A> base;\n"
              "    typedef typename base::alloc_type alloc_type;\n"
              "    typedef alloc_traits<alloc_type> traits;\n"
              "public:\n"
              "    typedef typename traits::reference reference;\n"
              "    reference front();\n"
              "    base impl;\n"
              "};\n"
              "}\n";
    // The instance named by a typedef is first found among the instance's
    // bases, not as the template's own base with the parameters left in.
    QTest::newRow("base-instance-named-by-a-typedef")
            << vector + "void f() { std::vector<QString> v; @ }" << QByteArray("v.impl.first")
            << "QString";
    QTest::newRow("specialization-for-the-allocator")
            << vector + "void f() { std::vector<QString> v; @ }" << QByteArray("v.front()")
            << "QString";
    // The traits typedef stands in the base, named with the base's own
    // typedef, and the class takes it through a typedef of the base.
    const QByteArray list
            = vector
            + "namespace std {\n"
              "template <class T, class A> struct list_base {\n"
              "    typedef typename alloc_traits<A>::template rebind<T>::other alloc_type;\n"
              "    typedef alloc_traits<alloc_type> alloc_traits_type;\n"
              "};\n"
              "template <class T, class A = allocator<T> >\n"
              "class list : protected list_base<T, A> {\n"
              "    typedef list_base<T, A> base;\n"
              "    typedef typename base::alloc_type alloc_type;\n"
              "    typedef typename base::alloc_traits_type alloc_traits_type;\n"
              "public:\n"
              "    typedef typename alloc_traits_type::reference reference;\n"
              "    reference front();\n"
              "};\n"
              "}\n";
    // Compared with vector there is one more step: list takes alloc_traits_type from list_base,
    // where it is written with list_base's own alloc_type, so that name has to be resolved in the
    // base's instance.
    QTest::newRow("traits-typedef-of-the-base")
            << list + "void f() { std::list<QString> l; @ }" << QByteArray("l.front()")
            << "QString";
    // counting<QString> does not fit the specialization for allocator<T>. The primary's
    // rebind_alloc gives back A and its value_type is A too, so the element is the counting
    // instance.
    QTest::newRow("primary-for-another-allocator")
            << vector + "void f() { std::vector<QString, std::counting<QString> > v; @ }"
            << QByteArray("v.front()") << "counting";
}

void tst_Instantiation::typedThroughInstances()
{
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, expression);
    QFETCH(QString, elementClass);

    const CppSnippet s(code);
    QVERIFY2(s.diagnostics().isEmpty(), qPrintable(s.diagnostics().join('\n')));
    TypeOfExpression typer;
    // The document and the expansion switch are both set before the expression is typed below.
    typer.init(s.document(), s.snapshot());
    typer.setExpandTemplates(true);
    const QList<LookupItem> items = typer(expression, s.scope(), TypeOfExpression::Preprocess);
    QVERIFY(!items.isEmpty());
    // The operator matters: T_DOT asks for the class whose members a '.' would offer, so a
    // reference or a typedef in the expression's type has to be resolved down to a class. The
    // context is fetched after the typing, so the resolver works on the one the expression was
    // typed in.
    ClassOrNamespace *element = ResolveExpression(typer.context()).baseExpression(items, T_DOT);
    QVERIFY2(element, qPrintable(Overview().prettyType(items.first().type())));
    Class *clazz = firstClass(element);
    QVERIFY(clazz);
    // The name comes from the class symbol and carries no template arguments, which is why a row
    // can expect plain "counting".
    QCOMPARE(Overview().prettyName(clazz->name()), elementClass);
}

// Bases the binder could not resolve from the class itself are looked up
// from the binding the class is requested from, here through a typedef.
void tst_Instantiation::baseCompletion_data()
{
    // Names a variable whose class is requested before x, to leave behind whatever state such a
    // request leaves.
    QTest::addColumn<QByteArray>("before");

    QTest::newRow("first-request") << QByteArray();
    // A class answered at once must not stay under consideration, or a
    // later class of the same name counts as considered and is not completed.
    QTest::newRow("after-a-class-of-the-same-name") << QByteArray("first");
}

void tst_Instantiation::baseCompletion()
{
    QFETCH(QByteArray, before);

    // Helper is not visible in N, where D is written, but it is visible in M, where Alias is
    // declared. The base can therefore only be found when the class is asked for through the
    // typedef.
    const Typed t("namespace N { struct D : Helper { int inD; }; }\n"
                  "namespace M {\n"
                  "struct Helper { int fromHelper; };\n"
                  "struct D {};\n"
                  "typedef N::D Alias;\n"
                  "}\n"
                  "void f() { M::D first; M::Alias x; @ }",
                  false);
    // first has the type M::D, which shares its simple name with N::D, the class behind x, and
    // nothing else.
    if (!before.isEmpty())
        QVERIFY(t.binding(before.constData()));
    ClassOrNamespace *binding = t.binding("x");
    QVERIFY(binding);
    // inD proves that x is the D of N and not the empty one of M; fromHelper proves that its base
    // was completed.
    QVERIFY(t.reaches(binding, "inD"));
    QVERIFY(t.reaches(binding, "fromHelper"));
}

namespace {

// Serves both as the include directory for the preprocessor and in the test's check that Qt is
// installed, so the two stay in step if it changes.
const char qtIncludes[] = "/usr/include/x86_64-linux-gnu/qt5";

// QtCore and the standard containers as the compiler's preprocessor leaves
// them, with the declarations the rows type; made once, null when that fails.
const CppSnippet *installedHeadersSnippet()
{
    // The lambda runs on the first call and its result is kept for the later rows, as
    // preprocessing and parsing these headers is a lot of work. Null is kept too, so a failure is
    // not tried again.
    static const std::unique_ptr<CppSnippet> snippet = []() -> std::unique_ptr<CppSnippet> {
        const QString qt = QLatin1String(qtIncludes);
        // Without -fPIC the Qt 5 headers may stop with an error, if Qt was built to require
        // position-independent code.
        QByteArray text = TestLib::preprocessedHeaders(
                "#include <QtCore>\n#include <vector>\n#include <map>\n",
                {"-fPIC", "-I", qt, "-I", qt + "/QtCore"});
        if (text.isEmpty())
            return nullptr;
        // The variable column of the rows refers to these names, so a row for a new type needs its
        // declaration added here, ahead of the marker.
        text += "\nvoid f() {\n"
                "    QList<QString> list;\n"
                "    QMap<int, QString>::iterator mapIterator;\n"
                "    QHash<QString, QList<QObject *> > hashOfLists;\n"
                "    QSharedPointer<QObject> sharedPointer;\n"
                "    std::vector<QString> vector;\n"
                "    std::map<int, QString>::iterator stdMapIterator;\n"
                "    @\n"
                "}\n";
        return std::make_unique<CppSnippet>(text);
    }();
    // The static pointer keeps ownership; callers must not delete the snippet.
    return snippet.get();
}

} // namespace

// Instances of the installed Qt and standard templates: with template
// expansion the members of the arguments are reached behind the returned
// types, and nothing in these headers makes a request run away.
void tst_Instantiation::installedHeaders_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<bool>("expand");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("type");

    // first returns a reference to QString, whose size is printed as "() const": the type is given
    // without name, and return types are left out by default.
    QTest::newRow("qlist-first") << QByteArray("list") << true << QStringList{"first", "size"}
                                 << "() const";
    QTest::newRow("qlist-first-unexpanded") << QByteArray("list") << false
                                            << QStringList{"first", "size"} << "<lost at size>";
    QTest::newRow("qmap-iterator") << QByteArray("mapIterator") << true
                                   << QStringList{"value", "size"} << "() const";
    // Two templates are nested here: value leads to QList<QObject *>, first to QObject *, and the
    // pointer is stripped to reach objectName.
    QTest::newRow("qhash-of-lists") << QByteArray("hashOfLists") << true
                                    << QStringList{"value", "first", "objectName"} << "() const";
    QTest::newRow("qsharedpointer-data") << QByteArray("sharedPointer") << true
                                         << QStringList{"data", "objectName"} << "() const";
    // libstdc++ declares _M_impl in the base of vector, so a single step already shows that the
    // dependent base was completed.
    QTest::newRow("std-vector") << QByteArray("vector") << true << QStringList{"_M_impl"}
                                << "_Vector_impl";
    QTest::newRow("std-map-iterator") << QByteArray("stdMapIterator") << true
                                      << QStringList{"_M_node"} << "_Base_ptr";
    // The tree's iterator is shared by every map; seen from the instance it
    // belongs to, its pointee is that map's pair.
    QTest::newRow("std-map-iterator-pointee")
            << QByteArray("stdMapIterator") << true << QStringList{"pointer", "second", "size"}
            << "() const";
}

void tst_Instantiation::installedHeaders()
{
    QFETCH(QByteArray, variable);
    QFETCH(bool, expand);
    QFETCH(QStringList, path);
    QFETCH(QString, type);

    // Both requirements are checked before the snippet is asked for, since building it needs the
    // compiler as well as the Qt headers.
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable(QStringLiteral("g++")).isEmpty(), "g++");
    VORTANE_REQUIRE_TOOL(QFileInfo::exists(QLatin1String(qtIncludes) + "/QtCore/QList"),
                         "qtbase5-dev");
    const CppSnippet *s = installedHeadersSnippet();
    QVERIFY(s);

    // The parsed snippet is shared between rows, but each row gets a new context, so neither the
    // expansion setting nor an instance carries over to the next.
    LookupContext context(s->document(), s->snapshot());
    context.setExpandTemplates(expand);
    ClassOrNamespace *binding = bindingOf(context, *s, variable.constData());
    QVERIFY(binding);
    QCOMPARE(walk(binding, s->document()->control(), path), type);
}

// Templates and classes that lead back to themselves through their bases
// end, reach what they can, and leave no trace for the next request.
void tst_Instantiation::recursionEnds_data()
{
    // member is looked for through x, secondMember through y, which is requested afterwards in the
    // same context.
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<bool>("expand");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("secondMember");

    // B<int> has the base C<int>, which has the base B<int> again. Each variable looks for the
    // member of the other template, so the loop has to be cut only after one full step.
    const QByteArray mutual = "template <class T> struct C;\n"
                              "template <class T> struct B : C<T> { T inB; };\n"
                              "template <class T> struct C : B<T> { T inC; };\n"
                              "void f() { B<int> x; C<int> y; @ }";
    QTest::newRow("mutual") << mutual << false << "inC" << "inB";
    QTest::newRow("mutual-expanded") << mutual << true << "inC" << "inB";

    // A is reached again through both of its bases. x has to get to inC by way of the second base,
    // so running into the loop under B must not end the search under C.
    const QByteArray diamond = "template <class T> struct A;\n"
                               "template <class T> struct B : A<T> { T inB; };\n"
                               "template <class T> struct C : A<T> { T inC; };\n"
                               "template <class T> struct A : B<T>, C<T> { T inA; };\n"
                               "void f() { A<int> x; C<int> y; @ }";
    QTest::newRow("diamond") << diamond << false << "inC" << "inA";
    QTest::newRow("diamond-expanded") << diamond << true << "inC" << "inA";

    // Each step asks for a new, longer template-id; only the bound on the
    // depth of one query ends it.
    QTest::newRow("growing-arguments")
            << QByteArray("template <class T> struct B;\n"
                          "template <class T> struct A : B<A<T> > { T inA; };\n"
                          "template <class T> struct B : A<B<T> > { T inB; };\n"
                          "void f() { A<int> x; B<int> y; @ }")
            << true << "inA" << "inB";
    QTest::newRow("base-is-own-other-instance")
            << QByteArray("template <class T> struct S : S<T *> { T inS; };\n"
                          "void f() { S<int> x; S<char> y; @ }")
            << true << "inS" << "inS";
    // The loop runs through the argument: W<X> has the base X, and X has the base W<X>. Both
    // variables have the same type, so the second request also shows that the first one left a
    // usable instance.
    QTest::newRow("class-through-template-of-itself")
            << QByteArray("template <class T> struct W : T { int inW; };\n"
                          "struct X : W<X> { int inX; };\n"
                          "void f() { W<X> x; W<X> y; @ }")
            << false << "inX" << "inW";
    // A typedef in the template naming the class whose using declaration
    // brought the template in: that class must not become the instance's child.
    QTest::newRow("nested-type-encloses-the-instance")
            << QByteArray("namespace N {\n"
                          "template <class T> struct A { typedef M::Holder X; T t; };\n"
                          "}\n"
                          "namespace M { struct Holder { using N::A; int inHolder; }; }\n"
                          "void f() { M::Holder::A<int> x; M::Holder y; @ }")
            << true << "t" << "inHolder";
    // No template is involved, so the plain completion of bases has to notice the loop by itself.
    QTest::newRow("class-deriving-from-itself")
            << QByteArray("struct S : S { int inS; };\n"
                          "void f() { S x; S y; @ }")
            << false << "inS" << "inS";
}

void tst_Instantiation::recursionEnds()
{
    QFETCH(QByteArray, code);
    QFETCH(bool, expand);
    QFETCH(QString, member);
    QFETCH(QString, secondMember);

    const Typed t(code, expand);
    ClassOrNamespace *first = t.binding("x");
    QVERIFY(first);
    // Counting stops at 100, so a loop among the parents fails the check below instead of hanging
    // the test.
    int depth = 0;
    for (ClassOrNamespace *b = first; b && depth < 100; b = b->parent())
        ++depth;
    QVERIFY2(depth < 100, "the enclosing bindings make a loop");
    QVERIFY(t.reaches(first, member));

    // An independent request afterwards is not cut short by the first one.
    ClassOrNamespace *second = t.binding("y");
    QVERIFY(second);
    // Compares presence, not identity: y's binding must be an instance exactly when y was declared
    // with a template-id. For "M::Holder y" both sides are false, which would break if Holder had
    // been mixed up with an instance.
    QCOMPARE(bool(second->templateId()), bool(typeNameOf(t.s, "y")->asTemplateNameId()));
    QVERIFY(t.reaches(second, secondMember));
}

// An inner request finishing keeps what the outer ones still consider; the
// outermost one finishing empties the set. Equal names of another Control
// count as considered.
void tst_Instantiation::consideredSetKeepsCallersUntilOutermostEnds()
{
    // Each Control makes name objects of its own, so the same template-id can be had as two
    // distinct but equal objects.
    Control control;
    Control other;
    // Builds the template-id for the given identifier with int as its one argument, so that names
    // made here differ by identifier or by Control and by nothing else.
    const auto make = [](Control &c, const char *id) {
        const FullySpecifiedType argument(c.integerType(IntegerType::Int));
        return c.templateNameId(c.identifier(id), false, &argument, 1);
    };
    const TemplateNameId *a = make(control, "A");
    const TemplateNameId *b = make(control, "B");
    const TemplateNameId *c = make(control, "C");

    ConsideredSet<TemplateNameId> set;
    // a goes in first and thereby plays the outermost request, with b nested inside it.
    set.insert(a);
    set.insert(b);
    // b is not the first entry, so clearing it removes nothing: the checks below still find a and
    // b.
    set.clear(b);
    QVERIFY(set.contains(a));
    QVERIFY(set.contains(b));
    // Compares by content, not by address: this B<int> was never inserted, but equals the one that
    // was.
    QVERIFY(set.contains(make(other, "B")));
    QVERIFY(!set.contains(c));
    set.insert(c);
    set.clear(c);
    // c was cleared as an inner request too, so a, b and c are still in the set.
    QCOMPARE(set.size(), 3);
    // a was inserted first, so clearing it ends the whole query and takes b and c along.
    set.clear(a);
    QVERIFY(set.isEmpty());
    QVERIFY(!set.contains(a));

    // The next outermost request starts afresh.
    set.insert(c);
    // c was an inner entry before; in the emptied set it is the first, so clearing it now does
    // empty the set.
    QCOMPARE(set.first(), c);
    set.clear(c);
    QVERIFY(set.isEmpty());
}

// Runs the tests without creating an application object. The moc output is included after this
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_APPLESS_MAIN(tst_Instantiation)

#include "tst_instantiation.moc"

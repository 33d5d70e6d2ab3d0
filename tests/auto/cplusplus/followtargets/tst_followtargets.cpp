// The declarations that following a name or a member typed at a marker
// reaches, in the order the resolver answers them (the editor takes the
// first), and the members completion offers after an object: class and
// function templates with their specializations, and members reached through
// the standard library's iterators, containers and pairs.

#include <cplusplus/classornamespace.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/names.h>
#include <cplusplus/overview.h>
#include <cplusplus/resolveexpression.h>
#include <cplusplus/symbols.h>
#include <cplusplus/token.h>
#include <cplusplus/typeofexpression.h>

#include <testlib/cppsnippet.h>
#include <testlib/preprocessedheaders.h>
#include <testlib/requiretool.h>

#include <QStandardPaths>
#include <QtTest>

#include <memory>

using namespace CPlusPlus;
using TestLib::CppSnippet;

namespace {

// "Class::name" of a declaration, the class printed as declared (a partial
// specialization with its arguments); "name" at namespace scope.
QString declared(Symbol *symbol)
{
    const Overview overview;
    Scope *enclosing = symbol->enclosingScope();
    // A template's declaration sits in a Template scope of its own, so for a member template the
    // class is one scope further out. Without this step such a member would be printed without its
    // class. One step is enough for an ordinary member of a class template, whose enclosing scope
    // is the class itself.
    if (enclosing && enclosing->asTemplate())
        enclosing = enclosing->enclosingScope();
    const QString name = overview.prettyName(symbol->name());
    if (!enclosing || !enclosing->asClass())
        return name;
    // The class is printed by its own name only, without the namespace around it, so a member of
    // std::pair reads "pair::second" in the expected values.
    return overview.prettyName(enclosing->name()) + "::" + name;
}

// "declaration:line" of each result that names one.
QStringList followed(const CppSnippet &s, const QByteArray &expression, int firstLine = 1)
{
    // Resolves in the scope at the snippet's marker, so names local to the function around it are
    // found. Template expansion is turned on because many rows look for members whose type depends
    // on the arguments of an instance.
    TypeOfExpression typeOf;
    typeOf.init(s.document(), s.snapshot());
    typeOf.setExpandTemplates(true);
    QStringList targets;
    for (const LookupItem &item : typeOf.resolveReference(expression, s.scope())) {
        if (Symbol *declaration = item.declaration())
            targets.append(declared(declaration) + ':'
                           + QString::number(int(declaration->line()) - firstLine + 1));
    }
    return targets;
}

// The standard headers as the compiler reads them, then the user's code.
const char libraryCode[]
        = "struct V { int v; void report(); bool operator<(const V &) const; };\n"
          "struct W { int w; };\n"
          "struct D { void report(); static std::vector<D *> &list(); };\n"
          "template <class T> struct F;\n"
          "template <class R, class A> struct F<R(A)> { R call(A); };\n"
          "void f() {\n"
          "    std::unordered_map<std::string, int> umap;\n"
          "    std::map<std::string, int> map;\n"
          "    std::set<V> s;\n"
          "    std::unique_ptr<V> up;\n"
          "    std::unique_ptr<V[]> array;\n"
          "    F<int(bool)> m;\n"
          "    auto it = umap.find(\"a\");\n"
          "    auto mit = map.find(\"a\");\n"
          "    auto [eit, ok] = map.try_emplace(\"k\", 1);\n"
          "    auto [key, count] = std::pair<const std::string, int>{};\n"
          "    auto str = std::string();\n"
          "    std::conditional_t<false, V, W> cfalse;\n"
          "    std::conditional_t<true, V, W> ctrue;\n"
          "    std::__conditional_t<false, V, W> ufalse;\n"
          "    std::__conditional_t<true, V, W> utrue;\n"
          "    std::enable_if_t<true, V> enabled;\n"
          "    std::conditional_t<std::is_same<int, int>::value, V, W> same;\n"
          "    std::list<V> lst;\n"
          "    std::shared_ptr<V> sp;\n"
          "    std::shared_ptr<const V> csp;\n"
          "    std::add_pointer_t<V> ap;\n"
          "    @\n"
          "}\n";

// The parsed headers and user code that the library tests share. The snippet stays null when the
// headers could not be read, so a caller has to check it before use.
struct Library
{
    std::unique_ptr<CppSnippet> snippet;
    int firstLine = 0; // of libraryCode in the snippet
};

const Library *library()
{
    // The static local is filled on the first call, so the large header text is preprocessed and
    // parsed once per run and not for each row. An empty result is kept in the same way: later
    // calls return it again without another attempt.
    static const Library parsed = [] {
        Library result;
        QByteArray text = TestLib::preprocessedHeaders(
                "#include <map>\n#include <memory>\n#include <set>\n#include <string>\n"
                "#include <type_traits>\n#include <list>\n"
                "#include <unordered_map>\n#include <vector>\n");
        if (text.isEmpty())
            return result;
        result.firstLine = text.count('\n') + 1;
        text += libraryCode;
        result.snippet = std::make_unique<CppSnippet>(text);
        return result;
    }();
    return &parsed;
}

// Whether a class of the binding, or of a base it reaches, declares the member.
bool offers(ClassOrNamespace *binding, const QByteArray &member, QSet<ClassOrNamespace *> *seen)
{
    // A binding already seen was searched before, or is being searched further up the recursion,
    // so it can add nothing; refusing it also ends cycles between bindings. The size limit bounds
    // the walk through deep library hierarchies: once 65 bindings are in the set, no further one
    // is entered.
    if (!binding || seen->contains(binding) || seen->size() > 64)
        return false;
    seen->insert(binding);
    // A binding can hold several symbols for one name, such as a forward declaration and the
    // definition. Those that are not a class give a null klass, which ends the inner loop before
    // its first step.
    for (Symbol *symbol : binding->symbols()) {
        Class *klass = symbol->asClass();
        for (int i = 0; klass && i < klass->memberCount(); ++i) {
            // Unnamed members have no name, and not every name must have an identifier, so both
            // are checked before the characters are compared.
            const Name *name = klass->memberAt(i)->name();
            const Identifier *id = name ? name->identifier() : nullptr;
            if (id && member == QByteArray(id->chars(), int(id->size())))
                return true;
        }
    }
    // The binding's own classes are searched before its usings, and the shared seen set is passed
    // on so that a base reached by two paths is searched once.
    for (ClassOrNamespace *base : binding->usings()) {
        if (offers(base, member, seen))
            return true;
    }
    return false;
}

} // namespace

// Each test is driven by the rows of its _data slot. The first two tests parse a small snippet for
// each row and compare line numbers as well; the two library tests share one parse of the
// installed headers and compare names only, as lines differ between library releases.
class tst_FollowTargets : public QObject
{
    Q_OBJECT

private slots:
    void templateNames_data();
    void templateNames();
    void calls_data();
    void calls();
    void libraryMembers_data();
    void libraryMembers();
    void libraryCompletion_data();
    void libraryCompletion();
};

// Name lookup finds a primary template, never its specializations; a
// template-id names an explicit specialization only for its very arguments;
// an alias template stands for its type.
void tst_FollowTargets::templateNames_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("expression");
    // The complete answer in order, not just its first entry: a specialization listed after the
    // right target makes the row fail too.
    QTest::addColumn<QStringList>("targets");

    const QByteArray array = "template <class T> struct Del {};\n"
                             "template <class T, class D = Del<T> > struct U { T primary; };\n"
                             "template <class T, class D> struct U<T[], D> { T element; };\n"
                             "void f() { U<double> x; U<double[]> y; @ }\n";
    QTest::newRow("array-partial-not-for-name") << array << QByteArray("U") << QStringList{"U:2"};
    // Here T is double[] in the primary, so D defaults to Del<double[]>. The partial accepts that
    // pair with its own T as double and any D, and it is printed with its arguments as declared.
    QTest::newRow("array-partial-for-its-arguments")
            << array << QByteArray("U<double[]>") << QStringList{"U<T[], D>:3"};
    QTest::newRow("primary-for-other-arguments") << array << QByteArray("U<double>")
                                                 << QStringList{"U:2"};
    QTest::newRow("forward-declared-primary")
            << QByteArray("template <class T, class D> struct U;\n"
                          "template <class T, class D> struct U<T[], D> { T element; };\n"
                          "template <class T, class D> struct U { T primary; };\n"
                          "void f() { U<double, int> x; @ }\n")
            << QByteArray("U") << QStringList{"U:3", "U:1"};

    // Inside a partial specialization its name is the specialization, not
    // a constructor declared in it.
    QTest::newRow("injected-name-in-partial")
            << QByteArray("template <class F> class Exp;\n"
                          "template <class R> class Exp<R()> {\n"
                          "  Exp &self();\n"
                          "  Exp(const Exp &) = delete;\n"
                          "  void g() { @ }\n"
                          "};\n")
            << QByteArray("Exp") << QStringList{"Exp<()>:2"};

    // The partial takes exactly two arguments and x has three, so it fits neither the bare name
    // nor the instance in the code.
    const QByteArray pack = "template <class... T> struct Tup { int primary; };\n"
                            "template <class A, class B> struct Tup<A, B> { A first; B second; };\n"
                            "void f() { Tup<int, int, int> x; @ }\n";
    QTest::newRow("two-argument-partial-not-for-name") << pack << QByteArray("Tup")
                                                       << QStringList{"Tup:1"};

    const QByteArray reference = "struct V {};\n"
                                 "template <class T> struct M { int primary; };\n"
                                 "template <> struct M<V> { int special; };\n"
                                 "void f() { M<const V &> x; @ }\n";
    QTest::newRow("explicit-not-for-name") << reference << QByteArray("M")
                                           << QStringList{"M:2"};
    // const V & and V are different types, so the explicit specialization for V must not be taken
    // just because both name the same class underneath.
    QTest::newRow("explicit-not-for-const-reference")
            << reference << QByteArray("M<const V &>()") << QStringList{"M:2"};
    QTest::newRow("explicit-for-its-argument")
            << reference << QByteArray("M<V>()") << QStringList{"M<V>:3"};

    const QByteArray forVoid = "template <class T> struct FW { T primary; };\n"
                               "template <> struct FW<void> { int special; };\n"
                               "void f() { FW<int> x; @ }\n";
    QTest::newRow("void-explicit-not-for-name") << forVoid << QByteArray("FW")
                                                << QStringList{"FW:1"};
    QTest::newRow("void-explicit-not-for-int") << forVoid << QByteArray("FW<int>()")
                                               << QStringList{"FW:1"};

    const QByteArray cast = "struct V {};\n"
                            "template <class T> T cast(V *v) { return T(); }\n"
                            "template <> V cast<V>(V *v) { return *v; }\n"
                            "void f(V *v) { @ }\n";
    QTest::newRow("function-explicit-not-for-other-argument")
            << cast << QByteArray("cast<int *>(v)") << QStringList{"cast:2"};
    QTest::newRow("function-explicit-for-its-argument")
            << cast << QByteArray("cast<V>(v)") << QStringList{"cast<V>:3"};
    QTest::newRow("function-explicit-not-for-name")
            << cast << QByteArray("cast(v)") << QStringList{"cast:2"};

    // An alias template names its type with the arguments put in, the
    // library's conditional_t among them.
    const QByteArray aliases
            = "struct V { int v; };\n"
              "template <class T> using ptr = T *;\n"
              "template <bool> struct Cond { template <class T, class> using type = T; };\n"
              "template <bool B, class X, class Y> using cond_t\n"
              "        = typename Cond<B>::template type<X, Y>;\n"
              "template <class T> struct It {\n"
              "    typedef T value_type;\n"
              "    using pointer = cond_t<true, value_type *, const value_type *>;\n"
              "    pointer operator->() const;\n"
              "};\n"
              "void f() { ptr<V> p; cond_t<true, V *, int> c; It<V> it; @ }\n";
    QTest::newRow("alias-template") << aliases << QByteArray("p->v") << QStringList{"V::v:1"};
    // Two aliases in a row: cond_t<true, V *, int> becomes Cond<true>::type<V *, int>, and that
    // inner alias keeps its first argument, V *.
    QTest::newRow("alias-of-a-member-alias") << aliases << QByteArray("c->v")
                                             << QStringList{"V::v:1"};
    // The arguments of cond_t are written inside It, so value_type has to be looked up there and
    // not where cond_t is declared. For It<V> it is V, which makes the result of operator-> a V *.
    QTest::newRow("alias-arguments-from-where-written") << aliases << QByteArray("it->v")
                                                        << QStringList{"V::v:1"};

    // The library's iterator_traits: members from a void_t partial.
    const QByteArray voidPartial
            = "struct V { int v; };\n"
              "template <class...> using void_t = void;\n"
              "template <class I, class = void_t<> > struct TraitsBase {};\n"
              "template <class I> struct TraitsBase<I, void_t<typename I::pointer> >\n"
              "{ typedef typename I::pointer pointer; };\n"
              "template <class I> struct Traits : TraitsBase<I> {};\n"
              "struct It { typedef const V *pointer; };\n"
              "template <class I> struct Rev {\n"
              "    typedef typename Traits<I>::pointer pointer;\n"
              "    pointer operator->() const;\n"
              "};\n"
              "void f() { Rev<It> r; @ }\n";
    // Rev<It> asks Traits<It>, whose base is TraitsBase<It, void>. As It::pointer exists,
    // void_t<It::pointer> is void as well, the partial fits, and its pointer is const V *. The
    // primary has no pointer member, so choosing it would leave nothing to follow.
    QTest::newRow("void-t-partial") << voidPartial << QByteArray("r->v") << QStringList{"V::v:1"};

    // A void_t partial fits only where the types it names exist; elsewhere
    // the primary template stands, here one with members of its own.
    const QByteArray voidFallback
            = "struct V { int v; };\n"
              "struct W { int w; };\n"
              "namespace N { template <class...> using void_t = void; }\n"
              "template <class I, class = N::void_t<> > struct Traits { typedef W *pointer; };\n"
              "template <class I> struct Traits<I, N::void_t<typename I::pointer> >\n"
              "{ typedef typename I::pointer pointer; };\n"
              "struct It { typedef V *pointer; };\n"
              "struct Other { typedef V *reference; };\n"
              "template <class I> struct Rev {\n"
              "    typedef typename Traits<I>::pointer pointer;\n"
              "    pointer operator->() const;\n"
              "};\n"
              "void f() { Rev<It> r; Rev<Other> o; Rev<int *> p; @ }\n";
    // As in the row before, but void_t is reached through the namespace N, both in the default
    // argument and in the partial. The partial leads to V and the primary to W, so the target
    // shows which one was chosen.
    QTest::newRow("qualified-void-t-partial") << voidFallback << QByteArray("r->v")
                                              << QStringList{"V::v:1"};
    // Other has a reference but no pointer, so the partial's void_t argument cannot be formed and
    // the primary's W * is used.
    QTest::newRow("void-t-primary-without-the-member")
            << voidFallback << QByteArray("o->w") << QStringList{"W::w:2"};
    // int * is no class and has no members at all, which must also lead to the primary rather than
    // to no answer.
    QTest::newRow("void-t-primary-for-a-pointer")
            << voidFallback << QByteArray("p->w") << QStringList{"W::w:2"};

    // The library's tuple_size: a partial specialization for a variadic
    // template's instances, whose pack takes all of the instance's arguments.
    const QByteArray tupleSize
            = "template <class T, T v> struct integral_constant { static constexpr T value = v; };\n"
              "template <class T> struct tuple_size;\n"
              "template <class... E> struct tuple {};\n"
              "template <class... E> struct tuple_size<tuple<E...> >\n"
              "    : integral_constant<unsigned long, sizeof...(E)> {};\n"
              "void f() { @ }\n";
    QTest::newRow("pack-partial") << tupleSize << QByteArray("tuple_size<tuple<int, double> >")
                                  << QStringList{"tuple_size<tuple<E...> >:4"};
}

void tst_FollowTargets::templateNames()
{
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, expression);
    QFETCH(QStringList, targets);

    const CppSnippet s(code);
    // A snippet that does not parse cleanly could resolve to something else or to nothing.
    // Checking this first keeps a mistake in the row's code apart from a wrong lookup.
    QVERIFY2(s.diagnostics().isEmpty(), qPrintable(s.diagnostics().join('\n')));
    QCOMPARE(followed(s, expression), targets);
}

// The first declaration a call reaches, as g++ chooses it: an arithmetic
// argument has the common type of its operands, a conditional's too, and T{...}, T(...) through a
// typedef of T construct a T.
void tst_FollowTargets::calls_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QString>("target");

    // int and double have the common type double. The next row swaps the operands, so taking the
    // type of just the left or just the right one would fail one of the two.
    QTest::newRow("double-on-the-right") << QByteArray("r.b(1 / 500.0)") << "R::b:6";
    QTest::newRow("double-on-the-left") << QByteArray("r.b(500.0 / 1)") << "R::b:6";
    QTest::newRow("two-integers") << QByteArray("r.b(1 / 500)") << "R::b:5";
    // Both operands are short, yet the product is an int by integral promotion, so b(int) is an
    // exact match.
    QTest::newRow("short-promoted") << QByteArray("r.b(h * h)") << "R::b:5";
    QTest::newRow("float-and-integer") << QByteArray("r.b(2.0f * 3)") << "R::b:7";
    QTest::newRow("through-a-typedef") << QByteArray("r.b(2 + real)") << "R::b:6";
    QTest::newRow("long-on-the-right") << QByteArray("r.b(1 + 2L)") << "R::b:8";
    // The type of a conditional comes from both branches whatever the condition is: int and double
    // give double. In the next row int and short give int.
    QTest::newRow("conditional-double-last") << QByteArray("r.b(h ? 1 : 2.0)") << "R::b:6";
    QTest::newRow("conditional-of-integers") << QByteArray("r.b(h ? 1 : h)") << "R::b:5";
    QTest::newRow("braced-construction") << QByteArray("q.m") << "T::m:9";
    QTest::newRow("braced-temporary") << QByteArray("T{}.m") << "T::m:9";
    // TT() names a typedef, so t must get the type T behind it for m to be found.
    QTest::newRow("construction-through-typedef") << QByteArray("t.m") << "T::m:9";
    QTest::newRow("template-through-typedef") << QByteArray("s.size()")
                                              << "basic_string::size:2";
}

void tst_FollowTargets::calls()
{
    QFETCH(QByteArray, expression);
    QFETCH(QString, target);

    const CppSnippet s("namespace std {\n"
                       "template <class C> struct basic_string { int size() const; };\n"
                       "typedef basic_string<char> string;\n"
                       "}\n"
                       "struct R { int b(int);\n"
                       "           double b(double);\n"
                       "           float b(float);\n"
                       "           long b(long); };\n"
                       "struct T { int m; };\n"
                       "typedef T TT;\n"
                       "typedef double real_t;\n"
                       "void f() {\n"
                       "  R r; short h; real_t real;\n"
                       "  auto q = T{}; auto t = TT(); auto s = std::string();\n"
                       "  @\n"
                       "}\n");
    QVERIFY2(s.diagnostics().isEmpty(), qPrintable(s.diagnostics().join('\n')));
    const QStringList targets = followed(s, expression);
    // Has to come before first(), which must not be called on an empty list.
    QVERIFY2(!targets.isEmpty(), "nothing followed");
    // Only the first target counts here, because the other overloads of b may follow it.
    QCOMPARE(targets.first(), target);
}

// With the installed standard headers: the first declaration a member
// typed at the marker reaches; a member of an instance is its clone, in the
// class made for the arguments.
void tst_FollowTargets::libraryMembers_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QString>("target");
    // Text in this column marks the row as an expected failure and is printed as its reason; an
    // empty string means that the row has to pass.
    QTest::addColumn<QString>("missing"); // why the model does not get there yet

    QTest::newRow("map-find") << QByteArray("mit->second") << "pair::second" << QString();
    // V declares a report() too, so the class in the target proves that the element type D * was
    // followed through the subscript.
    QTest::newRow("vector-of-pointers-subscript")
            << QByteArray("D::list()[0]->report()") << "D::report" << QString();
    // try_emplace returns a pair of an iterator and a bool. eit is bound to the first part, and
    // its arrow then leads to the map's own pair.
    QTest::newRow("structured-binding-iterator") << QByteArray("eit->second") << "pair::second"
                                                 << QString();
    // F<int(bool)> fits the partial F<R(A)> with R as int and A as bool. The printed name of a
    // function type argument leaves out the return type, hence "(bool)".
    QTest::newRow("function-type-argument") << QByteArray("m.call(true)") << "F<(bool)>::call"
                                            << QString();
    QTest::newRow("unique-ptr-get-from-primary") << QByteArray("up.get()") << "unique_ptr::get"
                                                 << QString();
    // The array form has its own get() in a partial specialization. The class is printed with the
    // arguments of the instance, the default deleter included, while the row above gets the plain
    // name of the primary.
    QTest::newRow("unique-ptr-array-get-from-partial")
            << QByteArray("array.get()") << "unique_ptr<V[], default_delete<V[]> >::get"
            << QString();
    QTest::newRow("unordered-map-find") << QByteArray("it->second") << "pair::second"
                                        << QString();
    QTest::newRow("string-constructed-through-typedef") << QByteArray("str.size()")
                                                        << "basic_string::size" << QString();
    // The reverse iterator's pointer and reference come from iterator_traits'
    // void_t partial specialization for the tree's iterator.
    QTest::newRow("set-reverse-iterator") << QByteArray("s.rbegin()->v") << "V::v" << QString();
    QTest::newRow("set-reverse-iterator-dereferenced") << QByteArray("(*s.crbegin()).v")
                                                       << "V::v" << QString();
    QTest::newRow("map-reverse-iterator") << QByteArray("map.rbegin()->second")
                                          << "pair::second" << QString();
    // The list names its allocator traits through a typedef of its base.
    QTest::newRow("list-front") << QByteArray("lst.front().v") << "V::v" << QString();
    // The library's conditional types and enable_if choose by a literal.
    QTest::newRow("conditional-true") << QByteArray("ctrue.v") << "V::v" << QString();
    // V has only v and W only w as data members, so choosing the wrong branch finds no member at
    // all.
    QTest::newRow("conditional-false") << QByteArray("cfalse.w") << "W::w" << QString();
    QTest::newRow("library-conditional-true") << QByteArray("utrue.v") << "V::v" << QString();
    QTest::newRow("library-conditional-false") << QByteArray("ufalse.w") << "W::w" << QString();
    QTest::newRow("enable-if") << QByteArray("enabled.v") << "V::v" << QString();
    // The shared pointer's access base is chosen by is_array and is_void.
    QTest::newRow("shared-ptr-arrow") << QByteArray("sp->v") << "V::v" << QString();
    QTest::newRow("shared-ptr-to-const-arrow") << QByteArray("csp->v") << "V::v" << QString();
    // The condition is a trait's value and not a literal: is_same<int, int> has to be evaluated to
    // true before V can be chosen.
    QTest::newRow("conditional-on-a-trait") << QByteArray("same.v") << "V::v" << QString();
    // add_pointer's helper has one specialization for the default it cannot
    // tell (whether the type is referenceable), the usual case.
    QTest::newRow("add-pointer") << QByteArray("ap->v") << "V::v" << QString();
}

void tst_FollowTargets::libraryMembers()
{

    QFETCH(QByteArray, expression);
    QFETCH(QString, target);
    QFETCH(QString, missing);

    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable(QStringLiteral("g++")).isEmpty(), "g++");
    const Library *parsed = library();
    QVERIFY(parsed->snippet);
    const QStringList targets = followed(*parsed->snippet, expression, parsed->firstLine);
    // QEXPECT_FAIL applies to the next check alone, so it stands directly before it. Abort ends
    // the row there and keeps first() from running on an empty list.
    if (!missing.isEmpty())
        QEXPECT_FAIL("", qPrintable(missing), Abort);
    QVERIFY2(!targets.isEmpty(), "nothing followed");
    // Drops the last field, which is the line: "pair::second:250" splits at each colon into
    // "pair", "", "second" and "250", and fields 0 to -2 join again as "pair::second".
    QCOMPARE(targets.first().section(':', 0, -2), target);
}

// What completion after the object and the access operator finds there.
void tst_FollowTargets::libraryCompletion_data()
{
    QTest::addColumn<QByteArray>("object");
    // The token kind of the operator typed after the object, T_DOT or T_ARROW, kept as an int so
    // that the column needs no type of its own.
    QTest::addColumn<int>("access");
    QTest::addColumn<QByteArray>("member");
    QTest::addColumn<QString>("missing");

    QTest::newRow("map-iterator") << QByteArray("mit") << int(T_ARROW) << QByteArray("second")
                                  << QString();
    QTest::newRow("structured-binding-iterator") << QByteArray("eit") << int(T_ARROW)
                                                 << QByteArray("second") << QString();
    QTest::newRow("vector-of-pointers-subscript") << QByteArray("D::list()[0]") << int(T_ARROW)
                                                  << QByteArray("report") << QString();
    QTest::newRow("function-type-argument") << QByteArray("m") << int(T_DOT)
                                            << QByteArray("call") << QString();
    QTest::newRow("unordered-map-iterator") << QByteArray("it") << int(T_ARROW)
                                            << QByteArray("second") << QString();
    // key is bound to the first part of the pair, a const std::string, so both the const and the
    // string typedef must be seen through to find size.
    QTest::newRow("structured-binding-of-braced-pair") << QByteArray("key") << int(T_DOT)
                                                       << QByteArray("size") << QString();
    QTest::newRow("set-reverse-iterator") << QByteArray("s.rbegin()") << int(T_ARROW)
                                          << QByteArray("v") << QString();
}

void tst_FollowTargets::libraryCompletion()
{
    QFETCH(QByteArray, object);
    QFETCH(int, access);
    QFETCH(QByteArray, member);
    QFETCH(QString, missing);

    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable(QStringLiteral("g++")).isEmpty(), "g++");
    const Library *parsed = library();
    QVERIFY(parsed->snippet);
    const CppSnippet &s = *parsed->snippet;
    TypeOfExpression typeOf;
    typeOf.init(s.document(), s.snapshot());
    typeOf.setExpandTemplates(true);
    // Only the object is typed here. The access operator is left out and applied by baseExpression
    // below, so an arrow on an iterator still has to go through its operator->.
    const QList<LookupItem> objects = typeOf(object, s.scope());
    QVERIFY2(!objects.isEmpty(), "object not typed");
    // The resolver works in the context that typeOf used for the object, so the bindings it
    // returns belong to the same lookup as the typed results.
    ResolveExpression resolver(typeOf.context());
    ClassOrNamespace *binding = resolver.baseExpression(objects, access);
    if (!missing.isEmpty())
        QEXPECT_FAIL("", qPrintable(missing), Abort);
    QVERIFY(binding);
    // Starts empty for each search, because offers() refuses any binding already in the set.
    QSet<ClassOrNamespace *> seen;
    QVERIFY(offers(binding, member, &seen));
}

// No pixmaps or windows are used, so a core application without a GUI platform is enough.
QTEST_GUILESS_MAIN(tst_FollowTargets)
#include "tst_followtargets.moc"

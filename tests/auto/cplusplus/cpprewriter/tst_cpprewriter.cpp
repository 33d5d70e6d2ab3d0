/*
 * Checks how types and names are rebuilt in a chosen Control, with a SubstitutionContext deciding
 * what each name becomes. Most type tests parse a snippet in which "@" marks a place, look up the
 * scope there and enter a UseMinimalNames for it, so names come out as short as that place allows.
 * The others enter SubstitutionMaps, or nothing at all, to look at binding order and plain
 * copying. Results are compared as text printed by Overview, or by address where sharing or
 * re-making an object is the point.
 */
#include <cplusplus/classornamespace.h>
#include <cplusplus/control.h>
#include <cplusplus/cpprewriter.h>
#include <cplusplus/createbindings.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/names.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbols.h>
#include <cplusplus/types.h>

#include <testlib/cppsnippet.h>

#include <QtTest>

using namespace CPlusPlus;
using TestLib::CppSnippet;

class tst_CppRewriter : public QObject
{
    Q_OBJECT

private slots:
    void minimalNames_data();
    void minimalNames();
    void functionArguments();
    void functionQualifiers_data();
    void functionQualifiers();
    void notFoundIsCopied();
    void substitutionMap_data();
    void substitutionMap();
    void laterSubstitutionFirst();
    void passedThrough();
    void names_data();
    void names();
};

// Return types are switched on so that a rewritten function shows its result too: the function row
// of substitutionMap expects "double (double &, char)", where the leading double comes from T as
// well.
static QString printed(const FullySpecifiedType &type)
{
    Overview overview;
    overview.printReturnTypes = true;
    return overview.prettyType(type);
}

// The binding of the scope a marker stands in.
static ClassOrNamespace *bindingAt(const LookupContext &context, Scope *scope)
{
    // A namespace with no enclosing scope is the global one, and its binding is taken from
    // globalBinding(); any other scope is looked up as a type. Snippets with the marker outside
    // every brace take the first path.
    if (scope->asNamespace() && !scope->enclosingScope())
        return context.globalBinding();
    return context.lookupType(scope);
}

// Minimal names for the place of a snippet's marker, as code inserted there
// is written.
struct MinimalNamesAt
{
    // The snippet must outlive this object's construction at least, since its document, snapshot
    // and marker scope all feed the members.
    explicit MinimalNamesAt(const CppSnippet &s)
        : context(s.document(), s.snapshot()),
          target(bindingAt(context, s.scope())),
          minimal(target)
    {
        // The environment needs the context and the marker's scope as well as the substitution. It
        // is handed the address of the member minimal, so the two belong to one and the same
        // object.
        env.setContext(context);
        env.switchScope(s.scope());
        env.enter(&minimal);
    }

    // Members are initialised in the order declared here: target is looked up in context, and
    // minimal is built on target. Reordering them would use a member before it exists.
    const LookupContext context;
    ClassOrNamespace *const target;
    UseMinimalNames minimal;
    SubstitutionContext env;
};

// Each row gives a snippet with its marker, the name of the symbol whose type is rewritten, and
// the text that type should have when written at the marker.
void tst_CppRewriter::minimalNames_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<QString>("expected");

    // The marker is inside std, so "std::" can go, while const and the reference stay.
    QTest::newRow("inside std")
        << QByteArray("namespace std { class string {}; @ }\nconst std::string &s;\n")
        << QString("s") << QString("const string &");
    // Same declaration, but here the marker follows the closing brace of std, where "string" alone
    // would not be found.
    QTest::newRow("at global scope nothing is dropped")
        << QByteArray("namespace std { class string {}; }\n@const std::string &s;\n")
        << QString("s") << QString("const std::string &");
    QTest::newRow("a function pointer's argument")
        << QByteArray("namespace A { struct B {}; @ }\nint (*fp)(A::B b);\n") << QString("fp")
        << QString("int (*)(B)");
    // QList is global and has nothing to drop; only its argument loses "A::". The template-id is
    // neither resolved to its class nor expanded.
    QTest::newRow("a template-id keeps its form, its arguments are shortened")
        << QByteArray("template <class T> class QList {};\nnamespace A { struct B {}; @ }\n"
                      "QList<A::B> l;\n")
        << QString("l") << QString("QList<B>");
    // Q does not enclose the marker, so "Q::" must stay, while the argument inside the brackets is
    // shortened on its own.
    QTest::newRow("a qualified template-id's arguments")
        << QByteArray("namespace Q { template <class T> class List {}; }\n"
                      "namespace A { struct B {}; @ }\nQ::List<A::B *> l;\n")
        << QString("l") << QString("Q::List<B *>");
    // The marker is in N but outside M: "N::" is dropped and "M::" is still needed to reach C.
    QTest::newRow("one level kept from a sibling")
        << QByteArray("namespace N { namespace M { struct C {}; } @ }\nN::M::C *c;\n")
        << QString("c") << QString("M::C *");
    // Both N and A enclose the marker, so two levels go at once. The bound 3 is missing from the
    // printed text, which is why the test compares array sizes separately.
    QTest::newRow("from inside a class")
        << QByteArray("namespace N { struct A { struct B {}; @ }; }\nN::A::B b[3];\n")
        << QString("b") << QString("B[]");
    QTest::newRow("a name not found is copied")
        << QByteArray("namespace A { @ }\nconst Unknown::X *x;\n") << QString("x")
        << QString("const Unknown::X *");
    // Only the type pointed to is shortened, from A::C to C; the class part "A::B::" is expected
    // in full.
    QTest::newRow("a pointer to member")
        << QByteArray("namespace A { struct B { int m; }; struct C {}; @ }\n"
                      "A::C A::B::*pm;\n")
        << QString("pm") << QString("C A::B::*");
    // There is no name to shorten here, so this row shows that the pointer's const and the array
    // layer survive the rebuild.
    QTest::newRow("built-in types")
        << QByteArray("namespace A { @ }\nunsigned long long *const v[2] = {};\n")
        << QString("v") << QString("unsigned long long * const[]");
}

void tst_CppRewriter::minimalNames()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, declaration);
    QFETCH(QString, expected);

    const CppSnippet s(source);
    // Checked before the symbol is looked up, so that a snippet with a syntax error fails with its
    // own messages and not as a missing symbol.
    QVERIFY2(s.diagnostics().isEmpty(), qPrintable(s.diagnostics().join('\n')));
    Symbol *symbol = s.symbol(declaration);
    QVERIFY(symbol);
    MinimalNamesAt place(s);
    QVERIFY(place.target);
    // The rewrite goes into the control of the bindings here, unlike the tests below that bring a
    // Control of their own to compare identities in.
    Control *control = place.context.bindings()->control().data();
    const FullySpecifiedType rewritten = rewriteType(symbol->type(), &place.env, control);
    QCOMPARE(printed(rewritten), expected);
    // Overview prints "[]" for an array of any known size in these rows, so a lost bound, such as
    // the 2 of v[2], would pass the text comparison unnoticed.
    if (ArrayType *array = symbol->type()->asArrayType())
        QCOMPARE(rewritten->asArrayType()->size(), array->size());
}

// A function type is made anew, its arguments too, with their names.
void tst_CppRewriter::functionArguments()
{
    const CppSnippet s("namespace A { struct B {}; @ }\nint (*fp)(A::B b, int);\n");
    MinimalNamesAt place(s);
    Control control;

    const FullySpecifiedType input = s.symbol("fp")->type();
    const FullySpecifiedType rewritten = rewriteType(input, &place.env, &control);
    // fp is a pointer to a function, so the Function is one level down on both sides.
    Function *before = input->asPointerType()->elementType()->asFunctionType();
    Function *after = rewritten->asPointerType()->elementType()->asFunctionType();
    QVERIFY(before && after);
    QVERIFY(after != before);
    QCOMPARE(after->argumentCount(), 2);
    Symbol *argument = after->argumentAt(0);
    QVERIFY(argument != before->argumentAt(0));
    QCOMPARE(Overview().prettyName(argument->name()), QString("b"));
    // The argument's name is the very identifier that the target control hands out for "b", not
    // one that still belongs to the snippet's document.
    QCOMPARE(argument->name(), control.identifier("b"));
    // The new argument has to hang below the new function; if it still named the old one as its
    // scope, the copy would lean on the source document.
    QCOMPARE(argument->enclosingScope(), after);
    QCOMPARE(Overview().prettyType(argument->type()), QString("B"));
    // The second parameter, a bare int, has no name, and the rewrite must not make one up.
    QVERIFY(!after->argumentAt(1)->name());
    QCOMPARE(Overview().prettyType(after->returnType()), QString("int"));
}

// The rows differ in what is easily lost when a Function is built again: the "..." flag, const and
// the two kinds of ref-qualifier. The enum travels as int because the column is declared as int.
void tst_CppRewriter::functionQualifiers_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<bool>("isConst");
    QTest::addColumn<bool>("isVariadic");
    QTest::addColumn<int>("refQualifier");

    QTest::newRow("variadic")
        << QByteArray("struct A { void f(int n, ...); };\n@\n") << false << true
        << int(Function::NoRefQualifier);
    QTest::newRow("lvalue ref-qualifier")
        << QByteArray("struct A { void f() const &; };\n@\n") << true << false
        << int(Function::LvalueRefQualifier);
    QTest::newRow("rvalue ref-qualifier")
        << QByteArray("struct A { void f() &&; };\n@\n") << false << false
        << int(Function::RvalueRefQualifier);
}

// What tells a member function from its overloads survives the rewrite.
void tst_CppRewriter::functionQualifiers()
{
    QFETCH(QByteArray, source);
    QFETCH(bool, isConst);
    QFETCH(bool, isVariadic);
    QFETCH(int, refQualifier);

    const CppSnippet s(source);
    MinimalNamesAt place(s);
    Control control;
    Symbol *f = s.symbol("f");
    QVERIFY(f);
    const FullySpecifiedType rewritten = rewriteType(f->type(), &place.env, &control);
    Function *after = rewritten->asFunctionType();
    // Without the second half the checks below would hold trivially for an untouched function that
    // was merely passed back.
    QVERIFY(after && after != f->type()->asFunctionType());
    QCOMPARE(after->isConst(), isConst);
    QCOMPARE(after->isVariadic(), isVariadic);
    QCOMPARE(int(after->refQualifier()), refQualifier);
}

// A name the target place cannot find is re-made part by part in the
// target control, so it outlives the document it came from.
void tst_CppRewriter::notFoundIsCopied()
{
    const CppSnippet s("namespace A { @ }\nUnknown::X<int> *x;\n");
    MinimalNamesAt place(s);
    Control control;

    const FullySpecifiedType rewritten = rewriteType(s.symbol("x")->type(), &place.env, &control);
    const NamedType *named = rewritten->asPointerType()->elementType()->asNamedType();
    QVERIFY(named);
    const QualifiedNameId *q = named->name()->asQualifiedNameId();
    QVERIFY(q);
    // Unknown::X<int> is taken apart from the outside in: the base "Unknown", then the template-id
    // X, then its argument int. At each step the part must equal what the target control returns
    // for it.
    QCOMPARE(q->base(), control.identifier("Unknown"));
    const TemplateNameId *x = q->name()->asTemplateNameId();
    QVERIFY(x);
    QCOMPARE(x->identifier(), control.identifier("X"));
    QCOMPARE(x->templateArgumentAt(0).type(), control.integerType(IntegerType::Int));
    // Asking the control for a pointer to the same named type gives back the same object, so the
    // rewritten type is the control's own at every level and not just one that looks alike.
    QCOMPARE(rewritten->asPointerType(),
             control.pointerType(control.namedType(q)));
}

// With T as double and U as char, "const T *" keeps its const and pointer around the new type, and
// "T f(T &, U)" changes in its result and in both parameters. Other has no binding and stays.
void tst_CppRewriter::substitutionMap_data()
{
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<QString>("expected");

    QTest::newRow("a pointer") << QString("p") << QString("const double *");
    QTest::newRow("a template argument") << QString("v") << QString("Vec<double, char>");
    QTest::newRow("a function") << QString("f") << QString("double (double &, char)");
    QTest::newRow("an unbound name") << QString("o") << QString("Other");
}

// The later binding of T wins; U keeps its single one.
void tst_CppRewriter::substitutionMap()
{
    QFETCH(QString, declaration);
    QFETCH(QString, expected);

    // There is no marker in this snippet: the map alone decides, and the environment is given
    // neither context nor scope.
    const CppSnippet s("template <class A, class B> struct Vec {};\n"
                       "template <class T, class U> struct S {\n"
                       "  const T *p; Vec<T, U> v; T f(T &, U); Other o;\n"
                       "};\n");
    Control control;
    SubstitutionMap map;
    // T is bound twice, first to int and at the end to double. Every expected text has double for
    // T, so a map that kept the first binding would fail.
    map.bind(control.identifier("T"), control.integerType(IntegerType::Int));
    map.bind(control.identifier("U"), control.integerType(IntegerType::Char));
    map.bind(control.identifier("T"), control.floatType(FloatType::Double));
    SubstitutionContext env;
    env.enter(&map);

    const FullySpecifiedType rewritten = rewriteType(s.symbol(declaration)->type(), &env, &control);
    QCOMPARE(printed(rewritten), expected);
}

// Of two entered substitutions the later one is asked first.
void tst_CppRewriter::laterSubstitutionFirst()
{
    Control control;
    const Name *t = control.identifier("T");
    SubstitutionMap first;
    first.bind(t, control.integerType(IntegerType::Int));
    first.bind(control.identifier("U"), control.integerType(IntegerType::Short));
    SubstitutionMap second;
    second.bind(t, control.floatType(FloatType::Float));
    SubstitutionContext env;
    // T is in both maps and gives float, from the map entered last. U is only in the first map, so
    // the search has to go on to it and gives short.
    env.enter(&first);
    env.enter(&second);

    QCOMPARE(Overview().prettyType(rewriteType(control.namedType(t), &env, &control)),
             QString("float"));
    QCOMPARE(Overview().prettyType(
                 rewriteType(control.namedType(control.identifier("U")), &env, &control)),
             QString("short"));
    // A null name is not an error for the environment; the answer is an invalid type, which means
    // that no substitution applies.
    QVERIFY(!env.apply(nullptr, nullptr).isValid());
}

// What has no rule comes back as the very object given.
void tst_CppRewriter::passedThrough()
{
    const CppSnippet s("struct C {};\ntemplate <class T> struct S {};\n");
    Control control;
    SubstitutionContext env;

    Symbol *templ = s.symbol("S");
    QVERIFY(templ && templ->asTemplate());
    const FullySpecifiedType templateType = templ->type();
    // The address is compared, not the text, because an equal copy would print the same.
    QCOMPARE(rewriteType(templateType, &env, &control).type(), templateType.type());

    // The name belongs to the snippet's control, not to the target one, and still comes back as
    // the same pointer.
    const Name *anonymous = s.document()->control()->anonymousNameId(7);
    QCOMPARE(rewriteName(anonymous, &env, &control), anonymous);
    QVERIFY(!rewriteName(nullptr, &env, &control));

    // A class type where a named type is expected is shared, with a warning.
    Symbol *klass = s.symbol("C");
    // Has to be set up before the call that prints the message. Qt Test also fails the test if the
    // message never arrives, so the warning itself is checked here.
    QTest::ignoreMessage(QtWarningMsg, "RewriteType::visit(Class *)");
    QCOMPARE(rewriteType(klass->type(), &env, &control).type(), klass->type().type());
}

// The first two rows name a variable, whose type supplies the name to rewrite. The other three
// name a member function, whose own name is the special one.
void tst_CppRewriter::names_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<QString>("expected");

    QTest::newRow("a qualified template-id")
        << QByteArray("namespace N { template <class T> struct L {}; }\n"
                      "N::L<const int *>::type x;\n")
        << QString("x") << QString("N::L<const int *>::type");
    QTest::newRow("a global qualifier") << QByteArray("struct A {};\n::A a;\n")
                                        << QString("a") << QString("::A");
    QTest::newRow("a destructor") << QByteArray("struct A { ~A(); };\n") << QString("~A")
                                  << QString("~A");
    QTest::newRow("an operator") << QByteArray("struct A { bool operator<(A); };\n")
                                 << QString("operator <") << QString("operator <");
    QTest::newRow("a conversion")
        << QByteArray("struct A { operator const char *(); };\n")
        << QString("operator const char *") << QString("operator const char *");
}

// Names are re-made in the target control, part by part.
void tst_CppRewriter::names()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, declaration);
    QFETCH(QString, expected);

    const CppSnippet s(source);
    Symbol *symbol = s.symbol(declaration);
    QVERIFY(symbol);
    // A variable stands for the name of its type.
    const Name *name = symbol->name();
    // For "x" this takes N::L<const int *>::type from the type. A function such as ~A has no
    // NamedType and keeps the symbol's name.
    if (const NamedType *named = symbol->type()->asNamedType())
        name = named->name();
    Control control;
    SubstitutionContext env;
    const Name *rewritten = rewriteName(name, &env, &control);
    QVERIFY(rewritten);
    // The source name lives in the document's control, so with another target even an unchanged
    // name has to be a new object.
    QVERIFY(rewritten != name);
    QCOMPARE(Overview().prettyName(rewritten), expected);
    // A second pass over a name already in the target control must end at the same object, as
    // equal names are shared there.
    QCOMPARE(rewriteName(rewritten, &env, &control), rewritten);
}

QTEST_GUILESS_MAIN(tst_CppRewriter)

#include "tst_cpprewriter.moc"

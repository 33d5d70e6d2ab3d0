/*
 * Checks what TypeHierarchyBuilder and FunctionUtils report for small C++ sources held in strings.
 * Data rows name classes and functions as text; the helpers in the unnamed namespace find the
 * matching symbols in a parsed snippet and turn results back into text, so failures show names
 * instead of pointers. Tests build their own CppSnippet and share nothing but the constant
 * sources, so a change to one of those strings reaches several tests at once. Printed results keep
 * the order in which they were delivered, so most comparisons pin order as well as content.
 */
#include <cpptools/functionutils.h>
#include <cpptools/typehierarchybuilder.h>

#include <cplusplus/lookupcontext.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbols.h>
#include <cplusplus/typeofexpression.h>

#include <testlib/cppsnippet.h>

#include <QRegularExpression>
#include <QtTest>

using namespace CPlusPlus;
using CppTools::FunctionUtils;
using CppTools::TypeHierarchy;
using CppTools::TypeHierarchyBuilder;
using TestLib::CppSnippet;

using Files = QList<CppSnippet::File>;
Q_DECLARE_METATYPE(Files)

namespace {

// Joins the enclosing names with "::", as in "M::B::I". A class local to a function prints without
// the function, which is why a row below expects plain "L".
QString qualifiedName(Symbol *symbol)
{
    return Overview().prettyNameList(LookupContext::fullyQualifiedName(symbol));
}

// "A(B(D) C)": each class with its derived classes in parentheses.
QString printed(const TypeHierarchy &hierarchy)
{
    // Recurses before naming the class itself, keeping the children in the order the hierarchy
    // gives them. If B has the child C and D has none, A prints as "A(B(C) D)"; a class without
    // children gets no parentheses.
    QStringList derived;
    for (const TypeHierarchy &child : hierarchy.hierarchy())
        derived << printed(child);
    const QString name = qualifiedName(hierarchy.symbol());
    return derived.isEmpty() ? name : name + '(' + derived.join(' ') + ')';
}

// Depth-first search that tests a class before entering it and returns the first match, or null if
// there is none. It descends into namespaces and classes but not into functions, so a function's
// local class cannot be looked up with it.
Class *classNamed(Scope *scope, const QString &qualified)
{
    // Checking the scope in the loop condition makes a null scope end as "not found".
    for (int i = 0; scope && i < scope->memberCount(); ++i) {
        Symbol *member = scope->memberAt(i);
        if (Class *c = member->asClass()) {
            if (qualifiedName(c) == qualified)
                return c;
        }
        if (member->asNamespace() || member->asClass()) {
            if (Class *found = classNamed(member->asScope(), qualified))
                return found;
        }
    }
    return nullptr;
}

// "B::f" or "B::f(int)": the member declared in the class, by its printed
// signature when one is given.
Function *memberFunction(const CppSnippet &snippet, const QString &name)
{
    // "B::f(int)" splits at index 1 into the class "B" and the member "f(int)". The last "::" must
    // be the one before the member's name, so a signature given here must not contain one itself.
    const int at = name.lastIndexOf("::");
    Class *c = classNamed(snippet.document()->globalNamespace(), name.left(at));
    if (!c)
        return nullptr;
    QString member = name.mid(at + 2);
    // For "f(int)" the parenthesis is at 1, leaving the signature "(int)" and the name "f".
    // Without a parenthesis the signature stays empty and the whole text is the name.
    const int paren = member.indexOf('(');
    const QString signature = paren < 0 ? QString() : member.mid(paren);
    member = member.left(paren < 0 ? member.size() : paren);
    for (int i = 0; i < c->memberCount(); ++i) {
        Symbol *symbol = c->memberAt(i);
        // Going through the type covers a member that is merely declared as well as one with a
        // body. Data members have no function type and are skipped.
        Function *function = symbol->type()->asFunctionType();
        if (!function || Overview().prettyName(symbol->unqualifiedName()) != member)
            continue;
        // With no signature given, the first overload in declaration order wins.
        if (signature.isEmpty() || Overview().prettyType(symbol->type()) == signature)
            return function;
    }
    return nullptr;
}

// Gives "none" for null and "?" as the class when the function does not lie directly in a class. A
// template instance's member copy therefore prints as "?::hold" and cannot pass for the declared
// "Holder::hold".
QString enclosingClassAndName(const Function *function)
{
    if (!function)
        return QStringLiteral("none");
    Class *c = function->enclosingScope() ? function->enclosingScope()->asClass() : nullptr;
    return (c ? qualifiedName(c) : QStringLiteral("?")) + "::"
            + Overview().prettyName(function->unqualifiedName());
}

// The pattern covers the whole message but accepts any line number, so moving the assertion within
// its source does not break the tests. The condition is escaped because it may hold characters
// special to regular expressions.
QRegularExpression softAssert(const QString &condition)
{
    return QRegularExpression(QStringLiteral("^SOFT ASSERT: \"%1\" in file "
                                             "cpptools/functionutils, line \\d+$")
                                      .arg(QRegularExpression::escape(condition)));
}

// Each member exercises one rule. f is overridden without repeating the keyword, g is hidden but
// never virtual, and h is final in B although C declares it again. B's const k does not match A's
// k(int), so the const chain becomes virtual in C and D overrides that one; E's const f likewise
// matches nothing in A.
const QByteArray virtuals =
        "struct A { virtual void f(); void g(); virtual void h(); virtual void k(int); };\n"
        "struct B : A { void f(); void g(); void h() final; void k(int) const; };\n"
        "struct C : B { void f(); void h(); virtual void k(int) const; };\n"
        "struct D : C { void k(int) const; };\n"
        "struct E : A { void f() const; };\n";

// Has to be appended to the sources above, since use() takes an A. Its parameters supply the names
// that the tested expressions start from.
const QByteArray instances =
        "template <class T> struct Ticker { virtual void tick(); };\n"
        "template <class T> struct Relay : Ticker<T> { void tick() override; void plain(T); };\n"
        "template <class T> struct Holder { virtual void hold(T); };\n"
        "void use(Relay<int> *r, Holder<int> *h, A *a) { @ }\n";

} // namespace

class tst_FunctionUtils : public QObject
{
    Q_OBJECT

private slots:
    void derivedHierarchy_data();
    void derivedHierarchy();
    void onlyFilesThatSeeTheClass();

    void isVirtualFunction_data();
    void isVirtualFunction();
    void overrides_data();
    void overrides();
    void overridesOfNothing();
    void instanceMembers_data();
    void instanceMembers();
};

void tst_FunctionUtils::derivedHierarchy_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("expected");

    // Y derives from an unrelated class and must not show up.
    QTest::newRow("direct and indirect")
            << QByteArray("class A {}; class B : public A {}; class C : public B {};\n"
                          "class D : A {}; class X {}; class Y : X {};\n")
            << "A" << "A(B(C) D)";
    QTest::newRow("through a typedef of the class")
            << QByteArray("class A {}; typedef A AT; class B : public AT {};\n")
            << "A" << "A(B)";
    QTest::newRow("a typedef of another class")
            << QByteArray("class A {}; class X {}; typedef X XT; class B : public XT {};\n")
            << "A" << "A";
    // S names a struct that has no name of its own, so the base resolves to a class with nothing
    // to compare by name.
    QTest::newRow("a typedef of a nameless struct")
            << QByteArray("class A {}; typedef struct { int i; } S; class B : public S {};\n")
            << "A" << "A";
    // D is listed under B and again under C, but its child E appears just the first time.
    QTest::newRow("diamond: under both bases, expanded once")
            << QByteArray("class A {}; class B : A {}; class C : A {};\n"
                          "class D : B, C {}; class E : D {};\n")
            << "A" << "A(B(D(E)) C(D))";
    // A derives from B through BT and B from A through AT. Starting at A the search finds B, then
    // meets A again and has to stop there.
    QTest::newRow("a cycle through typedefs ends")
            << QByteArray("class B; typedef B BT; class A : public BT {};\n"
                          "typedef A AT; class B : public AT {};\n")
            << "A" << "A(B)";
    QTest::newRow("in namespaces, classes and function bodies")
            << QByteArray("namespace N { class A {}; }\n"
                          "namespace M { class B : public N::A { class I : public N::A {}; }; }\n"
                          "void f() { class L : public N::A {}; }\n"
                          "class A {}; class G : public A {};\n")
            << "N::A" << "N::A(M::B M::B::I L)";
    QTest::newRow("a class of the same name elsewhere")
            << QByteArray("namespace N { class A {}; }\nclass A {};\nclass B : public A {};\n")
            << "N::A" << "N::A";
}

void tst_FunctionUtils::derivedHierarchy()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, root);
    QFETCH(QString, expected);

    const CppSnippet snippet(source);
    // Reporting the diagnostics first keeps a mistake in a row's source from showing up as a
    // puzzling wrong hierarchy.
    QVERIFY2(snippet.diagnostics().isEmpty(), qPrintable(snippet.diagnostics().join('\n')));
    Class *c = classNamed(snippet.document()->globalNamespace(), root);
    QVERIFY(c);
    TypeHierarchyBuilder builder(c, snippet.snapshot());
    QCOMPARE(printed(builder.buildDerivedTypeHierarchy()), expected);
    // A second build starts afresh.
    QCOMPARE(printed(builder.buildDerivedTypeHierarchy()), expected);
}

// A file that does not include the class's header is never searched, even
// when a class there derives from one of the same name.
void tst_FunctionUtils::onlyFilesThatSeeTheClass()
{
    // b.h includes a.h, and both c.cpp and the main snippet reach a.h through b.h. other.cpp
    // includes nothing and declares an A of its own, so its U must be missing from the result.
    const Files files{
        {"a.h", "class A {};\n"},
        {"b.h", "#include \"a.h\"\nclass B : public A {};\n"},
        {"other.cpp", "class A {};\nclass U : public A {};\n"},
        {"c.cpp", "#include \"b.h\"\nclass C : public B {};\nclass V : public A {};\n"},
    };
    const CppSnippet snippet("#include \"b.h\"\nclass M : public A {};\n", files);
    QVERIFY2(snippet.diagnostics().isEmpty(), qPrintable(snippet.diagnostics().join('\n')));
    // Two documents declare an A, so the symbol is taken from a.h explicitly.
    Class *a = classNamed(snippet.document("a.h")->globalNamespace(), "A");
    QVERIFY(a);
    const TypeHierarchy hierarchy = TypeHierarchyBuilder(a, snippet.snapshot())
            .buildDerivedTypeHierarchy();
    QCOMPARE(hierarchy.symbol(), a);
    QStringList derived;
    for (const TypeHierarchy &child : hierarchy.hierarchy())
        derived << printed(child);
    // Sorting leaves the order in which files are visited out of the check.
    derived.sort();
    QCOMPARE(derived, QStringList({"B(C)", "M", "V"}));
}

void tst_FunctionUtils::isVirtualFunction_data()
{
    // firstVirtual is the most distant virtual declaration in the chain, not the nearest: C::f
    // gives A::f although B::f lies between them.
    QTest::addColumn<QString>("function");
    QTest::addColumn<bool>("isVirtual");
    QTest::addColumn<QString>("firstVirtual");

    QTest::newRow("declared virtual") << "A::f" << true << "A::f";
    QTest::newRow("overrides a virtual one") << "B::f" << true << "A::f";
    QTest::newRow("overrides an override") << "C::f" << true << "A::f";
    QTest::newRow("not virtual") << "A::g" << false << "none";
    QTest::newRow("hides a plain function") << "B::g" << false << "none";
    // Being final does not stop a function from being virtual itself, but the next row shows that
    // C::h gets no further than this one, even though A::h is virtual.
    QTest::newRow("final itself, overriding") << "B::h" << true << "A::h";
    QTest::newRow("a final one ends the search") << "C::h" << false << "none";
    QTest::newRow("another signature is no override") << "B::k" << false << "none";
    // The search passes B::k, which is not virtual, and ends at C::k; A::k lacks the const and
    // does not count.
    QTest::newRow("virtual further down the bases") << "D::k" << true << "C::k";
    QTest::newRow("const differs") << "E::f" << false << "none";
}

void tst_FunctionUtils::isVirtualFunction()
{
    QFETCH(QString, function);
    QFETCH(bool, isVirtual);
    QFETCH(QString, firstVirtual);

    const CppSnippet snippet(virtuals);
    QVERIFY2(snippet.diagnostics().isEmpty(), qPrintable(snippet.diagnostics().join('\n')));
    const Function *f = memberFunction(snippet, function);
    QVERIFY(f);
    const LookupContext context(snippet.document(), snippet.snapshot());
    QCOMPARE(FunctionUtils::isVirtualFunction(f, context), isVirtual);
    // The bogus non-null start value proves that the call writes null when nothing is virtual. It
    // must never be dereferenced, which is what would happen in the name helper if the call left
    // it alone.
    const Function *first = reinterpret_cast<const Function *>(1);
    QCOMPARE(FunctionUtils::isVirtualFunction(f, context, &first), isVirtual);
    QCOMPARE(enclosingClassAndName(first), firstVirtual);
}

void tst_FunctionUtils::overrides_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("staticClass");
    QTest::addColumn<QStringList>("expected");

    // B::f and F::f, one level below A, come before C::f and E2::f, two levels below. E
    // contributes nothing because its f is const, yet E2 beneath it is still reached.
    QTest::newRow("breadth first")
            << "A::f" << "A" << QStringList{"A::f", "B::f", "F::f", "C::f", "E2::f"};
    // The function asked about leads the list even though A lies above the static class; F::f and
    // E2::f are not below B and drop out.
    QTest::newRow("from a derived static class")
            << "A::f" << "B" << QStringList{"A::f", "B::f", "C::f"};
    QTest::newRow("by signature")
            << "B::k" << "B" << QStringList{"B::k", "C::k", "D::k"};
    // S is reached through both Q and R but listed once, and its v(int) is passed over.
    QTest::newRow("diamond: once")
            << "P::v" << "P" << QStringList{"P::v", "Q::v", "R::v", "S::v"};
}

void tst_FunctionUtils::overrides()
{
    QFETCH(QString, function);
    QFETCH(QString, staticClass);
    QFETCH(QStringList, expected);

    // The added classes derive from A and E, so they have to follow the shared source.
    const CppSnippet snippet(virtuals
                             + "struct P { virtual void v(); };\n"
                               "struct Q : P { void v(); }; struct R : P { void v(); };\n"
                               "struct S : Q, R { void v(); void v(int); };\n"
                               "struct F : A { void f(); };\n"
                               "struct E2 : E { void f(); };\n");
    QVERIFY2(snippet.diagnostics().isEmpty(), qPrintable(snippet.diagnostics().join('\n')));
    Function *f = memberFunction(snippet, function);
    QVERIFY(f);
    // The class that declares the function and the static class of the call are separate
    // arguments; they differ in the row that asks for A::f through B.
    Class *functionsClass = f->enclosingScope()->asClass();
    Class *staticC = classNamed(snippet.document()->globalNamespace(), staticClass);
    QVERIFY(functionsClass && staticC);

    QStringList found;
    for (const Function *override : FunctionUtils::overrides(f, functionsClass, staticC,
                                                             snippet.snapshot())) {
        found << enclosingClassAndName(override);
    }
    QCOMPARE(found, expected);
}

void tst_FunctionUtils::overridesOfNothing()
{
    const CppSnippet snippet(virtuals);
    Function *f = memberFunction(snippet, "A::f");
    Class *a = classNamed(snippet.document()->globalNamespace(), "A");
    QVERIFY(f && a);
    // Each expected message must be announced before the call that prints it and is used up by one
    // occurrence, hence the repetition for the second call. An announced message that never
    // arrives fails the test.
    QTest::ignoreMessage(QtDebugMsg, softAssert("function && functionsClass && staticClass"));
    QVERIFY(FunctionUtils::overrides(f, a, nullptr, snippet.snapshot()).isEmpty());
    QTest::ignoreMessage(QtDebugMsg, softAssert("function && functionsClass && staticClass"));
    QVERIFY(FunctionUtils::overrides(nullptr, a, a, snippet.snapshot()).isEmpty());
    QVERIFY(!FunctionUtils::isVirtualFunction(nullptr, LookupContext(snippet.document(),
                                                                     snippet.snapshot())));
}

// Through a class template's instance a call reaches the instance's copy of
// the member, which lies in no scope.
void tst_FunctionUtils::instanceMembers_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QString>("declared");
    QTest::addColumn<bool>("isVirtual");
    QTest::addColumn<QString>("firstVirtual");

    // An empty firstVirtual leaves that value unchecked for the row.
    QTest::newRow("declared virtual")
            << QByteArray("h->hold") << "Holder::hold" << true << "";
    // Relay::tick has no virtual keyword; the answer depends on following the dependent base
    // Ticker<T>.
    QTest::newRow("virtual by what the template overrides")
            << QByteArray("r->tick") << "Relay::tick" << true << "Ticker::tick";
    QTest::newRow("not virtual")
            << QByteArray("r->plain") << "Relay::plain" << false << "none";
    // Control row without a template, where mapping back must return the very same function.
    QTest::newRow("no template: the function itself")
            << QByteArray("a->f") << "A::f" << true << "A::f";
}

void tst_FunctionUtils::instanceMembers()
{
    QFETCH(QByteArray, expression);
    QFETCH(QString, declared);
    QFETCH(bool, isVirtual);
    QFETCH(QString, firstVirtual);

    const CppSnippet snippet(virtuals + instances);
    QVERIFY2(snippet.diagnostics().isEmpty(), qPrintable(snippet.diagnostics().join('\n')));
    TypeOfExpression typer;
    typer.init(snippet.document(), snippet.snapshot());
    // Must be set before the expression is evaluated, so that Relay<int> and Holder<int> are
    // instantiated and the lookup yields their member copies.
    typer.setExpandTemplates(true);
    // The first one is the one follow symbol takes; base members come after.
    const QList<LookupItem> items = typer(expression, snippet.scope());
    QVERIFY(!items.isEmpty() && items.first().declaration());
    Function *function = items.first().declaration()->type()->asFunctionType();
    QVERIFY(function);

    Function *found = FunctionUtils::declaredFunction(function, snippet.snapshot());
    QCOMPARE(enclosingClassAndName(found), declared);
    // Outside the A::f row the two pointers must differ, which also proves that the lookup really
    // delivered a copy.
    QCOMPARE(found == function, declared == "A::f");
    const LookupContext context(snippet.document(), snippet.snapshot());
    // Takes the function as looked up, not the mapped one, so the query has to cope with a copy by
    // itself.
    QCOMPARE(FunctionUtils::isVirtualFunction(function, context), isVirtual);
    if (firstVirtual.isEmpty())
        return;
    const Function *first = nullptr;
    QCOMPARE(FunctionUtils::isVirtualFunction(function, context, &first), isVirtual);
    QCOMPARE(enclosingClassAndName(first), firstVirtual);
}

QTEST_GUILESS_MAIN(tst_FunctionUtils)

#include "tst_functionutils.moc"

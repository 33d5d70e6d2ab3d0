/*
 * Checks name lookup in small C++ sources: which declarations or class bindings a LookupContext
 * finds for a name from a given scope, and how symbols are named and compared. A source text
 * usually goes through CppSnippet, which parses it and turns the @ marker into a scope, then to a
 * LookupContext over its document and snapshot. The answer is printed as text and compared with
 * what the row expects. Most cases sit in the _data slots as rows, so a new case seldom needs new
 * code. The last test starts the program again as a child process.
 */
#include <cplusplus/classornamespace.h>
#include <cplusplus/control.h>
#include <cplusplus/createbindings.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/names.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbols.h>
#include <cplusplus/types.h>

#include <testlib/cppsnippet.h>
#include <testlib/rerunself.h>

#include <QtTest>

using namespace CPlusPlus;
using TestLib::CppSnippet;

class tst_LookupContext : public QObject
{
    Q_OBJECT

private slots:
    void snippet();
    void item();
    void lookup_data();
    void lookup();
    void lookupType_data();
    void lookupType();
    void functionTemplateArguments();
    void shortestName_data();
    void shortestName();
    void qualifiedNames_data();
    void qualifiedNames();
    void sameSymbol_data();
    void sameSymbol();
    void nothingToLookIn();
    void copiesShareBindings();
    void bindingsKeepExpressionDocuments();
    void debugOutput();
};

// "A::B" or "::x" as names of the given control.
static const Name *nameOf(Control *control, const QByteArray &text)
{
    const Name *name = nullptr;
    const bool global = text.startsWith("::");
    // Splitting "A::B" at single colons gives "A", "" and "B", and the empty part is skipped. An
    // empty text therefore ends as a null name.
    for (const QByteArray &part : text.mid(global ? 2 : 0).split(':')) {
        if (part.isEmpty())
            continue;
        const Name *id = control->identifier(part.constData(), quint32(part.size()));
        // The condition groups as (name || global). "A::B::C" nests to the left, as (A::B)::C. For
        // "::x" the first part is qualified with a null base, which marks the global scope, where
        // plain "x" stays an unqualified identifier.
        name = name || global ? control->qualifiedNameId(name, id) : id;
    }
    return name;
}

// A declaration as "N::A::m:3", a using declaration with "using " before it.
static QString described(Symbol *symbol)
{
    // A null declaration becomes visible text, so a lookup item without one shows up as a failed
    // comparison instead of a crash.
    if (!symbol)
        return QStringLiteral("<null>");
    const QString text = Overview().prettyNameList(LookupContext::fullyQualifiedName(symbol))
                         + QLatin1Char(':') + QString::number(symbol->line());
    return symbol->asUsingDeclaration() ? QStringLiteral("using ") + text : text;
}

static QStringList described(const QList<LookupItem> &items)
{
    QStringList texts;
    // Order and duplicates are kept, so an expected list also fixes which item comes first and how
    // often it appears.
    for (const LookupItem &item : items)
        texts.append(described(item.declaration()));
    return texts;
}

// The fixture every semantic test stands on: includes resolve to the extra
// files, their macros reach the main text, and the marker finds its scope.
void tst_LookupContext::snippet()
{
    const CppSnippet s("#include \"b.h\"\n"
                       "namespace N {\n"
                       "void f() { NAME a; @ }\n"
                       "}\n",
                       {{"a.h", "struct A {};\n"},
                        {"b.h", "#include \"a.h\"\n#define NAME A\n"}});
    QVERIFY2(s.diagnostics().isEmpty(), qPrintable(s.diagnostics().join('\n')));
    QCOMPARE(s.snapshot().size(), 3);
    // Only direct includes are listed: the main file names b.h, and a.h appears under b.h,
    // although the snapshot holds all three documents.
    QCOMPARE(s.document()->includedFiles(), QStringList{"b.h"});
    QCOMPARE(s.document("b.h")->includedFiles(), QStringList{"a.h"});
    QCOMPARE(s.markerCount(), 1);
    QCOMPARE(s.line(), 3);
    // Columns count from one and refer to the place of the marker: "void f() { NAME a; " has 19
    // characters, so the marker stands in column 20.
    QCOMPARE(s.column(), 20);
    QVERIFY(!s.source().contains('@'));
    Scope *scope = s.scope();
    QVERIFY(scope && scope->asBlock());
    QVERIFY(scope->enclosingScope()->asFunction());
    Symbol *local = s.lastVisibleSymbol();
    QVERIFY(local && local->asDeclaration());
    // The source says NAME; the type is A only if the macro defined in b.h was expanded in the
    // main text.
    QCOMPARE(Overview().prettyType(local->type()), QString("A"));
    QCOMPARE(s.symbol("a"), local);
}

void tst_LookupContext::item()
{
    const CppSnippet s("namespace N { int x; }\n");
    Symbol *x = s.symbol("x");
    QVERIFY(x);

    const LookupItem empty;
    QVERIFY(!empty.type().isValid());
    QVERIFY(!empty.scope() && !empty.declaration() && !empty.binding());

    // Without stored values the declaration's own are reported ...
    LookupItem item;
    item.setDeclaration(x);
    // Nothing but the declaration was set, so type and scope are derived from it on request.
    QCOMPARE(Overview().prettyType(item.type()), QString("int"));
    QCOMPARE(item.scope(), x->enclosingScope());

    // ... but equality looks at what was stored, and so does not take an
    // item with a stored scope equal to its derived one for the same.
    LookupItem withScope = item;
    withScope.setScope(x->enclosingScope());
    QCOMPARE(withScope.scope(), item.scope());
    QVERIFY(withScope != item);
    // Unequal items may share a hash; a hash has to agree only for items that compare equal.
    QCOMPARE(qHash(withScope), qHash(item));

    LookupItem copy = item;
    QVERIFY(copy == item);
    QCOMPARE(qHash(copy), qHash(item));
    Control control;
    // Storing a type overrides the one derived from the declaration, and equality sees it, so copy
    // and item part here.
    copy.setType(control.integerType(IntegerType::Long));
    QCOMPARE(Overview().prettyType(copy.type()), QString("long"));
    QVERIFY(copy != item);
    // The repeated item collapses and copy stays apart because of its stored type, which leaves
    // two entries.
    QCOMPARE(QSet<LookupItem>({item, copy, item}).size(), 2);
}

void tst_LookupContext::lookup_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("a local shadows a namespace member")
        << QByteArray("namespace N {\nint x;\nvoid f() { int x; @ }\n}\n") << QByteArray("x")
        << QStringList{"N::x:3"};
    QTest::newRow("a parameter shadows a member")
        << QByteArray("struct A { int x; void f(int x) { @ } };\n") << QByteArray("x")
        << QStringList{"A::x:1"};
    QTest::newRow("an inner block's local")
        << QByteArray("void f() { int y;\n { int y; @ } }\n") << QByteArray("y")
        << QStringList{"y:2"};
    QTest::newRow("N::x passes a local x")
        << QByteArray("namespace N { int x; }\nvoid f() { int x; @ }\n") << QByteArray("N::x")
        << QStringList{"N::x:1"};
    QTest::newRow("::x from inside a namespace")
        << QByteArray("int x;\nnamespace N { int x;\nvoid f() { @ } }\n") << QByteArray("::x")
        << QStringList{"x:1"};
    QTest::newRow("an out-of-class member sees its class")
        << QByteArray("namespace N { int y; struct A { void f(); int m; }; }\n"
                      "void N::A::f() { @ }\n")
        << QByteArray("m") << QStringList{"N::A::m:1"};
    QTest::newRow("an out-of-class member sees what encloses its class")
        << QByteArray("namespace N { int y; struct A { void f(); int m; }; }\n"
                      "void N::A::f() { @ }\n")
        << QByteArray("y") << QStringList{"N::y:1"};
    QTest::newRow("the injected class name hides a global variable")
        << QByteArray("int A;\nstruct A {\nvoid g() { @ } };\n") << QByteArray("A")
        << QStringList{"A:2"};
    // A using declaration yields two items: first the declaration it names, then the using
    // declaration itself. The latter prints as M::N::x because its own name, N::x, is added to the
    // enclosing M.
    QTest::newRow("a using declaration in a namespace adds its own item")
        << QByteArray("namespace N { int x; }\nnamespace M {\nusing N::x; @ }\n")
        << QByteArray("x") << QStringList{"N::x:1", "using M::N::x:3"};
    QTest::newRow("a qualified name through a namespace's using declaration")
        << QByteArray("namespace N { int x; }\nnamespace M {\nusing N::x; }\nvoid f() { @ }\n")
        << QByteArray("M::x") << QStringList{"N::x:1", "using M::N::x:3"};
    // The items of the first using declaration disappear altogether, so the result has two entries
    // and not four.
    QTest::newRow("of two using declarations of one name the last wins")
        << QByteArray("namespace N { int x; }\nnamespace O { int x; }\n"
                      "namespace M {\nusing N::x;\nusing O::x; @ }\n")
        << QByteArray("x") << QStringList{"O::x:2", "using M::O::x:5"};
    QTest::newRow("a using directive in a block")
        << QByteArray("namespace N { int z; }\nvoid f() { using namespace N; @ }\n")
        << QByteArray("z") << QStringList{"N::z:1"};
    // Functions a scope declares overload those its using declaration names.
    QTest::newRow("a using declaration beside the namespace's own overload")
        << QByteArray("namespace N { int t(int); }\nnamespace M {\nusing N::t;\n"
                      "int t(int, int); @ }\n")
        << QByteArray("t") << QStringList{"M::t:4", "N::t:1", "using M::N::t:3"};
    // The order follows the kind of declaration and not the source: M's own overload comes first
    // whether it stands before the using declaration, as here, or after it, as in the row above.
    QTest::newRow("a qualified name through a using declaration beside an overload")
        << QByteArray("namespace N { int t(int); }\nnamespace M {\nint t(int, int);\n"
                      "using N::t; }\nvoid f() { @ }\n")
        << QByteArray("M::t") << QStringList{"M::t:3", "N::t:1", "using M::N::t:4"};
    // At global scope the using declaration adds the function it names but no item of its own,
    // unlike in a namespace or a function body.
    QTest::newRow("a global using declaration beside a global overload")
        << QByteArray("namespace N { int t(int); }\nusing N::t;\nint t(int, int);\n"
                      "void f() { @ }\n")
        << QByteArray("t") << QStringList{"t:3", "N::t:1"};
    // The using declaration prints as N::t without a prefix, since the function around it is left
    // out of the name.
    QTest::newRow("a using declaration beside a function declared in a body")
        << QByteArray("namespace N { int t(int); }\nvoid f() {\nusing N::t;\n"
                      "int t(int, int); @ }\n")
        << QByteArray("t") << QStringList{"t:4", "N::t:1", "using N::t:3"};
    // A using declaration that resolves to nothing adds no item, not even its own, and must not
    // disturb the overload beside it.
    QTest::newRow("a using declaration naming nothing beside an overload")
        << QByteArray("namespace M {\nusing Missing::t;\nint t(int, int); @ }\n")
        << QByteArray("t") << QStringList{"M::t:3"};
    // A class is no overload, so here M's own declaration hides the named function instead of
    // joining it.
    QTest::newRow("a namespace's own class hides a using-declared function")
        << QByteArray("namespace N { int t(int); }\nnamespace M {\nusing N::t;\n"
                      "struct t {}; @ }\n")
        << QByteArray("t") << QStringList{"M::t:4"};
    QTest::newRow("a local unscoped enum's enumerator")
        << QByteArray("int e1;\nvoid f() {\nenum E { e1 }; @ }\n") << QByteArray("e1")
        << QStringList{"e1:3"};
    // This row and the next differ in whether the body also declares a type. The items must be the
    // same, so the answer may not depend on the body having a class of its own.
    QTest::newRow("a using declaration in a body that declares a type")
        << QByteArray("namespace N { int x; }\nvoid f() { struct L {};\nusing N::x; @ }\n")
        << QByteArray("x") << QStringList{"N::x:1", "using N::x:3"};
    QTest::newRow("a using declaration in a body that declares nothing else")
        << QByteArray("namespace N { int x; }\nvoid f() {\nusing N::x; @ }\n")
        << QByteArray("x") << QStringList{"N::x:1", "using N::x:3"};
    // N2 is opened empty first so that N1 can name it, and opened again to name N1 in turn. A
    // search of either namespace leads back to itself and has to remember where it has been.
    const QByteArray cycle("namespace N2 { }\n"
                           "namespace N1 { int a; using namespace N2; }\n"
                           "namespace N2 { int b; using namespace N1; }\n"
                           "void f() { @ }\n");
    QTest::newRow("a using-directive cycle: through the first")
        << cycle << QByteArray("N1::b") << QStringList{"N2::b:3"};
    QTest::newRow("a using-directive cycle: through the second")
        << cycle << QByteArray("N2::a") << QStringList{"N1::a:2"};
    // With no match to stop at, the search ends only if it does not enter the same namespace
    // twice.
    QTest::newRow("a using-directive cycle: a missing name ends")
        << cycle << QByteArray("N1::missing") << QStringList{};
    QTest::newRow("an inline namespace's member from its enclosing namespace")
        << QByteArray("namespace N { inline namespace V1 { int v; } }\nvoid f() { @ }\n")
        << QByteArray("N::v") << QStringList{"N::V1::v:1"};
    QTest::newRow("a local class's member from its member function")
        << QByteArray("int q;\nvoid f() { struct L { int q; void g() { @ } }; }\n")
        << QByteArray("q") << QStringList{"L::q:2"};
    QTest::newRow("a member of a class nested in a local class")
        << QByteArray("int m;\nvoid f() { struct L { struct N { int m; @ }; }; }\n")
        << QByteArray("m") << QStringList{"L::N::m:2"};
    QTest::newRow("a local class's member, not a global class's of the same name")
        << QByteArray("struct L { int m; };\nvoid f() { struct L { int m; @ }; }\n")
        << QByteArray("m") << QStringList{"L::m:2"};
    QTest::newRow("a nested local class's member, not a global class's of the same name")
        << QByteArray("struct L { struct N { int m; }; };\n"
                      "void f() { struct L { struct N { int m; @ }; }; }\n")
        << QByteArray("m") << QStringList{"L::N::m:2"};
    QTest::newRow("a nested local class's member from its member function")
        << QByteArray("int m;\nvoid f() { struct L { struct N { int m; void g() { @ } }; }; }\n")
        << QByteArray("m") << QStringList{"L::N::m:2"};
    QTest::newRow("a template parameter")
        << QByteArray("struct T {};\ntemplate <class T> struct S { void f() { @ } };\n")
        << QByteArray("T") << QStringList{"T:2"};
    QTest::newRow("members of both definitions of a namespace")
        << QByteArray("namespace N { int a; }\nnamespace N { int b; }\nvoid f() { @ }\n")
        << QByteArray("N::a") << QStringList{"N::a:1"};
    QTest::newRow("a base class's member")
        << QByteArray("struct B { int k; };\nstruct D : B { void f() { @ } };\n")
        << QByteArray("k") << QStringList{"B::k:1"};
    QTest::newRow("a scoped enumerator by its qualified name")
        << QByteArray("enum class E { e1 };\nvoid f() { @ }\n") << QByteArray("E::e1")
        << QStringList{"E::e1:1"};
    // An unscoped enumerator belongs to the scope around its enum, so it is found as N::e1 and
    // printed without E; the scoped one above keeps E in both.
    QTest::newRow("an unscoped enumerator from the enclosing namespace")
        << QByteArray("namespace N { enum E { e1 }; }\nvoid f() { @ }\n") << QByteArray("N::e1")
        << QStringList{"N::e1:1"};
    // The base resolves to the class itself, so the walk over base classes needs an end of its own
    // when the name is missing.
    QTest::newRow("a class deriving from itself ends")
        << QByteArray("struct A : A { void f() { @ } };\n") << QByteArray("missing")
        << QStringList{};
    // Here the loop runs A to C, which is B, then to D, which is A again. The typedefs hide it
    // from a check that compares only the written base names.
    QTest::newRow("classes deriving from each other through typedefs end")
        << QByteArray("struct B;\ntypedef B C;\nstruct A : C { };\ntypedef A D;\n"
                      "struct B : D { void f() { @ } };\n")
        << QByteArray("missing") << QStringList{};
    // A qualified lookup that fails in N must not fall back to the local x.
    QTest::newRow("nothing found")
        << QByteArray("namespace N { }\nvoid f() { int x; @ }\n") << QByteArray("N::x")
        << QStringList{};
    // The qualifier of a using declaration is looked up where it stands.
    QTest::newRow("a using declaration naming a sibling namespace")
        << QByteArray("namespace A { namespace B { int x; }\nnamespace C {\nusing B::x;\n"
                      "void g() { @ } } }\n")
        << QByteArray("x") << QStringList{"A::B::x:1", "using A::C::B::x:3"};
    QTest::newRow("a qualified name through a using declaration naming a sibling")
        << QByteArray("namespace A { namespace B { int x; }\nnamespace C {\nusing B::x; } }\n"
                      "void g() { @ }\n")
        << QByteArray("A::C::x") << QStringList{"A::B::x:1", "using A::C::B::x:3"};
    // The function g adds nothing to the printed name, so the using declaration reads A::B::x,
    // where the rows above have A::C::B::x.
    QTest::newRow("a using declaration in a body naming a sibling namespace")
        << QByteArray("namespace A { namespace B { int x; }\nvoid g() {\nusing B::x; @ } }\n")
        << QByteArray("x") << QStringList{"A::B::x:1", "using A::B::x:3"};
}

void tst_LookupContext::lookup()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, name);
    QFETCH(QStringList, expected);

    const CppSnippet s(source);
    // A snippet that does not parse cleanly fails here with its messages, so a typing error in a
    // row is not taken for a lookup error.
    QVERIFY2(s.diagnostics().isEmpty(), qPrintable(s.diagnostics().join('\n')));
    const LookupContext context(s.document(), s.snapshot());
    // The name is built in the control of the parsed document, the same one that holds the names
    // the parser made.
    const QList<LookupItem> items
        = context.lookup(nameOf(s.document()->control(), name), s.scope());
    // The whole list is compared, so an extra item or another order fails as well.
    QCOMPARE(described(items), expected);
}

void tst_LookupContext::lookupType_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("name");
    // The class or namespace whose binding is expected; empty for none.
    QTest::addColumn<QString>("expected");

    QTest::newRow("a class from a block")
        << QByteArray("namespace N { struct A {}; }\nvoid f() { @ }\n") << QByteArray("N::A")
        << QString("N::A");
    QTest::newRow("a typedef in a block")
        << QByteArray("struct S {};\nvoid f() { typedef S T; @ }\n") << QByteArray("T")
        << QString("S");
    // debugOutput runs this row by its slot and row name in a child process and expects the steps
    // U to T and T to S in the output. A change to the name or the typedefs has to be made there
    // too.
    QTest::newRow("a typedef chain in a block")
        << QByteArray("struct S {};\nvoid f() { typedef S T; typedef T U; @ }\n")
        << QByteArray("U") << QString("S");
    // Each typedef leads to the other, so resolving has to stop and report no binding.
    QTest::newRow("typedefs naming each other")
        << QByteArray("void f() { typedef B A; typedef A B; @ }\n") << QByteArray("A")
        << QString();
    QTest::newRow("a typedef naming itself")
        << QByteArray("void f() { typedef A A; @ }\n") << QByteArray("A") << QString();
    // Only the binding of the class counts here, so the using declaration itself leaves no trace
    // in the expected text.
    QTest::newRow("a using declaration in a block")
        << QByteArray("namespace N { struct C {}; }\nvoid f() { using N::C; @ }\n")
        << QByteArray("C") << QString("N::C");
    QTest::newRow("a using directive in a block")
        << QByteArray("namespace N { struct C {}; }\nvoid f() { using namespace N; @ }\n")
        << QByteArray("C") << QString("N::C");
    QTest::newRow("a local class")
        << QByteArray("void f() { struct L {}; @ }\n") << QByteArray("L") << QString("L");
    QTest::newRow("from inside a local class")
        << QByteArray("void f() { struct L { struct M {}; @ }; }\n")
        << QByteArray("M") << QString("L::M");
    QTest::newRow("from a member function of a local class")
        << QByteArray("void f() { struct L { struct M {}; void g() { @ } }; }\n")
        << QByteArray("M") << QString("L::M");
    QTest::newRow("from inside a class nested in a local class")
        << QByteArray("void f() { struct L { struct N { struct P {}; @ }; }; }\n")
        << QByteArray("P") << QString("L::N::P");
    QTest::newRow("from a member function of a class nested in a local class")
        << QByteArray("void f() { struct L { struct N { struct P {}; void g() { @ } }; }; }\n")
        << QByteArray("P") << QString("L::N::P");
    // The local L has no P. Looking the class up again by name would reach the global L and
    // wrongly find L::P.
    QTest::newRow("not a member type of a namespace class named as the local class")
        << QByteArray("struct L { struct P {}; };\nvoid f() { struct L { @ }; }\n")
        << QByteArray("P") << QString();
    QTest::newRow("not a member type of a namespace class named as the nested local class")
        << QByteArray("struct L { struct N { struct P {}; }; };\n"
                      "void f() { struct L { struct N { void g() { @ } }; }; }\n")
        << QByteArray("P") << QString();
    QTest::newRow("a namespace from a class")
        << QByteArray("namespace N { }\nstruct A { @ };\n") << QByteArray("N")
        << QString("N");
    QTest::newRow("a name not there")
        << QByteArray("void f() { @ }\n") << QByteArray("Missing") << QString();
    QTest::newRow("a using declaration in a block naming a sibling namespace")
        << QByteArray("namespace A { namespace B { struct T {}; }\nvoid g() { using B::T; @ } }\n")
        << QByteArray("T") << QString("A::B::T");
    // Blocks are left outwards without nesting the lookup, so a body nested
    // as deep as the parser takes still sees what encloses it.
    const QByteArray open = QByteArray("{ ").repeated(99);
    const QByteArray close = QByteArray("} ").repeated(99);
    QTest::newRow("a namespace type from the innermost of 100 blocks")
        << "struct S {};\nvoid f() { " + open + "@ " + close + "}\n" << QByteArray("S")
        << QString("S");
    // The typedef sits in the outermost block, so the search has to cross 99 blocks outwards
    // before it finds T.
    QTest::newRow("a typedef in the outermost of 100 blocks")
        << "struct S {};\nvoid f() { typedef S T; " + open + "@ " + close + "}\n"
        << QByteArray("T") << QString("S");
    // Binding a body with a local class and blocks nested as deep left the
    // members after it unbound for good.
    QTest::newRow("a type declared after a deeply nested body with a local class")
        << "void deep() { struct L {}; " + open + close + "}\nstruct Late {};\nvoid g() { @ }\n"
        << QByteArray("Late") << QString("Late");
}

void tst_LookupContext::lookupType()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, name);
    QFETCH(QString, expected);

    const CppSnippet s(source);
    QVERIFY2(s.diagnostics().isEmpty(), qPrintable(s.diagnostics().join('\n')));
    const LookupContext context(s.document(), s.snapshot());
    ClassOrNamespace *binding
        = context.lookupType(nameOf(s.document()->control(), name), s.scope());
    // An empty expectation means that there must be no binding at all, and the test ends before
    // the pointer is used.
    if (expected.isEmpty()) {
        QVERIFY(!binding);
        return;
    }
    QVERIFY(binding);
    QStringList symbols;
    for (Symbol *symbol : binding->symbols())
        symbols.append(Overview().prettyNameList(LookupContext::fullyQualifiedName(symbol)));
    // A binding can gather several symbols, such as the parts of a reopened namespace, so it is
    // enough that one has the expected name.
    QVERIFY2(symbols.contains(expected), qPrintable(symbols.join(", ")));
}

// f<int> names the template, typed as the template with T bound to int.
void tst_LookupContext::functionTemplateArguments()
{
    const CppSnippet s("template <class T, class U = T *> U id(T t) { return U(); }\n@\n");
    const LookupContext context(s.document(), s.snapshot());
    Control *control = s.document()->control();
    const FullySpecifiedType intType(control->integerType(IntegerType::Int));
    // The arguments are passed as a pointer and a count. One is given, for T; U has to come from
    // its default.
    const Name *name = control->templateNameId(control->identifier("id"), false, &intType, 1);

    const QList<LookupItem> items = context.lookup(name, s.scope());
    QCOMPARE(items.size(), 1);
    QVERIFY(items.first().declaration()->asTemplate());
    Overview overview;
    overview.printReturnTypes = true;
    // With T = int the default U = T * is int *, so U id(T) reads as int *(int). Without
    // printReturnTypes the part that proves the default was used would not be printed.
    QCOMPARE(overview.prettyType(items.first().type()), QString("int *(int)"));

    // A plain name gives the template as it stands.
    const QList<LookupItem> plain = context.lookup(control->identifier("id"), s.scope());
    QCOMPARE(plain.size(), 1);
    QCOMPARE(plain.first().declaration(), items.first().declaration());
    // Both lookups give the same declaration; only the type stored in the item differs, so a
    // caller has to take the type from the item and not from the declaration.
    QVERIFY(plain.first().type() != items.first().type());
}

void tst_LookupContext::shortestName_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("expected");

    QTest::newRow("from inside the class") << QString("A") << QString("f");
    // Lookup from B passes outwards through A, so the bare name is enough here too.
    QTest::newRow("from a class nested in it") << QString("B") << QString("f");
    QTest::newRow("from the namespace") << QString("N") << QString("A::f");
    // M sees N through the global scope but not N's members, so the name has to start at N.
    QTest::newRow("from a sibling namespace") << QString("M") << QString("N::A::f");
    QTest::newRow("from the global binding") << QString("::") << QString("N::A::f");
    QTest::newRow("without a target") << QString() << QString("N::A::f");
}

void tst_LookupContext::shortestName()
{
    QFETCH(QString, target);
    QFETCH(QString, expected);

    const CppSnippet s("namespace N { struct A { void f(); struct B {}; }; }\n"
                       "namespace M { }\n");
    const LookupContext context(s.document(), s.snapshot());
    ClassOrNamespace *binding = nullptr;
    if (target == "::")
        binding = context.globalBinding();
    else if (!target.isEmpty())
        binding = context.lookupType(s.symbol(target));
    // A binding must exist exactly when a target was named; otherwise a failed lookup would run as
    // the row without a target and could pass by accident.
    QCOMPARE(!binding, target.isEmpty());

    Control control;
    // The new name may be built in the local control, so it is printed while that control is still
    // alive.
    const Name *name = LookupContext::shortestName(s.symbol("f"), binding, &control);
    QCOMPARE(Overview().prettyName(name), expected);
}

void tst_LookupContext::qualifiedNames_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("enclosingPath");
    QTest::addColumn<QString>("fullyQualifiedName");

    QTest::newRow("a member function")
        << QByteArray("namespace N { struct A { @void f(); }; }") << QString("f")
        << QString("N::A") << QString("N::A::f");
    // For a class the enclosing path already contains the class, so here both columns are the
    // same; for a function the path stops at what holds it.
    QTest::newRow("a class counts itself")
        << QByteArray("namespace N { @struct A { }; }") << QString("A") << QString("N::A")
        << QString("N::A");
    // The definition stands at global scope, and its path comes from the qualifier written in its
    // name. The name f occurs twice, and the marker stands before the definition.
    QTest::newRow("an out-of-class definition takes its qualifier")
        << QByteArray("namespace N { struct A { void f(); }; }\n@void N::A::f() {}")
        << QString("f") << QString("N::A") << QString("N::A::f");
    QTest::newRow("an operator is kept in the full name only")
        << QByteArray("struct A { @A &operator=(const A &); };") << QString("operator =")
        << QString("A") << QString("A::operator =");
    QTest::newRow("a scoped enumerator") << QByteArray("enum class E { @e1 };")
                                         << QString("e1") << QString("E") << QString("E::e1");
    // The enum is left out of both names, unlike the scoped enum above, whose name is part of the
    // path.
    QTest::newRow("an unscoped enumerator")
        << QByteArray("namespace N { enum E { @e1 }; }") << QString("e1") << QString("N")
        << QString("N::e1");
    // The function is skipped, so a local reads like a member of the namespace. The rows of
    // lookup_data add line numbers for this reason.
    QTest::newRow("a local variable")
        << QByteArray("namespace N { void f() { @int v; } }") << QString("v") << QString("N")
        << QString("N::v");
}

void tst_LookupContext::qualifiedNames()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, symbol);
    QFETCH(QString, enclosingPath);
    QFETCH(QString, fullyQualifiedName);

    const CppSnippet s(source);
    Symbol *found = s.symbol(symbol, 0);
    QVERIFY(found);
    const Overview overview;
    QCOMPARE(overview.prettyNameList(LookupContext::enclosingPath(found)), enclosingPath);
    QCOMPARE(overview.prettyNameList(LookupContext::fullyQualifiedName(found)),
             fullyQualifiedName);
}

void tst_LookupContext::sameSymbol_data()
{
    QTest::addColumn<QByteArray>("other");
    QTest::addColumn<QString>("otherFile");
    QTest::addColumn<bool>("same");

    // Two parses give two symbol objects, so this row can hold only if file, line and column are
    // compared and not addresses.
    QTest::newRow("reparsed") << QByteArray("int x;\nint y;\n") << QString("main.cpp") << true;
    QTest::newRow("another line") << QByteArray("int y;\nint x;\n") << QString("main.cpp")
                                  << false;
    QTest::newRow("another column") << QByteArray(" int x;\nint y;\n")
                                    << QString("main.cpp") << false;
    QTest::newRow("another file") << QByteArray("int x;\nint y;\n") << QString("other.cpp")
                                  << false;
}

void tst_LookupContext::sameSymbol()
{
    QFETCH(QByteArray, other);
    QFETCH(QString, otherFile);
    QFETCH(bool, same);

    const CppSnippet s("int x;\nint y;\n");
    const CppSnippet reparsed(other, {}, otherFile);
    Symbol *x = s.symbol("x");
    QVERIFY(isSameSymbol(x, x));
    QVERIFY(!isSameSymbol(x, nullptr));
    // Null is never the same symbol, not even as null, so a true result also tells the caller that
    // both pointers can be used.
    QVERIFY(!isSameSymbol(nullptr, nullptr));
    QCOMPARE(isSameSymbol(x, reparsed.symbol("x")), same);
}

void tst_LookupContext::nothingToLookIn()
{
    const CppSnippet s("namespace N { int x; }\nvoid f() { @ }\n");
    const Name *x = nameOf(s.document()->control(), "x");

    const LookupContext context(s.document(), s.snapshot());
    QVERIFY(context.lookup(nullptr, s.scope()).isEmpty());
    QVERIFY(context.lookup(x, nullptr).isEmpty());
    QVERIFY(!context.lookupType(nullptr, s.scope()));
    QVERIFY(!context.lookupType(x, nullptr));

    // A context without bindings answers empty instead of crashing.
    LookupContext empty;
    QVERIFY(!empty.bindings());
    QVERIFY(!empty.globalBinding());
    QVERIFY(empty.lookup(x, s.scope()).isEmpty());
    QVERIFY(!empty.lookupType(x, s.scope()));
    QVERIFY(!empty.lookupType(s.symbol("N")));
    QVERIFY(!empty.parentBinding(s.symbol("x")));
    QVERIFY(empty.lookupThroughUsingDeclarations(x, nullptr).isEmpty());
    empty.setExpandTemplates(true);
    // The context keeps the switch itself, so it can be set and read with no bindings to pass it
    // to.
    QVERIFY(empty.expandTemplates());
}

void tst_LookupContext::copiesShareBindings()
{
    const CppSnippet s("namespace N { struct A { int m; }; }\n");
    const LookupContext context(s.document(), s.snapshot());
    QVERIFY(context.bindings());
    // Built from a document and a snapshot alone, the context makes an expression document of its
    // own under this fixed name.
    QCOMPARE(context.expressionDocument()->fileName(), QString("<LookupContext>"));
    QCOMPARE(context.thisDocument(), s.document());

    LookupContext copy(context);
    QCOMPARE(copy.bindings(), context.bindings());
    QCOMPARE(copy.expressionDocument(), context.expressionDocument());
    copy.setExpandTemplates(true);
    QVERIFY(copy.bindings()->expandTemplates());
    // The switch set through copy reaches the shared bindings, but each context also keeps its own
    // value, so the original still reports false.
    QVERIFY(!context.expandTemplates());

    // Passing the existing bindings lets a context for another expression reuse the graph, which
    // is why the lookups below return identical pointers and not merely equal classes.
    const LookupContext shared(Document::create("expr"), s.document(), s.snapshot(),
                               context.bindings());
    QCOMPARE(shared.globalBinding(), context.globalBinding());
    ClassOrNamespace *a = context.lookupType(s.symbol("A"));
    QVERIFY(a);
    QCOMPARE(shared.lookupType(s.symbol("A")), a);
    // For a class this gives the binding of the class itself and not that of N, so A and its
    // member m lead to the same one.
    QCOMPARE(context.parentBinding(s.symbol("A")), a);
    QCOMPARE(context.parentBinding(s.symbol("m")), a);
}

// A graph may learn instances keyed on an expression's template-id, so each
// expression document a context is made for lives as long as the graph, not
// only as long as the context and its typer.
void tst_LookupContext::bindingsKeepExpressionDocuments()
{
    const CppSnippet s("template <typename T> struct Box { T value; };\n");
    QSharedPointer<CreateBindings> bindings(new CreateBindings(s.document(), s.snapshot()));
    // Weak pointers watch the documents without keeping them alive, so they show whether something
    // else still does.
    QWeakPointer<Document> first;
    QWeakPointer<Document> second;
    {
        const Document::Ptr expression = Document::create("expr");
        first = expression;
        const LookupContext context(expression, s.document(), s.snapshot(), bindings);
        // A second context for the same expression must not add the document again: three contexts
        // are made, but two documents are counted below.
        const LookupContext again(expression, s.document(), s.snapshot(), bindings);
        const Document::Ptr otherExpression = Document::create("other");
        second = otherExpression;
        const LookupContext other(otherExpression, s.document(), s.snapshot(), bindings);
    }
    // The local pointers and the three contexts are gone by now, so the bindings are what still
    // holds the documents.
    QVERIFY(first);
    QVERIFY(second);
    QCOMPARE(bindings->keptDocumentCount(), 2);

    // This drops the last reference to the bindings, so the graph and the documents it kept go
    // together.
    bindings.reset();
    QVERIFY(!first);
    QVERIFY(!second);
}

// The switch is read once at start-up, so the typedef rows run again in a
// process that has it set.
void tst_LookupContext::debugOutput()
{
    // Keeps a process that already has the switch set from starting a further child.
    if (qEnvironmentVariableIsSet("ORB_LOOKUPCONTEXT_DEBUG"))
        QSKIP("runs only in the parent test");
    // Qt Test takes "slot:row" as an argument and runs that single row, so the output holds the
    // messages of one lookup.
    const TestLib::SelfRun run = TestLib::rerunSelf({"lookupType:a typedef chain in a block"}, "ORB_LOOKUPCONTEXT_DEBUG");
    QVERIFY(run.finished);
    const QByteArray &output = run.output;
    QCOMPARE(run.exitCode, 0);
    // U is resolved in two steps, through T to S, and each step has to leave its own message.
    QVERIFY2(output.contains("Looks like \"U\" is a typedef for \"T\""), output.constData());
    QVERIFY2(output.contains("Looks like \"T\" is a typedef for \"S\""), output.constData());
}

QTEST_GUILESS_MAIN(tst_LookupContext)

#include "tst_lookupcontext.moc"

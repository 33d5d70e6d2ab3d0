/*
 * Checks FindUsages by running it on small parsed C++ snippets and comparing what it reports with
 * "@" markers in the source, or with positions and line texts written out in the test. The symbol
 * to search is given by its printed qualified name; findSymbol() walks the document to get it, the
 * finder is called with it, and places() and markedPlaces() turn both sides into "line:column"
 * strings. Symbols are plain pointers into a parsed document, so a snippet stays in scope until
 * the search and its checks are over. Further tests cover very deep expressions, non-ASCII text
 * and a symbol taken from a second parse.
 */
#include <cplusplus/findusages.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbols.h>
#include <cplusplus/symbolvisitor.h>

#include <testlib/cppsnippet.h>

#include <QtTest>

using namespace CPlusPlus;
using TestLib::CppSnippet;

namespace {

// Every symbol of a document, in declaration order.
class SymbolCollector : public SymbolVisitor
{
public:
    bool preVisit(Symbol *symbol) override
    {
        symbols.append(symbol);
        // True lets the visit go on into the symbol's own members; with false a name such as A::m
        // would not be reached from its class.
        return true;
    }

    QList<Symbol *> symbols;
};

// The nth symbol whose fully qualified name prints as the given text;
// "<anonymous class>" picks a class without a name.
Symbol *findSymbol(const Document::Ptr &document, const QString &qualifiedName, int nth)
{
    SymbolCollector collector;
    for (int i = 0; i < document->globalSymbolCount(); ++i)
        Symbol::visitSymbol(document->globalSymbolAt(i), &collector);
    for (Symbol *symbol : qAsConst(collector.symbols)) {
        // A class without a name still carries a name object here, just one without an identifier.
        const bool anonymousClass = symbol->asClass() && symbol->name()
                                    && !symbol->name()->identifier();
        // The printed prefix comes from the enclosing scopes but leaves out functions, so the
        // member of a class L local to f() prints as "L::m", the same as that of a class L at file
        // level. Hence the need for nth.
        const bool matches = qualifiedName == QLatin1String("<anonymous class>")
            ? anonymousClass
            : symbol->name()
                  && Overview().prettyNameList(LookupContext::fullyQualifiedName(symbol))
                         == qualifiedName;
        // nth goes down only at a match, because && skips the decrement otherwise. With nth 1 the
        // first match tests 1 == 0 and leaves 0, and the second match is returned.
        if (matches && nth-- == 0)
            return symbol;
    }
    return nullptr;
}

// Keeps order and repeats, so a token reported twice or out of source order makes the comparison
// fail.
QStringList places(const QList<Usage> &usages)
{
    QStringList texts;
    for (const Usage &usage : usages)
        texts << QStringLiteral("%1:%2").arg(usage.line).arg(usage.column);
    return texts;
}

// Marker columns count from 1 and Usage columns from 0, so one is taken off to make both lists
// comparable.
QStringList markedPlaces(const CppSnippet &s)
{
    QStringList texts;
    for (int i = 0; i < s.markerCount(); ++i)
        texts << QStringLiteral("%1:%2").arg(s.line(i)).arg(s.column(i) - 1);
    return texts;
}

} // namespace

class tst_FindUsages : public QObject
{
    Q_OBJECT

private slots:
    void usages_data();
    void usages();
    void nothingToFind_data();
    void nothingToFind();
    void lineTexts_data();
    void lineTexts();
    void contextConstructorSharesBindings();
    void deepChain_data();
    void deepChain();
    void nonAsciiIdentifier();
    void localClassInAnotherParse();
};

// Each "@" stands right before a token that must be reported, and only
// those tokens are.
void tst_FindUsages::usages_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QString>("symbol");
    // Counts from 0 among the symbols that print as the given name; a value above 0 is needed
    // where a later scope reuses that name.
    QTest::addColumn<int>("nth");

    QTest::newRow("declaration and call")
        << QByteArray("void @f();\nvoid g() { @f(); }\n") << "f" << 0;
    // The match goes by name and scope, not by signature: N::f(int) is reported although the
    // symbol searched is N::f() without parameters.
    QTest::newRow("same-namespace overload yes, another namespace's no")
        << QByteArray("namespace N { void @f(); void @f(int); }\n"
                      "namespace M { void f(int); }\n"
                      "void g() { N::@f(); N::@f(1); M::f(1); }\n")
        << "N::f" << 0;
    QTest::newRow("an unrelated a.m is rejected")
        << QByteArray("struct A { int @m; };\nstruct B { int m; };\n"
                      "void g(A a, B b) { a.@m = 1; b.m = 2; }\n")
        << "A::m" << 0;
    QTest::newRow("p->m through a pointer typedef")
        << QByteArray("struct A { int @m; };\ntypedef A *P;\nvoid g(P p) { p->@m = 0; }\n")
        << "A::m" << 0;
    QTest::newRow("constructor initializer outside the class")
        << QByteArray("struct A { A(); int @m; };\nA::A() : @m(0) {}\n") << "A::m" << 0;
    QTest::newRow("constructor initializer inside the class")
        << QByteArray("struct A { A() : @m(0) {} int @m; };\n") << "A::m" << 0;
    QTest::newRow("each part of A::B::m")
        << QByteArray("struct A { struct B { static int @m; }; };\n"
                      "int A::B::@m = 1;\nvoid g() { A::B::@m = 2; }\n")
        << "A::B::m" << 0;
    QTest::newRow("class in qualified names")
        << QByteArray("struct A { struct @B { static int m; }; };\n"
                      "int A::@B::m = 1;\nA::@B b;\n")
        << "A::B" << 0;
    // GET(a) expands to a.m and RESET to m = 0, but those m tokens come from the macro bodies and
    // not from the line that uses the macro. The m handed to SET is written by the caller and is
    // reported.
    QTest::newRow("macro tokens skipped, macro arguments kept")
        << QByteArray("#define GET(x) x.m\n#define SET(v) v = 1\n#define RESET m = 0\n"
                      "struct A { int @m; void f() { RESET; SET(@m); } };\n"
                      "void g(A a) { GET(a); SET(a.@m); }\n")
        << "A::m" << 0;
    QTest::newRow("another function's local is not reported")
        << QByteArray("void f() { int @x = 0; @x++; }\nvoid g() { int x = 1; x++; }\n")
        << "x" << 0;
    QTest::newRow("a shadowing local hides the global")
        << QByteArray("int @x;\nvoid f() { int x = 0; x++; }\nvoid g() { @x++; }\n") << "x" << 0;
    QTest::newRow("template type parameter")
        << QByteArray("template <typename @T> @T id(@T t) { return t; }\n"
                      "template <typename T> T other(T t) { return t; }\n")
        << "T" << 0;
    QTest::newRow("enumerator") << QByteArray("enum E { @One, Two };\nint v = @One;\n")
                                << "One" << 0;
    QTest::newRow("namespace name")
        << QByteArray("namespace @N { int x; }\nint y = @N::x;\nnamespace @N { int z; }\n")
        << "N" << 0;
    // The i of the for-statement ends with the loop; the int i after it in the same function is
    // another variable.
    QTest::newRow("a for-statement's own variable")
        << QByteArray("void g() { for (int @i = 0; @i < 3; ++@i) {} int i = 0; i++; }\n")
        << "i" << 0;
    // The statement "x * y;" can be read as a multiplication or as the declaration of a pointer y
    // of type x. Both readings cover the same x token, which must be counted once.
    QTest::newRow("declaration or expression, reported once")
        << QByteArray("int @x;\nint y;\nvoid g() { @x * y; }\n") << "x" << 0;
    QTest::newRow("namespace alias names the namespace")
        << QByteArray("namespace @N { int x; }\nnamespace M = @N;\nint y = M::x;\n") << "N" << 0;
    QTest::newRow("using declaration and the call through it")
        << QByteArray("namespace N { void @f(); }\nusing N::@f;\nvoid g() { @f(); }\n")
        << "N::f" << 0;
    QTest::newRow("class template through template-ids")
        << QByteArray("template <typename T> struct @V { T t; };\n@V<int> v;\n"
                      "@V<@V<char> > w;\n")
        << "V" << 0;
    QTest::newRow("member through this class's function")
        << QByteArray("struct A { int @m; void f(); };\nvoid A::f() { @m = 1; this->@m = 2; }\n")
        << "A::m" << 0;
    QTest::newRow("a class template's constructor initializer outside the class")
        << QByteArray("template <typename T> struct A { A(); int @m; };\n"
                      "template <typename T> A<T>::A() : @m(0) {}\n") << "A::m" << 0;
    QTest::newRow("a class template's member in a function defined outside")
        << QByteArray("template <typename T> struct A { void f(); int @m; };\n"
                      "template <typename T> void A<T>::f() { @m = 1; this->@m = 2; }\n")
        << "A::m" << 0;
    QTest::newRow("a class template naming itself inside")
        << QByteArray("template <typename T> struct @V { @V *next; @V<T> *prev; };\n"
                      "@V<int> v;\n")
        << "V" << 0;
    QTest::newRow("a class template's member through an instance")
        << QByteArray("template <typename T> struct V { T @t; };\n"
                      "void g() { V<int> v; v.@t = 1; }\n")
        << "V::t" << 0;
    QTest::newRow("constructor initializer outside the class and its namespace")
        << QByteArray("namespace N { struct A { A(); int @m; }; }\nN::A::A() : @m(0) {}\n")
        << "N::A::m" << 0;
    // The constructor is written without N::, so A has to be found through the using directive
    // before m can be looked up in it.
    QTest::newRow("constructor initializer outside, the namespace used")
        << QByteArray("namespace N { struct A { A(); int @m; }; }\nusing namespace N;\n"
                      "A::A() : @m(0) {}\n")
        << "N::A::m" << 0;
    QTest::newRow("base class in a constructor initializer")
        << QByteArray("struct @B { };\nstruct A : @B { A(); };\nA::A() : @B() {}\n")
        << "B" << 0;
    QTest::newRow("a class template's static member through V<int>::s")
        << QByteArray("template <typename T> struct V { static int @s; };\n"
                      "int g() { return V<int>::@s; }\n")
        << "V::s" << 0;
    // p is an object, not a pointer: the class to search for m comes from the return type of
    // P::operator->(), here A *.
    QTest::newRow("a member through an overloaded ->")
        << QByteArray("struct A { int @m; };\nstruct P { A *operator->(); };\n"
                      "void g(P p) { p->@m = 1; }\n")
        << "A::m" << 0;
    QTest::newRow("a local class's member, not another function's")
        << QByteArray("void f() { struct L { int @m; void h() { @m = 0; } }; L l; l.@m = 1; }\n"
                      "void g() { struct L { int m; int n; }; L l; l.m = 1; }\n")
        << "L::m" << 0;
    QTest::newRow("a member of a class nested in a local class")
        << QByteArray("void f() { struct L { struct N { int @m; }; }; L::N n; n.@m = 1; }\n")
        << "L::N::m" << 0;
    // A namespace class and a local class of one name, with a nested class each.
    QTest::newRow("a namespace class's member, not a local class's of the same name")
        << QByteArray("struct L { struct N { int m; }; int @k; };\n"
                      "void g(L::N n, L l) { n.m = 1; l.@k = 2; }\n"
                      "void f() { struct L { struct N { int m; }; int k;\n"
                      "void h() { k = 0; } }; L::N n; n.m = 1; L l; l.k = 2; }\n")
        << "L::k" << 0;
    // The row above, this one and the two after it share one program and differ in markers and in
    // the symbol searched. Both classes print as L, so nth 0 is the one at file level and nth 1
    // the one inside f().
    QTest::newRow("a local class's member, not a namespace class's of the same name")
        << QByteArray("struct L { struct N { int m; }; int k; };\n"
                      "void g(L::N n, L l) { n.m = 1; l.k = 2; }\n"
                      "void f() { struct L { struct N { int m; }; int @k;\n"
                      "void h() { @k = 0; } }; L::N n; n.m = 1; L l; l.@k = 2; }\n")
        << "L::k" << 1;
    QTest::newRow("a namespace class's nested member, not a local one's of the same name")
        << QByteArray("struct L { struct N { int @m; }; int k; };\n"
                      "void g(L::N n, L l) { n.@m = 1; l.k = 2; }\n"
                      "void f() { struct L { struct N { int m; }; int k;\n"
                      "void h() { k = 0; } }; L::N n; n.m = 1; L l; l.k = 2; }\n")
        << "L::N::m" << 0;
    QTest::newRow("a local class's nested member, not a namespace one's of the same name")
        << QByteArray("struct L { struct N { int m; }; int k; };\n"
                      "void g(L::N n, L l) { n.m = 1; l.k = 2; }\n"
                      "void f() { struct L { struct N { int @m; }; int k;\n"
                      "void h() { k = 0; } }; L::N n; n.@m = 1; L l; l.k = 2; }\n")
        << "L::N::m" << 1;
    QTest::newRow("a local enum's enumerator, not another function's")
        << QByteArray("int f() { enum E { @One }; return @One; }\n"
                      "int g() { enum E { One }; return One; }\n")
        << "One" << 0;
    // The marker sits after the ~, so the reported place and length cover the identifier alone.
    QTest::newRow("destructor names")
        << QByteArray("struct @A { ~@A(); };\n@A::~@A() {}\n") << "A" << 0;
    QTest::newRow("inside and beside a lambda")
        << QByteArray("int @x;\nvoid g() { auto l = [](int y) { return @x + y; }; l(@x); }\n")
        << "x" << 0;
    QTest::newRow("member template through a.f<int> and a.template f<char>")
        << QByteArray("struct A { template <typename T> void @f(); };\n"
                      "void g(A a) { a.@f<int>(); a.template @f<char>(); }\n")
        << "A::f" << 0;
    QTest::newRow("a nested class's member through a.b.m")
        << QByteArray("struct A { struct B { int @m; }; B b; };\nvoid g(A a) { a.b.@m = 1; }\n")
        << "A::B::m" << 0;
    QTest::newRow("scoped enumerator")
        << QByteArray("enum class E { @One, Two };\nint v = int(E::@One);\n") << "E::One" << 0;
    QTest::newRow("a global through ::x")
        << QByteArray("int @x;\nvoid g() { ::@x = 1; }\n") << "x" << 0;
    // The type of a is known only from the return type of make(), so the initializer has to be
    // evaluated before m can be resolved.
    QTest::newRow("a member through an auto variable")
        << QByteArray("struct A { int @m; };\nA make();\n"
                      "void g() { auto a = make(); a.@m = 1; }\n")
        << "A::m" << 0;
}

void tst_FindUsages::usages()
{
    QFETCH(QByteArray, code);
    QFETCH(QString, symbol);
    QFETCH(int, nth);

    const CppSnippet s(code);
    QVERIFY2(s.diagnostics().isEmpty(), qPrintable(s.diagnostics().join('\n')));
    Symbol *searched = findSymbol(s.document(), symbol, nth);
    QVERIFY(searched);

    FindUsages find(s.source(), s.document(), s.snapshot());
    find(searched);
    QCOMPARE(places(find.usages()), markedPlaces(s));
    QCOMPARE(find.references().size(), find.usages().size());
    for (const Usage &usage : find.usages()) {
        QCOMPARE(usage.fileName, s.document()->fileName());
        // The identifier's size is a byte count; it equals the length in UTF-16 units here because
        // the names in these rows are ASCII.
        QCOMPARE(usage.length, searched->name()->identifier()->size());
    }
}

void tst_FindUsages::nothingToFind_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QString>("symbol");

    // The symbol is given in its printed form, with a space before the =, unlike the source. An
    // operator name has no identifier to compare tokens with, and the same goes for the class
    // without a name below.
    QTest::newRow("operator function")
        << QByteArray("struct A { A &operator=(const A &); };\nvoid g(A a, A b) { a = b; }\n")
        << "A::operator =";
    QTest::newRow("anonymous class")
        << QByteArray("struct { int m; } v;\nvoid g() { v.m = 1; }\n") << "<anonymous class>";
}

void tst_FindUsages::nothingToFind()
{
    QFETCH(QByteArray, code);
    QFETCH(QString, symbol);

    const CppSnippet s(code);
    Symbol *searched = findSymbol(s.document(), symbol, 0);
    QVERIFY(searched);
    FindUsages find(s.source(), s.document(), s.snapshot());
    find(searched);
    QVERIFY(find.usages().isEmpty());
    QVERIFY(find.references().isEmpty());
    find(nullptr);
    QVERIFY(find.usages().isEmpty());
}

// Line texts come from the text as the user sees it, line ends as written.
void tst_FindUsages::lineTexts_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QStringList>("texts");

    // The macro makes the preprocessed line differ from the written one.
    QTest::newRow("last line without newline")
        << QByteArray("int x;\n#define ONE 1\nint y = ONE + x;")
        << QStringList{"int x;", "int y = ONE + x;"};
    QTest::newRow("last line with newline")
        << QByteArray("int x;\nint y = x;\n") << QStringList{"int x;", "int y = x;"};
    // Lines are cut at the newline alone, so the carriage return remains at the end of the text.
    QTest::newRow("carriage returns stay")
        << QByteArray("int x;\r\nint y = x;\r\n") << QStringList{"int x;\r", "int y = x;\r"};
    QTest::newRow("a surrogate pair before the usage")
        << QByteArray("int x;\nconst char *s = \"\xf0\x9f\x98\x80\"; int y = x;\n")
        << QStringList{QString::fromUtf8("int x;"),
                       QString::fromUtf8("const char *s = \"\xf0\x9f\x98\x80\"; int y = x;")};
    QTest::newRow("non-ASCII before the usage")
        << QByteArray("int x; // \xc3\xa9t\xc3\xa9\nconst char *s = \"\xc3\xa9\"; int y = x;\n")
        << QStringList{QString::fromUtf8("int x; // \xc3\xa9t\xc3\xa9"),
                       QString::fromUtf8("const char *s = \"\xc3\xa9\"; int y = x;")};
}

void tst_FindUsages::lineTexts()
{
    QFETCH(QByteArray, code);
    QFETCH(QStringList, texts);

    const CppSnippet s(code);
    Symbol *searched = findSymbol(s.document(), "x", 0);
    QVERIFY(searched);
    FindUsages find(code, s.document(), s.snapshot());
    find(searched);
    QStringList found;
    for (const Usage &usage : find.usages())
        found << usage.lineText;
    // Must come before last() below: a failed QCOMPARE leaves the function, so last() is not
    // called on an empty list.
    QCOMPARE(found, texts);

    // Columns count UTF-16 units from 0.
    const Usage last = find.usages().last();
    // In the first row x is at 14 in "int y = ONE + x;", while with ONE expanded it would be at
    // 12. In the surrogate pair row the pair counts as two, which puts x at 30; counting
    // characters would give 29 and counting bytes 32.
    QCOMPARE(last.column, texts.last().lastIndexOf(QLatin1Char('x')));
}

void tst_FindUsages::contextConstructorSharesBindings()
{
    const CppSnippet s("struct A { int m; };\nvoid g(A a) { a.m = 1; }\n");
    const LookupContext context(s.document(), s.snapshot());
    Symbol *searched = findSymbol(s.document(), "A::m", 0);
    QVERIFY(searched);
    FindUsages find(context);
    find(searched);
    QCOMPARE(places(find.usages()), (QStringList{"1:15", "2:16"}));
    QCOMPARE(find.references().size(), 2);

    // A second search starts afresh.
    find(searched);
    QCOMPARE(find.usages().size(), 2);

    // A context without a document finds nothing and does not crash.
    FindUsages empty{LookupContext()};
    // The braces around LookupContext() above matter: with parentheses the line would declare a
    // function named empty.
    empty(searched);
    QVERIFY(empty.usages().isEmpty());
}

void tst_FindUsages::deepChain_data()
{
    QTest::addColumn<QByteArray>("link");
    QTest::newRow("member-chain") << QByteArray(".b");
    QTest::newRow("arrow-chain") << QByteArray(".p->b");
    QTest::newRow("call-chain") << QByteArray(".f()");
}

// A chain too deep to walk is left out: the search ends, finds the uses
// after it, and finds no more of the chain's members as the chain grows.
void tst_FindUsages::deepChain()
{
    QFETCH(QByteArray, link);
    int memberUses[2] = {};
    for (int i = 0; i < 2; ++i) {
        const int count = i ? 200000 : 50000;
        // The a that opens the long chain in g() carries no marker, so it must be absent from the
        // result, while the a in h() after it must be found.
        const CppSnippet s("struct B { B b; B *p; B f(); int c; };\nB @a;\nvoid g() { a"
                           + link.repeated(count) + ".c; }\nint after;\nvoid h() { @a.c; }\n");
        Symbol *searched = findSymbol(s.document(), "a", 0);
        QVERIFY(searched);
        FindUsages find(s.source(), s.document(), s.snapshot());
        find(searched);
        QCOMPARE(places(find.usages()), markedPlaces(s));

        FindUsages findMember(s.source(), s.document(), s.snapshot());
        // The member searched is one that each link names: b for ".b" and ".p->b", f for ".f()".
        findMember(findSymbol(s.document(), link == ".f()" ? "B::f" : "B::b", 0));
        memberUses[i] = findMember.usages().size();
    }
    // Four times the links may bring at most 4.5 times the uses. qMax keeps the limit from being
    // 0: if the short chain yields none, the long one may still yield up to 4.
    QVERIFY2(memberUses[1] <= 4.5 * qMax(1, memberUses[0]),
             qPrintable(QString("%1 %2").arg(memberUses[0]).arg(memberUses[1])));
}

// Columns and lengths of a non-ASCII name count UTF-16 units, not bytes.
void tst_FindUsages::nonAsciiIdentifier()
{
    // The source is UTF-8. The longer name is 9 bytes but 6 UTF-16 units: its first four
    // characters take one unit each, and the last, four bytes long, takes a pair.
    const QByteArray code = "int caf\xc3\xa9\xf0\x9d\x90\x80 = 0;\n"
                            "int \xc3\xa9 = caf\xc3\xa9\xf0\x9d\x90\x80;\n";
    const CppSnippet s(code);
    Symbol *searched
        = findSymbol(s.document(), QString::fromUtf8("caf\xc3\xa9\xf0\x9d\x90\x80"), 0);
    QVERIFY(searched);
    FindUsages find(code, s.document(), s.snapshot());
    find(searched);
    QCOMPARE(places(find.usages()), (QStringList{"1:4", "2:8"}));
    for (const Usage &usage : find.usages())
        QCOMPARE(usage.length, 6);
}

// The symbol may come from another parse of the file (the editor's) than
// the document searched: its local classes still match their own copies.
void tst_FindUsages::localClassInAnotherParse()
{
    const QByteArray code = "void f() { struct L { int @m; }; L l; l.@m = 1; }\n"
                            "void g() { struct L { int m; }; L l; l.m = 1; }\n";
    // Two parses of one text give separate Symbol objects, so comparing pointers cannot connect
    // them. Both snippets stay alive here, since the search uses a symbol of one and the document
    // of the other.
    const CppSnippet editor(code);
    const CppSnippet indexed(code);
    Symbol *searched = findSymbol(editor.document(), "L::m", 0);
    QVERIFY(searched);
    QVERIFY(searched != findSymbol(indexed.document(), "L::m", 0));
    FindUsages find(indexed.source(), indexed.document(), indexed.snapshot());
    find(searched);
    // The L in g() prints the same names as the one in f(), so its m, left unmarked, shows whether
    // the search tells the two functions apart.
    QCOMPARE(places(find.usages()), markedPlaces(indexed));
}

QTEST_APPLESS_MAIN(tst_FindUsages)

#include "tst_findusages.moc"

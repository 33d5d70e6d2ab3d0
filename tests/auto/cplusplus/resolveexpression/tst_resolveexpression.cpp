/*
 * Checks what an expression typed at a marked place in a C++ or Objective-C snippet resolves to:
 * the type or declaration it yields or, when the reference is asked for, which overload of a call
 * comes first. A data row supplies the text and the expected answer; its test function builds a
 * Resolution, which joins the snippet's document and the expression's document in one lookup
 * context, resolves, and compares the printed items. Rows that need the same declarations share
 * them, either inside the test function or in character arrays placed between the tests. Where a
 * test checks the snippet's diagnostics, it does so before comparing, so that a mistake in the
 * source is not taken for a wrong type. Towards the end some tests drive the resolver's helpers
 * directly: baseExpression, TypedefsResolver and DeduceAutoCheck.
 */
#include <cplusplus/ast.h>
#include <cplusplus/classornamespace.h>
#include <cplusplus/control.h>
#include <cplusplus/createbindings.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/overview.h>
#include <cplusplus/resolveexpression.h>
#include <cplusplus/symbols.h>
#include <cplusplus/token.h>
#include <cplusplus/translationunit.h>

#include <testlib/cppsnippet.h>
#include <testlib/rerunself.h>

#include <QTextCodec>
#include <QtTest>

using namespace CPlusPlus;
using TestLib::CppSnippet;

namespace {

// A snippet and one expression typed at its marker ("$", since "@" is
// Objective-C), as the editor's typer
// does it: the expression is a document of its own, the lookup context
// shares the snippet's bindings.
class Resolution
{
public:
    // The snippet is constructed before the expression's document, and the context is filled in
    // last, in the body, because it needs both. Templates are left unexpanded unless a test asks
    // for it: members whose type is a template parameter need the expansion, while the operators
    // of an instance are found either way. The file name matters to the one test that has the
    // declaring document found again by its name.
    Resolution(const QByteArray &source, const QByteArray &expression,
               bool expandTemplates = false,
               const QString &fileName = QStringLiteral("main.cpp"))
        : m_snippet(source, {}, fileName, '$')
        , m_expressionDocument(Document::create(QStringLiteral("<completion>")))
    {
        // The source has to be in place before parse(), and check() has to follow it, since it
        // works on the tree that parse() built. ParseExpression makes the root of that tree an
        // expression instead of a translation unit, which is what expression() counts on when it
        // casts the root.
        m_expressionDocument->setUtf8Source(expression);
        m_expressionDocument->parse(Document::ParseExpression);
        m_expressionDocument->check();
        // The order of the documents matters: first the one the expression was parsed in, then the
        // one whose scopes are searched. The bindings are made from the snippet and its snapshot
        // alone, so the names the expression sees are those of the snippet.
        m_context = LookupContext(m_expressionDocument, m_snippet.document(),
                                  m_snippet.snapshot(),
                                  CreateBindings::Ptr::create(m_snippet.document(),
                                                              m_snippet.snapshot()));
        // This has to come after the assignment above, which replaces the whole member: a flag set
        // earlier would be lost with the old context. The resolvers made in resolve() are
        // constructed from this context and so see the flag.
        m_context.setExpandTemplates(expandTemplates);
    }

    // Gives null when the text produced no tree or when the root is not an expression. resolve()
    // hands that null on, and the resolver answers a null tree with an empty list. A row that
    // expects no result would therefore pass on an unparsable expression unless the test checks
    // for null first.
    ExpressionAST *expression() const
    {
        AST *ast = m_expressionDocument->translationUnit()->ast();
        return ast ? ast->asExpression() : nullptr;
    }
    // The scope at the marker, from which names are looked up as if the expression were written
    // there. It belongs to the snippet's document, so it must not be used after this object is
    // gone.
    Scope *scope() const { return m_snippet.scope(); }
    const LookupContext &context() const { return m_context; }
    const CppSnippet &snippet() const { return m_snippet; }

    // A new resolver is made for each call, while the context and its bindings are shared by the
    // calls. For a call expression the two modes differ: take(3) gives the item of its result,
    // printed "char", whereas the reference mode gives the functions that can be meant, the chosen
    // one first, such as "int f(int, int = 0)" for f(1). The items point to declarations and
    // scopes of the snippet, so the Resolution must outlive them.
    QList<LookupItem> resolve(bool reference = false) const
    {
        ResolveExpression resolver(m_context);
        return reference ? resolver.resolveReference(expression(), scope())
                         : resolver(expression(), scope());
    }

private:
    // The order of these members is also an order of lifetime: they are destroyed from the last to
    // the first, so the context goes before the two documents it was built from.
    CppSnippet m_snippet;
    Document::Ptr m_expressionDocument;
    LookupContext m_context;
};

// "type" for an expression result, "type name" for one that carries the
// declaration it was found as.
QStringList printed(const QList<LookupItem> &items)
{
    // Return types and default arguments are switched on because they are what tells many
    // overloads apart in the expected texts: "char f(int)" against "int f(int, int = 0)".
    // Parameter names stay out, so an expected text lists the types alone.
    Overview overview;
    overview.printReturnTypes = true;
    overview.printDefaultArguments = true;
    QStringList texts;
    for (const LookupItem &item : items) {
        const Symbol *declaration = item.declaration();
        // The declaration's name is woven into the type, not put after it. For &a with int a, the
        // item has type int * and still carries the declaration of a, which prints "int *a"; the
        // literal 42 has no declaration and prints "int". An expected text therefore also says
        // whether an operator kept the declaration of its operand.
        texts.append(declaration ? overview.prettyType(item.type(), declaration->name())
                                 : overview.prettyType(item.type()));
    }
    return texts;
}

// F2 on the expression at the marker, with templates expanded, reaches first
// the declaration printed as first.
void checkFirstReference(const QByteArray &code, const QByteArray &expression,
                         const QString &first)
{
    // The checks below return from this helper and not from the test function that called it, so a
    // caller should make the call its last statement: whatever followed would still run after a
    // failure. Only the first result is compared, which leaves the order of the remaining
    // candidates open.
    const Resolution r(code, expression, true);
    QVERIFY2(r.snippet().diagnostics().isEmpty(),
             qPrintable(r.snippet().diagnostics().join('\n')));
    const QStringList results = printed(r.resolve(true));
    QVERIFY2(!results.isEmpty(), expression.constData());
    QCOMPARE(results.first(), first);
}

QByteArray typedefChain(int length)
{
    // T1 names A and each further name stands for the one before: typedefChain(3) ends with
    // "typedef A T1; typedef T1 T2; typedef T2 T3;". Getting from Tn to A thus takes n steps,
    // which typedefSteps uses to test the limit. With a length of 1 the loop does not run and T1
    // is still there.
    QByteArray text = "struct A { int x; };\ntypedef A T1;\n";
    for (int i = 2; i <= length; ++i)
        text += "typedef T" + QByteArray::number(i - 1) + " T" + QByteArray::number(i) + ";\n";
    return text;
}

} // namespace

// Qt Test pairs a slot with the slot of the same name plus "_data" and runs it once for each row
// added there, so the two must be renamed together. Slots without such a partner run once and hold
// their input themselves.
class tst_ResolveExpression : public QObject
{
    Q_OBJECT

private slots:
    void resolve_data();
    void resolve();
    void templateTypedefChains_data();
    void templateTypedefChains();
    void templates_data();
    void templates();
    void instances_data();
    void instances();
    void membersOfInstances_data();
    void membersOfInstances();
    void libraryShapes_data();
    void libraryShapes();
    void instanceSharedWithAnotherTemplate();
    void refQualifiedCallee_data();
    void refQualifiedCallee();
    void classTemplateDeduction_data();
    void classTemplateDeduction();
    void ranking_data();
    void ranking();
    void overloads_data();
    void overloads();
    void valueCategories_data();
    void valueCategories();
    void templateShapes_data();
    void templateShapes();
    void overloadsOfArguments_data();
    void overloadsOfArguments();
    void overloadsBesideUsingDeclaration_data();
    void overloadsBesideUsingDeclaration();
    void structuredBindings_data();
    void structuredBindings();
    // The debugOutput test runs this slot again by its name, with the row dot-on-typedef-pointer.
    // Renaming the slot or that row means changing the text there too.
    void replacedDot_data();
    void replacedDot();
    void typedefSteps_data();
    void typedefSteps();
    void autoStaysUndeduced_data();
    void autoStaysUndeduced();
    void deductionSeesLaterMacros_data();
    void deductionSeesLaterMacros();
    void deduceAutoCheck_data();
    void deduceAutoCheck();
    void nullScopeAndNullAst();
    void debugOutput();
};

void tst_ResolveExpression::resolve_data()
{
    // The values of a row are streamed in the order of the columns, and each must have exactly the
    // column's type. Qt Test turns a bare string literal into a QString, which is why the
    // QByteArray values are spelled out here, while QString columns in later tests take plain
    // literals. An empty expected list is a real expectation: the resolver must find nothing.
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QStringList>("expected");

    const QByteArray inFunction = "void f() { $ }\n";
    QTest::newRow("char") << inFunction << QByteArray("'a'") << QStringList{"char"};
    QTest::newRow("wide-char") << inFunction << QByteArray("L'a'") << QStringList{"wchar_t"};
    QTest::newRow("utf16-char") << inFunction << QByteArray("u'a'") << QStringList{"char16_t"};
    QTest::newRow("utf32-char") << inFunction << QByteArray("U'a'") << QStringList{"char32_t"};
    QTest::newRow("int") << inFunction << QByteArray("42") << QStringList{"int"};
    QTest::newRow("unsigned-long") << inFunction << QByteArray("42ul")
                                   << QStringList{"unsigned long"};
    QTest::newRow("long-long") << inFunction << QByteArray("42LL") << QStringList{"long long"};
    QTest::newRow("float") << inFunction << QByteArray("1.5f") << QStringList{"float"};
    QTest::newRow("double") << inFunction << QByteArray("1.5") << QStringList{"double"};
    QTest::newRow("long-double") << inFunction << QByteArray("1.5L")
                                 << QStringList{"long double"};
    // String literals are expected as pointers to const characters and not as arrays, so a result
    // does not depend on the literal's length. The u8 form has the same element type as the plain
    // one.
    QTest::newRow("string") << inFunction << QByteArray("\"s\"")
                            << QStringList{"const char *"};
    QTest::newRow("wide-string") << inFunction << QByteArray("L\"s\"")
                                 << QStringList{"const wchar_t *"};
    QTest::newRow("utf8-string") << inFunction << QByteArray("u8\"s\"")
                                 << QStringList{"const char *"};
    QTest::newRow("utf16-string") << inFunction << QByteArray("u\"s\"")
                                  << QStringList{"const char16_t *"};
    QTest::newRow("bool") << inFunction << QByteArray("true") << QStringList{"bool"};
    // The rows for nullptr and sizeof pin the answers of the resolver's own model, int and
    // unsigned int, not the standard's std::nullptr_t and std::size_t. A change of either answer
    // would show in whatever ranks overloads by argument type.
    QTest::newRow("nullptr-is-int") << inFunction << QByteArray("nullptr") << QStringList{"int"};
    QTest::newRow("sizeof") << inFunction << QByteArray("sizeof(long)")
                            << QStringList{"unsigned int"};

    const QByteArray locals = "struct S { int m; };\n"
                              "void f() { int a; double b; int *p; S s; bool c; $ }\n";
    // Of an int and a double the common type is double, which belongs to neither operand, so no
    // name is printed. The next two rows differ: p + a and b = a hand on the item of the left
    // operand, declaration included, and print "int *p" and "double b".
    QTest::newRow("binary-common-arithmetic-type") << locals << QByteArray("a + b")
                                                   << QStringList{"double"};
    QTest::newRow("pointer-arithmetic-takes-left") << locals << QByteArray("p + a")
                                                   << QStringList{"int *p"};
    QTest::newRow("assignment-takes-left") << locals << QByteArray("b = a")
                                           << QStringList{"double b"};
    // Prefix operators change the type but keep the declaration of the operand. &a adds a pointer
    // and prints "int *a"; *p takes one away and prints "int p".
    QTest::newRow("address-of") << locals << QByteArray("&a") << QStringList{"int *a"};
    QTest::newRow("minus") << locals << QByteArray("-a") << QStringList{"int a"};
    QTest::newRow("dereference") << locals << QByteArray("*p") << QStringList{"int p"};
    // An int is neither a pointer nor a class with an operator*, so the item is dropped instead of
    // being passed on unchanged. Otherwise completion after (*a) would offer something for an
    // expression that has no meaning.
    QTest::newRow("dereference-int-vanishes") << locals << QByteArray("*a") << QStringList{};
    // With int and double in the branches the result is the bare common type, as for a sum.
    // Pointers have no arithmetic type in common, so c ? p : p keeps an operand's item, name
    // included. The GNU form c ?: b has no middle operand and is expected to give b's item, not a
    // common type of bool and double.
    QTest::newRow("conditional-common-arithmetic-type") << locals << QByteArray("c ? a : b")
                                                        << QStringList{"double"};
    QTest::newRow("conditional-of-pointers") << locals << QByteArray("c ? p : p")
                                             << QStringList{"int *p"};
    QTest::newRow("conditional-elvis") << locals << QByteArray("c ?: b")
                                       << QStringList{"double b"};
    QTest::newRow("subscript-pointer") << locals << QByteArray("p[1]") << QStringList{"int"};
    QTest::newRow("post-increment") << locals << QByteArray("a++") << QStringList{"int a"};
    QTest::newRow("member") << locals << QByteArray("s.m") << QStringList{"int m"};
    QTest::newRow("new") << locals << QByteArray("new S") << QStringList{"S *"};
    QTest::newRow("c-cast") << locals << QByteArray("(char) a") << QStringList{"char"};
    QTest::newRow("cpp-cast") << locals << QByteArray("static_cast<long>(a)")
                              << QStringList{"long"};
    QTest::newRow("delete") << locals << QByteArray("delete p") << QStringList{"void"};
    // A functional cast to a built-in type is expected to give no item, whereas R() further down,
    // with a class name, gives "R".
    QTest::newRow("type-constructor-gives-nothing") << locals << QByteArray("int(1)")
                                                    << QStringList{};

    QTest::newRow("this-in-class")
            << QByteArray("struct A { int m; void f() { $ } };\n") << QByteArray("this")
            << QStringList{"A *"};
    // The function is defined outside its class, so the scope around the marker is the function
    // and then the global scope, not A. The class has to be found through the qualified name A::f;
    // without that step this would give nothing here although it works inside the class body.
    QTest::newRow("this-out-of-class")
            << QByteArray("struct A { int m; void f(); };\nvoid A::f() { $ }\n")
            << QByteArray("this->m") << QStringList{"int m"};
    QTest::newRow("this-in-free-function")
            << QByteArray("void g() { $ }\n") << QByteArray("this") << QStringList{};

    const QByteArray arrows = "struct T { int t; };\n"
                              "struct U { int u; T *operator->(); };\n"
                              "struct P { T *operator->(); };\n"
                              "struct V { U operator->(); };\n"
                              "struct I { int operator->(); int x; };\n"
                              "void f() { P p; V v; I i; $ }\n";
    QTest::newRow("arrow-operator-pointer") << arrows << QByteArray("p->t")
                                            << QStringList{"int t"};
    QTest::newRow("arrow-operator-by-value") << arrows << QByteArray("v->u")
                                             << QStringList{"int u"};
    QTest::newRow("arrow-operator-one-level") << arrows << QByteArray("v->t") << QStringList{};
    QTest::newRow("arrow-operator-int-skipped") << arrows << QByteArray("i->x")
                                                << QStringList{};

    const QByteArray calls = "struct R { int r; };\n"
                             "struct F { R operator()(int); };\n"
                             "struct D { double operator*(); };\n"
                             "struct K { char operator[](int); };\n"
                             "R make();\n"
                             "void f() { F fn; D d; K k; R arr[3]; $ }\n";
    // Each class here has one operator, so an expected text shows which one was used. The star
    // operator replaces the type and keeps the variable's name, "double d"; the call and subscript
    // operators give a bare type, "R" and "char". In R() the callee is a class name and the result
    // is an object of that class.
    QTest::newRow("call-function") << calls << QByteArray("make().r") << QStringList{"int r"};
    QTest::newRow("call-operator") << calls << QByteArray("fn(1)") << QStringList{"R"};
    QTest::newRow("call-class") << calls << QByteArray("R()") << QStringList{"R"};
    QTest::newRow("star-operator") << calls << QByteArray("*d") << QStringList{"double d"};
    QTest::newRow("subscript-operator") << calls << QByteArray("k[0]") << QStringList{"char"};
    QTest::newRow("subscript-array") << calls << QByteArray("arr[0].r") << QStringList{"int r"};

    // The object and the SIGNAL form are joined by a comma, as they stand next to each other in
    // the arguments of a connect call. The signature is looked up in the class of the left
    // operand; with no object before it, as in the next row, in the class whose member function
    // holds the marker. When no operand is a SIGNAL or SLOT form, the item of the first operand is
    // expected.
    QTest::newRow("qt-signal")
            << QByteArray("class QObject { public: void done(); void other(); };\n"
                          "void f() { QObject *obj; $ }\n")
            << QByteArray("obj, SIGNAL(done())") << QStringList{"void done()"};
    QTest::newRow("qt-slot-of-this")
            << QByteArray("class W { public: void done(); void other(); void f(); };\n"
                          "void W::f() { $ }\n")
            << QByteArray("SIGNAL(done()), SLOT(other())") << QStringList{"void other()"};
    QTest::newRow("qt-comma-without-method")
            << QByteArray("void f() { int a; double b; $ }\n") << QByteArray("a, b")
            << QStringList{"int a"};

    QTest::newRow("typedef-chain")
            << QByteArray("struct A { int x; };\ntypedef A B;\ntypedef B C;\n"
                          "void f() { C *p; $ }\n")
            << QByteArray("p->x") << QStringList{"int x"};
    // A global struct T with the member y stands in the way on purpose. If t's type were looked up
    // from the global scope, t.x would find nothing; the typedef of the block has to be met first
    // and lead to the local S.
    QTest::newRow("local-typedef")
            << QByteArray("struct T { int y; };\n"
                          "void f() { struct S { int x; }; typedef S T; T t; $ }\n")
            << QByteArray("t.x") << QStringList{"int x"};

    // «<::» opens a template argument list, in a member too.
    const QByteArray lessScope = "namespace N { struct S {};\n"
                                 "template <class T> struct V { int size(); }; }\n"
                                 "N::V<::N::S> v;\n"
                                 "struct H { N::V<::N::S> w; int b; } h;\n"
                                 "void f() { $ }\n";
    // Read as the digraph, the characters after V would mean an opening bracket, v would not be
    // declared with a template-id, and no member would be found. The member is named without a
    // call, so the whole function type is printed: "int size()".
    QTest::newRow("template-argument-after-less-scope") << lessScope << QByteArray("v.size")
                                                        << QStringList{"int size()"};
    QTest::newRow("member-with-less-scope") << lessScope << QByteArray("h.w.size")
                                            << QStringList{"int size()"};

    // «decltype(e)::» names a member of the class that e has where it is
    // written; one that needs its own type has none.
    const QByteArray decltypes = "struct P { struct In { int k; static int s; };\n"
                                 "  typedef In Alias; };\n"
                                 "P p;\n"
                                 "decltype(p)::In i;\n"
                                 "struct H { decltype(p)::Alias a; } h;\n"
                                 "struct Self { decltype(self)::T self; } s;\n"
                                 "void f() { decltype(p)::In local; auto c = i; $ }\n";
    // The operand p is resolved to P first, and the name after the qualifier is then looked up in
    // P. In the member row this takes one step more: Alias is found in P, is a typedef of In, and
    // k is a member of In.
    QTest::newRow("decltype-qualifier") << decltypes << QByteArray("i.k") << QStringList{"int k"};
    QTest::newRow("decltype-qualified-member-typedef") << decltypes << QByteArray("h.a.k")
                                                       << QStringList{"int k"};
    QTest::newRow("decltype-qualifier-in-block") << decltypes << QByteArray("local.k")
                                                 << QStringList{"int k"};
    // Two deductions are chained: c takes the type of i, and that type is itself written through
    // decltype(p).
    QTest::newRow("decltype-qualifier-through-auto") << decltypes << QByteArray("c.k")
                                                     << QStringList{"int k"};
    // «decltype(e) x;» gives x the type that e has where it is written.
    const QByteArray declared = "struct P { int k; P *next; };\n"
                                "P p;\n"
                                "decltype(p) global;\n"
                                "struct H { decltype(p.next) n; } h;\n"
                                "void f() { decltype(p) local; decltype(local) again; $ }\n";
    // The four rows place the declaration at global scope, in a class and in a block, because the
    // operand must be resolved from the place of the declaration. The last one goes through two of
    // them: again takes the type of local, local that of p, and k is then found in P.
    QTest::newRow("decltype-declared-global") << declared << QByteArray("global.k")
                                              << QStringList{"int k"};
    QTest::newRow("decltype-declared-member-pointer") << declared << QByteArray("h.n->k")
                                                      << QStringList{"int k"};
    QTest::newRow("decltype-declared-local") << declared << QByteArray("local.k")
                                             << QStringList{"int k"};
    QTest::newRow("decltype-of-decltype-declared") << declared << QByteArray("again.k")
                                                   << QStringList{"int k"};
    QTest::newRow("decltype-qualified-static-member")
            << decltypes << QByteArray("decltype(p)::In::s") << QStringList{"int s"};
    // The type of self is written in terms of self, so following it would never end. The first row
    // expects the type as it was written and the second no members: the search has to stop instead
    // of recursing.
    QTest::newRow("decltype-qualifier-printed") << decltypes << QByteArray("s.self")
                                                << QStringList{"decltype(self)::T self"};
    QTest::newRow("decltype-qualifier-of-itself") << decltypes << QByteArray("s.self.x")
                                                  << QStringList{};

    const QByteArray autos = "struct S { int m; };\n"
                             "S make();\n"
                             "struct O { S member; } obj;\n"
                             "int over();\n"
                             "double over(int);\n"
                             "void f() {\n"
                             "  S s;\n"
                             "  auto b = s;\n"
                             "  auto a = b;\n"
                             "  auto x = make();\n"
                             "  auto member = obj.member;\n"
                             "  auto several = over;\n"
                             "  $\n"
                             "}\n";
    // The block makes each deduction lean on something different: a call, another auto variable, a
    // member of an object and the name of an overloaded function. For a.m, a leads to b and b to
    // s, whose class has m.
    QTest::newRow("auto-from-call") << autos << QByteArray("x.m") << QStringList{"int m"};
    QTest::newRow("auto-through-auto") << autos << QByteArray("a.m") << QStringList{"int m"};
    // The variable has the same name as the member its initializer reads. The name after the dot
    // is not a use of the variable, so the deduction must go ahead; deduceAutoCheck tests the same
    // rule on its own.
    QTest::newRow("auto-member-name-not-compared") << autos << QByteArray("member.m")
                                                   << QStringList{"int m"};
    // The initializer names two functions, and both types are handed on under the variable's name.
    // The order is part of the expectation: over(int), declared later, comes first.
    QTest::newRow("auto-several-candidates") << autos << QByteArray("several")
                                             << QStringList{"double several(int)",
                                                            "int several()"};

    // The nearest function around the marker is the lambda, which has no object of its own. The
    // search for this has to go on outwards through f to A. In the next row it must stop at the
    // first class it meets, the local L, and not leave for the function g around it.
    QTest::newRow("this-in-lambda-of-member")
            << QByteArray("struct A { int m; void f() { auto l = [this] { $ }; } };\n")
            << QByteArray("this->m") << QStringList{"int m"};
    QTest::newRow("this-in-local-class")
            << QByteArray("void g() { struct L { int m; void h() { $ } }; }\n")
            << QByteArray("this->m") << QStringList{"int m"};
    // The snippet declares no namespace std. The row expects the qualified name as a type all the
    // same, so the answer does not depend on the class being found.
    QTest::newRow("typeid") << inFunction << QByteArray("typeid(int)")
                            << QStringList{"::std::type_info"};
    // The GNU statement expression has the value of its last statement, here the item of a with
    // its name.
    QTest::newRow("statement-expression")
            << QByteArray("void f() { int a; $ }\n") << QByteArray("({ a; })")
            << QStringList{"int a"};
    // Type-ids are bound in the expression's own document, yet name what
    // the scope of the expression sees.
    const QByteArray inNamespace = "namespace N { struct S { int m; };\n"
                                   "S make();\n"
                                   "void f() { void *q; $ } }\n";
    // S is visible from f because f is inside N. Looked up from the global scope of the
    // expression's own document, the S in the cast or after new would be unknown, and m would not
    // be found.
    QTest::newRow("cast-in-namespace") << inNamespace << QByteArray("((S *) q)->m")
                                       << QStringList{"int m"};
    QTest::newRow("new-in-namespace") << inNamespace << QByteArray("(new S)->m")
                                      << QStringList{"int m"};
    QTest::newRow("auto-from-lambda-call")
            << QByteArray("struct S { int m; };\n"
                          "void f() { auto l = [] { return S(); }; $ }\n")
            << QByteArray("l().m") << QStringList{"int m"};
    // The same demand as for the cast and new rows, one step removed: the type-id stands in the
    // initializer, which is resolved when the type of p is deduced. It too has to be looked up
    // from inside N.
    QTest::newRow("auto-from-new-in-namespace")
            << QByteArray("namespace N { struct S { int m; }; void f() { auto p = new S; $ } }\n")
            << QByteArray("p->m") << QStringList{"int m"};
    QTest::newRow("auto-from-cast-in-namespace")
            << QByteArray("namespace N { struct S { int m; };\n"
                          "void f() { void *q; auto p = static_cast<S *>(q); $ } }\n")
            << QByteArray("p->m") << QStringList{"int m"};

    const QByteArray objc = "@interface Foo\n- (int) bar;\n+ (Foo *) make;\n@end\n"
                            "void f() { Foo *obj; $ }\n";
    // The receiver decides where the message is sought: an object leads to the methods marked with
    // a minus, a class name to those marked with a plus. The result is a value of the method's
    // return type, so no method name is printed.
    QTest::newRow("objc-instance-message") << objc << QByteArray("[obj bar]")
                                           << QStringList{"int"};
    QTest::newRow("objc-class-message") << objc << QByteArray("[Foo make]")
                                        << QStringList{"Foo *"};
}

void tst_ResolveExpression::resolve()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, expression);
    QFETCH(QStringList, expected);

    const Resolution r(source, expression);
    // Both checks guard rows that expect an empty list. A snippet that does not parse, or an
    // expression without a tree, gives no items either, and such a row would pass without having
    // tested anything.
    QVERIFY2(r.snippet().diagnostics().isEmpty(),
             qPrintable(r.snippet().diagnostics().join('\n')));
    QVERIFY(r.expression());
    // The whole list is compared, number and order included, so a result that turns up twice fails
    // as well.
    QCOMPARE(printed(r.resolve()), expected);
}

// Members of instances of class templates with their arguments put in:
// specializations chosen, bases given by parameters, defaults, nested
// classes and typedefs.
void tst_ResolveExpression::instances_data()
{
    // Only the expression varies. The variables it starts from are declared in the body of f in
    // instances(), one or more for each template there.
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QStringList>("expected");

    const QStringList m{"int m"};
    // A<S *> matches both A<T> and the more specialized A<T *>, so T is S and not S *. The member
    // name pa tells which one was chosen, since the primary template calls its member a; the type
    // "S pa" tells that T was deduced from the pointee.
    QTest::newRow("pointer-specialization-binds-pointee") << QByteArray("aps.pa")
                                                          << QStringList{"S pa"};
    QTest::newRow("pointer-specialization-member") << QByteArray("aps.pa.m") << m;
    QTest::newRow("explicit-specialization") << QByteArray("ai.special")
                                             << QStringList{"int special"};
    // D<X> derives from its parameter, so the base class is known only once T is replaced by X.
    // The later row for W<S> goes further: its base is O<S>::I, a class nested in another
    // instance, whose t is then an S.
    QTest::newRow("base-is-parameter") << QByteArray("dx.x") << QStringList{"int x"};
    // U defaults to T, and T is S, so u is an S. The default has to be read after the given
    // arguments are bound, since it names one of them.
    QTest::newRow("default-argument") << QByteArray("ps.u.m") << m;
    QTest::newRow("nested-class") << QByteArray("oi.t.m") << m;
    QTest::newRow("nested-class-member") << QByteArray("os.in.t.m") << m;
    QTest::newRow("member-typedef") << QByteArray("ot.m") << m;
    QTest::newRow("base-nested-in-instance") << QByteArray("ws.t.m") << m;
    QTest::newRow("qualified-dependent-base") << QByteArray("uz.z.m") << m;
    // The argument of O is itself an instance of O. Inside O<O<S> >, T stands for O<S>, and inside
    // that one for S. The next row walks through both, in.t and again in.t, and would find no m if
    // the outer argument were used twice.
    QTest::newRow("instance-argument") << QByteArray("oos.in.t") << QStringList{"O<S> t"};
    QTest::newRow("instance-named-in-nested-class") << QByteArray("oos.in.t.in.t.m") << m;
    // Defaults given on a forward declaration hold for the definition too.
    QTest::newRow("default-on-forward-declaration") << QByteArray("fs.u.m") << m;
    QTest::newRow("default-on-forward-declaration-typedef") << QByteArray("ft.m") << m;
    QTest::newRow("all-defaults-on-forward-declaration") << QByteArray("gs.g.m") << m;
    // J<> takes M for Map and S for Str. Then object_t is Map<Str, J>, that is M with K = S, and
    // key_type is K, so jk is an S and has m. The rows that follow reach the same type through the
    // return type of key(), with the arguments given explicitly, and through the member ob, whose
    // kk has the type K.
    QTest::newRow("template-template-default") << QByteArray("jk.m") << m;
    QTest::newRow("template-template-default-member") << QByteArray("jj.key().m") << m;
    QTest::newRow("template-template-given") << QByteArray("jm.m") << m;
    QTest::newRow("template-template-member") << QByteArray("jd.ob.kk")
                                              << QStringList{"S kk"};
    // A member's type written as the template's own name is the instance,
    // a partial specialization's too.
    QTest::newRow("own-name-in-partial-specialization") << QByteArray("pe.self().m")
                                                        << QStringList{"S m"};
    QTest::newRow("own-name-in-template") << QByteArray("pq.self().m") << QStringList{"S m"};
    // The argument int(char) is a function type, matched by TE<R(Args...)> with R = int and Args =
    // char. The primary template is only declared, so without that match there would be no members
    // at all.
    QTest::newRow("own-name-in-function-type-specialization")
            << QByteArray("te.times(1).m") << QStringList{"int m"};
    // A typedef of a reference (value_type &) as a template argument is
    // followed from where it is declared.
    QTest::newRow("typedef-of-a-reference-as-argument") << QByteArray("ir.size")
                                                        << QStringList{"int size() const"};
    // The type is reached in several steps. is_const<Js> uses the primary template, whose value is
    // false, so conditional picks the specialization for false and its type is F, that is
    // Js::reference. This is value_type &, and value_type is a typedef of Js, which has size().
    // The row before declares a variable of that type; this one gets it as a function's result.
    QTest::newRow("member-of-that-type") << QByteArray("iv.value().size")
                                         << QStringList{"int size() const"};
    // A pack in a function type (R(Args...)) takes several parameters.
    QTest::newRow("function-type-specialization-of-two-parameters")
            << QByteArray("te2.times(1).m") << QStringList{"int m"};
    // As a mocking library's expectation macro writes it.
    QTest::newRow("mock-expectation-chain")
            << QByteArray("((mock).gmock_save(\"k\", \"v\"))(GetWithoutMatchers(), nullptr)"
                          ".expectedAt(\"f\", 1).times(1).m")
            << QStringList{"int m"};
}

void tst_ResolveExpression::instances()
{
    QFETCH(QByteArray, expression);
    QFETCH(QStringList, expected);

    // Templates are expanded, because these rows ask for members whose types depend on the
    // arguments. In the mocking row both gmock_save overloads return MockSpec<bool(int, int)>, the
    // call operator returns the same instance again, expectedAt gives TE<bool(int, int)> and times
    // gives that TE, whose m is an int.
    const Resolution r("struct S { int m; };\nstruct X { int x; };\n"
                       "template <class T> struct A { T a; };\n"
                       "template <class T> struct A<T *> { T pa; };\n"
                       "template <> struct A<int> { int special; };\n"
                       "template <class T> struct D : T { int d; };\n"
                       "template <class T> struct O { struct I { T t; }; I in; typedef T type; };\n"
                       "template <class T, class U = T> struct P { U u; };\n"
                       "template <class T> struct W : O<T>::I {};\n"
                       "namespace N { template <class T> struct Z { T z; }; }\n"
                       "template <class T> struct UZ : N::Z<T> {};\n"
                       "template <class T, class U = T> struct F;\n"
                       "template <class T, class U> struct F { U u; typedef U type; };\n"
                       "template <class T = S> struct G;\n"
                       "template <class T> struct G { T g; };\n"
                       "using GS = G<>;\n"
                       "template <class K, class V> struct M { typedef K key_type; K kk; };\n"
                       "template <template <class, class> class Map = M, class Str = S> struct J;\n"
                       "template <template <class, class> class Map, class Str> struct J {\n"
                       "  using object_t = Map<Str, J>;\n"
                       "  const typename object_t::key_type &key() const; object_t ob;\n"
                       "};\n"
                       "using JJ = J<>;\n"
                       "template <class T> struct PE;\n"
                       "template <class T> struct PE<T *> { PE &self(); T m; };\n"
                       "template <class T> struct PQ { PQ &self(); T m; };\n"
                       "template <class F> struct TE;\n"
                       "template <class R, class... Args> struct TE<R(Args...)> {\n"
                       "  TE &times(int n); int m;\n"
                       "};\n"
                       "namespace std {\n"
                       "template <bool B, class T, class F> struct conditional {\n"
                       "  typedef T type;\n"
                       "};\n"
                       "template <class T, class F> struct conditional<false, T, F> {\n"
                       "  typedef F type;\n"
                       "};\n"
                       "template <class T> struct is_const {\n"
                       "  static constexpr bool value = false;\n"
                       "};\n"
                       "template <class T> struct is_const<const T> {\n"
                       "  static constexpr bool value = true;\n"
                       "};\n"
                       "}\n"
                       "struct Js { typedef Js value_type; typedef value_type &reference;\n"
                       "  typedef const value_type &const_reference; int size() const; };\n"
                       "template <class B> struct Iter {\n"
                       "  using reference = typename std::conditional<std::is_const<B>::value,\n"
                       "    typename B::const_reference, typename B::reference>::type;\n"
                       "  reference value() const;\n"
                       "};\n"
                       "struct WithoutMatchers {};\n"
                       "WithoutMatchers GetWithoutMatchers();\n"
                       "template <class T> struct Matcher { Matcher(const char *s); };\n"
                       "template <class F> struct MockSpec {\n"
                       "  TE<F> &expectedAt(const char *file, int line);\n"
                       "  MockSpec<F> &operator()(const WithoutMatchers &, void *const);\n"
                       "};\n"
                       "struct Mock {\n"
                       "  MockSpec<bool(int, int)> gmock_save(const Matcher<int> &a,\n"
                       "                                      const Matcher<int> &b);\n"
                       "  MockSpec<bool(int, int)> gmock_save(const WithoutMatchers &,\n"
                       "                                      const int *);\n"
                       "  MockSpec<int(int)> gmock_load(const Matcher<int> &a) const;\n"
                       "  MockSpec<int(int)> gmock_load(const WithoutMatchers &,\n"
                       "                                const int *) const;\n"
                       "};\n"
                       "void f() {\n"
                       "  A<S *> aps; A<int> ai; D<X> dx; O<S>::I oi; O<S> os; O<S>::type ot;\n"
                       "  P<S> ps; W<S> ws; O<O<S> > oos; UZ<S> uz;\n"
                       "  F<S> fs; F<S>::type ft; GS gs; JJ::object_t::key_type jk; JJ jj;\n"
                       "  J<M, S>::object_t::key_type jm; J<M, S> jd;\n"
                       "  PE<S *> pe; TE<int(char)> te; PQ<S> pq; Mock mock;\n"
                       "  TE<int(char, char)> te2; Iter<Js>::reference ir; Iter<Js> iv;\n"
                       "  $\n"
                       "}\n",
                       expression, true);
    QVERIFY2(r.snippet().diagnostics().isEmpty(),
             qPrintable(r.snippet().diagnostics().join('\n')));
    QCOMPARE(printed(r.resolve()), expected);
}

// With templates expanded, the members of an instance reached through an
// element of a container of structs are typed for the instance's arguments:
// what a call's argument expects there. A partial specialization's members
// for its deduced parameters.
void tst_ResolveExpression::membersOfInstances_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QStringList>("expected");

    // T is const char *, and the parameter is written const T &. The const belongs to the pointer
    // and not to the characters once more, so the substituted type is "const char * const &".
    // Pasting the argument's text in front would give a different type.
    const QStringList append{"void append(const char * const &)"};
    QTest::newRow("own-member") << QByteArray("one.names.append") << append;
    // QList occurs on two levels with different arguments: entries is a QList<Entry>, and names
    // inside Entry is a QList<const char *>. The T bound for the outer list must not leak into the
    // members of the inner one, or append would be shown as taking an Entry.
    QTest::newRow("through-subscript") << QByteArray("entries[0].names.append") << append;
    QTest::newRow("through-returned-reference") << QByteArray("entries.first().names.append")
                                                << append;
    QTest::newRow("through-range-for-variable") << QByteArray("e.names.append") << append;
    QTest::newRow("element-member") << QByteArray("entries[0].names")
                                    << QStringList{"QList<const char *> names"};
    // A<QString *> selects the specialization for pointers with T = QString, so pa is a QString
    // and not a pointer to one.
    QTest::newRow("partial-specialization-member") << QByteArray("pointers.pa")
                                                   << QStringList{"QString pa"};
}

void tst_ResolveExpression::membersOfInstances()
{
    QFETCH(QByteArray, expression);
    QFETCH(QStringList, expected);

    // The marker stands inside the loop's body, because the variable e is visible only there.
    const Resolution r("struct QString {};\n"
                       "template <class T> struct QList {\n"
                       "  T &first(); T &operator[](int); void append(const T &t);\n"
                       "};\n"
                       "template <class T> struct A { T a; };\n"
                       "template <class T> struct A<T *> { T pa; };\n"
                       "struct Entry { QList<const char *> names; };\n"
                       "void f() {\n"
                       "  QList<Entry> entries; Entry one;\n"
                       "  A<QString *> pointers;\n"
                       "  for (const Entry &e : entries) {\n"
                       "  $\n"
                       "  }\n"
                       "}\n",
                       expression, true);
    QVERIFY2(r.snippet().diagnostics().isEmpty(),
             qPrintable(r.snippet().diagnostics().join('\n')));
    QCOMPARE(printed(r.resolve()), expected);
}

namespace {

// Declarations shaped like the standard library's and Qt's: containers that
// name their element through allocator and iterator traits, type traits,
// overload sets with const and template members.
const char libraryDeclarations[] =
    "struct Foo { int value(); };\n"
    "struct Bar { int other(); };\n"
    "namespace std {\n"
    "template <typename T> class allocator { public: typedef T value_type; };\n"
    "template <typename A> struct allocator_traits;\n"
    "template <typename T> struct allocator_traits<allocator<T> > {\n"
    "  using allocator_type = allocator<T>;\n"
    "  using value_type = T;\n"
    "  using pointer = T *;\n"
    "  using const_pointer = const T *;\n"
    "  template <typename U> using rebind_alloc = allocator<U>;\n"
    "};\n"
    "template <typename I> struct iterator_traits;\n"
    "template <typename T> struct iterator_traits<T *> {\n"
    "  typedef T value_type; typedef T *pointer; typedef T &reference;\n"
    "};\n"
    "template <typename T> struct iterator_traits<const T *> {\n"
    "  typedef T value_type; typedef const T *pointer; typedef const T &reference;\n"
    "};\n"
    "template <typename T> struct add_const { typedef const T type; };\n"
    "template <typename T> class reference_wrapper {\n"
    "public:\n"
    "  typedef T type;\n"
    "  T &get() const;\n"
    "};\n"
    "template <typename T> reference_wrapper<T> ref(T &t);\n"
    "template <typename T> reference_wrapper<const T> cref(const T &t);\n"
    "template <typename F, typename... A> struct __invoke_result {};\n"
    "template <typename F, typename... A> struct invoke_result : __invoke_result<F, A...> {};\n"
    "template <typename F, typename... A>\n"
    "using invoke_result_t = typename invoke_result<F, A...>::type;\n"
    "namespace __detail {\n"
    "template <typename V, typename... Vs> using __visit_result_t = invoke_result_t<V, Vs...>;\n"
    "}\n"
    "template <typename V, typename... Vs>\n"
    "__detail::__visit_result_t<V, Vs...> visit(V &&visitor, Vs &&...variants);\n"
    "}\n"
    "namespace shapes {\n"
    "struct Describe { Foo operator()(int) const; Foo operator()(double) const; };\n"
    "struct Mixed { Foo operator()(int) const; Bar operator()(double) const; };\n"
    "}\n"
    "namespace __gnu_cxx {\n"
    "template <typename A> struct __alloc_traits : std::allocator_traits<A> {\n"
    "  typedef std::allocator_traits<A> _Base_type;\n"
    "  typedef typename _Base_type::value_type value_type;\n"
    "  typedef typename _Base_type::pointer pointer;\n"
    "  typedef typename _Base_type::const_pointer const_pointer;\n"
    "  typedef value_type &reference;\n"
    "  typedef const value_type &const_reference;\n"
    "  template <typename T> struct rebind\n"
    "  { typedef typename _Base_type::template rebind_alloc<T> other; };\n"
    "};\n"
    "template <typename I, typename C> class __normal_iterator {\n"
    "protected:\n"
    "  I _M_current;\n"
    "  typedef std::iterator_traits<I> __traits_type;\n"
    "public:\n"
    "  typedef typename __traits_type::reference reference;\n"
    "  typedef typename __traits_type::pointer pointer;\n"
    "  reference operator*() const;\n"
    "  pointer operator->() const;\n"
    "};\n"
    "}\n"
    "namespace std {\n"
    "template <typename T, typename A> struct _Vector_base {\n"
    "  typedef typename __gnu_cxx::__alloc_traits<A>::template rebind<T>::other\n"
    "    _Tp_alloc_type;\n"
    "  typedef typename __gnu_cxx::__alloc_traits<_Tp_alloc_type>::pointer pointer;\n"
    "};\n"
    "template <typename T, typename A = allocator<T> >\n"
    "class vector : protected _Vector_base<T, A> {\n"
    "  typedef _Vector_base<T, A> _Base;\n"
    "  typedef typename _Base::_Tp_alloc_type _Tp_alloc_type;\n"
    "  typedef __gnu_cxx::__alloc_traits<_Tp_alloc_type> _Alloc_traits;\n"
    "public:\n"
    "  typedef T value_type;\n"
    "  typedef typename _Base::pointer pointer;\n"
    "  typedef typename _Alloc_traits::const_pointer const_pointer;\n"
    "  typedef typename _Alloc_traits::reference reference;\n"
    "  typedef typename _Alloc_traits::const_reference const_reference;\n"
    "  typedef __gnu_cxx::__normal_iterator<pointer, vector> iterator;\n"
    "  typedef __gnu_cxx::__normal_iterator<const_pointer, vector> const_iterator;\n"
    "  iterator begin();\n"
    "  const_iterator begin() const;\n"
    "  reference operator[](unsigned long n);\n"
    "  const_reference operator[](unsigned long n) const;\n"
    "};\n"
    "}\n"
    "namespace std {\n"
    "template <typename T, typename A> struct _List_base {\n"
    "  typedef typename __gnu_cxx::__alloc_traits<A>::template rebind<T>::other\n"
    "    _Tp_alloc_type;\n"
    "  typedef __gnu_cxx::__alloc_traits<_Tp_alloc_type> _Tp_alloc_traits;\n"
    "};\n"
    "template <typename T, typename A = allocator<T> >\n"
    "class list : protected _List_base<T, A> {\n"
    "  typedef _List_base<T, A> _Base;\n"
    "  typedef typename _Base::_Tp_alloc_traits _Tp_alloc_traits;\n"
    "public:\n"
    "  typedef typename _Tp_alloc_traits::reference reference;\n"
    "  reference front();\n"
    "};\n"
    "}\n"
    "template <typename T> typename std::add_const<T>::type &qAsConst(T &t) { return t; }\n"
    "template <typename T> struct QList {\n"
    "  T &first(); const T &first() const;\n"
    "  class iterator { public: T &operator*() const; T *operator->() const; };\n"
    "  class const_iterator { public: const T &operator*() const; };\n"
    "  iterator begin(); const_iterator begin() const;\n"
    "};\n"
    "template <typename T> struct QVector {\n"
    "  typedef T *iterator; typedef const T *const_iterator;\n"
    "  iterator begin(); const_iterator begin() const;\n"
    "};\n"
    "template <typename T> class QFutureWatcher { public: T result() const; };\n"
    "template <> class QFutureWatcher<void> { public: void waitForFinished(); };\n"
    "struct Maker { static Foo make(); };\n"
    "struct Picker {\n"
    "  Foo pick(int);\n"
    "  Bar pick(const char *);\n"
    "  Foo &view();\n"
    "  const Bar &view() const;\n"
    "  const Bar &look() const;\n"
    "  Foo &look();\n"
    "  template <typename T> T echo(T);\n"
    "  void inConst() const;\n"
    "  void inPlain();\n"
    "};\n"
    "Foo byArgument(int);\n"
    "Bar byArgument(const char *, int = 0, int = 0);\n"
    "template <typename T> T identity(const T &);\n"
    "template <typename T> QList<T> listOf(T *);\n"
    "template <typename T> T *pointerTo(T &);\n"
    "Foo fromTemplate(int);\n"
    "template <typename T> Bar fromTemplate(T *);\n"
    "struct Holder {\n"
    "  Bar get() &&;\n"
    "  Foo &get() &;\n"
    "  Bar &put() &;\n"
    "  Foo put() &&;\n"
    "  template <typename U> Foo take(U &&u) &&;\n"
    "  template <typename U> Bar take(U &&u) const &;\n"
    "};\n"
    "Holder makeHolder();\n"
    "Holder &holderRef();\n"
    "typedef Holder &HolderReference;\n"
    "HolderReference holderTypedefRef();\n"
    "namespace std {\n"
    "template <typename T> struct remove_reference { typedef T type; };\n"
    "template <typename T> typename remove_reference<T>::type &&move(T &&t);\n"
    "}\n";

// Class templates named alone, their arguments deduced from the
// initializer by a constructor, an initializer_list constructor or a
// deduction guide.
const char deductionDeclarations[] =
    "struct Foo { int value(); };\n"
    "struct Bar { int other(); };\n"
    "namespace std {\n"
    "template <typename T> class initializer_list { public: const T *begin() const; };\n"
    "template <typename T> class allocator {};\n"
    "template <typename T1, typename T2> struct pair {\n"
    "  T1 first; T2 second;\n"
    "  pair();\n"
    "  template <typename U1, typename U2> pair(U1 &&a, U2 &&b, int);\n"
    "  pair(const T1 &a, const T2 &b);\n"
    "};\n"
    "template <typename T, typename A = allocator<T> > class vector {\n"
    "public:\n"
    "  typedef T value_type;\n"
    "  vector(unsigned long n, const value_type &value);\n"
    "  vector(initializer_list<value_type> l, const A &a = A());\n"
    "  T &front();\n"
    "};\n"
    "template <typename T> class optional {\n"
    "public:\n"
    "  template <typename U = T> optional(U &&u);\n"
    "  T &value();\n"
    "};\n"
    "template <typename T> optional(T) -> optional<T>;\n"
    "template <typename M> class lock_guard {\n"
    "public:\n"
    "  typedef M mutex_type;\n"
    "  explicit lock_guard(mutex_type &m);\n"
    "  M *mutex();\n"
    "};\n"
    "}\n"
    "template <typename T> struct QList { QList(std::initializer_list<T> args); T &first(); };\n"
    "template <typename T> struct Box { explicit Box(T *p); T *get(); };\n";

} // namespace

void tst_ResolveExpression::libraryShapes_data()
{
    // The body is placed at the start of a function f, just before the marker, so that a row can
    // add variables, open a loop, or end f and begin a function of its own.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QStringList>("expected");

    // Variables that many rows use. A body that leaves f, by starting with a closing brace, does
    // without them and declares what it needs.
    const QByteArray locals = "std::vector<Foo> v; const std::vector<Foo> &cv = v;\n"
                              "QList<Foo> list; Foo foo; Picker p; const Picker cp;\n"
                              "auto l = [](int) { return Foo(); };\n"
                              "auto typed = [](int) -> Bar { return {}; };\n";
    const QStringList value{"int value()"};
    const QStringList other{"int other()"};
    // A body may close f and go on in a member function.
    QTest::newRow("vector-subscript") << locals << QByteArray("v[0].value") << value;
    // What calling a visitor gives where all its call operators agree.
    QTest::newRow("visit-result")
            << locals << QByteArray("std::visit(shapes::Describe{}, 1).value") << value;
    // Neither invoke_result nor its base declares a member called type here, so the result type of
    // visit cannot be read off a typedef. It has to come from the visitor's class: both call
    // operators of Describe return Foo, and the answer is Foo whichever of them a variant would
    // select.
    QTest::newRow("visit-result-of-variable")
            << locals + "shapes::Describe d;\n" << QByteArray("std::visit(d, 1).value") << value;
    QTest::newRow("local-class-constructed-in-member")
            << QByteArray("}\nvoid Picker::inPlain() {\nstruct L { Foo m; };\n")
            << QByteArray("L{}.m.value") << value;
    QTest::newRow("invoke-result")
            << locals + "std::invoke_result_t<shapes::Describe, int> r;\n"
            << QByteArray("r.value") << value;
    // Here the callable is a pointer to a function, and its return type Bar is the answer. The row
    // after this one uses Mixed, whose call operators return Foo and Bar: with two different
    // answers none is given, where picking the first would offer wrong members.
    QTest::newRow("invoke-result-of-function-pointer")
            << locals + "Bar (*fp)(int); std::invoke_result_t<decltype(fp), int> r;\n"
            << QByteArray("r.other") << other;
    QTest::newRow("invoke-result-call-operators-disagree")
            << locals + "std::invoke_result_t<shapes::Mixed, int> r;\n"
            << QByteArray("r.value") << QStringList();
    // const_reference goes from _Alloc_traits to __alloc_traits<_Tp_alloc_type>, whose value_type
    // comes from allocator_traits<allocator<T>> and is T, that is Foo. _Tp_alloc_type itself comes
    // from the base class through rebind. If one link is looked up in the wrong instance, the
    // chain ends at an unbound parameter and value is not found.
    QTest::newRow("vector-const-subscript") << locals << QByteArray("cv[0].value") << value;
    // The element type is written where the container is, not where its
    // iterator was made for it.
    QTest::newRow("iterator-of-a-class-in-a-namespace")
            << QByteArray("}\nnamespace ns {\nstruct In { int value(); };\nvoid g() {\n"
                          "std::vector<In> vi;\n")
            << QByteArray("vi.begin()->value") << value;
    // The list names its element through a typedef of its base, _Tp_alloc_traits, which is
    // inherited from _List_base and renamed under the same name. The qualified name
    // _Base::_Tp_alloc_traits must be looked up in the base and must not find the typedef being
    // defined.
    QTest::newRow("list-front-through-allocator-traits")
            << locals + "std::list<Foo> l;\n" << QByteArray("l.front().value") << value;
    // begin() gives __normal_iterator<Foo *, vector>, whose operator-> returns iterator_traits<Foo
    // *>::pointer. The specialization for T * makes that Foo *, and value is looked up in Foo.
    QTest::newRow("vector-iterator-arrow") << locals << QByteArray("v.begin()->value")
                                           << value;
    // The object is const, so the const begin() applies and the iterator holds a const Foo *. Both
    // pointer specializations of iterator_traits match it; the one for const T *, with T = Foo, is
    // the more specialized.
    QTest::newRow("vector-const-iterator-arrow") << locals << QByteArray("cv.begin()->value")
                                                 << value;
    QTest::newRow("vector-iterator-star") << locals << QByteArray("(*v.begin()).value")
                                          << value;
    // A range-for variable declared auto has the type of the range's
    // iterator's operator*: a class's, a pointer iterator's or an array's.
    QTest::newRow("range-for-auto-list-of-pointers")
            << locals + "QList<Foo *> ptrs;\nfor (auto e : ptrs) {\n" << QByteArray("e->value")
            << value;
    QTest::newRow("range-for-const-auto-reference-list")
            << locals + "const QList<Foo> &cl = list;\nfor (const auto &e : cl) {\n"
            << QByteArray("e.value") << value;
    // The iterator of QVector is a typedef of T *, so there is no class with an operator* to ask,
    // and the element type is the pointee. An array, in the next row, has no begin() member either
    // and gives its own element type.
    QTest::newRow("range-for-pointer-iterator")
            << locals + "QVector<Bar> bars;\nfor (const auto &e : bars) {\n"
            << QByteArray("e.other") << other;
    QTest::newRow("range-for-array") << locals + "Bar arr[2];\nfor (auto &e : arr) {\n"
                                     << QByteArray("e.other") << other;
    QTest::newRow("dereferenced-array") << locals + "Bar arr[2];\n" << QByteArray("(*arr).other")
                                        << other;
    // A qualified name's last part is a member, not the variable.
    QTest::newRow("auto-named-as-the-qualified-function")
            << locals + "auto make = Maker::make();\n" << QByteArray("make.value") << value;
    // The type of the call comes from the return statement in the lambda's body. The lambda in the
    // next row returns an empty brace list, which says nothing about a type, so there the written
    // return type Bar is the sole source.
    QTest::newRow("lambda-call") << locals << QByteArray("l(1).value") << value;
    QTest::newRow("lambda-trailing-return") << locals << QByteArray("typed(1).other")
                                            << other;
    // qAsConst deduces T as QList<Foo>, and its return type add_const<T>::type & becomes const
    // QList<Foo> &. Both overloads of first() then lead to Foo.
    QTest::newRow("type-trait-return") << locals << QByteArray("qAsConst(list).first().value")
                                       << value;
    QTest::newRow("overload-by-int-argument") << locals << QByteArray("p.pick(1).value")
                                              << value;
    // The second and third parameter of the other overload are defaulted and count as good fits,
    // yet the int 1 does not fit its first one, a const char *. The mismatch has to outweigh the
    // two defaults, so that byArgument(int) and with it Foo is chosen.
    QTest::newRow("overload-defaults-do-not-outweigh-a-mismatch")
            << locals << QByteArray("byArgument(1).value") << value;
    // view() and look() are each overloaded on const, declared in opposite order: the non-const
    // view() comes first, and so does the const look(). In the rows for them the expected overload
    // is the one declared first, so preferring the later declaration would fail for both kinds of
    // object.
    QTest::newRow("overload-non-const-object") << locals << QByteArray("p.view().value")
                                               << value;
    QTest::newRow("overload-const-object") << locals << QByteArray("cp.look().other") << other;
    QTest::newRow("overload-in-const-member-function")
            << QByteArray("}\nvoid Picker::inConst() const {\n") << QByteArray("look().other")
            << other;
    // In a const member function the object that this points to is const, so the const overload of
    // look() has to be taken, whether this is written out or implied as in the row before.
    QTest::newRow("overload-through-this-in-const-member-function")
            << QByteArray("}\nvoid Picker::inConst() const {\n")
            << QByteArray("this->look().other") << other;
    QTest::newRow("overload-in-member-function")
            << QByteArray("}\nvoid Picker::inPlain() {\n") << QByteArray("view().value")
            << value;
    QTest::newRow("member-template") << locals << QByteArray("p.echo(foo).value") << value;
    QTest::newRow("function-template-deduced") << locals << QByteArray("identity(foo).value")
                                               << value;
    // The argument &foo is a Foo *, matched against T *, which gives T = Foo and the result
    // QList<Foo>. The next row goes the other way: T & takes foo itself and T * is the result.
    QTest::newRow("function-template-through-pointer")
            << locals << QByteArray("listOf(&foo).first().value") << value;
    QTest::newRow("function-template-pointer-result")
            << locals << QByteArray("pointerTo(foo)->value") << value;
    // An ordinary function and a template share the name. A pointer does not convert to int, so
    // the template is chosen with T = Foo, and its Bar is the result.
    QTest::newRow("function-template-in-overload-set")
            << locals << QByteArray("fromTemplate(&foo).other") << other;
    QTest::newRow("std-ref") << locals << QByteArray("std::ref(foo).get().value") << value;
    QTest::newRow("std-cref") << locals << QByteArray("std::cref(foo).get().value") << value;
    // A "&&"-qualified overload is called on an rvalue, a "&" one on an
    // lvalue.
    QTest::newRow("ref-qualified-on-variable") << locals + "Holder h;\n"
                                               << QByteArray("h.put().other") << other;
    // A call that returns a reference is an lvalue, so put() & applies and returns a Bar. In the
    // row after this one the reference is hidden in the typedef HolderReference, which must be
    // followed before the value category is decided.
    QTest::newRow("ref-qualified-on-returned-reference")
            << locals << QByteArray("holderRef().put().other") << other;
    QTest::newRow("ref-qualified-on-returned-reference-typedef")
            << locals << QByteArray("holderTypedefRef().put().other") << other;
    // A function result by value, a temporary made on the spot and the result of std::move are all
    // rvalues and call get() &&, which returns a Bar; the overload for lvalues returns a Foo.
    QTest::newRow("ref-qualified-on-returned-value")
            << locals << QByteArray("makeHolder().get().other") << other;
    QTest::newRow("ref-qualified-on-temporary") << locals << QByteArray("Holder().get().other")
                                                << other;
    QTest::newRow("ref-qualified-on-moved") << locals + "Holder h;\n"
                                            << QByteArray("std::move(h).get().other") << other;
    // The text consists of the type, then the name of the declaration that was found. Here that is
    // the primary template, whose name has no arguments. The explicit specialization in the next
    // row is a declaration of its own named QFutureWatcher<void>, so the second part shows which
    // of the two was taken.
    QTest::newRow("template-id-not-explicit-specialization")
            << locals << QByteArray("QFutureWatcher<Foo>")
            << QStringList{"QFutureWatcher<Foo> QFutureWatcher"};
    QTest::newRow("template-id-explicit-specialization")
            << locals << QByteArray("QFutureWatcher<void>")
            << QStringList{"QFutureWatcher<void> QFutureWatcher<void>"};
    // The type keeps the qualifier as it was written, while the declaration's own name is the
    // unqualified one.
    QTest::newRow("qualified-template-id")
            << locals << QByteArray("std::vector<Foo>")
            << QStringList{"std::vector<Foo> vector"};
}

void tst_ResolveExpression::libraryShapes()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, expression);
    QFETCH(QStringList, expected);

    // Blocks the body opens close after the marker.
    const QByteArray closing(body.count('{') - body.count('}'), '}');
    // A body must not close more blocks than it opens. With a for loop it has one more opening
    // brace than closing ones, so closing is one brace that ends the loop, and the final one ends
    // f. The body with namespace ns closes f, then opens the namespace, a struct and g: three
    // opened, two closed, so the single closing brace ends g and the final one ends ns.
    const Resolution r(QByteArray(libraryDeclarations) + "void f() {\n" + body + "$\n" + closing
                               + "}\n",
                       expression, true);
    QVERIFY2(r.snippet().diagnostics().isEmpty(),
             qPrintable(r.snippet().diagnostics().join('\n')));
    // Joined into one string, a mismatch is reported with both lists in full, not merely with
    // their first difference.
    QCOMPARE(printed(r.resolve()).join(" | "), expected.join(" | "));
}

// An instance two templates use (the allocator traits of vector<Foo> and
// list<Foo>) serves the second as it served the first.
void tst_ResolveExpression::instanceSharedWithAnotherTemplate()
{
    // The vector is resolved first so that the instances it needs, the allocator traits of Foo
    // among them, are already made when the list asks for them. In the opposite order a different
    // template would be the first user.
    const Resolution r(QByteArray(libraryDeclarations)
                               + "void f() {\nstd::vector<Foo> v; std::list<Foo> l;\n$\n}\n",
                       "v[0].value", true);
    QCOMPARE(printed(r.resolve()), QStringList{"int value()"});
    const Document::Ptr second = Document::create(QStringLiteral("<completion>"));
    second->setUtf8Source("l.front().value");
    second->parse(Document::ParseExpression);
    second->check();
    // The second expression needs a document of its own, but it is given the bindings of the
    // first. Newly created bindings would hold no instances yet, and the sharing this test is
    // about would not take place.
    LookupContext context(second, r.snippet().document(), r.snippet().snapshot(),
                          r.context().bindings());
    // The flag belongs to a context and not to the bindings, so it has to be set again here
    // although the first context had it.
    context.setExpandTemplates(true);
    AST *ast = second->translationUnit()->ast();
    ResolveExpression resolver(context);
    // A nested class template none of whose members names a parameter
    // (__alloc_traits' rebind) gets a binding per enclosing instance: shared,
    // its instances would look up another instance's typedefs.
    QCOMPARE(printed(resolver(ast ? ast->asExpression() : nullptr, r.scope())),
             QStringList{"int value()"});
}

// F2 on a call of a ref-qualified member goes to the overload the object's
// value category takes.
void tst_ResolveExpression::refQualifiedCallee_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QString>("first");

    // The printed declarations show const but not the ref-qualifier, so the return types tell the
    // overloads apart: of put() the one for lvalues returns Bar &, the other Foo; of get() the one
    // for rvalues returns Bar, the other Foo &.
    QTest::newRow("lvalue") << QByteArray("h.put()") << "Bar &put()";
    // Parentheses do not change the value category: (h) is as much an lvalue as h.
    QTest::newRow("lvalue-parenthesized") << QByteArray("(h).put()") << "Bar &put()";
    QTest::newRow("lvalue-reference-typedef") << QByteArray("holderTypedefRef().put()")
                                              << "Bar &put()";
    QTest::newRow("rvalue") << QByteArray("makeHolder().get()") << "Bar get()";
    QTest::newRow("moved") << QByteArray("std::move(h).get()") << "Bar get()";
    // A member function template's qualifier counts as a function's.
    QTest::newRow("template-lvalue") << QByteArray("h.take(1)") << "Bar take(U &&) const";
    // The qualifier decides alone here, since both overloads take the argument equally. A
    // temporary could also bind to const &, but && is the better match for it; h in the row before
    // cannot bind to && at all and takes the const & overload.
    QTest::newRow("template-rvalue") << QByteArray("makeHolder().take(1)") << "Foo take(U &&)";
}

void tst_ResolveExpression::refQualifiedCallee()
{
    QFETCH(QByteArray, expression);
    QFETCH(QString, first);

    // The object h is a plain local variable, which makes it the lvalue of these rows; the rvalues
    // come from makeHolder() and std::move.
    const Resolution r(QByteArray(libraryDeclarations) + "void f() {\nHolder h;\n$\n}\n",
                       expression, true);
    QVERIFY2(r.snippet().diagnostics().isEmpty(),
             qPrintable(r.snippet().diagnostics().join('\n')));
    const QStringList results = printed(r.resolve(true));
    QVERIFY2(!results.isEmpty(), expression.constData());
    QCOMPARE(results.first(), first);
}

void tst_ResolveExpression::classTemplateDeduction_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QStringList>("expected");

    const QByteArray locals = "Foo foo; Bar bar;\n";
    const QStringList value{"int value()"};
    const QStringList other{"int other()"};
    // Of the three constructors the one without parameters and the one with three are ruled out by
    // the number of arguments, and the latter names U1 and U2, from which T1 and T2 would not
    // follow. That leaves pair(const T1 &, const T2 &), which gives T1 = Foo and T2 = Bar. The
    // braced row swaps the arguments, so second is a Foo there.
    QTest::newRow("constructor-first") << locals + "std::pair p(foo, bar);\n"
                                       << QByteArray("p.first.value") << value;
    QTest::newRow("constructor-second") << locals + "std::pair p(foo, bar);\n"
                                        << QByteArray("p.second.other") << other;
    QTest::newRow("constructor-braced") << locals + "std::pair p{bar, foo};\n"
                                        << QByteArray("p.second.value") << value;
    // The parameter is T * and the argument Bar *, so T is the pointee Bar, not the pointer.
    QTest::newRow("constructor-through-pointer") << locals + "Box b(&bar);\n"
                                                 << QByteArray("b.get()->other") << other;
    // The constructor's parameter is written mutex_type &. The typedef has to be followed to the
    // parameter M before the argument can say anything about it.
    QTest::newRow("constructor-through-member-typedef")
            << locals + "std::lock_guard g(foo);\n" << QByteArray("g.mutex()->value")
            << value;
    // Braces prefer the constructor that takes an initializer_list. Its element type is written
    // value_type, a typedef of T, so the two Foo give T = Foo, and the allocator comes from the
    // default argument.
    QTest::newRow("initializer-list-member-typedef")
            << locals + "std::vector v{foo, foo};\n" << QByteArray("v.front().value") << value;
    QTest::newRow("initializer-list") << locals + "QList l{bar};\n"
                                      << QByteArray("l.first().other") << other;
    // Parentheses leave the list constructor out, so vector(unsigned long, const value_type &) is
    // matched: 3 is the count and bar gives T = Bar. Treating the arguments as a list would take
    // the element type from the 3.
    QTest::newRow("parenthesized-not-initializer-list")
            << locals + "std::vector v(3, bar);\n" << QByteArray("v.front().other") << other;
    // The constructor template takes a U, which is independent of T when deducing, so it cannot
    // tell what T is. The guide optional(T) -> optional<T> does, with T = Bar.
    QTest::newRow("deduction-guide") << locals + "std::optional o(bar);\n"
                                     << QByteArray("o.value().other") << other;
}

void tst_ResolveExpression::classTemplateDeduction()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, expression);
    QFETCH(QStringList, expected);

    const Resolution r(QByteArray(deductionDeclarations) + "void f() {\n" + body + "$\n}\n",
                       expression, true);
    QVERIFY2(r.snippet().diagnostics().isEmpty(),
             qPrintable(r.snippet().diagnostics().join('\n')));
    QCOMPARE(printed(r.resolve()).join(" | "), expected.join(" | "));
}

// Members of a class template instance: operators are seen through the
// template-id in either mode; members of parameter type need the template's
// symbols cloned.
void tst_ResolveExpression::templates_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<bool>("expand");
    QTest::addColumn<QStringList>("expected");

    const QStringList q{"int q"};
    // The four operators are tried in both modes, which makes eight rows; the mode is put into the
    // row's name to keep the names distinct.
    for (const bool expand : {false, true}) {
        const char *mode = expand ? "expanded-" : "plain-";
        QTest::addRow("%sarrow-operator", mode) << QByteArray("b->q") << expand << q;
        QTest::addRow("%sstar-operator", mode) << QByteArray("(*b).q") << expand << q;
        QTest::addRow("%ssubscript-operator", mode) << QByteArray("b[0].q") << expand << q;
        QTest::addRow("%scall-operator", mode) << QByteArray("b().q") << expand << q;
    }
    // These three rows exist for the expanded mode alone. The member value is declared with the
    // type T, and without expansion its declaration still says T, which has no member q.
    QTest::newRow("expanded-member") << QByteArray("b.value.q") << true << q;
    QTest::newRow("expanded-member-function") << QByteArray("b.get().q") << true << q;
    QTest::newRow("expanded-through-pointer") << QByteArray("pb->value.q") << true << q;
}

// Library containers name their element through chains of member typedefs
// of templates, some of them references or alias declarations.
void tst_ResolveExpression::templateTypedefChains_data()
{
    // A row defines the class template vec in its own way, together with the helpers it needs. The
    // test then declares a vec<Q> and asks for v.front().q, so front() must lead to Q whatever
    // names lie between.
    QTest::addColumn<QByteArray>("declarations");

    QTest::newRow("plain-typedef")
            << QByteArray("template <typename T> struct vec {\n"
                          "  typedef T value_type; typedef value_type reference; reference front();\n"
                          "};\n");
    QTest::newRow("reference-typedef")
            << QByteArray("template <typename T> struct vec {\n"
                          "  typedef T value_type; typedef value_type &reference; reference front();\n"
                          "};\n");
    // For vec<Q>, Tr is traits<Q> and reference is traits<Q>::reference, that is Q &. Both
    // templates call their typedef reference and their parameter T, so a lookup that stays in vec
    // would run in a circle.
    QTest::newRow("traits-reference")
            << QByteArray("template <typename T> struct traits { typedef T &reference; };\n"
                          "template <typename T> struct vec {\n"
                          "  typedef traits<T> Tr; typedef typename Tr::reference reference;\n"
                          "  reference front();\n"
                          "};\n");
    QTest::newRow("traits-reference-to-typedef")
            << QByteArray("template <typename T> struct traits {\n"
                          "  typedef T value_type; typedef value_type &reference;\n"
                          "};\n"
                          "template <typename T> struct vec {\n"
                          "  typedef traits<T> Tr; typedef typename Tr::reference reference;\n"
                          "  reference front();\n"
                          "};\n");
    // The argument of traits is itself a typedef taken from the base. alloc_type is
    // base<Q>::alloc_type and thus Q, and only with that known can traits<alloc_type> be
    // instantiated.
    QTest::newRow("typedef-of-a-base")
            << QByteArray("template <typename T> struct traits { typedef T &reference; };\n"
                          "template <typename T> struct base { typedef T alloc_type; };\n"
                          "template <typename T> struct vec : base<T> {\n"
                          "  typedef base<T> Base; typedef typename Base::alloc_type alloc_type;\n"
                          "  typedef traits<alloc_type> Tr; typedef typename Tr::reference reference;\n"
                          "  reference front();\n"
                          "};\n");
    // traits is only declared in general and defined for pointers. The instance traits<Q *> binds
    // T to Q, so reference is Q & and not a reference to a pointer.
    QTest::newRow("partial-specialization")
            << QByteArray("template <typename T> struct traits;\n"
                          "template <typename T> struct traits<T *> { typedef T &reference; };\n"
                          "template <typename T> struct vec {\n"
                          "  typedef traits<T *> Tr; typedef typename Tr::reference reference;\n"
                          "  reference front();\n"
                          "};\n");
    // The element is named by the defaulted second parameter. A is alloc<Q>, whose value_type is
    // Q; vec defines a typedef of the same name, and the qualified lookup in A must not end there.
    QTest::newRow("default-argument")
            << QByteArray("template <typename T> struct alloc { typedef T value_type; };\n"
                          "template <typename T, typename A = alloc<T> > struct vec {\n"
                          "  typedef typename A::value_type value_type; value_type front();\n"
                          "};\n");
    // Alias declarations and typedefs are mixed along one path: traits<Q> has tb<Q> as base and as
    // B, and tb<Q> defines reference through its own value_type. Both spellings have to be
    // followed alike.
    QTest::newRow("alias-declarations")
            << QByteArray("template <typename T> struct tb {\n"
                          "  using value_type = T; using reference = value_type &;\n"
                          "};\n"
                          "template <typename T> struct traits : tb<T> {\n"
                          "  typedef tb<T> B; typedef typename B::reference reference;\n"
                          "};\n"
                          "template <typename T> struct vec {\n"
                          "  typedef traits<T> Tr; typedef typename Tr::reference reference;\n"
                          "  reference front();\n"
                          "};\n");
}

void tst_ResolveExpression::templateTypedefChains()
{
    QFETCH(QByteArray, declarations);

    const Resolution r("struct Q { int q; };\n" + declarations
                           + "void f() { vec<Q> v; $ }\n",
                       "v.front().q", true);
    QCOMPARE(printed(r.resolve()), QStringList{"int q"});
}

void tst_ResolveExpression::templates()
{
    QFETCH(QByteArray, expression);
    QFETCH(bool, expand);
    QFETCH(QStringList, expected);

    // The template returns its parameter in different forms: by reference from get(), as a pointer
    // from operator-> and by value from the others. The expected "int q" is the same for them, as
    // q belongs to Q once pointer and reference are taken off.
    const Resolution r("struct Q { int q; };\n"
                       "template <typename T> struct Box {\n"
                       "  T value; T &get(); T *operator->(); T operator*();\n"
                       "  T operator[](int); T operator()();\n"
                       "};\n"
                       "void f() { Box<Q> b; Box<Q> *pb; $ }\n",
                       expression, expand);
    QCOMPARE(printed(r.resolve()), expected);
}


namespace {

// Overload sets shaped like Qt's: QString::arg beside its variadic
// template constrained by enable_if, converting constructors and
// conversion operators, signals connected through pointers to members.
const char overloadDeclarations[] =
    "namespace std {\n"
    "template <bool B, typename T = void> struct enable_if {};\n"
    "template <typename T> struct enable_if<true, T> { typedef T type; };\n"
    "template <typename T> struct is_convertible { static const bool value = false; };\n"
    "template <typename T> struct is_key;\n"
    "}\n"
    "typedef double qreal;\n"
    "typedef long long qint64;\n"
    "typedef unsigned int uint;\n"
    "class QString;\n"
    "class QLatin1String { public: explicit QLatin1String(const char *s) {} };\n"
    "class QChar { public: QChar(char c); QChar(int c); };\n"
    "class QString {\n"
    "public:\n"
    "  QString(const char *s);\n"
    "  QString arg(qint64 a, int fieldWidth = 0, int base = 10) const;\n"
    "  QString arg(long a, int fieldWidth = 0, int base = 10) const;\n"
    "  QString arg(uint a, int fieldWidth = 0, int base = 10) const;\n"
    "  QString arg(int a, int fieldWidth = 0, int base = 10) const;\n"
    "  QString arg(short a, int fieldWidth = 0, int base = 10) const;\n"
    "  QString arg(double a, int fieldWidth = 0, char fmt = 'g', int prec = -1) const;\n"
    "  QString arg(char a, int fieldWidth = 0) const;\n"
    "  QString arg(QChar a, int fieldWidth = 0) const;\n"
    "  QString arg(const QString &a, int fieldWidth = 0) const;\n"
    "  QString arg(QLatin1String a, int fieldWidth = 0) const;\n"
    "  QString arg(const QString &a1, const QString &a2) const;\n"
    "  template <typename... Args>\n"
    "  typename std::enable_if<sizeof...(Args) >= 2\n"
    "                          && std::is_convertible<Args...>::value, QString>::type\n"
    "  arg(Args &&...args) const;\n"
    "  int size() const;\n"
    "};\n"
    "enum BrushStyle { NoBrush, SolidPattern };\n"
    "class QGradient { public: void setSpread(int); };\n"
    "class QLinearGradient : public QGradient { public: QLinearGradient(); };\n"
    "class QColor { public: QColor(int r, int g, int b); };\n"
    "class QBrush {\n"
    "public:\n"
    "  QBrush(BrushStyle style);\n"
    "  QBrush(const QColor &color, BrushStyle style = SolidPattern);\n"
    "  QBrush(const QGradient &gradient);\n"
    "};\n"
    "class QVariant { public: operator QColor() const; };\n"
    "class QPainter {\n"
    "public:\n"
    "  void setBrush(const QBrush &brush);\n"
    "  void setBrush(BrushStyle style);\n"
    "  void setPen(const QColor &color);\n"
    "  void setPen(int width);\n"
    "  void fill(BrushStyle style);\n"
    "  void fill(const QBrush &brush);\n"
    "};\n"
    "class QObject {\n"
    "public:\n"
    "  template <typename Func1, typename Func2>\n"
    "  static bool connect(const typename Func1::Object *sender, Func1 signal,\n"
    "                      const typename Func2::Object *receiver, Func2 slot);\n"
    "  template <typename Func1, typename Func2>\n"
    "  static typename std::enable_if<Func2::ArgumentCount == -1, int>::type\n"
    "  connect(const typename Func1::Object *sender, Func1 signal, const QObject *context,\n"
    "          Func2 slot);\n"
    "};\n"
    "template <class T> T object_cast(QObject *object);\n"
    "template <class T> T object_cast(const QObject *object);\n"
    "class QButton : public QObject { public: void clicked(); };\n"
    "class QDialog : public QObject { public: void accept(); };\n"
    "class QBox {\n"
    "public:\n"
    "  enum Role { Accept, Reject };\n"
    "  void addButton(QObject *button, Role role);\n"
    "  void addButton(const QString &text, Role role);\n"
    "};\n"
    "template <typename... Args> struct QOverload {\n"
    "  template <typename R, typename T> static bool of(R (T::*ptr)(Args...));\n"
    "  template <typename R> static int of(R (*ptr)(Args...));\n"
    "};\n"
    "class QCombo {\n"
    "public:\n"
    "  void changed(const QString &text);\n"
    "  void changed(int index);\n"
    "  static void make(int);\n"
    "};\n"
    "class QJson {\n"
    "public:\n"
    "  int at(const QString &key) const;\n"
    "  template <class K, typename std::enable_if<std::is_key<K>::value, int>::type = 0>\n"
    "  long at(K &&key) const;\n"
    "  int find(const QString &key) const;\n"
    "  template <class K> auto find(const K &key) const -> decltype(key.size());\n"
    "};\n";

} // namespace

// The function a call calls: candidates ranked by how well the arguments
// fit, a defaulted parameter counting as a good fit.
void tst_ResolveExpression::ranking_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QStringList>("expected");

    // f(long, long) is missing from the expected list, since one argument does not fill its two
    // parameters. f(int) and f(int, int = 0) both take the 1 exactly, and the defaulted parameter,
    // counted as one more good fit, puts the latter in front. f(double) needs a conversion and
    // comes last.
    QTest::newRow("defaulted-first") << QByteArray("f(1)")
                                     << QStringList{"int f(int, int = 0)", "char f(int)",
                                                    "double f(double)"};
    // Both functions need two arguments, so neither qualifies. They are still listed, because
    // going to some declaration helps more than going nowhere; the order is then that of lookup,
    // with g(char, char), declared later, first.
    QTest::newRow("none-qualifies-unranked") << QByteArray("g(1)")
                                             << QStringList{"void g(char, char)",
                                                            "void g(int, int)"};
    // One candidate is taken without weighing its arguments, fitting or not.
    QTest::newRow("single-that-fits") << QByteArray("k(s)") << QStringList{"void k(const char *)"};
    QTest::newRow("single-that-does-not-fit") << QByteArray("k(1.5)")
                                              << QStringList{"void k(const char *)"};
    QTest::newRow("single-of-other-arity") << QByteArray("k(s, s)")
                                           << QStringList{"void k(const char *)"};
    // Being the sole candidate, the template is returned as declared. Its T is not replaced by
    // const char *, although the argument would give it.
    QTest::newRow("single-template") << QByteArray("t(s)") << QStringList{"T t(T)"};
}

void tst_ResolveExpression::ranking()
{
    QFETCH(QByteArray, expression);
    QFETCH(QStringList, expected);

    const Resolution r("double f(double);\n"
                       "char f(int);\n"
                       "long f(long, long);\n"
                       "int f(int, int = 0);\n"
                       "void g(int, int);\n"
                       "void g(char, char);\n"
                       "void k(const char *);\n"
                       "template <typename T> T t(T);\n"
                       "void h() { const char *s = 0; $ }\n",
                       expression);
    // The full list is compared here and not just its head, so a candidate that should have been
    // dropped fails the row too.
    QCOMPARE(printed(r.resolve(true)), expected);
}

// The overload a call takes comes first: exact matches before promotions,
// standard conversions (derived to base, arithmetic) and user-defined ones
// (a converting constructor of the parameter's class, a conversion
// operator of the argument's); typedefs are looked through, a function
// template whose enable_if the model cannot evaluate goes last.
void tst_ResolveExpression::overloads_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QString>("first");

    // qreal is a typedef of double. Once it is looked through, arg(double) is an exact match,
    // ahead of the many overloads that would take the value by an arithmetic conversion.
    QTest::newRow("arg-typedef-of-double")
            << QByteArray("s.arg(r)") << "QString arg(double, int = 0, char = 'g', int = -1) const";
    QTest::newRow("arg-unsigned") << QByteArray("s.arg(u)")
                                  << "QString arg(uint, int = 0, int = 10) const";
    // bool to int is a promotion and ranks before the conversions from bool to long, short, double
    // and the rest. Were promotions and conversions alike, several overloads would tie.
    QTest::newRow("arg-bool-promoted") << QByteArray("s.arg(flag)")
                                       << "QString arg(int, int = 0, int = 10) const";
    // The literal is a const char *, which no arg takes directly. QString has a converting
    // constructor for it; the one of QLatin1String is explicit and so does not count for passing
    // an argument.
    QTest::newRow("arg-string-literal-converts")
            << QByteArray("s.arg(\"text\")") << "QString arg(const QString &, int = 0) const";
    // Two steps are needed: QLinearGradient is converted to its base QGradient to fit the
    // constructor of QBrush, and that constructor makes the parameter. The overload for BrushStyle
    // cannot take an object of a class.
    QTest::newRow("converting-constructor-of-a-base")
            << QByteArray("painter.setBrush(gradient)") << "void setBrush(const QBrush &)";
    // QBrush can be made from a BrushStyle too, so both overloads take the enumerator, one exactly
    // and one through a constructor. The exact one must win.
    QTest::newRow("enum-exact-before-constructor")
            << QByteArray("painter.fill(NoBrush)") << "void fill(BrushStyle)";
    // Here the conversion comes from the argument's side: QColor has no constructor for a
    // QVariant, but QVariant has an operator QColor. Nothing turns it into the int of the other
    // overload.
    QTest::newRow("conversion-operator") << QByteArray("painter.setPen(variant)")
                                         << "void setPen(const QColor &)";
    QTest::newRow("derived-to-base-pointer")
            << QByteArray("box.addButton(button, QBox::Accept)")
            << "void addButton(QObject *, Role)";
    // Both overloads take a QButton * by converting it to a pointer to the base. The one for const
    // QObject * adds a const as well, so the plain one is better. In the next row the argument
    // already is a QObject *, and the added const alone decides.
    QTest::newRow("derived-to-base-keeping-constness")
            << QByteArray("object_cast<QDialog *>(button)") << "QDialog *object_cast(QObject *)";
    QTest::newRow("pointer-keeping-constness")
            << QByteArray("object_cast<QDialog *>(object)") << "QDialog *object_cast(QObject *)";
    // Both templates can take these four arguments. The second one's return type depends on an
    // enable_if over a member of Func2 which the resolver cannot evaluate, so it is placed behind
    // the one without a condition.
    QTest::newRow("unconstrained-template-first")
            << QByteArray("QObject::connect(button, &QButton::clicked, dialog, &QDialog::accept)")
            << "bool connect(const Func1::Object *, Func1, const Func2::Object *, Func2)";
    // The address of a member function fits R (T::*)(Args...) and not R (*)(Args...). In the
    // printed text Args is already the int given to QOverload, while R and T remain as they are
    // written.
    QTest::newRow("pointer-to-member-function")
            << QByteArray("QOverload<int>::of(&QCombo::changed)") << "bool of(R (T::*)(int...))";
    // A template whose template parameters test the argument is written to
    // take what would otherwise convert; one tested through its return
    // type may well not.
    QTest::newRow("enable-if-parameter-before-conversion")
            << QByteArray("json.at(\"title\")") << "long at(K &&) const";
    // The argument is a QString and fits the ordinary function exactly, so the condition on the
    // template is of no interest. With the literal of the row before, the ordinary function needs
    // a conversion and the template moves ahead of it.
    QTest::newRow("enable-if-parameter-after-exact")
            << QByteArray("json.at(s)") << "int at(const QString &) const";
    // The return type asks for key.size(), which a string literal does not have. A template tested
    // in this way is therefore placed after the function that takes the literal by a conversion.
    QTest::newRow("decltype-constrained-after-conversion")
            << QByteArray("json.find(\"title\")") << "int find(const QString &) const";
}

void tst_ResolveExpression::overloads()
{
    QFETCH(QByteArray, expression);
    QFETCH(QString, first);

    // Each local variable serves the rows by its type. The three object pointers are all to
    // non-const objects, two of them to classes derived from QObject, which is what the rows on
    // constness and on derived classes need.
    checkFirstReference(QByteArray(overloadDeclarations)
                               + "void f() {\n"
                                 "  QString s(\"%1\"); qreal r; unsigned u; bool flag;\n"
                                 "  QPainter painter; QLinearGradient gradient; QVariant variant;\n"
                                 "  QBox box; QButton *button; QDialog *dialog; QObject *object;\n"
                                 "  QJson json;\n"
                                 "  $\n"
                                 "}\n",
                       expression, first);
}

// A reference parameter takes only what it binds: a named variable, of
// rvalue reference type too, is an lvalue, which an rvalue reference that
// is not a forwarding one cannot take; a temporary binds no reference to
// non-const. As g++ chooses.
void tst_ResolveExpression::valueCategories_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QString>("first");

    // The parameter x is a const int &. An rvalue reference cannot bind to an lvalue, so
    // push_back(const T &) remains; in the two rows that follow, the argument is an rvalue, both
    // overloads could take it, and T && is preferred.
    QTest::newRow("const-lvalue") << QByteArray("v.push_back(x)")
                                  << "void push_back(const int &)";
    QTest::newRow("moved") << QByteArray("v.push_back(std::move(y))")
                           << "void push_back(int &&)";
    QTest::newRow("temporary") << QByteArray("v.push_back(1)") << "void push_back(int &&)";
    // r is declared int &&, but naming it makes an lvalue, so take(int &) is called and take(int
    // &&) cannot bind. The literal 2 in the next row shows the reverse.
    QTest::newRow("named-rvalue-reference-is-an-lvalue") << QByteArray("s.take(r)")
                                                         << "int take(int &)";
    QTest::newRow("temporary-not-to-non-const-reference") << QByteArray("s.take(2)")
                                                          << "long take(int &&)";
    // The call returns an int &, so its result is an lvalue like a named variable.
    QTest::newRow("returned-lvalue-reference") << QByteArray("s.take(s.self())")
                                               << "int take(int &)";
    // F is a parameter of the enclosing template and not known here, so the choice rests on the
    // argument alone: callable is named and therefore an lvalue, which leaves the overload that
    // takes an lvalue reference.
    QTest::newRow("forwarded-lvalue")
            << QByteArray("std::forward<F>(callable)")
            << "F &&forward(remove_reference<F>::type &)";
    // G && with a deduced G is a forwarding reference: for the lvalue y, G becomes int & and the
    // match is exact. The ordinary sink(long) would need a conversion from int. Read as a plain
    // rvalue reference, the template would drop out.
    QTest::newRow("forwarding-reference-takes-an-lvalue") << QByteArray("sink(y)")
                                                          << "void sink(G &&)";
    QTest::newRow("const-object-not-to-non-const-reference") << QByteArray("s.look(x)")
                                                             << "long look(const int &)";
    // From the const x, T is deduced as const int, so T & may bind to it, unlike int & in the row
    // before. It beats keep(long), which needs a conversion. The template is printed with its T,
    // as it was declared.
    QTest::newRow("deduced-const-object") << QByteArray("keep(x)") << "int keep(T &)";
}

void tst_ResolveExpression::valueCategories()
{
    QFETCH(QByteArray, expression);
    QFETCH(QString, first);

    // The variables are parameters of wrap, so that lvalues, a const reference and a named rvalue
    // reference are all at hand, and F && callable is a forwarding reference, as std::forward is
    // meant for.
    checkFirstReference("namespace std {\n"
                       "template <class T> struct remove_reference { typedef T type; };\n"
                       "template <class T> struct remove_reference<T &> { typedef T type; };\n"
                       "template <class T> T &&forward(typename remove_reference<T>::type &t);\n"
                       "template <class T> T &&forward(typename remove_reference<T>::type &&t);\n"
                       "template <class T> typename remove_reference<T>::type &&move(T &&t);\n"
                       "template <class T> struct vector {\n"
                       "  void push_back(const T &x);\n"
                       "  void push_back(T &&x);\n"
                       "};\n"
                       "}\n"
                       "struct S { int take(int &i); long take(int &&i); int &self();\n"
                       "           int look(int &i); long look(const int &i); };\n"
                       "template <typename T> int keep(T &t);\n"
                       "long keep(long l);\n"
                       "void sink(long l);\n"
                       "template <typename G> void sink(G &&g);\n"
                       "template <typename F>\n"
                       "void wrap(F &&callable, std::vector<int> &v, const int &x, int &&r, S &s,\n"
                       "          int y) {\n"
                       "  $\n"
                       "}\n",
                       expression, first);
}

// A function template's parameter of an instance of a class template,
// pair<A, B> &, takes no instance of another template, even where the model
// cannot deduce the template's arguments; a class derived from one it does.
void tst_ResolveExpression::templateShapes_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QString>("first");

    // t is not const, so the overload for tuple<E...> & is taken and the one for const tuples
    // comes after it. The overload for pair must not be first although its return type and its
    // template parameters A and B cannot be worked out from a tuple.
    QTest::newRow("tuple") << QByteArray("std::get<0>(t)") << "int &get(tuple<E...> &)";
    QTest::newRow("pair") << QByteArray("std::get<0>(p)") << "A &get(pair<A, B> &)";
    // D is no instance of pair but derives from pair<int, char>, and a derived object may be
    // passed for a reference to its base. The base has to be searched for the instance that the
    // parameter names.
    QTest::newRow("derived-from-pair") << QByteArray("std::get<0>(d)") << "A &get(pair<A, B> &)";
    QTest::newRow("typedef-of-tuple") << QByteArray("std::get<0>(named)")
                                      << "int &get(tuple<E...> &)";
    // The pack takes the rest of the arguments: deduced from the first alone
    // it would not fit.
    QTest::newRow("pack-of-two") << QByteArray("std::get<0>(two)") << "int &get(tuple<E...> &)";
    // Of the overloads for const and for non-const objects, the one as const
    // as the argument.
    QTest::newRow("const-tuple") << QByteArray("std::get<0>(ct)")
                                 << "const int &get(const tuple<E...> &)";
    // The same choice by constness, this time behind a pointer: &t is a tuple<int, char> *, which
    // fits tuple<E...> * without an added const.
    QTest::newRow("pointer-to-non-const") << QByteArray("std::get_if<0>(&t)")
                                          << "int *get_if(tuple<E...> *)";
    // A return type naming a member type the instance lacks fails the
    // substitution: make_unique of an object, not of an array.
    QTest::newRow("returned-member-type-of-the-instance")
            << QByteArray("std::make_unique<int>(1)") << "MakeUniq<int>::single make_unique(A &&)";
}

void tst_ResolveExpression::templateShapes()
{
    QFETCH(QByteArray, expression);
    QFETCH(QString, first);

    // For make_unique<int>(1), MakeUniq<int> is the primary template, which defines single and has
    // no member array. The overload returning array therefore drops out, although 1 would convert
    // to its unsigned long parameter.
    checkFirstReference("namespace std {\n"
                        "template <class A, class B> struct pair { A first; B second; };\n"
                        "template <class... E> struct tuple {};\n"
                        "template <int I, class A, class B> A &get(pair<A, B> &p);\n"
                        "template <int I, class... E> const int &get(const tuple<E...> &t);\n"
                        "template <int I, class... E> int &get(tuple<E...> &t);\n"
                        "template <int I, class... E> const int *get_if(const tuple<E...> *t);\n"
                        "template <int I, class... E> int *get_if(tuple<E...> *t);\n"
                        "template <class T> struct unique_ptr {};\n"
                        "template <class T> struct MakeUniq { typedef unique_ptr<T> single; };\n"
                        "template <class T> struct MakeUniq<T[]> { typedef unique_ptr<T[]> array; };\n"
                        "template <class T, class... A>\n"
                        "typename MakeUniq<T>::array make_unique(unsigned long n);\n"
                        "template <class T, class... A>\n"
                        "typename MakeUniq<T>::single make_unique(A &&... a);\n"
                        "}\n"
                        "struct D : std::pair<int, char> {};\n"
                        "typedef std::tuple<long> Named;\n"
                        "void f(std::tuple<int, char> t, std::pair<long, char> p, D d, Named named,\n"
                        "       std::tuple<long, D> two, const std::tuple<int> &ct) {\n"
                        "  $\n"
                        "}\n",
                        expression, first);
}

// Shapes whose overload g++ was asked about. «X x(a, b);» reads as a
// function declaration too: where a and b name objects it declares an object
// of X. A string literal converts through a constructor template, also of a
// class that is instantiated explicitly; a function template whose
// decltype return type tests the arguments goes after what surely takes them.
const char argumentDeclarations[] =
    "struct P { P(int x, int y); };\n"
    "struct T { int map(const P &p) const; long map(const char *text) const; };\n"
    "namespace Qt { enum GlobalColor { white, black }; }\n"
    "struct QColor { QColor(Qt::GlobalColor color); };\n"
    "struct QPen { QPen(Qt::GlobalColor color); };\n"
    "struct QPainter {\n"
    "  int setPen(const QPen &pen);\n"
    "  long setPen(const QColor &color);\n"
    "  long setPen(int width);\n"
    "};\n"
    "enum Shape { Round, Square };\n"
    "struct Brush { Brush(Shape shape); };\n"
    "struct Canvas { int fill(const Brush &brush); long fill(int color); };\n"
    "struct Q {};\n"
    "struct U { int take(P (*make)(Q, Q)); long take(const P &p); };\n"
    "void f(int side) {\n"
    "  int xs = 0, ys = 0;\n"
    "  T t; QPainter painter; Canvas canvas; U u;\n"
    "  P pos(xs, ys);\n"
    "  QPen pen(Qt::white);\n"
    "  Brush brush(Round);\n"
    "  P around(side, side);\n"
    "  P make(Q, Q);\n"
    "  $\n"
    "}\n";

// Modelled on hashed and ordered containers of strings. basic_string is declared with default
// arguments, named by a typedef, defined later without the defaults and then instantiated
// explicitly, so its constructors are found only if these declarations are joined. Its constructor
// from a character pointer is a template with an unnamed, defaulted parameter. _Node_handle has no
// constructor from a literal, which keeps the insert overload for node_type out of the running.
const char libraryContainers[] =
    "namespace std {\n"
    "template <typename T> class allocator {};\n"
    "template <typename T> struct char_traits {};\n"
    "template <typename A> using _RequireAllocator = A;\n"
    "template <typename T> class initializer_list { const T *b; unsigned long n; };\n"
    "inline namespace __cxx11 {\n"
    "template <typename C, typename Tr = char_traits<C>, typename A = allocator<C>> class basic_string;\n"
    "}\n"
    "typedef basic_string<char> string;\n"
    "inline namespace __cxx11 {\n"
    "template <typename C, typename Tr, typename A> class basic_string {\n"
    "public:\n"
    "    basic_string();\n"
    "    basic_string(const basic_string &s);\n"
    "    template <typename = _RequireAllocator<A>> basic_string(const C *s, const A &a = A());\n"
    "    bool empty() const;\n"
    "};\n"
    "extern template class basic_string<char>;\n"
    "}\n"
    "template <typename T1, typename T2> struct pair { T1 first; T2 second; };\n"
    "template <typename K, typename V> struct _Node_handle { _Node_handle(); _Node_handle(_Node_handle &&); };\n"
    "template <typename V> class _Hashtable {\n"
    "public:\n"
    "    typedef V value_type;\n"
    "    using node_type = _Node_handle<V, V>;\n"
    "    struct iterator {};\n"
    "    struct insert_return_type {};\n"
    "};\n"
    "template <typename V> class unordered_set {\n"
    "    typedef _Hashtable<V> _Ht;\n"
    "public:\n"
    "    typedef typename _Ht::value_type value_type;\n"
    "    typedef typename _Ht::iterator iterator;\n"
    "    typedef typename _Ht::iterator const_iterator;\n"
    "    using node_type = typename _Ht::node_type;\n"
    "    using insert_return_type = typename _Ht::insert_return_type;\n"
    "    pair<iterator, bool> insert(const value_type &x);\n"
    "    pair<iterator, bool> insert(value_type &&x);\n"
    "    iterator insert(const_iterator hint, const value_type &x);\n"
    "    template <typename It> void insert(It first, It last);\n"
    "    void insert(initializer_list<value_type> l);\n"
    "    insert_return_type insert(node_type &&nh);\n"
    "    iterator insert(const_iterator hint, node_type &&nh);\n"
    "};\n"
    "template <typename K> struct less {};\n"
    "template <typename K, typename V, typename Cmp = less<K>> class map {\n"
    "    struct Tree { template <typename T> int lowerBound(const T &k); } t;\n"
    "public:\n"
    "    typedef K key_type;\n"
    "    struct iterator {};\n"
    "    struct const_iterator {};\n"
    "    iterator lower_bound(const key_type &k);\n"
    "    template <typename T> auto lower_bound(const T &k) -> decltype(iterator(t.lowerBound(k)));\n"
    "    const_iterator lower_bound(const key_type &k) const;\n"
    "    template <typename T> auto lower_bound(const T &k) const -> decltype(const_iterator(t.lowerBound(k)));\n"
    "};\n"
    "}\n"
    "void f() {\n"
    "  std::unordered_set<std::string> s;\n"
    "  std::map<std::string, int> m;\n"
    "  $\n"
    "}\n";

void tst_ResolveExpression::overloadsOfArguments_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QString>("first");

    const QByteArray objects = argumentDeclarations;
    // xs and ys are variables, so pos is an object of P and fits map(const P &). Read as a
    // function taking types xs and ys, it would fit neither overload.
    QTest::newRow("object-of-variables") << objects << QByteArray("t.map(pos)")
                                         << "int map(const P &) const";
    // The argument in the declaration of pen is a qualified name, Qt::white, which has to be
    // recognized as an enumerator. The pen then fits const QPen & exactly; QColor has no
    // constructor that takes a QPen.
    QTest::newRow("object-of-enumerator") << objects << QByteArray("painter.setPen(pen)")
                                          << "int setPen(const QPen &)";
    QTest::newRow("object-of-unqualified-enumerator")
            << objects << QByteArray("canvas.fill(brush)") << "int fill(const Brush &)";
    // Here the names in parentheses are parameters of the enclosing function, so they must be
    // sought there as well as among the local variables.
    QTest::newRow("object-of-parameters") << objects << QByteArray("u.take(around)")
                                          << "long take(const P &)";
    // The counterpart to the rows above: Q is a type, so make really is declared as a function,
    // and its name converts to the pointer P (*)(Q, Q).
    QTest::newRow("function-of-types") << objects << QByteArray("u.take(make)")
                                       << "int take(P (*)(Q, Q))";

    const QByteArray containers = libraryContainers;
    // value_type is std::string, and the literal becomes one through the constructor template. The
    // result is a temporary, which both const value_type & and value_type && could take; the
    // rvalue reference is the better match. The overloads with two parameters are out by their
    // number.
    QTest::newRow("literal-to-value-type") << containers << QByteArray("s.insert(\"and\")")
                                           << "pair<iterator, bool> insert(value_type &&)";
    QTest::newRow("qualified-literal-to-value-type")
            << containers << QByteArray("std::unordered_set<std::string>::insert(\"and\")")
            << "pair<iterator, bool> insert(value_type &&)";
    // m is not const, so the result is iterator and not const_iterator. The template would take
    // the literal without a conversion, but its return type is a decltype over the arguments and
    // cannot be relied on, so the overload for key_type is placed first.
    QTest::newRow("key-before-decltype-template") << containers
                                                  << QByteArray("m.lower_bound(\"b\")")
                                                  << "iterator lower_bound(const key_type &)";
}

void tst_ResolveExpression::overloadsOfArguments()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, expression);
    QFETCH(QString, first);

    // Unlike the other overload tests, the source varies with the row, since the two groups of
    // rows have nothing in common to declare.
    const Resolution r(source, expression, true);
    QVERIFY2(r.snippet().diagnostics().isEmpty(),
             qPrintable(r.snippet().diagnostics().join('\n')));
    const QStringList results = printed(r.resolve(true));
    QVERIFY2(!results.isEmpty(), expression.constData());
    QCOMPARE(results.first(), first);
}

// A using declaration and a declaration of the scope both name overloads of
// one function: the call takes the one its arguments fit, wherever it was
// declared.
void tst_ResolveExpression::overloadsBesideUsingDeclaration_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QString>("first");

    // The overloads differ in their return types, and the call is resolved for its result and not
    // for the callee, so "char" or "long" is enough to tell which one was taken. take(3) fits the
    // one brought in by the using declaration, take(3, 4) the one of the namespace.
    const QByteArray inNamespace = "namespace Text { char take(int); }\n"
                                   "namespace App {\nusing Text::take;\nlong take(int, int);\n"
                                   "void f() { $ } }\n";
    QTest::newRow("namespace-using-declared") << inNamespace << QByteArray("take(3)") << "char";
    QTest::newRow("namespace-own") << inNamespace << QByteArray("take(3, 4)") << "long";
    const QByteArray ownFirst = "namespace Text { char take(int); }\n"
                                "namespace App {\nlong take(int, int);\nusing Text::take;\n"
                                "void f() { $ } }\n";
    // The two declarations change places compared with the rows above. Each call must still get
    // the same function, which shows that the arguments decide and not the position.
    QTest::newRow("own-declared-first-using-declared") << ownFirst << QByteArray("take(3)")
                                                       << "char";
    QTest::newRow("own-declared-first-own") << ownFirst << QByteArray("take(3, 4)") << "long";
    const QByteArray global = "namespace Text { char take(int); }\n"
                              "using Text::take;\nlong take(int, int);\nvoid f() { $ }\n";
    QTest::newRow("global-using-declared") << global << QByteArray("take(3)") << "char";
    QTest::newRow("global-own") << global << QByteArray("take(3, 4)") << "long";
    QTest::newRow("qualified-using-declared")
            << QByteArray("namespace Text { char take(int); }\n"
                          "namespace App {\nusing Text::take;\nlong take(int, int); }\n"
                          "void f() { $ }\n")
            << QByteArray("App::take(3)") << "char";
    // In a block the using declaration sits beside a local function declaration. Both are members
    // of the block's scope, so the search must not stop at the first of them.
    QTest::newRow("block-using-declared")
            << QByteArray("namespace Text { char take(int); }\n"
                          "void f() { using Text::take; long take(int, int); $ }\n")
            << QByteArray("take(3)") << "char";
    // Without the using declaration D's own take would hide the one of B. With it, both are
    // candidates, and d.take(3) fits the one inherited from B.
    QTest::newRow("member-using-declared")
            << QByteArray("struct B { char take(int); };\n"
                          "struct D : B { using B::take; long take(int, int); };\n"
                          "void f() { D d; $ }\n")
            << QByteArray("d.take(3)") << "char";
}

void tst_ResolveExpression::overloadsBesideUsingDeclaration()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, expression);
    QFETCH(QString, first);

    const Resolution r(source, expression);
    QVERIFY2(r.snippet().diagnostics().isEmpty(),
             qPrintable(r.snippet().diagnostics().join('\n')));
    const QStringList results = printed(r.resolve());
    QVERIFY2(!results.isEmpty(), expression.constData());
    QCOMPARE(results.first(), first);
}

// The names of a structured binding take the types of the initializer's
// elements: a class's data members in order (its base's when it declares
// none), a tuple's arguments, an array's elements; also in a range-for.
void tst_ResolveExpression::structuredBindings_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QStringList>("expected");

    const QStringList value{"int value()"};
    const QStringList other{"int other()"};
    // Point declares foo, a static count, a function f and bar. The static member and the function
    // are not part of an object's elements, so a is foo and b, in the next row, is bar.
    QTest::newRow("class-first") << QByteArray("auto [a, b] = point;") << QByteArray("a.value")
                                 << value;
    QTest::newRow("class-second-after-static-and-functions")
            << QByteArray("auto [a, b] = point;") << QByteArray("b.other") << other;
    QTest::newRow("const-reference") << QByteArray("const auto &[a, b] = point;")
                                     << QByteArray("b.other") << other;
    // Derived declares nothing but a function, so the elements are the data members of its base
    // Point.
    QTest::newRow("members-of-the-base") << QByteArray("auto [a, b] = derived;")
                                         << QByteArray("b.other") << other;
    // The initializer is a call, whose result std::pair<Foo, Bar> has to be resolved first. The
    // typedef first_type stands before the data members and must not be counted, so b is second, a
    // Bar.
    QTest::newRow("pair-from-a-call") << QByteArray("auto [a, b] = makePair();")
                                      << QByteArray("b.other") << other;
    // The tuple here has no data members at all. Its template arguments are the elements, and the
    // second of <Bar, Foo> gives b the type Foo.
    QTest::newRow("tuple") << QByteArray("std::tuple<Bar, Foo> t;\nauto [a, b] = t;")
                           << QByteArray("b.value") << value;
    QTest::newRow("array") << QByteArray("Bar bars[2];\nauto [a, b] = bars;")
                           << QByteArray("b.other") << other;
    // The loop variable is what operator* of the map's iterator returns, pair<const int, Bar> &.
    // The iterator is nested in the instance of map, so K and V must be replaced there before the
    // pair can be taken apart.
    QTest::newRow("range-for-over-a-map")
            << QByteArray("std::map<int, Bar> m;\nfor (const auto &[k, v] : m) {")
            << QByteArray("v.other") << other;
    // The expected text keeps the const, which comes from the template argument const Foo and not
    // from the declaration of the binding.
    QTest::newRow("const-first-of-a-pair")
            << QByteArray("auto [a, b] = std::pair<const Foo, Bar>{};") << QByteArray("a")
            << QStringList{"const Foo a"};
    QTest::newRow("range-for-over-an-array")
            << QByteArray("for (auto [f, b] : points) {") << QByteArray("f.value") << value;
    // A class with get<N>() found by argument-dependent lookup is taken as
    // a tuple, each get chosen by its enable_if on N.
    QTest::newRow("tuple-like-first")
            << QByteArray("for (const auto &[k, v] : items) {") << QByteArray("k.value") << value;
    // With N = 1 the condition N == 0 fails and the second get is left, so v has the type of
    // i.value(), a Bar. Likewise k comes from i.key() and is a Foo.
    QTest::newRow("tuple-like-second")
            << QByteArray("for (const auto &[k, v] : items) {") << QByteArray("v.other") << other;
    // proxy_value<Point> also has two data members, anchor and index, as many as there are names.
    // Taken by those, k would be a Point, which has no member value, so this row fails if the
    // lookup of get is skipped. The dereference is written out here instead of being implied by a
    // loop.
    QTest::newRow("tuple-like-not-by-data-members")
            << QByteArray("auto [k, v] = *items.begin();") << QByteArray("k.value") << value;
}

void tst_ResolveExpression::structuredBindings()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, expression);
    QFETCH(QStringList, expected);

    // A body that opens a loop has one more opening brace than closing ones, and this adds the
    // brace that ends it after the marker. Bodies without a loop get none.
    const QByteArray closing(body.count('{') - body.count('}'), '}');
    const Resolution r("struct Foo { int value(); };\n"
                       "struct Bar { int other(); };\n"
                       "struct Point { Foo foo; static int count; void f(); Bar bar; };\n"
                       "struct Derived : Point { void g(); };\n"
                       "namespace std {\n"
                       "template <typename T1, typename T2> struct pair {\n"
                       "  typedef T1 first_type; T1 first; T2 second; pair();\n"
                       "};\n"
                       "template <typename... T> class tuple { public: tuple(); };\n"
                       "template <typename K, typename V> struct map {\n"
                       "  struct iterator { pair<const K, V> &operator*() const; };\n"
                       "  iterator begin();\n"
                       "};\n"
                       "template <bool B, typename T = void> struct enable_if {};\n"
                       "template <typename T> struct enable_if<true, T> { typedef T type; };\n"
                       "template <bool B, typename T = void>\n"
                       "using enable_if_t = typename enable_if<B, T>::type;\n"
                       "}\n"
                       "namespace js {\n"
                       "template <typename I> struct proxy_value {\n"
                       "  I anchor; int index;\n"
                       "  const proxy_value &operator*() const;\n"
                       "  const Foo &key() const;\n"
                       "  Bar &value() const;\n"
                       "};\n"
                       "template <unsigned long N, typename I, std::enable_if_t<N == 0, int> = 0>\n"
                       "auto get(const proxy_value<I> &i) -> decltype(i.key());\n"
                       "template <unsigned long N, typename I, std::enable_if_t<N == 1, int> = 0>\n"
                       "auto get(const proxy_value<I> &i) -> decltype(i.value());\n"
                       "template <typename C> struct proxy { proxy_value<C> begin() const; };\n"
                       "}\n"
                       "js::proxy<Point> items;\n"
                       "std::pair<Foo, Bar> makePair();\n"
                       "Point points[2];\n"
                       "void f() {\n"
                       "  Point point; Derived derived;\n"
                           + body + "\n$\n" + closing + "}\n",
                       expression, true);
    QVERIFY2(r.snippet().diagnostics().isEmpty(),
             qPrintable(r.snippet().diagnostics().join('\n')));
    QCOMPARE(printed(r.resolve()), expected);
}

void tst_ResolveExpression::replacedDot_data()
{
    QTest::addColumn<QByteArray>("object");
    // Tokens are stored as int because that is the type fetched by the test and passed to
    // baseExpression; the fetched type must be the column's.
    QTest::addColumn<int>("accessOp");
    QTest::addColumn<bool>("replaced");

    QTest::newRow("dot-on-pointer") << QByteArray("p") << int(T_DOT) << true;
    QTest::newRow("dot-on-object") << QByteArray("s") << int(T_DOT) << false;
    QTest::newRow("dot-on-typedef-pointer") << QByteArray("tp") << int(T_DOT) << true;
    // With an arrow there is no dot to replace, and the flag is expected to be left alone. The
    // value in the replaced column merely sets where the flag starts.
    QTest::newRow("arrow-leaves-flag") << QByteArray("p") << int(T_ARROW) << false;
}

// p.x on a pointer still finds the members, and the caller learns that the
// "." should be "->".
void tst_ResolveExpression::replacedDot()
{
    QFETCH(QByteArray, object);
    QFETCH(int, accessOp);
    QFETCH(bool, replaced);

    const Resolution r("struct S { int x; };\ntypedef S *SP;\n"
                       "void f() { S *p; S s; SP tp; $ }\n",
                       object);
    ResolveExpression resolver(r.context());
    const QList<LookupItem> objects = resolver(r.expression(), r.scope());
    QCOMPARE(objects.size(), 1);
    // The flag starts as the opposite of the expected value, so that a flag nobody wrote fails the
    // dot rows. For p with a dot it starts false and has to become true; for s it starts true and
    // has to become false. For the arrow it starts true and has to stay true, which is why the
    // comparison below differs for that operator.
    bool flag = !replaced;
    ClassOrNamespace *binding = resolver.baseExpression(objects, accessOp, &flag);
    // Whatever the operator, the class behind the object has to be found, through the pointer and,
    // for tp, through the typedef SP first. The checks after this one make sure that it is S.
    QVERIFY(binding);
    QCOMPARE(flag, accessOp == T_DOT ? replaced : !replaced);
    const QList<Symbol *> symbols = binding->symbols();
    QVERIFY(!symbols.isEmpty());
    QVERIFY(symbols.first()->asClass());
    QCOMPARE(Overview().prettyName(symbols.first()->name()), QString("S"));
}

void tst_ResolveExpression::typedefSteps_data()
{
    QTest::addColumn<QByteArray>("declarations");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("reached");

    // T15 reaches A in exactly fifteen steps. T16 needs sixteen: the first leads to T15, the
    // fifteenth to T1, and there it stops. The limit is part of the expectation, so changing it
    // means changing these two rows.
    QTest::newRow("fifteen-typedefs") << typedefChain(15) << QByteArray("T15 v;") << "A";
    QTest::newRow("sixteen-stop-at-fifteen") << typedefChain(16) << QByteArray("T16 v;")
                                             << "T1";
    // The typedef is replaced underneath the pointer or reference, which stays as it is: T2 *
    // becomes A *, not A.
    QTest::newRow("pointer") << typedefChain(2) << QByteArray("T2 *v;") << "A *";
    QTest::newRow("reference") << typedefChain(2) << QByteArray("T2 &v;") << "A &";
    // A leads to B and B back to A, and in the next row A leads to itself. There is no real type
    // to arrive at; what counts is that the resolver ends and that the name it ends on is A.
    QTest::newRow("mutual") << QByteArray("typedef B A;\ntypedef A B;\n") << QByteArray("A v;")
                            << "A";
    QTest::newRow("self") << QByteArray("typedef A A;\n") << QByteArray("A v;") << "A";
    QTest::newRow("local") << QByteArray("struct A { int x; };\n")
                           << QByteArray("typedef A L; L v;") << "A";
    // A global typedef of the same name leads to B. The block's own has to be found first, or the
    // result would be "B".
    QTest::newRow("local-before-global")
            << QByteArray("struct A { int x; };\nstruct B { int y; };\ntypedef B L;\n")
            << QByteArray("typedef A L; L v;") << "A";
    // This body brings its own marker, because v is declared in the inner block: a marker added at
    // the end would lie outside that block and v would not be found.
    QTest::newRow("outer-block") << QByteArray("struct A { int x; };\n")
                                 << QByteArray("typedef A L; { L v; $ }") << "A";
}

// The typedef resolver on its own: how far it goes, that loops end, and that
// a block's own typedefs come first.
void tst_ResolveExpression::typedefSteps()
{
    QFETCH(QByteArray, declarations);
    QFETCH(QByteArray, body);
    QFETCH(QString, reached);

    // Rows that do not care about the place get the marker at the end of the body. The fetched
    // value is a copy, so appending to it leaves the row's data untouched.
    if (!body.contains('$'))
        body += " $";
    const Resolution r(declarations + "void f() { " + body + " }\n", "v");
    const QList<LookupItem> items = r.resolve();
    QCOMPARE(items.size(), 1);
    // Type and scope are handed over by address, as the resolver replaces them while it goes from
    // one typedef to the next. The start is the scope of the found item, the place from which the
    // name in v's declaration has to be looked up.
    FullySpecifiedType type = items.first().type();
    Scope *scope = items.first().scope();
    TypedefsResolver resolver(r.context());
    resolver.resolve(&type, &scope, nullptr);
    QCOMPARE(Overview().prettyType(type), reached);
}

void tst_ResolveExpression::autoStaysUndeduced_data()
{
    QTest::addColumn<QByteArray>("source");

    // In the first row the initializer names x itself, which can be seen from the initializer
    // alone. In the cycle row neither initializer names its own variable, and the loop shows only
    // after going from x to y and back. The lambda is not called, so there is no return value
    // whose type could be used.
    QTest::newRow("reads-itself") << QByteArray("void f() { auto x = x + 1; $ }\n");
    QTest::newRow("lambda") << QByteArray("void f() { auto x = [] { return 1; }; $ }\n");
    QTest::newRow("cycle") << QByteArray("void f() { auto x = y; auto y = x; $ }\n");
    QTest::newRow("no-initializer") << QByteArray("void f() { auto x; $ }\n");
}

// Deductions that must not happen, or must end: x stays found, still auto.
void tst_ResolveExpression::autoStaysUndeduced()
{
    QFETCH(QByteArray, source);

    const Resolution r(source, "x");
    const QList<LookupItem> items = r.resolve();
    QCOMPARE(items.size(), 1);
    QVERIFY(items.first().declaration());
    // The two checks belong together: the item has no valid type, and yet it is marked auto. That
    // tells a variable whose deduction was given up from one with a type that failed to parse, and
    // the declaration is still there to jump to.
    QVERIFY(!items.first().type().isValid());
    QVERIFY(items.first().type().isAuto());
}

void tst_ResolveExpression::deductionSeesLaterMacros_data()
{
    QTest::addColumn<QString>("fileName");

    QTest::newRow("ascii-file-name") << QStringLiteral("main.cpp");
    // Each of the two non-ASCII letters takes two bytes in UTF-8. Decoded with the Latin-1 codec
    // that the test installs, each would turn into two characters, and the document would no
    // longer be found under that name.
    QTest::newRow("utf8-file-name") << QStringLiteral("gr\u00fc\u00dfe.cpp");
}

// The initializer is preprocessed again with all macros of the declaring
// document, so that document must be found from the symbol's file name,
// which is UTF-8 whatever the locale (C under ctest).
void tst_ResolveExpression::deductionSeesLaterMacros()
{
    QFETCH(QString, fileName);

    QTextCodec *locale = QTextCodec::codecForLocale();
    // The codec is a setting of the whole process. It is changed before the snippet is made and
    // stays until the expression is resolved, so that every conversion on the way runs under it.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    const Resolution r("struct S { int m; };\n"
                       "S make();\n"
                       "void f() { auto x = MAKE; $ }\n"
                       "#define MAKE make()\n",
                       "x.m", false, fileName);
    const QStringList results = printed(r.resolve());
    // The old codec is put back before the comparison, not after it: a failing QCOMPARE returns at
    // once, and the tests that follow would run with the changed codec. That is why the results
    // are computed into a variable first.
    QTextCodec::setCodecForLocale(locale);
    QCOMPARE(results, QStringList{"int m"});
}

void tst_ResolveExpression::deduceAutoCheck_data()
{
    QTest::addColumn<QByteArray>("initializer");
    QTest::addColumn<bool>("blocked");

    // True means that the initializer uses the variable being declared, so its type cannot be
    // deduced from it. The search covers call arguments and the object before a dot. A name after
    // a dot or an arrow is a member's and does not count, and names are compared whole, so xx is
    // not a use of x.
    QTest::newRow("names-it") << QByteArray("x + 1") << true;
    QTest::newRow("in-call") << QByteArray("f(1, x)") << true;
    QTest::newRow("object-of-member") << QByteArray("x.y") << true;
    QTest::newRow("member-name-only") << QByteArray("obj.x") << false;
    QTest::newRow("arrow-member-name-only") << QByteArray("p->x") << false;
    QTest::newRow("longer-name") << QByteArray("xx") << false;
    QTest::newRow("other") << QByteArray("y * 2") << false;
}

void tst_ResolveExpression::deduceAutoCheck()
{
    QFETCH(QByteArray, initializer);
    QFETCH(bool, blocked);

    // No snippet and no scope are needed: the check works on the initializer's tree alone, so the
    // names in these rows need not be declared anywhere. The parse itself is verified, since a
    // text that failed to parse could look like one that does not name x.
    const Document::Ptr document = Document::create(QStringLiteral("<completion>"));
    document->setUtf8Source(initializer);
    QVERIFY(document->parse(Document::ParseExpression));
    document->check();
    // The searched identifier comes from another document: spellings count.
    Control control;
    const DeduceAutoCheck check(control.identifier("x"), document->translationUnit());
    QCOMPARE(check._blocked, blocked);
}

void tst_ResolveExpression::nullScopeAndNullAst()
{
    const Resolution r("int a;\nvoid f() { $ }\n", "a");
    ResolveExpression resolver(r.context());
    // Scope and tree are left out one at a time, each with a valid partner, so that each missing
    // argument is tested by itself. The same resolver is then used properly, which shows that the
    // two empty calls left nothing behind that spoils a later one.
    QVERIFY(resolver(r.expression(), nullptr).isEmpty());
    QVERIFY(resolver(nullptr, r.scope()).isEmpty());
    QCOMPARE(printed(resolver(r.expression(), r.scope())), QStringList{"int a"});

    // A context without bindings answers nothing rather than crashing.
    const LookupContext empty;
    ResolveExpression unbound(empty);
    QVERIFY(unbound(r.expression(), r.scope()).isEmpty());
    // The objects come from the working resolver and are not empty, so a null answer here is due
    // to the missing bindings and not to a lack of input.
    QVERIFY(!unbound.baseExpression(resolver(r.expression(), r.scope()), T_DOT));
}

// The switch is read once at start-up, so a row runs again in a process
// that has it set.
void tst_ResolveExpression::debugOutput()
{
    // The child process gets this variable, so a process that already has it does not start
    // another one.
    if (qEnvironmentVariableIsSet("ORB_LOOKUPCONTEXT_DEBUG"))
        QSKIP("runs only in the parent test");
    // The argument has the form slot:row that Qt Test accepts on the command line, so one row of
    // one test runs. Slot and row are plain text here and are not checked when compiling.
    const TestLib::SelfRun run = TestLib::rerunSelf({"replacedDot:dot-on-typedef-pointer"}, "ORB_LOOKUPCONTEXT_DEBUG");
    QVERIFY(run.finished);
    const QByteArray &output = run.output;
    // The row has to pass with the debug output switched on as well, not merely print something.
    QCOMPARE(run.exitCode, 0);
    // The lines follow from that row: tp is one object, its type is written SP, and the typedef
    // leads to S *. They are searched for within the output, which also holds the test log, and
    // their order is not checked.
    for (const char *line : {"In ResolveExpression::baseExpression with 1 results...",
                             "trying result #1",
                             "- before typedef resolving we have: \"SP\"",
                             "-- we have 1 candidates",
                             "-  after typedef resolving: \"S *\""}) {
        // On a failure the child's whole output is the message, since its log is not otherwise
        // visible from here.
        QVERIFY2(output.contains(line), output.constData());
    }
}

// The guiless main creates a QCoreApplication, so the test needs no display. The moc output is
// included after it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(tst_ResolveExpression)

#include "tst_resolveexpression.moc"

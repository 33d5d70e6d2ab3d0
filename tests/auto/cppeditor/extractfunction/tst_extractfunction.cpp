#include <cppeditor/cppextractfunction.h>

#include <testlib/messagelog.h>
#include <testlib/modalbox.h>
#include <testlib/quickfixtestcase.h>

#include <utils/fancylineedit.h>

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextDocument>
#include <QtTest>

using CppEditor::Internal::CppQuickFixInterface;
using CppEditor::Internal::ExtractFunction;
using TestLib::QuickFixTestFile;
using Files = QList<QuickFixTestFile>;

Q_DECLARE_METATYPE(QuickFixTestFile)

namespace {

const QString extractOffer = "Extract Function";

const QByteArray memberClass =
        "class S\n"
        "{\n"
        "public:\n"
        "    void f();\n"
        "\n"
        "private:\n"
        "    int m;\n"
        "};\n"
        "\n";

const QByteArray memberSource =
        memberClass
        + "void S::f()\n"
          "{\n"
          "    @m = 1;\n"
          "    m += 2;@\n"
          "}\n";

// memberSource after the extraction: the class as given, the new member
// function and the call.
QByteArray memberExtracted(const QByteArray &classText, const QByteArray &name)
{
    return classText + "\n"
           "void S::" + name + "()\n"
           "{\n"
           "    m = 1;\n"
           "    m += 2;\n"
           "}\n"
           "\n"
           "void S::f()\n"
           "{\n"
           "    " + name + "();\n"
           "}\n";
}

} // namespace

// Moving selected statements into a new function, on the real code model
// and editors; the name comes from the factory's provider or the dialog.
class tst_ExtractFunction : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void extract_data();
    void extract();
    void notOffered_data();
    void notOffered();
    void notOfferedForTypesTheHeaderLacks_data();
    void notOfferedForTypesTheHeaderLacks();
    void dialogChoosesNameAndAccess();
    void dialogCancelChangesNothing();

private:
    // The offers of a factory with a name provider at the loaded cursor.
    TextEditor::QuickFixOperations providerOffers();

    TestLib::QuickFixTestCase m_case;
};

void tst_ExtractFunction::initTestCase()
{
    QString error;
    QVERIFY2(m_case.setUp(&error), qPrintable(error));
}

void tst_ExtractFunction::cleanupTestCase()
{
    m_case.tearDown();
}

TextEditor::QuickFixOperations tst_ExtractFunction::providerOffers()
{
    ExtractFunction factory([] { return QStringLiteral("extracted"); });
    const CppQuickFixInterface request(m_case.editorWidget(), TextEditor::Explicit);
    TextEditor::QuickFixOperations result;
    factory.match(request, result);
    return result;
}

void tst_ExtractFunction::extract_data()
{
    QTest::addColumn<Files>("files");

    QTest::newRow("member-two-statements") << Files{{
        "main.cpp",
        memberSource,
        memberExtracted("class S\n"
                        "{\n"
                        "public:\n"
                        "    void f();\n"
                        "\n"
                        "    void extracted();\n"
                        "    \n"
                        "private:\n"
                        "    int m;\n"
                        "};\n", "extracted")}};

    // A static member calls a static one: it has no object for another.
    const QByteArray staticClass = QByteArray(memberClass)
            .replace("void f();", "static void f();").replace("int m;", "static int m;");
    QTest::newRow("static-member") << Files{{
        "main.cpp",
        staticClass + "void S::f()\n{\n    @m = 1;\n    m += 2;@\n}\n",
        memberExtracted(QByteArray(staticClass).chopped(1).replace(
                            "static void f();\n\n",
                            "static void f();\n\n    static void extracted();\n    \n"),
                        "extracted")}};

    // A local keeps its own declaration's text; a parameter of the source
    // function goes along too.
    QTest::newRow("parameters-keep-declaration-text") << Files{{
        "main.cpp",
        "void g(int *);\n"
        "void f(int n)\n"
        "{\n"
        "    int* p = &n;\n"
        "    @g(p);\n"
        "    g(p + n);@\n"
        "}\n",
        "void g(int *);\n"
        "void extracted(int n, int* p)\n"
        "{\n"
        "    g(p);\n"
        "    g(p + n);\n"
        "}\n"
        "\n"
        "void f(int n)\n"
        "{\n"
        "    int* p = &n;\n"
        "    extracted(n, p);\n"
        "}\n"}};

    QTest::newRow("return-value") << Files{{
        "main.cpp",
        "int f(int a)\n"
        "{\n"
        "    @int b = a * 2;\n"
        "    ++b;@\n"
        "    return b;\n"
        "}\n",
        "int extracted(int a)\n"
        "{\n"
        "    int b = a * 2;\n"
        "    ++b;\n"
        "\n"
        "    return b;\n"
        "}\n"
        "\n"
        "int f(int a)\n"
        "{\n"
        "    int b = extracted(a);\n"
        "    return b;\n"
        "}\n"}};

    QTest::newRow("return-local-set-after-its-declaration") << Files{{
        "main.cpp",
        "int f(int a)\n"
        "{\n"
        "    @int b;\n"
        "    b = a;@\n"
        "    return b;\n"
        "}\n",
        "int extracted(int a)\n"
        "{\n"
        "    int b;\n"
        "    b = a;\n"
        "\n"
        "    return b;\n"
        "}\n"
        "\n"
        "int f(int a)\n"
        "{\n"
        "    int b = extracted(a);\n"
        "    return b;\n"
        "}\n"}};

    // Declared without a value before the range: a copy would read it.
    QTest::newRow("unset-local-by-reference") << Files{{
        "main.cpp",
        "int g(int);\n"
        "void f(int a)\n"
        "{\n"
        "    int b;\n"
        "    @b = a;\n"
        "    g(b);@\n"
        "}\n",
        "int g(int);\n"
        "void extracted(int a, int &b)\n"
        "{\n"
        "    b = a;\n"
        "    g(b);\n"
        "}\n"
        "\n"
        "void f(int a)\n"
        "{\n"
        "    int b;\n"
        "    extracted(a, b);\n"
        "}\n"}};

    // Changed inside and read after: by value the change would be lost.
    QTest::newRow("used-after-by-reference-const") << Files{{
        "main.cpp",
        "struct S\n"
        "{\n"
        "    int f() const;\n"
        "    int m;\n"
        "};\n"
        "\n"
        "int S::f() const\n"
        "{\n"
        "    int r = 0;\n"
        "    @r += m;@\n"
        "    return r;\n"
        "}\n",
        "struct S\n"
        "{\n"
        "    int f() const;\n"
        "    int m;\n"
        "    \n"
        "public:\n"
        "    void extracted(int &r) const;\n"
        "};\n"
        "\n"
        "void S::extracted(int &r) const\n"
        "{\n"
        "    r += m;\n"
        "}\n"
        "\n"
        "int S::f() const\n"
        "{\n"
        "    int r = 0;\n"
        "    extracted(r);\n"
        "    return r;\n"
        "}\n"}};

    // An array parameter keeps its brackets: "char *argv" would be another
    // type, and a reference to it no pointer at all.
    QTest::newRow("array-parameter-keeps-brackets") << Files{{
        "main.cpp",
        "void g(char **);\n"
        "void f(int argc, char *argv[])\n"
        "{\n"
        "    @g(argv);\n"
        "    --argc;@\n"
        "    g(argv + argc);\n"
        "}\n",
        "void g(char **);\n"
        "void extracted(int &argc, char *argv[])\n"
        "{\n"
        "    g(argv);\n"
        "    --argc;\n"
        "}\n"
        "\n"
        "void f(int argc, char *argv[])\n"
        "{\n"
        "    extracted(argc, argv);\n"
        "    g(argv + argc);\n"
        "}\n"}};

    // A local array goes by reference: as a pointer its size and type
    // would be lost.
    QTest::newRow("local-array-by-reference") << Files{{
        "main.cpp",
        "template <typename T> int size(const T &) { return sizeof(T); }\n"
        "int f()\n"
        "{\n"
        "    char buffer[8];\n"
        "    int n = 0;\n"
        "    @buffer[0] = 'a';\n"
        "    n += size(buffer);@\n"
        "    return n;\n"
        "}\n",
        "template <typename T> int size(const T &) { return sizeof(T); }\n"
        "void extracted(char (&buffer)[8], int &n)\n"
        "{\n"
        "    buffer[0] = 'a';\n"
        "    n += size(buffer);\n"
        "}\n"
        "\n"
        "int f()\n"
        "{\n"
        "    char buffer[8];\n"
        "    int n = 0;\n"
        "    extracted(buffer, n);\n"
        "    return n;\n"
        "}\n"}};

    // An in-class member keeps its head: the new one goes before it.
    QTest::newRow("in-class-override-member") << Files{{
        "main.cpp",
        "struct Base\n{\n    virtual int run(int a) = 0;\n};\n"
        "struct S : Base\n"
        "{\n"
        "    int run(int a) override {\n"
        "        @int b = a;\n"
        "        ++b;@\n"
        "        return b;\n"
        "    }\n"
        "};\n",
        "struct Base\n{\n    virtual int run(int a) = 0;\n};\n"
        "struct S : Base\n"
        "{\n"
        "    int extracted(int a)\n"
        "    {\n"
        "        int b = a;\n"
        "        ++b;\n"
        "\n"
        "        return b;\n"
        "    }\n"
        "    \n"
        "    int run(int a) override {\n"
        "        int b = extracted(a);\n"
        "        return b;\n"
        "    }\n"
        "};\n"}};

    // An annotation macro that expands to nothing stays with its head.
    QTest::newRow("in-class-member-with-annotation-macro") << Files{{
        "main.cpp",
        "#define LOCKS_EXCLUDED(x)\n"
        "struct Base\n{\n    virtual int run(int a) = 0;\n};\n"
        "struct S : Base\n"
        "{\n"
        "    int run(int a) override\n"
        "        LOCKS_EXCLUDED(mutex) {\n"
        "        @int b = a;\n"
        "        ++b;@\n"
        "        return b;\n"
        "    }\n"
        "};\n",
        "#define LOCKS_EXCLUDED(x)\n"
        "struct Base\n{\n    virtual int run(int a) = 0;\n};\n"
        "struct S : Base\n"
        "{\n"
        "    int extracted(int a)\n"
        "    {\n"
        "        int b = a;\n"
        "        ++b;\n"
        "\n"
        "        return b;\n"
        "    }\n"
        "    \n"
        "    int run(int a) override\n"
        "        LOCKS_EXCLUDED(mutex) {\n"
        "        int b = extracted(a);\n"
        "        return b;\n"
        "    }\n"
        "};\n"}};

    // A class that may be copied is returned by value.
    QTest::newRow("return-copyable-object") << Files{{
        "main.cpp",
        "struct Box { int v = 0; };\n"
        "int f()\n"
        "{\n"
        "    @Box b;\n"
        "    b.v = 1;@\n"
        "    return b.v;\n"
        "}\n",
        "struct Box { int v = 0; };\n"
        "Box extracted()\n"
        "{\n"
        "    Box b;\n"
        "    b.v = 1;\n"
        "\n"
        "    return b;\n"
        "}\n"
        "\n"
        "int f()\n"
        "{\n"
        "    Box b = extracted();\n"
        "    return b.v;\n"
        "}\n"}};

    // Taking the statement after the block too would cut the block open.
    QTest::newRow("selection-leaving-a-block") << Files{{
        "main.cpp",
        "void g();\n"
        "void f(int a)\n"
        "{\n"
        "    if (a) {\n"
        "        @g();\n"
        "    }\n"
        "    g();@\n"
        "}\n",
        "void g();\n"
        "void extracted()\n"
        "{\n"
        "    g();\n"
        "}\n"
        "\n"
        "void f(int a)\n"
        "{\n"
        "    if (a) {\n"
        "        extracted();\n"
        "    }\n"
        "    g();\n"
        "}\n"}};
}

void tst_ExtractFunction::extract()
{
    QFETCH(Files, files);

    QString error;
    QVERIFY2(m_case.load(files, &error), qPrintable(error));
    // The registered factory offers it as well; asking it first also drops
    // earlier cases' files from the snapshot.
    QVERIFY2(m_case.offers().contains(extractOffer), qPrintable(m_case.offers().join(", ")));
    const TextEditor::QuickFixOperations operations = providerOffers();
    QCOMPARE(operations.size(), 1);
    QCOMPARE(operations.first()->description(), extractOffer);
    operations.first()->perform();
    QVERIFY2(m_case.matchesExpected(&error), qPrintable(error));
}

void tst_ExtractFunction::notOffered_data()
{
    QTest::addColumn<QByteArray>("source");

    QTest::newRow("no-selection") << QByteArray("void g();\nvoid f()\n{\n    @g();\n}\n");
    QTest::newRow("part-of-a-statement")
            << QByteArray("int f(int a)\n{\n    int b = @a + 1@;\n    return b;\n}\n");
    QTest::newRow("return-inside")
            << QByteArray("int f(int a)\n{\n    @++a;\n    return a;@\n}\n");
    QTest::newRow("two-outputs")
            << QByteArray("int f()\n{\n    @int a = 1;\n    int b = 2;@\n    return a + b;\n}\n");
    QTest::newRow("function-template")
            << QByteArray("template <typename T>\nvoid f(T t)\n{\n    @++t;\n    --t;@\n}\n");
    // Returning the object would copy it: the class, a base or a member
    // forbids that, or the class is out of sight.
    const QByteArray returnsObject = "int f()\n{\n    @T t;\n    t.v = 1;@\n    return t.v;\n}\n";
    QTest::newRow("return-non-copyable-object")
            << ("struct T\n{\n    T() = default;\n    T(const T &) = delete;\n    int v = 0;\n};\n"
                + returnsObject);
    QTest::newRow("return-object-of-non-copyable-base")
            << ("struct B\n{\n    B() = default;\n    B(const B &) = delete;\n};\n"
                "struct T : B { int v = 0; };\n" + returnsObject);
    QTest::newRow("return-object-with-non-copyable-member")
            << ("struct M\n{\n    M() = default;\n    M(const M &) = delete;\n};\n"
                "struct T { M m; int v = 0; };\n" + returnsObject);
    QTest::newRow("return-object-of-unknown-class") << returnsObject;
    // Storage classes and constexpr make no parameter.
    QTest::newRow("static-local-as-parameter")
            << QByteArray("int f(int n)\n{\n    static int calls = 0;\n    @calls += n;@\n"
                          "    return calls;\n}\n");
    // A value the range declares without setting it would be returned
    // indeterminate.
    QTest::newRow("return-unset-local")
            << QByteArray("int f(int n)\n{\n    @int m;@\n    m = n;\n    return m;\n}\n");
    QTest::newRow("return-local-set-only-in-a-branch")
            << QByteArray("int f(int n)\n{\n    @int m;\n    if (n)\n        m = n;@\n"
                          "    return m;\n}\n");
    QTest::newRow("constexpr-local-as-parameter")
            << QByteArray("int f(int n)\n{\n    constexpr int limit = 4;\n    @n += limit;@\n"
                          "    return n;\n}\n");
    // A function put before the body cannot see the types it declares.
    QTest::newRow("local-struct")
            << QByteArray("int f(int n)\n{\n    struct P { int a; };\n    P p{n};\n"
                          "    @p.a += n;@\n    return p.a;\n}\n");
    QTest::newRow("local-alias")
            << QByteArray("int g(int);\nint f(int n)\n{\n    using V = long;\n"
                          "    @V v = n;@\n    return g(int(v));\n}\n");
    // The inner block's declaration of the name is not the one used.
    QTest::newRow("shadowed-name")
            << QByteArray("void g(int);\nvoid f(int n)\n{\n    int value = n;\n    {\n"
                          "        const char *value = \"x\";\n        g(*value);\n    }\n"
                          "    @g(value);@\n}\n");
    // Two objects of one name would make two parameters of that name.
    QTest::newRow("shadowing-name-of-same-type")
            << QByteArray("void g(int);\nvoid f(int n, int *q)\n{\n    @{\n"
                          "        if (int n = *q)\n            g(n);\n        g(n);\n    }@\n}\n");
    // An assertion macro's arguments and the statement end after its use
    // belong to its expansion; unexpanded (its definition out of sight, as
    // in a precompiled header) the use is a broken statement whose ";"s
    // are no statements of their own.
    const QByteArray assertion = "#define ASSERT(cond, action) "
                                 "if (cond) {} else { action; } do {} while (0)\n"
                                 "void g();\n";
    QTest::newRow("assert-argument-statement")
            << (assertion + "void f(int *p)\n{\n    ASSERT(p, @;@);\n    g();\n}\n");
    QTest::newRow("assert-argument-call")
            << (assertion + "void f(int *p)\n{\n    ASSERT(p, @g()@);\n    g();\n}\n");
    QTest::newRow("assert-use-end")
            << (assertion + "void f(int *p)\n{\n    ASSERT(p, ;)@;@\n    g();\n}\n");
    QTest::newRow("assert-use-end-and-next")
            << (assertion + "void f(int *p)\n{\n    ASSERT(p, ;)@;\n    g();@\n}\n");
    QTest::newRow("unexpanded-assert-use-end")
            << QByteArray("void g();\nvoid f(int *p)\n{\n    ASSERT(p, ;)@;@\n    g();\n}\n");
    QTest::newRow("unexpanded-assert-use-end-and-next")
            << QByteArray("void g();\nvoid f(int *p)\n{\n    ASSERT(p, ;)@;\n    g();@\n}\n");
    QTest::newRow("unexpanded-assert-return-end")
            << QByteArray("void g();\nvoid f(int *p)\n{\n    ASSERT(p, return)@;@\n    g();\n}\n");
    // A function a macro makes (a test fixture's body) takes no function
    // beside it that would see the macro's class.
    const QByteArray fixtureMacro =
            "#define TEST_F(fixture, name) \\\n"
            "    class fixture##_##name : public fixture { void body() override; }; \\\n"
            "    void fixture##_##name::body()\n"
            "struct Fixture\n{\n    virtual ~Fixture() = default;\n"
            "    virtual void body() = 0;\n    int member = 0;\n};\n";
    QTest::newRow("macro-made-function")
            << (fixtureMacro + "TEST_F(Fixture, Works)\n{\n    @member = 1;\n    member += 2;@\n}\n");
    // An annotation after "override" whose macro is out of sight reads as the
    // head of a function of its own name, also where the file's errors are
    // too many to be listed.
    const QByteArray annotated =
            "struct Base\n{\n    virtual void run(int a) = 0;\n};\n"
            "struct S : Base\n{\n    void run(int a) override\n"
            "        LOCKS_EXCLUDED(mutex) {\n        int b = a;\n"
            "        @++b;\n        b += a;@\n    }\n};\n";
    QTest::newRow("annotation-after-override") << annotated;
    const QByteArray manyErrors
            = QByteArray("struct Broken\n{\n").append(QByteArray("    ) ;\n").repeated(12)) + "};\n";
    QTest::newRow("annotation-after-override-past-listed-errors") << (manyErrors + annotated);
    // A name the range declares for the statements after it.
    QTest::newRow("using-declaration-used-after")
            << QByteArray("namespace n { void swap(int &, int &); }\nvoid f(int &a, int &b)\n{\n"
                          "    int c = 0;\n    @using n::swap;@\n    swap(a, b);\n    c = a;\n}\n");
    QTest::newRow("type-alias-used-after")
            << QByteArray("int f(int n)\n{\n    int m = n;\n    @using V = long;@\n"
                          "    V v = m;\n    return int(v);\n}\n");
    // The class found for a member of an explicit specialization is the
    // template's: the declaration would go there.
    QTest::newRow("member-of-explicit-specialization")
            << QByteArray("template <typename T>\nstruct A\n{\n    void f();\n};\n"
                          "template <>\nstruct A<int>\n{\n    void g();\n    int v = 0;\n};\n"
                          "void A<int>::g()\n{\n    @v = 1;\n    v += 2;@\n}\n");
    // A reference to an array of unknown bound takes no array in C++17.
    QTest::newRow("local-array-of-deduced-bound")
            << QByteArray("int g(const char *);\nint f()\n{\n"
                          "    const char *names[] = {\"a\", \"b\"};\n    int n = 0;\n"
                          "    @n += g(names[0]);\n    n += g(names[1]);@\n    return n;\n}\n");
    // decltype of a name passed by reference names the reference.
    QTest::newRow("decltype-of-reference-parameter")
            << QByteArray("struct P { int a; };\n"
                          "template <typename T> struct Size;\n"
                          "template <> struct Size<P> { static const int value = 1; };\n"
                          "int f()\n{\n    P p{1};\n    int n = 0;\n"
                          "    @n += Size<decltype(p)>::value;\n    n += p.a;@\n    return n;\n}\n");
    // Locals declared where no declaration statement stands: the new function
    // would have no declaration to take for them.
    QTest::newRow("range-for-variable-used-before-and-inside")
            << QByteArray("int f(int (&v)[3])\n{\n    int n = 0;\n    for (int x : v) {\n"
                          "        n += x;\n        @n += x;\n        n *= x;@\n    }\n"
                          "    return n;\n}\n");
    QTest::newRow("condition-variable-used-before-and-inside")
            << QByteArray("int g();\nint f()\n{\n    int n = 0;\n    if (int x = g()) {\n"
                          "        n += x;\n        @n += x;\n        n *= x;@\n    }\n"
                          "    return n;\n}\n");
    QTest::newRow("catch-parameter-used-before-and-inside")
            << QByteArray("void g();\nint f()\n{\n    int n = 0;\n    try {\n        g();\n"
                          "    } catch (int x) {\n        n += x;\n        @n += x;\n"
                          "        n *= x;@\n    }\n    return n;\n}\n");
    QTest::newRow("member-under-template-head")
            << QByteArray("template <typename T>\nstruct A\n{\n    void f();\n};\n"
                          "template <typename T>\nvoid A<T>::f()\n{\n    @int a = 1;\n    ++a;@\n}\n");
}

void tst_ExtractFunction::notOffered()
{
    QFETCH(QByteArray, source);

    QString error;
    TestLib::MessageLog log;
    QVERIFY2(m_case.load({{"main.cpp", source, QByteArray()}}, &error), qPrintable(error));
    QVERIFY2(!m_case.offers().contains(extractOffer), qPrintable(m_case.offers().join(", ")));
    QVERIFY(providerOffers().isEmpty());
    QCOMPARE(log.softAssertions(), QStringList());
}

// The new member's declaration goes into the class's header, which does not
// know a type only the source file declares.
void tst_ExtractFunction::notOfferedForTypesTheHeaderLacks_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("header");

    QTest::newRow("declared-in-source")
            << QByteArray("#include \"s.h\"\n"
                          "struct Item { int v = 0; };\n"
                          "void S::f()\n{\n    Item item;\n    @item.v = 1;\n    item.v += 2;@\n}\n")
            << QByteArray("struct S\n{\n    void f();\n};\n");
    QTest::newRow("nested-below-the-public-members")
            << QByteArray("#include \"s.h\"\n"
                          "void S::f()\n{\n    Item item;\n    @item.v = 1;\n    item.v += 2;@\n}\n")
            << QByteArray("class S\n{\npublic:\n    void f();\n\nprivate:\n"
                          "    struct Item { int v = 0; };\n};\n");
    QTest::newRow("declared-below-the-class")
            << QByteArray("#include \"s.h\"\n"
                          "void S::f()\n{\n    Item item;\n    @item.v = 1;\n    item.v += 2;@\n}\n")
            << QByteArray("struct S\n{\n    void f();\n};\n\nstruct Item { int v = 0; };\n");
}

void tst_ExtractFunction::notOfferedForTypesTheHeaderLacks()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, header);

    const Files files{{"s.cpp", source, QByteArray()}, {"s.h", header, QByteArray(), false}};
    QString error;
    QVERIFY2(m_case.load(files, &error), qPrintable(error));
    QVERIFY2(!m_case.offers().contains(extractOffer), qPrintable(m_case.offers().join(", ")));
    QVERIFY(providerOffers().isEmpty());
}

// The registered factory asks; OK waits for a valid name.
void tst_ExtractFunction::dialogChoosesNameAndAccess()
{
    QString error;
    const QByteArray expected = memberExtracted(
                QByteArray(memberClass).replace("    int m;\n", "    int m;\n    void setUp();\n")
                    .chopped(1),
                "setUp");
    QVERIFY2(m_case.load({{"main.cpp", memberSource, expected}}, &error), qPrintable(error));

    QString title;
    QStringList accessTexts;
    QList<bool> okStates;
    bool answered = false;
    TestLib::onNextModalDialog([&](QDialog *dialog) {
        answered = true;
        title = dialog->windowTitle();
        auto nameEdit = dialog->findChild<Utils::FancyLineEdit *>();
        auto access = dialog->findChild<QComboBox *>();
        auto buttons = dialog->findChild<QDialogButtonBox *>();
        QPushButton *ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
        if (!nameEdit || !access || !ok) {
            dialog->reject();
            return;
        }
        for (int i = 0; i < access->count(); ++i)
            accessTexts << access->itemText(i);
        okStates << ok->isEnabled();
        nameEdit->setText("1x");
        okStates << ok->isEnabled();
        nameEdit->setText("setUp");
        okStates << ok->isEnabled();
        access->setCurrentText("private");
        ok->click();
    }, 30000);
    QVERIFY2(m_case.perform(extractOffer, &error), qPrintable(error));

    QVERIFY(answered);
    QCOMPARE(title, QString("Extract Function Refactoring"));
    QCOMPARE(accessTexts, QStringList({"public", "public slots", "protected", "protected slots",
                                       "private", "private slots"}));
    QCOMPARE(okStates, QList<bool>({false, false, true}));
    QVERIFY2(m_case.matchesExpected(&error), qPrintable(error));
}

void tst_ExtractFunction::dialogCancelChangesNothing()
{
    QString error;
    QVERIFY2(m_case.load({{"main.cpp", memberSource, QByteArray()}}, &error), qPrintable(error));
    const QSharedPointer<TestLib::ModalBoxSeen> seen
            = TestLib::pressOnNextModalBox({"Cancel"}, 30000);
    QVERIFY2(m_case.perform(extractOffer, &error), qPrintable(error));
    QVERIFY(seen->shown);
    QVERIFY(seen->missingButton.isEmpty());
    QVERIFY2(m_case.matchesExpected(&error), qPrintable(error));
}

QTEST_MAIN(tst_ExtractFunction)

#include "tst_extractfunction.moc"

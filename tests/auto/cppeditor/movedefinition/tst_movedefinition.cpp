/*
 * Checks which moves of a function definition are offered at a cursor position, what text a chosen
 * move leaves in the files involved, and that a refused write changes nothing. Each test slot has
 * a companion whose name ends in _data and which builds a table of small C++ sources; Qt Test runs
 * the slot once per row. The slot hands the row's files to one shared fixture, which loads them
 * and lists or performs the offers. An @ in the first file of a row marks the cursor and is not
 * part of the source under test.
 */
#include <testlib/quickfixtestcase.h>
#include <testlib/unwritablefile.h>

#include <core/editormanager/documentmodel.h>
#include <texteditor/textdocument.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>
#include <QtTest>

using TestLib::QuickFixTestFile;
using File = QuickFixTestFile;
using Files = QList<QuickFixTestFile>;

// Needed for the Files columns: QFETCH and addColumn work on registered meta types. Declaring the
// element type is enough, as Qt then handles a QList of it by itself. The macro specializes a Qt
// template, so it must stay outside any namespace and ahead of the first use of the column type.
Q_DECLARE_METATYPE(QuickFixTestFile)

namespace {

// Only what these factories offer; other fixes may apply at the same place.
QStringList ownOffers(const QStringList &offers)
{
    // The order of the input is kept, so a comparison with the result checks the order of the
    // offers as well as their texts.
    QStringList own;
    for (const QString &offer : offers) {
        // Only the beginning is compared, because the end varies with the target: "Move Definition
        // to a.cpp", "Move Definition to Class" and "Move Definition Outside Class" all pass the
        // first test.
        if (offer.startsWith(QLatin1String("Move Definition"))
                || offer.startsWith(QLatin1String("Move All Function Definitions"))) {
            own << offer;
        }
    }
    return own;
}

} // namespace

// Moving function definitions out of a class, to the implementation file and
// back to their declarations, on the real code model with files on disk.
class tst_MoveDefinition : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first row. When a check fails in here, Qt Test does not run the test
    // functions at all, so a fixture that could not be set up is reported once and not by every
    // row.
    void initTestCase();
    void cleanupTestCase();

    void offers_data();
    void offers();
    void perform_data();
    void perform();
    void failedTargetLeavesBothFiles_data();
    void failedTargetLeavesBothFiles();

private:
    // One fixture serves all rows. It is set up a single time, and every row then gives it a new
    // set of files, so a row must not count on anything an earlier one left behind.
    TestLib::QuickFixTestCase m_case;
};

void tst_MoveDefinition::initTestCase()
{
    QString error;
    QVERIFY2(m_case.setUp(&error), qPrintable(error));
}

void tst_MoveDefinition::cleanupTestCase()
{
    m_case.tearDown();
}

void tst_MoveDefinition::offers_data()
{
    // A File with two arguments has a name and a source but no expected text, which is all that a
    // test of the offers needs. The file with the @ comes first in every row.
    QTest::addColumn<Files>("files");
    QTest::addColumn<QStringList>("expected");

    // This one include is what pairs a.cpp with a.h. The rows that replace it by "int x;" have the
    // same file names but lose the offer that leads to a.cpp.
    const QByteArray source = "#include \"a.h\"\n";
    // Both targets are open here, and the implementation file is expected first.
    QTest::newRow("member in a header with its source")
            << Files{File{"a.h", "class A\n{\n    void @f() {}\n};\n"}, File{"a.cpp", source}}
            << QStringList{"Move Definition to a.cpp", "Move Definition Outside Class"};
    // The class already lies in a source file, so behind the class is the one place left.
    QTest::newRow("member in a source")
            << Files{File{"a.cpp", "class A\n{\n    void @f() {}\n};\n"}}
            << QStringList{"Move Definition Outside Class"};
    QTest::newRow("header without source")
            << Files{File{"b.h", "class B\n{\n    void @f() {}\n};\n"}}
            << QStringList{"Move Definition Outside Class"};
    // A source that does not include its header would not see the class.
    QTest::newRow("member in a header its source does not include")
            << Files{File{"a.h", "class A\n{\n    void @f() {}\n};\n"}, File{"a.cpp", "int x;\n"}}
            << QStringList{"Move Definition Outside Class"};
    QTest::newRow("class name, header its source does not include")
            << Files{File{"a.h", "class @A\n{\n    void f() {}\n};\n"}, File{"a.cpp", "int x;\n"}}
            << QStringList{"Move All Function Definitions Outside Class"};
    // Going back into the class needs no source file: class and definition are in the same header,
    // so this offer does not depend on the missing include.
    QTest::newRow("outside member in a header its source does not include")
            << Files{File{"a.h", "class A\n{\n    void f();\n};\n\nvoid A::@f() {}\n"},
                     File{"a.cpp", "int x;\n"}}
            << QStringList{"Move Definition to Class"};
    // The cursor has to be on the head of the function. Inside the braces, here on the returned 1,
    // nothing is offered, although the function itself could be moved.
    QTest::newRow("cursor in the body")
            << Files{File{"a.cpp", "class A\n{\n    int f() { return @1; }\n};\n"}}
            << QStringList();
    // The blank between the closing parenthesis and the brace counts neither as head nor as name,
    // so even this near miss gives an empty list.
    QTest::newRow("cursor between head and body")
            << Files{File{"a.cpp", "class A\n{\n    int f() @ { return 1; }\n};\n"}}
            << QStringList();
    // Without a body there is nothing to move.
    QTest::newRow("declaration only")
            << Files{File{"a.cpp", "class A\n{\n    void @f();\n};\n"}}
            << QStringList();
    // A definition that already stands outside its class has two ways to go: on to the source, or
    // back to the declaration in the class.
    QTest::newRow("outside member in a header with its source")
            << Files{File{"a.h", "class A\n{\n    void f();\n};\n\nvoid A::@f() {}\n"},
                     File{"a.cpp", source}}
            << QStringList{"Move Definition to a.cpp", "Move Definition to Class"};
    // A free function has no class to be moved out of or into, which leaves the source as its only
    // target.
    QTest::newRow("free function in a header")
            << Files{File{"a.h", "void @f() {}\n"}, File{"a.cpp", source}}
            << QStringList{"Move Definition to a.cpp"};
    QTest::newRow("free function in a namespace")
            << Files{File{"a.h", "namespace N {\nvoid @f() {}\n}\n"}, File{"a.cpp", source}}
            << QStringList{"Move Definition to a.cpp"};

    // On the name of the class the offers speak of all definitions. One member with a body, f, is
    // enough for them; g, which is only declared, does not get in the way.
    QTest::newRow("class name, header with source")
            << Files{File{"a.h", "class @A\n{\n    void f() {}\n    void g();\n};\n"},
                     File{"a.cpp", source}}
            << QStringList{"Move All Function Definitions to a.cpp",
                           "Move All Function Definitions Outside Class"};
    // Moved out, a template's member would need its heads written again.
    QTest::newRow("member of a class template")
            << Files{File{"a.h", "template<class T>\nclass A\n{\n    void @f() {}\n};\n"},
                     File{"a.cpp", source}}
            << QStringList();
    QTest::newRow("class template name")
            << Files{File{"a.h", "template<class T>\nclass @A\n{\n    void f() {}\n};\n"},
                     File{"a.cpp", source}}
            << QStringList();
    QTest::newRow("template member back to its class")
            << Files{File{"a.h", "template<class T>\nclass A\n{\n    void f();\n};\n\n"
                                 "template<class T>\nvoid A<T>::@f() {}\n"}}
            << QStringList();
    // In C++ a declaration that ends in "= 0" cannot carry a body as well, so the class has no
    // place for this definition even though names and arguments match.
    QTest::newRow("back to a pure declaration")
            << Files{File{"a.cpp", "class A\n{\n    virtual void f() = 0;\n};\n\nvoid A::@f() {}\n"}}
            << QStringList();
    // The counterpart to the class rows above: a function without a body and a data member give
    // the class nothing to move.
    QTest::newRow("class name, declarations only")
            << Files{File{"a.h", "class @A\n{\n    void f();\n    int m;\n};\n"},
                     File{"a.cpp", source}}
            << QStringList();

    // The file with the cursor is now a.cpp, and the target is named by its file. "to Class" is
    // the wording for a class in the same file.
    QTest::newRow("to the class in another file")
            << Files{File{"a.cpp", "#include \"a.h\"\n\nvoid A::@f() {}\n"},
                     File{"a.h", "class A\n{\n    void f();\n};\n"}}
            << QStringList{"Move Definition to a.h"};
    // The name alone does not make a declaration the target: f() and f(int) are different
    // functions, so the definition of f() finds no place in this class.
    QTest::newRow("class declares other arguments")
            << Files{File{"a.cpp", "#include \"a.h\"\n\nvoid A::@f() {}\n"},
                     File{"a.h", "class A\n{\n    void f(int);\n};\n"}}
            << QStringList();
    QTest::newRow("free function declared in the paired header")
            << Files{File{"a.cpp", "#include \"a.h\"\n\nint @f(int x) { return x; }\n"},
                     File{"a.h", "int f(int x);\n"}}
            << QStringList{"Move Definition to a.h"};
    // Moved to its declaration, a body must find there what it used.
    const QByteArray headerA = "class A\n{\n    int f();\n};\n";
    // a.cpp sees B in full through b.h, but a.h has only "class B;". Moved there, b->g() would
    // reach into an incomplete type and no longer compile.
    QTest::newRow("body needs a class the header only declares")
            << Files{File{"a.cpp", "#include \"a.h\"\n#include \"b.h\"\n\n"
                                   "int A::@f() { return b->g(); }\n"},
                     File{"a.h", "class B;\nclass A\n{\n    B *b;\n    int f();\n};\n"},
                     File{"b.h", "class B\n{\npublic:\n    int g();\n};\n"}}
            << QStringList();
    // Same trap with equal names: the g after the arrow is B's, not the A::g being moved. Taking
    // it for the function's own name would wrongly let the move through.
    QTest::newRow("body needs a member of the function's name of a class the header only declares")
            << Files{File{"a.cpp", "#include \"a.h\"\n#include \"b.h\"\n\n"
                                   "int A::@g() { return b->g(); }\n"},
                     File{"a.h", "class B;\nclass A\n{\n    B *b;\n    int g();\n};\n"},
                     File{"b.h", "class B\n{\npublic:\n    int g();\n};\n"}}
            << QStringList();
    // Here the parameter g hides nothing after the arrow: b->g() still names the member of B,
    // while the second g is the parameter. The two must be told apart to see that the body needs
    // the full B.
    QTest::newRow("body needs a member named as a parameter of a class the header only declares")
            << Files{File{"a.cpp", "#include \"a.h\"\n#include \"b.h\"\n\n"
                                   "int A::@f(int g) { return b->g() + g; }\n"},
                     File{"a.h", "class B;\nclass A\n{\n    B *b;\n    int f(int g);\n};\n"},
                     File{"b.h", "class B\n{\npublic:\n    int g();\n};\n"}}
            << QStringList();
    // The opposite case to the rows before it: next points to A itself, and a class counts as
    // complete inside the bodies of its own members, so next->g() works in the header too.
    QTest::newRow("body calls its own name on an object of its class")
            << Files{File{"a.cpp", "#include \"a.h\"\n\nint A::@g() { return next->g(); }\n"},
                     File{"a.h", "class A\n{\n    A *next;\n    int g();\n};\n"}}
            << QStringList{"Move Definition to a.h"};
    // A mere declaration may take an incomplete type by value, a definition may not. The
    // empty-handed body does not matter; the parameter B alone rules the move out.
    QTest::newRow("parameter of a class the header only declares")
            << Files{File{"a.cpp", "#include \"a.h\"\n#include \"b.h\"\n\n"
                                   "int A::@f(B b) { return 0; }\n"},
                     File{"a.h", "class B;\nclass A\n{\n    int f(B b);\n};\n"},
                     File{"b.h", "class B\n{\n};\n"}}
            << QStringList();
    // Same body as in the refused row, but a.h includes b.h itself, so the full B is known at the
    // declaration.
    QTest::newRow("body uses what the header includes")
            << Files{File{"a.cpp", "#include \"a.h\"\n\nint A::@f() { return b->g(); }\n"},
                     File{"a.h", "#include \"b.h\"\nclass A\n{\n    B *b;\n    int f();\n};\n"},
                     File{"b.h", "class B\n{\npublic:\n    int g();\n};\n"}}
            << QStringList{"Move Definition to a.h"};
    // helper is written in a.cpp behind the include, so at the place of the declaration in a.h it
    // does not exist yet.
    QTest::newRow("static function of the source")
            << Files{File{"a.cpp", "#include \"a.h\"\n\nstatic int helper() { return 1; }\n\n"
                                   "int A::@f() { return helper(); }\n"},
                     File{"a.h", headerA}}
            << QStringList();
    // As with the static function: limit belongs to a.cpp alone, and the header cannot name it.
    QTest::newRow("anonymous namespace of the source")
            << Files{File{"a.cpp", "#include \"a.h\"\n\nnamespace {\nconst int limit = 3;\n}\n\n"
                                   "int A::@f() { return limit; }\n"},
                     File{"a.h", headerA}}
            << QStringList();
    // A macro is known only from its #define onwards, and this one follows the include. In a.h the
    // text TWICE(1) would be read as a call to an unknown function.
    QTest::newRow("macro of the source")
            << Files{File{"a.cpp", "#include \"a.h\"\n\n#define TWICE(x) (2 * (x))\n\n"
                                   "int A::@f() { return TWICE(1); }\n"},
                     File{"a.h", headerA}}
            << QStringList();
    // N::g is declared in the header, ahead of the class, yet the body calls it as plain g. That
    // works only after the using-directive in a.cpp, so knowing the function is not enough; the
    // name has to be found as it is written.
    QTest::newRow("using-directive of the source")
            << Files{File{"a.cpp", "#include \"a.h\"\n\nusing namespace N;\n\n"
                                   "int A::@f() { return g(); }\n"},
                     File{"a.h", "namespace N {\nint g();\n}\n" + headerA}}
            << QStringList();
    // Same as the row before, with the single name brought in by a using-declaration in place of
    // the whole namespace.
    QTest::newRow("using-declaration of the source")
            << Files{File{"a.cpp", "#include \"a.h\"\n\nusing N::g;\n\n"
                                   "int A::@f() { return g(); }\n"},
                     File{"a.h", "namespace N {\nint g();\n}\n" + headerA}}
            << QStringList();
    // A move back keeps the head that stands in the class, and this one reads f(int). The x in the
    // body would then refer to nothing.
    QTest::newRow("parameter named only in the definition")
            << Files{File{"a.cpp", "#include \"a.h\"\n\nint A::@f(int x) { return x; }\n"},
                     File{"a.h", "class A\n{\n    int f(int);\n};\n"}}
            << QStringList();
    // The same rule inside one file: B is defined between the class and the definition, so a body
    // inside A would come before the type it creates.
    QTest::newRow("class defined after the declaring class")
            << Files{File{"a.cpp", "class A\n{\n    int f();\n};\n\nstruct B { int v; };\n\n"
                                   "int A::@f() { B b{1}; return b.v; }\n"}}
            << QStringList();
    // A specialization written after the class would come after the use
    // that instantiated its template, here through a default argument.
    const QByteArray specializedAfter =
            "template<class T> struct TypeId { enum { known = 0 }; };\n"
            "template<class T, int K = TypeId<T>::known> int registerType() { return K; }\n"
            "namespace N {\nclass A\n{\npublic:\n    using Ptr = A *;\n    A();\n};\n}\n"
            "template<> struct TypeId<N::A::Ptr> { enum { known = 1 }; };\n";
    // A::Ptr is N::A *, and registerType looks up TypeId of it for its default argument. Behind
    // the class the specialization applies and K is 1. Inside the class only the general template
    // is known yet, which would give 0 and be instantiated before the specialization that follows.
    QTest::newRow("specialization for a type the body uses, after the class")
            << Files{File{"a.cpp", "#include \"a.h\"\n\nnamespace N {\n\n"
                                   "@A::A() { registerType<A::Ptr>(); }\n\n}\n"},
                     File{"a.h", specializedAfter}}
            << QStringList();
    // registerType<int> asks for TypeId<int>, which the specialization does not touch: K is 0 in
    // either place, so its position is no obstacle.
    QTest::newRow("specialization for another type, after the class")
            << Files{File{"a.cpp", "#include \"a.h\"\n\nnamespace N {\n\n"
                                   "@A::A() { registerType<int>(); }\n\n}\n"},
                     File{"a.h", specializedAfter}}
            << QStringList{"Move Definition to a.h"};
    // The member m is declared after f, but a body in a class sees all members, and x and y travel
    // with the function. Nothing from outside is needed.
    QTest::newRow("members and locals only")
            << Files{File{"a.cpp", "class A\n{\n    int f(int x);\n    int m;\n};\n\n"
                                   "int A::@f(int x) { int y = x; return m + y; }\n"}}
            << QStringList{"Move Definition to Class"};
    // Compare "friend is no member" in perform_data, where the same kind of friend in a class
    // outside any namespace does get moved.
    QTest::newRow("friend of a class in a namespace")
            << Files{File{"a.cpp", "namespace N {\nstruct A\n{\n    friend void @g(A &) { }\n};\n}\n"}}
            << QStringList();
    // The friend is the only body in the class, so the offer for all definitions has nothing to
    // work on either.
    QTest::newRow("class name, only a friend of a class in a namespace")
            << Files{File{"a.cpp", "namespace N {\nstruct @A\n{\n    friend void g(A &) { }\n};\n}\n"}}
            << QStringList();
    // Definition and declaration share the header and no source is there. The earlier declaration
    // in the same file does not count as a target.
    QTest::newRow("free function in a header, declared before")
            << Files{File{"a.h", "int f(int x);\n\nint @f(int x) { return x; }\n"}}
            << QStringList();
}

void tst_MoveDefinition::offers()
{
    QFETCH(Files, files);
    QFETCH(QStringList, expected);

    QString error;
    // The files must be loaded before the offers are asked for, as the offers depend on the cursor
    // position and on the code around it.
    QVERIFY2(m_case.load(files, &error), qPrintable(error));
    QCOMPARE(ownOffers(m_case.offers()), expected);
}

void tst_MoveDefinition::perform_data()
{
    // The third argument of a File is the text expected after the move, given in full, so blank
    // lines and indentation are checked too. It has no @, as the mark never reaches the document.
    QTest::addColumn<Files>("files");
    QTest::addColumn<QString>("offer");

    // The head is split between the two places: virtual may be written only in the class, const
    // belongs to the type of the function and is needed in both.
    QTest::newRow("virtual const outside the class in a source")
            << Files{File{"a.cpp", "class A\n{\npublic:\n    virtual int @f() const { return 1; }\n};\n",
                          "class A\n{\npublic:\n    virtual int f() const;\n};\n\n"
                          "int A::f() const { return 1; }\n"}}
            << "Move Definition Outside Class";
    // Several sources may include the header, and without inline each of them would define A::f,
    // which the linker rejects. The body is also shifted left by one level, since it no longer
    // stands inside the class.
    QTest::newRow("outside the class in a header gets inline")
            << Files{File{"b.h", "class A\n{\npublic:\n    int @f() const\n    {\n        return 1;\n    }\n};\n",
                          "class A\n{\npublic:\n    int f() const;\n};\n\n"
                          "inline int A::f() const\n{\n    return 1;\n}\n"}}
            << "Move Definition Outside Class";
    // Declared inline in the class, a virtual function does not become the
    // class's key function, which would move its virtual table.
    QTest::newRow("virtual outside the class in a header")
            << Files{File{"b.h", "class A\n{\npublic:\n    virtual int @f() const\n    {\n        return 1;\n    }\n};\n",
                          "class A\n{\npublic:\n    inline virtual int f() const;\n};\n\n"
                          "int A::f() const\n{\n    return 1;\n}\n"}}
            << "Move Definition Outside Class";
    // override, like virtual, is allowed only in the class and is dropped outside. What marks the
    // function as virtual here is the override, and it again puts inline on the declaration, not
    // on the definition.
    QTest::newRow("override outside the class in a header")
            << Files{File{"b.h", "struct B\n{\n    virtual void f(int);\n};\n"
                                 "struct A : B\n{\n    void @f(int) override {}\n};\n",
                          "struct B\n{\n    virtual void f(int);\n};\n"
                          "struct A : B\n{\n    inline void f(int) override;\n};\n\n"
                          "void A::f(int) {}\n"}}
            << "Move Definition Outside Class";
    // Behind the whole declaration: an attribute made by a macro after the
    // class's brace still belongs to it, and so do the comments on its line.
    QTest::newRow("behind an attribute macro after the class")
            << Files{File{"a.h", "#define API __attribute__((visibility(\"default\")))\n"
                                 "#define UNUSED __attribute__((unused))\n"
                                 "class API A {\n public:\n  template <typename T>\n"
                                 "  A(const char *f, const T &m) { push(f); }\n"
                                 "  A(const char *f, int @l) {\n    push(f);\n  }\n"
                                 "  ~A();\n\n private:\n  void push(const char *f);\n"
                                 "  A(const A &) = delete;\n} UNUSED;  // a comment\n"
                                 "                            // going on\n",
                          "#define API __attribute__((visibility(\"default\")))\n"
                          "#define UNUSED __attribute__((unused))\n"
                          "class API A {\n public:\n  template <typename T>\n"
                          "  A(const char *f, const T &m) { push(f); }\n"
                          "  A(const char *f, int l);\n"
                          "  ~A();\n\n private:\n  void push(const char *f);\n"
                          "  A(const A &) = delete;\n} UNUSED;  // a comment\n"
                          "                            // going on\n\n"
                          "inline A::A(const char *f, int l) {\n    push(f);\n}\n"}}
            << "Move Definition Outside Class";
    // Behind the outermost class, in the class's namespace, wherever the
    // locator would put it.
    QTest::newRow("namespace reopened before the class")
            << Files{File{"a.cpp", "namespace N {\nvoid g();\n}\nnamespace N {\nclass A\n{\npublic:\n"
                                   "    @A(int x) : m(x) {}\n    int m;\n};\n}\n",
                          "namespace N {\nvoid g();\n}\nnamespace N {\nclass A\n{\npublic:\n"
                          "    A(int x);\n    int m;\n};\n\nA::A(int x) : m(x) {}\n}\n"}}
            << "Move Definition Outside Class";
    QTest::newRow("namespace reopened around the class")
            << Files{File{"a.h", "namespace T {\nnamespace I {\nclass B;\n}\nclass X;\n"
                                 "namespace I {\nclass C\n{\npublic:\n"
                                 "    explicit @C(int f) : f_(f) {}\n    int f_;\n};\n}\n"
                                 "namespace I {\nclass D;\n}\nclass Y;\n}\n",
                          "namespace T {\nnamespace I {\nclass B;\n}\nclass X;\n"
                          "namespace I {\nclass C\n{\npublic:\n"
                          "    explicit C(int f);\n    int f_;\n};\n\ninline C::C(int f) : f_(f) {}\n}\n"
                          "namespace I {\nclass D;\n}\nclass Y;\n}\n"}}
            << "Move Definition Outside Class";
    // Behind D would still be inside A, where a member of D cannot be defined. So the definition
    // goes behind A, the outermost class, and its name lists both: A::D::D.
    QTest::newRow("nested class")
            << Files{File{"a.cpp", "class A\n{\n    struct D\n    {\n        @D(int t) : type(t) {}\n"
                                   "        int type;\n    };\n    int m;\n};\n",
                          "class A\n{\n    struct D\n    {\n        D(int t);\n"
                          "        int type;\n    };\n    int m;\n};\n\nA::D::D(int t) : type(t) {}\n"}}
            << "Move Definition Outside Class";
    // The members next to put have bodies in the class or, like the last operator, no body
    // anywhere. Neither may draw the new definition to its side; it has to end up behind the
    // class.
    QTest::newRow("neighbours defined in the class")
            << Files{File{"a.cpp", "class A\n{\npublic:\n    A &@put(bool b) { return *this; }\n"
                                   "    template<class T> A &operator<<(const T &v) { return *this; }\n"
                                   "    A &operator<<(const char *s);\n};\n",
                          "class A\n{\npublic:\n    A &put(bool b);\n"
                          "    template<class T> A &operator<<(const T &v) { return *this; }\n"
                          "    A &operator<<(const char *s);\n};\n\nA &A::put(bool b) { return *this; }\n"}}
            << "Move Definition Outside Class";
    // One inline on either the declaration or the definition is enough for the function to be
    // inline, so the one already written is left and the definition gets none.
    QTest::newRow("already inline stays without a second one")
            << Files{File{"b.h", "class A\n{\n    inline void @f() {}\n};\n",
                          "class A\n{\n    inline void f();\n};\n\nvoid A::f() {}\n"}}
            << "Move Definition Outside Class";
    // The blank in "operator ==" has to survive in both the declaration and the qualified name.
    QTest::newRow("operator keeps its blank")
            << Files{File{"a.cpp", "struct A\n{\n    bool @operator ==(const A &) const { return true; }\n};\n",
                          "struct A\n{\n    bool operator ==(const A &) const;\n};\n\n"
                          "bool A::operator ==(const A &) const { return true; }\n"}}
            << "Move Definition Outside Class";
    // What tells the function from an overload goes along.
    QTest::newRow("noexcept kept")
            << Files{File{"a.cpp", "struct A\n{\n    void @f() noexcept(true) { }\n};\n",
                          "struct A\n{\n    void f() noexcept(true);\n};\n\n"
                          "void A::f() noexcept(true) { }\n"}}
            << "Move Definition Outside Class";
    // f() const & and f() && are two functions. A definition that lost its & would match neither
    // declaration.
    QTest::newRow("ref-qualifier kept")
            << Files{File{"a.cpp", "struct A\n{\n    int @f() const & { return 1; }\n    int f() &&;\n};\n",
                          "struct A\n{\n    int f() const &;\n    int f() &&;\n};\n\n"
                          "int A::f() const & { return 1; }\n"}}
            << "Move Definition Outside Class";
    // The dots are part of the argument list though they name no parameter, and both heads need
    // them.
    QTest::newRow("variadic kept")
            << Files{File{"a.cpp", "struct A\n{\n    void @f(...) { }\n};\n",
                          "struct A\n{\n    void f(...);\n};\n\nvoid A::f(...) { }\n"}}
            << "Move Definition Outside Class";
    // The definition gets no A:: in front and loses the word friend, which is allowed only inside
    // a class. The declaration left behind keeps it.
    QTest::newRow("friend is no member")
            << Files{File{"a.cpp", "struct A\n{\n    friend void @g(A &) { }\n};\n",
                          "struct A\n{\n    friend void g(A &);\n};\n\nvoid g(A &) { }\n"}}
            << "Move Definition Outside Class";
    // Initializers are part of the definition, so they leave together with the body, and the
    // declaration ends right after the argument list.
    QTest::newRow("member initializers kept")
            << Files{File{"a.cpp", "class A\n{\npublic:\n    @A(int x) : m(x), n(2) {}\n    int m;\n    int n;\n};\n",
                          "class A\n{\npublic:\n    A(int x);\n    int m;\n    int n;\n};\n\n"
                          "A::A(int x) : m(x), n(2) {}\n"}}
            << "Move Definition Outside Class";
    // C++ forbids giving a default argument a second time in the same scope. The 3 stays where
    // callers see it and is left out of the definition's head.
    QTest::newRow("default argument stays with the declaration")
            << Files{File{"a.cpp", "struct A\n{\n    void @f(int a = 3) { a++; }\n};\n",
                          "struct A\n{\n    void f(int a = 3);\n};\n\nvoid A::f(int a) { a++; }\n"}}
            << "Move Definition Outside Class";
    // The definition is written at the end of a.cpp, outside any namespace block. Therefore the
    // function becomes N::A::f, and the A in its argument list is spelled out as N::A.
    QTest::newRow("to the implementation file")
            << Files{File{"a.h", "namespace N {\nclass A\n{\npublic:\n    int @f(const A &o) const { return 1; }\n};\n}\n",
                          "namespace N {\nclass A\n{\npublic:\n    int f(const A &o) const;\n};\n}\n"},
                     File{"a.cpp", "#include \"a.h\"\n",
                          "#include \"a.h\"\n\nint N::A::f(const N::A &o) const { return 1; }\n"}}
            << "Move Definition to a.cpp";
    // The class already holds the declaration, so none is left in place of the definition. Only
    // its line is emptied: the blank line before it and its own line end remain, hence the three
    // line ends after the brace.
    QTest::newRow("outside member leaves the header entirely")
            << Files{File{"a.h", "class A\n{\n    void f();\n};\n\nvoid A::@f() { }\n",
                          "class A\n{\n    void f();\n};\n\n\n"},
                     File{"a.cpp", "#include \"a.h\"\n",
                          "#include \"a.h\"\n\nvoid A::f() { }\n"}}
            << "Move Definition to a.cpp";
    // The reverse of the row above: no other declaration exists in the header, so the head has to
    // stay behind, closed by a semicolon.
    QTest::newRow("free function leaves its declaration")
            << Files{File{"a.h", "int @f(int x) { return x; }\n", "int f(int x);\n"},
                     File{"a.cpp", "#include \"a.h\"\n",
                          "#include \"a.h\"\n\nint f(int x) { return x; }\n"}}
            << "Move Definition to a.cpp";
    // f and h move in the order they have in the class, with a blank line between them. g has no
    // body and stays as it is.
    QTest::newRow("all outside the class")
            << Files{File{"a.cpp", "class @A\n{\n    int f() { return 1; }\n    void g();\n    void h() {}\n};\n",
                          "class A\n{\n    int f();\n    void g();\n    void h();\n};\n\n"
                          "int A::f() { return 1; }\n\nvoid A::h() {}\n"}}
            << "Move All Function Definitions Outside Class";
    QTest::newRow("all outside the class in a header")
            << Files{File{"b.h", "struct @B\n{\n    int f() { return 1; }\n    constexpr int g() { return 2; }\n};\n",
                          "struct B\n{\n    int f();\n    constexpr int g();\n};\n\n"
                          "inline int B::f() { return 1; }\n\nint B::g() { return 2; }\n"}}
            << "Move All Function Definitions Outside Class";
    // Outside of N neither the name of the function nor the type of its parameter would be found,
    // so S is written as N::S along with N::f.
    QTest::newRow("function of a namespace to the source")
            << Files{File{"a.h", "namespace N {\nstruct S {};\nint @f(S s) { return 0; }\n}\n",
                          "namespace N {\nstruct S {};\nint f(S s);\n}\n"},
                     File{"a.cpp", "#include \"a.h\"\n",
                          "#include \"a.h\"\n\nint N::f(N::S s) { return 0; }\n"}}
            << "Move Definition to a.cpp";
    QTest::newRow("all to the implementation file")
            << Files{File{"a.h", "class @A\n{\n    int f() { return 1; }\n    void h() {}\n};\n",
                          "class A\n{\n    int f();\n    void h();\n};\n"},
                     File{"a.cpp", "#include \"a.h\"\n",
                          "#include \"a.h\"\n\nint A::f() { return 1; }\n\nvoid A::h() {}\n"}}
            << "Move All Function Definitions to a.cpp";
    // The way back shifts the body right by one level and puts it in place of the declaration's
    // semicolon. Two empty lines stay behind where the definition was.
    QTest::newRow("back to the class in the same file")
            << Files{File{"a.cpp", "class A\n{\n    int f(int x) const;\n};\n\nint A::@f(int x) const\n{\n    return x;\n}\n",
                          "class A\n{\n    int f(int x) const\n    {\n        return x;\n    }\n};\n\n\n"}}
            << "Move Definition to Class";
    // Return type, name and virtual come from the declaration that is already there; the move only
    // adds the body. Taking the head of the definition would lose the virtual.
    QTest::newRow("back to the class in its header")
            << Files{File{"a.cpp", "#include \"a.h\"\n\nint A::@f() { return 1; }\n",
                          "#include \"a.h\"\n\n\n"},
                     File{"a.h", "class A\n{\n    virtual int f();\n};\n",
                          "class A\n{\n    virtual int f() { return 1; }\n};\n"}}
            << "Move Definition to a.h";
    // In a header it is defined by every source that includes it.
    QTest::newRow("free function back to its header gets inline")
            << Files{File{"a.cpp", "#include \"a.h\"\n\nint @f(int x) { return x; }\n",
                          "#include \"a.h\"\n\n\n"},
                     File{"a.h", "int f(int x);\n", "inline int f(int x) { return x; }\n"}}
            << "Move Definition to a.h";
    // Here the word comes from the definition in the source, and the header must end up with
    // exactly one inline.
    QTest::newRow("free function defined inline back to its header")
            << Files{File{"a.cpp", "#include \"a.h\"\n\ninline int @f(int x) { return x; }\n",
                          "#include \"a.h\"\n\n\n"},
                     File{"a.h", "int f(int x);\n", "inline int f(int x) { return x; }\n"}}
            << "Move Definition to a.h";
    // Here the header has the word already, so no second one may be added.
    QTest::newRow("inline free function back to its header")
            << Files{File{"a.cpp", "#include \"a.h\"\n\nint @f(int x) { return x; }\n",
                          "#include \"a.h\"\n\n\n"},
                     File{"a.h", "inline int f(int x);\n", "inline int f(int x) { return x; }\n"}}
            << "Move Definition to a.h";
}

void tst_MoveDefinition::perform()
{
    QFETCH(Files, files);
    QFETCH(QString, offer);

    QString error;
    // A single call takes the files and the text of the offer. The test for failed targets goes
    // through load, perform and matchesExpected one by one, because it has to act in between.
    QVERIFY2(m_case.check(files, offer, &error), qPrintable(error));

    // Each open file takes the change as one undo step.
    for (const QuickFixTestFile &f : files) {
        // The cast gives null both for a path without an open document and for a document of
        // another kind. Such a file has no undo history to look at and is passed over.
        auto document = qobject_cast<TextEditor::TextDocument *>(
                    Core::DocumentModel::documentForFilePath(m_case.path(f.name)));
        if (!document || f.expected.isEmpty())
            continue;
        // Exactly one undo: if the move had been applied as two edits, half of it would still be
        // in the text and the comparison below would fail.
        document->document()->undo();
        // The table holds the source with the cursor mark, while the document never contained it.
        // "void @f() {}" thus has to be compared as "void f() {}".
        QByteArray original = f.original;
        original.replace('@', QByteArray());
        QCOMPARE(document->plainText(), QString::fromUtf8(original));
    }
}

void tst_MoveDefinition::failedTargetLeavesBothFiles_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<QString>("offer");

    // The target has to be the second file in every row, since the test takes the write permission
    // from files.at(1). No expected text is given, as neither file is to change.
    QTest::newRow("to the implementation file")
            << Files{File{"a.h", "class A\n{\n    int @f() { return 1; }\n};\n"},
                     File{"a.cpp", "#include \"a.h\"\n", QByteArray(), false}}
            << "Move Definition to a.cpp";
    QTest::newRow("all to the implementation file")
            << Files{File{"a.h", "class @A\n{\n    int f() { return 1; }\n};\n"},
                     File{"a.cpp", "#include \"a.h\"\n", QByteArray(), false}}
            << "Move All Function Definitions to a.cpp";
    // The other direction: now a.cpp is edited and the header refuses, so the definition has to
    // stay in the source.
    QTest::newRow("back to the class in its header")
            << Files{File{"a.cpp", "#include \"a.h\"\n\nint A::@f() { return 1; }\n"},
                     File{"a.h", "class A\n{\n    int f();\n};\n", QByteArray(), false}}
            << "Move Definition to a.h";
}

// A target that cannot be written keeps the definition where it was: the
// edited file changes only after the other one took its part.
void tst_MoveDefinition::failedTargetLeavesBothFiles()
{
    QFETCH(Files, files);
    QFETCH(QString, offer);

    QString error;
    QVERIFY2(m_case.load(files, &error), qPrintable(error));
    // Created only after load, which still has to write the file. It is a local variable and so
    // lives until the function returns, through the move and the comparison.
    const TestLib::UnwritableFile unwritable(m_case.path(files.at(1).name));
    // Some users, such as root on Unix, can write a file in spite of its permissions. The failure
    // could not be brought about then, so the row is skipped and does not fail.
    if (!unwritable.holds())
        QSKIP("the file stays writable for this user");

    // The offer to make the file writable is declined.
    QTimer dialogCloser;
    // A modal dialog runs its own event loop inside perform, which would not return until somebody
    // closes it. The timer goes on firing in that loop and rejects the dialog. While no dialog is
    // open, activeModalWidget gives null and the tick does nothing.
    connect(&dialogCloser, &QTimer::timeout, [] {
        if (auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    // Must start before perform, which blocks as soon as the dialog is up. The timer repeats every
    // 50 ms, so a dialog that appears late, or a second one, is closed as well.
    dialogCloser.start(50);
    // The result is kept in a variable so that the timer is stopped before a failing check can
    // leave the function. True is expected in spite of the refused write: the offer was found and
    // run, and whether it changed anything is tested afterwards.
    const bool performed = m_case.perform(offer, &error);
    dialogCloser.stop();
    QVERIFY2(performed, qPrintable(error));

    // Covers both files: the one with the cursor must still have its body, and the target must not
    // have gained one.
    QString diff;
    QVERIFY2(m_case.matchesExpected(&diff), qPrintable(diff));
}

// With Qt Widgets in use this main function creates a QApplication, which editors and dialogs
// need. The moc output is included below because the Q_OBJECT class is declared in a source file,
// and it has to come after that class.
QTEST_MAIN(tst_MoveDefinition)

#include "tst_movedefinition.moc"

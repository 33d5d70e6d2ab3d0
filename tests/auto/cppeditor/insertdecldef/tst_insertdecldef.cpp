/*
 * Checks which missing declarations and definitions the C++ editor offers to add, and what each
 * offer writes. Data rows hold small files in which an @ marks the cursor. One shared case object
 * loads a row's files, then lists the offers at the mark or performs one of them, after which the
 * text, the undo step or the cursor is checked. Two tests do without editors and call the plugin's
 * lookup functions on sources parsed in memory. The case object has to be set up before the first
 * load and is torn down after the last test.
 */
#include <cppeditor/cppeditorwidget.h>
#include <cppeditor/cppinsertdecldef.h>

#include <testlib/quickfixtestcase.h>

#include <core/editormanager/documentmodel.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/overview.h>
#include <cplusplus/snapshot.h>
#include <cplusplus/symbols.h>
#include <texteditor/textdocument.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

using TestLib::QuickFixTestFile;
using TestLib::quickFixFile;
using Files = QList<QuickFixTestFile>;

// The rows carry lists of this type through addColumn and QFETCH, which need it known to the
// meta-type system. Declaring the element type is enough, as Qt then handles the QList of it by
// itself.
Q_DECLARE_METATYPE(QuickFixTestFile)

namespace {

// Only what these factories offer; other fixes may apply at the same place.
QStringList ownOffers(const QStringList &offers)
{
    // The order of the offers is kept, so the comparisons made with the result check the order as
    // well as the content.
    QStringList own;
    for (const QString &offer : offers) {
        // Definitions are told by their beginning alone, since the end varies: "Add Definition in
        // a.cpp", "Add Definition Here". Declarations vary in the middle, so both ends are tested,
        // which lets "Add private slots Declaration" through.
        if (offer.startsWith(QLatin1String("Add Definition"))
                || (offer.startsWith(QLatin1String("Add ")) && offer.endsWith(QLatin1String(" Declaration")))) {
            own << offer;
        }
    }
    return own;
}

// The order matters: from public to private, with the slots variant behind each plain one. Rows
// that expect a declaration to be offered expect all six.
const QStringList declarationOffers = {
    "Add public Declaration", "Add public slots Declaration",
    "Add protected Declaration", "Add protected slots Declaration",
    "Add private Declaration", "Add private slots Declaration"};

} // namespace

// Adding missing declarations and definitions, on the real code model and
// editors, with files on disk.
class tst_InsertDeclDef : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the other slots and cleanupTestCase after them. A slot whose name
    // ends in _data fills the table for the slot of the same name, which is then called once for
    // each row.
    void initTestCase();
    void cleanupTestCase();

    void offers_data();
    void offers();
    void perform_data();
    void perform();
    void cursorOnBodyLine_data();
    void cursorOnBodyLine();
    void sharedLookups();
    void classOfMemberFunction_data();
    void classOfMemberFunction();

private:
    // Shared by the tests that use editors. Each of their rows calls load() with its own files
    // before it asks for anything else.
    TestLib::QuickFixTestCase m_case;
};

void tst_InsertDeclDef::initTestCase()
{
    // Receives the reason when a step of the case object fails, so that the test log shows it
    // instead of a bare false.
    QString error;
    QVERIFY2(m_case.setUp(&error), qPrintable(error));
}

void tst_InsertDeclDef::cleanupTestCase()
{
    m_case.tearDown();
}

void tst_InsertDeclDef::offers_data()
{
    // The first column holds the files, with the @ in one of them. The other two hold the offers
    // in listed order and in order of priority.
    QTest::addColumn<Files>("files");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("byPriority");

    // Declares g but not f, so a definition of A::f that includes it has no declaration yet.
    const QByteArray headerA = "class A\n{\npublic:\n    void g();\n};\n";

    QTest::newRow("member defined outside, six access kinds")
            << Files{quickFixFile("a.cpp", "#include \"a.h\"\nvoid A::@f(int x) {}\n"),
                     quickFixFile("a.h", headerA)}
            << declarationOffers << declarationOffers;
    // The declaration leaves its parameter unnamed and the definition calls it x. Parameter names
    // are no part of the signature, so the two belong together and nothing is missing.
    QTest::newRow("declaration exists")
            << Files{quickFixFile("a.cpp", "#include \"a.h\"\nvoid A::@f(int x) {}\n"),
                     quickFixFile("a.h", "class A\n{\npublic:\n    void f(int);\n};\n")}
            << QStringList() << QStringList();
    // Here f() is another overload than f(int). Matching by name alone would find a declaration
    // and offer nothing.
    QTest::newRow("declaration of other arguments")
            << Files{quickFixFile("a.cpp", "#include \"a.h\"\nvoid A::@f(int x) {}\n"),
                     quickFixFile("a.h", "class A\n{\npublic:\n    void f();\n};\n")}
            << declarationOffers << declarationOffers;
    // A declaration spelled otherwise is still the one defined.
    QTest::newRow("declared operator")
            << Files{quickFixFile("a.cpp", "#include \"a.h\"\n"
                                           "bool A::@operator==(const A &o) const { return true; }\n"),
                     quickFixFile("a.h", "class A\n{\npublic:\n"
                                         "    bool operator==(const A &other) const;\n};\n")}
            << QStringList() << QStringList();
    // The typedef makes real the same type as double, so f(real) declares f(double). Comparing the
    // spelled types would miss that and offer a second declaration of the same function.
    QTest::newRow("declared through a typedef")
            << Files{quickFixFile("a.cpp", "#include \"a.h\"\nvoid A::@f(double x) {}\n"),
                     quickFixFile("a.h", "typedef double real;\n"
                                         "class A\n{\npublic:\n    void f(real);\n};\n")}
            << QStringList() << QStringList();
    // An array parameter is adjusted to a pointer, so int x[] and int *x give one signature.
    QTest::newRow("declared with an array")
            << Files{quickFixFile("a.cpp", "#include \"a.h\"\nvoid A::@f(int *x) {}\n"),
                     quickFixFile("a.h", "class A\n{\npublic:\n    void f(int x[]);\n};\n")}
            << QStringList() << QStringList();
    // Both the declaration and the definition are wrapped in a template of their own, and the
    // parameter type T is a different symbol in each. They still have to be matched.
    QTest::newRow("declared member template")
            << Files{quickFixFile("a.cpp", "#include \"a.h\"\n"
                                           "template<class T>\nvoid A::@f(T x) {}\n"),
                     quickFixFile("a.h", "class A\n{\npublic:\n"
                                         "    template<class T>\n    void f(T x);\n};\n")}
            << QStringList() << QStringList();
    // The const behind the parameter list belongs to the signature. The class therefore lacks
    // f(int) const although it has f(int).
    QTest::newRow("const overload of a declaration")
            << Files{quickFixFile("a.cpp", "#include \"a.h\"\nvoid A::@f(int x) const {}\n"),
                     quickFixFile("a.h", "class A\n{\npublic:\n    void f(int x);\n};\n")}
            << declarationOffers << declarationOffers;
    // The counterpart of the typedef row: double and int are really different types, so the
    // existing f is only an overload.
    QTest::newRow("overload of other type")
            << Files{quickFixFile("a.cpp", "#include \"a.h\"\nvoid A::@f(double x) {}\n"),
                     quickFixFile("a.h", "class A\n{\npublic:\n    void f(int x);\n};\n")}
            << declarationOffers << declarationOffers;
    // The primary template's declaration is not the specialization's.
    QTest::newRow("member of an explicit specialization declared by the primary only")
            << Files{quickFixFile("a.cpp", "template<class T> struct S\n{\n    void f();\n};\n"
                                           "template<> struct S<int>\n{\n};\n"
                                           "void S<int>::@f() {}\n")}
            << declarationOffers << declarationOffers;
    // Now the specialization declares f and the primary template has no member at all. Searching
    // the primary would wrongly report f as missing.
    QTest::newRow("member of an explicit specialization declared by it")
            << Files{quickFixFile("a.cpp", "template<class T> struct S\n{\n};\n"
                                           "template<> struct S<int>\n{\n    void f();\n};\n"
                                           "void S<int>::@f() {}\n")}
            << QStringList() << QStringList();
    // The same distinction when the class is in an included header: the primary's f does not
    // count, and the specialization's g is another function.
    QTest::newRow("member of an explicit specialization in its header")
            << Files{quickFixFile("a.cpp", "#include \"a.h\"\nvoid S<int>::@f() {}\n"),
                     quickFixFile("a.h", "template<class T> struct S\n{\n    void f();\n};\n"
                                         "template<> struct S<int>\n{\n    void g();\n};\n")}
            << declarationOffers << declarationOffers;
    // A definition in the class body is its own declaration.
    QTest::newRow("definition inside its class")
            << Files{quickFixFile("a.cpp", "class A\n{\n    void @f() {}\n};\n")}
            << QStringList() << QStringList();
    // An unqualified function at file scope names no class that could take a declaration, so there
    // is nothing to offer.
    QTest::newRow("free function definition")
            << Files{quickFixFile("a.cpp", "void @f() {}\n")}
            << QStringList() << QStringList();

    // From here on the cursor is on declarations, and the question is where a definition may go.
    // One inside a function body gets no offer, since C++ does not allow a function to be defined
    // within another.
    QTest::newRow("declaration in a function body")
            << Files{quickFixFile("a.cpp", "void g()\n{\n    void @f();\n}\n")}
            << QStringList() << QStringList();
    // One statement declares both f and g. Turning it into a definition of f would lose or break
    // the declaration of g, so no place is offered.
    QTest::newRow("two declarators")
            << Files{quickFixFile("a.cpp", "void @f(), g();\n")}
            << QStringList() << QStringList();
    // The body of a signal is generated by moc. One written by hand would be a second definition.
    QTest::newRow("signal")
            << Files{quickFixFile("a.h", "class A\n{\nsignals:\n    void @changed();\n};\n")}
            << QStringList() << QStringList();
    // The mark is on the parameter's name here, not on the function's. A deleted function counts
    // as defined, so no place in its declaration may lead to an offer.
    QTest::newRow("deleted")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    A(const A &@other) = delete;\n};\n")}
            << QStringList() << QStringList();
    // "= default" is a definition already, just as "= delete" is.
    QTest::newRow("defaulted")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    @A() = default;\n};\n")}
            << QStringList() << QStringList();
    // A pure virtual function may have a body, but C++ has no syntax for "= 0" together with one
    // inside the class. Only the place outside is left.
    QTest::newRow("pure")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    virtual void @f() = 0;\n};\n")}
            << QStringList{"Add Definition Outside Class"}
            << QStringList{"Add Definition Outside Class"};
    // The body is in the other file, so the search for an existing definition has to cover the
    // source and not just the header under the cursor.
    QTest::newRow("already defined")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    void @f();\n};\n"),
                     quickFixFile("a.cpp", "#include \"a.h\"\nvoid A::f() {}\n")}
            << QStringList() << QStringList();
    // A function defaulted or deleted outside its class is defined there.
    QTest::newRow("destructor defaulted outside, same file")
            << Files{quickFixFile("a.cpp", "class Shape\n{\npublic:\n    virtual @~Shape();\n};\n"
                                           "Shape::~Shape() = default;\n")}
            << QStringList() << QStringList();
    // The same as the row before, with the defaulted destructor in the source that includes the
    // header.
    QTest::newRow("destructor defaulted outside, in the source")
            << Files{quickFixFile("a.h", "class Shape\n{\npublic:\n    virtual @~Shape();\n};\n"),
                     quickFixFile("a.cpp", "#include \"a.h\"\nShape::~Shape() = default;\n")}
            << QStringList() << QStringList();
    // The definition is at file scope and spells out N::A::A, while the declaration is nested in
    // N. They match only if the qualified name is resolved and not compared as text.
    QTest::newRow("member defaulted outside in a namespace")
            << Files{quickFixFile("a.h", "namespace N {\nclass A\n{\npublic:\n"
                                         "    @A(const A &);\n};\n}\n"),
                     quickFixFile("a.cpp", "#include \"a.h\"\nN::A::A(const A &) = default;\n")}
            << QStringList() << QStringList();
    // Only Disk's destructor is defined. Shape's remains open, so a defaulted destructor must be
    // matched by its class and not merely by being a destructor.
    QTest::newRow("other class's destructor defaulted outside")
            << Files{quickFixFile("a.cpp", "class Shape\n{\npublic:\n    virtual @~Shape();\n};\n"
                                           "class Disk\n{\npublic:\n    virtual ~Disk();\n};\n"
                                           "Disk::~Disk() = default;\n")}
            << QStringList{"Add Definition Outside Class", "Add Definition Inside Class"}
            << QStringList{"Add Definition Outside Class", "Add Definition Inside Class"};

    // The full set for a member in a header whose source includes it. The source comes first, then
    // the place behind the class, then the class body.
    const QStringList member = {"Add Definition in a.cpp", "Add Definition Outside Class",
                                "Add Definition Inside Class"};
    // The header is the file with the cursor, and a.cpp qualifies as its source by sharing its
    // name and including it.
    QTest::newRow("member in a header with its source")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    void @f();\n};\n"),
                     quickFixFile("a.cpp", "#include \"a.h\"\n")}
            << member << member;
    // The name a.cpp fits, but without the include A is unknown there and a definition of A::f
    // would not compile. Only the two places in the header remain.
    QTest::newRow("member in a header its source does not include")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    void @f();\n};\n"),
                     quickFixFile("a.cpp", "int x;\n")}
            << QStringList{"Add Definition Outside Class", "Add Definition Inside Class"}
            << QStringList{"Add Definition Outside Class", "Add Definition Inside Class"};
    // A definition cannot take or return by value a class only declared there.
    QTest::newRow("member returning a class the header and its source only declare")
            << Files{quickFixFile("a.h", "class B;\nclass A\n{\npublic:\n    B @f();\n};\n"),
                     quickFixFile("a.cpp", "#include \"a.h\"\n")}
            << QStringList() << QStringList();
    // The source includes b.h and so knows B completely, while both places in the header see only
    // its forward declaration. Completeness is thus judged for each place separately.
    QTest::newRow("member returning a class the header only declares")
            << Files{quickFixFile("a.h", "class B;\nclass A\n{\npublic:\n    B @f();\n};\n"),
                     quickFixFile("b.h", "class B\n{\n};\n"),
                     quickFixFile("a.cpp", "#include \"a.h\"\n#include \"b.h\"\n")}
            << QStringList{"Add Definition in a.cpp"} << QStringList{"Add Definition in a.cpp"};
    // B is complete at the end of the file, but not at the line of make(), where the definition
    // would stand. What counts is the position, not the file.
    QTest::newRow("free function returning a class defined below, in a header")
            << Files{quickFixFile("a.h", "class B;\nB @make();\nclass B\n{\n};\n")}
            << QStringList() << QStringList();
    // A parameter passed by value needs its class complete just as a returned value does.
    QTest::newRow("free function taking a class defined below")
            << Files{quickFixFile("a.cpp", "class B;\nvoid @f(B b);\nclass B\n{\n};\n")}
            << QStringList() << QStringList();
    // A reference can be formed to an incomplete class, so this definition is allowed where the
    // one taking B by value is not.
    QTest::newRow("free function taking a reference to a class only declared")
            << Files{quickFixFile("a.cpp", "class B;\nvoid @f(const B &b);\n")}
            << QStringList{"Add Definition Here"} << QStringList{"Add Definition Here"};
    // A constructor or destructor destroys a member that holds a class only
    // declared, which needs the class whole.
    const QByteArray holder = "namespace std {\ntemplate<class T> class unique_ptr\n{\npublic:\n"
                              "    ~unique_ptr() { delete p; }\n    T *p;\n};\n}\n"
                              "class Saver;\nclass T\n{\npublic:\n    @T();\n    void run();\n"
                              "private:\n    std::unique_ptr<Saver> saver_;\n};\n";
    // Neither file has more than "class Saver;", so none of the three places can hold a
    // constructor body and the list is empty.
    QTest::newRow("constructor of a class holding a class only declared")
            << Files{quickFixFile("a.h", holder), quickFixFile("a.cpp", "#include \"a.h\"\n")}
            << QStringList() << QStringList();
    QByteArray holderDestructor = holder;
    // Turns the marked constructor into a destructor, with the cursor between the tilde and the
    // name.
    holderDestructor.replace("@T();", "~@T();");
    // The source includes saver.h and can destroy saver_. The places in the header still cannot,
    // so one offer of the three remains.
    QTest::newRow("destructor of a class holding a class only declared, source has it")
            << Files{quickFixFile("a.h", holderDestructor),
                     quickFixFile("saver.h", "class Saver\n{\n};\n"),
                     quickFixFile("a.cpp", "#include \"a.h\"\n#include \"saver.h\"\n")}
            << QStringList{"Add Definition in a.cpp"} << QStringList{"Add Definition in a.cpp"};
    QByteArray holderMember = holder;
    // Takes the mark off the constructor first and then sets it on run(), so that the text holds
    // exactly one.
    holderMember.replace("@T();", "T();").replace("void run();", "void @run();");
    // The body of run() does not destroy saver_, so the incomplete Saver does not matter and all
    // three places are offered.
    QTest::newRow("other member of a class holding a class only declared")
            << Files{quickFixFile("a.h", holderMember), quickFixFile("a.cpp", "#include \"a.h\"\n")}
            << member << member;
    // With no a.cpp beside the header, the offer naming a source disappears and the other two
    // stay.
    QTest::newRow("member in a header without source")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    void @f();\n};\n")}
            << QStringList{"Add Definition Outside Class", "Add Definition Inside Class"}
            << QStringList{"Add Definition Outside Class", "Add Definition Inside Class"};
    // A free function has no class to be placed inside or outside of. The header's place is the
    // declaration itself, which becomes the definition.
    QTest::newRow("free function in a header")
            << Files{quickFixFile("a.h", "void @f();\n"), quickFixFile("a.cpp", "#include \"a.h\"\n")}
            << QStringList{"Add Definition in a.cpp", "Add Definition Here"}
            << QStringList{"Add Definition in a.cpp", "Add Definition Here"};
    // A friend's only other place is its namespace's, which a qualified
    // definition does not reach.
    QTest::newRow("friend")
            << Files{quickFixFile("a.cpp", "class A\n{\n    friend void @g(A &a);\n};\n")}
            << QStringList{"Add Definition Here"} << QStringList{"Add Definition Here"};
    // The source includes the header, yet it is not offered: a definition there would have to be
    // written as N::g, and the friend declaration alone does not make g visible to such a name.
    QTest::newRow("friend of a class in a namespace")
            << Files{quickFixFile("a.h", "namespace N {\nclass A\n{\n    friend void @g(A &a);\n};\n}\n"),
                     quickFixFile("a.cpp", "#include \"a.h\"\n")}
            << QStringList{"Add Definition Here"} << QStringList{"Add Definition Here"};
    // The definition stands in the namespace behind the class, not in the class that declares the
    // friend. The search has to look in the scope the friend belongs to.
    QTest::newRow("friend defined in its namespace")
            << Files{quickFixFile("a.h", "namespace N {\nclass A\n{\n    friend int @g(A &a);\n};\n"
                                         "inline int g(A &a) { return 0; }\n}\n")}
            << QStringList() << QStringList();
    // The class is at file scope, so its friend belongs to the global namespace, and the plain g
    // in the source is its definition.
    QTest::newRow("friend defined in the source")
            << Files{quickFixFile("a.h", "class A\n{\n    friend int @g(A &a);\n};\n"),
                     quickFixFile("a.cpp", "#include \"a.h\"\nint g(A &a) { return 0; }\n")}
            << QStringList() << QStringList();
    // The two functions differ only by the const of the reference. The defined one is an overload,
    // and the friend still lacks its body.
    QTest::newRow("friend with another overload defined")
            << Files{quickFixFile("a.cpp", "class A\n{\n    friend int @g(A &a);\n};\n"
                                           "int g(const A &a) { return 0; }\n")}
            << QStringList{"Add Definition Here"} << QStringList{"Add Definition Here"};
    // The cursor is in a source already, so there is no other file to name and only the place
    // itself is offered.
    QTest::newRow("free function in a source")
            << Files{quickFixFile("a.cpp", "void @f();\n")}
            << QStringList{"Add Definition Here"} << QStringList{"Add Definition Here"};
    // OVERRIDE expands to a keyword and API to nothing. Neither spelling may keep f from being
    // recognized as an ordinary member without a body.
    QTest::newRow("macro spelling override and specifiers")
            << Files{quickFixFile("a.cpp", "#define OVERRIDE override\n#define API\n"
                                           "struct B\n{\n    virtual void f();\n};\n"
                                           "struct A : B\n{\n    API void @f() OVERRIDE;\n};\n")}
            << QStringList{"Add Definition Outside Class", "Add Definition Inside Class"}
            << QStringList{"Add Definition Outside Class", "Add Definition Inside Class"};
    // A qualified friend names a function of another scope, which a
    // definition here or in the source would not define.
    QTest::newRow("qualified friend")
            << Files{quickFixFile("a.h", "namespace N {\nclass B;\nB *get();\n}\n"
                                         "class A\n{\n    friend N::B *N::@get();\n};\n"),
                     quickFixFile("a.cpp", "#include \"a.h\"\n")}
            << QStringList() << QStringList();
    // What the parser may take for a declaration that is none.
    QTest::newRow("macro call")
            << Files{quickFixFile("a.h", "template<class T, class O> class F;\n"
                                         "#define AS_POINTER(T) template<class O> class F<T *, O> "
                                         "{ public: static int g(T *v) { return 0; } }\n"
                                         "@AS_POINTER(char);\n")}
            << QStringList() << QStringList();
    // An empty macro between a function's head and its body leaves the
    // parser reading the body as declarations.
    QTest::newRow("call statement")
            << Files{quickFixFile("a.cpp", "#define LOCKS(x)\nvoid retire();\n"
                                           "void f() LOCKS(m) {\n    retire()@;\n}\n")}
            << QStringList() << QStringList();
    // LOCKS(m) expands to nothing here as well. Behind the colon, repeated() has the look of a
    // declaration, and a real member of that name is declared further down, yet the cursor is on a
    // call and nothing is offered.
    QTest::newRow("call after a conditional's colon")
            << Files{quickFixFile("a.h", "#define LOCKS(x)\ntemplate<class F>\nclass A\n{\npublic:\n"
                                         "    const F &next(int count) const LOCKS(m)\n    {\n"
                                         "        return count <= 2\n"
                                         "                ? *static_cast<const F *>(actions[count - 1])\n"
                                         "                : repeated@();\n    }\n"
                                         "    const F &repeated() const;\n    void *actions[2];\n};\n")}
            << QStringList() << QStringList();
}

void tst_InsertDeclDef::offers()
{
    QFETCH(Files, files);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, byPriority);

    QString error;
    // Loading comes first: both lists below are asked for at the cursor that the loaded files set.
    QVERIFY2(m_case.load(files, &error), qPrintable(error));
    // Both lists are filtered the same way, because other offers at the same place would otherwise
    // make the comparison depend on them. Each row expects one and the same list for both orders.
    QCOMPARE(ownOffers(m_case.offers()), expected);
    QCOMPARE(ownOffers(m_case.offersByPriority()), byPriority);
}

void tst_InsertDeclDef::perform_data()
{
    // Here a file may carry a second text, which it must have after the offer is performed, and a
    // last argument of false for a file that is not opened.
    QTest::addColumn<Files>("files");
    QTest::addColumn<QString>("offer");

    // Members of a class are private until a label says otherwise, so the declaration needs a
    // "public:" of its own behind m. The expected text includes the line of four blanks written
    // before that label, as the comparison covers blanks too.
    QTest::newRow("public declaration in the class's header")
            << Files{quickFixFile("a.cpp", "#include \"a.h\"\nvoid A::@f(int x) {}\n"),
                     quickFixFile("a.h", "class A\n{\n    int m;\n};\n",
                                  "class A\n{\n    int m;\n    \npublic:\n    void f(int x);\n};\n")}
            << "Add public Declaration";
    // Only the specialization changes, although the primary template comes first and has the same
    // name. The label is written even though members of a struct are public anyway.
    QTest::newRow("declaration in the explicit specialization")
            << Files{quickFixFile("a.cpp", "template<class T> struct S\n{\n    void f();\n};\n"
                                           "template<> struct S<int>\n{\n};\n"
                                           "void S<int>::@f() {}\n",
                                  "template<class T> struct S\n{\n    void f();\n};\n"
                                  "template<> struct S<int>\n{\npublic:\n    void f();\n};\n"
                                  "void S<int>::f() {}\n")}
            << "Add public Declaration";
    // The const, the && and the noexcept are all carried over. Without const or && the new line
    // would declare a different function, and without noexcept the definition would not agree with
    // it.
    QTest::newRow("declaration keeps noexcept and ref-qualifier")
            << Files{quickFixFile("a.cpp", "#include \"a.h\"\nint A::@f(int x) const && noexcept { return x; }\n"),
                     quickFixFile("a.h", "class A\n{\n};\n",
                                  "class A\n{\npublic:\n    int f(int x) const && noexcept;\n};\n")}
            << "Add public Declaration";
    // There is no private slots section yet, so one is opened at the end of the class, behind the
    // public members.
    QTest::newRow("private slots declaration")
            << Files{quickFixFile("a.cpp", "#include \"a.h\"\nvoid A::@f(int x) {}\n"),
                     quickFixFile("a.h", "class A\n{\npublic:\n    A();\n};\n",
                                  "class A\n{\npublic:\n    A();\nprivate slots:\n    void f(int x);\n};\n")}
            << "Add private slots Declaration";

    // The default "= 0" stays in the header only, since C++ forbids giving a default argument
    // again in the definition. The parameter keeps its name, so void f(int a = 0) becomes void
    // A::f(int a).
    QTest::newRow("definition in the unopened source, default dropped")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    void @f(int a = 0);\n};\n"),
                     quickFixFile("a.cpp", "#include \"a.h\"\n",
                                  "#include \"a.h\"\n\nvoid A::f(int a)\n{\n    \n}\n", false)}
            << "Add Definition in a.cpp";
    // In the class f stands between g and h, and so does its definition in the source: behind the
    // body of A::g and before A::h, not at the end of the file.
    QTest::newRow("definition next to its neighbour's")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    void g();\n    void @f();\n    void h();\n};\n"),
                     quickFixFile("a.cpp", "#include \"a.h\"\n\nvoid A::g()\n{\n}\n\nvoid A::h()\n{\n}\n",
                                  "#include \"a.h\"\n\nvoid A::g()\n{\n}\n\nvoid A::f()\n{\n    \n}\n\n"
                                  "void A::h()\n{\n}\n", false)}
            << "Add Definition in a.cpp";
    // The source is at file scope, so the function's name and the parameter type both get their
    // full path: int N::A::f(const N::A &other) const. An int result also gets "return {};".
    QTest::newRow("definition in the open source")
            << Files{quickFixFile("a.h", "namespace N {\nclass A\n{\npublic:\n    int @f(const A &other) const;\n};\n}\n"),
                     quickFixFile("a.cpp", "#include \"a.h\"\n",
                                  "#include \"a.h\"\n\nint N::A::f(const N::A &other) const\n{\n    \n    return {};\n}\n")}
            << "Add Definition in a.cpp";
    // Each default is dropped, the one of the pointer as well, and no class name is put before f.
    QTest::newRow("free function in the source")
            << Files{quickFixFile("a.h", "void @f(int a = 1, char *p = 0);\n"),
                     quickFixFile("a.cpp", "#include \"a.h\"\n",
                                  "#include \"a.h\"\n\nvoid f(int a, char *p)\n{\n    \n}\n", false)}
            << "Add Definition in a.cpp";

    // A header's definition outside its class needs inline, or two sources
    // including it fail to link.
    QTest::newRow("outside class, plain member gets inline")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    void @f(int a = 0);\n};\n",
                                  "class A\n{\npublic:\n    void f(int a = 0);\n};\n\n"
                                  "inline void A::f(int a)\n{\n    \n}\n")}
            << "Add Definition Outside Class";
    // The new text goes in before the namespace's closing brace. Inside N the name A::f is enough,
    // where the source of an earlier row needed N::A::f.
    QTest::newRow("outside class, in the class's namespace")
            << Files{quickFixFile("a.h", "namespace N {\nclass A\n{\npublic:\n    A *@f(A *a);\n};\n}\n",
                                  "namespace N {\nclass A\n{\npublic:\n    A *f(A *a);\n};\n\n"
                                  "inline A *A::f(A *a)\n{\n    \n    return {};\n}\n\n}\n")}
            << "Add Definition Outside Class";
    // No inline is added: a template may be defined in each source that includes the header. Its
    // parameter list is repeated on a line of its own.
    QTest::newRow("outside class, member template")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    template<class T> void @f(T t);\n};\n",
                                  "class A\n{\npublic:\n    template<class T> void f(T t);\n};\n\n"
                                  "template<class T>\nvoid A::f(T t)\n{\n    \n}\n")}
            << "Add Definition Outside Class";
    // The class's parameter list is repeated without the default "= 2", which may be given only
    // once. The class is then named by its parameters, so the function becomes A<T, N>::f.
    QTest::newRow("outside class, member of a class template")
            << Files{quickFixFile("a.h", "template<class T, int N = 2>\nclass A\n{\npublic:\n    T @f(T t);\n};\n",
                                  "template<class T, int N = 2>\nclass A\n{\npublic:\n    T f(T t);\n};\n\n"
                                  "template<class T, int N>\nT A<T, N>::f(T t)\n{\n    \n    return {};\n}\n")}
            << "Add Definition Outside Class";
    // The declaration already says inline, which holds for the function as a whole, so the
    // definition does not repeat it.
    QTest::newRow("outside class, already inline")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    inline void @f();\n};\n",
                                  "class A\n{\npublic:\n    inline void f();\n};\n\n"
                                  "void A::f()\n{\n    \n}\n")}
            << "Add Definition Outside Class";
    QTest::newRow("outside class, constexpr")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    constexpr int @f();\n};\n",
                                  "class A\n{\npublic:\n    constexpr int f();\n};\n\n"
                                  "int A::f()\n{\n    \n    return {};\n}\n")}
            << "Add Definition Outside Class";
    // In a .cpp file the definition is not shared through an include, so it gets no inline.
    QTest::newRow("outside class in a source")
            << Files{quickFixFile("a.cpp", "class A\n{\npublic:\n    void @f();\n};\n",
                                  "class A\n{\npublic:\n    void f();\n};\n\n"
                                  "void A::f()\n{\n    \n}\n")}
            << "Add Definition Outside Class";

    // Neither virtual nor "= 0" may stand on a definition outside the class, so both are left
    // behind. A destructor has no result type, and its body gets no return statement.
    QTest::newRow("outside class, pure")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    virtual ~@A() = 0;\n};\n",
                                  "class A\n{\npublic:\n    virtual ~A() = 0;\n};\n\n"
                                  "inline A::~A()\n{\n    \n}\n")}
            << "Add Definition Outside Class";
    // The next two rows differ only in a blank: the definition repeats the operator's name as the
    // declaration spells it.
    QTest::newRow("operator written without a blank")
            << Files{quickFixFile("a.cpp", "struct A\n{\n    bool @operator==(const A &o) const;\n};\n",
                                  "struct A\n{\n    bool operator==(const A &o) const;\n};\n\n"
                                  "bool A::operator==(const A &o) const\n{\n    \n    return {};\n}\n")}
            << "Add Definition Outside Class";
    // The blank between "operator" and "==" is kept in the definition.
    QTest::newRow("operator written with a blank")
            << Files{quickFixFile("a.cpp", "struct A\n{\n    bool @operator ==(const A &o) const;\n};\n",
                                  "struct A\n{\n    bool operator ==(const A &o) const;\n};\n\n"
                                  "bool A::operator ==(const A &o) const\n{\n    \n    return {};\n}\n")}
            << "Add Definition Outside Class";

    // What else tells the definition's function from an overload.
    QTest::newRow("outside class, variadic")
            << Files{quickFixFile("a.cpp", "struct A\n{\n    void @f(...);\n};\n",
                                  "struct A\n{\n    void f(...);\n};\n\n"
                                  "void A::f(...)\n{\n    \n}\n")}
            << "Add Definition Outside Class";
    // The class has two functions f() that differ by their qualifiers. Without "const &" the
    // definition would match neither of them.
    QTest::newRow("outside class, ref-qualified")
            << Files{quickFixFile("a.cpp", "struct A\n{\n    int @f() const &;\n    int f() &&;\n};\n",
                                  "struct A\n{\n    int f() const &;\n    int f() &&;\n};\n\n"
                                  "int A::f() const &\n{\n    \n    return {};\n}\n")}
            << "Add Definition Outside Class";
    // The condition in the brackets is copied as written and not reduced to a plain noexcept.
    QTest::newRow("outside class, noexcept")
            << Files{quickFixFile("a.cpp", "struct A\n{\n    void @f(int a) noexcept(true);\n};\n",
                                  "struct A\n{\n    void f(int a) noexcept(true);\n};\n\n"
                                  "void A::f(int a) noexcept(true)\n{\n    \n}\n")}
            << "Add Definition Outside Class";
    // The perform side of the offer that is limited to the source: b.h is included there, so
    // returning a B by value compiles. The definition goes behind both includes.
    QTest::newRow("in the source, a value of a class the header only declares")
            << Files{quickFixFile("a.h", "class B;\nclass A\n{\npublic:\n    B @f();\n};\n"),
                     quickFixFile("b.h", "class B\n{\n};\n"),
                     quickFixFile("a.cpp", "#include \"a.h\"\n#include \"b.h\"\n",
                                  "#include \"a.h\"\n#include \"b.h\"\n\nB A::f()\n{\n    \n"
                                  "    return {};\n}\n", false)}
            << "Add Definition in a.cpp";
    // The exception specification goes into the source too, as a definition that leaves it out
    // disagrees with its declaration.
    QTest::newRow("in the source, noexcept")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    void @f() noexcept;\n};\n"),
                     quickFixFile("a.cpp", "#include \"a.h\"\n",
                                  "#include \"a.h\"\n\nvoid A::f() noexcept\n{\n    \n}\n", false)}
            << "Add Definition in a.cpp";
    // A friend is no member: its definition is not qualified by the class.
    QTest::newRow("friend in the source")
            << Files{quickFixFile("a.h", "class A\n{\n    friend void @g(A &a);\n};\n"),
                     quickFixFile("a.cpp", "#include \"a.h\"\n",
                                  "#include \"a.h\"\n\nvoid g(A &a)\n{\n    \n}\n", false)}
            << "Add Definition in a.cpp";

    // This is the one place where the default argument stays, because the declaration itself
    // becomes the definition. The braces are indented by four blanks like the member, and the body
    // line by eight.
    QTest::newRow("inside class")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    void @f(int a = 0);\n};\n",
                                  "class A\n{\npublic:\n    void f(int a = 0)\n    {\n        \n    }\n};\n")}
            << "Add Definition Inside Class";
    // The semicolon gives way to a body, so no second line with the function's head appears.
    QTest::newRow("free function here")
            << Files{quickFixFile("a.cpp", "int @f(int a);\n", "int f(int a)\n{\n    \n    return {};\n}\n")}
            << "Add Definition Here";
    // The same change in a header also needs inline, for the reason given for members above.
    QTest::newRow("free function here in a header")
            << Files{quickFixFile("a.h", "int @f(int a);\n", "inline int f(int a)\n{\n    \n    return {};\n}\n")}
            << "Add Definition Here";
    // An inline that is already there is not doubled.
    QTest::newRow("free inline function here in a header")
            << Files{quickFixFile("a.h", "inline int @f(int a);\n", "inline int f(int a)\n{\n    \n    return {};\n}\n")}
            << "Add Definition Here";

    // A call does not run off the end of a new body that must return.
    QTest::newRow("reference to its own class returns the object")
            << Files{quickFixFile("a.cpp", "struct A\n{\n    A &@next();\n};\n",
                                  "struct A\n{\n    A &next();\n};\n\n"
                                  "A &A::next()\n{\n    \n    return *this;\n}\n")}
            << "Add Definition Outside Class";
    // A static member has no object to return. A reference to an ordinary local would dangle, so
    // the value is a static local, which lives on after the call.
    QTest::newRow("static member's reference returns a value")
            << Files{quickFixFile("a.cpp", "struct A\n{\n    static A &@instance();\n};\n",
                                  "struct A\n{\n    static A &instance();\n};\n\n"
                                  "A &A::instance()\n{\n    \n    static A value{};\n"
                                  "    return value;\n}\n")}
            << "Add Definition Outside Class";
    // A value is returned only where the type is known to be made from
    // "{}"; otherwise the body is left for the user to finish.
    const QByteArray noDefault = "struct R\n{\n    R(int x);\n};\n";
    // Else one made by the constructor taking the fewest arguments, each
    // of them made from "{}", where no other constructor takes as many.
    QTest::newRow("class without a default constructor returns one it makes")
            << Files{quickFixFile("a.cpp", noDefault + "struct A\n{\n    R @f();\n};\n",
                                  noDefault + "struct A\n{\n    R f();\n};\n\n"
                                  "R A::f()\n{\n    \n    return R(int{});\n}\n")}
            << "Add Definition Outside Class";
    // The value is again a static local. It takes the const of the result type, and "int{}"
    // supplies the argument that R's constructor demands.
    QTest::newRow("reference to a class without a default constructor")
            << Files{quickFixFile("a.cpp", noDefault + "struct A\n{\n    const R &@at(int i) const;\n};\n",
                                  noDefault + "struct A\n{\n    const R &at(int i) const;\n};\n\n"
                                  "const R &A::at(int i) const\n{\n    \n"
                                  "    static const R value(int{});\n    return value;\n}\n")}
            << "Add Definition Outside Class";
    // The body uses the name the declaration uses, Result and not R, while the constructor is
    // still found through the typedef.
    QTest::newRow("typedef of a class without a default constructor")
            << Files{quickFixFile("a.cpp", noDefault + "typedef R Result;\nResult @f();\n",
                                  noDefault + "typedef R Result;\nResult f()\n{\n    \n"
                                  "    return Result(int{});\n}\n")}
            << "Add Definition Here";
    // The constructor is there but out of reach for a free function. It also serves a later row,
    // where a stream parameter makes up for it.
    const QByteArray protectedDefault = "class S\n{\nprotected:\n    S();\n};\n";
    // Neither "{}" nor "S()" would compile in make(), so the body stays empty instead of
    // containing an error.
    QTest::newRow("protected default constructor")
            << Files{quickFixFile("a.cpp", protectedDefault + "S @make();\n",
                                  protectedDefault + "S make()\n{\n    \n}\n")}
            << "Add Definition Here";
    // "return {};" copy-initializes the result from a braced list, which may not use an explicit
    // constructor. Naming the class in "S()" does work.
    QTest::newRow("explicit default constructor")
            << Files{quickFixFile("a.cpp", "struct S\n{\n    explicit S();\n};\nS @make();\n",
                                  "struct S\n{\n    explicit S();\n};\nS make()\n{\n    \n"
                                  "    return S();\n}\n")}
            << "Add Definition Here";
    // A deleted constructor is still declared, so finding one without parameters is not enough to
    // return a value.
    QTest::newRow("deleted default constructor")
            << Files{quickFixFile("a.cpp", "struct S\n{\n    S() = delete;\n};\nS @make();\n",
                                  "struct S\n{\n    S() = delete;\n};\nS make()\n{\n    \n}\n")}
            << "Add Definition Here";
    // P declares no constructor, and its implicit default one is deleted because R has none. The
    // check thus has to look at the members of a class and not only at its constructors.
    QTest::newRow("member without a default constructor")
            << Files{quickFixFile("a.cpp", noDefault + "struct P\n{\n    R r;\n};\nP @make();\n",
                                  noDefault + "struct P\n{\n    R r;\n};\nP make()\n{\n    \n}\n")}
            << "Add Definition Here";
    // The shape of a test result: an enumeration, pointers, a number and a
    // class made from "{}".
    const QByteArray part = "namespace std {\nclass string\n{\npublic:\n    string();\n};\n}\n"
            "class Part\n{\npublic:\n    enum Type { Success, Failure };\n"
            "    Part(Type type, const char *file, int line, const std::string &message);\n};\n";
    // Each argument follows from its parameter's type: "{}" for the enumeration, nullptr for the
    // pointer, "int{}" for the number and "{}" for the string, which has a default constructor.
    QTest::newRow("constructor of an enumeration, pointers, a number and a class")
            << Files{quickFixFile("a.cpp", part + "struct A\n{\n    Part @part();\n};\n",
                                  part + "struct A\n{\n    Part part();\n};\n\n"
                                  "Part A::part()\n{\n    \n"
                                  "    return Part({}, nullptr, int{}, {});\n}\n")}
            << "Add Definition Outside Class";
    // The same four arguments now build the static local that the reference refers to.
    QTest::newRow("reference to a class made by its constructor")
            << Files{quickFixFile("a.cpp", part + "struct A\n{\n    const Part &@at(int i) const;\n};\n",
                                  part + "struct A\n{\n    const Part &at(int i) const;\n};\n\n"
                                  "const Part &A::at(int i) const\n{\n    \n"
                                  "    static const Part value({}, nullptr, int{}, {});\n"
                                  "    return value;\n}\n")}
            << "Add Definition Outside Class";
    // A template's parameter is deduced from the argument, which the types
    // do not give; a copy needs an object to copy.
    const QByteArray result = "class Result\n{\npublic:\n    Result(const Result &other);\n"
            "    template<class T>\n    explicit Result(const T &success);\n"
            "    Result operator!() const;\n};\n";
    // Only the copy gets the cursor mark. The unmarked text remains for the expected result and
    // for the free function in the next row.
    QByteArray resultMarked = result;
    resultMarked.replace("operator!", "@operator!");
    // The member has an object of the right class at hand, so the copy constructor can be used
    // with *this. The const of the function does no harm, as the copy takes a const reference.
    QTest::newRow("class made by a constructor template returns a copy of the object")
            << Files{quickFixFile("a.cpp", resultMarked,
                                  result + "\nResult Result::operator!() const\n{\n    \n"
                                  "    return *this;\n}\n")}
            << "Add Definition Outside Class";
    // A free function has no object to copy, and the template alone gives no argument type to
    // choose, so no value is written.
    QTest::newRow("class made by a constructor template only, free function")
            << Files{quickFixFile("a.cpp", result + "Result @success();\n",
                                  result + "Result success()\n{\n    \n}\n")}
            << "Add Definition Here";
    // Both constructors take two arguments, so the smallest count does not single one out.
    const QByteArray twoWays = "struct T\n{\n    T(int n, int m);\n    T(const char *s, int m);\n};\n";
    // With no single candidate the body stays empty. One of the two is not picked just because it
    // is declared first.
    QTest::newRow("two constructors taking as many arguments")
            << Files{quickFixFile("a.cpp", twoWays + "T @make();\n",
                                  twoWays + "T make()\n{\n    \n}\n")}
            << "Add Definition Here";
    // Members of a class are private by default, so the one constructor is out of reach for
    // make().
    const QByteArray privateMaker = "class T\n{\n    T(int n);\n};\n";
    QTest::newRow("private constructor")
            << Files{quickFixFile("a.cpp", privateMaker + "T @make();\n",
                                  privateMaker + "T make()\n{\n    \n}\n")}
            << "Add Definition Here";
    // "int{}" is a temporary, and a reference that is not const cannot bind to it.
    const QByteArray takesReference = "struct T\n{\n    T(int &n);\n};\n";
    QTest::newRow("constructor taking a reference")
            << Files{quickFixFile("a.cpp", takesReference + "T @make();\n",
                                  takesReference + "T make()\n{\n    \n}\n")}
            << "Add Definition Here";
    // Shape has a pure function, so no object of it can exist.
    const QByteArray abstract = "struct Shape\n{\n    virtual double area() const = 0;\n};\n";
    // Even a static local to refer to would need such an object, so a reference result does not
    // help here.
    QTest::newRow("reference to an abstract class")
            << Files{quickFixFile("a.cpp", abstract + "Shape &@unit();\n",
                                  abstract + "Shape &unit()\n{\n    \n}\n")}
            << "Add Definition Here";
    // A class that overrides its base's pure functions is made; one that
    // leaves one of them, or a base of an overload of it, is not.
    const QByteArray device = "class Device\n{\npublic:\n    virtual ~Device() = 0;\n"
            "    virtual int engine(int kind) const = 0;\n};\n";
    // Image overrides engine() with the same parameter and const, and its implicit destructor
    // overrides the pure ~Device(). No pure function is left, so "{}" makes an Image.
    QTest::newRow("class overriding its base's pure functions returns a value")
            << Files{quickFixFile("a.cpp", device + "class Image : public Device\n{\npublic:\n"
                                  "    Image();\n    int engine(int kind) const override;\n};\n"
                                  "Image @cached();\n",
                                  device + "class Image : public Device\n{\npublic:\n"
                                  "    Image();\n    int engine(int kind) const override;\n};\n"
                                  "Image cached()\n{\n    \n    return {};\n}\n")}
            << "Add Definition Here";
    // Without const, engine(int) hides the base's function but does not override it. Image stays
    // abstract, and the body stays empty although its default constructor is public.
    QTest::newRow("class overloading its base's pure function only")
            << Files{quickFixFile("a.cpp", device + "class Image : public Device\n{\npublic:\n"
                                  "    Image();\n    int engine(int kind);\n};\n"
                                  "Image @cached();\n",
                                  device + "class Image : public Device\n{\npublic:\n"
                                  "    Image();\n    int engine(int kind);\n};\n"
                                  "Image cached()\n{\n    \n}\n")}
            << "Add Definition Here";
    // A class defined below the new body is incomplete there.
    QTest::newRow("reference to a class defined below the place returns nothing")
            << Files{quickFixFile("a.cpp", "class B;\nB &@make();\nclass B\n{\n};\n",
                                  "class B;\nB &make()\n{\n    \n}\nclass B\n{\n};\n")}
            << "Add Definition Here";
    // A const member's object is const: no other reference binds to it.
    QTest::newRow("const member's reference to its own class")
            << Files{quickFixFile("a.cpp", "struct A\n{\n    int n;\n    A &@self() const;\n};\n",
                                  "struct A\n{\n    int n;\n    A &self() const;\n};\n\n"
                                  "A &A::self() const\n{\n    \n    static A value{};\n"
                                  "    return value;\n}\n")}
            << "Add Definition Outside Class";
    // S cannot be made here because its default constructor is protected. The stream passed in is
    // of the result's type and outlives the call, so it is returned.
    QTest::newRow("stream reference returns the stream parameter")
            << Files{quickFixFile("a.cpp", protectedDefault + "S &@operator<<(S &os, int x);\n",
                                  protectedDefault + "S &operator<<(S &os, int x)\n{\n    \n"
                                  "    return os;\n}\n")}
            << "Add Definition Here";
    // The shapes of the standard library's string and stream.
    const QByteArray library = "namespace std {\ntemplate<class C> struct traits;\n"
            "template<class C, class T = traits<C>>\nclass basic_string\n{\npublic:\n"
            "    basic_string() noexcept;\n    basic_string(const C *s);\n};\n"
            "typedef basic_string<char> string;\n"
            "template<class C, class T = traits<C>>\nclass basic_ostream\n{\nprotected:\n"
            "    basic_ostream();\npublic:\n    explicit basic_ostream(void *buffer);\n};\n"
            "typedef basic_ostream<char> ostream;\n}\n";
    // The name std::string leads through the typedef to the template basic_string, whose public
    // default constructor allows "{}". The one taking a pointer is not needed.
    QTest::newRow("typedef of a class template with a default constructor")
            << Files{quickFixFile("a.cpp", library + "std::string @name();\n",
                                  library + "std::string name()\n{\n    \n    return {};\n}\n")}
            << "Add Definition Here";
    // The default constructor is protected, so the public one taking a pointer is used, with
    // nullptr. The static local keeps the typedef's name, std::ostream.
    QTest::newRow("reference to a stream")
            << Files{quickFixFile("a.cpp", library + "std::ostream &@out();\n",
                                  library + "std::ostream &out()\n{\n    \n"
                                  "    static std::ostream value(nullptr);\n    return value;\n}\n")}
            << "Add Definition Here";
    // No lvalue binds to an rvalue reference: a static value is cast to it.
    QTest::newRow("rvalue reference returns a static value cast to it")
            << Files{quickFixFile("a.cpp", "struct A\n{\n    A &&@take();\n};\n",
                                  "struct A\n{\n    A &&take();\n};\n\n"
                                  "A &&A::take()\n{\n    \n    static A value{};\n"
                                  "    return static_cast<A &&>(value);\n}\n")}
            << "Add Definition Outside Class";
    // The const has to appear both on the static local and in the cast, since a cast to plain R &&
    // would not accept a const object.
    QTest::newRow("rvalue reference to a const class made by its constructor")
            << Files{quickFixFile("a.cpp", noDefault + "const R &&@take();\n",
                                  noDefault + "const R &&take()\n{\n    \n"
                                  "    static const R value(int{});\n"
                                  "    return static_cast<const R &&>(value);\n}\n")}
            << "Add Definition Here";
    // The constructor wants a reference, so no static value is possible and the object itself is
    // cast instead. The peek() declared next to it only shows that other members are left alone.
    QTest::newRow("rvalue reference to its own class it cannot make returns the object")
            << Files{quickFixFile("a.cpp", "struct A\n{\n    A(int &n);\n    A &&@take();\n"
                                           "    const A &&peek() const;\n};\n",
                                  "struct A\n{\n    A(int &n);\n    A &&take();\n"
                                  "    const A &&peek() const;\n};\n\n"
                                  "A &&A::take()\n{\n    \n    return static_cast<A &&>(*this);\n}\n")}
            << "Add Definition Outside Class";
    // In a const member *this is const and cannot be cast to A &&. With no value to be made
    // either, nothing is left to return.
    QTest::newRow("const member's rvalue reference to its own class it cannot make")
            << Files{quickFixFile("a.cpp", "struct A\n{\n    A(int &n);\n    A &&@take() const;\n};\n",
                                  "struct A\n{\n    A(int &n);\n    A &&take() const;\n};\n\n"
                                  "A &&A::take() const\n{\n    \n}\n")}
            << "Add Definition Outside Class";
    // Casting needs an object first, and an abstract class has none to offer.
    QTest::newRow("rvalue reference to an abstract class returns nothing")
            << Files{quickFixFile("a.cpp", abstract + "Shape &&@take();\n",
                                  abstract + "Shape &&take()\n{\n    \n}\n")}
            << "Add Definition Here";
    // A constructor whose parameters all have defaults is a default constructor too, so "{}"
    // works. Only f gets a body, while g keeps its bare declaration.
    QTest::newRow("class with a default constructor returns a value")
            << Files{quickFixFile("a.cpp", "class S\n{\npublic:\n    S(int x = 0);\n};\n"
                                           "enum E { One };\nstruct A\n{\n    S @f();\n    E g();\n};\n",
                                  "class S\n{\npublic:\n    S(int x = 0);\n};\n"
                                  "enum E { One };\nstruct A\n{\n    S f();\n    E g();\n};\n\n"
                                  "S A::f()\n{\n    \n    return {};\n}\n")}
            << "Add Definition Outside Class";
    // The constructor is private, but the new body belongs to the class and may use it. The same
    // constructor would be out of reach for a free function.
    QTest::newRow("own private default constructor")
            << Files{quickFixFile("a.cpp", "class A\n{\n    A();\npublic:\n    static A &@instance();\n};\n",
                                  "class A\n{\n    A();\npublic:\n    static A &instance();\n};\n\n"
                                  "A &A::instance()\n{\n    \n    static A value{};\n"
                                  "    return value;\n}\n")}
            << "Add Definition Outside Class";

    // A constructor sets the const members the class leaves unset.
    const QByteArray constMembers = "class A\n{\npublic:\n    explicit @A(int code);\nprivate:\n"
                                    "    const int code_;\n    int *const p_;\n    const int q_ = 1;\n"
                                    "    int m_;\n    static const int s_;\n};\n";
    // The text as it must be after the change, before the definition is added: the class is the
    // same with the cursor mark removed.
    QByteArray constMembersDeclared = constMembers;
    constMembersDeclared.replace('@', QByteArray());
    // Only code_ and p_ are set. The others need nothing: q_ has its value in the class, m_ is not
    // const and s_ is static. The parameter code is not used for code_, and explicit stays on the
    // declaration.
    QTest::newRow("constructor sets const members, outside class")
            << Files{quickFixFile("a.cpp", constMembers,
                                  constMembersDeclared + "\nA::A(int code) : code_{}, p_{}\n{\n    \n}\n")}
            << "Add Definition Outside Class";
    // For the place inside the class no text is appended. The declaration in the copied class is
    // replaced by one with the initializers and a body.
    QByteArray constMembersInside = constMembersDeclared;
    constMembersInside.replace("explicit A(int code);",
                               "explicit A(int code) : code_{}, p_{}\n    {\n        \n    }");
    // Here explicit remains, because the declaration itself grows into the definition.
    QTest::newRow("constructor sets const members, inside class")
            << Files{quickFixFile("a.h", constMembers, constMembersInside)}
            << "Add Definition Inside Class";

    // And makes the members whose class has no default constructor; a
    // typedef or an array may make a member const.
    const QByteArray madeMembers = "struct Where\n{\n    Where(const char *file, int line);\n};\n"
                                   "class A\n{\npublic:\n    @A();\nprivate:\n"
                                   "    typedef const int Code;\n    Where where_;\n"
                                   "    const Where at_;\n    Code code_;\n    const int list_[2];\n"
                                   "    Where *next_;\n};\n";
    QByteArray madeMembersDeclared = madeMembers;
    madeMembersDeclared.replace('@', QByteArray());
    // Both Where members get arguments for their constructor. code_ is const through its typedef
    // and list_ through its elements, so they get "{}". The pointer next_ is itself not const and
    // is left out. The order is that of the declarations, which is also the order of
    // initialization.
    QTest::newRow("constructor makes members without a default constructor")
            << Files{quickFixFile("a.cpp", madeMembers,
                                  madeMembersDeclared + "\nA::A() : where_(nullptr, int{}), "
                                  "at_(nullptr, int{}), code_{}, list_{}\n{\n    \n}\n")}
            << "Add Definition Outside Class";
    // A member of an explicit specialization is no template's.
    const QByteArray specialization = "template<class T>\nclass M;\ntemplate<>\nclass M<int>\n{\n"
                                      "public:\n    M(const char *s);\n};\n";
    QByteArray specializationMarked = specialization;
    // Sets the cursor mark on the constructor in the copy only, as the unmarked text starts the
    // expected result.
    specializationMarked.replace("M(const", "@M(const");
    // The definition is written without "template<>" and names the class as M<int>. As it is no
    // template, it needs inline in a header like any ordinary member.
    QTest::newRow("outside class, explicit specialization")
            << Files{quickFixFile("a.h", specializationMarked,
                                  specialization + "\ninline M<int>::M(const char *s)\n{\n    \n}\n")}
            << "Add Definition Outside Class";

    // The definition goes behind the class, in no other class or function.
    QTest::newRow("outside class, neighbour defined in the class")
            << Files{quickFixFile("a.cpp", "class A\n{\npublic:\n    @A();\n"
                                           "    template<class T> A &operator<<(const T &v) { return *this; }\n"
                                           "    A &operator<<(const char *s);\n};\n",
                                  "class A\n{\npublic:\n    A();\n"
                                  "    template<class T> A &operator<<(const T &v) { return *this; }\n"
                                  "    A &operator<<(const char *s);\n};\n\nA::A()\n{\n    \n}\n")}
            << "Add Definition Outside Class";
    // N is opened twice, and the class is in the second block. The definition has to land behind
    // the class there, not in the first block where g() is declared.
    QTest::newRow("outside class, namespace reopened before the class")
            << Files{quickFixFile("a.h", "namespace N {\nvoid g();\n}\nnamespace N {\nclass A\n{\n"
                                         "public:\n    void @f();\n};\n}\n",
                                  "namespace N {\nvoid g();\n}\nnamespace N {\nclass A\n{\n"
                                  "public:\n    void f();\n};\n\ninline void A::f()\n{\n    \n}\n}\n")}
            << "Add Definition Outside Class";
    // The neighbour g is defined in a later block of N, so f follows it there instead of standing
    // directly behind the class.
    QTest::newRow("outside class, next to a neighbour in the namespace reopened")
            << Files{quickFixFile("a.h", "namespace N {\nclass A\n{\npublic:\n    void g();\n    void @f();\n};\n}\n"
                                         "namespace N {\ninline void A::g() {}\n}\n",
                                  "namespace N {\nclass A\n{\npublic:\n    void g();\n    void f();\n};\n}\n"
                                  "namespace N {\ninline void A::g() {}\n\ninline void A::f()\n{\n    \n}\n}\n")}
            << "Add Definition Outside Class";
    // The source's place is not the header's: the definition goes behind
    // the class, which ends at its semicolon.
    QTest::newRow("outside class, macro before the class's semicolon")
            << Files{quickFixFile("a.h", "#define UNUSED __attribute__((unused))\n"
                                         "class A\n{\npublic:\n    void @f();\n} UNUSED;\nint x;\n",
                                  "#define UNUSED __attribute__((unused))\n"
                                  "class A\n{\npublic:\n    void f();\n} UNUSED;\n\n"
                                  "inline void A::f()\n{\n    \n}\nint x;\n"),
                     quickFixFile("a.cpp", "#include \"a.h\"\n")}
            << "Add Definition Outside Class";
    // A member type of an instance keeps the instance's arguments.
    const QByteArray vec = "namespace lib {\ntemplate<class T>\nstruct Vec\n{\n"
                           "    typedef T *iterator;\n    iterator begin();\n};\n}\n";
    // The result and the parameter use different instances of Vec, and each keeps its own
    // arguments. Resolving iterator down to its typedef would leave a bare T *, which means
    // nothing in this place.
    QTest::newRow("outside class, member types of an instance")
            << Files{quickFixFile("a.cpp", vec + "struct A\n{\n    lib::Vec<int>::iterator @f("
                                           "lib::Vec<char>::iterator i);\n};\n",
                                  vec + "struct A\n{\n    lib::Vec<int>::iterator f("
                                  "lib::Vec<char>::iterator i);\n};\n\n"
                                  "lib::Vec<int>::iterator A::f(lib::Vec<char>::iterator i)\n{\n"
                                  "    \n    return {};\n}\n")}
            << "Add Definition Outside Class";
    // The definition is placed inside lib, so Vec<int> is written without the namespace that the
    // previous row needed.
    QTest::newRow("outside class, member type of an instance from its namespace")
            << Files{quickFixFile("a.cpp", vec + "namespace lib {\nstruct A\n{\n"
                                           "    Vec<int>::iterator @f();\n};\n}\n",
                                  vec + "namespace lib {\nstruct A\n{\n    Vec<int>::iterator f();\n};\n\n"
                                  "Vec<int>::iterator A::f()\n{\n    \n    return {};\n}\n}\n")}
            << "Add Definition Outside Class";
    // A member of the class template itself, through the instance of its
    // parameters; ahead of the definition's name that is a dependent scope.
    QByteArray vecMarked = vec;
    // Swaps begin() for a function that uses iterator both as its result and as a parameter, on a
    // copy, so that vec itself stays as it was.
    vecMarked.replace("iterator begin();", "const iterator &@at(iterator i, int n);");
    // The result type stands before the name Vec<T>::at, where iterator depends on T and needs
    // typename. The parameter follows that name and does without. The replace() calls work on a
    // temporary copy, which leaves vecMarked unchanged for the original text.
    QTest::newRow("outside class, member types of a class template")
            << Files{quickFixFile("a.h", vecMarked,
                                  QByteArray(vecMarked).replace('@', QByteArray()).replace("};\n}\n", "};\n\n"
                                  "template<class T>\nconst typename Vec<T>::iterator &Vec<T>::at("
                                  "Vec<T>::iterator i, int n)\n{\n    \n"
                                  "    static const Vec<T>::iterator value{};\n    return value;\n}\n\n}\n"))}
            << "Add Definition Outside Class";
    // The definition cannot go directly behind D, as that is still inside A. It goes behind the
    // outer class and spells out the path A::D::D.
    QTest::newRow("outside class, nested class")
            << Files{quickFixFile("a.cpp", "class A\n{\n    struct D\n    {\n        @D(int t);\n"
                                           "        int type;\n    };\n    int m;\n};\n",
                                  "class A\n{\n    struct D\n    {\n        D(int t);\n"
                                  "        int type;\n    };\n    int m;\n};\n\n"
                                  "A::D::D(int t)\n{\n    \n}\n")}
            << "Add Definition Outside Class";

    // The return statement is indented one level deeper than the function, to match the body line
    // above it.
    QTest::newRow("inside class returns a value")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    int *@f();\n};\n",
                                  "class A\n{\npublic:\n    int *f()\n    {\n        \n"
                                  "        return {};\n    }\n};\n")}
            << "Add Definition Inside Class";
}

void tst_InsertDeclDef::perform()
{
    QFETCH(Files, files);
    QFETCH(QString, offer);

    QString error;
    // The steps build on each other: the files are loaded, the offer is performed at their cursor,
    // and only then are they compared.
    QVERIFY2(m_case.load(files, &error), qPrintable(error));
    QVERIFY2(m_case.perform(offer, &error), qPrintable(error));
    QString diff;
    // On a mismatch diff tells what differs, which matters here because many rows vary only in
    // blanks.
    QVERIFY2(m_case.matchesExpected(&diff), qPrintable(diff));

    // An unopened file is written on disk and stays closed; an open one
    // takes the change as one undo step.
    for (const QuickFixTestFile &f : files) {
        // Gives null for a file no document is open for, so the same lookup serves both cases
        // below.
        auto document = qobject_cast<TextEditor::TextDocument *>(
                    Core::DocumentModel::documentForFilePath(m_case.path(f.name)));
        if (!f.open) {
            // The result was written without leaving a document open for the file behind the
            // user's back.
            QVERIFY2(!document, qPrintable(f.name));
            continue;
        }
        QVERIFY(document);
        // With no expected text there was no change to take back in this file, and an undo step
        // would prove nothing.
        if (f.expected.isEmpty())
            continue;
        // Exactly one undo is made. If the offer had edited the document in several steps, part of
        // the change would remain and the comparison below would fail.
        document->document()->undo();
        QByteArray original = f.original;
        // The mark is no part of the loaded document, so it is removed from the copy before
        // comparing.
        original.replace('@', QByteArray());
        QCOMPARE(document->plainText(), QString::fromUtf8(original));
    }
}

void tst_InsertDeclDef::cursorOnBodyLine_data()
{
    // These files give no expected text, since only the cursor's place is checked. The rows cover
    // each place in the open file itself.
    QTest::addColumn<Files>("files");
    QTest::addColumn<QString>("offer");

    QTest::newRow("inside class")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    void @f();\n};\n")}
            << "Add Definition Inside Class";
    QTest::newRow("outside class")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    void @f();\n};\n")}
            << "Add Definition Outside Class";
    // Here the declaration is replaced on the spot, and "int x;" follows the new body.
    QTest::newRow("here")
            << Files{quickFixFile("a.cpp", "void @f();\nint x;\n")} << "Add Definition Here";
    QTest::newRow("here in a header")
            << Files{quickFixFile("a.h", "void @f();\nint x;\n")} << "Add Definition Here";
}

// The cursor waits on the empty line of the new body.
void tst_InsertDeclDef::cursorOnBodyLine()
{
    QFETCH(Files, files);
    QFETCH(QString, offer);

    QString error;
    QVERIFY2(m_case.load(files, &error), qPrintable(error));
    QVERIFY2(m_case.perform(offer, &error), qPrintable(error));
    // Read after the offer was performed, so this is where typing would continue.
    const QTextCursor cursor = m_case.editorWidget()->textCursor();
    const QTextBlock block = cursor.block();
    // The body line is not truly empty, it holds the indentation, so the text is trimmed first.
    // The two neighbours must be lone braces, which rules out a blank line elsewhere in the file.
    QVERIFY2(block.text().trimmed().isEmpty(), qPrintable(block.text()));
    QVERIFY(block.previous().text().trimmed() == QLatin1String("{"));
    QVERIFY(block.next().text().trimmed() == QLatin1String("}"));
}

// The lookups the other fixes share, on a parsed document.
void tst_InsertDeclDef::sharedLookups()
{
    using namespace CPlusPlus;
    // Three definitions at file scope cover the three cases: a member of a class, a function of a
    // namespace named by qualification, and a plain global function. The first two also have a
    // declaration inside N.
    const QByteArray source =
            "namespace N {\n"
            "class A { void f(); };\n"
            "void g();\n"
            "}\n"
            "void N::A::f() {}\n"
            "void N::g() {}\n"
            "void h() {}\n";
    // The path is only a name, as the text is set directly. The source has to be set before
    // parse(), and check() has to follow it, since the symbols read below come from that step.
    Document::Ptr doc = Document::create(QLatin1String("/shared.cpp"));
    doc->setUtf8Source(source);
    doc->parse();
    doc->check();
    Snapshot snapshot;
    // The lookup context works on the document and the snapshot together, so the document is put
    // in before the context is made.
    snapshot.insert(doc);
    const LookupContext context(doc, snapshot);

    // Keyed by the name as written, qualification included, such as "N::A::f".
    QHash<QString, Function *> definitions;
    Namespace *global = doc->globalNamespace();
    const Overview printer;
    for (int i = 0; i < global->memberCount(); ++i) {
        // Definitions written at file scope are direct members of the global namespace even when
        // their names are qualified. The declarations inside N are not reached by this loop.
        if (Function *function = global->memberAt(i)->asFunction())
            definitions.insert(printer.prettyName(function->name()), function);
    }
    // Makes sure that all three were found. A missing key would give a null function to the calls
    // below.
    QCOMPARE(definitions.size(), 3);

    using CppEditor::Internal::classOfMemberFunction;
    using CppEditor::Internal::namespaceOfFunction;
    Class *klass = classOfMemberFunction(context, definitions.value("N::A::f"));
    QVERIFY(klass);
    // The class carries its own short name, not the path N::A.
    QCOMPARE(printer.prettyName(klass->name()), QString("A"));
    // The two lookups exclude each other: for a member function the class is the answer and the
    // namespace lookup gives null.
    QVERIFY(!namespaceOfFunction(context, definitions.value("N::A::f")));

    // The qualifier N looks just like a class name would, so this depends on resolving it and not
    // on finding a qualified name.
    QVERIFY(!classOfMemberFunction(context, definitions.value("N::g")));
    Namespace *ns = namespaceOfFunction(context, definitions.value("N::g"));
    QVERIFY(ns);
    QCOMPARE(printer.prettyName(ns->name()), QString("N"));

    QVERIFY(!classOfMemberFunction(context, definitions.value("h")));
    // The global namespace is not reported as a result: h has no qualifier, and both lookups give
    // null.
    QVERIFY(!namespaceOfFunction(context, definitions.value("h")));

    // The text is what would be put into the class: without the qualifier N::A::, with a semicolon
    // and a line end.
    QCOMPARE(CppEditor::Internal::declarationTextFor(definitions.value("N::A::f")),
             QString("void f();\n"));
}

void tst_InsertDeclDef::classOfMemberFunction_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("classIndex"); // in the order the classes are declared; -1: none

    // Each of the three building blocks declares the same f(), so finding a member of that name
    // and type does not tell the classes apart. Only the template arguments do.
    const QByteArray primary = "template<class T> struct S\n{\n    void f();\n};\n";
    const QByteArray specialization = "template<> struct S<int>\n{\n    void f();\n};\n";
    const QByteArray partial = "template<class T> struct S<T *>\n{\n    void f();\n};\n";
    // The primary is class 0 and the specialization class 1, so S<int>::f belongs to 1.
    QTest::newRow("member of an explicit specialization")
            << primary + specialization + "void S<int>::f() {}\n" << 1;
    // S<T> uses the template's own parameter and means the primary, although a specialization is
    // declared nearer to the definition.
    QTest::newRow("member of the primary template")
            << primary + specialization + "template<class T>\nvoid S<T>::f() {}\n" << 0;
    // There is no S<char> class, only S<int>. The member is specialized on its own and its class
    // is the primary's, index 0.
    QTest::newRow("member of an instance without a specialization")
            << primary + specialization + "template<>\nvoid S<char>::f() {}\n" << 0;
    // The classes are now inside N and the definition outside it, so the qualifier is resolved
    // through the namespace before the arguments decide.
    QTest::newRow("explicit specialization in a namespace")
            << "namespace N {\n" + primary + specialization + "}\nvoid N::S<int>::f() {}\n" << 1;
    // The primary's f is defined before the specialization appears. The test takes the last
    // definition, S<int>::f, and that earlier one must not draw the answer to class 0.
    QTest::newRow("specialization declared after the primary's members")
            << primary + "template<class T>\nvoid S<T>::f() {}\n" + specialization
               + "void S<int>::f() {}\n" << 1;
    // The second specialization is made from a copy of the first, with "int" replaced by "char".
    // The classes are then S, S<int> and S<char>, so the answer is 2 and not the first
    // specialization found.
    QTest::newRow("second of two explicit specializations")
            << primary + specialization + QByteArray(specialization).replace("int", "char")
               + "void S<char>::f() {}\n" << 2;
    // The arguments have to match the pattern T * and not a concrete type. Plain T would mean the
    // primary, index 0.
    QTest::newRow("member of a partial specialization")
            << primary + partial + "template<class T>\nvoid S<T *>::f() {}\n" << 1;
}

// The class a definition outside it belongs to, an explicit
// specialization's own where it has one.
void tst_InsertDeclDef::classOfMemberFunction()
{
    using namespace CPlusPlus;
    QFETCH(QByteArray, source);
    QFETCH(int, classIndex);

    Document::Ptr doc = Document::create(QLatin1String("/specialization.cpp"));
    doc->setUtf8Source(source);
    doc->parse();
    doc->check();
    Snapshot snapshot;
    snapshot.insert(doc);
    const LookupContext context(doc, snapshot);

    // The classes in their order, and the last function defined at
    // namespace scope.
    QList<Class *> classes;
    Function *definition = nullptr;
    // A queue of scopes still to visit. It starts with the global namespace and grows by each
    // nested one, so classes inside N are collected too.
    QList<Scope *> scopes{doc->globalNamespace()};
    while (!scopes.isEmpty()) {
        Scope *scope = scopes.takeFirst();
        for (int i = 0; i < scope->memberCount(); ++i) {
            Symbol *member = scope->memberAt(i);
            // A template symbol wraps the class or function it declares, so it is unwrapped before
            // its kind is tested. The wrapped declaration is checked for null below.
            if (Template *templ = member->asTemplate())
                member = templ->declaration();
            if (!member)
                continue;
            // A later function replaces an earlier one, so the last one met remains. The bodies of
            // classes are not visited, so their member declarations cannot take its place.
            if (Function *function = member->asFunction())
                definition = function;
            else if (Class *klass = member->asClass())
                classes << klass;
            else if (Namespace *ns = member->asNamespace())
                scopes << ns;
        }
    }
    // Without this check a source that failed to parse as intended would hand a null function to
    // the lookup.
    QVERIFY(definition);
    Class *klass = CppEditor::Internal::classOfMemberFunction(context, definition);
    // Compares positions and not names, since all these classes are called S. For a null class
    // indexOf() gives -1, which is how the column spells "none".
    QCOMPARE(classes.indexOf(klass), classIndex);
}

// Unlike the applicationless variant, this main creates the application object first, which the
// editors and their widgets need.
QTEST_MAIN(tst_InsertDeclDef)

#include "tst_insertdecldef.moc"

/*
 * Checks which accessor fixes are offered at the position that @ marks in a C++ text, and what the
 * files look like after one has been applied. Two table-driven tests share one fixture, m_case:
 * offers() loads a text and compares the names offered, while perform() passes input and result
 * texts to the fixture with the name of the fix to run. Qt Test runs initTestCase() first and
 * cleanupTestCase() last, and calls the matching _data() function to fill the table before a
 * test's rows run. The fixture reports a failure as text through an error pointer, which becomes
 * the message of the failed check.
 */
#include <testlib/quickfixtestcase.h>

#include <QtTest>

using TestLib::QuickFixTestFile;
using TestLib::quickFixFile;
using Files = QList<QuickFixTestFile>;

// Files is a column type in perform_data(), and test data travels through QMetaType. Declaring the
// element type is enough, as Qt handles a QList of a declared type by itself. The macro has to
// stay outside the unnamed namespace and ahead of the first addColumn<Files>().
Q_DECLARE_METATYPE(QuickFixTestFile)

namespace {

// These texts serve as filter in ownOffers() and as the fix to run in perform(), so they must
// match the offered names character for character. With another wording ownOffers() would drop the
// offer, and a row such as "plain member" would fail.
const QString both = QStringLiteral("Create Getter and Setter Member Functions");
const QString getter = QStringLiteral("Create Getter Member Function");
const QString setter = QStringLiteral("Create Setter Member Function");

// Drops fixes of other kinds that happen to be offered at the same position, so that the rows
// don't depend on them. Order and duplicates survive: {other, both, getter} becomes {both,
// getter}, and a name offered twice would still fail the comparison.
QStringList ownOffers(const QStringList &offers)
{
    QStringList own;
    for (const QString &offer : offers) {
        if (offer == both || offer == getter || offer == setter)
            own << offer;
    }
    return own;
}

} // namespace

// Getters and setters of data members, with the declaration in the class and
// the definitions in the paired source when there is one on disk.
class tst_GetterSetter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void offers_data();
    void offers();
    void perform_data();
    void perform();

private:
    // One fixture for the whole run: set up once, then loaded anew by each row, and torn down at
    // the end.
    TestLib::QuickFixTestCase m_case;
};

void tst_GetterSetter::initTestCase()
{
    QString error;
    QVERIFY2(m_case.setUp(&error), qPrintable(error));
}

void tst_GetterSetter::cleanupTestCase()
{
    m_case.tearDown();
}

void tst_GetterSetter::offers_data()
{
    // The values streamed into a row must follow the order and the exact types of these columns,
    // hence the explicit QByteArray() around the literals.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected");
    // Included by the text as "n.h" when not empty, never opened.
    QTest::addColumn<QByteArray>("header");

    // The order counts, because the lists are compared element by element: the combined fix first,
    // then the getter, then the setter.
    const QStringList all = {both, getter, setter};
    QTest::newRow("plain member")
            << QByteArray("class A\n{\n    int m_@count;\n};\n") << all << QByteArray();
    // A const member can't be assigned, which rules out the setter and with it the combined fix.
    QTest::newRow("const member")
            << QByteArray("class A\n{\n    const int m_@max = 1;\n};\n") << QStringList{getter}
            << QByteArray();
    // The declaration of setCount() alone counts as a setter, without a body. The combined fix
    // goes too, since half of it exists already.
    QTest::newRow("setter present")
            << QByteArray("class A\n{\n    void setCount(int);\n    int m_@count;\n};\n")
            << QStringList{getter} << QByteArray();
    QTest::newRow("getter present")
            << QByteArray("class A\n{\n    int count() const;\n    int m_@count;\n};\n")
            << QStringList{setter} << QByteArray();
    // Two reasons add up here: max() takes away the getter and const takes away the setter, so
    // nothing remains.
    QTest::newRow("getter present, const member")
            << QByteArray("class A\n{\n    int max() const;\n    const int m_@max = 1;\n};\n")
            << QStringList() << QByteArray();
    QTest::newRow("both present")
            << QByteArray("class A\n{\n    int count() const;\n    void setCount(int);\n"
                          "    int m_@count;\n};\n")
            << QStringList() << QByteArray();
    QTest::newRow("member function")
            << QByteArray("class A\n{\n    int @count();\n};\n") << QStringList() << QByteArray();
    // A function can't return an array, nor can an array be assigned, so neither accessor could be
    // written.
    QTest::newRow("array member")
            << QByteArray("class A\n{\n    int m_@counts[4];\n};\n") << QStringList()
            << QByteArray();
    QTest::newRow("local variable")
            << QByteArray("void f()\n{\n    int @count = 0;\n}\n") << QStringList()
            << QByteArray();
    // The marker sits between the star and the first letter of the name, a position that still has
    // to count as the member.
    QTest::newRow("behind the star")
            << QByteArray("class A\n{\n    int *@m_p;\n};\n") << all << QByteArray();
    // The getter returns by value, which needs the copy constructor that N deletes. The setter is
    // expected to be withheld as well.
    QTest::newRow("member that does not copy")
            << QByteArray("struct N\n{\n    N() = default;\n    N(const N &) = delete;\n};\n"
                          "class A\n{\n    N m_@n;\n};\n")
            << QStringList() << QByteArray();
    // D says nothing about copying itself. Its implicit copy constructor is deleted because the
    // one of B is private, so the answer depends on looking at the base class.
    QTest::newRow("member whose base does not copy")
            << QByteArray("class B\n{\npublic:\n    B();\nprivate:\n    B(const B &);\n"
                          "    B &operator=(const B &);\n};\n"
                          "struct D : B {};\nclass A\n{\n    D m_@d;\n};\n")
            << QStringList() << QByteArray();
    // No copy operation is mentioned in M, but declaring a move constructor makes the implicit
    // copy constructor and copy assignment deleted.
    QTest::newRow("member that only moves")
            << QByteArray("struct M\n{\n    M();\n    M(M &&);\n};\n"
                          "class A\n{\n    M m_@m;\n};\n")
            << QStringList() << QByteArray();
    // N is known through the included header alone. This row and the next differ just in delete
    // against default, so a copy constructor that is merely declared must not withdraw the offers.
    QTest::newRow("member whose header type does not copy")
            << QByteArray("#include \"n.h\"\nclass A\n{\n    N m_@n;\n};\n") << QStringList()
            << QByteArray("struct N\n{\n    N();\n    N(const N &) = delete;\n};\n");
    QTest::newRow("member whose header type copies")
            << QByteArray("#include \"n.h\"\nclass A\n{\n    N m_@n;\n};\n") << all
            << QByteArray("struct N\n{\n    N();\n    N(const N &) = default;\n};\n");
    // The array shows up after two steps, Rows to Row to int[4]; looking at the written type or at
    // one typedef would miss it.
    QTest::newRow("array through a typedef")
            << QByteArray("typedef int Row[4];\ntypedef Row Rows;\nclass A\n{\n    Rows m_@rows;\n};\n")
            << QStringList() << QByteArray();
    // A bit-field can't be bound to a non-const reference, but returning it by value and assigning
    // to it both work.
    QTest::newRow("bit-field")
            << QByteArray("class A\n{\n    int m_@flag : 1;\n};\n") << all << QByteArray();
    // An anonymous union can't have member functions, and it has no name to qualify a definition
    // with.
    QTest::newRow("anonymous union")
            << QByteArray("class A\n{\n    union {\n        int m_@i;\n        float m_f;\n    };\n};\n")
            << QStringList() << QByteArray();
    QTest::newRow("anonymous struct")
            << QByteArray("class A\n{\n    struct {\n        int m_@i;\n    };\n};\n")
            << QStringList() << QByteArray();
    // The variable m_s makes the difference to the row before: the struct is now an ordinary class
    // without a name, which can hold member functions defined in its body.
    QTest::newRow("unnamed class with a variable")
            << QByteArray("class A\n{\n    struct {\n        int m_@i;\n    } m_s;\n};\n")
            << all << QByteArray();
    QTest::newRow("typedef")
            << QByteArray("class A\n{\n    typedef int @size_type;\n};\n") << QStringList()
            << QByteArray();
    // A macro's use makes the declaration: its arguments, such as a mocked
    // function's parameters, need not be members.
    QTest::newRow("name in a macro argument")
            << QByteArray("#define FIELDS(a, b) a; b;\n"
                          "class A\n{\n    FIELDS(int m_@key, int m_value)\n};\n")
            << QStringList() << QByteArray();
    // The parameter list is pasted in three places: for save it yields Function<bool (const Key
    // &key, int value)>, the parameters of save() itself and the Mocker type of mocker_save. The
    // marked key is a parameter in each of them; the data member that comes out is mocker_save,
    // which the marker isn't on.
    QTest::newRow("parameter of a mocked function")
            << QByteArray("template <class F> struct Function { typedef bool Result; };\n"
                          "template <class F> struct Mocker { int calls; };\n"
                          "#define MOCK(ret, name, params) \\\n"
                          "    typename Function<ret params>::Result name params \\\n"
                          "    { return false; } \\\n"
                          "    mutable Mocker<ret params> mocker_##name\n"
                          "struct Key {};\n"
                          "class A\n{\npublic:\n"
                          "    MOCK(bool, save, (const Key &@key, int value));\n};\n")
            << QStringList() << QByteArray();
    QTest::newRow("typedef in a specialization")
            << QByteArray("template <typename T> struct A;\n"
                          "template <> struct A<int>\n{\n    typedef int @value_type;\n};\n")
            << QStringList() << QByteArray();
}

void tst_GetterSetter::offers()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);
    QFETCH(QByteArray, header);

    // The marked text comes first. A header is added under the name n.h, which must agree with the
    // #include in the row's text.
    Files files{quickFixFile("a.cpp", text)};
    if (!header.isEmpty())
        files << quickFixFile("n.h", header, QByteArray(), false);
    QString error;
    QVERIFY2(m_case.load(files, &error), qPrintable(error));
    QCOMPARE(ownOffers(m_case.offers()), expected);
    // Sorting by priority must keep the same sequence, so the combined fix may not fall behind the
    // single ones.
    QCOMPARE(ownOffers(m_case.offersByPriority()), expected);
}

// In each row the first file carries the marker in its input, and the result text has none.
// Results are written out in full, down to the indentation of otherwise empty lines.
void tst_GetterSetter::perform_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<QString>("offer");

    // A stand-alone stub lets the texts use a class type called QString without Qt headers. It
    // goes in front of both input and result, so that the two differ just by the fix.
    const QByteArray qstring = "class QString {};\n";

    // The class has no public section, so one is opened after the member, preceded by a line of
    // four spaces. Without the prefix, m_count gives count() and the parameter count.
    QTest::newRow("m_ prefix")
            << Files{quickFixFile("a.cpp", "class A\n{\n    int m_@count;\n};\n",
                                  "class A\n{\n    int m_count;\n    \npublic:\n"
                                  "    int count() const;\n    void setCount(int count);\n};\n\n"
                                  "int A::count() const\n{\n    return m_count;\n}\n\n"
                                  "void A::setCount(int count)\n{\n    m_count = count;\n}\n")}
            << both;
    // With no prefix to strip, a getter count() would clash with the member, so it becomes
    // getCount(). The parameter is called value because count would hide the member and "count =
    // count" would assign the parameter to itself.
    QTest::newRow("no convention")
            << Files{quickFixFile("a.cpp", "class A\n{\npublic:\n    int @count;\n};\n",
                                  "class A\n{\npublic:\n    int count;\n    int getCount() const;\n"
                                  "    void setCount(int value);\n};\n\n"
                                  "int A::getCount() const\n{\n    return count;\n}\n\n"
                                  "void A::setCount(int value)\n{\n    count = value;\n}\n")}
            << both;
    // A class type is passed by const reference, whereas the int in the rows before goes by value.
    QTest::newRow("leading underscore, by reference")
            << Files{quickFixFile("a.cpp", qstring + "class A\n{\npublic:\n    QString _@name;\n};\n",
                                  qstring + "class A\n{\npublic:\n    QString _name;\n"
                                  "    void setName(const QString &name);\n};\n\n"
                                  "void A::setName(const QString &name)\n{\n    _name = name;\n}\n")}
            << setter;
    QTest::newRow("trailing underscore")
            << Files{quickFixFile("a.cpp", qstring + "class A\n{\npublic:\n    QString name_@;\n};\n",
                                  qstring + "class A\n{\npublic:\n    QString name_;\n"
                                  "    QString name() const;\n};\n\n"
                                  "QString A::name() const\n{\n    return name_;\n}\n")}
            << getter;
    // The m counts as a prefix when an upper-case letter follows: mValue gives value(). In the
    // next row mvalue is taken as a whole, and as value() is not derived from it, the getter
    // becomes getMvalue().
    QTest::newRow("m and upper case")
            << Files{quickFixFile("a.cpp", "class A\n{\npublic:\n    int m@Value;\n};\n",
                                  "class A\n{\npublic:\n    int mValue;\n    int value() const;\n};\n\n"
                                  "int A::value() const\n{\n    return mValue;\n}\n")}
            << getter;
    QTest::newRow("m and lower case")
            << Files{quickFixFile("a.cpp", "class A\n{\npublic:\n    int m@value;\n};\n",
                                  "class A\n{\npublic:\n    int mvalue;\n    int getMvalue() const;\n};\n\n"
                                  "int A::getMvalue() const\n{\n    return mvalue;\n}\n")}
            << getter;
    // The class already has getOther(), so the new getter follows that style: getCount() instead
    // of the count() that m_count gives elsewhere.
    QTest::newRow("existing get member")
            << Files{quickFixFile("a.cpp", "class A\n{\npublic:\n    int getOther() const;\n    int m_@count;\n};\n",
                                  "class A\n{\npublic:\n    int getOther() const;\n    int m_count;\n"
                                  "    int getCount() const;\n};\n\n"
                                  "int A::getCount() const\n{\n    return m_count;\n}\n")}
            << getter;
    // The getter returns int, not const int: const on a value returned by copy would have no use
    // for the caller.
    QTest::newRow("const member")
            << Files{quickFixFile("a.cpp", "class A\n{\npublic:\n    const int m_@max = 1;\n};\n",
                                  "class A\n{\npublic:\n    const int m_max = 1;\n    int max() const;\n};\n\n"
                                  "int A::max() const\n{\n    return m_max;\n}\n")}
            << getter;
    // The accessors become static too. A static function has no this, so the getter can't be
    // const, and the keyword appears in the declaration but must not be repeated in the definition
    // outside the class.
    QTest::newRow("static member")
            << Files{quickFixFile("a.cpp", "class A\n{\npublic:\n    static int m_@total;\n};\n",
                                  "class A\n{\npublic:\n    static int m_total;\n    static int total();\n"
                                  "    static void setTotal(int total);\n};\n\n"
                                  "int A::total()\n{\n    return m_total;\n}\n\n"
                                  "void A::setTotal(int total)\n{\n    m_total = total;\n}\n")}
            << both;
    QTest::newRow("pointer behind the star")
            << Files{quickFixFile("a.cpp", "class A\n{\npublic:\n    int *@m_p;\n};\n",
                                  "class A\n{\npublic:\n    int *m_p;\n    void setP(int *p);\n};\n\n"
                                  "void A::setP(int *p)\n{\n    m_p = p;\n}\n")}
            << setter;

    // The return type stands before A::, where the scope of the class isn't open yet, so it has to
    // be written A::Mode. Inside the class plain Mode will do.
    QTest::newRow("member type returned behind the class")
            << Files{quickFixFile("a.cpp", "class A\n{\npublic:\n    enum Mode { Off, On };\n"
                                  "    Mode m_@mode;\n};\n",
                                  "class A\n{\npublic:\n    enum Mode { Off, On };\n    Mode m_mode;\n"
                                  "    Mode mode() const;\n};\n\n"
                                  "A::Mode A::mode() const\n{\n    return m_mode;\n}\n")}
            << getter;
    // The bodies go into the class, which avoids repeating the template header. T may turn out to
    // be a large type, so the setter takes it by const reference.
    QTest::newRow("class template, inside")
            << Files{quickFixFile("a.cpp", "template <typename T>\nclass A\n{\npublic:\n    T m_@item;\n};\n",
                                  "template <typename T>\nclass A\n{\npublic:\n    T m_item;\n"
                                  "    T item() const\n    {\n        return m_item;\n    }\n"
                                  "    void setItem(const T &item)\n    {\n        m_item = item;\n    }\n};\n")}
            << both;
    // Members of a struct are public by default, yet with no label in the body a public: is
    // inserted here as well.
    QTest::newRow("specialization, inside")
            << Files{quickFixFile("a.cpp", "template <typename T> struct A;\n"
                                  "template <> struct A<int>\n{\n    int m_@value;\n};\n",
                                  "template <typename T> struct A;\n"
                                  "template <> struct A<int>\n{\n    int m_value;\n    \npublic:\n"
                                  "    int value() const\n    {\n        return m_value;\n    }\n};\n")}
            << getter;
    // The function is indented to the depth of B, not of A, and its body stays inside the nested
    // class.
    QTest::newRow("nested class, inside")
            << Files{quickFixFile("a.cpp", "class A\n{\npublic:\n    class B\n    {\n"
                                  "    public:\n        int m_@depth;\n    };\n};\n",
                                  "class A\n{\npublic:\n    class B\n    {\n"
                                  "    public:\n        int m_depth;\n"
                                  "        void setDepth(int depth)\n        {\n"
                                  "            m_depth = depth;\n        }\n    };\n};\n")}
            << setter;

    // Stripping m_ leaves a keyword, which can name neither a function nor a parameter. Hence
    // getDefault() and value; setDefault() is fine as it stands.
    QTest::newRow("keyword base name")
            << Files{quickFixFile("a.cpp", "class A\n{\npublic:\n    bool m_@default;\n};\n",
                                  "class A\n{\npublic:\n    bool m_default;\n    bool getDefault() const;\n"
                                  "    void setDefault(bool value);\n};\n\n"
                                  "bool A::getDefault() const\n{\n    return m_default;\n}\n\n"
                                  "void A::setDefault(bool value)\n{\n    m_default = value;\n}\n")}
            << both;
    // The word and is an alternative spelling of &&, so it is as unusable for the parameter as a
    // keyword.
    QTest::newRow("alternative operator base name")
            << Files{quickFixFile("a.cpp", "class A\n{\npublic:\n    int and_@;\n};\n",
                                  "class A\n{\npublic:\n    int and_;\n    void setAnd(int value);\n};\n\n"
                                  "void A::setAnd(int value)\n{\n    and_ = value;\n}\n")}
            << setter;
    // A function named like its class would be read as a constructor, so value_ in struct value
    // gives getValue().
    QTest::newRow("base name of the class")
            << Files{quickFixFile("a.cpp", "struct value\n{\n    int value_@;\n};\n",
                                  "struct value\n{\n    int value_;\n    \npublic:\n    int getValue() const;\n};\n\n"
                                  "int value::getValue() const\n{\n    return value_;\n}\n")}
            << getter;
    // A member function point() would hide the type point inside the class, where the declaration
    // of m_point uses it. In the next row the type is written N::size, which a member size()
    // doesn't affect, so that name stays short.
    QTest::newRow("base name of the member's type")
            << Files{quickFixFile("a.cpp", "struct point {};\nnamespace N { struct size {}; }\n"
                                  "class A\n{\npublic:\n    point m_@point;\n};\n",
                                  "struct point {};\nnamespace N { struct size {}; }\n"
                                  "class A\n{\npublic:\n    point m_point;\n    point getPoint() const;\n};\n\n"
                                  "point A::getPoint() const\n{\n    return m_point;\n}\n")}
            << getter;
    QTest::newRow("base name of the member's qualified type")
            << Files{quickFixFile("a.cpp", "namespace N { struct size {}; }\n"
                                  "class A\n{\npublic:\n    N::size m_@size;\n};\n",
                                  "namespace N { struct size {}; }\n"
                                  "class A\n{\npublic:\n    N::size m_size;\n    N::size size() const;\n};\n\n"
                                  "N::size A::size() const\n{\n    return m_size;\n}\n")}
            << getter;
    // The parameter is int & like the member, without const. The assignment writes to the object
    // m_r refers to, since a reference can't be bound anew.
    QTest::newRow("reference member")
            << Files{quickFixFile("a.cpp", "class A\n{\npublic:\n    A(int &r) : m_r(r) {}\n"
                                  "    int &m_@r;\n};\n",
                                  "class A\n{\npublic:\n    A(int &r) : m_r(r) {}\n    int &m_r;\n"
                                  "    void setR(int &r);\n};\n\n"
                                  "void A::setR(int &r)\n{\n    m_r = r;\n}\n")}
            << setter;
    // The two escaped bytes form one UTF-8 character, which must survive whole when m_ is
    // stripped. The escape ends before the r because that isn't a hexadecimal digit; a letter from
    // a to f there would be read as part of it.
    QTest::newRow("non-ASCII name")
            << Files{quickFixFile("a.cpp", "class A\n{\npublic:\n    int m_\xc3\xa4@rger;\n};\n",
                                  "class A\n{\npublic:\n    int m_\xc3\xa4rger;\n    int \xc3\xa4rger() const;\n};\n\n"
                                  "int A::\xc3\xa4rger() const\n{\n    return m_\xc3\xa4rger;\n}\n")}
            << getter;
    // The declaration goes behind the whole statement, which remains unsplit, and the name comes
    // from the marked declarator: m_b gives setB().
    QTest::newRow("second declarator")
            << Files{quickFixFile("a.cpp", "class A\n{\npublic:\n    int m_a, m_@b;\n};\n",
                                  "class A\n{\npublic:\n    int m_a, m_b;\n    void setB(int b);\n};\n\n"
                                  "void A::setB(int b)\n{\n    m_b = b;\n}\n")}
            << setter;
    // Used by name, m_r is an lvalue, and int && wouldn't bind to it. The getter therefore returns
    // int &.
    QTest::newRow("rvalue reference member")
            << Files{quickFixFile("a.cpp", "class A\n{\npublic:\n    int &&m_@r;\n};\n",
                                  "class A\n{\npublic:\n    int &&m_r;\n    int &r() const;\n};\n\n"
                                  "int &A::r() const\n{\n    return m_r;\n}\n")}
            << getter;
    // The existing public section lies above the enum, where State isn't declared yet and couldn't
    // be used as return type. A second public section is opened behind the member instead.
    QTest::newRow("private type declared below the public section")
            << Files{quickFixFile("a.cpp", "class A\n{\npublic:\n    void f();\nprivate:\n"
                                  "    enum State { Off, On };\n    State m_@state;\n};\n",
                                  "class A\n{\npublic:\n    void f();\nprivate:\n"
                                  "    enum State { Off, On };\n    State m_state;\n    \npublic:\n"
                                  "    State state() const;\n};\n\n"
                                  "A::State A::state() const\n{\n    return m_state;\n}\n")}
            << getter;
    // After the inserted public section private: is restored, otherwise m_count would become
    // public. The parameter type needs no A:: in the definition, because it comes after
    // A::setItems has opened the class scope.
    QTest::newRow("private type, members behind")
            << Files{quickFixFile("a.cpp", "template <typename T> class QList {};\n"
                                  "class A\n{\npublic:\n    void f();\nprivate slots:\n"
                                  "    void g();\nprivate:\n    struct Item {};\n    QList<Item> m_@items;\n"
                                  "    int m_count;\n};\n",
                                  "template <typename T> class QList {};\n"
                                  "class A\n{\npublic:\n    void f();\nprivate slots:\n"
                                  "    void g();\nprivate:\n    struct Item {};\n    QList<Item> m_items;\n    \n"
                                  "public:\n    void setItems(const QList<Item> &items);\n    \nprivate:\n"
                                  "    int m_count;\n};\n\n"
                                  "void A::setItems(const QList<Item> &items)\n{\n    m_items = items;\n}\n")}
            << setter;
    // The class is changed in the header while the definitions are appended to the source of the
    // same base name, so both files have a result text.
    QTest::newRow("header with its source")
            << Files{quickFixFile("a.h", "class A\n{\npublic:\n    int m_@count;\n};\n",
                                  "class A\n{\npublic:\n    int m_count;\n    int count() const;\n"
                                  "    void setCount(int count);\n};\n"),
                     quickFixFile("a.cpp", "#include \"a.h\"\n",
                                  "#include \"a.h\"\n\nint A::count() const\n{\n    return m_count;\n}\n\n"
                                  "void A::setCount(int count)\n{\n    m_count = count;\n}\n", false)}
            << both;
    // The definition is placed outside of the namespace block, so it needs the full qualification
    // N::C::.
    QTest::newRow("header with its source, in a namespace")
            << Files{quickFixFile("c.h", "namespace N {\nclass C\n{\npublic:\n    int m_@count;\n};\n}\n",
                                  "namespace N {\nclass C\n{\npublic:\n    int m_count;\n"
                                  "    int count() const;\n};\n}\n"),
                     quickFixFile("c.cpp", "#include \"c.h\"\n",
                                  "#include \"c.h\"\n\nint N::C::count() const\n{\n    return m_count;\n}\n",
                                  false)}
            << getter;
    // A source that does not include the header would not see the class.
    QTest::newRow("header its source does not include")
            << Files{quickFixFile("b.h", "class B\n{\npublic:\n    int m_@count;\n};\n",
                                  "class B\n{\npublic:\n    int m_count;\n    int count() const;\n};\n\n"
                                  "inline int B::count() const\n{\n    return m_count;\n}\n"),
                     quickFixFile("b.cpp", "int x;\n")}
            << getter;
    // With no source to take it, the definition stays in the header behind the class. It must be
    // inline, or several sources including the header would each define the function and the link
    // would fail.
    QTest::newRow("header without source")
            << Files{quickFixFile("b.h", "class B\n{\npublic:\n    int m_@count;\n};\n",
                                  "class B\n{\npublic:\n    int m_count;\n    int count() const;\n};\n\n"
                                  "inline int B::count() const\n{\n    return m_count;\n}\n")}
            << getter;
}

void tst_GetterSetter::perform()
{
    QFETCH(Files, files);
    QFETCH(QString, offer);

    QString error;
    // The fixture gets the files and the name of the fix, and returns false with a text in error
    // if the outcome isn't the expected one.
    QVERIFY2(m_case.check(files, offer, &error), qPrintable(error));
}

// The class with Q_OBJECT is defined in a source file, so the generated moc code has to be
// included below, after the class is complete.
QTEST_MAIN(tst_GetterSetter)

#include "tst_gettersetter.moc"

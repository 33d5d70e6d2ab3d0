/*
 * Tests following a symbol in C++ text to its file, line and column, by running the real lookup on
 * a small project made of the string literals below. initTestCase writes those strings as files,
 * has them indexed and opens editors, which the later tests share through m_editors. The
 * table-driven tests find a cursor position by searching for a piece of text, call findLink and
 * compare the answer as one string built by describe; one of them also counts the work done per
 * request. The last test goes through the editor widget's own command. Expected results name
 * positions inside the strings, so editing a string can shift them.
 */
#include <cppeditor/cppfollowsymbolundercursor.h>
#include <cppeditor/cppeditorwidget.h>

#include <cplusplus/astpath.h>
#include <cplusplus/lookupcontext.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/cppsemanticinfo.h>

#include <testlib/followsymbolproject.h>
#include <testlib/messagelog.h>

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/idocument.h>
#include <texteditor/textdocument.h>

#include <QDir>
#include <QTextCursor>
#include <QtTest>

using CppEditor::Internal::CppEditorWidget;
using CppEditor::Internal::FollowSymbolUnderCursor;

namespace {

// The trailing numbers are the lines that expected links refer to, so a line inserted in the
// middle moves the targets below it. LEVEL is defined here and again in sub/b.h with another
// value, which lets a test tell which include wins. The two overloads of sum have no definition,
// so a link to them ends at the declaration.
const char headerA[] =
        "#pragma once\n"                                   // 1
        "#define ANSWER 42\n"                              // 2
        "#define LEVEL 1\n"                                // 3
        "#define Q_OBJECT\n"                               // 4
        "class Base\n"                                     // 5
        "{\n"                                              // 6
        "    Q_OBJECT\n"                                   // 7
        "public:\n"                                        // 8
        "    virtual void draw();\n"                       // 9
        "    bool operator==(const Base &other) const;\n"  // 10
        "    void valueChanged(int value);\n"              // 11
        "    void reset(Base other = Base());\n"           // 12
        "    int sum(int a, int b);\n"                     // 13
        "    int sum(int a, int b, int c);\n"              // 14
        "};\n"                                             // 15
        "#define emit\n"                                   // 16
        "#define foreach(variable, container) for (variable : container)\n"; // 17

// a.cpp includes this after a.h, so the bodiless declaration of Base is the last one before its
// uses. A lookup that settled for the nearest declaration would answer sub/b.h:3 instead of the
// class at a.h:5.
const char headerB[] =
        "#pragma once\n"                                   // 1
        "#define LEVEL 2\n"                                // 2
        "class Base;\n";                                   // 3

const char sourceA[] =
        "#include \"a.h\"\n"                                                     // 1
        "#include \"sub/b.h\"\n"                                                 // 2
        "#define USE_LEVEL (LEVEL + 1)\n"                                        // 3
        "void Base::draw() {}\n"                                                 // 4
        "bool Base::operator==(const Base &other) const { return this == &other; }\n" // 5
        "void Base::valueChanged(int value) {}\n"                                // 6
        "void connect(Base *sender, const char *signal);\n"                      // 7
        "int use(Base *p, Base obj)\n"                                           // 8
        "{\n"                                                                    // 9
        "    obj.draw();\n"                                                      // 10
        "    connect(p, SIGNAL(valueChanged(int)));\n"                           // 11
        "    connect(p,\n"                                                       // 12
        "SIGNAL(valueChanged(int)));\n"                                          // 13
        "    connect(p, SIGNAL(valueChanged));\n"                                // 14
        "    long v = __cplusplus;\n"                                            // 15
        "    return ANSWER + USE_LEVEL + int(v);\n"                              // 16
        "}\n"                                                                    // 17
        "void Base::reset(Base other) {}\n"                                      // 18
        "int sumUp(Base *b)\n"                                                   // 19
        "{\n"                                                                    // 20
        "    return b->sum(1,\n"                                                 // 21
        "                  2, 3);\n"                                             // 22
        "}\n"                                                                    // 23
        "void fire(Base *b, int (&values)[2])\n"                                 // 24
        "{\n"                                                                    // 25
        "    foreach (int v, values)\n"                                          // 26
        "        emit b->valueChanged(v);\n"                                     // 27
        "}\n"                                                                    // 28
        "namespace Tools { namespace Text { int trimmed(int n); } }\n"           // 29
        "namespace Tools { namespace Io {\n"                                     // 30
        "using Text::trimmed;\n"                                                 // 31
        "int read() { return trimmed(2); }\n"                                    // 32
        "} }\n";                                                                 // 33

// A class template whose members are defined outside it, after the class
// and in a source of their own.
const char headerList[] =
        "#pragma once\n"                                                    // 1
        "template <typename T> class List\n"                                // 2
        "{\n"                                                               // 3
        "public:\n"                                                         // 4
        "    const T &at(int i) const;\n"                                   // 5
        "    void append(const T &t);\n"                                    // 6
        "    bool contains(const T &t) const;\n"                            // 7
        "    T *d;\n"                                                       // 8
        "};\n"                                                              // 9
        "template <typename T>\n"                                           // 10
        "inline const T &List<T>::at(int i) const { return d[i]; }\n"       // 11
        "template <typename U> bool List<U>::contains(const U &) const\n"   // 12
        "{ return false; }\n";                                              // 13

// The one definition of append sits in a source that uselist.cpp does not include. Reaching it
// from there takes a search through the indexed files, since the includes of uselist.cpp lead only
// to list.h.
const char sourceList[] =
        "#include \"list.h\"\n"                                             // 1
        "template <typename T> void List<T>::append(const T &t) { d[0] = t; }\n"; // 2

// Names adds no members, so n.at(1) can be resolved only through its base List<int>. The markers
// "at(0)" and "at(1)" tell the call on the template instance l from the call on the derived n.
const char sourceUseList[] =
        "#include \"list.h\"\n"                                             // 1
        "class Names : public List<int> {};\n"                              // 2
        "int useList(List<int> &l, Names &n)\n"                             // 3
        "{\n"                                                               // 4
        "    l.append(1);\n"                                                // 5
        "    n.append(l.at(0));\n"                                          // 6
        "    return l.contains(2) ? n.at(1) : 0;\n"                         // 7
        "}\n";                                                              // 8

// Overloads picked by the type they are converted to, casts written as
// template-ids, and members a class takes from its base by a using
// declaration.
const char headerWidgets[] =
        "#pragma once\n"                                                    // 1
        "template <typename... Args> struct NonConstOverload\n"             // 2
        "{\n"                                                               // 3
        "    template <typename R, typename T>\n"                           // 4
        "    static auto of(R (T::*ptr)(Args...)) -> decltype(ptr) { return ptr; }\n" // 5
        "};\n"                                                              // 6
        "template <typename... Args> struct ConstOverload\n"                // 7
        "{\n"                                                               // 8
        "    template <typename R, typename T>\n"                           // 9
        "    static auto of(R (T::*ptr)(Args...) const) -> decltype(ptr) { return ptr; }\n" // 10
        "};\n"                                                              // 11
        "template <typename... Args>\n"                                     // 12
        "struct Overload : ConstOverload<Args...>, NonConstOverload<Args...>\n" // 13
        "{\n"                                                               // 14
        "    using ConstOverload<Args...>::of;\n"                           // 15
        "    using NonConstOverload<Args...>::of;\n"                        // 16
        "    template <typename R>\n"                                       // 17
        "    static auto of(R (*ptr)(Args...)) -> decltype(ptr) { return ptr; }\n" // 18
        "};\n"                                                              // 19
        "class Object\n"                                                    // 20
        "{\n"                                                               // 21
        "public:\n"                                                         // 22
        "    Object *sender() const;\n"                                     // 23
        "};\n"                                                              // 24
        "template <class T> T object_cast(Object *object);\n"               // 25
        "template <class T> T object_cast(const Object *object);\n"         // 26
        "class Action : public Object {};\n"                                // 27
        "class Widget : public Object\n"                                    // 28
        "{\n"                                                               // 29
        "public:\n"                                                         // 30
        "    void addAction(Action *action);\n"                             // 31
        "};\n"                                                              // 32
        "class Menu : public Widget\n"                                      // 33
        "{\n"                                                               // 34
        "public:\n"                                                         // 35
        "    using Widget::addAction;\n"                                    // 36
        "    Action *addAction(const char *text);\n"                        // 37
        "};\n"                                                              // 38
        "class ComboBox : public Widget\n"                                  // 39
        "{\n"                                                               // 40
        "public:\n"                                                         // 41
        "    void activated(int index);\n"                                  // 42
        "    void activated(const char *text);\n"                           // 43
        "    void highlighted(int index) const;\n"                          // 44
        "    void highlighted(const char *text) const;\n"                   // 45
        "};\n"                                                              // 46
        "template <class T> struct Del {};\n"                               // 47
        "template <class T, class D = Del<T> > struct U { T primary; };\n"  // 48
        "template <class T, class D> struct U<T[], D> { T element; };\n";   // 49

const char sourceWidgets[] =
        "#include \"widgets.h\"\n"                                          // 1
        "void take(void (ComboBox::*method)(int));\n"                       // 2
        "void build(Menu *menu, Action *action, ComboBox *box)\n"           // 3
        "{\n"                                                               // 4
        "    menu->addAction(action);\n"                                    // 5
        "    menu->addAction(\"Quit\");\n"                                  // 6
        "    Overload<int>::of(&ComboBox::activated);\n"                    // 7
        "    Overload<int>::of(&ComboBox::highlighted);\n"                  // 8
        "    static_cast<void (ComboBox::*)(int)>(&ComboBox::activated);\n" // 9
        "    take(&ComboBox::activated);\n"                                 // 10
        "    object_cast<Menu *>(box->sender());\n"                         // 11
        "}\n"                                                               // 12
        "class Bar : public Menu\n"                                         // 13
        "{\n"                                                               // 14
        "    void fill(Action *action) { addAction(action); }\n"            // 15
        "};\n"                                                              // 16
        "void hold(int a, int b)\n"                                         // 17
        "{\n"                                                               // 18
        "    U<double[]> array; U<double> plain;\n"                         // 19
        "    bool ordered = a < b && b > a;\n"                              // 20
        "}\n";                                                              // 21

// Text outside the basic Latin letters before the names, a line that starts
// inside a comment, overloads beside using declarations, and the overloads of
// members with short names taken by address.
const char headerProbe[] =
        "#pragma once\n"                                    // 1
        "#define PROBE_VALUE 7\n"                           // 2
        "class Probe\n"                                     // 3
        "{\n"                                               // 4
        "public:\n"                                         // 5
        "    /* Gr\xc3\xb6\xc3\x9f" "e */ void resize(int w);\n" // 6
        "    void valueChanged(int v);\n"                   // 7
        "};\n";                                             // 8

const char sourceProbe[] =
        "#include \"probe.h\"\n"                            // 1
        "/* Gr\xc3\xb6\xc3\x9f" "e */ void Probe::resize(int w) {}\n" // 2
        "void connect(Probe *, const char *);\n"            // 3
        "void probe(Probe *p)\n"                            // 4
        "{\n"                                               // 5
        "    /* \xc3\xa4 */ int v = PROBE_VALUE;\n"          // 6
        "    /* comment\n"                                  // 7
        "       \xc3\xb6 */ connect(p, SIGNAL(valueChanged(int)));\n" // 8
        "    p->resize(v);\n"                               // 9
        "}\n"                                               // 10
        "// resize(1) is called above\n"                    // 11
        "const char *text = \"resize(\";\n"                  // 12
        "namespace Lib { int pick(int n); }\n"              // 13
        "using Lib::pick;\n"                                // 14
        "int pick(int a, int b);\n"                         // 15
        "int pickBoth() { return pick(1, 2); }\n"           // 16
        "namespace Io { namespace Text { int take(int n); } }\n" // 17
        "namespace Io { using Text::take;\n"                // 18
        "int take(int a, int b);\n"                         // 19
        "int both() { return take(1, 2); } }\n"             // 20
        "struct Sig { void a(const char *); void a(int); "
        "void ab(const char *); void ab(int); };\n"        // 21
        "void takeSig(void (Sig::*m)(int));\n"              // 22
        "void connectSig() { takeSig(&Sig::a); takeSig(&Sig::ab); }\n"  // 23
        "namespace Io { int one() { return take(3); } }\n"  // 24
        "int pickOne() { return pick(1); }\n";              // 25

// Overloads whose declarations and definitions pair only by signature, the
// names of constructors, a specialization's members, a parameter named like
// a macro an included header undefines, and the keywords after a declarator.
const char headerUndef[] =
        "#pragma once\n"                                                                   // 1
        "#undef min\n";                                                                    // 2

// The overloads differ in small ways on purpose: signed, unsigned and plain char, int against
// long, const on the parameter itself or behind a reference. Some have a definition and some do
// not, so a search that pairs by name or by argument count alone gives a wrong line. Keep the
// unpaired ones unpaired, since rows expect them to lead back to themselves.
const char sourcePairs[] =
        "#include \"undef.h\"\n"                                                           // 1
        "void printTo(unsigned char c);\n"                                                 // 2
        "void printTo(signed char c);\n"                                                   // 3
        "void printTo(signed char c) {}\n"                                                 // 4
        "void printTo(char c);\n"                                                          // 5
        "void f(int x);\n"                                                                 // 6
        "void f(double x);\n"                                                              // 7
        "void f(double x) {}\n"                                                            // 8
        "void g(long x);\n"                                                                // 9
        "void g(int x) {}\n"                                                               // 10
        "void h(const int x);\n"                                                           // 11
        "void h(int x) {}\n"                                                               // 12
        "class FilePath\n"                                                                 // 13
        "{\n"                                                                              // 14
        "public:\n"                                                                        // 15
        "    FilePath();\n"                                                                // 16
        "    ~FilePath();\n"                                                               // 17
        "};\n"                                                                             // 18
        "FilePath::~FilePath() {}\n"                                                       // 19
        "class Card\n"                                                                     // 20
        "{\n"                                                                              // 21
        "public:\n"                                                                        // 22
        "    Card() {}\n"                                                                  // 23
        "    explicit Card(const int *impl) : m_impl(impl) {}\n"                           // 24
        "    virtual ~Card() = default;\n"                                                 // 25
        "private:\n"                                                                       // 26
        "    const int *m_impl = nullptr;\n"                                               // 27
        "};\n"                                                                             // 28
        "template <typename T> class Matcher { public: Matcher(T value); };\n"             // 29
        "template <> class Matcher<const int &> { public: Matcher(const int &v); };\n"     // 30
        "Matcher<const int &>::Matcher(const int &v) {}\n"                                 // 31
        "int between(int min, int max);\n"                                                 // 32
        "struct Base { virtual bool passed(bool ok); virtual void run() const; };\n"       // 33
        "struct Death : Base { bool passed(bool ok) override; void run() const final; };\n" // 34
        "void k(const int &x);\n"                                                          // 35
        "void k(int &x) {}\n"                                                              // 36
        "struct Root { virtual ~Root(); };\n"                                              // 37
        "struct Leaf : Death, Root\n"                                                      // 38
        "{\n"                                                                              // 39
        "    ~Leaf() override;\n"                                                          // 40
        "    bool passed(bool ok) override { return ok; }\n"                               // 41
        "};\n"                                                                             // 42
        "template <typename F> class Mocker;\n"                                            // 43
        "template <typename R, typename... Args> class Mocker<R(Args...)>\n"               // 44
        "{\n"                                                                              // 45
        "public:\n"                                                                        // 46
        "    R call(Args... args);\n"                                                      // 47
        "};\n"                                                                             // 48
        "template <typename R, typename... Args>\n"                                        // 49
        "R Mocker<R(Args...)>::call(Args... args) { return R(); }\n"                       // 50
        "template <> class Mocker<void()> { public: void describe(); int depth; };\n"      // 51
        "void Mocker<void()>::describe() { depth = 1; }\n"                                 // 52
        "void init(int *argc, char **argv);\n"                                             // 53
        "void init(int *argc, wchar_t **argv);\n"                                          // 54
        "void init(int *argc, wchar_t **argv) {}\n";                                       // 55

} // namespace

// Follow symbol on a small project parsed by the real model manager, asked
// as the editor asks it: with the semantic document and the symbol finder.
class tst_FollowSymbol : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs private slots as tests, calls initTestCase before and cleanupTestCase after
    // them, and takes the rows for a slot from the one of the same name with _data appended.
    // describe takes arguments and returns a value, so it stands outside this section.
    void initTestCase();
    void cleanupTestCase();
    void link_data();
    void link();
    void onePathAndOneGraphPerRequest_data();
    void onePathAndOneGraphPerRequest();
    void followSymbolCommandOpensTarget();

private:
    QString describe(const FollowSymbolUnderCursor::Link &link, const QTextDocument *document) const;

    // Writes, indexes and opens the files. Its env.dir is the folder that describe makes target
    // paths relative to, which keeps the expected strings free of the actual location.
    TestLib::FollowSymbolProject m_project;
    // Keyed by the same names as the "file" column of link_data. The pointers come from
    // m_project.open and are not deleted by this class. value() returns null for a name that was
    // not opened, so the tests check the pointer before they use it.
    QHash<QString, CppEditorWidget *> m_editors;
};

// The order is fixed: set up the project, write the files, index them, then open editors on them.
// QVERIFY returns from the function at the first failure, so no step runs on a half-built project,
// and Qt Test then skips the tests that depend on it.
void tst_FollowSymbol::initTestCase()
{
    QString error;
    QVERIFY2(m_project.setUp(&error), qPrintable(error));
    QVERIFY(m_project.write("a.h", headerA));
    QVERIFY(m_project.write("sub/b.h", headerB));
    QVERIFY(m_project.write("a.cpp", sourceA));
    QVERIFY(m_project.write("list.h", headerList));
    QVERIFY(m_project.write("list.cpp", sourceList));
    QVERIFY(m_project.write("uselist.cpp", sourceUseList));
    QVERIFY(m_project.write("widgets.h", headerWidgets));
    QVERIFY(m_project.write("widgets.cpp", sourceWidgets));
    QVERIFY(m_project.write("probe.h", headerProbe));
    QVERIFY(m_project.write("probe.cpp", sourceProbe));
    // Gives a document without any token, where a lookup that assumes there is something at or
    // before the cursor would fail.
    QVERIFY(m_project.write("empty.cpp", ""));
    QVERIFY(m_project.write("undef.h", headerUndef));
    QVERIFY(m_project.write("pairs.cpp", sourcePairs));
    // Lists the headers as well as the sources, the same thirteen names that were written above. A
    // new file needs a write above, its name here and, if a row puts the cursor in it, an entry in
    // the loop below.
    QVERIFY(m_project.index({"a.cpp", "a.h", "sub/b.h", "list.h", "list.cpp", "uselist.cpp",
                             "widgets.h", "widgets.cpp", "probe.h", "probe.cpp", "empty.cpp", "undef.h", "pairs.cpp"}));
    // Opens the files in which a row places its cursor. sub/b.h, list.h and list.cpp appear just
    // as targets and undef.h just as an include, so they need no editor.
    for (const QString &name : {QString("a.h"), QString("a.cpp"), QString("uselist.cpp"),
                                QString("widgets.h"), QString("widgets.cpp"), QString("probe.h"),
                                QString("probe.cpp"), QString("empty.cpp"),
                                QString("pairs.cpp")}) {
        CppEditorWidget *widget = m_project.open(name);
        QVERIFY2(widget, qPrintable(name));
        m_editors.insert(name, widget);
    }
}

void tst_FollowSymbol::cleanupTestCase()
{
    m_project.tearDown();
}

// "file:line:column text": the target relative to the project folder and
// the link text; "" for no link.
QString tst_FollowSymbol::describe(const FollowSymbolUnderCursor::Link &link,
                                   const QTextDocument *document) const
{
    // Both conditions are needed for "no link". A link with a file but an empty range, or a range
    // but no file, falls through and shows up as a mismatch, instead of passing in a row that
    // expects "".
    if (link.begin == link.end && link.fileName.isEmpty())
        return QString();
    const QString target = link.fileName.isEmpty()
            ? QString("<none>")
            : QDir(m_project.env.dir.path()).relativeFilePath(link.fileName);
    // begin and end count characters in the document the cursor is in, not in the target file,
    // which is why the caller passes its own document. A negative begin or reversed range becomes
    // "<no text>" rather than a call to mid() with odd arguments.
    const QString text = link.begin >= 0 && link.end >= link.begin
            ? document->toPlainText().mid(link.begin, link.end - link.begin)
            : QString("<no text>");
    return QString("%1:%2:%3 %4").arg(target).arg(link.line).arg(link.column).arg(text);
}

// A row puts the cursor "offset" characters into the given occurrence of "marker", both counted
// from 0, and names the string that describe should return. Markers often carry some text after
// the name, such as "draw() {}" against "draw();", to pick one place out of several. An expected
// "" means that no link may be offered.
void tst_FollowSymbol::link_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("occurrence");
    // True asks for the place a jump should go to, which may be the definition. False asks for a
    // link without that further step, as the pair of rows on obj.draw() shows.
    QTest::addColumn<bool>("resolveTarget");
    QTest::addColumn<QString>("expected");

    QTest::newRow("include-in-subfolder")
            << "a.cpp" << "sub/b.h" << 2 << 0 << true << "sub/b.h:0:0 sub/b.h";
    // Macro targets have column 0 because they point at the line of the directive, not at the
    // name, which would be column 8 in "#define ANSWER 42".
    QTest::newRow("macro-use") << "a.cpp" << "ANSWER +" << 1 << 0 << true << "a.h:2:0 ANSWER";
    QTest::newRow("qt-keyword-macro") << "a.h" << "    Q_OBJECT" << 6 << 0 << true
                                      << "a.h:4:0 Q_OBJECT";
    // This macro is defined in no file of the project, so there is no position to lead to.
    QTest::newRow("configuration-macro") << "a.cpp" << "__cplusplus" << 2 << 0 << true << "";
    // The cursor is on the name in its own #define, so a link would lead to the line it is already
    // on.
    QTest::newRow("macro-own-definition") << "a.cpp" << "USE_LEVEL (" << 1 << 0 << true << "";
    // Qt keywords stay unexpanded: their macros are found by name.
    QTest::newRow("qt-keyword-emit") << "a.cpp" << "emit b" << 1 << 0 << true << "a.h:16:0 emit";
    QTest::newRow("qt-keyword-foreach")
            << "a.cpp" << "foreach (int" << 2 << 0 << true << "a.h:17:0 foreach";
    // LEVEL stands in the body of another macro here, and both headers define it: a.h with 1 and
    // sub/b.h with 2. The later include is expected to win, as it would for the preprocessor, so
    // the answer is sub/b.h:2 and not a.h:3.
    QTest::newRow("macro-fallback-last-include-first")
            << "a.cpp" << "(LEVEL" << 2 << 0 << true << "sub/b.h:2:0 LEVEL";

    QTest::newRow("declaration-to-definition")
            << "a.h" << "draw();" << 1 << 0 << true << "a.cpp:4:11 draw";
    // Together with the row before, this covers both directions of the switch: on a declaration
    // the link goes to the definition, and on a definition it goes back to the declaration.
    QTest::newRow("definition-to-declaration")
            << "a.cpp" << "draw() {}" << 1 << 0 << true << "a.h:9:17 draw";
    QTest::newRow("operator-declaration-to-definition")
            << "a.h" << "==" << 1 << 0 << true << "a.cpp:5:11 operator==";
    // The cursor is on the first "=" here and on the second one in the row before. In both cases
    // the link text has to widen to the full "operator==", and the target column is that of the
    // word operator: "bool Base::" is 11 characters, "    bool " is 9.
    QTest::newRow("operator-definition-to-declaration")
            << "a.cpp" << "==(" << 0 << 0 << true << "a.h:10:9 operator==";
    // Inside a parameter: no switch to the definition of reset.
    QTest::newRow("parameter-is-no-switch")
            << "a.h" << "Base());" << 1 << 0 << true << "a.h:5:6 Base";

    QTest::newRow("class-also-forward-declared")
            << "a.cpp" << "Base *p" << 1 << 0 << true << "a.h:5:6 Base";
    // draw is virtual, but obj is an object held by value, so its exact type is known and the call
    // can lead straight to Base::draw. A call through a pointer or reference could end in an
    // override.
    QTest::newRow("call-through-object-jumps")
            << "a.cpp" << "draw();" << 1 << 0 << true << "a.cpp:4:11 draw";
    QTest::newRow("call-marked-only") << "a.cpp" << "draw();" << 1 << 0 << false
                                      << "a.h:9:17 draw";

    // The arguments pick the overload, also over several lines.
    QTest::newRow("call-arguments-over-lines")
            << "a.cpp" << "sum(1," << 1 << 0 << false << "a.h:14:8 sum";
    // A use of a class template's member goes to its definition outside
    // the class, as for any other member.
    QTest::newRow("template-member-defined-after-class")
            << "uselist.cpp" << "at(0)" << 1 << 0 << true << "list.h:11:25 at";
    // Here the definition is in list.cpp, which uselist.cpp does not include. Column 36 is
    // "template <typename T> " with 22 characters, "void " with 5 and "List<T>::" with 9.
    QTest::newRow("template-member-defined-in-source")
            << "uselist.cpp" << "append(1)" << 1 << 0 << true << "list.cpp:2:36 append";
    // The class calls its parameter T and the definition calls it U. The two must still be matched
    // by position, since comparing the names would leave contains without a definition.
    QTest::newRow("template-member-other-parameter-name")
            << "uselist.cpp" << "contains(2)" << 1 << 0 << true << "list.h:12:36 contains";
    QTest::newRow("template-member-through-derived-class")
            << "uselist.cpp" << "at(1)" << 1 << 0 << true << "list.h:11:25 at";
    // Through a using declaration whose qualifier is a sibling namespace: to
    // the using declaration, and from its name to the function it names.
    QTest::newRow("using-declaration-to-used-function")
            << "a.cpp" << "trimmed(2)" << 1 << 0 << true << "a.cpp:31:12 trimmed";
    QTest::newRow("using-declaration-names-function")
            << "a.cpp" << "trimmed;" << 1 << 0 << true << "a.cpp:29:39 trimmed";
    QTest::newRow("signal-on-name") << "a.cpp" << "valueChanged(int)" << 3 << 0 << true
                                    << "a.cpp:6:11 valueChanged";
    // Offset 12 is the "(" right after the twelve letters of valueChanged. A cursor directly
    // behind a name still counts as being on it, so the result equals that of offset 3.
    QTest::newRow("signal-on-parenthesis") << "a.cpp" << "valueChanged(int)" << 12 << 0 << true
                                           << "a.cpp:6:11 valueChanged";
    QTest::newRow("signal-line-start-on-name")
            << "a.cpp" << "valueChanged(int)" << 3 << 1 << true << "a.cpp:6:11 valueChanged";
    // That parenthesis is the line's fourth token, one too early.
    QTest::newRow("signal-line-start-on-parenthesis")
            << "a.cpp" << "valueChanged(int)" << 12 << 1 << true << "";
    // Without an argument list the text in the macro is no complete signal signature, so no
    // function is offered even though valueChanged exists.
    QTest::newRow("signal-without-arguments")
            << "a.cpp" << "valueChanged)" << 3 << 0 << true << "";

    // The overload of a member named with & is the one whose type the
    // call's parameter or the cast asks for.
    QTest::newRow("member-pointer-overload-of-call")
            << "widgets.cpp" << "activated);" << 0 << 0 << true << "widgets.h:42:9 activated";
    QTest::newRow("member-pointer-const-overload-of-call")
            << "widgets.cpp" << "highlighted);" << 1 << 0 << true
            << "widgets.h:44:9 highlighted";
    QTest::newRow("member-pointer-overload-of-cast")
            << "widgets.cpp" << "activated);" << 1 << 1 << true << "widgets.h:42:9 activated";
    // Occurrence 2 is the argument of take, whose parameter type void (ComboBox::*)(int) is
    // written out in its declaration. No template argument has to be worked out first, unlike for
    // occurrence 0.
    QTest::newRow("member-pointer-overload-of-parameter")
            << "widgets.cpp" << "activated);" << 1 << 2 << true << "widgets.h:42:9 activated";
    // A function template called with its template arguments written.
    QTest::newRow("template-id-call-arguments")
            << "widgets.cpp" << "object_cast<Menu" << 1 << 0 << true
            << "widgets.h:25:21 object_cast";
    // A class template's name followed by its arguments goes to the
    // specialization they choose; a comparison is no argument list.
    QTest::newRow("template-id-chooses-partial")
            << "widgets.cpp" << "U<double[]>" << 0 << 0 << true << "widgets.h:49:35 U";
    QTest::newRow("template-id-of-primary")
            << "widgets.cpp" << "U<double>" << 0 << 0 << true << "widgets.h:48:45 U";
    // In "a < b && b > a" the first "<" and the later ">" could be misread as the brackets of a
    // template argument list for a. The link must go to the parameter a of hold.
    QTest::newRow("comparison-is-no-template-id")
            << "widgets.cpp" << "a < b &&" << 0 << 0 << true << "widgets.cpp:17:14 a";
    // A member found through a using declaration leads to that declaration,
    // and the declaration's own name to what it names.
    QTest::newRow("member-through-using-declaration")
            << "widgets.cpp" << "addAction(action);" << 1 << 0 << true
            << "widgets.h:36:18 addAction";
    QTest::newRow("member-beside-using-declaration")
            << "widgets.cpp" << "addAction(\"Quit" << 1 << 0 << true
            << "widgets.h:37:12 addAction";
    // Here the call has no object in front, so the lookup starts in the class Bar and has to climb
    // to its base Menu, where it meets the same using declaration as menu->addAction(action).
    QTest::newRow("member-through-using-declaration-unqualified")
            << "widgets.cpp" << "addAction(action); }" << 1 << 0 << true
            << "widgets.h:36:18 addAction";
    // On the using declaration itself the link goes one step further, to the function in Widget.
    // Otherwise it would lead to the place where the cursor already is.
    QTest::newRow("using-declaration-names-base-member")
            << "widgets.h" << "addAction;" << 1 << 0 << true << "widgets.h:31:9 addAction";
    QTest::newRow("template-member-through-using-declaration")
            << "widgets.cpp" << "of(&ComboBox::activated" << 1 << 0 << true
            << "widgets.h:16:37 of";
    QTest::newRow("template-const-member-through-using-declaration")
            << "widgets.cpp" << "of(&ComboBox::highlighted" << 1 << 0 << true
            << "widgets.h:15:34 of";

    QTest::newRow("non-latin-before-declaration")
            << "probe.h" << "resize(int" << 1 << 0 << true << "probe.cpp:2:24 resize";
    // Columns count characters, not bytes: four spaces, eleven characters of comment, one space
    // and "void " make 21. Counted in UTF-8 bytes the same name would be at 23, because two
    // letters of the comment take two bytes each.
    QTest::newRow("non-latin-before-definition")
            << "probe.cpp" << "resize(int" << 1 << 0 << true << "probe.h:6:21 resize";
    QTest::newRow("non-latin-before-macro-use")
            << "probe.cpp" << "PROBE_VALUE;" << 1 << 0 << true << "probe.h:2:0 PROBE_VALUE";
    QTest::newRow("non-latin-before-call")
            << "probe.cpp" << "resize(v)" << 1 << 0 << true << "probe.cpp:2:24 resize";
    QTest::newRow("signal-on-line-starting-in-comment")
            << "probe.cpp" << "valueChanged(int)" << 3 << 0 << true
            << "probe.h:7:9 valueChanged";
    QTest::newRow("empty-document") << "empty.cpp" << "" << 0 << 0 << true << "";
    QTest::newRow("document-end") << "probe.cpp" << "text =" << 18 << 0 << true << "";
    QTest::newRow("name-in-comment") << "probe.cpp" << "resize(1)" << 1 << 0 << true << "";
    // A real function named resize is declared in this project, so a lookup by the bare word would
    // find one. In a comment, as in the row before, or in a string the word names nothing and must
    // give no link.
    QTest::newRow("name-in-string") << "probe.cpp" << "resize(\"" << 1 << 0 << true << "";
    // A using declaration is on the way only to what it brings in.
    QTest::newRow("overload-beside-using-declaration")
            << "probe.cpp" << "pick(1, 2)" << 1 << 0 << true << "probe.cpp:15:4 pick";
    QTest::newRow("overload-beside-using-declaration-in-namespace")
            << "probe.cpp" << "take(1, 2)" << 1 << 0 << true << "probe.cpp:19:4 take";
    // ... and the overload the arguments fit may be the one it brings in.
    QTest::newRow("using-declared-overload-in-namespace")
            << "probe.cpp" << "take(3)" << 1 << 0 << true << "probe.cpp:18:27 take";
    QTest::newRow("using-declared-overload-at-global-scope")
            << "probe.cpp" << "pick(1)" << 1 << 0 << true << "probe.cpp:13:20 pick";
    QTest::newRow("member-pointer-overload-one-letter")
            << "probe.cpp" << "a);" << 0 << 0 << true << "probe.cpp:21:40 a";
    // Offset 1 is the ")" right behind the single letter. With a one-letter name the cursor is
    // either at its start or already past it, which is where an off-by-one in finding the name
    // shows.
    QTest::newRow("member-pointer-overload-one-letter-after")
            << "probe.cpp" << "a);" << 1 << 0 << true << "probe.cpp:21:40 a";
    // takeSig asks for a member taking int, so the second overload of ab is wanted at column 76,
    // not the const char * one at column 71.
    QTest::newRow("member-pointer-overload-two-letters")
            << "probe.cpp" << "ab);" << 0 << 0 << true << "probe.cpp:21:76 ab";
    // Declarations and definitions pair by signature only; without a
    // counterpart the name leads to its own declaration.
    QTest::newRow("pair-definition-signed-char")
            << "pairs.cpp" << "printTo(signed char c) {" << 1 << 0 << true
            << "pairs.cpp:3:5 printTo";
    QTest::newRow("pair-declaration-signed-char")
            << "pairs.cpp" << "printTo(signed char c);" << 1 << 0 << true
            << "pairs.cpp:4:5 printTo";
    QTest::newRow("pair-declaration-unsigned-char-has-none")
            << "pairs.cpp" << "printTo(unsigned" << 1 << 0 << true << "pairs.cpp:2:5 printTo";
    QTest::newRow("pair-declaration-char-has-none")
            << "pairs.cpp" << "printTo(char" << 1 << 0 << true << "pairs.cpp:5:5 printTo";
    QTest::newRow("pair-declaration-other-overload-defined")
            << "pairs.cpp" << "f(int x)" << 0 << 0 << true << "pairs.cpp:6:5 f";
    QTest::newRow("pair-declaration-own-definition")
            << "pairs.cpp" << "f(double x)" << 0 << 0 << true << "pairs.cpp:8:5 f";
    QTest::newRow("pair-declaration-only-other-argument-type")
            << "pairs.cpp" << "g(long x)" << 0 << 0 << true << "pairs.cpp:9:5 g";
    QTest::newRow("pair-definition-only-other-argument-type")
            << "pairs.cpp" << "g(int x)" << 0 << 0 << true << "pairs.cpp:10:5 g";
    // const on a parameter passed by value is not part of the function's type, so h(const int) and
    // h(int) are the same function and must pair, in this row and in the reverse one after it.
    QTest::newRow("pair-top-level-const-ignored-declaration")
            << "pairs.cpp" << "h(const int x)" << 0 << 0 << true << "pairs.cpp:12:5 h";
    QTest::newRow("pair-top-level-const-ignored-definition")
            << "pairs.cpp" << "h(int x)" << 0 << 0 << true << "pairs.cpp:11:5 h";
    QTest::newRow("constructor-declaration-not-destructor")
            << "pairs.cpp" << "FilePath();" << 1 << 0 << true << "pairs.cpp:16:4 FilePath";
    QTest::newRow("constructor-inline-definition")
            << "pairs.cpp" << "Card() {}" << 1 << 0 << true << "pairs.cpp:23:4 Card";
    QTest::newRow("constructor-inline-definition-with-arguments")
            << "pairs.cpp" << "Card(const" << 1 << 0 << true << "pairs.cpp:24:13 Card";
    QTest::newRow("specialization-member-definition-to-declaration")
            << "pairs.cpp" << "Matcher(const int &v) {}" << 1 << 0 << true
            << "pairs.cpp:30:49 Matcher";
    QTest::newRow("specialization-member-declaration-to-definition")
            << "pairs.cpp" << "Matcher(const int &v);" << 1 << 0 << true
            << "pairs.cpp:31:22 Matcher";
    QTest::newRow("partial-specialization-member-definition-to-declaration")
            << "pairs.cpp" << "call(Args... args) {" << 1 << 0 << true << "pairs.cpp:47:6 call";
    // The class is named by Mocker<R(Args...)>, a function type as template argument. The same
    // spelling has to be recognized in the qualifier of the definition, where the name begins at
    // column 22: "R " is 2, "Mocker" 6, "<R(Args...)>" 12 and "::" 2.
    QTest::newRow("partial-specialization-member-declaration-to-definition")
            << "pairs.cpp" << "call(Args... args);" << 1 << 0 << true
            << "pairs.cpp:50:22 call";
    QTest::newRow("specialization-without-parameters-definition-to-declaration")
            << "pairs.cpp" << "describe() {" << 1 << 0 << true << "pairs.cpp:51:48 describe";
    QTest::newRow("specialization-without-parameters-declaration-to-definition")
            << "pairs.cpp" << "describe();" << 1 << 0 << true << "pairs.cpp:52:21 describe";
    // An unqualified name inside describe must be looked up in the full specialization. Neither
    // the primary template, which is only declared, nor the partial specialization has a member
    // depth.
    QTest::newRow("specialization-member-used-in-definition")
            << "pairs.cpp" << "depth = 1" << 1 << 0 << true << "pairs.cpp:51:64 depth";
    QTest::newRow("pair-wide-char")
            << "pairs.cpp" << "init(int *argc, wchar_t **argv) {" << 1 << 0 << true
            << "pairs.cpp:54:5 init";
    // undef.h contains "#undef min" and nothing in the project defines min. A search for a macro
    // of that name must not answer with the #undef line, and no link is expected for the
    // parameter.
    QTest::newRow("parameter-named-like-undefined-macro")
            << "pairs.cpp" << "min," << 1 << 0 << true << "";
    QTest::newRow("override-to-overridden-declaration")
            << "pairs.cpp" << "override" << 1 << 0 << true << "pairs.cpp:33:27 override";
    QTest::newRow("final-to-overridden-declaration")
            << "pairs.cpp" << "final" << 1 << 0 << true << "pairs.cpp:33:57 final";
    QTest::newRow("override-to-nearest-base")
            << "pairs.cpp" << "override { return" << 1 << 0 << true
            << "pairs.cpp:34:27 override";
    QTest::newRow("override-of-destructor")
            << "pairs.cpp" << "override;\n    bool" << 1 << 0 << true << "pairs.cpp:37:23 override";
    // const behind a reference is part of the type, unlike the const of h above. k(const int &)
    // and k(int &) are different functions, so each leads to itself.
    QTest::newRow("pair-inner-const-counts-declaration")
            << "pairs.cpp" << "k(const int &x)" << 0 << 0 << true << "pairs.cpp:35:5 k";
    QTest::newRow("pair-inner-const-counts-definition")
            << "pairs.cpp" << "k(int &x)" << 0 << 0 << true << "pairs.cpp:36:5 k";
}

// Runs once per row of link_data. The editor supplies the text and the semantic document, the
// model manager the snapshot and the symbol finder, so findLink works on the parsed project
// instead of prepared input.
void tst_FollowSymbol::link()
{
    QFETCH(QString, file);
    QFETCH(QString, marker);
    QFETCH(int, offset);
    QFETCH(int, occurrence);
    QFETCH(bool, resolveTarget);
    QFETCH(QString, expected);

    CppEditorWidget *widget = m_editors.value(file);
    QVERIFY(widget);
    const int position = TestLib::FollowSymbolProject::position(widget->document(), marker, offset,
                                                                occurrence);
    // Stops a row whose marker is not in the file. Without this check the cursor would stay at the
    // start of the document, and a row that expects "" could pass without testing anything.
    QVERIFY(position >= 0);
    QTextCursor cursor(widget->document());
    cursor.setPosition(position);

    FollowSymbolUnderCursor follow(widget);
    CppTools::CppModelManager *manager = CppTools::CppModelManager::instance();
    // Has to exist before findLink runs so that messages from that call are recorded. The final
    // comparison fails a row that gives the right link but trips a soft assertion on the way.
    const TestLib::MessageLog log;
    const FollowSymbolUnderCursor::Link link = follow.findLink(
                cursor, resolveTarget, manager->snapshot(), widget->semanticInfo().doc,
                manager->symbolFinder(), false);
    QCOMPARE(describe(link, widget->document()), expected);
    QCOMPARE(log.softAssertions(), QStringList());
}

// The steps of a request share the syntax path at the cursor and the typer's
// binding graph: each walk visits every declaration of the file, and each
// graph binds the file and all it includes.
void tst_FollowSymbol::onePathAndOneGraphPerRequest_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("expected");

    // The declaration/definition switch and the override check look at the
    // path; the virtual call check looks up the member.
    QTest::newRow("member-call") << "sum(1," << 1 << "a.h:14:8 sum";
    // Resolving this name involves a using declaration and a second namespace, and still has to be
    // done with the one graph.
    QTest::newRow("call-through-using-declaration")
            << "trimmed(2)" << 1 << "a.cpp:31:12 trimmed";
    // The override check and the member pointer check look at the path.
    QTest::newRow("qualified-name") << "trimmed;" << 1 << "a.cpp:29:39 trimmed";
}

// The limits apply to a complete request, with resolveTarget true so that the steps after the
// lookup run as well. Code added to findLink that builds its own path or lookup context raises a
// difference to 2 and fails here, although the link may still be right.
void tst_FollowSymbol::onePathAndOneGraphPerRequest()
{
    QFETCH(QString, marker);
    QFETCH(int, offset);
    QFETCH(QString, expected);

    CppEditorWidget *widget = m_editors.value("a.cpp");
    QVERIFY(widget);
    QTextCursor cursor(widget->document());
    cursor.setPosition(TestLib::FollowSymbolProject::position(widget->document(), marker, offset));
    FollowSymbolUnderCursor follow(widget);
    CppTools::CppModelManager *manager = CppTools::CppModelManager::instance();
    // Both counters keep running over the life of the thread, so their values before the call are
    // kept and only the differences are compared. Read them directly before findLink, since
    // earlier steps may add to them.
    const long long walks = CPlusPlus::ASTPath::walksOnThisThread();
    const long long graphs = CPlusPlus::LookupContext::bindingsCreatedOnThisThread();
    const FollowSymbolUnderCursor::Link link = follow.findLink(
                cursor, true, manager->snapshot(), widget->semanticInfo().doc,
                manager->symbolFinder(), false);
    // The link is checked before the counts, so that a request that gave up early is reported as a
    // wrong result and not as a wrong amount of work.
    QCOMPARE(describe(link, widget->document()), expected);
    // Exactly one is demanded, so zero fails too. The literals are written 1LL because QCOMPARE
    // expects both operands to have the same type, and the counters are long long.
    QCOMPARE(CPlusPlus::ASTPath::walksOnThisThread() - walks, 1LL);
    QCOMPARE(CPlusPlus::LookupContext::bindingsCreatedOnThisThread() - graphs, 1LL);
}

// The editor's own follow-symbol command goes through the same answer.
void tst_FollowSymbol::followSymbolCommandOpensTarget()
{
    CppEditorWidget *widget = m_editors.value("a.cpp");
    QVERIFY(widget);
    // Makes a.cpp the current editor first, as initTestCase left several editors open. If the
    // command did nothing, the current document would still be a.cpp and the path comparison below
    // would fail.
    Core::EditorManager::activateEditorForDocument(widget->textDocument());
    QTextCursor cursor(widget->document());
    cursor.setPosition(TestLib::FollowSymbolProject::position(widget->document(), "ANSWER +", 2));
    // openLinkUnderCursor takes no position, so the cursor has to be set on the widget itself. The
    // other tests pass theirs to findLink and leave the widget's cursor alone.
    widget->setTextCursor(cursor);

    widget->openLinkUnderCursor();

    Core::IEditor *current = Core::EditorManager::currentEditor();
    QVERIFY(current);
    // Compares full paths, because the project contains more than one header and the editor
    // manager knows nothing of the relative names used in the tables.
    QCOMPARE(current->document()->filePath().toString(), m_project.path("a.h"));
    QCOMPARE(current->currentLine(), 2);
}

// Provides main() with the application object that the editor widgets need. The .moc include after
// it is required because the class with Q_OBJECT is defined in a source file, and the generated
// code has to see that definition above it.
QTEST_MAIN(tst_FollowSymbol)

#include "tst_followsymbol.moc"

/*
 * Checks what a lookup finds at a cursor in C++ code: the kind of element, its help data and tool
 * tip, its link target, its base and derived classes, and a diagnostic covering the cursor. The
 * string constants are written out as project files and indexed once, and a.cpp is opened in a
 * single editor shared by the tests. Most tests pass run() a marker from the source and an offset,
 * and describe() or tree() flattens the element into a string to compare. The expected strings
 * depend on the constants, so the two have to be changed together.
 */
#include <cppeditor/cppeditorwidget.h>
#include <cppeditor/cppelement.h>
#include <cppeditor/cppelementlookup.h>

#include <testlib/followsymbolproject.h>

#include <QDir>
#include <QTextCursor>
#include <QtTest>

using namespace CppEditor::Internal;

namespace {

const char header[] =
        "#pragma once\n"
        "#define ANSWER 42\n"
        "#define MAX(a, b) ((a) < (b) ? (b) : (a))\n"
        "namespace A {\n"
        "class B\n"
        "{\n"
        "public:\n"
        "    class C { public: int value; };\n"
        "};\n"
        "}\n"
        "namespace N {\n"
        "enum E { X, Y = 3 };\n"
        "class C { public: void g(); };\n"
        "typedef C Alias;\n"
        "void f(int count, bool flag = true);\n"
        "}\n"
        "struct DA {};\n"
        "struct DB : DA {};\n"
        "struct DC : DA {};\n"
        "struct DD : DB, DC {};\n"
        "struct Loop1;\n"
        "struct Loop2 : Loop1 {};\n"
        "struct Loop1 : Loop2 {};\n"
        "struct Declared;\n"
        "struct Declared : DA {};\n"
        "template <typename T> struct Box { T v; };\n"
        "template <typename T> T pick(T a) { return a; }\n"
        "enum class Color { Red, Green = 2 };\n"
        "struct Wide { int gr\xC3\xB6\xC3\x9F" "e; };\n";

// This is all a.cpp sees of Later, so the link and base expected for it require a search beyond
// the included files.
const char forwardHeader[] = "#pragma once\nclass Later;\n";

// Not included by the source: the forward declaration finds it.
const char laterHeader[] = "#pragma once\n#include \"a.h\"\nclass Later : public DA {};\n";

// The string assigned to s holds characters of 2, 3 and 4 UTF-8 bytes, which are 1, 1 and 2 UTF-16
// units. Offsets on the rest of that line therefore differ by 9 - 4 = 5 between bytes and editor
// positions, which the "after-non-ascii" rows rely on.
const char source[] =
        "#include \"a.h\" // the header\n"
        "#include \"fwd.h\"\n"
        "int use(N::C *pointer, int plain, Later *later)\n"
        "{\n"
        "    N::E e = N::Y;\n"
        "    N::f(1);\n"
        "    A::B::C c;\n"
        "    c.value = ANSWER + MAX(plain, 2);\n"
        "    N::Alias alias;\n"
        "    bool flag = N::X;\n"
        "    DD diamond;\n"
        "    Loop1 loop;\n"
        "    DA base;\n"
        "    Declared declared;\n"
        "    N::C *object = pointer;\n"
        "    int number = plain;\n"
        "    long big = 8L;\n"
        "    return plain;\n"
        "}\n"
        "bool check(int limit = 5, bool strict = true) { return strict; }\n"
        "int count(int limit = 6) { return limit; }\n"
        "void wider(const char *s)\n"
        "{\n"
        "    s = \"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"; int gap = ANSWER + MAX(gap, 1);\n"
        "    Box<int> box;\n"
        "    int chosen = pick(3);\n"
        "    Color color = Color::Green;\n"
        "    Wide w; w.gr\xC3\xB6\xC3\x9F" "e = Color::Red;\n"
        "}\n"
        "#include \"stacked.h\"\n"
        "void stackedUse() { S14 stacked; }\n";

// Diamonds stacked 14 high: listing every base under each path that reaches
// it would make 2^16 - 3 entries.
QByteArray stackedDiamonds()
{
    QByteArray text = "#pragma once\nstruct S0 {};\n";
    // Counts upwards because a base must be complete before a struct derives from it. L and R each
    // contribute themselves, the S below and its whole tree, so the entries under an S are 4 plus
    // twice those of the level below: 4 for S1, 12 for S2, 28 for S3.
    for (int i = 1; i <= 14; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray below = QByteArray::number(i - 1);
        text += "struct L" + n + " : S" + below + " {};\nstruct R" + n + " : S" + below
                + " {};\nstruct S" + n + " : L" + n + ", R" + n + " {};\n";
    }
    return text;
}

// "class|category|candidates|doc mark|tool tip" of an element.
QString describe(const QSharedPointer<CppElement> &element)
{
    // No element becomes the empty string, which is what the "return-type-of-scope" row expects.
    if (!element)
        return QString();
    QString kind = "element";
    // The order of the tests counts where one type derives from another: the general
    // CppDeclarableElement comes last, so it only names what no earlier cast matched. "element"
    // remains if none fits.
    if (dynamic_cast<CppClass *>(element.data()))
        kind = "class";
    else if (dynamic_cast<CppNamespace *>(element.data()))
        kind = "namespace";
    else if (dynamic_cast<CppFunction *>(element.data()))
        kind = "function";
    else if (dynamic_cast<CppEnum *>(element.data()))
        kind = "enum";
    else if (dynamic_cast<CppEnumerator *>(element.data()))
        kind = "enumerator";
    else if (dynamic_cast<CppTypedef *>(element.data()))
        kind = "typedef";
    else if (dynamic_cast<CppVariable *>(element.data()))
        kind = "variable";
    else if (dynamic_cast<CppMacro *>(element.data()))
        kind = "macro";
    else if (dynamic_cast<CppInclude *>(element.data()))
        kind = "include";
    else if (dynamic_cast<Unknown *>(element.data()))
        kind = "unknown";
    else if (dynamic_cast<CppDeclarableElement *>(element.data()))
        kind = "declarable";
    // The category is printed as its integer, so the numbers in element_data() change with the
    // values of that enum.
    return QString("%1|%2|%3|%4|%5").arg(kind).arg(int(element->category))
            .arg(element->helpCandidates.join(',')).arg(element->docMark).arg(element->toolTip);
}

// "B(A) C(A)": each class with its subtree.
QString tree(const QList<CppClass> &classes, bool bases)
{
    QStringList parts;
    for (const CppClass &klass : classes) {
        // The same direction is kept on the way down. For the bases of DD, DB has the child DA and
        // gives "DB(DA)", DC gives "DC(DA)", and a blank joins them. A class without children ends
        // the recursion.
        const QList<CppClass> &children = bases ? klass.bases : klass.derived;
        parts << (children.isEmpty() ? klass.qualifiedName
                                     : klass.qualifiedName + '(' + tree(children, bases) + ')');
    }
    return parts.join(' ');
}

} // namespace

// The element under a cursor of a real C++ editor, on files parsed by the
// real model manager.
class tst_ElementLookup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void element_data();
    void element();
    void link_data();
    void link();
    void classTrees_data();
    void classTrees();
    void stackedDiamondsAreBounded();
    void diagnostic();
    void qualifiedNameSuffixes_data();
    void qualifiedNameSuffixes();

private:
    QSharedPointer<CppElement> run(const QString &marker, int offset, bool bases = false,
                                   bool derived = false);

    TestLib::FollowSymbolProject m_project;
    // Comes from m_project.open() and is not deleted here. The tests share it, so one that alters
    // its state must restore it, as diagnostic() does with the selections.
    CppEditorWidget *m_editor = nullptr;
};

void tst_ElementLookup::initTestCase()
{
    QString error;
    QVERIFY2(m_project.setUp(&error), qPrintable(error));
    QVERIFY(m_project.write("a.h", header));
    QVERIFY(m_project.write("fwd.h", forwardHeader));
    QVERIFY(m_project.write("later.h", laterHeader));
    QVERIFY(m_project.write("stacked.h", stackedDiamonds()));
    QVERIFY(m_project.write("a.cpp", source));
    // later.h is listed although a.cpp does not include it; the rows that resolve Later need its
    // definition to be indexed.
    QVERIFY(m_project.index({"a.cpp", "a.h", "fwd.h", "later.h", "stacked.h"}));
    m_editor = m_project.open("a.cpp");
    QVERIFY(m_editor);
}

void tst_ElementLookup::cleanupTestCase()
{
    m_project.tearDown();
}

// Runs a fresh lookup at the marker's position and returns its element, or null if the marker or
// an element is not found. The cursor and both collect flags have to be set before lookup.run().
// The result is a shared pointer, so it outlives the local lookup.
QSharedPointer<CppElement> tst_ElementLookup::run(const QString &marker, int offset, bool bases,
                                                  bool derived)
{
    const int pos = TestLib::FollowSymbolProject::position(m_editor->document(), marker, offset);
    if (pos < 0)
        return {};
    QTextCursor tc(m_editor->document());
    tc.setPosition(pos);
    CppElementLookup lookup(m_editor);
    lookup.setCursor(tc);
    lookup.setCollectBases(bases);
    lookup.setCollectDerived(derived);
    lookup.run();
    return lookup.element();
}

void tst_ElementLookup::element_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("expected");

    const QString headerPath = QDir::toNativeSeparators(m_project.path("a.h"));
    // Offset 4 lies in the comment behind the directive, yet the include answers: the whole line
    // counts, not just the file name.
    QTest::newRow("include-on-trailing-comment") << "the header" << 4 << "include|4|a.h|a.h|" + headerPath;
    QTest::newRow("include-at-line-start") << "#include \"a.h\"" << 0 << "include|4|a.h|a.h|" + headerPath;
    QTest::newRow("object-macro") << "ANSWER +" << 2 << "macro|3|ANSWER|ANSWER|#define ANSWER 42";
    QTest::newRow("function-macro-name")
            << "MAX(plain" << 1 << "macro|3|MAX|MAX|#define MAX(a, b) ((a) < (b) ? (b) : (a))";
    // Inside a macro's arguments the name under the cursor answers instead of the macro. "plain"
    // is a function parameter, which is reported as the general declarable kind.
    QTest::newRow("function-macro-argument") << "plain, 2" << 1 << "declarable|9|plain|plain|int plain";
    QTest::newRow("nested-class") << "C c;" << 0 << "class|0|A::B::C,B::C,C|C|A::B::C";
    QTest::newRow("namespace") << "N::E e" << 0 << "namespace|0|N|N|N";
    QTest::newRow("enum") << "E e" << 0 << "enum|1|N::E,E|E|N::E";
    QTest::newRow("enumerator-with-value") << "Y;" << 0 << "enumerator|1|N::Y,Y|E|N::E Y = 3";
    QTest::newRow("namespace-function") << "f(1)" << 0
            << "function|5|N::f,f,f|f(int, bool)|void N::f(int count, bool flag = true)";
    QTest::newRow("typedef") << "Alias alias" << 0 << "typedef|2|N::Alias,Alias|Alias|C N::Alias";
    // A local variable of class type, also through a pointer, offers the help and tool tip of its
    // class, so "object" yields N::C. The parameter in the next row and the int variable further
    // down describe themselves.
    QTest::newRow("pointer-to-class") << "object =" << 2 << "variable|0|N::C,C|C|N::C";
    QTest::newRow("argument") << "pointer," << 2 << "declarable|9|pointer|pointer|N::C *pointer";
    QTest::newRow("variable-of-class") << "c.value" << 0 << "variable|0|A::B::C,B::C,C|C|A::B::C";
    QTest::newRow("member-after-dot") << "value = " << 2
            << "variable|9|A::B::C::value,B::C::value,C::value,value|value|int A::B::C::value";
    QTest::newRow("variable-of-int") << "number =" << 2 << "variable|9|number|number|int number";
    // A literal has a type but no name, so the candidates and the doc mark are empty and the tool
    // tip is just the type.
    QTest::newRow("literal") << "8L" << 0 << "unknown|9|||long";
    // This row and the next differ in the enclosing function's return type. The 5 is an int in
    // check(), which returns bool, so its type is reported; the 6 is an int in count(), which
    // returns int, and no element comes back.
    QTest::newRow("type-other-than-return-type") << "5," << 0 << "unknown|9|||int";
    QTest::newRow("return-type-of-scope") << "limit = 6" << 8 << "";
    // The header gives X no value; the tool tip still shows the 0 that the language assigns to a
    // first enumerator.
    QTest::newRow("implicit-enumerator-value") << "X;" << 0 << "enumerator|1|N::X,X|E|N::E X = 0";
    // Macro uses and scopes count UTF-16 units, whatever the bytes before them.
    QTest::newRow("macro-after-non-ascii")
            << "ANSWER + MAX(gap" << 1 << "macro|3|ANSWER|ANSWER|#define ANSWER 42";
    QTest::newRow("function-macro-after-non-ascii")
            << "MAX(gap" << 2 << "macro|3|MAX|MAX|#define MAX(a, b) ((a) < (b) ? (b) : (a))";
    QTest::newRow("macro-argument-after-non-ascii")
            << "gap, 1" << 0 << "variable|9|gap|gap|int gap";
    QTest::newRow("class-template") << "Box<int> box" << 0 << "class|0|Box|Box|Box";
    QTest::newRow("function-template")
            << "pick(3)" << 0 << "function|5|pick,pick|pick(T)|T pick(T a)";
    QTest::newRow("scoped-enumerator") << "Red;" << 0
            << "enumerator|1|Color::Red,Red|Color|Color Red = 0";
    QTest::newRow("scoped-enumerator-with-value") << "Green;" << 0
            << "enumerator|1|Color::Green,Green|Color|Color Green = 2";
    const QString member = QString::fromUtf8("gr\xC3\xB6\xC3\x9F" "e");
    // The marker begins in the middle of the member's name, so the lookup has to widen from the
    // cursor to the whole identifier across its non-ASCII letters.
    QTest::newRow("non-ascii-member") << QString::fromUtf8("\xC3\x9F" "e =") << 0
            << QString("variable|9|Wide::%1,%1|%1|int Wide::%1").arg(member);
}

void tst_ElementLookup::element()
{
    QFETCH(QString, marker);
    QFETCH(int, offset);
    QFETCH(QString, expected);

    QCOMPARE(describe(run(marker, offset)), expected);
}

// Expected links read file:line:column, with lines counted from 1 and columns from 0: C sits
// behind four blanks and "class ", at column 10. An include points at the file as a whole, written
// 0:0.
void tst_ElementLookup::link_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("expected");

    QTest::newRow("class") << "C c;" << 0 << "a.h:8:10";
    QTest::newRow("macro") << "ANSWER +" << 0 << "a.h:2:0";
    QTest::newRow("include") << "fwd.h" << 0 << "fwd.h:0:0";
    QTest::newRow("forward-declared-class") << "Later *" << 0 << "later.h:3:6";
}

void tst_ElementLookup::link()
{
    QFETCH(QString, marker);
    QFETCH(int, offset);
    QFETCH(QString, expected);

    const QSharedPointer<CppElement> element = run(marker, offset);
    QVERIFY(element);
    // Made relative to the project directory, so the expected strings do not depend on where that
    // directory was created.
    const QString file = QDir(m_project.env.dir.path())
            .relativeFilePath(QDir::fromNativeSeparators(element->link.fileName));
    QCOMPARE(QString("%1:%2:%3").arg(file).arg(element->link.line).arg(element->link.column),
             expected);
}

void tst_ElementLookup::classTrees_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("bases");
    QTest::addColumn<QString>("derived");

    QTest::newRow("diamond-lists-common-base-twice") << "DD diamond" << "DB(DA) DC(DA)" << "";
    // Each of the two structs names the other as its base. The base tree stops before returning to
    // Loop1, whereas the derived tree lists Loop1 once more under Loop2 and ends there.
    QTest::newRow("cycle-ends") << "Loop1 loop" << "Loop2" << "Loop2(Loop1)";
    QTest::newRow("forward-declaration-resolved") << "Later *" << "DA" << "";
    QTest::newRow("declared-then-defined") << "Declared declared" << "DA" << "";
    // Both DB and DC lead to DD, so it appears under each. Later is found too, though a.cpp does
    // not include the header that defines it.
    QTest::newRow("derived-tree") << "DA base" << "" << "DB(DD) DC(DD) Declared Later";
}

void tst_ElementLookup::classTrees()
{
    QFETCH(QString, marker);
    QFETCH(QString, bases);
    QFETCH(QString, derived);

    const QSharedPointer<CppElement> element = run(marker, 0, true, true);
    auto klass = element.dynamicCast<CppClass>();
    QVERIFY2(klass, qPrintable(describe(element)));
    QCOMPARE(tree(klass->bases, true), bases);
    QCOMPARE(tree(klass->derived, false), derived);

    // Without asking, the hover path pays for neither.
    klass = run(marker, 0).dynamicCast<CppClass>();
    QVERIFY(klass);
    QVERIFY(klass->bases.isEmpty());
    QVERIFY(klass->derived.isEmpty());
}

// Counts a class once for each path that reaches it: below DD there are DB, DC and DA twice, which
// makes 4.
static int entries(const QList<CppClass> &classes)
{
    int count = classes.size();
    for (const CppClass &klass : classes)
        count += entries(klass.bases);
    return count;
}

// The nearest bases are listed whole; the tree stops growing at the limit.
void tst_ElementLookup::stackedDiamondsAreBounded()
{
    const QSharedPointer<CppElement> element = run("S14 stacked", 0, true);
    const auto klass = element.dynamicCast<CppClass>();
    QVERIFY2(klass, qPrintable(describe(element)));
    QCOMPARE(tree(klass->bases, true).left(12), QStringLiteral("L14(S13(L13("));
    const int count = entries(klass->bases);
    // The lower bound rules out a tree cut down to almost nothing; the upper one is the class's
    // own limit, far below the 65532 entries of the full tree.
    QVERIFY2(count > 1000 && count <= CppClass::maxListedBases, qPrintable(QString::number(count)));
}

void tst_ElementLookup::diagnostic()
{
    const int pos = TestLib::FollowSymbolProject::position(m_editor->document(), "C c;");
    QTextCursor warning(m_editor->document());
    warning.setPosition(pos);
    // Covers "C c", so pos and pos + 3 are its two ends, and pos + 4, tried at the end, is the
    // first position outside.
    warning.setPosition(pos + 3, QTextCursor::KeepAnchor);
    QTextEdit::ExtraSelection selection;
    selection.cursor = warning;
    selection.format.setToolTip("unused variable");
    // A copy with the same range and another text, so only the order in the list can decide which
    // one is reported.
    QTextEdit::ExtraSelection other = selection;
    other.format.setToolTip("later one");
    m_editor->setExtraSelections(Core::Id("TextEdit.CodeWarningsSelection"), {selection, other});

    // Both ends count; the first covering warning answers.
    for (int at : {pos, pos + 3}) {
        QTextCursor tc(m_editor->document());
        tc.setPosition(at);
        CppElementLookup lookup(m_editor);
        lookup.setCursor(tc);
        lookup.run();
        QVERIFY(lookup.hasDiagnostic());
        QCOMPARE(lookup.diagnostic(), QString("unused variable"));
        // The warning does not stop the lookup.
        QVERIFY(lookup.hasElement());
    }

    QTextCursor outside(m_editor->document());
    outside.setPosition(pos + 4);
    CppElementLookup lookup(m_editor);
    lookup.setCursor(outside);
    lookup.run();
    QVERIFY(!lookup.hasDiagnostic());
    // The editor is shared with the other tests, so the warnings are removed again.
    m_editor->setExtraSelections(Core::Id("TextEdit.CodeWarningsSelection"), {});
}

void tst_ElementLookup::qualifiedNameSuffixes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("suffixes");

    QTest::newRow("plain") << "C" << QStringList{"C"};
    QTest::newRow("nested") << "A::B::C" << QStringList{"A::B::C", "B::C", "C"};
    // The leading "::" is dropped as one step, leaving "C" and no empty suffix.
    QTest::newRow("global-prefix") << "::C" << QStringList{"::C", "C"};
}

void tst_ElementLookup::qualifiedNameSuffixes()
{
    QFETCH(QString, name);
    QFETCH(QStringList, suffixes);

    // The qualification is needed: within the class, the test slot of the same name hides the
    // function under test.
    QCOMPARE(CppEditor::Internal::qualifiedNameSuffixes(name), suffixes);
}

QTEST_MAIN(tst_ElementLookup)

#include "tst_elementlookup.moc"

/*
 * Checks how SymbolFinder pairs declarations with definitions, and how FileIterationOrder ranks
 * the files it searches. The inputs are small snippets built in memory. The data-driven tests turn
 * each row's sources into a CppSnippet, pick a symbol by file and line, run the finder over the
 * snippet's snapshot and compare the answer as "path:line" text. Ranking rests on shared path and
 * project part prefixes, with insertion order breaking ties, and several tests use those ties to
 * see whether a cached order survived. One test uses the model manager's shared finder and must
 * remove its project again before it ends.
 */
#include <cpptools/cppfileiterationorder.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/projectinfo.h>
#include <cpptools/symbolfinder.h>

#include <cplusplus/lookupcontext.h>
#include <cplusplus/symbols.h>

#include <testlib/cppsnippet.h>
#include <testlib/fakeproject.h>

#include <QRegularExpression>
#include <QStandardPaths>
#include <QThreadPool>
#include <QtTest>

#include <memory>

using namespace CPlusPlus;
using CppTools::FileIterationOrder;
using CppTools::SymbolFinder;
using TestLib::CppSnippet;

using Files = QList<CppSnippet::File>;
// Lets the file lists travel through QVariant, which addColumn and QFETCH need for a custom column
// type.
Q_DECLARE_METATYPE(Files)

namespace {

const QString header = QStringLiteral("/src/lib/r.h");

// Line numbers are what the rows name.
const QByteArray headerText =
        "struct A {\n"                                  // 1
        "    void f();\n"                               // 2
        "    void g() const;\n"                         // 3
        "    A();\n"                                    // 4
        "    ~A();\n"                                   // 5
        "    bool operator==(const A &) const;\n"       // 6
        "    A operator+(int) const;\n"                 // 7
        "};\n"                                          // 8
        "struct B { void f(); };\n"                     // 9
        "namespace N { void h(int); }\n"                // 10
        "void p(signed char);\n"                        // 11
        "void q(const int &);\n"                        // 12
        "void t(const int);\n"                          // 13
        "void w(int);\n";                               // 14

// A source including the header; its own text starts on line 2.
CppSnippet::File source(const QString &path, const QByteArray &text)
{
    return {path, "#include \"" + header.toUtf8() + "\"\n" + text};
}

// Every file checked in order, the header first; the last one is the
// snippet's main document.
CppSnippet snippetOf(Files files)
{
    // The list is taken by value, so prepending and takeLast leave the caller's row data alone.
    // With an empty list the header itself would become the main document.
    files.prepend({header, headerText});
    const CppSnippet::File main = files.takeLast();
    return CppSnippet(main.text, files, main.name);
}

// The innermost named symbol on the line.
Symbol *symbolOnLine(Scope *scope, int line)
{
    // The null check on scope ends the recursion, so asScope() can be passed on unchecked for
    // members that are no scope.
    for (int i = 0; scope && i < scope->memberCount(); ++i) {
        Symbol *member = scope->memberAt(i);
        if (Symbol *found = symbolOnLine(member->asScope(), line))
            return found;
        // Members without a name, such as the unnamed int parameter in "void D::f(int) {}", are
        // passed over so that the function around them is found.
        if (int(member->line()) == line && member->name())
            return member;
    }
    return nullptr;
}

// Gives null when the snippet has no such file or the line has no named symbol. The symbol belongs
// to its document, so the snippet has to outlive every use of the result.
Symbol *declarationOnLine(const CppSnippet &snippet, const QString &file, int line)
{
    const Document::Ptr document = snippet.document(file);
    return document ? symbolOnLine(document->globalNamespace(), line) : nullptr;
}

// Turns a missing symbol into "none", so a row can expect the absence of a result in the same text
// column as a position.
QString where(const Symbol *symbol)
{
    if (!symbol)
        return QStringLiteral("none");
    return QStringLiteral("%1:%2").arg(QString::fromUtf8(symbol->fileName())).arg(symbol->line());
}

// Keeps the order of the list, which makes the comparisons in matchingDeclarations sensitive to
// order as well as content.
QStringList wheres(const QList<Declaration *> &declarations)
{
    QStringList texts;
    for (const Declaration *declaration : declarations)
        texts << where(declaration);
    return texts;
}

// The condition is escaped because it is C++ text: the dot in "range.second" would otherwise match
// any character. The line number is left open so that edits to the asserting code do not break the
// test. Both values go in through one arg() call, so a percent sign in the condition is not taken
// for a placeholder.
const QRegularExpression softAssert(const QString &condition, const QString &file)
{
    return QRegularExpression(QStringLiteral("^SOFT ASSERT: \"%1\" in file %2, line \\d+$")
                                      .arg(QRegularExpression::escape(condition), file));
}

} // namespace

// QtTest runs the private slots in the order of declaration, initTestCase first, and calls each
// _data slot before the test of the same name. Tests share no members; what they do share is the
// process-wide model manager, which only projectPartComesFirst touches.
class tst_SymbolFinder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void fileOrder_data();
    void fileOrder();
    void removeNeedsTheSameRank();
    void removeEachOfManyParts();

    void matchingDefinition_data();
    void matchingDefinition();
    void templateMemberDefinition_data();
    void templateMemberDefinition();
    void definitionOfWhatIsNoFunction();
    void recentReferences_data();
    void recentReferences();
    void fileThatLeftIsEnteredAnew();
    void projectPartComesFirst();

    void matchingClassDeclaration_data();
    void matchingClassDeclaration();
    void matchingDeclarations_data();
    void matchingDeclarations();
};

void tst_SymbolFinder::initTestCase()
{
    // Redirects the standard locations to test directories, so a run does not touch the user's own
    // settings. It has to happen before a test asks for the model manager.
    QStandardPaths::setTestModeEnabled(true);
    // Projects are only looked at; nothing needs parsing.
    qputenv("ORB_NO_CODE_INDEXER", "1");
}

void tst_SymbolFinder::fileOrder_data()
{
    // All rows are ranked against the reference file "/src/core/model.h", set in fileOrder(); only
    // the reference's project part varies.
    QTest::addColumn<QString>("referencePart");
    // "path" or "path|part id", in insertion order.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("expected");

    // Shared prefixes with the reference: "/src/core/model." is 16 characters, "/src/" is 5 and
    // "/" is 1, which gives the expected order.
    QTest::newRow("longer path prefix first")
            << QString() << QStringList{"/src/gui/view.cpp", "/other/x.cpp", "/src/core/model.cpp"}
            << QStringList{"/src/core/model.cpp", "/src/gui/view.cpp", "/other/x.cpp"};
    // The file in a part wins although its path shares 1 character and the other's shares 16: a
    // file without a part comes after those that have one.
    QTest::newRow("a project part first")
            << "/src/TARN core"
            << QStringList{"/src/core/model.cpp", "/other/x.cpp|/other/TARN x"}
            << QStringList{"/other/x.cpp", "/src/core/model.cpp"};
    // The part "/src/TARN core2" shares 14 characters with the reference part and "/src/TARN gui"
    // shares 10. That decides the order, although the path prefixes of 1 and 16 point the other
    // way.
    QTest::newRow("different parts: part prefix, not path")
            << "/src/TARN core"
            << QStringList{"/src/core/model.cpp|/src/TARN gui", "/other/x.cpp|/src/TARN core2"}
            << QStringList{"/other/x.cpp", "/src/core/model.cpp"};
    QTest::newRow("same part: path prefix")
            << "/src/TARN core"
            << QStringList{"/other/x.cpp|/src/TARN core", "/src/core/model.cpp|/src/TARN core"}
            << QStringList{"/src/core/model.cpp", "/other/x.cpp"};
    // Each part shares just "p" with "p0", a tie. The parts differ, so the path is not consulted,
    // and model.cpp stays second despite its long path prefix.
    QTest::newRow("equal part prefixes keep insertion order")
            << "p0"
            << QStringList{"/far/z.cpp|p1", "/src/core/model.cpp|p2", "/a.cpp|p3"}
            << QStringList{"/far/z.cpp", "/src/core/model.cpp", "/a.cpp"};
    // All three share "/src/core/", and z stays ahead of a: ties are not broken alphabetically.
    QTest::newRow("equal path prefixes keep insertion order")
            << QString() << QStringList{"/src/core/z.cpp", "/src/core/a.cpp", "/src/core/b.cpp"}
            << QStringList{"/src/core/z.cpp", "/src/core/a.cpp", "/src/core/b.cpp"};
    // UTF-16 units: the astral letter is two, shared whole or not at all.
    QTest::newRow("prefix in UTF-16 units")
            << QString()
            << QStringList{"/src/co", QString::fromUtf8("/src/core/\xF0\x9F\x98\x80.h"),
                           "/src/core/m"}
            << QStringList{"/src/core/m", QString::fromUtf8("/src/core/\xF0\x9F\x98\x80.h"),
                           "/src/co"};
}

void tst_SymbolFinder::fileOrder()
{
    QFETCH(QString, referencePart);
    QFETCH(QStringList, files);
    QFETCH(QStringList, expected);

    FileIterationOrder order;
    // An order without a reference has nothing to rank against and reports itself as invalid until
    // setReference is called.
    QVERIFY(!order.isValid());
    order.setReference("/src/core/model.h", referencePart);
    QVERIFY(order.isValid());
    for (const QString &file : qAsConst(files)) {
        const QStringList parts = file.split('|');
        // value(1) gives an empty string when the entry has no '|', which stands for a file
        // without a project part; at(1) would be out of range there.
        order.insert(parts.at(0), parts.value(1));
    }
    QCOMPARE(order.toStringList(), expected);
}

// A file whose project part changed after it was entered stays in the
// order and is reported.
void tst_SymbolFinder::removeNeedsTheSameRank()
{
    FileIterationOrder order("/src/core/model.h", "/src/TARN core");
    order.insert("/src/core/a.cpp", "/src/TARN core");
    order.insert("/src/core/b.cpp", "/src/TARN core");
    // The same path under another part is a second entry with its own rank, so a.cpp is now in the
    // order twice.
    order.insert("/src/core/a.cpp", "/src/TARN gui");

    // Takes out the entry under the "core" part only. The one left has the "gui" part and so ranks
    // behind b.cpp.
    order.remove("/src/core/a.cpp", "/src/TARN core");
    QCOMPARE(order.toStringList(), QStringList({"/src/core/b.cpp", "/src/core/a.cpp"}));

    // The expected message has to be announced before the call that prints it, and QtTest fails
    // the test if it does not arrive. The file b.cpp was entered with a part, so removing it with
    // an empty one finds no entry and leaves the order as it was.
    QTest::ignoreMessage(QtDebugMsg, softAssert("toRemove != range.second",
                                                "cpptools/cppfileiterationorder"));
    order.remove("/src/core/b.cpp", QString());
    QCOMPARE(order.toStringList(), QStringList({"/src/core/b.cpp", "/src/core/a.cpp"}));

    order.remove("/src/core/a.cpp", "/src/TARN gui");
    QCOMPARE(order.toStringList(), QStringList({"/src/core/b.cpp"}));
}

// Parts of equally long id prefixes keep their insertion order while files
// of one part are ranked by path: every entered file can still be removed.
void tst_SymbolFinder::removeEachOfManyParts()
{
    // None of the parts "core", "gui" and "net" shares a character with "app", so files of
    // different parts tie, while files of one part are ordered by path: "/src/" shares 5
    // characters with the reference, "/lib/" only 1. Ties are therefore not transitive: dddf0 and
    // ddddf5, both in "core", are ordered, yet each ties with df1 in "gui".
    const QVector<QPair<QString, QString>> files{
        {"/lib/dddf0.cpp", "core"}, {"/lib/df1.cpp", "gui"}, {"/src/ddf2.cpp", "gui"},
        {"/lib/df3.cpp", "core"}, {"/lib/f4.cpp", "net"}, {"/src/ddddf5.cpp", "core"},
        {"/src/dddf6.cpp", "core"}, {"/src/ddddf7.cpp", "core"}, {"/src/df8.cpp", "gui"},
    };
    for (const auto &removed : files) {
        // A fresh order for each removed file, since remove() changes it. The expectation comes
        // from the order itself minus one path, so the test checks removal without fixing the
        // ranking of the nine files.
        FileIterationOrder order("/src/main.cpp", "app");
        for (const auto &file : files)
            order.insert(file.first, file.second);
        QStringList expected = order.toStringList();
        expected.removeOne(removed.first);
        order.remove(removed.first, removed.second);
        QCOMPARE(order.toStringList(), expected);
    }
}

void tst_SymbolFinder::matchingDefinition_data()
{
    QTest::addColumn<int>("declarationLine");
    QTest::addColumn<Files>("sources");
    QTest::addColumn<QString>("strict");
    QTest::addColumn<QString>("lenient");

    const QString near = "/src/lib/r.cpp"; // shares "/src/lib/r." with the header
    const QString next = "/src/lib/s.cpp"; // "/src/lib/"
    const QString far = "/src/zz/x.cpp";   // "/src/"

    // The far file is listed first, so the expected result comes from the shared path prefix and
    // not from the order of the sources.
    QTest::newRow("the nearest file first")
            << 2 << Files{source(far, "void A::f() {}\n"), source(near, "void A::f() {}\n")}
            << near + ":2" << near + ":2";
    QTest::newRow("another class's function is no definition")
            << 2 << Files{source(near, "void B::f() {}\n")} << "none" << "none";
    QTest::newRow("another class's function nearer")
            << 2 << Files{source(near, "void B::f() {}\n"), source(far, "\nvoid A::f() {}\n")}
            << far + ":3" << far + ":3";
    QTest::newRow("a destructor is no constructor")
            << 5 << Files{source(near, "A::A() {}\n")} << "none" << "none";
    QTest::newRow("a constructor is no destructor")
            << 4 << Files{source(near, "A::~A() {}\n")} << "none" << "none";
    QTest::newRow("constructor beside the destructor")
            << 4 << Files{source(near, "A::~A() {}\nA::A() {}\n")} << near + ":3" << near + ":3";
    QTest::newRow("destructor beside the constructor")
            << 5 << Files{source(near, "A::~A() {}\nA::A() {}\n")} << near + ":2" << near + ":2";
    // The header's operator is const and the definition is not. Strict rejects it, while lenient
    // accepts it as the only candidate.
    QTest::newRow("const mismatch: lenient takes the single viable one")
            << 6 << Files{source(near, "bool A::operator==(const A &) { return true; }\n")}
            << "none" << near + ":2";
    // Lenient settles for the inexact candidate in the nearer file and does not reach the exact
    // one that strict finds further away.
    QTest::newRow("const mismatch: strict goes on to the next file")
            << 6 << Files{source(near, "bool A::operator==(const A &) { return true; }\n"),
                          source(far, "bool A::operator==(const A &) const { return true; }\n")}
            << far + ":2" << near + ":2";
    QTest::newRow("lenient: the first of the name and argument count")
            << 7 << Files{source(near, "A A::operator+() const { return *this; }\n"
                                       "A A::operator+(double) const { return *this; }\n"
                                       "A A::operator+(int) { return *this; }\n")}
            << "none" << near + ":3";
    QTest::newRow("the last exact match")
            << 7 << Files{source(near, "A A::operator+(double) const { return *this; }\n"
                                       "A A::operator+(int) const { return *this; }\n"
                                       "A A::operator+(int) const { return *this; }\n"
                                       "A A::operator+(int) { return *this; }\n")}
            << near + ":4" << near + ":4";
    // The global h(int) is in the nearer file and has the same signature, so only the enclosing
    // namespace tells the two apart.
    QTest::newRow("a namespace's function, not the global one")
            << 10 << Files{source(near, "void h(int) {}\n"), source(next, "void N::h(int) {}\n")}
            << next + ":2" << next + ":2";
    // Overloads differ in the qualifiers of their parameters' types, not in
    // a parameter's own const.
    QTest::newRow("signed char is neither char nor unsigned char")
            << 11 << Files{source(near, "void p(char) {}\nvoid p(unsigned char) {}\n")}
            << "none" << "none";
    QTest::newRow("signed char beside the others")
            << 11 << Files{source(near, "void p(unsigned char) {}\nvoid p(signed char) {}\n"
                                        "void p(char) {}\n")}
            << near + ":3" << near + ":3";
    // Lenient gives none here as well: the leeway seen with the operators above does not extend to
    // the parameter types of these plain functions.
    QTest::newRow("the const of a referenced type counts")
            << 12 << Files{source(near, "void q(int &) {}\n")} << "none" << "none";
    QTest::newRow("a parameter's own const does not count")
            << 13 << Files{source(near, "void t(int) {}\n")} << near + ":2" << near + ":2";
    QTest::newRow("signed int is int")
            << 14 << Files{source(near, "void w(unsigned) {}\nvoid w(signed int) {}\n")}
            << near + ":3" << near + ":3";
    QTest::newRow("nothing defined") << 3 << Files{source(near, "void A::f() {}\n")}
                                     << "none" << "none";
}

void tst_SymbolFinder::matchingDefinition()
{
    QFETCH(int, declarationLine);
    QFETCH(Files, sources);
    QFETCH(QString, strict);
    QFETCH(QString, lenient);

    const CppSnippet snippet = snippetOf(sources);
    // A row whose code fails to parse could yield "none" for the wrong reason, so a snippet with
    // diagnostics fails the test before any search.
    QVERIFY2(snippet.diagnostics().isEmpty(), qPrintable(snippet.diagnostics().join('\n')));
    Symbol *declaration = declarationOnLine(snippet, header, declarationLine);
    QVERIFY(declaration);

    // Each search gets a new finder, so that the strict run cannot leave a cached file order for
    // the lenient one.
    QCOMPARE(where(SymbolFinder().findMatchingDefinition(declaration, snippet.snapshot(), true)),
             strict);
    QCOMPARE(where(SymbolFinder().findMatchingDefinition(declaration, snippet.snapshot(), false)),
             lenient);
    // A second search from the cached order answers the same.
    SymbolFinder finder;
    // The result is dropped on purpose; this call only fills the cache that the next one reads.
    finder.findMatchingDefinition(declaration, snippet.snapshot(), true);
    QCOMPARE(where(finder.findMatchingDefinition(declaration, snippet.snapshot(), true)), strict);
}

void tst_SymbolFinder::templateMemberDefinition_data()
{
    QTest::addColumn<int>("declarationLine");
    QTest::addColumn<QByteArray>("headerDefinitions");
    QTest::addColumn<QByteArray>("sourceDefinitions");
    QTest::addColumn<QString>("expected");

    const QString templateHeader = "/src/lib/list.h";
    const QString templateSource = "/src/lib/list.cpp";

    QTest::newRow("another parameter name")
            << 3 << QByteArray("template <typename U> const U &L<U>::at(int i) const"
                               " { return d[i]; }\n")
            << QByteArray() << templateHeader + ":6";
    // Here the template parameter also occurs in the argument type, const T & against const U &,
    // and the definition is in the source file, right below the include.
    QTest::newRow("another parameter name in the source")
            << 4 << QByteArray()
            << QByteArray("template <typename U> void L<U>::append(const U &t) {}\n")
            << templateSource + ":2";
}

// Members of a class template defined outside it, as container headers do.
void tst_SymbolFinder::templateMemberDefinition()
{
    QFETCH(int, declarationLine);
    QFETCH(QByteArray, headerDefinitions);
    QFETCH(QByteArray, sourceDefinitions);
    QFETCH(QString, expected);

    // This local hides the file-wide headerText; the line numbers in these rows refer to the
    // struct below.
    const QByteArray headerText =
            "template <typename T> struct L {\n"            // 1
            "    T *d;\n"                                    // 2
            "    const T &at(int i) const;\n"                // 3
            "    void append(const T &t);\n"                 // 4
            "};\n";                                          // 5
    const CppSnippet snippet("#include \"/src/lib/list.h\"\n" + sourceDefinitions,
                             {{"/src/lib/list.h", headerText + headerDefinitions}},
                             "/src/lib/list.cpp");
    QVERIFY2(snippet.diagnostics().isEmpty(), qPrintable(snippet.diagnostics().join('\n')));
    Symbol *declaration = declarationOnLine(snippet, "/src/lib/list.h", declarationLine);
    QVERIFY(declaration && declaration->asDeclaration());

    QCOMPARE(where(SymbolFinder().findMatchingDefinition(declaration, snippet.snapshot(), true)),
             expected);
    QCOMPARE(where(SymbolFinder().findMatchingDefinition(declaration, snippet.snapshot(), false)),
             expected);
}

void tst_SymbolFinder::definitionOfWhatIsNoFunction()
{
    const CppSnippet snippet("int x;\nvoid f();\n", {}, "/src/main.cpp");
    SymbolFinder finder;
    // A null declaration is accepted and gives a null result.
    QVERIFY(!finder.findMatchingDefinition(nullptr, snippet.snapshot()));

    // The numbers after the path are the line and column of x, both counted from 1: in "int x;"
    // the name starts at column 5.
    QTest::ignoreMessage(QtWarningMsg, "not a function: /src/main.cpp 1 5");
    QVERIFY(!finder.findMatchingDefinition(declarationOnLine(snippet, "/src/main.cpp", 1),
                                           snippet.snapshot()));

    // The declaration is a real function, but its document is not in the snapshot handed over,
    // which gives a warning and a null result.
    Snapshot empty;
    QTest::ignoreMessage(QtWarningMsg, "undefined document: /src/main.cpp");
    QVERIFY(!finder.findMatchingDefinition(declarationOnLine(snippet, "/src/main.cpp", 2), empty));
}

void tst_SymbolFinder::recentReferences_data()
{
    // Searches between the first and the last one from the header: the
    // header itself ("r") or one of ten other files ("0" to "9").
    QTest::addColumn<QString>("between");
    QTest::addColumn<bool>("kept");

    // The header and nine others make ten references, and all are kept. With the tenth other in
    // the next row there are eleven, and the header, used longest ago, drops out.
    QTest::newRow("nine others keep it") << "012345678" << true;
    QTest::newRow("the tenth other evicts it") << "0123456789" << false;
    // However often they recur, only ten different files are involved, so the header keeps its
    // place.
    QTest::newRow("a use in between renews it") << "012345678r012345678" << true;
    QTest::newRow("the same other again counts once") << "00000000000000000000" << true;
    // The header is searched twice in succession, by the opening search and by the leading "r",
    // and must count once: with "0" to "8" that makes ten.
    QTest::newRow("the same file twice in a row") << "r01234567r8" << true;
}

// Files of equal rank keep the order in which they were entered, so the
// answer tells whether the header's order was kept or made anew.
void tst_SymbolFinder::recentReferences()
{
    QFETCH(QString, between);
    QFETCH(bool, kept);

    Files files{source("/src/lib/a.cpp", "void A::f() {}\n"),
                source("/src/lib/b.cpp", "void A::f() {}\n")};
    // These files declare a function that is defined nowhere. They serve as other reference files,
    // and their searches are expected to find nothing.
    for (int i = 0; i < 10; ++i)
        files.append({QStringLiteral("/src/other/h%1.h").arg(i), "void other();\n"});
    const CppSnippet snippet = snippetOf(files);
    const Snapshot all = snippet.snapshot();

    // Both sources share "/src/lib/" with the header and tie, so the snapshot's iteration order
    // decides which is entered first. That order is read here and not assumed, since the snapshot
    // makes no promise about it.
    QString firstInSnapshot;
    for (auto it = all.begin(); it != all.end() && firstInSnapshot.isEmpty(); ++it) {
        if (it.key().toString().startsWith("/src/lib/") && it.key().toString() != header)
            firstInSnapshot = it.key().toString();
    }
    const QString second = firstInSnapshot.endsWith("a.cpp") ? "/src/lib/b.cpp"
                                                              : "/src/lib/a.cpp";
    // Leaving out the file that would win means the header's order at first knows only the second
    // one. When the first file appears later, it goes behind the second in a kept order but ahead
    // of it in a new one.
    Snapshot withoutFirst = all;
    withoutFirst.remove(firstInSnapshot);

    Symbol *declaration = declarationOnLine(snippet, header, 2);
    SymbolFinder finder;
    QCOMPARE(where(finder.findMatchingDefinition(declaration, withoutFirst)), second + ":2");
    for (const QChar c : qAsConst(between)) {
        if (c == 'r') {
            // Uses the reduced snapshot again: searching the full one would enter the missing file
            // too early and spoil the final comparison.
            finder.findMatchingDefinition(declaration, withoutFirst);
            continue;
        }
        const QString other = QStringLiteral("/src/other/h%1.h").arg(c);
        Symbol *otherDeclaration = declarationOnLine(snippet, other, 1);
        QVERIFY(otherDeclaration);
        QVERIFY(!finder.findMatchingDefinition(otherDeclaration, all));
    }
    QCOMPARE(where(finder.findMatchingDefinition(declaration, all)),
             (kept ? second : firstInSnapshot) + ":2");

    // With the cache gone the order is built from the full snapshot and the first file wins, which
    // confirms that the earlier answer came from the kept order.
    finder.clearCache();
    QCOMPARE(where(finder.findMatchingDefinition(declaration, all)), firstInSnapshot + ":2");
}

// A cached file whose document left is dropped when a search meets it, so
// when it comes back it is entered after the files of its rank.
void tst_SymbolFinder::fileThatLeftIsEnteredAnew()
{
    const CppSnippet snippet = snippetOf({source("/src/lib/a.cpp", "void A::f() {}\n"),
                                          source("/src/lib/b.cpp", "void A::f() {}\n")});
    const Snapshot all = snippet.snapshot();
    Symbol *declaration = declarationOnLine(snippet, header, 2);
    SymbolFinder finder;
    const QString first = where(finder.findMatchingDefinition(declaration, all));
    const QString second = first.startsWith("/src/lib/a.cpp") ? "/src/lib/b.cpp:2"
                                                             : "/src/lib/a.cpp:2";
    Snapshot without = all;
    // The variable first holds "path:line", so the part before the colon is the path to remove.
    without.remove(first.section(':', 0, 0));
    // This search reaches the cached entry whose document is gone, which takes it out of the
    // order.
    QCOMPARE(where(finder.findMatchingDefinition(declaration, without)), second);
    // Both documents are present again, yet the answer stays with the second file, because the
    // returning one was entered behind it.
    QCOMPARE(where(finder.findMatchingDefinition(declaration, all)), second);
}

// The code model's finder ranks by the project parts it knows and forgets
// its orders when they change.
void tst_SymbolFinder::projectPartComesFirst()
{
    const QString sameDirectory = "/src/lib/r.cpp";
    const QString samePart = "/src/zz/x.cpp";
    const CppSnippet snippet = snippetOf({source(sameDirectory, "void A::f() {}\n"),
                                          source(samePart, "void A::f() {}\n")});
    Symbol *declaration = declarationOnLine(snippet, header, 2);
    CppTools::CppModelManager *manager = CppTools::CppModelManager::instance();
    // This finder belongs to the manager and keeps its state between calls, unlike the local
    // finders of the other tests.
    SymbolFinder *finder = manager->symbolFinder();
    // Without a project the path alone decides: r.cpp shares "/src/lib/r." with the header and
    // x.cpp only "/src/".
    QCOMPARE(where(finder->findMatchingDefinition(declaration, snippet.snapshot())),
             sameDirectory + ":2");

    TestLib::FakeProject project("lib", {header, samePart});
    CppTools::ProjectPart::Ptr part(new CppTools::ProjectPart);
    part->displayName = "lib";
    part->projectFile = "/src/TARN";
    // Only the header and x.cpp join the part. The file r.cpp stays outside, so x.cpp should now
    // win despite its shorter path prefix.
    for (const QString &file : {header, samePart})
        part->files.append(CppTools::ProjectFile(file, CppTools::ProjectFile::classify(file)));
    CppTools::ProjectInfo info(&project);
    info.appendProjectPart(part);
    info.finish();
    // Waits for the returned future, so that the update's background work is over before the next
    // search.
    manager->updateProjectInfo(info).waitForFinished();
    QCOMPARE(where(finder->findMatchingDefinition(declaration, snippet.snapshot())),
             samePart + ":2");

    // The slot is called by name through the meta-object system, so its name and the argument type
    // have to match the declared signature as text.
    QMetaObject::invokeMethod(manager, "onAboutToRemoveProject",
                              Q_ARG(ProjectExplorer::Project *, &project));
    // The project is a local variable, so the manager has to let go of it before this function
    // returns. The pool is drained first, then the empty project list is checked.
    QThreadPool::globalInstance()->waitForDone();
    QVERIFY(manager->projectInfos().isEmpty());
    QCOMPARE(where(finder->findMatchingDefinition(declaration, snippet.snapshot())),
             sameDirectory + ":2");
}

void tst_SymbolFinder::matchingClassDeclaration_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<QString>("declarationFile");
    QTest::addColumn<int>("declarationLine");
    QTest::addColumn<QString>("expected");

    QTest::newRow("forward declaration to the class")
            << Files{{"/src/fwd.h", "class C;\n"}, {"/src/c.h", "\nclass C {};\n"},
                     {"/src/main.cpp", "#include \"/src/fwd.h\"\n#include \"/src/c.h\"\n"}}
            << "/src/fwd.h" << 1 << "/src/c.h:2";
    // The global C sits in fwd.cpp, whose path is nearer to fwd.h than that of c.h, and must still
    // be passed over because the forward declaration is inside N.
    QTest::newRow("in its namespace, not the global one")
            << Files{{"/src/fwd.h", "namespace N { class C; }\n"},
                     {"/src/fwd.cpp", "#include \"/src/fwd.h\"\nclass C {};\n"},
                     {"/src/c.h", "namespace N {\nclass C {};\n}\n"},
                     {"/src/main.cpp", "#include \"/src/fwd.h\"\n#include \"/src/c.h\"\n"}}
            << "/src/fwd.h" << 1 << "/src/c.h:2";
    QTest::newRow("no class anywhere")
            << Files{{"/src/fwd.h", "class C;\n"}, {"/src/main.cpp", "#include \"/src/fwd.h\"\n"}}
            << "/src/fwd.h" << 1 << "none";
}

void tst_SymbolFinder::matchingClassDeclaration()
{
    QFETCH(Files, files);
    QFETCH(QString, declarationFile);
    QFETCH(int, declarationLine);
    QFETCH(QString, expected);

    // These rows bring their own headers, so the snippet is built directly and not through
    // snippetOf, which would add r.h.
    const CppSnippet::File main = files.takeLast();
    const CppSnippet snippet(main.text, files, main.name);
    Symbol *declaration = declarationOnLine(snippet, declarationFile, declarationLine);
    QVERIFY(declaration);
    QCOMPARE(where(SymbolFinder().findMatchingClassDeclaration(declaration, snippet.snapshot())),
             expected);
}

void tst_SymbolFinder::matchingDeclarations_data()
{
    QTest::addColumn<QByteArray>("definition");
    QTest::addColumn<QStringList>("typeMatches");
    QTest::addColumn<QStringList>("argumentCountMatches");
    QTest::addColumn<QStringList>("nameMatches");

    QTest::newRow("member") << QByteArray("void D::f(int) {}\n")
                            << QStringList{"/src/d.h:2", "/src/d.h:6"}
                            << QStringList{"/src/d.h:3"}
                            << QStringList{"/src/d.h:5", "/src/d.h:4"};
    QTest::newRow("operator") << QByteArray("bool D::operator<(const D &) const { return false; }\n")
                              << QStringList{"/src/d.h:7"} << QStringList{"/src/d.h:8"}
                              << QStringList();
    QTest::newRow("in a namespace") << QByteArray("namespace M { void g() {} }\n")
                                    << QStringList{"/src/d.h:11"} << QStringList()
                                    << QStringList{"/src/d.h:12"};
    QTest::newRow("unknown class") << QByteArray("void E::f(int) {}\n")
                                   << QStringList() << QStringList() << QStringList();
}

void tst_SymbolFinder::matchingDeclarations()
{
    QFETCH(QByteArray, definition);
    QFETCH(QStringList, typeMatches);
    QFETCH(QStringList, argumentCountMatches);
    QFETCH(QStringList, nameMatches);

    const QByteArray declarations =
            "struct D {\n"                              // 1
            "    void f(int);\n"                        // 2
            "    void f(double);\n"                     // 3
            "    void f(int, int);\n"                   // 4
            "    void f();\n"                           // 5
            "    void f(int);\n"                        // 6
            "    bool operator<(const D &) const;\n"    // 7
            "    bool operator<(int) const;\n"          // 8
            "    int f2;\n"                             // 9
            "};\n"                                      // 10
            "namespace M { void g();\n"                 // 11
            "void g(int); }\n";                         // 12
    const CppSnippet snippet("#include \"/src/d.h\"\n" + definition,
                             {{"/src/d.h", declarations}}, "/src/d.cpp");
    QVERIFY2(snippet.diagnostics().isEmpty(), qPrintable(snippet.diagnostics().join('\n')));
    Symbol *symbol = declarationOnLine(snippet, "/src/d.cpp", 2);
    QVERIFY(symbol && symbol->asFunction());
    // Built on the main document, where the definition is, together with the snapshot through
    // which the class in the included header can be found.
    const LookupContext context(snippet.document(), snippet.snapshot());

    QList<Declaration *> types;
    QList<Declaration *> counts;
    QList<Declaration *> names;
    SymbolFinder finder;
    finder.findMatchingDeclaration(context, symbol->asFunction(), &types, &counts, &names);
    QCOMPARE(wheres(types), typeMatches);
    QCOMPARE(wheres(counts), argumentCountMatches);
    QCOMPARE(wheres(names), nameMatches);
    QCOMPARE(wheres(finder.findMatchingDeclaration(context, symbol->asFunction())),
             typeMatches + argumentCountMatches);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_SymbolFinder)

#include "tst_symbolfinder.moc"

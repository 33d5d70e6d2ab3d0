/*
 * Checks which occurrences of local names LocalSymbolUses reports, and which symbol each belongs
 * to. The source rows put '@' in front of chosen identifiers, and CppSnippet makes numbered
 * markers and a parsed document of them. usesOfAll() runs LocalSymbolUses on each top-level
 * declaration and merges the maps; describe() turns the result into text such as "0 1 | 2 3",
 * which is compared with the row's expected column. The other tests take declarations that must
 * give nothing and one document read by several tasks at once.
 */
#include <cpptools/checksymbols.h>
#include <cpptools/localsymbols.h>

#include <cplusplus/ast.h>
#include <cplusplus/symbols.h>
#include <cplusplus/translationunit.h>

#include <testlib/cppsnippet.h>
#include <utils/orderedmapreduce.h>

#include <QtConcurrent>
#include <QtTest>

#include <algorithm>

using namespace CPlusPlus;
using CppTools::LocalSymbolUses;
using CppTools::SemanticInfo;
using TestLib::CppSnippet;

namespace {

// The pointers lead into the document's syntax tree, so the document has to stay alive as long as
// the list is used. With no translation unit at the root the list is empty, the same answer as for
// a source without declarations.
QList<DeclarationAST *> topLevelDeclarations(const Document::Ptr &doc)
{
    QList<DeclarationAST *> declarations;
    TranslationUnitAST *unit = doc->translationUnit()->ast()
            ? doc->translationUnit()->ast()->asTranslationUnit() : nullptr;
    if (!unit)
        return declarations;
    for (DeclarationListAST *it = unit->declaration_list; it; it = it->next)
        declarations.append(it->value);
    return declarations;
}

// The keys are symbols, not names, so the two parameters "a" of two functions stay separate
// entries. Should a symbol turn up under two declarations, += appends and keeps both lists.
SemanticInfo::LocalUseMap usesOfAll(const Document::Ptr &doc)
{
    SemanticInfo::LocalUseMap all;
    for (DeclarationAST *declaration : topLevelDeclarations(doc)) {
        const SemanticInfo::LocalUseMap uses = LocalSymbolUses(doc, declaration).uses;
        for (auto it = uses.cbegin(); it != uses.cend(); ++it)
            all[it.key()] += it.value();
    }
    return all;
}

// Each symbol's results as the markers they sit on, "0 2 5", declaration
// first; the symbols ordered by their first marker and joined by " | ".
// A result off every marker shows as "?line:col", a wrong kind or length
// as "!".
QString describe(const CppSnippet &snippet, const SemanticInfo::LocalUseMap &uses)
{
    const QByteArray source = snippet.source();
    QList<QPair<int, QString>> groups;
    for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
        QStringList markers;
        // Stays INT_MAX for a symbol with no result on a marker, which puts its group behind those
        // that have one.
        int first = INT_MAX;
        for (const TextEditor::HighlightingResult &use : it.value()) {
            int found = -1;
            for (int m = 0; m < snippet.markerCount(); ++m) {
                if (snippet.line(m) == use.line && snippet.column(m) == use.column)
                    found = m;
            }
            if (found < 0) {
                // Without a marker there is no position to measure from, so kind and length go
                // unchecked here and the group's sort key is left alone.
                markers << QStringLiteral("?%1:%2").arg(use.line).arg(use.column);
                continue;
            }
            // The expected length comes from the source itself: for a marker on "n = 1" the scan
            // stops at the space and gives 1.
            int end = snippet.position(found).offset;
            // isalnum() is undefined for negative values, which a plain char can hold, hence the
            // cast.
            while (end < source.size() && (isalnum(uchar(source.at(end))) || source.at(end) == '_'))
                ++end;
            const bool exact = use.kind == CppTools::LocalKind
                    && use.length == end - snippet.position(found).offset;
            markers << QString::number(found) + (exact ? QString() : QStringLiteral("!"));
            first = std::min(first, found);
        }
        groups.append({first, markers.join(QLatin1Char(' '))});
    }
    // Orders by first marker, then by text, so the map's own order of symbols has no influence.
    // Within a group the results keep the order in which they were recorded, so the expected
    // strings check that order too.
    std::sort(groups.begin(), groups.end());
    QStringList texts;
    for (const auto &group : groups)
        texts << group.second;
    return texts.join(QStringLiteral(" | "));
}

} // namespace

class tst_LocalSymbols : public QObject
{
    Q_OBJECT

private slots:
    void uses_data();
    void uses();
    void declarationsOtherThanFunctionsGiveNothing_data();
    void declarationsOtherThanFunctionsGiveNothing();
    void sameDocumentOnSeveralThreads();
};

void tst_LocalSymbols::uses_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("expected");

    // Markers 0 and 1 are the parameter and the assignment to it, 2 and 3 the local and its use.
    // The name alone would put all four in one group.
    QTest::newRow("parameter used before a same-named local")
            << QByteArray("void f(int @n) {\n  @n = 1;\n  int @n = 2;\n  @n = 3;\n}\n")
            << "0 1 | 2 3";
    QTest::newRow("use before an inner declaration goes outwards")
            << QByteArray("void f() {\n  int @x = 0;\n  {\n    @x = 1;\n    int @x = 2;\n"
                          "    @x = 3;\n  }\n  @x = 4;\n}\n")
            << "0 1 4 | 2 3";
    QTest::newRow("typedefs are skipped")
            << QByteArray("void f() {\n  int @T = 0;\n  {\n    typedef int T;\n"
                          "    @T = 1;\n  }\n}\n")
            << "0 1";
    QTest::newRow("sizeof of a local, not of a type")
            << QByteArray("struct S { int k; };\n"
                          "unsigned f() {\n  int @n = 0;\n  return sizeof(@n) + sizeof(S);\n}\n")
            << "0 1";
    QTest::newRow("parenthesised local before a unary operator")
            << QByteArray("int f() {\n  int @n = 2;\n  return (@n) - 1;\n}\n")
            << "0 1";
    QTest::newRow("cast to a type is not a use")
            << QByteArray("typedef int T;\nint f(int @v) {\n  return (T) -@v;\n}\n")
            << "0 1";
    // The capture at marker 2 counts as a use of the outer "a" and declares nothing new, so the
    // "a" in the body, marker 4, falls into the same group.
    QTest::newRow("lambda parameters and captures")
            << QByteArray("void f() {\n  int @a = 1;\n  auto @l = [@a](int @b) { return @a + @b; };\n"
                          "  @l(2);\n}\n")
            << "0 2 4 | 1 6 | 3 5";
    // The last "k" is marker 6 and appears in no group: the variable's scope ended with the if
    // statement. A marker without a result is visible only by its absence from the text.
    QTest::newRow("variables of if and for headers")
            << QByteArray("void f() {\n  for (int @i = 0; @i < 3; ++@i)\n    @i;\n"
                          "  if (int @k = 1)\n    @k;\n  @k;\n}\n")
            << "0 1 2 3 | 4 5";
    QTest::newRow("switch, while and catch")
            << QByteArray("void f() {\n  switch (int @s = 1) { default: @s; }\n"
                          "  while (int @w = 0) @w;\n"
                          "  try {} catch (int @e) { @e; }\n}\n")
            << "0 1 | 2 3 | 4 5";
    // The names left unmarked here matter as well: were a member or the global "x" reported, it
    // would show as "?5:" and a column.
    QTest::newRow("members, fields and type names are not locals")
            << QByteArray("struct P { int x; };\nint x;\n"
                          "int f(P @p) {\n  P @q;\n  return @p.x + @q.x + x;\n}\n")
            << "0 2 | 1 3";
    QTest::newRow("names from a macro body are not recorded")
            << QByteArray("#define M m\nint f() {\n  int @m = 0;\n  return M + @m;\n}\n")
            << "0 1";
    QTest::newRow("cxx17 if-init")
            << QByteArray("void f() {\n  if (int @x = 1; @x > 0)\n    @x;\n}\n")
            << "0 1 2";
    QTest::newRow("cxx17 binding")
            << QByteArray("void f() {\n  auto [@a, @b] = g();\n  @a + @b;\n}\n")
            << "0 2 | 1 3";
    QTest::newRow("cxx17 range-for binding")
            << QByteArray("void f() {\n  for (auto &[@k, @v] : m)\n    @k + @v;\n}\n")
            << "0 2 | 1 3";
    // Marker 0, the lambda variable, stands alone because a declaration is recorded even when
    // nothing uses it.
    QTest::newRow("cxx14 init-capture")
            << QByteArray("void f() {\n  auto @l = [@x = 1](int @b) { return @x + @b; };\n}\n")
            << "0 | 1 3 | 2 4";
    // The initializer at marker 2 still sees the parameter, while the body at marker 3 sees the
    // capture declared at marker 1.
    QTest::newRow("cxx14 init-capture of the same name")
            << QByteArray("void f(int @x) {\n  [@x = @x + 1] { return @x; };\n}\n")
            << "0 2 | 1 3";
    QTest::newRow("two functions")
            << QByteArray("void f(int @a) { @a; }\nvoid g(int @a) { @a; }\n")
            << "0 1 | 2 3";
}

void tst_LocalSymbols::uses()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, expected);

    const CppSnippet snippet(source);
    QCOMPARE(describe(snippet, usesOfAll(snippet.document())), expected);
}

void tst_LocalSymbols::declarationsOtherThanFunctionsGiveNothing_data()
{
    QTest::addColumn<QByteArray>("source");

    QTest::newRow("class") << QByteArray("class C { void m(int a) { a; } int b; };\n");
    QTest::newRow("declaration") << QByteArray("int f(int a);\nint g = 1;\n");
    // Only the namespace itself is a top-level declaration, and LocalSymbolUses is expected not to
    // look inside it for functions.
    QTest::newRow("namespace") << QByteArray("namespace N { void f(int a) { a; } }\n");
}

void tst_LocalSymbols::declarationsOtherThanFunctionsGiveNothing()
{
    QFETCH(QByteArray, source);

    const CppSnippet snippet(source);
    // Without this check a source that failed to parse would give no declarations, and the next
    // line would pass without having tested a thing.
    QVERIFY(!topLevelDeclarations(snippet.document()).isEmpty());
    QVERIFY(usesOfAll(snippet.document()).isEmpty());
    QVERIFY(LocalSymbolUses(snippet.document(), nullptr).uses.isEmpty());
}

void tst_LocalSymbols::sameDocumentOnSeveralThreads()
{
    QByteArray source;
    for (int i = 0; i < 200; ++i)
        source += "int f" + QByteArray::number(i) + "(int a) { int b = a; return [b](int c) { return b + c; }(a); }\n";
    const CppSnippet snippet(source);
    const QList<DeclarationAST *> declarations = topLevelDeclarations(snippet.document());
    const Document::Ptr doc = snippet.document();

    // Captures by value so that each task holds its own reference to the document. A failing
    // QCOMPARE leaves the test function at once, perhaps while other tasks still walk the tree.
    const auto count = [doc, declarations](QFutureInterface<int> &future) {
        int results = 0;
        for (DeclarationAST *declaration : declarations) {
            const SemanticInfo::LocalUseMap uses = LocalSymbolUses(doc, declaration).uses;
            for (const auto &list : uses)
                results += list.size();
        }
        future.reportResult(results);
    };
    // Through the pool with the hand-off the thread sanitizer sees: the task
    // is copied before it, where QtConcurrent::run would copy it after.
    QList<QFuture<int>> futures;
    // All four are started before the first result is awaited; waiting inside this loop would run
    // them one after another.
    for (int i = 0; i < 4; ++i)
        futures.append(Utils::Internal::runInGlobalPool<int>(count));
    for (QFuture<int> &future : futures)
        QCOMPARE(future.result(), 200 * 8); // a and b three times, c twice
}

QTEST_GUILESS_MAIN(tst_LocalSymbols)

#include "tst_localsymbols.moc"

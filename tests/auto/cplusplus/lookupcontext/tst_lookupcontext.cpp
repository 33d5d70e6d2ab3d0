#include <cplusplus/lookupcontext.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbols.h>

#include <testlib/cppsnippet.h>

#include <QtTest>

using namespace CPlusPlus;
using TestLib::CppSnippet;

class tst_LookupContext : public QObject
{
    Q_OBJECT

private slots:
    void snippet();
};

// The fixture every semantic test stands on: includes resolve to the extra
// files, their macros reach the main text, and the marker finds its scope.
void tst_LookupContext::snippet()
{
    const CppSnippet s("#include \"b.h\"\n"
                       "namespace N {\n"
                       "void f() { NAME a; @ }\n"
                       "}\n",
                       {{"a.h", "struct A {};\n"},
                        {"b.h", "#include \"a.h\"\n#define NAME A\n"}});
    QVERIFY2(s.diagnostics().isEmpty(), qPrintable(s.diagnostics().join('\n')));
    QCOMPARE(s.snapshot().size(), 3);
    QCOMPARE(s.document()->includedFiles(), QStringList{"b.h"});
    QCOMPARE(s.document("b.h")->includedFiles(), QStringList{"a.h"});
    QCOMPARE(s.markerCount(), 1);
    QCOMPARE(s.line(), 3);
    QCOMPARE(s.column(), 20);
    QVERIFY(!s.source().contains('@'));
    Scope *scope = s.scope();
    QVERIFY(scope && scope->asBlock());
    QVERIFY(scope->enclosingScope()->asFunction());
    Symbol *local = s.lastVisibleSymbol();
    QVERIFY(local && local->asDeclaration());
    QCOMPARE(Overview().prettyType(local->type()), QString("A"));
}

QTEST_APPLESS_MAIN(tst_LookupContext)

#include "tst_lookupcontext.moc"

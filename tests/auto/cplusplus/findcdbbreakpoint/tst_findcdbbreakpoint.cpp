/*
 * Checks which line FindCdbBreakpoint answers with for a parsed C++ snippet and a requested line.
 * A data row is a source text that holds the request and, if there is one, the answer;
 * searchFrom() parses it, reads both lines back from the text and compares the answer with what
 * the finder returns, where 0 means that no line fits. reusedFinder() calls one finder several
 * times to show that an earlier answer does not leak into a later one.
 */
#include <cplusplus/findcdbbreakpoint.h>
#include <cplusplus/symbols.h>

#include <testlib/cppsnippet.h>

#include <QtTest>

using namespace CPlusPlus;

class tst_FindCdbBreakpoint : public QObject
{
    Q_OBJECT

private slots:
    void searchFrom_data();
    void searchFrom();
    void reusedFinder();
};

// The "@" marks the requested line, "// here" the line expected back; a row
// without "// here" expects none.
void tst_FindCdbBreakpoint::searchFrom_data()
{
    QTest::addColumn<QByteArray>("source");

    QTest::newRow("statement on the line")
        << QByteArray("void f()\n{\n@    int a = 1; // here\n}\n");
    QTest::newRow("blank line before a statement")
        << QByteArray("void f()\n{\n    int a = 1;\n@\n    a = 2; // here\n}\n");
    QTest::newRow("statement over two lines")
        << QByteArray("int g(int);\nvoid f()\n{\n@    g(1 +\n      2); // here\n}\n");
    QTest::newRow("if with its condition over two lines")
        << QByteArray("void f(int a, int b)\n{\n@    if (a\n        && b) // here\n"
                      "        a = 0;\n}\n");
    QTest::newRow("between an if and its statement")
        << QByteArray("void f(int a)\n{\n    if (a)\n@\n        a = 0; // here\n}\n");
    QTest::newRow("else branch")
        << QByteArray("void f(int a)\n{\n    if (a)\n        a = 0;\n    else\n@\n"
                      "        a = 1; // here\n}\n");
    QTest::newRow("after the last statement")
        << QByteArray("void f()\n{ // here\n    int a = 1;\n@\n}\n");
    QTest::newRow("class body") << QByteArray("class A\n{\n@    int a;\n    void f();\n};\n");
    QTest::newRow("lone semicolon")
        << QByteArray("void f(int a)\n{\n@    ;\n    a = 1; // here\n}\n");
    QTest::newRow("lambda in a statement")
        << QByteArray("void run(void (*)());\nvoid work();\nvoid f()\n{\n@    run([] {\n"
                      "        work(); // here\n    });\n}\n");
    QTest::newRow("for line")
        << QByteArray("void f()\n{\n@    for (int i = 0; i < 3; ++i) // here\n        f();\n}\n");
    QTest::newRow("range-based for body")
        << QByteArray("void f(int (&v)[3])\n{\n    for (int x : v)\n@\n        x = 0; // here\n}\n");
    QTest::newRow("while over two lines")
        << QByteArray("void f(int a)\n{\n@    while (a\n           > 0) // here\n        --a;\n}\n");
    QTest::newRow("do body after its last statement")
        << QByteArray("void f(int a)\n{\n    do {\n        --a;\n@\n    } while (a); // here\n}\n");
    QTest::newRow("return over two lines")
        << QByteArray("int f(int a)\n{\n@    return a\n        + 1; // here\n}\n");
    QTest::newRow("break in a switch")
        << QByteArray("void f(int a)\n{\n    switch (a) {\n    case 1:\n@\n        break; // here\n"
                      "    }\n}\n");
    QTest::newRow("catch body")
        << QByteArray("void g();\nvoid f()\n{\n    try {\n        g();\n    } catch (...) {\n@\n"
                      "        g(); // here\n    }\n}\n");
    QTest::newRow("goto and label")
        << QByteArray("void f()\n{\n@\n    goto end; // here\nend:\n    return;\n}\n");
    QTest::newRow("declaration before the function")
        << QByteArray("@int g;\nvoid f()\n{\n    g = 1; // here\n}\n");
    QTest::newRow("past the last function")
        << QByteArray("void f()\n{\n    int a = 1;\n}\n@\n");
}

void tst_FindCdbBreakpoint::searchFrom()
{
    QFETCH(QByteArray, source);

    const TestLib::CppSnippet snippet(source);
    QVERIFY2(snippet.diagnostics().isEmpty(), qPrintable(snippet.diagnostics().join('\n')));
    const QByteArray text = snippet.source();
    const int here = text.indexOf("// here");
    // Lines count from 1, so the newlines before the mark plus one give its line: in the row
    // "statement over two lines" four newlines come first, which gives 5.
    const quint32 expected = here < 0 ? 0 : quint32(text.left(here).count('\n') + 1);

    FindCdbBreakpoint finder(snippet.document()->translationUnit());
    QCOMPARE(finder.searchFrom(quint32(snippet.line())), expected);
}

// Each search starts from nothing found.
void tst_FindCdbBreakpoint::reusedFinder()
{
    const TestLib::CppSnippet snippet("void f()\n{\n    int a = 1;\n    a = 2;\n}\nclass A { int b; };\n");
    FindCdbBreakpoint finder(snippet.document()->translationUnit());
    QCOMPARE(finder.searchFrom(4), 4u);
    QCOMPARE(finder.searchFrom(3), 3u);
    QCOMPARE(finder.searchFrom(6), 0u);
}

QTEST_GUILESS_MAIN(tst_FindCdbBreakpoint)
#include "tst_findcdbbreakpoint.moc"

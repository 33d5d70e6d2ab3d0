/*
 * Checks which symbol a text cursor in C++ code resolves to, and which scope and expression are
 * read at that place. A snippet marked with "@" becomes a text document with a cursor, the
 * resolver gets the snippet's parsed document and snapshot, and its answer is compared by name and
 * line or by pointer. One test repeats the evaluation on a worker thread, and another gives the
 * resolver a null document.
 */
#include <cppeditor/cppcursorsymbolresolver.h>

#include <cplusplus/overview.h>
#include <cplusplus/scope.h>
#include <cplusplus/symbol.h>

#include <testlib/cppsnippet.h>

#include <QTextCursor>
#include <QTextDocument>
#include <QtConcurrent>
#include <QtTest>

using CppEditor::Internal::CursorSymbolResolver;

namespace {

// The snippet's text in a text document, with a cursor at its marker.
struct SnippetCursor
{
    // Decodes the bytes before the marker and takes the length of the result, since a QTextCursor
    // counts UTF-16 units. In the "non-ASCII identifier" row the marker stands at byte 36, behind
    // two letters of two bytes, so the cursor goes to position 34.
    explicit SnippetCursor(const TestLib::CppSnippet &snippet)
        : document(QString::fromUtf8(snippet.source()))
        , cursor(&document)
    {
        // The snippet's offset counts UTF-8 bytes.
        cursor.setPosition(QString::fromUtf8(snippet.source().left(snippet.position().offset))
                               .size());
    }

    // Must stay declared before the cursor, which is initialised with its address and has to be
    // destroyed first.
    QTextDocument document;
    QTextCursor cursor;
};

// A null symbol gives an empty name, so a row expects "nothing found" by an empty string.
QString nameOf(const CPlusPlus::Symbol *symbol)
{
    return symbol ? CPlusPlus::Overview().prettyName(symbol->name()) : QString();
}

} // namespace

class tst_CursorSymbolResolver : public QObject
{
    Q_OBJECT

private slots:
    void resolve_data();
    void resolve();
    void scopeAndExpression_data();
    void scopeAndExpression();
    void resolveInScopeOnAWorkerThread();
    void withoutDocument();
};

void tst_CursorSymbolResolver::resolve_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("name");
    // Counts from 1 and tells declarations of the same name apart. It is not compared when no
    // symbol is found.
    QTest::addColumn<int>("line");

    const QByteArray globals = "int alpha = 1;\nint beta = 2;\n";
    // With the marker removed the cursor stands between two blanks, so it touches no identifier on
    // either side.
    QTest::newRow("blank between identifiers") << globals + "int g() { return alpha @ + beta; }\n"
                                               << QString() << 0;
    QTest::newRow("after the identifier") << globals + "int g() { return beta@; }\n"
                                          << "beta" << 2;
    QTest::newRow("inside the identifier") << globals + "int g() { return al@pha; }\n"
                                           << "alpha" << 1;
    QTest::newRow("non-ASCII identifier")
            << QByteArray("int gr\xc3\xbcn = 1;\nint g() { return gr\xc3\xbc@n; }\n")
            << QString::fromUtf8("gr\xc3\xbcn") << 1;
    QTest::newRow("member through an object")
            << globals + "struct S {\n int beta;\n};\nint g(S a) { return a.b@eta; }\n"
            << "beta" << 4;
    // The member t is declared with type T, so m can be found only once T is replaced by S.
    QTest::newRow("member of an expanded template")
            << QByteArray("struct S {\n int m;\n};\ntemplate <class T> struct W {\n T t;\n};\n"
                          "int g(W<S> w) { return w.t.@m; }\n") << "m" << 2;
    // The base's declaration comes last among the results.
    QTest::newRow("last virtual declaration")
            << QByteArray("struct B {\n virtual void run();\n};\n"
                          "struct D : B {\n void run() override;\n};\n"
                          "void g(D *d) { d->r@un(); }\n") << "run" << 2;
    QTest::newRow("non-virtual overload is passed over")
            << QByteArray("struct B {\n virtual void f(int);\n void f(double);\n};\n"
                          "void g(B *b) { b->@f(1.0); }\n") << "f" << 2;
    QTest::newRow("constructor is never the virtual pick")
            << QByteArray("struct C {\n C();\n virtual ~C();\n};\n"
                          "void g() { C@ c; }\n") << "C" << 1;
}

void tst_CursorSymbolResolver::resolve()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, name);
    QFETCH(int, line);

    const TestLib::CppSnippet snippet(source);
    QVERIFY2(snippet.diagnostics().isEmpty(), qPrintable(snippet.diagnostics().join('\n')));
    SnippetCursor at(snippet);
    CursorSymbolResolver resolver(snippet.document(), snippet.snapshot());
    CPlusPlus::Symbol *symbol = resolver(at.cursor);
    QCOMPARE(nameOf(symbol), name);
    if (symbol)
        QCOMPARE(int(symbol->line()), line);
}

void tst_CursorSymbolResolver::scopeAndExpression_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("expression");

    QTest::newRow("before the identifier") << QByteArray("int g(int a) { return @a; }\n")
                                           << "a";
    QTest::newRow("member access, cursor inside")
            << QByteArray("struct S { int bb; };\nint g(S a) { return a.b@b; }\n") << "a.bb";
    // The expression reaches left over the object but ends with the identifier, so the call's
    // parentheses are left out.
    QTest::newRow("call through a pointer")
            << QByteArray("struct S { int run(); };\nint g(S *s) { return s->ru@n(); }\n")
            << "s->run";
}

void tst_CursorSymbolResolver::scopeAndExpression()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, expression);

    const TestLib::CppSnippet snippet(source);
    SnippetCursor at(snippet);
    CursorSymbolResolver resolver(snippet.document(), snippet.snapshot());
    QString found;
    CPlusPlus::Scope *scope = resolver.scopeAndExpressionAt(at.cursor, &found);
    QVERIFY(scope);
    QCOMPARE(scope, snippet.scope());
    QCOMPARE(found, expression);
}

// Use marking resolves off the GUI thread with an evaluator of its own; the
// result and its lookup context match the resolver's.
void tst_CursorSymbolResolver::resolveInScopeOnAWorkerThread()
{
    const TestLib::CppSnippet snippet("struct B {\n virtual void run();\n};\n"
                                      "struct D : B {\n void run() override;\n};\n"
                                      "void g(D *d) { d->ru@n(); }\n");
    SnippetCursor at(snippet);
    CursorSymbolResolver resolver(snippet.document(), snippet.snapshot());
    QString expression;
    CPlusPlus::Scope *scope = resolver.scopeAndExpressionAt(at.cursor, &expression);
    QVERIFY(scope);

    const CPlusPlus::Document::Ptr document = snippet.document();
    const CPlusPlus::Snapshot snapshot = snippet.snapshot();
    // The lambda copies the document pointer, the snapshot and the expression, and builds its
    // evaluator on the worker, so no evaluator is shared between the threads.
    QFuture<CPlusPlus::Symbol *> future = QtConcurrent::run([=] {
        CPlusPlus::TypeOfExpression typeOfExpression;
        typeOfExpression.init(document, snapshot);
        typeOfExpression.setExpandTemplates(true);
        return CursorSymbolResolver::resolveInScope(scope, expression, typeOfExpression);
    });
    // Blocks until the worker is done, so the snippet outlives the worker's use of the raw scope
    // pointer and the two evaluations do not overlap.
    CPlusPlus::Symbol *fromWorker = future.result();
    CPlusPlus::Symbol *fromResolver = resolver(at.cursor);
    // Needed before the comparison, because two null results would compare equal.
    QVERIFY(fromWorker);
    QCOMPARE(fromWorker, fromResolver);
    QCOMPARE(resolver.context().thisDocument(), document);
}

// The cursor is on a use of a declared variable, so a symbol or scope found here could not be
// blamed on the source.
void tst_CursorSymbolResolver::withoutDocument()
{
    const TestLib::CppSnippet snippet("int value = 1;\nint c = val@ue;\n");
    SnippetCursor at(snippet);
    CursorSymbolResolver resolver(CPlusPlus::Document::Ptr(), snippet.snapshot());
    QVERIFY(!resolver(at.cursor));
    QString expression;
    QVERIFY(!resolver.scopeAndExpressionAt(at.cursor, &expression));
}

QTEST_MAIN(tst_CursorSymbolResolver)
#include "tst_cursorsymbolresolver.moc"

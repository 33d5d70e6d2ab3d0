/*
 * Turns a marked source position into the chain of syntax tree nodes around it and compares that
 * chain with an expected one. path_data() supplies sources and expected class names; path() loads
 * a row through CppSnippet, asks one ASTPath twice, by line and column and then by text cursor,
 * and has describe() flatten the node list into a string. withoutTranslationUnit() covers
 * documents without a tree, for which the list must be empty.
 */
#include <cplusplus/ast.h>
#include <cplusplus/astpath.h>
#include <cplusplus/symbols.h>

#include <testlib/astnodeclasses.h>
#include <testlib/cppsnippet.h>

#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using namespace CPlusPlus;

namespace {

// NODE_CLASS expands to one cast test per class in FOR_EACH_NODE_CLASS, and the first cast that
// answers non-null gives the name. The result points to a string literal, so describe() can wrap
// it in QLatin1String without owning it.
const char *nodeClass(AST *ast)
{
#define NODE_CLASS(name) \
    if (ast->as##name()) \
        return #name;
    FOR_EACH_NODE_CLASS(NODE_CLASS)
#undef NODE_CLASS
    return "?";
}

// An empty node list joins to an empty string, which compares equal to the QString() of the rows
// that expect no path.
QString describe(const QList<AST *> &nodes)
{
    QStringList classes;
    for (AST *ast : nodes)
        classes.append(QLatin1String(nodeClass(ast)));
    return classes.join(QLatin1Char(' '));
}

} // namespace

class tst_ASTPath : public QObject
{
    Q_OBJECT

private slots:
    void path_data();
    void path();
    void withoutTranslationUnit();
};

// Each row's "@" marks the position; the path lists the node classes from
// the translation unit inwards.
void tst_ASTPath::path_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("path");

    const QByteArray function = "int f(int a)\n{\n    return a + 1;\n}\n";
    const QString inName = "TranslationUnit FunctionDefinition CompoundStatement ReturnStatement "
                           "BinaryExpression IdExpression SimpleName";
    QTest::newRow("start of a token")
        << QByteArray(function).replace("return a", "return @a") << inName;
    // The a of the return statement fills column 12 of its line, so the position here is column
    // 13. A token's end still counts as touching it, which gives the same path as its start.
    QTest::newRow("end of a token")
        << QByteArray(function).replace("return a", "return a@") << inName;
    // Two spaces separate the position from a and one from the operator, so no operand is touched
    // and the path stops at the expression that spans both.
    QTest::newRow("between tokens")
        << QByteArray(function).replace("a + 1", "a  @ + 1")
        << "TranslationUnit FunctionDefinition CompoundStatement ReturnStatement BinaryExpression";
    QTest::newRow("blank line in a body")
        << QByteArray(function).replace("{\n", "{\n@\n")
        << "TranslationUnit FunctionDefinition CompoundStatement";
    QTest::newRow("end of the last token")
        << QByteArray(function).replace("}\n", "}@\n")
        << "TranslationUnit FunctionDefinition CompoundStatement";
    // Outside the span from the first token to the last, even the translation unit is left out and
    // the path is empty.
    QTest::newRow("before the first token") << QByteArray("@  int x;\n") << QString();
    QTest::newRow("after the last token on its line") << QByteArray("int x; @\n") << QString();
    QTest::newRow("line after the last token") << QByteArray("int x;\n@") << QString();
    // Where one node ends the next begins: both, in source order.
    QTest::newRow("adjacent nodes")
        << QByteArray("int@*p;\n")
        << "TranslationUnit SimpleDeclaration SimpleSpecifier Declarator Pointer";
    // Before x stand 27 UTF-16 units, since the two non-ASCII characters take 1 and 2, so its
    // column is 28. Counted in bytes it would be 31, past the semicolon.
    QTest::newRow("columns in UTF-16 units")
        << QByteArray("const char *s = \"\xc3\xa4\xf0\x9f\x98\x80\"; int @x;\n")
        << "TranslationUnit SimpleDeclaration Declarator DeclaratorId SimpleName";
    // The generated tokens stand at the position of the line after the
    // expansion, where they would seem to hold x.
    QTest::newRow("declaration all from a macro")
        << QByteArray("#define DECL int g;\nDECL\nint @x;\n")
        << "TranslationUnit SimpleDeclaration Declarator DeclaratorId SimpleName";
    QTest::newRow("generated token ending a declaration")
        << QByteArray("#define END ;\nint y END\nint @z;\n")
        << "TranslationUnit SimpleDeclaration Declarator DeclaratorId SimpleName";
    QTest::newRow("real tokens before a generated end")
        << QByteArray("#define END ;\nint @y END\nint z;\n")
        << "TranslationUnit SimpleDeclaration Declarator DeclaratorId SimpleName";
    // An annotation macro that expands to nothing stands between a declarator
    // and its body, as thread-safety attributes do in test frameworks.
    const QByteArray annotated = "#define LOCKS(x)\nvoid retire();\n";
    QTest::newRow("empty macro before a function body")
        << annotated + "void f() LOCKS(m) {\n    @retire();\n}\n"
        << "TranslationUnit FunctionDefinition CompoundStatement ExpressionStatement Call "
           "IdExpression SimpleName";
    QTest::newRow("empty macro before a member function body")
        << annotated + "struct S {\n    void f() LOCKS(m) {\n        @retire();\n    }\n"
                       "    int after;\n};\n"
        << "TranslationUnit SimpleDeclaration ClassSpecifier FunctionDefinition CompoundStatement "
           "ExpressionStatement Call IdExpression SimpleName";
    // The body of f must not claim the member behind it: the path goes through the second
    // declaration and holds no FunctionDefinition.
    QTest::newRow("member after an empty macro before a body")
        << annotated + "struct S {\n    void f() LOCKS(m) {\n        retire();\n    }\n"
                       "    int @after;\n};\n"
        << "TranslationUnit SimpleDeclaration ClassSpecifier SimpleDeclaration Declarator "
           "DeclaratorId SimpleName";
    const QByteArray declaring = "template<class A, class B> class F;\n"
                                 "#define AS_POINTER(T) template<class O> class F<T *, O> {}\n";
    // char is written in the source although the declaration around it comes from the macro, so
    // the path runs down to the argument.
    QTest::newRow("argument of a macro that declares")
        << declaring + "AS_POINTER(@char);\n"
        << "TranslationUnit TemplateDeclaration SimpleDeclaration ClassSpecifier TemplateId TypeId "
           "SimpleSpecifier";
    QTest::newRow("empty macro before a pure specifier")
        << annotated + "struct S {\n    virtual void f() LOCKS(m) = 0;\n    int @after;\n};\n"
        << "TranslationUnit SimpleDeclaration ClassSpecifier SimpleDeclaration Declarator "
           "DeclaratorId SimpleName";
}

void tst_ASTPath::path()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, path);

    const TestLib::CppSnippet snippet(source);
    QCOMPARE(snippet.markerCount(), 1);
    ASTPath astPath(snippet.document());
    QCOMPARE(describe(astPath(snippet.line(), snippet.column())), path);

    // The cursor form counts from 0; the second query starts afresh.
    QTextDocument text(QString::fromUtf8(snippet.source()));
    QTextCursor cursor(&text);
    // The offset counts bytes but the cursor counts UTF-16 units, so the text before the position
    // is decoded and measured: in the UTF-16 row 30 bytes give position 27.
    cursor.setPosition(QString::fromUtf8(snippet.source().left(snippet.position().offset)).size());
    QCOMPARE(describe(astPath(cursor)), path);
}

void tst_ASTPath::withoutTranslationUnit()
{
    QVERIFY(ASTPath(Document::Ptr())(1, 1).isEmpty());

    // Created but never parsed: there is no syntax tree to walk.
    const Document::Ptr unparsed = Document::create(QStringLiteral("main.cpp"));
    // Position 1:5 is the x, so the empty answer comes from the missing tree and not from a
    // position outside the text.
    unparsed->setUtf8Source("int x;\n");
    QVERIFY(ASTPath(unparsed)(1, 5).isEmpty());
}

QTEST_GUILESS_MAIN(tst_ASTPath)
#include "tst_astpath.moc"

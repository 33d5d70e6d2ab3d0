/*
 * Checks how the parser reads Objective-C: whole trees against golden files, error messages, list
 * elements without nodes, the language bit and extreme nesting. Each test builds a Unit, which
 * tokenizes a text under chosen features, then calls parse() and looks at the tree or at the
 * messages the recorder collected. The positions in those messages are byte offsets counted from
 * 0. A Unit owns its control, recorder and translation unit, so rows share no parser state.
 */
#include <cplusplus/ast.h>
#include <cplusplus/control.h>
#include <cplusplus/parser.h>
#include <cplusplus/token.h>
#include <cplusplus/translationunit.h>

#include <testlib/astdump.h>
#include <testlib/astrangecheck.h>
#include <testlib/diagnosticrecorder.h>
#include <testlib/goldenfile.h>
#include <testlib/parsergolden.h>

#include <QStandardPaths>
#include <QtTest>

using namespace CPlusPlus;

namespace {

// A tokenized unit over a copy of the text with function bodies parsed. The
// Objective-C bit is on unless asked otherwise; the word cxx11 in a leading
// «//» comment switches on C++11.
struct Unit
{
    // The members must keep their declared order: C++ initializes them in that order, and the
    // initializer of `unit` already takes the address of `control` and calls stringLiteral() on
    // it. Destruction runs backwards, so the unit goes before the recorder, the control and the
    // text. The 7 is the byte length of main.mm.
    explicit Unit(const QByteArray &source, bool objectiveC = true)
        : text(source)
        , unit(&control, control.stringLiteral("main.mm", 7))
    {
        control.setDiagnosticClient(&diagnostics);
        LanguageFeatures features;
        features.cxx11 = TestLib::leadingCommentWords(source).contains("cxx11");
        features.objectiveC = objectiveC;
        unit.setLanguageFeatures(features);
        // Rows with an error inside a body depend on this: catch-without-close-paren expects its
        // message at byte 33, between the braces of f().
        unit.setSkipFunctionBodies(false);
        // The pointer goes into the member copy, not the caller's array, so temporaries such as
        // the result of readAll() can be passed in.
        unit.setSource(text.constData(), std::size_t(text.size()));
        unit.tokenize();
    }

    // Null when nothing was parsed, when the root is another kind of node, or when the unit has no
    // declarations.
    DeclarationListAST *declarations() const
    {
        TranslationUnitAST *ast = unit.ast() ? unit.ast()->asTranslationUnit() : nullptr;
        return ast ? ast->declaration_list : nullptr;
    }

    QByteArray text;
    Control control;
    TestLib::DiagnosticRecorder diagnostics;
    TranslationUnit unit;
};

// The values of a list, nulls included.
template<typename T>
QVector<T> valuesOf(List<T> *list)
{
    // The parameter is a copy of the head pointer, so the walk leaves the caller's list as it was.
    // A null list gives an empty vector.
    QVector<T> values;
    for (; list; list = list->next)
        values.append(list->value);
    return values;
}

} // namespace

class tst_ParserObjC : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void golden_data();
    void golden();
    void diagnostics_data();
    void diagnostics();
    void membersWithoutNodesKeepTheirElements();
    void bracketNeedsTheObjectiveCBit_data();
    void bracketNeedsTheObjectiveCBit();
    void deepNesting_data();
    void deepNesting();
};

// data/<case>.mm holds a translation unit; <case>.expected its tree and the
// messages of the parse.
void tst_ParserObjC::golden_data()
{
    TestLib::addParserGoldenRows(QStringLiteral(DATA_DIR), QStringLiteral("mm"));
}

void tst_ParserObjC::golden()
{
    QFETCH(QString, name);
    // The path without its suffix, since the source and the expected file share it. DATA_DIR has
    // to be a string literal, because it is joined to the slash at compile time.
    const QString base = QStringLiteral(DATA_DIR "/") + name;
    QFile source(base + ".mm");
    QVERIFY(source.open(QIODevice::ReadOnly));
    Unit u(source.readAll());
    // The result is handed to the comparison instead of being asserted here, along with the
    // messages.
    const bool parsed = u.unit.parse(TranslationUnit::WholeUnit);
    TESTLIB_COMPARE_PARSE(&u.unit, parsed, u.diagnostics.messages, base);
}

// The messages of the Objective-C rules, whole, in the order reported. Where
// a rule leaves the rest of a broken interface to the top level, only the
// leading messages are given: what follows is the declaration rules'
// recovery.
void tst_ParserObjC::diagnostics_data()
{
    // In `@interface A @property (foo) int x; @end` the opening parenthesis is byte 23, so `foo`
    // is reported at 24 and the parenthesis behind it at 27.
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("leading");

    QTest::newRow("category-with-attributes")
        << QByteArray("__attribute__((x)) @interface A (Cat) @end")
        << QStringList{"E 0: invalid attributes for category interface declaration"} << false;
    QTest::newRow("class-with-attributes")
        << QByteArray("__attribute__((x)) @interface A @end") << QStringList() << false;
    QTest::newRow("unknown-first-property-attribute")
        << QByteArray("@interface A @property (foo) int x; @end")
        << QStringList{"E 24: expected token `)' got `foo'", "E 27: expected a simple declaration"}
        << true;
    QTest::newRow("unknown-second-property-attribute")
        << QByteArray("@interface A @property (copy, foo) id x; @end")
        << QStringList{"E 30: expected token `<identifier>' got `foo'",
                       "E 30: expected token `)' got `foo'", "E 33: expected a simple declaration"}
        << true;
    QTest::newRow("unknown-property-attribute-then-declaration")
        << QByteArray("@interface A @property (copy, foo x; @end")
        << QStringList{"E 30: expected token `<identifier>' got `foo'",
                       "E 30: expected token `)' got `foo'"}
        << false;
    QTest::newRow("getter-without-name")
        << QByteArray("@interface A @property (getter=) int x; @end")
        << QStringList{"E 31: expected token `<identifier>' got `)'"} << false;
    QTest::newRow("setter-without-colon")
        << QByteArray("@interface A @property (setter=setX) int x; @end")
        << QStringList{"E 35: expected token `:' got `)'"} << false;
    QTest::newRow("property-without-declaration")
        << QByteArray("@interface A @property (copy) 1; @end")
        << QStringList{"E 30: expected a simple declaration"} << true;
    QTest::newRow("method-without-selector")
        << QByteArray("@interface A - (void); @end")
        << QStringList{"E 21: expected a selector"} << false;
    QTest::newRow("stray-token-in-instance-variables")
        << QByteArray("@interface A { int a; + int b; } @end")
        << QStringList{"E 22: skip stray token `+'"} << false;
    QTest::newRow("stray-token-in-implementation")
        << QByteArray("@implementation A ) - (void)f {} @end")
        << QStringList{"E 18: skip token `)'"} << false;
    // The message names `b` but stands at the token after it: `b` is byte 20 and the closing
    // parenthesis 21. The keyword form in the next row gives the same position.
    QTest::newRow("selector-missing-colon")
        << QByteArray("SEL s = @selector(a b);")
        << QStringList{"E 21: missing ':' after 'b'"} << false;
    QTest::newRow("keyword-selector-missing-colon")
        << QByteArray("SEL s = @selector(a:b);")
        << QStringList{"E 21: missing ':' after 'b'"} << false;
    QTest::newRow("catch-without-close-paren")
        << QByteArray("void f() { @try { } @catch (id e { } }")
        << QStringList{"E 33: expected token `)' got `{'"} << false;
    QTest::newRow("forward-class-list")
        << QByteArray("@class A, ;")
        << QStringList{"E 10: expected token `<identifier>' got `;'"} << false;
    // One token brings two messages at offset 0, and the class declaration after it is then read
    // without another.
    QTest::newRow("stray-end")
        << QByteArray("@end @class A;")
        << QStringList{"E 0: skip stray token `@end'", "E 0: expected a declaration"} << false;
}

void tst_ParserObjC::diagnostics()
{
    QFETCH(QByteArray, source);
    QFETCH(QStringList, messages);
    Unit u(source);
    QFETCH(bool, leading);
    // Broken sources must still parse successfully; their errors show in the messages alone.
    QVERIFY(u.unit.parse());
    // If fewer messages came than the row lists, mid() returns them all and the comparison below
    // still fails.
    const QStringList actual
        = leading ? u.diagnostics.messages.mid(0, messages.size()) : u.diagnostics.messages;
    // Joined, so that a mismatch prints the full texts and not just the first differing index.
    QCOMPARE(actual.join('\n'), messages.join('\n'));
}

// «;» among interface members and a stray token among instance variables
// take a list element each, holding null.
void tst_ParserObjC::membersWithoutNodesKeepTheirElements()
{
    Unit u("@interface A { int a; + } - (void)f; ; @optional @end");
    QVERIFY(u.unit.parse());
    QCOMPARE(u.diagnostics.messages, QStringList{"E 22: skip stray token `+'"});
    DeclarationListAST *list = u.declarations();
    QVERIFY(list && !list->next);
    ObjCClassDeclarationAST *interface = list->value->asObjCClassDeclaration();
    QVERIFY(interface);

    const QVector<DeclarationAST *> members = valuesOf(interface->member_declaration_list);
    // The method with its own semicolon, the lone semicolon, and `@optional`; the last two have no
    // node.
    QCOMPARE(members.size(), 3);
    QVERIFY(members.at(0) && members.at(0)->asObjCMethodDeclaration());
    QVERIFY(!members.at(1));
    QVERIFY(!members.at(2));

    QVERIFY(interface->instance_variables);
    const QVector<DeclarationAST *> variables
        = valuesOf(interface->instance_variables->instance_variable_list);
    // The declaration of `a`, then the element of the stray `+`.
    QCOMPARE(variables.size(), 2);
    QVERIFY(variables.at(0) && variables.at(0)->asSimpleDeclaration());
    QVERIFY(!variables.at(1));
}

// Only with the Objective-C bit is a bracket that is no lambda a message.
void tst_ParserObjC::bracketNeedsTheObjectiveCBit_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<bool>("objectiveC");
    QTest::addColumn<bool>("message");
    QTest::newRow("objc") << QByteArray("[obj count]") << true << true;
    QTest::newRow("objc-cxx11") << QByteArray("// cxx11\n[obj count]") << true << true;
    QTest::newRow("lambda-first") << QByteArray("// cxx11\n[obj] {}") << true << false;
    QTest::newRow("plain") << QByteArray("[obj count]") << false << false;
}

void tst_ParserObjC::bracketNeedsTheObjectiveCBit()
{
    QFETCH(QByteArray, source);
    QFETCH(bool, objectiveC);
    QFETCH(bool, message);
    Unit u(source, objectiveC);
    const bool parsed = u.unit.parse(TranslationUnit::OneExpression);
    AST *ast = u.unit.ast();
    // The conjunction turns the node pointer into a bool, so a failed parse, a missing tree and
    // another kind of node all count as no message expression.
    QCOMPARE(parsed && ast && ast->asObjCMessageExpression(), message);
    if (message)
        QVERIFY2(u.diagnostics.messages.isEmpty(), qPrintable(u.diagnostics.messages.join('\n')));
}

void tst_ParserObjC::deepNesting_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("messages");
    const int n = 100000;
    // Kept as an int because the `target` column is one and QFETCH needs the exact column type;
    // the test casts it back to ParseTarget.
    const int statement = TranslationUnit::OneStatement;
    // The expression depth limit reports once, and a failed message
    // expression reports nothing of its own.
    QTest::newRow("messages")
        << QByteArray("[").repeated(n) + "a" + QByteArray(" b]").repeated(n) + ";" << statement
        << 1;
    QTest::newRow("synchronized")
        << QByteArray("@synchronized (a) ").repeated(n) + ";" << statement << 1;
    QTest::newRow("try")
        << QByteArray("@try { ").repeated(n) + QByteArray("} ").repeated(n) << statement << 1;
    // These pieces stand side by side in one method name instead of inside one another, so no
    // message is expected.
    QTest::newRow("selectors")
        << "@interface A - (void)" + QByteArray("a:(int)x ").repeated(n) + "; @end"
        << int(TranslationUnit::WholeUnit) << 0;
}

// Far past the nesting limits the parse ends without exhausting the stack.
void tst_ParserObjC::deepNesting()
{
    QFETCH(QByteArray, source);
    QFETCH(int, target);
    QFETCH(int, messages);
    Unit u(source);
    // The result is ignored, since a parse stopped by a limit may fail. What counts is that the
    // call returns and how many messages it leaves.
    u.unit.parse(TranslationUnit::ParseTarget(target));
    QVERIFY2(u.diagnostics.messages.size() == messages,
             qPrintable(QString::number(u.diagnostics.messages.size()) + '\n'
                        + u.diagnostics.messages.mid(0, 8).join('\n')));
}

// Runs the slots under a QCoreApplication, without a GUI. The moc file has to be included because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_ParserObjC)
#include "tst_parserobjc.moc"

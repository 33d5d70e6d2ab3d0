/*
 * Checks how the parser reads the Qt macros and keywords: trees against golden files, exact
 * messages with the members left in the class, and the same text with the words switched off. A
 * Unit tokenizes its text with the Qt words on, parse() builds the tree, and the tests read the
 * recorded messages, a dump or the range check. Units are built afresh for each row, so nothing
 * carries over.
 */
#include <cplusplus/ast.h>
#include <cplusplus/control.h>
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

// A tokenized unit over a copy of the text with the Qt words on; the words
// of a leading «//» comment add cxx11.
struct Unit
{
    // `control` has to be declared ahead of `unit`, whose initializer already calls a method on
    // it. The 8 is the byte length of main.cpp.
    explicit Unit(const QByteArray &source)
        : text(source)
        , unit(&control, control.stringLiteral("main.cpp", 8))
    {
        control.setDiagnosticClient(&diagnostics);
        LanguageFeatures features;
        features.qtMacros = true;
        features.qtPrivateMacros = true;
        features.qtKeywords = true;
        features.cxx11 = TestLib::leadingCommentWords(source).contains("cxx11");
        // Features are set before tokenize(), because it is the lexer that decides whether a word
        // such as SIGNAL becomes a keyword or an identifier.
        unit.setLanguageFeatures(features);
        unit.setSource(text.constData(), std::size_t(text.size()));
        unit.tokenize();
    }

    QByteArray dump() { return TestLib::AstDumper::dump(unit.ast(), &unit); }
    QByteArray rangeFaults() { return TestLib::AstRangeCheck::check(unit.ast(), &unit); }

    QByteArray text;
    Control control;
    TestLib::DiagnosticRecorder diagnostics;
    TranslationUnit unit;
};

// The members of the first class of the unit.
DeclarationListAST *classMembers(TranslationUnit &unit)
{
    // Null stands both for a first declaration that is no class and for a class without members,
    // so a count of 0 covers either.
    TranslationUnitAST *ast = unit.ast() ? unit.ast()->asTranslationUnit() : nullptr;
    if (!ast || !ast->declaration_list || !ast->declaration_list->value)
        return nullptr;
    SimpleDeclarationAST *declaration = ast->declaration_list->value->asSimpleDeclaration();
    if (!declaration || !declaration->decl_specifier_list)
        return nullptr;
    // Looks at the first specifier alone, which fits sources that begin with `class C {`; a class
    // behind another specifier would not be found.
    ClassSpecifierAST *klass = declaration->decl_specifier_list->value->asClassSpecifier();
    return klass ? klass->member_specifier_list : nullptr;
}

} // namespace

class tst_ParserQt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void golden_data();
    void golden();
    void diagnostics_data();
    void diagnostics();
    void wordsAreIdentifiersWithoutTheBits();
};

// data/<case>.cpp holds a translation unit; <case>.expected its tree and the
// messages of the parse.
void tst_ParserQt::golden_data()
{
    TestLib::addParserGoldenRows(QStringLiteral(DATA_DIR), QStringLiteral("cpp"));
}

void tst_ParserQt::golden()
{
    QFETCH(QString, name);
    const QString base = QStringLiteral(DATA_DIR "/") + name;
    QFile source(base + ".cpp");
    QVERIFY(source.open(QIODevice::ReadOnly));
    Unit u(source.readAll());
    const bool parsed = u.unit.parse(TranslationUnit::WholeUnit);
    TESTLIB_COMPARE_PARSE(&u.unit, parsed, u.diagnostics.messages, base);
}

// Every message of a unit, and how many members its first class keeps.
void tst_ParserQt::diagnostics_data()
{
    // Positions are byte offsets from 0. In `class C { Q_PROPERTY(int x READ) };` the macro starts
    // at 10, READ at 27, and the closing parenthesis, where the value is missed, is 31. A member
    // count of -1 marks a source that has no class to count in.
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("members");

    QTest::newRow("value missing")
        << QByteArray("class C { Q_PROPERTY(int x READ) };")
        << QStringList{"E 31: expected expression before `)'"} << 1;
    // Attribute words are not reserved: WRITE is the value of READ.
    QTest::newRow("word as a value")
        << QByteArray("class C { Q_PROPERTY(int x READ WRITE setX) };")
        << QStringList{"E 38: expected `)' before `setX'"} << 1;
    QTest::newRow("no attribute words")
        << QByteArray("class C { Q_PROPERTY(int x FOO y) };")
        << QStringList{"E 27: expected `)' before `FOO'", "E 31: expected `)' before `y'"} << 1;
    QTest::newRow("stray punctuation")
        << QByteArray("class C { Q_PROPERTY(int x READ x; WRITE setX) };")
        << QStringList{"E 33: expected `)' before `;'"} << 1;
    // Both messages point at the `5`, and the declaration of `y` after the property is still read,
    // which makes two members.
    QTest::newRow("name missing")
        << QByteArray("class C { Q_PROPERTY(int 5 READ x) int y; };")
        << QStringList{"E 25: expected token `<identifier>' got `5'",
                       "E 25: expected `)' before `5'"}
        << 2;
    QTest::newRow("private data missing")
        << QByteArray("class C { Q_PRIVATE_PROPERTY() static int y; };")
        << QStringList{"E 29: expected expression before `)'",
                       "E 29: expected a declaration"}
        << 1;
    QTest::newRow("private slot without comma")
        << QByteArray("class C { Q_PRIVATE_SLOT(d_func() void f()) };")
        << QStringList{"E 34: expected token `,' got `void'"} << 1;
    QTest::newRow("enums unclosed")
        << QByteArray("class C { Q_ENUMS(A B; };")
        << QStringList{"E 21: expected token `)' got `;'"} << 2;
    QTest::newRow("interfaces with a bad constraint")
        << QByteArray("class C { Q_INTERFACES(A:1) };")
        << QStringList{"E 25: expected token `)' got `1'", "E 25: expected a declaration"} << 1;
    // Cut off before its ")": no node and no "expected a declaration"; the
    // class reads on from where the property stopped.
    QTest::newRow("no parentheses")
        << QByteArray("class C { Q_PROPERTY int x; };") << QStringList() << 1;
    // At the end of input the message quotes an empty token. Its offset is the length of the text,
    // here 33.
    QTest::newRow("end of input")
        << QByteArray("class C { Q_PROPERTY(int x READ a")
        << QStringList{"E 33: expected token `;' got `'"} << 0;
    QTest::newRow("end after the name")
        << QByteArray("class C { Q_PROPERTY(int x")
        << QStringList{"E 26: expected token `;' got `'"} << 0;
    QTest::newRow("method without declarator")
        << QByteArray("void f() { return SIGNAL(1); }")
        << QStringList{"E 25: expected a function declarator before token `1'",
                       "E 25: expected token `)' got `1'", "E 25: expected token `;' got `1'",
                       "E 26: expected token `;' got `)'"}
        << -1;
}

void tst_ParserQt::diagnostics()
{
    QFETCH(QByteArray, source);
    QFETCH(QStringList, messages);
    QFETCH(int, members);
    Unit u(source);
    // Must succeed for the broken sources as well; errors are expected as messages, not as a
    // failed parse.
    QVERIFY(u.unit.parse());
    QCOMPARE(u.diagnostics.messages, messages);
    // Counted by list element, so an element without a node would count too.
    if (members >= 0) {
        int count = 0;
        for (DeclarationListAST *it = classMembers(u.unit); it; it = it->next)
            ++count;
        QCOMPARE(count, members);
    }
    // Checked on recovered trees also: a node built around an error must still have a consistent
    // token range.
    const QByteArray faults = u.rangeFaults();
    QVERIFY2(faults.isEmpty(), faults.constData());
}

// With the bits off the lexer makes identifiers, and the same text is a
// plain call.
void tst_ParserQt::wordsAreIdentifiersWithoutTheBits()
{
    const QByteArray source = "void f() { connect(a, SIGNAL(clicked()), b, SLOT(g())); }";
    // Built by hand, because Unit switches the Qt words on and this half of the test needs the
    // default features.
    Control control;
    TestLib::DiagnosticRecorder diagnostics;
    control.setDiagnosticClient(&diagnostics);
    TranslationUnit unit(&control, control.stringLiteral("main.cpp", 8));
    unit.setSource(source.constData(), std::size_t(source.size()));
    unit.tokenize();
    QVERIFY(unit.parse());
    const QByteArray dump = TestLib::AstDumper::dump(unit.ast(), &unit);
    QVERIFY2(!dump.contains("QtMethod"), dump.constData());
    // Shows that SIGNAL came through as a name, so the missing QtMethod is not due to an empty
    // tree.
    QVERIFY2(dump.contains("identifier=SIGNAL"), dump.constData());

    // The counterpart with the words on: one node for SIGNAL and one for SLOT. The opening
    // parenthesis in the pattern ties the count to the starts of nodes.
    Unit on(source);
    QVERIFY(on.unit.parse());
    QCOMPARE(on.dump().count("(QtMethod"), 2);
}

QTEST_GUILESS_MAIN(tst_ParserQt)

#include "tst_parserqt.moc"

/*
 * Tests the C++ parser both from inside and from outside. Some tests call Parser methods directly
 * and watch the cursor, the stored rule results, the splitting of ">>" and the amount of work
 * done; others run TranslationUnit::parse() and compare the tree and the messages. Most build a
 * Unit, which tokenizes a text and collects its diagnostics, and many compare the string that
 * Unit::show() makes of an expression. The last test goes through a complete document and looks up
 * the declared names. Token indexes start at 1, with 0 for no token, while the number in a message
 * is an offset into the text, starting at 0.
 */
#include <cplusplus/ast.h>
#include <cplusplus/astvisitor.h>
#include <cplusplus/control.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/overview.h>
#include <cplusplus/parser.h>
#include <cplusplus/symbols.h>
#include <cplusplus/token.h>
#include <cplusplus/translationunit.h>

#include <testlib/astdump.h>
#include <testlib/astrangecheck.h>
#include <testlib/cppsnippet.h>
#include <testlib/diagnosticrecorder.h>
#include <testlib/goldenfile.h>
#include <testlib/parsergolden.h>

#include <QStandardPaths>
#include <QtTest>

#include <thread>
#include <vector>

using namespace CPlusPlus;

namespace {

// A control, a diagnostics collector and a tokenized unit over a copy of the
// text; C++11 is off unless asked for, as the braced-initializer rules that
// C++11 expressions go through are not part of these tests.
struct Unit
{
    explicit Unit(const QByteArray &source, bool cxx11 = false)
        : Unit(source, cxx11Features(cxx11))
    {
    }

    // The member order matters here: text and control are declared before unit, so they exist when
    // unit is initialized with the control's address. The 8 is the length of the file name without
    // its terminating null.
    Unit(const QByteArray &source, LanguageFeatures features)
        : text(source)
        , unit(&control, control.stringLiteral("main.cpp", 8))
    {
        // Client, features and source are set before tokenize(), the step that works with them.
        control.setDiagnosticClient(&diagnostics);
        unit.setLanguageFeatures(features);
        // The source is passed as a pointer into text, the member that spelling() later cuts
        // tokens from, so text must stay unchanged for the life of the object.
        unit.setSource(text.constData(), std::size_t(text.size()));
        unit.tokenize();
    }

    // Static because the delegating constructor calls it before there is an object to call it on.
    static LanguageFeatures cxx11Features(bool cxx11)
    {
        LanguageFeatures features;
        features.cxx11 = cxx11;
        return features;
    }

    QByteArray spelling(unsigned index) const
    {
        // Index 0 is what a token field holds when the token is absent.
        if (!index)
            return "<none>";
        const Token &token = unit.tokenAt(index);
        // Cuts the token from the source by its byte offset and length, so the result is the text
        // exactly as written.
        return text.mid(int(token.byteStart), int(token.byteLength));
    }

    // Shows an expression with every operator application in parentheses.
    QByteArray show(AST *ast) const
    {
        // A missing operand shows up in the string instead of ending the walk: «- )» gives
        // "(-<null>)".
        if (!ast)
            return "<null>";
        if (BinaryExpressionAST *binary = ast->asBinaryExpression()) {
            return '(' + show(binary->left_expression) + ' ' + spelling(binary->operator_token) + ' '
                   + show(binary->right_expression) + ')';
        }
        // The middle operand may be absent, as in the GNU form «x ?: y»; nothing is printed for
        // it, which leaves two spaces: "(x ?  : y)".
        if (ConditionalExpressionAST *conditional = ast->asConditionalExpression()) {
            return '(' + show(conditional->condition) + " ? "
                   + (conditional->left_expression ? show(conditional->left_expression) : "")
                   + " : " + show(conditional->right_expression) + ')';
        }
        if (UnaryExpressionAST *unary = ast->asUnaryExpression())
            return '(' + spelling(unary->unary_op_token) + show(unary->expression) + ')';
        // Parentheses written in the source become square brackets, to tell them from those added
        // for grouping: «(a + b) * c» gives "([(a + b)] * c)".
        if (NestedExpressionAST *nested = ast->asNestedExpression())
            return '[' + show(nested->expression) + ']';
        if (CallAST *call = ast->asCall()) {
            QByteArray arguments;
            for (ExpressionListAST *it = call->argument_list; it; it = it->next)
                arguments += (arguments.isEmpty() ? "" : ", ") + show(it->value);
            return show(call->base_expression) + '(' + arguments + ')';
        }
        if (IdExpressionAST *id = ast->asIdExpression())
            return show(id->name);
        if (SimpleNameAST *name = ast->asSimpleName())
            return spelling(name->identifier_token);
        if (TemplateIdAST *templateId = ast->asTemplateId()) {
            QByteArray arguments;
            for (ExpressionListAST *it = templateId->template_argument_list; it; it = it->next)
                arguments += (arguments.isEmpty() ? "" : ", ") + show(it->value);
            return spelling(templateId->identifier_token) + '<' + arguments + '>';
        }
        // A template argument that reads as a type: a named type alone.
        if (TypeIdAST *typeId = ast->asTypeId()) {
            // Only a single named specifier without a declarator is printed, as the argument in
            // «f<a>»; other types end up as "<?>" below.
            SpecifierListAST *specifiers = typeId->type_specifier_list;
            NamedTypeSpecifierAST *named = specifiers && !specifiers->next && specifiers->value
                                               ? specifiers->value->asNamedTypeSpecifier()
                                               : nullptr;
            if (named && !typeId->declarator)
                return show(named->name);
        }
        if (NumericLiteralAST *literal = ast->asNumericLiteral())
            return spelling(literal->literal_token);
        // Kinds of node not handled above, such as member access and subscripts, are all shown
        // alike, so a comparison says nothing about their contents.
        return "<?>";
    }

    QByteArray text;
    Control control;
    TestLib::DiagnosticRecorder diagnostics;
    // Declared last and therefore destroyed first, while the control and the collector it points
    // to still exist.
    TranslationUnit unit;
};

// "a::b::x" as a name of the given control.
const Name *qualifiedName(Control *control, const QByteArray &text)
{
    const Name *name = nullptr;
    // Splitting at single colons makes "a::b" into "a", an empty part and "b"; the empty parts are
    // skipped.
    for (const QByteArray &part : text.split(':')) {
        if (part.isEmpty())
            continue;
        const Name *id = control->identifier(part.constData(), quint32(part.size()));
        // Names nest to the left: for "a::b::x" the base of the last step is the name a::b. Text
        // without any name gives null.
        name = name ? control->qualifiedNameId(name, id) : id;
    }
    return name;
}

// A declaration as "a::b::x:3": its enclosing named scopes and its line.
QString described(Symbol *symbol)
{
    QStringList path{Overview().prettyName(symbol->unqualifiedName())};
    // Ends at the scope that has no enclosing scope, the global namespace, so that one never
    // becomes part of the path. Scopes without a name are passed over.
    for (Scope *scope = symbol->enclosingScope(); scope && scope->enclosingScope();
         scope = scope->enclosingScope()) {
        if (scope->name())
            path.prepend(Overview().prettyName(scope->unqualifiedName()));
    }
    return path.join(QLatin1String("::")) + ':' + QString::number(symbol->line());
}

QByteArray repeated(const QByteArray &piece, int count)
{
    QByteArray result;
    // Reserving the full size avoids repeated reallocation; some tests ask for 100000 copies and
    // more.
    result.reserve(piece.size() * count);
    for (int i = 0; i < count; ++i)
        result += piece;
    return result;
}

} // namespace

// The class has no data members: each test builds its own units and parsers, so none depends on
// what another one left behind.
class tst_Parser : public QObject
{
    Q_OBJECT

private slots:
    // Sends the writable standard locations to test directories, away from the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void matchReportsAndStays();
    void findStopsAtTheStopKind_data();
    void findStopsAtTheStopKind();
    void cursorOutsideTheTokens();
    void nestedBlockingIsRestored();
    void secondParseComesFromTheCache();
    void splitForgetsEntriesPastIt();
    void golden_data();
    void golden();
    void grouping_data();
    void grouping();
    void diagnostics_data();
    void diagnostics();
    void templateArguments_data();
    void templateArguments();
    void shiftRightClosingTwoListsIsSplit();
    void droppedTemplateIdsStayLinear();
    void castChecksStayLinear_data();
    void castChecksStayLinear();
    void failedTrialLeavesShiftWhole_data();
    void failedTrialLeavesShiftWhole();
    void literalOperatorName_data();
    void literalOperatorName();
    void longOperatorChains_data();
    void longOperatorChains();
    void longComparisonArgumentLists_data();
    void longComparisonArgumentLists();
    void expressionDepthLimit_data();
    void expressionDepthLimit();
    void deepNesting_data();
    void deepNesting();
    void unitsParseInParallel();
    void nestedNamespaceNamesPastTheLimit();
    void laterFormsAreDeclared_data();
    void laterFormsAreDeclared();
};

// A match stores the token's index and moves on by one; a mismatch stores 0, reports and leaves
// the cursor where it was.
void tst_Parser::matchReportsAndStays()
{
    Unit u("x }");
    Parser parser(&u.unit);
    // Neither outcome produces 99, so the checks show that match() has written the variable.
    unsigned token = 99;
    parser.match(T_IDENTIFIER, &token);
    QCOMPARE(token, 1u);
    QCOMPARE(parser.cursor(), 2u);
    QVERIFY(u.diagnostics.messages.isEmpty());

    parser.match(T_SEMICOLON, &token);
    QCOMPARE(token, 0u);
    QCOMPARE(parser.cursor(), 2u);
    // The 2 is the offset of "}" in «x }», which happens to equal its token index here.
    QCOMPARE(u.diagnostics.messages, QStringList{"E 2: expected token `;' got `}'"});

    // Identifiers and literals are named by their text.
    Unit named("foo");
    Parser other(&named.unit);
    other.match(T_SEMICOLON, &token);
    QCOMPARE(named.diagnostics.messages, QStringList{"E 0: expected token `;' got `foo'"});
}

void tst_Parser::findStopsAtTheStopKind_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("found");
    QTest::newRow("stop-first") << QByteArray("x y ; =") << 0;
    QTest::newRow("wanted-first") << QByteArray("x y = ;") << 3;
    QTest::newRow("end-of-input") << QByteArray("x y") << 0;
    QTest::newRow("current-token") << QByteArray("= ;") << 1;
}

// The result is the index of the wanted token, or 0 when the stop kind or the end of the input
// comes first. In «x y = ;» the "=" is token 3; the search includes the current token.
void tst_Parser::findStopsAtTheStopKind()
{
    QFETCH(QByteArray, source);
    QFETCH(int, found);
    Unit u(source);
    Parser parser(&u.unit);
    QCOMPARE(parser.find(T_EQUAL, T_SEMICOLON), found);
    // find() only looks ahead and must not move the cursor.
    QCOMPARE(parser.cursor(), 1u);
}

void tst_Parser::cursorOutsideTheTokens()
{
    Unit u("a + b");
    const unsigned count = u.unit.tokenCount();
    Parser parser(&u.unit);
    // Rewinding past the end stops at the last token, the end of input, instead of leaving the
    // cursor outside the array.
    parser.rewind(count + 10);
    QCOMPARE(parser.cursor(), count - 1);
    parser.rewind(count);
    QCOMPARE(parser.cursor(), count - 1);
    QCOMPARE(parser.LA(5), int(T_EOF_SYMBOL));
    // With the cursor at 1, LA(1) is the current token and LA(2) the "+", so LA(0) and LA(-3) lie
    // before the first token and read as the end of input.
    parser.rewind(1);
    QCOMPARE(parser.LA(0), int(T_EOF_SYMBOL));
    QCOMPARE(parser.LA(-3), int(T_EOF_SYMBOL));
    QCOMPARE(parser.LA(2), int(T_PLUS));

    // A unit without tokens reads as the end of input everywhere.
    Control control;
    // Neither a source is set nor tokenize() called, so the parser starts on an empty token list.
    TranslationUnit empty(&control, control.stringLiteral("empty.cpp", 9));
    Parser idle(&empty);
    QCOMPARE(idle.LA(), int(T_EOF_SYMBOL));
    QCOMPARE(idle.tok(3).kind, quint32(T_EOF_SYMBOL));
    idle.rewind(7);
    QCOMPARE(idle.LA(), int(T_EOF_SYMBOL));
}

void tst_Parser::nestedBlockingIsRestored()
{
    // «f<a>» and «g<b>» run blocked template-id trials; the error at «-)» after them
    // must stay blocked by the outer block.
    const QByteArray source = "f<a>(x) + g<b>c * - )";
    Unit u(source);
    // If a trial switched blocking off when done, instead of restoring what it found, the error
    // after it would be reported.
    u.unit.blockErrors(true);
    Parser parser(&u.unit);
    ExpressionAST *expression = nullptr;
    QVERIFY(parser.parseExpression(expression));
    QVERIFY(u.diagnostics.messages.isEmpty());
    // blockErrors() returns the previous state: true here proves that the trials left the outer
    // block in place.
    QVERIFY(u.unit.blockErrors(false));

    // Unblocked, the same text reports the error.
    Unit open(source);
    Parser reporting(&open.unit);
    QVERIFY(reporting.parseExpression(expression));
    // The same expression still parses, now with its message; 18 is the offset of the "-" in the
    // text.
    QCOMPARE(open.diagnostics.messages, QStringList{"E 18: expected expression after token `-'"});
}

void tst_Parser::secondParseComesFromTheCache()
{
    Unit u("f<a>(x, y[1]) * (b + c) ; )");
    Parser parser(&u.unit);
    ExpressionAST *first = nullptr;
    QVERIFY(parser.parseExpression(first));
    const unsigned end = parser.cursor();
    // The entries stored so far serve as a measure of work: a second parse that adds none has run
    // no rule anew.
    const unsigned entries = parser.ruleEntryCount();
    QVERIFY(entries > 0);

    parser.rewind(1);
    ExpressionAST *second = nullptr;
    QVERIFY(parser.parseExpression(second));
    // The same pointer, not just an equal tree: the stored node is handed out again.
    QCOMPARE(second, first);
    QCOMPARE(parser.cursor(), end);
    QCOMPARE(parser.ruleEntryCount(), entries);

    // A stored failure answers false without moving.
    parser.rewind(end + 1);
    ExpressionAST *failed = nullptr;
    QVERIFY(!parser.parseExpression(failed));
    // The first failure may still add entries; only the second attempt must leave their number
    // alone.
    const unsigned afterFailure = parser.ruleEntryCount();
    QVERIFY(!parser.parseExpression(failed));
    QCOMPARE(failed, nullptr);
    QCOMPARE(parser.cursor(), end + 1);
    QCOMPARE(parser.ruleEntryCount(), afterFailure);
}

void tst_Parser::splitForgetsEntriesPastIt()
{
    Unit u("a < b < c >> d ; e");
    Parser parser(&u.unit);
    // The tokens are a 1, < 2, b 3, < 4, c 5 and >> 6, followed by d 7, ; 8 and e 9.
    const unsigned shift = 6;
    QCOMPARE(u.unit.tokenKind(shift), int(T_GREATER_GREATER));
    // Each entry has a start and an end token. The first two end at or before the ">>" and remain
    // valid, while the third reaches past it and the fourth starts behind it, where the split
    // shifts all indexes by one.
    parser.storeCached(Parser::Expression, 1, nullptr, 3, false);
    parser.storeCached(Parser::Expression, 2, nullptr, shift, false);
    parser.storeCached(Parser::TemplateId, 3, nullptr, shift + 1, false);
    parser.storeCached(Parser::TypeId, shift + 2, nullptr, shift + 3, false);

    QVERIFY(parser.splitShiftRight(shift));
    QCOMPARE(u.unit.tokenKind(shift), int(T_GREATER));
    QCOMPARE(u.unit.tokenKind(shift + 1), int(T_GREATER));
    QVERIFY(parser.findCached(Parser::Expression, 1));
    QVERIFY(parser.findCached(Parser::Expression, 2));
    // Starts before the split but ended at index 7, which used to be d and is now the second ">",
    // so the result no longer fits the tokens.
    QVERIFY(!parser.findCached(Parser::TemplateId, 3));
    QVERIFY(!parser.findCached(Parser::TypeId, shift + 2));

    // Nothing but a ">>" is split.
    QVERIFY(!parser.splitShiftRight(1));
}

// data/<case>.cpp holds one expression, or, when a leading «//» comment
// says unit, a translation unit; the comment's other words switch features
// on: cxx11, cxx14, cxx17, c99 (designators). <case>.expected holds the tree
// and the messages of the parse.
void tst_Parser::golden_data()
{
    TestLib::addParserGoldenRows(QStringLiteral(DATA_DIR), QStringLiteral("cpp"));
}

void tst_Parser::golden()
{
    QFETCH(QString, name);
    const QString base = QStringLiteral(DATA_DIR "/") + name;
    QFile source(base + ".cpp");
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray text = source.readAll();
    // The comment is read before tokenizing, since its words decide which features the unit gets
    // and how it is parsed.
    const QList<QByteArray> words = TestLib::leadingCommentWords(text);
    LanguageFeatures features;
    // No word implies another: a case that needs C++17 on top of C++11 has to name both.
    features.cxx11 = words.contains("cxx11");
    features.cxx14 = words.contains("cxx14");
    features.cxx17 = words.contains("cxx17");
    features.c99DesignatedInitializers = words.contains("c99");
    Unit u(text, features);
    // Without the word unit the file is taken as one expression, the form used by the cases that
    // have no leading comment.
    const bool parsed = u.unit.parse(words.contains("unit") ? TranslationUnit::WholeUnit
                                                            : TranslationUnit::OneExpression);
    // base has no extension; it names the case whose expected tree and messages are compared.
    TESTLIB_COMPARE_PARSE(&u.unit, parsed, u.diagnostics.messages, base);
}

void tst_Parser::grouping_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("tree");
    // This row and the next mirror each other, so the shift must win by precedence and not by
    // standing on the left.
    QTest::newRow("shift-then-xor") << QByteArray("a << b ^ c") << QByteArray("((a << b) ^ c)");
    QTest::newRow("xor-then-shift") << QByteArray("a ^ b << c") << QByteArray("(a ^ (b << c))");
    QTest::newRow("less-then-shift") << QByteArray("a < b << c") << QByteArray("(a < (b << c))");
    QTest::newRow("shift-right") << QByteArray("a >> b > c") << QByteArray("((a >> b) > c)");
    QTest::newRow("minus-left") << QByteArray("a - b - c") << QByteArray("((a - b) - c)");
    // Assignments group to the right, unlike the subtractions above.
    QTest::newRow("assign-right") << QByteArray("a = b += c") << QByteArray("(a = (b += c))");
    QTest::newRow("tilde-assign") << QByteArray("a ~= b + c") << QByteArray("(a ~= (b + c))");
    QTest::newRow("conditional-right")
        << QByteArray("a ? b : c ? d : e") << QByteArray("(a ? b : (c ? d : e))");
    QTest::newRow("conditional-gnu") << QByteArray("x ?: y") << QByteArray("(x ?  : y)");
    QTest::newRow("comma-lowest") << QByteArray("a = 1, b || c && d")
                                  << QByteArray("((a = 1) , (b || (c && d)))");
    QTest::newRow("member-pointer") << QByteArray("a * b .* c + d")
                                    << QByteArray("((a * (b .* c)) + d)");
    QTest::newRow("unary") << QByteArray("-a * !b") << QByteArray("((-a) * (!b))");
    QTest::newRow("parentheses") << QByteArray("(a + b) * c") << QByteArray("([(a + b)] * c)");
    QTest::newRow("call") << QByteArray("f(a, b + 1)") << QByteArray("f(a, (b + 1))");
    // An operand follows the ">", so this is no template-id but two comparisons, grouped to the
    // left.
    QTest::newRow("comparison-chain") << QByteArray("a < b > c") << QByteArray("((a < b) > c)");
    QTest::newRow("template-call") << QByteArray("f<T>(x)") << QByteArray("f<T>(x)");
    QTest::newRow("template-then-comparison")
        << QByteArray("f<T>(x) < y") << QByteArray("(f<T>(x) < y)");
    // Past «a < b >» only an operand may follow: an operator that cannot begin
    // one keeps the template-id, one that can compares.
    QTest::newRow("template-then-and")
        << QByteArray("v<T> && (x)") << QByteArray("(v<T> && [x])");
    QTest::newRow("template-then-equal") << QByteArray("v<T> == x") << QByteArray("(v<T> == x)");
    // "-" can begin an operand, so the ">" compares and the minus becomes unary.
    QTest::newRow("comparison-then-minus") << QByteArray("a < b > -c")
                                           << QByteArray("((a < b) > (-c))");
}

void tst_Parser::grouping()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, tree);
    Unit u(source);
    QVERIFY(u.unit.parse(TranslationUnit::OneExpression));
    // In this mode the root of the tree is the expression itself, which show() takes directly.
    QCOMPARE(u.show(u.unit.ast()), tree);
    QVERIFY2(u.diagnostics.messages.isEmpty(), qPrintable(u.diagnostics.messages.join('\n')));
}

// The rows fix both halves of error recovery: the message with its offset, and how much of the
// expression remains in the tree.
void tst_Parser::diagnostics_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("tree");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("unary-without-operand")
        << QByteArray("- )") << QByteArray("(-<null>)")
        << QStringList{"E 0: expected expression after token `-'"};
    // The offset is that of the ")" found instead of a name. The tree is "<?>" because show() has
    // no text for member access.
    QTest::newRow("member-without-name")
        << QByteArray("a . )") << QByteArray("<?>")
        << QStringList{"E 4: expected unqualified-id before token `)'"};
    // The call survives with its argument although the ")" is missing.
    QTest::newRow("call-without-close")
        << QByteArray("f(a ;") << QByteArray("f(a)")
        << QStringList{"E 4: expected token `)' got `;'"};
    // The colon is reported but not insisted on: c is still read as the third operand.
    QTest::newRow("conditional-without-colon")
        << QByteArray("a ? b c") << QByteArray("(a ? b : c)")
        << QStringList{"E 6: expected token `:' got `c'"};
    // The consumed operator stays consumed; the left operand is kept.
    QTest::newRow("binary-without-right")
        << QByteArray("a + ;") << QByteArray("a")
        << QStringList{"E 4: expected expression before `;'"};
    QTest::newRow("argument-after-comma")
        << QByteArray("f(a, )") << QByteArray("f(a)")
        << QStringList{"E 5: expected expression before `)'"};
    // Without its third operand the whole conditional is dropped and only the condition a remains.
    QTest::newRow("conditional-without-third")
        << QByteArray("a ? b : )") << QByteArray("a")
        << QStringList{"E 8: expected expression before `)'"};
    QTest::newRow("assignment-without-right")
        << QByteArray("a = )") << QByteArray("a")
        << QStringList{"E 4: expected expression before `)'"};
}

void tst_Parser::diagnostics()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, tree);
    QFETCH(QStringList, messages);
    Unit u(source);
    // Parsing succeeds in spite of the error; the failure shows in the messages alone.
    QVERIFY(u.unit.parse(TranslationUnit::OneExpression));
    QCOMPARE(u.show(u.unit.ast()), tree);
    QCOMPARE(u.diagnostics.messages, messages);
}

void tst_Parser::templateArguments_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("tree");
    // The token at which the cursor must stop after the template-id.
    QTest::addColumn<QByteArray>("next");
    // ">" ends the argument inside a template argument list.
    QTest::newRow("greater-closes") << QByteArray("f<a > b>") << QByteArray("f<a>") << QByteArray("b");
    QTest::newRow("parentheses-compare")
        << QByteArray("f<(a > b)> ;") << QByteArray("f<[(a > b)]>") << QByteArray(";");
    QTest::newRow("shift-inside-parentheses")
        << QByteArray("f<(a >> 1), 2> ;") << QByteArray("f<[(a >> 1)], 2>") << QByteArray(";");
    // Each ">>" closing nested lists is split, also before a further argument.
    QTest::newRow("nested-shift-then-argument")
        << QByteArray("f<g<h<T>>, U> ;") << QByteArray("f<g<h<T>>, U>") << QByteArray(";");
    // Inside a call's parentheses ">>" shifts.
    QTest::newRow("shift-inside-call")
        << QByteArray("f<g(a >> b)>(x)") << QByteArray("f<g((a >> b))>") << QByteArray("(");
    QTest::newRow("nested-empty-shift") << QByteArray("f<g<>> ;") << QByteArray("f<g<>>") << QByteArray(";");
    QTest::newRow("empty") << QByteArray("f<> ;") << QByteArray("f<>") << QByteArray(";");
    // Operators other than ">" keep their usual precedence within an argument.
    QTest::newRow("arithmetic") << QByteArray("f<1 + 2 * 3> ;") << QByteArray("f<(1 + (2 * 3))>")
                                << QByteArray(";");
}

void tst_Parser::templateArguments()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, tree);
    QFETCH(QByteArray, next);
    Unit u(source);
    Parser parser(&u.unit);
    NameAST *name = nullptr;
    QVERIFY(parser.parseTemplateId(name));
    QCOMPARE(u.show(name), tree);
    // A list that closes too early or too late leaves the cursor on another token, even where the
    // tree happens to look right.
    QCOMPARE(u.spelling(parser.cursor()), next);
    QVERIFY(u.diagnostics.messages.isEmpty());

    // Asked again at the same start, the stored template-id answers.
    const unsigned end = parser.cursor();
    const unsigned entries = parser.ruleEntryCount();
    parser.rewind(1);
    NameAST *again = nullptr;
    QVERIFY(parser.parseTemplateId(again));
    QCOMPARE(again, name);
    QCOMPARE(parser.cursor(), end);
    // An unchanged number of entries shows that the arguments were not parsed again.
    QCOMPARE(parser.ruleEntryCount(), entries);
}

// Each dropped template-id that split a ">>" joins it back, which makes the
// readings across it run again: nested ones once made the rules run a
// number of times that grew with the square of the nesting.
void tst_Parser::droppedTemplateIdsStayLinear()
{
    QByteArray source = "void f() { y = ";
    // 600 "<" could each open a list, and the 300 ">>" below, split in two, could close exactly
    // that many. The operand 1 after each ">>" makes them shifts after all.
    for (int i = 0; i < 600; ++i)
        source += "a < ";
    source += "c";
    for (int i = 0; i < 300; ++i)
        source += " >> 1";
    source += "; }";
    Unit u(source);
    Parser parser(&u.unit);
    TranslationUnitAST *ast = nullptr;
    QVERIFY(parser.parseTranslationUnit(ast));
    // The limit is proportional to the number of tokens, so work that grows with the square of the
    // nesting would exceed it. Counting entries instead of time keeps the result independent of
    // the machine.
    QVERIFY2(parser.ruleEntryCount() < 4 * u.unit.tokenCount(),
             QByteArray::number(parser.ruleEntryCount()).constData());
}

void tst_Parser::castChecksStayLinear_data()
{
    // The source holds link as many times as links says; casts is the number of cast expressions
    // in one link.
    QTest::addColumn<QByteArray>("link");
    QTest::addColumn<int>("links");
    QTest::addColumn<int>("casts");
    // After each «a < b + 1 >» a complete cast follows, whose operand holds
    // the next one: the check at each "(" is met by the check before it and
    // again by the reading of the chain.
    QTest::newRow("cast-to-int") << QByteArray("a < b + 1 > (int) ") << 300 << 1;
    QTest::newRow("cast-of-unary-plus") << QByteArray("a < b + 1 > (c) + ") << 300 << 1;
    QTest::newRow("no-cast") << QByteArray("a < b + 1 > c + ") << 300 << 0;
    // «(a)++ + (b)++»: whether "++" begins the operand of a cast is read
    // ahead, and the operand holds the next such question. Each link
    // doubled the work, so a few already tell.
    QTest::newRow("cast-of-increment") << QByteArray("(a)++ + ") << 20 << 1;
    QTest::newRow("cast-of-decrement") << QByteArray("(a)-- - ") << 20 << 1;
}

void tst_Parser::castChecksStayLinear()
{
    QFETCH(QByteArray, link);
    QFETCH(int, links);
    QFETCH(int, casts);
    // The trailing z gives the last link its operand, and C++11 is on here.
    Unit u("void f() { x = " + repeated(link, links) + "z; }", true);
    Parser parser(&u.unit);
    TranslationUnitAST *ast = nullptr;
    QVERIFY(parser.parseTranslationUnit(ast));
    QVERIFY2(u.diagnostics.messages.isEmpty(), qPrintable(u.diagnostics.messages.mid(0, 3).join('\n')));
    // Counts each token as often as the parser moves over it, rereading after a rewind included.
    QVERIFY2(parser.consumedTokenCount() < 8 * u.unit.tokenCount(),
             QByteArray::number(parser.consumedTokenCount()).constData());

    // Every link is still read as before.
    struct Counter : ASTVisitor
    {
        using ASTVisitor::ASTVisitor;
        // Returning true makes the visitor go on into the children, where the cast of the next
        // link is found.
        bool visit(CastExpressionAST *) override { ++casts; return true; }
        bool visit(TemplateIdAST *) override { ++templateIds; return true; }
        int casts = 0;
        int templateIds = 0;
    } counter(&u.unit);
    counter.accept(ast);
    // For 300 links with one cast each, 300 casts must be found; the row without casts expects 0.
    QCOMPARE(counter.casts, casts * links);
    // Each «a < b + 1 >» must end up as two comparisons, so no template-id may be left in the
    // tree.
    QCOMPARE(counter.templateIds, 0);
}

void tst_Parser::shiftRightClosingTwoListsIsSplit()
{
    Unit u("A<B<C>> ;");
    // Taken before parsing, because the split adds a token to the unit itself.
    const unsigned count = u.unit.tokenCount();
    Parser parser(&u.unit);
    NameAST *name = nullptr;
    QVERIFY(parser.parseTemplateId(name));
    QCOMPARE(u.unit.tokenCount(), count + 1);
    // The ">>" was token 6; its halves are now 6 and 7, and the ";" has moved to 8.
    QCOMPARE(u.unit.tokenKind(6), int(T_GREATER));
    QCOMPARE(u.unit.tokenKind(7), int(T_GREATER));
    // The second half starts one byte after the first, so positions in the source stay exact.
    QCOMPARE(u.unit.tokenAt(7).byteStart, u.unit.tokenAt(6).byteStart + 1);

    // As an expression «a >> b» is never split: no template list is open.
    Unit shift("a >> b");
    QVERIFY(shift.unit.parse(TranslationUnit::OneExpression));
    QCOMPARE(shift.show(shift.unit.ast()), QByteArray("(a >> b)"));
    QCOMPARE(shift.unit.tokenKind(2), int(T_GREATER_GREATER));
}

void tst_Parser::failedTrialLeavesShiftWhole_data()
{
    QTest::addColumn<QByteArray>("source");
    // The ">>" closes one list at most: no enclosing list to take its second ">".
    QTest::newRow("one-list") << QByteArray("a < b >> c ;");
    // «g(a» reads as a type-id with an open parameter clause.
    QTest::newRow("inside-parentheses") << QByteArray("x < g(a >> b) ;");
    QTest::newRow("inner-inside-parentheses") << QByteArray("x < f(h<a>> b) ;");
}

void tst_Parser::failedTrialLeavesShiftWhole()
{
    QFETCH(QByteArray, source);
    Unit u(source);
    const unsigned count = u.unit.tokenCount();
    Parser parser(&u.unit);
    NameAST *name = nullptr;
    QVERIFY(!parser.parseTemplateId(name));
    // A failed trial must leave no trace: the cursor is back at the first token, and an unchanged
    // count means that no ">>" stayed split.
    QCOMPARE(parser.cursor(), 1u);
    QCOMPARE(u.unit.tokenCount(), count);
}

void tst_Parser::literalOperatorName_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<bool>("cxx11");
    QTest::addColumn<bool>("parsed");
    // A valid name needs C++11, an empty string literal and, as a separate token, a suffix of an
    // underscore and at least one more character. Each row below breaks one of these.
    QTest::newRow("separate-suffix") << QByteArray("operator \"\" _km") << true << true;
    // Joined, the lexer makes one user-defined literal of it.
    QTest::newRow("joined-suffix") << QByteArray("operator \"\"_km") << true << false;
    QTest::newRow("without-c++11") << QByteArray("operator \"\" _km") << false << false;
    QTest::newRow("non-empty-string") << QByteArray("operator \"x\" _km") << true << false;
    QTest::newRow("suffix-without-underscore") << QByteArray("operator \"\" km") << true << false;
    QTest::newRow("one-character-suffix") << QByteArray("operator \"\" _") << true << false;
}

void tst_Parser::literalOperatorName()
{
    QFETCH(QByteArray, source);
    QFETCH(bool, cxx11);
    QFETCH(bool, parsed);
    Unit u(source, cxx11);
    Parser parser(&u.unit);
    NameAST *name = nullptr;
    QCOMPARE(parser.parseName(name), parsed);
    // Where failure is expected there is no name to look at.
    if (!parsed)
        return;
    OperatorFunctionIdAST *id = name->asOperatorFunctionId();
    QVERIFY(id && id->op);
    // Token 2 is the empty string literal, directly after the operator keyword.
    QCOMPARE(id->op->operator_token, 2u);
    QCOMPARE(parser.LA(), int(T_EOF_SYMBOL));
}

void tst_Parser::longOperatorChains_data()
{
    QTest::addColumn<int>("operators");
    // 1000 and 1001 lie next to the limit checked in expressionDepthLimit(), so counting operators
    // as nesting would show here.
    QTest::newRow("1000") << 1000;
    QTest::newRow("1001") << 1001;
    QTest::newRow("20000") << 20000;
}

// A long chain is no nesting of the parse: every operator is kept, without
// a message.
void tst_Parser::longOperatorChains()
{
    QFETCH(int, operators);
    Unit u("a" + repeated(" + a", operators));
    QVERIFY(u.unit.parse(TranslationUnit::OneExpression));
    int binaries = 0;
    // The chain groups to the left, so following the left operands meets each operator once. A
    // loop is used because show() would recurse as deep as the chain is long.
    for (AST *it = u.unit.ast(); it && it->asBinaryExpression();
         it = it->asBinaryExpression()->left_expression) {
        ++binaries;
    }
    QCOMPARE(binaries, operators);
    QVERIFY2(u.diagnostics.messages.isEmpty(), qPrintable(u.diagnostics.messages.mid(0, 3).join('\n')));
}

void tst_Parser::longComparisonArgumentLists_data()
{
    QTest::addColumn<int>("arguments");
    QTest::addColumn<bool>("cxx11");
    QTest::addColumn<bool>("parenthesized");
    // The lengths go from just below 1000 to well beyond it; an unclosed list per argument,
    // counted as nesting, would run into the parse limit.
    QTest::newRow("999") << 999 << true << false;
    QTest::newRow("1000") << 1000 << true << false;
    QTest::newRow("3000") << 3000 << true << false;
    QTest::newRow("3000-parenthesized") << 3000 << true << true;
    QTest::newRow("3000-c++03") << 3000 << false << false;
}

// «g(a0 < b, a1 < b, ...)»: each "<" may open a template argument list that
// never closes; the call keeps every argument and reports nothing.
void tst_Parser::longComparisonArgumentLists()
{
    QFETCH(int, arguments);
    QFETCH(bool, cxx11);
    QFETCH(bool, parenthesized);
    QByteArray list;
    for (int i = 0; i < arguments; ++i) {
        const QByteArray comparison = 'a' + QByteArray::number(i) + " < b";
        list += (parenthesized ? '(' + comparison + ')' : comparison) + ", ";
    }
    // The closing z spares the list a trailing comma and adds one argument, hence the arguments +
    // 1 below. The second declaration shows that the call ends where it should.
    Unit u("int x = g(" + list + "z);\nint after;\n", cxx11);
    QVERIFY(u.unit.parse());
    QVERIFY2(u.diagnostics.messages.isEmpty(), qPrintable(u.diagnostics.messages.mid(0, 3).join('\n')));
    DeclarationListAST *declarations = u.unit.ast()->asTranslationUnit()->declaration_list;
    // Exactly two declarations: an argument list that ran on would swallow the second, and a
    // broken one would leave extra pieces.
    QVERIFY(declarations && declarations->next && !declarations->next->next);
    SimpleDeclarationAST *declaration = declarations->value->asSimpleDeclaration();
    QVERIFY(declaration && declaration->declarator_list);
    DeclaratorAST *declarator = declaration->declarator_list->value;
    CallAST *call = declarator->initializer ? declarator->initializer->asCall() : nullptr;
    QVERIFY(call);
    int count = 0;
    for (ExpressionListAST *it = call->argument_list; it; it = it->next) {
        // An argument that failed to parse must not remain as an empty entry in the list.
        QVERIFY(it->value);
        ++count;
    }
    QCOMPARE(count, arguments + 1);
    // Without parentheses the first argument must be the comparison «a0 < b» itself, not an
    // attempt at a template-id.
    QVERIFY(call->argument_list->value->asBinaryExpression() || parenthesized);
}

void tst_Parser::expressionDepthLimit_data()
{
    QTest::addColumn<int>("parentheses");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<QStringList>("messages");
    // The outermost activation plus one per parenthesis.
    QTest::newRow("1001-active") << 1000 << true << QStringList();
    // The parentheses take the offsets 0 to 1000, so the 1001 in the message points at the a
    // inside them.
    QTest::newRow("1002nd-fails") << 1001 << false
                                  << QStringList{"E 1001: Reached parse limit for nested expression"};
}

void tst_Parser::expressionDepthLimit()
{
    QFETCH(int, parentheses);
    QFETCH(bool, parsed);
    QFETCH(QStringList, messages);
    Unit u(repeated("(", parentheses) + "a" + repeated(")", parentheses));
    QCOMPARE(u.unit.parse(TranslationUnit::OneExpression), parsed);
    QCOMPARE(u.diagnostics.messages, messages);
}

void tst_Parser::deepNesting_data()
{
    QTest::addColumn<QByteArray>("open");
    QTest::addColumn<QByteArray>("close");
    // Whether a nesting limit is reported: template-ids are tried with
    // diagnostics blocked.
    QTest::addColumn<bool>("nestingLimit");
    // Past the limit one message, not one per level left open.
    QTest::addColumn<int>("messages");
    QTest::newRow("parentheses") << QByteArray("(") << QByteArray(")") << true << 1;
    QTest::newRow("subscripts") << QByteArray("a[") << QByteArray("]") << true << 1;
    QTest::newRow("calls") << QByteArray("f(") << QByteArray(")") << true << 1;
    // The trials fail at the limit; «f < f < ...» then compares, and the
    // ">" left over miss their operands: the limit is reported, once.
    QTest::newRow("template-ids") << QByteArray("f<") << QByteArray(">") << true << 1;
    QTest::newRow("unary-minus") << QByteArray("- ") << QByteArray() << true << 1;
    QTest::newRow("dereference") << QByteArray("*") << QByteArray() << true << 1;
    QTest::newRow("assignments") << QByteArray("a = ") << QByteArray() << true << 1;
    QTest::newRow("conditionals") << QByteArray("a ? b : ") << QByteArray() << true << 1;
    // A long qualified name is no nesting, so it must pass without any message.
    QTest::newRow("qualifiers") << QByteArray("N::") << QByteArray() << false << 0;
}

// 10^5 levels end without exhausting the stack, with one message at most.
void tst_Parser::deepNesting()
{
    QFETCH(QByteArray, open);
    QFETCH(QByteArray, close);
    QFETCH(bool, nestingLimit);
    QFETCH(int, messages);
    const int depth = 100000;
    Unit u(repeated(open, depth) + "a" + repeated(close, depth));
    // The result is not checked, since most rows run into the limit; what counts is returning at
    // all and the messages.
    u.unit.parse(TranslationUnit::OneExpression);
    const QStringList &found = u.diagnostics.messages;
    // At most five messages are printed, as a regression could produce one per level.
    QVERIFY2(found.size() == messages, qPrintable(found.mid(0, 5).join('\n')));
    QCOMPARE(!found.isEmpty() && found.first().contains("Reached parse limit for nested "),
             nestingLimit);
}

void tst_Parser::unitsParseInParallel()
{
    // Each copy ends in " + ", and the final e completes the last sum. The text has template-ids,
    // calls and a subscript, so the trials and the stored results are exercised too.
    const QByteArray source = repeated("f<a>(x, y[1]) * (b + c) - g(h<1>(2), -d) + ", 200) + "e";
    QByteArray expected;
    {
        Unit u(source);
        QVERIFY(u.unit.parse(TranslationUnit::OneExpression));
        expected = u.show(u.unit.ast());
    }
    // Sized before the threads start: each one holds a reference to its element, and growing the
    // vector would invalidate it.
    std::vector<QByteArray> trees(4);
    std::vector<std::thread> threads;
    for (QByteArray &tree : trees) {
        threads.emplace_back([&source, &tree] {
            // Each thread has a control, a collector and a parser of its own; only the source text
            // is shared, and it is only read.
            Unit u(source);
            u.unit.parse(TranslationUnit::OneExpression);
            tree = u.show(u.unit.ast());
        });
    }
    // The trees may be read only after the threads have finished. The comparisons also wait until
    // then, so that they run on the test's own thread.
    for (std::thread &thread : threads)
        thread.join();
    for (const QByteArray &tree : trees)
        QCOMPARE(tree, expected);
}

// Each name of «namespace a::b::...» is a level: past the limit one message,
// and the declarations after it are read.
void tst_Parser::nestedNamespaceNamesPastTheLimit()
{
    LanguageFeatures features;
    // Nested namespace names are a C++17 form, so the feature has to be on besides C++11.
    features.cxx11 = features.cxx17 = true;
    Unit u("namespace a" + repeated("::a", 100000) + " { int x; }\nint after;\n", features);
    QVERIFY(u.unit.parse());
    // One message for all 100001 names, not one for each level past the limit.
    QCOMPARE(u.diagnostics.messages.size(), 1);
    QVERIFY2(u.diagnostics.messages.first().contains("Reached parse limit for nested "),
             qPrintable(u.diagnostics.messages.first()));
    TranslationUnitAST *ast = u.unit.ast()->asTranslationUnit();
    // The unfinished namespace must still form one declaration, so that after is the second in the
    // list.
    QVERIFY(ast && ast->declaration_list && ast->declaration_list->next);
    QVERIFY(ast->declaration_list->next->value->asSimpleDeclaration());
    // An empty result means the check found nothing wrong with the token ranges of the nodes,
    // those of the cut-off namespace included.
    QVERIFY(TestLib::AstRangeCheck::check(ast, &u.unit).isEmpty());
}

void tst_Parser::laterFormsAreDeclared_data()
{
    // The "@" in a source marks where the lookup starts, and so from which scope the name is
    // resolved.
    QTest::addColumn<QByteArray>("source");
    // Looked up at the marker.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("nested-namespace-member")
        << QByteArray("namespace a::b::c { int x; }\nint y = @0;\n") << QByteArray("a::b::c::x")
        << QStringList{"a::b::c::x:1"};
    QTest::newRow("nested-namespace-reopened")
        << QByteArray("namespace a::b { int y; }\nnamespace a::b::c { int x; }\n"
                      "namespace a { int z = @0; }\n")
        << QByteArray("b::c::x") << QStringList{"a::b::c::x:2"};
    // The line after the colon is where the symbol is declared; here get must be found after the
    // enum with the attribute.
    QTest::newRow("member-after-attributed-enum")
        << QByteArray("class M {\n  enum __attribute__((deprecated)) Acc { A };\n  void get();\n};\n@")
        << QByteArray("M::get") << QStringList{"M::get:3"};
    QTest::newRow("enumerators-with-attributes")
        << QByteArray("enum class [[deprecated]] E : int {\n  A [[deprecated]] = 1,\n"
                      "  B __attribute__((deprecated)),\n  C\n};\n@")
        << QByteArray("E::C") << QStringList{"E::C:4"};
    // Many rows put a plain declaration behind the form being tested. If its tokens were misread,
    // as by taking a digit separator for the start of a character literal, that declaration would
    // be lost or misplaced.
    QTest::newRow("after-digit-separators")
        << QByteArray("int n = 1'000'000 + 0x1'ff;\nint after;\n@") << QByteArray("after")
        << QStringList{"after:2"};
    QTest::newRow("after-library-suffixes")
        << QByteArray("auto d = 10ms;\nauto s = \"abc\"s + \"x\"sv;\nint after;\n@")
        << QByteArray("after") << QStringList{"after:3"};
    QTest::newRow("after-decltype-auto")
        << QByteArray("decltype(auto) f();\nint after;\n@") << QByteArray("after")
        << QStringList{"after:2"};
    // P and its object p come first, so that the qualifier decltype(p) names a real type with a
    // member In.
    QTest::newRow("after-decltype-qualifier")
        << QByteArray("struct P { struct In {}; } p;\ndecltype(p)::In i;\nint after;\n@")
        << QByteArray("after") << QStringList{"after:3"};
    QTest::newRow("after-gnu-signed")
        << QByteArray("typedef __signed__ char __s8;\ntypedef __signed__ int __s32;\n"
                      "__signed short s;\nint after;\n@")
        << QByteArray("after") << QStringList{"after:4"};
    QTest::newRow("after-static-assert-without-message")
        << QByteArray("struct S {\n  static_assert(sizeof(int) == 4);\n  int after;\n};\n@")
        << QByteArray("S::after") << QStringList{"S::after:3"};
    QTest::newRow("after-complex-types")
        << QByteArray("typedef _Complex float cf __attribute__((__mode__(__TC__)));\n"
                      "float _Complex g(double _Complex z);\nint after;\n@")
        << QByteArray("after") << QStringList{"after:3"};
}

// A document (every language feature on) binds them: lookup finds what they
// declare, and nothing is reported.
void tst_Parser::laterFormsAreDeclared()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, name);
    QFETCH(QStringList, expected);

    const TestLib::CppSnippet s(source);
    // Checked first, so that a form the parser rejects is reported with its messages instead of as
    // a name that was not found.
    QVERIFY2(s.diagnostics().isEmpty(), qPrintable(s.diagnostics().join('\n')));
    const LookupContext context(s.document(), s.snapshot());
    QStringList found;
    // The name is built in the document's own control, where the identifiers of the declarations
    // live too.
    for (const LookupItem &item :
         context.lookup(qualifiedName(s.document()->control(), name), s.scope())) {
        found.append(described(item.declaration()));
    }
    // The whole list is compared, so finding a declaration twice fails just like not finding it.
    QCOMPARE(found, expected);
}

// No test here needs a window system, so a core application object is enough.
QTEST_GUILESS_MAIN(tst_Parser)

#include "tst_parser.moc"

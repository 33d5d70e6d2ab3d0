/*
 * Checks how the parser reads statements, initializers, lambdas and the C++17 forms, how it
 * reports and recovers from errors, and that long or deep input stays within limits. A Unit
 * tokenizes a text under a set of feature bits; a test then parses one statement, one expression
 * or a whole unit, or drives a Parser directly. Trees are compared through shape(), which keeps
 * just the nesting of node names, or through the source text that a node's tokens cover. Message
 * positions are byte offsets counted from 0.
 */
#include <cplusplus/ast.h>
#include <cplusplus/control.h>
#include <cplusplus/literals.h>
#include <cplusplus/parser.h>
#include <cplusplus/token.h>
#include <cplusplus/translationunit.h>

#include <testlib/astdump.h>
#include <testlib/astrangecheck.h>
#include <testlib/diagnosticrecorder.h>

#include <QStandardPaths>
#include <QtTest>

using namespace CPlusPlus;

namespace {

// Separate bits, to be joined with `|`. A later standard does not bring in the earlier ones: Cxx17
// alone would leave cxx11 and cxx14 off, which is why C++17 rows pass Cxx17Set, 1 | 8 | 16 = 25.
enum Feature { Cxx11 = 1, C99 = 2, ObjC = 4, Cxx14 = 8, Cxx17 = 16 };
const int Cxx17Set = Cxx11 | Cxx14 | Cxx17;

// A tokenized unit over a copy of the text; the Qt keywords are always on.
struct Unit
{
    // With no feature argument the text is read as plain C++98 plus the Qt words. `control` is
    // declared before `unit` because the initializer of `unit` uses it, and the 8 is the byte
    // length of main.cpp.
    explicit Unit(const QByteArray &source, int features = 0)
        : text(source)
        , unit(&control, control.stringLiteral("main.cpp", 8))
    {
        control.setDiagnosticClient(&diagnostics);
        LanguageFeatures language;
        language.qtMacros = true;
        language.qtKeywords = true;
        language.qtPrivateMacros = true;
        // Each bit is tested on its own and the features are handed over before tokenize(), since
        // the lexer needs them to tell keywords from names.
        language.cxx11 = (features & Cxx11) != 0;
        language.cxx14 = (features & Cxx14) != 0;
        language.cxx17 = (features & Cxx17) != 0;
        language.c99DesignatedInitializers = (features & C99) != 0;
        language.objectiveC = (features & ObjC) != 0;
        unit.setLanguageFeatures(language);
        unit.setSource(text.constData(), std::size_t(text.size()));
        unit.tokenize();
    }

    QByteArray spelling(unsigned index) const
    {
        // Token fields hold 0 for a token that was not written, so 0 gets a visible word that a
        // row can expect, as the `constexprWord` column does.
        if (!index)
            return "<none>";
        const Token &token = unit.tokenAt(index);
        return text.mid(int(token.byteStart), int(token.byteLength));
    }

    QByteArray dump(AST *ast) { return TestLib::AstDumper::dump(ast, &unit); }

    // The text a node's token range covers; "" without a node.
    QByteArray covered(AST *ast) const
    {
        // lastToken() is one past the node's last token, so an empty range has no text and the
        // last token is at lastToken() - 1. For the initializer in `if (int x = f(); x > 0)` the
        // first token starts at byte 4 and the `;` at 15 with length 1, so 15 + 1 - 4 = 12 bytes
        // are taken: `int x = f();`.
        if (!ast || ast->lastToken() <= ast->firstToken())
            return QByteArray();
        const Token &first = unit.tokenAt(ast->firstToken());
        const Token &last = unit.tokenAt(ast->lastToken() - 1);
        return text.mid(int(first.byteStart),
                        int(last.byteStart + last.byteLength - first.byteStart));
    }

    QByteArray rangeFaults() { return TestLib::AstRangeCheck::check(unit.ast(), &unit); }

    QByteArray text;
    Control control;
    TestLib::DiagnosticRecorder diagnostics;
    TranslationUnit unit;
};

// The dump reduced to its classes on one line: «(If (IdExpression ...) ...)».
QByteArray shape(const QByteArray &dump)
{
    // The dump has one node per line, indented by two spaces per level. The closing parentheses
    // are not copied but worked out from the indentation: `depth` is the number of nodes opened
    // and not yet closed. Lines at levels 0, 1, 2, 1 named A, B, C, D give `(A (B (C)) (D))`. An
    // empty dump gives an empty string, which is how a row says that no tree is expected.
    QByteArray out;
    int depth = 0;
    for (const QByteArray &line : dump.split('\n')) {
        if (line.isEmpty())
            continue;
        int indent = 0;
        while (indent < line.size() && line.at(indent) == ' ')
            ++indent;
        const int level = indent / 2;
        // A node at this level ends whatever was open at the same level or deeper. Coming from
        // level 2 to level 1, `depth` is 3 and two parentheses are written.
        for (; depth > level; --depth)
            out += ')';
        // Starts behind the opening parenthesis and stops at a space or a closing parenthesis, so
        // the attributes printed after the node's name are dropped.
        int end = indent + 1;
        while (end < line.size() && line.at(end) != ' ' && line.at(end) != ')')
            ++end;
        if (!out.isEmpty())
            out += ' ';
        out += '(' + line.mid(indent + 1, end - indent - 1);
        // The node just written stays open, because the next line may be its child.
        depth = level + 1;
    }
    // The last line has no successor to close it, so the nodes still open, the root included, are
    // closed here.
    for (; depth > 0; --depth)
        out += ')';
    return out;
}

QByteArray repeated(const QByteArray &piece, int count)
{
    QByteArray result;
    // One allocation for the whole text. The product is an int; the largest pieces here are about
    // ten bytes repeated 100000 times, far below its range.
    result.reserve(piece.size() * count);
    for (int i = 0; i < count; ++i)
        result += piece;
    return result;
}

QByteArray clauses(int count, const QByteArray &clause)
{
    // The first clause is preceded by a space and the later ones by a comma and a space:
    // clauses(2, "1") is `{ 1, 1 }`. There is no trailing comma, so the number of list cells
    // equals `count`.
    QByteArray list = "{";
    for (int i = 0; i < count; ++i)
        list += (i ? ", " : " ") + clause;
    return list + " }";
}

// The first declarator of a structured binding in a tree.
class StructuredBindingFinder : public ASTVisitor
{
public:
    explicit StructuredBindingFinder(TranslationUnit *unit) : ASTVisitor(unit) {}
    DeclaratorAST *found = nullptr;

    // Keeps the first match in visiting order. Returning false keeps the visitor out of the node's
    // children, so after a match nothing more is searched below a declarator, and the test on
    // `found` guards against later siblings overwriting it.
    bool visit(DeclaratorAST *ast) override
    {
        if (!found && ast->core_declarator && ast->core_declarator->asStructuredBinding())
            found = ast;
        return !found;
    }
};

int listSize(ExpressionListAST *list)
{
    // Counts cells, not nodes: a cell whose value is null, as a trailing comma can leave, counts
    // as well.
    int size = 0;
    for (; list; list = list->next)
        ++size;
    return size;
}

} // namespace

// QtTest runs a slot once for each row that its partner ending in _data adds. The rows build their
// own Unit, so a message or node of one cannot reach another. A slot and its _data partner must
// both be declared under `private slots` to be found.
class tst_ParserStatements : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void statements_data();
    void statements();
    void expressionStatementKeepsItsClone();
    void blockDepthLimit_data();
    void blockDepthLimit();
    void ctorInitializerInsideBody();
    void rangeForNeedsCxx11();
    void initializers_data();
    void initializers();
    void olderInitializers_data();
    void olderInitializers();
    void longClauseLists_data();
    void longClauseLists();
    void nestedListsCountSeparately();
    void lambdaCaptures_data();
    void lambdaCaptures();
    void notALambda();
    void deepNesting_data();
    void deepNesting();
    void cxx17Conditions_data();
    void cxx17Conditions();
    void structuredBindings_data();
    void structuredBindings();
    void foldExpressions_data();
    void foldExpressions();
    void initCaptures_data();
    void initCaptures();
    void recoveryStaysInFunctionBody_data();
    void recoveryStaysInFunctionBody();
    void initStatementScansGrowLinearly_data();
    void initStatementScansGrowLinearly();
    void longChainsInExpressionStatements_data();
    void longChainsInExpressionStatements();
    void missingOperands_data();
    void missingOperands();
};

void tst_ParserStatements::statements_data()
{
    // An empty `tree` means that parsing must fail; a non-empty one means that it must succeed,
    // even where messages are listed. The messages are compared whole and in order.
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("features");
    QTest::addColumn<QByteArray>("tree");
    QTest::addColumn<QStringList>("messages");

    // The shape of a plain name, spliced into the expected trees. The spelling of the name is not
    // part of a shape, so these rows show structure and not which name landed where.
    const QByteArray id = "(IdExpression (SimpleName))";
    QTest::newRow("empty-block") << QByteArray("{}") << 0 << QByteArray("(CompoundStatement)")
                                 << QStringList();
    QTest::newRow("empty-statement") << QByteArray(";") << 0 << QByteArray("(ExpressionStatement)")
                                     << QStringList();
    // Without a class, enum or elaborated specifier no declaration reading.
    QTest::newRow("name-alone") << QByteArray("x;") << 0 << "(ExpressionStatement " + id + ")"
                                << QStringList();
    QTest::newRow("assignment") << QByteArray("a = b;") << 0
                                << "(ExpressionStatement (BinaryExpression " + id + ' ' + id + "))"
                                << QStringList();
    // The callee comes first and the arguments follow as siblings, so a call with one argument has
    // two children.
    QTest::newRow("call") << QByteArray("f(x);") << 0
                          << "(ExpressionStatement (Call " + id + ' ' + id + "))" << QStringList();
    QTest::newRow("unary-start") << QByteArray("-x;") << 0
                                 << "(ExpressionStatement (UnaryExpression " + id + "))"
                                 << QStringList();
    QTest::newRow("missing-semicolon")
        << QByteArray("a = b }") << 0
        << "(ExpressionStatement (BinaryExpression " + id + ' ' + id + "))"
        << QStringList{"E 6: expected token `;' got `}'"};
    // A label right after a label is its sibling.
    QTest::newRow("case-labels")
        << QByteArray("{ case 1: case 2: x; }") << 0
        << "(CompoundStatement (CaseStatement (NumericLiteral)) (CaseStatement (NumericLiteral) "
           "(ExpressionStatement " + id + ")))"
        << QStringList();
    // Both labels give a LabeledStatement. The first stays empty because another label follows it,
    // and the `;` becomes the statement of the second.
    QTest::newRow("label-and-default")
        << QByteArray("{ l: default: ; }") << 0
        << QByteArray(
               "(CompoundStatement (LabeledStatement) (LabeledStatement (ExpressionStatement)))")
        << QStringList();
    // Expression or declaration: readings only an expression has are taken
    // at once, the rest goes to the declaration when it ends at the same ";".
    QTest::newRow("pointer-declaration")
        << QByteArray("a * b;") << 0
        << QByteArray("(DeclarationStatement (SimpleDeclaration (NamedTypeSpecifier (SimpleName)) "
                      "(Declarator (Pointer) (DeclaratorId (SimpleName)))))")
        << QStringList();
    // Could also be an assignment to a product. The declaration is taken, and `c` becomes the last
    // child of the declarator as its initializer.
    QTest::newRow("assignment-through-pointer")
        << QByteArray("a * b = c;") << 0
        << "(DeclarationStatement (SimpleDeclaration (NamedTypeSpecifier (SimpleName)) "
           "(Declarator (Pointer) (DeclaratorId (SimpleName)) " + id + ")))"
        << QStringList();
    // `T(x);` could declare `x` as well; the call is the expected reading here, and no declaration
    // is kept beside it.
    QTest::newRow("functional-call") << QByteArray("T(x);") << 0
                                     << "(ExpressionStatement (Call " + id + ' ' + id + "))"
                                     << QStringList();
    // Read as a variable `c` of a template type, not as two comparisons in a row.
    QTest::newRow("template-declaration")
        << QByteArray("a < b > c;") << 0
        << QByteArray("(DeclarationStatement (SimpleDeclaration (NamedTypeSpecifier (TemplateId "
                      "(TypeId (NamedTypeSpecifier (SimpleName))))) (Declarator (DeclaratorId "
                      "(SimpleName)))))")
        << QStringList();
    // One qualifier and a name, as in `N::N` and `N::x`; used by the two rows below that name
    // something in `N`.
    const QByteArray qualified = "(QualifiedName (NestedNameSpecifier (SimpleName)) (SimpleName))";
    // A name qualified by itself can start a constructor declaration without a type, and the same
    // tokens form a call with a subscript. The tree keeps both: first the ArrayAccess over the
    // Call, then the declarator with a function part and an array part.
    QTest::newRow("both-readings")
        << QByteArray("N::N (a)[2];") << 0
        << "(ExpressionOrDeclarationStatement (ExpressionStatement (ArrayAccess (Call "
           "(IdExpression " + qualified + ") " + id + ") (NumericLiteral))) "
           "(DeclarationStatement (SimpleDeclaration (Declarator (DeclaratorId " + qualified
               + ") (FunctionDeclarator (ParameterDeclarationClause (ParameterDeclaration "
                 "(NamedTypeSpecifier (SimpleName))))) (ArrayDeclarator (NumericLiteral))))))"
        << QStringList();
    // `const` cannot start an expression, so there is a single reading. Each of the two keywords
    // gives a SimpleSpecifier of its own, and the literal sits inside the Declarator.
    QTest::newRow("specifier-first")
        << QByteArray("const int x = 1;") << 0
        << QByteArray(
               "(DeclarationStatement (SimpleDeclaration (SimpleSpecifier) (SimpleSpecifier) "
               "(Declarator (DeclaratorId (SimpleName)) (NumericLiteral))))")
        << QStringList();
    // C++11 is needed for the static assertion. The struct and the variable `s` are one
    // declaration: the class is its specifier and `s` its declarator.
    QTest::newRow("block-declarations")
        << QByteArray("{ struct S { int a; } s; using N::x; static_assert(1, \"m\"); }")
        << int(Cxx11)
        << "(CompoundStatement (DeclarationStatement (SimpleDeclaration (ClassSpecifier "
           "(SimpleName) (SimpleDeclaration (SimpleSpecifier) (Declarator (DeclaratorId "
           "(SimpleName))))) (Declarator (DeclaratorId (SimpleName))))) (DeclarationStatement "
           "(Using " + qualified + ")) (DeclarationStatement (StaticAssertDeclaration "
           "(NumericLiteral) (StringLiteral))))"
        << QStringList();
    // A declared condition is a Condition node with specifiers and a declarator, unlike an
    // expression condition, which stands directly below the IfStatement.
    QTest::newRow("condition-declaration") << QByteArray("if (int x = f()) ;") << 0
                                           << "(IfStatement (Condition (SimpleSpecifier) "
                                              "(Declarator (DeclaratorId (SimpleName)) (Call "
                                                  + id + "))) (ExpressionStatement))"
                                           << QStringList();
    // Without a "=" initializer the condition is read as an expression.
    QTest::newRow("condition-braced")
        << QByteArray("if (T x{1}) ;") << int(Cxx11)
        << "(IfStatement " + id + " (ExpressionStatement (TypenameCallExpression (SimpleName) "
           "(BracedInitializer (NumericLiteral)))))"
        << QStringList{"E 6: expected token `)' got `x'", "E 10: expected token `;' got `)'"};
    // The children follow the source: start, condition, increment, body. The start is a statement
    // that includes its own `;`, while the condition and the increment are bare expressions.
    QTest::newRow("for-declaration")
        << QByteArray("for (int i = 0; i < n; ++i) ;") << 0
        << "(ForStatement (DeclarationStatement (SimpleDeclaration (SimpleSpecifier) (Declarator "
           "(DeclaratorId (SimpleName)) (NumericLiteral)))) (BinaryExpression " + id + ' ' + id
               + ") (UnaryExpression " + id + ") (ExpressionStatement))"
        << QStringList();
    QTest::newRow("range-for")
        << QByteArray("for (auto &v : list) ;") << int(Cxx11)
        << "(RangeBasedForStatement (SimpleSpecifier) (Declarator (Reference) (DeclaratorId "
           "(SimpleName))) " + id + " (ExpressionStatement))"
        << QStringList();
    // The range may be a braced list, which is an initializer and not an ordinary expression.
    QTest::newRow("range-for-braced")
        << QByteArray("for (int v : {1, 2}) ;") << int(Cxx11)
        << QByteArray("(RangeBasedForStatement (SimpleSpecifier) (Declarator (DeclaratorId "
                      "(SimpleName))) (BracedInitializer (NumericLiteral) (NumericLiteral)) "
                      "(ExpressionStatement))")
        << QStringList();
    // `v` is taken as a type without a declarator, and the message stands at byte 0, the `for`
    // itself. The node is still built with its range and body.
    QTest::newRow("range-for-without-declarator")
        << QByteArray("for (v : list) ;") << int(Cxx11)
        << "(RangeBasedForStatement (NamedTypeSpecifier (SimpleName)) " + id
               + " (ExpressionStatement))"
        << QStringList{"E 0: expected declaration with type specifier"};
    // Specifiers and declarator hang directly below the ForeachStatement, without a
    // DeclarationStatement between them. The row foreach-expression has a plain expression in
    // their place.
    QTest::newRow("foreach-declaration")
        << QByteArray("Q_FOREACH (const QString &s, list) ;") << 0
        << "(ForeachStatement (SimpleSpecifier) (NamedTypeSpecifier (SimpleName)) (Declarator "
           "(Reference) (DeclaratorId (SimpleName))) " + id + " (ExpressionStatement))"
        << QStringList();
    // The ";" after it is a statement of its own.
    QTest::newRow("private-macro")
        << QByteArray("{ Q_D(Widget); }") << 0
        << QByteArray("(CompoundStatement (QtMemberDeclaration (TypeId (NamedTypeSpecifier "
                      "(SimpleName)))) (ExpressionStatement))")
        << QStringList();
    QTest::newRow("catch-declaration")
        << QByteArray("try { } catch (const E &e) { }") << 0
        << QByteArray("(TryBlockStatement (CompoundStatement) (CatchClause (ExceptionDeclaration "
                      "(SimpleSpecifier) (NamedTypeSpecifier (SimpleName)) (Declarator (Reference) "
                      "(DeclaratorId (SimpleName)))) (CompoundStatement)))")
        << QStringList();
    QTest::newRow("fast-enumeration-declaration")
        << QByteArray("for (id x in array) ;") << int(ObjC)
        << "(ObjCFastEnumeration (NamedTypeSpecifier (SimpleName)) (Declarator (DeclaratorId "
           "(SimpleName))) " + id + " (ExpressionStatement))"
        << QStringList();
    // The designator needs the C99 bit. The declarator holds an empty array part followed by the
    // braced initializer.
    QTest::newRow("designated-declaration")
        << QByteArray("int a[] = { .x = 1 };") << int(C99)
        << QByteArray("(DeclarationStatement (SimpleDeclaration (SimpleSpecifier) (Declarator "
                      "(DeclaratorId (SimpleName)) (ArrayDeclarator) (BracedInitializer "
                      "(DesignatedInitializer (DotDesignator) (NumericLiteral))))))")
        << QStringList();
    QTest::newRow("if-else") << QByteArray("if (a) b; else { c; }") << 0
                             << "(IfStatement " + id + " (ExpressionStatement " + id
                                    + ") (CompoundStatement (ExpressionStatement " + id + ")))"
                             << QStringList();
    // The error stands at byte 7, the `}` where the body should start. The IfStatement is kept
    // with its condition and without a body.
    QTest::newRow("if-without-statement")
        << QByteArray("if (a) }") << 0 << "(IfStatement " + id + ")"
        << QStringList{"E 7: expected statement"};
    // Standard attributes before a statement are skipped; a nested message
    // send starting with «[[» is not one.
    QTest::newRow("attributed-statement")
        << QByteArray("if (a) [[likely]] [[gnu::hot]] { b; }") << int(Cxx11)
        << "(IfStatement " + id + " (CompoundStatement (ExpressionStatement " + id + ")))"
        << QStringList();
    QTest::newRow("nested-message-statement")
        << QByteArray("[[a b] c];") << int(Cxx11 | ObjC)
        << "(ExpressionStatement (ObjCMessageExpression (ObjCMessageExpression " + id
               + " (ObjCSelector (ObjCSelectorArgument))) (ObjCSelector (ObjCSelectorArgument))))"
        << QStringList();
    QTest::newRow("while") << QByteArray("while (a) ;") << 0
                           << "(WhileStatement " + id + " (ExpressionStatement))" << QStringList();
    // The body comes before the condition, as in the source; for `while` it is the other way
    // round.
    QTest::newRow("do") << QByteArray("do x; while (a);") << 0
                        << "(DoStatement (ExpressionStatement " + id + ") " + id + ")"
                        << QStringList();
    // The single statement of the block is the label, which holds the `break` as its own
    // statement.
    QTest::newRow("switch") << QByteArray("switch (x) { default: break; }") << 0
                            << "(SwitchStatement " + id
                                   + " (CompoundStatement (LabeledStatement (BreakStatement))))"
                            << QStringList();
    QTest::newRow("classic-for") << QByteArray("for (i = 0; i < n; ++i) continue;") << 0
                                 << "(ForStatement (ExpressionStatement (BinaryExpression " + id
                                        + " (NumericLiteral))) (BinaryExpression " + id + ' ' + id
                                        + ") (UnaryExpression " + id + ") (ContinueStatement))"
                                 << QStringList();
    // The two ExpressionStatement nodes are the `;` that ends the start and the `;` that is the
    // body. The omitted condition and increment leave no node.
    QTest::newRow("empty-for") << QByteArray("for (;;) ;") << 0
                               << QByteArray(
                                      "(ForStatement (ExpressionStatement) (ExpressionStatement))")
                               << QStringList();
    // Without C++11 a range-for is read as the classic one.
    QTest::newRow("range-for-without-cxx11")
        << QByteArray("for (v : list) ;") << 0 << "(ForStatement (ExpressionStatement " + id + "))"
        << QStringList{"E 7: expected token `;' got `:'", "E 7: expected token `;' got `:'",
                       "E 7: expected token `)' got `:'"};
    // The loop variable is an existing name here, so it appears as an expression and not as a
    // specifier with a declarator.
    QTest::newRow("fast-enumeration")
        << QByteArray("for (x in array) f(x);") << int(ObjC)
        << "(ObjCFastEnumeration " + id + ' ' + id + " (ExpressionStatement (Call " + id + ' ' + id
               + ")))"
        << QStringList();
    // Without Objective-C "in" is a name like any other.
    QTest::newRow("in-without-objc")
        << QByteArray("for (x in array) ;") << int(Cxx11)
        << "(ForStatement (ExpressionStatement " + id + ") " + id + ' ' + id
               + " (ExpressionStatement))"
        << QStringList{"E 7: expected token `;' got `in'", "E 10: expected token `;' got `array'"};
    QTest::newRow("goto-return")
        << QByteArray("{ goto l; return; return x; }") << 0
        << "(CompoundStatement (GotoStatement) (ReturnStatement) (ReturnStatement " + id + "))"
        << QStringList();
    QTest::newRow("return-braced") << QByteArray("return {1, 2};") << int(Cxx11)
                                   << QByteArray(
                                          "(ReturnStatement (BracedInitializer (NumericLiteral) "
                                          "(NumericLiteral)))")
                                   << QStringList();
    // Catching everything leaves an ExceptionDeclaration without children, not a missing one.
    QTest::newRow("try-catch-all")
        << QByteArray("try { x; } catch (...) {}") << 0
        << "(TryBlockStatement (CompoundStatement (ExpressionStatement " + id
               + ")) (CatchClause (ExceptionDeclaration) (CompoundStatement)))"
        << QStringList();
    QTest::newRow("foreach-expression")
        << QByteArray("Q_FOREACH (s, list) ;") << 0
        << "(ForeachStatement " + id + ' ' + id + " (ExpressionStatement))" << QStringList();
    QTest::newRow("foreach-keyword") << QByteArray("foreach (s, list) f(s);") << 0
                                     << "(ForeachStatement " + id + ' ' + id
                                            + " (ExpressionStatement (Call " + id + ' ' + id + ")))"
                                     << QStringList();
    // The keyword leaves no trace in the shape; the statement looks like the same call without it.
    QTest::newRow("emit") << QByteArray("emit changed(1);") << 0
                          << "(ExpressionStatement (Call " + id + " (NumericLiteral)))"
                          << QStringList();
    // The tree is empty, so this statement must fail. The message stands at the `;`, byte 7,
    // because a call is required after the keyword.
    QTest::newRow("emit-without-call") << QByteArray("Q_EMIT ;") << 0 << QByteArray()
                                       << QStringList{"E 7: expected statement"};
    // Recovery skips what cannot start a statement, without a message.
    QTest::newRow("recovery") << QByteArray("{ ) ] x; }") << 0
                              << "(CompoundStatement (ExpressionStatement " + id + "))"
                              << QStringList();
    // The text is 4 bytes long, so offset 4 is the end of input and the quoted token is empty. The
    // block is kept with the statement read so far.
    QTest::newRow("unclosed-block")
        << QByteArray("{ x;") << 0 << "(CompoundStatement (ExpressionStatement " + id + "))"
        << QStringList{"E 4: expected token `}' got `'"};
    // `alignas` gives an AlignmentSpecifier ahead of the type. `unsigned` and `char` are a
    // specifier each, and the array bound is a sizeof over a type, not over an expression.
    QTest::newRow("alignas-declaration")
        << QByteArray("alignas(T) unsigned char buf[sizeof(T)];") << int(Cxx11)
        << QByteArray("(DeclarationStatement (SimpleDeclaration (AlignmentSpecifier (TypeId "
                      "(NamedTypeSpecifier (SimpleName)))) (SimpleSpecifier) (SimpleSpecifier) "
                      "(Declarator (DeclaratorId (SimpleName)) (ArrayDeclarator (SizeofExpression "
                      "(TypeId (NamedTypeSpecifier (SimpleName))))))))")
        << QStringList();
    // GCC's "__extension__" is passed over before a statement and an operand.
    QTest::newRow("gnu-extension")
        << QByteArray("{ __extension__ long long y = 2; x = __extension__ f<T>(y); }") << 0
        << "(CompoundStatement (DeclarationStatement (SimpleDeclaration (SimpleSpecifier) "
           "(SimpleSpecifier) (Declarator (DeclaratorId (SimpleName)) (NumericLiteral)))) "
           "(ExpressionStatement (BinaryExpression " + id + " (Call (IdExpression (TemplateId "
           "(TypeId (NamedTypeSpecifier (SimpleName))))) " + id + "))))"
        << QStringList();
    // A built-in type trait takes types where an argument is no expression.
    QTest::newRow("type-trait-arguments")
        << QByteArray("b = __is_trivial(T) && __is_assignable(T &, const U &) "
                      "&& __is_constructible(T, x, A...);")
        << int(Cxx11)
        << "(ExpressionStatement (BinaryExpression " + id + " (BinaryExpression (BinaryExpression "
           "(Call " + id + ' ' + id + ") (Call " + id + " (TypeId (NamedTypeSpecifier (SimpleName)) "
           "(Declarator (Reference))) (TypeId (SimpleSpecifier) (NamedTypeSpecifier (SimpleName)) "
           "(Declarator (Reference))))) (Call " + id + ' ' + id + ' ' + id + ' ' + id + "))))"
        << QStringList();
}

void tst_ParserStatements::statements()
{
    QFETCH(QByteArray, source);
    QFETCH(int, features);
    QFETCH(QByteArray, tree);
    QFETCH(QStringList, messages);
    Unit u(source, features);
    // Ties the result to the row: true exactly when a tree is expected.
    QCOMPARE(u.unit.parse(TranslationUnit::OneStatement), !tree.isEmpty());
    // Also reached when parsing failed; the shape then has to be empty like the row's `tree`.
    QCOMPARE(shape(u.dump(u.unit.ast())), tree);
    QCOMPARE(u.diagnostics.messages, messages);
}

void tst_ParserStatements::expressionStatementKeepsItsClone()
{
    // Each outermost statement reuses the scratch memory of the one before:
    // a tree that kept scratch nodes would show the later statements' nodes.
    // The lambda's inner statement must not release the outer one's nodes.
    const QByteArray source = "{ -a[1]; *f(b, c); [] { +d; }(e); ~g; }";
    // C++11 is on for the lambda. The four statements all start with a token other than a name and
    // differ in structure, so a node taken over from another statement would change the shape.
    Unit u(source, Cxx11);
    QVERIFY(u.unit.parse(TranslationUnit::OneStatement));
    QVERIFY2(u.diagnostics.messages.isEmpty(), qPrintable(u.diagnostics.messages.join('\n')));
    const QByteArray id = "(IdExpression (SimpleName))";
    QCOMPARE(shape(u.dump(u.unit.ast())),
             "(CompoundStatement"
             " (ExpressionStatement (UnaryExpression (ArrayAccess " + id + " (NumericLiteral))))"
             " (ExpressionStatement (UnaryExpression (Call " + id + ' ' + id + ' ' + id + ")))"
             " (ExpressionStatement (Call (LambdaExpression (LambdaIntroducer) (CompoundStatement"
             " (ExpressionStatement (UnaryExpression " + id + ")))) " + id + "))"
             " (ExpressionStatement (UnaryExpression " + id + ")))");
    // The clone answers the same tokens as the text.
    CompoundStatementAST *block = u.unit.ast()->asCompoundStatement();
    // QVERIFY returns from the test on failure, so the pointers used below are not null.
    QVERIFY(block && block->statement_list);
    ExpressionStatementAST *first = block->statement_list->value->asExpressionStatement();
    QVERIFY(first);
    // Looks at the first statement, the one with three others read after it. Its tokens must still
    // be its own `-` and `;`, which the shape alone would not show.
    QCOMPARE(u.spelling(first->expression->firstToken()), QByteArray("-"));
    QCOMPARE(u.spelling(first->semicolon_token), QByteArray(";"));
}

void tst_ParserStatements::blockDepthLimit_data()
{
    // `closedAtFromEnd` counts from the last brace of the text: 1 is the last one, 2 would be the
    // one before it.
    QTest::addColumn<int>("blocks");
    QTest::addColumn<int>("parsedDepth");
    QTest::addColumn<int>("closedAtFromEnd");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("101") << 101 << 101 << 1 << QStringList();
    // The innermost block is passed over whole with one message, its «}»
    // with it: the outermost still ends at the last «}».
    QTest::newRow("102") << 102 << 102 << 1
                         << QStringList{"E 101: Reached parse limit for nested block"};
}

void tst_ParserStatements::blockDepthLimit()
{
    QFETCH(int, blocks);
    QFETCH(int, parsedDepth);
    QFETCH(int, closedAtFromEnd);
    QFETCH(QStringList, messages);
    // The opening brace of level n is byte n - 1, so the message at 101 belongs to the 102nd
    // block.
    Unit u(repeated("{", blocks) + repeated("}", blocks));
    QVERIFY(u.unit.parse(TranslationUnit::OneStatement));
    QCOMPARE(u.diagnostics.messages, messages);
    int depth = 0;
    // Goes down through the first statement of each block and counts CompoundStatement nodes. It
    // ends at a block without statements, or at a first statement that is null or no block. In the
    // row 102 the count is still 102, so the block that was passed over has a node too.
    for (AST *it = u.unit.ast(); it && it->asCompoundStatement();) {
        ++depth;
        StatementListAST *list = it->asCompoundStatement()->statement_list;
        it = list ? list->value : nullptr;
    }
    QCOMPARE(depth, parsedDepth);
    // The end-of-file token follows the last brace and is counted, so that brace has the index
    // tokenCount() - 2. With `closedAtFromEnd` 1 the sum below is `lastToken` itself.
    const unsigned lastToken = u.unit.tokenCount() - 2;
    QCOMPARE(u.unit.ast()->asCompoundStatement()->close_brace_token,
             lastToken + 1 - closedAtFromEnd);
}

void tst_ParserStatements::ctorInitializerInsideBody()
{
    Unit u("{ try : a(1) {} catch (...) {} }");
    QVERIFY(u.unit.parse(TranslationUnit::OneStatement));
    // Asks just for this message, at the colon on byte 6, and leaves open whether others come with
    // it.
    QVERIFY2(u.diagnostics.messages.contains(
                 "E 6: constructor initializer not allowed inside function body"),
             qPrintable(u.diagnostics.messages.join('\n')));

    // A plain try block has no such message.
    Unit plain("{ try {} catch (...) {} }");
    QVERIFY(plain.unit.parse(TranslationUnit::OneStatement));
    QVERIFY(plain.diagnostics.messages.isEmpty());
}

void tst_ParserStatements::rangeForNeedsCxx11()
{
    // The classic for reads it and the declaration rules complain.
    Unit u("for (auto &v : list) ;");
    QVERIFY(u.unit.parse(TranslationUnit::OneStatement));
    // The kind of loop shows that the parser did not build a RangeBasedForStatement. The messages
    // are only required to exist; their text is left open here.
    QVERIFY(u.unit.ast()->asForStatement());
    QVERIFY(!u.diagnostics.messages.isEmpty());
}

void tst_ParserStatements::initializers_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("features");
    QTest::addColumn<QByteArray>("tree");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("empty") << QByteArray("{}") << 0 << QByteArray("(BracedInitializer)")
                           << QStringList();
    // The shape shows nodes alone, so it tells that no extra clause was made but would not reveal
    // a null cell.
    QTest::newRow("trailing-comma") << QByteArray("{1, 2, 3,}") << 0
                                    << QByteArray(
                                           "(BracedInitializer (NumericLiteral) (NumericLiteral) "
                                           "(NumericLiteral))")
                                    << QStringList();
    // The `...` behind `args` leaves no node of its own in the shape.
    QTest::newRow("pack-expansion") << QByteArray("{args..., 1}") << int(Cxx11)
                                    << QByteArray("(BracedInitializer (IdExpression (SimpleName)) "
                                                  "(NumericLiteral))")
                                    << QStringList();
    QTest::newRow("nested") << QByteArray("{{1}, {}}") << 0
                            << QByteArray("(BracedInitializer (BracedInitializer (NumericLiteral)) "
                                          "(BracedInitializer))")
                            << QStringList();
    // The last clause has a path of three designators, a dot, a bracket and a dot, and then its
    // value, all below one DesignatedInitializer. The third takes a braced list as its value.
    QTest::newRow("designators")
        << QByteArray("{ .x = 1, [2] = 3, .p = { 4 }, .a[1].b = 5 }") << int(C99)
        << QByteArray(
               "(BracedInitializer"
               " (DesignatedInitializer (DotDesignator) (NumericLiteral))"
               " (DesignatedInitializer (BracketDesignator (NumericLiteral)) (NumericLiteral))"
               " (DesignatedInitializer (DotDesignator) (BracedInitializer (NumericLiteral)))"
               " (DesignatedInitializer (DotDesignator) (BracketDesignator (NumericLiteral))"
               " (DotDesignator) (NumericLiteral)))")
        << QStringList();
    // Designators are C99's only.
    QTest::newRow("designators-without-c99")
        << QByteArray("{ .x = 1 }") << int(Cxx11) << QByteArray("(BracedInitializer)")
        << QStringList{"E 2: expected token `}' got `.'"};
    // The message stands at the dot on byte 2, not at the closing brace where the value is missed:
    // the clause is given up as a whole and the list ends before it.
    QTest::newRow("designator-without-value")
        << QByteArray("{ .x }") << int(C99) << QByteArray("(BracedInitializer)")
        << QStringList{"E 2: expected token `}' got `.'"};
}

void tst_ParserStatements::initializers()
{
    QFETCH(QByteArray, source);
    QFETCH(int, features);
    QFETCH(QByteArray, tree);
    QFETCH(QStringList, messages);
    Unit u(source, features);
    // Works on the tokenized unit directly, without parse(), so that the braced list can be read
    // on its own. The result comes back through `node`.
    Parser parser(&u.unit);
    ExpressionAST *node = nullptr;
    // True for the rows with a message as well: a list that is not closed properly is reported but
    // still gives a node.
    QVERIFY(parser.parseBracedInitList(node));
    QCOMPARE(shape(u.dump(node)), tree);
    QCOMPARE(u.diagnostics.messages, messages);
}

void tst_ParserStatements::olderInitializers_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("tree");
    // Counts list cells including null ones, which the shape cannot show.
    QTest::addColumn<int>("cells");
    QTest::newRow("empty") << QByteArray("{}") << QByteArray("(ArrayInitializer)") << 0;
    QTest::newRow("nested") << QByteArray("{1, {2, 3}}")
                            << QByteArray("(ArrayInitializer (NumericLiteral) (ArrayInitializer "
                                          "(NumericLiteral) (NumericLiteral)))")
                            << 2;
    // A trailing comma leaves a null last cell.
    QTest::newRow("trailing-comma")
        << QByteArray("{1,}") << QByteArray("(ArrayInitializer (NumericLiteral))") << 2;
}

// The clauses of a compound literal.
void tst_ParserStatements::olderInitializers()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, tree);
    QFETCH(int, cells);
    // No features, so C++11 is off and the clause comes back as an ArrayInitializer instead of a
    // BracedInitializer.
    Unit u(source);
    Parser parser(&u.unit);
    ExpressionAST *node = nullptr;
    QVERIFY(parser.parseInitializerClause(node));
    QCOMPARE(shape(u.dump(node)), tree);
    // The shape comparison above must come first: it has already ended the test if `node` is no
    // ArrayInitializer.
    QCOMPARE(listSize(node->asArrayInitializer()->expression_list), cells);
    QVERIFY(u.diagnostics.messages.isEmpty());
    // The whole text must be consumed, closing brace included.
    QCOMPARE(parser.LA(), int(T_EOF_SYMBOL));
}

void tst_ParserStatements::longClauseLists_data()
{
    QTest::addColumn<int>("written");
    // The sizes lie just below 1000, at it and well above it, so a limit on the number of clauses
    // at that size would show as a wrong count or a message.
    QTest::newRow("999") << 999;
    QTest::newRow("1000") << 1000;
    QTest::newRow("5000") << 5000;
}

// A long list is valid however long: every clause is kept, without a
// message, and the braces close.
void tst_ParserStatements::longClauseLists()
{
    QFETCH(int, written);
    Unit u(clauses(written, "1"), Cxx11);
    Parser parser(&u.unit);
    ExpressionAST *node = nullptr;
    QVERIFY(parser.parseBracedInitList(node));
    BracedInitializerAST *braced = node->asBracedInitializer();
    QVERIFY(braced);
    QCOMPARE(listSize(braced->expression_list), written);
    QVERIFY2(u.diagnostics.messages.isEmpty(), qPrintable(u.diagnostics.messages.join('\n')));
    // A list cut short might still have a node; the token shows that the closing brace was reached
    // and taken.
    QVERIFY(braced->close_brace_token);

    // mid(1) drops the opening brace, because this rule reads just the clauses between the braces.
    // The closing brace is left in the text, and the list has to end in front of it without
    // counting it.
    Unit list(clauses(written, "1").mid(1), Cxx11);
    Parser listParser(&list.unit);
    ExpressionListAST *clauseList = nullptr;
    QVERIFY(listParser.parseInitializerListCxx11(clauseList));
    QCOMPARE(listSize(clauseList), written);
}

void tst_ParserStatements::nestedListsCountSeparately()
{
    // 600 outer clauses with two inner ones each make 1800 clauses in total. Each list has to keep
    // its own, so the outer count is 600 and the inner counts are 2.
    Unit u(clauses(600, "{1, 2}"), Cxx11);
    Parser parser(&u.unit);
    ExpressionAST *node = nullptr;
    QVERIFY(parser.parseBracedInitList(node));
    QVERIFY(u.diagnostics.messages.isEmpty());
    BracedInitializerAST *braced = node->asBracedInitializer();
    QCOMPARE(listSize(braced->expression_list), 600);
    for (ExpressionListAST *it = braced->expression_list; it; it = it->next)
        QCOMPARE(listSize(it->value->asBracedInitializer()->expression_list), 2);
    QCOMPARE(parser.LA(), int(T_EOF_SYMBOL));
}

void tst_ParserStatements::lambdaCaptures_data()
{
    QTest::addColumn<QByteArray>("source");
    // The captures in a compact spelling, separated by spaces: `default` with its token first,
    // then the names, with `&` in front of those taken by reference, and `<this>` for a cell
    // without a node.
    QTest::addColumn<QByteArray>("captures");
    QTest::addColumn<bool>("hasDeclarator");
    QTest::newRow("empty") << QByteArray("[]{}") << QByteArray("") << false;
    QTest::newRow("default-copy") << QByteArray("[=]{}") << QByteArray("default=") << false;
    QTest::newRow("default-reference-and-name")
        << QByteArray("[&, x](int a) mutable -> int { return a; }") << QByteArray("default& x")
        << true;
    QTest::newRow("by-reference") << QByteArray("[&x, y]{}") << QByteArray("&x y") << false;
    // «this» is consumed without a capture node.
    QTest::newRow("this") << QByteArray("[this, z]{}") << QByteArray("<this> z") << false;
    // Behind another capture `this` leaves not even a null cell, so the list ends after `z`.
    QTest::newRow("this-later") << QByteArray("[z, this]{}") << QByteArray("z") << false;
}

void tst_ParserStatements::lambdaCaptures()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, captures);
    QFETCH(bool, hasDeclarator);
    // Lambdas need the C++11 bit; without it the bracket would not start one.
    Unit u(source, Cxx11);
    QVERIFY(u.unit.parse(TranslationUnit::OneExpression));
    QVERIFY2(u.diagnostics.messages.isEmpty(), qPrintable(u.diagnostics.messages.join('\n')));
    LambdaExpressionAST *lambda = u.unit.ast()->asLambdaExpression();
    QVERIFY(lambda && lambda->lambda_introducer && lambda->statement);
    QByteArray seen;
    // Null for empty brackets, in which case `seen` stays empty as the row expects.
    if (LambdaCaptureAST *capture = lambda->lambda_introducer->lambda_capture) {
        if (capture->default_capture_token)
            seen += "default" + u.spelling(capture->default_capture_token);
        for (CaptureListAST *it = capture->capture_list; it; it = it->next) {
            // A separator goes in front of each entry except the first, so `[&, x]` gives
            // `default& x` and `[&x, y]` gives `&x y`.
            seen += seen.isEmpty() ? "" : " ";
            // Tested before the node is used, since the cell of a leading `this` has no value to
            // ask for tokens.
            if (!it->value) {
                seen += "<this>";
                continue;
            }
            if (it->value->amp_token)
                seen += '&';
            seen += u.spelling(it->value->identifier->asSimpleName()->identifier_token);
        }
    }
    QCOMPARE(seen, captures);
    QCOMPARE(lambda->lambda_declarator != nullptr, hasDeclarator);
    // The one row with a declarator writes mutable, parameters and a return type, and the checks
    // require all three. A new row that expects a declarator has to write them too.
    if (hasDeclarator) {
        LambdaDeclaratorAST *declarator = lambda->lambda_declarator;
        QCOMPARE(u.spelling(declarator->mutable_token), QByteArray("mutable"));
        QVERIFY(declarator->parameter_declaration_clause);
        QVERIFY(declarator->trailing_return_type);
    }
}

void tst_ParserStatements::notALambda()
{
    // Neither "(" nor "{" after "]": no lambda, and without Objective-C no
    // message expression either.
    Unit u("[x] + 1", Cxx11);
    QVERIFY(!u.unit.parse(TranslationUnit::OneExpression));
}

void tst_ParserStatements::deepNesting_data()
{
    // The source is `open` repeated, `innermost` once and `close` repeated. An innermost text of
    // `1` marks the row as an expression, which the test wraps in a return statement.
    QTest::addColumn<QByteArray>("open");
    QTest::addColumn<QByteArray>("innermost");
    QTest::addColumn<QByteArray>("close");
    QTest::addColumn<int>("features");
    QTest::addColumn<int>("messages");
    // The nested rule fails at the guard with one message; the rules around
    // it do not report what they miss there.
    QTest::newRow("blocks") << QByteArray("{") << QByteArray("x;") << QByteArray("}") << 0 << 1;
    QTest::newRow("if") << QByteArray("if (a) ") << QByteArray("x;") << QByteArray() << 0 << 1;
    QTest::newRow("while") << QByteArray("while (a) ") << QByteArray("x;") << QByteArray() << 0
                           << 1;
    QTest::newRow("do") << QByteArray("do ") << QByteArray("x;") << QByteArray(" while (a);") << 0
                        << 1;
    QTest::newRow("for") << QByteArray("for (;;) ") << QByteArray("x;") << QByteArray() << 0 << 1;
    QTest::newRow("braced-lists") << QByteArray("{") << QByteArray("1") << QByteArray("}")
                                  << int(Cxx11) << 1;
    QTest::newRow("lambdas") << QByteArray("[]{") << QByteArray("x;") << QByteArray("}();")
                             << int(Cxx11) << 1;
    // The `;` inside the condition makes the parser look for an init-statement at each level, so
    // this row covers another path than the plain `if`.
    QTest::newRow("if-init") << QByteArray("if (x; a) ") << QByteArray("x;") << QByteArray()
                             << Cxx17Set << 1;
    // Every level is a fold whose right operand is the next one.
    QTest::newRow("folds") << QByteArray("(... + ") << QByteArray("1") << QByteArray(")")
                           << Cxx17Set << 1;
    // The nested lambda is the initializer of a capture, so the nesting runs through the
    // introducer and not through the body.
    QTest::newRow("init-captures") << QByteArray("[x = ") << QByteArray("1")
                                   << QByteArray("] {}") << Cxx17Set << 1;
    // Blocks inside a block, and the statements after them still read.
    QTest::newRow("blocks-then-statements")
        << QByteArray("{ {") << QByteArray("x;") << QByteArray("} y; }") << 0 << 1;
}

// 10^5 levels parse within the stack; past the shared nesting guard one
// message.
void tst_ParserStatements::deepNesting()
{
    QFETCH(QByteArray, open);
    QFETCH(QByteArray, innermost);
    QFETCH(QByteArray, close);
    QFETCH(int, features);
    QFETCH(int, messages);
    const int depth = 100000;
    QByteArray source = repeated(open, depth) + innermost + repeated(close, depth);
    // Braced lists, folds and init-captures are no statements of their own; behind `return` they
    // are read as its operand and OneStatement can parse them.
    if (innermost == "1")
        source = "return " + source + ';';
    Unit u(source, features);
    // The result is ignored, because the parse may fail once the guard stops it. The count of
    // messages is what tells a single report from one per level.
    u.unit.parse(TranslationUnit::OneStatement);
    QVERIFY2(u.diagnostics.messages.size() == messages,
             qPrintable(QString::number(u.diagnostics.messages.size()) + '\n'
                        + u.diagnostics.messages.mid(0, 5).join('\n')));
}

void tst_ParserStatements::cxx17Conditions_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("features");
    QTest::addColumn<QByteArray>("constexprWord");
    QTest::addColumn<QByteArray>("initializer");
    QTest::addColumn<QByteArray>("condition");
    QTest::addColumn<bool>("clean");
    QTest::newRow("if-constexpr") << QByteArray("if constexpr (sizeof(T) == 4) f(); else g();")
                                  << Cxx17Set << QByteArray("constexpr") << QByteArray()
                                  << QByteArray("sizeof(T) == 4") << true;
    QTest::newRow("if-declaration-init")
        << QByteArray("if (int x = f(); x > 0) g(x);") << Cxx17Set << QByteArray("<none>")
        << QByteArray("int x = f();") << QByteArray("x > 0") << true;
    QTest::newRow("if-expression-init") << QByteArray("if (x = f(); x) ;") << Cxx17Set
                                        << QByteArray("<none>") << QByteArray("x = f();")
                                        << QByteArray("x") << true;
    QTest::newRow("if-constexpr-init")
        << QByteArray("if constexpr (auto n = N; n) ;") << Cxx17Set << QByteArray("constexpr")
        << QByteArray("auto n = N;") << QByteArray("n") << true;
    // Both parts are declarations. The first ends with its `;`, which belongs to the initializer's
    // text, and the second is the condition and has none.
    QTest::newRow("init-and-declared-condition")
        << QByteArray("if (auto it = m.find(k); auto v = it->second) ;") << Cxx17Set
        << QByteArray("<none>") << QByteArray("auto it = m.find(k);")
        << QByteArray("auto v = it->second") << true;
    // The ";" of a lambda body in the condition ends no init-statement.
    QTest::newRow("lambda-in-condition")
        << QByteArray("if ([] { a(); b(); }()) ;") << Cxx17Set << QByteArray("<none>")
        << QByteArray() << QByteArray("[] { a(); b(); }()") << true;
    QTest::newRow("switch-init")
        << QByteArray("switch (int k = f(); k) { case 1: break; }") << Cxx17Set
        << QByteArray("<none>") << QByteArray("int k = f();") << QByteArray("k") << true;
    // Without C++17 the condition ends where the `;` stands and messages follow. The statement
    // still gives a node, without an initializer.
    QTest::newRow("init-needs-cxx17") << QByteArray("if (int x = f(); x) ;") << int(Cxx11)
                                      << QByteArray("<none>") << QByteArray() << QByteArray("int x")
                                      << false;
    QTest::newRow("constexpr-needs-cxx17") << QByteArray("if constexpr (a) ;") << int(Cxx11)
                                           << QByteArray("<none>") << QByteArray() << QByteArray()
                                           << false;
}

void tst_ParserStatements::cxx17Conditions()
{
    QFETCH(QByteArray, source);
    QFETCH(int, features);
    QFETCH(QByteArray, constexprWord);
    QFETCH(QByteArray, initializer);
    QFETCH(QByteArray, condition);
    QFETCH(bool, clean);
    Unit u(source, features);
    QVERIFY(u.unit.parse(TranslationUnit::OneStatement));
    QCOMPARE(u.diagnostics.messages.isEmpty(), clean);
    StatementAST *init = nullptr;
    ExpressionAST *cond = nullptr;
    unsigned constexprToken = 0;
    if (IfStatementAST *ifStatement = u.unit.ast()->asIfStatement()) {
        QVERIFY(ifStatement->statement);
        init = ifStatement->initializer;
        cond = ifStatement->condition;
        constexprToken = ifStatement->constexpr_token;
    } else {
        SwitchStatementAST *switchStatement = u.unit.ast()->asSwitchStatement();
        QVERIFY(switchStatement && switchStatement->statement);
        init = switchStatement->initializer;
        cond = switchStatement->condition;
    }
    QCOMPARE(u.spelling(constexprToken), constexprWord);
    // Compared for the rows with messages too: before C++17 no initializer may appear.
    QCOMPARE(u.covered(init), initializer);
    // Where messages are expected, the rest depends on recovery, so the condition's text and the
    // ranges are compared for clean rows alone.
    if (!clean)
        return;
    QCOMPARE(u.covered(cond), condition);
    const QByteArray faults = u.rangeFaults();
    QVERIFY2(faults.isEmpty(), faults.constData());
}

void tst_ParserStatements::structuredBindings_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("features");
    // The bound names separated by spaces. An empty value means that the statement must fail to
    // parse and that no binding may be in the tree.
    QTest::addColumn<QByteArray>("names");
    QTest::addColumn<QByteArray>("declarator");
    QTest::addColumn<QByteArray>("initializer");
    // The declarator runs from the bracket, or the `&` before it, to the end of the initializer.
    // `auto` is a specifier and stays outside, and so does the final `;`.
    QTest::newRow("copy") << QByteArray("auto [a, b] = f();") << Cxx17Set << QByteArray("a b")
                          << QByteArray("[a, b] = f()") << QByteArray("f()");
    QTest::newRow("const-reference")
        << QByteArray("const auto &[x, y] = p;") << Cxx17Set << QByteArray("x y")
        << QByteArray("&[x, y] = p") << QByteArray("p");
    // The braces belong to the initializer's text, as the parentheses do in the next row. With `=`
    // the initializer is just the expression behind it.
    QTest::newRow("forwarding-braced") << QByteArray("auto &&[k, v]{m};") << Cxx17Set
                                       << QByteArray("k v") << QByteArray("&&[k, v]{m}")
                                       << QByteArray("{m}");
    QTest::newRow("parenthesised") << QByteArray("static auto [one](t);") << Cxx17Set
                                   << QByteArray("one") << QByteArray("[one](t)")
                                   << QByteArray("(t)");
    // The range belongs to the loop and not to the declarator, so the declarator has no
    // initializer here.
    QTest::newRow("range-for") << QByteArray("for (auto &[k, v] : map) ;") << Cxx17Set
                               << QByteArray("k v") << QByteArray("&[k, v]") << QByteArray();
    // Before C++17 no declaration reads it.
    QTest::newRow("needs-cxx17") << QByteArray("auto [a, b] = f();") << int(Cxx11)
                                 << QByteArray() << QByteArray() << QByteArray();
}

void tst_ParserStatements::structuredBindings()
{
    QFETCH(QByteArray, source);
    QFETCH(int, features);
    QFETCH(QByteArray, names);
    QFETCH(QByteArray, declarator);
    QFETCH(QByteArray, initializer);
    Unit u(source, features);
    const bool parsed = u.unit.parse(TranslationUnit::OneStatement);
    QCOMPARE(parsed, !names.isEmpty());
    StructuredBindingFinder finder(&u.unit);
    finder.accept(u.unit.ast());
    // Before C++17 the failed parse is the expected outcome, and there is nothing further to
    // compare.
    if (names.isEmpty()) {
        QVERIFY(!finder.found);
        return;
    }
    QVERIFY2(u.diagnostics.messages.isEmpty(), qPrintable(u.diagnostics.messages.join('\n')));
    QVERIFY(finder.found);
    QByteArrayList seen;
    StructuredBindingAST *binding = finder.found->core_declarator->asStructuredBinding();
    // The names are read by token, because the shape of a binding would not tell them apart.
    for (NameListAST *it = binding->name_list; it; it = it->next)
        seen.append(u.spelling(it->value->asSimpleName()->identifier_token));
    QCOMPARE(seen.join(' '), names);
    // Checks the range of the node, which shows whether the reference operator and the initializer
    // were taken into it.
    QCOMPARE(u.covered(finder.found), declarator);
    QCOMPARE(u.covered(finder.found->initializer), initializer);
    const QByteArray faults = u.rangeFaults();
    QVERIFY2(faults.isEmpty(), faults.constData());
}

void tst_ParserStatements::foldExpressions_data()
{
    QTest::addColumn<QByteArray>("source");
    // Five parts separated by spaces: left operand, first operator, ellipsis, second operator,
    // right operand, with `_` for one that is absent. `(args + ...)` has its operator before the
    // ellipsis and gives `args + ... _ _`; `(... && args)` has it behind and gives `_ _ ... &&
    // args`.
    QTest::addColumn<QByteArray>("fold");
    QTest::newRow("right") << QByteArray("(args + ...)") << QByteArray("args + ... _ _");
    QTest::newRow("left") << QByteArray("(... && args)") << QByteArray("_ _ ... && args");
    QTest::newRow("binary") << QByteArray("(0 + ... + args)") << QByteArray("0 + ... + args");
    QTest::newRow("binary-shift") << QByteArray("(std::cout << ... << args)")
                                  << QByteArray("std::cout << ... << args");
    // The comma is the fold's operator here. It gets spaces on both sides because the parts are
    // joined with them, while the operands keep their spelling from the source.
    QTest::newRow("comma-over-calls") << QByteArray("(f(std::forward<T>(args)), ...)")
                                      << QByteArray("f(std::forward<T>(args)) , ... _ _");
    QTest::newRow("parenthesised-operand") << QByteArray("(... || (args > 0))")
                                           << QByteArray("_ _ ... || (args > 0)");
}

void tst_ParserStatements::foldExpressions()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, fold);
    Unit u(source, Cxx17Set);
    QVERIFY(u.unit.parse(TranslationUnit::OneExpression));
    QVERIFY2(u.diagnostics.messages.isEmpty(), qPrintable(u.diagnostics.messages.join('\n')));
    FoldExpressionAST *ast = u.unit.ast()->asFoldExpression();
    QVERIFY(ast);
    auto part = [&u](const QByteArray &text) { return text.isEmpty() ? QByteArray("_") : text; };
    const QByteArray seen = part(u.covered(ast->left_expression)) + ' '
                            + part(ast->operator_token ? u.spelling(ast->operator_token) : "")
                            + ' ' + u.spelling(ast->ellipsis_token) + ' '
                            + part(ast->second_operator_token
                                       ? u.spelling(ast->second_operator_token)
                                       : "")
                            + ' ' + part(u.covered(ast->right_expression));
    QCOMPARE(seen, fold);
    // The outer parentheses belong to the fold, so its range is the whole source.
    QCOMPARE(u.covered(ast), source);
    const QByteArray faults = u.rangeFaults();
    QVERIFY2(faults.isEmpty(), faults.constData());

    // Before C++17 no fold is read.
    Unit older(source, Cxx11);
    // It may fail or give some other expression; either is accepted as long as the root is no
    // fold.
    older.unit.parse(TranslationUnit::OneExpression);
    QVERIFY(!older.unit.ast() || !older.unit.ast()->asFoldExpression());
}

void tst_ParserStatements::initCaptures_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("features");
    // One entry per capture, in source order, with the spaces around `=` taken out. An empty value
    // means that no lambda may be read.
    QTest::addColumn<QByteArray>("captures");
    QTest::newRow("moved") << QByteArray("[x = std::move(y)] {}") << int(Cxx11 | Cxx14)
                           << QByteArray("x=std::move(y)");
    QTest::newRow("reference-and-plain") << QByteArray("[&r = z, w]() {}") << int(Cxx11 | Cxx14)
                                         << QByteArray("&r=z w");
    // The brace and parenthesis forms have no `=` token, so their text is taken over unchanged.
    QTest::newRow("braced") << QByteArray("[u{1}] {}") << int(Cxx11 | Cxx14)
                            << QByteArray("u{1}");
    QTest::newRow("parenthesised") << QByteArray("[p(q, 2)] {}") << int(Cxx11 | Cxx14)
                                   << QByteArray("p(q, 2)");
    // The pack and the `auto` parameters have to be read without a message; the captures are all
    // that is compared.
    QTest::newRow("generic-parameters")
        << QByteArray("[n = 0](auto a, auto &&... rest) mutable { return n; }") << Cxx17Set
        << QByteArray("n=0");
    // Before C++14 an init-capture makes no lambda.
    QTest::newRow("needs-cxx14") << QByteArray("[x = y] {}") << int(Cxx11) << QByteArray();
}

void tst_ParserStatements::initCaptures()
{
    QFETCH(QByteArray, source);
    QFETCH(int, features);
    QFETCH(QByteArray, captures);
    Unit u(source, features);
    const bool parsed = u.unit.parse(TranslationUnit::OneExpression);
    // The root is asked for its kind after a successful parse only, so a failed one counts as no
    // lambda.
    LambdaExpressionAST *lambda = parsed ? u.unit.ast()->asLambdaExpression() : nullptr;
    if (captures.isEmpty()) {
        QVERIFY(!lambda);
        return;
    }
    QVERIFY2(u.diagnostics.messages.isEmpty(), qPrintable(u.diagnostics.messages.join('\n')));
    QVERIFY(lambda && lambda->lambda_introducer && lambda->lambda_introducer->lambda_capture);
    QByteArrayList seen;
    for (CaptureListAST *it = lambda->lambda_introducer->lambda_capture->capture_list; it;
         it = it->next) {
        QByteArray capture = u.covered(it->value);
        // Evens out the spacing of the sources, which write `x = y`, so that entries can be joined
        // with single spaces. Other spacing around `=` would stay as written.
        capture.replace(" = ", "=");
        seen.append(capture);
        // The token must be there exactly when the text has an `=`: it is set for `x=std::move(y)`
        // and 0 for `u{1}`. An initializer that itself contains `=` would break this test, so new
        // rows should avoid one.
        QCOMPARE(it->value->equal_token != 0, capture.contains('='));
    }
    QCOMPARE(seen.join(' '), captures);
    const QByteArray faults = u.rangeFaults();
    QVERIFY2(faults.isEmpty(), faults.constData());
}

void tst_ParserStatements::recoveryStaysInFunctionBody_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("features");
    // Tells whether the source is free of messages. The structure asked for afterwards is the same
    // either way.
    QTest::addColumn<bool>("clean");
    // Before C++17 «constexpr (a) {» reads as a declaration whose braced
    // initializer fails at the first statement: its "}" is not the body's.
    const QByteArray constexprIf("struct S {\n"
                                 "  void f() { if constexpr (a) { auto [x, y] = g(); } }\n"
                                 "  void h();\n"
                                 "  int m;\n"
                                 "};\n");
    // The same text under two standards: an error in C++11, valid in C++17. Both must leave the
    // class with its three members.
    QTest::newRow("if-constexpr-cxx11") << constexprIf << int(Cxx11) << false;
    QTest::newRow("if-constexpr-cxx17") << constexprIf << Cxx17Set << true;
    QTest::newRow("braced-initializer-left-open")
        << QByteArray("struct S { void f() { int v = { return; } } void h(); int m; };")
        << int(Cxx11) << false;
    // The broken initializer stands two blocks deep, so the recovery has to get out of the inner
    // blocks before it may end the body.
    QTest::newRow("nested-blocks")
        << QByteArray("struct S { void f() { { if (c) { int v = { x y; } } } } void h(); int m; };")
        << int(Cxx11) << false;
    // Here a namespace encloses the class, so a brace taken by the wrong owner could end the class
    // or the namespace too early.
    QTest::newRow("in-namespace")
        << QByteArray("namespace n { struct S { void f() { if constexpr (a) { return; } }"
                      " void h(); int m; }; }")
        << int(Cxx11) << false;
}

// A statement that opens a brace and fails before its "}" leaves the function
// body, and the class around it, to the "}" the lexer pairs with theirs.
void tst_ParserStatements::recoveryStaysInFunctionBody()
{
    QFETCH(QByteArray, source);
    QFETCH(int, features);
    QFETCH(bool, clean);
    Unit u(source, features);
    u.unit.parse();
    QCOMPARE(u.diagnostics.messages.isEmpty(), clean);
    TranslationUnitAST *ast = u.unit.ast()->asTranslationUnit();
    QVERIFY(ast && ast->declaration_list);
    // A body that ended the class too early would leave `h` and `m` behind it as further
    // declarations of the unit.
    QVERIFY2(!ast->declaration_list->next, "declarations after the class's end");
    DeclarationAST *declaration = ast->declaration_list->value;
    // Goes into the namespace, where the class must again be the only declaration, and then
    // continues as for the plain rows.
    if (NamespaceAST *ns = declaration->asNamespace()) {
        LinkageBodyAST *body = ns->linkage_body->asLinkageBody();
        QVERIFY(body && body->declaration_list && !body->declaration_list->next);
        declaration = body->declaration_list->value;
    }
    SimpleDeclarationAST *simple = declaration->asSimpleDeclaration();
    QVERIFY(simple && simple->decl_specifier_list);
    ClassSpecifierAST *klass = simple->decl_specifier_list->value->asClassSpecifier();
    QVERIFY(klass);
    int members = 0;
    for (DeclarationListAST *it = klass->member_specifier_list; it; it = it->next)
        ++members;
    // `f`, `h` and `m`. All the sources declare these three, so a new row has to do the same.
    QCOMPARE(members, 3);
    const QByteArray faults = u.rangeFaults();
    QVERIFY2(faults.isEmpty(), faults.constData());
}

void tst_ParserStatements::initStatementScansGrowLinearly_data()
{
    QTest::addColumn<QByteArray>("piece");
    // Conditions never closed: a scan from each would read all after it.
    QTest::newRow("unclosed-ifs") << QByteArray("if (");
    // The conditions also sit inside unfinished call arguments, so a scan passes parentheses of
    // two kinds of owner.
    QTest::newRow("unclosed-switches-in-calls") << QByteArray("switch (f(a, ");
    // A lambda body with its own `;` comes before the parenthesis that stays open, so the scan has
    // to pass a block as well.
    QTest::newRow("conditions-with-blocks") << QByteArray("if ([] { a; } (");
}

// Four times the pieces is at most about four times the tokens the scans
// for an init-statement read and the rules consume.
void tst_ParserStatements::initStatementScansGrowLinearly()
{
    QFETCH(QByteArray, piece);
    // Parses n pieces with C++17 on and returns the tokens scanned ahead first and those consumed
    // second. The Parser is driven directly because the counters are its own. Counting tokens
    // instead of time keeps the test independent of the machine.
    auto measure = [&piece](int n) {
        Unit u("void f() { " + repeated(piece, n) + " }\nint after;\n", Cxx17Set);
        Parser parser(&u.unit);
        TranslationUnitAST *ast = nullptr;
        parser.parseTranslationUnit(ast);
        return std::make_pair(parser.scannedTokenCount(), parser.consumedTokenCount());
    };
    // Four times the pieces. Linear work grows by about 4 and stays below the factor 5; quadratic
    // work would grow by about 16 and exceed it. The added 1000 leaves room for fixed costs when
    // the small count is low.
    const auto small = measure(3000);
    const auto large = measure(12000);
    const QByteArray figures = QByteArray::number(small.first) + " -> "
                               + QByteArray::number(large.first) + " scanned, "
                               + QByteArray::number(small.second) + " -> "
                               + QByteArray::number(large.second) + " consumed";
    QVERIFY2(large.first <= 5 * small.first + 1000, figures.constData());
    QVERIFY2(large.second <= 5 * small.second + 1000, figures.constData());
}

void tst_ParserStatements::longChainsInExpressionStatements_data()
{
    QTest::addColumn<QByteArray>("source");
    // The expected numbers are the binary operators on the left spine, the postfix nodes on it,
    // and the string literals in the outermost right operand.
    QTest::addColumn<int>("operators");
    QTest::addColumn<int>("postfix");
    QTest::addColumn<int>("strings");
    // Not a name first, so that the expression is read in the scratch pool
    // and kept as its clone; chains read in a loop are no nesting.
    QTest::newRow("operators") << "-a" + repeated(" + a", 1600) << 1600 << 0 << 0;
    // One assignment whose right side is 2000 adjacent literals. They form a linked list below one
    // operand and are no operators.
    QTest::newRow("adjacent-strings") << "*p =" + repeated(" \"a\"", 2000) << 1 << 0 << 2000;
    // `this->g()` is a member access and a call, 2 nodes. Each `.f()[0]++` adds a member access, a
    // call, a subscript and an increment, so 2 + 4 * 600 = 2402.
    QTest::newRow("postfix") << "this->g()" + repeated(".f()[0]++", 600) << 0 << 2402 << 0;
}

void tst_ParserStatements::longChainsInExpressionStatements()
{
    QFETCH(QByteArray, source);
    QFETCH(int, operators);
    QFETCH(int, postfix);
    QFETCH(int, strings);
    // The braces around it make the statement part of a block, whose closing brace is needed for
    // the last check.
    Unit u("{ " + source + "; }");
    QVERIFY(u.unit.parse(TranslationUnit::OneStatement));
    QVERIFY2(u.diagnostics.messages.isEmpty(), qPrintable(u.diagnostics.messages.mid(0, 3).join('\n')));
    CompoundStatementAST *block = u.unit.ast()->asCompoundStatement();
    QVERIFY(block && block->statement_list);
    ExpressionStatementAST *statement = block->statement_list->value->asExpressionStatement();
    QVERIFY(statement && statement->expression);

    // Down the left operands and the postfix bases to the first operand.
    int binaries = 0;
    int postfixNodes = 0;
    // Chains of `+` and of postfix operators group to the left, so the last operator written is
    // the root and the first operand lies deepest. The walk is a loop and not a recursion, so the
    // length of a chain costs no stack.
    ExpressionAST *it = statement->expression;
    while (it) {
        if (BinaryExpressionAST *binary = it->asBinaryExpression()) {
            ++binaries;
            it = binary->left_expression;
        } else if (CallAST *call = it->asCall()) {
            ++postfixNodes;
            it = call->base_expression;
        } else if (ArrayAccessAST *access = it->asArrayAccess()) {
            ++postfixNodes;
            it = access->base_expression;
        } else if (MemberAccessAST *member = it->asMemberAccess()) {
            ++postfixNodes;
            QVERIFY(member->member_name);
            it = member->base_expression;
        } else if (PostIncrDecrAST *increment = it->asPostIncrDecr()) {
            ++postfixNodes;
            it = increment->base_expression;
        } else {
            break;
        }
    }
    QCOMPARE(binaries, operators);
    QCOMPARE(postfixNodes, postfix);
    // Ending at `-a`, `*p` or `this` shows that the walk reached the first operand instead of
    // stopping at an unexpected kind of node or a null pointer.
    QVERIFY(it && (it->asUnaryExpression() || it->asThisExpression()));

    int literals = 0;
    // Rows without strings count 0 here: the right operand is a name in one, and the root is no
    // binary expression in the other.
    BinaryExpressionAST *outermost = statement->expression->asBinaryExpression();
    ExpressionAST *right = outermost ? outermost->right_expression : nullptr;
    for (StringLiteralAST *literal = right ? right->asStringLiteral() : nullptr; literal;
         literal = literal->next) {
        ++literals;
    }
    QCOMPARE(literals, strings);
    // lastToken() is one past the end, so when the statement ends with its `;` it equals the index
    // of the block's closing brace.
    QCOMPARE(statement->lastToken(), block->close_brace_token);
}

void tst_ParserStatements::missingOperands_data()
{
    QTest::addColumn<QByteArray>("statement");
    QTest::addColumn<int>("features");
    QTest::addColumn<QStringList>("messages");

    // Builds the one message expected for an operand missing before the given token. The position
    // is left out, since the test cuts it off before comparing.
    const auto missing = [](const char *before) {
        return QStringList{QString("expected expression before `%1'").arg(before)};
    };
    // Statements that start with a name are read as expression and as
    // declaration with diagnostics blocked; the reading taken reports.
    QTest::newRow("initializer") << QByteArray("int broken = ;") << int(Cxx11) << missing(";");
    QTest::newRow("initializer-cxx98") << QByteArray("int broken = ;") << 0 << missing(";");
    QTest::newRow("class-type-initializer") << QByteArray("Foo y = ;") << int(Cxx11) << missing(";");
    QTest::newRow("assignment") << QByteArray("x = ;") << int(Cxx11) << missing(";");
    QTest::newRow("assignment-cxx98") << QByteArray("x = ;") << 0 << missing(";");
    QTest::newRow("binary-right") << QByteArray("x = a + ;") << int(Cxx11) << missing(";");
    QTest::newRow("comparison-right") << QByteArray("b = x < ;") << int(Cxx11) << missing(";");
    // A comma promises another operand, so the closing parenthesis is where it is missed. The call
    // rows below expect the same for a missing argument.
    QTest::newRow("after-comma-operator") << QByteArray("(a, );") << int(Cxx11) << missing(")");
    QTest::newRow("call-argument") << QByteArray("f(a, );") << int(Cxx11) << missing(")");
    QTest::newRow("call-argument-cxx98") << QByteArray("f(a, );") << 0 << missing(")");
    QTest::newRow("member-call-argument") << QByteArray("o.f(a, );") << int(Cxx11) << missing(")");
    QTest::newRow("return-binary") << QByteArray("return a + ;") << int(Cxx11) << missing(";");
    QTest::newRow("if-condition") << QByteArray("if ( ) ;") << int(Cxx11) << missing(")");
    // An init-statement does not make up for the condition; the operand is still missed at the
    // closing parenthesis.
    QTest::newRow("if-condition-after-init")
        << QByteArray("if (int i = 0; ) ;") << int(Cxx17Set) << missing(")");
    QTest::newRow("while-condition") << QByteArray("while ( ) ;") << int(Cxx11) << missing(")");
    QTest::newRow("switch-condition") << QByteArray("switch ( ) ;") << int(Cxx11) << missing(")");
    QTest::newRow("do-condition") << QByteArray("do ; while ( );") << int(Cxx11) << missing(")");
    QTest::newRow("case-label") << QByteArray("switch (x) { case : ; }") << int(Cxx11)
                                << missing(":");
    // The third operand is required, while the second may be left out in the GNU form `a ?: b`
    // further down.
    QTest::newRow("conditional-third") << QByteArray("x = a ? b : ;") << int(Cxx11) << missing(";");
    QTest::newRow("subscript") << QByteArray("x = a[];") << int(Cxx11) << missing("]");
    QTest::newRow("range-for-range") << QByteArray("for (int v : ) ;") << int(Cxx11)
                                     << missing(")");
    QTest::newRow("sizeof-operand") << QByteArray("n = sizeof ;") << int(Cxx11) << missing(";");
    QTest::newRow("delete-operand") << QByteArray("delete ;") << int(Cxx11) << missing(";");
    // After a unary operator the message has another wording and names the operator instead of the
    // token that follows.
    QTest::newRow("unary") << QByteArray("return -;") << int(Cxx11)
                           << QStringList{"expected expression after token `-'"};
    QTest::newRow("unary-in-assignment") << QByteArray("x = -;") << int(Cxx11)
                                         << QStringList{"expected expression after token `-'"};

    // Left out where the grammar allows it.
    QTest::newRow("trailing-comma-in-braces") << QByteArray("int a[] = {1, };") << int(Cxx11)
                                              << QStringList();
    QTest::newRow("trailing-comma-cxx98") << QByteArray("int a[] = {1, };") << 0 << QStringList();
    QTest::newRow("empty-braces") << QByteArray("int a[] = {};") << int(Cxx11) << QStringList();
    QTest::newRow("empty-call") << QByteArray("f();") << int(Cxx11) << QStringList();
    QTest::newRow("empty-for") << QByteArray("for (;;) ;") << int(Cxx11) << QStringList();
    QTest::newRow("empty-return") << QByteArray("return;") << int(Cxx11) << QStringList();
    QTest::newRow("rethrow") << QByteArray("throw;") << int(Cxx11) << QStringList();
    // The middle operand may be left out in this GNU extension, so it must not be reported as
    // missing.
    QTest::newRow("gnu-conditional") << QByteArray("x = a ?: b;") << int(Cxx11) << QStringList();
    // The parentheses hold the type itself. Taken for placement arguments, they would leave the
    // type missing.
    QTest::newRow("parenthesised-type-after-new")
        << QByteArray("p = new (int);") << int(Cxx11) << QStringList();
    // In a fold the ellipsis takes the place of an operand, so the operator before it is not
    // missing one.
    QTest::newRow("right-fold") << QByteArray("return (a + ...);") << int(Cxx17Set)
                                << QStringList();
    QTest::newRow("comma-fold") << QByteArray("(f(a), ...);") << int(Cxx17Set) << QStringList();
    QTest::newRow("binary-fold") << QByteArray("return (a + ... + 0);") << int(Cxx17Set)
                                 << QStringList();
    QTest::newRow("pointer-declaration") << QByteArray("T *p = nullptr;") << int(Cxx11)
                                         << QStringList();
    // A first look at `<` and `>` as comparisons would find operands missing; such an attempt must
    // leave no message behind.
    QTest::newRow("template-declaration")
        << QByteArray("std::vector<int> v = {};") << int(Cxx11) << QStringList();
    QTest::newRow("comparisons") << QByteArray("b = a < c && c > d;") << int(Cxx11)
                                 << QStringList();
    // A member template's «= delete» marks it deleted: no delete expression
    // without its operand.
    QTest::newRow("deleted-member-template")
        << QByteArray("struct Z { template<typename T> Z(T) = delete; };") << int(Cxx11)
        << QStringList();
    // Three forms whose operand is a type, an unparenthesised expression and a pack.
    QTest::newRow("sizeof-forms")
        << QByteArray("n = sizeof(int) + sizeof x + sizeof...(A);") << int(Cxx11) << QStringList();
}

// A missing operand is an error at the token where it should start, once, and
// the block goes on: the statement after it is read as before.
void tst_ParserStatements::missingOperands()
{
    QFETCH(QByteArray, statement);
    QFETCH(int, features);
    QFETCH(QStringList, messages);
    // Puts the statement first in a block, followed by a call that the last checks look for. The
    // offsets in the messages are therefore 2 larger than in the row's own text.
    Unit u("{ " + statement + " after(); }", features);
    QVERIFY(u.unit.parse(TranslationUnit::OneStatement));
    QStringList texts;
    // Keeps what follows the first colon and space, which removes the severity and the offset: `E
    // 15: expected ...` becomes `expected ...`.
    for (const QString &message : qAsConst(u.diagnostics.messages))
        texts << message.section(QLatin1String(": "), 1);
    // Comparing whole lists also shows that an error was not reported twice by the two readings of
    // a statement.
    QCOMPARE(texts, messages);
    // Each message at the token it names.
    for (const QString &message : qAsConst(u.diagnostics.messages)) {
        // The second word without its colon is the offset, and the text between the backquote and
        // the next apostrophe is the token. For `{ int broken = ;` the message starts with `E 15:`
        // and names `;`, and byte 15 of the text is that semicolon.
        const int column = message.section(QLatin1Char(' '), 1, 1).chopped(1).toInt();
        const int quote = message.indexOf(QLatin1Char('`'));
        const QString named = message.mid(quote + 1, message.indexOf(QLatin1Char('\''), quote) - quote - 1);
        // The wording with `after token` names the operator and not the token at the offset, so it
        // is not compared with the text there.
        if (message.contains(QLatin1String("before")))
            QCOMPARE(QString::fromLatin1(u.text.mid(column, named.size())), named);
    }
    CompoundStatementAST *block = u.unit.ast()->asStatement()->asCompoundStatement();
    QVERIFY(block && block->statement_list);
    // Goes to the end of the list, since the statement under test may have been split into several
    // by recovery; what counts is that the call is still the last.
    StatementListAST *last = block->statement_list;
    while (last->next)
        last = last->next;
    // The text has to include the `;`, so the call was read as a complete statement of the block.
    QCOMPARE(u.covered(last->value), QByteArray("after();"));
    QVERIFY2(u.rangeFaults().isEmpty(), u.rangeFaults().constData());
}

// Runs the slots under a QCoreApplication, without a GUI; the moc file is included below because
// the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_ParserStatements)

#include "tst_parserstatements.moc"

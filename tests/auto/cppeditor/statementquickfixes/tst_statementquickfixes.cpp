/*
 * Runs the editor's quick fixes for if, while and for statements on small C++ functions and
 * compares the resulting text. Each data row holds an original with "@" at the cursor, the
 * description of a fix and the expected text. The test function loads the row into one shared test
 * case and reads the offers; it then either checks that the description is absent, or performs the
 * fix, compares and undoes it. A second test types into the editor after a loop rewrite to check
 * the renaming of the new variable. The test case must be set up before the first load.
 */
#include <cppeditor/cppeditorwidget.h>

#include <testlib/quickfixtestcase.h>

#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using TestLib::QuickFixTestCase;
using TestLib::QuickFixTestFile;

namespace {

// These four texts are compared letter for letter with the offers. A row that expects no offer
// also passes when its text matches nothing the editor has, so only the rows that perform a fix
// show that a constant here is out of date.
const char moveOutOfCondition[] = "Move Declaration out of Condition";
const char splitIf[] = "Split if Statement";
const char addBraces[] = "Add Curly Braces";
const char optimizeFor[] = "Optimize for-Loop";

// Declarations the bodies below use, so that every name resolves.
const QByteArray prelude =
        "struct Foo { int x; };\n"
        "struct Vec { int size() const; };\n"
        "int f();\n"
        "Foo *next();\n"
        "void s();\n"
        "void t();\n"
        "void log(const char *, int);\n"
        "#define GUARD if (a) s()\n"
        "#define LOOP for (int i = 0; i < v.size(); i++)\n"
        "#define BOTH_AB a && b\n"
        "#define DECLARE_X int x = f()\n"
        "struct Guard { ~Guard(); operator bool() const; };\n"
        "Guard lock();\n"
        "struct Flag { int on; Foo foo; operator bool() const; };\n"
        "Flag flag();\n"
        "struct Held : Guard { operator bool() const; };\n"
        "Held held();\n"
        "template <class T> struct Shared { ~Shared(); explicit operator bool() const; };\n"
        "template <class T> struct Weak { Shared<T> lock() const; };\n"
        "int &counter();\n";

// The original and the expected body of a row both pass through here, so they differ in nothing
// but the statement under test. The body must end in a newline, because the closing brace follows
// it directly. The names a, b, c, n, v and buf in the rows are the parameters of g.
QByteArray inFunction(const QByteArray &body)
{
    return prelude + "void g(bool a, bool b, bool c, int n, Vec v, char *buf)\n{\n" + body + "}\n";
}

} // namespace

// The slots run in the order of declaration, with initTestCase before and cleanupTestCase after
// the rest. Qt Test pairs statementFix with statementFix_data by name, so the two have to be
// renamed together.
class tst_StatementQuickFixes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void statementFix_data();
    void statementFix();
    void optimizeForLoopRenamesNewName();

private:
    // One instance serves all rows and both tests: each of them calls load first and then works on
    // the text it loaded.
    QuickFixTestCase m_case;
};

// Qt Test runs no test function when this one fails, so a failed setup shows up once, with its
// message, and not once per row.
void tst_StatementQuickFixes::initTestCase()
{
    QString error;
    QVERIFY2(m_case.setUp(&error), qPrintable(error));
}

void tst_StatementQuickFixes::cleanupTestCase()
{
    m_case.tearDown();
}

// A row streams its values in the order of the columns: original, description, expected. Both the
// order and the types have to match the QFETCH calls in statementFix.
void tst_StatementQuickFixes::statementFix_data()
{
    QTest::addColumn<QByteArray>("original");
    // The rows stream the descriptions as char arrays, which Qt Test stores as QString; a column
    // of another type would fail at run time.
    QTest::addColumn<QString>("description");
    // Empty: the fix must not be offered.
    QTest::addColumn<QByteArray>("expected");

    // The basic case: the whole declaration becomes a statement of its own in front, and only the
    // declared name stays behind as the condition.
    QTest::newRow("if-declaration-cursor-on-name")
        << inFunction("    if (int @x = f()) {\n"
                      "        s();\n"
                      "    }\n")
        << moveOutOfCondition
        << inFunction("    int x = f();\n"
                      "    if (x) {\n"
                      "        s();\n"
                      "    }\n");
    // The "*" travels with the declarator and the condition keeps the bare name. A body without
    // braces stays without them.
    QTest::newRow("if-declaration-pointer")
        << inFunction("    if (Foo *fo@o = next())\n"
                      "        foo->x = 1;\n")
        << moveOutOfCondition
        << inFunction("    Foo *foo = next();\n"
                      "    if (foo)\n"
                      "        foo->x = 1;\n");
    // The declared name is what triggers the fix. With the cursor in "int" the same statement
    // offers nothing.
    QTest::newRow("if-declaration-cursor-on-type")
        << inFunction("    if (i@nt x = f()) {\n"
                      "        s();\n"
                      "    }\n")
        << moveOutOfCondition << QByteArray();
    // The condition is an expression, so there is no declaration to move.
    QTest::newRow("if-expression-condition")
        << inFunction("    if (@a)\n"
                      "        s();\n")
        << moveOutOfCondition << QByteArray();
    // The cursor is in the condition of the inner if, which declares nothing. The search must not
    // go on outwards and pick up x of the outer if.
    QTest::newRow("if-declaration-of-outer-if")
        << inFunction("    if (int x = f())\n"
                      "        if (@a)\n"
                      "            s();\n")
        << moveOutOfCondition << QByteArray();
    // An else without braces holds a single statement. A declaration put in front of this if would
    // take the place after else and cut the if off from it.
    QTest::newRow("if-declaration-of-else-if")
        << inFunction("    if (a)\n"
                      "        s();\n"
                      "    else if (int @x = f())\n"
                      "        t();\n")
        << moveOutOfCondition << QByteArray();
    // The same limit applies to a loop body without braces: the declaration would become the body,
    // and the if with its break would land behind the loop.
    QTest::newRow("if-declaration-as-loop-body")
        << inFunction("    for (;;)\n"
                      "        if (int @x = f())\n"
                      "            break;\n")
        << moveOutOfCondition << QByteArray();
    // Moved out, p would belong to the block of the switch, and its scope would reach past the
    // label of case 2.
    QTest::newRow("while-declaration-beside-case")
        << inFunction("    switch (n) {\n"
                      "    case 1:\n"
                      "        while (Foo *@p = next())\n"
                      "            p->x = 1;\n"
                      "    case 2:\n"
                      "        break;\n"
                      "    }\n")
        << moveOutOfCondition << QByteArray();

    // In the block the name must be new and must not stand for another
    // object after the statement: a redeclaration would not compile, and a
    // use of an outer one would read the moved one.
    QTest::newRow("if-declaration-declared-later")
        << inFunction("    if (int @x = f())\n"
                      "        s();\n"
                      "    int x = n;\n"
                      "    log(\"x\", x);\n")
        << moveOutOfCondition << QByteArray();
    // Here the earlier x is in the same block, so "int x = f();" in front of the if would declare
    // it twice.
    QTest::newRow("if-declaration-declared-before")
        << inFunction("    int x = n;\n"
                      "    if (int @x = f())\n"
                      "        s();\n"
                      "    log(\"x\", x);\n")
        << moveOutOfCondition << QByteArray();
    // This one would still compile, but with another meaning: the x moved into the inner block
    // would hide the outer one, and log would print the result of f() where it printed n before.
    QTest::newRow("if-declaration-outer-used-later")
        << inFunction("    int x = n;\n"
                      "    {\n"
                      "        if (int @x = f())\n"
                      "            s();\n"
                      "        log(\"x\", x);\n"
                      "    }\n")
        << moveOutOfCondition << QByteArray();
    // n is a parameter of g, and the outermost block of a function may not declare a parameter's
    // name again.
    QTest::newRow("if-declaration-named-as-parameter")
        << inFunction("    if (int @n = f())\n"
                      "        s();\n")
        << moveOutOfCondition << QByteArray();
    // The same rule holds for a name from the head of a for: the outermost block of the loop body
    // may not redeclare it.
    QTest::newRow("if-declaration-named-as-for-variable")
        << inFunction("    for (int x = 0; x < n; ++x) {\n"
                      "        if (int @x = f())\n"
                      "            s();\n"
                      "    }\n")
        << moveOutOfCondition << QByteArray();
    // For a while the moved part is "Foo *p;", which clashes with the later "Foo *p" just as an
    // initialized declaration would.
    QTest::newRow("while-declaration-declared-later")
        << inFunction("    while (Foo *@p = next())\n"
                      "        p->x = 1;\n"
                      "    Foo *p = next();\n"
                      "    p->x = 2;\n")
        << moveOutOfCondition << QByteArray();
    // The x behind "->" is looked up in Foo and not in the block, so it is no use of the moved
    // variable and does not prevent the fix. Comparing bare names would refuse this row.
    QTest::newRow("if-declaration-member-of-same-name-later")
        << inFunction("    if (Foo *@x = next())\n"
                      "        s();\n"
                      "    next()->x = 1;\n")
        << moveOutOfCondition
        << inFunction("    Foo *x = next();\n"
                      "    if (x)\n"
                      "        s();\n"
                      "    next()->x = 1;\n");

    // Moved in front, the object lives to the end of the block: a destructor
    // that does something would run later.
    QTest::newRow("if-declaration-with-destructor")
        << inFunction("    if (Guard @g = lock())\n"
                      "        s();\n")
        << moveOutOfCondition << QByteArray();
    // Held declares no destructor itself, but destroying it runs the one of its base Guard, so the
    // base classes have to be looked at too.
    QTest::newRow("if-declaration-with-base-destructor")
        << inFunction("    if (Held @h = held())\n"
                      "        s();\n")
        << moveOutOfCondition << QByteArray();
    // The type behind auto has to be worked out first: lock() of Weak<Foo> returns Shared<Foo>,
    // and that template declares a destructor.
    QTest::newRow("if-declaration-auto-shared-pointer")
        << inFunction("    Weak<Foo> weak;\n"
                      "    if (auto @locked = weak.lock())\n"
                      "        s();\n")
        << moveOutOfCondition << QByteArray();
    // Here auto stands for Foo *, and a pointer has no destructor to run later. The moved
    // declaration keeps the word auto.
    QTest::newRow("if-declaration-auto-pointer")
        << inFunction("    if (auto @p = next())\n"
                      "        p->x = 1;\n")
        << moveOutOfCondition
        << inFunction("    auto p = next();\n"
                      "    if (p)\n"
                      "        p->x = 1;\n");
    // Flag declares no destructor, and neither do its members, an int and a Foo. A longer life
    // changes nothing, so being a class is no reason to refuse.
    QTest::newRow("if-declaration-trivial-class")
        << inFunction("    if (Flag @fl = flag())\n"
                      "        s();\n")
        << moveOutOfCondition
        << inFunction("    Flag fl = flag();\n"
                      "    if (fl)\n"
                      "        s();\n");
    // The reference is bound to an int that exists outside the statement, so moving it extends no
    // object's life. The "&" stays with the declarator.
    QTest::newRow("if-declaration-object-reference")
        << inFunction("    if (int &@count = counter())\n"
                      "        s();\n")
        << moveOutOfCondition
        << inFunction("    int &count = counter();\n"
                      "    if (count)\n"
                      "        s();\n");
    // A loop's variable is assigned and tested against 0.
    QTest::newRow("while-declaration-of-class")
        << inFunction("    while (Flag @fl = flag())\n"
                      "        s();\n")
        << moveOutOfCondition << QByteArray();
    // The loop form assigns to x on each pass, which a const variable does not allow.
    QTest::newRow("while-declaration-const")
        << inFunction("    while (const int @x = f())\n"
                      "        s();\n")
        << moveOutOfCondition << QByteArray();
    // The initializer ran before each pass, so it has to stay in the head as an assignment; only
    // "Foo *p;" moves out. The inner parentheses are needed because "!=" binds tighter than "=":
    // without them p would be given the result of next() != 0.
    QTest::newRow("while-declaration")
        << inFunction("    while (Foo *@p = next()) {\n"
                      "        p->x = 1;\n"
                      "    }\n")
        << moveOutOfCondition
        << inFunction("    Foo *p;\n"
                      "    while ((p = next()) != 0) {\n"
                      "        p->x = 1;\n"
                      "    }\n");
    // Without an initializer there is nothing to assign in the head.
    QTest::newRow("while-declaration-without-initializer")
        << inFunction("    while (Foo *@p) {\n"
                      "        s();\n"
                      "    }\n")
        << moveOutOfCondition << QByteArray();

    // The second operand becomes a nested if. The outer if gets braces around it, and the body
    // moves one level further in.
    QTest::newRow("split-and")
        << inFunction("    if (a &@& b)\n"
                      "        s();\n")
        << splitIf
        << inFunction("    if (a) {\n"
                      "        if (b)\n"
                      "            s();\n"
                      "    }\n");
    // The else also runs when a is false. After a split it would belong to one of the two ifs
    // only, so with a false and the else on the inner if, t() would be skipped.
    QTest::newRow("split-and-with-else")
        << inFunction("    if (a &@& b)\n"
                      "        s();\n"
                      "    else\n"
                      "        t();\n")
        << splitIf << QByteArray();
    // For "||" the body is copied into both branches and the else goes to the last one. Since the
    // second test hangs on an else, s() still runs once when a and b are both true.
    QTest::newRow("split-or-with-else")
        << inFunction("    if (a |@| b)\n"
                      "        s();\n"
                      "    else\n"
                      "        t();\n")
        << splitIf
        << inFunction("    if (a)\n"
                      "        s();\n"
                      "    else if (b)\n"
                      "        s();\n"
                      "    else\n"
                      "        t();\n");
    // With a block as body, the else if follows on the line of the closing brace, and the block is
    // copied whole.
    QTest::newRow("split-or-block")
        << inFunction("    if (a @|| b) {\n"
                      "        s();\n"
                      "    }\n")
        << splitIf
        << inFunction("    if (a) {\n"
                      "        s();\n"
                      "    } else if (b) {\n"
                      "        s();\n"
                      "    }\n");
    // This parses as (a && b) || c, so the "&&" under the cursor is not the top of the condition.
    // Nesting at that point would lose the case where only c is true.
    QTest::newRow("split-and-inside-or")
        << inFunction("    if (a &@& b || c)\n"
                      "        s();\n")
        << splitIf << QByteArray();
    // The cursor has to be on the operator itself; an operand of it is not enough.
    QTest::newRow("split-cursor-off-operator")
        << inFunction("    if (@a && b)\n"
                      "        s();\n")
        << splitIf << QByteArray();
    // a && b && c groups as (a && b) && c. The second operator is the top one, so its left side "a
    // && b" goes into the outer if as a whole.
    QTest::newRow("split-chain-outer-operator")
        << inFunction("    if (a && b &@& c)\n"
                      "        s();\n")
        << splitIf
        << inFunction("    if (a && b) {\n"
                      "        if (c)\n"
                      "            s();\n"
                      "    }\n");

    QTest::newRow("braces-cursor-on-if")
        << inFunction("    i@f (a)\n"
                      "        s();\n")
        << addBraces
        << inFunction("    if (a) {\n"
                      "        s();\n"
                      "    }\n");
    // With the cursor in the body, the nearest enclosing if gets the braces. The outer one keeps
    // its body without braces even though the cursor is inside it too.
    QTest::newRow("braces-go-to-inner-if")
        << inFunction("    if (a)\n"
                      "        if (b)\n"
                      "            @s();\n")
        << addBraces
        << inFunction("    if (a)\n"
                      "        if (b) {\n"
                      "            s();\n"
                      "        }\n");
    // Built-in macros expand to text longer than their names.
    QTest::newRow("braces-body-with-file-and-line")
        << inFunction("    i@f (a)\n"
                      "        log(__FILE__, __LINE__);\n")
        << addBraces
        << inFunction("    if (a) {\n"
                      "        log(__FILE__, __LINE__);\n"
                      "    }\n");
    QTest::newRow("braces-already-a-block")
        << inFunction("    i@f (a) {\n"
                      "        s();\n"
                      "    }\n")
        << addBraces << QByteArray();

    // What a macro body makes has no text of its own to rewrite.
    QTest::newRow("braces-if-from-macro")
        << inFunction("    GU@ARD;\n") << addBraces << QByteArray();
    // LOOP supplies the whole head of the for, so neither "i++" nor "v.size()" stands in the file
    // at the cursor.
    QTest::newRow("for-from-macro")
        << inFunction("    LO@OP\n        s();\n") << optimizeFor << QByteArray();
    // Here the if is written out and only its "&&" comes from the macro. That is enough to refuse,
    // since the two operands cannot be cut apart in the text.
    QTest::newRow("split-operator-from-macro")
        << inFunction("    if (BO@TH_AB)\n        s();\n") << splitIf << QByteArray();
    // Likewise the if is real text, but the declaration to move exists only in the expansion of
    // DECLARE_X.
    QTest::newRow("if-declaration-from-macro")
        << inFunction("    if (DECLARE_@X) {\n    }\n") << moveOutOfCondition << QByteArray();

    // A function-like macro the code model does not see (defined in a
    // precompiled header) is parsed as a call: a ";" among its arguments
    // ends no statement.
    QTest::newRow("braces-body-unexpanded-macro-with-semicolon")
        << inFunction("    i@f (a)\n"
                      "        ASSERT(b, ;);\n")
        << addBraces << QByteArray();
    QTest::newRow("braces-body-unexpanded-macro-with-return")
        << inFunction("    i@f (a)\n"
                      "        ASSERT(b, return);\n")
        << addBraces << QByteArray();
    // Splitting "||" needs the full text of the body for its second copy, so an uncertain end of
    // the body rules this fix out as well.
    QTest::newRow("split-body-unexpanded-macro-with-semicolon")
        << inFunction("    if (a |@| b)\n"
                      "        ASSERT(c, ;);\n")
        << splitIf << QByteArray();
    // The loop's head is rewritten, its body stays as it is.
    QTest::newRow("for-body-unexpanded-macro-with-semicolon")
        << inFunction("    f@or (int i = 0; i < v.size(); i++)\n"
                      "        ASSERT(b, ;);\n")
        << optimizeFor
        << inFunction("    for (int i = 0, total = v.size(); i < total; ++i)\n"
                      "        ASSERT(b, ;);\n");

    // Reading the plain name n on each pass costs nothing worth a variable, so only "i++" changes.
    QTest::newRow("for-postcrement-only")
        << inFunction("    f@or (int i = 0; i < n; i++)\n"
                      "        s();\n")
        << optimizeFor
        << inFunction("    for (int i = 0; i < n; ++i)\n"
                      "        s();\n");
    // With a prefix increment and a literal bound neither half of the fix has work to do, so there
    // must be no offer.
    QTest::newRow("for-prefix-literal-bound")
        << inFunction("    f@or (int i = 0; i < 10; ++i)\n"
                      "        s();\n")
        << optimizeFor << QByteArray();
    // A sign in front of a name does not make the bound worth hoisting either.
    QTest::newRow("for-prefix-unary-bound")
        << inFunction("    f@or (int i = 0; i < -n; ++i)\n"
                      "        s();\n")
        << optimizeFor << QByteArray();
    // The same loop is rewritten when the cursor is on the for; from inside the body it is not
    // offered.
    QTest::newRow("for-cursor-in-body")
        << inFunction("    for (int i = 0; i < v.size(); i++)\n"
                      "        @s();\n")
        << optimizeFor << QByteArray();
    // Both halves at once: v.size() moves into the declaration of i as a second variable, the
    // condition compares with that variable, and the increment becomes prefix.
    QTest::newRow("for-hoist-bound")
        << inFunction("    f@or (int i = 0; i < v.size(); i++)\n"
                      "        s();\n")
        << optimizeFor
        << inFunction("    for (int i = 0, total = v.size(); i < total; ++i)\n"
                      "        s();\n");
    // With no declaration in the head to join, the hoisted variable gets one of its own and needs
    // a written type, here int.
    QTest::newRow("for-hoist-empty-initializer")
        << inFunction("    int i = 0;\n"
                      "    f@or (; i < v.size(); ++i)\n"
                      "        s();\n")
        << optimizeFor
        << inFunction("    int i = 0;\n"
                      "    for (int total = v.size(); i < total; ++i)\n"
                      "        s();\n");
    // total is taken by the head itself, so an X is appended to the new name.
    QTest::newRow("for-hoist-totalX")
        << inFunction("    f@or (int total = 0, i = 0; i < v.size(); ++i)\n"
                      "        s();\n")
        << optimizeFor
        << inFunction("    for (int total = 0, i = 0, totalX = v.size(); i < totalX; ++i)\n"
                      "        s();\n");
    // A hoisted total would hide the outer one: "total += i" would then change the bound of the
    // loop while it runs.
    QTest::newRow("for-hoist-outer-total-used-in-loop")
        << inFunction("    int total = 0;\n"
                      "    f@or (int i = 0; i < v.size(); ++i)\n"
                      "        total += i;\n")
        << optimizeFor
        << inFunction("    int total = 0;\n"
                      "    for (int i = 0, totalX = v.size(); i < totalX; ++i)\n"
                      "        total += i;\n");
    // The loop does not touch the outer total here, and still its name is avoided.
    QTest::newRow("for-hoist-outer-total-in-scope")
        << inFunction("    int total = 0;\n"
                      "    f@or (int i = 0; i < v.size(); ++i)\n"
                      "        s();\n"
                      "    total = 1;\n")
        << optimizeFor
        << inFunction("    int total = 0;\n"
                      "    for (int i = 0, totalX = v.size(); i < totalX; ++i)\n"
                      "        s();\n"
                      "    total = 1;\n");
    // The outermost block of the body may not redeclare a name from the head, so a declaration
    // further down in the loop counts as taken too.
    QTest::newRow("for-hoist-total-declared-in-body")
        << inFunction("    f@or (int i = 0; i < v.size(); ++i) {\n"
                      "        int total = i;\n"
                      "    }\n")
        << optimizeFor
        << inFunction("    for (int i = 0, totalX = v.size(); i < totalX; ++i) {\n"
                      "        int total = i;\n"
                      "    }\n");
    // The head declares char pointers. In "char *p = buf, total = buf + n" the new variable would
    // be a plain char, so the bound stays and only the increment changes.
    QTest::newRow("for-pointer-counter-keeps-bound")
        << inFunction("    f@or (char *p = buf; p < buf + n; p++)\n"
                      "        s();\n")
        << optimizeFor
        << inFunction("    for (char *p = buf; p < buf + n; ++p)\n"
                      "        s();\n");
}

// Runs once per row. The three values fetched here decide between two paths: the fix must be
// absent, or it must be offered once, give the expected text and be undone in one step.
void tst_StatementQuickFixes::statementFix()
{
    QFETCH(QByteArray, original);
    QFETCH(QString, description);
    QFETCH(QByteArray, expected);

    QString error;
    QVERIFY2(m_case.load({QuickFixTestFile{QStringLiteral("file.cpp"), original, expected}},
                         &error),
             qPrintable(error));

    const QStringList offers = m_case.offers();
    if (expected.isEmpty()) {
        // On failure the message lists what was offered, which shows which fix came up in the
        // wrong place.
        QVERIFY2(!offers.contains(description), qPrintable(offers.join(QLatin1String(", "))));
        return;
    }
    // Counting, and not just looking the text up, also catches a fix that is offered twice for the
    // same cursor.
    QCOMPARE(offers.count(description), 1);
    QVERIFY2(m_case.perform(description, &error), qPrintable(error));
    QString diff;
    QVERIFY2(m_case.matchesExpected(&diff), qPrintable(diff));

    // One undo step takes the whole rewrite back.
    QTextDocument *document = m_case.editorWidget()->document();
    document->undo();
    // In these rows "@" is nothing but the cursor marker, so taking each one out gives the text as
    // it was before the fix.
    QCOMPARE(document->toPlainText(), QString::fromUtf8(original).remove(QLatin1Char('@')));
}

// The hoisted variable is selected and renamed in place: typing replaces
// both of its uses.
void tst_StatementQuickFixes::optimizeForLoopRenamesNewName()
{
    const QByteArray original = inFunction("    f@or (int i = 0; i < v.size(); ++i)\n"
                                           "        s();\n");
    const QByteArray expected = inFunction("    for (int i = 0, total = v.size(); i < total; ++i)\n"
                                           "        s();\n");
    QString error;
    QVERIFY2(m_case.load({QuickFixTestFile{QStringLiteral("file.cpp"), original, expected}},
                         &error),
             qPrintable(error));
    QVERIFY2(m_case.perform(optimizeFor, &error), qPrintable(error));

    const QTextCursor cursor = m_case.editorWidget()->textCursor();
    QCOMPARE(cursor.selectedText(), QStringLiteral("total"));
    // The search counts bytes and the selection counts characters. They agree because the text is
    // plain ASCII, and the first "total" is the new variable because the prelude does not contain
    // the word.
    QCOMPARE(cursor.selectionStart(), int(expected.indexOf("total")));

    // The keys go to the widget while "total" is still selected, so the first letter replaces it
    // and the others continue the new name.
    QTest::keyClicks(m_case.editorWidget(), QStringLiteral("end"));
    QCOMPARE(m_case.editorWidget()->document()->toPlainText(),
             QString::fromUtf8(inFunction("    for (int i = 0, end = v.size(); i < end; ++i)\n"
                                          "        s();\n")));
}

// Supplies main with an application object, which the editor widgets need. The moc output is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(tst_StatementQuickFixes)

#include "tst_statementquickfixes.moc"

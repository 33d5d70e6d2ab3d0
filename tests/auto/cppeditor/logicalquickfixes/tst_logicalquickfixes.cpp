/*
 * Checks which rewrites are offered on comparison and logical operators and what they do to the
 * text. A row gives an expression with "@" at the cursor, the offers expected in order, the one to
 * perform and the resulting expression. The expression is wrapped in a fixed source and loaded,
 * the offers are filtered down to this family and compared, then the chosen one is performed,
 * compared and undone. Rows with nothing to perform end after the offers.
 */
#include <testlib/quickfixtestcase.h>

#include <QtTest>

using TestLib::QuickFixTestFile;

namespace {

// Every row is an expression returned from one function, so that no other
// family's fix (statements, declarations) applies at the cursor. The macros
// serve the rows on code that comes from an expansion.
QByteArray inFunction(const QByteArray &expression)
{
    // Source and expected text get the same surroundings, so they differ only in the expression.
    // The types differ in the operators they have: Entry has only <, Key only ==, Both has <, >
    // and >= but no <=, and Box has < and > alone. Adding an operator to one of them changes the
    // offers that the class rows expect.
    return "#define NOT !\n"
           "#define SAME(e) e\n"
           "#define BOTH(e) (e) && (e)\n"
           "#define SHOWN(e) (e) && #e[0]\n"
           "#define TIMES2(e) e * 2\n"
           "#define CHECKED(e) check(e)\n"
           "bool check(bool b) { return b; }\n"
           "template <bool B> struct X { static const bool value = B; };\n"
           "namespace ns {\n"
           "struct Entry { bool operator<(const Entry &other) const; };\n"
           "struct Key { friend bool operator==(const Key &, const Key &); };\n"
           "struct Both\n"
           "{\n"
           "    bool operator<(const Both &) const;\n"
           "    bool operator>(const Both &) const;\n"
           "};\n"
           "bool operator>=(const Both &, const Both &);\n"
           "template <class T> struct Box {};\n"
           "template <class T> bool operator<(const Box<T> &, const Box<T> &);\n"
           "template <class T> bool operator>(const Box<T> &, const Box<T> &);\n"
           "enum Color { Red, Green };\n"
           "} // namespace ns\n"
           "bool f(bool a, bool b, bool c, bool x, int i, int j, int k,\n"
           "       ns::Entry e, ns::Entry d, ns::Key m, ns::Key n, ns::Both p, ns::Both q,\n"
           "       ns::Box<int> u, ns::Box<int> v, ns::Color r, double *s, double *t)\n"
           "{\n"
           "    return " + expression + ";\n"
           "}\n";
}

bool isLogicalOffer(const QString &text)
{
    // The prefix covers both "Rewrite Using ..." and "Rewrite Condition Using ...". Other offers
    // at the cursor are ignored and do not fail a row.
    return text == QLatin1String("Swap Operands") || text.startsWith(QLatin1String("Rewrite "));
}

} // namespace

// One test case object serves all rows, so every row has to load its own source before it asks for
// offers.
class tst_LogicalQuickFixes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void offersAndResult_data();
    void offersAndResult();

private:
    QStringList logicalOffers();

    TestLib::QuickFixTestCase m_case;
};

void tst_LogicalQuickFixes::initTestCase()
{
    QString error;
    QVERIFY2(m_case.setUp(&error), qPrintable(error));
}

void tst_LogicalQuickFixes::cleanupTestCase()
{
    m_case.tearDown();
}

// Keeps the order and any duplicates of the offers, because the comparison with the expected list
// is sensitive to both.
QStringList tst_LogicalQuickFixes::logicalOffers()
{
    QStringList result;
    for (const QString &text : m_case.offers()) {
        if (isLogicalOffer(text))
            result << text;
    }
    return result;
}

void tst_LogicalQuickFixes::offersAndResult_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("offers");
    QTest::addColumn<QString>("perform");
    QTest::addColumn<QByteArray>("expected");

    // The mirrored operator comes first and the inverse second; the other lists follow the same
    // order.
    const QStringList less{"Rewrite Using >", "Rewrite Using >="};
    const QStringList swapOnly{"Swap Operands"};
    const QStringList equal{"Swap Operands", "Rewrite Using !="};
    const QStringList deMorgan{"Swap Operands", "Rewrite Condition Using ||"};

    // Mirroring exchanges the operands along with the operator, so no negation is needed.
    QTest::newRow("less-flips-to-greater")
            << QByteArray("i @< j") << less << "Rewrite Using >" << QByteArray("j > i");
    // The inverse keeps the operands in place and negates the whole. With i = 2 and j = 3, i < j
    // is true, i >= j is false and its negation is true again.
    QTest::newRow("less-inverts-to-greater-equal")
            << QByteArray("i @< j") << less << "Rewrite Using >=" << QByteArray("!(i >= j)");
    QTest::newRow("greater-equal-flips")
            << QByteArray("i @>= j") << QStringList{"Rewrite Using <=", "Rewrite Using <"}
            << "Rewrite Using <=" << QByteArray("j <= i");
    // The operator is its own mirror, so the offer is called a swap. There is no inverse without
    // negated operands.
    QTest::newRow("and-only-swaps")
            << QByteArray("a @&& b") << swapOnly << "Swap Operands" << QByteArray("b && a");
    // The left operand of || is all of "a && b". It moves as a unit and needs no parentheses,
    // since && binds tighter.
    QTest::newRow("or-swaps-whole-operands")
            << QByteArray("a && b @|| c") << swapOnly << "Swap Operands"
            << QByteArray("c || a && b");
    QTest::newRow("plus-offers-nothing") << QByteArray("i @+ j") << QStringList() << QString()
                                         << QByteArray();

    // The operator token's ends count as on it; one character further does not.
    QTest::newRow("cursor-just-after-operator")
            << QByteArray("i <@ j") << less << "Rewrite Using >" << QByteArray("j > i");
    QTest::newRow("cursor-just-before-operator")
            << QByteArray("i @<= j") << QStringList{"Rewrite Using >=", "Rewrite Using >"}
            << "Rewrite Using >" << QByteArray("!(i > j)");
    // One blank separates the cursor from the operator, which is enough for no offer.
    QTest::newRow("cursor-on-left-operand")
            << QByteArray("i@ < j") << QStringList() << QString() << QByteArray();
    QTest::newRow("cursor-on-right-operand")
            << QByteArray("i < @j") << QStringList() << QString() << QByteArray();
    QTest::newRow("cursor-off-any-operator")
            << QByteArray("@i < j") << QStringList() << QString() << QByteArray();

    // The inverse keeps the meaning through the negation around it.
    QTest::newRow("equal-gets-negation")
            << QByteArray("i @== j") << equal << "Rewrite Using !=" << QByteArray("!(i != j)");
    // Parentheses already around the comparison are reused: the result is "!(i != j)" and not
    // "!((i != j))".
    QTest::newRow("parenthesised-gets-leading-negation")
            << QByteArray("(i @== j)") << equal << "Rewrite Using !=" << QByteArray("!(i != j)");
    // A negation already in front cancels the new one, so it is taken away; its parentheses stay.
    QTest::newRow("negation-is-removed")
            << QByteArray("!(i @== j)") << equal << "Rewrite Using !=" << QByteArray("(i != j)");
    QTest::newRow("not-equal-inverts")
            << QByteArray("i @!= j") << QStringList{"Swap Operands", "Rewrite Using =="}
            << "Rewrite Using ==" << QByteArray("!(i == j)");

    // Both negations are merged into one in front. With a false and b true, "!a && !b" is false,
    // and so is "!(a || b)".
    QTest::newRow("de-morgan")
            << QByteArray("!a @&& !b") << deMorgan << "Rewrite Condition Using ||"
            << QByteArray("!(a || b)");
    QTest::newRow("de-morgan-needs-both-negations")
            << QByteArray("!a @&& b") << swapOnly << QString() << QByteArray();
    // A unary minus is not a negation in this sense, so only the swap remains.
    QTest::newRow("de-morgan-needs-not")
            << QByteArray("-a @&& !b") << swapOnly << QString() << QByteArray();
    QTest::newRow("de-morgan-needs-and")
            << QByteArray("!a @|| !b") << swapOnly << QString() << QByteArray();
    // The rewrite brings its own parentheses and leaves the existing ones, which is why the result
    // has two pairs.
    QTest::newRow("de-morgan-inner-operator")
            << QByteArray("x && (!a @&& !b)") << deMorgan << "Rewrite Condition Using ||"
            << QByteArray("x && (!(a || b))");
    // For the outer operator the operands are x and a parenthesised group, neither of which starts
    // with a negation.
    QTest::newRow("de-morgan-not-on-outer-operator")
            << QByteArray("x @&& (!a && !b)") << swapOnly << "Swap Operands"
            << QByteArray("(!a && !b) && x");

    // Comparisons do not associate: the moved left operand keeps its grouping.
    QTest::newRow("equality-chain-keeps-grouping")
            << QByteArray("a == b @== c") << equal << "Swap Operands"
            << QByteArray("c == (a == b)");
    // Without parentheses "k > i < j" would be read as (k > i) < j. With i = 0, j = 1 and k = 2
    // the original is 1 < 2, true, while the ungrouped text gives 1 < 1, false.
    QTest::newRow("relational-chain-keeps-grouping")
            << QByteArray("i < j @< k") << less << "Rewrite Using >"
            << QByteArray("k > (i < j)");
    // A '>' written straight into a template argument would end its list.
    QTest::newRow("template-argument-gets-parentheses")
            << QByteArray("X<1 @< 2>::value") << less << "Rewrite Using >"
            << QByteArray("X<(2 > 1)>::value");
    // Only the rewritten comparison is put in parentheses, not the whole template argument.
    QTest::newRow("template-argument-operand-gets-parentheses")
            << QByteArray("X<!a && 1 @<= 2>::value")
            << QStringList{"Rewrite Using >=", "Rewrite Using >"} << "Rewrite Using >="
            << QByteArray("X<!a && (2 >= 1)>::value");
    // Relational operators bind tighter than ==, so "c == i < j" still compares c with the result
    // of i < j.
    QTest::newRow("lower-precedence-left-needs-nothing")
            << QByteArray("i < j @== c") << equal << "Swap Operands"
            << QByteArray("c == i < j");

    // A negation that a macro body supplies has no text of its own to edit;
    // code passed as a macro argument is written in the file.
    QTest::newRow("macro-negation-offers-nothing")
            << QByteArray("NOT a @&& !b") << QStringList() << QString() << QByteArray();
    // The comparison itself is written in the file and can be swapped. Inverting it would mean
    // removing the "!" that NOT supplies, so that offer is missing.
    QTest::newRow("macro-negation-is-not-removed")
            << QByteArray("NOT(i @== j)") << swapOnly << "Swap Operands"
            << QByteArray("NOT(j == i)");
    // An argument the body puts in once reads as written: editing it keeps
    // the meaning.
    QTest::newRow("macro-argument-is-edited")
            << QByteArray("SAME(i @< j)") << less << "Rewrite Using >=" << QByteArray("SAME(!(i >= j))");
    // Each level puts its argument in once, so the comparison still exists in a single place.
    QTest::newRow("nested-macro-argument-is-edited")
            << QByteArray("SAME(SAME(i @< j))") << less << "Rewrite Using >"
            << QByteArray("SAME(SAME(j > i))");
    QTest::newRow("de-morgan-in-macro-argument")
            << QByteArray("SAME(!a @&& !b)") << deMorgan << "Rewrite Condition Using ||"
            << QByteArray("SAME(!(a || b))");
    // An argument copied, stringized, joined to the body's operators or
    // handed to a call would change elsewhere than at the cursor; a rewrite
    // reaching out of the argument edits around the macro's use.
    QTest::newRow("argument-used-twice-offers-nothing")
            << QByteArray("BOTH(i @< j)") << QStringList() << QString() << QByteArray();
    // The body turns the argument into a string and takes its first character. Swapping the
    // operands would change that character from "i" to "j".
    QTest::newRow("stringized-argument-offers-nothing")
            << QByteArray("SHOWN(i @== j)") << QStringList() << QString() << QByteArray();
    // The expansion is "i < j * 2", so the right operand ends in the macro body. Rewriting the
    // text to "j > i" would expand to "j > i * 2": with i = 3 and j = 2 the first is true and the
    // second false.
    QTest::newRow("operand-from-body-offers-nothing")
            << QByteArray("TIMES2(i @< j)") << QStringList() << QString() << QByteArray();
    QTest::newRow("argument-of-a-call-offers-nothing")
            << QByteArray("CHECKED(i @< j)") << QStringList() << QString() << QByteArray();
    // The left operand comes from the argument while the operator and the right operand are
    // outside it.
    QTest::newRow("operand-half-in-argument-offers-nothing")
            << QByteArray("SAME(i) @< j") << QStringList() << QString() << QByteArray();
    QTest::newRow("negations-half-in-argument-offer-nothing")
            << QByteArray("SAME(!a) @&& !b") << QStringList() << QString() << QByteArray();
    // A class gets only the operators it has: a rewrite to one it lacks
    // would not compile.
    QTest::newRow("class-with-less-only-offers-nothing")
            << QByteArray("d @< e") << QStringList() << QString() << QByteArray();
    QTest::newRow("class-with-both-flips")
            << QByteArray("q @< p") << QStringList{"Rewrite Using >", "Rewrite Using >="}
            << "Rewrite Using >" << QByteArray("p > q");
    // The mirror > is a member and the inverse >= a free function; either kind of declaration
    // makes the offer appear.
    QTest::newRow("class-with-free-operator-inverts")
            << QByteArray("q @< p") << QStringList{"Rewrite Using >", "Rewrite Using >="}
            << "Rewrite Using >=" << QByteArray("!(q >= p)");
    // Key has no !=, so the inverse is missing. The swap needs only the friend == that is there.
    QTest::newRow("friend-equality-swaps")
            << QByteArray("m @== n") << swapOnly << "Swap Operands" << QByteArray("n == m");
    // Box has > but no >=, so the mirror is offered and the inverse is not.
    QTest::newRow("template-operators-flip")
            << QByteArray("u @< v") << QStringList{"Rewrite Using >"} << "Rewrite Using >"
            << QByteArray("v > u");
    // The enumeration needs no operator declared for it. The cursor is on the first comparison
    // only, so the one between the pointers stays as written.
    QTest::newRow("enumeration-and-pointers-are-built-in")
            << QByteArray("r @< ns::Green && s < t") << less << "Rewrite Using >"
            << QByteArray("ns::Green > r && s < t");
    QTest::newRow("missing-operand-offers-nothing")
            << QByteArray("i @<") << QStringList() << QString() << QByteArray();
}

void tst_LogicalQuickFixes::offersAndResult()
{
    QFETCH(QByteArray, source);
    QFETCH(QStringList, offers);
    QFETCH(QString, perform);
    QFETCH(QByteArray, expected);

    const QByteArray original = inFunction(source);
    QString error;
    // A row without a result passes an empty text. Wrapping the empty expression would produce a
    // source that looks like a real expectation.
    QVERIFY2(m_case.load({{"main.cpp", original,
                           expected.isEmpty() ? QByteArray() : inFunction(expected)}}, &error),
             qPrintable(error));
    // Compared before anything is performed, because a rewrite changes the text the offers depend
    // on.
    QCOMPARE(logicalOffers(), offers);
    // Covers rows without offers as well as rows that check only which offers appear, such as the
    // failed De Morgan cases.
    if (perform.isEmpty())
        return;

    QVERIFY2(m_case.perform(perform, &error), qPrintable(error));
    QVERIFY2(m_case.matchesExpected(&error), qPrintable(error));

    // One undo step takes back the whole rewrite.
    QTextDocument *document = m_case.editorWidget()->document();
    document->undo();
    // The marker is part of the row's source but not of the loaded document. It occurs nowhere
    // else in the wrapper, so removing every "@" restores just the loaded text.
    QCOMPARE(document->toPlainText(), QString::fromUtf8(original).remove(QLatin1Char('@')));
}

QTEST_MAIN(tst_LogicalQuickFixes)
#include "tst_logicalquickfixes.moc"

/*
 * Checks how names of different kinds are ordered, which identifier they report, how casts and
 * visitors treat them and how decltype operands are stored. The order table holds string keys,
 * which NameSet::byKey() turns into names made by the set's own Control. Rows are compared in both
 * directions, so a pair can be ordered either way or be equivalent. The remaining slots fetch
 * names by the same keys or ask the control for them directly.
 */
#include <cplusplus/control.h>
#include <cplusplus/literals.h>
#include <cplusplus/names.h>
#include <cplusplus/namevisitor.h>
#include <cplusplus/types.h>

#include <QtTest>

#include <algorithm>

using namespace CPlusPlus;

namespace {

class CountingVisitor : public NameVisitor
{
public:
    // Returning true lets the visit go on to the visit() overload for the kind of name.
    bool preVisit(const Name *) override { ++pre; return true; }
    void postVisit(const Name *) override { ++post; }
    void visit(const QualifiedNameId *) override { ++qualified; }
    int pre = 0;
    int post = 0;
    int qualified = 0;
};

} // namespace

class tst_Names : public QObject
{
    Q_OBJECT

private slots:
    void orderings_data();
    void orderings();
    void identifiers();
    void castsAndVisits();
    void decltypeNamesKeepTheirText();
};

namespace {

// The names the tables below refer to, all in one control.
struct NameSet
{
    // Must stay the first member: the initializers below call it, and members are initialized in
    // the order of their declaration.
    Control control;
    const Identifier *x = control.identifier("x");
    const Identifier *y = control.identifier("y");
    // Arguments order by type address: low before high.
    FullySpecifiedType lowType{std::min(control.integerType(IntegerType::Int),
                                        control.integerType(IntegerType::Long))};
    // Taking the minimum and the maximum of the same two pointers fixes the order of the
    // arguments, whatever addresses the control gave the types.
    FullySpecifiedType highType{std::max(control.integerType(IntegerType::Int),
                                         control.integerType(IntegerType::Long))};

    // An unknown key gives null, just as the key "null" does, so a new table key needs a branch
    // here.
    const Name *byKey(const QString &key)
    {
        if (key == "null")
            return nullptr;
        if (key == "x")
            return x;
        if (key == "y")
            return y;
        if (key == "x<low>")
            return control.templateNameId(x, false, &lowType, 1);
        if (key == "x<high>")
            return control.templateNameId(x, false, &highType, 1);
        if (key == "x<low, high>") {
            const FullySpecifiedType both[] = {lowType, highType};
            return control.templateNameId(x, false, both, 2);
        }
        // The flag is the one difference from "x<low>", so comparing the two tests the flag alone.
        if (key == "spec x<low>")
            return control.templateNameId(x, true, &lowType, 1);
        if (key == "y::x")
            return control.qualifiedNameId(y, x);
        if (key == "~x")
            return control.destructorNameId(x);
        if (key == "operator+")
            return control.operatorNameId(OperatorNameId::PlusOp);
        if (key == "operator==")
            return control.operatorNameId(OperatorNameId::EqualEqualOp);
        // lowType can be int or long, depending on the addresses; the tests that use this key do
        // not depend on which.
        if (key == "operator int")
            return control.conversionNameId(lowType);
        if (key == "anonymous")
            return control.anonymousNameId(3);
        return nullptr;
    }
};

void addOrderColumns()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("aBeforeB");
    QTest::addColumn<bool>("bBeforeA");
    // Name::Compare, or TemplateNameId::Compare for template-ids.
    QTest::addColumn<bool>("templateOrder");
}

} // namespace

void tst_Names::orderings_data()
{
    addOrderColumns();
    // False in both directions means equivalent. In the general order x, x<low>, y::x and ~x are
    // equivalent because they share the identifier x, and names without an identifier, such as
    // operator+, come before x. The template order also looks at the specialization flag, which
    // sorts first when set, and at the arguments, where a shorter list comes before a longer one
    // that starts with it.
    const struct { const char *a; const char *b; bool aBeforeB; bool bBeforeA; bool templateOrder; } rows[] = {
        {"null", "x", true, false, false},
        {"null", "null", false, false, false},
        {"x", "y", true, false, false},
        {"x", "x<low>", false, false, false},
        {"x", "y::x", false, false, false},
        {"x", "~x", false, false, false},
        {"operator+", "operator==", false, false, false},
        {"operator+", "x", true, false, false},
        {"operator int", "anonymous", false, false, false},
        {"x<low>", "x<high>", false, false, false},
        {"x<low>", "x<low>", false, false, true},
        {"spec x<low>", "x<low>", true, false, true},
        {"x<low>", "x<high>", true, false, true},
        {"x<low>", "x<low, high>", true, false, true},
    };
    for (const auto &row : rows) {
        // The pair x<low> and x<high> occurs once in each order, and the suffix keeps the two row
        // names apart.
        QTest::newRow(qPrintable(QStringLiteral("%1 | %2%3").arg(row.a, row.b,
                                 row.templateOrder ? " (template order)" : "")))
            << QString::fromLatin1(row.a) << QString::fromLatin1(row.b) << row.aBeforeB
            << row.bBeforeA << row.templateOrder;
    }
}

void tst_Names::orderings()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, aBeforeB);
    QFETCH(bool, bBeforeA);
    QFETCH(bool, templateOrder);

    NameSet names;
    const Name *na = names.byKey(a);
    const Name *nb = names.byKey(b);
    // Rows with this flag need a template-id on both sides, because the results of the casts go to
    // the comparison unchecked.
    if (templateOrder) {
        const TemplateNameId::Compare less;
        QCOMPARE(less(na->asTemplateNameId(), nb->asTemplateNameId()), aBeforeB);
        QCOMPARE(less(nb->asTemplateNameId(), na->asTemplateNameId()), bBeforeA);
    } else {
        const Name::Compare less;
        QCOMPARE(less(na, nb), aBeforeB);
        QCOMPARE(less(nb, na), bBeforeA);
    }
}

void tst_Names::identifiers()
{
    NameSet names;
    // A null base stands for the global scope, as in ::x.
    const QualifiedNameId *global = names.control.qualifiedNameId(nullptr, names.x);
    QVERIFY(!global->base());
    QCOMPARE(global->identifier(), names.x);

    const SelectorNameId *empty = names.control.selectorNameId(nullptr, 0, false);
    QCOMPARE(empty->nameCount(), 0);
    QVERIFY(!empty->identifier());

    const Name *parts[] = {names.y, names.x};
    const SelectorNameId *selector = names.control.selectorNameId(parts, 2, true);
    // A selector reports the identifier of its first part, whereas the qualified name above
    // reports that of its last.
    QCOMPARE(selector->identifier(), names.y);
    QCOMPARE(selector->nameAt(1), names.x);
    QVERIFY(selector->hasArguments());

    QCOMPARE(names.byKey("~x")->identifier(), names.x);
    QCOMPARE(names.byKey("x<low>")->identifier(), names.x);
    QVERIFY(!names.byKey("operator+")->identifier());
    QVERIFY(!names.byKey("operator int")->identifier());
    QVERIFY(!names.byKey("anonymous")->identifier());
    QCOMPARE(names.byKey("anonymous")->asAnonymousNameId()->classTokenIndex(), 3u);
}

void tst_Names::castsAndVisits()
{
    NameSet names;
    const Name *qualified = names.byKey("y::x");
    QVERIFY(qualified->isQualifiedNameId());
    // isNameId() holds for a plain identifier, not for names in general.
    QVERIFY(!qualified->isNameId());
    QVERIFY(names.x->isNameId());
    QVERIFY(names.byKey("~x")->isDestructorNameId());
    QVERIFY(names.byKey("operator+")->isOperatorNameId());
    QVERIFY(names.byKey("operator int")->isConversionNameId());
    QVERIFY(names.byKey("x<low>")->isTemplateNameId());

    CountingVisitor visitor;
    visitor.accept(nullptr);
    QCOMPARE(visitor.pre + visitor.post, 0);
    visitor.accept(qualified);
    // One call for y::x shows that the visitor does not go on into the base and the name by
    // itself.
    QCOMPARE(visitor.pre, 1);
    QCOMPARE(visitor.post, 1);
    QCOMPARE(visitor.qualified, 1);
}

// The text of a decltype's operand is interned once per control; another
// control takes a copy, and the two names match.
void tst_Names::decltypeNamesKeepTheirText()
{
    NameSet names;
    Control &control = names.control;
    const DecltypeNameId *name = control.decltypeNameId(control.stringLiteral("a.b", 3));
    // Equal text gives the same name object, so comparing pointers is enough within one control.
    QCOMPARE(name, control.decltypeNameId(control.stringLiteral("a.b", 3)));
    QVERIFY(name->isDecltypeNameId());
    QVERIFY(!name->identifier());

    Control other;
    const DecltypeNameId *copy = other.decltypeNameId(name->expression());
    QVERIFY(copy->expression() != name->expression());
    QCOMPARE(QByteArray(copy->expression()->chars()), QByteArray("a.b"));
    QVERIFY(copy->match(name));
    // The operand "a" is a prefix of "a.b", so a comparison that stopped at the shorter length
    // would match here.
    QVERIFY(!copy->match(other.decltypeNameId(other.stringLiteral("a", 1))));
}

QTEST_GUILESS_MAIN(tst_Names)

#include "tst_names.moc"

/*
 * Checks structural comparison of C++ names and types, with the default matcher, with a matcher
 * passed in by the caller, and with one that copes with cyclic types. The main test turns pairs of
 * short text keys into objects through make, one operand per Control, and compares them in both
 * directions. Smaller tests cover null operands, the use of a caller's matcher for nested parts,
 * and a class whose name contains the class itself.
 */
#include <cplusplus/control.h>
#include <cplusplus/literals.h>
#include <cplusplus/matcher.h>
#include <cplusplus/names.h>
#include <cplusplus/safematcher.h>
#include <cplusplus/symbols.h>

#include <QtTest>

using namespace CPlusPlus;

namespace {

// A name or a type described by a short key, made in the given control.
struct Made
{
    // make sets one of these two for a key it knows; both stay null for an unknown key, which
    // acrossControls reports as a failure before comparing.
    const Name *name = nullptr;
    const Type *type = nullptr;
};

// The key is compared with fixed strings, so a new row in the table needs a branch here with
// exactly the same spelling, blanks included. All parts of the result come from the control passed
// in.
Made make(Control &control, const QString &key)
{
    const FullySpecifiedType intType(control.integerType(IntegerType::Int));
    const FullySpecifiedType longType(control.integerType(IntegerType::Long));
    // A copy, so that setting const leaves intType alone. The flag belongs to the
    // FullySpecifiedType wrapper and not to the integer type it refers to.
    FullySpecifiedType constInt = intType;
    constInt.setConst(true);
    const Identifier *vector = control.identifier("vector");
    auto qualified = [&](const char *base, const char *name) {
        return control.qualifiedNameId(control.identifier(base), control.identifier(name));
    };
    // Builds a function named f with one unnamed int argument. The variants in the table therefore
    // differ only in return type or constness, and a mismatch can be traced to that one property.
    auto function = [&](const FullySpecifiedType &returnType) {
        Function *f = control.newFunction(0, control.identifier("f"));
        Argument *argument = control.newArgument(0, nullptr);
        argument->setType(intType);
        f->addMember(argument);
        f->setReturnType(returnType);
        return f;
    };

    Made made;
    if (key == "x")
        made.name = control.identifier("x");
    else if (key == "y")
        made.name = control.identifier("y");
    else if (key == "vector<int>")
        made.name = control.templateNameId(vector, false, &intType, 1);
    else if (key == "vector<long>")
        made.name = control.templateNameId(vector, false, &longType, 1);
    else if (key == "vector<int, int>") {
        // Template arguments are passed as a pointer and a count, so two of them need an array;
        // the single-argument keys pass the address of one variable and 1.
        const FullySpecifiedType both[] = {intType, intType};
        made.name = control.templateNameId(vector, false, both, 2);
    } else if (key == "A::x")
        made.name = qualified("A", "x");
    else if (key == "B::x")
        made.name = qualified("B", "x");
    else if (key == "::x")
        made.name = control.qualifiedNameId(nullptr, control.identifier("x"));
    else if (key == "~vector")
        made.name = control.destructorNameId(vector);
    else if (key == "operator+")
        made.name = control.operatorNameId(OperatorNameId::PlusOp);
    else if (key == "operator-")
        made.name = control.operatorNameId(OperatorNameId::MinusOp);
    else if (key == "operator int")
        made.name = control.conversionNameId(intType);
    else if (key == "operator long")
        made.name = control.conversionNameId(longType);
    else if (key == "setX:y:" || key == "setX:y") {
        // Both keys have the same two parts, setX and y. The closing colon only sets the last
        // argument, true for setX:y: and false for setX:y, so the pair shows that this flag alone
        // makes two selectors differ.
        const Name *parts[] = {control.identifier("setX"), control.identifier("y")};
        made.name = control.selectorNameId(parts, 2, key.endsWith(':'));
    } else if (key == "int")
        made.type = intType.type();
    else if (key == "long")
        made.type = longType.type();
    else if (key == "double")
        made.type = control.floatType(FloatType::Double);
    else if (key == "void")
        made.type = control.voidType();
    else if (key == "int*")
        made.type = control.pointerType(intType);
    else if (key == "const int*")
        made.type = control.pointerType(constInt);
    else if (key == "int&")
        made.type = control.referenceType(intType, false);
    else if (key == "int&&")
        made.type = control.referenceType(intType, true);
    else if (key == "int[3]")
        made.type = control.arrayType(intType, 3);
    else if (key == "int[4]")
        made.type = control.arrayType(intType, 4);
    else if (key == "int C::*")
        made.type = control.pointerToMemberType(control.identifier("C"), intType);
    else if (key == "int D::*")
        made.type = control.pointerToMemberType(control.identifier("D"), intType);
    else if (key == "named A::B")
        made.type = control.namedType(qualified("A", "B"));
    else if (key == "named C::B")
        made.type = control.namedType(qualified("C", "B"));
    else if (key == "class A::B")
        made.type = control.newClass(0, qualified("A", "B"));
    else if (key == "class C::B")
        made.type = control.newClass(0, qualified("C", "B"));
    else if (key == "forward A::B")
        made.type = control.newForwardClassDeclaration(0, qualified("A", "B"));
    else if (key == "forward C::B")
        made.type = control.newForwardClassDeclaration(0, qualified("C", "B"));
    else if (key == "enum E")
        made.type = control.newEnum(0, control.identifier("E"));
    else if (key == "namespace N")
        made.type = control.newNamespace(0, control.identifier("N"));
    else if (key == "template")
        made.type = control.newTemplate(0, nullptr);
    else if (key == "int f(int)")
        made.type = function(intType);
    else if (key == "long f(int)")
        made.type = function(longType);
    else if (key == "int f(int) const") {
        // Here const is set on the function type itself. The table expects it to prevent a match,
        // unlike const on the int behind a pointer.
        Function *f = function(intType);
        f->setConst(true);
        made.type = f;
    }
    return made;
}

// Counts how often identifiers are compared through this object and leaves the answer to the base
// class. The using declaration is needed because overriding one match overload would otherwise
// hide the others in this class.
class CountingMatcher : public Matcher
{
public:
    using Matcher::match;
    bool match(const Identifier *name, const Identifier *otherName) override
    {
        ++identifierCalls;
        return Matcher::match(name, otherName);
    }
    int identifierCalls = 0;
};

// A class named T<itself>: comparing two of them leads back to the pair
// being compared.
Class *selfReferring(Control &control, const FullySpecifiedType &extra)
{
    // The class has to exist before its name can mention it, so it starts without a name and
    // setName closes the circle. The second argument, extra, lets two such classes differ outside
    // the cycle.
    Class *klass = control.newClass(0, nullptr);
    const FullySpecifiedType arguments[] = {FullySpecifiedType(klass), extra};
    klass->setName(control.templateNameId(control.identifier("T"), false, arguments, 2));
    return klass;
}

} // namespace

class tst_Matcher : public QObject
{
    Q_OBJECT

private slots:
    void acrossControls_data();
    void acrossControls();
    void sameObjectAndNull();
    void matcherStaysInCharge();
    void safeMatcherEndsSelfReference();
};

void tst_Matcher::acrossControls_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("matches");

    // Some expectations are easy to misjudge. Named types and classes match although A::B and C::B
    // have different qualifiers, while forward declarations with those same names do not. A class
    // does not match a forward declaration of the same name. int* matches const int* because the
    // flag on the pointed-to type is ignored. Two separately made templates do not match even
    // though both were made alike.
    const struct { const char *a; const char *b; bool matches; } rows[] = {
        {"x", "x", true},
        {"x", "y", false},
        {"x", "A::x", false},
        {"vector<int>", "vector<int>", true},
        {"vector<int>", "vector<long>", false},
        {"vector<int>", "vector<int, int>", false},
        {"A::x", "A::x", true},
        {"A::x", "B::x", false},
        {"::x", "::x", true},
        {"::x", "A::x", false},
        {"~vector", "~vector", true},
        {"operator+", "operator+", true},
        {"operator+", "operator-", false},
        {"operator int", "operator int", true},
        {"operator int", "operator long", false},
        {"setX:y:", "setX:y:", true},
        {"setX:y:", "setX:y", false},
        {"int", "int", true},
        {"int", "long", false},
        {"int", "double", false},
        {"void", "void", true},
        {"int*", "const int*", true},
        {"int&", "int&", true},
        {"int&", "int&&", false},
        {"int[3]", "int[3]", true},
        {"int[3]", "int[4]", false},
        {"int C::*", "int C::*", true},
        {"int C::*", "int D::*", false},
        {"named A::B", "named C::B", true},
        {"class A::B", "class C::B", true},
        {"forward A::B", "forward A::B", true},
        {"forward A::B", "forward C::B", false},
        {"class A::B", "forward A::B", false},
        {"enum E", "enum E", true},
        {"namespace N", "namespace N", true},
        {"template", "template", false},
        {"int f(int)", "int f(int)", true},
        {"int f(int)", "long f(int)", false},
        {"int f(int)", "int f(int) const", false},
    };
    for (const auto &row : rows) {
        QTest::newRow(qPrintable(QStringLiteral("%1 | %2").arg(row.a, row.b)))
            << QString::fromLatin1(row.a) << QString::fromLatin1(row.b) << row.matches;
    }
}

void tst_Matcher::acrossControls()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, matches);

    // With a control for each operand, equal keys still give separate objects, so a match has to
    // come from comparing their contents and not from equal pointers.
    Control first;
    Control second;
    const Made left = make(first, a);
    const Made right = make(second, b);
    QVERIFY(left.name || left.type);
    QVERIFY(right.name || right.type);
    if (left.name) {
        // Comparison dispatches on the left operand first, so each pair is also tried the other
        // way round; both orders must give the same answer.
        QCOMPARE(left.name->match(right.name), matches);
        QCOMPARE(right.name->match(left.name), matches);
        SafeMatcher safe;
        QCOMPARE(left.name->match(right.name, &safe), matches);
    } else {
        QCOMPARE(left.type->match(right.type), matches);
        QCOMPARE(right.type->match(left.type), matches);
        // For types without cycles the guarded matcher has to agree with the default one.
        SafeMatcher safe;
        QCOMPARE(left.type->match(right.type, &safe), matches);
    }
}

void tst_Matcher::sameObjectAndNull()
{
    Control control;
    const Identifier *x = control.identifier("x");
    // The cast selects the overload for names, since a bare nullptr could also stand for a type.
    // Two null names match, and a null name does not match a real one on either side.
    QVERIFY(Matcher::match(static_cast<const Name *>(nullptr), nullptr, nullptr));
    QVERIFY(!Matcher::match(x, nullptr, nullptr));
    QVERIFY(!Matcher::match(nullptr, x, nullptr));
    QVERIFY(x->match(x));
    // Flags are not compared.
    FullySpecifiedType constInt(control.integerType(IntegerType::Int));
    constInt.setConst(true);
    QVERIFY(constInt.match(FullySpecifiedType(control.integerType(IntegerType::Int))));
    // A default-constructed type does not match int, but it does match another default-constructed
    // one.
    QVERIFY(!FullySpecifiedType().match(constInt));
    QVERIFY(FullySpecifiedType().match(FullySpecifiedType()));
}

void tst_Matcher::matcherStaysInCharge()
{
    Control first;
    Control second;
    const FullySpecifiedType int1(first.integerType(IntegerType::Int));
    const FullySpecifiedType int2(second.integerType(IntegerType::Int));
    // The names are nested on purpose: the template-id is inside the qualified name. If some level
    // went back to the default matcher, the comparison would still succeed, but the counter would
    // miss identifiers below that level.
    const Name *a = first.qualifiedNameId(
        first.identifier("std"), first.templateNameId(first.identifier("vector"), false, &int1, 1));
    const Name *b = second.qualifiedNameId(
        second.identifier("std"), second.templateNameId(second.identifier("vector"), false, &int2, 1));
    CountingMatcher counting;
    QVERIFY(a->match(b, &counting));
    // std against std, then vector against vector inside the template-id.
    QCOMPARE(counting.identifierCalls, 2);
}

void tst_Matcher::safeMatcherEndsSelfReference()
{
    Control first;
    Control second;
    // Each class is named T<itself, extra>. Comparing a with b compares their names, whose first
    // arguments are a and b once more, so an unguarded comparison would not end.
    Class *a = selfReferring(first, FullySpecifiedType(first.integerType(IntegerType::Int)));
    Class *b = selfReferring(second, FullySpecifiedType(second.integerType(IntegerType::Int)));
    Class *c = selfReferring(second, FullySpecifiedType(second.integerType(IntegerType::Long)));

    // One matcher serves all three calls. For a and c, the repeated pair is accepted and then int
    // against long decides, giving false; the last call shows that the matcher still works after
    // such a failure.
    SafeMatcher safe;
    QVERIFY(a->match(b, &safe));
    // The pair met again counts as matching; a real difference still shows.
    QVERIFY(!a->match(c, &safe));
    // The guard's stacks are empty again: a second comparison behaves alike.
    QVERIFY(b->match(a, &safe));
}

QTEST_GUILESS_MAIN(tst_Matcher)

#include "tst_matcher.moc"

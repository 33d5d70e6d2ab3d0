/*
 * Checks that Control hands out one shared object for equal names and equal types, so that callers
 * can compare them by pointer. The name and type tests ask twice with equal arguments and expect
 * the same pointer, then change one argument and expect another. Each test function builds its own
 * Control, so counts and table positions never depend on what another test created.
 */
#include <cplusplus/control.h>
#include <cplusplus/literals.h>
#include <cplusplus/names.h>
#include <cplusplus/symbols.h>
#include <cplusplus/types.h>

#include <QtTest>

using namespace CPlusPlus;

// Qt Test finds the tests as private slots and runs them in the order declared; no state is kept
// between them.
class tst_Control : public QObject
{
    Q_OBJECT

private slots:
    void premadeIdentifiersComeFirst();
    void identifiers();
    void uniqueNames();
    void uniqueTypes();
    void destructorNamesShareTheIdentifier();
    void symbolsAreOwned();
};

void tst_Control::premadeIdentifiersComeFirst()
{
    Control control;
    // The order is part of the check: a word's place in this list is its index in the control's
    // table. A word added in the middle also shifts the literal indexes 10, 11 and 12 used below.
    const QList<QByteArray> expected = {"deprecated", "unavailable", "getter", "setter",
                                        "readwrite", "readonly", "assign", "retain",
                                        "copy", "nonatomic", "override", "final"};
    // A failed QCOMPARE leaves the function, so the loop never asks for an index beyond the table.
    QCOMPARE(control.identifierCount(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(QByteArray(control.identifierAt(i)->chars()), expected.at(i));
    // These compare pointers, not spellings: the accessor must return the very object stored in
    // the table.
    QCOMPARE(control.deprecatedId(), control.identifierAt(0));
    QCOMPARE(control.unavailableId(), control.identifierAt(1));
    QCOMPARE(control.overrideId(), control.identifierAt(10));
    QCOMPARE(control.finalId(), control.identifierAt(11));
    // The twelve premade identifiers take indexes 0 to 11, so the first one a caller adds lands at
    // 12.
    control.identifier("x");
    QCOMPARE(QByteArray(control.identifierAt(12)->chars()), QByteArray("x"));
}

void tst_Control::identifiers()
{
    Control control;
    const Identifier *x = control.identifier("x", 1);
    QCOMPARE(control.identifier("x", 1), x);
    // The length decides the spelling, not the terminating null: one character of "xy" is "x".
    QCOMPARE(control.identifier("xy", 1), x);
    QCOMPARE(control.findIdentifier("x", 1), x);
    // Taken before the failed lookup, to show that finding an unknown name does not insert it.
    const int count = control.identifierCount();
    QVERIFY(!control.findIdentifier("never", 5));
    QCOMPARE(control.identifierCount(), count);
    // Identifiers, string and numeric literals are three tables.
    QVERIFY(static_cast<const Literal *>(control.stringLiteral("x", 1))
            != static_cast<const Literal *>(x));
}

void tst_Control::uniqueNames()
{
    Control control;
    const Identifier *vector = control.identifier("vector");
    const FullySpecifiedType intType(control.integerType(IntegerType::Int));
    // A copy, so setting const leaves intType as it was and the two differ in that qualifier
    // alone.
    FullySpecifiedType constInt = intType;
    constInt.setConst(true);

    const TemplateNameId *primary = control.templateNameId(vector, false, &intType, 1);
    QCOMPARE(control.templateNameId(vector, false, &intType, 1), primary);
    // From here each request differs from primary in one part: the flag, the argument's const,
    // then the absence of arguments.
    QVERIFY(control.templateNameId(vector, true, &intType, 1) != primary);
    QVERIFY(control.templateNameId(vector, false, &constInt, 1) != primary);
    QVERIFY(control.templateNameId(vector, false) != primary);
    QCOMPARE(primary->templateArgumentCount(), 1);
    QCOMPARE(primary->templateArgumentAt(0), intType);

    const QualifiedNameId *qualified = control.qualifiedNameId(control.identifier("std"), primary);
    // Asking for "std" again still matches, because the identifier inside the qualified name is
    // itself shared.
    QCOMPARE(control.qualifiedNameId(control.identifier("std"), primary), qualified);
    QVERIFY(control.qualifiedNameId(nullptr, primary) != qualified);

    // Must precede operatorNameId(), which creates the name; until then the lookup gives null.
    QVERIFY(!control.findOperatorNameId(OperatorNameId::PlusOp));
    const OperatorNameId *plus = control.operatorNameId(OperatorNameId::PlusOp);
    QCOMPARE(control.findOperatorNameId(OperatorNameId::PlusOp), plus);
    QCOMPARE(control.operatorNameId(OperatorNameId::PlusOp), plus);
    QCOMPARE(plus->kind(), OperatorNameId::PlusOp);

    QCOMPARE(control.conversionNameId(intType), control.conversionNameId(intType));
    QVERIFY(control.conversionNameId(intType) != control.conversionNameId(constInt));
    QCOMPARE(control.anonymousNameId(4), control.anonymousNameId(4));
    QVERIFY(control.anonymousNameId(4) != control.anonymousNameId(5));

    const Name *parts[] = {control.identifier("setX"), control.identifier("y")};
    const SelectorNameId *selector = control.selectorNameId(parts, 2, true);
    QCOMPARE(control.selectorNameId(parts, 2, true), selector);
    QVERIFY(control.selectorNameId(parts, 2, false) != selector);
    // With a count of 1 only "setX" is read from the same array, which makes a different selector.
    QVERIFY(control.selectorNameId(parts, 1, true) != selector);
}

void tst_Control::uniqueTypes()
{
    Control control;
    const FullySpecifiedType intType(control.integerType(IntegerType::Int));
    FullySpecifiedType constInt = intType;
    constInt.setConst(true);

    QCOMPARE(control.integerType(IntegerType::Int), control.integerType(IntegerType::Int));
    QVERIFY(control.integerType(IntegerType::Int) != control.integerType(IntegerType::Long));
    QCOMPARE(control.floatType(FloatType::Double), control.floatType(FloatType::Double));
    QCOMPARE(control.voidType(), control.voidType());

    QCOMPARE(control.pointerType(intType), control.pointerType(intType));
    QVERIFY(control.pointerType(intType) != control.pointerType(constInt));

    // Either order of creation gives two reference types.
    ReferenceType *rvalue = control.referenceType(intType, true);
    ReferenceType *lvalue = control.referenceType(intType, false);
    QVERIFY(rvalue != lvalue);
    QVERIFY(rvalue->isRvalueReference());
    QVERIFY(!lvalue->isRvalueReference());
    // Asked again once both exist, to show that neither reference type has replaced the other.
    QCOMPARE(control.referenceType(intType, true), rvalue);
    QCOMPARE(control.referenceType(intType, false), lvalue);

    QCOMPARE(control.arrayType(intType, 3), control.arrayType(intType, 3));
    QVERIFY(control.arrayType(intType, 3) != control.arrayType(intType));
    // An array type requested without a size reports 0, which keeps it apart from the one of size
    // 3.
    QCOMPARE(control.arrayType(intType)->size(), 0u);

    const Identifier *klass = control.identifier("C");
    QCOMPARE(control.namedType(klass), control.namedType(klass));
    QCOMPARE(control.pointerToMemberType(klass, intType),
             control.pointerToMemberType(klass, intType));
    QVERIFY(control.pointerToMemberType(klass, intType)
            != control.pointerToMemberType(klass, constInt));
}

void tst_Control::destructorNamesShareTheIdentifier()
{
    Control control;
    const Identifier *vector = control.identifier("vector");
    const FullySpecifiedType intType(control.integerType(IntegerType::Int));
    const DestructorNameId *plain = control.destructorNameId(vector);
    const DestructorNameId *ofTemplate
        = control.destructorNameId(control.templateNameId(vector, false, &intType, 1));
    // The template arguments do not count here: the destructor names made from vector and from
    // vector with an int argument are one object.
    QCOMPARE(ofTemplate, plain);
    QCOMPARE(plain->name(), static_cast<const Name *>(vector));
}

void tst_Control::symbolsAreOwned()
{
    Control control;
    QCOMPARE(control.symbolCount(), 0);
    Class *klass = control.newClass(1, control.identifier("C"));
    control.newBlock(2);
    // The class and the block count as symbols, while the identifier "C" made along the way does
    // not.
    QCOMPARE(control.symbolCount(), 2);
    QCOMPARE(klass->sourceLocation(), 1u);
    // Adopted symbols are deleted with the control, as the sanitizer build
    // checks.
    control.addSymbol(new Declaration(nullptr, 0, control.identifier("d")));
    // The declaration was created with plain new, so it is addSymbol() that raises the count from
    // 2 to 3.
    QCOMPARE(control.symbolCount(), 3);
}

// Runs the tests under a QCoreApplication, as nothing here needs a GUI.
QTEST_GUILESS_MAIN(tst_Control)

#include "tst_control.moc"

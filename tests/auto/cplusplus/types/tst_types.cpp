/*
 * Tests two things: a FullySpecifiedType as a value, meaning a type pointer plus a word of
 * specifier flags, and the order in which TypeVisitor calls its hooks. The data-driven tests come
 * in pairs, where a _data slot fills the rows and the slot of the same name runs once per row.
 * Types come from a Control local to the test, so no state passes from one test to the next.
 */
#include <cplusplus/control.h>
#include <cplusplus/fullyspecifiedtype.h>
#include <cplusplus/typevisitor.h>
#include <cplusplus/types.h>

#include <QtTest>

using namespace CPlusPlus;

namespace {

// Logs each hook as a word in call order, so a test can compare the whole sequence with one list.
class RecordingVisitor : public TypeVisitor
{
public:
    // The return value decides whether the type itself is visited. With enter set to false, the
    // log holds "pre" and "post" but no "pointer".
    bool preVisit(Type *) override { events.append("pre"); return enter; }
    void postVisit(Type *) override { events.append("post"); }
    void visit(PointerType *) override { events.append("pointer"); }
    bool enter = true;
    QStringList events;
};

} // namespace

class tst_Types : public QObject
{
    Q_OBJECT

private slots:
    void undefinedType();
    void equalityAndMatch();
    void flagBits_data();
    void flagBits();
    void qualifiedType_data();
    void qualifiedType();
    void simplifiedStripsReferences();
    void visitor();
};

void tst_Types::undefinedType()
{
    const FullySpecifiedType none;
    QVERIFY(!none.isValid());
    // An absent type is represented by the shared UndefinedType instance, not by null, so type()
    // can be dereferenced without a check. The cast gives both sides of QCOMPARE the same pointer
    // type.
    QCOMPARE(none.type(), static_cast<Type *>(UndefinedType::instance()));
    QVERIFY(none.type()->isUndefinedType());
    QCOMPARE(none, FullySpecifiedType());
    QCOMPARE(FullySpecifiedType(nullptr).type(), none.type());

    Control control;
    FullySpecifiedType set(control.voidType());
    QVERIFY(set.isValid());
    // Setting null takes a valid object back to the undefined state, just as constructing from
    // null does.
    set.setType(nullptr);
    QVERIFY(!set.isValid());
}

void tst_Types::equalityAndMatch()
{
    Control control;
    FullySpecifiedType plain(control.integerType(IntegerType::Int));
    FullySpecifiedType constant = plain;
    QCOMPARE(constant, plain);
    constant.setConst(true);
    QVERIFY(constant != plain);
    // Both share one type pointer, so the flags decide the order: 0 for plain against 1 for the
    // const bit.
    QVERIFY(plain < constant);
    // match() is looser than ==: it accepts the pair although one side is const.
    QVERIFY(constant.match(plain));
}

void tst_Types::flagBits_data()
{
    QTest::addColumn<int>("bit");
    // The bound must equal the number of accessor pairs in flagBits(), since the bit is used there
    // as an index into that list.
    for (int bit = 0; bit < 18; ++bit)
        QTest::newRow(qPrintable(QString::number(bit))) << bit;
}

void tst_Types::flagBits()
{
    QFETCH(int, bit);
    using Setter = void (FullySpecifiedType::*)(bool);
    using Getter = bool (FullySpecifiedType::*)() const;
    // The position in this list is the expected bit number. setStatic stands at index 7, so it
    // must produce 1u << 7, which is 128. Reordering entries breaks the test.
    const QList<QPair<Setter, Getter>> accessors = {
        {&FullySpecifiedType::setConst, &FullySpecifiedType::isConst},
        {&FullySpecifiedType::setVolatile, &FullySpecifiedType::isVolatile},
        {&FullySpecifiedType::setSigned, &FullySpecifiedType::isSigned},
        {&FullySpecifiedType::setUnsigned, &FullySpecifiedType::isUnsigned},
        {&FullySpecifiedType::setFriend, &FullySpecifiedType::isFriend},
        {&FullySpecifiedType::setAuto, &FullySpecifiedType::isAuto},
        {&FullySpecifiedType::setRegister, &FullySpecifiedType::isRegister},
        {&FullySpecifiedType::setStatic, &FullySpecifiedType::isStatic},
        {&FullySpecifiedType::setExtern, &FullySpecifiedType::isExtern},
        {&FullySpecifiedType::setMutable, &FullySpecifiedType::isMutable},
        {&FullySpecifiedType::setTypedef, &FullySpecifiedType::isTypedef},
        {&FullySpecifiedType::setInline, &FullySpecifiedType::isInline},
        {&FullySpecifiedType::setVirtual, &FullySpecifiedType::isVirtual},
        {&FullySpecifiedType::setOverride, &FullySpecifiedType::isOverride},
        {&FullySpecifiedType::setFinal, &FullySpecifiedType::isFinal},
        {&FullySpecifiedType::setExplicit, &FullySpecifiedType::isExplicit},
        {&FullySpecifiedType::setDeprecated, &FullySpecifiedType::isDeprecated},
        {&FullySpecifiedType::setUnavailable, &FullySpecifiedType::isUnavailable},
    };
    FullySpecifiedType type;
    (type.*accessors.at(bit).first)(true);
    // Comparing the whole word also catches a setter that touches a neighbouring bit, which the
    // getter below would not notice.
    QCOMPARE(type.flags(), 1u << bit);
    QVERIFY((type.*accessors.at(bit).second)());
    (type.*accessors.at(bit).first)(false);
    QCOMPARE(type.flags(), 0u);
}

void tst_Types::qualifiedType_data()
{
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<quint32>("kept");

    const quint32 c = FullySpecifiedType::ConstFlag;
    const quint32 u = FullySpecifiedType::UnsignedFlag;
    const quint32 s = FullySpecifiedType::StaticFlag;
    const quint32 a = FullySpecifiedType::AutoFlag;
    const quint32 v = FullySpecifiedType::VolatileFlag;
    const quint32 sg = FullySpecifiedType::SignedFlag;
    // Storage class is dropped while qualifier and sign stay: 128 | 1 | 8 goes in and 1 | 8 comes
    // out.
    QTest::newRow("static const unsigned") << (s | c | u) << (c | u);
    // Auto survives, unlike static in the row above.
    QTest::newRow("auto") << a << a;
    QTest::newRow("volatile signed typedef")
        << (v | sg | quint32(FullySpecifiedType::TypedefFlag)) << (v | sg);
    QTest::newRow("inline virtual") << quint32(FullySpecifiedType::InlineFlag
                                               | FullySpecifiedType::VirtualFlag) << 0u;
}

void tst_Types::qualifiedType()
{
    QFETCH(quint32, flags);
    QFETCH(quint32, kept);

    Control control;
    FullySpecifiedType type(control.integerType(IntegerType::Int));
    type.setFlags(flags);
    const FullySpecifiedType qualified = type.qualifiedType();
    QCOMPARE(qualified.flags(), kept);
    QCOMPARE(qualified.type(), type.type());
}

void tst_Types::simplifiedStripsReferences()
{
    Control control;
    FullySpecifiedType constInt(control.integerType(IntegerType::Int));
    constInt.setConst(true);
    // Builds two reference layers around a const int, with volatile on the inner reference.
    // simplified() must remove both layers, and that volatile with them, but keep the const that
    // belongs to the int.
    FullySpecifiedType inner(control.referenceType(constInt, false));
    inner.setVolatile(true);
    const FullySpecifiedType outer(control.referenceType(inner, true));
    QCOMPARE(outer.simplified(), constInt);

    // A pointer is not a reference, so simplified() leaves it and its const pointee as they are.
    const FullySpecifiedType pointer(control.pointerType(constInt));
    QCOMPARE(pointer.simplified(), pointer);
}

void tst_Types::visitor()
{
    Control control;
    Type *pointer = control.pointerType(control.voidType());
    RecordingVisitor visitor;
    visitor.accept(pointer);
    // A visit that went on to the void pointee would add a second "pre" and "post".
    QCOMPARE(visitor.events, QStringList({"pre", "pointer", "post"}));

    RecordingVisitor refusing;
    refusing.enter = false;
    refusing.accept(pointer);
    QCOMPARE(refusing.events, QStringList({"pre", "post"}));

    RecordingVisitor none;
    // For a null type not even preVisit() runs.
    none.accept(static_cast<Type *>(nullptr));
    QVERIFY(none.events.isEmpty());
}

QTEST_GUILESS_MAIN(tst_Types)

#include "tst_types.moc"

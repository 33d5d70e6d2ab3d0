/*
 * Checks how a Control hands out identifiers and literals: one object for each text and kind, its
 * hash, its numeric kind, and its behaviour as a Name under matching and visiting. Qt Test runs
 * the private slots, and a slot with a _data partner runs once for each row that partner adds.
 * Tests that need a Control make their own, so no state passes between them. The helper classes at
 * the top supply a foreign kind of name and count or log the calls an identifier makes.
 */
#include <cplusplus/control.h>
#include <cplusplus/literals.h>
#include <cplusplus/matcher.h>
#include <cplusplus/namevisitor.h>

#include <QtTest>

#include <vector>

using namespace CPlusPlus;

namespace {

// A name of another class, for matching and visiting.
class OtherName : public Name
{
public:
    // With no identifier, no visit and no match to offer, this name gives an Identifier nothing it
    // could pass on to a matcher.
    const Identifier *identifier() const override { return nullptr; }
    void accept0(NameVisitor *) const override {}
    bool match0(const Name *, Matcher *) const override { return false; }
};

// Counts the comparisons that reach the matcher and leaves the verdict to the base class, so a
// test can tell a match refused by kind, with no call, from one refused by text.
class CountingMatcher : public Matcher
{
public:
    bool match(const Identifier *name, const Identifier *otherName) override
    {
        ++calls;
        // The qualified name calls the base comparison directly; an unqualified call would come
        // back to this override without end.
        return Matcher::match(name, otherName);
    }
    int calls = 0;
};

// Logs callbacks in the order they arrive. The flag enter is what preVisit returns, so a test can
// switch the inner visit off. The log keeps growing, so it has to be cleared between two
// traversals.
class RecordingVisitor : public NameVisitor
{
public:
    bool preVisit(const Name *name) override
    {
        events.append("pre");
        Q_UNUSED(name)
        return enter;
    }
    void postVisit(const Name *) override { events.append("post"); }
    void visit(const Identifier *identifier) override
    {
        events.append(QByteArray("identifier ") + identifier->chars());
    }

    bool enter = true;
    QList<QByteArray> events;
};

} // namespace

class tst_Literals : public QObject
{
    Q_OBJECT

private slots:
    void hashCode_data();
    void hashCode();
    void numericKinds_data();
    void numericKinds();
    void equalTo();
    void interning();
    void tableGrowthKeepsLiteralsUnique();
    void squeezeRenewsNumericLiterals();
    void premadeIdentifiers();
    void controlSlots();
    void identifierAsName();
    void identifierVisit();
};

void tst_Literals::hashCode_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<quint32>("hash");

    QTest::newRow("empty") << QByteArray() << quint32(0);
    QTest::newRow("a") << QByteArray("a") << quint32(97);
    // 97 * 16 + 98 = 1650: the hash so far moves up four bits and the next byte is added.
    QTest::newRow("ab") << QByteArray("ab") << quint32(1650);
    // The byte counts as -128, or 0xffffff80. Its top four bits, 0xf0000000, shifted right by 23
    // give 0x1e0; the xor turns the low part 0xf80 into 0xe60, and clearing the top four bits
    // leaves 0x0ffffe60.
    QTest::newRow("high-byte-is-negative") << QByteArray("\x80") << quint32(0x0ffffe60);
    QTest::newRow("top-bits-folded") << QByteArray("abcdefghijklmnop") << quint32(75733632);
    QTest::newRow("Q_PROPERTY") << QByteArray("Q_PROPERTY") << quint32(122572601);
    QTest::newRow("utf-8") << QByteArray("\xc3\xa9t\xc3\xa9") << quint32(235273273);
}

void tst_Literals::hashCode()
{
    QFETCH(QByteArray, text);
    QFETCH(quint32, hash);
    QCOMPARE(Literal::hashCode(text.constData(), quint32(text.size())), hash);
    const StringLiteral literal(text.constData(), quint32(text.size()));
    QCOMPARE(literal.hashCode(), hash);
    QCOMPARE(literal.size(), quint32(text.size()));
    QCOMPARE(QByteArray(literal.chars()), text);
    // The size leaves out the terminator: for "ab" it is 2 and chars()[2] is the NUL.
    QCOMPARE(literal.chars()[text.size()], '\0');
}

void tst_Literals::numericKinds_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("hexadecimal");
    QTest::addColumn<bool>("unsignedSuffix");

    QTest::newRow("int") << QByteArray("42") << int(NumericLiteral::IntKind) << false << false;
    QTest::newRow("double") << QByteArray("1.25") << int(NumericLiteral::DoubleKind) << false << false;
    QTest::newRow("float") << QByteArray("1.5f") << int(NumericLiteral::FloatKind) << false << false;
    QTest::newRow("long-double") << QByteArray("2.0L") << int(NumericLiteral::LongDoubleKind) << false << false;
    QTest::newRow("unsigned-long") << QByteArray("10ul") << int(NumericLiteral::LongKind) << false << true;
    QTest::newRow("unsigned-long-long") << QByteArray("10ULL") << int(NumericLiteral::LongLongKind) << false << true;
    QTest::newRow("long-long-unsigned") << QByteArray("10llu") << int(NumericLiteral::LongLongKind) << false << true;
    QTest::newRow("hexadecimal-suffix-ignored") << QByteArray("0x1FUL") << int(NumericLiteral::IntKind) << true << false;
    // The place of the dot matters: "1." stays IntKind, while ".5" is DoubleKind.
    QTest::newRow("dot-at-the-end") << QByteArray("1.") << int(NumericLiteral::IntKind) << false << false;
    QTest::newRow("dot-first") << QByteArray(".5") << int(NumericLiteral::DoubleKind) << false << false;
    // An exponent without a dot does not change the kind.
    QTest::newRow("exponent-without-dot") << QByteArray("1e5") << int(NumericLiteral::IntKind) << false << false;
    // No digit is required, so a kind other than IntKind does not prove that the text is a number.
    QTest::newRow("only-suffix-letters") << QByteArray("ul") << int(NumericLiteral::LongKind) << false << true;
    QTest::newRow("empty") << QByteArray() << int(NumericLiteral::IntKind) << false << false;
}

void tst_Literals::numericKinds()
{
    QFETCH(QByteArray, text);
    QFETCH(int, kind);
    QFETCH(bool, hexadecimal);
    QFETCH(bool, unsignedSuffix);

    Control control;
    const NumericLiteral *literal = control.numericLiteral(text.constData(), quint32(text.size()));
    QCOMPARE(int(literal->numericKind()), kind);
    QCOMPARE(literal->isHexadecimal(), hexadecimal);
    QCOMPARE(literal->isUnsignedSuffix(), unsignedSuffix);
    QCOMPARE(QByteArray(literal->chars()), text);
}

void tst_Literals::equalTo()
{
    // Equal text in two objects takes two controls, since one control would return the same
    // pointer twice.
    Control one;
    Control two;
    const Identifier *a = one.identifier("name");
    const Identifier *b = two.identifier("name");
    QVERIFY(a != b);
    QVERIFY(a->equalTo(b));
    QVERIFY(a->equalTo(a));
    QVERIFY(!a->equalTo(nullptr));
    // One character more and one fewer: a comparison that stopped at the end of the shorter text
    // would accept both.
    QVERIFY(!a->equalTo(one.identifier("names")));
    QVERIFY(!a->equalTo(one.identifier("nam")));
    // Same text, different kind of literal: still the same text.
    QVERIFY(a->equalTo(one.stringLiteral("name", 4)));
}

void tst_Literals::interning()
{
    Control control;
    const char text[] = "value_type rest";
    // The length bounds the text, so "value_type" is taken although a space and not a NUL follows
    // it.
    const Identifier *id = control.identifier(text, 10);
    QCOMPARE(QByteArray(id->chars()), QByteArray("value_type"));
    QCOMPARE(control.identifier("value_type"), id);
    QCOMPARE(control.identifier(text, 10), id);
    QVERIFY(control.identifier(text, 5) != id);

    // Each kind has its own table.
    const StringLiteral *string = control.stringLiteral(text, 10);
    const NumericLiteral *number = control.numericLiteral(text, 10);
    // The casts bring both pointers to their common base, without which they could not be
    // compared.
    QVERIFY(static_cast<const Literal *>(string) != static_cast<const Literal *>(id));
    QVERIFY(static_cast<const Literal *>(number) != static_cast<const Literal *>(string));
    QCOMPARE(control.stringLiteral(text, 10), string);
    QCOMPARE(control.numericLiteral(text, 10), number);

    // Texts with a NUL inside are told apart by their bytes.
    const StringLiteral *withNul = control.stringLiteral("a\0b", 3);
    QVERIFY(control.stringLiteral("a\0c", 3) != withNul);
    QCOMPARE(control.stringLiteral("a\0b", 3), withNul);

    const Identifier *empty = control.identifier("", 0);
    QCOMPARE(empty->size(), quint32(0));
    QCOMPARE(control.identifier(""), empty);
}

void tst_Literals::tableGrowthKeepsLiteralsUnique()
{
    Control control;
    std::vector<const Identifier *> identifiers;
    // The largest product, 4999 * 7919 = 39587081, fits an int. Each QByteArray ends with its
    // statement, so the control must hold its own copy of the characters.
    for (int i = 0; i < 5000; ++i)
        identifiers.push_back(control.identifier(QByteArray::number(i * 7919).prepend('x').constData()));
    // Asking again after the 5000 insertions shows that growth may rearrange the table but must
    // not move or duplicate the identifiers already handed out.
    for (int i = 0; i < 5000; ++i) {
        const QByteArray text = QByteArray::number(i * 7919).prepend('x');
        QCOMPARE(control.identifier(text.constData()), identifiers[size_t(i)]);
        QCOMPARE(QByteArray(identifiers[size_t(i)]->chars()), text);
    }
}

// The numeric literals are deleted (only the released tokens held them);
// identifiers and string literals stay.
void tst_Literals::squeezeRenewsNumericLiterals()
{
    Control control;
    const Identifier *id = control.identifier("kept");
    // The returned pointer is not kept, because squeeze() leaves it dangling.
    control.numericLiteral("123", 3);
    const StringLiteral *string = control.stringLiteral("s", 1);
    control.squeeze();
    QCOMPARE(control.identifier("kept"), id);
    QCOMPARE(control.stringLiteral("s", 1), string);
    // The new address is not compared with the old one: freed memory may be reused, so either
    // result would be possible.
    const NumericLiteral *again = control.numericLiteral("123", 3);
    QCOMPARE(QByteArray(again->chars()), QByteArray("123"));
    QVERIFY(again->isInt());
    QCOMPARE(control.numericLiteral("123", 3), again);
}

void tst_Literals::premadeIdentifiers()
{
    Control control;
    const QList<QPair<const Identifier *, QByteArray>> premade = {
        {control.deprecatedIdentifier(), "deprecated"}, {control.unavailableIdentifier(), "unavailable"},
        {control.getterIdentifier(), "getter"}, {control.setterIdentifier(), "setter"},
        {control.readwriteIdentifier(), "readwrite"}, {control.readonlyIdentifier(), "readonly"},
        {control.assignIdentifier(), "assign"}, {control.retainIdentifier(), "retain"},
        {control.copyIdentifier(), "copy"}, {control.nonatomicIdentifier(), "nonatomic"},
        {control.overrideIdentifier(), "override"}, {control.finalIdentifier(), "final"},
    };
    for (const auto &entry : premade) {
        QVERIFY(entry.first);
        QCOMPARE(QByteArray(entry.first->chars()), entry.second);
        // A lexed "override" is the same object.
        QCOMPARE(control.identifier(entry.second.constData(), quint32(entry.second.size())), entry.first);
    }
}

void tst_Literals::controlSlots()
{
    Control control;
    QVERIFY(!control.translationUnit());
    QVERIFY(!control.diagnosticClient());
    QVERIFY(!control.topLevelDeclarationProcessor());

    // Only pointers are kept; nothing is called or deleted.
    auto *first = reinterpret_cast<TranslationUnit *>(quintptr(0x1000));
    auto *second = reinterpret_cast<TranslationUnit *>(quintptr(0x2000));
    // A switch returns the unit set before it, null at first, so a caller can put the old one
    // back, as the third switch does with first.
    QCOMPARE(control.switchTranslationUnit(first), static_cast<TranslationUnit *>(nullptr));
    QCOMPARE(control.switchTranslationUnit(second), first);
    QCOMPARE(control.translationUnit(), second);
    QCOMPARE(control.switchTranslationUnit(first), second);

    auto *client = reinterpret_cast<DiagnosticClient *>(quintptr(0x3000));
    control.setDiagnosticClient(client);
    QCOMPARE(control.diagnosticClient(), client);
    control.setDiagnosticClient(nullptr);
    QVERIFY(!control.diagnosticClient());

    class StopAtOnce : public TopLevelDeclarationProcessor
    {
    public:
        bool processDeclaration(DeclarationAST *) override { return false; }
    } processor;
    // processor is declared after control and so is destroyed first, which leaves control with a
    // pointer its destructor must not follow.
    control.setTopLevelDeclarationProcessor(&processor);
    QCOMPARE(control.topLevelDeclarationProcessor(), &processor);
    QVERIFY(!control.topLevelDeclarationProcessor()->processDeclaration(nullptr));
}

void tst_Literals::identifierAsName()
{
    Control control;
    Control other;
    const Identifier *id = control.identifier("x");
    const Name *name = id;
    // An identifier is its own name, so both calls return the same object; the null results below
    // are how a caller tells the kinds of name apart.
    QCOMPARE(name->identifier(), id);
    QCOMPARE(name->asNameId(), id);
    QVERIFY(!name->asAnonymousNameId());
    QVERIFY(!name->asTemplateNameId());
    QVERIFY(!name->asDestructorNameId());
    QVERIFY(!name->asOperatorNameId());
    QVERIFY(!name->asConversionNameId());
    QVERIFY(!name->asQualifiedNameId());
    QVERIFY(!name->asSelectorNameId());

    CountingMatcher matcher;
    OtherName operatorName;
    QVERIFY(!id->match0(&operatorName, &matcher));
    QCOMPARE(matcher.calls, 0);

    QVERIFY(id->match0(other.identifier("x"), &matcher));
    QVERIFY(!id->match0(other.identifier("y"), &matcher));
    QVERIFY(id->match0(id, &matcher));
    // Three calls, since matching id with itself also goes through the matcher instead of stopping
    // at the equal pointers.
    QCOMPARE(matcher.calls, 3);
}

void tst_Literals::identifierVisit()
{
    Control control;
    const Identifier *id = control.identifier("word");

    RecordingVisitor visitor;
    id->accept0(&visitor);
    QCOMPARE(visitor.events, QList<QByteArray>({"identifier word"}));

    visitor.events.clear();
    id->accept(&visitor);
    QCOMPARE(visitor.events, QList<QByteArray>({"pre", "identifier word", "post"}));

    visitor.events.clear();
    // When preVisit returns false the visit is left out, yet postVisit still runs, so the two stay
    // paired.
    visitor.enter = false;
    id->accept(&visitor);
    QCOMPARE(visitor.events, QList<QByteArray>({"pre", "post"}));
}

// Provides a main without a GUI. The class is declared in a source file, so its moc output has to
// be included below.
QTEST_GUILESS_MAIN(tst_Literals)

#include "tst_literals.moc"

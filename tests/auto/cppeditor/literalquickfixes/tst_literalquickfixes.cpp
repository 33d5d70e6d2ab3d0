/*
 * Tests two families of quick fixes, integer literals in another base and identifiers in camel
 * case, on source text in which "@" marks the cursor. A shared test case object loads the text,
 * lists the offers at the cursor and performs one of them. For each family, one test checks when
 * an offer appears and another what it does to the text. A literal changes directly in the editor,
 * while a rename goes through the search results pane and needs waiting. The object must be set up
 * before the first load.
 */
#include <testlib/quickfixtestcase.h>
#include <testlib/searchresultpage.h>

#include <core/find/searchresultwindow.h>

#include <QtTest>

using TestLib::QuickFixTestFile;

namespace {

// Builds a complete file around one expression, with the two macros that some rows use. As the
// input and the expected text both come from here, they differ in the expression alone, and any
// change elsewhere in the file shows up as a mismatch.
QByteArray inFunction(const QByteArray &expression)
{
    return "#define BASE 255\n"
           "#define TEXT_OF(x) ((x) + sizeof(#x))\n"
           "unsigned long f()\n"
           "{\n"
           "    return " + expression + ";\n"
           "}\n";
}

// The offers of the given texts, in order; other families offer beside them.
QStringList ownOffers(const QStringList &offers, const QStringList &own)
{
    // Keeps the order of the offers and not that of "own", so comparing the result with a list
    // also checks the order in which the bases are offered.
    QStringList result;
    for (const QString &offer : offers) {
        if (own.contains(offer))
            result << offer;
    }
    return result;
}

// These texts serve twice: to filter the offers and to pick the one to perform. They have to equal
// the text of the offer exactly.
const QString toHex = "Convert to Hexadecimal";
const QString toOctal = "Convert to Octal";
const QString toDecimal = "Convert to Decimal";
const QString camelCase = "Convert to Camel Case";

} // namespace

// Integer literals in other bases and identifiers in camel case, on the
// real code model and editors.
class tst_LiteralQuickFixes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void numericOffers_data();
    void numericOffers();
    void pureSpecifierNotOffered();
    void numericConversion_data();
    void numericConversion();
    void camelCaseOffer_data();
    void camelCaseOffer();
    void camelCaseRenamesUses_data();
    void camelCaseRenamesUses();

private:
    // Shared by all tests and set up once. Each data row loads its own "main.cpp" into it.
    TestLib::QuickFixTestCase m_case;
};

void tst_LiteralQuickFixes::initTestCase()
{
    QString error;
    // A failure in this slot makes Qt Test skip the tests, so none of them runs on a half-made
    // fixture.
    QVERIFY2(m_case.setUp(&error), qPrintable(error));
}

void tst_LiteralQuickFixes::cleanupTestCase()
{
    m_case.tearDown();
}

void tst_LiteralQuickFixes::numericOffers_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QStringList>("offers");

    // A literal is offered the bases it is not yet written in: 255 gets hexadecimal and octal,
    // 0xff gets octal and decimal.
    QTest::newRow("decimal") << QByteArray("@255") << QStringList{toHex, toOctal};
    QTest::newRow("hexadecimal") << QByteArray("@0xff") << QStringList{toOctal, toDecimal};
    QTest::newRow("octal") << QByteArray("@0377") << QStringList{toHex, toDecimal};
    // One digit never counts as already decimal.
    QTest::newRow("one-digit") << QByteArray("@7") << QStringList{toHex, toOctal, toDecimal};
    // Zero has its own rule: no form of it is offered octal, and "0" is not offered decimal
    // either, which leaves hexadecimal.
    QTest::newRow("zero") << QByteArray("@0") << QStringList{toHex};
    QTest::newRow("line-macro") << QByteArray("__LI@NE__") << QStringList();
    QTest::newRow("hex-zero") << QByteArray("@0x0") << QStringList{toDecimal};
    QTest::newRow("octal-zero") << QByteArray("@00") << QStringList{toHex};
    // The limit lies at 32 bits: 0xFFFFFFFF is the largest value with offers, and 0x100000000, one
    // more, gets none.
    QTest::newRow("largest-32-bit") << QByteArray("@0xFFFFFFFF") << QStringList{toOctal, toDecimal};
    QTest::newRow("over-32-bits") << QByteArray("@0x100000000") << QStringList();
    QTest::newRow("double") << QByteArray("@1.5") << QStringList();
    QTest::newRow("float") << QByteArray("@1.5f") << QStringList();
    QTest::newRow("exponent") << QByteArray("@1e5") << QStringList();
    QTest::newRow("character") << QByteArray("@'a'") << QStringList();
    // The leading 0 makes this an octal literal, in which 9 is no digit, so there is no value to
    // convert.
    QTest::newRow("bad-octal-digit") << QByteArray("@09") << QStringList();
    // The macro's body is not at the cursor: nothing to rewrite there.
    QTest::newRow("from-macro-body") << QByteArray("@BASE") << QStringList();
    // The argument's text may be part of the program too.
    QTest::newRow("in-macro-argument") << QByteArray("TEXT_OF(@255)") << QStringList();
}

void tst_LiteralQuickFixes::numericOffers()
{
    QFETCH(QByteArray, expression);
    QFETCH(QStringList, offers);

    QString error;
    // The last field is the expected text. It stays empty because this test performs no fix and
    // compares offers only.
    QVERIFY2(m_case.load({{"main.cpp", inFunction(expression), QByteArray()}}, &error),
             qPrintable(error));
    QCOMPARE(ownOffers(m_case.offers(), {toHex, toOctal, toDecimal}), offers);
}

// "= 0x0" is no pure specifier.
void tst_LiteralQuickFixes::pureSpecifierNotOffered()
{
    QString error;
    // Written out in full, since the literal must stand behind a member function's declaration,
    // where inFunction() cannot put it.
    QVERIFY2(m_case.load({{"main.cpp", "struct S\n{\n    virtual int f() const = @0;\n};\n",
                           QByteArray()}}, &error),
             qPrintable(error));
    QCOMPARE(ownOffers(m_case.offers(), {toHex, toOctal, toDecimal}), QStringList());
}

void tst_LiteralQuickFixes::numericConversion_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QString>("offer");
    QTest::addColumn<QByteArray>("expected");

    // 255 is 15 * 16 + 15, hence FF, and 3 * 64 + 7 * 8 + 7, hence 377 behind the octal prefix 0.
    // Hexadecimal digits are written in upper case, the prefix in lower case.
    QTest::newRow("to-hex") << QByteArray("@255") << toHex << QByteArray("0xFF");
    QTest::newRow("to-octal") << QByteArray("@255") << toOctal << QByteArray("0377");
    QTest::newRow("hex-to-decimal") << QByteArray("@0xff") << toDecimal << QByteArray("255");
    QTest::newRow("zero-to-hex") << QByteArray("@0") << toHex << QByteArray("0x0");
    QTest::newRow("hex-zero-to-decimal") << QByteArray("@0x0") << toDecimal << QByteArray("0");
    QTest::newRow("octal-zero-to-hex") << QByteArray("@00") << toHex << QByteArray("0x0");
    // The suffix is carried over unchanged: 10 becomes 0xA and the "u" follows it as it was
    // written.
    QTest::newRow("keeps-suffix") << QByteArray("@10u") << toHex << QByteArray("0xAu");
    QTest::newRow("keeps-long-suffix") << QByteArray("@10UL") << toHex << QByteArray("0xAUL");
    QTest::newRow("largest-to-decimal") << QByteArray("@0xFFFFFFFF") << toDecimal
                                        << QByteArray("4294967295");
    // A cursor right behind the last digit still belongs to the literal.
    QTest::newRow("cursor-at-end") << QByteArray("0377@") << toHex << QByteArray("0xFF");
}

void tst_LiteralQuickFixes::numericConversion()
{
    QFETCH(QByteArray, expression);
    QFETCH(QString, offer);
    QFETCH(QByteArray, expected);

    const QByteArray original = inFunction(expression);
    QString error;
    QVERIFY2(m_case.check({{"main.cpp", original, inFunction(expected)}}, offer, &error),
             qPrintable(error));
    QTextDocument *document = m_case.editorWidget()->document();
    // One undo has to bring back the whole original, so a conversion must be a single undo step.
    // The "@" is removed from the expected text because it marks the cursor and is not part of the
    // document.
    document->undo();
    QCOMPARE(document->toPlainText(), QString::fromUtf8(original).remove(QLatin1Char('@')));
}

void tst_LiteralQuickFixes::camelCaseOffer_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("offered");

    QTest::newRow("my_value") << QByteArray("my_value") << true;
    QTest::newRow("MY_VALUE") << QByteArray("MY_VALUE") << true;
    // The "m_" at the start is a prefix and its underscore does not count. "m_my_value" has a
    // second one further on and is offered.
    QTest::newRow("m_value") << QByteArray("m_value") << false;
    QTest::newRow("m_my_value") << QByteArray("m_my_value") << true;
    // An underscore counts only with something before it and a letter behind it: this one is
    // first, the one in "value_" is last, and the one in "a_1" is followed by a digit.
    QTest::newRow("_value") << QByteArray("_value") << false;
    QTest::newRow("value_") << QByteArray("value_") << false;
    QTest::newRow("a_1") << QByteArray("a_1") << false;
    QTest::newRow("a_b") << QByteArray("a_b") << true;
    QTest::newRow("non-ascii-letter") << QByteArray("a_\xc3\xa4") << true;
    QTest::newRow("plain") << QByteArray("value") << false;
}

void tst_LiteralQuickFixes::camelCaseOffer()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, offered);

    // The name is declared and used once, with the cursor on the first character of the use.
    const QByteArray source = "int " + name + " = 1;\n"
                              "int f() { return @" + name + "; }\n";
    QString error;
    QVERIFY2(m_case.load({{"main.cpp", source, QByteArray()}}, &error), qPrintable(error));
    QCOMPARE(ownOffers(m_case.offers(), {camelCase}), offered ? QStringList{camelCase}
                                                             : QStringList());
}

void tst_LiteralQuickFixes::camelCaseRenamesUses_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("my_value")
            << QByteArray("int my_value = 1;\nint f() { return @my_value + my_value; }\n")
            << "myValue"
            << QByteArray("int myValue = 1;\nint f() { return myValue + myValue; }\n");
    // The first letter keeps its case, the others become lower case, and the letter behind an
    // underscore is raised: MY_VALUE gives M, y, V, alue.
    QTest::newRow("MY_VALUE")
            << QByteArray("int MY_VALUE = 1;\nint f() { return @MY_VALUE; }\n")
            << "MyValue" << QByteArray("int MyValue = 1;\nint f() { return MyValue; }\n");
    // The "m_" prefix survives, underscore included, and just the rest is converted.
    QTest::newRow("m_my_value")
            << QByteArray("int m_my_value = 1;\nint f() { return @m_my_value; }\n")
            << "m_myValue" << QByteArray("int m_myValue = 1;\nint f() { return m_myValue; }\n");
    // Upper case only where an underscore raised it.
    QTest::newRow("myValue_x")
            << QByteArray("int myValue_x = 1;\nint f() { return @myValue_x; }\n")
            << "myvalueX" << QByteArray("int myvalueX = 1;\nint f() { return myvalueX; }\n");
    QTest::newRow("a_b")
            << QByteArray("int a_b = 1;\nint f() { return @a_b; }\n")
            << "aB" << QByteArray("int aB = 1;\nint f() { return aB; }\n");
    // Here the cursor is inside the declaration and not on a use, and the qualified use in f() has
    // to follow.
    QTest::newRow("namespace")
            << QByteArray("namespace my@_ns { int x; }\nint f() { return my_ns::x; }\n")
            << "myNs" << QByteArray("namespace myNs { int x; }\nint f() { return myNs::x; }\n");
}

// The operation hands the new name to the project-wide rename; replacing
// in the results pane rewrites every use.
void tst_LiteralQuickFixes::camelCaseRenamesUses()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, newName);
    QFETCH(QByteArray, expected);

    // Removes the hits of the former row, which the waits below could otherwise take for results
    // of this search.
    Core::SearchResultWindow::instance()->clearContents();
    QString error;
    QVERIFY2(m_case.load({{"main.cpp", source, expected}}, &error), qPrintable(error));
    QVERIFY2(m_case.perform(camelCase, &error), qPrintable(error));

    // The rename starts a search that runs in the background. The field may not exist yet, so its
    // pointer is tested before its text is read on each try.
    QTRY_VERIFY_WITH_TIMEOUT(TestLib::searchPageReplaceField()
                             && TestLib::searchPageReplaceField()->text() == newName, 30000);
    // The new name occurs in the expected text once for each place to rewrite: "myValue" gives 3,
    // the declaration and two uses. Waiting for that many hits makes sure the replacement covers
    // them all.
    const int uses = QString::fromUtf8(expected).count(newName);
    QTRY_COMPARE_WITH_TIMEOUT(TestLib::shownSearchHits().size(), uses, 30000);
    QAbstractButton *replace = TestLib::searchPageButton("Replace");
    QVERIFY(replace);
    QTRY_VERIFY_WITH_TIMEOUT(replace->isEnabled(), 30000);
    replace->click();
    QVERIFY2(m_case.matchesExpected(&error), qPrintable(error));
}

// Needs a full widget application, as the fixes run in real editors and the test clicks a button.
QTEST_MAIN(tst_LiteralQuickFixes)
#include "tst_literalquickfixes.moc"

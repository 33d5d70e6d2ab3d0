/*
 * Feeds literal inputs to the debugger's free helper functions for names, types, addresses and
 * expressions, and compares the complete result. A slot ending in _data fills a table, and Qt Test
 * then runs the slot without that suffix once for each row. The other slots hold their inputs
 * themselves, either because these are built in a loop or because a plain list is enough. No slot
 * leaves state behind, so rows and slots can be added or reordered freely.
 */
#include <debugger/watchutils.h>

#include <QtTest>

#include <limits>

using namespace Debugger::Internal;

class tst_WatchUtils : public QObject
{
    Q_OBJECT

private slots:
    void stepPredicates_data();
    void stepPredicates();
    void quoteType_data();
    void quoteType();
    void deepPointerType();
    void toolTipAddress_data();
    void toolTipAddress();
    void sideEffects_data();
    void sideEffects();
    void firstIdentifier_data();
    void firstIdentifier();
    void keywordsAndIdentifiers();
};

void tst_WatchUtils::stepPredicates_data()
{
    // Qt Test looks columns up by name and type at run time, so a QFETCH that differs from these
    // in either aborts the run instead of failing to compile.
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("skip");
    QTest::addColumn<bool>("leave");

    QTest::newRow("moc file") << "Foo::bar" << "/b/foo.moc" << true << false;
    QTest::newRow("metacall") << "Foo::qt_metacall" << "/src/foo.cpp" << true << false;
    QTest::newRow("d_func") << "Foo::d_func" << "/src/foo.h" << true << false;
    // For this file the path alone is enough to skip, while leaving also depends on the function.
    // The next two rows keep the path and change only the function, which turns the second flag to
    // true.
    QTest::newRow("qobject.cpp, other function") << "QObject::connect" << "/qt/qobject.cpp" << true << false;
    QTest::newRow("qobject.cpp, ~QObject") << "QObject::~QObject" << "/qt/qobject.cpp" << true << true;
    QTest::newRow("qobject.cpp, connection list")
        << "QObjectConnectionListVector::at" << "/qt/qobject.cpp" << true << true;
    QTest::newRow("qmetaobject.cpp, offset")
        << "QMetaObject::methodOffset" << "/qt/qmetaobject.cpp" << true << true;
    // Here the path decides on its own, whatever the function is called. The "current sender" row
    // is the reverse: its path is empty, so only the function name can give the answer.
    QTest::newRow("qthread.cpp, any") << "anything" << "/qt/qthread.cpp" << false << true;
    QTest::newRow("qthread_unix.cpp") << "f" << "/qt/qthread_unix.cpp" << false << true;
    QTest::newRow("current sender anywhere") << "QObjectPrivate::setCurrentSender" << "" << false << true;
    QTest::newRow("mutex pool") << "QMutexPool::get" << "/x.cpp" << false << true;
    QTest::newRow("qvector.h") << "f" << "/qt/qvector.h" << false << true;
    // The two qatomic rows differ only in the ".h" at the end and expect opposite answers, so
    // finding "qatomic" somewhere in the path must not be enough.
    QTest::newRow("qatomic header") << "f" << "/qt/qatomic_x86.h" << false << false;
    QTest::newRow("qatomic, no suffix") << "f" << "/qt/qatomic_x86" << false << true;
    QTest::newRow("ordered mutex locker") << "f" << "/qt/qorderedmutexlocker_p.hpp" << false << true;
    QTest::newRow("own code") << "main" << "/src/main.cpp" << false << false;
}

void tst_WatchUtils::stepPredicates()
{
    QFETCH(QString, function);
    QFETCH(QString, file);
    QFETCH(bool, skip);
    QFETCH(bool, leave);
    // Both predicates run on every row, so a row also pins down which of the two must stay false.
    QCOMPARE(isFunctionToSkip(function, file), skip);
    QCOMPARE(isFunctionToLeave(function, file), leave);
}

void tst_WatchUtils::quoteType_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("quoted");

    QTest::newRow("int") << QByteArray("int") << QByteArray("int");
    QTest::newRow("unsigned int") << QByteArray("unsigned int") << QByteArray("unsigned int");
    // Names with a template argument list or a "::" get quotes, while plain words such as
    // "unsigned int" above stay bare.
    QTest::newRow("template") << QByteArray("std::vector<int>") << QByteArray("'std::vector<int>'");
    QTest::newRow("pointer") << QByteArray("Foo::Bar *") << QByteArray("'Foo::Bar'*");
    // The quotes end before the stars, the blank between name and star goes, and a const behind
    // the star is dropped, so this row gives the same text as the one before it.
    QTest::newRow("const pointer") << QByteArray("Foo::Bar * const") << QByteArray("'Foo::Bar'*");
    QTest::newRow("pointer to pointer") << QByteArray("ns::A **") << QByteArray("'ns::A'**");
    QTest::newRow("comma inside template") << QByteArray("QMap<QString, int>")
                                           << QByteArray("'QMap<QString, int>'");
    // Outside angle brackets a comma or parenthesis ends a name, so only ns::A is quoted and the
    // result is void ('ns::A', int). In the template row above, the comma is part of the name.
    QTest::newRow("function type") << QByteArray("void (ns::A, int)")
                                   << QByteArray("void (ns::A, int)").replace("ns::A", "'ns::A'");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    // UTF-8 names: their bytes belong to the name, not between names.
    QTest::newRow("non-ASCII name") << QByteArray("ns::Gr\xc3\xb6\xc3\x9f" "e")
                                    << QByteArray("'ns::Gr\xc3\xb6\xc3\x9f" "e'");
    QTest::newRow("non-ASCII pointer") << QByteArray("\xc3\xa4::B *")
                                       << QByteArray("'\xc3\xa4::B'*");
}

void tst_WatchUtils::quoteType()
{
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, quoted);
    QCOMPARE(quoteTypeForGdb(type), quoted);
}

void tst_WatchUtils::deepPointerType()
{
    // Each level is one star after the quoted name, however many there are.
    const int depth = 200000;
    // A result built with one nested call per star could exhaust the stack at this depth.
    QCOMPARE(quoteTypeForGdb("ns::A" + QByteArray(depth, '*')), "'ns::A'" + QByteArray(depth, '*'));
    // Each round adds a star and a const, and since the consts are dropped the expected text is
    // the same as for bare stars.
    QByteArray constPointers = "ns::A";
    for (int i = 0; i < depth; ++i)
        constPointers += " * const";
    QCOMPARE(quoteTypeForGdb(constPointers), "'ns::A'" + QByteArray(depth, '*'));
}

void tst_WatchUtils::toolTipAddress_data()
{
    QTest::addColumn<quint64>("address");
    QTest::addColumn<QString>("text");

    // Zero is the one value that isn't padded; the row for 1 below gives 0x0001.
    QTest::newRow("0") << quint64(0) << "0x0";
    QTest::newRow("4 digits") << quint64(0x1234) << "0x1234";
    QTest::newRow("padded to 4") << quint64(0x1) << "0x0001";
    // Digits are grouped in fours from the right and the first group is filled up with zeros:
    // 401000 becomes 0040 and 1000.
    QTest::newRow("8 digits") << quint64(0x401000) << "0x0040:1000";
    QTest::newRow("12 digits") << quint64(0x7ffd12345678) << "0x7ffd:1234:5678";
    QTest::newRow("largest") << std::numeric_limits<quint64>::max() << "0xffff:ffff:ffff:ffff";
}

void tst_WatchUtils::toolTipAddress()
{
    QFETCH(quint64, address);
    QFETCH(QString, text);
    QCOMPARE(formatAddressForToolTip(address), text);
}

void tst_WatchUtils::sideEffects_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");

    // An increment or decrement at either end is cut off together with outer blanks. An empty
    // result, as in many rows below, means that the whole text was given up.
    QTest::newRow("post increment") << "i++" << "i";
    QTest::newRow("pre increment") << " ++i " << "i";
    QTest::newRow("pre decrement") << "--i" << "i";
    QTest::newRow("plain assignment kept") << "a = b" << "a = b";
    QTest::newRow("compound assignment") << "a += b" << "";
    QTest::newRow("inner increment") << "a[i++]" << "";
    QTest::newRow("string literal") << "\"text\"" << "";
    QTest::newRow("lone quote") << "\"" << "";
    QTest::newRow("preprocessor") << "#include <x>" << "";
    QTest::newRow("keyword") << "while" << "";
    QTest::newRow("bracket") << "[1]" << "";
    QTest::newRow("template start") << "<int>" << "";
    QTest::newRow("operators only") << "+-*" << "";
    QTest::newRow("only increment") << "++" << "";
    QTest::newRow("member") << "p->m_x" << "p->m_x";
    QTest::newRow("non-ASCII name") << QString::fromUtf8("größe") << QString::fromUtf8("größe");
}

void tst_WatchUtils::sideEffects()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(dropObviousSideEffects(in), out);
}

void tst_WatchUtils::firstIdentifier_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");

    // Leading blanks are passed over and the text is taken up to the first character that can't
    // belong to a name, here the "-" of "->". A leading digit does not end it, as "2abc+" below
    // shows.
    QTest::newRow("call") << "   foo->bar(1)" << "foo";
    QTest::newRow("assignment") << "x += 1" << "x";
    QTest::newRow("keyword") << "return" << "";
    QTest::newRow("to the end") << "value" << "value";
    QTest::newRow("digits first") << "2abc+" << "2abc";
    QTest::newRow("nothing") << "  " << "";
    QTest::newRow("no identifier") << "+=" << "";
    // These letters take two QChars each, so a check that looks at one QChar at a time would see
    // only surrogate halves and no letters.
    QTest::newRow("letters beyond the first plane")
        << QString::fromUtf8(" \xF0\x9D\x90\x9A\xF0\xA0\x80\x8B + 1")
        << QString::fromUtf8("\xF0\x9D\x90\x9A\xF0\xA0\x80\x8B");
}

void tst_WatchUtils::firstIdentifier()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(firstIdentifierExpression(in), out);
}

void tst_WatchUtils::keywordsAndIdentifiers()
{
    // The word doubles as the failure message, because the loop has no row name that would tell
    // which one failed.
    for (const char *word : {"auto", "const_cast", "decltype", "noexcept", "typename", "while"})
        QVERIFY2(isCppKeyword(word), word);
    // Matching is by whole word and by case: "whilex" and "Class" are rejected.
    for (const char *word : {"", "int", "static", "Class", "whilex", "this"})
        QVERIFY2(!isCppKeyword(word), word);
    QVERIFY(containsIdentifierChar("+_"));
    QVERIFY(containsIdentifierChar(QString::fromUtf8("+ä")));
    QVERIFY(!containsIdentifierChar("+-*/ ()"));
    QVERIFY(!containsSideEffectOperator("a <<= 1"));
    QVERIFY(containsSideEffectOperator("a ^= 1"));
    // One call takes off one pointer level, along with the blank before the star and a const after
    // it, so "Foo **" still has a star left.
    QCOMPARE(stripPointerSuffix("Foo * const"), QByteArray("Foo"));
    QCOMPARE(stripPointerSuffix("Foo **"), QByteArray("Foo *"));
    QCOMPARE(stripPointerSuffix("Foo"), QByteArray("Foo"));
}

// The guiless main creates a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(tst_WatchUtils)

#include "tst_watchutils.moc"

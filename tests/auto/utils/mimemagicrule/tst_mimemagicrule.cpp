/*
 * Checks magic rules, which decide from the bytes of a sample whether it fits a type: how a rule
 * is built or rejected, how its value and mask are read, where it may match, and how nested rules
 * narrow it. Two table-driven tests build one rule per row, the first looking at validity and
 * error text, the second at the match result. The other tests build rules through a small helper
 * and then nest, copy or compare them. The last one groups rules in a matcher that joins them to a
 * MIME type and a priority.
 */
#include <utils/mimetypes/mimemagicrule_p.h>
#include <utils/mimetypes/mimemagicrulematcher_p.h>

#include <QtTest>

using namespace Utils::Internal;

// Needed for Type to serve as a test column: addColumn and QFETCH go through the meta-type system.
// The macro has to stand outside any namespace and ahead of the first use.
Q_DECLARE_METATYPE(Utils::Internal::MimeMagicRule::Type)

static const bool littleEndianHost = QSysInfo::ByteOrder == QSysInfo::LittleEndian;

// No error string is passed on, so a rejected rule shows up here only through the later checks;
// tests that care about the reason call the constructor themselves.
static MimeMagicRule rule(MimeMagicRule::Type type, const QByteArray &value, int start, int end,
                          const QByteArray &mask = QByteArray())
{
    return MimeMagicRule(type, value, start, end, mask);
}

class tst_MimeMagicRule : public QObject
{
    Q_OBJECT

private slots:
    void construction_data();
    void construction();
    void typeNames();
    void mask();
    void matches_data();
    void matches();
    void nestedRules();
    void copiesKeepNestedRules();
    void equality();
    void matcher();
};

void tst_MimeMagicRule::construction_data()
{
    QTest::addColumn<MimeMagicRule::Type>("type");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("mask");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("error");

    QTest::newRow("string") << MimeMagicRule::String << QByteArray("\\x7fELF") << QByteArray()
                            << true << "";
    QTest::newRow("empty-value") << MimeMagicRule::String << QByteArray() << QByteArray() << false
                                 << "Invalid empty magic rule value";
    QTest::newRow("empty-number") << MimeMagicRule::Byte << QByteArray() << QByteArray() << false
                                  << "Invalid empty magic rule value";
    QTest::newRow("number-not-a-number") << MimeMagicRule::Big16 << QByteArray("0xZZ")
                                         << QByteArray() << false
                                         << "Invalid magic rule value \"0xZZ\"";
    // For a string rule the mask must be "0x" followed by hex digits; without the prefix it is
    // refused.
    QTest::newRow("mask-without-prefix") << MimeMagicRule::String << QByteArray("ab")
                                         << QByteArray("ff00") << false
                                         << "Invalid magic rule mask \"ff00\"";
    QTest::newRow("mask-too-short") << MimeMagicRule::String << QByteArray("a") << QByteArray("0xf")
                                    << false << "Invalid magic rule mask \"0xf\"";
    // A string mask needs one byte per byte of the value: "abcd" takes eight hex digits, and
    // "0xff" supplies a single byte.
    QTest::newRow("mask-size") << MimeMagicRule::String << QByteArray("abcd") << QByteArray("0xff")
                               << false << "Invalid magic rule mask size \"0xff\"";
    QTest::newRow("regexp-invalid") << MimeMagicRule::RegExp << QByteArray("(") << QByteArray()
                                    << false << "Invalid magic rule regexp value \"(\"";
    // Numbers must fit the width of their type: 0x1ff is 511, above the 255 a byte can hold, and
    // 0x10000 in the next row is one more than 16 bits allow.
    QTest::newRow("byte-out-of-range") << MimeMagicRule::Byte << QByteArray("0x1ff") << QByteArray()
                                       << false << "Invalid magic rule value \"0x1ff\"";
    QTest::newRow("big16-out-of-range") << MimeMagicRule::Big16 << QByteArray("0x10000")
                                        << QByteArray() << false
                                        << "Invalid magic rule value \"0x10000\"";
    // Unlike a string rule, a numeric rule stays valid and reports no error when its mask can't be
    // read as a number.
    QTest::newRow("unreadable-number-mask") << MimeMagicRule::Byte << QByteArray("1")
                                            << QByteArray("zz") << true << "";
    QTest::newRow("invalid-type") << MimeMagicRule::Invalid << QByteArray("x") << QByteArray()
                                  << false << "Invalid magic rule type";
    QTest::newRow("type-beyond-range") << MimeMagicRule::Type(12) << QByteArray("x")
                                       << QByteArray() << false << "Invalid magic rule type";
}

void tst_MimeMagicRule::construction()
{
    QFETCH(MimeMagicRule::Type, type);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, mask);
    QFETCH(bool, valid);
    QFETCH(QString, error);

    QString errorString;
    const MimeMagicRule rule(type, value, 0, 0, mask, &errorString);
    QCOMPARE(rule.isValid(), valid);
    QCOMPARE(errorString, error);
    // A rejected rule reports Invalid whatever type was asked for, yet still hands back the value
    // it was given.
    QCOMPARE(rule.type(), valid ? type : MimeMagicRule::Invalid);
    QCOMPARE(rule.value(), value);
}

void tst_MimeMagicRule::typeNames()
{
    // The position in this list is the numeric value of the enumerator, so a change in the order
    // of Type has to be repeated here.
    const QByteArrayList names = {"invalid", "string", "regexp", "host16", "host32",
                                  "big16", "big32", "little16", "little32", "byte"};
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(MimeMagicRule::typeName(MimeMagicRule::Type(i)), names.at(i));
        QCOMPARE(MimeMagicRule::type(names.at(i)), MimeMagicRule::Type(i));
    }
    // Names are looked up with regard to case, and one that isn't known gives Invalid.
    QCOMPARE(MimeMagicRule::type("String"), MimeMagicRule::Invalid);
    QCOMPARE(MimeMagicRule::type("unknown"), MimeMagicRule::Invalid);
}

void tst_MimeMagicRule::mask()
{
    // A string rule without a mask reports a full one, two hex digits per byte of the value.
    QCOMPARE(rule(MimeMagicRule::String, "ab", 0, 0).mask(), QByteArray("0xffff"));
    // The length follows the decoded value: seven characters as written become four bytes, hence
    // eight digits.
    QCOMPARE(rule(MimeMagicRule::String, "\\x7fELF", 0, 0).mask(), QByteArray("0xffffffff"));
    // String masks come back in lower case, whereas a numeric rule returns the mask text as
    // written, or nothing if there was none.
    QCOMPARE(rule(MimeMagicRule::String, "ab", 0, 0, "0xFF0A").mask(), QByteArray("0xff0a"));
    QCOMPARE(rule(MimeMagicRule::Big16, "1", 0, 0, "0xFF00").mask(), QByteArray("0xFF00"));
    QCOMPARE(rule(MimeMagicRule::Big16, "1", 0, 0).mask(), QByteArray());
}

void tst_MimeMagicRule::matches_data()
{
    QTest::addColumn<MimeMagicRule::Type>("type");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QByteArray>("mask");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("matches");

    const auto S = MimeMagicRule::String;
    const QByteArray include = "#include <x.h>\n";
    QTest::newRow("string-in-range") << S << QByteArray("#include ") << 0 << 2000 << QByteArray()
                                     << QByteArray(1500, ' ') + include << true;
    // The end of the range is inclusive and limits where a match may begin, not where it stops:
    // here it begins at 2000 and runs past it, while 2001 in the next row is too late.
    QTest::newRow("string-at-range-end") << S << QByteArray("#include ") << 0 << 2000
                                         << QByteArray() << QByteArray(2000, ' ') + include << true;
    QTest::newRow("string-beyond-range") << S << QByteArray("#include ") << 0 << 2000
                                         << QByteArray() << QByteArray(2001, ' ') + include << false;
    QTest::newRow("string-at-sample-end") << S << QByteArray("end") << 0 << 100 << QByteArray()
                                          << QByteArray("the end") << true;
    QTest::newRow("string-past-sample-end") << S << QByteArray("ends") << 0 << 100 << QByteArray()
                                            << QByteArray("the end") << false;
    // The zero byte behind a byte array's data is not part of the sample.
    QTest::newRow("string-zero-past-sample-end") << S << QByteArray("ab\\0") << 0 << 10
                                                 << QByteArray() << QByteArray("xab") << false;
    QTest::newRow("end-below-start") << S << QByteArray("a") << 5 << 2 << QByteArray()
                                     << QByteArray("aaaaaaaa") << false;
    // The range -5 to 0 is cut down to offset 0, where "AB" stands; -5 to -1 in the next row
    // leaves no offset to try.
    QTest::newRow("negative-start-clipped") << S << QByteArray("AB") << -5 << 0 << QByteArray()
                                            << QByteArray("AB") << true;
    QTest::newRow("negative-range") << S << QByteArray("AB") << -5 << -1 << QByteArray()
                                    << QByteArray("AB") << false;

    // The literal is split because a hex escape takes every hex digit that follows, and E is one.
    // The size of 6 counts four magic bytes and two more.
    const QByteArray elf("\x7f" "ELF\x02\x01", 6);
    QTest::newRow("hex-escape") << S << QByteArray("\\x7fELF") << 0 << 0 << QByteArray() << elf
                                << true;
    QTest::newRow("hex-escape-second-byte-differs") << S << QByteArray("\\x7fELF") << 0 << 0
                                                    << QByteArray() << QByteArray("\x7f" "XLF")
                                                    << false;
    // The second mask byte is 00, which drops that position from the comparison, so X passes where
    // the value has E.
    QTest::newRow("mask-skips-second-byte") << S << QByteArray("\\x7fELF") << 0 << 0
                                            << QByteArray("0xff00ffff")
                                            << QByteArray("\x7f" "XLF") << true;
    // Z is not a hex digit and adds nothing to the number, while the 1 after it still counts: the
    // result is the single byte 0x01.
    QTest::newRow("hex-non-digit-adds-nothing") << S << QByteArray("\\xZ1") << 0 << 0
                                                << QByteArray() << QByteArray("\x01") << true;
    QTest::newRow("octal-escape") << S << QByteArray("\\177ELF") << 0 << 0 << QByteArray() << elf
                                  << true;
    // Three octal digits starting with 4 would exceed a byte, so the escape ends after two: octal
    // 47 is 39, the apostrophe, and the 7 stays an ordinary character.
    QTest::newRow("octal-third-digit-only-after-0-3") << S << QByteArray("\\477") << 0 << 0
                                                      << QByteArray() << QByteArray("'7") << true;
    QTest::newRow("newline-and-return") << S << QByteArray("a\\nb\\r") << 0 << 0 << QByteArray()
                                        << QByteArray("a\nb\r") << true;
    QTest::newRow("escaped-backslash") << S << QByteArray("\\\\") << 0 << 0 << QByteArray()
                                       << QByteArray("\\") << true;
    // The sample needs its explicit size of 2, since a QByteArray made from a plain literal would
    // end at the zero byte.
    QTest::newRow("trailing-backslash-is-zero") << S << QByteArray("a\\") << 0 << 0
                                                << QByteArray() << QByteArray("a\0", 2) << true;

    const auto R = MimeMagicRule::RegExp;
    // With start and end both 0 a regular expression isn't tied to offset 0: "foo" is found on the
    // second line. The caret matches after a newline too.
    QTest::newRow("regexp-caret-any-line") << R << QByteArray("^foo") << 0 << 0 << QByteArray()
                                           << QByteArray("bar\nfoo") << true;
    QTest::newRow("regexp-dot-matches-newline") << R << QByteArray("a.b") << 0 << 0 << QByteArray()
                                                << QByteArray("a\nb") << true;
    // The text searched ends at the first zero byte, so "foo" behind it goes unseen even though
    // the sample has 7 bytes.
    QTest::newRow("regexp-stops-at-zero") << R << QByteArray("foo") << 0 << 0 << QByteArray()
                                          << QByteArray("bar\0foo", 7) << false;
    // Here the end cuts off the text instead of limiting where a match begins: with 3 only "bar"
    // is searched, with 6 in the next row the whole of "barfoo".
    QTest::newRow("regexp-end-limits-text") << R << QByteArray("foo") << 0 << 3 << QByteArray()
                                            << QByteArray("barfoo") << false;
    QTest::newRow("regexp-within-end") << R << QByteArray("foo") << 0 << 6 << QByteArray()
                                       << QByteArray("barfoo") << true;
    QTest::newRow("regexp-from-start") << R << QByteArray("bar") << 1 << 6 << QByteArray()
                                       << QByteArray("barfoo") << false;
    // Offsets count decoded characters, not bytes: the first two bytes are one UTF-8 character, so
    // x is character 1 although it is byte 2.
    QTest::newRow("regexp-counts-characters") << R << QByteArray("x") << 1 << 2 << QByteArray()
                                              << QByteArray("\xc3\xa4x") << true;
    QTest::newRow("regexp-negative-start") << R << QByteArray("bar") << -3 << 6 << QByteArray()
                                           << QByteArray("barfoo") << true;

    const QByteArray bytes1234("\x12\x34", 2);
    const QByteArray bytes3412("\x34\x12", 2);
    QTest::newRow("big16") << MimeMagicRule::Big16 << QByteArray("0x1234") << 0 << 0
                           << QByteArray() << bytes1234 << true;
    QTest::newRow("big16-other-order") << MimeMagicRule::Big16 << QByteArray("0x1234") << 0 << 0
                                       << QByteArray() << bytes3412 << false;
    QTest::newRow("little16") << MimeMagicRule::Little16 << QByteArray("0x1234") << 0 << 0
                              << QByteArray() << bytes3412 << true;
    // The host types follow the byte order of the machine, so the sample is picked at run time to
    // let the row hold on either kind.
    QTest::newRow("host16") << MimeMagicRule::Host16 << QByteArray("0x1234") << 0 << 0
                            << QByteArray() << (littleEndianHost ? bytes3412 : bytes1234) << true;
    // The mask is applied to the number read from the sample: 0x1299 & 0xff00 gives 0x1200. In the
    // next row 0x1300 remains, which differs.
    QTest::newRow("big16-mask") << MimeMagicRule::Big16 << QByteArray("0x1200") << 0 << 0
                                << QByteArray("0xff00") << QByteArray("\x12\x99", 2) << true;
    QTest::newRow("big16-mask-first-byte") << MimeMagicRule::Big16 << QByteArray("0x1200") << 0
                                           << 0 << QByteArray("0xff00")
                                           << QByteArray("\x13\x00", 2) << false;
    QTest::newRow("big32") << MimeMagicRule::Big32 << QByteArray("0x7f454c46") << 0 << 0
                           << QByteArray() << elf << true;
    QTest::newRow("little32") << MimeMagicRule::Little32 << QByteArray("0x464c457f") << 0 << 0
                              << QByteArray() << elf << true;
    QTest::newRow("host32") << MimeMagicRule::Host32
                            << QByteArray(littleEndianHost ? "0x464c457f" : "0x7f454c46") << 0
                            << 0 << QByteArray() << elf << true;
    // The number starts at offset 3. Offset 4 lies in the range as well but has only one byte
    // left, too few for 16 bits.
    QTest::newRow("number-in-range") << MimeMagicRule::Big16 << QByteArray("0x1234") << 0 << 4
                                     << QByteArray() << QByteArray("\0\0\0\x12\x34", 5) << true;
    // Numbers follow the C prefixes: a leading 0 means octal, so 0377 is 255, 0x means hex, and 65
    // below is decimal.
    QTest::newRow("byte-octal") << MimeMagicRule::Byte << QByteArray("0377") << 0 << 0
                                << QByteArray() << QByteArray("\xff") << true;
    QTest::newRow("byte-mask") << MimeMagicRule::Byte << QByteArray("0x40") << 0 << 0
                               << QByteArray("0xf0") << QByteArray("\x4f") << true;
    QTest::newRow("byte-decimal") << MimeMagicRule::Byte << QByteArray("65") << 0 << 0
                                  << QByteArray() << QByteArray("A") << true;
    // Equal start and end name a single offset: ten bytes fill offsets 0 to 9, so there is nothing
    // to read at 10. An eleventh byte in the next row makes it match.
    QTest::newRow("offset-alone-short-sample") << MimeMagicRule::Byte << QByteArray("0x41") << 10
                                               << 10 << QByteArray() << QByteArray(10, 'A')
                                               << false;
    QTest::newRow("offset-alone") << MimeMagicRule::Byte << QByteArray("0x41") << 10 << 10
                                  << QByteArray() << QByteArray(11, 'A') << true;
    QTest::newRow("offset-alone-not-before") << MimeMagicRule::Byte << QByteArray("0x41") << 10
                                             << 10 << QByteArray()
                                             << QByteArray(10, 'A') + 'B' << false;
    QTest::newRow("number-negative-start") << MimeMagicRule::Byte << QByteArray("0x41") << -2 << 0
                                           << QByteArray() << QByteArray("A") << true;
    QTest::newRow("number-sample-too-short") << MimeMagicRule::Big32 << QByteArray("0x7f454c46")
                                             << 0 << 0 << QByteArray() << QByteArray("\x7f" "EL")
                                             << false;
    // At offset 1 only the A is left. Reading on into the terminating zero behind the data would
    // give 0x4100 and a false match.
    QTest::newRow("number-zero-past-sample-end") << MimeMagicRule::Big16 << QByteArray("0x4100")
                                                 << 0 << 10 << QByteArray() << QByteArray("xA")
                                                 << false;
}

void tst_MimeMagicRule::matches()
{
    QFETCH(MimeMagicRule::Type, type);
    QFETCH(QByteArray, value);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QByteArray, mask);
    QFETCH(QByteArray, data);
    QFETCH(bool, matches);

    QString error;
    const MimeMagicRule rule(type, value, start, end, mask, &error);
    // Validity is checked first, so that a mistake in a row shows the constructor's error instead
    // of passing for a sample that doesn't match.
    QVERIFY2(rule.isValid(), qPrintable(error));
    QCOMPARE(rule.matches(data), matches);
}

void tst_MimeMagicRule::nestedRules()
{
    // The outer rule has to match and then at least one nested rule: "ABC" and "ABD" pass through
    // either branch, "ABE" fails both, and "XBC" fails outside although its C is in place.
    MimeMagicRule outer = rule(MimeMagicRule::String, "AB", 0, 0);
    outer.m_subMatches.append(rule(MimeMagicRule::String, "C", 2, 2));
    outer.m_subMatches.append(rule(MimeMagicRule::String, "D", 2, 2));

    QVERIFY(outer.matches("ABC"));
    QVERIFY(outer.matches("ABD"));
    QVERIFY(!outer.matches("ABE"));
    QVERIFY(!outer.matches("XBC"));
}

// A list that is duplicated element by element must keep what its rules mean.
void tst_MimeMagicRule::copiesKeepNestedRules()
{
    MimeMagicRule outer = rule(MimeMagicRule::String, "AB", 0, 0);
    outer.m_subMatches.append(rule(MimeMagicRule::String, "C", 2, 2));

    // "ABE" is the telling sample: the outer rule alone accepts it, so a copy that lost its nested
    // rules would match.
    const MimeMagicRule copy(outer);
    QCOMPARE(copy.m_subMatches.size(), 1);
    QVERIFY(!copy.matches("ABE"));

    // The target starts out as a rule of another type, so the assignment has to replace type and
    // value along with the nested rules.
    MimeMagicRule assigned = rule(MimeMagicRule::Byte, "1", 0, 0);
    assigned = outer;
    QVERIFY(!assigned.matches("ABE"));
    QVERIFY(assigned.matches("ABC"));

    QList<MimeMagicRule> list{outer};
    // Both lists share their data at this point; a rule is copied only once one of them is
    // changed.
    QList<MimeMagicRule> other = list;
    other.append(rule(MimeMagicRule::String, "Z", 0, 0)); // detaches, copying each rule
    QVERIFY(!other.first().matches("ABE"));
}

void tst_MimeMagicRule::equality()
{
    const MimeMagicRule a = rule(MimeMagicRule::String, "ab", 0, 10);
    QCOMPARE(a, rule(MimeMagicRule::String, "ab", 0, 10));
    // A missing mask equals one written out in full, since either way each bit is compared.
    QCOMPARE(a, rule(MimeMagicRule::String, "ab", 0, 10, "0xffff"));
    QVERIFY(a != rule(MimeMagicRule::String, "ab", 0, 10, "0xff00"));
    QVERIFY(a != rule(MimeMagicRule::String, "ab", 0, 11));
    QVERIFY(a != rule(MimeMagicRule::RegExp, "ab", 0, 10));
    // The same number written two ways: the text as written counts.
    QVERIFY(rule(MimeMagicRule::Byte, "0x10", 0, 0) != rule(MimeMagicRule::Byte, "16", 0, 0));

    MimeMagicRule nested = a;
    nested.m_subMatches.append(rule(MimeMagicRule::String, "c", 2, 2));
    // Nested rules take no part in the comparison. Equality therefore can't show that a copy is
    // complete, which is why the copy test goes by match results.
    QCOMPARE(nested, a);
}

void tst_MimeMagicRule::matcher()
{
    MimeMagicRuleMatcher matcher("application/x-executable", 50);
    matcher.addRules({rule(MimeMagicRule::String, "\\x7fELF", 0, 0)});
    // A second call adds to the rules already there instead of replacing them, hence the count of
    // 2, and a single matching rule is enough for the matcher.
    matcher.addRules({rule(MimeMagicRule::String, "MZ", 0, 0)});

    QCOMPARE(matcher.magicRules().size(), 2);
    QCOMPARE(matcher.priority(), 50u);
    QCOMPARE(matcher.mimetype(), QString("application/x-executable"));
    QVERIFY(matcher.matches("MZ\x90"));
    QVERIFY(matcher.matches("\x7f" "ELF"));
    QVERIFY(!matcher.matches("PK"));
    // A matcher without rules accepts nothing.
    QVERIFY(!MimeMagicRuleMatcher("a/b", 50).matches("MZ"));
}

// Supplies main() with a QCoreApplication and no GUI. The .moc file has to be included below
// because the Q_OBJECT class is declared in a source file, not a header.
QTEST_GUILESS_MAIN(tst_MimeMagicRule)

#include "tst_mimemagicrule.moc"

/*
 * Tests the UTF-8 functions and character classes of the TARN library with fixed QtTest rows and
 * with the Unicode character database. Each _data slot fills the table from which the slot of the
 * same name fetches, so column names and types must agree in both. The slots share no state and
 * can run alone or in any order. Only classesMatchUnicode50() depends on files outside the
 * program; it builds two tables over all code points and compares the classes with them.
 */
#include <TARN/tnunicode.h>

#include <QFile>
#include <QHash>
#include <QVector>
#include <QtTest>

#include <testlib/requiretool.h>

static const char unicodeDir[] = "/usr/share/unicode";

class tst_TarnUnicode : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void countChars_data();
    void countChars();
    void validLength_data();
    void validLength();
    void classes_data();
    void classes();
    void forbiddenChars();
    void classesMatchUnicode50();
};

void tst_TarnUnicode::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<int>("length");

    QTest::newRow("ascii") << QByteArray("a") << 0x61u << 1;
    QTest::newRow("two-bytes") << QByteArray("\xC3\xA9") << 0xE9u << 2;
    // The payload bits are 0x2, 0x02 and 0x2C: 0x2000 + 0x80 + 0x2C = 0x20AC.
    QTest::newRow("three-bytes") << QByteArray("\xE2\x82\xAC") << 0x20ACu << 3;
    QTest::newRow("four-bytes") << QByteArray("\xF0\x9F\x98\x80") << 0x1F600u << 4;
    QTest::newRow("invalid-lead") << QByteArray("\xF8\x80\x80\x80") << 0u << 0;
    // Here the code point is 0 but the length is 2, so a length of 0 is not the only sign of input
    // without a character.
    QTest::newRow("stray-continuation") << QByteArray("\x80\x80") << 0u << 2;
    // a zero byte ends the text: the decoder does not read past it
    QTest::newRow("lead-at-end") << QByteArray("\xF0") << 0u << 0;
    // QByteArray puts a zero byte after its data, and that byte stands where the third one is due.
    QTest::newRow("cut-short") << QByteArray("\xE2\x82") << 0u << 0;
}

void tst_TarnUnicode::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(uint, codePoint);
    QFETCH(int, length);

    // No row expects -1, so a call that leaves the length unwritten fails even in the rows that
    // expect 0.
    int actualLength = -1;
    QCOMPARE(tn_decodeUtf8(bytes.constData(), &actualLength), codePoint);
    QCOMPARE(actualLength, length);
    // The length pointer is optional, and leaving it out must not change the code point.
    QCOMPARE(tn_decodeUtf8(bytes.constData(), nullptr), codePoint);
}

void tst_TarnUnicode::countChars_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");

    QTest::newRow("mixed") << QByteArray("a\xC3\xA9\xE2\x82\xAC") << 3;
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, c and
    // d would become part of the escape. Counting ends at the bad byte, so only a and b count.
    QTest::newRow("stops-at-invalid") << QByteArray("ab\xF8" "cd") << 2;
    QTest::newRow("empty") << QByteArray() << 0;
}

void tst_TarnUnicode::countChars()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    QCOMPARE(tn_countUtf8Chars(bytes.constData(), bytes.size()), count);
}

void tst_TarnUnicode::validLength_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("length");

    QTest::newRow("ascii") << QByteArray("a") << 1;
    QTest::newRow("two-bytes") << QByteArray("\xC3\xA9") << 2;
    // The limits of each length are tested from both sides. C2 80 is U+0080, the first code point
    // that needs two bytes; C1 BF below would spell U+007F, which fits in one.
    QTest::newRow("smallest-two") << QByteArray("\xC2\x80") << 2;
    QTest::newRow("three-bytes") << QByteArray("\xE2\x82\xAC") << 3;
    QTest::newRow("smallest-three") << QByteArray("\xE0\xA0\x80") << 3;
    // This is U+D7FF, and the next row is U+E000. The surrogates between them, D800 to DFFF, are
    // rejected further down although their bytes have the right shape.
    QTest::newRow("before-surrogates") << QByteArray("\xED\x9F\xBF") << 3;
    QTest::newRow("after-surrogates") << QByteArray("\xEE\x80\x80") << 3;
    QTest::newRow("four-bytes") << QByteArray("\xF0\x9F\x98\x80") << 4;
    QTest::newRow("smallest-four") << QByteArray("\xF0\x90\x80\x80") << 4;
    // F4 8F BF BF is U+10FFFF; one more gives F4 90 80 80, the rejected "above-unicode" row.
    QTest::newRow("last") << QByteArray("\xF4\x8F\xBF\xBF") << 4;
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("stray-continuation") << QByteArray("\x80\x80") << 0;
    // A lead byte must not swallow the ASCII character after it, here a slash.
    QTest::newRow("lead-then-ascii") << QByteArray("\xC3/") << 0;
    QTest::newRow("second-continuation-missing") << QByteArray("\xE2\x82/") << 0;
    QTest::newRow("third-continuation-missing") << QByteArray("\xF0\x9F\x98.") << 0;
    QTest::newRow("cut-short") << QByteArray("\xE2\x82") << 0;
    // C0 AE would decode to 0x2E, a full stop, in two bytes instead of one. Such overlong forms
    // have length 0.
    QTest::newRow("overlong-c0") << QByteArray("\xC0\xAE") << 0;
    QTest::newRow("overlong-c1") << QByteArray("\xC1\xBF") << 0;
    QTest::newRow("overlong-three") << QByteArray("\xE0\x9F\xBF") << 0;
    QTest::newRow("surrogate-first") << QByteArray("\xED\xA0\x80") << 0;
    QTest::newRow("surrogate-last") << QByteArray("\xED\xBF\xBF") << 0;
    QTest::newRow("overlong-four") << QByteArray("\xF0\x8F\xBF\xBF") << 0;
    QTest::newRow("above-unicode") << QByteArray("\xF4\x90\x80\x80") << 0;
    QTest::newRow("lead-f5") << QByteArray("\xF5\x80\x80\x80") << 0;
    QTest::newRow("lead-f8") << QByteArray("\xF8\x80\x80\x80") << 0;
}

void tst_TarnUnicode::validLength()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, length);
    QCOMPARE(tn_validUtf8Length(bytes.constData()), length);
}

void tst_TarnUnicode::classes_data()
{
    QTest::addColumn<uint>("cp");
    QTest::addColumn<bool>("letter");
    QTest::addColumn<bool>("digit");
    QTest::addColumn<bool>("space");

    QTest::newRow("underscore") << uint('_') << false << false << false;
    QTest::newRow("latin") << uint('x') << true << false << false;
    QTest::newRow("e-acute") << 0xE9u << true << false << false;
    QTest::newRow("cjk") << 0x4E2Du << true << false << false;
    QTest::newRow("math-bold-a") << 0x1D400u << true << false << false;
    QTest::newRow("ascii-digit") << uint('7') << false << true << false;
    QTest::newRow("arabic-indic-digit") << 0x661u << false << true << false;
    QTest::newRow("nbsp") << 0xA0u << false << false << true;
    QTest::newRow("tab") << uint('\t') << false << false << true;
    QTest::newRow("line-separator") << 0x2028u << false << false << true;
    // Control characters count as space, so code point 0 does too; classesMatchUnicode50() applies
    // the same rule through category Cc.
    QTest::newRow("nul") << 0u << false << false << true;
    // assigned only after 5.0: unassigned here
    QTest::newRow("devanagari-after-5.0") << 0x0900u << false << false << false;
    QTest::newRow("beyond-unicode") << 0x110000u << false << false << false;
}

void tst_TarnUnicode::classes()
{
    QFETCH(uint, cp);
    QFETCH(bool, letter);
    QFETCH(bool, digit);
    QFETCH(bool, space);
    // The casts make any nonzero result equal to true, so the functions need not return exactly 1.
    QCOMPARE(bool(tn_isLetter(cp)), letter);
    QCOMPARE(bool(tn_isDigit(cp)), digit);
    QCOMPARE(bool(tn_isSpace(cp)), space);
}

void tst_TarnUnicode::forbiddenChars()
{
    const QByteArray forbidden = "\"*,;<=>?\\|~";
    // The test for cp < 128 must come before the cast to char, which keeps only the low byte:
    // 0x12A would turn into 0x2A, the asterisk, and be expected as forbidden.
    for (uint cp = 0; cp < 0x3000; ++cp)
        QVERIFY2(bool(tn_isForbiddenChar(cp)) == (cp < 128 && forbidden.contains(char(cp))),
                 qPrintable(QString::number(cp, 16)));
}

// Reads the general category of every code point assigned by Unicode 5.0 from
// the character database and compares the classes for all code points.
void tst_TarnUnicode::classesMatchUnicode50()
{
    QFile data(QString::fromLatin1(unicodeDir) + QLatin1String("/UnicodeData.txt"));
    QFile ages(QString::fromLatin1(unicodeDir) + QLatin1String("/DerivedAge.txt"));
    VORTANE_REQUIRE_TOOL(data.open(QIODevice::ReadOnly) && ages.open(QIODevice::ReadOnly),
                         "the Unicode character database (unicode-data)");

    const int limit = 0x110000;
    QVector<bool> assigned(limit, false);
    while (!ages.atEnd()) {
        QByteArray line = ages.readLine();
        // Cuts off the comment, so that blank lines and lines holding only a comment end up empty
        // and are skipped.
        line = line.left(line.indexOf('#')).trimmed();
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split(';');
        const QList<QByteArray> version = fields.at(1).trimmed().split('.');
        // Keeps versions up to and including 5.0: 4.1 and 5.0 pass, 5.1 and 6.0 are skipped.
        if (version.at(0).toInt() > 5 || (version.at(0).toInt() == 5 && version.at(1).toInt() > 0))
            continue;
        // "0041..005A" splits into "0041", an empty part and "005A", so first and last are the two
        // ends. A single code point gives one part, which serves as both.
        const QList<QByteArray> range = fields.at(0).trimmed().split('.');
        const int first = range.first().toInt(nullptr, 16);
        const int last = range.last().toInt(nullptr, 16);
        for (int cp = first; cp <= last; ++cp)
            assigned[cp] = true;
    }

    QVector<QByteArray> category(limit, QByteArray("Cn"));
    int rangeStart = -1;
    while (!data.atEnd()) {
        const QList<QByteArray> fields = data.readLine().split(';');
        if (fields.size() < 3)
            continue;
        const int cp = fields.at(0).toInt(nullptr, 16);
        // Large blocks have only two lines in UnicodeData.txt, one ending in "First>" and one in
        // "Last>". The first only stores its start; the second fills the whole range with its
        // category.
        if (fields.at(1).endsWith(", First>")) {
            rangeStart = cp;
            continue;
        }
        const int first = fields.at(1).endsWith(", Last>") ? rangeStart : cp;
        for (int c = first; c <= cp; ++c)
            category[c] = fields.at(2);
    }

    int checked = 0;
    for (int cp = 0; cp < limit; ++cp) {
        // The database may be newer than 5.0, so a category counts only if the code point was
        // assigned by then; later ones are treated as Cn.
        const QByteArray cat = assigned[cp] ? category[cp] : QByteArray("Cn");
        const bool letter = cat.startsWith('L');
        const bool digit = cat == "Nd";
        const bool space = cat == "Zs" || cat == "Zl" || cat == "Zp" || cat == "Cc";
        if (bool(tn_isLetter(cp)) != letter || bool(tn_isDigit(cp)) != digit
            || bool(tn_isSpace(cp)) != space) {
            QFAIL(qPrintable(QStringLiteral("U+%1 (%2)").arg(cp, 4, 16, QLatin1Char('0'))
                                 .arg(QString::fromLatin1(cat))));
        }
        checked += letter;
    }
    // Adding a bool counts the letters, so agreement on a nearly empty set of letters is not
    // enough to pass.
    QVERIFY(checked > 90000);
}

QTEST_GUILESS_MAIN(tst_TarnUnicode)

#include "tst_tarnunicode.moc"

/*
 * Checks glob matching at two levels: one pattern against one file name, and an index that weighs
 * the patterns of several types to name the best ones. The table-driven tests pair a slot that
 * fills rows with one that runs once per row. Rows for the index are short strings, which
 * makeIndex parses and adds in list order, since that order shows in the results. The last two
 * tests read the index's containers directly, so they depend on which container takes a pattern.
 */
#include <utils/mimetypes/mimeglobpattern_p.h>

#include <QtTest>

using namespace Utils::Internal;

// "pattern weight type [cs]" per entry, in the order the definitions would give them.
static MimeAllGlobPatterns makeIndex(const QStringList &globs)
{
    MimeAllGlobPatterns index;
    for (const QString &glob : globs) {
        // Fields must be separated by exactly one space: a second one would yield an empty part
        // and shift the weight and type.
        const QStringList parts = glob.split(QLatin1Char(' '));
        // value(3) gives an empty string when the fourth field is absent, where at(3) would
        // assert, so an entry without "cs" ignores case.
        const Qt::CaseSensitivity cs = parts.value(3) == QLatin1String("cs") ? Qt::CaseSensitive
                                                                              : Qt::CaseInsensitive;
        // toInt accepts "-1", which the cast turns into the largest unsigned value; the
        // negative-weight rows need that, as toUInt would fail on the sign and give 0.
        index.addGlob(MimeGlobPattern(parts.at(0), parts.at(2), unsigned(parts.at(1).toInt()), cs));
    }
    return index;
}

// Qt Test calls the private slots in order of declaration and takes a slot ending in _data as the
// table for its namesake, so the two names must stay in step.
class tst_MimeGlobPattern : public QObject
{
    Q_OBJECT

private slots:
    void matchFileName_data();
    void matchFileName();
    void isFastPattern_data();
    void isFastPattern();
    void matchingGlobs_data();
    void matchingGlobs();
    void storedOnce();
    void removeMimeType();
};

void tst_MimeGlobPattern::matchFileName_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("matches");

    QTest::newRow("extension-any-case") << "*.cpp" << false << "FILE.CPP" << true;
    QTest::newRow("extension-other") << "*.cpp" << false << "file.c" << false;
    QTest::newRow("case-sensitive-C") << "*.C" << true << "FILE.C" << true;
    QTest::newRow("case-sensitive-c-vs-C") << "*.c" << true << "FILE.C" << false;
    QTest::newRow("tilde") << "*~" << false << "notes~" << true;
    QTest::newRow("tilde-alone") << "*~" << false << "~" << true;
    QTest::newRow("tilde-missing") << "*~" << false << "notes" << false;
    // A bare star accepts even an empty name, whereas the empty pattern in the last row does not.
    QTest::newRow("star-matches-empty") << "*" << false << "" << true;
    // Behind a lone leading star the question mark stands for itself: ".?" has to be the literal
    // ending, so "a.?" matches and "a.b" does not.
    QTest::newRow("question-after-star-is-literal") << "*.?" << false << "a.?" << true;
    QTest::newRow("question-after-star-no-wildcard") << "*.?" << false << "a.b" << false;
    QTest::newRow("prefix") << "README*" << false << "readme.md" << true;
    QTest::newRow("prefix-too-short") << "README*" << false << "READ" << false;
    QTest::newRow("prefix-not-at-start") << "README*" << false << "xREADME" << false;
    // The same holds ahead of a lone trailing star: the name has to begin with the literal "a?c".
    QTest::newRow("question-before-star-is-literal") << "a?c*" << false << "a?cd" << true;
    QTest::newRow("question-before-star-no-wildcard") << "a?c*" << false << "abcd" << false;
    QTest::newRow("suffix-not-at-end") << "*~" << false << "a~b" << false;
    QTest::newRow("literal-any-case") << "Makefile" << false << "makefile" << true;
    QTest::newRow("literal-case-sensitive") << "Makefile" << true << "makefile" << false;
    // Without a star the question mark is a wildcard for exactly one character, so "abbc" is one
    // too long.
    QTest::newRow("question-mark") << "a?c" << false << "abc" << true;
    QTest::newRow("question-mark-length") << "a?c" << false << "abbc" << false;
    QTest::newRow("bracket-range") << "*.[1-9]" << false << "ls.1" << true;
    QTest::newRow("bracket-range-miss") << "*.[1-9]" << false << "ls.a" << false;
    QTest::newRow("two-stars") << "*.tar.*" << false << "x.tar.xz" << true;
    QTest::newRow("escaped-star") << "a\\*b" << true << "a*b" << true;
    QTest::newRow("escaped-star-literal") << "a\\*b" << true << "axb" << false;
    QTest::newRow("empty-pattern") << "" << false << "" << false;
}

void tst_MimeGlobPattern::matchFileName()
{
    QFETCH(QString, pattern);
    QFETCH(bool, caseSensitive);
    QFETCH(QString, fileName);
    QFETCH(bool, matches);

    const MimeGlobPattern glob(pattern, QStringLiteral("x/y"), MimeGlobPattern::DefaultWeight,
                               caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    QCOMPARE(glob.matchFileName(fileName), matches);
    // The list, which lower-cases once for all its patterns, must agree.
    MimeGlobPatternList list;
    list.append(glob);
    MimeGlobMatchResult result;
    list.match(result, fileName);
    // The pattern carries the type x/y, so a hit leaves an entry in the result and an empty list
    // means no match.
    QCOMPARE(!result.m_matchingMimeTypes.isEmpty(), matches);
}

void tst_MimeGlobPattern::isFastPattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("fast");

    QTest::newRow("extension") << "*.txt" << true;
    // A fast pattern is a star, a dot and plain text with no further dot or wildcard; the second
    // dot rules this one out.
    QTest::newRow("double-extension") << "*.tar.gz" << false;
    QTest::newRow("tilde") << "*~" << false;
    QTest::newRow("prefix") << "README*" << false;
    QTest::newRow("bracket") << "*.[1-9]" << false;
    QTest::newRow("question") << "*.?" << false;
    QTest::newRow("second-star") << "*.a*" << false;
}

void tst_MimeGlobPattern::isFastPattern()
{
    QFETCH(QString, pattern);
    QFETCH(bool, fast);
    // The qualification is needed: inside the class the bare name finds the test slot, which takes
    // no argument.
    QCOMPARE(Utils::Internal::isFastPattern(pattern), fast);
}

void tst_MimeGlobPattern::matchingGlobs_data()
{
    QTest::addColumn<QStringList>("globs");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("foundSuffix");

    // Both patterns match foo.tar.gz at weight 50, and the longer one wins, 8 characters against
    // 4.
    const QStringList gz = {"*.gz 50 application/gzip", "*.tar.gz 50 application/x-compressed-tar"};
    QTest::newRow("tar-gz-beats-gz") << gz << "foo.tar.gz"
                                     << QStringList{"application/x-compressed-tar"} << "tar.gz";
    QTest::newRow("gz") << gz << "foo.gz" << QStringList{"application/gzip"} << "gz";
    QTest::newRow("weight-50-beats-30")
        << QStringList{"*.h 30 text/x-chdr", "*.h 50 text/x-c++hdr"} << "x.h"
        << QStringList{"text/x-c++hdr"} << "h";
    QTest::newRow("high-weight-decides-alone")
        << QStringList{"*.mm 70 text/x-objc++src", "*.mm 50 text/x-troff-mm"} << "x.mm"
        << QStringList{"text/x-objc++src"} << "mm";
    // Weight is compared before length: the 4 characters of "*.gz" at 60 beat the 8 of "*.tar.gz"
    // at 50.
    QTest::newRow("high-weight-beats-longer")
        << QStringList{"*.gz 60 a/gz", "*.tar.gz 50 a/tgz"} << "x.tar.gz" << QStringList{"a/gz"}
        << "gz";
    const QStringList c = {"*.c 50 text/x-csrc cs", "*.C 50 text/x-c++src cs"};
    QTest::newRow("case-sensitive-C") << c << "FILE.C" << QStringList{"text/x-c++src"} << "C";
    QTest::newRow("case-sensitive-c") << c << "file.c" << QStringList{"text/x-csrc"} << "c";
    // Both match with equal weight and length, so both types are returned, but the
    // case-insensitive fast pattern comes first although it was added second.
    QTest::newRow("fast-before-low-weight")
        << QStringList{"*.C 50 text/x-c++src cs", "*.c 50 text/x-csrc"} << "FILE.C"
        << QStringList{"text/x-csrc", "text/x-c++src"} << "C";
    // The reported suffix is lower-case "txt", not the spelling used in the file name.
    QTest::newRow("fast-any-case") << QStringList{"*.txt 50 text/plain"} << "NOTES.TXT"
                                   << QStringList{"text/plain"} << "txt";
    QTest::newRow("literal-without-dot")
        << QStringList{"Makefile 50 text/x-makefile", "*.mk 50 text/x-makefile"} << "Makefile"
        << QStringList{"text/x-makefile"} << "";
    QTest::newRow("same-fast-pattern-in-read-order")
        << QStringList{"*.h 50 b/second", "*.h 50 a/first"} << "x.h"
        << QStringList{"b/second", "a/first"} << "h";
    QTest::newRow("negative-weight-never-matches")
        << QStringList{"*.x -1 a/negative"} << "f.x" << QStringList{} << "";
    QTest::newRow("negative-weight-leaves-others")
        << QStringList{"*.x -1 a/negative", "*.x 50 b/normal"} << "f.x"
        << QStringList{"b/normal"} << "x";
    QTest::newRow("shorter-low-weight-ignored")
        << QStringList{"*.tar.Z 50 a/long cs", "*.Z 50 a/short cs"} << "x.tar.Z"
        << QStringList{"a/long"} << "tar.Z";
    // The two entries differ in case sensitivity and so land in different containers; the type
    // must still appear once in the result.
    QTest::newRow("type-of-two-equal-patterns-listed-once")
        << QStringList{"*.abc 50 a/x", "*.abc 50 a/x cs"} << "f.abc" << QStringList{"a/x"}
        << "abc";
    QTest::newRow("same-low-weight-pattern-for-two-types")
        << QStringList{"*.C 50 a/one cs", "*.C 50 a/two cs"} << "f.C"
        << QStringList{"a/one", "a/two"} << "C";
    QTest::newRow("no-match") << QStringList{"*.c 50 text/x-csrc"} << "x.d" << QStringList{} << "";
}

void tst_MimeGlobPattern::matchingGlobs()
{
    QFETCH(QStringList, globs);
    QFETCH(QString, fileName);
    QFETCH(QStringList, expected);
    QFETCH(QString, foundSuffix);

    const MimeAllGlobPatterns index = makeIndex(globs);
    QString suffix;
    QCOMPARE(index.matchingGlobs(fileName, &suffix), expected);
    QCOMPARE(suffix, foundSuffix);
}

void tst_MimeGlobPattern::storedOnce()
{
    // Each pair goes to another container: "*.C" is case-sensitive and lands in the low-weight
    // list, "*.q" in the fast map, and "*.mm" with weight 70 in the high-weight list.
    const MimeAllGlobPatterns index = makeIndex({"*.C 50 a/x cs", "*.C 50 a/x cs", "*.q 50 a/x",
                                                 "*.q 50 a/x", "*.mm 70 a/x", "*.mm 70 a/x"});
    QCOMPARE(index.m_lowWeightGlobs.size(), 1);
    QCOMPARE(index.m_highWeightGlobs.size(), 1);
    QCOMPARE(index.m_fastPatterns.value("q"), QStringList{"a/x"});
}

void tst_MimeGlobPattern::removeMimeType()
{
    MimeAllGlobPatterns index = makeIndex({"*.h 50 a/gone", "*.h 50 b/kept", "*.q 50 a/gone",
                                           "*.C 50 a/gone cs", "*.mm 70 a/gone"});
    index.removeMimeType("a/gone");

    QCOMPARE(index.matchingGlobs("x.h", nullptr), QStringList{"b/kept"});
    QVERIFY(index.matchingGlobs("x.C", nullptr).isEmpty());
    QVERIFY(index.matchingGlobs("x.mm", nullptr).isEmpty());
    QVERIFY(index.matchingGlobs("x.q", nullptr).isEmpty());
    // Removing a type empties the list under "q" but keeps the key, so a lookup must cope with a
    // key that has no types. clear() below drops the keys as well.
    QVERIFY(index.m_fastPatterns.contains("q"));
    QVERIFY(index.m_fastPatterns.value("q").isEmpty());

    index = makeIndex({"*.h 50 a/x", "*.C 50 a/x cs", "*.mm 70 a/x"});
    index.clear();
    QVERIFY(index.matchingGlobs("x.h", nullptr).isEmpty());
    QVERIFY(index.matchingGlobs("x.C", nullptr).isEmpty());
    QVERIFY(index.matchingGlobs("x.mm", nullptr).isEmpty());
    QVERIFY(index.m_fastPatterns.isEmpty());
}

QTEST_GUILESS_MAIN(tst_MimeGlobPattern)

#include "tst_mimeglobpattern.moc"

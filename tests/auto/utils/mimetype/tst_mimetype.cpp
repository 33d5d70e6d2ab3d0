/*
 * Tests MimeType and its record MimeTypePrivate, partly on records filled by hand and partly on
 * types that MimeDatabase reads from types.xml. initTestCase() has to redirect the data folders
 * and add that file before any test uses the database. Copies of a MimeType share one record, so a
 * test that changes a stored type changes it for all later tests and has to put it back.
 */
#include "../mimetestsupport/mimetestsupport.h"

#include <utils/mimetypes/mimedatabase.h>
#include <utils/mimetypes/mimetype.h>
#include <utils/mimetypes/mimetype_p.h>

#include <QtTest>

using namespace Utils;
using namespace Utils::Internal;

// The type is not entered into the database. Calls such as inherits() still look up its name
// there, so a type made here with a known name has the declared parents of the stored one.
static MimeType makeType(const QString &name, const QStringList &patterns)
{
    MimeTypePrivate record;
    record.name = name;
    record.globPatterns = patterns;
    return MimeType(record);
}

class tst_MimeType : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void defaultConstructed();
    void clearedRecord();
    void commentLanguages_data();
    void commentLanguages();
    void commentOfSystemLocale();
    void suffixFromPattern_data();
    void suffixFromPattern();
    void suffixes();
    void setPreferredSuffix_data();
    void setPreferredSuffix();
    void preferredSuffixIsShared();
    void filterString();
    void matchesName();
    void inherits_data();
    void inherits();
    void parentMimeTypes();

private:
    QTemporaryDir m_dir;
};

void tst_MimeType::initTestCase()
{
    QVERIFY(m_dir.isValid());
    MimeTest::useDataFolders(m_dir, {"system"});
    // An empty stand-in for the shared database keeps the built-in copy out.
    MimeTest::writeFile(m_dir.filePath("system/mime/packages/freedesktop.org.xml"), "<mime-info/>");

    const QString definitions = QString(DATA_DIR) + "/types.xml";
    // Checked here because a missing file would otherwise show up only later, as types that cannot
    // be found.
    QVERIFY(QFile::exists(definitions));
    MimeDatabase::addMimeTypes(definitions);
}

void tst_MimeType::defaultConstructed()
{
    // The accessors must work on a type without any data and return empty values.
    const MimeType type;
    QVERIFY(!type.isValid());
    QCOMPARE(type.name(), QString());
    QCOMPARE(type.comment(), QString());
    QCOMPARE(type.filterString(), QString());
    QVERIFY(type.globPatterns().isEmpty());
}

// The parser reuses one record for every type of a file.
void tst_MimeType::clearedRecord()
{
    // Every field is filled first, since a value surviving clear() would pass to the next type
    // that uses the record.
    MimeTypePrivate record;
    record.name = "a/b";
    record.localeComments.insert("en_US", "A");
    record.genericIconName = "generic";
    record.iconName = "icon";
    record.addGlobPattern("*.a");
    record.loaded = true;
    record.clear();
    QVERIFY(record.name.isEmpty());
    QVERIFY(record.localeComments.isEmpty());
    QVERIFY(record.genericIconName.isEmpty());
    QVERIFY(record.iconName.isEmpty());
    QVERIFY(record.globPatterns.isEmpty());
    QVERIFY(!record.loaded);
}

void tst_MimeType::commentLanguages_data()
{
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QString>("comment");

    // The rows refer to the record in commentLanguages(), which has texts for en_US, de, pt and
    // pt_BR and an empty one for it. de_AT has no entry, so the part before the underscore is
    // tried and gives the German text.
    QTest::newRow("de_AT-falls-back-to-de") << QStringList{"de_AT", "de-AT"} << "Quelltext";
    QTest::newRow("C-is-en_US") << QStringList{"C"} << "Source";
    QTest::newRow("pt_BR-exact") << QStringList{"pt_BR"} << "Fonte (Brasil)";
    QTest::newRow("pt_PT-falls-back-to-pt") << QStringList{"pt_PT"} << "Fonte";
    // Only an underscore is cut at. fr_FR leads to fr, which has no text, and de-AT is looked up
    // just as it stands, so the type's name is the answer.
    QTest::newRow("hyphen-has-no-fall-back") << QStringList{"fr_FR", "de-AT"} << "x/y";
    QTest::newRow("first-language-wins") << QStringList{"en_US", "de_DE"} << "Source";
    // An empty text counts as none: it_IT leads to it, finds nothing usable, and the search goes
    // on with the next language.
    QTest::newRow("empty-description-skipped") << QStringList{"it_IT", "de"} << "Quelltext";
    QTest::newRow("no-language") << QStringList() << "x/y";
}

void tst_MimeType::commentLanguages()
{
    QFETCH(QStringList, languages);
    QFETCH(QString, comment);

    MimeTypePrivate record;
    record.name = "x/y";
    record.localeComments = {{"en_US", "Source"}, {"de", "Quelltext"}, {"pt", "Fonte"},
                             {"pt_BR", "Fonte (Brasil)"}, {"it", ""}};
    QCOMPARE(record.comment(languages), comment);
}

// ctest runs this test in de_AT (see CMakeLists.txt).
void tst_MimeType::commentOfSystemLocale()
{
    // The expected texts depend on the process's locale, so a plain run under another one skips
    // the test instead of failing.
    if (QLocale::system().name() != "de_AT")
        QSKIP("Needs the locale de_AT, as ctest sets it");
    const MimeType type = MimeDatabase().mimeTypeForName("text/x-csrc");
    QCOMPARE(type.comment(), QString("C-Quelltext"));
    // With no description for the user's language the type's name is returned.
    QCOMPARE(MimeDatabase().mimeTypeForName("text/x-c++hdr").comment(), QString("text/x-c++hdr"));
}

void tst_MimeType::suffixFromPattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("suffix");

    // A suffix is what follows a leading "*.", provided that it is not empty and contains neither
    // a star nor a question mark. A bracket set is not treated as a wildcard and comes back
    // literally.
    QTest::newRow("simple") << "*.cpp" << "cpp";
    QTest::newRow("upper-case") << "*.C" << "C";
    QTest::newRow("second-dot") << "*.tar.gz" << "tar.gz";
    QTest::newRow("bracket-set") << "*.[ch]" << "[ch]";
    QTest::newRow("second-star") << "*.*" << "";
    QTest::newRow("question-mark") << "*.?x" << "";
    QTest::newRow("star-dot-only") << "*." << "";
    QTest::newRow("literal") << "Makefile" << "";
    QTest::newRow("no-star") << ".cpp" << "";
}

void tst_MimeType::suffixFromPattern()
{
    QFETCH(QString, pattern);
    QFETCH(QString, suffix);
    QCOMPARE(MimeType::suffixFromPattern(pattern), suffix);
}

void tst_MimeType::suffixes()
{
    // Patterns without a suffix are left out, and the others keep their order.
    QCOMPARE(makeType("text/x-c++src", {"*.cpp", "Makefile", "*.c++"}).suffixes(),
             (QStringList{"cpp", "c++"}));
}

void tst_MimeType::setPreferredSuffix_data()
{
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QStringList>("expected");

    // The pattern for the suffix ends up in front, whether it was there before or not, and the
    // rest keep their order.
    QTest::newRow("moved-to-front") << QStringList{"*.h", "*.hpp"} << "hpp"
                                    << QStringList{"*.hpp", "*.h"};
    QTest::newRow("added-in-front") << QStringList{"*.h"} << "hpp" << QStringList{"*.hpp", "*.h"};
    QTest::newRow("already-first") << QStringList{"*.hpp", "*.h"} << "hpp"
                                   << QStringList{"*.hpp", "*.h"};
    // *.HPP is not taken for the same pattern, so *.hpp is added and both remain.
    QTest::newRow("case-sensitive") << QStringList{"*.HPP"} << "hpp"
                                    << QStringList{"*.hpp", "*.HPP"};
    // Only the first occurrence is taken out before the pattern goes to the front, so the second
    // duplicate stays.
    QTest::newRow("first-of-two-removed") << QStringList{"*.h", "*.hpp", "*.hpp"} << "hpp"
                                          << QStringList{"*.hpp", "*.h", "*.hpp"};
}

void tst_MimeType::setPreferredSuffix()
{
    QFETCH(QStringList, patterns);
    QFETCH(QString, suffix);
    QFETCH(QStringList, expected);

    MimeType type = makeType("text/x-c++hdr", patterns);
    // Made before the change and even const, yet it shows the new order below, because both
    // objects refer to the same record.
    const MimeType copy = type;
    type.setPreferredSuffix(suffix);
    QCOMPARE(type.globPatterns(), expected);
    QCOMPARE(copy.globPatterns(), expected);
}

// Every holder of the store's entry sees the order; file-name lookups do not change.
void tst_MimeType::preferredSuffixIsShared()
{
    MimeDatabase db;
    MimeType header = db.mimeTypeForName("text/x-c++hdr");
    header.setPreferredSuffix("hpp");
    // A fresh lookup returns the same stored entry, so it shows the order set through header.
    const MimeType again = db.mimeTypeForName("text/x-c++hdr");
    QCOMPARE(again.globPatterns(), (QStringList{"*.hpp", "*.h"}));
    QCOMPARE(again.suffixes(), (QStringList{"hpp", "h"}));
    // "*.h" of two types: the order of the definitions still decides.
    QCOMPARE(db.mimeTypeForFile("x.h", MimeDatabase::MatchExtension).name(), QString("text/x-c++hdr"));
    // Puts back the order from the file for the tests that follow. The check below also shows that
    // again, fetched earlier, keeps following the entry.
    header.setPreferredSuffix("h");
    QCOMPARE(again.globPatterns(), (QStringList{"*.h", "*.hpp"}));
}

void tst_MimeType::filterString()
{
    MimeTypePrivate record;
    record.name = "text/x-csrc";
    // The same description for both languages that ctest or a plain run may have.
    record.localeComments = {{"en_US", "C source code"}, {"de", "C source code"}};
    record.globPatterns = QStringList{"*.c", "*.h"};
    QCOMPARE(record.filterString(), QString("C source code (*.c *.h)"));
    // Without patterns there is nothing to filter by, so the result is empty and not a bare
    // description.
    QCOMPARE(makeType("text/x-none", {}).filterString(), QString());
    // Without a description for the user's language the name stands in.
    QCOMPARE(makeType("text/x-name", {"*.n"}).filterString(), QString("text/x-name (*.n)"));
}

void tst_MimeType::matchesName()
{
    // A type answers to its own name and its aliases, here text/x-c. Other names, related or not,
    // do not count.
    const MimeType source = MimeDatabase().mimeTypeForName("text/x-csrc");
    QVERIFY(source.matchesName("text/x-csrc"));
    QVERIFY(source.matchesName("text/x-c"));
    QVERIFY(!source.matchesName("text/x-h"));
    QVERIFY(!source.matchesName("text/x-chdr"));
    // A name that the database does not know still matches itself.
    QVERIFY(makeType("x/unknown", {}).matchesName("x/unknown"));
}

void tst_MimeType::inherits_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<bool>("inherits");

    QTest::newRow("itself") << "text/x-c++hdr" << "text/x-c++hdr" << true;
    QTest::newRow("itself-unknown") << "x/unknown" << "x/unknown" << true;
    // The rows climb one chain: text/x-c++hdr, text/x-chdr, text/x-csrc, then the implicit parents
    // text/plain and application/octet-stream.
    QTest::newRow("declared") << "text/x-c++hdr" << "text/x-chdr" << true;
    QTest::newRow("two-levels") << "text/x-c++hdr" << "text/x-csrc" << true;
    QTest::newRow("through-implicit-text") << "text/x-c++hdr" << "text/plain" << true;
    QTest::newRow("implicit-octet-stream") << "text/x-c++hdr" << "application/octet-stream" << true;
    // The name asked for may be an alias; text/x-c stands for text/x-csrc, two levels up.
    QTest::newRow("parent-as-alias") << "text/x-c++hdr" << "text/x-c" << true;
    QTest::newRow("not-a-child") << "text/x-csrc" << "text/x-c++hdr" << false;
    // All declared parents have to be followed, since image/x-pic is only the second one.
    QTest::newRow("second-declared-parent") << "application/x-two" << "image/x-pic" << true;
    QTest::newRow("cycle") << "application/x-loop-a" << "application/x-loop-b" << true;
    // The two loop types are each other's ancestors, so the search must notice types it has
    // already visited, or it would not end when the parent is missing.
    QTest::newRow("cycle-ends") << "application/x-loop-a" << "text/plain" << false;
    QTest::newRow("inode-has-no-root") << "inode/directory" << "application/octet-stream" << false;
}

void tst_MimeType::inherits()
{
    QFETCH(QString, type);
    QFETCH(QString, parent);
    QFETCH(bool, inherits);
    // An empty pattern list will do, as the answer depends on the name alone.
    QCOMPARE(makeType(type, {}).inherits(parent), inherits);
}

void tst_MimeType::parentMimeTypes()
{
    MimeDatabase db;
    // Declared parents come back in the order of the file. Where none is declared, the implicit
    // one is returned, and for inode/directory the list is empty.
    QCOMPARE(db.mimeTypeForName("application/x-two").parentMimeTypes(),
             (QStringList{"text/x-csrc", "image/x-pic"}));
    QCOMPARE(db.mimeTypeForName("text/x-csrc").parentMimeTypes(), QStringList{"text/plain"});
    QCOMPARE(makeType("inode/directory", {}).parentMimeTypes(), QStringList());
}

QTEST_GUILESS_MAIN(tst_MimeType)

#include "tst_mimetype.moc"

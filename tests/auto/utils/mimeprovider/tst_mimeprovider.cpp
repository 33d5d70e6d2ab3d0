/*
 * Runs a MimeXMLProvider against small definition files written into a temporary directory and
 * checks its answers about names, globs, aliases, parents and magic rules. The free functions at
 * the top build the XML as byte strings, writeFile() puts it on disk, and each test then queries
 * providers that it constructs itself. Reading happens at the first query, not in the constructor
 * or in addFile(), so a test may still write package files after creating its provider. The data
 * folders are redirected once before the first test; init() and cleanup() renew the folder
 * contents around every test function and data row.
 */
#include "../mimetestsupport/mimetestsupport.h"

#include <utils/mimetypes/mimeprovider_p.h>

#include <QtTest>

using namespace Utils;
using namespace Utils::Internal;
using MimeTest::mimeInfo;

static QByteArray mimeType(const QByteArray &name, const QByteArray &content)
{
    return "<mime-type type=\"" + name + "\">" + content + "</mime-type>";
}

// A nested match is a further condition on its parent, not an alternative: match("A", 0,
// match("B", 1)) accepts data starting with AB and refuses AX.
static QByteArray match(const QByteArray &value, int offset, const QByteArray &nested = {})
{
    return "<match type=\"string\" value=\"" + value + "\" offset=\"" + QByteArray::number(offset)
           + "\">" + nested + "</match>";
}

// One call makes one group. Calling it twice with the same priority gives two separate groups in
// the file, which some tests below need.
static QByteArray magic(int priority, const QByteArray &matches)
{
    return "<magic priority=\"" + QByteArray::number(priority) + "\">" + matches + "</magic>";
}

// The type that the content decides on, starting from no accuracy.
static QString magicMatch(MimeXMLProvider &provider, const QByteArray &data, int *accuracy = nullptr)
{
    // The search has to beat the accuracy passed in, so starting from 0 means that a rule of
    // priority 0 cannot win. An invalid type has an empty name, which is what callers compare with
    // when nothing matched.
    int found = 0;
    const QString name = provider.findByMagic(data, &found).name();
    if (accuracy)
        *accuracy = found;
    return name;
}

// QtTest runs the private slots in the order of their declaration, calls init() and cleanup()
// around each test function and data row, and takes the rows from the slot of the same name ending
// in _data.
class tst_MimeProvider : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fileOrder();
    void aliases();
    void builtInCopy();
    void loadErrors();
    void parents_data();
    void parents();
    void magicPriorities();
    void rebuildDiscardsReplacements();
    void magicRulesForMimeType();
    void setMagicRules();
    void readAheadReadsAlike_data();
    void readAheadReadsAlike();

private:
    // Takes a path relative to m_dir and returns the full one, in the form that addFile() and the
    // expected warnings need.
    QString writeFile(const QString &path, const QByteArray &contents);
    // The result is still relative to m_dir, so it has to go through the member writeFile() and
    // not straight to a file.
    QString packageDir(const QString &root) const;

    // Must outlive all tests, since the environment variables set in initTestCase() point into it.
    // Its destructor removes the directory.
    QTemporaryDir m_dir;
    // Stands in for the shared database, which keeps the built-in copy out.
    QString m_sharedDatabase;
};

void tst_MimeProvider::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The order counts: system1 is searched before system2, and home before both. The folder
    // "plugins" is no data location, so a file there is read only when it is passed to addFile().
    MimeTest::useDataFolders(m_dir, {"system1", "system2"});
}

void tst_MimeProvider::init()
{
    // Written anew each time because some tests delete it. It sits in the last folder searched, so
    // definitions from the other roots come before it, and its single type text/plain is part of
    // what every test with this file present can see.
    m_sharedDatabase = writeFile(packageDir("system2") + "/freedesktop.org.xml",
                                 mimeInfo(mimeType("text/plain", "<glob pattern=\"*.txt\"/>")));
}

void tst_MimeProvider::cleanup()
{
    // All XML files in a package folder count as input, so a leftover from one test would change
    // the types that the next one finds. A root that the test did not create is no problem, as
    // removeRecursively() accepts a missing folder.
    for (const char *root : {"home", "system1", "system2", "plugins"})
        QDir(m_dir.filePath(root)).removeRecursively();
}

QString tst_MimeProvider::writeFile(const QString &path, const QByteArray &contents)
{
    return MimeTest::writeFile(m_dir.filePath(path), contents);
}

QString tst_MimeProvider::packageDir(const QString &root) const
{
    return root + "/mime/packages";
}

// Added files in their order, then the package folders: the first definition wins.
void tst_MimeProvider::fileOrder()
{
    // The package files below are written after this constructor and after addFile(). They still
    // count, because the folders are first looked at by the query for x/a.
    MimeXMLProvider provider;
    provider.addFile(writeFile("plugins/first.xml",
                               mimeInfo(mimeType("x/a", "<glob pattern=\"*.first\"/>"))));
    provider.addFile(writeFile("plugins/second.xml",
                               mimeInfo(mimeType("x/a", "<glob pattern=\"*.second\"/>")
                                        + mimeType("x/b", "<glob pattern=\"*.b\"/>"))));
    writeFile(packageDir("home") + "/user.xml",
              mimeInfo(mimeType("x/a", "<glob pattern=\"*.home\"/>")
                       + mimeType("x/c", "<glob pattern=\"*.c\"/>")));
    writeFile(packageDir("system1") + "/system.xml",
              mimeInfo(mimeType("x/c", "<glob pattern=\"*.system\"/>")
                       + mimeType("x/d", "<glob pattern=\"*.d\"/>")));

    // x/a is defined three times. The definitions are not merged: the one from first.xml stands
    // with its single glob, and the same holds for x/c between home and system1.
    QCOMPARE(provider.mimeTypeForName("x/a").globPatterns(), QStringList{"*.first"});
    QCOMPARE(provider.mimeTypeForName("x/c").globPatterns(), QStringList{"*.c"});
    // The globs of a losing definition must not reach the file-name lookup either, where they
    // would lead to a type that does not list them.
    QVERIFY(provider.findByFileName("f.second", nullptr).isEmpty());
    QVERIFY(provider.findByFileName("f.home", nullptr).isEmpty());
    QVERIFY(provider.findByFileName("f.system", nullptr).isEmpty());
    QCOMPARE(provider.findByFileName("f.b", nullptr), QStringList{"x/b"});
    QCOMPARE(provider.findByFileName("f.d", nullptr), QStringList{"x/d"});
    QCOMPARE(provider.findByFileName("f.txt", nullptr), QStringList{"text/plain"});
    // The five are x/a, x/b, x/c, x/d and text/plain from init(). A larger number would mean that
    // duplicates were kept or that the built-in copy had been read as well.
    QCOMPARE(provider.allMimeTypes().size(), 5);
    QVERIFY(!provider.mimeTypeForName("image/png").isValid());
}

void tst_MimeProvider::aliases()
{
    MimeXMLProvider provider;
    provider.addFile(writeFile("plugins/first.xml",
                               mimeInfo(mimeType("x/a", "<alias type=\"x/old\"/>"
                                                        "<alias type=\"x/a1\"/>"))));
    provider.addFile(writeFile("plugins/second.xml",
                               mimeInfo(mimeType("x/b", "<alias type=\"x/old\"/>"))));

    // Aliases go the other way from types: the definition read last takes the alias. x/old
    // therefore moves from x/a to x/b, and the lists checked below must agree, with x/old gone
    // from that of x/a.
    QCOMPARE(provider.resolveAlias("x/old"), QString("x/b"));
    QCOMPARE(provider.resolveAlias("x/a1"), QString("x/a"));
    // An unknown name comes back unchanged, so callers can pass any name through without checking
    // first.
    QCOMPARE(provider.resolveAlias("x/none"), QString("x/none"));
    QCOMPARE(provider.listAliases("x/a"), QStringList{"x/a1"});
    QCOMPARE(provider.listAliases("x/b"), QStringList{"x/old"});
}

void tst_MimeProvider::builtInCopy()
{
    {
        // While the shared database exists in system2 the built-in types stay out. This provider
        // has a scope of its own because the one below has to do its first read after the file is
        // gone.
        MimeXMLProvider provider;
        QVERIFY(!provider.mimeTypeForName("image/png").isValid());
    }
    QVERIFY(QFile::remove(m_sharedDatabase));
    MimeXMLProvider provider;
    provider.addFile(writeFile("plugins/plugin.xml",
                               mimeInfo(mimeType("image/png", "<glob pattern=\"*.plugin-png\"/>"))));
    const MimeType png = provider.mimeTypeForName("image/png");
    // An added file also wins over the built-in copy, and again as a whole: the built-in glob for
    // *.png disappears with the definition it belonged to, so picture.png finds nothing.
    QCOMPARE(png.globPatterns(), QStringList{"*.plugin-png"});
    QCOMPARE(provider.findByFileName("picture.png", nullptr), QStringList());
    // The type for the two-part suffix must come back alone, without a type for *.gz beside it.
    QCOMPARE(provider.findByFileName("archive.tar.gz", nullptr),
             QStringList{"application/x-compressed-tar"});
    QVERIFY(provider.mimeTypeForName("inode/directory").isValid());
}

void tst_MimeProvider::loadErrors()
{
    MimeXMLProvider provider;
    const QString missing = m_dir.filePath("plugins/missing.xml");
    // The glob after the empty magic element in x/lost is the fault. x/kept comes before it and
    // survives, x/lost is dropped although its element had begun, and x/after is lost because
    // reading stops there, even though it is well formed itself.
    const QString broken = writeFile("plugins/broken.xml",
                                     mimeInfo(mimeType("x/kept", "<glob pattern=\"*.kept\"/>")
                                              + mimeType("x/lost", "<magic/><glob pattern=\"*.lost\"/>")
                                              + mimeType("x/after", "")));
    provider.addFile(missing);
    provider.addFile(broken);
    provider.addFile(writeFile("plugins/good.xml", mimeInfo(mimeType("x/good", ""))));

    // Both messages are announced after the addFile() calls and before the first query, since that
    // query is what reads the files. A message announced with ignoreMessage() that does not arrive
    // fails the test, so this also proves that the warnings are given.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QString("MimeDatabase: Error loading %1\n"
                                                          "Cannot open %1 for reading: No such file or directory")
                                                      .arg(missing)));
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QString("MimeDatabase: Error loading %1\n"
                                            "An error has been encountered at line 3 of %1: "
                                            "Unexpected element <glob>:")
                                        .arg(broken)));
    // One unreadable file and one broken file must not keep the next added file or the package
    // folders from being read.
    QVERIFY(provider.mimeTypeForName("x/good").isValid());
    QVERIFY(provider.mimeTypeForName("x/kept").isValid());
    QVERIFY(!provider.mimeTypeForName("x/lost").isValid());
    QVERIFY(!provider.mimeTypeForName("x/after").isValid());
    QVERIFY(provider.mimeTypeForName("text/plain").isValid());
}

void tst_MimeProvider::parents_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("parents");

    // Without a declared parent the group before the slash decides. Types in text go to
    // text/plain, text/plain itself and ordinary groups go to application/octet-stream, and the
    // groups inode, all, fonts, print and uri have no parent.
    QTest::newRow("text-group") << "text/x-log" << QStringList{"text/plain"};
    QTest::newRow("text-plain") << "text/plain" << QStringList{"application/octet-stream"};
    QTest::newRow("image-group") << "image/x-pic" << QStringList{"application/octet-stream"};
    QTest::newRow("octet-stream") << "application/octet-stream" << QStringList();
    QTest::newRow("inode") << "inode/directory" << QStringList();
    QTest::newRow("all") << "all/allfiles" << QStringList();
    QTest::newRow("fonts") << "fonts/x-font" << QStringList();
    QTest::newRow("print") << "print/x-job" << QStringList();
    QTest::newRow("uri") << "uri/x-link" << QStringList();
    // A name without a slash is treated like an ordinary group.
    QTest::newRow("no-group") << "nogroup" << QStringList{"application/octet-stream"};
    QTest::newRow("declared-two") << "text/x-two" << QStringList{"text/x-one", "image/x-pic"};
    // A declared parent replaces the implicit answer instead of adding to it, here even in a group
    // that otherwise has none.
    QTest::newRow("declared-replaces-implicit") << "inode/x-special" << QStringList{"text/plain"};
}

void tst_MimeProvider::parents()
{
    QFETCH(QString, name);
    QFETCH(QStringList, parents);

    MimeXMLProvider provider;
    provider.addFile(writeFile("plugins/parents.xml",
                               mimeInfo(mimeType("text/x-two", "<sub-class-of type=\"text/x-one\"/>"
                                                                "<sub-class-of type=\"image/x-pic\"/>")
                                        + mimeType("inode/x-special",
                                                   "<sub-class-of type=\"text/plain\"/>"))));
    // Most of the names asked for are defined in no file, so implicit parents have to follow from
    // the name alone.
    QCOMPARE(provider.parents(name), parents);
}

void tst_MimeProvider::magicPriorities()
{
    MimeXMLProvider provider;
    provider.addFile(writeFile("plugins/magic.xml",
                               mimeInfo(mimeType("x/first", magic(60, match("AB", 0)))
                                        + mimeType("x/second", magic(60, match("AB", 0)))
                                        + mimeType("x/higher", magic(70, match("ABC", 0)))
                                        + mimeType("x/zero", magic(0, match("Z", 0))))));
    int accuracy = 0;
    // ABD fits x/first and x/second, both at 60. The one read first stays, so only a strictly
    // higher priority may replace a match already found. ABC fits all three types, and x/higher
    // wins with 70.
    QCOMPARE(magicMatch(provider, "ABD", &accuracy), QString("x/first"));
    QCOMPARE(accuracy, 60);
    QCOMPARE(magicMatch(provider, "ABC", &accuracy), QString("x/higher"));
    QCOMPARE(accuracy, 70);
    // The rule does match, but its priority 0 does not exceed the starting accuracy of 0, so no
    // type is returned.
    QCOMPARE(magicMatch(provider, "Z", &accuracy), QString());
    QCOMPARE(accuracy, 0);
    QCOMPARE(magicMatch(provider, "nothing"), QString());
}

void tst_MimeProvider::rebuildDiscardsReplacements()
{
    MimeXMLProvider provider;
    provider.addFile(writeFile("plugins/a.xml",
                               mimeInfo(mimeType("x/a", "<glob pattern=\"*.a\"/>"
                                                            + magic(50, match("A", 0))))));
    const MimeType a = provider.mimeTypeForName("x/a");
    // The new patterns replace the old ones. The lookup ignores case here, so *.NEW finds x.new,
    // while globPatterns() returns the pattern as it was written.
    provider.setGlobPatternsForMimeType(a, {"*.NEW", "*.other"});
    QCOMPARE(provider.findByFileName("x.new", nullptr), QStringList{"x/a"});
    QVERIFY(provider.findByFileName("x.a", nullptr).isEmpty());
    QCOMPARE(provider.mimeTypeForName("x/a").globPatterns(), (QStringList{"*.NEW", "*.other"}));
    // An empty map takes all magic rules away from the type.
    provider.setMagicRulesForMimeType(a, {});
    QCOMPARE(magicMatch(provider, "A"), QString());

    // Adding a file after the first query makes the next query read everything again. Globs and
    // rules set by hand are lost then, and x/a is back to what a.xml says.
    provider.addFile(writeFile("plugins/b.xml", mimeInfo(mimeType("x/b", ""))));
    QCOMPARE(provider.findByFileName("x.a", nullptr), QStringList{"x/a"});
    QVERIFY(provider.findByFileName("x.new", nullptr).isEmpty());
    QCOMPARE(provider.mimeTypeForName("x/a").globPatterns(), QStringList{"*.a"});
    QCOMPARE(magicMatch(provider, "A"), QString("x/a"));

    // A type taken before the rebuild still changes the store's own entry.
    provider.setGlobPatternsForMimeType(a, {"*.late"});
    QCOMPARE(provider.mimeTypeForName("x/a").globPatterns(), QStringList{"*.late"});
}

void tst_MimeProvider::magicRulesForMimeType()
{
    MimeXMLProvider provider;
    provider.addFile(writeFile(
        "plugins/rules.xml",
        mimeInfo(mimeType("x/a", "<alias type=\"x/alias\"/>" + magic(40, match("A", 0, match("B", 1)))
                                     + magic(80, match("X", 0)) + magic(40, match("C", 0)))
                 + mimeType("x/other", magic(50, match("O", 0)))
                 // A group filed under the alias belongs to the type too.
                 + mimeType("x/alias", magic(80, match("Y", 0))))));
    // The alias leads to x/a although the file also holds a definition under the name x/alias.
    const MimeType a = provider.mimeTypeForName(provider.resolveAlias("x/alias"));
    QCOMPARE(a.name(), QString("x/a"));

    const QMap<int, QList<MimeMagicRule>> rules = provider.magicRulesForMimeType(a);
    // Groups of equal priority are joined into one list in reading order: 40 holds A and C, 80
    // holds X and then Y from the alias.
    QCOMPARE(rules.keys(), (QList<int>{40, 80}));
    QCOMPARE(rules.value(40).size(), 2);
    QCOMPARE(rules.value(80).size(), 2);
    QCOMPARE(rules.value(40).first().value(), QByteArray("A"));
    // The second group of priority 40 duplicates the list; the nesting stays.
    QCOMPARE(rules.value(40).first().m_subMatches.size(), 1);
    QCOMPARE(rules.value(80).last().value(), QByteArray("Y"));
    // An invalid type is a permitted argument and gives an empty map.
    QVERIFY(provider.magicRulesForMimeType(MimeType()).isEmpty());
}

void tst_MimeProvider::setMagicRules()
{
    MimeXMLProvider provider;
    provider.addFile(writeFile("plugins/rules.xml",
                               mimeInfo(mimeType("x/a", magic(40, match("A", 0, match("B", 1)))
                                                            + magic(40, match("C", 0))))));
    const MimeType a = provider.mimeTypeForName("x/a");
    // A alone is not enough, because the nested rule wants B at offset 1. This is the state that
    // writing the rules back must preserve.
    QCOMPARE(magicMatch(provider, "AX"), QString());

    // Written back as the settings page does: the rules mean what they meant.
    provider.setMagicRulesForMimeType(a, provider.magicRulesForMimeType(a));
    QCOMPARE(magicMatch(provider, "AX"), QString());
    int accuracy = 0;
    QCOMPARE(magicMatch(provider, "AB", &accuracy), QString("x/a"));
    QCOMPARE(accuracy, 40);

    MimeMagicRule rule(MimeMagicRule::String, "Q", 0, 0);
    // The same rule is filed under two priorities, and the higher one decides the accuracy: 90,
    // not 30.
    provider.setMagicRulesForMimeType(a, {{90, {rule}}, {30, {rule}}});
    const QMap<int, QList<MimeMagicRule>> replaced = provider.magicRulesForMimeType(a);
    QCOMPARE(replaced.keys(), (QList<int>{30, 90}));
    QCOMPARE(magicMatch(provider, "Q", &accuracy), QString("x/a"));
    QCOMPARE(accuracy, 90);
    // Setting rules replaces the whole set, so the rules read from the file no longer match.
    QCOMPARE(magicMatch(provider, "AB"), QString());
}

// The slots defined below this macro still run, since they are declared in the class and moc lists
// them from there.
QTEST_GUILESS_MAIN(tst_MimeProvider)

// All a store answers of its types, sorted by name.
static QStringList describe(MimeXMLProvider &provider)
{
    // Each type becomes one line of text, so two stores can be compared as lists and a difference
    // can be read in the failure message. Sorting takes the order of allMimeTypes() out of the
    // comparison.
    QStringList result;
    for (const MimeType &type : provider.allMimeTypes()) {
        QString line = type.name() + " globs " + type.globPatterns().join(',') + " parents "
                       + provider.parents(type.name()).join(',') + " aliases "
                       + provider.listAliases(type.name()).join(',') + " comment "
                       + type.comment();
        const QMap<int, QList<MimeMagicRule>> rules = provider.magicRulesForMimeType(type);
        // Only the priority and the number of rules are recorded, for example 40x2 for two rules
        // at priority 40. What the rules contain is not compared here.
        for (auto it = rules.cbegin(); it != rules.cend(); ++it)
            line += QString(" magic %1x%2").arg(it.key()).arg(it.value().size());
        result.append(line);
    }
    result.sort();
    return result;
}

void tst_MimeProvider::readAheadReadsAlike_data()
{
    QTest::addColumn<bool>("sharedDatabase");
    QTest::newRow("package files") << true;
    QTest::newRow("built-in copy") << false;
}

// The package files read on a thread ahead of the first query end up in the
// store as if read at that query: after the added files, the first
// definition winning, a broken file keeping what came before its fault.
void tst_MimeProvider::readAheadReadsAlike()
{
    QFETCH(bool, sharedDatabase);
    // The file that init() wrote has to go before either provider reads, otherwise the built-in
    // copy would stay out.
    if (!sharedDatabase)
        QVERIFY(QFile::remove(m_sharedDatabase));
    const QString plugin = writeFile("plugins/plugin.xml",
                                     mimeInfo(mimeType("x/a", "<glob pattern=\"*.first\"/>")
                                              + mimeType("image/png", "<glob pattern=\"*.pp\"/>")));
    // This file covers the cases where order matters: x/a is also in the plugin file, x/c is
    // defined twice within this file, and x/c and x/d share the glob *.c with different weights.
    writeFile(packageDir("home") + "/user.xml",
              mimeInfo(mimeType("x/a", "<glob pattern=\"*.home\"/><alias type=\"x/old-a\"/>")
                       + mimeType("x/c", "<comment>See</comment><glob pattern=\"*.c\"/>"
                                         "<sub-class-of type=\"x/b\"/><alias type=\"x/old-c\"/>"
                                         + magic(60, match("CC", 0, match("D", 2))))
                       + mimeType("x/c", "<glob pattern=\"*.again\"/>")
                       + mimeType("x/d", "<glob pattern=\"*.c\" weight=\"80\"/>")));
    const QString broken = writeFile(packageDir("system1") + "/broken.xml",
                                     mimeInfo(mimeType("x/kept", "<glob pattern=\"*.kept\"/>")
                                              + mimeType("x/lost", "<magic/><glob pattern=\"*.lost\"/>")));
    const QString warning = QString("MimeDatabase: Error loading %1\n"
                                    "An error has been encountered at line 3 of %1: "
                                    "Unexpected element <glob>:").arg(broken);

    MimeXMLProvider direct;
    direct.addFile(plugin);
    // One announcement covers one message, so it is repeated for the second provider, which has to
    // give the same warning although its files are read on a thread.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    const QStringList expected = describe(direct);

    MimeXMLProvider ahead;
    // Called before addFile() on purpose: the plugin file is unknown when reading starts and must
    // still take precedence over the package files.
    ahead.readAhead();
    ahead.addFile(plugin);
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    QCOMPARE(describe(ahead), expected);

    for (const char *name : {"f.first", "f.home", "f.c", "f.again", "f.kept", "f.lost",
                                "f.pp", "f.png", "f.tar.gz"}) {
        QString directSuffix, aheadSuffix;
        // The suffixes are output values filled by these two calls, so they can be compared only
        // afterwards.
        QCOMPARE(ahead.findByFileName(name, &aheadSuffix), direct.findByFileName(name, &directSuffix));
        QCOMPARE(aheadSuffix, directSuffix);
    }
    // Fixed answers from here on, since comparing the two stores alone would also pass if both
    // were wrong in the same way.
    QCOMPARE(ahead.resolveAlias("x/old-c"), QString("x/c"));
    QCOMPARE(magicMatch(ahead, "CCD"), QString("x/c"));
    QVERIFY(!ahead.mimeTypeForName("x/lost").isValid());
    QCOMPARE(ahead.mimeTypeForName("x/a").globPatterns(), QStringList{"*.first"});
    // The test's own files define just five types, so a count above 500 shows that the built-in
    // copy really took part.
    if (!sharedDatabase)
        QVERIFY(expected.size() > 500);
}

#include "tst_mimeprovider.moc"

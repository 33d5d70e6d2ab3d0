/*
 * Checks the file name and path helpers of Utils against tables of inputs and expected results. Qt
 * Test calls each slot ending in _data first, then runs the matching test once per row, with
 * QFETCH picking the row's values by column name. Tests whose outcome depends on letter case set
 * the override in HostOsInfo, which applies to the whole process, for as long as a local guard
 * lives. Rules that differ by system are tested through Internal functions that take the system as
 * an argument, so Windows and Linux rows run on every host. Tests that need real files share one
 * temporary directory.
 */
#include <utils/fileutils.h>
#include <utils/fileutils_p.h>
#include <utils/hostosinfo.h>

#include <QtTest>

using namespace Utils;

// Qt Test keeps table cells as meta types, so addColumn and QFETCH compile for these two enums
// only once they are declared here.
Q_DECLARE_METATYPE(Qt::CaseSensitivity)
Q_DECLARE_METATYPE(Utils::OsType)

// Restores the host's own case sensitivity when a test ends.
class SensitivityOverride
{
public:
    // Guards do not stack: the destructor goes back to the host's default, not to the value in
    // force before. A nested guard would therefore end the outer override early.
    explicit SensitivityOverride(Qt::CaseSensitivity sensitivity)
    {
        HostOsInfo::setOverrideFileNameCaseSensitivity(sensitivity);
    }
    ~SensitivityOverride() { HostOsInfo::unsetOverrideFileNameCaseSensitivity(); }
};

// The private slots are the tests, run in the order they are declared, with initTestCase before
// all others.
class tst_FileUtils : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void caseSensitivityOverride();
    void comparison_data();
    void comparison();
    void removeDuplicates_data();
    void removeDuplicates();
    void metaType();

    void fileName_data();
    void fileName();
    void parentDir_data();
    void parentDir();
    void rootPath_data();
    void rootPath();
    void isChildOf_data();
    void isChildOf();
    void endsWith();
    void appendPath_data();
    void appendPath();
    void fromUserInput_data();
    void fromUserInput();
    void emptyNames();

    void isRelativePath_data();
    void isRelativePath();
    void resolvePath_data();
    void resolvePath();
    void friendlyNames_data();
    void friendlyNames();
    void indexOfQmakeUnfriendly();
    void makeWritable();
    void resolveSymlinks();

private:
    // Created with the test object and deleted with its contents at the end. Tests share it, so
    // each uses its own file names, and "missing" must stay uncreated because several tests rely
    // on its absence.
    QTemporaryDir m_dir;
};

void tst_FileUtils::initTestCase()
{
    // Sends QStandardPaths to separate test locations, so code that asks for them does not touch
    // the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    // A failure here stops the whole run, since Qt Test skips the remaining tests when
    // initTestCase fails.
    QVERIFY(m_dir.isValid());
}

void tst_FileUtils::caseSensitivityOverride()
{
    const Qt::CaseSensitivity hostDefault = HostOsInfo::isWindowsHost() || HostOsInfo::isMacHost()
            ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QCOMPARE(HostOsInfo::fileNameCaseSensitivity(), hostDefault);
    // Overriding with the opposite of the default makes sure the next check cannot pass just
    // because the override had no effect.
    const Qt::CaseSensitivity other = hostDefault == Qt::CaseSensitive ? Qt::CaseInsensitive
                                                                       : Qt::CaseSensitive;
    HostOsInfo::setOverrideFileNameCaseSensitivity(other);
    QCOMPARE(HostOsInfo::fileNameCaseSensitivity(), other);
    HostOsInfo::unsetOverrideFileNameCaseSensitivity();
    QCOMPARE(HostOsInfo::fileNameCaseSensitivity(), hostDefault);
}

void tst_FileUtils::comparison_data()
{
    QTest::addColumn<Qt::CaseSensitivity>("sensitivity");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<bool>("equal");

    QTest::newRow("insensitive-case-differs") << Qt::CaseInsensitive
                                              << "C:/Foo/bar.cpp" << "c:/foo/BAR.cpp" << true;
    QTest::newRow("sensitive-case-differs") << Qt::CaseSensitive
                                            << "C:/Foo/bar.cpp" << "c:/foo/BAR.cpp" << false;
    QTest::newRow("insensitive-other-file") << Qt::CaseInsensitive
                                            << "/a/b.cpp" << "/a/c.cpp" << false;
    QTest::newRow("sensitive-same") << Qt::CaseSensitive << "/a/b.cpp" << "/a/b.cpp" << true;
    // Letters whose upper case is another letter than that of their folded form.
    QTest::newRow("insensitive-kelvin-sign") << Qt::CaseInsensitive << QString::fromUtf8("/\u212a.h")
                                             << "/k.h" << true;
    // U+2126 folds to U+03C9, whose upper case is U+03A9, not U+2126. A hash built from upper case
    // text would thus differ for two names that compare equal by folding.
    QTest::newRow("insensitive-ohm-sign") << Qt::CaseInsensitive << QString::fromUtf8("/\u2126")
                                          << QString::fromUtf8("/\u03c9") << true;
    QTest::newRow("insensitive-capital-sharp-s") << Qt::CaseInsensitive
                                                 << QString::fromUtf8("/\u1e9e")
                                                 << QString::fromUtf8("/\u00df") << true;
    QTest::newRow("sensitive-kelvin-sign") << Qt::CaseSensitive << QString::fromUtf8("/\u212a.h")
                                           << "/k.h" << false;
}

void tst_FileUtils::comparison()
{
    QFETCH(Qt::CaseSensitivity, sensitivity);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(bool, equal);

    // Has to come before the names are compared or hashed. Being declared before the containers,
    // it is also destroyed after them, so the sensitivity never changes while they hold keys.
    const SensitivityOverride useSensitivity(sensitivity);
    const FileName l = FileName::fromString(left);
    const FileName r = FileName::fromString(right);
    QCOMPARE(l == r, equal);
    QCOMPARE(l != r, !equal);
    // Exactly one is less unless they are equal.
    QCOMPARE(int(l < r) + int(r < l), equal ? 0 : 1);
    // Equal names must hash alike or QHash would keep both. Different names may share a hash
    // value, so nothing is checked for them.
    if (equal)
        QCOMPARE(qHash(l), qHash(r));

    QHash<FileName, int> hash;
    hash.insert(l, 1);
    // With an equal key this replaces the value 1 instead of adding an entry, which leaves the
    // size at 1.
    hash.insert(r, 2);
    QCOMPARE(hash.size(), equal ? 1 : 2);
    // QMap finds keys through operator< alone, so this confirms that ordering and equality agree
    // on which names are the same.
    QMap<FileName, int> map;
    map.insert(l, 1);
    map.insert(r, 2);
    QCOMPARE(map.size(), equal ? 1 : 2);
}

void tst_FileUtils::removeDuplicates_data()
{
    QTest::addColumn<Qt::CaseSensitivity>("sensitivity");
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<int>("removed");

    // Ignoring case, "A" and the last "a" repeat the first entry, so two go and "a", "b" remain.
    // With case respected only the last "a" goes. The first spelling and the order of the
    // survivors are kept.
    const QStringList input = {"a", "A", "b", "a"};
    QTest::newRow("insensitive") << Qt::CaseInsensitive << input << QStringList{"a", "b"} << 2;
    QTest::newRow("sensitive") << Qt::CaseSensitive << input << QStringList{"a", "A", "b"} << 1;
    QTest::newRow("empty") << Qt::CaseSensitive << QStringList() << QStringList() << 0;
    QTest::newRow("insensitive-kelvin-sign")
            << Qt::CaseInsensitive << QStringList{"/k.h", QString::fromUtf8("/\u212a.h"), "/K.h"}
            << QStringList{"/k.h"} << 2;
}

void tst_FileUtils::removeDuplicates()
{
    QFETCH(Qt::CaseSensitivity, sensitivity);
    QFETCH(QStringList, input);
    QFETCH(QStringList, output);
    QFETCH(int, removed);

    const SensitivityOverride useSensitivity(sensitivity);
    FileNameList list;
    for (const QString &s : input)
        list.append(FileName::fromString(s));
    QCOMPARE(list.removeDuplicates(), removed);
    // Compared as strings because FileName's own comparison follows the override: in the
    // insensitive rows it would accept "A" where "a" is expected.
    QStringList result;
    for (const FileName &name : list)
        result.append(name.toString());
    QCOMPARE(result, output);
}

void tst_FileUtils::metaType()
{
    // The type has to be registered under its full name with the namespace, as lookups by name use
    // that exact text.
    QCOMPARE(QMetaType::typeName(qMetaTypeId<FileName>()), "Utils::FileName");
    const QVariant v = QVariant::fromValue(FileName::fromString("/a/b"));
    QCOMPARE(v.value<FileName>().toString(), QString("/a/b"));

    QString text;
    QTextStream stream(&text);
    stream << FileName::fromString("/x/y");
    stream.flush();
    QCOMPARE(text, QString("/x/y"));
}

// The number says how many directories to keep in front of the last component; a negative one
// returns the whole path. Runs of slashes count as one separator but stay in the result.
void tst_FileUtils::fileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("components");
    QTest::addColumn<QString>("result");

    QTest::newRow("no-slash") << "name" << 0 << "name";
    QTest::newRow("no-slash-more") << "name" << 1 << "name";
    QTest::newRow("last") << "/x/a/b" << 0 << "b";
    QTest::newRow("negative") << "/x/a/b" << -1 << "/x/a/b";
    QTest::newRow("two-absolute") << "/x/a/b" << 1 << "a/b";
    // When no further slash precedes the one where the result would start, the whole path is
    // returned. "x/a/b" with 1 would start after its first slash, so it stays complete, while
    // "/x/a/b" has a slash before that and gives "a/b".
    QTest::newRow("two-relative") << "x/a/b" << 1 << "x/a/b";
    QTest::newRow("all-of-absolute") << "/a/b" << 1 << "/a/b";
    QTest::newRow("double-slashes") << "/x//a//b" << 1 << "a//b";
    QTest::newRow("three") << "/w/x/a/b" << 2 << "x/a/b";
    QTest::newRow("drive") << "C:/x/a/b" << 1 << "a/b";
    QTest::newRow("all-of-relative") << "ab/c/d" << 1 << "ab/c/d";
}

void tst_FileUtils::fileName()
{
    QFETCH(QString, path);
    QFETCH(int, components);
    QFETCH(QString, result);

    QCOMPARE(FileName::fromString(path).fileName(components), result);
}

void tst_FileUtils::parentDir_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("parent");

    QTest::newRow("empty") << "" << "";
    // The root has no parent, and the empty result lets a loop that climbs upwards notice the end.
    QTest::newRow("root") << "/" << "";
    QTest::newRow("top") << "/a" << "/";
    QTest::newRow("drive-path") << "C:/a/b" << "C:/a";
    // The trailing slash does not count as a level: the parent is "/a", not "/a/b".
    QTest::newRow("trailing-slash") << "/a/b/" << "/a";
    // Dots are resolved first: "/a/./b/../c" becomes "/a/c", whose parent is "/a".
    QTest::newRow("dots") << "/a/./b/../c" << "/a";
}

void tst_FileUtils::parentDir()
{
    QFETCH(QString, path);
    QFETCH(QString, parent);

    QCOMPARE(FileName::fromString(path).parentDir().toString(), parent);
}

void tst_FileUtils::rootPath_data()
{
    QTest::addColumn<OsType>("os");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("root");

    QTest::newRow("unix-slash") << OsTypeLinux << "/" << true;
    QTest::newRow("unix-drive") << OsTypeLinux << "C:/" << false;
    QTest::newRow("unix-dir") << OsTypeLinux << "/a" << false;
    QTest::newRow("windows-slash") << OsTypeWindows << "/" << true;
    QTest::newRow("windows-drive") << OsTypeWindows << "C:/" << true;
    QTest::newRow("windows-drive-backslash") << OsTypeWindows << "d:\\" << true;
    // A drive without a slash means the current directory on that drive, so it is not a root.
    QTest::newRow("windows-drive-relative") << OsTypeWindows << "C:" << false;
    QTest::newRow("windows-dir") << OsTypeWindows << "C:/a" << false;
}

void tst_FileUtils::rootPath()
{
    QFETCH(OsType, os);
    QFETCH(QString, path);
    QFETCH(bool, root);

    QCOMPARE(Internal::isRootPathForOs(path, os), root);
}

// A child must lie strictly below its parent at a component boundary, so neither "C:/ab" nor
// "C:/a" itself is a child of "C:/a". Whenever the answer is no, the relative path is empty.
void tst_FileUtils::isChildOf_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("child");
    QTest::addColumn<QString>("relative");

    QTest::newRow("child") << "C:/a" << "C:/a/b" << true << "b";
    QTest::newRow("grandchild") << "/a" << "/a/b/c" << true << "b/c";
    QTest::newRow("prefix-only") << "C:/a" << "C:/ab" << false << "";
    QTest::newRow("itself") << "C:/a" << "C:/a" << false << "";
    QTest::newRow("root-itself") << "/" << "/" << false << "";
    // This parent already ends in a slash, so the relative part starts right after it; skipping
    // one more character would lose the "x".
    QTest::newRow("parent-with-slash") << "C:/" << "C:/x" << true << "x";
    QTest::newRow("relative-below-root") << "C:/" << "C:/a/b" << true << "a/b";
    QTest::newRow("empty-parent") << "" << "/a" << false << "";
    QTest::newRow("other-tree") << "/a" << "/b/a" << false << "";
}

void tst_FileUtils::isChildOf()
{
    QFETCH(QString, parent);
    QFETCH(QString, path);
    QFETCH(bool, child);
    QFETCH(QString, relative);

    // No override is needed, as parent and path use the same letter case in every row where they
    // share a prefix.
    const FileName p = FileName::fromString(parent);
    const FileName f = FileName::fromString(path);
    QCOMPARE(f.isChildOf(p), child);
    QCOMPARE(f.relativeChildPath(p).toString(), relative);
}

void tst_FileUtils::endsWith()
{
    const FileName name = FileName::fromString("C:/Src/Main.CPP");
    {
        // The inner block ends this override before the next guard sets its own, so the two never
        // overlap.
        const SensitivityOverride useSensitivity(Qt::CaseInsensitive);
        QVERIFY(name.endsWith(".cpp"));
        QVERIFY(!name.endsWith(".h"));
    }
    const SensitivityOverride useSensitivity(Qt::CaseSensitive);
    QVERIFY(!name.endsWith(".cpp"));
    QVERIFY(name.endsWith(".CPP"));
}

void tst_FileUtils::appendPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("appended");
    QTest::addColumn<QString>("result");

    QTest::newRow("plain") << "C:/a" << "x" << "C:/a/x";
    QTest::newRow("trailing-slash") << "C:/a/" << "x" << "C:/a/x";
    // No separator is added to an empty path, since "/x" would turn a relative name into an
    // absolute one.
    QTest::newRow("empty-path") << "" << "x" << "x";
    QTest::newRow("empty-component") << "C:/a" << "" << "C:/a";
}

void tst_FileUtils::appendPath()
{
    QFETCH(QString, path);
    QFETCH(QString, appended);
    QFETCH(QString, result);

    FileName name = FileName::fromString(path);
    QCOMPARE(name.appendPath(appended).toString(), result);
    // appendPath changes the object itself besides returning the result, so both are checked.
    QCOMPARE(name.toString(), result);
    // appendString adds the text as it is, without a separator: "C:/a" becomes "C:/a.bak", and
    // "C:/a/" becomes "C:/a/.bak".
    QCOMPARE(FileName::fromString(path).appendString(".bak").toString(), path + ".bak");
}

void tst_FileUtils::fromUserInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("result");

    // The home directory replaces "~" only when a slash follows, and the path is cleaned as well,
    // which removes "src/..". A lone "~" and "~user" stay literal.
    QTest::newRow("home") << "~/src/../x" << QDir::homePath() + "/x";
    QTest::newRow("tilde-only") << "~" << "~";
    QTest::newRow("tilde-name") << "~user/x" << "~user/x";
    QTest::newRow("clean") << "/a//b/./c/" << "/a/b/c";
}

void tst_FileUtils::fromUserInput()
{
    QFETCH(QString, input);
    QFETCH(QString, result);

    QCOMPARE(FileName::fromUserInput(input).toString(), result);
}

void tst_FileUtils::emptyNames()
{
    QVERIFY(!FileName().exists());
    QVERIFY(FileName::fromFileInfo(QFileInfo()).isEmpty());
    QVERIFY(FileName::fromString(m_dir.path()).exists());
    QVERIFY(!FileName::fromString(m_dir.filePath("missing")).exists());
    // Nothing creates "x/y", so being a child must not depend on the path existing.
    QVERIFY(FileName::fromString(m_dir.filePath("x/y")).isChildOf(QDir(m_dir.path())));
    QVERIFY(!FileName::fromString(m_dir.path()).isChildOf(QDir(m_dir.path())));
    // The literal is split before "e" because a hex escape takes in every hex digit that follows;
    // unsplit, "\x9fe" would be read as one escape. The bytes c3 bc and c3 9f are the UTF-8 forms
    // of the two non-ASCII letters.
    QCOMPARE(FileName::fromUtf8("/gr\xc3\xbc\xc3\x9f" "e").toString(), QString::fromUtf8("/grüße"));
    // The second argument limits how many bytes are read: 2 of "/abc" gives "/a".
    QCOMPARE(FileName::fromUtf8("/abc", 2).toString(), QString("/a"));
    QCOMPARE(FileName::fromLatin1("/gr\xfc\xdf" "e").toString(), QString::fromUtf8("/grüße"));
}

void tst_FileUtils::isRelativePath_data()
{
    QTest::addColumn<OsType>("os");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("relative");

    QTest::newRow("windows-slash") << OsTypeWindows << "/x" << false;
    QTest::newRow("windows-backslash") << OsTypeWindows << "\\x" << false;
    QTest::newRow("windows-drive") << OsTypeWindows << "C:\\x" << false;
    QTest::newRow("windows-drive-slash") << OsTypeWindows << "c:/x" << false;
    // On Windows a drive makes a path absolute only with a slash or backslash after the colon.
    // "C:x" depends on the drive's current directory, and a digit is no drive letter.
    QTest::newRow("windows-drive-relative") << OsTypeWindows << "C:x" << true;
    QTest::newRow("windows-plain") << OsTypeWindows << "x/y" << true;
    QTest::newRow("windows-empty") << OsTypeWindows << "" << true;
    QTest::newRow("windows-digit-drive") << OsTypeWindows << "1:/x" << true;
    QTest::newRow("unix-slash") << OsTypeLinux << "/x" << false;
    QTest::newRow("unix-backslash") << OsTypeLinux << "\\x" << true;
    QTest::newRow("unix-drive") << OsTypeLinux << "C:\\x" << true;
    QTest::newRow("unix-empty") << OsTypeLinux << "" << true;
}

void tst_FileUtils::isRelativePath()
{
    QFETCH(OsType, os);
    QFETCH(QString, path);
    QFETCH(bool, relative);

    QCOMPARE(Internal::isRelativePathForOs(path, os), relative);
    // The public function follows the host's rules, so only rows for that system can be compared
    // with it. On a host that is neither Windows nor Linux this check runs for no row.
    if (os == HostOsInfo::hostOs())
        QCOMPARE(FileUtils::isRelativePath(path), relative);
}

void tst_FileUtils::resolvePath_data()
{
    QTest::addColumn<QString>("baseDir");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("result");

    // An empty name stays empty and does not turn into the base directory.
    QTest::newRow("empty") << "/base" << "" << "";
    // Joined first, then cleaned: "/base/dir/../x/./y" becomes "/base/x/y". An absolute name
    // ignores the base but is cleaned too.
    QTest::newRow("relative") << "/base/dir" << "../x/./y" << "/base/x/y";
    QTest::newRow("absolute") << "/base" << "/other//z" << "/other/z";
}

void tst_FileUtils::resolvePath()
{
    QFETCH(QString, baseDir);
    QFETCH(QString, fileName);
    QFETCH(QString, result);

    QCOMPARE(FileUtils::resolvePath(baseDir, fileName), result);
}

void tst_FileUtils::friendlyNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileSystemFriendly");
    QTest::addColumn<QString>("qmakeFriendly");

    // Nothing usable is left once underscores are merged and trimmed, so a fixed name is returned
    // in place of an empty one.
    QTest::newRow("blanks") << "  " << "unknown" << "unknown";
    QTest::newRow("underscores") << "__a  b__" << "a_b" << "a_b";
    // Blank, parentheses and hyphen each become an underscore. The pair from " (" merges into one,
    // and the one from ")" is trimmed from the end.
    QTest::newRow("kit") << "My Kit (64-bit)" << "My_Kit_64_bit" << "My_Kit_64_bit";
    // Only the qmake variant is limited to ASCII: the two letters become two underscores, which
    // merge into the one in "Gr_e_1".
    QTest::newRow("non-ascii-letters") << QString::fromUtf8("Grüße 1") << QString::fromUtf8("Grüße_1")
                                       << "Gr_e_1";
    QTest::newRow("dots") << "a.b" << "a_b" << "a_b";
}

void tst_FileUtils::friendlyNames()
{
    QFETCH(QString, name);
    QFETCH(QString, fileSystemFriendly);
    QFETCH(QString, qmakeFriendly);

    QCOMPARE(FileUtils::fileSystemFriendlyName(name), fileSystemFriendly);
    QCOMPARE(FileUtils::qmakeFriendlyName(name), qmakeFriendly);
}

void tst_FileUtils::indexOfQmakeUnfriendly()
{
    // Hyphen, dot and underscore are accepted here, although qmakeFriendlyName replaces the first
    // two.
    QCOMPARE(FileUtils::indexOfQmakeUnfriendly("ab-c.d_e"), -1);
    QCOMPARE(FileUtils::indexOfQmakeUnfriendly("a b c"), 1);
    // The search starts at index 2, yet the result still counts from the beginning of the string.
    QCOMPARE(FileUtils::indexOfQmakeUnfriendly("a b c", 2), 3);
    QCOMPARE(FileUtils::indexOfQmakeUnfriendly("a b", 2), -1);
}

void tst_FileUtils::makeWritable()
{
    const QString path = m_dir.filePath("readonly.txt");
    QFile file(path);
    // Opening for writing creates the empty file. This has to happen before the write permission
    // is taken away, or the open itself could fail.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup));

    QVERIFY(FileUtils::makeWritable(FileName::fromString(path)));
    const QFile::Permissions permissions = QFile::permissions(path);
    QVERIFY(permissions & QFile::WriteUser);
    // Only the user's write permission may be added; the group keeps its read access and gains no
    // write access.
    QVERIFY(permissions & QFile::ReadGroup);
    QVERIFY(!(permissions & QFile::WriteGroup));

    QVERIFY(!FileUtils::makeWritable(FileName::fromString(m_dir.filePath("missing"))));
}

void tst_FileUtils::resolveSymlinks()
{
    const QString target = m_dir.filePath("target.txt");
    QFile file(target);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QFile::link(target, m_dir.filePath("link1")));
    QVERIFY(QFile::link(m_dir.filePath("link1"), m_dir.filePath("link2")));
    // This link is created before its target exists; the next one closes the loop.
    QVERIFY(QFile::link(m_dir.filePath("cycleB"), m_dir.filePath("cycleA")));
    QVERIFY(QFile::link(m_dir.filePath("cycleA"), m_dir.filePath("cycleB")));

    QCOMPARE(FileUtils::resolveSymlinks(FileName::fromString(target)).toString(), target);
    // link2 leads to link1, which leads to the target, so one step would not be enough.
    QCOMPARE(FileUtils::resolveSymlinks(FileName::fromString(m_dir.filePath("link2"))).toString(),
             target);
    // A loop never reaches a file, so the function has to give up and return an empty name.
    QVERIFY(FileUtils::resolveSymlinks(FileName::fromString(m_dir.filePath("cycleA"))).isEmpty());
    const QString missing = m_dir.filePath("missing");
    // A path that does not exist is returned unchanged, which keeps it distinct from the empty
    // result of a loop.
    QCOMPARE(FileUtils::resolveSymlinks(FileName::fromString(missing)).toString(), missing);
}

// Provides a main function with a QCoreApplication, so no display is needed. The moc file is
// included after it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(tst_FileUtils)

#include "tst_fileutils.moc"

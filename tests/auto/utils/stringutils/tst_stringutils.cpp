/*
 * Checks string helpers by tables of inputs and expected results: the common start of strings and
 * of paths, a non-greedy regular expression, and keys for settings groups. Each _data slot fills
 * the rows that its partner fetches and compares. The path rows serve two functions, since lists
 * made up of folders are also given to commonParentPath().
 */
#include <utils/stringutils.h>

#include <QtTest>

#include <algorithm>

using namespace Utils;

class tst_StringUtils : public QObject
{
    Q_OBJECT

private slots:
    void commonPrefix_data();
    void commonPrefix();
    void commonPath_data();
    void commonPath();
    void minimalRegExp();
    void settingsGroupKey_data();
    void settingsGroupKey();
};

void tst_StringUtils::commonPrefix_data()
{
    QTest::addColumn<QStringList>("strings");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no-strings") << QStringList() << "";
    QTest::newRow("one-string") << QStringList{"abc"} << "abc";
    QTest::newRow("shared") << QStringList{"abcd", "abx", "abcz"} << "ab";
    QTest::newRow("prefix-of-other") << QStringList{"ab", "abc"} << "ab";
    QTest::newRow("nothing-shared") << QStringList{"abc", "abd", "xbc"} << "";
    QTest::newRow("case-counts") << QStringList{"Abc", "abc"} << "";
    QTest::newRow("empty-member") << QStringList{"abc", "", "abc"} << "";
}

void tst_StringUtils::commonPrefix()
{
    QFETCH(QStringList, strings);
    QFETCH(QString, expected);
    QCOMPARE(Utils::commonPrefix(strings), expected);
}

void tst_StringUtils::commonPath_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no-paths") << QStringList() << "";
    QTest::newRow("one-file") << QStringList{"/a/b/c.cpp"} << "/a/b/c.cpp";
    // The closing slash is not part of the result.
    QTest::newRow("one-folder") << QStringList{"/a/b/"} << "/a/b";
    QTest::newRow("siblings") << QStringList{"/a/b/c.cpp", "/a/b/d.cpp"} << "/a/b";
    // The texts share "/a/b", but "b" is just part of a name, so the result goes back to the last
    // whole folder.
    QTest::newRow("partial-name-cut") << QStringList{"/a/bc/x", "/a/bd/y"} << "/a";
    QTest::newRow("file-and-its-folder") << QStringList{"/a/b", "/a/b/c"} << "/a/b";
    // A shared root alone counts as nothing shared: the result is empty, not "/".
    QTest::newRow("only-root-shared") << QStringList{"/a/x", "/b/y"} << "";
    // Backslashes separate folders too and are kept as they are in the result.
    QTest::newRow("backslashes") << QStringList{"C:\\a\\b\\x.cpp", "C:\\a\\c\\y.cpp"} << "C:\\a";
    QTest::newRow("nothing-shared") << QStringList{"a/x", "b/y"} << "";
    // Folder lists as the parent-path form takes them.
    QTest::newRow("sibling-folders") << QStringList{"/p/src/", "/p/include/"} << "/p";
    QTest::newRow("similar-folders") << QStringList{"/p/lib1/", "/p/lib2/"} << "/p";
    QTest::newRow("nested-folders") << QStringList{"/p/src/", "/p/src/sub/"} << "/p/src";
    QTest::newRow("unrelated-folders") << QStringList{"a/", "b/"} << "";
}

void tst_StringUtils::commonPath()
{
    QFETCH(QStringList, paths);
    QFETCH(QString, expected);
    QCOMPARE(Utils::commonPath(paths), expected);
    // all_of() is true for an empty list, so the row without paths reaches commonParentPath() as
    // well.
    const bool folders = std::all_of(paths.cbegin(), paths.cend(),
                                     [](const QString &path) { return path.endsWith('/'); });
    if (folders)
        QCOMPARE(Utils::commonParentPath(paths), expected);
}

void tst_StringUtils::minimalRegExp()
{
    QRegExp regExp = createMinimalRegExp("<a.*>");
    QVERIFY(regExp.isMinimal());
    QCOMPARE(regExp.caseSensitivity(), Qt::CaseSensitive);
    QCOMPARE(regExp.patternSyntax(), QRegExp::RegExp);
    // The match starts at index 1 and ends at the first ">", giving the 5 characters of "<a b>". A
    // greedy match would run on to the last ">" and be 10 long.
    QCOMPARE(regExp.indexIn("x<a b><a c>"), 1);
    QCOMPARE(regExp.matchedLength(), 5);
    QCOMPARE(regExp.indexIn("<A b>"), -1);
}

void tst_StringUtils::settingsGroupKey_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("expected");

    QTest::newRow("category") << "C.TextEditor" << "TextEditor";
    // A letter and dot are dropped only when something follows: "C.TextEditor" loses them, while
    // "C." keeps its letter and the dot becomes an underscore.
    QTest::newRow("short") << "C." << "C_";
    // A leading digit is no such prefix, so just the dot is replaced.
    QTest::newRow("digit-first") << "1.Abc" << "1_Abc";
    // "A." goes first; then the remaining dot and the space each become an underscore.
    QTest::newRow("inner-dots") << "A.Cpp.Code Style" << "Cpp_Code_Style";
    QTest::newRow("underscore-kept") << "my_group-1" << "my_group_1";
    QTest::newRow("empty") << "" << "";
}

void tst_StringUtils::settingsGroupKey()
{
    QFETCH(QString, id);
    QFETCH(QString, expected);
    QCOMPARE(Utils::settingsGroupKey(id), expected);
}

QTEST_GUILESS_MAIN(tst_StringUtils)

#include "tst_stringutils.moc"

/*
 * Checks how Utils::Environment stores, expands, compares and changes variables, and how it looks
 * up programs, using Qt Test. Most tests build an environment from "NAME=value" strings with an
 * explicit OS type, so Windows rules can be exercised on another host. For table-driven tests, a
 * function ending in _data fills rows that the function of the same base name fetches and runs
 * once per row. The search tests also share a directory tree on disk, which initTestCase() has to
 * create before they run.
 */
#include <utils/environment.h>

#include <QtTest>

using namespace Utils;

// Test table columns travel through QVariant, so these types must be known to the meta-type
// system. Qt then handles a QList of a declared type by itself, which covers the EnvironmentItems
// columns.
Q_DECLARE_METATYPE(Utils::OsType)
Q_DECLARE_METATYPE(Utils::EnvironmentItem)

using EnvironmentItems = QList<EnvironmentItem>;

namespace Utils {
// Lets QCOMPARE print a change list readably.
char *toString(const EnvironmentItem &item)
{
    // An item that removes A prints as "unset A", one that sets it to 1 prints as "A=1". Being in
    // the namespace of the item type lets Qt Test find this overload by argument-dependent lookup.
    const QString text = item.unset ? QLatin1String("unset ") + item.name
                                    : item.name + QLatin1Char('=') + item.value;
    // Qt Test frees the returned text with delete[], so it has to be a heap copy from qstrdup()
    // and not a pointer into the temporary byte array.
    return qstrdup(text.toUtf8().constData());
}
} // namespace Utils

// Sets the flag explicitly, so expected lists do not rest on what the one-argument constructor
// leaves in it.
static EnvironmentItem unsetItem(const QString &name)
{
    EnvironmentItem item(name);
    item.unset = true;
    return item;
}

// Qt Test runs the private slots in the order of their declaration, with initTestCase() ahead of
// the tests. Helpers such as makeExecutable() must stay outside the slots section, or they could
// be taken for tests.
class tst_Environment : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void hostOsType();
    void nameCase();
    void constructFromStrings();
    void itemStringLists();
    void sortByName();
    void appendPrepend_data();
    void appendPrepend();
    void pathHelpers();
    void toProcessEnvironment();
    void equality();
    void systemEnvironment();

    void expandVariables_data();
    void expandVariables();
    void modify_data();
    void modify();
    void modifySelfReferenceEnds();
    void changesTo();

    void executableCandidates_data();
    void executableCandidates();
    void searchInPath_data();
    void searchInPath();
    void searchInPathSkipsCurrentDirectory();

private:
    // Creates a small file below m_tempDir. The parent folder must exist already, because opening
    // a file does not create folders.
    void makeExecutable(const QString &relativePath, bool executable = true);

    // Removes the whole tree when the test object is destroyed, so the tests need no cleanup of
    // their own.
    QTemporaryDir m_tempDir;
};

void tst_Environment::initTestCase()
{
    // Redirects QStandardPaths to test locations, away from the user's real settings and data.
    QStandardPaths::setTestModeEnabled(true);
    // Must come before the folders are made: the path of an invalid temporary directory is empty,
    // and mkpath() would then work in the current directory. A failure here also keeps the tests
    // from running.
    QVERIFY(m_tempDir.isValid());

    // The search fixture: two PATH folders and one extra folder.
    QVERIFY(QDir(m_tempDir.path()).mkpath(QLatin1String("p1/sub")));
    // A directory with the same name as the program p2/dirtool. Since p1 comes first in PATH, the
    // search meets the directory first and has to go on.
    QVERIFY(QDir(m_tempDir.path()).mkpath(QLatin1String("p1/dirtool")));
    QVERIFY(QDir(m_tempDir.path()).mkpath(QLatin1String("p2")));
    // Never put into PATH; tests hand it over as an additional directory.
    QVERIFY(QDir(m_tempDir.path()).mkpath(QLatin1String("extra/sub")));
    QVERIFY(QDir(m_tempDir.path()).mkpath(QLatin1String("cwd")));
    makeExecutable(QLatin1String("p1/tool"));
    makeExecutable(QLatin1String("p2/tool"));
    // The copy in p1 lacks the execute permission, so a search for "plain" has to go on to p2.
    makeExecutable(QLatin1String("p1/plain"), false);
    makeExecutable(QLatin1String("p2/plain"));
    makeExecutable(QLatin1String("p2/dirtool"));
    makeExecutable(QLatin1String("p1/sub/subtool"));
    makeExecutable(QLatin1String("extra/tool"));
    makeExecutable(QLatin1String("extra/sub/subtool"));
    makeExecutable(QLatin1String("p2/cl.exe"));
    // This name exists in no other folder, so finding it without naming cwd would mean that the
    // current directory was searched.
    makeExecutable(QLatin1String("cwd/onlyhere"));
}

void tst_Environment::makeExecutable(const QString &relativePath, bool executable)
{
    QFile file(m_tempDir.filePath(relativePath));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nexit 0\n");
    file.close();
    // setPermissions() replaces the complete set, so read and write have to be listed next to the
    // optional execute bit.
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    QVERIFY(file.setPermissions(permissions));
}

void tst_Environment::hostOsType()
{
    // An environment created without an OS type takes that of the host, whether it is empty, built
    // from strings or captured from the system.
    QCOMPARE(Environment().osType(), HostOsInfo::hostOs());
    QCOMPARE(Environment(QStringList()).osType(), HostOsInfo::hostOs());
    QCOMPARE(Environment::systemEnvironment().osType(), HostOsInfo::hostOs());
}

void tst_Environment::nameCase()
{
    Environment win(QStringList(), OsTypeWindows);
    // On Windows, set() stores the name in upper case, as the resulting "PATH=x" shows.
    win.set(QLatin1String("Path"), QLatin1String("x"));
    QCOMPARE(win.toStringList(), QStringList(QLatin1String("PATH=x")));
    // Plain look-ups do not convert the name, even on Windows: value(), hasKey() and constFind()
    // miss "Path" although "PATH" is there. Callers have to pass the upper-case name.
    QCOMPARE(win.value(QLatin1String("Path")), QString());
    QVERIFY(!win.hasKey(QLatin1String("Path")));
    QVERIFY(win.constFind(QLatin1String("Path")) == win.constEnd());
    QCOMPARE(win.value(QLatin1String("PATH")), QLatin1String("x"));
    // Unlike the look-ups above, expandVariables() and unset() do ignore case on Windows.
    QCOMPARE(win.expandVariables(QLatin1String("%path%")), QLatin1String("x"));
    win.unset(QLatin1String("pAtH"));
    QCOMPARE(win.toStringList(), QStringList());

    Environment unix(QStringList(), OsTypeLinux);
    unix.set(QLatin1String("Path"), QLatin1String("1"));
    unix.set(QLatin1String("PATH"), QLatin1String("2"));
    // On Linux the three spellings are three separate variables.
    unix.set(QLatin1String("path"), QLatin1String("3"));
    // Plain code-unit order: upper case sorts first.
    QCOMPARE(unix.toStringList(), QStringList({QLatin1String("PATH=2"), QLatin1String("Path=1"),
                                               QLatin1String("path=3")}));
    const auto it = unix.constFind(QLatin1String("Path"));
    QVERIFY(it != unix.constEnd());
    QCOMPARE(unix.key(it), QLatin1String("Path"));
    QCOMPARE(unix.valueAt(it), QLatin1String("1"));
    // Removes the exact spelling and leaves "Path" in place.
    unix.unset(QLatin1String("PATH"));
    QVERIFY(!unix.hasKey(QLatin1String("PATH")));
    QVERIFY(unix.hasKey(QLatin1String("Path")));
}

void tst_Environment::constructFromStrings()
{
    // The separator is the first '=' after the first character. "=C:=C:\w" therefore has the name
    // "=C:", and "A=1=2" has the value "1=2". "B" has no separator and is dropped.
    const QStringList strings = {QLatin1String("=C:=C:\\w"), QLatin1String("A=1=2"),
                                 QLatin1String("B"), QLatin1String("a=low"),
                                 QLatin1String("C="), QLatin1String("C=again")};
    const Environment unix(strings, OsTypeLinux);
    QCOMPARE(unix.toStringList(),
             QStringList({QLatin1String("=C:=C:\\w"), QLatin1String("A=1=2"),
                          QLatin1String("C=again"), QLatin1String("a=low")}));

    // Later strings replace earlier ones, also after upper-casing.
    const Environment win(strings, OsTypeWindows);
    // "a=low" becomes a second entry for A and, coming later, replaces "1=2".
    QCOMPARE(win.toStringList(),
             QStringList({QLatin1String("=C:=C:\\w"), QLatin1String("A=low"),
                          QLatin1String("C=again")}));
}

void tst_Environment::itemStringLists()
{
    // Unlike the Environment constructor, which drops a string without '=', an item list reads it
    // as a request to unset: "B" removes B, and the empty string becomes an unset item with an
    // empty name.
    const QStringList strings = {QLatin1String("B"), QLatin1String("a=1=2"), QString(),
                                 QLatin1String("=x=y"), QLatin1String("E=")};
    // Set to an empty value, which is different from unset: it is written as "E=", whereas the
    // unset form would be "E".
    EnvironmentItem empty(QLatin1String("E"), QString());
    const EnvironmentItems expected = {unsetItem(QLatin1String("B")),
                                       EnvironmentItem(QLatin1String("a"), QLatin1String("1=2")),
                                       unsetItem(QString()),
                                       EnvironmentItem(QLatin1String("=x"), QLatin1String("y")),
                                       empty};
    const EnvironmentItems items = EnvironmentItem::fromStringList(strings);
    QCOMPARE(items, expected);
    // The way back must give the same strings in the same order, including the empty one.
    QCOMPARE(EnvironmentItem::toStringList(items), strings);
}

void tst_Environment::sortByName()
{
    // The order goes by code unit, so "PATH" and "Path" come before "b"; ignoring case would put
    // "b" right after "A". Unset items are sorted like the others.
    EnvironmentItems items = {EnvironmentItem(QLatin1String("b"), QLatin1String("1")),
                              unsetItem(QLatin1String("PATH")),
                              EnvironmentItem(QLatin1String("Path"), QLatin1String("2")),
                              EnvironmentItem(QLatin1String("A"), QLatin1String("3"))};
    EnvironmentItem::sortByName(&items);
    QStringList names;
    for (const EnvironmentItem &item : qAsConst(items))
        names.append(item.name);
    QCOMPARE(names, QStringList({QLatin1String("A"), QLatin1String("PATH"),
                                 QLatin1String("Path"), QLatin1String("b")}));
}

void tst_Environment::appendPrepend_data()
{
    QTest::addColumn<OsType>("osType");
    QTest::addColumn<bool>("append");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // A null string stands for a variable that does not exist, while "" is an existing variable
    // with an empty value. appendPrepend() tells them apart with isNull().
    const QString absent = QString();
    QTest::newRow("append-already-at-end") << OsTypeLinux << true << "/a:/x" << "/a:/x";
    // Only a match at the end being appended to prevents the addition. An equal entry elsewhere
    // does not count, so "/x:/a" grows to "/x:/a:/x".
    QTest::newRow("append-present-elsewhere") << OsTypeLinux << true << "/x:/a" << "/x:/a:/x";
    QTest::newRow("append-case-differs") << OsTypeLinux << true << "/a:/X" << "/a:/X:/x";
    QTest::newRow("append-to-absent") << OsTypeLinux << true << absent << "/x";
    // An existing empty value still gets the separator, giving ":/x"; an absent variable becomes
    // just "/x".
    QTest::newRow("append-to-empty") << OsTypeLinux << true << "" << ":/x";
    QTest::newRow("prepend-already-at-start") << OsTypeLinux << false << "/x:/a" << "/x:/a";
    QTest::newRow("prepend-present-elsewhere") << OsTypeLinux << false << "/a:/x" << "/x:/a:/x";
    QTest::newRow("prepend-to-absent") << OsTypeLinux << false << absent << "/x";
    // The Windows rows use ':' as well, since these functions take the separator from the caller
    // and not from the OS type.
    QTest::newRow("windows-append") << OsTypeWindows << true << "/a" << "/a:/x";
    QTest::newRow("windows-prepend") << OsTypeWindows << false << "/a" << "/x:/a";
}

void tst_Environment::appendPrepend()
{
    QFETCH(OsType, osType);
    QFETCH(bool, append);
    QFETCH(QString, before);
    QFETCH(QString, after);

    // The name is given in mixed case: Windows stores it upper-cased.
    Environment env(QStringList(), osType);
    const QString name = osType == OsTypeWindows ? QLatin1String("PATH") : QLatin1String("Path");
    if (!before.isNull())
        env.set(name, before);
    if (append)
        env.appendWithSeparator(QLatin1String("Path"), QLatin1String("/x"), QLatin1String(":"));
    else
        env.prependWithSeparator(QLatin1String("Path"), QLatin1String("/x"), QLatin1String(":"));
    // Comparing the complete list also catches a second variable created under another spelling of
    // the name.
    QCOMPARE(env.toStringList(), QStringList(name + QLatin1Char('=') + after));
}

void tst_Environment::pathHelpers()
{
    const QString dir = QLatin1String("/opt/a/bin");
    // toNativeSeparators() follows the host and not the OS type of the environment, so the
    // expected text has to be computed in the same way.
    const QString native = QDir::toNativeSeparators(dir);

    Environment unix(QStringList(QLatin1String("PATH=/usr/bin")), OsTypeLinux);
    unix.appendToPath(dir);
    unix.prependToPath(QLatin1String("/first"));
    QCOMPARE(unix.value(QLatin1String("PATH")),
             QDir::toNativeSeparators(QLatin1String("/first")) + QLatin1String(":/usr/bin:")
                 + native);

    // The old value ends in ';' and still gets another one on appending, so the raw text contains
    // ";;" twice. pathEntries() leaves out the empty parts and returns three directories.
    Environment win(QStringList(QLatin1String("Path=C:\\w;;D:\\x;")), OsTypeWindows);
    win.appendToPath(dir);
    QCOMPARE(win.value(QLatin1String("PATH")), QLatin1String("C:\\w;;D:\\x;;") + native);
    QCOMPARE(win.pathEntries(), QStringList({QLatin1String("C:\\w"), QLatin1String("D:\\x"),
                                             native}));

    // Without a PATH the result is an empty list, not a list with one empty entry.
    const Environment noPath(QStringList(QLatin1String("X=1")), OsTypeLinux);
    QCOMPARE(noPath.pathEntries(), QStringList());
}

void tst_Environment::toProcessEnvironment()
{
    const Environment env(QStringList({QLatin1String("A=1"), QLatin1String("EMPTY=")}),
                          OsTypeLinux);
    const QProcessEnvironment process = env.toProcessEnvironment();
    QCOMPARE(process.keys().size(), 2);
    QCOMPARE(process.value(QLatin1String("A")), QLatin1String("1"));
    QVERIFY(process.contains(QLatin1String("EMPTY")));
    // The fallback "none" would come back if EMPTY were missing, so an empty result shows that the
    // variable was passed on with its empty value.
    QCOMPARE(process.value(QLatin1String("EMPTY"), QLatin1String("none")), QString());
}

void tst_Environment::equality()
{
    const QStringList strings = {QLatin1String("A=1")};
    const Environment unix(strings, OsTypeLinux);
    Environment copy = unix;
    QVERIFY(copy == unix);
    // Changing the copy must leave the source at "1", as copies behave like independent values.
    copy.set(QLatin1String("A"), QLatin1String("2"));
    QVERIFY(copy != unix);
    QCOMPARE(unix.value(QLatin1String("A")), QLatin1String("1"));
    QVERIFY(Environment(strings, OsTypeWindows) != unix);
    // All Unix-like types behave alike, but equality compares the type itself.
    QVERIFY(Environment(strings, OsTypeMac) != unix);
}

void tst_Environment::systemEnvironment()
{
    const char name[] = "ORB_TST_ENVIRONMENT_LATE";
    // Cleared before the environment is read here, because this may be the first call that
    // captures it when the test is run on its own.
    qunsetenv(name);
    const Environment first = Environment::systemEnvironment();
    QCOMPARE(first.value(QLatin1String("PATH")), QString::fromLocal8Bit(qgetenv("PATH")));
    // Compares the number of entries, which does not depend on the order in which the two lists
    // are produced.
    QCOMPARE(first.toStringList().size(),
             QProcessEnvironment::systemEnvironment().toStringList().size());

    // Captured once: later changes of the process environment are not seen.
    qputenv(name, "1");
    QVERIFY(!Environment::systemEnvironment().hasKey(QLatin1String(name)));
    // Restores the process environment before the last check, so the variable does not leak into
    // later tests.
    qunsetenv(name);
    QVERIFY(Environment::systemEnvironment() == first);
}

void tst_Environment::expandVariables_data()
{
    QTest::addColumn<OsType>("osType");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    const OsType u = OsTypeLinux;
    QTest::newRow("unix-two-plain") << u << "$A$A" << "11";
    QTest::newRow("unix-braced") << u << "${A}x" << "1x";
    // The name is the longest run of name characters, here "Ax". As that is undefined the text
    // stays, with no attempt to use the shorter name A.
    QTest::newRow("unix-longer-name-undefined") << u << "$Ax" << "$Ax";
    QTest::newRow("unix-double-dollar") << u << "$$A" << "$$A";
    QTest::newRow("unix-unclosed-brace") << u << "${A" << "${A";
    QTest::newRow("unix-at-end") << u << "x$A" << "x1";
    QTest::newRow("unix-terminator-kept") << u << "$A/b" << "1/b";
    // The '$' that ends an undefined plain name does not start a new reference, so "$A" stays
    // here. With a blank or a closing brace in between, as in the next two rows, A is expanded.
    QTest::newRow("unix-after-undefined") << u << "$NOPE$A" << "$NOPE$A";
    QTest::newRow("unix-after-undefined-blank") << u << "$NOPE $A" << "$NOPE 1";
    QTest::newRow("unix-braced-undefined") << u << "${NOPE}$A" << "${NOPE}1";
    // Between braces any text up to '}' is the name, even with a blank in it.
    QTest::newRow("unix-braced-any-chars") << u << "${a b}" << "[ab]";
    QTest::newRow("unix-digit-name") << u << "$1x" << "one";
    // Letters outside ASCII belong to a plain name, and '-' ends it.
    QTest::newRow("unix-unicode-name") << u << QString::fromUtf8("$\xc3\xa4\xc3\xb6-") << "ae-";
    QTest::newRow("unix-case-exact") << u << "$a" << "$a";
    // A variable with an empty value is replaced by nothing; only undefined names keep their text.
    QTest::newRow("unix-empty-value") << u << "<$EMPTY>" << "<>";
    QTest::newRow("unix-lone-dollar") << u << "a$" << "a$";
    // REF holds "$A", and inserted text is not expanded a second time.
    QTest::newRow("unix-no-rescan") << u << "$REF" << "$A";
    QTest::newRow("unix-windows-form-ignored") << u << "%A%" << "%A%";
    // Ten thousand references that shrink by different amounts (two or four characters become one)
    // show whether the position stays right after each replacement.
    QTest::newRow("unix-many") << u << QString("$A/${A}.").repeated(5000)
                               << QString("1/1.").repeated(5000);

    const OsType w = OsTypeWindows;
    QTest::newRow("win-two") << w << "%A%%A%" << "11";
    QTest::newRow("win-lower-case") << w << "%a%" << "1";
    // The '%' that closes an undefined name can open the next one. "%B%" fails, its last '%'
    // starts "%A%", and the result is "%B" followed by "1".
    QTest::newRow("win-undefined-then-defined") << w << "%B%A%" << "%B1";
    QTest::newRow("win-nope-then-path") << w << "%NOPE%PATH%" << "%NOPEC:\\p";
    QTest::newRow("win-adjacent-percent") << w << "100%%" << "100%%";
    QTest::newRow("win-unclosed") << w << "x%A" << "x%A";
    QTest::newRow("win-empty-value") << w << "<%EMPTY%>" << "<>";
    // "%REFW%" gives "%A%", and the remaining "A%" is copied. The inserted signs do not pair up
    // with it, so the result is "%A%A%".
    QTest::newRow("win-no-rescan") << w << "%REFW%A%" << "%A%A%";
    QTest::newRow("win-unix-form-ignored") << w << "$A" << "$A";
    // Each undefined "%NOPE%" is followed by the '%' of the next round. The two signs form an
    // empty, undefined name, after which the second one opens "%A%" as intended.
    QTest::newRow("win-many") << w << QString("%A%x%NOPE%").repeated(5000)
                              << QString("1x%NOPE%").repeated(5000);
}

void tst_Environment::expandVariables()
{
    QFETCH(OsType, osType);
    QFETCH(QString, input);
    QFETCH(QString, expected);

    // REF and REFW hold references themselves, for the rows that check that values are not
    // expanded again. In the Windows rows the constructor stores the names in upper case.
    const QStringList strings = {QLatin1String("A=1"), QLatin1String("a b=[ab]"),
                                 QLatin1String("1x=one"),
                                 QString::fromUtf8("\xc3\xa4\xc3\xb6=ae"), QLatin1String("EMPTY="),
                                 QLatin1String("REF=$A"), QLatin1String("REFW=%A%"),
                                 QLatin1String("PATH=C:\\p")};
    const Environment env(strings, osType);
    QCOMPARE(env.expandVariables(input), expected);
}

void tst_Environment::modify_data()
{
    QTest::addColumn<OsType>("osType");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<EnvironmentItems>("items");
    QTest::addColumn<QStringList>("after");

    // Refers to PATH, which the other item changes. Both orders must give X=p;y, because
    // references take the values from before the whole list is applied.
    const EnvironmentItem setX(QLatin1String("X"), QLatin1String("$(PATH);y"));
    const EnvironmentItem setPath(QLatin1String("PATH"), QLatin1String("z"));
    const QStringList pathP = {QLatin1String("PATH=p")};
    const QStringList result = {QLatin1String("PATH=z"), QLatin1String("X=p;y")};
    QTest::newRow("old-environment-x-first") << OsTypeLinux << pathP
                                             << EnvironmentItems{setX, setPath} << result;
    QTest::newRow("old-environment-path-first") << OsTypeLinux << pathP
                                                << EnvironmentItems{setPath, setX} << result;
    QTest::newRow("windows-same") << OsTypeWindows << pathP << EnvironmentItems{setPath, setX}
                                  << result;

    QTest::newRow("later-item-wins")
        << OsTypeLinux << QStringList()
        << EnvironmentItems{EnvironmentItem(QLatin1String("A"), QLatin1String("1")),
                            EnvironmentItem(QLatin1String("A"), QLatin1String("2"))}
        << QStringList(QLatin1String("A=2"));
    // C becomes "21": B gives 2, and A still gives its old value 1 although an earlier item
    // removes it.
    QTest::newRow("unset-then-set")
        << OsTypeLinux << QStringList({QLatin1String("A=1"), QLatin1String("B=2")})
        << EnvironmentItems{unsetItem(QLatin1String("A")),
                            EnvironmentItem(QLatin1String("C"), QLatin1String("${B}$(A)"))}
        << QStringList({QLatin1String("B=2"), QLatin1String("C=21")});
    QTest::newRow("windows-names-upper-cased")
        << OsTypeWindows << QStringList({QLatin1String("A=1"), QLatin1String("B=2")})
        << EnvironmentItems{unsetItem(QLatin1String("a")),
                            EnvironmentItem(QLatin1String("new"), QLatin1String("$(B)"))}
        << QStringList({QLatin1String("B=2"), QLatin1String("NEW=2")});
    // Item names are upper-cased on Windows but references inside values are not, so "$(b)" stays
    // while "$(B)" becomes 2. This differs from expandVariables(), where "%a%" finds A.
    QTest::newRow("windows-reference-case-exact")
        << OsTypeWindows << QStringList(QLatin1String("B=2"))
        << EnvironmentItems{EnvironmentItem(QLatin1String("C"), QLatin1String("$(b)$(B)"))}
        << QStringList({QLatin1String("B=2"), QLatin1String("C=$(b)2")});
    // An undefined name, a name without brackets and an unclosed bracket are each left as they
    // are. The plain "$A" form works in expandVariables() but not here.
    QTest::newRow("undefined-and-unclosed-stay")
        << OsTypeLinux << QStringList(QLatin1String("A=1"))
        << EnvironmentItems{EnvironmentItem(QLatin1String("C"), QLatin1String("$(NO)$A$(A"))}
        << QStringList({QLatin1String("A=1"), QLatin1String("C=$(NO)$A$(A")});
    // Brackets must match: '}' does not close "$(", so the first part stays and only "${A}"
    // becomes 1.
    QTest::newRow("mixed-brackets")
        << OsTypeLinux << QStringList(QLatin1String("A=1"))
        << EnvironmentItems{EnvironmentItem(QLatin1String("C"), QLatin1String("$(A}${A}"))}
        << QStringList({QLatin1String("A=1"), QLatin1String("C=$(A}1")});
    // Inserted text is scanned again from its second character on.
    QTest::newRow("rescan-after-first-character")
        << OsTypeLinux << QStringList({QLatin1String("X=a$(Y)"), QLatin1String("Y=y")})
        << EnvironmentItems{EnvironmentItem(QLatin1String("Z"), QLatin1String("$(X)"))}
        << QStringList({QLatin1String("X=a$(Y)"), QLatin1String("Y=y"), QLatin1String("Z=ay")});
    // The inserted "$(Y)" has its '$' at the very position that the scan steps over, so the
    // reference is not seen and stays as text.
    QTest::newRow("no-rescan-at-first-character")
        << OsTypeLinux << QStringList({QLatin1String("X=$(Y)"), QLatin1String("Y=y")})
        << EnvironmentItems{EnvironmentItem(QLatin1String("Z"), QLatin1String("$(X)"))}
        << QStringList({QLatin1String("X=$(Y)"), QLatin1String("Y=y"),
                        QLatin1String("Z=$(Y)")});
}

void tst_Environment::modify()
{
    QFETCH(OsType, osType);
    QFETCH(QStringList, before);
    QFETCH(EnvironmentItems, items);
    QFETCH(QStringList, after);

    Environment env(before, osType);
    env.modify(items);
    QCOMPARE(env.toStringList(), after);
    // Applying items must not alter the OS type.
    QCOMPARE(env.osType(), osType);
}

void tst_Environment::modifySelfReferenceEnds()
{
    // Each replacement inserts "a$(X)", and the scan then meets "$(X)" again: "<a$(X)>",
    // "<aa$(X)>" and so on. Without a limit on replacements this would never end.
    Environment env(QStringList(QLatin1String("X=a$(X)")), OsTypeLinux);
    env.modify({EnvironmentItem(QLatin1String("X"), QLatin1String("<$(X)>"))});
    const QString value = env.value(QLatin1String("X"));
    QVERIFY(value.startsWith(QLatin1String("<aaaa")));
    // The last reference is left unexpanded once the limit is reached. The checks only bound the
    // length, so the limit can change without breaking the test.
    QVERIFY(value.endsWith(QLatin1String("a$(X)>")));
    QVERIFY(value.size() < 10000);
}

void tst_Environment::changesTo()
{
    // The two sides differ in OS type on purpose: the change list covers variables alone. D is
    // equal on both sides and yields no item; the rest comes in name order.
    const Environment from(QStringList({QLatin1String("A=1"), QLatin1String("B=2"),
                                        QLatin1String("D=same")}), OsTypeLinux);
    const Environment to(QStringList({QLatin1String("B=3"), QLatin1String("C=4"),
                                      QLatin1String("D=same")}), OsTypeWindows);
    const EnvironmentItems expected = {unsetItem(QLatin1String("A")),
                                       EnvironmentItem(QLatin1String("B"), QLatin1String("3")),
                                       EnvironmentItem(QLatin1String("C"), QLatin1String("4"))};
    QCOMPARE(from.changesTo(to), expected);
    QCOMPARE(from.changesTo(from), EnvironmentItems());

    Environment applied = from;
    applied.modify(from.changesTo(to));
    // Compares the strings and not the environments, since the OS types still differ and
    // operator== takes them into account.
    QCOMPARE(applied.toStringList(), to.toStringList());
}

void tst_Environment::executableCandidates_data()
{
    QTest::addColumn<OsType>("osType");
    QTest::addColumn<QString>("pathExt");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected");

    const QString exts = QLatin1String(".COM;.EXE");
    // The bare name comes first, followed by the extensions in PATHEXT order, converted to lower
    // case.
    QTest::newRow("windows-extensions") << OsTypeWindows << exts << "cl"
                                        << QStringList({"cl", "cl.com", "cl.exe"});
    QTest::newRow("windows-has-suffix") << OsTypeWindows << exts << "cl.exe"
                                        << QStringList("cl.exe");
    // Whatever follows the last dot counts as a suffix, so "tool-1.5" gets no extensions added.
    QTest::newRow("windows-version-counts-as-suffix") << OsTypeWindows << exts << "tool-1.5"
                                                      << QStringList("tool-1.5");
    // A dot in a directory part does not count; the file name alone decides.
    QTest::newRow("windows-dot-in-directory") << OsTypeWindows << exts << "a.b/cl"
                                              << QStringList({"a.b/cl", "a.b/cl.com",
                                                              "a.b/cl.exe"});
    // A missing PATHEXT acts like one empty extension, which yields the bare name a second time.
    QTest::newRow("windows-no-pathext") << OsTypeWindows << QString() << "cl"
                                        << QStringList({"cl", "cl"});
    QTest::newRow("windows-empty-part-kept") << OsTypeWindows << ".EXE;" << "cl"
                                             << QStringList({"cl", "cl.exe", "cl"});
    QTest::newRow("unix-ignores-pathext") << OsTypeLinux << exts << "cl" << QStringList("cl");
}

void tst_Environment::executableCandidates()
{
    QFETCH(OsType, osType);
    QFETCH(QString, pathExt);
    QFETCH(QString, name);
    QFETCH(QStringList, expected);

    Environment env(QStringList(), osType);
    // A null string leaves PATHEXT undefined instead of setting it to an empty value.
    if (!pathExt.isNull())
        env.set(QLatin1String("PATHEXT"), pathExt);
    QCOMPARE(env.executableCandidates(name), expected);
}

void tst_Environment::searchInPath_data()
{
    QTest::addColumn<OsType>("osType");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("additional");
    QTest::addColumn<QString>("expected"); // relative to the fixture; "/..." absolute

    const QStringList none;
    // searchInPath() replaces '@' with the path of the temporary directory, in names as well as in
    // additional directories.
    const QStringList extra = {QLatin1String("@/extra")};
    const OsType u = OsTypeLinux;
    QTest::newRow("first-path-entry-wins") << u << "tool" << none << "p1/tool";
    QTest::newRow("not-executable-skipped") << u << "plain" << none << "p2/plain";
    QTest::newRow("directory-skipped") << u << "dirtool" << none << "p2/dirtool";
    QTest::newRow("additional-first") << u << "tool" << extra << "extra/tool";
    // An empty additional directory is passed over, and the search goes on to PATH.
    QTest::newRow("additional-empty-entry") << u << "tool" << QStringList(QString())
                                            << "p1/tool";
    QTest::newRow("additional-trailing-slash") << u << "tool"
                                               << QStringList(QLatin1String("@/extra/"))
                                               << "extra/tool";
    // A name with a directory part is not looked up in PATH, even though p1/sub/subtool exists and
    // is executable. Additional directories are tried, as the next row shows.
    QTest::newRow("directory-part-not-on-path") << u << "sub/subtool" << none << "";
    QTest::newRow("directory-part-in-additional") << u << "sub/subtool" << extra
                                                  << "extra/sub/subtool";
    QTest::newRow("not-found") << u << "nosuchtool" << extra << "";
    QTest::newRow("empty-name") << u << "" << extra << "";
    QTest::newRow("absolute-existing") << u << "@/p2//tool" << none << "p2/tool";
    // An absolute name is returned even if no such file exists, but in cleaned form:
    // "p1/../nothere//x" becomes "nothere/x". Callers cannot take a non-empty result as proof that
    // the file exists.
    QTest::newRow("absolute-missing-cleaned") << u << "@/p1/../nothere//x" << none
                                              << "nothere/x";
    // The check that skips directories during a search does not apply to absolute names.
    QTest::newRow("absolute-directory-accepted") << u << "@/p1/dirtool" << none
                                                 << "p1/dirtool";
    // Variables in the name are expanded first, which turns this one into an absolute path.
    QTest::newRow("expanded-name") << u << "${TOOLDIR}/tool" << none << "p2/tool";
    QTest::newRow("windows-pathext") << OsTypeWindows << "cl" << none << "p2/cl.exe";
    QTest::newRow("windows-expanded-name") << OsTypeWindows << "%tooldir%/cl.exe" << none
                                           << "p2/cl.exe";
}

void tst_Environment::searchInPath()
{
    QFETCH(OsType, osType);
    QFETCH(QString, name);
    QFETCH(QStringList, additional);
    QFETCH(QString, expected);

    const QString root = m_tempDir.path();
    name.replace(QLatin1Char('@'), root);
    for (QString &dir : additional)
        dir.replace(QLatin1Char('@'), root);

    const QString sep = osType == OsTypeWindows ? QLatin1String(";") : QLatin1String(":");
    // The doubled separator puts an empty entry between p1 and p2, which the search has to get
    // past to reach p2. The separator follows the tested OS type, not the host.
    const QString path = QLatin1String("PATH=") + root + QLatin1String("/p1") + sep + sep
                         + root + QLatin1String("/p2");
    const QStringList strings = {path, QLatin1String("PATHEXT=.COM;.EXE"),
                                 QLatin1String("TOOLDIR=") + root + QLatin1String("/p2")};
    const Environment env(strings, osType);

    const FileName found = env.searchInPath(name, additional);
    // An empty file name is how the search reports that nothing was found.
    if (expected.isEmpty())
        QCOMPARE(found.toString(), QString());
    else
        QCOMPARE(found.toString(), root + QLatin1Char('/') + expected);
}

void tst_Environment::searchInPathSkipsCurrentDirectory()
{
    const QString cwd = m_tempDir.filePath(QLatin1String("cwd"));
    // The current directory belongs to the whole process, so it is saved here and put back before
    // the results are compared. A failing QCOMPARE returns at once and would otherwise leave later
    // code in the wrong directory.
    const QString oldCwd = QDir::currentPath();
    QVERIFY(QDir::setCurrent(cwd));
    const Environment env(QStringList(QLatin1String("PATH=") + m_tempDir.filePath("p1")),
                          OsTypeLinux);
    const FileName notFound = env.searchInPath(QLatin1String("onlyhere"));
    // Finds the same file once its folder is named, which shows that the first search missed it
    // because of where it looked and not because the file is unusable.
    const FileName found = env.searchInPath(QLatin1String("onlyhere"), QStringList(cwd));
    QVERIFY(QDir::setCurrent(oldCwd));
    QCOMPARE(notFound.toString(), QString());
    QCOMPARE(found.toString(), cwd + QLatin1String("/onlyhere"));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_Environment)

#include "tst_environment.moc"

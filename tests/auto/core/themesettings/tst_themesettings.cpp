/*
 * Checks how theme files are found, ordered and named by writing small files into a temporary
 * folder and reading them back through ThemeSettings::availableThemes() and ThemeEntry. The cases
 * are table driven: a _data function fills the rows, and the function named without that suffix
 * runs once per row. They share one temporary folder and keep apart through sub-folders.
 * describe() flattens a theme list into one string, so order, id and access are compared together.
 */
#include <testlib/hostilefiles.h>

#include <core/themesettings.h>

#include <utils/theme.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Core;
using namespace Core::Internal;

// Qt Test runs the private slots in the order of their declaration, with initTestCase() first.
// Slots ending in _data are not tests of their own.
class tst_ThemeSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void availableThemes_data();
    void availableThemes();
    void builtInList_data();
    void builtInList();
    void displayName_data();
    void displayName();
    void hostileFile_data();
    void hostileFile();

private:
    // Not a slot, so it is not run as a test. Returns the path written, or an empty string when
    // the file cannot be opened.
    QString writeTheme(const QString &dir, const QString &fileName, const QByteArray &contents);

    // Removed with its contents when the test object is destroyed. Folders are named after the
    // row, with a "list-" prefix in builtInList(), or fixed as "names" and "hostile", so no test
    // function lists files of another.
    QTemporaryDir m_dir;
};

// Gives one word per theme in list order, such as "default(ro) my.dark(rw)". An empty list gives
// an empty string.
static QString describe(const QList<ThemeEntry> &themes)
{
    QStringList parts;
    for (const ThemeEntry &theme : themes) {
        parts << theme.id().toString() + (theme.readOnly() ? QLatin1String("(ro)")
                                                           : QLatin1String("(rw)"));
    }
    return parts.join(QLatin1Char(' '));
}

void tst_ThemeSettings::initTestCase()
{
    // Registers the resources explicitly, so that the :/themes paths resolve even if they are
    // linked in from a static library.
    Q_INIT_RESOURCE(themes);
    QVERIFY(m_dir.isValid());
}

QString tst_ThemeSettings::writeTheme(const QString &dir, const QString &fileName,
                                      const QByteArray &contents)
{
    // A failure here surfaces as a failed open() below, because no file can be created in a folder
    // that does not exist.
    QDir().mkpath(dir);
    QFile file(dir + QLatin1Char('/') + fileName);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(contents);
    // The QFile closes as it goes out of scope, so the contents are flushed before the caller uses
    // the path.
    return file.fileName();
}

void tst_ThemeSettings::availableThemes_data()
{
    QTest::addColumn<bool>("builtIn");
    QTest::addColumn<QStringList>("installedFiles");
    QTest::addColumn<QStringList>("userFiles");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("warns");

    const QString builtIn = QStringLiteral("default(ro) dark(ro)");
    QTest::newRow("built-in-only") << true << QStringList() << QStringList() << builtIn << false;
    // In a folder the id is the file name without its last extension: my.dark.orbelintheme gives
    // my.dark. Installed files are read-only, the user's are writable.
    QTest::newRow("user-theme-last")
        << true << QStringList{"extra.orbelintheme"} << QStringList{"my.dark.orbelintheme"}
        << builtIn + QStringLiteral(" extra(ro) my.dark(rw)") << false;
    // Without a built-in list the installed default theme moves to the front, and the others
    // follow sorted.
    QTest::newRow("installed-default-first")
        << false
        << QStringList{"b.orbelintheme", "A.orbelintheme", "default.orbelintheme"}
        << QStringList() << QStringLiteral("default(ro) A(ro) b(ro)") << false;
    // If case counted, B would come before a, and Y before x.
    QTest::newRow("installed-sorted-ignoring-case")
        << false << QStringList{"B.orbelintheme", "a.orbelintheme", "c.orbelintheme"}
        << QStringList{"Y.orbelintheme", "x.orbelintheme"}
        << QStringLiteral("a(ro) B(ro) c(ro) x(rw) Y(rw)") << false;
    // Equal ids are not merged. A default theme already leads the list, so the installed copy
    // stays at its sorted place after dark.
    QTest::newRow("copies-listed-again")
        << true << QStringList{"dark.orbelintheme", "default.orbelintheme"}
        << QStringList{"default.orbelintheme"}
        << builtIn + QStringLiteral(" dark(ro) default(ro) default(rw)") << false;
    QTest::newRow("other-files-skipped")
        << false << QStringList{"notes.txt", "c.orbelintheme", ".hidden.orbelintheme"}
        << QStringList() << QStringLiteral("c(ro)") << false;
    // The warning is about the installation alone, so it is expected although the user's folder
    // supplies two themes.
    QTest::newRow("only-user-themes")
        << false << QStringList() << QStringList{"mine.orbelintheme", "default.orbelintheme"}
        << QStringLiteral("default(rw) mine(rw)") << true;
    QTest::newRow("nothing-at-all")
        << false << QStringList() << QStringList() << QString() << true;
}

void tst_ThemeSettings::availableThemes()
{
    QFETCH(bool, builtIn);
    QFETCH(QStringList, installedFiles);
    QFETCH(QStringList, userFiles);
    QFETCH(QString, expected);
    QFETCH(bool, warns);

    const QString base = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
    const QString installed = base + QLatin1String("/installed");
    const QString user = base + QLatin1String("/user");
    for (const QString &file : installedFiles)
        QVERIFY(!writeTheme(installed, file, "[General]\nThemeName=x\n").isEmpty());
    for (const QString &file : userFiles)
        QVERIFY(!writeTheme(user, file, "[General]\nThemeName=x\n").isEmpty());

    // missing.txt is never created, so this path stands for a list that cannot be read and adds no
    // themes.
    const QString list = builtIn ? QStringLiteral(":/themes/themelist.txt")
                                 : base + QLatin1String("/missing.txt");
    // The message must be announced before the call that logs it. If it then does not arrive, the
    // test fails.
    if (warns) {
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QLatin1String("Warning: No themes found in installation: ")
                                        + QDir::toNativeSeparators(installed)));
    }
    const QList<ThemeEntry> themes = ThemeSettings::availableThemes(list, installed, user);
    QCOMPARE(describe(themes), expected);
    // A mismatch above has already ended the test, so entries 0 and 1 exist here.
    if (builtIn) {
        QCOMPARE(themes.at(0).filePath(), QStringLiteral(":/themes/default.orbelintheme"));
        QCOMPARE(themes.at(0).displayName(), QStringLiteral("default"));
        QCOMPARE(themes.at(1).displayName(), QStringLiteral("dark"));
    }
    for (const ThemeEntry &theme : themes) {
        // A leading colon marks a resource path, which has no file on disk to check.
        if (theme.filePath().startsWith(QLatin1Char(':')))
            continue;
        QVERIFY2(QFileInfo(theme.filePath()).isAbsolute(), qPrintable(theme.filePath()));
        QVERIFY(QFile::exists(theme.filePath()));
    }
}

void tst_ThemeSettings::builtInList_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("paths");

    // Blank lines are skipped, and white space around a path is dropped, including the carriage
    // return of a CRLF line end.
    QTest::newRow("blank-lines-and-spaces")
        << QByteArray("\n  :/t/one.orbelintheme \r\n\n\t:/t/two.orbelintheme\n  \n")
        << QStringList{"one", "two"}
        << QStringList{":/t/one.orbelintheme", ":/t/two.orbelintheme"};
    // Ids from the list end at the first dot, unlike those of files found in a folder:
    // my.dark.orbelintheme gives my here. The path is kept whole.
    QTest::newRow("id-up-to-first-dot")
        << QByteArray(":/t/my.dark.orbelintheme\n/abs/x.y.z.orbelintheme")
        << QStringList{"my", "x"}
        << QStringList{":/t/my.dark.orbelintheme", "/abs/x.y.z.orbelintheme"};
    QTest::newRow("utf8")
        << QByteArray(":/t/gr\xc3\xbcn.orbelintheme\n")
        << QStringList{QString::fromUtf8("gr\xc3\xbcn")}
        << QStringList{QString::fromUtf8(":/t/gr\xc3\xbcn.orbelintheme")};
    // One default entry moves to the front and the rest keep their order. default.x also yields
    // the id default but, being the second, stays last.
    QTest::newRow("default-moved-to-front")
        << QByteArray(":/t/a.orbelintheme\n:/t/default.orbelintheme\n:/t/b.orbelintheme\n"
                      ":/t/default.x.orbelintheme\n")
        << QStringList{"default", "a", "b", "default"}
        << QStringList{":/t/default.orbelintheme", ":/t/a.orbelintheme", ":/t/b.orbelintheme",
                       ":/t/default.x.orbelintheme"};
}

void tst_ThemeSettings::builtInList()
{
    QFETCH(QByteArray, list);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, paths);

    const QString base = m_dir.filePath(QLatin1String("list-")
                                        + QString::fromLatin1(QTest::currentDataTag()));
    const QString listFile = writeTheme(base, QLatin1String("themelist.txt"), list);
    QVERIFY(!listFile.isEmpty());
    // The folder "none" does not exist, so the entries can come from the list alone.
    const QList<ThemeEntry> themes = ThemeSettings::availableThemes(
                listFile, base + QLatin1String("/none"), base + QLatin1String("/none"));
    QStringList gotIds;
    QStringList gotPaths;
    for (const ThemeEntry &theme : themes) {
        QVERIFY(theme.readOnly());
        gotIds << theme.id().toString();
        gotPaths << theme.filePath();
    }
    QCOMPARE(gotIds, ids);
    QCOMPARE(gotPaths, paths);
}

void tst_ThemeSettings::displayName_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("expected");

    QTest::newRow("named") << QByteArray("[General]\nThemeName=Midnight Blue\n")
                           << QStringLiteral("Midnight Blue");
    // QSettings treats keys before the first section like keys in [General], so both forms give a
    // name.
    QTest::newRow("top-level-key") << QByteArray("ThemeName=Plain\n") << QStringLiteral("Plain");
    QTest::newRow("no-name") << QByteArray("[Colors]\nfoo=ff000000\n")
                             << QStringLiteral("unnamed");
    // Empty contents tell displayName() to write no file at all.
    QTest::newRow("missing-file") << QByteArray() << QStringLiteral("unnamed");
    // A stored count far beyond the file: decoding it would allocate without bound.
    QTest::newRow("damaged-value")
            << QByteArray("[General]\nThemeName=x\nbad=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\n")
            << QStringLiteral("unnamed");
}

void tst_ThemeSettings::displayName()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, expected);

    const QString dir = m_dir.filePath(QLatin1String("names"));
    QString path = dir + QLatin1String("/missing.orbelintheme");
    if (!contents.isEmpty())
        path = writeTheme(dir, QString::fromLatin1(QTest::currentDataTag()) + ".orbelintheme",
                          contents);
    // The id plays no part in the name: a file without a name gives "unnamed", not "some".
    const ThemeEntry entry(Id("some"), path, false);
    QCOMPARE(entry.displayName(), expected);

    // The name is read once; later changes of the file do not show.
    if (!contents.isEmpty()) {
        writeTheme(dir, QFileInfo(path).fileName(), "ThemeName=Changed\n");
        QCOMPARE(entry.displayName(), expected);
    }

    // A default-constructed entry has an empty name, not "unnamed".
    QCOMPARE(ThemeEntry().displayName(), QString());
}

void tst_ThemeSettings::hostileFile_data()
{
    TestLib::addHostileFileRows();
}

// The theme list names every file of the user's theme folder.
void tst_ThemeSettings::hostileFile()
{
    QFETCH(TestLib::HostileFile, kind);
    const QString dir = m_dir.filePath(QLatin1String("hostile"));
    QVERIFY(QDir().mkpath(dir));
    const QString path = dir + QString("/%1.orbelintheme").arg(QTest::currentDataTag());
    // The limit goes both into the file and into the expected message, so the test follows a
    // change of the constant.
    const qint64 limit = Utils::Theme::maxFileSize;
    // Kept in a variable until the end of the test, so that whatever stands behind the file still
    // exists when the name is read.
    const auto hostile = TestLib::makeHostileFile(kind, path, limit);
    QVERIFY(hostile->ok());
    // No message is announced for a growing file; for that kind the name below is the whole check.
    if (kind != TestLib::HostileFile::Growing) {
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(TestLib::hostileFileRefusal(kind, path, limit)));
    }

    const ThemeEntry entry(Id("hostile"), path, false);
    QCOMPARE(entry.displayName(), QStringLiteral("unnamed"));
}

QTEST_GUILESS_MAIN(tst_ThemeSettings)

#include "tst_themesettings.moc"

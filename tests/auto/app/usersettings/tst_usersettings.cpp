/*
 * Checks how the user's settings are taken over from a legacy folder and how folder trees are
 * copied. Each test works in a fresh temporary folder that init() also makes the user path of
 * QSettings, so the legacy and the target folder are siblings in it. The tests describe trees as
 * lists of relative paths: createEntries() builds them, the function under test runs, and
 * treeEntries() lists the result for comparison.
 */
#include "usersettings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Files are written with their relative path as content; a trailing "/"
// makes a folder.
bool createEntries(const QString &root, const QStringList &entries)
{
    for (const QString &entry : entries) {
        const QString path = root + QLatin1Char('/') + entry;
        if (entry.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(path))
                return false;
            continue;
        }
        // Parent folders are made on the way, so a list need not name them:
        // "vortane/styles/dark.xml" alone creates both folders.
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return false;
        QFile file(path);
        // The bytes written are compared with the number of characters, so names have to be plain
        // ASCII; one "é" takes two bytes in UTF-8 and would be reported as a failure.
        if (!file.open(QIODevice::WriteOnly) || file.write(entry.toUtf8()) != entry.size())
            return false;
    }
    return true;
}

// Every file and folder below root, folders with a trailing "/", sorted.
QStringList treeEntries(const QString &root)
{
    QStringList entries;
    // Without the Hidden flag, names such as ".hidden" would be left out and a copy that lost them
    // would still look complete.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString entry = QDir(root).relativeFilePath(path);
        if (it.fileInfo().isDir())
            entry += QLatin1Char('/');
        entries.append(entry);
    }
    // The iterator promises no order. Sorting is by character code, which puts capitals first:
    // "Vortane.ini" comes before "debuggers.xml", and the expected lists must follow that.
    entries.sort();
    return entries;
}

} // namespace

class tst_UserSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void migration_data();
    void migration();
    void migrationHappensOnce();
    void noMigrationWhenSettingsExist();
    void copyDirectoryTree_data();
    void copyDirectoryTree();
    void copyIntoExistingFolderFails();

private:
    QString targetPath() const { return m_root->path() + QLatin1String("/SkelbProject"); }
    QString legacyPath() const
    {
        return m_root->path() + QLatin1Char('/') + QLatin1String(legacyOrganizationName);
    }

    std::unique_ptr<QTemporaryDir> m_root;
};

void tst_UserSettings::init()
{
    // Assigning the new folder destroys the one of the previous test together with its files, so
    // no row sees what another row migrated.
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    // The path applies to QSettings objects created afterwards, so it has to be set before a test
    // opens its settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_root->path());
}

void tst_UserSettings::migration_data()
{
    QTest::addColumn<QStringList>("legacy");
    QTest::addColumn<QStringList>("migrated");

    QTest::newRow("no-legacy-folder") << QStringList() << QStringList();
    // Names are compared in lower case by their beginning, and keep their spelling when copied.
    // "Profiles.XML.bak" starts with "profiles.xml" and is taken; "my-devices.xml" merely contains
    // a known name and "vortanex.ini" goes on differently after "vortane", so both stay behind.
    QTest::newRow("prefixes-of-lower-cased-names")
            << QStringList{"Profiles.XML.bak", "toolchains.xml", "QtVersion.xml.old",
                           "devices.xml", "debuggers.xml", "Vortane.ini", "vortane.log",
                           "other.xml", "vortanex.ini", "my-devices.xml"}
            << QStringList{"Profiles.XML.bak", "QtVersion.xml.old", "Vortane.ini",
                           "debuggers.xml", "devices.xml", "toolchains.xml", "vortane.log"};
    // The folder is taken with everything in it, including a hidden file and a folder without any
    // entry.
    QTest::newRow("data-folder")
            << QStringList{"vortane/styles/dark.xml", "vortane/.hidden", "vortane/empty/"}
            << QStringList{"vortane/", "vortane/.hidden", "vortane/empty/", "vortane/styles/",
                           "vortane/styles/dark.xml"};
    QTest::newRow("folder-name-is-case-sensitive")
            << QStringList{"Vortane/styles/dark.xml"} << QStringList();
}

void tst_UserSettings::migration()
{
    QFETCH(QStringList, legacy);
    QFETCH(QStringList, migrated);

    // For an empty list the legacy folder itself is absent too, not just empty.
    if (!legacy.isEmpty())
        QVERIFY(createEntries(legacyPath(), legacy));

    std::unique_ptr<QSettings> settings(openUserSettingsWithMigration());
    QCOMPARE(settings->fileName(), targetPath() + QLatin1String("/Vortane.ini"));
    // treeEntries() gives an empty list for a missing folder as well, so this check is what shows
    // that the target folder was created.
    QVERIFY(QFileInfo(targetPath()).isDir());
    QCOMPARE(treeEntries(targetPath()), migrated);
}

void tst_UserSettings::migrationHappensOnce()
{
    QVERIFY(createEntries(legacyPath(), {"toolchains.xml"}));
    {
        // The block closes these settings, which writes them to disk before the migration copies
        // the file.
        QSettings legacySettings(legacyPath() + QLatin1String("/Vortane.ini"), QSettings::IniFormat);
        legacySettings.setValue("General/OverrideLanguage", "de");
    }

    std::unique_ptr<QSettings> settings(openUserSettingsWithMigration());
    QCOMPARE(settings->value("General/OverrideLanguage").toString(), QLatin1String("de"));
    // The first object is closed before the folder is opened a second time, so its values are on
    // disk by then.
    settings.reset();

    QVERIFY(createEntries(legacyPath(), {"devices.xml"}));
    settings.reset(openUserSettingsWithMigration());
    // "devices.xml" reached the legacy folder after the first migration and must not appear in the
    // target.
    const QStringList migrated{"Vortane.ini", "toolchains.xml"};
    QCOMPARE(treeEntries(targetPath()), migrated);
}

void tst_UserSettings::noMigrationWhenSettingsExist()
{
    // The file holds its own name as text and no settings; its presence is enough to hold back the
    // migration.
    QVERIFY(createEntries(targetPath(), {"Vortane.ini"}));
    QVERIFY(createEntries(legacyPath(), {"toolchains.xml", "vortane/a.txt"}));

    std::unique_ptr<QSettings> settings(openUserSettingsWithMigration());
    QCOMPARE(treeEntries(targetPath()), QStringList{"Vortane.ini"});
}

void tst_UserSettings::copyDirectoryTree_data()
{
    QTest::addColumn<QStringList>("source");
    // This is the name below the source root that is passed to the copy: a file in one row, a
    // folder in the other.
    QTest::addColumn<QString>("copied");

    QTest::newRow("single-file") << QStringList{"file.txt"} << "file.txt";
    QTest::newRow("tree-with-hidden-and-empty-folders")
            << QStringList{"tree/a.txt", "tree/.hidden/b.txt", "tree/empty/", "tree/sub/c.txt"}
            << "tree";
}

void tst_UserSettings::copyDirectoryTree()
{
    QFETCH(QStringList, source);
    QFETCH(QString, copied);

    const QString sourceRoot = m_root->path() + QLatin1String("/source");
    const QString targetRoot = m_root->path() + QLatin1String("/target");
    QVERIFY(createEntries(sourceRoot, source));
    // The parent of the destination exists but the destination does not, which is the case in
    // which a copy succeeds.
    QVERIFY(QDir().mkpath(targetRoot));

    // The leading "::" is needed because the test method of the same name hides the free function.
    QVERIFY(::copyDirectoryTree(sourceRoot + QLatin1Char('/') + copied,
                                targetRoot + QLatin1Char('/') + copied));
    QCOMPARE(treeEntries(targetRoot), treeEntries(sourceRoot));
    QFile copiedFile(targetRoot + QLatin1String("/tree/sub/c.txt"));
    // Just the tree row has this file; for the single file the content check is skipped.
    if (copiedFile.exists()) {
        QVERIFY(copiedFile.open(QIODevice::ReadOnly));
        QCOMPARE(copiedFile.readAll(), QByteArray("tree/sub/c.txt"));
    }
}

void tst_UserSettings::copyIntoExistingFolderFails()
{
    const QString source = m_root->path() + QLatin1String("/source");
    const QString target = m_root->path() + QLatin1String("/target");
    QVERIFY(createEntries(source, {"a.txt", "sub/b.txt"}));
    QVERIFY(QDir().mkpath(target));

    QVERIFY(!::copyDirectoryTree(source, target));
    // A refused copy must leave nothing half done in the existing folder.
    QCOMPARE(treeEntries(target), QStringList());
}

QTEST_GUILESS_MAIN(tst_UserSettings)

#include "tst_usersettings.moc"

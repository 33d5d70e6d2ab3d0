/*
 * Checks the settings store by playing several runs of a program: one database object writes and
 * is destroyed at the end of a block, then a second object or a plain QSettings looks at what is
 * in the file. The plain QSettings matters because the database answers from memory as well, and
 * its own replies would not show what was saved. The later tests put an unusable folder or file in
 * the way and check that values still work for the run while what is on disk stays as it was.
 * init() gives each test row a fresh directory, so nothing carries over on disk.
 */
#include <core/settingsdatabase.h>

#include <testlib/backdate.h>
#include <testlib/hostilefiles.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace Core;

// At file scope because a Qt message handler is a plain function and cannot carry an object with
// it. It outlives a data row, so the test clears it before use.
static QStringList caughtMessages;

static void catchMessage(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    caughtMessages.append(msg);
}

class tst_SettingsDatabase : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void fileAndGroupsAcrossRuns();
    void defaultIsCached();
    void fullKey_data();
    void fullKey();
    void removeKeyAndSubkeys();
    void rewritesOnlyChanges_data();
    void rewritesOnlyChanges();
    void looselyEqualValueWritten_data();
    void looselyEqualValueWritten();
    void childKeys_data();
    void childKeys();
    void largeByteArrayWarning_data();
    void largeByteArrayWarning();
    void folderCannotBeCreated();
    void hostileFileLeftAlone_data();
    void hostileFileLeftAlone();
    void damagedValuesLeftAlone_data();
    void damagedValuesLeftAlone();

private:
    // The "sub" folder does not exist in a fresh directory. Tests that just open a database leave
    // its creation to the database; those that plant a file there create it first.
    QString fileName() const { return m_dir->filePath(QStringLiteral("sub/Vortane.settings")); }
    QString folder() const { return m_dir->filePath(QStringLiteral("sub")); }

    QScopedPointer<QTemporaryDir> m_dir;
};

void tst_SettingsDatabase::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void tst_SettingsDatabase::fileAndGroupsAcrossRuns()
{
    {
        // This run passes the folder with a trailing slash and the next one without. Both must
        // reach the same file.
        SettingsDatabase db(folder() + QLatin1Char('/'), QStringLiteral("Vortane"));
        db.beginGroup(QStringLiteral("QuickOpen"));
        db.beginGroup(QStringLiteral("CustomFilters"));
        QCOMPARE(db.group(), QStringLiteral("QuickOpen/CustomFilters"));
        db.endGroup();
        QCOMPARE(db.group(), QStringLiteral("QuickOpen"));
        db.setValue(QStringLiteral("RefreshInterval"), 30);
        db.endGroup();
        // Each endGroup() takes off just the innermost beginGroup(), so two of them lead back to
        // the top level.
        QCOMPARE(db.group(), QString());
    }
    QVERIFY(QFileInfo::exists(fileName()));
    {
        // Read without the database, to show that the group went into the file as a plain key
        // prefix.
        QSettings raw(fileName(), QSettings::IniFormat);
        QCOMPARE(raw.value(QStringLiteral("QuickOpen/RefreshInterval")).toInt(), 30);
    }

    SettingsDatabase db(folder(), QStringLiteral("Vortane"));
    db.beginGroup(QStringLiteral("QuickOpen"));
    QVERIFY(db.contains(QStringLiteral("RefreshInterval")));
    QCOMPARE(db.value(QStringLiteral("RefreshInterval"), 60).toInt(), 30);
    db.endGroup();
    // Keys are relative to the current group, so outside of it the short name finds nothing and
    // the full path is needed.
    QVERIFY(!db.contains(QStringLiteral("RefreshInterval")));
    QVERIFY(db.contains(QStringLiteral("QuickOpen/RefreshInterval")));
}

void tst_SettingsDatabase::defaultIsCached()
{
    SettingsDatabase db(folder(), QStringLiteral("Vortane"));
    const QString key = QStringLiteral("EditorManager/Missing");
    QVERIFY(!db.contains(key));
    // Reading has a side effect: the default is kept as the key's value, so contains() turns from
    // false to true without any setValue().
    QCOMPARE(db.value(key, 42).toInt(), 42);
    QVERIFY(db.contains(key));
    // The cached value now stands in for the caller's default.
    QCOMPARE(db.value(key, 7).toInt(), 42);
    QCOMPARE(db.value(QStringLiteral("Other")), QVariant());
    // An invalid cached value does not hide a later caller's default.
    QVERIFY(db.contains(QStringLiteral("Other")));
    QCOMPARE(db.value(QStringLiteral("Other"), 9).toInt(), 9);
}

void tst_SettingsDatabase::fullKey_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    // Group and key are joined with one slash, and the slash is left out when either part is
    // empty. "G/H" and "k" give "G/H/k"; "G/H" alone is itself the key.
    QTest::newRow("both") << QStringLiteral("G/H") << QStringLiteral("k") << QStringLiteral("G/H/k");
    QTest::newRow("no group") << QString() << QStringLiteral("k") << QStringLiteral("k");
    QTest::newRow("no key") << QStringLiteral("G/H") << QString() << QStringLiteral("G/H");
}

void tst_SettingsDatabase::fullKey()
{
    QFETCH(QString, group);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    {
        SettingsDatabase db(folder(), QStringLiteral("Vortane"));
        if (!group.isEmpty())
            db.beginGroup(group);
        db.setValue(key, 1);
    }
    QSettings raw(fileName(), QSettings::IniFormat);
    // Compares the complete key list, so a stray slash or a second key would fail as well.
    QCOMPARE(raw.allKeys(), QStringList(stored));
}

void tst_SettingsDatabase::removeKeyAndSubkeys()
{
    {
        SettingsDatabase db(folder(), QStringLiteral("Vortane"));
        db.setValue(QStringLiteral("A"), 1);
        db.setValue(QStringLiteral("A/b"), 2);
        db.setValue(QStringLiteral("A/b/c"), 3);
        db.setValue(QStringLiteral("AB"), 4);
        db.setValue(QStringLiteral("AB/c"), 5);
        // Takes the key and all that lies below "A/". "AB" and "AB/c" begin with the same letter
        // but are not below it, so they stay.
        db.remove(QStringLiteral("A"));
        QVERIFY(!db.contains(QStringLiteral("A")));
        QVERIFY(!db.contains(QStringLiteral("A/b")));
        QVERIFY(!db.contains(QStringLiteral("A/b/c")));
        QVERIFY(db.contains(QStringLiteral("AB")));
        QVERIFY(db.contains(QStringLiteral("AB/c")));
    }
    QSettings raw(fileName(), QSettings::IniFormat);
    QStringList keys = raw.allKeys();
    // Sorted, so that the check does not depend on the order in which QSettings lists the keys.
    keys.sort();
    QCOMPARE(keys, QStringList({QStringLiteral("AB"), QStringLiteral("AB/c")}));
}

using Values = QMap<QString, QVariant>;

void tst_SettingsDatabase::rewritesOnlyChanges_data()
{
    QTest::addColumn<Values>("before"); // stored by an earlier run
    QTest::addColumn<QString>("removed"); // a null string removes nothing
    QTest::addColumn<Values>("written"); // after the removal
    QTest::addColumn<Values>("after");
    QTest::addColumn<bool>("rewritten");

    const Values group{{"G/a", "1"}, {"G/b", "2"}, {"H", "3"}};
    QTest::newRow("same values") << group << QString() << group << group << false;
    // The removal and the writes cancel out: the end result equals the file, so it must not be
    // touched.
    QTest::newRow("group removed, written again the same")
            << group << QString("G") << group << group << false;
    QTest::newRow("group removed, one key written again")
            << group << QString("G") << Values{{"G/a", "1"}} << Values{{"G/a", "1"}, {"H", "3"}}
            << true;
    QTest::newRow("group removed, a value changed")
            << group << QString("G") << Values{{"G/a", "1"}, {"G/b", "5"}}
            << Values{{"G/a", "1"}, {"G/b", "5"}, {"H", "3"}} << true;
    // A has a value of its own as well as a key below it. Removing it takes both and only A/b
    // comes back, so the file changes although A/b kept its value.
    QTest::newRow("key with keys below, one written again")
            << Values{{"A", "1"}, {"A/b", "2"}} << QString("A") << Values{{"A/b", "2"}}
            << Values{{"A/b", "2"}} << true;
    // An INI file holds text, so the stored 30 comes back as "30". Writing the number 30 over it
    // must still count as no change.
    QTest::newRow("number read back as text, written again the same")
            << Values{{"N", 30}} << QString() << Values{{"N", 30}} << Values{{"N", 30}} << false;
    QTest::newRow("everything removed, one key written again")
            << group << QString("") << Values{{"H", "3"}} << Values{{"H", "3"}} << true;
}

// The plugins remove a group and write it again on every save of the
// settings; when that changes nothing, the file must not be written again
// (each write waits for the disk), and what was removed for good is gone.
void tst_SettingsDatabase::rewritesOnlyChanges()
{
    QFETCH(Values, before);
    QFETCH(QString, removed);
    QFETCH(Values, written);
    QFETCH(Values, after);
    QFETCH(bool, rewritten);

    {
        // The block closes this database, so the file is complete before its time is set back.
        SettingsDatabase db(folder(), QStringLiteral("Vortane"));
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            db.setValue(it.key(), it.value());
    }
    // With an old time on the file, a write shows up as a changed lastModified() even if it comes
    // moments after the first one.
    const QDateTime aged = TestLib::backdateFile(fileName());
    QVERIFY(aged.isValid());
    {
        SettingsDatabase db(folder(), QStringLiteral("Vortane"));
        if (!removed.isNull())
            db.remove(removed);
        for (auto it = written.cbegin(); it != written.cend(); ++it)
            db.setValue(it.key(), it.value());
        // Before the removal reaches the file, the database already answers without it.
        QStringList topLevel = after.keys();
        topLevel.erase(std::remove_if(topLevel.begin(), topLevel.end(),
                                      [](const QString &key) { return key.contains('/'); }),
                       topLevel.end());
        QCOMPARE(db.childKeys(), topLevel);
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            // contains() has to be asked before value(), because reading a missing key caches it
            // and contains() would then say true.
            QCOMPARE(db.contains(it.key()), after.contains(it.key()));
            QCOMPARE(db.value(it.key()), after.value(it.key()));
        }
        // Posted events get their turn while the database is still open, so the time check below
        // covers work done from the event loop as well as at closing.
        QCoreApplication::processEvents();
    }
    QCOMPARE(QFileInfo(fileName()).lastModified() != aged, rewritten);
    QSettings raw(fileName(), QSettings::IniFormat);
    Values stored;
    for (const QString &key : raw.allKeys())
        stored.insert(key, raw.value(key));
    // Also shows that the reads of removed keys above, which cached invalid values, left no
    // entries in the file.
    QCOMPARE(stored, after);
}

void tst_SettingsDatabase::looselyEqualValueWritten_data()
{
    QTest::addColumn<QVariant>("first");
    QTest::addColumn<QVariant>("second");
    // The difference is 0.0000000000001, one part in 10^13, and qFuzzyCompare() treats doubles as
    // equal up to one part in 10^12. In the other rows "yes" converts to true and "01" to 1.
    QTest::newRow("finer number") << QVariant(1.0) << QVariant(1.0000000000001);
    QTest::newRow("flag to text") << QVariant(true) << QVariant(QStringLiteral("yes"));
    QTest::newRow("number to text") << QVariant(1) << QVariant(QStringLiteral("01"));
}

// A second value that compares equal to the first must still reach the file.
void tst_SettingsDatabase::looselyEqualValueWritten()
{
    QFETCH(QVariant, first);
    QFETCH(QVariant, second);
    {
        SettingsDatabase db(folder(), QStringLiteral("Vortane"));
        db.setValue(QStringLiteral("Key"), first);
        db.setValue(QStringLiteral("Key"), second);
    }
    SettingsDatabase db(folder(), QStringLiteral("Vortane"));
    // Compared as text, since comparing the variants themselves could again take the old value for
    // the new one.
    QCOMPARE(db.value(QStringLiteral("Key")).toString(), second.toString());
}

void tst_SettingsDatabase::childKeys_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("expected");
    // GX is absent here because only GX/z is stored: a name that merely leads to deeper keys is
    // not a child key. G is listed because it has a value of its own.
    QTest::newRow("top-level") << QString()
                               << QStringList({QStringLiteral("Cached"), QStringLiteral("G"),
                                               QStringLiteral("Stored")});
    // x comes from the file and cached from memory. y lies one level deeper and z belongs to GX,
    // so neither may appear.
    QTest::newRow("group") << QStringLiteral("G")
                           << QStringList({QStringLiteral("cached"), QStringLiteral("x")});
    QTest::newRow("nested") << QStringLiteral("G/x") << QStringList({QStringLiteral("y")});
    QTest::newRow("unknown") << QStringLiteral("None") << QStringList();
}

void tst_SettingsDatabase::childKeys()
{
    QFETCH(QString, group);
    QFETCH(QStringList, expected);
    {
        // Stored in an earlier run, so only the file knows these.
        SettingsDatabase db(folder(), QStringLiteral("Vortane"));
        db.setValue(QStringLiteral("Stored"), 1);
        db.setValue(QStringLiteral("G"), 1);
        db.setValue(QStringLiteral("G/x"), 1);
        db.setValue(QStringLiteral("G/x/y"), 1);
        db.setValue(QStringLiteral("GX/z"), 1);
    }
    SettingsDatabase db(folder(), QStringLiteral("Vortane"));
    db.setValue(QStringLiteral("Cached"), 1);
    db.setValue(QStringLiteral("G/cached"), 1);
    // Reading puts G/x in memory while it is also in the file; it must still be listed once.
    db.value(QStringLiteral("G/x"));
    if (!group.isEmpty())
        db.beginGroup(group);
    QCOMPARE(db.childKeys(), expected);
}

void tst_SettingsDatabase::largeByteArrayWarning_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("messages");
    // The limit itself is allowed: 500000 bytes give no message and one byte more gives one. The
    // message names the key as the caller passed it, without the group set in the test.
    QTest::newRow("at-limit") << 500000 << QStringList();
    QTest::newRow("above-limit")
        << 500001
        << QStringList(QStringLiteral("SettingsDatabase::setValue( \"Big\" ) with large bytearray"));
}

void tst_SettingsDatabase::largeByteArrayWarning()
{
    QFETCH(int, size);
    QFETCH(QStringList, messages);
    SettingsDatabase db(folder(), QStringLiteral("Vortane"));
    db.beginGroup(QStringLiteral("Group"));
    const QByteArray data(size, 'x');
    caughtMessages.clear();
    // The handler is in place for this one call only, and the old one is back before the
    // comparison, since a failing QCOMPARE returns from the function at once.
    const QtMessageHandler old = qInstallMessageHandler(catchMessage);
    db.setValue(QStringLiteral("Big"), data);
    qInstallMessageHandler(old);
    QCOMPARE(caughtMessages, messages);
    // The warning does not stop the value from being kept in full.
    QCOMPARE(db.value(QStringLiteral("Big")).toByteArray().size(), size);
}

void tst_SettingsDatabase::folderCannotBeCreated()
{
    // A regular file stands where the parent folder would have to be, so creating "sub" below it
    // must fail.
    const QString blocker = m_dir->filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    {
        // The values still live for the run; they are only lost at its end.
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("SettingsDatabase: cannot create folder %1; "
                                                       "settings will not be saved")
                                            .arg(QDir::toNativeSeparators(blocker + QStringLiteral("/sub")))));
        // The warning is announced to QTest before the database is built. The test also fails if
        // the expected message never comes.
        SettingsDatabase db(blocker + QStringLiteral("/sub"), QStringLiteral("Vortane"));
        db.setValue(QStringLiteral("Key"), 5);
        QCOMPARE(db.value(QStringLiteral("Key")).toInt(), 5);
        QVERIFY(db.contains(QStringLiteral("Key")));
    }
    // The file in the way must not have been replaced by a folder.
    QVERIFY(QFileInfo(blocker).isFile());
    QVERIFY(!QFileInfo::exists(blocker + QStringLiteral("/sub/Vortane.settings")));
}

// 16777216 bytes. It is used both to build the planted file and to word the expected refusal, so
// it has to match the limit the database applies.
static const qint64 fileLimit = 16 * 1024 * 1024;

void tst_SettingsDatabase::hostileFileLeftAlone_data()
{
    TestLib::addHostileFileRows();
}

// The file is opened by the settings object itself; it must neither wait on
// it nor read it whole, and must not replace it.
void tst_SettingsDatabase::hostileFileLeftAlone()
{
    QFETCH(TestLib::HostileFile, kind);
    QVERIFY(QDir().mkpath(folder()));
    auto maker = TestLib::makeHostileFile(kind, fileName(), fileLimit);
    QVERIFY(maker->ok());
    // For the growing file no refusal is expected, and its keys are not checked either, because
    // the database may have read some of its contents.
    const bool growing = kind == TestLib::HostileFile::Growing;
    if (!growing) {
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("SettingsDatabase: %1; settings will not be saved")
                                            .arg(TestLib::hostileFileRefusal(kind, fileName(), fileLimit))));
    }
    {
        SettingsDatabase db(folder(), QStringLiteral("Vortane"));
        db.setValue(QStringLiteral("Key"), 5);
        QCOMPARE(db.value(QStringLiteral("Key")).toInt(), 5);
        if (!growing)
            QCOMPARE(db.childKeys(), QStringList(QStringLiteral("Key")));
    }
    // Each kind is recognised by what a rewrite would destroy: a pipe would have become a regular
    // file, a link would be gone, and the sparse file would no longer be 16777217 bytes long, one
    // over the limit.
    const QFileInfo info(fileName());
    switch (kind) {
    case TestLib::HostileFile::Fifo:
        QVERIFY(!info.isFile() && info.exists());
        break;
    case TestLib::HostileFile::ZeroLink:
        QVERIFY(info.isSymLink());
        break;
    case TestLib::HostileFile::Sparse:
        QCOMPARE(info.size(), fileLimit + 1);
        break;
    case TestLib::HostileFile::Growing:
        break;
    }
}

void tst_SettingsDatabase::damagedValuesLeftAlone_data()
{
    QTest::addColumn<QByteArray>("line");
    // Stored values whose counts ask the decoder for far more than the file holds.
    QTest::newRow("list") << QByteArray("k=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)");
    QTest::newRow("string list") << QByteArray("k=@Variant(\\0\\0\\0\\v\\x7f\\xff\\xff\\xff)");
}

// Decoding such a value throws on every access to the file, including the
// write when the database closes; the run must go on and the file stay.
void tst_SettingsDatabase::damagedValuesLeftAlone()
{
    QFETCH(QByteArray, line);
    QVERIFY(QDir().mkpath(folder()));
    // One sound value sits next to the damaged one, so the test can also see what happens to a
    // readable key in the same file.
    const QByteArray contents = "[EditorManager]\nDocumentStates=1\n[QuickOpen]\n" + line + "\n";
    {
        // The block closes the file, so its contents are on disk before the database opens it.
        QFile file(fileName());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(contents), qint64(contents.size()));
    }
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("SettingsDatabase: Cannot read %1: its stored values "
                                                   "are damaged; settings will not be saved")
                                        .arg(QDir::toNativeSeparators(fileName()))));
    {
        SettingsDatabase db(folder(), QStringLiteral("Vortane"));
        // The damaged key acts as if it were missing, and the caller's default of 3 comes back.
        QCOMPARE(db.value(QStringLiteral("QuickOpen/k"), 3).toInt(), 3);
        // The new value counts for this run only: the database answers 2 while the file goes on
        // saying 1.
        db.setValue(QStringLiteral("EditorManager/DocumentStates"), 2);
        QCOMPARE(db.value(QStringLiteral("EditorManager/DocumentStates")).toInt(), 2);
    }
    QFile file(fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compared byte for byte, so even a rewrite with equal values in another layout would be
    // noticed.
    QCOMPARE(file.readAll(), contents);
}

// No widgets are used, so a QCoreApplication is enough; the processEvents() call above needs at
// least that.
QTEST_GUILESS_MAIN(tst_SettingsDatabase)

#include "tst_settingsdatabase.moc"

/*
 * Loads and stores the C++ code model settings through INI files in one temporary directory, then
 * checks the values, the key names and the change signal. Values travel from setters through
 * toSettings() into a file and back through fromSettings(), which the tests run on a new object so
 * that nothing left in memory can pass for a stored value. The directory is shared by the tests,
 * so each file name is used once; a reused name would bring in keys from an earlier test.
 */
#include <cpptools/cppcodemodelsettings.h>

#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace CppTools;

class tst_CodeModelSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaults();
    void pchUsage_data();
    void pchUsage();
    void storedUnderTheirKeys();
    void everyStoreAnnounces();

private:
    QString settingsFile(const QString &name) const { return m_dir.filePath(name + ".ini"); }

    QTemporaryDir m_dir;
};

void tst_CodeModelSettings::initTestCase()
{
    // Test mode points QStandardPaths at separate test locations, which keeps the user's own
    // configuration out of the run.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
}

// Before loading and from a file without the group.
void tst_CodeModelSettings::defaults()
{
    CppCodeModelSettings settings;
    QVERIFY(!settings.useClangCodeModel());
    // The option list is empty until a load; the default warnings checked below come from
    // fromSettings(), not from the constructor.
    QVERIFY(settings.extraClangOptions().isEmpty());
    QCOMPARE(settings.pchUsage(), 1);

    QSettings file(settingsFile("empty"), QSettings::IniFormat);
    // The key has the right name but sits in another group. A reader that ignored the group would
    // report 2 here instead of the default 1.
    file.setValue("Other/PCHUsage", 2);
    QSignalSpy changed(&settings, &CppCodeModelSettings::changed);
    settings.fromSettings(&file);
    QCOMPARE(changed.count(), 1);
    QVERIFY(!settings.useClangCodeModel());
    QCOMPARE(settings.pchUsage(), 1);
    QVERIFY(!settings.usePrecompiledHeaders());
    const QStringList options = {"-Weverything",
                                 "-Wno-c++98-compat",
                                 "-Wno-c++98-compat-pedantic",
                                 "-Wno-unused-macros",
                                 "-Wno-newline-eof",
                                 "-Wno-exit-time-destructors",
                                 "-Wno-global-constructors",
                                 "-Wno-gnu-zero-variadic-macro-arguments",
                                 "-Wno-documentation",
                                 "-Wno-shadow",
                                 "-Wno-missing-prototypes"};
    QCOMPARE(settings.extraClangOptions(), options);
    QCOMPARE(CppCodeModelSettings::defaultExtraClangOptions(), options);
    // Reading leaves the group.
    QCOMPARE(file.group(), QString());
}

void tst_CodeModelSettings::pchUsage_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("pchUsage");
    QTest::addColumn<bool>("used");
    QTest::newRow("ignored") << QVariant(1) << 1 << false;
    QTest::newRow("build-system") << QVariant(2) << 2 << true;
    QTest::newRow("unknown-value") << QVariant(7) << 7 << true;
    // Zero is stored explicitly and must not be taken for an absent key, which would give the
    // default 1.
    QTest::newRow("zero") << QVariant(0) << 0 << true;
    // INI files hold text, so the string "1" has to convert to the number 1 and count as ignored.
    QTest::newRow("text") << QVariant("1") << 1 << false;
}

// Any value but 1 makes new editor documents use the precompiled headers.
void tst_CodeModelSettings::pchUsage()
{
    QFETCH(QVariant, stored);
    QFETCH(int, pchUsage);
    QFETCH(bool, used);
    // The row's tag names the file, for example zero.ini, so no row sees the value of another.
    QSettings file(settingsFile(QTest::currentDataTag()), QSettings::IniFormat);
    file.setValue("CppTools/PCHUsage", stored);
    CppCodeModelSettings settings;
    settings.fromSettings(&file);
    QCOMPARE(settings.pchUsage(), pchUsage);
    QCOMPARE(settings.usePrecompiledHeaders(), used);
}

void tst_CodeModelSettings::storedUnderTheirKeys()
{
    CppCodeModelSettings settings;
    settings.setUseClangCodeModel(true);
    // The space inside the second option shows that the list is stored by entry and not joined and
    // split at blanks.
    settings.setExtraClangOptions({"-Wall", "-I/p q"});
    settings.setPchUsage(CppCodeModelSettings::PchUseBuildSystem);
    {
        // The block ends the life of this QSettings, which writes its pending changes on
        // destruction, before the file is opened again below.
        QSettings file(settingsFile("stored"), QSettings::IniFormat);
        settings.toSettings(&file);
        QCOMPARE(file.group(), QString());
    }
    QSettings file(settingsFile("stored"), QSettings::IniFormat);
    QCOMPARE(file.childGroups(), QStringList({"CppTools"}));
    QCOMPARE(file.value("CppTools/UseClangCodeModel").toBool(), true);
    QCOMPARE(file.value("CppTools/ExtraClangOptions").toStringList(),
             QStringList({"-Wall", "-I/p q"}));
    QCOMPARE(file.value("CppTools/PCHUsage").toInt(), 2);

    CppCodeModelSettings loaded;
    loaded.fromSettings(&file);
    QVERIFY(loaded.useClangCodeModel());
    QCOMPARE(loaded.extraClangOptions(), QStringList({"-Wall", "-I/p q"}));
    QCOMPARE(loaded.pchUsage(), 2);
}

// Setters are silent; a store announces a change even when nothing differs.
void tst_CodeModelSettings::everyStoreAnnounces()
{
    CppCodeModelSettings settings;
    QSignalSpy changed(&settings, &CppCodeModelSettings::changed);
    settings.setUseClangCodeModel(true);
    settings.setExtraClangOptions({"-Wall"});
    settings.setPchUsage(2);
    QCOMPARE(changed.count(), 0);
    QSettings file(settingsFile("announce"), QSettings::IniFormat);
    settings.toSettings(&file);
    // The second store writes the same values again and still counts: two stores make 2, and the
    // load below makes 3.
    settings.toSettings(&file);
    QCOMPARE(changed.count(), 2);
    settings.fromSettings(&file);
    QCOMPARE(changed.count(), 3);
}

QTEST_GUILESS_MAIN(tst_CodeModelSettings)

#include "tst_codemodelsettings.moc"

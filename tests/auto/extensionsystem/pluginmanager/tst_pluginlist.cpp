/*
 * Checks how the plugin manager turns registered metadata into its list of specs and collections,
 * which plugins the settings switch on, and what is written back. A test adds records to a fresh
 * PluginSetup, hands over QSettings if it needs them, calls read() and then queries the static
 * PluginManager functions. No test here loads a plugin, so the checks stop at specs, errors and
 * log lines. Settings files and directory trees live in a temporary directory that init() creates
 * and cleanup() removes.
 */
#include "testplugins.h"

#include <extensionsystem/plugincollection.h>

#include <utils/hostosinfo.h>

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ExtensionSystem;
using namespace TestPlugins;

class tst_PluginList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readingOrderAndCollections();
    void foreignPluginsAreLeftOut();
    void enablementLists_data();
    void enablementLists();
    void writeSettings();
    void settingsOwnership();
    void hasPluginErrors();
    void dependencyClosures();
    void pluginFilesAreWalkedButNeverRead();
    void hostPlatformName();
    void windowsPlatformName_data();
    void windowsPlatformName();
    void embeddedImagesAreRegistered();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PluginSetup> m_setup;
};

static QStringList names(const QVector<PluginSpec *> &specs)
{
    QStringList result;
    for (const PluginSpec *spec : specs)
        result.append(spec->name());
    return result;
}

static QStringList sortedNames(const QSet<PluginSpec *> &specs)
{
    QStringList result = names(specs.values().toVector());
    result.sort();
    return result;
}

void tst_PluginList::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    setFrameworkDebugOutput(false);
}

void tst_PluginList::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_setup.reset(new PluginSetup);
}

void tst_PluginList::cleanup()
{
    // The setup goes first because it takes the manager's QSettings with it, and QSettings writes
    // pending values when it is destroyed. With the directory removed first, those writes would go
    // to a path that no longer exists.
    m_setup.reset();
    m_dir.reset();
}

// Two orders are at work. plugins() is sorted by name with case taken into account, so capitals
// come first: C, Z, a, b. A collection keeps the order of registration: Z before C without a
// category, b before a under Lower.
void tst_PluginList::readingOrderAndCollections()
{
    m_setup->addPlugin(metaData("b", {}, {{"Category", "Lower"}}));
    m_setup->addPlugin(metaData("Z"));
    m_setup->addPlugin(metaData("a", {}, {{"Category", "Lower"}}));
    m_setup->addPlugin(metaData("C"));
    QSignalSpy changed(PluginManager::instance(), &PluginManager::pluginsChanged);

    m_setup->read();

    QCOMPARE(names(PluginManager::plugins()), QStringList({"C", "Z", "a", "b"}));
    const QHash<QString, PluginCollection *> collections = PluginManager::pluginCollections();
    QCOMPARE(collections.size(), 2);
    QCOMPARE(collections.value(QString())->name(), QString());
    QCOMPARE(names(collections.value(QString())->plugins()), QStringList({"Z", "C"}));
    QCOMPARE(collections.value("Lower")->name(), QString("Lower"));
    QCOMPARE(names(collections.value("Lower")->plugins()), QStringList({"b", "a"}));
    QCOMPARE(changed.count(), 1);

    // Reading again replaces every spec and collection.
    m_setup->records.removeLast();
    m_setup->read();
    QCOMPARE(names(PluginManager::plugins()), QStringList({"Z", "a", "b"}));
    QCOMPARE(names(PluginManager::pluginCollections().value(QString())->plugins()),
             QStringList({"Z"}));
    QCOMPARE(changed.count(), 2);
}

// A record counts as a plugin only if its IID is the expected one. A different IID and a missing
// one are treated alike: the record never becomes a spec.
void tst_PluginList::foreignPluginsAreLeftOut()
{
    QJsonObject foreign = metaData("Foreign");
    foreign.insert("IID", "org.example.OtherInterface");
    QJsonObject noIid = metaData("NoIid");
    noIid.remove("IID");
    m_setup->addPlugin(foreign);
    m_setup->addPlugin(noIid);
    m_setup->addPlugin(metaData("Own"));

    m_setup->read();

    QCOMPARE(names(PluginManager::plugins()), QStringList({"Own"}));
    QCOMPARE(m_setup->recorder.plugins.keys(), QStringList({"Own"}));
}

// Each row names the list that mentions the plugin in the installation file and in the user file.
// The expected flags come in two stages: the metadata default, changed by the installation file,
// gives enabledByDefault, and the user file applied on top of that gives enabledBySettings.
void tst_PluginList::enablementLists_data()
{
    QTest::addColumn<bool>("disabledByDefault");
    QTest::addColumn<QString>("installationKey");
    QTest::addColumn<QString>("userKey");
    QTest::addColumn<QString>("listedName");
    QTest::addColumn<bool>("enabledByDefault");
    QTest::addColumn<bool>("enabledBySettings");

    const QString ignored = "Plugins/Ignored";
    const QString forced = "Plugins/ForceEnabled";
    QTest::newRow("enabled") << false << QString() << QString() << "Core" << true << true;
    QTest::newRow("enabled-installation-ignored") << false << ignored << QString() << "Core" << false << false;
    // Enabled by metadata, then ignored by the installation, so the default is false; the user's
    // ForceEnabled entry then lifts only the second flag to true.
    QTest::newRow("enabled-installation-ignored-user-forced") << false << ignored << forced << "Core" << false << true;
    // ForceEnabled matters only for a plugin that is off at that stage, and Ignored only for one
    // that is on; the rows marked no-effect pin this down.
    QTest::newRow("enabled-installation-forced-no-effect") << false << forced << QString() << "Core" << true << true;
    QTest::newRow("enabled-user-ignored") << false << QString() << ignored << "Core" << true << false;
    QTest::newRow("enabled-user-forced-no-effect") << false << QString() << forced << "Core" << true << true;
    QTest::newRow("disabled") << true << QString() << QString() << "Core" << false << false;
    QTest::newRow("disabled-installation-forced") << true << forced << QString() << "Core" << true << true;
    QTest::newRow("disabled-installation-forced-user-ignored") << true << forced << ignored << "Core" << true << false;
    QTest::newRow("disabled-installation-forced-user-forced-no-effect") << true << forced << forced << "Core" << true << true;
    QTest::newRow("disabled-user-forced") << true << QString() << forced << "Core" << false << true;
    QTest::newRow("disabled-user-ignored-no-effect") << true << QString() << ignored << "Core" << false << false;
    // List entries are compared with case, so core does not match the plugin Core and both flags
    // stay true.
    QTest::newRow("case-differs") << false << ignored << ignored << "core" << true << true;
    // Listed under both keys of one file: the default decides which list counts.
    const QString both = "both";
    QTest::newRow("enabled-installation-both") << false << both << QString() << "Core" << false << false;
    QTest::newRow("disabled-installation-both") << true << both << QString() << "Core" << true << true;
    QTest::newRow("enabled-user-both") << false << QString() << both << "Core" << true << false;
    QTest::newRow("disabled-user-both") << true << QString() << both << "Core" << false << true;
}

void tst_PluginList::enablementLists()
{
    QFETCH(bool, disabledByDefault);
    QFETCH(QString, installationKey);
    QFETCH(QString, userKey);
    QFETCH(QString, listedName);
    QFETCH(bool, enabledByDefault);
    QFETCH(bool, enabledBySettings);

    auto installation = new QSettings(path("installation.ini"), QSettings::IniFormat);
    auto user = new QSettings(path("user.ini"), QSettings::IniFormat);
    const auto keys = [](const QString &key) {
        return key == "both" ? QStringList({"Plugins/Ignored", "Plugins/ForceEnabled"})
                             : QStringList(key);
    };
    if (!installationKey.isEmpty()) {
        // Other belongs to no registered plugin and stands first, so the lookup has to cope with
        // unknown names and look past the first entry.
        for (const QString &key : keys(installationKey))
            installation->setValue(key, QStringList({"Other", listedName}));
    }
    if (!userKey.isEmpty()) {
        for (const QString &key : keys(userKey))
            user->setValue(key, QStringList{listedName});
    }
    // From here on the manager owns both objects, as settingsOwnership() shows, so the test does
    // not delete them.
    PluginManager::setGlobalSettings(installation);
    PluginManager::setSettings(user);
    m_setup->addPlugin(metaData("Core", {}, {{"DisabledByDefault", disabledByDefault}}));

    m_setup->read();

    PluginSpec *spec = m_setup->spec("Core");
    QVERIFY(spec);
    QCOMPARE(spec->isEnabledByDefault(), enabledByDefault);
    QCOMPARE(spec->isEnabledBySettings(), enabledBySettings);
}

// The user file stores only differences from the default. A plugin on by default and switched off
// goes to Ignored, one off by default and switched on goes to ForceEnabled, and one that matches
// its default goes to neither. The installation file must keep its exact bytes.
void tst_PluginList::writeSettings()
{
    auto installation = new QSettings(path("installation.ini"), QSettings::IniFormat);
    installation->setValue("Plugins/Ignored", QStringList{"Mine"});
    installation->sync();
    const QByteArray installationBefore = [this] {
        QFile file(path("installation.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    PluginManager::setGlobalSettings(installation);
    PluginManager::writeSettings(); // no user settings yet: nothing happens

    PluginManager::setSettings(new QSettings(path("user.ini"), QSettings::IniFormat));
    m_setup->addPlugin(metaData("Zeta"));
    m_setup->addPlugin(metaData("Alpha"));
    m_setup->addPlugin(metaData("Off", {}, {{"DisabledByDefault", true}}));
    m_setup->addPlugin(metaData("Mine"));
    m_setup->read();

    PluginManager::writeSettings();
    PluginManager::settings()->sync();
    {
        const QSettings written(path("user.ini"), QSettings::IniFormat);
        // toStringList() returns an empty list for a missing key too, so contains() is needed to
        // show that both keys are written even with nothing to list.
        QVERIFY(written.contains("Plugins/Ignored"));
        QVERIFY(written.contains("Plugins/ForceEnabled"));
        QCOMPARE(written.value("Plugins/Ignored").toStringList(), QStringList());
        QCOMPARE(written.value("Plugins/ForceEnabled").toStringList(), QStringList());
    }

    // All four plugins now differ from their default. Zeta and Alpha were on, while Off was off
    // through its metadata and Mine through the installation file. The lists come out in name
    // order, so Alpha precedes Zeta although it was registered later.
    m_setup->spec("Zeta")->setEnabledBySettings(false);
    m_setup->spec("Alpha")->setEnabledBySettings(false);
    m_setup->spec("Off")->setEnabledBySettings(true);
    m_setup->spec("Mine")->setEnabledBySettings(true);
    PluginManager::writeSettings();
    PluginManager::settings()->sync();

    const QSettings written(path("user.ini"), QSettings::IniFormat);
    QCOMPARE(written.value("Plugins/Ignored").toStringList(), QStringList({"Alpha", "Zeta"}));
    QCOMPARE(written.value("Plugins/ForceEnabled").toStringList(), QStringList({"Mine", "Off"}));
    QCOMPARE(PluginManager::globalSettings()->allKeys(), QStringList("Plugins/Ignored"));
    QCOMPARE(PluginManager::globalSettings()->value("Plugins/Ignored").toStringList(),
             QStringList("Mine"));
    // A change still held in memory would reach the file here, before its bytes are compared.
    PluginManager::globalSettings()->sync();
    QFile file(path("installation.ini"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), installationBefore);
}

// The manager owns the settings it is given: a new object or nullptr replaces and deletes the old
// one, and destroying the setup deletes the user settings. A QPointer becomes null when its object
// is deleted, which is how the test sees this.
void tst_PluginList::settingsOwnership()
{
    QCOMPARE(PluginManager::settings(), static_cast<QSettings *>(nullptr));
    QCOMPARE(PluginManager::globalSettings(), static_cast<QSettings *>(nullptr));

    QPointer<QSettings> first = new QSettings(path("first.ini"), QSettings::IniFormat);
    PluginManager::setSettings(first);
    PluginManager::setSettings(first); // handing over the same object keeps it
    QVERIFY(first);
    QCOMPARE(PluginManager::settings(), first.data());

    QPointer<QSettings> second = new QSettings(path("second.ini"), QSettings::IniFormat);
    PluginManager::setSettings(second);
    QVERIFY(!first);
    QCOMPARE(PluginManager::settings(), second.data());

    QPointer<QSettings> global = new QSettings(path("global.ini"), QSettings::IniFormat);
    PluginManager::setGlobalSettings(global);
    QCOMPARE(PluginManager::globalSettings(), global.data());
    PluginManager::setGlobalSettings(nullptr);
    QVERIFY(!global);

    m_setup.reset();
    QVERIFY(!second);
}

// An error counts only while the plugin is switched on. Nothing repairs the missing dependency of
// Broken; switching the plugin off is enough to turn the answer to false.
void tst_PluginList::hasPluginErrors()
{
    m_setup->addPlugin(metaData("Broken", {dependency("Missing")}));
    m_setup->addPlugin(metaData("Fine"));
    m_setup->read();
    QVERIFY(m_setup->spec("Broken")->hasError());
    QVERIFY(PluginManager::hasPluginErrors());

    m_setup->spec("Broken")->setEnabledBySettings(false);
    QVERIFY(!PluginManager::hasPluginErrors());
}

// Both closures are transitive, leave out the plugin asked about and follow required dependencies
// only. Optional and test dependencies do not count in either direction.
void tst_PluginList::dependencyClosures()
{
    // Base <- Middle <- Top (required); Loose -> Top optional; Checker -> Base test.
    m_setup->addPlugin(metaData("Top", {dependency("Middle")}));
    m_setup->addPlugin(metaData("Middle", {dependency("Base")}));
    m_setup->addPlugin(metaData("Base"));
    m_setup->addPlugin(metaData("Loose", {dependency("Top", "1.0", "optional")}));
    m_setup->addPlugin(metaData("Checker", {dependency("Base", "1.0", "test")}));
    m_setup->addPlugin(metaData("Side", {dependency("Middle"), dependency("Base")}));
    m_setup->addPlugin(metaData("Summit", {dependency("Top")}));
    m_setup->read();

    QCOMPARE(sortedNames(PluginManager::pluginsRequiredBy(m_setup->spec("Top"))),
             QStringList({"Base", "Middle"}));
    QCOMPARE(sortedNames(PluginManager::pluginsRequiredBy(m_setup->spec("Summit"))),
             QStringList({"Base", "Middle", "Top"}));
    QCOMPARE(sortedNames(PluginManager::pluginsRequiredBy(m_setup->spec("Loose"))), QStringList());
    // Middle and Side name Base themselves, Top comes in through Middle and Summit through Top.
    // Checker has a test dependency and Loose an optional one, so they stay out.
    QCOMPARE(sortedNames(PluginManager::pluginsRequiring(m_setup->spec("Base"))),
             QStringList({"Middle", "Side", "Summit", "Top"}));
    QCOMPARE(sortedNames(PluginManager::pluginsRequiring(m_setup->spec("Top"))),
             QStringList("Summit"));
    QCOMPARE(sortedNames(PluginManager::pluginsRequiring(m_setup->spec("Summit"))), QStringList());
}

// The search paths are walked for library files and the candidates are logged, but the list ends
// up holding only the plugin registered in code. The library files are created empty, so nothing
// could be read from them.
void tst_PluginList::pluginFilesAreWalkedButNeverRead()
{
    if (Utils::HostOsInfo::isWindowsHost())
        QSKIP("The walk below uses Unix library names and links");
    QDir root(path("plugins"));
    QVERIFY(root.mkpath("sub/deeper"));
    QVERIFY(QDir(path("outside")).mkpath("."));
    const auto touch = [](const QString &fileName) {
        QFile file(fileName);
        return file.open(QIODevice::WriteOnly);
    };
    QVERIFY(touch(root.filePath("libtop.so")));
    QVERIFY(touch(root.filePath("notes.txt")));
    QVERIFY(touch(root.filePath("sub/libsub.so")));
    QVERIFY(touch(root.filePath("sub/deeper/libdeep.so")));
    QVERIFY(touch(path("outside/liboutside.so")));
    // Three links with different outcomes: one to a file, which is skipped, one back up to the
    // root, which must not be walked again, and one to a directory outside the root, which is
    // followed.
    QVERIFY(QFile::link(root.filePath("libtop.so"), root.filePath("liblinked.so")));
    QVERIFY(QFile::link(root.absolutePath(), root.filePath("sub/deeper/loop")));
    QVERIFY(QFile::link(path("outside"), root.filePath("sub/away")));

    m_setup->addPlugin(metaData("Static"));
    DebugCapture capture;
    // The second path lies inside the first, so the libraries below sub can be reached twice but
    // must be logged once.
    m_setup->read({root.absolutePath(), root.absolutePath() + "/sub"});

    QCOMPARE(names(PluginManager::plugins()), QStringList({"Static"}));
    QStringList readFiles;
    int readLines = 0;
    // This is also the expected order: the files of a directory come before its subdirectories,
    // and away comes before deeper.
    const QStringList candidates = {"libtop.so", "sub/libsub.so", "sub/away/liboutside.so",
                                    "sub/deeper/libdeep.so"};
    for (const QString &line : qAsConst(capture.lines)) {
        if (!line.contains("Reading meta data of"))
            continue;
        // Counts such a line even if it names no candidate. A walk through the loop link would log
        // a path like sub/deeper/loop/libtop.so, which matches none and shows up only in this
        // count.
        ++readLines;
        for (const QString &candidate : candidates) {
            if (line.contains(root.filePath(candidate)))
                readFiles.append(candidate);
        }
    }
    QCOMPARE(readFiles, candidates);
    // Neither notes.txt nor the link liblinked.so.
    QCOMPARE(readLines, candidates.size());
}

void tst_PluginList::hostPlatformName()
{
    QString expected = "Unknown";
    switch (Utils::HostOsInfo::hostOs()) {
    case Utils::OsTypeWindows: {
        const QOperatingSystemVersion version = QOperatingSystemVersion::current();
        // Uses the same mapping with the version of the running system; the mapping itself is
        // checked row by row in windowsPlatformName().
        expected = Internal::PluginManagerPrivate::windowsPlatformName(version.majorVersion(),
                                                                       version.minorVersion());
        break;
    }
    case Utils::OsTypeLinux: expected = "Linux"; break;
    case Utils::OsTypeMac: expected = "Mac OS"; break;
    case Utils::OsTypeOtherUnix: expected = "Unix"; break;
    case Utils::OsTypeOther: break;
    }
    QCOMPARE(PluginManager::hostPlatformName(), expected);
}

// 5.0 has no name of its own and gives plain Windows. 6.2 and the higher versions listed, 6.3 and
// 10.0, share one name.
void tst_PluginList::windowsPlatformName_data()
{
    QTest::addColumn<int>("majorVersion");
    QTest::addColumn<int>("minorVersion");
    QTest::addColumn<QString>("name");

    QTest::newRow("2000") << 5 << 0 << "Windows";
    QTest::newRow("xp") << 5 << 1 << "Windows XP";
    QTest::newRow("server-2003") << 5 << 2 << "Windows 2003";
    QTest::newRow("vista") << 6 << 0 << "Windows Vista";
    QTest::newRow("7") << 6 << 1 << "Windows 7";
    QTest::newRow("8") << 6 << 2 << "Windows 8";
    QTest::newRow("8.1") << 6 << 3 << "Windows 8";
    QTest::newRow("10") << 10 << 0 << "Windows 8";
}

// The mapping is a static function of two numbers, so each version can be checked on any host.
void tst_PluginList::windowsPlatformName()
{
    QFETCH(int, majorVersion);
    QFETCH(int, minorVersion);
    QFETCH(QString, name);
    QCOMPARE(Internal::PluginManagerPrivate::windowsPlatformName(majorVersion, minorVersion), name);
}

// The library is static; its own registration keeps the bundle linked in.
void tst_PluginList::embeddedImagesAreRegistered()
{
    // Paths that begin with a colon are looked up in Qt's resource system, not on disk. The image
    // name doubles as the failure message.
    for (const char *image : {":/extensionsystem/images/notloaded.png",
                              ":/extensionsystem/images/ok.png",
                              ":/extensionsystem/images/error.png"})
        QVERIFY2(QFile::exists(QLatin1String(image)), image);
}

QTEST_GUILESS_MAIN(tst_PluginList)

#include "tst_pluginlist.moc"

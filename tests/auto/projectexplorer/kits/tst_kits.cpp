/*
 * Checks kits together with real device, tool chain and kit managers: how kits are restored,
 * merged, saved, named and validated, and which signals a change sends. initTestCase() builds the
 * managers that last for the whole run, while init() deletes both kit files and starts a new
 * KitManager without loading it. A test can therefore write kit files or register tool chains,
 * devices and informations before loadKits() or restoreKits() brings the kits in. The manager's
 * signals are noted by name in m_events, so that a test can compare their number and order.
 * cleanup() undoes the kit manager and the tool chains, but a device added by a test stays until
 * that test removes it.
 */
#include <projectexplorer/abi.h>
#include <projectexplorer/devicekitinformation.h>
#include <projectexplorer/devicesupport/desktopdevice.h>
#include <projectexplorer/devicesupport/desktopdevicefactory.h>
#include <projectexplorer/devicesupport/devicemanager.h>
#include <projectexplorer/devicetypekitinformation.h>
#include <projectexplorer/environmentkitinformation.h>
#include <projectexplorer/ioutputparser.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/kitfeatureprovider.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/osparser.h>
#include <projectexplorer/sysrootkitinformation.h>
#include <projectexplorer/task.h>
#include <projectexplorer/toolchain.h>
#include <projectexplorer/toolchainkitinformation.h>
#include <projectexplorer/toolchainmanager.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/environment.h>
#include <utils/fileutils.h>
#include <utils/macroexpander.h>
#include <utils/persistentsettings.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;
using ExtensionSystem::PluginManager;

namespace {

// A valid tool chain of which a test chooses only the name and the ABI; the other overrides return
// neutral values, so nothing in a kit changes through them. The tests do not choose its id but
// read it back with id() when a kit has to refer to it.
class TestToolChain : public ToolChain
{
public:
    TestToolChain(const QByteArray &name, const Abi &abi)
        : ToolChain("Test.ToolChain", AutoDetection), m_abi(abi)
    {
        setDisplayName(QString::fromLatin1(name));
    }

    QString typeDisplayName() const override { return QStringLiteral("Test"); }
    Abi targetAbi() const override { return m_abi; }
    bool isValid() const override { return true; }
    QByteArray predefinedMacros(const QStringList &) const override { return QByteArray(); }
    CompilerFlags compilerFlags(const QStringList &) const override { return NoFlags; }
    WarningFlags warningFlags(const QStringList &) const override { return WarningsDefault; }
    QList<HeaderPath> systemHeaderPaths(const QStringList &,
                                        const Utils::FileName &) const override { return {}; }
    void addToEnvironment(Utils::Environment &) const override { }
    QString makeCommand(const Utils::Environment &) const override { return QString(); }
    Utils::FileName compilerCommand() const override { return Utils::FileName(); }
    IOutputParser *outputParser() const override { return nullptr; }
    ToolChainConfigWidget *configurationWidget() override { return nullptr; }
    ToolChain *clone() const override { return new TestToolChain(*this); }

private:
    Abi m_abi;
};

// A tool chain whose parser can be found again in a kit's chain.
class ParserToolChain : public TestToolChain
{
public:
    using TestToolChain::TestToolChain;
    // Having a parser at all is the difference to the base class: kitInformationContributions()
    // expects it as the child of the parser that heads the kit's chain.
    IOutputParser *outputParser() const override { return new IOutputParser; }
    ToolChain *clone() const override { return new ParserToolChain(*this); }
};

// A device of a second type, so that a kit can change its device type.
class OtherDevice : public DesktopDevice
{
public:
    OtherDevice() = default;
    QString displayType() const override { return QStringLiteral("Other"); }
    // Overridden so that a copy stays an OtherDevice; the inherited version would make a device of
    // the base class.
    Ptr clone() const override { return Ptr(new OtherDevice(*this)); }
};

// Records the calls the kit makes on it, and counts the look-ups of its variable.
class RecordingInformation : public KitInformation
{
public:
    // Both pointers are borrowed. The log must live as long as setup() or fix() can be called, the
    // counter as long as a kit name can be expanded; lookups may be null, and then nothing is
    // counted.
    RecordingInformation(int priority, QStringList *log, int *lookups = nullptr)
        : m_log(log), m_lookups(lookups)
    {
        // The priority becomes part of the id, so two recorders with different priorities can be
        // registered side by side and told apart in the log.
        setId(Core::Id("Test.Recording").withSuffix(priority));
        setPriority(priority);
    }

    // registrationRules() looks for this value in a kit that existed before the information was
    // registered.
    QVariant defaultValue(const Kit *) const override { return QString("rec"); }
    QList<Task> validate(const Kit *) const override { return {}; }
    void setup(Kit *) override { *m_log << "setup " + QString::number(priority()); }
    void fix(Kit *) override { *m_log << "fix " + QString::number(priority()); }
    ItemList toUserOutput(const Kit *) const override { return {}; }
    KitConfigWidget *createConfigWidget(Kit *) const override { return nullptr; }
    void addToMacroExpander(Kit *, Utils::MacroExpander *expander) const override
    {
        // A local copy lets the lambda capture the counter alone and not the information object.
        int *lookups = m_lookups;
        expander->registerVariable("Test:Count", QString(), [lookups] {
            if (lookups)
                ++*lookups;
            // The variable expands to nothing, so a name that contains it is counted without being
            // altered.
            return QString();
        });
    }

private:
    QStringList *m_log;
    int *m_lookups;
};

// Differs from the host ABI in architecture and word width, so this tool chain cannot be mistaken
// for one of the host.
const Abi foreignAbi(Abi::ArmArchitecture, Abi::LinuxOS, Abi::GenericLinuxFlavor,
                     Abi::ElfFormat, 32);

// Builds one stored kit in the layout that Kit::toMap() writes. An empty id leaves the key out
// altogether, which is how the tests make an entry that cannot be restored.
QVariantMap kitMap(const QString &id, const QString &name, const QVariantMap &data = {})
{
    QVariantMap map;
    if (!id.isEmpty())
        map.insert("PE.Profile.Id", id);
    map.insert("PE.Profile.Name", name);
    map.insert("PE.Profile.Data", data);
    return map;
}

// Builds the content of a whole kit file. An empty map in the list leaves a gap but still counts:
// five kits with an empty third one give a count of 5 with the entries 0, 1, 3 and 4.
QVariantMap kitsFile(const QList<QVariantMap> &kits, int version = 1,
                     const QString &defaultKit = QString())
{
    QVariantMap file;
    file.insert("Version", version);
    file.insert("Profile.Count", kits.count());
    for (int i = 0; i < kits.count(); ++i) {
        if (!kits.at(i).isEmpty())
            file.insert("Profile." + QString::number(i), kits.at(i));
    }
    file.insert("Profile.Default", defaultKit);
    return file;
}

// Keeps the order of the list, so comparisons also check the order in which the manager holds its
// kits.
QStringList names(const QList<Kit *> &kits)
{
    QStringList result;
    for (const Kit *k : kits)
        result << k->displayName();
    return result;
}

} // namespace

// Allows QList<Abi> as a column of test data: Qt supplies the metatype of a QList once its element
// type is declared.
Q_DECLARE_METATYPE(ProjectExplorer::Abi)

class tst_Kits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void restoreKits_data();
    void restoreKits();
    void stickyMergeAndDefault();
    void unchangedSaveKeepsFile();

    void blockedChangesNotifyOnce();
    void lateRegisterKit();
    void defaultToolChain_data();
    void defaultToolChain();
    void deviceTypeChangeResetsDevice_data();
    void deviceTypeChangeResetsDevice();
    void fileSystemFriendlyName_data();
    void fileSystemFriendlyName();
    void toHtmlEscapes();
    void restoreFromMap();
    void cloneAndCopy();
    void setterNotifications();
    void validationAndSummary();
    void setupRunsLowestPriorityFirst();
    void selfReferringNamesStayBounded();
    void installationAndUserKits_data();
    void installationAndUserKits();
    void registrationRules();
    void kitInformationContributions();
    void kitInformationFollowsDevicesAndToolChains();
    void nonAsciiIdsSurviveSaving();

private:
    void writeFile(const Utils::FileName &path, const QVariantMap &data);
    void startKitManager();
    void loadKits();

    QTemporaryDir m_dir;
    // Members are destroyed from the last to the first, so the kit manager goes before the tool
    // chains and devices that its kits refer to, and the plugin manager outlives them all.
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<DeviceManager> m_deviceManager;
    std::unique_ptr<Internal::DesktopDeviceFactory> m_deviceFactory;
    std::unique_ptr<ToolChainManager> m_toolChainManager;
    std::unique_ptr<KitManager> m_kitManager;
    // Names of the manager's signals in the order of their arrival, without their arguments.
    // loadKits() and init() empty it.
    QStringList m_events;
};

void tst_Kits::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new PluginManager);
    // Both settings files lie in the temporary directory, in folders of their own, so the run does
    // not touch the settings of the user or the system.
    PluginManager::setSettings(new QSettings(m_dir.filePath("config/user.ini"),
                                             QSettings::IniFormat));
    PluginManager::setGlobalSettings(new QSettings(m_dir.filePath("system/global.ini"),
                                                   QSettings::IniFormat));

    m_deviceFactory.reset(new Internal::DesktopDeviceFactory);
    // Added before the device manager loads, so that the factory can be found when devices are
    // restored.
    PluginManager::addObject(m_deviceFactory.get());
    m_deviceManager.reset(new DeviceManager(true));
    // Gives the kits the device with the id "Desktop Device", which several tests expect by name.
    m_deviceManager->addDevice(IDevice::ConstPtr(new DesktopDevice));
    m_deviceManager->load();

    m_toolChainManager.reset(new ToolChainManager);
    m_toolChainManager->restoreToolChains();
}

// The temporary directory is shared by all tests, so kit files left by the previous one have to
// go. The kits are not loaded here, because many tests must first write files or register tool
// chains.
void tst_Kits::init()
{
    QFile::remove(KitManager::userKitsFile().toString());
    QFile::remove(KitManager::installationKitsFile().toString());
    m_events.clear();
    startKitManager();
}

// The kit manager goes first, so that taking away the tool chains no longer reaches any registered
// kit.
void tst_Kits::cleanup()
{
    m_kitManager.reset();
    for (ToolChain *tc : ToolChainManager::toolChains())
        ToolChainManager::deregisterToolChain(tc);
}

void tst_Kits::writeFile(const Utils::FileName &path, const QVariantMap &data)
{
    Utils::PersistentSettingsWriter writer(path, "OrbelinProfiles");
    QVERIFY(writer.save(data, nullptr));
}

// The plugin's order: the manager, then the five informations.
void tst_Kits::startKitManager()
{
    // Kits are loaded once per process, as the end of registrationRules() shows. Without this
    // reset only the first test would get any kits.
    Internal::resetKitLoadingForTesting();
    m_kitManager.reset(new KitManager);
    KitManager::registerKitInformation(new DeviceTypeKitInformation);
    KitManager::registerKitInformation(new DeviceKitInformation);
    KitManager::registerKitInformation(new ToolChainKitInformation);
    KitManager::registerKitInformation(new SysRootKitInformation);
    KitManager::registerKitInformation(new EnvironmentKitInformation);

    KitManager *km = m_kitManager.get();
    // Makes a slot that notes just the name of its signal. The connections are made after those
    // that the manager sets up for itself, which is why a relayed kitsChanged can be noted before
    // the signal that caused it.
    const auto record = [this](const QString &name) {
        return [this, name] { m_events << name; };
    };
    connect(km, &KitManager::kitAdded, this, record("kitAdded"));
    connect(km, &KitManager::kitRemoved, this, record("kitRemoved"));
    connect(km, &KitManager::kitUpdated, this, record("kitUpdated"));
    connect(km, &KitManager::unmanagedKitUpdated, this, record("unmanagedKitUpdated"));
    connect(km, &KitManager::defaultkitChanged, this, record("defaultkitChanged"));
    connect(km, &KitManager::kitsChanged, this, record("kitsChanged"));
    connect(km, &KitManager::kitsLoaded, this, record("kitsLoaded"));
}

// Drops the signals of the loading itself, so a test sees only what its own steps cause.
void tst_Kits::loadKits()
{
    KitManager::restoreKits();
    m_events.clear();
}

void tst_Kits::restoreKits_data()
{
    QTest::addColumn<QVariantMap>("userFile");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QStringList>("expectedKits");

    const QString file = KitManager::userKitsFile().toUserOutput();

    // With nothing to restore, the manager creates the kit "Desktop".
    QTest::newRow("no-files") << QVariantMap() << QStringList() << QStringList("Desktop");
    // An unsupported version rejects the whole file, even the entry that could be read, and the
    // outcome is the same as without a file.
    QTest::newRow("version-0")
            << kitsFile({kitMap("k0", "Zero")}, 0)
            << QStringList("Warning: Kit file version 0 not supported, cannot restore kits!")
            << QStringList("Desktop");
    // Reading stops at the first gap: entry 2 is absent, so entries 3 and 4 are not reached
    // although the count is 5. No warning is given.
    QTest::newRow("count-5-without-entry-2")
            << kitsFile({kitMap("k0", "Zero"), kitMap("k1", "One"), QVariantMap(),
                         kitMap("k3", "Three"), kitMap("k4", "Four")})
            << QStringList() << QStringList({"Zero", "One"});
    // An entry that is present but cannot be restored is skipped with a warning, and reading goes
    // on behind it, unlike at a gap.
    QTest::newRow("entry-without-id")
            << kitsFile({kitMap("k0", "Zero"), kitMap(QString(), "Nameless"), kitMap("k2", "Two")})
            << QStringList(QString("Warning: Unable to restore kits stored in %1 at position 1.")
                           .arg(file))
            << QStringList({"Zero", "Two"});
}

void tst_Kits::restoreKits()
{
    QFETCH(QVariantMap, userFile);
    QFETCH(QStringList, warnings);
    QFETCH(QStringList, expectedKits);

    if (!userFile.isEmpty())
        writeFile(KitManager::userKitsFile(), userFile);
    // Has to be set up before the kits are restored. Qt Test also fails the test when an announced
    // message does not come, so this proves the warnings as well as silencing them.
    for (const QString &warning : qAsConst(warnings))
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));

    KitManager::restoreKits();

    QCOMPARE(names(KitManager::kits()), expectedKits);
    // Without tool chains only the created Desktop kit is made the default.
    QCOMPARE(KitManager::defaultKit() != nullptr, expectedKits == QStringList("Desktop"));
    // A default may or may not be announced before this point, depending on the data row, so only
    // the part from kitsLoaded on is compared.
    QCOMPARE(m_events.mid(m_events.indexOf("kitsLoaded")), QStringList({"kitsLoaded", "kitsChanged"}));
    // Loading is announced as a whole and not kit by kit.
    QVERIFY(!m_events.contains("kitAdded"));
    QVERIFY(!m_events.contains("kitUpdated"));
    if (expectedKits == QStringList("Desktop")) {
        QCOMPARE(KitManager::defaultKit()->iconPath().toString(), QString(":///DESKTOP///"));
        // The created kit counts as one of the user's own, which can be edited and removed.
        QVERIFY(!KitManager::defaultKit()->isAutoDetected());
        QVERIFY(!KitManager::defaultKit()->isSdkProvided());
    }
}

void tst_Kits::stickyMergeAndDefault()
{
    // The user's copy of the installation kit, a kit without an id and a plain
    // kit whose sysroot is a file, so that it is not valid.
    QVariantMap userCopy = kitMap("sdk", "Renamed", {{"PE.Profile.ToolChain", "user-tc"},
                                                      {"PE.Profile.SysRoot", ""}});
    // Marks the entry as the user's copy of an installation kit, to be merged with the kit of the
    // same id instead of being added beside it.
    userCopy.insert("PE.Profile.SDK", true);
    const QString file = m_dir.filePath("not-a-directory");
    // An empty regular file: the path exists, but it is no directory and so cannot serve as a
    // sysroot.
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    writeFile(KitManager::userKitsFile(),
              kitsFile({kitMap("plain", "Plain", {{"PE.Profile.SysRoot", file}}),
                        kitMap(QString(), "Nameless"), userCopy}, 1, "gone"));

    // Registered before the kits are restored, because the installation file refers to this tool
    // chain by its id.
    auto tc = new TestToolChain("sdk-tc", Abi::hostAbi());
    QVERIFY(ToolChainManager::registerToolChain(tc));
    writeFile(KitManager::installationKitsFile(),
              kitsFile({kitMap("sdk", "Installed",
                               {{"PE.Profile.ToolChain", QString::fromLatin1(tc->id())}})}));

    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QString("Warning: Unable to restore kits stored in %1 at position 1.")
                                    .arg(KitManager::userKitsFile().toUserOutput())));
    KitManager::restoreKits();

    // Installation kits come before plain user kits, although the user's file lists "Plain" first.
    // The merged kit keeps the name that the user gave it.
    QCOMPARE(names(KitManager::kits()), QStringList({"Renamed", "Plain"}));
    Kit *merged = KitManager::kits().at(0);
    QCOMPARE(merged->id(), Core::Id("sdk"));
    // The installation's tool chain replaces the user's "user-tc", and a value dictated this way
    // becomes sticky.
    QCOMPARE(ToolChainKitInformation::toolChain(merged), tc);
    QVERIFY(merged->isSticky(ToolChainKitInformation::id()));
    QVERIFY(!KitManager::kits().at(1)->isValid());
    // The named default is gone and the plain kit is not valid: the installation kit wins.
    QCOMPARE(KitManager::defaultKit(), merged);
    // The default is settled before the kits are announced as loaded, so a receiver of kitsLoaded
    // can already ask for it.
    QCOMPARE(m_events, QStringList({"defaultkitChanged", "kitsLoaded", "kitsChanged"}));
}

void tst_Kits::unchangedSaveKeepsFile()
{
    loadKits();
    const Utils::FileName path = KitManager::userKitsFile();
    // The first save writes the file, since init() removed any earlier one; its content is checked
    // before the second save.
    m_kitManager->saveKits();

    Utils::PersistentSettingsReader reader;
    QVERIFY(reader.load(path));
    const QVariantMap data = reader.restoreValues();
    QCOMPARE(data.value("Version").toInt(), 1);
    QCOMPARE(data.value("Profile.Count").toInt(), 1);
    QCOMPARE(data.value("Profile.Default").toString(),
             KitManager::defaultKit()->id().toString());
    QCOMPARE(data.value("Profile.0").toMap().value("PE.Profile.Name").toString(),
             QString("Desktop"));

    QFile file(path.toString());
    // The file must be open for its time to be set, and this mode does not truncate it.
    QVERIFY(file.open(QIODevice::ReadWrite));
    // One day back, 86400 seconds, so a rewrite would show clearly. Whole seconds keep the
    // comparison exact on file systems that store no finer times.
    const QDateTime old = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - 86400);
    QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    file.close();

    // Nothing has changed since the first save, so the file must not be written; otherwise its
    // time would jump to the present.
    m_kitManager->saveKits();
    QCOMPARE(QFileInfo(path.toString()).lastModified(), old);
}

void tst_Kits::blockedChangesNotifyOnce()
{
    loadKits();
    Kit *k = KitManager::defaultKit();
    // Blocks nest: after two calls the first unblock leaves the kit blocked, and only the second
    // one lets the pending notification out.
    k->blockNotification();
    k->blockNotification();
    k->setValue("Test.A", 1);
    k->setValue("Test.B", 2);
    k->unblockNotification();
    QVERIFY(m_events.isEmpty());
    k->setValue("Test.C", 3);
    // Sets the value that is already there and so adds nothing. All three real changes end in a
    // single announcement.
    k->setValue("Test.C", 3);
    k->unblockNotification();
    // The manager's own kitsChanged connection comes before every other receiver.
    QCOMPARE(m_events, QStringList({"kitsChanged", "kitUpdated"}));
}

void tst_Kits::lateRegisterKit()
{
    loadKits();
    // Desktop was created while there was no tool chain. Its being invalid is what lets the new
    // kit become the default below.
    QVERIFY(!KitManager::defaultKit()->isValid());

    QVERIFY(ToolChainManager::registerToolChain(new TestToolChain("host", Abi::hostAbi())));
    // A stored kit without values: completing it changes values before it is registered.
    auto k = new Kit(kitMap("late", "Late"));
    QVERIFY(KitManager::registerKit(k));

    // Completing the kit changes several values but is announced once, and as unmanaged because
    // the kit is not registered yet. Then it becomes the default, being the only valid kit, and
    // last comes the addition itself.
    QCOMPARE(m_events, QStringList({"unmanagedKitUpdated", "defaultkitChanged",
                                    "kitsChanged", "kitAdded"}));
    QCOMPARE(KitManager::defaultKit(), k);
}

void tst_Kits::defaultToolChain_data()
{
    QTest::addColumn<QList<Abi>>("abis");
    QTest::addColumn<int>("expected");

    const Abi host = Abi::hostAbi();
    // The first tool chain with the host ABI wins: neither the foreign one at 0 nor the second
    // match at 2 is taken.
    QTest::newRow("host-abi-second") << QList<Abi>({foreignAbi, host, host}) << 1;
    // Without a match the first tool chain is used, even though its ABI is foreign.
    QTest::newRow("no-host-abi") << QList<Abi>({foreignAbi, foreignAbi}) << 0;
    // The expected index -1 stands for no tool chain.
    QTest::newRow("no-tool-chains") << QList<Abi>() << -1;
}

void tst_Kits::defaultToolChain()
{
    QFETCH(QList<Abi>, abis);
    QFETCH(int, expected);

    // Ties the test to one platform: the data rows need a host ABI that differs from foreignAbi.
    QCOMPARE(Abi::hostAbi().toString(), QString("x86-linux-generic-elf-64bit"));

    loadKits();
    QList<ToolChain *> chains;
    for (int i = 0; i < abis.count(); ++i) {
        chains << new TestToolChain("tc" + QByteArray::number(i), abis.at(i));
        QVERIFY(ToolChainManager::registerToolChain(chains.last()));
    }

    // A new kit takes its default values when it is constructed, so the tool chains had to be
    // registered before this line.
    Kit k;
    QCOMPARE(ToolChainKitInformation::toolChain(&k), expected < 0 ? nullptr : chains.at(expected));
    if (expected >= 0)
        return;

    const QList<Task> issues = k.validate();
    QCOMPARE(issues.count(), 1);
    QCOMPARE(issues.at(0).type, Task::Error);
    QCOMPARE(issues.at(0).description, QString("No compiler set in kit."));
    QTest::ignoreMessage(QtWarningMsg, "No tool chain set from kit \"Unnamed\".");
    // With no tool chain to fall back on, the fix can only warn; the message names the kit by its
    // default name.
    k.fix();
}

void tst_Kits::deviceTypeChangeResetsDevice_data()
{
    QTest::addColumn<bool>("otherDeviceExists");

    QTest::newRow("compatible-device") << true;
    QTest::newRow("no-compatible-device") << false;
}

void tst_Kits::deviceTypeChangeResetsDevice()
{
    QFETCH(bool, otherDeviceExists);

    if (otherDeviceExists) {
        // Copies of the desktop device carry its id; give this one its own.
        QVariantMap map = OtherDevice().toMap();
        map.insert("OsType", "Other");
        map.insert("InternalId", "Other Device");
        map.insert("Origin", IDevice::AutoDetected);
        // The object starts as a copy of a desktop device's data and takes the type and id from
        // the map afterwards, before the device manager gets to see it.
        auto other = new OtherDevice;
        other->fromMap(map);
        m_deviceManager->addDevice(IDevice::ConstPtr(other));
    }

    loadKits();
    Kit *k = KitManager::defaultKit();
    QCOMPARE(DeviceKitInformation::deviceId(k), Core::Id("Desktop Device"));

    // Changes only the type. The device is a separate value of the kit, and it has to follow
    // because the desktop device no longer suits the type.
    DeviceTypeKitInformation::setDeviceTypeId(k, "Other");

    if (otherDeviceExists) {
        QCOMPARE(DeviceKitInformation::deviceId(k), Core::Id("Other Device"));
        // The device manager outlives this test, so the device has to go, or the second data row
        // would find a compatible one.
        m_deviceManager->removeDevice("Other Device");
        return;
    }
    QVERIFY(!DeviceKitInformation::deviceId(k).isValid());
    const QList<Task> issues = k->validate();
    // Searches the list instead of comparing it whole, since no tool chain is registered and the
    // kit also lacks a compiler.
    QVERIFY(std::any_of(issues.cbegin(), issues.cend(), [](const Task &t) {
        return t.type == Task::Warning && t.description == "No device set.";
    }));
}

void tst_Kits::fileSystemFriendlyName_data()
{
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("customName");
    QTest::addColumn<QString>("otherKit");
    QTest::addColumn<QString>("expected");

    // The conversion keeps word characters only, so no name can be "." or "..".
    QTest::newRow("space-and-hyphen") << "My Kit-2" << "" << "" << "My_Kit_2";
    // Nothing is left after the conversion, and an empty name is replaced by "unknown".
    QTest::newRow("dot-dot") << ".." << "" << "" << "unknown";
    QTest::newRow("custom-wins") << "My Kit" << "build x" << "" << "build_x";
    QTest::newRow("custom-leading-dot") << "My Kit" << ".x" << "" << "x";
    // Separators and dots at the start are dropped rather than replaced, so the result is a single
    // folder name.
    QTest::newRow("custom-leaves-folder") << "My Kit" << "../../x" << "" << "x";
    // The suffix is made of the first seven characters of the id, here "{abcdef". The brace
    // becomes an underscore and merges with the one before it, which gives "My_Kit_abcdef".
    QTest::newRow("clash-with-other-kit") << "My Kit" << "" << "My_Kit" << "My_Kit_abcdef";
    QTest::newRow("custom-clash") << "A" << "B" << "B" << "B_abcdef";
}

void tst_Kits::fileSystemFriendlyName()
{
    QFETCH(QString, displayName);
    QFETCH(QString, customName);
    QFETCH(QString, otherKit);
    QFETCH(QString, expected);

    loadKits();
    // Uses the registered default kit as the other kit. "Desktop" clashes with none of the names
    // in the table.
    KitManager::defaultKit()->setUnexpandedDisplayName(otherKit.isEmpty() ? "Desktop" : otherKit);

    Kit k(Core::Id("{abcdef12-0000-0000-0000-000000000000}"));
    k.setUnexpandedDisplayName(displayName);
    k.setCustomFileSystemFriendlyName(customName);

    QCOMPARE(k.fileSystemFriendlyName(), expected);
    // The custom name is kept and stored as it was entered; it is converted only when the
    // file-system name is asked for.
    QCOMPARE(k.customFileSystemFriendlyName(), customName);
    QCOMPARE(k.toMap().value("PE.Profile.FileSystemFriendlyName").toString(), customName);
}

void tst_Kits::toHtmlEscapes()
{
    loadKits();
    Kit k;
    k.setUnexpandedDisplayName("<i>a & b</i>");
    // The directory does not exist, so validation puts the path into an issue text. That text
    // reaches the page by another way than the kit name and has to be escaped as well.
    SysRootKitInformation::setSysRoot(&k, Utils::FileName::fromString(m_dir.filePath("<none>")));

    const QString html = k.toHtml();
    QVERIFY2(html.contains("<h3>&lt;i&gt;a &amp; b&lt;/i&gt;</h3>"), qPrintable(html));
    QVERIFY2(html.contains("is not a directory.") && html.contains("&lt;none&gt;"),
             qPrintable(html));
    QVERIFY(!html.contains("<none>"));
}

// A kit the installation provides, with the values a valid desktop kit needs.
static QVariantMap validKitData(const QByteArray &toolChainId)
{
    QVariantMap data;
    data.insert("PE.Profile.DeviceType", "Desktop");
    data.insert("PE.Profile.Device", "Desktop Device");
    data.insert("PE.Profile.ToolChain", QString::fromUtf8(toolChainId));
    return data;
}

void tst_Kits::restoreFromMap()
{
    auto tc = new TestToolChain("host", Abi::hostAbi());
    QVERIFY(ToolChainManager::registerToolChain(tc));
    loadKits();

    QVariantMap data = validKitData(tc->id());
    // Keys that are empty name no value and are dropped on reading; the lists of sticky and
    // mutable ids below contain empty entries for the same reason.
    data.insert("", "dropped");
    // No registered information knows this key. It must survive reading and writing all the same,
    // or saving the kits would lose data of others.
    data.insert("Other.Subsystem.Value", 42);
    QVariantMap map = kitMap("k0", QString(), data);
    // A stored kit without a name falls back to "Unnamed".
    map.remove("PE.Profile.Name");
    map.insert("PE.Profile.AutoDetected", true);
    map.insert("PE.Profile.AutoDetectionSource", "scan");
    map.insert("PE.Profile.StickyInfo", QStringList({"", "PE.Profile.SysRoot"}));
    map.insert("PE.Profile.MutableInfo", QStringList({"PE.Profile.Device", ""}));

    Kit k(map);
    QCOMPARE(k.id(), Core::Id("k0"));
    QCOMPARE(k.unexpandedDisplayName(), QString("Unnamed"));
    // Older files have no SDK flag: the auto-detected flag stands in.
    QVERIFY(k.isAutoDetected());
    QVERIFY(k.isSdkProvided());
    QCOMPARE(k.autoDetectionSource(), QString("scan"));
    QVERIFY(k.isSticky("PE.Profile.SysRoot"));
    QVERIFY(!k.isSticky(Core::Id()));
    QVERIFY(k.isMutable("PE.Profile.Device"));
    QVERIFY(!k.hasValue(Core::Id()));
    QVERIFY(k.isValid());

    const QVariantMap stored = k.toMap();
    // From here on the way back is checked: the SDK flag that the map lacked is now written out,
    // and an empty custom name is left out.
    QCOMPARE(stored.value("PE.Profile.Id").toString(), QString("k0"));
    QCOMPARE(stored.value("PE.Profile.SDK").toBool(), true);
    QVERIFY(!stored.contains("PE.Profile.FileSystemFriendlyName"));
    QCOMPARE(stored.value("PE.Profile.StickyInfo").toStringList(),
             QStringList("PE.Profile.SysRoot"));
    QCOMPARE(stored.value("PE.Profile.MutableInfo").toStringList(),
             QStringList("PE.Profile.Device"));
    // Exactly the values read, less the empty key. A kit made from a map is not filled up with
    // default values, in contrast to one made by the plain constructor.
    QVariantMap expectedData = data;
    expectedData.remove("");
    QCOMPARE(stored.value("PE.Profile.Data").toMap(), expectedData);

    // The same kit without an id is never valid.
    map.remove("PE.Profile.Id");
    // The auto-detected flag is still set in the map; an SDK flag that is present takes precedence
    // over it, even when false.
    map.insert("PE.Profile.SDK", false);
    Kit nameless(map);
    QVERIFY(!nameless.id().isValid());
    QVERIFY(!nameless.isSdkProvided());
    QVERIFY(!nameless.isValid());
}

void tst_Kits::cloneAndCopy()
{
    loadKits();
    QVariantMap sourceData = validKitData(QByteArray());
    sourceData.insert("Test.Value", 7);
    // The variable in the name makes it visible whether a clone copies the text or its expansion.
    QVariantMap map = kitMap("source", "Src %{Kit:Id}", sourceData);
    map.insert("PE.Profile.AutoDetected", true);
    map.insert("PE.Profile.SDK", true);
    map.insert("PE.Profile.AutoDetectionSource", "scan");
    map.insert("PE.Profile.StickyInfo", QStringList("Test.Value"));
    map.insert("PE.Profile.MutableInfo", QStringList("Test.Other"));
    map.insert("PE.Profile.FileSystemFriendlyName", "custom");
    Kit source(map);

    std::unique_ptr<Kit> clone(source.clone());
    QVERIFY(clone->id().isValid());
    QVERIFY(clone->id() != source.id());
    QCOMPARE(clone->unexpandedDisplayName(), QString("Clone of Src %{Kit:Id}"));
    // The clone took over the unexpanded text, so the variable now yields the clone's own id.
    QCOMPARE(clone->displayName(), "Clone of Src " + clone->id().toString());
    QCOMPARE(clone->value("Test.Value").toInt(), 7);
    QVERIFY(clone->isSticky("Test.Value"));
    QVERIFY(clone->isMutable("Test.Other"));
    // What describes the origin of the kit does not pass to the clone, while values and their
    // sticky and mutable marks do. The custom file-system name is left out too.
    QVERIFY(!clone->isAutoDetected());
    QVERIFY(!clone->isSdkProvided());
    QVERIFY(clone->autoDetectionSource().isEmpty());
    QVERIFY(clone->customFileSystemFriendlyName().isEmpty());
    // With true the clone keeps the name without "Clone of", as a working copy needs it.
    std::unique_ptr<Kit> named(source.clone(true));
    QCOMPARE(named->unexpandedDisplayName(), source.unexpandedDisplayName());

    // Copying into a registered kit announces the change once, after the work.
    Kit *target = KitManager::defaultKit();
    const Core::Id targetId = target->id();
    QVERIFY(!target->isEqual(&source));
    m_events.clear();
    target->copyFrom(&source);
    QCOMPARE(m_events, QStringList({"kitsChanged", "kitUpdated"}));
    QCOMPARE(target->id(), targetId);
    // Copying leaves the id and the SDK flag of the target alone but takes over the auto-detected
    // flag and its source.
    QVERIFY(!target->isSdkProvided());
    QVERIFY(target->isAutoDetected());
    QCOMPARE(target->autoDetectionSource(), QString("scan"));
    QVERIFY(target->isSticky("Test.Value"));
    // Equality therefore disregards the id and the SDK flag: both still differ between these two
    // kits.
    QVERIFY(target->isEqual(&source));
    target->setMutable("Test.Other", false);
    // The mutable marks do count: taking one away is enough to make the kits differ.
    QVERIFY(!target->isEqual(&source));
}

void tst_Kits::setterNotifications()
{
    // Registered before loading, so that the Desktop kit is created with a compiler and starts out
    // valid.
    auto tc = new TestToolChain("host", Abi::hostAbi());
    QVERIFY(ToolChainManager::registerToolChain(tc));
    loadKits();
    Kit *k = KitManager::defaultKit();
    QVERIFY(k->isValid());
    const QStringList once({"kitsChanged", "kitUpdated"});

    // Setters that receive the value already held do nothing, so these three calls announce
    // nothing.
    k->setUnexpandedDisplayName(k->unexpandedDisplayName());
    k->setValue(ToolChainKitInformation::id(), k->value(ToolChainKitInformation::id()));
    k->setIconPath(k->iconPath());
    QVERIFY(m_events.isEmpty());

    // A silent change keeps the cached validation; an announced one drops it.
    k->setValueSilently(ToolChainKitInformation::id(), QString());
    QVERIFY(m_events.isEmpty());
    QVERIFY(k->isValid());
    k->setValue(ToolChainKitInformation::id(), QString::fromUtf8(tc->id()));
    QCOMPARE(m_events, once);
    m_events.clear();
    QVERIFY(k->isValid());
    // The same empty value as in the silent change, but this time announced, so the kit is
    // validated anew and found invalid.
    k->setValue(ToolChainKitInformation::id(), QString());
    QVERIFY(!k->isValid());
    m_events.clear();

    k->setSticky("PE.Profile.SysRoot", true);
    k->setSticky("PE.Profile.SysRoot", true);
    // setSticky() announces every call, even the second one that changes nothing, in contrast to
    // the setters above.
    QCOMPARE(m_events, once + once);
    m_events.clear();

    // One announcement per kit information holding a value, sticky or not.
    QVERIFY(!k->isSticky(DeviceKitInformation::id()));
    k->makeSticky();
    // Equal to the number of informations because the Desktop kit holds a value for each of them.
    QCOMPARE(m_events.count("kitUpdated"), KitManager::kitInformation().count());
    QVERIFY(k->isSticky(DeviceKitInformation::id()));
    // An id without a value in the kit is not made sticky.
    QVERIFY(!k->isSticky("Test.NotHeld"));
}

void tst_Kits::validationAndSummary()
{
    auto tc = new TestToolChain("host", Abi::hostAbi());
    QVERIFY(ToolChainManager::registerToolChain(tc));
    loadKits();

    // A plain new kit is already complete: its defaults come from the desktop device and the tool
    // chain registered above.
    Kit k;
    k.setUnexpandedDisplayName("Mine");
    QVERIFY(k.isValid());
    QVERIFY(!k.hasWarning());
    QVERIFY2(!k.toHtml().contains("<p>"), qPrintable(k.toHtml()));

    // No device only warns; the device comes first in the registry, the error sorts first.
    DeviceTypeKitInformation::setDeviceTypeId(&k, "Test.NoDevices");
    // No device has the new type, so changing the type cleared the device as well.
    QVERIFY(DeviceKitInformation::deviceId(&k).toString().isEmpty());
    QVERIFY(k.isValid());
    QVERIFY(k.hasWarning());
    QVERIFY2(k.toHtml().contains("<p><b>Warning: </b>No device set.<br></p>"), qPrintable(k.toHtml()));
    ToolChainKitInformation::setToolChain(&k, nullptr);
    const QList<Task> issues = k.validate();
    // One issue each from the missing device and the missing compiler.
    QCOMPARE(issues.count(), 2);
    QCOMPARE(issues.at(0).type, Task::Error);
    QCOMPARE(issues.at(0).description, QString("No compiler set in kit."));
    QCOMPARE(issues.at(1).type, Task::Warning);
    // An error makes the kit invalid, whereas the warning alone left it valid a few lines above.
    QVERIFY(!k.isValid());
}

void tst_Kits::setupRunsLowestPriorityFirst()
{
    QStringList log;
    // Registered with the high priority first, so the order seen in setup() must come from sorting
    // and not from the order of registration.
    KitManager::registerKitInformation(new RecordingInformation(40000, &log));
    KitManager::registerKitInformation(new RecordingInformation(100, &log));
    loadKits();
    Kit *k = KitManager::defaultKit();
    // Loading has already set up and completed the Desktop kit; those calls must not mix with the
    // ones below.
    log.clear();
    m_events.clear();

    k->setup();
    QCOMPARE(log, QStringList({"setup 100", "setup 40000"}));
    log.clear();
    k->fix();
    // fix() runs from the highest priority to the lowest, the reverse of setup().
    QCOMPARE(log, QStringList({"fix 40000", "fix 100"}));
    // The kit was complete before, so neither run changes a value.
    QVERIFY(m_events.isEmpty());
}

// Names made from their own file-system names refer to each other through the
// clash check; the work stays in proportion to the number of kits.
void tst_Kits::selfReferringNamesStayBounded()
{
    int lookups = 0;
    QStringList log;
    KitManager::registerKitInformation(new RecordingInformation(100, &log, &lookups));
    loadKits();
    const int count = 12;
    for (int i = 0; i < count; ++i) {
        auto k = new Kit;
        // Every expansion of the name counts once through the first variable, then asks for the
        // kit's own file-system name, which in turn needs the names of the other kits for the
        // clash check.
        k->setUnexpandedDisplayName("%{Test:Count}%{Kit:FileSystemName}");
        QVERIFY(KitManager::registerKit(k));
    }
    // Registering the kits may already have expanded names; only the one call below is measured.
    lookups = 0;
    const QString name = KitManager::kits().last()->fileSystemFriendlyName();
    QVERIFY(name.contains("Infinite_recursion_error"));
    // With 12 kits the limit is 1200 look-ups. If each name expanded all the others again at every
    // level, the number would grow far faster than the number of kits.
    QVERIFY2(lookups < 100 * count, qPrintable(QString::number(lookups)));

    // A registered kit does not clash with itself; of two clashes one suffix is added.
    Kit *desktop = KitManager::defaultKit();
    QCOMPARE(desktop->fileSystemFriendlyName(), QString("Desktop"));
    auto second = new Kit;
    second->setUnexpandedDisplayName("Desktop");
    QVERIFY(KitManager::registerKit(second));
    // Repeats the rule for a clash, the name plus the first seven characters of the id, because
    // this id is generated and the result cannot be written down as a constant.
    const QString suffixed = Utils::FileUtils::fileSystemFriendlyName(
                "Desktop_" + desktop->id().toString().left(7));
    auto third = new Kit;
    third->setUnexpandedDisplayName(suffixed);
    QVERIFY(KitManager::registerKit(third));
    QCOMPARE(desktop->fileSystemFriendlyName(), suffixed);
}

void tst_Kits::installationAndUserKits_data()
{
    QTest::addColumn<QString>("storedDefault");
    QTest::addColumn<QString>("expectedDefault");

    QTest::newRow("named-default") << "u2" << "U2";
    // Without one the first valid plain user kit comes before the installation kits.
    QTest::newRow("no-default") << "" << "U1";
}

void tst_Kits::installationAndUserKits()
{
    QFETCH(QString, storedDefault);
    QFETCH(QString, expectedDefault);

    auto host = new TestToolChain("host", Abi::hostAbi());
    auto foreign = new TestToolChain("foreign", foreignAbi);
    QVERIFY(ToolChainManager::registerToolChain(foreign));
    QVERIFY(ToolChainManager::registerToolChain(host));
    const QVariantMap valid = validKitData(host->id());

    // The first names its tool chain by ABI; the second dictates no sysroot.
    writeFile(KitManager::installationKitsFile(),
              kitsFile({kitMap("sdk1", "Sdk1", {{"PE.Profile.DeviceType", "Desktop"},
                                                {"PE.Profile.ToolChain", foreignAbi.toString()}}),
                        kitMap("sdk2", "Sdk2", {{"PE.Profile.DeviceType", "Desktop"},
                                                {"PE.Profile.ToolChain",
                                                 QString::fromUtf8(host->id())}})}));
    // The copy holds only a sysroot, a value on which the installation kit says nothing.
    QVariantMap userCopy = kitMap("sdk2", "Sdk2 (mine)", {{"PE.Profile.SysRoot", "/user/root"}});
    userCopy.insert("PE.Profile.SDK", true);
    // Marked as coming from the installation, but its id is not in the installation file, so it is
    // dropped when the files are merged.
    QVariantMap gone = kitMap("gone", "Gone", valid);
    gone.insert("PE.Profile.SDK", true);
    writeFile(KitManager::userKitsFile(),
              kitsFile({gone, kitMap("u1", "U1", valid), userCopy, kitMap("u2", "U2", valid)},
                       1, storedDefault));

    KitManager::restoreKits();

    // Installation kits come first in the order of their file, then the plain user kits in the
    // order of theirs.
    QCOMPARE(names(KitManager::kits()), QStringList({"Sdk1", "Sdk2 (mine)", "U1", "U2"}));
    Kit *sdk1 = KitManager::kits().at(0);
    QVERIFY(sdk1->isSdkProvided());
    QVERIFY(sdk1->isAutoDetected());
    // The file gives an ABI in place of an id, and it is resolved to the registered tool chain
    // with that ABI, not simply to one of the host.
    QCOMPARE(ToolChainKitInformation::toolChain(sdk1), foreign);
    Kit *merged = KitManager::kits().at(1);
    QVERIFY(merged->isSdkProvided());
    QCOMPARE(ToolChainKitInformation::toolChain(merged), host);
    QVERIFY(merged->isSticky(ToolChainKitInformation::id()));
    // The user's value stays where the installation dictates none, and it remains editable, while
    // the tool chain is sticky.
    QCOMPARE(SysRootKitInformation::sysRoot(merged).toString(), QString("/user/root"));
    QVERIFY(!merged->isSticky(SysRootKitInformation::id()));
    QVERIFY(!KitManager::kits().at(2)->isSdkProvided());
    QVERIFY(KitManager::defaultKit());
    // A stored default that still exists wins over the first valid kit: "u2" is chosen although U1
    // stands before it.
    QCOMPARE(KitManager::defaultKit()->displayName(), expectedDefault);
}

void tst_Kits::registrationRules()
{
    // Before loading nothing is registered.
    auto early = new Kit;
    QVERIFY(!KitManager::registerKit(early));
    // A refused kit still belongs to the caller, who has to dispose of it.
    KitManager::deleteKit(early);

    loadKits();
    Kit *desktop = KitManager::defaultKit();
    QVERIFY(!desktop->isValid());
    // Null is accepted as a success that does nothing.
    QVERIFY(KitManager::registerKit(nullptr));
    QVERIFY(m_events.isEmpty());

    QVERIFY(ToolChainManager::registerToolChain(new TestToolChain("host", Abi::hostAbi())));
    auto good = new Kit;
    good->setUnexpandedDisplayName("Good");
    QVERIFY(good->isValid());
    QVERIFY(KitManager::registerKit(good));
    // The current default, Desktop, is invalid because it was created without a tool chain, so the
    // first valid kit to be registered takes its place.
    QCOMPARE(KitManager::defaultKit(), good);
    // The same kit cannot be registered twice.
    QVERIFY(!KitManager::registerKit(good));
    auto bad = new Kit;
    bad->setUnexpandedDisplayName("Bad");
    // The missing directory makes the kit invalid. It can be registered nevertheless but must not
    // become the default.
    SysRootKitInformation::setSysRoot(bad, Utils::FileName::fromString(m_dir.filePath("none")));
    QVERIFY(KitManager::registerKit(bad));
    QCOMPARE(KitManager::defaultKit(), good);

    // A registered kit is not deleted behind the manager's back; a stranger is no default.
    KitManager::deleteKit(good);
    QCOMPARE(KitManager::kits().count(), 3);
    Kit stranger;
    KitManager::setDefaultKit(&stranger);
    QCOMPARE(KitManager::defaultKit(), good);

    // No other kit is valid: no default, announced before the removal.
    m_events.clear();
    KitManager::deregisterKit(good);
    QCOMPARE(KitManager::defaultKit(), nullptr);
    // A receiver of kitRemoved therefore no longer finds the removed kit as the default.
    QCOMPARE(m_events, QStringList({"defaultkitChanged", "kitsChanged", "kitRemoved"}));
    QCOMPARE(names(KitManager::kits()), QStringList({"Desktop", "Bad"}));

    // Sorted by UTF-16 code units.
    Kit a, b, upperB;
    a.setUnexpandedDisplayName("a");
    b.setUnexpandedDisplayName("b");
    upperB.setUnexpandedDisplayName("B");
    // "B" is 0x42, "a" is 0x61 and "b" is 0x62, so a capital letter comes before all small ones,
    // whatever the locale.
    QCOMPARE(names(KitManager::sortKits({&b, &upperB, &a})), QStringList({"B", "a", "b"}));

    // Registered late and tied in priority: ahead of its peer, and every kit completed.
    QStringList log;
    auto late = new RecordingInformation(29000, &log);
    KitManager::registerKitInformation(late);
    const QList<KitInformation *> infos = KitManager::kitInformation();
    // The peer with the same priority is the environment information, last in the list; the late
    // one must stand directly before it.
    QCOMPARE(infos.indexOf(late) + 1, infos.indexOf(KitManager::kitInformation().last()));
    QCOMPARE(infos.last()->id(), EnvironmentKitInformation::id());
    // Desktop was registered long before this information and still receives its default value.
    QCOMPARE(desktop->value(late->id()).toString(), QString("rec"));

    // A second manager in the same process does not load again.
    m_kitManager.reset();
    // Made directly and not through startKitManager(), which would reset the loading. The old
    // manager had to go first, so that there is just one at a time.
    m_kitManager.reset(new KitManager);
    KitManager::restoreKits();
    QVERIFY(!KitManager::isLoaded());
}

void tst_Kits::kitInformationContributions()
{
    auto tc = new ParserToolChain("host", Abi::hostAbi());
    QVERIFY(ToolChainManager::registerToolChain(tc));
    loadKits();

    // Not registered anywhere: the informations contribute to a kit even when the manager does not
    // hold it.
    Kit k;
    QVERIFY2(k.toHtml().contains("<tr><td><b>Device type:</b></td><td>Desktop</td></tr>"),
             qPrintable(k.toHtml()));
    // The kit holds an empty list of changes, so the row appears with an empty cell. The bare kit
    // at the end holds no value at all and has no row.
    QVERIFY(k.toHtml().contains("<tr><td><b>Environment:</b></td><td></td></tr>"));
    QCOMPARE(k.macroExpander()->expand(QString("%{Compiler:Name}")), QString("host"));
    QVERIFY(k.availableFeatures().contains("DeviceType.Desktop"));
    Internal::KitFeatureProvider provider;
    // The kit k is not registered, so this answer has to come from the kits that the manager
    // holds.
    QVERIFY(provider.availableFeatures("Some.Platform").contains("DeviceType.Desktop"));

    std::unique_ptr<IOutputParser> chain(k.createOutputParser());
    // The parser for the operating system heads the chain, and that of the tool chain hangs below
    // it.
    QVERIFY(qobject_cast<OsParser *>(chain.get()));
    QVERIFY(chain->childParser());

    EnvironmentKitInformation::setEnvironmentChanges(
                &k, Utils::EnvironmentItem::fromStringList({"VORTANE_KIT_TEST=on"}));
    // Starts without any variables, so the value can only come from the kit.
    Utils::Environment env;
    k.addToEnvironment(env);
    QCOMPARE(env.value("VORTANE_KIT_TEST"), QString("on"));

    // A wrong environment value is an error until fixed to an empty list.
    k.setValueSilently(EnvironmentKitInformation::id(), 5);
    QTest::ignoreMessage(QtWarningMsg, "Kit \"Unnamed\" has a wrong environment value set.");
    // The number 5 is no list of changes; the fix replaces it, and the kit can be used again.
    k.fix();
    QVERIFY(k.value(EnvironmentKitInformation::id()).canConvert(QVariant::List));

    // A stored kit without values: no environment row, no device, no compiler, no type.
    Kit bare(kitMap("bare", "Bare"));
    const QString html = bare.toHtml();
    QVERIFY2(!html.contains("Environment"), qPrintable(html));
    QVERIFY(html.contains("<tr><td><b>Device:</b></td><td>Unconfigured</td></tr>"));
    QVERIFY(html.contains("<tr><td><b>Device type:</b></td><td>Unknown device type</td></tr>"));
    // The variable stays defined without a compiler and yields a word instead of an empty text.
    QCOMPARE(bare.macroExpander()->expand(QString("%{Compiler:Name}")), QString("None"));
    QVERIFY(bare.availableFeatures().isEmpty());
}

void tst_Kits::kitInformationFollowsDevicesAndToolChains()
{
    auto host = new TestToolChain("host", Abi::hostAbi());
    auto foreign = new TestToolChain("foreign", foreignAbi);
    QVERIFY(ToolChainManager::registerToolChain(host));
    QVERIFY(ToolChainManager::registerToolChain(foreign));
    QVariantMap map = OtherDevice().toMap();
    map.insert("OsType", "Third");
    map.insert("InternalId", "Third Device");
    map.insert("Origin", IDevice::AutoDetected);
    auto third = new OtherDevice;
    third->fromMap(map);
    // Added before the kits are loaded, but Desktop keeps its own device because the type differs.
    m_deviceManager->addDevice(IDevice::ConstPtr(third));
    loadKits();

    auto k = new Kit;
    // Setting the type makes the kit pick the only device of that type, as the check below
    // confirms.
    DeviceTypeKitInformation::setDeviceTypeId(k, "Third");
    ToolChainKitInformation::setToolChain(k, foreign);
    QCOMPARE(DeviceKitInformation::deviceId(k), Core::Id("Third Device"));
    QVERIFY(KitManager::registerKit(k));

    // A stored device id that names no device is kept by the fix.
    KitInformation *deviceInfo = KitManager::kitInformation().at(1);
    // Guards the fixed position 1 used above, which follows from the priorities of the registered
    // informations.
    QCOMPARE(deviceInfo->id(), DeviceKitInformation::id());
    Kit loose;
    // Set silently, so that no reaction to a change can replace the id before fix() sees it.
    loose.setValueSilently(DeviceKitInformation::id(), "No.Such.Device");
    deviceInfo->fix(&loose);
    QCOMPARE(loose.value(DeviceKitInformation::id()).toString(), QString("No.Such.Device"));

    // Only the kits of the changed device or tool chain are announced.
    m_events.clear();
    // Adding a device whose id is already known counts as an update of it. Only k uses this
    // device, so Desktop must not be announced.
    m_deviceManager->addDevice(m_deviceManager->find("Third Device"));
    QCOMPARE(m_events.count("kitUpdated"), 1);
    m_events.clear();
    // Again only k is concerned, as Desktop took the tool chain with the host ABI.
    ToolChainManager::notifyAboutUpdate(foreign);
    QCOMPARE(m_events.count("kitUpdated"), 1);

    // A removed device leaves its kits without one.
    m_deviceManager->removeDevice("Third Device");
    // No other device has the type "Third", so the kit ends up with none, which is a warning and
    // not an error.
    QVERIFY(!DeviceKitInformation::deviceId(k).isValid());
    QVERIFY(k->hasWarning());
}

// Ids are read back as UTF-8, so they must be written so.
void tst_Kits::nonAsciiIdsSurviveSaving()
{
    loadKits();
    // Contains one character of two bytes and one of three in UTF-8, so a conversion through a
    // one-byte encoding would damage the id.
    const QString id = QString::fromUtf8("kit-\xc3\xa9\xe2\x82\xac");
    const QString key = QString::fromUtf8("Other.Valu\xc3\xa9");
    auto k = new Kit(kitMap(id, "Accented", {{key, 1}}));
    QCOMPARE(k->id().toString(), id);
    // The keys of values are ids too and have to pass through the same conversion.
    QVERIFY(k->hasValue(Core::Id::fromString(key)));
    const Kit again(k->toMap());
    QCOMPARE(again.id(), k->id());
    QVERIFY(again.hasValue(Core::Id::fromString(key)));

    QVERIFY(KitManager::registerKit(k));
    // The default is saved under a key of its own, so its id needs a separate check.
    KitManager::setDefaultKit(k);
    m_kitManager->saveKits();
    Utils::PersistentSettingsReader reader;
    QVERIFY(reader.load(KitManager::userKitsFile()));
    const QVariantMap saved = reader.restoreValues();
    QCOMPARE(Core::Id::fromSetting(saved.value("Profile.Default")), k->id());
    // Entry 0 is the Desktop kit from loading; the new kit was registered after it.
    const Kit restored(saved.value("Profile.1").toMap());
    QCOMPARE(restored.id(), k->id());
}

QTEST_MAIN(tst_Kits)

#include "tst_kits.moc"

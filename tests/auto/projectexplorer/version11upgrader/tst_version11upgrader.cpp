/*
 * Feeds hand-built version 11 settings maps to UserFileVersion11Upgrader and checks the kits and
 * targets that come out. The helpers at the top build the old maps, and kitOf() leads from an
 * upgraded target back to its registered kit. Kits and tool chains live in global managers, so
 * init() builds a fresh environment in a temporary directory and cleanup() takes it down again.
 * Tests that need old data files or existing kits must set them up after init() and before the
 * upgrade, which looks at both. The shared file test goes through the accessor's restoreSettings()
 * instead of calling the upgrader directly.
 */
#include <projectexplorer/formerids.h>
#include <projectexplorer/userfileaccessor.h>
#include <projectexplorer/version11upgrader.h>

#include <testlib/fakeproject.h>
#include <testlib/hostilefiles.h>
#include <testlib/settingsfile.h>
#include <testlib/kitenvironment.h>

#include <utils/persistentsettings.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;

namespace {

const char DESKTOP_TARGET[] = "FormerQmake.Target.Desktop";
// The tests that expect a tool chain match depend on this exact spelling, capital O included.
const char TC_KEY[] = "ProjectExplorer.BuildCOnfiguration.ToolChain";
const char TARGET0[] = "ProjectExplorer.Project.Target.0";
const char TARGET1[] = "ProjectExplorer.Project.Target.1";
// BC and DC are prefixes: the position is appended, so the second build configuration sits under
// "ProjectExplorer.Target.BuildConfiguration.1".
const char BC[] = "ProjectExplorer.Target.BuildConfiguration.";
const char DC[] = "ProjectExplorer.Target.DeployConfiguration.";

// A tool chain with a given compiler and ABI.
class CompilerToolChain : public TestLib::TestToolChain
{
public:
    CompilerToolChain(const QString &compiler, const Abi &abi)
        : TestLib::TestToolChain(compiler), m_compiler(compiler), m_abi(abi) {}
    Abi targetAbi() const override { return m_abi; }
    Utils::FileName compilerCommand() const override { return Utils::FileName::fromString(m_compiler); }
    // The copy constructor carries the compiler and the ABI over, so a clone answers both queries
    // like its source.
    ToolChain *clone() const override { return new CompilerToolChain(*this); }

private:
    QString m_compiler;
    Abi m_abi;
};

// Both keys are stored whatever the arguments are: an empty tool chain id or a Qt version of 0 is
// still a value. A test that wants no Qt version at all has to remove the key afterwards.
QVariantMap buildConfiguration(const QString &toolChain, int qtVersion)
{
    return {{TC_KEY, toolChain}, {FormerIds::QMAKE_BUILD_CONFIGURATION_QT_VERSION, qtVersion},
            {"ProjectExplorer.ProjectConfiguration.Id", "BuildId"}};
}

// An old desktop target with the given build configurations and one deploy configuration.
QVariantMap oldTarget(const QList<QVariantMap> &bcs, int deployCount = 1,
                      const QByteArray &device = QByteArray())
{
    // The last build configuration is the active one: two of them give index 1, and an empty list
    // gives -1. "Dropped.Key" stands for a key the upgrade does not carry over, which
    // matchesExistingKit() checks.
    QVariantMap target{{"ProjectExplorer.ProjectConfiguration.Id", DESKTOP_TARGET},
                       {"ProjectExplorer.ProjectConfiguration.DisplayName", "Old Desktop"},
                       {"ProjectExplorer.Target.ActiveBuildConfiguration", bcs.size() - 1},
                       {"ProjectExplorer.Target.ActiveDeployConfiguration", 0},
                       {"ProjectExplorer.Target.ActiveRunConfiguration", 0},
                       {"ProjectExplorer.Target.BuildConfigurationCount", bcs.size()},
                       {"ProjectExplorer.Target.DeployConfigurationCount", deployCount},
                       {"Dropped.Key", 1}};
    for (int i = 0; i < bcs.size(); ++i)
        target.insert(BC + QString::number(i), bcs.at(i));
    // With a count of 0 no deploy configuration is written, although the active index stays 0. The
    // device key is added only for a non-empty name, so by default the configurations name no
    // device.
    for (int i = 0; i < deployCount; ++i) {
        QVariantMap dc{{"ProjectExplorer.ProjectConfiguration.Id", "DeployId"}};
        if (!device.isEmpty())
            dc.insert(FormerIds::MOBILE_RUN_CONFIGURATION_DEVICE, device);
        target.insert(DC + QString::number(i), dc);
    }
    target.insert("ProjectExplorer.Target.RunConfigurationCount", 1);
    target.insert("ProjectExplorer.Target.RunConfiguration.0",
                  QVariantMap{{"ProjectExplorer.ProjectConfiguration.Id", "RunId"},
                              {FormerIds::QMAKE_RUN_CONFIGURATION_PRO_FILE, "app/app.pro"}});
    return target;
}

// An old target of the given type with one deploy configuration.
QVariantMap oldTargetOfType(const QString &type, const QVariantMap &bc,
                            const QByteArray &device = QByteArray())
{
    QVariantMap target = oldTarget({bc}, 1, device);
    // Inserting replaces the desktop id that oldTarget() has set; the display name stays "Old
    // Desktop".
    target.insert("ProjectExplorer.ProjectConfiguration.Id", type);
    return target;
}

// The first target is the active one. Tests that need another position overwrite the key in the
// returned map.
QVariantMap version11(const QList<QVariantMap> &targets)
{
    QVariantMap map{{"ProjectExplorer.Project.ActiveTarget", 0},
                    {"ProjectExplorer.Project.TargetCount", targets.size()},
                    {"ProjectExplorer.Project.EditorSettings", QVariantMap{{"a", 1}}},
                    {"Version", 11}};
    for (int i = 0; i < targets.size(); ++i)
        map.insert("ProjectExplorer.Project.Target." + QString::number(i), targets.at(i));
    return map;
}

// The lookup asks the running KitManager, so a result is useful only after the upgrade and before
// cleanup(). A target without a profile key hands an empty name to the lookup.
Kit *kitOf(const QVariantMap &target)
{
    return KitManager::find(Core::Id::fromName(
            target.value("ProjectExplorer.Target.Profile").toByteArray()));
}

// A missing debugger entry and an entry with an empty binary both give an empty string, so this
// cannot tell them apart.
QString debuggerOf(const Kit *kit)
{
    return kit->value("Debugger.Information").toMap().value("Binary").toString();
}

void writeSettings(const QString &path, const QVariantMap &map)
{
    // QVERIFY returns from the function it stands in, which therefore has to return void. After a
    // failed write the test is marked as failed, but the calling test function runs on.
    QVERIFY(TestLib::writeSettingsFile(path, map));
}

} // namespace

// Each test function starts from the objects that init() makes, and each data row gets its own
// set, because Qt Test calls init() and cleanup() around every row.
class tst_Version11Upgrader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void matchesExistingKit();
    void clonesKitPerQtVersion();
    void splitsOldToolChainIds_data();
    void splitsOldToolChainIds();
    void takesDebuggerOnlyFromTrustedPlaces_data();
    void takesDebuggerOnlyFromTrustedPlaces();
    void sharedFileRegistersNoKit();
    void dropsTargetWithoutDeployConfigurations();
    void clearsUnknownDevices();
    void readsOldDataFiles();
    void kitLookByOldTargetType_data();
    void kitLookByOldTargetType();
    void matchesKitByItsValues_data();
    void matchesKitByItsValues();
    void marksOnlyTheActiveCombination();
    void hostileSdkInformation_data();
    void hostileSdkInformation();

private:
    QVariantMap upgrade(const QVariantMap &map)
    {
        return m_upgrader->upgrade(map);
    }

    // Each object is built from the one before it or from the directory, so the order of
    // declaration matters: members are destroyed in reverse, which lets the users go before what
    // they point to, even if cleanup() has not run.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestLib::KitEnvironment> m_env;
    std::unique_ptr<TestLib::FakeProject> m_project;
    std::unique_ptr<UserFileAccessor> m_accessor;
    std::unique_ptr<UserFileVersion11Upgrader> m_upgrader;
};

void tst_Version11Upgrader::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_env.reset(new TestLib::KitEnvironment(m_dir->path()));
    // The kits loaded here are part of KitManager::kits() from the start. Tests therefore compare
    // with a count taken before the upgrade, or deregister these kits first.
    m_env->startKitManager();
    m_env->loadKits();
    // The tests write the old toolChains.xml and qtversion.xml into this directory.
    QDir(m_dir->path()).mkpath("config");
    // The project file lies in the "p" directory, and relative .pro paths are expected to resolve
    // against it: "app/app.pro" becomes "p/app/app.pro" below the temporary directory. The shared
    // settings file is "p/TARN.shared".
    m_project.reset(new TestLib::FakeProject("TARN", {}, m_dir->path() + "/p/TARN"));
    m_accessor.reset(new UserFileAccessor(m_project.get()));
    m_upgrader.reset(new UserFileVersion11Upgrader(m_accessor.get()));
}

void tst_Version11Upgrader::cleanup()
{
    // The managers are put back as they were for the next test.
    m_upgrader.reset();
    // This is the reverse of the order in init(): the accessor holds a plain pointer to the
    // project and the upgrader one to the accessor, so neither may outlive its target. The
    // environment goes before the directory whose path it was given.
    m_accessor.reset();
    m_project.reset();
    m_env.reset();
    m_dir.reset();
}

// Two build configurations that fit the same existing kit end up in one target, and no kit is
// added.
void tst_Version11Upgrader::matchesExistingKit()
{
    Kit *existing = TestLib::KitEnvironment::addKit("Existing");
    // This value makes the kit fit: the build configurations below ask for Qt version 3 too.
    existing->setValue(FormerIds::QT_VERSION_KIT_VALUE, 3);
    const int kitCount = KitManager::kits().size();

    const QVariantMap bc = buildConfiguration("tc", 3);
    const QVariantMap result = upgrade(version11({oldTarget({bc, bc})}));

    QCOMPARE(KitManager::kits().size(), kitCount);
    QCOMPARE(result.value("ProjectExplorer.Project.TargetCount").toInt(), 1);
    QCOMPARE(result.value("ProjectExplorer.Project.ActiveTarget").toInt(), 0);
    QCOMPARE(result.value("ProjectExplorer.Project.EditorSettings"), QVariant(QVariantMap{{"a", 1}}));
    const QVariantMap target = result.value(TARGET0).toMap();
    QCOMPARE(kitOf(target), existing);
    // The kit's id replaces the old target type as the id of the target.
    QCOMPARE(target.value("ProjectExplorer.ProjectConfiguration.Id").toByteArray(), existing->id().name());
    QCOMPARE(target.value("ProjectExplorer.Target.BuildConfigurationCount").toInt(), 2);
    // Update.BCPos keeps the position in the old target. The explicit QString is needed because
    // two character arrays cannot be added.
    QCOMPARE(target.value(BC + QString("0")).toMap().value("Update.BCPos").toInt(), 0);
    QCOMPARE(target.value(BC + QString("1")).toMap().value("Update.BCPos").toInt(), 1);
    // oldTarget() marks the last of the two configurations as active, so index 1 has to survive
    // the upgrade.
    QCOMPARE(target.value("ProjectExplorer.Target.ActiveBuildConfiguration").toInt(), 1);
    QCOMPARE(target.value("ProjectExplorer.Target.DeployConfigurationCount").toInt(), 1);
    QCOMPARE(target.value(DC + QString("0")).toMap().value("Update.DCPos").toInt(), 0);
    QCOMPARE(target.value("Update.IsActive").toBool(), true);
    QVERIFY(!target.contains("Dropped.Key"));
    // The run configuration id gets the absolute .pro path appended after a colon, so "RunId" with
    // "app/app.pro" turns into "RunId:" followed by the full path.
    QCOMPARE(target.value("ProjectExplorer.Target.RunConfiguration.0").toMap()
                     .value("ProjectExplorer.ProjectConfiguration.Id").toString(),
             "RunId:" + m_dir->path() + "/p/app/app.pro");
}

// One old target is split when its build configurations need different kits. Qt versions 3 and 4
// fit no kit here, so two kits are added and each gets a target of its own.
void tst_Version11Upgrader::clonesKitPerQtVersion()
{
    const int kitCount = KitManager::kits().size();
    const QVariantMap result = upgrade(version11({oldTarget({buildConfiguration("tc", 3),
                                                            buildConfiguration("tc", 4)})}));
    QCOMPARE(KitManager::kits().size(), kitCount + 2);
    QCOMPARE(result.value("ProjectExplorer.Project.TargetCount").toInt(), 2);
    Kit *first = kitOf(result.value(TARGET0).toMap());
    Kit *second = kitOf(result.value(TARGET1).toMap());
    QVERIFY(first && second && first != second);
    QCOMPARE(first->displayName(), QString("Old Desktop"));
    QCOMPARE(second->displayName(), QString("Old Desktop"));
    // The order of the two targets is left open, so the sum 3 + 4 = 7 is checked instead of a
    // version for each position.
    QCOMPARE(first->value(FormerIds::QT_VERSION_KIT_VALUE).toInt()
             + second->value(FormerIds::QT_VERSION_KIT_VALUE).toInt(), 7);
    // The active combination (the second configuration) names the active target.
    const int active = result.value("ProjectExplorer.Project.ActiveTarget").toInt();
    QCOMPARE(kitOf(result.value("ProjectExplorer.Project.Target." + QString::number(active)).toMap())
                     ->value(FormerIds::QT_VERSION_KIT_VALUE).toInt(), 4);
}

// An old id is built as prefix, compiler path, ABI text and debugger, joined by dots. The paths
// may hold dots too, as in "gcc.4.8" and "gdb.7", so the ABI text in the middle is what marks
// where the compiler ends and the debugger begins.
void tst_Version11Upgrader::splitsOldToolChainIds_data()
{
    QTest::addColumn<QString>("oldId");
    QTest::addColumn<bool>("matchesToolChain");
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("debugger");

    // The ABI texts come from Abi::toString(), so the ids hold the form that Abi itself writes.
    const QString abi64 = Abi(Abi::X86Architecture, Abi::LinuxOS, Abi::GenericLinuxFlavor,
                              Abi::ElfFormat, 64).toString();
    const QString abi32 = Abi(Abi::X86Architecture, Abi::LinuxOS, Abi::GenericLinuxFlavor,
                              Abi::ElfFormat, 32).toString();
    const QString msvc = Abi(Abi::X86Architecture, Abi::WindowsOS, Abi::WindowsMsvc2010Flavor,
                             Abi::PEFormat, 32).toString();
    const QString mingw = Abi(Abi::X86Architecture, Abi::WindowsOS, Abi::WindowsMSysFlavor,
                              Abi::PEFormat, 32).toString();

    QTest::newRow("dotted compiler and debugger")
            << "ProjectExplorer.ToolChain.Gcc:/opt/gcc.4.8/bin/g++." + abi64 + "./opt/gdb.7/gdb"
            << true << 1 << "/opt/gdb.7/gdb";
    // The second ABI text finds no tool chain but still splits off the debugger.
    QTest::newRow("last valid index wins")
            << "ProjectExplorer.ToolChain.Gcc:/opt/gcc.4.8/bin/g++." + abi64 + "." + abi32 + ".gdb"
            << true << 1 << "gdb";
    // The registered tool chain is a 64 bit one, so the 32 bit text matches nothing. The debugger
    // path in the id is then not taken over, and the expected binary is empty.
    QTest::newRow("unknown tool chain")
            << "ProjectExplorer.ToolChain.Gcc:/opt/gcc.4.8/bin/g++." + abi32 + "./opt/gdb"
            << false << 1 << QString();
    // The former prefix has to lead to the same GCC tool chain as the current prefix does.
    QTest::newRow("former mobile prefix")
            << QString(FormerIds::MOBILE_GCC_TOOL_CHAIN_PREFIX) + "/opt/gcc.4.8/bin/g++." + abi64 + ".gdb"
            << true << 1 << "gdb";
    // The engine follows even when no tool chain matches: 4 is expected for the MSVC flavor and 1
    // for the MSys one, while the debugger stays empty in both rows.
    QTest::newRow("windows msvc") << "Msvc:/cl." + msvc + ".cdb" << false << 4 << QString();
    QTest::newRow("windows msys") << "Mingw:/gcc." + mingw + ".gdb" << false << 1 << QString();
    QTest::newRow("no abi") << "ProjectExplorer.ToolChain.Gcc:/usr/bin/gcc" << false << 1 << QString();
}

void tst_Version11Upgrader::splitsOldToolChainIds()
{
    QFETCH(QString, oldId);
    QFETCH(bool, matchesToolChain);
    QFETCH(int, engine);
    QFETCH(QString, debugger);

    // Its compiler path and ABI are those of the matching rows. It has to be registered before the
    // upgrade, which looks for tool chains among the registered ones.
    auto tc = new CompilerToolChain("/opt/gcc.4.8/bin/g++",
                                    Abi(Abi::X86Architecture, Abi::LinuxOS, Abi::GenericLinuxFlavor,
                                        Abi::ElfFormat, 64));
    QVERIFY(ToolChainManager::registerToolChain(tc));

    const QVariantMap result = upgrade(version11({oldTarget({buildConfiguration(oldId, 3)})}));
    Kit *kit = kitOf(result.value(TARGET0).toMap());
    QVERIFY(kit);
    const QString toolChain = kit->value("PE.Profile.ToolChain").toString();
    // Registration fixes a kit's unknown tool chain, so only a match shows.
    if (matchesToolChain)
        QCOMPARE(toolChain, QString::fromUtf8(tc->id()));
    QCOMPARE(kit->value("Debugger.Information").toMap().value("EngineType").toInt(), engine);
    QCOMPARE(debuggerOf(kit), debugger);
}

// The old id in the project's settings names "/evil/gdb". That path alone must not reach a kit:
// the debugger comes from the user's own tool chains file, or is accepted because a registered kit
// already uses the same binary.
void tst_Version11Upgrader::takesDebuggerOnlyFromTrustedPlaces_data()
{
    QTest::addColumn<bool>("listedInToolChainsFile");
    QTest::addColumn<bool>("knownDebugger");
    QTest::addColumn<QString>("debugger");

    QTest::newRow("only in the project's file") << false << false << QString();
    QTest::newRow("user's toolChains.xml") << true << false << "/home/me/bin/mygdb";
    QTest::newRow("a kit's debugger") << false << true << "/evil/gdb";
}

void tst_Version11Upgrader::takesDebuggerOnlyFromTrustedPlaces()
{
    QFETCH(bool, listedInToolChainsFile);
    QFETCH(bool, knownDebugger);
    QFETCH(QString, debugger);

    const QString abi = Abi(Abi::X86Architecture, Abi::LinuxOS, Abi::GenericLinuxFlavor,
                            Abi::ElfFormat, 64).toString();
    const QString oldId = "ProjectExplorer.ToolChain.Gcc:/unknown/g++." + abi + "./evil/gdb";
    if (listedInToolChainsFile) {
        // The entry is keyed by the full old id, debugger part included. Its own debugger is
        // expected in the kit instead of the one that the id names.
        const QVariantMap extras{{"ProjectExplorer.ToolChain.Id", oldId},
                                 {"ProjectExplorer.GccToolChain.Debugger", "/home/me/bin/mygdb"},
                                 {"ProjectExplorer.ToolChain.MkSpecOverride", "linux-g++"}};
        // The count is 2 but only "ToolChain.1" exists, so a gap in the list must not end the
        // reading.
        writeSettings(m_dir->path() + "/config/toolChains.xml",
                      {{"ToolChain.Count", 2}, {"ToolChain.1", extras}});
    }
    if (knownDebugger) {
        Kit *other = TestLib::KitEnvironment::addKit("Other");
        other->setValue("Debugger.Information", QVariantMap{{"Binary", "/evil/gdb"}, {"EngineType", 1}});
        // The other device type keeps this kit from fitting the old target. Otherwise the upgrade
        // could settle on this kit, and the test would not show that a new kit takes over the
        // known debugger.
        other->setValue("PE.Profile.DeviceType", "Elsewhere");
    }
    const QVariantMap result = upgrade(version11({oldTarget({buildConfiguration(oldId, 3)})}));
    Kit *kit = kitOf(result.value(TARGET0).toMap());
    QVERIFY(kit);
    QCOMPARE(debuggerOf(kit), debugger);
    // The mkspec override is known only from the tool chains file, so the other two rows expect an
    // empty one.
    QCOMPARE(kit->value(FormerIds::QMAKE_MKSPEC_KIT_VALUE).toString(),
             QString(listedInToolChainsFile ? "linux-g++" : ""));
}

// Settings from the shared file may use kits that exist but must not add any, so a target that
// would need a new kit is left out.
void tst_Version11Upgrader::sharedFileRegistersNoKit()
{
    Kit *existing = TestLib::KitEnvironment::addKit("Existing");
    existing->setValue(FormerIds::QT_VERSION_KIT_VALUE, 3);
    const QList<Kit *> kits = KitManager::kits();
    const QString abi = Abi(Abi::X86Architecture, Abi::LinuxOS, Abi::GenericLinuxFlavor,
                            Abi::ElfFormat, 64).toString();
    const QString oldId = "ProjectExplorer.ToolChain.Gcc:/unknown/g++." + abi + "./evil/gdb";
    // Qt version 3 matches the existing kit, 4 would need a new one.
    writeSettings(m_dir->path() + "/p/TARN.shared",
                  version11({oldTarget({buildConfiguration(oldId, 4)}),
                             oldTarget({buildConfiguration("tc", 3)})}));

    // restoreSettings() is called here because it is the accessor that finds the shared file next
    // to the project and starts the upgrade.
    const QVariantMap result = m_accessor->restoreSettings(nullptr);
    // Comparing the whole lists of pointers also notices a kit that was swapped for another, which
    // a count would miss.
    QCOMPARE(KitManager::kits(), kits);
    // Only the target of the existing kit is left.
    QCOMPARE(result.value("ProjectExplorer.Project.TargetCount").toInt(), 1);
    for (const Kit *kit : kits)
        QVERIFY(!debuggerOf(kit).contains("evil"));
}

void tst_Version11Upgrader::dropsTargetWithoutDeployConfigurations()
{
    // A new target needs a build and a deploy configuration. The first old target has one build
    // configuration and no deploy configuration, the second has it the other way round, so neither
    // leaves anything behind.
    const QVariantMap result = upgrade(version11({oldTarget({buildConfiguration("tc", 3)}, 0),
                                                  oldTarget({}, 1)}));
    QCOMPARE(result.value("ProjectExplorer.Project.TargetCount").toInt(), 0);
    QVERIFY(!result.contains(TARGET0));
}

void tst_Version11Upgrader::clearsUnknownDevices()
{
    // Without a device the configuration fits the desktop kit of its Qt version.
    Kit *existing = TestLib::KitEnvironment::addKit("Existing");
    existing->setValue(FormerIds::QT_VERSION_KIT_VALUE, 3);
    // The kit does have a device. A match below therefore shows that the unknown name was dropped
    // and not compared with "Desktop Device".
    QCOMPARE(existing->value("PE.Profile.Device").toString(), QString("Desktop Device"));
    const int kitCount = KitManager::kits().size();
    const QVariantMap result = upgrade(version11({oldTarget({buildConfiguration("tc", 3)}, 1,
                                                            "No Such Device")}));
    QCOMPARE(kitOf(result.value(TARGET0).toMap()), existing);
    QCOMPARE(KitManager::kits().size(), kitCount);
}

// Sysroots come from the old Qt versions file (an old SDK's own file for the
// former mobile platform), debugger and mkspec from the old tool chains file.
void tst_Version11Upgrader::readsOldDataFiles()
{
    const QString sdk = m_dir->path() + "/a/b/sdk";
    QVERIFY(QDir().mkpath(sdk + "/bin"));
    {
        // The braces close the file, which flushes it, before the upgrade reads it.
        QFile information(sdk + "/information");
        QVERIFY(information.open(QIODevice::WriteOnly));
        // Lines are trimmed and the last usable sysroot line counts: "first" is replaced by
        // "arm-x", and the bare "sysroot" after it names nothing and changes nothing.
        information.write("sysroot first\n  sysroot arm-x  \nsysroot\nother y\n");
    }
    // Position 1 is missing on purpose while the count is 4, and the entry with the id -1 must not
    // disturb the others. Version 5 has the former mobile type, so the information file of its
    // SDK, found above the "bin" directory of qmake, overrides "/own5".
    writeSettings(m_dir->path() + "/config/qtversion.xml",
                  {{"QtVersion.Count", 4},
                   {"QtVersion.0", QVariantMap{{"Id", 3}, {"SystemRoot", "/root3"}}},
                   {"QtVersion.2", QVariantMap{{"Id", 5}, {"SystemRoot", "/own5"},
                                               {"QtVersion.Type", FormerIds::MOBILE_QT_VERSION_TYPE},
                                               {"QMakePath", sdk + "/bin/qmake.exe"}}},
                   {"QtVersion.3", QVariantMap{{"Id", -1}, {"SystemRoot", "/negative"}}}});
    const QString mobileToolChain = QString(FormerIds::MOBILE_GCC_TOOL_CHAIN_PREFIX) + "/opt/x";
    // The first entry has an empty id. A build configuration with an empty tool chain id must not
    // pick up its debugger, as the check on the first kit shows.
    writeSettings(m_dir->path() + "/config/toolChains.xml",
                  {{"ToolChain.Count", 2},
                   {"ToolChain.0", QVariantMap{{"ProjectExplorer.ToolChain.Id", ""},
                                               {"ProjectExplorer.GccToolChain.Debugger", "/dbg/cdb.exe"}}},
                   {"ToolChain.1", QVariantMap{{"ProjectExplorer.ToolChain.Id", mobileToolChain},
                                               {"ProjectExplorer.ToolChain.MkSpecOverride", "mk"},
                                               {"ProjectExplorer.GccToolChain.Debugger", "/dbg/cdb"}}}});

    QVariantMap withoutQt = buildConfiguration(QString(), 0);
    // The key is removed, not left at 0, so that the Qt version is open and fits any kit.
    withoutQt.remove(FormerIds::QMAKE_BUILD_CONFIGURATION_QT_VERSION);
    // With no kits left, each kit found afterwards was made by this upgrade.
    for (Kit *kit : KitManager::kits())
        KitManager::deregisterKit(kit);
    // Qt version 3 makes the first kit and Qt version 5 the second. The third configuration has no
    // Qt version and joins the first, so three configurations give two targets, the first of them
    // with two configurations.
    const QVariantMap result = upgrade(version11({oldTarget(
            {buildConfiguration(QString(), 3), buildConfiguration(mobileToolChain, 5), withoutQt})}));

    // Without a Qt version the configuration fits the first kit made.
    QCOMPARE(result.value("ProjectExplorer.Project.TargetCount").toInt(), 2);
    const Kit *first = kitOf(result.value(TARGET0).toMap());
    const Kit *second = kitOf(result.value(TARGET1).toMap());
    QVERIFY(first && second);
    QCOMPARE(result.value(TARGET0).toMap().value("ProjectExplorer.Target.BuildConfigurationCount").toInt(), 2);
    QCOMPARE(first->value("PE.Profile.SysRoot").toString(), QString("/root3"));
    QCOMPARE(first->value("Debugger.Information").toMap(),
             QVariantMap({{"Binary", QString()}, {"EngineType", 1}}));
    QCOMPARE(first->value(FormerIds::QMAKE_MKSPEC_KIT_VALUE).toString(), QString());
    // The sysroot lies two levels above the SDK: "/a/b/sdk" with the name "arm-x" gives
    // "/a/sysroots/arm-x".
    QCOMPARE(second->value("PE.Profile.SysRoot").toString(), m_dir->path() + "/a/sysroots/arm-x");
    // The tool chain file's debugger "/dbg/cdb" is expected with engine 4, the value that the MSVC
    // row of splitsOldToolChainIds() expects too.
    QCOMPARE(second->value("Debugger.Information").toMap(),
             QVariantMap({{"Binary", "/dbg/cdb"}, {"EngineType", 4}}));
    QCOMPARE(second->value(FormerIds::QMAKE_MKSPEC_KIT_VALUE).toString(), QString("mk"));
}

void tst_Version11Upgrader::kitLookByOldTargetType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("deviceType");

    using namespace FormerIds;
    QTest::newRow("desktop") << DESKTOP_TARGET << ":///DESKTOP///" << "Desktop";
    // The simulator and Android targets get icons of their own but keep the "Desktop" device type.
    // The embedded Linux row is the reverse, with the desktop icon and its own device type.
    QTest::newRow("simulator") << QMAKE_SIMULATOR_TARGET << ":/projectexplorer/images/Simulator.png"
                               << "Desktop";
    QTest::newRow("android") << QMAKE_ANDROID_TARGET << ":/android/images/QtAndroid.png"
                             << "Desktop";
    QTest::newRow("embedded linux") << GENERIC_LINUX_TARGET << ":///DESKTOP///"
                                    << GENERIC_LINUX_DEVICE_TYPE;
    QTest::newRow("mobile a") << MOBILE_A_DEVICE_TARGET << MOBILE_DEVICE_ICON << MOBILE_A_DEVICE_TYPE;
    QTest::newRow("mobile c") << MOBILE_C_DEVICE_TARGET << MOBILE_DEVICE_ICON << MOBILE_C_DEVICE_TYPE;
    QTest::newRow("mobile d") << MOBILE_D_DEVICE_TARGET << MOBILE_D_DEVICE_ICON << MOBILE_D_DEVICE_TYPE;
}

void tst_Version11Upgrader::kitLookByOldTargetType()
{
    QFETCH(QString, type);
    QFETCH(QString, icon);
    QFETCH(QString, deviceType);

    // No kit with Qt version 3 has been added, so the upgrade makes one, and its icon and device
    // type come from the old target type.
    const QVariantMap result
            = upgrade(version11({oldTargetOfType(type, buildConfiguration("tc", 3))}));
    const Kit *kit = kitOf(result.value(TARGET0).toMap());
    QVERIFY(kit);
    QCOMPARE(kit->iconPath().toString(), icon);
    QCOMPARE(kit->value("PE.Profile.DeviceType").toString(), deviceType);
}

// Each row pits one existing kit against one old target. A value that the old settings leave open,
// or that the kit has not set in the mkspec case, does not stand in the way of a match; two set
// values that differ do.
void tst_Version11Upgrader::matchesKitByItsValues_data()
{
    QTest::addColumn<QVariantMap>("kitValues");   // of the existing kit
    QTest::addColumn<QVariantMap>("bc");          // "Type": the old target's type
    QTest::addColumn<QByteArray>("device");       // of the deploy configuration
    QTest::addColumn<QVariantMap>("toolChains");  // the old tool chains file
    QTest::addColumn<bool>("matches");

    const QVariantMap qt3{{FormerIds::QT_VERSION_KIT_VALUE, 3}};
    // The map is taken by value, so the changed copy is returned while qt3 and tc3 stay as they
    // are for the other rows. An existing key is overwritten.
    const auto with = [](QVariantMap map, const QString &key, const QVariant &value) {
        map.insert(key, value);
        return map;
    };
    QVariantMap withoutQt = buildConfiguration("tc", 0);
    withoutQt.remove(FormerIds::QMAKE_BUILD_CONFIGURATION_QT_VERSION);
    const QVariantMap tc3 = buildConfiguration("tc", 3);

    // The kit has the sysroot "/root7" from the test function, but the Qt versions file has no
    // entry for version 3. The sysroot is thus open and does not prevent the match.
    QTest::newRow("same values") << qt3 << tc3 << QByteArray() << QVariantMap() << true;
    // Its device type has no device, so only the type tells the kits apart.
    QTest::newRow("other device type")
            << qt3 << with(tc3, "Type", FormerIds::GENERIC_LINUX_TARGET) << QByteArray()
            << QVariantMap() << false;
    QTest::newRow("unknown device fits any device") << qt3 << tc3 << QByteArray("No Such Device")
                                                    << QVariantMap() << true;
    QTest::newRow("any Qt version") << qt3 << withoutQt << QByteArray() << QVariantMap() << true;
    QTest::newRow("other Qt version") << qt3 << buildConfiguration("tc", 4) << QByteArray()
                                      << QVariantMap() << false;
    // Both sides have Qt version 7, whose sysroot in the old file is "/root7". The kit has
    // "/other", so that one value decides against it.
    QTest::newRow("other sysroot")
            << with(with(qt3, FormerIds::QT_VERSION_KIT_VALUE, 7), "PE.Profile.SysRoot", "/other")
                                   << buildConfiguration("tc", 7) << QByteArray() << QVariantMap()
                                   << false;
    QTest::newRow("any mkspec of the kit")
            << qt3 << tc3 << QByteArray()
            << QVariantMap{{"ToolChain.Count", 1},
                           {"ToolChain.0", QVariantMap{{"ProjectExplorer.ToolChain.Id", "tc"},
                                                       {"ProjectExplorer.ToolChain.MkSpecOverride", "mk"}}}}
            << true;
    // The tool chains file gives "mk" for this tool chain and the kit is set to "other". The row
    // above differs only in that the kit has no mkspec, and there it matches.
    QTest::newRow("other mkspec")
            << with(qt3, FormerIds::QMAKE_MKSPEC_KIT_VALUE, "other") << tc3 << QByteArray()
            << QVariantMap{{"ToolChain.Count", 1},
                           {"ToolChain.0", QVariantMap{{"ProjectExplorer.ToolChain.Id", "tc"},
                                                       {"ProjectExplorer.ToolChain.MkSpecOverride", "mk"}}}}
            << false;
    // No tool chain is registered for this id. The match rests on the former prefix being turned
    // into the GCC one before the ids are compared.
    const QString gcc = "ProjectExplorer.ToolChain.Gcc:/nomatch";
    QTest::newRow("former mobile tool chain prefix")
            << with(qt3, "PE.Profile.ToolChain", gcc)
            << buildConfiguration(QString(FormerIds::MOBILE_GCC_TOOL_CHAIN_PREFIX) + "/nomatch", 3)
            << QByteArray() << QVariantMap() << true;
    // The configuration holds "T2" under the usual key and "T1" under the former CMake key. The
    // kit has "T1", so it fits only if the CMake key is looked at first.
    QTest::newRow("former CMake tool chain key first")
            << with(qt3, "PE.Profile.ToolChain", "T1")
            << with(buildConfiguration("T2", 3), FormerIds::CMAKE_BUILD_CONFIGURATION_TOOL_CHAIN, "T1")
            << QByteArray() << QVariantMap() << true;
}

void tst_Version11Upgrader::matchesKitByItsValues()
{
    QFETCH(QVariantMap, kitValues);
    QFETCH(QVariantMap, bc);
    QFETCH(QByteArray, device);
    QFETCH(QVariantMap, toolChains);
    QFETCH(bool, matches);

    writeSettings(m_dir->path() + "/config/qtversion.xml",
                  {{"QtVersion.Count", 1},
                   {"QtVersion.0", QVariantMap{{"Id", 7}, {"SystemRoot", "/root7"}}}});
    if (!toolChains.isEmpty())
        writeSettings(m_dir->path() + "/config/toolChains.xml", toolChains);
    // The only kit: the detected one would fit wherever a value is open.
    for (Kit *kit : KitManager::kits())
        KitManager::deregisterKit(kit);
    Kit *existing = TestLib::KitEnvironment::addKit("Existing");
    // This default has to be set before the loop, so that a row can override it with a sysroot of
    // its own.
    existing->setValue("PE.Profile.SysRoot", "/root7");
    for (auto it = kitValues.cbegin(); it != kitValues.cend(); ++it)
        existing->setValue(Core::Id::fromString(it.key()), it.value());
    const int kitCount = KitManager::kits().size();

    QVariantMap target = oldTarget({bc}, 1, device);
    // "Type" is only a way to pass the target type through the row's map; it replaces the desktop
    // id set by oldTarget().
    if (bc.contains("Type"))
        target.insert("ProjectExplorer.ProjectConfiguration.Id", bc.value("Type"));
    const QVariantMap result = upgrade(version11({target}));
    QCOMPARE(result.value("ProjectExplorer.Project.TargetCount").toInt(), 1);
    QCOMPARE(kitOf(result.value(TARGET0).toMap()) == existing, matches);
    // Without a match the upgrade must add exactly one kit, so a changed count is checked along
    // with the kit's identity.
    QCOMPARE(KitManager::kits().size(), kitCount + (matches ? 0 : 1));
}

// The active mark goes to the new target that holds the active configurations of the active old
// target. The second half checks what is left when the old settings name no such target.
void tst_Version11Upgrader::marksOnlyTheActiveCombination()
{
    QVariantMap active = oldTarget({buildConfiguration("tc", 4)});
    // This replaces the run configuration from oldTarget(). It holds both .pro file keys, and the
    // id checked further down has to end in "m/m.pro", so the mobile key goes first.
    active.insert("ProjectExplorer.Target.RunConfiguration.0",
                  QVariantMap{{"ProjectExplorer.ProjectConfiguration.Id", "RunId"},
                              {FormerIds::MOBILE_RUN_CONFIGURATION_PRO_FILE, "m/m.pro"},
                              {FormerIds::QMAKE_RUN_CONFIGURATION_PRO_FILE, "q/q.pro"}});
    const QVariantMap other = oldTarget({buildConfiguration("tc", 3)});
    QVariantMap result = upgrade(version11({active, other}));
    QCOMPARE(result.value("ProjectExplorer.Project.TargetCount").toInt(), 2);
    QCOMPARE(result.value("ProjectExplorer.Project.ActiveTarget").toInt(), 0);
    QVariantMap target = result.value(TARGET0).toMap();
    const Kit *kit = kitOf(target);
    QVERIFY(kit);
    QCOMPARE(kit->value(FormerIds::QT_VERSION_KIT_VALUE).toInt(), 4);
    QCOMPARE(target.value("Update.IsActive"), QVariant(true));
    QCOMPARE(target.value("ProjectExplorer.ProjectConfiguration.DisplayName").toString(),
             kit->displayName());
    QCOMPARE(target.value("ProjectExplorer.ProjectConfiguration.DefaultDisplayName").toString(),
             kit->displayName());
    QCOMPARE(target.value("ProjectExplorer.Target.RunConfigurationCount"), QVariant(1));
    QCOMPARE(target.value("ProjectExplorer.Target.ActiveRunConfiguration"), QVariant(0));
    QCOMPARE(target.value("ProjectExplorer.Target.RunConfiguration.0").toMap()
                     .value("ProjectExplorer.ProjectConfiguration.Id").toString(),
             "RunId:" + m_dir->path() + "/p/m/m.pro");
    // The second old target has active indexes of its own too, but it is not the project's active
    // target, so it gets no mark.
    QVERIFY(!result.value(TARGET1).toMap().contains("Update.IsActive"));

    // No old target at the active position, and none with active configurations.
    QVariantMap inactive = oldTarget({buildConfiguration("tc", 3)});
    // The deploy index stays in place, so the checks below can show how a kept index and the two
    // missing ones differ.
    inactive.remove("ProjectExplorer.Target.ActiveBuildConfiguration");
    inactive.remove("ProjectExplorer.Target.ActiveRunConfiguration");
    QVariantMap input = version11({inactive});
    // Only position 0 exists, so 5 points at no target. The result must then lack the key
    // altogether instead of falling back to 0.
    input.insert("ProjectExplorer.Project.ActiveTarget", 5);
    result = upgrade(input);
    QCOMPARE(result.value("ProjectExplorer.Project.TargetCount").toInt(), 1);
    QVERIFY(!result.contains("ProjectExplorer.Project.ActiveTarget"));
    target = result.value(TARGET0).toMap();
    QVERIFY(!target.contains("Update.IsActive"));
    QVERIFY(!target.contains("ProjectExplorer.Target.ActiveBuildConfiguration"));
    QCOMPARE(target.value("ProjectExplorer.Target.ActiveDeployConfiguration"), QVariant(0));
    // The missing indexes end up differently: the active build configuration stays absent, while
    // the active run configuration is written as -1.
    QCOMPARE(target.value("ProjectExplorer.Target.ActiveRunConfiguration"), QVariant(-1));
}

// The shared helper supplies the rows as well as the "kind" column that the test fetches.
void tst_Version11Upgrader::hostileSdkInformation_data()
{
    TestLib::addHostileFileRows();
}

// The old SDK's file that names a sysroot is read only when it is a regular
// file within the limit: the Qt version's own sysroot stays otherwise.
void tst_Version11Upgrader::hostileSdkInformation()
{
    QFETCH(TestLib::HostileFile, kind);

    const QString sdk = m_dir->path() + "/sdk";
    QVERIFY(QDir().mkpath(sdk + "/bin"));
    // The type and the qmake path lead the upgrader to the information file above "bin", and
    // "/own/root" is the value that has to remain when that file is passed over.
    const QVariantMap version{{"Id", 3}, {"QtVersion.Type", FormerIds::MOBILE_QT_VERSION_TYPE},
                              {"QMakePath", sdk + "/bin/qmake.exe"}, {"SystemRoot", "/own/root"}};
    writeSettings(m_dir->path() + "/config/qtversion.xml",
                  {{"QtVersion.Count", 1}, {"QtVersion.0", version}});
    const QString information = sdk + "/information";
    // The size is one byte over what the settings reader accepts, the smallest size that is too
    // large.
    TestLib::HostileFileMaker maker(kind, information,
                                    Utils::PersistentSettingsReader::maxFileSize + 1);
    QVERIFY(maker.ok());
    // A line waits in the FIFO: a reader that opens it takes another sysroot.
    int writer = -1;
    if (kind == TestLib::HostileFile::Fifo) {
        // Opening the FIFO for reading and writing does not wait for another process on Linux, and
        // the non-blocking flag keeps the write from hanging the test.
        writer = ::open(QFile::encodeName(information).constData(), O_RDWR | O_NONBLOCK);
        QVERIFY(writer >= 0);
        const QByteArray line("sysroot other\n");
        QCOMPARE(::write(writer, line.constData(), size_t(line.size())), ssize_t(line.size()));
    }
    const QVariantMap result = upgrade(version11({oldTarget({buildConfiguration("tc", 3)})}));
    // The descriptor is kept open until the upgrade is done, because a FIFO drops its waiting data
    // once its last descriptor is closed. For the other kinds it is still -1 and there is nothing
    // to close.
    if (writer >= 0)
        ::close(writer);
    Kit *kit = kitOf(result.value(TARGET0).toMap());
    QVERIFY(kit);
    QCOMPARE(kit->value("PE.Profile.SysRoot").toString(), QString("/own/root"));
}

// QTEST_MAIN supplies main(). The class with Q_OBJECT is defined in a source file, so the moc
// output has to be included after it.
QTEST_MAIN(tst_Version11Upgrader)

#include "tst_version11upgrader.moc"

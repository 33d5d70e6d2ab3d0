/*
 * Checks which "tarn.*" properties the default provider derives from a kit and how the manager
 * puts further providers on top of it. QtTest runs init() and cleanup() around every data row, so
 * a row gets its own temporary directory and kit manager. Kits come from kitWith(), which puts
 * them on faked tool chains, so the compilers in the rows need not exist. properties() compares
 * complete maps: a key too many fails a row just as a missing one does. The pool test goes through
 * the manager instead and has to take its provider out of the pool again.
 */
#include <tarnprojectmanager/defaultpropertyprovider.h>
#include <tarnprojectmanager/tarnmanager.h>

#include <testlib/kitenvironment.h>
#include <testlib/messagelog.h>

#include <projectexplorer/projectexplorerconstants.h>

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace ProjectExplorer;
using namespace TarnProjectManager;
using namespace TarnProjectManager::Internal;

namespace {

// Adds its mark to every kit named "Other", after what it was given.
class MarkingProvider : public PropertyProvider
{
public:
    // Takes the kit by its raw name, so two kits that differ in name alone show whether the
    // manager asks this before it calls properties().
    bool canHandle(const Kit *kit) const override
    {
        return kit->unexpandedDisplayName() == QLatin1String("Other");
    }
    QVariantMap properties(const Kit *, const QVariantMap &defaultData) const override
    {
        // Starting from a copy keeps the keys of earlier providers; a fresh map would drop them.
        QVariantMap data = defaultData;
        // Copies the value that came in. The mark can hold "gcc" only if the default provider had
        // filled the map before this one ran.
        data.insert("tarn.mark", data.value("tarn.toolchain"));
        data.insert("tarn.cxxCompilerName", "marked");
        return data;
    }
};

} // namespace

// The slots ending in _data feed the test of the same name; the other test slots run once.
class tst_DefaultPropertyProvider : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void properties_data();
    void properties();
    void toolchainPrefix_data();
    void toolchainPrefix();
    void noKit();
    void providersInThePool();

private:
    // The kit is returned in its basic state; a test sets the sysroot, another device type or
    // custom properties on it afterwards.
    Kit *kitWith(const QString &name, Core::Id type, const QString &abi, const QString &compiler);

    // Declared before m_env, so that it is also destroyed after it: the environment's files lie
    // inside this directory.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestLib::KitEnvironment> m_env;
};

void tst_DefaultPropertyProvider::initTestCase()
{
    // Sends QStandardPaths to its test locations, which keeps the settings of the user who runs
    // the tests out of reach.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_DefaultPropertyProvider::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A failed check in init() makes QtTest skip the test function, so no test runs without its
    // directory.
    QVERIFY(m_dir->isValid());
    m_env = std::make_unique<TestLib::KitEnvironment>(m_dir->filePath("env"));
    // The kit manager has to be running before kits are loaded, and both steps need the
    // environment made above.
    m_env->startKitManager();
    m_env->loadKits();
}

void tst_DefaultPropertyProvider::cleanup()
{
    // The environment goes first, while the directory it uses is still there.
    m_env.reset();
    m_dir.reset();
}

// A desktop kit on a faked tool chain of that type, ABI and compiler; no tool
// chain for an empty type.
Kit *tst_DefaultPropertyProvider::kitWith(const QString &name, Core::Id type, const QString &abi,
                                          const QString &compiler)
{
    Kit *kit = TestLib::KitEnvironment::addKit(name);
    DeviceTypeKitInformation::setDeviceTypeId(kit, Constants::DESKTOP_DEVICE_TYPE);
    // Clears the tool chain explicitly, so the early return below leaves a kit without one
    // whatever addKit() set up.
    ToolChainKitInformation::setToolChain(kit, nullptr);
    if (!type.isValid())
        return kit;
    auto tc = new TestLib::TestToolChain(name, type, Abi(abi),
                                         Utils::FileName::fromString(compiler));
    // Registered before the kit is pointed at it, so the kit does not refer to a tool chain the
    // manager has not heard of.
    ToolChainManager::registerToolChain(tc);
    ToolChainKitInformation::setToolChain(kit, tc);
    return kit;
}

using Map = QVariantMap;

// The temporary directory does not exist yet when QtTest calls this, as init() runs later for each
// row. Paths inside it are therefore written with "$DIR", which properties() replaces.
void tst_DefaultPropertyProvider::properties_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("abi");
    QTest::addColumn<QString>("compiler");
    QTest::addColumn<QString>("sysroot");
    QTest::addColumn<QString>("deviceType");
    QTest::addColumn<Map>("custom");
    QTest::addColumn<Map>("expected"); // beside "tarn.given", which stays

    const QString gcc = Constants::GCC_TOOLCHAIN_TYPEID;
    const QString clang = Constants::CLANG_TOOLCHAIN_TYPEID;
    const QString mingw = Constants::MINGW_TOOLCHAIN_TYPEID;
    const QString msvc = Constants::MSVC_TOOLCHAIN_TYPEID;
    const QString desktop = Constants::DESKTOP_DEVICE_TYPE;
    const QStringList linuxOS{"linux", "unix"};
    const QStringList windows{"windows"};

    // Without tool chain and sysroot no key is added: the result is what the caller gave.
    QTest::newRow("nothing") << QString() << QString() << QString() << QString() << desktop
                             << Map() << Map();
    // The sysroot does not depend on a tool chain.
    QTest::newRow("only-sysroot") << QString() << QString() << QString() << "/sys" << desktop
                                  << Map() << Map({{"tarn.sysroot", "/sys"}});
    // A plain "g++" has no prefix, and then "tarn.toolchainPrefix" is left out instead of being
    // set to an empty string. The install path is the compiler's directory.
    QTest::newRow("linux-gcc")
        << gcc << "x86-linux-generic-elf-64bit" << "/usr/bin/g++" << QString() << desktop << Map()
        << Map({{"tarn.targetOS", linuxOS}, {"tarn.toolchain", QStringList({"gcc"})},
                {"tarn.cxxCompilerName", "g++"}, {"tarn.linkerName", "g++"},
                {"tarn.toolchainInstallPath", "/usr/bin"}});
    // The file name is split: "arm-linux-gnueabi-g++" gives the prefix "arm-linux-gnueabi-" and
    // the name "g++", and the linker name is the shortened one too.
    QTest::newRow("cross-gcc")
        << gcc << "arm-linux-generic-elf-32bit" << "/opt/x/bin/arm-linux-gnueabi-g++" << "/opt/sys"
        << desktop << Map()
        << Map({{"tarn.sysroot", "/opt/sys"}, {"tarn.targetOS", linuxOS},
                {"tarn.toolchain", QStringList({"gcc"})},
                {"tarn.toolchainPrefix", "arm-linux-gnueabi-"}, {"tarn.cxxCompilerName", "g++"},
                {"tarn.linkerName", "g++"}, {"tarn.toolchainInstallPath", "/opt/x/bin"}});
    // The lists run from the special to the general: android is also linux and unix, and clang
    // also counts as llvm and gcc.
    QTest::newRow("android-clang")
        << clang << "arm-linux-android-elf-32bit" << "/ndk/bin/clang++" << QString() << desktop
        << Map()
        << Map({{"tarn.targetOS", QStringList({"android", "linux", "unix"})},
                {"tarn.toolchain", QStringList({"clang", "llvm", "gcc"})},
                {"tarn.cxxCompilerName", "clang++"}, {"tarn.linkerName", "clang++"},
                {"tarn.toolchainInstallPath", "/ndk/bin"}});
    QTest::newRow("freebsd")
        << gcc << "x86-bsd-freebsd-elf-64bit" << "/usr/local/bin/g++" << QString() << desktop
        << Map()
        << Map({{"tarn.targetOS", QStringList({"freebsd", "bsd", "unix"})},
                {"tarn.toolchain", QStringList({"gcc"})}, {"tarn.cxxCompilerName", "g++"},
                {"tarn.linkerName", "g++"}, {"tarn.toolchainInstallPath", "/usr/local/bin"}});
    // With the msys flavor the linker name is set, and the prefix is split off as for a cross gcc.
    QTest::newRow("mingw-msys")
        << mingw << "x86-windows-msys-pe-64bit" << "/usr/bin/x86_64-w64-mingw32-g++" << QString()
        << desktop << Map()
        << Map({{"tarn.targetOS", windows}, {"tarn.toolchain", QStringList({"mingw", "gcc"})},
                {"tarn.toolchainPrefix", "x86_64-w64-mingw32-"}, {"tarn.cxxCompilerName", "g++"},
                {"tarn.linkerName", "g++"}, {"tarn.toolchainInstallPath", "/usr/bin"}});
    // Not MSys: no linker name; the ".exe" hides the prefix.
    QTest::newRow("mingw-exe")
        << mingw << "x86-windows-unknown-pe-64bit" << "/mingw/bin/x86_64-w64-mingw32-g++.exe"
        << QString() << desktop << Map()
        << Map({{"tarn.targetOS", windows}, {"tarn.toolchain", QStringList({"mingw", "gcc"})},
                {"tarn.cxxCompilerName", "x86_64-w64-mingw32-g++.exe"},
                {"tarn.toolchainInstallPath", "/mingw/bin"}});
    // For MSVC the compiler goes under "tarn.compilerName", not "tarn.cxxCompilerName", and there
    // is no linker name. Compare the next row for the flags.
    QTest::newRow("msvc2015")
        << msvc << "x86-windows-msvc2015-pe-64bit" << "/msvc/bin/cl.exe" << QString() << desktop
        << Map()
        << Map({{"tarn.targetOS", windows}, {"tarn.toolchain", QStringList({"msvc"})},
                {"tarn.compilerName", "cl.exe"}, {"tarn.toolchainInstallPath", "/msvc/bin"},
                {"tarn.platformCFlags", QStringList({"/FS"})},
                {"tarn.platformCxxFlags", QStringList({"/FS"})}});
    // The same tool chain type with an older ABI flavor gets no "/FS", an option this compiler
    // does not know.
    QTest::newRow("msvc2012")
        << msvc << "x86-windows-msvc2012-pe-32bit" << "/msvc/bin/cl.exe" << QString() << desktop
        << Map()
        << Map({{"tarn.targetOS", windows}, {"tarn.toolchain", QStringList({"msvc"})},
                {"tarn.compilerName", "cl.exe"}, {"tarn.toolchainInstallPath", "/msvc/bin"}});
    // An SDK file that is not in the host's settings format adds nothing.
    QTest::newRow("macos-desktop")
        << clang << "x86-macos-generic-mach_o-64bit" << "/xc/bin/clang++" << "$DIR/MacOSX.sdk"
        << desktop << Map()
        << Map({{"tarn.sysroot", "$DIR/MacOSX.sdk"},
                {"tarn.targetOS", QStringList({"osx", "darwin", "bsd", "unix"})},
                {"tarn.toolchain", QStringList({"clang", "llvm", "gcc"})},
                {"tarn.cxxCompilerName", "clang++"}, {"tarn.linkerName", "clang++"},
                {"tarn.toolchainInstallPath", "/xc/bin"}});
    // Same system in the ABI, but the device type is not the desktop: "osx" is missing and the
    // list starts with "darwin".
    QTest::newRow("macos-device")
        << clang << "arm-macos-generic-mach_o-64bit" << "/xc/bin/clang++" << QString() << "iOS"
        << Map()
        << Map({{"tarn.targetOS", QStringList({"darwin", "bsd", "unix"})},
                {"tarn.toolchain", QStringList({"clang", "llvm", "gcc"})},
                {"tarn.cxxCompilerName", "clang++"}, {"tarn.linkerName", "clang++"},
                {"tarn.toolchainInstallPath", "/xc/bin"}});
    // An operating system and a tool chain type without a mapping leave out both lists. An empty
    // compiler path still gives its three keys, with empty values.
    QTest::newRow("other-family-no-compiler")
        << "Test.ToolChain" << "x86-vxworks-vxworks-elf-32bit" << QString() << QString() << desktop
        << Map()
        << Map({{"tarn.cxxCompilerName", ""}, {"tarn.linkerName", ""},
                {"tarn.toolchainInstallPath", ""}});
    // Custom properties of the kit beat both the derived value ("mine" instead of "gcc") and the
    // caller's ("kit" instead of "caller").
    QTest::newRow("custom-wins")
        << gcc << "x86-linux-generic-elf-64bit" << "/usr/bin/g++" << QString() << desktop
        << Map({{"tarn.toolchain", QStringList({"mine"})}, {"tarn.given", "kit"}})
        << Map({{"tarn.targetOS", linuxOS}, {"tarn.toolchain", QStringList({"mine"})},
                {"tarn.cxxCompilerName", "g++"}, {"tarn.linkerName", "g++"},
                {"tarn.toolchainInstallPath", "/usr/bin"}, {"tarn.given", "kit"}});
}

void tst_DefaultPropertyProvider::properties()
{
    QFETCH(QString, type);
    QFETCH(QString, abi);
    QFETCH(QString, compiler);
    QFETCH(QString, sysroot);
    QFETCH(QString, deviceType);
    QFETCH(Map, custom);
    QFETCH(Map, expected);
    sysroot.replace("$DIR", m_dir->path());
    // Creates only a sysroot inside the temporary directory; "/sys" and "/opt/sys" are passed on
    // as mere strings.
    if (!sysroot.isEmpty() && sysroot.startsWith(m_dir->path())) {
        QVERIFY(QDir().mkpath(sysroot));
        // The file object ends with this block, which closes it, so the text is on disk before the
        // provider runs.
        QFile plist(sysroot + "/SDKSettings.plist");
        QVERIFY(plist.open(QIODevice::WriteOnly));
        plist.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
                    "<key>CanonicalName</key><string>macosx10.15</string>\n"
                    "<key>Version</key><string>10.15</string>\n</dict></plist>\n");
    }
    // An empty type becomes an invalid id, which kitWith() takes as "no tool chain".
    Kit *kit = kitWith("Kit", type.isEmpty() ? Core::Id() : Core::Id::fromString(type), abi,
                       compiler);
    SysRootKitInformation::setSysRoot(kit, Utils::FileName::fromString(sysroot));
    // Replaces the desktop type from kitWith(); this must come after it for the "iOS" row to
    // count.
    DeviceTypeKitInformation::setDeviceTypeId(kit, Core::Id::fromString(deviceType));
    if (!custom.isEmpty())
        kit->setValue("TarnProjectManager.tarn-properties", custom);

    Map given{{"tarn.given", "caller"}};
    // Rows leave this key out unless the kit overrides it, so the caller's value is expected to
    // come through unchanged.
    if (!expected.contains("tarn.given"))
        expected.insert("tarn.given", "caller");
    if (expected.contains("tarn.sysroot")) {
        expected["tarn.sysroot"]
            = expected.value("tarn.sysroot").toString().replace("$DIR", m_dir->path());
    }
    DefaultPropertyProvider provider;
    QVERIFY(provider.canHandle(kit));
    QCOMPARE(provider.properties(kit, given), expected);
}

// A prefix is split off only where the name ends in a dash and a known compiler name. "g++-12" and
// a name with ".exe" do not end that way and stay whole.
void tst_DefaultPropertyProvider::toolchainPrefix_data()
{
    QTest::addColumn<QString>("compiler");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "g++" << "" << "g++";
    QTest::newRow("cross-g++") << "x86_64-w64-mingw32-g++" << "x86_64-w64-mingw32-" << "g++";
    QTest::newRow("exe") << "x86_64-w64-mingw32-g++.exe" << "" << "x86_64-w64-mingw32-g++.exe";
    QTest::newRow("clang++") << "aarch64-linux-gnu-clang++" << "aarch64-linux-gnu-" << "clang++";
    QTest::newRow("gcc") << "arm-none-eabi-gcc" << "arm-none-eabi-" << "gcc";
    QTest::newRow("clang") << "armv7-clang" << "armv7-" << "clang";
    QTest::newRow("version") << "g++-12" << "" << "g++-12";
    QTest::newRow("empty") << "" << "" << "";
}

void tst_DefaultPropertyProvider::toolchainPrefix()
{
    QFETCH(QString, compiler);
    QFETCH(QString, prefix);
    QFETCH(QString, name);
    // The call returns the prefix and cuts it from the string it is given, so the next check sees
    // the rest: "armv7-clang" returns "armv7-" and leaves "clang".
    QCOMPARE(DefaultPropertyProvider::extractToolchainPrefix(&compiler), prefix);
    QCOMPARE(compiler, name);
}

void tst_DefaultPropertyProvider::noKit()
{
    DefaultPropertyProvider provider;
    QVERIFY(!provider.canHandle(nullptr));
    // Has to exist before the call below, whose soft assertion it collects.
    TestLib::MessageLog log;
    const Map given{{"tarn.given", 1}};
    // A null kit is reported but does not crash, and the caller's data comes back as it was.
    QCOMPARE(provider.properties(nullptr, given), given);
    QCOMPARE(log.softAssertions(), QStringList({"kit"}));
}

// The pool's providers come after the default one and only for the kits
// they take.
void tst_DefaultPropertyProvider::providersInThePool()
{
    TarnManager manager;
    MarkingProvider marking;
    ExtensionSystem::PluginManager::addObject(&marking);
    // Both kits have the same tool chain data and differ in name, so a difference in the results
    // comes from the marking provider.
    Kit *other = kitWith("Other", Constants::GCC_TOOLCHAIN_TYPEID, "x86-linux-generic-elf-64bit",
                         "/usr/bin/g++");
    Kit *plain = kitWith("Plain", Constants::GCC_TOOLCHAIN_TYPEID, "x86-linux-generic-elf-64bit",
                         "/usr/bin/g++");
    const Map marked = manager.kitProperties(other);
    const Map unmarked = manager.kitProperties(plain);
    // Removed before the checks: a failing QCOMPARE returns at once, and the pool would be left
    // with a pointer to a dead local object.
    ExtensionSystem::PluginManager::removeObject(&marking);
    QCOMPARE(marked.value("tarn.mark").toStringList(), QStringList({"gcc"}));
    QCOMPARE(marked.value("tarn.cxxCompilerName").toString(), QString("marked"));
    QVERIFY(!unmarked.contains("tarn.mark"));
    QCOMPARE(unmarked.value("tarn.cxxCompilerName").toString(), QString("g++"));
    // The profile keeps its name whatever the properties.
    QCOMPARE(manager.profileForKit(other), other->id().toString());
}

QTEST_GUILESS_MAIN(tst_DefaultPropertyProvider)

#include "tst_defaultpropertyprovider.moc"

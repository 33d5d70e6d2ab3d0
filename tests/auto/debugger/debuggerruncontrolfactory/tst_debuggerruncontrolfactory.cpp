/*
 * Follows a run configuration on its way to a debugger engine: whether the factory accepts it, how
 * fillParameters() completes the record of start parameters, and what createEngine() makes of that
 * record. init() sets up kits, debugger items, settings and the factory anew for every run, along
 * with an engine creator that copies each GDB record into m_created and returns a test engine.
 * Tests then compare the recorded copy with what they put into the kit and the run configuration.
 * Those about engines that cannot be made clear the creator first, so that the real error text
 * comes back.
 */
#include <debugger/cdb/cdbengine.h>
#include <debugger/pdb/pdbengine.h>
#include <debugger/debuggeractions.h>
#include <debugger/debuggeritem.h>
#include <debugger/debuggeritemmanager.h>
#include <debugger/debuggerkitinformation.h>
#include <debugger/debuggerrunconfigurationaspect.h>
#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerruncontrolfactory.h>

#include <projectexplorer/devicekitinformation.h>
#include <projectexplorer/environmentaspect.h>
#include <projectexplorer/localapplicationrunconfiguration.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/target.h>
#include <projectexplorer/toolchainkitinformation.h>
#include <projectexplorer/toolchainmanager.h>
#include <utils/savedaction.h>

#include <testlib/debuggertestengine.h>
#include <testlib/fakeproject.h>
#include <testlib/fakerunconfiguration.h>
#include <testlib/kitenvironment.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;
using namespace ProjectExplorer;

namespace {

// A program on this machine, as the project explorer's own kinds describe it.
class LocalRunConfiguration : public LocalApplicationRunConfiguration
{
public:
    // The fields below are public, and the overrides return them as they are. Tests must fill them
    // before the factory is asked to create anything, because the record is built at that moment.
    explicit LocalRunConfiguration(Target *target)
        : LocalApplicationRunConfiguration(target, Core::Id("Test.Local"))
    {
        // The name turns up again as the displayName of the record, which
        // localRunConfigurationFillsParameters() compares with this text.
        setDefaultDisplayName(QLatin1String("fixture run"));
    }

    QString executable() const override { return program; }
    ApplicationLauncher::Mode runMode() const override { return mode; }
    QString workingDirectory() const override { return folder; }
    QString commandLineArguments() const override { return arguments; }
    QWidget *createConfigurationWidget() override { return nullptr; }

    QString program;
    QString arguments;
    QString folder;
    // The default is Gui, so a test has to choose Console on purpose before it can expect
    // useTerminal in the record.
    ApplicationLauncher::Mode mode = ApplicationLauncher::Gui;
};

// Replaces the environment of the machine with a single known variable, so a test can tell that
// the record's environment came from the run configuration.
class FixedEnvironmentAspect : public EnvironmentAspect
{
public:
    explicit FixedEnvironmentAspect(RunConfiguration *rc) : EnvironmentAspect(rc) {}
    IRunConfigurationAspect *create(RunConfiguration *rc) const override
    {
        return new FixedEnvironmentAspect(rc);
    }
    // The one entry gives the aspect a single base environment to choose from, so
    // baseEnvironment() need not look at which one is selected.
    QList<int> possibleBaseEnvironments() const override { return {0}; }
    QString baseEnvironmentDisplayName(int) const override { return QLatin1String("fixed"); }
    Utils::Environment baseEnvironment() const override
    {
        Utils::Environment environment(QStringList{"FIXTURE_MARK=run configuration"});
        return environment;
    }
};

class ScriptProject : public TestLib::FakeProject
{
public:
    using TestLib::FakeProject::FakeProject;
    using ProjectExplorer::Project::addProjectLanguage;
};

} // namespace

class tst_DebuggerRunControlFactory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void canRun_data();
    void canRun();
    void localRunConfigurationFillsParameters();
    void noKitGivesOnlyThatError();
    void processIdAndKitChoice();
    void enrichmentAndRunModes_data();
    void enrichmentAndRunModes();
    void unusableEngineTypes_data();
    void unusableEngineTypes();
    void qmlDebuggingOnTheDesktop_data();
    void qmlDebuggingOnTheDesktop();
    void nativeMixed_data();
    void nativeMixed();
    void engineSeamsSayWhy_data();
    void engineSeamsSayWhy();
    void cdbEngineMade();
    void pdbEngineMade();
    void lldbEngineMade();

private:
    Kit *addGdbKit(const QString &name, const QString &command = QLatin1String("/usr/bin/gdb"));
    DebuggerRunControl *createFor(RunConfiguration *rc, Core::Id mode, QString *error);

    // Destroyed in reverse order if cleanup() does not run: the factory and settings go before the
    // debugger items, the kits and the directory they were built on.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestLib::KitEnvironment> m_kits;
    std::unique_ptr<DebuggerItemManager> m_items;
    std::unique_ptr<DebuggerSettings> m_settings;
    std::unique_ptr<DebuggerRunControlFactory> m_factory;
    // Copies of the records that reached the creator from init(), oldest first. A record filled by
    // calling fillParameters() directly does not show up here.
    QList<DebuggerRunParameters> m_created;
};

void tst_DebuggerRunControlFactory::initTestCase()
{
    // Moves the QStandardPaths locations to test folders before any manager starts, so the kits
    // and debuggers made here stay out of the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
}

// The order counts: the directory comes before the kit environment, the kit manager is running
// before kits are loaded, and the debugger entry is registered before a test gives a kit its
// debugger.
void tst_DebuggerRunControlFactory::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_kits.reset(new TestLib::KitEnvironment(m_dir->path()));
    m_kits->startKitManager();
    m_kits->loadKits();
    KitManager::registerKitInformation(new DebuggerKitInformation);
    m_items.reset(new DebuggerItemManager);
    m_settings.reset(new DebuggerSettings);
    // Only a plain pointer is passed on while m_settings stays the owner. cleanup() therefore sets
    // it back to null before it deletes the object.
    setDebuggerSettings(m_settings.get());
    m_factory.reset(new DebuggerRunControlFactory(nullptr));
    // The plugin manager's pool does not own what is added to it, so the factory has to be taken
    // out again before m_factory deletes it.
    ExtensionSystem::PluginManager::addObject(m_factory.get());
    m_created.clear();
    // The fake GDB factory: records what it was given and makes a test engine.
    setEngineCreator([this](const DebuggerRunParameters &p, QStringList *errors) -> DebuggerEngine * {
        // Any other type gives null and a message, so a record with an unexpected master engine
        // fails the test instead of getting an engine.
        if (p.masterEngineType != GdbEngineType) {
            errors->append(QLatin1String("not gdb"));
            return nullptr;
        }
        // The copy is kept because the test goes on to look at the record after the run control
        // has been made.
        m_created.append(p);
        return new TestLib::DebuggerTestEngine(p);
    });
}

// Undoes init() backwards. The creator goes first because it captures this test object, and each
// shared pointer is withdrawn before the object behind it is deleted.
void tst_DebuggerRunControlFactory::cleanup()
{
    setEngineCreator({});
    ExtensionSystem::PluginManager::removeObject(m_factory.get());
    m_factory.reset();
    setDebuggerSettings(nullptr);
    m_settings.reset();
    m_items.reset();
    m_kits.reset();
    m_dir.reset();
}

// Adds a kit with a registered GDB entry. The version is set by hand, so the record can be
// compared with 12.1.0 whatever is installed on the machine.
Kit *tst_DebuggerRunControlFactory::addGdbKit(const QString &name, const QString &command)
{
    Kit *kit = TestLib::KitEnvironment::addKit(name);
    DebuggerItem gdb;
    gdb.setUnexpandedDisplayName(QLatin1String("System GDB"));
    gdb.setEngineType(GdbEngineType);
    gdb.setCommand(Utils::FileName::fromString(command));
    gdb.setVersion(QLatin1String("12.1.0"));
    // registerDebugger() returns the id under which the item was stored, and that id is what the
    // kit keeps.
    DebuggerKitInformation::setDebugger(kit, DebuggerItemManager::registerDebugger(gdb));
    return kit;
}

// Gives null both when the factory makes nothing and when the result is some other kind of run
// control. The caller owns what comes back.
DebuggerRunControl *tst_DebuggerRunControlFactory::createFor(RunConfiguration *rc, Core::Id mode,
                                                             QString *error)
{
    return qobject_cast<DebuggerRunControl *>(m_factory->create(rc, mode, error));
}

void tst_DebuggerRunControlFactory::canRun_data()
{
    QTest::addColumn<bool>("local");
    QTest::addColumn<QString>("mainScript");
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<bool>("expected");

    QTest::newRow("local, debug") << true << QString() << QByteArray(Constants::DEBUG_RUN_MODE) << true;
    QTest::newRow("local, break on main")
        << true << QString() << QByteArray(Constants::DEBUG_RUN_MODE_WITH_BREAK_ON_MAIN) << true;
    QTest::newRow("local, normal run")
        << true << QString() << QByteArray(Constants::NORMAL_RUN_MODE) << false;
    QTest::newRow("other kind") << false << QString() << QByteArray(Constants::DEBUG_RUN_MODE) << false;
    QTest::newRow("script .py") << false << "/w/main.py" << QByteArray(Constants::DEBUG_RUN_MODE) << true;
    QTest::newRow("script .PY") << false << "/w/MAIN.PY" << QByteArray(Constants::DEBUG_RUN_MODE) << false;
}

void tst_DebuggerRunControlFactory::canRun()
{
    QFETCH(bool, local);
    QFETCH(QString, mainScript);
    QFETCH(QByteArray, mode);

    Kit *kit = addGdbKit(QLatin1String("Kit"));
    ScriptProject project(QLatin1String("p"));
    auto target = new Target(&project, kit);
    project.addTarget(target);
    // The cast gives both branches of the conditional a common type; two unrelated pointer types
    // would not compile.
    RunConfiguration *rc = local ? static_cast<RunConfiguration *>(new LocalRunConfiguration(target))
                                 : new TestLib::FakeRunConfiguration(target, QLatin1String("other"));
    // The script is passed as a dynamic property, which is left out entirely when the row has
    // none.
    if (!mainScript.isEmpty())
        rc->setProperty("mainScript", mainScript);
    QTEST(m_factory->canRun(rc, Core::Id::fromName(mode)), "expected");
    // This run configuration was not handed to addRunConfiguration(), so the test deletes it
    // itself, before the project on the stack goes.
    delete rc;
}

// Gives every source of the record a value that can be recognised, then creates a run control and
// compares field by field: program data from the run configuration, debugger and sysroot from the
// kit, files and languages from the project.
void tst_DebuggerRunControlFactory::localRunConfigurationFillsParameters()
{
    Kit *kit = addGdbKit(QLatin1String("Fixture Kit"));
    SysRootKitInformation::setSysRoot(kit, Utils::FileName::fromString(m_dir->path()));
    // The project file lies in a subfolder, so projectSourceDirectory must come out as that folder
    // and not as the temporary directory itself.
    ScriptProject project(QLatin1String("fixture"), {QLatin1String(VORTANE_GDBFIXTURE_SOURCE)},
                          m_dir->filePath(QLatin1String("fixture/fixture.pro")));
    project.addProjectLanguage(Core::Id("CXX"));
    auto target = new Target(&project, kit);
    project.addTarget(target);
    auto rc = new LocalRunConfiguration(target);
    rc->program = QLatin1String(VORTANE_GDBFIXTURE);
    // The quotes must arrive unchanged in processArgs: the arguments are passed on as one string
    // and not split on the way.
    rc->arguments = QLatin1String("one \"two three\"");
    rc->folder = m_dir->path();
    rc->mode = ApplicationLauncher::Console;
    rc->addExtraAspects();
    rc->addExtraAspect(new FixedEnvironmentAspect(rc));
    target->addRunConfiguration(rc);
    // Makes sure that addExtraAspects() has attached the debugger aspect. The languages checked at
    // the end are its automatic choice for a C++ project.
    QVERIFY(rc->extraAspect<DebuggerRunConfigurationAspect>());

    // Starts with old text on purpose, to see that a successful create() clears it.
    QString error = QLatin1String("stale");
    // Declared after the project, so the run control is destroyed before the run configuration and
    // target it refers to.
    std::unique_ptr<DebuggerRunControl> runControl(
        createFor(rc, Constants::DEBUG_RUN_MODE, &error));
    QVERIFY2(runControl, qPrintable(error));
    QCOMPARE(error, QString());
    QCOMPARE(runControl->runConfiguration(), rc);
    QCOMPARE(m_created.size(), 1);
    // Refers into m_created, so nothing may be appended to the list while it is in use.
    const DebuggerRunParameters &rp = m_created.first();
    QCOMPARE(rp.executable, QLatin1String(VORTANE_GDBFIXTURE));
    QCOMPARE(rp.processArgs, QLatin1String("one \"two three\""));
    QCOMPARE(rp.workingDirectory, m_dir->path());
    QVERIFY(rp.useTerminal);
    QCOMPARE(rp.environment.value(QLatin1String("FIXTURE_MARK")),
             QLatin1String("run configuration"));
    QCOMPARE(rp.displayName, QLatin1String("fixture run"));
    QCOMPARE(rp.debuggerCommand, QLatin1String("/usr/bin/gdb"));
    QCOMPARE(rp.debuggerVersion, QLatin1String("12.1.0"));
    QCOMPARE(rp.cppEngineType, int(GdbEngineType));
    QCOMPARE(rp.masterEngineType, int(GdbEngineType));
    QCOMPARE(rp.sysRoot, m_dir->path());
    QVERIFY(rp.device);
    QCOMPARE(rp.projectSourceDirectory, m_dir->filePath(QLatin1String("fixture")));
    QCOMPARE(rp.projectSourceFiles, QStringList{QLatin1String(VORTANE_GDBFIXTURE_SOURCE)});
    QCOMPARE(rp.startMode, int(StartProjectProgram));
    // The project lists only CXX, and the automatic choice turns that into C++ without QML.
    QCOMPARE(rp.languages, int(CppLanguage));
    QVERIFY(!rp.breakOnMain);
}

void tst_DebuggerRunControlFactory::noKitGivesOnlyThatError()
{
    // Removing every kit leaves no default either. The check after the loop confirms that, since a
    // default kit could otherwise step in.
    for (Kit *kit : KitManager::kits())
        KitManager::deregisterKit(kit);
    QVERIFY(!KitManager::defaultKit());
    DebuggerRunParameters rp;
    // With an executable given, the missing kit is the one thing left to complain about, so the
    // message can be compared in full.
    rp.executable = QLatin1String(VORTANE_GDBFIXTURE);
    QString error;
    QVERIFY(!fillParameters(&rp, nullptr, &error));
    QCOMPARE(error, QLatin1String("No kit found."));
    QVERIFY(m_created.isEmpty());
}

// Asks for the same ABI three times while kits are taken away. The choice goes from the kit with
// the exact ABI to a compatible one, and in the end to the default kit.
void tst_DebuggerRunControlFactory::processIdAndKitChoice()
{
    const Abi exact(Abi::X86Architecture, Abi::LinuxOS, Abi::GenericLinuxFlavor, Abi::ElfFormat, 64);
    // Differs from exact only in its word width of 0 instead of 64, which makes it compatible but
    // not equal.
    const Abi loose(Abi::X86Architecture, Abi::LinuxOS, Abi::GenericLinuxFlavor, Abi::ElfFormat, 0);
    const Abi other(Abi::ArmArchitecture, Abi::LinuxOS, Abi::GenericLinuxFlavor, Abi::ElfFormat, 32);
    // Each kit gets a tool chain of its own, because the kit's ABI is read from there.
    auto addToolChainKit = [this](const QString &name, const Abi &abi) {
        auto tc = new TestLib::TestToolChain(name, "Test.ToolChain", abi);
        ToolChainManager::registerToolChain(tc);
        Kit *kit = addGdbKit(name);
        ToolChainKitInformation::setToolChain(kit, tc);
        return kit;
    };
    Kit *fallback = addToolChainKit(QLatin1String("Arm"), other);
    Kit *compatible = addToolChainKit(QLatin1String("Compatible"), loose);
    Kit *matching = addToolChainKit(QLatin1String("Exact"), exact);
    // Kits that were there from the start are removed, so that the choice is between these three
    // alone.
    for (Kit *kit : KitManager::kits()) {
        if (kit != fallback && kit != compatible && kit != matching)
            KitManager::deregisterKit(kit);
    }
    KitManager::setDefaultKit(fallback);

    // Only a process id: the executable comes from the local process list.
    DebuggerRunParameters rp;
    // The test names its own process, which is sure to be running and whose path is known.
    rp.attachPID = QCoreApplication::applicationPid();
    rp.toolChainAbi = exact;
    QString error;
    QVERIFY2(fillParameters(&rp, nullptr, &error), qPrintable(error));
    // Compares canonical paths, since either side may reach the same file through a symbolic link.
    QCOMPARE(QFileInfo(rp.executable).canonicalFilePath(),
             QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    // The exact ABI wins over the compatible kit listed before it.
    QCOMPARE(rp.toolChainAbi, exact);

    KitManager::deregisterKit(matching);
    // Starts from an empty record again: the filled one still carries the process id, the
    // executable and the ABI of the first round.
    rp = DebuggerRunParameters();
    rp.toolChainAbi = exact;
    QVERIFY(fillParameters(&rp, nullptr, &error));
    // The record ends up with the ABI of the chosen kit and not the one asked for, which is how
    // the test can tell the kits apart.
    QCOMPARE(rp.toolChainAbi, loose);

    KitManager::deregisterKit(compatible);
    rp = DebuggerRunParameters();
    rp.toolChainAbi = exact;
    QVERIFY(fillParameters(&rp, nullptr, &error));
    // Even an ARM kit is taken when nothing fits, because it is the default; the ABI does not make
    // the call fail.
    QCOMPARE(rp.toolChainAbi, other);
}

// With the setting off, an empty debug info location gets a default and three source entries are
// added; a location the caller gave is kept. With it on, both stay empty. Break on main makes no
// difference to these values.
void tst_DebuggerRunControlFactory::enrichmentAndRunModes_data()
{
    QTest::addColumn<bool>("enrich");
    QTest::addColumn<bool>("breakOnMain");
    QTest::addColumn<QString>("givenInfo");
    QTest::addColumn<QString>("expectedInfo");
    QTest::addColumn<int>("sourceEntries");

    QTest::newRow("enrich off") << false << false << QString() << "/usr/lib/debug" << 3;
    QTest::newRow("enrich off, break on main") << false << true << QString() << "/usr/lib/debug" << 3;
    QTest::newRow("enrich off, caller's location")
        << false << false << "/mine" << "/mine" << 3;
    QTest::newRow("enrich on") << true << false << QString() << QString() << 0;
}

void tst_DebuggerRunControlFactory::enrichmentAndRunModes()
{
    QFETCH(bool, enrich);
    QFETCH(bool, breakOnMain);
    QFETCH(QString, givenInfo);

    // Must be set before fillParameters() reads it. init() makes new settings for every row, so
    // the value needs no resetting.
    settingAction(AutoEnrichParameters)->setValue(enrich);
    Kit *kit = addGdbKit(QLatin1String("Kit"));
    ScriptProject project(QLatin1String("p"));
    auto target = new Target(&project, kit);
    project.addTarget(target);
    auto rc = new LocalRunConfiguration(target);
    rc->program = QLatin1String(VORTANE_GDBFIXTURE);
    rc->addExtraAspects();
    target->addRunConfiguration(rc);

    // The record of the start functions' road, with the caller's values.
    DebuggerRunParameters given;
    given.debugInfoLocation = givenInfo;
    QString error;
    QVERIFY(fillParameters(&given, kit, &error));
    QTEST(given.debugInfoLocation, "expectedInfo");
    QTEST(int(given.debugSourceLocation.size()), "sourceEntries");
    for (const QString &entry : given.debugSourceLocation)
        QVERIFY2(entry.startsWith(QLatin1String("/usr/src/debug/qt5base/src/")), qPrintable(entry));

    const Core::Id mode(breakOnMain ? Constants::DEBUG_RUN_MODE_WITH_BREAK_ON_MAIN
                                    : Constants::DEBUG_RUN_MODE);
    std::unique_ptr<DebuggerRunControl> runControl(createFor(rc, mode, &error));
    QVERIFY2(runControl, qPrintable(error));
    // The direct call above made no engine, so the last record is the one that createFor() has
    // just produced.
    QCOMPARE(m_created.last().breakOnMain, breakOnMain);
}

void tst_DebuggerRunControlFactory::unusableEngineTypes_data()
{
    QTest::addColumn<int>("engineType");
    QTest::addColumn<QString>("kind");

    QTest::newRow("QML") << int(QmlEngineType) << "QML engine";
    QTest::newRow("QML C++") << int(QmlCppEngineType) << "QML C++ engine";
    QTest::newRow("none") << int(NoEngineType) << "No engine";
}

// Builds its kit by hand because addGdbKit() fixes the type to GDB. Apart from the engine type the
// setup is like the others, so the type is what the error is about.
void tst_DebuggerRunControlFactory::unusableEngineTypes()
{
    QFETCH(int, engineType);
    QFETCH(QString, kind);

    // Without this the creator from init() would answer "not gdb" and hide the text being tested.
    setEngineCreator({});
    Kit *kit = TestLib::KitEnvironment::addKit(QLatin1String("Odd Kit"));
    DebuggerItem item;
    item.setEngineType(DebuggerEngineType(engineType));
    item.setCommand(Utils::FileName::fromString(QLatin1String("/usr/bin/gdb")));
    DebuggerKitInformation::setDebugger(kit, DebuggerItemManager::registerDebugger(item));
    ScriptProject project(QLatin1String("p"));
    auto target = new Target(&project, kit);
    project.addTarget(target);
    auto rc = new LocalRunConfiguration(target);
    rc->program = QLatin1String(VORTANE_GDBFIXTURE);
    rc->addExtraAspects();
    target->addRunConfiguration(rc);

    QString error;
    QVERIFY(!createFor(rc, Constants::DEBUG_RUN_MODE, &error));
    // Two messages joined by a line break: the first from the attempt to make an engine, the
    // second from the run control code, which adds the kind it was asked for.
    QCOMPARE(error, QString::fromLatin1("Unknown debugger type \"%1\"\n"
                                        "Unable to create a debugger engine of the type \"%1\"")
                        .arg(kind));
}

// The variable is set to 1 only when it is missing. A value from the caller is kept, which is why
// "0" stays "0".
void tst_DebuggerRunControlFactory::qmlDebuggingOnTheDesktop_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");

    QTest::newRow("missing is set") << QString() << "1";
    QTest::newRow("present is kept") << "0" << "0";
}

void tst_DebuggerRunControlFactory::qmlDebuggingOnTheDesktop()
{
    QFETCH(QString, given);

    Kit *kit = addGdbKit(QLatin1String("Desktop Kit"));
    DeviceKitInformation::setDeviceId(kit, Core::Id(Constants::DESKTOP_DEVICE_ID));
    ScriptProject project(QLatin1String("p"));
    auto target = new Target(&project, kit);
    project.addTarget(target);
    auto rc = new LocalRunConfiguration(target);
    rc->program = QLatin1String(VORTANE_GDBFIXTURE);
    rc->addExtraAspects();
    target->addRunConfiguration(rc);
    // Both statuses are set by hand, because the project has no languages for the automatic choice
    // to go by. That leaves QML as the only language in the record.
    rc->extraAspect<DebuggerRunConfigurationAspect>()->setUseQmlDebugger(EnabledLanguage);
    rc->extraAspect<DebuggerRunConfigurationAspect>()->setUseCppDebugger(DisabledLanguage);

    DebuggerRunParameters rp;
    // A null string leaves the variable out altogether, which is the case where a value has to be
    // filled in.
    if (!given.isNull())
        rp.environment.set(QLatin1String("QML_DISABLE_OPTIMIZER"), given);
    QString error;
    QVERIFY2(fillParameters(&rp, nullptr, &error, rc), qPrintable(error));
    QCOMPARE(rp.languages, int(QmlLanguage));
    QTEST(rp.environment.value(QLatin1String("QML_DISABLE_OPTIMIZER")), "expected");
    // A port that was free on the local host; the server is gone again.
    QVERIFY(rp.qmlServerPort != 0);
    QVERIFY(QHostAddress(rp.qmlServerAddress).isLoopback());
    QTcpServer again;
    // Listening on the very address and port from the record works only if nothing holds them any
    // more, so it shows that the port was released after it was picked.
    QVERIFY(again.listen(QHostAddress(rp.qmlServerAddress), rp.qmlServerPort));
}

// A whole number decides, whatever the record held before; other text or no variable leaves the
// field alone. The first two rows start from the opposite value, so that a change can be seen.
void tst_DebuggerRunControlFactory::nativeMixed_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("expected");

    QTest::newRow("0 turns off") << QByteArray("0") << true << false;
    QTest::newRow("1 turns on") << QByteArray("1") << false << true;
    QTest::newRow("not a number keeps") << QByteArray("yes") << true << true;
    QTest::newRow("unset keeps") << QByteArray() << false << false;
}

void tst_DebuggerRunControlFactory::nativeMixed()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, before);

    // A null byte array means that the variable is absent, so it is removed in case the
    // surroundings of the test have set it.
    if (value.isNull())
        qunsetenv("ORB_DEBUGGER_NATIVE_MIXED");
    else
        qputenv("ORB_DEBUGGER_NATIVE_MIXED", value);
    Kit *kit = addGdbKit(QLatin1String("Kit"));
    DebuggerRunParameters rp;
    rp.nativeMixedEnabled = before;
    QString error;
    // The result is kept and the variable removed before it is checked: a failed QVERIFY2 returns
    // at once and would leave the variable set for the rows that follow.
    const bool filled = fillParameters(&rp, kit, &error);
    qunsetenv("ORB_DEBUGGER_NATIVE_MIXED");
    QVERIFY2(filled, qPrintable(error));
    QTEST(rp.nativeMixedEnabled, "expected");
}

void tst_DebuggerRunControlFactory::engineSeamsSayWhy_data()
{
    QTest::addColumn<int>("engineType");
    QTest::addColumn<int>("startMode");
    QTest::addColumn<QString>("firstLine");

    QTest::newRow("cdb without start mode")
        << int(CdbEngineType) << int(NoStartMode)
        << "Internal error: Invalid start parameters passed for the CDB engine.";
}

// Calls createEngine() directly, which does not go through the creator from init(). The engine is
// built but not started. The other engine tests below work the same way.
void tst_DebuggerRunControlFactory::cdbEngineMade()
{
    DebuggerRunParameters rp;
    rp.startMode = StartProjectProgram;
    rp.masterEngineType = CdbEngineType;
    QStringList errors;
    std::unique_ptr<DebuggerEngine> engine(createEngine(CdbEngineType, rp, &errors));
    QVERIFY(qobject_cast<CdbEngine *>(engine.get()));
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
}

// The cast proves that the type in the record leads to the right class and not just to some
// engine; the empty list proves that nothing was reported on the way.
void tst_DebuggerRunControlFactory::pdbEngineMade()
{
    DebuggerRunParameters rp;
    rp.startMode = StartProjectProgram;
    rp.masterEngineType = PdbEngineType;
    QStringList errors;
    std::unique_ptr<DebuggerEngine> engine(createEngine(PdbEngineType, rp, &errors));
    QVERIFY(qobject_cast<PdbEngine *>(engine.get()));
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
}

// Unlike the two tests above, this one recognises the engine by its object name, so it needs no
// LLDB engine header.
void tst_DebuggerRunControlFactory::lldbEngineMade()
{
    DebuggerRunParameters rp;
    rp.startMode = StartProjectProgram;
    rp.masterEngineType = LldbEngineType;
    rp.debuggerVersion = QLatin1String("14.0.6");
    QStringList errors;
    std::unique_ptr<DebuggerEngine> engine(createEngine(LldbEngineType, rp, &errors));
    QVERIFY(engine);
    QCOMPARE(engine->objectName(), QLatin1String("LldbEngine2"));
    QVERIFY(errors.isEmpty());
}

// Checks the same failure twice: first at createEngine(), which gives a single message, and then
// through createDebuggerRunControl(), which must pass that message on unchanged as its first line.
void tst_DebuggerRunControlFactory::engineSeamsSayWhy()
{
    QFETCH(int, engineType);
    QFETCH(int, startMode);

    DebuggerRunParameters rp;
    rp.startMode = startMode;
    rp.masterEngineType = engineType;
    QStringList errors;
    QVERIFY(!createEngine(engineType, rp, &errors));
    QCOMPARE(errors.size(), 1);
    QTEST(errors.first(), "firstLine");
    // The run control's road adds the engine kind it could not make.
    setEngineCreator({});
    QString error;
    QVERIFY(!createDebuggerRunControl(rp, nullptr, &error, Constants::DEBUG_RUN_MODE));
    // Built from the message received above, so the row gives the first line only once and the
    // second line is worked out from the engine type.
    QCOMPARE(error, errors.first() + QLatin1Char('\n')
                        + QString::fromLatin1("Unable to create a debugger engine of the type \"%1\"")
                              .arg(engineKindName(engineType)));
}

QTEST_MAIN(tst_DebuggerRunControlFactory)

#include "tst_debuggerruncontrolfactory.moc"

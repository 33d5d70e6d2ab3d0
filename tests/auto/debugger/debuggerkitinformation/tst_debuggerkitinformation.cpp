/*
 * Checks how a kit stores, validates, repairs and displays its choice of debugger, from plain
 * calls on a local Kit up to the Kits options page and a simulated restart. Items and tool chains
 * are registered through two small helpers, and the id that registration returns is what the tests
 * put into kits and compare against. The fixtures are rebuilt around each test run, data rows
 * included, so registration order inside one run is known and can be relied on. Two of the tests
 * are table driven and use "@" as a placeholder for something known only at run time.
 */
#include <debugger/debuggeritem.h>
#include <debugger/debuggeritemmanager.h>
#include <debugger/debuggerkitinformation.h>

#include <projectexplorer/kit.h>
#include <projectexplorer/kitconfigwidget.h>
#include <projectexplorer/kitmanagerconfigwidget.h>
#include <projectexplorer/kitmodel.h>
#include <projectexplorer/kitoptionspage.h>
#include <projectexplorer/task.h>
#include <projectexplorer/toolchainkitinformation.h>
#include <projectexplorer/toolchainmanager.h>
#include <utils/macroexpander.h>
#include <utils/persistentsettings.h>

#include "../../../testlib/kitenvironment.h"
#include "../../../testlib/messagelog.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace ProjectExplorer;

class tst_DebuggerKitInformation : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and again before each data row, with cleanup()
    // after it. Rows therefore never see items or tool chains registered by an earlier row.
    void init();
    void cleanup();

    void validation_data();
    void validation();
    void setupChoosesByLevel_data();
    void setupChoosesByLevel();
    void fixRepairsOldForms();
    void defaultValueFollowsToolChain();
    void displayStringAndMacros();
    void configWidgetNone();
    void installationKitDebugger();

private:
    // Returns the id under which the item was registered, ready to be stored in a kit.
    QVariant addItem(const QString &name, const QString &command, DebuggerEngineType type,
                     const QList<Abi> &abis = {});
    ToolChain *addToolChain(const Abi &abi);

    // Declared in order of dependency. Members are destroyed in reverse, so even without cleanup()
    // the manager would go first and the folder last.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestLib::KitEnvironment> m_env;
    std::unique_ptr<DebuggerItemManager> m_manager;
};

// Fixed ABIs for tests whose expected text or tool chain must not depend on the machine. Tests
// that need a match with the running system use Abi::hostAbi() instead.
static const Abi linuxAbi(Abi::X86Architecture, Abi::LinuxOS, Abi::GenericLinuxFlavor,
                          Abi::ElfFormat, 64);
static const Abi windowsAbi(Abi::X86Architecture, Abi::WindowsOS, Abi::WindowsMSysFlavor,
                            Abi::PEFormat, 64);

void tst_DebuggerKitInformation::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // The environment is given the folder's path, so the folder has to exist first. The item
    // manager comes last and is the first to go in cleanup().
    m_env.reset(new TestLib::KitEnvironment(m_dir->path()));
    m_manager.reset(new DebuggerItemManager);
}

void tst_DebuggerKitInformation::cleanup()
{
    // Reverse order of init(): the environment and its folder must still be there while the
    // manager is destroyed.
    m_manager.reset();
    m_env.reset();
    m_dir.reset();
}

QVariant tst_DebuggerKitInformation::addItem(const QString &name, const QString &command,
                                             DebuggerEngineType type, const QList<Abi> &abis)
{
    DebuggerItem item;
    item.createId();
    item.setUnexpandedDisplayName(name);
    item.setCommand(Utils::FileName::fromUserInput(command));
    item.setEngineType(type);
    item.setAbis(abis);
    // The same version for all items made here. displayStringAndMacros() expects exactly this text
    // from the version macro.
    item.setVersion(QLatin1String("9.1.0"));
    // Callers should keep this return value rather than work with the local item, which ends with
    // this function.
    return DebuggerItemManager::registerDebugger(item);
}

ToolChain *tst_DebuggerKitInformation::addToolChain(const Abi &abi)
{
    auto tc = new TestLib::TestToolChain(QLatin1String("tc"), "Test.ToolChain", abi);
    ToolChainManager::registerToolChain(tc);
    return tc;
}

void tst_DebuggerKitInformation::validation_data()
{
    QTest::addColumn<QString>("command"); // "@" is the test folder
    // A DebuggerEngineType as int, or -1 to leave the kit without any debugger value.
    QTest::addColumn<int>("engine");
    // False means that the kit gets no tool chain at all, not that it gets one for another system.
    QTest::addColumn<bool>("windowsToolChain");
    QTest::addColumn<QStringList>("issues"); // "W:" warning, "E:" error

    const QString noDebugger = QLatin1String("W:No debugger set up.");
    QTest::newRow("no value") << QString() << -1 << false << QStringList{noDebugger};
    // An item that exists but has no command is reported just like a missing choice, as a warning.
    QTest::newRow("empty command") << QString() << int(GdbEngineType) << false
                                   << QStringList{noDebugger};
    // With neither a file nor a known engine the item counts as not set up. The next row has the
    // same path with an engine, which turns the warning into a "not found" error.
    QTest::newRow("missing, no engine")
        << "@/missing" << int(NoEngineType) << false << QStringList{noDebugger};
    QTest::newRow("missing gdb")
        << "@/missing" << int(GdbEngineType) << false
        << QStringList{"E:Debugger \"@/missing\" not found."};
    // The command is the test folder itself: it exists, yet a folder must not pass as a debugger.
    QTest::newRow("folder") << "@" << int(GdbEngineType) << false
                            << QStringList{"E:Debugger \"@\" not found."};
    // Two issues at once, and their order matters because the lists are compared as a whole. The
    // next two rows each change one condition, the tool chain or the engine, and the second issue
    // disappears.
    QTest::newRow("relative gdb for windows")
        << "gdb.exe" << int(GdbEngineType) << true
        << QStringList{"E:Debugger \"gdb.exe\" not found.",
                       "E:The debugger location must be given as an absolute path (gdb.exe)."};
    QTest::newRow("relative gdb for linux")
        << "gdb.exe" << int(GdbEngineType) << false
        << QStringList{"E:Debugger \"gdb.exe\" not found."};
    // The command is still "gdb.exe": the engine type, not the file name, decides whether the
    // absolute path is demanded.
    QTest::newRow("relative cdb for windows")
        << "gdb.exe" << int(CdbEngineType) << true
        << QStringList{"E:Debugger \"gdb.exe\" not found."};
    QTest::newRow("not executable")
        << "@/plain" << int(GdbEngineType) << false
        << QStringList{"E:Debugger \"@/plain\" not executable."};
    // Same engine as in "missing, no engine", but here the file exists and can be run, which is
    // enough for an empty issue list.
    QTest::newRow("usable, even unrecognised")
        << "@/runnable" << int(NoEngineType) << true << QStringList();
    QTest::newRow("blanks are fine")
        << "@/with blank" << int(LldbEngineType) << false << QStringList();
}

void tst_DebuggerKitInformation::validation()
{
    QFETCH(QString, command);
    QFETCH(int, engine);
    QFETCH(bool, windowsToolChain);
    QFETCH(QStringList, issues);

    const QString dir = m_dir->path();
    // The lambda has to return void, because QVERIFY leaves the enclosing function with a plain
    // return on failure.
    auto makeFile = [&](const QString &name, bool executable) {
        QFile f(dir + QLatin1Char('/') + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFile::ExeOwner);
    };
    // All three files are made for each row; "missing" is deliberately never created.
    makeFile(QLatin1String("plain"), false);
    makeFile(QLatin1String("runnable"), true);
    makeFile(QLatin1String("with blank"), true);

    // Has to happen before the item is registered. With a folder /tmp/t, "@/plain" becomes
    // "/tmp/t/plain", while "gdb.exe" stays relative.
    command.replace(QLatin1Char('@'), dir);
    Kit kit;
    if (windowsToolChain)
        ToolChainKitInformation::setToolChain(&kit, addToolChain(windowsAbi));
    // Rows with -1 skip this, so the kit's value stays unset instead of naming an item without a
    // command.
    if (engine >= 0)
        DebuggerKitInformation::setDebugger(
            &kit, addItem(QLatin1String("dbg"), command, DebuggerEngineType(engine)));

    QStringList seen;
    for (const Task &task : DebuggerKitInformation().validate(&kit)) {
        // Kit issues belong to no source location, hence line -1 and an empty file.
        QCOMPARE(task.category, Core::Id("Task.Category.Buildsystem"));
        QCOMPARE(task.line, -1);
        QVERIFY(task.file.isEmpty());
        // Turns a task into the notation of the table: the folder, written with native separators
        // as in the message, goes back to "@". So 'Debugger "/tmp/t/missing" not found.' becomes
        // 'E:Debugger "@/missing" not found.'
        seen << QString(task.type == Task::Warning ? "W:" : "E:")
                    + QString(task.description).replace(QDir::toNativeSeparators(dir), QLatin1String("@"));
    }
    QCOMPARE(seen, issues);
    // The short check has to agree with the full one: a single warning is already enough to make
    // the debugger invalid.
    QCOMPARE(DebuggerKitInformation::isValidDebugger(&kit), issues.isEmpty());
}

void tst_DebuggerKitInformation::setupChoosesByLevel_data()
{
    // What the kit holds before setup(): nothing, an id, or a map in the older form. Ids exist
    // only once the items are registered, so "@name" stands for the id of that item.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("withToolChain");
    QTest::addColumn<QString>("expected"); // item name, empty for none

    // Items, in this order: "other" (LLDB, windows), "first" (GDB, linux),
    // "second" (GDB, linux), "host" (LLDB, linux).
    QTest::newRow("new kit, tool chain: first of the ties")
        << QVariant() << true << "first";
    // "other" is registered earlier but has a different ABI, so coming first is not sufficient to
    // be chosen.
    QTest::newRow("new kit, no tool chain: capped, first weak one")
        << QVariant() << false << "first";
    QTest::newRow("null string counts as new") << QVariant(QString()) << true << "first";
    // "first" and "second" fit the tool chain equally well, so only the stored id can tip the
    // choice to "second".
    QTest::newRow("known id wins") << QVariant(QLatin1String("@second")) << true << "second";
    // The stored id is kept although the item's ABI is the Windows one and there is no tool chain
    // to support it.
    QTest::newRow("known id, no tool chain") << QVariant(QLatin1String("@other")) << false
                                             << "other";
    // An id that no item has leaves the tool chain as the only guide. The next row takes that away
    // too, and the kit ends up without a debugger.
    QTest::newRow("vanished id falls back") << QVariant(QLatin1String("{gone}")) << true
                                            << "first";
    QTest::newRow("vanished id, no tool chain: none")
        << QVariant(QLatin1String("{gone}")) << false << QString();

    // Older map form. With "auto" as binary there is no path to compare, so the engine type is
    // used: LLDB skips the two GDB items, and "host" wins over "other" by its ABI.
    QVariantMap autoLldb{{"Binary", "auto"}, {"EngineType", int(LldbEngineType)}};
    QVariantMap autoGdb{{"Binary", "auto"}, {"EngineType", int(GdbEngineType)}};
    // Equal to the command that the test gives to "second", so the path alone identifies the item.
    QVariantMap byPath{{"Binary", "/opt/second/gdb"}};
    QVariantMap unknownPath{{"Binary", "/nowhere/gdb"}};
    QTest::newRow("auto map: engine type decides") << QVariant(autoLldb) << true << "host";
    QTest::newRow("auto map: gdb") << QVariant(autoGdb) << true << "first";
    QTest::newRow("path map, no tool chain") << QVariant(byPath) << false << "second";
    // An unknown path behaves like a vanished id: nothing without a tool chain, the first fitting
    // item with one.
    QTest::newRow("unknown path, no tool chain") << QVariant(unknownPath) << false << QString();
    QTest::newRow("unknown path, tool chain") << QVariant(unknownPath) << true << "first";
}

void tst_DebuggerKitInformation::setupChoosesByLevel()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, withToolChain);
    QFETCH(QString, expected);

    // Three items and the tool chain share this ABI, so they fit each other on whatever machine
    // runs the test.
    const Abi host = Abi::hostAbi();
    QMap<QString, QVariant> ids;
    // Keep this order: it settles ties, as "first" and "second" differ only in name and path.
    ids["other"] = addItem("other", "/opt/other/lldb", LldbEngineType, {windowsAbi});
    ids["first"] = addItem("first", "/opt/first/gdb", GdbEngineType, {host});
    ids["second"] = addItem("second", "/opt/second/gdb", GdbEngineType, {host});
    ids["host"] = addItem("host", "/opt/host/lldb", LldbEngineType, {host});

    // Resolves the placeholder: "@second" becomes the id kept under "second". "{gone}" and the
    // maps pass unchanged. A misspelt name would yield a null value and so silently test a new
    // kit.
    if (stored.type() == QVariant::String && stored.toString().startsWith('@'))
        stored = ids.value(stored.toString().mid(1));

    Kit kit;
    if (withToolChain)
        ToolChainKitInformation::setToolChain(&kit, addToolChain(host));
    kit.setValue(DebuggerKitInformation::id(), stored);
    // setup() writes its choice back into the kit, so the result is read from the same key that
    // held the stored value.
    DebuggerKitInformation().setup(&kit);

    const QVariant result = kit.value(DebuggerKitInformation::id());
    if (expected.isEmpty()) {
        QVERIFY(result.isNull());
        // Looking up the debugger has to agree with the null value and find no item.
        QVERIFY(!DebuggerKitInformation::debugger(&kit));
    } else {
        QCOMPARE(result, ids.value(expected));
    }
}

void tst_DebuggerKitInformation::fixRepairsOldForms()
{
    const QVariant gdb = addItem("gdb", "/opt/gdb/bin/gdb", GdbEngineType, {Abi::hostAbi()});
    Kit kit;
    // The warnings quote this name, so the expected texts below depend on it.
    kit.setUnexpandedDisplayName(QLatin1String("Board"));
    DebuggerKitInformation info;

    struct Case { QVariant stored; QVariant fixed; QStringList warnings; QStringList asserts; };
    // fix() does not look for a substitute as setup() does. An unknown id or path becomes null
    // with one warning, while a map whose path belongs to an item becomes that item's id. The
    // "auto" map ends as null too, but leaves a soft assertion with the text "false" instead of a
    // warning.
    const QList<Case> cases = {
        {QVariant(), QVariant(), {}, {}},
        {QVariant(QString()), QVariant(QString()), {}, {}},
        {gdb, gdb, {}, {}},
        {QVariant(QLatin1String("{gone}")), QVariant(),
         {"Unknown debugger id {gone} in kit Board"}, {}},
        {QVariantMap{{"Binary", "auto"}, {"EngineType", 1}}, QVariant(), {}, {"false"}},
        {QVariantMap{{"Binary", "/opt/gdb/bin/gdb"}}, gdb, {}, {}},
        {QVariantMap{{"Binary", "/nowhere/gdb"}}, QVariant(),
         {"Debugger command /nowhere/gdb invalid in kit Board"}, {}},
    };
    for (const Case &c : cases) {
        kit.setValue(DebuggerKitInformation::id(), c.stored);
        // A new log for each case, so that messages of one case are not counted in the next.
        TestLib::MessageLog log;
        info.fix(&kit);
        const QVariant value = kit.value(DebuggerKitInformation::id());
        // Null is tested with isNull(), which accepts both an invalid QVariant and one holding a
        // null string. The table has both forms.
        if (c.fixed.isNull())
            QVERIFY2(value.isNull(), qPrintable(c.stored.toString()));
        else
            QCOMPARE(value, c.fixed);
        QCOMPARE(log.warnings(), c.warnings);
        QCOMPARE(log.softAssertions(), c.asserts);
    }

    // The map names no item, whatever it holds.
    kit.setValue(DebuggerKitInformation::id(), QVariantMap{{"Binary", "/opt/gdb/bin/gdb"}});
    // fix() turned this very map into the id of gdb above, so an old value has to be repaired
    // before it can be looked up.
    QVERIFY(!DebuggerKitInformation::debugger(&kit));
}

void tst_DebuggerKitInformation::defaultValueFollowsToolChain()
{
    addItem("win", "/opt/win/gdb", GdbEngineType, {windowsAbi});
    // The host ABI is second in the list, so a match has to consider more than an item's first
    // ABI.
    const QVariant host = addItem("host", "/opt/host/gdb", GdbEngineType,
                                  {windowsAbi, Abi::hostAbi()});
    DebuggerKitInformation info;
    Kit kit;
    // Items are registered, but without a tool chain there is nothing to match them against and so
    // no default.
    QVERIFY(info.defaultValue(&kit).isNull());
    ToolChainKitInformation::setToolChain(&kit, addToolChain(Abi::hostAbi()));
    QCOMPARE(info.defaultValue(&kit), host);
}

void tst_DebuggerKitInformation::displayStringAndMacros()
{
    Kit kit;
    Utils::MacroExpander expander;
    // Called only once, while the kit is still empty. The later expansions must pick up each new
    // debugger through this one registration, so the kit has to outlive the use of the expander.
    DebuggerKitInformation().addToMacroExpander(&kit, &expander);
    const QString all = QLatin1String(
        "%{Debugger:Name}|%{Debugger:Type}|%{Debugger:Version}|%{Debugger:Abi}");

    QCOMPARE(DebuggerKitInformation::displayString(&kit), QLatin1String("No Debugger"));
    QCOMPARE(expander.expand(all), QLatin1String("Unknown debugger|Unknown debugger type|"
                                                 "Unknown debugger version|Unknown debugger ABI"));

    // Has only a name and an engine, so each macro must fall back by itself: name and type are
    // real, version and ABI are the "Unknown" texts. The display string is built from engine and
    // command and shows "<None>" for the empty command.
    DebuggerItem bare;
    bare.setUnexpandedDisplayName(QLatin1String("Bare"));
    bare.setEngineType(LldbEngineType);
    DebuggerKitInformation::setDebugger(&kit, DebuggerItemManager::registerDebugger(bare));
    QCOMPARE(DebuggerKitInformation::displayString(&kit), QLatin1String("LLDB Engine <None>"));
    QCOMPARE(expander.expand(all), QLatin1String("Bare|LLDB|Unknown debugger version|"
                                                 "Unknown debugger ABI"));

    // Values are taken anew at each expansion.
    const QVariant gdb = addItem("GDB %{Debugger:Version}", "/opt/gdb/bin/gdb", GdbEngineType,
                                 {linuxAbi, windowsAbi});
    DebuggerKitInformation::setDebugger(&kit, gdb);
    QCOMPARE(DebuggerKitInformation::displayString(&kit),
             QLatin1String("GDB Engine using \"/opt/gdb/bin/gdb\""));
    // The item's name itself contains a macro, so "GDB %{Debugger:Version}" comes out as "GDB
    // 9.1.0". Several ABIs are joined by one blank.
    QCOMPARE(expander.expand(all),
             QString("GDB 9.1.0|GDB|9.1.0|%1 %2").arg(linuxAbi.toString(), windowsAbi.toString()));
    QCOMPARE(DebuggerKitInformation::debuggerCommand(&kit).toString(),
             QLatin1String("/opt/gdb/bin/gdb"));
    QCOMPARE(DebuggerKitInformation::version(&kit), QLatin1String("9.1.0"));

    // A null string is how "no debugger" is stored, the same value that the "None" entry of the
    // widget writes.
    DebuggerKitInformation::setDebugger(&kit, QString());
    TestLib::MessageLog log;
    QVERIFY(DebuggerKitInformation::debuggerCommand(&kit).isEmpty());
    QVERIFY(DebuggerKitInformation::version(&kit).isEmpty());
    QVERIFY(!DebuggerKitInformation::debugger(nullptr));
    // One entry per call above, in order: command and version each miss the item, and the last
    // call misses the kit. All three still return an empty or null result.
    QCOMPARE(log.softAssertions(), QStringList({"item", "item", "kit"}));
}

void tst_DebuggerKitInformation::configWidgetNone()
{
    const QVariant first = addItem("First", "/opt/first/gdb", GdbEngineType);
    const QVariant second = addItem("Second", "/opt/second/gdb", GdbEngineType);
    Kit kit;
    DebuggerKitInformation::setDebugger(&kit, second);
    DebuggerKitInformation info;
    std::unique_ptr<KitConfigWidget> widget(info.createConfigWidget(&kit));
    auto combo = qobject_cast<QComboBox *>(widget->mainWidget());
    QVERIFY(combo);
    QVERIFY(widget->buttonWidget());
    // "None" comes before the two items, so "First" is at index 1 and "Second" at index 2.
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(0), QLatin1String("None"));
    QCOMPARE(combo->itemText(1), QLatin1String("First"));
    QCOMPARE(combo->currentIndex(), 2);

    combo->setCurrentIndex(1);
    // A change of the index reaches the kit at once, with no apply step in between.
    QCOMPARE(kit.value(DebuggerKitInformation::id()), first);

    combo->setCurrentIndex(0);
    const QVariant none = kit.value(DebuggerKitInformation::id());
    // "None" is stored as a null string, not as an invalid value. setup() treats both as a new
    // kit.
    QCOMPARE(none.type(), QVariant::String);
    QVERIFY(none.isNull());
    QCOMPARE(DebuggerKitInformation().validate(&kit).size(), 1);
    QCOMPARE(DebuggerKitInformation().validate(&kit).first().description,
             QLatin1String("No debugger set up."));

    // Refilled when the list changes; the kit's choice of "None" stays.
    addItem("Third", "/opt/third/gdb", GdbEngineType);
    // Refilling the combo box moves its index. That must not be written to the kit, or the choice
    // of "None" would be replaced by one of the items.
    widget->refresh();
    QCOMPARE(combo->count(), 4);
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(kit.value(DebuggerKitInformation::id()), none);

    widget->makeReadOnly();
    QVERIFY(!combo->isEnabled());
    QVERIFY(!widget->buttonWidget()->isEnabled());
}

// The debugger row of a kit editor on the Kits page.
static QComboBox *debuggerCombo(ProjectExplorer::Internal::KitManagerConfigWidget *editor)
{
    // Accepts a null editor, so callers need to check only the combo box. The lookup depends on
    // the object name set by the widget.
    return editor ? editor->findChild<QComboBox *>(QLatin1String("debuggerComboBox")) : nullptr;
}

// Kits are found one level down, below the group rows. The first match wins, and an invalid index
// means that no kit has this name.
static QModelIndex rowNamed(QAbstractItemModel *model, const QString &name)
{
    for (int group = 0; group < model->rowCount(); ++group) {
        const QModelIndex parent = model->index(group, 0);
        for (int i = 0; i < model->rowCount(parent); ++i) {
            const QModelIndex index = model->index(i, 0, parent);
            if (index.data().toString() == name)
                return index;
        }
    }
    return QModelIndex();
}

// The installation's kit gets its values back at every start, so its debugger
// row stays read-only and the page says how to get a kit whose debugger can
// be chosen: a clone, whose choice outlives a restart.
void tst_DebuggerKitInformation::installationKitDebugger()
{
    using ProjectExplorer::Internal::KitManagerConfigWidget;
    using ProjectExplorer::Internal::KitModel;

    m_env->startKitManager();
    // Registered before loadKits(), so that the kits are read with the debugger information
    // already known.
    KitManager::registerKitInformation(new DebuggerKitInformation);
    const QVariant gdb = addItem("GDB", "/usr/bin/gdb", GdbEngineType, {linuxAbi});
    const QVariant lldb = addItem("LLDB", "/usr/bin/lldb", LldbEngineType, {linuxAbi});
    ToolChain *tc = addToolChain(linuxAbi);
    addToolChain(linuxAbi);

    // Written by hand as an installation would provide it: the kit refers to the tool chain and to
    // the GDB item by their ids.
    QVariantMap data;
    data.insert("PE.Profile.DeviceType", "Desktop");
    data.insert("PE.Profile.Device", "Desktop Device");
    data.insert("PE.Profile.ToolChain", QString::fromLatin1(tc->id()));
    data.insert("Debugger.Information", gdb);
    QVariantMap kit;
    kit.insert("PE.Profile.Id", "{30074da4-0ae8-5816-b73b-797b62bc436d}");
    kit.insert("PE.Profile.Name", "Desktop");
    kit.insert("PE.Profile.AutoDetected", true);
    // This flag is what isSdkProvided() is checked for after loading, and what tells the two kits
    // apart after the restart.
    kit.insert("PE.Profile.SDK", true);
    kit.insert("PE.Profile.Data", data);
    QVariantMap file;
    file.insert("Version", 1);
    file.insert("Profile.Count", 1);
    file.insert("Profile.0", kit);
    file.insert("Profile.Default", kit.value("PE.Profile.Id"));
    const Utils::FileName installationFile = KitManager::installationKitsFile();
    // The folder has to exist before the writer saves into it.
    QVERIFY(QDir().mkpath(installationFile.parentDir().toString()));
    Utils::PersistentSettingsWriter writer(installationFile, "OrbelinProfiles");
    QVERIFY(writer.save(file, nullptr));
    m_env->loadKits();
    // Only the installation's file has been written so far, so exactly one kit is expected.
    QCOMPARE(KitManager::kits().size(), 1);
    Kit *desktop = KitManager::kits().first();
    QVERIFY(desktop->isSdkProvided());

    {
        // The page lives in its own block, so that it and its model are gone before the kits are
        // saved and the manager is started anew.
        KitOptionsPage page;
        QWidget *widget = page.widget();
        auto view = widget->findChild<QTreeView *>();
        QVERIFY(view);
        auto model = qobject_cast<KitModel *>(view->model());
        QVERIFY(model);
        KitManagerConfigWidget *editor = model->editorAt(model->indexOf(desktop));
        QComboBox *combo = debuggerCombo(editor);
        QVERIFY(combo);
        QCOMPARE(combo->currentText(), QString("GDB"));
        QVERIFY(!combo->isEnabled());
        auto note = editor->findChild<QLabel *>(QLatin1String("readOnlyNote"));
        QVERIFY(note);
        // The page is never shown, so isVisible() would be false in any case. isHidden() tells
        // whether the note itself was hidden.
        QVERIFY(!note->isHidden());
        QVERIFY2(note->text().contains("comes with the installation"), qPrintable(note->text()));
        QVERIFY2(note->text().contains("clone the kit"), qPrintable(note->text()));

        // The Clone button works on the selected kit, so the row is selected before the button is
        // checked and clicked.
        view->selectionModel()->select(model->indexOf(desktop),
                                       QItemSelectionModel::ClearAndSelect
                                       | QItemSelectionModel::Rows);
        QPushButton *clone = nullptr;
        for (QPushButton *b : widget->findChildren<QPushButton *>()) {
            if (b->text() == "Clone")
                clone = b;
        }
        QVERIFY(clone);
        QVERIFY(clone->isEnabled());
        clone->click();

        KitManagerConfigWidget *cloneEditor =
            model->editorAt(rowNamed(model, "Clone of Desktop"));
        QComboBox *cloneCombo = debuggerCombo(cloneEditor);
        QVERIFY(cloneCombo);
        QVERIFY(cloneCombo->isEnabled());
        QVERIFY(!cloneEditor->findChild<QLabel *>(QLatin1String("readOnlyNote")));
        cloneCombo->setCurrentIndex(cloneCombo->findText("LLDB"));
        // Carries the clone and its new debugger over to the kit manager; finish() then ends the
        // page's work.
        page.apply();
        page.finish();
    }
    // Writes the user file now, since the copy below needs it on disk.
    KitManager::instance()->saveKits();

    // A new start reads both files again.
    const QString userFile = KitManager::userKitsFile().toString();
    // The user's kits are put aside during the restart and put back before loading. QFile::copy()
    // does not overwrite, so copying back works only if the restart left no user file in place.
    const QString saved = m_dir->filePath("saved-profiles.xml");
    QVERIFY(QFile::copy(userFile, saved));
    // m_manager is not replaced here, so the ids in gdb and lldb stay valid for the comparisons
    // below.
    m_env->startKitManager(true);
    QVERIFY(QFile::copy(saved, userFile));
    KitManager::registerKitInformation(new DebuggerKitInformation);
    m_env->loadKits();

    QCOMPARE(KitManager::kits().size(), 2);
    Kit *reread = nullptr;
    Kit *clone = nullptr;
    // Sorts the two kits by origin. As there are exactly two, both pointers are set only if one
    // kit comes from the installation and the other does not.
    for (Kit *k : KitManager::kits())
        (k->isSdkProvided() ? reread : clone) = k;
    QVERIFY(reread);
    QVERIFY(clone);
    QCOMPARE(clone->displayName(), QString("Clone of Desktop"));
    // The installation's kit still has GDB, so the choice made on the clone did not leak into the
    // kit it was copied from.
    QCOMPARE(reread->value(DebuggerKitInformation::id()), gdb);
    QCOMPARE(clone->value(DebuggerKitInformation::id()), lldb);

    // A new page confirms that the clone remains editable after the restart and shows the debugger
    // that was read back.
    KitOptionsPage page;
    auto model = qobject_cast<KitModel *>(page.widget()->findChild<QTreeView *>()->model());
    QComboBox *combo = debuggerCombo(model->editorAt(model->indexOf(clone)));
    QVERIFY(combo);
    QVERIFY(combo->isEnabled());
    QCOMPARE(combo->currentText(), QString("LLDB"));
    page.finish();
}

// Supplies main() with the application object that the widget tests need. The moc include below is
// required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(tst_DebuggerKitInformation)

#include "tst_debuggerkitinformation.moc"

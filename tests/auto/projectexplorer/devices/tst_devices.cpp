/*
 * Checks how devices are turned into maps and back, how a manager names, lists and saves them, and
 * how an edited copy stays apart from the instance until it is applied. Around each test, init()
 * and cleanup() build and drop a fresh environment in a directory of its own, so no device or file
 * passes from one test to the next. Tests of plain list behaviour make their own DeviceManager,
 * while copying, loading and saving go through m_instance. Tests of signals compare the text log
 * kept by recordSignals(), and tests of saving write or read the settings files through the
 * helpers below. Saving needs an earlier load(), hence the order add, load, save.
 */
#include <projectexplorer/devicesupport/desktopdevice.h>
#include <projectexplorer/devicesupport/desktopdevicefactory.h>
#include <projectexplorer/devicesupport/devicemanager.h>
#include <projectexplorer/devicesupport/devicemanagermodel.h>
#include <projectexplorer/devicesupport/idevicefactory.h>

#include <testlib/deviceenvironment.h>
#include <testlib/goldenfile.h>
#include <testlib/modalbox.h>

#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/fileutils.h>
#include <utils/persistentsettings.h>
#include <utils/portlist.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;

namespace {

using TestLib::TestDevice;
const char *const testType = TestLib::testDeviceType;

IDevice::ConstPtr testDevice(const QString &name, const QString &id = QString(), int version = 0)
{
    auto device = new TestDevice(name, id.isEmpty() ? Core::Id() : Core::Id::fromString(id));
    if (version) {
        QVariantMap map = device->toMap();
        map.insert("Version", version);
        device->fromMap(map);
    }
    // The shared pointer takes ownership of the new device.
    return IDevice::ConstPtr(device);
}

// Gives the display names in list order, so that one comparison covers content, order and count.
QStringList names(const DeviceManager &manager)
{
    QStringList result;
    for (int i = 0; i < manager.deviceCount(); ++i)
        result << manager.deviceAt(i)->displayName();
    return result;
}

// Every signal of the manager, in order, with the device name where there is one.
QStringList *recordSignals(DeviceManager *manager, QObject *context)
{
    // The log lives as long as context, whose destruction deletes it and ends the connections made
    // below. Callers must not use the pointer after that.
    auto log = new QStringList;
    QObject::connect(context, &QObject::destroyed, [log] { delete log; });
    // Looks the name up when the signal arrives, so the log shows what a listener would see at
    // that moment. The id stands in when the manager does not have the device.
    auto name = [manager](Core::Id id) {
        const IDevice::ConstPtr d = manager->find(id);
        return d ? d->displayName() : id.toString();
    };
    QObject::connect(manager, &DeviceManager::deviceAdded, context,
                     [=](Core::Id id) { *log << "added " + name(id); });
    // Logs the id without a lookup, so the entry does not depend on whether the manager still
    // holds the device.
    QObject::connect(manager, &DeviceManager::deviceRemoved, context,
                     [=](Core::Id id) { *log << "removed " + id.toString(); });
    QObject::connect(manager, &DeviceManager::deviceUpdated, context,
                     [=](Core::Id id) { *log << "updated " + name(id); });
    QObject::connect(manager, &DeviceManager::deviceListReplaced, context,
                     [=] { *log << "listReplaced"; });
    QObject::connect(manager, &DeviceManager::updated, context, [=] { *log << "updated()"; });
    QObject::connect(manager, &DeviceManager::devicesLoaded, context, [=] { *log << "loaded"; });
    return log;
}

// Calls save by name through the meta-object, which also reaches a slot that is not public. The
// manager lives in the calling thread, so the call is direct and save has run when this returns.
void saveManager(DeviceManager *manager)
{
    QMetaObject::invokeMethod(manager, "save");
}

// Nests the lists the way the devices file has them, with DeviceList and DefaultDevices inside
// DeviceManager. defaults maps a device type to the id of its default device.
QVariantMap devicesDocument(const QVariantList &devices, const QVariantMap &defaults = {})
{
    QVariantMap data;
    data.insert("DeviceList", devices);
    data.insert("DefaultDevices", defaults);
    QVariantMap document;
    document.insert("DeviceManager", data);
    return document;
}

bool writeDevicesFile(const QString &path, const QVariantMap &document)
{
    // The folders of a fresh test directory do not exist yet and have to be made before the file
    // can be written.
    QDir().mkpath(QFileInfo(path).path());
    Utils::PersistentSettingsWriter writer(Utils::FileName::fromString(path), "OrbelinDevices");
    return writer.save(document, nullptr);
}

// The counterpart of devicesDocument(): returns the inner map with the two lists. The result is
// empty when the file cannot be loaded or has no DeviceManager entry.
QVariantMap readDevicesFile(const QString &path)
{
    Utils::PersistentSettingsReader reader;
    if (!reader.load(Utils::FileName::fromString(path)))
        return QVariantMap();
    return reader.restoreValues().value("DeviceManager").toMap();
}

// A small stored device. The type goes under OsType; the key Type means the machine type and is
// left out here.
QVariantMap deviceMap(const QString &name, const QString &type, const QString &id, int version)
{
    QVariantMap map;
    map.insert("Name", name);
    map.insert("OsType", type);
    map.insert("InternalId", id);
    map.insert("Version", version);
    return map;
}

} // namespace

class tst_Devices : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyMapRestoresDefaults();
    void stateTexts_data();
    void stateTexts();
    void mapKeepsDeviceAndMachineTypesApart();
    void desktopDevice();
    void desktopMapWithoutPorts();
    void newDeviceIds();
    void lookUpsOutsideTheList();

    void duplicateNamesGetNumbers();
    void removingTheDefaultOfTwo();
    void instanceRemovesOnlyAutoDetected();
    void replaceInstanceSignalsAndSeparates();
    void modelMarksTheDefault();

    void firstStartWritesDesktopDevice();
    void userAndInstallationDevice_data();
    void userAndInstallationDevice();
    void unknownDevicesSurviveSaving();
    void saveBeforeLoadOrOnCopyWritesNothing();
    void failedWriteIsReportedAndRetried();

private:
    // Where the two files are expected inside the test directory. Tests also compare these paths
    // with those DeviceManager gives, so a mismatch shows as such and not as an empty list.
    QString userFile() const { return m_dir->filePath("config/vortane/devices.xml"); }
    QString installationFile() const { return m_dir->filePath("system/vortane/devices.xml"); }

    // Declared before m_environment and so destroyed after it, the same order that cleanup()
    // follows.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestLib::DeviceEnvironment> m_environment;
    // This pointer and the next are not owned. They point into m_environment and hold only between
    // init() and cleanup().
    DeviceManager *m_instance = nullptr;
    Internal::DesktopDeviceFactory *m_desktopFactory = nullptr;
};

void tst_Devices::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // The environment is built on the directory's path, so the directory has to exist first.
    m_environment.reset(new TestLib::DeviceEnvironment(m_dir->path()));
    m_instance = m_environment->manager.get();
    m_desktopFactory = &m_environment->desktopFactory;
}

void tst_Devices::cleanup()
{
    // The environment goes first, while the directory it was given is still there.
    m_environment.reset();
    m_dir.reset();
}

// Starts from a device with other values than the defaults, so that anything fromMap() left
// untouched would show.
void tst_Devices::emptyMapRestoresDefaults()
{
    TestDevice device("Kept", Core::Id("some id"), IDevice::AutoDetected, IDevice::Emulator);
    device.fromMap(QVariantMap());
    QCOMPARE(device.displayName(), QString());
    QVERIFY(!device.type().isValid());
    // A missing id is replaced by a generated one. Text that is no UUID parses to a null one, so
    // the old "some id" would fail here.
    QVERIFY(!QUuid::fromString(device.id().toString()).isNull());
    QVERIFY(!device.isAutoDetected());
    QCOMPARE(device.machineType(), IDevice::Hardware);
    QCOMPARE(device.freePorts().toText(), QString("10000-10100"));
    QCOMPARE(device.version(), 0);
    QCOMPARE(device.debugServerPath(), QString());

    TestDevice other;
    other.fromMap(QVariantMap());
    // Two empty maps have to give two ids; a fixed fallback would make all such devices the same
    // one.
    QVERIFY(other.id() != device.id());
}

// States are given as plain numbers so that one row can hold 7, which has no text of its own and
// has to give "Invalid".
void tst_Devices::stateTexts_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    QTest::newRow("ready") << 0 << "Ready to use";
    QTest::newRow("connected") << 1 << "Connected";
    QTest::newRow("disconnected") << 2 << "Disconnected";
    QTest::newRow("unknown") << 3 << "Unknown";
    QTest::newRow("out of range") << 7 << "Invalid";
}

void tst_Devices::stateTexts()
{
    QFETCH(int, state);
    QFETCH(QString, text);
    TestDevice device;
    device.setDeviceState(static_cast<IDevice::DeviceState>(state));
    QCOMPARE(device.deviceStateToString(), text);
}

// Two keys are easy to mix up: OsType holds the device type as text, and Type holds the machine
// type as a number.
void tst_Devices::mapKeepsDeviceAndMachineTypesApart()
{
    TestDevice device("Board", Core::Id("board"), IDevice::AutoDetected, IDevice::Emulator);
    device.setFreePorts(Utils::PortList::parsePortList("2000-2002"));
    device.setDebugServerPath("/opt/gdbserver");
    const QVariantMap map = device.toMap();
    QCOMPARE(map.value("OsType").toString(), QString(testType));
    QCOMPARE(map.value("Type").toInt(), int(IDevice::Emulator));
    QCOMPARE(map.value("Origin").toInt(), int(IDevice::AutoDetected));

    TestDevice restored;
    // The state is not part of the map. It is set before fromMap() to show that loading leaves it
    // alone.
    restored.setDeviceState(IDevice::StateConnected);
    restored.fromMap(map);
    // Comparing the maps covers every stored value at once.
    QCOMPARE(restored.toMap(), map);
    QCOMPARE(restored.deviceState(), IDevice::StateConnected);
}

// Pins the stored form of the desktop device, the answers of its factory and what the device says
// it can do.
void tst_Devices::desktopDevice()
{
    const QVariantMap map = DesktopDevice().toMap();
    QCOMPARE(map.value("Name").toString(), QString("Local PC"));
    QCOMPARE(map.value("OsType").toString(), QString("Desktop"));
    QCOMPARE(map.value("InternalId").toString(), QString("Desktop Device"));
    // Compared with bare numbers because these values end up in files: renumbering an enum would
    // change the meaning of files already written, and has to show here.
    QCOMPARE(map.value("Origin").toInt(), 1);
    QCOMPARE(map.value("Type").toInt(), 0);
    QCOMPARE(map.value("FreePortsSpec").toString(), QString("30000-31000"));

    QCOMPARE(IDeviceFactory::find("Desktop"), m_desktopFactory);
    QVERIFY(!m_desktopFactory->canCreate());
    QVERIFY(!IDeviceFactory::find("No.Such.Type"));
    // Type and name are right but the id is empty, and such a map must not be restored.
    QVERIFY(!m_desktopFactory->canRestore(deviceMap("Local PC", "Desktop", QString(), 0)));
    QCOMPARE(m_desktopFactory->displayNameForId("Desktop"), QString("Desktop"));
    QCOMPARE(m_desktopFactory->displayNameForId(testType), QString());

    const DesktopDevice device;
    QCOMPARE(device.displayType(), QString("Desktop"));
    QVERIFY(device.deviceInformation().isEmpty());
    QVERIFY(device.canAutoDetectPorts());
    QVERIFY(device.canCreateProcess());
    QVERIFY(device.canCreateProcessModel());
    QVERIFY(!device.hasDeviceTester());
    QCOMPARE(device.qmlDebugHost(), QString("localhost"));
    // Holding the first operation keeps its address in use, so the second call cannot pass for a
    // new object merely by reusing freed memory, nor fail for it.
    const DeviceProcessSignalOperation::Ptr first = device.signalOperation();
    QVERIFY(first);
    QVERIFY(device.signalOperation() != first);
    const IDevice::Ptr copy = device.clone();
    QCOMPARE(copy->toMap(), device.toMap());
    // Equal maps alone would not show that clone() kept the concrete class.
    QVERIFY(dynamic_cast<DesktopDevice *>(copy.data()));
}

void tst_Devices::newDeviceIds()
{
    // Without an id a device gets a fresh one; an auto-detected one is also reported.
    const TestDevice manual;
    QVERIFY(!QUuid::fromString(manual.id().toString()).isNull());
    QVERIFY(TestDevice().id() != manual.id());
    const TestDevice detected(QString(), Core::Id(), IDevice::AutoDetected);
    QVERIFY(detected.id().isValid());
    QVERIFY(detected.id() != manual.id());
    // An id that is passed in is taken as it is.
    QCOMPARE(TestDevice(QString(), "given").id(), Core::Id("given"));
    // Copies share nothing.
    TestDevice copy(manual);
    // The name changes in the copy only, while the id was carried over, so both objects stand for
    // the same device.
    copy.setDisplayName("Copy");
    QCOMPARE(manual.displayName(), QString());
    QCOMPARE(copy.id(), manual.id());
}

void tst_Devices::lookUpsOutsideTheList()
{
    DeviceManager manager;
    manager.addDevice(testDevice("Only", "only"));
    QVERIFY(manager.deviceAt(0));
    // Valid positions run from 0 to deviceCount() - 1. With one device, 1 is just past the end;
    // this and -1 both give a null pointer.
    QVERIFY(!manager.deviceAt(1));
    QVERIFY(!manager.deviceAt(-1));
    QVERIFY(!manager.defaultDevice("No.Such.Type"));

    // A device the page's copy holds is found through the instance while the copy exists.
    DeviceManager *copy = DeviceManager::cloneInstance();
    QVERIFY(copy);
    copy->addDevice(testDevice("Board", "board"));
    // The pointer leads to the object held by the copy. Looking it up from its raw address has to
    // give that same shared pointer, since a second, unrelated owner would delete the device
    // twice.
    const IDevice::Ptr held = copy->editableDevice("board");
    QCOMPARE(m_instance->fromRawPointer(held.data()), held);
    QCOMPARE(held->sharedFromThis(), held);
    // Has to be set before the call that warns. It also makes the test fail if the warning does
    // not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Device not found\\.$"));
    // A device on the stack that no manager was given, so the lookup has nothing to find.
    const TestDevice loose;
    QVERIFY(!m_instance->fromRawPointer(&loose));
}

// Keys missing from the map fall back to the general defaults and not to the desktop's own values:
// 30000-31000 becomes 10000-10100, auto-detected becomes manual, and "Local PC" becomes an empty
// name.
void tst_Devices::desktopMapWithoutPorts()
{
    QVariantMap map = DesktopDevice().toMap();
    map.remove("FreePortsSpec");
    map.remove("Origin");
    map.remove("Name");
    const IDevice::Ptr device = m_desktopFactory->restore(map);
    QVERIFY(device);
    QCOMPARE(device->freePorts().toText(), QString("10000-10100"));
    QVERIFY(!device->isAutoDetected());
    QCOMPARE(device->displayName(), QString());
}

// A name already taken gets the lowest free number from 2 on. The three boards become Board,
// Board2 and Board3, and the device that asks for Board2 finds it taken and becomes Board22.
void tst_Devices::duplicateNamesGetNumbers()
{
    DeviceManager manager;
    manager.addDevice(testDevice("Board", "a"));
    manager.addDevice(testDevice("Board", "b"));
    manager.addDevice(testDevice("Board", "c"));
    manager.addDevice(testDevice("Board2", "d"));
    // Re-added under its own id: only the old version of itself bears the name.
    manager.addDevice(testDevice("Board3", "c"));
    // The device added again keeps its place, third in the list.
    QCOMPARE(names(manager), QStringList({"Board", "Board2", "Board3", "Board22"}));

    // Many devices of one name: each takes the next free number.
    DeviceManager many;
    QStringList expected("Board");
    many.addDevice(testDevice("Board", "first"));
    // Counts from 2 because the first device keeps the bare name; the last one is Board300.
    for (int i = 2; i <= 300; ++i) {
        many.addDevice(testDevice("Board", "id" + QString::number(i)));
        expected << "Board" + QString::number(i);
    }
    QCOMPARE(names(many), expected);
}

void tst_Devices::removingTheDefaultOfTwo()
{
    DeviceManager manager;
    manager.addDevice(testDevice("First", "first"));
    manager.addDevice(testDevice("Second", "second"));
    // The first device of a type becomes its default without being asked for.
    QCOMPARE(manager.defaultDevice(testType)->displayName(), QString("First"));

    QObject context;
    QStringList *log = recordSignals(&manager, &context);
    manager.removeDevice("first");
    // Removing the default makes the other device the default, which shows as an update of Second.
    // The general updated() comes once, at the end.
    QCOMPARE(*log, QStringList({"removed first", "updated Second", "updated()"}));
    QCOMPARE(manager.defaultDevice(testType)->displayName(), QString("Second"));

    log->clear();
    // Second is the default already, so nothing changes and no signal may be sent.
    manager.setDefaultDevice("second");
    QCOMPARE(*log, QStringList());
}

// The instance keeps a manual device when asked to remove it. On a copy the same call works, and
// the instance does not notice.
void tst_Devices::instanceRemovesOnlyAutoDetected()
{
    m_instance->addDevice(testDevice("Manual", "manual"));
    m_instance->removeDevice("manual");
    QCOMPARE(m_instance->deviceCount(), 1);

    DeviceManager *copy = DeviceManager::cloneInstance();
    QVERIFY(copy);
    copy->removeDevice("manual");
    QCOMPARE(copy->deviceCount(), 0);
    QCOMPARE(m_instance->deviceCount(), 1);
}

void tst_Devices::replaceInstanceSignalsAndSeparates()
{
    m_instance->addDevice(IDevice::ConstPtr(new DesktopDevice));
    DeviceManager *copy = DeviceManager::cloneInstance();
    QVERIFY(copy);
    // Only one copy may exist at a time, so a second request gives null.
    QVERIFY(!DeviceManager::cloneInstance());
    copy->addDevice(testDevice("Board", "board"));
    QCOMPARE(m_instance->deviceCount(), 1);

    QObject context;
    QStringList *log = recordSignals(m_instance, &context);
    DeviceManager::replaceInstance();
    // Replacing sends one listReplaced and no deviceAdded for the new board. A listener that keeps
    // its own list has to read it anew on this signal.
    QCOMPARE(*log, QStringList({"listReplaced", "updated()"}));
    QCOMPARE(names(*m_instance), QStringList({"Local PC", "Board"}));

    // A rename on the page after Apply must wait for the next Apply.
    copy->editableDevice("board")->setDisplayName("Renamed");
    QCOMPARE(m_instance->find("board")->displayName(), QString("Board"));
    // After the replacement both managers hold the board, but as two objects; a shared one would
    // let the rename through at once.
    QVERIFY(m_instance->find("board") != copy->find("board"));
}

void tst_Devices::modelMarksTheDefault()
{
    DeviceManager *copy = DeviceManager::cloneInstance();
    copy->addDevice(testDevice("First", "first"));
    copy->addDevice(testDevice("Second", "second"));
    DeviceManagerModel model(copy);
    // Reads the texts from the model on every call, so the second use shows the state after the
    // change.
    auto texts = [&model] {
        QStringList result;
        for (int row = 0; row < model.rowCount(); ++row)
            result << model.index(row, 0).data().toString();
        return result;
    };
    QCOMPARE(texts(), QStringList({"First (default for Test)", "Second"}));
    QObject context;
    QStringList *log = recordSignals(copy, &context);
    copy->setDefaultDevice("second");
    // Both devices are reported because both texts change: the new default gains the mark and the
    // old one loses it.
    QCOMPARE(*log, QStringList({"updated Second", "updated First", "updated()"}));
    QCOMPARE(texts(), QStringList({"First", "Second (default for Test)"}));
    // The user role carries the device id, which does not change with the displayed name.
    QCOMPARE(model.index(1, 0).data(Qt::UserRole).toString(), QString("second"));
}

void tst_Devices::firstStartWritesDesktopDevice()
{
    QObject context;
    QStringList *log = recordSignals(m_instance, &context);
    // The desktop device is added in code before load(), as there is no file yet that could supply
    // it.
    m_instance->addDevice(IDevice::ConstPtr(new DesktopDevice));
    m_instance->load();
    QCOMPARE(log->count("loaded"), 1);
    // Nothing was stored about defaults, so the only device of its type has to be the default.
    QCOMPARE(m_instance->defaultDevice("Desktop")->id(), Core::Id("Desktop Device"));
    QCOMPARE(DeviceManager::userDevicesFile(), userFile());

    saveManager(m_instance);
    QFile file(userFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The writer's comment carries the time of writing.
    const QByteArray text = QString::fromUtf8(file.readAll())
            .replace(QRegularExpression("<!--[^>]*-->"), "<!-- comment -->").toUtf8();
    // Compares the whole file, so a change in its format shows as well as a wrong value. DATA_DIR
    // is a string literal that the compiler joins with the file name.
    TESTLIB_COMPARE_GOLDEN(text, QStringLiteral(DATA_DIR "/firststart.xml"));
}

// Both files hold a device with the id "shared", and kept names the one that has to win. The
// higher version wins, and the user's file wins a tie.
void tst_Devices::userAndInstallationDevice_data()
{
    QTest::addColumn<int>("userVersion");
    QTest::addColumn<int>("installationVersion");
    QTest::addColumn<QString>("kept");
    QTest::newRow("installation newer") << 1 << 2 << "Installation";
    QTest::newRow("user newer") << 2 << 1 << "User";
    QTest::newRow("tie") << 1 << 1 << "User";
}

void tst_Devices::userAndInstallationDevice()
{
    QFETCH(int, userVersion);
    QFETCH(int, installationVersion);
    QFETCH(QString, kept);
    QVERIFY(writeDevicesFile(userFile(), devicesDocument(
            {deviceMap("User", testType, "shared", userVersion)})));
    QVERIFY(writeDevicesFile(installationFile(), devicesDocument(
            {deviceMap("Installation", testType, "shared", installationVersion),
             deviceMap("Extra", testType, "extra", 0)})));
    QCOMPARE(DeviceManager::installationDevicesFile(), installationFile());

    m_instance->load();
    // The two entries with one id end up as one device. "Extra" is only in the installation file
    // and is taken in every row. With versions 1 and 2 the list is Installation, Extra.
    QCOMPARE(names(*m_instance), QStringList({kept, "Extra"}));
}

// A device whose type has no factory cannot be built, but its data must be written back. Otherwise
// one start without that factory would lose the user's device.
void tst_Devices::unknownDevicesSurviveSaving()
{
    QVariantMap unknown = deviceMap("Phone", "Other.Type", "phone", 3);
    // A key that the devices here do not use, to show that the map is kept as it was read and not
    // rebuilt from known keys.
    unknown.insert("Serial", "XY-1");
    QVariantMap defaults;
    defaults.insert("Other.Type", "phone");
    defaults.insert("Desktop", "Desktop Device");
    QVERIFY(writeDevicesFile(userFile(), devicesDocument({DesktopDevice().toMap(), unknown},
                                                         defaults)));

    m_instance->addDevice(IDevice::ConstPtr(new DesktopDevice));
    QTest::ignoreMessage(QtWarningMsg,
                         "Warning: No factory found for device 'phone' of type 'Other.Type'.");
    m_instance->load();
    QCOMPARE(names(*m_instance), QStringList({"Local PC"}));

    // Through the page's copy too.
    DeviceManager::cloneInstance();
    // The copy's content becomes the instance's, so the unknown device has to be carried over to
    // the copy and back again.
    DeviceManager::replaceInstance();
    m_instance->addDevice(testDevice("Board", "board"));
    saveManager(m_instance);

    const QVariantMap saved = readDevicesFile(userFile());
    const QVariantList list = saved.value("DeviceList").toList();
    // Local PC, Board and the unknown phone make 3.
    QCOMPARE(list.count(), 3);
    QVERIFY(list.contains(unknown));
    // The default for the unknown type has to survive too, though no listed device has that type.
    QCOMPARE(saved.value("DefaultDevices").toMap().value("Other.Type").toString(),
             QString("phone"));
}

// An instance that has not loaded yet does not know what the file holds, so saving then would
// replace the user's devices with an incomplete list. The copy must not write at all, as its
// changes count only once they are applied.
void tst_Devices::saveBeforeLoadOrOnCopyWritesNothing()
{
    m_instance->addDevice(IDevice::ConstPtr(new DesktopDevice));
    saveManager(m_instance);
    QVERIFY(!QFileInfo::exists(userFile()));

    DeviceManager *copy = DeviceManager::cloneInstance();
    m_instance->load();
    saveManager(copy);
    QVERIFY(!QFileInfo::exists(userFile()));
    // The same call that did nothing before load() now writes, so loading is what made the
    // difference.
    saveManager(m_instance);
    QVERIFY(QFileInfo::exists(userFile()));
}

void tst_Devices::failedWriteIsReportedAndRetried()
{
    m_instance->addDevice(IDevice::ConstPtr(new DesktopDevice));
    m_instance->load();
    // A folder where the file should be makes the write fail.
    QVERIFY(QDir().mkpath(userFile()));
    // Has to be set up before saving: the message box blocks inside save until its button is
    // pressed.
    const auto box = TestLib::pressOnNextModalBox({"OK"});
    saveManager(m_instance);
    QVERIFY(box->shown);
    QCOMPARE(box->windowTitle, QString("File Error"));
    // A failed write must not cost the instance its devices.
    QCOMPARE(names(*m_instance), QStringList({"Local PC"}));

    QVERIFY(QDir(userFile()).removeRecursively());
    // No device has changed since the failed attempt, yet this save has to write the file.
    saveManager(m_instance);
    QCOMPARE(readDevicesFile(userFile()).value("DeviceList").toList().count(), 1);
}

// The message box in failedWriteIsReportedAndRetried() needs a widget application, so the variant
// without a GUI would not do.
QTEST_MAIN(tst_Devices)

#include "tst_devices.moc"

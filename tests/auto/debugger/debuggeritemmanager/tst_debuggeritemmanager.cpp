#include <debugger/debuggeritemmanager.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/persistentsettings.h>

#include "../../../testlib/requiretool.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <memory>

using namespace Debugger;
using ExtensionSystem::PluginManager;

static void initResources()
{
    Q_INIT_RESOURCE(debugger);
    Q_INIT_RESOURCE(debuggercdbextension);
}

static QVariantMap itemMap(const QString &id, const QString &name, const QString &command,
                           int engineType, bool autoDetected, const QString &version = QString())
{
    QVariantMap map;
    map.insert(QLatin1String("Id"), id);
    map.insert(QLatin1String("DisplayName"), name);
    map.insert(QLatin1String("Binary"), command);
    map.insert(QLatin1String("EngineType"), engineType);
    map.insert(QLatin1String("AutoDetected"), autoDetected);
    if (!version.isEmpty())
        map.insert(QLatin1String("Version"), version);
    return map;
}

static bool writeDocument(const QString &path, const QString &docType, const QVariantMap &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    Utils::PersistentSettingsWriter writer(Utils::FileName::fromString(path), docType);
    return writer.save(data, nullptr);
}

static QVariantMap readDocument(const QString &path)
{
    Utils::PersistentSettingsReader reader;
    reader.load(Utils::FileName::fromString(path));
    return reader.restoreValues();
}

class tst_DebuggerItemManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void versionAndCount_data();
    void versionAndCount();
    void userAndInstallationFiles();
    void saveLeavesOutUnusableItems();
    void uniqueDisplayName();
    void cdbUnderProgramFiles();
    void legacyKitsFile();
    void probeWaitsForWindow_data();
    void probeWaitsForWindow();
    void hangingProbeDoesNotBlock();
    void helperFilesDeployedOnce();
    void deployReportsFailure();

private:
    QString userFile() const { return m_dir->filePath(QLatin1String("user/vortane/debuggers.xml")); }
    QString installationFile() const
    {
        return m_dir->filePath(QLatin1String("inst/vortane/debuggers.xml"));
    }
    QString fakeDebugger(const QString &name, const QByteArray &body);

    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DebuggerItemManager> m_manager;
};

void tst_DebuggerItemManager::initTestCase()
{
    initResources();
    QStandardPaths::setTestModeEnabled(true);
    m_pluginManager.reset(new PluginManager);
}

void tst_DebuggerItemManager::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    PluginManager::setSettings(new QSettings(m_dir->filePath(QLatin1String("user/user.ini")),
                                             QSettings::IniFormat));
    PluginManager::setGlobalSettings(
        new QSettings(m_dir->filePath(QLatin1String("inst/inst.ini")), QSettings::IniFormat));
    for (const char *variable : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"})
        qunsetenv(variable);
    m_manager.reset(new DebuggerItemManager);
}

void tst_DebuggerItemManager::cleanup()
{
    m_manager.reset();
    PluginManager::setSettings(nullptr);
    PluginManager::setGlobalSettings(nullptr);
    m_dir.reset();
}

QString tst_DebuggerItemManager::fakeDebugger(const QString &name, const QByteArray &body)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("#!/bin/sh\n" + body + '\n');
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
}

void tst_DebuggerItemManager::versionAndCount_data()
{
    QTest::addColumn<QVariant>("version");
    QTest::addColumn<QVariant>("count");
    QTest::addColumn<QList<int>>("entries");
    QTest::addColumn<QStringList>("expected");

    const QList<int> both{0, 1};
    QTest::newRow("version 0") << QVariant(0) << QVariant(2) << both << QStringList();
    QTest::newRow("no version") << QVariant() << QVariant(2) << both << QStringList();
    QTest::newRow("both") << QVariant(1) << QVariant(2) << both
                          << QStringList{QLatin1String("A0"), QLatin1String("A1")};
    QTest::newRow("gap") << QVariant(1) << QVariant(2) << QList<int>{1}
                         << QStringList{QLatin1String("A1")};
    QTest::newRow("entry past count") << QVariant(1) << QVariant(1) << QList<int>{0, 1}
                                      << QStringList{QLatin1String("A0")};
    QTest::newRow("no count") << QVariant(1) << QVariant() << both << QStringList();
    QTest::newRow("negative count") << QVariant(1) << QVariant(-5) << both << QStringList();
    // A damaged count must not make the start-up count to it.
    QTest::newRow("huge count") << QVariant(1) << QVariant(std::numeric_limits<int>::max())
                                << both << QStringList{QLatin1String("A0"), QLatin1String("A1")};
}

void tst_DebuggerItemManager::versionAndCount()
{
    QFETCH(QVariant, version);
    QFETCH(QVariant, count);
    QFETCH(QList<int>, entries);
    QFETCH(QStringList, expected);

    QVariantMap data;
    if (version.isValid())
        data.insert(QLatin1String("Version"), version);
    if (count.isValid())
        data.insert(QLatin1String("DebuggerItem.Count"), count);
    for (int i : entries) {
        data.insert(QString::fromLatin1("DebuggerItem.%1").arg(i),
                    itemMap(QString::fromLatin1("{id-%1}").arg(i), QString::fromLatin1("A%1").arg(i),
                            QString::fromLatin1("/nowhere/gdb%1").arg(i), GdbEngineType, false,
                            QLatin1String("13.1.0")));
    }
    QVERIFY(writeDocument(userFile(), QLatin1String("OrbelinDebuggers"), data));

    m_manager->restoreDebuggers();
    QStringList names;
    for (const DebuggerItem &item : DebuggerItemManager::debuggers())
        names << item.unexpandedDisplayName();
    QCOMPARE(names, expected);
}

void tst_DebuggerItemManager::userAndInstallationFiles()
{
    const QString gdb = fakeDebugger(QLatin1String("gdb"), "echo 'GNU gdb 13.1'");
    const QString missing = m_dir->filePath(QLatin1String("missing-gdb"));

    QVariantMap installation;
    installation.insert(QLatin1String("Version"), 1);
    installation.insert(QLatin1String("DebuggerItem.Count"), 1);
    // The installation's items are auto-detected whatever the file says.
    installation.insert(QLatin1String("DebuggerItem.0"),
                        itemMap(QLatin1String("{inst}"), QLatin1String("System GDB"), gdb,
                                GdbEngineType, false, QLatin1String("13.1.0")));
    QVERIFY(writeDocument(installationFile(), QLatin1String("OrbelinDebuggers"), installation));

    QVariantMap user;
    user.insert(QLatin1String("Version"), 1);
    user.insert(QLatin1String("DebuggerItem.Count"), 5);
    // Equal to the installation's one in all five fields but the id.
    user.insert(QLatin1String("DebuggerItem.0"),
                itemMap(QLatin1String("{copy}"), QLatin1String("System GDB"), gdb, GdbEngineType,
                        true, QLatin1String("13.1.0")));
    user.insert(QLatin1String("DebuggerItem.1"),
                itemMap(QLatin1String("{gone-auto}"), QLatin1String("Gone"), missing,
                        GdbEngineType, true, QLatin1String("13.1.0")));
    user.insert(QLatin1String("DebuggerItem.2"),
                itemMap(QLatin1String("{gone-manual}"), QLatin1String("Gone"), missing,
                        GdbEngineType, false, QLatin1String("13.1.0")));
    user.insert(QLatin1String("DebuggerItem.3"),
                itemMap(QLatin1String("{no-engine}"), QLatin1String("Odd"), gdb, NoEngineType,
                        true, QLatin1String("1.0")));
    user.insert(QLatin1String("DebuggerItem.4"),
                itemMap(QLatin1String("{mine}"), QLatin1String("Mine"), gdb, GdbEngineType, false,
                        QLatin1String("13.1.0")));
    QVERIFY(writeDocument(userFile(), QLatin1String("OrbelinDebuggers"), user));

    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QLatin1String("DebuggerItem \".*missing-gdb\" "
                                                          "\\(\\{gone-auto\\}\\) read from \".*"
                                                          "debuggers.xml\" dropped since the "
                                                          "command is not executable\\.")));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QLatin1String("\\(\\{no-engine\\}\\) read from .* "
                                                          "dropped since it is not valid\\.")));
    m_manager->restoreDebuggers();

    QStringList ids;
    for (const DebuggerItem &item : DebuggerItemManager::debuggers())
        ids << item.id().toString();
    QCOMPARE(ids, (QStringList{QLatin1String("{inst}"), QLatin1String("{gone-manual}"),
                               QLatin1String("{mine}")}));
    QVERIFY(DebuggerItemManager::findById(QLatin1String("{inst}"))->isAutoDetected());
    QCOMPARE(DebuggerItemManager::findByCommand(Utils::FileName::fromString(gdb))->id(),
             QVariant(QLatin1String("{inst}")));

    // A number that names no engine is none, and such an item is not saved.
    QVariantMap odd;
    odd.insert(QLatin1String("Version"), 1);
    odd.insert(QLatin1String("DebuggerItem.Count"), 1);
    odd.insert(QLatin1String("DebuggerItem.0"),
               itemMap(QLatin1String("{odd}"), QLatin1String("Odd"), gdb, 526, false,
                       QLatin1String("1.0")));
    const QString oddFile = m_dir->filePath(QLatin1String("odd.xml"));
    QVERIFY(writeDocument(oddFile, QLatin1String("OrbelinDebuggers"), odd));
    DebuggerItemManager::readDebuggers(Utils::FileName::fromString(oddFile), false);
    QCOMPARE(DebuggerItemManager::findById(QLatin1String("{odd}"))->engineType(), NoEngineType);
    DebuggerItemManager::deregisterDebugger(QLatin1String("{odd}"));

    // Reading a file again adds nothing.
    DebuggerItemManager::readDebuggers(Utils::FileName::fromString(installationFile()), true);
    QCOMPARE(DebuggerItemManager::debuggers().size(), 3);
}

void tst_DebuggerItemManager::saveLeavesOutUnusableItems()
{
    DebuggerItem noEngine;
    noEngine.createId();
    noEngine.setUnexpandedDisplayName(QLatin1String("None"));
    noEngine.setCommand(Utils::FileName::fromString(QLatin1String("/x/none")));
    DebuggerItemManager::registerDebugger(noEngine);
    for (const char *name : {"First", "Second"}) {
        DebuggerItem item;
        item.setUnexpandedDisplayName(QLatin1String(name));
        item.setEngineType(GdbEngineType);
        item.setCommand(Utils::FileName::fromString(QLatin1String("/x/") + QLatin1String(name)));
        item.setVersion(QLatin1String("13.1.0"));
        DebuggerItemManager::registerDebugger(item);
    }
    QCOMPARE(DebuggerItemManager::debuggers().size(), 3);

    DebuggerItemManager::saveDebuggers();
    const QVariantMap saved = readDocument(userFile());
    QCOMPARE(saved.value(QLatin1String("Version")).toInt(), 1);
    QCOMPARE(saved.value(QLatin1String("DebuggerItem.Count")).toInt(), 2);
    QCOMPARE(saved.value(QLatin1String("DebuggerItem.0")).toMap().value(QLatin1String("DisplayName")),
             QVariant(QLatin1String("First")));
    QCOMPARE(saved.value(QLatin1String("DebuggerItem.1")).toMap().value(QLatin1String("DisplayName")),
             QVariant(QLatin1String("Second")));
    QVERIFY(!saved.contains(QLatin1String("DebuggerItem.2")));

    // Saved and read back by a new manager: the same two, once.
    m_manager.reset();
    m_manager.reset(new DebuggerItemManager);
    m_manager->restoreDebuggers();
    m_manager->restoreDebuggers();
    QCOMPARE(DebuggerItemManager::debuggers().size(), 2);
}

void tst_DebuggerItemManager::uniqueDisplayName()
{
    for (const char *name : {"New Debugger", "New Debugger (1)"}) {
        DebuggerItem item;
        item.setUnexpandedDisplayName(QLatin1String(name));
        item.setEngineType(GdbEngineType);
        DebuggerItemManager::registerDebugger(item);
    }
    QCOMPARE(DebuggerItemManager::uniqueDisplayName(QLatin1String("New Debugger")),
             QLatin1String("New Debugger (1) (1)"));
    QCOMPARE(DebuggerItemManager::uniqueDisplayName(QLatin1String("Other")),
             QLatin1String("Other"));
}

void tst_DebuggerItemManager::cdbUnderProgramFiles()
{
    const QString programFiles = m_dir->filePath(QLatin1String("Program Files"));
    const QString cdb = programFiles + QLatin1String("/Windows Kits/10/Debuggers/x64/cdb.exe");
    QVERIFY(QDir().mkpath(QFileInfo(cdb).absolutePath()));
    // x86 holds a file that cannot be run: not a candidate.
    QVERIFY(QDir().mkpath(programFiles + QLatin1String("/Windows Kits/10/Debuggers/x86")));
    QFile plain(programFiles + QLatin1String("/Windows Kits/10/Debuggers/x86/cdb.exe"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QFile file(cdb);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
    qputenv("ProgramFiles", programFiles.toLocal8Bit());
    // The same folder under a second variable gives no second item.
    qputenv("ProgramW6432", programFiles.toLocal8Bit());

    m_manager->restoreDebuggers();
    m_manager->restoreDebuggers();

    const QList<DebuggerItem> items = DebuggerItemManager::debuggers();
    QCOMPARE(items.size(), 1);
    const DebuggerItem &item = items.first();
    QCOMPARE(item.unexpandedDisplayName(),
             QLatin1String("Auto-detected CDB at ") + QDir::toNativeSeparators(cdb));
    QCOMPARE(item.engineType(), CdbEngineType);
    QVERIFY(item.isAutoDetected());
    QVERIFY(item.id().isValid());

    // Saved at one start, found by command at the next.
    DebuggerItemManager::saveDebuggers();
    m_manager.reset();
    m_manager.reset(new DebuggerItemManager);
    m_manager->restoreDebuggers();
    QCOMPARE(DebuggerItemManager::debuggers().size(), 1);
}

void tst_DebuggerItemManager::legacyKitsFile()
{
    const QString gdb = fakeDebugger(
        QLatin1String("old-gdb"),
        "echo 'GNU gdb (GDB) 12.1'; echo 'This GDB was configured as \"x86_64-linux-gnu\".'");

    auto kit = [](const QString &name, const QVariant &debugger) {
        QVariantMap data;
        data.insert(QLatin1String("Debugger.Information"), debugger);
        QVariantMap map;
        map.insert(QLatin1String("PE.Profile.Name"), name);
        map.insert(QLatin1String("PE.Profile.Data"), data);
        return map;
    };
    QVariantMap binary;
    binary.insert(QLatin1String("Binary"), gdb);
    QVariantMap profiles;
    profiles.insert(QLatin1String("Profile.0"), kit(QLatin1String("Auto"), QLatin1String("auto")));
    profiles.insert(QLatin1String("Profile.1"), kit(QLatin1String("Id"), QLatin1String("{1234}")));
    profiles.insert(QLatin1String("Profile.2"),
                    kit(QLatin1String("Gone"), m_dir->filePath(QLatin1String("none"))));
    profiles.insert(QLatin1String("Profile.3"), kit(QLatin1String("Old Desktop"), binary));
    profiles.insert(QLatin1String("Profile.4"), kit(QLatin1String("Same"), gdb));
    profiles.insert(QLatin1String("Profile.Count"), 5);
    QVERIFY(writeDocument(m_dir->filePath(QLatin1String("user/vortane/profiles.xml")),
                          QLatin1String("OrbelinProfiles"), profiles));

    m_manager->restoreDebuggers();
    QList<DebuggerItem> items = DebuggerItemManager::debuggers();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first().unexpandedDisplayName(), QLatin1String("Extracted from Kit Old Desktop"));
    QVERIFY(items.first().isAutoDetected());
    // Not run before the window is up.
    QCOMPARE(items.first().engineType(), NoEngineType);
    QCOMPARE(DebuggerItemManager::pendingProbeCount(), 1);

    DebuggerItemManager::probePendingDebuggers();
    QTRY_COMPARE(DebuggerItemManager::pendingProbeCount(), 0);
    items = DebuggerItemManager::debuggers();
    QCOMPARE(items.first().engineType(), GdbEngineType);
    QCOMPARE(items.first().version(), QLatin1String("12.1.0"));
    QCOMPARE(items.first().abiNames(), QStringList{QLatin1String("x86-linux-generic-elf-64bit")});
}

void tst_DebuggerItemManager::probeWaitsForWindow_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("engineType");
    QTest::newRow("gdb") << QString::fromLatin1("gdb") << int(GdbEngineType);
    QTest::newRow("lldb") << QString::fromLatin1("lldb") << int(LldbEngineType);
}

void tst_DebuggerItemManager::probeWaitsForWindow()
{
    QFETCH(QString, tool);
    QFETCH(int, engineType);
    const QString command = QStandardPaths::findExecutable(tool);
    VORTANE_REQUIRE_TOOL(!command.isEmpty(), qPrintable(tool));

    QVariantMap data;
    data.insert(QLatin1String("Version"), 1);
    data.insert(QLatin1String("DebuggerItem.Count"), 1);
    QVariantMap map = itemMap(QLatin1String("{probe}"), tool, command, engineType, false);
    map.remove(QLatin1String("EngineType"));
    data.insert(QLatin1String("DebuggerItem.0"), map);
    QVERIFY(writeDocument(userFile(), QLatin1String("OrbelinDebuggers"), data));

    m_manager->restoreDebuggers();
    QCOMPARE(DebuggerItemManager::debuggers().size(), 1);
    QVERIFY(DebuggerItemManager::debuggers().first().version().isEmpty());
    QCOMPARE(DebuggerItemManager::pendingProbeCount(), 1);

    DebuggerItemManager::probePendingDebuggers();
    QTRY_COMPARE_WITH_TIMEOUT(DebuggerItemManager::pendingProbeCount(), 0, 30000);
    const DebuggerItem item = DebuggerItemManager::debuggers().first();
    QCOMPARE(int(item.engineType()), engineType);
    QVERIFY(!item.version().isEmpty());
    QVERIFY(!item.abis().isEmpty());

    DebuggerItemManager::saveDebuggers();
    const QVariantMap saved = readDocument(userFile());
    QCOMPARE(saved.value(QLatin1String("Version")).toInt(), 1);
    QCOMPARE(saved.value(QLatin1String("DebuggerItem.Count")).toInt(), 1);
    const QVariantMap savedItem = saved.value(QLatin1String("DebuggerItem.0")).toMap();
    QCOMPARE(savedItem.value(QLatin1String("Version")).toString(), item.version());
    QCOMPARE(savedItem.value(QLatin1String("Id")).toString(), QLatin1String("{probe}"));
}

void tst_DebuggerItemManager::hangingProbeDoesNotBlock()
{
    const QString hanging = fakeDebugger(QLatin1String("hanging-gdb"), "exec sleep 60");
    QVariantMap data;
    data.insert(QLatin1String("Version"), 1);
    data.insert(QLatin1String("DebuggerItem.Count"), 1);
    data.insert(QLatin1String("DebuggerItem.0"),
                itemMap(QLatin1String("{hang}"), QLatin1String("Hang"), hanging, GdbEngineType,
                        false));
    QVERIFY(writeDocument(userFile(), QLatin1String("OrbelinDebuggers"), data));

    QElapsedTimer timer;
    timer.start();
    m_manager->restoreDebuggers();
    DebuggerItemManager::probePendingDebuggers();
    // A blocking probe would wait the whole minute; half of it tells the two apart on any load.
    QVERIFY2(timer.elapsed() < 30000, QByteArray::number(timer.elapsed()).constData());
    QCOMPARE(DebuggerItemManager::pendingProbeCount(), 1);
    // Destroying the manager ends the probe.
    m_manager.reset();
    QCOMPARE(DebuggerItemManager::pendingProbeCount(), 0);
}

void tst_DebuggerItemManager::helperFilesDeployedOnce()
{
    const QString folder = DebuggerItemManager::helperFilesDirectory();
    QVERIFY(!folder.isEmpty());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                            | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                            | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(QFileInfo(folder).permissions() & others, QFileDevice::Permissions());
    QVERIFY(QFileInfo(folder).isWritable());

    for (const char *list : {":/debugger/python/filelist.txt",
                             ":/debugger/cdb/extension/filelist.txt"}) {
        QFile listFile{QString::fromLatin1(list)};
        QVERIFY(listFile.open(QIODevice::ReadOnly));
        const QList<QByteArray> names = listFile.readAll().split('\n');
        for (const QByteArray &line : names) {
            const QString name = QString::fromLatin1(line.trimmed());
            if (name.isEmpty())
                continue;
            QFile resource(name);
            QVERIFY2(resource.open(QIODevice::ReadOnly), qPrintable(name));
            QFile deployed(folder + QLatin1Char('/') + QFileInfo(name).fileName());
            QVERIFY2(deployed.open(QIODevice::ReadOnly), qPrintable(deployed.fileName()));
            QCOMPARE(deployed.readAll(), resource.readAll());
        }
    }

    // A second engine gets the same folder; nothing is copied again.
    QFile dumper(folder + QLatin1String("/dumper.py"));
    QVERIFY(dumper.open(QIODevice::WriteOnly | QIODevice::Truncate));
    dumper.close();
    QCOMPARE(DebuggerItemManager::helperFilesDirectory(), folder);
    QCOMPARE(QFileInfo(dumper.fileName()).size(), qint64(0));

    m_manager.reset();
    QVERIFY(!QFileInfo::exists(folder));
}

void tst_DebuggerItemManager::deployReportsFailure()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QLatin1String("^Cannot write ")));
    QVERIFY(!DebuggerItemManager::deployListedFiles(m_dir->filePath(QLatin1String("no/such")),
                                                    QLatin1String(":/debugger/python/filelist.txt")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QLatin1String("^Cannot read ")));
    QVERIFY(!DebuggerItemManager::deployListedFiles(m_dir->path(),
                                                    QLatin1String(":/no/such/list.txt")));
}

QTEST_GUILESS_MAIN(tst_DebuggerItemManager)

#include "tst_debuggeritemmanager.moc"

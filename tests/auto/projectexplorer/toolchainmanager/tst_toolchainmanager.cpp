/*
 * Runs the tool chain manager on settings files written to a temporary folder, then checks which
 * chains it holds and what it writes back. For each test, init() sets up a plugin manager, three
 * factories and a manager that has not loaded yet; the test writes its files, calls restore() and
 * compares display names in list order. Chains the manager accepts belong to it, while refused
 * ones stay with the test, hence the unique_ptr around some of them. The factories are in the pool
 * as plain pointers and must leave it before they are destroyed.
 */
#include <projectexplorer/gcctoolchain.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/toolchainmanager.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/fileutils.h>
#include <utils/persistentsettings.h>

#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/resource.h>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;
using ExtensionSystem::PluginManager;

namespace {

const char gccType[] = "ProjectExplorer.ToolChain.Gcc";
const char clangType[] = "ProjectExplorer.ToolChain.Clang";

// One stored chain of the GCC family as the tool chains file holds it.
QVariantMap storedChain(const char *type, const QString &id, const QString &compiler,
                        bool autoDetected, const QString &name = QString())
{
    // The stored id is the type and the chain's own id joined by a colon: gccType with "{a}" gives
    // "ProjectExplorer.ToolChain.Gcc:{a}". Without a name the id doubles as display name, so
    // registeredNames() shows which entry survived.
    QVariantMap map;
    map.insert("ProjectExplorer.ToolChain.Id", QString::fromLatin1(type) + ':' + id);
    map.insert("ProjectExplorer.ToolChain.DisplayName", name.isEmpty() ? id : name);
    map.insert("ProjectExplorer.ToolChain.Autodetect", autoDetected);
    map.insert("ProjectExplorer.GccToolChain.Path", compiler);
    // The ABI is the same in every map built here, so two entries of one type are equal as soon as
    // their compiler paths match.
    map.insert("ProjectExplorer.GccToolChain.TargetAbi", "x86-linux-generic-elf-64bit");
    return map;
}

// Finds one GCC chain on this machine, or restores nothing at all.
class TestGccFactory : public GccToolChainFactory
{
public:
    QString detectedCompiler;
    bool refusesRestore = false;
    QList<ToolChain *> known;

    QList<ToolChain *> autoDetect(const QList<ToolChain *> &alreadyKnown) override
    {
        known = alreadyKnown;
        if (detectedCompiler.isEmpty())
            return {};
        auto tc = new GccToolChain(ToolChain::AutoDetection);
        tc->setCompilerCommand(Utils::FileName::fromString(detectedCompiler));
        // Same ABI as in storedChain(), so with the same compiler the fresh chain equals a stored
        // one and the manager has to choose between them.
        tc->setTargetAbi(Abi("x86-linux-generic-elf-64bit"));
        return {tc};
    }
    ToolChain *restore(const QVariantMap &data) override
    {
        return refusesRestore ? nullptr : GccToolChainFactory::restore(data);
    }
};

} // anonymous namespace

class tst_ToolChainManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void userFileMerge();
    void entriesAfterGapAreNotRead();
    void oldVersionYieldsNothing();
    void storedAutoDetectedChains();
    void redetectedChainsKeepTheirStoredSelves();
    void failedRestoreTriesNextFactory();
    void saveWritesValidChainsRenumbered();
    void saveWithoutValidChains();
    void registration();
    void findToolChainOfManyColons();
    void updatesOfRegisteredChainsOnly();

private:
    // A count below zero means the number of list entries. An empty map in the list takes up an
    // index without writing a key, which is how a test makes a gap.
    void writeFile(const Utils::FileName &file, const QList<QVariantMap> &chains,
                   int count = -1, int version = 1);
    QVariantMap savedData() const;
    void restore() { m_manager->restoreToolChains(); }
    QStringList registeredNames() const;

    QTemporaryDir m_dir;
    QString m_compiler;
    // Lies in a folder that is never created, so a chain using it is invalid.
    QString m_missing;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<ToolChainFactory> m_mingw;
    std::unique_ptr<ToolChainFactory> m_gcc;
    std::unique_ptr<ToolChainFactory> m_clang;
    std::unique_ptr<ToolChainManager> m_manager;
};

void tst_ToolChainManager::initTestCase()
{
    // Keeps standard paths away from the real settings of the user running the test.
    QStandardPaths::setTestModeEnabled(true);
    qRegisterMetaType<ProjectExplorer::ToolChain *>("ProjectExplorer::ToolChain*");
    QVERIFY(m_dir.isValid());
    m_compiler = m_dir.filePath("g++");
    QFile compiler(m_compiler);
    QVERIFY(compiler.open(QIODevice::WriteOnly));
    // A script that does nothing is enough: these tests need a path to an executable file, not a
    // compiler that answers.
    compiler.write("#!/bin/sh\nexit 0\n");
    compiler.close();
    compiler.setPermissions(compiler.permissions() | QFile::ExeOwner);
    m_missing = m_dir.filePath("missing/g++");
}

void tst_ToolChainManager::init()
{
    // Named after the running test, so files saved by one test are not read by the next.
    const QString folder = m_dir.filePath(QTest::currentTestFunction());
    m_pluginManager.reset(new PluginManager);
    // The manager derives its user file from the folder of these settings: in userFileMerge() it
    // ends in "userFileMerge/config/vortane/toolchains.xml". The settings must therefore be in
    // place before a test asks for the path.
    PluginManager::setSettings(new QSettings(folder + "/config/user.ini", QSettings::IniFormat));
    PluginManager::setGlobalSettings(new QSettings(folder + "/system/global.ini",
                                                   QSettings::IniFormat));
    m_mingw.reset(new MingwToolChainFactory);
    m_gcc.reset(new GccToolChainFactory);
    m_clang.reset(new ClangToolChainFactory);
    PluginManager::addObject(m_mingw.get());
    PluginManager::addObject(m_gcc.get());
    PluginManager::addObject(m_clang.get());
    m_manager.reset(new ToolChainManager);
}

void tst_ToolChainManager::cleanup()
{
    // The manager goes first, while the factories and the plugin manager still exist. The
    // factories then leave the pool in reverse order but stay allocated until the next init()
    // replaces them or the test object ends.
    m_manager.reset();
    PluginManager::removeObject(m_clang.get());
    PluginManager::removeObject(m_gcc.get());
    PluginManager::removeObject(m_mingw.get());
    m_pluginManager.reset();
}

void tst_ToolChainManager::writeFile(const Utils::FileName &file,
                                     const QList<QVariantMap> &chains, int count, int version)
{
    QVariantMap data;
    data.insert("Version", version);
    data.insert("ToolChain.Count", count < 0 ? chains.size() : count);
    for (int i = 0; i < chains.size(); ++i) {
        if (!chains.at(i).isEmpty())
            data.insert("ToolChain." + QString::number(i), chains.at(i));
    }
    Utils::PersistentSettingsWriter writer(file, "OrbelinToolChains");
    QVERIFY(writer.save(data, nullptr));
}

QVariantMap tst_ToolChainManager::savedData() const
{
    Utils::PersistentSettingsReader reader;
    // With no readable file the result is an empty map, whose "Version" reads as 0, so a
    // comparison with 1 fails rather than passing by accident.
    if (!reader.load(ToolChainManager::userToolChainsFile()))
        return {};
    return reader.restoreValues();
}

QStringList tst_ToolChainManager::registeredNames() const
{
    QStringList names;
    for (const ToolChain *tc : ToolChainManager::toolChains())
        names.append(tc->displayName());
    return names;
}

void tst_ToolChainManager::userFileMerge()
{
    const Utils::FileName user = ToolChainManager::userToolChainsFile();
    QVERIFY(user.toString().endsWith("/config/vortane/toolchains.xml"));
    // Five entries, two survivors: "{a-again}" equals "{a}" in type, compiler and ABI, no factory
    // takes "Unknown.Type", and "{invalid}" is a manual chain without a compiler. "{c}" has the
    // same compiler as "{a}" but another type, so it is no duplicate.
    writeFile(user, {storedChain(gccType, "{a}", m_compiler, false),
                     storedChain(gccType, "{a-again}", m_compiler, false),
                     storedChain("Unknown.Type", "{u}", m_compiler, false),
                     storedChain(clangType, "{invalid}", m_missing, false),
                     storedChain(clangType, "{c}", m_compiler, false)});

    // Must be announced before restore(); QtTest also fails the test if the message never comes.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(
            QString("Warning: '%1': Unable to restore compiler type 'Unknown.Type' for tool "
                    "chain {u}.").arg(user.toUserOutput())));
    QSignalSpy loaded(m_manager.get(), &ToolChainManager::toolChainsLoaded);
    restore();
    QCOMPARE(loaded.count(), 1);
    QVERIFY(ToolChainManager::isLoaded());
    QCOMPARE(registeredNames(), QStringList({"{a}", "{c}"}));
    QVERIFY(dynamic_cast<ClangToolChain *>(ToolChainManager::toolChains().at(1)));
    // A second restore changes nothing.
    restore();
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(registeredNames(), QStringList({"{a}", "{c}"}));

    // Saving drops the duplicate and renumbers.
    m_manager->saveToolChains();
    const QVariantMap saved = savedData();
    QCOMPARE(saved.value("Version").toInt(), 1);
    QCOMPARE(saved.value("ToolChain.Count").toInt(), 2);
    // "{c}" sat at index 4 of the file and moves up to 1. The type prefix is back in front of the
    // id.
    QCOMPARE(saved.value("ToolChain.1").toMap().value("ProjectExplorer.ToolChain.Id").toString(),
             QString("ProjectExplorer.ToolChain.Clang:{c}"));
}

void tst_ToolChainManager::entriesAfterGapAreNotRead()
{
    // Keys 0 and 2 are written, key 1 is not, and the count of 3 covers them all. "{third}" is
    // valid and no duplicate, so the gap alone keeps it out.
    writeFile(ToolChainManager::userToolChainsFile(),
              {storedChain(gccType, "{first}", m_compiler, false), QVariantMap(),
               storedChain(clangType, "{third}", m_compiler, false)}, 3);
    restore();
    QCOMPARE(registeredNames(), QStringList("{first}"));
}

void tst_ToolChainManager::oldVersionYieldsNothing()
{
    // The chain itself would be accepted; version 0 in place of 1 is what empties the result.
    writeFile(ToolChainManager::userToolChainsFile(),
              {storedChain(gccType, "{old}", m_compiler, false)}, -1, 0);
    restore();
    QVERIFY(ToolChainManager::toolChains().isEmpty());
}

void tst_ToolChainManager::storedAutoDetectedChains()
{
    writeFile(ToolChainManager::installationToolChainsFile(),
              {storedChain(gccType, "{shared}", m_missing, false, "installation")});
    // Four cases: "{manual}" stays as it is; "{gone-valid}" is not detected again and becomes
    // manual; "{gone-invalid}" is not detected either and has no compiler, so it is dropped; the
    // user's "{shared}" gives way to the installation's chain of the same id, even though only the
    // user's has a compiler.
    writeFile(ToolChainManager::userToolChainsFile(),
              {storedChain(gccType, "{manual}", m_compiler, false),
               storedChain(clangType, "{gone-valid}", m_compiler, true),
               storedChain(clangType, "{gone-invalid}", m_missing, true),
               storedChain(gccType, "{shared}", m_compiler, true, "user copy")});
    restore();

    // Demoted first, then the installation's chains whatever their validity, then manual ones.
    QCOMPARE(registeredNames(), QStringList({"{gone-valid}", "installation", "{manual}"}));
    const QList<ToolChain *> chains = ToolChainManager::toolChains();
    QCOMPARE(chains.at(0)->detection(), ToolChain::ManualDetection);
    QCOMPARE(chains.at(1)->detection(), ToolChain::AutoDetection);
    QVERIFY(!chains.at(1)->isValid());
    QCOMPARE(chains.at(2)->detection(), ToolChain::ManualDetection);
}

void tst_ToolChainManager::redetectedChainsKeepTheirStoredSelves()
{
    // On the stack, so it leaves the pool right after restore(), before a failing check can end
    // the test early.
    TestGccFactory detecting;
    detecting.detectedCompiler = m_compiler;
    PluginManager::addObject(&detecting);
    // All three entries equal what the factory detects. "{found}" comes first and stands for the
    // detected chain, "{found-twice}" repeats it and goes, and "{manual}" stays, because a manual
    // chain may match a detected one.
    writeFile(ToolChainManager::userToolChainsFile(),
              {storedChain(gccType, "{found}", m_compiler, true, "found again"),
               storedChain(gccType, "{found-twice}", m_compiler, true, "stored twice"),
               storedChain(gccType, "{manual}", m_compiler, false)});
    restore();
    PluginManager::removeObject(&detecting);

    // The factory is handed the stored auto-detected chains; what it finds again
    // stays the stored chain, and neither the repeat nor the fresh copy is kept.
    QCOMPARE(detecting.known.size(), 2);
    QCOMPARE(registeredNames(), QStringList({"found again", "{manual}"}));
    const QList<ToolChain *> chains = ToolChainManager::toolChains();
    QCOMPARE(chains.at(0)->id(), QByteArray("{found}"));
    // A fresh chain would say AutoDetection, and one not found again ManualDetection.
    QCOMPARE(chains.at(0)->detection(), ToolChain::AutoDetectionFromSettings);
}

void tst_ToolChainManager::failedRestoreTriesNextFactory()
{
    // The refusing factory comes first in the pool.
    PluginManager::removeObject(m_clang.get());
    PluginManager::removeObject(m_gcc.get());
    PluginManager::removeObject(m_mingw.get());
    TestGccFactory refusing;
    refusing.refusesRestore = true;
    PluginManager::addObject(&refusing);
    PluginManager::addObject(m_mingw.get());
    PluginManager::addObject(m_gcc.get());
    PluginManager::addObject(m_clang.get());
    writeFile(ToolChainManager::userToolChainsFile(),
              {storedChain(gccType, "{gcc}", m_compiler, false)});
    restore();
    PluginManager::removeObject(&refusing);
    // The refusing factory returned null for this map; the regular GCC factory further down the
    // pool restored it.
    QCOMPARE(registeredNames(), QStringList("{gcc}"));
}

void tst_ToolChainManager::saveWritesValidChainsRenumbered()
{
    restore();
    auto valid = new GccToolChain(ToolChain::AutoDetection);
    valid->setCompilerCommand(Utils::FileName::fromString(m_compiler));
    auto invalid = new GccToolChain(ToolChain::ManualDetection);
    invalid->setCompilerCommand(Utils::FileName::fromString(m_missing));
    auto second = new ClangToolChain(ToolChain::ManualDetection);
    second->setCompilerCommand(Utils::FileName::fromString(m_compiler));
    // An invalid chain may be registered; validity is looked at when saving. It comes first in the
    // list, yet the save skips it without using up an index: valid becomes 0 and second becomes 1.
    // A gap would end the next reading early, as entriesAfterGapAreNotRead() shows.
    QVERIFY(ToolChainManager::registerToolChain(invalid));
    QVERIFY(ToolChainManager::registerToolChain(valid));
    QVERIFY(ToolChainManager::registerToolChain(second));

    m_manager->saveToolChains();
    const QVariantMap saved = savedData();
    QCOMPARE(saved.value("ToolChain.Count").toInt(), 2);
    const QVariantMap first = saved.value("ToolChain.0").toMap();
    QCOMPARE(first.value("ProjectExplorer.ToolChain.Id").toString(),
             QString("ProjectExplorer.ToolChain.Gcc:") + QString::fromUtf8(valid->id()));
    QCOMPARE(first.value("ProjectExplorer.ToolChain.Autodetect").toBool(), true);
    QCOMPARE(first.value("ProjectExplorer.GccToolChain.Path").toString(), m_compiler);
    QCOMPARE(saved.value("ToolChain.1").toMap().value("ProjectExplorer.ToolChain.DisplayName")
             .toString(), QString("Clang"));
    QVERIFY(!saved.contains("ToolChain.2"));
}

void tst_ToolChainManager::saveWithoutValidChains()
{
    restore();
    m_manager->saveToolChains();
    const QVariantMap saved = savedData();
    // The count alone would prove little: a file that was never written also reads as 0.
    QCOMPARE(saved.value("Version").toInt(), 1);
    QCOMPARE(saved.value("ToolChain.Count").toInt(), 0);
    QFile file(ToolChainManager::userToolChainsFile().toString());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("<!DOCTYPE OrbelinToolChains>"));
}

void tst_ToolChainManager::registration()
{
    // Nothing can be registered until the manager has loaded, so this chain stays owned by the
    // test.
    std::unique_ptr<GccToolChain> early(new GccToolChain(ToolChain::ManualDetection));
    QVERIFY(!ToolChainManager::registerToolChain(early.get()));
    QVERIFY(!ToolChainManager::isLoaded());
    restore();

    auto manual = new GccToolChain(ToolChain::ManualDetection);
    manual->setCompilerCommand(Utils::FileName::fromString(m_compiler));
    QSignalSpy changed(m_manager.get(), &ToolChainManager::toolChainsChanged);
    QVERIFY(ToolChainManager::registerToolChain(manual));
    // The same pointer again counts as success but announces nothing, hence the one signal.
    QVERIFY(ToolChainManager::registerToolChain(manual));
    QCOMPARE(changed.count(), 1);

    // An equal manual chain is refused, an equal auto-detected one accepted.
    std::unique_ptr<ToolChain> equalManual(manual->clone());
    QVERIFY(!ToolChainManager::registerToolChain(equalManual.get()));
    // Neither auto-detected chain has a compiler set, which makes them equal; both are accepted,
    // and release() hands the second one over to the manager.
    auto autoDetected = new GccToolChain(ToolChain::AutoDetection);
    QVERIFY(ToolChainManager::registerToolChain(autoDetected));
    std::unique_ptr<GccToolChain> sameAuto(new GccToolChain(ToolChain::AutoDetection));
    QVERIFY(ToolChainManager::registerToolChain(sameAuto.release()));

    // Settings store the id with its type prefix, so the lookup must work with and without it.
    const QByteArray stored = QByteArray(gccType) + ':' + manual->id();
    QCOMPARE(ToolChainManager::findToolChain(stored), manual);
    QCOMPARE(ToolChainManager::findToolChain(manual->id()), manual);

    // Another chain under a registered id is refused.
    std::unique_ptr<GccToolChain> sameId(new GccToolChain(ToolChain::ManualDetection));
    // fromMap() brings over the id; the other compiler then makes the chain unequal, so the id
    // alone is the ground for refusal.
    QVERIFY(sameId->fromMap(manual->toMap()));
    sameId->setCompilerCommand(Utils::FileName::fromString(m_missing));
    QCOMPARE(sameId->id(), manual->id());
    QVERIFY(!ToolChainManager::registerToolChain(sameId.get()));
    QVERIFY(!ToolChainManager::findToolChain(QByteArray()));
    QVERIFY(!ToolChainManager::findToolChain("nothing"));

    QSignalSpy removed(m_manager.get(), &ToolChainManager::toolChainRemoved);
    ToolChainManager::deregisterToolChain(autoDetected);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(ToolChainManager::toolChains().size(), 2);
}

static long peakResidentKiB()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    // A high-water mark, in KiB on Linux. It never falls, so a difference of two readings also
    // covers memory freed in between.
    return usage.ru_maxrss;
}

// A project's user file can name any id: each colon is one more try, and no
// try copies the rest of the id.
void tst_ToolChainManager::findToolChainOfManyColons()
{
    restore();
    auto tc = new GccToolChain(ToolChain::ManualDetection);
    QVERIFY(ToolChainManager::registerToolChain(tc));

    // Tried whole, then as "b:" plus the id, then as the bare id, which matches.
    QCOMPARE(ToolChainManager::findToolChain("a:b:" + tc->id()), tc);
    QVERIFY(!ToolChainManager::findToolChain(tc->id() + ':'));
    QVERIFY(!ToolChainManager::findToolChain(":::"));

    // Holding a copy of the rest at each of the 30000 colons would take about 30000 * 30000 / 2 =
    // 450 million bytes, far over the 64 MiB allowed. The first reading is taken once this array
    // exists, so the array itself is not counted.
    const QByteArray colons(30000, ':');
    const long before = peakResidentKiB();
    QCOMPARE(ToolChainManager::findToolChain(colons + tc->id()), tc);
    QVERIFY(!ToolChainManager::findToolChain(colons));
    QVERIFY2(peakResidentKiB() - before < 64 * 1024,
             qPrintable(QString("peak grew by %1 KiB").arg(peakResidentKiB() - before)));
}

void tst_ToolChainManager::updatesOfRegisteredChainsOnly()
{
    restore();
    auto tc = new GccToolChain(ToolChain::ManualDetection);
    QSignalSpy updated(m_manager.get(), &ToolChainManager::toolChainUpdated);
    QSignalSpy changed(m_manager.get(), &ToolChainManager::toolChainsChanged);
    tc->setDisplayName("before registration");
    QCOMPARE(updated.count(), 0);

    QVERIFY(ToolChainManager::registerToolChain(tc));
    // Each setter is called twice with the same value; the second call changes nothing and must
    // not be reported, so each pair adds one to the count.
    tc->setDisplayName("name");
    tc->setDisplayName("name");
    QCOMPARE(updated.count(), 1);
    tc->setCompilerCommand(Utils::FileName::fromString(m_compiler));
    tc->setCompilerCommand(Utils::FileName::fromString(m_compiler));
    QCOMPARE(updated.count(), 2);
    tc->setDetection(ToolChain::AutoDetection);
    tc->setDetection(ToolChain::AutoDetection);
    QCOMPARE(updated.count(), 3);
    tc->setTargetAbi(Abi("x86-linux-generic-elf-64bit"));
    tc->setTargetAbi(Abi("x86-linux-generic-elf-64bit"));
    QCOMPARE(updated.count(), 4);
    // Each update also changes the list, the added chain once more.
    QCOMPARE(changed.count(), 5);
}

QTEST_GUILESS_MAIN(tst_ToolChainManager)

#include "tst_toolchainmanager.moc"

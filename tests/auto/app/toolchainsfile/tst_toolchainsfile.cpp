#include "startup.h"

#include <testlib/runvortane.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>
#include <projectexplorer/abi.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/toolchain.h>
#include <projectexplorer/toolchainfactory.h>
#include <projectexplorer/toolchainkitinformation.h>
#include <projectexplorer/toolchainmanager.h>

#include <utils/persistentsettings.h>

#include <QAction>
#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace ProjectExplorer;

// The whole program with a tool chains file of one GCC chain: the factories
// are in their pool order, the chain is registered before the kits load (so
// the first-run kit takes it), and the file is written on exit only.
class tst_ToolChainsFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void restoredBeforeKitsWrittenOnExit();

private:
    QTemporaryDir m_root;
};

void tst_ToolChainsFile::initTestCase()
{
    // Test mode points QStandardPaths at separate test locations, so the run does not touch the
    // settings of whoever starts the test.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_ToolChainsFile::restoredBeforeKitsWrittenOnExit()
{
    const QString settingsPath = m_root.filePath("settings");
    // This has to be the path the program derives from -settingspath; with any other the chain
    // would not be loaded and the list of chains would differ.
    const QString file = settingsPath + "/SkelbProject/vortane/toolchains.xml";
    const QString compiler = m_root.filePath("g++");
    QFile script(compiler);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The script exits with 1 whatever its arguments are, so the chain's data has to come from the
    // file and not from asking the compiler.
    script.write("#!/bin/sh\nexit 1\n");
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner);

    QVariantMap chain;
    // The stored id joins a type and an own part with a colon; the kit check below expects the
    // part behind it, "{stored}".
    chain.insert("ProjectExplorer.ToolChain.Id", "ProjectExplorer.ToolChain.Gcc:{stored}");
    chain.insert("ProjectExplorer.ToolChain.DisplayName", "Stored GCC");
    chain.insert("ProjectExplorer.GccToolChain.Path", compiler);
    chain.insert("ProjectExplorer.GccToolChain.TargetAbi", Abi::hostAbi().toString());
    QVariantMap data;
    data.insert("Version", 1);
    data.insert("ToolChain.Count", 1);
    data.insert("ToolChain.0", chain);
    // This key marks the file's state: while it is there the file has not been rewritten, and once
    // it is gone the program has saved its own data.
    data.insert("NotOurs", "gone once the file is written");
    QVERIFY(Utils::PersistentSettingsWriter(Utils::FileName::fromString(file),
                                            "OrbelinToolChains").save(data, nullptr));

    QStringList factories;
    QStringList chains;
    QByteArray kitToolChain;
    bool untouchedAtStart = false;
    const int exitCode = TestLib::runVortaneWith(
        "tst_toolchainsfile", {"-settingspath", settingsPath}, [&] {
            // This inner lambda runs after the outer one has returned. Its references are still
            // valid because they name locals of the test method, which waits for the run to end.
            QObject::connect(Core::ICore::instance(), &Core::ICore::coreOpened, qApp, [&] {
                for (ToolChainFactory *f : ExtensionSystem::PluginManager
                     ::objectsOfType<ToolChainFactory>()) {
                    factories.append(f->displayName());
                }
                for (ToolChain *tc : ToolChainManager::toolChains())
                    chains.append(tc->displayName());
                if (ToolChain *tc = ToolChainKitInformation::toolChain(KitManager::defaultKit()))
                    kitToolChain = tc->id();
                Utils::PersistentSettingsReader reader;
                untouchedAtStart = reader.load(Utils::FileName::fromString(file))
                        && reader.restoreValues().contains("NotOurs");
                // The zero timer lets the coreOpened handlers finish before the exit starts.
                QTimer::singleShot(0, qApp, [] {
                    Core::ActionManager::command("Vortane.Exit")->action()->trigger();
                });
            });
            // If the exit does not come within 30 seconds, code 2 ends the run and the check for 0
            // fails instead of the test hanging.
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    QCOMPARE(exitCode, 0);
    QCOMPARE(factories, QStringList({"MSVC", "MinGW", "GCC", "Clang"}));
    QCOMPARE(chains, QStringList("Stored GCC"));
    QCOMPARE(kitToolChain, QByteArray("{stored}"));
    QVERIFY(untouchedAtStart);

    Utils::PersistentSettingsReader reader;
    QVERIFY(reader.load(Utils::FileName::fromString(file)));
    const QVariantMap saved = reader.restoreValues();
    QVERIFY(!saved.contains("NotOurs"));
    QCOMPARE(saved.value("ToolChain.Count").toInt(), 1);
    QCOMPARE(saved.value("ToolChain.0").toMap().value("ProjectExplorer.GccToolChain.Path")
             .toString(), compiler);
}

// No application object is made here; the qApp used in the callback belongs to the run.
QTEST_APPLESS_MAIN(tst_ToolChainsFile)

#include "tst_toolchainsfile.moc"

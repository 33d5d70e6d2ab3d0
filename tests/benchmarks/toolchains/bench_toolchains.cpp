// Tool chains at start-up and in the code model's hot path: 50 GCC chains
// are restored from toolchains.xml, which must start no compiler, and a cached
// predefinedMacros() is timed against one run of
// `g++ -xc++ -E -dM - </dev/null`; it must cost at most 1 % of that run.
// Run by hand: bench_toolchains

#include <projectexplorer/gcctoolchain.h>
#include <projectexplorer/toolchainmanager.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/persistentsettings.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace ProjectExplorer;

// Writes a settings file with this many GCC tool chains, restores it through a ToolChainManager
// and counts the compiler processes started meanwhile. It then compares the average cost of a
// cached macro lookup with a real compiler run. main collects broken limits in failures and
// returns 1 if there are any. The settings paths and the factory have to be set up before the file
// is written and read.
static const int chainCount = 50;
static const int lookups = 10000;

// Stores each chain's map under "ToolChain.0" to "ToolChain.49", next to the count. The chains
// share compiler and ABI and differ in their flag, -DCHAIN=0 to -DCHAIN=49.
static void writeChains(const Utils::FileName &file, const QString &compiler)
{
    QVariantMap data;
    data.insert(QStringLiteral("Version"), 1);
    data.insert(QStringLiteral("ToolChain.Count"), chainCount);
    for (int i = 0; i < chainCount; ++i) {
        Internal::GccToolChainFactory factory;
        std::unique_ptr<ToolChain> tc(factory.create());
        auto gcc = static_cast<GccToolChain *>(tc.get());
        gcc->setCompilerCommand(Utils::FileName::fromString(compiler));
        gcc->setPlatformCodeGenFlags({QStringLiteral("-DCHAIN=%1").arg(i)});
        gcc->setTargetAbi(Abi::hostAbi());
        data.insert(QStringLiteral("ToolChain.%1").arg(i), tc->toMap());
    }
    Utils::PersistentSettingsWriter(file, QStringLiteral("OrbelinToolChains")).save(data, nullptr);
}

// Standard input is the null device, so the compiler preprocesses an empty source and prints just
// its built-in macros. The time spans process start, run and reading the output.
static double rawProbeMs(const QString &compiler)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(compiler, {"-xc++", "-E", "-dM", "-"});
    process.waitForFinished(30000);
    process.readAllStandardOutput();
    return timer.nsecsElapsed() / 1e6;
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Comes before any standard path is asked for, so those paths lead to the test locations and
    // not to the user's files.
    QStandardPaths::setTestModeEnabled(true);
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("g++"));
    if (compiler.isEmpty()) {
        std::fprintf(stderr, "g++ is not installed\n");
        return 1;
    }
    QTemporaryDir dir;

    ExtensionSystem::PluginManager pluginManager;
    ExtensionSystem::PluginManager::setSettings(
                new QSettings(dir.filePath("config/user.ini"), QSettings::IniFormat));
    ExtensionSystem::PluginManager::setGlobalSettings(
                new QSettings(dir.filePath("system/global.ini"), QSettings::IniFormat));
    Internal::GccToolChainFactory factory;
    ExtensionSystem::PluginManager::addObject(&factory);
    writeChains(ToolChainManager::userToolChainsFile(), compiler);

    // The manager lives in the scope below and is gone before the factory is removed.
    int failures = 0;
    {
        ToolChainManager manager;
        // Only the difference counts, so probes made while writing the chains are left out.
        const int before = Internal::probeProcessCount();
        QElapsedTimer timer;
        timer.start();
        manager.restoreToolChains();
        const double restoreMs = timer.nsecsElapsed() / 1e6;
        const int started = Internal::probeProcessCount() - before;
        std::printf("%-50s %8.2f ms, %d chains, %d processes (limit 0)%s\n",
                    "restore from toolchains.xml", restoreMs,
                    ToolChainManager::toolChains().size(), started, started ? "  TOO MANY" : "");
        // Adds one at most, whether processes were started, chains are missing, or both.
        failures += started != 0 || ToolChainManager::toolChains().size() != chainCount;

        ToolChain *tc = ToolChainManager::toolChains().first();
        const QStringList flags = {QStringLiteral("-std=c++17"), QStringLiteral("-O2")};
        // This call fills the cache for these flags, so the loop below times lookups only.
        if (tc->predefinedMacros(flags).isEmpty()) {
            std::fprintf(stderr, "the macro probe failed\n");
            return 1;
        }
        timer.restart();
        for (int i = 0; i < lookups; ++i)
            tc->predefinedMacros(flags);
        const double cachedMs = timer.nsecsElapsed() / 1e6 / lookups;

        double raw = 1e9;
        // The fastest of five runs sets the strictest limit: a run of 20 ms allows 0.2 ms per
        // lookup.
        for (int i = 0; i < 5; ++i)
            raw = qMin(raw, rawProbeMs(compiler));
        const double limit = raw / 100;
        std::printf("%-50s %8.4f ms  (limit %.4f ms = 1 %% of %.2f ms)%s\n",
                    "cached predefinedMacros", cachedMs, limit, raw,
                    cachedMs <= limit ? "" : "  TOO SLOW");
        failures += cachedMs > limit;
    }
    // The factory is a local object, so it is taken out of the pool before it goes out of scope.
    ExtensionSystem::PluginManager::removeObject(&factory);
    return failures ? 1 : 0;
}

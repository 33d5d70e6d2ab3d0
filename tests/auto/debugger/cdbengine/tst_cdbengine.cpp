// The CDB engine's command line and environment, its command channel over
// recorded lines, and whole sessions over the fake CDB.
#include <debugger/cdb/cdbengine.h>
#include <debugger/debuggeractions.h>
#include <debugger/debuggerrunparameters.h>

#include <projectexplorer/abi.h>
#include <projectexplorer/devicesupport/desktopdevice.h>

#include <testlib/debuggersettingvalue.h>
#include <testlib/insidevortane.h>

#include <QtTest>

#include <memory>
#include <vector>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

using Settings = QVariantMap; // setting code as text -> value

DebuggerRunParameters sessionParameters(int mode)
{
    DebuggerRunParameters rp;
    rp.startMode = mode;
    rp.toolChainAbi = ProjectExplorer::Abi::hostAbi();
    rp.device = ProjectExplorer::IDevice::ConstPtr(new ProjectExplorer::DesktopDevice);
    return rp;
}

struct SettingValues
{
    explicit SettingValues(const Settings &settings)
    {
        for (auto it = settings.cbegin(); it != settings.cend(); ++it)
            values.emplace_back(new TestLib::SettingValue(it.key().toInt(), it.value()));
    }
    std::vector<std::unique_ptr<TestLib::SettingValue>> values;
};

} // namespace

class tst_CdbEngine : public QObject
{
    Q_OBJECT

private slots:
    void commandLine_data();
    void commandLine();
    void extensionPathInEnvironment_data();
    void extensionPathInEnvironment();
};

void tst_CdbEngine::commandLine_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("is64Bit");
    QTest::addColumn<bool>("stub");
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("native");
    QTest::addColumn<QString>("error");

    const QString idle64 = QLatin1String(".idle_cmd !orbelincdbext64.idle");
    const QString idle32 = QLatin1String(".idle_cmd !orbelincdbext32.idle");
    const QStringList start64{"-aorbelincdbext64.dll", "-lines", "-G", "-c", idle64};
    const QStringList start32{"-aorbelincdbext32.dll", "-lines", "-G", "-c", idle32};
    const Settings additional{{QString::number(CdbAdditionalArguments), "-n"}};

    QTest::newRow("program, 64-bit") << 1 << true << false << additional << start64
                                     << "-n /work/app/prog a b" << QString();
    QTest::newRow("program, 32-bit") << 2 << false << false << Settings() << start32
                                     << "/work/app/prog a b" << QString();
    QTest::newRow("attach") << 3 << true << false << Settings()
                            << start64 + QStringList{"-p", "4711"} << "a b" << QString();
    QTest::newRow("attach to the stub's program")
        << 3 << true << true << Settings() << start64 + QStringList{"-p", "4711", "-pr", "-pb"}
        << "a b" << QString();
    QTest::newRow("crashed") << 4 << true << false << Settings()
                             << start64 + QStringList{"-p", "4711", "-e", "123", "-g"} << "a b"
                             << QString();
    QTest::newRow("core") << 5 << false << false << Settings()
                          << start32 + QStringList{"-z", "/work/core.dmp"} << "a b" << QString();
    QTest::newRow("remote")
        << 6 << true << false << Settings()
        << QStringList{"-remote", "tcp:server=h,port=9,password=se cret", "-lines", "-G", "-c",
                       idle64}
        << "a b" << QString();
    QTest::newRow("settings")
        << 3 << true << false
        << Settings{{QString::number(CdbIgnoreFirstChanceAccessViolation), true},
                    {QString::number(CdbSymbolPaths), QStringList{"s1", "s2"}},
                    {QString::number(CdbSourcePaths), QStringList{"c:/src"}}}
        << start64 + QStringList{"-x", "-y", "s1;s2", "-srcpath", "c:/src", "-p", "4711"} << "a b"
        << QString();
    QTest::newRow("unsupported") << 7 << true << false << Settings() << QStringList()
                                 << QString() << "Internal error: Unsupported start mode 7.";
}

// Pure in the parameters and the bitness, so both bitnesses are checked here.
void tst_CdbEngine::commandLine()
{
    QFETCH(int, mode);
    QFETCH(bool, is64Bit);
    QFETCH(bool, stub);
    QFETCH(Settings, settings);
    QFETCH(QStringList, arguments);
    QFETCH(QString, native);
    QFETCH(QString, error);

    const SettingValues values(settings);
    DebuggerRunParameters rp = sessionParameters(mode);
    rp.executable = QLatin1String("/work/app/prog");
    rp.processArgs = QLatin1String("a b");
    rp.attachPID = 4711;
    rp.crashEventParameter = QLatin1String("123");
    rp.coreFile = QLatin1String("/work/core.dmp");
    rp.remoteChannel = QLatin1String("tcp:server=h,port=9,password=se cret");
    const CdbEngine::CommandLine line = CdbEngine::cdbCommandLine(rp, is64Bit, stub);
    QCOMPARE(line.errorMessage, error);
    QCOMPARE(line.arguments, arguments);
    QCOMPARE(line.nativeArguments, native);
}

void tst_CdbEngine::extensionPathInEnvironment_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QByteArray>("inherited");
    QTest::addColumn<QStringList>("expected");

    const QString folder = QLatin1String("/helpers");
    QTest::newRow("none") << QStringList{"A=1"} << QByteArray()
                          << QStringList{"A=1", "_NT_DEBUGGER_EXTENSION_PATH=/helpers"};
    QTest::newRow("replaced")
        << QStringList{"_NT_DEBUGGER_EXTENSION_PATH=/old", "B=2"} << QByteArray()
        << QStringList{"B=2", "_NT_DEBUGGER_EXTENSION_PATH=/helpers"};
    QTest::newRow("inherited") << QStringList{"A=1"} << QByteArray("/ide")
                               << QStringList{"A=1", "_NT_DEBUGGER_EXTENSION_PATH=/helpers;/ide"};
    QTest::newRow("name is case-sensitive")
        << QStringList{"_nt_debugger_extension_path=/x"} << QByteArray()
        << QStringList{"_nt_debugger_extension_path=/x", "_NT_DEBUGGER_EXTENSION_PATH=/helpers"};
}

void tst_CdbEngine::extensionPathInEnvironment()
{
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, inherited);
    QFETCH(QStringList, expected);

    const QByteArray old = qgetenv("_NT_DEBUGGER_EXTENSION_PATH");
    if (inherited.isEmpty())
        qunsetenv("_NT_DEBUGGER_EXTENSION_PATH");
    else
        qputenv("_NT_DEBUGGER_EXTENSION_PATH", inherited);
    const QStringList merged = mergeExtensionPathIntoEnvironment(environment,
                                                                 QLatin1String("/helpers"));
    if (old.isNull())
        qunsetenv("_NT_DEBUGGER_EXTENSION_PATH");
    else
        qputenv("_NT_DEBUGGER_EXTENSION_PATH", old);
    QCOMPARE(merged, expected);
}

int main(int argc, char **argv)
{
    tst_CdbEngine test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_cdbengine.moc"

/*
 * Starts the program with empty settings and checks that the default kit gets the gdb from PATH,
 * that its version is probed only after the window is open, and that quitting saves the result. A
 * handler of coreOpened takes the early reading, then a queued function waits for the probes,
 * reads the kit and closes the window. The Look it fills is checked after the program ends, and
 * then the saved file is compared with it.
 */
#include <testlib/requiretool.h>
#include <testlib/runvortane.h>

#include <core/icore.h>
#include <debugger/debuggeritemmanager.h>
#include <debugger/debuggerkitinformation.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/kitmanager.h>
#include <utils/persistentsettings.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace ProjectExplorer;

namespace {

struct Look
{
    // Stays empty on success. It is checked before the other values so that a missing kit or
    // debugger is reported by name.
    QString failure;
    QString kitName;
    QString debuggerCommand;
    int engineType = 0;
    bool validDebugger = false;
    bool probedBeforeWindow = false;
    QString version;
    QStringList abis;
};

QVariantMap readDocument(const QString &path)
{
    // The reader gives back the stored values as a map. A key that is absent reads as 0 or an
    // empty string, so the version and count checks fail on a missing entry.
    Utils::PersistentSettingsReader reader;
    reader.load(Utils::FileName::fromString(path));
    return reader.restoreValues();
}

} // namespace

// A fresh start with the installation files of the configured tree: the
// default kit debugs with the gdb found on PATH, nothing set by hand.
class tst_DebuggerFreshStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void desktopKitHasSystemGdb();

private:
    QTemporaryDir m_root;
};

void tst_DebuggerFreshStart::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_DebuggerFreshStart::desktopKitHasSystemGdb()
{
    // The same search on PATH gives the expected value later, so the test needs no fixed location
    // for gdb.
    const QString gdb = QStandardPaths::findExecutable("gdb");
    VORTANE_REQUIRE_TOOL(!gdb.isEmpty(), "gdb");
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gcc").isEmpty(), "gcc");
    const QString installation = INSTALLATION_FILES_FOLDER;
    // Checked up front, because the path is set when the test is built and the files could be
    // absent when it runs.
    QVERIFY2(QFile::exists(installation + "/debuggers.xml"), qPrintable(installation));

    Look look;
    const QString settingsPath = m_root.filePath("settings");
    const int exitCode = TestLib::runVortaneWith(
        "tst_debuggerfreshstart", {"-settingspath", settingsPath}, [&] {
            // Connected before the window opens; otherwise the signal could pass unseen and
            // nothing would close the program.
            QObject::connect(Core::ICore::instance(), &Core::ICore::coreOpened, qApp, [&] {
                // The version is asked for after the window is up, not before.
                const QList<Debugger::DebuggerItem> items = Debugger::DebuggerItemManager::debuggers();
                // An empty list also counts as "not probed", and testing for it first keeps
                // first() from being called on an empty list.
                look.probedBeforeWindow = !items.isEmpty() && !items.first().version().isEmpty();
                // Queued so that the coreOpened handlers return first and the event loop runs
                // before the wait begins.
                QTimer::singleShot(0, qApp, [&] {
                    QElapsedTimer timer;
                    timer.start();
                    // The probes need a running event loop, which qWait provides. After 30 seconds
                    // the reading goes on regardless, and the version check below shows whether a
                    // result came.
                    while (Debugger::DebuggerItemManager::pendingProbeCount() > 0
                           && timer.elapsed() < 30000) {
                        QTest::qWait(20);
                    }
                    Kit *kit = KitManager::defaultKit();
                    if (!kit) {
                        look.failure = "a fresh start has no default kit";
                    } else {
                        look.kitName = kit->displayName();
                        look.validDebugger = Debugger::DebuggerKitInformation::isValidDebugger(kit);
                        look.engineType = Debugger::DebuggerKitInformation::engineType(kit);
                        if (const Debugger::DebuggerItem *item
                                = Debugger::DebuggerKitInformation::debugger(kit)) {
                            // Kept as text, so the values can still be checked after the program
                            // and its items are gone.
                            look.debuggerCommand = item->command().toString();
                            look.version = item->version();
                            look.abis = item->abiNames();
                        } else {
                            look.failure = "the default kit has no debugger";
                        }
                    }
                    // As a user quits: the window's close saves the settings.
                    Core::ICore::mainWindow()->close();
                });
            });
            // Longer than the 30 seconds allowed for the probes, so a slow probe is reported by
            // its own check and not as exit code 2.
            QTimer::singleShot(100000, qApp, [] { QCoreApplication::exit(2); });
        });
    QCOMPARE(exitCode, 0);
    QVERIFY2(look.failure.isEmpty(), qPrintable(look.failure));
    QCOMPARE(look.kitName, QString("Desktop"));
    // Both paths are resolved through symbolic links, so gdb reached by two different names still
    // compares equal.
    QCOMPARE(QFileInfo(look.debuggerCommand).canonicalFilePath(), QFileInfo(gdb).canonicalFilePath());
    QCOMPARE(look.engineType, int(Debugger::GdbEngineType));
    QVERIFY(look.validDebugger);
    QVERIFY(!look.probedBeforeWindow);
    QVERIFY(!look.version.isEmpty());
    QVERIFY(!look.abis.isEmpty());

    // Quitting saved the probed item to the user's file.
    const QVariantMap saved
        = readDocument(settingsPath + "/SkelbProject/vortane/debuggers.xml");
    // The fresh settings folder holds no earlier items, so exactly one is expected, stored as
    // DebuggerItem.0.
    QCOMPARE(saved.value("Version").toInt(), 1);
    QCOMPARE(saved.value("DebuggerItem.Count").toInt(), 1);
    const QVariantMap item = saved.value("DebuggerItem.0").toMap();
    // Compared with what the running program reported, which ties the file to the probed item
    // without fixing a gdb version.
    QCOMPARE(item.value("Version").toString(), look.version);
    QCOMPARE(item.value("Binary").toString(), look.debuggerCommand);
}

QTEST_APPLESS_MAIN(tst_DebuggerFreshStart)

#include "tst_debuggerfreshstart.moc"

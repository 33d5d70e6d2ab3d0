/*
 * Tests the commands that start a program under the debugger or attach to a process, a server or a
 * core file, running inside the live program and calling them on dd. A recording engine creator
 * keeps the run parameters of each attempt in m_runs and then reports an error, so no debugger
 * starts and a successful command ends in a "Could Not Run" box. Modal dialogs block the command
 * that opens them, so their answers are queued before the call. One debugger, one tool chain and
 * two kits, for the desktop and for a test device, are registered once and shared by all tests.
 */
#include <debugger/debuggeritem.h>
#include <debugger/debuggeritemmanager.h>
#include <debugger/debuggerkitinformation.h>
#include <debugger/debuggerplugin.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/debuggerruncontrol.h>

#include <core/icore.h>
#include <projectexplorer/kitchooser.h>
#include <projectexplorer/devicekitinformation.h>
#include <projectexplorer/devicesupport/devicemanager.h>
#include <projectexplorer/devicetypekitinformation.h>
#include <projectexplorer/devicesupport/deviceprocesslist.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/runconfiguration.h>
#include <projectexplorer/target.h>

#include <testlib/deviceenvironment.h>
#include <testlib/fakeproject.h>
#include <testlib/fakerunconfiguration.h>
#include <testlib/insidevortane.h>
#include <testlib/kitenvironment.h>
#include <testlib/modalbox.h>
#include <utils/fancylineedit.h>
#include <utils/pathchooser.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QSysInfo>
#include <QSpinBox>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;
using namespace ProjectExplorer;

namespace {

// Runs nothing; the test only needs a process handle and a configuration.
class TestRunControl : public RunControl
{
public:
    // rc may be null, which outputPaneAttachWithoutProcess() uses for a run without configuration
    // or kit.
    explicit TestRunControl(RunConfiguration *rc)
        : RunControl(rc, Core::Id(ProjectExplorer::Constants::NORMAL_RUN_MODE)) {}
    void start() override {}
    StopResult stop() override { return StoppedNow; }
    bool isRunning() const override { return true; }
};

// The warning shown by the last call, closed; empty title when none came up.
QPair<QString, QString> takeWarning()
{
    // The cast gives null both when no modal widget is open and when it is something other than a
    // message box, so both cases yield empty strings.
    auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box)
        return {};
    // The texts are copied before close(), after which the box may no longer exist.
    const QPair<QString, QString> seen(box->windowTitle(), box->text());
    box->close();
    return seen;
}

// Answers the "Could Not Run" box that the recording engine creator leads to.
QSharedPointer<QString> closeRunErrorBox()
{
    // Shared because the handler runs after this function has returned. The caller reads the title
    // once the command is done; it stays empty if no box came up.
    auto title = QSharedPointer<QString>::create();
    TestLib::onNextModalDialog([title](QDialog *dialog) {
        *title = dialog->windowTitle();
        // Ends the box's event loop, without which the command under test would not return.
        dialog->reject();
    });
    return title;
}

// Fills the next dialog and accepts it through its OK button, as a user
// would; a disabled OK fails the test and rejects instead.
void acceptNextDialog(const std::function<void(QDialog *)> &fill)
{
    // fill is copied, since it runs after this function has returned. What fill itself captures by
    // reference must live until the dialog is done; the callers ensure this by running the
    // blocking command in the same scope.
    TestLib::onNextModalDialog([fill](QDialog *dialog) {
        fill(dialog);
        // Expects a dialog with a button box that has an OK button.
        QPushButton *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        // A failed check inside fill must not leave the dialog open either.
        if (QTest::currentTestFailed()) {
            dialog->reject();
            return;
        }
        if (!ok->isEnabled()) {
            qWarning("OK is disabled in \"%s\"", qPrintable(dialog->windowTitle()));
            dialog->reject();
            return;
        }
        // Queued before the click, because the click leads to the run and its error box;
        // afterwards would be too late. The title is not needed here.
        closeRunErrorBox();
        ok->click();
    });
}

Utils::PathChooser *pathChooser(QDialog *dialog, int index)
{
    // The index follows the order of findChildren(), so a chooser added to a dialog can shift the
    // numbers used by the tests. An index out of range gives null.
    return dialog->findChildren<Utils::PathChooser *>().value(index);
}

void selectKit(QDialog *dialog, Kit *kit)
{
    // The kit has to be among those the chooser offers, which is why both shared kits get a tool
    // chain.
    dialog->findChild<KitChooser *>()->setCurrentKitId(kit->id());
}

} // namespace

// The kits, tool chain, device and debugger live from initTestCase() to cleanupTestCase(); the
// recorded runs and helper processes belong to a single test.
class tst_DebuggerStartAttach : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void attachToRunningProcess_data();
    void attachToRunningProcess();
    void refusedProcesses_data();
    void refusedProcesses();
    void outputPaneAttachUsesRunConfigurationKit();
    void outputPaneAttachWithoutProcess();
    void debugModeSettings();
    void qmlPortRemembersLastPort();
    void remoteCdbStoresNoPassword();
    void coreFileFromRememberedValues();
    void startExternalApplication_data();
    void startExternalApplication();
    void attachToRunningDebugServer();
    void coreFileFromDialog();

private:
    void recordRuns();
    // Returns an item without a valid id on failure, so callers check for pid > 0 first.
    DeviceProcessItem startSleep();

    Kit *m_desktopKit = nullptr;
    Kit *m_boardKit = nullptr;
    TestLib::TestToolChain *m_toolChain = nullptr;
    QVariant m_debuggerId;
    // Copies of the parameters, still valid after the failed run is gone.
    QList<DebuggerRunParameters> m_runs;
    // Owns the helper processes, which cleanup() kills after each test, passed or failed.
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

void tst_DebuggerStartAttach::initTestCase()
{
    // The tests use dd without further checks, so a missing plugin object has to stop the run
    // here.
    QVERIFY(dd);
    DebuggerItem gdb;
    gdb.setEngineType(GdbEngineType);
    // The test's own binary serves as the debugger command: it exists on any machine and is easy
    // to recognize. Comparing debuggerCommand with it later proves that the kit's debugger was
    // used.
    gdb.setCommand(Utils::FileName::fromString(QCoreApplication::applicationFilePath()));
    m_debuggerId = DebuggerItemManager::registerDebugger(gdb);

    // A compiler for the host makes the kits valid, so that the start
    // dialog's kit chooser offers them.
    m_toolChain = new TestLib::TestToolChain("Host Compiler");
    QVERIFY(ToolChainManager::registerToolChain(m_toolChain));

    m_desktopKit = new Kit(Core::Id("StartAttach.Desktop"));
    ToolChainKitInformation::setToolChain(m_desktopKit, m_toolChain);
    m_desktopKit->setUnexpandedDisplayName("Desktop Attach");
    DeviceKitInformation::setDeviceId(m_desktopKit, Core::Id(ProjectExplorer::Constants::DESKTOP_DEVICE_ID));
    DebuggerKitInformation::setDebugger(m_desktopKit, m_debuggerId);
    // Registered only after tool chain, device and debugger are set, so that the manager gets a
    // complete kit.
    KitManager::registerKit(m_desktopKit);

    // Added before the board kit refers to it by id; the check at the end of this function needs
    // the id to resolve.
    DeviceManager::instance()->addDevice(IDevice::ConstPtr(
            new TestLib::TestDevice("Board", Core::Id("StartAttach.Board"))));
    m_boardKit = new Kit(Core::Id("StartAttach.BoardKit"));
    ToolChainKitInformation::setToolChain(m_boardKit, m_toolChain);
    m_boardKit->setUnexpandedDisplayName("Board Attach");
    // Type and device are set separately and have to agree, as the comparison below confirms.
    DeviceTypeKitInformation::setDeviceTypeId(m_boardKit, Core::Id(TestLib::testDeviceType));
    DeviceKitInformation::setDeviceId(m_boardKit, Core::Id("StartAttach.Board"));
    DebuggerKitInformation::setDebugger(m_boardKit, m_debuggerId);
    KitManager::registerKit(m_boardKit);
    QVERIFY(DeviceKitInformation::device(m_boardKit));
    QCOMPARE(DeviceKitInformation::device(m_boardKit)->type(), Core::Id(TestLib::testDeviceType));
}

void tst_DebuggerStartAttach::init()
{
    m_runs.clear();
    // Installed anew each time, because cleanup() takes the creator out again.
    recordRuns();
}

void tst_DebuggerStartAttach::cleanup()
{
    // The recorder captures this object, so it must not stay installed after the test.
    setEngineCreator({});
    for (auto &p : m_processes) {
        p->kill();
        // Waits for the end of the process so that no QProcess is destroyed while its program
        // still runs.
        p->waitForFinished();
    }
    m_processes.clear();
    // A failed test may leave a dialog open, or several on top of each other; the next test would
    // take them for its own.
    while (QApplication::activeModalWidget())
        QApplication::activeModalWidget()->close();
}

void tst_DebuggerStartAttach::cleanupTestCase()
{
    // The kits go first, as they refer to the device and the tool chain removed after them.
    KitManager::deregisterKit(m_desktopKit);
    KitManager::deregisterKit(m_boardKit);
    DeviceManager::instance()->removeDevice(Core::Id("StartAttach.Board"));
    ToolChainManager::deregisterToolChain(m_toolChain);
}

// Keeps what reaches the engine and starts nothing.
void tst_DebuggerStartAttach::recordRuns()
{
    setEngineCreator([this](const DebuggerRunParameters &p, QStringList *errors) -> DebuggerEngine * {
        // Stored before the error is reported, so a test sees the parameters although the run
        // fails.
        m_runs << p;
        *errors << QLatin1String("recorded");
        // No engine plus an error text is what brings up the "Could Not Run" box that the tests
        // close.
        return nullptr;
    });
}

DeviceProcessItem tst_DebuggerStartAttach::startSleep()
{
    // Stored before it is started, so cleanup() takes care of it whichever return is taken below.
    m_processes.emplace_back(new QProcess);
    QProcess *p = m_processes.back().get();
    // Sleeps far longer than a test takes; cleanup() ends it early.
    p->start("sleep", {"300"});
    if (!p->waitForStarted())
        return {};
    const int pid = int(p->processId());
    // The list reads /proc; the process may need a moment to have exec'ed.
    DeviceProcessItem found;
    // Up to 200 rounds with a pause of 10 ms, so about two seconds plus the time for reading the
    // lists.
    for (int i = 0; i < 200 && found.pid != pid; ++i) {
        for (const DeviceProcessItem &item : DeviceProcessList::localProcesses()) {
            // The id alone is not enough: between fork and exec the child already has its id but
            // still shows the executable of the test.
            if (item.pid == pid && QFileInfo(item.exe).fileName() == "sleep")
                found = item;
        }
        if (found.pid != pid)
            QTest::qWait(10);
    }
    // Still the default item if the process did not turn up in time.
    return found;
}

void tst_DebuggerStartAttach::attachToRunningProcess_data()
{
    QTest::addColumn<bool>("continueAfterAttach");
    QTest::newRow("stop") << false;
    QTest::newRow("continue") << true;
}

void tst_DebuggerStartAttach::attachToRunningProcess()
{
    QFETCH(bool, continueAfterAttach);
    const DeviceProcessItem process = startSleep();
    QVERIFY(process.pid > 0);

    // Queued first, because attachToProcess() does not return while the error box is open.
    const auto errorBox = closeRunErrorBox();
    // False although the request was accepted, because the recorder supplies no engine. The
    // recorded run is what tells this case from a refusal.
    QVERIFY(!dd->attachToProcess(m_desktopKit, process, continueAfterAttach));
    QCOMPARE(*errorBox, QString("Could Not Run"));
    // A failed QCOMPARE returns from the test, so first() below is not reached with an empty list.
    QCOMPARE(m_runs.size(), 1);
    const DebuggerRunParameters &rp = m_runs.first();
    QCOMPARE(int(rp.startMode), int(AttachExternal));
    QCOMPARE(int(rp.closeMode), int(CloseDetach));
    QCOMPARE(rp.attachPID, qint64(process.pid));
    QCOMPARE(rp.displayName, QString("Process %1").arg(process.pid));
    // The link under /proc is resolved completely, so the expected value is right even where sleep
    // is itself a link to another file.
    QCOMPARE(rp.executable,
             QFileInfo(QString("/proc/%1/exe").arg(process.pid)).canonicalFilePath());
    QCOMPARE(rp.continueAfterAttach, continueAfterAttach);
    QCOMPARE(rp.debuggerCommand, QCoreApplication::applicationFilePath());
}

void tst_DebuggerStartAttach::refusedProcesses_data()
{
    // With -1 taken as a marker, that id cannot be tested as a plain value; the negative case uses
    // -5 instead.
    QTest::addColumn<int>("pid");   // -1: a running sleep
    QTest::addColumn<bool>("board");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    const QString pid0 = "Cannot attach to process with PID 0";
    QTest::newRow("pid 0") << 0 << false << "Warning" << pid0;
    // The id is checked before the device.
    QTest::newRow("pid 0 on a board") << 0 << true << "Warning" << pid0;
    QTest::newRow("negative pid") << -5 << false << "Warning"
                                  << "Cannot attach to process with PID -5";
    QTest::newRow("own pid") << int(QCoreApplication::applicationPid()) << false << "Warning"
                             << "Cannot attach to the process of Vortane itself.";
    // Needs a real process, so that the device is the only possible reason for the refusal.
    QTest::newRow("board device") << -1 << true << "Not a Desktop Device Type"
                                  << "It is only possible to attach to a locally running process.";
}

void tst_DebuggerStartAttach::refusedProcesses()
{
    QFETCH(int, pid);
    QFETCH(bool, board);
    QFETCH(QString, title);
    QFETCH(QString, text);
    DeviceProcessItem process;
    if (pid == -1) {
        process = startSleep();
        QVERIFY(process.pid > 0);
    } else {
        process.pid = pid;
        // An executable is filled in, so the refusal has to come from the id and not from an empty
        // path.
        process.exe = "/bin/true";
    }
    // Should the refusal fail, the run error box must not block the test.
    TestLib::onNextModalDialog([](QDialog *dialog) { dialog->reject(); }, 200);
    QVERIFY(!dd->attachToProcess(board ? m_boardKit : m_desktopKit, process, false));
    // The warning does not block: the command has returned while the box is still open, so its
    // texts can be read here.
    const auto warning = takeWarning();
    // Waits longer than the 200 given to the handler above, so that it does not linger and answer
    // a dialog of the next row.
    QTest::qWait(300);
    QCOMPARE(warning, qMakePair(title, text));
    // A refusal has to happen before the engine creator is reached.
    QVERIFY(m_runs.isEmpty());
}

void tst_DebuggerStartAttach::outputPaneAttachUsesRunConfigurationKit()
{
    auto project = std::make_unique<TestLib::FakeProject>("Pane");
    project->ownsTree = true;
    // The target carries the desktop kit. The command has only the run control, so it gets to the
    // kit through the run configuration and this target.
    auto target = new Target(project.get(), m_desktopKit);
    auto rc = new TestLib::FakeRunConfiguration(target, "app");
    target->addRunConfiguration(rc);
    project->addTarget(target);

    const DeviceProcessItem process = startSleep();
    QVERIFY(process.pid > 0);
    // Declared after the project, so it is destroyed first, while its run configuration still
    // exists.
    TestRunControl runControl(rc);
    runControl.setApplicationProcessHandle(ProcessHandle(quint64(process.pid)));

    // The pane calls it by name through the plugin object.
    const auto errorBox = closeRunErrorBox();
    // The slot is looked up by its name and by the spelling of the argument type. A rename or a
    // dropped namespace still compiles and shows up only here, as a false result.
    QVERIFY(QMetaObject::invokeMethod(dd->m_plugin, "attachExternalApplication",
                                      Q_ARG(ProjectExplorer::RunControl *, &runControl)));
    QCOMPARE(*errorBox, QString("Could Not Run"));
    QCOMPARE(m_runs.size(), 1);
    const DebuggerRunParameters &rp = m_runs.first();
    QCOMPARE(int(rp.startMode), int(AttachExternal));
    QCOMPARE(int(rp.closeMode), int(CloseDetach));
    QCOMPARE(rp.attachPID, qint64(process.pid));
    QCOMPARE(rp.displayName, QString("Process %1").arg(process.pid));
    // The kit's debugger, not one chosen for the program.
    QCOMPARE(rp.debuggerCommand, QCoreApplication::applicationFilePath());
}

void tst_DebuggerStartAttach::outputPaneAttachWithoutProcess()
{
    // Neither configuration nor process handle is set. The id then counts as 0 and the command has
    // to refuse it without needing a kit.
    TestRunControl runControl(nullptr);
    QVERIFY(QMetaObject::invokeMethod(dd->m_plugin, "attachExternalApplication",
                                      Q_ARG(ProjectExplorer::RunControl *, &runControl)));
    QCOMPARE(takeWarning().second, QString("Cannot attach to process with PID 0"));
    QVERIFY(m_runs.isEmpty());
}

void tst_DebuggerStartAttach::debugModeSettings()
{
    QVERIFY(!DebuggerPluginPrivate::readDebugModeSetting("StartAttachProbe").isValid());
    DebuggerPluginPrivate::writeDebugModeSetting("StartAttachProbe", 3768);
    // The helpers put "DebugMode/" in front of the key. Other tests rely on this when they remove
    // a setting by its full name.
    QCOMPARE(Core::ICore::settings()->value("DebugMode/StartAttachProbe").toInt(), 3768);
    QCOMPARE(DebuggerPluginPrivate::readDebugModeSetting("StartAttachProbe").toInt(), 3768);
    // The settings are shared by all tests in this run, so the probe key is taken out again.
    Core::ICore::settings()->remove("DebugMode/StartAttachProbe");
}

void tst_DebuggerStartAttach::qmlPortRemembersLastPort()
{
    // Without a remembered port the first dialog has to show the default.
    Core::ICore::settings()->remove("DebugMode/LastQmlServerPort");
    QList<int> shown;
    // The first round sees the default 3768 and enters 4000; the second sees 4000 and enters 4001.
    // The dialogs thus show 3768 and 4000, while 4001 is what remains stored.
    for (int typed : {4000, 4001}) {
        TestLib::onNextModalDialog([&shown, typed](QDialog *dialog) {
            auto spin = dialog->findChild<QSpinBox *>();
            // The -1 makes a missing spin box fail the comparison below instead of crashing the
            // handler.
            shown << (spin ? spin->value() : -1);
            if (spin)
                spin->setValue(typed);
            // Queued inside the handler, since the box follows only after this dialog is accepted.
            closeRunErrorBox();
            dialog->accept();
        });
        dd->attachToQmlPort();
    }
    QCOMPARE(shown, QList<int>({3768, 4000}));
    QCOMPARE(m_runs.size(), 2);
    // The second run, which must carry the port typed last and not the one offered.
    const DebuggerRunParameters &rp = m_runs.last();
    QCOMPARE(int(rp.qmlServerPort), 4001);
    QCOMPARE(int(rp.startMode), int(AttachToRemoteProcess));
    QCOMPARE(int(rp.closeMode), int(CloseKill));
    QCOMPARE(rp.languages, 2);
    QCOMPARE(rp.masterEngineType, 32);
    // No open project: nothing to look sources up in.
    QVERIFY(rp.projectSourceFiles.isEmpty());
    QVERIFY(rp.projectSourceDirectory.isEmpty());
    QCOMPARE(DebuggerPluginPrivate::readDebugModeSetting("LastQmlServerPort").toInt(), 4001);
}

void tst_DebuggerStartAttach::remoteCdbStoresNoPassword()
{
    DebuggerItem cdb;
    cdb.setEngineType(CdbEngineType);
    cdb.setCommand(Utils::FileName::fromString(QCoreApplication::applicationFilePath()));
    const QVariant cdbId = DebuggerItemManager::registerDebugger(cdb);
    // A kit of its own, because both shared kits use the GDB item and findCdbKit() needs one with
    // a CDB debugger.
    auto kit = new Kit(Core::Id("StartAttach.Cdb"));
    DeviceKitInformation::setDeviceId(kit, Core::Id(ProjectExplorer::Constants::DESKTOP_DEVICE_ID));
    DebuggerKitInformation::setDebugger(kit, cdbId);
    KitManager::registerKit(kit);
    // Runs on early returns too, so a failed check does not leave the kit behind for later tests.
    const auto removeKit = qScopeGuard([kit] { KitManager::deregisterKit(kit); });
    QCOMPARE(DebuggerPluginPrivate::findCdbKit(), kit);

    // Makes the dialog fall back to its default text, which is checked below.
    Core::ICore::settings()->remove("DebugMode/CdbRemoteConnection");
    const QString typed = "tcp:server=build-host,port=1234,password=secret";
    auto shown = QSharedPointer<QString>::create();
    TestLib::onNextModalDialog([shown, typed](QDialog *dialog) {
        auto edit = dialog->findChild<QLineEdit *>();
        *shown = edit ? edit->text() : QString("no line edit");
        if (edit)
            edit->setText(typed);
        closeRunErrorBox();
        dialog->accept();
    });
    dd->attachToRemoteCdb();
    // With nothing remembered, the dialog suggests this machine's own name with port 1234.
    QCOMPARE(*shown, QSysInfo::machineHostName() + ":1234");
    QCOMPARE(m_runs.size(), 1);
    // The engine gets the connection string exactly as typed, password included.
    QCOMPARE(m_runs.first().remoteChannel, typed);
    QCOMPARE(int(m_runs.first().startMode), int(AttachToRemoteServer));
    // The stored copy ends after the port: the password part is cut off before the string is
    // remembered.
    QCOMPARE(DebuggerPluginPrivate::readDebugModeSetting("CdbRemoteConnection").toString(),
             QString("tcp:server=build-host,port=1234"));
}

void tst_DebuggerStartAttach::coreFileFromRememberedValues()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString core = dir.filePath("core.1");
    QFile file(core);
    // An empty file will do, since the recorder starts nothing that would read it; only the path
    // matters.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The id is written in its settings form, the same form that fromSetting() reads back at the
    // end.
    DebuggerPluginPrivate::writeDebugModeSetting("LastExternalKit", m_desktopKit->id().toSetting());
    DebuggerPluginPrivate::writeDebugModeSetting("LastExternalExecutableFile", "/bin/sleep");
    DebuggerPluginPrivate::writeDebugModeSetting("LastLocalCoreFile", core);
    DebuggerPluginPrivate::writeDebugModeSetting("LastForceLocalCoreFile", true);

    // The dialog is accepted untouched, so every value in the recorded run must come from the
    // settings written above.
    TestLib::onNextModalDialog([](QDialog *dialog) {
        closeRunErrorBox();
        dialog->accept();
    });
    dd->attachCore();
    QCOMPARE(m_runs.size(), 1);
    const DebuggerRunParameters &rp = m_runs.first();
    QCOMPARE(int(rp.startMode), int(AttachCore));
    QCOMPARE(int(rp.closeMode), int(CloseDetach));
    QCOMPARE(rp.executable, QString("/bin/sleep"));
    QCOMPARE(rp.coreFile, core);
    QCOMPARE(rp.displayName, QString("Core file \"%1\"").arg(core));
    // Taken from the debugger of the remembered kit, which shows that the kit was restored as
    // well.
    QCOMPARE(rp.masterEngineType, int(GdbEngineType));
    QCOMPARE(Core::Id::fromSetting(DebuggerPluginPrivate::readDebugModeSetting("LastExternalKit")),
             m_desktopKit->id());
}

void tst_DebuggerStartAttach::startExternalApplication_data()
{
    QTest::addColumn<bool>("board");
    QTest::addColumn<QString>("args");
    QTest::addColumn<bool>("flags");
    QTest::addColumn<int>("startMode");
    // A single flag drives both check boxes, so the rows cover both on and both off but not a mix.
    QTest::newRow("desktop, flags on") << false << "300 -x" << true << int(StartExternalProgram);
    QTest::newRow("desktop, flags off") << false << "" << false << int(StartExternalProgram);
    // The same command changes its start mode for a kit whose device is not the desktop.
    QTest::newRow("board") << true << "1" << false << int(StartRemoteProcess);
}

void tst_DebuggerStartAttach::startExternalApplication()
{
    QFETCH(bool, board);
    QFETCH(QString, args);
    QFETCH(bool, flags);
    QFETCH(int, startMode);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Kit *kit = board ? m_boardKit : m_desktopKit;

    // Capturing by reference works because startAndDebugApplication() blocks until the dialog is
    // done, while the locals are still in scope.
    acceptNextDialog([&](QDialog *dialog) {
        selectKit(dialog, kit);
        // The executable, the working directory, the script, the debug information.
        pathChooser(dialog, 0)->setPath("/bin/sleep");
        pathChooser(dialog, 1)->setPath(dir.path());
        dialog->findChild<Utils::FancyLineEdit *>()->setText(args);
        // Run in terminal, then break at main: the two boxes without text.
        const QList<QCheckBox *> boxes = dialog->findChildren<QCheckBox *>();
        // Inside this lambda a failed QCOMPARE leaves only the lambda. acceptNextDialog() then
        // notices the failure and rejects the dialog.
        QCOMPARE(boxes.size(), 2);
        boxes.at(0)->setChecked(flags);
        boxes.at(1)->setChecked(flags);
    });
    dd->startAndDebugApplication();
    QCOMPARE(m_runs.size(), 1);
    const DebuggerRunParameters &rp = m_runs.first();
    QCOMPARE(int(rp.startMode), startMode);
    QCOMPARE(int(rp.closeMode), int(CloseKill));
    QCOMPARE(rp.executable, QString("/bin/sleep"));
    QCOMPARE(rp.processArgs, args);
    QCOMPARE(rp.workingDirectory, dir.path());
    QCOMPARE(rp.breakOnMain, flags);
    QCOMPARE(rp.useTerminal, flags);
    QCOMPARE(rp.debuggerCommand, QCoreApplication::applicationFilePath());
    // Only the beginning is fixed: with the arguments "300 -x" the name has to start with "sleep
    // 300 -x", and whatever follows is left open.
    QVERIFY2(rp.displayName.startsWith("sleep " + args), qPrintable(rp.displayName));
}

void tst_DebuggerStartAttach::attachToRunningDebugServer()
{
    Kit *kit = m_desktopKit;
    acceptNextDialog([kit](QDialog *dialog) {
        selectKit(dialog, kit);
        // The server fields are shown for this command only.
        auto port = dialog->findChild<QSpinBox *>();
        // Asks whether the field would be visible within the dialog, regardless of whether the
        // dialog itself is on screen yet.
        QVERIFY(port->isVisibleTo(dialog));
        port->setValue(2345);
        // Restricted to direct children, because spin boxes and path choosers contain line edits
        // of their own that a recursive search could return.
        dialog->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly)->setText("build-host");
        pathChooser(dialog, 0)->setPath("/bin/sleep");
    });
    dd->attachToRemoteServer();
    QCOMPARE(m_runs.size(), 1);
    const DebuggerRunParameters &rp = m_runs.first();
    QCOMPARE(int(rp.startMode), int(AttachToRemoteServer));
    QCOMPARE(int(rp.closeMode), int(CloseKill));
    // Host and port come from two separate fields, "build-host" and 2345, and are joined with a
    // colon.
    QCOMPARE(rp.remoteChannel, QString("build-host:2345"));
    QCOMPARE(rp.executable, QString("/bin/sleep"));
    QCOMPARE(rp.debuggerCommand, QCoreApplication::applicationFilePath());
}

void tst_DebuggerStartAttach::coreFileFromDialog()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString core = dir.filePath("core.2");
    QFile file(core);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The counterpart to coreFileFromRememberedValues(): its values are removed, so what the run
    // contains can only come from the dialog.
    for (const char *key : {"LastExternalKit", "LastExternalExecutableFile", "LastLocalCoreFile",
                            "LastForceLocalCoreFile"}) {
        Core::ICore::settings()->remove(QString("DebugMode/") + key);
    }

    acceptNextDialog([&](QDialog *dialog) {
        selectKit(dialog, m_desktopKit);
        // The executable, the local core file, the start script.
        pathChooser(dialog, 1)->setPath(core);
        // The executable is chooser 0 and the core file chooser 1, so the indexes do not follow
        // the order in which they are filled.
        pathChooser(dialog, 0)->setPath("/bin/sleep");
    });
    dd->attachCore();
    QCOMPARE(m_runs.size(), 1);
    const DebuggerRunParameters &rp = m_runs.first();
    QCOMPARE(int(rp.startMode), int(AttachCore));
    QCOMPARE(int(rp.closeMode), int(CloseDetach));
    QCOMPARE(rp.coreFile, core);
    QCOMPARE(rp.executable, QString("/bin/sleep"));
    QCOMPARE(rp.displayName, QString("Core file \"%1\"").arg(core));
    QCOMPARE(rp.debuggerCommand, QCoreApplication::applicationFilePath());
    // The next load starts from these.
    QCOMPARE(DebuggerPluginPrivate::readDebugModeSetting("LastLocalCoreFile").toString(), core);
    // Accepting the dialog has to store the values under the same keys that
    // coreFileFromRememberedValues() fills by hand; together the two tests cover the round trip.
    QCOMPARE(DebuggerPluginPrivate::readDebugModeSetting("LastExternalExecutableFile").toString(),
             QString("/bin/sleep"));
    QCOMPARE(Core::Id::fromSetting(DebuggerPluginPrivate::readDebugModeSetting("LastExternalKit")),
             m_desktopKit->id());
}

// QTEST_MAIN would give only a bare application. These tests need the plugin object, the settings
// and the kit, device and tool chain managers of the running program, so the test object is handed
// to a runner inside it.
int main(int argc, char **argv)
{
    tst_DebuggerStartAttach test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_debuggerstartattach.moc"

/*
 * Runs the starter that launches a gdbserver on a device for a process picked in a dialog, and
 * checks the lines it writes into that dialog. A made-up board with one process and a kit pointing
 * to it are registered once, and tests add the board again with the ports and server path they
 * need. The starter's run() only begins the search for used ports; the tests then emit the
 * gatherer's signals themselves, so no device is contacted. The last test goes through the Debug
 * menu's commands and must answer their modal dialog from a handler set up beforehand.
 */
#include <testlib/deviceenvironment.h>
#include <testlib/insidevortane.h>
#include <testlib/messagelog.h>

#include <testlib/kitenvironment.h>
#include <testlib/modalbox.h>

#include <debugger/debuggeritem.h>
#include <debugger/debuggeritemmanager.h>
#include <debugger/debuggerkitinformation.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/gdb/gdbserverstarter.h>
#include <projectexplorer/devicekitinformation.h>
#include <projectexplorer/devicesupport/devicemanager.h>
#include <projectexplorer/devicesupport/deviceprocessesdialog.h>
#include <projectexplorer/devicesupport/deviceprocesslist.h>
#include <projectexplorer/devicesupport/deviceusedportsgatherer.h>
#include <projectexplorer/devicetypekitinformation.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/kitchooser.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/toolchainkitinformation.h>
#include <projectexplorer/toolchainmanager.h>
#include <utils/portlist.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

using namespace Debugger::Internal;
using namespace ProjectExplorer;

namespace {

// Kit and device are tied together by these ids, not by pointers, so a board added again under the
// same id serves the existing kit.
const char boardId[] = "ServerStarter.Board";
const char kitId[] = "ServerStarter.Kit";
const char missingDeviceKitId[] = "ServerStarter.NoDeviceKit";
const int boardPid = 4242;

// The board's one process.
class BoardProcessList : public DeviceProcessList
{
public:
    using DeviceProcessList::DeviceProcessList;

private:
    // Reports its one process within the call, without waiting for a device, so the list can be
    // filled as soon as the dialog asks for an update.
    void doUpdate() override
    {
        DeviceProcessItem item;
        item.pid = boardPid;
        item.cmdLine = "/opt/app/server --serve";
        item.exe = "/opt/app/server";
        reportProcessListUpdated({item});
    }
    void doKillProcess(const DeviceProcessItem &) override {}
};

class BoardDevice : public TestLib::TestDevice
{
public:
    // Detected, so that the test may remove it again.
    BoardDevice() : TestLib::TestDevice("Board", Core::Id(boardId), AutoDetected) {}

    bool canCreateProcessModel() const override { return true; }
    DeviceProcessList *createProcessListModel(QObject *parent) const override
    {
        // sharedFromThis() needs the device to be held by a shared pointer already, which
        // addBoard() sees to.
        return new BoardProcessList(sharedFromThis(), parent);
    }
    Ptr clone() const override { return Ptr(new BoardDevice(*this)); }
};

// Each board has the same id, so a new one takes the place of the one before. That is how the rows
// of portListReady() get different ports through a single kit. An empty port string means no free
// ports.
void addBoard(const QString &freePorts, const QString &debugServerPath)
{
    IDevice::Ptr board(new BoardDevice);
    board->setFreePorts(Utils::PortList::parsePortList(freePorts));
    board->setDebugServerPath(debugServerPath);
    DeviceManager::instance()->addDevice(board);
}

// Without a device id, a kit of a type no device has gets no device at all.
Kit *makeKit(const char *id, const char *deviceType, const char *deviceId)
{
    // The device type is set before the device, and the kit is registered only when both are in
    // place. cleanupTestCase() deregisters the kits made here.
    auto kit = new Kit(Core::Id(id));
    kit->setUnexpandedDisplayName(QString::fromLatin1(id));
    DeviceTypeKitInformation::setDeviceTypeId(kit, Core::Id(deviceType));
    if (deviceId)
        DeviceKitInformation::setDeviceId(kit, Core::Id(deviceId));
    KitManager::registerKit(kit);
    return kit;
}

void selectBoardProcess(DeviceProcessesDialog *dlg);

// A process dialog on the kit with the board's process selected, as the
// user leaves it after picking one.
std::unique_ptr<DeviceProcessesDialog> dialogOn(const char *id)
{
    auto chooser = new KitChooser;
    // The predicate leaves one kit to choose from, which makes it the dialog's kit. The lambda
    // keeps only the pointer to the id; the callers pass the constants above, which outlive the
    // dialog.
    chooser->setKitPredicate([id](const Kit *k) { return k->id() == Core::Id(id); });
    auto dlg = std::make_unique<DeviceProcessesDialog>(chooser);
    dlg->showAllDevices();
    selectBoardProcess(dlg.get());
    return dlg;
}

void selectBoardProcess(DeviceProcessesDialog *dlg)
{
    auto view = dlg->findChild<QAbstractItemView *>();
    // Selects only if there is exactly one row. On a kit without a device the dialog is left with
    // no selection and the caller goes on.
    if (view && view->model()->rowCount() == 1) {
        view->selectionModel()->select(view->model()->index(0, 0),
                                       QItemSelectionModel::ClearAndSelect
                                       | QItemSelectionModel::Rows);
    }
}

QStringList logLines(DeviceProcessesDialog *dlg)
{
    auto log = dlg->findChild<QTextBrowser *>();
    // An empty log needs its own case: splitting an empty string gives a list with one empty
    // string, not an empty list.
    if (!log || log->document()->isEmpty())
        return {};
    return log->toPlainText().split('\n');
}

// The gatherer is found as a child of the starter, which gives the tests access to its signals.
DeviceUsedPortsGatherer *gathererOf(GdbServerStarter *starter)
{
    return starter->findChild<DeviceUsedPortsGatherer *>();
}

} // namespace

class tst_GdbServerStarter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void portListReady_data();
    void portListReady();
    void gathererError();
    void noDevice();
    void debugMenuCommands_data();
    void debugMenuCommands();

private:
    TestLib::TestToolChain *m_toolChain = nullptr;
    Kit *m_kit = nullptr;
    Kit *m_missingDeviceKit = nullptr;
};

void tst_GdbServerStarter::initTestCase()
{
    // The board has to exist before the kit refers to it by id.
    addBoard("10000", QString());
    m_kit = makeKit(kitId, TestLib::testDeviceType, boardId);
    // A compiler and a debugger make the board's kit one the process
    // dialogs of the Debug menu offer.
    m_toolChain = new TestLib::TestToolChain("Board Compiler");
    QVERIFY(ToolChainManager::registerToolChain(m_toolChain));
    ToolChainKitInformation::setToolChain(m_kit, m_toolChain);
    Debugger::DebuggerItem gdb;
    gdb.setEngineType(Debugger::GdbEngineType);
    // The test's own binary stands for gdb: an executable that is sure to exist, which is enough
    // for the kit to count as having a valid debugger.
    gdb.setCommand(Utils::FileName::fromString(QCoreApplication::applicationFilePath()));
    Debugger::DebuggerKitInformation::setDebugger(
        m_kit, Debugger::DebuggerItemManager::registerDebugger(gdb));
    QVERIFY(Debugger::DebuggerKitInformation::isValidDebugger(m_kit));
    // No device has this type and no device id is given, so the kit ends up without a device, as
    // the last check confirms.
    m_missingDeviceKit = makeKit(missingDeviceKitId, "ServerStarter.NoSuchType", nullptr);
    QVERIFY(DeviceKitInformation::device(m_kit));
    QVERIFY(!DeviceKitInformation::device(m_missingDeviceKit));
}

void tst_GdbServerStarter::cleanupTestCase()
{
    // The kits go first, while the device and the tool chain they refer to are still registered.
    KitManager::deregisterKit(m_kit);
    KitManager::deregisterKit(m_missingDeviceKit);
    DeviceManager::instance()->removeDevice(Core::Id(boardId));
    ToolChainManager::deregisterToolChain(m_toolChain);
}

void tst_GdbServerStarter::portListReady_data()
{
    QTest::addColumn<QString>("freePorts");
    QTest::addColumn<QString>("debugServerPath");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("softAssertions");

    // With no server path the plain name "gdbserver" is used, and from the range 10000-10002 the
    // first port is taken. The last number is the picked process, boardPid.
    QTest::newRow("no server path") << "10000-10002" << QString()
        << QStringList("Running command: gdbserver --attach :10000 4242") << QStringList();
    QTest::newRow("server path") << "10005" << "/opt/tools/gdbserver-arm"
        << QStringList("Running command: /opt/tools/gdbserver-arm --attach :10005 4242")
        << QStringList();
    // Without a port no command can be built: the log gets only the abort line, and one soft
    // assertion with the text "false" is raised.
    QTest::newRow("no free port") << "" << "/opt/tools/gdbserver-arm"
        << QStringList("Process aborted") << QStringList("false");
}

void tst_GdbServerStarter::portListReady()
{
    QFETCH(QString, freePorts);
    QFETCH(QString, debugServerPath);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, softAssertions);

    addBoard(freePorts, debugServerPath);
    std::unique_ptr<DeviceProcessesDialog> dlg = dialogOn(kitId);
    QCOMPARE(dlg->currentProcess().pid, boardPid);

    // Created with new and never deleted here: the dialog is its parent and takes it along when
    // dlg goes out of scope.
    auto starter = new GdbServerStarter(dlg.get(), true);
    QCOMPARE(starter->parent(), dlg.get());
    starter->run();
    // run() alone writes nothing; the command line appears only once the gatherer reports.
    QCOMPARE(logLines(dlg.get()), QStringList());

    DeviceUsedPortsGatherer *gatherer = gathererOf(starter);
    QVERIFY(gatherer);
    TestLib::MessageLog log;
    // Stands in for the end of the port search, so the result is there when emit returns and needs
    // no waiting.
    emit gatherer->portListReady();
    QCOMPARE(logLines(dlg.get()), messages);
    QCOMPARE(log.softAssertions(), softAssertions);
}

void tst_GdbServerStarter::gathererError()
{
    addBoard("10000", QString());
    std::unique_ptr<DeviceProcessesDialog> dlg = dialogOn(kitId);
    auto starter = new GdbServerStarter(dlg.get(), false);
    starter->run();
    // The starter frames the gatherer's text with a line before it and the abort line after it.
    emit gathererOf(starter)->error("Connection refused");
    QCOMPARE(logLines(dlg.get()),
             QStringList({"Could not retrieve list of free ports:", "Connection refused",
                          "Process aborted"}));
}

// Only the soft assertion: the dialog shows nothing, and the gatherer's
// signals reach no one.
void tst_GdbServerStarter::noDevice()
{
    std::unique_ptr<DeviceProcessesDialog> dlg = dialogOn(missingDeviceKitId);
    auto starter = new GdbServerStarter(dlg.get(), true);
    // Installed before run(), because here the assertion is raised inside run() and not on a later
    // signal.
    TestLib::MessageLog log;
    starter->run();
    QCOMPARE(log.softAssertions(), QStringList("d->device"));
    emit gathererOf(starter)->portListReady();
    emit gathererOf(starter)->error("Connection refused");
    QCOMPARE(logLines(dlg.get()), QStringList());
}

// Both commands of the Debug menu leave a board's process to a starter that
// lives with the dialog and reports into it.
void tst_GdbServerStarter::debugMenuCommands_data()
{
    QTest::addColumn<bool>("startServer");

    QTest::newRow("Start Gdbserver") << true;
    QTest::newRow("Attach to Running Application") << false;
}

void tst_GdbServerStarter::debugMenuCommands()
{
    QFETCH(bool, startServer);
    QVERIFY(Debugger::Internal::dd);
    addBoard("10000", QString());

    bool picked = false;
    // Has to be set before the command is triggered: the command opens the dialog modally and does
    // not return until this handler has closed it.
    TestLib::onNextModalDialog([this, &picked](QDialog *dialog) {
        auto dlg = qobject_cast<DeviceProcessesDialog *>(dialog);
        auto chooser = dialog->findChild<KitChooser *>();
        // An unexpected dialog is rejected, so the command returns and the check of "picked" fails
        // instead of the test hanging.
        if (!dlg || !chooser) {
            dialog->reject();
            return;
        }
        chooser->setCurrentKitId(m_kit->id());
        selectBoardProcess(dlg);
        picked = dlg->currentProcess().pid == boardPid;
        dialog->accept();
    });
    if (startServer)
        Debugger::Internal::dd->startRemoteServerAndAttachToProcess();
    else
        Debugger::Internal::dd->attachToRunningApplication();
    QVERIFY(picked);

    DeviceProcessesDialog *owner = nullptr;
    // The command does not hand out its dialog. It is found among the top-level widgets as the
    // process dialog that has a starter for a child.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto dlg = qobject_cast<DeviceProcessesDialog *>(widget)) {
            if (dlg->findChild<GdbServerStarter *>())
                owner = dlg;
        }
    }
    QVERIFY(owner);
    auto starter = owner->findChild<GdbServerStarter *>();
    emit starter->findChild<DeviceUsedPortsGatherer *>()->portListReady();
    // The same line for both commands: attaching to a board's process needs a server there too.
    QCOMPARE(logLines(owner),
             QStringList("Running command: gdbserver --attach :10000 4242"));
    // Deletes the starter with it, so the search of the next row cannot find this row's dialog.
    delete owner;
}

int main(int argc, char **argv)
{
    tst_GdbServerStarter test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_gdbserverstarter.moc"

#include "debuggerpluginprivate.h"

#include "debuggerdialogs.h"
#include "debuggerkitinformation.h"
#include "debuggermainwindow.h"
#include "debuggerplugin.h"
#include "debuggerprocess.h"
#include "debuggerruncontrol.h"
#include "gdb/gdbserverstarter.h"
#include "unstartedappwatcherdialog.h"

#include <core/asynchronousmessagebox.h>
#include <core/icore.h>
#include <projectexplorer/abi.h>
#include <projectexplorer/devicekitinformation.h>
#include <projectexplorer/devicesupport/deviceprocessesdialog.h>
#include <projectexplorer/devicesupport/deviceprocesslist.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/kitchooser.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/project.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/runconfiguration.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/target.h>
#include <projectexplorer/toolchain.h>
#include <projectexplorer/toolchainkitinformation.h>
#include <utils/hostosinfo.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QSettings>
#include <QSysInfo>

using namespace ProjectExplorer;

namespace Debugger::Internal {

namespace {

const char debugModeGroup[] = "DebugMode/";

bool isDesktop(const IDevice::ConstPtr &device)
{
    return device && device->type() == Core::Id(ProjectExplorer::Constants::DESKTOP_DEVICE_TYPE);
}

Abi kitAbi(const Kit *kit)
{
    const ToolChain *tc = ToolChainKitInformation::toolChain(kit);
    return tc ? tc->targetAbi() : Abi();
}

bool matchesCdb(const Kit *kit, int wordWidth)
{
    // Valid first: a kit without a debugger has no engine type to ask for.
    if (!DebuggerKitInformation::isValidDebugger(kit)
            || DebuggerKitInformation::engineType(kit) != CdbEngineType) {
        return false;
    }
    if (wordWidth == 0)
        return true;
    const ToolChain *tc = ToolChainKitInformation::toolChain(kit);
    return tc && tc->targetAbi().wordWidth() == wordWidth;
}

Kit *firstKitMatching(int wordWidth)
{
    for (Kit *kit : KitManager::kits()) {
        if (matchesCdb(kit, wordWidth))
            return kit;
    }
    return nullptr;
}

// A stored connection never keeps the password the user typed.
QString withoutPassword(const QString &connection)
{
    QStringList parts = connection.split(QLatin1Char(','));
    for (int i = parts.size() - 1; i >= 0; --i) {
        if (parts.at(i).trimmed().startsWith(QLatin1String("password="), Qt::CaseInsensitive))
            parts.removeAt(i);
    }
    return parts.join(QLatin1Char(','));
}

} // namespace

void DebuggerPluginPrivate::startAndDebugApplication()
{
    DebuggerRunParameters rp;
    Kit *kit = nullptr;
    if (StartApplicationDialog::run(Core::ICore::dialogParent(), &rp, &kit))
        scheduleDebugRun(rp, kit);
}

void DebuggerPluginPrivate::attachToRemoteServer()
{
    DebuggerRunParameters rp;
    rp.startMode = AttachToRemoteServer;
    Kit *kit = nullptr;
    if (StartApplicationDialog::run(Core::ICore::dialogParent(), &rp, &kit)) {
        rp.closeMode = CloseKill;
        scheduleDebugRun(rp, kit);
    }
}

void DebuggerPluginPrivate::attachCore()
{
    AttachCoreDialog dlg(Core::ICore::dialogParent());

    const QString lastExternalKit = readDebugModeSetting("LastExternalKit").toString();
    if (!lastExternalKit.isEmpty())
        dlg.setKitId(Core::Id::fromString(lastExternalKit));
    dlg.setLocalExecutableFile(readDebugModeSetting("LastExternalExecutableFile").toString());
    dlg.setLocalCoreFile(readDebugModeSetting("LastLocalCoreFile").toString());
    dlg.setRemoteCoreFile(readDebugModeSetting("LastRemoteCoreFile").toString());
    dlg.setOverrideStartScript(readDebugModeSetting("LastExternalStartScript").toString());
    dlg.setForceLocalCoreFile(readDebugModeSetting("LastForceLocalCoreFile").toBool());

    if (dlg.exec() != QDialog::Accepted)
        return;

    Kit *kit = dlg.kit();
    writeDebugModeSetting("LastExternalExecutableFile", dlg.localExecutableFile());
    writeDebugModeSetting("LastLocalCoreFile", dlg.localCoreFile());
    writeDebugModeSetting("LastRemoteCoreFile", dlg.remoteCoreFile());
    writeDebugModeSetting("LastExternalKit", kit ? kit->id().toSetting() : QVariant());
    writeDebugModeSetting("LastExternalStartScript", dlg.overrideStartScript());
    writeDebugModeSetting("LastForceLocalCoreFile", dlg.forcesLocalCoreFile());

    DebuggerRunParameters rp;
    ORB_CHECK(kit && DebuggerKitInformation::debugger(kit));
    rp.masterEngineType = kit ? DebuggerKitInformation::engineType(kit) : 0;
    rp.executable = dlg.localExecutableFile();
    rp.coreFile = dlg.localCoreFile();
    rp.displayName = tr("Core file \"%1\"")
            .arg(dlg.useLocalCoreFile() ? dlg.localCoreFile() : dlg.remoteCoreFile());
    rp.startMode = AttachCore;
    rp.closeMode = CloseDetach;
    rp.overrideStartScript = dlg.overrideStartScript();
    scheduleDebugRun(rp, kit);
}

// The process dialog outlives an accepted run: a debug server starter keeps it
// as its parent.
static DeviceProcessesDialog *runProcessDialog(DebuggerKitChooser::Mode mode)
{
    auto kitChooser = new DebuggerKitChooser(mode);
    auto dlg = new DeviceProcessesDialog(kitChooser, Core::ICore::dialogParent());
    dlg->addAcceptButton(DeviceProcessesDialog::tr("&Attach to Process"));
    dlg->showAllDevices();
    if (dlg->exec() == QDialog::Rejected) {
        delete dlg;
        return nullptr;
    }
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    return dlg;
}

// The chosen process of the chosen kit: attached locally on the desktop, else
// (and always for the server command) through a gdbserver the starter
// prepares; the dialog keeps the starter and shows its messages.
static void attachThroughProcessDialog(DebuggerKitChooser::Mode mode, bool alwaysStartServer)
{
    DeviceProcessesDialog *dlg = runProcessDialog(mode);
    if (!dlg)
        return;
    auto chooser = dlg->findChild<KitChooser *>();
    Kit *kit = chooser ? chooser->currentKit() : nullptr;
    ORB_ASSERT(kit, dlg->close(); return);
    const IDevice::ConstPtr device = DeviceKitInformation::device(kit);
    ORB_ASSERT(device, dlg->close(); return);
    if (alwaysStartServer || !isDesktop(device)) {
        auto starter = new GdbServerStarter(dlg, !alwaysStartServer);
        starter->run();
        return;
    }
    const DeviceProcessItem process = dlg->currentProcess();
    dlg->close();
    dd->attachToProcess(kit, process, false);
}

void DebuggerPluginPrivate::startRemoteServerAndAttachToProcess()
{
    attachThroughProcessDialog(DebuggerKitChooser::AnyDebugging, true);
}

void DebuggerPluginPrivate::attachToRunningApplication()
{
    attachThroughProcessDialog(DebuggerKitChooser::LocalDebugging, false);
}

// The watcher dialog comes with the unstarted application watcher.
void DebuggerPluginPrivate::attachToUnstartedApplication()
{
    openUnstartedAppWatcher();
}

void DebuggerPluginPrivate::attachToQmlPort()
{
    DebuggerRunParameters rp;
    AttachToQmlPortDialog dlg(Core::ICore::dialogParent());

    const QVariant qmlServerPort = readDebugModeSetting("LastQmlServerPort");
    if (qmlServerPort.isValid())
        dlg.setPort(qmlServerPort.toInt());
    const Core::Id kitId = Core::Id::fromSetting(readDebugModeSetting("LastProfile"));
    if (kitId.isValid())
        dlg.setKitId(kitId);

    if (dlg.exec() != QDialog::Accepted)
        return;
    Kit *kit = dlg.kit();
    ORB_ASSERT(kit, return);
    writeDebugModeSetting("LastQmlServerPort", dlg.port());
    writeDebugModeSetting("LastProfile", kit->id().toSetting());

    if (IDevice::ConstPtr device = DeviceKitInformation::device(kit))
        rp.qmlServerAddress = device->qmlDebugHost();
    rp.qmlServerPort = quint16(dlg.port());
    rp.startMode = AttachToRemoteProcess;
    rp.closeMode = CloseKill;
    rp.languages = QmlLanguage;
    rp.masterEngineType = QmlEngineType;

    QList<Project *> projects = SessionManager::projects();
    if (Project *startup = SessionManager::startupProject()) {
        projects.removeOne(startup);
        projects.insert(0, startup);
    }
    QStringList sourceFiles;
    for (Project *project : qAsConst(projects))
        sourceFiles << project->files(Project::AllFiles);
    rp.projectSourceFiles = sourceFiles;
    rp.projectSourceDirectory = projects.isEmpty()
            ? QString() : projects.first()->projectDirectory().toString();
    scheduleDebugRun(rp, kit);
}

void DebuggerPluginPrivate::attachToRemoteCdb()
{
    DebuggerRunParameters rp;
    Kit *kit = findCdbKit();
    ORB_ASSERT(kit, return);
    rp.startMode = AttachToRemoteServer;
    rp.closeMode = CloseKill;

    StartRemoteCdbDialog dlg(Core::ICore::dialogParent());
    QString previousConnection = readDebugModeSetting("CdbRemoteConnection").toString();
    if (previousConnection.isEmpty())
        previousConnection = QSysInfo::machineHostName() + QLatin1String(":1234");
    dlg.setConnection(previousConnection);
    if (dlg.exec() != QDialog::Accepted)
        return;
    rp.remoteChannel = dlg.connection();
    writeDebugModeSetting("CdbRemoteConnection", withoutPassword(rp.remoteChannel));
    scheduleDebugRun(rp, kit);
}

RunControl *DebuggerPluginPrivate::attachToProcess(Kit *kit, const DeviceProcessItem &process,
                                                   bool continueAfterAttach)
{
    ORB_ASSERT(kit, return nullptr);
    IDevice::ConstPtr device = DeviceKitInformation::device(kit);
    ORB_ASSERT(device, return nullptr);

    // No id below 1 names one process: 0 and negative ids address groups.
    if (process.pid <= 0) {
        Core::AsynchronousMessageBox::warning(
                    tr("Warning"), tr("Cannot attach to process with PID %1").arg(process.pid));
        return nullptr;
    }
    // A debugger stopping the program that drives it would hang both.
    if (process.pid == QCoreApplication::applicationPid()) {
        Core::AsynchronousMessageBox::warning(
                    tr("Warning"), tr("Cannot attach to the process of Vortane itself."));
        return nullptr;
    }
    if (kitAbi(kit).os() == Abi::WindowsOS && isProcessUnderDebugger(process.pid)) {
        Core::AsynchronousMessageBox::warning(
                    tr("Process Already Under Debugger Control"),
                    tr("The process %1 is already under the control of a debugger.\n"
                       "Vortane cannot attach to it.").arg(process.pid));
        return nullptr;
    }
    if (!isDesktop(device)) {
        Core::AsynchronousMessageBox::warning(
                    tr("Not a Desktop Device Type"),
                    tr("It is only possible to attach to a locally running process."));
        return nullptr;
    }

    DebuggerRunParameters rp;
    rp.attachPID = process.pid;
    rp.displayName = tr("Process %1").arg(process.pid);
    rp.executable = process.exe;
    rp.startMode = AttachExternal;
    rp.closeMode = CloseDetach;
    rp.continueAfterAttach = continueAfterAttach;
    return scheduleDebugRun(rp, kit);
}

void DebuggerPluginPrivate::attachExternalApplication(RunControl *runControl)
{
    ORB_ASSERT(runControl, return);
    const qint64 pid = qint64(runControl->applicationProcessHandle().pid());
    // A tab whose program has not started (or has ended) has no process.
    if (pid <= 0) {
        Core::AsynchronousMessageBox::warning(
                    tr("Warning"), tr("Cannot attach to process with PID %1").arg(pid));
        return;
    }
    if (pid == QCoreApplication::applicationPid()) {
        Core::AsynchronousMessageBox::warning(
                    tr("Warning"), tr("Cannot attach to the process of Vortane itself."));
        return;
    }
    DebuggerRunParameters rp;
    rp.attachPID = pid;
    rp.displayName = tr("Process %1").arg(pid);
    rp.startMode = AttachExternal;
    rp.closeMode = CloseDetach;
    rp.toolChainAbi = runControl->abi();
    Kit *kit = nullptr;
    if (RunConfiguration *rc = runControl->runConfiguration()) {
        if (Target *target = rc->target())
            kit = target->kit();
    }
    scheduleDebugRun(rp, kit);
}

Kit *DebuggerPluginPrivate::findCdbKit()
{
    const Utils::HostOsInfo::HostArchitecture arch = Utils::HostOsInfo::hostArchitecture();
    if (Utils::HostOsInfo::isWindowsHost()
            && (arch == Utils::HostOsInfo::HostArchitectureAMD64
                || arch == Utils::HostOsInfo::HostArchitectureItanium)) {
        if (Kit *kit = firstKitMatching(64))
            return kit;
    }
    return firstKitMatching(0);
}

QVariant DebuggerPluginPrivate::readDebugModeSetting(const QString &key)
{
    return Core::ICore::settings()->value(QLatin1String(debugModeGroup) + key);
}

void DebuggerPluginPrivate::writeDebugModeSetting(const QString &key, const QVariant &value)
{
    Core::ICore::settings()->setValue(QLatin1String(debugModeGroup) + key, value);
}

} // namespace Debugger::Internal

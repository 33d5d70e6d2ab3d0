#include "debuggerpluginprivate.h"

#include "debuggerkitinformation.h"
#include "debuggerplugin.h"
#include "debuggerprocess.h"
#include "debuggerruncontrol.h"

#include <core/asynchronousmessagebox.h>
#include <core/icore.h>
#include <projectexplorer/abi.h>
#include <projectexplorer/devicekitinformation.h>
#include <projectexplorer/devicesupport/deviceprocessesdialog.h>
#include <projectexplorer/devicesupport/deviceprocesslist.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/kitchooser.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/runconfiguration.h>
#include <projectexplorer/target.h>
#include <projectexplorer/toolchain.h>
#include <projectexplorer/toolchainkitinformation.h>
#include <utils/hostosinfo.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QSettings>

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
    if (DebuggerKitInformation::engineType(kit) != CdbEngineType
            || !DebuggerKitInformation::isValidDebugger(kit)) {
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

} // namespace

void DebuggerPluginPrivate::startAndDebugApplication() {}
void DebuggerPluginPrivate::attachCore() {}
void DebuggerPluginPrivate::attachToRemoteServer() {}
void DebuggerPluginPrivate::startRemoteServerAndAttachToProcess() {}
void DebuggerPluginPrivate::attachToRunningApplication() {}
void DebuggerPluginPrivate::attachToUnstartedApplication() {}
void DebuggerPluginPrivate::attachToQmlPort() {}
void DebuggerPluginPrivate::attachToRemoteCdb() {}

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
    rp.closeMode = DetachAtClose;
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
    rp.closeMode = DetachAtClose;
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

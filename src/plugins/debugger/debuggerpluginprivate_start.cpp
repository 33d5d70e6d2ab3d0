#include "debuggerpluginprivate.h"

#include "debuggerruncontrol.h"

#include <projectexplorer/devicesupport/deviceprocesslist.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/runconfiguration.h>

namespace Debugger::Internal {

void DebuggerPluginPrivate::startAndDebugApplication() {}
void DebuggerPluginPrivate::attachCore() {}
void DebuggerPluginPrivate::attachToRemoteServer() {}
void DebuggerPluginPrivate::startRemoteServerAndAttachToProcess() {}
void DebuggerPluginPrivate::attachToRunningApplication() {}
void DebuggerPluginPrivate::attachToUnstartedApplication() {}
void DebuggerPluginPrivate::attachToQmlPort() {}
void DebuggerPluginPrivate::attachToRemoteCdb() {}

ProjectExplorer::RunControl *DebuggerPluginPrivate::attachToProcess(
        ProjectExplorer::Kit *kit, const ProjectExplorer::DeviceProcessItem &process,
        bool continueAfterAttach)
{
    Q_UNUSED(kit)
    Q_UNUSED(process)
    Q_UNUSED(continueAfterAttach)
    return nullptr;
}

void DebuggerPluginPrivate::attachExternalApplication(ProjectExplorer::RunControl *runControl)
{
    Q_UNUSED(runControl)
}

ProjectExplorer::Kit *DebuggerPluginPrivate::findCdbKit()
{
    return nullptr;
}

QVariant DebuggerPluginPrivate::readDebugModeSetting(const QString &key)
{
    Q_UNUSED(key)
    return QVariant();
}

void DebuggerPluginPrivate::writeDebugModeSetting(const QString &key, const QVariant &value)
{
    Q_UNUSED(key)
    Q_UNUSED(value)
}

} // namespace Debugger::Internal

#pragma once

#include <debugger/debuggeritem.h>
#include <debugger/debuggeritemmanager.h>
#include <debugger/debuggerkitinformation.h>
#include <debugger/debuggerruncontrol.h>

#include <projectexplorer/kit.h>
#include <projectexplorer/kitmanager.h>

#include <QList>
#include <QStringList>

// Gives the default kit a debugger and records the pid of every session the
// plugin then starts, instead of starting one.
inline void recordAttaches(QList<qint64> *attached)
{
    using namespace Debugger;
    DebuggerItem gdb;
    gdb.setEngineType(GdbEngineType);
    gdb.setCommand(Utils::FileName::fromString("gdb"));
    if (ProjectExplorer::Kit *kit = ProjectExplorer::KitManager::defaultKit())
        DebuggerKitInformation::setDebugger(kit, DebuggerItemManager::registerDebugger(gdb));
    Internal::setEngineCreator([attached](const Internal::DebuggerRunParameters &p,
                                          QStringList *errors) -> Internal::DebuggerEngine * {
        *attached << p.attachPID;
        *errors << QLatin1String("recorded");
        return nullptr;
    });
}

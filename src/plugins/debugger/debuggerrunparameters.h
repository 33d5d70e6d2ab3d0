#pragma once

#include <projectexplorer/abi.h>
#include <utils/environment.h>

#include <QMetaType>
#include <QString>
#include <QStringList>

namespace Debugger {

enum DebuggerStartMode {
    NoStartMode = 0,
    StartInternal = 1,
    StartExternal = 2,
    AttachExternal = 3,
    AttachCrashedExternal = 4,
    AttachCore = 5,
    AttachToRemoteServer = 6,
    AttachToRemoteProcess = 7,
    StartRemoteProcess = 8
};

enum DebuggerCloseMode {
    KillAtClose = 0,
    KillAndExitMonitorAtClose = 1,
    DetachAtClose = 2
};

enum DebuggerEngineType {
    NoEngineType = 0,
    GdbEngineType = 1,
    CdbEngineType = 4,
    PdbEngineType = 8,
    QmlEngineType = 32,
    LldbEngineType = 256
};

namespace Internal {

// What one debugging session is about; copied into its engine.
class DebuggerRunParameters
{
public:
    DebuggerRunParameters();

    qint32 startMode = NoStartMode;
    qint32 closeMode = KillAtClose;
    QString executable;
    QString displayName;
    QString processArgs;
    Utils::Environment environment;
    QString workingDirectory;
    qint64 attachPID = -1;
    bool useTerminal = false;
    QString qmlServerAddress;
    quint16 qmlServerPort; // left unset on purpose
    QString remoteChannel;
    bool continueAfterAttach = false;
    qint32 engineType = NoEngineType;
    qint32 languages = 0;
    bool breakOnMain = false;
    QString coreFile;
    QString overrideStartScript;
    QString startMessage;
    QString debugInfoLocation;
    QString serverStartScript;
    ProjectExplorer::Abi toolChainAbi;
    QString projectSourceDirectory;
    QStringList projectSourceFiles;
    QString crashParameter;

    // Filled from the kit when the session is scheduled.
    QString debuggerCommand;
    QString sysRoot;
    QStringList additionalSearchDirectories;
    QStringList debugSourceLocation;
};

} // namespace Internal
} // namespace Debugger

Q_DECLARE_METATYPE(Debugger::Internal::DebuggerRunParameters)

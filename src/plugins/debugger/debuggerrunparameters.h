#pragma once

#include <projectexplorer/abi.h>
#include <projectexplorer/devicesupport/idevice.h>
#include <utils/environment.h>

#include <QByteArray>
#include <QFlags>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Debugger {

enum DebuggerStartMode {
    NoStartMode = 0,
    StartProjectProgram = 1,
    StartExternalProgram = 2,
    AttachExternal = 3,
    AttachCrashedExternal = 4,
    AttachCore = 5,
    AttachToRemoteServer = 6,
    AttachToRemoteProcess = 7,
    StartRemoteProcess = 8
};

enum DebuggerCloseMode {
    CloseKill = 0,
    CloseKillAndExitMonitor = 1,
    CloseDetach = 2
};

enum DebuggerEngineType {
    NoEngineType = 0,
    GdbEngineType = 1,
    CdbEngineType = 4,
    PdbEngineType = 8,
    QmlEngineType = 32,
    QmlCppEngineType = 64,
    LldbEngineType = 256
};

enum DebuggerLanguage {
    NoLanguage = 0x0,
    // The main window's docks for every language.
    AnyLanguage = NoLanguage,
    CppLanguage = 0x1,
    QmlLanguage = 0x2
};
Q_DECLARE_FLAGS(DebuggerLanguages, DebuggerLanguage)

// What the start functions know of a session. The modes and the engine types
// are kept as plain 32-bit numbers: the start functions and the settings store
// and compare them as such.
class DebuggerStartParameters
{
public:
    qint32 startMode = NoStartMode;
    qint32 closeMode = CloseKill;
    QString executable;
    QString displayName;
    QString processArgs;
    Utils::Environment environment;
    QString workingDirectory;
    qint64 attachPID = -1;
    QStringList solibSearchPath;
    bool useTerminal = false;
    QString qmlServerAddress;
    quint16 qmlServerPort = 0; // meaningful only once QML debugging is prepared
    QString remoteChannel;
    bool remoteSetupNeeded = false;
    QMap<QString, QString> sourcePathMap;
    QByteArray resetCommands;
    bool useContinueInsteadOfRun = false;
    QByteArray setupCommands;
    QVector<QByteArray> expectedSignals;
    QString remoteExecutable;
    bool useExtendedRemote = false;
    bool skipExecutableCheck = false;
    QStringList additionalSearchDirectories;
    QString platform;
    QString deviceSymbolsRoot;
    bool continueAfterAttach = false;
};

// One session's parameters, completed from the run configuration and the kit;
// the engine keeps its own copy.
class DebuggerRunParameters : public DebuggerStartParameters
{
public:
    DebuggerRunParameters();

    qint32 masterEngineType = NoEngineType;
    qint32 cppEngineType = NoEngineType;
    qint32 languages = NoLanguage;
    bool breakOnMain = false;
    bool multiProcess = false;
    QString debuggerCommand;
    QString debuggerVersion;
    QString coreFile;
    QString overrideStartScript;
    QString startMessage;
    QString debugInfoLocation;
    QStringList debugSourceLocation;
    QString serverStartScript;
    ProjectExplorer::IDevice::ConstPtr device;
    QString sysRoot;
    bool isSnapshot = false;
    ProjectExplorer::Abi toolChainAbi;
    QString projectSourceDirectory;
    QStringList projectSourceFiles;
    QString interpreter;
    QString mainScript;
    QString crashEventParameter;
    bool nativeMixedEnabled = false;
    qint32 testCase = 0;
};

namespace Internal {

// The engine and the start functions still name the record from here.
using Debugger::DebuggerRunParameters;
using Debugger::DebuggerStartParameters;

class DebuggerEngine;

// Registers the "DebuggedExecutable" variables in the global macro expander for
// this engine's executable; they expand to "" once the engine is gone.
void registerDebuggedExecutableVariables(DebuggerEngine *engine);

} // namespace Internal
} // namespace Debugger

Q_DECLARE_OPERATORS_FOR_FLAGS(Debugger::DebuggerLanguages)
Q_DECLARE_METATYPE(Debugger::DebuggerRunParameters)

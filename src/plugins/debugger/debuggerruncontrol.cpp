#include "debuggerruncontrol.h"

#include "debuggerengine.h"
#include "debuggerkitinformation.h"
#include "debuggerrunparameters.h"

#include <projectexplorer/abi.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/sysrootkitinformation.h>
#include <projectexplorer/toolchain.h>
#include <projectexplorer/toolchainkitinformation.h>
#include <utils/fileutils.h>
#include <utils/orbassert.h>

using namespace ProjectExplorer;

namespace Debugger {

namespace Internal {

static EngineCreator s_engineCreator;

void setEngineCreator(const EngineCreator &creator)
{
    s_engineCreator = creator;
}

static Abi kitAbi(const Kit *kit)
{
    const ToolChain *tc = ToolChainKitInformation::toolChain(kit);
    return tc ? tc->targetAbi() : Abi();
}

bool fillParameters(DebuggerRunParameters *parameters, const Kit *kit, QString *errorMessage)
{
    ORB_ASSERT(parameters, return false);
    if (!kit) {
        if (errorMessage)
            *errorMessage = DebuggerRunControl::tr("No kit found.");
        return false;
    }
    if (!parameters->toolChainAbi.isValid())
        parameters->toolChainAbi = kitAbi(kit);
    parameters->sysRoot = SysRootKitInformation::sysRoot(kit).toString();
    const DebuggerItem *item = DebuggerKitInformation::debugger(kit);
    if (parameters->debuggerCommand.isEmpty() && item)
        parameters->debuggerCommand = item->command().toString();
    if (parameters->engineType == NoEngineType && item)
        parameters->engineType = item->engineType();
    if (!item && parameters->engineType == NoEngineType) {
        if (errorMessage)
            *errorMessage = DebuggerRunControl::tr("The kit \"%1\" has no debugger set.")
                                .arg(kit->displayName());
        return false;
    }
    return true;
}

DebuggerRunControl *createDebuggerRunControl(const DebuggerRunParameters &parameters,
                                             RunConfiguration *runConfiguration,
                                             QString *errorMessage, Core::Id runMode)
{
    QStringList errors;
    DebuggerEngine *engine = s_engineCreator ? s_engineCreator(parameters, &errors) : nullptr;
    if (!engine) {
        if (errors.isEmpty())
            errors << DebuggerRunControl::tr("Unable to create a debugging engine.");
        if (errorMessage)
            *errorMessage = errors.join(QLatin1Char('\n'));
        return nullptr;
    }
    return new DebuggerRunControl(runConfiguration, engine, runMode);
}

// A kit for parameters that came without one.
static Kit *chooseKit(const DebuggerRunParameters &parameters)
{
    QList<Abi> abis;
    if (parameters.toolChainAbi.isValid())
        abis << parameters.toolChainAbi;
    else if (!parameters.executable.isEmpty())
        abis = Abi::abisOfBinary(Utils::FileName::fromString(parameters.executable));
    for (const Abi &abi : qAsConst(abis)) {
        for (Kit *kit : KitManager::kits()) {
            if (DebuggerKitInformation::isValidDebugger(kit) && kitAbi(kit).isCompatibleWith(abi))
                return kit;
        }
    }
    return KitManager::defaultKit();
}

} // namespace Internal

using namespace Internal;

DebuggerRunControl::DebuggerRunControl(RunConfiguration *runConfiguration, DebuggerEngine *engine,
                                       Core::Id runMode)
    : RunControl(runConfiguration, runMode),
      m_engine(engine)
{
    setIcon(QLatin1String(":/debugger/images/debugger_start_small.png"));
    if (m_engine)
        m_engine->setRunControl(this);
}

DebuggerRunControl::~DebuggerRunControl()
{
    delete m_engine;
}

void DebuggerRunControl::start()
{
    ORB_ASSERT(m_engine, return);
    onSessionStarted(m_engine);
    appendMessage(tr("Debugging starts") + QLatin1Char('\n'), Utils::NormalMessage);
    m_running = true;
    emit started();
    m_engine->setupEngine();
}

bool DebuggerRunControl::promptToStop(bool *optionalPrompt) const
{
    if (!m_engine || m_engine->state() == DebuggerNotReady
        || m_engine->state() == DebuggerFinished)
        return true;
    return showPromptToStopDialog(
        tr("Close Debugging Session"),
        tr("A debugging session is still in progress. Terminating the session in the current"
           " state can leave the target in an inconsistent state. Would you still like to"
           " terminate it?"),
        QString(), QString(), optionalPrompt);
}

RunControl::StopResult DebuggerRunControl::stop()
{
    if (!m_running || !m_engine)
        return StoppedNow;
    m_engine->exitDebugger();
    return m_running ? StopPending : StoppedNow;
}

bool DebuggerRunControl::isRunning() const
{
    return m_running;
}

QString DebuggerRunControl::displayName() const
{
    return m_engine ? m_engine->runParameters().displayName : RunControl::displayName();
}

void DebuggerRunControl::handleDebuggingFinished()
{
    if (!m_running)
        return;
    m_running = false;
    appendMessage(tr("Debugging has finished") + QLatin1Char('\n'), Utils::NormalMessage);
    onSessionFinished(m_engine);
    emit finished();
}

DebuggerRunControl *scheduleDebugRun(const DebuggerRunParameters &parameters, Kit *kit)
{
    DebuggerRunParameters rp = parameters;
    if (!kit)
        kit = chooseKit(rp);
    QString errorMessage;
    DebuggerRunControl *runControl = nullptr;
    if (fillParameters(&rp, kit, &errorMessage))
        runControl = createDebuggerRunControl(rp, nullptr, &errorMessage,
                                              Constants::DEBUG_RUN_MODE);
    if (!runControl) {
        ProjectExplorerPlugin::showRunErrorMessage(errorMessage);
        return nullptr;
    }
    Internal::showMessage(rp.startMessage, 12, -1);
    // Without an output pane the project explorer drops the run control.
    QPointer<DebuggerRunControl> guard(runControl);
    ProjectExplorerPlugin::startRunControl(runControl, Constants::DEBUG_RUN_MODE);
    return guard.data();
}

} // namespace Debugger

#include "debuggerruncontrol.h"

#include "breakhandler.h"
#include "debuggerengine.h"
#include "debuggerkitinformation.h"
#include "debuggerrunparameters.h"
#include "debuggerservices.h"

#include <core/icore.h>
#include <projectexplorer/abi.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/sysrootkitinformation.h>
#include <projectexplorer/taskhub.h>
#include <projectexplorer/toolchain.h>
#include <projectexplorer/toolchainkitinformation.h>
#include <utils/checkablemessagebox.h>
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
    if (item)
        parameters->cppEngineType = item->engineType();
    if (parameters->masterEngineType == NoEngineType)
        parameters->masterEngineType = parameters->cppEngineType;
    if (!item && parameters->masterEngineType == NoEngineType) {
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
    Q_UNUSED(runMode)
    return new DebuggerRunControl(runConfiguration, engine);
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

static DebuggerRunControl::StopQuestion s_stopQuestion;
static DebuggerRunControl::CheckableInformation s_checkableInformation;
// Cleared through the box's check box; stays so until the program ends.
static bool s_showRefusedBreakpointsWarning = true;

DebuggerRunControl::DebuggerRunControl(RunConfiguration *runConfiguration, DebuggerEngine *engine)
    : RunControl(runConfiguration, Constants::DEBUG_RUN_MODE),
      m_engine(engine)
{
    setIcon(QLatin1String(":/projectexplorer/images/debugger_start_small.png"));
    connect(this, &RunControl::finished, this, &DebuggerRunControl::onFinished);
    if (!m_engine)
        return;
    connect(m_engine, &DebuggerEngine::requestRemoteSetup,
            this, &DebuggerRunControl::requestRemoteSetup);
    connect(m_engine, &DebuggerEngine::stateChanged, this, &DebuggerRunControl::stateChanged);
    connect(m_engine, &DebuggerEngine::aboutToNotifyInferiorSetupOk,
            this, &DebuggerRunControl::aboutToNotifyInferiorSetupOk);
}

DebuggerRunControl::~DebuggerRunControl()
{
    disconnect(this, nullptr, nullptr, nullptr);
    if (DebuggerEngine *engine = m_engine) {
        // Cleared first: whatever the engine's destruction calls back finds no engine.
        m_engine = nullptr;
        disconnect(engine, nullptr, nullptr, nullptr);
        delete engine;
    }
}

void DebuggerRunControl::start()
{
    TaskHub::clearTasks(Core::Id("Debuginfo"));
    TaskHub::clearTasks(Core::Id("DebugRuntime"));
    ORB_ASSERT(m_engine, return);

    const DebuggerRunParameters &rp = m_engine->runParameters();
    if (rp.startMode == StartProjectProgram) {
        if (rp.executable.isEmpty() && rp.interpreter.isEmpty()) {
            appendMessage(tr("No executable specified.") + QLatin1Char('\n'),
                          Utils::ErrorMessage);
            emit started();
            emit finished();
            return;
        }
        warnAboutRefusedBreakpoints();
    }

    onSessionStarted(m_engine);
    emit started();
    m_running = true;
    m_engine->startDebugger(this);
    // A set-up that fails at once has already reported through reportStartFailed.
    if (m_running)
        appendMessage(tr("Debugging starts") + QLatin1Char('\n'), Utils::NormalMessage);
}

void DebuggerRunControl::warnAboutRefusedBreakpoints()
{
    BreakHandler *handler = breakHandler();
    if (!handler)
        return;
    QStringList ids;
    for (const Breakpoint &breakpoint : handler->allBreakpoints()) {
        if (breakpoint.isEnabled() && !m_engine->acceptsBreakpoint(breakpoint))
            ids.append(breakpoint.id().toString());
    }
    if (ids.isEmpty())
        return;
    const QString warning = tr("Some breakpoints cannot be handled by the debugger languages "
                               "currently active, and will be ignored.\n"
                               "Affected are breakpoints %1")
                                .arg(ids.join(QLatin1String(", ")));
    Internal::showMessage(warning, ChannelWarning, -1);
    if (!s_showRefusedBreakpointsWarning)
        return;
    const QString title = tr("Debugger");
    const QString checkBoxText = tr("&Show this message again.");
    if (s_checkableInformation) {
        s_showRefusedBreakpointsWarning
            = s_checkableInformation(title, warning, checkBoxText,
                                     s_showRefusedBreakpointsWarning);
        return;
    }
    Utils::CheckableMessageBox::information(Core::ICore::mainWindow(), title, warning,
                                            checkBoxText, &s_showRefusedBreakpointsWarning,
                                            QDialogButtonBox::Ok);
}

bool DebuggerRunControl::promptToStop(bool *optionalPrompt) const
{
    ORB_ASSERT(isRunning(), return true);
    if (optionalPrompt && !*optionalPrompt)
        return true;
    const QString title = tr("Close Debugging Session");
    const QString text = tr("A debugging session is still in progress. Terminating the session "
                            "in the current state can leave the target in an inconsistent "
                            "state. Would you still like to terminate it?");
    if (s_stopQuestion)
        return s_stopQuestion(title, text, optionalPrompt);
    return showPromptToStopDialog(title, text, QString(), QString(), optionalPrompt);
}

RunControl::StopResult DebuggerRunControl::stop()
{
    ORB_ASSERT(m_engine, return StoppedNow);
    m_engine->quitDebugger();
    return StopPending;
}

bool DebuggerRunControl::isRunning() const
{
    return m_running;
}

QString DebuggerRunControl::displayName() const
{
    ORB_ASSERT(m_engine, return QString());
    return m_engine->runParameters().displayName;
}

void DebuggerRunControl::notifyInferiorExited()
{
    ORB_ASSERT(m_engine, return);
    m_engine->notifyInferiorExited();
}

void DebuggerRunControl::reportStartFailed()
{
    appendMessage(tr("Debugging has failed") + QLatin1Char('\n'), Utils::NormalMessage);
    m_running = false;
    emit finished();
    if (m_engine)
        m_engine->handleRunControlStartFailed();
}

void DebuggerRunControl::reportDebuggingFinished()
{
    m_running = false;
    emit finished();
}

void DebuggerRunControl::onFinished()
{
    appendMessage(tr("Debugging has finished") + QLatin1Char('\n'), Utils::NormalMessage);
    if (m_engine)
        m_engine->handleRunControlFinished();
    onSessionFinished(m_engine);
}

void DebuggerRunControl::setStopQuestion(const StopQuestion &question)
{
    s_stopQuestion = question;
}

void DebuggerRunControl::setCheckableInformation(const CheckableInformation &box)
{
    s_checkableInformation = box;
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

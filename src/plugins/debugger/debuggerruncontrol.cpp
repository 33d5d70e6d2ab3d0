#include "debuggerruncontrol.h"

#include "breakhandler.h"
#include "debuggerengine.h"
#include "debuggeractions.h"
#include "debuggeritem.h"
#include "debuggerkitinformation.h"
#include "debuggerrunconfigurationaspect.h"
#include "debuggerrunparameters.h"
#include "debuggerservices.h"
#include "cdb/cdbengine.h"
#include "gdb/gdbengine.h"
#include "lldb/lldbengineselection.h"
#include "pdb/pdbengine.h"

#include <core/icore.h>
#include <projectexplorer/abi.h>
#include <projectexplorer/devicekitinformation.h>
#include <projectexplorer/devicesupport/deviceprocesslist.h>
#include <projectexplorer/environmentaspect.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/localapplicationrunconfiguration.h>
#include <projectexplorer/project.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/sysrootkitinformation.h>
#include <projectexplorer/target.h>
#include <projectexplorer/task.h>
#include <projectexplorer/taskhub.h>
#include <projectexplorer/toolchain.h>
#include <projectexplorer/toolchainkitinformation.h>
#include <utils/checkablemessagebox.h>
#include <utils/fileutils.h>
#include <utils/orbassert.h>

#include <QHostAddress>
#include <QTcpServer>

#include <algorithm>

using namespace ProjectExplorer;

namespace Debugger {

namespace Internal {

static EngineCreator s_engineCreator;

void setEngineCreator(const EngineCreator &creator)
{
    s_engineCreator = creator;
}

QString engineKindName(qint32 engineType)
{
    switch (engineType) {
    case GdbEngineType:
        return QLatin1String("Gdb engine");
    case CdbEngineType:
        return QLatin1String("Cdb engine");
    case PdbEngineType:
        return QLatin1String("Pdb engine");
    case QmlEngineType:
        return QLatin1String("QML engine");
    case QmlCppEngineType:
        return QLatin1String("QML C++ engine");
    case LldbEngineType:
        return QLatin1String("LLDB command line engine");
    default:
        return QLatin1String("No engine");
    }
}

DebuggerEngine *createEngine(qint32 engineType, const DebuggerRunParameters &parameters,
                             QStringList *errors)
{
    switch (engineType) {
    case GdbEngineType:
        return makeGdbEngine(parameters, errors);
    case CdbEngineType:
        return createCdbEngine(parameters, errors);
    case PdbEngineType:
        return makePdbEngine(parameters, errors);
    case LldbEngineType:
        return createLldbEngine(parameters, errors);
    default:
        if (errors) {
            errors->append(DebuggerRunControl::tr("Unknown debugger type \"%1\"")
                               .arg(engineKindName(engineType)));
        }
        return nullptr;
    }
}

// One start: completes the parameters from run configuration, kit and project,
// then makes the engine and its run control. Every failure stops at once and
// leaves its reason in m_errors.
class DebuggerRunSetup
{
public:
    DebuggerRunSetup() = default;
    explicit DebuggerRunSetup(const DebuggerRunParameters &parameters) : m_rp(parameters) {}

    bool fillRunParameters(RunConfiguration *runConfiguration, const Kit *kit);
    DebuggerRunControl *createRunControl(Core::Id runMode);
    QString fullError() const { return m_errors.join(QLatin1Char('\n')); }

    DebuggerRunParameters m_rp;
    const Kit *m_kit = nullptr;
    RunConfiguration *m_runConfig = nullptr;
    QStringList m_errors;

private:
    const Kit *chooseKit() const;
    void takeKitDebugger();
    void takePythonScript();
    bool takeAspectChoices(DebuggerRunConfigurationAspect *aspect);
    void addDefaultDebugLocations();
    bool prepareQmlServer();
};

const Kit *DebuggerRunSetup::chooseKit() const
{
    QList<Abi> abis;
    if (m_rp.toolChainAbi.isValid())
        abis << m_rp.toolChainAbi;
    else if (!m_rp.executable.isEmpty())
        abis = Abi::abisOfBinary(Utils::FileName::fromString(m_rp.executable));
    if (!abis.isEmpty()) {
        if (Kit *kit = KitManager::find([&abis](const Kit *k) {
                const ToolChain *tc = ToolChainKitInformation::toolChain(k);
                return tc && abis.contains(tc->targetAbi())
                       && DebuggerKitInformation::isValidDebugger(k);
            })) {
            return kit;
        }
        if (Kit *kit = KitManager::find([&abis](const Kit *k) {
                const ToolChain *tc = ToolChainKitInformation::toolChain(k);
                if (!tc || !DebuggerKitInformation::isValidDebugger(k))
                    return false;
                return std::any_of(abis.cbegin(), abis.cend(), [tc](const Abi &abi) {
                    return abi.isCompatibleWith(tc->targetAbi());
                });
            })) {
            return kit;
        }
    }
    return KitManager::defaultKit();
}

bool DebuggerRunSetup::prepareQmlServer()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost) && !server.listen(QHostAddress::LocalHostIPv6)) {
        m_errors.append(DebuggerRunControl::tr("Not enough free ports for QML debugging.")
                        + QLatin1Char(' '));
        return false;
    }
    m_rp.qmlServerAddress = server.serverAddress().toString();
    m_rp.qmlServerPort = server.serverPort();
    server.close();
    if (!m_rp.environment.hasKey(QLatin1String("QML_DISABLE_OPTIMIZER")))
        m_rp.environment.set(QLatin1String("QML_DISABLE_OPTIMIZER"), QLatin1String("1"));
    return true;
}

void DebuggerRunSetup::takeKitDebugger()
{
    m_rp.cppEngineType = DebuggerKitInformation::engineType(m_kit);
    m_rp.sysRoot = SysRootKitInformation::sysRoot(m_kit).toString();
    const DebuggerItem *item = DebuggerKitInformation::debugger(m_kit);
    m_rp.debuggerCommand = item ? item->command().toString() : QString();
    m_rp.debuggerVersion = item ? item->version() : QString();
    m_rp.device = DeviceKitInformation::device(m_kit);
}

void DebuggerRunSetup::takePythonScript()
{
    const QString mainScript = m_runConfig->property("mainScript").toString();
    const QString interpreter = m_runConfig->property("interpreter").toString();
    if (interpreter.isEmpty() || !mainScript.endsWith(QLatin1String(".py")))
        return;
    m_rp.mainScript = mainScript;
    m_rp.interpreter = interpreter;
    const QString args = m_runConfig->property("arguments").toString();
    if (!args.isEmpty()) {
        if (!m_rp.processArgs.isEmpty())
            m_rp.processArgs.append(QLatin1Char(' '));
        m_rp.processArgs.append(args);
    }
    m_rp.masterEngineType = PdbEngineType;
}

bool DebuggerRunSetup::takeAspectChoices(DebuggerRunConfigurationAspect *aspect)
{
    m_rp.multiProcess = aspect->useMultiProcess();
    if (aspect->useCppDebugger())
        m_rp.languages |= CppLanguage;
    if (!aspect->useQmlDebugger())
        return true;
    m_rp.languages |= QmlLanguage;
    if (m_rp.device && m_rp.device->type() == Core::Id(Constants::DESKTOP_DEVICE_TYPE))
        return prepareQmlServer();
    return true;
}

// Without the debugger's own enrichment: the distribution's usual places.
void DebuggerRunSetup::addDefaultDebugLocations()
{
    const QString sysroot = m_rp.sysRoot;
    if (m_rp.debugInfoLocation.isEmpty())
        m_rp.debugInfoLocation = sysroot + QLatin1String("/usr/lib/debug");
    if (!m_rp.debugSourceLocation.isEmpty())
        return;
    const QString base = sysroot + QLatin1String("/usr/src/debug/");
    m_rp.debugSourceLocation.append(base + QLatin1String("qt5base/src/corelib"));
    m_rp.debugSourceLocation.append(base + QLatin1String("qt5base/src/gui"));
    m_rp.debugSourceLocation.append(base + QLatin1String("qt5base/src/network"));
}

bool DebuggerRunSetup::fillRunParameters(RunConfiguration *runConfiguration, const Kit *kit)
{
    ORB_ASSERT(!m_kit, return false);
    ORB_ASSERT(!m_runConfig, return false);

    m_runConfig = runConfiguration;
    if (auto local = qobject_cast<LocalApplicationRunConfiguration *>(runConfiguration)) {
        m_rp.executable = local->executable();
        m_rp.processArgs = local->commandLineArguments();
        m_rp.useTerminal = local->runMode() == ApplicationLauncher::Console;
        m_rp.workingDirectory = Utils::FileUtils::normalizePathName(local->workingDirectory());
    }
    Target *target = m_runConfig ? m_runConfig->target() : nullptr;

    m_kit = kit;
    if (!m_kit && target)
        m_kit = target->kit();

    if (m_rp.executable.isEmpty() && m_rp.attachPID != -1) {
        for (const DeviceProcessItem &process : DeviceProcessList::localProcesses()) {
            if (process.pid == m_rp.attachPID)
                m_rp.executable = process.exe;
        }
    }

    if (!m_kit) {
        m_kit = chooseKit();
        if (!m_kit) {
            m_errors.append(DebuggerRunControl::tr("No kit found."));
            return false;
        }
    }

    if (m_runConfig) {
        if (auto environment = m_runConfig->extraAspect<EnvironmentAspect>())
            m_rp.environment = environment->environment();
    }

    if (const ToolChain *tc = ToolChainKitInformation::toolChain(m_kit))
        m_rp.toolChainAbi = tc->targetAbi();

    const Project *project = target ? target->project() : nullptr;

    bool ok = false;
    const int nativeMixed = qEnvironmentVariable("ORB_DEBUGGER_NATIVE_MIXED").toInt(&ok);
    if (ok)
        m_rp.nativeMixedEnabled = nativeMixed != 0;

    if (m_rp.languages & CppLanguage) {
        const QList<Task> tasks = DebuggerKitInformation().validate(m_kit);
        if (!tasks.isEmpty()) {
            for (const Task &task : tasks)
                m_errors.append(task.description);
            return false;
        }
    }

    takeKitDebugger();

    if (project) {
        m_rp.projectSourceDirectory = project->projectDirectory().toString();
        m_rp.projectSourceFiles = project->files(Project::ExcludeGeneratedFiles);
    }

    DebuggerRunConfigurationAspect *aspect
        = m_runConfig ? m_runConfig->extraAspect<DebuggerRunConfigurationAspect>() : nullptr;

    if (m_rp.displayName.isEmpty() && m_runConfig)
        m_rp.displayName = m_runConfig->displayName();

    if (m_runConfig && m_runConfig->property("supportsDebugger").toBool())
        takePythonScript();
    if (aspect && !takeAspectChoices(aspect))
        return false;
    if (!boolSetting(AutoEnrichParameters))
        addDefaultDebugLocations();

    if (m_rp.masterEngineType == NoEngineType)
        m_rp.masterEngineType = m_rp.cppEngineType;
    if (m_rp.startMode == NoStartMode)
        m_rp.startMode = StartProjectProgram;
    return true;
}

DebuggerRunControl *DebuggerRunSetup::createRunControl(Core::Id runMode)
{
    if (runMode == Core::Id(Constants::DEBUG_RUN_MODE_WITH_BREAK_ON_MAIN))
        m_rp.breakOnMain = true;
    DebuggerEngine *engine = s_engineCreator ? s_engineCreator(m_rp, &m_errors)
                                             : createEngine(m_rp.masterEngineType, m_rp, &m_errors);
    if (engine)
        return new DebuggerRunControl(m_runConfig, engine);
    m_errors.append(DebuggerRunControl::tr("Unable to create a debugger engine of the type \"%1\"")
                        .arg(engineKindName(m_rp.masterEngineType)));
    m_rp.startMode = NoStartMode;
    return nullptr;
}

bool fillParameters(DebuggerRunParameters *parameters, const Kit *kit, QString *errorMessage,
                    RunConfiguration *runConfiguration)
{
    ORB_ASSERT(parameters, return false);
    DebuggerRunSetup setup(*parameters);
    const bool ok = setup.fillRunParameters(runConfiguration, kit);
    *parameters = setup.m_rp;
    if (errorMessage)
        *errorMessage = setup.fullError();
    return ok;
}

DebuggerRunControl *createDebuggerRunControl(const DebuggerRunParameters &parameters,
                                             RunConfiguration *runConfiguration,
                                             QString *errorMessage, Core::Id runMode)
{
    DebuggerRunSetup setup(parameters);
    setup.m_runConfig = runConfiguration;
    DebuggerRunControl *runControl = setup.createRunControl(runMode);
    if (errorMessage)
        *errorMessage = setup.fullError();
    return runControl;
}

DebuggerRunControl *createDebuggerRunControl(RunConfiguration *runConfiguration, Core::Id runMode,
                                             QString *errorMessage)
{
    DebuggerRunSetup setup;
    DebuggerRunControl *runControl = nullptr;
    if (setup.fillRunParameters(runConfiguration, nullptr))
        runControl = setup.createRunControl(runMode);
    if (errorMessage)
        *errorMessage = setup.fullError();
    return runControl;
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
    // How the program ended stays the last word, in the output and on the
    // status line, after the session's own end.
    const QString exitMessage = m_engine ? m_engine->inferiorExitMessage() : QString();
    if (!exitMessage.isEmpty())
        appendMessage(exitMessage + QLatin1Char('\n'), Utils::NormalMessage);
    appendMessage(tr("Debugging has finished") + QLatin1Char('\n'), Utils::NormalMessage);
    if (m_engine)
        m_engine->handleRunControlFinished();
    onSessionFinished(m_engine);
    if (!exitMessage.isEmpty())
        Internal::showMessage(exitMessage, ChannelStatusBar, -1);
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
    DebuggerRunSetup setup(parameters);
    DebuggerRunControl *runControl = nullptr;
    if (setup.fillRunParameters(nullptr, kit))
        runControl = setup.createRunControl(Constants::DEBUG_RUN_MODE);
    if (!runControl) {
        ProjectExplorerPlugin::showRunErrorMessage(setup.fullError());
        return nullptr;
    }
    Internal::showMessage(parameters.startMessage, ChannelInput, -1);
    // Without an output pane the project explorer drops the run control.
    QPointer<DebuggerRunControl> guard(runControl);
    ProjectExplorerPlugin::startRunControl(runControl, Constants::DEBUG_RUN_MODE);
    return guard.data();
}

} // namespace Debugger

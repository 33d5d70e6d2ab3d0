/*
 * Fetches what the debugger's views show by sending commands to the bridge and handing each reply
 * to the matching handler. After a stop the data comes in a chain: the thread list, then the
 * stack, whose reply activates a frame, which in turn asks for locals and registers. Replies
 * arrive later through callbacks, so an update of the locals stays open between request and reply.
 * Memory and disassembler agents are remembered by number, since an agent can be deleted while its
 * request is under way.
 */
#include "lldbengine.h"

#include "../debuggeractions.h"
#include "../debuggerservices.h"
#include "../disassembleragent.h"
#include "../disassemblerlines.h"
#include "../memoryagent.h"
#include "../moduleshandler.h"
#include "../registerhandler.h"
#include "../stackhandler.h"
#include "../threadshandler.h"
#include "../watchhandler.h"

#include <utils/orbassert.h>
#include <utils/savedaction.h>

namespace Debugger::Internal {

namespace {

// Read once: the bridge's own exceptions are passed through for the whole
// run of the IDE when it starts with the verbose variable set.
bool passBridgeExceptions()
{
    // A variable that is set but empty counts as not set.
    static const bool pass = !qgetenv("ORB_DEBUGGER_PYTHON_VERBOSE").isEmpty();
    return pass;
}

// The number of frames to ask for at first; 20 when the setting does not exist.
int maximalStackDepth()
{
    Utils::SavedAction *action = settingAction(MaximalStackDepth);
    return action ? action->value().toInt() : 20;
}

// Returns 0 for an agent without a number. The guarded pointer of a deleted agent is null and
// matches nothing, so a new agent created at the same address does not inherit the old number.
template <class Agent>
int findAgentId(const QList<QPair<QPointer<Agent>, int>> &agents, Agent *agent)
{
    for (const auto &entry : agents) {
        if (entry.first && entry.first.data() == agent)
            return entry.second;
    }
    return 0;
}

// The way back from number to agent when a reply arrives; null when the agent has been deleted
// since.
template <class Agent>
Agent *findAgent(const QList<QPair<QPointer<Agent>, int>> &agents, int id)
{
    for (const auto &entry : agents) {
        if (entry.second == id && entry.first)
            return entry.first.data();
    }
    return nullptr;
}

} // namespace

// --- Threads, stack and frames

void LldbEngine::refreshAll()
{
    // The stack waits for the thread list, because activating a frame after the stack reply names
    // the current thread.
    runCommand(DebuggerCommand("fetchThreads", [this](const DebuggerResponse &response) {
        threadsHandler()->updateThreads(response.data);
        fetchStack(maximalStackDepth());
        reloadRegisters();
    }));
}

void LldbEngine::fetchStack(int limit)
{
    DebuggerCommand command("fetchStack");
    command.arg("nativemixed", isNativeMixedActive());
    command.arg("stacklimit", limit);
    command.arg("context", stackHandler()->currentFrame().context);
    command.callback = [this](const DebuggerResponse &response) { handleStackReply(response); };
    runCommand(command);
}

void LldbEngine::handleStackReply(const DebuggerResponse &response)
{
    const GdbMi &stack = response.data["stack"];
    StackHandler *handler = stackHandler();
    // The second argument is true when the bridge has no further frames, so that the handler knows
    // whether the list is complete.
    handler->setFramesAndCurrentIndex(stack["frames"], stack["hasmore"].toInt() == 0);
    // Selecting the frame here is what brings its locals and registers after each new stack.
    activateFrame(handler->currentIndex());
}

void LldbEngine::reloadFullStack()
{
    // In place of a depth, -1 asks for the whole stack.
    fetchStack(-1);
}

void LldbEngine::activateFrame(int index)
{
    // Frames can be chosen only while the program is stopped or cannot run at all.
    if (state() != InferiorStopOk && state() != InferiorUnrunnable)
        return;
    StackHandler *handler = stackHandler();
    const int size = handler->stackSize();
    if (index == size) {
        // The "<More>" row.
        fetchStack(size * 10 + 3);
        return;
    }
    ORB_ASSERT(index < size, return);
    // There is no frame to select, so the bridge is not bothered.
    if (index < 0)
        return;
    // Must come first: currentFrame() below, and the context that fetchVariables() sends, follow
    // this index.
    handler->setCurrentIndex(index);
    gotoLocation(Location(handler->currentFrame(), true));

    // The bridge has to switch to the frame before it is asked for that frame's locals and
    // registers.
    DebuggerCommand command("activateFrame");
    command.arg("index", index);
    command.arg("thread", threadsHandler()->currentThread().raw());
    runCommand(command);

    refreshLocals();
    reloadRegisters();
}

void LldbEngine::selectThread(ThreadId threadId)
{
    // The frame activation after the stack reply names the current thread.
    threadsHandler()->setCurrentThread(threadId);
    DebuggerCommand command("selectThread");
    command.arg("id", threadId.raw());
    // The stack is requested only once the bridge has answered the switch; the reply then leads to
    // the frame, its locals and its registers.
    command.callback = [this](const DebuggerResponse &) { fetchStack(maximalStackDepth()); };
    runCommand(command);
}

void LldbEngine::fetchFullBacktrace()
{
    // A tokened reply is a tuple: the bridge sends the text hex-encoded in
    // its "fulltrace" field.
    runCommand(DebuggerCommand("fetchFullBacktrace", [](const DebuggerResponse &response) {
        const GdbMi &text = response.data["fulltrace"];
        // A reply without the field is taken as the hex text itself.
        const QByteArray hex = text.isValid() ? text.data() : response.data.data();
        openTextEditor(QLatin1String("Backtrace $"), QString::fromUtf8(QByteArray::fromHex(hex)));
    }));
}

// --- Locals and watches

void LldbEngine::fetchVariables(const FetchParameters &parameters)
{
    WatchHandler *handler = watchHandler();
    QList<QByteArray> partial;
    // With a name, only that item is updated; an empty list stands for an update without such a
    // limit.
    if (!parameters.partialVariable.isEmpty())
        partial.append(parameters.partialVariable);
    // Stays open until the reply's callback calls endUpdate(), after the new items are in.
    handler->beginUpdate(partial);

    DebuggerCommand command("fetchVariables");
    handler->appendFormatArguments(&command);
    handler->appendWatcherArguments(&command);
    command.arg("passexceptions", passBridgeExceptions());
    command.arg("fancy", boolSetting(UseDebuggingHelper));
    command.arg("autoderef", boolSetting(AutoDerefPointers));
    command.arg("dyntype", boolSetting(UseDynamicType));
    command.arg("partialvar", parameters.partialVariable);
    command.arg("sortstructs", boolSetting(SortStructMembers));
    command.arg("context", stackHandler()->currentFrame().context);
    command.arg("nativemixed", isNativeMixedActive());

    // Sent again by hand from the log, it should show what goes wrong.
    m_lastDebuggableCommand = command;
    m_lastDebuggableCommand.arg("passexceptions", false);

    // Set after the copy above was taken, so the stored command has no callback.
    command.callback = [this](const DebuggerResponse &response) {
        updateLocalsView(response.data);
        watchHandler()->endUpdate();
    };
    runCommand(command);
}

void LldbEngine::assignValueInDebugger(WatchItem *item, const QString &expression,
                                       const QVariant &value)
{
    Q_UNUSED(item)
    DebuggerCommand command("assignValue");
    // Hex keeps quotes and brackets out of the command's own syntax: "a[1]" is sent as "615b315d".
    command.arg("exp", expression.toUtf8().toHex());
    command.arg("value", value.toString().toLatin1().toHex());
    // Whatever the reply says, the locals are read again, so the view shows the value the program
    // really holds.
    command.callback = [this](const DebuggerResponse &) { refreshLocals(); };
    runCommand(command);
}

// --- Modules and symbols

void LldbEngine::reloadModules()
{
    runCommand(DebuggerCommand("fetchModules", [this](const DebuggerResponse &response) {
        handleModulesReply(response);
    }));
}

void LldbEngine::handleModulesReply(const DebuggerResponse &response)
{
    ModulesHandler *handler = modulesHandler();
    // The whole list is entered between this call and endUpdateAll(), as one update.
    handler->beginUpdateAll();
    for (const GdbMi &item : response.data["modules"].children()) {
        Module module;
        module.moduleName = item["name"].toUtf8();
        module.modulePath = item["file"].toUtf8();
        module.startAddress = item["loaded_addr"].toAddress();
        handler->updateModule(module);
    }
    handler->endUpdateAll();
}

void LldbEngine::requestModuleSymbols(const QString &moduleName)
{
    DebuggerCommand command("fetchSymbols");
    command.arg("module", moduleName);
    command.callback = [this](const DebuggerResponse &response) { handleSymbolsReply(response); };
    runCommand(command);
}

void LldbEngine::handleSymbolsReply(const DebuggerResponse &response)
{
    QVector<ModuleSymbol> symbols;
    for (const GdbMi &item : response.data["symbols"].children()) {
        ModuleSymbol symbol;
        symbol.address = item["address"].toUtf8();
        symbol.state = item["state"].toUtf8();
        symbol.name = item["name"].toUtf8();
        symbol.section = item["section"].toUtf8();
        symbol.demangled = item["demangled"].toUtf8();
        symbols.append(symbol);
    }
    // The module's name is taken from the reply, so this handler needs nothing from the request.
    showModuleSymbols(response.data["module"].toUtf8(), symbols);
}

// --- Registers

bool LldbEngine::isRegisterViewVisible() const
{
    return isDebuggerDockVisible(QLatin1String("Debugger.Docks.Register"));
}

void LldbEngine::reloadRegisters()
{
    // Saves a round trip while the view is hidden. As the check sits here, refreshAll() and
    // activateFrame() can call this freely.
    if (!isRegisterViewVisible())
        return;
    runCommand(DebuggerCommand("fetchRegisters", [this](const DebuggerResponse &response) {
        handleRegistersReply(response);
    }));
}

void LldbEngine::handleRegistersReply(const DebuggerResponse &response)
{
    RegisterHandler *handler = registerHandler();
    for (const GdbMi &item : response.data["registers"].children()) {
        Register reg;
        reg.name = item["name"].data();
        // The bridge's text is read as a hexadecimal number.
        reg.value.fromString(item["value"].data(), HexadecimalFormat);
        reg.size = item["size"].toInt();
        reg.reportedType = item["type"].data();
        // Registers of other types keep the default kind.
        if (reg.reportedType.startsWith("unsigned"))
            reg.kind = IntegerRegister;
        handler->updateRegister(reg);
    }
    // Called once after the loop, not for each register.
    handler->commitUpdates();
}

void LldbEngine::setRegisterValue(const QByteArray &name, const QString &value)
{
    DebuggerCommand command("setRegister");
    command.arg("name", name);
    command.arg("value", value);
    runCommand(command);
}

// --- Memory and disassembly

int LldbEngine::agentId(MemoryAgent *agent, bool *isNew)
{
    // An agent keeps its number over all its requests; 0 means it has none yet and gets the next
    // one here.
    int id = findAgentId(m_memoryAgents, agent);
    if (isNew)
        *isNew = id == 0;
    if (id == 0) {
        // Memory and disassembler agents draw from the same counter, so no number is given to
        // both.
        id = ++m_lastAgentId;
        m_memoryAgents.append({QPointer<MemoryAgent>(agent), id});
    }
    return id;
}

int LldbEngine::agentId(DisassemblerAgent *agent)
{
    int id = findAgentId(m_disassemblerAgents, agent);
    if (id == 0) {
        id = ++m_lastAgentId;
        m_disassemblerAgents.append({QPointer<DisassemblerAgent>(agent), id});
    }
    return id;
}

void LldbEngine::fetchMemory(MemoryAgent *agent, QObject *editorToken, quint64 address,
                             quint64 length)
{
    const int id = agentId(agent);
    m_memoryAgentTokens.insert(id, editorToken);
    // Each request keeps its own view: a second view of the same agent must
    // not take the first one's bytes.
    const QPointer<QObject> token(editorToken);
    DebuggerCommand command("fetchMemory");
    command.arg("address", address);
    command.arg("length", length);
    command.callback = [this, id, token](const DebuggerResponse &response) {
        // The callback holds the number, not the agent, and looks it up now: a reply for a deleted
        // agent is dropped.
        MemoryAgent *target = findAgent(m_memoryAgents, id);
        if (!target)
            return;
        ORB_ASSERT(token, return);
        // The bytes are placed at the address the reply names, not at the one requested.
        const quint64 at = response.data["address"].toAddress();
        target->addLazyData(token.data(), at,
                            QByteArray::fromHex(response.data["contents"].data()));
    };
    runCommand(command);
}

void LldbEngine::changeMemory(MemoryAgent *agent, QObject *editorToken, quint64 address,
                              const QByteArray &data)
{
    bool isNew = false;
    const int id = agentId(agent, &isNew);
    // An agent already known keeps the view that is recorded for it.
    if (isNew)
        m_memoryAgentTokens.insert(id, editorToken);
    DebuggerCommand command("writeMemory");
    command.arg("address", address);
    command.arg("data", data.toHex());
    runCommand(command);
}

void LldbEngine::fetchDisassembler(DisassemblerAgent *agent)
{
    const int id = agentId(agent);
    // Both address and function name are sent, as a location may be given by either.
    const Location location = agent->location();
    DebuggerCommand command("fetchDisassembler");
    command.arg("address", location.address());
    command.arg("function", location.functionName());
    command.arg("flavor", QByteArray(boolSetting(IntelFlavor) ? "intel" : "att"));
    command.callback = [this, id](const DebuggerResponse &response) {
        // For a deleted agent the lookup gives null, and the handler returns at once.
        handleDisassemblerReply(findAgent(m_disassemblerAgents, id), response);
    };
    runCommand(command);
}

void LldbEngine::handleDisassemblerReply(const QPointer<DisassemblerAgent> &agent,
                                         const DebuggerResponse &response)
{
    if (!agent)
        return;
    DisassemblerLines lines;
    for (const GdbMi &item : response.data["lines"].children()) {
        DisassemblerLine line;
        line.address = item["address"].toAddress();
        QString text = item["rawdata"].toUtf8();
        // Pads the raw bytes to 30 columns so that the instructions line up: "55" gets 28 blanks.
        // Longer raw data is kept whole, and a line without any gets no padding.
        if (!text.isEmpty() && text.size() < 30)
            text = text.leftJustified(30, QLatin1Char(' '));
        text += item["data"].toUtf8();
        const QString comment = item["comment"].toUtf8();
        if (!comment.isEmpty())
            text += QLatin1String(" # ") + comment;
        line.data = text;
        line.offset = item["offset"].toInt();
        line.lineNumber = item["line"].toInt();
        line.hunk = item["hunk"].toInt();
        line.fileName = item["file"].toUtf8();
        line.function = item["function"].toUtf8();
        lines.appendLine(line);
    }
    // The agent receives the lines in one go, once all of them are built.
    agent->setContents(lines);
}

} // namespace Debugger::Internal

/*
 * Loads stack, threads, modules and registers, and finds out which stack CDB shows for a 32-bit
 * program under the 64-bit emulation layer. Each reload sends a command whose reply handler fills
 * the matching model; a failed reply is logged and leaves the model alone. The steps around the
 * emulation layer share m_wowStackState and pass the stack reply along until it can be applied.
 * They can end in a reload of threads and then of the stack, in this order, because the thread
 * reply starts the stack request.
 */
#include "cdbengine.h"

#include "../debuggerservices.h"
#include "../moduleshandler.h"
#include "../registerhandler.h"
#include "../stackhandler.h"
#include "../threadshandler.h"

#include <utils/orbassert.h>

namespace Debugger::Internal {

// A failed reply carries its text in the "msg" child.
static QString errorText(const DebuggerResponse &response)
{
    return QString::fromLatin1(response.data["msg"].data());
}

// Asks for the stack without a depth limit and replaces the frames when the reply arrives, not
// before this returns.
void CdbEngine::reloadFullStack()
{
    DebuggerCommand command("stack", CdbExtensionCommand,
                            [this](const DebuggerResponse &r) { handleStackReply(r); });
    command.args = QJsonValue(QLatin1String("unlimited"));
    runCommand(command);
}

void CdbEngine::handleStackReply(const DebuggerResponse &response)
{
    if (response.resultClass != ResultDone) {
        showMessage(errorText(response), ChannelError);
        return;
    }
    // As stepping is passed as false, the results that ask for another step cannot occur here;
    // either the frames were applied or the emulation check is still due.
    if (applyStopStack(response.data, false) == StackCheckWow64)
        checkWow64Stack(response.data);
}

// The frames wait until it is known which stack CDB shows.
void CdbEngine::checkWow64Stack(const GdbMi &stack)
{
    // CDB lists the modules matching wow64. The stack is captured by value, as the reply holding
    // it is gone when the answer comes.
    runCommand(DebuggerCommand("lm m wow64", CdbNativeCommand,
                               [this, stack](const DebuggerResponse &r) {
                                   handleWow64ModuleReply(r, stack);
                               }));
}

// Sets m_wowStackState to 2 for the 32-bit stack, to 3 for the 64-bit one and to 1 if neither
// header is found. Zero, meaning not checked yet, must not remain, or applyStopStack would ask for
// the check again.
void CdbEngine::handleStackBitnessReply(const DebuggerResponse &response, const GdbMi &stack)
{
    // The header of "k" tells: "ChildEBP" for the 32-bit stack, "Child-SP"
    // for the 64-bit one of the emulation layer.
    for (const QByteArray &line : response.data.data().split('\n')) {
        if (!line.startsWith("Child"))
            continue;
        if (line.startsWith("ChildEBP")) {
            m_wowStackState = 2;
            applyStopStack(stack, false);
            return;
        }
        if (line.startsWith("Child-SP")) {
            m_wowStackState = 3;
            // The frames at hand describe the emulation layer, so they are dropped here; the
            // switch command is followed by a fresh reload.
            runCommand(DebuggerCommand("!wow64exts.sw", CdbNativeCommand,
                                       [this](const DebuggerResponse &r) {
                                           handleWow64SwitchReply(r);
                                       }));
            return;
        }
    }
    m_wowStackState = 1;
    applyStopStack(stack, false);
}

void CdbEngine::handleWow64SwitchReply(const DebuggerResponse &response)
{
    // A failed or unexpected answer also sets a state other than zero, so the stack reload that
    // follows is applied and does not start the check anew.
    const QByteArray text = response.data.data();
    if (text == "Switched to 32bit mode")
        m_wowStackState = 2;
    else if (text == "Switched to 64bit mode")
        m_wowStackState = 3;
    else
        m_wowStackState = 1;
    // Threads and, from their reply, the stack again in the view switched to.
    runCommand(DebuggerCommand("threads", CdbExtensionCommand,
                               [this](const DebuggerResponse &r) { handleThreadsReply(r); }));
}

void CdbEngine::handleThreadsReply(const DebuggerResponse &response)
{
    if (response.resultClass != ResultDone) {
        showMessage(errorText(response), ChannelError);
        return;
    }
    // Old rows go first, so that ended threads do not linger. The stack is requested last, after
    // the thread list is up to date.
    ThreadsHandler *threads = threadsHandler();
    threads->removeAll();
    threads->updateThreads(response.data);
    reloadFullStack();
}

// Does nothing for an invalid id or the thread already selected, which avoids a needless stack
// reload.
void CdbEngine::selectThread(ThreadId id)
{
    if (!id.isValid() || id == threadsHandler()->currentThread())
        return;
    threadsHandler()->setCurrentThread(id);
    // CDB must switch first, since the stack command works on its current thread; the reload
    // therefore waits for the reply. Thread 3 gives "~3 s".
    runCommand(DebuggerCommand("~" + QByteArray::number(id.raw()) + " s", CdbNativeCommand,
                               [this](const DebuggerResponse &) { reloadFullStack(); }));
}

void CdbEngine::loadExtraQmlFrames()
{
    runCommand(DebuggerCommand("qmlstack", CdbExtensionCommand,
                               [this](const DebuggerResponse &r) { handleQmlStackReply(r); }));
}

void CdbEngine::handleQmlStackReply(const DebuggerResponse &response)
{
    // Each failure fills in a reason and shares the one message at the end; an empty reason means
    // success.
    QString reason;
    if (response.resultClass != ResultDone) {
        reason = errorText(response);
    } else if (!response.data.isValid()) {
        reason = QLatin1String("GDBMI parser error");
    } else {
        StackFrames frames = parseCdbStackFrames(response.data, nullptr);
        if (frames.isEmpty()) {
            reason = QLatin1String("Empty stack");
        } else {
            // File names are resolved before the frames enter the model. They are put in front of
            // the native frames already there, so calling this twice for one stop adds them twice.
            for (StackFrame &frame : frames)
                frame.resolveQmlFile(runParameters());
            stackHandler()->prependFrames(frames);
        }
    }
    if (!reason.isEmpty())
        showMessage(QLatin1String("Unable to obtain QML stack trace: ") + reason, ChannelError);
}

void CdbEngine::createFullBacktrace()
{
    // Asks for the stacks of all threads, with parameters. The text goes to an editor as it is;
    // the stack model is not touched.
    runCommand(DebuggerCommand("~*kp", CdbNativeCommand,
                               [this](const DebuggerResponse &r) { showFullBacktrace(r); }));
}

void CdbEngine::showFullBacktrace(const DebuggerResponse &response)
{
    openTextEditor(QLatin1String("Backtrace $"), QString::fromLatin1(response.data.data()));
}

// "0x" hexadecimal, a leading 0 octal, else decimal.
static quint64 moduleAddress(const GdbMi &value)
{
    // Base 0 lets the prefix decide: 0x10 is 16 and 010 is 8. Text that is no number gives 0.
    return value.data().toULongLong(nullptr, 0);
}

// The model keeps its rows unless the reply is a list; what went wrong is
// logged, a reply of another kind also as a program warning.
bool CdbEngine::isListReply(const DebuggerResponse &response, const char *what)
{
    // The result class is tested first, since a failed reply holds a message and not a list.
    if (response.resultClass != ResultDone) {
        showMessage(QString::fromLatin1("Failed to determine %1: %2")
                        .arg(QLatin1String(what), errorText(response)),
                    ChannelError);
        return false;
    }
    if (response.data.type() != GdbMi::List) {
        showMessage(QString::fromLatin1("Parse error in %1 response.").arg(QLatin1String(what)),
                    ChannelError);
        qWarning("Parse error in %s response:\n%s", what, response.data.toString().constData());
        return false;
    }
    return true;
}

void CdbEngine::reloadModules()
{
    runCommand(DebuggerCommand("modules", CdbExtensionCommand,
                               [this](const DebuggerResponse &r) { handleModules(r); }));
}

void CdbEngine::handleModules(const DebuggerResponse &response)
{
    if (!isListReply(response, "modules"))
        return;
    ModulesHandler *modules = modulesHandler();
    // Opened after the reply is known to be good and closed after the loop; an early return
    // between the two would leave the model in the middle of an update.
    modules->beginUpdateAll();
    for (const GdbMi &entry : response.data.children()) {
        Module module;
        module.moduleName = QString::fromLatin1(entry["name"].data());
        module.modulePath = QString::fromLatin1(entry["image"].data());
        module.startAddress = moduleAddress(entry["start"]);
        module.endAddress = moduleAddress(entry["end"]);
        // The extension marks a module whose symbols are still to be loaded as "deferred". Without
        // that mark they count as read.
        if (!entry["deferred"].isValid())
            module.symbolsRead = Module::ReadOk;
        modules->updateModule(module);
    }
    modules->endUpdateAll();
}

void CdbEngine::reloadRegisters()
{
    // Registers belong to a thread, so one must be current.
    ORB_ASSERT(threadsHandler()->currentThreadIndex() >= 0, return);
    runCommand(DebuggerCommand("registers", CdbExtensionCommand,
                               [this](const DebuggerResponse &r) { handleRegistersExt(r); }));
}

// The first letter alone decides: I64 is an integer register. An empty type is mapped to a null
// character, because at(0) on an empty array is out of range, and ends up as unknown.
static RegisterKind registerKind(const QByteArray &reportedType)
{
    switch (reportedType.isEmpty() ? '\0' : reportedType.at(0)) {
    case 'I':
        return IntegerRegister;
    case 'F':
        return FloatRegister;
    case 'V':
        return VectorRegister;
    default:
        return UnknownRegister;
    }
}

void CdbEngine::handleRegistersExt(const DebuggerResponse &response)
{
    if (!isListReply(response, "registers"))
        return;
    RegisterHandler *registers = registerHandler();
    // Rows are updated one by one and committed together after the loop. A size that is no number
    // becomes 0.
    for (const GdbMi &entry : response.data.children()) {
        Register reg;
        reg.name = entry["name"].data();
        reg.description = entry["description"].data();
        reg.reportedType = entry["type"].data();
        reg.kind = registerKind(reg.reportedType);
        reg.value.fromString(entry["value"].data(), HexadecimalFormat);
        reg.size = entry["size"].data().toInt();
        registers->updateRegister(reg);
    }
    registers->commitUpdates();
}

void CdbEngine::setRegisterValue(const QByteArray &name, const QString &value)
{
    // CDB reads the value as typed: decimal, or hexadecimal with "0x".
    runCommand(DebuggerCommand("r " + name + '=' + value.toLatin1()));
    // Read back after the write, so the view shows what CDB made of the value, also when it
    // refused it.
    reloadRegisters();
}

} // namespace Debugger::Internal

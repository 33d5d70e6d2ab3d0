/*
 * Shows disassembly, takes core snapshots and refreshes all views of the stopped program through
 * gdb commands whose replies arrive later in callbacks. Disassembly is a chain of three requests,
 * each sent when the one before it failed or missed the wanted address, and all of them end in the
 * same parser and acceptance check. A snapshot lets gdb write a core into a temporary folder and
 * then starts a second debug session on it. Shared ownership of that folder, passed from callback
 * to session, decides how long the core stays on disk.
 */
#include "gdbengine.h"

#include "../debuggeractions.h"
#include "../debuggerruncontrol.h"
#include "../disassembleragent.h"
#include "../disassemblerlines.h"
#include "../stackhandler.h"

#include <core/asynchronousmessagebox.h>
#include <utils/orbassert.h>

#include <QDateTime>
#include <QDir>
#include <QMap>
#include <QTemporaryDir>

#include <limits>

namespace Debugger::Internal {

// --- Disassembly

static QByteArray hexAddress(quint64 address)
{
    // Lower-case hex without padding: 1280 gives 0x500.
    return "0x" + QByteArray::number(address, 16);
}

// The range gdb is asked for around an address when the function's own
// listing did not cover it; it stops at both ends of the address space.
static QByteArray rangeAround(quint64 address)
{
    // Both limits are compared before the arithmetic, as unsigned values would wrap around.
    // Address 0x400500 gives 0x4004ec,0x400564, while address 16 gives 0x0,0x74 instead of a start
    // near the top of the address space.
    const quint64 top = std::numeric_limits<quint64>::max();
    const quint64 start = address < 20 ? 0 : address - 20;
    const quint64 end = address > top - 100 ? top : address + 100;
    return hexAddress(start) + ',' + hexAddress(end);
}

void GdbEngine::fetchDisassembler(DisassemblerAgent *agent)
{
    // The flavor goes out ahead of the listing on every fetch, so a changed setting takes effect
    // with the next request.
    runCommand(DebuggerCommand(boolSetting(IntelFlavor) ? "set disassembly-flavor intel"
                                                        : "set disassembly-flavor att"));
    fetchDisassemblerByLocation(agent);
}

// An address wins over a function name, because a name can stand for several overloads while an
// address picks one function.
QByteArray GdbEngine::disassembleCommand(const DisassemblerAgent *agent) const
{
    const Location location = agent->location();
    QByteArray command = "disassemble /rm ";
    if (location.address() != 0)
        return command + hexAddress(location.address());
    if (!location.functionName().isEmpty())
        return command + location.functionName().toLatin1();
    ORB_ASSERT(false, ;);
    return QByteArray();
}

// First link of the chain: the whole function, with source lines. The agent is held by a QPointer
// because it can be destroyed while gdb is still working; the copy in the callback then turns null
// instead of dangling.
void GdbEngine::fetchDisassemblerByLocation(const QPointer<DisassemblerAgent> &agent)
{
    ORB_ASSERT(agent, return);
    const QByteArray command = disassembleCommand(agent);
    runCommand(DebuggerCommand(command, WrapInConsole | DroppableResult,
                               [this, agent](const DebuggerResponse &response) {
        // A reply that is done is not enough. The listing must also pass the check in
        // handleCliDisassemblerOutput, otherwise the next request is tried.
        if (response.resultClass == ResultDone
                && handleCliDisassemblerOutput(response.consoleStreamOutput, agent)) {
            return;
        }
        fetchDisassemblerMixedRange(agent);
    }));
}

// Second link, for code where gdb finds no function around the address or lists one that does not
// contain it: a fixed window around the address, still with source lines.
void GdbEngine::fetchDisassemblerMixedRange(const QPointer<DisassemblerAgent> &agent)
{
    ORB_ASSERT(agent, return);
    const QByteArray command = "disassemble /rm " + rangeAround(agent->address());
    runCommand(DebuggerCommand(command, WrapInConsole | DroppableResult,
                               [this, agent](const DebuggerResponse &response) {
        if (response.resultClass == ResultDone
                && handleCliDisassemblerOutput(response.consoleStreamOutput, agent)) {
            return;
        }
        fetchDisassemblerPlainRange(agent);
    }));
}

// Last link: the same window without the m modifier, so gdb leaves the source lines out. A failure
// here has no further fallback and reaches the user as a status message.
void GdbEngine::fetchDisassemblerPlainRange(const QPointer<DisassemblerAgent> &agent)
{
    ORB_ASSERT(agent, return);
    const QByteArray command = "disassemble /r " + rangeAround(agent->address());
    runCommand(DebuggerCommand(command, DroppableResult,
                               [this, agent](const DebuggerResponse &response) {
        if (response.resultClass == ResultDone
                && handleCliDisassemblerOutput(response.consoleStreamOutput, agent)) {
            return;
        }
        const QString message = QString::fromLocal8Bit(response.data["msg"].data());
        showStatusMessage(tr("Disassembler failed: %1").arg(message), 5000);
    }));
}

DisassemblerLines GdbEngine::parseCliDisassembly(const QByteArray &console)
{
    DisassemblerLines parsed;
    for (const QByteArray &line : console.split('\n'))
        parsed.appendUnparsed(QString::fromLatin1(line));

    // By address: the line of the instruction and the source line above it.
    // A mixed listing of inlined code repeats source lines and addresses;
    // each instruction shows once, under the last source line before it.
    QMap<quint64, QPair<int, int>> byAddress;
    // Index of the latest line without an address, or -1 while none was seen. Indexes and not
    // copies are kept, so that the hunk count below stays with the one parsed line.
    int header = -1;
    for (int i = 0; i < parsed.size(); ++i) {
        // Address 0 marks a line that is not an instruction. For a repeated address the later
        // entry replaces the earlier one, and the map's key order later sorts the pieces by
        // address.
        const quint64 address = parsed.at(i).address;
        if (address == 0)
            header = i;
        else
            byAddress[address] = qMakePair(i, header);
    }

    DisassemblerLines result;
    result.setBytesLength(parsed.bytesLength());
    int currentHeader = -1;
    // Example: source line A owns 0x100 and 0x108, source line B owns 0x104. The result reads A,
    // 0x100, B, 0x104, A, 0x108, and the second A carries a hunk count one higher than the first.
    // A source line whose instructions were all replaced by later entries does not appear.
    for (const QPair<int, int> &entry : qAsConst(byAddress)) {
        if (entry.second != currentHeader && entry.second != -1) {
            // A source line that shows again in a later piece.
            ++parsed.at(entry.second).hunk;
            result.appendLine(parsed.at(entry.second));
            currentHeader = entry.second;
        }
        result.appendLine(parsed.at(entry.first));
    }
    return result;
}

// Returns true when no further request is needed, which includes an agent that is gone by now:
// there is nobody left to show a listing to. On false the agent's contents are untouched.
bool GdbEngine::handleCliDisassemblerOutput(const QByteArray &output, DisassemblerAgent *agent)
{
    ORB_ASSERT(agent, return true);
    const DisassemblerLines result = parseCliDisassembly(output);
    // A function asked for by name has no address to look for: any of its
    // instructions will do, with or without source lines.
    const quint64 address = agent->address();
    if (address == 0 ? result.startAddress() == 0 : !result.coversAddress(address))
        return false;
    agent->setContents(result);
    return true;
}

// --- Snapshots

namespace {

// The private folder of a snapshot core; the folder and the core go when the
// session on the core ends.
class SnapshotCoreKeeper : public QObject
{
public:
    // Being a child of the session, the keeper dies with it at the latest and drops its share of
    // the folder then.
    SnapshotCoreKeeper(const std::shared_ptr<QTemporaryDir> &folder, QObject *session)
        : QObject(session), m_folder(folder)
    {}

private:
    std::shared_ptr<QTemporaryDir> m_folder;
};

QObject *startSnapshotSession(const DebuggerRunParameters &parameters)
{
    return scheduleDebugRun(parameters, nullptr);
}

GdbEngine::SnapshotStarter &snapshotStarter()
{
    // Holds an empty function until a test sets one; handleSnapshotReply then uses
    // startSnapshotSession.
    static GdbEngine::SnapshotStarter starter;
    return starter;
}

} // namespace

void GdbEngine::setSnapshotStarterForTesting(const SnapshotStarter &starter)
{
    snapshotStarter() = starter;
}

void GdbEngine::takeSnapshot()
{
    // Only we may read the core: it holds the program's whole memory.
    auto folder = std::make_shared<QTemporaryDir>(QDir::tempPath()
                                                  + QLatin1String("/gdbsnapshot-XXXXXX"));
    if (!folder->isValid()) {
        Core::AsynchronousMessageBox::critical(tr("Snapshot Creation Error"),
                                               tr("Cannot create snapshot file."));
        return;
    }
    const QString coreFile = folder->filePath(QLatin1String("core"));
    // The callback holds a reference to the folder. Without it the folder would be deleted when
    // this function returns, while gdb is still writing the core.
    runCommand(DebuggerCommand("gcore " + coreFile.toLocal8Bit(),
                               NeedsStoppedInferior | WrapInConsole,
                               [this, coreFile, folder](const DebuggerResponse &response) {
        handleSnapshotReply(response, coreFile, folder);
    }));
}

void GdbEngine::handleSnapshotReply(const DebuggerResponse &response, const QString &coreFile,
                                    const std::shared_ptr<QTemporaryDir> &folder)
{
    // Returning here releases the callback's share, so a partly written core is removed together
    // with its folder.
    if (response.resultClass != ResultDone) {
        const QString message = QString::fromLocal8Bit(response.data["msg"].data());
        Core::AsynchronousMessageBox::critical(tr("Snapshot Creation Error"),
                                               tr("Cannot create snapshot:") + QLatin1Char('\n')
                                                   + message);
        return;
    }
    // A changed copy: the snapshot session inherits the settings of the running one, which keeps
    // its own start mode.
    DebuggerRunParameters parameters = runParameters();
    parameters.startMode = AttachCore;
    parameters.coreFile = coreFile;
    QString function = QLatin1String("<unknown>");
    if (stackHandler()->stackSize() > 0) {
        const StackFrame frame = stackHandler()->frameAt(0);
        function = frame.function + QLatin1Char(':') + QString::number(frame.line);
    }
    parameters.displayName = function + QLatin1String(": ")
                             + QDateTime::currentDateTime().toString();
    parameters.isSnapshot = true;

    const SnapshotStarter &starter = snapshotStarter();
    QObject *session = starter ? starter(parameters) : startSnapshotSession(parameters);
    if (!session)
        return; // no session: the folder goes with the last reference
    // From here on the session decides the folder's lifetime.
    auto keeper = new SnapshotCoreKeeper(folder, session);
    if (auto runControl = qobject_cast<ProjectExplorer::RunControl *>(session)) {
        // A finished run control may live on for a while; deleting the keeper at this point frees
        // the disk space without waiting for its destruction.
        connect(runControl, &ProjectExplorer::RunControl::finished,
                keeper, &QObject::deleteLater);
    }
}

// --- The full refresh

void GdbEngine::updateAll()
{
    ORB_CHECK(state() == InferiorUnrunnable || state() == InferiorStopOk);
    reloadModules();
    reloadStack();
    // Back to the innermost frame, as an index chosen at an earlier stop may mean another frame
    // now or none.
    stackHandler()->setCurrentIndex(0);
    runCommand(DebuggerCommand("-thread-info",
                               [this](const DebuggerResponse &r) { handleThreadInfo(r); }));
    reloadRegisters();
    updateLocals();
}

} // namespace Debugger::Internal

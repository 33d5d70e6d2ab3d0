/*
 * Reads and writes the program's memory, fetches disassembly and asks for the widget at a screen
 * position. Memory requests go straight to CDB when it accepts commands; otherwise they wait as
 * variants in a queue that is worked off at a later stop. Disassembly starts from a function name
 * or an address, passes through a cache of resolved symbols where a name is given, and ends in one
 * command for an address range. Replies arrive later, so the disassembler agent is held by a
 * guarded pointer and tested before use.
 */
#include "cdbengine.h"

#include "../disassembleragent.h"
#include "../memoryagent.h"

#include <utils/orbassert.h>

#include <limits>

namespace Debugger::Internal {

// The cookie carries all that the reply needs to find its way back to the right view, so several
// requests can be under way at once.
void CdbEngine::fetchMemory(MemoryAgent *agent, QObject *editorToken, quint64 address,
                            quint64 length)
{
    MemoryViewCookie cookie;
    cookie.agent = agent;
    cookie.editorToken = editorToken;
    cookie.address = address;
    cookie.length = length;
    if (m_accessible)
        requestMemory(cookie);
    else
        queueMemoryRequest(QVariant::fromValue(cookie));
}

// Sends the command at once, without looking at m_accessible; callers must make sure that CDB can
// take it. Address and length go in decimal, 256 bytes at 0x1000 as "4096 256".
void CdbEngine::requestMemory(const MemoryViewCookie &cookie)
{
    DebuggerCommand command("memory", CdbExtensionCommand,
                            [this, cookie](const DebuggerResponse &r) {
                                handleMemoryReply(r, cookie);
                            });
    command.args = QJsonValue(QString::number(cookie.address) + QLatin1Char(' ')
                              + QString::number(cookie.length));
    runCommand(command);
}

void CdbEngine::handleMemoryReply(const DebuggerResponse &response, const MemoryViewCookie &cookie)
{
    if (response.resultClass != ResultDone) {
        showMessage(QString::fromLatin1(response.data["msg"].data()), ChannelWarning);
        return;
    }
    // The agent can be gone by the time the reply comes, and the bytes then have no taker.
    if (!cookie.agent)
        return;
    // The extension sends the bytes in Base64. Bad input decodes to a different length and fails
    // the comparison below.
    const QByteArray bytes = QByteArray::fromBase64(response.data.data());
    // A short read would show zeros as the program's bytes.
    if (quint64(bytes.size()) == cookie.length)
        cookie.agent->addLazyData(cookie.editorToken.data(), cookie.address, bytes);
}

void CdbEngine::changeMemory(MemoryAgent *agent, QObject *editorToken, quint64 address,
                             const QByteArray &data)
{
    Q_UNUSED(agent)
    Q_UNUSED(editorToken)
    ORB_ASSERT(!data.isEmpty(), return);
    // A write has no reply handler, so a view showing these bytes is not told here that they
    // changed.
    if (m_accessible) {
        runCommand(DebuggerCommand(cdbFillMemoryCommand(address, data)));
        return;
    }
    // Queued under a type of its own, by which runCustomSpecialStop tells writes from reads.
    MemoryChangeCookie cookie;
    cookie.address = address;
    cookie.data = data;
    queueMemoryRequest(QVariant::fromValue(cookie));
}

// Every idle report serves the queue; the first request of a batch breaks
// in, unless a break-in for another purpose or the user's interruption is
// on its way: a break-in of its own would take the user's stop.
void CdbEngine::queueMemoryRequest(const QVariant &request)
{
    if (m_specialStop == SpecialStopNone && state() != InferiorStopRequested)
        requestBreakIn(SpecialStopCustom);
    m_customStopRequests.append(request);
}

void CdbEngine::runQueuedMemoryRequests()
{
    // The queue is copied and emptied before the first request runs. A request added meanwhile
    // lands in the empty member for the next round and cannot disturb this loop.
    const QList<QVariant> requests = m_customStopRequests;
    m_customStopRequests.clear();
    for (const QVariant &request : requests)
        runCustomSpecialStop(request);
}

// Tells the kinds apart by the variant's type id; a variant of another type is ignored. Reads call
// requestMemory rather than fetchMemory, so they cannot end up in the queue again.
void CdbEngine::runCustomSpecialStop(const QVariant &request)
{
    if (request.userType() == qMetaTypeId<MemoryChangeCookie>()) {
        const MemoryChangeCookie cookie = request.value<MemoryChangeCookie>();
        runCommand(DebuggerCommand(cdbFillMemoryCommand(cookie.address, cookie.data)));
    } else if (request.userType() == qMetaTypeId<MemoryViewCookie>()) {
        requestMemory(request.value<MemoryViewCookie>());
    }
}

// --- Disassembly

// The range around an address stops at the ends of the address space
// rather than wrapping around them.
static quint64 below(quint64 address, quint64 distance)
{
    return address > distance ? address - distance : 0;
}

// Compares by subtraction, which cannot overflow: for 0xffffffffffffff80 only 0x7f is left to the
// top, less than a distance of 0x100, so the result is the top itself.
static quint64 above(quint64 address, quint64 distance)
{
    const quint64 top = std::numeric_limits<quint64>::max();
    return top - address > distance ? address + distance : top;
}

static quint64 roundUpTo8(quint64 address)
{
    // 0x1001 becomes 0x1008 and 0x1008 stays. Within 7 of the top the sum wraps to a small number,
    // which the next line detects.
    const quint64 rounded = (address + 7) & ~quint64(7);
    return rounded < address ? std::numeric_limits<quint64>::max() : rounded;
}

// A function name takes precedence over an address. With an address alone the range is 256 bytes
// to either side, 0xf00 to 0x1100 for 0x1000.
void CdbEngine::fetchDisassembler(DisassemblerAgent *agent)
{
    ORB_ASSERT(m_accessible, return);
    const Location location = agent->location();
    if (!location.functionName().isEmpty()) {
        resolveFunctionAddress(location.from(), location.functionName(), agent);
        return;
    }
    const quint64 address = location.address();
    if (!address) {
        ORB_ASSERT(false, return);
    }
    requestDisassembly(below(address, 256), above(address, 256), agent);
}

void CdbEngine::resolveFunctionAddress(const QString &module, const QString &functionName,
                                       DisassemblerAgent *agent)
{
    // Without a module the wildcard searches them all, as in *!main. The text is also the cache
    // key, so the same function with and without a module is cached separately.
    const QString symbol = (module.isEmpty() ? QString(QLatin1Char('*')) : module)
                           + QLatin1Char('!') + functionName;
    const QList<quint64> cached = m_symbolAddressCache.values(symbol);
    if (!cached.isEmpty()) {
        showMessage(QString::fromLatin1("Using cached addresses for %1.").arg(symbol), ChannelMisc);
        disassembleAroundSymbol(cached, agent);
        return;
    }
    showMessage(QLatin1String("Resolving symbol: ") + symbol + QLatin1String("..."), ChannelMisc);
    const QPointer<DisassemblerAgent> guarded(agent);
    runCommand(DebuggerCommand("x " + symbol.toLatin1(), CdbNativeCommand,
                               [this, symbol, guarded](const DebuggerResponse &r) {
                                   handleResolveReply(r, symbol, guarded);
                               }));
}

void CdbEngine::handleResolveReply(const DebuggerResponse &response, const QString &symbol,
                                   const QPointer<DisassemblerAgent> &agent)
{
    // CDB prints a line for each match, so overloads add several addresses under one symbol. Lines
    // that yield no address are skipped.
    const QByteArray text = response.data.data();
    if (text.isEmpty()) {
        showMessage(QLatin1String("Symbol resolution failed: ")
                        + QString::fromLatin1(response.data["msg"].data()),
                    ChannelError);
    } else {
        for (const QByteArray &line : text.split('\n')) {
            if (const quint64 address = parseResolvedSymbolAddress(line)) {
                m_symbolAddressCache.insert(symbol, address);
                showMessage(QString::fromLatin1("Obtained 0x%1 for %2")
                                .arg(QString::number(address, 16), symbol),
                            ChannelMisc);
            }
        }
    }
    // The cache is filled even if the agent has gone, which spares the next request the lookup.
    // After a failure the list can be empty; an agent with an address still gets the bytes around
    // it.
    if (agent)
        disassembleAroundSymbol(m_symbolAddressCache.values(symbol), agent);
}

void CdbEngine::disassembleAroundSymbol(const QList<quint64> &addresses,
                                        DisassemblerAgent *agent)
{
    // With an address, the listing should begin at the symbol holding it, so that decoding starts
    // on an instruction boundary. For symbols at 0x1000 and 0x2000 and address 0x2013 the range is
    // 0x2000 to 0x2118.
    const quint64 address = agent->address();
    quint64 start = 0;
    quint64 end = 0;
    if (address) {
        start = nearestAddressAtOrBelow(addresses, address);
        if (start && start <= address) {
            end = roundUpTo8(above(address, 256));
        } else {
            // No symbol at or below the address: the start is then arbitrary, and the first
            // instructions may be decoded out of step.
            start = below(address, 256);
            end = above(address, 256);
        }
    } else {
        // With a name alone, the first address is taken and the others are merely logged. A
        // function at 0x1004 is listed up to 0x1108.
        start = addresses.value(0);
        if (!start) {
            ORB_ASSERT(false, return);
        }
        if (addresses.size() > 1) {
            showMessage(msgSeveralOverloads(agent->location().functionName(), start, addresses),
                        ChannelMisc);
        }
        end = roundUpTo8(above(start, 256));
    }
    requestDisassembly(start, end, agent);
}

void CdbEngine::requestDisassembly(quint64 start, quint64 end, DisassemblerAgent *agent)
{
    QByteArray command;
    // Both bounds are written in hexadecimal with their prefix, as in u 0x1000 0x1100, so CDB's
    // default radix does not matter.
    CdbCommandWriter(&command).hexadecimal().hexPrefixOn() << "u " << start << ' ' << end;
    const QPointer<DisassemblerAgent> guarded(agent);
    runCommand(DebuggerCommand(command, CdbNativeCommand, [guarded](const DebuggerResponse &r) {
        if (guarded)
            guarded->setContents(parseCdbDisassembler(r.data.data()));
    }));
}

// --- Select Widget to Watch

void CdbEngine::selectWidgetToWatch(const QPoint &position)
{
    // Kept in members because requestWidgetAt reads them from there; they are set in each state,
    // also where only a warning follows.
    m_widgetAtX = position.x();
    m_widgetAtY = position.y();
    switch (state()) {
    case InferiorStopOk:
        requestWidgetAt();
        break;
    case InferiorRunOk:
        showMessage(tr("\"Select Widget to Watch\": Please stop the application first."),
                    ChannelWarning);
        break;
    default:
        showMessage(tr("\"Select Widget to Watch\": Not supported in state \"%1\".")
                        .arg(QLatin1String(stateName(state()))),
                    ChannelWarning);
        break;
    }
}

// Needs a stopped program and a position stored beforehand. The coordinates are sent in decimal,
// separated by a blank.
void CdbEngine::requestWidgetAt()
{
    // What the extension finds there is not shown yet.
    DebuggerCommand command("widgetat", CdbExtensionCommand);
    command.args = QJsonValue(QString::number(m_widgetAtX) + QLatin1Char(' ')
                              + QString::number(m_widgetAtY));
    runCommand(command);
}

} // namespace Debugger::Internal

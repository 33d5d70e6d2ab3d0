/*
 * Exchanges memory and register contents with gdb: commands go out through runCommand, and
 * callbacks turn the later replies into updates for the memory agent and the register handler. A
 * memory read splits itself into smaller commands when gdb refuses a range, and delivers one
 * shared buffer once the count of outstanding commands reaches zero. Registers need two replies:
 * the raw listing fills m_registerTable with names, sizes and types, and the value listing looks
 * its entries up there by number, so the raw listing is requested first.
 */
#include "gdbengine.h"

#include "../debuggerservices.h"
#include "../memoryagent.h"
#include "../registerhandler.h"

#include <utils/orbassert.h>

#include <QPointer>
#include <QSharedPointer>

#include <limits>

namespace Debugger::Internal {

// One piece of a memory read. The pieces of one request share the buffer and
// the count of outstanding commands; each writes only its own range.
struct GdbEngine::MemoryRequest
{
    QSharedPointer<QByteArray> buffer;
    // Commands not yet answered. The reply that brings this to 0 delivers the buffer.
    QSharedPointer<int> pendingPieces;
    // Guarded pointers, because agent and editor may be destroyed while gdb is still answering.
    QPointer<MemoryAgent> agent;
    QPointer<QObject> editor;
    quint64 base = 0;
    // Relative to base, so it serves both as the distance to add to the address and as the index
    // into the buffer.
    quint32 offset = 0;
    quint32 length = 0;
};

static GdbEngine::DockVisibility &dockVisibilityOverride()
{
    static GdbEngine::DockVisibility visible;
    return visible;
}

// An empty function brings back the real dock check, since isDockVisible uses the override only
// when it tests true.
void GdbEngine::setDockVisibilityForTesting(const DockVisibility &visible)
{
    dockVisibilityOverride() = visible;
}

static bool isDockVisible(const QString &objectName)
{
    if (const GdbEngine::DockVisibility &visible = dockVisibilityOverride())
        return visible(objectName);
    return isDebuggerDockVisible(objectName);
}

static QByteArray hexAddress(quint64 address)
{
    return "0x" + QByteArray::number(address, 16);
}

void GdbEngine::fetchMemory(MemoryAgent *agent, QObject *editorToken, quint64 address,
                            quint64 length)
{
    ORB_ASSERT(length <= quint64(std::numeric_limits<int>::max()), return);
    MemoryRequest request;
    request.buffer.reset(new QByteArray(int(length), '\0'));
    request.pendingPieces.reset(new int(1));
    request.agent = agent;
    request.editor = editorToken;
    request.base = address;
    // Nothing lies past the top of the address space; bytes there stay 0.
    const quint64 room = std::numeric_limits<quint64>::max() - address;
    // With address 0xfffffffffffffff0 and length 0x20, room is 0xf, so 0x10 bytes are requested.
    // Comparing room with length avoids address + length, which would wrap; room + 1 cannot wrap,
    // as it is used only when room is below length.
    request.length = quint32(room >= length ? length : room + 1);
    fetchMemoryPiece(request);
}

void GdbEngine::fetchMemoryPiece(const MemoryRequest &request)
{
    // One row of request.length one-byte words in hexadecimal, so the reply's data list has one
    // entry per byte.
    const QByteArray command = "-data-read-memory " + hexAddress(request.base + request.offset)
                               + " x 1 1 " + QByteArray::number(request.length);
    runCommand(DebuggerCommand(command, NeedsStoppedInferior,
                               [this, request](const DebuggerResponse &response) {
        handleFetchMemoryReply(response, request);
    }));
}

void GdbEngine::handleFetchMemoryReply(const DebuggerResponse &response,
                                       const MemoryRequest &request)
{
    --*request.pendingPieces;
    showMessage(QString::fromLatin1("PENDING: %1").arg(*request.pendingPieces));
    ORB_ASSERT(request.agent, return);
    if (response.resultClass == ResultDone) {
        const GdbMi &memory = response.data["memory"];
        ORB_ASSERT(memory.children().size() <= 1, return);
        if (memory.children().isEmpty())
            return;
        const GdbMi &data = memory.childAt(0)["data"];
        QByteArray &buffer = *request.buffer;
        for (int i = 0; i < data.childCount(); ++i) {
            bool ok = false;
            // Base 0 lets the 0x prefix of an entry select hexadecimal.
            const uint byte = data.childAt(i).data().toUInt(&ok, 0);
            ORB_ASSERT(ok, return);
            // A reply longer than asked must not write past this piece.
            if (i >= int(request.length))
                break;
            buffer[int(request.offset) + i] = char(byte & 0xff);
        }
    } else if (request.length > 1) {
        // Read what can be read: halves, down to single bytes; a byte
        // that cannot be read stays 0.
        *request.pendingPieces += 2;
        MemoryRequest first = request;
        first.length = request.length / 2;
        MemoryRequest second = request;
        second.offset = request.offset + first.length;
        // An odd byte goes to the second half, so the two ranges meet without gap or overlap.
        second.length = request.length - first.length;
        fetchMemoryPiece(first);
        fetchMemoryPiece(second);
    }
    if (*request.pendingPieces == 0) {
        request.agent->addLazyData(request.editor.data(), request.base, *request.buffer);
    }
}

void GdbEngine::changeMemory(MemoryAgent *agent, QObject *editorToken, quint64 address,
                             const QByteArray &data)
{
    Q_UNUSED(editorToken)
    QByteArray command = "-data-write-memory " + hexAddress(address) + " d 1";
    // The step through uchar sends 0xff as 255; where char is signed, a direct cast to uint would
    // give 4294967295.
    for (const char byte : data)
        command += ' ' + QByteArray::number(uint(uchar(byte)));
    // A refused write must not leave the edit on screen as if it were memory.
    QPointer<MemoryAgent> guard(agent);
    runCommand(DebuggerCommand(command, NeedsStoppedInferior,
                               [this, guard, address](const DebuggerResponse &response) {
        if (response.resultClass == ResultDone)
            return;
        const QString reason = QString::fromLocal8Bit(response.data["msg"].data());
        showMessage(QString::fromLatin1("WRITING MEMORY AT 0x%1 FAILED: %2")
                        .arg(address, 0, 16).arg(reason));
        showStatusMessage(tr("Cannot write memory at 0x%1: %2").arg(address, 0, 16).arg(reason),
                          5000);
        if (guard)
            guard->updateContents();
    }));
}

void GdbEngine::reloadRegisters()
{
    if (!isDockVisible(QLatin1String("Debugger.Docks.Register")))
        return;
    if (state() != InferiorStopOk && state() != InferiorUnrunnable)
        return;
    // Requested once and ahead of the values, whose handler needs the table. An error reply clears
    // the flag again, so the next reload repeats the request.
    if (!m_registerNamesListed) {
        runCommand(DebuggerCommand("maintenance print raw-registers",
                                   [this](const DebuggerResponse &r) {
            handleRawRegistersReply(r);
        }));
        m_registerNamesListed = true;
    }
    runCommand(DebuggerCommand("-data-list-register-values r", DroppableResult,
                               [this](const DebuggerResponse &r) {
        handleRegisterValuesReply(r);
    }));
}

// rawRegisterListing := header-line (register-line '\n')*
// register-line := name number relative offset size type raw-value
QMap<int, Register> GdbEngine::parseRawRegisters(const QByteArray &console)
{
    QMap<int, Register> table;
    const QList<QByteArray> lines = console.split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList parts = QString::fromLatin1(lines.at(i))
                                      .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() < 7)
            continue;
        Register reg;
        reg.name = parts.at(0).toLatin1();
        reg.size = parts.at(4).toInt();
        reg.reportedType = parts.at(5).toLatin1();
        // Keyed by gdb's register number, which the value records carry as "number".
        table[parts.at(1).toInt()] = reg;
    }
    return table;
}

// A vector register in gdb's brace form: its 32-bit groups, the last group
// most significant, as one hexadecimal number. gdb folds a run of equal
// groups into one ("0x00000000 <repeats 13 times>"); a group it writes
// shorter than eight digits is that group's value. Anything else is no value.
static QByteArray vectorRegisterDigits(const QByteArray &text)
{
    // When "_int32" is missing, the inner search returns -1 and the outer one looks at the last
    // character only, so braces of other element types are not taken for 32-bit groups.
    const int open = text.indexOf('{', text.indexOf("_int32"));
    if (open < 0)
        return QByteArray();
    const int close = text.indexOf('}', open + 1);
    const QByteArray groups = text.mid(open + 1, close < 0 ? -1 : close - open - 1);
    static const QByteArray repeatsWord = " <repeats ";
    QByteArrayList ordered;
    for (QByteArray chunk : groups.split(',')) {
        chunk = chunk.trimmed();
        int times = 1;
        const int repeats = chunk.indexOf(repeatsWord);
        if (repeats >= 0) {
            const QByteArray count = chunk.mid(repeats + repeatsWord.size());
            if (!count.endsWith(" times>"))
                return QByteArray();
            // Seven is the length of " times>", so "13 times>" leaves "13". A count that does not
            // parse becomes 0 and is rejected below by times < 1.
            times = count.left(count.size() - 7).toInt();
            chunk.truncate(repeats);
        }
        if (chunk.startsWith("0x"))
            chunk.remove(0, 2);
        bool ok = false;
        chunk.toUInt(&ok, 16);
        // A 512-bit register has 16 groups.
        if (!ok || chunk.size() > 8 || times < 1 || ordered.size() + times > 64)
            return QByteArray();
        for (int i = 0; i < times; ++i)
            ordered.append(chunk.rightJustified(8, '0'));
    }
    QByteArray digits;
    // gdb lists the least significant group first, so joining runs from the back: {0x1, 0x2, 0x0,
    // 0x0} gives sixteen zeros, then 00000002, then 00000001.
    for (int i = ordered.size() - 1; i >= 0; --i)
        digits += ordered.at(i);
    return digits;
}

// Text starting with 0x is taken as a plain number, and an unreadable register leaves the value as
// it was passed in. Other text is tried as a vector in brace form.
void GdbEngine::readRegisterValue(const QByteArray &text, RegisterValue *value)
{
    if (text.startsWith("0x")) {
        value->fromString(text, HexadecimalFormat);
        return;
    }
    if (text == "<error reading variable>")
        return;
    value->fromString(vectorRegisterDigits(text), HexadecimalFormat);
}

void GdbEngine::handleRawRegistersReply(const DebuggerResponse &response)
{
    if (response.resultClass != ResultDone) {
        m_registerNamesListed = false;
        return;
    }
    m_registerTable = parseRawRegisters(response.consoleStreamOutput);
}

void GdbEngine::handleRegisterValuesReply(const DebuggerResponse &response)
{
    if (response.resultClass != ResultDone)
        return;
    RegisterHandler *handler = registerHandler();
    for (const GdbMi &item : response.data["register-values"].children()) {
        // Works on a copy, so the value read here is not stored in the table.
        Register reg = m_registerTable[item["number"].toInt()];
        readRegisterValue(item["value"].data(), &reg.value);
        handler->updateRegister(reg);
    }
    handler->commitUpdates();
}

void GdbEngine::setRegisterValue(const QByteArray &name, const QString &value)
{
    // An xmm register is a union in gdb; naming its uint128 member assigns all of it as one
    // number, as in "set $xmm0.uint128=1".
    QByteArray fullName = name;
    if (name.startsWith("xmm"))
        fullName += ".uint128";
    runCommand(DebuggerCommand("set $" + fullName + '=' + value.toLatin1()));
    // Reads back what gdb now holds instead of assuming that the assignment worked.
    reloadRegisters();
}

} // namespace Debugger::Internal

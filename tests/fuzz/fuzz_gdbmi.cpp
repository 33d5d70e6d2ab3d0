// The debugger protocol's readers of outside text. The first byte picks:
// 0 a value and 1 a tuple body, whose one-line text must read back to the
// same text when its names are plain words (a name runs up to "=", so one
// that begins with "," "}" "]" after a blank does not survive the trip); 2 a quoted string, whose escaped bytes must read back to the
// same bytes; 3 an encoded value (the second byte is the encoding); 4 a
// version text; 5 a command through the framing (the second byte picks the
// syntax and the flags), whose line must hold no line break or NUL but its
// terminator; 6 what a probed debugger printed for its version.

#include "fuzzapplication.h"

#include <debugger/debuggeritem.h>
#include <debugger/debuggerprotocol.h>

#include <QDate>
#include <QTime>

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace Debugger::Internal;

static bool hasPlainNames(const GdbMi &value)
{
    for (const char c : value.name()) {
        if (c <= ' ' || c == 127 || std::strchr(",{}[]\"()", c))
            return false;
    }
    for (const GdbMi &child : value.children()) {
        if (!hasPlainNames(child))
            return false;
    }
    return true;
}

static void checkRoundTrip(const QByteArray &text, bool asTuple)
{
    GdbMi value;
    asTuple ? value.parseTextAsTuple(text) : value.parseText(text);
    const QByteArray written = value.toString(false, 0);
    GdbMi again;
    again.parseText(written);
    if (hasPlainNames(value) && again.toString(false, 0) != written)
        std::abort();
    value.toString(true, 0);
    DebuggerResponse response;
    response.data = value;
    response.toString();
}

static void checkCString(const QByteArray &text)
{
    const char *from = text.constData();
    const char *to = from + text.size();
    const QByteArray bytes = GdbMi::parseCString(from, to);
    if (from < text.constData() || from > to)
        std::abort();
    const QByteArray quoted = '"' + GdbMi::escapeBytes(bytes) + '"';
    const char *again = quoted.constData();
    if (GdbMi::parseCString(again, again + quoted.size()) != bytes
            || again != quoted.constData() + quoted.size())
        std::abort();
}

static void checkFraming(const QByteArray &text, uint8_t selector)
{
    DebuggerCommand command(text, (selector & 0x10 ? ConsoleCommand : 0)
                                  | (selector & 0x20 ? PythonCommand : 0)
                                  | (selector & 0x40 ? CdbExtensionCommand : 0));
    if (selector & 0x80)
        command.args = QString::fromLatin1(text);
    else
        command.arg("text", text);
    command.argsToPython();
    const QByteArray line = frameCommand(command, 1, DebuggerSyntax(selector & 3), "!x.");
    if (line.isEmpty())
        return;
    QByteArray body = line;
    while (body.endsWith('\n') || body.endsWith('\r'))
        body.chop(1);
    if (body.contains('\n') || body.contains('\r') || body.contains('\0'))
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    if (size < 2)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), int(size - 1));
    switch (data[0] % 7) {
    case 0:
        checkRoundTrip(rest, false);
        break;
    case 1:
        checkRoundTrip(rest, true);
        break;
    case 2:
        checkCString(rest);
        break;
    case 3: {
        decodeData(rest.mid(1), uint8_t(rest.at(0)));
        QDate date;
        QTime time;
        splitDateTime(rest.toLongLong(), uint8_t(rest.at(0)), &date, &time);
        break;
    }
    case 4: {
        int version = 0;
        int build = 0;
        bool isMac = false;
        bool isQnx = false;
        parseDebuggerVersion(QString::fromUtf8(rest), &version, &build, &isMac, &isQnx);
        encodingFromName(rest);
        break;
    }
    case 5:
        checkFraming(rest.mid(1), uint8_t(rest.at(0)));
        break;
    case 6: {
        Debugger::DebuggerItem item;
        item.setFromVersionOutput(rest);
        item.abiNames();
        item.engineTypeName();
        break;
    }
    }
    return 0;
}

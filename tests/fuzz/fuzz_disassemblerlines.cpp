// gdb's "disassemble" console text through the disassembly lines. The first
// byte picks: 0 the gdb engine's reader of the whole text, whose instructions
// must come once each in address order with each address found on its own
// document line, and whose document lines must read back to the same
// addresses; 1 the text line by line as another engine appends it, rendered.

#include "fuzzapplication.h"

#include <debugger/disassemblerline.h>
#include <debugger/disassemblerlines.h>
#include <debugger/gdb/gdbengine.h>

#include <QStringList>

#include <cstdint>
#include <cstdlib>

using namespace Debugger::Internal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    if (size < 1)
        return 0;
    const QByteArray text(reinterpret_cast<const char *>(data + 1), int(size - 1));
    if (data[0] % 2 == 0) {
        const DisassemblerLines lines = GdbEngine::parseCliDisassembly(text);
        quint64 previous = 0;
        for (int i = 0; i < lines.size(); ++i) {
            const DisassemblerLine &line = lines.at(i);
            if (!line.isAssembler())
                continue;
            if (line.address <= previous || lines.lineForAddress(line.address) != i + 1)
                std::abort();
            previous = line.address;
            const DisassemblerLine reread =
                DisassemblerLine::fromString(line.toString(lines.bytesLength()));
            if (reread.address != line.address)
                std::abort();
        }
        if (lines.toString().count(QLatin1Char('\n')) < lines.size() - 1)
            std::abort();
        return 0;
    }
    DisassemblerLines lines;
    for (const QByteArray &line : text.split('\n'))
        lines.appendUnparsed(QString::fromLatin1(line));
    (void)lines.toString();
    (void)lines.startAddress();
    (void)lines.endAddress();
    return 0;
}

// gdb's register listings through the gdb engine's readers and the register
// model. The first byte picks: 0 the raw register listing, each register
// shown by its model item; otherwise one value of "-data-list-register-values"
// read for a lane size and kind the first byte gives, written in every
// format, read back from its hexadecimal form unchanged, and split into lanes
// and joined again unchanged.

#include "fuzzapplication.h"

#include <debugger/gdb/gdbengine.h>
#include <debugger/registerhandler.h>

#include <cstdint>
#include <cstdlib>

using namespace Debugger::Internal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    if (size < 1)
        return 0;
    const QByteArray text(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const uint8_t mode = data[0];
    if (mode == 0) {
        const QMap<int, Register> registers = GdbEngine::parseRawRegisters(text);
        for (Register reg : registers) {
            reg.guessKind();
            RegisterItem item(reg);
            for (int column = 0; column < 3; ++column) {
                (void)item.data(column, Qt::DisplayRole);
                (void)item.data(column, Qt::ToolTipRole);
                (void)item.data(column, Qt::EditRole);
            }
        }
        return 0;
    }
    static const int sizes[] = {1, 2, 4, 8, 16};
    const int laneSize = sizes[(mode >> 1) % 5];
    const RegisterKind kind = RegisterKind((mode >> 4) % 4);
    RegisterValue value;
    GdbEngine::readRegisterValue(text, &value);
    for (int format = CharacterFormat; format <= BinaryFormat; ++format) {
        (void)value.toString(kind, laneSize, RegisterFormat(format));
        (void)value.toString(kind, laneSize, RegisterFormat(format), true);
    }
    if (!value.known)
        return 0;
    RegisterValue reread;
    reread.fromString(value.toString(IntegerRegister, 16, HexadecimalFormat, true),
                      HexadecimalFormat);
    if (reread != value)
        std::abort();
    const int lane = laneSize == 16 ? 8 : laneSize;
    RegisterValue joined;
    for (int index = 0; index * lane < 16; ++index) {
        if (!joined.setSubValue(lane, index, value.subValue(lane, index)))
            std::abort();
    }
    if (joined != value)
        std::abort();
    return 0;
}

// gdb's module listings through the gdb engine's readers. The first byte
// picks: 0 the text of "info shared", 1 a section listing of all object files
// whose first line names the module, 2 a minimal-symbol listing. Every row
// must be whole (a library's path trimmed and not empty, five texts per
// section and symbol, a symbol's address starting with "0x"), and nothing may
// crash.

#include "fuzzapplication.h"

#include <debugger/gdb/gdbengine.h>

#include <cstdint>
#include <cstdlib>

using namespace Debugger::Internal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    if (size < 1)
        return 0;
    const uint8_t mode = data[0] % 3;
    const QString text = QString::fromLocal8Bit(reinterpret_cast<const char *>(data + 1),
                                                int(size - 1));
    switch (mode) {
    case 0:
        for (const GdbEngine::SharedLibraryRow &row : GdbEngine::parseSharedLibraries(text)) {
            if (row.path.isEmpty() || row.path != row.path.trimmed())
                std::abort();
        }
        break;
    case 1: {
        const int cut = text.indexOf(QLatin1Char('\n'));
        const QString module = cut < 0 ? text : text.left(cut);
        const QString listing = cut < 0 ? QString() : text.mid(cut + 1);
        for (const QStringList &section : GdbEngine::parseModuleSections(listing, module)) {
            if (section.size() != 5)
                std::abort();
        }
        break;
    }
    case 2:
        for (const QStringList &symbol : GdbEngine::parseModuleSymbols(text)) {
            if (symbol.size() != 5 || !symbol.at(0).startsWith(QLatin1String("0x")))
                std::abort();
        }
        break;
    }
    return 0;
}

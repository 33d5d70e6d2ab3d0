// What a GCC-family compiler prints to its probes: the include search list of
// "-E -v", the machine triple with the macro text beside it, and the flags
// text of the compiler editor. Header paths must be non-empty folder names.

#include "fuzzapplication.h"

#include <projectexplorer/gcctoolchain.h>

#include <cstdint>
#include <cstdlib>

using namespace ProjectExplorer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    const QByteArray output(reinterpret_cast<const char *>(data), int(size));
    for (const HeaderPath &path : Internal::parseGccHeaderPaths(output)) {
        if (path.path().isEmpty())
            std::abort();
    }

    const QString text = QString::fromLocal8Bit(output);
    const QString triple = text.section(QLatin1Char('\n'), 0, 0);
    const QList<Abi> abis = Internal::abisFromTriple(triple, output);
    if (abis.size() > 2)
        std::abort();
    Internal::splitFlags(text);
    return 0;
}

// The readers of ABIs: the first byte picks the input's kind (0: the string
// form, which must read back to the same ABI once written; 1: a target
// triple; anything else: the rest is a binary file whose headers are read).

#include "fuzzapplication.h"

#include <projectexplorer/abi.h>

#include <utils/fileutils.h>

#include <cstdint>
#include <cstdlib>

using namespace ProjectExplorer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    if (size == 0)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1),
                                           int(size - 1));
    switch (data[0]) {
    case 0: {
        const Abi abi(text);
        if (Abi(abi.toString()) != abi)
            std::abort();
        break;
    }
    case 1: {
        const Abi abi = Abi::abiFromTargetTriple(text);
        abi.isCompatibleWith(Abi(abi.toString()));
        break;
    }
    default: {
        const QString path = FuzzSupport::writeInputFile("binary", data + 1, size - 1);
        for (const Abi &abi : Abi::abisOfBinary(Utils::FileName::fromString(path)))
            abi.toString();
        break;
    }
    }
    return 0;
}

// The tool chains file as the GCC-family factories restore its entries: any
// document must restore without a crash, and a restored chain must store the
// map it restores to the same chain again.

#include "fuzzapplication.h"

#include <projectexplorer/gcctoolchain.h>

#include <utils/fileutils.h>
#include <utils/persistentsettings.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace ProjectExplorer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    static Internal::MingwToolChainFactory mingw;
    static Internal::GccToolChainFactory gcc;
    static Internal::ClangToolChainFactory clang;
    static ToolChainFactory *const factories[] = {&mingw, &gcc, &clang};

    const QString path = FuzzSupport::writeInputFile("toolchains.xml", data, size);
    Utils::PersistentSettingsReader reader;
    if (!reader.load(Utils::FileName::fromString(path)))
        return 0;
    const QVariantMap document = reader.restoreValues();
    const int count = qBound(0, document.value(QLatin1String("ToolChain.Count")).toInt(), 64);
    for (int i = 0; i < count; ++i) {
        const QVariantMap map = document.value(QLatin1String("ToolChain.")
                                               + QString::number(i)).toMap();
        for (ToolChainFactory *f : factories) {
            if (!f->canRestore(map))
                continue;
            std::unique_ptr<ToolChain> tc(f->restore(map));
            if (!tc)
                continue;
            const QVariantMap stored = tc->toMap();
            std::unique_ptr<ToolChain> again(f->restore(stored));
            if (!again || again->toMap() != stored)
                std::abort();
            break;
        }
    }
    return 0;
}

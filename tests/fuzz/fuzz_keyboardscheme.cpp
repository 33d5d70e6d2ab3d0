// The keyboard mapping scheme reader on any file.

#include "fuzzapplication.h"

#include <core/actionmanager/commandsfile.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    const QString path = FuzzSupport::writeInputFile("scheme.kms", data, size);
    Core::Internal::CommandsFile(path).readScheme();
    return 0;
}

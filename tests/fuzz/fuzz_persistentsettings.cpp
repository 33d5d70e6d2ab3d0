// The settings reader on any document: it is written to a file once per
// input, as the reader only loads files.

#include "fuzzapplication.h"

#include <utils/fileutils.h>
#include <utils/persistentsettings.h>

#include <cstdint>
#include <cstdlib>

using namespace Utils;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    const QString path = FuzzSupport::writeInputFile("settings.xml", data, size);

    PersistentSettingsReader reader;
    if (!reader.load(FileName::fromString(path)) && !reader.restoreValues().isEmpty())
        std::abort(); // a failed load leaves no values behind
    return 0;
}

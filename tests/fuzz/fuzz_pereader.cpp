// The PE reader over a file of the input's bytes: it must answer with names
// or with one message, never read outside the file.

#include "fuzzapplication.h"

#include <debugger/peutils.h>

#include <QStringList>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    const QString path = FuzzSupport::writeInputFile("image.exe", data, size);
    QStringList fileNames;
    QString errorMessage;
    const bool ok = Debugger::Internal::pdbFilesOfExecutable(path, fileNames, &errorMessage);
    if (ok != errorMessage.isEmpty())
        std::abort();
    if (!ok && !fileNames.isEmpty())
        std::abort();
    for (const QString &name : fileNames) {
        if (name.isEmpty())
            std::abort();
    }
    return 0;
}

// What the MSVC set-up and probes print: the environment capture between its
// markers, the macro probe of "cl.exe /EP" and the installation list of the
// Visual Studio locator. The first byte picks the parser. Captured names are
// words, the macro text is made of "#define" lines only.

#include "fuzzapplication.h"

#include <projectexplorer/abstractmsvctoolchain.h>
#include <projectexplorer/msvctoolchain.h>

#include <utils/environment.h>

#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>

using namespace ProjectExplorer::Internal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    if (size == 0)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data) + 1, int(size) - 1);

    switch (data[0] % 3) {
    case 0: {
        QMap<QString, QString> pairs;
        QString error;
        static const QRegularExpression word(QLatin1String("^\\w*$"));
        if (parseMsvcEnvironmentOutput(input, &pairs, &error)) {
            for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
                if (!word.match(it.key()).hasMatch() || it.value().isEmpty())
                    std::abort();
                winExpandDelayedEnvReferences(it.value(), Utils::Environment(
                                                  QStringList{QLatin1String("PATH=!P!")}));
            }
        } else if (error.isEmpty()) {
            std::abort();
        }
        if (msvcOutputOutsideMarkers(input).size() > input.size())
            std::abort();
        break;
    }
    case 1:
        for (const QByteArray &line : parseMsvcMacroProbeOutput(input).split('\n')) {
            if (!line.isEmpty() && !line.startsWith("#define "))
                std::abort();
        }
        break;
    default:
        for (const VisualStudioInstallation &i : parseVsWhereOutput(input)) {
            if (i.version <= 0)
                std::abort();
        }
        break;
    }
    return 0;
}

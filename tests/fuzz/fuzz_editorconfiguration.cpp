// A project's editor settings restored from any user-file document: a
// restore must not crash or run for ages, and what it saves must restore to
// the same map.

#include "fuzzapplication.h"

#include <projectexplorer/editorconfiguration.h>

#include <utils/fileutils.h>
#include <utils/persistentsettings.h>

#include <cstdint>
#include <cstdlib>

using namespace ProjectExplorer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    const QString path = FuzzSupport::writeInputFile("project.user", data, size);
    Utils::PersistentSettingsReader reader;
    if (!reader.load(Utils::FileName::fromString(path)))
        return 0;
    QVariantMap map = reader.restoreValues();
    // A user file keeps them one level down.
    const QVariant nested = map.value(QLatin1String("ProjectExplorer.Project.EditorSettings"));
    if (nested.type() == QVariant::Map)
        map = nested.toMap();

    EditorConfiguration first;
    first.fromMap(map);
    const QVariantMap saved = first.toMap();
    EditorConfiguration second;
    second.fromMap(saved);
    if (second.toMap() != saved)
        std::abort();
    return 0;
}

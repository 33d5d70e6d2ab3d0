// The settings reader on any document: it is written to a file once per
// input, as the reader only loads files.

#include "fuzzapplication.h"

#include <utils/fileutils.h>
#include <utils/persistentsettings.h>

#include <cstdint>
#include <cstdlib>

using namespace Utils;

// The deepest nesting of lists and maps below value, counted without recursion.
static int nestingDepth(const QVariant &value)
{
    int deepest = 0;
    QVector<QPair<QVariant, int>> pending{{value, 0}};
    while (!pending.isEmpty()) {
        const QPair<QVariant, int> entry = pending.takeLast();
        const int type = entry.first.userType();
        if (type != QMetaType::QVariantMap && type != QMetaType::QVariantList)
            continue;
        deepest = qMax(deepest, entry.second + 1);
        const QVariantList children = type == QMetaType::QVariantMap
                                          ? entry.first.toMap().values() : entry.first.toList();
        for (const QVariant &child : children)
            pending.append({child, entry.second + 1});
    }
    return deepest;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    const QString path = FuzzSupport::writeInputFile("settings.xml", data, size);

    PersistentSettingsReader reader;
    const bool loaded = reader.load(FileName::fromString(path));
    if (!loaded && !reader.restoreValues().isEmpty())
        std::abort(); // a failed load leaves no values behind
    if (loaded != reader.errorString().isEmpty())
        std::abort(); // a failure says why, a success nothing
    // What walks a read tree relies on the limit.
    for (const QVariant &value : reader.restoreValues()) {
        if (nestingDepth(value) > PersistentSettingsReader::maxNestingDepth)
            std::abort();
    }
    return 0;
}

#pragma once

#include <QLoggingCategory>

// The library is linked statically; the export macro stays so that headers
// read the same as those of a shared build.
#define EXTENSIONSYSTEM_EXPORT

// "orb.extensionsystem": reading, resolving, loading and invoking plugins.
Q_DECLARE_LOGGING_CATEGORY(pluginLog)

#pragma once

#include "hostosinfo.h"

#include <QString>

namespace Utils::Internal {

// The path rules of each kind of host, kept apart so that both can be tested
// on any host.
bool isRelativePathForOs(const QString &path, OsType os);
bool isRootPathForOs(const QString &cleanPath, OsType os);

// The spelling the file system stores; the input when it cannot be determined.
QString normalizedPathName(const QString &name);

} // namespace Utils::Internal

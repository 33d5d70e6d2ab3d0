#include "fileutils_p.h"

namespace Utils::Internal {

// The file systems of Unix hosts store names as they were given.
QString normalizedPathName(const QString &name)
{
    return name;
}

} // namespace Utils::Internal

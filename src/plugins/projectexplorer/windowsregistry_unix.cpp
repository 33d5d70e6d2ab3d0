#include "windowsregistry.h"

namespace ProjectExplorer {
namespace Internal {

// A native-format settings object here would be a file of its own, not the registry.
const WindowsRegistry &nativeWindowsRegistry()
{
    static const InMemoryRegistry empty;
    return empty;
}

} // namespace Internal
} // namespace ProjectExplorer

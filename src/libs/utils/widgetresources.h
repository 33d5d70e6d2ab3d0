#pragma once

namespace Utils {
namespace Internal {

// Registers the embedded images of the small widgets and tool tips once; the
// library is static, so its resources are not registered on their own.
void ensureWidgetResources();

} // namespace Internal
} // namespace Utils

#pragma once

namespace CppTools {

// Finds definitions for declarations; its file-order caches go stale when
// the projects change. The searches come with the editing services.
class SymbolFinder
{
public:
    void clearCache() {}
};

} // namespace CppTools

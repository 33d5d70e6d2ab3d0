#include "functionutils.h"

namespace CppTools {

bool FunctionUtils::isVirtualFunction(const CPlusPlus::Function *, const CPlusPlus::LookupContext &,
                                      const CPlusPlus::Function **firstVirtual)
{
    if (firstVirtual)
        *firstVirtual = nullptr;
    return false;
}

QList<CPlusPlus::Function *> FunctionUtils::overrides(CPlusPlus::Function *, CPlusPlus::Class *,
                                                      CPlusPlus::Class *, const CPlusPlus::Snapshot &)
{
    return {};
}

} // namespace CppTools

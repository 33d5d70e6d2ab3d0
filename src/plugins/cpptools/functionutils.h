#pragma once

#include <cplusplus/snapshot.h>

#include <QList>

namespace CPlusPlus {
class Class;
class Function;
class LookupContext;
} // namespace CPlusPlus

namespace CppTools {

// Virtual functions and their overrides, for following a call to every
// function it may reach.
class FunctionUtils
{
public:
    // True also when the function only overrides a virtual one; the first
    // virtual is the one that declared it so.
    static bool isVirtualFunction(const CPlusPlus::Function *function,
                                  const CPlusPlus::LookupContext &context,
                                  const CPlusPlus::Function **firstVirtual = nullptr);

    // The function and its overrides in its class, the static class and the
    // classes derived from that, breadth first.
    static QList<CPlusPlus::Function *> overrides(CPlusPlus::Function *function,
                                                  CPlusPlus::Class *functionsClass,
                                                  CPlusPlus::Class *staticClass,
                                                  const CPlusPlus::Snapshot &snapshot);

    // The member of a base class that the member function overrides, the
    // nearest base first; null when it overrides none.
    static CPlusPlus::Symbol *overriddenFunction(const CPlusPlus::Function *function,
                                                 const CPlusPlus::LookupContext &context);

    // A member of a class template's instance is a copy outside any scope;
    // this gives the template's own declaration of it, and any other
    // function itself.
    static CPlusPlus::Function *declaredFunction(CPlusPlus::Function *function,
                                                 const CPlusPlus::Snapshot &snapshot);
};

} // namespace CppTools

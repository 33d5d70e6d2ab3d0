#pragma once

#include "fullyspecifiedtype.h"

#include <QHash>

namespace CPlusPlus {

class ClassOrNamespace;
class Scope;
class Symbol;

// One meaning of a name or expression: the symbol found, where, in which
// binding, and the type to use when it differs from the symbol's own.
class LookupItem
{
public:
    LookupItem() = default;

    // The stored type when valid, else the declaration's.
    FullySpecifiedType type() const;
    void setType(const FullySpecifiedType &type) { m_type = type; }

    // The stored scope, else the declaration's enclosing scope.
    Scope *scope() const;
    void setScope(Scope *scope) { m_scope = scope; }

    Symbol *declaration() const { return m_declaration; }
    void setDeclaration(Symbol *declaration) { m_declaration = declaration; }

    ClassOrNamespace *binding() const { return m_binding; }
    void setBinding(ClassOrNamespace *binding) { m_binding = binding; }

    // Compares what was stored, not the derived type and scope.
    bool operator==(const LookupItem &other) const;
    bool operator!=(const LookupItem &other) const { return !operator==(other); }

private:
    FullySpecifiedType m_type;
    Scope *m_scope = nullptr;
    Symbol *m_declaration = nullptr;
    ClassOrNamespace *m_binding = nullptr;
};

uint qHash(const LookupItem &item, uint seed = 0);

} // namespace CPlusPlus

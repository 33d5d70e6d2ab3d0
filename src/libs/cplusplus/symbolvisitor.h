/*
 * Gives walks over the symbol tree their visit overloads, which answer true by default, so a
 * subclass overrides just the kinds it cares about. accept() starts a walk, and the symbol's own
 * visitSymbol0 brings the call back to the visitor.
 */
#pragma once

#include "symbol.h"

namespace CPlusPlus {

// Base of the walks over symbols; a scope's members are visited when its
// visit answers true. The order of the virtual operations is fixed.
class SymbolVisitor
{
public:
    SymbolVisitor() = default;
    SymbolVisitor(const SymbolVisitor &) = delete;
    SymbolVisitor &operator=(const SymbolVisitor &) = delete;
    virtual ~SymbolVisitor();

    virtual bool preVisit(Symbol *) { return true; }
    virtual void postVisit(Symbol *) {}

    // A subclass that declares one visit hides the other overloads for direct calls on it;
    // dispatch through this base still reaches them.
    virtual bool visit(ObjCPropertyDeclaration *) { return true; }
    virtual bool visit(ObjCMethod *) { return true; }
    virtual bool visit(ObjCForwardProtocolDeclaration *) { return true; }
    virtual bool visit(ObjCProtocol *) { return true; }
    virtual bool visit(ObjCForwardClassDeclaration *) { return true; }
    virtual bool visit(ObjCClass *) { return true; }
    virtual bool visit(ObjCBaseProtocol *) { return true; }
    virtual bool visit(ObjCBaseClass *) { return true; }
    virtual bool visit(QtEnum *) { return true; }
    virtual bool visit(QtPropertyDeclaration *) { return true; }
    virtual bool visit(ForwardClassDeclaration *) { return true; }
    virtual bool visit(Block *) { return true; }
    virtual bool visit(Class *) { return true; }
    virtual bool visit(Template *) { return true; }
    virtual bool visit(Namespace *) { return true; }
    virtual bool visit(Function *) { return true; }
    virtual bool visit(Enum *) { return true; }
    virtual bool visit(BaseClass *) { return true; }
    virtual bool visit(TypenameArgument *) { return true; }
    virtual bool visit(Argument *) { return true; }
    // Enumerators arrive here too, as EnumeratorDeclaration inherits its visitSymbol0 from
    // Declaration.
    virtual bool visit(Declaration *) { return true; }
    virtual bool visit(NamespaceAlias *) { return true; }
    virtual bool visit(UsingDeclaration *) { return true; }
    virtual bool visit(UsingNamespaceDirective *) { return true; }

    // The detour is needed because visitSymbol0 is protected in the symbol kinds.
    void accept(Symbol *symbol) { Symbol::visitSymbol(symbol, this); }
};

} // namespace CPlusPlus

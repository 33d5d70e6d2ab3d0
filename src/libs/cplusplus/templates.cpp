#include "templates.h"

#include "control.h"
#include "literals.h"
#include "names.h"
#include "symbols.h"

namespace CPlusPlus {

FullySpecifiedType Subst::typeFor(const Name *) const
{
    return FullySpecifiedType();
}

CloneType::CloneType(Clone *clone) : m_clone(clone), m_control(clone->control()) {}

FullySpecifiedType CloneType::operator()(const FullySpecifiedType &type, Subst *)
{
    return type;
}

void CloneType::visit(UndefinedType *) {}
void CloneType::visit(VoidType *) {}
void CloneType::visit(IntegerType *) {}
void CloneType::visit(FloatType *) {}
void CloneType::visit(PointerToMemberType *) {}
void CloneType::visit(PointerType *) {}
void CloneType::visit(ReferenceType *) {}
void CloneType::visit(ArrayType *) {}
void CloneType::visit(NamedType *) {}
void CloneType::visit(Function *) {}
void CloneType::visit(Namespace *) {}
void CloneType::visit(Template *) {}
void CloneType::visit(Class *) {}
void CloneType::visit(Enum *) {}
void CloneType::visit(ForwardClassDeclaration *) {}
void CloneType::visit(ObjCClass *) {}
void CloneType::visit(ObjCProtocol *) {}
void CloneType::visit(ObjCMethod *) {}
void CloneType::visit(ObjCForwardClassDeclaration *) {}
void CloneType::visit(ObjCForwardProtocolDeclaration *) {}
void CloneType::copySymbolType(Symbol *) {}

CloneName::CloneName(Clone *clone) : m_clone(clone), m_control(clone->control()) {}

const Name *CloneName::operator()(const Name *name, Subst *)
{
    return name;
}

void CloneName::visit(const Identifier *) {}
void CloneName::visit(const AnonymousNameId *) {}
void CloneName::visit(const TemplateNameId *) {}
void CloneName::visit(const DestructorNameId *) {}
void CloneName::visit(const OperatorNameId *) {}
void CloneName::visit(const ConversionNameId *) {}
void CloneName::visit(const QualifiedNameId *) {}
void CloneName::visit(const SelectorNameId *) {}

CloneSymbol::CloneSymbol(Clone *clone) : m_clone(clone) {}

Symbol *CloneSymbol::operator()(Symbol *, Subst *)
{
    return nullptr;
}

template <typename Kind>
bool CloneSymbol::make(Kind *)
{
    return false;
}

bool CloneSymbol::visit(UsingNamespaceDirective *symbol) { return make(symbol); }
bool CloneSymbol::visit(UsingDeclaration *symbol) { return make(symbol); }
bool CloneSymbol::visit(NamespaceAlias *symbol) { return make(symbol); }
bool CloneSymbol::visit(Declaration *symbol) { return make(symbol); }
bool CloneSymbol::visit(Argument *symbol) { return make(symbol); }
bool CloneSymbol::visit(TypenameArgument *symbol) { return make(symbol); }
bool CloneSymbol::visit(BaseClass *symbol) { return make(symbol); }
bool CloneSymbol::visit(Enum *symbol) { return make(symbol); }
bool CloneSymbol::visit(Function *symbol) { return make(symbol); }
bool CloneSymbol::visit(Namespace *symbol) { return make(symbol); }
bool CloneSymbol::visit(Template *symbol) { return make(symbol); }
bool CloneSymbol::visit(Class *symbol) { return make(symbol); }
bool CloneSymbol::visit(Block *symbol) { return make(symbol); }
bool CloneSymbol::visit(ForwardClassDeclaration *symbol) { return make(symbol); }
bool CloneSymbol::visit(QtPropertyDeclaration *symbol) { return make(symbol); }
bool CloneSymbol::visit(QtEnum *symbol) { return make(symbol); }
bool CloneSymbol::visit(ObjCBaseClass *symbol) { return make(symbol); }
bool CloneSymbol::visit(ObjCBaseProtocol *symbol) { return make(symbol); }
bool CloneSymbol::visit(ObjCClass *symbol) { return make(symbol); }
bool CloneSymbol::visit(ObjCForwardClassDeclaration *symbol) { return make(symbol); }
bool CloneSymbol::visit(ObjCProtocol *symbol) { return make(symbol); }
bool CloneSymbol::visit(ObjCForwardProtocolDeclaration *symbol) { return make(symbol); }
bool CloneSymbol::visit(ObjCMethod *symbol) { return make(symbol); }
bool CloneSymbol::visit(ObjCPropertyDeclaration *symbol) { return make(symbol); }

Clone::Clone(Control *control)
    : m_control(control), m_type(this), m_name(this), m_symbol(this)
{}

const StringLiteral *Clone::copyStringLiteral(const StringLiteral *literal)
{
    return literal;
}

FullySpecifiedType Clone::copyType(const FullySpecifiedType &type, Subst *subst)
{
    return m_type(type, subst);
}

const Name *Clone::copyName(const Name *name, Subst *subst)
{
    return m_name(name, subst);
}

Symbol *Clone::copySymbol(Symbol *symbol, Subst *subst)
{
    return m_symbol(symbol, subst);
}

} // namespace CPlusPlus

#include "templates.h"

#include "control.h"
#include "cppassert.h"
#include "literals.h"
#include "lookupbudget.h"
#include "names.h"
#include "symbols.h"

#include <vector>

namespace CPlusPlus {

FullySpecifiedType Subst::typeFor(const Name *name) const
{
    if (!name)
        return FullySpecifiedType();
    const auto it = m_bindings.find(name);
    if (it != m_bindings.end())
        return it->second;
    if (m_previous)
        return m_previous->typeFor(name);
    const WalkDepth::Guard level;
    if (level.exceeded())
        return FullySpecifiedType();
    // T::value_type with T bound to Vec: Vec::value_type.
    if (const QualifiedNameId *q = name->asQualifiedNameId()) {
        const FullySpecifiedType base = typeFor(q->base());
        const FullySpecifiedType last = typeFor(q->name());
        if (const NamedType *baseNamed = base->asNamedType()) {
            const NamedType *lastNamed = last->asNamedType();
            if (!lastNamed) {
                return m_control->namedType(
                    m_control->qualifiedNameId(baseNamed->name(), q->name()));
            }
            if (const Identifier *baseId = baseNamed->name()->identifier()) {
                return m_control->namedType(
                    m_control->qualifiedNameId(baseId, lastNamed->name()));
            }
        }
    }
    return FullySpecifiedType();
}

CloneType::CloneType(Clone *clone) : m_clone(clone), m_control(clone->control()) {}

FullySpecifiedType CloneType::operator()(const FullySpecifiedType &type, Subst *subst)
{
    const Key key(type, subst);
    const auto it = m_cache.find(key);
    if (it != m_cache.end())
        return it->second;

    Subst *savedSubst = m_subst;
    const FullySpecifiedType savedType = m_type;
    m_subst = subst;
    m_type = type;
    accept(type.type());
    const FullySpecifiedType result = m_type;
    m_type = savedType;
    m_subst = savedSubst;

    m_cache[key] = result;
    return result;
}

// The rows below replace the type pointer only: the source's flags stay.

void CloneType::visit(UndefinedType *) {}

void CloneType::visit(VoidType *)
{
    m_type.setType(m_control->voidType());
}

void CloneType::visit(IntegerType *type)
{
    m_type.setType(m_control->integerType(type->kind()));
}

void CloneType::visit(FloatType *type)
{
    m_type.setType(m_control->floatType(type->kind()));
}

void CloneType::visit(PointerToMemberType *type)
{
    const Name *memberName = m_clone->copyName(type->memberName(), m_subst);
    const FullySpecifiedType element = m_clone->copyType(type->elementType(), m_subst);
    m_type.setType(m_control->pointerToMemberType(memberName, element));
}

void CloneType::visit(PointerType *type)
{
    m_type.setType(m_control->pointerType(m_clone->copyType(type->elementType(), m_subst)));
}

void CloneType::visit(ReferenceType *type)
{
    const FullySpecifiedType element = m_clone->copyType(type->elementType(), m_subst);
    m_type.setType(m_control->referenceType(element, type->isRvalueReference()));
}

void CloneType::visit(ArrayType *type)
{
    const FullySpecifiedType element = m_clone->copyType(type->elementType(), m_subst);
    m_type.setType(m_control->arrayType(element, type->size()));
}

void CloneType::visit(NamedType *type)
{
    const Name *name = m_clone->copyName(type->name(), m_subst);
    FullySpecifiedType bound;
    if (m_subst)
        bound = m_clone->copyType(m_subst->typeFor(name), nullptr);
    // The bound type's own flags are not carried: const T with T = int
    // stays const, T with T = const int is plain int.
    if (bound.isValid())
        m_type.setType(bound.type());
    else
        m_type.setType(m_control->namedType(name));
}

void CloneType::copySymbolType(Symbol *symbol)
{
    Symbol *copy = m_clone->copySymbol(symbol, m_subst);
    m_type = copy ? FullySpecifiedType(copy->type().type()) : FullySpecifiedType();
}

void CloneType::visit(Function *type) { copySymbolType(type); }
void CloneType::visit(Namespace *type) { copySymbolType(type); }
void CloneType::visit(Template *type) { copySymbolType(type); }
void CloneType::visit(Class *type) { copySymbolType(type); }
void CloneType::visit(Enum *type) { copySymbolType(type); }
void CloneType::visit(ForwardClassDeclaration *type) { copySymbolType(type); }
void CloneType::visit(ObjCClass *type) { copySymbolType(type); }
void CloneType::visit(ObjCProtocol *type) { copySymbolType(type); }
void CloneType::visit(ObjCMethod *type) { copySymbolType(type); }
void CloneType::visit(ObjCForwardClassDeclaration *type) { copySymbolType(type); }
void CloneType::visit(ObjCForwardProtocolDeclaration *type) { copySymbolType(type); }

CloneName::CloneName(Clone *clone) : m_clone(clone), m_control(clone->control()) {}

const Name *CloneName::operator()(const Name *name, Subst *subst)
{
    if (!name)
        return nullptr;
    const Key key(name, subst);
    const auto it = m_cache.find(key);
    if (it != m_cache.end())
        return it->second;

    Subst *savedSubst = m_subst;
    const Name *savedName = m_name;
    m_subst = subst;
    m_name = nullptr;
    accept(name);
    const Name *r = m_name;
    m_name = savedName;
    m_subst = savedSubst;

    if (!r)
        writeSoftAssertion("r != 0", "cplusplus/Templates", __LINE__);
    m_cache[key] = r;
    return r;
}

void CloneName::visit(const Identifier *name)
{
    m_name = m_control->identifier(name->chars(), name->size());
}

void CloneName::visit(const AnonymousNameId *name)
{
    m_name = m_control->anonymousNameId(name->classTokenIndex());
}

void CloneName::visit(const TemplateNameId *name)
{
    std::vector<FullySpecifiedType> arguments;
    arguments.reserve(size_t(name->templateArgumentCount()));
    for (int i = 0; i < name->templateArgumentCount(); ++i)
        arguments.push_back(m_clone->copyType(name->templateArgumentAt(i), m_subst));
    const Identifier *id = name->identifier();
    m_name = m_control->templateNameId(id ? m_control->identifier(id->chars(), id->size())
                                          : nullptr,
                                       name->isSpecialization(), arguments.data(),
                                       int(arguments.size()));
}

void CloneName::visit(const DestructorNameId *name)
{
    if (const Identifier *id = name->identifier())
        m_name = m_control->destructorNameId(m_control->identifier(id->chars(), id->size()));
}

void CloneName::visit(const OperatorNameId *name)
{
    m_name = m_control->operatorNameId(name->kind());
}

void CloneName::visit(const ConversionNameId *name)
{
    m_name = m_control->conversionNameId(m_clone->copyType(name->type(), m_subst));
}

void CloneName::visit(const QualifiedNameId *name)
{
    m_name = m_control->qualifiedNameId(m_clone->copyName(name->base(), m_subst),
                                        m_clone->copyName(name->name(), m_subst));
}

void CloneName::visit(const SelectorNameId *name)
{
    if (name->nameCount() <= 0)
        writeSoftAssertion("name->nameCount() > 0", "cplusplus/Templates", __LINE__);
    std::vector<const Name *> names;
    names.reserve(size_t(name->nameCount()));
    for (int i = 0; i < name->nameCount(); ++i)
        names.push_back(m_clone->copyName(name->nameAt(i), m_subst));
    m_name = m_control->selectorNameId(names.data(), int(names.size()), name->hasArguments());
}

void CloneName::visit(const DecltypeNameId *name)
{
    m_name = m_control->decltypeNameId(name->expression());
}

CloneSymbol::CloneSymbol(Clone *clone) : m_clone(clone) {}

Symbol *CloneSymbol::operator()(Symbol *symbol, Subst *subst)
{
    if (!symbol)
        return nullptr;
    const Key key(symbol, subst);
    const auto it = m_cache.find(key);
    // A copy already entered into another scope is not the one asked for.
    if (it != m_cache.end()
        && (!it->second || it->second->enclosingScope() == symbol->enclosingScope())) {
        return it->second;
    }
    // A symbol whose type contains the symbol itself would copy forever.
    if (!m_inProgress.insert(key).second)
        return nullptr;

    Subst *savedSubst = m_subst;
    Symbol *savedSymbol = m_symbol;
    m_subst = subst;
    m_symbol = nullptr;
    accept(symbol);
    Symbol *r = m_symbol;
    m_symbol = savedSymbol;
    m_subst = savedSubst;
    m_inProgress.erase(key);

    if (!r)
        writeSoftAssertion("r != 0", "cplusplus/Templates", __LINE__);
    m_cache[key] = r;
    return r;
}

// The copy's constructor clones the members; the visit must not walk them.
template <typename Kind>
bool CloneSymbol::make(Kind *symbol)
{
    Kind *copy = new Kind(m_clone, m_subst, symbol);
    m_clone->control()->addSymbol(copy);
    m_symbol = copy;
    return false;
}

bool CloneSymbol::visit(UsingNamespaceDirective *symbol) { return make(symbol); }
bool CloneSymbol::visit(UsingDeclaration *symbol) { return make(symbol); }
bool CloneSymbol::visit(NamespaceAlias *symbol) { return make(symbol); }
// Enumerators come here too and lose their values.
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
    return literal ? m_control->stringLiteral(literal->chars(), literal->size()) : nullptr;
}

// Parts nested past the walks' limit are left out of the copy.

FullySpecifiedType Clone::copyType(const FullySpecifiedType &type, Subst *subst)
{
    const WalkDepth::Guard level;
    return level.exceeded() ? FullySpecifiedType() : m_type(type, subst);
}

const Name *Clone::copyName(const Name *name, Subst *subst)
{
    const WalkDepth::Guard level;
    return level.exceeded() ? nullptr : m_name(name, subst);
}

Symbol *Clone::copySymbol(Symbol *symbol, Subst *subst)
{
    const WalkDepth::Guard level;
    return level.exceeded() ? nullptr : m_symbol(symbol, subst);
}

void bindTemplateArguments(Subst *subst, Clone *cloner, Template *templ,
                           const TemplateNameId *templateId)
{
    const int argumentCount = templateId->templateArgumentCount();
    for (int i = 0; i < templ->templateParameterCount(); ++i) {
        const TypenameArgument *parameter = templ->templateParameterAt(i)->asTypenameArgument();
        if (!parameter || !parameter->name())
            continue;
        const FullySpecifiedType type = i < argumentCount
                ? templateId->templateArgumentAt(i) : cloner->copyType(parameter->type(), subst);
        subst->bind(cloner->copyName(parameter->name(), nullptr), type);
    }
}

FullySpecifiedType aliasTemplateType(Clone *cloner, Template *alias,
                                     const TemplateNameId *templateId)
{
    Symbol *declaration = alias->declaration();
    if (!declaration)
        return {};
    Subst subst(cloner->control());
    bindTemplateArguments(&subst, cloner, alias, templateId);
    return cloner->copyType(declaration->type(), &subst);
}

} // namespace CPlusPlus

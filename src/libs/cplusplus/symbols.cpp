#include "symbols.h"

#include "translationunit.h"

namespace CPlusPlus {

Symbol::Symbol(TranslationUnit *unit, unsigned sourceLocation, const Name *name)
    : m_sourceLocation(sourceLocation)
    , m_name(name)
{
    if (!unit)
        return;
    m_fileId = unit->fileId();
    if (sourceLocation)
        unit->getTokenStartPosition(sourceLocation, &m_line, &m_column, &m_fileId);
}

Symbol::~Symbol() = default;

void Symbol::visitSymbol(SymbolVisitor *visitor)
{
    if (visitor->preVisit(this))
        visitSymbol0(visitor);
    visitor->postVisit(this);
}

void Symbol::visitSymbol(Symbol *symbol, SymbolVisitor *visitor)
{
    if (symbol)
        symbol->visitSymbol(visitor);
}

Symbol *Scope::memberAt(int index) const
{
    if (index < 0 || index >= memberCount())
        return nullptr;
    return m_members[size_t(index)];
}

void Scope::addMember(Symbol *member)
{
    member->setEnclosingScope(this);
    m_members.push_back(member);
}

void Scope::visitMembers(SymbolVisitor *visitor)
{
    for (Symbol *member : m_members)
        visitSymbol(member, visitor);
}

void Namespace::visitSymbol0(SymbolVisitor *visitor)
{
    if (visitor->visit(this))
        visitMembers(visitor);
}

} // namespace CPlusPlus

#include "scope.h"

#include "cppassert.h"
#include "literals.h"
#include "matcher.h"
#include "templates.h"

#include <cstdlib>
#include <cstring>

namespace CPlusPlus {

SymbolTable::~SymbolTable()
{
    std::free(m_symbols);
    std::free(m_hash);
}

void SymbolTable::enterSymbol(Symbol *symbol)
{
    if (symbol->m_enclosingScope && symbol->enclosingScope() != m_owner) {
        writeSoftAssertion("! symbol->_enclosingScope || symbol->enclosingScope() == _owner",
                           "cplusplus/Scope", 112);
        return;
    }

    if (++m_symbolCount == m_allocatedSymbols) {
        m_allocatedSymbols = m_allocatedSymbols ? m_allocatedSymbols * 2 : 4;
        m_symbols = static_cast<Symbol **>(
            std::realloc(m_symbols, sizeof(Symbol *) * size_t(m_allocatedSymbols)));
        std::memset(m_symbols + m_symbolCount, 0,
                    sizeof(Symbol *) * size_t(m_allocatedSymbols - m_symbolCount));
    }

    symbol->m_index = m_symbolCount;
    symbol->m_enclosingScope = m_owner;
    m_symbols[m_symbolCount] = symbol;

    if (m_symbolCount * 5 >= m_hashSize * 3) {
        rehash();
    } else {
        Symbol *&bucket = m_hash[symbol->hashCode() % unsigned(m_hashSize)];
        symbol->m_next = bucket;
        bucket = symbol;
    }
}

void SymbolTable::rehash()
{
    m_hashSize = m_hashSize ? m_hashSize * 2 : 4;
    std::free(m_hash);
    m_hash = static_cast<Symbol **>(std::calloc(size_t(m_hashSize), sizeof(Symbol *)));
    for (int i = 0; i <= m_symbolCount; ++i) {
        Symbol *symbol = m_symbols[i];
        Symbol *&bucket = m_hash[symbol->hashCode() % unsigned(m_hashSize)];
        symbol->m_next = bucket;
        bucket = symbol;
    }
}

Symbol *SymbolTable::lookat(const Identifier *id) const
{
    if (!m_hash || !id)
        return nullptr;
    for (Symbol *symbol = m_hash[id->hashCode() % unsigned(m_hashSize)]; symbol;
         symbol = symbol->m_next) {
        const Name *name = symbol->unqualifiedName();
        if (!name)
            continue;
        const Identifier *candidate = nullptr;
        if (const Identifier *plain = name->asNameId())
            candidate = plain;
        else if (const TemplateNameId *templateId = name->asTemplateNameId())
            candidate = templateId->identifier();
        else if (const DestructorNameId *destructor = name->asDestructorNameId())
            candidate = destructor->identifier();
        else if (name->isQualifiedNameId())
            return nullptr;
        else if (const SelectorNameId *selector = name->asSelectorNameId())
            candidate = selector->identifier();
        if (candidate && id->match(candidate))
            return symbol;
    }
    return nullptr;
}

Symbol *SymbolTable::lookat(OperatorNameId::Kind kind) const
{
    if (!m_hash)
        return nullptr;
    for (Symbol *symbol = m_hash[int(kind) % m_hashSize]; symbol; symbol = symbol->m_next) {
        const Name *name = symbol->unqualifiedName();
        if (const OperatorNameId *op = name ? name->asOperatorNameId() : nullptr) {
            if (op->kind() == kind)
                return symbol;
        }
    }
    return nullptr;
}

Scope::Scope(TranslationUnit *unit, unsigned sourceLocation, const Name *name)
    : Symbol(unit, sourceLocation, name)
{}

Scope::Scope(Clone *clone, Subst *subst, Scope *original)
    : Symbol(clone, subst, original)
    , m_startOffset(original->m_startOffset)
    , m_endOffset(original->m_endOffset)
{
    for (int i = 0, count = original->memberCount(); i < count; ++i) {
        if (Symbol *member = clone->copySymbol(original->memberAt(i), subst))
            addMember(member);
    }
}

Scope::~Scope()
{
    delete m_members;
}

void Scope::addMember(Symbol *symbol)
{
    if (!m_members)
        m_members = new SymbolTable(this);
    m_members->enterSymbol(symbol);
}

Symbol *Scope::find(const Identifier *id) const
{
    return m_members ? m_members->lookat(id) : nullptr;
}

Symbol *Scope::find(OperatorNameId::Kind kind) const
{
    return m_members ? m_members->lookat(kind) : nullptr;
}

void Scope::visitMembers(SymbolVisitor *visitor)
{
    for (int i = 0; i < memberCount(); ++i)
        visitSymbol(m_members->symbolAt(i), visitor);
}

} // namespace CPlusPlus

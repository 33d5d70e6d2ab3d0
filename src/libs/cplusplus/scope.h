#pragma once

#include "names.h"
#include "symbol.h"

namespace CPlusPlus {

// The members of one scope, in the order they were entered and in hash
// chains through their next fields; the later of two equal names comes
// first in a chain.
class SymbolTable
{
public:
    explicit SymbolTable(Scope *owner) : m_owner(owner) {}
    SymbolTable(const SymbolTable &) = delete;
    SymbolTable &operator=(const SymbolTable &) = delete;
    ~SymbolTable();

    void enterSymbol(Symbol *symbol);

    bool isEmpty() const { return m_symbolCount == -1; }
    int symbolCount() const { return m_symbolCount + 1; }
    Symbol *symbolAt(int index) const { return m_symbols[index]; }
    Symbol **firstSymbol() const { return m_symbols; }
    Symbol **lastSymbol() const { return m_symbols + m_symbolCount + 1; }
    int bucketCount() const { return m_hashSize; }
    int allocatedSymbols() const { return m_allocatedSymbols; }

    Symbol *lookat(const Identifier *id) const;
    Symbol *lookat(OperatorNameId::Kind kind) const;

private:
    void rehash();

    Scope *m_owner;
    Symbol **m_symbols = nullptr;
    Symbol **m_hash = nullptr;
    int m_allocatedSymbols = 0;
    int m_symbolCount = -1;
    int m_hashSize = 0;
};

// A symbol with members, found by name through hash buckets, and a text
// range given by source offsets. Scopes without members have no table.
class Scope : public Symbol
{
public:
    using iterator = Symbol **;

    Scope(TranslationUnit *unit, unsigned sourceLocation, const Name *name);
    // Clones every member, in order, into the new scope.
    Scope(Clone *clone, Subst *subst, Scope *original);
    ~Scope() override;

    void addMember(Symbol *symbol);

    // Inline: lookups walk members in their innermost loops.
    bool isEmpty() const { return !m_members || m_members->isEmpty(); }
    int memberCount() const { return m_members ? m_members->symbolCount() : 0; }
    // Null past the last member.
    Symbol *memberAt(int index) const
    {
        // A guard the callers do not need, but a stray index reads no garbage.
        if (!m_members || index < 0 || index >= m_members->symbolCount())
            return nullptr;
        return m_members->symbolAt(index);
    }
    iterator memberBegin() const { return m_members ? m_members->firstSymbol() : nullptr; }
    iterator memberEnd() const { return m_members ? m_members->lastSymbol() : nullptr; }

    Symbol *find(const Identifier *id) const;
    Symbol *find(OperatorNameId::Kind kind) const;

    // The member table for tests and statistics; null before the first member.
    const SymbolTable *members() const { return m_members; }

    unsigned startOffset() const { return m_startOffset; }
    void setStartOffset(unsigned offset) { m_startOffset = offset; }
    unsigned endOffset() const { return m_endOffset; }
    void setEndOffset(unsigned offset) { m_endOffset = offset; }

    Scope *asScope() override { return this; }
    const Scope *asScope() const override { return this; }

protected:
    void visitMembers(SymbolVisitor *visitor);

private:
    SymbolTable *m_members = nullptr;
    unsigned m_startOffset = 0;
    unsigned m_endOffset = 0;
};

} // namespace CPlusPlus

#pragma once

#include <vector>

namespace CPlusPlus {

class Block;
class Function;
class Name;
class Namespace;
class Scope;
class StringLiteral;
class SymbolVisitor;
class TranslationUnit;

// A declaration made by binding. The Control of its document owns it; the
// syntax tree only points to it.
class Symbol
{
public:
    Symbol(TranslationUnit *unit, unsigned sourceLocation, const Name *name);
    Symbol(const Symbol &) = delete;
    Symbol &operator=(const Symbol &) = delete;
    virtual ~Symbol();

    unsigned sourceLocation() const { return m_sourceLocation; }
    const Name *name() const { return m_name; }
    const StringLiteral *fileId() const { return m_fileId; }
    // 1-based, from the token at the source location; 0 without one.
    int line() const { return m_line; }
    int column() const { return m_column; }

    Scope *enclosingScope() const { return m_enclosingScope; }
    void setEnclosingScope(Scope *scope) { m_enclosingScope = scope; }

    virtual Scope *asScope() { return nullptr; }
    virtual Namespace *asNamespace() { return nullptr; }
    virtual Block *asBlock() { return nullptr; }
    virtual Function *asFunction() { return nullptr; }

    // The visitor's pre-visit, this symbol's own visit when that answers
    // true, then the post-visit.
    void visitSymbol(SymbolVisitor *visitor);
    static void visitSymbol(Symbol *symbol, SymbolVisitor *visitor);

protected:
    virtual void visitSymbol0(SymbolVisitor *visitor) = 0;

private:
    unsigned m_sourceLocation;
    const Name *m_name;
    const StringLiteral *m_fileId = nullptr;
    int m_line = 0;
    int m_column = 0;
    Scope *m_enclosingScope = nullptr;
};

// A symbol with members in declaration order and a text range given by
// UTF-16 offsets into its translation unit.
class Scope : public Symbol
{
public:
    using Symbol::Symbol;

    int memberCount() const { return int(m_members.size()); }
    Symbol *memberAt(int index) const;
    void addMember(Symbol *member);

    unsigned startOffset() const { return m_startOffset; }
    void setStartOffset(unsigned offset) { m_startOffset = offset; }
    unsigned endOffset() const { return m_endOffset; }
    void setEndOffset(unsigned offset) { m_endOffset = offset; }

    Scope *asScope() override { return this; }

protected:
    void visitMembers(SymbolVisitor *visitor);

private:
    std::vector<Symbol *> m_members;
    unsigned m_startOffset = 0;
    unsigned m_endOffset = 0;
};

class Namespace : public Scope
{
public:
    using Scope::Scope;

    Namespace *asNamespace() override { return this; }

protected:
    void visitSymbol0(SymbolVisitor *visitor) override;
};

// Base of the walks over symbols; a scope's members are visited when its
// visit answers true.
class SymbolVisitor
{
public:
    SymbolVisitor() = default;
    SymbolVisitor(const SymbolVisitor &) = delete;
    SymbolVisitor &operator=(const SymbolVisitor &) = delete;
    virtual ~SymbolVisitor() = default;

    virtual bool preVisit(Symbol *) { return true; }
    virtual void postVisit(Symbol *) {}

    virtual bool visit(Namespace *) { return true; }

    void accept(Symbol *symbol) { Symbol::visitSymbol(symbol, this); }
};

} // namespace CPlusPlus

/*
 * Gives declared symbols their shared state and behaviour: a name with its hash, a position read
 * from a token, the link to the enclosing scope and the entry point for visitors. The hash is
 * worked out when a name is set, by a visitor that reduces the name to its last component. Cloning
 * and copy() carry the stored hash over instead.
 */
#include "symbol.h"

#include "cppassert.h"
#include "literals.h"
#include "names.h"
#include "symbols.h"
#include "symbolvisitor.h"
#include "templates.h"
#include "translationunit.h"

namespace CPlusPlus {

unsigned Symbol::HashCode::operator()(const Name *name)
{
    // Cleared first because the functor may be reused and the visits leave their result here; when
    // no visit runs, the hash is 0.
    m_value = 0;
    accept(name);
    return m_value;
}

void Symbol::HashCode::visit(const Identifier *name)
{
    m_value = name->hashCode();
}

void Symbol::HashCode::visit(const TemplateNameId *name)
{
    // Template arguments do not count, so two uses of one template with different arguments hash
    // alike. Equal hashes do not mean equal names.
    m_value = name->identifier() ? name->identifier()->hashCode() : 0;
}

void Symbol::HashCode::visit(const DestructorNameId *name)
{
    m_value = name->identifier() ? name->identifier()->hashCode() : 0;
}

void Symbol::HashCode::visit(const OperatorNameId *name)
{
    m_value = unsigned(name->kind());
}

void Symbol::HashCode::visit(const ConversionNameId *)
{
    m_value = 0;
}

void Symbol::HashCode::visit(const QualifiedNameId *name)
{
    accept(name->name());
}

void Symbol::HashCode::visit(const SelectorNameId *name)
{
    m_value = name->identifier() ? name->identifier()->hashCode() : 0;
}

void Symbol::HashCode::visit(const AnonymousNameId *)
{
    m_value = 0;
}

Symbol::Symbol(TranslationUnit *unit, unsigned sourceLocation, const Name *name)
{
    setSourceLocation(sourceLocation, unit);
    setName(name);
}

// The enclosing scope, the next link and the index keep their defaults, since the copy has not
// been put in a scope yet.
Symbol::Symbol(Clone *clone, Subst *subst, Symbol *original)
    : m_name(clone->copyName(original->m_name, subst))
    , m_fileId(clone->copyStringLiteral(original->m_fileId))
    , m_sourceLocation(original->m_sourceLocation)
    , m_hashCode(original->m_hashCode)
    , m_storage(original->m_storage)
    , m_visibility(original->m_visibility)
    , m_line(original->m_line)
    , m_column(original->m_column)
    , m_flags(original->m_flags)
{}

Symbol::~Symbol() = default;

void Symbol::copy(Symbol *other)
{
    m_name = other->m_name;
    m_enclosingScope = other->m_enclosingScope;
    m_next = other->m_next;
    m_fileId = other->m_fileId;
    m_sourceLocation = other->m_sourceLocation;
    m_hashCode = other->m_hashCode;
    m_storage = other->m_storage;
    m_visibility = other->m_visibility;
    m_index = other->m_index;
    m_line = other->m_line;
    m_column = other->m_column;
    // Just these two flags are taken over. With own flags 4 and the other's 3 the result is 4 | 3
    // = 7; with own flags 1 and the other's 6 it is 0 | 2 = 2.
    const unsigned char kept = GeneratedFlag | DeprecatedFlag;
    m_flags = (m_flags & ~kept) | (other->m_flags & kept);
}

const Name *Symbol::unqualifiedName() const
{
    if (!m_name)
        return nullptr;
    if (const QualifiedNameId *q = m_name->asQualifiedNameId())
        return q->name();
    return m_name;
}

void Symbol::setName(const Name *name)
{
    // Stored before hashing, as unqualifiedName() reads m_name. A qualified name thus gets the
    // same hash as its last component alone.
    m_name = name;
    m_hashCode = name ? HashCode()(unqualifiedName()) : 0;
}

const char *Symbol::fileName() const
{
    return m_fileId ? m_fileId->chars() : nullptr;
}

void Symbol::setSourceLocation(unsigned sourceLocation, TranslationUnit *unit)
{
    m_sourceLocation = sourceLocation;
    // Without a unit there is no token to read, so position, file and generated flag are cleared
    // rather than left from an earlier location.
    if (!unit) {
        setFlag(GeneratedFlag, false);
        m_line = 0;
        m_column = 0;
        m_fileId = nullptr;
        return;
    }
    const Token &token = unit->tokenAt(sourceLocation);
    setFlag(GeneratedFlag, token.generatedByExpansion);
    int line = 0;
    int column = 0;
    unit->getPosition(token.utf16Start, &line, &column, &m_fileId);
    m_line = unsigned(line);
    m_column = unsigned(column);
}

void Symbol::setEnclosingScope(Scope *scope)
{
    if (m_enclosingScope)
        writeSoftAssertion("! _enclosingScope", "cplusplus/Symbol", 238);
    m_enclosingScope = scope;
}

namespace {

template <typename Kind, Kind *(Symbol::*cast)()>
Kind *enclosingOfKind(Scope *scope)
{
    // The cast is a virtual call through a member pointer and answers null for other kinds, so the
    // first match is the innermost scope of the kind. Running out of scopes gives null.
    for (; scope; scope = scope->enclosingScope()) {
        if (Kind *found = (scope->*cast)())
            return found;
    }
    return nullptr;
}

} // namespace

Namespace *Symbol::enclosingNamespace() const
{
    return enclosingOfKind<Namespace, &Symbol::asNamespace>(m_enclosingScope);
}

Template *Symbol::enclosingTemplate() const
{
    return enclosingOfKind<Template, &Symbol::asTemplate>(m_enclosingScope);
}

Class *Symbol::enclosingClass() const
{
    return enclosingOfKind<Class, &Symbol::asClass>(m_enclosingScope);
}

Enum *Symbol::enclosingEnum() const
{
    return enclosingOfKind<Enum, &Symbol::asEnum>(m_enclosingScope);
}

Function *Symbol::enclosingFunction() const
{
    return enclosingOfKind<Function, &Symbol::asFunction>(m_enclosingScope);
}

Block *Symbol::enclosingBlock() const
{
    return enclosingOfKind<Block, &Symbol::asBlock>(m_enclosingScope);
}

void Symbol::visitSymbol(SymbolVisitor *visitor)
{
    // The post-visit runs even when the pre-visit refuses, so a visitor that tracks depth must
    // raise it in preVisit() also when it returns false.
    if (visitor->preVisit(this))
        visitSymbol0(visitor);
    visitor->postVisit(this);
}

void Symbol::visitSymbol(Symbol *symbol, SymbolVisitor *visitor)
{
    if (symbol)
        symbol->visitSymbol(visitor);
}

} // namespace CPlusPlus

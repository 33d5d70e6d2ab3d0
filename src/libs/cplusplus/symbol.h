/*
 * Declares the base of declared entities: name, position, storage, visibility, flags and enclosing
 * scope, with a virtual cast for each concrete kind. The kind queries and the walks to an
 * enclosing scope are both built on those casts. Setting a name or a source location also derives
 * further fields, the hash or the line, column and file, so these must change through their
 * setters. A walk enters at visitSymbol() and reaches the concrete kind through visitSymbol0().
 */
#pragma once

#include "cplusplusfwd.h"
#include "fullyspecifiedtype.h"
#include "namevisitor.h"

namespace CPlusPlus {

class Clone;
class Subst;

// A declared entity. The Control of its document makes and owns it; the
// syntax tree and the enclosing scope only point to it. The order of the
// virtual operations is fixed.
class Symbol
{
public:
    // A symbol keeps one storage value at a time: setStorage(Static) after setStorage(Friend)
    // makes isFriend() false.
    enum Storage { NoStorage, Friend, Auto, Register, Static, Extern, Mutable, Typedef };
    enum Visibility { Public, Protected, Private, Package };

    // Hash of a name's last component: the identifier's hash for names built
    // on one, the kind number for operators, 0 for the rest.
    class HashCode : public NameVisitor
    {
    public:
        unsigned operator()(const Name *name);

        void visit(const Identifier *name) override;
        void visit(const TemplateNameId *name) override;
        void visit(const DestructorNameId *name) override;
        void visit(const OperatorNameId *name) override;
        void visit(const ConversionNameId *name) override;
        void visit(const QualifiedNameId *name) override;
        void visit(const SelectorNameId *name) override;
        void visit(const AnonymousNameId *name) override;

    private:
        // Carries the result from visit() back to the call operator, as the visits return nothing.
        unsigned m_value = 0;
    };

    // A null unit is accepted and gives line and column 0. The symbol starts without an enclosing
    // scope and with index 0.
    Symbol(TranslationUnit *unit, unsigned sourceLocation, const Name *name);
    // A copy for another Control: the name cloned under subst, no scope.
    Symbol(Clone *clone, Subst *subst, Symbol *original);
    Symbol(const Symbol &) = delete;
    Symbol &operator=(const Symbol &) = delete;
    virtual ~Symbol();

// A cast answers null until a subclass overrides it. A subclass needs both overloads: the kind
// queries below call the const one, the walks to an enclosing scope the other. With just one
// overridden, the two disagree about the same object.
#define CPLUSPLUS_SYMBOL_CAST(Kind) \
    virtual Kind *as##Kind() { return nullptr; } \
    virtual const Kind *as##Kind() const { return nullptr; }
    CPLUSPLUS_SYMBOL_CAST(Scope)
    CPLUSPLUS_SYMBOL_CAST(Enum)
    CPLUSPLUS_SYMBOL_CAST(Function)
    CPLUSPLUS_SYMBOL_CAST(Namespace)
    CPLUSPLUS_SYMBOL_CAST(Template)
    CPLUSPLUS_SYMBOL_CAST(NamespaceAlias)
    CPLUSPLUS_SYMBOL_CAST(Class)
    CPLUSPLUS_SYMBOL_CAST(Block)
    CPLUSPLUS_SYMBOL_CAST(UsingNamespaceDirective)
    CPLUSPLUS_SYMBOL_CAST(UsingDeclaration)
    CPLUSPLUS_SYMBOL_CAST(Declaration)
    CPLUSPLUS_SYMBOL_CAST(Argument)
    CPLUSPLUS_SYMBOL_CAST(TypenameArgument)
    CPLUSPLUS_SYMBOL_CAST(BaseClass)
    CPLUSPLUS_SYMBOL_CAST(ForwardClassDeclaration)
    CPLUSPLUS_SYMBOL_CAST(QtPropertyDeclaration)
    CPLUSPLUS_SYMBOL_CAST(QtEnum)
    CPLUSPLUS_SYMBOL_CAST(ObjCBaseClass)
    CPLUSPLUS_SYMBOL_CAST(ObjCBaseProtocol)
    CPLUSPLUS_SYMBOL_CAST(ObjCClass)
    CPLUSPLUS_SYMBOL_CAST(ObjCForwardClassDeclaration)
    CPLUSPLUS_SYMBOL_CAST(ObjCProtocol)
    CPLUSPLUS_SYMBOL_CAST(ObjCForwardProtocolDeclaration)
    CPLUSPLUS_SYMBOL_CAST(ObjCMethod)
    CPLUSPLUS_SYMBOL_CAST(ObjCPropertyDeclaration)
#undef CPLUSPLUS_SYMBOL_CAST

    virtual FullySpecifiedType type() const = 0;
    // Takes over the other symbol's attributes but its unavailable flag.
    virtual void copy(Symbol *other);

    const Name *name() const { return m_name; }
    // The last component of a qualified name.
    const Name *unqualifiedName() const;
    void setName(const Name *name);

    const StringLiteral *fileId() const { return m_fileId; }
    // Null when there is no file id, as after a location set without a unit.
    const char *fileName() const;
    unsigned sourceLocation() const { return m_sourceLocation; }
    // Reads the token at once and stores line, column and file, so the getters need no unit later.
    void setSourceLocation(unsigned sourceLocation, TranslationUnit *unit);
    // 1-based, from the token at the source location; 0 without a unit.
    unsigned line() const { return m_line; }
    unsigned column() const { return m_column; }
    unsigned hashCode() const { return m_hashCode; }
    int index() const { return m_index; }

    Storage storage() const { return m_storage; }
    void setStorage(Storage storage) { m_storage = storage; }
    Visibility visibility() const { return m_visibility; }
    void setVisibility(Visibility visibility) { m_visibility = visibility; }

    bool isGenerated() const { return m_flags & GeneratedFlag; }
    bool isDeprecated() const { return m_flags & DeprecatedFlag; }
    void setDeprecated(bool on) { setFlag(DeprecatedFlag, on); }
    bool isUnavailable() const { return m_flags & UnavailableFlag; }
    void setUnavailable(bool on) { setFlag(UnavailableFlag, on); }

    bool isFriend() const { return m_storage == Friend; }
    bool isStatic() const { return m_storage == Static; }
    bool isExtern() const { return m_storage == Extern; }
    bool isTypedef() const { return m_storage == Typedef; }
    bool isPublic() const { return m_visibility == Public; }
    bool isProtected() const { return m_visibility == Protected; }
    bool isPrivate() const { return m_visibility == Private; }

    // The queries do not exclude each other: an object whose class overrides two of the casts
    // answers true to both.
    bool isScope() const { return asScope() != nullptr; }
    bool isEnum() const { return asEnum() != nullptr; }
    bool isFunction() const { return asFunction() != nullptr; }
    bool isNamespace() const { return asNamespace() != nullptr; }
    bool isTemplate() const { return asTemplate() != nullptr; }
    bool isNamespaceAlias() const { return asNamespaceAlias() != nullptr; }
    bool isClass() const { return asClass() != nullptr; }
    bool isBlock() const { return asBlock() != nullptr; }
    bool isUsingNamespaceDirective() const { return asUsingNamespaceDirective() != nullptr; }
    bool isUsingDeclaration() const { return asUsingDeclaration() != nullptr; }
    bool isDeclaration() const { return asDeclaration() != nullptr; }
    bool isArgument() const { return asArgument() != nullptr; }
    bool isTypenameArgument() const { return asTypenameArgument() != nullptr; }
    bool isBaseClass() const { return asBaseClass() != nullptr; }
    bool isForwardClassDeclaration() const { return asForwardClassDeclaration() != nullptr; }
    bool isQtPropertyDeclaration() const { return asQtPropertyDeclaration() != nullptr; }
    bool isQtEnum() const { return asQtEnum() != nullptr; }
    bool isObjCBaseClass() const { return asObjCBaseClass() != nullptr; }
    bool isObjCBaseProtocol() const { return asObjCBaseProtocol() != nullptr; }
    bool isObjCClass() const { return asObjCClass() != nullptr; }
    bool isObjCForwardClassDeclaration() const { return asObjCForwardClassDeclaration() != nullptr; }
    bool isObjCProtocol() const { return asObjCProtocol() != nullptr; }
    bool isObjCForwardProtocolDeclaration() const
    { return asObjCForwardProtocolDeclaration() != nullptr; }
    bool isObjCMethod() const { return asObjCMethod() != nullptr; }
    bool isObjCPropertyDeclaration() const { return asObjCPropertyDeclaration() != nullptr; }

    Scope *enclosingScope() const { return m_enclosingScope; }
    // A symbol is in one scope only; a second scope is reported and stored.
    void setEnclosingScope(Scope *scope);
    // Clearing first lets a symbol move to another scope without the report from
    // setEnclosingScope().
    void resetEnclosingScope() { m_enclosingScope = nullptr; }

    // The nearest enclosing scope of the kind, starting at the enclosing
    // scope, not at this symbol.
    Namespace *enclosingNamespace() const;
    Template *enclosingTemplate() const;
    Class *enclosingClass() const;
    Enum *enclosingEnum() const;
    Function *enclosingFunction() const;
    Block *enclosingBlock() const;

    // The visitor's pre-visit, this symbol's own visit when that answers
    // true, then the post-visit.
    void visitSymbol(SymbolVisitor *visitor);
    // Does nothing for a null symbol, so callers can pass an optional child without a test.
    static void visitSymbol(Symbol *symbol, SymbolVisitor *visitor);

protected:
    // The concrete kind's part of the walk: it calls the matching visit() and may go on to
    // children. Enter through visitSymbol() instead, or the pre-visit and post-visit are skipped
    // for this symbol.
    virtual void visitSymbol0(SymbolVisitor *visitor) = 0;

private:
    // Lets the table reach m_next and m_index, which have no setter here.
    friend class SymbolTable;

    // Separate bits, so a new flag needs the next free power of two; the unsigned char in m_flags
    // has room for eight.
    enum : unsigned char { GeneratedFlag = 1, DeprecatedFlag = 2, UnavailableFlag = 4 };
    void setFlag(unsigned char flag, bool on)
    {
        // Touches one bit and leaves the others: from 5, clearing GeneratedFlag gives 5 & ~1 = 4,
        // and setting DeprecatedFlag gives 5 | 2 = 7.
        m_flags = on ? (m_flags | flag) : (m_flags & ~flag);
    }

    // Changed together with m_hashCode; a write to one alone would leave a hash that belongs to
    // another name.
    const Name *m_name = nullptr;
    // Null for a symbol not yet in a scope; a null link also ends the walks outward.
    Scope *m_enclosingScope = nullptr;
    Symbol *m_next = nullptr;
    const StringLiteral *m_fileId = nullptr;
    // An index into the unit's tokens, not a character offset: setSourceLocation() hands it to
    // tokenAt().
    unsigned m_sourceLocation = 0;
    unsigned m_hashCode = 0;
    Storage m_storage = NoStorage;
    // Public until set, so isPublic() is also true for a symbol that was never given an access.
    Visibility m_visibility = Public;
    int m_index = 0;
    unsigned m_line = 0;
    unsigned m_column = 0;
    unsigned char m_flags = 0;
};

} // namespace CPlusPlus

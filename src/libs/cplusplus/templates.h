#pragma once

#include "cplusplusfwd.h"
#include "fullyspecifiedtype.h"
#include "name.h"
#include "namevisitor.h"
#include "symbolvisitor.h"
#include "typevisitor.h"

#include <QtGlobal>

#include <map>
#include <optional>
#include <set>
#include <utility>

namespace CPlusPlus {

class ClassOrNamespace;
class Clone;

// One level of template-argument bindings. Names are keys by their
// identifier's spelling, so T, T<int> and X::T are one key.
class Subst
{
public:
    explicit Subst(Control *control, Subst *previous = nullptr)
        : m_control(control), m_previous(previous)
    {}
    Subst(const Subst &) = delete;
    Subst &operator=(const Subst &) = delete;

    Control *control() const { return m_control; }
    Subst *previous() const { return m_previous; }

    // What the name stands for here or in an outer level; the empty type
    // when it is bound nowhere.
    FullySpecifiedType typeFor(const Name *name) const;

    bool contains(const Name *name) const { return m_bindings.count(name) != 0; }
    void bind(const Name *name, const FullySpecifiedType &type) { m_bindings[name] = type; }
    // A template template parameter's name stands for a template: its
    // template-ids keep their arguments on what it is bound to.
    void bindTemplate(const Name *name, const FullySpecifiedType &type);
    bool bindsTemplate(const Name *name) const;
    FullySpecifiedType &operator[](const Name *name) { return m_bindings[name]; }
    int bindingCount() const { return int(m_bindings.size()); }

private:
    Control *m_control;
    Subst *m_previous;
    std::map<const Name *, FullySpecifiedType, Name::Compare> m_bindings;
    std::set<const Name *, Name::Compare> m_templates;
};

class CloneType : protected TypeVisitor
{
public:
    explicit CloneType(Clone *clone);

    FullySpecifiedType operator()(const FullySpecifiedType &type, Subst *subst);

protected:
    void visit(UndefinedType *type) override;
    void visit(VoidType *type) override;
    void visit(IntegerType *type) override;
    void visit(FloatType *type) override;
    void visit(PointerToMemberType *type) override;
    void visit(PointerType *type) override;
    void visit(ReferenceType *type) override;
    void visit(ArrayType *type) override;
    void visit(NamedType *type) override;
    void visit(Function *type) override;
    void visit(Namespace *type) override;
    void visit(Template *type) override;
    void visit(Class *type) override;
    void visit(Enum *type) override;
    void visit(ForwardClassDeclaration *type) override;
    void visit(ObjCClass *type) override;
    void visit(ObjCProtocol *type) override;
    void visit(ObjCMethod *type) override;
    void visit(ObjCForwardClassDeclaration *type) override;
    void visit(ObjCForwardProtocolDeclaration *type) override;

private:
    void copySymbolType(Symbol *symbol);

    using Key = std::pair<FullySpecifiedType, Subst *>;
    std::map<Key, FullySpecifiedType> m_cache;
    Clone *m_clone;
    Control *m_control;
    Subst *m_subst = nullptr;
    FullySpecifiedType m_type;
};

class CloneName : protected NameVisitor
{
public:
    explicit CloneName(Clone *clone);

    const Name *operator()(const Name *name, Subst *subst);

protected:
    void visit(const Identifier *name) override;
    void visit(const AnonymousNameId *name) override;
    void visit(const TemplateNameId *name) override;
    void visit(const DestructorNameId *name) override;
    void visit(const OperatorNameId *name) override;
    void visit(const ConversionNameId *name) override;
    void visit(const QualifiedNameId *name) override;
    void visit(const SelectorNameId *name) override;
    void visit(const DecltypeNameId *name) override;

private:
    using Key = std::pair<const Name *, Subst *>;
    std::map<Key, const Name *> m_cache;
    Clone *m_clone;
    Control *m_control;
    Subst *m_subst = nullptr;
    const Name *m_name = nullptr;
};

class CloneSymbol : protected SymbolVisitor
{
public:
    explicit CloneSymbol(Clone *clone);

    Symbol *operator()(Symbol *symbol, Subst *subst);

protected:
    bool visit(UsingNamespaceDirective *symbol) override;
    bool visit(UsingDeclaration *symbol) override;
    bool visit(NamespaceAlias *symbol) override;
    bool visit(Declaration *symbol) override;
    bool visit(Argument *symbol) override;
    bool visit(TypenameArgument *symbol) override;
    bool visit(BaseClass *symbol) override;
    bool visit(Enum *symbol) override;
    bool visit(Function *symbol) override;
    bool visit(Namespace *symbol) override;
    bool visit(Template *symbol) override;
    bool visit(Class *symbol) override;
    bool visit(Block *symbol) override;
    bool visit(ForwardClassDeclaration *symbol) override;
    bool visit(QtPropertyDeclaration *symbol) override;
    bool visit(QtEnum *symbol) override;
    bool visit(ObjCBaseClass *symbol) override;
    bool visit(ObjCBaseProtocol *symbol) override;
    bool visit(ObjCClass *symbol) override;
    bool visit(ObjCForwardClassDeclaration *symbol) override;
    bool visit(ObjCProtocol *symbol) override;
    bool visit(ObjCForwardProtocolDeclaration *symbol) override;
    bool visit(ObjCMethod *symbol) override;
    bool visit(ObjCPropertyDeclaration *symbol) override;

private:
    template <typename Kind>
    bool make(Kind *symbol);

    using Key = std::pair<Symbol *, Subst *>;
    std::map<Key, Symbol *> m_cache;
    std::set<Key> m_inProgress;
    Clone *m_clone;
    Subst *m_subst = nullptr;
    Symbol *m_symbol = nullptr;
};

// Deep copies of symbols, names and types into another Control, with the
// template parameters of a Subst replaced. One per instantiation job: the
// caches key on the Subst addresses, which must outlive it.
class Clone
{
public:
    explicit Clone(Control *control);
    Clone(const Clone &) = delete;
    Clone &operator=(const Clone &) = delete;

    Control *control() const { return m_control; }

    const StringLiteral *copyStringLiteral(const StringLiteral *literal);
    FullySpecifiedType copyType(const FullySpecifiedType &type, Subst *subst);
    const Name *copyName(const Name *name, Subst *subst);
    Symbol *copySymbol(Symbol *symbol, Subst *subst);

private:
    Control *m_control;
    CloneType m_type;
    CloneName m_name;
    CloneSymbol m_symbol;
};

// Binds the type parameter's name, copied without substitution.
void bindTypeParameter(Subst *subst, Clone *cloner, const TypenameArgument *parameter,
                       const FullySpecifiedType &type);
// Binds the template's type parameters to the template-id's arguments, the
// parameters it leaves out to their default types.
void bindTemplateArguments(Subst *subst, Clone *cloner, Template *templ,
                           const TemplateNameId *templateId);

// The type an alias template-id stands for (typename C<B>::type for
// conditional_t<B, X, Y>), in the cloner's control.
FullySpecifiedType aliasTemplateType(Clone *cloner, Template *alias,
                                     const TemplateNameId *templateId);

// The value of a constant template argument where the model can tell it:
// an integer or character literal, true and false, an enumerator, a
// constant whose initializer the binder kept, a non-type parameter of an
// instance enclosing from (or bound in subst), and integral arithmetic,
// comparisons, !, &&, || and ?: on those. The binder writes such an
// argument as a named type: the name, or for other expressions a name
// spelled as the expression. Empty where the value cannot be told (sizeof,
// a call, a name out of sight).
std::optional<qint64> constantValue(const FullySpecifiedType &argument, ClassOrNamespace *from,
                                    const Subst *subst = nullptr);
std::optional<qint64> constantValue(const StringLiteral *text, ClassOrNamespace *from,
                                    const Subst *subst = nullptr);
// A value as a template argument, in the same form.
FullySpecifiedType constantArgument(Control *control, qint64 value);
// Whether an argument is no type or an expression kept as its spelling,
// rather than a name.
bool isUnnamedArgument(const FullySpecifiedType &argument);

} // namespace CPlusPlus

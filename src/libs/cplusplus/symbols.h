/*
 * Models what C++, Qt and Objective-C source declares as a tree of symbols: plain kinds derive
 * from Symbol, kinds with members derive from Scope, and those that are also types derive from
 * Type as well. An object is either built and then filled in through its setters, or built by the
 * constructor taking a Clone, a Subst and an original, which CloneSymbol in templates.cpp uses to
 * copy it with template arguments put in. Code holding a Symbol or Type pointer finds the concrete
 * kind through the as... methods, or sends in a SymbolVisitor or TypeVisitor, which is answered in
 * visitSymbol0 or accept0.
 */
#pragma once

#include "fullyspecifiedtype.h"
#include "scope.h"
#include "symbol.h"
#include "symbolvisitor.h"
#include "types.h"

#include <vector>

namespace CPlusPlus {

// A declaration with a type and an optional initializer. The initializer is kept as source text,
// not as a tree; constantValue in templates.cpp parses that text again whenever a value is wanted
// from it.
class Declaration : public Symbol
{
public:
    using Symbol::Symbol;
    // Builds a copy of original. CloneSymbol::make passes the substitution in force, and that is
    // null for a copy in which no parameter is to be replaced.
    Declaration(Clone *clone, Subst *subst, Declaration *original);

    void setType(const FullySpecifiedType &type) { m_type = type; }
    FullySpecifiedType type() const override { return m_type; }
    // Null when no initializer was set. The lookup in nameValue then passes this declaration over
    // and goes on to the next one found.
    const StringLiteral *initializer() const { return m_initializer; }
    void setInitializer(const StringLiteral *initializer) { m_initializer = initializer; }

    Declaration *asDeclaration() override { return this; }
    const Declaration *asDeclaration() const override { return this; }
    // A caller that holds a Symbol asks asDeclaration() first and then this, as enumeratorValue
    // does. Null means an ordinary declaration; EnumeratorDeclaration overrides both forms.
    virtual EnumeratorDeclaration *asEnumeratorDeclarator() { return nullptr; }
    virtual const EnumeratorDeclaration *asEnumeratorDeclarator() const { return nullptr; }

protected:
    // Protected, so a walk cannot call it directly: SymbolVisitor::accept goes through
    // Symbol::visitSymbol to get here.
    void visitSymbol0(SymbolVisitor *visitor) override;

private:
    FullySpecifiedType m_type;
    const StringLiteral *m_initializer = nullptr;
};

// An enumerator with its written value kept as text. It has no visitSymbol0 of its own, so a
// visitor receives it as a Declaration and has to ask asEnumeratorDeclarator() to tell the two
// apart.
class EnumeratorDeclaration : public Declaration
{
public:
    using Declaration::Declaration;

    // Null for an enumerator written without a value. Its value then depends on its place in the
    // Enum, which enumeratorValue works out by counting from an earlier enumerator that has a
    // text.
    const StringLiteral *constantValue() const { return m_constantValue; }
    void setConstantValue(const StringLiteral *value) { m_constantValue = value; }

    EnumeratorDeclaration *asEnumeratorDeclarator() override { return this; }
    const EnumeratorDeclaration *asEnumeratorDeclarator() const override { return this; }

private:
    const StringLiteral *m_constantValue = nullptr;
};

// Serves as a value parameter of a template as well as a function's parameter:
// bindTemplateArguments tells value parameters from type parameters by whether asArgument()
// answers.
class Argument : public Symbol
{
public:
    using Symbol::Symbol;
    Argument(Clone *clone, Subst *subst, Argument *original);

    // The default as text. For a value parameter of a template it is evaluated when the
    // template-id has no argument at that position, so it may name parameters that stand before
    // it.
    const StringLiteral *initializer() const { return m_initializer; }
    void setInitializer(const StringLiteral *initializer) { m_initializer = initializer; }
    // Says that a default was stored, not that its value can be worked out; constantValue may
    // still give nothing for it.
    bool hasInitializer() const { return m_initializer != nullptr; }
    void setType(const FullySpecifiedType &type) { m_type = type; }
    FullySpecifiedType type() const override { return m_type; }

    Argument *asArgument() override { return this; }
    const Argument *asArgument() const override { return this; }

protected:
    void visitSymbol0(SymbolVisitor *visitor) override;

private:
    const StringLiteral *m_initializer = nullptr;
    FullySpecifiedType m_type;
};

// A type parameter of a template. Its type() is the default: bindTemplateArguments copies it, with
// the parameters bound so far put in, when the template-id has no argument at that position.
class TypenameArgument : public Symbol
{
public:
    using Symbol::Symbol;
    TypenameArgument(Clone *clone, Subst *subst, TypenameArgument *original);

    void setType(const FullySpecifiedType &type) { m_type = type; }
    FullySpecifiedType type() const override { return m_type; }

    // A template template parameter: its name takes template arguments.
    bool isTemplateParameter() const { return m_templateParameter; }
    // Decides how bindTypeParameter binds the name. With true it goes through Subst::bindTemplate,
    // and a use such as Map<K, V> can then hand its arguments on to the template bound to Map.
    void setTemplateParameter(bool templateParameter) { m_templateParameter = templateParameter; }

    TypenameArgument *asTypenameArgument() override { return this; }
    const TypenameArgument *asTypenameArgument() const override { return this; }

protected:
    void visitSymbol0(SymbolVisitor *visitor) override;

private:
    FullySpecifiedType m_type;
    bool m_templateParameter = false;
};

// One entry in the list of bases of a Class. It stores a type and two flags that are independent
// of each other, but no pointer to the Class the base turns out to be.
class BaseClass : public Symbol
{
public:
    using Symbol::Symbol;
    BaseClass(Clone *clone, Subst *subst, BaseClass *original);

    bool isVariadic() const { return m_variadic; }
    void setVariadic(bool on) { m_variadic = on; }
    bool isVirtual() const { return m_virtual; }
    void setVirtual(bool on) { m_virtual = on; }
    void setType(const FullySpecifiedType &type) { m_type = type; }
    FullySpecifiedType type() const override { return m_type; }

    BaseClass *asBaseClass() override { return this; }
    const BaseClass *asBaseClass() const override { return this; }

protected:
    void visitSymbol0(SymbolVisitor *visitor) override;

private:
    bool m_variadic = false;
    bool m_virtual = false;
    FullySpecifiedType m_type;
};

// A block of statements; no type.
class Block : public Scope
{
public:
    using Scope::Scope;
    Block(Clone *clone, Subst *subst, Block *original);

    FullySpecifiedType type() const override;

    Block *asBlock() override { return this; }
    const Block *asBlock() const override { return this; }

protected:
    void visitSymbol0(SymbolVisitor *visitor) override;
};

// A scope in the symbol tree and a type that other declarations can refer to, in one object. The
// Symbol and Type parts lie at different addresses, so convert with the as... methods or an
// ordinary upcast, never by reinterpreting the pointer.
class Class : public Scope, public Type
{
public:
    enum Key { ClassKey, StructKey, UnionKey };

    using Scope::Scope;
    Class(Clone *clone, Subst *subst, Class *original);

    Key classKey() const { return m_key; }
    void setClassKey(Key key) { m_key = key; }
    // Exactly one of the three questions is answered with true, so this is false for a struct. To
    // ask whether a symbol is a class, struct or union at all, use asClass().
    bool isClass() const { return m_key == ClassKey; }
    bool isStruct() const { return m_key == StructKey; }
    bool isUnion() const { return m_key == UnionKey; }

    int baseClassCount() const { return int(m_baseClasses.size()); }
    // The index is not checked: it must lie between 0 and baseClassCount() - 1. A negative one
    // would become a huge size_t in the cast.
    BaseClass *baseClassAt(int index) const { return m_baseClasses[size_t(index)]; }
    // Appends, so indexes follow the order of the calls. Duplicates are kept, the entry is not
    // made a member of the scope by this call, and the class declares no destructor that would
    // free it.
    void addBaseClass(BaseClass *baseClass) { m_baseClasses.push_back(baseClass); }

    FullySpecifiedType type() const override;

    Class *asClass() override { return this; }
    const Class *asClass() const override { return this; }
    // The same question as asClass(), but asked through the Type base, for a caller that has only
    // a Type pointer.
    Class *asClassType() override { return this; }
    const Class *asClassType() const override { return this; }

    // Lets a TypeVisitor reach its overload for Class. CloneType uses that overload to switch from
    // copying a type to copying the whole symbol.
    void accept0(TypeVisitor *visitor) override;
    bool match0(const Type *otherType, Matcher *matcher) const override;

protected:
    void visitSymbol0(SymbolVisitor *visitor) override;

private:
    // A struct or union therefore needs a call to setClassKey(); left alone, it would count as a
    // class.
    Key m_key = ClassKey;
    std::vector<BaseClass *> m_baseClasses;
};

// Holds its enumerators as scope members, and their order carries meaning: enumeratorValue counts
// member positions, so they have to be entered as written, and any other member between them would
// shift the values that follow.
class Enum : public Scope, public Type
{
public:
    using Scope::Scope;
    Enum(Clone *clone, Subst *subst, Enum *original);

    bool isScoped() const { return m_scoped; }
    void setScoped(bool on) { m_scoped = on; }

    FullySpecifiedType type() const override;

    Enum *asEnum() override { return this; }
    const Enum *asEnum() const override { return this; }
    Enum *asEnumType() override { return this; }
    const Enum *asEnumType() const override { return this; }

    void accept0(TypeVisitor *visitor) override;
    bool match0(const Type *otherType, Matcher *matcher) const override;

protected:
    void visitSymbol0(SymbolVisitor *visitor) override;

private:
    // Unscoped until setScoped(true) is called.
    bool m_scoped = false;
};

// A class that is named but has no members, hence a Symbol and not a Scope. It does not override
// asClass(), so code that handles classes has to ask for this kind separately.
class ForwardClassDeclaration : public Symbol, public Type
{
public:
    using Symbol::Symbol;
    ForwardClassDeclaration(Clone *clone, Subst *subst, ForwardClassDeclaration *original);

    FullySpecifiedType type() const override;

    ForwardClassDeclaration *asForwardClassDeclaration() override { return this; }
    const ForwardClassDeclaration *asForwardClassDeclaration() const override { return this; }
    ForwardClassDeclaration *asForwardClassDeclarationType() override { return this; }
    const ForwardClassDeclaration *asForwardClassDeclarationType() const override { return this; }

    void accept0(TypeVisitor *visitor) override;
    bool match0(const Type *otherType, Matcher *matcher) const override;

protected:
    void visitSymbol0(SymbolVisitor *visitor) override;
};

// Packs its properties into the one word m_flags: bits 0 to 7 are yes-or-no flags, bits 8 to 10
// hold the method key and bits 11 and 12 the ref-qualifier. The setter of one property leaves the
// bits of the others alone.
class Function : public Scope, public Type
{
public:
    // Stored in three bits of m_flags, so the values have to stay within 0 to 7.
    enum MethodKey { NormalMethod, SlotMethod, SignalMethod, InvokableMethod };
    // Stored in two bits of m_flags, which leaves room for the values 0 to 3.
    enum RefQualifier { NoRefQualifier, LvalueRefQualifier, RvalueRefQualifier };

    using Scope::Scope;
    Function(Clone *clone, Subst *subst, Function *original);

    FullySpecifiedType returnType() const { return m_returnType; }
    void setReturnType(const FullySpecifiedType &type) { m_returnType = type; }
    // A declaration that says only signed or unsigned has a return type too.
    bool hasReturnType() const;

    quint32 flags() const { return m_flags; }
    // Replaces the whole word, the method key and ref-qualifier included. To change one property,
    // use its own setter or start from flags().
    void setFlags(quint32 flags) { m_flags = flags; }

    bool isVirtual() const { return bit(VirtualBit); }
    void setVirtual(bool on) { setBit(VirtualBit, on); }
    bool isOverride() const { return bit(OverrideBit); }
    void setOverride(bool on) { setBit(OverrideBit, on); }
    bool isFinal() const { return bit(FinalBit); }
    void setFinal(bool on) { setBit(FinalBit, on); }
    bool isVariadic() const { return bit(VariadicBit); }
    void setVariadic(bool on) { setBit(VariadicBit, on); }
    bool isPureVirtual() const { return bit(PureVirtualBit); }
    void setPureVirtual(bool on) { setBit(PureVirtualBit, on); }
    bool isConst() const { return bit(ConstBit); }
    void setConst(bool on) { setBit(ConstBit, on); }
    bool isVolatile() const { return bit(VolatileBit); }
    void setVolatile(bool on) { setBit(VolatileBit, on); }
    bool isAmbiguous() const { return bit(AmbiguousBit); }
    void setAmbiguous(bool on) { setBit(AmbiguousBit, on); }

    // Moves bits 8 to 10 down and masks off the rest: a const signal has flags 0x220, and (0x220
    // >> 8) & 7 is 2, which is SignalMethod.
    int methodKey() const { return int((m_flags >> 8) & 7u); }
    // The old key is cleared before the new one is written. Making a slot of flags 0x220 keeps
    // 0x20 and adds 0x100, giving 0x120; without the clearing the result would be 0x320, which
    // reads as InvokableMethod. The mask cuts a key of 9 down to 1.
    void setMethodKey(int key) { m_flags = (m_flags & ~(7u << 8)) | ((quint32(key) & 7u) << 8); }
    bool isSlot() const { return methodKey() == SlotMethod; }
    // The "&" or "&&" after a member function's parameters.
    RefQualifier refQualifier() const { return RefQualifier((m_flags >> 11) & 3u); }
    // Clears both bits of the old qualifier first, then writes the new one: RvalueRefQualifier is
    // 2, stored as 2 << 11 = 0x1000. The mask keeps a larger value from spilling into bit 13 and
    // above.
    void setRefQualifier(RefQualifier qualifier)
    { m_flags = (m_flags & ~(3u << 11)) | ((quint32(qualifier) & 3u) << 11); }
    bool isSignal() const { return methodKey() == SignalMethod; }

    // A parameter list "(void)" has no arguments.
    int argumentCount() const;
    // Counts arguments only; null past the last.
    Symbol *argumentAt(int index) const;
    bool hasArguments() const;
    int minimumArgumentCount() const;
    bool maybeValidPrototype(int actualArgumentCount) const;
    // Names, argument types and const and volatile bits; not return types.
    bool isSignatureEqualTo(const Function *other, Matcher *matcher = nullptr) const;

    FullySpecifiedType type() const override;

    Function *asFunction() override { return this; }
    const Function *asFunction() const override { return this; }
    Function *asFunctionType() override { return this; }
    const Function *asFunctionType() const override { return this; }

    void accept0(TypeVisitor *visitor) override;
    bool match0(const Type *otherType, Matcher *matcher) const override;

protected:
    void visitSymbol0(SymbolVisitor *visitor) override;

private:
    // Bits 8 to 12 belong to the method key and the ref-qualifier, so a further flag cannot simply
    // continue with 1u << 8; the first bit with no use here is 1u << 13.
    enum : quint32 {
        VirtualBit = 1u << 0,
        OverrideBit = 1u << 1,
        FinalBit = 1u << 2,
        VariadicBit = 1u << 3,
        PureVirtualBit = 1u << 4,
        ConstBit = 1u << 5,
        VolatileBit = 1u << 6,
        AmbiguousBit = 1u << 7
    };
    bool bit(quint32 b) const { return (m_flags & b) != 0; }
    // Changes only the bits in b: on flags 0x21, virtual and const, setBit(ConstBit, false) leaves
    // 0x01.
    void setBit(quint32 b, bool on) { m_flags = on ? (m_flags | b) : (m_flags & ~b); }

    // The function is itself a Type, so the type it returns has to be kept apart from type().
    FullySpecifiedType m_returnType;
    quint32 m_flags = 0;
};

// A Type as well as a scope, so a TypeVisitor can meet one: CloneType::visit(Namespace *) then
// copies the whole symbol, not just a reference to it.
class Namespace : public Scope, public Type
{
public:
    using Scope::Scope;
    Namespace(Clone *clone, Subst *subst, Namespace *original);

    bool isInlineNamespace() const { return m_inline; }
    void setInlineNamespace(bool on) { m_inline = on; }

    FullySpecifiedType type() const override;

    Namespace *asNamespace() override { return this; }
    const Namespace *asNamespace() const override { return this; }
    Namespace *asNamespaceType() override { return this; }
    const Namespace *asNamespaceType() const override { return this; }

    void accept0(TypeVisitor *visitor) override;
    bool match0(const Type *otherType, Matcher *matcher) const override;

protected:
    void visitSymbol0(SymbolVisitor *visitor) override;

private:
    bool m_inline = false;
};

// Keeps its target as a name and not as a pointer to a Namespace, so whoever follows the alias has
// to look the name up.
class NamespaceAlias : public Symbol
{
public:
    using Symbol::Symbol;
    NamespaceAlias(Clone *clone, Subst *subst, NamespaceAlias *original);

    const Name *namespaceName() const { return m_namespaceName; }
    void setNamespaceName(const Name *name) { m_namespaceName = name; }

    FullySpecifiedType type() const override;

    NamespaceAlias *asNamespaceAlias() override { return this; }
    const NamespaceAlias *asNamespaceAlias() const override { return this; }

protected:
    void visitSymbol0(SymbolVisitor *visitor) override;

private:
    const Name *m_namespaceName = nullptr;
};

// Parameters and the templated declaration share one member list, with the parameters in front. An
// index for templateParameterAt() must therefore stay below templateParameterCount(), since the
// declaration itself comes after the parameters.
class Template : public Scope, public Type
{
public:
    using Scope::Scope;
    Template(Clone *clone, Subst *subst, Template *original);

    // The templated declaration: the last member when it is a class,
    // forward declaration, template, function or declaration.
    Symbol *declaration() const;
    int templateParameterCount() const;
    // The result may be an Argument for a value or a TypenameArgument for a type, so callers test
    // for both, as bindTemplateArguments does.
    Symbol *templateParameterAt(int index) const { return memberAt(index); }

    FullySpecifiedType type() const override;

    Template *asTemplate() override { return this; }
    const Template *asTemplate() const override { return this; }
    Template *asTemplateType() override { return this; }
    const Template *asTemplateType() const override { return this; }

    void accept0(TypeVisitor *visitor) override;
    bool match0(const Type *otherType, Matcher *matcher) const override;

protected:
    void visitSymbol0(SymbolVisitor *visitor) override;
};

// Declares a symbol kind of no type and no added fields.
#define CPLUSPLUS_PLAIN_SYMBOL(Kind) \
    class Kind : public Symbol \
    { \
    public: \
        using Symbol::Symbol; \
        Kind(Clone *clone, Subst *subst, Kind *original); \
        FullySpecifiedType type() const override; \
        Kind *as##Kind() override { return this; } \
        const Kind *as##Kind() const override { return this; } \
    protected: \
        void visitSymbol0(SymbolVisitor *visitor) override; \
    };
// The kind's name is pasted into asUsingNamespaceDirective() and the like, and these are marked
// override, so Symbol has to declare the matching pair for a kind before it can be listed here.
// The clone constructor, type() and visitSymbol0() are only declared by the macro and need a
// definition for each kind.
CPLUSPLUS_PLAIN_SYMBOL(UsingNamespaceDirective)
CPLUSPLUS_PLAIN_SYMBOL(UsingDeclaration)
CPLUSPLUS_PLAIN_SYMBOL(QtEnum)
CPLUSPLUS_PLAIN_SYMBOL(ObjCBaseClass)
CPLUSPLUS_PLAIN_SYMBOL(ObjCBaseProtocol)
#undef CPLUSPLUS_PLAIN_SYMBOL

class QtPropertyDeclaration : public Symbol
{
public:
    // One bit each, to be or-ed together into an int: ReadFunction with NotifyFunction is 1 + 16 =
    // 17. Designable, scriptable, stored and user have two bits each, which keeps the flag form
    // and the function form apart.
    enum Flag {
        NoFlags = 0,
        ReadFunction = 1 << 0,
        WriteFunction = 1 << 1,
        MemberVariable = 1 << 2,
        ResetFunction = 1 << 3,
        NotifyFunction = 1 << 4,
        DesignableFlag = 1 << 5,
        DesignableFunction = 1 << 6,
        ScriptableFlag = 1 << 7,
        ScriptableFunction = 1 << 8,
        StoredFlag = 1 << 9,
        StoredFunction = 1 << 10,
        UserFlag = 1 << 11,
        UserFunction = 1 << 12,
        ConstantFlag = 1 << 13,
        FinalFlag = 1 << 14
    };

    using Symbol::Symbol;
    QtPropertyDeclaration(Clone *clone, Subst *subst, QtPropertyDeclaration *original);

    void setType(const FullySpecifiedType &type) { m_type = type; }
    FullySpecifiedType type() const override { return m_type; }
    int flags() const { return m_flags; }
    // Replaces the whole set. To add one flag, or it with flags() and pass the result.
    void setFlags(int flags) { m_flags = flags; }

    QtPropertyDeclaration *asQtPropertyDeclaration() override { return this; }
    const QtPropertyDeclaration *asQtPropertyDeclaration() const override { return this; }

protected:
    void visitSymbol0(SymbolVisitor *visitor) override;

private:
    FullySpecifiedType m_type;
    int m_flags = NoFlags;
};

// Being an interface and being a category are told by separate fields, so one answer does not
// settle the other.
class ObjCClass : public Scope, public Type
{
public:
    using Scope::Scope;
    ObjCClass(Clone *clone, Subst *subst, ObjCClass *original);

    bool isInterface() const { return m_interface; }
    void setInterface(bool on) { m_interface = on; }
    // Derived from the name alone: setting a category name makes this a category and setting null
    // undoes it, with no second flag to keep in step.
    bool isCategory() const { return m_categoryName != nullptr; }
    const Name *categoryName() const { return m_categoryName; }
    void setCategoryName(const Name *name) { m_categoryName = name; }
    // Null until a base class is set, so test it before use.
    ObjCBaseClass *baseClass() const { return m_baseClass; }
    void setBaseClass(ObjCBaseClass *baseClass) { m_baseClass = baseClass; }
    int protocolCount() const { return int(m_protocols.size()); }
    // Unchecked like Class::baseClassAt(): valid from 0 to protocolCount() - 1, in the order of
    // the addProtocol() calls.
    ObjCBaseProtocol *protocolAt(int index) const { return m_protocols[size_t(index)]; }
    void addProtocol(ObjCBaseProtocol *protocol) { m_protocols.push_back(protocol); }

    FullySpecifiedType type() const override;

    ObjCClass *asObjCClass() override { return this; }
    const ObjCClass *asObjCClass() const override { return this; }
    ObjCClass *asObjCClassType() override { return this; }
    const ObjCClass *asObjCClassType() const override { return this; }

    void accept0(TypeVisitor *visitor) override;
    bool match0(const Type *otherType, Matcher *matcher) const override;

protected:
    void visitSymbol0(SymbolVisitor *visitor) override;

private:
    const Name *m_categoryName = nullptr;
    ObjCBaseClass *m_baseClass = nullptr;
    std::vector<ObjCBaseProtocol *> m_protocols;
    bool m_interface = false;
};

// Only names a class: it is no Scope and has no category, base class or protocols. Those are found
// on an ObjCClass.
class ObjCForwardClassDeclaration : public Symbol, public Type
{
public:
    using Symbol::Symbol;
    ObjCForwardClassDeclaration(Clone *clone, Subst *subst, ObjCForwardClassDeclaration *original);

    FullySpecifiedType type() const override;

    ObjCForwardClassDeclaration *asObjCForwardClassDeclaration() override { return this; }
    const ObjCForwardClassDeclaration *asObjCForwardClassDeclaration() const override
    { return this; }
    ObjCForwardClassDeclaration *asObjCForwardClassDeclarationType() override { return this; }
    const ObjCForwardClassDeclaration *asObjCForwardClassDeclarationType() const override
    { return this; }

    void accept0(TypeVisitor *visitor) override;
    bool match0(const Type *otherType, Matcher *matcher) const override;

protected:
    void visitSymbol0(SymbolVisitor *visitor) override;
};

// Its protocol list works by the same rules as that of ObjCClass: order of insertion, unchecked
// index, and no freeing of the entries by this class.
class ObjCProtocol : public Scope, public Type
{
public:
    using Scope::Scope;
    ObjCProtocol(Clone *clone, Subst *subst, ObjCProtocol *original);

    int protocolCount() const { return int(m_protocols.size()); }
    ObjCBaseProtocol *protocolAt(int index) const { return m_protocols[size_t(index)]; }
    void addProtocol(ObjCBaseProtocol *protocol) { m_protocols.push_back(protocol); }

    FullySpecifiedType type() const override;

    ObjCProtocol *asObjCProtocol() override { return this; }
    const ObjCProtocol *asObjCProtocol() const override { return this; }
    ObjCProtocol *asObjCProtocolType() override { return this; }
    const ObjCProtocol *asObjCProtocolType() const override { return this; }

    void accept0(TypeVisitor *visitor) override;
    bool match0(const Type *otherType, Matcher *matcher) const override;

protected:
    void visitSymbol0(SymbolVisitor *visitor) override;

private:
    std::vector<ObjCBaseProtocol *> m_protocols;
};

// A kind apart from ObjCProtocol, with no members and no protocol list; asObjCProtocol() is not
// overridden, so callers have to ask for both kinds.
class ObjCForwardProtocolDeclaration : public Symbol, public Type
{
public:
    using Symbol::Symbol;
    ObjCForwardProtocolDeclaration(Clone *clone, Subst *subst, ObjCForwardProtocolDeclaration *original);

    FullySpecifiedType type() const override;

    ObjCForwardProtocolDeclaration *asObjCForwardProtocolDeclaration() override { return this; }
    const ObjCForwardProtocolDeclaration *asObjCForwardProtocolDeclaration() const override
    { return this; }
    ObjCForwardProtocolDeclaration *asObjCForwardProtocolDeclarationType() override
    { return this; }
    const ObjCForwardProtocolDeclaration *asObjCForwardProtocolDeclarationType() const override
    { return this; }

    void accept0(TypeVisitor *visitor) override;
    bool match0(const Type *otherType, Matcher *matcher) const override;

protected:
    void visitSymbol0(SymbolVisitor *visitor) override;
};

class ObjCMethod : public Scope, public Type
{
public:
    using Scope::Scope;
    ObjCMethod(Clone *clone, Subst *subst, ObjCMethod *original);

    FullySpecifiedType returnType() const { return m_returnType; }
    void setReturnType(const FullySpecifiedType &type) { m_returnType = type; }
    quint32 flags() const { return m_flags; }
    // Overwrites bit 0 as well, so a call to setVariadic() has to come after this one to last.
    void setFlags(quint32 flags) { m_flags = flags; }
    // Variadic is bit 0 here but bit 3 in Function, so a flags word must not be carried from one
    // kind to the other.
    bool isVariadic() const { return m_flags & 1u; }
    void setVariadic(bool on) { m_flags = on ? (m_flags | 1u) : (m_flags & ~1u); }

    // The members less a trailing body block.
    int argumentCount() const;
    // Does not stop at argumentCount(): for a method with two arguments and a body, index 2 gives
    // the body block. Callers have to keep the index below the count.
    Symbol *argumentAt(int index) const { return memberAt(index); }

    FullySpecifiedType type() const override;

    ObjCMethod *asObjCMethod() override { return this; }
    const ObjCMethod *asObjCMethod() const override { return this; }
    ObjCMethod *asObjCMethodType() override { return this; }
    const ObjCMethod *asObjCMethodType() const override { return this; }

    void accept0(TypeVisitor *visitor) override;
    bool match0(const Type *otherType, Matcher *matcher) const override;

protected:
    void visitSymbol0(SymbolVisitor *visitor) override;

private:
    FullySpecifiedType m_returnType;
    quint32 m_flags = 0;
};

// The getter and setter names stay null until they are set, so a reader has to be ready for a
// property without them.
class ObjCPropertyDeclaration : public Symbol
{
public:
    using Symbol::Symbol;
    ObjCPropertyDeclaration(Clone *clone, Subst *subst, ObjCPropertyDeclaration *original);

    const Name *getterName() const { return m_getterName; }
    void setGetterName(const Name *name) { m_getterName = name; }
    const Name *setterName() const { return m_setterName; }
    void setSetterName(const Name *name) { m_setterName = name; }
    void setType(const FullySpecifiedType &type) { m_type = type; }
    FullySpecifiedType type() const override { return m_type; }
    // A plain word of bits: this class neither names nor interprets them, so the code that sets
    // them and the code that reads them must agree on their meaning.
    quint32 attributes() const { return m_attributes; }
    void setAttributes(quint32 attributes) { m_attributes = attributes; }

    ObjCPropertyDeclaration *asObjCPropertyDeclaration() override { return this; }
    const ObjCPropertyDeclaration *asObjCPropertyDeclaration() const override { return this; }

protected:
    void visitSymbol0(SymbolVisitor *visitor) override;

private:
    const Name *m_getterName = nullptr;
    const Name *m_setterName = nullptr;
    FullySpecifiedType m_type;
    quint32 m_attributes = 0;
};

} // namespace CPlusPlus

#pragma once

#include "fullyspecifiedtype.h"
#include "lookupcontext.h"
#include "namevisitor.h"
#include "typevisitor.h"

#include <QList>
#include <QPair>
#include <QVector>

namespace CPlusPlus {

class ClassOrNamespace;
class Control;
class Name;
class Rewrite;
class Scope;

// Replaces a name met while rewriting; an undefined type means "not mine".
class Substitution
{
public:
    Substitution() = default;
    Substitution(const Substitution &) = delete;
    Substitution &operator=(const Substitution &) = delete;
    virtual ~Substitution();

    virtual FullySpecifiedType apply(const Name *name, Rewrite *rewrite) const = 0;
};

// Template parameters bound to arguments; a later binding of a name wins.
class SubstitutionMap : public Substitution
{
public:
    SubstitutionMap();
    ~SubstitutionMap() override;

    void bind(const Name *name, const FullySpecifiedType &type);
    FullySpecifiedType apply(const Name *name, Rewrite *rewrite) const override;

private:
    QList<QPair<const Name *, FullySpecifiedType>> m_map;
};

// Shortens each name found from the current scope to the fewest qualifiers
// that still find its symbol from the target binding.
class UseMinimalNames : public Substitution
{
public:
    explicit UseMinimalNames(ClassOrNamespace *target);
    ~UseMinimalNames() override;

    FullySpecifiedType apply(const Name *name, Rewrite *rewrite) const override;

private:
    ClassOrNamespace *m_target;
};

// What a rewrite may consult: substitutions (not owned, the last entered is
// asked first), the place it writes for and the lookup context of that place.
class SubstitutionContext
{
public:
    SubstitutionContext();
    SubstitutionContext(const SubstitutionContext &) = delete;
    SubstitutionContext &operator=(const SubstitutionContext &) = delete;
    ~SubstitutionContext();

    void enter(Substitution *substitution);
    Scope *scope() const { return m_scope; }
    // Answers the previous scope.
    Scope *switchScope(Scope *scope);
    const LookupContext &context() const { return m_context; }
    void setContext(const LookupContext &context);
    // The binding the scope's names were found through: an instance of a
    // class template gives its members' types its arguments.
    ClassOrNamespace *instance() const { return m_instance; }
    void setInstance(ClassOrNamespace *instance) { m_instance = instance; }

    FullySpecifiedType apply(const Name *name, Rewrite *rewrite) const;

private:
    QList<Substitution *> m_substitutions;
    Scope *m_scope = nullptr;
    ClassOrNamespace *m_instance = nullptr;
    LookupContext m_context;
};

// One rewrite in progress into a target Control.
class Rewrite
{
public:
    Rewrite(Control *control, SubstitutionContext *env);
    Rewrite(const Rewrite &) = delete;
    Rewrite &operator=(const Rewrite &) = delete;

    Control *control() const { return m_control; }
    SubstitutionContext *env() const { return m_env; }

    FullySpecifiedType rewriteType(const FullySpecifiedType &type);
    const Name *rewriteName(const Name *name);

    class RewriteType : public TypeVisitor
    {
    public:
        explicit RewriteType(Rewrite *rewrite) : m_rewrite(rewrite) {}

        FullySpecifiedType operator()(const FullySpecifiedType &type);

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
        void visit(Class *type) override;
        void visit(Enum *type) override;
        void visit(ForwardClassDeclaration *type) override;
        void visit(ObjCClass *type) override;
        void visit(ObjCProtocol *type) override;
        void visit(ObjCMethod *type) override;
        void visit(ObjCForwardClassDeclaration *type) override;
        void visit(ObjCForwardProtocolDeclaration *type) override;

    private:
        void keep(Type *type, const char *handler);

        Rewrite *m_rewrite;
        QVector<FullySpecifiedType> m_temps;
    };

    class RewriteName : public NameVisitor
    {
    public:
        explicit RewriteName(Rewrite *rewrite) : m_rewrite(rewrite) {}

        const Name *operator()(const Name *name);

        void visit(const QualifiedNameId *name) override;
        void visit(const Identifier *name) override;
        void visit(const TemplateNameId *name) override;
        void visit(const DestructorNameId *name) override;
        void visit(const OperatorNameId *name) override;
        void visit(const ConversionNameId *name) override;
        void visit(const SelectorNameId *name) override;
        void visit(const DecltypeNameId *name) override;

    private:
        const Identifier *identifier(const Identifier *other) const;

        Rewrite *m_rewrite;
        QVector<const Name *> m_temps;
    };

private:
    Control *m_control;
    SubstitutionContext *m_env;
    RewriteType m_typeRewriter;
    RewriteName m_nameRewriter;
};

FullySpecifiedType rewriteType(const FullySpecifiedType &type, SubstitutionContext *env,
                               Control *control);
// A null name gives null.
const Name *rewriteName(const Name *name, SubstitutionContext *env, Control *control);

} // namespace CPlusPlus

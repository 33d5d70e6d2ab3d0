/*
 * Replaces the parameters of a class template in a member's type by the arguments of a
 * template-id. DeprecatedGenTemplateInstance is the entry and keeps the control and the pairs of
 * parameter and argument; ApplySubstitution does the work for one symbol, with a visitor for types
 * and one for names that reach each other through it. Both visitors can be re-entered while they
 * run, so their results pass through a member that each call saves and restores.
 */
#pragma once

#include "cplusplusfwd.h"
#include "fullyspecifiedtype.h"
#include "namevisitor.h"
#include "typevisitor.h"

#include <QList>
#include <QPair>
#include <QSharedPointer>

namespace CPlusPlus {

// The type of one member of a class template as seen through the
// template-id that named the class: the parameters are replaced in the
// member's type only, nothing is cloned.
class DeprecatedGenTemplateInstance
{
public:
    using Substitution = QList<QPair<const Identifier *, FullySpecifiedType>>;

    // Only the pointers to the identifiers are copied, so these must outlive this object.
    DeprecatedGenTemplateInstance(QSharedPointer<Control> control,
                                  const Substitution &substitution);

    // Answers an empty type for a null symbol.
    FullySpecifiedType generate(Symbol *symbol);

    // The candidate's own type unless className is a template-id and the
    // candidate sits in a template.
    static FullySpecifiedType typeOfMember(const Name *className, Symbol *candidate,
                                           QSharedPointer<Control> control);

private:
    // Shared, so that the control which makes the new types lives at least as long as this object.
    QSharedPointer<Control> m_control;
    Substitution m_substitution;
};

// One substitution at work. Both visitors hold a pointer back to this object, which is why it
// cannot be copied.
class ApplySubstitution
{
public:
    // The control is not owned here and must outlive this object.
    ApplySubstitution(Control *control, Symbol *symbol,
                      const DeprecatedGenTemplateInstance::Substitution &substitution);
    ~ApplySubstitution();
    ApplySubstitution(const ApplySubstitution &) = delete;
    ApplySubstitution &operator=(const ApplySubstitution &) = delete;

    FullySpecifiedType substituteType(const FullySpecifiedType &type);
    FullySpecifiedType substituteName(const Name *name);

    // The first parameter spelt like id, or -1.
    int indexOfParameter(const Identifier *id) const;
    FullySpecifiedType boundType(int index) const;

    Control *control() const { return m_control; }
    Symbol *symbol() const { return m_symbol; }

    // Rebuilds a type level by level, from the outside in; kinds it does not take apart come back
    // as they are.
    class ApplyToType : protected TypeVisitor
    {
    public:
        explicit ApplyToType(ApplySubstitution *q) : q(q) {}
        FullySpecifiedType operator()(const FullySpecifiedType &type);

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
        ApplySubstitution *q;
        // The type being rewritten, meaningful only while operator() runs.
        FullySpecifiedType m_type;
    };

    // Turns a name into a type: the argument of a bound parameter, else a named type on the name
    // with its template arguments substituted.
    class ApplyToName : protected NameVisitor
    {
    public:
        explicit ApplyToName(ApplySubstitution *q) : q(q) {}
        FullySpecifiedType operator()(const Name *name);

    protected:
        void visit(const Identifier *name) override;
        void visit(const TemplateNameId *name) override;
        void visit(const DestructorNameId *name) override;
        void visit(const OperatorNameId *name) override;
        void visit(const ConversionNameId *name) override;
        void visit(const QualifiedNameId *name) override;
        void visit(const SelectorNameId *name) override;
        void visit(const AnonymousNameId *name) override;

    private:
        // Serves the parts of a qualified name, where the result has to be a name again and cannot
        // become a type.
        const Name *rebuild(const Name *name);
        const TemplateNameId *templateNameId(const Identifier *id, const TemplateNameId *name);

        ApplySubstitution *q;
        // The answer of the running visit, empty until one is written.
        FullySpecifiedType m_type;
    };

private:
    Control *m_control;
    Symbol *m_symbol;
    DeprecatedGenTemplateInstance::Substitution m_substitution;
    ApplyToType m_applyToType;
    ApplyToName m_applyToName;
};

} // namespace CPlusPlus

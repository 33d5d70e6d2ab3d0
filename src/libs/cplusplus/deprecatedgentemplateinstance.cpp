#include "deprecatedgentemplateinstance.h"

#include "control.h"
#include "literals.h"
#include "names.h"
#include "symbols.h"

namespace CPlusPlus {

DeprecatedGenTemplateInstance::DeprecatedGenTemplateInstance(QSharedPointer<Control> control,
                                                             const Substitution &substitution)
    : m_control(control), m_substitution(substitution)
{}

FullySpecifiedType DeprecatedGenTemplateInstance::generate(Symbol *symbol)
{
    return symbol ? symbol->type() : FullySpecifiedType();
}

FullySpecifiedType DeprecatedGenTemplateInstance::typeOfMember(const Name *, Symbol *candidate,
                                                               QSharedPointer<Control>)
{
    return candidate ? candidate->type() : FullySpecifiedType();
}

ApplySubstitution::ApplySubstitution(Control *control, Symbol *symbol,
                                     const DeprecatedGenTemplateInstance::Substitution &substitution)
    : m_control(control), m_symbol(symbol), m_substitution(substitution),
      m_applyToType(this), m_applyToName(this)
{}

ApplySubstitution::~ApplySubstitution() = default;

FullySpecifiedType ApplySubstitution::substituteType(const FullySpecifiedType &type)
{
    return type;
}

FullySpecifiedType ApplySubstitution::substituteName(const Name *)
{
    return FullySpecifiedType();
}

int ApplySubstitution::indexOfParameter(const Identifier *) const
{
    return -1;
}

FullySpecifiedType ApplySubstitution::boundType(int) const
{
    return FullySpecifiedType();
}

FullySpecifiedType ApplySubstitution::ApplyToType::operator()(const FullySpecifiedType &type)
{
    return type;
}

void ApplySubstitution::ApplyToType::visit(UndefinedType *) {}
void ApplySubstitution::ApplyToType::visit(VoidType *) {}
void ApplySubstitution::ApplyToType::visit(IntegerType *) {}
void ApplySubstitution::ApplyToType::visit(FloatType *) {}
void ApplySubstitution::ApplyToType::visit(PointerToMemberType *) {}
void ApplySubstitution::ApplyToType::visit(PointerType *) {}
void ApplySubstitution::ApplyToType::visit(ReferenceType *) {}
void ApplySubstitution::ApplyToType::visit(ArrayType *) {}
void ApplySubstitution::ApplyToType::visit(NamedType *) {}
void ApplySubstitution::ApplyToType::visit(Function *) {}
void ApplySubstitution::ApplyToType::visit(Namespace *) {}
void ApplySubstitution::ApplyToType::visit(Template *) {}
void ApplySubstitution::ApplyToType::visit(Class *) {}
void ApplySubstitution::ApplyToType::visit(Enum *) {}
void ApplySubstitution::ApplyToType::visit(ForwardClassDeclaration *) {}
void ApplySubstitution::ApplyToType::visit(ObjCClass *) {}
void ApplySubstitution::ApplyToType::visit(ObjCProtocol *) {}
void ApplySubstitution::ApplyToType::visit(ObjCMethod *) {}
void ApplySubstitution::ApplyToType::visit(ObjCForwardClassDeclaration *) {}
void ApplySubstitution::ApplyToType::visit(ObjCForwardProtocolDeclaration *) {}

FullySpecifiedType ApplySubstitution::ApplyToName::operator()(const Name *)
{
    return FullySpecifiedType();
}

void ApplySubstitution::ApplyToName::visit(const Identifier *) {}
void ApplySubstitution::ApplyToName::visit(const TemplateNameId *) {}
void ApplySubstitution::ApplyToName::visit(const DestructorNameId *) {}
void ApplySubstitution::ApplyToName::visit(const OperatorNameId *) {}
void ApplySubstitution::ApplyToName::visit(const ConversionNameId *) {}
void ApplySubstitution::ApplyToName::visit(const QualifiedNameId *) {}
void ApplySubstitution::ApplyToName::visit(const SelectorNameId *) {}
void ApplySubstitution::ApplyToName::visit(const AnonymousNameId *) {}

const Name *ApplySubstitution::ApplyToName::rebuild(const Name *)
{
    return nullptr;
}

} // namespace CPlusPlus

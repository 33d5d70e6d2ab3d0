#pragma once

#include "fullyspecifiedtype.h"
#include "typevisitor.h"

#include <QString>

namespace CPlusPlus {

class Overview;

// Prints a type as a C++ declaration of a name for the options of an
// Overview. The text grows from the inside out: each layer of the type
// prepends its part, and the declarator layers place the pending name.
class TypePrettyPrinter : protected TypeVisitor
{
public:
    explicit TypePrettyPrinter(const Overview *overview) : m_overview(overview) {}

    QString print(const FullySpecifiedType &type, const QString &name = QString());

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

private:
    QString printed(const FullySpecifiedType &type);
    void acceptType(const FullySpecifiedType &type);
    void acceptOrElide(Type *type);
    void visitIndirection(const FullySpecifiedType &elementType, const QString &mark,
                          bool isReference);

    void prependWordSeparatorSpace();
    void prependSpaceBeforeBaseType();
    void prependCv(const FullySpecifiedType &type);
    void prependSpaceInIndirection(bool hadName);
    void prependSpaceBeforeIndirectionMark(const FullySpecifiedType &elementType);
    void appendSpaceAtEnd();

    const Overview *m_overview;
    QString m_name;
    QString m_text;
    FullySpecifiedType m_type;
    bool m_parenthesizeNext = false;
    bool m_insideIndirection = false;
    bool m_indirectionToArrayOrFunction = false;
};

} // namespace CPlusPlus

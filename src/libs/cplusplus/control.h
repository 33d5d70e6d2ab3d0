#pragma once

#include "cplusplusfwd.h"
#include "fullyspecifiedtype.h"
#include "names.h"

#include <QtGlobal>

namespace CPlusPlus {

class AST;
class DeclarationAST;

// Asked by the parser after every top-level declaration; answers false to
// stop the parse there. The Control's user installs, owns and deletes it.
class TopLevelDeclarationProcessor
{
public:
    virtual ~TopLevelDeclarationProcessor() = default;
    // declaration is null when the declaration failed and was skipped.
    virtual bool processDeclaration(DeclarationAST *declaration) = 0;
};

// One per document: makes the unique identifiers, literals, names and types
// of its translation unit and every symbol, and frees them all at once when
// it is destroyed. Asking twice for an equal name or type gives one object.
class Control
{
public:
    Control();
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;
    ~Control();

    TranslationUnit *translationUnit() const;
    // Makes unit the current translation unit; answers the previous one.
    TranslationUnit *switchTranslationUnit(TranslationUnit *unit);

    // Not owned; null when none is set.
    DiagnosticClient *diagnosticClient() const;
    void setDiagnosticClient(DiagnosticClient *client);

    TopLevelDeclarationProcessor *topLevelDeclarationProcessor() const;
    void setTopLevelDeclarationProcessor(TopLevelDeclarationProcessor *processor);

    const Identifier *identifier(const char *chars, quint32 size);
    const Identifier *identifier(const char *chars);
    // Never creates one.
    const Identifier *findIdentifier(const char *chars, quint32 size) const;
    // In the order they were made; the twelve below come first.
    int identifierCount() const;
    const Identifier *identifierAt(int index) const;
    const NumericLiteral *numericLiteral(const char *chars, quint32 size);
    const StringLiteral *stringLiteral(const char *chars, quint32 size);

    const AnonymousNameId *anonymousNameId(unsigned classTokenIndex);
    const TemplateNameId *templateNameId(const Identifier *id, bool isSpecialization,
                                         const FullySpecifiedType *arguments = nullptr,
                                         int argumentCount = 0);
    // Destructor names on one identifier are one object.
    const DestructorNameId *destructorNameId(const Name *name);
    const OperatorNameId *operatorNameId(OperatorNameId::Kind kind);
    const OperatorNameId *findOperatorNameId(OperatorNameId::Kind kind) const;
    const ConversionNameId *conversionNameId(const FullySpecifiedType &type);
    // The expression's text, copied into this control when it is another's.
    const DecltypeNameId *decltypeNameId(const StringLiteral *expression);
    const QualifiedNameId *qualifiedNameId(const Name *base, const Name *name);
    const SelectorNameId *selectorNameId(const Name *const *names, int nameCount,
                                         bool hasArguments);

    VoidType *voidType();
    IntegerType *integerType(int kind);
    FloatType *floatType(int kind);
    PointerToMemberType *pointerToMemberType(const Name *memberName,
                                             const FullySpecifiedType &elementType);
    PointerType *pointerType(const FullySpecifiedType &elementType);
    ReferenceType *referenceType(const FullySpecifiedType &elementType, bool rvalueReference);
    ArrayType *arrayType(const FullySpecifiedType &elementType, unsigned size = 0);
    NamedType *namedType(const Name *name);

    // Owned by the control, placed in its current translation unit.
    Argument *newArgument(unsigned sourceLocation, const Name *name = nullptr);
    BaseClass *newBaseClass(unsigned sourceLocation, const Name *name = nullptr);
    Block *newBlock(unsigned sourceLocation);
    Class *newClass(unsigned sourceLocation, const Name *name = nullptr);
    Declaration *newDeclaration(unsigned sourceLocation, const Name *name);
    Enum *newEnum(unsigned sourceLocation, const Name *name = nullptr);
    EnumeratorDeclaration *newEnumeratorDeclaration(unsigned sourceLocation, const Name *name);
    ForwardClassDeclaration *newForwardClassDeclaration(unsigned sourceLocation,
                                                        const Name *name);
    Function *newFunction(unsigned sourceLocation, const Name *name = nullptr);
    // 0 and null make a global namespace.
    Namespace *newNamespace(unsigned sourceLocation, const Name *name = nullptr);
    NamespaceAlias *newNamespaceAlias(unsigned sourceLocation, const Name *name = nullptr);
    ObjCBaseClass *newObjCBaseClass(unsigned sourceLocation, const Name *name);
    ObjCBaseProtocol *newObjCBaseProtocol(unsigned sourceLocation, const Name *name);
    ObjCClass *newObjCClass(unsigned sourceLocation, const Name *name);
    ObjCForwardClassDeclaration *newObjCForwardClassDeclaration(unsigned sourceLocation,
                                                                const Name *name);
    ObjCForwardProtocolDeclaration *newObjCForwardProtocolDeclaration(unsigned sourceLocation,
                                                                      const Name *name);
    ObjCMethod *newObjCMethod(unsigned sourceLocation, const Name *name);
    ObjCProtocol *newObjCProtocol(unsigned sourceLocation, const Name *name);
    QtEnum *newQtEnum(unsigned sourceLocation, const Name *name);
    QtPropertyDeclaration *newQtPropertyDeclaration(unsigned sourceLocation, const Name *name);
    Template *newTemplate(unsigned sourceLocation, const Name *name = nullptr);
    TypenameArgument *newTypenameArgument(unsigned sourceLocation, const Name *name = nullptr);
    UsingDeclaration *newUsingDeclaration(unsigned sourceLocation, const Name *name = nullptr);
    UsingNamespaceDirective *newUsingNamespaceDirective(unsigned sourceLocation,
                                                        const Name *name = nullptr);

    // Adopts a symbol made elsewhere, so that this control deletes it.
    void addSymbol(Symbol *symbol);
    int symbolCount() const;

    // Made once, at construction.
    const Identifier *deprecatedIdentifier() const;
    const Identifier *unavailableIdentifier() const;
    const Identifier *getterIdentifier() const;
    const Identifier *setterIdentifier() const;
    const Identifier *readwriteIdentifier() const;
    const Identifier *readonlyIdentifier() const;
    const Identifier *assignIdentifier() const;
    const Identifier *retainIdentifier() const;
    const Identifier *copyIdentifier() const;
    const Identifier *nonatomicIdentifier() const;
    const Identifier *overrideIdentifier() const;
    const Identifier *finalIdentifier() const;
    const Identifier *deprecatedId() const { return deprecatedIdentifier(); }
    const Identifier *unavailableId() const { return unavailableIdentifier(); }
    const Identifier *overrideId() const { return overrideIdentifier(); }
    const Identifier *finalId() const { return finalIdentifier(); }

    // Deletes the numeric literals, once the syntax tree and the tokens that
    // point to them are gone; identifiers and string literals stay.
    void squeeze();

private:
    class Data;
    Data *d;
};

} // namespace CPlusPlus

#pragma once

#include <QtGlobal>

namespace CPlusPlus {

class AST;
class DeclarationAST;
class DiagnosticClient;
class Identifier;
class Name;
class Namespace;
class NumericLiteral;
class StringLiteral;
class TranslationUnit;

// Asked by the parser after every top-level declaration; answers false to
// stop the parse there. The Control's user installs, owns and deletes it.
class TopLevelDeclarationProcessor
{
public:
    virtual ~TopLevelDeclarationProcessor() = default;
    // declaration is null when the declaration failed and was skipped.
    virtual bool processDeclaration(DeclarationAST *declaration) = 0;
};

// One per document: makes the unique identifiers and literals of its
// translation unit and keeps them until it is destroyed.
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
    const NumericLiteral *numericLiteral(const char *chars, quint32 size);
    const StringLiteral *stringLiteral(const char *chars, quint32 size);

    // Owned by the control, placed in its current translation unit; 0 and
    // null make the global namespace.
    Namespace *newNamespace(unsigned sourceLocation, const Name *name);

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

    // Gives back the memory of the numeric literals' lookup table; every
    // identifier and literal handed out stays valid.
    void squeeze();

private:
    class Data;
    Data *d;
};

} // namespace CPlusPlus

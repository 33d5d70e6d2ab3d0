#include "symbolfinder.h"

#include "cppmodelmanager.h"

#include <cplusplus/classornamespace.h>
#include <cplusplus/control.h>
#include <cplusplus/document.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/matcher.h>
#include <cplusplus/names.h>
#include <cplusplus/scope.h>
#include <cplusplus/symbols.h>
#include <cplusplus/symbolvisitor.h>
#include <cplusplus/types.h>
#include <utils/orbassert.h>

#include <QDebug>

using namespace CPlusPlus;

namespace CppTools {

namespace {

// Misuse reports name the file the code model's users know.
void reportMisuse(const char *condition, int line)
{
    Utils::writeAssertLocation(condition, "cpptools/symbolfinder", line);
}

const Identifier *identifierOf(const Symbol *symbol)
{
    const Name *name = symbol ? symbol->name() : nullptr;
    return name ? name->identifier() : nullptr;
}

const OperatorNameId *operatorNameOf(const Name *name)
{
    return name ? name->asOperatorNameId() : nullptr;
}

bool isDestructorName(const Name *name)
{
    return name && name->isDestructorNameId();
}

// The template around the class that declares a member, when there is one.
Template *enclosingClassTemplate(const Symbol *declaration)
{
    Scope *scope = declaration->enclosingScope();
    Scope *outer = scope && scope->isClass() ? scope->enclosingScope() : nullptr;
    return outer ? outer->asTemplate() : nullptr;
}

// A member of a class template's instance is a copy, with the arguments put
// in, inside a copy of the class. Definitions are written for the template's
// own member, at whose place the copy stays.
Symbol *templateMemberOf(Symbol *declaration)
{
    Template *templ = enclosingClassTemplate(declaration);
    Scope *klass = declaration->enclosingScope();
    Class *original = templ && templ->declaration() ? templ->declaration()->asClass() : nullptr;
    if (!original || original == klass || original->sourceLocation() != klass->sourceLocation())
        return declaration;
    const Name *name = declaration->name();
    for (int i = 0; i < original->memberCount(); ++i) {
        Symbol *member = original->memberAt(i);
        if (member->sourceLocation() == declaration->sourceLocation()
                && member->line() == declaration->line() && member->name()
                && member->name()->match(name)) {
            return member;
        }
    }
    return declaration;
}

// A definition outside a class template may name the template's parameters
// differently: template <typename U> void L<U>::f(U) defines f(T) of
// template <typename T> class L. Its parameters match the class's by position.
class TemplateParameterMatcher : public Matcher
{
public:
    TemplateParameterMatcher(const Function *definition, const Symbol *declaration)
    {
        Scope *outer = definition->enclosingScope();
        const Template *definitionTemplate = outer ? outer->asTemplate() : nullptr;
        const Template *classTemplate = enclosingClassTemplate(declaration);
        if (!definitionTemplate || !classTemplate)
            return;
        const int count = definitionTemplate->templateParameterCount();
        if (count != classTemplate->templateParameterCount())
            return;
        for (int i = 0; i < count; ++i) {
            const Identifier *written = identifierOf(definitionTemplate->templateParameterAt(i));
            const Identifier *declared = identifierOf(classTemplate->templateParameterAt(i));
            if (written && declared)
                m_parameters.append(qMakePair(written, declared));
        }
    }

    bool match(const Identifier *name, const Identifier *otherName) override
    {
        for (const auto &parameter : qAsConst(m_parameters)) {
            if (Matcher::match(parameter.first, name))
                return Matcher::match(parameter.second, otherName);
        }
        return Matcher::match(name, otherName);
    }

private:
    QList<QPair<const Identifier *, const Identifier *>> m_parameters;
};

// The front end's type match leaves out the qualifiers; overloads differ in
// them (signed char, unsigned char, const int &, int &). Only a parameter's
// own cv-qualifiers do not count, as in the language; "signed" makes another
// type of char only.
bool sameQualifiers(const FullySpecifiedType &type, const FullySpecifiedType &other,
                    bool topLevel)
{
    const IntegerType *integer = type->asIntegerType();
    const bool isChar = integer && integer->kind() == IntegerType::Char;
    if (type.isUnsigned() != other.isUnsigned() || (isChar && type.isSigned() != other.isSigned()))
        return false;
    if (!topLevel && (type.isConst() != other.isConst() || type.isVolatile() != other.isVolatile()))
        return false;
    if (const PointerType *pointer = type->asPointerType()) {
        const PointerType *otherPointer = other->asPointerType();
        return otherPointer
                && sameQualifiers(pointer->elementType(), otherPointer->elementType(), false);
    }
    if (const ReferenceType *reference = type->asReferenceType()) {
        const ReferenceType *otherReference = other->asReferenceType();
        return otherReference
                && reference->isRvalueReference() == otherReference->isRvalueReference()
                && sameQualifiers(reference->elementType(), otherReference->elementType(),
                                  false);
    }
    return true;
}

bool sameParameterQualifiers(const Function *function, const Function *other)
{
    const int count = function->argumentCount();
    if (count != other->argumentCount())
        return false;
    for (int i = 0; i < count; ++i) {
        if (!sameQualifiers(function->argumentAt(i)->type(), other->argumentAt(i)->type(), true))
            return false;
    }
    return true;
}

bool typesMatch(const Function *definition, const Function *declared, const Symbol *declaration)
{
    TemplateParameterMatcher matcher(definition, declaration);
    return definition->match(declared, &matcher) && sameParameterQualifiers(definition, declared);
}

// Collects the function definitions a declaration may have; never enters
// function bodies or blocks.
class FindMatchingDefinition : public SymbolVisitor
{
public:
    explicit FindMatchingDefinition(Symbol *declaration)
        : m_declaration(declaration)
        , m_operator(operatorNameOf(declaration->unqualifiedName()))
    {
    }

    QList<Function *> result() const { return m_result; }

    bool visit(Function *function) override
    {
        if (m_operator) {
            const Name *name = function->unqualifiedName();
            if (name && m_operator->match(name))
                m_result.append(function);
        } else if (Function *declared = m_declaration->type()->asFunctionType()) {
            if (typesMatch(function, declared, m_declaration))
                m_result.append(function);
        }
        return false;
    }

    bool visit(Block *) override { return false; }

private:
    Symbol *m_declaration;
    const OperatorNameId *m_operator;
    QList<Function *> m_result;
};

// Whether the document's identifier tables ever met the declaration's name.
bool documentMayDefine(const Document::Ptr &document, const Symbol *declaration)
{
    const Control *control = document->control();
    if (const Identifier *id = identifierOf(declaration))
        return control->findIdentifier(id->chars(), id->size());
    if (const OperatorNameId *op = operatorNameOf(declaration->unqualifiedName()))
        return control->findOperatorNameId(op->kind());
    return false;
}

bool argumentsMatch(const Function *function, const Function *declared,
                    const Symbol *declaration)
{
    TemplateParameterMatcher matcher(function, declaration);
    const int count = function->argumentCount();
    for (int i = 0; i < count; ++i) {
        if (!function->argumentAt(i)->type().match(declared->argumentAt(i)->type(), &matcher))
            return false;
    }
    return sameParameterQualifiers(function, declared);
}

// The definition a document gives for the declaration, when it gives one.
Function *matchInDocument(Symbol *declaration, Function *declarationType,
                          const Document::Ptr &document, const Snapshot &snapshot, bool strict)
{
    FindMatchingDefinition candidates(declaration);
    candidates.accept(document->globalNamespace());
    const QList<Function *> result = candidates.result();
    if (result.isEmpty())
        return nullptr;

    const LookupContext context(document, snapshot);
    ClassOrNamespace *enclosingType = context.lookupType(declaration->enclosingScope());
    if (!enclosingType)
        return nullptr;

    const bool declarationIsDestructor = isDestructorName(declaration->unqualifiedName());
    QList<Function *> viableFunctions;
    for (Function *function : result) {
        if (isDestructorName(function->unqualifiedName()) != declarationIsDestructor)
            continue;
        const QList<LookupItem> declarations = context.lookup(function->name(),
                                                              function->enclosingScope());
        if (declarations.isEmpty())
            continue;
        if (enclosingType == context.lookupType(declarations.first().declaration()))
            viableFunctions.append(function);
    }
    if (viableFunctions.isEmpty())
        return nullptr;
    if (!strict && viableFunctions.size() == 1)
        return viableFunctions.first();

    Function *best = nullptr;
    const Name *declarationName = declaration->unqualifiedName();
    for (Function *function : qAsConst(viableFunctions)) {
        const Name *name = function->unqualifiedName();
        if (!name || !name->match(declarationName))
            continue;
        if (function->argumentCount() != declarationType->argumentCount())
            continue;
        if (!strict && !best)
            best = function;
        if (argumentsMatch(function, declarationType, declaration)
                && function->isConst() == declarationType->isConst()
                && function->isVolatile() == declarationType->isVolatile()) {
            best = function;
        }
    }
    if (strict && !best)
        return nullptr;
    return best ? best : viableFunctions.first();
}

// The name a declaration search looks for: an identifier or, without
// one, an operator kind.
struct MemberKey
{
    const Identifier *id;
    OperatorNameId::Kind operatorKind;

    bool matches(const Symbol *member) const
    {
        const Name *name = member->unqualifiedName();
        if (!name || name->isQualifiedNameId())
            return false;
        if (id) {
            const Identifier *memberId = name->identifier();
            return memberId && id->match(memberId);
        }
        const OperatorNameId *op = name->asOperatorNameId();
        return op && op->kind() == operatorKind;
    }
};

void classifyMembers(Scope *scope, const MemberKey &key, Function *functionType,
                     QList<Declaration *> *typeMatch, QList<Declaration *> *argumentCountMatch,
                     QList<Declaration *> *nameMatch)
{
    // The later of two members first, each put at the front: member order
    // in the type and argument count matches.
    for (int i = scope->memberCount() - 1; i >= 0; --i) {
        Symbol *member = scope->memberAt(i);
        Declaration *declaration = member->asDeclaration();
        Function *declarationType = member->type()->asFunctionType();
        if (!member->name() || !declaration || !declarationType || !key.matches(member)
                || isDestructorName(member->unqualifiedName())
                        != isDestructorName(functionType->unqualifiedName())) {
            continue;
        }
        if (functionType->match(declarationType)
                && sameParameterQualifiers(functionType, declarationType))
            typeMatch->prepend(declaration);
        else if (functionType->argumentCount() == declarationType->argumentCount())
            argumentCountMatch->prepend(declaration);
        else
            nameMatch->append(declaration);
    }
}

QString projectPartIdForFile(const QString &filePath)
{
    const QList<ProjectPart::Ptr> parts = CppModelManager::instance()->projectPartsForFile(filePath);
    return parts.isEmpty() ? QString() : parts.first()->id();
}

const int MaxCacheSize = 10;

} // namespace

SymbolFinder::SymbolFinder() = default;

Function *SymbolFinder::findMatchingDefinition(Symbol *declaration, const Snapshot &snapshot,
                                               bool strict)
{
    if (!declaration)
        return nullptr;
    declaration = templateMemberOf(declaration);

    const QString declarationFile = QString::fromUtf8(declaration->fileName());
    if (!snapshot.document(declarationFile)) {
        qWarning() << "undefined document:" << declaration->fileName();
        return nullptr;
    }
    Function *declarationType = declaration->type()->asFunctionType();
    if (!declarationType) {
        qWarning() << "not a function:" << declaration->fileName() << declaration->line()
                   << declaration->column();
        return nullptr;
    }

    for (const QString &fileName : fileIterationOrder(declarationFile, snapshot)) {
        const Document::Ptr document = snapshot.document(fileName);
        if (!document) {
            clearCache(declarationFile, fileName);
            continue;
        }
        if (!documentMayDefine(document, declaration))
            continue;
        if (Function *definition = matchInDocument(declaration, declarationType, document,
                                                   snapshot, strict)) {
            return definition;
        }
    }
    return nullptr;
}

Class *SymbolFinder::findMatchingClassDeclaration(Symbol *declaration, const Snapshot &snapshot)
{
    const Identifier *id = identifierOf(declaration);
    if (!id)
        return nullptr;

    const QString declarationFile = QString::fromUtf8(declaration->fileName());
    for (const QString &fileName : fileIterationOrder(declarationFile, snapshot)) {
        const Document::Ptr document = snapshot.document(fileName);
        if (!document) {
            clearCache(declarationFile, fileName);
            continue;
        }
        if (!document->control()->findIdentifier(id->chars(), id->size()))
            continue;
        const LookupContext context(document, snapshot);
        ClassOrNamespace *type = context.lookupType(declaration);
        if (!type)
            continue;
        for (Symbol *symbol : type->symbols()) {
            if (Class *klass = symbol->asClass())
                return klass;
        }
    }
    return nullptr;
}

void SymbolFinder::findMatchingDeclaration(const LookupContext &context, Function *functionType,
                                           QList<Declaration *> *typeMatch,
                                           QList<Declaration *> *argumentCountMatch,
                                           QList<Declaration *> *nameMatch)
{
    if (!functionType)
        return;

    Scope *enclosingScope = functionType->enclosingScope();
    while (enclosingScope && !(enclosingScope->isNamespace() || enclosingScope->isClass()))
        enclosingScope = enclosingScope->enclosingScope();
    if (!enclosingScope) {
        reportMisuse("enclosingScope != 0", __LINE__);
        return;
    }

    const Name *functionName = functionType->name();
    if (!functionName)
        return;

    ClassOrNamespace *binding = nullptr;
    if (const QualifiedNameId *qualified = functionName->asQualifiedNameId()) {
        if (qualified->base())
            binding = context.lookupType(qualified->base(), enclosingScope);
        else
            binding = context.globalBinding();
        functionName = qualified->name();
    }
    if (!binding)
        binding = context.lookupType(enclosingScope);
    if (!binding)
        return;

    const Identifier *funcId = functionName ? functionName->identifier() : nullptr;
    OperatorNameId::Kind operatorKind = OperatorNameId::InvalidOp;
    if (!funcId) {
        const OperatorNameId *op = operatorNameOf(functionName);
        if (!functionType->name()->isQualifiedNameId() || !op)
            return;
        operatorKind = op->kind();
    }

    const MemberKey key{funcId, operatorKind};
    for (Symbol *symbol : binding->symbols()) {
        if (Scope *scope = symbol->asScope())
            classifyMembers(scope, key, functionType, typeMatch, argumentCountMatch, nameMatch);
    }
}

QList<Declaration *> SymbolFinder::findMatchingDeclaration(const LookupContext &context,
                                                           Function *functionType)
{
    QList<Declaration *> typeMatch;
    QList<Declaration *> argumentCountMatch;
    QList<Declaration *> nameMatch;
    findMatchingDeclaration(context, functionType, &typeMatch, &argumentCountMatch, &nameMatch);
    return typeMatch + argumentCountMatch;
}

void SymbolFinder::clearCache()
{
    m_filePriorityCache.clear();
    m_fileMetaCache.clear();
    m_recent.clear();
}

QStringList SymbolFinder::fileIterationOrder(const QString &referenceFile, const Snapshot &snapshot)
{
    if (m_filePriorityCache.contains(referenceFile)) {
        checkCacheConsistency(referenceFile, snapshot);
    } else {
        for (auto it = snapshot.begin(); it != snapshot.end(); ++it)
            insertCache(referenceFile, it.value()->fileName());
    }
    const QStringList files = m_filePriorityCache.value(referenceFile).toStringList();
    trackCacheUse(referenceFile);
    return files;
}

void SymbolFinder::checkCacheConsistency(const QString &referenceFile, const Snapshot &snapshot)
{
    // Only new files are entered; those that left go when a search meets them.
    const QSet<QString> known = m_fileMetaCache.value(referenceFile);
    for (auto it = snapshot.begin(); it != snapshot.end(); ++it) {
        const QString fileName = it.value()->fileName();
        if (!known.contains(fileName))
            insertCache(referenceFile, fileName);
    }
}

void SymbolFinder::clearCache(const QString &referenceFile, const QString &comparingFile)
{
    m_filePriorityCache[referenceFile].remove(comparingFile, projectPartIdForFile(comparingFile));
    m_fileMetaCache[referenceFile].remove(comparingFile);
}

void SymbolFinder::insertCache(const QString &referenceFile, const QString &comparingFile)
{
    FileIterationOrder &order = m_filePriorityCache[referenceFile];
    if (!order.isValid())
        order.setReference(referenceFile, projectPartIdForFile(referenceFile));
    order.insert(comparingFile, projectPartIdForFile(comparingFile));
    m_fileMetaCache[referenceFile].insert(comparingFile);
}

void SymbolFinder::trackCacheUse(const QString &referenceFile)
{
    if (!m_recent.isEmpty() && m_recent.last() == referenceFile)
        return;
    m_recent.removeOne(referenceFile);
    m_recent.append(referenceFile);
    if (m_recent.size() > MaxCacheSize) {
        const QString oldest = m_recent.takeFirst();
        m_filePriorityCache.remove(oldest);
        m_fileMetaCache.remove(oldest);
    }
}

} // namespace CppTools

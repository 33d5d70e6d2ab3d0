#include "lookupcontext.h"

#include "literals.h"
#include "names.h"
#include "scope.h"
#include "symbol.h"
#include "symbols.h"

#include <cstring>

namespace CPlusPlus {

LookupContext::LookupContext() = default;

LookupContext::LookupContext(const Document::Ptr &thisDocument, const Snapshot &snapshot)
    : m_expressionDocument(Document::create(QStringLiteral("<LookupContext>"))),
      m_thisDocument(thisDocument),
      m_snapshot(snapshot)
{
}

LookupContext::LookupContext(const Document::Ptr &expressionDocument,
                             const Document::Ptr &thisDocument, const Snapshot &snapshot,
                             const QSharedPointer<CreateBindings> &bindings)
    : m_expressionDocument(expressionDocument),
      m_thisDocument(thisDocument),
      m_snapshot(snapshot),
      m_bindings(bindings)
{
}

LookupContext::LookupContext(const LookupContext &other) = default;
LookupContext &LookupContext::operator=(const LookupContext &other) = default;
LookupContext::~LookupContext() = default;

ClassOrNamespace *LookupContext::globalBinding() const
{
    return nullptr;
}

void LookupContext::setExpandTemplates(bool expand)
{
    m_expandTemplates = expand;
}

QList<LookupItem> LookupContext::lookup(const Name *, Scope *) const
{
    return {};
}

ClassOrNamespace *LookupContext::lookupType(const Name *, Scope *, ClassOrNamespace *,
                                            QSet<const Declaration *>) const
{
    return nullptr;
}

ClassOrNamespace *LookupContext::lookupType(Symbol *, ClassOrNamespace *) const
{
    return nullptr;
}

ClassOrNamespace *LookupContext::parentBinding(Symbol *) const
{
    return nullptr;
}

QList<LookupItem> LookupContext::lookupThroughUsingDeclarations(const Name *,
                                                                ClassOrNamespace *) const
{
    return {};
}

void LookupContext::appendNameParts(const Name *name, QList<const Name *> *names, bool keepAll)
{
    if (!name)
        return;
    if (const QualifiedNameId *qualified = name->asQualifiedNameId()) {
        appendNameParts(qualified->base(), names, false);
        appendNameParts(qualified->name(), names, keepAll);
    } else if (keepAll || name->isNameId() || name->isTemplateNameId()
               || name->isAnonymousNameId()) {
        names->append(name);
    }
}

QList<const Name *> LookupContext::enclosingPath(Symbol *symbol)
{
    QList<const Name *> names;
    if (!symbol)
        return names;
    names = enclosingPath(symbol->enclosingScope());
    const Name *name = symbol->name();
    if (!name)
        return names;
    if (symbol->asClass() || symbol->asNamespace() || symbol->asForwardClassDeclaration()
        || symbol->asObjCClass() || symbol->asObjCBaseClass() || symbol->asObjCProtocol()
        || symbol->asObjCForwardClassDeclaration()
        || symbol->asObjCForwardProtocolDeclaration()) {
        appendNameParts(name, &names, false);
    } else if (symbol->asFunction()) {
        // An out-of-class member definition belongs to its class.
        if (const QualifiedNameId *qualified = name->asQualifiedNameId())
            appendNameParts(qualified->base(), &names, false);
    } else if (Enum *e = symbol->asEnum()) {
        if (e->isScoped())
            appendNameParts(name, &names, false);
    }
    return names;
}

QList<const Name *> LookupContext::fullyQualifiedName(Symbol *symbol)
{
    if (!symbol)
        return {};
    QList<const Name *> names = enclosingPath(symbol->enclosingScope());
    if (const Name *name = symbol->name()) {
        if (const QualifiedNameId *qualified = name->asQualifiedNameId()) {
            appendNameParts(qualified->base(), &names, false);
            appendNameParts(qualified->name(), &names, true);
        } else {
            names.append(name);
        }
    }
    return names;
}

const Name *LookupContext::shortestName(Symbol *symbol, ClassOrNamespace *, Control *)
{
    const QList<const Name *> names = fullyQualifiedName(symbol);
    return names.isEmpty() ? nullptr : names.last();
}

bool isSameSymbol(const Symbol *a, const Symbol *b)
{
    if (!a || !b)
        return false;
    if (a == b)
        return true;
    if (a->line() != b->line() || a->column() != b->column())
        return false;
    const StringLiteral *fileA = a->fileId();
    const StringLiteral *fileB = b->fileId();
    if (fileA == fileB)
        return true;
    if (!fileA || !fileB)
        return false;
    return fileA->size() == fileB->size()
           && std::memcmp(fileA->chars(), fileB->chars(), fileA->size()) == 0;
}

bool sameName(const Name *a, const Name *b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    const Identifier *idA = a->identifier();
    const Identifier *idB = b->identifier();
    if (idA == idB)
        return true;
    return idA && idB && idA->match(idB);
}

bool sameQualifiedName(const QList<const Name *> &a, const QList<const Name *> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (!sameName(a.at(i), b.at(i)))
            return false;
    }
    return true;
}

} // namespace CPlusPlus

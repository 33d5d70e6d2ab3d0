/*
 * Relates a member function to its counterparts in base and derived classes, using the code
 * model's lookup and keeping no state between calls. Two searches go towards the bases: a name
 * lookup that tells whether a function is virtual, and a walk over base classes that finds the
 * overridden member. A third goes down the derived classes and collects matching members. Members
 * copied for a template instance have no scope to search from, so they are first traced back to
 * the template by their source position.
 */
#include "functionutils.h"

#include "typehierarchybuilder.h"

#include <cplusplus/classornamespace.h>
#include <cplusplus/document.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/names.h>
#include <cplusplus/symbols.h>
#include <utils/orbassert.h>

#include <QSet>

using namespace CPlusPlus;

namespace CppTools {

namespace {

// Misuse reports name the file the code model's users know.
void reportMisuse(const char *condition, int line)
{
    Utils::writeAssertLocation(condition, "cpptools/functionutils", line);
}

bool isDestructor(const Symbol *symbol)
{
    const Name *name = symbol->unqualifiedName();
    return name && name->isDestructorNameId();
}

// The copy keeps the place it was written at, where the template's
// declaration is found.
Function *templateDeclaration(const Function *copy, const Snapshot &snapshot)
{
    // A function that has a scope is no instance copy, so null here means "use the function as it
    // is".
    if (!copy || copy->enclosingScope() || !copy->name())
        return nullptr;
    const Document::Ptr document = snapshot.document(QString::fromUtf8(copy->fileName()));
    if (!document)
        return nullptr;
    Symbol *symbol = document->lastVisibleSymbolAt(copy->line(), copy->column());
    // lastVisibleSymbolAt() may give a symbol that starts before the position, so line, column and
    // name must all agree before it counts as the copy's origin.
    if (!symbol || symbol->line() != copy->line() || symbol->column() != copy->column()
            || !symbol->name() || !symbol->name()->match(copy->name())) {
        return nullptr;
    }
    Function *declared = symbol->type()->asFunctionType();
    return declared && declared->enclosingScope() ? declared : nullptr;
}

} // namespace

bool FunctionUtils::isVirtualFunction(const Function *function, const LookupContext &context,
                                      const Function **firstVirtual)
{
    if (firstVirtual)
        *firstVirtual = nullptr;
    if (!function)
        return false;

    bool isVirtual = false;
    if (function->isVirtual()) {
        // Without an out parameter the first virtual found settles the answer. With one, the
        // search goes on, because a base may hold an earlier declaration to report.
        if (!firstVirtual)
            return true;
        *firstVirtual = function;
        isVirtual = true;
    }

    // An instance's copy lies in no scope: it is looked up, and compared,
    // as the template declares it.
    const Function *declared = function->enclosingScope()
            ? nullptr : templateDeclaration(function, context.snapshot());
    if (!declared)
        declared = function;
    const QList<LookupItem> results = context.lookup(function->name(), declared->enclosingScope());
    for (const LookupItem &item : results) {
        Symbol *declaration = item.declaration();
        const Function *candidate = declaration ? declaration->type()->asFunctionType() : nullptr;
        // The lookup goes by name, so it also yields the function itself and its overloads: for
        // f(int), a virtual f(double) must not count.
        if (!candidate || candidate == function || candidate == declared
                || isDestructor(candidate) != isDestructor(function)
                || !declared->isSignatureEqualTo(candidate)) {
            continue;
        }
        // A final function cannot be overridden, so the search ends here with what was found
        // before it, which is false if nothing virtual came up.
        if (candidate->isFinal())
            return isVirtual;
        if (candidate->isVirtual()) {
            if (!firstVirtual)
                return true;
            // The last virtual match in lookup order is the one reported.
            isVirtual = true;
            *firstVirtual = candidate;
        }
    }
    return isVirtual;
}

QList<Function *> FunctionUtils::overrides(Function *function, Class *functionsClass,
                                           Class *staticClass, const Snapshot &snapshot)
{
    QList<Function *> result;
    if (!function || !functionsClass || !staticClass) {
        reportMisuse("function && functionsClass && staticClass", __LINE__);
        return result;
    }
    const Name *referenceName = function->name();
    const FullySpecifiedType referenceType = function->type();
    if (!referenceName || !referenceType.isValid()) {
        reportMisuse("referenceName && referenceType.isValid()", __LINE__);
        return result;
    }

    TypeHierarchyBuilder builder(staticClass, snapshot);
    QList<TypeHierarchy> queue;
    // The function's own class goes first, so its members head the result. If both classes are the
    // same, queueing it twice would list its matches twice.
    if (functionsClass != staticClass)
        queue.append(TypeHierarchy(functionsClass));
    queue.append(builder.buildDerivedTypeHierarchy());

    while (!queue.isEmpty()) {
        const TypeHierarchy hierarchy = queue.takeFirst();
        if (!hierarchy.symbol()) {
            reportMisuse("hierarchy.symbol()", __LINE__);
            continue;
        }
        Class *c = hierarchy.symbol()->asClass();
        if (!c) {
            reportMisuse("c", __LINE__);
            continue;
        }
        for (const TypeHierarchy &derived : hierarchy.hierarchy()) {
            // Keeps a diamond from giving duplicates: with B and C derived from A, and D from
            // both, D is still waiting from B when C is handled, so it is not added again.
            if (!queue.contains(derived))
                queue.append(derived);
        }
        for (int i = 0; i < c->memberCount(); ++i) {
            Symbol *member = c->memberAt(i);
            const Name *name = member->name();
            Function *candidate = member->type()->asFunctionType();
            // The function matches itself, so it is part of the result when its class is walked.
            if (name && candidate && name->match(referenceName)
                    && candidate->isSignatureEqualTo(function)) {
                result.append(candidate);
            }
        }
    }
    return result;
}

Symbol *FunctionUtils::overriddenFunction(const Function *function, const LookupContext &context)
{
    Scope *scope = function ? function->enclosingScope() : nullptr;
    Class *klass = scope ? scope->asClass() : nullptr;
    ClassOrNamespace *binding = klass ? context.lookupType(klass) : nullptr;
    if (!binding)
        return nullptr;

    // Starting with the class itself marked, and marking each base when it is taken, makes the
    // walk end on circular inheritance and visit a shared base once.
    QSet<ClassOrNamespace *> visited{binding};
    QList<ClassOrNamespace *> queue = binding->usings();
    while (!queue.isEmpty()) {
        ClassOrNamespace *base = queue.takeFirst();
        if (visited.contains(base))
            continue;
        visited.insert(base);
        for (Symbol *symbol : base->symbols()) {
            Class *baseClass = symbol->asClass();
            // A binding can hold symbols that are not classes; for those the null test in the
            // condition skips the loop.
            for (int i = 0; baseClass && i < baseClass->memberCount(); ++i) {
                Symbol *member = baseClass->memberAt(i);
                const Function *candidate = member->type()->asFunctionType();
                if (!candidate || isDestructor(member) != isDestructor(function))
                    continue;
                // Destructors override each other whatever their names.
                if (isDestructor(member) || function->isSignatureEqualTo(candidate))
                    return member;
            }
        }
        // Appending at the end puts the bases of a base behind all direct bases, which makes the
        // nearest match win.
        queue.append(base->usings());
    }
    return nullptr;
}

Function *FunctionUtils::declaredFunction(Function *function, const Snapshot &snapshot)
{
    // A null function comes back as null.
    Function *declared = templateDeclaration(function, snapshot);
    return declared ? declared : function;
}

} // namespace CppTools

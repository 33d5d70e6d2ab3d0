/*
 * Chooses an icon for a symbol in two steps: iconTypeForSymbol sorts the symbol into an IconType,
 * and iconForType turns that into an entry of m_icons, which the constructor fills. The table of
 * image names, the enum order and the arithmetic in byAccess depend on one another, so a new icon
 * type has to be placed with all three in mind.
 */
#include "icons.h"

#include "symbols.h"

#include <utils/imagecache.h>

namespace CPlusPlus {

namespace {

// In IconType order.
const char *const imageNames[] = {
    "class", "struct", "enum", "enumerator",
    "func", "func_prot", "func_priv", "func_st", "func_prot_st", "func_priv_st",
    "namespace",
    "var", "var_prot", "var_priv", "var_st", "var_prot_st", "var_priv_st",
    "signal", "slot", "slot_prot", "slot_priv",
    "keyword", "macro"
};

// Catches a missing or extra name, but not two names in the wrong order.
static_assert(sizeof(imageNames) / sizeof(imageNames[0]) == Icons::Unknown,
              "one image for each icon type");

// The first of the three types for public, protected or private; Unknown for
// the Objective-C package access.
Icons::IconType byAccess(const Symbol *symbol, Icons::IconType publicType)
{
    switch (symbol->visibility()) {
    case Symbol::Public:
        return publicType;
    case Symbol::Protected:
        // Relies on public, protected and private standing next to each other in IconType:
        // SlotPublic is 18, so a protected slot gives 19, SlotProtected.
        return Icons::IconType(publicType + 1);
    case Symbol::Private:
        return Icons::IconType(publicType + 2);
    case Symbol::Package:
        break;
    }
    return Icons::Unknown;
}

} // namespace

Icons::Icons()
{
    for (int type = 0; type < Unknown; ++type) {
        m_icons[type] = Utils::ImageCache::icon(QLatin1String(":/codemodel/images/")
                                                + QLatin1String(imageNames[type])
                                                + QLatin1String(".png"));
    }
}

QIcon Icons::iconForSymbol(const Symbol *symbol) const
{
    return iconForType(iconTypeForSymbol(symbol));
}

QIcon Icons::iconForType(IconType type) const
{
    // Unknown equals the array size, so it must be refused here too.
    if (type < 0 || type >= Unknown)
        return QIcon();
    return m_icons[type];
}

QIcon Icons::keywordIcon() const
{
    return iconForType(Keyword);
}

QIcon Icons::macroIcon() const
{
    return iconForType(Macro);
}

Icons::IconType Icons::iconTypeForSymbol(const Symbol *symbol)
{
    // A template takes the icon of what it declares; one with no declaration goes on through the
    // tests below.
    if (const Template *templ = symbol->asTemplate()) {
        if (const Symbol *declaration = templ->declaration())
            return iconTypeForSymbol(declaration);
    }

    const FullySpecifiedType type = symbol->type();
    const Function *function = symbol->asFunction();
    // A function that is only declared is a declaration with a function type, and would get a
    // variable's icon without this step.
    if (!function && symbol->isDeclaration())
        function = type->asFunctionType();
    if (function) {
        // A declared slot's function type keeps the default access: the
        // declaration has the section's.
        if (function->isSlot())
            return byAccess(symbol, SlotPublic);
        if (function->isSignal())
            return Signal;
        return byAccess(symbol, symbol->isStatic() ? FuncPublicStatic : FuncPublic);
    }

    // Has to precede the next test, which would answer first for an enumerator that is a
    // declaration.
    if (symbol->enclosingScope() && symbol->enclosingScope()->isEnum())
        return Enumerator;
    if (symbol->isDeclaration() || symbol->isArgument())
        return byAccess(symbol, symbol->isStatic() ? VarPublicStatic : VarPublic);
    if (symbol->isEnum())
        return Enum;
    if (symbol->isForwardClassDeclaration())
        return Class;
    // The qualified name is needed because plain Class means the enumerator inside Icons.
    if (const CPlusPlus::Class *klass = symbol->asClass())
        return klass->isStruct() ? Struct : Class;
    if (symbol->isObjCClass() || symbol->isObjCForwardClassDeclaration()
        || symbol->isObjCProtocol() || symbol->isObjCForwardProtocolDeclaration()) {
        return Class;
    }
    if (symbol->isObjCMethod())
        return FuncPublic;
    if (symbol->isNamespace())
        return Namespace;
    if (symbol->isTypenameArgument())
        return Class;
    if (symbol->isUsingNamespaceDirective() || symbol->isUsingDeclaration())
        return Namespace;
    return Unknown;
}

} // namespace CPlusPlus

#pragma once

#include <QIcon>

namespace CPlusPlus {

class Symbol;

// The small pictures shown beside symbols in outlines, completion lists and
// search results. The icons read their images only when first painted, so an
// object can be made during start-up.
class Icons
{
public:
    // On int, so that iconForType can be handed any int and answer it.
    enum IconType : int {
        Class = 0,
        Struct,
        Enum,
        Enumerator,
        FuncPublic,
        FuncProtected,
        FuncPrivate,
        FuncPublicStatic,
        FuncProtectedStatic,
        FuncPrivateStatic,
        Namespace,
        VarPublic,
        VarProtected,
        VarPrivate,
        VarPublicStatic,
        VarProtectedStatic,
        VarPrivateStatic,
        Signal,
        SlotPublic,
        SlotProtected,
        SlotPrivate,
        Keyword,
        Macro,
        Unknown
    };

    Icons();

    QIcon iconForSymbol(const Symbol *symbol) const;
    // Empty for Unknown and any value out of range.
    QIcon iconForType(IconType type) const;
    QIcon keywordIcon() const;
    QIcon macroIcon() const;

    static IconType iconTypeForSymbol(const Symbol *symbol);

private:
    QIcon m_icons[Unknown];
};

} // namespace CPlusPlus

#include "icons.h"

namespace CPlusPlus {

Icons::Icons() = default;

QIcon Icons::iconForSymbol(const Symbol *symbol) const
{
    return iconForType(iconTypeForSymbol(symbol));
}

QIcon Icons::iconForType(IconType type) const
{
    Q_UNUSED(type)
    return QIcon();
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
    Q_UNUSED(symbol)
    return Unknown;
}

} // namespace CPlusPlus

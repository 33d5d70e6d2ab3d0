/*
 * Renders a macro record as directive text: toString() puts the body straight behind the head from
 * declarationText(), whose trailing blank separates the two.
 */
#include "macro.h"

namespace CPlusPlus {

QString Macro::declarationText() const
{
    QString text = isUndefinition() ? QStringLiteral("#undef ") : QStringLiteral("#define ");
    text += decodedName();
    if (isFunctionLike()) {
        text += QLatin1Char('(');
        for (int i = 0; i < m_parameters.size(); ++i) {
            if (i)
                text += QLatin1String(", ");
            // The unnamed variadic parameter shows only as the dots below.
            if (m_parameters.at(i) != "__VA_ARGS__")
                text += QString::fromUtf8(m_parameters.at(i));
        }
        // With parameters a and __VA_ARGS__ the loop leaves "a, " and the dots complete "(a,
        // ...)"; a named last parameter gives "(args...)".
        if (isVariadic())
            text += QLatin1String("...");
        text += QLatin1Char(')');
    }
    text += QLatin1Char(' ');
    return text;
}

QString Macro::toString() const
{
    return declarationText() + QString::fromUtf8(m_bodyText);
}

} // namespace CPlusPlus

/*
 * Judges text while it is typed, in the order sign, prefix, digits, range. Text that further
 * typing could complete is Intermediate, and a character that fits nowhere is Invalid.
 */
#include "integervalidator.h"

namespace Debugger::Internal {

IntegerValidator::IntegerValidator(QObject *parent)
    : QValidator(parent)
{
}

static bool isDigitOfBase(QChar c, int base)
{
    // Compares code units, so digits of other scripts fail. For base 8, '7' passes and '8' does
    // not.
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return int(u - '0') < base;
    if (base == 16)
        return (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
    return false;
}

QValidator::State IntegerValidator::validate(QString &text, int &) const
{
    const int base = m_base;
    const bool isSigned = m_isSigned;

    if (text.isEmpty())
        return Intermediate;

    int pos = 0;
    if (isSigned && text.at(0) == QLatin1Char('-')) {
        if (text.size() == 1)
            return Intermediate;
        pos = 1;
    }

    // Only a lower-case x: a capital one is a letter beyond f.
    if (base == 16 && text.size() - pos >= 2 && text.at(pos) == QLatin1Char('0')
            && text.at(pos + 1) == QLatin1Char('x')) {
        if (text.size() == pos + 2)
            return Intermediate;
        // With "-0x1F", pos goes from 0 to 1 to 3, and the loop sees just "1F". The conversions
        // below get the whole text, as they accept sign and prefix themselves.
        pos += 2;
    }

    for (int i = pos; i < text.size(); ++i) {
        if (!isDigitOfBase(text.at(i), base))
            return Invalid;
    }

    if (m_isBigInt)
        return Acceptable;

    bool ok = false;
    if (isSigned)
        text.toLongLong(&ok, base);
    else
        text.toULongLong(&ok, base);
    // Digits that do not fit yet may still be shortened into range.
    return ok ? Acceptable : Intermediate;
}

} // namespace Debugger::Internal

#include "disassemblerline.h"

namespace Debugger::Internal {

static bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// Reads "0x..." or a bare address of at least eight digits, "0000000a`00401136"
// included. Shorter bare numbers are the line numbers of a mixed listing.
static quint64 leadingAddress(const QString &text)
{
    int pos = 0;
    while (pos < text.size() && text.at(pos).isSpace())
        ++pos;
    // The current instruction's marker.
    if (text.midRef(pos, 2) == QLatin1String("=>") || text.midRef(pos, 2) == QLatin1String("->")) {
        pos += 2;
        while (pos < text.size() && text.at(pos).isSpace())
            ++pos;
    }
    bool prefixed = false;
    if (text.midRef(pos, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
        prefixed = true;
        pos += 2;
    }
    QString digits;
    int count = 0;
    for (; pos < text.size(); ++pos) {
        const QChar c = text.at(pos);
        if (isHexDigit(c)) {
            digits.append(c);
            ++count;
        } else if (c == QLatin1Char('`') && count == 8) {
            continue;
        } else {
            break;
        }
    }
    if (digits.isEmpty() || digits.size() > 16 || (!prefixed && digits.size() < 8))
        return 0;
    // The address ends the token; "0040113a:" and "0x401136 <+0>" both do.
    if (pos < text.size()) {
        const QChar next = text.at(pos);
        if (!next.isSpace() && next != QLatin1Char(':') && next != QLatin1Char('<'))
            return 0;
    }
    bool ok = false;
    const quint64 address = digits.toULongLong(&ok, 16);
    return ok ? address : 0;
}

DisassemblerLine DisassemblerLine::fromString(const QString &line)
{
    DisassemblerLine result;
    result.data = line;
    result.address = leadingAddress(line);
    return result;
}

} // namespace Debugger::Internal

/*
 * Renders a disassembly line as document text and reads the address back out of such text. The two
 * are not full inverses: fromString() restores only the address, and the offset, bytes and
 * instruction all land in the data.
 */
#include "disassemblerline.h"

namespace Debugger::Internal {

QString DisassemblerLine::toString(int maxOp) const
{
    const QString blanks8(8, QLatin1Char(' '));
    QString result;
    if (isAssembler()) {
        result = QLatin1String("0x") + QString::number(address, 16) + QLatin1String("  ");
        // "<+0x0004> " is ten characters wide, the same as the blanks for offset 0, so the byte
        // column lines up for offsets up to 0xffff.
        if (offset)
            result += QString::fromLatin1("<+0x%1> ").arg(offset, 4, 16, QLatin1Char('0'));
        else
            result += QString(10, QLatin1Char(' '));
        result += QLatin1String("       ") + bytes + QLatin1Char(' ');
        if (maxOp > bytes.size())
            result += QString(maxOp - bytes.size(), QLatin1Char(' '));
        result += data;
        return result;
    }
    if (isCode()) {
        result = blanks8 + QString::number(lineNumber);
        // A one-digit hunk such as " [2]" takes four characters, like the blanks used without one.
        if (hunk)
            result += QLatin1String(" [") + QString::number(hunk) + QLatin1Char(']');
        else
            result += QLatin1String("    ");
        return result + data;
    }
    return blanks8 + data;
}

// address-part := ["0x"] hex-digits | 8-hex-digits "`" 8-hex-digits, ended
// by the first blank, ':' or tab (one trailing ':' is dropped).
DisassemblerLine DisassemblerLine::fromString(const QString &text)
{
    DisassemblerLine line;
    int pos = -1;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(' ') || c == QLatin1Char(':') || c == QLatin1Char('\t')) {
            pos = i;
            break;
        }
    }
    // A long first word whose middle reads as a number: the address is the
    // first 19 characters.
    if (pos > 19 && text.mid(3, 16).toULongLong() != 0)
        pos = 19;

    QString addressPart = pos == -1 ? text : text.left(pos);
    // Joins a 64-bit address printed in two halves: "00007ff6`12345678" becomes
    // "00007ff612345678".
    if (addressPart.size() >= 9 && addressPart.at(8) == QLatin1Char('`'))
        addressPart.remove(8, 1);
    if (addressPart.endsWith(QLatin1Char(':')))
        addressPart.chop(1);
    if (addressPart.startsWith(QLatin1String("0x")))
        addressPart.remove(0, 2);

    bool ok = false;
    const quint64 address = addressPart.toULongLong(&ok, 16);
    if (ok) {
        line.address = address;
        line.data = text.mid(pos + 1);
    } else {
        // The address stays 0 and no line number is set, so the line counts as a comment.
        line.data = text;
    }
    return line;
}

} // namespace Debugger::Internal

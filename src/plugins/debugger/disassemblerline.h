#pragma once

#include <QByteArray>
#include <QString>

namespace Debugger::Internal {

// One line of a disassembly document: an instruction (address not 0), a
// source line of a mixed listing (address 0, line number not 0) or a comment.
class DisassemblerLine
{
public:
    // Reads the address a rendered or engine-printed line starts with; the
    // rest of the line becomes the data. Lines without one keep their text.
    static DisassemblerLine fromString(const QString &text);

    bool isAssembler() const { return address != 0; }
    bool isCode() const { return address == 0 && lineNumber != 0; }
    bool isComment() const { return address == 0 && lineNumber == 0; }

    // The document line; maxOp is the width of the byte column.
    QString toString(int maxOp = 0) const;

    quint64 address = 0;
    QString function;
    QString fileName;
    uint offset = 0;
    uint lineNumber = 0;
    // Numbers the pieces of a source line split by reordered instructions.
    uint hunk = 0;
    QByteArray rawData;
    QString data;
    QString bytes;
};

} // namespace Debugger::Internal

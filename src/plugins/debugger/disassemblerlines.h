#pragma once

#include "disassemblerline.h"

#include <QHash>
#include <QVector>

namespace Debugger::Internal {

// The disassembly of one range, with the document line of each address.
// The gdb engine feeds it gdb's "disassemble" output line by line; other
// engines append parsed lines.
class DisassemblerLines
{
public:
    int size() const { return m_lines.size(); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    const DisassemblerLine &at(int index) const { return m_lines.at(index); }
    DisassemblerLine &at(int index) { return m_lines[index]; }

    int bytesLength() const { return m_bytesLength; }
    void setBytesLength(int width) { m_bytesLength = width; }

    void appendLine(const DisassemblerLine &line);
    void appendComment(const QString &text);
    // One line of the file, read through a cache of the last file read; the
    // file is read again when its size or modification time changed.
    void appendSourceLine(const QString &fileName, uint lineNumber);
    void appendUnparsed(const QString &text);

    bool coversAddress(quint64 address) const { return m_rowCache.value(address) != 0; }
    // The 1-based document line of an address, 0 when none.
    int lineForAddress(quint64 address) const { return m_rowCache.value(address); }
    // The first and the last instruction's address, 0 without instructions.
    quint64 startAddress() const;
    quint64 endAddress() const;

    QString toString() const;

private:
    QString m_lastFunction;
    int m_bytesLength = 0;
    QVector<DisassemblerLine> m_lines;
    QHash<quint64, int> m_rowCache;
};

} // namespace Debugger::Internal

#pragma once

#include <QString>

namespace Debugger::Internal {

// One line of a disassembly listing. Instruction lines carry their address;
// source lines of a mixed listing and comments have address 0.
class DisassemblerLine
{
public:
    static DisassemblerLine fromString(const QString &line);

    bool isAssembler() const { return address != 0; }

    quint64 address = 0;
    QString data;
};

} // namespace Debugger::Internal

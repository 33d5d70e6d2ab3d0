#pragma once

#include "disassemblerline.h"

#include <QHash>
#include <QVector>

namespace Debugger::Internal {

// The disassembly of one range, with the document line of each address.
class DisassemblerLines
{
public:
};

} // namespace Debugger::Internal

#include "terminal.h"

namespace Debugger::Internal {

Terminal::Terminal(QObject *parent)
    : QObject(parent)
{
}

void Terminal::setup()
{
    // No relay here: engines check isUsable() and connect nothing.
}

} // namespace Debugger::Internal

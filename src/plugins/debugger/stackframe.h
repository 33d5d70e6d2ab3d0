#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

namespace Debugger::Internal {

// One frame of the debugged program's call stack.
class StackFrame
{
public:
    StackFrame() = default;

    // A frame with a source location that has debug information.
    bool isUsable() const { return usable; }
    void clear() { *this = StackFrame(); }

    QString level;
    QString function;
    QString file;
    QString module;
    QString receiver;
    int line = -1;
    quint64 address = 0;
    bool usable = false;
};

using StackFrames = QList<StackFrame>;

} // namespace Debugger::Internal

Q_DECLARE_METATYPE(Debugger::Internal::StackFrame)

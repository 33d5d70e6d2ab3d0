#pragma once

#include <QMetaType>
#include <QString>

namespace Debugger::Internal {

enum ContextDataType
{
    UnknownLocation = 0,
    LocationByFile = 1,
    LocationByAddress = 2
};

// A place in an editor that a breakpoint or a run-to/jump-to can refer to.
struct ContextData
{
    bool isValid() const { return type != UnknownLocation; }

    ContextDataType type = UnknownLocation;
    QString fileName;
    int lineNumber = 0;
    quint64 address = 0;
};

} // namespace Debugger::Internal

Q_DECLARE_METATYPE(Debugger::Internal::ContextData)

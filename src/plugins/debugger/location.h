#pragma once

#include "stackframe.h"

#include <QString>

namespace Debugger {
namespace Internal {

// A place to show: a file position or an address, with or without the marker.
class Location
{
public:
    Location() = default;
    Location(const QString &file, int line, bool marker = true)
        : m_needsMarker(marker), m_lineNumber(line), m_fileName(file)
    {}
    Location(quint64 address) : m_address(address) {}
    Location(const StackFrame &frame, bool marker = true);

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &name) { m_fileName = name; }
    int lineNumber() const { return m_lineNumber; }
    void setLineNumber(int line) { m_lineNumber = line; }
    QString functionName() const { return m_functionName; }
    void setFunctionName(const QString &name) { m_functionName = name; }
    QString from() const { return m_from; }
    void setFrom(const QString &module) { m_from = module; }
    quint64 address() const { return m_address; }
    void setAddress(quint64 address) { m_address = address; }
    bool needsMarker() const { return m_needsMarker; }
    void setNeedsMarker(bool on) { m_needsMarker = on; }
    // Carried along for the views; the engine core only copies it.
    bool needsRaise() const { return m_needsRaise; }
    void setNeedsRaise(bool on) { m_needsRaise = on; }
    // Without debug information the place is shown as disassembly.
    bool hasDebugInfo() const { return m_hasDebugInfo; }
    void setHasDebugInfo(bool on) { m_hasDebugInfo = on; }

private:
    bool m_needsMarker = false;
    bool m_needsRaise = true;
    bool m_hasDebugInfo = true;
    int m_lineNumber = -1;
    QString m_fileName;
    QString m_functionName;
    QString m_from; // the module
    quint64 m_address = 0;
};

} // namespace Internal
} // namespace Debugger

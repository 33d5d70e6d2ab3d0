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
        : m_fileName(file), m_lineNumber(line), m_needsMarker(marker)
    {}
    Location(quint64 address) : m_address(address) {}
    Location(const StackFrame &frame, bool marker = true)
        : m_fileName(frame.file), m_lineNumber(frame.line), m_functionName(frame.function),
          m_from(frame.module), m_address(frame.address), m_needsMarker(marker)
    {}

    QString fileName() const { return m_fileName; }
    int lineNumber() const { return m_lineNumber; }
    QString functionName() const { return m_functionName; }
    QString from() const { return m_from; }
    quint64 address() const { return m_address; }
    bool needsMarker() const { return m_needsMarker; }
    void setNeedsMarker(bool on) { m_needsMarker = on; }
    bool needsRaise() const { return m_needsRaise; }
    void setNeedsRaise(bool on) { m_needsRaise = on; }
    void setFileName(const QString &name) { m_fileName = name; }
    void setFunctionName(const QString &name) { m_functionName = name; }
    void setFrom(const QString &module) { m_from = module; }
    void setAddress(quint64 address) { m_address = address; }

private:
    QString m_fileName;
    int m_lineNumber = 0;
    QString m_functionName;
    QString m_from; // the module
    quint64 m_address = 0;
    bool m_needsMarker = false;
    bool m_needsRaise = true;
};

} // namespace Internal
} // namespace Debugger

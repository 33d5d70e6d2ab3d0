#pragma once

#include <QMetaType>
#include <QString>

namespace Debugger::Internal {

// A breakpoint's number: major, and minor for the locations of one breakpoint.
class BreakpointModelId
{
public:
    BreakpointModelId() = default;
    explicit BreakpointModelId(int major, int minor = 0) : m_major(major), m_minor(minor) {}

    bool isValid() const { return m_major > 0; }
    bool isMajor() const { return m_major > 0 && m_minor == 0; }
    int majorPart() const { return m_major; }
    int minorPart() const { return m_minor; }
    QString toString() const;

    bool operator==(const BreakpointModelId &other) const
    { return m_major == other.m_major && m_minor == other.m_minor; }
    bool operator!=(const BreakpointModelId &other) const { return !(*this == other); }

private:
    int m_major = 0;
    int m_minor = 0;
};

enum BreakpointType
{
    UnknownBreakpointType = 0,
    BreakpointByFileAndLine = 1,
    BreakpointByFunction = 2,
    BreakpointByAddress = 3
};

enum BreakpointPathUsage
{
    BreakpointPathUsageEngineDefault = 0,
    BreakpointUseFullPath = 1,
    BreakpointUseShortPath = 2
};

// The user's side of a breakpoint.
class BreakpointParameters
{
public:
    explicit BreakpointParameters(BreakpointType type = UnknownBreakpointType);

    // Whether both stand for the same place (the search of the margin menu).
    bool isSimilarTo(const BreakpointParameters &other) const;
    bool isValid() const { return type != UnknownBreakpointType; }
    bool operator==(const BreakpointParameters &other) const;
    bool operator!=(const BreakpointParameters &other) const { return !(*this == other); }

    BreakpointType type;
    bool enabled = true;
    BreakpointPathUsage pathUsage = BreakpointPathUsageEngineDefault;
    QString fileName;
    QString condition;
    int ignoreCount = 0;
    int lineNumber = 0;
    quint64 address = 0;
    int threadSpec = -1;
    QString functionName;
    QString module;
    QString command;
    QString message;
    bool tracepoint = false;
    bool oneShot = false;
};

// What an engine reported for a breakpoint it set.
class BreakpointResponse
{
public:
    bool isValid() const { return id.isValid(); }

    BreakpointModelId id;
    QString fileName;
    int lineNumber = 0;
    quint64 address = 0;
    bool pending = true;
};

} // namespace Debugger::Internal

Q_DECLARE_METATYPE(Debugger::Internal::BreakpointModelId)

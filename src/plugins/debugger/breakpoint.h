#pragma once

#include <QByteArray>
#include <QHash>
#include <QMetaType>
#include <QString>

namespace Debugger::Internal {

// The model's number of a breakpoint. The model hands out majors from 1 up
// with minor 0; 0 is never a breakpoint.
class BreakpointModelId
{
public:
    BreakpointModelId() = default;
    explicit BreakpointModelId(int major, int minor = 0)
        : m_major(quint16(major)), m_minor(quint16(minor)) {}
    // The decimal major; anything else (also "5.1") gives an invalid id.
    explicit BreakpointModelId(const QByteArray &text);

    bool isValid() const { return m_major != 0; }
    bool isMajor() const { return m_major != 0 && m_minor == 0; }
    int majorPart() const { return m_major; }
    int minorPart() const { return m_minor; }
    QString toString() const;
    QByteArray toByteArray() const;

    bool operator==(const BreakpointModelId &other) const
    { return m_major == other.m_major && m_minor == other.m_minor; }
    bool operator!=(const BreakpointModelId &other) const { return !(*this == other); }

private:
    quint16 m_major = 0;
    quint16 m_minor = 0;
};

inline uint qHash(const BreakpointModelId &id, uint seed = 0)
{
    return ::qHash(uint(id.minorPart()) << 16 | uint(id.majorPart()), seed);
}

// The engine's number of a breakpoint; 2.1 and 2.2 are two locations of the
// engine's breakpoint 2.
class BreakpointResponseId
{
public:
    BreakpointResponseId() = default;
    explicit BreakpointResponseId(int major, int minor = 0)
        : m_major(quint16(major)), m_minor(quint16(minor)) {}
    explicit BreakpointResponseId(const QByteArray &text);

    bool isValid() const { return m_major != 0; }
    bool isMinor() const { return m_major != 0 && m_minor != 0; }
    int majorPart() const { return m_major; }
    int minorPart() const { return m_minor; }
    QString toString() const;
    QByteArray toByteArray() const;

    bool operator==(const BreakpointResponseId &other) const
    { return m_major == other.m_major && m_minor == other.m_minor; }
    bool operator!=(const BreakpointResponseId &other) const { return !(*this == other); }

private:
    quint16 m_major = 0;
    quint16 m_minor = 0;
};

inline uint qHash(const BreakpointResponseId &id, uint seed = 0)
{
    return ::qHash(uint(id.minorPart()) << 16 | uint(id.majorPart()), seed);
}

enum BreakpointType : int
{
    UnknownBreakpointType = 0,
    BreakpointByFileAndLine = 1,
    BreakpointByFunction = 2,
    BreakpointByAddress = 3,
    BreakpointAtThrow = 4,
    BreakpointAtCatch = 5,
    BreakpointAtMain = 6,
    BreakpointAtFork = 7,
    BreakpointAtExec = 8,
    BreakpointAtSyscall = 9,
    WatchpointAtAddress = 10,
    WatchpointAtExpression = 11,
    BreakpointOnQmlSignalEmit = 12,
    BreakpointAtJavaScriptThrow = 13,
    LastBreakpointType = 14
};

// How an engine passes a breakpoint's file to its debugger.
enum PathUsage
{
    UseEngineDefault = 0,
    UseFullPath = 1,
    UseFileName = 2
};

// The parameter fields in which two breakpoint descriptions differ.
enum BreakpointChangePart : unsigned
{
    LocationChanged = 0x1,
    FunctionChanged = 0x2,
    AddressChanged = 0x4,
    ExpressionChanged = 0x8,
    ConditionChanged = 0x10,
    IgnoreCountChanged = 0x20,
    ThreadSpecChanged = 0x40,
    ModuleChanged = 0x80,
    TracepointChanged = 0x100,
    EnabledChanged = 0x200,
    TypeChanged = 0x400,
    PathUsageChanged = 0x800,
    CommandChanged = 0x1000,
    MessageChanged = 0x2000,
    OneShotChanged = 0x4000
};
using BreakpointChangeMask = unsigned;

// The user's side of a breakpoint.
class BreakpointParameters
{
public:
    explicit BreakpointParameters(BreakpointType type = UnknownBreakpointType);

    bool isValid() const;
    bool isWatchpoint() const
    { return type == WatchpointAtAddress || type == WatchpointAtExpression; }
    // Whether a C++ engine is responsible, not a QML or JavaScript one.
    bool isCppBreakpoint() const;

    BreakpointChangeMask changedParts(const BreakpointParameters &other) const;
    bool equals(const BreakpointParameters &other) const { return changedParts(other) == 0; }
    // Blanks do not count: "i == 1" matches "i==1".
    bool conditionMatches(const QByteArray &otherCondition) const;

    // Takes "file:line" as an engine reports it.
    void setLocationFromText(const QByteArray &location);
    QString toString() const;

    bool operator==(const BreakpointParameters &other) const { return equals(other); }
    bool operator!=(const BreakpointParameters &other) const { return !equals(other); }

    BreakpointType type;
    bool enabled = true;
    PathUsage pathUsage = UseEngineDefault;
    QString fileName;
    QByteArray condition;
    int ignoreCount = 0;
    int lineNumber = 0;
    quint64 address = 0;
    QString expression;
    quint32 size = 0;
    quint32 bitpos = 0;
    quint32 bitsize = 0;
    int threadSpec = -1;
    QString functionName;
    QString module;
    QString command;
    QString message;
    bool tracepoint = false;
    bool oneShot = false;
};

// The engine's side: what it actually set for a breakpoint.
class BreakpointResponse : public BreakpointParameters
{
public:
    BreakpointResponse() = default;

    // Takes the user's fields and forgets everything the engine reported.
    void assignParameters(const BreakpointParameters &params);
    QString toString() const;

    BreakpointResponseId id;
    bool pending = true;
    int hitCount = 0;
    bool multiple = false;
    int correctedLineNumber = 0;
};

QString typeDisplayName(BreakpointType type);
QString threadSpecText(int threadSpec);
int threadSpecFromText(const QString &text);

} // namespace Debugger::Internal

Q_DECLARE_METATYPE(Debugger::Internal::BreakpointModelId)

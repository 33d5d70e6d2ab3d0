#pragma once

#include "breakpoint.h"

#include <utils/treemodel.h>

#include <QCoreApplication>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>

namespace Debugger::Internal {

class BreakHandler;
class BreakpointItem;
class BreakpointMarker;
class DebuggerCommand;
class DebuggerEngine;

enum BreakpointState
{
    BreakpointNew = 0,
    BreakpointInsertRequested = 1,
    BreakpointInsertProceeding = 2,
    BreakpointChangeRequested = 3,
    BreakpointChangeProceeding = 4,
    BreakpointInserted = 5,
    BreakpointRemoveRequested = 6,
    BreakpointRemoveProceeding = 7,
    BreakpointDead = 8
};

// "<invalid state>" for anything outside the nine.
QString stateDisplayName(int state);
bool isAllowedTransition(BreakpointState from, BreakpointState to);

// One place an engine resolved a breakpoint to (engine number n.m).
class LocationItem : public Utils::TreeItem
{
public:
    explicit LocationItem(const BreakpointResponse &response) : params(response) {}

    QVariant data(int column, int role) const override;

    BreakpointResponse params;
};

// A guarded handle on one breakpoint of the model; it empties itself when
// the breakpoint is deleted. Every change on an empty handle does nothing.
class Breakpoint
{
    Q_DECLARE_TR_FUNCTIONS(Debugger::Internal::BreakHandler)

public:
    Breakpoint() = default;
    explicit Breakpoint(BreakpointItem *item);

    bool isValid() const;
    BreakpointItem *item() const { return m_item.data(); }

    BreakpointState state() const;
    BreakpointModelId id() const;
    BreakpointParameters parameters() const;
    BreakpointResponse response() const;
    DebuggerEngine *engine() const;
    QIcon icon() const;
    bool needsChange() const;

    BreakpointType type() const;
    QString fileName() const;
    int lineNumber() const;
    QString functionName() const;
    quint64 address() const;
    QByteArray condition() const;
    QString expression() const;
    int ignoreCount() const;
    int threadSpec() const;
    bool isEnabled() const;
    bool isOneShot() const;
    bool isTracepoint() const;
    // Where the editor mark sits.
    QString markerFileName() const;
    int markerLineNumber() const;

    // The user's side.
    void setEnabled(bool on) const;
    void setCondition(const QByteArray &condition) const;
    void setIgnoreCount(int count) const;
    void setThreadSpec(int spec) const;
    void setParameters(const BreakpointParameters &params) const;
    void removeBreakpoint() const;
    void gotoLocation() const;

    // The engine's side.
    void setEngine(DebuggerEngine *engine) const;
    void setResponse(const BreakpointResponse &response) const;
    void insertSubBreakpoint(const BreakpointResponse &response) const;
    void setMarkerFileAndLine(const QString &fileName, int lineNumber) const;
    void fillCommandArguments(DebuggerCommand *command) const;

    void notifyBreakpointInsertProceeding() const;
    void notifyBreakpointInsertOk() const;
    void notifyBreakpointInsertFailed() const;
    void notifyBreakpointChangeAfterInsertNeeded() const;
    void notifyBreakpointChangeProceeding() const;
    void notifyBreakpointChangeOk() const;
    void notifyBreakpointNeedsReinsertion() const;
    void notifyBreakpointRemoveProceeding() const;
    void notifyBreakpointRemoveOk() const;
    void notifyBreakpointReleased() const;
    void dropEngineDeletedBreakpoint() const;

    QString breakpointHitMessage(int number, const QString &threadId) const;
    // The same for a breakpoint known by its id only: gdb deletes a one-shot
    // breakpoint before it reports the stop at it.
    static QString breakpointHitMessage(BreakpointModelId id, int number,
                                        const QString &threadId);
    QString watchpointAtAddressHitMessage(int number, quint64 address) const;
    QString watchpointAtAddressHitMessage(int number, quint64 address,
                                          const QString &threadId) const;
    QString watchpointAtExpressionHitMessage(int number, const QString &expression) const;
    QString watchpointAtExpressionHitMessage(int number, const QString &expression,
                                             const QString &threadId) const;

    bool operator==(const Breakpoint &other) const { return m_item == other.m_item; }
    bool operator!=(const Breakpoint &other) const { return !(*this == other); }

private:
    void gotoState(BreakpointState target, BreakpointState assumedCurrent) const;

    QPointer<BreakpointItem> m_item;
};

using Breakpoints = QList<Breakpoint>;

uint qHash(const Breakpoint &breakpoint, uint seed = 0);

// One breakpoint of the model: the user's parameters, the engine that
// claimed it with what it reported, the editor marker and the locations.
class BreakpointItem : public QObject, public Utils::TreeItem
{
    Q_OBJECT

public:
    explicit BreakpointItem(BreakHandler *handler);
    ~BreakpointItem() override;

    QVariant data(int column, int role) const override;

    BreakHandler *handler() const { return m_handler; }
    BreakpointModelId id() const { return m_id; }
    BreakpointState state() const { return m_state; }
    const BreakpointParameters &parameters() const { return m_params; }
    const BreakpointResponse &response() const { return m_response; }
    DebuggerEngine *engine() const;
    BreakpointMarker *marker() const { return m_marker; }

    QIcon icon() const;
    void setState(BreakpointState state);
    void removeBreakpoint();
    void scheduleDeletion();
    bool needsChange() const;
    bool isLocatedAt(const QString &fileName, int lineNumber, bool useMarkerPosition) const;
    QString toToolTip() const;

    QString markerFileName() const;
    int markerLineNumber() const;
    void updateMarker();
    void destroyMarker();
    void updateMarkerIcon();
    void changeLineNumberFromMarker(int lineNumber);
    // What the marker writes back into the user's side.
    void setUserFileName(const QString &fileName);
    void setUserLineNumber(int lineNumber);
    // Claimed by an engine whose session is under way.
    bool isEngineRunning() const;

private:
    friend class BreakHandler;
    friend class Breakpoint;

    BreakHandler *m_handler;
    BreakpointModelId m_id;
    BreakpointParameters m_params;
    BreakpointState m_state = BreakpointNew;
    QPointer<DebuggerEngine> m_engine;
    BreakpointResponse m_response;
    BreakpointMarker *m_marker = nullptr;
};

} // namespace Debugger::Internal

/*
 * Declares a Qt tree model whose lookups hand out Breakpoint values by id, position, address or an
 * engine's response. A pending synchronisation is known by one timer id, which isSyncScheduled
 * tests, and its receiver is one static hook shared by all instances. BreakpointItem is a friend
 * and so can use the private members as well as the public calls.
 */
#pragma once

#include "breakpointitem.h"

#include <utils/treemodel.h>

#include <functional>

namespace Debugger::Internal {

// The global breakpoint model, kept in the session. Every change asks all
// running engines to synchronise 10 ms later; one request covers all changes
// made in between.
class BreakHandler : public Utils::TreeModel
{
    Q_OBJECT

public:
    enum Column { NumberColumn, FunctionColumn, FileColumn, LineColumn, AddressColumn,
                  ConditionColumn, IgnoreColumn, ThreadsColumn, ColumnCount };
    // The user's own value of a cell.
    enum { RawRole = Qt::UserRole + 1 };

    using SynchronizeHook = std::function<void()>;
    // Who synchronises the engines' breakpoints; without one nothing happens.
    static void setSynchronizeHook(const SynchronizeHook &hook);

    BreakHandler();
    ~BreakHandler() override;

    // Hands out this object itself under its Qt base type; the caller gets neither a copy nor
    // ownership.
    QAbstractItemModel *model() { return this; }

    void loadSessionData();
    void saveSessionData();

    void appendBreakpoint(const BreakpointParameters &params);
    void appendBreakpointInternal(const BreakpointParameters &params);
    void setWatchpointAtAddress(quint64 address, unsigned size);
    void setWatchpointAtExpression(const QString &expression);
    void adoptEngineBreakpoint(const BreakpointResponse &response, DebuggerEngine *engine);

    Breakpoint breakpointById(BreakpointModelId id) const;
    Breakpoint breakpointByResponseId(BreakpointResponseId id) const;
    Breakpoint breakpointAtFileAndLine(const QString &fileName, int lineNumber,
                                       bool useMarkerPosition) const;
    Breakpoint breakpointAtAddress(quint64 address) const;
    Breakpoint matchingBreakpoint(const BreakpointResponse &response) const;
    Breakpoint existingWatchpoint(const BreakpointParameters &params) const;
    Breakpoint breakpointForIndex(const QModelIndex &index) const;
    Breakpoints breakpointsForIndexes(const QModelIndexList &indexes) const;
    Breakpoints allBreakpoints() const;
    Breakpoints breakpointsOfEngine(const DebuggerEngine *engine) const;
    Breakpoints unclaimedBreakpoints() const;

    void scheduleSync();
    bool isSyncScheduled() const { return m_syncTimerId != -1; }

    // Q_INVOKABLE lets these two be called by name through the meta-object system. The argument
    // type carries its full namespace because Qt matches such calls by the text of the type name.
    Q_INVOKABLE void changeLineNumberFromMarkerHelper(Debugger::Internal::BreakpointModelId id);
    Q_INVOKABLE void deletionHelper(Debugger::Internal::BreakpointModelId id);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    friend class BreakpointItem;

    BreakpointModelId nextId() const;
    BreakpointItem *itemById(BreakpointModelId id) const;
    void loadBreakpoints();
    void saveBreakpoints();

    // -1 means that no timer is running. Qt gives no timer that id, so isSyncScheduled needs no
    // separate flag.
    int m_syncTimerId = -1;
};

} // namespace Debugger::Internal

#pragma once

#include "breakpoint.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace Debugger::Internal {

class BreakHandler;

// A guarded handle on one breakpoint of the model: invalid when none was
// found or the breakpoint is gone; then every operation does nothing.
class Breakpoint
{
public:
    Breakpoint() = default;

    bool isValid() const;
    BreakpointModelId id() const { return isValid() ? m_id : BreakpointModelId(); }
    BreakpointParameters parameters() const;
    BreakpointResponse response() const;
    void setResponse(const BreakpointResponse &response);
    bool isEnabled() const;
    void setEnabled(bool on) const;
    void removeBreakpoint() const;
    QString fileName() const;
    int lineNumber() const;
    // The file the breakpoint's marker is shown in.
    QString markerFileName() const;

    bool operator==(const Breakpoint &other) const
    { return m_handler == other.m_handler && id() == other.id(); }

private:
    friend class BreakHandler;
    Breakpoint(BreakHandler *handler, BreakpointModelId id) : m_handler(handler), m_id(id) {}

    QPointer<BreakHandler> m_handler;
    BreakpointModelId m_id;
};

using Breakpoints = QList<Breakpoint>;

// The global breakpoint model: the breakpoints view's model, kept in the
// session. Changes ask all engines to synchronise shortly after.
class BreakHandler : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { NumberColumn, FunctionColumn, FileColumn, LineColumn, AddressColumn,
                  ConditionColumn, IgnoreColumn, ThreadsColumn, ColumnCount };

    using SynchronizeHook = std::function<void()>;
    // Who synchronises the engines' breakpoints; without one nothing happens.
    static void setSynchronizeHook(const SynchronizeHook &hook);

    BreakHandler();

    QAbstractItemModel *model() { return this; }

    void readFromSession();
    void writeToSession() const;

    void appendBreakpoint(const BreakpointParameters &parameters);
    void removeAll();
    Breakpoints breakpoints() const;
    Breakpoint breakpointById(BreakpointModelId id) const;
    Breakpoint breakpointAt(int row) const;

    // First in model order whose (reported when useEngineLine, else set) line
    // and whose reported or marker file match.
    Breakpoint findBreakpointByFileAndLine(const QString &fileName, int lineNumber,
                                           bool useEngineLine = true) const;
    Breakpoint findBreakpointByAddress(quint64 address) const;
    Breakpoint findSimilarBreakpoint(const BreakpointParameters &needle) const;

    bool isSynchronizationScheduled() const { return m_syncTimer.isActive(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    friend class Breakpoint;

    struct Item
    {
        BreakpointModelId id;
        BreakpointParameters parameters;
        BreakpointResponse response;
    };

    int rowOf(BreakpointModelId id) const;
    const Item *item(BreakpointModelId id) const;
    void setEnabled(BreakpointModelId id, bool on);
    void removeBreakpoint(BreakpointModelId id);
    void setResponse(BreakpointModelId id, const BreakpointResponse &response);
    void scheduleSynchronization();

    QList<Item> m_items;
    int m_nextMajor = 1;
    QTimer m_syncTimer;
};

} // namespace Debugger::Internal

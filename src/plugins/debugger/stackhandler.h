#pragma once

#include "stackframe.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QVariant>

namespace Debugger::Internal {

class DebuggerEngine;
class GdbMi;

// The mark of the current row of the stack, threads and snapshot models, or
// the blank of every other row.
QIcon rowMarkerIcon(bool current);

// The call stack of the current thread, as the stack view's model. A trailing
// "<More>" row stands for the frames not fetched yet.
class StackHandler : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { LevelColumn, FunctionColumn, FileColumn, LineColumn, AddressColumn, ColumnCount };

    explicit StackHandler(DebuggerEngine *engine = nullptr);

    QAbstractItemModel *model() { return this; }

    void setFrames(const StackFrames &frames, bool canExpand = false);
    // A list of frame records; isFull when the engine fetched the whole stack.
    void setFramesAndCurrentIndex(const GdbMi &framesMi, bool isFull);
    void prependFrames(const StackFrames &frames);
    void removeAll();
    const StackFrames &frames() const { return m_stackFrames; }
    int stackSize() const { return m_stackFrames.size(); }
    bool isContentsValid() const { return m_contentsValid; }
    bool canExpand() const { return m_canExpand; }

    // -1 when there is no current frame.
    int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int level);
    StackFrame currentFrame() const;
    StackFrame frameAt(int index) const;
    int firstUsableIndex() const;

    // Stale frames show disabled and unmarked until the next frames arrive.
    void scheduleResetLocation();
    void resetLocation();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void stackChanged();
    void currentIndexChanged();

private slots:
    void resetModel();

private:
    DebuggerEngine *m_engine; // not owned
    StackFrames m_stackFrames;
    int m_currentIndex = -1;
    bool m_canExpand = false;
    bool m_resetLocationScheduled = false;
    bool m_contentsValid = false;
};

} // namespace Debugger::Internal

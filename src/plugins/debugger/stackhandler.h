#pragma once

#include "stackframe.h"

#include <QAbstractTableModel>

namespace Debugger::Internal {

// The call stack of the current thread, as the stack view's model.
class StackHandler : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { LevelColumn, FunctionColumn, FileColumn, LineColumn, AddressColumn, ColumnCount };

    StackHandler();

    QAbstractItemModel *model() { return this; }

    void setFrames(const StackFrames &frames, bool canExpand = false);
    void removeAll();
    StackFrames frames() const { return m_frames; }
    int stackSize() const { return m_frames.size(); }
    bool isContentsValid() const { return m_contentsValid; }
    bool canExpand() const { return m_canExpand; }

    // Negative when there is no current frame.
    int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int index);
    StackFrame currentFrame() const;
    StackFrame frameAt(int index) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void currentIndexChanged();

private:
    StackFrames m_frames;
    int m_currentIndex = -1;
    bool m_canExpand = false;
    bool m_contentsValid = false;
};

} // namespace Debugger::Internal

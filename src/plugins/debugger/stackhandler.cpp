#include "stackhandler.h"

namespace Debugger::Internal {

StackHandler::StackHandler()
{
    setObjectName(QLatin1String("StackModel"));
}

void StackHandler::setFrames(const StackFrames &frames, bool canExpand)
{
    beginResetModel();
    m_frames = frames;
    m_canExpand = canExpand;
    m_contentsValid = true;
    if (m_currentIndex >= m_frames.size())
        m_currentIndex = m_frames.isEmpty() ? -1 : 0;
    else if (m_currentIndex < 0 && !m_frames.isEmpty())
        m_currentIndex = 0;
    endResetModel();
    emit currentIndexChanged();
}

void StackHandler::removeAll()
{
    beginResetModel();
    m_frames.clear();
    m_currentIndex = -1;
    m_canExpand = false;
    m_contentsValid = false;
    endResetModel();
    emit currentIndexChanged();
}

void StackHandler::setCurrentIndex(int index)
{
    if (index == m_currentIndex || index < -1 || index >= m_frames.size())
        return;
    const int old = m_currentIndex;
    m_currentIndex = index;
    if (old >= 0)
        emit dataChanged(this->index(old, 0), this->index(old, ColumnCount - 1));
    if (index >= 0)
        emit dataChanged(this->index(index, 0), this->index(index, ColumnCount - 1));
    emit currentIndexChanged();
}

StackFrame StackHandler::currentFrame() const
{
    return frameAt(m_currentIndex);
}

StackFrame StackHandler::frameAt(int index) const
{
    if (index < 0 || index >= m_frames.size())
        return StackFrame();
    return m_frames.at(index);
}

int StackHandler::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_frames.size();
}

int StackHandler::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StackHandler::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_frames.size())
        return QVariant();
    const StackFrame &frame = m_frames.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case LevelColumn: return frame.level;
        case FunctionColumn: return frame.function;
        case FileColumn: return frame.file.isEmpty() ? frame.module : frame.file;
        case LineColumn: return frame.line > 0 ? QVariant(frame.line) : QVariant();
        case AddressColumn:
            return frame.address ? QVariant(QLatin1String("0x") + QString::number(frame.address, 16))
                                 : QVariant();
        }
    }
    if (role == Qt::ToolTipRole && index.column() == FileColumn)
        return frame.file;
    return QVariant();
}

QVariant StackHandler::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case LevelColumn: return tr("Level");
    case FunctionColumn: return tr("Function");
    case FileColumn: return tr("File");
    case LineColumn: return tr("Line");
    case AddressColumn: return tr("Address");
    }
    return QVariant();
}

} // namespace Debugger::Internal

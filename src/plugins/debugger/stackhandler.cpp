/*
 * Keeps the call stack as a table model and tracks which frame is current.
 * setFramesAndCurrentIndex() parses the engine's records, stores them through setFrames() and then
 * picks the frame to show. After scheduleResetLocation() the old rows stay, but they lose the
 * position marker and are disabled until setFrames() brings new ones. A stack that can be expanded
 * shows one extra row after its frames, so row numbers reach one past the end of m_stackFrames.
 */
#include "stackhandler.h"

#include "debuggeractions.h"
#include "debuggerengine.h"
#include "debuggerprotocol.h"
#include "debuggerrunparameters.h"
#include "simplifytype.h"

#include <utils/fileutils.h>
#include <utils/orbassert.h>
#include <utils/savedaction.h>

#include <QIcon>

namespace Debugger::Internal {

// Made on first use: an icon reads its file's metadata when it is made, and
// every engine has these models from the start.
QIcon rowMarkerIcon(bool current)
{
    static const QIcon position(QLatin1String(":/debugger/images/location_16.png"));
    static const QIcon empty(QLatin1String(":/debugger/images/debugger_empty_14.png"));
    return current ? position : empty;
}

StackHandler::StackHandler(DebuggerEngine *engine)
    : m_engine(engine)
{
    setObjectName(QLatin1String("StackModel"));
    // Instruction mode changes which frames are enabled.
    if (Utils::SavedAction *byInstruction = settingAction(OperateByInstruction))
        connect(byInstruction, &QAction::triggered, this, &StackHandler::resetModel);
}

void StackHandler::resetModel()
{
    // The frames stay as they are; the reset only makes attached views ask for everything again,
    // flags included.
    beginResetModel();
    endResetModel();
}

void StackHandler::setFrames(const StackFrames &frames, bool canExpand)
{
    // Kept to signal only a change of the number: going from row 0 to row 0 emits no
    // currentIndexChanged(), even if the frame there is a different one. stackChanged() is emitted
    // in either case.
    const int oldIndex = m_currentIndex;
    beginResetModel();
    // New frames make a pending resetLocation() needless; it then returns at once.
    m_resetLocationScheduled = false;
    m_contentsValid = true;
    m_canExpand = canExpand;
    m_stackFrames = frames;
    m_currentIndex = m_stackFrames.isEmpty() ? -1 : 0;
    endResetModel();
    if (m_currentIndex != oldIndex && m_currentIndex >= 0)
        emit currentIndexChanged();
    emit stackChanged();
}

void StackHandler::setFramesAndCurrentIndex(const GdbMi &framesMi, bool isFull)
{
    const DebuggerRunParameters defaultParameters;
    // Without an engine the reference is bound to the local default, which must therefore outlive
    // the loop below.
    const DebuggerRunParameters &parameters = m_engine ? m_engine->runParameters()
                                                       : defaultParameters;
    StackFrames frames;
    frames.reserve(framesMi.childCount());
    int targetFrame = -1;
    for (const GdbMi &frameMi : framesMi.children()) {
        frames.append(StackFrame::parseFrame(frameMi, parameters));
        const StackFrame &frame = frames.last();
        // The first usable frame that has a function name is wanted. If row 0 is not usable and
        // row 1 has no name, a usable and named row 2 becomes the target.
        if (targetFrame == -1 && frame.isUsable() && !frame.function.isEmpty())
            targetFrame = frames.size() - 1;
    }

    int maximalDepth = 20;
    if (Utils::SavedAction *depth = settingAction(MaximalStackDepth))
        maximalDepth = depth->value().toInt();
    // With a depth of 20, a list of 20 records may have been cut off and can be expanded, while 19
    // count as the whole stack. A list fetched in full never offers more.
    const bool canExpand = !isFull && framesMi.childCount() >= maximalDepth;
    if (Utils::SavedAction *reload = settingAction(ReloadFullStack))
        reload->setEnabled(canExpand);

    setFrames(frames, canExpand);

    if (!frames.isEmpty()) {
        const bool byInstruction = boolSetting(OperateByInstruction);
        // This must follow setFrames(), since the range check in setCurrentIndex() uses the stored
        // frames. Row 0 is already current by then, so passing 0 changes nothing.
        setCurrentIndex(byInstruction || targetFrame == -1 ? 0 : targetFrame);
    }
}

void StackHandler::prependFrames(const StackFrames &frames)
{
    if (frames.isEmpty())
        return;
    const int count = frames.size();
    const bool rowsBelow = !m_stackFrames.isEmpty();
    beginInsertRows(QModelIndex(), 0, count - 1);
    StackFrames joined = frames;
    joined += m_stackFrames;
    m_stackFrames = joined;
    endInsertRows();
    // The level column numbers the rows.
    if (rowsBelow)
        emit dataChanged(index(count, LevelColumn), index(m_stackFrames.size() - 1, LevelColumn));
    // The same frame stays current under its new number: with row 1 current and two frames put in
    // front, it is row 3. In a list of three that number would be refused before the insertion, so
    // this comes after it.
    if (m_currentIndex >= 0)
        setCurrentIndex(m_currentIndex + count);
    emit stackChanged();
}

void StackHandler::removeAll()
{
    beginResetModel();
    m_stackFrames.clear();
    // No frame is left to be current.
    m_currentIndex = -1;
    endResetModel();
}

void StackHandler::setCurrentIndex(int level)
{
    // Since -1 is ignored, this method cannot drop the current frame; removeAll() and setFrames()
    // with an empty list do that.
    if (level == -1 || level == m_currentIndex)
        return;
    // Only rows that exist can be current.
    if (level < 0 || level >= m_stackFrames.size())
        return;
    // The marker leaves one row and enters another, so both rows are announced.
    if (m_currentIndex >= 0 && m_currentIndex < m_stackFrames.size())
        emit dataChanged(index(m_currentIndex, 0), index(m_currentIndex, 0));
    m_currentIndex = level;
    emit currentIndexChanged();
    emit dataChanged(index(m_currentIndex, 0), index(m_currentIndex, 0));
}

StackFrame StackHandler::currentFrame() const
{
    if (m_currentIndex == -1)
        return StackFrame();
    ORB_ASSERT(m_currentIndex >= 0, return StackFrame());
    ORB_ASSERT(m_currentIndex < m_stackFrames.size(), return StackFrame());
    return m_stackFrames.at(m_currentIndex);
}

StackFrame StackHandler::frameAt(int index) const
{
    // An index out of range is an ordinary case here and gives a default frame, whereas
    // currentFrame() asserts on one, except for -1.
    if (index < 0 || index >= m_stackFrames.size())
        return StackFrame();
    return m_stackFrames.at(index);
}

int StackHandler::firstUsableIndex() const
{
    // The result 0 does not prove that there is a usable frame: it is also returned in instruction
    // mode, for a stack without usable frames and for an empty one.
    if (boolSetting(OperateByInstruction))
        return 0;
    for (int i = 0; i < m_stackFrames.size(); ++i) {
        if (m_stackFrames.at(i).isUsable())
            return i;
    }
    return 0;
}

void StackHandler::scheduleResetLocation()
{
    // No signal is sent yet. data() and flags() answer differently at once, but views are told
    // only when resetLocation() runs.
    m_resetLocationScheduled = true;
    m_contentsValid = false;
}

void StackHandler::resetLocation()
{
    if (!m_resetLocationScheduled)
        return;
    beginResetModel();
    // m_contentsValid stays false here, so the rows remain disabled after the reset.
    m_resetLocationScheduled = false;
    endResetModel();
}

int StackHandler::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_stackFrames.size() + (m_canExpand ? 1 : 0);
}

int StackHandler::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StackHandler::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();

    const int row = index.row();
    // This must come before at(row), as the extra row has no frame behind it: with 20 frames it is
    // row 20. The rowCount() test above lets it through only when the stack can be expanded.
    if (row == m_stackFrames.size()) {
        if (role == Qt::DisplayRole && index.column() == LevelColumn)
            return tr("...");
        if (role == Qt::DisplayRole && index.column() == FunctionColumn)
            return tr("<More>");
        if (role == Qt::DecorationRole && index.column() == LevelColumn)
            return rowMarkerIcon(false);
        return QVariant();
    }

    const StackFrame &frame = m_stackFrames.at(row);
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case LevelColumn:
            // The number comes from the row and starts at 1; the level sent by the engine is not
            // used.
            return QString::number(row + 1);
        case FunctionColumn:
            return simplifyType(frame.function);
        case FileColumn:
            return frame.file.isEmpty() ? frame.module
                                        : Utils::FileName::fromString(frame.file).fileName();
        case LineColumn:
            return frame.line > 0 ? QVariant(frame.line) : QVariant();
        case AddressColumn:
            return frame.address ? QLatin1String("0x") + QString::number(frame.address, 16)
                                 : QString();
        }
        return QVariant();
    case Qt::DecorationRole:
        // Outdated contents have no marked row, even though m_currentIndex still names one.
        if (index.column() == LevelColumn)
            return rowMarkerIcon(m_contentsValid && row == m_currentIndex);
        return QVariant();
    case Qt::ToolTipRole:
        if (boolSetting(UseToolTipsInStackView))
            return frame.toToolTip();
        return QVariant();
    }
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

Qt::ItemFlags StackHandler::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return Qt::NoItemFlags;
    // The extra row keeps its flags even while the frames above it are disabled as outdated.
    if (index.row() == m_stackFrames.size())
        return QAbstractTableModel::flags(index);
    const StackFrame &frame = m_stackFrames.at(index.row());
    // Instruction mode also enables frames without usable sources, but not outdated ones.
    const bool enabled = frame.isUsable() || boolSetting(OperateByInstruction);
    return enabled && m_contentsValid ? QAbstractTableModel::flags(index) : Qt::NoItemFlags;
}

} // namespace Debugger::Internal

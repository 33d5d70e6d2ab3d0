/*
 * Holds the announced tasks in id order with counts per category, and lays over them a filter by
 * type and category that keeps its own mapping from visible rows to source rows. Both models can
 * leave removed entries in a gap for a while and hide them by arithmetic on the row number, so
 * rows have to be read through taskAt and sourceRowAt rather than straight from the containers.
 * The source's row signals drive the filter: insertions are handled after the source has changed,
 * removals before. A changed filter setting rebuilds the mapping and resets the filter model.
 */
#include "taskmodel.h"

#include <utils/orbassert.h>

#include <QFontMetrics>

#include <algorithm>

namespace ProjectExplorer {
namespace Internal {

static bool sortById(const Task &task, unsigned int id)
{
    return task.taskId < id;
}

TaskModel::TaskModel(QObject *parent)
    : QAbstractItemModel(parent)
{
    // clearTasks keeps a pointer to one category's entry while it looks up the totals, so the
    // totals entry exists from the start and that lookup inserts nothing.
    m_categories.insert(Core::Id(), CategoryData());
}

int TaskModel::taskCount(Core::Id categoryId) const
{
    return m_categories.value(categoryId).count;
}

int TaskModel::errorTaskCount(Core::Id categoryId) const
{
    return m_categories.value(categoryId).errors;
}

int TaskModel::warningTaskCount(Core::Id categoryId) const
{
    return m_categories.value(categoryId).warnings;
}

bool TaskModel::hasFile(const QModelIndex &index) const
{
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= rowCount())
        return false;
    return !taskAt(row).file.isEmpty();
}

void TaskModel::addCategory(Core::Id categoryId, const QString &displayName)
{
    ORB_ASSERT(categoryId.isValid(), return);
    CategoryData data;
    data.displayName = displayName;
    m_categories.insert(categoryId, data);
}

void TaskModel::addTask(const Task &task)
{
    Q_ASSERT(m_categories.contains(task.category));
    // Tasks mostly come in id order; a late one goes in before newer ones.
    const auto it = std::lower_bound(m_tasks.begin(), m_tasks.end(), task.taskId, sortById);
    // With ids 3, 5 and 9 present, a task with id 7 goes to row 2.
    const int row = int(it - m_tasks.begin());
    beginInsertRows(QModelIndex(), row, row);
    m_tasks.insert(row, task);
    m_categories[task.category].addTask(task);
    m_categories[Core::Id()].addTask(task);
    endInsertRows();
}

void TaskModel::removeTask(const Task &task)
{
    const int row = m_tasks.indexOf(task);
    if (row == -1)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    // The counts are taken down before removeAt makes row point at another task.
    m_categories[task.category].removeTask(m_tasks.at(row));
    m_categories[Core::Id()].removeTask(m_tasks.at(row));
    m_tasks.removeAt(row);
    endRemoveRows();
}

// Gives the row of the first task whose id is not below the wanted one, which need not be the task
// itself: with ids 3, 5 and 9, asking for 4 gives row 1, and asking for 10 gives -1. Callers
// therefore compare the id of the task they find.
int TaskModel::rowForTaskId(unsigned int id) const
{
    const auto it = std::lower_bound(m_tasks.constBegin(), m_tasks.constEnd(), id, sortById);
    if (it == m_tasks.constEnd())
        return -1;
    return int(it - m_tasks.constBegin());
}

void TaskModel::updateTaskFileName(unsigned int id, const QString &fileName)
{
    const int i = rowForTaskId(id);
    ORB_ASSERT(i != -1, return);
    if (m_tasks.at(i).taskId != id)
        return;
    m_tasks[i].file = Utils::FileName::fromString(fileName);
    const QModelIndex itemIndex = index(i, 0);
    emit dataChanged(itemIndex, itemIndex);
}

void TaskModel::updateTaskLineNumber(unsigned int id, int line)
{
    const int i = rowForTaskId(id);
    ORB_ASSERT(i != -1, return);
    if (m_tasks.at(i).taskId != id)
        return;
    m_tasks[i].movedLine = line;
    const QModelIndex itemIndex = index(i, 0);
    emit dataChanged(itemIndex, itemIndex);
}

void TaskModel::clearTasks(Core::Id categoryId)
{
    if (!categoryId.isValid()) {
        // An empty model has no valid row range to announce: the last row would be -1.
        if (m_tasks.isEmpty())
            return;
        beginRemoveRows(QModelIndex(), 0, m_tasks.count() - 1);
        m_tasks.clear();
        for (CategoryData &data : m_categories) {
            data.count = 0;
            data.warnings = 0;
            data.errors = 0;
        }
        endRemoveRows();
        m_maxFileNameWidth = 0;
        m_measuredUpTo = 0;
        m_fileNameWidths.clear();
        return;
    }

    // One removal per run of consecutive tasks of the category. The removed
    // tasks gather in a gap behind the kept ones, so that every task moves
    // at most once and the gap goes in one erase at the end.
    const int count = m_tasks.count();
    CategoryData *category = nullptr;
    int next = 0; // the first task behind the gap
    // Trace for A B A B B C when B is cleared: the first B is announced as row 1 and opens a gap
    // of one. The second A swaps with it and becomes row 1. The other two Bs are announced as rows
    // 2 to 3, the gap grows to three, and C swaps into place as row 2. The list is then A A C
    // followed by three Bs, which the erase drops.
    while (next < count) {
        if (m_tasks.at(next).category != categoryId) {
            if (m_gapLength > 0)
                m_tasks.swapItemsAt(m_gapStart, next);
            ++m_gapStart;
            ++next;
            continue;
        }
        if (!category)
            category = &m_categories[categoryId];
        CategoryData &totals = m_categories[Core::Id()];
        int end = next;
        while (end < count && m_tasks.at(end).category == categoryId) {
            category->removeTask(m_tasks.at(end));
            totals.removeTask(m_tasks.at(end));
            ++end;
        }
        beginRemoveRows(QModelIndex(), m_gapStart, m_gapStart + end - next - 1);
        // The gap grows between the two calls: listeners to the about-to-be-removed signal still
        // read the old rows, those to the removed signal find them gone.
        m_gapLength += end - next;
        endRemoveRows();
        next = end;
    }
    // The loop has reached the end of the list, so the gap is its tail.
    m_tasks.erase(m_tasks.begin() + m_gapStart, m_tasks.end());
    m_gapStart = 0;
    m_gapLength = 0;
    m_maxFileNameWidth = 0;
    m_measuredUpTo = 0;
}

QModelIndex TaskModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid())
        return QModelIndex();
    // There is no range check: a row of -1 from rowForTaskId gives an invalid index, and a row
    // past the end gives one that data and task reject.
    return createIndex(row, column);
}

QModelIndex TaskModel::parent(const QModelIndex &child) const
{
    Q_UNUSED(child)
    return QModelIndex();
}

int TaskModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_tasks.count() - m_gapLength;
}

int TaskModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant TaskModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= rowCount() || index.column() != 0)
        return QVariant();

    const Task &task = taskAt(row);
    switch (role) {
    case FileRole:
        return task.file.toString();
    case LineRole:
        return task.line;
    case MovedLineRole:
        return task.movedLine;
    case DescriptionRole:
        return task.description;
    case FileNotFoundRole:
        return m_missingFiles.value(task.file.toString());
    case TypeRole:
        return int(task.type);
    case CategoryRole:
        return task.category.uniqueIdentifier();
    case IconRole:
        return task.icon;
    case TaskRole:
        return QVariant::fromValue(task);
    default:
        return QVariant();
    }
}

Task TaskModel::task(const QModelIndex &index) const
{
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= rowCount())
        return Task();
    return taskAt(row);
}

QList<Core::Id> TaskModel::categoryIds() const
{
    QList<Core::Id> categories = m_categories.keys();
    categories.removeAll(Core::Id());
    return categories;
}

QString TaskModel::categoryDisplayName(Core::Id categoryId) const
{
    return m_categories.value(categoryId).displayName;
}

int TaskModel::sizeOfFile(const QFont &font)
{
    const int count = rowCount();
    if (count == 0)
        return 0;
    if (font == m_fileNameFont && m_measuredUpTo == count)
        return m_maxFileNameWidth;

    const QFontMetrics fm(font);
    // Widths are in pixels of one font, so another font voids all that was measured.
    if (font != m_fileNameFont) {
        m_fileNameFont = font;
        m_fileNameWidths.clear();
        m_maxFileNameWidth = 0;
        m_measuredUpTo = 0;
    }
    // Shaping text is slow and tasks share few files, so after a clear of a
    // category the widest name is found again from the widths known.
    for (int i = m_measuredUpTo; i < count; ++i) {
        const QString filename = taskAt(i).file.toString();
        auto width = m_fileNameWidths.constFind(filename);
        if (width == m_fileNameWidths.constEnd()) {
            const int pos = filename.lastIndexOf(QLatin1Char('/'));
            width = m_fileNameWidths.insert(filename, fm.horizontalAdvance(filename.mid(pos + 1)));
        }
        m_maxFileNameWidth = qMax(m_maxFileNameWidth, *width);
    }
    m_measuredUpTo = count;
    return m_maxFileNameWidth;
}

int TaskModel::sizeOfLineNumber(const QFont &font)
{
    if (m_lineNumberWidth == 0 || font != m_lineNumberFont) {
        const QFontMetrics fm(font);
        m_lineNumberFont = font;
        // Five digits set the column's width. A longer number may lose its first digits, since the
        // delegate draws it right-aligned and clipped.
        m_lineNumberWidth = fm.horizontalAdvance(QLatin1String("88888"));
    }
    return m_lineNumberWidth;
}

void TaskModel::setFileNotFound(const QModelIndex &idx, bool notFound)
{
    const int row = idx.row();
    if (!idx.isValid() || row < 0 || row >= rowCount())
        return;
    // Stored by path rather than by task, so other tasks in the same file report it as well.
    m_missingFiles.insert(taskAt(row).file.toString(), notFound);
    emit dataChanged(idx, idx);
}

/////
// TaskFilterModel
/////

TaskFilterModel::TaskFilterModel(TaskModel *sourceModel, QObject *parent)
    : QAbstractItemModel(parent),
      m_sourceModel(sourceModel)
{
    Q_ASSERT(m_sourceModel);
    rebuildMapping();

    connect(m_sourceModel, &QAbstractItemModel::rowsInserted,
            this, &TaskFilterModel::handleNewRows);
    // Removals are taken while the source still has the rows, so that views on the filter can
    // still read what is about to go.
    connect(m_sourceModel, &QAbstractItemModel::rowsAboutToBeRemoved,
            this, &TaskFilterModel::handleRowsAboutToBeRemoved);
    connect(m_sourceModel, &QAbstractItemModel::modelReset,
            this, &TaskFilterModel::handleReset);
    connect(m_sourceModel, &QAbstractItemModel::dataChanged,
            this, &TaskFilterModel::handleDataChanged);
}

QModelIndex TaskFilterModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex TaskFilterModel::parent(const QModelIndex &child) const
{
    Q_UNUSED(child)
    return QModelIndex();
}

int TaskFilterModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_mapping.count() - (m_gapEnd - m_gapStart);
}

int TaskFilterModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_sourceModel->columnCount(parent);
}

QVariant TaskFilterModel::data(const QModelIndex &index, int role) const
{
    return m_sourceModel->data(mapToSource(index), role);
}

void TaskFilterModel::setFilterIncludesUnknowns(bool include)
{
    m_includeUnknowns = include;
    invalidateFilter();
}

void TaskFilterModel::setFilterIncludesWarnings(bool include)
{
    m_includeWarnings = include;
    invalidateFilter();
}

void TaskFilterModel::setFilteredCategories(const QList<Core::Id> &categoryIds)
{
    // These are the categories to hide, not those to show.
    m_filteredCategories = categoryIds;
    invalidateFilter();
}

Task TaskFilterModel::task(const QModelIndex &index) const
{
    return m_sourceModel->task(mapToSource(index));
}

bool TaskFilterModel::hasFile(const QModelIndex &index) const
{
    return m_sourceModel->hasFile(mapToSource(index));
}

QModelIndex TaskFilterModel::mapToSource(const QModelIndex &index) const
{
    const int row = index.row();
    if (row < 0 || row >= rowCount())
        return QModelIndex();
    return m_sourceModel->index(sourceRowAt(row), index.column());
}

// A source row that the filter hides gives an invalid index, and so does an invalid source index:
// its row of -1 leads to filter row 0, whose source row differs.
QModelIndex TaskFilterModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    const int row = lowerBound(sourceIndex.row());
    if (row == rowCount() || sourceRowAt(row) != sourceIndex.row())
        return QModelIndex();
    return index(row, 0);
}

// Say source rows 0 to 6 were shown and rows 2 and 3 went: the gap is [2, 4) with offset 2, so
// filter row 2 reads slot 4, finds 4 there and gives 2, the row's place after the removal.
int TaskFilterModel::sourceRowAt(int row) const
{
    if (row < m_gapStart)
        return m_mapping.at(row);
    return m_mapping.at(row + m_gapEnd - m_gapStart) - m_tailOffset;
}

// The first filter row that shows sourceRow or a later one.
int TaskFilterModel::lowerBound(int sourceRow) const
{
    // Both sides are sorted, but their stored values differ by the offset, so one search over the
    // whole vector would not do. If the front has nothing at or above sourceRow, the tail is
    // searched for the shifted value; finding nothing there either gives rowCount().
    const auto front = std::lower_bound(m_mapping.constBegin(),
                                        m_mapping.constBegin() + m_gapStart, sourceRow);
    if (front != m_mapping.constBegin() + m_gapStart)
        return int(front - m_mapping.constBegin());
    const auto tail = std::lower_bound(m_mapping.constBegin() + m_gapEnd, m_mapping.constEnd(),
                                       sourceRow + m_tailOffset);
    return m_gapStart + int(tail - (m_mapping.constBegin() + m_gapEnd));
}

// Moves the gap to just before filter row `row`, storing the rows it passes
// with the offset of the side they land on.
void TaskFilterModel::moveGapTo(int row)
{
    // What sourceRowAt returns does not change here, as each row passed is rewritten in the other
    // side's form. Going up copies from low to high and going down from high to low, because the
    // slots read and written may overlap. With an empty gap the values are rewritten in place.
    if (row > m_gapStart) {
        const int moved = row - m_gapStart;
        for (int i = 0; i < moved; ++i)
            m_mapping[m_gapStart + i] = m_mapping.at(m_gapEnd + i) - m_tailOffset;
        m_gapStart += moved;
        m_gapEnd += moved;
    } else if (row < m_gapStart) {
        const int moved = m_gapStart - row;
        for (int i = 1; i <= moved; ++i)
            m_mapping[m_gapEnd - i] = m_mapping.at(m_gapStart - i) + m_tailOffset;
        m_gapStart -= moved;
        m_gapEnd -= moved;
    }
}

void TaskFilterModel::closeGap()
{
    // An empty gap without an offset can be moved by setting its bounds, since no stored value
    // would change.
    if (m_gapStart == m_gapEnd && m_tailOffset == 0) {
        m_gapStart = m_gapEnd = m_mapping.count();
        return;
    }
    // Afterwards the vector holds plain source rows, which handleNewRows relies on when it
    // searches and inserts directly.
    moveGapTo(rowCount());
    m_mapping.resize(m_gapStart);
    m_gapEnd = m_gapStart;
    m_tailOffset = 0;
}

void TaskFilterModel::handleNewRows(const QModelIndex &index, int first, int last)
{
    if (index.isValid())
        return;

    closeGap();
    QVector<int> newMapping;
    for (int i = first; i <= last; ++i) {
        if (filterAcceptsTask(m_sourceModel->task(m_sourceModel->index(i, 0))))
            newMapping.append(i);
    }

    const int newItems = newMapping.count();
    const int offset = last - first + 1;
    // With mapping 0 1 2, a task inserted at source row 1 first turns it into 0 2 3; if the filter
    // accepts the task, 1 goes in at filter row 1, giving 0 1 2 3.
    const int filteredFirst = int(std::lower_bound(m_mapping.begin(), m_mapping.end(), first)
                                  - m_mapping.begin());

    // Rows after the insertion move down, whether or not a new one is shown.
    for (int i = filteredFirst; i < m_mapping.count(); ++i)
        m_mapping[i] += offset;

    if (newItems == 0)
        return;
    beginInsertRows(QModelIndex(), filteredFirst, filteredFirst + newItems - 1);
    m_mapping.insert(filteredFirst, newItems, 0);
    std::copy(newMapping.constBegin(), newMapping.constEnd(), m_mapping.begin() + filteredFirst);
    m_gapStart = m_gapEnd = m_mapping.count();
    endInsertRows();
}

void TaskFilterModel::handleRowsAboutToBeRemoved(const QModelIndex &index, int first, int last)
{
    if (index.isValid())
        return;

    const QPair<int, int> range = findFilteredRange(first, last);
    const bool removes = range.first <= range.second;
    // Everything after the removed rows is behind the gap then, so one
    // offset moves it up.
    moveGapTo(range.first);
    if (removes) {
        // Slots of the about-to-be-removed signal may still read the old rows, so the gap and the
        // offset grow after this call.
        beginRemoveRows(QModelIndex(), range.first, range.second);
        m_gapEnd += range.second - range.first + 1;
    }
    // The offset grows by the number of source rows removed, even when the filter showed none of
    // them, because the rows behind still move up.
    m_tailOffset += last - first + 1;
    if (removes)
        endRemoveRows();
}

void TaskFilterModel::handleDataChanged(const QModelIndex &top, const QModelIndex &bottom)
{
    // The source's updates touch neither type nor category, so a row cannot enter or leave the
    // filter here.
    const QPair<int, int> range = findFilteredRange(top.row(), bottom.row());
    if (range.first > range.second)
        return;
    emit dataChanged(index(range.first, top.column()), index(range.second, bottom.column()));
}

// The filter rows that show source rows first .. last: (first row, last row),
// empty when the first exceeds the last.
QPair<int, int> TaskFilterModel::findFilteredRange(int first, int last) const
{
    // With source rows 1, 4 and 6 shown, 2 to 5 gives (1, 1), while 2 to 3 gives (1, 0), which is
    // empty; its first value is still the place where handleRowsAboutToBeRemoved puts the gap.
    return qMakePair(lowerBound(first), lowerBound(last + 1) - 1);
}

void TaskFilterModel::handleReset()
{
    invalidateFilter();
}

void TaskFilterModel::invalidateFilter()
{
    // A reset drops the view's current row and selection; setting a filter to the value it already
    // had does this too.
    beginResetModel();
    rebuildMapping();
    endResetModel();
}

void TaskFilterModel::rebuildMapping()
{
    m_mapping.clear();
    m_gapStart = m_gapEnd = m_tailOffset = 0;
    const int count = m_sourceModel->rowCount();
    for (int i = 0; i < count; ++i) {
        if (filterAcceptsTask(m_sourceModel->task(m_sourceModel->index(i, 0))))
            m_mapping.append(i);
    }
}

bool TaskFilterModel::filterAcceptsTask(const Task &task) const
{
    // Errors pass whatever the two switches say; a hidden category rejects them all the same.
    switch (task.type) {
    case Task::Unknown:
        if (!m_includeUnknowns)
            return false;
        break;
    case Task::Warning:
        if (!m_includeWarnings)
            return false;
        break;
    default:
        break;
    }
    return !m_filteredCategories.contains(task.category);
}

} // namespace Internal
} // namespace ProjectExplorer

#pragma once

#include "task.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QHash>
#include <QVector>

namespace ProjectExplorer {
namespace Internal {

// Every announced task, sorted by id, with counts per category.
class TaskModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Roles {
        FileRole = Qt::UserRole,
        LineRole,
        MovedLineRole,
        DescriptionRole,
        FileNotFoundRole,
        TypeRole,
        CategoryRole,
        IconRole,
        TaskRole
    };

    explicit TaskModel(QObject *parent);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    Task task(const QModelIndex &index) const;
    bool hasFile(const QModelIndex &index) const;

    QList<Core::Id> categoryIds() const;
    QString categoryDisplayName(Core::Id categoryId) const;
    void addCategory(Core::Id categoryId, const QString &displayName);

    void addTask(const Task &task);
    void removeTask(const Task &task);
    void clearTasks(Core::Id categoryId = Core::Id());
    void updateTaskFileName(unsigned int id, const QString &fileName);
    void updateTaskLineNumber(unsigned int id, int line);

    int sizeOfFile(const QFont &font);
    int sizeOfLineNumber(const QFont &font);
    void setFileNotFound(const QModelIndex &index, bool notFound);

    int taskCount(Core::Id categoryId) const;
    int errorTaskCount(Core::Id categoryId) const;
    int warningTaskCount(Core::Id categoryId) const;

    int rowForTaskId(unsigned int id) const;

private:
    struct CategoryData
    {
        void addTask(const Task &task)
        {
            ++count;
            if (task.type == Task::Warning)
                ++warnings;
            else if (task.type == Task::Error)
                ++errors;
        }

        void removeTask(const Task &task)
        {
            --count;
            if (task.type == Task::Warning)
                --warnings;
            else if (task.type == Task::Error)
                --errors;
        }

        QString displayName;
        int count = 0;
        int warnings = 0;
        int errors = 0;
    };

    const Task &taskAt(int row) const
    {
        return m_tasks.at(row < m_gapStart ? row : row + m_gapLength);
    }

    QHash<Core::Id, CategoryData> m_categories; // the invalid id holds the totals
    QList<Task> m_tasks; // sorted by id
    // While a category is cleared, the removed tasks that are already
    // announced wait here, hidden from the rows.
    int m_gapStart = 0;
    int m_gapLength = 0;
    QHash<QString, bool> m_missingFiles;
    int m_maxFileNameWidth = 0;
    int m_measuredUpTo = 0;
    QFont m_fileNameFont;
    QHash<QString, int> m_fileNameWidths; // in m_fileNameFont, by file path
    int m_lineNumberWidth = 0;
    QFont m_lineNumberFont;
};

// The tasks of shown types and categories; keeps its own sorted row mapping
// so that single insertions and removals stay cheap. The mapping has a gap
// where the last removal was, and the rows after it are stored unshifted
// with one common offset, so that clearing a category run by run costs
// about one pass over the rows instead of one per run.
class TaskFilterModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit TaskFilterModel(TaskModel *sourceModel, QObject *parent = nullptr);

    TaskModel *taskModel() const { return m_sourceModel; }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    bool filterIncludesUnknowns() const { return m_includeUnknowns; }
    void setFilterIncludesUnknowns(bool include);
    bool filterIncludesWarnings() const { return m_includeWarnings; }
    void setFilterIncludesWarnings(bool include);
    QList<Core::Id> filteredCategories() const { return m_filteredCategories; }
    void setFilteredCategories(const QList<Core::Id> &categoryIds);

    Task task(const QModelIndex &index) const;
    bool hasFile(const QModelIndex &index) const;

    QModelIndex mapToSource(const QModelIndex &index) const;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const;

private slots:
    void handleNewRows(const QModelIndex &index, int first, int last);
    void handleRowsAboutToBeRemoved(const QModelIndex &index, int first, int last);
    void handleReset();
    void handleDataChanged(const QModelIndex &top, const QModelIndex &bottom);

private:
    void invalidateFilter();
    void rebuildMapping();
    bool filterAcceptsTask(const Task &task) const;
    QPair<int, int> findFilteredRange(int first, int last) const;
    int sourceRowAt(int row) const;
    int lowerBound(int sourceRow) const;
    void moveGapTo(int row);
    void closeGap();

    bool m_includeUnknowns = true;
    bool m_includeWarnings = true;
    QList<Core::Id> m_filteredCategories;
    // Source rows, sorted; [m_gapStart, m_gapEnd) is unused, and the values
    // from m_gapEnd on are m_tailOffset more than the rows they stand for.
    QVector<int> m_mapping;
    int m_gapStart = 0;
    int m_gapEnd = 0;
    int m_tailOffset = 0;
    TaskModel *m_sourceModel;
};

} // namespace Internal
} // namespace ProjectExplorer

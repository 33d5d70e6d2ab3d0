/*
 * Checks the list of tasks in TaskModel and the filtered view of it in TaskFilterModel, mainly
 * that rows, counts and the mapping between the two stay right as tasks come and go. Each test
 * builds a fresh Models, which ties both models together and puts each under Qt's model tester.
 * Task ids grow in the order tasks are constructed and the model sorts by id, so the order in
 * which a test creates its tasks matters as much as the order in which it adds them. Expected
 * filter rows are worked out separately in shownIds() and compared with what the filter maps.
 */
#include <projectexplorer/taskmodel.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;

namespace {

const Core::Id compile("Task.Category.Compile");
const Core::Id buildsystem("Task.Category.Buildsystem");

Task makeTask(Task::TaskType type, Core::Id category, const QString &file = QString())
{
    return Task(type, "issue", Utils::FileName::fromString(file), file.isEmpty() ? -1 : 1,
                category);
}

// The models under the tester, with both categories registered.
struct Models
{
    // The body runs after all members are built, so the testers already watch while the categories
    // are registered.
    Models()
    {
        model.addCategory(compile, "Compile");
        model.addCategory(buildsystem, "Build System");
    }

    QList<unsigned int> ids(const QAbstractItemModel &m) const
    {
        QList<unsigned int> result;
        // Reads through index() and data() only, so it serves the model and the filter alike.
        for (int row = 0; row < m.rowCount(); ++row)
            result << m.index(row, 0).data(TaskModel::TaskRole).value<Task>().taskId;
        return result;
    }

    // The model's rows the filter should show, read one by one.
    QList<unsigned int> shownIds() const
    {
        QList<unsigned int> result;
        for (int row = 0; row < model.rowCount(); ++row) {
            const Task task = model.task(model.index(row, 0));
            // States the filter's rule a second time, independent of its row mapping: a warning
            // needs the warnings switched on, and a task of any type needs a category that isn't
            // filtered out.
            if ((task.type != Task::Warning || filter.filterIncludesWarnings())
                && !filter.filteredCategories().contains(task.category)) {
                result << task.taskId;
            }
        }
        return result;
    }

    // The filter's rows mapped back one by one, as a view reads them.
    QList<unsigned int> mappedIds() const
    {
        QList<unsigned int> result;
        for (int row = 0; row < filter.rowCount(); ++row) {
            const QModelIndex source = filter.mapToSource(filter.index(row, 0));
            // Each row must survive the way to the source and back. If it doesn't, the extra 0
            // makes the list longer than the one from shownIds(), and the comparison fails.
            if (filter.mapFromSource(source).row() != row)
                result << 0;
            result << model.task(source).taskId;
        }
        return result;
    }

    // The order of these members matters. Destruction runs backwards, so the testers go before the
    // models they watch, the filter before its source, and the model before its parent. A parent
    // destroyed first would try to delete the model, which is a member and not on the heap.
    QObject parent;
    TaskModel model{&parent};
    TaskFilterModel filter{&model};
    // Faults that the testers find are reported as QtTest failures of the running test function.
    QAbstractItemModelTester modelTester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
    QAbstractItemModelTester filterTester{&filter, QAbstractItemModelTester::FailureReportingMode::QtTest};
};

} // namespace

class tst_TaskModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void lateCopyGoesBeforeNewerTasks();
    void hiddenWarningsKeepVisibleRows();
    void clearingHiddenCategoryKeepsMapping();
    void clearingRunsSendsOneRemovalPerRun();
    void rowsStayRightBetweenRemovals_data();
    void rowsStayRightBetweenRemovals();
    void counts();
    void removeTask();
    void itemData();
    void rowForTaskIdAndUpdates();
    void fileNameWidth();
    void invalidIndexes();
};

void tst_TaskModel::lateCopyGoesBeforeNewerTasks()
{
    Models m;
    const Task t1 = makeTask(Task::Error, compile);
    const Task t2 = makeTask(Task::Error, compile);
    const Task t3 = makeTask(Task::Error, compile);
    for (const Task &t : {t1, t2, t3})
        m.model.addTask(t);
    QSignalSpy inserted(&m.model, &QAbstractItemModel::rowsInserted);
    // A second copy of t2 goes to row 1, in front of the copy already there, and not to the end.
    m.model.addTask(t2);
    QCOMPARE(inserted.count(), 1);
    // Argument 1 of rowsInserted is the first new row.
    QCOMPARE(inserted.at(0).at(1).toInt(), 1);
    QCOMPARE(m.ids(m.model), (QList<unsigned int>{t1.taskId, t2.taskId, t2.taskId, t3.taskId}));
    QCOMPARE(m.ids(m.filter), m.ids(m.model));
}

void tst_TaskModel::hiddenWarningsKeepVisibleRows()
{
    Models m;
    // Created first, so it has the lowest id and goes to row 0 although it is added last.
    const Task lowWarning = makeTask(Task::Warning, compile);
    const Task e1 = makeTask(Task::Error, compile);
    const Task e2 = makeTask(Task::Error, compile);
    m.filter.setFilterIncludesWarnings(false);
    m.model.addTask(e1);
    m.model.addTask(e2);
    QSignalSpy inserted(&m.filter, &QAbstractItemModel::rowsInserted);
    m.model.addTask(lowWarning);
    // The filter must stay silent about a hidden row and still shift its mapping: e1 stays at
    // filter row 0, while its source row changes from 0 to 1.
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(m.ids(m.filter), (QList<unsigned int>{e1.taskId, e2.taskId}));
    // The mapped source rows moved down past the warning.
    QCOMPARE(m.filter.mapToSource(m.filter.index(0, 0)).row(), 1);
    // A source row that the filter hides maps to an invalid index.
    QCOMPARE(m.filter.mapFromSource(m.model.index(0, 0)), QModelIndex());

    m.filter.setFilterIncludesWarnings(true);
    QCOMPARE(m.ids(m.filter), (QList<unsigned int>{lowWarning.taskId, e1.taskId, e2.taskId}));
}

void tst_TaskModel::clearingHiddenCategoryKeepsMapping()
{
    Models m;
    m.filter.setFilteredCategories({buildsystem});
    const Task b1 = makeTask(Task::Error, buildsystem);
    const Task c1 = makeTask(Task::Error, compile);
    const Task b2 = makeTask(Task::Error, buildsystem);
    const Task c2 = makeTask(Task::Warning, compile);
    for (const Task &t : {b1, c1, b2, c2})
        m.model.addTask(t);
    // The source rows are b1, c1, b2, c2, so the filter shows source rows 1 and 3.
    QCOMPARE(m.ids(m.filter), (QList<unsigned int>{c1.taskId, c2.taskId}));

    m.model.clearTasks(buildsystem);
    QCOMPARE(m.ids(m.model), (QList<unsigned int>{c1.taskId, c2.taskId}));
    QCOMPARE(m.ids(m.filter), (QList<unsigned int>{c1.taskId, c2.taskId}));
    // With both hidden tasks gone, c2 has moved from source row 3 to 1. A mapping that wasn't
    // updated would still point past the end.
    QCOMPARE(m.filter.mapToSource(m.filter.index(1, 0)).row(), 1);
}

void tst_TaskModel::clearingRunsSendsOneRemovalPerRun()
{
    Models m;
    // The build system tasks stand at rows 1-2, 4 and 7, which makes three runs.
    const QList<Core::Id> categories{compile, buildsystem, buildsystem, compile, buildsystem,
                                     compile, compile, buildsystem};
    QList<Task> kept;
    for (Core::Id category : categories) {
        // The tasks to be cleared are all warnings and the kept ones all errors, so the counters
        // checked at the end show whether each type was counted down correctly.
        const Task task = makeTask(category == compile ? Task::Error : Task::Warning, category);
        m.model.addTask(task);
        if (category == compile)
            kept << task;
    }
    QSignalSpy removed(&m.model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy filterRemoved(&m.filter, &QAbstractItemModel::rowsRemoved);
    m.model.clearTasks(buildsystem);

    QCOMPARE(removed.count(), 3);
    QCOMPARE(filterRemoved.count(), 3);
    QList<QPair<int, int>> runs;
    for (const QList<QVariant> &args : removed)
        runs << qMakePair(args.at(1).toInt(), args.at(2).toInt());
    // Runs go from front to back, and each is given in the rows valid at that moment. After 1-2
    // are gone, the old row 4 is 2; after that one too, the old row 7 is 4.
    QCOMPARE(runs, (QList<QPair<int, int>>{{1, 2}, {2, 2}, {4, 4}}));

    QList<unsigned int> keptIds;
    for (const Task &task : kept)
        keptIds << task.taskId;
    QCOMPARE(m.ids(m.model), keptIds);
    QCOMPARE(m.model.taskCount(Core::Id()), 4);
    QCOMPARE(m.model.errorTaskCount(Core::Id()), 4);
    QCOMPARE(m.model.warningTaskCount(Core::Id()), 0);
    QCOMPARE(m.model.taskCount(buildsystem), 0);
    QCOMPARE(m.model.taskCount(compile), 4);
}

void tst_TaskModel::rowsStayRightBetweenRemovals_data()
{
    // c: a compile error, b: a build system error, w: a build system warning.
    QTest::addColumn<QString>("tasks");
    QTest::addColumn<bool>("showWarnings");
    // Four compile tasks with a run of two, a run of one and a run at the end between and after
    // them. The next row repeats this with warnings hidden, where the run "bw" loses just one
    // visible row.
    QTest::newRow("runs-between-kept") << "cbwcbccw" << true;
    QTest::newRow("runs-between-kept-warnings-hidden") << "cbwcbccw" << false;
    QTest::newRow("alternating") << "bcwcbcwcbc" << true;
    QTest::newRow("leading-and-trailing-runs") << "bbccwb" << true;
    // Only warnings are cleared while warnings are hidden, so the filter's visible rows must not
    // change although the source rows do.
    QTest::newRow("only-hidden-rows-go") << "cwcwwc" << false;
    QTest::newRow("everything-goes") << "bwb" << true;
    QTest::newRow("nothing-goes") << "ccc" << true;
}

// Views and the filter read the rows while a category goes run by run; after
// each removal both models show exactly the tasks left, and the filter keeps
// up with removals and insertions anywhere afterwards.
void tst_TaskModel::rowsStayRightBetweenRemovals()
{
    QFETCH(QString, tasks);
    QFETCH(bool, showWarnings);
    Models m;
    m.filter.setFilterIncludesWarnings(showWarnings);
    QList<Task> added;
    for (const QChar c : tasks) {
        // Tasks are created in the order of the letters, so their ids rise and each one is
        // appended at the end.
        const Task task = makeTask(c == 'w' ? Task::Warning : Task::Error,
                                   c == 'c' ? compile : buildsystem);
        m.model.addTask(task);
        added << task;
    }

    // A failed comparison in a handler fails the test function too.
    QList<unsigned int> left = m.ids(m.model);
    // Before the removal the rows can still be read. They must all belong to the cleared category,
    // and their ids are taken off the list of what should be left.
    connect(&m.model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [&m, &left](const QModelIndex &, int first, int last) {
                for (int row = first; row <= last; ++row) {
                    const Task task = m.model.task(m.model.index(row, 0));
                    QCOMPARE(task.category, buildsystem);
                    left.removeOne(task.taskId);
                }
            });
    // Qt calls receivers in the order of connection. This one is connected after the filter and
    // the testers were set up, so it reads the filter when they have already dealt with the
    // removal.
    connect(&m.model, &QAbstractItemModel::rowsRemoved, this, [&m, &left] {
        QCOMPARE(m.ids(m.model), left);
        QCOMPARE(m.mappedIds(), m.shownIds());
    });
    m.model.clearTasks(buildsystem);
    // The handlers must go before the steps below: those remove compile tasks, which the category
    // check would reject.
    disconnect(&m.model, nullptr, this, nullptr);
    // A failing QCOMPARE leaves only the handler it is in, so the test function has to ask for the
    // failure itself.
    if (QTest::currentTestFailed())
        return;

    QList<unsigned int> kept;
    for (const Task &task : added) {
        if (task.category == compile)
            kept << task.taskId;
    }
    QCOMPARE(m.ids(m.model), kept);
    QCOMPARE(m.mappedIds(), m.shownIds());

    // From the back, from the front, then a late copy and a new task.
    const QList<Task> compileTasks = [&added] {
        QList<Task> result;
        for (const Task &task : added) {
            if (task.category == compile)
                result << task;
        }
        return result;
    }();
    // Three are needed so that the middle task is neither the first nor the last. It is still
    // listed when it is added again, which makes the last step insert a duplicate. Rows such as
    // "bbccwb", with two compile tasks, skip this part.
    if (compileTasks.size() >= 3) {
        m.model.removeTask(compileTasks.last());
        QCOMPARE(m.mappedIds(), m.shownIds());
        m.model.removeTask(compileTasks.first());
        QCOMPARE(m.mappedIds(), m.shownIds());
        m.model.addTask(compileTasks.at(1));
        QCOMPARE(m.mappedIds(), m.shownIds());
    }
    // New tasks have the highest ids and go to the end. The warning is visible or not depending on
    // the data row.
    m.model.addTask(makeTask(Task::Warning, buildsystem));
    m.model.addTask(makeTask(Task::Error, compile));
    QCOMPARE(m.mappedIds(), m.shownIds());
    // The count for an invalid id covers all categories, so it must match the number of rows.
    QCOMPARE(m.model.taskCount(Core::Id()), m.model.rowCount());
}

void tst_TaskModel::counts()
{
    Models m;
    m.model.addTask(makeTask(Task::Error, compile));
    m.model.addTask(makeTask(Task::Warning, compile));
    m.model.addTask(makeTask(Task::Unknown, compile));
    m.model.addTask(makeTask(Task::Warning, buildsystem));

    QCOMPARE(m.model.taskCount(Core::Id()), m.model.rowCount());
    // The task of unknown type counts towards the total only: 3 tasks, but 1 error and 1 warning.
    QCOMPARE(m.model.taskCount(compile), 3);
    QCOMPARE(m.model.errorTaskCount(compile), 1);
    QCOMPARE(m.model.warningTaskCount(compile), 1);
    QCOMPARE(m.model.warningTaskCount(Core::Id()), 2);
    // Asking for a category that was never registered gives 0 and changes nothing; categoryIds()
    // below still lists just the two.
    QCOMPARE(m.model.errorTaskCount("Task.Category.Unregistered"), 0);
    QCOMPARE(m.model.warningTaskCount("Task.Category.Unregistered"), 0);

    QSet<Core::Id> ids;
    for (Core::Id id : m.model.categoryIds())
        ids << id;
    QCOMPARE(ids, (QSet<Core::Id>{compile, buildsystem}));
    QCOMPARE(m.model.categoryDisplayName(buildsystem), QString("Build System"));

    m.model.clearTasks();
    QCOMPARE(m.model.rowCount(), 0);
    QCOMPARE(m.filter.rowCount(), 0);
    QCOMPARE(m.model.taskCount(Core::Id()), 0);
    QCOMPARE(m.model.taskCount(compile), 0);
    // Clearing removes the tasks and resets the counts, but the categories stay registered with
    // their names.
    QCOMPARE(m.model.categoryDisplayName(compile), QString("Compile"));

    // The pattern covers only the start of the message, so it doesn't depend on a line number.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"categoryId.isValid\\(\\)\""));
    m.model.addCategory(Core::Id(), "Nothing");
}

void tst_TaskModel::removeTask()
{
    Models m;
    const Task error = makeTask(Task::Error, compile);
    const Task warning = makeTask(Task::Warning, compile);
    m.model.addTask(error);
    m.model.addTask(warning);
    m.filter.setFilterIncludesWarnings(false);

    QSignalSpy filterRemoved(&m.filter, &QAbstractItemModel::rowsRemoved);
    // The warning is hidden, so the source loses a row and the filter has nothing to report.
    m.model.removeTask(warning);
    QCOMPARE(filterRemoved.count(), 0);
    QCOMPARE(m.model.warningTaskCount(compile), 0);
    m.model.removeTask(warning); // gone already: nothing
    m.model.removeTask(error);
    QCOMPARE(filterRemoved.count(), 1);
    QCOMPARE(m.model.taskCount(Core::Id()), 0);
}

void tst_TaskModel::itemData()
{
    Models m;
    Task task(Task::Warning, "text", Utils::FileName::fromString("/src/a.cpp"), 4, compile);
    m.model.addTask(task);
    const QModelIndex index = m.model.index(0, 0);
    QCOMPARE(index.data(TaskModel::FileRole).toString(), QString("/src/a.cpp"));
    QCOMPARE(index.data(TaskModel::LineRole).toInt(), 4);
    QCOMPARE(index.data(TaskModel::MovedLineRole).toInt(), 4);
    QCOMPARE(index.data(TaskModel::DescriptionRole).toString(), QString("text"));
    QCOMPARE(index.data(TaskModel::FileNotFoundRole).toBool(), false);
    QCOMPARE(index.data(TaskModel::TypeRole).toInt(), int(Task::Warning));
    // The category is handed out as the integer of its id, not as a Core::Id.
    QCOMPARE(index.data(TaskModel::CategoryRole).toInt(), compile.uniqueIdentifier());
    // An icon is required only if the task itself has one.
    QVERIFY(!index.data(TaskModel::IconRole).value<QIcon>().isNull() || task.icon.isNull());
    QCOMPARE(index.data(TaskModel::TaskRole).value<Task>().taskId, task.taskId);
    // The data is offered through the model's own roles in column 0; the display role and column 1
    // give an invalid value.
    QVERIFY(!index.data(Qt::DisplayRole).isValid());
    QVERIFY(!m.model.index(0, 1).data(TaskModel::FileRole).isValid());
    QVERIFY(m.model.hasFile(index));

    QSignalSpy changed(&m.filter, &QAbstractItemModel::dataChanged);
    // Marking the file as missing changes data but no rows, so the index taken above stays valid.
    // The filter must pass the change on exactly once.
    m.model.setFileNotFound(index, true);
    QCOMPARE(index.data(TaskModel::FileNotFoundRole).toBool(), true);
    QCOMPARE(m.filter.index(0, 0).data(TaskModel::FileNotFoundRole).toBool(), true);
    QCOMPARE(changed.count(), 1);
}

void tst_TaskModel::rowForTaskIdAndUpdates()
{
    Models m;
    const Task t1 = makeTask(Task::Error, compile, "/a.cpp");
    // Created between the other two but never added, so its id lies between two listed ids.
    const Task between = makeTask(Task::Error, compile, "/b.cpp");
    const Task t3 = makeTask(Task::Error, compile, "/c.cpp");
    m.model.addTask(t1);
    m.model.addTask(t3);

    QCOMPARE(m.model.rowForTaskId(t1.taskId), 0);
    // An id that isn't listed gives the row of the next higher one, here that of t3, and -1 if
    // there is none. A caller therefore has to compare the ids before it touches the row.
    QCOMPARE(m.model.rowForTaskId(between.taskId), 1);
    QCOMPARE(m.model.rowForTaskId(t3.taskId + 1), -1);

    QSignalSpy changed(&m.filter, &QAbstractItemModel::dataChanged);
    m.model.updateTaskLineNumber(t3.taskId, 9);
    // Only the moved line follows an edit; the line first reported stays at 1.
    QCOMPARE(m.model.index(1, 0).data(TaskModel::MovedLineRole).toInt(), 9);
    QCOMPARE(m.model.index(1, 0).data(TaskModel::LineRole).toInt(), 1);
    m.model.updateTaskFileName(t1.taskId, "/renamed.cpp");
    QCOMPARE(m.model.index(0, 0).data(TaskModel::FileRole).toString(), QString("/renamed.cpp"));
    QCOMPARE(changed.count(), 2);

    // Between two listed ids: ignored silently, the next task untouched.
    m.model.updateTaskLineNumber(between.taskId, 3);
    m.model.updateTaskFileName(between.taskId, "/between.cpp");
    QCOMPARE(changed.count(), 2);
    QCOMPARE(m.model.index(1, 0).data(TaskModel::MovedLineRole).toInt(), 9);
    QCOMPARE(m.model.index(1, 0).data(TaskModel::FileRole).toString(), QString("/c.cpp"));

    // Past the last id there is no row at all, so both updates report the assertion and change
    // nothing. Each call needs its own expected message.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"i != -1\""));
    m.model.updateTaskLineNumber(t3.taskId + 1, 3);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"i != -1\""));
    m.model.updateTaskFileName(t3.taskId + 1, "/x.cpp");
    QCOMPARE(changed.count(), 2);
}

void tst_TaskModel::fileNameWidth()
{
    Models m;
    const QFont font;
    QCOMPARE(m.model.sizeOfFile(font), 0);
    m.model.addTask(makeTask(Task::Error, compile, "C:/src/a.cpp"));
    m.model.addTask(makeTask(Task::Error, compile, "b.cpp"));
    const QFontMetrics fm(font);
    // Only the part after the last slash is measured: "C:/src/a.cpp" counts as "a.cpp".
    QCOMPARE(m.model.sizeOfFile(font),
             qMax(fm.horizontalAdvance("a.cpp"), fm.horizontalAdvance("b.cpp")));
    m.model.addTask(makeTask(Task::Error, compile, "/src/much_longer_name.cpp"));
    QCOMPARE(m.model.sizeOfFile(font), fm.horizontalAdvance("much_longer_name.cpp"));
    // The width for line numbers is that of five digits, whatever lines are listed.
    QCOMPARE(m.model.sizeOfLineNumber(font), fm.horizontalAdvance("88888"));

    // A clear resets the widest name.
    m.model.clearTasks(compile);
    // A short name is added after the clear, so a width left over from the longer name would be
    // noticed.
    m.model.addTask(makeTask(Task::Error, compile, "/a.cpp"));
    QCOMPARE(m.model.sizeOfFile(font), fm.horizontalAdvance("a.cpp"));

    // Another font measures every name again.
    QFont bigger = font;
    bigger.setPointSize(font.pointSize() * 3);
    QCOMPARE(m.model.sizeOfFile(bigger), QFontMetrics(bigger).horizontalAdvance("a.cpp"));
    QCOMPARE(m.model.sizeOfLineNumber(bigger), QFontMetrics(bigger).horizontalAdvance("88888"));

    // So does a clear of every category.
    m.model.addTask(makeTask(Task::Error, buildsystem, "/src/much_longer_name.cpp"));
    // This also goes back to the first font, so the width measured for the bigger one must not be
    // reused.
    QCOMPARE(m.model.sizeOfFile(font), fm.horizontalAdvance("much_longer_name.cpp"));
    m.model.clearTasks();
    m.model.addTask(makeTask(Task::Error, compile, "/b.cpp"));
    QCOMPARE(m.model.sizeOfFile(font), fm.horizontalAdvance("b.cpp"));
}

void tst_TaskModel::invalidIndexes()
{
    Models m;
    m.model.addTask(makeTask(Task::Error, compile, "/a.cpp"));
    QCOMPARE(m.filter.mapToSource(QModelIndex()), QModelIndex());
    // The model has a single row, so the indexes below are out of range. They must give invalid
    // indexes, null tasks or invalid values instead of reading past the end of the list.
    QCOMPARE(m.filter.mapToSource(m.filter.index(5, 0)), QModelIndex());
    QVERIFY(m.model.task(QModelIndex()).isNull());
    QVERIFY(m.model.task(m.model.index(3, 0)).isNull());
    QVERIFY(!m.model.hasFile(m.model.index(3, 0)));
    QVERIFY(m.filter.task(m.filter.index(3, 0)).isNull());
    QVERIFY(!m.model.index(9, 0).data(TaskModel::FileRole).isValid());
}

// The font metrics used above need a GUI application object, which QTEST_MAIN creates before the
// tests run.
QTEST_MAIN(tst_TaskModel)

#include "tst_taskmodel.moc"

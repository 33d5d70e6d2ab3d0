/*
 * Checks Task as a value type: numbering, copying, mark ownership, ordering, clearing and icons,
 * all on tasks built directly, with no hub or editor involved. Qt Test runs the private slots in
 * declaration order, and idsCountFromOne relies on that because it expects the first ids of the
 * process. The later tests compare ids with each other, set them by hand or ignore them, so they
 * do not depend on how many tasks came before. Mark lifetime is observed through a counter that
 * CountedMark raises in its destructor.
 */
#include <projectexplorer/task.h>

#include <texteditor/textmark.h>

#include <QStandardPaths>
#include <QtTest>

using namespace ProjectExplorer;

namespace {

// A mark outside any registry that tells when it goes.
class CountedMark : public TextEditor::TextMark
{
public:
    explicit CountedMark(int *destroyed) : TextMark(QString(), 1, Core::Id()), m_destroyed(destroyed) {}
    ~CountedMark() override { ++*m_destroyed; }

private:
    // Must outlive the mark, since the destructor writes through it. The tests declare the int
    // before any task that can hold the mark, so it is destroyed last.
    int *m_destroyed;
};

// Each call uses up one id, so two calls with the same arguments give tasks that do not compare
// equal.
Task makeTask(Task::TaskType type, const char *category)
{
    return Task(type, "issue", Utils::FileName(), -1, Core::Id(category));
}

// Flattens the fields that decide the order into one string, so a failing comparison prints both
// sequences as text.
QString describe(const QList<Task> &tasks)
{
    QStringList parts;
    for (const Task &task : tasks) {
        parts << QString("%1(%2,%3)").arg(task.type).arg(task.category.toString())
                     .arg(task.taskId);
    }
    return parts.join(' ');
}

} // namespace

class tst_Task : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void idsCountFromOne();
    void copiesShareIdAndMark();
    void secondMarkIsRefused();
    void sortOrder();
    void clearKeepsFormats();
    void icons_data();
    void icons();
    void missingSetUpTasks();
};

void tst_Task::initTestCase()
{
    // Redirects the writable standard locations to test directories, which keeps the run away from
    // the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    // Registers the compiled-in images that icons() loads from :/core/images. Resources linked in
    // from a static library are not registered without this call.
    Q_INIT_RESOURCE(core);
}

// Must run first: the counter is process-wide.
void tst_Task::idsCountFromOne()
{
    // Default construction takes no number from the counter: this task has id 0, and the first
    // real one below still gets 1.
    const Task null;
    QCOMPARE(null.taskId, 0u);
    QVERIFY(null.isNull());
    QCOMPARE(null.line, -1);
    QCOMPARE(null.movedLine, -1);

    const Task first(Task::Error, "first", Utils::FileName::fromString("/a.cpp"), 7, "Cat");
    const Task second = makeTask(Task::Warning, "Cat");
    QCOMPARE(first.taskId, 1u);
    QCOMPARE(second.taskId, 2u);
    QVERIFY(!first.isNull());
    QCOMPARE(first.movedLine, 7);
}

void tst_Task::copiesShareIdAndMark()
{
    int destroyed = 0;
    auto *original = new Task(makeTask(Task::Error, "Cat"));
    // The raw pointer passes into ownership shared by all copies of the task, so the mark lives
    // until the last holder lets go.
    original->setMark(new CountedMark(&destroyed));

    auto *copy = new Task(*original);
    // Equality goes by id, not by content: the copy still equals the original after this change,
    // while a separately made task with the same fields does not.
    copy->description = "changed";
    QCOMPARE(copy->taskId, original->taskId);
    QVERIFY(*copy == *original);
    QVERIFY(!(makeTask(Task::Error, "Cat") == *original));

    Task assigned;
    assigned = *copy;
    // With both heap tasks gone, assigned is the last holder, so the count has to stay at 0.
    delete original;
    delete copy;
    QCOMPARE(destroyed, 0);

    // A cleared task keeps its mark; assigning a new task lets it go.
    assigned.clear();
    QCOMPARE(destroyed, 0);
    assigned = makeTask(Task::Warning, "Cat");
    QCOMPARE(destroyed, 1);
}

void tst_Task::secondMarkIsRefused()
{
    int destroyed = 0;
    Task task = makeTask(Task::Error, "Cat");
    task.setMark(new CountedMark(&destroyed));
    // Being on the stack, this mark must not be deleted by the task. Its own destructor runs at
    // the end of the function, after the final comparison, and so is not part of the 1 expected
    // there.
    CountedMark second(&destroyed);
    // Has to come before the call that logs the message, and fails the test if the message never
    // arrives. The text is matched in full, line number included, so moving that check within its
    // source file means updating this string.
    QTest::ignoreMessage(QtDebugMsg,
                         "SOFT ASSERT: \"m_mark.isNull()\" in file projectexplorer/task, line 89");
    task.setMark(&second);
    // The refused mark stays with its maker (on the stack here).
    task = Task();
    QCOMPARE(destroyed, 1);
}

void tst_Task::sortOrder()
{
    // Interned in this order, so Compile sorts before Buildsystem.
    const Core::Id compile("Task.Category.Compile");
    const Core::Id buildsystem("Task.Category.Buildsystem");
    // Categories sort by this number and not by name; alphabetically, Buildsystem would come
    // first.
    QVERIFY(compile.uniqueIdentifier() < buildsystem.uniqueIdentifier());

    // The constructor still draws an id from the counter, but it is overwritten so that the
    // expected order can be written with fixed numbers.
    auto made = [](Task::TaskType type, Core::Id category, unsigned int id) {
        Task task(type, "issue", Utils::FileName(), -1, category);
        task.taskId = id;
        return task;
    };
    QList<Task> tasks{made(Task::Warning, compile, 5), made(Task::Error, buildsystem, 7),
                      made(Task::Unknown, compile, 2), made(Task::Error, compile, 9),
                      made(Task::Error, compile, 3)};
    // Type decides first, then category, then id. Error 9 in Compile therefore precedes error 7 in
    // Buildsystem, and the unknown task comes last although its id 2 is the lowest.
    std::sort(tasks.begin(), tasks.end());
    QCOMPARE(describe(tasks),
             describe({made(Task::Error, compile, 3), made(Task::Error, compile, 9),
                       made(Task::Error, buildsystem, 7), made(Task::Warning, compile, 5),
                       made(Task::Unknown, compile, 2)}));

    // Two different types that are neither an error nor a warning: each
    // comes before the other.
    const Task unknown = made(Task::Unknown, compile, 1);
    const Task other = made(Task::TaskType(7), compile, 2);
    QVERIFY(unknown < other);
    QVERIFY(other < unknown);
}

void tst_Task::clearKeepsFormats()
{
    Task task(Task::Error, "text", Utils::FileName::fromString("/a.cpp"), 3, "Cat");
    QTextLayout::FormatRange range;
    range.start = 0;
    range.length = 2;
    range.format.setFontItalic(true);
    task.formats << range;

    task.clear();
    QVERIFY(task.isNull());
    QCOMPARE(task.type, Task::Unknown);
    QVERIFY(task.description.isEmpty());
    QVERIFY(task.file.isEmpty());
    QCOMPARE(task.line, -1);
    QCOMPARE(task.movedLine, -1);
    QVERIFY(!task.category.isValid());
    QVERIFY(task.icon.isNull());
    // clear() leaves the format ranges in place, unlike the fields checked above. Assigning a
    // fresh task, as below, replaces them too.
    QCOMPARE(task.formats.size(), 1);

    task = makeTask(Task::Error, "Cat");
    QVERIFY(task.formats.isEmpty());
}

void tst_Task::icons_data()
{
    // The type travels as an int, so the enum needs no metatype and the value 7, which has no
    // icon, can be passed as well. A row without a path expects a null icon.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("expected");
    QTest::newRow("error") << int(Task::Error) << ":/core/images/error.png";
    QTest::newRow("warning") << int(Task::Warning) << ":/core/images/warning.png";
    QTest::newRow("unknown") << int(Task::Unknown) << QString();
    QTest::newRow("out-of-range") << 7 << QString();
}

void tst_Task::icons()
{
    QFETCH(int, type);
    QFETCH(QString, expected);
    const auto taskType = Task::TaskType(type);
    const QIcon icon = iconForTaskType(taskType);
    const Task task(taskType, "issue", Utils::FileName(), -1, "Cat");
    if (expected.isEmpty()) {
        QVERIFY(icon.isNull());
        QVERIFY(task.icon.isNull());
        return;
    }
    // Without this check a missing resource could go unnoticed, because the next line would then
    // compare two null images.
    QVERIFY(QFile::exists(expected));
    QCOMPARE(icon.pixmap(16).toImage(), QIcon(expected).pixmap(16).toImage());
    // Equal cache keys mean that the task holds a shared copy of the icon, not merely one with the
    // same pixels.
    QCOMPARE(task.icon.cacheKey(), icon.cacheKey());

    // An icon file of its own wins over the type's.
    const Task own(taskType, "issue", Utils::FileName(), -1, "Cat",
                   Utils::FileName::fromString(":/core/images/filtericon.png"));
    QCOMPARE(own.icon.pixmap(16).toImage(),
             QIcon(":/core/images/filtericon.png").pixmap(16).toImage());
}

void tst_Task::missingSetUpTasks()
{
    // Both factories give an error in the Buildsystem category, so the description is what tells
    // the two tasks apart. It is compared in full, so any rewording has to be repeated here.
    const Task configuration = Task::buildConfigurationMissingTask();
    QCOMPARE(configuration.type, Task::Error);
    QCOMPARE(configuration.description,
             QString("Vortane needs a build configuration set up to build. Configure a build "
                     "configuration in the project settings."));
    QCOMPARE(configuration.category.toString(), QString("Task.Category.Buildsystem"));
    QVERIFY(configuration.file.isEmpty());
    QCOMPARE(configuration.line, -1);

    const Task compiler = Task::compilerMissingTask();
    QCOMPARE(compiler.type, Task::Error);
    QCOMPARE(compiler.description,
             QString("Vortane needs a compiler set up to build. Configure a compiler in the "
                     "kit options."));
    QCOMPARE(compiler.category.toString(), QString("Task.Category.Buildsystem"));
}

QTEST_MAIN(tst_Task)

#include "tst_task.moc"

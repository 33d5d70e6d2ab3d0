// The threads model: thread lists merged from engine replies (canned and from
// a real gdb), notifications, groups, sorting, tool tips and the thread chooser.
#include <debugger/debuggerpluginprivate.h>
#include <debugger/debuggerprotocol.h>
#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerrunparameters.h>
#include <debugger/threadshandler.h>
#include <debugger/watchutils.h>

#include <testlib/gdbtestengine.h>
#include <testlib/insidevortane.h>
#include <testlib/requiretool.h>

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QFileInfo>
#include <QIcon>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

// Parses the bare result list, without the braces of a tuple, so the canned replies start directly
// with a name such as threads=[...].
GdbMi reply(const QByteArray &body)
{
    GdbMi value;
    value.parseTextAsTuple(body);
    return value;
}

// Two threads as gdb lists them; thread 2 runs.
const char twoThreads[] =
    "threads=[{id=\"1\",target-id=\"Thread 0x1234 (LWP 5)\",name=\"main\","
    "frame={level=\"0\",addr=\"0x0000555555555780\",func=\"f\",file=\"a.cpp\","
    "fullname=\"/src/a.cpp\",line=\"8\",from=\"/lib/libx.so\"},details=\"d1\","
    "state=\"stopped\",core=\"3\"},"
    "{id=\"2\",target-id=\"LWP 6\",name=\"worker\",state=\"running\"}],"
    "current-thread-id=\"1\"";

// Reads the display role. An invalid variant turns into an empty string, so a cell without data
// and a cell with empty text look the same here.
QString cell(const QAbstractItemModel &model, int row, int column)
{
    return model.index(row, column).data().toString();
}

// There is one chooser behind dd, and every handler in these tests writes to it, including the
// ones that live on a test's stack. Its content therefore belongs to the handler that updated it
// last. Null without dd.
QComboBox *chooser()
{
    return dd ? dd->m_threadBox : nullptr;
}

// A missing chooser gives the same empty list as a chooser without entries, which is why
// initTestCase checks that the box exists.
QStringList chooserTexts()
{
    QStringList texts;
    if (QComboBox *box = chooser()) {
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
    }
    return texts;
}

// Fields not passed keep the defaults of ThreadData. The tool tip test relies on this: its thread
// 4 has just an id, so every optional row must disappear.
ThreadData threadData(qint64 id, const QString &name = QString(), const QByteArray &group = {})
{
    ThreadData data;
    data.id = ThreadId(id);
    data.name = name;
    data.groupId = group;
    return data;
}

} // namespace

// Most tests feed a handler of their own on the stack and read it back through the model
// interface, so no rows carry over between them. The chooser does carry over, so a test must
// update its own handler before it looks there.
class tst_ThreadsHandler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void threadList();
    void laterListsMerge();
    void notifications_data();
    void notifications();
    void currentThreadAndChooser();
    void removalAndGroups();
    void sorting_data();
    void sorting();
    void toolTipEscapes();
    void realGdbThreads();
};

// When a check fails in here, Qt Test skips all the test functions. The others can therefore use
// chooser() without testing it for null.
void tst_ThreadsHandler::initTestCase()
{
    // The Debug mode's window brings the chooser.
    QVERIFY(dd);
    dd->ensureDebugWindow();
    QVERIFY(chooser());
}

void tst_ThreadsHandler::threadList()
{
    ThreadsHandler handler;
    // Attached while the model is still empty, so the insertion of the first rows is checked as
    // well. It is declared after the handler and so is destroyed before the model it watches.
    QAbstractItemModelTester tester(&handler, QAbstractItemModelTester::FailureReportingMode::QtTest);
    handler.updateThreads(reply(twoThreads));

    QCOMPARE(handler.rowCount(), 2);
    QCOMPARE(handler.columnCount(), 10);
    QCOMPARE(handler.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("  ID  "));
    QCOMPARE(handler.headerData(9, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Core"));
    // The cells are not the raw reply: the address is parsed and printed again, so
    // 0x0000555555555780 loses its leading zeros, and the target id loses its "Thread " prefix.
    // The frame supplies columns 1 to 4.
    const QStringList first = {"1", "0x555555555780", "f", "/src/a.cpp", "8", "stopped",
                               "main", "0x1234 (LWP 5)", "d1", "3"};
    for (int column = 0; column < first.size(); ++column)
        QCOMPARE(cell(handler, 0, column), first.at(column));
    // The library comes from the frame's "from" field and has no column among the ten, so it has
    // to be read from the thread data.
    QCOMPARE(handler.thread(ThreadId(1)).module, QString("/lib/libx.so"));
    // No frame: no address or file, line 0; a target id without "Thread " stays whole.
    const QStringList second = {"2", "", "", "", "0", "running", "worker", "LWP 6", "", ""};
    for (int column = 0; column < second.size(); ++column)
        QCOMPARE(cell(handler, 1, column), second.at(column));
    // The user role gives the id as a number, while the display role of the same cell gives text.
    QCOMPARE(handler.index(1, 0).data(Qt::UserRole).toLongLong(), qint64(2));

    // A new thread that runs is disabled; the current one carries the position icon.
    QVERIFY(handler.flags(handler.index(0, 0)) & Qt::ItemIsEnabled);
    // No flags at all, so a running thread can't be selected either.
    QCOMPARE(handler.flags(handler.index(1, 0)), Qt::ItemFlags());
    QCOMPARE(handler.currentThread(), ThreadId(1));
    const QIcon position(QLatin1String(":/debugger/images/location_16.png"));
    // QIcon has no comparison operator, so two icons count as equal when their 16 pixel renderings
    // are equal.
    const auto image = [](const QVariant &icon) {
        return icon.value<QIcon>().pixmap(16).toImage();
    };
    QCOMPARE(image(handler.index(0, 0).data(Qt::DecorationRole)), position.pixmap(16).toImage());
    QVERIFY(image(handler.index(1, 0).data(Qt::DecorationRole)) != position.pixmap(16).toImage());
    // The icon sits in the first column alone: the address cell of the same current row has none.
    QVERIFY(!handler.index(0, 1).data(Qt::DecorationRole).isValid());
    // An entry is "#", the id, a space and the name, in row order, so the chooser's index equals
    // the row of the current thread.
    QCOMPARE(chooserTexts(), QStringList({"#1 main", "#2 worker"}));
    QCOMPARE(chooser()->currentIndex(), 0);
}

void tst_ThreadsHandler::laterListsMerge()
{
    ThreadsHandler handler;
    QAbstractItemModelTester tester(&handler, QAbstractItemModelTester::FailureReportingMode::QtTest);
    handler.updateThreads(reply(twoThreads));
    // Thread 1 now says it runs and keeps the description the new list
    // leaves out, but its place is the new one; thread 2 is not listed and
    // keeps its row.
    handler.updateThreads(reply("threads=[{id=\"1\",state=\"running\",core=\"5\","
                                "frame={addr=\"0x10\",func=\"g\"}}],current-thread-id=\"1\""));
    QCOMPARE(handler.rowCount(), 2);
    const ThreadData merged = handler.thread(ThreadId(1));
    QCOMPARE(merged.details, QString("d1"));
    QCOMPARE(merged.name, QString("main"));
    QCOMPARE(merged.core, QString("5"));
    QCOMPARE(merged.function, QString("g"));
    // The frame's "0x10" is read as hexadecimal, which gives 16.
    QCOMPARE(merged.address, quint64(0x10));
    QCOMPARE(merged.state, QString("running"));
    // "line" is missing from the new frame: 0 is informative and replaces 8.
    QCOMPARE(merged.lineNumber, 0);
    // Nor does it name a file or library: nothing of the earlier place is left.
    QCOMPARE(merged.fileName, QString());
    QCOMPARE(merged.module, QString());
    QCOMPARE(cell(handler, 0, ThreadsHandler::FileColumn), QString());
    // Only a running notification disables a known thread.
    QVERIFY(handler.flags(handler.index(0, 0)) & Qt::ItemIsEnabled);
    // The state text and the stopped flag are separate: the second list already set the text to
    // "running", yet the row stayed enabled. The flag that the item flags depend on changes here.
    handler.notifyRunning("1");
    QCOMPARE(handler.flags(handler.index(0, 0)), Qt::ItemFlags());
}

// Rows with running set start from three stopped threads, the others from three running ones. The
// third column thus shows both which threads change and which must be left alone.
void tst_ThreadsHandler::notifications_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<bool>>("stopped"); // of threads 1, 7, 9 afterwards

    QTest::newRow("running all") << true << QByteArray("all") << QList<bool>({false, false, false});
    // An empty id has the same effect as "all".
    QTest::newRow("running empty") << true << QByteArray() << QList<bool>({false, false, false});
    QTest::newRow("running 7") << true << QByteArray("7") << QList<bool>({true, false, true});
    // A well-formed id that no thread has changes nothing, and the test also expects no
    // dataChanged signal for it.
    QTest::newRow("running unknown id") << true << QByteArray("8") << QList<bool>({true, true, true});
    QTest::newRow("stopped 7") << false << QByteArray("7") << QList<bool>({false, true, false});
    // Text that is neither "all" nor a number stops every thread, unlike the unknown number 8
    // above, which has no effect.
    QTest::newRow("stopped x: all") << false << QByteArray("x") << QList<bool>({true, true, true});
}

void tst_ThreadsHandler::notifications()
{
    QFETCH(bool, running);
    QFETCH(QByteArray, data);
    QFETCH(QList<bool>, stopped);
    ThreadsHandler handler;
    const QList<qint64> ids = {1, 7, 9};
    // The place is filled in for every thread so that the test can see which fields a running
    // notification clears. With default values the checks below could pass without any clearing.
    for (qint64 id : ids) {
        ThreadData data = threadData(id);
        data.address = 0x1000;
        data.function = QLatin1String("f");
        data.fileName = QLatin1String("/src/a.cpp");
        data.module = QLatin1String("libx.so");
        data.lineNumber = 3;
        data.state = QLatin1String("stopped");
        handler.updateThread(data);
    }
    // The threads start out stopped. For the stop rows they must run first, or threads 1 and 9
    // could not be expected as still running after "stopped 7".
    if (!running)
        handler.notifyRunning("all");
    // Created after the setup, so the signals from adding the threads and from the preparing
    // notification are not counted.
    QSignalSpy changed(&handler, &QAbstractItemModel::dataChanged);

    if (running)
        handler.notifyRunning(data);
    else
        handler.notifyStopped(data);

    for (int i = 0; i < ids.size(); ++i) {
        const ThreadData after = handler.thread(ThreadId(ids.at(i)));
        QCOMPARE(after.stopped, stopped.at(i));
        // The module is kept even when the thread starts to run, in contrast to the address,
        // function, file, line and state below.
        QCOMPARE(after.module, QString("libx.so"));
        if (running && !after.stopped) {
            QCOMPARE(after.address, quint64(0));
            QVERIFY(after.function.isEmpty() && after.fileName.isEmpty() && after.state.isEmpty());
            // A thread set running gets line -1, not the 0 that a reply without a line produces,
            // and its frame level becomes -1 too.
            QCOMPARE(after.lineNumber, -1);
            QCOMPARE(after.frameLevel, -1);
        }
    }
    // Every row must announce a change except the unknown id 8, where a signal would report a
    // change that did not happen.
    QCOMPARE(changed.isEmpty(), data == "8");
}

void tst_ThreadsHandler::currentThreadAndChooser()
{
    ThreadsHandler handler;
    // This reply has no current-thread-id, so the handler must not pick a thread by itself: the
    // current id stays invalid and the chooser has no selection.
    handler.updateThreads(reply("threads=[{id=\"1\",name=\"main\"},{id=\"4\"}]"));
    QVERIFY(!handler.currentThread().isValid());
    QCOMPARE(handler.currentThreadIndex(), -1);
    // Thread 4 has no name, but the separating space remains.
    QCOMPARE(chooserTexts(), QStringList({"#1 main", "#4 "}));
    QCOMPARE(chooser()->currentIndex(), -1);

    // QComboBox emits this signal for changes made by code as well as by the user. The handler has
    // to move the chooser silently, or its own update would look like the user picking a thread.
    QSignalSpy activated(chooser(), QOverload<int>::of(&QComboBox::currentIndexChanged));
    handler.setCurrentThread(ThreadId(4));
    QCOMPARE(handler.currentThreadIndex(), 1);
    QCOMPARE(chooser()->currentIndex(), 1);
    QVERIFY(activated.isEmpty());

    // Has to be registered before the call that warns. It also makes the test fail if the warning
    // does not come.
    QTest::ignoreMessage(QtWarningMsg, "ThreadsHandler::setCurrentThreadId: No such thread 9.");
    handler.setCurrentThread(ThreadId(9));
    // An unknown id is rejected with the warning and leaves the previous thread current.
    QCOMPARE(handler.currentThread(), ThreadId(4));

    QCOMPARE(handler.threadAt(0), ThreadId(1));
    // Rows past the end or below zero give an invalid id, the counterpart of the -1 that indexOf
    // gives for an unknown thread.
    QVERIFY(!handler.threadAt(2).isValid());
    QVERIFY(!handler.threadAt(-1).isValid());
    QCOMPARE(handler.indexOf(ThreadId(4)), 1);
    QCOMPARE(handler.indexOf(ThreadId(5)), -1);
}

void tst_ThreadsHandler::removalAndGroups()
{
    ThreadsHandler handler;
    QAbstractItemModelTester tester(&handler, QAbstractItemModelTester::FailureReportingMode::QtTest);
    handler.notifyGroupCreated("i1", "100");
    handler.notifyGroupCreated("i2", "200");
    handler.updateThread(threadData(1, "a", "i1"));
    handler.updateThread(threadData(2, "b", "i2"));
    handler.updateThread(threadData(3, "c", "i1"));
    handler.setCurrentThread(ThreadId(2));

    // The result tells whether the last group has gone. It is false here because i2 is left, and
    // true for i2 below.
    QVERIFY(!handler.notifyGroupExited("i1"));
    QCOMPARE(handler.rowCount(), 1);
    // Threads 1 and 3 leave with their group, so thread 2 moves from row 1 to row 0. The lookup
    // from id to row must follow, which the model tester alone would not notice.
    QCOMPARE(handler.threadAt(0), ThreadId(2));
    QCOMPARE(handler.indexOf(ThreadId(3)), -1);
    // Removing an id that is not listed does nothing.
    handler.removeThread(ThreadId(99));
    QCOMPARE(handler.rowCount(), 1);
    QVERIFY(handler.notifyGroupExited("i2"));
    QCOMPARE(handler.rowCount(), 0);

    handler.updateThread(threadData(5));
    handler.updateThread(threadData(6));
    handler.removeThread(ThreadId(5));
    QCOMPARE(handler.threadAt(0), ThreadId(6));
    // A thread that comes back gets a row again.
    handler.updateThread(threadData(5));
    // The returning thread is appended after thread 6 and does not get its old row 0 back.
    QCOMPARE(handler.indexOf(ThreadId(5)), 1);
    handler.setCurrentThread(ThreadId(6));
    handler.removeAll();
    QCOMPARE(handler.rowCount(), 0);
    // Clearing the list empties the rows and the chooser but keeps the current id, so a valid
    // current thread does not imply that it has a row.
    QCOMPARE(handler.currentThread(), ThreadId(6));
    QVERIFY(chooserTexts().isEmpty());
}

void tst_ThreadsHandler::sorting_data()
{
    QTest::addColumn<int>("column");
    // The sort order travels as an int, a type Qt Test can store without a registration, and is
    // cast back before the call.
    QTest::addColumn<int>("order");
    QTest::addColumn<QList<qint64>>("ids");

    // Threads 9 "b", 10 "a", 2 "c" and 3 "B": texts in code-unit order.
    QTest::newRow("ids descending: 10 before 9") << 0 << int(Qt::DescendingOrder)
                                                 << QList<qint64>({10, 9, 3, 2});
    // Ids sort as numbers. As texts, "10" would come before "2".
    QTest::newRow("ids ascending") << 0 << int(Qt::AscendingOrder) << QList<qint64>({2, 3, 9, 10});
    // The capital B has code 66 and the small a has 97, so thread 3 comes first, followed by a, b
    // and c, which are threads 10, 9 and 2.
    QTest::newRow("names as texts") << 6 << int(Qt::AscendingOrder) << QList<qint64>({3, 10, 9, 2});
    QTest::newRow("names descending") << 6 << int(Qt::DescendingOrder)
                                      << QList<qint64>({2, 9, 10, 3});
}

void tst_ThreadsHandler::sorting()
{
    QFETCH(int, column);
    QFETCH(int, order);
    QFETCH(QList<qint64>, ids);
    ThreadsHandler handler;
    QAbstractItemModelTester tester(&handler, QAbstractItemModelTester::FailureReportingMode::QtTest);
    handler.updateThread(threadData(9, "b"));
    handler.updateThread(threadData(10, "a"));
    handler.updateThread(threadData(2, "c"));
    handler.updateThread(threadData(3, "B"));
    // The threads were added as 9, 10, 2, 3, an order that none of the data rows expects, so a
    // sort that does nothing fails in each of them.
    handler.sort(column, Qt::SortOrder(order));
    QList<qint64> sorted;
    for (int row = 0; row < handler.rowCount(); ++row)
        sorted << handler.threadAt(row).raw();
    QCOMPARE(sorted, ids);
    // Rows keep finding their threads after the sort.
    QCOMPARE(handler.threadAt(handler.indexOf(ThreadId(9))), ThreadId(9));
}

// Thread and frame texts come from the debugged program, and the tip is HTML. A name such as
// <b>evil</b> has to show as typed instead of turning bold, so markup characters are put into
// nearly every text field.
void tst_ThreadsHandler::toolTipEscapes()
{
    ThreadsHandler handler;
    ThreadData data = threadData(3, "<b>evil</b>", "i<1>");
    data.targetId = QLatin1String("Thread 0x1 \"x\"");
    data.state = QLatin1String("a&b");
    data.core = QLatin1String("2");
    data.address = 0x401000;
    data.function = QLatin1String("operator<");
    data.fileName = QLatin1String("/src/<a>.cpp");
    data.lineNumber = 12;
    handler.updateThread(data);
    // Asked on column 3 here and on column 0 below: the tip describes the thread, not the cell
    // under the pointer.
    const QString tip = handler.index(0, 3).data(Qt::ToolTipRole).toString();
    // The whole string is compared, so the order of the rows is fixed as well. The address part
    // comes from formatAddressForToolTip itself, which leaves its format free to change and pins
    // only its place after the file and line.
    QCOMPARE(tip, QLatin1String("<html><head/><body><table>"
                                "<tr><td>Thread&nbsp;id:</td><td>3</td>"
                                "<tr><td>Target&nbsp;id:</td><td>Thread 0x1 &quot;x&quot;</td>"
                                "<tr><td>Group&nbsp;id:</td><td>i&lt;1&gt;</td>"
                                "<tr><td>Name:</td><td>&lt;b&gt;evil&lt;/b&gt;</td>"
                                "<tr><td>State:</td><td>a&amp;b</td>"
                                "<tr><td>Core:</td><td>2</td>"
                                "<tr><td>Stopped&nbsp;at:</td><td>operator&lt;<br>"
                                "/src/&lt;a&gt;.cpp:12<br>")
                      + formatAddressForToolTip(0x401000)
                      + QLatin1String("</table></body></html>"));
    // Empty fields and no address leave their rows out.
    handler.updateThread(threadData(4));
    QCOMPARE(handler.index(1, 0).data(Qt::ToolTipRole).toString(),
             QString("<html><head/><body><table><tr><td>Thread&nbsp;id:</td><td>4</td>"
                     "</table></body></html>"));
}

// Runs the fixture under a real gdb up to a breakpoint, asks for the threads and feeds the reply
// to the engine's own handler. This checks that the field names used in the canned replies match
// what gdb sends.
void tst_ThreadsHandler::realGdbThreads()
{
    const QString gdb = QStandardPaths::findExecutable(QLatin1String("gdb"));
    VORTANE_REQUIRE_TOOL(!gdb.isEmpty(), "gdb");
    DebuggerRunParameters rp;
    rp.startMode = StartExternalProgram;
    rp.executable = QLatin1String(VORTANE_GDBFIXTURE);
    rp.displayName = QLatin1String("fixture");
    auto engine = new TestLib::GdbTestEngine(rp, gdb);
    // The stop in f is what the function and file columns are checked against further down.
    engine->breakpoints << QLatin1String("f");
    // gdb finds the fixture's source relative to the build folder it was compiled in.
    engine->process().setWorkingDirectory(QFileInfo(QLatin1String(VORTANE_GDBFIXTURE)).absolutePath()
                                          + QLatin1String("/../.."));
    std::unique_ptr<DebuggerRunControl> runControl(new DebuggerRunControl(nullptr, engine));
    // Set up before the start so that no finished signal can be missed. The count of exactly 1 at
    // the end also rules out a second one.
    QSignalSpy finished(runControl.get(), &ProjectExplorer::RunControl::finished);
    runControl->start();
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 15000);

    GdbMi threads;
    // The reply arrives while the wait below runs the event loop, and the callback writes it into
    // the local variable, which becomes valid through that.
    engine->send("-thread-info", [&threads](const DebuggerResponse &response) {
        threads = response.data;
    });
    QTRY_VERIFY_WITH_TIMEOUT(threads.isValid(), 10000);
    // The wording of the target id depends on the system and on gdb, so the expected cell is
    // derived from the reply: the 7 characters of "Thread " are cut off if they are there, and
    // otherwise the text is kept whole.
    const QByteArray targetId = threads["threads"].childAt(0)["target-id"].data();

    ThreadsHandler *handler = engine->threadsHandler();
    QAbstractItemModelTester tester(handler, QAbstractItemModelTester::FailureReportingMode::QtTest);
    handler->updateThreads(threads);
    QCOMPARE(handler->rowCount(), 1);
    QCOMPARE(handler->currentThread(), ThreadId(1));
    QCOMPARE(cell(*handler, 0, ThreadsHandler::IdColumn), QString("1"));
    QCOMPARE(cell(*handler, 0, ThreadsHandler::FunctionColumn), QString("f"));
    QVERIFY(cell(*handler, 0, ThreadsHandler::FileColumn).endsWith("gdbfixture.cpp"));
    QVERIFY(cell(*handler, 0, ThreadsHandler::AddressColumn).startsWith("0x"));
    QCOMPARE(cell(*handler, 0, ThreadsHandler::StateColumn), QString("stopped"));
    QCOMPARE(cell(*handler, 0, ThreadsHandler::NameColumn), QString("gdbfixture"));
    QCOMPARE(cell(*handler, 0, ThreadsHandler::TargetIdColumn),
             targetId.startsWith("Thread ") ? QString::fromLatin1(targetId.mid(7))
                                            : QString::fromLatin1(targetId));
    QVERIFY(handler->flags(handler->index(0, 0)) & Qt::ItemIsEnabled);
    QCOMPARE(chooserTexts(), QStringList("#1 gdbfixture"));

    // The handler has to be looked at after the run has finished but before the run control is
    // reset. Nothing below the reset uses the engine or its handler.
    engine->quitDebugger();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    // The finished session empties the list.
    QCOMPARE(handler->rowCount(), 0);
    runControl.reset();
}

// Stands in for QTEST_MAIN, because the tests need dd and its chooser, which a plain test
// application would not set up.
int main(int argc, char **argv)
{
    tst_ThreadsHandler test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_threadshandler.moc"

// The locator's command and directory filters and the external tool runner.
//
//  1. Start to first output line in General Messages for "!echo hi" and for an
//     external tool running `echo hi`, against `echo hi` under a bare QProcess
//     whose first line is taken from readyRead. Goal: at most 20 ms over it.
//  2. A directory filter refresh over a generated tree (200,000 files by
//     default) against `find TREE -type f` read through a pipe, in turns.
//     Goal: at most 2x. Then the filter's state saved to and restored from
//     the settings database: time and bytes.
//  3. A tool printing 100 MB (by default) under ShowInPane and Ignore: the
//     peak memory (VmHWM) of a child process running only that case.
//
//   bench_tools [file count [output megabytes]]

#include <core/actionmanager/actionmanager.h>
#include <core/externaltool.h>
#include <core/externaltoolrunner.h>
#include <core/ioutputpane.h>
#include <core/locator/directoryfilter.h>
#include <core/locator/executefilter.h>
#include <core/messagemanager.h>
#include <core/outputwindow.h>
#include <core/settingsdatabase.h>

#include <extensionsystem/pluginmanager.h>

#include <utils/environment.h>

#include <testlib/benchreport.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

using namespace Core;
using namespace Core::Internal;
using ExtensionSystem::PluginManager;

namespace {

// Measures how much delay and memory the locator filters and the external tool runner add to the
// plain processes they are compared with. Started normally, main runs the memory cases, then the
// start-up comparison, then the directory filter. For each memory case the program starts itself
// again with --memory, and that child sends its figures back as one line on standard output.
// Environment holds the managers and the message pane that the runner and the command filter write
// to; it must be set up first and outlive the cases.
const int startRounds = 30;
const int refreshRounds = 5;

// Takes the list by value because sorting changes it. With an even count the upper of the two
// middle values is used: of 30 rounds it is the 16th smallest. An empty list gives 0.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// A round that timed out is stored as -1, so a negative minimum shows that at least one round got
// no output.
double minimum(const QList<double> &values)
{
    return values.isEmpty() ? 0 : *std::min_element(values.begin(), values.end());
}

// What the Core plugin sets up for these classes, without a main window.
class Environment
{
public:
    // Each object is created after the ones it may rely on. Fails if the directory is invalid, if
    // there is not exactly one output pane, or if the pane's widget is not an OutputWindow.
    bool setUp()
    {
        if (!dir.isValid())
            return false;
        pluginManager.reset(new PluginManager);
        PluginManager::setSettings(
            new QSettings(dir.filePath(QStringLiteral("user.ini")), QSettings::IniFormat));
        actionManager.reset(new ActionManager);
        host.reset(new QWidget);
        messageManager.reset(new MessageManager);
        // Comes before the pool is asked for panes, as the message pane is looked up there and not
        // created here.
        MessageManager::init();
        const QList<IOutputPane *> panes = PluginManager::objectsOfType<IOutputPane>();
        if (panes.size() != 1)
            return false;
        pane = panes.first();
        view = qobject_cast<OutputWindow *>(pane->outputWidget(host.get()));
        return view;
    }

    // Takes things down in the reverse order of setUp. pane and view keep their old addresses and
    // must not be used afterwards.
    void tearDown()
    {
        messageManager.reset();
        host.reset();
        actionManager.reset();
        pluginManager.reset();
    }

    QTemporaryDir dir;
    // The declaration order matters too: when setUp fails, tearDown is not called and the members
    // are destroyed from the last to the first, which is the same order.
    std::unique_ptr<PluginManager> pluginManager;
    std::unique_ptr<ActionManager> actionManager;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<MessageManager> messageManager;
    // Plain pointers to objects owned elsewhere, valid between setUp and tearDown.
    IOutputPane *pane = nullptr;
    OutputWindow *view = nullptr;
};

// Milliseconds from start() until `line` shows as a line of the pane; the
// stamp is taken when the text reaches the document, not when we next look.
double timeToLine(Environment &env, const QString &line, const std::function<void()> &start,
                  const std::function<bool()> &done)
{
    // Without this the line of an earlier round would be found at once.
    env.pane->clearContents();
    QTextDocument *document = env.view->document();
    QElapsedTimer timer;
    qint64 stamp = -1;
    // The leading newline ties the match to the start of a line. For "hi", a message that only
    // mentions "echo hi" does not match.
    const QString needle = QLatin1Char('\n') + line;
    const QMetaObject::Connection connection
        = QObject::connect(document, &QTextDocument::contentsChanged, [&] {
              // The stamp is tested first, so once the line has been seen the document is no
              // longer turned into text on every change.
              if (stamp < 0 && document->toPlainText().contains(needle))
                  stamp = timer.nsecsElapsed();
          });
    timer.start();
    start();
    QElapsedTimer guard;
    guard.start();
    // Waits for the output and for done(), so a round's process is finished before the next one
    // starts. Gives up after 10 s; without a stamp the result is -1.
    while ((stamp < 0 || !done()) && guard.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QObject::disconnect(connection);
    return stamp < 0 ? -1 : stamp / 1e6;
}

// The baseline for timeToLine: the same kind of clock and the same 10 s guard, but it stops at the
// first newline in the raw output, with no pane involved. It also waits for the process to end
// before returning.
double bareProcessToLine(const QString &program)
{
    QProcess process;
    QByteArray output;
    qint64 stamp = -1;
    QElapsedTimer timer;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [&] {
        output += process.readAllStandardOutput();
        if (stamp < 0 && output.contains('\n'))
            stamp = timer.nsecsElapsed();
    });
    timer.start();
    process.start(program, {QStringLiteral("hi")});
    // Closes the child's standard input, so a program that reads it sees its end and does not
    // wait.
    process.closeWriteChannel();
    QElapsedTimer guard;
    guard.start();
    while ((stamp < 0 || process.state() != QProcess::NotRunning) && guard.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return stamp < 0 ? -1 : stamp / 1e6;
}

void report(const char *name, const QList<double> &times, double baseline)
{
    std::printf("  %-22s median %7.2f ms  min %7.2f ms", name, median(times), minimum(times));
    // A negative baseline means that there is nothing to compare with, as for the bare process
    // itself.
    if (baseline >= 0)
        std::printf("  over bare: %+7.2f ms", median(times) - baseline);
    std::printf("\n");
}

void benchStart(Environment &env)
{
    const QString echo = Utils::Environment::systemEnvironment()
                             .searchInPath(QStringLiteral("echo")).toString();
    std::printf("Start to first output line (%d rounds, goal <= 20 ms over bare):\n",
                startRounds);
    ExecuteFilter filter;
    ExternalTool tool;
    tool.setExecutables({QStringLiteral("echo")});
    tool.setArguments(QStringLiteral("hi"));
    tool.setOutputHandling(ExternalTool::ShowInPane);

    QList<double> bare, execute, external;
    // The three variants take turns within each round, so a change in the machine's load touches
    // all of them and not just one.
    for (int i = 0; i < startRounds; ++i) {
        bare.append(bareProcessToLine(echo));
        // The command filter leaves no object to watch, so its round counts as over when the
        // pane's text ends in "finished.".
        execute.append(timeToLine(env, QStringLiteral("hi"), [&filter] {
            filter.accept(LocatorFilterEntry(&filter, QStringLiteral("echo hi"), QVariant()));
        }, [&env] { return env.view->toPlainText().endsWith(QLatin1String("finished.")); }));
        // Nothing here deletes the runner. It goes away by itself when the tool is done, and the
        // pointer turning null is the sign for that.
        QPointer<ExternalToolRunner> runner;
        external.append(timeToLine(env, QStringLiteral("hi"), [&] {
            runner = new ExternalToolRunner(&tool);
        }, [&runner] { return runner.isNull(); }));
    }
    const double baseline = median(bare);
    report("bare QProcess", bare, -1);
    report("\"!echo hi\"", execute, baseline);
    report("external tool echo", external, baseline);
}

// Folders of 500 files each, in two levels, as a source tree has them.
bool makeTree(const QString &root, int count)
{
    const int perFolder = 500;
    QDir dir(root);
    for (int i = 0; i < count; ++i) {
        // File 12345 lands in d01/s024/file012345.h: 12345 / 10000 is 1, 12345 / 500 is 24, and
        // odd numbers get the .h suffix. The s numbers run on across the d folders, so d01 begins
        // with s020.
        const QString folder = QString::asprintf("d%02d/s%03d", i / (perFolder * 20),
                                                 i / perFolder);
        // A folder is made only for its first file; mkpath also creates the missing parents, the
        // root included.
        if (i % perFolder == 0 && !dir.mkpath(folder))
            return false;
        QFile file(dir.filePath(folder + QString::asprintf("/file%06d.%s", i,
                                                           i % 2 ? "h" : "cpp")));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

// Returns -1 and leaves *lines alone if find does not finish within 120 s. QProcess collects the
// output through a pipe while it waits.
double findMilliseconds(const QString &tree, int *lines)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("find"), {tree, QStringLiteral("-type"), QStringLiteral("f")});
    process.closeWriteChannel();
    if (!process.waitForFinished(120000))
        return -1;
    // Taken before the lines are counted, so counting is not charged to find.
    const double ms = timer.nsecsElapsed() / 1e6;
    *lines = process.readAllStandardOutput().count('\n');
    return ms;
}

// Writes the fields in the order in which fileCount reads them: name, directories, patterns,
// prefix, inclusion flag, files. The file list is empty, so whatever the filter lists later was
// found by a refresh. The two patterns cover both suffixes that makeTree uses.
QByteArray filterState(const QString &tree)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << QStringLiteral("Tree") << QStringList(tree)
        << QStringList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}) << QStringLiteral("t")
        << true << QStringList();
    return bytes;
}

// The fields before the file list have to be read as well, because a data stream can only be taken
// in order. A change to the filter's saved format has to be followed here and in filterState.
int fileCount(DirectoryFilter *filter)
{
    // Only the state shows the list; its last field is the files.
    QDataStream in(filter->saveState());
    QString name, prefix;
    QStringList dirs, patterns, files;
    bool included = false;
    in >> name >> dirs >> patterns >> prefix >> included >> files;
    return files.size();
}

void benchDirectoryFilter(const QString &tempPath, int count)
{
    const QString tree = tempPath + QLatin1String("/tree");
    std::printf("\nDirectory filter over %d files (goal <= 2x find):\n", count);
    QElapsedTimer timer;
    timer.start();
    if (!makeTree(tree, count)) {
        std::printf("  cannot create the tree\n");
        return;
    }
    std::printf("  tree made in %.1f s\n", timer.elapsed() / 1e3);

    DirectoryFilter filter(Id("Locator.CustomFilter").withSuffix(1));
    filter.restoreState(filterState(tree));
    int found = 0;
    findMilliseconds(tree, &found); // warms the caches for both
    QList<double> refreshTimes, findTimes;
    for (int i = 0; i < refreshRounds; ++i) {
        // find and the refresh alternate, so both see the same state of the caches and of the
        // machine.
        findTimes.append(findMilliseconds(tree, &found));
        timer.start();
        // The refresh is called directly in this thread and not through the locator, so the future
        // it reports to is started and finished by hand.
        QFutureInterface<void> future;
        future.reportStarted();
        filter.refresh(future);
        future.reportFinished();
        // The new list is taken over through a queued call.
        QCoreApplication::processEvents();
        // Read after the events are processed, so taking over the new list is part of the refresh
        // time.
        refreshTimes.append(timer.nsecsElapsed() / 1e6);
    }
    // Printed next to find's own count, so a refresh that is fast because it missed files can be
    // recognised.
    const int listed = fileCount(&filter);
    std::printf("  find -type f  median %8.2f ms  min %8.2f ms  (%d files)\n", median(findTimes),
                minimum(findTimes), found);
    std::printf("  refresh       median %8.2f ms  min %8.2f ms  (%d files)  ratio %.2f\n",
                median(refreshTimes), minimum(refreshTimes), listed,
                median(refreshTimes) / median(findTimes));

    // As the locator saves it: one value per custom filter in the database.
    const QString settingsPath = tempPath + QLatin1String("/settings");
    const QString key = QStringLiteral("QuickOpen/CustomFilters/directory0");
    timer.start();
    // Kept after saving, as it is compared with the state of the restored filter at the end.
    QByteArray state = filter.saveState();
    {
        SettingsDatabase database(settingsPath, QStringLiteral("Bench"));
        database.setValue(key, state);
    } // written out when the database goes
    // Stops after the scope above has closed the database, so the write to disk is included.
    const double saveMs = timer.nsecsElapsed() / 1e6;
    const qint64 fileBytes = QFileInfo(settingsPath + QLatin1String("/Bench.settings")).size();

    timer.start();
    DirectoryFilter restored(Id("Locator.CustomFilter").withSuffix(2));
    {
        // A second database object on the same path, so the value has to come from the file and
        // not from the memory of the first one.
        SettingsDatabase database(settingsPath, QStringLiteral("Bench"));
        restored.restoreState(database.value(key).toByteArray());
    }
    const double restoreMs = timer.nsecsElapsed() / 1e6;
    // The restored filter is saved once more and compared byte by byte with the first state;
    // "DIFFERENT" is printed if anything was lost or changed on the way.
    std::printf("  state: %lld bytes, settings file %lld bytes; save %.2f ms, restore %.2f ms"
                " (%d files back%s)\n",
                qlonglong(state.size()), qlonglong(fileBytes), saveMs, restoreMs,
                fileCount(&restored), restored.saveState() == state ? "" : ", DIFFERENT");
}

// The child's side of the memory case: one tool, then the peak.
int runMemoryCase(Environment &env, const QString &handling, qlonglong bytes)
{
    ExternalTool tool;
    // The shell runs the pipeline set below. yes adds a newline to its 99 characters, so
    // 100,000,000 bytes are 1,000,000 lines, and head ends the output at the exact byte count.
    tool.setExecutables({QStringLiteral("sh")});
    // Lines of 100 bytes, as a chatty build prints them.
    tool.setArguments(QString::fromLatin1("-c \"yes %1 | head -c %2\"")
                          .arg(QString(99, QLatin1Char('x'))).arg(bytes));
    // Any word other than "show" selects Ignore.
    tool.setOutputHandling(handling == QLatin1String("show") ? ExternalTool::ShowInPane
                                                             : ExternalTool::Ignore);
    tool.setErrorHandling(ExternalTool::ShowInPane);
    const qlonglong before = TestLib::peakMemoryKiB();
    QElapsedTimer timer;
    timer.start();
    QPointer<ExternalToolRunner> runner = new ExternalToolRunner(&tool);
    // Has no time limit of its own; the parent process stops waiting after 30 minutes.
    while (!runner.isNull())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    // Four numbers separated by single spaces: peak before, peak after, milliseconds, lines in the
    // pane. benchMemory expects exactly these four fields, so nothing else may be printed to
    // standard output in this mode.
    std::printf("%lld %lld %lld %d\n", before, TestLib::peakMemoryKiB(), timer.elapsed(),
                env.view->document()->blockCount());
    return 0;
}

// Gives each handling a process of its own, because the peak of a process never falls and the
// first case would hide the second.
void benchMemory(const QString &self, qlonglong megabytes)
{
    std::printf("\nTool printing %lld MB, peak memory (VmHWM of a child process):\n", megabytes);
    for (const char *handling : {"ignore", "show"}) {
        QProcess child;
        // Error messages of the child go straight to the terminal, while its standard output is
        // left for the figures.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(self, {QStringLiteral("--memory"), QLatin1String(handling),
                           QString::number(megabytes * 1000 * 1000)});
        if (!child.waitForFinished(30 * 60 * 1000)) {
            std::printf("  %-7s did not finish in 30 min\n", handling);
            child.kill();
            // Waits for the killed child to be gone before its QProcess object is destroyed.
            child.waitForFinished();
            continue;
        }
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        // A child that failed early prints no complete line of figures, and its exit code is shown
        // in their place.
        if (fields.size() != 4) {
            std::printf("  %-7s failed (exit %d)\n", handling, child.exitCode());
            continue;
        }
        const qlonglong before = fields.at(0).toLongLong();
        const qlonglong after = fields.at(1).toLongLong();
        std::printf("  %-7s VmHWM before %7lld KiB, after %8lld KiB (+%lld KiB), %.1f s,"
                    " %d lines in the pane\n",
                    handling, before, after, after - before, fields.at(2).toLongLong() / 1e3,
                    fields.at(3).toInt());
    }
}

} // namespace

int main(int argc, char **argv)
{
    // A real display is used if there is one. The variable has to be set before QApplication is
    // constructed.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    const QStringList args = app.arguments();

    Environment env;
    if (!env.setUp()) {
        std::fprintf(stderr, "cannot set up the environment\n");
        return 1;
    }
    int result = 0;
    // value() returns an empty string for a missing argument, so a start without arguments takes
    // the other branch.
    if (args.value(1) == QLatin1String("--memory")) {
        result = runMemoryCase(env, args.value(2), args.value(3).toLongLong());
    } else {
        const int count = args.size() > 1 ? args.at(1).toInt() : 200000;
        const qlonglong megabytes = args.size() > 2 ? args.at(2).toLongLong() : 100;
        // The memory cases first: this process stays small, so starting them is cheap.
        benchMemory(QCoreApplication::applicationFilePath(), megabytes);
        std::printf("\n");
        benchStart(env);
        benchDirectoryFilter(env.dir.path(), count);
    }
    // Done while the application object still exists, as the widgets need it. The temporary
    // directory with the tree is removed later, when env goes out of scope.
    env.tearDown();
    return result;
}

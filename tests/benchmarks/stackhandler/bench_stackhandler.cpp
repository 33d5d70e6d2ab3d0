// "Reload Full Stack" with 5,000 frames of standard-library functions: the
// reply parsed, the frames applied and every row's texts read as a view does;
// and thread lists of 5,000 threads, new and merged.

#include <debugger/debuggeractions.h>
#include <debugger/debuggerprotocol.h>
#include <debugger/stackhandler.h>
#include <debugger/threadshandler.h>

#include <extensionsystem/pluginmanager.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>

using namespace Debugger::Internal;

static const int frameCount = 5000;
static const int threadCount = 5000;

// The limit is only printed beside the figure; nothing compares the two, so a slow run still ends
// with exit code 0.
static void report(const char *what, qint64 ms, const char *limit = "")
{
    std::printf("  %-52s %7lld ms %s\n", what, ms, limit);
    std::fflush(stdout);
}

static QByteArray stackReply()
{
    const QByteArray stringType =
        "std::basic_string<char, std::char_traits<char>, std::allocator<char> >";
    QByteArray text = "stack=[";
    for (int i = 0; i < frameCount; ++i) {
        if (i)
            text += ',';
        // A few dozen distinct functions, as deep recursion through containers gives.
        const QByteArray function = "std::map<" + stringType + ", std::vector<int, std::allocator<int> >"
            ", std::less<" + stringType + " >, std::allocator<std::pair<" + stringType
            + " const, std::vector<int, std::allocator<int> > > > >::operator[](int" + QByteArray::number(i % 40)
            + ")";
        text += "frame={level=\"" + QByteArray::number(i) + "\",function=\"" + function
                + "\",file=\"/usr/include/c++/12/bits/stl_map.h\",line=\""
                + QByteArray::number(500 + i % 100) + "\",address=\"0x"
                + QByteArray::number(0x555555554000ull + quint64(i) * 16, 16)
                + "\",module=\"/usr/lib/libstdc++.so.6\"}";
    }
    return text + ']';
}

// Both rounds list the same ids, 1 to 5000, and differ only in the function name, "run" or "wait".
// The second reply therefore updates threads that the first one added instead of adding new ones.
static QByteArray threadsReply(bool secondRound)
{
    QByteArray text = "threads=[";
    for (int i = 1; i <= threadCount; ++i) {
        if (i > 1)
            text += ',';
        const QByteArray n = QByteArray::number(i);
        text += "{id=\"" + n + "\",target-id=\"Thread 0x7fff" + n + " (LWP " + n
                + ")\",name=\"worker" + n + "\",frame={level=\"0\",addr=\"0x40"
                + n + "\",func=\"" + (secondRound ? "wait" : "run") + "\",file=\"w.cpp\""
                ",fullname=\"/src/w.cpp\",line=\"" + n + "\"},state=\"stopped\",core=\""
                + QByteArray::number(i % 8) + "\"}";
    }
    return text + "],current-thread-id=\"1\"";
}

// Asks for the display role, the default of data(), and drops the result; only the time the model
// takes to produce it matters.
static void readAllRows(QAbstractItemModel *model)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column)
            model->index(row, column).data();
    }
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ExtensionSystem::PluginManager pluginManager;
    QTemporaryDir dir;
    // The settings live in an ini file in the temporary folder, so the run neither reads nor
    // changes the user's own.
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(dir.filePath(QLatin1String("user.ini")), QSettings::IniFormat));
    DebuggerSettings settings;
    // This passes the address of a local object, which is why main passes null again before it
    // returns.
    setDebuggerSettings(&settings);

    std::printf("stackhandler: %d frames, %d threads\n", frameCount, threadCount);
    QElapsedTimer timer;

    const QByteArray stackText = stackReply();
    StackHandler stack;
    for (int round = 1; round <= 3; ++round) {
        // The timer runs on through the three steps and the readings are cumulative: 30, 50 and 90
        // ms are reported as 30 parsed, 20 applied, 40 read and 90 in all.
        timer.start();
        GdbMi reply;
        reply.parseTextAsTuple(stackText);
        const qint64 parsed = timer.elapsed();
        stack.setFramesAndCurrentIndex(reply["stack"], true);
        const qint64 applied = timer.elapsed();
        readAllRows(&stack);
        const qint64 shown = timer.elapsed();
        std::printf(" round %d\n", round);
        report("reply parsed", parsed);
        report("frames applied", applied - parsed);
        report("every row's texts read", shown - applied);
        report("Reload Full Stack in all", shown);
    }

    ThreadsHandler threads;
    const QByteArray first = threadsReply(false);
    const QByteArray second = threadsReply(true);
    for (int round = 1; round <= 2; ++round) {
        GdbMi firstMi;
        firstMi.parseTextAsTuple(first);
        GdbMi secondMi;
        secondMi.parseTextAsTuple(second);
        // Emptying the list before the timer starts keeps the removal out of the figure and makes
        // all threads new again in the second round. Both replies are parsed beforehand for the
        // same reason, so only the handler's work is timed.
        threads.removeAll();
        timer.start();
        threads.updateThreads(firstMi);
        // restart() returns the time so far and sets the timer back to zero, so each figure covers
        // the one call before it. The printing of a report falls into the next interval.
        report("updateThreads, 5,000 new threads", timer.restart(), "(<= 50 ms)");
        threads.updateThreads(secondMi);
        report("updateThreads, 5,000 threads merged", timer.restart(), "(<= 50 ms)");
        threads.sort(ThreadsHandler::IdColumn, Qt::DescendingOrder);
        report("sorted by id", timer.restart());
    }
    std::printf("  rows: %d frames, %d threads\n", stack.rowCount(), threads.rowCount());
    setDebuggerSettings(nullptr);
    return 0;
}

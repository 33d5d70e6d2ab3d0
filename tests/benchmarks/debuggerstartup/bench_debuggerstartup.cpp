// Start-up with a debuggers file of ten gdb items without a version and one
// fake debugger that never answers, next to the same start without that file
// and a bare Qt main window. Each start is a child process of this program
// (offscreen platform) that reports, on its standard output, the time from
// its start to its first painted window; the application's children also
// report when the version probes ended and the longest stall of the GUI
// thread from the window's first paint until then (a 5 ms timer's lateness).
// Prints each run and the medians.
//
//   bench_debuggerstartup [-runs N]

#include "../startup/barewindow.h"

#include <testlib/runvortane.h>

#include <core/icore.h>
#include <debugger/debuggeritemmanager.h>
#include <utils/persistentsettings.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// One monotonic clock serves both child modes: main() starts it before picking a mode, and each
// reported time is read from it. The parent process starts it too but takes its figures solely
// from the lines its children print.
QElapsedTimer s_sinceStart;

// The other end of this line format is startChild(), which accepts exactly two words split by one
// space. Standard output is a pipe in a child and so fully buffered; the flush hands each figure
// over at once, even if the process later ends badly.
void report(const char *key, qint64 value)
{
    std::printf("%s %lld\n", key, static_cast<long long>(value));
    std::fflush(stdout);
}

// The bare window of the start-up benchmark, set up alike.
int runBare(int argc, char **argv)
{
    prepareBareApplication();
    QApplication app(argc, argv);
    QMainWindow window;
    showBareWindow(window);
    // Fires once exec() is running, since exit() has no effect before the event loop has started.
    QTimer::singleShot(0, &app, [] {
        report("window", s_sinceStart.elapsed());
        QCoreApplication::exit(0);
    });
    return app.exec();
}

int runApplication(const QString &settingsPath)
{
    return TestLib::runVortaneWith("bench_debuggerstartup", {"-settingspath", settingsPath}, [] {
        QObject::connect(Core::ICore::instance(), &Core::ICore::firstWindowPainted, qApp, [] {
            report("window", s_sinceStart.elapsed());
            auto ticker = new QTimer(qApp);
            auto last = std::make_shared<QElapsedTimer>();
            // Shared pointers, because the tick handler outlives this lambda and its copies must
            // keep updating the same two values.
            auto longest = std::make_shared<qint64>(0);
            last->start();
            QObject::connect(ticker, &QTimer::timeout, qApp, [ticker, last, longest] {
                *longest = std::max(*longest, last->restart() - 5);
                if (Debugger::DebuggerItemManager::pendingProbeCount() == 0) {
                    ticker->stop();
                    report("probes", s_sinceStart.elapsed());
                    report("stall", *longest);
                    QCoreApplication::exit(0);
                }
            });
            ticker->start(5);
        });
        // Gives up before the parent's 180 s limit, so the child ends by itself and a "window"
        // line already printed is still read; "probes" and "stall" then stay at -1.
        QTimer::singleShot(120000, qApp, [] { QCoreApplication::exit(2); });
    });
}

bool writeDebuggers(const QString &settingsPath, const QString &gdb, const QString &hanging)
{
    QVariantMap data;
    data.insert("Version", 1);
    int count = 0;
    auto add = [&](const QString &name, const QString &command) {
        QVariantMap item;
        // The id uses count before the increment below, so id and key carry the same number:
        // {bench-0} belongs to DebuggerItem.0. After ten gdb items and the hanging one, count is
        // 11, the value stored as DebuggerItem.Count.
        item.insert("Id", QString("{bench-%1}").arg(count));
        item.insert("DisplayName", name);
        item.insert("Binary", command);
        item.insert("EngineType", 1);
        item.insert("AutoDetected", false);
        data.insert(QString("DebuggerItem.%1").arg(count++), item);
    };
    for (int i = 0; i < 10; ++i)
        add(QString("GDB %1").arg(i), gdb);
    add("Hanging", hanging);
    data.insert("DebuggerItem.Count", count);
    const QString folder = settingsPath + "/SkelbProject/vortane";
    QDir().mkpath(folder);
    Utils::PersistentSettingsWriter writer(Utils::FileName::fromString(folder + "/debuggers.xml"),
                                           "OrbelinDebuggers");
    return writer.save(data, nullptr);
}

struct Run
{
    qint64 window = -1;
    qint64 probes = -1;
    qint64 stall = -1;
};

// Blocks until the child ends. A figure the child did not report stays -1, and a child that fails
// to start or has to be killed yields -1 for all three.
Run startChild(const QStringList &arguments)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    // Error output goes straight to the parent's own, which keeps it visible and out of the text
    // parsed below.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    Run run;
    if (!child.waitForFinished(180000)) {
        child.kill();
        child.waitForFinished();
        return run;
    }
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        // Skips other output, and the empty piece after the last newline.
        if (words.size() != 2)
            continue;
        const qint64 value = words.at(1).toLongLong();
        if (words.at(0) == "window")
            run.window = value;
        else if (words.at(0) == "probes")
            run.probes = value;
        else if (words.at(0) == "stall")
            run.stall = value;
    }
    return run;
}

// Takes a copy because it sorts. With an even count it returns the upper of the two middle values:
// index 2 of four.
qint64 median(std::vector<qint64> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    s_sinceStart.start();
    // Child modes branch off before the parent's QCoreApplication exists, as a process may hold
    // just one application object and each mode creates its own.
    if (argc >= 2 && qstrcmp(argv[1], "-bare") == 0)
        return runBare(argc, argv);
    if (argc >= 3 && qstrcmp(argv[1], "-app") == 0) {
        const QString settings = QString::fromLocal8Bit(argv[2]);
        return runApplication(settings);
    }

    int runs = 5;
    // atoi() gives 0 for text that is no number, which becomes one run.
    if (argc >= 3 && qstrcmp(argv[1], "-runs") == 0)
        runs = std::max(1, atoi(argv[2]));

    QCoreApplication app(argc, argv);
    const QString gdb = QStandardPaths::findExecutable("gdb");
    if (gdb.isEmpty()) {
        std::fprintf(stderr, "gdb not found\n");
        return 1;
    }
    QTemporaryDir root;
    const QString hanging = root.filePath("hanging-gdb");
    {
        QFile file(hanging);
        file.open(QIODevice::WriteOnly);
        // With exec, sleep replaces the shell, so ending the probe's process ends the sleep too
        // instead of leaving it behind.
        file.write("#!/bin/sh\nexec sleep 3600\n");
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }

    std::vector<qint64> bare, plain, loaded, probes, stalls;
    // Round -1 is a warm-up, printed as run 0 but kept out of the medians. The three kinds of
    // start alternate within a round, so a drift in machine load touches them alike.
    for (int i = -1; i < runs; ++i) {
        const Run b = startChild({"-bare"});
        // A new settings folder for each start, so nothing saved by an earlier one carries over.
        const QString plainSettings = root.filePath(QString("plain%1").arg(i + 1));
        const Run p = startChild({"-app", plainSettings});
        const QString loadedSettings = root.filePath(QString("loaded%1").arg(i + 1));
        writeDebuggers(loadedSettings, gdb, hanging);
        const Run l = startChild({"-app", loadedSettings});
        std::printf("run %2d: bare %5lld ms  plain %5lld ms  with debuggers %5lld ms  "
                    "probes end %6lld ms  longest stall %4lld ms%s\n",
                    i + 1, static_cast<long long>(b.window), static_cast<long long>(p.window),
                    static_cast<long long>(l.window), static_cast<long long>(l.probes),
                    static_cast<long long>(l.stall), i < 0 ? "  (warm-up)" : "");
        if (i < 0)
            continue;
        bare.push_back(b.window);
        plain.push_back(p.window);
        loaded.push_back(l.window);
        probes.push_back(l.probes);
        stalls.push_back(l.stall);
    }
    const qint64 b = median(bare);
    const qint64 l = median(loaded);
    // The ratio is printed as 0.00 when the bare median is not positive, which avoids dividing by
    // zero or by the -1 of a missing figure.
    std::printf("median: bare window %lld ms, application %lld ms, with debuggers %lld ms "
                "(%.2fx the bare window), probes end %lld ms, longest stall %lld ms\n",
                static_cast<long long>(b), static_cast<long long>(median(plain)),
                static_cast<long long>(l), b > 0 ? double(l) / double(b) : 0.0,
                static_cast<long long>(median(probes)), static_cast<long long>(median(stalls)));
    return 0;
}

// Quitting with a Tarn project and four files open: the time from the exit
// request to the end of the process, nothing building or running. Each run is
// a process of its own that starts the whole program as `vortane -settingspath
// S hello/TARN hello/*.cpp` would and ends it as the program's own main does,
// waits until the start-up is done and the project read (the settle time),
// asks for the exit and notes the moment; this process notes the moment the
// child has ended. All runs share one settings folder after an uncounted first
// start, as a user's everyday quit does. After each run the session and the
// user settings must name the project and the files, or the run counts as
// failed.
//
//   bench_quit [-runs N] [-settle MS] [-large]
//
// -runs:   counted quits (default 11)
// -settle: wait after the start-up before the exit (default 3000 ms,
//          30000 ms with -large)
// -large:  this tree's src/ as a generic project instead (some 3,000
//          code-model documents once indexed) with four of its files open
//
// The child runs on the offscreen platform unless QT_QPA_PLATFORM says
// otherwise; there File > Exit is triggered in the child. With
// QT_QPA_PLATFORM=xcb (and DISPLAY naming the server) the exit is the key a
// user presses instead: xdotool focuses the main window and types Ctrl+Q, and
// the time runs from just before xdotool starts. On X the peer editor kate, when
// installed, is measured the same way on the same four files, run for run,
// under a configuration folder of its own.
#include "startup.h"

#include <testlib/benchreport.h>
#include <testlib/runvortane.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>

#include <utils/persistentsettings.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

const char childOption[] = "-child";
const char readyLine[] = "ready";
const int startTimeoutMs = 60000;
const QStringList sourceNames = {"main.cpp", "util1.cpp", "util2.cpp", "util3.cpp"};
const QStringList largeOpenFiles = {"src/libs/cplusplus/parser.cpp", "src/libs/utils/fileutils.cpp",
                                    "src/plugins/cpptools/cppmodelmanager.cpp",
                                    "src/plugins/texteditor/basetexteditor.cpp"};

// What one kind of run opens: the project file and the documents.
struct Setup
{
    QString projectFile;
    QStringList files;
};

// Shared by the processes: the steady clock of Linux is the system's monotonic one.
qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
}

bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

bool writeProject(const QString &folder)
{
    const QByteArray tarn = "let config : Config {\n"
                            "    if (target_os == `linux) || (target_os == `macos) {\n"
                            "        .lib_names += [ \"m\" \"stdc++\" ]\n"
                            "        .ldflags += \"-shared-libgcc\"\n"
                            "    }\n"
                            "}\n\n"
                            "let hello ! : Executable {\n"
                            "    .sources += [ ./main.cpp ./util1.cpp ./util2.cpp ./util3.cpp ]\n"
                            "    .configs += config\n"
                            "}\n";
    if (!QDir().mkpath(folder) || !writeFile(folder + "/TARN", tarn))
        return false;
    for (const QString &name : sourceNames) {
        const QByteArray function = name == "main.cpp" ? "main" : QFileInfo(name).baseName().toLatin1();
        if (!writeFile(folder + '/' + name, "int " + function + "()\n{\n    return 0;\n}\n"))
            return false;
    }
    return true;
}

// A generic project that lists every C and C++ file of this tree's src/.
bool writeLargeProject(const QString &folder, Setup *setup)
{
    const QString sourceRoot = QLatin1String(VORTANE_SOURCE_ROOT);
    QByteArray files;
    QDirIterator it(sourceRoot + "/src", {"*.cpp", "*.h", "*.c"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files += it.next().toUtf8() + '\n';
    // With Qt's headers the snapshot holds them too, as in a user's setup.
    QByteArray includes = (sourceRoot + "/src/libs\n" + sourceRoot + "/src/plugins\n").toUtf8();
    const QString qt = "/usr/include/x86_64-linux-gnu/qt5";
    for (const char *module : {"", "/QtCore", "/QtGui", "/QtWidgets", "/QtNetwork", "/QtXml",
                                  "/QtConcurrent", "/QtTest"}) {
        if (QFileInfo(qt + module).isDir())
            includes += (qt + module + '\n').toUtf8();
    }
    if (!QDir().mkpath(folder) || !writeFile(folder + "/big.orbelin", "[General]\n")
            || !writeFile(folder + "/big.files", files)
            || !writeFile(folder + "/big.includes", includes)
            || !writeFile(folder + "/big.config", QByteArray())) {
        return false;
    }
    setup->projectFile = folder + "/big.orbelin";
    for (const QString &name : largeOpenFiles)
        setup->files << sourceRoot + '/' + name;
    return true;
}

bool quitsByKey()
{
    return qgetenv("QT_QPA_PLATFORM") == "xcb";
}

// The child: the program's start-up in this process. After the settle time it
// triggers File > Exit and prints the moment, or, when the exit is a key, only
// says that it is ready. It ends as the program's main does.
int runChild(const QStringList &arguments)
{
    const int settleMs = arguments.value(0).toInt();
    const QStringList vortaneArguments = arguments.mid(1);
    endProcessWhenRunEnds();
    return TestLib::runVortaneWith("bench_quit", vortaneArguments, [settleMs] {
        TestLib::afterStartUp(settleMs, [] {
            if (quitsByKey()) {
                std::printf("%s\n", readyLine);
                std::fflush(stdout);
                return;
            }
            std::printf("exit %lld\n", static_cast<long long>(nowNs()));
            std::fflush(stdout);
            Core::ActionManager::command("Vortane.Exit")->action()->trigger();
        });
        QTimer::singleShot(startTimeoutMs, qApp, [] { QCoreApplication::exit(2); });
    });
}

// Ctrl+Q typed into the visible window of process pid, as a user would. Waits
// for the window; returns the moment just before the key goes out, or -1.
qint64 typeQuitKey(const QString &xdotool, qint64 pid, const std::function<void()> &whenFound)
{
    QProcess search;
    search.start(xdotool, {"search", "--sync", "--onlyvisible", "--pid", QString::number(pid)});
    if (!search.waitForFinished(startTimeoutMs) || search.exitCode() != 0)
        return -1;
    const QByteArray window = search.readAllStandardOutput().split('\n').value(0).trimmed();
    if (window.isEmpty())
        return -1;
    if (whenFound)
        whenFound();
    QProcess focus;
    focus.start(xdotool, {"windowfocus", "--sync", QString::fromLatin1(window)});
    if (!focus.waitForFinished(startTimeoutMs) || focus.exitCode() != 0)
        return -1;
    const qint64 sentNs = nowNs();
    if (QProcess::execute(xdotool, {"key", "ctrl+q"}) != 0)
        return -1;
    return sentNs;
}

// Whether what the quit had to write is there: the session lists the project,
// the recent files the four sources.
bool quitWroteEverything(const QString &settingsPath, const Setup &setup)
{
    Utils::PersistentSettingsReader session;
    if (!session.load(Utils::FileName::fromString(
                settingsPath + "/SkelbProject/vortane/default.qws"))) {
        return false;
    }
    const QStringList projects = session.restoreValue("ProjectList").toStringList();
    if (!projects.contains(setup.projectFile))
        return false;
    QSettings user(settingsPath + "/SkelbProject/Vortane.ini", QSettings::IniFormat);
    const QStringList recent = user.value("RecentFiles/Files").toStringList();
    return std::all_of(setup.files.cbegin(), setup.files.cend(),
                       [&](const QString &file) { return recent.contains(file); });
}

struct Run
{
    double quitMs = -1;
    bool complete = false;
    const char *failure = ""; // why the run has no time, if it has none
};

Run quitOnce(const QString &settingsPath, const Setup &setup, int settleMs,
             const QString &xdotool)
{
    const QStringList arguments = QStringList{childOption, QString::number(settleMs),
                                              "-settingspath", settingsPath, setup.projectFile}
            + setup.files;

    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(QCoreApplication::applicationFilePath(), arguments);
    Run run;
    if (!child.waitForStarted()) {
        run.failure = "  (did not start)";
        return run;
    }
    // The program prints what the project's parse reports, too.
    QByteArray line;
    const auto awaited = [&line] { return line.startsWith("exit ") || line.trimmed() == readyLine; };
    while (!awaited() && (child.canReadLine() || child.waitForReadyRead(startTimeoutMs))) {
        if (child.canReadLine())
            line = child.readLine();
    }
    qint64 exitNs = line.startsWith("exit ") ? line.mid(5).trimmed().toLongLong() : -1;
    if (line.trimmed() == readyLine)
        exitNs = typeQuitKey(xdotool, child.processId(), {});
    if (exitNs < 0) {
        run.failure = line.trimmed() == readyLine ? "  (no window for the key)" : "  (never ready)";
        child.kill();
        child.waitForFinished();
        return run;
    }
    if (!child.waitForFinished(startTimeoutMs)) {
        run.failure = "  (did not end)";
        return run;
    }
    const qint64 endedNs = nowNs();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        run.failure = child.exitStatus() != QProcess::NormalExit ? "  (crashed)" : "  (exit code)";
        return run;
    }
    run.quitMs = (endedNs - exitNs) / 1e6;
    run.complete = quitWroteEverything(settingsPath, setup);
    return run;
}

// The peer on the same files: kate with a home of its own, the same settle
// time after its window shows, then the same key. Its language-server client
// stays off: it would ask with a box whether to start a server for C++ files,
// and the box would take the key.
Run quitPeerOnce(const QString &kate, const QString &xdotool, const QString &home,
                 const Setup &setup, int settleMs)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString folder = home + '/' + QLatin1String(name);
        QDir().mkpath(folder);
        environment.insert(QLatin1String(name), folder);
    }
    const QString session = home + "/XDG_DATA_HOME/kate/anonymous.katesession";
    if (!QFileInfo::exists(session)
            && (!QDir().mkpath(QFileInfo(session).path())
                || !writeFile(session, "[Kate Plugins]\nlspclientplugin=false\n"))) {
        return Run();
    }
    QProcess peer;
    peer.setProcessEnvironment(environment);
    peer.setStandardOutputFile(QProcess::nullDevice());
    peer.setStandardErrorFile(QProcess::nullDevice());
    peer.start(kate, QStringList{"-n"} + setup.files);
    Run run;
    if (!peer.waitForStarted())
        return run;
    const qint64 sentNs = typeQuitKey(xdotool, peer.processId(),
                                      [settleMs] { QThread::msleep(settleMs); });
    if (sentNs < 0 || !peer.waitForFinished(startTimeoutMs)) {
        peer.kill();
        peer.waitForFinished();
        return run;
    }
    run.quitMs = (nowNs() - sentNs) / 1e6;
    run.complete = peer.exitStatus() == QProcess::NormalExit;
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}


} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], childOption) == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QStringList arguments;
        for (int i = 2; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        return runChild(arguments);
    }

    QCoreApplication app(argc, argv);
    int runs = 11;
    int settleMs = -1;
    bool large = false;
    const QStringList arguments = app.arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == "-large")
            large = true;
        else if (arguments.at(i) == "-runs" && i + 1 < arguments.size())
            runs = qMax(1, arguments.at(++i).toInt());
        else if (arguments.at(i) == "-settle" && i + 1 < arguments.size())
            settleMs = qMax(0, arguments.at(++i).toInt());
    }
    if (settleMs < 0)
        settleMs = large ? 30000 : 3000;

    QTemporaryDir root;
    const QString settingsPath = root.filePath("settings");
    Setup setup;
    if (large) {
        if (root.isValid() && !writeLargeProject(root.filePath("big"), &setup))
            setup = Setup();
    } else if (root.isValid() && writeProject(root.filePath("hello"))) {
        setup.projectFile = root.filePath("hello/TARN");
        for (const QString &name : sourceNames)
            setup.files << root.filePath("hello/" + name);
    }
    // The single-instance socket stays private to the runs.
    if (!root.isValid() || setup.projectFile.isEmpty()
            || !TestLib::useOwnRuntimeFolder(root.filePath("runtime"))) {
        std::fprintf(stderr, "cannot set up the project in %s\n", qPrintable(root.path()));
        return 2;
    }

    QString xdotool, kate;
    if (quitsByKey()) {
        xdotool = QStandardPaths::findExecutable("xdotool");
        if (xdotool.isEmpty()) {
            std::fprintf(stderr, "the exit key needs xdotool (Debian package xdotool)\n");
            return 2;
        }
        kate = QStandardPaths::findExecutable("kate");
        std::printf("exit by Ctrl+Q on %s; %s\n", qgetenv("DISPLAY").constData(),
                    kate.isEmpty() ? "kate not found: the peer is not measured"
                                   : "the peer kate runs on the same files");
    } else {
        std::printf("exit by File > Exit in the program (no key on this platform); "
                    "the peer kate is measured on X only\n");
    }

    const Run first = quitOnce(settingsPath, setup, settleMs, xdotool);
    std::printf("first start (fresh settings): quit %.1f ms, %s%s\n", first.quitMs,
                first.complete ? "session and settings written" : "SOMETHING MISSING",
                first.failure);
    if (!kate.isEmpty())
        quitPeerOnce(kate, xdotool, root.filePath("peer"), setup, settleMs);
    std::vector<double> times, peerTimes;
    int failures = first.complete ? 0 : 1;
    for (int i = 1; i <= runs; ++i) {
        const Run run = quitOnce(settingsPath, setup, settleMs, xdotool);
        std::printf("run %2d: quit %7.1f ms%s%s", i, run.quitMs,
                    run.complete ? "" : "  SESSION OR SETTINGS MISSING", run.failure);
        if (run.quitMs < 0 || !run.complete)
            ++failures;
        if (run.quitMs >= 0)
            times.push_back(run.quitMs);
        if (!kate.isEmpty()) {
            const Run peer = quitPeerOnce(kate, xdotool, root.filePath("peer"), setup, settleMs);
            std::printf("   kate %7.1f ms%s", peer.quitMs, peer.complete ? "" : "  FAILED");
            if (peer.complete && peer.quitMs >= 0)
                peerTimes.push_back(peer.quitMs);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    if (times.empty())
        return 1;
    std::printf("median quit of %d runs: %.1f ms (min %.1f, max %.1f), load %s\n",
                int(times.size()), median(times), *std::min_element(times.begin(), times.end()),
                *std::max_element(times.begin(), times.end()), TestLib::loadAverage().constData());
    if (!peerTimes.empty()) {
        std::printf("median quit of kate, %d runs: %.1f ms (min %.1f, max %.1f); ratio %.2f\n",
                    int(peerTimes.size()), median(peerTimes),
                    *std::min_element(peerTimes.begin(), peerTimes.end()),
                    *std::max_element(peerTimes.begin(), peerTimes.end()),
                    median(times) / median(peerTimes));
    }
    return failures ? 1 : 0;
}

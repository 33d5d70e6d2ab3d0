// Quitting with a Tarn project and four files open: the time from File > Exit
// to the end of the process, nothing building or running. Each run is a
// process of its own that starts the whole program as `vortane -settingspath
// S hello/TARN hello/*.cpp` would, waits until the start-up is done and the
// project read (the settle time), triggers File > Exit and notes the moment;
// this process notes the moment the child has ended. All runs share one
// settings folder after an uncounted first start, as a user's everyday quit
// does. After each run the session and the user settings must name the
// project and the files, or the run counts as failed.
//
//   bench_quit [-runs N] [-settle MS] [-large]
//
// -runs:   counted quits (default 11)
// -settle: wait after the start-up before File > Exit (default 3000 ms,
//          30000 ms with -large)
// -large:  this tree's src/ as a generic project instead (some 3,000
//          code-model documents once indexed) with four of its files open
//
// The child runs on the offscreen platform unless QT_QPA_PLATFORM says
// otherwise (set it to xcb, with DISPLAY, for an X server).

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
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

const char childOption[] = "-child";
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
    for (const QString &module : {"", "/QtCore", "/QtGui", "/QtWidgets", "/QtNetwork", "/QtXml",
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

// The child: the program's start-up in this process, File > Exit after the
// settle time. Prints the moment of the exit request.
int runChild(const QStringList &arguments)
{
    const int settleMs = arguments.value(0).toInt();
    const QStringList vortaneArguments = arguments.mid(1);
    return TestLib::runVortaneWith("bench_quit", vortaneArguments, [settleMs] {
        TestLib::afterStartUp(settleMs, [] {
            std::printf("exit %lld\n", static_cast<long long>(nowNs()));
            std::fflush(stdout);
            Core::ActionManager::command("Vortane.Exit")->action()->trigger();
        });
        QTimer::singleShot(startTimeoutMs, qApp, [] { QCoreApplication::exit(2); });
    });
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
};

Run quitOnce(const QString &settingsPath, const Setup &setup, int settleMs)
{
    const QStringList arguments = QStringList{childOption, QString::number(settleMs),
                                              "-settingspath", settingsPath, setup.projectFile}
            + setup.files;

    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(QCoreApplication::applicationFilePath(), arguments);
    Run run;
    if (!child.waitForStarted())
        return run;
    // The program prints what the project's parse reports, too.
    QByteArray line;
    while (!line.startsWith("exit ")
           && (child.canReadLine() || child.waitForReadyRead(startTimeoutMs))) {
        if (child.canReadLine())
            line = child.readLine();
    }
    if (!child.waitForFinished(startTimeoutMs))
        return run;
    const qint64 endedNs = nowNs();
    if (!line.startsWith("exit ") || child.exitStatus() != QProcess::NormalExit
            || child.exitCode() != 0) {
        return run;
    }
    run.quitMs = (endedNs - line.mid(5).trimmed().toLongLong()) / 1e6;
    run.complete = quitWroteEverything(settingsPath, setup);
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

    const Run first = quitOnce(settingsPath, setup, settleMs);
    std::printf("first start (fresh settings): quit %.1f ms, %s\n", first.quitMs,
                first.complete ? "session and settings written" : "SOMETHING MISSING");
    std::vector<double> times;
    int failures = first.complete ? 0 : 1;
    for (int i = 1; i <= runs; ++i) {
        const Run run = quitOnce(settingsPath, setup, settleMs);
        std::printf("run %2d: quit %7.1f ms%s\n", i, run.quitMs,
                    run.complete ? "" : "  SESSION OR SETTINGS MISSING");
        std::fflush(stdout);
        if (run.quitMs < 0 || !run.complete)
            ++failures;
        if (run.quitMs >= 0)
            times.push_back(run.quitMs);
    }
    if (times.empty())
        return 1;
    std::printf("median quit of %d runs: %.1f ms (min %.1f, max %.1f; goal 300 ms), load %s\n",
                int(times.size()), median(times), *std::min_element(times.begin(), times.end()),
                *std::max_element(times.begin(), times.end()), TestLib::loadAverage().constData());
    return failures ? 1 : 0;
}

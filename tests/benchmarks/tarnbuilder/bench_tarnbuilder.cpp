// Figures of the Tarn builder against ninja at the same job count, each the
// median of several runs taken in turns, with the machine's load:
// 1. 30,000 runs of `true` in parallel groups of 64 (limit 1.5x ninja);
// 2. a no-op build of 10,000 compile operations (limit 2x ninja);
// 3. a full gcc build of C sources and one program (limit ninja + 3%);
// 4. start of a one-operation build to its first output line, against the
//    same process run directly (limit 20 ms more);
// 5. the whole road of a Tarn project's build, from the build request (the
//    engine's visit that makes the operation list) to the build's end, over
//    one-line C sources in 20 libraries and a program, against ninja
//    building the same commands from its build file.
// ninja starts every command through `/bin/sh -c` and reads its build file
// and log on each run, while in 1 to 3 the builder is handed its operation
// list and starts the tools itself. So that both do the same job, the
// builder's commands there go through `/bin/sh -c` as well (the direct
// figure of 1 is shown beside it), and ninja's reading of its files, timed
// with `ninja -t query`, is shown. In 5 the reading is part of both roads,
// and the kit's tools are shell scripts that run `true`, while ninja's
// commands name `true` itself: each command costs both one shell and one
// `true`. ninja is spawned as from a shell.
// Arguments: jobs (default 4), runs (default 3), sources of the gcc build
// (default 400), runs of true (default 30000), sources of the Tarn project
// (default 2000). With TARN_BENCH_DIR set the trees are written there and kept.

#include <tarntools/tarnbuilder.h>
#include <tarntools/tarnbuilderrunner.h>
#include <tarntools/tarnjobs.h>

#include <auto/tarntools/tarntoolstest.h>
#include <testlib/benchreport.h>

#include <utils/orbprocess.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using TarnBackendTest::writeFile;
using tarn::Builder;

namespace {

double medianOf(int runs, const std::function<double()> &once)
{
    std::vector<double> values;
    for (int i = 0; i < runs; ++i)
        values.push_back(once());
    return TestLib::median(values);
}

// The medians of two measurements taken in turns, so that a change of the
// machine's load meets both alike.
void medianPair(int runs, const std::function<double()> &a, const std::function<double()> &b,
                double *aMs, double *bMs)
{
    std::vector<double> as, bs;
    for (int i = 0; i < runs; ++i) {
        as.push_back(a());
        bs.push_back(b());
    }
    *aMs = TestLib::median(as);
    *bMs = TestLib::median(bs);
}

Builder::Operation op(int code, const QByteArray &command, const QList<Builder::Parameter> &params,
                      int group)
{
    Builder::Operation o;
    o.op = quint8(code);
    o.toolchain = code == Builder::Compile || code == Builder::LinkExecutable ? Builder::Gcc : 0;
    o.os = o.toolchain ? Builder::Linux : 0;
    o.command = command;
    o.params = params;
    o.group = group;
    return o;
}

// The program and arguments the builder starts for an operation.
QStringList commandLine(const Builder::Operation &o)
{
    Builder::Runner runner;
    runner.prepare(o);
    return QStringList(runner.cmd) + runner.args;
}

QByteArray shellCommand(const QStringList &line)
{
    return Utils::OrbProcess::joinArgs(line, Utils::OsTypeLinux).toUtf8();
}

// The operations as ninja runs them: each command line through `/bin/sh -c`.
// A compile of no tool chain passes its flags alone; its files stay for the
// up-to-date check.
QList<Builder::Operation> throughShell(const QList<Builder::Operation> &ops)
{
    QList<Builder::Operation> result;
    for (const Builder::Operation &o : ops) {
        QList<Builder::Parameter> params{{Builder::CompilerFlag, "-c"},
                                         {Builder::CompilerFlag, shellCommand(commandLine(o))}};
        for (const Builder::Parameter &p : o.params) {
            if (p.kind == Builder::InFile || p.kind == Builder::OutFile)
                params.append(p);
        }
        Builder::Operation sh = op(Builder::Compile, "/bin/sh", params, o.group);
        sh.toolchain = 0;
        sh.os = 0;
        result.append(sh);
    }
    return result;
}

// Milliseconds of one builder run, or -1 when it failed.
double runBuilder(const QList<Builder::Operation> &ops, const QString &dir, int jobs,
                  qint64 *firstOutputNs = nullptr)
{
    Builder builder(jobs, true, false);
    QEventLoop loop;
    bool ok = false;
    QElapsedTimer timer;
    QObject::connect(&builder, &Builder::taskFinished, &loop, [&](bool success) {
        ok = success;
        loop.quit();
    });
    QObject::connect(&builder, &Builder::reportResult, &loop, [&](bool, const QStringList &) {
        if (firstOutputNs && *firstOutputNs < 0)
            *firstOutputNs = timer.nsecsElapsed();
    });
    timer.start();
    builder.start(ops, dir, dir, QProcessEnvironment::systemEnvironment());
    loop.exec();
    const double ms = timer.nsecsElapsed() / 1e6;
    return ok || firstOutputNs ? ms : -1;
}

double runNinja(const QString &ninja, const QString &dir, int jobs)
{
    return TestLib::spawnedMilliseconds(ninja, {"-j", QString::number(jobs)}, dir);
}

// What ninja spends reading its build file and log: a query of one target
// loads both and runs nothing.
double ninjaReadingMs(const QString &ninja, const QString &dir, const QString &target, int runs)
{
    return medianOf(runs, [&] { return TestLib::spawnedMilliseconds(ninja, {"-t", "query", target}, dir); });
}

void reportRatio(const char *what, double ours, double ninja)
{
    std::printf("%-44s builder %9.1f ms  ninja %9.1f ms  ratio %.3f\n", what, ours, ninja,
                ninja > 0 ? ours / ninja : 0.0);
}

void report(const char *what, double ours, double ninja, double factor, double extraMs = 0)
{
    reportRatio(what, ours, ninja);
    TestLib::reportTime("  against the limit", qint64(ours), qint64(ninja * factor + extraMs));
}

void reportReading(double readingMs, double ours, double ninja)
{
    std::printf("%-44s ninja reading its files %.1f ms; ratio without it %.3f\n", "", readingMs,
                ninja > readingMs ? ours / (ninja - readingMs) : 0.0);
}

// The whole road of a Tarn project's build against ninja on the same
// commands; false when the project cannot be set up.
bool projectRoad(const QString &root, const QString &ninja, const QString &truePath, int units,
                 int jobs, int runs)
{
    const QString source = root + "/src";
    const QString build = root + "/build";
    if (!TarnToolsTest::writeManyUnits(source, units))
        return false;
    const QString tools = root + "/bin";
    for (const char *tool : {"gcc", "ar"}) {
        const QString path = tools + '/' + tool;
        if (!writeFile(path, "#!/bin/sh\nexec " + truePath.toUtf8() + " \"$@\"\n")
            || !QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner))
            return false;
    }
    TarnToolsTest::RecordingSink sink;
    tarn::Project project(source);
    tarn::Project::ParseParams params = TarnToolsTest::gccParams(build);
    params.compilerPath = tools + "/gcc";
    if (!project.parse(params, &sink)) {
        std::fprintf(stderr, "%s\n", qPrintable(tarn::formatMessages(project.getErrors())));
        return false;
    }
    tarn::Project::BuildOptions options;
    options.maxJobs = quint8(jobs);

    // ninja's build file: the builder's command lines, with `true` for the
    // scripts, and each operation's files as the edges.
    QList<Builder::Operation> ops;
    {
        std::unique_ptr<tarn::BuildJob> job(project.createBuildJob(options, nullptr));
        ops = job->operations();
    }
    QByteArray ninjaFile = "rule run\n  command = $c\n";
    int commands = 0;
    QSet<QByteArray> outputs;
    for (const Builder::Operation &o : qAsConst(ops)) {
        if (o.op == Builder::TN_EnteringProduct)
            continue;
        QStringList line = commandLine(o);
        line[0] = truePath;
        QByteArray inputs;
        for (const Builder::Parameter &p : o.params) {
            if (p.kind == Builder::InFile || (p.kind == Builder::LibraryFile && outputs.contains(p.value)))
                inputs += ' ' + p.value;
        }
        const QByteArray out = o.getOutFile();
        outputs.insert(out);
        ninjaFile += "build " + out + ": run" + inputs + "\n  c = " + shellCommand(line) + "\n";
        ++commands;
    }
    if (!writeFile(build + "/build.ninja", ninjaFile))
        return false;

    // Nothing makes the outputs: each run builds everything again.
    double ours = 0;
    double theirs = 0;
    medianPair(runs,
               [&] {
                   QElapsedTimer timer;
                   timer.start();
                   std::unique_ptr<tarn::BuildJob> job(project.createBuildJob(options, nullptr));
                   QEventLoop loop;
                   bool ok = false;
                   QObject::connect(job.get(), &tarn::AbstractJob::taskFinished, &loop,
                                    [&](bool success) {
                                        ok = success;
                                        loop.quit();
                                    });
                   job->start();
                   loop.exec();
                   return ok ? timer.nsecsElapsed() / 1e6 : -1;
               },
               [&] { return runNinja(ninja, build, jobs); }, &ours, &theirs);
    const QByteArray what = "Tarn project build, " + QByteArray::number(commands) + " commands";
    reportRatio(what.constData(), ours, theirs);
    std::printf("%-44s (of which the engine's visit %.1f ms)\n", "", medianOf(runs, [&] {
                    QElapsedTimer timer;
                    timer.start();
                    std::unique_ptr<tarn::BuildJob> job(project.createBuildJob(options, nullptr));
                    return timer.nsecsElapsed() / 1e6;
                }));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int jobs = args.value(1, "4").toInt();
    const int runs = args.value(2, "3").toInt();
    const int sources = args.value(3, "400").toInt();
    const int trueRuns = args.value(4, "30000").toInt();
    const int units = args.value(5, "2000").toInt();
    const QString ninja = QStandardPaths::findExecutable("ninja");
    const QString gcc = QStandardPaths::findExecutable("gcc");
    const QString truePath = QStandardPaths::findExecutable("true");
    if (ninja.isEmpty() || gcc.isEmpty() || truePath.isEmpty()) {
        std::fprintf(stderr, "ninja, gcc and true are needed\n");
        return 1;
    }
    QTemporaryDir temp;
    const QString root = qEnvironmentVariableIsSet("TARN_BENCH_DIR")
                             ? qEnvironmentVariable("TARN_BENCH_DIR")
                             : temp.path();
    std::printf("jobs %d, medians of %d runs; in 1 to 3 the builder's commands go through "
                "/bin/sh -c as ninja's do\n",
                jobs, runs);
    TestLib::reportMachineLoad("before");

    // 1. 30,000 runs of true in groups of 64.
    {
        const QString dir = root + "/true";
        const int n = trueRuns;
        QList<Builder::Operation> ops;
        QByteArray ninjaFile = "rule t\n  command = " + truePath.toUtf8() + "\n";
        for (int i = 0; i < n; ++i) {
            // An operation code without arguments: the program alone.
            ops.append(op(Builder::TN_EnteringProduct + 1, truePath.toUtf8(), {}, i / 64));
            ninjaFile += "build t" + QByteArray::number(i) + ": t\n";
        }
        writeFile(dir + "/build.ninja", ninjaFile);
        const QList<Builder::Operation> shellOps = throughShell(ops);
        double ours = 0;
        double theirs = 0;
        medianPair(runs, [&] { return runBuilder(shellOps, dir, jobs); },
                   [&] { return runNinja(ninja, dir, jobs); }, &ours, &theirs);
        const QByteArray what = QByteArray::number(n) + " x true, groups of 64";
        report(what.constData(), ours, theirs, 1.5);
        reportReading(ninjaReadingMs(ninja, dir, "t0", runs), ours, theirs);
        const double direct = medianOf(runs, [&] { return runBuilder(ops, dir, jobs); });
        std::printf("%-44s builder starting true itself %.1f ms  ratio to ninja %.3f\n", "",
                    direct, theirs > 0 ? direct / theirs : 0.0);
        // The same runs as bare QProcess starts on as many threads, without
        // the builder: what forking this process costs by itself.
        const double bare = medianOf(runs, [&] {
            QElapsedTimer timer;
            timer.start();
            std::atomic<int> next{0};
            std::vector<QThread *> threads;
            for (int j = 0; j < jobs; ++j) {
                threads.push_back(QThread::create([&] {
                    while (next.fetch_add(1) < n) {
                        QProcess p;
                        p.start(truePath, QStringList());
                        p.waitForFinished(-1);
                    }
                }));
                threads.back()->start();
            }
            for (QThread *t : threads) {
                t->wait();
                delete t;
            }
            return timer.nsecsElapsed() / 1e6;
        });
        std::printf("%-44s bare QProcess of true %.1f ms  ratio to ninja %.3f\n", "", bare,
                    theirs > 0 ? bare / theirs : 0.0);
    }

    // 2. No-op build of 10,000 units.
    {
        const QString dir = root + "/noop";
        const int n = 10000;
        QList<Builder::Operation> ops;
        QByteArray ninjaFile = "rule cc\n  command = touch $out\n";
        for (int i = 0; i < n; ++i) {
            const QByteArray name = dir.toUtf8() + "/u" + QByteArray::number(i);
            writeFile(name + ".c", "int x;\n");
            ops.append(op(Builder::Compile, gcc.toUtf8(),
                          {{Builder::InFile, name + ".c"}, {Builder::OutFile, name + ".o"}}, i));
            ninjaFile += "build " + name + ".o: cc " + name + ".c\n";
        }
        writeFile(dir + "/build.ninja", ninjaFile);
        runNinja(ninja, dir, jobs); // creates the outputs
        const QList<Builder::Operation> shellOps = throughShell(ops);
        double ours = 0;
        double theirs = 0;
        medianPair(runs, [&] { return runBuilder(shellOps, dir, jobs); },
                   [&] { return runNinja(ninja, dir, jobs); }, &ours, &theirs);
        report("no-op build of 10000 units", ours, theirs, 2.0);
        reportReading(ninjaReadingMs(ninja, dir, dir + "/u0.o", runs), ours, theirs);
    }

    // 3. Full gcc build: every source in one parallel group, then the link.
    {
        const QString dir = root + "/gcc";
        QList<Builder::Operation> ops;
        QByteArray ninjaFile = "rule cc\n  command = " + gcc.toUtf8()
                               + " -O2 -c -o $out $in\nrule link\n  command = " + gcc.toUtf8()
                               + " -o $out $in\n";
        QByteArray objects;
        QList<Builder::Parameter> linkParams;
        QByteArray mainText = "int main(void) { return 0";
        for (int i = 0; i < sources; ++i) {
            const QByteArray n = QByteArray::number(i);
            QByteArray text = "static int a" + n + "[64];\nint f" + n + "(int x) {\n";
            for (int k = 0; k < 40; ++k)
                text += "  for (int i = 0; i < 64; ++i) a" + n + "[i] = a" + n + "[(i * " + QByteArray::number(k + 3) + ") % 64] + x * i;\n";
            text += "  return a" + n + "[x % 64];\n}\n";
            writeFile(dir + "/s" + n + ".c", text);
            const QByteArray src = dir.toUtf8() + "/s" + n + ".c";
            const QByteArray obj = dir.toUtf8() + "/s" + n + ".o";
            ops.append(op(Builder::Compile, gcc.toUtf8(),
                          {{Builder::CompilerFlag, "-O2"}, {Builder::InFile, src},
                           {Builder::OutFile, obj}}, 1));
            ninjaFile += "build " + obj + ": cc " + src + "\n";
            objects += ' ' + obj;
            linkParams.append({Builder::InFile, obj});
            mainText += " + f" + n + "(1)";
        }
        mainText += ";}\n";
        mainText.prepend("int f0(int);\n");
        for (int i = 1; i < sources; ++i)
            mainText.prepend("int f" + QByteArray::number(i) + "(int);\n");
        writeFile(dir + "/main.c", mainText);
        const QByteArray mainSrc = dir.toUtf8() + "/main.c";
        const QByteArray mainObj = dir.toUtf8() + "/main.o";
        ops.append(op(Builder::Compile, gcc.toUtf8(),
                      {{Builder::CompilerFlag, "-O2"}, {Builder::InFile, mainSrc},
                       {Builder::OutFile, mainObj}}, 1));
        ninjaFile += "build " + mainObj + ": cc " + mainSrc + "\n";
        linkParams.append({Builder::InFile, mainObj});
        linkParams.append({Builder::OutFile, dir.toUtf8() + "/app"});
        ops.append(op(Builder::LinkExecutable, gcc.toUtf8(), linkParams, 2));
        ninjaFile += "build " + dir.toUtf8() + "/app: link" + objects + ' ' + mainObj + "\n";
        writeFile(dir + "/build.ninja", ninjaFile);
        auto clean = [&] {
            for (const QString &f : QDir(dir).entryList({"*.o", "app", ".ninja_log", ".ninja_deps"},
                                                        QDir::Files | QDir::Hidden))
                QFile::remove(dir + '/' + f);
        };
        const QList<Builder::Operation> shellOps = throughShell(ops);
        double ours = 0;
        double theirs = 0;
        medianPair(runs, [&] { clean(); return runBuilder(shellOps, dir, jobs); },
                   [&] { clean(); return runNinja(ninja, dir, jobs); }, &ours, &theirs);
        report("full gcc build", ours, theirs, 1.03);
    }

    // 4. Start to the first output line of a failing tool.
    {
        const QString dir = root + "/first";
        QDir().mkpath(dir);
        // A compile of no tool chain: its flags are the whole argument list.
        Builder::Operation sh = op(Builder::Compile, "/bin/sh",
                                   {{Builder::CompilerFlag, "-c"},
                                    {Builder::CompilerFlag, "echo first line; exit 1"}}, 1);
        sh.toolchain = 0;
        const QList<Builder::Operation> shOps{sh};
        const double ours = medianOf(runs * 5, [&] {
            qint64 first = -1;
            runBuilder(shOps, dir, jobs, &first);
            return first / 1e6;
        });
        const double raw = medianOf(runs * 5, [&] {
            QProcess p;
            QElapsedTimer timer;
            timer.start();
            p.start("/bin/sh", {"-c", "echo first line; exit 1"});
            p.waitForReadyRead(-1);
            const double ms = timer.nsecsElapsed() / 1e6;
            p.waitForFinished(-1);
            return ms;
        });
        std::printf("%-44s builder %9.2f ms  raw process %6.2f ms\n", "start to first output line",
                    ours, raw);
        TestLib::reportTime("  against the limit", qint64(ours), qint64(raw + 20));
    }

    // 5. The whole road of a Tarn project's build.
    if (!projectRoad(root + "/project", ninja, truePath, units, jobs, runs)) {
        std::fprintf(stderr, "cannot set up the Tarn project\n");
        return 1;
    }
    TestLib::reportMachineLoad("after");
    return 0;
}

// Figures of the Tarn builder against ninja at the same job count, each the
// median of several runs:
// 1. 30,000 runs of `true` in parallel groups of 64 (limit 1.5x ninja);
// 2. a no-op build of 10,000 compile operations (limit 2x ninja);
// 3. a full gcc build of C sources and one program (limit ninja + 3%);
// 4. start of a one-operation build to its first output line, against the
//    same process run directly (limit 20 ms more).
// Arguments: jobs (default 4), runs (default 3), sources of the gcc build
// (default 400), runs of true (default 30000). With TARN_BENCH_DIR set the trees are written there and kept.

#include <tarntools/tarnbuilder.h>

#include <testlib/benchreport.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <vector>

using tarn::Builder;

namespace {

bool writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

double medianOf(int runs, const std::function<double()> &once)
{
    std::vector<double> values;
    for (int i = 0; i < runs; ++i)
        values.push_back(once());
    return median(values);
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
    *aMs = median(as);
    *bMs = median(bs);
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
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    p.start(ninja, {"-j", QString::number(jobs)});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return -1;
    p.readAllStandardOutput();
    return timer.nsecsElapsed() / 1e6;
}

void report(const char *what, double ours, double ninja, double factor, double extraMs = 0)
{
    std::printf("%-44s builder %9.1f ms  ninja %9.1f ms  ratio %.3f\n", what, ours, ninja,
                ninja > 0 ? ours / ninja : 0.0);
    TestLib::reportTime("  against the limit", qint64(ours), qint64(ninja * factor + extraMs));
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
    std::printf("jobs %d, runs %d\n", jobs, runs);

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
        double ours = 0;
        double theirs = 0;
        medianPair(runs, [&] { return runBuilder(ops, dir, jobs); },
                   [&] { return runNinja(ninja, dir, jobs); }, &ours, &theirs);
        report("30000 x true, groups of 64", ours, theirs, 1.5);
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
        std::printf("%-44s bare QProcess %6.1f ms  ratio to ninja %.3f\n", "", bare,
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
        double ours = 0;
        double theirs = 0;
        medianPair(runs, [&] { return runBuilder(ops, dir, jobs); },
                   [&] { return runNinja(ninja, dir, jobs); }, &ours, &theirs);
        report("no-op build of 10000 units", ours, theirs, 2.0);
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
        double ours = 0;
        double theirs = 0;
        medianPair(runs, [&] { clean(); return runBuilder(ops, dir, jobs); },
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
    return 0;
}

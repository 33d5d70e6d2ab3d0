// Figures of the build back end, each the median of several runs:
// 1. the "test" generator over a chain of 500 static libraries, and over a
//    graph where library k uses libraries k-1 and k-2 (the libraries handed
//    down pile up in mixed result lists unless each is kept once);
// 2. a no-op TARN.execute of 50 static libraries of 100 C sources each, all
//    including shared headers, and one program, after a full build, against
//    ninja (with gcc's dependency files) on the same tree;
// 3. TARN.compile of 500 products against "gn gen" of the same tree, when gn
//    is installed.
// Arguments: chain length, libraries, sources per library, runs. With
// TARN_BENCH_DIR set the trees are written there and kept.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

// Creates the parent folders first, so callers can write a tree in any order. An existing file is
// replaced, which matters when a kept folder is used again. A short write counts as failure.
static bool writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

static QByteArray num(int n)
{
    return QByteArray::number(n);
}

struct Timed
{
    int exitCode = -1;
    qint64 ms = 0;
    QByteArray out;
    QByteArray err;
};

// Waits without a time limit, so a program that hangs stops the whole benchmark. The clock starts
// before the process does, so the cost of creating it is included. A crash is turned into exit
// code -1, which lets callers test for 0 alone.
static Timed run(const QString &dir, const QString &program, const QStringList &args)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    QElapsedTimer timer;
    timer.start();
    p.start(program, args);
    p.waitForFinished(-1);
    Timed t;
    t.ms = timer.elapsed();
    t.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    t.out = p.readAllStandardOutput();
    t.err = p.readAllStandardError();
    return t;
}

// Works on a copy, so the caller's order stays. With an even count it takes the upper of the two
// middle values: 10, 20, 30, 40 gives 30. No values give 0.
static qint64 median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The in-engine time a script writes to stderr, or the whole run's time.
static qint64 engineMs(const Timed &t)
{
    // The conversion succeeds only if stderr holds one number and nothing else. "12" gives 12,
    // while a warning printed before it makes the result fall back to the time of the whole run.
    bool ok = false;
    const qint64 ms = t.err.trimmed().toLongLong(&ok);
    return ok ? ms : t.ms;
}

// Compiling happens before the clock is read, so the engine figure covers only the statement put
// in for %3. Lua's os.clock counts processor time of the process, so waiting and child processes
// do not show in it, unlike in the whole-run time. The %d is left alone by QString::arg, which
// replaces only a percent sign followed by a number.
static const char timedScript[] = "local m = TARN.compile('%1', '%2')\n"
                                  "local t = os.clock()\n%3\n"
                                  "io.stderr:write(string.format('%d', (os.clock() - t) * 1000))";

struct Medians
{
    qint64 engine = 0;
    qint64 whole = 0;
    // The output of the most recent run, from which generatorFigure counts the parameters.
    Timed last;
};

// Runs tarn on the script runs times; false, with the error shown, when one fails.
static bool runTimed(const QString &dir, const QString &tarn, const QString &script, int runs,
                     const char *what, Medians *m)
{
    std::vector<qint64> engine;
    std::vector<qint64> whole;
    // The first failing run ends the series and leaves both medians untouched, so callers must not
    // print them after false.
    for (int i = 0; i < runs; ++i) {
        m->last = run(dir, tarn, {"-e", script});
        if (m->last.exitCode != 0) {
            std::fprintf(stderr, "%s failed: %s\n", what, m->last.err.constData());
            return false;
        }
        engine.push_back(engineMs(m->last));
        whole.push_back(m->last.ms);
    }
    m->engine = median(engine);
    m->whole = median(whole);
    return true;
}

// Library i uses i-1 and, with fibonacci, i-2 as well; the app uses the last.
static bool libraryGraph(const QString &root, int libraries, bool fibonacci)
{
    // Writes only the TARN file; the C files it names are not created. At least one library is
    // needed, because the app's dependency is named after the last index.
    QByteArray text;
    for (int i = 0; i < libraries; ++i) {
        text += "let l" + num(i) + " : Library {\n .sources += ./l" + num(i) + ".c\n";
        // Library 0 has no dependencies and library 1 has only l0. From there on the second form
        // adds one more: library 3 gets "l2 l1" with fibonacci and "l2" without.
        if (i > 0)
            text += " .deps += [ l" + num(i - 1) + (fibonacci && i > 1 ? " l" + num(i - 2) : "")
                    + " ]\n";
        text += "}\n";
    }
    text += "let app! : Executable {\n .sources += ./main.c\n .deps += [ l" + num(libraries - 1)
            + " ]\n}\n";
    return writeFile(root + "/TARN", text);
}

static bool generatorFigure(const QString &dir, const QString &tarn, const QString &name,
                            int libraries, bool fibonacci, int runs)
{
    if (!libraryGraph(dir + '/' + name, libraries, fibonacci))
        return false;
    // Both names are relative to the working folder that run sets: "chain" is read and
    // "chainbuild" is the build folder, so the two graphs do not mix.
    const QString script = QString(timedScript).arg(name, name + "build",
                                                     "TARN.generate('test', m)");
    Medians m;
    if (!runTimed(dir, tarn, script, runs, "test generator", &m))
        return false;
    // The parameter count is the number of "  INFILE: " marks in the last run's output.
    std::printf("%s of %d static libraries, \"test\" generator: %lld ms in the generator, "
                "%lld ms for the whole run, %d input parameters\n",
                fibonacci ? "graph (k uses k-1, k-2)" : "chain", libraries,
                static_cast<long long>(m.engine), static_cast<long long>(m.whole),
                int(m.last.out.count("  INFILE: ")));
    return true;
}

// libraries of perLibrary C sources including shared headers, one program,
// and the same build as build.ninja.
static bool noopTree(const QString &root, int libraries, int perLibrary)
{
    const int headers = 8;
    const QByteArray src = QFile::encodeName(root) + "/src";
    const QByteArray build = QFile::encodeName(root) + "/build";
    for (int h = 0; h < headers; ++h) {
        // Each header includes the next one and h7 ends the chain, so a source that includes any
        // of them also reaches h7 and the macro H7 it uses.
        const QByteArray next = h + 1 < headers ? "#include \"h" + num(h + 1) + ".h\"\n" : "";
        if (!writeFile(root + "/src/include/h" + num(h) + ".h",
                       "#pragma once\n" + next + "#define H" + num(h) + " " + num(h) + "\n"))
            return false;
    }
    // With -MMD gcc lists the headers it read, and "deps = gcc" makes ninja take them over.
    // Without this ninja would not check the headers, and its no-op run would have less to do than
    // the comparison assumes.
    QByteArray ninja = "rule cc\n  command = gcc -O2 -I" + src + "/include -MMD -MF $out.d -c -o $out $in\n"
                       "  depfile = $out.d\n  deps = gcc\n"
                       "rule ar\n  command = ar rc $out $in\n"
                       "rule link\n  command = gcc -o $out $in\n";
    QByteArray top;
    QByteArray deps;
    QByteArray appInputs = build + "/app_main.c.o";
    for (int m = 0; m < libraries; ++m) {
        const QByteArray name = "m" + num(m);
        top += "submod " + name + "*\n";
        deps += " " + name + ".lib";
        QByteArray module = "let lib* : Library {\n .include_dirs += ../include\n .sources += [";
        QByteArray objects;
        for (int s = 0; s < perLibrary; ++s) {
            const QByteArray file = "s" + num(s) + ".c";
            module += " ./" + file;
            // The sources spread over the eight headers: source 9 of library m0 includes h1.h and
            // defines m0_s9, which returns H7 + 9. Library and source number together keep the
            // function names distinct across the program.
            const QByteArray text = "#include \"h" + num(s % headers) + ".h\"\nint " + name + "_s"
                                    + num(s) + "(void) { return H" + num(headers - 1) + " + "
                                    + num(s) + "; }\n";
            if (!writeFile(root + "/src/" + name + '/' + file, text))
                return false;
            const QByteArray obj = build + '/' + name + "/lib_" + file + ".o";
            ninja += "build " + obj + ": cc " + src + '/' + name + '/' + file + "\n";
            objects += ' ' + obj;
        }
        module += " ]\n}\n";
        if (!writeFile(root + "/src/" + name + "/TARN", module))
            return false;
        const QByteArray lib = build + '/' + name + "/liblib.a";
        ninja += "build " + lib + ": ar" + objects + "\n";
        appInputs += ' ' + lib;
    }
    ninja += "build " + build + "/app_main.c.o: cc " + src + "/main.c\n";
    ninja += "build " + build + "/app: link " + appInputs + "\n";
    top += "let app! : Executable {\n .sources += ./main.c\n .deps += [" + deps + " ]\n}\n";
    return writeFile(root + "/src/TARN", top)
           && writeFile(root + "/src/main.c", "int main(void) { return 0; }\n")
           && writeFile(root + "/build.ninja", ninja);
}

static bool noopFigure(const QString &dir, const QString &tarn, int libraries, int perLibrary,
                       int runs)
{
    if (!noopTree(dir, libraries, perLibrary)) {
        std::fprintf(stderr, "cannot generate the no-op tree\n");
        return false;
    }
    // Ninja does the full build, in the same build folder that Tarn is given below. Its time is
    // not used.
    const Timed full = run(dir, "ninja", {"-j4"});
    if (full.exitCode != 0) {
        // Tool errors arrive on ninja's standard output, and only the last 2000 bytes are shown,
        // since the log of a large tree is long.
        std::fprintf(stderr, "full build failed: %s\n", full.out.right(2000).constData());
        return false;
    }
    const QString script = QString(timedScript).arg("src", "build", "TARN.execute(m)");
    // The first run writes the response files; neither first run is counted.
    Timed e = run(dir, tarn, {"-e", script});
    Timed n = run(dir, "ninja", {});
    std::vector<qint64> engine;
    std::vector<qint64> whole;
    std::vector<qint64> ninjaMs;
    // The two programs take turns, so a change in machine load during the series touches both
    // medians.
    for (int i = 0; i < runs; ++i) {
        e = run(dir, tarn, {"-e", script});
        n = run(dir, "ninja", {});
        // An exit code of 0 is not enough here, as a ninja run that rebuilt something would return
        // it too. The message proves that ninja found everything up to date after Tarn had run in
        // the same folder.
        if (e.exitCode != 0 || n.exitCode != 0 || !n.out.contains("no work to do")) {
            std::fprintf(stderr, "no-op build failed: %s%s\n", e.err.constData(),
                         n.out.constData());
            return false;
        }
        // The newline in front ties the match to the start of a line, so a path or message that
        // merely contains the tool's name does not count.
        if (e.out.contains("\ngcc ") || e.out.contains("\nar ")) {
            std::fprintf(stderr, "the no-op build ran a tool:\n%s\n", e.out.constData());
            return false;
        }
        engine.push_back(engineMs(e));
        whole.push_back(e.ms);
        ninjaMs.push_back(n.ms);
    }
    const qint64 w = median(whole);
    const qint64 nm = median(ninjaMs);
    // The additions of one stand for main.c and the app: 50 libraries of 100 sources make 5001
    // sources in 51 products. The ratio compares whole process runs on both sides, and is printed
    // as 0 if ninja's median is below a millisecond.
    std::printf("no-op build of %d sources in %d products: TARN.execute %lld ms, whole tarn run "
                "%lld ms, ninja %lld ms, ratio %.2f\n",
                libraries * perLibrary + 1, libraries + 1, static_cast<long long>(median(engine)),
                static_cast<long long>(w), static_cast<long long>(nm),
                nm > 0 ? double(w) / double(nm) : 0.0);
    return true;
}

// products - 1 static libraries of perLibrary sources and one program, for
// Tarn and for gn.
static bool compileTree(const QString &root, int products, int perLibrary)
{
    QByteArray top;
    QByteArray tarnDeps;
    QByteArray gnDeps;
    // The program is one of the products, so 500 products mean 499 libraries. Only build
    // descriptions are written, no C files, so this tree can be compiled to a build graph but not
    // built.
    for (int m = 0; m < products - 1; ++m) {
        const QByteArray name = "m" + num(m);
        top += "submod " + name + "*\n";
        tarnDeps += " " + name + ".lib";
        gnDeps += "    \"//" + name + ":lib\",\n";
        QByteArray module = "let lib* : Library {\n .sources += [";
        QByteArray gn = "static_library(\"lib\") {\n  sources = [\n";
        for (int s = 0; s < perLibrary; ++s) {
            module += " ./s" + num(s) + ".c";
            gn += "    \"s" + num(s) + ".c\",\n";
        }
        module += " ]\n}\n";
        gn += "  ]\n}\n";
        if (!writeFile(root + "/src/" + name + "/TARN", module)
            || !writeFile(root + "/src/" + name + "/BUILD.gn", gn))
            return false;
    }
    top += "let app! : Executable {\n .sources += ./main.c\n .deps += [" + tarnDeps + " ]\n}\n";
    const QByteArray gnTop = "executable(\"app\") {\n  sources = [ \"main.c\" ]\n  deps = [\n"
                             + gnDeps + "  ]\n}\n";
    // gn has no built-in toolchain, so the tree must define one. "gn gen" only writes these
    // commands into ninja files and does not run them.
    const QByteArray toolchain =
        "toolchain(\"gcc\") {\n"
        "  tool(\"cc\") {\n"
        "    depfile = \"{{output}}.d\"\n    depsformat = \"gcc\"\n"
        "    command = \"gcc -MMD -MF $depfile -c {{source}} -o {{output}}\"\n"
        "    outputs = [ \"{{source_out_dir}}/{{target_output_name}}.{{source_name_part}}.o\" ]\n"
        "  }\n"
        "  tool(\"alink\") {\n"
        "    command = \"rm -f {{output}} && ar rcs {{output}} {{inputs}}\"\n"
        "    outputs = [ \"{{target_out_dir}}/{{target_output_name}}{{output_extension}}\" ]\n"
        "    default_output_extension = \".a\"\n    output_prefix = \"lib\"\n"
        "  }\n"
        "  tool(\"link\") {\n"
        "    command = \"gcc -o {{output}} {{inputs}} {{libs}}\"\n"
        "    outputs = [ \"{{root_out_dir}}/{{target_output_name}}{{output_extension}}\" ]\n"
        "  }\n"
        "  tool(\"stamp\") {\n    command = \"touch {{output}}\"\n  }\n"
        "  tool(\"copy\") {\n    command = \"cp -af {{source}} {{output}}\"\n  }\n"
        "}\n";
    // gn finds its way through these files in steps: .gn names the build configuration, that sets
    // the default toolchain, and its label leads to build/toolchain/BUILD.gn.
    return writeFile(root + "/src/TARN", top)
           && writeFile(root + "/src/.gn", "buildconfig = \"//build/BUILDCONFIG.gn\"\n")
           && writeFile(root + "/src/build/BUILDCONFIG.gn",
                        "set_default_toolchain(\"//build/toolchain:gcc\")\n")
           && writeFile(root + "/src/build/toolchain/BUILD.gn", toolchain)
           && writeFile(root + "/src/BUILD.gn", gnTop);
}

static bool compileFigure(const QString &dir, const QString &tarn, int products, int runs)
{
    const int perLibrary = 10;
    if (!compileTree(dir, products, perLibrary)) {
        std::fprintf(stderr, "cannot generate the compile tree\n");
        return false;
    }
    // The statement to be timed is empty because the compile call at the top of the script is the
    // subject. The engine figure is therefore meaningless here, and only the whole run is printed.
    Medians m;
    if (!runTimed(dir, tarn, QString(timedScript).arg("src", "build", ""), runs, "TARN.compile", &m))
        return false;
    // The line is left open, to be ended by the gn figure or by the note that gn is not installed.
    // With 500 products it shows 499 * 10 + 1 = 4991 sources.
    std::printf("TARN.compile of %d products (%d sources): whole tarn run %lld ms", products,
                (products - 1) * perLibrary + 1, static_cast<long long>(m.whole));
    const QString gn = QStandardPaths::findExecutable("gn");
    if (gn.isEmpty()) {
        std::printf(", gn not installed\n");
        return true;
    }
    std::vector<qint64> gnMs;
    for (int i = 0; i < runs; ++i) {
        // Every gn run starts without an output folder, so none can profit from the files of the
        // run before.
        QDir(dir + "/gnout").removeRecursively();
        const Timed t = run(dir, gn, {"gen", "--root=" + dir + "/src", dir + "/gnout"});
        if (t.exitCode != 0) {
            std::fprintf(stderr, "gn gen failed: %s%s\n", t.out.constData(), t.err.constData());
            return false;
        }
        gnMs.push_back(t.ms);
    }
    std::printf(", gn gen %lld ms\n", static_cast<long long>(median(gnMs)));
    return true;
}

int main(int argc, char **argv)
{
    const int chainLength = argc > 1 ? atoi(argv[1]) : 500;
    const int libraries = argc > 2 ? atoi(argv[2]) : 50;
    const int perLibrary = argc > 3 ? atoi(argv[3]) : 100;
    const int runs = argc > 4 ? atoi(argv[4]) : 7;
    const QString tarn = QStringLiteral(TARN_EXECUTABLE);

    // Has to live until main returns, since its destructor deletes the trees. A folder named by
    // TARN_BENCH_DIR is not touched by it.
    QTemporaryDir tmp;
    QString dir = qEnvironmentVariable("TARN_BENCH_DIR");
    if (dir.isEmpty()) {
        if (!tmp.isValid())
            return 1;
        dir = tmp.path();
    }
    // The programs run in other working folders and build.ninja contains full paths, so a relative
    // folder would point to the wrong place.
    dir = QDir(dir).absolutePath();
    // The first failing figure skips the rest. The graph stays at 26 libraries whatever the
    // arguments say, because the routes through it multiply: joining the lists without removing
    // duplicates would give 1, 2, 4, 7 entries for libraries 0 to 3 and 317810 for library 25.
    const bool ok = generatorFigure(dir, tarn, "chain", chainLength, false, runs)
                    && generatorFigure(dir, tarn, "graph", 26, true, runs)
                    && noopFigure(dir + "/noop", tarn, libraries, perLibrary, runs)
                    && compileFigure(dir + "/compile", tarn, 500, runs);
    return ok ? 0 : 1;
}

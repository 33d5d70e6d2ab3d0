// Two figures of the build back end:
// 1. the "test" generator over a chain of 500 static libraries, where the
//    libraries handed down the chain pile up in mixed result lists;
// 2. a no-op TARN.execute of a 2,000-source project, after a full build,
//    against ninja on an equivalent build.ninja.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

static bool writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

struct Timed
{
    int exitCode = -1;
    qint64 ms = 0;
    QByteArray err;
};

static Timed run(const QString &dir, const QString &program, const QStringList &args)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    p.start(program, args);
    p.waitForFinished(-1);
    Timed t;
    t.ms = timer.elapsed();
    t.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    t.err = p.readAllStandardError();
    return t;
}

static bool chain(const QString &root, int libraries)
{
    QByteArray text;
    for (int i = 0; i < libraries; ++i) {
        text += "let l" + QByteArray::number(i) + " : Library {\n .sources += ./l"
                + QByteArray::number(i) + ".c\n";
        if (i > 0)
            text += " .deps += [ l" + QByteArray::number(i - 1) + " ]\n";
        text += "}\n";
    }
    text += "let app! : Executable {\n .sources += ./main.c\n .deps += [ l"
            + QByteArray::number(libraries - 1) + " ]\n}\n";
    return writeFile(root + "/TARN", text);
}

// modules libraries of perModule sources each, and an executable on top.
static bool project(const QString &root, int modules, int perModule)
{
    QByteArray top;
    QByteArray deps;
    QByteArray ninja = "rule cc\n  command = gcc -O2 -c -o $out $in\n"
                       "rule ar\n  command = ar rc $out $in\n"
                       "rule link\n  command = gcc -o $out $in\n";
    const QByteArray src = QFile::encodeName(root) + "/src";
    const QByteArray build = QFile::encodeName(root) + "/build";
    QByteArray appInputs = build + "/app_main.c.o";
    for (int m = 0; m < modules; ++m) {
        const QByteArray name = "m" + QByteArray::number(m);
        top += "submod " + name + "*\n";
        deps += " " + name + ".lib";
        QByteArray module = "let lib* : Library {\n .sources += [";
        QByteArray objects;
        for (int s = 0; s < perModule; ++s) {
            const QByteArray file = "s" + QByteArray::number(s) + ".c";
            module += " ./" + file;
            if (!writeFile(root + "/src/" + name + '/' + file,
                           "int " + name + "_" + file.left(file.size() - 2) + "(void) { return "
                               + QByteArray::number(s) + "; }\n"))
                return false;
            const QByteArray obj = build + '/' + name + "/lib_" + file + ".o";
            ninja += "build " + obj + ": cc " + src + '/' + name + '/' + file + "\n";
            objects += ' ' + obj;
        }
        module += " ]\n}\n";
        if (!writeFile(root + "/src/" + name + "/TARN", module))
            return false;
        const QByteArray lib = build + '/' + name + "/liblib.a";
        ninja += "build " + lib + ":" + " ar" + objects + "\n";
        appInputs += ' ' + lib;
    }
    ninja += "build " + build + "/app_main.c.o: cc " + src + "/main.c\n";
    ninja += "build " + build + "/app: link " + appInputs + "\n";
    top += "let app! : Executable {\n .sources += ./main.c\n .deps += [" + deps + " ]\n}\n";
    return writeFile(root + "/src/TARN", top) && writeFile(root + "/src/main.c", "int main(void) { return 0; }\n")
           && writeFile(root + "/build.ninja", ninja);
}

int main(int argc, char **argv)
{
    const int libraries = argc > 1 ? atoi(argv[1]) : 500;
    const int modules = argc > 2 ? atoi(argv[2]) : 20;
    const int perModule = argc > 3 ? atoi(argv[3]) : 100;
    const QString tarn = QStringLiteral(TARN_EXECUTABLE);

    QTemporaryDir dir;
    if (!dir.isValid() || !chain(dir.path() + "/chain", libraries)) {
        std::fprintf(stderr, "cannot generate the chain\n");
        return 1;
    }
    const QString chainScript = "local m = TARN.compile('chain', 'chainbuild')\n"
                                "local t = os.clock()\nTARN.generate('test', m)\n"
                                "io.stderr:write(string.format('%d', (os.clock() - t) * 1000))";
    const Timed c = run(dir.path(), tarn, {"-e", chainScript});
    if (c.exitCode != 0) {
        std::fprintf(stderr, "test generator failed: %s\n", c.err.constData());
        return 1;
    }
    std::printf("static chain of %d libraries, \"test\" generator: %s ms in the generator, "
                "%lld ms for the whole run\n",
                libraries, c.err.constData(), c.ms);

    if (!project(dir.path(), modules, perModule)) {
        std::fprintf(stderr, "cannot generate the project\n");
        return 1;
    }
    const Timed full = run(dir.path(), "ninja", {"-j8"});
    if (full.exitCode != 0) {
        std::fprintf(stderr, "full build failed: %s\n", full.err.constData());
        return 1;
    }
    const QString execScript = "local m = TARN.compile('src', 'build')\n"
                               "local t = os.clock()\nTARN.execute(m)\n"
                               "io.stderr:write(string.format('%d', (os.clock() - t) * 1000))";
    Timed e = run(dir.path(), tarn, {"-e", execScript}); // writes the response files once
    Timed n = run(dir.path(), "ninja", {});
    e = run(dir.path(), tarn, {"-e", execScript});
    n = run(dir.path(), "ninja", {});
    if (e.exitCode != 0 || n.exitCode != 0) {
        std::fprintf(stderr, "no-op build failed: %s\n", e.err.constData());
        return 1;
    }
    std::printf("no-op build of %d sources: TARN.execute %s ms (whole tarn run %lld ms), "
                "ninja %lld ms, ratio %.1f\n",
                modules * perModule + 1, e.err.constData(), e.ms, n.ms,
                n.ms > 0 ? double(e.ms) / double(n.ms) : 0.0);
    return 0;
}

// Helpers shared by the tests of the Tarn build tools.
#pragma once

#include <tarntools/engine.h>
#include <tarntools/tarnapi.h>

#include <auto/TARN/tarnbackendtest.h>

#include <QStringList>

namespace TarnToolsTest {

// Keeps what the engine sends: warnings as tasks, the rest as
// "level|prefix text" lines.
class RecordingSink : public tarn::ILogSink
{
public:
    // Appends, so tasks from several calls pile up until the test assigns a new sink.
    void reportTasks(const QList<tarn::Message> &messages) override { tasks += messages; }
    // The prefix is the last parameter but comes first in the line: level 0, text "x" and prefix
    // "P: " give "0|P: x". Both strings are filled in by one arg() call, so a percent sign and
    // digit in the prefix are not taken for a place to put the message.
    void log(int level, const QString &message, const QString &prefix) override
    {
        lines.append(QStringLiteral("%1|%2%3").arg(level).arg(prefix, message));
    }

    QList<tarn::Message> tasks;
    QStringList lines;
};

// A desktop kit with the system's gcc.
inline tarn::Project::ParseParams gccParams(const QString &buildDir)
{
    tarn::Project::ParseParams p;
    p.buildDir = buildDir;
    p.buildMode = QStringLiteral("debug");
    // A fixed path that is not checked here; callers can overwrite it with the compiler they find.
    p.compilerPath = QStringLiteral("/usr/bin/gcc");
    p.toolchain = QStringLiteral("gcc");
    p.toolchainVersion = QStringLiteral("12.2");
    p.cpu = 1;
    p.os = 1;
    p.wordWidth = 64;
    // A copy of the test's own environment, so tools are still found in PATH and a test can add
    // variables without changing its own process.
    p.env = QProcessEnvironment::systemEnvironment();
    return p;
}

// The same for the engine itself.
inline tarn::Engine::ParseParams engineParams(const QString &sourceDir, const QString &buildDir)
{
    // Unlike the project's parameters, these include the source folder, and the toolchain is given
    // as a folder instead of the path of the compiler.
    tarn::Engine::ParseParams p;
    p.rootSourceDir = sourceDir.toUtf8();
    p.buildDir = buildDir.toUtf8();
    p.buildMode = "optimized";
    p.toolchainPath = "/usr/bin";
    p.os = "linux";
    p.toolchain = "gcc";
    p.toolchainVer = 1200;
    p.cpu = "x86";
    p.wordSize = "64";
    return p;
}

// A static and a shared library and two programs using both, all including
// one header; each program prints 36.
inline bool writeFullProject(const QString &dir)
{
    using TarnBackendTest::writeFile;
    const QByteArray include = "#include \"shared.h\"\n";
    // Once a write fails, ok stays false and the && chains skip the writes that follow.
    bool ok = writeFile(dir + "/include/shared.h", "#pragma once\nint shared_value(void);\n")
              && writeFile(dir + "/TARN",
                           "submod core*\nsubmod dyn*\n"
                           "let one! : Executable {\n"
                           "  .sources += ./one.cpp\n"
                           "  .include_dirs += ./include\n"
                           "  .deps += [ core.stat dyn.dyn ]\n"
                           "}\n"
                           "let two! : Executable {\n"
                           "  .sources += ./two.cpp\n"
                           "  .include_dirs += ./include\n"
                           "  .deps += [ core.stat dyn.dyn ]\n"
                           "}\n")
              && writeFile(dir + "/core/TARN",
                           "let stat* : Library {\n"
                           "  .sources += [ ./s1.cpp ./s2.cpp ./s3.cpp ]\n"
                           "  .include_dirs += ../include\n"
                           "}\n")
              && writeFile(dir + "/dyn/TARN",
                           "let dyn* : Library {\n"
                           "  .lib_type = `shared\n"
                           "  .sources += [ ./d1.cpp ./d2.cpp ]\n"
                           "  .include_dirs += ../include\n"
                           "  .cflags += \"-fPIC\"\n"
                           "}\n");
    // s1, s2 and s3 return 1, 2 and 3. They have C linkage, matching the declarations that the
    // programs write out themselves.
    for (int i = 1; i <= 3; ++i) {
        const QByteArray n = QByteArray::number(i);
        ok = ok
             && writeFile(dir + "/core/s" + QString::number(i) + ".cpp",
                          include + "extern \"C\" int s" + n + "(void) { return " + n + "; }\n");
    }
    // The doubled backslash leaves \n as an escape in the written source. The sum is 1 + 2 + 3 +
    // 10 + 20 = 36, so each library function has to be linked in for the right output.
    const QByteArray program = include
                               + "#include <stdio.h>\n"
                                 "extern \"C\" int s1(void); extern \"C\" int s2(void);\n"
                                 "extern \"C\" int s3(void); extern \"C\" int d1(void);\n"
                                 "int main() { printf(\"%d\\n\", s1() + s2() + s3() + d1() + "
                                 "shared_value()); return 0; }\n";
    // shared_value() gets its C++ linkage from shared.h here and in the programs, so the names
    // match at link time.
    return ok && writeFile(dir + "/dyn/d1.cpp", include + "extern \"C\" int d1(void) { return 10; }\n")
           && writeFile(dir + "/dyn/d2.cpp", include + "int shared_value(void) { return 20; }\n")
           && writeFile(dir + "/one.cpp", program) && writeFile(dir + "/two.cpp", program);
}

// `units` one-line C sources in 20 libraries below root, and a program
// "app" of one more source on all of them.
inline bool writeManyUnits(const QString &root, int units)
{
    using TarnBackendTest::writeFile;
    // Sources are dealt out in turn: unit s goes to library s % 20. With 45 units, m0 gets s0, s20
    // and s40, while m5 gets s5 and s25. Below 20 units the last libraries have an empty source
    // list but are still written and still named in the deps of app.
    const int libraries = 20;
    QByteArray top;
    QByteArray deps;
    for (int m = 0; m < libraries; ++m) {
        const QByteArray name = "m" + QByteArray::number(m);
        top += "submod " + name + "*\n";
        deps += ' ' + name + ".lib";
        QByteArray module = "let lib* : Library {\n .sources += [";
        for (int s = m; s < units; s += libraries) {
            const QByteArray file = "s" + QByteArray::number(s) + ".c";
            module += " ./" + file;
            // The unit number in the function name keeps the names distinct across the libraries.
            // The first failed write returns false and leaves the files written so far.
            if (!writeFile(root + '/' + name + '/' + file,
                           "int f" + QByteArray::number(s) + "(void) { return 0; }\n"))
                return false;
        }
        if (!writeFile(root + '/' + name + "/TARN", module + " ]\n}\n"))
            return false;
    }
    // Written last, when the loop has collected a submod line and a dependency for each library.
    // main.c calls none of their functions.
    top += "let app! : Executable {\n .sources += ./main.c\n .deps += [" + deps + " ]\n}\n";
    return writeFile(root + "/TARN", top)
           && writeFile(root + "/main.c", "int main(void) { return 0; }\n");
}

} // namespace TarnToolsTest

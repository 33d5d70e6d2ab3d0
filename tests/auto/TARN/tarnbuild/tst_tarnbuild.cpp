// Direct builds with real compilers through the tarn executable.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <utime.h>

#include "../tarnbackendtest.h"

using namespace TarnBackendTest;

namespace {

// Moves the file's modification time by seconds, so no test has to sleep.
bool shiftTime(const QString &path, int seconds)
{
    // Starts from the file's own times, so two shifts add up. utimbuf holds whole seconds, so a
    // fraction of a second is lost.
    struct stat st;
    const QByteArray p = QFile::encodeName(path);
    if (stat(p.constData(), &st) != 0)
        return false;
    struct utimbuf t;
    t.actime = st.st_atime + seconds;
    t.modtime = st.st_mtime + seconds;
    return utime(p.constData(), &t) == 0;
}

// The command lines the build echoed (everything but its "#" lines).
QList<QByteArray> commands(const QByteArray &out)
{
    // Output that ends in a line feed leaves an empty last piece after split(), which is skipped
    // here. Text printed by a script counts as a command too, unless it starts with "#".
    QList<QByteArray> result;
    for (const QByteArray &line : out.split('\n')) {
        if (!line.isEmpty() && !line.startsWith('#'))
            result.append(line);
    }
    return result;
}

// Counts lines, not occurrences: contains() adds 0 or 1, so a line that holds the text twice still
// counts once.
int countContaining(const QList<QByteArray> &lines, const QByteArray &text)
{
    int n = 0;
    for (const QByteArray &l : lines)
        n += l.contains(text);
    return n;
}

// Both folder names are relative, so the script must run with the folder above "src" as its
// working directory. params is pasted in as Lua source: by default the third argument is nil,
// while multiModule() passes a table.
QString compileScript(const QString &params = "nil")
{
    return QString("TARN.execute(TARN.compile('src', 'build', %1))").arg(params);
}

} // namespace

// Every test works in a temporary folder of its own, so none depends on what another has built.
// Many expected outputs are exact text, so even a changed blank in an echoed command fails a test.
// A slot ending in _data fills the rows for the slot of the same name, which QtTest then runs once
// per row.
class tst_TarnBuild : public QObject
{
    Q_OBJECT

private slots:
    void multiModule_data();
    void multiModule();
    void commandLines();
    void quotedPaths();
    void failingCompile();
    void messageErrorStopsBuild();
    void runOncePerModel();
    void scripts();
    void scriptArgumentLimit_data();
    void scriptArgumentLimit();
    void mocPrivateHeader_data();
    void mocPrivateHeader();
    void copyProductFailures_data();
    void copyProductFailures();
    void rebuiltObjectRelinks();
    void copyFunction();
    void copyProduct();
};

// Both compilers must give the same counts and program output; the row's text is used as
// target_toolchain and is expected back as the first word of the first command.
void tst_TarnBuild::multiModule_data()
{
    QTest::addColumn<QString>("toolchain");
    QTest::newRow("gcc") << "gcc";
    QTest::newRow("clang") << "clang";
}

// Static chain, shared library and a Qt product; then up-to-date checks.
void tst_TarnBuild::multiModule()
{
    QFETCH(QString, toolchain);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // Works on a copy, because the test changes a source's time and builds beside the sources.
    QVERIFY(copyTree(QStringLiteral(DATA_DIR "/multi"), tmp.path() + "/src"));
    const QString script = compileScript(QString("{ target_toolchain = '%1' }").arg(toolchain));

    Run r = runTarn(tmp.path(), script);
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QList<QByteArray> cmds = commands(r.out);
    // Seven compiles: the five C and C++ sources of the tree, the moc output for counter.h and the
    // generated resource code. main.moc adds none, as main.cpp includes it.
    QCOMPARE(countContaining(cmds, " -c -o "), 7);
    // The blank after the name is compared too, so "gcc" does not match a longer program name that
    // starts the same way.
    QCOMPARE(cmds.first().left(toolchain.size() + 1), (toolchain + ' ').toUtf8());

    // 42 is the 40 of base.c plus the 2 added in core.c, so the line proves that the whole library
    // chain was linked.
    Run app = runProcess(tmp.path(), tmp.path() + "/build/app", {});
    QCOMPARE(app.out, QByteArray("hello tarn\ncore 42\n"));
    Run qt = runProcess(tmp.path(), tmp.path() + "/build/gui/qtapp", {});
    QCOMPARE(qt.out, QByteArray("changed 1\nresource from qrc\nform 1\n"));

    // Nothing has changed since the first run, so only "#" lines may appear.
    r = runTarn(tmp.path(), script);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(commands(r.out), QList<QByteArray>());

    // Puts core.c ahead of its object without a wait. One compile must follow, and the second
    // count makes sure that it is the one for core.c.
    QVERIFY(shiftTime(tmp.path() + "/src/core/core.c", 100));
    r = runTarn(tmp.path(), script);
    QCOMPARE(r.exitCode, 0);
    cmds = commands(r.out);
    QCOMPARE(countContaining(cmds, " -c -o "), 1);
    QCOMPARE(countContaining(cmds, "/src/core/core.c\" "), 1);

    // A missing executable must be linked again even though the build made it before, and the new
    // one must still print 42.
    QVERIFY(QFile::remove(tmp.path() + "/build/app"));
    r = runTarn(tmp.path(), script);
    cmds = commands(r.out);
    QCOMPARE(countContaining(cmds, " -c -o "), 1); // core.c stays newer than its object
    QCOMPARE(countContaining(cmds, "-o \"" + tmp.path().toUtf8() + "/build/app\""), 1);
    QCOMPARE(runProcess(tmp.path(), tmp.path() + "/build/app", {}).out,
             QByteArray("hello tarn\ncore 42\n"));
}

// Pins the complete output and both response files, then runs the program to see that the options
// arrived: A is 1 and l() returns 3, so it prints 4, and S is the string x.
void tst_TarnBuild::commandLines()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // The expected text holds absolute paths. If the temporary folder is reached through a
    // symbolic link, the working directory that a process reads back has the resolved name, so the
    // test has to use that name as well.
    const QString d = QDir(tmp.path()).canonicalPath();
    // m.h stands among the sources to show that a header gives no compile command of its own. S
    // has quotes in its value, which must survive the TARN text, the shell and the compiler's
    // command line.
    QVERIFY(writeFile(d + "/src/TARN", "let lib : Library {\n .sources += ./l.c\n}\n"
                                       "let hello! : Executable {\n .sources += [ ./m.c ./m.h ]\n"
                                       " .deps += [ lib ]\n .defines += [ \"A=1\" \"S=\\\"x\\\"\" ]\n"
                                       " .include_dirs += ./inc\n .lib_names += \"m\"\n}\n"));
    QVERIFY(writeFile(d + "/src/l.c", "int l(void) { return 3; }\n"));
    QVERIFY(writeFile(d + "/src/m.c", "#include <stdio.h>\nint l(void);\n"
                                      "int main(void) { printf(\"%d %s\\n\", A + l(), S); return 0; }\n"));
    const Run r = runTarn(d, compileScript());
    QVERIFY2(r.exitCode == 0, r.err.constData());
    const QByteArray b = d.toUtf8() + "/build";
    const QByteArray s = d.toUtf8() + "/src";
    // The "#" lines show absolute paths with one more slash in front, such as "//tmp/x/src", while
    // the commands use the plain form "/tmp/x/src". Blanks count: two follow "gcc", and each
    // compile line ends in one.
    QCOMPARE(QString(r.out),
             QString("# running parser\n# root source directory is /" + s + "\n# analyzing /" + s
                     + "/TARN\n# running build for /" + s + "\n# root build directory is /" + b + "\n"
                     "# building Library lib\n"
                     "gcc  -O2 -c -o \"" + b + "/lib_l.c.o\" \"" + s + "/l.c\" \n"
                     "ar r \"" + b + "/liblib.a\" @\"" + b + "/liblib.rsp\"\n"
                     "# building Executable hello\n"
                     "gcc  -O2 -DA=1  \"-DS=\\\"x\\\"\"  -I\"" + s + "/inc\"  -c -o \"" + b
                     + "/hello_m.c.o\" \"" + s + "/m.c\" \n"
                     "gcc @\"" + b + "/hello.rsp\" -o \"" + b + "/hello\"\n"));
    // The object stands before the library because a linker that reads from left to right takes
    // from an archive only what is already needed, here l() for m.c.
    QCOMPARE(readFile(d + "/build/hello.rsp"),
             "\"" + b + "/hello_m.c.o\" \"" + b + "/liblib.a\"  -lm ");
    QCOMPARE(readFile(d + "/build/liblib.rsp"), "\"" + b + "/lib_l.c.o\" ");
    QCOMPARE(runProcess(d, d + "/build/hello", {}).out, QByteArray("4 x\n"));
}

// A "$" or backquote in a directory name reaches the compiler unexpanded.
void tst_TarnBuild::quotedPaths()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // A shell that expanded this name would replace $HOME and run the command in backquotes, and
    // the compiler would then look in another folder. writeFile() makes the folder itself.
    const QString d = QDir(tmp.path()).canonicalPath() + "/a$HOME`false`";
    QVERIFY(writeFile(d + "/src/TARN", "let hello! : Executable {\n .sources += ./m.c\n}\n"));
    QVERIFY(writeFile(d + "/src/m.c", "int main(void) { return 0; }\n"));
    const Run r = runTarn(d, compileScript());
    QVERIFY2(r.exitCode == 0, r.err.constData());
    // Repeats the quoting expected inside double quotes: "a$HOME" has to appear as "a\$HOME", and
    // each backquote gets a backslash as well.
    QVERIFY2(r.out.contains("-c -o \"" + d.toUtf8().replace("$", "\\$").replace("`", "\\`")
                            + "/build/hello_m.c.o\""),
             r.out.constData());
    QVERIFY(QFileInfo::exists(d + "/build/hello"));
}

// bad.c comes first in the list, so a build that went on after the error would echo a second
// command for good.c.
void tst_TarnBuild::failingCompile()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QVERIFY(writeFile(tmp.path() + "/src/TARN", "let hello! : Executable {\n .sources += [ ./bad.c ./good.c ]\n}\n"));
    QVERIFY(writeFile(tmp.path() + "/src/bad.c", "int main(void) { return undeclared_name; }\n"));
    QVERIFY(writeFile(tmp.path() + "/src/good.c", "int g(void) { return 1; }\n"));
    const Run r = runTarn(tmp.path(), compileScript());
    QCOMPARE(r.exitCode, 1);
    // The compiler names the unknown identifier in its message, so this shows that its error
    // output reaches the caller.
    QVERIFY2(r.err.contains("undeclared_name"), r.err.constData());
    const QList<QByteArray> cmds = commands(r.out);
    QCOMPARE(cmds.size(), 1); // stops at the failing compile
    QVERIFY(!QFileInfo::exists(tmp.path() + "/build/hello"));
}

// lib stands before stop among the dependencies, so it would be compiled first if the message were
// met only in the course of the build. The empty command list shows that the error is raised
// before anything runs. The "%" in the text must come out as written and not be taken for a
// format.
void tst_TarnBuild::messageErrorStopsBuild()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QVERIFY(writeFile(tmp.path() + "/src/TARN",
                      "let lib : Library {\n .sources += ./l.c\n}\n"
                      "let stop : Message {\n .msg_type = `error\n .text = \"50% done\"\n}\n"
                      "let hello! : Executable {\n .sources += ./m.c\n .deps += [ lib stop ]\n}\n"));
    QVERIFY(writeFile(tmp.path() + "/src/l.c", "int l(void) { return 3; }\n"));
    QVERIFY(writeFile(tmp.path() + "/src/m.c", "int main(void) { return 0; }\n"));
    const Run r = runTarn(tmp.path(), compileScript());
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err, QByteArray("# ERR: 50% done\n"));
    QCOMPARE(commands(r.out), QList<QByteArray>());
    // built on its own, past the check of TARN.execute, it fails the same way
    const Run alone = runTarn(tmp.path(), "TARN.run(TARN.compile('src', 'build')['#inst'].stop)");
    QCOMPARE(alone.exitCode, 1);
    // Only the start is compared, so further error text may follow the message on this path.
    QVERIFY2(alone.err.startsWith("# ERR: 50% done\n"), alone.err.constData());
}

// An instance that has run is not run again for the same model. run() returns the library itself,
// and the second execute() does nothing although the object has been deleted in between.
void tst_TarnBuild::runOncePerModel()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QVERIFY(writeFile(tmp.path() + "/src/TARN", "let lib! : Library {\n .sources += ./l.c\n}\n"));
    QVERIFY(writeFile(tmp.path() + "/src/l.c", "int l(void) { return 3; }\n"));
    const Run r = runTarn(tmp.path(), "local m = TARN.compile('src', 'build')\n"
                                      "TARN.execute(m)\n"
                                      "local lib = m['#inst'].lib\n"
                                      "assert(TARN.run(lib) == lib)\n"
                                      "QUIET = os.remove('build/lib_l.c.o')\n"
                                      "TARN.execute(m)\n");
    QVERIFY2(r.exitCode == 0, r.err.constData());
    // One compile and one archive command, both from the first execute(); a second build would add
    // to them.
    QCOMPARE(commands(r.out).size(), 2);
}

// A generated source compiled by its dependant, and one script run per file.
void tst_TarnBuild::scripts()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // gen gets the full path of gen.c as its first argument and lists the same file in outputs,
    // which is how hello comes to compile it. The script for each runs once for a.txt and once for
    // b.txt, with the names in double braces filled in per file.
    QVERIFY(writeFile(tmp.path() + "/src/TARN",
                      "let gen : LuaScript {\n .script = ./gen.lua\n"
                      " .args += [ \"{{current_build_dir}}/gen.c\" \"7\" ]\n .outputs += ./gen.c\n}\n"
                      "let each : LuaScriptForeach {\n .script = ./each.lua\n .sources += [ ./a.txt ./b.txt ]\n"
                      " .args += [ \"{{current_build_dir}}/{{source_name_part}}.out\" \"{{source_file_part}}\" ]\n}\n"
                      "let hello! : Executable {\n .sources += ./m.c\n .deps += [ gen each ]\n}\n"));
    QVERIFY(writeFile(tmp.path() + "/src/gen.lua",
                      "local f = assert(io.open(arg[1], 'w'))\n"
                      "f:write('int gen(void) { return ' .. arg[2] .. '; }\\n')\nf:close()\n"));
    QVERIFY(writeFile(tmp.path() + "/src/each.lua",
                      "local f = assert(io.open(arg[1], 'w'))\nf:write(arg[2])\nf:close()\n"));
    QVERIFY(writeFile(tmp.path() + "/src/m.c", "int gen(void);\nint main(void) { return gen(); }\n"));
    const Run r = runTarn(tmp.path(), compileScript());
    QVERIFY2(r.exitCode == 0, r.err.constData());
    // The "7" travels from the script argument into the text "return 7;" and comes back as the
    // exit code, so gen.c was really compiled and linked.
    QCOMPARE(runProcess(tmp.path(), tmp.path() + "/build/hello", {}).exitCode, 7);
    // For a.txt the name part is "a" and the file part "a.txt", so "a.out" holds "a.txt".
    QCOMPARE(readFile(tmp.path() + "/build/a.out"), QByteArray("a.txt"));
    QCOMPARE(readFile(tmp.path() + "/build/b.out"), QByteArray("b.txt"));
}

// The two rows lie on either side of the limit: 27 arguments still run, 28 are refused.
void tst_TarnBuild::scriptArgumentLimit_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("27") << 27 << 0;
    QTest::newRow("28") << 28 << 1;
}

void tst_TarnBuild::scriptArgumentLimit()
{
    QFETCH(int, count);
    QFETCH(int, exitCode);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // Each round adds one quoted "x" after a blank; the blanks part the list items, so count is
    // also the number of arguments.
    QByteArray args;
    for (int i = 0; i < count; i++)
        args += " \"x\"";
    QVERIFY(writeFile(tmp.path() + "/src/TARN",
                      "let s! : LuaScript {\n .script = ./s.lua\n .args += [" + args + " ]\n}\n"));
    QVERIFY(writeFile(tmp.path() + "/src/s.lua", "print('ran ' .. #arg)\n"));
    const Run r = runTarn(tmp.path(), compileScript());
    QCOMPARE(r.exitCode, exitCode);
    if (exitCode == 0) {
        // The script prints the length of its own argument list, which shows that none of the 27
        // was dropped.
        QVERIFY2(r.out.contains("ran 27\n"), r.out.constData());
    } else {
        // A refused script must not have started at all, so its output may not appear even in
        // part.
        QVERIFY(!r.out.contains("ran "));
        // The message shows the script's path in the form with the additional leading slash.
        const QByteArray script = "/" + QDir(tmp.path()).canonicalPath().toUtf8() + "/src/s.lua";
        QVERIFY2(r.err.startsWith(QByteArray(TARN_EXECUTABLE)
                                  + ": script requires more arguments than supported: " + script
                                  + "\n"),
                 r.err.constData());
    }
}

void tst_TarnBuild::mocPrivateHeader_data()
{
    // false runs in the header's own folder with paths such as "./w.h"; true runs in another
    // folder with full paths.
    QTest::addColumn<bool>("absolute");
    QTest::newRow("relative") << false;
    // Looked up beside the header, not below the current folder.
    QTest::newRow("absolute-from-elsewhere") << true;
}

// Compares the moc commands for a header and for a source file. w.h has w_p.h beside it and so
// gets "-p" with the folder and "-b w_p.h"; v.cpp gets neither, although v_p.h exists. The output
// names differ as well: w.h gives moc_w.cpp and v.cpp gives v.moc.
void tst_TarnBuild::mocPrivateHeader()
{
    QFETCH(bool, absolute);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString d = QDir(tmp.path()).canonicalPath();
    QVERIFY(writeFile(d + "/w.h", "#include <QObject>\nclass W : public QObject { Q_OBJECT };\n"));
    QVERIFY(writeFile(d + "/w_p.h", "\n"));
    QVERIFY(writeFile(d + "/v_p.h", "\n")); // only a header's private header counts
    QVERIFY(writeFile(d + "/v.cpp", "#include <QObject>\nclass V : public QObject { Q_OBJECT };\n"));
    QVERIFY(QDir(d).mkpath("out"));
    // The folder stays empty, so a search for w_p.h that started from the working directory would
    // find nothing there.
    QVERIFY(QDir(d).mkpath("run"));
    const QString cwd = absolute ? d + "/run" : d;
    const QString s = absolute ? d : ".";          // as given and in the system's form
    const QString n = absolute ? "/" + d : ".";    // normalized
    const QString moc = "TARN.moc('/usr/lib/qt5/bin/moc', '%1/%2', '%1/out'%3)";
    // The second define passes two levels of escaping: C++ turns it into 'S=\\"x\\"', Lua reads
    // that as S=\"x\", and the echoed command shows it within double quotes.
    const Run r = runTarn(cwd, "print(" + moc.arg(s, "w.h", ", 'D=1', 'S=\\\\\"x\\\\\"'") + ")\n"
                               "print(" + moc.arg(s, "v.cpp", "") + ")\n"
                               "print(TARN.moc_name('x/w.h'), TARN.moc_name('v.cpp'))\n");
    QVERIFY2(r.exitCode == 0, r.err.constData());
    // Lua evaluates the call before it prints the result, so each command line comes before the
    // path that TARN.moc returns. The command keeps the folder as given, while the returned path
    // has the normalized form.
    QCOMPARE(QString(r.out),
             QString("\"/usr/lib/qt5/bin/moc\" \"%1/w.h\" -o \"%1/out/moc_w.cpp\" -D D=1 -D \"S=\\\"x\\\"\" -p \"%1\" -b w_p.h\n"
                     "%2/out/moc_w.cpp\n"
                     "\"/usr/lib/qt5/bin/moc\" \"%1/v.cpp\" -o \"%1/out/v.moc\"\n"
                     "%2/out/v.moc\n"
                     "moc_w.cpp\tv.moc\n").arg(s, n));
    QVERIFY(readFile(d + "/out/moc_w.cpp").contains("W::qt_metacall"));
    // Up to date: nothing runs the second time.
    QCOMPARE(runTarn(cwd, moc.arg(s, "w.h", "")).out, QByteArray());
}

// Outputs made in a run count as new within it: an object rebuilt after a
// source change is linked again, also when one interpreter builds twice.
void tst_TarnBuild::rebuiltObjectRelinks()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QVERIFY(writeFile(tmp.path() + "/src/TARN", "let hello! : Executable {\n .sources += ./m.c\n}\n"));
    QVERIFY(writeFile(tmp.path() + "/src/m.c", "int main(void) { return 1; }\n"));
    // Dating the object and the executable back to the year 2000 makes the rewritten source newer
    // without a wait. Both builds happen in one interpreter, so anything remembered about file
    // times in the first must not hide the change from the second.
    const Run r = runTarn(tmp.path(),
                          "TARN.execute(TARN.compile('src', 'build'))\n"
                          "assert(os.execute('touch -d 2000-01-01 build/hello_m.c.o build/hello') == 0)\n"
                          "local f = assert(io.open('src/m.c', 'w'))\n"
                          "f:write('int main(void) { return 2; }\\n')\nf:close()\n"
                          "TARN.execute(TARN.compile('src', 'build'))\n");
    QVERIFY2(r.exitCode == 0, r.err.constData());
    // Two compiles and two links, one of each per build.
    QCOMPARE(countContaining(commands(r.out), " -c -o "), 2);
    QCOMPARE(countContaining(commands(r.out), "gcc @"), 2);
    // Exit code 1 here would mean that the executable still held the old object.
    QCOMPARE(runProcess(tmp.path(), tmp.path() + "/build/hello", {}).exitCode, 2);
}

// Parent folders are made and an existing target is replaced.
void tst_TarnBuild::copyFunction()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QVERIFY(writeFile(tmp.path() + "/a.txt", "new"));
    // The old text is longer than "new", so leftovers would show if the target were overwritten
    // without being shortened.
    QVERIFY(writeFile(tmp.path() + "/x/y/old.txt", "older and longer"));
    Run r = runTarn(tmp.path(), "TARN.copy('a.txt', 'x/y/old.txt') TARN.copy('a.txt', 'p/q/r/n.txt')");
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QCOMPARE(readFile(tmp.path() + "/x/y/old.txt"), QByteArray("new"));
    QCOMPARE(readFile(tmp.path() + "/p/q/r/n.txt"), QByteArray("new"));
    // A missing source must end the script with an error, and the message shows both relative
    // paths with "./" in front.
    r = runTarn(tmp.path(), "TARN.copy('missing.txt', 'b.txt')");
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith(QByteArray(TARN_EXECUTABLE)
                              + ": cannot copy ./missing.txt to ./b.txt\n"),
             r.err.constData());
}

// The product copies its own source and, through use_deps, the executable of its dependency into
// the same folder. The output pattern is filled in for each file, giving dist/readme.txt and
// dist/hello below the build folder.
void tst_TarnBuild::copyProduct()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QVERIFY(writeFile(tmp.path() + "/src/TARN",
                      "let hello : Executable {\n .sources += ./m.c\n}\n"
                      "let dist! : Copy {\n .sources += ./readme.txt\n .deps += [ hello ]\n"
                      " .use_deps += [ `executable ]\n .outputs += ./dist/{{source_file_part}}\n}\n"));
    QVERIFY(writeFile(tmp.path() + "/src/m.c", "int main(void) { return 5; }\n"));
    QVERIFY(writeFile(tmp.path() + "/src/readme.txt", "read me"));
    Run r = runTarn(tmp.path(), compileScript());
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QCOMPARE(readFile(tmp.path() + "/build/dist/readme.txt"), QByteArray("read me"));
    // Running the copy shows that it is complete and still has its execute permission.
    QCOMPARE(runProcess(tmp.path(), tmp.path() + "/build/dist/hello", {}).exitCode, 5);
    // Copies that are up to date must not be made again.
    r = runTarn(tmp.path(), compileScript());
    QCOMPARE(commands(r.out), QList<QByteArray>());
}

// The rows are filled before the test has made its temporary folder, so "<d>" holds its place in
// the expected text.
void tst_TarnBuild::copyProductFailures_data()
{
    QTest::addColumn<bool>("fifoSource");
    QTest::addColumn<QByteArray>("error");
    // cp would wait on the FIFO for as long as the command may run
    QTest::newRow("fifo-source") << true
                                 << QByteArray("cannot copy <d>/src/readme.txt: cannot read what is "
                                               "not a regular file\n");
    QTest::newRow("target-folder-is-a-file")
        << false << QByteArray("cannot copy /<d>/src/readme.txt to /<d>/build/dist/readme.txt\n");
}

void tst_TarnBuild::copyProductFailures()
{
    // The same TARN text serves both rows; only the kind of readme.txt differs.
    QFETCH(bool, fifoSource);
    QFETCH(QByteArray, error);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString d = QDir(tmp.path()).canonicalPath();
    QVERIFY(writeFile(d + "/src/TARN",
                      "let dist! : Copy {\n .sources += ./readme.txt\n"
                      " .outputs += ./dist/{{source_file_part}}\n}\n"));
    if (fifoSource)
        QCOMPARE(::mkfifo(QFile::encodeName(d + "/src/readme.txt").constData(), 0600), 0);
    else
        QVERIFY(writeFile(d + "/src/readme.txt", "read me"));
    // A plain file where the folder "dist" should be keeps the target from being made. It is there
    // in the FIFO row too, but that row still expects the message about the source.
    QVERIFY(writeFile(d + "/build/dist", "in the way"));
    const Run r = runTarn(d, compileScript());
    QCOMPARE(r.exitCode, 1);
    // Puts "<d>" in place of the real folder before comparing. A path with an additional leading
    // slash becomes "/<d>", as the second row expects.
    QVERIFY2(QByteArray(r.err).replace(d.toUtf8(), "<d>").contains(error), r.err.constData());
}

// Supplies main() with a QCoreApplication, so no display is needed. The moc output is included
// below because the test class is declared in this source and not in a header.
QTEST_GUILESS_MAIN(tst_TarnBuild)

#include "tst_tarnbuild.moc"

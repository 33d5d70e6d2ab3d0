/*
 * Runs the command line tool as a child process on small projects and scripts and compares its
 * output, error output and exit code with fixed expectations. Most tests write their input with
 * writeFile(), start the tool through runTarn() and check the Run that comes back. Tests that need
 * a signal, an input left open or a changed environment drive QProcess themselves. All of them
 * share one temporary folder, where the tests that write projects keep to subfolders of their own.
 * The tables for options, compile tests and hostile reads live in the _data() slots.
 */
#include <lua.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <testlib/hostilefiles.h>
#include <testlib/requiretool.h>

#include <TARN/tnhost.h>

#include <csignal>
#include <sys/types.h>

namespace {

struct Run
{
    // Stays at -1 when the tool did not start, ran out of time or crashed, so a test that expects
    // 0 or 1 fails in all three cases.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the real executable in dir, with the given standard input.
Run runTarn(const QString &dir, const QStringList &args, const QByteArray &input = QByteArray())
{
    QProcess p;
    p.setWorkingDirectory(dir);
    // The arguments go over as a list and no shell parses them, so Lua text with blanks and quotes
    // arrives as one argument.
    p.start(QStringLiteral(TARN_EXECUTABLE), args);
    Run r;
    if (!p.waitForStarted())
        return r;
    p.write(input);
    // Gives the child an end of input once the written bytes are through. A tool that reads
    // standard input to its end, as with "-" or "-i", would otherwise wait until the time limit.
    p.closeWriteChannel();
    if (!p.waitForFinished(30000)) {
        // The second wait collects the killed child. Its partial output is dropped, so a timeout
        // looks like a failed start to the caller.
        p.kill();
        p.waitForFinished();
        return r;
    }
    // exitCode() has a meaning only after a normal exit, hence the fixed value for a crash.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// Creates the missing parent folders, replaces an existing file and returns true only if all bytes
// were taken. The file is closed, and so flushed, on return, before a child can be started to read
// it. The result of mkpath() needs no check, because open() fails without the folder.
bool writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// Gives the path as the tool prints it: links resolved and one more slash in front, so "/tmp/x"
// becomes "//tmp/x". The folder must exist already, since canonicalPath() is empty for a missing
// one.
QByteArray normalized(const QString &path)
{
    return "/" + QDir(path).canonicalPath().toUtf8();
}

} // namespace

class tst_TarnCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void twoModules();
    void undeclaredIdentifier();
    void unknownParameter();
    void options_data();
    void options();
    void scripts();
    void builtinsNotFromCurrentDir();
    void interactiveContinuation();
    void interrupt();
    void commandHookNotFromLua();
    void compileTest_data();
    void compileTest();
    void compileTestRefusesPlantedLink();
    void compileTestReadsNoInput();
    void compileTestLimits();
    void memoryCap();
    void hostileReads_data();
    void hostileReads();

private:
    // Lives as long as the test object and is then removed with its contents. A new test that
    // writes a project needs a subfolder name not used by another test, or it will find that
    // test's files.
    QTemporaryDir m_tmp;
};

// When this slot fails, Qt Test runs none of the others, so a tool that was not built shows up as
// one failure here.
void tst_TarnCli::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    QVERIFY(QFileInfo(QStringLiteral(TARN_EXECUTABLE)).isExecutable());
}

// Follows a parameter from the root module into a submodule. The submodule's own default is
// "unset", so the text "hello" in its message proves that the value was passed on.
void tst_TarnCli::twoModules()
{
    const QString dir = m_tmp.path() + "/two";
    QVERIFY(writeFile(dir + "/proj/TARN", "submod lib(greeting = \"hello\")\n"));
    QVERIFY(writeFile(dir + "/proj/lib/TARN",
                      "param greeting = \"unset\"\nmessage(\"greeting is \" + greeting)\n"));
    const Run r = runTarn(dir, {"-e", "TARN.compile('proj')"});
    // Checked before the output, so that a parse error is shown as such and not as a difference in
    // the printed lines.
    QCOMPARE(r.err, QByteArray());
    const QByteArray root = normalized(dir + "/proj");
    // The output ends with a line break, so the split leaves an empty last element. That one is
    // taken off first, then the message, and what remains are the progress lines.
    QByteArrayList lines = r.out.split('\n');
    QCOMPARE(lines.takeLast(), QByteArray());
    const QByteArray message = lines.takeLast();
    // The order matters here: the root module is announced before the submodule that it declares.
    QCOMPARE(lines.join('\n'), "# running parser\n"
                               "# root source directory is " + root + "\n"
                               "# analyzing " + root + "/TARN\n"
                               "# analyzing " + root + "/lib/TARN");
    // The submodule's label and the position of the call.
    QVERIFY2(QRegularExpression("^proj/lib:2:\\d+: greeting is hello$")
                 .match(QString::fromUtf8(message))
                 .hasMatch(),
             message);
    QCOMPARE(r.exitCode, 0);
}

// The name b stands at column 8 of "var a = b", since columns on the first line count from 0. The
// error ends the run with exit code 1.
void tst_TarnCli::undeclaredIdentifier()
{
    const QString dir = m_tmp.path() + "/undeclared";
    QVERIFY(writeFile(dir + "/proj/TARN", "var a = b\n"));
    const Run r = runTarn(dir, {"-e", "TARN.compile('proj')"});
    QCOMPARE(r.err, QByteArray("proj:1:8:ERR: identifier doesn't reference a declaration; "
                               "check spelling and declaration order\n"));
    QCOMPARE(r.exitCode, 1);
}

void tst_TarnCli::unknownParameter()
{
    const QString dir = m_tmp.path() + "/unknown";
    QVERIFY(writeFile(dir + "/proj/TARN", "var a = 1\n"));
    // The third argument of TARN.compile() is a table of parameter values. The project declares no
    // parameter, so zz has nothing to set.
    const Run r = runTarn(dir, {"-e", "TARN.compile('proj', nil, { zz = '1' })"});
    // Just the first line is compared, which leaves open whatever the tool prints after the
    // message.
    QCOMPARE(r.err.left(r.err.indexOf('\n')),
             QByteArray(TARN_EXECUTABLE ": cannot set unknown parameter: zz"));
    QCOMPARE(r.exitCode, 1);
}

// Each row holds the arguments and the exact results for one run. The same input, a script
// printing "from stdin", is offered to all rows by options(), so that text in the output tells
// that standard input was executed.
void tst_TarnCli::options_data()
{
    const QByteArray usage = "usage: " TARN_EXECUTABLE " [options] [script [args]].\n"
                             "Available options are:\n"
                             "  -e stat  execute string 'stat'\n"
                             "  -l name  require library 'name'\n"
                             "  -i       enter interactive mode after executing 'script'\n"
                             "  -v       show version information\n"
                             "  --       stop handling options\n"
                             "  -        execute stdin and stop handling options\n";
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("unknown-option") << QStringList{"-x"} << 1 << QByteArray() << usage;
    QTest::newRow("v-with-suffix") << QStringList{"-vx"} << 1 << QByteArray() << usage;
    QTest::newRow("i-with-suffix") << QStringList{"-ix"} << 1 << QByteArray() << usage;
    // With nothing after "--" there is no script name, and the tool falls back to standard input.
    QTest::newRow("double-dash-at-end") << QStringList{"--"} << 0 << QByteArray("from stdin\n")
                                        << QByteArray();
    // after "--" a lone dash names a file
    QTest::newRow("double-dash-then-dash") << QStringList{"--", "-"} << 0
                                           << QByteArray("from the file -\n") << QByteArray();
    QTest::newRow("e-missing-text") << QStringList{"-e"} << 1 << QByteArray() << usage;
    // The version goes to the error stream, and the offered input is not executed: the output
    // stays empty.
    QTest::newRow("version") << QStringList{"-v"} << 0 << QByteArray()
                             << QByteArray(LUA_RELEASE "  " LUA_COPYRIGHT "\n");
    QTest::newRow("execute-attached") << QStringList{"-eprint(TARN.version())"} << 0
                                      << QByteArray("2023-03-11\n") << QByteArray();
    // The tool keeps the name it was started with in the global '#prog'. The same name is the
    // prefix of the error messages below.
    QTest::newRow("program-name") << QStringList{"-e", "print(_G['#prog'])"} << 0
                                  << QByteArray(TARN_EXECUTABLE "\n") << QByteArray();
    // Level 0 makes Lua leave out the position, so only the program name stands before the text.
    QTest::newRow("execute-error") << QStringList{"-e", "error('boom', 0)"} << 1 << QByteArray()
                                   << QByteArray(TARN_EXECUTABLE ": boom\n");
    // A table cannot be printed as a message, so a fixed text takes its place.
    QTest::newRow("non-string-error") << QStringList{"-e", "error({})"} << 1 << QByteArray()
                                      << QByteArray(TARN_EXECUTABLE
                                                    ": (error object is not a string)\n");
    // Without arguments, piped input is run as a script: no prompt and no version text appear,
    // unlike in the next row.
    QTest::newRow("stdin-script") << QStringList{} << 0 << QByteArray("from stdin\n")
                                  << QByteArray();
    // The first prompt is followed by the output of the one line, the second one meets the end of
    // the input, and a line break closes the session.
    QTest::newRow("interactive") << QStringList{"-i"} << 0
                                 << QByteArray("> from stdin\n> \n")
                                 << QByteArray(LUA_RELEASE "  " LUA_COPYRIGHT "\n");
    QTest::newRow("dash-is-stdin") << QStringList{"-"} << 0 << QByteArray("from stdin\n")
                                   << QByteArray();
}

// The columns out, err and exitCode are not fetched here because QTEST looks them up by name.
void tst_TarnCli::options()
{
    QFETCH(QStringList, args);
    // Written for all rows, not just the one that names it: if "-" were taken for a file where
    // standard input is meant, the output would read "from the file -".
    QVERIFY(writeFile(m_tmp.path() + "/-", "print('from the file -')\n"));
    const Run r = runTarn(m_tmp.path(), args, "print('from stdin')\n");
    // Errors carry a traceback after their message.
    const int traceback = r.err.indexOf("stack traceback:\n");
    // The error text comes first because it explains most failures of the other two. The traceback
    // is cut off, so the rows need to state only the message.
    QTEST(traceback < 0 ? r.err : r.err.left(traceback), "err");
    QTEST(r.out, "out");
    QTEST(r.exitCode, "exitCode");
}

void tst_TarnCli::scripts()
{
    const QString dir = m_tmp.path() + "/scripts";
    // Prints the arguments in both forms that a script can read, the table arg and the varargs,
    // with their number between them.
    QVERIFY(writeFile(dir + "/args.lua", "print(arg[0], arg[1], select('#', ...), ...)\n"));
    QVERIFY(writeFile(dir + "/fail.lua", "error('x')\n"));
    // The option before the script name must not count: arg[0] is the script, and exactly two
    // values, a and b, reach it.
    Run r = runTarn(dir, {"-e", "x = 5", "args.lua", "a", "b"});
    QCOMPARE(r.out, QByteArray("args.lua\ta\t2\ta\tb\n"));
    QCOMPARE(r.exitCode, 0);

    // Both -e texts run in one Lua state, in order and before the script: y is set by the first,
    // printed by the second, and the 7 is out before the script fails.
    r = runTarn(dir, {"-e", "y = 7", "-e", "print(y)", "fail.lua"});
    QCOMPARE(r.out, QByteArray("7\n"));
    // Only the start of the traceback is fixed; the frames below the call to error are left open.
    QVERIFY2(r.err.startsWith(TARN_EXECUTABLE ": fail.lua:1: x\nstack traceback:\n"
                              "\t[C]: in function 'error'\n"), r.err);
    QCOMPARE(r.exitCode, 1);

    // A first line starting with "#" is skipped, its line break kept.
    QVERIFY(writeFile(dir + "/shebang.lua", "#!/usr/bin/env tarn\nerror('x')\n"));
    r = runTarn(dir, {"shebang.lua"});
    QVERIFY2(r.err.startsWith(TARN_EXECUTABLE ": shebang.lua:2: x\n"), r.err);
    QCOMPARE(r.exitCode, 1);
}

void tst_TarnCli::builtinsNotFromCurrentDir()
{
    const QString dir = m_tmp.path() + "/shadowed";
    // Lua's usual search path includes "./?.lua", so a plain require of this name would pick up
    // the file in the working directory. The printed marker reveals that it ran.
    QVERIFY(writeFile(dir + "/builtins.lua", "print('SHADOW RAN') return {}\n"));
    QVERIFY(writeFile(dir + "/proj/TARN", "var a = 1\n"));
    const Run r = runTarn(dir, {"-e", "TARN.compile('proj')"});
    QVERIFY2(!r.out.contains("SHADOW RAN"), r.out);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.exitCode, 0);
}

// An incomplete statement switches the prompt from "> " to ">> " until it can be compiled. "=1 +"
// waits for "2" and prints 3; the loop takes two further prompts before it prints 1 and 2. The
// last "> " meets the end of the input.
void tst_TarnCli::interactiveContinuation()
{
    const Run r = runTarn(m_tmp.path(), {"-i"}, "=1 +\n2\nfor i = 1, 2 do\nprint(i)\nend\n");
    QCOMPARE(r.out, QByteArray("> >> 3\n> >> >> 1\n2\n> \n"));
    QCOMPARE(r.exitCode, 0);
}

void tst_TarnCli::interrupt()
{
    QProcess p;
    p.setWorkingDirectory(m_tmp.path());
    // The flush is needed because output to a pipe is buffered, and the endless loop would never
    // let the text out.
    p.start(QStringLiteral(TARN_EXECUTABLE), {"-e", "print('spinning') io.stdout:flush() "
                                                    "while true do end"});
    QVERIFY(p.waitForStarted());
    // The signal may be sent only after this text arrives. It shows that the chunk is running; an
    // earlier SIGINT could hit the process during its start.
    QVERIFY(p.waitForReadyRead(10000));
    QCOMPARE(p.readAllStandardOutput(), QByteArray("spinning\n"));
    ::kill(pid_t(p.processId()), SIGINT);
    QVERIFY(p.waitForFinished(10000));
    // An unhandled SIGINT would end the process as a crash. A normal exit with code 1 shows that
    // the tool turned the signal into a Lua error.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    const QByteArray err = p.readAllStandardError();
    // The hook may fire inside the chunk (with its position) or on a call.
    const QByteArray first = err.left(err.indexOf('\n'));
    QVERIFY2(first == TARN_EXECUTABLE ": interrupted!"
                 || first == TARN_EXECUTABLE ": (command line):1: interrupted!",
             err);
}

// A pointer that Lua code finds on the stack and stores where the command
// hook once lived must not be called: the copy runs through the shell.
void tst_TarnCli::commandHookNotFromLua()
{
    const QString dir = m_tmp.path() + "/hook";
    // One copy rule, which turns a.txt into out/a.txt below the build folder.
    QVERIFY(writeFile(dir + "/proj/TARN", "let c! : Copy {\n .sources += ./a.txt\n"
                                          " .outputs += ./out/{{source_file_part}}\n}\n"));
    QVERIFY(writeFile(dir + "/proj/a.txt", "copied"));
    // Walks up to ten stack levels with up to ten locals each and puts any userdata without a
    // metatable into both globals. The assert makes the test fail if no such value was found,
    // since the rest would then prove nothing. Only afterwards is the project compiled and
    // executed.
    const Run r = runTarn(dir, {"-e", "for level = 1, 10 do\n"
                                      "  if not debug.getinfo(level) then break end\n"
                                      "  for i = 1, 10 do\n"
                                      "    local _, v = debug.getlocal(level, i)\n"
                                      "    if type(v) == 'userdata' and not getmetatable(v) then\n"
                                      "      _G['#runcmd'], _G['#runcmddata'] = v, v\n"
                                      "    end\n"
                                      "  end\n"
                                      "end\n"
                                      "assert(_G['#runcmd'], 'no pointer on the stack')\n"
                                      "TARN.execute(TARN.compile('proj', 'build'))\n"});
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.exitCode, 0);
    // The exit code alone would not show that the command ran, so the copied contents are checked
    // too.
    QFile copied(dir + "/build/out/a.txt");
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QCOMPARE(copied.readAll(), QByteArray("copied"));
}

// The defines and options are pasted between the brackets of a list in the project text, so they
// carry their own quotes and commas, and an empty value makes an empty list.
void tst_TarnCli::compileTest_data()
{
    QTest::addColumn<QByteArray>("defines");
    QTest::addColumn<QByteArray>("options");
    QTest::addColumn<QByteArray>("result");
    // The argument that the warning must name, or empty when no warning is expected.
    QTest::addColumn<QByteArray>("refused");

    QTest::newRow("allowed") << QByteArray("\"FOO\"") << QByteArray("\"-std=c11\", \"-Wall\"")
                             << QByteArray("yes") << QByteArray();
    // The value follows as a separate argument, so the warning names just "-wrapper". Where a
    // value is attached, as in "-I/bin/sh" below, the whole argument is named.
    QTest::newRow("wrapper") << QByteArray() << QByteArray("\"-wrapper\", \"/bin/sh,evil.sh\"")
                             << QByteArray("no") << QByteArray("-wrapper");
    // One argument to the compiler, which takes it as a define of X.
    QTest::newRow("define-shell") << QByteArray("\"X;echo PWNED >pwned.txt;true\"")
                                  << QByteArray() << QByteArray("yes") << QByteArray();
    QTest::newRow("save-temps") << QByteArray() << QByteArray("\"-save-temps\"")
                                << QByteArray("no") << QByteArray("-save-temps");
    // The compiler splits this value into options of a second compile.
    QTest::newRow("compare-debug-wrapper")
        << QByteArray() << QByteArray("\"-fcompare-debug=-wrapper /bin/sh,-c,id>pwned.txt\"")
        << QByteArray("no") << QByteArray("-fcompare-debug=-wrapper /bin/sh,-c,id>pwned.txt");
    // Values that name files: an endless one, one that waits, the wrong kind.
    QTest::newRow("include-dev-zero") << QByteArray() << QByteArray("\"-include\", \"/dev/zero\"")
                                      << QByteArray("no") << QByteArray("-include");
    QTest::newRow("include-dev-stdin") << QByteArray()
                                       << QByteArray("\"-include\", \"/dev/stdin\"")
                                       << QByteArray("no") << QByteArray("-include");
    QTest::newRow("include-folder") << QByteArray() << QByteArray("\"-include\", \"/\"")
                                    << QByteArray("no") << QByteArray("-include");
    QTest::newRow("dir-regular-file") << QByteArray() << QByteArray("\"-I/bin/sh\"")
                                      << QByteArray("no") << QByteArray("-I/bin/sh");
    QTest::newRow("dir-device") << QByteArray() << QByteArray("\"-isystem\", \"/dev/null\"")
                                << QByteArray("no") << QByteArray("-isystem");
}

// The runner starts the compiler itself, with one argument per option,
// include folder and define; no shell sees project text.
void tst_TarnCli::compileTest()
{
    QFETCH(QByteArray, defines);
    QFETCH(QByteArray, options);
    QFETCH(QByteArray, result);
    QFETCH(QByteArray, refused);
    // The rows that expect "yes" depend on a real compile, so a compiler has to be present.
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gcc").isEmpty(), "gcc");
    // Each row gets its own folder, as a pwned.txt left by one row would otherwise fail the next.
    const QString dir = m_tmp.path() + "/trycompile-" + QTest::currentDataTag();
    QVERIFY(writeFile(dir + "/evil.sh", "#!/bin/sh\ntouch pwned.txt\n"));
    // The script must be executable, or the wrapper row would find no pwned.txt even if the option
    // had been passed on.
    QVERIFY(QFile::setPermissions(dir + "/evil.sh", QFile::ReadOwner | QFile::ExeOwner));
    QVERIFY(writeFile(dir + "/proj/TARN",
                      "var defs : string[] = [" + defines + "]\nvar dirs : path[] = []\n"
                      "var opts : string[] = [" + options + "]\n"
                      "if trycompile(\"#ifndef FOO\n#define FOO 1\n#endif\n"
                      "int main(void) { return FOO - 1; }\", defs, dirs, opts) {\n"
                      "  message(\"yes\")\n} else {\n  message(\"no\")\n}\n"));
    const Run r = runTarn(dir, {"-e", "TARN.compile('proj', 'build')"});
    // A refused option is a warning and not an error: trycompile yields false, the else branch
    // prints "no" and the run still succeeds.
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.endsWith(": " + result + "\n"), r.out);
    QCOMPARE(r.err, refused.isEmpty() ? QByteArray()
                                      : QByteArray("proj:4:14:WRN: trycompile: compiler option "
                                                   "not allowed: " + refused + "\n"));
    // A started command could have run in the working directory or in the build folder, so both
    // are searched.
    QVERIFY(!QFileInfo::exists(dir + "/pwned.txt"));
    QVERIFY(!QFileInfo::exists(dir + "/build/pwned.txt"));
}

void tst_TarnCli::compileTestRefusesPlantedLink()
{
    const QString dir = m_tmp.path() + "/planted";
    QVERIFY(writeFile(dir + "/victim.txt", "mine"));
    QVERIFY(QDir().mkpath(dir + "/build"));
    // Occupies the name of the temporary source file before the run. Writing through the link
    // would overwrite victim.txt.
    QVERIFY(QFile::link(dir + "/victim.txt", dir + "/build/_trycompile_.c"));
    QVERIFY(writeFile(dir + "/proj/TARN", "var ok = trycompile(\"int main(void) { return 0; }\")\n"));
    const Run r = runTarn(dir, {"-e", "TARN.compile('proj', 'build')"});
    QCOMPARE(r.exitCode, 1);
    // The message holds the full path of the temporary file, so only its two ends are compared.
    QVERIFY2(r.err.startsWith("proj:1:19:ERR: cannot create temporary file ")
                 && r.err.contains("/build/_trycompile_.c\n"),
             r.err);
    // The error alone could come after a write, so the target of the link must still hold its old
    // text.
    QFile victim(dir + "/victim.txt");
    QVERIFY(victim.open(QIODevice::ReadOnly));
    QCOMPARE(victim.readAll(), QByteArray("mine"));
}

// The compiler reads "/dev/stdin" as an empty file instead of waiting on the
// runner's own input, which stays open here as a terminal's would.
void tst_TarnCli::compileTestReadsNoInput()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gcc").isEmpty(), "gcc");
    const QString dir = m_tmp.path() + "/stdin";
    QVERIFY(writeFile(dir + "/proj/TARN", "message(tostring(trycompile(\"#include </dev/stdin>\n"
                                          "int main(void) { return 0; }\")))\n"));
    // runTarn() does not fit here: it closes the input, and a compiler reading it would see the
    // end at once instead of waiting.
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral(TARN_EXECUTABLE), {"-e", "TARN.compile('proj', 'build')"});
    QVERIFY(p.waitForStarted());
    // Twice the limit of a compile test leaves time for the tool to start, to stop a stuck
    // compiler and to report.
    const bool finished = p.waitForFinished(2 * TN_COMPILE_TEST_TIME_LIMIT_MS);
    // QVERIFY leaves the function when it fails, so the child is ended before the result is
    // checked.
    if (!finished) {
        p.kill();
        p.waitForFinished();
    }
    QVERIFY(finished);
    QCOMPARE(p.readAllStandardError(), QByteArray());
    const QByteArray out = p.readAllStandardOutput();
    QVERIFY2(out.endsWith(": true\n"), out);
}

// The compiler that the compile test starts, here a stand-in found first on
// the PATH, runs with its address space limited and nothing on its input.
void tst_TarnCli::compileTestLimits()
{
    const QString dir = m_tmp.path() + "/limits";
    // The shell's "ulimit -v" counts in KiB, while the constant is in bytes: 1073741824 bytes, for
    // example, would read 1048576.
    const QByteArray kib = QByteArray::number(TN_COMPILE_TEST_ADDRESS_SPACE / 1024);
    // Exit code 1 stands for a wrong limit and 2 for a wrong input. Either one makes trycompile
    // report false. $$ is the script's own process, so the input examined is the one that the tool
    // gave it.
    QVERIFY(writeFile(dir + "/bin/gcc", "#!/bin/sh\ntest \"$(ulimit -v)\" = " + kib + " || exit 1\n"
                                        "test \"$(readlink /proc/$$/fd/0)\" = /dev/null || exit 2\n"));
    QVERIFY(QFile::setPermissions(dir + "/bin/gcc", QFile::ReadOwner | QFile::ExeOwner));
    QVERIFY(writeFile(dir + "/proj/TARN",
                      "message(tostring(trycompile(\"int main(void) { return 0; }\")))\n"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The old PATH stays behind the new folder because the script itself needs readlink.
    env.insert("PATH", dir + "/bin:" + env.value("PATH"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral(TARN_EXECUTABLE), {"-e", "TARN.compile('proj', 'build')"});
    // The input of the tool is left open as a pipe here, so the script would see that pipe if it
    // were simply inherited.
    QVERIFY(p.waitForFinished(2 * TN_COMPILE_TEST_TIME_LIMIT_MS));
    QCOMPARE(p.readAllStandardError(), QByteArray());
    const QByteArray out = p.readAllStandardOutput();
    QVERIFY2(out.endsWith(": true\n"), out);
}

// Each line doubles a string: past the state's cap the parse ends with its
// own error instead of taking the machine's memory.
void tst_TarnCli::memoryCap()
{
    const QString dir = m_tmp.path() + "/doubling";
    // s0 has 16 characters and each of the 34 following lines doubles it, which would make the
    // last string 16 * 2^34 bytes, or 256 GiB.
    QByteArray text = "let s0 = \"0123456789abcdef\"\n";
    for (int i = 1; i <= 34; ++i)
        text += "let s" + QByteArray::number(i) + " = s" + QByteArray::number(i - 1) + " + s"
                + QByteArray::number(i - 1) + "\n";
    QVERIFY(writeFile(dir + "/proj/TARN", text));
    const Run r = runTarn(dir, {"-e", "TARN.compile('proj')"});
    // The whole error output is this one line, with neither a position nor a traceback.
    QCOMPARE(r.err, QByteArray("ERR: out of memory\n"));
    QCOMPARE(r.exitCode, 1);
}

void tst_TarnCli::hostileReads_data()
{
    using TestLib::HostileFile;
    QTest::addColumn<QString>("reader");
    QTest::addColumn<HostileFile>("kind");
    // hostileReads() picks its setup by these names and treats a name it does not know as "copy",
    // so a new reader needs a branch there.
    const QStringList readers{"readstring", "root-module", "submodule", "alternative-module",
                              "script", "copy"};
    const QList<QPair<const char *, HostileFile>> kinds{{"fifo", HostileFile::Fifo},
                                                        {"link-to-dev-zero", HostileFile::ZeroLink},
                                                        {"sparse-past-limit", HostileFile::Sparse},
                                                        {"grows-while-read", HostileFile::Growing}};
    // Pairs six readers with four kinds, 24 rows with names such as "script-fifo". The name also
    // becomes part of the folder name.
    for (const QString &reader : readers) {
        for (const auto &kind : kinds)
            QTest::newRow(qPrintable(reader + '-' + kind.first)) << reader << kind.second;
    }
}

// Every file the runner reads for a project: none is waited on or read past
// its limit, and each ends the run with an error that names it.
void tst_TarnCli::hostileReads()
{
    using TestLib::HostileFile;
    QFETCH(QString, reader);
    QFETCH(HostileFile, kind);
    const QString dir = m_tmp.path() + "/hostile-" + QTest::currentDataTag();
    QVERIFY(QDir().mkpath(dir + "/proj"));
    // Readers that can be pointed at any file use this path; the two that insist on a file called
    // TARN replace it below.
    QString hostile = dir + "/proj/hostile";
    qint64 limit = TN_MAX_SOURCE_SIZE;
    QStringList args{"-e", "TARN.compile('proj', 'build')"};
    if (reader == "readstring") {
        limit = TN_MAX_READSTRING_SIZE;
        QVERIFY(writeFile(dir + "/proj/TARN", "message(readstring('./hostile'))\n"));
    } else if (reader == "root-module") {
        hostile = dir + "/proj/TARN";
    } else if (reader == "submodule") {
        QVERIFY(writeFile(dir + "/proj/TARN", "submod sub\n"));
        // The folder has to be there before the file is made in it; for the same reason proj was
        // created above.
        QVERIFY(QDir().mkpath(dir + "/proj/sub"));
        hostile = dir + "/proj/sub/TARN";
    } else if (reader == "alternative-module") {
        // There is no folder alt, so the parser has to turn to the file after else.
        QVERIFY(writeFile(dir + "/proj/TARN", "submod alt else './hostile'\n"));
    } else if (reader == "script") {
        args = QStringList{"proj/hostile"};
    } else {
        limit = TN_MAX_COPY_SIZE;
        args = QStringList{"-e", "TARN.copy('proj/hostile', 'copied')"};
    }
    // A file that grows is caught by what it gains, not by its size.
    const qint64 size = kind == HostileFile::Growing ? qMin<qint64>(limit, 8 << 20) + (4 << 20)
                                                     : limit + (4 << 20);
    // For a growing file the size is at most 12 MiB, 8 plus 4, however large the limit is; the
    // other kinds lie 4 MiB past the limit. The maker stays in scope until the end of the test, so
    // it outlives the run.
    TestLib::HostileFileMaker maker(kind, hostile, size, 100);
    QVERIFY(maker.ok());
    const Run r = runTarn(dir, args);
    const QByteArray err = r.err;
    if (kind == HostileFile::Growing) {
        // past the limit or changed while read; or read whole near its
        // start, within the limit
        if (r.exitCode == 0 && reader == "copy")
            QVERIFY(QFileInfo(dir + "/copied").size() <= limit);
        // Timing decides between the two codes. What must not happen is -1, which means that the
        // tool hung or crashed.
        QVERIFY2(r.exitCode == 0 || r.exitCode == 1, err);
        return;
    }
    QCOMPARE(r.exitCode, 1);
    // The sparse file is a regular one and fails by its size. The fifo and the link to a device
    // are refused for their type, whatever size they report.
    const QByteArray why = kind == HostileFile::Sparse ? "file is too big to be read"
                                                       : "cannot read what is not a regular file";
    // the script and the copy name it as given, relative
    const QString named = args.first() == "-e" && reader != "copy" ? hostile : "proj/hostile";
    QVERIFY2(err.contains(why) && err.contains(QFile::encodeName(named)), err);
}

// Needs no display, as it sets up a QCoreApplication. The moc file is included below because the
// test class is defined in this source file.
QTEST_GUILESS_MAIN(tst_TarnCli)

#include "tst_tarncli.moc"

// The LLDB engine choice, the folder of LLDB's Python module, and the
// command-line engine without LLDB: the command texts it builds, what it
// refuses to send, the operations it leaves out, and its reading of LLDB's
// answers fed to it in reads.

#include "recordinglldbengine2.h"
#include "runenvironment.h"

#include <debugger/breakhandler.h>
#include <debugger/contextdata.h>
#include <debugger/debuggeritem.h>
#include <debugger/debuggerprotocol.h>
#include <debugger/debuggerservices.h>
#include <debugger/debuggertooltipcontext.h>
#include <debugger/lldb/lldbengineselection.h>
#include <debugger/stackhandler.h>
#include <debugger/watchhandler.h>
#include <debugger/watchitem.h>

#include <core/editormanager/editormanager.h>

#include <testlib/enginesession.h>
#include <testlib/insidevortane.h>
#include <testlib/messageboxes.h>
#include <testlib/messagelog.h>
#include <testlib/requiretool.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

#include <signal.h>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

// An engine that writes nowhere, in the state a test puts it.
std::unique_ptr<RecordingLldbEngine2> engineIn(DebuggerState state,
                                               const DebuggerRunParameters &rp = {})
{
    // A test starts in the middle of a session without its earlier steps, hence the forced state.
    // Clearing states afterwards removes that change from the record, so the list holds just what
    // the test itself causes.
    std::unique_ptr<RecordingLldbEngine2> engine(new RecordingLldbEngine2(rp));
    engine->forward = false;
    engine->setState(state, true);
    engine->states.clear();
    return engine;
}

// Creates the folders above path, writes the body after a "#!/bin/sh" line and adds the owner's
// execute bit to the permissions the file already has. The result is false when the file cannot be
// opened or its permissions cannot be set.
bool writeScript(const QString &path, const QByteArray &body)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("#!/bin/sh\n" + body);
    // Closing flushes the text and gives up the write handle before the script is started; Linux
    // refuses to execute a file that is still open for writing.
    file.close();
    return file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

// An LLDB that does not stop its program on SIGINT, with a program that a
// SIGINT ends; it reports the end as a stop. reportedPid is the shell text
// of the pid in "Process N launched", over the program's $pid.
bool writeDeafLldb(const QString &path, const QString &python, const QByteArray &reportedPid)
{
    // The trap makes the shell ignore SIGINT, and an ignored signal stays ignored in child
    // processes, so the Python program sets SIGINT back to its default or it would survive the
    // signal as well. The launch runs in a background subshell: the loop goes on reading commands
    // while "wait" holds back the "stopped" line until the program has ended. Called with -P, the
    // script prints no Python folder.
    return writeScript(path,
        "[ \"$1\" = -P ] && exit 0\n"
        "trap '' INT\n"
        "while read -r line; do\n"
        "  case \"$line\" in\n"
        "    file*) echo \"Current executable set to '/x' (x86_64).\" ;;\n"
        "    'process launch'*) (" + python.toUtf8() + " -c 'import signal, time; "
        "signal.signal(signal.SIGINT, signal.SIG_DFL); time.sleep(60)' &\n"
        "      pid=$!; echo \"Process " + reportedPid + " launched: '/x' (x86_64)\"\n"
        "      wait $pid; echo \"Process $pid stopped\") & ;;\n"
        "    'process kill') echo 'Process 1 exited with status = 9' ;;\n"
        "    quit) exit 0 ;;\n"
        "  esac\n"
        "done\n");
}

// Run parameters for a whole session under the given script. The executable "/x" is just a name,
// since the scripts answer "file" and "process launch" with fixed text and do not open it.
DebuggerRunParameters externalProgramUnder(const QString &lldb)
{
    DebuggerRunParameters rp;
    rp.startMode = StartExternalProgram;
    rp.masterEngineType = LldbEngineType;
    rp.executable = QLatin1String("/x");
    rp.environment = Utils::Environment::systemEnvironment();
    rp.debuggerCommand = lldb;
    return rp;
}

// Opening for writing is enough to create an empty file, and it would empty an existing one. The
// folders above it are created first, because QFile does not make them.
bool touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

QString itemText(const WatchItem *item)
{
    return item ? QString::fromLatin1(item->type) + QLatin1Char('|') + item->value
                : QLatin1String("<none>");
}

} // namespace

// Qt Test calls the private slots in the order of their declaration. A slot with a "_data" partner
// runs once for each row the partner adds, and cleanup() follows each of these runs, so a row must
// not count on what the row before it left behind.
class tst_LldbEngine2 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void choice_data();
    void choice();
    void realLldbGetsTheCommandLineEngine();
    void pythonPath_data();
    void pythonPath();

    void quoting_data();
    void quoting();
    void variablePaths_data();
    void variablePaths();
    void environmentCommands_data();
    void environmentCommands();
    void lineBreaksAreRefused();
    void breakpointCommands();
    void unsupported_data();
    void unsupported();

    void processLines_data();
    void processLines();
    void programEnd_data();
    void programEnd();
    void detach();
    void stackLines_data();
    void stackLines();
    void variableLines_data();
    void variableLines();
    void childrenOneLevel();
    void lineAcrossReads();
    void programOutputCutInsideACharacter();
    void interruptFallsBackToTheProgram_data();
    void interruptFallsBackToTheProgram();
    // Whole sessions leave the debugger's views set up: after the rest.
    void runEnvironmentReachesOnlyTheProgram_data();
    void runEnvironmentReachesOnlyTheProgram();
    void secondAbortEndsAnUnansweringLldb();
};

// Runs once before the first test. With an inherited PYTHONPATH, ownPythonPath in
// environmentCommands() would be true in rows that change something else, and the command that
// unsets the name would no longer be expected there.
void tst_LldbEngine2::initTestCase()
{
    // The environment tables count on a caller without one.
    qunsetenv("PYTHONPATH");
}

// Runs after each row, also after a failed one. Breakpoints, message boxes and editors are reached
// here without an engine, so deleting a test's engine is not what clears them, and a leftover
// breakpoint would upset the count in breakpointCommands().
void tst_LldbEngine2::cleanup()
{
    for (const Breakpoint &bp : breakHandler()->allBreakpoints())
        bp.removeBreakpoint();
    TestLib::closeBoxes();
    Core::EditorManager::closeAllEditors(false);
}

// The choice is no plain comparison of major numbers: 3.8.0, 360.1.70 and 399 get the bridge,
// while 4, 10.0.0 and 1100.0.28 get the command line. The forced value overrides the version only
// as exactly "1" or "2"; "3" and "1 " leave the decision to the version.
void tst_LldbEngine2::choice_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QByteArray>("forced");
    QTest::addColumn<bool>("bridge");

    QTest::newRow("old numbering") << "3.8.0" << QByteArray() << true;
    QTest::newRow("vendor build") << "360.1.70" << QByteArray() << true;
    QTest::newRow("vendor upper end") << "399" << QByteArray() << true;
    QTest::newRow("first new") << "4" << QByteArray() << false;
    QTest::newRow("ten") << "10.0.0" << QByteArray() << false;
    QTest::newRow("vendor 1100") << "1100.0.28" << QByteArray() << false;
    QTest::newRow("empty") << "" << QByteArray() << false;
    QTest::newRow("unreadable") << "x.1" << QByteArray() << false;
    // The first line decides. Read from the second line, 3.8.0 would ask for the bridge and the
    // row would fail.
    QTest::newRow("more lines") << "12.0.1\n3.8.0 apple" << QByteArray() << false;
    QTest::newRow("1 forces the bridge") << "14.0.6" << QByteArray("1") << true;
    QTest::newRow("1 on empty") << "" << QByteArray("1") << true;
    QTest::newRow("2 forces the command line") << "3.8.0" << QByteArray("2") << false;
    QTest::newRow("other value as unset") << "3.8.0" << QByteArray("3") << true;
    QTest::newRow("1 with a blank") << "14.0.6" << QByteArray("1 ") << false;
}

void tst_LldbEngine2::choice()
{
    QFETCH(QString, version);
    QFETCH(QByteArray, forced);
    QFETCH(bool, bridge);

    // The rule is checked twice: here as a plain function of its two arguments, and below through
    // createLldbEngine(), which has to take the same values from the run parameters and the
    // environment.
    QCOMPARE(useLldbBridgeEngine(version, forced), bridge);

    DebuggerRunParameters rp;
    rp.startMode = StartExternalProgram;
    rp.debuggerVersion = version;
    const QByteArray old = qgetenv("FORCE_LLDBENGINE");
    qputenv("FORCE_LLDBENGINE", forced);
    std::unique_ptr<DebuggerEngine> engine(createLldbEngine(rp));
    // Restored before the checks, because a failing QVERIFY or QCOMPARE returns at once and would
    // leave the forced value to later tests. A variable that was unset may come back as set but
    // empty; qgetenv() gives an empty array for both.
    qputenv("FORCE_LLDBENGINE", old);
    QVERIFY(engine);
    QCOMPARE(engine->objectName(), bridge ? QLatin1String("LldbEngine")
                                          : QLatin1String("LldbEngine2"));
}

void tst_LldbEngine2::realLldbGetsTheCommandLineEngine()
{
    const QString lldb = QStandardPaths::findExecutable(QLatin1String("lldb"));
    VORTANE_REQUIRE_TOOL(!lldb.isEmpty(), "lldb");
    DebuggerItem item;
    item.setCommand(Utils::FileName::fromString(lldb));
    item.detectFromCommand();
    // The "empty" and "unreadable" rows of choice_data() show that the command-line engine is also
    // chosen when no version was found. This check makes sure that a version was really read from
    // the installed LLDB before the next one counts.
    QVERIFY2(lldbMajorVersion(item.version()) >= 4, qPrintable(item.version()));
    QVERIFY(!useLldbBridgeEngine(item.version(), QByteArray()));
}

// The three columns are relative to one temporary folder, since its name is not known until the
// test runs. pythonPath() turns them into full paths.
void tst_LldbEngine2::pythonPath_data()
{
    QTest::addColumn<QString>("printed");  // what "lldb -P" prints, below the folder
    QTest::addColumn<QString>("module");   // where lldb/__init__.py is, below the folder
    QTest::addColumn<QString>("expected"); // below the folder; "" for none

    QTest::newRow("printed folder holds it")
        << "printed" << "printed/lldb/__init__.py" << "printed";
    // The printed folder does not exist here. The module is found from the place of the executable
    // instead: prefix/bin/lldb leads to prefix/lib/python3.11/dist-packages.
    QTest::newRow("wrong folder, installation has it")
        << "nowhere" << "prefix/lib/python3.11/dist-packages/lldb/__init__.py"
        << "prefix/lib/python3.11/dist-packages";
    QTest::newRow("none") << "nowhere" << "" << "";
}

void tst_LldbEngine2::pythonPath()
{
    QFETCH(QString, printed);
    QFETCH(QString, module);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The script lies in prefix/bin so that the row with the wrong folder has an installation to
    // search, with "lib" beside "bin".
    const QString lldb = dir.filePath(QLatin1String("prefix/bin/lldb"));
    // The script prints the folder whatever its arguments are, so it answers "lldb -P" without
    // looking at the option.
    QVERIFY(writeScript(lldb, "echo '" + dir.filePath(printed).toUtf8() + "'\n"));
    if (!module.isEmpty())
        QVERIFY(touch(dir.filePath(module)));
    // An empty expectation is compared with an empty string and not passed to filePath(), which
    // would give the temporary folder itself.
    QCOMPARE(lldbPythonPath(lldb), expected.isEmpty() ? QString() : dir.filePath(expected));
}

// Text is put in double quotes only when it needs them: the plain path, the pair and the UTF-8
// word stay bare. Inside the quotes a double quote, a backslash and a backtick get a backslash, so
// a`1` becomes "a\`1\`"; LLDB would otherwise evaluate what stands between backticks. A tab and a
// single quote need the quotes but no backslash.
void tst_LldbEngine2::quoting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("quoted");

    QTest::newRow("plain path") << "/a/main.cpp" << QByteArray("/a/main.cpp");
    QTest::newRow("pair") << "FOO=bar" << QByteArray("FOO=bar");
    QTest::newRow("blank") << "/a b/main.cpp" << QByteArray("\"/a b/main.cpp\"");
    QTest::newRow("tab") << "a\tb" << QByteArray("\"a\tb\"");
    QTest::newRow("double quote") << "q\"z" << QByteArray("\"q\\\"z\"");
    QTest::newRow("backslash") << "C:\\x" << QByteArray("\"C:\\\\x\"");
    QTest::newRow("single quote") << "it's" << QByteArray("\"it's\"");
    QTest::newRow("backtick") << "a`1`" << QByteArray("\"a\\`1\\`\"");
    // Empty text still has to count as one argument. Written bare it would vanish from the
    // command, and the next word would take its place.
    QTest::newRow("empty") << "" << QByteArray("\"\"");
    // The expected literal is split before the last letter because "e" is a hex digit, which the
    // compiler would otherwise take as part of the escape before it.
    QTest::newRow("utf-8") << QString::fromUtf8("Grüße") << QByteArray("Gr\xc3\xbc\xc3\x9f" "e");
}

void tst_LldbEngine2::quoting()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, quoted);
    QCOMPARE(LldbEngine2::quoteArgument(text), quoted);
}

// An iname is the watch model's name for an item, with a dot between levels. For LLDB the leading
// "local." goes, ".[" becomes "[" and ".>" becomes "->": "local.p.>x" is asked for as "p->x". A
// first part other than "local" stays, as "w" does in the last row.
void tst_LldbEngine2::variablePaths_data()
{
    QTest::addColumn<QByteArray>("iname");
    QTest::addColumn<QByteArray>("path");

    QTest::newRow("element") << QByteArray("local.a.[2]") << QByteArray("a[2]");
    QTest::newRow("member") << QByteArray("local.s.x") << QByteArray("s.x");
    QTest::newRow("arrow") << QByteArray("local.p.>x") << QByteArray("p->x");
    QTest::newRow("no root") << QByteArray("w.[0]") << QByteArray("w[0]");
}

void tst_LldbEngine2::variablePaths()
{
    QFETCH(QByteArray, iname);
    QFETCH(QByteArray, path);
    QCOMPARE(LldbEngine2::variablePath(iname), path);

    auto engine = engineIn(InferiorStopOk);
    FetchParameters parameters;
    parameters.partialVariable = iname;
    // Asking for one variable must send that one command and no refresh of the whole list. For
    // "local.a.[2]" it is "frame variable a[2] -T -D1 -P1", the form whose nested answer
    // childrenOneLevel() feeds back.
    engine->fetchVariables(parameters);
    QCOMPARE(engine->written, QByteArrayList{"frame variable " + path + " -T -D1 -P1"});
}

// Each row holds the commands for its own change. The command that takes PYTHONPATH from the
// program is not listed, because environmentCommands() adds it to the expectation where it
// applies.
void tst_LldbEngine2::environmentCommands_data()
{
    QTest::addColumn<QString>("change"); // "-NAME" removes, "NAME=VALUE" sets
    QTest::addColumn<QByteArrayList>("commands");

    QTest::newRow("same") << QString() << QByteArrayList();
    // LLDB has it, and the program would inherit it.
    QTest::newRow("one removed") << "-HOME"
                                 << QByteArrayList{"settings append target.unset-env-vars HOME"};
    QTest::newRow("new") << "LLDBTEST_X=1"
                         << QByteArrayList{"settings set target.env-vars LLDBTEST_X=1"};
    // Name and value are quoted together as one argument. Quotes around the value alone would not
    // match the expected text, and without quotes LLDB would split the pair at its blanks.
    QTest::newRow("new with blanks")
        << "LLDBTEST_X=a \"b\""
        << QByteArrayList{"settings set target.env-vars \"LLDBTEST_X=a \\\"b\\\"\""};
    // LLDB's own Python folder must not reach the program in its stead.
    QTest::newRow("program's PYTHONPATH")
        << "PYTHONPATH=/p"
        << QByteArrayList{"settings set target.env-vars PYTHONPATH=/p"};
}

void tst_LldbEngine2::environmentCommands()
{
    QFETCH(QString, change);
    QFETCH(QByteArrayList, commands);

    DebuggerRunParameters rp;
    rp.executable = QLatin1String("/bin/true");
    // The change is applied to a copy of the system environment, so the engine has to find the
    // difference by itself. An empty change leaves both equal, and no command is expected for it.
    rp.environment = LldbTest::runEnvironment({change});
    auto engine = engineIn(InferiorSetupRequested, rp);
    engine->setupInferior();
    // LLDB runs with its own Python folder on PYTHONPATH, and the program would inherit that. If
    // the run environment has no such name, one more command must unset it. For "-HOME" this makes
    // two "append" commands, first HOME and then PYTHONPATH; for "PYTHONPATH=/p" the "set" command
    // is enough.
    const bool ownPythonPath = rp.environment.hasKey(QLatin1String("PYTHONPATH"));
    // Appended, so that one name does not replace the other.
    QCOMPARE(engine->writtenStarting("settings set target.env-vars")
                 + engine->writtenStarting("settings append target.unset-env-vars"),
             commands + (ownPythonPath ? QByteArrayList()
                                       : QByteArrayList{"settings append target.unset-env-vars "
                                                        "PYTHONPATH"}));
    QVERIFY(engine->writtenStarting("settings set target.unset-env-vars").isEmpty());
    QVERIFY(engine->writtenStarting("settings remove").isEmpty());
    // The rest of the set-up, in its order.
    const QByteArrayList rest = engine->written.mid(ownPythonPath ? commands.size()
                                                                  : commands.size() + 1);
    // The environment commands come first in written, and mid() has skipped them: the row's own
    // commands, plus one if PYTHONPATH had to be unset. Frame format, formatter script and program
    // file must follow in this order with nothing between them.
    QCOMPARE(rest.size(), 3);
    // This format produces the frame lines that stackLines_data() feeds back, with "#mod", "#src"
    // and "##" as marks to split at. LLDB leaves out a part in braces when a variable in it has no
    // value, so a frame without source ends in "####": the "##" after the module part directly
    // followed by the closing one.
    QCOMPARE(rest.at(0), QByteArray("settings set frame-format \"frame ${frame.index}{ #mod "
                                    "${module.file.fullpath}{:${function.name}}}##{ #src "
                                    "${line.file.fullpath}:${line.number}}##\\n\""));
    // The folder of the script depends on the installation, so just the start of an absolute path
    // and the file name are compared.
    QVERIFY(rest.at(1).startsWith("command script import /"));
    QVERIFY(rest.at(1).endsWith("/lldbformatter.py"));
    QCOMPARE(rest.at(2), QByteArray("file /bin/true"));
}

void tst_LldbEngine2::runEnvironmentReachesOnlyTheProgram_data()
{
    LldbTest::addRunEnvironmentRows();
}

// The run environment comes with the project: a stand-in LLDB records the
// environment it was started with, and the program gets the change through
// the settings.
void tst_LldbEngine2::runEnvironmentReachesOnlyTheProgram()
{
    QFETCH(QString, change);
    QFETCH(QByteArray, command);
    // The "removed" row takes HOME away. If the caller had no HOME, there would be nothing to
    // remove and the expected command would not be sent.
    QVERIFY(Utils::Environment::systemEnvironment().hasKey(QLatin1String("HOME")));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString modules = dir.filePath(QLatin1String("python"));
    // The script prints this folder for "-P". It needs lldb/__init__.py inside to be accepted as
    // the Python folder, which lldbEnvironment() then expects at the front of PYTHONPATH.
    QVERIFY(touch(modules + QLatin1String("/lldb/__init__.py")));
    const QByteArray recorded = dir.filePath(QLatin1String("environ")).toUtf8();
    const QString lldb = dir.filePath(QLatin1String("lldb"));
    // Called with -P, the script prints the Python folder and leaves. Otherwise it first copies
    // its own environment from /proc/$$/environ, where $$ is the shell's process id. The copy is
    // renamed when complete, so the final name does not stand for a half-written file. The launch
    // is answered with a start and an end at once, which lets the session finish by itself.
    QVERIFY(writeScript(lldb,
        "[ \"$1\" = -P ] && echo '" + modules.toUtf8() + "' && exit 0\n"
        "cat /proc/$$/environ >'" + recorded + ".part' && mv '" + recorded + ".part' '"
        + recorded + "'\n"
        "while read -r line; do\n"
        "  case \"$line\" in\n"
        "    file*) echo \"Current executable set to '/bin/true' (x86_64).\" ;;\n"
        "    'process launch'*) echo \"Process 4242 launched: '/bin/true' (x86_64)\"\n"
        "      echo 'Process 4242 exited with status = 0' ;;\n"
        "    quit) exit 0 ;;\n"
        "  esac\n"
        "done\n"));

    DebuggerRunParameters rp;
    rp.startMode = StartExternalProgram;
    rp.masterEngineType = LldbEngineType;
    rp.executable = QLatin1String("/bin/true");
    rp.environment = LldbTest::runEnvironment({change});
    rp.debuggerCommand = lldb;
    TestLib::EngineSession<RecordingLldbEngine2> s;
    s.start(rp);
    QVERIFY2(QTest::qWaitFor([&] { return s.finished(); }, 15000), qPrintable(s.engine->log()));
    // The change has to be sent exactly once. A second copy would not alter the program's
    // environment but would show that the set-up ran twice.
    QCOMPARE(s.engine->written.count(command), 1);
    const QByteArray launch = s.engine->writtenStarting("process launch ").value(0);
    // LLDB applies these settings when it launches the program, so the command must stand before
    // the launch in written. value(0) gives an empty array when there was no launch, which the
    // first half of the condition catches.
    QVERIFY2(!launch.isEmpty()
                 && s.engine->written.indexOf(command) < s.engine->written.indexOf(launch),
             qPrintable(s.engine->log()));
    // Both sides are sorted lists, so a single entry too many or too few fails. This shows that
    // the marker, the preload and the program's PYTHONPATH did not reach LLDB and that a removed
    // HOME is still there.
    QCOMPARE(LldbTest::environmentFile(QString::fromUtf8(recorded)),
             LldbTest::lldbEnvironment(modules));
}

// Interpolated text with a line break would run as a command of its own.
void tst_LldbEngine2::lineBreaksAreRefused()
{
    DebuggerRunParameters rp;
    rp.executable = QLatin1String("/tmp/a\nprocess kill");
    rp.environment = Utils::Environment::systemEnvironment();
    // A carriage return counts as a line break too. This one sits in an environment value and the
    // line feed in the executable's name, so two different commands have to be refused.
    rp.environment.set(QLatin1String("LLDBTEST_CR"), QLatin1String("x\rquit"));
    auto engine = engineIn(InferiorSetupRequested, rp);
    QStringList states;
    engine->setupInferior();
    QVERIFY(engine->writtenStarting("settings set target.env-vars").isEmpty());
    QVERIFY(engine->writtenStarting("file").isEmpty());
    // One refusal each for the environment command and the "file" command, both reported on
    // channel 4. The set-up must then end as failed and not go on without the program.
    QCOMPARE(engine->messages.filter(QLatin1String("4:Command refused")).size(), 2);
    QVERIFY(engine->states.contains(QLatin1String("InferiorSetupFailed")));

    auto stopped = engineIn(InferiorStopOk);
    FetchParameters parameters;
    // The length is given because a constructor from a plain char pointer would stop at the NUL.
    // The 9 bytes are "local.a", the NUL and "b". A NUL is refused like a line break, so
    // fetchVariables() writes nothing.
    parameters.partialVariable = QByteArray("local.a\0b", 9);
    stopped->fetchVariables(parameters);
    QVERIFY(stopped->written.isEmpty());

    // Typed commands are the user's own: they go as typed.
    stopped->executeDebuggerCommand(QLatin1String("p 1"), CppLanguage);
    QVERIFY(stopped->written.isEmpty()); // LLDB is not running
}

// Three breakpoints go through one synchronization: one that can be set, one whose file name holds
// a line feed, and one of a type the engine does not take. The last two must end without a command
// and must not keep the first from being set.
void tst_LldbEngine2::breakpointCommands()
{
    auto engine = engineIn(InferiorStopOk);
    BreakpointParameters line(BreakpointByFileAndLine);
    line.fileName = QLatin1String("/work/my app/main.cpp");
    line.lineNumber = 12;
    BreakpointParameters broken = line;
    broken.fileName = QLatin1String("/work/x.cpp\nprocess kill");
    BreakpointParameters function(BreakpointByFunction);
    function.functionName = QLatin1String("main");

    BreakHandler *handler = engine->breakHandler();
    handler->appendBreakpoint(line);
    handler->appendBreakpoint(broken);
    handler->appendBreakpoint(function);
    engine->attemptBreakpointSynchronization();
    const Breakpoints all = handler->allBreakpoints();
    QCOMPARE(all.size(), 3);
    // The breakpoint is given a name made from the handler's id, such as BP1 for id 1. The delete
    // command further down uses that name, so the engine needs no number from LLDB's answer.
    const QByteArray id = all.at(0).id().toByteArray();
    QCOMPARE(engine->writtenStarting("breakpoint set"),
             QByteArrayList{"breakpoint set --file \"/work/my app/main.cpp\" --line 12 "
                            "--breakpoint-name BP" + id});
    // No answer was fed to the engine, so sending the command is what makes the breakpoint count
    // as inserted.
    QCOMPARE(int(all.at(0).state()), int(BreakpointInserted));
    // The list holds handles, and a handle can become invalid when its breakpoint is gone. Asking
    // for the state comes second for that reason; either outcome means that the breakpoint is out
    // of use.
    QVERIFY(!all.at(1).isValid() || all.at(1).state() == BreakpointDead);
    QVERIFY(!all.at(2).isValid() || all.at(2).state() == BreakpointDead);
    QVERIFY(engine->messages.contains(QLatin1String("7:breakpoint type not yet supported")));

    // Removing is a request at first. The next synchronization finds it and sends the delete
    // command.
    all.at(0).removeBreakpoint();
    engine->attemptBreakpointSynchronization();
    QVERIFY(engine->wrote("breakpoint delete BP" + id));
    QVERIFY(!all.at(0).isValid() || all.at(0).state() == BreakpointDead);
}

// Each name serves three times: as the row's name, as the key of the calls table in unsupported(),
// and as part of the expected warning. An operation added here needs an entry in that table too,
// or the check for the key fails.
void tst_LldbEngine2::unsupported_data()
{
    QTest::addColumn<QString>("operation");
    for (const char *name :
         {"assignValueInDebugger", "canHandleToolTip", "changeMemory",
          "debugLastCommand", "executeJumpToLine", "executeNextI", "executeRunToFunction",
          "executeRunToLine", "executeStepI", "fetchDisassembler", "fetchMemory",
          "loadAllSymbols", "loadSymbols", "reloadDebuggingHelpers", "reloadFullStack",
          "reloadModules", "reloadRegisters", "requestModuleSymbols", "runCommand",
          "selectThread", "setRegisterValue"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Each only warns; nothing reaches LLDB and the state stays.
void tst_LldbEngine2::unsupported()
{
    QFETCH(QString, operation);
    auto engine = engineIn(InferiorStopOk);
    LldbEngine2 *e = engine.get();
    // The arguments are fillers, several of them null pointers. That works for operations that
    // only warn; one that comes to be implemented should leave both this table and the list of
    // names and get a test of its own.
    const QHash<QString, std::function<void()>> calls{
        {"assignValueInDebugger", [e] { e->assignValueInDebugger(nullptr, "i", 1); }},
        {"canHandleToolTip", [e] { QVERIFY(!e->canHandleToolTip({})); }},
        {"changeMemory", [e] { e->changeMemory(nullptr, nullptr, 0, "x"); }},
        {"debugLastCommand", [e] { e->debugLastCommand(); }},
        {"executeJumpToLine", [e] { e->executeJumpToLine({}); }},
        {"executeNextI", [e] { e->executeNextI(); }},
        {"executeRunToFunction", [e] { e->executeRunToFunction("main"); }},
        {"executeRunToLine", [e] { e->executeRunToLine({}); }},
        {"executeStepI", [e] { e->executeStepI(); }},
        {"fetchDisassembler", [e] { e->fetchDisassembler(nullptr); }},
        {"fetchMemory", [e] { e->fetchMemory(nullptr, nullptr, 0, 4); }},
        {"loadAllSymbols", [e] { e->loadAllSymbols(); }},
        {"loadSymbols", [e] { e->loadSymbols("m"); }},
        {"reloadDebuggingHelpers", [e] { e->reloadDebuggingHelpers(); }},
        {"reloadFullStack", [e] { e->reloadFullStack(); }},
        {"reloadModules", [e] { e->reloadModules(); }},
        {"reloadRegisters", [e] { e->reloadRegisters(); }},
        {"requestModuleSymbols", [e] { e->requestModuleSymbols("m"); }},
        {"runCommand", [e] { e->runCommand(DebuggerCommand("x")); }},
        {"selectThread", [e] { e->selectThread(ThreadId(1)); }},
        {"setRegisterValue", [e] { e->setRegisterValue("rax", "1"); }},
    };
    QVERIFY(calls.contains(operation));
    // The log is set up before the call so that it catches the warning the call prints.
    TestLib::MessageLog log;
    calls.value(operation)();
    QVERIFY2(log.warnings().contains(QLatin1String("LldbEngine2::") + operation
                                     + QLatin1String(" not yet implemented")),
             qPrintable(log.warnings().join(QLatin1Char('\n'))));
    QVERIFY(engine->written.isEmpty());
    // Besides its warning, runCommand() runs into the engine's check that LLDB is running, which
    // is not so here. Exactly that one soft assertion is expected, and the checks for an unchanged
    // state are left out.
    if (operation == QLatin1String("runCommand")) {
        QCOMPARE(log.softAssertions(), QStringList{"m_lldb.state() == QProcess::Running"});
        return; // LLDB is not running: the engine is ill
    }
    QCOMPARE(engine->state(), InferiorStopOk);
    QVERIFY(engine->states.isEmpty());
    // With all bits set, an engine that tests the argument against a mask of its abilities would
    // answer yes for a single one of them.
    QVERIFY(!engine->hasCapability(~0u));
}

// Each row starts in one state, feeds one read and lists the state changes it causes. An exit
// gives two changes, "InferiorShutdownOk EngineShutdownRequested", whether the engine asked for it
// or not. An empty list means that the line must be ignored, as for a "detached" that was not
// asked for.
void tst_LldbEngine2::processLines_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("breakOnMain");
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<QString>("states"); // the changes, joined by blanks
    QTest::addColumn<bool>("refreshed"); // backtrace and locals asked for

    QTest::newRow("launched") << int(InferiorRunRequested) << false
                              << QByteArray("Process 12 launched: '/a/app' (x86_64)\n")
                              << "InferiorRunOk" << false;
    // Running on to main's breakpoint, not stopped in the loader.
    QTest::newRow("launched, break at main")
        << int(InferiorRunRequested) << true
        << QByteArray("Process 12 launched: '/a/app' (x86_64)\n") << "InferiorRunOk" << false;
    QTest::newRow("stopped") << int(InferiorRunOk) << false
                             << QByteArray("Process 12 stopped\n") << "InferiorStopOk" << true;
    // Reading turns CR LF into LF within one read: a read that ends between
    // the two leaves the CR.
    QTest::newRow("stopped, CR of a cut CR LF") << int(InferiorRunOk) << false
                                                << QByteArray("Process 12 stopped\r\n")
                                                << "InferiorStopOk" << true;
    QTest::newRow("stopped after interrupt")
        << int(InferiorStopRequested) << false << QByteArray("Process 12 stopped\n")
        << "InferiorStopOk" << true;
    QTest::newRow("resuming") << int(InferiorRunRequested) << false
                              << QByteArray("Process 12 resuming\n") << "InferiorRunOk" << false;
    QTest::newRow("exited after kill")
        << int(InferiorShutdownRequested) << false
        << QByteArray("Process 12 exited with status = 3 (0x00000003) \n")
        << "InferiorShutdownOk EngineShutdownRequested" << false;
    QTest::newRow("exited by itself")
        << int(InferiorRunOk) << false << QByteArray("Process 12 exited with status = 3\r\n")
        << "InferiorShutdownOk EngineShutdownRequested" << false;
    QTest::newRow("detached") << int(InferiorRunOk) << false
                              << QByteArray("Process 12 detached\n") << "" << false;
    // A report without a third word says nothing about the process, and reading that word must
    // cope with its absence.
    QTest::newRow("two words") << int(InferiorRunOk) << false << QByteArray("Process 12\n")
                               << "" << false;
    // A line that begins with the prompt is not taken as a report, even when the words after it
    // look like one.
    QTest::newRow("prompt") << int(InferiorRunOk) << false
                            << QByteArray("(lldb) Process 12 stopped\n") << "" << false;
}

void tst_LldbEngine2::processLines()
{
    QFETCH(int, state);
    QFETCH(bool, breakOnMain);
    QFETCH(QByteArray, chunk);
    QFETCH(QString, states);
    QFETCH(bool, refreshed);

    DebuggerRunParameters rp;
    rp.breakOnMain = breakOnMain;
    auto engine = engineIn(DebuggerState(state), rp);
    engine->handleResponse(chunk);
    QCOMPARE(engine->states.join(QLatin1Char(' ')), states);
    // Each stop asks for the backtrace first and the locals second, once each. In the other rows
    // nothing may be written.
    const QByteArrayList refresh{"thread backtrace", "frame variable -T -D0"};
    QCOMPARE(engine->written, refreshed ? refresh : QByteArrayList());
}

// How an end is described depends on the stop before it. The same exit with status 11 reads "after
// receiving signal SIGSEGV" when the last stop was by SIGSEGV, and "exit code 11" when there was
// no stop or a later one had another reason.
void tst_LldbEngine2::programEnd_data()
{
    QTest::addColumn<int>("state");
    // LLDB's reads; "continue" between two continues the program.
    QTest::addColumn<QByteArrayList>("reads");
    QTest::addColumn<QString>("message"); // how the program ended, or nothing
    QTest::addColumn<QStringList>("handledSignals"); // in order

    // The stop line is cut after "stop reason = " so that a row can add its own reason. frame
    // begins with the line feed that ends that line, so the three pieces joined make up a full
    // report.
    const QByteArray stop = "Process 12 stopped\n* thread #1, name = 'app', stop reason = ";
    const QByteArray frame = "\n  * frame 0 #mod /a/app:main## #src /a/main.cpp:7##\n";
    const QByteArray exit11 = "Process 12 resuming\nProcess 12 exited with status = 11 (0x0000000b) \n";
    QTest::newRow("exit code") << int(InferiorRunOk)
                               << QByteArrayList{"Process 12 exited with status = 3 (0x00000003) \n"}
                               << "Application exited with exit code 3" << QStringList();
    QTest::newRow("normally") << int(InferiorRunOk)
                              << QByteArrayList{"Process 12 exited with status = 0 (0x00000000)\n"}
                              << "Application exited normally" << QStringList();
    QTest::newRow("crash, then continue")
        << int(InferiorRunOk)
        << QByteArrayList{stop + "signal SIGSEGV: invalid address (fault address: 0x0)" + frame,
                          "continue", exit11}
        << "Application exited after receiving signal SIGSEGV" << QStringList{"SIGSEGV"};
    // The stop report and the backtrace's answer both name the signal.
    QTest::newRow("one signal per stop")
        << int(InferiorRunOk)
        << QByteArrayList{stop + "signal SIGSEGV" + frame,
                          "* thread #1, name = 'app', stop reason = signal SIGSEGV" + frame}
        << QString() << QStringList{"SIGSEGV"};
    // Drops the "resuming" line from exit11, since this program has not stopped before. Status 11
    // is also the number of SIGSEGV on Linux, but without a stop by that signal it stays a plain
    // exit code.
    QTest::newRow("status of a signal it did not stop with")
        << int(InferiorRunOk) << QByteArrayList{exit11.mid(exit11.indexOf('\n') + 1)}
        << "Application exited with exit code 11" << QStringList();
    // The stop at the breakpoint has to replace the remembered SIGSEGV. The signal was still
    // handled once, at its own stop.
    QTest::newRow("stopped by another reason since")
        << int(InferiorRunOk)
        << QByteArrayList{stop + "signal SIGSEGV" + frame, "continue",
                          "Process 12 resuming\n" + stop + "breakpoint 1.1" + frame, "continue",
                          exit11}
        << "Application exited with exit code 11" << QStringList{"SIGSEGV"};
    // An interrupt stops with a signal of LLDB's own: no box, and not the end.
    QTest::newRow("interrupt")
        << int(InferiorStopRequested)
        << QByteArrayList{stop + "signal SIGSTOP" + frame, "continue",
                          "Process 12 resuming\nProcess 12 exited with status = 19\n"}
        << "Application exited with exit code 19" << QStringList();
    // A thread may carry any name; the stop reason is the line's last field.
    QTest::newRow("thread named like a reason")
        << int(InferiorRunOk)
        << QByteArrayList{"Process 12 stopped\n* thread #1, name = 'x, stop reason = signal SIGHUP', "
                          "stop reason = breakpoint 1.1" + frame}
        << QString() << QStringList();
    // The engine asked for this end itself, so status 9 is not worth a message to the user.
    QTest::newRow("our kill") << int(InferiorShutdownRequested)
                              << QByteArrayList{"Process 12 exited with status = 9 (0x00000009)\n"}
                              << QString() << QStringList();
}

// How the program ended is said once the session is over; a stop of its own
// by a signal is handled as the gdb engine handles one.
void tst_LldbEngine2::programEnd()
{
    QFETCH(int, state);
    QFETCH(QByteArrayList, reads);
    QFETCH(QString, message);
    QFETCH(QStringList, handledSignals);

    auto engine = engineIn(DebuggerState(state));
    for (const QByteArray &read : reads) {
        // "continue" is a step of the test and not text from LLDB. It takes the engine out of its
        // stop through the same call a user's Continue makes, before the next read arrives.
        if (read == "continue")
            engine->continueInferior();
        else
            engine->handleResponse(read);
    }
    QCOMPARE(engine->inferiorExitMessage(), message);
    QStringList handled;
    for (const QString &line : qAsConst(engine->messages)) {
        // The prefix is 18 characters long, with "7:" for the channel and the blank at its end, so
        // mid(18) leaves just the signal's name.
        if (line.startsWith(QLatin1String("7:HANDLING SIGNAL ")))
            handled << line.mid(18);
    }
    QCOMPARE(handled, handledSignals);
    // Rows with a message, and the one for the engine's own kill, must have gone through the end
    // of the program. The rows that merely stop must not be held to that.
    if (!message.isEmpty() || state == InferiorShutdownRequested)
        QVERIFY(engine->states.contains(QLatin1String("InferiorShutdownOk")));
}

// Detach is asked for, and LLDB's answer ends the session; a "detached" of
// nobody's asking changes nothing.
void tst_LldbEngine2::detach()
{
    // The same line is fed twice, before and after the request, and has to be ignored the first
    // time. Sending "process detach" changes no state yet: the session moves on with the answer.
    // As the program lives on, there is no exit message.
    auto engine = engineIn(InferiorStopOk);
    engine->handleResponse("Process 12 detached\n");
    QVERIFY(engine->states.isEmpty());
    engine->detachDebugger();
    QCOMPARE(engine->written, QByteArrayList{"process detach"});
    QVERIFY(engine->states.isEmpty());
    engine->handleResponse("Process 12 detached\n");
    QCOMPARE(engine->states.value(0), QLatin1String("InferiorShutdownOk"));
    QVERIFY(engine->inferiorExitMessage().isEmpty());
}

// A frame is compared as "level|function|module|file|line|usable". Parts LLDB left out become
// empty fields, and an unknown source line becomes -1, so a bare "frame 2" reads "2||||-1|0".
void tst_LldbEngine2::stackLines_data()
{
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<QStringList>("frames"); // level|function|module|file|line|usable
    QTest::addColumn<QByteArray>("rest");    // a variable line after the block, or nothing

    // A source path set at build time. In contrast to /a/main.cpp it names a file that can be
    // opened here, so its frame is expected to be usable.
    const QString here = QLatin1String(VORTANE_LLDBENGINE2_SOURCE);
    QTest::newRow("stop report")
        << QByteArray("* thread #1, stop reason = breakpoint 1.1\n"
                      "  * frame 0 #mod /a/app:main## #src /a/main.cpp:7##\n")
        << QStringList{"0|main|/a/app|/a/main.cpp|7|0"} << QByteArray();
    // The thread line starts the block, and the first line that is no frame ends it: "(int) i = 5"
    // must then be read as a variable and not be lost. The function "ns::f(int)" has colons of its
    // own, so the module cannot be split off at the last colon.
    QTest::newRow("backtrace")
        << QByteArray("* thread #1, name = 'app'\n"
                      "  * frame 0 #mod /a/app:ns::f(int)## #src " + here.toUtf8() + ":12##\n"
                      "    frame 1 #mod /usr/lib/libc.so.6:__libc_start_main####\n"
                      "    frame 2\n"
                      "(int) i = 5\n")
        << QStringList{"0|ns::f(int)|/a/app|" + here + "|12|1",
                       "1|__libc_start_main|/usr/lib/libc.so.6||-1|0", "2||||-1|0"}
        << QByteArray("local.i");
    // Here the first colon belongs to the drive letter: "C:/w/app.exe:main" has to give the module
    // "C:/w/app.exe". Together with "ns::f(int)" above, neither the first nor the last colon will
    // do for the module.
    QTest::newRow("drive letters")
        << QByteArray("* thread #1\n    frame 3 #mod C:/w/app.exe:main## #src C:\\w\\m.cpp:9##\n")
        << QStringList{"3|main|C:/w/app.exe|C:\\w\\m.cpp|9|0"} << QByteArray();
    // The thread line alone is enough to drop the old frames that stackLines() puts in.
    QTest::newRow("no frames") << QByteArray("* thread #1\n") << QStringList() << QByteArray();
    // Blank lines and the return value stand between the thread line and the frames and must not
    // end the block, nor may the returned "(int) $0 = 0" take the place of the frames.
    QTest::newRow("after a step out")
        << QByteArray("* thread #1, stop reason = step out\nReturn value: (int) $0 = 0\n\n"
                      "  * frame 0 #mod /a/app:sum(int)## #src /a/main.cpp:15##\n"
                      "    frame 1 #mod /a/app:main####\n\n(int) i = 5\n")
        << QStringList{"0|sum(int)|/a/app|/a/main.cpp|15|0", "1|main|/a/app||-1|0"}
        << QByteArray("local.i");
    // The word "frame" in a line of source code is no frame, so the list stays at one.
    QTest::newRow("source line ends it")
        << QByteArray("* thread #1\n    frame 0 #mod /a/app:main####\n-> 9  int frame = 0;\n")
        << QStringList{"0|main|/a/app||-1|0"} << QByteArray();
}

void tst_LldbEngine2::stackLines()
{
    QFETCH(QByteArray, chunk);
    QFETCH(QStringList, frames);
    QFETCH(QByteArray, rest);

    auto engine = engineIn(InferiorStopOk);
    StackFrame old;
    old.function = QLatin1String("old");
    // Two frames from an earlier stop. If the new ones were added to them instead of replacing
    // them, "old" would turn up in the comparison.
    engine->stackHandler()->setFrames({old, old});
    engine->handleResponse(chunk);
    QStringList seen;
    for (const StackFrame &f : engine->stackHandler()->frames()) {
        seen << QString::fromLatin1(f.level) + '|' + f.function + '|' + f.module + '|' + f.file
                    + '|' + QString::number(f.line) + '|' + QString::number(f.usable);
    }
    QCOMPARE(seen, frames);
    // The first usable frame is current and shown.
    const int usable = frames.indexOf(QRegularExpression(".*\\|1$"));
    // No frames give the index -1. Frames of which none is usable give 0, the top one. Otherwise
    // it is the first row whose last field is 1.
    QCOMPARE(engine->stackHandler()->currentIndex(), frames.isEmpty() ? -1 : qMax(usable, 0));
    if (usable >= 0)
        QVERIFY(engine->hasLocationMarker());
    if (!rest.isEmpty())
        QVERIFY(engine->watchHandler()->findByIName(rest));
}

// A line reads "(type) name = value", possibly with "{...}" behind it as the mark for children.
// shown is what the view displays and edit what an editor starts with; for a string that is the
// text without its quotes, so "hi" is edited as hi.
void tst_LldbEngine2::variableLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("iname");
    QTest::addColumn<QString>("shown");     // type|value, "<none>" for no item
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<bool>("children");
    QTest::addColumn<QStringList>("bytes"); // the children of a byte array

    QTest::newRow("int") << QByteArray("(int) i = 5") << QByteArray("local.i") << "int|5"
                         << QByteArray("5") << false << QStringList();
    QTest::newRow("char pointer")
        << QByteArray("(const char *) p = 0x4010 \"hi\"") << QByteArray("local.p")
        << "const char *|\"hi\"" << QByteArray("hi") << false << QStringList();
    // The address before the text is dropped, and so is the mark: the characters are already
    // shown, so the pointer offers no children.
    QTest::newRow("char pointer, children mark")
        << QByteArray("(const char *) p = 0x0000555555556004 \"hi\"{...}")
        << QByteArray("local.p") << "const char *|\"hi\"" << QByteArray("hi") << false
        << QStringList();
    QTest::newRow("struct") << QByteArray("(Point) s = {...}") << QByteArray("local.s")
                            << "Point|" << QByteArray() << true << QStringList();
    QTest::newRow("array, no blank") << QByteArray("(int[3]) a ={...}") << QByteArray("local.a")
                                     << "int[3]|" << QByteArray() << true << QStringList();
    // "size=0" overrides the mark, as an empty list has nothing to open. The blank before the
    // brace stays in the value. With "size=3" in the next row the same mark does mean children.
    QTest::newRow("empty list")
        << QByteArray("(QList<int>) l = size=0 {...}") << QByteArray("local.l")
        << "QList<int>|size=0 " << QByteArray("size=0 ") << false << QStringList();
    QTest::newRow("list") << QByteArray("(QList<int>) l = size=3{...}") << QByteArray("local.l")
                          << "QList<int>|size=3" << QByteArray("size=3") << true << QStringList();
    // The bytes come as hex digits between dollar signs, two for each byte: 41 and 42 are 65 and
    // 66, shown as "AB". Each byte also becomes a child item without another question to LLDB.
    QTest::newRow("byte array")
        << QByteArray("(QByteArray) b = $4142$") << QByteArray("local.b") << "QByteArray|\"AB\""
        << QByteArray("AB") << true << QStringList{"[0]|65 'A'", "[1]|66 'B'"};
    // Hex 61, 0a and 00 are "a", a line feed and a NUL. The NUL must not end the text, so the edit
    // value is given with its length of 3. The children of the two unprintable bytes show the
    // number alone.
    QTest::newRow("byte array, children mark, NUL")
        << QByteArray("(QByteArray) b = $610a00${...}") << QByteArray("local.b")
        << QString::fromLatin1("QByteArray|\"a\n", 14) + QChar(0) + QLatin1Char('"')
        << QByteArray("a\n\0", 3) << true << QStringList{"[0]|97 'a'", "[1]|10", "[2]|0"};
    QTest::newRow("qstring") << QByteArray("(QString) s = \"Gr\xc3\xbc\xc3\x9f" "e\"{...}")
                             << QByteArray("local.s") << QString::fromUtf8("QString|\"Grüße\"")
                             << QByteArray("Gr\xc3\xbc\xc3\x9f" "e") << false << QStringList();
    // Dollar signs mean hex digits only in a byte array. Inside this string "$41" is plain text
    // and must not turn into "A".
    QTest::newRow("qstring with a dollar")
        << QByteArray("(QString) s = \"cost $41\"{...}") << QByteArray("local.s")
        << "QString|\"cost $41\"" << QByteArray("cost $41") << false << QStringList();
    // Braces and quotes inside the string are its text.
    QTest::newRow("char pointer, braces in the text")
        << QByteArray("(const char *) p = 0x0000555555556004 \"a{b}\"{...}")
        << QByteArray("local.p") << "const char *|\"a{b}\"" << QByteArray("a{b}") << false
        << QStringList();
    QTest::newRow("char pointer, quote and brace in the text")
        << QByteArray("(const char *) p = 0x4010 \"say \\\"{\\\"\"{...}")
        << QByteArray("local.p") << "const char *|\"say \\\"{\\\"\"" << QByteArray("say \\\"{\\\"")
        << false << QStringList();
    QTest::newRow("qstring, braces in the text")
        << QByteArray("(QString) s = \"{}\"{...}") << QByteArray("local.s") << "QString|\"{}\""
        << QByteArray("{}") << false << QStringList();
    // A summary of several parts stays whole; its quotes are no string.
    QTest::newRow("pair summary")
        << QByteArray("(std::pair<int, std::string>) p = (first = 5, second = \"five\"){...}")
        << QByteArray("local.p") << "std::pair<int, std::string>|(first = 5, second = \"five\")"
        << QByteArray("(first = 5, second = \"five\")") << true << QStringList();
    QTest::newRow("variant summary")
        << QByteArray("(std::variant<int, std::string>) v = [index 1] \"$v\"{...}")
        << QByteArray("local.v") << "std::variant<int, std::string>|[index 1] \"$v\""
        << QByteArray("[index 1] \"$v\"") << true << QStringList();
    // The double quote is the character itself and does not open a string, so the value keeps its
    // single quotes.
    QTest::newRow("char holding a double quote")
        << QByteArray("(char) c = '\"'") << QByteArray("local.c") << "char|'\"'"
        << QByteArray("'\"'") << false << QStringList();
    // Types with parentheses of their own.
    QTest::newRow("function pointer")
        << QByteArray("(int (*)(int)) fp = 0x000055555555513a (app`twice(int) at m.cpp:2:18){...}")
        << QByteArray("local.fp") << "int (*)(int)|0x000055555555513a (app`twice(int) at m.cpp:2:18)"
        << QByteArray("0x000055555555513a (app`twice(int) at m.cpp:2:18)") << true
        << QStringList();
    QTest::newRow("unnamed struct") << QByteArray("((unnamed struct)) l ={...}")
                                    << QByteArray("local.l") << "(unnamed struct)|"
                                    << QByteArray() << true << QStringList();
    // A leading const is dropped from the type of a plain value, while "const char *" in the rows
    // above keeps it.
    QTest::newRow("const type") << QByteArray("(const int) c = 1") << QByteArray("local.c")
                                << "int|1" << QByteArray("1") << false << QStringList();
    QTest::newRow("element name") << QByteArray("(int) a[2] = 3") << QByteArray("local.a.[2]")
                                  << "<none>" << QByteArray() << false << QStringList();
    // Cut or foreign lines must give no item and no crash: here there is no value, in the next row
    // the type does not end.
    QTest::newRow("no =") << QByteArray("(char) c") << QByteArray("local.c") << "<none>"
                          << QByteArray() << false << QStringList();
    QTest::newRow("no )") << QByteArray("(int") << QByteArray("local.int") << "<none>"
                          << QByteArray() << false << QStringList();
    // "(lldb)" looks like a type in parentheses, but the line is the echo of a command.
    QTest::newRow("prompt") << QByteArray("(lldb) frame variable") << QByteArray("local.frame")
                            << "<none>" << QByteArray() << false << QStringList();
}

void tst_LldbEngine2::variableLines()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, iname);
    QFETCH(QString, shown);
    QFETCH(QByteArray, edit);
    QFETCH(bool, children);
    QFETCH(QStringList, bytes);

    auto engine = engineIn(InferiorStopOk);
    TestLib::MessageLog log;
    // The line feed completes the line; without it the engine would keep the text and wait for
    // more, as lineAcrossReads() shows.
    engine->handleResponse(line + '\n');
    // "a[2]" has no parent item "local.a" here: the model refuses it.
    const WatchItem *item = engine->watchHandler()->findByIName(iname);
    QCOMPARE(itemText(item), shown);
    if (!item)
        return;
    QCOMPARE(item->editvalue, edit);
    QCOMPARE(item->hasChildren, children);
    QStringList seen;
    for (int i = 0; i < item->rowCount(); ++i) {
        auto child = static_cast<const WatchItem *>(item->child(i));
        // The name of a byte is put straight after its parent's iname, without a dot: the first
        // byte of "local.b" is "local.b[0]".
        QCOMPARE(child->iname, iname + child->name.toLatin1());
        QCOMPARE(child->type, QByteArray("char"));
        seen << child->name + QLatin1Char('|') + child->value;
    }
    QCOMPARE(seen, bytes);
    // A duplicate or misplaced item could be turned down by the model with a soft assertion and
    // still leave the values right, so the log is checked as well.
    QVERIFY(log.softAssertions().isEmpty());
}

void tst_LldbEngine2::childrenOneLevel()
{
    auto engine = engineIn(InferiorStopOk);
    // The first answer sets up two closed locals. The echoed command at its start is skipped like
    // any line with a prompt.
    engine->handleResponse("(lldb) frame variable -T -D0\n(Point) s = {...}\n(int) i = 1\n");
    WatchHandler *watch = engine->watchHandler();
    QVERIFY(watch->findByIName("local.s"));
    // The answer to a request for one variable. "{" at the end of a line opens a level, so x gets
    // the iname "local.s.x", and "}" closes it again.
    engine->handleResponse("(lldb) frame variable s -T -D1 -P1\n(Point) s = {\n  (int) x = 1\n"
                           "  (int) y = 2\n}\n(int) k = 3\n");
    QCOMPARE(itemText(watch->findByIName("local.s.x")), QLatin1String("int|1"));
    QCOMPARE(itemText(watch->findByIName("local.s.y")), QLatin1String("int|2"));
    // The item s from the first answer is used again and gets its two children; it is not put in a
    // second time.
    QCOMPARE(watch->findByIName("local.s")->rowCount(), 2);
    // After "}" the lines are locals again.
    QCOMPARE(itemText(watch->findByIName("local.k")), QLatin1String("int|3"));
    QCOMPARE(itemText(watch->findByIName("local.i")), QLatin1String("int|1"));

    // Two levels up from "s.t"; more "}" than levels leave it empty.
    engine->handleResponse("(T) s = {\n}\n}\n(int) m = 4\n");
    QVERIFY(watch->findByIName("local.m"));

    // A full update starts from an empty model.
    engine->written.clear();
    // Unlike the request for a single variable, this drops the items before LLDB has answered, so
    // the view shows no values from an earlier stop.
    engine->refreshLocals();
    QCOMPARE(engine->written, QByteArrayList{"frame variable -T -D0"});
    QVERIFY(!watch->findByIName("local.s"));
    QVERIFY(!watch->findByIName("local.i"));
}

// The engine keeps an unfinished line until its line feed arrives. Each cut falls in a different
// kind of line: a process report, a frame and a variable.
void tst_LldbEngine2::lineAcrossReads()
{
    auto engine = engineIn(InferiorRunOk);
    engine->handleResponse("Process 12 sto");
    QVERIFY(engine->states.isEmpty());
    engine->handleResponse("pped\n* thread #1\n  * frame 0 #mod /a/app:main## #sr");
    // The finished report takes effect at once, although the frame line in the same read is still
    // cut within "#src".
    QCOMPARE(engine->states, QStringList{"InferiorStopOk"});
    engine->handleResponse("c /a/main.cpp:7##\n(int) i ");
    QCOMPARE(engine->stackHandler()->stackSize(), 1);
    QCOMPARE(engine->stackHandler()->frameAt(0).line, 7);
    // "(int) i " has no line feed yet. Read too early it would be a line without a value and the
    // variable would be lost.
    QVERIFY(!engine->watchHandler()->findByIName("local.i"));
    engine->handleResponse("= 5\n");
    QCOMPARE(itemText(engine->watchHandler()->findByIName("local.i")), QLatin1String("int|5"));
}

// The program writes to its terminals in blocks of its own size; a read can
// fall between the bytes of one character.
void tst_LldbEngine2::programOutputCutInsideACharacter()
{
    auto engine = engineIn(EngineRunRequested);
    engine->runEngine();
    QVERIFY(engine->outputFolder().isEmpty());
    // Split at blanks, the launch command has 8 words, the first two being "process launch". Words
    // 5 and 7 are the paths for standard output and standard error. As LLDB is not running, the
    // test opens them and writes in the program's place.
    const QByteArrayList launch = engine->writtenStarting("process launch ").value(0).split(' ');
    QCOMPARE(launch.size(), 8);
    QCOMPARE(launch.at(2), QByteArray("--stdin"));
    QCOMPARE(launch.at(3), QByteArray("/dev/null"));
    QCOMPARE(launch.at(4), QByteArray("--stdout"));
    QCOMPARE(launch.at(6), QByteArray("--stderr"));
    // Joins what one channel has received so far, because a text may arrive in several messages.
    // Standard output shows up on channel 9 and standard error on channel 10.
    const auto shown = [&engine](int channel) {
        const QString prefix = QString::number(channel) + QLatin1Char(':');
        QString text;
        for (const QString &message : qAsConst(engine->messages)) {
            if (message.startsWith(prefix))
                text += message.mid(prefix.size());
        }
        return text;
    };
    QFile out(QString::fromLocal8Bit(launch.at(5)));
    QFile err(QString::fromLocal8Bit(launch.at(7)));
    // Unbuffered, so that each write arrives by itself. With QFile's buffer both halves of a
    // character could go out together, and nothing would be cut.
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QVERIFY(err.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    // Only this user reads them.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::ReadOther
                                            | QFileDevice::WriteOther;
    QCOMPARE(int(QFileInfo(out.fileName()).permissions() & others), 0);
    QCOMPARE(int(QFileInfo(err.fileName()).permissions() & others), 0);
    // "aü" and "€" cut after their first bytes.
    out.write("a\xc3");
    err.write("\xe2");
    // The "a" shows at once while the byte \xc3 has to be held back. Waiting for standard error
    // would not work here: a lone \xe2 is no character yet, so that channel has nothing to show.
    QTRY_VERIFY_WITH_TIMEOUT(!shown(9).isEmpty(), 10000);
    out.write("\xbc\n");
    err.write("\x82\xac\n");
    QTRY_VERIFY_WITH_TIMEOUT(shown(9).endsWith(QLatin1Char('\n'))
                                 && shown(10).endsWith(QLatin1Char('\n')),
                             10000);
    // Each stream needs its own memory of a cut character, as the two are fed by turns. With a
    // shared one, the first bytes of "ü" and "€" would get mixed.
    QCOMPARE(shown(9), QString::fromUtf8("a\xc3\xbc\n"));
    QCOMPARE(shown(10), QString::fromUtf8("\xe2\x82\xac\n"));
    // What the program wrote last is read at the end, and nothing after it.
    out.write("last\n");
    out.close();
    err.close();
    // There is no wait between the shutdown and the check, so shutdownEngine() itself has to read
    // what is left before it gives up the terminals.
    engine->setState(EngineShutdownRequested, true);
    engine->shutdownEngine();
    QCOMPARE(shown(9), QString::fromUtf8("a\xc3\xbc\nlast\n"));
}

void tst_LldbEngine2::interruptFallsBackToTheProgram_data()
{
    QTest::addColumn<QByteArray>("reportedPid"); // shell text over the program's $pid
    QTest::addColumn<qint64>("offset");          // what the reported pid adds to it
    // The second row reports the pid plus 4294967296, which is 2 to the power of 32. For program
    // 1234 that is 4294968530, and cut to 32 bits it is 1234 again.
    QTest::newRow("program's pid") << QByteArray("$pid") << qint64(0);
    // The pid is text: one past pid_t's range would wrap to another process
    // (4294967295 to -1, every process of the user), here to the program.
    QTest::newRow("wraps to the program's pid") << QByteArray("$((4294967296 + pid))")
                                                << (qint64(1) << 32);
}

// An LLDB that does not stop its program on SIGINT: the engine then signals
// the program itself, whose end this stand-in reports as a stop, when the
// reported pid is that one process's.
void tst_LldbEngine2::interruptFallsBackToTheProgram()
{
    QFETCH(QByteArray, reportedPid);
    QFETCH(qint64, offset);
    const QString python = QStandardPaths::findExecutable(QLatin1String("python3"));
    VORTANE_REQUIRE_TOOL(!python.isEmpty(), "python3");
    QTemporaryDir dir;
    const QString lldb = dir.filePath(QLatin1String("lldb"));
    QVERIFY(writeDeafLldb(lldb, python, reportedPid));

    TestLib::EngineSession<RecordingLldbEngine2> s;
    s.start(externalProgramUnder(lldb));
    // The state is reached once the engine has read the "launched" line, so the reported pid is
    // known from here on.
    QVERIFY2(QTest::qWaitFor([&] { return s.engine->state() == InferiorRunOk; }, 15000),
             qPrintable(s.engine->log()));
    const qint64 pid = s.engine->inferiorPid();
    // Takes the offset off again to get the real process. The check after it keeps a pid of 0 or
    // below away from kill(), where it would stand for a whole group of processes.
    const qint64 program = pid - offset;
    QVERIFY2(program > 0, qPrintable(QString::number(pid)));
    // The program sleeps for a minute, and a failed check returns early, so the guard ends it on
    // every way out.
    const auto cleanup = qScopeGuard([program] { ::kill(pid_t(program), SIGKILL); });
    s.engine->requestInterruption();

    if (offset != 0) {
        const QString refusal = QString::fromLatin1(
            "7:LLDB did not stop the program, and process id %1 cannot be signalled").arg(pid);
        QVERIFY2(QTest::qWaitFor([&] { return s.engine->messages.contains(refusal); }, 10000),
                 qPrintable(s.engine->log()));
        // Waits a full second for a stop that must not come. If the engine had cut the number to
        // 32 bits, its signal would have ended the program, and the script would have reported the
        // stop.
        QVERIFY(!QTest::qWaitFor([&] { return s.engine->state() == InferiorStopOk; }, 1000));
        QCOMPARE(s.engine->state(), InferiorStopRequested);
        // Ending the program is what lets this LLDB report the stop.
        QCOMPARE(::kill(pid_t(program), SIGKILL), 0);
    }
    QVERIFY2(QTest::qWaitFor([&] { return s.engine->state() == InferiorStopOk; }, 10000),
             qPrintable(s.engine->log()));
    // Checked in both rows: the engine says that it signals the process when it does so, and must
    // not say it when it has refused.
    QCOMPARE(s.engine->messages.contains(QString::fromLatin1(
                 "7:LLDB did not stop the program, signalling process %1").arg(pid)),
             offset == 0);
    // The script answers "process kill" with a fixed exit line and leaves on "quit", so the
    // session ends in the usual way although the program is already gone.
    s.engine->quitDebugger();
    QVERIFY(QTest::qWaitFor([&] { return s.finished(); }, 10000));
}

// An LLDB that answers the start and then nothing: the first Abort asks it to
// quit, the second ends it and the session.
void tst_LldbEngine2::secondAbortEndsAnUnansweringLldb()
{
    QTemporaryDir dir;
    const QString lldb = dir.filePath(QLatin1String("lldb"));
    // The script ignores INT, TERM and HUP and has no answer for "quit" or "process kill". The
    // endless loop after the reading keeps it alive even when its input is closed, so nothing
    // short of SIGKILL ends it.
    QVERIFY(writeScript(lldb,
        "[ \"$1\" = -P ] && exit 0\n"
        "trap '' INT TERM HUP\n"
        "while read -r line; do\n"
        "  case \"$line\" in\n"
        "    file*) echo \"Current executable set to '/x' (x86_64).\" ;;\n"
        "    'process launch'*) sleep 30 & echo \"Process $! launched: '/x' (x86_64)\" ;;\n"
        "  esac\n"
        "done\n"
        "while :; do sleep 1; done\n"));

    TestLib::EngineSession<RecordingLldbEngine2> s;
    s.start(externalProgramUnder(lldb));
    QVERIFY2(QTest::qWaitFor([&] { return s.engine->state() == InferiorRunOk; }, 15000),
             qPrintable(s.engine->log()));
    const qint64 pid = s.engine->inferiorPid();
    const auto cleanup = qScopeGuard([pid] {
        // Without a reported pid the value may be 0, and kill() with 0 would hit the test's own
        // process group.
        if (pid > 0)
            ::kill(pid_t(pid), SIGKILL);
    });
    TestLib::MessageLog log;
    s.engine->abortDebugger();
    QVERIFY(!log.warnings().contains(QLatin1String("LldbEngine2::abortDebugger not yet implemented")));
    // The first abort must leave time for an answer and not end the session at once.
    QVERIFY(!s.finished());
    s.engine->abortDebugger();
    // The limit of 10 seconds is shorter than the program's 30 seconds of sleep, so it is the
    // second abort that ends the session and not the end of the program.
    QVERIFY2(QTest::qWaitFor([&] { return s.finished(); }, 10000), qPrintable(s.engine->log()));
}

// The tests use the debugger's handlers and the editor manager, which belong to the running
// application, so they are started inside it. The result of that run is the exit code.
int main(int argc, char **argv)
{
    tst_LldbEngine2 test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_lldbengine2.moc"

// The CDB engine's command line and environment, its command channel over
// lines fed to it, and whole sessions over the fake CDB.

#include <debugger/cdb/cdbengine.h>
#include <debugger/breakhandler.h>
#include <debugger/debuggeractions.h>
#include <debugger/debuggeritemmanager.h>
#include <debugger/debuggerprotocol.h>
#include <debugger/debuggerrunparameters.h>

#include <projectexplorer/taskhub.h>
#include <utils/consoleprocess.h>

#include <testlib/cdbsession.h>
#include <testlib/debuggersettingvalue.h>
#include <testlib/goldenfile.h>
#include <testlib/insidevortane.h>
#include <testlib/messageboxes.h>

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QtTest>

#include <memory>
#include <vector>

using namespace Debugger;
using namespace Debugger::Internal;
using CdbTest::FakeCdbSession;
using CdbTest::RecordingCdb;
using CdbTest::sessionParameters;

namespace {

using Settings = QVariantMap; // setting code as text -> value

// Creates one TestLib::SettingValue per map entry and keeps them alive for as long as this object
// lives. A test therefore holds it as a named local, declared before the code that reads the
// settings.
struct SettingValues
{
    explicit SettingValues(const Settings &settings)
    {
        // QVariantMap has string keys, so a setting code travels as decimal text and is turned
        // back into a number here. A key that is no number would become code 0, because toInt()
        // gives 0 on failure.
        for (auto it = settings.cbegin(); it != settings.cend(); ++it)
            values.emplace_back(new TestLib::SettingValue(it.key().toInt(), it.value()));
    }
    // Owning pointers, so the vector may grow without moving the values themselves, and they are
    // destroyed together with this object.
    std::vector<std::unique_ptr<TestLib::SettingValue>> values;
};

using CdbTest::accessibleLine;

// What a callback received; resultClass -1 while it was not called.
struct Reply
{
    // Counts calls instead of noting just one, so a test can tell a reply delivered twice from one
    // delivered once.
    int calls = 0;
    int resultClass = -1;
    // Tokens start at 0, so -1 stands for no token received.
    int token = -1;
    GdbMi data;

    // The returned function captures this object by address. The Reply must stay where it is,
    // neither copied nor moved, for as long as an engine may still deliver to it.
    DebuggerCommand::Callback callback()
    {
        return [this](const DebuggerResponse &response) {
            ++calls;
            resultClass = response.resultClass;
            token = response.token;
            data = response.data;
        };
    }
};

using CdbTest::writeScenario;

} // namespace

// Qt Test runs the private slots in the order of declaration. A slot with a _data partner runs
// once per row of that table. The channel tests feed lines to a RecordingCdb without a debugger
// process, except lineSplitting(), which reads from a real one; the session tests drive a
// FakeCdbSession through its state changes.
class tst_CdbEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void commandLine_data();
    void commandLine();
    void extensionPathInEnvironment_data();
    void extensionPathInEnvironment();
    void maskedPassword();

    void replies_data();
    void replies();
    void written_data();
    void written();
    void inaccessibleSessionDropsCommands();
    void versionBanner_data();
    void versionBanner();
    void lineSplitting();
    void events_data();
    void events();
    void typedCommands();
    void acceptedBreakpoints_data();
    void acceptedBreakpoints();

    void launchGolden_data();
    void launchGolden();
    void setupFailure_data();
    void setupFailure();
    void pidReply_data();
    void pidReply();
    void interrupt();
    void abortTwiceKills();
    void shutdownWithPendingReplyKills();
    void instructionModeAtIdle();
};

void tst_CdbEngine::initTestCase()
{
    // The engine appends an inherited value of this variable to its own folder, as the "inherited"
    // row of extensionPathInEnvironment shows. Unset, the sessions do not depend on the
    // environment the tests were started from.
    qunsetenv("_NT_DEBUGGER_EXTENSION_PATH");
    // No display: the stub runs without a terminal window.
    Utils::ConsoleProcess::setTerminalEmulator(QLatin1String("/usr/bin/env"));
    // The stub's path comes from the build as a macro. The rows that use a terminal depend on it.
    Utils::ConsoleProcess::setStubPath(QLatin1String(PROCESS_STUB));
}

void tst_CdbEngine::cleanup()
{
    // Runs after every data row, also after a failed one. A box left open by an early return would
    // otherwise be there when setupFailure() next looks for a box by its title.
    TestLib::closeBoxes();
}

void tst_CdbEngine::commandLine_data()
{
    // The start mode as a number, handed on to sessionParameters(). Numbers also allow a row with
    // a mode that the command line does not support.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("is64Bit");
    QTest::addColumn<bool>("stub");
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QStringList>("arguments");
    // Kept apart from the argument list: this is one string that goes to the process as it stands.
    // In these rows it holds the additional arguments, the program and the program's own
    // arguments.
    QTest::addColumn<QString>("native");
    QTest::addColumn<QString>("error");

    // The idle command names the extension library, so it changes with the bitness just as the -a
    // switch does. A mismatch between the two would make CDB call into a library it has not
    // loaded.
    const QString idle64 = QLatin1String(".idle_cmd !orbelincdbext64.idle");
    const QString idle32 = QLatin1String(".idle_cmd !orbelincdbext32.idle");
    const QStringList start64{"-aorbelincdbext64.dll", "-lines", "-G", "-c", idle64};
    const QStringList start32{"-aorbelincdbext32.dll", "-lines", "-G", "-c", idle32};
    // Shows up at the front of the native string, before the executable: "-n" with
    // "/work/app/prog" and "a b" gives "-n /work/app/prog a b".
    const Settings additional{{QString::number(CdbAdditionalArguments), "-n"}};

    QTest::newRow("program, 64-bit") << 1 << true << false << additional << start64
                                     << "-n /work/app/prog a b" << QString();
    QTest::newRow("program, 32-bit") << 2 << false << false << Settings() << start32
                                     << "/work/app/prog a b" << QString();
    // From here on the native string is just "a b": the executable is named for modes 1 and 2,
    // while the process arguments are passed along in the attach, core and remote modes too.
    QTest::newRow("attach") << 3 << true << false << Settings()
                            << start64 + QStringList{"-p", "4711"} << "a b" << QString();
    // Same mode as the row above; the stub flag alone adds -pr and -pb after the process id.
    QTest::newRow("attach to the stub's program")
        << 3 << true << true << Settings() << start64 + QStringList{"-p", "4711", "-pr", "-pb"}
        << "a b" << QString();
    // The crash event parameter follows -e as the text it was given, and -g comes last.
    QTest::newRow("crashed") << 4 << true << false << Settings()
                             << start64 + QStringList{"-p", "4711", "-e", "123", "-g"} << "a b"
                             << QString();
    QTest::newRow("core") << 5 << false << false << Settings()
                          << start32 + QStringList{"-z", "/work/core.dmp"} << "a b" << QString();
    // The -remote pair has to lead, and the -a switch is absent, so this list is spelled out
    // instead of built on start64. The blank in the password does not split the channel: it stays
    // one element of the list.
    QTest::newRow("remote")
        << 6 << true << false << Settings()
        << QStringList{"-remote", "tcp:server=h,port=9,password=se cret", "-lines", "-G", "-c",
                       idle64}
        << "a b" << QString();
    // Switches from settings stand between the common start and the mode's own arguments. A path
    // list becomes one argument joined with semicolons, so "s1" and "s2" turn into "s1;s2".
    QTest::newRow("settings")
        << 3 << true << false
        << Settings{{QString::number(CdbIgnoreFirstChanceAccessViolation), true},
                    {QString::number(CdbSymbolPaths), QStringList{"s1", "s2"}},
                    {QString::number(CdbSourcePaths), QStringList{"c:/src"}}}
        << start64 + QStringList{"-x", "-y", "s1;s2", "-srcpath", "c:/src", "-p", "4711"} << "a b"
        << QString();
    // On an error both argument forms stay empty, so nothing half built can be started.
    QTest::newRow("unsupported") << 7 << true << false << Settings() << QStringList()
                                 << QString() << "Internal error: Unsupported start mode 7.";
}

// Pure in the parameters and the bitness, so both bitnesses are checked here.
void tst_CdbEngine::commandLine()
{
    QFETCH(int, mode);
    QFETCH(bool, is64Bit);
    QFETCH(bool, stub);
    QFETCH(Settings, settings);
    QFETCH(QStringList, arguments);
    QFETCH(QString, native);
    QFETCH(QString, error);

    // Must exist before cdbCommandLine() is called and until it returns, since the function takes
    // the settings from the application and not from its parameters.
    const SettingValues values(settings);
    DebuggerRunParameters rp = sessionParameters(mode);
    // Every row gets the same full set of parameters, whatever its mode. The expected lists
    // thereby also show what a mode leaves out: attaching, for example, must not mention the core
    // file.
    rp.executable = QLatin1String("/work/app/prog");
    rp.processArgs = QLatin1String("a b");
    rp.attachPID = 4711;
    rp.crashEventParameter = QLatin1String("123");
    rp.coreFile = QLatin1String("/work/core.dmp");
    rp.remoteChannel = QLatin1String("tcp:server=h,port=9,password=se cret");
    const CdbEngine::CommandLine line = CdbEngine::cdbCommandLine(rp, is64Bit, stub);
    QCOMPARE(line.errorMessage, error);
    QCOMPARE(line.arguments, arguments);
    QCOMPARE(line.nativeArguments, native);
}

void tst_CdbEngine::extensionPathInEnvironment_data()
{
    // The environment passed to the function, as opposed to "inherited", which is the variable in
    // the test's own process. The function treats the two differently.
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QByteArray>("inherited");
    QTest::addColumn<QStringList>("expected");

    const QString folder = QLatin1String("/helpers");
    QTest::newRow("none") << QStringList{"A=1"} << QByteArray()
                          << QStringList{"A=1", "_NT_DEBUGGER_EXTENSION_PATH=/helpers"};
    // The entry in the passed list is dropped, value and all, and the new one goes to the end:
    // "/old" does not survive, and "B=2" moves to the front.
    QTest::newRow("replaced")
        << QStringList{"_NT_DEBUGGER_EXTENSION_PATH=/old", "B=2"} << QByteArray()
        << QStringList{"B=2", "_NT_DEBUGGER_EXTENSION_PATH=/helpers"};
    // A value from the process's own environment is kept, behind the helper folder and a
    // semicolon, so the helper folder is searched first.
    QTest::newRow("inherited") << QStringList{"A=1"} << QByteArray("/ide")
                               << QStringList{"A=1", "_NT_DEBUGGER_EXTENSION_PATH=/helpers;/ide"};
    // The lower-case entry counts as another variable: it stays in its place and a new entry is
    // added after it.
    QTest::newRow("name is case-sensitive")
        << QStringList{"_nt_debugger_extension_path=/x"} << QByteArray()
        << QStringList{"_nt_debugger_extension_path=/x", "_NT_DEBUGGER_EXTENSION_PATH=/helpers"};
}

void tst_CdbEngine::extensionPathInEnvironment()
{
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, inherited);
    QFETCH(QStringList, expected);

    // Changing the environment affects the whole process, so the old value is noted here and put
    // back below.
    const QByteArray old = qgetenv("_NT_DEBUGGER_EXTENSION_PATH");
    // An empty column means "not set". Putting an empty value would leave the variable in
    // existence, which is a different case.
    if (inherited.isEmpty())
        qunsetenv("_NT_DEBUGGER_EXTENSION_PATH");
    else
        qputenv("_NT_DEBUGGER_EXTENSION_PATH", inherited);
    const QStringList merged = mergeExtensionPathIntoEnvironment(environment,
                                                                 QLatin1String("/helpers"));
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the changed variable to the tests that follow. A null array stands for a variable that was
    // not set.
    if (old.isNull())
        qunsetenv("_NT_DEBUGGER_EXTENSION_PATH");
    else
        qputenv("_NT_DEBUGGER_EXTENSION_PATH", old);
    QCOMPARE(merged, expected);
}


void tst_CdbEngine::maskedPassword()
{
    // Masking ends at the next comma: the ipversion part and the switch behind it must survive, so
    // that the logged command line is still useful.
    QCOMPARE(CdbEngine::maskedArguments(
                 QLatin1String("-remote tcp:server=h,port=9,password=s3cret,ipversion=6 -lines")),
             QLatin1String("-remote tcp:server=h,port=9,password=****,ipversion=6 -lines"));
}

// --- The channel, fed line by line

void tst_CdbEngine::replies_data()
{
    // Chooses the protocol the reply comes in. An extension command is answered by lines of the
    // form <orbelincdbext>|R|token|parts left|name|payload, a native one by free text between a
    // start and an end marker that carry the token.
    QTest::addColumn<int>("flags");
    QTest::addColumn<QList<QByteArray>>("lines"); // %1: the command's token
    // A value of -1 means that the callback must not be called; the type and text of such a row
    // are not looked at.
    QTest::addColumn<int>("resultClass");
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("text"); // of the data, or of its "msg"

    using L = QList<QByteArray>;
    // Held as int because Qt Test checks the type of each streamed value against its column, and
    // the column is an int. The int() casts in the rows serve the same purpose.
    const int ext = CdbExtensionCommand;
    const int native = CdbNativeCommand;
    // Prompts pile up in front of a line when CDB prints them without a line end, so more than one
    // has to be stripped before the marker is recognized.
    QTest::newRow("two prompts, plain text")
        << ext << L{"0:000> 0:000> <orbelincdbext>|R|%1|0|pid|4711"} << int(ResultDone)
        << int(GdbMi::Tuple) << QByteArray("4711");
    // The fourth field counts down the parts still to come: 2, 1, 0. The payloads "ab", "cd" and
    // "ef" are collected and the callback runs once, at 0, with "abcdef".
    QTest::newRow("three parts")
        << ext
        << L{"<orbelincdbext>|R|%1|2|locals|ab", "<orbelincdbext>|R|%1|1|locals|cd",
             "<orbelincdbext>|R|%1|0|locals|ef"}
        << int(ResultDone) << int(GdbMi::Tuple) << QByteArray("abcdef");
    // The first five bars separate fields; whatever follows the fifth is payload. Splitting at
    // every bar would cut "a|b" down to "a".
    QTest::newRow("payload holding bars")
        << ext << L{"<orbelincdbext>|R|%1|0|expression|a|b"} << int(ResultDone)
        << int(GdbMi::Tuple) << QByteArray("a|b");
    // A payload in machine interface syntax is parsed instead of being kept as text. The test then
    // checks for two children, which is why the text column is empty.
    QTest::newRow("machine value")
        << ext << L{"<orbelincdbext>|R|%1|0|threads|[{id=\"1\"},{id=\"2\"}]"} << int(ResultDone)
        << int(GdbMi::List) << QByteArray();
    // N in place of R marks a failure. The payload is then found under "msg" and not as the data
    // itself.
    QTest::newRow("error") << ext << L{"<orbelincdbext>|N|%1|0|registers|not available"}
                           << int(ResultError) << int(GdbMi::Tuple)
                           << QByteArray("not available");
    // The lines between the markers are joined with a line feed, with none after the last: "line
    // a\nline b".
    QTest::newRow("native") << native << L{"<token>%1<", "line a", "line b", "<token>%1>"}
                            << int(ResultDone) << int(GdbMi::Tuple)
                            << QByteArray("line a\nline b");
    QTest::newRow("native, empty") << native << L{"<token>%1<", "<token>%1>"} << int(ResultDone)
                                   << int(GdbMi::Tuple) << QByteArray();
    // Prompts are stripped from the output between the markers as well, so "0:000> x" arrives as
    // "x".
    QTest::newRow("native behind prompts")
        << native << L{"0:000> <token>%1<", "0:000> x", "0:000> <token>%1>"} << int(ResultDone)
        << int(GdbMi::Tuple) << QByteArray("x");
    // The second start marker neither restarts the collection nor becomes part of the output: "a",
    // which came before it, is still there next to "b".
    QTest::newRow("native, stray start marker dropped")
        << native << L{"<token>%1<", "a", "<token>%1<", "b", "<token>%1>"} << int(ResultDone)
        << int(GdbMi::Tuple) << QByteArray("a\nb");
    // Only a number between "<token>" and the closing sign makes a marker. Other lines with that
    // beginning are output of the command and must reach the callback.
    QTest::newRow("native output that looks like a marker")
        << native << L{"<token>%1<", "<token>x>", "<token>", "<token>%1>"} << int(ResultDone)
        << int(GdbMi::Tuple) << QByteArray("<token>x>\n<token>");
    QTest::newRow("missing separator dropped")
        << ext << L{"<orbelincdbext>|R|%1"} << -1 << 0 << QByteArray();
    // Token 99 belongs to no pending command. The line must not be handed to the command that
    // happens to wait.
    QTest::newRow("another token") << ext << L{"<orbelincdbext>|R|99|0|pid|1"} << -1 << 0
                                   << QByteArray();
}

void tst_CdbEngine::replies()
{
    QFETCH(int, flags);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(int, resultClass);
    QFETCH(int, type);
    QFETCH(QByteArray, text);

    RecordingCdb engine(sessionParameters(AttachExternal));
    // Commands are refused until the session is reported accessible, so this line has to come
    // before runCommand().
    engine.feed({accessibleLine()});
    Reply reply;
    // Two commands share one Reply: "cmd" gets token 0 and "other" token 1. As the lines carry
    // token 0, a count of one call below also shows that the second command was left waiting.
    engine.runCommand(DebuggerCommand("cmd", flags, reply.callback()));
    engine.runCommand(DebuggerCommand("other", flags, reply.callback()));
    // The line is taken by value because replace() changes it in place, while the row's list is
    // constant.
    for (QByteArray line : qAsConst(lines))
        engine.handleOutputLine(line.replace("%1", "0"));
    QCOMPARE(reply.resultClass, resultClass);
    // For a callback that was not called there is no data to compare.
    if (resultClass < 0)
        return;
    QCOMPARE(reply.calls, 1);
    QCOMPARE(reply.token, 0);
    QCOMPARE(int(reply.data.type()), type);
    // The text sits in a different place for each kind of reply: under "msg" for an error, in the
    // data itself for plain text, and nowhere for a list, where the number of children is checked.
    if (resultClass == ResultError)
        QCOMPARE(reply.data["msg"].data(), text);
    else if (type != GdbMi::List)
        QCOMPARE(reply.data.data(), text);
    else
        QCOMPARE(reply.data.childCount(), 2);
}

void tst_CdbEngine::written_data()
{
    // Flags of 0 mean a plain command, written as it is and without a token, so no reply can be
    // matched to it.
    QTest::addColumn<int>("flags");
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<QVariant>("argument");
    QTest::addColumn<QByteArray>("expected"); // empty: refused

    const int ext = CdbExtensionCommand;
    QTest::newRow("plain") << 0 << QByteArray("sxn ibp") << QVariant() << QByteArray("sxn ibp\n");
    // The argument follows the function name directly, which is why "bu " brings its own blank.
    // Each character is written as one byte: the u with diaeresis becomes 0xFC, and the euro sign,
    // which has no such byte here, becomes a question mark.
    QTest::newRow("plain with argument")
        << 0 << QByteArray("bu ") << QVariant(QString::fromUtf8("f\xc3\xbc\xe2\x82\xac"))
        << QByteArray("bu f\xfc?\n");
    // The two .echo lines make CDB print the start and end markers around the output of the
    // command. These are the markers that replies() feeds back.
    QTest::newRow("native") << int(CdbNativeCommand) << QByteArray("lm m wow64") << QVariant()
                            << QByteArray(".echo \"<token>0<\"\nlm m wow64\n.echo \"<token>0>\"\n");
    // The token goes between the function name and the argument, where the extension reads it in
    // order to repeat it in its reply.
    QTest::newRow("extension with argument")
        << ext << QByteArray("memory") << QVariant(QLatin1String("0x1000 16"))
        << QByteArray("memory -t 0 0x1000 16\n");
    QTest::newRow("extension without argument")
        << ext << QByteArray("memory") << QVariant() << QByteArray("memory -t 0\n");
    // An empty argument is not the same as none: it leaves the blank after the token.
    // QVariant(QString()) is valid although its string is null, so the test does set the argument.
    QTest::newRow("extension with empty argument")
        << ext << QByteArray("memory") << QVariant(QString()) << QByteArray("memory -t 0 \n");
    // CDB reads one command per line. A line feed inside the text would make it run "q" as a
    // command of its own and end the session.
    QTest::newRow("line feed") << 0 << QByteArray("sxe ld\nq") << QVariant() << QByteArray();
    QTest::newRow("carriage return")
        << int(CdbNativeCommand) << QByteArray("bu `a.cpp:1`\r.kill") << QVariant() << QByteArray();
    // The length is given because the literal holds a NUL; without it the string would end after
    // "a" and the row would test nothing.
    QTest::newRow("NUL in argument")
        << ext << QByteArray("expression") << QVariant(QString::fromLatin1("a\0b", 3))
        << QByteArray();
}

// Without a started CDB the extension prefix is empty.
void tst_CdbEngine::written()
{
    QFETCH(int, flags);
    QFETCH(QByteArray, function);
    QFETCH(QVariant, argument);
    QFETCH(QByteArray, expected);

    RecordingCdb engine(sessionParameters(AttachExternal));
    engine.feed({accessibleLine()});
    DebuggerCommand command(function, flags);
    // Leaves args untouched for a row without an argument, as the engine tells a missing argument
    // from an empty one.
    if (argument.isValid())
        command.args = QJsonValue(argument.toString());
    QCOMPARE(engine.sendCommand(command), !expected.isEmpty());
    // Covers the rows with a line break or NUL: nothing may be written, not even the part before
    // the offending character.
    if (expected.isEmpty()) {
        QVERIFY(engine.written.isEmpty());
        QVERIFY(engine.loggedPart(QLatin1String("Command refused, it holds a line break or NUL")));
        // The refused command used no token.
        engine.runCommand(DebuggerCommand("pid", CdbExtensionCommand));
        // Token 0 is the first one handed out. A refused command that had taken it would make this
        // line read "pid -t 1".
        QCOMPARE(engine.written.value(0), QByteArray("pid -t 0\n"));
        return;
    }
    // Compares the whole list, so a native command with its two markers has to go out as a single
    // write. Written in pieces, other input could get in between.
    QCOMPARE(engine.written, QList<QByteArray>{expected});
    // The log shows the function with its argument, without the token or the .echo lines around
    // it.
    QVERIFY(engine.logged(ChannelInput, QString::fromLocal8Bit(function + command.argsToString())));
}

void tst_CdbEngine::inaccessibleSessionDropsCommands()
{
    RecordingCdb engine(sessionParameters(AttachExternal));
    Reply reply;
    // No accessible line has been fed yet, so the engine is still in its initial state, which the
    // message below names.
    QVERIFY(!engine.sendCommand(DebuggerCommand("pid", CdbExtensionCommand, reply.callback())));
    QVERIFY(engine.written.isEmpty());
    QVERIFY(engine.logged(ChannelError, QLatin1String("Attempt to issue command \"pid\" to "
                                                      "non-accessible session (DebuggerNotReady)")));
    // Nothing was queued: a reply with the first token finds no command.
    engine.feed({accessibleLine(), "<orbelincdbext>|R|0|0|pid|1"});
    QCOMPARE(reply.calls, 0);
    // Access can be withdrawn again by an event; isAccessible() follows the latest report.
    engine.feed({"<orbelincdbext>|E|-1|0|session_inaccessible|1"});
    QVERIFY(!engine.isAccessible());
}

void tst_CdbEngine::versionBanner_data()
{
    // The text behind "Version " in the banner, at times with the processor's name after it.
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<int>("correction"); // -1: banner not understood

    // Correction is expected for the rows 6.2 to 6.9 and for 10.0, but not for 6.1, 6.10 and 6.12.
    // The minor number is thus no simple lower bound: 12 is greater than 9, and 6.12 still goes
    // without.
    QTest::newRow("6.1") << QByteArray("6.1.0017.2") << 0;
    QTest::newRow("6.2") << QByteArray("6.2.0013.1") << 1;
    QTest::newRow("6.3") << QByteArray("6.3.9600.16384 AMD64") << 1;
    QTest::newRow("6.9") << QByteArray("6.9.0003.113") << 1;
    QTest::newRow("6.10") << QByteArray("6.10.0003.233") << 0;
    QTest::newRow("6.12") << QByteArray("6.12.0002.633 X86") << 0;
    QTest::newRow("10.0") << QByteArray("10.0.19041.685 AMD64") << 1;
    // Without numbers the line is no banner: it must not change the correction and leaves nothing
    // in the log.
    QTest::newRow("no numbers") << QByteArray("unknown") << -1;
}

void tst_CdbEngine::versionBanner()
{
    QFETCH(QByteArray, version);
    QFETCH(int, correction);

    RecordingCdb engine(sessionParameters(AttachExternal));
    const QByteArray line = "Microsoft (R) Windows Debugger Version " + version;
    // The banner is CDB's greeting, so it has to be understood before the session has become
    // accessible.
    engine.handleOutputLine(line);
    // For a row with -1 this expects false, the value the engine starts with.
    QCOMPARE(engine.cdbBreakpointCorrection(), correction == 1);
    if (correction < 0) {
        QVERIFY(engine.messages.isEmpty());
        return;
    }
    // Recorded messages have the form "channel:text". The banner itself is logged first, then the
    // choice made from it, both on channel 8.
    const QStringList expected{
        QLatin1String("8:") + QString::fromLatin1(line),
        QLatin1String(correction ? "8:Using CDB based breakpoint correction."
                                 : "8:Using codemodel based breakpoint correction.")};
    QCOMPARE(engine.messages, expected);
}

// The output of a real process in pieces: complete lines only, one carriage
// return at the end removed, one in the middle kept.
void tst_CdbEngine::lineSplitting()
{
    RecordingCdb engine(sessionParameters(AttachExternal));
    engine.feed({accessibleLine()});
    Reply reply;
    // The first command, hence token 0, which the printed reply below carries.
    engine.runCommand(DebuggerCommand("pid", CdbExtensionCommand, reply.callback()));
    // Only the output matters here, not the end of the process.
    QObject::disconnect(&engine.cdbProcess(),
                        QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &engine,
                        nullptr);
    // The doubled backslashes leave the escapes for printf to expand. It prints three complete
    // lines, each ended by a carriage return and a line feed, and then "unfinished" with no line
    // end. The third line is "a\rb\r\r\n", of which "a\rb\r" must remain.
    engine.cdbProcess().start(QLatin1String("printf"),
                              {QLatin1String("0:000> <orbelincdbext>|R|0|0|pid|4711\\r\\n"
                                             "ModLoad: 00400000 00420000   app.exe\\r\\n"
                                             "a\\rb\\r\\r\\nunfinished")});
    QVERIFY(engine.cdbProcess().waitForFinished(10000));
    QTRY_COMPARE(reply.calls, 1);
    QCOMPARE(reply.data.data(), QByteArray("4711"));
    // This is the last complete line of the output. Once it is logged the lines before it have
    // been handled too, so the checks for missing text below do not pass just because they ran too
    // early.
    QTRY_VERIFY(engine.logged(ChannelMisc, QLatin1String("a\rb\r")));
    QVERIFY(engine.logged(ChannelStatusBar, QLatin1String("Module loaded: app.exe")));
    QVERIFY(!engine.loggedPart(QLatin1String("unfinished")));
    // The module line is turned into a status bar message and does not appear in its raw form.
    QVERIFY(!engine.loggedPart(QLatin1String("ModLoad")));
}

void tst_CdbEngine::events_data()
{
    QTest::addColumn<QByteArray>("line");
    // The number in front is the message channel. The list is compared as a whole, so an entry too
    // many fails as well.
    QTest::addColumn<QStringList>("logged"); // "channel:text", in order
    QTest::addColumn<QString>("task");       // "type:file:line:description"

    // Three characters in UTF-16, low byte first: "h", an e with acute accent and a line feed. The
    // length is given because of the zero bytes. The extension sends program output as Base64,
    // which keeps the line feed from breaking the channel's line.
    const QByteArray utf16("h\0\xe9\0\n\0", 6);
    QTest::newRow("program output")
        << "<orbelincdbext>|E|-1|0|debuggee_output|" + utf16.toBase64()
        << QStringList{QString::fromUtf8("9:h\xc3\xa9\n")} << QString();
    QTest::newRow("event") << QByteArray("<orbelincdbext>|E|-1|0|event|Breakpoint 1 hit")
                           << QStringList{"12:Breakpoint 1 hit"} << QString();
    // With token -1 there is no command to answer, so the payload goes to the log as a remark.
    QTest::newRow("reply without token")
        << QByteArray("<orbelincdbext>|R|-1|0|pid|note") << QStringList{"8:note"} << QString();
    QTest::newRow("unknown") << QByteArray("<orbelincdbext>|E|-1|0|whatever|x") << QStringList()
                             << QString();
    // Codes arrive in decimal. This one is 0x4000001F, and like the thread name code 0x406D1388 in
    // the next row it is passed over without a message or a task.
    QTest::newRow("wow64 breakpoint")
        << QByteArray("<orbelincdbext>|E|-1|0|exception|exceptionCode=\"1073741855\"")
        << QStringList() << QString();
    QTest::newRow("thread name")
        << QByteArray("<orbelincdbext>|E|-1|0|exception|exceptionCode=\"1080890248\"")
        << QStringList() << QString();
    const QString breakIn = QLatin1String(
        "\nException at 0x0, code: 0x80000003: breakpoint, flags=0x0 (first chance) in "
        "ntdll!DbgBreakPoint");
    // 2147483651 is 0x80000003. A break-in is logged, but it makes no task, because it does not
    // point to a mistake in the program. Fields the event leaves out, such as the address, are
    // shown as 0.
    QTest::newRow("break-in")
        << QByteArray("<orbelincdbext>|E|-1|0|exception|exceptionCode=\"2147483651\","
                      "exceptionFunction=\"ntdll!DbgBreakPoint\"")
        << QStringList{QLatin1String("12:") + breakIn} << QString();
    const QString violation = QLatin1String(
        "\nException at 0x401000, code: 0xc0000005: write access violation at: 0x1000, "
        "flags=0x0 (first chance)");
    // The decimal fields become hexadecimal text: 4198400 is 0x401000 and 4096 is 0x1000. The
    // first information field, 1, makes it a write access. The task holds file and line in fields
    // of their own, so its description lacks the " at /src/a.cpp:12" that the log has.
    QTest::newRow("access violation")
        << QByteArray("<orbelincdbext>|E|-1|0|exception|exceptionCode=\"3221225477\","
                      "exceptionAddress=\"4198400\",exceptionInformation0=\"1\","
                      "exceptionInformation1=\"4096\",exceptionFile=\"/src/a.cpp\","
                      "exceptionLine=\"12\"")
        << QStringList{QLatin1String("12:") + violation + QLatin1String(" at /src/a.cpp:12")}
        << QLatin1String("1:/src/a.cpp:12:") + violation.trimmed();
    const QString cpp = QLatin1String(
        "\nException at 0x0, code: 0xe06d7363: C++ exception, flags=0x1 (execution cannot be "
        "continued) (first chance)");
    // 3765269347 is 0xE06D7363. This one is logged twice, on channel 12 and, with a line feed
    // added, on channel 9. Its task is of type 2, where the access violation has type 1, and
    // without a source position it has an empty file and line -1.
    QTest::newRow("C++ exception")
        << QByteArray("<orbelincdbext>|E|-1|0|exception|exceptionCode=\"3765269347\","
                      "exceptionFlags=\"1\"")
        << QStringList{QLatin1String("12:") + cpp, QLatin1String("9:") + cpp + QLatin1Char('\n')}
        << QLatin1String("2::-1:") + cpp.trimmed();
}

// What the extension reports on its own, without a command asking.
void tst_CdbEngine::events()
{
    QFETCH(QByteArray, line);
    QFETCH(QStringList, logged);
    QFETCH(QString, task);

    QStringList tasks;
    // The lambda writes to a local of this function, while the hub lives on after it. The
    // connection is therefore kept, to be cut by hand.
    const QMetaObject::Connection connection = QObject::connect(
        ProjectExplorer::TaskHub::instance(), &ProjectExplorer::TaskHub::taskAdded,
        [&tasks](const ProjectExplorer::Task &t) {
            // Other parts of the application may add tasks as well; those of another category do
            // not count here.
            if (t.category == Core::Id("DebugRuntime"))
                tasks << QString::fromLatin1("%1:%2:%3:%4").arg(int(t.type))
                             .arg(t.file.toString()).arg(t.line).arg(t.description);
        });
    RecordingCdb engine(sessionParameters(AttachExternal));
    // No accessible line is fed beforehand: events are handled in any case, and the recorded
    // messages stem from this one line alone.
    engine.handleOutputLine(line);
    // Comes before the comparisons, since a failing one returns and would leave the hub with a
    // reference to a list that is gone.
    QObject::disconnect(connection);
    QCOMPARE(engine.messages, logged);
    QCOMPARE(tasks, task.isEmpty() ? QStringList() : QStringList{task});
}

// Typed into the log window: raw, and only for C++.
void tst_CdbEngine::typedCommands()
{
    RecordingCdb engine(sessionParameters(AttachExternal));
    engine.feed({accessibleLine()});
    // The language decides: the same text given for QML must not reach CDB.
    engine.executeDebuggerCommand(QLatin1String("dv /t \"x\""), QmlLanguage);
    QVERIFY(engine.written.isEmpty());
    engine.executeDebuggerCommand(QLatin1String("dv /t \"x\""), CppLanguage);
    // Neither a token nor .echo markers are added, and the quotes inside are not escaped.
    QCOMPARE(engine.written, QList<QByteArray>{"dv /t \"x\"\n"});
}

void tst_CdbEngine::acceptedBreakpoints_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("accepted");

    // Kinds of breakpoints the engine must turn down. A kind added to the enumeration later is
    // expected to be accepted until it is listed here.
    const QList<int> refused{BreakpointAtFork, BreakpointAtSyscall, WatchpointAtExpression,
                             BreakpointOnQmlSignalEmit, BreakpointAtJavaScriptThrow};
    // Goes through the enumeration from its first real value up to, but not including,
    // LastBreakpointType, so no kind can be forgotten. The display names serve as row names.
    for (int type = BreakpointByFileAndLine; type < LastBreakpointType; ++type)
        QTest::newRow(qPrintable(typeDisplayName(BreakpointType(type))))
            << type << !refused.contains(type);
}

void tst_CdbEngine::acceptedBreakpoints()
{
    QFETCH(int, type);
    QFETCH(bool, accepted);

    BreakpointParameters params{BreakpointType(type)};
    // Filled in for every kind, so that a refusal can only come from the type and not from a
    // missing location.
    params.fileName = QLatin1String("/src/a.cpp");
    params.lineNumber = 3;
    params.functionName = QLatin1String("f");
    params.address = 0x1000;
    params.expression = QLatin1String("x");
    BreakHandler handler;
    handler.appendBreakpoint(params);
    QVERIFY(!handler.allBreakpoints().isEmpty());
    // Accepting is decided without a running session, so no line is fed to the engine.
    RecordingCdb engine(sessionParameters(AttachExternal));
    QCOMPARE(engine.acceptsBreakpoint(handler.allBreakpoints().last()), accepted);
}

// --- Sessions over the fake CDB

// The transcript with what differs between runs named.
static QByteArray normalized(QByteArray text, const QList<QPair<QByteArray, QByteArray>> &names)
{
    // The names are applied one after the other to the whole text, so a later one also sees what
    // an earlier one has put in. The text is a copy, the caller's transcript stays as it is.
    for (const auto &name : names)
        text.replace(name.first, name.second);
    return text;
}

void tst_CdbEngine::launchGolden_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("terminal");
    // Rules for the fake CDB, one per line; empty means that it just keeps to its standard
    // behavior.
    QTest::addColumn<QByteArray>("scenario");
    QTest::addColumn<QString>("logged"); // a line of the launch log

    // Lets the program exit with code 0 instead of running on, so the session comes to its end
    // without the test doing anything.
    const QByteArray exits = "stop => exit 0\n";
    QTest::newRow("program") << "program" << int(StartExternalProgram) << false << exits
                             << "running as";
    // With the stub, the program is started first and CDB attaches to it, hence the different line
    // in the log.
    QTest::newRow("console stub") << "stub" << int(StartExternalProgram) << true << exits
                                  << "Attaching to";
    QTest::newRow("attach") << "attach" << int(AttachExternal) << false << exits
                            << "running as";
    QTest::newRow("crashed") << "crashed" << int(AttachCrashedExternal) << false << exits
                             << "running as";
    // Looks for the masked form, which shows that the channel is logged at all and that its
    // password is replaced.
    QTest::newRow("remote") << "remote" << int(AttachToRemoteServer) << false << exits
                            << "password=****";
    // A core file has no program that could exit, so there is no rule, and the test quits the
    // debugger itself.
    QTest::newRow("core") << "core" << int(AttachCore) << false << QByteArray() << "running as";
}

// The lines CDB reads in each start mode, the state changes, and the end:
// "q" (or "shutdownex" and "qq") once the program exited.
void tst_CdbEngine::launchGolden()
{
    QFETCH(QString, name);
    QFETCH(int, mode);
    QFETCH(bool, terminal);
    QFETCH(QByteArray, scenario);
    QFETCH(QString, logged);

    FakeCdbSession s;
    QVERIFY(s.dir.isValid());
    DebuggerRunParameters rp = s.parameters(mode, writeScenario(s.dir, scenario));
    // Set for every mode alike; the transcript shows which of these values a mode passes to CDB.
    rp.processArgs = QLatin1String("a b");
    rp.attachPID = 4711;
    rp.crashEventParameter = QLatin1String("123");
    rp.coreFile = QLatin1String("/work/core.dmp");
    rp.remoteChannel = QLatin1String("tcp:server=host,port=9,password=secret");
    rp.useTerminal = terminal;
    // The stub starts the program for real, so it has to exist and to be still there when CDB
    // attaches. Sixty seconds outlast the 15 seconds the test waits.
    if (terminal) {
        rp.executable = QLatin1String("/bin/sleep");
        rp.processArgs = QLatin1String("60");
    }
    s.start(rp);
    // With a core file the session comes to rest in InferiorUnrunnable and would stay there;
    // quitting starts the shutdown that the other modes get from the program's exit.
    if (mode == AttachCore) {
        QVERIFY2(s.reached(InferiorUnrunnable), qPrintable(s.engine->log()));
        s.engine->quitDebugger();
    }
    QVERIFY2(QTest::qWaitFor([&] { return s.finished(); }, 15000), qPrintable(s.engine->log()));
    QVERIFY2(s.engine->loggedPart(logged), qPrintable(s.engine->log()));
    // The remote row is the one at stake, but the check costs nothing in the others: the password
    // must appear nowhere in the log.
    QVERIFY(!s.engine->loggedPart(QLatin1String("secret")));

    QList<QPair<QByteArray, QByteArray>> names{
        {QDir::toNativeSeparators(DebuggerItemManager::helperFilesDirectory()).toUtf8(),
         "<helpers>"}};
    // Process ids differ from run to run and are read from the log: "... running as 1234" makes
    // every 1234 in the transcript "<cdb-pid>", and "Attaching to 1235..." does the same for
    // "<program-pid>".
    for (const QString &message : qAsConst(s.engine->messages)) {
        static const QRegularExpression pid(QLatin1String(" running as (\\d+)$"));
        static const QRegularExpression stub(QLatin1String("Attaching to (\\d+)\\.\\.\\.$"));
        QRegularExpressionMatch m = pid.match(message);
        if (m.hasMatch())
            names.append({m.captured(1).toLatin1(), "<cdb-pid>"});
        m = stub.match(message);
        if (m.hasMatch())
            names.append({m.captured(1).toLatin1(), "<program-pid>"});
    }
    // The states are appended as one line, so the golden file fixes their order along with the
    // lines CDB has read.
    const QByteArray actual = normalized(s.transcript(), names) + "states: "
                              + s.states.join(QLatin1Char(' ')).toLatin1() + '\n';
    QByteArray diff;
    QVERIFY2(TestLib::matchesGoldenFile(actual, QLatin1String(VORTANE_CDBENGINE_DATA "/") + name
                                                    + QLatin1String(".expected"),
                                        &diff),
             diff.constData());
}

void tst_CdbEngine::setupFailure_data()
{
    QTest::addColumn<QString>("cdb");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("removeExtension");
    // Text of the message box. The "..." form is for a message that ends in the system's own
    // words, which differ between platforms.
    QTest::addColumn<QString>("message"); // whole, or its start ending in "..."

    const QString fake = QLatin1String(VORTANE_FAKECDB);
    QTest::newRow("no executable") << QString() << 1 << false
                                   << "There is no CDB executable specified.";
    QTest::newRow("unsupported start mode") << fake << 7 << false
                                            << "Internal error: Unsupported start mode 7.";
    // The placeholder is filled in by the test, which knows the path of the library.
    QTest::newRow("extension missing")
        << fake << 1 << true
        << QString::fromLatin1("Internal error: The extension %1 cannot be found.\n"
                               "If you build Vortane from sources, check out "
                               "https://downloads.vortane.org/cdbextension.");
    // The path does not exist, so the failure comes from starting the process, after the checks of
    // the first rows have passed.
    QTest::newRow("cannot start") << QString::fromLatin1("/nonexistent/cdb") << 1 << false
                                  << "Internal error: Cannot start process /nonexistent/cdb: ...";
    // Mode 2 with a terminal: the console stub refuses the arguments.
    QTest::newRow("console stub cannot start")
        << fake << -2 << false << "The console process \"/bin/sleep\" could not be started.";
}

void tst_CdbEngine::setupFailure()
{
    QFETCH(QString, cdb);
    // A negative number asks for a terminal, and its absolute value is the start mode: -2 means
    // mode 2 with the console stub.
    QFETCH(int, mode);
    QFETCH(bool, removeExtension);
    QFETCH(QString, message);

    // The real library file is removed for one of the rows, so its content is read beforehand and
    // written back at the end of the function.
    const QString extension = extensionLibraryPath(false);
    QFile saved(extension);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray content = saved.readAll();
    saved.close();
    if (removeExtension) {
        QVERIFY(QFile::remove(extension));
        message = message.arg(QDir::toNativeSeparators(extension));
    }

    FakeCdbSession s;
    DebuggerRunParameters rp = s.parameters(qAbs(mode), QString());
    rp.debuggerCommand = cdb;
    if (mode < 0) {
        rp.useTerminal = true;
        rp.executable = QLatin1String("/bin/sleep");
        // A quote that is never closed, so the arguments cannot be split and the stub fails before
        // any program runs.
        rp.processArgs = QLatin1String("\"10");
    }
    s.start(rp);
    QMessageBox *box = nullptr;
    // The box appears only once the event loop runs. The assignment inside the condition is
    // repeated until a box with this title is found, and the pointer is then used below.
    QTRY_VERIFY_WITH_TIMEOUT((box = TestLib::visibleBox(QLatin1String("Failed to Start the Debugger"))),
                             10000);
    // Cuts off the three dots and compares just the beginning. The box's text is printed on
    // failure, as QVERIFY2 would otherwise not show it.
    if (message.endsWith(QLatin1String("...")))
        QVERIFY2(box->text().startsWith(message.chopped(3)), qPrintable(box->text()));
    else
        QCOMPARE(box->text(), message);
    QVERIFY(s.engine->logged(ChannelError, box->text()));
    QTRY_VERIFY(s.finished());
    // The failure has to be the first state recorded, and there must be just one: a second would
    // mean that two places in the engine reported the same error.
    QCOMPARE(s.states.value(0), QLatin1String("EngineSetupFailed"));
    QCOMPARE(s.states.count(QLatin1String("EngineSetupFailed")), 1);
    // The fake CDB has read nothing, so the failed setup was noticed before any command went out.
    QVERIFY(s.transcript().isEmpty());

    if (removeExtension) {
        QFile restored(extension);
        QVERIFY(restored.open(QIODevice::WriteOnly));
        QCOMPARE(restored.write(content), content.size());
    }
}

void tst_CdbEngine::pidReply_data()
{
    // What the fake answers to the pid command: R with a payload, or N with an error text. Empty
    // leaves it to answer with its own process id.
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("setUp");
    QTest::addColumn<qint64>("pid"); // -1: the fake's own

    QTest::newRow("own pid") << QByteArray() << true << qint64(-1);
    // Text, zero and a negative number are all stored as 0, and the setup goes on regardless. Only
    // an error reply, as in the last row, makes it fail.
    QTest::newRow("not a number") << QByteArray("R abc") << true << qint64(0);
    QTest::newRow("zero") << QByteArray("R 0") << true << qint64(0);
    QTest::newRow("negative") << QByteArray("R -5") << true << qint64(0);
    QTest::newRow("error") << QByteArray("N Access is denied.") << false << qint64(0);
}

void tst_CdbEngine::pidReply()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, setUp);
    QFETCH(qint64, pid);

    FakeCdbSession s;
    QByteArray scenario = "stop => exit 0\n";
    // Adds a rule for the extension command whose text begins with "pid", for example "ext ^pid =>
    // R abc".
    if (!reply.isEmpty())
        scenario += "ext ^pid => " + reply + '\n';
    s.start(s.parameters(AttachExternal, writeScenario(s.dir, scenario)));
    // Neither a process id nor the 0 that some rows expect, so a state that was never reached does
    // not pass for one of these.
    qint64 pidAtSetup = -2;
    qint64 cdbPid = -2;
    // Both ids are taken at the moment setup ends. Later would be too late: QProcess gives 0 as
    // the id of a process that is no longer running, and the session is over when the comparison
    // is made.
    QObject::connect(s.engine, &DebuggerEngine::stateChanged, [&](DebuggerState state) {
        if (state == InferiorSetupOk || state == InferiorSetupFailed) {
            pidAtSetup = s.engine->inferiorPid();
            cdbPid = s.engine->cdbProcess().processId();
        }
    });
    QVERIFY2(QTest::qWaitFor([&] { return s.finished(); }, 15000), qPrintable(s.engine->log()));
    QCOMPARE(s.states.contains(QLatin1String("InferiorSetupOk")), setUp);
    // For -1 the pid has to be that of the started CDB process, because the fake reports itself as
    // the program.
    QCOMPARE(pidAtSetup, pid < 0 ? cdbPid : pid);
    if (!setUp) {
        QVERIFY(s.states.contains(QLatin1String("InferiorSetupFailed")));
        QVERIFY(s.engine->logged(ChannelError,
                                 QLatin1String("Failed to determine inferior pid: Access is denied.")));
    }
}

// A break-in is a SIGINT to the program's process, which the fake answers
// with a stop in ntdll!DbgBreakPoint.
void tst_CdbEngine::interrupt()
{
    FakeCdbSession s;
    // Makes the program keep running, so there is something to interrupt.
    s.start(s.parameters(AttachExternal, writeScenario(s.dir, "stop => running\n")));
    QVERIFY2(s.reached(InferiorRunOk), qPrintable(s.engine->log()));
    s.engine->requestInterruption();
    // The fake plays both CDB and the program, so the process interrupted is the CDB process
    // itself.
    QVERIFY(s.engine->logged(ChannelMisc, QString::fromLatin1("Interrupting process %1...")
                                              .arg(s.engine->cdbProcess().processId())));
    // The transcript proves that the signal arrived; the check after it, that the stop it caused
    // has given access to the session back.
    QTRY_VERIFY_WITH_TIMEOUT(s.transcript().contains("! SIGINT"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(s.engine->isAccessible(), 10000);
    QVERIFY(s.finish());
}

void tst_CdbEngine::abortTwiceKills()
{
    FakeCdbSession s;
    s.start(s.parameters(AttachExternal, writeScenario(s.dir, "stop => running\n")));
    QVERIFY2(s.reached(InferiorRunOk), qPrintable(s.engine->log()));
    // Called twice in a row, without the event loop running in between. The first call has no time
    // to take effect before the second one follows.
    s.engine->abortDebugger();
    s.engine->abortDebugger();
    QVERIFY(s.engine->logged(ChannelDebug, QLatin1String("ABORTING DEBUGGER. FIRST TIME.")));
    QVERIFY(s.engine->logged(ChannelDebug, QLatin1String("ABORTING DEBUGGER. SECOND TIME.")));
    QTRY_VERIFY_WITH_TIMEOUT(s.finished(), 15000);
    // CDB was never told to quit, so it was ended by force.
    QVERIFY(!s.received().contains("q"));
}

// A reply that never comes does not keep CDB alive: it is terminated.
void tst_CdbEngine::shutdownWithPendingReplyKills()
{
    FakeCdbSession s;
    // A core session rests in a state where no program runs, so nothing but the missing reply can
    // delay the shutdown.
    DebuggerRunParameters rp = s.parameters(AttachCore, writeScenario(s.dir, QByteArray()));
    rp.coreFile = QLatin1String("/work/core.dmp");
    s.start(rp);
    QVERIFY2(s.reached(InferiorUnrunnable), qPrintable(s.engine->log()));
    // The line that is to stay unanswered. Here the command carries the extension's prefix,
    // because a CDB has been started, unlike in written().
    s.engine->swallowed = "!orbelincdbext32.hang";
    s.engine->runCommand(DebuggerCommand("hang", CdbExtensionCommand, [](const DebuggerResponse &) {}));
    s.engine->quitDebugger();
    QTRY_VERIFY_WITH_TIMEOUT(s.finished(), 15000);
    QVERIFY(!s.received().contains("q"));
    // Ending CDB by force must still take the engine through to its final state.
    QCOMPARE(s.states.last(), QLatin1String("DebuggerFinished"));
}

// Toggled while the program runs, the mode reaches CDB at the next idle
// report; toggled twice, nothing is sent.
void tst_CdbEngine::instructionModeAtIdle()
{
    Utils::SavedAction *action = settingAction(OperateByInstruction);
    QVERIFY(action);
    const bool old = action->isChecked();
    // Set before the session starts, so that the engine begins with the mode switched on.
    action->setChecked(true);

    FakeCdbSession s;
    s.start(s.parameters(AttachExternal, writeScenario(s.dir, "stop => running\n")));
    QVERIFY2(s.reached(InferiorRunOk), qPrintable(s.engine->log()));
    QVERIFY(!s.received().contains("l+t"));
    // Three triggers take the mode from on to off, on and off again, which leaves it different
    // from what CDB was last told.
    action->trigger(); // off
    action->trigger(); // on again
    action->trigger(); // off
    // While the program runs CDB reads no commands, so the change must wait. The engine's list
    // holds lines with their line feed, the fake's list without.
    QVERIFY(!s.engine->written.contains("l+t\n"));
    s.engine->requestInterruption();
    QTRY_VERIFY_WITH_TIMEOUT(s.received().contains("l+s"), 10000);
    const QList<QByteArray> received = s.received();
    // "l+s" has to come directly after "l+t". Were both missing, the left side would be 0 and the
    // right side -1, so the check cannot pass by accident.
    QCOMPARE(received.indexOf("l+t") + 1, received.indexOf("l+s"));
    // Three triggers, one command: what counts is the mode at the idle report, not the number of
    // changes.
    QCOMPARE(received.count("l+t"), 1);
    QVERIFY(s.finish());
    // The action belongs to the application and is shared by the tests, so its old state is put
    // back.
    action->setChecked(old);
}

// Replaces the main function Qt Test would generate, because settings, the task hub and message
// boxes need the application around them. The result of the run becomes the exit code.
int main(int argc, char **argv)
{
    tst_CdbEngine test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_cdbengine.moc"

// The CDB engine's breakpoint commands and listing entries, and its
// synchronisation with the breakpoint model over the fake CDB.

#include <debugger/breakhandler.h>
#include <debugger/cdb/breakpointcorrectioncontext.h>
#include <debugger/cdb/cdbengine.h>
#include <debugger/debuggeractions.h>
#include <debugger/debuggerprotocol.h>
#include <debugger/debuggerservices.h>

#include <cppeditor/cppeditordocument.h>
#include <cpptools/cppmodelmanager.h>

#include <testlib/cdbsession.h>
#include <testlib/debuggersettingvalue.h>
#include <testlib/hostilefiles.h>
#include <testlib/insidevortane.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;
using CdbTest::FakeCdbSession;
using CdbTest::RecordingCdb;
using CdbTest::sessionParameters;

// Allows the parameters to be a column of a test table. The macro specialises a Qt template and
// therefore has to stand outside any namespace.
Q_DECLARE_METATYPE(Debugger::Internal::BreakpointParameters)

namespace {

// Without a module the command names the function alone, "foo"; with "app" it becomes "app!foo".
BreakpointParameters function(const QString &name, const QString &module = QString())
{
    BreakpointParameters params(BreakpointByFunction);
    params.functionName = name;
    params.module = module;
    return params;
}

BreakpointParameters fileAndLine(const QString &file, int line)
{
    BreakpointParameters params(BreakpointByFileAndLine);
    params.fileName = file;
    params.lineNumber = line;
    return params;
}

// Serves address breakpoints and data breakpoints alike. The size is of use to the latter, where 0
// ends up as one byte in the command.
BreakpointParameters atAddress(BreakpointType type, quint64 address, quint32 size = 0)
{
    BreakpointParameters params(type);
    params.address = address;
    params.size = size;
    return params;
}

// The handler gives back no handle here, so the new breakpoint is taken as the last one of the
// list.
Breakpoint addBreakpoint(const BreakpointParameters &params)
{
    breakHandler()->appendBreakpoint(params);
    return breakHandler()->allBreakpoints().last();
}

// "$N" is the CDB number of the N-th breakpoint, "$N.M" that number plus M.
QByteArray expand(QByteArray text, const Breakpoints &breakpoints)
{
    // One digit names the breakpoint, so a test can refer to nine at most. With a breakpoint of
    // major number 3, "$1" becomes 100300 and "$1.2" becomes 100302.
    static const QRegularExpression placeholder(QLatin1String("\\$(\\d)(?:\\.(\\d+))?"));
    QString result = QString::fromUtf8(text);
    QRegularExpressionMatch match;
    // Each round searches the changed text from the start. The number put in holds no dollar sign,
    // so the loop comes to an end.
    while ((match = placeholder.match(result)).hasMatch()) {
        const int index = match.captured(1).toInt() - 1;
        // Without a ".M" part the second capture is empty and toInt() gives 0, so nothing is
        // added.
        const int number = cdbBreakpointNumber(breakpoints.value(index).id())
                           + match.captured(2).toInt();
        result.replace(match.capturedStart(), match.capturedLength(), QString::number(number));
    }
    return result.toUtf8();
}

QList<QByteArray> expand(const QList<QByteArray> &lines, const Breakpoints &breakpoints)
{
    QList<QByteArray> result;
    for (const QByteArray &line : lines)
        result << expand(line, breakpoints);
    return result;
}

// A scenario of this folder with the numbers of the breakpoints filled in.
QString scenario(const FakeCdbSession &s, const QString &name, const Breakpoints &breakpoints,
                 const QByteArray &banner = QByteArray())
{
    QFile in(QLatin1String(VORTANE_CDBBREAKPOINTS_SCENARIOS "/") + name
             + QLatin1String(".scenario"));
    // An empty path tells of a file that could not be read or written in full.
    if (!in.open(QIODevice::ReadOnly))
        return QString();
    QByteArray text = in.readAll();
    // An empty banner simply takes the "$B" mark out.
    text.replace("$B", banner);
    text = expand(text, breakpoints);
    // The filled-in copy goes to the session's own directory, since the breakpoint numbers differ
    // from run to run and the template has to keep its placeholders.
    const QString path = s.dir.filePath(name + QLatin1String(".scenario"));
    QFile out(path);
    // The destructor of out closes the file on return, which writes buffered text before the
    // caller hands the path on.
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
        return QString();
    return path;
}

// A listing request as breakpointTraffic() returns it, with the token already replaced, for use in
// expected lists.
const QByteArray listing = "!orbelincdbext32.breakpoints -t N -v";

// What CDB read about breakpoints, with listing tokens as "N"; only the
// lines after `after` when it is given.
QList<QByteArray> breakpointTraffic(const FakeCdbSession &s, const QByteArray &after = QByteArray())
{
    static const QRegularExpression token(QLatin1String(" -t \\d+"));
    QList<QByteArray> lines;
    // Without a start line everything counts. Otherwise collecting begins after the first line
    // equal to it and does not stop again, so the commands of later break-ins are included.
    bool started = after.isEmpty();
    for (const QByteArray &line : s.transcript().split('\n')) {
        if (!started) {
            started = line == after;
            continue;
        }
        // The transcript marks what CDB read with "< "; its other lines are of no interest here.
        if (!line.startsWith("< "))
            continue;
        const QByteArray text = line.mid(2);
        // These are compared as beginnings of a line: "bu" also covers "bu100300", and "~" covers
        // commands with a thread prefix such as "~5 bu100300".
        static const QList<QByteArray> commands{"bu", "ba", "bd", "be", "bc", "~", "g"};
        // The token changes from request to request, so it is replaced by "N" to make requests
        // comparable with the constant above.
        if (text.contains(".breakpoints "))
            lines << QString::fromUtf8(text).replace(token, QLatin1String(" -t N")).toUtf8();
        else if (std::any_of(commands.cbegin(), commands.cend(),
                             [&text](const QByteArray &c) { return text.startsWith(c); }))
            lines << text;
    }
    return lines;
}

// Asks for at least this many listings, not exactly, because another one may arrive while the
// caller is still polling.
bool listed(const FakeCdbSession &s, int times)
{
    return breakpointTraffic(s).count(listing) >= times;
}

// Puts the whole response into one line, so a failed comparison shows all its fields at once.
// Flags appear as 0 or 1 and the address in hexadecimal.
QString responseText(const BreakpointResponse &r)
{
    return QString::fromLatin1("%1 enabled=%2 pending=%3 module=%4 file=%5 line=%6 address=0x%7 "
                               "ignore=%8 thread=%9")
        .arg(r.id.toString()).arg(r.enabled).arg(r.pending).arg(r.module, r.fileName)
        .arg(r.lineNumber).arg(r.address, 0, 16).arg(r.ignoreCount).arg(r.threadSpec);
}

// How the session ends is not under test here: abort, then kill.
bool end(FakeCdbSession &s)
{
    if (s.finished())
        return true;
    s.engine->abortDebugger();
    s.engine->abortDebugger();
    // Waits up to ten seconds with the event loop running; false then fails the QVERIFY of the
    // caller.
    return QTest::qWaitFor([&s] { return s.finished(); }, 10000);
}

} // namespace

// Three groups of tests: pure functions, replies fed to an engine that has no CDB process, and
// whole sessions over the fake CDB. They share the breakpoint model, which cleanup() empties after
// each data row.
class tst_CdbBreakpoints : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void command_data();
    void command();
    void removeCommand();
    void numberFromCdb_data();
    void numberFromCdb();
    void listingEntry_data();
    void listingEntry();
    void obtainedText();
    void runtimeLibrary_data();
    void runtimeLibrary();
    void listingFailures_data();
    void listingFailures();
    void ambiguousReplyLines_data();
    void ambiguousReplyLines();
    void locationsOfReplacedBreakpoint_data();
    void locationsOfReplacedBreakpoint();
    void removedLocationsNotAskedFor();

    void insertionAtSetup();
    void ambiguousLocations_data();
    void ambiguousLocations();
    void locationsFollowEnabling();
    void lineCorrection_data();
    void lineCorrection();
    void correctionParsesEachFileOnce();
    void correctionOfHostileFiles_data();
    void correctionOfHostileFiles();
    void changesWhileRunning();
    void editsWithEnabling_data();
    void editsWithEnabling();
};

void tst_CdbBreakpoints::cleanup()
{
    for (const Breakpoint &bp : breakHandler()->allBreakpoints())
        bp.removeBreakpoint();
    // Removal may finish only in the event loop. A breakpoint left behind would be picked up by
    // the next test's engine and add commands to the traffic it compares.
    QTRY_VERIFY(breakHandler()->allBreakpoints().isEmpty());
}

// --- Pure

void tst_CdbBreakpoints::command_data()
{
    QTest::addColumn<BreakpointParameters>("params");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor"); // > 0: a location, given as response id
    QTest::addColumn<bool>("oneShot");
    QTest::addColumn<QByteArray>("expected");

    // An ignore count of 2 means stopping at the third pass, so the command ends in 0n3, 0n being
    // CDB's prefix for decimal. Thread 5 turns into the prefix "~5".
    BreakpointParameters foo = function(QLatin1String("foo"), QLatin1String("app"));
    foo.ignoreCount = 2;
    foo.threadSpec = 5;
    QTest::newRow("thread, number, module, pass count")
        << foo << 3 << 0 << false << QByteArray("~5 bu100300 app!foo 0n3");
    // Major 0 makes an invalid id, as for a run to line, so the command carries no number;
    // one-shot adds "/1".
    QTest::newRow("one-shot run to line")
        << fileAndLine(QLatin1String("/src/main.cpp"), 12) << 0 << 0 << true
        << QByteArray("bu /1 `/src/main.cpp:12`");
    // Size 0 is raised to 1 in the command, giving "r1".
    QTest::newRow("data breakpoint of size 0")
        << atAddress(WatchpointAtAddress, 0x1000) << 1 << 0 << false
        << QByteArray("ba100100 r1 0x1000");
    // Thread 0 is a real thread and has to get its prefix, unlike the default of -1. The address
    // comes out in lower case.
    BreakpointParameters data = atAddress(WatchpointAtAddress, 0xABC, 4);
    data.threadSpec = 0;
    QTest::newRow("data breakpoint of thread 0")
        << data << 1 << 0 << false << QByteArray("~0 ba100100 r4 0xabc");
    // The address needs more than 32 bits, so it must not be cut on its way into the command.
    QTest::newRow("address") << atAddress(BreakpointByAddress, 0x140001000ULL) << 2 << 0 << false
                             << QByteArray("bu100200 0x140001000");
    // The number is 100000 plus 100 times the major plus the minor: 4.2 gives 100000 + 400 + 2 =
    // 100402.
    QTest::newRow("location of an ambiguous breakpoint")
        << atAddress(BreakpointByAddress, 0x401000) << 4 << 2 << false
        << QByteArray("bu100402 0x401000");

    // Both values are set so that the row can show them being left out: neither "~2" nor "0n4"
    // appears.
    BreakpointParameters thrown(BreakpointAtThrow);
    thrown.ignoreCount = 3;
    thrown.threadSpec = 2;
    QTest::newRow("throw: no pass count, no thread")
        << thrown << 4 << 0 << false << QByteArray("bu100400 CxxThrowException");
    QTest::newRow("catch") << BreakpointParameters(BreakpointAtCatch) << 5 << 0 << false
                           << QByteArray("bu100500 __CxxCallCatchBlock");
    // The highest major number: 100000 + 65535 * 100 = 6653500. The one-shot flag stands between
    // the number and the name.
    QTest::newRow("break at main") << BreakpointParameters(BreakpointAtMain) << 65535 << 0 << true
                                   << QByteArray("bu6653500 /1 main");
    QTest::newRow("exec") << BreakpointParameters(BreakpointAtExec) << 8 << 0 << false
                          << QByteArray("bu100800 kernel32!CreateProcessW");

    // The mapping in command() replaces just the leading "/work/src" by "C:\build", so the slash
    // before a.cpp stays. The module goes inside the back quotes.
    BreakpointParameters mapped = fileAndLine(QLatin1String("/work/src/a.cpp"), 7);
    mapped.module = QLatin1String("app");
    QTest::newRow("module and mapped path")
        << mapped << 1 << 0 << false << QByteArray("bu100100 `app!C:\\build/a.cpp:7`");
    // With the name alone there is no folder left for the mapping to match.
    BreakpointParameters nameOnly = fileAndLine(QLatin1String("/work/src/a.cpp"), 7);
    nameOnly.pathUsage = UseFileName;
    QTest::newRow("file name only, not mapped")
        << nameOnly << 1 << 0 << false << QByteArray("bu100100 `a.cpp:7`");
    // A backslash counts as a separator as well, on whichever system the test runs.
    nameOnly.fileName = QLatin1String("C:\\work\\b.cpp");
    QTest::newRow("file name only of a Windows path")
        << nameOnly << 1 << 0 << false << QByteArray("bu100100 `b.cpp:7`");

    // The commands are put in quotes, so the quotes inside need a backslash each, or CDB would end
    // the string at the first of them.
    BreakpointParameters commands = function(QLatin1String("foo"));
    commands.command = QLatin1String("k; .echo \"done\"");
    QTest::newRow("command with quotes")
        << commands << 2 << 0 << false << QByteArray("bu100200 foo \"k; .echo \\\"done\\\"\"");
    // The command is Latin-1: the first special letter becomes the byte fc, while the euro sign
    // has no place there and turns into a question mark.
    QTest::newRow("Latin-1") << function(QString::fromUtf8("f\xc3\xbc\xe2\x82\xac")) << 2 << 0
                             << false << QByteArray("bu100200 f\xfc?");
    // A type that has no CDB command gives an empty result, which a caller can test for.
    QTest::newRow("not accepted type")
        << BreakpointParameters(WatchpointAtExpression) << 2 << 0 << false << QByteArray();
}

void tst_CdbBreakpoints::command()
{
    QFETCH(BreakpointParameters, params);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(bool, oneShot);
    QFETCH(QByteArray, expected);

    // The first path is put in place of the second: the second is the local folder, the first the
    // one CDB is told.
    const SourcePathMappings mappings{{QLatin1String("C:\\build"), QLatin1String("/work/src")}};
    // A minor number above 0 selects the overload for a location; otherwise the id of the whole
    // breakpoint is used.
    const QByteArray command
        = minor > 0 ? cdbBreakpointCommand(params, mappings, BreakpointResponseId(major, minor),
                                           oneShot)
                    : cdbBreakpointCommand(params, mappings, BreakpointModelId(major), oneShot);
    QCOMPARE(command, expected);
}

void tst_CdbBreakpoints::removeCommand()
{
    // A location is cleared alone. A whole breakpoint clears the range 100400 to 100499, so its
    // locations go with it.
    QCOMPARE(cdbRemoveBreakpointCommand(BreakpointModelId(4, 2)), QByteArray("bc 100402"));
    QCOMPARE(cdbRemoveBreakpointCommand(BreakpointModelId(4)), QByteArray("bc 100400-100499"));
}

void tst_CdbBreakpoints::numberFromCdb_data()
{
    QTest::addColumn<QByteArray>("entry"); // holding "id"
    QTest::addColumn<QString>("id");       // empty: invalid

    QTest::newRow("breakpoint") << QByteArray("id=\"100300\"") << "3";
    QTest::newRow("location") << QByteArray("id=\"100402\"") << "4.2";
    // The last usable number: 100000 + 65535 * 100 + 99. The next one would need major 65536.
    QTest::newRow("highest") << QByteArray("id=\"6653599\"") << "65535.99";
    QTest::newRow("beyond the major") << QByteArray("id=\"6653600\"") << QString();
    // Below 100000, where the numbers of the model begin, so it can't belong to one of its
    // breakpoints.
    QTest::newRow("engine's own") << QByteArray("id=\"99999\"") << QString();
    // Would be major 0 with minor 5, and no breakpoint has major 0.
    QTest::newRow("no major") << QByteArray("id=\"100005\"") << QString();
    QTest::newRow("hexadecimal") << QByteArray("id=\"0x186a0\"") << QString();
    QTest::newRow("text") << QByteArray("id=\"abc\"") << QString();
    QTest::newRow("absent") << QByteArray("other=\"100300\"") << QString();
}

void tst_CdbBreakpoints::numberFromCdb()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, id);

    GdbMi tuple;
    tuple.parseTextAsTuple(entry);
    const BreakpointModelId read = breakpointIdFromCdbNumber(tuple["id"]);
    // An empty expected id asks for an invalid result; the way back to a number is then skipped,
    // as there is none.
    QCOMPARE(read.isValid(), !id.isEmpty());
    if (read.isValid()) {
        QCOMPARE(read.toString(), id);
        // The way back must give the same digits, so that reading and writing numbers stay inverse
        // to each other.
        QCOMPARE(QByteArray::number(cdbBreakpointNumber(read)), tuple["id"].data());
    }
}

void tst_CdbBreakpoints::listingEntry_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("expected");

    // Read into: 9.9 enabled=1 pending=1 module=old file=old.cpp line=9 address=0x99
    // ignore=5 thread=7
    QTest::newRow("all keys")
        << QByteArray("id=\"100300\",enabled=\"true\",deferred=\"false\",module=\"app\","
                      "srcfile=\"/src/a.cpp\",srcline=\"12\",address=\"0x401000\","
                      "passcount=\"3\",thread=\"2\"")
        << "3 enabled=1 pending=0 module=app file=/src/a.cpp line=12 address=0x401000 "
           "ignore=2 thread=2";
    // An absent key leaves its field alone, and that includes pending, which is still set from the
    // start. The id is the only thing read here.
    QTest::newRow("no deferred: still pending, nothing else changes")
        << QByteArray("id=\"100300\"")
        << "3 enabled=1 pending=1 module=old file=old.cpp line=9 address=0x99 ignore=5 thread=7";
    // The pass count is one above the ignore count, so 1 reads as 0. The entry has no id, and the
    // old 9.9 must then become invalid instead of staying.
    QTest::newRow("pass count 1")
        << QByteArray("passcount=\"1\"")
        << "<invalid bkpt> enabled=1 pending=1 module=old file=old.cpp line=9 address=0x99 ignore=0 thread=7";
    // A flag that is present is true for the exact text "true" alone, so both values here count as
    // false.
    QTest::newRow("flags only as \"true\"")
        << QByteArray("enabled=\"TRUE\",deferred=\"1\"")
        << "<invalid bkpt> enabled=0 pending=0 module=old file=old.cpp line=9 address=0x99 ignore=5 thread=7";
    // Numbers follow the C prefixes: 010 is octal 8, and the decimal 4096 is 0x1000.
    QTest::newRow("octal line, decimal address")
        << QByteArray("srcfile=\"b.cpp\",srcline=\"010\",address=\"4096\"")
        << "<invalid bkpt> enabled=1 pending=1 module=old file=b.cpp line=8 address=0x1000 ignore=5 thread=7";
    // A line means nothing without its file, so the old file and the old line both stay.
    QTest::newRow("line without file")
        << QByteArray("srcline=\"12\"")
        << "<invalid bkpt> enabled=1 pending=1 module=old file=old.cpp line=9 address=0x99 ignore=5 thread=7";
    // Unreadable numbers are treated in two ways: line and address drop to 0, while ignore count
    // and thread keep their old values.
    QTest::newRow("no numbers")
        << QByteArray("srcfile=\"b.cpp\",srcline=\"x\",address=\"y\",passcount=\"0x2\","
                      "thread=\"z\"")
        << "<invalid bkpt> enabled=1 pending=1 module=old file=b.cpp line=0 address=0x0 ignore=5 thread=7";
}

void tst_CdbBreakpoints::listingEntry()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, expected);

    BreakpointResponse response;
    // Filled with values that differ from the defaults, so a field left alone can be told from one
    // that was reset.
    response.id = BreakpointResponseId(9, 9);
    response.module = QLatin1String("old");
    response.fileName = QLatin1String("old.cpp");
    response.lineNumber = 9;
    response.address = 0x99;
    response.ignoreCount = 5;
    response.threadSpec = 7;
    GdbMi tuple;
    tuple.parseTextAsTuple(entry);
    parseCdbBreakpoint(tuple, &response);
    QCOMPARE(responseText(response), expected);
}

void tst_CdbBreakpoints::obtainedText()
{
    // A new response is pending, which is why the first text has no address.
    BreakpointResponse response;
    response.id = BreakpointResponseId(3, 1);
    // The number after "#" is the major part of the response id: 3.1 is shown as 3.
    QCOMPARE(formatObtainedBreakpoint(BreakpointModelId(3), response),
             QLatin1String("Obtained breakpoint 3 (#3), pending\n"));
    // Once it is no longer pending, the address, the disabled state and the module are each added
    // to the text.
    response.pending = false;
    response.enabled = false;
    response.address = 0x401ABC;
    response.module = QLatin1String("app");
    QCOMPARE(formatObtainedBreakpoint(BreakpointModelId(3), response),
             QLatin1String("Obtained breakpoint 3 (#3), at 0x401abc, disabled, module: 'app'\n"));
}

void tst_CdbBreakpoints::runtimeLibrary_data()
{
    // The flavor travels through the table as an int and is turned back into the enum in
    // runtimeLibrary().
    QTest::addColumn<int>("flavor");
    QTest::addColumn<QString>("name");

    using Abi = ProjectExplorer::Abi;
    QTest::newRow("2005") << int(Abi::WindowsMsvc2005Flavor) << "MSVCR80";
    QTest::newRow("2008") << int(Abi::WindowsMsvc2008Flavor) << "MSVCR90";
    QTest::newRow("2010") << int(Abi::WindowsMsvc2010Flavor) << "MSVCR100";
    QTest::newRow("2012") << int(Abi::WindowsMsvc2012Flavor) << "MSVCR110";
    QTest::newRow("2013") << int(Abi::WindowsMsvc2013Flavor) << "MSVCR120";
    QTest::newRow("2015") << int(Abi::WindowsMsvc2015Flavor) << "MSVCR140";
    // From here the name has no version number, unlike those for 2005 to 2015.
    QTest::newRow("2017") << int(Abi::WindowsMsvc2017Flavor) << "MSVCRT";
    QTest::newRow("MinGW") << int(Abi::WindowsMSysFlavor) << "MSVCRT";
}

void tst_CdbBreakpoints::runtimeLibrary()
{
    QFETCH(int, flavor);
    QFETCH(QString, name);
    QCOMPARE(msvcRuntimeLibraryName(ProjectExplorer::Abi::OSFlavor(flavor)), name);
}

// --- Replies fed to an engine without CDB

using CdbTest::accessibleLine;

void tst_CdbBreakpoints::listingFailures_data()
{
    QTest::addColumn<QByteArray>("reply");
    // The number before the colon is the channel, so a row checks both where a message goes and
    // what it says.
    QTest::addColumn<QString>("logged"); // the last message, "channel:text"

    // "N" marks a failed extension command; its text has to reach the log unchanged.
    QTest::newRow("error reply") << QByteArray("N|0|0|breakpoints|Extension busy")
                                 << "4:Extension busy";
    // The reply is marked as a success but holds a tuple where a list is needed, so it is refused.
    QTest::newRow("not a list") << QByteArray("R|0|0|breakpoints|{id=\"100100\"}")
                                << "4:Unable to parse breakpoints reply";
    // Break at main carries 65535, which the model never hands out.
    QTest::newRow("numbers without model breakpoint")
        << QByteArray("R|0|0|breakpoints|[{id=\"6653500\",deferred=\"false\"},"
                      "{id=\"5\",deferred=\"false\"}]")
        << "8:All breakpoints have been resolved.\n";
}

void tst_CdbBreakpoints::listingFailures()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, logged);

    RecordingCdb engine(sessionParameters(AttachExternal));
    // The engine writes commands only while the session is accessible, so this line has to be fed
    // before anything is requested.
    engine.feed({accessibleLine()});
    engine.requestBreakpointList();
    // The first request has token 0, and the replies of the table carry the same 0, so they are
    // matched to this request.
    QCOMPARE(engine.written, QList<QByteArray>{"breakpoints -t 0 -v\n"});
    engine.feed({"<orbelincdbext>|" + reply});
    QCOMPARE(engine.messages.last(), logged);
}

void tst_CdbBreakpoints::ambiguousReplyLines_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("major"); // 0: run to line, no id
    QTest::addColumn<QList<QByteArray>>("written");

    // The address in brackets is hexadecimal without a prefix: 00401000 becomes 0x401000.
    const QByteArray matched = "Matched: app!foo (int) (00401000)\n";
    // The first location of breakpoint 7 is 7.1, hence 100701. A single listing request follows
    // it.
    const QList<QByteArray> located{"bu100701 0x401000\n", "breakpoints -t 0 -v\n"};
    QTest::newRow("last line") << matched + "Ambiguous symbol error at 'foo'" << 7 << located;
    // The error text is looked for in the last line and in the one before it.
    QTest::newRow("line before the last")
        << matched + "Ambiguous symbol error at 'foo'\ncouldn't resolve error" << 7 << located;
    // Two lines follow the error here, so it is no longer taken as the outcome of the command and
    // nothing is written.
    QTest::newRow("earlier line")
        << matched + "Ambiguous symbol error at 'foo'\na\nb" << 7 << QList<QByteArray>();
    // A run to line has no id from which the number of a location could be made.
    QTest::newRow("run to line") << matched + "Ambiguous symbol error at 'foo'" << 0
                                 << QList<QByteArray>();
    // The match has no address in brackets, so there is no location to set and no need for a new
    // listing.
    QTest::newRow("no address") << QByteArray("Matched: foo\nAmbiguous symbol error at 'foo'")
                                << 7 << QList<QByteArray>();
}

// The model has no breakpoint 7: its locations start from an empty response.
void tst_CdbBreakpoints::ambiguousReplyLines()
{
    QFETCH(QByteArray, output);
    QFETCH(int, major);
    QFETCH(QList<QByteArray>, written);

    RecordingCdb engine(sessionParameters(AttachExternal));
    engine.feed({accessibleLine()});
    DebuggerResponse response;
    // An ambiguous symbol is told from the text alone: the command itself counts as done.
    response.resultClass = ResultDone;
    response.data.setData(output);
    engine.handleBreakpointInsertReply(response, BreakpointModelId(major));
    QCOMPARE(engine.written, written);
    // The last line has to be logged in each row, also where no location is set.
    QVERIFY(engine.logged(ChannelDebug, QString::fromLatin1(output.split('\n').last())));
}

void tst_CdbBreakpoints::locationsOfReplacedBreakpoint_data()
{
    QTest::addColumn<bool>("remove"); // else a new condition replaces it
    QTest::addColumn<QList<QByteArray>>("written");

    // One command with a range clears the breakpoint and the places of its locations, so no
    // separate command for "$1.1" may follow.
    QTest::newRow("removed") << true << QList<QByteArray>{"bc $1-$1.99\n"};
    // The breakpoint is cleared, set anew and listed. The waiting location "$1.1" must not turn
    // up, since it belonged to the cleared one.
    QTest::newRow("replaced")
        << false << QList<QByteArray>{"bc $1-$1.99\n", "bu$1 foo\n", "breakpoints -t N -v\n"};
}

// Locations found while CDB took no commands wait for the next
// synchronisation; one that clears their breakpoint in CDB drops them.
void tst_CdbBreakpoints::locationsOfReplacedBreakpoint()
{
    QFETCH(bool, remove);
    QFETCH(QList<QByteArray>, written);

    RecordingCdb engine(sessionParameters(AttachExternal));
    engine.feed({accessibleLine()});
    const Breakpoints bps{addBreakpoint(function(QLatin1String("foo")))};
    engine.synchronizeBreakpoints();
    // Without a CDB behind the engine, sending the command is enough for this state; no reply has
    // been fed yet.
    QCOMPARE(bps[0].state(), BreakpointInserted);

    // From here on the engine has to hold its commands back, so the location found by the reply
    // below can only be remembered.
    engine.feed({"<orbelincdbext>|E|-1|0|session_inaccessible|1"});
    DebuggerResponse response;
    response.resultClass = ResultDone;
    response.data.setData("Matched: app!foo (int) (00401000)\nAmbiguous symbol error at 'foo'");
    engine.handleBreakpointInsertReply(response, bps[0].id());
    if (remove)
        bps[0].removeBreakpoint();
    else
        bps[0].setCondition("x > 1");
    engine.feed({accessibleLine()});
    // Cleared after the feed, so that the list holds just what the coming synchronisation writes.
    engine.written.clear();
    engine.synchronizeBreakpoints();

    static const QRegularExpression token(QLatin1String(" -t \\d+"));
    QList<QByteArray> sent;
    for (const QByteArray &line : qAsConst(engine.written)) {
        QByteArray text = line;
        if (text.startsWith(".echo")) { // a native command between its markers
            // Drops the opening marker line and then cuts at the closing marker, so that only the
            // command with its line break remains.
            text = text.mid(text.indexOf('\n') + 1);
            text.truncate(text.indexOf(".echo"));
        }
        sent << QString::fromUtf8(text).replace(token, QLatin1String(" -t N")).toUtf8();
    }
    // Joined into one text, so a failure shows both sequences in full and not just the first entry
    // that differs.
    QCOMPARE(sent.join('|'), expand(written, bps).join('|'));
}

// A location CDB still lists as deferred goes with its breakpoint: the
// stops after the removal do not ask for the listing again.
void tst_CdbBreakpoints::removedLocationsNotAskedFor()
{
    RecordingCdb engine(sessionParameters(AttachExternal));
    engine.feed({accessibleLine()});
    const Breakpoints bps{addBreakpoint(function(QLatin1String("foo")))};
    engine.synchronizeBreakpoints();
    DebuggerResponse response;
    response.resultClass = ResultDone;
    response.data.setData("Matched: app!foo (int) (00401000)\nAmbiguous symbol error at 'foo'");
    // Writes the location first and the listing request after it, which is why the last command
    // written below is the request.
    engine.handleBreakpointInsertReply(response, bps[0].id());
    const QByteArray last = engine.written.last();
    QVERIFY2(last.startsWith("breakpoints -t "), last.constData());
    // "breakpoints -t " has 15 characters, and the token runs from there to " -v": "breakpoints -t
    // 3 -v" gives "3".
    const QByteArray token = last.mid(15, last.indexOf(" -v") - 15);
    // The reply must carry the token of the request to be accepted. The breakpoint itself is
    // resolved, while its location "$1.1" stays deferred.
    engine.feed({expand("<orbelincdbext>|R|" + token
                            + "|0|breakpoints|[{id=\"$1\",enabled=\"true\",deferred=\"false\","
                              "address=\"0x402000\"},{id=\"$1.1\",deferred=\"true\"}]",
                        bps)});
    // Makes sure the reply was taken in; otherwise the check at the end would prove nothing about
    // the deferred location.
    QVERIFY2(engine.loggedPart(QLatin1String("All breakpoints have been resolved.")),
             qPrintable(engine.log()));

    bps[0].removeBreakpoint();
    engine.synchronizeBreakpoints();
    QTRY_VERIFY(breakHandler()->allBreakpoints().isEmpty());
    // No CDB runs that could change the state, so it is set by hand to let the stop report arrive
    // as from a running program.
    engine.setState(InferiorRunOk, true);
    // The commands of the setup and the removal are dropped, so the loop below sees just those
    // caused by the stop.
    engine.written.clear();
    GdbMi report;
    report.parseTextAsTuple("reason=\"signal\",threadId=\"0\"");
    engine.handleStopReport(report, false);
    // Other commands may follow a stop; only a listing request would mean that the removed
    // location is still waited for.
    for (const QByteArray &line : qAsConst(engine.written))
        QVERIFY2(!line.startsWith("breakpoints "), line.constData());
}

// --- Sessions over the fake CDB

void tst_CdbBreakpoints::insertionAtSetup()
{
    FakeCdbSession s;
    BreakpointParameters foo = function(QLatin1String("foo"), QLatin1String("app"));
    foo.ignoreCount = 2;
    foo.threadSpec = 5;
    BreakpointParameters bar = function(QLatin1String("bar"));
    bar.enabled = false;
    const Breakpoints bps{
        addBreakpoint(fileAndLine(QLatin1String("/work/src/main.cpp"), 12)),
        addBreakpoint(foo),
        addBreakpoint(bar),
        addBreakpoint(atAddress(WatchpointAtAddress, 0x1000, 4)),
        addBreakpoint(function(QLatin1String("baz\n.kill"))),
        addBreakpoint(BreakpointParameters(BreakpointAtThrow)),
    };
    // Kept out of bps, because the engine must not take this type at all; its engine is checked to
    // be null below.
    const Breakpoint fork = addBreakpoint(BreakpointParameters(BreakpointAtFork));
    // The model synchronises some time after a change. Waiting for that to pass keeps it from
    // mixing with the insertion at setup.
    QTRY_VERIFY(!breakHandler()->isSyncScheduled());

    s.start(s.parameters(AttachExternal, scenario(s, QLatin1String("insertion"), bps)));
    QVERIFY2(s.reached(InferiorRunOk), qPrintable(s.engine->log()));
    // This message follows the reply to the listing, so the responses are up to date once it is
    // logged.
    QTRY_VERIFY_WITH_TIMEOUT(s.engine->loggedPart(QLatin1String("pending...")), 10000);

    // The commands keep the order of the model. The disabled breakpoint is first set and then
    // switched off by "bd", "$5" is missing, and one listing serves them all before "g" resumes.
    QCOMPARE(breakpointTraffic(s),
             expand({"bu$1 `/work/src/main.cpp:12`", "~5 bu$2 app!foo 0n3", "bu$3 bar", "bd $3",
                     "ba$4 r4 0x1000", "bu$6 CxxThrowException", listing, "g"},
                    bps));
    // The line break would have made ".kill" a command of its own.
    QCOMPARE(bps[4].state(), BreakpointDead);
    QVERIFY(s.engine->loggedPart(QLatin1String("Command refused")));
    QVERIFY(!s.transcript().contains(".kill"));
    QCOMPARE(fork.engine(), nullptr);

    // Index 4, the refused breakpoint, is left out.
    for (int i : {0, 1, 2, 3, 5})
        QCOMPARE(bps[i].state(), BreakpointInserted);
    QCOMPARE(responseText(bps[0].response()),
             bps[0].id().toString()
                 + " enabled=1 pending=0 module=app file=/work/src/main.cpp line=13 "
                   "address=0x401000 ignore=0 thread=-1");
    QVERIFY(bps[1].response().pending); // listed without "deferred"
    QCOMPARE(bps[1].response().ignoreCount, 2);
    QVERIFY(!bps[2].response().enabled);
    QVERIFY(bps[5].response().pending); // not listed
    // arg() fills each occurrence of its placeholder, so "%1" may stand twice in a line. The two
    // pending ones are app!foo and the throw breakpoint.
    const QString obtained = QString::fromLatin1(
        "8:Obtained breakpoint %1 (#%1), at 0x401000, module: 'app'\n"
        "Obtained breakpoint %2 (#%2), at 0x402000, disabled\n"
        "Obtained breakpoint %3 (#%3), at 0x1000\n"
        "2 breakpoint(s) pending...\n")
        .arg(bps[0].id().majorPart()).arg(bps[2].id().majorPart()).arg(bps[3].id().majorPart());
    // The lines form one message, so the whole text has to be found as a single entry.
    QVERIFY2(s.engine->messages.contains(obtained), qPrintable(s.engine->log()));
    QVERIFY(end(s));
}

void tst_CdbBreakpoints::ambiguousLocations_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QList<QByteArray>>("traffic");

    // The name matches three addresses, and each gets the next minor number. The second listing is
    // needed because the first was requested before the locations were set.
    QTest::newRow("enabled") << true
                             << QList<QByteArray>{"bu$1 foo", listing, "bu$1.1 0x401000",
                                                  "bu$1.2 0x140002000", "bu$1.3 0x403000",
                                                  listing, "g"};
    // Each location starts enabled in CDB: it is disabled as it is set.
    QTest::newRow("disabled") << false
                              << QList<QByteArray>{"bu$1 foo", "bd $1", listing,
                                                   "bu$1.1 0x401000", "bd $1.1",
                                                   "bu$1.2 0x140002000", "bd $1.2",
                                                   "bu$1.3 0x403000", "bd $1.3", listing, "g"};
}

void tst_CdbBreakpoints::ambiguousLocations()
{
    QFETCH(bool, enabled);
    QFETCH(QList<QByteArray>, traffic);

    FakeCdbSession s;
    BreakpointParameters foo = function(QLatin1String("foo"));
    foo.enabled = enabled;
    const Breakpoints bps{addBreakpoint(foo)};
    QTRY_VERIFY(!breakHandler()->isSyncScheduled());
    s.start(s.parameters(AttachExternal, scenario(s, QLatin1String("ambiguous"), bps)));
    QVERIFY2(s.reached(InferiorRunOk), qPrintable(s.engine->log()));
    // The second listing is requested after the locations, so seeing it means that their commands
    // have been sent as well.
    QTRY_VERIFY_WITH_TIMEOUT(listed(s, 2), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(
        s.engine->logged(ChannelMisc, QString::fromLatin1(
                                          "Obtained breakpoint %1 (#%1), at 0x401000, module: "
                                          "'app'\nObtained breakpoint %1 (#%1), at 0x140002000, "
                                          "module: 'app'\nAll breakpoints have been resolved.\n")
                                          .arg(bps[0].id().majorPart())),
        10000);

    QCOMPARE(breakpointTraffic(s), expand(traffic, bps));
    QStringList locations;
    // The qualified name calls the version of the base class, whatever children() the derived item
    // may offer.
    for (Utils::TreeItem *child : bps[0].item()->Utils::TreeItem::children()) {
        // The cast is unchecked and relies on the children of a breakpoint item being location
        // items.
        const BreakpointResponse &params = static_cast<LocationItem *>(child)->params;
        locations << params.id.toString() + QLatin1String(" 0x")
                         + QString::number(params.address, 16);
    }
    const QString id = bps[0].id().toString();
    // Three locations were sent but two are children here: the third is still deferred in CDB's
    // listing.
    QCOMPARE(locations, QStringList({id + ".1 0x401000", id + ".2 0x140002000"}));
    // The breakpoint itself reports the address of its first location.
    QCOMPARE(bps[0].response().address, quint64(0x401000));
    QVERIFY(end(s));
}

// The tests count on these lines: 4 is a comment, 5 the only statement, and 7 is empty with no
// code after it.
static const char source[] = "int g(int);\n"
                             "void f()\n"
                             "{\n"
                             "    // nothing to stop at\n"
                             "    g(1);\n"
                             "}\n"
                             "\n";

void tst_CdbBreakpoints::lineCorrection_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<bool>("setting");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("warns");
    QTest::addColumn<QByteArray>("unsaved"); // text of an open editor

    // A version for which the engine has to correct lines itself; the setting decides whether it
    // does.
    const QByteArray old = "6.12.0002.633 X86";
    QTest::newRow("comment line moves to code") << old << true << 4 << 5 << false << QByteArray();
    QTest::newRow("no code after the line") << old << true << 7 << 7 << true << QByteArray();
    QTest::newRow("setting off") << old << false << 4 << 4 << false << QByteArray();
    // The setting is on, but with this version of CDB the line must be sent as it was set.
    QTest::newRow("CDB corrects lines itself") << QByteArray("10.0.19041.685 AMD64") << true << 4
                                               << 4 << false << QByteArray();
    // On disk line 5 has code; in the editor it is the comment.
    QTest::newRow("unsaved editor text")
        << old << true << 5 << 6 << false << QByteArray("\n") + source;
}

void tst_CdbBreakpoints::lineCorrection()
{
    QFETCH(QByteArray, version);
    QFETCH(bool, setting);
    QFETCH(int, line);
    QFETCH(int, expected);
    QFETCH(bool, warns);
    QFETCH(QByteArray, unsaved);

    const TestLib::SettingValue correction(CdbBreakpointCorrection, setting);
    FakeCdbSession s;
    const QString file = s.dir.filePath(QLatin1String("main.cpp"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QVERIFY(out.write(source) > 0);
    // Closed at this point so that the text is on disk before the editor or the engine reads it.
    out.close();
    std::unique_ptr<CppEditor::Internal::CppEditorDocument> editor;
    if (!unsaved.isEmpty()) {
        editor.reset(new CppEditor::Internal::CppEditorDocument);
        QString error;
        QCOMPARE(editor->open(&error, file, file), Core::IDocument::OpenResult::Opened);
        QVERIFY(editor->setPlainText(QString::fromUtf8(unsaved)));
        // The code model takes over the editor's text with a delay. Without this wait the
        // correction could still work on the text from disk.
        QTRY_COMPARE(CppTools::CppModelManager::instance()->workingCopy().source(file), unsaved);
    }
    const Breakpoints bps{addBreakpoint(fileAndLine(file, line))};
    QTRY_VERIFY(!breakHandler()->isSyncScheduled());
    // ignoreMessage() also fails the test when the message does not come, so this checks that the
    // warning is given.
    if (warns) {
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QString::fromLatin1(
                                            "Unable to find breakpoint location for %1:%2")
                                            .arg(QDir::toNativeSeparators(file)).arg(line)));
    }

    s.start(s.parameters(AttachExternal, scenario(s, QLatin1String("correction"), bps, version)));
    QVERIFY2(s.reached(InferiorRunOk), qPrintable(s.engine->log()));
    QTRY_VERIFY_WITH_TIMEOUT(listed(s, 1), 10000);
    // value() gives an empty text when there was no traffic, so the comparison fails instead of
    // reading past the end.
    QCOMPARE(breakpointTraffic(s).value(0),
             expand("bu$1 `" + file.toUtf8() + ':' + QByteArray::number(expected) + '`', bps));
    // The response has to tell the line that was really set, not the one the user asked for.
    QCOMPARE(bps[0].response().lineNumber, expected);
    QVERIFY(end(s));
}

// One synchronisation corrects many breakpoints of a file: it is parsed once.
void tst_CdbBreakpoints::correctionParsesEachFileOnce()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QLatin1String("first.cpp"));
    const QString second = dir.filePath(QLatin1String("second.cpp"));
    for (const QString &name : {first, second}) {
        QFile out(name);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QVERIFY(out.write(source) > 0);
    }
    // The snapshot is empty, so no parsed document is at hand and the count tells what the context
    // parsed itself.
    const BreakpointCorrectionContext context(CPlusPlus::Snapshot(),
                                              CppTools::CppModelManager::instance()->workingCopy());
    QCOMPARE(context.fixLineNumber(first, 4), 5);
    // A line that already has code stays where it is, and asking for it needs no second parse of
    // the file.
    QCOMPARE(context.fixLineNumber(first, 5), 5);
    QCOMPARE(context.parsedDocumentCount(), 1);
    QCOMPARE(context.fixLineNumber(second, 4), 5);
    QCOMPARE(context.parsedDocumentCount(), 2);
}

void tst_CdbBreakpoints::correctionOfHostileFiles_data()
{
    TestLib::addHostileFileRows();
}

// A breakpoint's file is read no further than the code model would read it;
// the line stays as it was set.
void tst_CdbBreakpoints::correctionOfHostileFiles()
{
    QFETCH(TestLib::HostileFile, kind);

    QTemporaryDir dir;
    const QString file = dir.filePath(QLatin1String("hostile.cpp"));
    // 128 shifted by 20 is 134217728 bytes, the size handed to the maker. The maker stays in scope
    // while the file is read below.
    TestLib::HostileFileMaker maker(kind, file, qint64(128) << 20);
    QVERIFY(maker.ok());
    const BreakpointCorrectionContext context(CPlusPlus::Snapshot(),
                                              CppTools::CppModelManager::instance()->workingCopy());
    // The warning is expected, and a missing one would fail the test, so giving up on the file has
    // to be reported.
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QString("Unable to find breakpoint location for %1:4").arg(file)));
    QCOMPARE(context.fixLineNumber(file, 4), 4);
}

// All changes made while running are served by one break-in.
void tst_CdbBreakpoints::changesWhileRunning()
{
    FakeCdbSession s;
    const Breakpoints bps{
        addBreakpoint(function(QLatin1String("one"))),
        addBreakpoint(function(QLatin1String("two"))),
        addBreakpoint(function(QLatin1String("three"))),
        addBreakpoint(function(QLatin1String("four"))),
        addBreakpoint(fileAndLine(QLatin1String("/work/src/x.cpp"), 3)),
    };
    QTRY_VERIFY(!breakHandler()->isSyncScheduled());
    s.start(s.parameters(AttachExternal, scenario(s, QLatin1String("changes"), bps)));
    QVERIFY2(s.reached(InferiorRunOk), qPrintable(s.engine->log()));
    // The first listing has to be in before the changes below, since it supplies the module used
    // for the new breakpoint.
    QTRY_VERIFY_WITH_TIMEOUT(listed(s, 1), 10000);
    // Numbered before the removal empties the handle.
    // The listing told the module of x.cpp: a new breakpoint there uses it.
    Breakpoints numbered = bps;
    // Added while the program runs and sixth in the list, hence "$6" in the expected commands.
    numbered << addBreakpoint(fileAndLine(QLatin1String("/work/src/x.cpp"), 9));
    // A new condition clears the second breakpoint and sets it again, while the third is cleared
    // for good. The fourth comes back with pass count 0n4, for an ignore count of 3, and is then
    // disabled.
    const QList<QByteArray> expected = expand(
        {"bd $1", "bc $2-$2.99", "bu$2 two", "bc $3-$3.99", "bc $4-$4.99", "bu$4 four 0n4",
         "bd $4", "bu$6 `app!/work/src/x.cpp:9`", listing, "g"},
        numbered);

    // A change of this flag alone needs no new breakpoint: a "bd" on the existing one is enough.
    bps[0].setEnabled(false);
    bps[1].setCondition("x > 1");
    bps[2].removeBreakpoint();
    // Disabled together with another edit: the edit must reach CDB too.
    BreakpointParameters four = bps[3].parameters();
    four.enabled = false;
    four.ignoreCount = 3;
    // Both edits arrive in one step, so the engine can't serve the first and then the second.
    bps[3].setParameters(four);

    // "! SIGINT" marks the break-in in the transcript; the "g" after it shows that the program was
    // resumed.
    QTRY_VERIFY_WITH_TIMEOUT(breakpointTraffic(s, "! SIGINT").contains("g"), 15000);
    QCOMPARE(breakpointTraffic(s, "! SIGINT"), expected);
    QCOMPARE(s.engine->state(), InferiorRunOk);
    QCOMPARE(bps[0].state(), BreakpointInserted);
    QVERIFY(!bps[0].response().enabled);
    // Disabling works on the existing breakpoint, so what the listing told about it must not be
    // lost.
    QVERIFY(!bps[0].response().pending);
    QCOMPARE(bps[1].response().condition, QByteArray("x > 1"));
    QTRY_VERIFY(!bps[2].isValid());
    QCOMPARE(bps[3].state(), BreakpointInserted);
    QCOMPARE(bps[3].response().ignoreCount, 3);
    QVERIFY(!bps[3].response().enabled);
    QVERIFY(end(s));
}

// Disabling or enabling a breakpoint of several locations reaches each
// location CDB was given, also one it still lists as deferred.
void tst_CdbBreakpoints::locationsFollowEnabling()
{
    FakeCdbSession s;
    const Breakpoints bps{addBreakpoint(function(QLatin1String("foo")))};
    QTRY_VERIFY(!breakHandler()->isSyncScheduled());
    s.start(s.parameters(AttachExternal, scenario(s, QLatin1String("ambiguous"), bps)));
    QVERIFY2(s.reached(InferiorRunOk), qPrintable(s.engine->log()));
    QTRY_VERIFY_WITH_TIMEOUT(listed(s, 2), 10000);
    // The locations have to be known to the engine before the breakpoint is disabled, or their
    // numbers could be missing from the command.
    QTRY_VERIFY_WITH_TIMEOUT(s.engine->loggedPart(QLatin1String("resolved")), 10000);

    bps[0].setEnabled(false);
    QTRY_VERIFY_WITH_TIMEOUT(breakpointTraffic(s, "! SIGINT").contains("g"), 15000);
    // Waits until the program runs again, so that enabling needs a break-in of its own.
    QTRY_COMPARE_WITH_TIMEOUT(s.engine->state(), InferiorRunOk, 10000);
    bps[0].setEnabled(true);
    // Collecting goes on after the first break-in, so the two rounds together show two resumes.
    QTRY_VERIFY_WITH_TIMEOUT(breakpointTraffic(s, "! SIGINT").count("g") == 2, 15000);

    QList<QByteArray> traffic = breakpointTraffic(s, "! SIGINT");
    traffic.removeAll(listing); // asked for at each stop while $1.3 is deferred
    // One command names the breakpoint and all its locations. CDB treats them as separate
    // breakpoints, so naming "$1" alone would leave the others as they were.
    QCOMPARE(traffic, expand({"bd $1 $1.1 $1.2 $1.3", "g", "be $1 $1.1 $1.2 $1.3", "g"}, bps));
    QCOMPARE(bps[0].state(), BreakpointInserted);
    QVERIFY(bps[0].response().enabled);
    QVERIFY(end(s));
}

// What editsWithEnabling() does to a breakpoint: each value flips the enabled flag, and all but
// the first also change one further field.
enum Edit {
    Disable,
    DisableAndMoveLine,
    DisableAndMoveFile,
    DisableAndRenameFunction,
    DisableAndChangeModule,
    DisableAndChangeAddress,
    DisableAndChangeType,
    EnableAndMoveLine
};

void tst_CdbBreakpoints::editsWithEnabling_data()
{
    QTest::addColumn<BreakpointParameters>("breakpoint");
    QTest::addColumn<int>("edit");
    QTest::addColumn<QList<QByteArray>>("traffic"); // after the break-in

    // The listing gives each breakpoint an address, the module "app" and
    // line 13: none of that is an edit.
    const BreakpointParameters line = fileAndLine(QLatin1String("/work/src/x.cpp"), 12);
    // The listing supplies the module for this one as well, so later commands name it "app!foo"
    // although no module was set.
    const BreakpointParameters foo = function(QLatin1String("foo"));
    const BreakpointParameters address = atAddress(BreakpointByAddress, 0x401000);
    BreakpointParameters disabledLine = line;
    disabledLine.enabled = false;
    const QByteArray bc = "bc $1-$1.99";

    // With nothing else changed the breakpoint is switched off in place, without being cleared or
    // listed again.
    QTest::newRow("disable alone") << line << int(Disable) << QList<QByteArray>{"bd $1", "g"};
    QTest::newRow("disable a function alone")
        << foo << int(Disable) << QList<QByteArray>{"bd $1", "g"};
    // A new place needs a new breakpoint: clear, set, disable, and then list, because its address
    // is unknown again. The module "app" comes from the first listing.
    QTest::newRow("disable and move to another line")
        << line << int(DisableAndMoveLine)
        << QList<QByteArray>{bc, "bu$1 `app!/work/src/x.cpp:20`", "bd $1", listing, "g"};
    QTest::newRow("disable and move to another file")
        << line << int(DisableAndMoveFile)
        << QList<QByteArray>{bc, "bu$1 `app!/work/src/y.cpp:12`", "bd $1", listing, "g"};
    QTest::newRow("disable and rename the function")
        << foo << int(DisableAndRenameFunction)
        << QList<QByteArray>{bc, "bu$1 app!bar", "bd $1", listing, "g"};
    // The module given by the user replaces the one learned from the listing.
    QTest::newRow("disable and change the module")
        << foo << int(DisableAndChangeModule)
        << QList<QByteArray>{bc, "bu$1 lib!foo", "bd $1", listing, "g"};
    // An address needs no module, so no "app!" stands in front of it.
    QTest::newRow("disable and change the address")
        << address << int(DisableAndChangeAddress)
        << QList<QByteArray>{bc, "bu$1 0x402000", "bd $1", listing, "g"};
    // A data breakpoint uses another command, "ba", and the unset size becomes one byte.
    QTest::newRow("disable and change the type")
        << address << int(DisableAndChangeType)
        << QList<QByteArray>{bc, "ba$1 r1 0x401000", "bd $1", listing, "g"};
    // CDB creates breakpoints enabled, so neither "bd" nor "be" follows the new one.
    QTest::newRow("enable and move to another line")
        << disabledLine << int(EnableAndMoveLine)
        << QList<QByteArray>{bc, "bu$1 `app!/work/src/x.cpp:20`", listing, "g"};
}

// An enable or disable that comes with a change of place or kind creates
// the breakpoint anew, in the state asked for.
void tst_CdbBreakpoints::editsWithEnabling()
{
    QFETCH(BreakpointParameters, breakpoint);
    QFETCH(int, edit);
    QFETCH(QList<QByteArray>, traffic);

    FakeCdbSession s;
    const Breakpoints bps{addBreakpoint(breakpoint)};
    QTRY_VERIFY(!breakHandler()->isSyncScheduled());
    // Both stops end with the program running. The "once" rule answers the first listing with a
    // full entry, and the rule after it gives later ones an empty list. The entry repeats the
    // breakpoint's own enabled flag, so it brings no change of its own.
    const QByteArray text
        = "stop => running\n"
          "stop => running\n"
          "ext once ^breakpoints -v$ => R [{id=\"$1\",enabled=\""
          + QByteArray(breakpoint.enabled ? "true" : "false")
          + "\",deferred=\"false\",module=\"app\",srcfile=\"/work/src/x.cpp\",srcline=\"13\","
            "address=\"0x401000\"}]\n"
            "ext ^breakpoints -v$ => R []\n";
    s.start(s.parameters(AttachExternal, CdbTest::writeScenario(s.dir, expand(text, bps))));
    QVERIFY2(s.reached(InferiorRunOk), qPrintable(s.engine->log()));
    // The message shows that the first listing has been taken in, which has to happen before the
    // parameters are read below.
    QTRY_VERIFY_WITH_TIMEOUT(s.engine->loggedPart(QLatin1String("Obtained breakpoint")), 10000);
    // The module from the listing is kept in the parameters, except for an address breakpoint,
    // which has no use for it.
    QCOMPARE(bps[0].parameters().module,
             breakpoint.type == BreakpointByAddress ? QString() : QLatin1String("app"));

    // Starts from the parameters as they are after the listing, so the learned module is part of
    // the edit and does not count as a change.
    BreakpointParameters edited = bps[0].parameters();
    edited.enabled = !edited.enabled;
    // Disable needs nothing beyond the flipped flag and ends in the default branch.
    switch (edit) {
    case DisableAndMoveLine:
    case EnableAndMoveLine:
        edited.lineNumber = 20;
        break;
    case DisableAndMoveFile:
        edited.fileName = QLatin1String("/work/src/y.cpp");
        break;
    case DisableAndRenameFunction:
        edited.functionName = QLatin1String("bar");
        break;
    case DisableAndChangeModule:
        edited.module = QLatin1String("lib");
        break;
    case DisableAndChangeAddress:
        edited.address = 0x402000;
        break;
    case DisableAndChangeType:
        edited.type = WatchpointAtAddress;
        break;
    default:
        break;
    }
    bps[0].setParameters(edited);

    QTRY_VERIFY_WITH_TIMEOUT(breakpointTraffic(s, "! SIGINT").contains("g"), 15000);
    // An exact comparison, so a breakpoint that is set in the wrong state or a second break-in
    // would fail it.
    QCOMPARE(breakpointTraffic(s, "! SIGINT"), expand(traffic, bps));
    QCOMPARE(bps[0].state(), BreakpointInserted);
    // The response has to show the state asked for, also when the breakpoint was created anew.
    QCOMPARE(bps[0].response().enabled, edited.enabled);
    QVERIFY(end(s));
}

// The tests use the shared breakpoint model and the settings, so they run inside the host set up
// by the helper, whose result becomes the exit code.
int main(int argc, char **argv)
{
    tst_CdbBreakpoints test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_cdbbreakpoints.moc"

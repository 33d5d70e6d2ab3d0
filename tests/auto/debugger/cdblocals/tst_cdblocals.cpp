// The CDB engine's "locals" and "assign" commands: their texts as pure
// functions, what the engine gathers from the models and settings, and the
// lines CDB reads in a session over the fake CDB.

#include <debugger/cdb/cdbengine.h>
#include <debugger/debuggeractions.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/debuggerprotocol.h>
#include <debugger/debuggertooltipcontext.h>
#include <debugger/stackhandler.h>
#include <debugger/watchhandler.h>
#include <debugger/watchitem.h>
#include <debugger/watchmodel.h>

#include <testlib/cdbsession.h>
#include <testlib/cppsnippet.h>
#include <testlib/debuggersettingvalue.h>
#include <testlib/insidevortane.h>

#include <QtTest>

#include <memory>
#include <vector>

using namespace Debugger;
using namespace Debugger::Internal;
using CdbTest::FakeCdbSession;
using CdbTest::RecordingCdb;
using CdbTest::sessionParameters;

using Request = CdbEngine::LocalsRequest;
using Watchers = QList<QPair<int, QByteArray>>;

// Needed for using the request as a test data column. The macro has to stand at global scope,
// before the first addColumn() or QFETCH with this type.
Q_DECLARE_METATYPE(Debugger::Internal::CdbEngine::LocalsRequest)

namespace {

// Test data carries these as int: NoFrame gives an empty stack, SourceFrames two usable frames
// with file and line, AssemblyFrame two frames without either.
enum Frames { NoFrame, SourceFrames, AssemblyFrame };

// The four settings a request reads, each row setting all of them.
struct LocalsSettings
{
    // Takes the names of the settings to turn on; the others are turned off. A name that is not in
    // the table below is ignored, so a misspelled one in a row means "off".
    explicit LocalsSettings(const QStringList &on)
    {
        const QList<QPair<int, QString>> names{{VerboseLog, "verbose"},
                                               {UseDebuggingHelper, "helpers"},
                                               {SortStructMembers, "sort"},
                                               {UseCodeModel, "codemodel"}};
        for (const auto &setting : names)
            values.emplace_back(new TestLib::SettingValue(setting.first, on.contains(setting.second)));
    }
    // The setting objects live as long as this one. The tests declare it before the engine, so it
    // is destroyed after the engine.
    std::vector<std::unique_ptr<TestLib::SettingValue>> values;
};

// Watchers and formats are shared by every handler: gone again at the end.
struct SharedWatchState
{
    // The handler is borrowed, not owned. Declare this object after the engine or session that
    // owns the handler, so that the destructor still finds it alive.
    explicit SharedWatchState(WatchHandler *handler) : handler(handler) {}
    // keys() returns a list of its own, so removing watchers inside the loop does not disturb the
    // iteration.
    ~SharedWatchState()
    {
        // A cleared view has lost the items that removal goes by.
        for (const QByteArray &exp : WatchHandler::currentWatchers().keys()) {
            const QByteArray iname = WatchHandler::watcherIName(exp);
            if (!handler->findByIName(iname)) {
                auto item = new WatchItem;
                item->iname = iname;
                item->exp = exp;
                handler->insertWatchItem(item);
            }
            handler->removeItem(iname);
        }
        typeFormatTable().clear();
        itemFormatTable().clear();
    }

    // The expressions added; "{0}", "{1}" in a text name their numbers.
    QByteArray numbered(QByteArray text) const
    {
        // The numbers are looked up and not assumed to start at 0. If the first expression added
        // got number 4, "watch.{0}" becomes "watch.4". Call this after add(), since a placeholder
        // without an added expression stays as it is.
        for (int i = 0; i < added.size(); ++i) {
            text.replace("{" + QByteArray::number(i) + '}',
                         QByteArray::number(WatchHandler::currentWatchers().value(added.at(i))));
        }
        return text;
    }

    // The order of the calls decides the placeholders: the first expression is "{0}", the second
    // "{1}".
    void add(const QByteArray &expression)
    {
        handler->addWatcher(QString::fromLatin1(expression));
        added << expression;
    }

    WatchHandler *handler;
    QList<QByteArray> added;
};

StackFrames framesOf(Frames kind)
{
    StackFrames frames;
    for (int level = 0; level < 2; ++level) {
        StackFrame frame;
        frame.level = QByteArray::number(level);
        frame.function = QLatin1String("app!foo");
        frame.address = 0x401000 + level;
        if (kind == SourceFrames) {
            frame.file = QLatin1String("/src/u.cpp");
            frame.line = 4 + level;
            frame.usable = true;
        }
        frames << frame;
    }
    return kind == NoFrame ? StackFrames() : frames;
}

// The argument text of the last "locals" line written; null when none.
QByteArray localsArgumentsWritten(const RecordingCdb &engine)
{
    // Searches backwards so that a test can fetch several times and look at the latest request.
    for (int i = engine.written.size() - 1; i >= 0; --i) {
        QByteArray line = engine.written.at(i);
        const int pos = line.indexOf("locals -t ");
        if (pos < 0)
            continue;
        line.chop(1); // line feed
        // "locals -t " has 10 characters, so pos + 10 is where the token starts and the next blank
        // ends it. From "locals -t 3 -D -W 0" this leaves "-D -W 0".
        const int blank = line.indexOf(' ', pos + 10);
        // An empty but non-null array means a line without arguments; callers can tell it from the
        // null returned when no line was found.
        return blank < 0 ? QByteArray("") : line.mid(blank + 1);
    }
    return QByteArray();
}

using CdbTest::accessibleLine;

using CdbTest::writeScenario;

} // namespace

class tst_CdbLocals : public QObject
{
    Q_OBJECT

private slots:
    void localsArguments_data();
    void localsArguments();
    void assignCommand_data();
    void assignCommand();

    void fetch_data();
    void fetch();
    void uninitializedFromCodeModel();
    void assignNeedsStoppedFrameAndOneLine();
    void noToolTips();

    void session();
};

// The rows fix the exact order of the options, with the frame index after them and the name of a
// partial request last. Streaming r into a row stores a copy, so r is changed step by step and
// carries its values into the next row until it is assigned a fresh Request.
void tst_CdbLocals::localsArguments_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<QByteArray>("expected");

    const Watchers iPlusOne{{0, "i + 1"}};
    Request r;
    // -D and -W belong to a full request and appear even when nothing is set; the frame index
    // defaults to 0.
    QTest::newRow("full, nothing on") << r << QByteArray("-D -W 0");
    r.debuggingHelpers = true;
    r.expandedInames = {"local.str"};
    r.watchers = iPlusOne;
    QTest::newRow("full") << r << QByteArray("-D -e local.str -c -W -w watch.0 \"i + 1\" 0");
    // Naming one item makes the request partial: -D, -W and the expanded names go, and for a local
    // the watchers go too, although r still holds them.
    r.partialIname = "local.str.d";
    QTest::newRow("partial local") << r << QByteArray("-c 0 local.str.d");
    r.debuggingHelpers = false;
    r.frameIndex = 3;
    QTest::newRow("partial, no options") << r << QByteArray("3 local.str.d");
    r = Request();
    // For a watch item the watchers are sent after all, but without -W, and the expanded names are
    // still left out.
    r.partialIname = "watch.0";
    r.expandedInames = {"local.str"};
    r.watchers = iPlusOne;
    QTest::newRow("partial watch") << r << QByteArray("-w watch.0 \"i + 1\" 0 watch.0");

    r = Request();
    r.frameIndex = 1;
    r.expandedInames = {"local.a", "local.b.c"};
    r.verbose = r.debuggingHelpers = r.sortMembers = true;
    // The type name travels as hex digits, here 7374643a3a737472696e67 for std::string, while item
    // names in the item formats stay readable.
    r.typeFormats = QByteArray("std::string").toHex() + "=5";
    r.itemFormats = "local.a=3,local.b=2";
    // Given as bare variable names; localsArguments() adds "local." to them and puts the whole
    // list in one pair of quotes.
    r.uninitialized = QStringList{"x", "y"};
    // The numbers have a gap on purpose: they must come out as watch.2 and watch.7, not counted
    // anew.
    r.watchers = {{2, "a"}, {7, "b[1]"}};
    QTest::newRow("every element")
        << r << "-D -e local.a,local.b.c -v -c -a -T " + QByteArray("std::string").toHex()
                    + "=5 -I local.a=3,local.b=2 -u \"local.x,local.y\" -W -w watch.2 \"a\" "
                      "-w watch.7 \"b[1]\" 1";
    r = Request();
    // The expression is wrapped in quotes, so its own quotes need a backslash: s == "x" is sent as
    // "s == \"x\"".
    r.watchers = {{0, "s == \"x\""}};
    QTest::newRow("quote in a watch") << r << QByteArray("-D -W -w watch.0 \"s == \\\"x\\\"\" 0");
}

void tst_CdbLocals::localsArguments()
{
    QFETCH(Request, request);
    QFETCH(QByteArray, expected);
    QCOMPARE(CdbEngine::localsArguments(request), expected);
}

// A string made of Latin-1 letters and digits, or an empty one, is sent as it is inside quotes.
// Any other string goes with -u as the hex digits of its UTF-16 code units, low byte first. Values
// that are not strings are sent without quotes.
void tst_CdbLocals::assignCommand_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("expected"); // after "!ext.assign "

    QTest::newRow("digits") << QVariant(QLatin1String("42")) << QByteArray("\"local.i=42\"");
    QTest::newRow("letters") << QVariant(QLatin1String("abc")) << QByteArray("\"local.i=abc\"");
    // The two UTF-8 bytes in the source are one character, which is sent as the single Latin-1
    // byte 0xfc.
    QTest::newRow("Latin-1 letter") << QVariant(QString::fromUtf8("M\xc3\xbcller"))
                                    << QByteArray("\"local.i=M\xfcller\"");
    QTest::newRow("empty") << QVariant(QString()) << QByteArray("\"local.i=\"");
    // "z" is 0x007a and "!" is 0x0021; with the low byte first that gives 7a00 2100.
    QTest::newRow("punctuation") << QVariant(QLatin1String("z!"))
                                 << QByteArray("-u local.i=7a002100");
    QTest::newRow("minus") << QVariant(QLatin1String("a-b"))
                           << QByteArray("-u local.i=61002d006200");
    QTest::newRow("blank") << QVariant(QLatin1String("a b"))
                           << QByteArray("-u local.i=610020006200");
    // The character is U+0141, which has no Latin-1 byte; with the low byte first it is 4101.
    QTest::newRow("letter beyond Latin-1") << QVariant(QString::fromUtf8("\xc5\x81"))
                                           << QByteArray("-u local.i=4101");
    QTest::newRow("quote") << QVariant(QLatin1String("\"")) << QByteArray("-u local.i=2200");
    // The variant's type decides, not its look: the string "42" above is quoted, the integer 7 is
    // not.
    QTest::newRow("number") << QVariant(7) << QByteArray("local.i=7");
    QTest::newRow("boolean") << QVariant(true) << QByteArray("local.i=true");
}

void tst_CdbLocals::assignCommand()
{
    QFETCH(QVariant, value);
    QFETCH(QByteArray, expected);
    // The prefix passed in already ends with the dot, so the command name follows it directly.
    QCOMPARE(CdbEngine::assignCommand("!ext.", "local.i", value), "!ext.assign " + expected);
}

void tst_CdbLocals::fetch_data()
{
    QTest::addColumn<QByteArray>("partial");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<bool>("everything"); // watchers, formats, an expanded item
    QTest::addColumn<QByteArray>("expected"); // null: nothing sent, view cleared

    const QStringList none;
    // Left default-constructed because fetch() tests isNull(); QByteArray("") would be taken for a
    // request with no arguments.
    const QByteArray cleared;
    QTest::newRow("full, nothing") << QByteArray() << int(SourceFrames) << none << false
                                   << QByteArray("-D -W 1");
    const QByteArray typeFormat = QByteArray("std::string").toHex() + "=5";
    // The code model is on, yet no -u is expected, because this test puts no source into the
    // snapshot.
    QTest::newRow("full, everything")
        << QByteArray() << int(SourceFrames)
        << QStringList{"verbose", "helpers", "sort", "codemodel"} << true
        << "-D -e local.s -v -c -a -T " + typeFormat
               + " -I local.s=3 -W -w watch.{0} \"i + 1\" -w watch.{1} \"s == \\\"x\\\"\" 1";
    // Formats are sent with a partial request as well; the watchers and the expanded item are not,
    // as a local is asked for.
    QTest::newRow("partial local") << QByteArray("local.s.d") << int(SourceFrames)
                                   << QStringList{"helpers"} << true
                                   << "-c -T " + typeFormat + " -I local.s=3 1 local.s.d";
    QTest::newRow("partial watch")
        << QByteArray("watch.{1}") << int(SourceFrames) << none << true
        << "-T " + typeFormat
               + " -I local.s=3 -w watch.{0} \"i + 1\" -w watch.{1} \"s == \\\"x\\\"\" 1 watch.{1}";
    QTest::newRow("no frame") << QByteArray() << int(NoFrame) << none << true << cleared;
    QTest::newRow("watch, no frame") << QByteArray("watch.{0}") << int(NoFrame) << none << true
                                     << cleared;
    QTest::newRow("assembly frame") << QByteArray() << int(AssemblyFrame) << none << false
                                    << cleared;
}

// What the engine reads from the stack, the watch model and the settings.
void tst_CdbLocals::fetch()
{
    QFETCH(QByteArray, partial);
    QFETCH(int, frames);
    QFETCH(QStringList, settings);
    QFETCH(bool, everything);
    QFETCH(QByteArray, expected);

    const LocalsSettings values(settings);
    RecordingCdb engine(sessionParameters(AttachExternal));
    engine.feed({accessibleLine()});
    WatchHandler *handler = engine.watchHandler();
    SharedWatchState shared(handler);
    if (everything) {
        shared.add("i + 1");
        shared.add("s == \"x\"");
        typeFormatTable().insert("std::string", 5);
        // Format 0 must not be sent: the expected -T lists std::string alone.
        typeFormatTable().insert("int", 0);
        itemFormatTable().insert("local.s", 3);
        handler->model()->m_expandedSet.insert("local.s");
    }
    // Possible only now that the watchers have been added and have their numbers.
    partial = shared.numbered(partial);
    // A marker item: it is gone if the view was cleared, and otherwise its stale flag tells a full
    // update from a partial one.
    auto old = new WatchItem;
    old->iname = "local.old";
    old->name = QLatin1String("old");
    handler->insertWatchItem(old);

    // With source the current frame is moved to 1, so the expected texts end in 1, or in 1 and the
    // item's name, and a request that ignored the selection would show.
    engine.stackHandler()->setFrames(framesOf(Frames(frames)));
    if (frames == SourceFrames)
        engine.stackHandler()->setCurrentIndex(1);
    FetchParameters parameters;
    parameters.partialVariable = partial;
    engine.fetchVariables(parameters);

    // Nothing may be written, and both the marker and the watch item must have left the view. The
    // function returns here because the checks below need the marker. The watchers then have no
    // items left, the case the destructor of SharedWatchState provides for.
    if (expected.isNull()) {
        QVERIFY(engine.written.isEmpty());
        QVERIFY(!handler->findByIName("local.old"));
        QVERIFY(!handler->findByIName(WatchHandler::watcherIName("i + 1")));
        return;
    }
    QCOMPARE(localsArgumentsWritten(engine), shared.numbered(expected));
    QCOMPARE(engine.written.size(), 1);
    // A full update marks everything outdated, a partial one only its item.
    QCOMPARE(handler->findByIName("local.old")->stale, partial.isEmpty());
}

void tst_CdbLocals::uninitializedFromCodeModel()
{
    // The marks give the frames their lines, line(0) at "arg = 1" and line(1) at "int x = y". The
    // file name has to equal the one framesOf() uses, as that is how a frame is matched with the
    // source.
    const TestLib::CppSnippet snippet("int foo(int arg)\n"
                                      "{\n"
                                      "    @arg = 1;\n"
                                      "    int y = arg;\n"
                                      "    @int x = y;\n"
                                      "    return x;\n"
                                      "}\n", {}, "/src/u.cpp");
    // The snapshot is reached through this global pointer, so it must be set before the next line
    // uses it.
    QVERIFY(dd);
    dd->m_codeModelSnapshot = snippet.snapshot();
    const LocalsSettings values({"codemodel"});
    RecordingCdb engine(sessionParameters(AttachExternal));
    engine.feed({accessibleLine()});
    StackFrames frames = framesOf(SourceFrames);
    frames[0].line = snippet.line(0);
    frames[1].line = snippet.line(1);
    engine.stackHandler()->setFrames(frames);
    engine.fetchVariables(FetchParameters());
    // At the first mark neither declaration has run yet, so both x and y are reported. At the
    // second y has its value, and x still counts because the line declaring it is about to run.
    QCOMPARE(localsArgumentsWritten(engine), QByteArray("-D -u \"local.x,local.y\" -W 0"));
    engine.stackHandler()->setCurrentIndex(1);
    engine.fetchVariables(FetchParameters());
    QCOMPARE(localsArgumentsWritten(engine), QByteArray("-D -u \"local.x\" -W 1"));
    // The object behind dd outlives this test function, so the snapshot is emptied again for
    // whatever runs next.
    dd->m_codeModelSnapshot = CPlusPlus::Snapshot();
}

void tst_CdbLocals::assignNeedsStoppedFrameAndOneLine()
{
    RecordingCdb engine(sessionParameters(AttachExternal));
    engine.feed({accessibleLine()});
    WatchItem item;
    item.iname = "local.i";
    engine.stackHandler()->setFrames(framesOf(SourceFrames));
    // The expected warning has to be announced before the call that prints it. Qt Test also fails
    // the function if the message does not come, so this checks the refusal itself.
    QTest::ignoreMessage(QtWarningMsg,
                         "Internal error: assignValueInDebugger: Invalid state or no stack frame.");
    engine.assignValueInDebugger(&item, QLatin1String("i"), QVariant(7));
    // Now the state is right and the frame is missing, so the two conditions are tested one at a
    // time.
    engine.setState(InferiorStopOk, true);
    engine.stackHandler()->setFrames(StackFrames());
    QTest::ignoreMessage(QtWarningMsg,
                         "Internal error: assignValueInDebugger: Invalid state or no stack frame.");
    engine.assignValueInDebugger(&item, QLatin1String("i"), QVariant(7));
    QVERIFY(engine.written.isEmpty());
    // No value, as a number editor gives for a lone "-": nothing to assign.
    engine.stackHandler()->setFrames(framesOf(SourceFrames));
    engine.assignValueInDebugger(&item, QLatin1String("i"), QVariant());
    QVERIFY(engine.written.isEmpty());

    // A line break would end the command early: refused, the refresh still goes.
    engine.stackHandler()->setFrames(framesOf(SourceFrames));
    // Written as it is, the part after the line feed would be a line of its own, and CDB would
    // read "q" as the command to quit.
    item.iname = "local.i\nq";
    engine.assignValueInDebugger(&item, QLatin1String("i"), QVariant(7));
    // The single line is the refresh; the assignment itself shows up only in the log. Here the
    // command has no extension prefix, unlike in session().
    QCOMPARE(engine.written.size(), 1);
    QVERIFY(engine.written.at(0).startsWith("locals -t "));
    QVERIFY(engine.loggedPart(QLatin1String("Command refused")));
}

void tst_CdbLocals::noToolTips()
{
    RecordingCdb engine(sessionParameters(AttachExternal));
    // Stopped, and below with a C++ context, so neither of the two can be the reason for the
    // refusal.
    engine.setState(InferiorStopOk, true);
    DebuggerToolTipContext context;
    context.inCppFile = true;
    QVERIFY(!engine.canHandleToolTip(context));
}

// The lines as CDB reads them: the extension's prefix, a watch's quote
// escaped, an assigned value's Latin-1 bytes, and the refresh after it.
void tst_CdbLocals::session()
{
    const LocalsSettings values({"helpers"});
    FakeCdbSession s;
    QVERIFY(s.dir.isValid());
    DebuggerRunParameters rp = s.parameters(
        AttachCore,
        writeScenario(s.dir, "ext ^locals => R [{iname=\"local.i\",name=\"i\",value=\"1\","
                             "type=\"int\",numchild=\"0\"}]\n"));
    rp.coreFile = QLatin1String("/work/core.dmp");
    s.start(rp);
    QVERIFY2(s.reached(InferiorUnrunnable), qPrintable(s.engine->log()));
    SharedWatchState shared(s.engine->watchHandler());
    shared.add("s == \"x\"");
    // Drops what was written during startup, so that the sizes checked below count from zero.
    s.engine->written.clear();

    s.engine->stackHandler()->setFrames(framesOf(SourceFrames));
    s.engine->fetchVariables(FetchParameters());
    QCOMPARE(s.engine->written.size(), 1);
    const QByteArray first = s.engine->written.at(0).trimmed();
    // Split at blanks, the line is the command, "-t" and the token, so the token is at index 2.
    // The later expectations count on from it.
    const int token = first.split(' ').value(2).toInt();
    // The views of a session keep their top-level items expanded.
    QList<QByteArray> expanded = s.engine->watchHandler()->expandedInameSet().values();
    // A hash set has no fixed order, while the line is expected to list the names sorted.
    std::sort(expanded.begin(), expanded.end());
    const auto localsLine = [&](int token) {
        return "!orbelincdbext32.locals -t " + QByteArray::number(token) + " -D -e "
               + expanded.join(',') + " -c -W "
               + shared.numbered("-w watch.{0} \"s == \\\"x\\\"\" 0");
    };
    QCOMPARE(first, localsLine(token));

    WatchItem item;
    item.iname = "local.s";
    // With a core file the state is InferiorUnrunnable, not a stop, so the assignment is refused
    // and the number of lines stays at 1.
    QTest::ignoreMessage(QtWarningMsg,
                         "Internal error: assignValueInDebugger: Invalid state or no stack frame.");
    s.engine->assignValueInDebugger(&item, QString(), QVariant(QLatin1String("x")));
    QCOMPARE(s.engine->written.size(), 1);

    // The stop handling is not what is tested here: the state is set.
    s.engine->setState(InferiorStopOk, true);
    // Every assignment writes two lines: the assign, which has no token, and a full locals
    // refresh, which takes the next one. The two calls therefore use token + 1 and token + 2.
    s.engine->assignValueInDebugger(&item, QString(), QVariant(QString::fromUtf8("M\xc3\xbcller")));
    s.engine->assignValueInDebugger(&item, QString(), QVariant(QLatin1String("z!")));
    // The fake reads its input in order, so once the last refresh has arrived the four lines
    // before it have arrived too.
    QTRY_VERIFY_WITH_TIMEOUT(s.received().contains(localsLine(token + 2)), 10000);
    QList<QByteArray> received = s.received();
    // Cuts off the startup commands, which the fake has recorded as well.
    received = received.mid(received.indexOf(first));
    const QList<QByteArray> expected{first,
                                     "!orbelincdbext32.assign \"local.s=M\xfcller\"",
                                     localsLine(token + 1),
                                     "!orbelincdbext32.assign -u local.s=7a002100",
                                     localsLine(token + 2)};
    QCOMPARE(received, expected);
    // Puts back the state the session really reached, before finish() ends it.
    s.engine->setState(InferiorUnrunnable, true);
    QVERIFY(s.finish());
}

int main(int argc, char **argv)
{
    // Run inside Vortane because the tests need its plugin objects, such as dd and the settings.
    tst_CdbLocals test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_cdblocals.moc"

// Variables and expressions of the gdb engine: what the variable request
// sends, how its answer reaches the watch model, the assignment, the widget
// probe and the thread names; then real gdb with our bridge on the locals
// program.
#include <debugger/debuggeractions.h>
#include <debugger/stackhandler.h>
#include <debugger/threadshandler.h>
#include <debugger/watchhandler.h>
#include <debugger/watchitem.h>
#include <debugger/watchmodel.h>

#include <projectexplorer/devicesupport/desktopdevice.h>

#include <testlib/debuggersettingvalue.h>
#include <testlib/gdbrecordingengine.h>
#include <testlib/requiretool.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;
using TestLib::GdbRecordingEngine;
using TestLib::SettingValue;

namespace {

// What the stop handling and the threads piece do with the engine.
class VariablesEngine : public GdbRecordingEngine
{
public:
    using GdbRecordingEngine::GdbRecordingEngine;
    // Writes the engine's member directly, so a request can carry a result variable without any
    // function having been finished in a gdb.
    void setResultVarName(const QByteArray &name) { m_resultVarName = name; }
    using GdbEngine::handleThreadNamesReply;
};

// Ends with the opening parenthesis, so as a prefix it matches only commands that begin with this
// very call. A request with something else in front of it in the same command is not matched by
// callsOf(); fetchCount() is there for those.
const QByteArray fetchCall = "python theDumper.fetchVariables(";

// The JSON arguments of a sent script call.
QJsonObject callArguments(const QByteArray &command)
{
    // The text between the first '(' and the final ')' is the JSON. For a command f({"a":1}) of 10
    // bytes, open is 1 and mid(2, 7) gives {"a":1}. Parentheses inside the JSON do no harm, since
    // only the first opening and the last closing one count.
    const int open = command.indexOf('(');
    // A command without a parenthesis, or with text after the closing one, gives an empty object,
    // as does JSON that cannot be parsed. The comparisons on single keys then fail instead of
    // reading garbage.
    if (open < 0 || !command.endsWith(')'))
        return QJsonObject();
    return QJsonDocument::fromJson(command.mid(open + 1, command.size() - open - 2)).object();
}

QByteArrayList callsOf(const GdbRecordingEngine &engine, const QByteArray &prefix)
{
    // Keeps the order of sending, so first() is the oldest and last() the newest matching command.
    QByteArrayList calls;
    for (const QByteArray &command : engine.commands()) {
        if (command.startsWith(prefix))
            calls << command;
    }
    return calls;
}

// The variable requests sent, with or without gdb's scheduler setting around them.
int fetchCount(const GdbRecordingEngine &engine)
{
    int count = 0;
    // Uses contains() where callsOf() uses startsWith(), so a call wrapped in other gdb commands
    // is counted too, once for each command sent.
    for (const QByteArray &command : engine.commands())
        count += command.contains("python theDumper.fetchVariables(") ? 1 : 0;
    return count;
}

QJsonObject lastCall(const GdbRecordingEngine &engine, const QByteArray &prefix)
{
    const QByteArrayList calls = callsOf(engine, prefix);
    // QList::last() must not be called on an empty list, so a request that was never sent becomes
    // an empty object and shows up as a failed comparison.
    return calls.isEmpty() ? QJsonObject() : callArguments(calls.last());
}

// The console text of a reply as gdb's machine interface carries it.
QByteArray consoleRecord(const QByteArray &text)
{
    // The leading '~' marks a console stream record in gdb's machine interface, and the text after
    // it is a quoted C string. The escaping keeps quotes and line feeds of the payload from ending
    // the string or the record early: data=[] goes in as ~"data=[]".
    return "~\"" + GdbMi::escapeBytes(text) + '"';
}

// Builds an item on the heap and keeps no pointer to it; the tests pass each one on to
// insertWatchItem(). The type is int unless the caller changes it before inserting, as
// assignment() does.
WatchItem *localItem(const QByteArray &iname, const QString &value)
{
    auto item = new WatchItem;
    item->iname = iname;
    // The name is what follows the last dot: for local.p.y, lastIndexOf() gives 7 and mid(8) gives
    // y. Without a dot, -1 + 1 makes it the whole iname.
    item->name = QString::fromLatin1(iname.mid(iname.lastIndexOf('.') + 1));
    item->exp = item->name.toLatin1();
    item->value = value;
    item->type = "int";
    return item;
}

// An engine with no gdb behind it, for the tests that play gdb's part themselves:
// stoppedWithSink() puts it at a stop, the test triggers a request, and handleResponse() feeds in
// the reply. Each test makes its own Session, but the format tables and the list of evaluators are
// shared by all of them and have to be cleaned up separately.
struct Session
{
    Session()
    {
        DebuggerRunParameters rp;
        rp.startMode = StartExternalProgram;
        engine.reset(new VariablesEngine(rp));
    }

    bool stoppedWithSink()
    {
        // The sink has to be there first, because the engine's commands go to it from here on.
        // When it cannot be started, the caller's QVERIFY ends the test before anything is sent.
        if (!engine->startSink())
            return false;
        // State and finished start are set by hand, as no start-up has run that would have led to
        // them.
        engine->setState(InferiorStopOk, true);
        engine->setFullStartDone(true);
        return true;
    }

    // Answers the newest variable request with `console` and a done record.
    void answerFetch(const QByteArray &console, const QByteArray &resultClass = "^done")
    {
        // Takes the token before anything is fed in. The order of the two records is gdb's own:
        // console output comes first, and the result record with the token closes the answer. With
        // token 7 the second record is 7^done, or 7^error,... for a failing request.
        const int token = engine->tokenOfCommand(fetchCall);
        engine->handleResponse(consoleRecord(console));
        engine->handleResponse(QByteArray::number(token) + resultClass);
    }

    WatchHandler *watch() const { return engine->watchHandler(); }

    // Declared before the engine on purpose: members are built in this order and destroyed in
    // reverse, so the test settings are in place when the constructor body creates the engine and
    // are still there when it is destroyed.
    TestLib::GdbTestSettings settings;
    std::unique_ptr<VariablesEngine> engine;
};

} // namespace

// The tests up to threadNames() run against a Session and need no gdb; those whose names begin
// with realGdb start one on a small program and wait for its answers. Qt Test runs the slots in
// the order declared here, once for each row of the matching _data() slot, and calls cleanup()
// after each run, also after a failed one. A failed QVERIFY or QCOMPARE returns from the slot at
// once, so lines at its end that remove evaluators are then not reached.
class tst_GdbVariables : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void requestArguments_data();
    void requestArguments();
    void formatsExpansionAndEvaluators();
    void lastCommandPassesExceptions();
    void answers_data();
    void answers();
    void droppedAnswerKeepsTheView();
    void assignment_data();
    void assignment();
    void widgetProbe_data();
    void widgetProbe();
    void threadNames();

    void realGdbLocals();
    void realGdbContainers();
    void realGdbQtValues();
    void realGdbAssignment_data();
    void realGdbAssignment();
    void realGdbBigAnswer();
    void realGdbWidgetProbe();
    void realGdbEvaluatorCallsRunOneThread();
    void realGdbEvaluatorStopsInCalledFunction_data();
    void realGdbEvaluatorStopsInCalledFunction();
    void realGdbMembersAndLocalsInGdbOrder();

private:
    // Real gdb with our bridge, stopped at `line` of locals.cpp with the
    // first variable update done; false when any step failed.
    bool stopInLocals(GdbRecordingEngine &engine, int line);
    bool stopAt(GdbRecordingEngine &engine, const QString &program, const QByteArray &location);
};

void tst_GdbVariables::initTestCase()
{
    // Child processes inherit this environment, so it has to be set before the first gdb starts.
    // With the variable set, gdb could ask debug info servers for symbols, which takes time the
    // waits below do not allow for.
    qunsetenv("DEBUGINFOD_URLS");
    // The Qt program under gdb shows its widget on no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

void tst_GdbVariables::cleanup()
{
    // Both tables outlive the engine of a test. A hex format left on local.i by one test would
    // turn the 42 another one expects into 0x2a.
    typeFormatTable().clear();
    itemFormatTable().clear();
    TestLib::closeMessageBoxes();
}

// An empty partial name asks for a full update. The second row names one of the two items the test
// puts into the view, so that the other one can show that it was left alone.
void tst_GdbVariables::requestArguments_data()
{
    QTest::addColumn<QByteArray>("partial");
    QTest::addColumn<QByteArray>("resultVar");

    QTest::newRow("full") << QByteArray() << QByteArray();
    QTest::newRow("one item") << QByteArray("local.v") << QByteArray();
    QTest::newRow("after finish") << QByteArray() << QByteArray("$1");
}

// Every key of the request with its value from the settings and the view;
// a partial update names its iname in "partialvar" and refreshes only it.
void tst_GdbVariables::requestArguments()
{
    QFETCH(QByteArray, partial);
    QFETCH(QByteArray, resultVar);

    Session s;
    QVERIFY(s.stoppedWithSink());
    // The four settings get values that differ from each other, two distinct lengths and one
    // switch on, one off, so a request that mixed up its keys would not pass.
    SettingValue cutoff(MaximalStringLength, 321);
    SettingValue limit(DisplayStringLimit, 45);
    SettingValue sort(SortStructMembers, true);
    SettingValue deref(AutoDerefPointers, false);
    s.watch()->insertWatchItem(localItem("local.a", "1"));
    s.watch()->insertWatchItem(localItem("local.v", "2"));
    s.engine->setResultVarName(resultVar);

    s.engine->sent.clear(); // a changed setting reloads the locals
    FetchParameters parameters;
    parameters.partialVariable = partial;
    s.engine->fetchVariables(parameters);

    const QByteArrayList calls = callsOf(*s.engine, fetchCall);
    // Exactly one request, although the settings above caused some of their own: the recorded
    // commands were cleared in between.
    QCOMPARE(calls.size(), 1);
    const QJsonObject args = callArguments(calls.first());
    QStringList keys = args.keys();
    keys.sort();
    // Compares the complete set of keys, not just those checked below. A key added to the request
    // or dropped from it fails here and has to be brought into this list.
    QCOMPARE(keys, QStringList({"autoderef", "context", "displaystringlimit", "dyntype",
                                "expanded", "fancy", "formats", "nativemixed", "partialvar",
                                "passexceptions", "resultvarname", "sortstructs",
                                "stringcutoff", "token", "typeformats", "watchers"}));
    QCOMPARE(args.value("partialvar").toString(), QString::fromLatin1(partial));
    // QJsonValue compares type as well as value. The two lengths travel as strings, the switches
    // as the numbers 1 and 0, so "321" would not equal 321, nor 1 equal true.
    QCOMPARE(args.value("stringcutoff"), QJsonValue("321"));
    QCOMPARE(args.value("displaystringlimit"), QJsonValue("45"));
    QCOMPARE(args.value("sortstructs"), QJsonValue(1));
    QCOMPARE(args.value("autoderef"), QJsonValue(0));
    // This test leaves the setting alone, so the expected value is read from it instead of being
    // fixed.
    QCOMPARE(args.value("fancy"), QJsonValue(boolSetting(UseDebuggingHelper) ? 1 : 0));
    QCOMPARE(args.value("nativemixed"), QJsonValue(0));
    QCOMPARE(args.value("passexceptions"), QJsonValue(0));
    QCOMPARE(args.value("resultvarname").toString(), QString::fromLatin1(resultVar));
    // With nothing expanded and no formats set, the containers are sent empty rather than left
    // out.
    QCOMPARE(args.value("expanded"), QJsonValue(QJsonArray()));
    QCOMPARE(args.value("typeformats"), QJsonValue(QJsonObject()));
    QCOMPARE(args.value("formats"), QJsonValue(QJsonObject()));
    // The token inside the JSON arguments is the same one the engine put in front of the command,
    // so the script's answer and gdb's result record can be matched to one request.
    QCOMPARE(args.value("token").toInt(), s.engine->tokenOfCommand(fetchCall));

    // The answer holds nothing: what the update covered goes, the rest stays.
    s.answerFetch("data=[],partial=\"" + QByteArray(partial.isEmpty() ? "0" : "1") + '"');
    // In the "one item" row local.v was asked for and not delivered, so it goes, while local.a
    // lies outside the update and stays. In the two full rows both are covered, and both go.
    QCOMPARE(s.watch()->findByIName("local.v"), nullptr);
    QCOMPARE(s.watch()->findByIName("local.a") != nullptr, !partial.isEmpty());
}

// Formats left automatic are not sent, others are; expanded items and the
// evaluators in their order, each expression in hexadecimal.
void tst_GdbVariables::formatsExpansionAndEvaluators()
{
    Session s;
    QVERIFY(s.stoppedWithSink());
    s.watch()->insertWatchItem(localItem("local.p", "{...}"));
    s.watch()->insertWatchItem(localItem("local.i", "42"));
    // Each table gets one explicit and one automatic entry, so the request has to keep the first
    // and drop the second in both.
    typeFormatTable().insert("int", FormatHexInteger);
    typeFormatTable().insert("char", FormatAutomatic);
    itemFormatTable().insert("local.i", FormatOctalInteger);
    itemFormatTable().insert("local.p", FormatAutomatic);
    WatchModel *model = s.watch()->model();
    WatchItem *p = s.watch()->findByIName("local.p");
    // Sets the expanded state through the model's role, with true as the value. The request below
    // has to pick it up from there, since no children are ever delivered for the item here.
    QVERIFY(model->setData(model->indexForItem(p), true, ItemExpandedRole));
    // The last expression contains blanks and quotes, characters that would need escaping in a
    // plain JSON string inside a Python call; the hexadecimal form avoids that.
    const QStringList expressions{"a", "b", "c", "s == \"x\""};
    for (const QString &exp : expressions)
        s.watch()->addWatcher(exp);
    // Evaluators are numbered from 0 in the order they were added, so the fourth is watch.3. The
    // lookup is static and not tied to this session's handler: an evaluator left over from an
    // earlier test would shift the numbers.
    QCOMPARE(WatchHandler::watcherIName("s == \"x\""), QByteArray("watch.3"));
    // Drops whatever was sent while the view was being set up, so that only the explicit update
    // below is looked at.
    s.engine->sent.clear();

    s.engine->updateLocals();

    const QJsonObject args = lastCall(*s.engine, fetchCall);
    QCOMPARE(args.value("expanded"), QJsonValue(QJsonArray({"local.p"})));
    // The entry for char is missing because its format is automatic; the same goes for local.p in
    // the next comparison.
    QCOMPARE(args.value("typeformats"), QJsonValue(QJsonObject({{"int", FormatHexInteger}})));
    QCOMPARE(args.value("formats"), QJsonValue(QJsonObject({{"local.i", FormatOctalInteger}})));
    const QJsonArray watchers = args.value("watchers").toArray();
    QCOMPARE(watchers.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(watchers.at(i).toObject().value("iname").toString(), QString("watch.%1").arg(i));
        QCOMPARE(watchers.at(i).toObject().value("exp").toString(),
                 QString::fromLatin1(expressions.at(i).toLatin1().toHex()));
    }
    // The bytes are written out once so that the test does not rest on toHex() alone: s is 73, a
    // blank 20, == is 3d3d, another blank 20, and "x" is 227822.
    QCOMPARE(watchers.at(3).toObject().value("exp").toString(),
             QString("73203d3d20227822"));

    // The list of evaluator expressions is shared between sessions, and cleanup() does not empty
    // it.
    for (int i = 0; i < 4; ++i)
        s.watch()->removeItem("watch." + QByteArray::number(i));
}

// Sent without the bridge's exceptions, kept with them: sent again from the
// log, the request shows what fails.
void tst_GdbVariables::lastCommandPassesExceptions()
{
    // Three stages of one request are compared: as first sent, with exceptions off; as remembered
    // by the engine, with them on; and as sent again from that memory.
    Session s;
    QVERIFY(s.stoppedWithSink());
    s.engine->updateLocals();
    QCOMPARE(lastCall(*s.engine, fetchCall).value("passexceptions"), QJsonValue(0));
    const DebuggerCommand last = s.engine->lastDebuggableCommand();
    QCOMPARE(last.function, QByteArray("fetchVariables"));
    // The remembered command keeps its flags and its callback. Without the callback the answer to
    // the repeated request would reach nobody, and the view would not change.
    QCOMPARE(last.flags, int(DroppableResult | LocalsUpdate | ScriptCall));
    QVERIFY(last.callback);
    // Here the value is still the boolean true, while the sent JSON below carries the number 1;
    // the strict comparison of QJsonValue tells the two apart.
    QCOMPARE(last.args.toObject().value("passexceptions"), QJsonValue(true));

    s.engine->debugLastCommand();
    const QByteArrayList calls = callsOf(*s.engine, fetchCall);
    QCOMPARE(calls.size(), 2);
    QJsonObject again = callArguments(calls.last());
    QCOMPARE(again.value("passexceptions"), QJsonValue(1));
    // The repeated request gets a token of its own, higher than the first. Replies are matched by
    // token, so one to the old request cannot be taken for the new one.
    QVERIFY(again.value("token").toInt() > callArguments(calls.first()).value("token").toInt());
    // The resent request is answered like the first.
    s.answerFetch("data=[{iname=\"local.i\",name=\"i\",value=\"7\",type=\"int\",numchild=\"0\"}]");
    // Shows that the callback ran: the view held no items before this answer.
    QVERIFY(s.watch()->findByIName("local.i"));
}

void tst_GdbVariables::answers_data()
{
    QTest::addColumn<QByteArray>("console");
    QTest::addColumn<QByteArray>("resultClass");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("logged");

    // The base answer, shared by several rows: one local with value 42. The rows put text before
    // or behind it, which must not change what the view shows.
    const QByteArray data = "data=[{iname=\"local.i\",name=\"i\",value=\"42\",type=\"int\","
                            "numchild=\"0\"}],partial=\"0\"";
    QTest::newRow("plain") << data << QByteArray("^done") << "42" << QString();
    QTest::newRow("trailing blanks and line feeds")
            << data + "  \n \n\n" << QByteArray("^done") << "42" << QString();
    // Text ahead of data= is cut off and goes to the debug log, line feed included; the variables
    // behind it are still read.
    QTest::newRow("junk before")
            << "warning: junk\n" + data << QByteArray("^done") << "42"
            << "DISCARDING JUNK AT BEGIN OF RESPONSE: warning: junk\n";
    // An answer without data= counts as one without variables. The message is logged here too, and
    // local.i disappears, hence the null value.
    QTest::newRow("no data")
            << QByteArray("partial=\"0\"") << QByteArray("^done") << QString()
            << "DISCARDING JUNK AT BEGIN OF RESPONSE: ";
    // This answer has no partial entry at all and is still handled as a full update: the test
    // finds local.gone removed in this row as well.
    QTest::newRow("unreadable value stays text")
            << QByteArray("data=[{iname=\"local.i\",name=\"i\",value=\"<optimized out>\","
                          "type=\"int\",numchild=\"0\"}]")
            << QByteArray("^done") << "<optimized out>" << QString();
    // There is no console text, only an error record. The view is emptied as for an answer without
    // items, and both the heading and gdb's own message have to be in the debug log.
    QTest::newRow("error") << QByteArray() << QByteArray("^error,msg=\"Traceback\"") << QString()
                           << "DUMPER FAILED: ";
}

// Each answer handled finishes the update: items not in it go, and the
// locals flag is down.
void tst_GdbVariables::answers()
{
    QFETCH(QByteArray, console);
    QFETCH(QByteArray, resultClass);
    QFETCH(QString, value);
    QFETCH(QString, logged);

    Session s;
    QVERIFY(s.stoppedWithSink());
    // Starts with the value 1, which no row expects, so an item that was merely left standing
    // cannot be mistaken for an updated one.
    s.watch()->insertWatchItem(localItem("local.i", "1"));
    s.watch()->insertWatchItem(localItem("local.gone", "1"));
    // Both spies have to exist before the answer is fed in: a QSignalSpy counts only what is
    // emitted after its construction.
    QSignalSpy finished(s.watch()->model(), &WatchModel::updateFinished);
    QSignalSpy completed(s.engine.get(), &DebuggerEngine::stackFrameCompleted);
    s.engine->updateLocals();

    s.answerFetch(console, resultClass);

    // One signal for each answer, also for the failed one. If an error did not finish the update,
    // the view would wait for an end that never comes.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(s.watch()->findByIName("local.gone"), nullptr);
    WatchItem *item = s.watch()->findByIName("local.i");
    // An item that is gone counts as a null string, which is what the rows without a variable
    // expect.
    QCOMPARE(item ? item->value : QString(), value);
    // On an error the locals are finished but the stack frame is not reported as completed, so the
    // second spy stays empty.
    if (resultClass != "^done") {
        QVERIFY(s.engine->loggedContaining(logged, ChannelDebug));
        QVERIFY(s.engine->loggedContaining("Traceback", ChannelDebug));
        QCOMPARE(completed.size(), 0);
    } else {
        QCOMPARE(completed.size(), 1);
        // Checks both directions: the rows with a message must have logged it, and the clean ones
        // must not have logged a discard at all.
        QCOMPARE(s.engine->loggedContaining("DISCARDING", ChannelDebug), !logged.isEmpty());
        if (!logged.isEmpty())
            QVERIFY(s.engine->logged(logged, ChannelDebug));
    }
}

// An answer older than the token barrier is dropped: the view keeps its
// items until the next request's answer.
void tst_GdbVariables::droppedAnswerKeepsTheView()
{
    Session s;
    QVERIFY(s.stoppedWithSink());
    s.watch()->insertWatchItem(localItem("local.i", "1"));
    QSignalSpy finished(s.watch()->model(), &WatchModel::updateFinished);
    s.engine->updateLocals();
    // tokenOfCommand() gives the newest match, so the first token has to be taken before the
    // second request goes out.
    const int first = s.engine->tokenOfCommand(fetchCall);
    // The barrier falls between the two requests: the first token lies below it, the second does
    // not.
    s.engine->setTokenBarrier();
    s.engine->updateLocals();
    const int second = s.engine->tokenOfCommand(fetchCall);
    QVERIFY(second > first);

    // Both answers carry the same empty data, so only the token decides what happens. If the first
    // one were applied, local.i would be gone already.
    s.engine->handleResponse(consoleRecord("data=[]"));
    s.engine->handleResponse(QByteArray::number(first) + "^done");
    QCOMPARE(finished.size(), 0);
    QVERIFY(s.watch()->findByIName("local.i"));

    // The console text is fed in again, since each result record is answered with the output that
    // came before it.
    s.engine->handleResponse(consoleRecord("data=[]"));
    s.engine->handleResponse(QByteArray::number(second) + "^done");
    QCOMPARE(finished.size(), 1);
    QCOMPARE(s.watch()->findByIName("local.i"), nullptr);
}

void tst_GdbVariables::assignment_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("valueHex");
    QTest::addColumn<int>("simple");

    // A value goes as the bytes of its text: 42 is the characters 4 and 2, so 3432, and in the
    // next row 2.5 is 32, 2e, 35. The number in the last column is the simpleType sent along, 1
    // for int and double and 0 for the text types.
    QTest::newRow("int") << QByteArray("int") << "x" << QVariant(42) << "3432" << 1;
    QTest::newRow("double") << QByteArray("double") << "p.y" << QVariant(2.5) << "322e35" << 1;
    // The quotes belong to the value as typed and are sent with it. The ü takes two bytes in
    // UTF-8, which the expected hex contains as well.
    QTest::newRow("utf-8 string")
            << QByteArray("std::string") << "s" << QVariant("\"Müller\"")
            << QString::fromLatin1(QByteArray("\"Müller\"").toHex()) << 0;
    // Quotes, a line feed and a closing parenthesis are what could break a command built from
    // plain text. As hex they are just 22, 0a and 29.
    QTest::newRow("quote and line break")
            << QByteArray("char *") << "t" << QVariant("\"a\"\n)")
            << "2261220a29" << 0;
}

// Type, expression and value go as hexadecimal; whatever gdb answers, every
// value is fetched again behind a token barrier.
void tst_GdbVariables::assignment()
{
    QFETCH(QByteArray, type);
    QFETCH(QString, expression);
    QFETCH(QVariant, value);
    QFETCH(QString, valueHex);
    QFETCH(int, simple);

    // A new session for each answer, so that the counts of commands and the token barrier start
    // afresh for the error as they did for the success.
    for (const QByteArray &answer : {QByteArray("^done"), QByteArray("^error,msg=\"no\"")}) {
        Session s;
        QVERIFY(s.stoppedWithSink());
        // For the expression p.y the item is local.p.y, and localItem() gives it the short name y.
        // The request must still carry the full p.y that is passed in.
        WatchItem *item = localItem("local." + expression.toLatin1(), "1");
        item->type = type;
        s.watch()->insertWatchItem(item);

        s.engine->assignValueInDebugger(item, expression, value);

        const QByteArrayList calls = callsOf(*s.engine, "python theDumper.assignValue(");
        QCOMPARE(calls.size(), 1);
        const QJsonObject args = callArguments(calls.first());
        QCOMPARE(args.value("type").toString(), QString::fromLatin1(type.toHex()));
        QCOMPARE(args.value("expr").toString(), QString::fromLatin1(expression.toUtf8().toHex()));
        QCOMPARE(args.value("value").toString(), valueHex);
        QCOMPARE(args.value("simpleType"), QJsonValue(simple));
        // The reload waits for gdb's answer. A fetch sent together with the assignment would carry
        // a token below the barrier set afterwards, and its answer would be dropped.
        QVERIFY(callsOf(*s.engine, fetchCall).isEmpty());

        const int token = s.engine->tokenOfCommand("python theDumper.assignValue(");
        s.engine->handleResponse(QByteArray::number(token) + answer);
        // The barrier lies just above the assignment. With token 5 it becomes 6: answers to
        // requests up to 5 are then out of date, and the new fetch gets a token above 5 and
        // counts.
        QCOMPARE(s.engine->tokenBarrier(), token + 1);
        QCOMPARE(callsOf(*s.engine, fetchCall).size(), 1);
        QVERIFY(s.engine->tokenOfCommand(fetchCall) > token);
    }
}

void tst_GdbVariables::widgetProbe_data()
{
    QTest::addColumn<QByteArray>("qtNamespace");
    QTest::addColumn<QByteArray>("console");
    QTest::addColumn<QString>("watcher");
    QTest::addColumn<QString>("status");

    // Blanks and line feeds after the address are not part of it; the watched expression ends with
    // the last hex digit.
    QTest::newRow("widget") << QByteArray() << QByteArray("$1 = (QWidget *) 0x5555557a0b10 \n\n")
                            << "{::QWidget}0x5555557a0b10" << QString();
    // The doubled backslash makes this a backslash and the letter n in the console text, not a
    // line feed. The address has to end before them all the same.
    QTest::newRow("namespaced")
            << QByteArray("NS::") << QByteArray("$2 = (NS::QWidget *) 0x7f00\\n")
            << "{::NS::QWidget}0x7f00" << QString();
    // gdb adds the symbol in angle brackets when the address has one; it is not taken over into
    // the expression.
    QTest::newRow("symbol after the address")
            << QByteArray() << QByteArray("$3 = (QWidget *) 0x4000 <label>\n")
            << "{::QWidget}0x4000" << QString();
    // A null pointer is a proper answer of widgetAt(), meaning there is no widget at that point,
    // so it gets a message of its own and not the one for unreadable data.
    QTest::newRow("null") << QByteArray() << QByteArray("$4 = (QWidget *) 0x0\n") << QString()
                          << "Could not find a widget.";
    QTest::newRow("no address") << QByteArray() << QByteArray("$5 = void\n") << QString()
                                << "Cannot read widget data: void";
    QTest::newRow("no equals") << QByteArray() << QByteArray("No symbol \"QApplication\".\n")
                               << QString() << "Cannot read widget data:  symbol \"QApplication\".";
}

// The probe prints through the program's Qt namespace and watches the
// widget as that namespace's QWidget; without an address nothing is watched.
void tst_GdbVariables::widgetProbe()
{
    QFETCH(QByteArray, qtNamespace);
    QFETCH(QByteArray, console);
    QFETCH(QString, watcher);
    QFETCH(QString, status);

    Session s;
    QVERIFY(s.stoppedWithSink());
    if (!qtNamespace.isEmpty()) {
        // The engine learns the namespace from a variables answer, so one without variables that
        // names it is enough. In the other rows it stays empty.
        GdbMi all;
        all.parseTextAsTuple("data=[],qtnamespace=\"" + qtNamespace + '"');
        s.engine->updateLocalsView(all);
    }
    // The list is static and may already hold expressions, so the test compares before and after
    // instead of expecting a fixed length.
    const QStringList before = WatchHandler::watcherExpressions();

    s.engine->showWatchWidgetAt(QPoint(120, -7));

    // The coordinates go in without blanks and with their sign. For the second row the command is
    // print NS::QApplication::widgetAt(120,-7).
    const QByteArray print = "print " + qtNamespace + "QApplication::widgetAt(120,-7)";
    QVERIFY2(s.engine->commands().contains(print), s.engine->commands().join('\n').constData());
    s.engine->handleResponse(consoleRecord(console));
    s.engine->handleResponse(QByteArray::number(s.engine->tokenOfCommand("print ")) + "^done");

    const QStringList after = WatchHandler::watcherExpressions();
    if (watcher.isEmpty()) {
        QCOMPARE(after, before);
        QVERIFY2(s.engine->logged(status, ChannelStatusBar), qPrintable(status));
    } else {
        QCOMPARE(after, before + QStringList(watcher));
        // A widget that was found leaves no message about widgets in the status bar.
        QVERIFY(!s.engine->loggedContaining("widget", ChannelStatusBar));
        // Removed by hand, as the expression would stay in the shared list after the session is
        // gone.
        s.watch()->removeItem(WatchHandler::watcherIName(watcher.toLatin1()));
    }
}

// Names from the bridge, encoded or plain, reach the threads with those ids.
void tst_GdbVariables::threadNames()
{
    Session s;
    QVERIFY(s.stoppedWithSink());
    GdbMi threads;
    threads.parseTextAsTuple("threads=[{id=\"1\",target-id=\"Thread 1\"},"
                             "{id=\"2\",target-id=\"Thread 2\"}]}");
    // The threads have to be known first: the names that follow are matched to them by id.
    s.engine->threadsHandler()->updateThreads(threads);
    // The reply goes through a command's callback and not straight into the handler, so that the
    // console text fed in below is collected into the response the way it is for a real command.
    s.engine->runCommand(DebuggerCommand("threadnames 20", DroppableResult,
                                         [&s](const DebuggerResponse &r) {
        s.engine->handleThreadNamesReply(r);
    }));
    // The name is sent as the hex of its UTF-8 bytes, 4772c3bcc39f65. Its entry carries
    // valueencoded, which has it decoded; the entry of thread 1 has no such field, and its value
    // is taken as it stands.
    const QByteArray name = QByteArray("Grüße").toHex();
    s.engine->handleResponse(consoleRecord("threadnames=[{id=\"1\",value=\"main\"},{id=\"2\","
                                           "value=\"" + name + "\",valueencoded=\"28\"}]"));
    s.engine->handleResponse(QByteArray::number(s.engine->tokenOfCommand("threadnames"))
                             + "^done");

    ThreadsHandler *handler = s.engine->threadsHandler();
    QCOMPARE(handler->thread(ThreadId(1)).name, QString("main"));
    QCOMPARE(handler->thread(ThreadId(2)).name, QString("Grüße"));
}

bool tst_GdbVariables::stopInLocals(GdbRecordingEngine &e, int line)
{
    // The program's path is a macro from the build, and the line number is the one in its source:
    // for 33 the location is locals.cpp:33. Inserting or removing lines in locals.cpp therefore
    // means changing the numbers in these tests.
    return stopAt(e, QLatin1String(VORTANE_GDB_LOCALS), "locals.cpp:" + QByteArray::number(line));
}

bool tst_GdbVariables::stopAt(GdbRecordingEngine &e, const QString &program,
                              const QByteArray &location)
{
    return e.stopAt(program, VORTANE_BRIDGE_DIR, location);
}

// The frame's locals with names, values and types; children only for an
// expanded item; a hex format; an evaluator; a value gdb cannot read.
void tst_GdbVariables::realGdbLocals()
{
    // findExecutable() searches the PATH and gives an empty string when there is no gdb there, so
    // the check comes before anything is set up.
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gdb").isEmpty(), "gdb");
    DebuggerRunParameters rp;
    rp.executable = QLatin1String(VORTANE_GDB_LOCALS);
    rp.device = ProjectExplorer::IDevice::ConstPtr(new ProjectExplorer::DesktopDevice);
    // Declared before the engine, so it is destroyed after it, the same order Session keeps.
    TestLib::GdbTestSettings settings;
    GdbRecordingEngine e(rp);
    QVERIFY(stopInLocals(e, 33));
    WatchHandler *watch = e.watchHandler();

    struct Expected { const char *iname; const char *value; const char *type; };
    // A null value marks an item that must not exist yet. 4000000000 does not fit into a signed
    // 32-bit int, and the long long needs more than 32 bits, so a value cut or read with the wrong
    // sign would show.
    for (const Expected &x : {Expected{"local.i", "42", "int"},
                              Expected{"local.u", "4000000000", "unsigned int"},
                              Expected{"local.ll", "-1234567890123", "long long"},
                              Expected{"local.d", "2.5", "double"},
                              Expected{"local.b", "true", "bool"},
                              Expected{"local.point.x", nullptr, nullptr}}) {
        WatchItem *item = watch->findByIName(x.iname);
        if (!x.value) {
            QVERIFY2(!item, x.iname); // not expanded: no children yet
            continue;
        }
        QVERIFY2(item, x.iname);
        QCOMPARE(item->value, QString::fromLatin1(x.value));
        QCOMPARE(item->type, QByteArray(x.type));
    }
    WatchItem *text = watch->findByIName("local.text");
    QVERIFY(text);
    QVERIFY2(text->value.contains("hello"), qPrintable(text->value));
    WatchItem *point = watch->findByIName("local.point");
    QVERIFY(point);
    QCOMPARE(point->type, QByteArray("Point"));
    // Zero rows for a struct with members: the children are not fetched until the item is
    // expanded.
    QCOMPARE(point->rowCount(), 0);

    // Expanding asks for that item only and brings its children.
    QSignalSpy finished(watch->model(), &WatchModel::updateFinished);
    // fetchMore() only sends the request. The answer comes in through the event loop, which the
    // waiting macro keeps running, so what was sent can be checked right away and what arrived
    // only afterwards.
    watch->model()->fetchMore(watch->model()->indexForItem(point));
    QCOMPARE(lastCall(e, fetchCall).value("partialvar").toString(), QString("local.point"));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    // Looked up again by iname instead of using the old pointer, because the update may have
    // replaced the item.
    point = watch->findByIName("local.point");
    QVERIFY(point);
    QCOMPARE(point->rowCount(), 3);
    WatchItem *x = watch->findByIName("local.point.x");
    QVERIFY(x);
    QCOMPARE(x->value, QString("3"));
    QVERIFY(watch->findByIName("local.i")); // the rest was not refreshed away

    // A hex format on i, and an evaluator computed in the program.
    itemFormatTable().insert("local.i", FormatHexInteger);
    // Adding an evaluator fetches without a call to updateLocals(), so its value is waited for
    // directly.
    watch->addWatcher("i * 2");
    QTRY_VERIFY_WITH_TIMEOUT(watch->findByIName(WatchHandler::watcherIName("i * 2"))
                             && watch->findByIName(WatchHandler::watcherIName("i * 2"))->value
                                    == "84", 10000);
    // Cleared only after the evaluator's value has arrived. Otherwise the update it caused would
    // be counted as the one requested next.
    finished.clear();
    e.updateLocals();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    // 42 is 0x2a. The format was set for the iname local.i alone, so the evaluator, although
    // computed from i, still shows 84 in decimal.
    QCOMPARE(watch->findByIName("local.i")->value, QString("0x2a"));
    QCOMPARE(watch->findByIName(WatchHandler::watcherIName("i * 2"))->value, QString("84"));
    watch->removeItem(WatchHandler::watcherIName("i * 2"));
}

// Containers from our dumpers: sizes first, elements once expanded.
void tst_GdbVariables::realGdbContainers()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gdb").isEmpty(), "gdb");
    DebuggerRunParameters rp;
    rp.executable = QLatin1String(VORTANE_GDB_LOCALS);
    rp.device = ProjectExplorer::IDevice::ConstPtr(new ProjectExplorer::DesktopDevice);
    TestLib::GdbTestSettings settings;
    GdbRecordingEngine e(rp);
    QVERIFY(stopInLocals(e, 49));
    WatchHandler *watch = e.watchHandler();

    WatchItem *s = watch->findByIName("local.s");
    QVERIFY(s);
    QVERIFY2(s->value.contains(QString::fromUtf8("Müller")), qPrintable(s->value));
    WatchItem *v = watch->findByIName("local.v");
    QVERIFY(v);
    QVERIFY2(v->type.startsWith("std::vector<int"), v->type.constData());
    // No children yet, but the model says that there are some to fetch. The view needs this to
    // offer the item for expanding.
    QCOMPARE(v->rowCount(), 0);
    QVERIFY(watch->model()->canFetchMore(watch->model()->indexForItem(v)));

    QSignalSpy finished(watch->model(), &WatchModel::updateFinished);
    watch->model()->fetchMore(watch->model()->indexForItem(v));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    v = watch->findByIName("local.v");
    QVERIFY(v);
    QCOMPARE(v->rowCount(), 5);
    // Elements are named by index from 0, so v.4 is the fifth and last one.
    QCOMPARE(watch->findByIName("local.v.4")->value, QString("5"));
    // Still expanded on the next full update, and still the same children.
    finished.clear();
    e.updateLocals();
    // Read directly after sending, before the answer. The expanded state has survived the first
    // refresh, and only v is listed, because big has not been opened yet.
    QCOMPARE(lastCall(e, fetchCall).value("expanded"), QJsonValue(QJsonArray({"local.v"})));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    QCOMPARE(watch->findByIName("local.v")->rowCount(), 5);
    QVERIFY(!watch->findByIName("local.big.0"));

    // Of 100,000 elements 10,000 are listed, and a last row says so.
    WatchItem *big = watch->findByIName("local.big");
    QVERIFY(big);
    finished.clear();
    watch->model()->fetchMore(watch->model()->indexForItem(big));
    // Given twice the time of the other waits, as 10,000 elements have to be read, sent and put
    // into the model.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
    big = watch->findByIName("local.big");
    QVERIFY(big);
    // 10,000 elements with the indexes 0 to 9999, and one more row at position 10000 that says how
    // many are left: 100,000 - 10,000 = 90,000. That row must not claim children, or the view
    // would try to expand it.
    QCOMPARE(big->rowCount(), 10001);
    QCOMPARE(watch->findByIName("local.big.9999")->value, QString("7"));
    auto last = static_cast<WatchItem *>(big->child(10000));
    QCOMPARE(last->name + QLatin1Char(' ') + last->value, QString("... <90000 more items>"));
    QVERIFY(!last->hasChildren);
}

// Qt values from our dumpers as the view shows them.
void tst_GdbVariables::realGdbQtValues()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gdb").isEmpty(), "gdb");
    DebuggerRunParameters rp;
    rp.executable = QLatin1String(VORTANE_GDB_QTLOCALS);
    rp.device = ProjectExplorer::IDevice::ConstPtr(new ProjectExplorer::DesktopDevice);
    TestLib::GdbTestSettings settings;
    GdbRecordingEngine e(rp);
    // Uses stopAt() directly, since stopInLocals() is tied to the other program.
    QVERIFY(stopAt(e, rp.executable, "qtlocals.cpp:25"));
    WatchHandler *watch = e.watchHandler();

    WatchItem *string = watch->findByIName("local.string");
    QVERIFY(string);
    QCOMPARE(string->type, QByteArray("QString"));
    QVERIFY2(string->value.contains(QString::fromUtf8("Grüße")), qPrintable(string->value));
    WatchItem *vector = watch->findByIName("local.vector");
    QVERIFY(vector);
    QCOMPARE(vector->rowCount(), 0);
    QSignalSpy finished(watch->model(), &WatchModel::updateFinished);
    watch->model()->fetchMore(watch->model()->indexForItem(vector));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    WatchItem *second = watch->findByIName("local.vector.1");
    QVERIFY(second);
    QVERIFY2(second->value.contains("yz"), qPrintable(second->value));
    // A dumper that fails may still leave some item in the view, so the log is checked as well.
    QVERIFY(!e.loggedContaining("DUMPER FAILED", ChannelDebug));
}

void tst_GdbVariables::realGdbAssignment_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("iname");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");

    // The rows cover different ways a value can come in: a number for a double, text for an int,
    // and text with characters outside ASCII for a string.
    QTest::newRow("double") << 33 << QByteArray("local.d") << QVariant(42) << "42";
    QTest::newRow("int") << 33 << QByteArray("local.i") << QVariant("-7") << "-7";
    QTest::newRow("std::string") << 49 << QByteArray("local.s") << QVariant("Grüße")
                                 << "Grüße";
}

// A value assigned in the program is what the reload shows, text as it was
// typed.
void tst_GdbVariables::realGdbAssignment()
{
    QFETCH(int, line);
    QFETCH(QByteArray, iname);
    QFETCH(QVariant, value);
    QFETCH(QString, shown);

    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gdb").isEmpty(), "gdb");
    DebuggerRunParameters rp;
    rp.executable = QLatin1String(VORTANE_GDB_LOCALS);
    rp.device = ProjectExplorer::IDevice::ConstPtr(new ProjectExplorer::DesktopDevice);
    TestLib::GdbTestSettings settings;
    GdbRecordingEngine e(rp);
    QVERIFY(stopInLocals(e, line));
    WatchHandler *watch = e.watchHandler();
    WatchItem *item = watch->findByIName(iname);
    QVERIFY(item);
    // The new value must not be there beforehand, or the comparison after the reload would prove
    // nothing: 2.5 does not contain 42, and 42 does not contain -7.
    QVERIFY(!item->value.contains(shown));

    QSignalSpy finished(watch->model(), &WatchModel::updateFinished);
    e.assignValueInDebugger(item, item->expressionText(), value);
    // One finished update is the reload that follows gdb's answer to the assignment; the test does
    // not ask for it itself.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    item = watch->findByIName(iname);
    QVERIFY(item);
    // Strings are shown in quotes and numbers without, so both forms are accepted.
    QVERIFY2(item->value == shown || item->value == '"' + shown + '"', qPrintable(item->value));
    QVERIFY(!e.loggedContaining("DUMPER FAILED", ChannelDebug));
}

// A big answer leaves gdb in one piece of the bridge's own, read as gdb's
// console text is: after what gdb wrote before, every byte as it was.
void tst_GdbVariables::realGdbBigAnswer()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gdb").isEmpty(), "gdb");
    TestLib::GdbTestSettings settings;
    GdbRecordingEngine e;
    // Only gdb and the bridge are needed here, so the test starts both itself and does not go
    // through stopAt().
    QVERIFY(e.startGdb(QLatin1String(VORTANE_GDB_LOCALS)));
    e.loadBridge(VORTANE_BRIDGE_DIR);
    QTRY_VERIFY_WITH_TIMEOUT(e.bridgeLoaded, 15000);

    QByteArray console;
    bool answered = false;
    // Python builds the text, so the command stays short while the answer is long. It holds the
    // characters 1 to 255, among them quotes, the backslash, line feeds and control characters,
    // and the euro sign, which takes three bytes in UTF-8.
    e.runCommand(DebuggerCommand(
        "python import gdbbridge; gdb.write('before,'); "
        "gdbbridge._write('x' * 70000 + ''.join(map(chr, range(1, 256))) + '\\u20ac')",
        [&](const DebuggerResponse &r) {
            console = r.consoleStreamOutput;
            // An error leaves this false, so the wait below runs out and the test fails there
            // instead of comparing an empty text.
            answered = r.resultClass == ResultDone;
        }));
    QTRY_VERIFY_WITH_TIMEOUT(answered, 15000);
    // The expected size is 7 bytes for the text before, 70,000 for the x, 127 for the characters 1
    // to 127, 256 for the 128 characters above them with two bytes each, and 3 for the euro sign:
    // 70,393 in all.
    QByteArray expected = "before," + QByteArray(70000, 'x');
    QString tail;
    for (int c = 1; c < 256; ++c)
        tail += QChar(c);
    expected += (tail + QChar(0x20ac)).toUtf8();
    // The sizes come first because a mismatch then prints two numbers. The contents are compared
    // with QVERIFY, which does not print them.
    QCOMPARE(console.size(), expected.size());
    QVERIFY(console == expected);
}

// The probe over a real gdb: the program's QApplication::widgetAt() called
// at the point, the widget it gives watched and shown with its object name.
void tst_GdbVariables::realGdbWidgetProbe()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gdb").isEmpty(), "gdb");
    DebuggerRunParameters rp;
    rp.executable = QLatin1String(VORTANE_WIDGET_PROBE);
    rp.device = ProjectExplorer::IDevice::ConstPtr(new ProjectExplorer::DesktopDevice);
    TestLib::GdbTestSettings settings;
    GdbRecordingEngine e(rp);
    QVERIFY(stopAt(e, rp.executable, "stop"));
    WatchHandler *watch = e.watchHandler();
    const QStringList before = WatchHandler::watcherExpressions();

    // The empty spot comes first: it has to give the message and leave the list of evaluators
    // unchanged, which the second probe then extends by exactly one.
    e.showWatchWidgetAt(QPoint(200, 5));
    QTRY_VERIFY_WITH_TIMEOUT(e.logged(QLatin1String("Could not find a widget."), ChannelStatusBar),
                             10000);
    QCOMPARE(WatchHandler::watcherExpressions(), before);

    e.showWatchWidgetAt(QPoint(10, 20));
    QTRY_COMPARE_WITH_TIMEOUT(WatchHandler::watcherExpressions().size(), before.size() + 1, 10000);
    const QString expression = WatchHandler::watcherExpressions().last();
    // The address differs from run to run, so only the part before it is fixed.
    QVERIFY2(expression.startsWith(QLatin1String("{::QWidget}0x")), qPrintable(expression));
    const QByteArray iname = WatchHandler::watcherIName(expression.toLatin1());
    // Watching the expression needs another round trip to gdb, so the row and its value are waited
    // for separately. The object name in the value shows that the right widget was found and its
    // data read.
    QTRY_VERIFY_WITH_TIMEOUT(watch->findByIName(iname)
                                     && watch->findByIName(iname)->value.contains("probe"),
                             10000);
    QCOMPARE(watch->findByIName(iname)->type, QByteArray("QWidget"));
    QVERIFY(!e.loggedContaining("DUMPER FAILED", ChannelDebug));
    watch->removeItem(iname);
}

// rect.area() as an evaluator at a stop in main: only main runs for the
// call, so the sleeping worker's counter stays. Switching to the worker and
// back fetches once per switch and calls area() no more; its value stays.
void tst_GdbVariables::realGdbEvaluatorCallsRunOneThread()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gdb").isEmpty(), "gdb");
    DebuggerRunParameters rp;
    rp.executable = QLatin1String(VORTANE_GDB_THREADCALLS);
    rp.device = ProjectExplorer::IDevice::ConstPtr(new ProjectExplorer::DesktopDevice);
    TestLib::GdbTestSettings settings;
    GdbRecordingEngine e(rp);
    e.setGdbVersion(130100); // what the start-up reads from gdb 13
    QVERIFY(stopAt(e, rp.executable, "threadcalls.cpp:40"));
    WatchHandler *watch = e.watchHandler();
    ThreadsHandler *threads = e.threadsHandler();

    // A value read by gdb itself, no function called; its reply also means
    // gdb has answered everything sent before it.
    const auto evaluate = [&e](const QByteArray &expression) {
        // Waits in short steps with the event loop running, for at most ten seconds. An error or a
        // timeout gives an empty value, which the comparisons of the callers do not accept.
        QByteArray value;
        bool done = false;
        e.runCommand(DebuggerCommand("-data-evaluate-expression " + expression,
                                     [&value, &done](const DebuggerResponse &r) {
            value = r.data["value"].data();
            done = true;
        }));
        QElapsedTimer timer;
        timer.start();
        while (!done && timer.elapsed() < 10000)
            QTest::qWait(10);
        return value;
    };
    // The worker's counter before any call. Each later reading has to equal it: if gdb let all
    // threads run during a call, the worker could go on counting.
    const QByteArray counter = evaluate("counter");
    QVERIFY(!counter.isEmpty());

    watch->addWatcher("rect.area()");
    const QByteArray area = WatchHandler::watcherIName("rect.area()");
    // Looks the item up each time and gives an empty string while there is none, so it can be
    // polled during updates.
    const auto areaValue = [watch, &area] {
        WatchItem *item = watch->findByIName(area);
        return item ? item->value : QString();
    };
    QTRY_COMPARE_WITH_TIMEOUT(areaValue(), QString("12"), 10000);
    // One call for one evaluation. This number has to stay at 1 through both thread switches
    // below.
    QCOMPARE(evaluate("areaCalls"), QByteArray("1"));
    QCOMPARE(evaluate("counter"), counter);

    ThreadId worker;
    // Takes a thread that is not the current one; at this stop the current one is main.
    for (int row = 0; row < threads->threadCount(); ++row) {
        if (threads->threadAt(row) != threads->currentThread())
            worker = threads->threadAt(row);
    }
    QVERIFY(worker.isValid());
    const ThreadId main = threads->currentThread();
    // First to the worker and then back, so the test ends in main, where local.rect has to be
    // visible again.
    for (const ThreadId thread : {worker, main}) {
        const int fetches = fetchCount(e);
        QSignalSpy finished(watch->model(), &WatchModel::updateFinished);
        e.selectThread(thread);
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 10000);
        // Besides checking the calls, this evaluation makes sure that gdb has answered everything
        // sent before it. A second fetch caused by the switch would therefore already be in the
        // count that follows.
        QCOMPARE(evaluate("areaCalls"), QByteArray("1"));
        QCOMPARE(fetchCount(e), fetches + 1);
        QCOMPARE(evaluate("counter"), counter);
        QCOMPARE(areaValue(), QString("12"));
    }
    QVERIFY(watch->findByIName("local.rect"));
    QVERIFY(!e.loggedContaining("DUMPER FAILED", ChannelDebug));
    watch->removeItem(area);
}

void tst_GdbVariables::realGdbEvaluatorStopsInCalledFunction_data()
{
    // The evaluator can be there when the program stops, so that the first request already calls
    // the function, or come in later with a request of its own.
    QTest::addColumn<bool>("beforeRun");
    QTest::newRow("kept from an earlier run") << true;
    QTest::newRow("added at the stop") << false;
}

// recurse(2) as an evaluator on deep stopped in its deepest call, with a
// breakpoint on recurse that only the evaluator's call reaches: gdb stops in
// the called function. That is no stop of the program: no location, no new
// round of the variables that calls again; the call's frames are popped,
// the evaluator's row says so, the locals are those of the stop and the
// program runs on to its normal end.
void tst_GdbVariables::realGdbEvaluatorStopsInCalledFunction()
{
    QFETCH(bool, beforeRun);
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gdb").isEmpty(), "gdb");
    DebuggerRunParameters rp;
    rp.executable = QLatin1String(VORTANE_GDB_DEEP);
    rp.device = ProjectExplorer::IDevice::ConstPtr(new ProjectExplorer::DesktopDevice);
    TestLib::GdbTestSettings settings;
    GdbRecordingEngine e(rp);
    e.setGdbVersion(130100);
    WatchHandler *watch = e.watchHandler();
    const QByteArray exp = "recurse(2)";
    if (beforeRun)
        watch->addWatcher(QLatin1String(exp));
    // Created before the program is started, because in the first row the updates at the stop are
    // counted as well.
    QSignalSpy finished(watch->model(), &WatchModel::updateFinished);
    // The program's own 31 calls pass the breakpoint; the evaluator's stops.
    e.runCommand(DebuggerCommand("-break-insert -i 31 recurse"));
    QVERIFY(stopAt(e, rp.executable, "deep.cpp:12"));
    // The baselines are taken after the stop, whose own location and request are thus not counted
    // as new.
    const int locations = e.locations.size();
    const int fetches = fetchCount(e);
    if (!beforeRun)
        watch->addWatcher(QLatin1String(exp));
    // The request that called and the one after the unwinding.
    const int expected = beforeRun ? 2 : 3;
    // Evaluator there from the start: one update with the call, one after the frames are popped,
    // so 2. Added later: the update at the stop comes first, so 3.
    QTRY_VERIFY_WITH_TIMEOUT(finished.count() >= expected, 15000);

    // Answered: gdb has read everything the engine sent before it.
    QByteArray stack;
    bool done = false;
    e.runCommand(DebuggerCommand("-stack-list-frames 0 2", [&](const DebuggerResponse &r) {
        stack = r.data["stack"].toString();
        done = true;
    }));
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    // The frame list has been answered by now, so an additional round of the variables would have
    // been noticed. Waiting for "at least" and then comparing exactly catches a request that keeps
    // calling.
    QCOMPARE(finished.count(), expected);
    // The first row expects a fixed 2 and not a difference, because its second request may already
    // have gone out when the baseline was taken. The other row adds the evaluator after the
    // baseline and sees two more.
    QCOMPARE(fetchCount(e), beforeRun ? 2 : fetches + 2);
    QCOMPARE(callsOf(e, "-exec-return").size(), 1);
    QCOMPARE(e.locations.size(), locations);
    // gdb marks the boundary of a call it made itself with this text in the frame list. If it were
    // still there, the called function would not have been removed from the stack.
    QVERIFY2(!stack.contains("function called from gdb"), stack.constData());
    QVERIFY2(stack.contains("level=\"0\"") && stack.contains("line=\"12\"")
                 && stack.contains("line=\"13\""), stack.constData());
    QCOMPARE(e.state(), InferiorStopOk);

    const QByteArray iname = WatchHandler::watcherIName(exp);
    WatchItem *row = watch->findByIName(iname);
    QVERIFY(row);
    QVERIFY2(row->value.contains("undone"), qPrintable(row->value));
    WatchItem *depth = watch->findByIName("local.depth");
    QVERIFY(depth);
    // The deepest call has depth 0. Another value would mean the locals were read from a different
    // frame.
    QCOMPARE(depth->value, QString("0"));

    e.runCommand(DebuggerCommand("-exec-continue", ExpectsRunning));
    // The end is accepted from gdb's machine output or from the engine's status message. Reaching
    // it shows that the stack was left intact for the program to return through.
    QTRY_VERIFY_WITH_TIMEOUT(e.loggedContaining("exited normally", ChannelStatusBar)
                                 || e.loggedContaining("exited-normally", ChannelOutput), 10000);
    watch->removeItem(iname);
}

// What gdb itself says on the locals program: the members of `point` as
// "print" gives them at line 33, and the locals "info locals" lists at 59.
static bool gdbOwnOrder(QStringList *members, QStringList *locals)
{
    // A gdb of its own, without init files and without the bridge, so the order comes from gdb
    // alone. In batch mode it carries out the commands and exits.
    QProcess gdb;
    gdb.start(QLatin1String("gdb"),
              {"-nx", "-batch", "-ex", "break locals.cpp:33", "-ex", "break locals.cpp:59",
               "-ex", "run", "-ex", "print point", "-ex", "continue", "-ex", "info locals",
               QLatin1String(VORTANE_GDB_LOCALS)});
    // Also false when gdb could not be started. A gdb that hangs is killed and waited for, so that
    // no running process is left when the QProcess is destroyed.
    if (!gdb.waitForFinished(15000)) {
        gdb.kill();
        gdb.waitForFinished();
        return false;
    }
    const QString out = QString::fromUtf8(gdb.readAllStandardOutput());
    // The first printed value is $1, and the captured part is what lies between its outer braces
    // on that line.
    const QRegularExpressionMatch printed
            = QRegularExpression(QLatin1String("^\\$1 = \\{(.*)\\}$"),
                                 QRegularExpression::MultilineOption).match(out);
    // A name stands at the beginning or after a comma and is followed by an equals sign: x = 3, y
    // = ..., name = ... gives x, y and name. This suits a struct with plain members, as those of a
    // nested one would be picked up as well.
    auto names = QRegularExpression(QLatin1String("(?:^|, )(\\w+) = ")).globalMatch(printed.captured(1));
    while (names.hasNext())
        members->append(names.next().captured(1));
    // Searching starts at the second stop, so nothing printed at the first one can be taken for a
    // local. If that stop was never reached, the index is -1 and the list stays empty.
    const int second = out.indexOf(QLatin1String("\nBreakpoint 2, "));
    auto lines = QRegularExpression(QLatin1String("^(\\w+) = "),
                                    QRegularExpression::MultilineOption).globalMatch(out, second);
    while (second >= 0 && lines.hasNext())
        locals->append(lines.next().captured(1));
    // True means only that gdb ran to its end. Empty lists are left for the caller's comparisons
    // to notice.
    return true;
}

// With sorting switched off an expanded struct lists its members as gdb
// prints them, also on the next update. Locals keep gdb's order from stop
// to stop: at 59 the loop's counter comes before main's other locals,
// which the view already showed from the frame before.
void tst_GdbVariables::realGdbMembersAndLocalsInGdbOrder()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gdb").isEmpty(), "gdb");
    QStringList printedMembers;
    QStringList listedLocals;
    QVERIFY(gdbOwnOrder(&printedMembers, &listedLocals));
    // Fixed names guard the reference itself, so output that could not be read fails here and not
    // later as a wrong order. Sorted by name the members would be name, x, y, so a view that sorts
    // cannot pass.
    QCOMPARE(printedMembers, QStringList({"x", "y", "name"}));
    QCOMPARE(listedLocals, QStringList({"round", "total"}));

    DebuggerRunParameters rp;
    rp.executable = QLatin1String(VORTANE_GDB_LOCALS);
    rp.device = ProjectExplorer::IDevice::ConstPtr(new ProjectExplorer::DesktopDevice);
    TestLib::GdbTestSettings settings;
    // Set before the engine is created, so that already the first request is sent with sorting
    // off.
    SettingValue unsorted(SortStructMembers, false);
    GdbRecordingEngine e(rp);
    QVERIFY(stopInLocals(e, 33));
    WatchHandler *watch = e.watchHandler();
    // Gives the names in the order of the model's rows, and an empty list when the parent is not
    // there.
    const auto childNames = [watch](const QByteArray &iname) {
        QStringList names;
        if (WatchItem *parent = watch->findByIName(iname)) {
            for (Utils::TreeItem *child : parent->children())
                names << static_cast<WatchItem *>(child)->name;
        }
        return names;
    };

    QSignalSpy finished(watch->model(), &WatchModel::updateFinished);
    watch->model()->fetchMore(watch->model()->indexForItem(watch->findByIName("local.point")));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    QCOMPARE(childNames("local.point"), printedMembers);
    finished.clear();
    // The second update meets children that already exist, a different case from filling an empty
    // item, and the order has to hold in both.
    e.updateLocals();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    QCOMPARE(childNames("local.point"), printedMembers);

    // main's frame, then on to the loop in main.
    finished.clear();
    e.activateFrame(1);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    // total has to be in the view before the loop is reached. Only then does round come in as a
    // new item beside an old one; simply appending it would give total, round.
    QVERIFY(watch->findByIName("local.total"));
    finished.clear();
    e.runCommand(DebuggerCommand("-break-insert locals.cpp:59"));
    e.continueInferior();
    // A finished update alone is not enough, as it need not belong to the new stop. The engine has
    // to be stopped and round has to be there before the order is read.
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty() && e.state() == InferiorStopOk
                             && watch->findByIName("local.round"), 15000);
    QStringList shown; // "info locals" leaves the arguments out
    // Only names that gdb listed are kept, and they are kept in the view's order, so the
    // comparison is about order as well as completeness.
    for (const QString &name : childNames("local")) {
        if (listedLocals.contains(name))
            shown << name;
    }
    QCOMPARE(shown, listedLocals);
}

// Supplies main() with the application object whose event loop the waits above run. The moc output
// is included after it because the class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_MAIN(tst_GdbVariables)

#include "tst_gdbvariables.moc"

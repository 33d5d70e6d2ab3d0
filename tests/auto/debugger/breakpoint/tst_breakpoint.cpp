/*
 * Table-driven checks of the value types behind a breakpoint: the parameters a user sets, the
 * response an engine reports, and the two kinds of ids. Most tests come as a pair, where the _data
 * slot fills a table and the slot of the same name runs once per row, fetching the columns by
 * name. No debugger is started: the values are built in memory, and just the location test touches
 * the file system. That test changes the current directory and the C++ breakpoint test changes an
 * environment variable, so both put this process-wide state back.
 */
#include <debugger/breakpoint.h>

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace Debugger::Internal;

// Lets addColumn and QFETCH carry the parameters as a test column, which goes through Qt's meta
// type system. The macro belongs outside any namespace, hence the fully qualified name.
Q_DECLARE_METATYPE(Debugger::Internal::BreakpointParameters)

class tst_Breakpoint : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the table of a test by the _data suffix, so the two names have to change
    // together.
    void validity_data();
    void validity();
    void displayNames_data();
    void displayNames();
    void changedParts_data();
    void changedParts();
    void cppBreakpoint_data();
    void cppBreakpoint();
    void locationFromText_data();
    void locationFromText();
    void idTexts_data();
    void idTexts();
    void dumps_data();
    void dumps();
    void responseKeepsPendingOnAssign();
    void threadSpecs();
};

// Takes the type as an int so that rows can pass values outside the enum, such as 99 and -3.
// Without a callback the other members keep their defaults.
static BreakpointParameters make(int type, const std::function<void(BreakpointParameters &)> &fill = {})
{
    // The braces matter: with parentheses this line would declare a function named p instead of an
    // object.
    BreakpointParameters p{BreakpointType(type)};
    // A defaulted std::function is empty, and calling it would throw.
    if (fill)
        fill(p);
    return p;
}

// The type decides which members must be set: a file name and a line above 0, a function name, a
// nonzero address, or a nonempty expression. Types such as BreakpointAtMain need nothing else.
void tst_Breakpoint::validity_data()
{
    QTest::addColumn<BreakpointParameters>("params");
    QTest::addColumn<bool>("valid");
    QTest::newRow("default") << BreakpointParameters() << false;
    QTest::newRow("last type") << make(LastBreakpointType) << false;
    QTest::newRow("at main, nothing else") << make(BreakpointAtMain) << true;
    QTest::newRow("at throw") << make(BreakpointAtThrow) << true;
    // Values outside the enum pass, so isValid() is no range check on the type. Just the default
    // type and LastBreakpointType are refused for their own sake.
    QTest::newRow("type 99") << make(99) << true;
    QTest::newRow("negative type") << make(-3) << true;
    QTest::newRow("file and line")
        << make(BreakpointByFileAndLine, [](auto &p) { p.fileName = "a.cpp"; p.lineNumber = 1; })
        << true;
    // The line keeps its default of 0, which counts as not set.
    QTest::newRow("file, line 0")
        << make(BreakpointByFileAndLine, [](auto &p) { p.fileName = "a.cpp"; }) << false;
    QTest::newRow("file, line -4")
        << make(BreakpointByFileAndLine, [](auto &p) { p.fileName = "a.cpp"; p.lineNumber = -4; })
        << false;
    QTest::newRow("line, no file")
        << make(BreakpointByFileAndLine, [](auto &p) { p.lineNumber = 3; }) << false;
    QTest::newRow("function") << make(BreakpointByFunction, [](auto &p) { p.functionName = "f"; })
                              << true;
    QTest::newRow("function, no name") << make(BreakpointByFunction) << false;
    // Address 0 is the unset value, so it is invalid for breakpoints and watchpoints alike.
    QTest::newRow("address 0") << make(BreakpointByAddress) << false;
    QTest::newRow("address") << make(BreakpointByAddress, [](auto &p) { p.address = 0x10; }) << true;
    QTest::newRow("watch address 0") << make(WatchpointAtAddress) << false;
    QTest::newRow("watch address") << make(WatchpointAtAddress, [](auto &p) { p.address = 8; })
                                   << true;
    QTest::newRow("watch expression, empty") << make(WatchpointAtExpression) << false;
    QTest::newRow("watch expression")
        << make(WatchpointAtExpression, [](auto &p) { p.expression = "x"; }) << true;
}

void tst_Breakpoint::validity()
{
    QFETCH(BreakpointParameters, params);
    QFETCH(bool, valid);
    QCOMPARE(params.isValid(), valid);
    // Checked for valid and invalid rows: isWatchpoint() goes by the type alone. A
    // WatchpointAtExpression with an empty expression is invalid and still a watchpoint.
    QCOMPARE(params.isWatchpoint(),
             params.type == WatchpointAtAddress || params.type == WatchpointAtExpression);
}

// The types are written as numbers, which ties the texts to the numeric values of the enumerators:
// inserting one in the middle would shift names to other rows. 0, 14, 99 and -1 share the fallback
// text, so the lookup must also answer for values outside the enum.
void tst_Breakpoint::displayNames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << "Unknown Breakpoint Type";
    QTest::newRow("1") << 1 << "Breakpoint by File and Line";
    QTest::newRow("3") << 3 << "Breakpoint by Address";
    QTest::newRow("throw") << 4 << "Breakpoint at \"throw\"";
    QTest::newRow("catch") << 5 << "Breakpoint at \"catch\"";
    QTest::newRow("main") << 6 << "Breakpoint at Function \"main()\"";
    QTest::newRow("syscall") << 9 << "Breakpoint at \"syscall\"";
    QTest::newRow("10") << 10 << "Watchpoint at Address";
    QTest::newRow("11") << 11 << "Watchpoint at Expression";
    QTest::newRow("12") << 12 << "Breakpoint on QML Signal Emit";
    QTest::newRow("13") << 13 << "Breakpoint at JavaScript throw";
    QTest::newRow("last") << 14 << "Unknown Breakpoint Type";
    QTest::newRow("99") << 99 << "Unknown Breakpoint Type";
    QTest::newRow("-1") << -1 << "Unknown Breakpoint Type";
}

void tst_Breakpoint::displayNames()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QCOMPARE(typeDisplayName(BreakpointType(type)), name);
}

// A row alters a copy of one base breakpoint, and the mask combines one bit per changed part. File
// name and line share bit 0x1, so the mask can't tell which of the two differs.
void tst_Breakpoint::changedParts_data()
{
    QTest::addColumn<BreakpointParameters>("other");
    QTest::addColumn<uint>("mask");
    using P = BreakpointParameters &;
    // The type, file, line and condition must match the base built in changedParts(). Otherwise
    // the "same" row would report a difference and other masks would gain extra bits.
    const auto changed = [](const std::function<void(P)> &fill) {
        BreakpointParameters p(BreakpointByFileAndLine);
        p.fileName = "a.cpp";
        p.lineNumber = 12;
        p.condition = "i == 1";
        fill(p);
        return p;
    };
    QTest::newRow("same") << changed([](P) {}) << 0u;
    QTest::newRow("file") << changed([](P p) { p.fileName = "b.cpp"; }) << 0x1u;
    QTest::newRow("line") << changed([](P p) { p.lineNumber = 13; }) << 0x1u;
    QTest::newRow("function") << changed([](P p) { p.functionName = "f"; }) << 0x2u;
    QTest::newRow("address") << changed([](P p) { p.address = 1; }) << 0x4u;
    QTest::newRow("condition") << changed([](P p) { p.condition = "i == 2"; }) << 0x10u;
    // Blanks don't count in a condition, so "i==1" and "  i  ==  1 " both match "i == 1". A tab
    // does count, and the row with one yields 0x10.
    QTest::newRow("condition without blanks") << changed([](P p) { p.condition = "i==1"; }) << 0u;
    QTest::newRow("condition with more blanks")
        << changed([](P p) { p.condition = "  i  ==  1 "; }) << 0u;
    QTest::newRow("condition with a tab") << changed([](P p) { p.condition = "i\t== 1"; })
                                          << 0x10u;
    QTest::newRow("ignore count") << changed([](P p) { p.ignoreCount = 2; }) << 0x20u;
    QTest::newRow("thread") << changed([](P p) { p.threadSpec = 3; }) << 0x40u;
    QTest::newRow("module") << changed([](P p) { p.module = "libc.so.6"; }) << 0x80u;
    QTest::newRow("tracepoint") << changed([](P p) { p.tracepoint = true; }) << 0x100u;
    QTest::newRow("enabled") << changed([](P p) { p.enabled = false; }) << 0x200u;
    QTest::newRow("type") << changed([](P p) { p.type = BreakpointByFunction; }) << 0x400u;
    QTest::newRow("path usage") << changed([](P p) { p.pathUsage = UseFileName; }) << 0x800u;
    QTest::newRow("command") << changed([](P p) { p.command = "bt"; }) << 0x1000u;
    QTest::newRow("message") << changed([](P p) { p.message = "hit"; }) << 0x2000u;
    QTest::newRow("one shot") << changed([](P p) { p.oneShot = true; }) << 0x4000u;
    // A new watched expression is a new watchpoint; its size and bits are gdb's.
    QTest::newRow("expression") << changed([](P p) { p.expression = "x"; }) << 0x8u;
    // These three members have no bit in the mask, so parameters that differ in nothing else
    // compare as equal.
    QTest::newRow("watch bits ignored") << changed([](P p) {
        p.size = 4;
        p.bitpos = 2;
        p.bitsize = 1;
    }) << 0u;
    // The bits add up: 0x1 for the line, 0x200 for enabled and 0x4000 for one shot give 0x4201.
    QTest::newRow("several") << changed([](P p) {
        p.lineNumber = 1;
        p.enabled = false;
        p.oneShot = true;
    }) << 0x4201u;
}

void tst_Breakpoint::changedParts()
{
    QFETCH(BreakpointParameters, other);
    QFETCH(uint, mask);
    BreakpointParameters base(BreakpointByFileAndLine);
    base.fileName = "a.cpp";
    base.lineNumber = 12;
    base.condition = "i == 1";
    QCOMPARE(uint(base.changedParts(other)), mask);
    // The mask must not depend on which side is asked, so it is taken in both directions.
    QCOMPARE(uint(other.changedParts(base)), mask);
    // Equality means an empty mask, so what changedParts() ignores, operator== ignores too: the
    // row with "i==1" has to be equal to the base.
    QCOMPARE(base == other, mask == 0);
    QCOMPARE(base != other, mask != 0);
}

// A breakpoint by file and line counts as C++ unless its extension is on a list. With the variable
// unset or empty, .qml and .js are on it. A nonempty value replaces that list, so with ";.ui;" a
// .qml file counts as C++. Case is ignored, as MAIN.QML and form.UI show.
void tst_Breakpoint::cppBreakpoint_data()
{
    QTest::addColumn<QByteArray>("extensions"); // null: unset
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("cpp");
    // Default-constructed and therefore null. QByteArray("") is empty but not null, and the test
    // tells the two apart with isNull().
    const QByteArray unset;
    QTest::newRow("cpp file") << unset << 1 << "/src/a.cpp" << true;
    QTest::newRow("qml file") << unset << 1 << "/src/main.qml" << false;
    QTest::newRow("QML upper case") << unset << 1 << "/src/MAIN.QML" << false;
    QTest::newRow("js file") << unset << 1 << "/src/app.js" << false;
    QTest::newRow("empty variable") << QByteArray("") << 1 << "/src/main.qml" << false;
    QTest::newRow("one extension, hit") << QByteArray(";.ui;") << 1 << "/src/form.UI" << false;
    QTest::newRow("one extension, qml") << QByteArray(";.ui;") << 1 << "/src/main.qml" << true;
    // For other types the file name plays no part: type 2 stays C++ despite its .qml name, and
    // types 12 and 13 are not C++ even with no file at all.
    QTest::newRow("function, qml name") << unset << 2 << "/src/main.qml" << true;
    QTest::newRow("signal emit") << unset << 12 << "" << false;
    QTest::newRow("javascript throw") << unset << 13 << "" << false;
    QTest::newRow("at main") << unset << 6 << "" << true;
}

void tst_Breakpoint::cppBreakpoint()
{
    QFETCH(QByteArray, extensions);
    QFETCH(int, type);
    QFETCH(QString, fileName);
    QFETCH(bool, cpp);
    const char name[] = "ORB_QMLDEBUGGER_FILEEXTENSIONS";
    // Set or cleared before the check in each row, so a row that fails and returns early can't
    // pass its value on to the next one.
    if (extensions.isNull())
        qunsetenv(name);
    else
        qputenv(name, extensions);
    BreakpointParameters p{BreakpointType(type)};
    p.fileName = fileName;
    QCOMPARE(p.isCppBreakpoint(), cpp);
    qunsetenv(name);
}

void tst_Breakpoint::locationFromText_data()
{
    QTest::addColumn<QByteArray>("text"); // "@" stands for an existing file
    QTest::addColumn<bool>("takesFile");
    QTest::addColumn<int>("line");
    QTest::newRow("empty") << QByteArray() << false << 5;
    QTest::newRow("quoted existing") << QByteArray("\"@\":17") << true << 17;
    QTest::newRow("bare existing") << QByteArray("@:3") << true << 3;
    QTest::newRow("missing file") << QByteArray("/no/such/file.cpp:17") << false << 17;
    QTest::newRow("line not a number") << QByteArray("@:x") << true << 0;
    // Split at the first colon: the rest is no number.
    QTest::newRow("two colons") << QByteArray("@:12:3") << true << 0;
    // The first colon follows the drive letter, so the file part is "C", which doesn't exist, and
    // the rest, "/src/t.cpp:12", is no number.
    QTest::newRow("drive letter") << QByteArray("C:/src/@:12") << false << 0;
    // Without a colon the whole text is read as the line and the file name stays.
    QTest::newRow("no colon, number") << QByteArray("25") << false << 25;
    QTest::newRow("no colon, word") << QByteArray("main") << false << 0;
}

void tst_Breakpoint::locationFromText()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, takesFile);
    QFETCH(int, line);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString existing = dir.filePath("t.cpp");
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // A relative name, so that the absolute path shows the file was taken.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    // "@":17 in quotes becomes "t.cpp":17, so the quotes have to be stripped before the file can
    // be found.
    text.replace('@', "t.cpp");

    BreakpointParameters p(BreakpointByFileAndLine);
    p.fileName = "old.cpp";
    p.lineNumber = 5;
    p.setLocationFromText(text);
    // Resolves the relative name, so it has to run while the temporary directory is still the
    // current one.
    const QString taken = QFileInfo("t.cpp").absoluteFilePath();
    // Restored before the comparisons: a failing QCOMPARE returns at once and would leave the
    // process in a directory that is about to be deleted.
    QDir::setCurrent(previous);
    QCOMPARE(p.lineNumber, line);
    QCOMPARE(p.fileName, takesFile ? taken : QString("old.cpp"));
}

// The two id classes read the same text differently. A model id accepts a plain number, so "5.1"
// is invalid there. An engine id accepts a major and a minor around a dot, and a minor of 0 means
// none, so "2.0" prints as "2". A major of 0 is invalid in both.
void tst_Breakpoint::idTexts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("modelId");
    QTest::addColumn<QString>("engineId");
    QTest::addColumn<bool>("minor");
    QTest::newRow("5") << QByteArray("5") << "5" << "5" << false;
    QTest::newRow("5.1") << QByteArray("5.1") << "<invalid bkpt>" << "5.1" << true;
    QTest::newRow("2.0") << QByteArray("2.0") << "<invalid bkpt>" << "2" << false;
    QTest::newRow("0") << QByteArray("0") << "<invalid bkpt>" << "<invalid bkpt>" << false;
    QTest::newRow("word") << QByteArray("x") << "<invalid bkpt>" << "<invalid bkpt>" << false;
    QTest::newRow("empty") << QByteArray() << "<invalid bkpt>" << "<invalid bkpt>" << false;
    QTest::newRow("65535") << QByteArray("65535") << "65535" << "65535" << false;
    // The model reads unsigned 16 bits, the engine keeps the low 16 bits.
    QTest::newRow("65537") << QByteArray("65537") << "<invalid bkpt>" << "1" << false;
    QTest::newRow("-1") << QByteArray("-1") << "<invalid bkpt>" << "65535" << false;
    // A minor that is no number counts as 0 and leaves the major 1 valid. In ".2" the major is
    // missing, which makes the whole id invalid.
    QTest::newRow("1.x") << QByteArray("1.x") << "<invalid bkpt>" << "1" << false;
    QTest::newRow(".2") << QByteArray(".2") << "<invalid bkpt>" << "<invalid bkpt>" << false;
}

void tst_Breakpoint::idTexts()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, modelId);
    QFETCH(QString, engineId);
    QFETCH(bool, minor);

    const BreakpointModelId model(text);
    QCOMPARE(model.toString(), modelId);
    QCOMPARE(model.toByteArray(), modelId.toLatin1());
    QCOMPARE(model.isValid(), modelId != "<invalid bkpt>");
    QCOMPARE(model.minorPart(), 0);
    // A valid id must survive being written out and read back. The invalid text is left out, as it
    // names no id.
    if (model.isValid())
        QCOMPARE(BreakpointModelId(model.toByteArray()), model);

    const BreakpointResponseId engine(text);
    QCOMPARE(engine.toString(), engineId);
    QCOMPARE(engine.isValid(), engineId != "<invalid bkpt>");
    QCOMPARE(engine.isMinor(), minor);

    // The hash puts the minor above the major.
    QCOMPARE(qHash(BreakpointModelId(3, 2)), qHash(uint(2 << 16 | 3)));
    QVERIFY(BreakpointModelId(3, 2) != BreakpointModelId(3));
    QCOMPARE(BreakpointModelId(3, 1).toString(), QString("3.1"));
}

// The type selects the location that is printed, so a file name on a BreakpointAtThrow is dropped.
// The enabled state is always shown, while condition, ignore count, module, command and message
// appear only when set.
void tst_Breakpoint::dumps_data()
{
    QTest::addColumn<BreakpointParameters>("params");
    QTest::addColumn<QString>("dump");
    using P = BreakpointParameters &;
    QTest::newRow("file and line")
        << make(BreakpointByFileAndLine, [](P p) { p.fileName = "a.cpp"; p.lineNumber = 12; })
        << "Type: 1 FileName: a.cpp:12 PathUsage: 0 [enabled]";
    QTest::newRow("function, everything") << make(BreakpointByFunction, [](P p) {
        p.functionName = "main";
        p.enabled = false;
        p.condition = "argc > 1";
        p.ignoreCount = 3;
        p.tracepoint = true;
        p.module = "a.out";
        p.command = "bt";
        p.message = "hit";
    }) << "Type: 2 FunctionName: main [disabled] Condition: argc > 1 IgnoreCount: 3 [tracepoint]"
          " Module: a.out Command: bt Message: hit";
    QTest::newRow("signal") << make(BreakpointOnQmlSignalEmit, [](P p) { p.functionName = "s"; })
                            << "Type: 12 FunctionName: s [enabled]";
    // Addresses print in decimal without a prefix: 0x1000 becomes 4096.
    QTest::newRow("address in decimal")
        << make(BreakpointByAddress, [](P p) { p.address = 0x1000; })
        << "Type: 3 Address: 4096 [enabled]";
    QTest::newRow("watch address") << make(WatchpointAtAddress, [](P p) { p.address = 16; })
                                   << "Type: 10 Address: 16 [enabled]";
    QTest::newRow("watch expression")
        << make(WatchpointAtExpression, [](P p) { p.expression = "*p"; })
        << "Type: 11 Expression: *p [enabled]";
    QTest::newRow("at throw, file ignored")
        << make(BreakpointAtThrow, [](P p) { p.fileName = "a.cpp"; })
        << "Type: 4 [enabled]";
}

void tst_Breakpoint::dumps()
{
    QFETCH(BreakpointParameters, params);
    QFETCH(QString, dump);
    QCOMPARE(params.toString(), dump);

    BreakpointResponse response;
    // The response puts the engine's part in front of the same dump. A function name then appears
    // twice, as Function in that part and as FunctionName in the dump.
    response.assignParameters(params);
    QCOMPARE(response.toString(), " Number: <invalid bkpt> [pending]"
                                  + (params.functionName.isEmpty()
                                         ? QString()
                                         : " Function: " + params.functionName)
                                  + " Hit: 0 times " + dump);
}

// Assigning parameters resets the id and the other engine-side members checked here, but pending
// keeps its value. Both values are tried, because true is also the default and would not tell
// keeping from resetting.
void tst_Breakpoint::responseKeepsPendingOnAssign()
{
    BreakpointResponse response;
    QVERIFY(response.pending);
    QVERIFY(response.enabled);
    QCOMPARE(response.threadSpec, -1);
    QVERIFY(!response.id.isValid());

    response.id = BreakpointResponseId("2.1");
    response.hitCount = 4;
    response.multiple = true;
    response.correctedLineNumber = 9;
    response.fileName = "/src/a.cpp";
    response.lineNumber = 9;
    // Type 0 has no location to print, so the file name and line set above don't show, while the
    // corrected line does.
    QCOMPARE(response.toString(),
             QString(" Number: 2.1 [pending] Multiple: 1 CorrectedLineNumber: 9 Hit: 4 times "
                     "Type: 0 [enabled]"));

    BreakpointParameters user(BreakpointByFileAndLine);
    user.fileName = "a.cpp";
    user.lineNumber = 8;
    user.condition = "x";
    response.assignParameters(user);
    QVERIFY(response.pending);
    QVERIFY(!response.id.isValid());
    QCOMPARE(response.hitCount, 0);
    QVERIFY(!response.multiple);
    QCOMPARE(response.correctedLineNumber, 0);
    // The cast to the base limits the comparison to the parameters, the part that comes from the
    // user.
    QCOMPARE(static_cast<const BreakpointParameters &>(response), user);
    QCOMPARE(response.fileName, QString("a.cpp"));

    response.pending = false;
    response.assignParameters(user);
    QVERIFY(!response.pending);
}

// -1 stands for all threads, and text that is no number, the empty one included, also reads as -1.
// 0 is a thread number of its own and must not turn into "(all)".
void tst_Breakpoint::threadSpecs()
{
    QCOMPARE(threadSpecText(-1), QString("(all)"));
    QCOMPARE(threadSpecText(0), QString("0"));
    QCOMPARE(threadSpecText(12), QString("12"));
    QCOMPARE(threadSpecFromText("12"), 12);
    QCOMPARE(threadSpecFromText("(all)"), -1);
    QCOMPARE(threadSpecFromText(""), -1);
    QCOMPARE(threadSpecFromText(threadSpecText(-1)), -1);
}

// Runs on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(tst_Breakpoint)

#include "tst_breakpoint.moc"

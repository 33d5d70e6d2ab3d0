// Modules, symbols and source files of the gdb engine: what it sends, how it
// reads gdb's listings into the module and source-file models and the
// section and symbol records, and the same over a real gdb on a program that
// loads a library at run time.
#include <debugger/debuggeractions.h>
#include <debugger/debuggerprotocol.h>
#include <debugger/moduleshandler.h>
#include <debugger/sourcefileshandler.h>
#include <debugger/stackhandler.h>

#include <testlib/gdbrecordingengine.h>
#include <testlib/messageboxes.h>
#include <testlib/requiretool.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

// The recording engine keeping the section and symbol records it would show.
class ModulesEngine : public TestLib::GdbRecordingEngine
{
public:
    using GdbRecordingEngine::GdbRecordingEngine;

    // gdb's console lines, then the reply to the last command starting with `prefix`.
    void replyWithConsole(const QByteArray &prefix, const QByteArray &console,
                          const QByteArray &rest = "^done")
    {
        // Each console line goes in as a "~" record of its own with its newline put back. Blank
        // lines are dropped, so an empty console text sends no record and just the final reply
        // arrives.
        for (const QByteArray &line : console.split('\n')) {
            if (!line.isEmpty())
                handleResponse("~\"" + GdbMi::escapeBytes(line + '\n') + '"');
        }
        // The result record goes last, so the console text has already arrived when the engine
        // handles the end of the command.
        reply(prefix, rest);
    }

    // One entry per call of showSectionRecords, in call order. The size tells a listing that was
    // shown from one that was held back for having no rows.
    QList<QPair<QString, QVector<QStringList>>> shownSections;
    QList<QPair<QString, QVector<QStringList>>> shownSymbols;

protected:
    // Stands in for the display of the base class and does not call it, so a test reads the
    // records here instead of from a window.
    void showSectionRecords(const QString &moduleName, const QVector<QStringList> &records) override
    {
        shownSections.append({moduleName, records});
    }
    void showSymbolRecords(const QString &moduleName, const QVector<QStringList> &records) override
    {
        shownSymbols.append({moduleName, records});
    }
};

// One engine with the settings it runs under. Tests without a gdb process call startSink and then
// feed answers by hand, while realGdb passes run parameters and starts gdb itself.
struct Session
{
    explicit Session(const DebuggerRunParameters &rp = DebuggerRunParameters())
        : engine(new ModulesEngine(rp))
    {}

    // Leaves the engine in InferiorStopOk, a state in which module and source file requests are
    // sent. Tests that need another state set it afterwards.
    void startSink()
    {
        engine->startSink();
        engine->setState(InferiorStopOk, true);
    }

    // Declared before the engine, so the settings are built first and destroyed last. Swapping the
    // two members would let the engine outlive them.
    TestLib::GdbTestSettings settings;
    std::unique_ptr<ModulesEngine> engine;
};

// "name|path|state|start|end" of every module, sorted by path.
QStringList moduleRows(DebuggerEngine *engine)
{
    QStringList rows;
    for (const Module &m : engine->modulesHandler()->modules()) {
        // The state is printed as its enum number: a "Yes" row of gdb gives 2, a "No" row 1.
        // Addresses are hexadecimal without "0x", and a missing address prints as 0.
        rows << QString::fromLatin1("%1|%2|%3|%4|%5")
                    .arg(m.moduleName, m.modulePath)
                    .arg(int(m.symbolsRead))
                    .arg(m.startAddress, 0, 16)
                    .arg(m.endAddress, 0, 16);
    }
    // Rows are compared as whole strings, so the module name at the front decides first. Expected
    // lists have to be written in that order, whatever order gdb used.
    rows.sort();
    return rows;
}

// Empty items keep their separators: a record of "0x1", "0x2" and three empty items becomes
// "0x1|0x2|||", so a missing item can be told from a shifted one.
QStringList joined(const QVector<QStringList> &records)
{
    QStringList rows;
    for (const QStringList &r : records)
        rows << r.join(QLatin1Char('|'));
    return rows;
}

// The symbol listing's file named in a "maint print msymbols" command.
QString listingFile(const QByteArray &command)
{
    // Looks for the quoted argument ending in "/gdbsymbols" wherever it stands, because the file
    // comes last in the gdb 13 command and first in the older one. The class without quotes keeps
    // a match from running across two arguments. Without a match the result is empty, which
    // callers check.
    static const QRegularExpression file(QLatin1String("\"([^\"]*/gdbsymbols)\""));
    return file.match(QString::fromLocal8Bit(command)).captured(1);
}

// Form with an index in brackets before the range and the path between a backtick and a quote. The
// wanted library stands between a debug file with a .text of its own and another library, so
// reading past a header would show as extra rows. Its .comment section starts at address 0 and
// still has to be listed.
const char gdb13Sections[] =
        "Exec file: `/bin/app', file type elf64-x86-64.\n"
        " [0]      0x5555555542a8->0x5555555542c4 at 0x000002a8: .interp ALLOC LOAD READONLY DATA HAS_CONTENTS\n"
        "Object file: `/usr/lib/debug/.build-id/7e/bc65.debug', file type elf64-x86-64.\n"
        " [11]     0x7ffff7fcb060->0x7ffff7ff0111 at 0x00001000: .text ALLOC READONLY CODE\n"
        "Object file: `/lib/my lib.so', file type elf64-x86-64.\n"
        " [0]      0x7ffff7fbc238->0x7ffff7fbc25c at 0x00000238: .note.gnu.build-id ALLOC LOAD READONLY DATA HAS_CONTENTS\n"
        " [10]     0x7ffff7fbd4d0->0x7ffff7fbd59b at 0x000014d0: .text ALLOC LOAD READONLY CODE HAS_CONTENTS\n"
        " [25]     0x00000000->0x00000042 at 0x00003088: .comment READONLY HAS_CONTENTS\n"
        "Object file: `/lib/x86_64-linux-gnu/libc.so.6', file type elf64-x86-64.\n"
        " [0]      0x7ffff7dd8350->0x7ffff7dd8374 at 0x00000350: .note.gnu.property ALLOC\n";

const char oldSections[] =
        "Exec file:\n"
        "    `/bin/app', file type elf64-x86-64.\n"
        "    0x00400238->0x00400254 at 0x00000238: .interp ALLOC LOAD READONLY DATA HAS_CONTENTS\n"
        "  Object file: /lib/libother.so\n"
        "    0x7ffff7dd61c8->0x7ffff7dd61ec at 0x000001c8: .note.gnu.build-id ALLOC LOAD\n"
        "  Object file: /lib/my lib.so\n"
        "    0x7ffff7bd4000->0x7ffff7bd4100 at 0x00001000: .text ALLOC LOAD READONLY CODE\n"
        "    garbage without a range\n"
        "\n"
        "    0x7ffff7bd5000->0x7ffff7bd5010 at 0x00002000: .data ALLOC\n"
        "  Object file: /lib/my lib.so\n"
        "    0x1->0x2 at 0x3: .second ALLOC\n";

} // namespace

// QtTest calls the private slots in order, each test once per row of its _data function. realGdb
// is the one test that calls startGdb; the others check the recorded commands against hand-written
// replies or call the static parsers directly.
class tst_GdbModules : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void moduleList_data();
    void moduleList();
    void moduleListOnlyWhenRunningOrStopped();
    void failedModuleListChangesNothing();
    void inspectModulesReadsUnknownFiles();
    void regexpSafePath_data();
    void regexpSafePath();
    void loadSymbols();
    void loadSymbolsRefusesLineBreaks();
    void loadStackSymbols_data();
    void loadStackSymbols();
    void sections_data();
    void sections();
    void sectionCommandByVersion_data();
    void sectionCommandByVersion();
    void symbolLines_data();
    void symbolLines();
    void symbolListing_data();
    void symbolListing();
    void symbolListingFails();
    void sourceFiles();
    void sourceFilesOneRequestAtATime();
    void realGdb();
};

// Runs before each test and each data row. Test mode moves the QStandardPaths locations away from
// the user's own, and clearing DEBUGINFOD_URLS before a gdb starts keeps that gdb from inheriting
// servers to ask for debug information.
void tst_GdbModules::init()
{
    QStandardPaths::setTestModeEnabled(true);
    qunsetenv("DEBUGINFOD_URLS");
}

// Runs after failed tests too, so a box left open, as at the end of symbolListingFails, cannot be
// found by the next test.
void tst_GdbModules::cleanup()
{
    TestLib::closeBoxes();
}

void tst_GdbModules::moduleList_data()
{
    QTest::addColumn<QByteArray>("console");
    QTest::addColumn<QByteArray>("rest");
    QTest::addColumn<QStringList>("expected");

    // The heading and the footnote must not become modules, and the blank in "/tmp/my dir" must
    // not cut the path. "Yes (*)" counts as read, and the row without addresses is kept with 0 for
    // both. The name is the file name up to its first dot, so "libstripped.so.6" gives
    // "libstripped".
    QTest::newRow("gdb 13 rows")
            << QByteArray("From                To                  Syms Read   Shared Object Library\n"
                          "0x00007ffff7fcb060  0x00007ffff7ff0111  Yes         /lib64/ld-linux-x86-64.so.2\n"
                          "0x00007ffff7fbd4d0  0x00007ffff7fbd59b  No          /tmp/my dir/libplugin.so\n"
                          "0x00007ffff7df9380  0x00007ffff7f4d22d  Yes (*)     /lib/libstripped.so.6\n"
                          "                                        No          /lib/libnoaddr.so\n"
                          "(*): Shared library is missing debugging information.\n")
            << QByteArray("^done")
            << QStringList{"ld-linux-x86-64|/lib64/ld-linux-x86-64.so.2|2|7ffff7fcb060|7ffff7ff0111",
                           "libnoaddr|/lib/libnoaddr.so|1|0|0",
                           "libplugin|/tmp/my dir/libplugin.so|1|7ffff7fbd4d0|7ffff7fbd59b",
                           "libstripped|/lib/libstripped.so.6|2|7ffff7df9380|7ffff7f4d22d"};
    QTest::newRow("nothing loaded")
            << QByteArray("No shared libraries loaded at this time.\n") << QByteArray("^done")
            << QStringList();
    // Without console text the modules come from the reply's records. The load address may be
    // hexadecimal or decimal: "0x1000" and "4096" both show as 1000. These records carry no end
    // address, which stays 0.
    QTest::newRow("records when the text has none")
            << QByteArray("")
            << QByteArray("^done,shlib-info={path=\"/lib/liba.so\",state=\"Y\",loaded_addr=\"0x1000\"},"
                          "shlib-info={path=\"/lib/libb.so.1\",state=\"N\",loaded_addr=\"4096\"}")
            << QStringList{"liba|/lib/liba.so|2|1000|0", "libb|/lib/libb.so.1|1|1000|0"};
    // One usable console row is enough to ignore the records: libc is listed and liba is not.
    QTest::newRow("text wins over records")
            << QByteArray("0x1000 0x2000 Yes /lib/libc.so\n")
            << QByteArray("^done,shlib-info={path=\"/lib/liba.so\",state=\"Y\",loaded_addr=\"0x1\"}")
            << QStringList{"libc|/lib/libc.so|2|1000|2000"};
}

void tst_GdbModules::moduleList()
{
    QFETCH(QByteArray, console);
    QFETCH(QByteArray, rest);
    QFETCH(QStringList, expected);
    Session s;
    s.startSink();
    s.engine->reloadModules();
    QCOMPARE(s.engine->commands(), QByteArrayList{"info shared"});
    s.engine->replyWithConsole("info shared", console, rest);
    QCOMPARE(moduleRows(s.engine.get()), expected);

    // A second listing replaces rows of the same path, never adds twice.
    s.engine->reloadModules();
    // The first "info shared" is still among the sent commands; this answers the later one, which
    // has to exist for the second listing to be tested.
    s.engine->replyWithConsole("info shared", console, rest);
    QCOMPARE(moduleRows(s.engine.get()), expected);
}

void tst_GdbModules::moduleListOnlyWhenRunningOrStopped()
{
    Session s;
    s.startSink();
    // Each state is forced on the engine directly, without the transitions that would normally
    // lead to it. None of the three may send the listing command.
    for (DebuggerState st : {EngineRunRequested, InferiorStopRequested, InferiorShutdownRequested}) {
        s.engine->setState(st, true);
        s.engine->reloadModules();
    }
    QVERIFY(s.engine->commands().isEmpty());
    s.engine->setState(InferiorRunOk, true);
    s.engine->reloadModules();
    // The whole list is compared, so the single command must stem from InferiorRunOk and none from
    // the states before it.
    QCOMPARE(s.engine->commands(), QByteArrayList{"info shared"});
}

void tst_GdbModules::failedModuleListChangesNothing()
{
    Session s;
    s.startSink();
    s.engine->requestModuleList();
    // The console row is well formed and would give a module after "^done", so an empty model
    // shows that the error reply made the engine discard it.
    s.engine->replyWithConsole("info shared", "0x1000 0x2000 Yes /lib/libc.so\n",
                               "^error,msg=\"No.\"");
    QVERIFY(moduleRows(s.engine.get()).isEmpty());
}

void tst_GdbModules::inspectModulesReadsUnknownFiles()
{
    // An ELF file appearing after the listing is read by the next inspection.
    QTemporaryDir dir;
    // Nothing exists at this path in the fresh folder yet, so the listing alone cannot learn the
    // symbol type of the file.
    const QString path = dir.filePath(QLatin1String("libcopy.so"));
    Session s;
    s.startSink();
    s.engine->requestModuleList();
    s.engine->replyWithConsole("info shared", "0x1000 0x2000 Yes " + path.toLocal8Bit() + '\n');
    QCOMPARE(s.engine->modulesHandler()->modules().value(0).elfData.symbolsType,
             Utils::UnknownSymbols);
    QVERIFY(QFile::copy(QLatin1String(VORTANE_GDB_PLUGIN), path));
    s.engine->inspectModules();
    const Module module = s.engine->modulesHandler()->modules().value(0);
    QVERIFY(module.elfData.symbolsType != Utils::UnknownSymbols);
    // The inspection adds the ELF data to the module already there and must leave the address from
    // the listing untouched.
    QCOMPARE(module.startAddress, quint64(0x1000));
}

// Slashes, backslashes and blanks each become one dot, which matches any character in a regular
// expression, so the pattern still matches the path it was made from. Other characters stay:
// "a/b\c d" becomes "a.b.c.d", and the colon of "C:" is kept.
void tst_GdbModules::regexpSafePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("plain") << "/usr/lib/libfoo.so.1" << QByteArray(".usr.lib.libfoo.so.1");
    QTest::newRow("blanks") << "/opt/my app/lib foo.so" << QByteArray(".opt.my.app.lib.foo.so");
    QTest::newRow("backslashes") << "C:\\Program Files\\a.dll" << QByteArray("C:.Program.Files.a.dll");
    QTest::newRow("mixed") << "a/b\\c d" << QByteArray("a.b.c.d");
    QTest::newRow("empty") << "" << QByteArray();
}

void tst_GdbModules::regexpSafePath()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, expected);
    QCOMPARE(GdbEngine::regexpSafePath(path), expected);
}

// Both calls must send "sharedlibrary" with a pattern first and "info shared" second, so that the
// listing reports the symbol states after loading. What follows is checked just by the number of
// commands.
void tst_GdbModules::loadSymbols()
{
    Session s;
    s.startSink();
    s.engine->loadSymbols(QLatin1String("/opt/my app/lib\\x.so"));
    QByteArrayList sent = s.engine->commands();
    QVERIFY2(sent.size() > 2, sent.join('\n').constData()); // then the stack and the locals
    QCOMPARE(sent.mid(0, 2), QByteArrayList({"sharedlibrary .opt.my.app.lib.x.so", "info shared"}));

    // Without this the commands of loadSymbols would still be at the front, and the next check
    // would look at them instead of at those of loadAllSymbols.
    s.engine->sent.clear();
    s.engine->loadAllSymbols();
    sent = s.engine->commands();
    QVERIFY2(sent.size() > 2, sent.join('\n').constData());
    QCOMPARE(sent.mid(0, 2), QByteArrayList({"sharedlibrary .*", "info shared"}));
}

// gdb reads one command per line, so the text after the line feed would run as a second command.
// The engine must send no "sharedlibrary" at all for such a path and log the refusal. Other
// commands may still go out, hence the loop instead of a check for an empty list.
void tst_GdbModules::loadSymbolsRefusesLineBreaks()
{
    Session s;
    s.startSink();
    s.engine->loadSymbols(QLatin1String("/lib/a.so\nshell touch x"));
    for (const QByteArray &command : s.engine->commands())
        QVERIFY2(!command.startsWith("sharedlibrary"), command.constData());
    QVERIFY(s.engine->loggedContaining(QLatin1String("COMMAND REFUSED"), ChannelError));
}

void tst_GdbModules::loadStackSymbols_data()
{
    QTest::addColumn<QStringList>("functions");
    QTest::addColumn<QByteArrayList>("libraries");

    QTest::newRow("all named") << QStringList{"main", "foo"} << QByteArrayList();
    QTest::newRow("unknown in one module")
            << QStringList{"??", "main"} << QByteArrayList{"sharedlibrary .opt.my.lib.liba.so"};
    QTest::newRow("unknown in both")
            << QStringList{"??", "??"}
            << QByteArrayList{"sharedlibrary .opt.my.lib.liba.so", "sharedlibrary .lib.libb.so"};
}

void tst_GdbModules::loadStackSymbols()
{
    QFETCH(QStringList, functions);
    QFETCH(QByteArrayList, libraries);
    Session s;
    s.startSink();
    s.engine->requestModuleList();
    s.engine->replyWithConsole("info shared", "0x1000 0x2000 No /opt/my lib/liba.so\n"
                                              "0x3000 0x4000 No /lib/libb.so\n");
    // Frame 0 in liba, frame 1 in libb; an end address is outside its module.
    StackFrames frames;
    // 0x1800 lies inside liba, which spans 0x1000 to 0x2000. 0x3000 is the very start of libb, so
    // the row with both unknown also proves that a start address counts as inside.
    const quint64 addresses[] = {0x1800, 0x3000};
    for (int i = 0; i < functions.size(); ++i) {
        StackFrame frame;
        frame.level = QByteArray::number(i);
        frame.function = functions.at(i);
        frame.address = addresses[i];
        frames.append(frame);
    }
    StackFrame outside;
    outside.function = QLatin1String("??");
    // The end of liba and below the start of libb at 0x3000: treating the end as inside would load
    // liba in the row where all other functions are named.
    outside.address = 0x2000;
    frames.append(outside);
    s.engine->stackHandler()->setFrames(frames);
    // Drops the "info shared" sent for the setup, so that the list can be expected empty when no
    // library needs loading.
    s.engine->sent.clear();

    s.engine->loadStackSymbols();
    const QByteArrayList sent = s.engine->commands();
    QByteArrayList shared;
    for (const QByteArray &command : sent) {
        if (command.startsWith("sharedlibrary"))
            shared << command;
    }
    // Compares order and count as well: one command per library, in frame order.
    QCOMPARE(shared, libraries);
    if (libraries.isEmpty())
        QVERIFY(sent.isEmpty()); // no stack or locals reload either
    else
        QVERIFY(sent.size() > libraries.size());
}

void tst_GdbModules::sections_data()
{
    QTest::addColumn<QByteArray>("console");
    QTest::addColumn<QString>("module");
    // A row is start|end|offset|name|flag. The offset keeps the colon gdb prints after it, and of
    // several flags the first is taken: "at 0x000014d0: .text ALLOC LOAD READONLY" gives
    // "0x000014d0:|.text|ALLOC".
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("gdb 13, others before and after")
            << QByteArray(gdb13Sections) << "/lib/my lib.so"
            << QStringList{"0x7ffff7fbc238|0x7ffff7fbc25c|0x00000238:|.note.gnu.build-id|ALLOC",
                           "0x7ffff7fbd4d0|0x7ffff7fbd59b|0x000014d0:|.text|ALLOC",
                           "0x00000000|0x00000042|0x00003088:|.comment|READONLY"};
    // The program stands under an "Exec file" header instead of an "Object file" one and must be
    // found the same way, ending where the next header begins.
    QTest::newRow("gdb 13, the program")
            << QByteArray(gdb13Sections) << "/bin/app"
            << QStringList{"0x5555555542a8|0x5555555542c4|0x000002a8:|.interp|ALLOC"};
    QTest::newRow("older, malformed skipped, second header ends")
            << QByteArray(oldSections) << "/lib/my lib.so"
            << QStringList{"0x7ffff7bd4000|0x7ffff7bd4100|0x00001000:|.text|ALLOC",
                           "0x7ffff7bd5000|0x7ffff7bd5010|0x00002000:|.data|ALLOC"};
    QTest::newRow("missing items are empty")
            << QByteArray("  Object file: /lib/a.so\n    0x1->0x2\n") << "/lib/a.so"
            << QStringList{"0x1|0x2|||"};
    QTest::newRow("unknown module") << QByteArray(gdb13Sections) << "/lib/none.so" << QStringList();
}

void tst_GdbModules::sections()
{
    QFETCH(QByteArray, console);
    QFETCH(QString, module);
    QFETCH(QStringList, expected);
    Session s;
    s.startSink();
    // Fixed for both listing forms, so the form must be recognised from the text and not from the
    // version. It also matters for the reply below: gdb 12 would be sent "maint info section
    // ALLOBJ", which does not start with "maint info sections".
    s.engine->setGdbVersion(130100);
    s.engine->requestSectionsOfModule(module);
    // The garbage line in the older listing raises this soft assert once. It has to be announced
    // before the reply arrives, and QtTest fails the row if the message does not come.
    if (QByteArray(QTest::currentDataTag()).startsWith("older"))
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("SOFT ASSERT.*dash >= 0"));
    s.engine->replyWithConsole("maint info sections", console);
    if (expected.isEmpty()) {
        QVERIFY(s.engine->shownSections.isEmpty()); // no empty window
        return;
    }
    QCOMPARE(s.engine->shownSections.size(), 1);
    QCOMPARE(s.engine->shownSections.first().first, module);
    QCOMPARE(joined(s.engine->shownSections.first().second), expected);
}

// The version is one number, 130100 for 13.1. gdb 13 takes options, with the output file last; gdb
// 12 takes plain arguments, with the output file first. In the pattern, %1 stands for that file,
// whose name is known only once the command was sent.
void tst_GdbModules::sectionCommandByVersion_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QByteArray>("sections");
    QTest::addColumn<QByteArray>("symbolsPattern");
    QTest::newRow("gdb 13") << 130100 << QByteArray("maint info sections -all-objects")
                            << QByteArray("maint print msymbols -objfile \"/lib/my lib.so\" \"%1\"");
    QTest::newRow("gdb 12") << 120100 << QByteArray("maint info section ALLOBJ")
                            << QByteArray("maint print msymbols \"%1\" \"/lib/my lib.so\"");
}

void tst_GdbModules::sectionCommandByVersion()
{
    QFETCH(int, version);
    QFETCH(QByteArray, sections);
    QFETCH(QByteArray, symbolsPattern);
    Session s;
    s.startSink();
    s.engine->setGdbVersion(version);
    s.engine->requestSectionsOfModule(QLatin1String("/lib/my lib.so"));
    s.engine->requestModuleSymbols(QLatin1String("/lib/my lib.so"));
    const QByteArrayList sent = s.engine->commands();
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(0), sections);
    const QString fileName = listingFile(sent.at(1));
    QVERIFY2(!fileName.isEmpty(), sent.at(1).constData());
    QCOMPARE(sent.at(1), QString::fromLatin1(symbolsPattern).arg(fileName).toLocal8Bit());

    // The listing goes into a folder of its own that only we may enter.
    const QFileInfo folder(QFileInfo(fileName).absolutePath());
    QVERIFY(folder.isDir());
    // absolutePath of the folder's own QFileInfo names its parent, so this requires the folder to
    // lie directly in the temporary directory.
    QVERIFY(folder.absolutePath() == QDir::tempPath());
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // The mask leaves out the owner's bits; any bit left for the group or for others fails the
    // test.
    QCOMPARE(folder.permissions() & others, QFile::Permissions());
}

void tst_GdbModules::symbolLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");

    // A row is address|type|name|section|rest. The name keeps its leading blank and the section
    // loses its leading dot, so ".got.plt" becomes "got.plt". The rest is whatever follows the
    // section: a file name, a demangled name or nothing.
    QTest::newRow("with section")
            << "[ 5] T 0x7ffff7fbd589 fixturePluginValue section .text  crtstuff.c"
            << "0x7ffff7fbd589|T| fixturePluginValue|text| crtstuff.c";
    QTest::newRow("demangled")
            << "[12] t 0x401136 _Z3fooi section .text foo(int)"
            << "0x401136|t| _Z3fooi|text|foo(int)";
    QTest::newRow("section ends the line")
            << "[17] ? 0x7ffff7fbf780 __cxa_finalize@got.plt section .got.plt"
            << "0x7ffff7fbf780|?| __cxa_finalize@got.plt|got.plt|";
    // With no section to separate them, the text after the address serves as both the name and the
    // last item, and the section is empty.
    QTest::newRow("without section, name twice")
            << "[ 3] A 0x0 _end" << "0x0|A| _end|| _end";
    QTest::newRow("no address") << "[ 3] A no address here" << "";
    QTest::newRow("not a symbol") << "Object file /lib/a.so:" << "";
    QTest::newRow("no bracket end") << "[ 3 T 0x1 x" << "";
    // The shortest line that begins like a symbol: the parser must give no row and must not read
    // past its end.
    QTest::newRow("bare") << "[" << "";
}

void tst_GdbModules::symbolLines()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    // The parser takes the text of a whole listing, hence the added newline. A rejected line gives
    // no record, which joins to the empty string that the data rows expect.
    const QStringList rows = joined(GdbEngine::parseModuleSymbols(line + QLatin1Char('\n')));
    QCOMPARE(rows.join(QLatin1Char('\n')), expected);
}

void tst_GdbModules::symbolListing_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("gdb 13") << 130100;
    // The command differs from that of gdb 13, but the file is read the same way, so both rows
    // share the expected records.
    QTest::newRow("older") << 70600;
}

void tst_GdbModules::symbolListing()
{
    QFETCH(int, version);
    Session s;
    s.startSink();
    s.engine->setGdbVersion(version);
    s.engine->requestModuleSymbols(QLatin1String("/lib/liba.so"));
    // value(0) gives an empty command if nothing was sent, so the test fails at the check of the
    // file name instead of reading past the list.
    const QByteArray command = s.engine->commands().value(0);
    const QString fileName = listingFile(command);
    QVERIFY2(!fileName.isEmpty(), command.constData());
    QVERIFY(!QFile::exists(fileName)); // gdb writes it

    // The test plays gdb's part here and writes the listing to the file named in the command.
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Object file /lib/liba.so:\n\n"
               "[ 0] T 0x1000 foo section .text  a.c\n"
               "[ 1] D 0x2000 bar\n");
    // Closing flushes the text to disk before the reply makes the engine read the file.
    file.close();
    s.engine->reply("maint print msymbols", "^done");
    QCOMPARE(s.engine->shownSymbols.size(), 1);
    QCOMPARE(s.engine->shownSymbols.first().first, QString("/lib/liba.so"));
    QCOMPARE(joined(s.engine->shownSymbols.first().second),
             QStringList({"0x1000|T| foo|text| a.c", "0x2000|D| bar|| bar"}));
    // Gone with its folder once the reply was read.
    QVERIFY(!QFileInfo::exists(QFileInfo(fileName).absolutePath()));
}

void tst_GdbModules::symbolListingFails()
{
    Session s;
    s.startSink();
    // The path contains markup on purpose: the box must carry it literally, tags included.
    s.engine->requestModuleSymbols(QLatin1String("/lib/<b>a</b>.so"));
    s.engine->reply("maint print msymbols", "^error,msg=\"No such file.\"");
    QVERIFY(s.engine->shownSymbols.isEmpty());
    // Polls while events are processed, because the box may appear after the reply was handled.
    QTRY_COMPARE(TestLib::visibleBoxTexts(),
                 QStringList("Cannot Read Symbols: Cannot read symbols for module "
                             "\"/lib/<b>a</b>.so\"."));
    QMessageBox *box = TestLib::visibleBox(QLatin1String("Cannot Read Symbols"));
    QVERIFY(box);
    QCOMPARE(box->icon(), QMessageBox::Critical);
    // The first box has to go, or the last check would find it and pass without a second failure
    // being reported.
    TestLib::closeBoxes();

    // A done reply without the listing gdb should have written is a failure too.
    s.engine->requestModuleSymbols(QLatin1String("/lib/b.so"));
    s.engine->reply("maint print msymbols", "^done");
    QVERIFY(s.engine->shownSymbols.isEmpty());
    QTRY_VERIFY(TestLib::visibleBox(QLatin1String("Cannot Read Symbols")));
}

void tst_GdbModules::sourceFiles()
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QLatin1String("a.cpp"));
    const QString a2 = dir.filePath(QLatin1String("sub/a.cpp"));
    for (const QString &path : {a, a2}) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    Session s;
    s.startSink();
    // Counts how often the model is rebuilt, which the row count alone would not show when the
    // same list arrives twice.
    QSignalSpy resets(s.engine->sourceFilesHandler(), &QAbstractItemModel::modelReset);
    // Two full names share the name "a.cpp", the "<built-in>" entry must be left out, and
    // "nofull.c" has no full name but is still listed. Four entries therefore make two rows.
    const QByteArray files
            = "^done,files=[{file=\"a.cpp\",fullname=\"" + a.toLocal8Bit() + "\"},"
              "{file=\"./x/<built-in>\",fullname=\"/x/<built-in>\"},"
              "{file=\"nofull.c\"},"
              "{file=\"a.cpp\",fullname=\"" + a2.toLocal8Bit() + "\"}]";
    s.engine->requestSourceFiles();
    QCOMPARE(s.engine->commands(), QByteArrayList{"-file-list-exec-source-files"});
    s.engine->reply("-file-list-exec-source-files", files);

    SourceFilesHandler *handler = s.engine->sourceFilesHandler();
    QCOMPARE(resets.count(), 1);
    QCOMPARE(handler->rowCount(), 2);
    QCOMPARE(handler->index(0, 0).data().toString(), QString("a.cpp"));
    QCOMPARE(handler->index(0, 1).data().toString(), a2); // the later one
    QCOMPARE(handler->index(1, 0).data().toString(), QString("nofull.c"));
    QCOMPARE(handler->index(1, 1).data().toString(), QString());
    // Both full names map back to gdb's name.
    QCOMPARE(s.engine->shortFileLocation(a), QString("a.cpp"));
    QCOMPARE(s.engine->shortFileLocation(a2), QString("a.cpp"));

    // The same list again leaves the model alone; a failed reply too.
    s.engine->requestSourceFiles();
    s.engine->reply("-file-list-exec-source-files", files);
    s.engine->requestSourceFiles();
    s.engine->reply("-file-list-exec-source-files", "^error,msg=\"x\"");
    // Still the one reset from the first list, after an identical answer and an error.
    QCOMPARE(resets.count(), 1);
    QCOMPARE(handler->rowCount(), 2);

    // A new list replaces both maps whole.
    s.engine->requestSourceFiles();
    s.engine->reply("-file-list-exec-source-files",
                    "^done,files=[{file=\"b.c\",fullname=\"" + a.toLocal8Bit() + "\"}]");
    QCOMPARE(resets.count(), 2);
    QCOMPARE(handler->rowCount(), 1);
    QCOMPARE(s.engine->shortFileLocation(a), QString("b.c"));
    QCOMPARE(s.engine->shortFileLocation(a2), QString("a.cpp")); // only the last component now
}

void tst_GdbModules::sourceFilesOneRequestAtATime()
{
    Session s;
    s.startSink();
    s.engine->requestSourceFiles();
    // The first request is still unanswered, so this one must send nothing.
    s.engine->requestSourceFiles();
    QCOMPARE(s.engine->commands().size(), 1);
    // Whatever the answer, the next request goes out.
    s.engine->reply("-file-list-exec-source-files", "^error,msg=\"x\"");
    s.engine->requestSourceFiles();
    QCOMPARE(s.engine->commands().size(), 2);
    // Answered so that no request is pending any more; the silence after the next call is then due
    // to the shutdown state alone.
    s.engine->reply("-file-list-exec-source-files", "^done,files=[]");

    s.engine->setState(InferiorShutdownRequested, true);
    s.engine->requestSourceFiles();
    QCOMPARE(s.engine->commands().size(), 2);
}

// The dlopen fixture on a stripped copy of its library in a folder with a
// blank, gdb loading no library symbols by itself.
void tst_GdbModules::realGdb()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gdb").isEmpty(), "gdb");
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("strip").isEmpty(), "strip");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QLatin1String("my libs")));
    const QString library = dir.filePath(QLatin1String("my libs/lib plugin.so"));
    QVERIFY(QFile::copy(QLatin1String(VORTANE_GDB_PLUGIN), library));
    // strip removes the ordinary symbol table but leaves the dynamic one, so the exported
    // fixturePluginValue can still be listed later. Working on a copy keeps the fixture itself
    // intact.
    QCOMPARE(QProcess::execute(QLatin1String("strip"), {library}), 0);

    DebuggerRunParameters rp;
    rp.executable = QLatin1String(VORTANE_GDB_DLOPEN);
    Session s(rp);
    ModulesEngine &e = *s.engine;
    QVERIFY(e.startGdb(rp.executable));
    e.setState(InferiorStopOk, true);
    // Set by hand, so the gdb 13 forms of the section and symbol commands are used below.
    e.setGdbVersion(130100);
    e.setFullStartDone(true);
    // Must be in effect before the program runs. Otherwise gdb would read the library's symbols
    // when it is loaded, and loadSymbols would have nothing left to change.
    e.runCommand(DebuggerCommand("set auto-solib-add off"));
    // The library path contains blanks and must reach the program as a single argument.
    e.runCommand(DebuggerCommand("-exec-arguments " + quoteCommandArgument(library.toLocal8Bit())));
    e.runCommand(DebuggerCommand("-break-insert " + quoteCommandArgument(
                                     QByteArray(VORTANE_GDB_DLOPEN_SOURCE) + ":18")));
    // Leaves the InferiorStopOk set above; without this the wait below would succeed at once,
    // before the program had reached the breakpoint.
    e.setState(EngineRunRequested, true);
    e.runCommand(DebuggerCommand("-exec-run"));
    QTRY_COMPARE_WITH_TIMEOUT(e.state(), InferiorStopOk, 15000);

    // Returns a copy, and a default Module while the path is not listed, so the waits below can
    // poll it before gdb has answered.
    const auto module = [&e](const QString &path) {
        for (const Module &m : e.modulesHandler()->modules()) {
            if (m.modulePath == path)
                return m;
        }
        return Module();
    };
    // The "library-loaded" record came first; the listing adds what it lacks.
    e.requestModuleList();
    QTRY_COMPARE_WITH_TIMEOUT(module(library).symbolsRead, Module::ReadFailed, 10000);
    // A copy from before the symbols were loaded; its start address is used again for the symbol
    // check further down.
    Module m = module(library);
    QCOMPARE(m.moduleName, QString("lib plugin"));
    QCOMPARE(m.hostPath, library);
    QVERIFY(m.startAddress != 0 && m.startAddress < m.endAddress);

    // Its path with the blanks as a pattern; stripped, gdb marks it "Yes (*)".
    e.loadSymbols(library);
    QTRY_COMPARE_WITH_TIMEOUT(module(library).symbolsRead, Module::ReadOk, 10000);
    QCOMPARE(module(library).modulePath, library);

    e.requestSectionsOfModule(library);
    QTRY_COMPARE_WITH_TIMEOUT(e.shownSections.size(), 1, 10000);
    QStringList names;
    for (const QStringList &section : e.shownSections.first().second)
        names << section.at(3);
    QVERIFY2(names.contains(QLatin1String(".text")), qPrintable(names.join(' ')));
    QVERIFY(!names.contains(QLatin1String(".interp"))); // the program's, not the library's

    e.requestModuleSymbols(library);
    QTRY_COMPARE_WITH_TIMEOUT(e.shownSymbols.size(), 1, 10000);
    const QVector<QStringList> symbols = e.shownSymbols.first().second;
    const auto found = std::find_if(symbols.cbegin(), symbols.cend(), [](const QStringList &r) {
        // The parser keeps the blank in front of a symbol's name, so the comparison needs it too.
        return r.at(2) == QLatin1String(" fixturePluginValue");
    });
    QVERIFY(found != symbols.cend());
    QCOMPARE(found->at(1), QString("T"));
    QVERIFY(found->at(0).startsWith(QLatin1String("0x")));
    // The symbol must have its address in the running process. An offset within the library file
    // would lie far below the start address gdb listed.
    QCOMPARE(found->at(0).toULongLong(nullptr, 16) >= m.startAddress, true);

    e.requestSourceFiles();
    // Both sides are made canonical, since gdb may name the file through a symbolic link or with
    // ".." in its path.
    const QString source = QFileInfo(QLatin1String(VORTANE_GDB_DLOPEN_SOURCE)).canonicalFilePath();
    QTRY_VERIFY_WITH_TIMEOUT(e.sourceFilesHandler()->rowCount() > 0, 10000);
    bool listed = false;
    for (int row = 0; row < e.sourceFilesHandler()->rowCount(); ++row) {
        const QString full = e.sourceFilesHandler()->index(row, 1).data().toString();
        if (QFileInfo(full).canonicalFilePath() == source)
            listed = true;
    }
    QVERIFY(listed);
}

// Builds a QApplication when QtWidgets is in use, which the message boxes checked above need.
QTEST_MAIN(tst_GdbModules)

#include "tst_gdbmodules.moc"

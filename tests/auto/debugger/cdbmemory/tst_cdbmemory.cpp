// The CDB engine's memory reads and writes, function address resolution and
// disassembly: the parsers of "x" and "u" output, the range chosen around a
// function, and the requests that wait for a break-in while the program runs.

#include <debugger/breakhandler.h>
#include <debugger/cdb/cdbengine.h>
#include <debugger/debuggerprotocol.h>
#include <debugger/debuggerservices.h>
#include <debugger/disassembleragent.h>
#include <debugger/memoryagent.h>
#include <debugger/memoryview.h>

#include <bineditor/bineditorwidget.h>

#include <testlib/cdbreplies.h>
#include <testlib/cdbsession.h>
#include <testlib/insidevortane.h>
#include <testlib/messagelog.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Debugger;
using namespace Debugger::Internal;
using namespace CdbTest;

using Lines = QList<QByteArray>;
using Addresses = QList<quint64>;

namespace {

struct Stopped
{
    Stopped() : engine(sessionParameters(AttachExternal))
    {
        engine.feed({accessibleLine()});
        engine.setState(InferiorStopOk, true);
        engine.written.clear();
    }

    RecordingCdb engine;
};

// One line of a listing: "address function +offset line text".
QString describe(const DisassemblerLine &line)
{
    return QString::fromLatin1("%1 %2 +%3 %4 %5")
        .arg(QString::number(line.address, 16), line.function, QString::number(line.offset, 16))
        .arg(line.lineNumber)
        .arg(line.data);
}

// The hex widget of a separate memory view the engine opened at address.
BinEditor::BinEditorWidget *openView(DebuggerEngine *engine, quint64 address)
{
    MemoryViewSetupData data;
    data.startAddress = address;
    data.flags = DebuggerEngine::MemorySeparateView;
    engine->openMemoryView(data);
    const QList<MemoryView *> views = engine->memoryAgent()->views();
    return views.isEmpty() ? nullptr
                           : qobject_cast<BinEditor::BinEditorWidget *>(views.last()->binEditor());
}

QByteArray pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + 1);
    return bytes;
}

} // namespace

class tst_CdbMemory : public QObject
{
    Q_OBJECT

private slots:
    void resolvedSymbolAddress_data();
    void resolvedSymbolAddress();
    void nearestAddress_data();
    void nearestAddress();
    void functionHeader_data();
    void functionHeader();
    void instructionLine_data();
    void instructionLine();
    void listing();

    void disassemblyRange_data();
    void disassemblyRange();
    void resolutionIsCached();
    void disassemblyWithoutPlace();

    void readWhileStopped();
    void writeWhileStopped();
    void selectWidgetToWatch();
    void requestsWhileRunning();
    void writeDuringBreakpointSync();
    void readDuringInterruption();
};

void tst_CdbMemory::resolvedSymbolAddress_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<quint64>("address");

    QTest::newRow("64-bit halves") << QByteArray("00000001`40001000 app!foo (int)")
                                   << quint64(0x140001000);
    QTest::newRow("32-bit") << QByteArray("00401003 app!foo (double)") << quint64(0x401003);
    QTest::newRow("not hexadecimal") << QByteArray("Couldn't resolve error at 'app!foo'")
                                     << quint64(0);
    QTest::newRow("no blank") << QByteArray("00401000") << quint64(0);
    QTest::newRow("backquote elsewhere") << QByteArray("0040`1000 app!f") << quint64(0);
    QTest::newRow("empty") << QByteArray() << quint64(0);
}

void tst_CdbMemory::resolvedSymbolAddress()
{
    QFETCH(QByteArray, line);
    QFETCH(quint64, address);
    QCOMPARE(parseResolvedSymbolAddress(line), address);
}

void tst_CdbMemory::nearestAddress_data()
{
    QTest::addColumn<Addresses>("addresses");
    QTest::addColumn<quint64>("address");
    QTest::addColumn<quint64>("nearest");

    QTest::newRow("none") << Addresses() << quint64(0x1000) << quint64(0);
    QTest::newRow("one, above") << Addresses{0x2000} << quint64(0x1000) << quint64(0x2000);
    QTest::newRow("closest below") << Addresses{0x0800, 0x0f00, 0x1100} << quint64(0x1000)
                                   << quint64(0x0f00);
    QTest::newRow("equal") << Addresses{0x0800, 0x1000} << quint64(0x1000) << quint64(0x1000);
    QTest::newRow("all above: the first") << Addresses{0x3000, 0x2000} << quint64(0x1000)
                                          << quint64(0x3000);
    QTest::newRow("just under 4 GB below") << Addresses{0x5000, 0x100000000}
                                           << quint64(0x100000000 + 0xFFFFFFFE)
                                           << quint64(0x100000000);
    QTest::newRow("only too far: the first")
        << Addresses{0x10, 0x20} << quint64(0x20 + 0xFFFFFFFF) << quint64(0x10);
}

void tst_CdbMemory::nearestAddress()
{
    QFETCH(Addresses, addresses);
    QFETCH(quint64, address);
    QFETCH(quint64, nearest);
    QCOMPARE(nearestAddressAtOrBelow(addresses, address), nearest);
}

void tst_CdbMemory::functionHeader_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("header");
    QTest::addColumn<QString>("function");
    QTest::addColumn<quint64>("offset");
    QTest::addColumn<QString>("file");

    QTest::newRow("plain") << "mod!func:" << true << "mod!func" << quint64(0) << QString();
    QTest::newRow("offset and file") << "mod!func+0x1a [c:\\a.cpp @ 12]:" << true << "mod!func"
                                     << quint64(0x1a) << "c:\\a.cpp";
    QTest::newRow("file without line") << "mod!func [c:\\a.cpp]:" << false << "mod!func"
                                       << quint64(0) << QString();
    QTest::newRow("offset not a number") << "mod!func+0xzz:" << true << "mod!func" << quint64(0)
                                         << QString();
    // Template names hold blanks; a file name may hold "+0x" or a bracket.
    const QString vector = QLatin1String("app!std::vector<int,std::allocator<int> >");
    QTest::newRow("template, offset") << vector + "::push_back+0x1a [c:\\v.h @ 12]:" << true
                                      << vector + "::push_back" << quint64(0x1a) << "c:\\v.h";
    QTest::newRow("template operator[], offset")
        << vector + "::operator[]+0x10 [c:\\v.h @ 3]:" << true << vector + "::operator[]"
        << quint64(0x10) << "c:\\v.h";
    QTest::newRow("template, no offset") << vector + "::size [c:\\v.h @ 7]:" << true
                                         << vector + "::size" << quint64(0) << "c:\\v.h";
    QTest::newRow("template, no file") << vector + "::size:" << true << vector + "::size"
                                       << quint64(0) << QString();
    QTest::newRow("offset text in the file name") << "mod!func [c:\\x+0x1\\a.cpp @ 3]:" << true
                                                  << "mod!func" << quint64(0)
                                                  << "c:\\x+0x1\\a.cpp";
    QTest::newRow("bracket in the file name")
        << "mod!func+0x4 [c:\\old [2]\\a.cpp @ 3]:" << true << "mod!func" << quint64(4)
        << "c:\\old [2]\\a.cpp";
    QTest::newRow("instruction") << "00401000 cc int 3:" << false << "" << quint64(0) << "";
    QTest::newRow("indented") << " mod!func:" << false << "" << quint64(0) << "";
    QTest::newRow("no colon") << "mod!func" << false << "" << quint64(0) << "";
    QTest::newRow("empty") << "" << false << "" << quint64(0) << "";
}

void tst_CdbMemory::functionHeader()
{
    QFETCH(QString, line);
    QFETCH(bool, header);
    QFETCH(QString, function);
    QFETCH(quint64, offset);
    QFETCH(QString, file);

    QString parsedFunction;
    quint64 parsedOffset = 7;
    QString parsedFile = QLatin1String("old");
    QCOMPARE(parseDisassemblyFunctionHeader(line, &parsedFunction, &parsedOffset, &parsedFile),
             header);
    if (!function.isEmpty()) {
        QCOMPARE(parsedFunction, function);
        QCOMPARE(parsedOffset, offset);
        QCOMPARE(parsedFile, file);
    }
}

void tst_CdbMemory::instructionLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("sourceLine");
    QTest::addColumn<quint64>("address");
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QString>("text");

    QTest::newRow("with source line")
        << "   42 00000001`40001000 cc              int     3" << true << 42
        << quint64(0x140001000) << QByteArray("\xcc") << "int     3";
    QTest::newRow("five digits") << "12345 00401000 8bec            mov     ebp,esp" << true
                                 << 12345 << quint64(0x401000) << QByteArray("\x8b\xec")
                                 << "mov     ebp,esp";
    QTest::newRow("no source line") << "      00401002 55              push    ebp" << true << 0
                                    << quint64(0x401002) << QByteArray("\x55") << "push    ebp";
    // Code without line information: the address starts the line.
    QTest::newRow("32-bit address first") << "00401000 55              push    ebp" << true << 0
                                          << quint64(0x401000) << QByteArray("\x55")
                                          << "push    ebp";
    QTest::newRow("64-bit address first")
        << "00007ffc`5c46c0e0 4c8bd1          mov     r10,rcx" << true << 0
        << quint64(0x7ffc5c46c0e0) << QByteArray("\x4c\x8b\xd1") << "mov     r10,rcx";
    QTest::newRow("64-bit address first, digit at 5")
        << "00000001`40001000 cc              int     3" << true << 0 << quint64(0x140001000)
        << QByteArray("\xcc") << "int     3";
    QTest::newRow("source line joined to the address")
        << "   4200401000 cc              int     3" << true << 42 << quint64(0x401000)
        << QByteArray("\xcc") << "int     3";
    QTest::newRow("address not hexadecimal") << "   42 0040zz00 cc              int     3"
                                             << false << 42 << quint64(0) << QByteArray() << "";
    QTest::newRow("no raw bytes") << "   42 00401000" << false << 42 << quint64(0) << QByteArray()
                                  << "";
    QTest::newRow("short") << "int 3" << false << 0 << quint64(0) << QByteArray() << "";
    QTest::newRow("blanks") << "         " << false << 0 << quint64(0) << QByteArray() << "";
}

void tst_CdbMemory::instructionLine()
{
    QFETCH(QString, line);
    QFETCH(bool, ok);
    QFETCH(int, sourceLine);
    QFETCH(quint64, address);
    QFETCH(QByteArray, raw);
    QFETCH(QString, text);

    DisassemblerLine parsed;
    int parsedSourceLine = -1;
    QCOMPARE(parseDisassemblyInstructionLine(line, &parsed, &parsedSourceLine), ok);
    QCOMPARE(parsedSourceLine, sourceLine);
    if (!ok)
        return;
    QCOMPARE(parsed.address, address);
    QCOMPARE(parsed.rawData, raw);
    QCOMPARE(parsed.data, text);
}

// Offsets count from the function's start, each source line is shown once,
// and a line that cannot be read stays as text with a warning.
void tst_CdbMemory::listing()
{
    QTemporaryDir dir;
    QFile source(dir.filePath(QLatin1String("main.cpp")));
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write("int main()\n{\n    return 0;\n}\n");
    source.close();
    const QByteArray file = source.fileName().toLocal8Bit();
    const QByteArray output = "app!main+0x1a [" + file + " @ 2]:\n"
                              "    2 00000000`0040101a 55              push    ebp\n"
                              "    2 00000000`0040101b 8bec            mov     ebp,esp\n"
                              "    3 00000000`0040101d 33c0            xor     eax,eax\n"
                              "app!exit [c:\\a.cpp]:\n"
                              "    4 00000000`00401020 c3              ret";
    TestLib::MessageLog log;
    const DisassemblerLines lines = parseCdbDisassembler(output);
    QStringList described;
    for (int i = 0; i < lines.size(); ++i)
        described << describe(lines.at(i));
    const QStringList expected{
        QString::fromLatin1("0  +0 0 app!main+0x1a [%1 @ 2]:").arg(source.fileName()),
        "0  +0 2 {",
        "40101a app!main +1a 0 push    ebp",
        "40101b app!main +1b 0 mov     ebp,esp",
        "0  +0 3     return 0;",
        "40101d app!main +1d 0 xor     eax,eax",
        "0 app!exit +0 0 app!exit [c:\\a.cpp]:",
        // Still the function address of main: no header came in between.
        "401020 app!exit +20 0 ret",
    };
    QCOMPARE(described, expected);
    QCOMPARE(log.warnings(), QStringList{"Unable to parse assembly line 'app!exit [c:\\a.cpp]:'"});
}

void tst_CdbMemory::disassemblyRange_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<quint64>("address"); // the agent's; 0: it shows the function
    QTest::addColumn<QByteArray>("resolved"); // the "x" output
    QTest::addColumn<QByteArray>("symbol");
    QTest::addColumn<QByteArray>("range"); // "u" command
    QTest::addColumn<QString>("overloads"); // empty: not logged

    QTest::newRow("two addresses, the function")
        << "app" << quint64(0) << QByteArray("00402000 app!foo (double)\n00401003 app!foo (int)")
        << QByteArray("x app!foo") << QByteArray("u 0x401003 0x401108")
        << "Several overloads of function 'foo()' were found (0x401003, 0x402000), using 0x401003.";
    QTest::newRow("one address, no module")
        << "" << quint64(0) << QByteArray("00000001`40001000 app!foo") << QByteArray("x *!foo")
        << QByteArray("u 0x140001000 0x140001100") << QString();
    QTest::newRow("at an address, nearest below")
        << "app" << quint64(0x1000) << QByteArray("00000800 app!foo\n00000f00 app!foo")
        << QByteArray("x app!foo") << QByteArray("u 0xf00 0x1100") << QString();
    QTest::newRow("at an address, start above")
        << "app" << quint64(0x1000) << QByteArray("00002000 app!foo") << QByteArray("x app!foo")
        << QByteArray("u 0xf00 0x1100") << QString();
    QTest::newRow("at an odd address") << "app" << quint64(0x1003) << QByteArray("00001000 app!foo")
                                       << QByteArray("x app!foo") << QByteArray("u 0x1000 0x1108")
                                       << QString();
    QTest::newRow("at an address, nothing resolved")
        << "app" << quint64(0x1000) << QByteArray("Couldn't resolve error at 'app!foo'")
        << QByteArray("x app!foo") << QByteArray("u 0xf00 0x1100") << QString();
    // The range stops at the ends of the address space instead of wrapping.
    QTest::newRow("at a low address, nothing resolved")
        << "app" << quint64(0x80) << QByteArray("Couldn't resolve error at 'app!foo'")
        << QByteArray("x app!foo") << QByteArray("u 0x0 0x180") << QString();
    QTest::newRow("at the top, nothing resolved")
        << "app" << quint64(0xffffffffffffff80) << QByteArray("Couldn't resolve error at 'app!foo'")
        << QByteArray("x app!foo") << QByteArray("u 0xfffffffffffffe80 0xffffffffffffffff")
        << QString();
    QTest::newRow("at the top, nearest below")
        << "app" << quint64(0xfffffffffffffff3) << QByteArray("ffffffff`ffffff00 app!foo")
        << QByteArray("x app!foo") << QByteArray("u 0xffffffffffffff00 0xffffffffffffffff")
        << QString();
    QTest::newRow("the function at the top")
        << "app" << quint64(0) << QByteArray("ffffffff`ffffff80 app!foo")
        << QByteArray("x app!foo") << QByteArray("u 0xffffffffffffff80 0xffffffffffffffff")
        << QString();
}

void tst_CdbMemory::disassemblyRange()
{
    QFETCH(QString, module);
    QFETCH(quint64, address);
    QFETCH(QByteArray, resolved);
    QFETCH(QByteArray, symbol);
    QFETCH(QByteArray, range);
    QFETCH(QString, overloads);

    Stopped s;
    DisassemblerAgent agent(&s.engine);
    Location location(address);
    location.setFunctionName(QLatin1String("foo"));
    location.setFrom(module);
    agent.setLocation(location);
    QCOMPARE(commandsWritten(s.engine), Lines{symbol});
    replyNative(s.engine, symbol, resolved);
    QCOMPARE(commandsWritten(s.engine).value(1), range);
    if (overloads.isEmpty())
        QVERIFY(!s.engine.loggedPart(QLatin1String("Several overloads")));
    else
        QVERIFY2(s.engine.logged(ChannelMisc, overloads), qPrintable(s.engine.log()));
}

// An "x" reply's addresses are kept for the session: the list handed on
// starts with the address of the last line.
void tst_CdbMemory::resolutionIsCached()
{
    Stopped s;
    DisassemblerAgent agent(&s.engine);
    Location location;
    location.setFunctionName(QLatin1String("foo"));
    location.setFrom(QLatin1String("app"));
    agent.setLocation(location);
    replyNative(s.engine, "x app!foo", "00000000`00401003 app!foo (int)\n"
                                       "00000000`00402000 app!foo (double)");
    QVERIFY(s.engine.logged(ChannelMisc, QLatin1String("Resolving symbol: app!foo...")));
    QVERIFY(s.engine.logged(ChannelMisc, QLatin1String("Obtained 0x401003 for app!foo")));
    QVERIFY(s.engine.logged(ChannelMisc, QLatin1String("Obtained 0x402000 for app!foo")));
    QCOMPARE(commandsWritten(s.engine).value(1), QByteArray("u 0x402000 0x402100"));

    s.engine.written.clear();
    s.engine.fetchDisassembler(&agent);
    QVERIFY(s.engine.logged(ChannelMisc, QLatin1String("Using cached addresses for app!foo.")));
    QCOMPARE(commandsWritten(s.engine), Lines{"u 0x402000 0x402100"});

    // Nothing found, nothing cached: the range cannot be chosen.
    s.engine.written.clear();
    location.setFunctionName(QLatin1String("nope"));
    TestLib::MessageLog log;
    agent.setLocation(location);
    replyNative(s.engine, "x app!nope", "Couldn't resolve error at 'app!nope'");
    QCOMPARE(log.softAssertions(), QStringList{"false"});
    QCOMPARE(commandsWritten(s.engine), Lines{"x app!nope"});
    s.engine.fetchDisassembler(&agent);
    replyNative(s.engine, "x app!nope", QByteArray());
    QVERIFY(s.engine.logged(ChannelError, QLatin1String("Symbol resolution failed: ")));
    QCOMPARE(commandsWritten(s.engine), (Lines{"x app!nope", "x app!nope"}));
}

void tst_CdbMemory::disassemblyWithoutPlace()
{
    Stopped s;
    DisassemblerAgent agent(&s.engine);
    TestLib::MessageLog log;
    agent.setLocation(Location(quint64(0x401000)));
    QCOMPARE(commandsWritten(s.engine), Lines{"u 0x400f00 0x401100"});
    s.engine.written.clear();
    s.engine.fetchDisassembler(&agent); // the same place again
    agent.setLocation(Location());
    QCOMPARE(log.softAssertions(), QStringList{"false"});
    QCOMPARE(commandsWritten(s.engine), Lines{"u 0x400f00 0x401100"});

    // Near either end of the address space the range stops there.
    s.engine.written.clear();
    agent.setLocation(Location(quint64(0x80)));
    agent.setLocation(Location(quint64(0xffffffffffffff80)));
    QCOMPARE(commandsWritten(s.engine),
             (Lines{"u 0x0 0x180", "u 0xfffffffffffffe80 0xffffffffffffffff"}));

    s.engine.feed({"<orbelincdbext>|E|-1|0|session_inaccessible|1"});
    s.engine.written.clear();
    s.engine.fetchDisassembler(&agent);
    QCOMPARE(log.softAssertions(), (QStringList{"false", "m_accessible"}));
    QVERIFY(s.engine.written.isEmpty());
}

// Bytes reach the view only when the reply has as many as were asked for.
void tst_CdbMemory::readWhileStopped()
{
    Stopped s;
    s.engine.fetchMemory(nullptr, nullptr, 4096, 16);
    QCOMPARE(commandsWritten(s.engine), Lines{"memory 4096 16"});
    replyExtension(s.engine, "memory", pattern(16).toBase64());
    s.engine.fetchMemory(nullptr, nullptr, 4096, 16);
    replyExtension(s.engine, "memory", "Cannot read memory at 4096", false);
    QVERIFY(s.engine.logged(ChannelWarning, QLatin1String("Cannot read memory at 4096")));

    BinEditor::BinEditorWidget *widget = openView(&s.engine, 0x1000);
    QVERIFY(widget);
    const QByteArray undelivered(MemoryBlockSize, '\xa5');
    widget->addData(0x1000 / MemoryBlockSize, undelivered);
    s.engine.written.clear();
    s.engine.fetchMemory(s.engine.memoryAgent(), widget, 0x1000, MemoryBlockSize);
    replyExtension(s.engine, "memory", pattern(MemoryBlockSize - 1).toBase64());
    QCOMPARE(widget->blockData(int((0x1000 - widget->baseAddress()) / MemoryBlockSize)),
             undelivered);
    s.engine.fetchMemory(s.engine.memoryAgent(), widget, 0x1000, MemoryBlockSize);
    replyExtension(s.engine, "memory", pattern(MemoryBlockSize).toBase64());
    QCOMPARE(widget->blockData(int((0x1000 - widget->baseAddress()) / MemoryBlockSize)),
             pattern(MemoryBlockSize));
    s.engine.memoryAgent()->closeViews();
}

void tst_CdbMemory::writeWhileStopped()
{
    Stopped s;
    s.engine.changeMemory(nullptr, nullptr, 0x7ff6, QByteArray(1, '\0'));
    s.engine.changeMemory(nullptr, nullptr, 0x1000, QByteArray("\x01\x0a\xff"));
    QCOMPARE(s.engine.written, (Lines{"f 7ff6 L1 0\n", "f 1000 L3 1 a ff\n"}));
    TestLib::MessageLog log;
    s.engine.changeMemory(nullptr, nullptr, 0x1000, QByteArray());
    QCOMPARE(log.softAssertions(), QStringList{"!data.isEmpty()"});
    QCOMPARE(s.engine.written.size(), 2);
}

void tst_CdbMemory::selectWidgetToWatch()
{
    Stopped s;
    s.engine.selectWidgetToWatch(QPoint(10, 20));
    QCOMPARE(commandsWritten(s.engine), Lines{"widgetat 10 20"});
    s.engine.written.clear();
    s.engine.setState(InferiorRunOk, true);
    s.engine.selectWidgetToWatch(QPoint(1, 2));
    QVERIFY(s.engine.logged(ChannelWarning, QLatin1String("\"Select Widget to Watch\": Please stop "
                                                          "the application first.")));
    s.engine.setState(InferiorSetupOk, true);
    s.engine.selectWidgetToWatch(QPoint(1, 2));
    QVERIFY(s.engine.logged(ChannelWarning, QLatin1String("\"Select Widget to Watch\": Not "
                                                          "supported in state \"InferiorSetupOk\".")));
    QVERIFY(s.engine.written.isEmpty());
}

// A view opened while the program runs gets its bytes through one
// break-in, with a write queued beside; the program goes on after them.
void tst_CdbMemory::requestsWhileRunning()
{
    FakeCdbSession s;
    QVERIFY(s.dir.isValid());
    const QByteArray scenario = "stop => running\n"
                                "ext ^memory 4096 1024$ => R "
                                + pattern(MemoryBlockSize).toBase64() + '\n';
    s.start(s.parameters(AttachExternal, writeScenario(s.dir, scenario)));
    QVERIFY2(s.reached(InferiorRunOk), qPrintable(s.engine->log()));
    QTRY_VERIFY_WITH_TIMEOUT(s.received().contains("g"), 10000);

    BinEditor::BinEditorWidget *widget = openView(s.engine, 0x1000);
    QVERIFY(widget);
    s.engine->fetchMemory(s.engine->memoryAgent(), widget, 0x1000, MemoryBlockSize);
    s.engine->changeMemory(nullptr, nullptr, 0x7ff6, QByteArray(1, '\0'));
    QCOMPARE(s.engine->specialStop(), SpecialStopCustom);
    QTRY_COMPARE_WITH_TIMEOUT(widget->blockData(int((0x1000 - widget->baseAddress())
                                                    / MemoryBlockSize)),
                              pattern(MemoryBlockSize), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(s.received().count("g"), 2, 10000);
    QCOMPARE(s.transcript().count("! SIGINT"), 1);
    QCOMPARE(s.engine->queuedRequestCount(), 0);
    QCOMPARE(s.engine->state(), InferiorRunOk);

    // The bytes of the view's block, then the write, then the program goes on.
    Lines afterBreakIn = s.received();
    afterBreakIn = afterBreakIn.mid(afterBreakIn.indexOf("g") + 1);
    Lines served;
    for (const QByteArray &line : afterBreakIn) {
        const QList<QByteArray> words = line.split(' ');
        if (line.contains(".memory -t ") && words.mid(3) == Lines{"4096", "1024"}
            && !served.contains("memory 4096 1024"))
            served << "memory 4096 1024";
        else if (line.startsWith("f ") || line == "g")
            served << line;
    }
    QCOMPARE(served, (Lines{"memory 4096 1024", "f 7ff6 L1 0", "g"}));
    s.engine->memoryAgent()->closeViews();
    QVERIFY(s.finish());
}

// A write made while a break-in for breakpoints is on its way rides on it.
void tst_CdbMemory::writeDuringBreakpointSync()
{
    FakeCdbSession s;
    QVERIFY(s.dir.isValid());
    s.start(s.parameters(AttachExternal, writeScenario(s.dir, "stop => running\n")));
    QVERIFY2(s.reached(InferiorRunOk), qPrintable(s.engine->log()));
    QTRY_VERIFY_WITH_TIMEOUT(s.received().contains("g"), 10000);

    BreakpointParameters function(BreakpointByFunction);
    function.functionName = QLatin1String("foo");
    breakHandler()->appendBreakpoint(function);
    s.engine->attemptBreakpointSynchronization();
    QCOMPARE(s.engine->specialStop(), SpecialStopBreakpointSync);
    s.engine->changeMemory(nullptr, nullptr, 0x7ff6, QByteArray(1, '\0'));
    QCOMPARE(s.engine->queuedRequestCount(), 1);

    QTRY_COMPARE_WITH_TIMEOUT(s.received().count("g"), 2, 10000);
    QCOMPARE(s.transcript().count("! SIGINT"), 1);
    QCOMPARE(s.engine->queuedRequestCount(), 0);
    const Lines received = s.received();
    const int write = received.indexOf("f 7ff6 L1 0");
    const auto insertion = std::find_if(received.cbegin(), received.cend(),
                                        [](const QByteArray &l) { return l.startsWith("bu"); });
    QVERIFY2(write > 0 && insertion != received.cend(), received.join('\n').constData());
    QVERIFY(insertion - received.cbegin() < write);
    QCOMPARE(received.value(write + 1), QByteArray("g"));

    for (const Breakpoint &bp : breakHandler()->allBreakpoints())
        bp.removeBreakpoint();
    QVERIFY(s.finish());
}

// The user's interruption is not turned into a break-in of the engine's own:
// the stop comes, with the read served at it.
void tst_CdbMemory::readDuringInterruption()
{
    FakeCdbSession s;
    QVERIFY(s.dir.isValid());
    s.start(s.parameters(AttachExternal, writeScenario(s.dir, "stop => running\n")));
    QVERIFY2(s.reached(InferiorRunOk), qPrintable(s.engine->log()));
    s.engine->requestInterruption();
    s.engine->fetchMemory(nullptr, nullptr, 4096, 16);
    QCOMPARE(s.engine->specialStop(), SpecialStopNone);
    QCOMPARE(s.engine->queuedRequestCount(), 1);
    QVERIFY2(s.reached(InferiorStopOk), qPrintable(s.engine->log()));
    QCOMPARE(s.engine->queuedRequestCount(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(s.received().contains("~0 s"), 10000);
    const Lines received = s.received();
    const auto read = std::find_if(received.cbegin(), received.cend(), [](const QByteArray &l) {
        return l.startsWith("!orbelincdbext32.memory -t ") && l.endsWith(" 4096 16");
    });
    QVERIFY2(read != received.cend(), received.join('\n').constData());
    QCOMPARE(received.count("g"), 1);
    QCOMPARE(s.transcript().count("! SIGINT"), 1);
    QVERIFY(s.finish());
}

int main(int argc, char **argv)
{
    tst_CdbMemory test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_cdbmemory.moc"

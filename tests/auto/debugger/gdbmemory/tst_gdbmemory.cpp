// Memory and registers of the gdb engine: the pieces a memory read becomes
// and the block that reaches the viewer, the write command, the register
// listing and values and their reload conditions; then real gdb on the deep
// program.
#include "deepstop.h"

#include <debugger/memoryagent.h>
#include <debugger/memoryview.h>
#include <debugger/registerhandler.h>

#include <bineditor/bineditorwidget.h>
#include <bineditor/bineditorwidgetfactory.h>
#include <extensionsystem/pluginmanager.h>

#include <testlib/gdbrecordingengine.h>
#include <testlib/requiretool.h>

#include <QStandardPaths>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;
using TestLib::GdbRecordingEngine;

namespace {

// The console text of a reply as gdb's machine interface carries it.
QByteArray consoleRecord(const QByteArray &text)
{
    return "~\"" + GdbMi::escapeBytes(text) + '"';
}

const QByteArray rawRegisters =
    " Name         Nr  Rel Offset    Size  Type            Raw value\n"
    " rax           0    0      0       8 int64_t         0x0000555555555129\n"
    " rip          16   16    128       8 *1              0x000055555555512d\n"
    " broken       17\n"
    " xmm0         40   40    276      16 vec128          0xff00ff00ff00ffffffff000000000000\n";

QByteArray registerValues(const QByteArray &rax, const QByteArray &rip)
{
    return "^done,register-values=[{number=\"0\",value=\"" + rax + "\"},"
           "{number=\"16\",value=\"" + rip + "\"},"
           "{number=\"40\",value=\"{v8_bfloat16 = {0x0, 0x0}, "
           "v4_int32 = {0x00000000, 0xffff0000, 0xff00ffff, 0xff00ff00}, "
           "v2_int64 = {0xffff000000000000, 0xff00ff00ff00ffff}, "
           "uint128 = 0xff00ff00ff00ffffffff000000000000}\"}]";
}

const Register *findRegister(RegisterHandler *handler, const QByteArray &name)
{
    for (Utils::TreeItem *item : handler->rootItem()->children()) {
        auto reg = static_cast<RegisterItem *>(item);
        if (reg->m_reg.name == name)
            return &reg->m_reg;
    }
    return nullptr;
}

bool isChanged(RegisterHandler *handler, const QByteArray &name)
{
    for (Utils::TreeItem *item : handler->rootItem()->children()) {
        auto reg = static_cast<RegisterItem *>(item);
        if (reg->m_reg.name == name)
            return reg->m_changed;
    }
    return false;
}

QByteArray hex128(const RegisterValue &value)
{
    return QByteArray::number(value.v.u64[1], 16).rightJustified(16, '0')
           + QByteArray::number(value.v.u64[0], 16).rightJustified(16, '0');
}

// The register dock counts as shown for one test function.
struct RegisterDockShown
{
    explicit RegisterDockShown(bool shown = true)
    {
        GdbEngine::setDockVisibilityForTesting([shown](const QString &name) {
            return shown && name == QLatin1String("Debugger.Docks.Register");
        });
    }
    ~RegisterDockShown() { GdbEngine::setDockVisibilityForTesting({}); }
};

// The widget reads a block it was never given as zeros, so a view starts
// with this pattern in the block at its address: a block of zeros shown
// then was delivered.
const QByteArray undelivered(MemoryBlockSize, '\xa5');

// The hex widget of a separate memory view the engine opened at `address`,
// its block at `address` holding `undelivered`.
BinEditor::BinEditorWidget *openView(DebuggerEngine *engine, quint64 address)
{
    MemoryViewSetupData data;
    data.startAddress = address;
    data.flags = DebuggerEngine::MemorySeparateView;
    engine->openMemoryView(data);
    const QList<MemoryView *> views = engine->memoryAgent()->views();
    auto widget = views.isEmpty()
            ? nullptr : qobject_cast<BinEditor::BinEditorWidget *>(views.last()->binEditor());
    if (widget)
        widget->addData(address / MemoryBlockSize, undelivered);
    return widget;
}

// The block of the widget that holds `address`.
QByteArray shownBlock(BinEditor::BinEditorWidget *widget, quint64 address)
{
    return widget->blockData(int((address - widget->baseAddress()) / MemoryBlockSize));
}

struct Session
{
    Session()
    {
        DebuggerRunParameters rp;
        rp.startMode = StartExternalProgram;
        engine.reset(new GdbRecordingEngine(rp));
    }

    bool stoppedWithSink(DebuggerState state = InferiorStopOk)
    {
        if (!engine->startSink())
            return false;
        engine->setState(state, true);
        engine->setFullStartDone(true);
        return true;
    }

    QByteArrayList sentStartingWith(const QByteArray &prefix) const
    {
        QByteArrayList found;
        for (const QByteArray &command : engine->commands()) {
            if (command.startsWith(prefix))
                found << command;
        }
        return found;
    }

    // Answers every read command sent since the last call, and those its
    // answers lead to, from a memory of which only [readableFrom, readableTo)
    // can be read, each byte the low byte of its address. The number of
    // read commands answered.
    int answerReads(quint64 readableFrom, quint64 readableTo)
    {
        int answered = 0;
        while (m_answeredLines < engine->sent.size()) {
            const QByteArray line = engine->sent.at(m_answeredLines++);
            const QByteArray command = GdbRecordingEngine::withoutToken(line);
            if (!command.startsWith("-data-read-memory "))
                continue;
            ++answered;
            const QList<QByteArray> parts = command.split(' ');
            const quint64 address = parts.at(1).toULongLong(nullptr, 16);
            const quint64 length = parts.at(5).toULongLong();
            const QByteArray token = QByteArray::number(GdbRecordingEngine::tokenOf(line));
            if (address < readableFrom || address + length > readableTo) {
                engine->handleResponse(token + "^error,msg=\"Cannot access memory at address 0x"
                                       + QByteArray::number(address, 16) + "\"");
                continue;
            }
            QByteArrayList bytes;
            for (quint64 a = address; a < address + length; ++a)
                bytes << "\"0x" + QByteArray::number(a & 0xff, 16).rightJustified(2, '0') + '"';
            engine->handleResponse(token + "^done,addr=\"0x" + QByteArray::number(address, 16)
                                   + "\",nr-bytes=\"" + QByteArray::number(length)
                                   + "\",memory=[{addr=\"0x" + QByteArray::number(address, 16)
                                   + "\",data=[" + bytes.join(',') + "]}]");
        }
        return answered;
    }

    // Deliveries to the viewer: a count of 0 outstanding pieces, unless the
    // piece failed and was split, which the next count of 1 shows.
    int deliveries() const
    {
        QStringList counts;
        for (const auto &message : engine->messages) {
            if (message.first == ChannelDebug && message.second.startsWith("PENDING: "))
                counts << message.second;
        }
        int count = 0;
        for (int i = 0; i < counts.size(); ++i)
            count += counts.at(i) == "PENDING: 0" && counts.value(i + 1) != "PENDING: 1";
        return count;
    }

    TestLib::GdbTestSettings settings;
    std::unique_ptr<GdbRecordingEngine> engine;

private:
    int m_answeredLines = 0;
};

// The hex views' widgets come from the binary editor's factory in the pool.
struct BinEditorFactoryInPool
{
    BinEditorFactoryInPool() { ExtensionSystem::PluginManager::addObject(&factory); }
    ~BinEditorFactoryInPool() { ExtensionSystem::PluginManager::removeObject(&factory); }
    BinEditor::BinEditorWidgetFactory factory;
};

// A stopped session with a separate memory view open; nothing sent since.
struct SessionWithView : Session
{
    bool stoppedWithView(quint64 address)
    {
        if (!stoppedWithSink())
            return false;
        view = openView(engine.get(), address);
        engine->sent.clear();
        return view;
    }

    BinEditorFactoryInPool pool;
    BinEditor::BinEditorWidget *view = nullptr;
};

} // namespace

class tst_GdbMemory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void readPieces_data();
    void readPieces();
    void malformedReadDeliversNothing_data();
    void malformedReadDeliversNothing();
    void readAtTopOfAddressSpace();
    void failedWrite();

    void writeBytes_data();
    void writeBytes();
    void registerReloadConditions_data();
    void registerReloadConditions();
    void registerListingAndValues();
    void failedListingIsAskedAgain();
    void registerValueTexts_data();
    void registerValueTexts();
    void rawRegisterListing();
    void setRegister_data();
    void setRegister();

    void realGdbRegisters();
    void realGdbMemory();
};

void tst_GdbMemory::initTestCase()
{
    qunsetenv("DEBUGINFOD_URLS");
}

void tst_GdbMemory::readPieces_data()
{
    QTest::addColumn<quint64>("readableFrom");
    QTest::addColumn<quint64>("readableTo");
    QTest::addColumn<int>("commands");

    QTest::newRow("readable") << quint64(0x1000) << quint64(0x1400) << 1;
    QTest::newRow("unreadable") << quint64(0) << quint64(0) << 2047;
    QTest::newRow("second half") << quint64(0x1200) << quint64(0x1400) << 1025;
    QTest::newRow("first half") << quint64(0x1000) << quint64(0x1200) << 1025;
    QTest::newRow("odd start") << quint64(0x1003) << quint64(0x1400) << -1;
    QTest::newRow("one byte") << quint64(0x12ff) << quint64(0x1300) << -1;
}

// A failed piece is read again in halves down to single bytes; the viewer
// gets the one block once, the readable bytes in place and zeros elsewhere.
void tst_GdbMemory::readPieces()
{
    QFETCH(quint64, readableFrom);
    QFETCH(quint64, readableTo);
    QFETCH(int, commands);

    SessionWithView s;
    QVERIFY(s.stoppedWithView(0x1000));
    s.engine->fetchMemory(s.engine->memoryAgent(), s.view, 0x1000, 1024);
    QCOMPARE(s.engine->commands().value(0), QByteArray("-data-read-memory 0x1000 x 1 1 1024"));

    const int answered = s.answerReads(readableFrom, readableTo);
    if (commands >= 0)
        QCOMPARE(answered, commands);
    QCOMPARE(s.deliveries(), 1);
    QByteArray expected(1024, '\0');
    for (quint64 a = qMax(readableFrom, quint64(0x1000)); a < qMin(readableTo, quint64(0x1400)); ++a)
        expected[int(a - 0x1000)] = char(a & 0xff);
    QCOMPARE(shownBlock(s.view, 0x1000), expected);
}

void tst_GdbMemory::malformedReadDeliversNothing_data()
{
    QTest::addColumn<QByteArray>("answer");

    QTest::newRow("two rows") << QByteArray("^done,memory=[{data=[\"0x01\"]},{data=[\"0x02\"]}]");
    QTest::newRow("no row") << QByteArray("^done,memory=[]");
    QTest::newRow("not a number") << QByteArray("^done,memory=[{data=[\"0x01\",\"zz\"]}]");
}

void tst_GdbMemory::malformedReadDeliversNothing()
{
    QFETCH(QByteArray, answer);

    SessionWithView s;
    QVERIFY(s.stoppedWithView(0x1000));
    s.engine->fetchMemory(s.engine->memoryAgent(), s.view, 0x1000, 1024);
    s.engine->reply("-data-read-memory", answer);
    QCOMPARE(s.engine->commands().size(), 1);
    QCOMPARE(shownBlock(s.view, 0x1000), undelivered);
}

// The last block below 2^64 is asked only for the bytes that exist; a
// request reaching past the top never wraps to address 0.
void tst_GdbMemory::readAtTopOfAddressSpace()
{
    Session s;
    QVERIFY(s.stoppedWithSink());
    s.engine->sent.clear();
    s.engine->fetchMemory(s.engine->memoryAgent(), nullptr, 0xfffffffffffffe00ULL, 1024);
    QCOMPARE(s.engine->commands(),
             QByteArrayList{"-data-read-memory 0xfffffffffffffe00 x 1 1 512"});
    s.engine->sent.clear();
    s.engine->fetchMemory(s.engine->memoryAgent(), nullptr, 0xfffffffffffffc00ULL, 1024);
    QCOMPARE(s.engine->commands(),
             QByteArrayList{"-data-read-memory 0xfffffffffffffc00 x 1 1 1024"});
}

// gdb refuses a write: the reason is logged and shown, and the views read
// the memory again instead of showing the edit.
void tst_GdbMemory::failedWrite()
{
    SessionWithView s;
    QVERIFY(s.stoppedWithView(0x1000));
    s.engine->changeMemory(s.engine->memoryAgent(), s.view, 0x1000, QByteArray("\x01", 1));
    s.engine->reply("-data-write-memory", "^error,msg=\"Cannot access memory at address 0x1000\"");
    QVERIFY(s.engine->logged("Cannot write memory at 0x1000: Cannot access memory at address 0x1000",
                             ChannelStatusBar));
    QVERIFY(s.engine->loggedContaining("WRITING MEMORY AT 0x1000 FAILED", ChannelDebug));
}

void tst_GdbMemory::writeBytes_data()
{
    QTest::addColumn<quint64>("address");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("command");

    QTest::newRow("three") << quint64(0x1000) << QByteArray("\x00\x7f\xff", 3)
                           << QByteArray("-data-write-memory 0x1000 d 1 0 127 255");
    QTest::newRow("one high") << quint64(0xffffffffffffffffULL) << QByteArray("\x80", 1)
                              << QByteArray("-data-write-memory 0xffffffffffffffff d 1 128");
}

// Every byte as an unsigned decimal after the address, in one command.
void tst_GdbMemory::writeBytes()
{
    QFETCH(quint64, address);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, command);

    Session s;
    QVERIFY(s.stoppedWithSink());
    s.engine->sent.clear();
    s.engine->changeMemory(s.engine->memoryAgent(), nullptr, address, bytes);
    QCOMPARE(s.engine->commands(), QByteArrayList{command});
}

void tst_GdbMemory::registerReloadConditions_data()
{
    QTest::addColumn<bool>("dockShown");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("asks");

    QTest::newRow("stopped") << true << int(InferiorStopOk) << true;
    QTest::newRow("unrunnable") << true << int(InferiorUnrunnable) << true;
    QTest::newRow("running") << true << int(InferiorRunOk) << false;
    QTest::newRow("stop requested") << true << int(InferiorStopRequested) << false;
    QTest::newRow("dock hidden") << false << int(InferiorStopOk) << false;
}

void tst_GdbMemory::registerReloadConditions()
{
    QFETCH(bool, dockShown);
    QFETCH(int, state);
    QFETCH(bool, asks);

    RegisterDockShown dock(dockShown);
    Session s;
    QVERIFY(s.stoppedWithSink(DebuggerState(state)));
    s.engine->sent.clear();
    s.engine->reloadRegisters();
    const QByteArrayList expected = asks ? QByteArrayList{"maintenance print raw-registers",
                                                          "-data-list-register-values r"}
                                         : QByteArrayList();
    QCOMPARE(s.engine->commands(), expected);
}

// The listing is asked once; every reload asks for the values. A register
// gdb cannot read stays unknown; a vector's 32-bit groups are read last
// group first; a changed value is marked.
void tst_GdbMemory::registerListingAndValues()
{
    RegisterDockShown dock;
    Session s;
    QVERIFY(s.stoppedWithSink());
    RegisterHandler *handler = s.engine->registerHandler();

    s.engine->reloadRegisters();
    s.engine->handleResponse(consoleRecord(rawRegisters));
    s.engine->reply("maintenance print raw-registers", "^done");
    s.engine->reply("-data-list-register-values", registerValues("0x10", "<error reading variable>"));

    const Register *rax = findRegister(handler, "rax");
    QVERIFY(rax);
    QCOMPARE(rax->size, 8);
    QCOMPARE(rax->reportedType, QByteArray("int64_t"));
    QVERIFY(rax->value.known);
    QCOMPARE(rax->value.v.u64[0], quint64(0x10));
    const Register *rip = findRegister(handler, "rip");
    QVERIFY(rip);
    QVERIFY(!rip->value.known);
    const Register *xmm0 = findRegister(handler, "xmm0");
    QVERIFY(xmm0);
    QCOMPARE(hex128(xmm0->value), QByteArray("ff00ff00ff00ffffffff000000000000"));
    QVERIFY(!findRegister(handler, "broken"));

    s.engine->sent.clear();
    s.engine->reloadRegisters();
    QCOMPARE(s.engine->commands(), QByteArrayList{"-data-list-register-values r"});
    s.engine->reply("-data-list-register-values", registerValues("0x11", "0x401000"));
    QCOMPARE(findRegister(handler, "rax")->value.v.u64[0], quint64(0x11));
    QVERIFY(isChanged(handler, "rax"));
    QCOMPARE(findRegister(handler, "rip")->value.v.u64[0], quint64(0x401000));
    QVERIFY(!isChanged(handler, "xmm0"));
}

void tst_GdbMemory::failedListingIsAskedAgain()
{
    RegisterDockShown dock;
    Session s;
    QVERIFY(s.stoppedWithSink());
    s.engine->reloadRegisters();
    s.engine->reply("maintenance print raw-registers", "^error,msg=\"no registers\"");
    s.engine->sent.clear();
    s.engine->reloadRegisters();
    QCOMPARE(s.sentStartingWith("maintenance print raw-registers").size(), 1);
}

void tst_GdbMemory::registerValueTexts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QByteArray>("hex");

    QTest::newRow("hex") << QByteArray("0x1f") << true << QByteArray("1f");
    QTest::newRow("negative") << QByteArray("0x-1") << true << QByteArray(32, 'f');
    QTest::newRow("unreadable") << QByteArray("<error reading variable>") << false
                                << QByteArray();
    QTest::newRow("four groups reversed")
        << QByteArray("{v4_int32 = {0x00000001, 0x00000002, 0x00000003, 0x00000004}}") << true
        << QByteArray("00000004000000030000000200000001");
    QTest::newRow("first _int32 list")
        << QByteArray("{v8_int16 = {0x1}, v4_int32 = {0xaaaaaaaa, 0xbbbbbbbb}, "
                      "v2_int64 = {0x1, 0x2}}") << true << QByteArray("bbbbbbbbaaaaaaaa");
    QTest::newRow("short group padded")
        << QByteArray("{v4_int32 = {0x1, 0x00000002}}") << true
        << QByteArray("0000000200000001");
    QTest::newRow("repeats in the middle")
        << QByteArray("{v4_int32 = {0x00000001, 0x00000000 <repeats 2 times>, 0x00000004}}")
        << true << QByteArray("00000004000000000000000000000001");
    // A zmm register: its low 128 bits.
    QTest::newRow("sixteen groups folded")
        << QByteArray("{v16_float = {0x0, 0x0, 0x3e8, 0x0 <repeats 13 times>}, "
                      "v16_int32 = {0x00000000, 0x00000000, 0x000003e8, "
                      "0x00000000 <repeats 13 times>}, v8_int64 = {0x0, 0x3e8}}")
        << true << QByteArray("000003e80000000000000000");
    QTest::newRow("all folded")
        << QByteArray("{v16_int32 = {0xffffffff <repeats 16 times>}}") << true
        << QByteArray(32, 'f');
    QTest::newRow("broken repeat") << QByteArray("{v4_int32 = {0x1 <repeats 4}}") << false
                                   << QByteArray();
    QTest::newRow("too many groups")
        << QByteArray("{v4_int32 = {0x1 <repeats 65 times>}}") << false << QByteArray();
    QTest::newRow("no groups") << QByteArray("{v2_int64 = {0x1, 0x2}}") << false << QByteArray();
}

// What "-data-list-register-values r" prints for one register, as a value.
void tst_GdbMemory::registerValueTexts()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, known);
    QFETCH(QByteArray, hex);

    RegisterValue value;
    GdbEngine::readRegisterValue(text, &value);
    QCOMPARE(value.known, known);
    if (known)
        QCOMPARE(hex128(value), hex.rightJustified(32, '0'));
}

void tst_GdbMemory::rawRegisterListing()
{
    const QMap<int, Register> table = GdbEngine::parseRawRegisters(
        rawRegisters + " rax           0    0      0       4 int32_t         0x0\n");
    QCOMPARE(table.keys(), (QList<int>{0, 16, 40}));
    // A later line of the same number wins.
    QCOMPARE(table.value(0).size, 4);
    QCOMPARE(table.value(16).name, QByteArray("rip"));
    QCOMPARE(table.value(16).reportedType, QByteArray("*1"));
    QCOMPARE(table.value(40).size, 16);
    QVERIFY(GdbEngine::parseRawRegisters(" Name Nr Rel Offset Size Type Raw value").isEmpty());
}

void tst_GdbMemory::setRegister_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("command");

    QTest::newRow("plain") << QByteArray("rax") << QString("0x10") << QByteArray("set $rax=0x10");
    QTest::newRow("vector") << QByteArray("xmm0") << QString("0x1")
                            << QByteArray("set $xmm0.uint128=0x1");
    QTest::newRow("beyond latin-1") << QByteArray("rbx") << QString::fromUtf8("1\u20ac")
                                    << QByteArray("set $rbx=1?");
}

// The value is set, then the registers are read again.
void tst_GdbMemory::setRegister()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, value);
    QFETCH(QByteArray, command);

    RegisterDockShown dock;
    Session s;
    QVERIFY(s.stoppedWithSink());
    s.engine->sent.clear();
    s.engine->setRegisterValue(name, value);
    const QByteArrayList commands = s.engine->commands();
    QVERIFY(commands.size() >= 2);
    QCOMPARE(commands.first(), command);
    QCOMPARE(commands.last(), QByteArray("-data-list-register-values r"));
}

// rip and rsp listed with values; rax set through the engine shows the new
// value, marked changed; an xmm register set as a whole.
static int softAsserts = 0;
static QtMessageHandler previousHandler = nullptr;

static void countSoftAsserts(QtMsgType type, const QMessageLogContext &context,
                             const QString &message)
{
    if (message.startsWith(QLatin1String("SOFT ASSERT"))
            && message.contains(QLatin1String("gdbengine_memory.cpp")))
        ++softAsserts;
    previousHandler(type, context, message);
}

void tst_GdbMemory::realGdbRegisters()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gdb").isEmpty(), "gdb");
    softAsserts = 0;
    previousHandler = qInstallMessageHandler(countSoftAsserts);
    const auto restore = qScopeGuard([] { qInstallMessageHandler(previousHandler); });
    RegisterDockShown dock;
    TestLib::GdbTestSettings settings;
    GdbRecordingEngine e(DeepStop::parameters());
    QVERIFY(DeepStop::stop(e));
    RegisterHandler *handler = e.registerHandler();

    e.reloadRegisters();
    QTRY_VERIFY_WITH_TIMEOUT(findRegister(handler, "rsp") && findRegister(handler, "rsp")->value.known,
                             10000);
    const Register *rip = findRegister(handler, "rip");
    QVERIFY(rip);
    QVERIFY(rip->value.known);
    QVERIFY(rip->value.v.u64[0] != 0);
    QCOMPARE(findRegister(handler, "rax")->size, 8);

    e.setRegisterValue("rax", QLatin1String("0x1234"));
    QTRY_COMPARE_WITH_TIMEOUT(findRegister(handler, "rax")->value.v.u64[0], quint64(0x1234), 10000);
    QVERIFY(isChanged(handler, "rax"));
    QCOMPARE(DeepStop::ask(e, "-data-evaluate-expression $rax").data["value"].data(),
             QByteArray("4660"));

    // gdb 13 takes no literal wider than 64 bits; the upper half of what
    // the register held before is cleared all the same.
    e.setRegisterValue("xmm1", QLatin1String("0x0000000200000001"));
    QTRY_COMPARE_WITH_TIMEOUT(hex128(findRegister(handler, "xmm1")->value),
                              QByteArray("00000000000000000000000200000001"), 10000);

    // Where the processor has them, the zmm registers hold the same low
    // half, read from gdb's folded groups without a complaint.
    if (const Register *zmm1 = findRegister(handler, "zmm1")) {
        QVERIFY(zmm1->value.known);
        QCOMPARE(hex128(zmm1->value), QByteArray("00000000000000000000000200000001"));
        QCOMPARE(softAsserts, 0);
    }
}

// The variable read through the view's request, a byte written back and
// read by gdb; an unmapped KiB read as zeros.
void tst_GdbMemory::realGdbMemory()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gdb").isEmpty(), "gdb");
    TestLib::GdbTestSettings settings;
    BinEditorFactoryInPool pool;
    GdbRecordingEngine e(DeepStop::parameters());
    QVERIFY(DeepStop::stop(e));

    const quint64 address = DeepStop::ask(e, "-data-evaluate-expression &counter")
                                .data["value"].data().split(' ').first().toULongLong(nullptr, 16);
    QVERIFY(address != 0);
    const int value = DeepStop::ask(e, "-data-evaluate-expression counter").data["value"].toInt();
    QVERIFY(value > 0x11);
    BinEditor::BinEditorWidget *widget = openView(&e, address);
    QVERIFY(widget);
    const quint64 block = address & ~quint64(MemoryBlockSize - 1);
    e.fetchMemory(e.memoryAgent(), widget, block, MemoryBlockSize);
    QTRY_VERIFY_WITH_TIMEOUT(shownBlock(widget, address) != undelivered, 10000);
    QCOMPARE(int(uchar(shownBlock(widget, address).at(int(address - block)))), value);

    e.changeMemory(e.memoryAgent(), widget, address, QByteArray("\x7f", 1));
    QCOMPARE(e.commands().last(), "-data-write-memory 0x" + QByteArray::number(address, 16)
                                      + " d 1 127");
    QCOMPARE(DeepStop::ask(e, "-data-evaluate-expression counter").data["value"].data(),
             QByteArray("127"));

    // Page 0 is never mapped.
    e.sent.clear();
    BinEditor::BinEditorWidget *low = openView(&e, 0);
    QVERIFY(low);
    e.fetchMemory(e.memoryAgent(), low, 0, MemoryBlockSize);
    QTRY_VERIFY_WITH_TIMEOUT(shownBlock(low, 0) != undelivered, 15000);
    QCOMPARE(shownBlock(low, 0), QByteArray(MemoryBlockSize, '\0'));
    // Every byte was tried on its own.
    int reads = 0;
    for (const QByteArray &command : e.commands()) {
        const QList<QByteArray> parts = command.split(' ');
        reads += parts.first() == "-data-read-memory" && parts.value(1).toULongLong(nullptr, 16) < 0x400;
    }
    QVERIFY2(reads >= 2047, QByteArray::number(reads).constData());
}

QTEST_MAIN(tst_GdbMemory)

#include "tst_gdbmemory.moc"

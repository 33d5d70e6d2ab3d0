/*
 * Checks how register contents reported by a debugger become tree rows and texts, and how edits of
 * those texts travel back. Values are parsed and printed on their own first; then registers are
 * fed in through updateRegister, with commitUpdates closing a batch, and read back through model
 * indexes, roles and signals. The tree has three levels: a register, its views by lane type, and
 * one editable row per lane. Edits go in through setData and come out in a recording engine as
 * "name=0x..." texts. The last test fills the model from a real gdb session. Tests share no state,
 * since each builds the objects it uses.
 */
#include <debugger/debuggerprotocol.h>
#include <debugger/registerhandler.h>

#include <testlib/debuggertestengine.h>
#include <testlib/gdbfixtureprocess.h>
#include <testlib/messagelog.h>
#include <testlib/requiretool.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using namespace Debugger::Internal;

namespace {

// Keeps what the model sends to the debugger.
class RegisterEngine : public TestLib::DebuggerTestEngine
{
public:
    // One "name=value" entry per call, in call order, so a test can check both what was sent and
    // that nothing more was sent.
    QStringList sent;
    void setRegisterValue(const QByteArray &name, const QString &value) override
    { sent << QString::fromLatin1(name) + QLatin1Char('=') + value; }
};

// Both 64-bit halves are written, so no bits are left undefined when a text or comparison covers
// all 16 bytes; `low` holds bits 0 to 63.
RegisterValue value128(quint64 low, quint64 high = 0)
{
    RegisterValue value;
    value.v.u64[0] = low;
    value.v.u64[1] = high;
    value.known = true;
    return value;
}

// The kind is set outright and reportedType stays empty. A test that wants the kind derived from
// the type has to reset it to UnknownRegister, as vectorRegisterLanes does.
Register makeRegister(const QByteArray &name, int size, quint64 low, quint64 high = 0,
                      RegisterKind kind = IntegerRegister)
{
    Register reg;
    reg.name = name;
    reg.size = size;
    reg.kind = kind;
    reg.value = value128(low, high);
    return reg;
}

// Collects the display texts of one column from top to bottom; a parent without rows gives an
// empty list.
QStringList childTexts(const QAbstractItemModel &model, const QModelIndex &parent, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(parent); ++row)
        texts << model.index(row, column, parent).data().toString();
    return texts;
}

// The result records of `commands`, given to a real gdb stopped at main in
// the fixture; empty when gdb is missing or did not get there.
QList<GdbMi> gdbReplies(const QList<QByteArray> &commands)
{
    QList<GdbMi> results;
    TestLib::GdbFixtureProcess gdb(QLatin1String(VORTANE_GDBFIXTURE));
    if (!gdb.isStarted())
        return results;
    // Reads lines until one starts with `prefix`, and returns whether it came. A null `record`
    // means that the caller only needs the arrival, not the contents.
    auto waitFor = [&](const QByteArray &prefix, GdbMi *record) {
        bool found = false;
        gdb.readLinesUntil([&](const QByteArray &line) {
            if (line.startsWith(prefix)) {
                // Only what follows the first comma is a tuple: "11^done,register-names=[...]" is
                // parsed from "register-names" on. A record without a comma leaves `record` as it
                // was.
                const int comma = line.indexOf(',');
                if (record && comma > 0)
                    record->parseTextAsTuple(line.mid(comma + 1));
                found = true;
                return true;
            }
            // An error record ends the wait with `found` still false, whatever token it carries;
            // without this the loop would go on waiting for a success that cannot come.
            return line.contains("^error");
        });
        return found;
    };
    // The breakpoint must be confirmed before the program is started, and the program must have
    // stopped before its registers are asked for. The stop is reported as an asynchronous record,
    // so its prefix has no token.
    gdb.write("1-break-insert main\n");
    if (waitFor("1^done", nullptr)) {
        gdb.write("2-exec-run\n");
        if (waitFor("*stopped", nullptr)) {
            // The increment comes before the use, so the first command is sent with token 11.
            // "11^done" does not start with "1^done" or "2^", which keeps replies apart from those
            // of the setup.
            int token = 10;
            for (const QByteArray &command : commands) {
                const QByteArray prefix = QByteArray::number(++token);
                gdb.write(prefix + command + '\n');
                GdbMi record;
                // A failed command ends the loop and leaves the list shorter than `commands`.
                // Result i therefore belongs to command i, and callers notice a failure by
                // comparing sizes.
                if (!waitFor(prefix + "^done", &record))
                    break;
                results << record;
            }
        }
    }
    return results;
}

} // namespace

// Qt Test finds the test functions as private slots, so a new test must be declared there to run.
// A slot ending in _data fills the table for the slot of the same name, which then runs once per
// row.
class tst_RegisterHandler : public QObject
{
    Q_OBJECT

private slots:
    void valueTexts_data();
    void valueTexts();
    void parsing_data();
    void parsing();
    void kinds_data();
    void kinds();
    void viewsOfAnEightByteRegister();
    void vectorRegisterLanes();
    void updatesMarkChanges();
    void readabilityFollowsReports_data();
    void readabilityFollowsReports();
    void editsAreSentInHex_data();
    void editsAreSentInHex();
    void floatEditsAreSentInHex_data();
    void floatEditsAreSentInHex();
    void unchangedEditsKeepTheValue_data();
    void unchangedEditsKeepTheValue();
    void editsWithoutAValue();
    void formatsAndMap();
    void itemsWithoutParents();
    void realGdbRegisters();
};

// Kind and format are stored as plain ints and cast back in valueTexts. Going by the rows, formats
// are 0 characters, 1 hexadecimal, 2 unsigned, 3 signed, 4 octal and 5 binary; kinds are 1
// integer, 2 floating point and 3 vector. Reordering either enumeration would silently change what
// the rows mean.
void tst_RegisterHandler::valueTexts_data()
{
    QTest::addColumn<quint64>("low");
    QTest::addColumn<quint64>("high");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("forEdit");
    QTest::addColumn<QByteArray>("text");

    const quint64 all = ~quint64(0);
    QTest::newRow("hex padded") << quint64(0xffffffff) << quint64(0) << 1 << 8 << 1 << false
                                << QByteArray("00000000ffffffff");
    // Decimal texts are padded with blanks to two characters per byte, the width of the
    // hexadecimal text: 2 bytes give 4 characters, so 25 gets two blanks.
    QTest::newRow("unsigned padded") << quint64(25) << quint64(0) << 1 << 2 << 2 << false
                                     << QByteArray("  25");
    QTest::newRow("signed byte") << quint64(0xff) << quint64(0) << 1 << 1 << 3 << false
                                 << QByteArray("-1");
    // The sign comes from the top bit of the given size, not of the 64-bit storage: with size 4,
    // bit 31 is set and 0xffffffff reads as -1, although the stored upper half is zero.
    QTest::newRow("signed 32 of 64 bits") << quint64(0xffffffff) << quint64(0) << 1 << 4 << 3
                                          << false << QByteArray("      -1");
    QTest::newRow("signed 64") << all << quint64(0) << 1 << 8 << 3 << false
                               << QByteArray("              -1");
    QTest::newRow("char") << quint64(0x41) << quint64(0) << 1 << 1 << 0 << false
                          << QByteArray("'A'");
    // Three blanks take the place of the quoted form, so a column of characters keeps its width.
    QTest::newRow("char unprintable") << quint64(0x07) << quint64(0) << 1 << 1 << 0 << false
                                      << QByteArray("   ");
    // The edit text drops the quotes, and an unprintable byte has an empty edit text instead of
    // blanks, because a typed blank would count as a character.
    QTest::newRow("char edit") << quint64(0x41) << quint64(0) << 1 << 1 << 0 << true
                               << QByteArray(" A");
    QTest::newRow("char edit unprintable") << quint64(0x07) << quint64(0) << 1 << 1 << 0 << true
                                           << QByteArray();
    // The high half is printed first. Decimal halves are each padded to 16 characters and parted
    // by a comma; in the hexadecimal row below they join without one, since fixed-width digits
    // need no separator.
    QTest::newRow("vector unsigned") << quint64(2) << quint64(1) << 3 << 16 << 2 << false
                                     << QByteArray("               1,               2");
    QTest::newRow("vector hex") << quint64(2) << quint64(1) << 3 << 16 << 1 << false
                                << QByteArray("00000000000000010000000000000002");
    // Octal width is the number of bits divided by three, rounded up: 8 bits need 3 digits, and 64
    // bits need 22, the first of which holds a single bit and so is at most 1.
    QTest::newRow("octal") << quint64(8) << quint64(0) << 1 << 1 << 4 << false
                           << QByteArray("010");
    QTest::newRow("octal 64") << all << quint64(0) << 1 << 8 << 4 << false
                              << QByteArray("1777777777777777777777");
    QTest::newRow("binary") << quint64(5) << quint64(0) << 1 << 1 << 5 << false
                            << QByteArray("00000101");
    // Binary halves keep the comma, giving 64 digits, a comma and 64 digits; the high half 2 ends
    // in "10" and the low half 1 in "1".
    QTest::newRow("binary vector") << quint64(1) << quint64(2) << 3 << 16 << 5 << false
                                   << QByteArray(62, '0') + "10," + QByteArray(63, '0') + '1';
    // For this kind the size selects the type the bits are read as, 4 bytes for single and 8 for
    // double precision. The text has up to six significant digits and is not padded.
    QTest::newRow("float") << quint64(0x40490fdb) << quint64(0) << 2 << 4 << 2 << false
                           << QByteArray("3.14159");
    QTest::newRow("double large") << quint64(0x4415af1d78b58c40) << quint64(0) << 2 << 8 << 2
                                  << false << QByteArray("1e+20");
}

void tst_RegisterHandler::valueTexts()
{
    QFETCH(quint64, low);
    QFETCH(quint64, high);
    QFETCH(int, kind);
    QFETCH(int, size);
    QFETCH(int, format);
    QFETCH(bool, forEdit);
    QFETCH(QByteArray, text);

    const RegisterValue value = value128(low, high);
    QCOMPARE(value.toString(RegisterKind(kind), size, RegisterFormat(format), forEdit), text);
    // The same bits with the flag cleared must give the fixed text for each combination of kind,
    // size and format, and for the edit text too.
    RegisterValue unknown = value;
    unknown.known = false;
    QCOMPARE(unknown.toString(RegisterKind(kind), size, RegisterFormat(format), forEdit),
             QByteArray("[inaccessible]"));
}

void tst_RegisterHandler::parsing_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("format");
    QTest::addColumn<quint64>("low");
    QTest::addColumn<quint64>("high");
    QTest::addColumn<bool>("known");

    const quint64 all = ~quint64(0);
    // Negation covers both halves: -1 sets all 128 bits, so any narrower lane cut from the value
    // is -1 as well.
    QTest::newRow("minus one, all 128 bits") << QByteArray("-1") << 3 << all << all << true;
    QTest::newRow("hex") << QByteArray("0x1F") << 1 << quint64(31) << quint64(0) << true;
    // The "0x" prefix is skipped but does not switch the base, and F still counts as 15: in
    // decimal, 1 * 10 + 15 = 25.
    QTest::newRow("hex digits in decimal") << QByteArray("0x1F") << 2 << quint64(25) << quint64(0)
                                           << true;
    QTest::newRow("upper half") << QByteArray("0x10000000000000000") << 1 << quint64(0)
                                << quint64(1) << true;
    // This is 2 to the power of 64, one more than the low half can hold, so the last digit must
    // carry into the high half and leave the low one zero.
    QTest::newRow("decimal carries") << QByteArray("18446744073709551616") << 2 << quint64(0)
                                     << quint64(1) << true;
    // Digits read before the bad character are kept and the value still counts as known; the 9
    // after it is ignored.
    QTest::newRow("stops at non-digit") << QByteArray("12z9") << 2 << quint64(12) << quint64(0)
                                        << true;
    QTest::newRow("octal") << QByteArray("777") << 4 << quint64(511) << quint64(0) << true;
    QTest::newRow("binary") << QByteArray("101") << 5 << quint64(5) << quint64(0) << true;
    // Characters are shifted in byte by byte, the first one ending up highest: 'A' is 0x41 and 'B'
    // is 0x42, giving 0x4142.
    QTest::newRow("characters") << QByteArray("AB") << 0 << quint64(0x4142) << quint64(0) << true;
    // The minus sign is also accepted after the prefix. -2 has all bits set but the lowest, hence
    // `all - 1` below and `all` above.
    QTest::newRow("negative after 0x") << QByteArray("0x-2") << 1 << all - 1 << all << true;
    QTest::newRow("empty") << QByteArray() << 1 << quint64(0) << quint64(0) << false;
}

void tst_RegisterHandler::parsing()
{
    QFETCH(QByteArray, text);
    QFETCH(int, format);
    QFETCH(quint64, low);
    QFETCH(quint64, high);
    QFETCH(bool, known);

    // Starting from 99 in both halves and a set flag shows that fromString overwrites all three,
    // also for empty text, which must zero the halves and clear the flag.
    RegisterValue value = value128(99, 99);
    value.fromString(text, RegisterFormat(format));
    QCOMPARE(value.v.u64[0], low);
    QCOMPARE(value.v.u64[1], high);
    QCOMPARE(value.known, known);
}

// The reported type decides first, with names such as xmm0 and ymm1 filling in when the type says
// nothing useful. A code pointer counts as an integer, and a type that fits no rule leaves the
// kind at 0.
void tst_RegisterHandler::kinds_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<int>("kind");

    QTest::newRow("int") << QByteArray("rax") << QByteArray("int") << 1;
    QTest::newRow("i387") << QByteArray("st0") << QByteArray("_i387_ext") << 2;
    QTest::newRow("float") << QByteArray("f") << QByteArray("float") << 2;
    QTest::newRow("code pointer") << QByteArray("rip") << QByteArray("*1") << 1;
    QTest::newRow("long") << QByteArray("r") << QByteArray("long") << 1;
    QTest::newRow("vec") << QByteArray("v") << QByteArray("vec128") << 3;
    QTest::newRow("int64_t") << QByteArray("r8") << QByteArray("int64_t") << 1;
    QTest::newRow("xmm by name") << QByteArray("xmm0") << QByteArray("union") << 3;
    QTest::newRow("ymm by name") << QByteArray("ymm1") << QByteArray() << 3;
    QTest::newRow("unknown") << QByteArray("eflags") << QByteArray("i386_eflags") << 0;
}

void tst_RegisterHandler::kinds()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, type);
    QFETCH(int, kind);

    Register reg;
    reg.name = name;
    reg.reportedType = type;
    // Lanes are cut from the size, so it must be set for the row count check further down to mean
    // anything.
    reg.size = 8;
    reg.guessKind();
    QCOMPARE(int(reg.kind), kind);
    // Only the integer and vector registers get views of their lanes.
    RegisterItem item(reg);
    QCOMPARE(int(item.m_reg.kind), kind);
    QCOMPARE(item.rowCount() > 0, kind == 1 || kind == 3);

    // A size no register has, as a broken listing could give, makes no lanes.
    reg.size = 5155359;
    QCOMPARE(RegisterItem(reg).rowCount(), 0);
}

void tst_RegisterHandler::viewsOfAnEightByteRegister()
{
    RegisterHandler handler;
    // Attached while the model is still empty, so that it also checks the row insertions made by
    // updateRegister; a broken model contract fails the test.
    QAbstractItemModelTester tester(&handler, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(handler.objectName(), QLatin1String("RegisterModel"));
    QCOMPARE(handler.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
             QLatin1String("Value"));

    // Only the low 32 bits are set, which makes the two 4-byte lanes differ: lane 0 is -1 and lane
    // 1 is 0.
    Register reg = makeRegister("rax", 8, 0xffffffff);
    reg.description = "accumulator";
    handler.updateRegister(reg);
    handler.commitUpdates();
    const QModelIndex row = handler.index(0, 0);
    QCOMPARE(row.data().toString(), QLatin1String("rax (accumulator)"));
    QCOMPARE(row.siblingAtColumn(1).data().toString(), QLatin1String("00000000ffffffff"));
    QCOMPARE(row.siblingAtColumn(1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
    QVERIFY(!row.data(Qt::TextAlignmentRole).isValid());
    QVERIFY(row.data(RegisterChangedRole).toBool()); // new
    QCOMPARE(row.data(RegisterAsAddressRole).toULongLong(), quint64(0xffffffff));
    // The 8-byte register is not big, while the 16-byte one in vectorRegisterLanes is.
    QVERIFY(!row.data(RegisterIsBigRole).toBool());
    QVERIFY(handler.flags(row.siblingAtColumn(1)) & Qt::ItemIsEditable);
    QVERIFY(!(handler.flags(row) & Qt::ItemIsEditable));

    // The order matters beyond this check: other tests address views by these row numbers, for
    // example 2 for [i4x], 3 for [i4s], 9 for [i1s] and 11 for [i1c]. For an integer as wide as
    // the register there is no hexadecimal view, so the list starts with [i8s].
    QCOMPARE(childTexts(handler, row, 0),
             QStringList({"[i8s]", "[i8u]", "[i4x]", "[i4s]", "[i4u]", "[i2x]", "[i2s]", "[i2u]",
                          "[i1x]", "[i1s]", "[i1u]", "[i1c]", "[f8u]", "[f4u]"}));
    // Each lane takes 20 characters, 40 in total. Lane 0, the lowest bits, comes first, the
    // reverse of a vector register's own row, which starts with its high half.
    const QModelIndex i4s = handler.index(3, 1, row);
    const QString lanes = i4s.data().toString();
    QCOMPARE(lanes.size(), 40);
    QCOMPARE(lanes.left(20), QString(18, QLatin1Char(' ')) + QLatin1String("-1"));
    QCOMPARE(lanes.mid(20), QString(19, QLatin1Char(' ')) + QLatin1String("0"));
    QCOMPARE(handler.index(3, 0, row).data(Qt::ToolTipRole).toString(),
             QLatin1String("Content as 32-bit Signed Decimal Values"));
    QCOMPARE(handler.index(12, 0, row).data(Qt::ToolTipRole).toString(),
             QLatin1String("Contents as 64-bit Floating Point Values"));
    QCOMPARE(handler.index(11, 0, row).data(Qt::ToolTipRole).toString(),
             QLatin1String("Content as ASCII Characters"));
    // The views follow the register's format, not their own.
    QCOMPARE(handler.index(3, 0, row).data(RegisterFormatRole).toInt(), int(HexadecimalFormat));

    // One editable row per lane; the lanes of the [i4x] view.
    const QModelIndex i4x = handler.index(2, 0, row);
    // The number of lanes is the register size divided by the lane size: 8 / 4 = 2. The
    // floating-point views at the end follow the same rule, with one lane of 8 bytes and two of 4.
    QCOMPARE(handler.rowCount(i4x), 2);
    QCOMPARE(childTexts(handler, i4x, 0), QStringList({"[0]", "[1]"}));
    QCOMPARE(childTexts(handler, i4x, 1), QStringList({"ffffffff", "00000000"}));
    // Lane i of n bits covers bits i * n to (i + 1) * n - 1, so lane 1 of 32 bits starts at 32 and
    // ends at 63.
    QCOMPARE(handler.index(1, 0, i4x).data(Qt::ToolTipRole).toString(),
             QLatin1String("Edit bits 32...63 of register rax"));
    QVERIFY(handler.flags(handler.index(1, 1, i4x)) & Qt::ItemIsEditable);
    QVERIFY(!(handler.flags(handler.index(1, 0, i4x)) & Qt::ItemIsEditable));
    QCOMPARE(handler.rowCount(handler.index(12, 0, row)), 1);
    QCOMPARE(handler.rowCount(handler.index(13, 0, row)), 2);
}

void tst_RegisterHandler::vectorRegisterLanes()
{
    RegisterHandler handler;
    // Byte 0 is 0x41, a printable 'A', and byte 3 is 0x07, which is not printable; the character
    // lanes below pick out these two.
    Register reg = makeRegister("xmm0", 16, 0x0000000007000041, 1);
    // With the kind unknown, updateRegister has to derive it from the reported type; makeRegister
    // would otherwise have made this a plain integer.
    reg.kind = UnknownRegister;
    reg.reportedType = "vec128";
    handler.updateRegister(reg);
    const QModelIndex row = handler.index(0, 0);
    QVERIFY(row.data(RegisterIsBigRole).toBool());
    QCOMPARE(row.siblingAtColumn(1).data().toString(),
             QLatin1String("00000000000000010000000007000041"));
    // The rows are looked up by label, since the row numbers of an 8-byte register do not apply:
    // this list starts with the additional [i8x].
    const QStringList labels = childTexts(handler, row, 0);
    QCOMPARE(labels.first(), QLatin1String("[i8x]"));
    QVERIFY(!labels.contains("[i16s]"));
    QCOMPARE(labels.mid(labels.size() - 3), QStringList({"[f16u]", "[f8u]", "[f4u]"}));

    // Characters: 'A' quoted, unprintable bytes as blanks; the edit text bare.
    const QModelIndex chars = handler.index(labels.indexOf("[i1c]"), 0, row);
    QCOMPARE(handler.rowCount(chars), 16);
    QCOMPARE(handler.index(0, 1, chars).data().toString(), QLatin1String("'A'"));
    QCOMPARE(handler.index(3, 1, chars).data().toString(), QLatin1String("   "));
    QCOMPARE(handler.index(0, 1, chars).data(Qt::EditRole).toString(), QLatin1String(" A"));
    QCOMPARE(handler.index(3, 1, chars).data(Qt::EditRole).toString(), QString());
    // A lane of 16 bytes reads as zero.
    const QModelIndex f16 = handler.index(labels.indexOf("[f16u]"), 0, row);
    QCOMPARE(handler.index(0, 1, f16).data().toString(),
             QLatin1String("               0,               0"));
}

void tst_RegisterHandler::updatesMarkChanges()
{
    RegisterHandler handler;
    QSignalSpy changed(&handler, &RegisterHandler::registerChanged);
    int layouts = 0;
    connect(&handler, &QAbstractItemModel::layoutChanged, this, [&layouts] { ++layouts; });
    // A register seen for the first time does not emit registerChanged, although its row counts as
    // changed.
    handler.updateRegister(makeRegister("rip", 8, 0x1000));
    QCOMPARE(changed.count(), 0);

    // Reporting the same value again clears the mark of the new row and stays silent.
    handler.updateRegister(makeRegister("rip", 0, 0x1000));
    const QModelIndex row = handler.index(0, 0);
    QVERIFY(!row.data(RegisterChangedRole).toBool());
    QCOMPARE(changed.count(), 0);

    // The value differs from the stored 0x1000, so the row is marked and one signal carries the
    // name and the new value. The description is taken over from the later report.
    Register next = makeRegister("rip", 0, 0x1008);
    next.description = "pc";
    handler.updateRegister(next);
    QVERIFY(row.data(RegisterChangedRole).toBool());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toByteArray(), QByteArray("rip"));
    QCOMPARE(changed.first().at(1).toULongLong(), quint64(0x1008));
    QCOMPARE(row.data().toString(), QLatin1String("rip (pc)"));
    // The size of the first report stays when a later one has none.
    QCOMPARE(row.siblingAtColumn(1).data().toString(), QLatin1String("0000000000001008"));
    // The tool tip keeps the value from before the last change, printed with the same format and
    // width as the current one.
    QCOMPARE(row.data(Qt::ToolTipRole).toString(),
             QLatin1String("Current Value: 0000000000001008\nPreviousValue: 0000000000001000"));
    QCOMPARE(handler.rowCount(), 1);
    // Updates alone do not announce a new layout; commitUpdates does so once for the whole batch,
    // however many updates came before it.
    QCOMPARE(layouts, 0);
    handler.commitUpdates();
    QCOMPARE(layouts, 1);
}

// Unreadable contents read as zero, so only the flag tells them from a real 0.
void tst_RegisterHandler::readabilityFollowsReports_data()
{
    QTest::addColumn<bool>("firstKnown");
    QTest::addColumn<bool>("secondKnown");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("lane");

    // The row shows 16 hexadecimal digits, while a lane of the [i4s] view is a decimal number
    // padded to 8 characters.
    QTest::newRow("unreadable, then zero") << false << true << "0000000000000000" << "       0";
    QTest::newRow("zero, then unreadable") << true << false << "[inaccessible]"
                                           << "[inaccessible]";
    QTest::newRow("zero twice") << true << true << "0000000000000000" << "       0";
    QTest::newRow("unreadable twice") << false << false << "[inaccessible]" << "[inaccessible]";
}

void tst_RegisterHandler::readabilityFollowsReports()
{
    QFETCH(bool, firstKnown);
    QFETCH(bool, secondKnown);
    QFETCH(QString, shown);
    QFETCH(QString, lane);

    RegisterHandler handler;
    QSignalSpy changed(&handler, &RegisterHandler::registerChanged);
    // Contents are zero in both reports and only the flag may differ, so a comparison of the bits
    // alone would miss that the register became readable or unreadable.
    Register reg = makeRegister("rax", 8, 0);
    reg.value.known = firstKnown;
    handler.updateRegister(reg);
    reg.value.known = secondKnown;
    handler.updateRegister(reg);

    const QModelIndex row = handler.index(0, 0);
    QCOMPARE(row.siblingAtColumn(1).data().toString(), shown);
    // The [i4s] view, its lanes and the edit text follow the register.
    const QModelIndex view = handler.index(3, 0, row);
    QCOMPARE(view.data().toString(), QLatin1String("[i4s]"));
    QCOMPARE(handler.index(0, 1, view).data().toString(), lane);
    QCOMPARE(row.siblingAtColumn(1).data(Qt::EditRole).toString(), shown);
    // The contents did not change.
    QVERIFY(!row.data(RegisterChangedRole).toBool());
    // Gaining or losing readability updates the texts but is no change of value, so listeners of
    // registerChanged hear nothing.
    QCOMPARE(changed.count(), 0);
}

// The register starts as 0x11, which makes it visible whether a lane edit keeps the other bits.
// `view` is a row number in the list of views of an 8-byte register.
void tst_RegisterHandler::editsAreSentInHex_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("view"); // -1: the register row itself
    QTest::addColumn<int>("lane");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sent");

    // Lane 1 is bits 32 to 63: they become ffffffff and the low half stays 00000011. The whole
    // register is sent, not the lane.
    QTest::newRow("lane 1 of [i4x]") << 1 << 2 << 1 << "ffffffff" << "rax=0xffffffff00000011";
    // -1 is cut to the lane's 8 bits, giving ff in place of 11; its sign must not spread into the
    // seven bytes above.
    QTest::newRow("lane 0 of [i1s]") << 1 << 9 << 0 << "-1" << "rax=0x00000000000000ff";
    // Lane 2 is bits 16 to 23, so 'A' (0x41) lands above the untouched 0x0011.
    QTest::newRow("lane 2 of [i1c]") << 1 << 11 << 2 << "A" << "rax=0x0000000000410011";
    QTest::newRow("row in hex") << 1 << -1 << 0 << "0x1F" << "rax=0x000000000000001f";
    // The row is read in the format chosen for the register: as decimal, "0x1F" is 25, which goes
    // out as 0x19.
    QTest::newRow("row in decimal") << 2 << -1 << 0 << "0x1F" << "rax=0x0000000000000019";
    QTest::newRow("row in octal") << 4 << -1 << 0 << "777" << "rax=0x00000000000001ff";
    QTest::newRow("row in binary") << 5 << -1 << 0 << "1010" << "rax=0x000000000000000a";
    // Decimal edit texts are padded with blanks.
    QTest::newRow("padded [i4s] lane") << 1 << 3 << 0 << "      -2" << "rax=0x00000000fffffffe";
    // A view reads its lanes in its own format even though the register is set to hexadecimal:
    // "17" is decimal here, so 0x11 goes into the upper half.
    QTest::newRow("padded [i4u] lane 1") << 1 << 4 << 1 << "      17" << "rax=0x0000001100000011";
    QTest::newRow("padded row in decimal") << 2 << -1 << 0 << "   255" << "rax=0x00000000000000ff";
    QTest::newRow("padded row in hex") << 1 << -1 << 0 << "  0x2a" << "rax=0x000000000000002a";
    // In character format a blank is a character.
    QTest::newRow("[i1c] blank") << 1 << 11 << 0 << " " << "rax=0x0000000000000020";
}

void tst_RegisterHandler::editsAreSentInHex()
{
    QFETCH(int, format);
    QFETCH(int, view);
    QFETCH(int, lane);
    QFETCH(QString, text);
    QFETCH(QString, sent);

    // Declared before the handler, so the engine outlives the object that holds its address.
    RegisterEngine engine;
    RegisterHandler handler(&engine);
    handler.updateRegister(makeRegister("rax", 8, 0x11));
    // Has to precede the edit, because the text of the register row is interpreted in the format
    // that is set at that moment.
    handler.setNumberFormat("rax", RegisterFormat(format));
    const QModelIndex row = handler.index(0, 0);
    const QModelIndex target = view < 0 ? row.siblingAtColumn(1)
                                        : handler.index(lane, 1, handler.index(view, 0, row));
    QVERIFY(handler.setData(target, text, Qt::EditRole));
    QCOMPARE(engine.sent, QStringList(sent));
    // Nothing else is editable.
    QVERIFY(!handler.setData(row, text, Qt::EditRole));
    QVERIFY(!handler.setData(target, text, Qt::DisplayRole));
    // The two refused edits, one in the name column and one with the wrong role, must not have
    // sent anything.
    QCOMPARE(engine.sent.size(), 1);
}

// A floating-point register shows its number but is set by its bytes.
void tst_RegisterHandler::floatEditsAreSentInHex_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("size");
    QTest::addColumn<quint64>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("sent");

    // Shown is 1.5, whose single-precision bits are 0x3fc00000; the text 40200000 is taken as the
    // bits of 2.5, not as a decimal number.
    QTest::newRow("single") << QByteArray("s0") << 4 << quint64(0x3fc00000) << "40200000"
                            << "1.5" << "s0=0x40200000";
    QTest::newRow("double") << QByteArray("d1") << 8 << quint64(0x3ff8000000000000)
                            << "4004000000000000" << "1.5" << "d1=0x4004000000000000";
    // "2" is the bit pattern 2, padded to the register's 4 bytes. As a number, 2.0 would have been
    // 0x40000000.
    QTest::newRow("small bits") << QByteArray("s2") << 4 << quint64(0x3fc00000) << "2"
                                << "1.5" << "s2=0x00000002";
    // Ten bytes already went out as hexadecimal digits.
    QTest::newRow("extended") << QByteArray("st0") << 10 << quint64(0x11) << "ffff0000000000000001"
                              << "00000000000000000011" << "st0=0xffff0000000000000001";
}

void tst_RegisterHandler::floatEditsAreSentInHex()
{
    QFETCH(QByteArray, name);
    QFETCH(int, size);
    QFETCH(quint64, value);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, sent);

    RegisterEngine engine;
    RegisterHandler handler(&engine);
    handler.updateRegister(makeRegister(name, size, value, 0, FloatRegister));
    const QModelIndex cell = handler.index(0, 1);
    QCOMPARE(cell.data().toString(), shown);
    // Floating-point registers have no views below them, so the row itself is the one place to
    // edit them.
    QCOMPARE(handler.rowCount(handler.index(0, 0)), 0);
    QVERIFY(handler.setData(cell, text, Qt::EditRole));
    QCOMPARE(engine.sent, QStringList(sent));
}

// A view commits its editor's text even when nothing was typed; the text a
// value is shown with must read back as the same value.
void tst_RegisterHandler::unchangedEditsKeepTheValue_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<quint64>("low");
    QTest::addColumn<quint64>("high");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("view"); // -1: the register row itself
    QTest::addColumn<int>("lane");

    QTest::newRow("row in hex") << 8 << quint64(0x401026) << quint64(0) << 1 << -1 << 0;
    QTest::newRow("row in decimal") << 8 << quint64(0x401026) << quint64(0) << 2 << -1 << 0;
    QTest::newRow("row in octal") << 8 << quint64(0x401026) << quint64(0) << 4 << -1 << 0;
    // Both halves are non-zero and different, so a text that loses or swaps one of them does not
    // read back as the same value.
    QTest::newRow("vector row in decimal") << 16 << quint64(5) << quint64(7) << 2 << -1 << 0;
    QTest::newRow("[i8s] lane") << 8 << quint64(0xfffffffffffffff0) << quint64(0) << 1 << 0 << 0;
    // The lane is -1 and the upper lane is 0; writing the lane back must not extend its sign into
    // the upper half.
    QTest::newRow("[i4s] lane") << 8 << quint64(0xffffffff) << quint64(0) << 1 << 3 << 0;
    QTest::newRow("[i4u] lane") << 8 << quint64(0x1234) << quint64(0) << 1 << 4 << 0;
    // Lane 1 is bits 16 to 31, here 0xfff0, which is shown as -16 and must return to the same 16
    // bits.
    QTest::newRow("[i2s] lane") << 8 << quint64(0xfff00000) << quint64(0) << 1 << 6 << 1;
    // The edit text is " A"; its leading blank must not end up in the value, though a lone blank
    // typed by the user stands for 0x20.
    QTest::newRow("[i1c] printable lane") << 8 << quint64(0x41) << quint64(0) << 1 << 11 << 0;
    // An unprintable byte has an empty edit text. Committing that is accepted and must keep 0x07,
    // unlike empty text for a row in hexadecimal, which is refused.
    QTest::newRow("[i1c] non-printable lane") << 8 << quint64(0x07) << quint64(0) << 1 << 11 << 0;
}

void tst_RegisterHandler::unchangedEditsKeepTheValue()
{
    QFETCH(int, size);
    QFETCH(quint64, low);
    QFETCH(quint64, high);
    QFETCH(int, format);
    QFETCH(int, view);
    QFETCH(int, lane);

    RegisterEngine engine;
    RegisterHandler handler(&engine);
    handler.updateRegister(makeRegister("rax", size, low, high));
    handler.setNumberFormat("rax", RegisterFormat(format));
    const QModelIndex row = handler.index(0, 0);
    const QModelIndex target = view < 0 ? row.siblingAtColumn(1)
                                        : handler.index(lane, 1, handler.index(view, 0, row));
    const QString before = row.siblingAtColumn(1).data().toString();
    // The engine receives hexadecimal whatever the row's format, so the expected digits are taken
    // in that format. The chosen format must be restored before the edit, since the row's edit
    // text and its parsing depend on it.
    handler.setNumberFormat("rax", HexadecimalFormat);
    const QString hex = row.siblingAtColumn(1).data().toString();
    handler.setNumberFormat("rax", RegisterFormat(format));

    QVERIFY(handler.setData(target, target.data(Qt::EditRole), Qt::EditRole));
    QCOMPARE(row.siblingAtColumn(1).data().toString(), before);
    // Sending nothing is accepted for an unchanged text; whatever is sent must be the complete old
    // value.
    for (const QString &sent : qAsConst(engine.sent))
        QCOMPARE(sent, QLatin1String("rax=0x") + hex);
}

// Blanks before a number are the padding of the text it was shown with.
// Nothing the debugger could read is sent, and nothing is claimed done.
void tst_RegisterHandler::editsWithoutAValue()
{
    RegisterEngine engine;
    RegisterHandler handler(&engine);
    handler.updateRegister(makeRegister("rax", 8, 0x11));
    Register unreadable = makeRegister("rbx", 8, 0);
    unreadable.value.known = false;
    handler.updateRegister(unreadable);

    const QModelIndex rax = handler.index(0, 1);
    // Empty text holds no number, so setData reports failure and the shown value stays.
    QVERIFY(!handler.setData(rax, QString(), Qt::EditRole));
    QCOMPARE(rax.data().toString(), QLatin1String("0000000000000011"));

    const QModelIndex rbx = handler.index(1, 0);
    const QModelIndex laneOfRbx = handler.index(0, 1, handler.index(2, 0, rbx));
    QCOMPARE(laneOfRbx.data().toString(), QLatin1String("[inaccessible]"));
    // A lane edit sends the whole register, and the other bits of rbx are not known, so there is
    // nothing to combine the 5 with.
    QVERIFY(!handler.setData(laneOfRbx, QLatin1String("5"), Qt::EditRole));
    QCOMPARE(rbx.siblingAtColumn(1).data().toString(), QLatin1String("[inaccessible]"));
    QCOMPARE(engine.sent, QStringList());

    // The row itself takes a whole new value.
    QVERIFY(handler.setData(rbx.siblingAtColumn(1), QLatin1String("5"), Qt::EditRole));
    QCOMPARE(engine.sent, QStringList("rbx=0x0000000000000005"));
}

// The map goes from value to name. rbx is left out because its value is zero, and of the two
// registers holding 0x20 the later one, rdx, replaces rax.
void tst_RegisterHandler::formatsAndMap()
{
    RegisterHandler handler;
    handler.updateRegister(makeRegister("rax", 8, 0x20));
    handler.updateRegister(makeRegister("rbx", 8, 0));
    handler.updateRegister(makeRegister("rcx", 8, 0x10));
    handler.updateRegister(makeRegister("rdx", 8, 0x20));
    QCOMPARE(handler.registerMap(),
             RegisterMap({{0x10, QByteArray("rcx")}, {0x20, QByteArray("rdx")}}));

    // Created after the updates, so it counts format changes alone: one signal for each call that
    // finds its register.
    QSignalSpy dataChanged(&handler, &QAbstractItemModel::dataChanged);
    handler.setNumberFormat("rax", BinaryFormat);
    QCOMPARE(dataChanged.count(), 1);
    const QModelIndex rax = handler.index(0, 1);
    // 0x20 is 100000 in binary, six digits after 58 zeros, for 64 in all. The later formats show
    // the same value as 40 in 22 octal digits and as 32 in 16 characters.
    QCOMPARE(rax.data().toString(), QString(58, QLatin1Char('0')) + QLatin1String("100000"));
    QCOMPARE(rax.siblingAtColumn(0).data(RegisterFormatRole).toInt(), int(BinaryFormat));
    handler.setNumberFormat("rax", OctalFormat);
    QCOMPARE(rax.data().toString(), QString(20, QLatin1Char('0')) + QLatin1String("40"));
    handler.setNumberFormat("rax", SignedDecimalFormat);
    QCOMPARE(rax.data().toString(), QString(14, QLatin1Char(' ')) + QLatin1String("32"));

    TestLib::MessageLog log;
    handler.setNumberFormat("nope", HexadecimalFormat);
    QCOMPARE(log.softAssertions(), QStringList("reg"));
    // The three valid calls account for the count; the unknown name trips a soft assertion and
    // returns without touching a row.
    QCOMPARE(dataChanged.count(), 3);
}

void tst_RegisterHandler::itemsWithoutParents()
{
    TestLib::MessageLog log;
    // The label comes from the item's own fields, while the value column needs the register above
    // it. Without a parent that request logs a soft assertion and returns an invalid value.
    RegisterSubItem view(IntegerRegister, 4, 2, HexadecimalFormat);
    QVERIFY(!view.data(1, Qt::DisplayRole).isValid());
    QCOMPARE(view.data(0, Qt::DisplayRole).toString(), QLatin1String("[i4x]"));
    RegisterEditItem lane(0, IntegerRegister, 4, HexadecimalFormat);
    QCOMPARE(lane.flags(1), Qt::ItemFlags());
    QVERIFY(!lane.setData(1, QLatin1String("1"), Qt::EditRole));
    // One entry each for the view's value, the lane's flags and the lane's edit; the label request
    // adds none.
    QCOMPARE(log.softAssertions(), QStringList({"parent()", "parent()", "parent()"}));

    // A lane beyond the stored 16 bytes is not written.
    RegisterItem reg(makeRegister("big", 32, 1, 0, IntegerRegister));
    // The first view of a 32-byte register has 16-byte lanes, so lane 1 starts at byte 16, just
    // past the stored value. The cast relies on the children of a view being edit items, and the
    // pointer is valid only as long as `reg`.
    auto far = static_cast<RegisterEditItem *>(reg.child(0)->child(1));
    QCOMPARE(far->m_index, 1);
    QCOMPARE(far->m_subSize, 16);
    QVERIFY(!far->setData(1, QLatin1String("5"), Qt::EditRole));
}

void tst_RegisterHandler::realGdbRegisters()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable(QLatin1String("gdb")).isEmpty(), "gdb");
    const QList<GdbMi> replies = gdbReplies({"-data-list-register-names",
                                             "-data-list-register-values x"});
    // Fewer than two replies means that gdb did not start, did not reach the stop or rejected a
    // command.
    QCOMPARE(replies.size(), 2);
    const GdbMi &names = replies.at(0)["register-names"];
    const GdbMi &values = replies.at(1)["register-values"];
    QVERIFY(names.childCount() > 16);
    QVERIFY(values.childCount() > 16);

    RegisterHandler handler;
    QAbstractItemModelTester tester(&handler, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (const GdbMi &item : values.children()) {
        // A register number is an index into the list of names, so it is checked before use. Empty
        // names keep their place in that list and are skipped below.
        const int number = item["number"].toInt();
        QVERIFY(number < names.childCount());
        Register reg;
        reg.name = names.childAt(number).data();
        if (reg.name.isEmpty())
            continue;
        const QByteArray text = item["value"].data();
        // Plain registers come as "0x...", vectors as tuples of lanes: only the first kind here.
        if (!text.startsWith("0x"))
            continue;
        // Size and type are fixed rather than asked from gdb, which gives each plain register the
        // 16 digits and 14 views of an 8-byte integer, as checked for rip below.
        reg.size = 8;
        reg.reportedType = "int";
        reg.value.fromString(text, HexadecimalFormat);
        handler.updateRegister(reg);
    }
    handler.commitUpdates();
    // Stays invalid unless the loop finds the name, so a listing without rip fails at the check
    // instead of reading from some other row.
    QModelIndex rip;
    for (int row = 0; row < handler.rowCount(); ++row) {
        if (handler.index(row, 0).data(RegisterNameRole).toByteArray() == "rip")
            rip = handler.index(row, 0);
    }
    QVERIFY(rip.isValid());
    QVERIFY(rip.data(RegisterAsAddressRole).toULongLong() != 0);
    QCOMPARE(rip.siblingAtColumn(1).data().toString().size(), 16);
    QCOMPARE(handler.rowCount(rip), 14);
    // registerMap leaves out zero values, so this depends on rip holding a real address while the
    // program is stopped.
    QVERIFY(handler.registerMap().values().contains("rip"));
}

// Runs the tests with a QCoreApplication, so no display is needed; the tests use models and items
// but no widgets.
QTEST_GUILESS_MAIN(tst_RegisterHandler)

#include "tst_registerhandler.moc"

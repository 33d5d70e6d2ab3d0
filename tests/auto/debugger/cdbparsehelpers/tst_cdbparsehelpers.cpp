/*
 * Checks the helpers that build CDB commands and interpret CDB's reports, using text and numbers
 * alone, so no debugger has to run. The writer, path and memory tests compare the returned or
 * appended text directly. The exception and stack tests first turn a report into a GdbMi tree with
 * parsed() and then compare a textual form of the result, so that a single string covers many
 * fields. The rows share no state and can be changed or run one by one.
 */
#include <debugger/cdb/cdbparsehelpers.h>
#include <debugger/debuggerprotocol.h>

#include <QtTest>

#include <limits>

using namespace Debugger::Internal;

// QtTest keeps table values in QVariants, so both types must be declared to the meta type system,
// at global scope and before addColumn() and QFETCH use them.
Q_DECLARE_METATYPE(SourcePathMappings)
Q_DECLARE_METATYPE(SourcePathMode)

class tst_CdbParseHelpers : public QObject
{
    Q_OBJECT

private slots:
    void writerNumbers_data();
    void writerNumbers();
    void writerSeparate_data();
    void writerSeparate();
    void mapSourcePath_data();
    void mapSourcePath();
    void fillMemoryCommand_data();
    void fillMemoryCommand();
    void exceptionRecord_data();
    void exceptionRecord();
    void stackFrames_data();
    void stackFrames();
};

// Report texts are escaped twice: "C:\\\\src" in the C++ source is C:\\src in the report and
// C:\src after parsing.
static GdbMi parsed(const QByteArray &text)
{
    GdbMi mi;
    mi.parseText(text);
    return mi;
}

// The width is the least total length, counting sign and prefix, and zeros fill the gap before the
// digits. For 31 with prefix and width 10 that is "0x" and eight digits, 0x0000001f.
void tst_CdbParseHelpers::writerNumbers_data()
{
    QTest::addColumn<bool>("hex");
    QTest::addColumn<bool>("prefix");
    QTest::addColumn<int>("width");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("expected");
    // A number is appended after the existing "x" to show nothing is replaced.
    QTest::newRow("hex-prefix-width-10") << true << true << 10 << QVariant(31u) << QByteArray("x0x0000001f");
    // "0x1f" already has four characters, more than the two asked for: nothing is padded and
    // nothing cut off.
    QTest::newRow("hex-prefix-width-reached") << true << true << 2 << QVariant(31u) << QByteArray("x0x1f");
    QTest::newRow("hex-plain") << true << false << 0 << QVariant(0xABCDu) << QByteArray("xabcd");
    QTest::newRow("hex-plain-width") << true << false << 4 << QVariant(31u) << QByteArray("x001f");
    // The prefix belongs to hexadecimal output only, so in decimal mode the switch has no effect.
    QTest::newRow("prefix-ignored-in-decimal") << false << true << 0 << QVariant(31u) << QByteArray("x31");
    QTest::newRow("decimal-width") << false << false << 5 << QVariant(31u) << QByteArray("x00031");
    QTest::newRow("zero") << true << true << 0 << QVariant(0u) << QByteArray("x0x0");
    QTest::newRow("u64-max") << true << false << 0
            << QVariant(std::numeric_limits<quint64>::max()) << QByteArray("xffffffffffffffff");
    QTest::newRow("negative") << false << false << 0 << QVariant(-42) << QByteArray("x-42");
    // The lowest 32-bit value has no positive counterpart in its own type, so writing a minus sign
    // and then the negated number needs a wider or unsigned type.
    QTest::newRow("int-min") << false << false << 0
            << QVariant(std::numeric_limits<qint32>::min()) << QByteArray("x-2147483648");
    // Width 6 is used up by "-", "0x" and "01f". The zero goes between prefix and digits, never
    // before the sign.
    QTest::newRow("negative-hex-sign-first") << true << true << 6 << QVariant(-31) << QByteArray("x-0x01f");
}

void tst_CdbParseHelpers::writerNumbers()
{
    QFETCH(bool, hex);
    QFETCH(bool, prefix);
    QFETCH(int, width);
    QFETCH(QVariant, value);
    QFETCH(QByteArray, expected);

    QByteArray target("x");
    CdbCommandWriter str(&target);
    if (hex)
        str.hexadecimal();
    if (prefix)
        str.hexPrefixOn();
    str.setFieldWidth(width);
    // The type stored in the QVariant selects the stream operator, so signed, unsigned and 64-bit
    // numbers each go through their own overload. A row with another type fails instead of being
    // converted silently.
    switch (int(value.type())) {
    case QMetaType::Int: str << qint32(value.toInt()); break;
    case QMetaType::UInt: str << quint32(value.toUInt()); break;
    case QMetaType::ULongLong: str << quint64(value.toULongLong()); break;
    default: QFAIL("unexpected value type");
    }
    QCOMPARE(target, expected);

    // Switching back restores the constructed form; text is never padded.
    str.decimal().hexPrefixOff().setFieldWidth(0);
    // The modes persist from one output to the next, hence the reset above: with hexadecimal still
    // on, 16 would appear as 10.
    str << ' ' << 16u << "|" << QByteArray("7");
    QCOMPARE(target, expected + " 16|7");
}

// A blank is added only where it separates something: not to an empty text and not after an
// existing blank.
void tst_CdbParseHelpers::writerSeparate_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("word") << QByteArray("bp") << QByteArray("bp ");
    QTest::newRow("ends-with-blank") << QByteArray("bp ") << QByteArray("bp ");
}

void tst_CdbParseHelpers::writerSeparate()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    // The writer is a temporary that appends straight to the array, so the text is complete when
    // the statement ends.
    CdbCommandWriter(&text).separate();
    QCOMPARE(text, expected);
}

// Each pair holds the debugger's prefix first and the source prefix second. PathToSource replaces
// the first by the second, PathToDebugger the second by the first.
void tst_CdbParseHelpers::mapSourcePath_data()
{
    QTest::addColumn<SourcePathMappings>("mappings");
    QTest::addColumn<SourcePathMode>("direction");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("expected");
    const SourcePathMappings build{{"C:\\build", "D:\\src"}};
    QTest::newRow("case-ignored") << build << PathToSource << "C:\\BUILD\\x.cpp" << "D:\\src\\x.cpp";
    // Either slash may follow the prefix, and the remainder is kept as written: "/x.cpp" stays
    // "/x.cpp" behind the new prefix.
    QTest::newRow("forward-slash") << build << PathToSource << "c:\\build/x.cpp" << "D:\\src/x.cpp";
    // A prefix counts only when a separator follows, otherwise "C:\buildtools" would turn into
    // "D:\srctools".
    QTest::newRow("no-separator-after-prefix")
            << build << PathToSource << "C:\\buildtools\\x.cpp" << "C:\\buildtools\\x.cpp";
    // For the same reason the bare prefix stays as it is, while the next row, with a trailing
    // backslash, is mapped.
    QTest::newRow("bare-prefix") << build << PathToSource << "C:\\build" << "C:\\build";
    QTest::newRow("prefix-with-separator") << build << PathToSource << "C:\\build\\" << "D:\\src\\";
    QTest::newRow("to-debugger") << build << PathToDebugger << "d:\\SRC\\a\\b.h" << "C:\\build\\a\\b.h";
    QTest::newRow("to-debugger-ignores-first")
            << build << PathToDebugger << "C:\\build\\x.cpp" << "C:\\build\\x.cpp";
    QTest::newRow("empty-name") << build << PathToSource << QString() << QString();
    QTest::newRow("no-mappings") << SourcePathMappings() << PathToSource << "C:\\build\\x.cpp" << "C:\\build\\x.cpp";
    // Two pairs share a prefix: the earlier one in the list decides. A pair that does not match is
    // passed over, so "C:\a" is still found at the end.
    const SourcePathMappings two{{"C:\\b", "E:\\first"}, {"C:\\b", "E:\\second"}, {"C:\\a", "E:\\a"}};
    QTest::newRow("first-pair-wins") << two << PathToSource << "C:\\b\\x.cpp" << "E:\\first\\x.cpp";
    QTest::newRow("later-pair") << two << PathToSource << "C:\\a\\x.cpp" << "E:\\a\\x.cpp";
}

void tst_CdbParseHelpers::mapSourcePath()
{
    QFETCH(SourcePathMappings, mappings);
    QFETCH(SourcePathMode, direction);
    QFETCH(QString, fileName);
    QFETCH(QString, expected);
    // Needs the full qualification, since inside the class the plain name means the test slot.
    QCOMPARE(Debugger::Internal::mapSourcePath(fileName, mappings, direction), expected);
}

// Address, count and bytes are all hexadecimal without prefix or padding. Sixteen bytes therefore
// give "L10", not "L16".
void tst_CdbParseHelpers::fillMemoryCommand_data()
{
    QTest::addColumn<quint64>("address");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected");
    // 0xff must be treated as unsigned; extended from a signed char it would be written as
    // ffffffff.
    QTest::newRow("two-bytes") << quint64(0x1000) << QByteArray("\x01\xff", 2) << QByteArray("f 1000 L2 1 ff");
    // The array's length decides, so a zero byte is data and does not end the input.
    QTest::newRow("zero-byte") << quint64(0x7ffe00001234) << QByteArray(1, '\0') << QByteArray("f 7ffe00001234 L1 0");
    QTest::newRow("sixteen-bytes") << quint64(0xA) << QByteArray(16, '\x10')
            << QByteArray("f a L10" + QByteArray(" 10").repeated(16));
}

void tst_CdbParseHelpers::fillMemoryCommand()
{
    QFETCH(quint64, address);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, expected);
    QCOMPARE(cdbFillMemoryCommand(address, bytes), expected);
}

// Numbers arrive in decimal and are shown in hexadecimal: 2147483651 becomes 0x80000003. The two
// texts of a row differ only by the location at the end.
void tst_CdbParseHelpers::exceptionRecord_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QString>("withoutLocation");
    QTest::addColumn<QString>("withLocation");
    // Without a firstChance key the exception counts as a first chance one.
    QTest::newRow("no-first-chance-key")
            << QByteArray("{exceptionCode=\"2147483651\",exceptionFlags=\"0\",exceptionAddress=\"4096\"}")
            << "\nException at 0x1000, code: 0x80000003: breakpoint, flags=0x0 (first chance)"
            << "\nException at 0x1000, code: 0x80000003: breakpoint, flags=0x0 (first chance)";
    // For an access violation the first parameter gives the kind, here 1 for write, and the second
    // the address, 4096 or 0x1000. File and line take precedence over the function, which is left
    // out.
    QTest::newRow("write-violation-second-chance-file")
            << QByteArray("{exceptionCode=\"3221225477\",exceptionFlags=\"0\",exceptionAddress=\"5368750256\","
                          "exceptionInformation0=\"1\",exceptionInformation1=\"4096\",firstChance=\"0\","
                          "exceptionFile=\"C:\\\\src\\\\main.cpp\",exceptionLine=\"12\","
                          "exceptionFunction=\"app!main\"}")
            << "\nException at 0x14000a0b0, code: 0xc0000005: write access violation at: 0x1000, flags=0x0"
            << "\nException at 0x14000a0b0, code: 0xc0000005: write access violation at: 0x1000, flags=0x0"
               " at C:\\src\\main.cpp:12";
    // The second parameter counts only together with the first, so 4096 is ignored and the text
    // falls back to a read at 0x0. Lacking a file, the location names the function.
    QTest::newRow("second-parameter-needs-first")
            << QByteArray("{exceptionCode=\"3221225477\",exceptionAddress=\"16\","
                          "exceptionInformation1=\"4096\",firstChance=\"0\",exceptionFunction=\"app!f\"}")
            << "\nException at 0x10, code: 0xc0000005: read access violation at: 0x0, flags=0x0"
            << "\nException at 0x10, code: 0xc0000005: read access violation at: 0x0, flags=0x0 in app!f";
    // A file without a line gives no location, so both texts are the same.
    QTest::newRow("noncontinuable-file-without-line")
            << QByteArray("{exceptionCode=\"3221225725\",exceptionFlags=\"1\",exceptionAddress=\"0\","
                          "firstChance=\"1\",exceptionFile=\"x.cpp\"}")
            << "\nException at 0x0, code: 0xc00000fd: stack_overflow, flags=0x1 (execution cannot be continued)"
               " (first chance)"
            << "\nException at 0x0, code: 0xc00000fd: stack_overflow, flags=0x1 (execution cannot be continued)"
               " (first chance)";
    // "0xc0000005" is not decimal and "-1" is not unsigned, so both become 0. Code 0 has no name,
    // which leaves the gap after the colon, and "no" does not switch off the first chance mark.
    QTest::newRow("garbage-numbers")
            << QByteArray("{exceptionCode=\"0xc0000005\",exceptionAddress=\"-1\",firstChance=\"no\"}")
            << "\nException at 0x0, code: 0x0: , flags=0x0 (first chance)"
            << "\nException at 0x0, code: 0x0: , flags=0x0 (first chance)";
}

void tst_CdbParseHelpers::exceptionRecord()
{
    QFETCH(QByteArray, report);
    QFETCH(QString, withoutLocation);
    QFETCH(QString, withLocation);
    const GdbMi mi = parsed(report);
    QVERIFY(mi.isValid());
    const WinExceptionRecord record = WinExceptionRecord::fromReport(mi);
    QCOMPARE(record.toText(false), withoutLocation);
    QCOMPARE(record.toText(true), withLocation);
}

void tst_CdbParseHelpers::stackFrames_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("incomplete");
    // level|file|line|language|function|module|context|address
    QTest::newRow("source-and-no-source")
            << QByteArray("[{fullname=\"C:\\\\src\\\\main.cpp\",line=\"42\",function=\"app!main\",from=\"app\","
                          "context=\"ctx\",address=\"14000a0b0\"},"
                          "{function=\"ntdll!RtlUserThreadStart\",from=\"ntdll\",line=\"7\",language=\"js\","
                          "address=\"0x7ffe0010\"}]")
            << QStringList{"0|C:\\src\\main.cpp|42|1|app!main|app|ctx|14000a0b0",
                           "1||-1|1|ntdll!RtlUserThreadStart|ntdll||7ffe0010"}
            << false;
    QTest::newRow("qml-frame")
            << QByteArray("[{fullname=\"qrc:/main.qml\",line=\"3\",language=\"js\",function=\"onClicked\"}]")
            << QStringList{"0|qrc:/main.qml|3|2|onClicked|||0"} << false;
    // An empty entry marks a truncated list: the frames before it are kept, what follows is
    // dropped and the flag is set. An empty list, as in the last row, is complete.
    QTest::newRow("empty-entry-ends-list")
            << QByteArray("[{function=\"a\"},{function=\"b\"},{},{function=\"ignored\"}]")
            << QStringList{"0||-1|1|a|||0", "1||-1|1|b|||0"} << true;
    QTest::newRow("only-empty-entry") << QByteArray("[{}]") << QStringList() << true;
    QTest::newRow("empty-list") << QByteArray("[]") << QStringList() << false;
}

void tst_CdbParseHelpers::stackFrames()
{
    QFETCH(QByteArray, list);
    QFETCH(QStringList, expected);
    QFETCH(bool, incomplete);
    // Starts as the opposite of the expected value, so the parser has to write the flag in both
    // cases.
    bool isIncomplete = !incomplete;
    const StackFrames frames = parseCdbStackFrames(parsed(list), &isIncomplete);
    QStringList actual;
    for (const StackFrame &frame : frames) {
        // Parsing alone must not mark a frame as usable, not even one with a file name.
        QVERIFY(!frame.isUsable());
        actual << QStringList{QString::fromLatin1(frame.level), frame.file, QString::number(frame.line),
                              QString::number(frame.language), frame.function, frame.module,
                              QString::fromLatin1(frame.context), QString::number(frame.address, 16)}
                  .join('|');
    }
    QCOMPARE(actual, expected);
    QCOMPARE(isIncomplete, incomplete);
    // The flag is optional; a null pointer must be accepted for complete and incomplete lists
    // alike.
    parseCdbStackFrames(parsed(list), nullptr);
}

// Needs only a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(tst_CdbParseHelpers)

#include "tst_cdbparsehelpers.moc"

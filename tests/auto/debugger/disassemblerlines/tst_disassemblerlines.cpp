/*
 * Checks how raw gdb disassembly text becomes rows of instructions, source lines and comments, and
 * how those rows turn back into document text. Most tests come in pairs: a function ending in
 * _data fills a table, and QtTest then runs its partner once for each row, which fetches the
 * columns by name. The parsing tests feed text line by line into one list and compare it with
 * short descriptions, so a failure shows the whole result. The source file tests write real files
 * into one shared temporary directory and check when the text read earlier is used again. The last
 * test runs recorded gdb output through parsing, lookup and rendering, and compares the result
 * with golden files.
 */
#include <debugger/disassemblerlines.h>

#include <testlib/goldenfile.h>
#include <testlib/hostilefiles.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace Debugger::Internal;

namespace {

// One line of the parsed result, every field that matters in one text.
QString describe(const DisassemblerLine &line)
{
    if (line.isAssembler()) {
        // The arg() overload with several strings replaces all placeholders in one pass, so a "%1"
        // inside the function name, bytes or data stays as text. It takes strings only, hence the
        // QString::number() calls.
        return QString("I 0x%1 %2+%3 [%4] %5")
            .arg(QString::number(line.address, 16), line.function, QString::number(line.offset),
                 line.bytes, line.data);
    }
    // The data goes in last, so percent signs in the source text are not taken for placeholders by
    // a later arg() call.
    if (line.isCode())
        return QString("S %1 [%2]").arg(line.lineNumber).arg(line.data);
    return QString("C %1").arg(line.data);
}

QStringList describe(const DisassemblerLines &lines)
{
    QStringList result;
    for (int i = 0; i < lines.size(); ++i)
        result << describe(lines.at(i));
    return result;
}

// All lines go into the same list because parsing depends on earlier lines, such as the last
// function named. split() keeps empty parts, so a text ending in a newline also passes an empty
// line on; the "ignored" row covers that case.
DisassemblerLines parse(const QString &text)
{
    DisassemblerLines lines;
    for (const QString &line : text.split('\n'))
        lines.appendUnparsed(line);
    return lines;
}

// Builds an instruction without going through the parser. The function name and line number keep
// their defaults.
DisassemblerLine instruction(quint64 address, const QString &data, uint offset = 0,
                             const QString &bytes = QString())
{
    DisassemblerLine line;
    line.address = address;
    line.data = data;
    line.offset = offset;
    line.bytes = bytes;
    return line;
}

} // namespace

// QtTest finds the tests through the private slots, so a new test must be declared there to run.
// Q_OBJECT in a .cpp file is also why the generated .moc file is included at the end.
class tst_DisassemblerLines : public QObject
{
    Q_OBJECT

private slots:
    void appendUnparsed_data();
    void appendUnparsed();
    void rows();
    void addressRange();
    void toString_data();
    void toString();
    void fromString_data();
    void fromString();
    void appendSourceLine();
    void appendSourceLineAfterSave_data();
    void appendSourceLineAfterSave();
    void hostileSourceFiles_data();
    void hostileSourceFiles();
    void gdbOutput_data();
    void gdbOutput();

private:
    // Shared by the tests that write files and deleted with its contents when the test object
    // goes. Creating it can fail, so those tests check isValid() first.
    QTemporaryDir m_dir;
};

// The expected bytesLength is the longest text between the first two tabs plus one: "55" gives 3
// and "83 ec 10" gives 9. Lines with fewer than two tabs leave it at 0. The input may hold several
// lines, and the expected list has one entry for each resulting row.
void tst_DisassemblerLines::appendUnparsed_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("bytesLength");

    QTest::newRow("offset only")
        << "0x400 <+0>:\t55\tpush %rbp" << QStringList{"I 0x400 +0 [55] push %rbp"} << 3;
    QTest::newRow("function and offset")
        << "0x404 <main+4>:\t83 ec 10\tsub $0x10,%esp"
        << QStringList{"C Function: main", "I 0x404 main+4 [83 ec 10] sub $0x10,%esp"} << 9;
    // What stands between two tabs counts as bytes whatever it is, so here "add" lands in the
    // bytes column, giving a length of 3 + 1 = 4.
    QTest::newRow("no angle brackets")
        << "0xcd6:\tadd\tlr, pc, lr" << QStringList{"I 0xcd6 +0 [add] lr, pc, lr"} << 4;
    QTest::newRow("current instruction")
        << "=> 0x404 <main+4>:\t83 ec 10\tsub $0x10,%esp"
        << QStringList{"C Function: main", "I 0x404 main+4 [83 ec 10] sub $0x10,%esp"} << 9;
    // The padding is trimmed from the stored bytes but still counts for the column width: 2
    // characters and 17 blanks, plus one, make 20.
    QTest::newRow("indented, padded bytes")
        << "   0x0000555555555729 <+0>:\t55                 \tpush   %rbp"
        << QStringList{"I 0x555555555729 +0 [55] push   %rbp"} << 20;
    QTest::newRow("one tab: no bytes")
        << "0x400 <+0>:\tpush %rbp" << QStringList{"I 0x400 +0 [] push %rbp"} << 0;
    QTest::newRow("no tab") << "0x404 <main+4>: sub $0x10,%esp"
                            << QStringList{"C 0x404 <main+4>: sub $0x10,%esp"} << 0;
    // The "=>" marker is dropped even when the rest of the line ends up as a comment.
    QTest::newRow("current, no tab") << "=> 0x404 <main+4>: sub"
                                     << QStringList{"C 0x404 <main+4>: sub"} << 0;
    // Without a "+" in the brackets neither function nor offset is taken, so no "Function:" row
    // appears either.
    QTest::newRow("no offset") << "0x400 <main>:\t90\tnop" << QStringList{"I 0x400 +0 [90] nop"}
                               << 3;
    // The name may itself hold blanks, commas and brackets; the offset is the decimal number after
    // the plus sign.
    QTest::newRow("function with arguments")
        << "0x5763 <main(int, char**)+8>:\t55\tpush %rbp"
        << QStringList{"C Function: main(int, char**)", "I 0x5763 main(int, char**)+8 [55] push %rbp"}
        << 3;
    // A "Function:" row appears only where the name changes, yet each instruction still carries
    // its function.
    QTest::newRow("function once")
        << "0x404 <main+4>:\t90\tnop\n0x405 <main+5>:\t90\tnop\n0x406 <f+0>:\t90\tnop"
        << QStringList{"C Function: main", "I 0x404 main+4 [90] nop", "I 0x405 main+5 [90] nop",
                       "C Function: f", "I 0x406 f+0 [90] nop"}
        << 3;
    // Here the name is repeated although it is still main, unlike in the row above. The end of the
    // first dump adds no row of its own.
    QTest::newRow("dump header names the function again")
        << "0x404 <main+4>:\t90\tnop\nEnd of assembler dump.\n"
           "Dump of assembler code for function main:\n0x405 <main+5>:\t90\tnop"
        << QStringList{"C Function: main", "I 0x404 main+4 [90] nop", "C Function: main",
                       "I 0x405 main+5 [90] nop"}
        << 3;
    // The second line names no function, so it takes main from the line before and adds no new
    // "Function:" row.
    QTest::newRow("offset-only lines keep the last function")
        << "0x404 <main+4>:\t90\tnop\n0x405 <+5>:\t90\tnop"
        << QStringList{"C Function: main", "I 0x404 main+4 [90] nop", "I 0x405 main+5 [90] nop"}
        << 3;
    // The digits before the tab become the line number. The tab stays in front of the text, but a
    // line with nothing after the tab gives empty data.
    QTest::newRow("source line") << "5\t{" << QStringList{"S 5 [\t{]"} << 0;
    QTest::newRow("empty source line") << "15\t" << QStringList{"S 15 []"} << 0;
    QTest::newRow("text") << "No line number information available."
                          << QStringList{"C No line number information available."} << 0;
    QTest::newRow("ignored")
        << "\n   \nCurrent language:  auto\nThe current source language is \"auto; currently c\"."
        << QStringList() << 0;
    // No address is kept, so the text after the second tab becomes a comment. The empty field
    // between the tabs still counts as bytes, with length 0 + 1 = 1.
    QTest::newRow("undefined instruction")
        << "0x8000 <UNDEFINED> instruction: 0xe7f001f0\t\tx" << QStringList{"C x"} << 1;
    QTest::newRow("unparsable address") << "0xzz <+4>:\t90\tnop" << QStringList{"C nop"} << 3;
}

void tst_DisassemblerLines::appendUnparsed()
{
    QFETCH(QString, input);
    QFETCH(QStringList, expected);
    QFETCH(int, bytesLength);
    const DisassemblerLines lines = parse(input);
    QCOMPARE(describe(lines), expected);
    QCOMPARE(lines.bytesLength(), bytesLength);
}

void tst_DisassemblerLines::rows()
{
    DisassemblerLines lines = parse("12\t  return counter;\n"
                                    "0x1000 <f+4>:\t90\tnop\n"
                                    "0x1001 <f+5>:\t90\tnop\n"
                                    "0xzz <f+6>:\t90\tbad");
    // The source line and "Function: f" come first.
    QCOMPARE(lines.lineForAddress(0x1000), 3);
    // Row numbers start at 1: the source line is 1, "Function: f" is 2, and the two instructions
    // are 3 and 4. That leaves 0 free to mean that no row has the address, as for 0x1002 below.
    QCOMPARE(lines.lineForAddress(0x1001), 4);
    QVERIFY(lines.coversAddress(0x1001));
    QVERIFY(!lines.coversAddress(0x1002));
    QCOMPARE(lines.lineForAddress(0x1002), 0);
    // The unparsable address is still a row, under 0.
    QCOMPARE(lines.size(), 5);
    // Address 0 leads to the last row here, not to the source line in row 1 or the function name
    // in row 2.
    QCOMPARE(lines.lineForAddress(0), 5);

    // Appended lines get their row whatever their address.
    DisassemblerLines appended;
    // Unlike the function name row above, a comment added this way can be found under address 0.
    appended.appendComment("header");
    appended.appendLine(instruction(0x2000, "ret"));
    QCOMPARE(appended.lineForAddress(0), 1);
    QCOMPARE(appended.lineForAddress(0x2000), 2);

    // The engine numbers header lines in place.
    lines.at(0).hunk = 2;
    // at() has to give access to the stored line itself, or the number set through it would not
    // show in the text.
    QVERIFY(lines.toString().startsWith("        12 [2]\t  return counter;\n"));
}

// The range runs from the first instruction to the last in list order, not from the lowest address
// to the highest: 0x1010 is added before 0x1000, so the start is larger than the end. Comments and
// source lines around them do not count, and without an instruction both ends are 0.
void tst_DisassemblerLines::addressRange()
{
    DisassemblerLines lines;
    QCOMPARE(lines.startAddress(), quint64(0));
    QCOMPARE(lines.endAddress(), quint64(0));
    QVERIFY(lines.isEmpty());
    lines.appendComment("Function: f");
    DisassemblerLine source;
    source.lineNumber = 7;
    lines.appendLine(source);
    QCOMPARE(lines.startAddress(), quint64(0));
    lines.appendLine(instruction(0x1010, "nop"));
    lines.appendLine(instruction(0x1000, "nop"));
    lines.appendLine(source);
    lines.appendComment("end");
    QCOMPARE(lines.startAddress(), quint64(0x1010));
    QCOMPARE(lines.endAddress(), quint64(0x1000));
    QCOMPARE(lines.size(), 6);
}

// For an instruction, maxOp is the width the bytes are padded to, followed by one blank: "8b 05"
// with maxOp 9 gets 4 blanks and then the separator. Offsets are in hex with at least four digits.
void tst_DisassemblerLines::toString_data()
{
    QTest::addColumn<quint64>("address");
    QTest::addColumn<uint>("offset");
    QTest::addColumn<uint>("lineNumber");
    QTest::addColumn<uint>("hunk");
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("maxOp");
    QTest::addColumn<QString>("expected");

    QTest::newRow("instruction")
        << quint64(0x401136) << 0x24u << 0u << 0u << "8b 05" << "mov %eax" << 9
        << "0x401136  <+0x0024>        8b 05     mov %eax";
    // Offset 0 is not printed; blanks hold its place so that the bytes stay aligned.
    QTest::newRow("offset 0") << quint64(0x10) << 0u << 0u << 0u << "90" << "nop" << 0
                              << "0x10                   90 nop";
    // An offset of more than four digits is not cut; it pushes the rest of the row to the right.
    QTest::newRow("wide offset") << quint64(0xABC) << 0x12345u << 0u << 0u << "" << "x" << 1
                                 << "0xabc  <+0x12345>          x";
    QTest::newRow("source") << quint64(0) << 0u << 12u << 0u << "" << "\treturn;" << 9
                            << "        12    \treturn;";
    // The piece number takes the place of the blanks that a source line without one has before its
    // tab, so the text starts at the same column either way.
    QTest::newRow("source piece") << quint64(0) << 0u << 12u << 3u << "" << "\treturn;" << 9
                                  << "        12 [3]\treturn;";
    // With neither address nor line number only the data is shown; offset, piece number and bytes
    // are ignored.
    QTest::newRow("comment") << quint64(0) << 5u << 0u << 1u << "55" << "Function: main" << 9
                             << "        Function: main";
    // Placeholders in the bytes and the data must come through unchanged, which a careless chain
    // of arg() calls would break.
    QTest::newRow("percent signs") << quint64(0x1) << 0u << 0u << 0u << "%1" << "mov %2,%3" << 0
                                   << "0x1                   %1 mov %2,%3";
}

void tst_DisassemblerLines::toString()
{
    QFETCH(quint64, address);
    QFETCH(uint, offset);
    QFETCH(uint, lineNumber);
    QFETCH(uint, hunk);
    QFETCH(QString, bytes);
    QFETCH(QString, data);
    QFETCH(int, maxOp);
    QFETCH(QString, expected);
    DisassemblerLine line = instruction(address, data, offset, bytes);
    line.lineNumber = lineNumber;
    line.hunk = hunk;
    QCOMPARE(line.toString(maxOp), expected);

    DisassemblerLines lines;
    // The list renders with its own bytes width, so it has to match maxOp for its rows to equal
    // the single line. Adding the line twice shows that equal addresses are both kept and that the
    // last row ends with a newline too.
    lines.setBytesLength(maxOp);
    lines.appendLine(line);
    lines.appendLine(line);
    QCOMPARE(lines.toString(), expected + '\n' + expected + '\n');
}

// Reading a document line back takes an address only from its very start and then drops one
// separator character: a blank, a tab or a colon. If no address is recognized, the address is 0
// and the data is the whole text.
void tst_DisassemblerLines::fromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint64>("address");
    QTest::addColumn<QString>("data");

    // Rendering puts two blanks after the address and only one is dropped, so the data starts with
    // a blank.
    QTest::newRow("rendered instruction")
        << "0x401136  <+0x0024>        8b 05 mov" << quint64(0x401136)
        << " <+0x0024>        8b 05 mov";
    // The halves are joined as one number: 00000001 and 40001000 give 0x140001000. The next row
    // shows that a backquote after only four digits is not accepted.
    QTest::newRow("backquote halves") << "00000001`40001000 sub rsp,28h" << quint64(0x140001000)
                                      << "sub rsp,28h";
    QTest::newRow("backquote elsewhere") << "0001`40001000 sub rsp,28h" << quint64(0)
                                         << "0001`40001000 sub rsp,28h";
    QTest::newRow("bare with colon") << "0040113a: ret" << quint64(0x40113a) << " ret";
    QTest::newRow("tab") << "0x10\tnop" << quint64(0x10) << "nop";
    QTest::newRow("prefixed with colon") << "0x10: nop" << quint64(0x10) << " nop";
    // With nothing after the address, the data keeps the text of the address and is not empty.
    QTest::newRow("address alone") << "0x10" << quint64(0x10) << "0x10";
    QTest::newRow("rendered source") << "        12 [1]\treturn counter;" << quint64(0)
                                     << "        12 [1]\treturn counter;";
    QTest::newRow("rendered comment") << "        Function: main" << quint64(0)
                                      << "        Function: main";
    QTest::newRow("bare 32-bit") << "00401136 55              push    ebp" << quint64(0x401136)
                                 << "55              push    ebp";
    QTest::newRow("label") << "main:" << quint64(0) << "main:";
    // The first eight characters are hex digits, but the underscore after them is no separator, so
    // this stays a label.
    QTest::newRow("hex word label") << "deadbeef_helper:" << quint64(0) << "deadbeef_helper:";
    QTest::newRow("comment") << "# 0x401136 is where it starts" << quint64(0)
                             << "# 0x401136 is where it starts";
    QTest::newRow("semicolon comment") << "; 00401136" << quint64(0) << "; 00401136";
    // gdb's own lines are not document lines: they start with blanks or "=>".
    QTest::newRow("gdb printed") << "   0x401136 <+0>:\tpush" << quint64(0)
                                 << "   0x401136 <+0>:\tpush";
    // These are 17 significant digits, one more than 64 bits can hold.
    QTest::newRow("too many digits") << "0x123456789abcdef01 nop" << quint64(0)
                                     << "0x123456789abcdef01 nop";
    // The leading zeros let 17 digits fit: ten zeros and 4011361 are read as the address. The 2
    // after them goes as the separator, and "34 nop" is left.
    QTest::newRow("long first word") << "0x00000000004011361234 nop" << quint64(0x4011361)
                                     << "34 nop";
    QTest::newRow("empty") << "" << quint64(0) << "";
}

void tst_DisassemblerLines::fromString()
{
    QFETCH(QString, text);
    QFETCH(quint64, address);
    QFETCH(QString, data);
    const DisassemblerLine line = DisassemblerLine::fromString(text);
    QCOMPARE(line.address, address);
    QCOMPARE(line.data, data);
}

void tst_DisassemblerLines::hostileSourceFiles_data()
{
    TestLib::addHostileFileRows();
}

// The debugger names the file: it is never waited on, and no line comes of
// one past the code model's limit. One that grows gives what was read.
void tst_DisassemblerLines::hostileSourceFiles()
{
    QFETCH(TestLib::HostileFile, kind);

    QVERIFY(m_dir.isValid());
    const QString path = m_dir.filePath(QString("%1.cpp").arg(QTest::currentDataTag()));
    // 128 << 20 is 134217728 bytes, or 128 MiB. The cast comes before the shift, so the shift is
    // done in 64 bits.
    const qint64 pastLimit = qint64(128) << 20;
    TestLib::HostileFileMaker maker(kind, path, pastLimit);
    QVERIFY(maker.ok());
    DisassemblerLines lines;
    lines.appendSourceLine(path, 1);
    // How much of a growing file is read depends on timing, so both no line and one line are
    // accepted, as long as the line is shorter than the limit.
    if (kind == TestLib::HostileFile::Growing) {
        QVERIFY(lines.size() <= 1);
        QVERIFY(lines.size() == 0 || lines.at(0).data.size() < pastLimit);
    } else {
        QCOMPARE(lines.size(), 0);
    }
}

// Line numbers start at 1. Number 0, a number past the end and an empty file name add no row,
// while an empty line within the file does.
void tst_DisassemblerLines::appendSourceLine()
{
    QVERIFY(m_dir.isValid());
    const QString path = m_dir.filePath("source.cpp");
    const auto write = [](const QString &fileName, const QByteArray &text) {
        QFile file(fileName);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    QVERIFY(write(path, "first\n\nthird"));

    DisassemblerLines lines;
    lines.appendSourceLine(path, 1);
    lines.appendSourceLine(path, 2);
    lines.appendSourceLine(path, 3);
    lines.appendSourceLine(path, 4);
    lines.appendSourceLine(path, 0);
    lines.appendSourceLine(QString(), 1);
    QCOMPARE(describe(lines), QStringList({"S 1 [first]", "S 2 []", "S 3 [third]"}));

    // Consecutive lines of one file come from the cache, not the disk, while
    // its size and time stay.
    const QDateTime modified = QFileInfo(path).lastModified();
    // The new text must have the same size as the old one: 5 + 2 + 5 and 7 + 2 + 3 are both 12
    // bytes. With another size the cache would be dropped and the check below would fail.
    QVERIFY(write(path, "changed\n\nend"));
    {
        // ReadWrite keeps the content, while WriteOnly alone would truncate the file. The time is
        // put back only after the write has closed the file, since writing changes it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    lines.appendSourceLine(path, 1);
    QCOMPARE(describe(lines.at(3)), QString("S 1 [first]"));

    // Another file replaces the cache, one that cannot be read empties it.
    lines.appendSourceLine(m_dir.filePath("missing.cpp"), 1);
    // The missing file adds no row but has emptied the cache. The next call therefore reads
    // "changed" from disk, although size and time of the file are still the old ones.
    QCOMPARE(lines.size(), 4);
    lines.appendSourceLine(path, 1);
    QCOMPARE(describe(lines.at(4)), QString("S 1 [changed]"));
}

// With replace set, the first file is removed before the second is written, and an empty "after"
// means that no second file is written. secondsLater is the distance between the two file times
// and may be negative.
void tst_DisassemblerLines::appendSourceLineAfterSave_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<int>("secondsLater");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("saved with other text")
        << QByteArray("int a;\n") << QByteArray("long value;\n") << false << 10
        << QStringList{"S 1 [int a;]", "S 1 [long value;]"};
    QTest::newRow("same size, later time")
        << QByteArray("aaaa") << QByteArray("bbbb") << false << 10
        << QStringList{"S 1 [aaaa]", "S 1 [bbbb]"};
    // The time is equal, so the size alone, 4 bytes against 6, has to reveal the change.
    QTest::newRow("other size, same time")
        << QByteArray("aaaa") << QByteArray("bbbbbb") << false << 0
        << QStringList{"S 1 [aaaa]", "S 1 [bbbbbb]"};
    // The new time is an hour earlier, so a check for a newer time only would miss it; any
    // difference has to count.
    QTest::newRow("restored an older copy")
        << QByteArray("aaaa") << QByteArray("bbbb") << false << -3600
        << QStringList{"S 1 [aaaa]", "S 1 [bbbb]"};
    QTest::newRow("replaced by another file")
        << QByteArray("old();\n") << QByteArray("replacement();\n") << true << 10
        << QStringList{"S 1 [old();]", "S 1 [replacement();]"};
    QTest::newRow("deleted") << QByteArray("gone\n") << QByteArray() << true << 0
                             << QStringList{"S 1 [gone]"};
    // Unchanged size and time: the lines read before still serve.
    QTest::newRow("same size and time")
        << QByteArray("aaaa") << QByteArray("bbbb") << false << 0
        << QStringList{"S 1 [aaaa]", "S 1 [aaaa]"};
}

// A source file saved while the debugger runs shows its new text in the
// next listing, not the lines read before the save.
void tst_DisassemblerLines::appendSourceLineAfterSave()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(bool, replace);
    QFETCH(int, secondsLater);
    QFETCH(QStringList, expected);
    QVERIFY(m_dir.isValid());
    const QString path = m_dir.filePath(QString("saved-%1.cpp").arg(QTest::currentDataTag()));
    // The time lies two hours back and is set explicitly, so the distance between the two saves is
    // exactly the one in the table, however fast the test runs.
    const QDateTime stamp = QDateTime::currentDateTimeUtc().addSecs(-7200);
    const auto write = [&](const QByteArray &text, const QDateTime &time) {
        QFile file(path);
        // Flushed first, or the buffered write stamps the file again on close.
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size()
               && file.flush() && file.setFileTime(time, QFileDevice::FileModificationTime);
    };
    QVERIFY(write(before, stamp));

    DisassemblerLines lines;
    lines.appendSourceLine(path, 1);
    if (replace)
        QVERIFY(QFile::remove(path));
    // Skipped for the "deleted" row: the second call then finds no file, and the expected list has
    // just the row from the first call.
    if (!after.isEmpty())
        QVERIFY(write(after, stamp.addSecs(secondsLater)));
    lines.appendSourceLine(path, 1);
    QCOMPARE(describe(lines), expected);
}

void tst_DisassemblerLines::gdbOutput_data()
{
    QTest::addColumn<QString>("name");
    const QStringList inputs = QDir(DATA_DIR).entryList({"*.txt"}, QDir::Files, QDir::Name);
    // A wrong or empty data directory fails here, as otherwise there would be no recorded output
    // to test.
    QVERIFY(!inputs.isEmpty());
    for (const QString &input : inputs) {
        // Cuts off ".txt", so the name serves as the row's tag and leads to both the input and the
        // expected file.
        const QString name = input.chopped(4);
        QTest::newRow(qPrintable(name)) << name;
    }
}

// gdb 13's output of "disassemble" with /r and /rm in the deep fixture, by
// function and by range.
void tst_DisassemblerLines::gdbOutput()
{
    QFETCH(QString, name);
    QFile input(QString(DATA_DIR "/%1.txt").arg(name));
    QVERIFY(input.open(QIODevice::ReadOnly));
    // Latin-1 turns each byte into one character, and toLatin1() below turns it back, so no byte
    // of the recorded output can fail to decode.
    const DisassemblerLines lines = parse(QString::fromLatin1(input.readAll()));

    // The golden text has three parts: the rendered rows, a line with the address range and bytes
    // width, and then row number, function and offset for each instruction, which the rendering
    // does not show in full.
    QString actual = lines.toString();
    actual += QString("-- 0x%1 to 0x%2, bytes column %3\n")
                  .arg(lines.startAddress(), 0, 16).arg(lines.endAddress(), 0, 16)
                  .arg(lines.bytesLength());
    // The split text lines up with the list by index because each line renders as one row. The
    // final newline adds an empty last entry, which the loop never reaches as it stops at
    // lines.size().
    const QStringList rendered = lines.toString().split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const DisassemblerLine &line = lines.at(i);
        // Comments and source lines have no address to look up or read back. For the instructions,
        // the lookup below can only hold if no address occurs twice within one input.
        if (!line.isAssembler())
            continue;
        // Each instruction's row shows it, and its document line reads back to it.
        QCOMPARE(lines.lineForAddress(line.address), i + 1);
        QCOMPARE(DisassemblerLine::fromString(rendered.at(i)).address, line.address);
        actual += QString("%1 %2+%3\n").arg(i + 1).arg(line.function).arg(line.offset);
    }
    QByteArray message;
    QVERIFY2(TestLib::matchesGoldenFile(actual.toLatin1(),
                                        QString(DATA_DIR "/%1.expected").arg(name), &message),
             message.constData());
}

// The tests need an event loop at most, not a display, so this main function creates a
// QCoreApplication.
QTEST_GUILESS_MAIN(tst_DisassemblerLines)

#include "tst_disassemblerlines.moc"

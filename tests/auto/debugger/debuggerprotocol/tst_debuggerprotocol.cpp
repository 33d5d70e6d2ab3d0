/*
 * Checks the text layer between the program and its debuggers, mostly as tables of input and
 * expected output. One group parses replies into GdbMi trees and writes them back, another builds
 * command lines for four debugger syntaxes, and the rest decodes values, dates and version
 * banners. The slots share no state, apart from two rows in the nesting table whose order matters.
 * Inputs that make the code print a message must have that message announced beforehand through
 * expectMessages(), since an announced message that does not appear fails the test.
 */
#include <debugger/debuggerprotocol.h>

#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>
#include <QtTest>

#include <limits>

using namespace Debugger::Internal;

// QtTest stores table cells by meta type, so an enum used in addColumn() and QFETCH() has to be
// declared before its first use there.
Q_DECLARE_METATYPE(GdbMi::Type)

class tst_DebuggerProtocol : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls the slot with the _data suffix first and then runs the plain slot once for each
    // row, so the two names must stay in step.
    void parse_data();
    void parse();
    void nesting_data();
    void nesting();
    void cString_data();
    void cString();
    void lookups();
    void toAddress_data();
    void toAddress();
    void toStringForms();
    void escapeBytes_data();
    void escapeBytes();

    void commandArguments();
    void refusedArgument();
    void responseText_data();
    void responseText();
    void resultClasses();
    void frameCommand_data();
    void frameCommand();

    void decodeData_data();
    void decodeData();
    void encodingFromName_data();
    void encodingFromName();
    void splitDateTime_data();
    void splitDateTime();
    void debuggerVersion_data();
    void debuggerVersion();
};

// Each pattern covers one message, so a call that prints the same text twice needs it announced
// twice.
static void expectMessages(const QStringList &patterns)
{
    for (const QString &pattern : patterns)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(pattern));
}

// The line number is left open, so moving code within the source file does not break the match,
// while the condition and the file name are pinned.
static const char softAssertProtocol[] =
        "^SOFT ASSERT: \"args.isObject\\(\\) \\|\\| args.isNull\\(\\)\" in file "
        "debugger/debuggerprotocol, line \\d+$";

void tst_DebuggerProtocol::parse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("asTuple");
    QTest::addColumn<GdbMi::Type>("type");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("children");
    QTest::addColumn<QByteArray>("written");

    // The last column is the tree written back as text. It equals the input just where the input
    // is already in normal form, so rows with blanks, comma runs or missing brackets differ from
    // it.
    QTest::newRow("result") << QByteArray("name=\"1\"") << false << GdbMi::Const
                            << QByteArray("name") << 0 << QByteArray("name=\"1\"");
    QTest::newRow("bare-string") << QByteArray("\"abc\"") << false << GdbMi::Const
                                 << QByteArray() << 0 << QByteArray("\"abc\"");
    QTest::newRow("leading-white-space") << QByteArray(" \t\r\n\v\f\"x\"") << false
                                         << GdbMi::Const << QByteArray() << 0 << QByteArray("\"x\"");
    QTest::newRow("empty-tuple") << QByteArray("{}") << false << GdbMi::Tuple << QByteArray() << 0
                                 << QByteArray("{}");
    QTest::newRow("empty-list") << QByteArray("[]") << false << GdbMi::List << QByteArray() << 0
                                << QByteArray("[]");
    // Runs of commas count as one separator: five commas and quotes aside, the list holds two
    // values, and writing it puts a single comma between them.
    QTest::newRow("list-with-comma-runs") << QByteArray("[,,\"a\",,\"b\"]") << false << GdbMi::List
                                          << QByteArray() << 2 << QByteArray("[\"a\",\"b\"]");
    // With asTuple set, the text is read as the inside of a tuple, without outer braces; the
    // braces appear only when the value is written.
    QTest::newRow("text-as-tuple") << QByteArray("a=\"1\",b={c=\"2\"}") << true << GdbMi::Tuple
                                   << QByteArray() << 2 << QByteArray("{a=\"1\",b={c=\"2\"}}");
    // A word without an equals sign ends the tuple. What came before it is kept, so a survives and
    // b is dropped.
    QTest::newRow("tuple-ends-at-bare-word") << QByteArray("{a=\"1\",b}") << false << GdbMi::Tuple
                                             << QByteArray() << 1 << QByteArray("{a=\"1\"}");
    // A name runs up to the equals sign, even across a blank, a comma and a closing bracket.
    QTest::newRow("name-holds-blanks") << QByteArray("{a b,]=\"1\"}") << false << GdbMi::Tuple
                                       << QByteArray() << 1 << QByteArray("{a b,]=\"1\"}");
    // The name is read before the value fails, so the result is Invalid and yet carries the name
    // a. The colon row below ends the same way.
    QTest::newRow("no-blank-after-equals") << QByteArray("a= \"x\"") << false << GdbMi::Invalid
                                           << QByteArray("a") << 0 << QByteArray("Invalid");
    QTest::newRow("name-stops-at-colon") << QByteArray("a:\"x\"") << false << GdbMi::Invalid
                                         << QByteArray("a") << 0 << QByteArray("Invalid");
    // Both open brackets are closed implicitly at the end of the text, so the children read so far
    // are kept and the written form is complete.
    QTest::newRow("unterminated-tuple") << QByteArray("{a=\"1\",b=[\"2\"") << false << GdbMi::Tuple
                                        << QByteArray() << 2 << QByteArray("{a=\"1\",b=[\"2\"]}");
    // Differs from the unterminated tuple above: the characters of an open string are thrown away,
    // leaving a Const with empty data.
    QTest::newRow("unterminated-string") << QByteArray("a=\"abc") << false << GdbMi::Const
                                         << QByteArray("a") << 0 << QByteArray("a=\"\"");
    // Children of a list may repeat a name; both frames are kept, in order.
    QTest::newRow("list-of-results") << QByteArray("[frame={level=\"0\"},frame={level=\"1\"}]")
                                     << false << GdbMi::List << QByteArray() << 2
                                     << QByteArray("[frame={level=\"0\"},frame={level=\"1\"}]");
    QTest::newRow("list-of-differing-results")
            << QByteArray("[f={a=\"0\",b=[x=\"1\"]},g={b=[y=\"2\",x=\"3\"],a=\"4\"},f=\"5\"]")
            << false << GdbMi::List << QByteArray() << 3
            << QByteArray("[f={a=\"0\",b=[x=\"1\"]},g={b=[y=\"2\",x=\"3\"],a=\"4\"},f=\"5\"]");
    QTest::newRow("tuple-of-values") << QByteArray("{\"a\",[]}") << false << GdbMi::Tuple
                                     << QByteArray() << 2 << QByteArray("{\"a\",[]}");
    // Elements that consume nothing must end the list instead of looping on it.
    QTest::newRow("list-ends-at-parenthesis") << QByteArray("[\"a\",(gdb)\"b\"]") << false
                                              << GdbMi::List << QByteArray() << 1
                                              << QByteArray("[\"a\"]");
    // The first element already fails at the colon, so the list is empty and the valid string
    // behind it is not read.
    QTest::newRow("list-ends-at-colon") << QByteArray("[a:\"1\",\"b\"]") << false << GdbMi::List
                                        << QByteArray() << 0 << QByteArray("[]");
    QTest::newRow("list-ends-at-blank-parenthesis") << QByteArray("[ (") << false << GdbMi::List
                                                    << QByteArray() << 0 << QByteArray("[]");
    // A prompt on its own yields an Invalid value without a name.
    QTest::newRow("parenthesis") << QByteArray("(gdb)") << false << GdbMi::Invalid << QByteArray()
                                 << 0 << QByteArray("Invalid");
    QTest::newRow("empty") << QByteArray() << false << GdbMi::Invalid << QByteArray() << 0
                           << QByteArray("Invalid");
}

void tst_DebuggerProtocol::parse()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, asTuple);
    QFETCH(GdbMi::Type, type);
    QFETCH(QByteArray, name);
    QFETCH(int, children);
    QFETCH(QByteArray, written);

    GdbMi value;
    if (asTuple)
        value.parseTextAsTuple(text);
    else
        value.parseText(text);
    QCOMPARE(value.type(), type);
    QCOMPARE(value.name(), name);
    QCOMPARE(value.childCount(), children);
    QCOMPARE(value.toString(false, 0), written);
}

// A line a debuggee prints can reach the parser (the pdb bridge shares the
// script's output): nesting without end must not exhaust the stack, while
// replies as deep as real ones stay whole.
void tst_DebuggerProtocol::nesting_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("asTuple");
    QTest::addColumn<GdbMi::Type>("type");
    QTest::addColumn<bool>("whole");

    // Deep enough that one stack frame per level would overflow the stack, so these rows would
    // crash a parser that followed every level.
    const int deep = 1000000;
    QTest::newRow("lists") << QByteArray(deep, '[') << false << GdbMi::List << false;
    QTest::newRow("tuples") << QByteArray(deep, '{') << false << GdbMi::Tuple << false;
    QTest::newRow("results") << QByteArray("a=[").repeated(deep) << false << GdbMi::List << false;
    // Goes through parseTextAsTuple(), so the depth limit has to hold on that way in as well.
    QTest::newRow("tuple-bodies") << QByteArray("a={").repeated(deep) << true << GdbMi::Tuple
                                  << false;
    // Even with every bracket closed, the input is too deep to be kept whole.
    QTest::newRow("closed") << QByteArray(deep, '[') + QByteArray(deep, ']') << false
                            << GdbMi::List << false;

    // Watch items nest two levels per expanded level. After the deep rows:
    // a cut parse leaves the next one starting at the top again.
    const int levels = 200;
    // Each repetition opens a tuple and a list, so 200 of them make 400 levels with one more tuple
    // inside, and the reply must still come back byte for byte.
    const QByteArray reply = QByteArray("{iname=\"local.x\",children=[").repeated(levels)
            + QByteArray("{value=\"1\"}") + QByteArray("]}").repeated(levels);
    QTest::newRow("expanded-items") << reply << false << GdbMi::Tuple << true;
}

void tst_DebuggerProtocol::nesting()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, asTuple);
    QFETCH(GdbMi::Type, type);
    QFETCH(bool, whole);

    GdbMi value;
    if (asTuple)
        value.parseTextAsTuple(text);
    else
        value.parseText(text);
    QCOMPARE(value.type(), type);
    // Writing walks the tree again, so this also shows that what remains after the cut can be
    // written without exhausting the stack.
    const QByteArray written = value.toString(false, 0);
    // How much of a text is kept beyond the limit is left open; it only has to be shorter than the
    // input.
    if (whole)
        QCOMPARE(written, text);
    else
        QVERIFY(written.size() < text.size());
}

void tst_DebuggerProtocol::cString_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("consumed");
    QTest::addColumn<QString>("message");

    const QString none;
    // The count includes both quotes, 1 + 3 + 1 = 5, and leaves the position on the comma, from
    // which a caller can go on.
    QTest::newRow("plain") << QByteArray("\"abc\",x") << QByteArray("abc") << 5 << none;
    QTest::newRow("octal") << QByteArray("\"\\101\"") << QByteArray("A") << 6 << none;
    QTest::newRow("hex") << QByteArray("\"\\x41\"") << QByteArray("A") << 6 << none;
    // Hex escapes take a third digit and keep the low byte: 0x141 is 321, and 321 - 256 = 65, the
    // letter A.
    QTest::newRow("hex-three-digits-wrap") << QByteArray("\"\\x141\"") << QByteArray("A") << 7 << none;
    QTest::newRow("hex-stops-at-non-digit") << QByteArray("\"\\x4g\"") << QByteArray("\x04g") << 6
                                            << none;
    // At most three octal digits belong to an escape, so \101 gives A and the 4 is an ordinary
    // character.
    QTest::newRow("octal-three-digits") << QByteArray("\"\\1014\"") << QByteArray("A4") << 7 << none;
    // The expected literal is split in two because C++ would otherwise read the 8 as another digit
    // of the hex escape.
    QTest::newRow("octal-stops-at-non-octal") << QByteArray("\"\\18\"") << QByteArray("\x01" "8")
                                              << 5 << none;
    // Built from a count and a character, since a QByteArray made from a plain literal would end
    // at the zero byte.
    QTest::newRow("nul") << QByteArray("\"\\0\"") << QByteArray(1, '\0') << 4 << none;
    // Nine escapes of two characters plus the two quotes make the 20 characters consumed.
    QTest::newRow("named-escapes") << QByteArray("\"\\a\\b\\f\\n\\r\\t\\v\\\"\\\\\"")
                                   << QByteArray("\a\b\f\n\r\t\v\"\\") << 20 << none;
    QTest::newRow("escaped-quote-does-not-close") << QByteArray("\"a\\\"b\"") << QByteArray("a\"b")
                                                  << 6 << none;
    // One character is consumed although nothing was parsed, so a caller that tries again does not
    // stand still.
    QTest::newRow("not-a-quote") << QByteArray("x\"a\"") << QByteArray() << 1
                                 << QString("^MI Parse Error, double quote expected$");
    QTest::newRow("unterminated-escape") << QByteArray("\"abc\\") << QByteArray() << 5
                                         << QString("^MI Parse Error, unterminated backslash escape$");
    // Consumes the whole text and gives no bytes, but prints no message, unlike the row with the
    // open escape.
    QTest::newRow("unterminated") << QByteArray("\"abc") << QByteArray() << 4 << none;
    // After a bad escape the position still moves behind the closing quote, here 6 characters, so
    // the rest of the reply can be parsed; the a read before the error is dropped.
    QTest::newRow("bad-hex-escape") << QByteArray("\"a\\xz\"b") << QByteArray() << 6
                                    << QString("^MI Parse Error, unrecognized hex escape$");
    QTest::newRow("bad-escape") << QByteArray("\"\\q\"b") << QByteArray() << 4
                                << QString("^MI Parse Error, unrecognized backslash escape$");
}

void tst_DebuggerProtocol::cString()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, bytes);
    QFETCH(int, consumed);
    QFETCH(QString, message);

    if (!message.isEmpty())
        expectMessages({message});
    // parseCString() moves this pointer forward, and its distance from the start of the text is
    // the number of characters consumed.
    const char *from = text.constData();
    QCOMPARE(GdbMi::parseCString(from, text.constData() + text.size()), bytes);
    QCOMPARE(int(from - text.constData()), consumed);

    // As a value, a string that fails still gives a Const.
    if (text.startsWith('"')) {
        // The string is parsed a second time below and prints its message again, so it has to be
        // announced again.
        if (!message.isEmpty())
            expectMessages({message});
        GdbMi value;
        value.parseText(text);
        QCOMPARE(value.type(), GdbMi::Const);
        QCOMPARE(value.data(), bytes);
    }
}

void tst_DebuggerProtocol::lookups()
{
    GdbMi value;
    value.parseText("{\"bare\",a=\"1\",a=\"2\",b={c=\"0x10\"}}");
    // The name a occurs twice and the first match wins, giving 1 and not 2.
    QCOMPARE(value["a"].data(), QByteArray("1"));
    QCOMPARE(value["b"]["c"].toAddress(), 16ULL);
    // A null name finds the first child that has no name, here the bare string.
    QCOMPARE(value[nullptr].data(), QByteArray("bare"));

    // A failed lookup returns an empty value and not an error, so lookups can be chained through
    // missing levels without a check at each step.
    const GdbMi &missing = value["b"]["x"]["y"];
    QVERIFY(!missing.isValid());
    QCOMPARE(missing.data(), QByteArray());
    QCOMPARE(missing.toInt(), 0);
    QCOMPARE(missing.toAddress(), 0ULL);
    // Compares addresses: every failed lookup hands out the same object, which is why the
    // reference above stays valid.
    QCOMPARE(&missing, &value["nothing"]); // one shared empty value
}

void tst_DebuggerProtocol::toAddress_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<quint64>("address");

    QTest::newRow("hex") << QByteArray("0x401000") << quint64(4198400);
    // A leading asterisk or at sign is skipped, and so is an L at the end in the row below; all
    // four spellings give 4 * 1048576 + 4096 = 4198400.
    QTest::newRow("asterisk") << QByteArray("*0x401000") << quint64(4198400);
    QTest::newRow("at-sign") << QByteArray("@0X401000") << quint64(4198400);
    QTest::newRow("long-suffix") << QByteArray("0x401000L") << quint64(4198400);
    // The base follows the prefix as in C, so 010 is 8 while 10 is ten.
    QTest::newRow("octal") << QByteArray("010") << quint64(8);
    QTest::newRow("decimal") << QByteArray("10") << quint64(10);
    QTest::newRow("all-bits") << QByteArray("0xffffffffffffffff") << quint64(~0ULL);
    // Text that is no number gives 0, which cannot be told apart from a real address 0.
    QTest::newRow("not-a-number") << QByteArray("main") << quint64(0);
}

void tst_DebuggerProtocol::toAddress()
{
    QFETCH(QByteArray, data);
    QFETCH(quint64, address);
    GdbMi value;
    value.setData(data);
    QCOMPARE(value.toAddress(), address);
}

void tst_DebuggerProtocol::toStringForms()
{
    GdbMi level;
    level.setName("level");
    level.setData("0");
    GdbMi func;
    func.setName("func");
    func.setData("main");
    GdbMi frame;
    // Children do not set the type: a value built by hand has to be made a Tuple or List
    // explicitly to be written with the right brackets.
    frame.setName("frame");
    frame.setType(GdbMi::Tuple);
    frame.addChild(level);
    frame.addChild(func);
    QCOMPARE(frame.toString(false, 0), QByteArray("frame={level=\"0\",func=\"main\"}"));

    GdbMi stack;
    stack.setName("stack");
    stack.setType(GdbMi::List);
    stack.addChild(frame);
    // The multi-line form indents by two blanks per level. Commas stand at the end of a line, the
    // last child has none, and no line feed follows the outermost bracket.
    QCOMPARE(stack.toString(true, 0),
             QByteArray("stack=[\n"
                        "  frame={\n"
                        "    level=\"0\",\n"
                        "    func=\"main\"\n"
                        "  }\n"
                        "]"));
    // An indent of 1 gives two blanks, and an invalid value ends its line itself in this form.
    QCOMPARE(GdbMi().toString(true, 1), QByteArray("  Invalid\n"));
}

void tst_DebuggerProtocol::escapeBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("escaped");

    // Octal escapes are always written with three digits. The parser stops after three, so a digit
    // that follows in the data cannot be taken into the escape.
    QTest::newRow("1") << QByteArray("\x01") << QByteArray("\\001");
    QTest::newRow("127") << QByteArray("\x7f") << QByteArray("\\177");
    // Bytes from 128 up pass through unchanged, so UTF-8 text stays readable; 127 is still escaped
    // as a control character.
    QTest::newRow("200") << QByteArray("\xc8") << QByteArray("\xc8");
    QTest::newRow("nul") << QByteArray(1, '\0') << QByteArray("\\000");
    QTest::newRow("31") << QByteArray("\x1f") << QByteArray("\\037");
    QTest::newRow("named") << QByteArray("\a\b\t\n\v\f\r") << QByteArray("\\a\\b\\t\\n\\v\\f\\r");
    QTest::newRow("quote-and-backslash") << QByteArray("\"\\") << QByteArray("\\\"\\\\");
    QTest::newRow("printable") << QByteArray("a ~") << QByteArray("a ~");
}

void tst_DebuggerProtocol::escapeBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, escaped);
    QCOMPARE(GdbMi::escapeBytes(bytes), escaped);

    // And the parser undoes it.
    const QByteArray text = '"' + escaped + '"';
    // Escaping and parsing have to be inverse to each other, so a change to one of them needs the
    // matching change in the other.
    const char *from = text.constData();
    QCOMPARE(GdbMi::parseCString(from, from + text.size()), bytes);
}

void tst_DebuggerProtocol::commandArguments()
{
    DebuggerCommand fresh("fetchVariables");
    QVERIFY(fresh.args.isNull());
    QCOMPARE(fresh.flags, 0);
    QVERIFY(!fresh.callback);
    // Null arguments are written as an empty dictionary, so the receiving script function still
    // gets one argument.
    QCOMPARE(fresh.argsToPython(), QByteArray("{}"));

    DebuggerCommand cmd("fetchVariables");
    cmd.arg("expanded", true);
    // Booleans are written as 1 and 0, because the JSON words true and false are not Python names.
    QCOMPARE(cmd.argsToPython(), QByteArray("{\"expanded\":1}"));

    cmd.arg("expanded", false); // the same name again replaces the member
    // The conversion of booleans has to reach into nested objects and arrays too, while numbers
    // and strings in them stay as they are.
    cmd.arg("nested", QJsonObject{{"flags", QJsonArray{true, false, 7, "s"}}});
    cmd.arg("count", 3);
    // Bit 63 is the sign bit once the value is taken as a signed number, and JSON numbers are
    // doubles here, so 9223372036854775808 comes out as -9223372036854776000.
    cmd.arg("big", quint64(1) << 63);
    // The five bytes contain a zero byte, and the argument ends there, leaving ab.
    cmd.arg("bytes", QByteArray("ab\0cd", 5));
    cmd.arg("nothing", static_cast<const char *>(nullptr));
    cmd.arg("text", QString("x\"y"));
    // Eight calls to arg() since the command was made, but expanded was given twice, which leaves
    // seven members.
    QCOMPARE(cmd.args.toObject().size(), 7);
    QVERIFY(cmd.args.toObject().value("big").toDouble() < 0);
    // QJsonObject keeps its members sorted by name, so the expected text is alphabetical and not
    // in the order of the calls.
    QCOMPARE(cmd.argsToPython(),
             QByteArray("{\"big\":-9223372036854776000,\"bytes\":\"ab\",\"count\":3,\"expanded\":0,"
                        "\"nested\":{\"flags\":[1,0,7,\"s\"]},\"nothing\":\"\",\"text\":\"x\\\"y\"}"));
    // argsToString() is meant for arguments that are one string; for an object it gives nothing,
    // just as argsToPython() gives an empty dictionary for a string further down.
    QCOMPARE(cmd.argsToString(), QByteArray());

    DebuggerCommand list("x");
    list.args = QJsonArray{true, 2};
    QCOMPARE(list.argsToPython(), QByteArray("[1,2]"));

    DebuggerCommand text("x");
    text.args = QString("abc");
    QCOMPARE(text.argsToString(), QByteArray("abc"));
    QCOMPARE(text.argsToPython(), QByteArray("{}"));
}

void tst_DebuggerProtocol::refusedArgument()
{
    DebuggerCommand cmd("x");
    // A named argument has no place in an array. The call must then report a soft assertion and
    // leave the array as it was.
    cmd.args = QJsonArray{1};
    expectMessages({softAssertProtocol});
    cmd.arg("token", 5);
    QCOMPARE(cmd.argsToPython(), QByteArray("[1]"));
}

void tst_DebuggerProtocol::responseText_data()
{
    QTest::addColumn<int>("token");
    QTest::addColumn<int>("resultClass");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("done") << 12 << int(ResultDone) << QByteArray() << QByteArray("12^done\n");
    // A token of -1 is left out of the text altogether.
    QTest::newRow("no-token") << -1 << int(ResultDone) << QByteArray() << QByteArray("^done\n");
    // A number outside the known result classes is written as unknown and must not index past the
    // names.
    QTest::newRow("class-7") << 3 << 7 << QByteArray() << QByteArray("3^unknown\n");
    QTest::newRow("with-data") << 2 << int(ResultError) << QByteArray("msg=\"no\\n\"")
                               << QByteArray("2^error,data={msg=\"no\\n\"}\n");
}

void tst_DebuggerProtocol::responseText()
{
    QFETCH(int, token);
    QFETCH(int, resultClass);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, text);

    DebuggerResponse response;
    response.token = token;
    response.resultClass = ResultClass(resultClass);
    if (!data.isEmpty()) {
        // Parsing as a tuple gives a value without a name, so the name is set afterwards; it
        // supplies the data= in the expected text.
        response.data.parseTextAsTuple(data);
        response.data.setName("data");
    }
    QCOMPARE(response.toString(), text);
}

void tst_DebuggerProtocol::resultClasses()
{
    // Indexed by the numeric value of the result class, so the order has to match the enum, and a
    // class added before ResultExit needs its word at the same position.
    const QByteArray words[] = {"unknown", "done", "running", "connected", "error", "exit"};
    for (int i = 0; i <= ResultExit; ++i) {
        QCOMPARE(resultClassName(i), words[i]);
        QCOMPARE(int(resultClassFromName(words[i])), i);
    }
    // One below and one above the valid range 0 to 5.
    QCOMPARE(resultClassName(-1), QByteArray("unknown"));
    QCOMPARE(resultClassName(6), QByteArray("unknown"));
    QCOMPARE(resultClassFromName("stopped"), ResultUnknown);
}

// Has to stand before the table that uses the type in addColumn(), as with the type at the top.
Q_DECLARE_METATYPE(DebuggerSyntax)

void tst_DebuggerProtocol::frameCommand_data()
{
    QTest::addColumn<DebuggerSyntax>("syntax");
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QJsonValue>("args");
    QTest::addColumn<QByteArray>("line");

    const QJsonValue none;
    const QJsonValue expanded = QJsonObject{{"expanded", true}};
    // The test passes 7 as the token, so that number is the 7 in all the expected lines. In this
    // syntax it leads the line, which ends in a carriage return and a line feed.
    QTest::newRow("gdb-plain") << GdbSyntax << QByteArray("-exec-next") << 0 << none
                               << QByteArray("7-exec-next\r\n");
    // The whole command becomes one quoted string, so its own quotes and backslashes are escaped
    // once more.
    QTest::newRow("gdb-console-quoted") << GdbSyntax << QByteArray("echo \"a\\b\"")
                                        << int(ConsoleCommand) << none
                                        << QByteArray("7-interpreter-exec console "
                                                      "\"echo \\\"a\\\\b\\\"\"\r\n");
    // The token appears twice: in front for the debugger, and as a member of the arguments for the
    // script.
    QTest::newRow("gdb-bridge") << GdbSyntax << QByteArray("fetchVariables") << int(PythonCommand)
                                << expanded
                                << QByteArray("7python theDumper.fetchVariables("
                                              "{\"expanded\":1,\"token\":7})\r\n");
    // The line feed is allowed here because JSON writes it as a backslash and an n, so the
    // finished command is still one line.
    QTest::newRow("gdb-bridge-line-feed-in-argument")
            << GdbSyntax << QByteArray("f") << int(PythonCommand)
            << QJsonValue(QJsonObject{{"expr", "a\nb"}})
            << QByteArray("7python theDumper.f({\"expr\":\"a\\nb\",\"token\":7})\r\n");
    QTest::newRow("lldb") << LldbSyntax << QByteArray("fetchStack") << 0 << none
                          << QByteArray("script theDumper.fetchStack({\"token\":7})\n");
    // The line for this syntax carries no token at all, and the function name travels as a quoted
    // Python string, which is why the next row needs its quote and backslash escaped.
    QTest::newRow("pdb") << PdbSyntax << QByteArray("stackListFrames") << 0 << expanded
                         << QByteArray("qdebug('stackListFrames',{\"expanded\":1})\n");
    QTest::newRow("pdb-quote-in-name") << PdbSyntax << QByteArray("a'b\\") << 0 << none
                                       << QByteArray("qdebug('a\\'b\\\\',{})\n");
    // The argument string follows the name directly, without a blank: k and "n 10" make kn 10.
    QTest::newRow("cdb-plain") << CdbSyntax << QByteArray("k") << 0 << QJsonValue("n 10")
                               << QByteArray("kn 10\n");
    // The prefix, the name, the token as -t 7 and then the argument string are joined in that
    // order.
    QTest::newRow("cdb-extension") << CdbSyntax << QByteArray("locals") << int(CdbExtensionCommand)
                                   << QJsonValue("-c 0") << QByteArray("!ext.locals -t 7 -c 0\n");
    // Extension commands take a string only, so an object is left out and the line ends after the
    // token.
    QTest::newRow("cdb-extension-no-string") << CdbSyntax << QByteArray("stack")
                                             << int(CdbExtensionCommand) << expanded
                                             << QByteArray("!ext.stack -t 7\n");
    // A second command hidden behind a line break never reaches the debugger.
    QTest::newRow("gdb-line-feed") << GdbSyntax << QByteArray("x\nshell id") << 0 << none
                                   << QByteArray();
    // A carriage return is refused like a line feed, and quoting the console command does not
    // exempt it.
    QTest::newRow("gdb-console-carriage-return") << GdbSyntax << QByteArray("x\rshell id")
                                                 << int(ConsoleCommand) << none << QByteArray();
    QTest::newRow("lldb-line-feed") << LldbSyntax << QByteArray("f()\nshell") << 0 << none
                                    << QByteArray();
    // The zero character is in the arguments and not in the name, so both parts have to be
    // checked. It is built from a QChar because a literal would end there.
    QTest::newRow("cdb-nul-in-argument") << CdbSyntax << QByteArray("k") << 0
                                         << QJsonValue(QString(QChar(0)) + "x") << QByteArray();
}

void tst_DebuggerProtocol::frameCommand()
{
    QFETCH(DebuggerSyntax, syntax);
    QFETCH(QByteArray, function);
    QFETCH(int, flags);
    QFETCH(QJsonValue, args);
    QFETCH(QByteArray, line);

    DebuggerCommand cmd(function, flags);
    cmd.args = args;
    // An empty expected line stands for a refused command, which also has to report a soft
    // assertion.
    if (line.isEmpty())
        expectMessages({"^SOFT ASSERT: \"isSingleLine\\(text\\)\""});
    QCOMPARE(Debugger::Internal::frameCommand(cmd, 7, syntax, "!ext."), line);
}

void tst_DebuggerProtocol::decodeData_data()
{
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QByteArray>("encoded");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("messages");

    const QStringList none;
    const QStringList encodingError42{"^ENCODING ERROR: 42$"};
    const QString error = "<Encoding error>";
    // The base64 encodings 2 to 4 hold units in the byte order of the machine, so the test takes
    // the bytes from real integers and the rows hold on either byte order.
    const ushort hostA = 'A';
    const QByteArray hostUtf16A(reinterpret_cast<const char *>(&hostA), 2);
    const uint hostUcs4A = 'A';
    const QByteArray hostUcs4(reinterpret_cast<const char *>(&hostUcs4A), 4);
    // Expected dates are written by Qt itself, so the rows do not depend on how the Qt in use
    // spells a date.
    const QString epochUtc = QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC).toString(Qt::TextDate);

    // Bytes that are not printable appear as a backslash and their hex value, so the line feed
    // becomes \a and must not be mistaken for the C escape. The explicit length of 4 keeps the
    // zero byte in.
    QTest::newRow("raw") << 0 << QByteArray("a\n\0\xc8", 4) << QString("a\\a\\0\\c8") << none;
    // Decodes to a, b and the byte 1. Encodings whose row says quoted put quotes around the text.
    QTest::newRow("base64-quoted") << 1 << QByteArray("YWIB") << QString("\"ab\\1\"") << none;
    QTest::newRow("base64-utf16-quoted") << 2 << hostUtf16A.toBase64() << QString("\"A\"") << none;
    QTest::newRow("base64-ucs4-quoted") << 3 << hostUcs4.toBase64() << QString("\"A\"") << none;
    QTest::newRow("base64-utf16") << 4 << hostUtf16A.toBase64() << QString("A") << none;
    QTest::newRow("base64-bytes") << 5 << QByteArray("YWI=") << QString("ab") << none;
    QTest::newRow("hex-latin1") << 6 << QByteArray("616263") << QString("\"abc\"") << none;
    QTest::newRow("hex-latin1-high") << 6 << QByteArray("e4") << QString("\"\u00e4\"") << none;
    // A zero in the data does not end the text. The expected string is joined from parts because a
    // literal would stop at that character.
    QTest::newRow("hex-latin1-nul") << 6 << QByteArray("610062") << QString("\"a") + QChar(0) + QString("b\"") << none;
    QTest::newRow("hex-utf8-nul") << 28 << QByteArray("c3a40062") << QString::fromUtf8("\xc3\xa4") + QChar(0) + QString("b") << none;
    QTest::newRow("hex-utf16-le") << 7 << QByteArray("41004200") << QString("\"AB\"") << none;
    // Three bytes hold one whole UTF-16 unit, and the spare byte is dropped.
    QTest::newRow("hex-utf16-le-odd") << 7 << QByteArray("410042") << QString("\"A\"") << none;
    // Read with the lowest byte first, 00 f6 01 00 is 0x0001f600; the big-endian row further down
    // has the same number the other way round.
    QTest::newRow("hex-ucs4-le") << 8 << QByteArray("00f60100") << QString("\"\U0001F600\"") << none;
    // Gives 0x00200000, above the last code point 0x10ffff, so the replacement character takes its
    // place.
    QTest::newRow("hex-ucs4-beyond-unicode") << 8 << QByteArray("00002000")
                                             << QString("\"\uFFFD\"") << none;
    QTest::newRow("hex-utf8-quoted") << 9 << QByteArray("c3a4") << QString("\"\u00e4\"") << none;
    QTest::newRow("hex-ucs4-be") << 10 << QByteArray("0001f600") << QString("\"\U0001F600\"") << none;
    QTest::newRow("hex-utf16-be") << 11 << QByteArray("00410042") << QString("\"AB\"") << none;
    QTest::newRow("hex-utf16-be-odd") << 11 << QByteArray("0041004200") << QString("\"AB\"") << none;
    QTest::newRow("hex-utf16") << 12 << QByteArray("4100") << QString("A") << none;
    // Characters that are not hex digits are skipped, so blanks and dashes may separate the bytes.
    QTest::newRow("hex-skips-non-digits") << 28 << QByteArray("61 62-63") << QString("abc") << none;
    QTest::newRow("hex-utf8") << 28 << QByteArray("616263") << QString("abc") << none;
    // Day 0 stands for no date; 2440588 in the next row is the first of January 1970.
    QTest::newRow("julian-day-none") << 14 << QByteArray("0") << QString("(invalid)") << none;
    QTest::newRow("julian-day") << 14 << QByteArray("2440588")
                                << QDate(1970, 1, 1).toString(Qt::TextDate) << none;
    QTest::newRow("time-none") << 15 << QByteArray("-1") << QString("(invalid)") << none;
    QTest::newRow("time-midnight") << 15 << QByteArray("0") << QTime(0, 0).toString(Qt::TextDate)
                                   << none;
    // Milliseconds beyond one day start again at midnight: 86401000 - 86400000 = 1000, one second
    // past it.
    QTest::newRow("time-wraps") << 15 << QByteArray("86401000") << QTime(0, 0, 1).toString(Qt::TextDate)
                                << none;
    // The day and the milliseconds are separated by a slash; 3600000 ms is one hour. Either part
    // being invalid makes the whole value invalid, as the two rows below show.
    QTest::newRow("date-and-time") << 16 << QByteArray("2440588/3600000")
                                   << QDateTime(QDate(1970, 1, 1), QTime(1, 0)).toString(Qt::TextDate)
                                   << none;
    QTest::newRow("date-and-time-no-date") << 16 << QByteArray("0/5") << QString("(invalid)") << none;
    QTest::newRow("date-and-time-no-time") << 16 << QByteArray("2440588/-1") << QString("(invalid)")
                                           << none;
    QTest::newRow("array-element") << 20 << QByteArray("01") << QString()
                                   << QStringList{"^not implemented$"};
    QTest::newRow("float32") << 25 << QByteArray("3f800000") << QString("1") << none;
    // Floating point values are shown with six significant digits, so the text is shorter than the
    // exact value.
    QTest::newRow("float32-pi") << 25 << QByteArray("40490fdb") << QString("3.14159") << none;
    QTest::newRow("float64") << 26 << QByteArray("3ff0000000000000") << QString("1") << none;
    QTest::newRow("float64-large") << 26 << QByteArray("4415af1d78b58c40") << QString("1e+20") << none;
    // A wrong number of bytes gives two messages, first for the size and then for the encoding,
    // and the error text in place of a number.
    QTest::newRow("float32-three-bytes") << 25 << QByteArray("3f8000") << error
                                         << QStringList{"^SOFT ASSERT: \"s.size\\(\\) == 4\"",
                                                        "^ENCODING ERROR: 25$"};
    QTest::newRow("float64-four-bytes") << 26 << QByteArray("3f800000") << error
                                        << QStringList{"^SOFT ASSERT: \"s.size\\(\\) == 8\"",
                                                       "^ENCODING ERROR: 26$"};
    QTest::newRow("ipv6") << 27 << QByteArray("::1") << QString("::1") << none;
    QTest::newRow("ipv4") << 27 << QByteArray("10.0.0.1") << QString("10.0.0.1") << none;
    // The scope is hex of little-endian UTF-16: 6500, 7400, 6800 and 3000 are e, t, h and 0.
    QTest::newRow("ipv6-scope") << 27 << QByteArray("fe80::1%6500740068003000")
                                << QString("fe80::1%eth0") << none;
    QTest::newRow("ipv6-empty-scope") << 27 << QByteArray("fe80::1%") << QString("fe80::1") << none;
    QTest::newRow("no-address") << 27 << QByteArray("no address") << error
                                << QStringList{"^ENCODING ERROR: 27$"};
    // Five parts separated by slashes: milliseconds, the Qt::TimeSpec number, the offset in
    // seconds, the zone id in hex and the status. Here 1 is UTC and the zone is empty.
    QTest::newRow("date-time-utc") << 29 << QByteArray("0/1/0//0") << epochUtc << none;
    // The parts give the wall-clock time of that offset, not a UTC instant.
    QTest::newRow("date-time-offset") << 29 << QByteArray("3600000/2/3600//0")
                                      << QDateTime(QDate(1970, 1, 1), QTime(1, 0), Qt::OffsetFromUTC,
                                                   3600).toString(Qt::TextDate)
                                      << none;
    // 555443 is hex for UTC, looked up as a time zone id because the spec is 3.
    QTest::newRow("date-time-utc-zone") << 29 << QByteArray("0/3/0/555443/0")
                                        << QDateTime(QDate(1970, 1, 1), QTime(0, 0),
                                                     QTimeZone("UTC")).toString(Qt::TextDate)
                                        << none;
    QTest::newRow("date-time-unknown-zone") << 29 << QByteArray("0/3/0/4e6f2f5375636858/0")
                                            << QString("<unavailable>") << none;
    // The status 1 at the end says that there is no date, as in the splitDateTime() table, and the
    // result is an empty text.
    QTest::newRow("date-time-no-date") << 29 << QByteArray("0/1/0//1") << QString() << none;
    // With the later parts missing, the value is taken as local time, which is also what a
    // QDateTime made without a spec uses.
    QTest::newRow("date-time-short") << 29 << QByteArray("0") << QDateTime(QDate(1970, 1, 1), QTime(0, 0))
                                                                  .toString(Qt::TextDate)
                                     << none;
    QTest::newRow("empty") << 30 << QByteArray() << QString("<empty>") << none;
    QTest::newRow("uninitialized") << 31 << QByteArray() << QString("<uninitialized>") << none;
    QTest::newRow("invalid") << 32 << QByteArray() << QString("<invalid>") << none;
    QTest::newRow("not-accessible") << 33 << QByteArray() << QString("<not accessible>") << none;
    // For the two item counts the encoded text is the number itself and is inserted as it stands;
    // the other placeholders nearby need no data.
    QTest::newRow("items") << 34 << QByteArray("3") << QString("<3 items>") << none;
    QTest::newRow("at-least-items") << 35 << QByteArray("100") << QString("<at least 100 items>")
                                    << none;
    QTest::newRow("not-callable") << 36 << QByteArray() << QString("<not callable>") << none;
    QTest::newRow("null-reference") << 37 << QByteArray() << QString("<null reference>") << none;
    QTest::newRow("optimized-out") << 38 << QByteArray() << QString("<optimized out>") << none;
    QTest::newRow("empty-structure") << 39 << QByteArray() << QString("{...}") << none;
    QTest::newRow("undefined") << 40 << QByteArray() << QString("Undefined") << none;
    QTest::newRow("null") << 41 << QByteArray() << QString("Null") << none;
    // A number just past the known encodings gives the error text and a message, and so does a
    // negative one.
    QTest::newRow("42") << 42 << QByteArray("00") << error << encodingError42;
    QTest::newRow("negative") << -1 << QByteArray("00") << error
                              << QStringList{"^ENCODING ERROR: -1$"};
}

void tst_DebuggerProtocol::decodeData()
{
    QFETCH(int, encoding);
    QFETCH(QByteArray, encoded);
    QFETCH(QString, text);
    QFETCH(QStringList, messages);

    expectMessages(messages);
    QCOMPARE(Debugger::Internal::decodeData(encoded, encoding), text);
}

void tst_DebuggerProtocol::encodingFromName_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("encoding");

    // The names here have to stay paired with the numbers used in the decodeData() table.
    QTest::newRow("utf16") << QByteArray("utf16") << 7;
    QTest::newRow("empty") << QByteArray("empty") << 30;
    QTest::newRow("minimumitemcount") << QByteArray("minimumitemcount") << 35;
    QTest::newRow("undefined") << QByteArray("undefined") << 40;
    QTest::newRow("null") << QByteArray("null") << 41;
    QTest::newRow("itemcount") << QByteArray("itemcount") << 34;
    QTest::newRow("notaccessible") << QByteArray("notaccessible") << 33;
    // A text that is no known name is read as a number, so 25 is encoding 25; a word such as abc
    // is no number either and falls back to 0.
    QTest::newRow("number") << QByteArray("25") << 25;
    QTest::newRow("word") << QByteArray("abc") << 0;
    QTest::newRow("case-matters") << QByteArray("Null") << 0;
}

void tst_DebuggerProtocol::encodingFromName()
{
    QFETCH(QByteArray, name);
    QFETCH(int, encoding);
    QCOMPARE(int(Debugger::Internal::encodingFromName(name)), encoding);
}

void tst_DebuggerProtocol::splitDateTime_data()
{
    QTest::addColumn<qint64>("msecs");
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("julianDay"); // -1: no date
    QTest::addColumn<int>("timeOfDay");    // -1: no time

    QTest::newRow("epoch") << qint64(0) << 0 << qint64(2440588) << 0;
    // Division has to round down and not towards zero: one millisecond before the epoch belongs to
    // the day before, 2440587, at 86400000 - 1 = 86399999.
    QTest::newRow("minus-one") << qint64(-1) << 0 << qint64(2440587) << 86399999;
    QTest::newRow("one-day") << qint64(86400000) << 0 << qint64(2440589) << 0;
    QTest::newRow("minus-one-day") << qint64(-86400000) << 0 << qint64(2440587) << 0;
    // One step past a whole day backwards: -86400001 is two days back plus 86399999 ms, hence
    // 2440588 - 2 = 2440586.
    QTest::newRow("minus-one-day-and-one") << qint64(-86400001) << 0 << qint64(2440586) << 86399999;
    // 90000000 = 86400000 + 3600000, so one day and one hour.
    QTest::newRow("day-and-hour") << qint64(90000000) << 0 << qint64(2440589) << 3600000;
    // Status 1 suppresses the date and 2 the time; the other half is still filled in.
    QTest::newRow("no-date") << qint64(5) << 1 << qint64(-1) << 5;
    QTest::newRow("no-time") << qint64(5) << 2 << qint64(2440588) << -1;
    // C++ division truncates towards zero, giving -106751991167 days for the smallest value, so
    // one more is taken off to get the rounded-down day. Shows that the split does not overflow at
    // the end of the range.
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << 2
                              << qint64(2440588) + std::numeric_limits<qint64>::min() / 86400000 - 1
                              << -1;
}

void tst_DebuggerProtocol::splitDateTime()
{
    QFETCH(qint64, msecs);
    QFETCH(int, status);
    QFETCH(qint64, julianDay);
    QFETCH(int, timeOfDay);

    QDate date;
    QTime time;
    Debugger::Internal::splitDateTime(msecs, status, &date, &time);
    // An invalid date or time is mapped to -1, the value that the table uses for a missing half.
    QCOMPARE(date.isValid() ? date.toJulianDay() : -1, julianDay);
    QCOMPARE(time.isValid() ? time.msecsSinceStartOfDay() : -1, timeOfDay);
}

void tst_DebuggerProtocol::debuggerVersion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("build");
    QTest::addColumn<bool>("isMac");
    QTest::addColumn<bool>("isQnx");

    // The version is packed as major * 10000 + minor * 100 + patch: 7.8.1 gives 70000 + 800 + 1 =
    // 70801. The next number in the text, the 2014, ends up as the build.
    QTest::newRow("gdb-7.8.1") << QString("GNU gdb (GDB) 7.8.1\nCopyright (C) 2014 Free Software "
                                          "Foundation, Inc.\n")
                               << 70801 << 2014 << false << false;
    // The 13.1 in parentheses must not be taken for the version; 7.6.50 gives 70650 and the number
    // after it the build.
    QTest::newRow("opensuse") << QString("GNU gdb (GDB; openSUSE 13.1) 7.6.50.20130731-cvs")
                              << 70650 << 20130731 << false << false;
    // A missing patch level counts as 0, so 13.1 gives 130100. The build is the 3 behind the dash
    // and not the year in the second line.
    QTest::newRow("debian") << QString("GNU gdb (Debian 13.1-3) 13.1\nCopyright (C) 2023 Free "
                                       "Software Foundation, Inc.")
                            << 130100 << 3 << false << false;
    // A version inside the parentheses may belong to another tool: 8.1 has to win over 4.9.2, and
    // without a further number the build is 0.
    QTest::newRow("builder-tag") << QString("GNU gdb (GDB built by mingw-builds 4.9.2) 8.1\n")
                                 << 80100 << 0 << false << false;
    // Here the build comes from the number at the end of the parentheses, 1708, and not from the
    // date behind the version.
    QTest::newRow("mac") << QString("GNU gdb 6.3.50-20050815 (Apple version gdb-1708)")
                         << 60350 << 1708 << true << false;
    QTest::newRow("qnx") << QString("GNU gdb (GDB) 7.6.1 for qnx") << 70601 << 0 << false << true;
    // These are the Unicode digits 7 and 8 of another script; they count by their digit value, so
    // the result equals that of 7.8.
    QTest::newRow("arabic-indic-digits") << QString::fromUtf8("gdb \u0667.\u0668") << 70800 << 0
                                         << false << false;
    QTest::newRow("no-digits") << QString("no version here") << 0 << 0 << false << false;
    QTest::newRow("empty") << QString() << 0 << 0 << false << false;
}

void tst_DebuggerProtocol::debuggerVersion()
{
    QFETCH(QString, text);
    QFETCH(int, version);
    QFETCH(int, build);
    QFETCH(bool, isMac);
    QFETCH(bool, isQnx);

    // All four outputs start with values that no row expects, so an output that the function
    // leaves unset fails the comparison.
    int gotVersion = -1;
    int gotBuild = -1;
    bool gotMac = !isMac;
    bool gotQnx = !isQnx;
    parseDebuggerVersion(text, &gotVersion, &gotBuild, &gotMac, &gotQnx);
    QCOMPARE(gotVersion, version);
    QCOMPARE(gotBuild, build);
    QCOMPARE(gotMac, isMac);
    QCOMPARE(gotQnx, isQnx);
}

// Runs with a QCoreApplication, so the tests need no display; code that uses widgets could not be
// added here without changing the macro.
QTEST_GUILESS_MAIN(tst_DebuggerProtocol)

#include "tst_debuggerprotocol.moc"

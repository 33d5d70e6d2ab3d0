/*
 * Checks how debugger output becomes watch items, from parsing a record to showing an item. Text
 * is wrapped into a GdbMi tuple and handed to parseItemRecord(), which reports the top item, its
 * children and packed array data through separate callbacks; small helpers collect those calls in
 * vectors so the tests can compare them. Array data goes on to decodeArrayData(), which turns hex
 * text into one item per element, while readNumericVector() reads raw bytes into doubles. The
 * other tests call WatchData's setters and the type-name predicates directly. The tests share no
 * state, as the fixture has no data members.
 */
#include <debugger/debuggerprotocol.h>
#include <debugger/watchdata.h>

#include <QtTest>

#include <limits>

using namespace Debugger::Internal;

namespace {

// Callers pass only the key="value" list; the braces added here make it one tuple, so an empty
// text becomes the empty record {}.
GdbMi record(const QByteArray &text)
{
    GdbMi mi;
    mi.parseText('{' + text + '}');
    return mi;
}

// Collects what the three callbacks of parseItemRecord() deliver. Items and children are appended,
// so their order is the order of the calls.
struct Parsed
{
    QVector<WatchData> items;
    QVector<WatchData> children;
    // Runs parallel to children: both are appended in the same callback, so index i is the raw
    // record of child i.
    QVector<QByteArray> childRecords;
    QVector<WatchData> arrayTemplates;
    // Still hex text, exactly as the parser handed it over. A second array callback would
    // overwrite it, which is why tests check the size of arrayTemplates as well.
    QByteArray arrayData;
    // Stays -1 when the array callback does not run.
    int arrayEncoding = -1;
};

// The lambdas capture the local p by reference, so this works only because the parser makes its
// calls before it returns.
Parsed parse(const QByteArray &text, const WatchData &data0 = WatchData())
{
    Parsed p;
    parseItemRecord(
        data0, record(text), [&](const WatchData &d) { p.items.append(d); },
        [&](const WatchData &d, const GdbMi &child) {
            p.children.append(d);
            p.childRecords.append(child.toString());
        },
        [&](const WatchData &t, const QByteArray &data, int encoding) {
            p.arrayTemplates.append(t);
            p.arrayData = data;
            p.arrayEncoding = encoding;
        });
    return p;
}

// Sets just the two naming fields and leaves the rest at their defaults. It is also used for
// "watch." items, as the iname is taken as given.
WatchData local(const QByteArray &iname, const QString &name)
{
    WatchData d;
    d.iname = iname;
    d.name = name;
    return d;
}

// Takes hex text, not raw bytes, and returns the decoded elements in order. An unknown encoding
// gives an empty vector.
QVector<WatchData> decode(const WatchData &tmplate, const QByteArray &hex, int encoding)
{
    QVector<WatchData> items;
    decodeArrayData([&](const WatchData &d) { items.append(d); }, tmplate, hex, encoding);
    return items;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is not a
// test itself: it fills the rows with which the slot of the same name is then run.
class tst_WatchData : public QObject
{
    Q_OBJECT

private slots:
    void emptyRecordKeepsTheStartingRecord();
    void recordFields();
    void childCounts_data();
    void childCounts();
    void childrenNamesAndAddresses();
    void arrayDataWinsOverChildren();
    void vectorRecordThroughTheArrayDecoder();
    void valueEncodings();

    void assignValue_data();
    void assignValue();
    void assignType_data();
    void assignType();
    void assignAddress();
    void inameAndPointerHelpers();
    void typePredicates_data();
    void typePredicates();

    void toolTip();
    void shadowedName();

    void decodeArray_data();
    void decodeArray();
    void decodeArrayItems();
    void unknownEncodings();
    void numericVector();
};

void tst_WatchData::emptyRecordKeepsTheStartingRecord()
{
    WatchData data0 = local("local.x", "x");
    data0.value = "7";
    data0.type = "Foo";
    // Differs on purpose from the state expected below, to show that the starting state is not
    // carried over.
    data0.state = WatchData::NeedsChildren;
    // An empty record still reports its top item once.
    const Parsed p = parse("");
    QCOMPARE(p.items.size(), 1);
    QCOMPARE(p.children.size(), 0);
    QCOMPARE(p.arrayTemplates.size(), 0);

    const Parsed q = parse("iname=\"local.other\",name=\"other\"", data0);
    const WatchData &d = q.items.at(0);
    // The top item's own "iname" and "name" are never read.
    QCOMPARE(d.iname, QByteArray("local.x"));
    QCOMPARE(d.name, QString("x"));
    QCOMPARE(d.value, QString("7"));
    QCOMPARE(d.type, QByteArray("Foo"));
    // The value "7" is inherited, yet the item counts as lacking one because the record brought
    // none. NeedsChildren from the starting record is gone too.
    QCOMPARE(d.state, int(WatchData::NeedsValue));
}

void tst_WatchData::recordFields()
{
    WatchData data0 = local("local.p", "p");
    // A size other than the default, so that ignoring "big" can be told apart from resetting the
    // field.
    data0.size = 12;
    Parsed p = parse("type=\"Foo *\",value=\"0x1234\",editvalue=\"6869\",editformat=\"2\","
                     "editencoding=\"5\",valueelided=\"-1\",bitpos=\"3\",bitsize=\"5\","
                     "origaddr=\"0x2000\",address=\"0x3000\",size=\"big\","
                     "valueenabled=\"false\",valueeditable=\"maybe\"", data0);
    WatchData d = p.items.at(0);
    QCOMPARE(d.type, QByteArray("Foo *"));
    QCOMPARE(d.value, QString("0x1234"));
    // The record has no child count, so the answer comes from the pointer type with its non-null
    // value.
    QVERIFY(d.hasChildren);
    // The edit value stays encoded; only its format and encoding numbers are stored beside it for
    // later use.
    QCOMPARE(d.editvalue, QByteArray("6869"));
    QCOMPARE(d.editformat, 2);
    QCOMPARE(d.editencoding, 5);
    QCOMPARE(d.elided, -1);
    QCOMPARE(d.bitpos, 3);
    QCOMPARE(d.bitsize, 5);
    QCOMPARE(d.origaddr, quint64(0x2000));
    QCOMPARE(d.address, quint64(0x3000));
    QCOMPARE(d.exp, QByteArray("p")); // a top-level local by its name
    QCOMPARE(d.size, 12);             // an unparsable size changes nothing
    QVERIFY(!d.valueEnabled);
    QVERIFY(d.valueEditable);         // an unknown text changes nothing
    QCOMPARE(d.state & WatchData::NeedsValue, 0);

    // "exp" overrides the expression derived from the address.
    p = parse("address=\"0x3000\",exp=\"*q\",size=\"8\",valueeditable=\"false\"",
              local("local.p.x", "x"));
    d = p.items.at(0);
    QCOMPARE(d.exp, QByteArray("*q"));
    QCOMPARE(d.size, 8);
    QVERIFY(!d.valueEditable);
}

// Keys are applied in the order they stand in the record, so the rows vary the order as well as
// the values. A count also replaces what the type alone suggests: "int" with numchild 1 has
// children, "Foo" with numchild 0 has none.
void tst_WatchData::childCounts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("hasChildren");

    QTest::newRow("numchild 0") << QByteArray("numchild=\"0\"") << false;
    QTest::newRow("numchild 3") << QByteArray("numchild=\"3\"") << true;
    QTest::newRow("haschild 1") << QByteArray("haschild=\"1\"") << true;
    QTest::newRow("the later key wins") << QByteArray("numchild=\"0\",haschild=\"1\"") << true;
    QTest::newRow("haschild 0 after numchild") << QByteArray("numchild=\"2\",haschild=\"0\"") << false;
    QTest::newRow("type guess, then count") << QByteArray("type=\"int\",numchild=\"1\"") << true;
    QTest::newRow("count 0 over a guess") << QByteArray("type=\"Foo\",numchild=\"0\"") << false;
}

void tst_WatchData::childCounts()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, hasChildren);
    const WatchData d = parse(text).items.at(0);
    QCOMPARE(d.hasChildren, hasChildren);
    // Deciding for children never asks for them; the tree does that.
    QCOMPARE(d.state & WatchData::NeedsChildren, 0);
}

// Covers the ways a child gets its name and iname. Without a name, the position serves for both:
// child 0 is "[0]" and local.s.0. A numeric name is shown in brackets, a plain one as it is. An
// explicit iname is taken whole, but the shown name then still comes from the position. A key is
// decoded for display, 6b6579 becoming "key" in quotes, while the iname uses the position, 4.
void tst_WatchData::childrenNamesAndAddresses()
{
    Parsed p = parse("childtype=\"int\",addrbase=\"0x1000\",addrstep=\"4\","
                     "children=[{value=\"1\"},{name=\"3\"},{name=\"x\"},{iname=\"local.s.own\"},"
                     "{key=\"6b6579\",keyencoded=\"6\"}]",
                     local("local.s", "s"));
    QCOMPARE(p.children.size(), 5);
    const QStringList names = {"[0]", "[3]", "x", "[3]", "\"key\""};
    const QList<QByteArray> inames = {"local.s.0", "local.s.3", "local.s.x", "local.s.own",
                                      "local.s.4"};
    for (int i = 0; i < p.children.size(); ++i) {
        const WatchData &c = p.children.at(i);
        QCOMPARE(c.iname, inames.at(i));
        QCOMPARE(c.name, names.at(i));
        QCOMPARE(c.type, QByteArray("int"));
        QVERIFY(!c.hasChildren);
        // The address follows the position, not the name: the child named 3 stands at position 1
        // and gets 0x1004, not 0x100c.
        QCOMPARE(c.address, quint64(0x1000 + 4 * i));
        QCOMPARE(c.exp, "*(int*)0x" + QByteArray::number(0x1000 + 4 * i, 16));
    }
    QCOMPARE(p.childRecords.at(0), QByteArray("{value=\"1\"}"));

    // Step 0: the children keep the template's address.
    p = parse("addrbase=\"0x1000\",addrstep=\"0\",children=[{name=\"a\"}]", local("local.s", "s"));
    QCOMPARE(p.children.at(0).address, quint64(0));
    QVERIFY(p.children.at(0).exp.isEmpty());
}

void tst_WatchData::arrayDataWinsOverChildren()
{
    // The parser passes array data on without decoding it, so "00ff" will do here although two
    // bytes are too few for one double.
    const Parsed p = parse("childtype=\"double\",addrbase=\"010\",arraydata=\"00ff\","
                           "arrayencoding=\"26\",children=[{name=\"a\"}]",
                           local("local.arr", "arr"));
    QCOMPARE(p.children.size(), 0);
    QCOMPARE(p.arrayTemplates.size(), 1);
    const WatchData &t = p.arrayTemplates.at(0);
    // The trailing dot is part of the template: the decoder appends just the index to get
    // local.arr.0 and so on.
    QCOMPARE(t.iname, QByteArray("local.arr."));
    QCOMPARE(t.address, quint64(8)); // a leading 0 reads octal
    QCOMPARE(t.type, QByteArray("double"));
    QCOMPARE(p.arrayData, QByteArray("00ff"));
    QCOMPARE(p.arrayEncoding, 26);
}

// Joins parser and decoder as a caller would. Both feed the same store, so the vector itself must
// arrive first and its elements after it.
void tst_WatchData::vectorRecordThroughTheArrayDecoder()
{
    QVector<WatchData> items;
    const auto store = [&](const WatchData &d) { items.append(d); };
    parseItemRecord(local("local.v", "v"),
                    record("type=\"std::vector<int, std::allocator<int> >\",value=\"<3 items>\","
                           "numchild=\"3\",childtype=\"int\",childnumchild=\"0\",addrbase=\"0x1000\","
                           "arraydata=\"010000000200000003000000\",arrayencoding=\"19\""),
                    store, {}, [&](const WatchData &t, const QByteArray &data, int encoding) {
                        decodeArrayData(store, t, data, encoding);
                    });
    QCOMPARE(items.size(), 4);
    QVERIFY(items.at(0).hasChildren);
    // Item 0 is the vector, so element n sits at index n + 1. The 24 hex digits are 12 bytes, or
    // three 4-byte integers with the low byte first: 02000000 is 2, at 0x1000 + 4.
    for (int i = 1; i <= 3; ++i) {
        const WatchData &c = items.at(i);
        QCOMPARE(c.iname, "local.v." + QByteArray::number(i - 1));
        QCOMPARE(c.name, QString("[%1]").arg(i - 1));
        QCOMPARE(c.value, QString::number(i));
        QCOMPARE(c.exp, "*(int*)0x" + QByteArray::number(0x1000 + 4 * (i - 1), 16));
        // Nothing is left to fetch: the decoder supplies value, type and address together.
        QCOMPARE(c.state, 0);
        QVERIFY(!c.hasChildren);
    }
}

void tst_WatchData::valueEncodings()
{
    // A special encoding gives its text even without a value.
    WatchData d = parse("valueencoded=\"notaccessible\"").items.at(0);
    QVERIFY(!d.value.isEmpty());
    QCOMPARE(d.state & WatchData::NeedsValue, 0);

    d = parse("value=\"414243\",valueencoded=\"6\"").items.at(0);
    // The bytes 41, 42 and 43 are A, B and C; the quotes are added by the encoding.
    QCOMPARE(d.value, QString("\"ABC\""));

    d = parse("type=\"int\"").items.at(0);
    QVERIFY(d.state & WatchData::NeedsValue);
}

// Rows pair a type with the debugger's text, since the same text can be read differently: "65 'A'"
// loses its character part for unsigned char but is kept whole for Foo.
void tst_WatchData::assignValue_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("hasChildren");

    QTest::newRow("pointer cast") << QByteArray("Foo *") << "(Foo *) 0x1234" << "0x1234" << true;
    // A null pointer leads nowhere, so it must not be expandable, unlike the same type with
    // 0x1234.
    QTest::newRow("null pointer") << QByteArray("Foo *") << "0x0" << "0x0" << false;
    QTest::newRow("<null> pointer") << QByteArray("Foo * const") << "<null>" << "<null>" << false;
    // A character pointer keeps its string in the value and has no children, though it is not
    // null.
    QTest::newRow("char pointer") << QByteArray("const char *") << "0x4000 \"hi\""
                                  << "0x4000 \"hi\"" << false;
    // The braces only say that there is a structure inside; they become an empty value plus the
    // children flag.
    QTest::newRow("braces") << QByteArray("Foo") << "{...}" << "" << true;
    QTest::newRow("char code") << QByteArray("unsigned char") << "65 'A'" << "65" << false;
    QTest::newRow("quote, not char") << QByteArray("Foo") << "65 'A'" << "65 'A'" << false;
    // For a reference the address up to the colon is dropped and only the value after it remains.
    QTest::newRow("reference") << QByteArray("Foo") << "@0x7ff0: 42" << "42" << false;
    QTest::newRow("last cast wins") << QByteArray("Bar") << "(A) 0x1 (B) 0x2" << "0x2" << false;
    QTest::newRow("plain") << QByteArray("int") << "42" << "42" << false;
}

void tst_WatchData::assignValue()
{
    QFETCH(QByteArray, type);
    QFETCH(QString, text);
    QFETCH(QString, value);
    QFETCH(bool, hasChildren);
    WatchData d;
    d.type = type;
    d.assignValue(text);
    QCOMPARE(d.value, value);
    QCOMPARE(d.hasChildren, hasChildren);
    QCOMPARE(d.state & WatchData::NeedsValue, 0);
    // Pointers that cannot be expanded must also lose the request for children, or it would remain
    // open with nothing to fetch.
    if (!hasChildren && type.contains('*'))
        QCOMPARE(d.state & WatchData::NeedsChildren, 0);
}

// Qualifiers and the words struct and class are cut from the ends together with stray blanks, so
// "const struct Foo const " becomes "Foo". A const after the star goes, as it concerns the pointer
// itself.
void tst_WatchData::assignType_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("hasChildren");
    QTest::addColumn<bool>("needsChildren");

    QTest::newRow("qualifiers") << QByteArray("const struct Foo const ") << QByteArray("Foo") << true << true;
    QTest::newRow("volatile class") << QByteArray(" volatile class Bar") << QByteArray("Bar") << true << true;
    QTest::newRow("int") << QByteArray("int") << QByteArray("int") << false << false;
    QTest::newRow("pointer") << QByteArray("Foo *") << QByteArray("Foo *") << true << true;
    QTest::newRow("const pointer") << QByteArray("Foo * const") << QByteArray("Foo *") << true << true;
    // What a pointer or reference leads to keeps its const.
    QTest::newRow("char pointer") << QByteArray("const char *") << QByteArray("const char *") << false << false;
    QTest::newRow("const reference") << QByteArray("const std::vector<int> &")
                                     << QByteArray("const std::vector<int> &") << true << true;
    QTest::newRow("QString") << QByteArray("QString") << QByteArray("QString") << false << false;
    // No word boundary: the five letters go wherever they stand at the end.
    QTest::newRow("trailing letters") << QByteArray("Myconst") << QByteArray("My") << true << true;
}

void tst_WatchData::assignType()
{
    QFETCH(QByteArray, in);
    QFETCH(QByteArray, type);
    QFETCH(bool, hasChildren);
    QFETCH(bool, needsChildren);
    WatchData d;
    // The second argument asks for a guess about children from the type. With false, as below, the
    // state stays that of a new item.
    d.assignType(in, true);
    QCOMPARE(d.type, type);
    QCOMPARE(d.hasChildren, hasChildren);
    QCOMPARE(bool(d.state & WatchData::NeedsChildren), needsChildren);

    WatchData unguessed;
    unguessed.assignType("int", false);
    QCOMPARE(unguessed.state, int(WatchData::InitialState));
}

void tst_WatchData::assignAddress()
{
    WatchData top = local("local.p", "p");
    top.assignAddress(0x1000);
    // The name is enough to evaluate a top-level local, so its address does not enter the
    // expression.
    QCOMPARE(top.exp, QByteArray("p"));

    WatchData member = local("local.p.x", "x");
    // The type must be set before the address, because the expression is built from it at that
    // moment.
    member.type = "std::vector<int>";
    member.assignAddress(0xbeef);
    // A type name that is more than a simple word is put in single quotes inside the cast; "int"
    // further down is not.
    QCOMPARE(member.exp, QByteArray("*('std::vector<int>'*)0xbeef"));
    member.assignAddress(0x10);
    QCOMPARE(member.exp, QByteArray("*('std::vector<int>'*)0xbeef")); // never replaced
    QCOMPARE(member.address, quint64(0x10));
    QCOMPARE(member.addressAsHex(), QByteArray("0x10"));
    member.address = 0;
    QVERIFY(member.addressAsHex().isEmpty());

    // "watch.0" has as many parts as "local.p", but its name is not used as an expression, so it
    // gets the cast form.
    WatchData watcher = local("watch.0", "w");
    watcher.type = "int";
    watcher.assignAddress(0x20);
    QCOMPARE(watcher.exp, QByteArray("*(int*)0x20"));
}

// An ancestor's iname must be followed by a dot in the descendant's. A plain prefix test would
// make local.a the parent of local.ab, and watch.1 that of watch.10. An item is not its own
// ancestor.
void tst_WatchData::inameAndPointerHelpers()
{
    const WatchData a = local("local.a", "a");
    QVERIFY(a.isAncestorIName("local.a.b"));
    QVERIFY(a.isAncestorIName("local.a.b.c"));
    QVERIFY(!a.isAncestorIName("local.ab"));
    QVERIFY(!a.isAncestorIName("local.a"));
    QVERIFY(!a.isAncestorIName("local"));
    QVERIFY(!local("watch.1", "").isAncestorIName("watch.10"));

    // The name alone is not enough: "[vptr]" passes with an empty type or one such as "__fptr()",
    // but not with "int".
    WatchData v = local("local.this.x", "[vptr]");
    QVERIFY(v.isVirtualTablePointer());
    v.type = "int";
    QVERIFY(!v.isVirtualTablePointer());
    v.type = "__fptr()";
    QVERIFY(v.isVirtualTablePointer());
}

void tst_WatchData::typePredicates_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("integral");
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<bool>("pointer");
    QTest::addColumn<int>("kind");

    // The enum is carried as int so that the test table needs no metatype for it.
    const int none = int(ChildKind::HasNone);
    const int has = int(ChildKind::HasChildren);
    const int may = int(ChildKind::MayHaveSome);
    QTest::newRow("int") << QByteArray("int") << true << true << false << none;
    QTest::newRow("long unsigned int") << QByteArray("long unsigned int") << true << true << false << none;
    QTest::newRow("unsigned long long int") << QByteArray("unsigned long long int") << true << true << false << none;
    QTest::newRow("std::size_t") << QByteArray("std::size_t") << true << true << false << none;
    QTest::newRow("quint64") << QByteArray("quint64") << true << true << false << none;
    QTest::newRow("long long") << QByteArray("long long") << false << false << false << may;
    QTest::newRow("qreal") << QByteArray("qreal") << false << true << false << none;
    QTest::newRow("empty") << QByteArray() << false << false << false << may;
    // Character pointers are the exception among pointers: still a pointer by name, but without
    // children.
    QTest::newRow("char const *") << QByteArray("char const *") << false << false << true << none;
    QTest::newRow("Foo * const") << QByteArray("Foo * const") << false << false << true << has;
    QTest::newRow("QString") << QByteArray("QString") << false << false << false << none;
    QTest::newRow("Foo") << QByteArray("Foo") << false << false << false << may;
}

void tst_WatchData::typePredicates()
{
    QFETCH(QByteArray, type);
    QFETCH(bool, integral);
    QFETCH(bool, numeric);
    QFETCH(bool, pointer);
    QFETCH(int, kind);
    QCOMPARE(isIntegralTypeName(type), integral);
    QCOMPARE(isNumericTypeName(type), numeric);
    QCOMPARE(isPointerTypeName(type), pointer);
    QCOMPARE(int(guessChildKind(type)), kind);
}

void tst_WatchData::toolTip()
{
    WatchData d = local("local.x", "<b>x</b>");
    d.type = "int";
    // A plain "0" gets a single value row, without the other number bases.
    d.value = "0";
    QString html = d.toolTipHtml();
    QVERIFY(html.startsWith("<html><body><table>"));
    QVERIFY(html.endsWith("</table></body></html>"));
    QVERIFY(html.contains("<tr><td>Name</td><td>:</td><td>&lt;b&gt;x&lt;/b&gt;</td></tr>"));
    QVERIFY(html.contains("<tr><td>Value</td><td>:</td><td>0</td></tr>"));
    QCOMPARE(html.count("<tr>"), 5);
    QVERIFY(!html.contains("Object Address"));

    // The largest 64-bit number would show any signed or narrowed conversion: it must give 16 f
    // digits, 64 binary ones and, as 64 is 1 + 21 * 3, an octal 1 followed by 21 sevens.
    d.value = QString::number(std::numeric_limits<quint64>::max());
    d.address = 0x401000;
    d.origaddr = 0x10;
    d.size = 8;
    d.displayType = "Line\none";
    html = d.toolTipHtml();
    QVERIFY(html.contains("<td>(dec)  18446744073709551615</td>"));
    // Two empty cells keep the further bases lined up under the Value row.
    QVERIFY(html.contains("<tr><td></td><td></td><td>(hex)  ffffffffffffffff</td></tr>"));
    QVERIFY(html.contains("<td>(oct)  1777777777777777777777</td>"));
    QVERIFY(html.contains("<td>(bin)  " + QString(64, '1') + "</td>"));
    QVERIFY(html.contains("<td>Line<br>one</td>"));
    // Addresses are padded to groups of four hex digits joined by colons: 0x401000 becomes
    // 0x0040:1000, and 0x10 becomes 0x0010.
    QVERIFY(html.contains("<td>0x0040:1000</td>"));
    QVERIFY(html.contains("<td>Pointer Address</td><td>:</td><td>0x0010</td>"));
    QVERIFY(html.contains("<td>8 bytes</td>"));
    QVERIFY(html.contains("<td>Internal ID</td><td>:</td><td>local.x</td>"));
    // Seven rows more than before: hex, octal and binary, the display type, both addresses and the
    // size.
    QCOMPARE(html.count("<tr>"), 12);

    // One character over the limit is cut to 1000 and marked; exactly 1000, as tested next, stays
    // whole. The marker's angle brackets are escaped like other text.
    d.value = QString(1001, 'v');
    html = d.toolTipHtml();
    QVERIFY(html.contains("<td>" + QString(1000, 'v') + " ... &lt;cut off&gt;</td>"));
    d.value = QString(1000, 'v');
    QVERIFY(d.toolTipHtml().contains("<td>" + QString(1000, 'v') + "</td>"));
}

void tst_WatchData::shadowedName()
{
    QCOMPARE(WatchData::shadowedDisplayName("x", 0), QString("x"));
    QCOMPARE(WatchData::shadowedDisplayName("x", 2), QString("x <shadowed 2>"));
    // The name looks like a placeholder. Filling in name and level with two chained arg() calls
    // would replace this %2 as well and give "1 <shadowed 1>".
    QCOMPARE(WatchData::shadowedDisplayName("%2", 1), QString("%2 <shadowed 1>"));
}

// Multi-byte elements are read low byte first: feff is 0xfffe, or -2 as int16, and abaaaa3e is the
// float 0x3eaaaaab, printed with six significant digits.
void tst_WatchData::decodeArray_data()
{
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<QStringList>("values");

    QTest::newRow("int8") << 17 << QByteArray("ff01") << QStringList{"-1", "1"};
    QTest::newRow("uint8 is no char") << 21 << QByteArray("41ff") << QStringList{"65", "255"};
    QTest::newRow("int16") << 18 << QByteArray("feff") << QStringList{"-2"};
    // Seven bytes hold one whole element; the three left over are dropped rather than padded.
    QTest::newRow("int32 drops a tail") << 19 << QByteArray("01000000ffffff") << QStringList{"1"};
    QTest::newRow("uint32") << 23 << QByteArray("ffffffff") << QStringList{"4294967295"};
    QTest::newRow("int64") << 20 << QByteArray("ffffffffffffffff") << QStringList{"-1"};
    QTest::newRow("uint64") << 24 << QByteArray("FFFFFFFFFFFFFFFF") << QStringList{"18446744073709551615"};
    QTest::newRow("float third") << 25 << QByteArray("abaaaa3e") << QStringList{"0.333333"};
    QTest::newRow("double tenth") << 26 << QByteArray("9a9999999999b93f") << QStringList{"0.1"};
    QTest::newRow("separators skipped") << 17 << QByteArray("0a 0b-0c") << QStringList{"10", "11", "12"};
    // Digits are paired from the left: 0a gives 10 and the last 0 has no partner. Pairing from the
    // right would give 0 and -96.
    QTest::newRow("lone digit dropped") << 17 << QByteArray("0a0") << QStringList{"10"};
    QTest::newRow("empty") << 19 << QByteArray() << QStringList();
    QTest::newRow("no digits") << 17 << QByteArray("xyz") << QStringList();
}

void tst_WatchData::decodeArray()
{
    QFETCH(int, encoding);
    QFETCH(QByteArray, hex);
    QFETCH(QStringList, values);
    QStringList seen;
    for (const WatchData &d : decode(WatchData(), hex, encoding))
        seen.append(d.value);
    QCOMPARE(seen, values);
}

void tst_WatchData::decodeArrayItems()
{
    WatchData t;
    t.iname = "local.arr.";
    t.address = 0x1000;
    t.type = "int";
    t.hasChildren = true;
    QVector<WatchData> items = decode(t, "010000000200000003000000", 19);
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(2).iname, QByteArray("local.arr.2"));
    QCOMPARE(items.at(2).name, QString("[2]"));
    // Each int32 element takes four bytes, so element 2 lies at 0x1000 + 2 * 4.
    QCOMPARE(items.at(2).address, quint64(0x1008));
    QCOMPARE(items.at(2).exp, QByteArray("*(int*)0x1008"));
    QCOMPARE(items.at(2).state, 0);
    QVERIFY(items.at(2).hasChildren); // kept from the template

    t.type = "ns::Big";
    // The step comes from the encoding, not from the type name: int8 data moves on by one byte,
    // whatever ns::Big may measure.
    items = decode(t, "ff01", 17);
    QCOMPARE(items.at(1).address, quint64(0x1001));
    QCOMPARE(items.at(1).exp, QByteArray("*('ns::Big'*)0x1001"));
}

void tst_WatchData::unknownEncodings()
{
    // 16 and 27 lie just outside the numeric encodings 17 to 26 that the table above draws on.
    for (int encoding : {0, 16, 27}) {
        // Must be set up before the call that logs. The test fails if the message does not appear,
        // so this checks the report as well as silencing it.
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QString("ENCODING ERROR: %1").arg(encoding)));
        QVERIFY(decode(WatchData(), "01020304", encoding).isEmpty());
    }
    // An unsupported encoding leaves the vector as it was, whereas valid but empty input clears
    // it, as numericVector() shows.
    QVector<double> kept{1.5};
    QTest::ignoreMessage(QtDebugMsg, "ENCODING ERROR: 6");
    readNumericVector(&kept, "abcd", HexLatin1Quoted);
    QCOMPARE(kept, QVector<double>{1.5});
}

void tst_WatchData::numericVector()
{
    // The old contents must be replaced, not extended. Unlike decodeArrayData(), this function
    // takes raw bytes, so eight 0xff bytes are one element.
    QVector<double> out{9, 9, 9};
    readNumericVector(&out, QByteArray(8, char(0xff)), HexUInt64Bit);
    QCOMPARE(out.size(), 1);
    // A double cannot hold 2^64 - 1 exactly, so a bound is checked. It still tells unsigned from
    // signed, as the same bytes read as int64 give -1.
    QVERIFY(out.at(0) > 1.8e19);

    readNumericVector(&out, QByteArray(8, char(0xff)), HexInt64Bit);
    QCOMPARE(out, QVector<double>{-1});

    const float values[] = {0.5f, -2.0f};
    // Seven of the eight bytes: 0.5 is complete, while -2 lacks its last byte and is dropped.
    readNumericVector(&out, QByteArray(reinterpret_cast<const char *>(values), 7), HexFloat32);
    QCOMPARE(out, QVector<double>{0.5});

    // Low byte first, ff7f is 0x7fff and 0080 is 0x8000, the two ends of the int16 range.
    readNumericVector(&out, QByteArray::fromHex("ff7f0080"), HexInt16Bit);
    // The extra parentheses are needed because the preprocessor would otherwise split the macro
    // arguments at the comma inside the braces.
    QCOMPARE(out, (QVector<double>{32767, -32768}));

    readNumericVector(&out, QByteArray(), HexFloat64);
    QVERIFY(out.isEmpty());
}

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_WatchData)

#include "tst_watchdata.moc"

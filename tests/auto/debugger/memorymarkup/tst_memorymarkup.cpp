/*
 * Checks how a variable's memory area is divided into coloured marks, with standard item models
 * standing for the watch tree. member() builds items carrying name, type, address and size, and
 * markup() compares the result of variableMemoryMarkup as text lines made by describe().
 * markup_data() fills the shared model and indexes that markup() reads, so it has to run first, as
 * Qt Test does. The other tests build their own models and cover size limits, tool tips, colours
 * and the delegates' editor geometry.
 */
#include <debugger/memorymarkup.h>
#include <debugger/registertreeview.h>
#include <debugger/watchmodel.h>
#include <debugger/watchdelegatewidgets.h>
#include <debugger/watchtreeview.h>

#include <QLineEdit>
#include <QStandardItemModel>
#include <QtTest>

using namespace Debugger::Internal;

// Marks as "start+length colour tooltip" lines, the colour given by a
// name for the fixed ones and "c<N>" for the member colours, numbered in
// order of first appearance.
static QStringList describe(const QList<MemoryMarkup> &marks, const QColor &background)
{
    QStringList lines;
    QList<QColor> seen;
    for (const MemoryMarkup &mark : marks) {
        QString color;
        // The fixed colours are tried first, so a member colour equal to one of them would show up
        // under the fixed name and fail the comparison.
        if (mark.color == QColor(Qt::lightGray))
            color = "grey";
        else if (mark.color == QColor(Qt::green))
            color = "green";
        else if (mark.color == background)
            color = "background";
        else {
            // Numbers go by colour and not by mark, so two members sharing a colour would both
            // read c1; expecting c1, c2 and c3 also checks that they differ.
            if (!seen.contains(mark.color))
                seen.append(mark.color);
            color = QString("c%1").arg(seen.indexOf(mark.color) + 1);
        }
        lines.append(QString("%1+%2 %3 %4").arg(mark.address, 0, 16).arg(mark.length)
                     .arg(color, mark.toolTip));
    }
    return lines;
}

// The item belongs to nobody until it is appended to a model or to a parent item.
static QStandardItem *member(const QString &name, const QString &type, quint64 address,
                             int size)
{
    auto item = new QStandardItem(name);
    item->setData(name, ItemNameRole);
    item->setData(type, ItemTypeRole);
    item->setData(address, ItemAddressRole);
    item->setData(uint(size), ItemSizeRole);
    return item;
}

class tst_MemoryMarkup : public QObject
{
    Q_OBJECT

private slots:
    void markup_data();
    void markup();
    void refusedAreas_data();
    void refusedAreas();
    void toolTip_data();
    void toolTip();
    void contrastingColorsDiffer();
    void delegatesFillTheCell();

private:
    // The indexes below are plain ones that point into this model and become invalid when it is
    // cleared.
    QStandardItemModel m_model;
    QModelIndex m_plain;  // no members
    QModelIndex m_struct; // s at 0x1000, 12 bytes: a (0..3), b (4..7) with b.x (4..5), padding
};

using Registers = QList<QPair<quint64, QString>>;
// Needed to use the list as a test data column. The alias keeps the comma of QPair out of the
// macro's argument.
Q_DECLARE_METATYPE(Registers)

void tst_MemoryMarkup::markup_data()
{
    m_model.clear();
    auto plain = member("v", "int", 0x1000, 8);
    auto s = member("s", "S", 0x1000, 12);
    s->appendRow(member("a", "int", 0x1000, 4));
    auto b = member("b", "B", 0x1004, 4);
    b->appendRow(member("x", "short", 0x1004, 2));
    s->appendRow(b);
    // Outside the area: never marked.
    s->appendRow(member("far", "int", 0x2000, 4));
    // Starts inside s but would end at 0x100e, past the end of s at 0x100c, so no part of it is
    // marked and 0x1008 to 0x100b stay with the root.
    s->appendRow(member("overlong", "int", 0x100a, 4));
    m_model.appendRow(plain);
    m_model.appendRow(s);
    // An item has a valid index only once it is in a model, so these are taken after the appends.
    m_plain = plain->index();
    m_struct = s->index();

    QTest::addColumn<bool>("structured");
    QTest::addColumn<quint64>("size");
    QTest::addColumn<Registers>("registers");
    QTest::addColumn<bool>("estimate");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("no-members-exact") << false << quint64(8) << Registers() << false
            << QStringList{"1000+8 grey root"};
    // A register takes one byte and cuts the surrounding mark in two: 3 bytes before 0x1003 and 4
    // after it.
    QTest::newRow("register-splits") << false << quint64(8) << Registers{{0x1003, "rsp"}} << false
            << QStringList{"1000+3 grey root", "1003+1 green Register rsp",
                           "1004+4 grey root"};
    // The end is exclusive: the area is 0x1000 to 0x1007, so a register at 0x1008 is already
    // outside.
    QTest::newRow("registers-outside-ignored") << false << quint64(8)
            << Registers{{0xfff, "rax"}, {0x1008, "rbx"}, {0x5000, "rcx"}} << false
            << QStringList{"1000+8 grey root"};
    QTest::newRow("register-at-start-and-end") << false << quint64(8)
            << Registers{{0x1000, "rdi"}, {0x1007, "rsi"}} << false
            << QStringList{"1000+1 green Register rdi", "1001+6 grey root",
                           "1007+1 green Register rsi"};
    QTest::newRow("adjacent-registers-apart") << false << quint64(4)
            << Registers{{0x1001, "r8"}, {0x1002, "r9"}} << false
            << QStringList{"1000+1 grey root", "1001+1 green Register r8",
                           "1002+1 green Register r9", "1003+1 grey root"};
    // With an estimated size and no members there is nothing reliable to draw, so even the
    // register inside the area gives no mark.
    QTest::newRow("estimate-without-members") << false << quint64(8) << Registers{{0x1003, "rsp"}}
            << true << QStringList();
    // The innermost member wins: x takes the first two bytes of b, which keeps 0x1006 and 0x1007.
    // The tool tip still gives the offset of b itself, 4, not that of the remaining piece.
    QTest::newRow("members") << true << quint64(12) << Registers() << false
            << QStringList{"1000+4 c1 int s.a", "1004+2 c2 short s.b.x at #4",
                           "1006+2 c3 B s.b at #4", "1008+4 grey root"};
    // Bytes that no member covers take the background colour instead of grey when the size is an
    // estimate. The register replaces the second byte of x.
    QTest::newRow("members-estimate") << true << quint64(12) << Registers{{0x1005, "rbp"}} << true
            << QStringList{"1000+4 c1 int s.a", "1004+1 c2 short s.b.x at #4",
                           "1005+1 green Register rbp", "1006+2 c3 B s.b at #4",
                           "1008+4 background root"};
}

void tst_MemoryMarkup::markup()
{
    QFETCH(bool, structured);
    QFETCH(quint64, size);
    QFETCH(Registers, registers);
    QFETCH(bool, estimate);
    QFETCH(QStringList, expected);
    RegisterMap map;
    for (const auto &r : registers)
        map.insert(r.first, r.second.toUtf8());
    // Differs from the grey and green used for other marks, so describe() can tell them apart.
    const QColor background(Qt::yellow);
    const QList<MemoryMarkup> marks = variableMemoryMarkup(
                &m_model, structured ? m_struct : m_plain, "s", "root", 0x1000, size, map,
                estimate, background);
    QCOMPARE(describe(marks, background), expected);
}

void tst_MemoryMarkup::refusedAreas_data()
{
    QTest::addColumn<quint64>("address");
    QTest::addColumn<quint64>("size");
    QTest::addColumn<int>("marks");
    QTest::newRow("one-mib") << quint64(0x1000) << quint64(MaxMarkupSize) << 1;
    // The limit is inclusive: exactly MaxMarkupSize is still marked, one byte more is refused.
    QTest::newRow("above-one-mib") << quint64(0x1000) << quint64(MaxMarkupSize) + 1 << 0;
    QTest::newRow("huge") << quint64(0x1000) << ~quint64(0) << 0;
    QTest::newRow("empty") << quint64(0x1000) << quint64(0) << 0;
    // Starts at 0xfffffffffffffffc, so adding 16 wraps around to 0xc.
    QTest::newRow("wraps-address-space") << ~quint64(0) - 3 << quint64(16) << 0;
    // 0xffffffffffffffef + 16 is the highest address, which just avoids the wrap.
    QTest::newRow("ends-below-top") << ~quint64(0) - 16 << quint64(16) << 1;
    // Its end would wrap to 0.
    QTest::newRow("ends-at-top") << ~quint64(0) - 15 << quint64(16) << 0;
}

void tst_MemoryMarkup::refusedAreas()
{
    QFETCH(quint64, address);
    QFETCH(quint64, size);
    QFETCH(int, marks);
    QStandardItemModel model;
    // The item's own size is 0, so the length checked below can only come from the size passed in.
    model.appendRow(member("v", "char[]", address, 0));
    const QList<MemoryMarkup> result = variableMemoryMarkup(
                &model, model.index(0, 0), "v", "root", address, size, RegisterMap(), false,
                Qt::white);
    QCOMPARE(result.size(), marks);
    if (marks == 1)
        QCOMPARE(result.first().length, size);
}

void tst_MemoryMarkup::toolTip_data()
{
    QTest::addColumn<quint64>("offset");
    QTest::addColumn<QString>("expected");
    // An offset of 0 is left out of the text; others follow it in decimal.
    QTest::newRow("offset-0") << quint64(0) << "int s.a";
    QTest::newRow("offset-12") << quint64(12) << "int s.a at #12";
}

void tst_MemoryMarkup::toolTip()
{
    QFETCH(quint64, offset);
    QFETCH(QString, expected);
    QCOMPARE(variableToolTip("s.a", "int", offset), expected);
    QStandardItemModel model;
    model.appendRow(member("a", "unsigned int", 0, 4));
    QCOMPARE(watchItemTypeText(model.index(0, 0)), QString("unsigned int"));
}

void tst_MemoryMarkup::contrastingColorsDiffer()
{
    const QList<QColor> colors = contrastingColors(7, Qt::black);
    QCOMPARE(colors.size(), 7);
    for (int i = 0; i < colors.size(); ++i) {
        // Against black, each colour has to be clearly light on the scale of 0 to 255.
        QVERIFY2(colors.at(i).lightness() > 160, qPrintable(colors.at(i).name()));
        for (int j = i + 1; j < colors.size(); ++j)
            QVERIFY(colors.at(i) != colors.at(j));
    }
    QVERIFY(contrastingColors(0, Qt::black).isEmpty());
}

void tst_MemoryMarkup::delegatesFillTheCell()
{
    QStandardItemModel model;
    model.appendRow(new QStandardItem("x"));
    QStyleOptionViewItem option;
    // Position and size are both unlike a default geometry, so a delegate that sets only one of
    // them is noticed.
    option.rect = QRect(7, 9, 120, 18);
    // With a decoration, the default item geometry would leave room for the icon and make the
    // editor narrower than the cell.
    option.features |= QStyleOptionViewItem::HasDecoration;
    option.decorationSize = QSize(16, 16);
    WatchDelegate watch;
    RegisterDelegate registers;
    for (QAbstractItemDelegate *delegate : {static_cast<QAbstractItemDelegate *>(&watch),
                                            static_cast<QAbstractItemDelegate *>(&registers)}) {
        QLineEdit editor;
        delegate->updateEditorGeometry(&editor, option, model.index(0, 0));
        QCOMPARE(editor.geometry(), option.rect);
    }
}

QTEST_MAIN(tst_MemoryMarkup)

#include "tst_memorymarkup.moc"

/*
 * Checks what a binary editor widget paints and how it maps points back to bytes. Each test gives
 * the widget a range, has its block requests answered from memory, and then grabs the viewport as
 * an image or queries the widget directly. Expected positions come from a separate calculation
 * based on the font, so colours and dark pixels can be counted in the rectangle of a single byte.
 * The sizes must be set and the widget shown before pixels are compared, and contents changed
 * later appear only after another update and repaint.
 */
#include <bineditor/bineditorwidget.h>
#include <bineditor/markup.h>

#include <QFontDatabase>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolTip>
#include <QtTest>

#include <limits>

using namespace BinEditor;

// Answers block requests at once from a byte array that a test may change.
class Provider : public QObject
{
public:
    // The connection uses this object as its context, so it ends when the provider is destroyed.
    // Tests declare the provider after the widget, which means it goes first and the lambda never
    // outlives the byte array it reads.
    Provider(BinEditorWidget *widget, const QByteArray &bytes) : data(bytes)
    {
        connect(widget, &BinEditorWidget::dataRequested, this, [this, widget](quint64 block) {
            requests << block;
            const int size = widget->blockSize();
            // Block numbers count from address zero, while the array starts at the widget's base
            // address, so the base is subtracted. With 16-byte blocks and base 0xfe0, block 0xff
            // starts at 0xff0 and reads from offset 16.
            QByteArray b = data.mid(int(block * size - widget->baseAddress()), size);
            // Pads a short tail with zeros so that a full block is always handed over, even when
            // the test data is only a few bytes long.
            b.append(QByteArray(size - b.size(), '\0'));
            widget->addData(block, b);
        });
    }

    // A change here reaches the widget only when it next requests the block.
    QByteArray data;
    // Holds block numbers, not addresses, in the order they were asked for, repeats included.
    QList<quint64> requests;
};

// The layout rules, restated from the font, so that the test can aim at
// cells without reaching into the widget.
struct Geometry
{
    // Computes every measure once from the font, so build it after the widget has its final font.
    // The default of four address bytes fits ranges whose labels have two groups of four digits.
    explicit Geometry(const QFont &font, int addressBytes = 4)
    {
        const QFontMetrics fm(font);
        charWidth = fm.horizontalAdvance('M');
        margin = charWidth;
        lineHeight = fm.lineSpacing();
        ascent = fm.ascent();
        columnWidth = 2 * charWidth + fm.horizontalAdvance(' ');
        // Two digits per byte plus one separator between groups of four digits: 4 bytes give 8
        // digits and 3 / 2 = 1 separator, 8 bytes give 16 digits and 7 / 2 = 3 separators.
        labelWidth = fm.horizontalAdvance('9') * addressBytes * 2
                + ((addressBytes - 1) / 2) * charWidth;
        bool mono = true;
        for (char c : QByteArray("0123456789abcdef"))
            mono = mono && fm.horizontalAdvance(QLatin1Char(c)) == columnWidth / 3;
        // Equal digit widths are not enough, because single advances are rounded. A character of
        // 8.4 pixels measures 8, but four of them measure about 34 rather than 32, so such a font
        // fails here and takes the other branch.
        mono = mono && fm.horizontalAdvance("M M ") == 4 * charWidth;
        monospaced = mono;
        if (!mono) {
            // Without whole-pixel advances, widths are measured on complete strings, which avoids
            // adding up the rounding error of each character.
            columnWidth = fm.horizontalAdvance("MMM");
            labelWidth = fm.horizontalAdvance(addressBytes == 4 ? "MMMM:MMMM"
                                                                 : "MMMM:MMMM:MMMM:MMMM");
        }
    }

    QRect cell(int column, int row) const
    {
        // Starts half a character left of the digits, so the two digits sit in the middle and
        // neighbouring cells touch without overlapping. With 8-pixel characters and 4-byte labels,
        // hexX(5) is 8 + 72 + 120 = 200 and the cell covers x from 196 to 219.
        return QRect(hexX(column) - charWidth / 2, row * lineHeight, columnWidth, lineHeight);
    }
    int hexX(int column) const { return margin + labelWidth + column * columnWidth; }
    // The character column follows the 16 hex columns after a gap of one character.
    int textX() const { return margin + labelWidth + 16 * columnWidth + charWidth; }

    int charWidth, margin, lineHeight, ascent, columnWidth, labelWidth;
    bool monospaced;
};

// The threshold separates text from the highlight colours: the changed-byte colour (250, 150, 150)
// has lightness 200 and the search colour 133, so neither counts as dark.
static bool isDark(const QColor &c)
{
    return c.lightness() < 110;
}

static int countDark(const QImage &image, const QRect &rect)
{
    int n = 0;
    // Clipping keeps pixelColor() inside the image. A rectangle wholly outside becomes empty and
    // gives 0, so a test expecting 0 must make sure that its rectangle is visible.
    const QRect r = rect & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += isDark(image.pixelColor(x, y));
    return n;
}

// Counts exact matches only. Pixels where antialiased text blends with the background do not
// match, so callers test for more than zero or for none, not for a full cell.
static int countColor(const QImage &image, const QRect &rect, const QColor &color)
{
    int n = 0;
    const QRect r = rect & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixelColor(x, y).rgb() == color.rgb();
    return n;
}

// Whole-pixel advances: the widget's monospace path.
static QFont monoFont()
{
    QFont font("DejaVu Sans Mono");
    font.setPixelSize(14);
    // The only way to whole-pixel advances on every platform.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    font.setStyleStrategy(QFont::ForceIntegerMetrics);
    QT_WARNING_POP
    return font;
}

// Grabbing paints the viewport at once, and painting is what makes the widget request blocks. The
// image therefore uses viewport coordinates, as Geometry does, and taking a shot can also serve
// just to load data.
static QImage shot(BinEditorWidget *widget)
{
    return widget->viewport()->grab().toImage();
}

// Qt Test runs the private slots in order of declaration and calls a slot ending in _data first to
// fill the rows for the test of the same name.
class tst_BinEditorPaint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void addressLabels_data();
    void addressLabels();
    void lineAfterDataHasNoBytes();
    void changedBytesMarked();
    void characterColumn_data();
    void characterColumn();
    void searchMatchesColoured();
    void endOfTheLargestRange();
    void markupColoured();
    void toolTip_data();
    void toolTip();
    void toolTipWholeText();
    void toolTipPreviousValues();
    void toolTipEvent();
    void hitTest_data();
    void hitTest();

private:
    // Kept out of the slots section so that Qt Test does not run it as a test.
    void showWidget(BinEditorWidget *widget, const QFont &font = monoFont());
};

void tst_BinEditorPaint::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // A skip in initTestCase() skips the whole class, since the pixel positions depend on this
    // font.
    if (!QFontDatabase().families().contains("DejaVu Sans Mono"))
        QSKIP("needs the DejaVu fonts");
}

void tst_BinEditorPaint::showWidget(BinEditorWidget *widget, const QFont &font)
{
    widget->setFont(font);
    // The fixed size leaves room for the address labels, the 16 hex columns and the character
    // column, and makes the number of visible lines predictable.
    widget->resize(900, 400);
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget));
}

void tst_BinEditorPaint::addressLabels_data()
{
    QTest::addColumn<quint64>("start");
    QTest::addColumn<int>("range");
    QTest::addColumn<quint64>("address");
    QTest::addColumn<QString>("label");

    QTest::newRow("4-bytes") << quint64(0) << 0x1000 << quint64(0xff0) << "0000:0ff0";
    // The address lies far outside the range of 0x1000 bytes: the number of groups follows from
    // the range, not from the address passed in.
    QTest::newRow("4-bytes-high") << quint64(0x1a40) << 0x1000 << quint64(0xfedc1a40)
                                  << "fedc:1a40";
    // The range lies above 4 GiB, so labels need eight bytes and grow to four groups.
    QTest::newRow("8-bytes") << quint64(0x7ffe00123450) << 0x100000 << quint64(0x7ffe00123450)
                             << "0000:7ffe:0012:3450";
}

void tst_BinEditorPaint::addressLabels()
{
    QFETCH(quint64, start);
    QFETCH(int, range);
    QFETCH(quint64, address);
    BinEditorWidget widget;
    widget.setSizes(start, range, 4096);
    QTEST(widget.addressString(address), "label");
}

// The line after the data carries a label and no bytes, and asks for no block.
void tst_BinEditorPaint::lineAfterDataHasNoBytes()
{
    BinEditorWidget widget;
    Provider provider(&widget, QByteArray(0x1000, '\x88'));
    widget.setSizes(0, 0x1000, 4096);
    showWidget(&widget);
    widget.verticalScrollBar()->setValue(widget.verticalScrollBar()->maximum());
    const int top = widget.verticalScrollBar()->value();
    // 0x1000 bytes fill 256 lines of 16, and one more line follows them. Maximum plus page step is
    // the total line count, hence 257.
    QCOMPARE(widget.verticalScrollBar()->maximum() + widget.verticalScrollBar()->pageStep(), 257);

    const Geometry g(widget.font());
    const QImage image = shot(&widget);
    // Lines are numbered from 0, so 255 is the last with data and 256 the extra one; subtracting
    // the first visible line gives the row in the viewport.
    const int lastData = 255 - top;
    const int extra = 256 - top;
    const QRect hexLast(g.hexX(0), lastData * g.lineHeight, 16 * g.columnWidth, g.lineHeight);
    const QRect hexExtra(g.hexX(0), extra * g.lineHeight, 16 * g.columnWidth, g.lineHeight);
    const QRect labelExtra(0, extra * g.lineHeight, g.labelWidth, g.lineHeight);
    QVERIFY(countDark(image, hexLast) > 0);
    QVERIFY(countDark(image, labelExtra) > 0);
    QCOMPARE(countDark(image, hexExtra), 0);
    QCOMPARE(countDark(image, QRect(g.textX(), extra * g.lineHeight, 16 * g.charWidth,
                                    g.lineHeight)), 0);
    // The extra line starts at 0x1000, which belongs to block 1. Painting it must not request that
    // block, and block 0 must be requested only once although the widget is painted more than
    // once.
    QCOMPARE(provider.requests, QList<quint64>() << 0);
    QCOMPARE(widget.addressString(0x1000), QString("0000:1000"));
}

void tst_BinEditorPaint::changedBytesMarked()
{
    BinEditorWidget widget;
    Provider provider(&widget, QByteArray(64, '\x10'));
    widget.setSizes(0, 64, 4096);
    showWidget(&widget);
    const Geometry g(widget.font());
    const QColor changed(250, 150, 150);
    // This shot also makes sure the original contents have been loaded before the array changes.
    // Without them the widget would have nothing to compare the next fetch with.
    QCOMPARE(countColor(shot(&widget), widget.viewport()->rect(), changed), 0);

    provider.data[5] = '\x11';
    // Offset 25 is row 1, column 9. Using a second row shows that marks follow the byte offset and
    // not just the column.
    provider.data[16 + 9] = '\x00';
    widget.updateContents();
    const QImage image = shot(&widget);
    QVERIFY(countColor(image, g.cell(5, 0), changed) > 0);
    QVERIFY(countColor(image, g.cell(9, 1), changed) > 0);
    QCOMPARE(countColor(image, g.cell(4, 0), changed), 0);
    QCOMPARE(countColor(image, g.cell(6, 0), changed), 0);
    QCOMPARE(countColor(image, g.cell(5, 1), changed), 0);

    // The next refetch compares with these contents.
    widget.updateContents();
    // The provider returned the same bytes as in the fetch before, so the earlier marks must be
    // gone.
    QCOMPARE(countColor(shot(&widget), widget.viewport()->rect(), changed), 0);

    // Marks are for what changed behind the view, not for the user's edits.
    widget.setCursorPosition(40);
    // Two hex digits replace the whole byte at offset 40, giving an edit that differs from the
    // fetched contents.
    QTest::keyClicks(&widget, "ff");
    QCOMPARE(countColor(shot(&widget), widget.viewport()->rect(), changed), 0);
}

void tst_BinEditorPaint::characterColumn_data()
{
    QTest::addColumn<char>("byte");
    QTest::addColumn<QChar>("shown");
    const QChar dot(0x00b7);
    QTest::newRow("0x7f") << char(0x7f) << dot;
    QTest::newRow("0x80") << char(0x80) << dot;
    // 0xb7 is itself the middle dot in Latin-1 and 0xe9 is a letter there. Both must come out as
    // the dot, as bytes above 0x7e are not treated as Latin-1 text.
    QTest::newRow("0xb7") << char(0xb7) << dot;
    QTest::newRow("0xe9") << char(0xe9) << dot;
    QTest::newRow("0xff") << char(0xff) << dot;
    QTest::newRow("nul") << char(0) << dot;
    QTest::newRow("tab") << char(9) << dot;
    QTest::newRow("letter") << 'A' << QChar('A');
    QTest::newRow("tilde") << '~' << QChar('~');
}

// Drawn beside a reference string in the same font: the character column
// shows printable ASCII as itself and everything else as a middle dot.
void tst_BinEditorPaint::characterColumn()
{
    QFETCH(char, byte);
    QFETCH(QChar, shown);
    BinEditorWidget widget;
    Provider provider(&widget, QByteArray(16, byte));
    widget.setSizes(0, 16, 4096);
    showWidget(&widget);
    const Geometry g(widget.font());
    const QImage image = shot(&widget);

    // Skip the cursor's byte; the others are plain.
    const QFontMetrics fm(widget.font());
    // The area starts one character and one pixel in, clear of the cursor at offset 0, and spans
    // 14 characters, so it ends inside the sixteenth.
    const int x = g.textX() + fm.horizontalAdvance(QString(1, shown)) + 1;
    const QRect area(x, 0, fm.horizontalAdvance(QString(14, shown)), g.lineHeight);
    // Size and format are taken from the screenshot because the images are compared as a whole,
    // and differing formats would make them unequal.
    QImage reference(image.size(), image.format());
    reference.fill(widget.viewport()->palette().base().color());
    {
        QPainter p(&reference);
        p.setFont(widget.font());
        p.setPen(widget.palette().text().color());
        // Draws all 16 characters from the column's real origin, not just the 14 compared, so that
        // each glyph falls on the same pixel position as in the widget.
        p.drawText(g.textX(), g.ascent, QString(16, shown));
    }
    const QImage expected = reference.copy(area);
    QCOMPARE(image.copy(area), expected);
}

void tst_BinEditorPaint::searchMatchesColoured()
{
    BinEditorWidget widget;
    QByteArray data(64, '.');
    data[3] = 0x41;
    // Offset 20 is row 1, column 4, so the pair occupies columns 4 and 5 of that row.
    data.replace(20, 2, "Ab");
    Provider provider(&widget, data);
    widget.setSizes(0, 64, 4096);
    // Moves the cursor to the last byte, away from the cells whose colours are counted.
    widget.setCursorPosition(63);
    showWidget(&widget);
    const Geometry g(widget.font());
    const QColor match(0xffef0b);

    // The digits "41" do not occur as text in the data, so a match at offset 3 shows that the
    // pattern is also read as the hex value 0x41.
    widget.highlightSearchResults("41");
    QImage image = shot(&widget);
    QVERIFY(countColor(image, g.cell(3, 0), match) > 0);
    QCOMPARE(countColor(image, g.cell(2, 0), match), 0);

    widget.highlightSearchResults("aB");
    image = shot(&widget);
    QVERIFY(countColor(image, g.cell(4, 1), match) > 0);
    QVERIFY(countColor(image, g.cell(5, 1), match) > 0);
    // The new pattern replaces the old one, so the byte matched before loses its colour.
    QCOMPARE(countColor(image, g.cell(3, 0), match), 0);

    widget.highlightSearchResults("aB", QTextDocument::FindCaseSensitively);
    QCOMPARE(countColor(shot(&widget), widget.viewport()->rect(), match), 0);

    widget.highlightSearchResults(QByteArray());
    QCOMPARE(countColor(shot(&widget), widget.viewport()->rect(), match), 0);
}

// 2 GiB - 1 bytes, the most a file gives: the end of its last line and the
// lines below it lie past the largest int.
void tst_BinEditorPaint::endOfTheLargestRange()
{
    const int size = std::numeric_limits<int>::max();
    // The address is 0x7ffffff5: the word covers columns 5 to 10 of the last line, and the last
    // byte, 0x7ffffffe, is in column 14 of the same line.
    const qint64 at = size - 10;
    BinEditorWidget widget;
    // Builds blocks on demand, since a 2 GiB array is out of the question. The block start is
    // computed in 64 bits, and the word fits in one block: it begins at offset 4085 of 4096.
    connect(&widget, &BinEditorWidget::dataRequested, &widget, [&](quint64 block) {
        const qint64 start = qint64(block) * widget.blockSize();
        QByteArray data(widget.blockSize(), '.');
        if (at >= start && at < start + data.size())
            data.replace(int(at - start), 6, "needle");
        widget.addData(block, data);
    });
    widget.setSizes(0, size, 4096);
    showWidget(&widget);
    const Geometry g(widget.font());
    // Room for part of a line below the last one.
    widget.resize(900, 20 * g.lineHeight + g.lineHeight / 2);
    // A resize may take effect later, so this waits until a strip of more than two pixels remains
    // below the last full row.
    QTRY_VERIFY(widget.viewport()->height() % g.lineHeight > 2);
    widget.setCursorPosition(size - 1);
    const int row = int(at / 16) - widget.verticalScrollBar()->value();
    QVERIFY(row >= 0);
    // The last line must end above the bottom edge, or the click further down would hit that line
    // itself and prove nothing.
    QVERIFY((row + 1) * g.lineHeight < widget.viewport()->height());

    shot(&widget); // asks for the blocks now shown
    widget.highlightSearchResults("needle");
    const QImage image = shot(&widget);
    const QColor match(0xffef0b);
    QVERIFY(countColor(image, g.cell(int(at % 16), row), match) > 0);
    QVERIFY(countColor(image, g.cell(int(at % 16) + 5, row), match) > 0);
    // The cursor on the last byte is drawn in red.
    QVERIFY(countColor(image, g.cell((size - 1) % 16, row), Qt::red) > 0);

    // A click below the last line lands on the last byte.
    QTest::mouseClick(widget.viewport(), Qt::LeftButton, {},
                      QPoint(g.hexX(3), widget.viewport()->height() - 1));
    QCOMPARE(widget.cursorPosition(), size - 1);
}

void tst_BinEditorPaint::markupColoured()
{
    BinEditorWidget widget;
    Provider provider(&widget, QByteArray(64, '.'));
    widget.setSizes(0x1000, 64, 16); // base 0x1000 - 32 rounded: 0xfe0
    widget.setCursorPosition(63);
    const quint64 base = widget.baseAddress();
    const QColor colour(10, 200, 30);
    // Markup takes absolute addresses. Base plus 18 is row 1, column 2, and a length of 2 covers
    // columns 2 and 3, so columns 1 and 4 must stay plain.
    widget.setMarkup({Markup(base + 18, 2, colour)});
    showWidget(&widget);
    const Geometry g(widget.font());
    const QImage image = shot(&widget);
    QVERIFY(countColor(image, g.cell(2, 1), colour) > 0);
    QVERIFY(countColor(image, g.cell(3, 1), colour) > 0);
    QCOMPARE(countColor(image, g.cell(4, 1), colour), 0);
    QCOMPARE(countColor(image, g.cell(1, 1), colour), 0);
}

void tst_BinEditorPaint::toolTip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("hexColumn");
    QTest::addColumn<QStringList>("contained");
    QTest::addColumn<QStringList>("absent");

    const QString right = "</td><td align=\"right\">";
    // The first value column is little-endian and the second big-endian: the bytes 00 00 80 3f
    // give 0x3f800000 = 1065353216 and 0x0000803f = 32831. Read as a float, the first is 1.
    QTest::newRow("float") << QByteArray::fromHex("0000803f") << 0 << 3 << true
        << QStringList{"32-bit&nbsp;Integer&nbsp;Type",
                       "Decimal&nbsp;unsigned&nbsp;value:" + right + "1065353216" + right
                           + "32831</td>",
                       "<i>float</i>&nbsp;value:" + right + "1</td>"}
        << QStringList{"Binary", "Previous", "double"};
    // The byte order also changes the sign: ff 7f is 0x7fff = 32767 in little-endian and 0xff7f =
    // -129 in big-endian.
    QTest::newRow("16-bit") << QByteArray::fromHex("ff7f") << 0 << 1 << true
        << QStringList{"16-bit&nbsp;Integer&nbsp;Type",
                       "Decimal&nbsp;signed&nbsp;value:" + right + "32767" + right + "-129</td>"}
        << QStringList{"float"};
    // Three bytes are widened to 32 bits, giving 0x030201 = 197121 and 0x010203 = 66051, but no
    // float value is offered for them.
    QTest::newRow("3-bytes-as-32-bit") << QByteArray::fromHex("010203") << 0 << 2 << true
        << QStringList{"32-bit&nbsp;Integer&nbsp;Type", right + "197121" + right + "66051"}
        << QStringList{"float"};
    QTest::newRow("double") << QByteArray::fromHex("000000000000f03f") << 0 << 7 << true
        << QStringList{"64-bit&nbsp;Integer&nbsp;Type", "<i>double</i>&nbsp;value:" + right + "1</td>"}
        << QStringList{"float"};
    QTest::newRow("column-15") << QByteArray(16, '\x05') << 15 << 15 << true
        << QStringList{"Memory at 0xf<", "Binary&nbsp;value:" + right + "00000101"}
        << QStringList{"Decimal&nbsp;signed"};
    // The last three rows expect no tooltip at all: a selection over two lines, one longer than
    // eight bytes, and one made in the character column.
    QTest::newRow("across-lines") << QByteArray(32, '\x05') << 15 << 16 << true
        << QStringList() << QStringList{"Memory"};
    QTest::newRow("nine-bytes") << QByteArray(16, '\x05') << 0 << 8 << true
        << QStringList() << QStringList{"Memory"};
    QTest::newRow("character-column") << QByteArray(16, '\x05') << 0 << 0 << false
        << QStringList() << QStringList{"Memory"};
}

// Returns a viewport point on the first digit of a byte. The margin is left out of the sum, so
// with 8-pixel characters x is 12 - 8 = 4 pixels right of hexX(), still inside the cell. The
// scroll position is subtracted, so the byte must be visible.
static QPoint hotPoint(BinEditorWidget *widget, int from)
{
    const Geometry g(widget->font());
    const int top = widget->verticalScrollBar()->value();
    return QPoint((from % 16) * g.columnWidth + g.labelWidth + g.columnWidth / 2,
                  (from / 16 - top) * g.lineHeight + g.lineHeight / 2);
}

void tst_BinEditorPaint::toolTip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, hexColumn);
    QFETCH(QStringList, contained);
    QFETCH(QStringList, absent);

    BinEditorWidget widget;
    Provider provider(&widget, bytes);
    widget.setSizes(0, bytes.size(), 4096);
    showWidget(&widget);
    if (!hexColumn)
        QTest::keyClick(&widget, Qt::Key_Tab);
    widget.setCursorPosition(from);
    // Keeping the anchor selects from the first to the last position, both included; equal
    // positions select one byte.
    widget.setCursorPosition(to, BinEditorWidget::KeepAnchor);

    const QString text = widget.toolTipText(hotPoint(&widget, from));
    for (const QString &part : contained)
        QVERIFY2(text.contains(part), qPrintable(part + " not in " + text));
    for (const QString &part : absent)
        QVERIFY2(!text.contains(part), qPrintable(part + " in " + text));
    // Rows without expected parts require an empty text, which is stricter than the list of absent
    // words.
    if (contained.isEmpty())
        QCOMPARE(text, QString());
}

void tst_BinEditorPaint::toolTipWholeText()
{
    BinEditorWidget widget;
    Provider provider(&widget, QByteArray(1, '\x80'));
    widget.setSizes(0, 1, 4096);
    widget.setMarkup({Markup(0, 1, Qt::red, "<eax>")});
    showWidget(&widget);
    const QString right = "</td><td align=\"right\">";
    // A single byte has no byte order, so each row holds one value: 0x80 is 128 unsigned, -128
    // signed and 200 in octal. The markup's text must arrive escaped, or its angle brackets would
    // be taken for a tag.
    QCOMPARE(widget.toolTipText(hotPoint(&widget, 0)),
             "<html><head/><body><p align=\"center\"><b>Memory at 0x0</b></p>"
             "<p>&lt;eax&gt;</p><br><table>"
             "<tr><td>Decimal&nbsp;unsigned&nbsp;value:" + right + "128</td></tr>"
             "<tr><td>Decimal&nbsp;signed&nbsp;value:" + right + "-128</td></tr>"
             "<tr><td>Binary&nbsp;value:" + right + "10000000</td></tr>"
             "<tr><td>Octal&nbsp;value:" + right + "200</td></tr>"
             "</table></body></html>");
    // Outside the selected bytes there is nothing to explain.
    QCOMPARE(widget.toolTipText(hotPoint(&widget, 0) + QPoint(2 * Geometry(widget.font())
                                                              .columnWidth, 0)), QString());
}

void tst_BinEditorPaint::toolTipPreviousValues()
{
    BinEditorWidget widget;
    Provider provider(&widget, QByteArray::fromHex("0000803f"));
    widget.setSizes(0, 4, 4096);
    showWidget(&widget);
    widget.setCursorPosition(0);
    widget.setCursorPosition(3, BinEditorWidget::KeepAnchor);

    // The new bytes are 0x40000000 in little-endian, which is 2 as a float, while the old ones
    // were 1. The tooltip has to show both.
    provider.data = QByteArray::fromHex("00000040");
    widget.updateContents();
    shot(&widget); // the refetch happens when painting
    widget.setCursorPosition(0);
    widget.setCursorPosition(3, BinEditorWidget::KeepAnchor);
    const QString right = "</td><td align=\"right\">";
    const QString text = widget.toolTipText(hotPoint(&widget, 0));
    QVERIFY2(text.contains("Previous&nbsp;decimal&nbsp;unsigned&nbsp;value:" + right
                           + "1065353216" + right + "32831</td>"), qPrintable(text));
    QVERIFY(text.contains("<i>float</i>&nbsp;value:" + right + "2</td>"));
    QVERIFY(text.contains("Previous <i>float</i>&nbsp;value:" + right + "1</td>"));
}

void tst_BinEditorPaint::toolTipEvent()
{
    BinEditorWidget widget;
    Provider provider(&widget, QByteArray(16, '\x05'));
    widget.setSizes(0, 16, 4096);
    showWidget(&widget);
    // The event goes to the widget and not to its viewport, so the point is converted to the
    // widget's coordinates first.
    const QPoint pos = widget.viewport()->mapTo(&widget, hotPoint(&widget, 0));
    QHelpEvent event(QEvent::ToolTip, pos, widget.mapToGlobal(pos));
    QVERIFY(QApplication::sendEvent(&widget, &event));
    QVERIFY(event.isAccepted());
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY(QToolTip::text().contains("Memory at 0x0"));

    // Sixteen bytes fill only the top line, so nothing is drawn at a height of 300. The event is
    // still accepted, and the tooltip disappears after a short delay, hence the wait.
    QHelpEvent away(QEvent::ToolTip, QPoint(1, 300), widget.mapToGlobal(QPoint(1, 300)));
    QApplication::sendEvent(&widget, &away);
    QVERIFY(away.isAccepted());
    QTRY_VERIFY(!QToolTip::isVisible());
}

void tst_BinEditorPaint::hitTest_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<bool>("monospaced");
    QTest::newRow("monospace") << monoFont() << true;
    // The same face and size as monoFont() but without forced whole-pixel advances, so it must
    // take the non-monospace path.
    QFont fractional("DejaVu Sans Mono");
    fractional.setPixelSize(14);
    QTest::newRow("fractional-advances") << fractional << false;
    QFont proportional("DejaVu Sans");
    proportional.setPixelSize(14);
    QTest::newRow("proportional") << proportional << false;
}

// Clicks land on the byte that is drawn there, whatever the font.
void tst_BinEditorPaint::hitTest()
{
    QFETCH(QFont, font);
    BinEditorWidget widget;
    QByteArray data(64, 'W');
    // Offset 33 is row 2, column 1. Its byte is drawn as a dot, which in a proportional font is
    // narrower than the letters around it and shifts all that follow.
    data[33] = char(0xff);
    Provider provider(&widget, data);
    widget.setSizes(0, 64, 4096);
    showWidget(&widget, font);
    const Geometry g(widget.font());
    QTEST(g.monospaced, "monospaced");
    // Taken before any click, so the cursor is still in row 0 and row 1 shows plain text only.
    const QImage image = shot(&widget);
    const QFontMetrics fm(font);

    for (int column = 0; column < 16; ++column) {
        QVERIFY(countDark(image, g.cell(column, 1)) > 0);
        // Aims at the second digit: with 8-pixel characters it is 11 pixels past the first digit's
        // left edge. Clicks in the two columns alternate, so each must also switch the active
        // column.
        const QPoint hex(g.hexX(column) + g.columnWidth / 2 - 1, g.lineHeight + 2);
        QTest::mouseClick(widget.viewport(), Qt::LeftButton, {}, hex);
        QCOMPARE(widget.cursorPosition(), 16 + column);
        QVERIFY(widget.isHexColumnActive());

        // Line 2 holds a middle dot at column 1, measured as drawn.
        QString chars = QString(16, 'W');
        chars[1] = QChar(0x00b7);
        // Adds up the drawn widths of the characters before the target, then half of its own. For
        // column 2 that is the width of a letter and a dot plus half a letter, where a fixed step
        // per column could miss.
        const int x = g.textX() + fm.horizontalAdvance(chars.left(column))
                + fm.horizontalAdvance(chars.at(column)) / 2;
        QTest::mouseClick(widget.viewport(), Qt::LeftButton, {}, QPoint(x, 2 * g.lineHeight + 2));
        QCOMPARE(widget.cursorPosition(), 32 + column);
        QVERIFY(!widget.isHexColumnActive());
    }
}

// Creates the QApplication that widgets need and runs the tests. The moc output is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_BinEditorPaint)

#include "tst_bineditorpaint.moc"

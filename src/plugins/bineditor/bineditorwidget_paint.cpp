/*
 * Lays out and paints a scrollable hex dump with addresses, hex digits and printable characters
 * side by side, and maps viewport points back to byte positions. init() derives the cached metrics
 * from the font, the range and the line length; painting, hit testing and the cursor rectangle
 * calculate from them, so they agree only after it has run. Resizing and font, style, palette or
 * activation changes run it again. paintEvent() asks for the blocks behind the lines it draws and
 * shows earlier contents where current ones are lacking. toolTipText() reads the selected bytes as
 * numbers.
 */
#include "bineditorwidget.h"

#include <utils/orbassert.h>

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextStream>

#include <cmath>
#include <cstring>
#include <limits>

namespace BinEditor {

static const char hexDigits[] = "0123456789abcdef";

void BinEditorWidget::init()
{
    // Two digits per byte and a colon between groups of four digits: 4 bytes need 8 + 1 = 9
    // characters, 8 bytes need 16 + 3 = 19.
    const int addressTextLength = 2 * m_addressByteCount + (m_addressByteCount - 1) / 2;
    // The colons are laid down here; addressString() overwrites just the digit positions, so this
    // must run again when the byte count changes.
    m_addressText.fill(QLatin1Char(':'), addressTextLength);

    const QFontMetrics fm(fontMetrics());
    m_descent = fm.descent();
    m_ascent = fm.ascent();
    // A divisor below and in posAt(), so it must not be zero.
    m_lineHeight = qMax(1, fm.lineSpacing());
    m_charWidth = fm.horizontalAdvance(QLatin1Char('M'));
    m_margin = m_charWidth;
    m_columnWidth = 2 * m_charWidth + fm.horizontalAdvance(QLatin1Char(' '));
    // Rounds down and adds one, so a range that fills its last line gets an empty line after it:
    // 32 bytes at 16 per line make 3 lines, and so do 33.
    m_lineCount = m_rangeSize / m_bytesPerLine + 1;
    m_visibleLineCount = viewport()->height() / m_lineHeight;
    m_textWidth = (m_bytesPerLine + 1) * m_charWidth;
    m_labelWidth = fm.horizontalAdvance(QLatin1Char('9')) * m_addressByteCount * 2
            + ((m_addressByteCount - 1) / 2) * m_charWidth;

    // A line may be drawn as one string only if each hex digit takes a third of a column;
    // otherwise the digits would creep away from their cells, which sit at multiples of
    // m_columnWidth.
    m_monospaced = true;
    for (const char c : QByteArray(hexDigits)) {
        if (fm.horizontalAdvance(QLatin1Char(c)) != m_columnWidth / 3) {
            m_monospaced = false;
            break;
        }
    }
    // Equal digits are not enough: letters and spaces must also keep the same advance when laid
    // out together.
    if (m_monospaced && fm.horizontalAdvance(QLatin1String("M M ")) != 4 * m_charWidth)
        m_monospaced = false;
    // Cells are placed one by one in this case, so a column just needs room for two wide digits
    // and a gap. An address size other than 4 bytes gets the width of the 8-byte form.
    if (!m_monospaced) {
        m_columnWidth = fm.horizontalAdvance(QLatin1String("MMM"));
        m_labelWidth = m_addressByteCount == 4
                ? fm.horizontalAdvance(QLatin1String("MMMM:MMMM"))
                : fm.horizontalAdvance(QLatin1String("MMMM:MMMM:MMMM:MMMM"));
    }

    const int width = viewport()->width();
    // If everything fits, the maximum is negative and Qt leaves 0 as the only legal value; the
    // same goes for the vertical bar.
    horizontalScrollBar()->setRange(0, m_bytesPerLine * m_columnWidth + 2 * m_margin
                                    + m_textWidth + m_labelWidth - width);
    horizontalScrollBar()->setPageStep(width);
    verticalScrollBar()->setRange(0, m_lineCount - m_visibleLineCount);
    verticalScrollBar()->setPageStep(m_visibleLineCount);
    ensureCursorVisible();
}

void BinEditorWidget::resizeEvent(QResizeEvent *)
{
    init();
    viewport()->update();
}

void BinEditorWidget::changeEvent(QEvent *e)
{
    QAbstractScrollArea::changeEvent(e);
    switch (e->type()) {
    case QEvent::ActivationChange:
        if (!isActiveWindow())
            m_autoScrollTimer.stop();
        break;
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        break;
    // Other events leave the metrics alone, so they skip the new layout and the repaint.
    default:
        return;
    }
    init();
    viewport()->update();
}

// Rewrites the digits of m_addressText in place. For 0x1234abcd in 4 bytes, last is 8: digit 0 (d)
// lands at 8 and digit 4 (4) at 8 - 4 - 1 = 3, which leaves the colon at 4 and gives 1234:abcd.
// Address bytes beyond m_addressByteCount are dropped.
QString BinEditorWidget::addressString(quint64 address)
{
    QChar *text = m_addressText.data();
    const int last = m_addressText.size() - 1;
    // Digit k from the right (0 the lowest nibble) sits before k / 4 colons.
    for (int b = 0; b < m_addressByteCount; ++b) {
        const uchar byte = uchar(address >> (8 * b));
        const int low = 2 * b;
        const int high = low + 1;
        text[last - low - low / 4] = QLatin1Char(hexDigits[byte & 0xf]);
        text[last - high - high / 4] = QLatin1Char(hexDigits[byte >> 4]);
    }
    return m_addressText;
}

// Control characters and bytes from 127 up become a middle dot, so the text column keeps one
// character per byte and string indexes equal column numbers.
QChar BinEditorWidget::displayChar(uchar c) const
{
    const QChar qc = QChar::fromLatin1(char(c));
    if (c < 127 && qc.isPrint())
        return qc;
    return QChar(0x00B7);
}

// Stops at the end of the range, so the last line may give a shorter string, or an empty one;
// callers must check the size before they index it.
QString BinEditorWidget::charString(int line, bool showPrevious) const
{
    QString text;
    text.reserve(m_bytesPerLine);
    for (int c = 0; c < m_bytesPerLine; ++c) {
        const int pos = line * m_bytesPerLine + c;
        if (pos >= m_rangeSize)
            break;
        text += displayChar(uchar(byteAt(pos, showPrevious)));
    }
    return text;
}

// itemString holds three characters per byte, so the digits of byte 5 are characters 15 and 16.
// The caller sets the pen and, to recolour a part, the clip.
void BinEditorWidget::drawItems(QPainter *painter, int x, int y, const QString &itemString)
{
    if (m_monospaced) {
        painter->drawText(x, y, itemString);
        return;
    }
    for (int c = 0; c < m_bytesPerLine; ++c)
        painter->drawText(x + c * m_columnWidth, y, itemString.mid(c * 3, 2));
}

// y is the text baseline, hence the step up by the ascent. The box covers the two digits but not
// the gap after them.
void BinEditorWidget::drawChanged(QPainter *painter, int x, int y)
{
    painter->fillRect(x, y - m_ascent, 2 * m_charWidth, m_lineHeight, QColor(250, 150, 150));
}

// The hex match wins ties, so "41" marks the byte rather than the digits.
int BinEditorWidget::nextMatch(const QByteArray &textWindow, const QByteArray &hexWindow,
                               int from, int *length) const
{
    // An empty pattern would match at from itself, so the caller must not come here with an empty
    // m_highlightPattern, and an empty hex pattern is kept out of the search. Both windows must
    // cover the same bytes, since their offsets are compared.
    const int textMatch = textWindow.indexOf(m_highlightPattern, from);
    const int hexMatch = m_highlightHexPattern.isEmpty()
            ? -1 : hexWindow.indexOf(m_highlightHexPattern, from);
    if (hexMatch >= 0 && (textMatch < 0 || hexMatch <= textMatch)) {
        *length = m_highlightHexPattern.size();
        return hexMatch;
    }
    *length = m_highlightPattern.size();
    return textMatch;
}

// Paints back to front: separators and column shading, then for each line the address, markup and
// match backgrounds, digits, cursor and characters. Selections and the filled cursor paint over
// the finished text and draw it again through a clip, which recolours just the covered part.
void BinEditorWidget::paintEvent(QPaintEvent *e)
{
    QPainter painter(viewport());
    const QRect paintRect = e->rect();
    const int topLine = verticalScrollBar()->value();
    const int xoffset = horizontalScrollBar()->value();
    const int height = viewport()->height();
    const QFontMetrics fm(fontMetrics());

    const int x1 = m_labelWidth + m_margin - m_charWidth / 2 - xoffset - 1;
    const int x2 = m_bytesPerLine * m_columnWidth + m_margin + m_labelWidth + m_charWidth / 2
            - xoffset;
    painter.drawLine(x1, 0, x1, height);
    painter.drawLine(x2, 0, x2, height);

    for (int c = 1; c < m_bytesPerLine; c += 2) {
        const QRect column(c * m_columnWidth + m_labelWidth + m_margin - xoffset - m_charWidth / 2,
                           0, m_columnWidth, height);
        painter.fillRect(column & paintRect, palette().alternateBase());
    }

    // Matches may start before the top line and end after the last one.
    QByteArray textWindow;
    QByteArray hexWindow;
    const int windowStart = qMax(0, topLine * m_bytesPerLine - m_highlightPattern.size());
    int matchStart = -1;
    int matchLength = 0;
    if (!m_highlightPattern.isEmpty()) {
        // Below the last line of the largest range lies more than an int.
        const qint64 windowEnd = qMin<qint64>(
                m_rangeSize, qint64(topLine + m_visibleLineCount + 1) * m_bytesPerLine
                        + m_highlightPattern.size());
        hexWindow = bytesAt(windowStart, int(windowEnd - windowStart));
        // Lowering the case keeps the length, so offsets in both windows stay equal. The pattern
        // must hold no upper-case letters to match here. The hex search keeps the raw bytes, as
        // folding would turn 0x41 into 0x61.
        textWindow = m_highlightCaseSensitive ? hexWindow : hexWindow.toLower();
        const int found = nextMatch(textWindow, hexWindow, 0, &matchLength);
        matchStart = found < 0 ? -1 : windowStart + found;
    }

    const int selStart = selectionStart();
    const int selEnd = selectionEnd();
    QString itemString(m_bytesPerLine * 3, QLatin1Char(' '));
    char changed[160];
    // changed holds one flag per byte, so lines of 160 bytes or more are refused before anything
    // is written to it.
    ORB_ASSERT((size_t)m_bytesPerLine < sizeof(changed), return);
    painter.setPen(palette().text().color());

    const int hexX = -xoffset + m_margin + m_labelWidth;
    const int textX = hexX + m_bytesPerLine * m_columnWidth + m_charWidth;

    // One line more than m_visibleLineCount, which is rounded down, so that a partly visible
    // bottom line is drawn too.
    for (int i = 0; i <= m_visibleLineCount; ++i) {
        const int line = topLine + i;
        if (line >= m_lineCount)
            break;
        const int lineTop = i * m_lineHeight;
        const int y = lineTop + m_ascent;
        if (lineTop > paintRect.bottom())
            break;
        if (y + m_descent < paintRect.top())
            continue;

        // line is below m_lineCount, so the start never exceeds m_rangeSize and fits an int; the
        // end may lie beyond the largest int and is kept in 64 bits.
        const int lineStart = line * m_bytesPerLine;
        const qint64 lineEnd = qint64(lineStart) + m_bytesPerLine;
        painter.drawText(-xoffset, y, addressString(m_baseAddress + quint64(lineStart)));

        int cursor = -1;
        if (m_cursorPosition >= lineStart && m_cursorPosition < lineEnd)
            cursor = m_cursorPosition - lineStart;

        // The line after the data has no block to ask for.
        const bool hasData = lineStart < m_rangeSize && requestBlock(lineStart);
        const bool hasPrevious = lineStart < m_rangeSize
                && m_previousBlocks.contains(lineStart / m_blockSize);
        // While the current block is not there, the earlier contents stand in for it; with
        // neither, the line keeps its address and shows blanks.
        const bool showPrevious = hasPrevious && !hasData;

        const QString printable = (hasData || hasPrevious)
                ? charString(line, showPrevious) : QString(m_bytesPerLine, QLatin1Char(' '));
        // selEnd is the last selected byte while lineEnd is one past the line. At 16 bytes per
        // line a selection of 0 to 16 takes the first line as a whole; 0 to 15 goes through the
        // per-byte rectangles instead.
        const bool isFullySelected = selStart < selEnd && selStart <= lineStart
                && selEnd >= lineEnd;

        // These are reused or rebuilt for each line: without the reset, a short last line would
        // show digits and change marks of the line above.
        std::memset(changed, 0, sizeof(changed));
        QRect selectionRect;
        QRect printableSelectionRect;
        itemString.fill(QLatin1Char(' '));
        if (hasData || hasPrevious) {
            for (int c = 0; c < m_bytesPerLine; ++c) {
                const int pos = lineStart + c;
                if (pos >= m_rangeSize)
                    break;
                // Skipped lines do not advance the match, so several may have to be passed here.
                // The search resumes at the end of a match, so matches do not overlap: aa in aaaa
                // is found at 0 and 2.
                while (matchStart >= 0 && pos >= matchStart + matchLength) {
                    const int found = nextMatch(textWindow, hexWindow,
                                                matchStart + matchLength - windowStart,
                                                &matchLength);
                    matchStart = found < 0 ? -1 : windowStart + found;
                }

                const uchar value = uchar(byteAt(pos, showPrevious));
                itemString[c * 3] = QLatin1Char(hexDigits[value >> 4]);
                itemString[c * 3 + 1] = QLatin1Char(hexDigits[value & 0xf]);
                // A mark needs both versions of the byte; while the earlier contents stand in
                // there is nothing to compare.
                if (hasPrevious && !showPrevious && value != uchar(byteAt(pos, true)))
                    changed[c] = 1;

                QColor color;
                const quint64 address = m_baseAddress + quint64(pos);
                // The first markup in the list that covers the address wins, and a search match
                // overrides it.
                for (const Markup &m : m_markups) {
                    if (m.covers(address)) {
                        color = m.color;
                        break;
                    }
                }
                if (matchStart >= 0 && pos >= matchStart && pos < matchStart + matchLength)
                    color = QColor(0xffef0b);

                // Starts half a character left of the digits to centre them; neighbouring
                // rectangles touch, so a coloured run has no gaps.
                const QRect itemRect(hexX + c * m_columnWidth - m_charWidth / 2, lineTop,
                                     m_columnWidth, m_lineHeight);
                // Measured from the text before it, because characters may differ in width.
                const QRect charRect(textX + fm.horizontalAdvance(printable.left(c)), lineTop,
                                     fm.horizontalAdvance(printable.at(c)), m_lineHeight);
                if (color.isValid()) {
                    painter.fillRect(itemRect, color);
                    painter.fillRect(charRect, color);
                }
                // The selection is contiguous, so within one line the united rectangles cover
                // exactly the selected cells.
                if (!isFullySelected && pos >= selStart && pos <= selEnd) {
                    selectionRect |= itemRect;
                    printableSelectionRect |= charRect;
                }
            }
        }

        if (isFullySelected) {
            painter.save();
            painter.fillRect(hexX - m_charWidth / 2, lineTop, m_bytesPerLine * m_columnWidth,
                             m_lineHeight, palette().highlight());
            painter.setPen(palette().highlightedText().color());
            drawItems(&painter, hexX, y, itemString);
            painter.restore();
        } else {
            // Change marks go under the digits, and the selection then covers both.
            for (int c = 0; c < m_bytesPerLine; ++c) {
                if (changed[c])
                    drawChanged(&painter, hexX + c * m_columnWidth, y);
            }
            drawItems(&painter, hexX, y, itemString);
            if (selectionRect.isValid()) {
                painter.save();
                painter.fillRect(selectionRect, palette().highlight());
                painter.setPen(palette().highlightedText().color());
                painter.setClipRect(selectionRect);
                drawItems(&painter, hexX, y, itemString);
                painter.restore();
            }
        }

        if (cursor >= 0) {
            const int w = fm.boundingRect(itemString.mid(cursor * 3, 2)).width();
            QRect cursorRect(hexX + cursor * m_columnWidth, lineTop, w + 1, m_lineHeight);
            painter.save();
            painter.setPen(Qt::red);
            // drawRect() strokes one pixel beyond the given size, so the height is cut by one to
            // stay within the line.
            painter.drawRect(cursorRect.adjusted(0, 0, 0, -1));
            painter.restore();
            if (m_hexColumnActive && m_cursorShown) {
                // With the high digit already typed, the filled cursor shrinks to the second
                // digit.
                if (m_lowNibblePending)
                    cursorRect.adjust(fm.horizontalAdvance(itemString.left(1)), 0, 0, 0);
                painter.fillRect(cursorRect, Qt::red);
                painter.save();
                painter.setClipRect(cursorRect);
                painter.setPen(Qt::white);
                drawItems(&painter, hexX, y, itemString);
                painter.restore();
            }
        }

        if (isFullySelected) {
            painter.save();
            painter.fillRect(textX, lineTop, fm.horizontalAdvance(printable), m_lineHeight,
                             palette().highlight());
            painter.setPen(palette().highlightedText().color());
            painter.drawText(textX, y, printable);
            painter.restore();
        } else {
            painter.drawText(textX, y, printable);
            if (printableSelectionRect.isValid()) {
                painter.save();
                painter.fillRect(printableSelectionRect, palette().highlight());
                painter.setPen(palette().highlightedText().color());
                painter.setClipRect(printableSelectionRect);
                painter.drawText(textX, y, printable);
                painter.restore();
            }
        }

        // The string ends with the data, so a cursor column past it has no character to frame, and
        // at() would be out of range.
        if (cursor >= 0 && !printable.isEmpty() && cursor < printable.size()) {
            const QRect cursorRect(textX + fm.horizontalAdvance(printable.left(cursor)), lineTop,
                                   fm.horizontalAdvance(printable.at(cursor)), m_lineHeight);
            painter.save();
            // The reverse of the hex column: the filled cursor belongs to the column that is
            // active, and the other one shows an outline.
            if (m_hexColumnActive || !m_cursorShown) {
                painter.setPen(Qt::red);
                painter.drawRect(cursorRect.adjusted(0, 0, 0, -1));
            } else {
                painter.fillRect(cursorRect, Qt::red);
                painter.setClipRect(cursorRect);
                painter.setPen(Qt::white);
                painter.drawText(textX, y, printable);
            }
            painter.restore();
        }
    }
}

// In viewport coordinates and not clipped: y is negative when the cursor is above the top line. In
// the text column the extra character width is the gap after the hex cells.
QRect BinEditorWidget::cursorRect() const
{
    const int topLine = verticalScrollBar()->value();
    const int xoffset = horizontalScrollBar()->value();
    const int line = m_cursorPosition / m_bytesPerLine;
    const int column = m_cursorPosition % m_bytesPerLine;
    const int y = (line - topLine) * m_lineHeight;
    if (m_hexColumnActive) {
        const int x = -xoffset + m_margin + m_labelWidth + column * m_columnWidth;
        return QRect(x, y, m_columnWidth, m_lineHeight);
    }
    const int x = -xoffset + m_margin + m_labelWidth + m_bytesPerLine * m_columnWidth
            + (column + 1) * m_charWidth;
    return QRect(x, y, m_charWidth, m_lineHeight);
}

void BinEditorWidget::updateLines()
{
    updateLines(m_cursorPosition, m_cursorPosition);
}

void BinEditorWidget::updateLines(int fromPosition, int toPosition)
{
    const int topLine = verticalScrollBar()->value();
    const int firstLine = qMin(fromPosition, toPosition) / m_bytesPerLine;
    const int lastLine = qMax(fromPosition, toPosition) / m_bytesPerLine;
    const int y = (firstLine - topLine) * m_lineHeight;
    const int h = (lastLine - firstLine + 1) * m_lineHeight;
    viewport()->update(0, y, viewport()->width(), h);
}

int BinEditorWidget::posAt(const QPoint &pos) const
{
    const int xoffset = horizontalScrollBar()->value();
    int x = xoffset + pos.x() - m_margin - m_labelWidth;
    // Points left of the hex cells count as column 0, and points right of them as the last column
    // until the text area test below.
    int column = qMin(m_bytesPerLine - 1, qMax(0, x) / m_columnWidth);
    const int topLine = verticalScrollBar()->value();
    const int line = topLine + pos.y() / m_lineHeight;

    if (x > m_bytesPerLine * m_columnWidth + m_charWidth / 2) {
        const QFontMetrics fm(fontMetrics());
        x -= m_bytesPerLine * m_columnWidth + m_charWidth;
        // Measured as the line is drawn, as one string: with fractional
        // advances the sum of single characters drifts.
        QString chars;
        // Finds the first character whose right edge reaches x: at 8 pixels each and x = 20, the
        // widths 8, 16 and 24 give column 2. The loop ends one short of the line length, so the
        // column stays valid, and bytes outside the range are not read.
        for (column = 0; column < m_bytesPerLine - 1; ++column) {
            const qint64 dataPos = qint64(line) * m_bytesPerLine + column;
            if (dataPos < 0 || dataPos >= m_rangeSize)
                break;
            chars += displayChar(uchar(byteAt(int(dataPos))));
            if (x - fm.horizontalAdvance(chars) <= 0)
                break;
        }
    }
    // Below the data of the largest range the sum passes the largest int;
    // callers clamp to the last byte anyway.
    const qint64 lineStart = qMin<qint64>(m_rangeSize,
                                          qint64(qMin(m_lineCount, line)) * m_bytesPerLine);
    // May lie past the data: for a range of 100 at 16 bytes per line there are 7 lines, so a point
    // far below in column 5 gives min(100, 112) + 5 = 105.
    return int(qMin<qint64>(std::numeric_limits<int>::max(), column + lineStart));
}

// Uses the same boundary as posAt(), so both agree on which column a point belongs to.
bool BinEditorWidget::inTextArea(const QPoint &pos) const
{
    const int xoffset = horizontalScrollBar()->value();
    const int x = xoffset + pos.x() - m_labelWidth - m_margin;
    return x > m_bytesPerLine * m_columnWidth + m_charWidth / 2;
}

// Narrowing to the type's width brings out the sign: 0xff is -1 for one byte but 255 for two.
// Three bytes go through 32 bits, so 0xffffff stays 16777215.
static QString signedText(quint64 value, int byteCount)
{
    if (byteCount == 1)
        return QString::number(qint8(value));
    if (byteCount == 2)
        return QString::number(qint16(value));
    if (byteCount <= 4)
        return QString::number(qint32(value));
    return QString::number(qint64(value));
}

// Label and value go into the HTML unescaped, because the labels carry markup of their own; plain
// text from elsewhere must be escaped first.
static QString row(const QString &label, const QString &value)
{
    return QLatin1String("<tr><td>") + label + QLatin1String("</td><td align=\"right\">")
            + value + QLatin1String("</td></tr>");
}

static QString row(const QString &label, const QString &littleEndian, const QString &bigEndian)
{
    return QLatin1String("<tr><td>") + label + QLatin1String("</td><td align=\"right\">")
            + littleEndian + QLatin1String("</td><td align=\"right\">") + bigEndian
            + QLatin1String("</td></tr>");
}

// The stream's default is six significant digits, so two values that differ() tells apart may
// still read the same.
template <typename T>
static QString realText(T value)
{
    QString text;
    QTextStream(&text) << value;
    return text;
}

// A NaN on either side counts as a difference, even against another NaN, while 0.0 and -0.0 count
// as equal.
template <typename T>
static bool differ(T a, T b)
{
    return std::isnan(a) || std::isnan(b) || a != b;
}

// pos is in viewport coordinates.
QString BinEditorWidget::toolTipText(const QPoint &pos) const
{
    const int selStart = selectionStart();
    const int selEnd = selectionEnd();
    // Both ends are inclusive: 4 to 7 is four bytes.
    const int byteCount = selEnd - selStart + 1;
    if (!m_hexColumnActive || byteCount > 8 || selStart < 0)
        return QString();

    const int topLine = verticalScrollBar()->value();
    const int left = (selStart % m_bytesPerLine) * m_columnWidth + m_labelWidth;
    const int right = (selEnd % m_bytesPerLine + 1) * m_columnWidth + m_labelWidth;
    const int top = (selStart / m_bytesPerLine - topLine) * m_lineHeight;
    if (right <= left || !QRect(left, top, right - left, m_lineHeight).contains(pos))
        return QString();

    quint64 littleEndian = 0;
    quint64 bigEndian = 0;
    quint64 littleEndianPrevious = 0;
    quint64 bigEndianPrevious = 0;
    readIntegers(selStart, byteCount, &littleEndian, &bigEndian);
    // Read in any case, but shown only if hasPrevious holds below.
    readIntegers(selStart, byteCount, &littleEndianPrevious, &bigEndianPrevious, true);
    // Without a refetch there is nothing earlier to compare with.
    const bool hasPrevious = m_previousBlocks.contains(selStart / m_blockSize)
            || m_previousBlocks.contains(selEnd / m_blockSize);

    // Rounds up to the next integer type, so 3 bytes are headed as 32-bit and 5 as 64-bit.
    const int intSize = byteCount == 1 ? 1 : byteCount == 2 ? 2 : byteCount <= 4 ? 4 : 8;

    const quint64 address = m_baseAddress + quint64(selStart);
    QString text = QLatin1String("<html><head/><body><p align=\"center\"><b>")
            + tr("Memory at 0x%1").arg(address, 0, 16) + QLatin1String("</b></p>");
    // Only the first selected byte is looked up. Unlike in paintEvent(), a covering markup without
    // a tip is passed over for a later one that has one.
    for (const Markup &m : m_markups) {
        if (m.covers(address) && !m.toolTip.isEmpty()) {
            text += QLatin1String("<p>") + m.toolTip.toHtmlEscaped() + QLatin1String("</p><br>");
            break;
        }
    }

    if (intSize > 1) {
        text += QLatin1String("<table><tr><th>")
                + tr("%1-bit&nbsp;Integer&nbsp;Type").arg(intSize * 8)
                + QLatin1String("</th><th>") + tr("Little Endian")
                + QLatin1String("</th><th>") + tr("Big Endian") + QLatin1String("</th></tr>");
        text += row(tr("Decimal&nbsp;unsigned&nbsp;value:"), QString::number(littleEndian),
                    QString::number(bigEndian));
        text += row(tr("Decimal&nbsp;signed&nbsp;value:"), signedText(littleEndian, byteCount),
                    signedText(bigEndian, byteCount));
        if (hasPrevious && bigEndianPrevious != bigEndian) {
            text += row(tr("Previous&nbsp;decimal&nbsp;unsigned&nbsp;value:"),
                        QString::number(littleEndianPrevious), QString::number(bigEndianPrevious));
            text += row(tr("Previous&nbsp;decimal&nbsp;signed&nbsp;value:"),
                        signedText(littleEndianPrevious, byteCount),
                        signedText(bigEndianPrevious, byteCount));
        }
        text += QLatin1String("</table>");
    } else {
        // A single byte has no byte order, so one value column is enough.
        auto byteRows = [&](quint64 value, bool previous) {
            QString rows = row(previous ? tr("Previous&nbsp;decimal&nbsp;unsigned&nbsp;value:")
                                        : tr("Decimal&nbsp;unsigned&nbsp;value:"),
                               QString::number(value));
            // Below 0x80 the signed value would repeat the unsigned one. 0x9c gives 156, -100,
            // binary 10011100 and octal 234; the last two are padded with zeros to 8 and 3 digits.
            if (value & 0x80) {
                rows += row(previous ? tr("Previous&nbsp;decimal&nbsp;signed&nbsp;value:")
                                     : tr("Decimal&nbsp;signed&nbsp;value:"),
                            signedText(value, 1));
            }
            rows += row(previous ? tr("Previous&nbsp;binary&nbsp;value:") : tr("Binary&nbsp;value:"),
                        QString::fromLatin1("%1").arg(value, 8, 2, QLatin1Char('0')));
            rows += row(previous ? tr("Previous&nbsp;octal&nbsp;value:") : tr("Octal&nbsp;value:"),
                        QString::fromLatin1("%1").arg(value, 3, 8, QLatin1Char('0')));
            return rows;
        };
        text += QLatin1String("<table>") + byteRows(littleEndian, false);
        if (hasPrevious && littleEndianPrevious != littleEndian)
            text += byteRows(littleEndianPrevious, true);
        text += QLatin1String("</table>");
    }

    // Only exact sizes are read as floating point: 3 bytes get the 32-bit integer table but no
    // float.
    if (byteCount == 4) {
        const float value = readFloat(selStart);
        text += QLatin1String("<br><table>") + row(tr("<i>float</i>&nbsp;value:"), realText(value));
        const float previous = readFloat(selStart, true);
        if (hasPrevious && differ(previous, value))
            text += row(tr("Previous <i>float</i>&nbsp;value:"), realText(previous));
        text += QLatin1String("</table>");
    } else if (byteCount == 8) {
        const double value = readDouble(selStart);
        text += QLatin1String("<br><table>") + row(tr("<i>double</i>&nbsp;value:"), realText(value));
        const double previous = readDouble(selStart, true);
        if (hasPrevious && differ(previous, value))
            text += row(tr("Previous <i>double</i>&nbsp;value:"), realText(previous));
        text += QLatin1String("</table>");
    }

    text += QLatin1String("</body></html>");
    return text;
}

} // namespace BinEditor

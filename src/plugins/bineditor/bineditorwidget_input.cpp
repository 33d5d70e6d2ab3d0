/*
 * Turns keyboard, mouse, wheel and menu input of the hex editor widget into cursor moves,
 * selections, edits, searches and clipboard text. The selection lies between m_anchorPosition and
 * m_cursorPosition; moves made here, except mouse drags, go through setCursorPosition, which
 * clamps the position and moves or keeps the anchor. Data comes in blocks of m_blockSize bytes,
 * and a block that is not known to be loaded is asked for with requestBlock before it is read. For
 * addresses outside the current range the widget emits newRangeRequested and leaves the rest to
 * the receiver. A search looks for the pattern both as text and as hex digits and selects the
 * nearer match.
 */
#include "bineditorwidget.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QToolTip>

#include <cstring>

namespace BinEditor {

// One call of a search looks at most this far; the find tool bar calls again.
static const int SearchStride = 1024 * 1024;
static const int CopyLimit = 4 * 1024 * 1024;

// Latin-1 lower case, the same for the patterns and the searched bytes.
struct LowerTable
{
    // The first pass fills map and, for a byte that changes, the way back: 'A' (0x41) sets
    // map[0x41] = 0x61, isTarget[0x61] and other[0x61] = 0x41. The second pass makes other name
    // the byte itself where nothing lowers to it, so all 256 entries end up set.
    LowerTable()
    {
        for (int i = 0; i < 256; ++i) {
            const ushort lower = QChar::fromLatin1(char(i)).toLower().unicode();
            // A lower case form outside Latin-1 would not fit into a byte; such a character stays
            // as it is.
            map[i] = lower < 256 ? uchar(lower) : uchar(i);
            if (map[i] != i) {
                isTarget[map[i]] = true;
                other[map[i]] = uchar(i);
            }
        }
        for (int i = 0; i < 256; ++i) {
            if (!isTarget[i])
                other[i] = uchar(i);
        }
    }

    uchar map[256];
    bool isTarget[256] = {};  // some other byte lowers to this one
    uchar other[256];         // that byte, or the byte itself
};

static const LowerTable &lowerTable()
{
    // Built on the first call; the language guarantees that this happens once, even with several
    // threads.
    static const LowerTable table;
    return table;
}

// Eight bytes at a time while they are ASCII: searching is mostly this.
static void lowerInPlace(char *data, int size)
{
    const uchar *map = lowerTable().map;
    int i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 w;
        // Copied rather than read through a cast pointer, as data + i need not be aligned for a
        // quint64.
        std::memcpy(&w, data + i, 8);
        const quint64 high = Q_UINT64_C(0x8080808080808080);
        // The additions below need bytes under 0x80: the largest sum is then 0x7f + 0x3f = 0xbe,
        // so nothing carries into the neighbouring byte. A group with a higher byte goes through
        // the table instead.
        if (w & high) {
            for (int j = i; j < i + 8; ++j)
                data[j] = char(map[uchar(data[j])]);
            continue;
        }
        const quint64 ones = Q_UINT64_C(0x0101010101010101);
        // After the additions the top bit of each byte tells whether it is at least 'A' and
        // whether it is above 'Z'. Shifted right by two, that bit is 0x20, the distance between
        // the cases. 'A' gives 0x80 and 0x66, so 0x41 becomes 0x61; '[' gives 0x9a and 0x80 and
        // stays.
        const quint64 atLeastA = w + ones * (0x80 - 'A');
        const quint64 aboveZ = w + ones * (0x80 - 'Z' - 1);
        w |= ((atLeastA & ~aboveZ) & high) >> 2;
        std::memcpy(data + i, &w, 8);
    }
    // At most seven bytes are left here.
    for (; i < size; ++i)
        data[i] = char(map[uchar(data[i])]);
}

// A lowered pattern without letters matches the same bytes with or without
// lowering the data.
static bool needsLowering(const QByteArray &loweredPattern)
{
    const bool *isTarget = lowerTable().isTarget;
    for (const char c : loweredPattern) {
        if (isTarget[uchar(c)])
            return true;
    }
    return false;
}

// The argument is a copy, and data() detaches it, so the caller's array keeps its case.
static QByteArray lowered(QByteArray bytes)
{
    lowerInPlace(bytes.data(), bytes.size());
    return bytes;
}

// Callers may pass positions out of range, such as c - 1 or m_rangeSize; they end on the first or
// last byte. In an empty range the result is -1. MoveAnchor collapses the selection to the cursor,
// KeepAnchor stretches it. The signal is sent even when the position does not change.
void BinEditorWidget::setCursorPosition(int pos, MoveMode moveMode)
{
    pos = qMin(m_rangeSize - 1, qMax(0, pos));
    const int oldCursorPosition = m_cursorPosition;
    // A move ends a half-typed hex byte: the next digit is a high one again.
    m_lowNibblePending = false;
    m_cursorPosition = pos;
    if (moveMode == MoveAnchor) {
        // Has to come before the anchor changes, while m_anchorPosition still marks the other end
        // of the old selection.
        updateLines(m_anchorPosition, oldCursorPosition);
        m_anchorPosition = m_cursorPosition;
    }
    updateLines(oldCursorPosition, m_cursorPosition);
    ensureCursorVisible();
    emit cursorPositionChanged(m_cursorPosition);
}

void BinEditorWidget::ensureCursorVisible()
{
    const QRect cr = cursorRect();
    const QRect vr = viewport()->rect();
    if (vr.contains(cr))
        return;
    const int line = qMax(0, m_cursorPosition) / m_bytesPerLine;
    if (cr.top() < vr.top())
        verticalScrollBar()->setValue(line);
    else if (cr.bottom() > vr.bottom())
        verticalScrollBar()->setValue(line - m_visibleLineCount + 1);
}

void BinEditorWidget::selectAll()
{
    // Sets the anchor to 0; the second call keeps it there, so the cursor and the view end at the
    // last byte.
    setCursorPosition(0);
    setCursorPosition(m_rangeSize - 1, KeepAnchor);
}

void BinEditorWidget::jumpToAddress(quint64 address)
{
    // The first comparison keeps the unsigned subtraction from wrapping. Comparing the distance
    // instead of an end address also works for a range that touches the top of the 64-bit space.
    if (address >= m_baseAddress && address - m_baseAddress < quint64(quint32(m_rangeSize)))
        setCursorPosition(int(address - m_baseAddress));
    else
        emit newRangeRequested(address);
}

// The flash time covers a full on and off cycle, hence half of it per toggle. If it is zero or
// less the cursor is shown steadily, without a timer. Calling this with true again restarts the
// phase with the cursor visible, which keeps it in sight while the user types.
void BinEditorWidget::setBlinkingCursorEnabled(bool enable)
{
    const int flashTime = QApplication::cursorFlashTime();
    if (enable && flashTime > 0)
        m_blinkTimer.start(flashTime / 2, this);
    else
        m_blinkTimer.stop();
    m_cursorShown = enable;
    updateLines();
}

void BinEditorWidget::focusInEvent(QFocusEvent *)
{
    setBlinkingCursorEnabled(true);
}

void BinEditorWidget::focusOutEvent(QFocusEvent *)
{
    setBlinkingCursorEnabled(false);
}

void BinEditorWidget::timerEvent(QTimerEvent *e)
{
    if (e->timerId() == m_autoScrollTimer.timerId()) {
        handleAutoScrollTick();
    } else if (e->timerId() == m_blinkTimer.timerId()) {
        m_cursorShown = !m_cursorShown;
        updateLines();
    } else {
        QAbstractScrollArea::timerEvent(e);
    }
}

void BinEditorWidget::zoomIn(int range)
{
    QFont f = font();
    const int newSize = f.pointSize() + range;
    // pointSize() is -1 for a font sized in pixels; such a font is left alone, as is a step that
    // would reach zero. zoomOut relies on this check too.
    if (f.pointSize() <= 0 || newSize <= 0)
        return;
    f.setPointSize(newSize);
    setFont(f);
}

void BinEditorWidget::zoomOut(int range)
{
    zoomIn(-range);
}

void BinEditorWidget::setHexColumnActive(bool active)
{
    if (m_hexColumnActive == active)
        return;
    m_hexColumnActive = active;
    updateLines();
}

bool BinEditorWidget::event(QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto ke = static_cast<QKeyEvent *>(e);
        // Tab has to be caught here, since QWidget::event would use it to move the focus before
        // keyPressEvent sees it.
        if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) {
            m_hexColumnActive = !m_hexColumnActive;
            setBlinkingCursorEnabled(true);
            ensureCursorVisible();
            e->accept();
            return true;
        }
        if (ke->key() == Qt::Key_Down) {
            const QScrollBar *sb = verticalScrollBar();
            // More data is asked for one step before the bar reaches its end. A maximum of 0 means
            // there is nothing to scroll, and the key goes straight to the cursor.
            if (sb->maximum() != 0 && sb->value() >= sb->maximum() - 1) {
                // A provider that moves the range answers synchronously; one
                // that cannot (a file) leaves the key to the cursor.
                const quint64 base = m_baseAddress;
                const int size = m_rangeSize;
                emit newRangeRequested(m_baseAddress + quint64(quint32(m_rangeSize)));
                if (base != m_baseAddress || size != m_rangeSize) {
                    e->accept();
                    return true;
                }
            }
        }
    } else if (e->type() == QEvent::ToolTip) {
        auto he = static_cast<QHelpEvent *>(e);
        // The event position is relative to the whole widget and has to be mapped to the viewport
        // first.
        const QString text = toolTipText(viewport()->mapFrom(this, he->pos()));
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(he->globalPos(), text, this);
        e->accept();
        return true;
    }
    return QAbstractScrollArea::event(e);
}

void BinEditorWidget::keyPressEvent(QKeyEvent *e)
{
    // Accepted up front, so a key without effect here does not travel on to the parent widget.
    e->accept();
    if (e == QKeySequence::SelectAll) {
        selectAll();
        return;
    }
    if (e == QKeySequence::Copy) {
        copy(false);
        return;
    }
    if (e == QKeySequence::Undo) {
        undo();
        return;
    }
    if (e == QKeySequence::Redo) {
        redo();
        return;
    }

    const MoveMode moveMode = (e->modifiers() & Qt::ShiftModifier) ? KeepAnchor : MoveAnchor;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const int c = m_cursorPosition;
    QScrollBar *sb = verticalScrollBar();
    switch (e->key()) {
    case Qt::Key_Home:
        // With 16 bytes to a line, the cursor at 37 goes to 37 / 16 * 16 = 32 on Home and to 47 on
        // End. On a short last line, and for Ctrl+End, the clamp in setCursorPosition yields the
        // last byte.
        setCursorPosition(ctrl ? 0 : c / m_bytesPerLine * m_bytesPerLine, moveMode);
        return;
    case Qt::Key_End:
        setCursorPosition(ctrl ? m_rangeSize : c / m_bytesPerLine * m_bytesPerLine + 15, moveMode);
        return;
    case Qt::Key_Left:
        setCursorPosition(c - 1, moveMode);
        return;
    case Qt::Key_Right:
        setCursorPosition(c + 1, moveMode);
        return;
    case Qt::Key_Up:
        if (ctrl)
            sb->triggerAction(QAbstractSlider::SliderSingleStepSub);
        else
            setCursorPosition(c - m_bytesPerLine, moveMode);
        return;
    case Qt::Key_Down:
        if (ctrl) {
            sb->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            return;
        }
        // On the last line of the largest range c + 16 passes the largest int.
        setCursorPosition(int(qMin<qint64>(qint64(c) + m_bytesPerLine, m_rangeSize)), moveMode);
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const int line = c / m_bytesPerLine;
        const int top = sb->value();
        sb->triggerAction(e->key() == Qt::Key_PageUp ? QAbstractSlider::SliderPageStepSub
                                                     : QAbstractSlider::SliderPageStepAdd);
        if (!ctrl) {
            setCursorPosition(c % m_bytesPerLine
                              + (sb->value() + qMax(0, line - top)) * m_bytesPerLine, moveMode);
        }
        return;
    }
    default:
        break;
    }

    // Checked after the navigation keys, so moving, selecting and copying also work on read-only
    // data.
    if (m_readOnly || m_rangeSize <= 0)
        return;
    const QString text = e->text();
    for (const QChar ch : text) {
        // Read anew for each character, as the one before may have moved the cursor.
        const int pos = m_cursorPosition;
        // The untouched nibble comes from the real byte, never from a block
        // that has not arrived.
        if (!requestBlock(pos) || !hasBlockFor(pos))
            continue;
        // Two digits make a byte, the high one first. Over 0x3c, typing 'a' writes 0xac and leaves
        // the cursor in place; typing '5' then writes 0xa5 and moves on. Other characters are
        // skipped and leave m_lowNibblePending as it is.
        if (m_hexColumnActive) {
            const char digit = ch.toLower().toLatin1();
            int nibble;
            if (digit >= '0' && digit <= '9')
                nibble = digit - '0';
            else if (digit >= 'a' && digit <= 'f')
                nibble = digit - 'a' + 10;
            else
                continue;
            const uchar old = uchar(byteAt(pos));
            if (m_lowNibblePending) {
                if (!changeByte(pos, uchar((old & 0xf0) + nibble), false))
                    continue;
                m_lowNibblePending = false;
                setCursorPosition(pos + 1);
            } else {
                if (!changeByte(pos, uchar(nibble * 16 + (old & 0x0f)), true))
                    continue;
                m_lowNibblePending = true;
                updateLines();
            }
        } else {
            // Limited to printable ASCII, so one character is exactly one byte.
            if (ch.unicode() >= 128 || !ch.isPrint())
                continue;
            if (!changeByte(pos, uchar(ch.unicode()), true))
                continue;
            setCursorPosition(pos + 1);
        }
        setBlinkingCursorEnabled(true);
    }
}

void BinEditorWidget::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    setCursorPosition(posAt(e->pos()), (e->modifiers() & Qt::ShiftModifier) ? KeepAnchor
                                                                            : MoveAnchor);
    setBlinkingCursorEnabled(true);
    setHexColumnActive(!inTextArea(e->pos()));
}

// Serves real mouse moves and the auto scroll tick. The anchor is not touched, so the selection
// follows the pointer.
void BinEditorWidget::handleMouseMove(const QPoint &pos)
{
    m_lowNibblePending = false;
    const int oldCursorPosition = m_cursorPosition;
    m_cursorPosition = qMin(m_rangeSize - 1, qMax(0, posAt(pos)));
    updateLines(oldCursorPosition, m_cursorPosition);
    ensureCursorVisible();
    emit cursorPositionChanged(m_cursorPosition);
    setHexColumnActive(!inTextArea(pos));
    // A running timer is not started again: steady mouse movement would otherwise keep postponing
    // the tick and replace the interval that handleAutoScrollTick chose.
    if (viewport()->rect().contains(pos))
        m_autoScrollTimer.stop();
    else if (!m_autoScrollTimer.isActive())
        m_autoScrollTimer.start(100, this);
}

void BinEditorWidget::mouseMoveEvent(QMouseEvent *e)
{
    if (!(e->buttons() & Qt::LeftButton))
        return;
    handleMouseMove(e->pos());
}

void BinEditorWidget::mouseReleaseEvent(QMouseEvent *)
{
    if (m_autoScrollTimer.isActive()) {
        m_autoScrollTimer.stop();
        ensureCursorVisible();
    }
}

// Scrolls faster the farther the pointer is outside the view.
void BinEditorWidget::handleAutoScrollTick()
{
    // Asked from the system, since no mouse event arrives while the pointer rests outside the
    // view.
    const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
    handleMouseMove(p);
    const QRect r = viewport()->rect();
    // Negative while the pointer is between top and bottom, 0 on the first pixel outside, 9 on the
    // tenth. dx works the same way for left and right.
    const int dy = qMax(p.y() - r.top(), r.bottom() - p.y()) - r.height();
    const int dx = qMax(p.x() - r.left(), r.right() - p.x()) - r.width();
    int d = qMax(dx, dy);
    if (d < 0)
        return;
    // The floor of 7 sets the slowest pace, 4900 / 49 = 100 ms. A distance of 14 gives 25 ms, 30
    // gives 5 ms, and from 71 on the division yields 0, so the timer fires as soon as pending
    // events are handled.
    d = qMax(d, 7);
    m_autoScrollTimer.start(4900 / (d * d), this);
    if (dy > 0) {
        verticalScrollBar()->triggerAction(p.y() < r.center().y()
                                           ? QAbstractSlider::SliderSingleStepSub
                                           : QAbstractSlider::SliderSingleStepAdd);
    }
    if (dx > 0) {
        horizontalScrollBar()->triggerAction(p.x() < r.center().x()
                                             ? QAbstractSlider::SliderSingleStepSub
                                             : QAbstractSlider::SliderSingleStepAdd);
    }
}

void BinEditorWidget::wheelEvent(QWheelEvent *e)
{
    if (e->modifiers() & Qt::ControlModifier) {
        // A purely horizontal turn has a delta of 0 and changes nothing.
        const int delta = e->angleDelta().y();
        if (delta < 0)
            zoomOut(1);
        else if (delta > 0)
            zoomIn(1);
        return;
    }
    QAbstractScrollArea::wheelEvent(e);
}

// The vertical bar counts lines, so dy is scaled to pixels, while dx is used as it comes. A
// negative dy means the bar's value grew. At the lower end the first address behind the range is
// requested, at the upper end the base address.
void BinEditorWidget::scrollContentsBy(int dx, int dy)
{
    viewport()->scroll(isRightToLeft() ? -dx : dx, dy * m_lineHeight);
    const QScrollBar *sb = verticalScrollBar();
    const int value = sb->value();
    if (dy <= 0 && value == sb->maximum())
        emit newRangeRequested(m_baseAddress + quint64(quint32(m_rangeSize)));
    else if (dy >= 0 && value == sb->minimum())
        emit newRangeRequested(m_baseAddress);
}

// Reads two digits per byte: "4a6F" becomes 0x4a 0x6f. An odd length or a pair that does not parse
// gives an empty array, which find takes as no hex search.
QByteArray BinEditorWidget::hexPattern(const QByteArray &pattern)
{
    if (pattern.size() % 2 != 0)
        return QByteArray();
    QByteArray result;
    result.reserve(pattern.size() / 2);
    for (int i = 0; i < pattern.size(); i += 2) {
        bool ok = false;
        const ushort value = pattern.mid(i, 2).toUShort(&ok, 16);
        if (!ok || value > 0xff)
            return QByteArray();
        result.append(char(value));
    }
    return result;
}

// memchr skips runs without the first byte far faster than a skip table
// over data that is mostly zeros or mostly one value.
static int indexIn(const char *data, int size, int from, const QByteArray &pattern)
{
    // The pattern must not be empty, as its first byte is read at once. A one-byte pattern has
    // nothing left for memcmp and matches wherever memchr stops. A start beyond the last place
    // where the pattern fits gives -1.
    const int n = pattern.size();
    const char first = pattern.at(0);
    const char *p = data + from;
    const char *last = data + size - n;
    while (p <= last) {
        p = static_cast<const char *>(std::memchr(p, first, size_t(last - p + 1)));
        if (!p)
            return -1;
        if (std::memcmp(p + 1, pattern.constData() + 1, size_t(n - 1)) == 0)
            return int(p - data);
        ++p;
    }
    return -1;
}

// The same for a lowered pattern against unlowered data: memchr finds both
// cases of the first byte and only those places are compared lowered, so
// the data is never lowered as a whole.
static int indexInFolded(const char *data, int size, int from, const QByteArray &pattern)
{
    const LowerTable &table = lowerTable();
    const int n = pattern.size();
    const uchar *pat = reinterpret_cast<const uchar *>(pattern.constData());
    const char first = char(pat[0]);
    // For 'a' this is 'A'. For a digit it is the digit itself, and then the second list stays
    // empty.
    const char second = char(table.other[pat[0]]);
    const char *p = data + from;
    const char *last = data + size - n;
    if (p > last)
        return -1;
    const auto next = [last](const char *at, char c) {
        return static_cast<const char *>(std::memchr(at, c, size_t(last - at + 1)));
    };
    // Each candidate list is scanned once; the nearer one is taken first.
    const char *a = next(p, first);
    const char *b = second == first ? nullptr : next(p, second);
    while (a || b) {
        const char *candidate = !b || (a && a < b) ? a : b;
        // Byte 0 needs no comparison, since both searched characters lower to pat[0].
        int i = 1;
        while (i < n && table.map[uchar(candidate[i])] == pat[i])
            ++i;
        if (i == n)
            return int(candidate - data);
        // Only the list that supplied the candidate advances; the other pointer still lies ahead
        // and stays usable.
        if (candidate == a)
            a = a < last ? next(a + 1, first) : nullptr;
        else
            b = b < last ? next(b + 1, second) : nullptr;
    }
    return -1;
}

// Each block is searched where it lies; a match that starts in one block and
// ends in the next is looked for in the seam, the last t - 1 bytes of the one
// and the first t - 1 of the other, so no block is copied or read twice.
int BinEditorWidget::searchForward(const QByteArray &pattern, int from, bool caseSensitive)
{
    const int trailing = pattern.size();
    if (trailing > m_blockSize || trailing == 0)
        return -1;
    from = qMax(0, from);
    const auto indexOf = [&pattern, caseSensitive](const char *data, int size, int at) {
        return caseSensitive ? indexIn(data, size, at, pattern)
                             : indexInFolded(data, size, at, pattern);
    };
    // A match reaching into the padding of the last block is no match.
    const auto checked = [this, trailing](int found) {
        // Matches are found in rising order, so when this one passes the end, later ones would as
        // well and -1 is final.
        return qint64(found) + trailing <= m_rangeSize ? found : -1;
    };
    const int overlap = trailing - 1;
    // Each half is one byte shorter than the pattern, so a match in the seam really crosses the
    // border. For a 4-byte pattern and blocks of 4096 bytes the first seam holds bytes 4093 to
    // 4098, and index 2 in it means position 4095.
    QByteArray seam(2 * overlap, '\0');
    char *s = seam.data();
    bool seamHasTail = false;

    const int end = qint64(from) + SearchStride < m_rangeSize ? from + SearchStride : m_rangeSize;
    const int start = from;
    int block = from / m_blockSize;
    while (from < end) {
        // A loaded block (the hex pattern's pass over the same stride) costs
        // one look-up; edits and missing blocks go the long way.
        QByteArray data = m_modifiedBlocks.isEmpty() ? m_loadedBlocks.value(block)
                                                     : QByteArray();
        if (data.isNull()) {
            if (!requestBlock(block * m_blockSize))
                return -1;
            data = blockData(block);
        }
        const int blockStart = block * m_blockSize;
        // The seam goes before the block itself, because its matches start earlier.
        if (overlap > 0 && seamHasTail) {
            std::memcpy(s + overlap, data.constData(), size_t(overlap));
            const int seamStart = blockStart - overlap;
            const int pos = indexOf(s, seam.size(), qMax(0, from - seamStart));
            if (pos >= 0)
                return checked(seamStart + pos);
        }
        const int pos = indexOf(data.constData(), m_blockSize, qMax(0, from - blockStart));
        if (pos >= 0)
            return checked(blockStart + pos);
        if (overlap > 0) {
            std::memcpy(s, data.constData() + m_blockSize - overlap, size_t(overlap));
            seamHasTail = true;
        }
        // The last block of the largest range ends past the largest int.
        if (qint64(blockStart) + m_blockSize >= m_rangeSize)
            break;
        ++block;
        // The seam may reach back before the start: no match there.
        from = qMax(start, block * m_blockSize - trailing);
    }
    return end == m_rangeSize ? -1 : -2;
}

// The buffer holds the following block's first bytes behind the current one.
int BinEditorWidget::searchBackward(const QByteArray &pattern, int from, bool caseSensitive)
{
    const int trailing = pattern.size();
    if (trailing > m_blockSize || trailing == 0)
        return -1;
    // No match may reach past the data.
    if (from == -1 || from > m_rangeSize - trailing)
        from = m_rangeSize - trailing;
    if (from < 0)
        return -1;

    const int lower = qMax(0, from - SearchStride);
    QByteArray buffer(m_blockSize + trailing, '\0');
    char *b = buffer.data();
    int block = from / m_blockSize;

    const qint64 next = qint64(block + 1) * m_blockSize;
    if (next < m_rangeSize) {
        if (!requestBlock(int(next)))
            return -1;
        // Placed at the front because the first pass of the loop moves these bytes behind the
        // current block. Only the first trailing bytes take part in that move, so no more are
        // lowered.
        std::memcpy(b, blockData(block + 1).constData(), m_blockSize);
        if (!caseSensitive)
            lowerInPlace(b, trailing);
    }

    while (block >= 0 && lower <= from) {
        if (!requestBlock(block * m_blockSize))
            return -1;
        const QByteArray data = blockData(block);
        // Must precede the copy: the front still holds the start of the following block, already
        // lowered if needed, and the next line overwrites it.
        std::memmove(b + m_blockSize, b, trailing);
        std::memcpy(b, data.constData(), m_blockSize);
        if (!caseSensitive)
            lowerInPlace(b, m_blockSize);
        // The offset stays between 0 and m_blockSize - 1; lastIndexOf would count a negative one
        // from the end of the buffer.
        const int pos = buffer.lastIndexOf(pattern, from - block * m_blockSize);
        if (pos >= 0)
            return pos + block * m_blockSize;
        --block;
        // The last byte of the block before. After block 0 this is -1 and the loop ends.
        from = block * m_blockSize + m_blockSize - 1;
    }
    return lower == 0 ? -1 : -2;
}

int BinEditorWidget::find(const QByteArray &pattern, int from, QTextDocument::FindFlags findFlags)
{
    // An empty pattern counts as found at 0 and leaves the cursor alone.
    if (pattern.isEmpty())
        return 0;
    const bool caseSensitive = findFlags & QTextDocument::FindCaseSensitively;
    const bool backward = findFlags & QTextDocument::FindBackward;
    const QByteArray textPattern = caseSensitive ? pattern : lowered(pattern);

    // Without letters in the pattern even a case-insensitive request runs as the cheaper exact
    // search.
    const bool lowerData = !caseSensitive && needsLowering(textPattern);
    const int found = backward ? searchBackward(textPattern, from, !lowerData)
                               : searchForward(textPattern, from, !lowerData);
    const QByteArray hex = hexPattern(pattern);
    int foundHex = -1;
    // So "4142" is looked for as four characters and also as the two bytes 0x41 0x42.
    if (!hex.isEmpty())
        foundHex = backward ? searchBackward(hex, from, true) : searchForward(hex, from, true);

    int pos;
    bool isHex = false;
    // A real position wins over -1 and -2, and -2 wins over -1, so the caller learns that data
    // remains. With two positions the one nearer to the start of the search is taken: text at 500
    // and hex at 120 give 120 forward and 500 backward. On a tie the text match is kept.
    if (foundHex == -1) {
        pos = found;
    } else if (found < 0) {
        pos = foundHex;
        isHex = true;
    } else if (foundHex == -2) {
        pos = found;
    } else {
        isHex = backward ? foundHex > found : foundHex < found;
        pos = isHex ? foundHex : found;
    }
    if (pos >= m_rangeSize)
        pos = -1;

    if (pos >= 0) {
        // A hex match is half as long as the typed pattern. The first call below anchors the
        // selection at the match, the second extends it to the last matched byte.
        const int length = isHex ? hex.size() : pattern.size();
        setCursorPosition(pos);
        setCursorPosition(pos + length - 1, KeepAnchor);
    }
    return pos;
}

void BinEditorWidget::highlightSearchResults(const QByteArray &pattern,
                                             QTextDocument::FindFlags findFlags)
{
    const bool caseSensitive = findFlags & QTextDocument::FindCaseSensitively;
    // Compared in stored form, so "AB" after "ab" causes no repaint when case is ignored. The hex
    // pattern cannot differ in that case, as hex digits mean the same in both cases.
    const QByteArray stored = caseSensitive ? pattern : lowered(pattern);
    if (stored == m_highlightPattern && caseSensitive == m_highlightCaseSensitive)
        return;
    m_highlightPattern = stored;
    m_highlightCaseSensitive = caseSensitive;
    m_highlightHexPattern = hexPattern(pattern);
    viewport()->update();
}

void BinEditorWidget::copy(bool raw)
{
    if (m_rangeSize <= 0)
        return;
    const int selStart = selectionStart();
    const int selEnd = selectionEnd();
    const int length = selEnd - selStart + 1;
    if (length >= CopyLimit) {
        QMessageBox::warning(this, tr("Copying Failed"),
                             tr("You cannot copy more than 4 MB of binary data."));
        return;
    }
    QByteArray data = requestedBytes(selStart, length);
    if (raw) {
        // Code that treats text as zero-terminated would stop at the first zero byte.
        data.replace('\0', ' ');
        QGuiApplication::clipboard()->setText(QString::fromLatin1(data));
        return;
    }
    static const char digits[] = "0123456789abcdef";
    QByteArray hex;
    hex.reserve(3 * data.size());
    for (const char c : qAsConst(data)) {
        const uchar u = uchar(c);
        // Three characters per byte: 0x0a 0xff becomes "0a ff ", and the last blank is chopped off
        // after the loop.
        hex.append(digits[u >> 4]).append(digits[u & 0xf]).append(' ');
    }
    hex.chop(1);
    QGuiApplication::clipboard()->setText(QString::fromLatin1(hex));
}

// Only the painted blocks are loaded; a provider that answers at once
// delivers the others now. Each block is read as soon as it is there: the
// next delivery may empty the loaded blocks when they reach their limit.
QByteArray BinEditorWidget::requestedBytes(int from, int length)
{
    if (from < 0 || length <= 0 || from >= m_rangeSize)
        return QByteArray();
    // Cuts the request at the end of the data, so the result can be shorter than asked for.
    length = qMin(length, m_rangeSize - from);
    const int first = from / m_blockSize;
    const int last = int((qint64(from) + length - 1) / m_blockSize);
    QByteArray data;
    data.reserve((last - first + 1) * m_blockSize);
    for (int block = first; block <= last; ++block) {
        requestBlock(block * m_blockSize);
        data += blockData(block);
    }
    // Whole blocks were joined, so the wanted part is cut out here. With blocks of 4096 bytes,
    // 4000 bytes from 5000 use blocks 1 and 2 and start at offset 904.
    return data.mid(from - first * m_blockSize, length);
}

void BinEditorWidget::addJumpEntries(QMenu *menu, quint64 value,
                                     QMap<QAction *, quint64> *thisWindow,
                                     QMap<QAction *, quint64> *newWindow)
{
    const QString hex = QString::number(value, 16);
    QAction *here = menu->addAction(tr("Jump to Address 0x%1 in This Window").arg(hex));
    QAction *there = menu->addAction(tr("Jump to Address 0x%1 in New Window").arg(hex));
    there->setEnabled(m_newWindowRequestAllowed);
    // The maps lead from the chosen action back to its address. The actions belong to the menu, so
    // the keys are good only as long as it exists.
    thisWindow->insert(here, value);
    newWindow->insert(there, value);
}

void BinEditorWidget::contextMenuEvent(QContextMenuEvent *e)
{
    if (m_rangeSize <= 0)
        return;
    const int selStart = selectionStart();
    const int byteCount = selectionEnd() - selStart + 1;

    QMenu menu;
    QAction *copyAsciiAction = menu.addAction(tr("Copy Selection as ASCII Characters"));
    QAction *copyHexAction = menu.addAction(tr("Copy Selection as Hex Values"));
    QAction *watchAction = menu.addAction(tr("Set Data Breakpoint on Selection"));
    watchAction->setEnabled(byteCount <= 32);

    QMap<QAction *, quint64> thisWindow;
    QMap<QAction *, quint64> newWindow;
    // An address has at most eight bytes; for a longer selection two disabled entries stand in for
    // the jumps.
    if (byteCount > 8) {
        menu.addAction(tr("Jump to Address in This Window"))->setEnabled(false);
        menu.addAction(tr("Jump to Address in New Window"))->setEnabled(false);
    } else {
        const QByteArray bytes = requestedBytes(selStart, byteCount);
        quint64 littleEndian = 0;
        quint64 bigEndian = 0;
        for (int i = 0; i < bytes.size(); ++i) {
            // The bytes 12 34 give 0x3412 as little endian and 0x1234 as big endian. If both
            // readings agree, as for a single byte, only one pair of entries is added.
            littleEndian |= quint64(uchar(bytes.at(i))) << (8 * i);
            bigEndian |= quint64(uchar(bytes.at(i))) << (8 * (byteCount - 1 - i));
        }
        addJumpEntries(&menu, bigEndian, &thisWindow, &newWindow);
        if (littleEndian != bigEndian)
            addJumpEntries(&menu, littleEndian, &thisWindow, &newWindow);
    }

    // Blocks until the menu closes and returns null if nothing was chosen.
    QAction *action = menu.exec(e->globalPos());
    if (!action)
        return;
    if (action == copyAsciiAction) {
        copy(true);
    } else if (action == copyHexAction) {
        copy(false);
    } else if (action == watchAction) {
        emit addWatchpointRequested(m_baseAddress + quint64(selStart), uint(byteCount));
    } else if (thisWindow.contains(action)) {
        jumpToAddress(thisWindow.value(action));
    } else if (newWindow.contains(action)) {
        emit newWindowRequested(newWindow.value(action));
    }
}

} // namespace BinEditor

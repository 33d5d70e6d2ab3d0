/*
 * Computes where characters of a long unwrapped line lie by summing font advances, and shapes only
 * the stretch that is needed. The constructor walks the text once and records the x of every 256th
 * position; measuredX and measuredPosition start from the nearest record, so a query walks at most
 * one step of text. shownCharacters turns a pixel range into a character range, and layOut builds
 * a QTextLayout for such a range whose tabs land where the sums put them. Callers check fits and
 * mayReorder first, since the sums hold only for plain left-to-right lines.
 */
#include "longlinelayout.h"

#include "shownpartwork.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace TextEditor::Internal {

namespace {

qint64 s_charactersLaidOut = 0;

qint64 toFixed(qreal x)
{
    return qint64(std::llround(x * 64));
}

// The probe in the constructor and the parts both go through here, so the measured line height,
// leading included, is also that of the parts.
QTextLine layOutLine(QTextLayout &layout, qreal x)
{
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    line.setLineWidth(qreal(1 << 24));
    line.setPosition(QPointF(x, 0));
    layout.endLayout();
    return line;
}

} // namespace

// The position counts from the start of the whole line, and the part must have been laid out.
qreal LongLineLayout::Part::x(int position) const
{
    return origin + layout->lineAt(0).cursorToX(position - from);
}

LongLineLayout::LongLineLayout(const QString &text, const QFont &font, const QTextOption &option,
                               qreal tabWidth, qreal margin)
    : m_text(text)
    , m_font(font)
    , m_option(option)
    , m_margin(margin)
{
    m_option.setWrapMode(QTextOption::NoWrap);
    const QFontMetricsF metrics(font);
    for (int c = 0; c < 128; ++c)
        m_ascii[c] = metrics.horizontalAdvance(QChar(c));

    // At least 1, because advance and layOut divide by it.
    m_tabDistance = std::max<qint64>(1, toFixed(tabWidth));
    // The scale, in 64ths, by which a layout of its own multiplies a tab
    // position of a pixel.
    QTextLayout probe(QString(QLatin1Char('\t')), font);
    QTextOption probeOption = m_option;
    probeOption.setTabs({QTextOption::Tab(1, QTextOption::LeftTab)});
    probe.setTextOption(probeOption);
    const QTextLine probeLine = layOutLine(probe, 0);
    // The probe's only tab stop is at 1 pixel, so where its tab ends is the scale itself: an end
    // at 1.5 pixels gives 96.
    m_tabScale = std::max<qint64>(1, toFixed(probeLine.cursorToX(1)));
    m_fixedMargin = toFixed(margin);
    m_lineHeight = probeLine.height();

    const int size = m_text.size();
    m_steps.reserve(size / Step + 1);
    qreal x = m_margin;
    for (int i = 0; i < size; ++i) {
        if (i % Step == 0)
            m_steps.append(x);
        x = advance(x, i);
    }
    // Gives the end position its own record when the length is a multiple of Step. With 512
    // characters the loop records 0 and 256, and measuredX(512) reads index 2; an empty text gets
    // its single record here.
    if (size % Step == 0)
        m_steps.append(x);
    m_end = x;
    // A line's width leaves out the white space it ends with.
    int trimmed = size;
    while (trimmed > 0 && (m_text.at(trimmed - 1) == QLatin1Char(' ')
                           || m_text.at(trimmed - 1) == QLatin1Char('\t'))) {
        --trimmed;
    }
    // measuredX reads m_steps, so this has to come after the loop that fills them.
    m_width = trimmed == size ? x : measuredX(trimmed);
}

bool LongLineLayout::fits(const QTextOption &option)
{
    const Qt::Alignment horizontal = option.alignment() & Qt::AlignHorizontal_Mask;
    return option.wrapMode() == QTextOption::NoWrap && option.tabs().isEmpty()
            && option.textDirection() == Qt::LeftToRight
            && (horizontal == 0 || horizontal == Qt::AlignLeft)
            && !(option.flags() & (QTextOption::ShowLineAndParagraphSeparators
                                   | QTextOption::ShowDocumentTerminator));
}

bool LongLineLayout::mayReorder(const QString &text)
{
    const QChar *chars = text.constData();
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        uint c = chars[i].unicode();
        // Right-to-left scripts start at U+0590 with Hebrew, so text below that skips the
        // direction lookup.
        if (c < 0x0590)
            continue;
        // The direction belongs to the whole code point; the increment also skips the pair's low
        // half.
        if (QChar::isHighSurrogate(c) && i + 1 < size && chars[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(ushort(c), chars[++i].unicode());
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
        case QChar::DirFSI:
            return true;
        default:
            break;
        }
    }
    return false;
}

// The x after the character at position, when it starts at x. A tab ends on
// the next stop counted from the line's start, as a block's layout puts it.
qreal LongLineLayout::advance(qreal x, int position) const
{
    const ushort c = m_text.at(position).unicode();
    if (c < 128) {
        if (c != '\t')
            return x + m_ascii[c];
        // With a margin of 4 and tabs of 32 pixels, a tab at x 50 gives (3200 - 256) / 2048 = 1,
        // so it ends on stop 2, at 4 + 64 = 68. A tab that starts exactly on a stop moves on to
        // the next one.
        return qreal(m_fixedMargin + ((toFixed(x) - m_fixedMargin) / m_tabDistance + 1)
                     * m_tabDistance) / 64;
    }
    // The high half before it already added the width of the whole pair.
    if (QChar::isLowSurrogate(c) && position > 0 && m_text.at(position - 1).isHighSurrogate())
        return x;
    uint key = c;
    QString glyph = QChar(c);
    if (QChar::isHighSurrogate(c) && position + 1 < m_text.size()
            && m_text.at(position + 1).isLowSurrogate()) {
        key = QChar::surrogateToUcs4(c, m_text.at(position + 1).unicode());
        glyph += m_text.at(position + 1);
    }
    // Font metrics are asked once per code point; later occurrences take the stored advance.
    auto it = m_advances.constFind(key);
    if (it == m_advances.constEnd())
        it = m_advances.insert(key, QFontMetricsF(m_font).horizontalAdvance(glyph));
    return x + it.value();
}

// The position, in 64ths, that the scale of a part's tabs takes to stop.
qint64 LongLineLayout::scaledDown(qint64 stop) const
{
    const auto scaled = [this](qint64 position) { return (position * m_tabScale + 32) / 64; };
    // The division rounds down, and the loops then correct the estimate against the rounding of
    // the scale. For a scale of 96 and a stop of 2048 it gives 1365, which scales back to exactly
    // 2048.
    qint64 position = stop * 64 / m_tabScale;
    while (position > 0 && scaled(position) > stop)
        --position;
    while (scaled(position) < stop)
        ++position;
    return position;
}

qreal LongLineLayout::measuredX(int position) const
{
    position = qBound(0, position, int(m_text.size()));
    // Position 600 starts from the record for 512 and adds 88 advances.
    const int step = position / Step;
    qreal x = m_steps.at(step);
    for (int i = step * Step; i < position; ++i)
        x = advance(x, i);
    return x;
}

int LongLineLayout::measuredPosition(qreal x) const
{
    if (x >= m_end)
        return m_text.size();
    // The record before the first one beyond x starts the stretch to walk. An x left of the margin
    // has no such record and uses the first.
    const auto after = std::upper_bound(m_steps.cbegin(), m_steps.cend(), x);
    const int step = std::max(0, int(after - m_steps.cbegin()) - 1);
    qreal left = m_steps.at(step);
    const int end = std::min(int(m_text.size()), (step + 1) * Step);
    for (int i = step * Step; i < end; ++i) {
        const qreal right = advance(left, i);
        // An x exactly on the border of two characters belongs to the right one.
        if (right > x)
            return i;
        left = right;
    }
    return end;
}

std::pair<int, int> LongLineLayout::shownCharacters(qreal left, qreal right) const
{
    int from = measuredPosition(left);
    // The range ends before to, so one is added to include the character under the right edge.
    int to = std::max(from, measuredPosition(right) + 1);
    // Characters without width would otherwise all be shown.
    const int most = 2 * int(std::max<qreal>(0, right - left)) + 1000;
    // A width of 800 pixels allows at most 2600 characters, before the margins are added.
    to = std::min(to, from + most);
    from = std::max(0, from - PartMargin);
    to = std::min(int(m_text.size()), to + PartMargin);
    return {from, to};
}

LongLineLayout::Part LongLineLayout::layOut(int from, int to, const Formats &formats) const
{
    const int size = m_text.size();
    from = qBound(0, from, size);
    to = qBound(from, to, size);
    if (from > 0 && m_text.at(from).isLowSurrogate())
        --from;
    // An end between the halves of a surrogate pair moves past the low half, so the pair stays
    // together.
    if (to < size && to > 0 && m_text.at(to).isLowSurrogate())
        ++to;
    Part part;
    part.from = from;
    part.to = to;
    part.origin = measuredX(from);
    // A part's layout puts its tabs on stops counted from its own start.
    QTextOption option = m_option;
    // How far the part starts beyond a tab stop. With a margin of 4, tabs of 32 and an origin of
    // 50 it is 896, so the first stop lies 1152 / 64 = 18 pixels into the part, at 68 in the line.
    const qint64 phase = (toFixed(part.origin) - m_fixedMargin) % m_tabDistance;
    if (phase != 0 || m_tabScale != 64) {
        const qint64 width = toFixed(measuredX(to) - part.origin);
        QList<QTextOption::Tab> tabs;
        // Runs one tab distance past the part's width, so that a tab at its very end still finds a
        // stop.
        for (qint64 stop = m_tabDistance - phase; stop <= width + m_tabDistance;
             stop += m_tabDistance) {
            tabs.append(QTextOption::Tab(qreal(scaledDown(stop)) / 64, QTextOption::LeftTab));
        }
        shownPartWork.tabStops += tabs.size();
        option.setTabs(tabs);
    }
    part.layout = std::make_shared<QTextLayout>(m_text.mid(from, to - from), m_font);
    part.layout->setTextOption(option);
    // The callback gets the adjusted range, which can be wider than the one asked for.
    part.layout->setFormats(formats(from, to));
    // Has to be set before the line is laid out, as endLayout otherwise discards the glyph data
    // and drawing would shape the text again.
    part.layout->setCacheEnabled(true);
    layOutLine(*part.layout, 0);
    s_charactersLaidOut += to - from;
    return part;
}

qint64 LongLineLayout::charactersLaidOut()
{
    return s_charactersLaidOut;
}

} // namespace TextEditor::Internal

/*
 * Lays out an editor's text blocks and keeps their parentheses, folding, lexer state, marks and
 * formats in TextBlockUserData. The static getters leave a block without data as it is; setters
 * create it on demand through userData(). Formats are stored once in m_formats, blocks hold spans
 * of indices into it, and blockBoundingRect copies them to a block's QTextLayout before laying it
 * out. Very long lines that qualify are measured whole by longLine() and shaped in parts, until
 * documentChanged drops the measurement. FoldValidator takes blocks from top to bottom and brings
 * their visibility in line with the folds.
 */
#include "textdocumentlayout.h"

#include "textdocument.h"
#include "textmark.h"

#include <QFontMetricsF>
#include <QTextDocument>

#include <algorithm>

namespace TextEditor {

// In characters, compared with block.length(), which counts the block separator too. Blocks above
// it keep their shaped text cached in blockBoundingRect.
static const int LongBlockLength = 1000;

TextDocumentLayout::TextDocumentLayout(QTextDocument *doc)
    : QPlainTextDocumentLayout(doc)
    , m_blockCount(doc->blockCount())
{
    // A document deletes its layout only after its own destructor has run;
    // its blocks must not be walked then.
    connect(doc, &QObject::destroyed, this, [this] { m_documentDestroyed = true; });
    // Blocks folded before the document had this layout.
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        TextBlockUserData *data = testUserData(block);
        // Data already registered with a layout is left alone: m_foldedIn names the one layout
        // whose m_foldedBlocks holds it.
        if (data && data->folded() && !data->m_foldedIn) {
            data->m_foldedIn = this;
            m_foldedBlocks.insert(data, block);
        }
    }
}

// The back pointers are cleared first, so no user data is left pointing at a deleted layout. When
// just the layout goes, the blocks still exist and documentClosing can walk them; the marks it
// returns are not used here.
TextDocumentLayout::~TextDocumentLayout()
{
    // The user data outlives the layout when the document goes.
    for (auto it = m_foldedBlocks.cbegin(); it != m_foldedBlocks.cend(); ++it)
        it.key()->m_foldedIn = nullptr;
    if (!m_documentDestroyed)
        documentClosing();
}

// Asked among the document's children: asking the document would create a
// layout for one that has none.
TextDocumentLayout *TextDocumentLayout::ownLayout(const QTextBlock &block)
{
    const QTextDocument *doc = block.document();
    // Works because a layout is constructed with its document as parent, which makes it a direct
    // child.
    return doc ? doc->findChild<TextDocumentLayout *>(QString(), Qt::FindDirectChildrenOnly)
               : nullptr;
}

TextBlockUserData *TextDocumentLayout::testUserData(const QTextBlock &block)
{
    // Unchecked cast: a block of a document handled here must carry no other kind of
    // QTextBlockUserData.
    return static_cast<TextBlockUserData *>(block.userData());
}

// Returns the block's data, creating it if needed; null comes back just for an invalid block. Use
// testUserData where a missing entry can stand for the defaults.
TextBlockUserData *TextDocumentLayout::userData(const QTextBlock &block)
{
    if (!block.isValid())
        return nullptr;
    auto data = testUserData(block);
    if (!data) {
        data = new TextBlockUserData;
        // setUserData is not const, so it is called on a copy of the handle. The copy refers to
        // the same block, which takes ownership of the data.
        QTextBlock(block).setUserData(data);
    }
    return data;
}

Parentheses TextDocumentLayout::parentheses(const QTextBlock &block)
{
    if (const TextBlockUserData *data = testUserData(block))
        return data->parentheses();
    return Parentheses();
}

bool TextDocumentLayout::hasParentheses(const QTextBlock &block)
{
    const TextBlockUserData *data = testUserData(block);
    return data && data->hasParentheses();
}

void TextDocumentLayout::setParentheses(const QTextBlock &block, const Parentheses &parentheses)
{
    // Empty is what a block without data reports anyway, so nothing is allocated to store it.
    // setFoldingIndent and setLexerState treat 0 the same way.
    if (parentheses.isEmpty()) {
        if (TextBlockUserData *data = testUserData(block))
            data->clearParentheses();
        return;
    }
    if (TextBlockUserData *data = userData(block))
        data->setParentheses(parentheses);
}

int TextDocumentLayout::foldingIndent(const QTextBlock &block)
{
    const TextBlockUserData *data = testUserData(block);
    return data ? data->foldingIndent() : 0;
}

void TextDocumentLayout::setFoldingIndent(const QTextBlock &block, int indent)
{
    if (indent == 0) {
        if (TextBlockUserData *data = testUserData(block))
            data->setFoldingIndent(0);
        return;
    }
    if (TextBlockUserData *data = userData(block))
        data->setFoldingIndent(qint16(indent));
}

void TextDocumentLayout::changeFoldingIndent(QTextBlock &block, int delta)
{
    if (delta)
        setFoldingIndent(block, foldingIndent(block) + delta);
}

int TextDocumentLayout::lexerState(const QTextBlock &block)
{
    const TextBlockUserData *data = testUserData(block);
    return data ? data->lexerState() : 0;
}

void TextDocumentLayout::setLexerState(const QTextBlock &block, int state)
{
    if (state == 0) {
        if (TextBlockUserData *data = testUserData(block))
            data->setLexerState(0);
        return;
    }
    if (TextBlockUserData *data = userData(block))
        data->setLexerState(state < 0 ? 0 : (state & 0xff));
}

bool TextDocumentLayout::ifdefedOut(const QTextBlock &block)
{
    const TextBlockUserData *data = testUserData(block);
    return data && data->ifdefedOut();
}

bool TextDocumentLayout::setIfdefedOut(const QTextBlock &block)
{
    TextBlockUserData *data = userData(block);
    return data && data->setIfdefedOut();
}

bool TextDocumentLayout::clearIfdefedOut(const QTextBlock &block)
{
    // No data means the block was not marked, so the answer is false and none is created.
    TextBlockUserData *data = testUserData(block);
    return data && data->clearIfdefedOut();
}

bool TextDocumentLayout::isFolded(const QTextBlock &block)
{
    const TextBlockUserData *data = testUserData(block);
    return data && data->folded();
}

// Records the fold but hides or shows nothing; doFoldOrUnfold and FoldValidator change the
// visibility. Unfolding a block without data has nothing to do.
void TextDocumentLayout::setFolded(const QTextBlock &block, bool folded)
{
    TextBlockUserData *data = folded ? userData(block) : testUserData(block);
    if (!data)
        return;
    data->setFolded(folded);
    if (folded && !data->m_foldedIn) {
        // Without a TextDocumentLayout the flag alone is set; the constructor registers such
        // blocks when a layout is made later.
        if (TextDocumentLayout *layout = ownLayout(block)) {
            data->m_foldedIn = layout;
            layout->m_foldedBlocks.insert(data, block);
        }
    } else if (!folded && data->m_foldedIn) {
        // Removed from the layout that registered it, which m_foldedIn remembers, rather than from
        // whichever one a new lookup would find.
        data->m_foldedIn->m_foldedBlocks.remove(data);
        data->m_foldedIn = nullptr;
    }
}

// A block heads a fold when the next one is indented deeper: indents 1 then 2 can fold, 1 then 1
// cannot, and neither can the last block.
bool TextDocumentLayout::canFold(const QTextBlock &block)
{
    const QTextBlock next = block.next();
    return next.isValid() && foldingIndent(next) > foldingIndent(block);
}

static void setLineCountFor(QTextBlock &block, bool visible)
{
    // A hidden block counts no lines. A visible one counts at least 1, because a block not laid
    // out yet has a lineCount() of 0 and would otherwise take no place in the document's line
    // total.
    block.setLineCount(visible ? std::max(1, block.layout()->lineCount()) : 0);
}

// Hides or shows the deeper blocks that follow. With indents 0, 1, 2, 1, 0, folding the first
// block hides the next three and stops at the last 0. No update or size change is signalled from
// here, so that is left to the caller.
void TextDocumentLayout::doFoldOrUnfold(const QTextBlock &block, bool unfold)
{
    if (!canFold(block))
        return;
    const int indent = foldingIndent(block);
    QTextBlock b = block.next();
    while (b.isValid() && foldingIndent(b) > indent) {
        const QTextBlock next = b.next();
        // The last block of the document is never hidden.
        if (!unfold && !next.isValid())
            break;
        b.setVisible(unfold);
        setLineCountFor(b, unfold);
        if (unfold && isFolded(b) && next.isValid()) {
            // A nested folded region keeps its body hidden.
            const int nestedIndent = foldingIndent(b);
            // The skip starts after the nested header, whose own indent equals nestedIndent and
            // would end the loop at once. In the 0, 1, 2, 1, 0 example with the second block
            // folded, that block is shown, the 2 stays hidden and the walk resumes at the
            // following 1.
            b = next;
            while (b.isValid() && foldingIndent(b) > nestedIndent)
                b = b.next();
            continue;
        }
        b = next;
    }
    setFolded(block, !unfold);
}

// The user state holds the depth above its low byte; -1 is Qt's value for a state never set and
// reads as depth 0. Depth 3 with low byte 5 is 3 * 256 + 5 = 773, and 773 >> 8 gives 3 again.
int TextDocumentLayout::braceDepth(const QTextBlock &block)
{
    const int state = block.userState();
    return state == -1 ? 0 : state >> 8;
}

void TextDocumentLayout::setBraceDepth(QTextBlock &block, int depth)
{
    int state = block.userState();
    // Starting from -1 would put 0xff into the low byte, which is carried over unchanged below.
    if (state == -1)
        state = 0;
    // A shift would be undefined for a negative depth; the bits are the same.
    block.setUserState(depth * 256 + (state & 0xff));
}

void TextDocumentLayout::changeBraceDepth(QTextBlock &block, int delta)
{
    if (delta)
        setBraceDepth(block, braceDepth(block) + delta);
}

int TextDocumentLayout::braceDepthDelta(const QTextBlock &block)
{
    const TextBlockUserData *data = testUserData(block);
    return data ? data->braceDepthDelta() : 0;
}

// Gathers the marks of all blocks from top to bottom, in a list that documentReloaded can hand out
// again to the new blocks.
TextMarks TextDocumentLayout::documentClosing()
{
    TextMarks marks;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (TextBlockUserData *data = testUserData(block))
            marks.append(data->documentClosing());
    }
    return marks;
}

void TextDocumentLayout::documentReloaded(TextMarks marks, TextDocument *document)
{
    // The list was passed by value, so taking a mark out of the document's cache below does not
    // disturb the loop.
    for (TextMark *mark : qAsConst(marks)) {
        const QTextBlock block = this->document()->findBlockByNumber(mark->lineNumber() - 1);
        if (block.isValid()) {
            userData(block)->addMark(mark);
            mark->setBaseTextDocument(document);
            mark->updateBlock(block);
        } else {
            document->removeMarkFromMarksCache(mark);
            mark->setBaseTextDocument(nullptr);
            // Told last, when the mark is out of the cache and no longer refers to the document.
            mark->removedFromEditor();
        }
    }
    requestUpdate();
}

void TextDocumentLayout::updateMarksLineNumber()
{
    int line = 1;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next(), ++line) {
        if (const TextBlockUserData *data = testUserData(block)) {
            // A list of its own, so the loop does not depend on the block's list staying unchanged
            // while the marks are called.
            const TextMarks marks = data->marks();
            for (TextMark *mark : marks)
                mark->updateLineNumber(line);
        }
    }
}

void TextDocumentLayout::updateMarksBlock(const QTextBlock &block)
{
    if (const TextBlockUserData *data = testUserData(block)) {
        const TextMarks marks = data->marks();
        for (TextMark *mark : marks)
            mark->updateBlock(block);
    }
}

// Block numbers are asked of the stored handles at the time of the call, so they follow lines
// inserted or removed above. The map is keyed by user data, not by position, hence the sort: folds
// at blocks 7 and 2 give 2, 7.
QList<int> TextDocumentLayout::foldedBlockNumbers() const
{
    QList<int> numbers;
    numbers.reserve(m_foldedBlocks.size());
    for (const QTextBlock &block : m_foldedBlocks)
        numbers.append(block.blockNumber());
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

QVector<QTextLayout::FormatRange> TextDocumentLayout::formats(const QTextBlock &block)
{
    if (!block.isValid())
        return {};
    // The stored spans are the answer here, even for a block never shown, whose QTextLayout has no
    // formats yet. With another kind of layout the QTextLayout is the only source.
    if (auto layout = qobject_cast<TextDocumentLayout *>(block.document()->documentLayout()))
        return layout->formats(testUserData(block));
    return block.layout()->formats();
}

QVector<QTextLayout::FormatRange> TextDocumentLayout::formats(const TextBlockUserData *data) const
{
    QVector<QTextLayout::FormatRange> ranges;
    if (!data || data->formatSpanCount() == 0)
        return ranges;
    ranges.resize(data->formatSpanCount());
    const FormatSpan *span = data->formatSpans();
    for (QTextLayout::FormatRange &range : ranges) {
        range.start = span->start;
        range.length = span->length;
        // Spans keep an index, not a format, so entries of m_formats must not be removed or
        // reordered while a block has spans.
        range.format = m_formats.at(span->format);
        ++span;
    }
    return ranges;
}

// Returns the index of an equal format, adding it if it is new. The few formats in m_recentFormats
// are tried first, which spares most searches through the whole list when the same ones keep
// coming back.
int TextDocumentLayout::formatIndex(const QTextCharFormat &format)
{
    for (int i = 0; i < m_recentCount; ++i) {
        const int index = m_recentFormats[i];
        if (m_formats.at(index) == format)
            return index;
    }
    int index = int(m_formats.indexOf(format));
    if (index < 0) {
        index = int(m_formats.size());
        m_formats.append(format);
    }
    const int capacity = int(sizeof(m_recentFormats) / sizeof(m_recentFormats[0]));
    if (m_recentCount < capacity)
        ++m_recentCount;
    // Makes room at the front: with 4, 1 stored and space left, index 6 gives 6, 4, 1; when full,
    // the last entry drops out. The copy runs backward because the ranges overlap and a forward
    // one would repeat the first entry.
    std::copy_backward(m_recentFormats, m_recentFormats + m_recentCount - 1,
                       m_recentFormats + m_recentCount);
    m_recentFormats[0] = index;
    return index;
}

// Stores the spans and returns true only if they also went to the block's QTextLayout; laidOut
// then says whether that layout already had lines. A count of 0 clears existing spans without
// creating data.
bool TextDocumentLayout::setFormatSpans(const QTextBlock &block, const FormatSpan *spans,
                                        int count, bool *laidOut)
{
    if (laidOut)
        *laidOut = false;
    TextBlockUserData *data = count > 0 ? userData(block) : testUserData(block);
    if (!data)
        return false;
    data->setFormatSpans(spans, count);
    m_formatSpansWritten += count;
    if (LongLine *line = knownLongLine(block)) {
        // Its parts take the formats when they are laid out.
        line->lastPart = {};
        if (!formatsKeepLineHeight(data))
            line->layout.reset();
        emit updateBlock(block);
        return false;
    }
    // The block has not been laid out with formats yet; blockBoundingRect will pass on the spans
    // stored above when it is.
    if (!data->formatsInLayout())
        return false;
    QTextLayout *layout = block.layout();
    if (laidOut)
        *laidOut = layout->lineCount() > 0;
    layout->setFormats(formats(data));
    m_formatSpansWritten += count;
    return true;
}

void TextDocumentLayout::giveFormats(const QTextBlock &block, TextBlockUserData *data) const
{
    // Set even without spans: from now on setFormatSpans must write to the QTextLayout itself, as
    // this function is not called again while the flag is set.
    data->setFormatsInLayout(true);
    if (data->formatSpanCount() == 0)
        return;
    block.layout()->setFormats(formats(data));
    m_formatSpansWritten += data->formatSpanCount();
    // Setting them notes a change of the block's text, which the next edit
    // would report as its own; the block is being laid out anyway.
    m_absorbingChange = true;
    const_cast<QTextDocument *>(document())->markContentsDirty(block.position(), block.length());
    m_absorbingChange = false;
}

void TextDocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    // True while giveFormats or longLine calls markContentsDirty. Those calls change no text, and
    // going on would start a relayout in the middle of the one under way.
    if (m_absorbingChange)
        return;
    const int blockCount = document()->blockCount();
    const bool sameBlocks = blockCount == m_blockCount;
    m_blockCount = blockCount;
    const QTextBlock block = document()->findBlock(from);
    // One character typed at 10 gives 10 + 0 + 1 - 1 = 10, the same block. qMax covers a change at
    // 0 that neither removes nor adds anything, which would give -1.
    const QTextBlock last = document()->findBlock(qMax(0, from + charsRemoved + charsAdded - 1));
    // The entries are keyed by fragment index, which may pass to another block once blocks come or
    // go, so all are dropped rather than just those in the changed range.
    if (!sameBlocks || block != last) {
        m_longLines.clear();
    } else if (block.isValid() && (mayHaveLongLine(block) || knownLongLine(block))) {
        // The base class would lay the changed block out whole.
        const qreal width = documentSize().width();
        // Erased before longLine() is asked: replacing one character by another keeps the length,
        // and the old measurement would be taken as still valid.
        m_longLines.erase(block.fragmentIndex());
        // A new measurement replaces the base class's relayout, so size and repaint are signalled
        // here. If the line no longer qualifies, control falls through to the base class.
        if (longLine(block)) {
            if (documentSize().width() != width)
                emit documentSizeChanged(documentSize());
            emit updateBlock(block);
            return;
        }
    }
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
}

bool TextDocumentLayout::mayHaveLongLine(const QTextBlock &block) const
{
    return block.length() - 1 > LongLineLength
            && Internal::LongLineLayout::fits(document()->defaultTextOption());
}

// Finds a measurement without making one. The pointer leads into m_longLines and must not be kept
// across a document change.
TextDocumentLayout::LongLine *TextDocumentLayout::knownLongLine(const QTextBlock &block) const
{
    if (m_longLines.empty() || !block.isValid())
        return nullptr;
    const auto it = m_longLines.find(block.fragmentIndex());
    if (it == m_longLines.end() || !it->second.layout)
        return nullptr;
    // A handle of a block gone since.
    if (it->second.layout->text().size() != block.length() - 1) {
        m_longLines.erase(it);
        return nullptr;
    }
    return &it->second;
}

// Returns the measurement of a line that can be laid out in parts, making it on the first call, or
// null if the block needs an ordinary layout. The result belongs to m_longLines.
const Internal::LongLineLayout *TextDocumentLayout::longLine(const QTextBlock &block) const
{
    if (!block.isValid() || !mayHaveLongLine(block))
        return nullptr;
    if (LongLine *line = knownLongLine(block))
        return line->layout.get();
    // An entry without a layout records that this text was tried and turned down, which saves
    // reading and checking the long text at every call.
    const auto known = m_longLines.find(block.fragmentIndex());
    if (known != m_longLines.end() && known->second.length == block.length() - 1)
        return nullptr; // it reorders
    const QString text = block.text();
    LongLine line;
    line.length = text.size();
    if (formatsKeepLineHeight(testUserData(block)) && !Internal::LongLineLayout::mayReorder(text)) {
        line.layout = std::make_unique<Internal::LongLineLayout>(
                    text, document()->defaultFont(), document()->defaultTextOption(),
                    blockTabWidth(), document()->documentMargin());
    }
    // Taken before the move below; moving the unique_ptr leaves the object where it is, so the
    // pointer stays valid.
    const Internal::LongLineLayout *layout = line.layout.get();
    const qreal width = layout ? documentSize().width() : 0;
    // Stored before any signal goes out, so a slot that asks for this block finds the entry
    // instead of measuring again.
    m_longLines[block.fragmentIndex()] = std::move(line);
    if (!layout)
        return nullptr;
    // As the base class does when a block it lays out widens the document, so
    // the view can scroll to a line measured before it was shown.
    if (documentSize().width() > width)
        emit const_cast<TextDocumentLayout *>(this)->documentSizeChanged(documentSize());
    // Whatever laid the block out before has no say any more.
    QTextBlock changed = block;
    // Drops the lines of an earlier ordinary layout. A long line is never wrapped, so a visible
    // one counts as exactly one line.
    changed.clearLayout();
    if (changed.isVisible() && changed.lineCount() != 1)
        changed.setLineCount(1);
    TextBlockUserData *data = testUserData(block);
    if (data && data->formatsInLayout()) {
        // With the flag off, formatsIn reads the stored spans, and giveFormats runs again should
        // the block return to ordinary layout.
        data->setFormatsInLayout(false);
        changed.layout()->clearFormats();
        m_absorbingChange = true;
        const_cast<QTextDocument *>(document())->markContentsDirty(block.position(),
                                                                   block.length());
        m_absorbingChange = false;
    }
    return layout;
}

// A block's layout scales tabs by the dots per inch of the layout's paint
// device; one of a block like it says by how much.
qreal TextDocumentLayout::blockTabWidth() const
{
    QTextDocument probe;
    probe.setDefaultFont(document()->defaultFont());
    probe.setDefaultTextOption(document()->defaultTextOption());
    probe.documentLayout()->setPaintDevice(paintDevice());
    probe.setPlainText(QString(QLatin1Char('\t')));
    QTextLayout layout(probe.firstBlock());
    layout.setFont(document()->defaultFont());
    layout.setTextOption(document()->defaultTextOption());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // A line far wider than a tab, so that the tab fits on it.
    line.setLineWidth(qreal(1 << 24));
    layout.endLayout();
    // The x position behind the first character, which is the width of a tab at the start of a
    // line.
    return line.cursorToX(1);
}

// A format in a larger font makes its line taller wherever it is, which a
// part of the line without it would not show.
bool TextDocumentLayout::formatsKeepLineHeight(const TextBlockUserData *data) const
{
    if (!data)
        return true;
    const QFont font = document()->defaultFont();
    // The cached answers compare each format with the default font, so they are void once that
    // font changes.
    if (!(font == m_heightFont)) {
        m_heightFont = font;
        m_formatKeepsHeight.clear();
    }
    const QFontMetricsF metrics(font);
    const FormatSpan *span = data->formatSpans();
    for (int i = 0; i < data->formatSpanCount(); ++i, ++span) {
        // One entry per format index: -1 not known, 0 changes the height, 1 keeps it. With 2
        // entries and format 4 the list grows to 5, and the new ones start at -1.
        if (m_formatKeepsHeight.size() <= span->format)
            m_formatKeepsHeight.resize(span->format + 1, -1);
        qint8 &keeps = m_formatKeepsHeight[span->format];
        if (keeps < 0) {
            // resolve() fills in what the format leaves open from the document's font, so a format
            // that sets just a colour compares as equal.
            const QFontMetricsF own(m_formats.at(span->format).font().resolve(font));
            keeps = own.ascent() == metrics.ascent() && own.descent() == metrics.descent()
                    && own.leading() == metrics.leading();
        }
        if (!keeps)
            return false;
    }
    return true;
}

bool TextDocumentLayout::hasLongLines() const
{
    return std::any_of(m_longLines.cbegin(), m_longLines.cend(),
                       [](const auto &entry) { return bool(entry.second.layout); });
}

QRectF TextDocumentLayout::longLineRect(const QTextBlock &block,
                                        const Internal::LongLineLayout &line) const
{
    if (!block.isVisible())
        return QRectF();
    const qreal margin = document()->documentMargin();
    // The last block also carries the document's bottom margin: with a line height of 16 and a
    // margin of 4 it is 20 high, the others 16.
    return QRectF(0, 0, line.width() + margin,
                  line.lineHeight() + (block.next().isValid() ? 0 : margin));
}

qreal TextDocumentLayout::longLinesWidth() const
{
    qreal width = 0;
    for (const auto &entry : m_longLines) {
        if (entry.second.layout)
            width = std::max(width, entry.second.layout->width());
    }
    // 0 when nothing is measured, so that the margin alone does not widen the document in
    // documentSize().
    return width > 0 ? width + document()->documentMargin() : 0;
}

// Collects the formats between from and to, with starts counted from from. For 100 to 200, a range
// at 90 of length 30 is cut to 100 to 120 and returned as start 0, length 20.
QVector<QTextLayout::FormatRange> TextDocumentLayout::formatsIn(const QTextBlock &block, int from,
                                                                int to)
{
    QVector<QTextLayout::FormatRange> result;
    const auto add = [&](int start, int length, const QTextCharFormat &format) {
        const int begin = qMax(start, from);
        const int end = qMin(start + length, to);
        if (begin >= end)
            return;
        // Neighbouring fragments of equal format become one range, so the text is not split where
        // nothing changes.
        if (!result.isEmpty() && result.last().format == format
                && result.last().start + result.last().length == begin - from) {
            result.last().length += end - begin;
            return;
        }
        result.append({begin - from, end - begin, format});
    };
    const int blockPosition = block.position();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        add(fragment.position() - blockPosition, fragment.length(), fragment.charFormat());
    }
    // The block's layout resolves its own formats over the document's.
    const auto addOver = [&](int start, int length, const QTextCharFormat &format) {
        const int begin = qMax(start, from);
        const int end = qMin(start + length, to);
        if (begin < end)
            result.append({begin - from, end - begin, format});
    };
    auto layout = qobject_cast<TextDocumentLayout *>(block.document()->documentLayout());
    const TextBlockUserData *data = testUserData(block);
    // Until the QTextLayout has its copy, the spans in the user data are the valid source; after
    // that the layout's own formats are.
    if (layout && !(data && data->formatsInLayout())) {
        if (!data)
            return result;
        const FormatSpan *span = data->formatSpans();
        for (int i = 0; i < data->formatSpanCount(); ++i, ++span)
            addOver(span->start, span->length, layout->m_formats.at(span->format));
        return result;
    }
    const QVector<QTextLayout::FormatRange> layoutFormats = block.layout()->formats();
    for (const QTextLayout::FormatRange &range : layoutFormats)
        addOver(range.start, range.length, range.format);
    return result;
}

Internal::LongLineLayout::Part TextDocumentLayout::longLinePart(const QTextBlock &block, int from,
                                                                int to) const
{
    const Internal::LongLineLayout *layout = longLine(block);
    if (!layout)
        return {};
    LongLine *line = knownLongLine(block);
    const Internal::LongLineLayout::Part &last = line->lastPart;
    // A request inside the last part is served from it: a part of 1000 to 3000 answers 1500 to
    // 2500 without new shaping. setFormatSpans empties it when the formats change.
    if (last.layout && last.from <= from && last.to >= to)
        return last;
    line->lastPart = layout->layOut(from, to, [&block](int partFrom, int partTo) {
        return formatsIn(block, partFrom, partTo);
    });
    return line->lastPart;
}

qreal TextDocumentLayout::longLineX(const QTextBlock &block, int position) const
{
    const Internal::LongLineLayout *layout = longLine(block);
    if (!layout)
        return 0;
    const int margin = Internal::LongLineLayout::PartMargin;
    // The margin on both sides keeps the position away from the cut ends of the part.
    return longLinePart(block, position - margin, position + margin).x(position);
}

// Works in two steps: the measurement of the whole line gives a position near x, then the shaped
// part around it gives the exact one. x is made relative to the part's origin, and part.from turns
// the result back into a position in the block.
int TextDocumentLayout::longLinePosition(const QTextBlock &block, qreal x,
                                         QTextLine::CursorPosition mode) const
{
    const Internal::LongLineLayout *layout = longLine(block);
    if (!layout)
        return 0;
    const int measured = layout->measuredPosition(x);
    const int margin = Internal::LongLineLayout::PartMargin;
    const Internal::LongLineLayout::Part part
            = longLinePart(block, measured - margin, measured + margin);
    return part.from + part.layout->lineAt(0).xToCursor(x - part.origin, mode);
}

// Everything lays a block out through here first (painting, cursor
// movement, the base class's own relayout of an edited block), so the
// formats reach the block's QTextLayout before its lines are made. Blocks
// never shown own no copy of them.
QRectF TextDocumentLayout::blockBoundingRect(const QTextBlock &block) const
{
    // Taller than any view: the edit finds a block's place by walking from
    // the top of the view, adding heights until it is two views past; an
    // empty rectangle would have it walk on to the block, for each of
    // thousands. Only update rectangles come from here, clipped to the view.
    if (block.isValid()
            && (m_everyBlockScopes > 0 || (m_noLayoutScopes > 0 && block.layout()->lineCount() == 0)))
        return QRectF(0, 0, 1, block.isVisible() ? 1e6 : 0);
    // Comes before the formats are handed over, so a long line's QTextLayout gets no copy of them
    // and is not laid out whole.
    if (const Internal::LongLineLayout *line = longLine(block))
        return longLineRect(block, *line);
    if (block.isValid()) {
        // Creates data even for a block without formats, since the flag that it has been served is
        // kept there.
        TextBlockUserData *data = userData(block);
        if (!data->formatsInLayout())
            giveFormats(block, data);
        // A layout lets go of its shaped text once laid out and shapes the
        // whole block again for the next position asked of it: on a long
        // line, at every paint. Kept, a position costs a walk over its runs.
        if (block.length() > LongBlockLength)
            block.layout()->setCacheEnabled(true);
    }
    return QPlainTextDocumentLayout::blockBoundingRect(block);
}

TextDocumentLayout::NoLayoutScope::NoLayoutScope(QTextDocument *document, Blocks blocks)
    : m_layout(qobject_cast<TextDocumentLayout *>(document->documentLayout()))
    , m_blocks(blocks)
{
    if (m_layout)
        ++(blocks == EveryBlock ? m_layout->m_everyBlockScopes : m_layout->m_noLayoutScopes);
}

TextDocumentLayout::NoLayoutScope::~NoLayoutScope()
{
    // The layout must outlive the scope, and m_blocks picks the same counter that was raised.
    if (m_layout)
        --(m_blocks == EveryBlock ? m_layout->m_everyBlockScopes : m_layout->m_noLayoutScopes);
}

void TextDocumentLayout::setRequiredWidth(int width)
{
    const int oldWidth = requiredWidth;
    requiredWidth = width;
    const int ownWidth = int(QPlainTextDocumentLayout::documentSize().width());
    // Signals only if the old or new width exceeds the base class's own. With 500 there, 300 to
    // 400 changes nothing, while 600 to 400 lets the document shrink.
    if (oldWidth > ownWidth || width > ownWidth)
        emit documentSizeChanged(documentSize());
}

QSizeF TextDocumentLayout::documentSize() const
{
    QSizeF size = QPlainTextDocumentLayout::documentSize();
    size.setWidth(std::max<qreal>({size.width(), qreal(requiredWidth), longLinesWidth()}));
    return size;
}

void TextDocumentLayout::FoldValidator::setup(TextDocumentLayout *layout)
{
    m_layout = layout;
}

void TextDocumentLayout::FoldValidator::reset()
{
    m_insideFold = 0;
    m_requestDocUpdate = false;
}

// Checks one block against the one before it. Blocks must come in document order, because
// m_insideFold carries over from call to call.
void TextDocumentLayout::FoldValidator::process(QTextBlock block)
{
    if (!m_layout)
        return;
    const QTextBlock previous = block.previous();
    if (!previous.isValid())
        return;

    const bool previousFolded = isFolded(previous);
    const bool previousCanFold = canFold(previous);
    // Two mismatches are mended: a fold flag on a block with nothing to fold is cleared, and a
    // foldable block whose next block is hidden gets the flag.
    if ((previousFolded && !previousCanFold)
        || (!previousFolded && previousCanFold && !block.isVisible())) {
        setFolded(previous, !previousFolded);
    }
    // Asked anew, as the flag may just have changed. The indent of the first hidden block marks
    // the fold, 0 means outside one, and a nested fold leaves the outer value in place.
    if (isFolded(previous) && m_insideFold == 0)
        m_insideFold = foldingIndent(block);

    bool toggle = false;
    if (m_insideFold != 0) {
        // With indents 0 (folded), 1, 2, 0, m_insideFold becomes 1: the blocks at 1 and 2 are
        // hidden if visible, and the final 0 ends the fold and is shown if hidden.
        if (foldingIndent(block) >= m_insideFold) {
            toggle = block.isVisible();
        } else {
            m_insideFold = 0;
            toggle = !block.isVisible();
        }
    } else {
        toggle = !block.isVisible();
    }
    if (!toggle)
        return;
    block.setVisible(!block.isVisible());
    setLineCountFor(block, block.isVisible());
    m_requestDocUpdate = true;
}

// Signals once for the whole run, and only if process changed the visibility of some block.
void TextDocumentLayout::FoldValidator::finalize()
{
    if (!m_requestDocUpdate || !m_layout)
        return;
    m_layout->requestUpdate();
    emit m_layout->documentSizeChanged(m_layout->documentSize());
}

} // namespace TextEditor

#include "syntaxhighlighter.h"

#include "fontsettings.h"
#include "textdocumentlayout.h"
#include "texteditorsettings.h"

#include <utils/orbassert.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>

namespace TextEditor {

class SyntaxHighlighterPrivate
{
public:
    explicit SyntaxHighlighterPrivate(SyntaxHighlighter *highlighter) : q(highlighter) {}

    void reformatBlocks(int from, int charsRemoved, int charsAdded);
    void reformatBlock(const QTextBlock &block, int position, int from, int charsRemoved,
                       int charsAdded);
    void applyFormatChanges(int from, int charsRemoved, int charsAdded);
    void applySpans(const QVector<QTextLayout::FormatRange> &runs, int offset, int charsRemoved,
                    int charsAdded);
    bool isExtraFormat(int index);
    void setExtraSpans(const QTextBlock &block, const QVector<QTextLayout::FormatRange> &formats);
    const QVector<QTextLayout::FormatRange> &pendingRanges();
    void rehighlight(QTextCursor &cursor, QTextCursor::MoveOperation operation);
    void highlightFrom(QTextBlock block, int maxBlocks, qint64 maxMs, bool untilStable);
    void continueLater(const QTextBlock &block, bool untilStable);
    void stopFullPass();
    void noteDirty(int start, int length, bool laidOut);
    void markDirty();
    void releasePending();

    void spreadPendingCalls();

    SyntaxHighlighter *q;
    QPointer<QTextDocument> doc;
    // The characters of the current block that setFormat may format.
    int pendingLength = 0;
    // While no call of setFormat went back over an earlier one, the runs of
    // the block as they are asked for, without the empty format, and where
    // the last call ended: then they need no format per character.
    QVector<QTextLayout::FormatRange> pendingCalls;
    int pendingEnd = 0;
    bool pendingCallsInOrder = true;
    // The format of every character, filled only once a call went back.
    QVector<QTextCharFormat> pendingFormats;
    QVector<QTextLayout::FormatRange> newRanges;
    QVector<FormatSpan> newSpans;
    // The layout of an editor document, whose blocks keep their formats as
    // spans; none for another document.
    QPointer<TextDocumentLayout> editorLayout;
    // Per format of the editor layout's table, whether it marks an extra range.
    QVector<bool> extraFormats;
    // False while no block can hold an extra range, which spares clearing
    // them all a walk over every block.
    bool extraFormatsSet = false;
    QTextBlock currentBlock;
    // Its position, counted along: asking a block for it costs a tree walk.
    int currentPosition = 0;
    bool fullPassPending = false;
    bool reformatting = false;
    TextDocumentLayout::FoldValidator foldValidator;
    QVector<QTextCharFormat> formats;
    QVector<TextStyle> categoryStyles;
    // Where a long full pass goes on from the event loop; it moves with edits.
    QTextCursor passCursor;
    // The pass carries an edit's change of state on and ends with it.
    bool passUntilStable = false;
    QTimer passTimer;
    // The blocks whose formats changed in this pass, marked dirty at its end
    // in one go: each mark relayouts and repaints the whole view. Unmarked,
    // the document would hand them to its next edit as changed text.
    int dirtyFrom = -1;
    int dirtyEnd = -1;
    bool dirtyOnScreen = false;
};

// A full pass highlights this many blocks at once, so that a document of
// normal size is done when rehighlight() returns; on a longer one the rest
// follows in slices short enough to keep the editor responsive.
static const int firstSliceBlocks = 4096;
static const qint64 sliceMs = 15;

static bool isExtraRange(const QTextLayout::FormatRange &range)
{
    return range.format.boolProperty(QTextFormat::UserProperty);
}

template<typename Range = QTextLayout::FormatRange>
static bool byStart(const Range &a, const Range &b)
{
    return a.start < b.start;
}

// Whether an edit at offset from in its block moves or resizes an extra range.
template<typename Range>
static bool followsEdit(const Range &range, int from)
{
    return range.start >= from || range.start + range.length > from;
}

template<typename Range>
static void adjustRange(Range &range, int from, int charsRemoved, int charsAdded)
{
    if (range.start >= from)
        range.start += charsAdded - charsRemoved;
    else if (range.start + range.length > from)
        range.length += charsAdded - charsRemoved;
}

void SyntaxHighlighterPrivate::reformatBlocks(int from, int charsRemoved, int charsAdded)
{
    foldValidator.reset();
    fullPassPending = false;

    QTextBlock block = doc->findBlock(from);
    if (!block.isValid())
        return;

    // A removal reaches one character further, into the next block when the
    // removed text ended a block.
    const QTextBlock lastBlock
        = doc->findBlock(from + charsAdded + (charsRemoved > 0 ? 1 : 0));
    const QTextBlock endBlock = lastBlock.isValid() ? lastBlock : doc->lastBlock();
    const int endPosition = endBlock.position() + endBlock.length();

    // Blocks that a running full pass has not reached yet are its business:
    // a change of state must not carry this pass through all of them.
    const int passPosition = passCursor.isNull() ? INT_MAX : passCursor.position();
    bool forceHighlightOfNextBlock = false;
    int highlighted = 0;
    int position = block.position();
    while (block.isValid() && (position < endPosition
                               || (forceHighlightOfNextBlock && position < passPosition))) {
        // A long paste or reload, or "/*" typed near the top of a long file,
        // must not hold up the editor.
        if (++highlighted > firstSliceBlocks) {
            continueLater(block, position >= endPosition);
            break;
        }
        const int stateBeforeHighlight = block.userState();
        reformatBlock(block, position, from, charsRemoved, charsAdded);
        forceHighlightOfNextBlock = block.userState() != stateBeforeHighlight;
        position += block.length();
        block = block.next();
    }

    releasePending();
    foldValidator.finalize();
    markDirty();
}

// Highlights from block on, to the end of the document or, untilStable, to
// the first block whose state stays as it was; stops after maxBlocks blocks
// or maxMs and leaves the rest to the event loop.
void SyntaxHighlighterPrivate::highlightFrom(QTextBlock block, int maxBlocks, qint64 maxMs,
                                             bool untilStable)
{
    stopFullPass();
    reformatting = true;
    foldValidator.reset();
    fullPassPending = false;
    QElapsedTimer clock;
    clock.start();
    int position = block.isValid() ? block.position() : 0;
    for (int done = 0; block.isValid(); position += block.length(), block = block.next(), ++done) {
        if (done >= maxBlocks || (done % 64 == 63 && clock.elapsed() >= maxMs))
            break;
        const int stateBeforeHighlight = block.userState();
        reformatBlock(block, position, 0, 0, 0);
        if (untilStable && block.userState() == stateBeforeHighlight) {
            block = QTextBlock();
            break;
        }
    }
    releasePending();
    foldValidator.finalize();
    markDirty();
    reformatting = false;
    if (block.isValid()) {
        passCursor = QTextCursor(block);
        passUntilStable = untilStable;
        passTimer.start();
    }
}

// The rest of an edit's blocks, or its change of state, goes on from block in
// slices. A pass that was already under way is behind it, so then the whole
// rest is highlighted again.
void SyntaxHighlighterPrivate::continueLater(const QTextBlock &block, bool untilStable)
{
    passUntilStable = untilStable && passCursor.isNull();
    passCursor = QTextCursor(block);
    passTimer.start();
}

void SyntaxHighlighterPrivate::stopFullPass()
{
    passTimer.stop();
    passCursor = QTextCursor();
}

void SyntaxHighlighterPrivate::noteDirty(int start, int length, bool laidOut)
{
    dirtyFrom = dirtyFrom < 0 ? start : std::min(dirtyFrom, start);
    dirtyEnd = std::max(dirtyEnd, start + length);
    if (laidOut)
        dirtyOnScreen = true;
}

void SyntaxHighlighterPrivate::releasePending()
{
    pendingLength = 0;
    pendingFormats = QVector<QTextCharFormat>();
    pendingCalls = QVector<QTextLayout::FormatRange>();
    newRanges = QVector<QTextLayout::FormatRange>();
    newSpans = QVector<FormatSpan>();
}

void SyntaxHighlighterPrivate::markDirty()
{
    if (dirtyFrom < 0)
        return;
    const int from = dirtyFrom;
    const int length = dirtyEnd - dirtyFrom;
    const bool onScreen = dirtyOnScreen;
    dirtyFrom = dirtyEnd = -1;
    dirtyOnScreen = false;
    if (!doc)
        return;
    // Blocks without lines get their formats when they are first laid out; a
    // slice far below the view must not repaint it.
    const QSignalBlocker blocker(onScreen ? nullptr : doc->documentLayout());
    doc->markContentsDirty(from, length);
}

void SyntaxHighlighterPrivate::reformatBlock(const QTextBlock &block, int position, int from,
                                             int charsRemoved, int charsAdded)
{
    if (currentBlock.isValid())
        qt_assert_x("SyntaxHighlighter::reformatBlock()", "reFormatBlock() called recursively",
                    __FILE__, __LINE__);

    currentBlock = block;
    currentPosition = position;
    pendingLength = block.length() - 1;
    pendingCalls.resize(0);
    pendingEnd = 0;
    pendingCallsInOrder = true;
    q->highlightBlock(block.text());
    applyFormatChanges(from, charsRemoved, charsAdded);
    foldValidator.process(currentBlock);
    currentBlock = QTextBlock();
}

// What an empty QTextCharFormat compares equal to, without the comparison.
static bool isEmptyCharFormat(const QTextFormat &format)
{
    return format.type() == QTextFormat::CharFormat && format.propertyCount() == 0;
}

// Every character gets the format of the last call that covered it.
void SyntaxHighlighterPrivate::spreadPendingCalls()
{
    pendingFormats.fill(QTextCharFormat(), pendingLength);
    for (const QTextLayout::FormatRange &call : qAsConst(pendingCalls)) {
        std::fill(pendingFormats.begin() + call.start,
                  pendingFormats.begin() + call.start + call.length, call.format);
    }
    pendingCalls.resize(0);
}

// The runs of equal formats the block was given, characters without a
// format left out.
const QVector<QTextLayout::FormatRange> &SyntaxHighlighterPrivate::pendingRanges()
{
    if (pendingCallsInOrder)
        return pendingCalls;
    newRanges.resize(0);
    const int count = pendingFormats.size();
    int i = 0;
    while (i < count) {
        while (i < count && isEmptyCharFormat(pendingFormats.at(i)))
            ++i;
        if (i >= count)
            break;
        QTextLayout::FormatRange range;
        range.start = i;
        range.format = pendingFormats.at(i);
        while (i < count && pendingFormats.at(i) == range.format)
            ++i;
        range.length = i - range.start;
        newRanges.append(range);
    }
    return newRanges;
}

void SyntaxHighlighterPrivate::applyFormatChanges(int from, int charsRemoved, int charsAdded)
{
    // An explicit re-highlight is no edit: its range must not move extra ranges.
    const int length = currentBlock.length();
    const int offset = from - currentPosition;
    const bool adjust = !reformatting && offset >= 0 && offset < length;
    const QVector<QTextLayout::FormatRange> &runs = pendingRanges();
    if (editorLayout) {
        applySpans(runs, adjust ? offset : -1, charsRemoved, charsAdded);
        return;
    }

    QTextLayout *layout = currentBlock.layout();
    const QVector<QTextLayout::FormatRange> current = layout->formats();
    // Most blocks of a pass come out as they were: compared in place, they
    // cost no new vectors.
    bool formatsChanged = false;
    int i = 0;
    for (const QTextLayout::FormatRange &range : current) {
        if (isExtraRange(range))
            formatsChanged = adjust && followsEdit(range, offset);
        else
            formatsChanged = i >= runs.size() || !(runs.at(i++) == range);
        if (formatsChanged)
            break;
    }
    if (!formatsChanged)
        formatsChanged = i < runs.size();
    if (!formatsChanged)
        return;

    QVector<QTextLayout::FormatRange> ranges;
    ranges.reserve(current.size() + runs.size());
    for (const QTextLayout::FormatRange &range : current) {
        if (!isExtraRange(range))
            continue;
        ranges.append(range);
        if (adjust)
            adjustRange(ranges.last(), offset, charsRemoved, charsAdded);
    }
    ranges += runs;
    // Setting the formats drops the lines.
    const bool laidOut = layout->lineCount() > 0;
    layout->setFormats(ranges);
    noteDirty(currentPosition, length, laidOut);
}

// The same on the spans of an editor document's block; offset is -1 when
// the extra ranges stay where they are.
void SyntaxHighlighterPrivate::applySpans(const QVector<QTextLayout::FormatRange> &runs,
                                          int offset, int charsRemoved, int charsAdded)
{
    const TextBlockUserData *data = TextDocumentLayout::testUserData(currentBlock);
    const FormatSpan *current = data ? data->formatSpans() : nullptr;
    const int count = data ? data->formatSpanCount() : 0;
    bool formatsChanged = false;
    int i = 0;
    for (int k = 0; k < count && !formatsChanged; ++k) {
        const FormatSpan &span = current[k];
        if (isExtraFormat(span.format)) {
            formatsChanged = offset >= 0 && followsEdit(span, offset);
            continue;
        }
        if (i >= runs.size()) {
            formatsChanged = true;
            break;
        }
        const QTextLayout::FormatRange &run = runs.at(i++);
        formatsChanged = run.start != span.start || run.length != span.length
                         || !(editorLayout->formatAt(span.format) == run.format);
    }
    if (!formatsChanged && i == runs.size())
        return;

    newSpans.resize(0);
    for (int k = 0; k < count; ++k) {
        if (!isExtraFormat(current[k].format))
            continue;
        newSpans.append(current[k]);
        if (offset >= 0)
            adjustRange(newSpans.last(), offset, charsRemoved, charsAdded);
    }
    for (const QTextLayout::FormatRange &run : runs)
        newSpans.append({run.start, run.length, editorLayout->formatIndex(run.format)});
    bool laidOut = false;
    if (editorLayout->setFormatSpans(currentBlock, newSpans.constData(), newSpans.size(), &laidOut))
        noteDirty(currentPosition, currentBlock.length(), laidOut);
}

bool SyntaxHighlighterPrivate::isExtraFormat(int index)
{
    while (extraFormats.size() <= index) {
        const int next = extraFormats.size();
        extraFormats.append(editorLayout->formatAt(next).boolProperty(QTextFormat::UserProperty));
    }
    return extraFormats.at(index);
}

void SyntaxHighlighterPrivate::rehighlight(QTextCursor &cursor,
                                           QTextCursor::MoveOperation operation)
{
    reformatting = true;
    const int from = cursor.position();
    cursor.movePosition(operation);
    reformatBlocks(from, 0, cursor.position() - from);
    reformatting = false;
}

SyntaxHighlighter::SyntaxHighlighter(QTextDocument *parent)
    : QObject(parent)
    , d(new SyntaxHighlighterPrivate(this))
{
    d->passTimer.setSingleShot(true);
    d->passTimer.setInterval(0);
    connect(&d->passTimer, &QTimer::timeout, this, [this] {
        if (d->doc && !d->passCursor.isNull())
            d->highlightFrom(d->passCursor.block(), INT_MAX, sliceMs, d->passUntilStable);
    });
    if (parent)
        setDocument(parent);
}

SyntaxHighlighter::~SyntaxHighlighter()
{
    setDocument(nullptr);
    delete d;
}

void SyntaxHighlighter::setDocument(QTextDocument *doc)
{
    d->stopFullPass();
    if (d->doc) {
        disconnect(d->doc, &QTextDocument::contentsChange,
                   this, &SyntaxHighlighter::_q_reformatBlocks);
        QTextCursor cursor(d->doc);
        cursor.beginEditBlock();
        for (QTextBlock block = d->doc->begin(); block.isValid(); block = block.next()) {
            if (d->editorLayout)
                d->editorLayout->setFormatSpans(block, nullptr, 0);
            else
                block.layout()->clearFormats();
        }
        cursor.endEditBlock();
    }
    d->doc = doc;
    d->editorLayout = nullptr;
    d->extraFormats.clear();
    if (!d->doc)
        return;
    // Text set before may carry extra ranges of an earlier highlighter.
    d->extraFormatsSet = !doc->isEmpty();
    // Asked before connecting: a document without a layout creates one here
    // and announces its contents, which must not reach a highlighter that is
    // still being constructed.
    auto layout = qobject_cast<TextDocumentLayout *>(doc->documentLayout());
    d->editorLayout = layout;
    connect(d->doc, &QTextDocument::contentsChange, this, &SyntaxHighlighter::_q_reformatBlocks);
    d->fullPassPending = true;
    QTimer::singleShot(0, this, &SyntaxHighlighter::_q_delayedRehighlight);
    d->foldValidator.setup(layout);
}

QTextDocument *SyntaxHighlighter::document() const
{
    return d->doc;
}

void SyntaxHighlighter::_q_reformatBlocks(int from, int charsRemoved, int charsAdded)
{
    if (!d->reformatting)
        d->reformatBlocks(from, charsRemoved, charsAdded);
}

void SyntaxHighlighter::_q_delayedRehighlight()
{
    if (!d->fullPassPending)
        return;
    d->fullPassPending = false;
    rehighlight();
}

void SyntaxHighlighter::rehighlight()
{
    if (!d->doc)
        return;
    d->highlightFrom(d->doc->begin(), firstSliceBlocks, LLONG_MAX, false);
}

void SyntaxHighlighter::rehighlightBlock(const QTextBlock &block)
{
    if (!d->doc || !block.isValid() || block.document() != d->doc)
        return;
    const bool fullPassWasPending = d->fullPassPending;
    QTextCursor cursor(block);
    d->rehighlight(cursor, QTextCursor::EndOfBlock);
    if (fullPassWasPending)
        d->fullPassPending = true;
}

void SyntaxHighlighter::setExtraAdditionalFormats(const QTextBlock &block,
                                                  QVector<QTextLayout::FormatRange> &formats)
{
    if (!block.isValid() || block.length() == 0)
        return;
    if (!formats.isEmpty())
        d->extraFormatsSet = true;

    // A semantic pass hands a long line its growing list again and again,
    // in order and marked already; a mark set anew would give every range
    // a format of its own.
    if (!std::is_sorted(formats.cbegin(), formats.cend(), byStart<>))
        std::sort(formats.begin(), formats.end(), byStart<>);
    for (QTextLayout::FormatRange &range : formats) {
        if (!isExtraRange(range))
            range.format.setProperty(QTextFormat::UserProperty, true);
    }

    if (d->editorLayout && block.document() == d->doc) {
        d->setExtraSpans(block, formats);
        return;
    }

    QVector<QTextLayout::FormatRange> previous;
    QVector<QTextLayout::FormatRange> kept;
    const QVector<QTextLayout::FormatRange> current = block.layout()->formats();
    for (const QTextLayout::FormatRange &range : current) {
        if (range.format.hasProperty(QTextFormat::UserProperty))
            previous.append(range);
        else
            kept.append(range);
    }

    if (previous.size() == formats.size()) {
        std::sort(previous.begin(), previous.end(), byStart<>);
        if (previous == formats)
            return;
    }

    const bool wasReformatting = d->reformatting;
    d->reformatting = true;
    block.layout()->setFormats(kept + formats);
    const_cast<QTextDocument *>(block.document())
        ->markContentsDirty(block.position(), block.length() - 1);
    d->reformatting = wasReformatting;
}

void SyntaxHighlighterPrivate::setExtraSpans(const QTextBlock &block,
                                             const QVector<QTextLayout::FormatRange> &formats)
{
    const TextBlockUserData *data = TextDocumentLayout::testUserData(block);
    const FormatSpan *current = data ? data->formatSpans() : nullptr;
    const int count = data ? data->formatSpanCount() : 0;
    const auto extra = [this](const FormatSpan &span) { return isExtraFormat(span.format); };
    if (formats.isEmpty() && std::none_of(current, current + count, extra))
        return;
    QVector<FormatSpan> previous;
    newSpans.resize(0);
    for (int k = 0; k < count; ++k) {
        if (isExtraFormat(current[k].format))
            previous.append(current[k]);
        else
            newSpans.append(current[k]);
    }

    if (previous.size() == formats.size()) {
        std::stable_sort(previous.begin(), previous.end(), byStart<FormatSpan>);
        const auto same = [this](const FormatSpan &span, const QTextLayout::FormatRange &range) {
            return span.start == range.start && span.length == range.length
                   && editorLayout->formatAt(span.format) == range.format;
        };
        if (std::equal(previous.cbegin(), previous.cend(), formats.cbegin(), same))
            return;
    }

    for (const QTextLayout::FormatRange &range : formats)
        newSpans.append({range.start, range.length, editorLayout->formatIndex(range.format)});
    const bool inLayout = editorLayout->setFormatSpans(block, newSpans.constData(),
                                                       newSpans.size());
    newSpans = QVector<FormatSpan>();
    // A block that was never laid out is not drawn anywhere.
    if (!inLayout)
        return;
    const bool wasReformatting = reformatting;
    reformatting = true;
    doc->markContentsDirty(block.position(), block.length() - 1);
    reformatting = wasReformatting;
}

void SyntaxHighlighter::clearExtraAdditionalFormatsFrom(const QTextBlock &block)
{
    if (!d->extraFormatsSet || !block.isValid() || block.document() != d->doc)
        return;
    QVector<QTextLayout::FormatRange> noFormats;
    for (QTextBlock next = block; next.isValid(); next = next.next())
        setExtraAdditionalFormats(next, noFormats);
    if (block == d->doc->firstBlock())
        d->extraFormatsSet = false;
}

QList<QColor> SyntaxHighlighter::distinctColors(int n, const QColor &background)
{
    QList<QColor> colors;
    if (n < 1)
        return colors;
    const int step = int(std::ceil(std::pow(double(n), 1.0 / 3.0)));
    colors.reserve(step * step * step);
    const int factor = 255 / step;
    const int half = factor / 2;
    const auto standsOut = [half](int value, int backgroundValue) {
        return value < backgroundValue - half || value >= backgroundValue + half;
    };
    for (int r = step; r >= 0; --r) {
        const int red = r * factor;
        if (!standsOut(red, background.red()))
            continue;
        for (int g = step; g >= 0; --g) {
            const int green = g * factor;
            if (!standsOut(green, background.green()))
                continue;
            for (int b = step; b >= 0; --b) {
                const int blue = b * factor;
                if (standsOut(blue, background.blue()))
                    colors.append(QColor(red, green, blue));
            }
        }
    }
    return colors;
}

void SyntaxHighlighter::setFontSettings(const FontSettings &fontSettings)
{
    d->formats = fontSettings.toTextCharFormats(d->categoryStyles);
}

void SyntaxHighlighter::setTextFormatCategories(const QVector<TextStyle> &categories)
{
    d->categoryStyles = categories;
    d->formats = TextEditorSettings::fontSettings().toTextCharFormats(categories);
}

QTextCharFormat SyntaxHighlighter::formatForCategory(int category) const
{
    ORB_ASSERT(d->formats.size() > category, return QTextCharFormat());
    if (category < 0)
        return QTextCharFormat();
    return d->formats.at(category);
}

void SyntaxHighlighter::setFormat(int start, int count, const QTextCharFormat &format)
{
    if (start < 0 || start >= d->pendingLength)
        return;
    const int end = std::min(start + count, d->pendingLength);
    if (end <= start)
        return;
    if (d->pendingCallsInOrder) {
        if (start >= d->pendingEnd) {
            d->pendingEnd = end;
            if (isEmptyCharFormat(format))
                return;
            if (!d->pendingCalls.isEmpty()) {
                QTextLayout::FormatRange &last = d->pendingCalls.last();
                if (last.start + last.length == start && last.format == format) {
                    last.length += end - start;
                    return;
                }
            }
            QTextLayout::FormatRange call;
            call.start = start;
            call.length = end - start;
            call.format = format;
            d->pendingCalls.append(call);
            return;
        }
        d->spreadPendingCalls();
        d->pendingCallsInOrder = false;
    }
    std::fill(d->pendingFormats.begin() + start, d->pendingFormats.begin() + end, format);
}

void SyntaxHighlighter::formatWhiteSpace(const QString &text, const QTextCharFormat &format)
{
    int offset = 0;
    const int length = text.length();
    while (offset < length) {
        if (!text.at(offset).isSpace()) {
            ++offset;
            continue;
        }
        const int start = offset++;
        while (offset < length && text.at(offset).isSpace())
            ++offset;
        setFormat(start, offset - start, format);
    }
}

int SyntaxHighlighter::previousBlockState() const
{
    if (!d->currentBlock.isValid())
        return -1;
    const QTextBlock previous = d->currentBlock.previous();
    return previous.isValid() ? previous.userState() : -1;
}

int SyntaxHighlighter::currentBlockState() const
{
    return d->currentBlock.isValid() ? d->currentBlock.userState() : -1;
}

void SyntaxHighlighter::setCurrentBlockState(int newState)
{
    if (d->currentBlock.isValid())
        d->currentBlock.setUserState(newState);
}

QTextBlock SyntaxHighlighter::currentBlock() const
{
    return d->currentBlock;
}

} // namespace TextEditor

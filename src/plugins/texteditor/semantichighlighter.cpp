#include "semantichighlighter.h"

#include "syntaxhighlighter.h"

#include <utils/orbassert.h>

#include <QTextBlock>
#include <QTextDocument>

namespace TextEditor {

using Ranges = QVector<QTextLayout::FormatRange>;

namespace {

// The line an analysis is in the middle of. A minified file is one line of
// hundreds of thousands of results, in batches of a few dozen: the line
// collects them here and is given them each time their number has doubled
// and once it is done, so that a batch costs work in proportion to its own
// results, not to the line's.
class LineInProgress : public QObject
{
public:
    explicit LineInProgress(SyntaxHighlighter *highlighter) : QObject(highlighter) {}

    static LineInProgress *of(SyntaxHighlighter *highlighter)
    {
        for (QObject *child : highlighter->children()) {
            if (auto line = dynamic_cast<LineInProgress *>(child))
                return line;
        }
        return new LineInProgress(highlighter);
    }

    bool continues(const QFuture<HighlightingResult> &future, int from, int revision) const
    {
        return blockNumber >= 0 && future == this->future && from == end
               && revision == this->revision;
    }

    void start(const QFuture<HighlightingResult> &future, int revision)
    {
        this->future = future;
        this->revision = revision;
        blockNumber = -1;
        stop();
    }

    void stop()
    {
        inProgress = false;
        ranges.clear();
        applied = 0;
    }

    void apply(SyntaxHighlighter *highlighter, const QTextBlock &block)
    {
        highlighter->setExtraAdditionalFormats(block, ranges);
        applied = ranges.size();
    }

    // The block gets the line's ranges when they doubled since it last got them.
    void applySome(SyntaxHighlighter *highlighter, const QTextBlock &block)
    {
        if (ranges.size() >= 2 * applied)
            apply(highlighter, block);
    }

    void finish(SyntaxHighlighter *highlighter, const QTextBlock &block)
    {
        if (applied < ranges.size())
            apply(highlighter, block);
        stop();
    }

    // The future is held only to recognise its next batch; a finished one
    // lets its results go.
    void release()
    {
        future = QFuture<HighlightingResult>();
        blockNumber = -1;
        stop();
    }

    QFuture<HighlightingResult> future;
    int revision = -1;
    // The index after the last result taken in.
    int end = 0;
    // The block the next result may go to; the line in progress is there.
    int blockNumber = -1;
    bool inProgress = false;
    Ranges ranges;
    int applied = 0;
};

// The producer's formats, marked as extra ranges once per kind instead of
// once per range, which would give every range a format of its own.
class MarkedFormats
{
public:
    explicit MarkedFormats(const QHash<int, QTextCharFormat> &kindToFormat)
        : m_kindToFormat(kindToFormat)
    {}

    const QTextCharFormat &format(int kind)
    {
        auto it = m_marked.find(kind);
        if (it == m_marked.end()) {
            QTextCharFormat format = m_kindToFormat.value(kind);
            if (format.isCharFormat())
                format.setProperty(QTextFormat::UserProperty, true);
            it = m_marked.insert(kind, format);
        }
        return it.value();
    }

private:
    const QHash<int, QTextCharFormat> &m_kindToFormat;
    QHash<int, QTextCharFormat> m_marked;
};

} // namespace

static void clearExtraFormats(SyntaxHighlighter *highlighter, const QTextBlock &block)
{
    Ranges noFormats;
    highlighter->setExtraAdditionalFormats(block, noFormats);
}

// Goes back to where an earlier batch stopped: the results on the first line
// of this batch that it already applied are applied again, so that the line
// keeps all its ranges. Without a result on an earlier line that means every
// result before this batch, the first line's too. Returns the block to go on
// from and moves *from back.
static int restartBlockNumber(const QFuture<HighlightingResult> &future, int *from, int to)
{
    int firstPlaced = *from;
    while (firstPlaced < to && future.resultAt(firstPlaced).line == 0)
        ++firstPlaced;
    if (firstPlaced == to)
        return -1;
    const int firstResultBlockNumber = future.resultAt(firstPlaced).line - 1;
    int i = *from - 1;
    for (; i >= 0; --i) {
        const int line = future.resultAt(i).line;
        if (line != 0 && line - 1 < firstResultBlockNumber)
            break;
    }
    *from = i + 1;
    return i >= 0 ? future.resultAt(i).line : 0;
}

void SemanticHighlighter::applyResultsIncrementally(SyntaxHighlighter *highlighter,
                                                    const QFuture<HighlightingResult> &future,
                                                    int from, int to,
                                                    const QHash<int, QTextCharFormat> &kindToFormat)
{
    ORB_ASSERT(highlighter, return);
    to = qMin(to, future.resultCount());
    if (to <= from || from < 0)
        return;
    QTextDocument *doc = highlighter->document();
    ORB_ASSERT(doc, return);

    LineInProgress *line = LineInProgress::of(highlighter);
    if (!line->continues(future, from, doc->revision())) {
        line->start(future, doc->revision());
        const int restart = restartBlockNumber(future, &from, to);
        // Without a result to place a later batch goes back over this one.
        if (restart < 0)
            return;
        line->blockNumber = restart;
    }
    line->end = to;

    int &currentBlockNumber = line->blockNumber;
    ORB_ASSERT(currentBlockNumber < doc->blockCount(), line->blockNumber = -1; return);
    QTextBlock block = doc->findBlockByNumber(currentBlockNumber);
    // Any other result ends the line in progress: its block gets all its
    // ranges, and the next result goes to a later block.
    const auto finishLine = [&] {
        if (!line->inProgress)
            return;
        line->finish(highlighter, block);
        block = block.next();
        ++currentBlockNumber;
    };

    MarkedFormats formats(kindToFormat);
    int i = from;
    while (i < to && block.isValid()) {
        const HighlightingResult first = future.resultAt(i);
        const int blockNumber = first.line - 1;
        if (blockNumber != currentBlockNumber)
            finishLine();
        ORB_ASSERT(blockNumber < doc->blockCount(), line->blockNumber = -1; return);

        // A result without a line, or out of line order, has no block left to
        // go to; it is skipped rather than laid onto the current block.
        if (blockNumber < currentBlockNumber) {
            ++i;
            continue;
        }

        while (currentBlockNumber < blockNumber) {
            clearExtraFormats(highlighter, block);
            block = block.next();
            ++currentBlockNumber;
        }

        line->inProgress = true;
        for (HighlightingResult result = first;;) {
            QTextLayout::FormatRange range;
            range.format = formats.format(result.kind);
            if (range.format.isCharFormat()) {
                range.start = result.column - 1;
                range.length = result.length;
                line->ranges.append(range);
            }
            if (++i == to)
                break;
            result = future.resultAt(i);
            if (result.line - 1 != blockNumber)
                break;
        }
        line->applySome(highlighter, block);
    }
}

void SemanticHighlighter::clearFormatsUntilEnd(SyntaxHighlighter *highlighter,
                                               const QFuture<HighlightingResult> &future)
{
    ORB_ASSERT(highlighter, return);
    QTextDocument *doc = highlighter->document();
    ORB_ASSERT(doc, return);

    LineInProgress *line = LineInProgress::of(highlighter);
    if (line->inProgress && line->future == future && line->revision == doc->revision()) {
        const QTextBlock block = doc->findBlockByNumber(line->blockNumber);
        if (block.isValid())
            line->finish(highlighter, block);
    }
    line->release();

    // Without any result that has a line every block is stale, block 0 too.
    int firstBlockToClear = 0;
    for (int i = future.resultCount() - 1; i >= 0; --i) {
        const HighlightingResult result = future.resultAt(i);
        if (result.line) {
            firstBlockToClear = result.line;
            break;
        }
    }

    if (firstBlockToClear == doc->blockCount())
        return;
    ORB_ASSERT(firstBlockToClear < doc->blockCount(), return);

    highlighter->clearExtraAdditionalFormatsFrom(doc->findBlockByNumber(firstBlockToClear));
}

} // namespace TextEditor

#include "semantichighlighter.h"

#include "syntaxhighlighter.h"

#include <utils/orbassert.h>

#include <QTextBlock>
#include <QTextDocument>

namespace TextEditor {

using Ranges = QVector<QTextLayout::FormatRange>;

static void clearExtraFormats(SyntaxHighlighter *highlighter, const QTextBlock &block)
{
    Ranges noFormats;
    highlighter->setExtraAdditionalFormats(block, noFormats);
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

    // Results without a line have no block; they are passed over throughout.
    int firstPlaced = from;
    while (firstPlaced < to && future.resultAt(firstPlaced).line == 0)
        ++firstPlaced;
    if (firstPlaced == to)
        return;

    // Go back to where the previous batch stopped: the results on the first
    // line of this batch that it already applied are applied again, so that
    // the line keeps all its ranges. Without a result on an earlier line that
    // means every result before this batch, the first line's too.
    const int firstResultBlockNumber = future.resultAt(firstPlaced).line - 1;
    int currentBlockNumber = 0;
    int i = from - 1;
    for (; i >= 0; --i) {
        const int line = future.resultAt(i).line;
        if (line != 0 && line - 1 < firstResultBlockNumber) {
            currentBlockNumber = line;
            break;
        }
    }
    from = i + 1;

    QTextDocument *doc = highlighter->document();
    ORB_ASSERT(doc, return);
    ORB_ASSERT(currentBlockNumber < doc->blockCount(), return);
    QTextBlock block = doc->findBlockByNumber(currentBlockNumber);

    i = from;
    while (i < to && block.isValid()) {
        const HighlightingResult first = future.resultAt(i);
        const int blockNumber = first.line - 1;
        ORB_ASSERT(blockNumber < doc->blockCount(), return);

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

        Ranges formats;
        for (HighlightingResult result = first;;) {
            const QTextCharFormat format = kindToFormat.value(result.kind);
            if (format.isCharFormat()) {
                QTextLayout::FormatRange range;
                range.start = result.column - 1;
                range.length = result.length;
                range.format = format;
                formats.append(range);
            }
            if (++i == to)
                break;
            result = future.resultAt(i);
            if (result.line - 1 != blockNumber)
                break;
        }

        highlighter->setExtraAdditionalFormats(block, formats);
        block = block.next();
        ++currentBlockNumber;
    }
}

void SemanticHighlighter::clearFormatsUntilEnd(SyntaxHighlighter *highlighter,
                                               const QFuture<HighlightingResult> &future)
{
    ORB_ASSERT(highlighter, return);
    QTextDocument *doc = highlighter->document();
    ORB_ASSERT(doc, return);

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

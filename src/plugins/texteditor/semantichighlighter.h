#pragma once

#include "highlightingresult.h"

#include <QFuture>
#include <QHash>
#include <QTextCharFormat>

namespace TextEditor {

class SyntaxHighlighter;

// Lays semantic results onto a document as extra format ranges of its
// highlighter while an analysis delivers them, in ascending line order.
namespace SemanticHighlighter {

// Applies the results [from, to) of the future; blocks between results lose
// their old extra ranges.
void applyResultsIncrementally(SyntaxHighlighter *highlighter,
                               const QFuture<HighlightingResult> &future, int from, int to,
                               const QHash<int, QTextCharFormat> &kindToFormat);

// Clears the extra ranges of every block after the last result's block, once
// the analysis has finished.
void clearFormatsUntilEnd(SyntaxHighlighter *highlighter,
                          const QFuture<HighlightingResult> &future);

} // namespace SemanticHighlighter
} // namespace TextEditor

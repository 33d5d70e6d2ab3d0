#pragma once

#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QTextCursor;
QT_END_NAMESPACE

namespace TextEditor::Internal {

// The selection as the clipboard's rich text: one preformatted paragraph per
// line, each run of characters in its format, the layout's additional formats
// (the highlighter's) replacing the document's. Written directly from the
// blocks: a copy through a temporary document took a second for 100,000 lines.
// Lines for which isLineShown is false are left out (a hidden last line stays
// as an empty paragraph).
QString selectionToHtml(const QTextCursor &cursor,
                        const std::function<bool(int blockNumber)> &isLineShown);

} // namespace TextEditor::Internal

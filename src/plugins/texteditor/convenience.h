#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QTextDocument;
QT_END_NAMESPACE

namespace TextEditor::Convenience {

// The 1-based line and 0-based column of a character position; false, with
// -1 and -1, when the position lies outside the document.
bool convertPosition(const QTextDocument *document, int pos, int *line, int *column);

} // namespace TextEditor::Convenience

#pragma once

#include "contextdata.h"

#include <QString>

namespace TextEditor {
class TextDocument;
class TextEditorWidget;
}

namespace Debugger::Internal {

// The place that a 1-based line of a document stands for: an address in a
// disassembler view, else the document's own file and line.
ContextData getLocationContext(TextEditor::TextDocument *document, int lineNumber);

// The C++ expression at a text position of the widget; empty when none.
QString expressionAtCursor(const TextEditor::TextEditorWidget *widget, int position);

// The C++ function enclosing a place (1-based line and column) in the code
// model's current snapshot; empty when the file has no document there.
QString cppFunctionAt(const QString &fileName, int line, int column = 1);

} // namespace Debugger::Internal

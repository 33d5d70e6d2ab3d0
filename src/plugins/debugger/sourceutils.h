#pragma once

#include "contextdata.h"

#include <QString>
#include <QStringList>

namespace CPlusPlus {
class Snapshot;
}

namespace TextEditor {
class TextDocument;
class TextEditorWidget;
}

namespace Debugger::Internal {

// The place that a 1-based line of a document stands for: an address or a
// source line of a disassembler view, else the document's own file and line.
ContextData getLocationContext(TextEditor::TextDocument *document, int lineNumber);

// The C++ expression at a text position of the widget (its selection when it
// has one); empty when none. line and column receive the place the expression
// ends (line 1-based, column 0-based); function and its scope lines the
// enclosing function when the code model knows the document.
QString expressionAtCursor(const TextEditor::TextEditorWidget *widget, int position,
                           int *line, int *column, QString *function = nullptr,
                           int *scopeFromLine = nullptr, int *scopeToLine = nullptr);
QString expressionAtCursor(const TextEditor::TextEditorWidget *widget, int position);

// The C++ function enclosing a place (1-based line and column) in the code
// model's current snapshot; empty when the file has no document there.
QString cppFunctionAt(const QString &fileName, int line, int column = 1);

// The locals of a function that are declared at or after a line and so not
// yet initialised there; hidden outer ones as shadowed names. False, with an
// empty list, when the place cannot be analysed.
bool collectUninitializedVariables(const CPlusPlus::Snapshot &snapshot, const QString &function,
                                   const QString &file, int line, QStringList *names);

} // namespace Debugger::Internal

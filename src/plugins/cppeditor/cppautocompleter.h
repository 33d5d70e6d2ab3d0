#pragma once

#include <texteditor/autocompleter.h>

namespace CppEditor {
namespace Internal {

// The C++ answers to the generic auto-completer's questions: the current
// line is lexed from the previous block's state, and brackets and quotes
// follow the front end's matching-text rules.
class CppAutoCompleter : public TextEditor::AutoCompleter
{
public:
    bool contextAllowsAutoBrackets(const QTextCursor &cursor,
                                   const QString &textToInsert = QString()) const override;
    bool contextAllowsElectricChars(const QTextCursor &cursor) const override;
    bool isInComment(const QTextCursor &cursor) const override;
    bool isInString(const QTextCursor &cursor) const override;
    QString matchingBracketText(const QTextCursor &cursor, const QString &text,
                                QChar lookAhead, int *skippedChars) const override;
    QString textAfterParagraphSeparator(const QTextCursor &cursor) const override;
};

} // namespace Internal
} // namespace CppEditor

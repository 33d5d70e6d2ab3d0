#pragma once

#include <QMetaType>

namespace TextEditor {

// One semantic highlighting result: a range of one line and the producer's
// kind of symbol. Line and column are 1-based; line 0 means no position.
class HighlightingResult
{
public:
    HighlightingResult() = default;
    HighlightingResult(int line, int column, int length, int kind)
        : line(line), column(column), length(length), kind(kind)
    {}

    int line = 0;
    int column = 0;
    int length = 0;
    int kind = 0;
};

} // namespace TextEditor

Q_DECLARE_TYPEINFO(TextEditor::HighlightingResult, Q_PRIMITIVE_TYPE);
Q_DECLARE_METATYPE(TextEditor::HighlightingResult)

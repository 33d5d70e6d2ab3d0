/*
 * Turns a character position into a line and column by finding the text block that contains it.
 */
#include "convenience.h"

#include <QTextBlock>
#include <QTextDocument>

namespace TextEditor::Convenience {

bool convertPosition(const QTextDocument *document, int pos, int *line, int *column)
{
    const QTextBlock block = document->findBlock(pos);
    if (!block.isValid()) {
        *line = -1;
        *column = -1;
        return false;
    }
    *line = block.blockNumber() + 1;
    *column = pos - block.position();
    return true;
}

} // namespace TextEditor::Convenience

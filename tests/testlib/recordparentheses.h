/*
 * Scans a document's plain text block by block and hands each block's list of brackets to the text
 * editor's layout; brackets inside strings or comments count too.
 */
#pragma once

#include <texteditor/textdocumentlayout.h>

#include <QTextBlock>
#include <QTextDocument>

namespace TestLib {

// Records every bracket of every block, as a highlighter would.
inline void recordParentheses(QTextDocument *document)
{
    using namespace TextEditor;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        Parentheses parentheses;
        const QString text = block.text();
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            // Positions count from the block's start: "f(a[0])" gives Opened at 1 and 3, Closed at
            // 5 and 6.
            if (QStringLiteral("([{").contains(c))
                parentheses.append(Parenthesis(Parenthesis::Opened, c, i));
            else if (QStringLiteral(")]}").contains(c))
                parentheses.append(Parenthesis(Parenthesis::Closed, c, i));
        }
        TextDocumentLayout::setParentheses(block, parentheses);
    }
}

} // namespace TestLib

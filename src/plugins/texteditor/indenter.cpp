/*
 * Applies indentation block by block through a single-block step that does nothing in this class.
 * Indenting a selection runs that step on every block in it; reindenting runs it up to the first
 * line with text and moves the rest by the same amount, which keeps their layout relative to that
 * line.
 */
#include "indenter.h"

#include "tabsettings.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace TextEditor {

// The block containing the selection end is part of the range, even when the
// selection ends at its very start.
static QTextBlock selectionEndBlock(QTextDocument *document, const QTextCursor &cursor)
{
    // Gives the block after that one, an exclusive bound. It is invalid when the selection reaches
    // the last block, which is why the loops also test isValid().
    return document->findBlock(cursor.selectionEnd()).next();
}

Indenter::Indenter() = default;

Indenter::~Indenter() = default;

bool Indenter::isElectricCharacter(const QChar &) const
{
    return false;
}

void Indenter::indentBlock(QTextDocument *, const QTextBlock &, const QChar &, const TabSettings &)
{}

void Indenter::indent(QTextDocument *document, const QTextCursor &cursor,
                      const QChar &typedChar, const TabSettings &tabSettings)
{
    if (!cursor.hasSelection()) {
        indentBlock(document, cursor.block(), typedChar, tabSettings);
        return;
    }

    QTextBlock block = document->findBlock(cursor.selectionStart());
    const QTextBlock end = selectionEndBlock(document, cursor);
    do {
        indentBlock(document, block, typedChar, tabSettings);
        block = block.next();
    } while (block.isValid() && block != end);
}

void Indenter::reindent(QTextDocument *document, const QTextCursor &cursor,
                        const TabSettings &tabSettings)
{
    if (!cursor.hasSelection()) {
        indentBlock(document, cursor.block(), QChar::Null, tabSettings);
        return;
    }

    QTextBlock block = document->findBlock(cursor.selectionStart());
    const QTextBlock end = selectionEndBlock(document, cursor);

    while (block.isValid() && block != end) {
        const QString text = block.text();
        // A blank line is no useful reference for the shift, so such lines are indented one by one
        // until a line with text turns up.
        if (TabSettings::firstNonSpaceIndex(text) < text.length())
            break;
        indentBlock(document, block, QChar::Null, tabSettings);
        block = block.next();
    }
    if (!block.isValid() || block == end)
        return;

    const int previous = tabSettings.indentationColumn(block.text());
    indentBlock(document, block, QChar::Null, tabSettings);
    // The text is read again after indenting: a line moved from column 4 to 8 gives 4, and the
    // lines below are shifted by that 4.
    const int delta = tabSettings.indentationColumn(block.text()) - previous;

    for (block = block.next(); block.isValid() && block != end; block = block.next())
        tabSettings.shiftIndentation(block, delta);
}

void Indenter::setCodeStylePreferences(ICodeStylePreferences *)
{}

void Indenter::invalidateCache(QTextDocument *)
{}

} // namespace TextEditor

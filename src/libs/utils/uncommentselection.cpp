/*
 * Toggles comment markers around the selection or on the current line of a plain text editor. The
 * cursor is first turned into a span of document positions and blocks; then one of three actions
 * is chosen from the marker style and the text around the span. The edits run as a single undo
 * step, and a selection that was commented is finally widened to take in the new markers.
 */
#include "uncommentselection.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace Utils {

void CommentMarkers::setStyle(Style style)
{
    switch (style) {
    case NoComment:
        singleLine.clear();
        multiLineStart.clear();
        multiLineEnd.clear();
        break;
    case CppComment:
        singleLine = QLatin1String("//");
        multiLineStart = QLatin1String("/*");
        multiLineEnd = QLatin1String("*/");
        break;
    case HashComment:
        singleLine = QLatin1String("#");
        multiLineStart.clear();
        multiLineEnd.clear();
        break;
    }
}

namespace {

enum class Action {
    MultiLineUncomment,
    MultiLineComment,
    SingleLine
};

// What the toggle works on; start and end are document positions.
struct Span
{
    int start = 0;
    int end = 0;
    QTextBlock startBlock;
    QTextBlock endBlock;
};

// The bounds come first, so callers may pass an index that lies before or behind the text.
bool isMarkerAt(const QString &text, int index, const QString &marker)
{
    return index >= 0 && index + marker.size() <= text.size()
            && text.midRef(index, marker.size()) == marker;
}

bool isBlank(const QStringRef &text)
{
    return text.trimmed().isEmpty();
}

// Both markers must fit between start and end, or their removal would eat
// each other's characters.
bool fitsMarkers(const Span &span, const CommentMarkers &markers)
{
    return span.end - span.start >= markers.multiLineStart.size() + markers.multiLineEnd.size();
}

Action decideForSelection(Span *span, const CommentMarkers &markers)
{
    const QString startText = span->startBlock.text();
    int startPos = span->start - span->startBlock.position();
    const int startLength = markers.multiLineStart.size();
    // Taken before startPos moves. Text ahead of the selection means that it covers part of a
    // line, where line comments would hit too much.
    const bool hasLeadingCharacters = !isBlank(startText.leftRef(startPos));
    if (startPos >= startLength && isMarkerAt(startText, startPos - startLength,
                                              markers.multiLineStart)) {
        startPos -= startLength;
        span->start -= startLength;
    }
    const bool startsWithMarker = startPos <= startText.size() - startLength
            && isMarkerAt(startText, startPos, markers.multiLineStart);

    const QString endText = span->endBlock.text();
    int endPos = span->end - span->endBlock.position();
    const int endLength = markers.multiLineEnd.size();
    QString beforeEnd = endText.left(endPos);
    // Line markers before the end do not count as text. With the end just behind the "//" of "//
    // foo", the last line does not force a block comment.
    if (markers.hasSingleLineStyle())
        beforeEnd.remove(markers.singleLine);
    const bool hasTrailingCharacters = !beforeEnd.trimmed().isEmpty()
            && !isBlank(endText.midRef(endPos));
    if (endPos <= endText.size() - endLength && isMarkerAt(endText, endPos, markers.multiLineEnd)) {
        endPos += endLength;
        span->end += endLength;
    }
    const bool endsWithMarker = endPos >= endLength
            && isMarkerAt(endText, endPos - endLength, markers.multiLineEnd);

    if (startsWithMarker && endsWithMarker && fitsMarkers(*span, markers))
        return Action::MultiLineUncomment;
    if (hasLeadingCharacters || hasTrailingCharacters || !markers.hasSingleLineStyle())
        return Action::MultiLineComment;
    return Action::SingleLine;
}

Action decideForLine(Span *span, const CommentMarkers &markers)
{
    const QString text = span->startBlock.text();
    const QString trimmed = text.trimmed();
    span->start = span->startBlock.position();
    span->end = span->startBlock.position() + text.size();
    if (trimmed.startsWith(markers.multiLineStart) && trimmed.endsWith(markers.multiLineEnd)
            && trimmed.size() >= markers.multiLineStart.size() + markers.multiLineEnd.size()) {
        int leading = 0;
        while (leading < text.size() && text.at(leading).isSpace())
            ++leading;
        int trailing = 0;
        while (trailing < text.size() && text.at(text.size() - 1 - trailing).isSpace())
            ++trailing;
        span->start += leading;
        span->end -= trailing;
        return Action::MultiLineUncomment;
    }
    if (!trimmed.isEmpty())
        return Action::MultiLineComment;
    return Action::SingleLine;
}

int firstNonSpace(const QString &text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    // For a blank line this is the text's length, which the caller uses to skip such lines.
    return i;
}

// Returns true when markers were added.
bool toggleSingleLineComments(QTextCursor *cursor, const Span &span,
                              const CommentMarkers &markers)
{
    if (!markers.hasSingleLineStyle())
        return false;
    const QString &marker = markers.singleLine;
    const QTextBlock end = span.endBlock.next();
    // Markers are removed only if each non-blank line has one; otherwise each non-blank line gets
    // another. Thus "//a" and "b" become "////a" and "//b", and a second toggle restores them. If
    // the lines are all blank, nothing changes.
    bool uncomment = true;
    for (QTextBlock block = span.startBlock; block != end; block = block.next()) {
        const QString trimmed = block.text().trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith(marker)) {
            uncomment = false;
            break;
        }
    }
    for (QTextBlock block = span.startBlock; block != end; block = block.next()) {
        const QString text = block.text();
        const int indent = firstNonSpace(text);
        if (uncomment) {
            if (!isMarkerAt(text, indent, marker))
                continue;
            cursor->setPosition(block.position() + indent);
            cursor->setPosition(block.position() + indent + marker.size(),
                                QTextCursor::KeepAnchor);
            cursor->removeSelectedText();
        } else {
            if (indent == text.size())
                continue;
            // With afterWhitespace, "    x" becomes "    //x", otherwise "//    x". Removal looks
            // behind the indentation and handles both.
            cursor->setPosition(block.position() + (markers.afterWhitespace ? indent : 0));
            cursor->insertText(marker);
        }
    }
    return !uncomment;
}

} // namespace

void uncommentSelection(QPlainTextEdit *edit, const CommentMarkers &markers)
{
    if (!edit || !markers.isValid())
        return;

    QTextCursor cursor = edit->textCursor();
    QTextDocument *doc = cursor.document();
    // Groups the edits below, so that one undo reverts them together.
    cursor.beginEditBlock();

    Span span;
    span.start = std::min(cursor.position(), cursor.anchor());
    span.end = std::max(cursor.position(), cursor.anchor());
    const bool anchorIsStart = cursor.anchor() == span.start;
    const bool hasSelection = cursor.hasSelection();
    span.startBlock = doc->findBlock(span.start);
    span.endBlock = doc->findBlock(span.end);
    // A selection that ends at the start of a line does not include that line. For "a" and "b" on
    // two lines, selected from 0 to 2, the end steps back to 1, behind "a".
    if (span.end > span.start && span.endBlock.position() == span.end) {
        --span.end;
        span.endBlock = span.endBlock.previous();
    }

    // Stays SingleLine for a selection when the style has no block markers, and without a
    // selection whenever it has a line marker.
    Action action = Action::SingleLine;
    if (hasSelection && markers.hasMultiLineStyle())
        action = decideForSelection(&span, markers);
    else if (!hasSelection && !markers.hasSingleLineStyle())
        action = decideForLine(&span, markers);

    bool commented = false;
    switch (action) {
    case Action::MultiLineUncomment:
        // The end first, so that the start stays where it is.
        cursor.setPosition(span.end - markers.multiLineEnd.size());
        cursor.setPosition(span.end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.setPosition(span.start);
        cursor.setPosition(span.start + markers.multiLineStart.size(), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        break;
    case Action::MultiLineComment:
        // The end goes first here too, as inserting the start marker would shift it.
        cursor.setPosition(span.end);
        cursor.insertText(markers.multiLineEnd);
        cursor.setPosition(span.start);
        cursor.insertText(markers.multiLineStart);
        commented = true;
        break;
    case Action::SingleLine:
        commented = toggleSingleLineComments(&cursor, span, markers);
        // Line markers may be inserted ahead of the selection, so the widened selection begins at
        // the start of the line.
        span.start = span.startBlock.position();
        break;
    }

    cursor.endEditBlock();

    if (!hasSelection || !commented)
        return;
    // The widget's cursor has followed the edits; widen it over the new markers.
    cursor = edit->textCursor();
    if (anchorIsStart) {
        const int position = cursor.position();
        cursor.setPosition(span.start);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
    } else {
        const int anchor = cursor.anchor();
        cursor.setPosition(anchor);
        cursor.setPosition(span.start, QTextCursor::KeepAnchor);
    }
    edit->setTextCursor(cursor);
}

} // namespace Utils

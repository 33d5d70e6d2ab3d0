/*
 * Completes brackets and quotes while the user types, removes empty pairs on backspace and
 * prepares the closing line when a block is opened. Bracket decisions compare the number of
 * unbalanced brackets in the enclosing block before and after the edit, using the parentheses
 * recorded for each text block. What counts as code and which text closes a bracket is left to
 * hooks; their defaults here allow and insert nothing. The calls share m_blockEndSkippable:
 * prepareParagraphSeparator() sets it after inserting closing text, the next autoComplete() uses
 * it up, and handleBackspace() clears it.
 */
#include "autocompleter.h"

#include "tabsettings.h"
#include "textdocumentlayout.h"

#include <QDebug>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace TextEditor {

static const QChar paragraphSeparator(QChar::ParagraphSeparator);

// A closing bracket without a partner becomes an error and the open count returns to 0, so that a
// later opening bracket cannot make up for it. For ")(" this gives errors 1 and stillOpen 1, two
// unbalanced brackets, where a plain sum would say none.
static void countBracket(QChar open, QChar close, QChar c, int *errors, int *stillOpen)
{
    if (c == open)
        ++*stillOpen;
    else if (c == close)
        --*stillOpen;

    if (*stillOpen < 0) {
        *errors += -*stillOpen;
        *stillOpen = 0;
    }
}

// Counts the parentheses the highlighter recorded in [from, end); errors plus
// stillOpen is the number of unbalanced brackets of that kind.
static void countBrackets(QTextCursor cursor, int from, int end, QChar open, QChar close,
                          int *errors, int *stillOpen)
{
    cursor.setPosition(from);
    // The first block may begin before from and the last may reach past end, so each position is
    // checked again below.
    for (QTextBlock block = cursor.block(); block.isValid() && block.position() < end;
         block = block.next()) {
        if (TextDocumentLayout::ifdefedOut(block))
            continue;
        const Parentheses parentheses = TextDocumentLayout::parentheses(block);
        for (const Parenthesis &paren : parentheses) {
            const int position = block.position() + paren.pos;
            if (position >= from && position < end)
                countBracket(open, close, paren.chr, errors, stillOpen);
        }
    }
}

// The range between the enclosing braces, or the whole document.
static void enclosingBlockRange(const QTextCursor &cursor, int *start, int *end)
{
    QTextCursor tmp = cursor;
    *start = TextBlockUserData::findPreviousBlockOpenParenthesis(&tmp) ? tmp.position() : 0;
    // The first search has moved tmp, so the second one starts again from the original cursor.
    tmp = cursor;
    *end = TextBlockUserData::findNextBlockClosingParenthesis(&tmp)
               ? tmp.position()
               : cursor.document()->characterCount() - 1;
}

static int unbalancedBrackets(const QTextCursor &cursor, int start, int end, QChar open,
                              QChar close)
{
    int errors = 0;
    int stillOpen = 0;
    countBrackets(cursor, start, end, open, close, &errors, &stillOpen);
    return errors + stillOpen;
}

// The closing text for a selection enclosed by the typed text, or a null
// string when the text does not surround.
static QString surroundingText(const QTextCursor &cursor, const QString &text)
{
    // selectedText() has paragraph separators in place of line breaks, so the brace case below
    // tests for those.
    const QString selection = cursor.selectedText();
    if (text == QLatin1String("("))
        return selection + QLatin1Char(')');
    if (text == QLatin1String("["))
        return selection + QLatin1Char(']');
    if (text == QLatin1String("\""))
        return selection + QLatin1Char('"');
    if (text == QLatin1String("'"))
        return selection + QLatin1Char('\'');
    if (text != QLatin1String("{"))
        return QString();

    if (!selection.contains(paragraphSeparator))
        return selection + QLatin1Char('}');
    // The braces get lines of their own. With | for a separator, "a|b" becomes "|a|b|}", and
    // "a|b|" becomes "|a|b|}|", which keeps the final line break behind the brace.
    QString result = selection;
    if (!result.startsWith(paragraphSeparator))
        result.prepend(paragraphSeparator);
    if (result.endsWith(paragraphSeparator))
        result += QLatin1Char('}') + paragraphSeparator;
    else
        result += paragraphSeparator + QLatin1Char('}');
    return result;
}

// Sets open and close only when it returns true. Braces are not included, so typing one skips the
// balance check in autoComplete().
static bool isBracketPair(QChar c, QChar *open, QChar *close)
{
    if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
        *open = QLatin1Char('(');
        *close = QLatin1Char(')');
        return true;
    }
    if (c == QLatin1Char('[') || c == QLatin1Char(']')) {
        *open = QLatin1Char('[');
        *close = QLatin1Char(']');
        return true;
    }
    return false;
}

static bool isBlank(const QString &text)
{
    return TabSettings::firstNonSpaceIndex(text) == text.length();
}

AutoCompleter::AutoCompleter() = default;

AutoCompleter::~AutoCompleter() = default;

// Returns the text to insert after the typed one, empty for none. When existing characters are to
// be skipped, the cursor comes back with them selected.
QString AutoCompleter::autoComplete(QTextCursor &cursor, const QString &text)
{
    // The permission holds for one call only, so it is cleared before any of the returns below.
    const bool checkBlockEnd = m_blockEndSkippable;
    m_blockEndSkippable = false;

    if (m_surroundSelectedText && cursor.hasSelection()) {
        const QString surround = surroundingText(cursor, text);
        // Null means that the text does not surround, and normal completion goes on.
        if (!surround.isNull())
            return surround;
    }

    if (text.isEmpty() || !m_autoInsertBrackets || !contextAllowsAutoBrackets(cursor, text))
        return QString();

    QTextDocument *doc = cursor.document();
    const QChar lookAhead = doc->characterAt(cursor.selectionEnd());
    const QChar character = text.at(0);

    QChar open;
    QChar close;
    // Counts the block as it is, then again with the typed bracket in place. If that leaves fewer
    // unbalanced brackets, the bracket was the missing partner and needs no completion. Typing "("
    // before "foo)" takes the count from 1 to 0 and returns; typing ")" inside "()" takes it from
    // 0 to 1 and goes on.
    if (isBracketPair(character, &open, &close)) {
        int start;
        int end;
        enclosingBlockRange(cursor, &start, &end);
        const int before = unbalancedBrackets(cursor, start, end, open, close);

        const int pos = cursor.position();
        int errors = 0;
        int stillOpen = 0;
        countBrackets(cursor, start, pos, open, close, &errors, &stillOpen);
        countBracket(open, close, character, &errors, &stillOpen);
        countBrackets(cursor, pos, end, open, close, &errors, &stillOpen);
        if (errors + stillOpen < before)
            return QString();
    }

    int skipped = 0;
    const QString result = matchingBracketText(cursor, text, lookAhead, &skipped);

    if (checkBlockEnd && character == QLatin1Char('}')) {
        if (text.length() > 1)
            qWarning() << "*** handle event compression";
        const int startPos = cursor.selectionEnd();
        int pos = startPos;
        // Paragraph separators count as space, so the search crosses lines. At the end of the
        // document characterAt() gives a null character, which stops it.
        while (doc->characterAt(pos).isSpace())
            ++pos;
        // A line break, four spaces and the brace make pos - startPos 5, so 6 characters are
        // skipped.
        if (doc->characterAt(pos) == QLatin1Char('}'))
            skipped += (pos - startPos) + 1;
    }

    if (skipped > 0) {
        const int pos = cursor.position();
        // A hook may overstate the count; never select past the document end.
        cursor.setPosition(qMin(pos + skipped, doc->characterCount() - 1));
        // The anchor stays behind the skipped text while the position returns to where it was.
        cursor.setPosition(pos, QTextCursor::KeepAnchor);
    }

    return result;
}

// Returns true when it has deleted both characters of an empty pair; on false the deletion is left
// to the caller.
bool AutoCompleter::handleBackspace(QTextCursor &cursor)
{
    m_blockEndSkippable = false;
    if (!m_autoInsertBrackets)
        return false;
    const int pos = cursor.position();
    if (pos == 0)
        return false;

    QTextDocument *doc = cursor.document();
    const QChar lookAhead = doc->characterAt(pos);
    const QChar lookBehind = doc->characterAt(pos - 1);
    // At position 1 this asks for index -1, for which characterAt() returns a null character, so
    // no backslash is seen.
    const QChar lookFurtherBehind = doc->characterAt(pos - 2);
    QTextCursor c = cursor;
    c.setPosition(pos - 1);

    QChar open;
    QChar close;
    // Counts the block with and without the opening bracket. In "(()" with the cursor after the
    // second one, the count falls from 1 to 0 without it, so the closing bracket must stay. In
    // "()" it rises from 0 to 1 and the pair may go.
    if (lookBehind == QLatin1Char('(') || lookBehind == QLatin1Char('[')) {
        isBracketPair(lookBehind, &open, &close);
        int start;
        int end;
        enclosingBlockRange(c, &start, &end);
        const int before = unbalancedBrackets(c, start, end, open, close);
        int errors = 0;
        int stillOpen = 0;
        countBrackets(c, start, pos - 1, open, close, &errors, &stillOpen);
        countBrackets(c, pos, end, open, close, &errors, &stillOpen);
        // Removing the opening bracket alone repairs the balance.
        if (errors + stillOpen < before)
            return false;
    }

    const QChar quote = QLatin1Char('"');
    const QChar apostrophe = QLatin1Char('\'');
    const QChar backslash = QLatin1Char('\\');
    const bool removable
        = (lookBehind == QLatin1Char('(') && lookAhead == QLatin1Char(')'))
          || (lookBehind == QLatin1Char('[') && lookAhead == QLatin1Char(']'))
          || (lookBehind == quote && lookAhead == quote && lookFurtherBehind != backslash)
          || (lookBehind == apostrophe && lookAhead == apostrophe
              && lookFurtherBehind != backslash);
    if (!removable || isInComment(c))
        return false;

    // The edit block makes both deletions a single undo step.
    cursor.beginEditBlock();
    cursor.deleteChar();
    cursor.deletePreviousChar();
    cursor.endEditBlock();
    return true;
}

// Returns 1 when a block was inserted after the cursor and 0 when nothing was changed.
int AutoCompleter::prepareParagraphSeparator(QTextCursor &cursor, const TabSettings &tabSettings)
{
    if (!m_autoInsertBrackets)
        return 0;
    QTextDocument *doc = cursor.document();
    if (doc->characterAt(cursor.position() - 1) != QLatin1Char('{'))
        return 0;
    if (!contextAllowsAutoBrackets(cursor))
        return 0;

    const QTextBlock block = cursor.block();
    const QString rest = block.text().mid(cursor.positionInBlock()).trimmed();
    // A depth of 0 or less at the end of the document means no brace is left to close. A closing
    // brace right behind the cursor still goes on, so that it moves to its own line.
    if (TextDocumentLayout::braceDepth(doc->lastBlock()) <= 0
        && !rest.startsWith(QLatin1Char('}'))) {
        return 0;
    }

    // Code after the brace that is already indented deeper needs no extra line.
    const int indentation = tabSettings.indentationColumn(block.text());
    QTextBlock next = block.next();
    while (next.isValid() && isBlank(next.text()))
        next = next.next();
    // With the brace on a line at column 0 and the next text at column 4, the block already has
    // its content.
    if (next.isValid() && tabSettings.indentationColumn(next.text()) > indentation)
        return 0;

    const QString text = textAfterParagraphSeparator(cursor);
    const int pos = cursor.position();
    cursor.insertBlock();
    cursor.insertText(text);
    // Back to just after the opening brace, so that a line break inserted next falls between it
    // and the closing text.
    cursor.setPosition(pos);

    // Only closing text put in here may be skipped by the next typed brace; an empty block leaves
    // nothing to skip.
    if (!text.isEmpty())
        m_blockEndSkippable = true;
    return 1;
}

// The default refuses, which turns off completion in autoComplete() and
// prepareParagraphSeparator() until a subclass allows it. Surrounding a selection does not ask
// this.
bool AutoCompleter::contextAllowsAutoBrackets(const QTextCursor &, const QString &) const
{
    return false;
}

bool AutoCompleter::contextAllowsElectricChars(const QTextCursor &cursor) const
{
    return contextAllowsAutoBrackets(cursor, QString());
}

// With this default, handleBackspace() treats every position as being outside comments.
bool AutoCompleter::isInComment(const QTextCursor &) const
{
    return false;
}

bool AutoCompleter::isInString(const QTextCursor &) const
{
    return false;
}

QString AutoCompleter::matchingBracketText(const QTextCursor &, const QString &, QChar,
                                           int *) const
{
    return QString();
}

QString AutoCompleter::textAfterParagraphSeparator(const QTextCursor &) const
{
    return QString();
}

} // namespace TextEditor

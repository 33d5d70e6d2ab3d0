/*
 * Tells the editor whether the cursor stands in a comment or a literal, and so whether brackets,
 * quotes and electric characters may act there. Each question builds a LexedLine from the cursor,
 * which lexes the current line afresh, and the helpers then compare token ranges with the cursor's
 * offset. The texts to insert come from MatchingText.
 */
#include "cppautocompleter.h"

#include <cplusplus/backwardsscanner.h>
#include <cplusplus/matchingtext.h>
#include <cplusplus/simplelexer.h>

#include <QTextBlock>
#include <QTextCursor>

using namespace CPlusPlus;

namespace CppEditor {
namespace Internal {

namespace {

// A range check: it relies on the literal kinds lying next to each other in the token enum.
bool isCharOrStringLiteral(const Token &tk)
{
    return tk.kind >= T_CHAR_LITERAL && tk.kind <= T_ANGLE_STRING_LITERAL;
}

// The cursor's line as the editor lexes it, from the state the previous
// block ended in.
struct LexedLine
{
    explicit LexedLine(const QTextCursor &cursor)
    {
        const QTextBlock block = cursor.block();
        // Counted from the start of the block, like the token offsets; with a selection its end
        // counts.
        pos = cursor.selectionEnd() - block.position();
        prevState = BackwardsScanner::previousBlockState(block) & 0xff;

        LanguageFeatures features;
        features.cxx11 = true;
        features.c99DesignatedInitializers = true;
        SimpleLexer tokenize;
        tokenize.setLanguageFeatures(features);
        tokens = tokenize(block.text(), prevState);

        // A block the highlighter has not reached yet has no state of its own.
        ownState = block.userState() == -1 ? tokenize.state() : block.userState();
    }

    // The last token holding pos, its end excluded; an empty token when none.
    Token tokenAtPos() const
    {
        for (int i = tokens.size() - 1; i >= 0; --i) {
            const Token &tk = tokens.at(i);
            if (int(tk.utf16Start) <= pos && pos < int(tk.utf16End()))
                return tk;
        }
        return Token();
    }

    // The token that ends right at pos, or an empty token.
    Token tokenEndingAtPos() const
    {
        for (int i = tokens.size() - 1; i >= 0; --i) {
            const Token &tk = tokens.at(i);
            if (int(tk.utf16End()) == pos)
                return tk;
            // Tokens are in text order, so those further left end even earlier.
            if (int(tk.utf16End()) < pos)
                break;
        }
        return Token();
    }

    Tokens tokens;
    int pos = 0;
    int prevState = 0;
    int ownState = 0;
};

bool lineIsInComment(const LexedLine &line)
{
    // Nothing on this line precedes the cursor, so only the state carried over from the previous
    // block can tell.
    if (line.tokens.isEmpty() || line.pos < int(line.tokens.first().utf16Start))
        return line.prevState != 0;

    const Token &last = line.tokens.last();
    if (line.pos >= int(last.utf16End())) {
        if (last.kind == T_CPP_COMMENT || last.kind == T_CPP_DOXY_COMMENT)
            return true;
        if (last.kind == T_COMMENT || last.kind == T_DOXY_COMMENT)
            return (line.ownState & 0xff) != 0;
        return false;
    }

    return line.tokenAtPos().isComment();
}

} // namespace

bool CppAutoCompleter::contextAllowsAutoBrackets(const QTextCursor &cursor,
                                                 const QString &textToInsert) const
{
    const QChar ch = textToInsert.isEmpty() ? QChar() : textToInsert.at(0);
    // Quotes skip the matching-text rule and depend on the comment test alone. Empty text gives a
    // null character, which leaves the decision to that rule.
    if (MatchingText::shouldInsertMatchingText(cursor) || ch == QLatin1Char('\'')
        || ch == QLatin1Char('"')) {
        return !lineIsInComment(LexedLine(cursor));
    }
    return false;
}

bool CppAutoCompleter::contextAllowsElectricChars(const QTextCursor &cursor) const
{
    const LexedLine line(cursor);
    if (lineIsInComment(line))
        return false;

    // Inside a literal, or right behind its closing quote: the character
    // belongs to the literal's text.
    return !isCharOrStringLiteral(line.tokenAtPos())
           && !isCharOrStringLiteral(line.tokenEndingAtPos());
}

bool CppAutoCompleter::isInComment(const QTextCursor &cursor) const
{
    return lineIsInComment(LexedLine(cursor));
}

bool CppAutoCompleter::isInString(const QTextCursor &cursor) const
{
    const LexedLine line(cursor);

    if (line.tokens.isEmpty() || line.pos <= int(line.tokens.first().utf16Start))
        return false;

    const Token &last = line.tokens.last();
    if (line.pos >= int(last.utf16End()))
        return last.isStringLiteral() && line.prevState != 0;

    // With the cursor right before the opening quote the token is found too, but typing there is
    // still outside the string, hence the strict comparison.
    const Token tk = line.tokenAtPos();
    return tk.isStringLiteral() && line.pos > int(tk.utf16Start);
}

QString CppAutoCompleter::matchingBracketText(const QTextCursor &cursor, const QString &text,
                                              QChar lookAhead, int *skippedChars) const
{
    return MatchingText::insertMatchingBrace(cursor, text, lookAhead, skippedChars);
}

QString CppAutoCompleter::textAfterParagraphSeparator(const QTextCursor &cursor) const
{
    return MatchingText::insertParagraphSeparator(cursor);
}

} // namespace Internal
} // namespace CppEditor

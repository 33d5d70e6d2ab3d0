#include "backwardsscanner.h"

#include "cppassert.h"

#include <QTextDocument>

namespace CPlusPlus {

BackwardsScanner::BackwardsScanner(const QTextCursor &cursor, LanguageFeatures languageFeatures,
                                   int maxBlockCount, const QString &suffix, bool skipComments)
    : m_block(cursor.block())
    , m_maxBlockCount(maxBlockCount)
{
    m_tokenize.setLanguageFeatures(languageFeatures);
    m_tokenize.setSkipComments(skipComments);

    m_text = m_block.text().left(cursor.positionInBlock());
    if (!suffix.isEmpty())
        m_text += suffix;
    m_tokens = m_tokenize(m_text, previousBlockState(m_block));
    m_startToken = m_tokens.size();
}

int BackwardsScanner::startPosition() const
{
    return m_block.position();
}

Token BackwardsScanner::LA(int index) const
{
    return fetchToken(m_startToken - index);
}

Token BackwardsScanner::operator[](int index) const
{
    return fetchToken(index);
}

// A member access or "::" at either side of a line break joins the lines.
static bool joinsLines(int kind)
{
    return kind == T_DOT || kind == T_ARROW || kind == T_DOT_STAR || kind == T_ARROW_STAR
           || kind == T_COLON_COLON;
}

Token BackwardsScanner::fetchToken(int index) const
{
    while (m_offset + index < 0) {
        if (!fetchPreviousBlock()) {
            ++m_offset;
            m_tokens.prepend(Token());
            break;
        }
    }

    // An index further back than one past the limit, or past the cursor.
    const int at = m_offset + index;
    if (at < 0 || at >= m_tokens.size())
        return Token();
    return m_tokens.at(at);
}

// Puts the tokens of the block before the earliest one held in front; false
// at the start of the document and past the limits, from then on.
bool BackwardsScanner::fetchPreviousBlock() const
{
    if (m_exhausted)
        return false;
    const QTextBlock previous = m_block.previous();
    const bool mayContinue = m_continuedBlocksTokenized < m_maxContinuedBlockCount;
    if (!previous.isValid() || (m_blocksTokenized == m_maxBlockCount && !mayContinue)) {
        m_exhausted = true;
        return false;
    }

    const QString blockText = previous.text();
    if (m_maxTextLength > 0 && m_text.size() + blockText.size() + 1 > m_maxTextLength) {
        m_exhausted = true;
        return false;
    }
    Tokens adds = m_tokenize(blockText, previousBlockState(previous));
    // Empty lines between the two do not part them: the earliest token held
    // begins the next line that has any.
    const bool continued = mayContinue
                           && ((!m_tokens.isEmpty() && joinsLines(m_tokens.first().kind))
                               || (!adds.isEmpty() && joinsLines(adds.last().kind)));
    if (continued) {
        ++m_continuedBlocksTokenized;
    } else if (m_blocksTokenized != m_maxBlockCount) {
        ++m_blocksTokenized;
    } else {
        m_exhausted = true;
        return false;
    }

    // The block field stays on the earliest line whose text is held, so
    // that startPosition() and the token offsets agree.
    m_block = previous;
    m_text.prepend(QLatin1Char('\n'));
    m_text.prepend(blockText);

    const quint32 shift = quint32(blockText.size() + 1);
    for (Token &tok : m_tokens)
        tok.utf16Start += shift;
    m_offset += adds.size();
    adds += m_tokens;
    m_tokens = adds;
    return true;
}

QStringRef BackwardsScanner::textRef(int index) const
{
    const Token tok = fetchToken(index);
    return QStringRef(&m_text, int(tok.utf16Start), int(tok.utf16Length));
}

QString BackwardsScanner::text(int index) const
{
    return textRef(index).toString();
}

QString BackwardsScanner::mid(int index) const
{
    const Token tok = fetchToken(index);
    return m_text.mid(int(tok.utf16Start));
}

int BackwardsScanner::startOfLine(int index) const
{
    const BackwardsScanner copy(*this);
    for (;;) {
        const Token tok = copy[index - 1];
        if (tok.kind == T_EOF_SYMBOL)
            return index;
        if (tok.atLineStart)
            return index - 1;
        --index;
    }
}

int BackwardsScanner::closedTemplateArgumentLists(int index) const
{
    switch (fetchToken(index).kind) {
    case T_GREATER:
        return 1;
    case T_GREATER_GREATER:
        return m_tokenize.languageFeatures().cxx11 ? 2 : 0;
    default:
        return 0;
    }
}

int BackwardsScanner::startOfMatchingBrace(int index) const
{
    const int closeKind = fetchToken(index - 1).kind;
    const bool angles = closedTemplateArgumentLists(index - 1) > 0;
    int openKind = T_EOF_SYMBOL;
    switch (closeKind) {
    case T_RPAREN: openKind = T_LPAREN; break;
    case T_RBRACKET: openKind = T_LBRACKET; break;
    case T_RBRACE: openKind = T_LBRACE; break;
    default: break;
    }
    if (angles)
        openKind = T_LESS;
    CPP_ASSERT(openKind != T_EOF_SYMBOL, return index);

    int depth = 0;
    for (int i = index - 1;; --i) {
        const int kind = fetchToken(i).kind;
        if (kind == T_EOF_SYMBOL)
            return index;
        if (kind == openKind) {
            if (--depth == 0)
                return i;
        } else if (angles) {
            depth += closedTemplateArgumentLists(i);
            // A shift or comparison in a template argument stands in parentheses.
            if (kind == T_RPAREN) {
                const int lparen = startOfMatchingBrace(i + 1);
                if (lparen == i + 1)
                    return index;
                i = lparen;
            }
        } else if (kind == closeKind) {
            ++depth;
        }
    }
}

int BackwardsScanner::previousBlockState(const QTextBlock &block)
{
    const QTextBlock previous = block.previous();
    if (!previous.isValid())
        return 0;
    const int state = previous.userState();
    return state == -1 ? 0 : state;
}

} // namespace CPlusPlus

/*
 * Cuts NUL-terminated UTF-8 text into C++ or Objective-C tokens, one for a call of scan().
 * scanToken() skips white space, picks the case by the first character and hands literals,
 * numbers, words and comments to helpers, which end by setting the token's kind and, for literals
 * and names, interning their text through the control. All of them share one cursor: m_pos, the
 * character under it in m_current, and m_utf16Pos, which advance() and skipAscii() must move
 * together. Text may come in blocks: a comment or literal still open at the end of one is
 * remembered in m_state, and the next scan continues it.
 */
#include "lexer.h"

#include "control.h"
#include "literals.h"
#include "translationunit.h"

namespace CPlusPlus {

// Fixed ASCII classes, the same as the C library's in the "C" locale.
static inline bool isSpace(unsigned char c)
{
    // The range '\t' to '\r' holds tab, line feed, vertical tab, form feed and carriage return.
    // Since '\n' counts as space, loops that must stop at the end of a line test for it
    // separately.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Must stay constexpr, as isAlpha() and isAlnum() must: the constructor of WordChars calls them at
// compile time.
static constexpr bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

static constexpr bool isAlpha(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

static constexpr bool isAlnum(unsigned char c)
{
    return isAlpha(c) || isDigit(c);
}

// A table: the word loop asks for every character of every name.
static constexpr struct WordChars
{
    bool table[256] = {};
    constexpr WordChars()
    {
        // The counter is an int because an unsigned char would wrap from 255 to 0 and never end
        // the loop. Bytes from 0x80 up are word characters, so the lead and continuation bytes of
        // a UTF-8 name stay inside one word. NUL is not one, which ends a word at the end of the
        // text.
        for (int c = 0; c < 256; ++c)
            table[c] = isAlnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c >= 0x80;
    }
} wordChars;

static inline bool isWordChar(unsigned char c)
{
    // The unsigned parameter keeps the index within 0 to 255; a plain char could be negative for
    // non-ASCII bytes.
    return wordChars.table[c];
}

static inline bool isHexDigit(unsigned char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

static inline bool isOctalDigit(unsigned char c)
{
    return c >= '0' && c <= '7';
}

static inline bool isBinaryDigit(unsigned char c)
{
    return c == '0' || c == '1';
}

// At a "'" between two digits of the base («1'000»): a digit separator.
static inline bool atDigitSeparator(const char *pos, bool (*isDigitOfBase)(unsigned char))
{
    // Reads one byte back, so a character must already have been consumed. In «1'000» the quote
    // has 1 and 0 beside it and counts; in «1''0» the first quote is followed by another quote and
    // does not.
    return *pos == '\'' && isDigitOfBase(static_cast<unsigned char>(pos[-1]))
           && isDigitOfBase(static_cast<unsigned char>(pos[1]));
}

// An open kind of the state byte that a line break ends.
static inline bool openKindSurvivesLineBreak(unsigned char kind)
{
    // Zero means nothing is open. The range test relies on the raw string kinds standing next to
    // each other in Kind, as do the range tests in resume().
    return kind == 0 || kind == T_COMMENT || kind == T_DOXY_COMMENT
           || (kind >= T_RAW_STRING_LITERAL && kind <= T_RAW_UTF32_STRING_LITERAL);
}

// Layout of m_state: the low seven bits hold the kind of the open token, so a kind stored there
// must be below 0x80, and the top bit says that a backslash stands before the coming line break.
enum : unsigned char { EscapedLineBreak = 0x80, OpenKindMask = 0x7f };

// Takes a non-null unit. Literals are interned in its control, and line breaks are reported to it
// instead of being written into the tokens.
Lexer::Lexer(TranslationUnit *unit)
    : m_translationUnit(unit)
{
    m_control = unit->control();
    init(unit->sourceBegin(), unit->sourceEnd());
}

// Without a translation unit the lexer counts lines itself, and scanToken() puts the number into
// the token's startLine.
Lexer::Lexer(const char *firstChar, const char *lastChar)
{
    init(firstChar, lastChar);
}

Lexer::~Lexer() = default;

void Lexer::init(const char *firstChar, const char *lastChar)
{
    // The text is not copied, so it has to outlive the lexer. Scanning stops at a NUL and does not
    // compare with m_end, so the text needs a NUL at its end, and one in the middle ends it early.
    m_firstChar = firstChar;
    m_end = lastChar;
    // The first advance moves onto the first character.
    m_pos = firstChar - 1;
    m_tokenStart = m_pos;
}

// At the ":" after a "<": C++11 reads «<::» as «<» «::» («vector<::S>»),
// unless a third ":" or a ">" follows («<:::», «<::>»).
bool Lexer::atScopeAfterLess() const
{
    if (!m_languageFeatures.cxx11 && !scopeAfterLess())
        return false;
    // The text ends with a NUL, so the bytes after a ":" can be read.
    return m_pos[1] == ':' && m_pos[2] != ':' && m_pos[2] != '>';
}

void Lexer::setStartsOnNewLine(bool on)
{
    // Plants a made-up character before the text, so call it before the first scan. The white
    // space loop of scanToken() consumes it like a real one, which is how the first token gets
    // atLineStart or precededBySpace. It does not pass through advance(), so it adds no line.
    m_current = on ? '\n' : ' ';
}

// Per character of the text: the ASCII step stays inline, the rest is out
// of line.
inline void Lexer::advance()
{
    // Counts one UTF-16 unit for the character being left; skipMultiByte() adds the second one
    // where a surrogate pair is needed.
    ++m_utf16Pos;
    if (Q_LIKELY(m_current < 0x80))
        ++m_pos;
    else
        skipMultiByte();
    // The line break is noted on arrival, while m_pos is on the '\n' itself, so the offset handed
    // to the translation unit is that of the '\n' and not of the character after it.
    m_current = static_cast<unsigned char>(*m_pos);
    if (Q_UNLIKELY(m_current == '\n'))
        lineBreakReached();
}

// Continuation bytes after the lead byte: 0b110xxxxx one, 0b1110xxxx two,
// 0b11110xxx three. A broken sequence never carries the lexer past a NUL or
// an ASCII byte.
void Lexer::skipMultiByte()
{
    // Shifting by two drops the two top bits common to all lead bytes; each further set bit adds a
    // byte. For 0xE2 the shift gives 0x88, whose top bit makes two continuations, and the next
    // shift gives 0x10 and stops. 0xC3 gives 0x0C and stays at one.
    int continuations = 1;
    for (unsigned char c = static_cast<unsigned char>(m_current << 2); c & 0x80; c <<= 1)
        ++continuations;
    // Three continuation bytes mean a character above U+FFFF, which takes two UTF-16 units.
    if (continuations >= 3)
        ++m_utf16Pos;
    ++m_pos;
    for (int i = 0; i < continuations && (static_cast<unsigned char>(*m_pos) & 0xc0) == 0x80; ++i)
        ++m_pos;
}

void Lexer::lineBreakReached()
{
    ++m_currentLine;
    if (m_translationUnit)
        m_translationUnit->addLineOffset(quint32(m_utf16Pos));
}

// Moves over ASCII bytes while accept() holds for the one after the current,
// which is neither a line break nor a lead byte: one UTF-16 unit each.
template<typename Accept>
inline void Lexer::skipAscii(Accept accept)
{
    // Stops on the last accepted byte and leaves m_current stale, so the caller must call
    // advance() next. The current character has to be ASCII, or that advance() would take the
    // wrong branch. With three spaces before an x, the cursor moves by two to the third space and
    // advance() then reaches the x. accept() must refuse NUL, or the run would leave the text.
    const char *pos = m_pos;
    while (true) {
        const unsigned char next = static_cast<unsigned char>(pos[1]);
        if (next >= 0x80 || next == '\n' || !accept(next))
            break;
        ++pos;
    }
    m_utf16Pos += qint32(pos - m_pos);
    m_pos = pos;
}

// The lengths are taken after scanToken() returns, from the start it recorded last, so skipped
// white space and comments are not included. A token «é» has byteLength 2 and utf16Length 1.
void Lexer::scan(Token *tok)
{
    tok->reset();
    scanToken(tok);
    tok->byteLength = quint32(m_pos - m_tokenStart);
    tok->utf16Length = quint32(m_utf16Pos - m_tokenStartUtf16);
}

// Loops through "again" for whatever yields no token: backslashes and, unless they are reported,
// comments. At the end of the text it returns with the kind untouched, which is why the branches
// that skip a block comment put T_EOF_SYMBOL back first.
void Lexer::scanToken(Token *tok)
{
again:
    while (isSpace(m_current)) {
        if (m_current == '\n') {
            // Runs for each line break before the token, so the last one decides the flags. A
            // backslash before it, here or at the end of the previous block, makes the token a
            // continuation of the line; otherwise a line comment or ordinary literal left open
            // ends here, while block comments and raw strings go on.
            const bool escaped = m_state & EscapedLineBreak;
            tok->continuesLine = escaped;
            tok->atLineStart = !escaped;
            if (escaped)
                m_state &= OpenKindMask;
            else if (!openKindSurvivesLineBreak(m_state & OpenKindMask))
                m_state = 0;
        } else {
            tok->precededBySpace = true;
            skipAscii([](unsigned char c) { return isSpace(c); });
        }
        advance();
    }

    if (!m_translationUnit)
        tok->startLine = m_currentLine;
    // Set again on every pass through "again", so a token found after a skipped comment starts at
    // its own first character.
    m_tokenStart = m_pos;
    m_tokenStartUtf16 = m_utf16Pos;
    tok->byteStart = quint32(m_pos - m_firstChar);
    tok->utf16Start = quint32(m_utf16Pos);

    // A backslash not followed by a line break loses its effect once another character is met. At
    // the end of the text the bit is kept, so that a line break opening the next block still
    // counts as escaped. An open kind is kept too, so an empty line inside a comment does not
    // close it.
    if (m_current)
        m_state &= OpenKindMask;
    else if (m_state & OpenKindMask)
        return;

    if (m_state & OpenKindMask) {
        const Kind open = Kind(m_state & OpenKindMask);
        if (open == T_COMMENT || open == T_DOXY_COMMENT) {
            // Continues a block comment from an earlier block. If it stays open again,
            // scanBlockComment() stores the kind anew, and the jump to "again" then returns at the
            // end of the text.
            scanBlockComment(tok, open);
            if (reportComments())
                return;
            tok->kind = T_EOF_SYMBOL;
            goto again;
        }
        resume(tok);
        return;
    }

    if (!m_current)
        return;

    // From here on the first character is consumed and m_current is the one after it. Operators
    // grow by one character at a time: for «->*» the '-' leads to the '>' test and that to the '*'
    // test, giving T_ARROW_STAR.
    const unsigned char ch = m_current;
    advance();

    switch (ch) {
    case '\\':
        // The bit has its effect in the white space loop above, when the line break is reached.
        m_state |= EscapedLineBreak;
        goto again;

    case '/':
        if (m_current == '/') {
            advance();
            Kind kind = T_CPP_COMMENT;
            // The third character alone decides, so «////» is a T_CPP_DOXY_COMMENT as well.
            if (m_current == '/' || m_current == '!') {
                advance();
                kind = T_CPP_DOXY_COMMENT;
            }
            scanLineComment(kind);
            if (reportComments()) {
                tok->kind = kind;
                return;
            }
            goto again;
        }
        if (m_current == '*') {
            advance();
            Kind kind = T_COMMENT;
            if (m_current == '*' || m_current == '!') {
                const unsigned char marker = m_current;
                advance();
                if (marker == '*' && m_current == '/') {
                    // "/**/" is closed already.
                    advance();
                    if (reportComments()) {
                        tok->kind = T_COMMENT;
                        return;
                    }
                    goto again;
                }
                if (m_current == '<')
                    advance();
                if (!m_current || isSpace(m_current))
                    kind = T_DOXY_COMMENT;
            }
            scanBlockComment(tok, kind);
            if (reportComments())
                return;
            tok->kind = T_EOF_SYMBOL;
            goto again;
        }
        if (m_current == '=') {
            advance();
            tok->kind = T_SLASH_EQUAL;
        } else {
            tok->kind = T_SLASH;
        }
        return;

    case '(': tok->kind = T_LPAREN; return;
    case ')': tok->kind = T_RPAREN; return;
    case ';': tok->kind = T_SEMICOLON; return;
    case ',': tok->kind = T_COMMA; return;
    case '[': tok->kind = T_LBRACKET; return;
    case ']': tok->kind = T_RBRACKET; return;
    case '{': tok->kind = T_LBRACE; return;
    case '}': tok->kind = T_RBRACE; return;

    case '!':
        if (m_current == '=') {
            advance();
            tok->kind = T_EXCLAIM_EQUAL;
        } else {
            tok->kind = T_EXCLAIM;
        }
        return;

    case '#':
        if (m_current == '#') {
            advance();
            tok->kind = T_POUND_POUND;
        } else {
            tok->kind = T_POUND;
        }
        return;

    case '%':
        if (m_current == '=') {
            advance();
            tok->kind = T_PERCENT_EQUAL;
        } else if (m_current == '>') {
            // Digraphs get the kind of the character they replace, so the parser need not know
            // them: «%>» is a closing brace and «%:» a '#'. «<%», «<:» and «:>» are treated alike
            // in their own cases.
            advance();
            tok->kind = T_RBRACE;
        } else if (m_current == ':') {
            advance();
            tok->kind = T_POUND;
        } else {
            tok->kind = T_PERCENT;
        }
        return;

    case '&':
        if (m_current == '&') {
            advance();
            tok->kind = T_AMPER_AMPER;
        } else if (m_current == '=') {
            advance();
            tok->kind = T_AMPER_EQUAL;
        } else {
            tok->kind = T_AMPER;
        }
        return;

    case '*':
        if (m_current == '=') {
            advance();
            tok->kind = T_STAR_EQUAL;
        } else {
            tok->kind = T_STAR;
        }
        return;

    case '+':
        if (m_current == '+') {
            advance();
            tok->kind = T_PLUS_PLUS;
        } else if (m_current == '=') {
            advance();
            tok->kind = T_PLUS_EQUAL;
        } else {
            tok->kind = T_PLUS;
        }
        return;

    case '-':
        if (m_current == '-') {
            advance();
            tok->kind = T_MINUS_MINUS;
        } else if (m_current == '=') {
            advance();
            tok->kind = T_MINUS_EQUAL;
        } else if (m_current == '>') {
            advance();
            if (m_current == '*') {
                advance();
                tok->kind = T_ARROW_STAR;
            } else {
                tok->kind = T_ARROW;
            }
        } else {
            tok->kind = T_MINUS;
        }
        return;

    case '.':
        if (isDigit(m_current)) {
            if (preprocessorNumbers())
                scanPreprocessingNumber(tok);
            else
                scanFraction(tok);
        } else if (m_current == '*') {
            advance();
            tok->kind = T_DOT_STAR;
        } else if (m_current == '.') {
            advance();
            if (m_current == '.') {
                advance();
                tok->kind = T_DOT_DOT_DOT;
            } else {
                // Two dots make no operator; both go into one error token.
                tok->kind = T_ERROR;
            }
        } else {
            tok->kind = T_DOT;
        }
        return;

    case ':':
        if (m_current == ':') {
            advance();
            tok->kind = T_COLON_COLON;
        } else if (m_current == '>') {
            advance();
            tok->kind = T_RBRACKET;
        } else {
            tok->kind = T_COLON;
        }
        return;

    case '<':
        // Comes before the operators, so while angle strings are on, any '<' opens a header name,
        // even one followed by '=' or '<'.
        if (angleStrings()) {
            scanAngleString(tok);
        } else if (m_current == '<') {
            advance();
            if (m_current == '=') {
                advance();
                tok->kind = T_LESS_LESS_EQUAL;
            } else {
                tok->kind = T_LESS_LESS;
            }
        } else if (m_current == '=') {
            advance();
            tok->kind = T_LESS_EQUAL;
        } else if (m_current == '%') {
            advance();
            tok->kind = T_LBRACE;
        } else if (m_current == ':' && !atScopeAfterLess()) {
            advance();
            tok->kind = T_LBRACKET;
        } else {
            tok->kind = T_LESS;
        }
        return;

    case '=':
        if (m_current == '=') {
            advance();
            tok->kind = T_EQUAL_EQUAL;
        } else {
            tok->kind = T_EQUAL;
        }
        return;

    case '>':
        if (m_current == '>') {
            advance();
            if (m_current == '=') {
                advance();
                tok->kind = T_GREATER_GREATER_EQUAL;
            } else {
                tok->kind = T_GREATER_GREATER;
            }
        } else if (m_current == '=') {
            advance();
            tok->kind = T_GREATER_EQUAL;
        } else {
            tok->kind = T_GREATER;
        }
        return;

    case '^':
        if (m_current == '=') {
            advance();
            tok->kind = T_CARET_EQUAL;
        } else {
            tok->kind = T_CARET;
        }
        return;

    case '|':
        if (m_current == '|') {
            advance();
            tok->kind = T_PIPE_PIPE;
        } else if (m_current == '=') {
            advance();
            tok->kind = T_PIPE_EQUAL;
        } else {
            tok->kind = T_PIPE;
        }
        return;

    case '~':
        if (m_current == '=') {
            advance();
            tok->kind = T_TILDE_EQUAL;
        } else {
            tok->kind = T_TILDE;
        }
        return;

    case '?':
        if (m_current != '?') {
            tok->kind = T_QUESTION;
            return;
        }
        // Trigraphs of brackets and braces; "??" before anything else is
        // consumed and left without a kind.
        advance();
        switch (m_current) {
        case '(': advance(); tok->kind = T_LBRACKET; break;
        case ')': advance(); tok->kind = T_RBRACKET; break;
        case '<': advance(); tok->kind = T_LBRACE; break;
        case '>': advance(); tok->kind = T_RBRACE; break;
        default: break;
        }
        return;

    case '"':
        scanQuoted(tok, '"', T_STRING_LITERAL);
        scanUserSuffix(tok);
        return;

    case '\'':
        scanQuoted(tok, '\'', T_CHAR_LITERAL);
        scanUserSuffix(tok);
        return;

    case '@':
        if (m_languageFeatures.objectiveC) {
            if (m_current >= 'a' && m_current <= 'z') {
                scanAtWord(tok);
                return;
            }
            if (m_current == '"') {
                advance();
                // The '@' belongs to the token's length but not to its literal.
                scanQuoted(tok, '"', T_STRING_LITERAL);
                scanUserSuffix(tok);
                return;
            }
        }
        tok->kind = T_ERROR;
        return;

    // These letters are encoding prefixes only with a quote, or R or 8 and a quote, directly
    // behind them. In other words, such as «Less», nothing more has been consumed and scanWord()
    // takes the word from m_tokenStart, first letter included. Looking ahead through m_pos is
    // possible because a further byte is read only after the one before it proved not to be NUL.
    case 'L':
    case 'R':
    case 'U':
    case 'u':
        if (m_current == '"') {
            advance();
            switch (ch) {
            case 'R': scanRawString(tok, T_RAW_STRING_LITERAL); break;
            case 'L': scanQuoted(tok, '"', T_WIDE_STRING_LITERAL); scanUserSuffix(tok); break;
            case 'U': scanQuoted(tok, '"', T_UTF32_STRING_LITERAL); scanUserSuffix(tok); break;
            default: scanQuoted(tok, '"', T_UTF16_STRING_LITERAL); scanUserSuffix(tok); break;
            }
            return;
        }
        if (m_current == '\'') {
            advance();
            const Kind kind = ch == 'L' ? T_WIDE_CHAR_LITERAL
                            : ch == 'U' ? T_UTF32_CHAR_LITERAL
                            : ch == 'u' ? T_UTF16_CHAR_LITERAL
                                        : T_CHAR_LITERAL;
            scanQuoted(tok, '\'', kind);
            scanUserSuffix(tok);
            return;
        }
        if (ch != 'R' && m_current == 'R' && m_pos[1] == '"') {
            advance();
            advance();
            scanRawString(tok, ch == 'L' ? T_RAW_WIDE_STRING_LITERAL
                               : ch == 'U' ? T_RAW_UTF32_STRING_LITERAL
                                           : T_RAW_UTF16_STRING_LITERAL);
            return;
        }
        if (ch == 'u' && m_current == '8') {
            if (m_pos[1] == '"') {
                advance();
                advance();
                scanQuoted(tok, '"', T_UTF8_STRING_LITERAL);
                scanUserSuffix(tok);
                return;
            }
            if (m_pos[1] == '\'') {
                advance();
                advance();
                scanQuoted(tok, '\'', T_CHAR_LITERAL);
                scanUserSuffix(tok);
                return;
            }
            if (m_pos[1] == 'R' && m_pos[2] == '"') {
                advance();
                advance();
                advance();
                scanRawString(tok, T_RAW_UTF8_STRING_LITERAL);
                return;
            }
        }
        scanWord(tok);
        return;

    default:
        if (isAlpha(ch) || ch == '_' || ch == '$' || ch >= 0x80) {
            scanWord(tok);
            return;
        }
        if (isDigit(ch)) {
            if (preprocessorNumbers())
                scanPreprocessingNumber(tok);
            else
                scanNumber(tok);
            return;
        }
        tok->kind = T_ERROR;
        return;
    }
}

// Carries on with a line comment, string or raw string left open at the end
// of the previous block.
void Lexer::resume(Token *tok)
{
    const Kind open = Kind(m_state & OpenKindMask);
    if (open == T_CPP_COMMENT || open == T_CPP_DOXY_COMMENT) {
        tok->continuesLine = true;
        // Cleared before scanning, since scanLineComment() sets it again if the comment ends in
        // another escaped line break at the end of the block.
        m_state = 0;
        scanLineComment(open);
        if (reportComments())
            tok->kind = open;
        return;
    }

    if (open >= T_RAW_STRING_LITERAL && open <= T_RAW_UTF32_STRING_LITERAL) {
        tok->kind = open;
        bool afterParen = false;
        while (m_current) {
            if (m_current == ')') {
                afterParen = true;
            } else if (m_current == '"' && afterParen) {
                intern(tok, open, m_tokenStart, m_pos);
                advance();
                m_state = 0;
                return;
            }
            advance();
        }
        intern(tok, open, m_tokenStart, m_pos);
        return;
    }

    if (open >= T_CHAR_LITERAL && open <= T_UTF32_STRING_LITERAL) {
        tok->continuesLine = true;
        m_state = 0;
        scanQuoted(tok, '"', open);
        return;
    }

    // Nothing the lexer leaves open; forget it.
    m_state = 0;
    // Goes one level deep: with the state cleared, the inner call cannot reach resume() again.
    scanToken(tok);
}

// After "/*" and the marker that decided its kind: up to and including "*/".
void Lexer::scanBlockComment(Token *tok, Kind kind)
{
    tok->kind = kind;
    while (m_current) {
        if (m_current == '*' && m_pos[1] == '/') {
            advance();
            advance();
            m_state = 0;
            return;
        }
        if (m_current < 0x80 && m_current != '*')
            skipAscii([](unsigned char c) { return c != '*' && c != 0; });
        advance();
    }
    // Text ended inside the comment: the kind goes into the state for the next scan to continue.
    m_state = static_cast<unsigned char>(kind | (m_state & EscapedLineBreak));
}

// Leaves the line break unread, so the white space loop of scanToken() finds it and marks the next
// token as starting a line.
void Lexer::scanLineComment(Kind kind)
{
    while (m_current && m_current != '\n') {
        if (m_current == '\\') {
            scanEscape(kind);
            continue;
        }
        if (m_current < 0x80)
            skipAscii([](unsigned char c) { return c != '\\' && c != 0; });
        advance();
    }
}

// A backslash in a literal or line comment: an escaped character, or an
// escaped line break that continues the token on the next line (or in the
// next block, through the state).
void Lexer::scanEscape(Kind kind)
{
    advance();
    // The escaped character is consumed together with the backslash, so «\"» does not end a
    // string, nor does the second backslash of «\\» escape what follows.
    if (m_current && !isSpace(m_current)) {
        advance();
        return;
    }
    // Blanks between the backslash and the line break are allowed. If something other than a line
    // break follows them, they were plain text and the caller goes on.
    while (m_current && m_current != '\n' && isSpace(m_current))
        advance();
    if (!m_current) {
        // The block ends before its line break. For «// a \» the state becomes T_CPP_COMMENT with
        // the top bit; a '\n' opening the next block clears the bit and keeps the kind, so
        // resume() continues the comment.
        m_state = static_cast<unsigned char>(kind | EscapedLineBreak);
        return;
    }
    if (m_current != '\n')
        return;
    advance();
    while (m_current && m_current != '\n' && isSpace(m_current))
        advance();
    if (!m_current)
        m_state = static_cast<unsigned char>(kind | (m_state & EscapedLineBreak));
}

// After the opening quote: the literal is the text up to the closing quote
// or the line break.
void Lexer::scanQuoted(Token *tok, unsigned char quote, Kind kind)
{
    tok->kind = kind;
    const char *begin = m_pos;
    // A line break without a backslash ends an unclosed literal, which keeps its kind and the text
    // read so far.
    while (m_current && m_current != quote && m_current != '\n') {
        if (m_current == '\\')
            scanEscape(kind);
        else
            advance();
    }
    // Interned before the closing quote is consumed: «"ab"» has the literal «ab» of two bytes and
    // a token of four.
    intern(tok, kind, begin, m_pos);
    if (m_current == quote)
        advance();
}

// After the opening quote: delimiter "(" body ")" delimiter.
void Lexer::scanRawString(Token *tok, Kind kind)
{
    tok->kind = kind;
    const char *begin = m_pos;
    while (m_current != '(') {
        // None of these may occur in a delimiter. The token ends here and nothing is left open in
        // the state.
        if (!m_current || m_current == ')' || m_current == '\\' || isSpace(m_current)) {
            intern(tok, kind, begin, m_pos);
            return;
        }
        advance();
    }
    const ptrdiff_t delimiterLength = m_pos - begin;
    advance();

    while (m_current) {
        if (m_current != ')') {
            advance();
            continue;
        }
        advance();
        ptrdiff_t i = 0;
        // The comparison cannot run past the text: the delimiter holds no NUL, so a NUL is a
        // mismatch. With «R"xy(a)b)xy"» the length is 2; after the first ")" the 'b' differs from
        // 'x' and the body goes on, after the second both characters match and the quote follows.
        while (i < delimiterLength && m_pos[i] == begin[i])
            ++i;
        if (i == delimiterLength && m_pos[i] == '"') {
            const char *close = m_pos + i;
            // Steps with advance() instead of assigning m_pos, because a delimiter may hold
            // multi-byte characters and the UTF-16 position has to follow. The interned text
            // includes both delimiters and parentheses.
            while (m_pos < close)
                advance();
            intern(tok, kind, begin, m_pos);
            advance();
            return;
        }
    }
    intern(tok, kind, begin, m_pos);
    m_state = static_cast<unsigned char>(kind | (m_state & EscapedLineBreak));
}

// The first digit is consumed.
void Lexer::scanNumber(Token *tok)
{
    // Read back from the token start, since m_current is already the second character.
    const unsigned char first = static_cast<unsigned char>(*m_tokenStart);
    bool suffixed = false;
    if (first == '0' && (m_current == 'x' || m_current == 'X')) {
        advance();
        scanDigits(isHexDigit);
        suffixed = scanIntegerSuffix();
    } else if (first == '0' && (m_current == 'b' || m_current == 'B')) {
        advance();
        scanDigits(isBinaryDigit);
        suffixed = scanIntegerSuffix();
    } else {
        bool octal = false;
        if (first == '0' && (isOctalDigit(m_current) || atSeparator(isOctalDigit))) {
            scanDigits(isOctalDigit);
            // Leading zeros of a decimal floating literal: «01.5», «007e3».
            octal = !isDigit(m_current) && m_current != '.' && m_current != 'e' && m_current != 'E';
        }
        if (!octal) {
            scanDigits(isDigit);
            if (m_current == '.') {
                advance();
                // scanFraction() handles exponent and suffix and finishes the token itself, so
                // nothing may follow here.
                scanFraction(tok);
                return;
            }
            if (m_current == 'e' || m_current == 'E') {
                if (scanExponent()) {
                    if (m_current == 'F' || m_current == 'L' || m_current == 'f' || m_current == 'l')
                        advance();
                    else
                        scanUserSuffix(tok);
                }
                finishNumber(tok);
                return;
            }
        }
        suffixed = scanIntegerSuffix();
    }
    if (!suffixed)
        scanUserSuffix(tok);
    finishNumber(tok);
}

// Digits after the point (which is consumed), an exponent, a suffix.
void Lexer::scanFraction(Token *tok)
{
    // May find no digit: «1.» is complete. Coming from a leading point, scanToken() has already
    // seen one.
    scanDigits(isDigit);
    if (m_current == 'e' || m_current == 'E') {
        if (!scanExponent()) {
            finishNumber(tok);
            return;
        }
    }
    if (m_current == 'F' || m_current == 'L' || m_current == 'f' || m_current == 'l')
        advance();
    else
        scanUserSuffix(tok);
    finishNumber(tok);
}

// At "e" or "E": the sign and the digits; false when there are no digits.
bool Lexer::scanExponent()
{
    // The letter and the sign stay consumed even when false is returned; both callers then go
    // straight to finishNumber().
    advance();
    if (m_current == '+' || m_current == '-')
        advance();
    if (!isDigit(m_current))
        return false;
    scanDigits(isDigit);
    return true;
}

bool Lexer::atSeparator(bool (*isDigitOfBase)(unsigned char)) const
{
    return separatorsOn() && atDigitSeparator(m_pos, isDigitOfBase);
}

// Digits of the base, with the separators between them since C++14.
void Lexer::scanDigits(bool (*isDigitOfBase)(unsigned char))
{
    // A separator is passed on its own, and the digit that atSeparator() saw behind it is taken in
    // the next round.
    while (isDigitOfBase(m_current) || atSeparator(isDigitOfBase))
        advance();
}

// "L", "LL", "l", "ll", each optionally after "U" or "u"; whether there was one.
bool Lexer::scanIntegerSuffix()
{
    if (m_current == 'U' || m_current == 'u')
        advance();
    else if (m_current != 'L' && m_current != 'l')
        return false;
    if (m_current == 'L' || m_current == 'l') {
        // The second letter must have the same case: «10lL» leaves the 'L' behind, and
        // finishNumber() turns the whole into an error token.
        const unsigned char letter = m_current;
        advance();
        if (m_current == letter)
            advance();
    }
    return true;
}

// A number running into letters, digits or "_" is one error token.
void Lexer::finishNumber(Token *tok)
{
    // For «0b12» the binary digits end before the 2, so all four characters become one T_ERROR
    // without a literal, instead of a number followed by a second number.
    if (isAlnum(m_current) || m_current == '_') {
        while (isAlnum(m_current) || m_current == '_')
            advance();
        tok->kind = T_ERROR;
        return;
    }
    tok->kind = T_NUMERIC_LITERAL;
    intern(tok, T_NUMERIC_LITERAL, m_tokenStart, m_pos);
}

void Lexer::scanPreprocessingNumber(Token *tok)
{
    for (;;) {
        // A sign right after 'e' belongs to the number whatever came before, so «1e+5» and also
        // «0xe+1» are single tokens. The loop checks no further form: «1.2.3» is one token too.
        if (m_current == 'e' || m_current == 'E') {
            advance();
            if (m_current == '+' || m_current == '-')
                advance();
        } else if (isAlnum(m_current) || m_current == '_' || m_current == '.') {
            advance();
        } else if (separatorsOn() && m_current == '\''
                   && (isAlnum(static_cast<unsigned char>(m_pos[1])) || m_pos[1] == '_')) {
            // A separator is part of the preprocessing number: «1'000».
            advance();
            advance();
        } else {
            break;
        }
    }
    scanUserSuffix(tok);
    tok->kind = T_NUMERIC_LITERAL;
    intern(tok, T_NUMERIC_LITERAL, m_tokenStart, m_pos);
}

// "_" and the rest of the word; from C++14 on also the standard library's
// suffixes, which come without it («10ms», «"abc"sv», «1.5if»).
void Lexer::scanUserSuffix(Token *tok)
{
    if (!m_languageFeatures.cxx11)
        return;
    if (m_current != '_' && !(m_languageFeatures.cxx14 && isAlpha(m_current)))
        return;
    // The suffix becomes part of the token. A string was interned before this call, so «"ab"_x»
    // has the literal «ab»; finishNumber() interns afterwards, so «12_km» keeps its suffix in the
    // literal.
    tok->hasUserSuffix = true;
    while (isWordChar(m_current) && m_current != '$')
        advance();
}

// The word from the token start: a keyword, an alternative operator or an
// identifier.
void Lexer::scanWord(Token *tok)
{
    while (isWordChar(m_current)) {
        if (m_current < 0x80)
            skipAscii([](unsigned char c) { return isWordChar(c); });
        advance();
    }
    // In bytes, not characters, as the classifiers and the control take it.
    const int length = int(m_pos - m_tokenStart);
    int kind = classifyKeywords() ? classify(m_tokenStart, length, m_languageFeatures)
                                  : int(T_IDENTIFIER);
    if (kind != T_IDENTIFIER) {
        tok->kind = quint32(kind);
        return;
    }
    // Runs even with keyword classification off. The spelling is interned as an identifier
    // whatever kind comes back, so an alternative operator keeps its name; a keyword returned
    // above carries no literal.
    kind = classifyOperator(m_tokenStart, length);
    tok->kind = quint32(kind);
    intern(tok, T_IDENTIFIER, m_tokenStart, m_pos);
}

// After "@", at a lower-case letter.
void Lexer::scanAtWord(Token *tok)
{
    // Starts behind the '@', so the classifier gets the bare word.
    const char *begin = m_pos;
    while (isAlnum(m_current) || m_current == '_' || m_current == '$')
        advance();
    tok->kind = quint32(classifyObjCAtKeyword(begin, int(m_pos - begin)));
}

// After "<": a header name up to ">" or the end of the text.
void Lexer::scanAngleString(Token *tok)
{
    const char *begin = m_pos;
    while (m_current && m_current != '>')
        advance();
    tok->kind = T_ANGLE_STRING_LITERAL;
    // The brackets stay out of the literal: «<a.h>» gives «a.h», while the token covers five
    // bytes.
    intern(tok, T_ANGLE_STRING_LITERAL, begin, m_pos);
    if (m_current == '>')
        advance();
}

void Lexer::intern(Token *tok, Kind kind, const char *begin, const char *end)
{
    // Without a control, tokens still get kind, position and length, but no literal.
    if (!m_control)
        return;
    // Character literals and header names share stringLiteral() with the strings; the token's kind
    // tells them apart.
    const quint32 size = quint32(end - begin);
    if (kind == T_IDENTIFIER)
        tok->literal = m_control->identifier(begin, size);
    else if (kind == T_NUMERIC_LITERAL)
        tok->literal = m_control->numericLiteral(begin, size);
    else
        tok->literal = m_control->stringLiteral(begin, size);
}

} // namespace CPlusPlus

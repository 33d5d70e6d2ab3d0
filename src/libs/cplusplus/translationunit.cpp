/*
 * Turns one source text into a token table, runs the parser over it and maps offsets back to lines
 * for diagnostics. tokenize() drives the lexer once, files comments apart, and reads the "#"
 * marker lines into line markers and expansion positions instead of keeping them as tokens.
 * getPosition() later combines those tables with the line offsets, and report() uses it to place a
 * message. While parsing, a ">>" can be split in two and joined again; the token vector then
 * carries a movable gap, so an index and its slot differ past the gap. The source must be set
 * before tokenize(), which parse() calls itself if needed.
 */
#include "translationunit.h"

#include "ast.h"
#include "control.h"
#include "diagnosticclient.h"
#include "lexer.h"
#include "literals.h"
#include "memorypool.h"
#include "parser.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace CPlusPlus {

namespace {

// A source this large would overflow the 32-bit offsets of every table.
const std::size_t maxSourceSize = std::size_t(0xffffffffu);

// Longest diagnostic text written, so that a spelling of a huge token cannot
// flood the terminal.
const int maxMessageLength = 4096;

// The file name of a line marker as the preprocessor escaped it: "\\", "\""
// and the C escapes of control characters, octal and hexadecimal included.
std::string unescapedFileName(const char *text, unsigned size)
{
    // One pass over the text; a lone backslash at the very end is kept as it is, because nothing
    // follows it to decode.
    std::string name;
    name.reserve(size);
    for (unsigned i = 0; i < size; ++i) {
        const char c = text[i];
        if (c != '\\' || i + 1 == size) {
            name += c;
            continue;
        }
        const char e = text[++i];
        switch (e) {
        case 'a': name += '\a'; break;
        case 'b': name += '\b'; break;
        case 'f': name += '\f'; break;
        case 'n': name += '\n'; break;
        case 'r': name += '\r'; break;
        case 't': name += '\t'; break;
        case 'v': name += '\v'; break;
        case 'x': {
            // At most two digits, so that a name never spills into the next byte.
            char digits[3] = {0, 0, 0};
            // The digits must be tested as unsigned char, since isxdigit() is undefined for
            // negative values. "\x" without a digit yields a plain 'x'.
            for (int n = 0; n < 2 && i + 1 < size && std::isxdigit((unsigned char)text[i + 1]); ++n)
                digits[n] = text[++i];
            name += digits[0] ? char(std::strtoul(digits, nullptr, 16)) : 'x';
            break;
        }
        default:
            if (e >= '0' && e <= '7') {
                int value = e - '0';
                // Three octal digits at most, the first already in value: "\101" goes 1, 8, 65 and
                // yields 'A'.
                for (int digits = 1; digits < 3 && i + 1 < size && text[i + 1] >= '0'
                                     && text[i + 1] <= '7'; ++digits) {
                    value = value * 8 + (text[++i] - '0');
                }
                name += char(value);
            } else {
                name += e; // "\\", "\"" and anything unknown stand for themselves
            }
        }
    }
    return name;
}

unsigned numberValue(const Token &token)
{
    const Literal *literal = token.literal;
    // Base 0 lets the spelling choose the base, so a leading "0x" or "0" counts. A token without a
    // literal gives 0.
    return literal ? unsigned(std::strtoul(literal->chars(), nullptr, 0)) : 0;
}

bool onSameLine(const Token &token)
{
    // The first token of the next line carries atLineStart, so a scan that runs past a marker line
    // is noticed here and that token can be kept.
    return token.kind != T_EOF_SYMBOL && !token.atLineStart;
}

// Positions of the tokens of an expansion, a run of equal ones per entry;
// line 0 for tokens that have no place in the file.
struct PositionRun
{
    unsigned line;
    unsigned column;
    unsigned count;
};

// The rest of a "# expansion begin" line, from the token after "begin": the
// macro name's offset and length, then "~count" and "line:column" entries.
// A cut line ends the list; the next line's tokens are not eaten. False
// when the line has no offset.
bool readExpansionList(Lexer &lex, Token *tk, std::vector<PositionRun> *runs,
                       unsigned *nameOffset)
{
    // Does nothing once the line has ended, so the fixed sequences of steps below can run on a cut
    // line without eating the next line.
    auto scanOnLine = [&] {
        if (onSameLine(*tk))
            lex.scan(tk);
    };
    auto numberOnLine = [&] { return onSameLine(*tk) ? numberValue(*tk) : 0u; };
    scanOnLine(); // "begin"
    // Taken before moving on, because the following scans overwrite the token.
    const bool named = onSameLine(*tk) && tk->kind == T_NUMERIC_LITERAL;
    *nameOffset = numberOnLine();
    for (int i = 0; i < 3; ++i) // offset, ",", length
        scanOnLine();
    while (onSameLine(*tk)) {
        if (tk->kind == T_TILDE) {
            scanOnLine();
            const unsigned count = numberOnLine();
            // A run of count 0 must not get in: append() compares after incrementing, so such a
            // run would never finish.
            if (count)
                runs->push_back({0, 0, count});
            scanOnLine();
        } else if (tk->kind == T_NUMERIC_LITERAL) {
            const unsigned line = numberValue(*tk);
            scanOnLine(); // ":"
            scanOnLine();
            runs->push_back({line, numberOnLine(), 1});
            scanOnLine();
        } else {
            // Anything unexpected gives up the rest of the line; the entries read so far stay
            // valid.
            while (onSameLine(*tk))
                lex.scan(tk);
        }
    }
    return named;
}

} // namespace

const Token TranslationUnit::s_zeroToken;

// The unit makes itself the control's current one and remembers what the control returned, which
// the destructor puts back. Nested units therefore have to be destroyed in reverse order of
// creation.
TranslationUnit::TranslationUnit(Control *control, const StringLiteral *fileId)
    : m_control(control)
    , m_fileId(fileId)
    , m_tokens(new std::vector<Token>)
    , m_comments(new std::vector<Token>)
    , m_pool(new MemoryPool)
{
    m_previousUnit = m_control->switchTranslationUnit(this);
}

TranslationUnit::~TranslationUnit()
{
    m_control->switchTranslationUnit(m_previousUnit);
    releaseTokens();
    delete m_pool;
}

// Only the pointers are kept. The buffer must stay alive as long as the unit may tokenize or print
// a source line under a diagnostic.
void TranslationUnit::setSource(const char *source, std::size_t size)
{
    m_sourceBegin = source;
    m_sourceEnd = source + size;
    m_sourceSize = size;
}

// Returns the old state so that nested callers can restore it instead of unblocking errors for an
// outer one.
bool TranslationUnit::blockErrors(bool block)
{
    const bool previous = m_flags & ErrorsBlocked;
    setFlag(ErrorsBlocked, block);
    return previous;
}

const Token &TranslationUnit::commentAt(unsigned index) const
{
    // Released comments and indices past the end share one zero token, so the reference is valid
    // in both cases.
    if (!m_comments || index >= m_comments->size())
        return s_zeroToken;
    return (*m_comments)[index];
}

unsigned TranslationUnit::matchingBraceIndex(unsigned index) const
{
    const Token &token = tokenAt(index);
    if (token.kind != T_LBRACE)
        return 0;
    // Every split before the "}" moved it by one.
    const unsigned close = token.matchingBraceIndex;
    // The stored index uses the numbering before any split, and m_splitTokens is sorted in that
    // same numbering. With splits at 5, 12 and 30, a stored 20 becomes 22.
    return close + unsigned(std::lower_bound(m_splitTokens.begin(), m_splitTokens.end(), close)
                            - m_splitTokens.begin());
}

// Has to follow every change of the vector or the gap: the cached pointer dangles after a
// reallocation, and the count leaves out the unused gap slots.
void TranslationUnit::updateTokenView()
{
    m_tokenData = m_tokens ? m_tokens->data() : nullptr;
    m_tokenCount = m_tokens ? unsigned(m_tokens->size() - m_gapSize) : 0;
}

const Literal *TranslationUnit::literalAt(unsigned index) const
{
    // The kind decides which union member is live; for a T_LBRACE the same storage holds a brace
    // index and must not be read as a pointer.
    const Token &token = tokenAt(index);
    return token.isLiteral() || token.kind == T_IDENTIFIER ? token.literal : nullptr;
}

const char *TranslationUnit::spell(unsigned index) const
{
    // Index 0 is the placeholder that tokenize() puts in front, so it stands for "no token".
    if (!index)
        return nullptr;
    return tokenAt(index).spell();
}

// Markers have to be added in text order, since getPosition() searches them by bisection.
void TranslationUnit::addLineMarker(unsigned utf16Offset, unsigned line,
                                    const StringLiteral *fileName)
{
    // The lexer has passed every line break before the marker.
    m_lineMarkers.push_back({utf16Offset, line, fileName, lastLineOffsetBelow(utf16Offset)});
}

// Finds the index of the last line offset strictly below the given one, or 0 if there is none.
// With offsets 0, 10 and 25, offset 25 gives 1 and offset 26 gives 2.
std::size_t TranslationUnit::lastLineOffsetBelow(unsigned utf16Offset) const
{
    auto first = m_lineOffsets.begin();
    auto last = m_lineOffsets.end();
    // The block table narrows the search to one block. It is empty while tokenizing, and then the
    // whole vector is searched. An offset past the last block leaves an empty range at the end and
    // so gives the last line.
    const std::size_t block = utf16Offset >> LineBlockShift;
    if (block + 1 < m_lineBlocks.size()) {
        first += m_lineBlocks[block];
        last = m_lineOffsets.begin() + m_lineBlocks[block + 1];
    } else if (!m_lineBlocks.empty()) {
        first += m_lineBlocks.back();
    }
    // The result is counted from the start of the whole vector, not of the block, so an offset
    // before the first entry of its block correctly lands on a line that began in an earlier
    // block.
    const auto it = std::lower_bound(first, last, utf16Offset);
    return it == m_lineOffsets.begin() ? 0 : std::size_t(it - m_lineOffsets.begin() - 1);
}

// Entry b is the index of the first line offset at or above the start of block b. If blocks were
// 16 wide, offsets 0, 10 and 25 would give the entries 0, 2 and 3. The line index only moves
// forward, so one pass is enough.
void TranslationUnit::indexLineOffsets()
{
    m_lineBlocks.clear();
    if (m_lineOffsets.empty())
        return;
    // The last block starts past every line offset.
    const std::size_t blocks = (m_lineOffsets.back() >> LineBlockShift) + 2;
    m_lineBlocks.reserve(blocks);
    std::size_t i = 0;
    for (std::size_t b = 0; b < blocks; ++b) {
        // Computed in 64 bits, because the start of the last block can exceed 32 bits for a very
        // large text.
        const quint64 start = quint64(b) << LineBlockShift;
        while (i < m_lineOffsets.size() && m_lineOffsets[i] < start)
            ++i;
        m_lineBlocks.push_back(unsigned(i));
    }
}

void TranslationUnit::tokenize()
{
    if (isTokenized())
        return;
    // Set before any work, so a second call returns at once even if this one stops early.
    setFlag(Tokenized, true);

    if (m_sourceSize > maxSourceSize) {
        fatal(0, "source text of 4 GiB or more is not read");
        return;
    }

    if (!m_sourceBegin) {
        static const char empty[] = "";
        setSource(empty, 0);
    }

    // Released before they were ever made.
    if (!m_tokens)
        m_tokens = new std::vector<Token>;
    if (!m_comments)
        m_comments = new std::vector<Token>;

    Lexer lex(this);
    lex.setLanguageFeatures(m_languageFeatures);
    lex.setReportComments(true);

    // About one token per 3.5 bytes of real code; doubling past a guess that
    // is too small would leave up to half the vector unused.
    m_tokens->reserve(m_sourceSize / 3 + 16);
    // Real tokens start at index 1; index 0 stays free to mean "none".
    m_tokens->push_back(Token());
    updateTokenView();
    // Seeds both tables, so that a look-up always finds a line and a marker, even for a text
    // without marker lines.
    m_lineOffsets.push_back(0);
    addLineMarker(0, 1, m_fileId);

    // Looked up once here and then compared by pointer, which relies on the control returning one
    // object per spelling.
    const Identifier *lineId = m_control->identifier("line");
    const Identifier *expansionId = m_control->identifier("expansion");
    const Identifier *beginId = m_control->identifier("begin");
    const Identifier *endId = m_control->identifier("end");

    // The positions of the tokens of the current expansion.
    std::vector<PositionRun> expansion;
    std::size_t readRun = 0;
    unsigned readInRun = 0;
    std::vector<unsigned> braces;

    auto isIdentifier = [](const Token &token, const Identifier *id) {
        return token.kind == T_IDENTIFIER && token.literal == id;
    };

    const unsigned OpenEnd = ~0u;
    // Only an open range is changed. The end of the list and the "end" marker may both call this,
    // and the first one wins.
    auto closeExpansionLine = [&](unsigned end) {
        if (!m_expansionLines.empty() && m_expansionLines.back().end == OpenEnd)
            m_expansionLines.back().end = end;
    };

    // Braces, comments and expansion flags of a token that stays.
    auto append = [&](Token tk) {
        // The stack holds the indices of the open braces; a "}" with none open is stored without a
        // partner.
        if (tk.kind == T_LBRACE) {
            braces.push_back(unsigned(m_tokens->size()));
        } else if (tk.kind == T_RBRACE && !braces.empty()) {
            const unsigned open = braces.back();
            braces.pop_back();
            if (open < m_tokens->size())
                (*m_tokens)[open].matchingBraceIndex = unsigned(m_tokens->size());
        } else if (tk.isComment()) {
            // Leaves before the expansion list is touched: a comment uses up no entry, otherwise
            // every later token would get its neighbour's position.
            m_comments->push_back(tk);
            return;
        }

        if (readRun < expansion.size()) {
            tk.fromExpansion = 1;
            // With the runs {0, 0, 2} and {12, 4, 1}, the first two tokens are marked as generated
            // and the third is recorded at 12:4 under its start offset, the key getPosition()
            // looks up.
            const PositionRun &run = expansion[readRun];
            if (run.line == 0)
                tk.generatedByExpansion = 1;
            else
                m_expansionPositions[tk.utf16Start] = {run.line, run.column};
            if (++readInRun == run.count) {
                ++readRun;
                readInRun = 0;
                // Tokens past the list are no part of the expansion.
                if (readRun == expansion.size())
                    closeExpansionLine(tk.utf16Start + tk.utf16Length);
            }
        }
        m_tokens->push_back(tk);
        // Diagnostics of the lexer read the tokens so far.
        updateTokenView();
    };

    bool insideExpansion = false;
    Token tk;
    do {
        lex.scan(&tk);
        // A loop, not a test: after a marker line the current token is the first of the next line,
        // which may be another "#".
        while (tk.kind == T_POUND && tk.atLineStart) {
            // Kept because the next scan overwrites it. Its offset places the marker or ends the
            // expansion, and inside an expansion the token itself is still needed.
            const Token pound = tk;
            lex.scan(&tk);
            if (onSameLine(tk) && isIdentifier(tk, expansionId)) {
                lex.scan(&tk);
                if (!onSameLine(tk) || tk.kind != T_IDENTIFIER)
                    continue;
                if (tk.literal == beginId) {
                    insideExpansion = true;
                    // A "begin" while a range is still open ends that range at this "#", so the
                    // ranges stay ordered and do not overlap.
                    closeExpansionLine(pound.utf16Start);
                    unsigned nameOffset = 0;
                    const bool named = readExpansionList(lex, &tk, &expansion, &nameOffset);
                    const auto use = named ? m_macroUseLines.find(nameOffset)
                                           : m_macroUseLines.end();
                    // The text starts with the token after the marker line.
                    m_expansionLines.push_back({tk.utf16Start, OpenEnd,
                                                use != m_macroUseLines.end() ? use->second
                                                                             : NoUseLine});
                } else if (tk.literal == endId) {
                    insideExpansion = false;
                    closeExpansionLine(pound.utf16Start);
                    // The list and both read positions are reset together; a leftover position
                    // would make the next expansion start in the middle of its list.
                    expansion.clear();
                    readRun = 0;
                    readInRun = 0;
                    lex.scan(&tk);
                }
                continue;
            }
            if (insideExpansion) {
                // No line markers inside an expansion: the "#" comes from a macro body.
                append(pound);
                continue;
            }
            if (onSameLine(tk) && isIdentifier(tk, lineId))
                lex.scan(&tk);
            if (onSameLine(tk) && tk.kind == T_NUMERIC_LITERAL) {
                const unsigned line = numberValue(tk);
                lex.scan(&tk);
                if (onSameLine(tk) && tk.kind == T_STRING_LITERAL) {
                    const Literal *text = tk.literal;
                    const std::string name = unescapedFileName(text->chars(), text->size());
                    addLineMarker(pound.utf16Start, line,
                                  m_control->stringLiteral(name.data(), unsigned(name.size())));
                    lex.scan(&tk);
                }
            }
            // Drops the rest of any other directive too, so none of its tokens reach the parser.
            while (onSameLine(tk))
                lex.scan(&tk);
        }

        // The end-of-file token is stored as well, so it is the last entry of the table.
        append(tk);
    } while (tk.kind != T_EOF_SYMBOL);

    const unsigned count = unsigned(m_tokens->size());
    // An unclosed "{" points one past the last token. matchingBraceIndex() adds the splits to that
    // as well, so it remains one past the end.
    for (auto it = braces.rbegin(); it != braces.rend(); ++it)
        (*m_tokens)[*it].matchingBraceIndex = count;

    for (std::vector<Token> *tokens : {m_tokens, m_comments}) {
        // Reallocates only if the unused part exceeds a sixteenth of the tokens: 1600 tokens in
        // room for 2000 are shrunk, in room for 1650 they are not.
        if (tokens->capacity() - tokens->size() > tokens->size() / 16)
            tokens->shrink_to_fit();
    }
    // Swapping with a temporary frees the memory, which clear() need not do. The lines found in it
    // are already stored in m_expansionLines.
    std::unordered_map<unsigned, unsigned>().swap(m_macroUseLines);
    m_expansionLines.shrink_to_fit();
    indexLineOffsets();
    // The gap starts out empty behind the last token; the view is refreshed because shrinking may
    // have moved the vector.
    m_gapStart = count;
    updateTokenView();
}

// A unit is parsed once; a further call returns false whatever the first one returned. The node is
// stored even if parsing failed, so the result and m_ast have to be checked separately.
bool TranslationUnit::parse(ParseTarget target)
{
    if (isParsed())
        return false;
    if (!isTokenized())
        tokenize();
    setFlag(Parsed, true);

    Parser parser(this);
    switch (target) {
    case WholeUnit: {
        TranslationUnitAST *node = nullptr;
        const bool parsed = parser.parseTranslationUnit(node);
        m_ast = node;
        return parsed;
    }
    case OneDeclaration: {
        DeclarationAST *node = nullptr;
        const bool parsed = parser.parseDeclaration(node);
        m_ast = node;
        return parsed;
    }
    case OneExpression: {
        ExpressionAST *node = nullptr;
        const bool parsed = parser.parseExpression(node);
        m_ast = node;
        return parsed;
    }
    case OneDeclarator: {
        DeclaratorAST *node = nullptr;
        const bool parsed = parser.parseDeclarator(node, nullptr, nullptr);
        m_ast = node;
        return parsed;
    }
    case OneStatement: {
        StatementAST *node = nullptr;
        const bool parsed = parser.parseStatement(node, false);
        m_ast = node;
        return parsed;
    }
    }
    return false;
}

// The nodes go with the pool, so m_ast is cleared in the same step. The Tokenized and Parsed flags
// stay set: a later parse() returns false and does not rebuild the tree.
void TranslationUnit::releaseAst()
{
    delete m_pool;
    m_pool = nullptr;
    m_ast = nullptr;
    releaseTokens();
}

void TranslationUnit::releaseTokens()
{
    delete m_tokens;
    m_tokens = nullptr;
    // The gap and the split list describe slots of the deleted vector and have to go with it. The
    // line tables stay, so getPosition() still works for plain offsets.
    m_gapStart = m_gapSize = 0;
    m_splitTokens.clear();
    m_splitTokens.shrink_to_fit();
    updateTokenView();
    delete m_comments;
    m_comments = nullptr;
}

// Turns one ">>" into two ">" tokens, which raises every later index by one. A ">>" at index 7 and
// byte 40 becomes ">" at index 7, byte 40, and ">" at index 8, byte 41.
bool TranslationUnit::splitShiftRight(unsigned index)
{
    if (tokenAt(index).kind != T_GREATER_GREATER)
        return false;
    // Translates the index into a slot. This reference is used only before openGapAt(), which may
    // replace the vector.
    Token &first = (*m_tokens)[index >= m_gapStart ? index + m_gapSize : index];
    first.kind = T_GREATER;
    first.byteLength = 1;
    first.utf16Length = 1;

    Token second;
    second.kind = T_GREATER;
    second.byteLength = 1;
    second.utf16Length = 1;
    second.byteStart = first.byteStart + 1;
    second.utf16Start = first.utf16Start + 1;
    second.fromExpansion = first.fromExpansion;
    second.generatedByExpansion = first.generatedByExpansion;

    // Positions are found by start offset, so the second half needs an entry of its own, one
    // column further on.
    const auto position = m_expansionPositions.find(first.utf16Start);
    if (position != m_expansionPositions.end()) {
        m_expansionPositions[second.utf16Start]
            = {position->second.line, position->second.column + 1};
    }

    // Subtracting the earlier second halves gives the index before any split, and inserting at
    // that place keeps the list sorted. With 5 in the list, a ">>" now at 10 is stored as 9.
    const std::size_t before = splitsBefore(index);
    m_splitTokens.insert(m_splitTokens.begin() + std::ptrdiff_t(before), unsigned(index - before));

    openGapAt(index + 1);
    (*m_tokens)[m_gapStart] = second;
    // The second half fills the first gap slot, so the gap shrinks from the front and no other
    // token moves.
    ++m_gapStart;
    --m_gapSize;
    updateTokenView();
    return true;
}

// Brace indices keep the numbering before the splits: the k-th split in
// index order has its second half at (its ">>" before any split) + k + 1.
// Answers how many second halves lie before index.
std::size_t TranslationUnit::splitsBefore(unsigned index) const
{
    // The positions of the second halves rise with k, so bisection works. For the list 5, 9 they
    // are 6 and 11: index 11 has one before it, index 12 has two.
    std::size_t low = 0, high = m_splitTokens.size();
    while (low < high) {
        const std::size_t mid = (low + high) / 2;
        if (m_splitTokens[mid] + mid + 1 < index)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

bool TranslationUnit::joinShiftRight(unsigned index)
{
    // Only a pair made by splitShiftRight() is joined, never two ">" that were lexed apart. For
    // the list 5, 9 and index 10, one second half lies before, and 9 + 1 = 10 matches.
    const std::size_t split = splitsBefore(index + 1);
    if (split == m_splitTokens.size() || m_splitTokens[split] + split != index)
        return false;
    m_splitTokens.erase(m_splitTokens.begin() + std::ptrdiff_t(split));

    // With the gap directly in front of the second half, widening it by one slot swallows that
    // token. Its offset has to be read before that, to remove its position.
    openGapAt(index + 1);
    const Token &second = (*m_tokens)[m_gapStart + m_gapSize];
    m_expansionPositions.erase(second.utf16Start);
    ++m_gapSize;
    Token &first = (*m_tokens)[index];
    first.kind = T_GREATER_GREATER;
    first.byteLength = 2;
    first.utf16Length = 2;
    updateTokenView();
    return true;
}

// Moves the gap so that it begins at index, first making one if it is used up. Only the tokens
// between the old and the new place are moved, so splits close together are cheap. Callers must
// drop token references, because the vector may be replaced.
void TranslationUnit::openGapAt(unsigned index)
{
    if (!m_gapSize) {
        // A gap of a fixed share of the unit: growing costs a copy of the
        // tokens, once per that many splits.
        const unsigned extra = m_tokenCount / 32 + 64;
        std::vector<Token> *grown = new std::vector<Token>;
        grown->reserve(m_tokens->size() + extra);
        grown->insert(grown->end(), m_tokens->begin(), m_tokens->begin() + m_gapStart);
        grown->resize(grown->size() + extra);
        grown->insert(grown->end(), m_tokens->begin() + m_gapStart, m_tokens->end());
        delete m_tokens;
        m_tokens = grown;
        m_gapSize = extra;
        m_splitTokenMoves += m_tokenCount;
    }
    Token *data = m_tokens->data();
    if (index < m_gapStart) {
        // The two ranges may overlap, so the copy runs from the back when tokens move up.
        std::move_backward(data + index, data + m_gapStart, data + m_gapStart + m_gapSize);
        m_splitTokenMoves += m_gapStart - index;
    } else if (index > m_gapStart) {
        // With a gap of 4 slots at 10 and index 13, slots 14 to 16 move to 10 to 12.
        std::move(data + m_gapStart + m_gapSize, data + index + m_gapSize, data + m_gapStart);
        m_splitTokenMoves += index - m_gapStart;
    }
    m_gapStart = index;
}

// Each output pointer may be null. A token start with a recorded expansion position is answered
// from there; everything else is counted from the last marker before the offset.
void TranslationUnit::getPosition(unsigned utf16Offset, int *line, int *column,
                                  const StringLiteral **fileName) const
{
    // Most offsets lie in no expansion: they need no look-up of their own.
    const auto next = std::upper_bound(m_expansionLines.begin(), m_expansionLines.end(),
                                       utf16Offset, [](unsigned offset, const ExpansionLine &e) {
                                           return offset < e.begin;
                                       });
    // The ranges are sorted and their end is exclusive, so only the last one that begins at or
    // before the offset can contain it.
    const ExpansionLine *expansion
            = next != m_expansionLines.begin() && utf16Offset < (next - 1)->end ? &*(next - 1)
                                                                                 : nullptr;
    if (expansion) {
        const auto expanded = m_expansionPositions.find(utf16Offset);
        if (expanded != m_expansionPositions.end()) {
            if (line)
                *line = int(expanded->second.line);
            if (column)
                *column = int(expanded->second.column + 1);
            if (fileName)
                *fileName = m_fileId;
            return;
        }
    }

    const std::size_t k = lastLineOffsetBelow(utf16Offset);
    const unsigned lineStart = m_lineOffsets.empty() ? 0 : m_lineOffsets[k];

    LineMarker marker{0, 1, m_fileId, 0};
    if (!m_lineMarkers.empty()) {
        // Finds the last marker strictly before the offset, so the "#" of a marker still counts as
        // part of the text above it.
        const auto it = std::lower_bound(m_lineMarkers.begin(), m_lineMarkers.end(), utf16Offset,
                                         [](const LineMarker &m, unsigned offset) {
                                             return m.utf16Offset < offset;
                                         });
        marker = it == m_lineMarkers.begin() ? m_lineMarkers.front() : *(it - 1);
    }
    const std::size_t j = marker.lineIndex;

    // The end of a text that stops on a marker's own line would be the
    // line before the marker's; for a marker of line 0 that is not a line.
    if (line) {
        *line = int(std::max<qint64>(qint64(marker.line) + qint64(k) - qint64(j) - 1, 0));
        // An offset inside an expansion without a recorded position, such as that of a generated
        // token, reports the line where the macro was used.
        if (expansion && expansion->line != NoUseLine)
            *line = int(expansion->line);
    }
    if (column)
        *column = utf16Offset ? int(utf16Offset - lineStart) : 0;
    if (fileName)
        *fileName = marker.fileName;
}

void TranslationUnit::getTokenStartPosition(unsigned index, int *line, int *column,
                                            const StringLiteral **fileName) const
{
    getPosition(tokenAt(index).utf16Start, line, column, fileName);
}

void TranslationUnit::getTokenEndPosition(unsigned index, int *line, int *column,
                                          const StringLiteral **fileName) const
{
    // utf16End() is one past the token, so this is the position just behind its last character.
    getPosition(tokenAt(index).utf16End(), line, column, fileName);
}

void TranslationUnit::warning(unsigned index, const char *format, ...)
{
    // Blocked diagnostics are counted even though nothing is printed.
    if (m_flags & ErrorsBlocked) {
        ++m_blockedDiagnostics;
        return;
    }
    va_list ap;
    va_start(ap, format);
    report(DiagnosticClient::Warning, index, format, ap);
    va_end(ap);
}

void TranslationUnit::error(unsigned index, const char *format, ...)
{
    if (m_flags & ErrorsBlocked) {
        ++m_blockedDiagnostics;
        return;
    }
    va_list ap;
    va_start(ap, format);
    report(DiagnosticClient::Error, index, format, ap);
    va_end(ap);
}

// Has no test of its own, but report() makes it, so fatal messages are held back as well while
// errors are blocked.
void TranslationUnit::fatal(unsigned index, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    report(DiagnosticClient::Fatal, index, format, ap);
    va_end(ap);
}

void TranslationUnit::report(int level, unsigned index, const char *format, va_list ap)
{
    if (m_flags & ErrorsBlocked) {
        ++m_blockedDiagnostics;
        return;
    }
    // Warnings and errors share one limit, and those beyond it are only counted. Fatal messages
    // neither use it up nor are stopped by it.
    if (level != DiagnosticClient::Fatal) {
        if (m_diagnosticCount >= MaxDiagnostics) {
            ++m_droppedDiagnostics;
            return;
        }
        ++m_diagnosticCount;
    }
    const unsigned count = tokenCount();
    if (count && index >= count)
        index = count - 1;

    int line = 0;
    int column = 0;
    const StringLiteral *fileName = m_fileId;
    if (count)
        getTokenStartPosition(index, &line, &column, &fileName);

    // An installed client takes the message over completely; only without one is it written to
    // stderr.
    if (DiagnosticClient *client = m_control->diagnosticClient()) {
        client->report(level, fileName, unsigned(line), unsigned(column), format, ap);
        return;
    }

    char *message = nullptr;
    va_list copy;
    va_copy(copy, ap);
    const int length = vasprintf(&message, format, copy);
    va_end(copy);
    // After a failure the content of the pointer is undefined, so it is reset; the unexpanded
    // format is printed then, and free() accepts null.
    if (length < 0)
        message = nullptr;

    // Indexed by level, so the order of the words has to follow the level numbers.
    static const char *const levels[] = {"warning", "error", "fatal"};
    const char *levelWord = level >= 0 && level <= 2 ? levels[level] : "error";
    std::fprintf(stderr, "%s:%u: ", fileName ? fileName->chars() : "", unsigned(line));
    std::fprintf(stderr, "%s: ", levelWord);
    std::fprintf(stderr, "%.*s\n", maxMessageLength, message ? message : format);
    std::free(message);
    if (count)
        writeCaretReport(index);
    std::fflush(stderr);
}

// The text line that holds the token, and a line with a caret under it.
void TranslationUnit::writeCaretReport(unsigned index) const
{
    if (!m_sourceBegin || !m_sourceSize)
        return;
    int column = 0;
    getTokenStartPosition(index, nullptr, &column);
    const Token &token = tokenAt(index);
    const char *const begin = m_sourceBegin;
    const char *const end = m_sourceEnd;
    // The line is found by bytes around the token's start, clamped to the text, while the caret is
    // placed by the reported column.
    const char *at = begin + std::min<std::size_t>(token.byteStart, m_sourceSize);
    const char *lineStart = at;
    while (lineStart > begin && lineStart[-1] != '\n')
        --lineStart;
    const char *lineEnd = at;
    while (lineEnd < end && *lineEnd != '\n')
        ++lineEnd;

    const std::size_t lineLength = std::size_t(lineEnd - lineStart);
    // The length is passed explicitly, as the line has no terminating zero, and it is limited
    // before the cast so that it fits an int.
    std::fprintf(stderr, "%.*s\n", int(std::min<std::size_t>(lineLength, maxMessageLength)),
                 lineStart);
    std::string caret;
    // Columns count from 1, so column 5 puts four characters before the caret. Tabs are repeated
    // to keep it aligned, and the length check covers a column beyond the printed line.
    for (int i = 0; i + 1 < column && i < maxMessageLength; ++i)
        caret += std::size_t(i) < lineLength && lineStart[i] == '\t' ? '\t' : ' ';
    caret += '^';
    std::fprintf(stderr, "%s\n", caret.c_str());
}

} // namespace CPlusPlus

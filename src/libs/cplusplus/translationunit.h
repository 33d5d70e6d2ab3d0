#pragma once

#include "token.h"

#include <cstdarg>
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace CPlusPlus {

class AST;
class Literal;
class Control;
class MemoryPool;
class StringLiteral;

// The tokens of one preprocessed document with the tables that map them back
// to files, lines and columns of the sources, read from the preprocessor's
// line and expansion markers, and the memory pool of its syntax tree.
class TranslationUnit
{
public:
    enum ParseTarget {
        WholeUnit = 0,
        OneDeclaration,
        OneExpression,
        OneDeclarator,
        OneStatement
    };

    TranslationUnit(Control *control, const StringLiteral *fileId);
    ~TranslationUnit();

    Control *control() const { return m_control; }
    const StringLiteral *fileId() const { return m_fileId; }

    // The text must be followed by a NUL byte; it is not copied.
    void setSource(const char *source, std::size_t size);
    const char *sourceBegin() const { return m_sourceBegin; }
    const char *sourceEnd() const { return m_sourceEnd; }

    LanguageFeatures languageFeatures() const { return m_languageFeatures; }
    void setLanguageFeatures(LanguageFeatures features) { m_languageFeatures = features; }

    bool isTokenized() const { return m_flags & Tokenized; }
    bool isParsed() const { return m_flags & Parsed; }
    bool skipFunctionBodies() const { return m_flags & SkipFunctionBodies; }
    void setSkipFunctionBodies(bool skip) { setFlag(SkipFunctionBodies, skip); }
    // While blocked, warnings and errors are dropped (tentative parses).
    bool blockErrors(bool block);
    bool errorsBlocked() const { return m_flags & ErrorsBlocked; }

    void tokenize();
    bool parse(ParseTarget target = WholeUnit);
    void releaseAst();
    void releaseTokens();

    MemoryPool *memoryPool() const { return m_pool; }
    AST *ast() const { return m_ast; }

    unsigned tokenCount() const { return m_tokenCount; }
    // A default token for an index past the end.
    const Token &tokenAt(unsigned index) const
    {
        if (index >= m_tokenCount)
            return s_zeroToken;
        return m_tokenData[index >= m_gapStart ? index + m_gapSize : index];
    }
    int tokenKind(unsigned index) const { return int(tokenAt(index).kind); }
    // The index of the "}" that closes the "{" at index, where the token's
    // own matchingBraceIndex keeps the index it had before any ">>" split;
    // the token count when the brace is never closed, 0 for other tokens.
    unsigned matchingBraceIndex(unsigned index) const;
    const Literal *literalAt(unsigned index) const;
    const char *spell(unsigned index) const;

    unsigned commentCount() const { return m_comments ? unsigned(m_comments->size()) : 0; }
    const Token &commentAt(unsigned index) const;

    // Splits the ">>" at index into two ">" (a template argument list ends).
    // The cost does not grow with the unit: the tokens sit on both sides of
    // a gap that follows the splits, which come mostly in reading order.
    bool splitShiftRight(unsigned index);
    // Undoes the split whose first ">" is at index, when a reading that
    // needed it was dropped.
    bool joinShiftRight(unsigned index);
    // Tokens moved by the splits so far (the gap's moves and growths), a
    // measure of their cost for tests.
    quint64 splitTokenMoves() const { return m_splitTokenMoves; }

    // Lines and columns are 1-based after a line marker.
    void getPosition(unsigned utf16Offset, int *line, int *column = nullptr,
                     const StringLiteral **fileName = nullptr) const;
    void getTokenStartPosition(unsigned index, int *line, int *column = nullptr,
                               const StringLiteral **fileName = nullptr) const;
    void getTokenEndPosition(unsigned index, int *line, int *column = nullptr,
                             const StringLiteral **fileName = nullptr) const;

    void warning(unsigned index, const char *format, ...) __attribute__((format(printf, 3, 4)));
    void error(unsigned index, const char *format, ...) __attribute__((format(printf, 3, 4)));
    // level: 0 warning, 1 error, 2 fatal. Never ends the process. Past
    // MaxDiagnostics warnings and errors in one unit the rest are only
    // counted, so that hostile input cannot flood the client (real headers
    // stay far below it).
    void report(int level, unsigned index, const char *format, va_list ap);
    enum { MaxDiagnostics = 10000 };
    // Warnings and errors sent to the client, and those dropped past the
    // limit.
    unsigned diagnosticCount() const { return m_diagnosticCount; }
    unsigned droppedDiagnosticCount() const { return m_droppedDiagnostics; }
    // Warnings and errors met while blocked: a trial that met one is read
    // again with them on when its reading is the one taken.
    unsigned blockedDiagnosticCount() const { return m_blockedDiagnostics; }

    // The line of each macro use in the source, by the byte offset of the
    // macro's name; set before tokenizing. The tokens that an expansion
    // makes have no place of their own and are put on the line of its use,
    // not on the line that the expansion text takes in the preprocessed
    // text, after its marker. Without it they count as on that line.
    void setMacroUseLines(std::unordered_map<unsigned, unsigned> lines)
    { m_macroUseLines = std::move(lines); }

    // Called by the lexer at every line break it reaches.
    void addLineOffset(unsigned utf16Offset) { m_lineOffsets.push_back(utf16Offset); }
    void addLineMarker(unsigned utf16Offset, unsigned line, const StringLiteral *fileName);

private:
    enum Flag : unsigned {
        Tokenized = 1u << 0,
        Parsed = 1u << 1,
        ErrorsBlocked = 1u << 2,
        SkipFunctionBodies = 1u << 3
    };
    void setFlag(Flag flag, bool on) { m_flags = on ? m_flags | flag : m_flags & ~flag; }
    void fatal(unsigned index, const char *format, ...) __attribute__((format(printf, 3, 4)));
    void writeCaretReport(unsigned index) const;
    // Moves the gap in the token vector to index, growing it when empty.
    void openGapAt(unsigned index);
    std::size_t splitsBefore(unsigned index) const;
    // Index of the last entry of m_lineOffsets below the offset, 0 when
    // there is none.
    std::size_t lastLineOffsetBelow(unsigned utf16Offset) const;
    void indexLineOffsets();
    // The token table read by tokenAt, after m_tokens changed.
    void updateTokenView();

    static const Token s_zeroToken;

    struct LineMarker
    {
        unsigned utf16Offset;
        unsigned line;
        const StringLiteral *fileName;
        // lastLineOffsetBelow(utf16Offset), kept as the lines after it do
        // not change it.
        std::size_t lineIndex;
    };
    struct LineColumn
    {
        unsigned line;
        unsigned column; // 0-based, as the marker writes it
    };
    // The text of one expansion, [begin, end) in UTF-16 offsets, and the
    // line of its use, NoUseLine when that is not known. Only offsets in one
    // can have an entry in m_expansionPositions.
    struct ExpansionLine
    {
        unsigned begin;
        unsigned end;
        unsigned line;
    };
    static constexpr unsigned NoUseLine = ~0u;

    Control *m_control;
    const StringLiteral *m_fileId;
    const char *m_sourceBegin = nullptr;
    const char *m_sourceEnd = nullptr;
    std::size_t m_sourceSize = 0;
    // The tokens in index order with a gap of unused entries at m_gapStart,
    // where the second halves of ">>" splits are inserted.
    std::vector<Token> *m_tokens;
    const Token *m_tokenData = nullptr;
    unsigned m_tokenCount = 0;
    unsigned m_gapStart = 0;
    unsigned m_gapSize = 0;
    // Index before any split of each ">>" that was split, ascending.
    std::vector<unsigned> m_splitTokens;
    quint64 m_splitTokenMoves = 0;
    std::vector<Token> *m_comments;
    std::vector<unsigned> m_lineOffsets;
    // For each block of 2^LineBlockShift UTF-16 units, the index of the first
    // line offset at or past its start: the search for a position's line
    // covers a few lines, not the file. Made once the unit is tokenized.
    std::vector<unsigned> m_lineBlocks;
    static constexpr unsigned LineBlockShift = 8;
    std::vector<LineMarker> m_lineMarkers;
    std::unordered_map<unsigned, LineColumn> m_expansionPositions;
    std::unordered_map<unsigned, unsigned> m_macroUseLines;
    std::vector<ExpansionLine> m_expansionLines;
    MemoryPool *m_pool;
    AST *m_ast = nullptr;
    TranslationUnit *m_previousUnit;
    unsigned m_flags = 0;
    unsigned m_diagnosticCount = 0;
    unsigned m_droppedDiagnostics = 0;
    unsigned m_blockedDiagnostics = 0;
    LanguageFeatures m_languageFeatures;

    TranslationUnit(const TranslationUnit &) = delete;
    TranslationUnit &operator=(const TranslationUnit &) = delete;
};

} // namespace CPlusPlus

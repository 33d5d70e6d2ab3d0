// The marked-up text a run writes: tokens with their spacing, line breaks
// or line markers that keep tokens on their source lines, and expansion
// blocks with the file positions of the tokens inside them.

#include "preprocessor.h"

#include "environment.h"

#include <algorithm>
#include <cstring>

namespace CPlusPlus {

// The "C" locale's white space, as the lexer's, without a library call.
static inline bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Backslash, double quote and control characters are escaped so that any
// file name reads back unambiguously, in a line marker and as the string
// of __FILE__; plain names stay as they are.
void Preprocessor::appendEscapedFileName(QByteArray *out, const QByteArray &name)
{
    for (const char c : name) {
        const uchar u = uchar(c);
        if (c == '\\' || c == '"') {
            out->append('\\');
            out->append(c);
        } else if (u < 0x20 || u == 0x7f) {
            const char octal[] = {'\\', char('0' + (u >> 6)), char('0' + ((u >> 3) & 7)),
                                  char('0' + (u & 7))};
            out->append(octal, 4);
        } else {
            out->append(c);
        }
    }
}

void Preprocessor::startNewOutputLine()
{
    QByteArray &out = output();
    if (out.isEmpty())
        return;
    if (!out.endsWith('\n'))
        out.append('\n');
    // A marker must never join a line continued by a backslash.
    int i = out.size() - 2;
    while (i >= 0 && out.at(i) != '\n' && isSpace(out.at(i)))
        --i;
    if (i >= 0 && out.at(i) == '\\')
        out.append('\n');
}

void Preprocessor::writeLineMarker(unsigned line)
{
    startNewOutputLine();
    QByteArray &out = output();
    out.append("# ");
    out.append(QByteArray::number(int(line)));
    out.append(" \"");
    appendEscapedFileName(&out, m_environment->currentFileNameUtf8);
    out.append("\"\n");
}

void Preprocessor::insertIncludedText(const QByteArray &text)
{
    if (text.isEmpty() || !m_state.result || m_state.noLines || m_state.writingExpansion)
        return;
    QByteArray &out = *m_state.result;
    const int before = out.size();
    startNewOutputLine();
    // The directive's line was ended here: the cursor is that much further.
    for (int i = before; i < out.size(); ++i) {
        if (out.at(i) == '\n')
            ++m_environment->currentLine;
    }
    out.append(text);
    writeLineMarker(m_environment->currentLine);
}

void Preprocessor::writeExpansionBlock(const PreprocessorToken &marker)
{
    QByteArray &out = *m_state.result;
    startNewOutputLine();
    out.append("# expansion begin ");
    out.append(QByteArray::number(int(marker.byteStart)));
    out.append(',');
    out.append(QByteArray::number(int(marker.byteLength)));
    int withoutPosition = 0;
    for (const QPair<int, int> &position : qAsConst(m_state.expansionTokenPositions)) {
        if (position.second < 0) {
            ++withoutPosition;
            continue;
        }
        if (withoutPosition) {
            out.append(" ~");
            out.append(QByteArray::number(withoutPosition));
            withoutPosition = 0;
        }
        out.append(' ');
        out.append(QByteArray::number(position.first));
        out.append(':');
        out.append(QByteArray::number(position.second));
    }
    if (withoutPosition) {
        out.append(" ~");
        out.append(QByteArray::number(withoutPosition));
    }
    out.append('\n');
    out.append(m_state.expansionText);
    startNewOutputLine();
    out.append("# expansion end\n");
    m_state.expansionText.clear();
    m_state.expansionTokenPositions.clear();
}

void Preprocessor::handleExpansionMarkers(PreprocessorToken *tk)
{
    if (!m_state.markExpansions)
        return;
    while (tk->is(T_EOF_SYMBOL) && tk->fromExpansion && tk->source.isEmpty()) {
        handleExpansionMarker(*tk);
        lex(tk);
    }
}

void Preprocessor::handleExpansionMarker(const PreprocessorToken &marker)
{
    switch (m_state.expansionStatus) {
    case ExpansionQueued:
        m_state.expansionStatus = InsideExpansion;
        m_state.writingExpansion = true;
        m_state.expansionText.clear();
        m_state.expansionTokenPositions.clear();
        m_state.openMarker = marker;
        break;
    case InsideExpansion:
        m_state.writingExpansion = false;
        m_state.expansionStatus = ExpansionDone;
        writeExpansionBlock(marker);
        break;
    default:
        break;
    }
}

void Preprocessor::writeToken(const PreprocessorToken &tk)
{
    bool forced = false;
    if (m_state.expansionStatus == InsideExpansion) {
        // A kept comment gets no entry: the reader sets comments aside
        // before it takes one, so the tokens after it would take the wrong
        // places.
        if (!tk.isComment() && tk.fromExpansion && !tk.generatedByExpansion) {
            const int column = int(tk.byteStart - lineStart(tk));
            m_state.expansionTokenPositions.append(qMakePair(int(tk.line()), column));
        } else if (!tk.isComment()) {
            m_state.expansionTokenPositions.append(qMakePair(0, -1));
        }
    } else if (m_state.expansionStatus == ExpansionDone) {
        m_state.expansionStatus = Idle;
        m_state.writingExpansion = false;
        forced = true;
    }
    if (m_state.expansionStatus == Idle)
        synchronizeOutputLines(tk, forced);
    if (tk.isComment() || tk.isStringLiteral())
        countLines(tk);
    writeLeadingSpace(tk, forced);
    output().append(tk.bytesBegin(), int(tk.byteLength));

    // The input ended inside an expansion: close its block all the same.
    if (tk.is(T_EOF_SYMBOL) && m_state.expansionStatus == InsideExpansion) {
        m_state.writingExpansion = false;
        m_state.expansionStatus = ExpansionDone;
        m_state.expansionTokenPositions.removeLast();
        writeExpansionBlock(m_state.openMarker);
    }
}

void Preprocessor::writeComment(const PreprocessorToken &tk)
{
    if (m_state.expansionStatus == Idle)
        synchronizeOutputLines(tk);
    countLines(tk);
    writeLeadingSpace(tk, true);
    output().append(tk.bytesBegin(), int(tk.byteLength));
    // Inside an expansion no line break comes before what follows, which
    // a line comment would take in.
    if (m_state.expansionStatus != Idle && (tk.is(T_CPP_COMMENT) || tk.is(T_CPP_DOXY_COMMENT)))
        startNewOutputLine();
}

void Preprocessor::countLines(const PreprocessorToken &tk)
{
    const char *begin = tk.bytesBegin();
    const char *end = begin + tk.byteLength;
    unsigned lines = 0;
    // Names and most literals are short: a call to memchr would cost more.
    if (tk.byteLength < 32) {
        for (const char *c = begin; c < end; ++c)
            lines += *c == '\n';
    } else {
        while (const void *lineBreak = std::memchr(begin, '\n', std::size_t(end - begin))) {
            ++lines;
            begin = static_cast<const char *>(lineBreak) + 1;
        }
    }
    m_environment->currentLine += lines;
}

// Tokens of the file come mostly in order, so the search for the start of
// their line goes back only to where the previous one stopped: long lines
// with many expansions cost linear time.
unsigned Preprocessor::lineStart(const PreprocessorToken &tk)
{
    const char *source = tk.source.constData();
    const bool inRunSource = source == m_state.source.constData()
            && tk.byteStart >= m_state.lineScanEnd;
    const unsigned stop = inRunSource ? m_state.lineScanEnd : 0;
    unsigned start = tk.byteStart;
    while (start > stop && source[start - 1] != '\n')
        --start;
    if (inRunSource) {
        if (start == stop)
            start = m_state.lineScanStart;
        m_state.lineScanStart = start;
        m_state.lineScanEnd = tk.byteStart;
    }
    return start;
}

void Preprocessor::synchronizeOutputLines(const PreprocessorToken &tk, bool forced)
{
    const unsigned line = tk.line();
    unsigned &current = m_environment->currentLine;
    // Unmarked, a macro body's tokens stay on the line of the use: their own
    // lines are those of the definition, maybe in another file.
    if (!forced && !m_state.noLines && !m_state.markExpansions && tk.generatedByExpansion)
        return;
    if (!forced) {
        if (line == current)
            return;
        if (line > current && line - current <= 8) {
            output().append(int(line - current), '\n');
            current = line;
            return;
        }
    }
    if (!m_state.noLines)
        writeLineMarker(line);
    else if (!m_state.markExpansions)
        output().append(' ');
    current = line;
}

// Where the white space and the comments the lexer skipped before the
// token start on its line. Only block comments can be there; the nearest
// "/*" before a "*/" is taken as its start.
static unsigned gapStart(const char *source, unsigned byteStart)
{
    unsigned begin = byteStart;
    for (;;) {
        while (begin > 0 && source[begin - 1] != '\n' && isSpace(source[begin - 1]))
            --begin;
        if (begin < 4 || source[begin - 1] != '/' || source[begin - 2] != '*')
            return begin;
        unsigned open = begin - 3;
        while (open > 0 && source[open] != '\n' && !(source[open] == '*' && source[open - 1] == '/'))
            --open;
        if (source[open] == '\n')
            return open + 1;
        if (open == 0)
            return begin;
        begin = open - 1;
    }
}

static bool followsComment(const PreprocessorToken &tk)
{
    const char *source = tk.source.constData();
    return tk.byteStart >= 2 && source[tk.byteStart - 1] == '/' && source[tk.byteStart - 2] == '*';
}

static bool isWordByte(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
           || u == '$' || u >= 0x80;
}

// Whether text written right after the output could be lexed together with
// its end: words and numbers, encoding prefixes and literal suffixes, the
// operators of two and three characters, comments.
static bool couldJoin(const QByteArray &out, char first)
{
    const char last = out.at(out.size() - 1);
    const bool lastWord = isWordByte(last);
    const bool firstWord = isWordByte(first);
    if (lastWord && (firstWord || first == '.' || first == '"' || first == '\''))
        return true;
    if ((last == '"' || last == '\'') && firstWord)
        return true;
    if (last == '.' && first >= '0' && first <= '9')
        return true;
    static const char pairs[][3] = {"!=", "##", "%=", "%>", "%:", "&&", "&=", "*=", "++", "+=",
                                    "--", "-=", "->", ".*", "..", "::", ":>", "<<", "<=", "<%",
                                    "<:", "==", ">>", ">=", "^=", "||", "|=", "~=", "/=", "//",
                                    "/*"};
    for (const char *pair : pairs) {
        if (last == pair[0] && first == pair[1])
            return true;
    }
    return first == '*' && out.endsWith("->");
}

PreprocessorToken Preprocessor::blanksFor(const PreprocessorToken &identifier,
                                          const PreprocessorToken *callEnd) const
{
    // What leaves no token (an empty expansion, a _Pragma) leaves blanks
    // where the name and the white space before it stood, and no block.
    // The blanks of a call cover its argument list too, on the line where
    // the list ends, so that what follows the call keeps its column.
    const char *begin = identifier.source.constData();
    unsigned start = identifier.byteStart;
    unsigned end = identifier.byteEnd();
    unsigned line = identifier.line();
    const bool callInSameText = callEnd && callEnd->source.constData() == begin
            && callEnd->byteStart >= end;
    if (callInSameText) {
        end = callEnd->byteEnd();
        line = callEnd->line();
        if (line != identifier.line()) {
            start = callEnd->byteStart;
            while (start > 0 && begin[start - 1] != '\n')
                --start;
        }
    }
    // Comments the lexer skipped there count as white space too.
    if (!m_keepsComments && !identifier.fromExpansion) {
        start = gapStart(begin, start);
    } else {
        while (start > 0 && begin[start - 1] != '\n' && isSpace(begin[start - 1]))
            --start;
    }
    // Right after an expansion block the blanks start the output line,
    // so they stand for everything before the name on its line.
    if (m_state.expansionStatus == ExpansionDone) {
        unsigned lineStart = start;
        while (lineStart > 0 && begin[lineStart - 1] != '\n')
            --lineStart;
        if (start - lineStart <= MaxKeptColumn)
            start = lineStart;
    }
    QByteArray text;
    appendBlanked(&text, begin + start, begin + end);
    PreprocessorToken blanks = generatedToken(T_IDENTIFIER, text.replace('\t', ' '), line);
    blanks.fromExpansion = false;
    blanks.generatedByExpansion = false;
    blanks.precededBySpace = true;
    return blanks;
}

void Preprocessor::writeLeadingSpace(const PreprocessorToken &tk, bool forced)
{
    // Tokens from different places meet inside an expansion; written
    // together they could be read back as one, and every position after
    // them would be taken by the wrong token.
    if (!tk.precededBySpace && !forced && m_state.expansionStatus == InsideExpansion) {
        const QByteArray &out = output();
        if (!out.isEmpty() && tk.byteLength && couldJoin(out, *tk.bytesBegin()))
            output().append(' ');
        return;
    }
    // Skipped comments count as white space, so that the token keeps its
    // column.
    const bool skippedComment = !m_keepsComments && !tk.fromExpansion && followsComment(tk);
    if (!tk.precededBySpace && !forced && !skippedComment)
        return;
    QByteArray &out = output();
    if (tk.fromExpansion && !out.isEmpty() && !out.endsWith('\n')) {
        out.append(' ');
        return;
    }
    // Bytes before the token on its own line; after an expansion block all
    // of them, blanked, so the token keeps its column.
    const char *source = tk.source.constData();
    unsigned begin = tk.byteStart;
    if (forced) {
        begin = lineStart(tk);
        // Far out on a long line the column is given up: blanks for every
        // token after an expansion would make the text grow quadratically.
        if (tk.byteStart - begin > MaxKeptColumn) {
            out.append(' ');
            return;
        }
    } else if (!m_keepsComments && !tk.fromExpansion) {
        begin = gapStart(source, begin);
    } else {
        while (begin > 0 && source[begin - 1] != '\n' && isSpace(source[begin - 1]))
            --begin;
    }
    appendBlanked(&out, source + begin, source + tk.byteStart);
}

void Preprocessor::appendBlanked(QByteArray *out, const char *begin, const char *end)
{
    if (begin == end)
        return;
    // Mostly the indentation, white space already.
    if (std::all_of(begin, end, [](char c) { return isSpace(c); })) {
        out->append(begin, int(end - begin));
        return;
    }
    // Written in place: at most two blanks a byte, for a lead byte of a
    // surrogate pair.
    const int start = out->size();
    out->resize(start + 2 * int(end - begin));
    char *to = out->data() + start;
    for (const char *c = begin; c < end; ++c) {
        const unsigned char byte = static_cast<unsigned char>(*c);
        if (byte >= 0x80 && byte < 0xc0)
            continue; // continuation bytes belong to their lead's unit
        if (byte >= 0xf0)
            *to++ = ' '; // a surrogate pair
        *to++ = isSpace(*c) ? *c : ' ';
    }
    out->resize(int(to - out->constData()));
}

} // namespace CPlusPlus

#include "tarnhighlighter.h"

#include <tarntools/lexer.h>
#include <texteditor/textdocumentlayout.h>

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QVector>

namespace TarnProjectManager {

namespace {

enum TokenKind {
    Tok_FirstOperator = 2,
    Tok_Hash = 5,
    Tok_LParen = 11,
    Tok_RParen = 12,
    Tok_CommentStart = 23,
    Tok_LBrack = 34,
    Tok_RBrack = 36,
    Tok_LBrace = 39,
    Tok_RBrace = 41,
    Tok_LastOperator = 41,
    Tok_FirstKeyword = 43,
    Tok_LastKeyword = 62,
    Tok_Ident = 64,
    Tok_String = 65,
    Tok_Integer = 66,
    Tok_Real = 67,
    Tok_Path = 68,
    Tok_Symbol = 69,
};

// The engine keeps columns in 12 bits; tokens further right come back
// modulo this.
const int columnWrap = 4096;

// A comment nested deeper than the field holds stays open rather than
// wrapping round to closed.
int packState(int stringOpen, int braceDepth, int commentLevel)
{
    return (stringOpen ? 1 << 16 : 0) | ((braceDepth & 0xff) << 8) | qMin(commentLevel, 0xff);
}

// Follows "/*" and "*/" from pos with level comments open, as the engine's
// lexer pairs them: each character belongs to one delimiter at most. Stops
// after the delimiter that closes the last level; pos is then just after it.
int countCommentNesting(const QString &text, int &pos, int level)
{
    enum { Neutral, AfterSlash, AfterStar } state = Neutral;
    bool matched = false;
    const int length = text.size();
    while (pos < length) {
        const QChar c = text.at(pos++);
        switch (state) {
        case Neutral:
            if (c == '/')
                state = AfterSlash;
            else if (c == '*')
                state = AfterStar;
            break;
        case AfterSlash:
            if (c == '*') {
                ++level;
                state = Neutral;
                matched = true;
            } else if (c != '/') {
                state = Neutral;
            }
            break;
        case AfterStar:
            if (c == '/') {
                --level;
                state = Neutral;
                matched = true;
            } else if (c != '*') {
                state = Neutral;
            }
            break;
        }
        if (matched && level == 0)
            break;
    }
    return level;
}

// The index after the quote that ends a string whose text runs from
// `from`; -1 when the text ends first.
int findStringEnd(const QString &text, int from)
{
    const int length = text.size();
    for (int i = from; i < length; ++i) {
        const QChar c = text.at(i);
        if (c == '\\') {
            if (i + 1 < length && (text.at(i + 1) == '"' || text.at(i + 1) == '\\'))
                ++i;
        } else if (c == '"') {
            return i + 1;
        }
    }
    return -1;
}

// A string token ends in an unescaped quote of its own: a lone quote or a
// final escaped one leaves the string open.
bool isOpenString(const QByteArray &value)
{
    return !value.startsWith('"') || findStringEnd(QString::fromUtf8(value), 1) < 0;
}

// What the engine's lexer skips between tokens.
bool isBlank(uint c)
{
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
        return true;
    default:
        return false;
    }
}

int codePointCount(const QByteArray &utf8)
{
    int count = 0;
    for (const char byte : utf8)
        count += (uchar(byte) & 0xC0) != 0x80;
    return count;
}

// Positions of the lexed text's characters in the block. The lexer counts
// characters; the block counts UTF-16 units.
class PositionMap
{
public:
    PositionMap(const QString &text, int start) : m_start(start)
    {
        for (int i = start; i < text.size(); ++i) {
            if (text.at(i).isSurrogate()) {
                m_offsets.reserve(text.size() - start + 1);
                for (int j = start; j < text.size(); ++j) {
                    m_offsets.append(j);
                    if (text.at(j).isHighSurrogate() && j + 1 < text.size()
                        && text.at(j + 1).isLowSurrogate()) {
                        ++j;
                    }
                }
                m_offsets.append(text.size());
                break;
            }
        }
    }

    int position(int codePoint) const
    {
        if (m_offsets.isEmpty())
            return m_start + codePoint;
        return m_offsets.value(codePoint, m_offsets.last());
    }

private:
    int m_start;
    QVector<int> m_offsets; // empty while one character is one unit
};

// Enough for the lines one edit rehighlights at once, small beside the
// document itself.
const int lexedCacheLimit = 1 << 15;

} // namespace

// The tokens of text as the highlighter needs them, with positions in it.
// They depend on the text alone, so lines whose carried state changes are
// not lexed again.
QVector<Highlighter::LexedToken> Highlighter::lex(const QString &text)
{
    QVector<LexedToken> lexed;
    // The lexer skips a byte-order mark without counting it.
    const int skipped = !text.isEmpty() && text.at(0) == QChar(0xFEFF) ? 1 : 0;
    const PositionMap map(text, 0);
    // Only a line longer than the wrap can hide whole turns in a blank run.
    const QVector<uint> characters = text.size() > columnWrap ? text.toUcs4() : QVector<uint>();
    tarn::Lexer lexer;
    const QList<tarn::Token> tokens = lexer.tokens(text.toUtf8(), QString());
    lexed.reserve(tokens.size());
    int previousEnd = 0; // in characters after the skipped ones
    for (const tarn::Token &token : tokens) {
        const int column = int(token.loc >> 19) - 1;
        int gap = ((column - previousEnd) % columnWrap + columnWrap) % columnWrap;
        if (!characters.isEmpty()) {
            int blank = 0;
            for (int i = previousEnd + skipped; i < characters.size() && isBlank(characters.at(i)); ++i)
                ++blank;
            if (blank > gap)
                gap += (blank - gap) / columnWrap * columnWrap;
        }
        const int first = previousEnd + gap;
        const int count = token.val.size() == token.len ? token.len : codePointCount(token.val);
        previousEnd = first + count;
        LexedToken item;
        item.kind = token.type;
        item.position = map.position(first + skipped);
        item.length = map.position(first + skipped + count) - item.position;
        item.first = token.val.isEmpty() ? QChar() : QChar(uchar(token.val.at(0)));
        if (token.type == Tok_String)
            item.openString = isOpenString(token.val);
        else if (token.type == Tok_CommentStart)
            item.comment = QString::fromUtf8(token.val);
        lexed.append(item);
    }
    return lexed;
}

Highlighter::Highlighter(QTextDocument *parent)
    : TextEditor::SyntaxHighlighter(parent)
{
    for (QTextCharFormat &format : m_formats) {
        format.setFontWeight(QFont::Normal);
        format.setForeground(QBrush(Qt::black));
        format.setBackground(QBrush(Qt::transparent));
    }
    m_formats[Number].setForeground(QBrush(Qt::cyan));
    m_formats[String].setForeground(QBrush(QColor(35, 145, 35)));
    m_formats[Keyword].setForeground(QBrush(QColor(147, 147, 39)));
    m_formats[Symbol].setForeground(QBrush(QColor(131, 7, 131)));
    m_formats[Operator].setForeground(QBrush(Qt::darkBlue));
    m_formats[Path].setForeground(QBrush(QColor(143, 31, 31)));
    m_formats[Comment].setForeground(QBrush(QColor(153, 153, 136)));
}

Highlighter::~Highlighter() = default;

void Highlighter::highlightBlock(const QString &text)
{
    using TextEditor::TextDocumentLayout;
    const QTextBlock block = currentBlock();
    const int previous = previousBlockState();
    int level = previous < 0 ? 0 : previous & 0xff;
    int depth = previous < 0 ? 0 : (previous >> 8) & 0xff;
    int stringOpen = previous < 0 ? 0 : (previous >> 16) & 0xff;
    const int depthAtStart = depth;

    if (TextEditor::TextBlockUserData *data = TextDocumentLayout::testUserData(block)) {
        data->setFoldingIndent(0);
        data->setFoldingStartIncluded(false);
        data->setFoldingEndIncluded(false);
    }

    // A line wholly inside a comment or a string folds with its braces and
    // keeps no parentheses from what it held before.
    auto wholeBlock = [&](Category category) {
        setFormat(0, text.size(), m_formats[category]);
        TextDocumentLayout::clearParentheses(block);
        TextDocumentLayout::setFoldingIndent(block, depthAtStart);
        setCurrentBlockState(packState(stringOpen, depth, level));
    };

    int start = 0;
    if (level > 0) {
        level = countCommentNesting(text, start, level);
        if (level > 0)
            return wholeBlock(Comment);
        setFormat(0, start, m_formats[Comment]);
    } else if (stringOpen) {
        const int end = findStringEnd(text, 0);
        if (end < 0)
            return wholeBlock(String);
        setFormat(0, end, m_formats[String]);
        start = end;
        stringOpen = 0;
    }

    TextEditor::Parentheses parentheses;
    parentheses.reserve(20);

    const QString rest = text.mid(start);
    auto cached = m_lexed.constFind(rest);
    if (cached == m_lexed.constEnd()) {
        if (m_lexed.size() >= lexedCacheLimit)
            m_lexed.clear();
        cached = m_lexed.insert(rest, lex(rest));
    }
    for (const LexedToken &token : cached.value()) {
        const int p = start + token.position;
        const int n = token.length;
        const int kind = token.kind;
        Category category = CategoryCount;
        switch (kind) {
        case Tok_CommentStart: {
            category = Comment;
            int pos = 0;
            level = countCommentNesting(token.comment, pos, level);
            break;
        }
        case Tok_Hash:
            category = Comment;
            break;
        case Tok_String:
            category = String;
            if (token.openString)
                stringOpen = 1;
            break;
        case Tok_Integer:
        case Tok_Real:
            category = Number;
            break;
        case Tok_Symbol:
            category = Symbol;
            break;
        case Tok_Path:
            category = Path;
            break;
        case Tok_Ident:
            category = Identifier;
            break;
        default:
            if (kind >= Tok_FirstKeyword && kind <= Tok_LastKeyword) {
                category = Keyword;
            } else if (kind >= Tok_FirstOperator && kind <= Tok_LastOperator) {
                category = Operator;
                const QChar chr = token.first;
                if (kind == Tok_LParen || kind == Tok_LBrack || kind == Tok_LBrace)
                    parentheses.append(TextEditor::Parenthesis(TextEditor::Parenthesis::Opened, chr, p));
                else if (kind == Tok_RParen || kind == Tok_RBrack || kind == Tok_RBrace)
                    parentheses.append(TextEditor::Parenthesis(TextEditor::Parenthesis::Closed, chr, p));
                if (kind == Tok_LBrace)
                    ++depth;
                else if (kind == Tok_RBrace)
                    --depth;
            }
            break;
        }
        if (category != CategoryCount)
            setFormat(p, n, m_formats[category]);
    }

    TextDocumentLayout::setParentheses(block, parentheses);
    TextDocumentLayout::setFoldingIndent(block, depthAtStart);
    setCurrentBlockState(packState(stringOpen, depth, level));
}

} // namespace TarnProjectManager

#pragma once

#include <QTextBlockUserData>
#include <QTextCursor>
#include <QVector>

#include <memory>

namespace TextEditor {

class TextDocumentLayout;
class TextMark;

// A parenthesis (or a "+"/"-" folding marker) recorded by a highlighter.
class Parenthesis
{
public:
    enum Type : unsigned char { Opened, Closed };

    Parenthesis() = default;
    Parenthesis(Type t, QChar c, int position) : type(t), chr(c), pos(position) {}

    Type type = Opened;
    QChar chr;
    int pos = -1;
};

using Parentheses = QVector<Parenthesis>;

// A run of one format in a block; format is an index into the document
// layout's table of formats.
struct FormatSpan
{
    int start = 0;
    int length = 0;
    int format = 0;
};

inline bool operator==(const FormatSpan &a, const FormatSpan &b)
{
    return a.start == b.start && a.length == b.length && a.format == b.format;
}

// Per-block state of an incremental code formatter; owned by the block data.
class CodeFormatterData
{
public:
    virtual ~CodeFormatterData();
};

using TextMarks = QList<TextMark *>;

// What the editor keeps per text block: marks, folding, parentheses, the
// ifdefed-out flag, a lexer state and formatter data. Owned by its block.
class TextBlockUserData : public QTextBlockUserData
{
public:
    enum MatchType { NoMatch, Match, Mismatch };

    TextBlockUserData();
    ~TextBlockUserData() override;

    TextMarks marks() const { return m_marks; }
    void addMark(TextMark *mark);
    bool removeMark(TextMark *mark);
    TextMarks documentClosing();

    bool folded() const { return m_folded; }
    void setFolded(bool folded) { m_folded = folded; }
    bool ifdefedOut() const { return m_ifdefedOut; }
    bool setIfdefedOut();
    bool clearIfdefedOut();
    int foldingIndent() const { return m_foldingIndent; }
    void setFoldingIndent(int indent) { m_foldingIndent = indent; }
    int lexerState() const { return m_lexerState; }
    void setLexerState(int state) { m_lexerState = state; }
    bool foldingStartIncluded() const { return m_foldingStartIncluded; }
    void setFoldingStartIncluded(bool included) { m_foldingStartIncluded = included; }
    bool foldingEndIncluded() const { return m_foldingEndIncluded; }
    void setFoldingEndIncluded(bool included) { m_foldingEndIncluded = included; }

    const Parentheses &parentheses() const { return m_parentheses; }
    bool hasParentheses() const { return !m_parentheses.isEmpty(); }
    void setParentheses(const Parentheses &parentheses);
    void clearParentheses() { m_parentheses.clear(); }
    int braceDepthDelta() const;

    CodeFormatterData *codeFormatterData() const { return m_codeFormatterData; }
    void setCodeFormatterData(CodeFormatterData *data);

    // The block's format ranges live here; its QTextLayout gets a copy only
    // while it is laid out (see TextDocumentLayout).
    const FormatSpan *formatSpans() const { return m_formatSpans.get(); }
    int formatSpanCount() const { return m_formatSpanCount; }
    void setFormatSpans(const FormatSpan *spans, int count);
    bool formatsInLayout() const { return m_formatsInLayout; }
    void setFormatsInLayout(bool inLayout) { m_formatsInLayout = inLayout; }

    static MatchType checkOpenParenthesis(QTextCursor *cursor, QChar c);
    static MatchType checkClosedParenthesis(QTextCursor *cursor, QChar c);
    static MatchType matchCursorBackward(QTextCursor *cursor);
    static MatchType matchCursorForward(QTextCursor *cursor);
    static bool findPreviousOpenParenthesis(QTextCursor *cursor, bool select = false,
                                            bool onlyInCurrentBlock = false);
    static bool findNextClosingParenthesis(QTextCursor *cursor, bool select = false);
    static bool findPreviousBlockOpenParenthesis(QTextCursor *cursor,
                                                 bool checkStartPosition = false);
    static bool findNextBlockClosingParenthesis(QTextCursor *cursor);

private:
    Q_DISABLE_COPY(TextBlockUserData)
    friend class TextDocumentLayout;

    TextMarks m_marks;
    int m_foldingIndent : 16;
    uint m_folded : 1;
    uint m_ifdefedOut : 1;
    uint m_lexerState : 8;
    uint m_foldingStartIncluded : 1;
    uint m_foldingEndIncluded : 1;
    uint m_formatsInLayout : 1;
    int m_formatSpanCount = 0;
    std::unique_ptr<FormatSpan[]> m_formatSpans;
    Parentheses m_parentheses;
    CodeFormatterData *m_codeFormatterData = nullptr;
    // The layout that lists this block among its folded ones.
    TextDocumentLayout *m_foldedIn = nullptr;
};

} // namespace TextEditor

Q_DECLARE_TYPEINFO(TextEditor::Parenthesis, Q_MOVABLE_TYPE);
Q_DECLARE_TYPEINFO(TextEditor::FormatSpan, Q_PRIMITIVE_TYPE);

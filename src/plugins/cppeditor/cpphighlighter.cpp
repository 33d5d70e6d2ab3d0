/*
 * Colours C++ source one text block at a time and, in the same pass, records the brackets, brace
 * depth and folding data of each block. The only link between blocks is the integer block state,
 * with the lexer state in the low eight bits and the brace depth above them. highlightBlock()
 * unpacks the state of the block before, tokenises the line, gives each token a format through the
 * smaller helpers, and packs the new state at the end. A block's result therefore depends on the
 * one above it. When an edit changes only the depth, the blocks below are shifted in place.
 */
#include "cpphighlighter.h"

#include <cplusplus/simplelexer.h>
#include <cpptools/cpptoolsreuse.h>
#include <cpptools/documentationtags.h>
#include <texteditor/textdocumentlayout.h>

#include <QStringRef>
#include <QTextCharFormat>
#include <QTextDocument>

using namespace CPlusPlus;
using namespace TextEditor;

namespace CppEditor {
namespace Internal {

namespace {

// Indexes into the category table below.
enum Category {
    // The values index the table in categories(), so the order here and there must stay the same.
    NumberFormat,
    StringFormat,
    TypeFormat,
    KeywordFormat,
    PrimitiveTypeFormat,
    OperatorFormat,
    PreprocessorFormat,
    LabelFormat,
    CommentFormat,
    DoxygenCommentFormat,
    DoxygenTagFormat,
    VisualWhitespaceFormat
};

// Bits 0-6 of a lexer state: the kind of the token left open at the end of
// the line; bit 7: the line ended in a continuation.
const int openKindMask = 0x7f;
const int lexerStateMask = 0xff;
// One more than lexerStateMask, so depth and lexer state never overlap. Depth 3 with lexer state 5
// is stored as 3 * 256 + 5 = 773; 773 & 0xff gives 5 back and 773 >> 8 gives 3.
const int braceDepthFactor = 256;

// Keywords without the primitive types, which get their own colour.
bool isPlainKeyword(const Token &tk)
{
    // Relies on the order of the token enum: the range is half open, so T_BOOL and the kinds after
    // it are left to the primitive type test.
    return tk.kind >= T_ALIGNAS && tk.kind < T_BOOL;
}

// Line comments are left out because only block comments take part in folding.
bool isBlockComment(int kind)
{
    return kind == T_COMMENT || kind == T_DOXY_COMMENT;
}

LanguageFeatures highlighterLanguageFeatures()
{
    // Fixed on purpose: the colours must not change with the project, and
    // the Qt words are recognised by text instead.
    LanguageFeatures features;
    features.cxx11 = true;
    features.c99DesignatedInitializers = true;
    return features;
}

const QVector<TextStyle> &categories()
{
    // Position matters: StringFormat is 1, so C_STRING must be the second entry. A new category
    // has to go in at the same place in both lists.
    static const QVector<TextStyle> table{C_NUMBER,        C_STRING,        C_TYPE,
                                          C_KEYWORD,       C_PRIMITIVE_TYPE, C_OPERATOR,
                                          C_PREPROCESSOR,  C_LABEL,          C_COMMENT,
                                          C_DOXYGEN_COMMENT, C_DOXYGEN_TAG,  C_VISUAL_WHITESPACE};
    return table;
}

} // namespace

CppHighlighter::CppHighlighter(QTextDocument *document)
    : SyntaxHighlighter(document)
{
    setTextFormatCategories(categories());
}

void CppHighlighter::highlightBlock(const QString &text)
{
    const int previousState = previousBlockState();
    int lexerState = 0;
    int braceDepth = 0;
    // The value -1 means there is no state to continue from. Unpacked like a normal state it would
    // give lexer state 255 and depth -1.
    if (previousState != -1) {
        lexerState = previousState & lexerStateMask;
        braceDepth = previousState >> 8;
    }
    // Kept unchanged so that a block skipped by the preprocessor can hand on the depth it
    // received.
    const int initialBraceDepth = braceDepth;

    SimpleLexer tokenize;
    tokenize.setLanguageFeatures(highlighterLanguageFeatures());
    // Passing the old lexer state lets a comment left open above continue here. The new state can
    // only be read after this call.
    const Tokens tokens = tokenize(text, lexerState);
    const int newLexerState = tokenize.state() & lexerStateMask;
    // The continuation bit is dropped, so nonzero means that a token was really left open by the
    // line above.
    int initialLexerState = lexerState & openKindMask;

    const QTextBlock block = currentBlock();
    // Starts at the depth before this line, so a line such as "if (x) {" stays at the outer level
    // and only the lines below it are indented.
    int foldingIndent = initialBraceDepth;
    // The code below only ever turns the two flags on, so values from an earlier pass must be
    // cleared first.
    if (TextBlockUserData *userData = TextDocumentLayout::testUserData(block)) {
        userData->setFoldingIndent(0);
        userData->setFoldingStartIncluded(false);
        userData->setFoldingEndIncluded(false);
    }

    // Without tokens the depth and folding indent pass through unchanged. Returning here also
    // keeps first() and last() below from being called on an empty list.
    if (tokens.isEmpty()) {
        setCurrentBlockState(braceDepthFactor * braceDepth + newLexerState);
        TextDocumentLayout::clearParentheses(block);
        if (!text.isEmpty()) {
            if (initialLexerState == T_COMMENT)
                highlightLine(text, 0, text.length(), formatForCategory(CommentFormat));
            else if (initialLexerState == T_DOXY_COMMENT)
                highlightLine(text, 0, text.length(), formatForCategory(DoxygenCommentFormat));
            else
                setFormat(0, text.length(), formatForCategory(VisualWhitespaceFormat));
        }
        TextDocumentLayout::setFoldingIndent(block, foldingIndent);
        return;
    }

    Parentheses parentheses;
    parentheses.reserve(5);
    const int firstNonSpace = int(tokens.first().utf16Start);
    bool expectDirectiveName = false;
    bool commentsOnly = false;

    for (int i = 0; i < tokens.size(); ++i) {
        const Token &tk = tokens.at(i);
        const int start = int(tk.utf16Start);
        const int length = int(tk.utf16Length);

        // Paints the gap before the token, which for the first token is the indentation.
        const int previousTokenEnd = i == 0 ? 0 : int(tokens.at(i - 1).utf16End());
        if (previousTokenEnd != start) {
            setFormat(previousTokenEnd, start - previousTokenEnd,
                      formatForCategory(VisualWhitespaceFormat));
        }

        // Brackets inside strings and comments are part of those tokens, so they are not counted
        // here.
        if (tk.kind == T_LPAREN || tk.kind == T_LBRACE || tk.kind == T_LBRACKET) {
            parentheses.append(Parenthesis(Parenthesis::Opened, text.at(start), start));
            if (tk.kind == T_LBRACE) {
                ++braceDepth;
                // A brace that starts the line belongs to its own fold. At depth 1, a line holding
                // only "{" gets folding indent 2, so the line above it becomes the fold's head.
                if (start == firstNonSpace) {
                    ++foldingIndent;
                    TextDocumentLayout::userData(block)->setFoldingStartIncluded(true);
                }
            }
        } else if (tk.kind == T_RPAREN || tk.kind == T_RBRACE || tk.kind == T_RBRACKET) {
            parentheses.append(Parenthesis(Parenthesis::Closed, text.at(start), start));
            if (tk.kind == T_RBRACE) {
                --braceDepth;
                // With depth 2 before the line, "} else {" drops the indent to 1 at the first
                // brace, and the second raises only the depth, back to 2. A lone "}" keeps indent
                // 2 and is marked as the end of the fold.
                if (braceDepth < foldingIndent) {
                    // A brace that closes the line (or the declaration) ends
                    // its fold on this line; code after it starts lower.
                    if (i == tokens.size() - 1 || tokens.at(i + 1).kind == T_SEMICOLON)
                        TextDocumentLayout::userData(block)->setFoldingEndIncluded(true);
                    else
                        foldingIndent = braceDepth;
                }
            }
        }

        // Copied and cleared at once, so the flag holds for just the one token after the "#".
        const bool highlightAsDirective = expectDirectiveName;
        expectDirectiveName = false;

        if (commentsOnly && !tk.isComment())
            continue;

        if (i == 0 && tk.kind == T_POUND) {
            highlightLine(text, start, length, formatForCategory(PreprocessorFormat));
            expectDirectiveName = true;
        } else if (highlightAsDirective && (isPlainKeyword(tk) || tk.kind == T_IDENTIFIER)
                   && isPPKeyword(text.midRef(start, length))) {
            // A word that is not a known directive does not get here and is tried against the
            // branches below like any other token.
            setFormat(start, length, formatForCategory(PreprocessorFormat));
            const QStringRef name = text.midRef(start, length);
            if (name == QLatin1String("error") || name == QLatin1String("warning")
                || name == QLatin1String("pragma")) {
                // The rest of such a line is free text. In "#error Use 2 threads" the 2 is not
                // coloured as a number. Brackets are still recorded, because that happens before
                // the commentsOnly test.
                commentsOnly = true;
            }
        } else if (tk.kind == T_NUMERIC_LITERAL) {
            setFormat(start, length, formatForCategory(NumberFormat));
        } else if (tk.kind >= T_CHAR_LITERAL && tk.kind <= T_ANGLE_STRING_LITERAL) {
            // The range depends on the order of the token enum. Literals can contain white space,
            // hence highlightLine() and not a plain setFormat().
            highlightLine(text, start, length, formatForCategory(StringFormat));
        } else if (tk.isComment()) {
            // In a comment carried over from the line above, the indentation is part of the
            // comment, so painting starts at the end of the previous token and replaces the format
            // set for the gap.
            const int commentStart = initialLexerState ? previousTokenEnd : start;
            const int commentLength = int(tk.utf16End()) - commentStart;
            if (tk.kind == T_COMMENT || tk.kind == T_CPP_COMMENT)
                highlightLine(text, commentStart, commentLength, formatForCategory(CommentFormat));
            else
                highlightDoxygenComment(text, commentStart, commentLength);

            // The end of a block comment that began on an earlier line closes
            // the fold its first line opened. A continuation after the end
            // does not keep the comment open.
            if (isBlockComment(initialLexerState) && i == 0
                && (tokens.size() > 1 || (newLexerState & openKindMask) == 0)) {
                // Undoes the extra level added where the comment was opened. For a comment opened
                // at depth 0, the closing line starts with depth and indent 1. If the comment is
                // the only token, the indent stays 1 and the line ends the fold; with code after
                // it, the indent becomes 0.
                --braceDepth;
                if (tokens.size() == 1)
                    TextDocumentLayout::userData(block)->setFoldingEndIncluded(true);
                else
                    foldingIndent = qMin(braceDepth, foldingIndent);
                parentheses.append(
                    Parenthesis(Parenthesis::Closed, QLatin1Char('-'), int(tk.utf16End()) - 1));
                initialLexerState = 0;
            }
        } else if (isPlainKeyword(tk)
                   || (tk.kind == T_IDENTIFIER && CppTools::isQtKeyword(text.midRef(start, length)))
                   || tk.isObjCAtKeyword()) {
            // Tested before the label branch, so a Qt keyword followed by a colon is coloured as a
            // keyword.
            setFormat(start, length, formatForCategory(KeywordFormat));
        } else if (tk.isPrimitiveType()) {
            setFormat(start, length, formatForCategory(PrimitiveTypeFormat));
        } else if (tk.isOperator()) {
            setFormat(start, length, formatForCategory(OperatorFormat));
        } else if (i == 0 && tokens.size() > 1 && tk.kind == T_IDENTIFIER
                   && tokens.at(1).kind == T_COLON) {
            // Decided from the tokens alone: an identifier first on the line and a single colon
            // next. "std::" does not match, since "::" is a token kind of its own.
            setFormat(start, length, formatForCategory(LabelFormat));
        } else if (tk.kind == T_IDENTIFIER) {
            highlightWord(text.midRef(start, length), start, length);
        }
    }

    const int lastTokenEnd = int(tokens.last().utf16End());
    // The loop paints only the gaps before tokens, so what follows the last one is handled here.
    if (text.length() > lastTokenEnd) {
        highlightLine(text, lastTokenEnd, text.length() - lastTokenEnd,
                      formatForCategory(VisualWhitespaceFormat));
    }

    // A block comment left open folds until the line that closes it. Only an
    // open kind counts: a continuation after a closed comment opens nothing.
    if (initialLexerState == 0 && (newLexerState & openKindMask) != 0
        && isBlockComment(tokens.last().kind)) {
        // The '+' here pairs with the '-' added where the comment closes. A line in the middle of
        // a comment still has its nonzero initialLexerState and adds no second opening.
        parentheses.append(
            Parenthesis(Parenthesis::Opened, QLatin1Char('+'), int(tokens.last().utf16Start)));
        ++braceDepth;
    }

    TextDocumentLayout::setParentheses(block, parentheses);

    // The preprocessor skipped this block: its braces belong to code that is
    // not compiled, so they must not move the depth of the code after it.
    if (TextDocumentLayout::ifdefedOut(block)) {
        // The parentheses stay stored; only the depth and the indent go back to their values from
        // before the line.
        braceDepth = initialBraceDepth;
        foldingIndent = initialBraceDepth;
    }

    TextDocumentLayout::setFoldingIndent(block, foldingIndent);

    // Shift the depths of the blocks below at once instead of highlighting
    // them again: only their depth would change.
    const int oldState = currentBlockState();
    // currentBlockState() still holds the result of the previous pass here. If the lexer state
    // differs, the text below may split into other tokens, so a shift would not be enough.
    if (oldState != -1 && (oldState & lexerStateMask) == newLexerState) {
        const int oldBraceDepth = oldState >> 8;
        if (oldBraceDepth != braceDepth) {
            // Typing "{" on a line that used to end at depth 1 gives 2 - 1 = 1, and each block
            // reached below moves one level deeper.
            const int delta = braceDepth - oldBraceDepth;
            TextDocumentLayout::FoldValidator foldValidator;
            foldValidator.setup(qobject_cast<TextDocumentLayout *>(document()->documentLayout()));
            QTextBlock next = block.next();
            // Stops at the end of the document or at the first block without a state, which has no
            // stored depth to correct.
            for (int state = next.userState(); next.isValid() && state != -1;
                 state = next.userState()) {
                TextDocumentLayout::changeBraceDepth(next, delta);
                TextDocumentLayout::changeFoldingIndent(next, delta);
                foldValidator.process(next);
                next = next.next();
            }
            foldValidator.finalize();
        }
    }

    // Must come after the shift above, which compares against the old state.
    setCurrentBlockState(braceDepthFactor * braceDepth + newLexerState);
}

// White space inside the range takes the visual white-space style on the
// range's background.
void CppHighlighter::highlightLine(const QString &text, int position, int length,
                                   const QTextCharFormat &format)
{
    // Made on the first white space only: most tokens have none.
    QTextCharFormat visualSpaceFormat;
    bool visualSpaceFormatMade = false;

    // Clamping both ends keeps at() inside the text; an empty or negative range paints nothing.
    const int end = qMin(position + length, text.length());
    int index = qMax(position, 0);
    while (index < end) {
        const bool isSpace = text.at(index).isSpace();
        const int runStart = index;
        // Extends the run while the characters stay of the same sort, so "a  b" is painted as
        // three runs: 0 to 1, 1 to 3 and 3 to 4.
        do {
            ++index;
        } while (index < end && text.at(index).isSpace() == isSpace);
        const int runLength = index - runStart;
        if (isSpace) {
            if (!visualSpaceFormatMade) {
                visualSpaceFormat = formatForCategory(VisualWhitespaceFormat);
                visualSpaceFormat.setBackground(format.background());
                visualSpaceFormatMade = true;
            }
            setFormat(runStart, runLength, visualSpaceFormat);
        }
        else if (format.isCharFormat())
            setFormat(runStart, runLength, format);
    }
}

// Qt's macro names (Q_OBJECT, QT_BEGIN_NAMESPACE) read as types.
void CppHighlighter::highlightWord(QStringRef word, int position, int length)
{
    // The length test comes first because the prefix check reads up to word.at(2).
    if (word.length() <= 2 || word.at(0) != QLatin1Char('Q'))
        return;
    // Accepts the prefixes "Q_" and "QT_". "QTimer" fails here, as its third character is not an
    // underscore.
    if (word.at(1) != QLatin1Char('_')
        && !(word.at(1) == QLatin1Char('T') && word.at(2) == QLatin1Char('_'))) {
        return;
    }
    // A single lower-case letter or digit leaves the whole word unformatted.
    for (int i = 1; i < word.length(); ++i) {
        const QChar ch = word.at(i);
        if (!ch.isUpper() && ch != QLatin1Char('_'))
            return;
    }
    setFormat(position, length, formatForCategory(TypeFormat));
}

// Looks for a backslash or "@", reads the word after it and asks documentationTagKind() whether it
// is a tag. In "/// @param x" the marker is at 4 and the word runs from 5 to 10, so 0 to 4 is
// painted as comment, the six characters from 4 as tag, and the rest after the loop.
void CppHighlighter::highlightDoxygenComment(const QString &text, int position, int length)
{
    const QTextCharFormat commentFormat = formatForCategory(DoxygenCommentFormat);
    const QTextCharFormat tagFormat = formatForCategory(DoxygenTagFormat);

    const QChar *uc = text.unicode();
    const int end = qMin(position + length, text.length());
    int highlighted = qMax(position, 0);
    int index = highlighted;
    while (index < end) {
        const QChar ch = uc[index++];
        if (ch != QLatin1Char('\\') && ch != QLatin1Char('@'))
            continue;
        const int wordStart = index;
        while (index < end && CppTools::isLetterNumberOrUnderscore(uc[index]))
            ++index;
        // For an unknown word, highlighted stays where it is, so that text is painted along with
        // the next stretch of comment.
        if (CppTools::documentationTagKind(uc + wordStart, index - wordStart) != 0) {
            highlightLine(text, highlighted, wordStart - 1 - highlighted, commentFormat);
            // Starts one character earlier to include the marker.
            setFormat(wordStart - 1, index - wordStart + 1, tagFormat);
            highlighted = index;
        }
    }
    // Paints what follows the last tag, or the whole comment if no tag was found.
    highlightLine(text, highlighted, end - highlighted, commentFormat);
}

// Selecting by length and then by first letter leaves at most two string comparisons per word. A
// new directive must be added under its exact length. The names that highlightBlock() treats as
// starting free text must be accepted here too, or that branch is not reached.
bool CppHighlighter::isPPKeyword(const QStringRef &text) const
{
    switch (text.length()) {
    case 2:
        return text.at(0) == QLatin1Char('i') && text == QLatin1String("if");
    case 4:
        if (text.at(0) == QLatin1Char('e'))
            return text == QLatin1String("elif") || text == QLatin1String("else");
        return false;
    case 5:
        switch (text.at(0).unicode()) {
        case 'i':
            return text == QLatin1String("ifdef");
        case 'u':
            return text == QLatin1String("undef");
        case 'e':
            return text == QLatin1String("endif") || text == QLatin1String("error");
        default:
            return false;
        }
    case 6:
        switch (text.at(0).unicode()) {
        case 'i':
            return text == QLatin1String("ifndef") || text == QLatin1String("import");
        case 'd':
            return text == QLatin1String("define");
        case 'p':
            return text == QLatin1String("pragma");
        default:
            return false;
        }
    case 7:
        switch (text.at(0).unicode()) {
        case 'i':
            return text == QLatin1String("include");
        case 'w':
            return text == QLatin1String("warning");
        default:
            return false;
        }
    case 12:
        return text.at(0) == QLatin1Char('i') && text == QLatin1String("include_next");
    default:
        return false;
    }
}

} // namespace Internal
} // namespace CppEditor

/*
 * Decides what the editor adds around typed brackets, quotes and line breaks.
 * insertMatchingBrace() first counts typed characters that merely overwrite existing ones, then
 * looks at the token before the cursor to see whether a quote opens or closes a literal, and
 * finally collects the closers. insertParagraphSeparator() starts at the "{" before the cursor and
 * walks tokens backwards to learn what the brace opens, which selects "}" or "};" and a possible
 * blank line. Both only compute text; the document stays unchanged.
 */
#include "matchingtext.h"

#include "backwardsscanner.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace CPlusPlus {

// The decisions hold for every dialect: all keywords are known.
static LanguageFeatures allFeatures()
{
    LanguageFeatures features;
    // Sets every bit, so each feature flag reads as enabled.
    features.flags = ~quint32(0);
    return features;
}

static bool isOverwritable(QChar ch)
{
    // Openers and "}" are not in the set, so typing one of them is never treated as overwriting.
    return ch == QLatin1Char('"') || ch == QLatin1Char('\'') || ch == QLatin1Char(')')
           || ch == QLatin1Char(';') || ch == QLatin1Char(']');
}

static bool isCharLiteral(int kind)
{
    return kind == T_CHAR_LITERAL || kind == T_WIDE_CHAR_LITERAL || kind == T_UTF16_CHAR_LITERAL
           || kind == T_UTF32_CHAR_LITERAL;
}

// The literal has its closing quote, and no backslash escapes it.
static bool isCompleteLiteral(const QStringRef &text, QChar quote)
{
    const int length = text.length();
    // A lone quote is only the opening one, hence the minimum of two characters.
    return length >= 2 && text.at(length - 1) == quote && text.at(length - 2) != QLatin1Char('\\');
}

// Whether an odd number of backslashes ends right before the position.
static bool isEscaped(const QTextDocument *document, int position)
{
    // Backslashes pair up: after two of them a quote is plain, after one or three it is escaped.
    int backslashes = 0;
    for (int at = position - 1; at >= 0 && document->characterAt(at) == QLatin1Char('\\'); --at)
        ++backslashes;
    return backslashes % 2 == 1;
}

// Closing a class body on the next line reads better with a blank line after
// it, unless code or a "}" follows closely.
static bool shouldInsertNewline(const QTextCursor &cursor)
{
    const QTextDocument *document = cursor.document();
    const int end = document->characterCount();
    int position = cursor.selectionEnd();
    int lineEnds = 0;
    for (; position < end; ++position) {
        const QChar ch = document->characterAt(position);
        if (!ch.isSpace())
            break;
        if (ch == QChar::ParagraphSeparator)
            ++lineEnds;
    }
    // The end of the brace's own line counts as the first line end. A second one means that a
    // blank line is already there, so none is added. At the end of the document characterAt()
    // yields a null character, which is not "}".
    return lineEnds <= 1 && document->characterAt(position) != QLatin1Char('}');
}

// The index of the "<" that opens the template arguments closing at the
// ">" or ">>" at index, or -1 when none does.
static int startOfTemplateArguments(const BackwardsScanner &tk, int index)
{
    int depth = 0;
    // For A<B<int>> the ">>" sets the depth to 2, the inner "<" lowers it to 1, and the "<" after
    // A reaches 0 and is returned. The end-of-file token stops the walk when the brackets do not
    // balance.
    for (int i = index;; --i) {
        switch (tk[i].kind) {
        case T_EOF_SYMBOL:
            return -1;
        case T_GREATER:
            ++depth;
            break;
        case T_GREATER_GREATER:
            depth += 2;
            break;
        case T_LESS:
            if (--depth == 0)
                return i;
            break;
        default:
            break;
        }
    }
}

// The index of the token before the attribute specifiers that end at index
// ("[[nodiscard]]", "alignas(16)", "__attribute__((packed))"), or index when
// none ends there.
static int skipAttributesBackwards(const BackwardsScanner &tk, int index)
{
    for (;;) {
        const int kind = tk[index].kind;
        if (kind == T_RPAREN) {
            // startOfMatchingBrace() takes the index behind the closer and returns that same index
            // when it finds no opener. In "struct alignas(8)", with struct at 0, the ")" at 4
            // leads to the "(" at 2, and the walk goes on at 0.
            const int lparen = tk.startOfMatchingBrace(index + 1);
            if (lparen == index + 1)
                return index;
            const int before = tk[lparen - 1].kind;
            const bool declspec = before == T_IDENTIFIER
                                  && tk.textRef(lparen - 1) == QLatin1String("__declspec");
            if (before != T_ALIGNAS && before != T___ATTRIBUTE__ && !declspec)
                return index;
            index = lparen - 2;
        } else if (kind == T_RBRACKET && tk[index - 1].kind == T_RBRACKET) {
            // "[[" ... "]]" as one pair, not a subscript ending in another.
            const int outer = tk.startOfMatchingBrace(index + 1);
            // The inner "[" must directly follow the outer one. In a[b[0]] the outer bracket is at
            // 1 and the inner one at 3, so this is a subscript and is kept.
            if (outer == index + 1 || tk.startOfMatchingBrace(index) != outer + 1)
                return index;
            index = outer - 1;
        } else {
            return index;
        }
    }
}

bool MatchingText::shouldInsertMatchingText(QChar lookAhead)
{
    switch (lookAhead.unicode()) {
    case ')':
    case ',':
    case ';':
    case ']':
    case '{':
    case '}':
        return true;
    default:
        // The end of a line qualifies too, because Qt reports a paragraph separator there, which
        // counts as space. Before a letter or an opener nothing is inserted, so typing "(" in
        // front of a word adds no ")".
        return lookAhead.isSpace();
    }
}

bool MatchingText::shouldInsertMatchingText(const QTextCursor &cursor)
{
    return shouldInsertMatchingText(cursor.document()->characterAt(cursor.selectionEnd()));
}

QString MatchingText::insertMatchingBrace(const QTextCursor &cursor, const QString &textToProcess,
                                          QChar lookAhead, int *skippedChars)
{
    *skippedChars = 0;
    QTextCursor tc = cursor;
    QString text = textToProcess;
    const QString rest = tc.block().text().mid(tc.positionInBlock());
    const QString trimmedRest = rest.trimmed();

    const bool startsWithQuote = text.startsWith(QLatin1Char('"')) || text.startsWith(QLatin1Char('\''));
    // After a backslash, a typed quote belongs to the literal's content and must not swallow the
    // closing quote behind the cursor.
    if (!(startsWithQuote && isEscaped(tc.document(), tc.selectionEnd()))) {
        for (int i = 0; i < rest.length() && i < text.length(); ++i) {
            if (rest.at(i) != text.at(i) || !isOverwritable(rest.at(i)))
                break;
            ++*skippedChars;
        }
    }

    if (*skippedChars) {
        // Steps over the overwritten characters so that only the new ones are closed. Typing ")("
        // before ")" skips one character and leaves "(" to be matched.
        tc.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, *skippedChars);
        text = text.mid(*skippedChars);
    }

    if (text.isEmpty() || !shouldInsertMatchingText(lookAhead))
        return QString();

    const BackwardsScanner tk(tc, allFeatures(), 20, textToProcess.left(*skippedChars));
    const int last = tk.startToken() - 1;
    const Token token = tk[last];

    const QChar first = text.at(0);
    // The token before the cursor is a literal of the same quote kind. If it is complete, the
    // typed quote starts a new literal and gets a partner; if it is still open, the typed quote
    // closes it and nothing is added.
    if ((first == QLatin1Char('"') && token.isStringLiteral())
        || (first == QLatin1Char('\'') && isCharLiteral(token.kind))) {
        if (text.length() > 1)
            qWarning("handle event compression");
        return isCompleteLiteral(tk.textRef(last), first) ? QString(first) : QString();
    }

    // Closers are appended in typing order. A "{" is closed only in front of ")", as in a call
    // f({}); otherwise the brace waits for the line break handled by insertParagraphSeparator().
    QString result;
    for (const QChar ch : qAsConst(text)) {
        if (ch == QLatin1Char('('))
            result += QLatin1Char(')');
        else if (ch == QLatin1Char('['))
            result += QLatin1Char(']');
        else if (ch == QLatin1Char('"') || ch == QLatin1Char('\''))
            result += ch;
        else if (ch == QLatin1Char('{') && trimmedRest.startsWith(QLatin1Char(')')))
            result += QLatin1Char('}');
    }
    return result;
}

QString MatchingText::insertParagraphSeparator(const QTextCursor &cursor)
{
    const BackwardsScanner tk(cursor, allFeatures(), 20);
    const int lbraceIndex = tk.startToken() - 1;
    if (tk[lbraceIndex].kind != T_LBRACE)
        return QString();
    // Text behind the cursor would end up between the brace and its closer, so nothing is added
    // then.
    if (!cursor.block().text().mid(cursor.positionInBlock()).trimmed().isEmpty())
        return QString();

    const QString closeWithNewline = shouldInsertNewline(cursor) ? QStringLiteral("};\n")
                                                                 : QStringLiteral("};");
    // struct alignas(8) {
    const int tokenIndex = skipAttributesBackwards(tk, lbraceIndex - 1);
    const Token token = tk[tokenIndex];

    // extern "C" {
    if (token.isStringLiteral() && tk[tokenIndex - 1].kind == T_EXTERN)
        return QStringLiteral("}");

    // class A {, struct S : Base<T> {, enum class E : int {, namespace N {
    if (token.kind == T_IDENTIFIER || token.kind == T_GREATER || token.kind == T_GREATER_GREATER
        || token.isPrimitiveType()) {
        // Walks back to the keyword that heads the declaration: "class A : public B" passes B,
        // public, the colon and A before it meets class. A bracket, brace or semicolon ends the
        // search, and the brace then gets the plain "}" at the end.
        for (int i = tokenIndex;; --i) {
            i = skipAttributesBackwards(tk, i);
            const int kind = tk[i].kind;
            if (kind == T_EOF_SYMBOL)
                break;
            if (kind == T_CLASS || kind == T_STRUCT || kind == T_UNION || kind == T_ENUM)
                return closeWithNewline;
            if (kind == T_NAMESPACE)
                return QStringLiteral("}");
            if (kind == T_SEMICOLON || kind == T_LBRACE || kind == T_RBRACE || kind == T_LPAREN
                || kind == T_RPAREN || kind == T_LBRACKET || kind == T_RBRACKET) {
                break;
            }
            // Template arguments may hold parentheses: decltype(x), f(). A
            // class head holds no greater-than: the walk ends there, once.
            if (kind == T_GREATER || kind == T_GREATER_GREATER) {
                // Jumps to the "<", so that a class or struct keyword inside the arguments is not
                // taken for the head of this declaration.
                i = startOfTemplateArguments(tk, i);
                if (i == -1)
                    break;
            }
        }
    }

    if (token.kind == T_NAMESPACE)
        return QStringLiteral("}");

    if (token.kind == T_CLASS || token.kind == T_STRUCT || token.kind == T_UNION
        || token.kind == T_ENUM) {
        // After "typedef struct {" the new name still has to follow the brace, so no semicolon is
        // added.
        if (tk[tokenIndex - 1].kind == T_TYPEDEF)
            return QStringLiteral("}");
        return QStringLiteral("};");
    }

    if (token.kind == T_RPAREN) {
        const int lparenIndex = tk.startOfMatchingBrace(tokenIndex + 1);
        // Without a matching "(" the construct is unclear, and nothing is inserted.
        if (lparenIndex == tokenIndex + 1)
            return QString();
        const int before = tk[lparenIndex - 1].kind;
        if (before == T_IF || before == T_FOR || before == T_WHILE)
            return QStringLiteral("}");
        // A function body and the like.
        return shouldInsertNewline(cursor) ? QStringLiteral("}\n") : QStringLiteral("}");
    }

    // Reached by else, do, try and a bare block, among others.
    return QStringLiteral("}");
}

} // namespace CPlusPlus

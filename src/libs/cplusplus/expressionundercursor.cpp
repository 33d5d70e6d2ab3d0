#include "expressionundercursor.h"

#include "backwardsscanner.h"

#include <QTextCursor>

namespace CPlusPlus {

static bool isMemberAccess(int kind)
{
    return kind == T_DOT || kind == T_ARROW || kind == T_DOT_STAR || kind == T_ARROW_STAR;
}

static bool isCast(int kind)
{
    return kind == T_DYNAMIC_CAST || kind == T_STATIC_CAST || kind == T_CONST_CAST
           || kind == T_REINTERPRET_CAST;
}

// An expression may span many lines (a call whose arguments take a line
// each, a chain of ".arg(...)"), so the earlier lines are bounded by their
// size, not their number: that keeps a pathological document from being
// tokenized whole.
static const int MaxTextLength = 32 * 1024;

BackwardsScanner ExpressionUnderCursor::scanner(const QTextCursor &cursor,
                                                LanguageFeatures languageFeatures)
{
    BackwardsScanner scanner(cursor, languageFeatures, MaxTextLength);
    scanner.setMaxTextLength(MaxTextLength);
    return scanner;
}

ExpressionUnderCursor::ExpressionUnderCursor(LanguageFeatures languageFeatures)
    : m_languageFeatures(languageFeatures)
{
}

QString ExpressionUnderCursor::operator()(const QTextCursor &cursor)
{
    const BackwardsScanner tk = scanner(cursor, m_languageFeatures);
    m_jumpedComma = false;
    const int end = tk.startToken();
    const int start = startOfExpression(tk, end);
    if (start == end)
        return QString();
    return tk.mid(start);
}

int ExpressionUnderCursor::startOfFunctionCall(const QTextCursor &cursor) const
{
    const BackwardsScanner tk = scanner(cursor, m_languageFeatures);
    int index = tk.startToken();
    for (;;) {
        const Token tok = tk[index - 1];
        if (tok.kind == T_EOF_SYMBOL)
            return -1;
        if (tok.kind == T_LPAREN)
            return tk.startPosition() + int(tok.utf16Start);
        if (tok.kind == T_RPAREN) {
            const int matching = tk.startOfMatchingBrace(index);
            if (matching == index)
                return -1;
            index = matching;
        } else {
            --index;
        }
    }
}

// Every way back from a start to an earlier one moves to a smaller index, so
// the walk is a loop; a deep recursion would overflow on long lines.
int ExpressionUnderCursor::startOfExpression(const BackwardsScanner &tk, int index)
{
    for (;;) {
        // A template name with its arguments is one unit.
        if (tk.closedTemplateArgumentLists(index - 1) > 0) {
            const int lessIndex = tk.startOfMatchingBrace(index);
            if (tk[lessIndex - 1].kind == T_IDENTIFIER)
                index = lessIndex - 1;
        }

        bool again = false;
        const int start = step(tk, index, &again);
        if (again) {
            index = start;
            continue;
        }
        if (m_jumpedComma) {
            const Token before = tk[start - 1];
            switch (before.kind) {
            case T_COLON:
            case T_COMMA:
            case T_LBRACE:
            case T_LBRACKET:
            case T_LPAREN:
            case T_QUESTION:
            case T_SEMICOLON:
                break;
            default:
                if (before.isOperator()) {
                    index = start - 1;
                    continue;
                }
                break;
            }
        }
        return start;
    }
}

// One step back from index: the start found, or with *again set the index
// that the expression continues before.
int ExpressionUnderCursor::step(const BackwardsScanner &tk, int index, bool *again)
{
    const auto continueAt = [again](int at) {
        *again = true;
        return at;
    };

    const Token tok = tk[index - 1];
    if (tok.isLiteral() || tok.kind == T_THIS || tok.kind == T_TYPEID)
        return index - 1;

    if (tok.kind == T_SIGNAL || tok.kind == T_SLOT) {
        // connect(obj, SIGNAL: the object before the comma belongs to it.
        if (tk[index - 2].kind == T_COMMA && !m_jumpedComma) {
            m_jumpedComma = true;
            return continueAt(index - 2);
        }
        return index - 1;
    }

    if (tok.kind == T_IDENTIFIER) {
        const int before = tk[index - 2].kind;
        if (before == T_TILDE) {
            const int qualifier = tk[index - 3].kind;
            if (qualifier == T_COLON_COLON || qualifier == T_DOT || qualifier == T_ARROW)
                return continueAt(index - 3);
            return index - 2;
        }
        if (before == T_COLON_COLON)
            return continueAt(index - 1);
        if (isMemberAccess(before))
            return continueAt(index - 2);
        // An Objective-C message: [receiver selector
        if (before == T_IDENTIFIER && tk[index - 3].kind == T_LBRACKET)
            return index - 3;
        return index - 1;
    }

    if (tok.kind == T_RPAREN) {
        int lparenIndex = tk.startOfMatchingBrace(index);
        if (lparenIndex == 0)
            return 0;
        if (lparenIndex == index)
            return index;
        const int before = tk[lparenIndex - 1].kind;
        if (tk.closedTemplateArgumentLists(lparenIndex - 1) > 0) {
            const int lessIndex = tk.startOfMatchingBrace(lparenIndex);
            const int name = tk[lessIndex - 1].kind;
            if (isCast(name))
                return lessIndex - 1;
            if (name == T_IDENTIFIER || name == T_SIGNAL || name == T_SLOT)
                lparenIndex = lessIndex;
        } else if (before == T_RBRACE) {
            const int lbraceIndex = tk.startOfMatchingBrace(lparenIndex);
            if (lbraceIndex != lparenIndex && lbraceIndex >= 0) {
                const int lambdaStart = startOfLambdaCall(tk, lbraceIndex);
                if (lambdaStart != -1)
                    return lambdaStart;
            }
        }
        return continueAt(lparenIndex);
    }

    if (tok.kind == T_RBRACKET) {
        const int lbracketIndex = tk.startOfMatchingBrace(index);
        if (lbracketIndex != index)
            return continueAt(lbracketIndex);
        return index;
    }

    if (tok.kind == T_COLON_COLON) {
        const int before = tk[index - 2].kind;
        if (tk.closedTemplateArgumentLists(index - 2) > 0) {
            const int lessIndex = tk.startOfMatchingBrace(index - 1);
            if (lessIndex != index - 1)
                return continueAt(lessIndex);
            return index - 1;
        }
        if (before == T_IDENTIFIER)
            return continueAt(index - 1);
        return index - 1;
    }

    if (isMemberAccess(tok.kind))
        return continueAt(index - 1);

    return index;
}

// A lambda called in place, []() { ... }(): the index of its "[", or -1 when
// the tokens of the cursor's line before the "{" are no lambda.
int ExpressionUnderCursor::startOfLambdaCall(const BackwardsScanner &tk, int lbraceIndex) const
{
    int j = lbraceIndex;
    while (j >= 0) {
        const int before = tk[j - 1].kind;
        if (before == T_RPAREN) {
            const int lparenIndex = tk.startOfMatchingBrace(j);
            if (lparenIndex == j)
                return -1;
            const int beforeParen = tk[lparenIndex - 1].kind;
            if (beforeParen == T_THROW) {
                j = lparenIndex - 1;
                continue;
            }
            if (beforeParen == T_RBRACKET)
                return tk.startOfMatchingBrace(lparenIndex);
            // The parameters of no lambda: a block after a condition, say.
            return -1;
        }
        if (before == T_RBRACKET)
            return tk.startOfMatchingBrace(j);
        --j;
    }
    return -1;
}

} // namespace CPlusPlus

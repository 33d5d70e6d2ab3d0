// Directive lines: their expansion by a nested run, the defined operator and
// the evaluation of #if and #elif conditions on 32-bit integers.

#include "preprocessor.h"

#include "environment.h"
#include "lexer.h"
#include "macro.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <vector>

namespace CPlusPlus {

QByteArray Preprocessor::expandRestOfLine(PreprocessorToken *tk, PreprocessorToken *lastToken)
{
    if (!continuesDirectiveLine(*tk)) {
        *lastToken = PreprocessorToken();
        return QByteArray();
    }
    const PreprocessorToken first = *tk;
    PreprocessorToken last;
    const bool savedRaw = m_state.readingRaw;
    m_state.readingRaw = true;
    QByteArray joined; // only for tokens that do not lie in this run's bytes
    bool inSource = true;
    do {
        if (tk->source.constData() != m_state.source.constData())
            inSource = false;
        if (!joined.isEmpty() && tk->precededBySpace)
            joined += ' ';
        joined += tk->text();
        last = *tk;
        lex(tk);
    } while (continuesDirectiveLine(*tk));
    m_state.readingRaw = savedRaw;

    QByteArray text = inSource
            ? m_state.source.mid(int(first.byteStart), int(last.byteEnd() - first.byteStart))
            : joined;
    QByteArray result;
    result.reserve(257);
    // The line's run spends from this file's budget.
    const bool fileRun = !m_state.inCondition;
    if (fileRun)
        m_lineBudget = expansionBudget();
    preprocess(m_state.fileName, text, &result, nullptr, /*noLines=*/true,
               /*markExpansions=*/false, /*inCondition=*/true, first.byteStart,
               first.utf16Start, first.line());
    if (fileRun) {
        const bool exhaustedNow = m_lineBudget.exhausted && !m_state.budget.exhausted;
        m_state.budget = m_lineBudget;
        if (exhaustedNow)
            skipRestOfExpansion();
    }
    result.squeeze();
    *lastToken = last;
    return result;
}

void Preprocessor::handleDefined(PreprocessorToken *tk)
{
    const bool savedRaw = m_state.readingRaw;
    m_state.readingRaw = true;
    const PreprocessorToken definedToken = *tk;

    lex(tk);
    const bool parenthesized = tk->is(T_LPAREN);
    if (parenthesized)
        lex(tk);
    if (tk->isNot(T_IDENTIFIER)) {
        m_state.readingRaw = savedRaw;
        return;
    }

    PreprocessorToken operand = *tk;
    lex(tk);
    while (tk->is(T_POUND_POUND)) {
        lex(tk);
        if (tk->isNot(T_IDENTIFIER))
            break;
        operand = paste(operand, *tk);
        lex(tk);
    }
    if (parenthesized && tk->is(T_RPAREN))
        lex(tk);
    pushToken(*tk);

    const Macro *macro = m_environment->lookup(operand.bytesBegin(), int(operand.byteLength));
    if (m_client) {
        const unsigned byteOffset = m_state.byteBase + operand.byteStart;
        const unsigned utf16Offset = m_state.utf16Base + operand.utf16Start;
        if (macro)
            m_client->definitionCheckPassed(byteOffset, utf16Offset, operand.line(), *macro);
        else
            m_client->definitionCheckFailed(byteOffset, utf16Offset,
                                            ByteSpan(operand.bytesBegin(), int(operand.byteLength)));
    }
    *tk = generatedToken(T_NUMERIC_LITERAL, macro ? "1" : "0", definedToken.line());
    tk->precededBySpace = definedToken.precededBySpace;
    m_state.readingRaw = savedRaw;
}

// Evaluates the expanded text of a condition with C's operators. Malformed
// input never fails: a token that starts no operand leaves the value as it
// stands.
class Preprocessor::ExpressionEvaluator
{
public:
    ExpressionEvaluator(Client *client, Environment *environment, const QByteArray &text)
        : m_client(client), m_environment(environment), m_text(text)
    {
        Lexer lexer(m_text.constBegin(), m_text.constEnd());
        lexer.setClassifyKeywords(true);
        lexer.setPreprocessorNumbers(true);
        lexer.setReportComments(false);
        lexer.setAngleStrings(false);
        Token tk;
        do {
            lexer.scan(&tk);
            m_tokens.push_back(tk);
        } while (tk.kind != T_EOF_SYMBOL);
    }

    Value evaluate()
    {
        conditional();
        return m_value;
    }

private:
    // Deeply nested operands stop being read rather than overflow the stack.
    enum { MaxDepth = 1000 };

    const Token &current() const
    {
        return m_index < m_tokens.size() ? m_tokens[m_index] : m_tokens.back();
    }
    unsigned kind() const { return current().kind; }
    void advance() { ++m_index; }
    const char *textOf(const Token &tk) const { return m_text.constData() + tk.byteStart; }

    void conditional();
    void primary();
    void binary(int minimumPrecedence);
    void defined();
    static int precedence(unsigned kind);
    static Value apply(unsigned op, Value left, Value right);
    static int toInt(const char *text, unsigned size);

    Client *m_client;
    Environment *m_environment;
    QByteArray m_text;
    std::vector<Token> m_tokens;
    size_t m_index = 0;
    Value m_value;
    int m_depth = 0;
};

void Preprocessor::ExpressionEvaluator::conditional()
{
    primary();
    binary(0);
    if (kind() != T_QUESTION)
        return;
    advance();
    const Value condition = m_value;
    conditional();
    const Value first = m_value;
    Value second;
    if (kind() == T_COLON) {
        advance();
        conditional();
        second = m_value;
    }
    m_value = condition.value ? first : second;
}

void Preprocessor::ExpressionEvaluator::primary()
{
    if (m_depth >= MaxDepth)
        return;
    ++m_depth;
    const Token &tk = current();
    switch (tk.kind) {
    case T_NUMERIC_LITERAL:
        m_value.kind = 0;
        m_value.value = toInt(textOf(tk), tk.byteLength);
        advance();
        break;
    case T_IDENTIFIER:
        if (tk.byteLength == 7 && !std::memcmp(textOf(tk), "defined", 7)) {
            advance();
            defined();
        } else {
            m_value = Value();
            advance();
        }
        break;
    case T_MINUS:
        advance();
        primary();
        m_value.value = int(0u - unsigned(m_value.value));
        m_value.kind = 0;
        break;
    case T_PLUS:
        advance();
        primary();
        break;
    case T_TILDE:
        advance();
        primary();
        m_value.value = ~m_value.value;
        m_value.kind = 0;
        break;
    case T_EXCLAIM:
        advance();
        primary();
        m_value.value = m_value.value == 0;
        m_value.kind = 0;
        break;
    case T_LPAREN:
        advance();
        conditional();
        if (kind() == T_RPAREN)
            advance();
        break;
    default:
        break;
    }
    --m_depth;
}

void Preprocessor::ExpressionEvaluator::defined()
{
    auto check = [this](const Token &name) {
        const Macro *macro = m_environment->lookup(textOf(name), int(name.byteLength));
        if (m_client) {
            if (macro)
                m_client->definitionCheckPassed(name.byteStart, name.utf16Start, name.startLine, *macro);
            else
                m_client->definitionCheckFailed(name.byteStart, name.utf16Start,
                                                ByteSpan(textOf(name), int(name.byteLength)));
        }
        m_value.kind = 0;
        m_value.value = macro ? 1 : 0;
        advance();
    };
    if (kind() == T_IDENTIFIER) {
        check(current());
    } else if (kind() == T_LPAREN) {
        advance();
        if (kind() == T_IDENTIFIER)
            check(current());
        if (kind() == T_RPAREN)
            advance();
    }
}

int Preprocessor::ExpressionEvaluator::precedence(unsigned kind)
{
    switch (kind) {
    case T_PIPE_PIPE: return 0;
    case T_AMPER_AMPER: return 1;
    case T_PIPE: return 2;
    case T_CARET: return 3;
    case T_AMPER: return 4;
    case T_EQUAL_EQUAL:
    case T_EXCLAIM_EQUAL: return 5;
    case T_LESS:
    case T_LESS_EQUAL:
    case T_GREATER:
    case T_GREATER_EQUAL: return 6;
    case T_LESS_LESS:
    case T_GREATER_GREATER: return 7;
    case T_PLUS:
    case T_MINUS: return 8;
    case T_STAR:
    case T_SLASH:
    case T_PERCENT: return 9;
    default: return -1;
    }
}

void Preprocessor::ExpressionEvaluator::binary(int minimumPrecedence)
{
    while (precedence(kind()) >= 0 && precedence(kind()) >= minimumPrecedence) {
        const unsigned op = kind();
        const int opPrecedence = precedence(op);
        advance();
        const Value left = m_value;
        primary();
        while (precedence(kind()) > opPrecedence)
            binary(precedence(kind()));
        m_value = apply(op, left, m_value);
    }
}

// 32-bit arithmetic that wraps instead of overflowing; unsigned operands
// compare and divide without sign.
Preprocessor::Value Preprocessor::ExpressionEvaluator::apply(unsigned op, Value left, Value right)
{
    Value result;
    result.kind = (left.kind == 1 || right.kind == 1) ? 1 : 0;
    const bool isUnsigned = result.kind == 1;
    const unsigned a = unsigned(left.value);
    const unsigned b = unsigned(right.value);
    const int x = left.value;
    const int y = right.value;
    switch (op) {
    case T_PLUS: result.value = int(a + b); break;
    case T_MINUS: result.value = int(a - b); break;
    case T_STAR: result.value = int(a * b); break;
    case T_AMPER: result.value = int(a & b); break;
    case T_PIPE: result.value = int(a | b); break;
    case T_CARET: result.value = int(a ^ b); break;
    case T_SLASH:
    case T_PERCENT:
        if (b == 0)
            return Value();
        if (isUnsigned)
            result.value = int(op == T_SLASH ? a / b : a % b);
        else if (x == INT_MIN && y == -1)
            result.value = op == T_SLASH ? INT_MIN : 0;
        else
            result.value = op == T_SLASH ? x / y : x % y;
        break;
    case T_LESS_LESS: result.value = int(a << (b & 31)); break;
    case T_GREATER_GREATER:
        if (isUnsigned)
            result.value = int(a >> (b & 31));
        else // arithmetic shift, spelled without relying on signed shifts
            result.value = x < 0 ? int(~(~a >> (b & 31))) : int(a >> (b & 31));
        break;
    case T_EQUAL_EQUAL: result.value = x == y; break;
    case T_EXCLAIM_EQUAL: result.value = x != y; break;
    case T_LESS: result.value = isUnsigned ? a < b : x < y; break;
    case T_LESS_EQUAL: result.value = isUnsigned ? a <= b : x <= y; break;
    case T_GREATER: result.value = isUnsigned ? a > b : x > y; break;
    case T_GREATER_EQUAL: result.value = isUnsigned ? a >= b : x >= y; break;
    case T_AMPER_AMPER: result.value = x != 0 && y != 0; break;
    case T_PIPE_PIPE: result.value = x != 0 || y != 0; break;
    default: break;
    }
    return result;
}

// As strtol at base 0, saturated to 32 bits whatever the width of long;
// suffixes and fractions end the number.
int Preprocessor::ExpressionEvaluator::toInt(const char *text, unsigned size)
{
    unsigned i = 0;
    bool negative = false;
    if (i < size && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    unsigned base = 10;
    if (i < size && text[i] == '0') {
        if (i + 2 < size && (text[i + 1] == 'x' || text[i + 1] == 'X')
                && std::isxdigit(uchar(text[i + 2]))) {
            base = 16;
            i += 2;
        } else {
            base = 8;
        }
    }
    qint64 value = 0;
    const qint64 limit = negative ? qint64(INT_MAX) + 1 : INT_MAX;
    for (; i < size; ++i) {
        const uchar c = uchar(text[i]);
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        if (unsigned(digit) >= base)
            break;
        value = value * base + digit;
        if (value > limit)
            value = limit;
    }
    return negative ? int(-value) : int(value);
}

Preprocessor::Value Preprocessor::evaluateCondition(PreprocessorToken *tk, PreprocessorToken *lastToken)
{
    const QByteArray text = expandRestOfLine(tk, lastToken);
    ExpressionEvaluator evaluator(m_client, m_environment, text);
    return evaluator.evaluate();
}

} // namespace CPlusPlus

// Directive lines: their expansion by a nested run, the defined and
// __has_include operators and the evaluation of #if and #elif conditions in
// the compiler's intmax_t and uintmax_t.

#include "preprocessor.h"

#include "environment.h"
#include "lexer.h"
#include "macro.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <vector>

namespace CPlusPlus {

// Reads the rest of a directive line raw, then expands it in a nested preprocess run and returns
// the expanded text. On return tk is the first token past the line and lastToken the last one on
// it. An empty rest gives an empty result and a default lastToken.
QByteArray Preprocessor::expandRestOfLine(PreprocessorToken *tk, PreprocessorToken *lastToken)
{
    if (!continuesDirectiveLine(*tk)) {
        *lastToken = PreprocessorToken();
        return QByteArray();
    }
    const PreprocessorToken first = *tk;
    PreprocessorToken last;
    const bool savedRaw = m_state.readingRaw;
    // Raw reading keeps macros unexpanded here. The nested run expands them instead, and it has to
    // see "defined X" before X is replaced.
    m_state.readingRaw = true;
    QByteArray joined; // only for tokens that do not lie in this run's bytes
    bool inSource = true;
    do {
        // A token made by an expansion or a paste has its bytes in another buffer, so its offsets
        // cannot slice this run's source. One such token is enough to switch the whole line to the
        // joined spelling.
        if (tk->source.constData() != m_state.source.constData())
            inSource = false;
        if (!joined.isEmpty() && tk->precededBySpace)
            joined += ' ';
        joined += tk->text();
        last = *tk;
        lex(tk);
    } while (continuesDirectiveLine(*tk));
    m_state.readingRaw = savedRaw;

    // The slice keeps spacing and offsets exactly as written, so a position in the nested run plus
    // the start of the first token is a position in this run's source.
    QByteArray text = inSource
            ? m_state.source.mid(int(first.byteStart), int(last.byteEnd() - first.byteStart))
            : joined;
    QByteArray result;
    result.reserve(257);
    // The line's run spends from this file's budget.
    const bool fileRun = !m_state.inCondition;
    // Set before the nested run, which spends from it, and copied back afterwards. A line expanded
    // while already in a condition leaves m_lineBudget as its outer run set it.
    if (fileRun)
        m_lineBudget = expansionBudget();
    preprocess(m_state.fileName, text, &result, nullptr, /*noLines=*/true,
               /*markExpansions=*/false, /*inCondition=*/true, first.byteStart,
               first.utf16Start, first.line());
    if (fileRun) {
        // Compared before the budget is copied back, since afterwards the two flags are equal and
        // a line that has just used up the budget could not be told from an earlier one.
        const bool exhaustedNow = m_lineBudget.exhausted && !m_state.budget.exhausted;
        m_state.budget = m_lineBudget;
        if (exhaustedNow)
            skipRestOfExpansion();
    }
    result.squeeze();
    *lastToken = last;
    return result;
}

// Replaces "defined X" or "defined ( X )" by a generated 1 or 0 that takes the operator's line and
// leading space. The operand is read raw, as expanding it would test the macro's replacement and
// not its name.
void Preprocessor::handleDefined(PreprocessorToken *tk)
{
    const bool savedRaw = m_state.readingRaw;
    m_state.readingRaw = true;
    const PreprocessorToken definedToken = *tk;

    lex(tk);
    const bool parenthesized = tk->is(T_LPAREN);
    if (parenthesized)
        lex(tk);
    // Without a name there is nothing to look up, so no literal is generated and tk stays at the
    // token found. The raw state has to be restored on this early way out too.
    if (tk->isNot(T_IDENTIFIER)) {
        m_state.readingRaw = savedRaw;
        return;
    }

    PreprocessorToken operand = *tk;
    lex(tk);
    // An operand may be pasted together: for "defined(A ## B)" the loop joins the two names and
    // the lookup below is for AB. A "##" without a name after it ends the loop with what was
    // joined so far.
    while (tk->is(T_POUND_POUND)) {
        lex(tk);
        if (tk->isNot(T_IDENTIFIER))
            break;
        operand = paste(operand, *tk);
        lex(tk);
    }
    if (parenthesized && tk->is(T_RPAREN))
        lex(tk);
    // Finding the end of the operand took one token too many. It is handed back so that it follows
    // the generated literal, which takes its place in tk.
    pushToken(*tk);

    const Macro *macro = m_environment->lookup(operand.bytesBegin(), int(operand.byteLength));
    // The operators count as defined although the environment has no macro for them. The client is
    // still told that the check failed, because there is no Macro to pass on.
    const bool holds = macro || hasIncludeOperator(operand.bytesBegin(), operand.byteLength);
    if (m_client) {
        // Offsets in the operand count from the start of this run's text. The bases shift them to
        // the place where that text begins, which expandRestOfLine hands to the nested run.
        const unsigned byteOffset = m_state.byteBase + operand.byteStart;
        const unsigned utf16Offset = m_state.utf16Base + operand.utf16Start;
        if (macro)
            m_client->definitionCheckPassed(byteOffset, utf16Offset, operand.line(), *macro);
        else
            m_client->definitionCheckFailed(byteOffset, utf16Offset,
                                            ByteSpan(operand.bytesBegin(), int(operand.byteLength)));
    }
    *tk = generatedToken(T_NUMERIC_LITERAL, holds ? "1" : "0", definedToken.line());
    tk->precededBySpace = definedToken.precededBySpace;
    m_state.readingRaw = savedRaw;
}

// __has_builtin counts among the operators that "defined" and #ifdef see,
// as with the compiler: libstdc++ tests for it before it asks.
int Preprocessor::hasIncludeOperator(const char *name, unsigned size)
{
    // The name points into a longer text and has no terminator, so the size is compared first and
    // memcmp then stays within the name. The result tells the operators apart: 0 is none, and
    // handleHasInclude tests for 3.
    if (size == 13 && !std::memcmp(name, "__has_include", 13))
        return 1;
    if (size == 18 && !std::memcmp(name, "__has_include_next", 18))
        return 2;
    if (size == 13 && !std::memcmp(name, "__has_builtin", 13))
        return 3;
    return 0;
}

namespace {

// The compiler's built-ins that guard declarations in the standard library
// and whose uses the parser reads: with them, std::is_aggregate,
// std::has_unique_object_representations and std::launder are declared.
// __is_same stays out: without it std::is_same keeps the partial
// specialization that the model can match.
bool isKnownBuiltin(const QByteArray &name)
{
    static const char *const builtins[] = {"__builtin_is_constant_evaluated",
                                           "__builtin_launder",
                                           "__has_unique_object_representations",
                                           "__is_aggregate"};
    for (const char *builtin : builtins) {
        // QByteArray compares the characters here, not the pointers. A name that is not listed
        // makes __has_builtin yield 0, so a header takes its branch for compilers without that
        // built-in.
        if (name == builtin)
            return true;
    }
    return false;
}

} // namespace

// __has_include ( header-name ), the name spelled out or made by macros as
// #include takes it, becomes 1 when the client would find the file;
// __has_builtin ( identifier ) becomes 1 for the built-ins above. A macro
// of the operator's name wins, as with the compiler.
void Preprocessor::handleHasInclude(PreprocessorToken *tk, bool next)
{
    // This test has to precede any reading of operands: a macro of this name is expanded like
    // other identifiers and its arguments belong to it.
    if (m_environment->lookup(tk->bytesBegin(), int(tk->byteLength))) {
        if (handleIdentifier(tk))
            lex(tk);
        return;
    }
    const bool savedRaw = m_state.readingRaw;
    m_state.readingRaw = true;
    const PreprocessorToken operatorToken = *tk;

    lex(tk);
    // The operand of __has_builtin is a single token, read raw and compared by its spelling. A
    // missing "(" or an empty pair of parentheses leaves the answer at 0.
    if (hasIncludeOperator(operatorToken.bytesBegin(), operatorToken.byteLength) == 3) {
        bool known = false;
        if (tk->is(T_LPAREN)) {
            lex(tk);
            if (tk->isNot(T_RPAREN) && tk->isNot(T_EOF_SYMBOL)) {
                known = isKnownBuiltin(tk->text());
                lex(tk);
            }
            if (tk->is(T_RPAREN))
                lex(tk);
        }
        pushToken(*tk);
        *tk = generatedToken(T_NUMERIC_LITERAL, known ? "1" : "0", operatorToken.line());
        tk->precededBySpace = operatorToken.precededBySpace;
        m_state.readingRaw = savedRaw;
        return;
    }
    QByteArray name;
    if (tk->is(T_LPAREN)) {
        // Angle strings are on for just the one token after "(", so that <vector> arrives whole.
        // Left on, they would turn a later less-than sign of the condition into the start of a
        // header name.
        m_state.lexer->setAngleStrings(true);
        lex(tk);
        m_state.lexer->setAngleStrings(false);
        if (tk->is(T_STRING_LITERAL) || tk->is(T_ANGLE_STRING_LITERAL)) {
            name = tk->text();
            lex(tk);
            if (tk->is(T_RPAREN))
                lex(tk);
        } else {
            // The tokens up to the ")" after expansion, spelled as written.
            pushToken(*tk);
            // The header name comes from macros, so expansion is switched on for this stretch.
            // With HDR defined as <vector>, the tokens "<", "vector" and ">" are joined to
            // "<vector>" again.
            m_state.readingRaw = false;
            int depth = 0;
            for (;;) {
                lex(tk);
                if (tk->is(T_EOF_SYMBOL)) {
                    // The end of a macro's expansion also shows up as an end-of-file token, with
                    // an empty source. Stopping there would cut the name off after its first
                    // macro; a real end of the text does end the loop.
                    if (tk->fromExpansion && tk->source.isEmpty())
                        continue; // an expansion's marker
                    break;
                }
                // Parentheses inside the name are counted and kept in it. The ")" met at depth 0
                // is the operator's own and is not added.
                if (tk->is(T_LPAREN))
                    ++depth;
                else if (tk->is(T_RPAREN) && depth-- == 0)
                    break;
                if (!name.isEmpty() && tk->precededBySpace)
                    name += ' ';
                name += tk->text();
            }
            // Back to raw before reading past ")", so that the token handed back below is read in
            // the same way as after a spelled-out name.
            m_state.readingRaw = true;
            if (tk->is(T_RPAREN))
                lex(tk);
        }
    }
    pushToken(*tk);

    bool found = false;
    // The minimum size keeps a lone quote from serving as both the opening and the closing
    // delimiter, and keeps the length passed to mid() from going negative.
    const bool quoted = name.size() >= 2 && name.startsWith('"') && name.endsWith('"');
    const bool angle = name.size() >= 2 && name.startsWith('<') && name.endsWith('>');
    if (m_client && (quoted || angle)) {
        // The _next form takes precedence over the kind of delimiter. Without a client nothing is
        // looked up and the answer stays 0.
        const Client::IncludeType type = next ? Client::NextInclude
                : quoted ? Client::QuotedInclude : Client::AngleInclude;
        found = m_client->includeResolves(QString::fromUtf8(name.mid(1, name.size() - 2)), type);
    }
    *tk = generatedToken(T_NUMERIC_LITERAL, found ? "1" : "0", operatorToken.line());
    tk->precededBySpace = operatorToken.precededBySpace;
    m_state.readingRaw = savedRaw;
}

// Evaluates the expanded text of a condition with the compiler's operators
// and types. Division by zero where it is evaluated makes the condition an
// error, which does not hold; other malformed input never fails: a token
// that starts no operand leaves the value as it stands.
class Preprocessor::ExpressionEvaluator
{
public:
    // Scans the whole text at once, so the parser only moves an index. The end-of-file token is
    // stored as well, which means m_tokens is never empty.
    ExpressionEvaluator(Client *client, Environment *environment, const QByteArray &text,
                        bool digitSeparators)
        : m_client(client), m_environment(environment), m_text(text)
    {
        Lexer lexer(m_text.constBegin(), m_text.constEnd());
        // Needed for true and false to arrive as their own kinds; as plain identifiers both would
        // count as 0.
        lexer.setClassifyKeywords(true);
        // A preprocessing number is one token even when malformed, so number() sees text such as
        // 12abc whole and can reject it.
        lexer.setPreprocessorNumbers(true);
        lexer.setDigitSeparators(digitSeparators);
        lexer.setReportComments(false);
        lexer.setAngleStrings(false);
        Token tk;
        do {
            lexer.scan(&tk);
            m_tokens.push_back(tk);
        } while (tk.kind != T_EOF_SYMBOL);
    }

    // Runs the parser once over the stored tokens. An error met anywhere replaces the result with
    // a default Value, whatever was computed after it. An empty condition gives a default Value
    // too.
    Value evaluate()
    {
        expression();
        return m_error ? Value() : m_value;
    }

private:
    // Deeply nested operands stop being read rather than overflow the stack.
    enum { MaxDepth = 1000 };

    const Token &current() const
    {
        // The index may run past the end, as advance() does not check it. The last token,
        // end-of-file, is then returned again, and as neither operand nor operator it stops the
        // parser.
        return m_index < m_tokens.size() ? m_tokens[m_index] : m_tokens.back();
    }
    unsigned kind() const { return current().kind; }
    void advance() { ++m_index; }
    const char *textOf(const Token &tk) const { return m_text.constData() + tk.byteStart; }

    void expression();
    void conditional();
    void alternatives();
    void primary();
    void binary(int minimumPrecedence);
    void defined();
    static int precedence(unsigned kind);
    Value apply(unsigned op, Value left, Value right);
    static Value shift(Value left, Value right, bool toLeft);
    Value number(const char *text, unsigned size);
    static Value character(const char *text, unsigned size);

    Client *m_client;
    Environment *m_environment;
    // Own copy of the text: the tokens hold offsets into it, which textOf() resolves.
    QByteArray m_text;
    std::vector<Token> m_tokens;
    size_t m_index = 0;
    // The parser's single result register: parse methods leave their value here, so a caller that
    // still needs a left operand or a condition must copy it before parsing on. A kind of 1 means
    // unsigned, 0 signed.
    Value m_value;
    int m_depth = 0;
    // A counter rather than a flag, because left-out operands nest. Above zero, a division by zero
    // is not an error; the tokens are still parsed so that the index moves past them.
    int m_unevaluated = 0; // inside operands that && || and ?: leave out
    bool m_error = false;
};

// expression: conditional-expression, expression "," conditional-expression
void Preprocessor::ExpressionEvaluator::expression()
{
    conditional();
    while (kind() == T_COMMA) {
        advance();
        conditional();
    }
}

// Parses one operand, folds the binary operators that follow it, and then looks for "?", which
// binds more loosely than all of them.
void Preprocessor::ExpressionEvaluator::conditional()
{
    primary();
    binary(0);
    if (kind() == T_QUESTION)
        alternatives();
}

// "?" expression ":" conditional-expression. Alternatives nest without a
// primary between them, so they count towards the depth too.
void Preprocessor::ExpressionEvaluator::alternatives()
{
    if (m_depth >= MaxDepth)
        return;
    ++m_depth;
    advance();
    // Kept now because parsing the alternatives overwrites m_value. In "1 ? 2 : 1/0" it is true,
    // so the second alternative is parsed as unevaluated and its division by zero does no harm:
    // the result is 2.
    const bool holds = m_value.value != 0;
    m_unevaluated += !holds;
    expression();
    m_unevaluated -= !holds;
    const Value first = m_value;
    // Stays a default Value when the ":" is missing.
    Value second;
    if (kind() == T_COLON) {
        advance();
        m_unevaluated += holds;
        conditional();
        m_unevaluated -= holds;
        second = m_value;
    }
    m_value = holds ? first : second;
    // The type comes from both alternatives, also the one not chosen. "(1 ? -1 : 0u) > 0" holds,
    // since -1 becomes the largest unsigned value.
    m_value.kind = first.kind | second.kind;
    --m_depth;
}

// Reads one operand with its unary operators and leaves it in m_value. Binary operators are left
// to binary(), so "-1 + 2" negates only the 1 and gives 1.
void Preprocessor::ExpressionEvaluator::primary()
{
    // Returns without taking a token. The callers' loops still end, because each pass of theirs
    // advances past an operator of its own.
    if (m_depth >= MaxDepth)
        return;
    ++m_depth;
    const Token &tk = current();
    switch (tk.kind) {
    case T_NUMERIC_LITERAL:
        m_value = number(textOf(tk), tk.byteLength);
        advance();
        break;
    case T_CHAR_LITERAL:
    case T_WIDE_CHAR_LITERAL:
    case T_UTF16_CHAR_LITERAL:
    case T_UTF32_CHAR_LITERAL:
        m_value = character(textOf(tk), tk.byteLength);
        advance();
        break;
    case T_TRUE:
    case T_FALSE:
        m_value = Value();
        m_value.value = tk.kind == T_TRUE;
        advance();
        break;
    case T_IDENTIFIER:
        if (tk.byteLength == 7 && !std::memcmp(textOf(tk), "defined", 7)) {
            advance();
            defined();
        } else {
            // A name that is left after expansion has no macro to give it a value and counts as 0.
            m_value = Value();
            advance();
        }
        break;
    case T_MINUS:
        advance();
        primary();
        // Negated as unsigned, since negating the smallest qint64 would overflow. The kind stays
        // as it is, so -1u is the largest unsigned value.
        m_value.value = qint64(0u - quint64(m_value.value));
        break;
    case T_PLUS:
        advance();
        primary();
        break;
    case T_TILDE:
        advance();
        primary();
        m_value.value = ~m_value.value;
        break;
    case T_EXCLAIM:
        advance();
        primary();
        m_value.value = m_value.value == 0;
        // The result of "!" is a signed 0 or 1 even for an unsigned operand.
        m_value.kind = 0;
        break;
    case T_LPAREN:
        advance();
        expression();
        if (kind() == T_RPAREN)
            advance();
        break;
    default:
        // Other keywords are names that no macro has.
        if (tk.isKeyword()) {
            m_value = Value();
            advance();
        }
        break;
    }
    --m_depth;
}

// Counterpart of handleDefined for a "defined" that is still in the expanded text. It works on the
// stored tokens and sets m_value directly; without a name the value is left as it was.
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
        m_value.value = macro || hasIncludeOperator(textOf(name), name.byteLength);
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

// A higher number binds tighter. Tokens that are no binary operator, among them ",", "?", ":", ")"
// and end-of-file, give -1, which ends binary() and leaves them to its callers.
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

// Precedence climbing with the left operand already in m_value. In "1 + 2 * 3" the inner loop sees
// "*" (9) above "+" (8) and folds 2 * 3 to 6 before 1 is added. In "10 - 4 - 3" the second "-" is
// not higher, so 6 is computed first and the result is 3. Recursion goes at most through the ten
// levels.
void Preprocessor::ExpressionEvaluator::binary(int minimumPrecedence)
{
    while (precedence(kind()) >= 0 && precedence(kind()) >= minimumPrecedence) {
        const unsigned op = kind();
        const int opPrecedence = precedence(op);
        advance();
        const Value left = m_value;
        // The left side alone settles the result, so the right operand is parsed as unevaluated:
        // "0 && 1/0" is 0 and no error. The count drops again only after the tighter operators of
        // that operand are folded.
        const bool decided = (op == T_AMPER_AMPER && left.value == 0)
                || (op == T_PIPE_PIPE && left.value != 0);
        m_unevaluated += decided;
        primary();
        while (precedence(kind()) > opPrecedence)
            binary(precedence(kind()));
        m_unevaluated -= decided;
        m_value = apply(op, left, m_value);
    }
}

// 64-bit arithmetic that wraps instead of overflowing; an unsigned operand
// makes the other unsigned, except for the count of a shift.
Preprocessor::Value Preprocessor::ExpressionEvaluator::apply(unsigned op, Value left, Value right)
{
    Value result;
    result.kind = left.kind | right.kind;
    const bool isUnsigned = result.kind == 1;
    const quint64 a = quint64(left.value);
    const quint64 b = quint64(right.value);
    const qint64 x = left.value;
    const qint64 y = right.value;
    switch (op) {
    // The sums and products are formed in quint64, where wrapping is defined, and converted back.
    // The bits are the same for signed and unsigned operands.
    case T_PLUS: result.value = qint64(a + b); break;
    case T_MINUS: result.value = qint64(a - b); break;
    case T_STAR: result.value = qint64(a * b); break;
    case T_AMPER: result.value = qint64(a & b); break;
    case T_PIPE: result.value = qint64(a | b); break;
    case T_CARET: result.value = qint64(a ^ b); break;
    case T_SLASH:
    case T_PERCENT:
        // Tested before either kind of division, as dividing by zero is undefined even where the
        // result is thrown away.
        if (b == 0) {
            if (!m_unevaluated)
                m_error = true;
            return Value();
        }
        // The smallest qint64 divided by -1 does not fit in 64 bits and can trap, so the quotient
        // is given as the wrapped value and the remainder as 0 without dividing.
        if (isUnsigned)
            result.value = qint64(op == T_SLASH ? a / b : a % b);
        else if (x == LLONG_MIN && y == -1)
            result.value = op == T_SLASH ? LLONG_MIN : 0;
        else
            result.value = op == T_SLASH ? x / y : x % y;
        break;
    case T_LESS_LESS:
    case T_GREATER_GREATER:
        return shift(left, right, op == T_LESS_LESS);
    case T_EQUAL_EQUAL: result.value = x == y; result.kind = 0; break;
    case T_EXCLAIM_EQUAL: result.value = x != y; result.kind = 0; break;
    // The operands' common type picks the comparison, while the result itself is signed. "-1 < 0u"
    // compares 18446744073709551615 with 0 and is false.
    case T_LESS: result.value = isUnsigned ? a < b : x < y; result.kind = 0; break;
    case T_LESS_EQUAL: result.value = isUnsigned ? a <= b : x <= y; result.kind = 0; break;
    case T_GREATER: result.value = isUnsigned ? a > b : x > y; result.kind = 0; break;
    case T_GREATER_EQUAL: result.value = isUnsigned ? a >= b : x >= y; result.kind = 0; break;
    case T_AMPER_AMPER: result.value = x != 0 && y != 0; result.kind = 0; break;
    case T_PIPE_PIPE: result.value = x != 0 || y != 0; result.kind = 0; break;
    default: break;
    }
    return result;
}

// As the compiler shifts: a negative count shifts the other way, a count
// past the width leaves 0, or -1 for a negative signed value shifted right.
Preprocessor::Value Preprocessor::ExpressionEvaluator::shift(Value left, Value right, bool toLeft)
{
    quint64 count = quint64(right.value);
    // A negative count turns the direction round: "8 << -1" becomes 8 >> 1, which is 4. An
    // unsigned count is never negative; a huge one falls under the limit of 64 below.
    if (right.kind == 0 && right.value < 0) {
        toLeft = !toLeft;
        count = 0u - count;
    }
    Value result;
    // The count's type has no say in the result, unlike the operands in apply().
    result.kind = left.kind;
    const quint64 a = quint64(left.value);
    const bool negative = left.kind == 0 && left.value < 0;
    // Counts of 64 and more are answered without shifting, as C++ leaves such shifts of a 64-bit
    // value undefined. For -8 >> 1 the last line takes ~a = 7, shifts it to 3 and inverts that to
    // -4.
    if (toLeft)
        result.value = count >= 64 ? 0 : qint64(a << count);
    else if (count >= 64)
        result.value = negative ? -1 : 0;
    else // arithmetic shift, spelled without relying on signed shifts
        result.value = negative ? qint64(~(~a >> count)) : qint64(a >> count);
    return result;
}

// An integer literal: decimal, octal, hexadecimal or binary, with digit
// separators and the suffixes u, l, ll and z. A value past intmax_t is
// unsigned; a floating literal or a bad digit or suffix is an error.
Preprocessor::Value Preprocessor::ExpressionEvaluator::number(const char *text, unsigned size)
{
    unsigned i = 0;
    unsigned base = 10;
    if (size >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        i = 2;
    } else if (size >= 2 && text[0] == '0' && (text[1] == 'b' || text[1] == 'B')) {
        base = 2;
        i = 2;
    } else if (size >= 1 && text[0] == '0') {
        base = 8;
    }
    quint64 value = 0;
    // The leading 0 of an octal literal is itself a digit, so a plain "0" is complete. After "0x"
    // or "0b" a digit must still follow, or the literal is an error.
    bool digits = base == 8;
    bool badDigit = false;
    for (; i < size; ++i) {
        const uchar c = uchar(text[i]);
        if (c == '\'')
            continue;
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        // A digit too large for the base is noted and scanning goes on, so 08 and 0b12 are
        // rejected below and not split at the bad digit.
        if (unsigned(digit) >= base)
            badDigit = true;
        value = value * base + unsigned(digit);
        digits = true;
    }
    Value result;
    result.value = qint64(value);
    result.kind = value > quint64(LLONG_MAX);
    bool floating = false;
    bool badSuffix = false;
    int longs = 0;
    bool u = false;
    bool z = false;
    for (; i < size; ++i) {
        const char c = text[i];
        // In a hexadecimal literal "e" is a digit, so there it is "p" that marks an exponent.
        if (c == '.' || (base != 16 && (c == 'e' || c == 'E'))
                || (base == 16 && (c == 'p' || c == 'P'))) {
            floating = true;
        } else if ((c == 'u' || c == 'U') && !u) {
            u = true;
        } else if ((c == 'l' || c == 'L') && !longs && !z) {
            // Both letters of "ll" must have the same case. In 10ull this takes two characters at
            // once; in 10lL the second letter is left over and counts as a bad suffix.
            longs = i + 1 < size && text[i + 1] == c ? 2 : 1;
            i += longs - 1;
        } else if ((c == 'z' || c == 'Z') && !longs && !z) {
            z = true;
        } else if (!floating || !std::isalnum(uchar(c))) {
            badSuffix = true;
        }
    }
    // Unlike a division by zero, a malformed literal is an error even in an operand that is left
    // out, so "0 && 1.5" fails the whole condition.
    if (floating || badSuffix || badDigit || !digits) {
        m_error = true;
        return Value();
    }
    // The suffix can only add unsignedness; a value past LLONG_MAX is unsigned already.
    if (u)
        result.kind = 1;
    return result;
}

// Decodes one escape sequence and moves i past it. On entry i is at the character after the
// backslash and must be below size. "\x1F" gives 1 * 16 + 15 = 31, and "\101" gives 65.
static unsigned decodeEscape(const char *text, unsigned size, unsigned *i)
{
    const char c = text[(*i)++];
    switch (c) {
    case 'n': return '\n';
    case 't': return '\t';
    case 'v': return '\v';
    case 'b': return '\b';
    case 'r': return '\r';
    case 'f': return '\f';
    case 'a': return '\a';
    case 'e': return 27;
    case 'x': {
        unsigned value = 0;
        while (*i < size && std::isxdigit(uchar(text[*i]))) {
            const char d = text[(*i)++];
            // Setting bit 0x20 turns an upper-case letter into lower case, so one subtraction
            // serves both.
            value = value * 16 + unsigned(d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10);
        }
        return value;
    }
    case 'u':
    case 'U': {
        unsigned value = 0;
        for (int n = c == 'u' ? 4 : 8; n > 0 && *i < size && std::isxdigit(uchar(text[*i])); --n) {
            const char d = text[(*i)++];
            value = value * 16 + unsigned(d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10);
        }
        return value;
    }
    default:
        if (c >= '0' && c <= '7') {
            unsigned value = unsigned(c - '0');
            // An octal escape ends after three digits, the first being taken above; a hexadecimal
            // one runs on as long as digits follow.
            for (int n = 1; n < 3 && *i < size && text[*i] >= '0' && text[*i] <= '7'; ++n)
                value = value * 8 + unsigned(text[(*i)++] - '0');
            return value;
        }
        // Other characters stand for themselves, as in an escaped quote or backslash.
        return uchar(c);
    }
}

// A character literal as the compiler reads it on this platform: a plain
// char is signed, several in one literal make an int; wchar_t is a signed
// 32-bit type, char16_t and char32_t are unsigned.
Preprocessor::Value Preprocessor::ExpressionEvaluator::character(const char *text, unsigned size)
{
    unsigned i = 0;
    while (i < size && text[i] != '\'')
        ++i;
    const QByteArray prefix(text, int(i));
    ++i;
    // The closing quote is left out if there is one; an unterminated literal is read to its end.
    const unsigned end = size > i && text[size - 1] == '\'' ? size - 1 : size;
    std::vector<unsigned> chars;
    while (i < end) {
        if (text[i] == '\\' && i + 1 < end) {
            ++i;
            chars.push_back(decodeEscape(text, end, &i));
        } else {
            chars.push_back(uchar(text[i++]));
        }
    }
    Value result;
    if (chars.empty())
        return result;
    if (prefix == "u" || prefix == "U") {
        result.kind = 1;
        // With several characters in a prefixed literal the last one counts.
        result.value = prefix == "u" ? chars.back() & 0xffff : chars.back();
    } else if (prefix == "L") {
        result.value = qint32(chars.back());
    } else if (chars.size() == 1) {
        // The narrowing to qint8 gives the sign of a plain char: '\xff' is -1.
        result.value = qint8(uchar(chars.front()));
    } else {
        quint32 value = 0;
        for (unsigned c : chars)
            value = (value << 8) | (c & 0xff);
        result.value = qint32(value);
    }
    return result;
}

// Expands the line first and then evaluates the resulting text, so macros and operators have been
// replaced when the parser runs. tk and lastToken are left as expandRestOfLine sets them.
Preprocessor::Value Preprocessor::evaluateCondition(PreprocessorToken *tk, PreprocessorToken *lastToken)
{
    const QByteArray text = expandRestOfLine(tk, lastToken);
    ExpressionEvaluator evaluator(m_client, m_environment, text, m_languageFeatures.cxx14);
    return evaluator.evaluate();
}

} // namespace CPlusPlus

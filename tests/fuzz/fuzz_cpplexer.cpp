// The C++ lexer over a whole text and over its lines one by one, each line's
// lexer taking the state the previous one left. The first byte gives the
// language features, the second the lexer's switches (1 comments, 2 keywords,
// 4 angle strings, 8 preprocessing numbers, 16 not on a new line, 32 «<::» as
// C++11 reads it). Tokens must move forward, stay inside their text and hold
// their interned text.

#include <cplusplus/control.h>
#include <cplusplus/lexer.h>
#include <cplusplus/literals.h>
#include <cplusplus/token.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace CPlusPlus;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool hasLiteral(const Token &tok)
{
    return tok.kind == T_IDENTIFIER || tok.isLiteral();
}

// Lexes text (NUL-terminated after its size) and answers the kinds.
std::vector<int> lexText(const std::string &text, LanguageFeatures features, unsigned switches,
                         Control *control, int *state)
{
    Lexer lexer(text.data(), text.data() + text.size());
    lexer.setControl(control);
    lexer.setLanguageFeatures(features);
    lexer.setReportComments(switches & 1);
    lexer.setClassifyKeywords(switches & 2);
    lexer.setAngleStrings(switches & 4);
    lexer.setPreprocessorNumbers(switches & 8);
    if (switches & 16)
        lexer.setStartsOnNewLine(false);
    lexer.setScopeAfterLess(switches & 32);
    if (state)
        lexer.setState(*state);

    std::vector<int> kinds;
    quint32 previousEnd = 0;
    quint32 previousUtf16End = 0;
    for (;;) {
        Token tok;
        lexer.scan(&tok);
        check(tok.kind <= T_Q_GADGET);
        check(tok.byteStart >= previousEnd);
        check(tok.utf16Start >= previousUtf16End);
        check(quint64(tok.byteStart) + tok.byteLength <= text.size());
        check(std::strlen(Token::name(tok.kind)) < 64);
        if (control && hasLiteral(tok)) {
            check(tok.literal != nullptr);
            const Literal *literal = tok.literal;
            check(literal->size() <= tok.byteLength);
            check(literal->chars()[literal->size()] == '\0');
            // The interned text is a piece of the token's own text.
            const std::string own = text.substr(tok.byteStart, tok.byteLength);
            check(own.find(std::string(literal->chars(), literal->size())) != std::string::npos);
        }
        kinds.push_back(int(tok.kind));
        if (tok.kind == T_EOF_SYMBOL)
            break;
        check(tok.byteLength > 0);
        check(kinds.size() <= text.size() + 1);
        previousEnd = tok.byteStart + tok.byteLength;
        previousUtf16End = tok.utf16Start + tok.utf16Length;
    }
    if (state)
        *state = lexer.state();
    return kinds;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2 || size > 1 << 16)
        return 0;
    LanguageFeatures features;
    features.flags = data[0] & 0x3f;
    const unsigned switches = data[1];
    const std::string text(reinterpret_cast<const char *>(data) + 2, size - 2);

    Control control;
    const std::vector<int> plain = lexText(text, features, switches, nullptr, nullptr);
    check(lexText(text, features, switches, &control, nullptr) == plain);

    // Line by line, as an editor lexes its blocks.
    int state = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lexText(text.substr(start, end - start), features, switches, &control, &state);
        check((state & 0x7f) <= T_RAW_UTF32_STRING_LITERAL);
        start = end + 1;
    }
    return 0;
}

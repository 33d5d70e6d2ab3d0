// The editor's token scanners over arbitrary text: the line lexer over every
// line with the state carried, for no features, the input's and all of them;
// then, in a document of the text, the backwards scanner, the expression
// under the cursor, the call start and the matching text at several cursor
// positions. The first byte gives the language features. Tokens must stay
// inside their text, walks must end on the empty token, and every answer must
// lie before the cursor.

#include "fuzzapplication.h"

#include <cplusplus/backwardsscanner.h>
#include <cplusplus/expressionundercursor.h>
#include <cplusplus/matchingtext.h>
#include <cplusplus/simplelexer.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

using namespace CPlusPlus;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkTokens(const QString &line, const Tokens &tokens)
{
    quint32 previousEnd = 0;
    for (const Token &tok : tokens) {
        check(tok.kind != T_EOF_SYMBOL && tok.kind <= T_Q_GADGET);
        check(tok.utf16Start >= previousEnd);
        check(tok.utf16End() <= quint32(line.size()));
        previousEnd = tok.utf16End();
    }
}

void lexLines(const QStringList &lines, LanguageFeatures features, bool skipComments)
{
    SimpleLexer tokenize;
    tokenize.setLanguageFeatures(features);
    tokenize.setSkipComments(skipComments);
    int state = 0;
    for (const QString &line : lines) {
        const Tokens tokens = tokenize(line, state);
        checkTokens(line, tokens);
        state = tokenize.state();
        for (int offset : {0, int(line.size()) / 2, int(line.size())}) {
            const int at = SimpleLexer::tokenAt(tokens, offset);
            if (at != -1) {
                check(int(tokens.at(at).utf16Start) <= offset);
                check(int(tokens.at(at).utf16End()) >= offset);
            }
            const int before = SimpleLexer::tokenBefore(tokens, offset);
            check(before >= at);
            if (before != -1)
                check(int(tokens.at(before).utf16Start) <= offset);
        }
    }
}

// The document's text before the cursor, blocks joined by line feeds.
QString textBefore(const QTextCursor &cursor)
{
    QString text;
    for (QTextBlock block = cursor.document()->firstBlock(); block != cursor.block();
         block = block.next()) {
        text += block.text();
        text += QLatin1Char('\n');
    }
    return text + cursor.block().text().left(cursor.positionInBlock());
}

bool isCloser(int kind)
{
    return kind == T_RPAREN || kind == T_RBRACKET || kind == T_RBRACE || kind == T_GREATER;
}

void scanBackwards(const QTextCursor &cursor, LanguageFeatures features)
{
    const QString before = textBefore(cursor);
    const BackwardsScanner scanner(cursor, features, 3);
    int index = scanner.startToken();
    for (; scanner[index - 1].kind != T_EOF_SYMBOL; --index) {
        const Token tok = scanner[index - 1];
        check(before.endsWith(scanner.mid(index - 1)));
        check(scanner.textRef(index - 1).size() == int(tok.utf16Length));
        const int position = scanner.startPosition() + int(tok.utf16Start);
        check(position >= 0 && position + int(tok.utf16Length) <= cursor.position());
        if (isCloser(tok.kind)) {
            const int match = scanner.startOfMatchingBrace(index);
            check(match <= index);
        }
        const int lineStart = scanner.startOfLine(index);
        check(lineStart <= index);
    }
    // Past the limit every token is the empty one.
    check(scanner[index - 2].kind == T_EOF_SYMBOL);
    check(scanner[index - 100].kind == T_EOF_SYMBOL);

    ExpressionUnderCursor expressionUnderCursor(features);
    check(before.endsWith(expressionUnderCursor(cursor)));
    const int call = expressionUnderCursor.startOfFunctionCall(cursor);
    if (call != -1) {
        check(call < cursor.position());
        check(cursor.document()->characterAt(call) == QLatin1Char('('));
    }
}

void matchText(const QTextCursor &cursor)
{
    const QChar lookAhead = cursor.document()->characterAt(cursor.position());
    const QString rest = cursor.block().text().mid(cursor.positionInBlock());
    for (const char *typed : {"(", "[", "{", "\"", "'", ")", "]", ";", "\"\"", "()"}) {
        const QString text = QString::fromLatin1(typed);
        int skipped = -1;
        const QString inserted = MatchingText::insertMatchingBrace(cursor, text, lookAhead, &skipped);
        check(skipped >= 0 && skipped <= text.size() && skipped <= rest.size());
        for (const QChar ch : inserted)
            check(QStringLiteral(")]}\"'").contains(ch));
    }
    MatchingText::shouldInsertMatchingText(cursor);
    const QString closing = MatchingText::insertParagraphSeparator(cursor);
    check(closing.isEmpty() || closing == QLatin1String("}") || closing == QLatin1String("};")
          || closing == QLatin1String("}\n") || closing == QLatin1String("};\n"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 1 << 16)
        return 0;
    FuzzSupport::ensureGuiApplication();

    LanguageFeatures features;
    features.flags = data[0] & 0x3f;
    LanguageFeatures allFeatures;
    allFeatures.flags = ~quint32(0);
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, int(size - 1));

    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const LanguageFeatures f : {LanguageFeatures(), features, allFeatures}) {
        lexLines(lines, f, false);
        lexLines(lines, f, true);
    }

    QTextDocument doc;
    doc.setPlainText(text);
    const int end = doc.characterCount() - 1;
    QList<int> positions;
    for (int i = 0; i <= 4; ++i)
        positions.append(end * i / 4);
    // And right behind the first characters the scanners look for.
    for (int at = 0; at < end && positions.size() < 16; ++at) {
        if (QStringLiteral(".>:)]}{\"',").contains(doc.characterAt(at)))
            positions.append(at + 1);
    }

    for (const int position : qAsConst(positions)) {
        QTextCursor cursor(&doc);
        cursor.setPosition(position);
        scanBackwards(cursor, features);
        matchText(cursor);
    }
    return 0;
}

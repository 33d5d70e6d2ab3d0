#pragma once

#include "token.h"

#include <QString>
#include <QVector>

namespace CPlusPlus {

using Tokens = QVector<Token>;

// Tokenizes one line of an editor's text at a time, starting in the state the
// previous line ended in, so that highlighters and the token scanners need
// no parse of the file. Token offsets are UTF-16 positions in the line;
// identifiers and literals carry no interned text, their text is the line's.
class SimpleLexer
{
public:
    SimpleLexer();

    LanguageFeatures languageFeatures() const { return m_languageFeatures; }
    void setLanguageFeatures(LanguageFeatures features) { m_languageFeatures = features; }

    bool skipComments() const { return m_skipComments; }
    void setSkipComments(bool skip) { m_skipComments = skip; }

    bool preprocessorMode() const { return m_preprocessorMode; }
    void setPreprocessorMode(bool on) { m_preprocessorMode = on; }

    // The lexer state after the last line tokenized.
    int state() const { return m_lastState; }
    // Whether the last line tokenized ended with a line continuation.
    bool endedJoined() const { return m_endedJoined; }

    // A state of -1 starts afresh; any other value restarts in its low byte
    // (highlighters keep their own data in the upper bits of a block state).
    Tokens operator()(const QString &text, int state = 0);

    // The last token whose range, both ends included, holds the offset; -1
    // when none does.
    static int tokenAt(const Tokens &tokens, int utf16Offset);
    // The last token that starts at or before the offset; -1 when none does.
    static int tokenBefore(const Tokens &tokens, int utf16Offset);
    // Tokenizes the text (comments included) and answers the token at the
    // offset, or an empty token.
    static Token tokenAt(const QString &text, int utf16Offset, int state,
                         LanguageFeatures languageFeatures);

private:
    int m_lastState = 0;
    LanguageFeatures m_languageFeatures;
    bool m_skipComments = false;
    bool m_endedJoined = false;
    bool m_preprocessorMode = false;
};

} // namespace CPlusPlus

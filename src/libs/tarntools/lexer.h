#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct TNLexer;

namespace tarn {

struct Token
{
    quint16 type = 0; // 0 invalid, 70 end of text
    quint16 len = 0;  // in characters
    quint32 loc = 0;  // row in the low 19 bits, column from 1 above; 0 for none
    QByteArray val;
    QString sourcePath;
};

// Tokens of Tarn text without a parse, for highlighting and parameter text.
class Lexer
{
public:
    Lexer() = default;
    ~Lexer();

    void setStream(const QByteArray &text, const QString &path);
    Token nextToken();
    Token peekToken(int offset);
    // Every token, comments and an unfinished comment included.
    QList<Token> tokens(const QByteArray &text, const QString &path);

private:
    Q_DISABLE_COPY(Lexer)

    QByteArray m_text; // the engine lexer reads it in place
    QString m_sourcePath;
    QByteArray m_pathBytes; // the engine lexer keeps a pointer to them
    TNLexer *m_lex = nullptr;
};

} // namespace tarn

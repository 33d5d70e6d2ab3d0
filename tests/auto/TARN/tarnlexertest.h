#pragma once

// Helpers shared by the lexer and token stream tests.

#include <TARN/tnlex.h>

#include <QString>
#include <QStringList>

#include <cstdarg>
#include <cstdio>

namespace TarnLexerTest {

// Collects what is logged as "source:row:col message", or the bare message
// when it has no file; levels other than errors are marked.
inline void collectingLogger(int level, void *data, const char *file, uint32_t loc,
                             const char *format, va_list args)
{
    char text[512];
    vsnprintf(text, sizeof(text), format, args);
    QString line = QString::fromUtf8(text);
    if (file) {
        line = QStringLiteral("%1:%2:%3 %4").arg(QString::fromUtf8(file)).arg(TN_LOC_ROW(loc))
                   .arg(TN_LOC_COL(loc)).arg(line);
    }
    if (level != TN_Error)
        line.prepend(QStringLiteral("level %1: ").arg(level));
    static_cast<QStringList *>(data)->append(line);
}

// "kind(text)@row:col", the text left out where it is the kind's name.
inline QString describe(const TNToken &t)
{
    const QString name = QString::fromLatin1(tn_tokenName(t.tok));
    const QString text = QString::fromUtf8(t.val, t.len);
    QString result = name;
    if (text != name && !text.isEmpty())
        result += QLatin1Char('(') + text + QLatin1Char(')');
    return result + QStringLiteral("@%1:%2").arg(TN_LOC_ROW(t.loc)).arg(TN_LOC_COL(t.loc));
}

} // namespace TarnLexerTest

#pragma once

#include "utils_global.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>

namespace Utils {

class ORBELIN_UTILS_EXPORT FormattedPiece
{
public:
    FormattedPiece(const QString &text, const QTextCharFormat &format = QTextCharFormat())
        : text(text), format(format)
    {}

    QString text;
    QTextCharFormat format;
};

// Turns process output with SGR colour sequences into formatted pieces. Fed
// chunk by chunk: a sequence cut at a chunk's end is completed by the next
// chunk, and a format stays in force until it is reset.
class ORBELIN_UTILS_EXPORT AnsiEscapeCodeHandler
{
public:
    // The input's format is the base in which unformatted text is shown.
    QList<FormattedPiece> parseText(const FormattedPiece &input);
    void closeFormatScope();

private:
    void applyParameters(const QStringList &parameters, const QTextCharFormat &base,
                         QTextCharFormat *format);
    void openScope(const QTextCharFormat &format);

    bool m_scopeClosed = true;
    QTextCharFormat m_scopeFormat;
    QString m_pendingText;
    // What the pending sequence's parameters have given so far.
    QStringList m_pendingParameters;
    QString m_pendingNumber;
};

} // namespace Utils

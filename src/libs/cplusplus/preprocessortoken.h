#pragma once

#include "token.h"

#include <QByteArray>

namespace CPlusPlus {

// A token with the bytes it was read from: a whole file's for lexed tokens,
// only its own text for squeezed macro-body tokens and generated ones.
class PreprocessorToken : public Token
{
public:
    QByteArray source;

    bool is(unsigned k) const { return kind == k; }
    bool isNot(unsigned k) const { return kind != k; }
    unsigned line() const { return startLine; }

    const char *bytesBegin() const { return source.constData() + byteStart; }
    QByteArray text() const { return QByteArray(bytesBegin(), int(byteLength)); }
    bool textIs(const char *text, unsigned size) const;

    // Keeps only the token's own text, so a macro body does not hold its
    // whole file alive.
    void squeeze();
};

} // namespace CPlusPlus

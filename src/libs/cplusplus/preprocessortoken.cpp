/*
 * Compares a token's text in place and cuts its buffer down.
 */
#include "preprocessortoken.h"

#include <cstring>

namespace CPlusPlus {

bool PreprocessorToken::textIs(const char *t, unsigned size) const
{
    return byteLength == size && std::memcmp(bytesBegin(), t, size) == 0;
}

void PreprocessorToken::squeeze()
{
    if (byteStart == 0 && unsigned(source.size()) == byteLength)
        return;
    // text() reads from byteStart, so the offset is reset afterwards.
    source = text();
    byteStart = 0;
}

} // namespace CPlusPlus

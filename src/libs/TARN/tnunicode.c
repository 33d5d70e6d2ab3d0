#include "tnunicode.h"
#include "tnunicode_p.h"

/* Length from the lead byte alone, so counting never reads past the range. */
static int leadLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF8)
        return 4;
    return 0;
}

unsigned int tn_decodeUtf8(const char *bytes, int *length)
{
    static const unsigned char leadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    const unsigned char *b = (const unsigned char *)bytes;
    const int n = leadLength(b[0]);
    unsigned int cp = b[0] & leadMask[n];
    int i;
    /* a terminator ends the text: never read past it */
    for (i = 1; i < n; i++) {
        if (b[i] == 0) {
            if (length)
                *length = 0;
            return 0;
        }
        cp = (cp << 6) | (b[i] & 0x3Fu);
    }
    if (length)
        *length = n;
    return n ? cp : 0;
}

int tn_validUtf8Length(const char *bytes)
{
    const unsigned char *b = (const unsigned char *)bytes;
    const int n = b[0] == 0 ? 0 : b[0] < 0x80 ? 1 : b[0] < 0xC2 ? 0 : leadLength(b[0]);
    if (n <= 1)
        return n;
    for (int i = 1; i < n; i++) {
        if ((b[i] & 0xC0) != 0x80)
            return 0; /* also a zero byte: never read past the text */
    }
    /* The second byte bounds out overlong forms, surrogates and what lies past U+10FFFF. */
    if ((b[0] == 0xE0 && b[1] < 0xA0) || (b[0] == 0xED && b[1] > 0x9F)
        || (b[0] == 0xF0 && b[1] < 0x90) || (b[0] == 0xF4 && b[1] > 0x8F) || b[0] > 0xF4)
        return 0;
    return n;
}

int tn_countUtf8Chars(const char *bytes, int length)
{
    int count = 0;
    int pos = 0;
    while (pos < length) {
        const int n = leadLength((unsigned char)bytes[pos]);
        if (n == 0)
            break;
        pos += n;
        count++;
    }
    return count;
}

static TNCategory category(unsigned int cp)
{
    if (cp < TN_CATEGORY_LOW_LIMIT) {
        const unsigned int block = tn_categoryIndexLow[cp >> TN_CATEGORY_LOW_SHIFT];
        return (TNCategory)tn_categoryBlocksLow[(block << TN_CATEGORY_LOW_SHIFT)
                                                + (cp & ((1u << TN_CATEGORY_LOW_SHIFT) - 1))];
    }
    if (cp < TN_CODE_POINT_LIMIT) {
        const unsigned int block
            = tn_categoryIndexHigh[(cp - TN_CATEGORY_LOW_LIMIT) >> TN_CATEGORY_HIGH_SHIFT];
        return (TNCategory)tn_categoryBlocksHigh[(block << TN_CATEGORY_HIGH_SHIFT)
                                                 + (cp & ((1u << TN_CATEGORY_HIGH_SHIFT) - 1))];
    }
    return TN_Cn;
}

int tn_isLetter(unsigned int cp)
{
    const TNCategory c = category(cp);
    return c >= TN_Lu && c <= TN_Lo;
}

int tn_isDigit(unsigned int cp)
{
    return category(cp) == TN_Nd;
}

int tn_isSpace(unsigned int cp)
{
    const TNCategory c = category(cp);
    return c == TN_Zs || c == TN_Zl || c == TN_Zp || c == TN_Cc;
}

int tn_isForbiddenChar(unsigned int cp)
{
    switch (cp) {
    case '"': case '*': case ',': case ';': case '<': case '=': case '>': case '?':
    case '\\': case '|': case '~':
        return 1;
    default:
        return 0;
    }
}

#include "tnunicode.h"
#include "tnunicode_p.h"

unsigned int tn_decodeUtf8(const char *bytes, int *length)
{
    const unsigned char *b = (const unsigned char *)bytes;
    unsigned int cp = 0;
    int n = 0;
    if (b[0] < 0x80) {
        cp = b[0];
        n = 1;
    } else if (b[0] < 0xE0) {
        cp = ((b[0] & 0x1Fu) << 6) | (b[1] & 0x3Fu);
        n = 2;
    } else if (b[0] < 0xF0) {
        cp = ((b[0] & 0x0Fu) << 12) | ((b[1] & 0x3Fu) << 6) | (b[2] & 0x3Fu);
        n = 3;
    } else if (b[0] < 0xF8) {
        cp = ((b[0] & 0x07u) << 18) | ((b[1] & 0x3Fu) << 12) | ((b[2] & 0x3Fu) << 6)
             | (b[3] & 0x3Fu);
        n = 4;
    }
    if (length)
        *length = n;
    return cp;
}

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

/*
 * Copies a piece of source text into a NUL-terminated buffer with its hash, so that later
 * comparisons can reject on hash and size before reading characters. A numeric literal also works
 * out its kind from its spelling once, in the constructor, and packs it into a flag word. An
 * identifier hands itself to a visitor or matcher, which decides what happens.
 */
#include "literals.h"

#include "matcher.h"
#include "namevisitor.h"

#include <cstring>

namespace CPlusPlus {

// The size is widened before adding 1, so the largest quint32 can't wrap to an empty buffer.
Literal::Literal(const char *chars, quint32 size)
    : m_chars(new char[size_t(size) + 1])
    , m_size(size)
    , m_hashCode(hashCode(chars, size))
{
    // With size 0, chars may be null, which memcpy doesn't allow.
    if (size)
        std::memcpy(m_chars, chars, size);
    m_chars[size] = '\0';
}

Literal::~Literal()
{
    delete[] m_chars;
}

// Bytes count as signed chars, so bytes of 0x80 and above subtract.
quint32 Literal::hashCode(const char *chars, quint32 size)
{
    quint32 h = 0;
    for (quint32 i = 0; i < size; ++i) {
        const quint32 b = (h << 4) + quint32(qint32(static_cast<signed char>(chars[i])));
        // Folds bits 28 to 31 into bits 5 to 8, then keeps 28 bits.
        h = (b ^ ((b >> 23) & 0x1e0)) & 0x0fffffff;
    }
    return h;
}

bool Literal::equalTo(const Literal *other) const
{
    if (!other)
        return false;
    if (other == this)
        return true;
    if (m_hashCode != other->m_hashCode || m_size != other->m_size)
        return false;
    return std::strcmp(m_chars, other->m_chars) == 0;
}

NumericLiteral::NumericLiteral(const char *chars, quint32 size)
    : Literal(chars, size)
{
    // Leaves early because F is a digit here: the kind stays IntKind and suffixes set no flag.
    if (size >= 2 && chars[0] == '0' && (chars[1] == 'x' || chars[1] == 'X')) {
        m_flags |= HexadecimalBit;
        return;
    }

    auto isSuffix = [](char c) {
        return c == 'F' || c == 'L' || c == 'U' || c == 'f' || c == 'l' || c == 'u';
    };
    // Steps back over the suffix letters: «10UL» leaves p at 1, the «0».
    qint64 p = qint64(size) - 1;
    while (p >= 0 && isSuffix(chars[p]))
        --p;
    if (p < 0)
        p = 0;

    NumericKind kind = IntKind;
    for (qint64 i = 0; i < p; ++i) {
        if (chars[i] == '.') {
            kind = DoubleKind;
            break;
        }
    }

    for (qint64 i = p; i < qint64(size); ++i) {
        const char c = chars[i];
        if (c == 'L' || c == 'l') {
            // «1.5L» arrives as DoubleKind and becomes LongDoubleKind.
            if (kind == DoubleKind) {
                kind = LongDoubleKind;
            } else if (i + 1 < qint64(size) && (chars[i + 1] == 'L' || chars[i + 1] == 'l')) {
                kind = LongLongKind;
                ++i;
            } else {
                kind = LongKind;
            }
        } else if (c == 'F' || c == 'f') {
            kind = FloatKind;
        } else if (c == 'U' || c == 'u') {
            m_flags |= UnsignedSuffixBit;
        }
    }
    // Kinds fit in the low byte, below the flag bits.
    m_flags |= quint32(kind);
}

void Identifier::accept0(NameVisitor *visitor) const
{
    visitor->visit(this);
}

bool Identifier::match0(const Name *otherName, Matcher *matcher) const
{
    if (const Identifier *other = otherName->asNameId())
        return matcher->match(this, other);
    return false;
}

} // namespace CPlusPlus

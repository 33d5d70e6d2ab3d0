#pragma once

#include "name.h"

#include <QtGlobal>

namespace CPlusPlus {

template <typename T> class LiteralTable;

// A text interned once per document by the Control; occurrences compare by
// pointer. Only the Control's tables create and delete literals.
class Literal
{
public:
    Literal(const char *chars, quint32 size);
    Literal(const Literal &) = delete;
    Literal &operator=(const Literal &) = delete;
    virtual ~Literal();

    const char *chars() const { return m_chars; }
    quint32 size() const { return m_size; }
    quint32 hashCode() const { return m_hashCode; }

    static quint32 hashCode(const char *chars, quint32 size);

    bool equalTo(const Literal *other) const;

private:
    template <typename T> friend class LiteralTable;

    Literal *m_next = nullptr; // bucket chain of the Control's table
    char *m_chars;
    quint32 m_size;
    quint32 m_hashCode;
};

// Character, string, raw, @ and angle-bracket literals and file names.
class StringLiteral : public Literal
{
public:
    StringLiteral(const char *chars, quint32 size) : Literal(chars, size) {}
};

class NumericLiteral : public Literal
{
public:
    enum NumericKind {
        IntKind,
        FloatKind,
        DoubleKind,
        LongDoubleKind,
        LongKind,
        LongLongKind
    };

    NumericLiteral(const char *chars, quint32 size);

    NumericKind numericKind() const { return NumericKind(m_flags & 0xff); }
    bool isHexadecimal() const { return m_flags & HexadecimalBit; }
    bool isUnsignedSuffix() const { return m_flags & UnsignedSuffixBit; }

    bool isInt() const { return numericKind() == IntKind; }
    bool isFloat() const { return numericKind() == FloatKind; }
    bool isDouble() const { return numericKind() == DoubleKind; }
    bool isLongDouble() const { return numericKind() == LongDoubleKind; }
    bool isLong() const { return numericKind() == LongKind; }
    bool isLongLong() const { return numericKind() == LongLongKind; }

private:
    enum { HexadecimalBit = 1 << 8, UnsignedSuffixBit = 1 << 9 };
    quint32 m_flags = 0;
};

// A word of the source: a piece of text and the simplest name.
class Identifier : public Literal, public Name
{
public:
    Identifier(const char *chars, quint32 size) : Literal(chars, size) {}

    const Identifier *identifier() const override { return this; }
    const Identifier *asNameId() const override { return this; }

    void accept0(NameVisitor *visitor) const override;
    bool match0(const Name *otherName, Matcher *matcher) const override;
};

} // namespace CPlusPlus

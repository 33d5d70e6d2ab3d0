/*
 * Checks whether a sample of file content fits magic rules: masked byte strings, regular
 * expressions or numbers at given offsets. The constructor does the preparation once: it decodes
 * the value, sets up the mask and picks a match function, which matches() then calls. A rule that
 * cannot be set up has no match function and matches nothing. Sub-rules narrow a rule down, since
 * one of them has to match as well, while a matcher joins several rules as alternatives.
 */
#include "mimemagicrule_p.h"
#include "mimemagicrulematcher_p.h"

#include "../stringutils.h"

#include <QRegularExpression>
#include <QtEndian>

#include <cstring>

namespace Utils::Internal {

class MimeMagicRulePrivate
{
public:
    using MatchFunction = bool (*)(const MimeMagicRulePrivate &d, const QByteArray &data);

    bool operator==(const MimeMagicRulePrivate &other) const
    {
        return type == other.type && value == other.value && startPos == other.startPos
            && endPos == other.endPos && mask == other.mask && pattern == other.pattern
            && number == other.number && numberMask == other.numberMask
            && matchFunction == other.matchFunction;
    }

    MimeMagicRule::Type type;
    QByteArray value;
    int startPos;
    int endPos;
    // Text as passed in, except in a valid string rule, where it holds the decoded bytes, one for
    // each byte of pattern.
    QByteArray mask;
    QRegularExpression regexp;
    QByteArray pattern;
    // Number and mask of number rules in the byte order of the data as it lies
    // in memory, so that matching reads the sample in the machine's order.
    quint32 number = 0;
    quint32 numberMask = 0;
    // Null marks an unusable rule; isValid() and matches() test this rather than type.
    MatchFunction matchFunction = nullptr;
};

// Indexed by the enum's values, so the order here must follow the enum; type() and typeName() both
// rely on it.
static const char *const magicRuleTypes[] = {
    "invalid", "string", "regexp", "host16", "host32",
    "big16", "big32", "little16", "little32", "byte"
};

static void setError(QString *errorString, const QString &message)
{
    if (errorString)
        *errorString = message;
}

// Offsets before the sample are clipped to its start.
static int firstOffset(const MimeMagicRulePrivate &d)
{
    return qMax(d.startPos, 0);
}

// Tries the offsets up to and including endPos, as far as the whole pattern fits. With endPos 4, a
// 4-byte pattern and 6 bytes of data, last is min(4, 2) = 2; with less data than pattern it is
// negative and the loop does not run. Mask and pattern have equal length, which setUpString()
// ensures.
static bool matchString(const MimeMagicRulePrivate &d, const QByteArray &data)
{
    const int patternSize = d.pattern.size();
    const int last = qMin(d.endPos, data.size() - patternSize);
    const char *pattern = d.pattern.constData();
    const char *mask = d.mask.constData();
    for (int offset = firstOffset(d); offset <= last; ++offset) {
        const char *sample = data.constData() + offset;
        int k = 0;
        while (k < patternSize && (sample[k] & mask[k]) == (pattern[k] & mask[k]))
            ++k;
        if (k == patternSize)
            return true;
    }
    return false;
}

static bool matchRegExp(const MimeMagicRulePrivate &d, const QByteArray &data)
{
    // The text ends at the first zero byte; offsets count characters.
    const int length = int(qstrnlen(data.constData(), uint(data.size())));
    QString text = QString::fromUtf8(data.constData(), length);
    // Equal positions set no end, so the search runs to the end of the text; otherwise the text is
    // cut at endPos, and a match has to lie wholly before it.
    if (d.endPos != d.startPos)
        text.truncate(qMax(d.endPos, 0));
    return d.regexp.match(text, firstOffset(d)).hasMatch();
}

template <typename T>
static bool matchNumber(const MimeMagicRulePrivate &d, const QByteArray &data)
{
    const T mask = T(d.numberMask);
    const T expected = T(d.number) & mask;
    const int last = qMin(d.endPos, data.size() - int(sizeof(T)));
    for (int offset = firstOffset(d); offset <= last; ++offset) {
        T sample;
        // Copied, because an offset such as 1 need not be aligned for T.
        std::memcpy(&sample, data.constData() + offset, sizeof(T));
        if ((sample & mask) == expected)
            return true;
    }
    return false;
}

static bool isOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

// Decodes the escapes of a string rule's value.
static QByteArray makePattern(const QByteArray &value)
{
    QByteArray pattern;
    pattern.reserve(value.size());
    const char *p = value.constData();
    const char *const end = p + value.size();
    while (p < end) {
        if (*p != '\\') {
            pattern.append(*p++);
            continue;
        }
        // A backslash at the very end stands for a zero byte.
        if (++p == end) {
            pattern.append('\0');
            break;
        }
        if (*p == 'x') {
            ++p;
            char c = 0;
            // At most two digits are read: "\x1f" gives 1, then 1 * 16 + 15 = 31.
            for (int i = 0; i < 2 && p < end; ++i, ++p) {
                const int digit = Utils::hexDigitValue(*p);
                if (digit >= 0)
                    c = char(c * 16 + digit);
            }
            pattern.append(c);
        } else if (isOctalDigit(*p)) {
            const char first = *p;
            char c = char(*p++ - '0');
            if (p < end && isOctalDigit(*p)) {
                c = char(c * 8 + (*p++ - '0'));
                // A third digit is taken only after a first digit up to 3, which keeps the value
                // within a byte: "\377" is 255, while "\400" reads as "\40" (32) followed by a
                // plain "0".
                if (first <= '3' && p < end && isOctalDigit(*p))
                    c = char(c * 8 + (*p++ - '0'));
            }
            pattern.append(c);
        } else if (*p == 'n') {
            pattern.append('\n');
            ++p;
        } else if (*p == 'r') {
            pattern.append('\r');
            ++p;
        } else {
            pattern.append(*p++);
        }
    }
    pattern.squeeze();
    return pattern;
}

static bool setUpString(MimeMagicRulePrivate &d, QString *errorString)
{
    d.pattern = makePattern(d.value);
    if (d.mask.isEmpty()) {
        // Full bits make the masked comparison exact, so matchString() needs no separate path for
        // rules without a mask.
        d.mask.fill(char(0xff), d.pattern.size());
    } else {
        // Needs "0x" and at least one byte in hex. After decoding there must be a mask byte for
        // each pattern byte, so a 4-byte pattern takes "0xffff0000"; a shorter mask would let
        // matchString() read past its end.
        if (d.mask.size() < 4 || !d.mask.startsWith("0x")) {
            setError(errorString, MimeMagicRule::tr("Invalid magic rule mask \"%1\"")
                                      .arg(QString::fromLatin1(d.mask)));
            return false;
        }
        const QByteArray decoded = QByteArray::fromHex(d.mask.mid(2));
        if (decoded.size() != d.pattern.size()) {
            setError(errorString, MimeMagicRule::tr("Invalid magic rule mask size \"%1\"")
                                      .arg(QString::fromLatin1(d.mask)));
            return false;
        }
        d.mask = decoded;
    }
    d.matchFunction = matchString;
    return true;
}

static bool setUpRegExp(MimeMagicRulePrivate &d, QString *errorString)
{
    // Lets ^ and $ match at line starts and ends within the sample, and a dot match line breaks
    // too.
    d.regexp.setPatternOptions(QRegularExpression::MultilineOption
                               | QRegularExpression::DotMatchesEverythingOption);
    d.regexp.setPattern(QString::fromUtf8(d.value));
    if (!d.regexp.isValid()) {
        setError(errorString, MimeMagicRule::tr("Invalid magic rule regexp value \"%1\"")
                                  .arg(QString::fromUtf8(d.value)));
        return false;
    }
    d.matchFunction = matchRegExp;
    return true;
}

// False for a number beyond the type's range.
static bool setUpNumber(MimeMagicRulePrivate &d)
{
    switch (d.type) {
    case MimeMagicRule::Byte:
        // Tested before anything narrows the number, since 0x1ff cut to a byte would pass as 0xff.
        if (d.number > 0xff)
            return false;
        // Zero stands for no mask; left at 0 it would turn both sides of the comparison into 0 and
        // make any byte match.
        if (d.numberMask == 0)
            d.numberMask = 0xff;
        d.matchFunction = matchNumber<quint8>;
        return true;
    case MimeMagicRule::Host16:
    case MimeMagicRule::Big16:
    case MimeMagicRule::Little16:
        if (d.number > 0xffff)
            return false;
        if (d.numberMask == 0)
            d.numberMask = 0xffff;
        // On a little-endian machine Big16 0x1234 becomes 0x3412, which is what matchNumber()
        // loads from the bytes 12 34. The mask is swapped alike to stay on the same bits; Host16
        // is in the machine's order already.
        if (d.type == MimeMagicRule::Big16) {
            d.number = qToBigEndian(quint16(d.number));
            d.numberMask = qToBigEndian(quint16(d.numberMask));
        } else if (d.type == MimeMagicRule::Little16) {
            d.number = qToLittleEndian(quint16(d.number));
            d.numberMask = qToLittleEndian(quint16(d.numberMask));
        }
        d.matchFunction = matchNumber<quint16>;
        return true;
    default:
        if (d.numberMask == 0)
            d.numberMask = 0xffffffff;
        if (d.type == MimeMagicRule::Big32) {
            d.number = qToBigEndian(d.number);
            d.numberMask = qToBigEndian(d.numberMask);
        } else if (d.type == MimeMagicRule::Little32) {
            d.number = qToLittleEndian(d.number);
            d.numberMask = qToLittleEndian(d.numberMask);
        }
        d.matchFunction = matchNumber<quint32>;
        return true;
    }
}

static bool isNumberType(MimeMagicRule::Type type)
{
    // Holds as long as the number types form one unbroken run of the enum.
    return type >= MimeMagicRule::Host16 && type <= MimeMagicRule::Byte;
}

MimeMagicRule::MimeMagicRule(Type type, const QByteArray &value, int startPos, int endPos,
                             const QByteArray &mask, QString *errorString)
    : d(new MimeMagicRulePrivate)
{
    d->type = type;
    d->value = value;
    d->startPos = startPos;
    d->endPos = endPos;
    d->mask = mask;

    if (value.isEmpty()) {
        d->type = Invalid;
        setError(errorString, tr("Invalid empty magic rule value"));
        return;
    }

    if (isNumberType(type)) {
        bool ok = false;
        // Base 0 lets the prefix choose: "0x1f" is 31, "010" is octal 8, "10" is ten.
        d->number = value.toUInt(&ok, 0);
        // An unreadable mask counts as no mask.
        d->numberMask = mask.isEmpty() ? 0 : mask.toUInt(nullptr, 0);
        // A number beyond the type's range is as unusable as one that does not read.
        if (!ok || !setUpNumber(*d)) {
            d->type = Invalid;
            setError(errorString,
                     tr("Invalid magic rule value \"%1\"").arg(QString::fromUtf8(value)));
        }
        return;
    }

    bool ok = false;
    if (type == String)
        ok = setUpString(*d, errorString);
    else if (type == RegExp)
        ok = setUpRegExp(*d, errorString);
    else
        setError(errorString, tr("Invalid magic rule type"));
    if (!ok)
        d->type = Invalid;
}

MimeMagicRule::MimeMagicRule(const MimeMagicRule &other)
    : m_subMatches(other.m_subMatches)
    , d(new MimeMagicRulePrivate(*other.d))
{
}

MimeMagicRule::~MimeMagicRule() = default;

MimeMagicRule &MimeMagicRule::operator=(const MimeMagicRule &other)
{
    if (this != &other) {
        *d = *other.d;
        m_subMatches = other.m_subMatches;
    }
    return *this;
}

bool MimeMagicRule::operator==(const MimeMagicRule &other) const
{
    return d == other.d || *d == *other.d;
}

MimeMagicRule::Type MimeMagicRule::type() const
{
    return d->type;
}

QByteArray MimeMagicRule::value() const
{
    return d->value;
}

int MimeMagicRule::startPos() const
{
    return d->startPos;
}

int MimeMagicRule::endPos() const
{
    return d->endPos;
}

QByteArray MimeMagicRule::mask() const
{
    // Re-encodes the decoded bytes into the form the constructor accepts, so the getters' results
    // can build an equal rule. A rejected string rule has type Invalid and returns its mask text
    // as given.
    if (d->type == String)
        return "0x" + d->mask.toHex();
    return d->mask;
}

bool MimeMagicRule::isValid() const
{
    return d->matchFunction != nullptr;
}

bool MimeMagicRule::matches(const QByteArray &data) const
{
    if (!d->matchFunction || !d->matchFunction(*d, data))
        return false;
    // Levels combine as "and", siblings as "or": with two sub-rules, the rule matches when its own
    // test holds and at least one of the two matches, which in turn asks its own sub-rules.
    if (m_subMatches.isEmpty())
        return true;
    return std::any_of(m_subMatches.cbegin(), m_subMatches.cend(),
                       [&data](const MimeMagicRule &rule) { return rule.matches(data); });
}

MimeMagicRule::Type MimeMagicRule::type(const QByteArray &typeName)
{
    // Starts after entry 0, so the word "invalid" and an unknown name both end in Invalid below.
    for (int i = String; i <= Byte; ++i) {
        if (typeName == magicRuleTypes[i])
            return Type(i);
    }
    return Invalid;
}

QByteArray MimeMagicRule::typeName(Type type)
{
    // Keeps a value outside the enum from indexing past the table.
    if (int(type) < Invalid || int(type) > Byte)
        return magicRuleTypes[Invalid];
    return magicRuleTypes[type];
}

MimeMagicRuleMatcher::MimeMagicRuleMatcher(const QString &mimeType, unsigned priority)
    : m_priority(priority)
    , m_mimetype(mimeType)
{
}

void MimeMagicRuleMatcher::addRules(const QList<MimeMagicRule> &rules)
{
    m_list.append(rules);
}

bool MimeMagicRuleMatcher::matches(const QByteArray &data) const
{
    // One matching rule is enough; with no rules the answer is false.
    return std::any_of(m_list.cbegin(), m_list.cend(),
                       [&data](const MimeMagicRule &rule) { return rule.matches(data); });
}

} // namespace Utils::Internal

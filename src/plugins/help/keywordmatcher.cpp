/*
 * Searches a keyword for a text or a wildcard pattern, with the method prepared once in the
 * constructor. A pattern that still needs wildcards after its outer stars are dropped goes to
 * QRegExp; otherwise the search is for a plain text, folded ahead when it is ASCII and case is
 * ignored. indexIn() then takes the fast loop if the keyword is ASCII too, and leaves the rest to
 * QString.
 */
#include "keywordmatcher.h"

namespace Help::Internal {

namespace {

// The units are ORed together, so a single one of 0x80 or more shows in the result; an empty text
// counts as ASCII.
bool isAscii(const QString &text)
{
    const ushort *unit = text.utf16();
    ushort any = 0;
    for (int i = 0, n = text.size(); i < n; ++i)
        any |= unit[i];
    return any < 0x80;
}

ushort lower(ushort unit)
{
    return unit >= 'A' && unit <= 'Z' ? unit + 32 : unit;
}

QString asciiLower(const QString &text)
{
    QString result = text;
    ushort *unit = reinterpret_cast<ushort *>(result.data());
    for (int i = 0, n = result.size(); i < n; ++i)
        unit[i] = lower(unit[i]);
    return result;
}

} // namespace

KeywordMatcher::KeywordMatcher(const QString &text, const QString &wildcard,
                               Qt::CaseSensitivity cs)
    : m_cs(cs)
{
    QString literal = text;
    if (!wildcard.isEmpty()) {
        m_cs = Qt::CaseInsensitive;
        // A match may start and end anywhere: outer stars change nothing.
        int first = 0;
        int last = wildcard.size();
        while (first < last && wildcard.at(first) == QLatin1Char('*'))
            ++first;
        // Inside a set a star is an ordinary character, so with a [ present the end stays
        // untouched. *tab* becomes the plain text tab, while a*b keeps its star and needs QRegExp.
        if (!wildcard.contains(QLatin1Char('['))) {
            while (last > first && wildcard.at(last - 1) == QLatin1Char('*'))
                --last;
        }
        literal = wildcard.mid(first, last - first);
        if (literal.contains(QLatin1Char('*')) || literal.contains(QLatin1Char('?'))
            || literal.contains(QLatin1Char('['))) {
            m_pattern = QRegExp(wildcard, Qt::CaseInsensitive, QRegExp::Wildcard);
            m_usePattern = true;
            return;
        }
    }
    m_text = literal;
    m_asciiText = m_cs == Qt::CaseInsensitive && isAscii(literal);
    if (m_asciiText)
        m_folded = asciiLower(literal);
}

int KeywordMatcher::indexIn(const QString &keyword) const
{
    if (m_usePattern)
        return m_pattern.indexIn(keyword) >= 0 ? 0 : -1;
    if (m_asciiText && isAscii(keyword))
        return asciiIndexOf(keyword);
    return keyword.indexOf(m_text, 0, m_cs);
}

int KeywordMatcher::asciiIndexOf(const QString &keyword) const
{
    const ushort *text = keyword.utf16();
    const ushort *needle = m_folded.utf16();
    const int needleSize = m_folded.size();
    // The loop reads needle[0], so an empty text is answered first, as found at the start.
    if (needleSize == 0)
        return 0;
    // A keyword shorter than the text makes last negative, and the loop does not run. For label in
    // QLabel, last is 1 and the match is found there.
    for (int i = 0, last = keyword.size() - needleSize; i <= last; ++i) {
        if (lower(text[i]) != needle[0])
            continue;
        int j = 1;
        while (j < needleSize && lower(text[i + j]) == needle[j])
            ++j;
        if (j == needleSize)
            return i;
    }
    return -1;
}

} // namespace Help::Internal

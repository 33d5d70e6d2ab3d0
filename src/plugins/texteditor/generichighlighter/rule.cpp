/*
 * Holds what highlighting rules have in common: their attributes, set from strings, and the frame
 * in which a match is tried. tryMatch() checks the position conditions, lets matchHere() do the
 * matching and then settles the offset and the leading-space state in ProgressData. The match
 * helpers below read at the current offset and advance it over what they accept.
 */
#include "rule.h"

#include "highlightdefinition.h"
#include "progressdata.h"

#include <utils/orbassert.h>

namespace TextEditor {
namespace Internal {

Rule::Rule(bool endsLeadingSpace)
    : m_endsLeadingSpace(endsLeadingSpace)
{}

Rule::~Rule() = default;

void Rule::setContext(const QString &context)
{
    m_context = context;
}

void Rule::setItemData(const QString &itemData)
{
    m_itemData = itemData;
}

void Rule::setBeginRegion(const QString &begin)
{
    m_beginRegion = begin;
}

void Rule::setEndRegion(const QString &end)
{
    m_endRegion = end;
}

void Rule::setLookAhead(const QString &lookAhead)
{
    m_lookAhead = toBool(lookAhead);
}

void Rule::setFirstNonSpace(const QString &firstNonSpace)
{
    m_firstNonSpace = toBool(firstNonSpace);
}

void Rule::setColumn(const QString &column)
{
    bool ok = false;
    // A failed toInt() gives 0, which would tie the rule to the first column; -1 stands for no
    // restriction.
    m_column = column.toInt(&ok);
    if (!ok)
        m_column = -1;
}

void Rule::addChild(const QSharedPointer<Rule> &rule)
{
    m_children.append(rule);
}

// The rule does not keep the definition alive: definition() returns null once it is gone, while
// the raw pointer does not reset itself.
void Rule::setDefinition(const QSharedPointer<HighlightDefinition> &definition)
{
    m_definition = definition;
    m_rawDefinition = definition.data();
}

QSharedPointer<HighlightDefinition> Rule::definition() const
{
    return m_definition.toStrongRef();
}

// A look-ahead rule reports its match but consumes nothing, so the offset returns to start. For
// the same reason it leaves the leading-space state alone: the text it saw has yet to be read by
// another rule.
bool Rule::tryMatch(const QString &text, int length, ProgressData *progress)
{
    if (m_firstNonSpace && !progress->isOnlySpacesSoFar())
        return false;
    if (m_column != -1 && m_column != progress->offset())
        return false;

    const int start = progress->offset();
    if (!matchHere(text, length, progress))
        return false;

    if (progress->isOnlySpacesSoFar()) {
        if (m_lookAhead) {
            progress->setOffset(start);
            return true;
        }
        if (m_endsLeadingSpace)
            progress->setOnlySpacesSoFar(false);
    }
    if (m_lookAhead)
        progress->setOffset(start);
    return true;
}

// Does nothing in the base class; ProgressData calls it on its tracked rules when the line ends.
void Rule::progressEnded()
{}

// Beyond ASCII the digits of other scripts count too, whereas the octal and hexadecimal tests
// accept ASCII only.
bool Rule::isDecimalDigit(const QChar &c)
{
    if (c.unicode() < 0x80)
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    return c.isDigit();
}

bool Rule::isOctalDigit(const QChar &c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('7');
}

bool Rule::isHexDigit(const QChar &c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
           || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

bool Rule::isSpace(const QChar &c)
{
    return c.isSpace();
}

// Needs at least one accepted character. When it returns false, the offset has not moved.
bool Rule::matchWhile(const QString &text, int length, ProgressData *progress,
                      CharPredicate predicate)
{
    const int start = progress->offset();
    while (progress->offset() < length && predicate(text.at(progress->offset())))
        progress->advance();
    return progress->offset() > start;
}

bool Rule::matchChar(const QChar &c, const QString &text, int length, ProgressData *progress,
                     bool saveOffset)
{
    // Callers must not be at the end of the text, as the character is read without a further
    // check.
    ORB_ASSERT(progress->offset() < length, return false);
    if (text.at(progress->offset()) != c)
        return false;
    if (saveOffset)
        progress->saveOffset();
    progress->advance();
    return true;
}

static bool isSimpleEscape(const QChar &c)
{
    switch (c.unicode()) {
    case 'a': case 'b': case 'e': case 'f': case 'n': case 'r': case 't': case 'v':
    case '?': case '\'': case '"': case '\\':
        return true;
    default:
        return false;
    }
}

// Takes a backslash and one letter or sign from the list above, so "\n" advances by two. For "\q"
// the offset goes back to the backslash only if saveOffset is set; otherwise it stays behind the
// backslash and the caller has to reset it.
bool Rule::matchEscape(const QString &text, int length, ProgressData *progress, bool saveOffset)
{
    if (!matchChar(QLatin1Char('\\'), text, length, progress, saveOffset))
        return false;
    if (progress->offset() < length && isSimpleEscape(text.at(progress->offset()))) {
        progress->advance();
        return true;
    }
    if (saveOffset)
        progress->restoreOffset();
    return false;
}

bool Rule::matchOctalEscape(const QString &text, int length, ProgressData *progress,
                            bool saveOffset)
{
    if (!matchChar(QLatin1Char('\\'), text, length, progress, saveOffset))
        return false;
    int digits = 0;
    // At most three digits belong to the escape: of "\1234" it takes "\123" and leaves the "4". A
    // backslash without an octal digit is no match.
    while (digits < 3 && progress->offset() < length
           && isOctalDigit(text.at(progress->offset()))) {
        progress->advance();
        ++digits;
    }
    if (digits > 0)
        return true;
    if (saveOffset)
        progress->restoreOffset();
    return false;
}

bool Rule::matchHexEscape(const QString &text, int length, ProgressData *progress,
                          bool saveOffset)
{
    if (!matchChar(QLatin1Char('\\'), text, length, progress, saveOffset))
        return false;
    if (progress->offset() < length && text.at(progress->offset()) == QLatin1Char('x')) {
        progress->advance();
        // At least one hexadecimal digit must follow the "x", and all that follow are taken:
        // "\x41G" advances by four. For "\xG" both the backslash and the "x" are given back when
        // saveOffset is set.
        if (matchWhile(text, length, progress, &Rule::isHexDigit))
            return true;
    }
    if (saveOffset)
        progress->restoreOffset();
    return false;
}

} // namespace Internal
} // namespace TextEditor

/*
 * Recognizes one token of a line at a time: rules for characters, strings, patterns, keywords,
 * numbers and C literals, each trying its match at the offset held by ProgressData. A successful
 * matchHere moves that offset past the text and may leave captures or brace and line flags there;
 * a failed one puts the offset back, so the next rule starts from the same place. Captures set by
 * RegExprRule can later be written into character, string and pattern rules through
 * applyCapturesHere. RegExprRule reads its pattern with PatternStart to learn which characters can
 * begin a match, and mayMatchAt offers the same kind of quick refusal for the other rule classes.
 */
#include "specificrules.h"

#include "highlightdefinition.h"
#include "keywordlist.h"
#include "progressdata.h"

#include <utils/orbassert.h>

namespace TextEditor {
namespace Internal {

// Takes the first character and ignores the rest. An empty text leaves the character as it was, so
// calling a setter with an empty attribute does not clear an earlier value.
static void setCharFromText(const QString &text, QChar *c)
{
    if (!text.isEmpty())
        *c = text.at(0);
}

// A digit 1-9 names a capture; the character becomes that capture's first one.
static void substituteCharCapture(QChar *c, const QStringList &captures)
{
    // "0" is not a placeholder, though index 0 exists in the captures: there it is the text of the
    // whole match.
    if (c->unicode() < '1' || c->unicode() > '9')
        return;
    // With captures "ab", "a", "b", the character '2' gives number 2 and becomes 'b'. If that
    // capture is missing or empty the digit stays and is matched literally. The digit is
    // overwritten, so a rule that has to take new captures later must be copied before this runs.
    const int number = c->unicode() - '0';
    if (number < captures.size() && !captures.at(number).isEmpty())
        *c = captures.at(number).at(0);
}

// DetectCharRule

void DetectCharRule::setChar(const QString &character)
{
    setCharFromText(character, &m_char);
}

// Matches one character and also records what braces say about the layout of the line. The flags
// are set after the character has matched, so a failed attempt leaves them alone.
bool DetectCharRule::matchHere(const QString &text, int length, ProgressData *progress)
{
    if (!matchChar(m_char, text, length, progress, true))
        return false;
    // The brace counts as the first thing on the line if just spaces came before it. A look-ahead
    // rule consumes nothing, so it does not report the brace.
    if (m_char == QLatin1Char('{') && progress->isOnlySpacesSoFar() && !isLookAhead()) {
        progress->setOpeningBraceAtFirstNonSpace(true);
        return true;
    }
    if (m_char == QLatin1Char('}')) {
        // The offset is already past the brace here, so the scan sees just what follows it. For "}
        // else" it stops at 'e' and sets the flag; for "}" with nothing but spaces behind it the
        // flag is not touched.
        for (int i = progress->offset(); i < length; ++i) {
            if (!text.at(i).isSpace()) {
                progress->setClosingBraceBeforeLineEnd(true);
                break;
            }
        }
    }
    return true;
}

void DetectCharRule::applyCapturesHere(const QStringList &captures)
{
    substituteCharCapture(&m_char, captures);
}

// Detect2CharsRule

void Detect2CharsRule::setChar(const QString &character)
{
    setCharFromText(character, &m_char);
}

void Detect2CharsRule::setChar1(const QString &character)
{
    setCharFromText(character, &m_char1);
}

// The first matchChar saves the offset and the second is told not to, because the saved value must
// remain the place before the first character. With "->" as the pair and "-x" in the text, the
// offset goes forward by one and restoreOffset brings it back.
bool Detect2CharsRule::matchHere(const QString &text, int length, ProgressData *progress)
{
    if (!matchChar(m_char, text, length, progress, true))
        return false;
    if (progress->offset() < length && matchChar(m_char1, text, length, progress, false))
        return true;
    progress->restoreOffset();
    return false;
}

// Both characters are looked up on their own, so one may be a placeholder and the other a literal.
void Detect2CharsRule::applyCapturesHere(const QStringList &captures)
{
    substituteCharCapture(&m_char, captures);
    substituteCharCapture(&m_char1, captures);
}

// AnyCharRule

void AnyCharRule::setCharacterSet(const QString &characters)
{
    m_characterSet = characters;
}

// Reads the text without comparing the offset to the length, which relies on the precondition of
// tryMatch that the offset is below the length. Other matchHere methods here rely on it too.
bool AnyCharRule::matchHere(const QString &text, int, ProgressData *progress)
{
    if (!m_characterSet.contains(text.at(progress->offset())))
        return false;
    progress->advance();
    return true;
}

// StringDetectRule

void StringDetectRule::setString(const QString &s)
{
    // The length is kept beside the string for use in matchHere, so the string has to be changed
    // through this method for the two to agree.
    m_string = s;
    m_length = s.length();
}

void StringDetectRule::setInsensitive(const QString &insensitive)
{
    m_caseSensitivity = toBool(insensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

// The checks run from cheap to dear: room left, first character, whole string, then word borders.
// The offset is not moved until all of them have passed, so there is nothing to restore on
// failure.
bool StringDetectRule::matchHere(const QString &text, int length, ProgressData *progress)
{
    if (length - progress->offset() < m_length)
        return false;
    // Settles most failures without building a substring. The length test guards at(0) for an
    // empty string, and the shortcut is limited to case-sensitive rules because differing
    // characters may still be equal when case is ignored.
    if (m_caseSensitivity == Qt::CaseSensitive && m_length > 0
        && text.at(progress->offset()) != m_string.at(0)) {
        return false;
    }
    if (text.midRef(progress->offset(), m_length).compare(m_string, m_caseSensitivity) != 0)
        return false;
    // The start and end of the line count as word borders. For "int" inside "print" the offset is
    // 2, the character before it is 'r', and unless 'r' is a delimiter the match is refused.
    // Without a live definition there is no delimiter set to ask, so a whole-word rule fails.
    if (m_wholeWord) {
        const HighlightDefinition *owner = liveDefinition();
        const int offset = progress->offset();
        const int end = offset + m_length;
        if (!owner || (offset > 0 && !owner->isDelimiter(text.at(offset - 1)))
                || (end < length && !owner->isDelimiter(text.at(end)))) {
            return false;
        }
    }
    progress->advance(m_length);
    return true;
}

void StringDetectRule::applyCapturesHere(const QStringList &captures)
{
    // Captured text is literal here: no escaping.
    setString(substituteCaptures(m_string, captures));
}

// RegExprRule

namespace {

// What the first character of a match of a (part of a) pattern can be, and
// whether that part can match the empty text. Anything it does not know
// makes the reading fail, and then every character can start a match.
struct StartSet
{
    // One bit for each character code below 128. The set may be larger than the truth but must not
    // be smaller: a character missing here makes the rule skip a match.
    std::bitset<128> ascii;
    // One flag stands for the whole range from 128 up, so a single such character in a pattern
    // lets all of them through the filter.
    bool nonAscii = false;

    void add(QChar c)
    {
        if (c.unicode() < 128)
            ascii.set(c.unicode());
        else
            nonAscii = true;
    }
    void addRange(ushort from, ushort to)
    {
        // The second bound keeps the index inside the bitset when a range crosses 128. From 'y'
        // (121) to 200, bits 121 to 127 are set and the flag below covers the remainder.
        for (ushort c = from; c <= to && c < 128; ++c)
            ascii.set(c);
        if (to >= 128)
            nonAscii = true;
    }
    void addAll()
    {
        ascii.set();
        nonAscii = true;
    }
    void merge(const StartSet &other)
    {
        ascii |= other.ascii;
        nonAscii = nonAscii || other.nonAscii;
    }
};

// A recursive descent over the pattern: alternation calls sequence, then quantifiedAtom, atom and
// groupOrCharacter, which goes back to alternation for a group. They share the position m_pos, and
// a false from one ends the whole reading, leaving the outputs unusable. Position and alphabet are
// not reset, so an object serves for one read.
class PatternStart
{
public:
    explicit PatternStart(const QString &pattern) : m_pattern(pattern) {}

    // False when the pattern holds something not understood here.
    bool read(StartSet *start, bool *nullable)
    {
        // alternation also stops at a ")" with no opening partner. The position is then short of
        // the end, and the reading counts as failed.
        return alternation(start, nullable) && m_pos == m_pattern.size();
    }

    // After a successful read: every character any part of the pattern can
    // consume, and whether it asserts anything but word boundaries (a
    // look-ahead, "$").
    const StartSet &alphabet() const { return m_alphabet; }
    // Set for look-aheads and "$", whose outcome may depend on text beyond the run of characters
    // that rememberedRun uses as its key.
    bool looksAround() const { return m_looksAround; }

private:
    bool atEnd() const { return m_pos >= m_pattern.size(); }
    ushort peek(int ahead = 0) const
    {
        // Zero marks the end of the pattern, which spares the callers a bounds check. A real null
        // character in a pattern looks the same and makes groupOrCharacter give up.
        return m_pos + ahead < m_pattern.size() ? m_pattern.at(m_pos + ahead).unicode() : 0;
    }

    bool alternation(StartSet *start, bool *nullable)
    {
        *nullable = false;
        for (;;) {
            StartSet branch;
            bool branchNullable = false;
            if (!sequence(&branch, &branchNullable))
                return false;
            // A match may begin as any branch does, so "ab|c" starts with 'a' or 'c'. One branch
            // that can be empty makes the whole alternation nullable.
            start->merge(branch);
            *nullable = *nullable || branchNullable;
            if (atEnd() || peek() != '|')
                return true;
            ++m_pos;
        }
    }

    bool sequence(StartSet *start, bool *nullable)
    {
        *nullable = true;
        // An item adds to the start set as long as everything before it can be empty. For "a*b",
        // 'a' is added and the sequence stays nullable, then 'b' is added and it no longer is: the
        // result is 'a' or 'b', not nullable.
        while (!atEnd() && peek() != '|' && peek() != ')') {
            StartSet item;
            bool itemNullable = false;
            if (!quantifiedAtom(&item, &itemNullable))
                return false;
            if (*nullable)
                start->merge(item);
            *nullable = *nullable && itemNullable;
        }
        return true;
    }

    bool quantifiedAtom(StartSet *start, bool *nullable)
    {
        if (!atom(start, nullable))
            return false;
        // A quantifier matters here just for whether the part may be absent; it does not change
        // which characters can come first. "+" therefore leaves the atom's own answer standing.
        switch (peek()) {
        case '*':
        case '?':
            *nullable = true;
            ++m_pos;
            break;
        case '+':
            ++m_pos;
            break;
        // Reads "{2}", "{2,}", "{2,5}" and "{,5}". A missing minimum stays 0, so "{,5}" makes the
        // atom nullable as "{0,5}" does. Braces without a digit, such as "{,}", end the reading.
        case '{': {
            ++m_pos;
            int minimum = 0;
            bool digits = false;
            while (peek() >= '0' && peek() <= '9') {
                minimum = minimum * 10 + (peek() - '0');
                digits = true;
                ++m_pos;
                // Stops before a long row of digits can overflow the int. The maximum is skipped
                // without being computed, so it needs no such limit.
                if (minimum > 10000)
                    return false;
            }
            if (peek() == ',') {
                ++m_pos;
                while (peek() >= '0' && peek() <= '9') {
                    digits = true;
                    ++m_pos;
                }
            }
            if (!digits || peek() != '}')
                return false;
            ++m_pos;
            if (minimum == 0)
                *nullable = true;
            break;
        }
        default:
            return true;
        }
        // Two quantifiers in a row are not read here.
        const ushort next = peek();
        // Forms such as "a+?" are refused rather than interpreted. Refusal costs speed but not
        // correctness, since the rule then uses the unfiltered search.
        return next != '*' && next != '+' && next != '?' && next != '{';
    }

    bool atom(StartSet *start, bool *nullable)
    {
        const bool group = peek() == '(';
        if (!groupOrCharacter(start, nullable))
            return false;
        // A group's characters came in through its own atoms.
        if (!group)
            m_alphabet.merge(*start);
        return true;
    }

    bool groupOrCharacter(StartSet *start, bool *nullable)
    {
        *nullable = false;
        const ushort c = peek();
        ++m_pos;
        switch (c) {
        case '(': {
            bool zeroWidth = false;
            if (peek() == '?') {
                // "(?=" and "(?!" are look-aheads and "(?:" is a group without a capture. Other
                // forms after "(?" are refused.
                if (peek(1) == '=' || peek(1) == '!')
                    zeroWidth = true;
                else if (peek(1) != ':')
                    return false;
                m_pos += 2;
            }
            StartSet inner;
            bool innerNullable = false;
            if (!alternation(&inner, &innerNullable) || peek() != ')')
                return false;
            ++m_pos;
            // A look-ahead consumes nothing, so its characters are left out of the start set. It
            // is reported as nullable to make sequence go on to the item behind it, which supplies
            // the first consumed character: "(?=a)b" gives 'b'.
            if (zeroWidth) {
                m_looksAround = true;
                *nullable = true;
                return true;
            }
            start->merge(inner);
            *nullable = innerNullable;
            return true;
        }
        case '[':
            return characterClass(start);
        case '.':
            start->addAll();
            return true;
        case '$':
            m_looksAround = true;
            *nullable = true;
            return true;
        case '\\':
            return escape(start, nullable, false);
        case 0:
        // A bare caret is refused on purpose of the filter: its meaning depends on where a search
        // begins, so such patterns stay with the cached search. "[^a]" and "\^" are read elsewhere
        // and do not reach this case.
        case '^':
        case ')':
        case '|':
        case '*':
        case '+':
        case '?':
        case '{':
        case '}':
        case ']':
            return false;
        default:
            start->add(QChar(c));
            return true;
        }
    }

    // After a backslash: an escape that stands for one character.
    bool singleCharEscape(ushort *c)
    {
        // Kept so that a failed attempt can step back: escape then reads the same character again
        // as a class, an assertion or a back reference.
        const int at = m_pos;
        const ushort e = peek();
        ++m_pos;
        switch (e) {
        case 'n': *c = '\n'; return true;
        case 't': *c = '\t'; return true;
        case 'r': *c = '\r'; return true;
        case 'f': *c = '\f'; return true;
        case 'v': *c = '\v'; return true;
        case 'a': *c = '\a'; return true;
        case 'x': {
            int value = 0;
            int digits = 0;
            // Takes one to four hexadecimal digits, so the value fits in 16 bits. "\x41" gives 4 *
            // 16 + 1 = 65, which is 'A'. With no digit at all the escape is not understood.
            for (; digits < 4; ++digits) {
                const int digit = QChar(peek()).isDigit() && peek() < 128
                                      ? peek() - '0'
                                      : (peek() >= 'a' && peek() <= 'f') ? peek() - 'a' + 10
                                      : (peek() >= 'A' && peek() <= 'F') ? peek() - 'A' + 10
                                                                         : -1;
                if (digit < 0)
                    break;
                value = value * 16 + digit;
                ++m_pos;
            }
            if (digits == 0)
                break;
            *c = ushort(value);
            return true;
        }
        default:
            // Escaped ASCII punctuation stands for itself, as in "\." or "\\". Letters and digits
            // are kept out because they may have a special meaning.
            if (e != 0 && e < 128 && !QChar(e).isLetterOrNumber()) {
                *c = e;
                return true;
            }
            break;
        }
        m_pos = at;
        return false;
    }

    // After a backslash.
    bool escape(StartSet *start, bool *nullable, bool inClass)
    {
        ushort single = 0;
        if (singleCharEscape(&single)) {
            start->add(QChar(single));
            return true;
        }
        const ushort c = peek();
        ++m_pos;
        switch (c) {
        // In QRegExp the classes for digits, word characters and spaces include Unicode ones,
        // hence the non-ASCII flag. It also keeps patterns with these escapes out of the memory of
        // runs.
        case 'd':
            start->addRange('0', '9');
            start->nonAscii = true;
            return true;
        case 'w':
            start->addRange('0', '9');
            start->addRange('A', 'Z');
            start->addRange('a', 'z');
            start->add(QLatin1Char('_'));
            start->nonAscii = true;
            return true;
        case 's':
            start->addRange('\t', '\r');
            start->add(QLatin1Char(' '));
            start->nonAscii = true;
            return true;
        case 'D':
        case 'W':
        case 'S':
            start->addAll();
            return true;
        case 'b':
        case 'B':
            // Word boundaries consume nothing, so they are nullable. They do not set
            // m_looksAround, because rememberedRun keeps the neighbouring characters they depend
            // on as part of its key.
            if (inClass)
                return false;
            *nullable = true;
            return true;
        default:
            break;
        }
        // The captured text is unknown when the pattern is read, so a match of the back reference
        // could begin with any character.
        if (c >= '1' && c <= '9' && !inClass) {
            // A back reference may be to an empty capture.
            while (peek() >= '0' && peek() <= '9')
                ++m_pos;
            start->addAll();
            *nullable = true;
            return true;
        }
        return false;
    }

    bool characterClass(StartSet *start)
    {
        // The set is not worked out in this branch; the loop just has to find the closing bracket.
        // A "]" directly after "[" or "[^" is a literal and is stepped over first, so in "[^]a]"
        // the class ends at the second one.
        if (peek() == '^' || peek() == ']') {
            // A negated class, or one with a literal "]": any character.
            start->addAll();
            if (peek() == '^')
                ++m_pos;
            if (peek() == ']')
                ++m_pos;
            // A backslash takes the next character with it, so an escaped "]" does not end the
            // class. If that step goes past the end, atEnd still holds and the reading fails.
            while (!atEnd() && peek() != ']')
                m_pos += peek() == '\\' ? 2 : 1;
            if (atEnd())
                return false;
            ++m_pos;
            return true;
        }
        while (!atEnd() && peek() != ']') {
            ushort from = peek();
            ++m_pos;
            if (from == '[')
                return false;
            // singleCharEscape changes "from" to the character meant, so an escaped character can
            // still open a range below. When it fails, the escape must be a class such as "\d",
            // which cannot be the end of a range.
            if (from == '\\' && !singleCharEscape(&from)) {
                bool unused = false;
                if (!escape(start, &unused, true))
                    return false;
                if (peek() == '-' && peek(1) != ']')
                    return false;
                continue;
            }
            // A "-" just before the closing bracket is a literal: "[a-]" adds 'a' here and '-' in
            // the next round, while "[a-z]" takes the range.
            if (peek() == '-' && peek(1) != ']' && peek(1) != 0) {
                m_pos += 2;
                // The position is already behind the upper end. If that end is a backslash,
                // singleCharEscape reads on from exactly there, so "\x41-\x5A" works on both
                // sides. A reversed range is refused.
                ushort to = m_pattern.at(m_pos - 1).unicode();
                if ((to == '\\' && !singleCharEscape(&to)) || to == '[' || to < from)
                    return false;
                start->addRange(from, to);
                continue;
            }
            start->add(QChar(from));
        }
        if (atEnd())
            return false;
        ++m_pos;
        return true;
    }

    // A reference, not a copy: the string given to the constructor has to outlive the reader.
    const QString &m_pattern;
    int m_pos = 0;
    StartSet m_alphabet;
    bool m_looksAround = false;
};

// QRegExp's word characters, for its "\b".
bool isRegExpWordChar(QChar c)
{
    const ushort u = c.unicode();
    if (u < 128) {
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
               || u == '_';
    }
    return c.isLetterOrNumber() || c.isMark();
}

// Runs longer than this are matched, not remembered.
const int kMaximumRememberedRun = 64;
// Slots of a rule's table of remembered runs (powers of two): it starts
// small, as every copy of a dynamic context has rules of its own, and grows
// for a rule that misses often.
const int kFirstRememberedRunSlots = 64;
const int kMaximumRememberedRunSlots = 4096;

} // namespace

// What was learned about the pattern is copied, so a duplicate need not read it again. The table
// of remembered runs is left out and each copy fills its own.
RegExprRule::RegExprRule(const RegExprRule &other)
    : DuplicableRule(other)
    , m_expression(other.m_expression)
    , m_anchoredAtStart(other.m_anchoredAtStart)
    , m_startKnown(other.m_startKnown)
    , m_startFiltered(other.m_startFiltered)
    , m_startNonAscii(other.m_startNonAscii)
    , m_startAscii(other.m_startAscii)
    , m_anchoredExpression(other.m_anchoredExpression)
    , m_runsRemembered(other.m_runsRemembered)
    , m_runAlphabet(other.m_runAlphabet)
    , m_cachedOffset(other.m_cachedOffset)
    , m_cachedLength(other.m_cachedLength)
{
    // No line tracks the copy, so a cache copied from the source would never end.
}

RegExprRule::~RegExprRule()
{
    // m_progress is set while the rule is tracked there. Without this call the progress object
    // would keep a pointer to a destroyed rule.
    if (m_progress)
        m_progress->untrackRule(this);
}

// A new pattern makes both the search cache and the start set stale. The start set is rebuilt on
// the next use, not here, so the setters may come in any order without reading the pattern several
// times.
void RegExprRule::setPattern(const QString &pattern)
{
    if (pattern.startsWith(QLatin1Char('^')))
        m_anchoredAtStart = true;
    m_expression.setPattern(pattern);
    m_cacheValid = false;
    m_startKnown = false;
}

void RegExprRule::setInsensitive(const QString &insensitive)
{
    m_expression.setCaseSensitivity(toBool(insensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive);
    m_startKnown = false;
}

// Only a pattern that cannot match the empty text and holds no caret is
// matched at the offset alone: for it, a search at every offset answers as
// the search cache does (no match begins before the one cached), so the
// results are the same without scanning the rest of the line each time.
void RegExprRule::readStart()
{
    // The results are reset before the first early return: a pattern that cannot be read is then
    // marked as known but unfiltered, and matchHere falls back to the cached search.
    m_startKnown = true;
    m_startFiltered = false;
    m_runsRemembered = false;
    m_rememberedRuns.clear();
    m_rememberedRunMisses = 0;
    // A local copy that lives as long as the reader, which refers to it.
    const QString pattern = m_expression.pattern();
    StartSet start;
    bool nullable = true;
    PatternStart reader(pattern);
    if (!m_expression.isValid() || !reader.read(&start, &nullable) || nullable)
        return;
    if (m_expression.caseSensitivity() == Qt::CaseInsensitive) {
        // Letters outside ASCII may fold onto ASCII ones and back (the Kelvin
        // sign is a k).
        if (start.nonAscii)
            start.addAll();
        // For a rule that ignores case, "b" ends up with 'b', 'B' and everything outside ASCII in
        // its start set.
        start.nonAscii = true;
        for (ushort letter = 'a'; letter <= 'z'; ++letter) {
            const ushort upper = letter - 'a' + 'A';
            if (start.ascii[letter] || start.ascii[upper]) {
                start.ascii.set(letter);
                start.ascii.set(upper);
            }
        }
    }
    // The group holds an alternation together, so that the caret applies to each branch: for "a|b"
    // it gives "^(?:a|b)". It captures nothing, which keeps the numbers of the pattern's own
    // captures.
    m_anchoredExpression = QRegExp(QLatin1String("^(?:") + pattern + QLatin1Char(')'),
                                   m_expression.caseSensitivity());
    m_anchoredExpression.setMinimal(m_expression.isMinimal());
    if (!m_anchoredExpression.isValid())
        return;
    m_startFiltered = true;
    m_startAscii = start.ascii;
    // The three conditions make the run of alphabet characters a sufficient key; if one fails, the
    // pattern is still filtered and matched at the offset, without the memory.
    m_startNonAscii = start.nonAscii;
    // Case folding could take characters outside the alphabet.
    m_runsRemembered = !reader.alphabet().nonAscii && !reader.looksAround()
                       && m_expression.caseSensitivity() == Qt::CaseSensitive;
    m_runAlphabet = reader.alphabet().ascii;
}

// False is certain, true is just a possibility. The answer belongs to the current pattern and must
// not be kept across a setter or applyCapturesHere.
bool RegExprRule::mayStartWith(QChar c)
{
    if (!m_startKnown)
        readStart();
    if (!m_startFiltered)
        return true;
    return c.unicode() < 128 ? m_startAscii[c.unicode()] : m_startNonAscii;
}

// Tries the cheap answers first: the start set, then the remembered outcome, and the regular
// expression last. Nothing is advanced before success, so failure has no offset to restore.
bool RegExprRule::matchAnchored(const QString &text, ProgressData *progress)
{
    const int offset = progress->offset();
    if (!mayStartWith(text.at(offset)))
        return false;
    if (m_runsRemembered) {
        // A remembered length of 0 is an answer too: this run was tried before and did not match.
        // Null means the run was too long for the table, and the expression has to be run.
        if (const RememberedRun *run = rememberedRun(text, offset)) {
            if (run->length <= 0)
                return false;
            progress->advance(run->length);
            progress->setCaptures(run->captures);
            return true;
        }
    }
    int windowStart = 0;
    const QString &window = progress->window(text, offset, &windowStart);
    const int windowOffset = offset - windowStart;
    // The caret holds at the given position alone, so the search cannot wander to a later one. The
    // comparison is in window coordinates, which is why the start of the window was subtracted.
    if (m_anchoredExpression.indexIn(window, windowOffset, QRegExp::CaretAtOffset) != windowOffset)
        return false;
    const int length = m_anchoredExpression.matchedLength();
    if (length <= 0)
        return false;
    progress->advance(length);
    progress->setCaptures(m_anchoredExpression.capturedTexts());
    return true;
}

// A match can hold only characters of the alphabet and look only at the
// characters around them for "\b": its outcome at the offset follows from
// the run of alphabet characters there and whether the characters before
// and after that run are word characters. Identifiers repeat, so the
// outcome is remembered by run. Null when the run is too long.
const RegExprRule::RememberedRun *RegExprRule::rememberedRun(const QString &text, int offset)
{
    const int size = text.size();
    int end = offset;
    // Looks at no more than 65 characters: a run of exactly 64 is still remembered, and the 65th
    // character shows that the run is too long.
    while (end < size && end - offset <= kMaximumRememberedRun) {
        const ushort c = text.at(end).unicode();
        if (c >= 128 || !m_runAlphabet[c])
            break;
        ++end;
    }
    if (end - offset > kMaximumRememberedRun)
        return nullptr;
    const QStringView runText = QStringView(text).mid(offset, end - offset);
    // Bit 1 is for a word character before the offset and bit 2 for one after the run, giving 0 to
    // 3. The same run can match "\b" in one place and not in another, so these bits are part of
    // the key.
    const int boundaries = (offset > 0 && isRegExpWordChar(text.at(offset - 1)) ? 1 : 0)
                           | (end < size && isRegExpWordChar(text.at(end)) ? 2 : 0);
    if (m_rememberedRuns.isEmpty())
        m_rememberedRuns.resize(kFirstRememberedRunSlots);
    const uint key = qHash(runText) ^ uint(boundaries);
    // The mask picks a slot because the table size is a power of two. Different runs may share a
    // slot; the newer one then replaces the older.
    RememberedRun *slot = &m_rememberedRuns[key & uint(m_rememberedRuns.size() - 1)];
    // The text is compared in full, so a hash collision cannot give a wrong outcome. The run is
    // not empty, as the character at the offset passed the start set and that set lies within the
    // alphabet; a fresh slot with its empty text is thus not taken for a hit.
    if (slot->boundaries == boundaries && QStringView(slot->text) == runText)
        return slot;
    const int slotCount = m_rememberedRuns.size();
    // At 64 slots the 257th miss makes the table grow to 256, then later to 1024 and 4096, where
    // it stops. Old outcomes are dropped, and the slot is looked up again because the pointer led
    // into the old table.
    if (++m_rememberedRunMisses > 4 * slotCount && slotCount < kMaximumRememberedRunSlots) {
        m_rememberedRunMisses = 0;
        m_rememberedRuns = QVector<RememberedRun>(slotCount * 4);
        slot = &m_rememberedRuns[key & uint(m_rememberedRuns.size() - 1)];
    }
    slot->text = runText.toString();
    slot->boundaries = boundaries;
    slot->length = 0;
    slot->captures.clear();
    // Uses the full text instead of a window, which is affordable because the match cannot leave
    // the short run. The returned pointer is good until the next call, which may overwrite the
    // slot or replace the table.
    if (m_anchoredExpression.indexIn(text, offset, QRegExp::CaretAtOffset) == offset) {
        slot->length = m_anchoredExpression.matchedLength();
        if (slot->length > 0)
            slot->captures = m_anchoredExpression.capturedTexts();
    }
    return slot;
}

void RegExprRule::setMinimal(const QString &minimal)
{
    m_expression.setMinimal(toBool(minimal));
    m_startKnown = false;
}

void RegExprRule::progressEnded()
{
    // Cached offsets mean something for one line's text only. Clearing m_progress as well keeps
    // the destructor from calling an object whose work is over.
    m_cacheValid = false;
    m_progress = nullptr;
}

// Patterns that could be filtered go to matchAnchored; the others search ahead and cache what was
// found. If a search from offset 2 finds three characters at 9, offsets 3 to 8 fail without a
// search, 9 takes the match from the cache, and an offset beyond 9 searches anew.
bool RegExprRule::matchHere(const QString &text, int, ProgressData *progress)
{
    const int offset = progress->offset();
    if (offset > 0 && m_anchoredAtStart)
        return false;
    if (!m_startKnown)
        readStart();
    if (m_startFiltered)
        return matchAnchored(text, progress);

    // A search that found nothing says nothing of the line past its window.
    if (m_cacheValid && (m_cachedOffset != -1 || offset < m_cachedSearchEnd)) {
        if (offset < m_cachedOffset || m_cachedOffset == -1 || m_cachedLength == 0)
            return false;
        if (offset == m_cachedOffset) {
            progress->advance(m_cachedLength);
            // The expression still holds the search that filled the cache.
            progress->setCaptures(m_expression.capturedTexts());
            return true;
        }
    }

    // QRegExp tries the pattern at each offset it searches from, each try as
    // long as the text lets it run: over the whole line, a long line cost its
    // length squared.
    int windowStart = 0;
    // The search runs in window coordinates and the cache holds positions in the line. With a
    // window starting at 100, a match found at 7 is cached as 107; "not found" must stay -1 and is
    // not shifted.
    const QString &window = progress->window(text, offset, &windowStart);
    const int found = m_expression.indexIn(window, offset - windowStart, QRegExp::CaretAtOffset);
    m_cachedOffset = found < 0 ? -1 : found + windowStart;
    m_cachedLength = m_expression.matchedLength();
    m_cachedSearchEnd = windowStart + window.size();

    if (offset == m_cachedOffset && m_cachedLength > 0) {
        progress->advance(m_cachedLength);
        progress->setCaptures(m_expression.capturedTexts());
        return true;
    }

    m_cacheValid = true;
    // A rule is tied to one progress object at a time. It leaves the old one before joining the
    // new, so that it is not tracked in two places.
    if (m_progress != progress) {
        if (m_progress)
            m_progress->untrackRule(this);
        m_progress = progress;
        progress->trackRule(this);
    }
    return false;
}

void RegExprRule::applyCapturesHere(const QStringList &captures)
{
    // Captured text must match as written, not as a pattern.
    m_expression.setPattern(substituteCaptures(m_expression.pattern(), captures, &QRegExp::escape));
    // The substituted pattern can have another start set and other matches, so both are worked out
    // again on the next match.
    m_cacheValid = false;
    m_startKnown = false;
}

// KeywordRule

KeywordRule::KeywordRule(const QSharedPointer<HighlightDefinition> &definition)
{
    setDefinition(definition);
}

// Needs a live definition, which the constructor sets, because the list is looked up there by
// name. Without a list matchHere fails.
void KeywordRule::setList(const QString &listName)
{
    const QSharedPointer<HighlightDefinition> owner = definition();
    ORB_ASSERT(owner, return);
    m_list = owner->keywordList(listName);
}

// An absent attribute keeps the definition's own setting, whereas an explicit false overrides it
// with case-sensitive matching.
void KeywordRule::setInsensitive(const QString &insensitive)
{
    if (insensitive.isEmpty())
        return;
    m_overrideGlobalCase = true;
    m_localCaseSensitivity = toBool(insensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

// Compares a whole word, from one delimiter to the next, with the list. A keyword "if" therefore
// does not match at the start of "iffy", and an offset in the middle of a word is refused at once.
bool KeywordRule::matchHere(const QString &text, int length, ProgressData *progress)
{
    const HighlightDefinition *owner = liveDefinition();
    if (!owner || !m_list)
        return false;
    const int offset = progress->offset();
    if (offset > 0 && !owner->isDelimiter(text.at(offset - 1)))
        return false;
    if (owner->isDelimiter(text.at(offset)))
        return false;

    // The end of a word is found once and shared through the progress object, so several keyword
    // rules tried at the same offset need not scan again. The definition is part of the lookup
    // because it decides what a delimiter is.
    ProgressData::Word *word = progress->knownWord(offset, owner);
    if (!word) {
        int end = offset + 1;
        while (end < length && !owner->isDelimiter(text.at(end)))
            ++end;
        word = progress->addWord(offset, owner, end);
    }
    const Qt::CaseSensitivity sensitivity = m_overrideGlobalCase ? m_localCaseSensitivity
                                                                 : owner->keywordsSensitive();
    if (!m_list->isKeyword(QStringView(text).mid(offset, word->end - offset), sensitivity,
                           &word->hash)) {
        return false;
    }
    progress->setOffset(word->end);
    return true;
}

// IntRule

bool IntRule::matchHere(const QString &text, int length, ProgressData *progress)
{
    // A number has to be taken from its first digit. In "012" the first offset is refused for its
    // zero and the second for the digit before it, so the tail "12" is not reported as an integer.
    const int offset = progress->offset();
    if (offset > 0 && isDecimalDigit(text.at(offset - 1)))
        return false;
    const QChar c = text.at(offset);
    if (!isDecimalDigit(c) || c == QLatin1Char('0'))
        return false;
    progress->advance();
    matchWhile(text, length, progress, &Rule::isDecimalDigit);
    return true;
}

// FloatRule

bool FloatRule::matchHere(const QString &text, int length, ProgressData *progress)
{
    // Accepts digits with a point, an exponent or both: "1.", ".5" and "1e5" match, while "12",
    // "." and "e5" do not.
    const int start = progress->offset();
    // After a failure on "123x" from its first digit, the digits behind it are refused here.
    // Without this a long row of digits would be scanned again from each of its offsets.
    if (progress->inFailedDigits(start))
        return false;
    progress->saveOffset();
    const bool integralPart = matchWhile(text, length, progress, &Rule::isDecimalDigit);
    const int integralEnd = progress->offset();
    // The same digits up to the same rest fail from every offset among them.
    const auto fail = [&] {
        if (integralPart)
            progress->setFailedDigits(start, integralEnd);
        progress->restoreOffset();
        return false;
    };
    bool point = false;
    if (progress->offset() < length && text.at(progress->offset()) == QLatin1Char('.')) {
        progress->advance();
        point = true;
    }
    const bool fractionalPart = matchWhile(text, length, progress, &Rule::isDecimalDigit);
    bool exponent = false;
    if (progress->offset() < length
        && (text.at(progress->offset()) == QLatin1Char('e')
            || text.at(progress->offset()) == QLatin1Char('E'))) {
        progress->advance();
        if (progress->offset() < length
            && (text.at(progress->offset()) == QLatin1Char('+')
                || text.at(progress->offset()) == QLatin1Char('-'))) {
            progress->advance();
        }
        // An exponent letter without digits spoils the match as a whole: "1.5e+" fails instead of
        // matching "1.5".
        if (!matchWhile(text, length, progress, &Rule::isDecimalDigit))
            return fail();
        exponent = true;
    }
    if ((integralPart || fractionalPart) && (point || exponent))
        return true;
    return fail();
}

// HlCOctRule

static bool isX(const QChar &c)
{
    return c == QLatin1Char('x') || c == QLatin1Char('X');
}

bool HlCOctRule::matchHere(const QString &text, int length, ProgressData *progress)
{
    if (!matchChar(QLatin1Char('0'), text, length, progress, true))
        return false;
    // Leaves "0x" to the hexadecimal rule. Whatever the order of the two rules, they do not both
    // match at the same zero.
    if (progress->offset() < length && isX(text.at(progress->offset()))) {
        progress->restoreOffset();
        return false;
    }
    // The result is ignored because the zero alone is already a match. In "08" just the "0" is
    // consumed.
    matchWhile(text, length, progress, &Rule::isOctalDigit);
    return true;
}

// HlCHexRule

bool HlCHexRule::matchHere(const QString &text, int length, ProgressData *progress)
{
    if (!matchChar(QLatin1Char('0'), text, length, progress, true))
        return false;
    // A lone "0" at the end of the line is no hexadecimal number either.
    if (progress->offset() >= length || !isX(text.at(progress->offset()))) {
        progress->restoreOffset();
        return false;
    }
    progress->advance();
    // At least one digit must follow, so "0x" alone gives the offset back to where the zero was.
    if (matchWhile(text, length, progress, &Rule::isHexDigit))
        return true;
    progress->restoreOffset();
    return false;
}

// HlCStringCharRule

bool HlCStringCharRule::matchHere(const QString &text, int length, ProgressData *progress)
{
    // The three forms are tried in turn from the same backslash, which works because a failed one
    // leaves the offset in place.
    return matchEscape(text, length, progress, true)
           || matchOctalEscape(text, length, progress, true)
           || matchHexEscape(text, length, progress, true);
}

// HlCCharRule

bool HlCCharRule::matchHere(const QString &text, int length, ProgressData *progress)
{
    if (!matchChar(QLatin1Char('\''), text, length, progress, true))
        return false;
    if (progress->offset() < length) {
        const QChar c = text.at(progress->offset());
        // An ordinary character is taken as it is. A backslash must begin an escape, and a quote
        // here means an empty literal, which matchEscape refuses.
        if (c != QLatin1Char('\\') && c != QLatin1Char('\'')) {
            progress->advance();
        } else if (!matchEscape(text, length, progress, false)) {
            progress->restoreOffset();
            return false;
        }
        // The save argument is false here and for the escape, so restoreOffset still leads back to
        // the opening quote when the closing one is missing.
        if (progress->offset() < length
            && matchChar(QLatin1Char('\''), text, length, progress, false)) {
            return true;
        }
    }
    progress->restoreOffset();
    return false;
}

// RangeDetectRule

void RangeDetectRule::setChar(const QString &character)
{
    setCharFromText(character, &m_char);
}

void RangeDetectRule::setChar1(const QString &character)
{
    setCharFromText(character, &m_char1);
}

bool RangeDetectRule::matchHere(const QString &text, int length, ProgressData *progress)
{
    if (!matchChar(m_char, text, length, progress, true))
        return false;
    // The search begins behind the opening character, so both ends may be the same character. For
    // "<abc>" at offset 0 it starts at 1 and finds 4, and the offset becomes 5, past the closing
    // character. A range that does not close on this line is no match.
    const int end = progress->indexOf(text, m_char1, progress->offset());
    if (end < 0 || end >= length) {
        progress->restoreOffset();
        return false;
    }
    progress->setOffset(end + 1);
    return true;
}

// LineContinueRule

bool LineContinueRule::matchHere(const QString &text, int length, ProgressData *progress)
{
    // The backslash must be the last character of the line; one followed by a space does not
    // continue it.
    if (progress->offset() + 1 != length || text.at(progress->offset()) != QLatin1Char('\\'))
        return false;
    progress->advance();
    progress->setWillContinueLine(true);
    return true;
}

// DetectSpacesRule

DetectSpacesRule::DetectSpacesRule()
    : DuplicableRule(false)
{}

// The constructor passes false for endsLeadingSpace, unlike the default of the other rules,
// because consumed spaces are still part of the leading space.
bool DetectSpacesRule::matchHere(const QString &text, int length, ProgressData *progress)
{
    return matchWhile(text, length, progress, &Rule::isSpace);
}

// DetectIdentifierRule

static bool isIdentifierStart(const QChar &c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

static bool isIdentifierPart(const QChar &c)
{
    return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_');
}

bool DetectIdentifierRule::matchHere(const QString &text, int length, ProgressData *progress)
{
    if (!isIdentifierStart(text.at(progress->offset())))
        return false;
    progress->advance();
    while (progress->offset() < length && isIdentifierPart(text.at(progress->offset())))
        progress->advance();
    return true;
}

// mayMatchAt

bool mayMatchAt(Rule &rule, QChar c)
{
    // False promises that matchHere would fail at this character; true promises nothing.
    // Conditions such as the column are not considered. Characters come from the rule as it is
    // now, so answers for a rule with placeholders do not hold after its captures are applied.
    const ushort u = c.unicode();
    if (auto detect = dynamic_cast<DetectCharRule *>(&rule))
        return c == detect->character();
    if (auto detect = dynamic_cast<Detect2CharsRule *>(&rule))
        return c == detect->character();
    if (auto any = dynamic_cast<AnyCharRule *>(&rule))
        return any->characterSet().contains(c);
    if (auto detect = dynamic_cast<StringDetectRule *>(&rule)) {
        const QString &string = detect->string();
        // An empty string matches anywhere without consuming, so no character can rule it out.
        if (string.isEmpty())
            return true;
        const ushort first = string.at(0).unicode();
        if (detect->caseSensitivity() == Qt::CaseSensitive)
            return u == first;
        // Case folding outside ASCII is not worked out here.
        if (u >= 128 || first >= 128)
            return true;
        return QChar(u).toLower() == QChar(first).toLower();
    }
    if (auto regExp = dynamic_cast<RegExprRule *>(&rule))
        return regExp->mayStartWith(c);
    if (dynamic_cast<KeywordRule *>(&rule)) {
        const HighlightDefinition *definition = rule.liveDefinition();
        // A keyword cannot begin with a delimiter. Without a definition the question stays open
        // here, and matchHere refuses.
        return !definition || !definition->isDelimiter(c);
    }
    if (dynamic_cast<IntRule *>(&rule))
        return u >= 128 || (u >= '1' && u <= '9');
    // An exponent letter is not listed, as matchHere needs digits before it. Characters outside
    // ASCII are let through and left for matchHere to decide.
    if (dynamic_cast<FloatRule *>(&rule))
        return u >= 128 || (u >= '0' && u <= '9') || u == '.';
    if (dynamic_cast<HlCOctRule *>(&rule) || dynamic_cast<HlCHexRule *>(&rule))
        return u == '0';
    if (dynamic_cast<HlCStringCharRule *>(&rule) || dynamic_cast<LineContinueRule *>(&rule))
        return u == '\\';
    if (dynamic_cast<HlCCharRule *>(&rule))
        return u == '\'';
    if (auto range = dynamic_cast<RangeDetectRule *>(&rule))
        return c == range->character();
    if (dynamic_cast<DetectSpacesRule *>(&rule))
        return c.isSpace();
    if (dynamic_cast<DetectIdentifierRule *>(&rule))
        return c.isLetter() || u == '_';
    // A rule class not listed above is let through, so a new class works without an entry here and
    // merely goes unfiltered.
    return true;
}

} // namespace Internal
} // namespace TextEditor

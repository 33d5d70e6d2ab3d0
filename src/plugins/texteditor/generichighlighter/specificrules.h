#pragma once

#include "dynamicrule.h"

#include <QRegExp>
#include <QSharedPointer>
#include <QStringList>
#include <QVector>

#include <bitset>

namespace TextEditor {
namespace Internal {

class HighlightDefinition;
class KeywordList;

// A character attribute takes the first character of a non-empty text.

class DetectCharRule : public DuplicableRule<DetectCharRule, DynamicRule>
{
public:
    void setChar(const QString &character);
    QChar character() const { return m_char; }

private:
    bool matchHere(const QString &text, int length, ProgressData *progress) override;
    void applyCapturesHere(const QStringList &captures) override;

    QChar m_char;
};

class Detect2CharsRule : public DuplicableRule<Detect2CharsRule, DynamicRule>
{
public:
    void setChar(const QString &character);
    void setChar1(const QString &character);
    QChar character() const { return m_char; }
    QChar character1() const { return m_char1; }

private:
    bool matchHere(const QString &text, int length, ProgressData *progress) override;
    void applyCapturesHere(const QStringList &captures) override;

    QChar m_char;
    QChar m_char1;
};

class AnyCharRule : public DuplicableRule<AnyCharRule>
{
public:
    void setCharacterSet(const QString &characters);
    const QString &characterSet() const { return m_characterSet; }

private:
    bool matchHere(const QString &text, int length, ProgressData *progress) override;

    QString m_characterSet;
};

// Matches its text literally; an empty text matches everywhere without consuming.
class StringDetectRule : public DuplicableRule<StringDetectRule, DynamicRule>
{
public:
    void setString(const QString &s);
    const QString &string() const { return m_string; }
    void setInsensitive(const QString &insensitive);
    Qt::CaseSensitivity caseSensitivity() const { return m_caseSensitivity; }
    // "WordDetect": the string matches only between the definition's delimiters.
    void setWholeWord(bool wholeWord) { m_wholeWord = wholeWord; }
    bool isWholeWord() const { return m_wholeWord; }

private:
    bool matchHere(const QString &text, int length, ProgressData *progress) override;
    void applyCapturesHere(const QStringList &captures) override;

    QString m_string;
    int m_length = 0;
    Qt::CaseSensitivity m_caseSensitivity = Qt::CaseSensitive;
    bool m_wholeWord = false;
};

// Searches at most once per stretch of a line: a miss caches where the next
// match lies until the line's ProgressData ends. Matches of length zero
// never count.
class RegExprRule : public DuplicableRule<RegExprRule, DynamicRule>
{
public:
    RegExprRule() = default;
    RegExprRule(const RegExprRule &other);
    ~RegExprRule() override;

    void setPattern(const QString &pattern);
    QString pattern() const { return m_expression.pattern(); }
    bool isAnchoredAtStart() const { return m_anchoredAtStart; }
    void setInsensitive(const QString &insensitive);
    void setMinimal(const QString &minimal);
    const QRegExp &expression() const { return m_expression; }
    void progressEnded() override;
    // False when no match can begin with c.
    bool mayStartWith(QChar c);

private:
    bool matchHere(const QString &text, int length, ProgressData *progress) override;
    void applyCapturesHere(const QStringList &captures) override;

    // The outcome of a match at an offset, by the run of characters there.
    struct RememberedRun
    {
        QString text;
        int boundaries = -1;
        int length = 0;
        QStringList captures;
    };

    void readStart();
    bool matchAnchored(const QString &text, ProgressData *progress);
    const RememberedRun *rememberedRun(const QString &text, int offset);

    QRegExp m_expression;
    bool m_anchoredAtStart = false;
    // The characters a match can begin with, worked out from the pattern on
    // first use. When they are known, a match is tried at the offset only
    // (m_anchoredExpression), and only where such a character stands.
    bool m_startKnown = false;
    bool m_startFiltered = false;
    bool m_startNonAscii = false;
    std::bitset<128> m_startAscii;
    QRegExp m_anchoredExpression;
    // Whether outcomes are remembered by run (see rememberedRun); the
    // characters a match can hold. A copy starts with no outcomes.
    bool m_runsRemembered = false;
    std::bitset<128> m_runAlphabet;
    QVector<RememberedRun> m_rememberedRuns;
    int m_rememberedRunMisses = 0;
    bool m_cacheValid = false;
    int m_cachedOffset = -1;
    int m_cachedLength = 0;
    // Where the text the cached search read ended.
    int m_cachedSearchEnd = 0;
    // The line whose ProgressData tracks this rule, so neither outlives the other unnoticed.
    ProgressData *m_progress = nullptr;
};

// Words are delimited by the definition's delimiters; the case sensitivity is
// the definition's unless "insensitive" overrides it.
class KeywordRule : public DuplicableRule<KeywordRule>
{
public:
    explicit KeywordRule(const QSharedPointer<HighlightDefinition> &definition);

    // Throws HighlighterException when the definition holds no list of that name.
    void setList(const QString &listName);
    QSharedPointer<KeywordList> list() const { return m_list; }
    void setInsensitive(const QString &insensitive);
    bool isOverrideGlobalCase() const { return m_overrideGlobalCase; }
    Qt::CaseSensitivity localCaseSensitivity() const { return m_localCaseSensitivity; }

private:
    bool matchHere(const QString &text, int length, ProgressData *progress) override;

    QSharedPointer<KeywordList> m_list;
    bool m_overrideGlobalCase = false;
    Qt::CaseSensitivity m_localCaseSensitivity = Qt::CaseSensitive;
};

// A decimal integer not starting with "0" and not preceded by a digit.
class IntRule : public DuplicableRule<IntRule>
{
    bool matchHere(const QString &text, int length, ProgressData *progress) override;
};

class FloatRule : public DuplicableRule<FloatRule>
{
    bool matchHere(const QString &text, int length, ProgressData *progress) override;
};

class HlCOctRule : public DuplicableRule<HlCOctRule>
{
    bool matchHere(const QString &text, int length, ProgressData *progress) override;
};

class HlCHexRule : public DuplicableRule<HlCHexRule>
{
    bool matchHere(const QString &text, int length, ProgressData *progress) override;
};

// A simple, octal or hexadecimal escape of a C string.
class HlCStringCharRule : public DuplicableRule<HlCStringCharRule>
{
    bool matchHere(const QString &text, int length, ProgressData *progress) override;
};

// A C character literal: one character or one simple escape between apostrophes.
class HlCCharRule : public DuplicableRule<HlCCharRule>
{
    bool matchHere(const QString &text, int length, ProgressData *progress) override;
};

// From one character to the next occurrence of another on the same line.
class RangeDetectRule : public DuplicableRule<RangeDetectRule>
{
public:
    void setChar(const QString &character);
    void setChar1(const QString &character);
    QChar character() const { return m_char; }
    QChar character1() const { return m_char1; }

private:
    bool matchHere(const QString &text, int length, ProgressData *progress) override;

    QChar m_char;
    QChar m_char1;
};

// A backslash as the last character of the line.
class LineContinueRule : public DuplicableRule<LineContinueRule>
{
    bool matchHere(const QString &text, int length, ProgressData *progress) override;
};

// Consumes white space without ending the line's leading white space.
class DetectSpacesRule : public DuplicableRule<DetectSpacesRule>
{
public:
    DetectSpacesRule();

private:
    bool matchHere(const QString &text, int length, ProgressData *progress) override;
};

class DetectIdentifierRule : public DuplicableRule<DetectIdentifierRule>
{
    bool matchHere(const QString &text, int length, ProgressData *progress) override;
};

// Whether the rule's matchHere may succeed at an offset where the line holds
// c; false only when it certainly fails there.
bool mayMatchAt(Rule &rule, QChar c);

} // namespace Internal
} // namespace TextEditor

#pragma once

#include "keywordlist.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace TextEditor {
namespace Internal {

class RegExprRule;

// The cursor the rules advance over one line. Ending it ends the search
// caches of the regular-expression rules that searched this line.
class ProgressData
{
public:
    ProgressData();
    ~ProgressData();

    void setOffset(int offset) { m_offset = offset; }
    int offset() const { return m_offset; }
    void advance() { ++m_offset; }
    void advance(int count) { m_offset += count; }

    void saveOffset();
    void restoreOffset();

    void setOnlySpacesSoFar(bool onlySpaces) { m_onlySpacesSoFar = onlySpaces; }
    bool isOnlySpacesSoFar() const { return m_onlySpacesSoFar; }

    void setOpeningBraceAtFirstNonSpace(bool match) { m_openingBraceAtFirstNonSpace = match; }
    bool isOpeningBraceAtFirstNonSpace() const { return m_openingBraceAtFirstNonSpace; }

    void setClosingBraceBeforeLineEnd(bool match) { m_closingBraceBeforeLineEnd = match; }
    bool isClosingBraceBeforeLineEnd() const { return m_closingBraceBeforeLineEnd; }

    void clearBraceFlags();

    void setWillContinueLine(bool willContinue) { m_willContinueLine = willContinue; }
    bool isWillContinueLine() const { return m_willContinueLine; }

    void setCaptures(const QStringList &captures) { m_captures = captures; }
    const QStringList &captures() const { return m_captures; }

    // The word the keyword rules of one definition found at an offset, so
    // that the next of them need not scan it again, with its hash once a
    // list needed it. Two are kept: the rules of a context often come from
    // two definitions in turn.
    struct Word
    {
        int start = -1;
        int end = -1;
        const void *definition = nullptr;
        KeywordHash hash;
    };
    // Null when unknown.
    Word *knownWord(int offset, const void *definition)
    {
        for (Word &word : m_words) {
            if (offset == word.start && definition == word.definition)
                return &word;
        }
        return nullptr;
    }
    Word *addWord(int offset, const void *definition, int end)
    {
        m_words[1] = m_words[0];
        m_words[0] = Word();
        m_words[0].start = offset;
        m_words[0].end = end;
        m_words[0].definition = definition;
        return &m_words[0];
    }

    // The first index at or after from where the line holds c, or -1. Each
    // character's search goes on where its last one stopped, so the rules
    // that look for a closing character read the line once, not once per
    // offset they are tried at.
    int indexOf(const QString &text, QChar c, int from);

    // A number rule that read the digits from its offset to end and failed
    // fails at every offset up to end: what follows the digits is the same.
    void setFailedDigits(int start, int end)
    {
        m_failedDigitsStart = start;
        m_failedDigitsEnd = end;
    }
    bool inFailedDigits(int offset) const
    {
        return offset >= m_failedDigitsStart && offset < m_failedDigitsEnd;
    }

    // What a regular expression may read when it is tried at offset: the
    // line up to windowLength characters past the offset and one character
    // before it (for "\b"). start is where it begins in the line. Shared by
    // the rules tried at that offset.
    static constexpr int windowLength = 1024;
    const QString &window(const QString &text, int offset, int *start);

    void trackRule(RegExprRule *rule);
    // A tracked rule that goes away before the line ends.
    void untrackRule(RegExprRule *rule);

private:
    Q_DISABLE_COPY(ProgressData)

    int m_offset = 0;
    int m_savedOffset = -1;
    bool m_onlySpacesSoFar = true;
    bool m_openingBraceAtFirstNonSpace = false;
    bool m_closingBraceBeforeLineEnd = false;
    bool m_willContinueLine = false;
    Word m_words[2];
    // By character: where its last search started and what it found.
    struct Search
    {
        int from = -1;
        int found = -1;
    };
    QHash<ushort, Search> m_searches;
    int m_failedDigitsStart = -1;
    int m_failedDigitsEnd = -1;
    QString m_window;
    int m_windowOffset = -1;
    int m_windowStart = 0;
    QStringList m_captures;
    QList<RegExprRule *> m_trackedRules;
};

} // namespace Internal
} // namespace TextEditor

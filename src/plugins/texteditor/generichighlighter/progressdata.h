#pragma once

#include "keywordlist.h"

#include <QList>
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
    QStringList m_captures;
    QList<RegExprRule *> m_trackedRules;
};

} // namespace Internal
} // namespace TextEditor

/*
 * Keeps the position in one line of text together with caches that spare the rules repeated work.
 * The caches are not keyed by the text, so an object must serve a single line; its destruction
 * notifies the tracked rules.
 */
#include "progressdata.h"

#include "specificrules.h"

#include <utils/orbassert.h>

namespace TextEditor {
namespace Internal {

ProgressData::ProgressData() = default;

ProgressData::~ProgressData()
{
    // progressEnded untracks the rule, which edits the list.
    const QList<RegExprRule *> rules = m_trackedRules;
    m_trackedRules.clear();
    for (RegExprRule *rule : rules)
        rule->progressEnded();
}

void ProgressData::saveOffset()
{
    m_savedOffset = m_offset;
}

// There is one slot, emptied by restoring: each restore needs its own save.
void ProgressData::restoreOffset()
{
    ORB_ASSERT(m_savedOffset != -1, return);
    m_offset = m_savedOffset;
    m_savedOffset = -1;
}

void ProgressData::clearBraceFlags()
{
    m_openingBraceAtFirstNonSpace = false;
    m_closingBraceBeforeLineEnd = false;
}

// In "a)b)" a search for ")" from 0 finds 1, which also answers from 1. From 2 it searches anew
// and finds 3.
int ProgressData::indexOf(const QString &text, QChar c, int from)
{
    Search &search = m_searches[c.unicode()];
    if (search.from >= 0 && from >= search.from && (search.found < 0 || search.found >= from))
        return search.found;
    if (search.from >= 0 && from < search.from) {
        // Only the part before the last search is new.
        const int found = text.leftRef(search.from).indexOf(c, from);
        search.from = from;
        if (found >= 0)
            search.found = found;
        return search.found;
    }
    search.from = from;
    search.found = text.indexOf(c, from);
    return search.found;
}

// At offset 500 of a 5000 character line the window starts at 499 and holds 1025 characters. The
// reference is valid until the window moves.
const QString &ProgressData::window(const QString &text, int offset, int *start)
{
    if (text.size() - offset <= windowLength) {
        *start = 0;
        return text;
    }
    if (offset != m_windowOffset) {
        m_windowOffset = offset;
        m_windowStart = qMax(0, offset - 1);
        m_window = text.mid(m_windowStart, offset + windowLength - m_windowStart);
    }
    *start = m_windowStart;
    return m_window;
}

void ProgressData::trackRule(RegExprRule *rule)
{
    m_trackedRules.append(rule);
}

void ProgressData::untrackRule(RegExprRule *rule)
{
    m_trackedRules.removeAll(rule);
}

} // namespace Internal
} // namespace TextEditor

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
